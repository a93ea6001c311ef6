/*
 * Hosts a browser control in a child window and turns certain links of its pages into actions of
 * the program. OnBeforeNavigate2 is the gate for links: the owner is asked first, then the origin
 * of the page is checked, and only after that may a link open stock pages, files or saved pages or
 * send requests to the active page frame. Other links stay ordinary navigations. Links that ask
 * for a new window go through OpenNewWindowLink and end in one shared pop-up or in this view.
 * Without an owner the view acts as the home page and moves between links with the arrow keys.
 */
#include "KxHtmlView.h"

#include <ConfiguredLinks.h>
#include <ExchangeRecords.h>
#include <PageFrame.h>
#include <PageServices.h>
#include <KxView.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockManager.h>
#include <TableBaseWnd.h>
#include <TextTools.h>
#include <ViewCutPage.h>

#include <kxplat/Document.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MdiFrame.h>
#include <kxplat/Messages.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include "DlgHtmlShow.h"
#include "HtmlLinks.h"
#include "KxHtmlDlg.h"

IMPLEMENT_DYNCREATE(CKxBrowseWnd, CWnd)
IMPLEMENT_DYNCREATE(CKxHtmlView, CHtmlView)

namespace {

constexpr UINT kHtmlBrowserId = 0xE900;
constexpr int kHtmlReportPage = 26201;
constexpr int kHtmlMultiChartPage = 30066;
constexpr int kHtmlAnalysisPage = -1;
constexpr UINT kHtmlBackCommand = 30219;
constexpr UINT kHtmlConnectInfoCommand = 30244;
constexpr WPARAM kHtmlDragLinkCode = 0x1013;
constexpr char kHtmlPopupTitle[] = "Velmora";

// The one pop-up of all views in this file; ShowSizedPopup replaces it and deletes the former
// object.
CDlgHtmlShow* g_popup = nullptr;

CPageFrame* ActiveHtmlPageFrame() { return GetActiveChildFrame(nullptr); }

std::vector<std::string> SplitHtmlFields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    SplitString(text, std::string_view(&separator, 1), fields);
    return fields;
}

// The full-width question mark of link texts is a real one.
std::string WithAsciiQuestionMarks(std::string text)
{
    const std::string fullWidth = "？";
    // Each replacement leaves a single byte, so the search goes on one position further.
    for (size_t at = text.find(fullWidth); at != std::string::npos; at = text.find(fullWidth, at + 1))
        text.replace(at, fullWidth.size(), "?");
    return text;
}

// Goes forward by whole characters and changes only the first byte of each, because a later byte
// of a multi-byte character can have the value of a lower-case letter. The cast to unsigned char
// is needed since toupper is undefined for negative values other than EOF.
std::string UpperAscii(std::string text)
{
    for (size_t i = 0; i < text.size(); i += kx::CharLength(text, i))
        text[i] = char(std::toupper(static_cast<unsigned char>(text[i])));
    return text;
}

// A "file" link's path: relative, inside the program folder.
bool IsProgramFolderPath(const std::string& relative)
{
    if (relative.empty() || relative[0] == '\\' || relative[0] == '/' || relative.find(':') != std::string::npos)
        return false;
    for (const std::string& part : SplitHtmlFields(relative, '\\'))
        for (const std::string& piece : SplitHtmlFields(part, '/'))
            if (piece == "..")
                return false;
    return true;
}

// An address that names a link command (three fields, a known keyword).
bool IsLinkCommand(const std::string& address)
{
    const std::vector<std::string> fields = SplitHtmlFields(address, '&');
    if (fields.size() < 3)
        return false;
    const std::string& keyword = fields[1];
    return kx::EqualsNoCase(keyword, "report") || kx::EqualsNoCase(keyword, "page") || kx::EqualsNoCase(keyword, "file")
           || GetLinkType(keyword) > 0;
}

