// Keys no view took, the keyboard wizard on the first character, the help
// commands, the quick page numbers and the menus filled when shown.
#include "KxChildFrame.h"

#include "FormixModule.h"
#include "FrameSeams.h"
#include "MainFrame.h"
#include "PageOpening.h"
#include "ShellIds.h"

#include <CommDataManager.h>
#include <ChartServices.h>
#include <DownloadConfig.h>
#include <KeyboardEntries.h>
#include <BlockLists.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <QuorControls.h>
#include <RequestBatch.h>
#include <SessionServices.h>
#include <WaitProgressDlg.h>
#include <SettingsFiles.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <SysPath.h>
#include <UpdatePanHouData.h>
#include <TableWndMenus.h>
#include <TextTools.h>

#include <kxplat/CmdUI.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Text.h>
#include <kxplat/View.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <array>

namespace {

constexpr UINT kContextHelpCommand = 57669;
constexpr UINT kHelpFileCommand = 30658;
constexpr UINT kUpdateCheckCommand = 26106;
constexpr UINT kBackOfficeCommand = 32737;
constexpr uint32_t kHelpModeOption = 1u << 28;

bool KeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

// One flag serves all page frames and is returned by reference, so a caller can set it directly.
// OnChar clears it as it drops a character, so each setting suppresses one character.
bool& SkipNextWizardCharacter()
{
    static bool skip = false;
    return skip;
}

int GetConnectionCount() { return static_cast<int>(GetCommDataManager().EntryCount()); }

int CheckProgramUpdate(int) { return 0; }

// Returns 1 once a view has been sent the key, whatever the view answered, and 0 when there is no
// active page frame or its current cut page is not a CView.
int ForwardKeyToCurrentView(UINT message, UINT key, int)
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    CWnd* cutPage = frame ? frame->GetCurrentCutPage() : nullptr;
    auto* view = DYNAMIC_DOWNCAST(CView, cutPage);
    if (!view)
        return 0;
    if (view != frame->GetActiveView()) {
        frame->SetActiveViewPointer(view);
        view->SetFocus();
    }
    view->SendMessage(message, key, -0x10000);
    return 1;
}

bool IsPriceAlarmListActive()
{
    const auto& window = CurrentFrameSeams().alarmListWindow;
    CWnd* list = window ? CWnd::FromHandle(window()) : nullptr;
    return list && list->SendMessage(g_msgCompileData, 5, 0) == 1;
}

// ---------------------------------------------------------------- keys
void CKxChildFrame::OnKeyDown(UINT nChar, UINT, UINT)
{
    // The view gets Enter while the chosen object is still set; clearing it first would take the
    // object away before the view could act on it. The object is cleared even when no view took
    // the key.
    ForwardKeyToCurrentView(WM_KEYDOWN, nChar, 0);
    if (nChar == VK_RETURN)
        SetChosenObject(nullptr);
}

void CKxChildFrame::OnChar(UINT nChar, UINT, UINT)
{
    if (SkipNextWizardCharacter()) {
        SkipNextWizardCharacter() = false;
        return;
    }
    const bool alt = KeyDown(VK_MENU);
    if (alt) {
        if (CWnd* main = AfxGetMainWnd())
            SendMessage(WM_MENUCHAR, nChar, LPARAM(::GetMenu(main->m_hWnd).id));
        return;
    }
    if (KeyDown(VK_SHIFT) || KeyDown(VK_CONTROL))
        return;
    static constexpr UINT kIgnored[] = {13, 8, 27, 9, 16, '*', '/', '+', '-', '.'};
    if (std::find(std::begin(kIgnored), std::end(kIgnored), nChar) != std::end(kIgnored) || !g_formixModule)
        return;
    CRect rect;
    GetWindowRect(&rect);
    KeyboardWizardPlace place{rect.left, rect.bottom, rect.right, rect.bottom, m_hWnd.id, kWizardPlaceRectFlags};
    const std::string text = kx::Format("%c", static_cast<int>(nChar));
    // The request carries raw pointers to text and place, both locals of this call, so they must
    // not be used after OnChar returns.
    ExpressRequest request(kKeyboardWizardRequest);
    request.pObject = const_cast<char*>(text.c_str());
    request.pSecond = &place;
    g_formixModule->OpenExpress(kKeyboardWizardOpen, &request);
}

