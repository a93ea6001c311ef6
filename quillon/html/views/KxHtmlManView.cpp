/*
 * Runs the program's own browser as a tab manager whose information pages are CKxIEView objects
 * below an address bar. An address reaches a page either through OpenUrl, which first fills in the
 * login or the current stock code, or through OpenInCurrentPage, which hands it on unchanged; both
 * make a page when there is none. Menu and toolbar commands act on the current page, so a null
 * current page has to be expected throughout. The association name and address travel with the
 * saved page, and loading a page opens the association address. Layout goes from the tab strip to
 * the address bar to the page.
 */
#include "KxHtmlManView.h"

#include <DrawHelpers.h>
#include <PageFrame.h>
#include <PageServices.h>
#include <PublicData.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextScan.h>
#include <TextTools.h>
#include <InfoPath.h>

#include <kxplat/Archive.h>
#include <kxplat/CmdUI.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/Splitter.h>
#include <kxplat/Text.h>
#include <kxplat/UrlHistory.h>

#include "BrowserResources.h"
#include "FavoritesFolder.h"
#include "HtmlAddressBar.h"
#include "HtmlLinks.h"
#include "KxDialogFavHis.h"
#include "KxIEView.h"
#include "KxIERelationStrSetDlg.h"
#include "KxHtmlView.h"
#include "WebFetch.h"

IMPLEMENT_DYNCREATE(CKxHtmlManView, CKxTabManagerView)

namespace {

constexpr char kNewPageCaption[] = "请稍候……";
constexpr char kExportFolder[] = "OutTxt\\";
// This bit of CPublicData::m_dwOptions makes the next left click a request for help; OnLButtonUp
// clears it, so it serves for one click.
constexpr uint32_t kHelpPointerOption = 0x10000000;
constexpr int kSplitPageType = 26043;
constexpr UINT kSizeMaxShow = 3;  // WM_SIZE: the window is shown at its new size
// TPM_RETURNCMD makes the menu return the chosen command, 0 when it is dismissed, and TPM_NONOTIFY
// keeps the choice from also being sent to the owner window. The small numbers of the page menu
// therefore never arrive as ordinary WM_COMMAND messages.
constexpr UINT kPageMenuFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;

// One dialog is shared by all browser views. ShowFavoritesDialog hands the address of this pointer
// to the dialog it creates.
CKxDialogFavHis* g_favoritesDialog = nullptr;

struct PageMenuEntry {
    UINT command;  // 0: a separator
    const char* text;
};

// The page menu above the text sizes, and below it.
constexpr PageMenuEntry kPageMenuTop[] = {
    {kPageMenuBack, "后退(&B)"},  {kPageMenuForward, "前进(&F)"}, {0, nullptr},
    {kPageMenuStop, "停止(&P)"},  {kPageMenuRefresh, "刷新(&R)"}, {0, nullptr},
    {kPageMenuCopy, "复制(&C)"},  {kPageMenuPrint, "打印"},       {kPageMenuSaveAs, "另存为(&A)..."},
    {0, nullptr},
};
// Text sizes, largest command first: level = 5 - command % 10.
constexpr PageMenuEntry kTextSizeEntries[] = {
    {15, "最小(&A)"}, {14, "较小(&S)"}, {13, "中(&M)"}, {12, "较大(&L)"}, {11, "最大(&G)"},
};

// Turns a text size command into the zoom level of the browser, where 0 is the smallest: 15 gives
// 5 - 5 = 0, 13 gives 2 and 11 gives 4. The result means something only for commands 11 to 15.
int TextSizeLevel(UINT command) { return 5 - int(command % 10); }

void AppendPageMenuEntry(CMenu& menu, const PageMenuEntry& entry, UINT flags = MF_STRING)
{
    if (entry.command == 0)
        menu.AppendMenu(MF_SEPARATOR);
    else
        menu.AppendMenu(flags, entry.command, entry.text);
}

// Every "%S", or when there is none every "%s", becomes the code, as text.
std::string ReplaceCodeMarks(std::string address, const std::string& code)
{
    // One kind of mark is replaced per address: when "%S" occurs, a "%s" in the same address stays
    // as it is.
    const char* mark = address.find("%S") != std::string::npos ? "%S" : "%s";
    // The search goes on behind the inserted code, so a code that itself held a mark could not
    // make the loop run forever.
    for (size_t at = address.find(mark); at != std::string::npos; at = address.find(mark, at + code.size()))
        address.replace(at, 2, code);
    return address;
}

// "scheme://host[:port]" in lower case; empty for an address without one.
std::string OriginOf(const std::string& address)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos)
        return {};
    // Without a path, query or fragment the search gives npos, and substr then takes the whole
    // address.
    const size_t end = address.find_first_of("/?#", scheme + 3);
    return kx::ToLowerAscii(address.substr(0, end));
}