CKxView* CurrentCutView(CPageFrame* frame)
{
    return frame ? dynamic_cast<CKxView*>(frame->GetCurrentCutPage()) : nullptr;
}

// The record lives on the stack, which works because SendMessage returns only after the receiver
// has finished; the receiver must not keep the pointer. The frame must not be null.
void SendDragLink(CPageFrame* frame, int command, const std::string& text)
{
    DragDataRecord record;
    record.command = command;
    record.SetText(text);
    frame->SendMessage(g_msgCompileDragData, kHtmlDragLinkCode, reinterpret_cast<LPARAM>(&record));
}

// Sends the size in wParam and the bytes in lParam. Without an active page frame the request is
// dropped silently.
void SendInfoRequest(const std::vector<uint8_t>& record)
{
    if (CPageFrame* frame = ActiveHtmlPageFrame())
        frame->SendMessage(g_msgZiXunDataRequest, WPARAM(record.size()), reinterpret_cast<LPARAM>(record.data()));
}

}  // namespace

// One set of replaceable hooks for all views. As long as chooseStock is not set, the links in
// OpenPageLink that need a stock choice return FALSE.
HtmlViewSeams& CurrentHtmlViewSeams()
{
    static HtmlViewSeams seams;
    return seams;
}

// Windows gives the same number for the same text to each caller, but only at run time. It is
// therefore asked for once and kept, and can serve in a message map only through
// ON_REGISTERED_MESSAGE.
const UINT& HtmlClickUrlMessage()
{
    static const UINT message = RegisterWindowMessage("HTML_MSG_CLICKURL");
    return message;
}

const UINT& HtmlTitleChangeMessage()
{
    static const UINT message = RegisterWindowMessage("OnTitleChange");
    return message;
}

// Handed out by reference, so callers can read and replace it; OnInitialUpdate of a view without
// an owner overwrites it.
std::string& HomeAddressText()
{
    static std::string address;
    return address;
}

// The HTML pages and templates the views open (the pop-up, resource pages).
CKxHtmlView::CKxHtmlView() { RegisterHtmlResources(); }

CKxHtmlView::~CKxHtmlView() { delete m_pBrowseWnd; }

CDlgHtmlShow* CKxHtmlView::GetSharedPopup() { return g_popup; }

// Creates the view's window through CView, not CHtmlView, because the browser is to sit in the
// view's own child window. Both that window and the browser in it must succeed; otherwise
// everything made so far is taken down and FALSE is returned.
BOOL CKxHtmlView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID, void* pContext)
{
    if (!CView::Create(lpszClassName, lpszWindowName, dwStyle & ~WS_BORDER, rect, pParentWnd, nID, pContext))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    m_pBrowseWnd = new CKxBrowseWnd;
    if (m_pBrowseWnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, this, kHtmlBrowserId)
        && CreateBrowser(m_pBrowseWnd, CRect(0, 0, client.Width(), client.Height())))
        return TRUE;
    // The child window goes before its object, and the member is null before the view's window is
    // destroyed, so handlers that run during the destruction find no browser window.
    if (m_pBrowseWnd->GetSafeHwnd())
        m_pBrowseWnd->DestroyWindow();
    delete std::exchange(m_pBrowseWnd, nullptr);
    DestroyWindow();
    return FALSE;
}

// With an owner the view opens just its start address, and none if that is empty. Without one it
// is the home page: the start address, or else the built one, becomes the common home address and
// is opened.
void CKxHtmlView::OnInitialUpdate()
{
    SetSilent(TRUE);
    if (m_pOwner) {
        if (!m_strStartUrl.empty())
            Navigate2(m_strStartUrl.c_str());
        return;
    }
    HomeAddressText() = m_strStartUrl.empty() ? BuildHomePageAddress() : m_strStartUrl;
    Navigate2(HomeAddressText().c_str());
}

void CKxHtmlView::FocusBrowser()
{
    if (m_pBrowseWnd && m_pBrowseWnd->GetSafeHwnd())
        m_pBrowseWnd->SetFocus();
}

