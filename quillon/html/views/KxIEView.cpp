/*
 * Shows web pages inside a manager view or another parent window, and decides before each
 * navigation whether the address is blocked, carried out as a command or loaded. The manager is
 * looked up through GetParent on each use, so the view also works without one. Titles, finished
 * loads and requests for a new page go up to the surrounding windows as messages. A load error
 * comes back to the view as a posted message and opens a local page instead. The pop-up and the
 * attachment dialog are shared by all these views through file-level pointers.
 */
#include "KxIEView.h"

#include <DlgDownloadAttachFile.h>
#include <DlgKxInfoDataBrowse.h>
#include <InfoPath.h>
#include <QuorBaseDialog.h>
#include <SysPath.h>
#include <TextScan.h>
#include <TextTools.h>

#include <kxplat/CmdUI.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include "BrowserResources.h"
#include "DlgHtmlShow.h"
#include "KxHtmlDlg.h"
#include "KxHtmlManView.h"
#include "KxHtmlView.h"

IMPLEMENT_DYNCREATE(CKxIEView, CMoreHtmlView)

namespace {

constexpr char kAddressFilterSection[] = "过滤地址";
constexpr int32_t kTabTextBytes = 20;
constexpr DWORD kFirstLoadError = 0x800C0002;
constexpr DWORD kLastLoadError = 0x800C0300;
constexpr UINT kAttachmentDialogId = 30873;
constexpr DWORD kFilterSectionBytes = 64 * 1024;

CDlgHtmlShow* g_infoPopup = nullptr;
CDlgDownloadAttachFile* g_attachmentDialog = nullptr;

bool ContainsText(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The section holds whole addresses as keys, which may contain '=' themselves:
// a line's value is what follows its last '='.
bool IsFilteredAddress(const std::string& address)
{
    // Compares the whole address without regard to case; without a profile or an address nothing
    // is filtered.
    const CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszProfileName || address.empty())
        return false;
    std::vector<char> lines(kFilterSectionBytes);
    const DWORD length = GetPrivateProfileSection(kAddressFilterSection, lines.data(), DWORD(lines.size()), app->m_pszProfileName);
    // The section arrives as null-terminated lines with one more null after the last. Adding size
    // + 1 steps over a line and its null, and an empty line ends the loop.
    for (size_t at = 0; at < length && lines[at];) {
        const std::string line(lines.data() + at);
        at += line.size() + 1;
        const size_t equals = line.rfind('=');
        if (equals == std::string::npos || !kx::EqualsNoCase(TrimBlanks(line.substr(0, equals)), address))
            continue;
        // A value of 0 leaves the address unfiltered but does not end the search, so a later line
        // for the same address with 1 still blocks it.
        if (atoi(TrimBlanks(line.substr(equals + 1)).c_str()) != 0)
            return true;
    }
    return false;
}

const std::string& FallbackPagePath()
{
    static std::string path;
    if (path.empty())
        path = GetSysPath(SysPathSetting) + "default.htm";
    return path;
}

// The search begins with the given window itself, so callers pass a parent to leave themselves
// out. Null gives null.
template <class Wanted>
Wanted* NearestAncestor(CWnd* window)
{
    for (CWnd* at = window; at; at = at->GetParent())
        if (auto* found = dynamic_cast<Wanted*>(at))
            return found;
    return nullptr;
}

}  // namespace

// BASEURL wins over URL; the result is empty when the file has neither.
std::string ReadUrlShortcut(const std::string& fileName)
{
    char buffer[2048] = {};
    GetPrivateProfileString("DEFAULT", "BASEURL", "", buffer, sizeof buffer, fileName.c_str());
    if (!buffer[0])
        GetPrivateProfileString("InternetShortcut", "URL", "", buffer, sizeof buffer, fileName.c_str());
    return buffer;
}

