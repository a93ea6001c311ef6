#include "KxDocTemplate.h"

#include "KxChildFrame.h"
#include "KxControlApp.h"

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
    auto* doc = DYNAMIC_DOWNCAST(CKxDoc, OpenDocumentFile(nullptr));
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
