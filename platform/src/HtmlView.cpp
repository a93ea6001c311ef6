// CHtmlView: the view's side of the HTML engine; the engine (HtmlBrowser)
// calls the event functions.
#include "kxplat/HtmlView.h"

#include "HtmlBrowser.h"

// Puts the familiar view interface in front of a browser engine that the view owns from
// construction to destruction. Most calls go straight to the engine, with null strings turned into
// empty ones or refused on the way. The engine's own window is made separately, by Create or
// CreateBrowser, and may sit in a host other than this view. The event functions at the end are
// empty defaults for derived views to override.
IMPLEMENT_DYNAMIC(CHtmlView, CView)

CHtmlView::CHtmlView() : m_browser(std::make_unique<kx::html::Browser>(*this)) {}

// Defined here, where HtmlBrowser.h has been included, because deleting the owned engine needs its
// complete type.
CHtmlView::~CHtmlView() = default;

// Makes the view's window first, since the engine's window is placed in its client area. If the
// engine fails, the view's window is taken down again, so a FALSE result leaves no half-made view.
BOOL CHtmlView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, void* pContext)
{
    if (!CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    if (CreateBrowser(this, client))
        return TRUE;
    DestroyWindow();
    return FALSE;
}

BOOL CHtmlView::CreateBrowser(CWnd* pHost, const RECT& rect) { return m_browser->Create(pHost, rect); }

void CHtmlView::DestroyBrowser() { m_browser->Destroy(); }

void CHtmlView::Navigate2(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR lpszHeaders,
                          const void* lpvPostData, DWORD dwPostDataLen)
{
    // The post data is copied into a vector, so the caller's buffer need not outlast the call.
    // With a null pointer the length is ignored.
    const auto* post = static_cast<const BYTE*>(lpvPostData);
    m_browser->Navigate(lpszURL ? lpszURL : "", dwFlags, lpszTargetFrameName ? lpszTargetFrameName : "",
                        lpszHeaders ? lpszHeaders : "", post ? std::vector<BYTE>(post, post + dwPostDataLen) : std::vector<BYTE>(),
                        {});
}

BOOL CHtmlView::LoadFromResource(UINT nRes)
{
    std::string page;
    if (!KxLoadHtmlResource(nRes, page))
        return FALSE;
    Navigate2(("res:///" + std::to_string(nRes)).c_str());
    return TRUE;
}

void CHtmlView::GoBack() { m_browser->GoBack(); }
void CHtmlView::GoForward() { m_browser->GoForward(); }
void CHtmlView::GoHome() { Navigate2("about:blank"); }
void CHtmlView::Stop() { m_browser->Stop(); }
void CHtmlView::Refresh() { m_browser->Refresh(); }
BOOL CHtmlView::GetBusy() const { return m_browser->Busy(); }
std::string CHtmlView::GetLocationURL() const { return m_browser->Location(); }

std::string CHtmlView::GetLocationName() const
{
    const kx::html::Document* document = m_browser->document();
    // A page without a title, or no page at all, is named by its address.
    const std::string title = document ? document->Title() : std::string();
    return title.empty() ? GetLocationURL() : title;
}

BOOL CHtmlView::ExecWB(DWORD cmdID, DWORD cmdExecOpt, LPARAM in, LPARAM* out)
{
    switch (cmdID) {
    case OLECMDID_ZOOM:
        // A negative value leaves the zoom as it is, so a caller can read the current zoom through
        // out without changing it.
        if (in >= 0)
            m_browser->SetZoom(int(in));
        if (out)
            *out = m_browser->Zoom();
        return TRUE;
    case OLECMDID_PRINT:
        // For printing and saving, the in value carries a pointer to a string. Printing accepts
        // none and passes an empty one; saving requires it.
        return m_browser->Print(in ? reinterpret_cast<LPCSTR>(in) : "", cmdExecOpt != OLECMDEXECOPT_DONTPROMPTUSER);
    case OLECMDID_SAVEAS: return in && m_browser->SaveAs(reinterpret_cast<LPCSTR>(in));
    case OLECMDID_COPY: m_browser->Copy(); return TRUE;
    default: return FALSE;
    }
}

void CHtmlView::SetSilent(BOOL silent) { m_browser->silent = silent; }
BOOL CHtmlView::GetSilent() const { return m_browser->silent; }
void CHtmlView::SetOffline(BOOL offline) { m_browser->offline = offline; }
BOOL CHtmlView::GetOffline() const { return m_browser->offline; }
kx::html::Document* CHtmlView::GetHtmlDocument() const { return m_browser->document(); }
const std::string& CHtmlView::GetNavigationSource() const { return m_browser->NavigationSource(); }
CWnd* CHtmlView::GetBrowserWnd() const { return m_browser->Window(); }
void CHtmlView::RefreshLayout() { m_browser->Relayout(); }
BOOL CHtmlView::SaveSnapshot(LPCSTR pngPath) const { return pngPath && m_browser->Snapshot(pngPath); }
BOOL CHtmlView::ClickElement(kx::html::Node& element) { return m_browser->Click(element); }
std::string CHtmlView::GetFieldValue(kx::html::Node& field) const { return m_browser->FieldValue(field); }
void CHtmlView::SetFieldValue(kx::html::Node& field, const std::string& value) { m_browser->SetFieldValue(field, value); }

// The flag pointers are left untouched in these defaults, so whatever value the caller put there
// stands.
void CHtmlView::OnBeforeNavigate2(LPCSTR, DWORD, LPCSTR, const std::vector<BYTE>&, LPCSTR, BOOL*) {}
void CHtmlView::OnNavigateComplete2(LPCSTR) {}
void CHtmlView::OnDocumentComplete(LPCSTR) {}
void CHtmlView::OnTitleChange(LPCSTR) {}
void CHtmlView::OnNavigateError(LPCSTR, LPCSTR, DWORD, BOOL*) {}
void CHtmlView::OnNewWindow2(LPCSTR, BOOL*) {}
void CHtmlView::OnCommandStateChange(long, BOOL) {}
HRESULT CHtmlView::OnShowContextMenu(DWORD, LPPOINT) { return S_OK; }
HRESULT CHtmlView::OnGetHostInfo(DOCHOSTUIINFO*) { return S_OK; }
void CHtmlView::OnDraw(CDC*) {}

BOOL CHtmlView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A handler info pointer means the caller only asks who would handle the command, so that
    // query goes to the base class, as do notifications with a nonzero code. A real copy command
    // is taken before the message maps see it.
    if (nID == ID_EDIT_COPY && nCode == 0 && !pHandlerInfo) {
        m_browser->Copy();
        return TRUE;
    }
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CHtmlView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    CWnd* browser = m_browser->Window();
    // The window may not exist yet when the first size arrives, and one hosted elsewhere must not
    // be moved by this view's size.
    if (browser && browser->GetSafeHwnd() && browser->GetParent() == this)
        browser->MoveWindow(0, 0, cx, cy);
}

void CHtmlView::OnDestroy()
{
    // The engine goes first, while the view's window still exists.
    m_browser->Destroy();
    CView::OnDestroy();
}
