#include "KxDocTemplate.h"

#include "KxChildFrame.h"
#include "KxControlApp.h"

#include <SharedRecords.h>

#include <kxplat/Archive.h>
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

namespace {

// The page file version the views see while a file is read; the storing
// version again afterwards, whatever happened while reading.
class PageFileVersionScope {
public:
    explicit PageFileVersionScope(int16_t version) { SetPageFileVersion(version); }
    ~PageFileVersionScope() { SetPageFileVersion(kStoringPageFileVersion); }
    PageFileVersionScope(const PageFileVersionScope&) = delete;
    PageFileVersionScope& operator=(const PageFileVersionScope&) = delete;
};

}  // namespace

// The file: the view count and the version, each view's record, then the frame's.
void CKxDoc::Serialize(CArchive& ar)
{
    const auto& views = GetViews();
    if (ar.IsStoring()) {
        PageFileVersionScope version(kStoringPageFileVersion);
        ar << static_cast<int32_t>(views.size()) << kStoringPageFileVersion;
        for (CView* view : views)
            view->Serialize(ar);
    } else {
        int32_t count = 0;
        int16_t version = 0;
        ar >> count >> version;
        // The views' records cannot be skipped: a file for other views, or of
        // a version this program does not know, is read as damaged.
        if (count != static_cast<int32_t>(views.size()) || version < 1 || version > kStoringPageFileVersion)
            throw CArchiveException(CArchiveException::badSchema, GetPathName());
        PageFileVersionScope scope(version);
        for (CView* view : views)
            view->Serialize(ar);
    }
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
    if (CKxChildFrame* open = KxFrame(FindOpenPage(info->name))) {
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

namespace shellpages {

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

}  // namespace shellpages