BEGIN_MESSAGE_MAP(CKxIEView, CMoreHtmlView)
    ON_MESSAGE(WM_MOUSEACTIVATE, &CKxIEView::OnMouseActivateMessage)
    ON_REGISTERED_MESSAGE(HtmlTitleChangeMessage(), &CKxIEView::OnFallbackPageMessage)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDBLCLK()
    ON_COMMAND_RANGE(kBrowserBackCommand, kBrowserRefreshCommand, &CKxIEView::OnBrowserCommand)
    ON_COMMAND_RANGE(kFavoritesMenuCommand, kAddFavoriteCommand, &CKxIEView::OnIdleCommand)
    ON_COMMAND_RANGE(kBrowserIdleCommand, kBrowserIdleCommand, &CKxIEView::OnIdleCommand)
    ON_UPDATE_COMMAND_UI(kBrowserBackCommand, &CKxIEView::OnUpdateBack)
    ON_UPDATE_COMMAND_UI(kBrowserForwardCommand, &CKxIEView::OnUpdateForward)
END_MESSAGE_MAP()

CKxIEView::CKxIEView()
{
    RegisterHtmlResources();
    RegisterBrowserResources();
}

CKxIEView::~CKxIEView() = default;

CDlgHtmlShow* CKxIEView::GetSharedPopup() { return g_infoPopup; }
CDlgDownloadAttachFile* CKxIEView::GetAttachmentDialog() { return g_attachmentDialog; }

BOOL CKxIEView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, void* pContext)
{
    // WS_CLIPCHILDREN keeps this window's own drawing off its child windows.
    return CMoreHtmlView::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID,
                                 pContext);
}

// The manager opens the first address itself; nothing is loaded here. The
// engine's offline mode refuses every web page (it has no cache to read
// from), so the view is left online.
void CKxIEView::OnInitialUpdate() {}

void CKxIEView::Navigate(const std::string& address) { Navigate2(address.c_str()); }

void CKxIEView::PrintPage() { ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT); }

CKxHtmlManView* CKxIEView::GetManagerView() const { return dynamic_cast<CKxHtmlManView*>(GetParent()); }

// Searches above the manager, so a view without a manager has no enclosing dialog even if it sits
// in one.
CQuorBaseDialog* CKxIEView::GetEnclosingDialog() const
{
    CKxHtmlManView* manager = GetManagerView();
    return manager ? NearestAncestor<CQuorBaseDialog>(manager->GetParent()) : nullptr;
}

CDlgKxInfoDataBrowse* CKxIEView::GetInfoMineBrowser() const
{
    return NearestAncestor<CDlgKxInfoDataBrowse>(GetParent());
}

void CKxIEView::OnBeforeNavigate2(LPCSTR lpszURL, DWORD, LPCSTR lpszTargetFrameName, const std::vector<BYTE>&, LPCSTR,
                                  BOOL* pbCancel)
{
    // Keeps the browser from showing its own dialogs, such as script errors; set again ahead of
    // each navigation.
    SetSilent(TRUE);
    const std::string address = lpszURL ? lpszURL : "";
    // The filter comes first, so a filtered address is never carried out as a command.
    if (IsFilteredAddress(address) || HandleSpecialLink(address)) {
        *pbCancel = TRUE;
        return;
    }
    CKxHtmlManView* manager = GetManagerView();
    // A link that names a target frame brings this view's tab to the front.
    if (manager && lpszTargetFrameName && *lpszTargetFrameName)
        manager->SelectViewTab(this);
    if (manager)
        manager->MoveMainObject(CRect(), 0);
}

// True when the link was taken (the navigation is cancelled).
bool CKxIEView::HandleSpecialLink(const std::string& address)
{
    // The markers are matched anywhere in the address and with exact case, and the first match
    // decides. Without a manager this one is not taken and the navigation goes on.
    if (ContainsText(address, "CLOSEWINDOW")) {
        CKxHtmlManView* manager = GetManagerView();
        if (!manager)
            return false;
        const UINT message = HtmlClickUrlMessage();
        // Posted rather than sent, so the manager acts only after the browser's navigation event
        // has returned.
        manager->PostMessage(message, message, 0);
        return true;
    }
    if (ContainsText(address, "KXINFOKXURL")) {
        OpenAttachmentDialog(address);
        return true;
    }
    if (ContainsText(address, "KXINFOATTATCH") || ContainsText(address, "KXINFOQUICKUPDATE")
        || ContainsText(address, "KXINFORESERVATION")) {
        CDlgKxInfoDataBrowse* browser = GetInfoMineBrowser();
        // The link counts as taken only when the window answers non-zero. The address pointer is
        // good just for the length of the call, so this must stay a SendMessage.
        return browser && browser->SendMessage(HtmlClickUrlMessage(), 0, reinterpret_cast<LPARAM>(address.c_str())) != 0;
    }
    return false;
}