// Fills a fixed record field. Clearing it first leaves no old bytes behind a shorter text, and
// cutting at N - 1 keeps the last byte zero as the terminator: a field of 128 takes at most 127
// bytes of text.
template <size_t N>
void CopyRecordText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    const std::string cut = kx::Truncate(text, N - 1);
    std::memcpy(field, cut.data(), cut.size());
}

}  // namespace

std::string InfoLoginPageAddress() { return GetInfoSiteBase() + "/default.aspx?username="; }

// The range entry covers every browser command from back to refresh, but only back and forward
// have an update handler. OnUpdateBrowserCommand relies on this and treats whatever is not back as
// forward.
BEGIN_MESSAGE_MAP(CKxHtmlManView, CKxTabManagerView)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(kNewPageMessage, &CKxHtmlManView::OnNewPageMessage)
    ON_REGISTERED_MESSAGE(HtmlClickUrlMessage(), &CKxHtmlManView::OnClickUrl)
    ON_COMMAND(CKxHtmlManView::kFavoritesDialogCommand, &CKxHtmlManView::OnFavoritesDialog)
    ON_COMMAND_RANGE(kBrowserBackCommand, kBrowserRefreshCommand, &CKxHtmlManView::OnBrowserCommand)
    ON_UPDATE_COMMAND_UI(kBrowserBackCommand, &CKxHtmlManView::OnUpdateBrowserCommand)
    ON_UPDATE_COMMAND_UI(kBrowserForwardCommand, &CKxHtmlManView::OnUpdateBrowserCommand)
    ON_COMMAND(kFavoritesMenuCommand, &CKxHtmlManView::OnFavoritesMenu)
    ON_COMMAND(kAddFavoriteCommand, &CKxHtmlManView::OnAddFavorite)
    ON_COMMAND(kBrowserIdleCommand, &CKxHtmlManView::OnIdleCommand)
    ON_COMMAND(kBrowserContextCommand, &CKxHtmlManView::OnContextCommand)
END_MESSAGE_MAP()

CKxHtmlManView::CKxHtmlManView()
{
    RegisterBrowserResources();
    // The view starts with the tab strip option off, and as long as it is off BuildPageMenu offers
    // no "close" entry.
    ClearViewFlags(kTabStripOption, false);
}

CKxHtmlManView::~CKxHtmlManView() = default;

CKxDialogFavHis* CKxHtmlManView::GetFavoritesDialog() { return g_favoritesDialog; }

int CKxHtmlManView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the creation of the window fail, so the address bar is made only when the
    // base class has succeeded.
    if (CKxTabManagerView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateAddressBar();
    return 0;
}

void CKxHtmlManView::CreateAddressBar()
{
    // The unique_ptr frees a bar whose window could not be created; m_pAddressBar then stays null,
    // which the layout accepts.
    auto bar = std::make_unique<CHtmlAddressBar>();
    if (bar->CreateInView(this))
        m_pAddressBar = bar.release();  // the bar deletes itself with its window
}

void CKxHtmlManView::OnInitialUpdate() { SetScrollSizes(0, 0, MM_TEXT); }

