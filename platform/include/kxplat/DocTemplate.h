// Document templates: what a kind of document is made of (its document,
// frame and view classes and one resource id) and the documents open of that
// kind. A multiple-document template opens every document in a new MDI child
// frame; the frame's creation context names the template, from which the
// child takes its shared menu and accelerators. The document manager holds
// the program's templates.
#pragma once

#include <memory>
#include <vector>

#include "kxplat/Accelerator.h"
#include "kxplat/Document.h"
#include "kxplat/Menu.h"

class CFrameWnd;

#pragma GCC visibility push(default)

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    ~CDocTemplate() override;
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // Loads the shared menu and accelerator table of the resource id (once;
    // a missing resource leaves the handle null).
    virtual void LoadTemplate();

    // A new document of the template's class, listed in the template.
    virtual CDocument* CreateNewDocument();
    // A new frame for the document (null when it cannot be created); pOther
    // is a frame of the same document, or null.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // A new document, empty (null path) or read from the file, shown in a new
    // frame; null on failure, with nothing of it left open.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;

    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc);
    const std::vector<CDocument*>& GetDocuments() const { return m_docList; }
    void CloseAllDocuments();

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    HMENU m_hMenuShared;    // owned by the template
    HACCEL m_hAccelTable;   // owned by the template

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);

    std::vector<CDocument*> m_docList;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;

    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};

// The program's templates, in the order added; it owns them.
class CDocManager {
public:
    CDocManager();
    virtual ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // Takes ownership; the template's shared resources are loaded here.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetTemplates() const { return m_templateList; }
    int GetOpenDocumentCount() const;
    virtual void CloseAllDocuments();

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templateList;
};

#pragma GCC visibility pop