// Keeps one attachment dialog at a time: an earlier one is closed before the new link is looked
// at, even if that link turns out to be too short.
void CKxIEView::OpenAttachmentDialog(const std::string& address)
{
    if (g_attachmentDialog && g_attachmentDialog->GetSafeHwnd())
        g_attachmentDialog->DestroyWindow();  // clears the shared pointer as it goes
    // Frees a dialog object left without a window; after a normal DestroyWindow the pointer is
    // already null and this does nothing.
    delete std::exchange(g_attachmentDialog, nullptr);
    std::vector<std::string> fields;
    SplitString(address, "&", fields);
    // HandleSpecialLink still reports the link as taken, so the navigation is cancelled with no
    // dialog shown.
    if (fields.size() < 2)
        return;
    auto* dialog = new CDlgDownloadAttachFile(CWnd::FromHandle(::GetDesktopWindow()), &g_attachmentDialog, kAttachmentDialogId);
    dialog->m_strTitle = "下载...";
    dialog->m_strNameLabel = "文件名";
    // The dialog shows a name, never a path the link made up.
    dialog->m_strFileName = ToSafeFileComponent(fields[fields.size() - 2]);
    if (!dialog->CreateAndShow()) {
        delete std::exchange(g_attachmentDialog, nullptr);
        return;
    }
    // Needs the window made by CreateAndShow, and sends the full address, not only the name shown.
    dialog->SendMessage(HtmlClickUrlMessage(), 0, reinterpret_cast<LPARAM>(address.c_str()));
}

void CKxIEView::OnTitleChange(LPCSTR lpszText)
{
    const std::string title = lpszText ? lpszText : "";
    if (CKxHtmlManView* manager = GetManagerView()) {
        std::string tabText = title;
        // The limit counts bytes, not characters. A 20-byte title is shown whole; one of 21 bytes
        // is shortened and gets "...".
        if (int32_t(tabText.size()) > kTabTextBytes) {
            int32_t limit = kTabTextBytes;
            tabText = CutTextByLength(title, limit) + "...";
        }
        manager->SetViewTabText(tabText, this);
    }
    // Stored before the message goes out, because the grandparent receives a pointer to this
    // member. It gets the full title, not the shortened tab text.
    m_strTitle = title;
    CWnd* parent = GetParent();
    if (CWnd* grandParent = parent ? parent->GetParent() : nullptr)
        grandParent->SendMessage(HtmlTitleChangeMessage(), 0, reinterpret_cast<LPARAM>(&m_strTitle));
}

void CKxIEView::OnDocumentComplete(LPCSTR lpszURL)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(kDocumentCompleteMessage, 0, 0);
    CMoreHtmlView::OnDocumentComplete(lpszURL);
}

void CKxIEView::OnCommandStateChange(long nCommand, BOOL bEnable)
{
    // Remembered for OnUpdateBack and OnUpdateForward, which enable the two commands from these
    // flags.
    if (nCommand == CSC_NAVIGATEFORWARD)
        m_bCanGoForward = bEnable ? 1 : 0;
    else if (nCommand == CSC_NAVIGATEBACK)
        m_bCanGoBack = bEnable ? 1 : 0;
}

void CKxIEView::OnNavigateError(LPCSTR, LPCSTR, DWORD dwError, BOOL* pbCancel)
{
    // HTTP status codes such as 404 lie below this range, so the server's own error page stays
    // visible.
    if (dwError >= kFirstLoadError && dwError <= kLastLoadError) {
        *pbCancel = TRUE;
        // Posted so that the failed navigation ends before OnFallbackPageMessage starts another.
        // The same registered message carries a title when OnTitleChange sends it to the
        // grandparent; received by this view, it asks for the fallback page.
        PostMessage(HtmlTitleChangeMessage(), 0, 0);
        return;
    }
    *pbCancel = FALSE;
}

// Passes this class's own pop-up holder, so these views do not replace the pop-up that CKxHtmlView
// shares.
void CKxIEView::OnNewWindow2(LPCSTR lpszURL, BOOL* pbCancel) { OpenNewWindowLink(*this, lpszURL, pbCancel, g_infoPopup); }