// Hiding destroys the bar instead of making it invisible, and with the window goes the object, so
// m_pAddressBar must be cleared straight after. Before the view has a window only the flag is
// stored.
void CKxHtmlManView::ShowAddressBar(int flag)
{
    m_bShowAddressBar = flag;
    if (!flag && m_pAddressBar) {
        if (m_pAddressBar->GetSafeHwnd())
            m_pAddressBar->DestroyWindow();
        m_pAddressBar = nullptr;
    }
    // A page that hid its bar and shows it again gets a new one.
    if (flag && !m_pAddressBar && GetSafeHwnd())
        CreateAddressBar();
    if (GetSafeHwnd())
        LayoutTabPages();
}

CKxIEView* CKxHtmlManView::GetCurrentPage() const { return dynamic_cast<CKxIEView*>(GetCurrentTabView()); }

// Adds a page tab, shown when activate is set or when the user option to show new tabs is on. A
// page that is not to be shown must not change the current tab, so the tab that was current before
// is activated again afterwards.
CKxIEView* CKxHtmlManView::NewPage(BOOL activate)
{
    int current = GetCurrentTab();
    // With tabs present but none current, the first tab counts as the one to return to. With no
    // tabs at all current stays negative, and the new page is left as it is.
    if (current < 0 && GetTabCount() > 0)
        current = 0;
    const BOOL shown = activate || IsActivateNewTab();
    auto* page = dynamic_cast<CKxIEView*>(CreateTabView(RUNTIME_CLASS(CKxIEView), kNewPageCaption, shown));
    if (page && !shown && current >= 0)
        ActivateTab(current);
    return page;
}

LRESULT CKxHtmlManView::OnNewPageMessage(WPARAM wParam, LPARAM)
{
    // The pointer is converted to CObject* before it becomes a number, so the receiver has to cast
    // the result back to CObject* first and only then to the page class. A result of 0 means that
    // no page was made.
    return reinterpret_cast<LRESULT>(static_cast<CObject*>(NewPage(wParam != 0 ? TRUE : FALSE)));
}

void CKxHtmlManView::OpenInCurrentPage(const std::string& address)
{
    CKxIEView* page = GetCurrentPage();
    if (!page)
        page = NewPage(TRUE);
    if (page)
        page->Navigate(address);
}

// The address is compared with the page's location before any completion, so a template holding
// "%S" is compared as written and not with the code filled in. An empty address on a page that
// already has a location ends in the same comparison and leaves the page alone; only a page
// without a location goes home.
void CKxHtmlManView::OpenUrl(const std::string& address, DWORD flags, LPCSTR targetFrame, LPCSTR headers,
                             const void* postedData, DWORD postedLength)
{
    CKxIEView* page = GetCurrentPage();
    if (!page)
        page = NewPage(TRUE);
    if (!page)
        return;
    const std::string location = page->GetLocationURL();
    const std::string wanted = address.empty() ? location : address;
    if (wanted.empty()) {
        page->GoHome();
        return;
    }
    if (kx::EqualsNoCase(wanted, location))
        return;
    page->Navigate2(CompleteAddress(wanted).c_str(), flags, targetFrame, headers, postedData, postedLength);
}

// Credentials go only to the site's own login page, matched from the start.
std::string CKxHtmlManView::CompleteAddress(const std::string& address)
{
    const std::string loginPage = InfoLoginPageAddress();
    // The login address ends in "username=", so the kept user name can follow directly, then the
    // password field. Percent-encoding keeps a character such as "&" in either value from being
    // read as the start of another field.
    if (HasPrefixNoCase(address, loginPage))
        return address + PercentEncodeText(GetKeptLoginUser()) + "&password=" + PercentEncodeText(GetKeptLoginPassword());
    // Without a current stock the address goes out unchanged, marks included.
    const StockCodeInfo* stock = GetCurrentStock();
    return stock ? ReplaceCodeMarks(address, TrimBlanks(stock->code.GetCodeString())) : address;
}

void CKxHtmlManView::SetAssociation(const std::string& name, const std::string& address)
{
    m_strAssociationName = name;
    m_strAssociationAddress = address;
}