void CKxHtmlView::SetMainMenuTitle(CView* view)
{
    if (view && view->GetDocument())
        view->GetDocument()->SetTitle("主菜单");
}

void CKxHtmlView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // Size messages also arrive while Create is still running, before the browser window exists.
    if (!m_pBrowseWnd || !m_pBrowseWnd->GetSafeHwnd())
        return;
    // The browser's own edge falls outside the view.
    CRect rect(0, 0, cx, cy);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    // Grows the rectangle on all sides: for a view of 800 by 600 and an edge of 2 the browser
    // window lies at -2, -2 with 804 by 604, and the browser fills it.
    rect.InflateRect(edge, edge);
    m_pBrowseWnd->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    if (CWnd* browser = GetBrowserWnd())
        browser->MoveWindow(0, 0, rect.Width(), rect.Height());
}

// The browser covers the view, so erasing the background first would only cause flicker.
BOOL CKxHtmlView::OnEraseBkgnd(CDC*) { return FALSE; }
void CKxHtmlView::OnContextMenu(CWnd*, CPoint) {}
// S_OK tells the browser that its host has dealt with the menu, so it does not show its own.
HRESULT CKxHtmlView::OnShowContextMenu(DWORD, LPPOINT) { return S_OK; }

void CKxHtmlView::OnDocumentComplete(LPCSTR lpszURL)
{
    CHtmlView::OnDocumentComplete(lpszURL);
    // The message number as wParam marks a finished page and sets it apart from a clicked link,
    // which comes with wParam 0 and an address. lParam is no pointer here and must not be read as
    // one.
    if (m_pOwner)
        m_pOwner->SendMessage(HtmlClickUrlMessage(), HtmlClickUrlMessage(), LPARAM(HtmlClickUrlMessage()));
}

// Decides about each navigation before it starts; setting *pbCancel stops it, and leaving it alone
// lets the browser go on. The order of the steps matters: nothing below the origin check may run
// for a page that fails it, so a new command belongs after that check and also in the test for
// commands above it.
void CKxHtmlView::OnBeforeNavigate2(LPCSTR lpszURL, DWORD, LPCSTR, const std::vector<BYTE>&, LPCSTR, BOOL* pbCancel)
{
    const std::string address = lpszURL ? lpszURL : "";
    // 1. The owner decides first.
    if (m_pOwner && lpszURL && !kx::EqualsNoCase(address, m_strStartUrl)
        && m_pOwner->SendMessage(HtmlClickUrlMessage(), 0, reinterpret_cast<LPARAM>(lpszURL))) {
        *pbCancel = TRUE;
        return;
    }
    // The command is recognised before the origin check, so that a refused one can be cancelled
    // and logged instead of being opened as an address.
    const std::string express = GetUrlCommandArg(address, "QuorExpressCommand", '-');
    const std::string name = GetUrlCommandName(address);
    const bool addUser = kx::EqualsNoCase(name, "QuorAddUsrCommand=");
    const bool command = express.size() || addUser || kx::EqualsNoCase(name, "QuorHttpConnectCommand")
                         || kx::EqualsNoCase(name, "QuorDownIndexCommand");
    // Pages from elsewhere may not command the program.
    const std::string& source = GetNavigationSource();
    // A page that fails the check can still be left by ordinary links; only command links are
    // cancelled, and each of these is logged through AddressForLog.
    if (!IsTrustedPageOrigin(source)) {
        if (command || IsLinkCommand(address)) {
            WriteRunLog("HTML: command link from an untrusted page refused: " + AddressForLog(address));
            *pbCancel = TRUE;
        }
        return;
    }
    // 2. Link commands.
    if (HandleLinkCommand(address)) {
        *pbCancel = TRUE;
        return;
    }
    // 3. Express command.
    if (!express.empty()) {
        *pbCancel = TRUE;
        // An owner that implements IHtmlCommandOwner gets the command itself; for another owner it
        // goes as a request to the active page frame. Without an owner the link is cancelled and
        // nothing is sent.
        if (m_pOwner) {
            if (auto* owner = dynamic_cast<IHtmlCommandOwner*>(m_pOwner))
                owner->OnExpressCommand(express);
            else
                SendExpressRequest(express);
        }
        return;
    }
    // 4. Named commands.
    if (addUser) {
        *pbCancel = TRUE;
        // The add-account record comes only from the program's own form.
        const std::string query = GetUrlCommandArg(address, "", '?');
        // The number 10045 is CKxHtmlDlg::kAddUserPage and has to change together with it. The
        // navigation is already cancelled at this point, so a refused record does not open as an
        // address either.
        if (query.empty() || !m_pOwner || !HasPrefixNoCase(source, "res:") || !source.ends_with("/10045"))
            return;
        if (auto* owner = dynamic_cast<IHtmlCommandOwner*>(m_pOwner))
            owner->OnAddUserCommand(query);
        else
            SendAddUserRequest(query);
    } else if (kx::EqualsNoCase(name, "QuorHttpConnectCommand")) {
        *pbCancel = TRUE;
        if (CPageFrame* frame = ActiveHtmlPageFrame())
            frame->SendMessage(WM_COMMAND, kHtmlConnectInfoCommand);
    } else if (kx::EqualsNoCase(name, "QuorDownIndexCommand")) {
        *pbCancel = TRUE;
    }
}