HRESULT CKxIEView::OnShowContextMenu(DWORD, LPPOINT)
{
    CKxHtmlManView* manager = GetManagerView();
    if (manager && !GetEnclosingDialog()) {
        POINT cursor{};
        GetCursorPos(&cursor);
        manager->ShowContextMenu(CPoint(cursor));
    }
    // S_OK tells the browser that the menu has been dealt with, so its built-in menu stays away
    // even in a dialog, where no menu is shown.
    return S_OK;
}

LRESULT CKxIEView::OnFallbackPageMessage(WPARAM, LPARAM) { return OpenFallbackPage() ? 1 : 0; }

bool CKxIEView::OpenFallbackPage()
{
    const std::string& path = FallbackPagePath();
    // When the file is missing, the page is left as it is and the message answers 0.
    if (!kx::FileExists(path))
        return false;
    Navigate(path);
    return true;
}

LRESULT CKxIEView::OnMouseActivateMessage(WPARAM wParam, LPARAM)
{
    // For WM_MOUSEACTIVATE, wParam is the top-level window. Default handling runs only if that
    // window is itself a CView; otherwise the answer is 0 and the message goes no further.
    return TakesMouseActivation(CWnd::FromHandle(HWND(uint32_t(wParam)))) ? Default() : 0;
}

bool CKxIEView::TakesMouseActivation(CWnd* topLevel) { return topLevel && dynamic_cast<CView*>(topLevel); }

// Reports the background as erased, so no blank fill flashes up before the page is drawn.
BOOL CKxIEView::OnEraseBkgnd(CDC*) { return TRUE; }

void CKxIEView::OnLButtonDblClk(UINT, CPoint) { Default(); }

void CKxIEView::OnBrowserCommand(UINT id)
{
    switch (id) {
    case kBrowserBackCommand: GoBack(); break;
    case kBrowserForwardCommand: GoForward(); break;
    case kBrowserStopCommand: Stop(); break;
    // The message map lets in only the range from back to refresh, so whatever is not named above
    // reloads the page.
    default: Refresh(); break;
    }
}

// Handling these commands with an empty body ends their routing here, so no later target receives
// them.
void CKxIEView::OnIdleCommand(UINT) {}

void CKxIEView::OnUpdateBack(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCanGoBack); }
void CKxIEView::OnUpdateForward(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCanGoForward); }

BOOL CKxIEView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return CMoreHtmlView::PreTranslateMessage(pMsg);
    const WPARAM key = pMsg->wParam;
    // Escape never reaches the page. An enclosing dialog is cancelled first; only without one does
    // the manager step back, and the WM_KEYDOWN test keeps the key's release from stepping again.
    if (key == VK_ESCAPE) {
        if (CQuorBaseDialog* dialog = GetEnclosingDialog())
            dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        else if (CKxHtmlManView* manager = GetManagerView(); manager && pMsg->message == WM_KEYDOWN)
            manager->StepBack(1);
        return TRUE;
    }
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (pMsg->message == WM_KEYDOWN && ctrl && key == 'N') {
        BYTE keys[256];
        GetKeyboardState(keys);
        CWnd* parent = GetParent();
        const LRESULT answer = parent ? parent->SendMessage(kNewPageMessage, 1, 0) : 0;
        // The answer is an object pointer sent as a number. An answer of 0 or an object of another
        // class gives null, and then nothing is opened.
        if (auto* page = dynamic_cast<CKxIEView*>(reinterpret_cast<CObject*>(answer)))
            page->Navigate(GetLocationURL());
        // Clears the high bit, which marks a key as held: 0x81 becomes 0x01. Without this, Ctrl
        // would still count as down for the keys that follow in the new page.
        keys[VK_CONTROL] &= 0x7F;
        SetKeyboardState(keys);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && ctrl && shift && key == 'X') {
        BYTE keys[256];
        GetKeyboardState(keys);
        // The closed page may be this one, so only local data is used after ClosePage; keep
        // members out of the lines below.
        if (CKxHtmlManView* manager = GetManagerView())
            manager->ClosePage();
        keys[VK_SHIFT] &= 0x7F;
        SetKeyboardState(keys);
        return TRUE;
    }
    return CMoreHtmlView::PreTranslateMessage(pMsg);
}