void CKxHtmlManView::SetFromPageRecord(const HtmlPageRecord& record)
{
    // The association is set even when the record holds no address; in that case nothing is
    // opened.
    SetAssociation(RecordText(record.associationName), RecordText(record.associationAddress));
    if (const std::string address = RecordText(record.address); !address.empty())
        OpenUrl(address);
}

void CKxHtmlManView::FillPageRecord(HtmlPageRecord& record, int flag)
{
    // With a non-zero flag the record is left untouched, so the caller must not expect cleared
    // fields.
    if (flag != 0)
        return;
    CKxIEView* page = GetCurrentPage();
    // CompleteAddress may have put the login into the location, so it passes through
    // KxMaskUrlSecrets before it is stored. Without a page the field becomes empty.
    CopyRecordText(record.address, page ? KxMaskUrlSecrets(page->GetLocationURL()) : std::string());
    CopyRecordText(record.associationName, m_strAssociationName);
    CopyRecordText(record.associationAddress, m_strAssociationAddress);
}

std::string CKxHtmlManView::GetPageTitle()
{
    CKxIEView* page = GetCurrentPage();
    return page ? page->GetTitle() : std::string();
}

// Storing and loading must keep the same order: location, association name, association address. A
// change on one side alone makes existing saved pages unreadable.
void CKxHtmlManView::SerializePage(CArchive& ar)
{
    if (ar.IsStoring()) {
        CKxIEView* page = GetCurrentPage();
        ar << (page ? KxMaskUrlSecrets(page->GetLocationURL()) : std::string()) << m_strAssociationName
           << m_strAssociationAddress;
        return;
    }
    // The saved location is read only to keep the archive in step. The page opens from the
    // association address, so that the current stock code is filled in anew; with an empty one
    // OpenUrl applies its rule for empty addresses.
    std::string savedLocation;
    ar >> savedLocation >> m_strAssociationName >> m_strAssociationAddress;
    OpenUrl(m_strAssociationAddress);
}

void CKxHtmlManView::ClosePage()
{
    // When CloseCurrentTab closes nothing, the page stays and is emptied instead.
    if (CloseCurrentTab())
        return;
    if (CKxIEView* page = GetCurrentPage())
        page->Navigate("about:blank");
}

void CKxHtmlManView::AddFavorite()
{
    CKxIEView* page = GetCurrentPage();
    if (!page)
        return;
    std::string name = page->GetTitle();
    // The asker gets the page title as the proposed name and may change it. Without an asker, or
    // when it answers no, nothing is written.
    const auto& ask = FavoriteNameAsker();
    if (!ask || !ask(this, name))
        return;
    const std::string folder = ReadFavoritesFolder();
    // The shortcut is written only when a favorites folder is known and exists or can be created.
    if (!folder.empty() && kx::CreateFolderChain(folder))
        WriteFavoriteShortcut(folder, name, KxMaskUrlSecrets(page->GetLocationURL()));
}

// Answers the message in two forms. With the message's own number as wParam it closes the current
// page, and lParam is not an address then. Otherwise lParam points to the address of a clicked
// link; for a sender such as CKxHtmlView::OnBeforeNavigate2 a non-zero answer cancels the
// navigation and 0 lets it go on.
LRESULT CKxHtmlManView::OnClickUrl(WPARAM wParam, LPARAM lParam)
{
    if (wParam == HtmlClickUrlMessage()) {
        ClosePage();
        return 0;
    }
    if (!lParam)
        return 1;
    const std::string address = reinterpret_cast<LPCSTR>(lParam);
    const size_t keywordAt = kx::ToUpperAscii(address).find("KXINFOKXURL");
    // The position is found in the upper-case copy but used on the original text. It must be at
    // least 2 because ExportInformationText drops the character before the keyword too: at 2 one
    // character of the source is left.
    if (keywordAt != std::string::npos && keywordAt >= 2)
        return ExportInformationText(address, keywordAt);
    return 1;
}