void CKxHtmlView::SendExpressRequest(const std::string& argument) { SendInfoRequest(BuildExpressRequest(argument)); }

void CKxHtmlView::SendAddUserRequest(const std::string& query) { SendInfoRequest(BuildAddUserRequest(query)); }

// Carries out a link of the form "x&keyword&argument", whose first field is not used. TRUE means
// that the address was a command and must not be opened, even when nothing came of it, as with a
// refused file path; FALSE lets the caller try the other command forms.
BOOL CKxHtmlView::HandleLinkCommand(const std::string& address)
{
    CPageFrame* frame = ActiveHtmlPageFrame();
    if (!frame)
        return FALSE;
    const std::vector<std::string> fields = SplitHtmlFields(address, '&');
    if (fields.size() < 3)
        return FALSE;
    const std::string& keyword = fields[1];
    if (kx::EqualsNoCase(keyword, "report")) {
        CPageFrame* page = OpenPageByType(kHtmlReportPage, TRUE);
        CKxView* view = CurrentCutView(page);
        if (!view)
            return FALSE;
        PageItem item{};
        item.value0 = 130;
        item.value1 = 0x8100;
        // The market type is read as hexadecimal and cut to 16 bits: "x&report&1101" gives 0x1101
        // with value1 at 0x8100. A fourth field becomes the name and changes value1 to 0x8300.
        // Text that is no hexadecimal number gives 0.
        item.code.marketType = uint16_t(strtoul(fields[2].c_str(), nullptr, 16));
        if (fields.size() > 3) {
            item.SetName(kx::Truncate(fields[3], PageItem::kNameSize));
            item.value1 = 0x8300;
        }
        auto* cutPage = dynamic_cast<::CViewCutPage*>(view);
        auto* table = cutPage ? dynamic_cast<CTableBaseWnd*>(cutPage->GetTableWindow()) : nullptr;
        // A view that already shows its table just gets the new item; otherwise the stock page is
        // set up first.
        if (table && view->HasTableWindow()) {
            view->SetPageItem(&item);
            table->ShowPageItem(&item, nullptr, TRUE);
        } else {
            view->ShowStockPage(&item, true, true, 0, 0, false);
            if (table)
                table->ShowPageItem(&item, nullptr, TRUE);
        }
        // The view is laid out before its data are requested.
        view->MoveMainObject(CRect(0, 0, 0, 0), -1);
        view->RequestAll();
        return TRUE;
    }
    if (kx::EqualsNoCase(keyword, "page")) {
        if (!fields[2].empty())
            OpenSavedPage(fields[2], TRUE);
        return TRUE;
    }
    if (kx::EqualsNoCase(keyword, "file")) {
        // The full-width mark must be replaced first, because the next step cuts at the ASCII one.
        // For "help\a.htm？id=1" the path "help\a.htm" is checked, and "help\a.htm?id=1" is sent
        // behind the program folder.
        const std::string relative = WithAsciiQuestionMarks(fields[2]);
        if (IsProgramFolderPath(relative.substr(0, relative.find('?'))))
            SendDragLink(frame, 1, kx::GetProgramFolder() + relative);
        else
            WriteRunLog("HTML: file link outside the program folder ignored");
        return TRUE;
    }
    const int type = GetLinkType(keyword);
    if (type <= 0)
        return FALSE;
    // The field is expected without a scheme, since one is always put in front.
    SendDragLink(frame, type, "http://" + WithAsciiQuestionMarks(fields[2]));
    return TRUE;
}

