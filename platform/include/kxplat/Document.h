// Documents: the data a frame's views show. A document is a command target
// (views pass it the commands they leave), keeps the list of its views, and
// reads and writes its file through Serialize with a CArchive.
#pragma once

#include <string>
#include <vector>

#include "kxplat/Archive.h"
#include "kxplat/Menu.h"
#include "kxplat/MessageMap.h"

class CView;
class CDocTemplate;

#pragma GCC visibility push(default)

class CDocument : public CCmdTarget {
    DECLARE_DYNCREATE(CDocument)
public:
    CDocument();
    ~CDocument() override;

    // Empties the document for new data; FALSE keeps the old.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; a damaged or missing file leaves the
    // document empty and returns FALSE.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // Writes the file through Serialize into a temporary file renamed over the
    // old one, so a failed save never loses what was stored before.
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}

    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    BOOL IsModified() const { return m_bModified; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const std::string& GetTitle() const { return m_strTitle; }
    // Also sets the title to the file's name.
    virtual void SetPathName(LPCSTR lpszPathName);
    const std::string& GetPathName() const { return m_strPathName; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    // Calls OnUpdate of every view except the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // The menu the document's frames show when active; null: the template's.
    virtual HMENU GetDefaultMenu() { return HMENU(); }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    BOOL m_bAutoDelete = TRUE;  // deleted when its last view goes

protected:
    std::string m_strTitle;
    std::string m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;

private:
    friend class CDocTemplate;
    CDocTemplate* m_pDocTemplate = nullptr;  // set while the template lists the document
};

#pragma GCC visibility pop