LRESULT CKxHtmlManView::ExportInformationText(const std::string& address, size_t keywordAt)
{
    std::vector<std::string> fields;
    SplitString(address, "&", fields);
    if (fields.size() < 2)
        return 0;
    // For "S&KXINFOKXURL&news", with S the address of a text, the source is S and the last field,
    // "news", gives the file name.
    const std::string source = address.substr(0, keywordAt - 1);
    // Only the information server's texts, and only into the export folder.
    const std::string infoOrigin = OriginOf(GetInfoServerAddress());
    if (infoOrigin.empty() || OriginOf(source) != infoOrigin)
        return 0;
    const std::string folder = GetSysPath(SysPathSetting) + kExportFolder;
    kx::CreateFolderChain(folder);
    const std::string file = folder + ToSafeFileComponent(fields.back()) + ".txt";
    // An answer holding nothing but blanks counts as a failure, and no page is opened for it.
    if (TrimBlanks(GetFromWeb(source, file, 0, HWND(), 1)).empty())
        return 0;
    OpenUrl("file:\\" + file);
    return 1;
}

void CKxHtmlManView::BuildPageMenu(CMenu& menu, CKxIEView& page)
{
    // ExecWB writes the current zoom level here. If it writes nothing, -1 stays and matches none
    // of the levels 0 to 4, so no text size is checked.
    LPARAM level = -1;
    page.ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, -1, &level);
    menu.CreatePopupMenu();
    for (const PageMenuEntry& entry : kPageMenuTop) {
        const bool grayed = (entry.command == kPageMenuBack && !page.CanGoBack())
                            || (entry.command == kPageMenuForward && !page.CanGoForward());
        AppendPageMenuEntry(menu, entry, MF_STRING | (grayed ? MF_GRAYED : 0u));
    }
    CMenu sizes;
    sizes.CreatePopupMenu();
    for (const PageMenuEntry& entry : kTextSizeEntries)
        AppendPageMenuEntry(sizes, entry, MF_STRING | (TextSizeLevel(entry.command) == level ? MF_CHECKED : 0u));
    // Detach hands the submenu over to the parent menu, which destroys it with itself. Without it
    // the local CMenu would destroy the submenu at the end of this function, while the parent
    // still shows it.
    menu.AppendMenu(MF_POPUP, sizes.Detach().id, "字体大小(&X)");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | (IsActivateNewTab() ? MF_CHECKED : 0u), kPageMenuActivateNew, "总是激活最后一个窗口(&W)");
    if (TestViewFlags(kTabStripOption)) {
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, kPageMenuClose, "关闭(&C)");
    }
}

// Carries out a choice from BuildPageMenu. The close command may remove the very page passed in,
// so nothing may use page after it.
void CKxHtmlManView::RunPageMenuCommand(UINT command, CKxIEView& page)
{
    switch (command) {
    case kPageMenuBack: page.GoBack(); return;
    case kPageMenuForward: page.GoForward(); return;
    case kPageMenuStop: page.Stop(); return;
    case kPageMenuRefresh: page.Refresh(); return;
    case kPageMenuPrint: page.PrintPage(); return;
    case kPageMenuSaveAs: page.ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT); return;
    case kPageMenuClose: ClosePage(); return;
    case kPageMenuActivateNew: SetActivateNewTab(!IsActivateNewTab()); return;
    case kPageMenuCopy: page.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0); return;
    default:
        // Only the five text sizes are left for this branch; any other number is ignored.
        if (command >= kPageMenuLargest && command <= kPageMenuSmallest)
            page.ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, TextSizeLevel(command));
        return;
    }
}

void CKxHtmlManView::ShowPageMenu(int x, int y, UINT)
{
    // The base class may show a menu of its own for this point, and the page menu is then skipped.
    if (ShowTabPageMenu(CPoint(x, y)))
        return;
    CKxIEView* page = GetCurrentPage();
    if (!page)
        return;
    CMenu menu;
    BuildPageMenu(menu, *page);
    // The page menu opens at the cursor; x and y serve only the check above.
    POINT cursor{};
    GetCursorPos(&cursor);
    const UINT command = UINT(menu.TrackPopupMenu(kPageMenuFlags, cursor.x, cursor.y, this));
    if (command && ::IsWindow(page->GetSafeHwnd()))
        RunPageMenuCommand(command, *page);
}