void CKxHtmlView::OnNewWindow2(LPCSTR lpszURL, BOOL* pbCancel) { OpenNewWindowLink(*this, lpszURL, pbCancel, g_popup); }

namespace {

// Opens the pop-up for a link whose href contains both "BLANK" and "FORMTOP" in any case. True
// means that the link had this form, even if the window could not be created, so the caller keeps
// the navigation cancelled.
bool ShowSizedPopup(CHtmlView& view, const std::string& href, const std::string& address, const std::string& title,
                    CDlgHtmlShow*& popupHolder)
{
    const std::string upper = UpperAscii(href);
    if (upper.find("BLANK") == std::string::npos || upper.find("FORMTOP") == std::string::npos)
        return false;
    const std::vector<std::string> fields = SplitHtmlFields(href, '&');
    // Reads the number behind "=" in a field; a missing field or one without "=" counts as 0.
    const auto number = [&fields](size_t index) {
        if (index >= fields.size())
            return 0;
        const size_t equals = fields[index].find('=');
        return equals == std::string::npos ? 0 : atoi(fields[index].c_str() + equals + 1);
    };
    CRect main;
    if (CWnd* mainWnd = AfxGetMainWnd())
        mainWnd->GetWindowRect(&main);
    // Fields 1 to 4 are the distances from top, bottom, left and right. With a main window of 1000
    // by 700 and the values 50, 100, 30 and 60 the rectangle runs from 30, 50 to 940, 600.
    const CRect rect(number(3), number(1), main.Width() - number(4), main.Height() - number(2));
    if (popupHolder && popupHolder->GetSafeHwnd())
        popupHolder->DestroyWindow();
    // The holder is emptied before the new pop-up is made, so it stays null if the creation fails
    // and never points at the deleted one.
    delete std::exchange(popupHolder, nullptr);
    auto popup = std::make_unique<CDlgHtmlShow>(nullptr);
    if (!popup->Create(CDlgHtmlShow::IDD, &view))
        return true;
    popupHolder = popup.release();
    popupHolder->SetWindowText(title.c_str());
    popupHolder->MoveWindow(rect, TRUE);
    // The address as the page wrote it: upper-casing would change its path and query.
    popupHolder->Navigate(address);
    popupHolder->AnimateShowWindow(SW_SHOWNORMAL);
    return true;
}

}  // namespace

