// Page documents and the page-type templates: each system page type has a
// template of its document, frame and view classes; a page opens in a new
// frame, or activates the frame of the page already open under its name.
#pragma once

#include <PageInfo.h>

#include <kxplat/DocTemplate.h>
#include <kxplat/View.h>

class CKxChildFrame;

// The page document: its file holds the views, then the frame's placement.
class CKxDoc : public CDocument {
    DECLARE_DYNCREATE(CKxDoc)
public:
    void Serialize(CArchive& ar) override;
    CKxChildFrame* GetPageFrame() const;

    // Save modes: 1 writes the page file unless the page is not
    // overwritable, 2 writes it, 4 writes it as 1 does and closes the page.
    // 0 when a write of mode 1 or 2 failed, else 1.
    enum SaveMode : int { kSaveUnlessLocked = 1, kSaveAlways = 2, kSaveAndClose = 4 };
    int SavePage(const PageInfo* page, int mode);
};

class CKxMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CKxMultiDocTemplate)
public:
    CKxMultiDocTemplate(int32_t pageType, UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                        CRuntimeClass* pViewClass);

    int32_t GetPageType() const { return m_pageType; }
    // The frame of the open page of that name (activated), else the page in
    // a new document and frame; null on failure.
    CKxChildFrame* OpenPageInfo(const PageInfo* info);

private:
    int32_t m_pageType;
};

// The view a page type shows until its own view class is part of the program.
class CEmptyPageView : public CView {
    DECLARE_DYNCREATE(CEmptyPageView)
public:
    void OnDraw(CDC* pDC) override;
};

// The template of a page type (null when none), and a page opened by type:
// an unlisted type opens the default page template (type -1).
CKxMultiDocTemplate* FindPageTemplate(int32_t pageType);
namespace shellpages {
// The shell's page opening behind the views' OpenPageByType.
CKxChildFrame* OpenPageByType(int32_t pageType, BOOL activate, const void* chosenObject = nullptr, int = 0,
                              int = 0);
}  // namespace shellpages