// ---------------------------------------------------------------- help
void CKxChildFrame::OnHelpCommand(UINT id)
{
    switch (id) {
    case kUpdateCheckCommand: CheckProgramUpdate(1); break;
    case kHelpFileCommand: OpenHelpFile(); break;
    case kContextHelpCommand: ToggleContextHelp(); break;
    case 30659: OnOnlineHelpCommand(); break;
    case 30660: OnForumCommand(); break;
    case kBackOfficeCommand: CSrvManager(this).DoModal(); break;
    default: break;
    }
}

// Opens the local help.chm when it is there. Otherwise it asks the user, needs at least one
// connection entry, sends the download request and puts up a progress window; it does not wait for
// the file.
void CKxChildFrame::OpenHelpFile()
{
    const std::string file = GetSysPath(SysPathSetting) + "help.chm";
    if (kx::FileExists(file)) {
        ShellExecute(m_hWnd, "open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    if (::MessageBox(m_hWnd, "帮助文件不存在，是否下载？", "提示", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (GetConnectionCount() < 1) {
        ::MessageBox(m_hWnd, "由于没有连接服务器，无法完成此功能。\n请在保持连接的情况下使用此功能！", "提示", MB_ICONWARNING);
        return;
    }
    const std::vector<uint8_t> request =
        BuildDownloadRequest(file, static_cast<uint8_t>(AdvanceRequestSerial(1)), false, 0);
    if (!request.empty())
        SendDataRequest(request.data(), static_cast<int>(request.size()), 1, 0);
    // The slot holds one dialog pointer. The earlier dialog is dropped before the slot is
    // overwritten, as its pointer would otherwise be lost.
    DropFileDownloadProgress();
    CWaitProgressDlg*& progress = FileDownloadProgressDialog();
    progress = new CWaitProgressDlg(&progress, this, 0);  // deletes itself with its window, clearing the slot
    if (!IsWaitDialogOpen(progress)) {
        delete progress;  // no window: nothing deletes it
        progress = nullptr;
        return;
    }
    progress->m_nStopMode = kStopLongJob;
    progress->AddDetailText("正在下载帮助，正常情况下请别退出...");
    progress->ShowWindow(SW_SHOW);
}

void CKxChildFrame::ToggleContextHelp()
{
    CPublicData* settings = GetPublicData();
    if (!settings)
        return;
    // The exclusive-or flips this one bit and leaves the other options alone. A click is sent only
    // when Shift is down and the flip switched the mode on; switching it off sends none.
    settings->m_dwOptions ^= kHelpModeOption;
    if (!KeyDown(VK_SHIFT) || !(settings->m_dwOptions & kHelpModeOption))
        return;
    if (CWnd* cutPage = GetCurrentCutPage()) {
        POINT at{};
        GetCursorPos(&at);
        cutPage->ScreenToClient(&at);
        cutPage->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
}

void CKxChildFrame::OnUpdateWebHelp(CCmdUI* pCmdUI)
{
    std::string caption;
    ReadIniString("system", "网上帮助", caption, GetSysPath(SysPathSetting) + "JovixStar.ini");
    if (caption.empty())
        return;
    pCmdUI->SetText(((kx::IsLeadByte(caption[0]) ? "  " : "   ") + caption).c_str());
}

// ---------------------------------------------------------------- menus filled when shown
namespace {

// Deletes repeatedly at the same position because the items behind move up by one each time. Items
// before that position stay, and a menu with no items beyond it is left untouched.
void DeleteAllItems(CQuorMenu& menu, int from = 0)
{
    while (static_cast<int>(menu.GetMenuItemCount()) > from)
        menu.DeleteMenu(static_cast<UINT>(from), MF_BYPOSITION);
}

// Records the finished menu in the state: with 5 items, itemCount is 5 and insertPosition is 4,
// the last item's index. The clamp keeps an empty menu at 0 instead of -1.
void FinishFill(MenuFillState& state)
{
    const int count = static_cast<int>(state.menu->GetMenuItemCount());
    state.insertPosition = std::max(count - 1, 0);
    state.itemCount = count;
}

// The name array may be full without a closing NUL, so strnlen bounds the read. A name of blanks
// alone counts as no name.
bool SubMarketNamed(const SubMarketInfo& sub) { return !TrimBlanks(std::string(sub.name, strnlen(sub.name, sizeof sub.name))).empty(); }

int SubMarketCommand(const SubMarketInfo& sub)
{
    CPublicData* settings = GetPublicData();
    const int index = settings ? settings->GetSubMarketIndex(sub.marketType & MarketType::GroupMask, sub.marketType & 0xF)
                               : 0;
    return 471 + index;
}

// The cut page shows the combined ranking of the sub-market whose menu
// command is this one less 471; 0 when the sub-market's command lies
// outside those rows.
int CombinedRankingCommand(const MarketRecord& market, const SubMarketInfo& sub)
{
    // With the shift of 471, menu commands 26637 to 26717 fall in this range: 26640 gives 27111,
    // while 26720 gives 27191 and is turned into 0.
    constexpr int kFirstRanking = 27108;
    constexpr int kLastRanking = 27188;
    const int menuCommand = FindSubMarketCommand(&market, sub.marketType);
    const int command = menuCommand > 0 ? menuCommand + 471 : 0;
    return command >= kFirstRanking && command <= kLastRanking ? command : 0;
}

// Appends the qualifying sub-markets of a market, each with the combined
// ranking of its securities; their number.
template <class Qualifies>
int AppendRankingSubMarkets(CQuorMenu& menu, const MarketRecord& market, Qualifies qualifies)
{
    int added = 0;
    // The stated count is capped at the array size, so a larger count in the record cannot lead
    // the loop past subMarkets.
    const int count = std::min<int>(market.subMarketCount, MarketInfoFixed::MaxSubMarkets);
    for (int i = 0; i < count; ++i) {
        const SubMarketInfo& sub = market.subMarkets[i];
        const int command = CombinedRankingCommand(market, sub);
        if (!SubMarketNamed(sub) || sub.stockCount <= 0 || !qualifies(sub) || !command)
            continue;
        menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(command),
                        TrimBlanks(std::string(sub.name, strnlen(sub.name, sizeof sub.name))).c_str());
        ++added;
    }
    return added;
}

bool Fillable(const MenuFillState* state) { return state && state->menu && !state->busy; }

}  // namespace

// Both market records must be present, though one of them may have no sub-markets. The menu is
// emptied before that test, so when it fails the menu stays empty and FinishFill is not run.
void FillHongKongMarketMenu(MenuFillState* state)
{
    if (!Fillable(state))
        return;
    CQuorMenu& menu = *state->menu;
    DeleteAllItems(menu);
    const MarketRecord* main = GetMarketInfoOfType(0x2100);
    const MarketRecord* growth = GetMarketInfoOfType(0x2200);
    if (!main || !growth || (main->subMarketCount <= 0 && growth->subMarketCount <= 0))
        return;
    AppendRankingSubMarkets(menu, *main, [](const SubMarketInfo& sub) { return !IsMarketKind0OrE(sub.marketType); });
    if (main->subMarketCount > 0)
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    AppendRankingSubMarkets(menu, *growth, [](const SubMarketInfo&) { return true; });
    FinishFill(*state);
}

void FillStockMarketMenu(MenuFillState* state)
{
    if (!Fillable(state))
        return;
    CQuorMenu& menu = *state->menu;
    DeleteAllItems(menu);
    const MarketRecord* shanghai = GetMarketInfoOfType(0x1100);
    const MarketRecord* shenzhen = GetMarketInfoOfType(0x1200);
    if (!shanghai || !shenzhen || (shanghai->subMarketCount <= 0 && shenzhen->subMarketCount <= 0))
        return;
    const int first = AppendRankingSubMarkets(menu, *shanghai, [](const SubMarketInfo& sub) {
        return !IsMarketKind0OrE(sub.marketType) && !(sub.marketType & 0x40);
    });
    if (first > 0)
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    const int second =
        AppendRankingSubMarkets(menu, *shenzhen, [](const SubMarketInfo& sub) { return !IsMarketKind0OrE(sub.marketType); });
    // When neither market gave a row, a single item is put in so that the menu is not blank. There
    // is no separator then, as that needs a row from the first market.
    if (first + second == 0)
        menu.AppendMenu(MF_STRING, 30258, "无");
    FinishFill(*state);
}

// The order here fixes the numbering in FillUserPageMenu: the name at index 2 is shown as number 3
// and gets kFirstUserPageCommand + 2. Code that turns such a command back into a page has to use
// the same order.
std::vector<std::string> ListedUserPageNames()
{
    std::vector<std::string> listed;
    for (const std::string& name : GetPageSettingFile().GetPageNames()) {
        PageInfo info;
        if (GetPageSettingFile().GetPageInfo(name, &info) && info.showInMainMenu)
            listed.push_back(info.name);
    }
    return listed;
}

void FillUserPageMenu(MenuFillState* state)
{
    if (!state || !state->menu)
        return;
    if (GetPageSettingFile().GetPageNames().empty())
        return;
    CQuorMenu& menu = *state->menu;
    DeleteAllItems(menu, state->firstPosition);
    int number = 0;
    for (const std::string& name : ListedUserPageNames()) {
        ++number;
        const std::string text = kx::Format("%i、%s\t%s", number, name.c_str(), "");
        menu.AppendMenu(MF_STRING, kFirstUserPageCommand + UINT(number - 1), text.c_str());
    }
    // Only a separator before the list goes with it (the tab strip's page
    // menu has its commands there).
    if (number == 0 && state->firstPosition > 0 &&
        (menu.GetMenuState(UINT(state->firstPosition - 1), MF_BYPOSITION) & MF_SEPARATOR))
        menu.DeleteMenu(UINT(state->firstPosition - 1), MF_BYPOSITION);
    FinishFill(*state);
}

// A frame is kept when it has a window and is the one FindOpenPage returns for its name, so of
// several frames sharing a name no more than one is listed.
std::vector<CKxChildFrame*> ListedOpenPages()
{
    std::vector<CKxChildFrame*> pages;
    for (CKxChildFrame* frame : AllKxFrames())
        if (frame->m_hWnd && FindOpenPage(frame->GetPageInfo().name) == frame)
            pages.push_back(frame);
    return pages;
}

void FillWindowListMenu(MenuFillState* state)
{
    if (!state || !state->menu || OpenPageCount() == 0)
        return;
    CQuorMenu& menu = *state->menu;
    DeleteAllItems(menu, state->firstPosition);
    CKxChildFrame* active = ActiveKxFrame(nullptr);
    int number = 0;
    for (CKxChildFrame* frame : ListedOpenPages()) {
        ++number;
        const std::string& name = frame->GetPageInfo().name;
        // The part before the first dash goes into brackets: A-B as the third page reads 3、[A]B,
        // and A-B-C keeps its second dash as [A]B-C.
        const size_t dash = name.find('-');
        const std::string text = dash == std::string::npos
                                     ? kx::Format("%i、%s", number, name.c_str())
                                     : kx::Format("%i、[%s]%s", number, name.substr(0, dash).c_str(),
                                                  name.substr(dash + 1).c_str());
        menu.AppendMenu(MF_STRING | (frame == active ? UINT(MF_CHECKED) : 0u), kFirstWindowListCommand + UINT(number - 1),
                        text.c_str());
    }
    FinishFill(*state);
}

void FillFuturesMarketMenu(MenuFillState* state)
{
    if (!Fillable(state))
        return;
    const MarketRecord* futures = GetMarketInfoOfType(0x4000);
    if (!futures)
        return;
    CQuorMenu& menu = *state->menu;
    std::vector<std::string> blocks;
    if (CPublicData* settings = GetPublicData())
        settings->ListBlocks(kListUserBlocks, &blocks, nullptr, "@期货特别分类@");
    DeleteAllItems(menu);
    if (futures->subMarketCount <= 0) {
        menu.AppendMenu(MF_STRING, 0, "服务端不支持期货数据源");
        FinishFill(*state);
        return;
    }
    int added = 0;
    const int count = std::min<int>(futures->subMarketCount, MarketInfoFixed::MaxSubMarkets);
    // Starts at 1 because sub-market 0 gets its own item below with the fixed command 26576. The
    // rows here need a name but, unlike those of the ranking menus, not a positive stock count.
    for (int i = 1; i < count; ++i)
        if (SubMarketNamed(futures->subMarkets[i])) {
            const SubMarketInfo& sub = futures->subMarkets[i];
            menu.AppendMenu(MF_STRING, UINT(SubMarketCommand(sub)),
                            TrimBlanks(std::string(sub.name, strnlen(sub.name, sizeof sub.name))).c_str());
            ++added;
        }
    if (added)
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    const SubMarketInfo& first = futures->subMarkets[0];
    menu.AppendMenu(MF_STRING, 26576, TrimBlanks(std::string(first.name, strnlen(first.name, sizeof first.name))).c_str());
    if (added)
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    // Block commands begin count places after 26576: with 6 sub-markets the first block gets 26582
    // and the next 26583.
    for (size_t i = 0; i < blocks.size(); ++i)
        menu.AppendMenu(MF_STRING, UINT(26576 + count + int(i)), blocks[i].c_str());
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    FinishFill(*state);
}

// Lets a filler replace a placeholder item while the menu's update pass is running. A placeholder
// that is itself a submenu is refused, and the index fields are corrected afterwards because the
// filler changes the items under that pass.
void FillPlaceholderMenu(CCmdUI* placeholder, void (*filler)(MenuFillState*))
{
    if (!placeholder || !placeholder->m_pMenu || placeholder->m_pSubMenu)
        return;
    // The fillers work on the program's menu class; it borrows the handle.
    struct BorrowedMenu : CQuorMenu {
        explicit BorrowedMenu(HMENU handle) { Attach(handle); }
        // Without Detach the base class destructor would destroy a menu handle that still belongs
        // to the caller's menu.
        ~BorrowedMenu() override { Detach(); }
    } menu(placeholder->m_pMenu->m_hMenu);
    const UINT before = menu.GetMenuItemCount();
    MenuFillState state;
    // Fillers that use firstPosition clear from the placeholder onwards and keep the items before
    // it; the market fillers clear from a fixed position instead.
    state.firstPosition = state.insertPosition = static_cast<int32_t>(placeholder->m_nIndex);
    state.menu = &menu;
    filler(&state);
    const UINT after = menu.GetMenuItemCount();
    // An unchanged count alone does not prove that nothing was done: replacing one placeholder by
    // one item leaves 1 before and 1 after, so the itemCount set by FinishFill is looked at too.
    if (state.itemCount == 0 && after == before)
        return;
    // The update loop counts m_nIndex up to m_nIndexMax. With 8 items these become 7 and 8, so the
    // loop's next step ends it and the new items are not walked.
    placeholder->m_nIndexMax = after;
    placeholder->m_nIndex = after ? after - 1 : 0;
}

void FillMarketClassMenu(MenuFillState* state)
{
    if (!state || !state->menu)
        return;
    // The menu's first three items are kept and what follows is built anew at each fill. The
    // separator flag passed below is false for the first class and true for the later ones.
    DeleteAllItems(*state->menu, 3);
    bool separator = false;
    for (uint16_t marketClass : {0x1000, 0x2000, 0x4000, 0x5000, 0x8000}) {
        AppendMarketClassMenu(*state->menu, marketClass, false, true, separator);
        separator = true;
    }
    FinishFill(*state);
}