// Handles a link that asks for a new window. Cancelling comes first, so each early return below
// opens nothing: no document, no active element, or an active element without a usable href.
void OpenNewWindowLink(CHtmlView& view, LPCSTR lpszURL, BOOL* pbCancel, CDlgHtmlShow*& popupHolder)
{
    *pbCancel = TRUE;
    kx::html::Document* document = view.GetHtmlDocument();
    kx::html::Node* active = document ? document->ActiveElement() : nullptr;
    if (!active || !active->HasAttribute("href"))
        return;
    // The test for the pop-up form needs the href as the page wrote it, while the address to open
    // is lpszURL where the browser supplies one.
    const std::string href = active->GetAttribute("href");
    if (href.empty())
        return;
    std::string title = active->GetAttribute("title");
    if (title.empty())
        title = kHtmlPopupTitle;
    // Any other link opens in this view, still as a navigation of its page.
    if (!ShowSizedPopup(view, href, lpszURL ? lpszURL : href, title, popupHolder))
        *pbCancel = FALSE;
}

// The item is kept in m_pageItem only after the target view has been found, so a failed link
// leaves the former item in place. Layout comes before the data request.
BOOL CKxHtmlView::ShowLinkItem(PageItem& item, int pageType)
{
    CPageFrame* page = OpenPageByType(pageType, TRUE);
    CKxView* view = CurrentCutView(page);
    if (!view)
        return FALSE;
    m_pageItem = item;
    view->ShowStockPage(&item, true, true, 0, 0, false);
    view->MoveMainObject(CRect(0, 0, 0, 0), -1);
    view->RequestAll();
    return TRUE;
}

// Opens the page named by "kind;parameter", both decimal. The kind selects the page and decides
// whether a stock must be chosen first; an unknown kind, a cancelled choice or a missing page view
// gives FALSE.
BOOL CKxHtmlView::OpenPageLink(const std::string& text)
{
    if (text.empty() || !ActiveHtmlPageFrame())
        return FALSE;
    const std::vector<std::string> fields = SplitHtmlFields(text, ';');
    PageItem item{};
    item.value0 = atoi(fields[0].c_str());
    const bool hasParameter = fields.size() > 1 && !fields[1].empty();
    const int parameter = hasParameter ? atoi(fields[1].c_str()) : 0;
    // A missing chooser counts as a cancelled choice.
    const auto choose = [this, &item](int mode) {
        const auto& chooser = CurrentHtmlViewSeams().chooseStock;
        return chooser && chooser(this, mode, item);
    };
    switch (item.value0) {
    case 36:
    case 96:
    case 105:
        // The cast keeps 16 bits with a sign, so a parameter of 40000 becomes -25536.
        item.value1 = hasParameter ? int16_t(parameter) : 48;
        return choose(0x800) && ShowLinkItem(item, kHtmlAnalysisPage);
    case 80:
        if (!hasParameter)
            return FALSE;
        item.value1 = parameter;
        return ShowLinkItem(item, kHtmlAnalysisPage);
    case 130:
    case 256:
    case 272: {
        const bool multi = item.value0 == 256;
        // "272;74" gives 0x4A | 0x100 = 0x14A, whose low byte 0x4A selects the multi-chart page
        // below; plain "272" gives 0x140 and the report page. "130;5" gives 0x8005.
        if (item.value0 == 272)
            item.value1 = hasParameter ? (parameter | 0x100) : 0x140;
        else
            item.value1 = hasParameter ? (parameter | 0x8000) : 0x8100;
        item.code.marketType = 0x1101;
        if (!choose(0x1000))
            return FALSE;
        // Kind 256 keeps the market type but no single code, so the code is cleared after the
        // choice, not before it.
        if (multi)
            std::fill(std::begin(item.code.code), std::end(item.code.code), '\0');
        const bool chart = multi || (item.value0 == 272 && (item.value1 & 0xFF) == 0x4A);
        return ShowLinkItem(item, chart ? kHtmlMultiChartPage : kHtmlReportPage);
    }
    default:
        // These kinds stand for an index that is looked up directly, so no choice is needed and a
        // parameter is ignored.
        if (item.value0 >= 16 && item.value0 <= 34) {
            const StockCodeInfo* index = GetIndexStock(item.value0);
            if (!index)
                return FALSE;
            item.code = StockCode::FromStock(index);
            return ShowLinkItem(item, kHtmlAnalysisPage);
        }
        return FALSE;
    }
}

