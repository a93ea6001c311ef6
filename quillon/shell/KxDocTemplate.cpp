#include "KxDocTemplate.h"

#include "KxChildFrame.h"
#include "KxControlApp.h"

#include <kxplat/FileSystem.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WinApp.h>

IMPLEMENT_DYNCREATE(CKxDoc, CDocument)
IMPLEMENT_DYNAMIC(CKxMultiDocTemplate, CMultiDocTemplate)
IMPLEMENT_DYNCREATE(CEmptyPageView, CView)

CKxChildFrame* CKxDoc::GetPageFrame() const
{
    for (CView* view : GetViews())
        if (auto* frame = DYNAMIC_DOWNCAST(CKxChildFrame, view->GetParentFrame()))
            return frame;
    return nullptr;
}

void CKxDoc::Serialize(CArchive& ar)
{
    for (CView* view : GetViews())
        view->Serialize(ar);
    if (CKxChildFrame* frame = GetPageFrame())
        frame->Serialize(ar);
}

int CKxDoc::SavePage(const PageInfo* page, int mode)
{
    if (!page)
        return 0;
    const std::string path = GetPageFilePath(page->name);
    const bool locked = page->notOverwritable != 0;
    const bool write = mode == kSaveAlways || ((mode == kSaveUnlessLocked || mode == kSaveAndClose) && !locked);
    const bool written = write && !path.empty() && OnSaveDocument(path.c_str());
    if (mode == kSaveAndClose) {
        OnCloseDocument();
        return 1;
    }
    return write && !written ? 0 : 1;
}

CKxMultiDocTemplate::CKxMultiDocTemplate(int32_t pageType, UINT nIDResource, CRuntimeClass* pDocClass,
                                         CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pageType(pageType)
{
}

CKxChildFrame* CKxMultiDocTemplate::OpenPageInfo(const PageInfo* info)
{
    if (!info)
        return nullptr;
    if (CKxChildFrame* open = FindOpenPage(info->name)) {
        open->MDIActivate();
        return open;
    }
    // A user page comes back from its page file; a damaged file opens nothing.
    const std::string file = IsSystemPageName(info) ? std::string() : GetPageFilePath(info->name);
    const bool fromFile = !file.empty() && kx::FileExists(file);
    auto* doc = DYNAMIC_DOWNCAST(CKxDoc, OpenDocumentFile(fromFile ? file.c_str() : nullptr));
    CKxChildFrame* frame = doc ? doc->GetPageFrame() : nullptr;
    if (!frame)
        return nullptr;
    frame->SetPageInfo(info, 1);
    doc->SetTitle(info->name.c_str());
    frame->OnUpdateFrameTitle(TRUE);
    return frame;
}

void CEmptyPageView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(0, 0, 0));  // the pages' dark background
}

CKxMultiDocTemplate* FindPageTemplate(int32_t pageType)
{
    CKxControlApp* app = GetControlApp();
    if (!app)
        return nullptr;
    for (const auto& tmpl : app->GetDocManager().GetTemplates())
        if (auto* page = DYNAMIC_DOWNCAST(CKxMultiDocTemplate, tmpl.get()); page && page->GetPageType() == pageType)
            return page;
    return nullptr;
}

CKxChildFrame* OpenPageByType(int32_t pageType, BOOL activate, const void*, int, int)
{
    CKxMultiDocTemplate* tmpl = FindPageTemplate(pageType);
    if (!tmpl)
        tmpl = FindPageTemplate(kPageTypeChart);
    if (!tmpl)
        return nullptr;
    PageInfo info;
    info.pageType = tmpl->GetPageType();
    info.name = GetSystemPageName(info.pageType);
    GetPageSettingFile().GetPageInfo(info.name, &info);
    CKxChildFrame* frame = tmpl->OpenPageInfo(&info);
    if (frame && activate)
        frame->MDIActivate();
    return frame;
}