void CKxHtmlManView::ShowContextMenu(CPoint screenPoint)
{
    // Inside a window of this class a right click shows no menu.
    if (IsWindowOfClass(GetParent(), "CDlgPrompt"))
        return;
    CPageFrame* frame = GetActiveChildFrame(nullptr);
    const bool splitPage = frame && frame->GetPageType() == kSplitPageType;
    // The page menu needs an active frame, a page type other than the split one, and the page
    // option; in all other cases the tab-page menu appears.
    if (frame && !splitPage && TestViewFlags(kPageMenuOption)) {
        ShowPageMenu(screenPoint.x, screenPoint.y, 0);
        return;
    }
    ShowTabContextMenu(screenPoint);
}

void CKxHtmlManView::ShowTabContextMenu(CPoint screenPoint)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_TAB_PAGE_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    CPageFrame* frame = GetActiveChildFrame(nullptr);
    const bool ordinaryPage = frame && frame->GetPageType() != kSplitPageType;
    if (ordinaryPage) {
        // Only the first entry is kept. The entries behind a deleted one move up, so deleting
        // position 1 again and again removes them all.
        while (popup->GetMenuItemCount() > 1)
            popup->DeleteMenu(1, MF_BYPOSITION);
    } else {
        popup->AppendMenu(MF_SEPARATOR);
        popup->AppendMenu(MF_STRING, kAssociationCommand, "设置关联字串...");
    }
    const UINT command = UINT(popup->TrackPopupMenu(kPageMenuFlags, screenPoint.x, screenPoint.y, this));
    if (!command)
        return;
    // Back and the association are handled here, before the frame is needed; the remaining
    // commands go to the frame and are dropped without one.
    if (command == kTabPageBackCommand && ordinaryPage) {
        StepBack(1);
        return;
    }
    if (command == kAssociationCommand) {
        RunAssociationDialog();
        return;
    }
    if (!frame)
        return;
    // The split view around this page is made active before the frame gets the command.
    if (CKxSplitViewBase* split = FindParentSplitView())
        frame->ActivateView(split, TRUE);
    frame->SendMessage(WM_COMMAND, command, 0);
}

void CKxHtmlManView::RunAssociationDialog()
{
    // The dialog edits a copy, so leaving it without OK keeps the old association. A new address
    // is stored but not opened here.
    AssociationPair pair{m_strAssociationName, m_strAssociationAddress};
    CKxIERelationStrSetDlg dialog(this);
    dialog.m_pAssociation = &pair;
    if (dialog.DoModal() == IDOK)
        SetAssociation(pair.name, pair.text);
}

void CKxHtmlManView::OnContextCommand()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    ShowContextMenu(CPoint(cursor));
}

void CKxHtmlManView::ShowFavoritesMenu()
{
    CMenu menu;
    std::vector<std::string> addresses;
    if (!menu.CreatePopupMenu() || !BuildFavoritesMenu(ReadFavoritesFolder(), menu, addresses))
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    const UINT command = UINT(TrackKitPopupMenu({this, menu.m_hMenu, cursor.x, cursor.y, kPageMenuFlags}));
    // Menu commands count from 1 while the list counts from 0: command 3 opens addresses[2]. The
    // value 0 means that the menu was dismissed.
    if (command >= 1 && command <= addresses.size())
        OpenInCurrentPage(addresses[command - 1]);
}

void CKxHtmlManView::ShowFavoritesDialog()
{
    // An existing dialog window is shown again instead of creating a second one.
    if (g_favoritesDialog && g_favoritesDialog->GetSafeHwnd()) {
        g_favoritesDialog->AnimateShowWindow(SW_SHOW);
        return;
    }
    auto dialog = std::make_unique<CKxDialogFavHis>(this, &g_favoritesDialog);
    dialog->m_strRootPath = ReadFavoritesFolder();
    if (!dialog->Create(IDD_FAVORITES_HISTORY, this)) {
        // The dialog was given the address of this pointer, so it is cleared before the unique_ptr
        // frees the dialog on return; otherwise it could be left pointing at a deleted object.
        g_favoritesDialog = nullptr;
        return;
    }
    dialog.release()->ShowWindow(SW_SHOW);
}