// Sorts the input before the browser sees it. TRUE means that the message is used up; the cases
// that reach the end go to the framework, some with a changed key.
BOOL CKxHtmlView::PreTranslateMessage(MSG* pMsg)
{
    const UINT message = pMsg->message;
    const bool keyboard = message >= WM_KEYFIRST && message <= WM_KEYLAST;
    CPageFrame* frame = ActiveHtmlPageFrame();
    // 1. Function keys go to the current page view.
    if (m_bForwardFunctionKeys && message == WM_KEYDOWN && pMsg->wParam >= VK_F1 && pMsg->wParam <= VK_F12 && frame) {
        if (CWnd* view = frame->GetCurrentView()) {
            FocusView(view);
            view->SendMessage(message, pMsg->wParam, pMsg->lParam);
            return FALSE;
        }
    }
    bool shiftPressed = false;
    BYTE savedKeys[256];
    // Mouse messages come here with or without an owner, so right clicks are swallowed in both
    // cases. WM_CHAR comes here only with an owner, because without one the keyboard branches
    // below take it.
    if (m_pOwner || !keyboard) {
        // 2. Characters go to the page frame; no context menu.
        if (message == WM_CHAR && frame) {
            frame->SendMessage(message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP)
            return TRUE;
    } else if (message == WM_KEYDOWN) {
        // 3. Without an owner: Esc goes back, arrows move between links.
        switch (pMsg->wParam) {
        case VK_ESCAPE: GoBack(); break;
        case VK_LEFT:
        case VK_UP:
            // Left and up stand for Shift+Tab. The framework reads Shift from the key state, not
            // from the message, so the high bit, which means "pressed", is set in a copy and the
            // real state is kept for later.
            GetKeyboardState(savedKeys);
            {
                BYTE shifted[256];
                std::copy(std::begin(savedKeys), std::end(savedKeys), shifted);
                shifted[VK_SHIFT] |= 0x80;
                SetKeyboardState(shifted);
            }
            shiftPressed = true;
            pMsg->wParam = VK_TAB;
            break;
        case VK_RIGHT:
        case VK_DOWN: pMsg->wParam = VK_TAB; break;
        default: break;
        }
    } else if (message == WM_CHAR) {
        const WPARAM c = pMsg->wParam;
        // Characters 13 (Enter), 27 (Esc) and 37 to 40 go on to the framework; all others go to
        // the page frame when there is one and are used up here.
        if (c != 13 && c != 27 && !(c >= 37 && c <= 40)) {
            if (frame)
                frame->SendMessage(message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    // 4. The framework's handling.
    const BOOL result = CHtmlView::PreTranslateMessage(pMsg);
    // The saved state must be put back after the framework has handled the key, or Shift would
    // seem to stay pressed. savedKeys is filled only when shiftPressed is set.
    if (shiftPressed)
        SetKeyboardState(savedKeys);
    return result;
}

BOOL CKxHtmlView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Code 0 without handler info is a real command. Other codes include the updating of menu
    // entries, and handler info means the framework only asks whether a handler exists; neither
    // may run the command.
    if (nID >= 30004 && nID <= 30504 && nCode == 0 && !pHandlerInfo) {
        OnPageCommand(nID);
        return TRUE;
    }
    return CHtmlView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Passes page commands on to the active page frame, except back, which switches to the next child
// window.
void CKxHtmlView::OnPageCommand(UINT id)
{
    CPageFrame* frame = ActiveHtmlPageFrame();
    if (!frame)
        return;
    if (id != kHtmlBackCommand) {
        frame->SendMessage(WM_COMMAND, id);
        return;
    }
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()))
        main->MDINext();
    // The active frame is asked for again, because MDINext has just changed it; the frame now in
    // front renews its requests.
    if (CPageFrame* next = ActiveHtmlPageFrame())
        next->RefreshPageRequests();
}