void CKxHtmlManView::OnBrowserCommand(UINT id)
{
    if (CKxIEView* page = GetCurrentPage())
        page->SendMessage(WM_COMMAND, id, 0);
}

void CKxHtmlManView::OnUpdateBrowserCommand(CCmdUI* pCmdUI)
{
    CKxIEView* page = GetCurrentPage();
    const bool back = pCmdUI->m_nID == kBrowserBackCommand;
    pCmdUI->Enable(page && (back ? page->CanGoBack() : page->CanGoForward()));
}

void CKxHtmlManView::MoveMainObject(RECT rect, int)
{
    // The page views ask with an empty rectangle for their whole client area.
    CRect area(rect);
    if (area.IsRectEmpty())
        GetClientRect(&area);
    // y runs down the view: the strip gives the first free row, the address bar adds its height,
    // and the page takes the rest.
    int y = LayoutTabStrip(area);
    if (m_pAddressBar && m_pAddressBar->GetSafeHwnd()) {
        m_pAddressBar->MoveWindow(0, y, area.Width(), CHtmlAddressBar::kBarHeight);
        y += CHtmlAddressBar::kBarHeight;
    }
    CWnd* page = GetCurrentTabView();
    if (!page || !page->GetSafeHwnd())
        return;
    // The page is two pixels wider than the area, so its right edge lies outside. With an area of
    // 800 by 600 and y at 50 it becomes 802 by 550; a window lower than the bars gives height 0,
    // not a negative one.
    const int width = area.Width() + 2;
    const int height = std::max(0, int(area.Height()) - y);
    page->MoveWindow(0, y, width, height);
    page->ShowWindow(SW_SHOW);
    // MoveWindow brings no WM_SIZE when the size stays the same, so the message is sent explicitly
    // to make the page arrange its contents in that case too.
    page->SendMessage(WM_SIZE, kSizeMaxShow, MAKELPARAM(width, height));
}

void CKxHtmlManView::LayoutTabPages()
{
    CRect client;
    GetClientRect(&client);
    MoveMainObject(client, 0);
}

void CKxHtmlManView::OnDraw(CDC* pDC)
{
    // The background is painted only when no information page is there to cover it.
    if (!GetCurrentPage())
        FillBackground(pDC, nullptr);
}

BOOL CKxHtmlManView::PreTranslateMessage(MSG* pMsg)
{
    // Esc is consumed here for the whole browser, so the pages do not see it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        StepBack(1);
        return TRUE;
    }
    return CKxTabManagerView::PreTranslateMessage(pMsg);
}

bool CKxHtmlManView::InHelpPointerMode() const
{
    const CPublicData* data = GetPublicData();
    return data && (data->m_dwOptions & kHelpPointerOption);
}

void CKxHtmlManView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // In help mode the press is swallowed, and the release in OnLButtonUp does the work.
    if (InHelpPointerMode())
        return;
    CPageFrame* frame = GetActiveChildFrame(nullptr);
    // Inside a cut page the click selects that cut page as the active and current one, and the
    // base class does not see it.
    if (CViewCutPage* cutPage = dynamic_cast<CViewCutPage*>(GetParent()); cutPage && frame) {
        frame->ActivateView(cutPage, TRUE);
        CViewCutPage::SetCurrentCutPage(cutPage);
        return;
    }
    CKxTabManagerView::OnLButtonDown(nFlags, point);
}

void CKxHtmlManView::OnLButtonUp(UINT nFlags, CPoint point)
{
    CPublicData* data = GetPublicData();
    if (!InHelpPointerMode() || !data) {
        CKxTabManagerView::OnLButtonUp(nFlags, point);
        return;
    }
    if (const std::string text = data->GetHelpID(m_strHelpKey); !text.empty()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        ShowTipMessage(screen.x, screen.y, "", text, 0, 0);
    }
    // Help mode ends with this click even when no help text was found.
    data->m_dwOptions &= ~kHelpPointerOption;
}
