// Command states of the page frame's main switch, the page-type commands and
// their states, and the block menus with the docking kit's menu notice.
#include "CommandStates.h"

#include "CutPageCommands.h"
#include "KxChildFrame.h"
#include "KxDocTemplate.h"
#include "MainCommands.h"
#include "MainFrame.h"
#include "PageOpening.h"
#include "ShellIds.h"

#include <CommDataManager.h>
#include <ControlBarFactory.h>
#include <KitChanges.h>
#include <KxGridTable.h>
#include <KxView.h>
#include <PublicData.h>
#include <QuorControls.h>
#include <RegisteredMessages.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <SysPath.h>
#include <ViewCutPage.h>

#include <kxplat/CmdUI.h>
#include <kxplat/Menu.h>
#include <kxplat/WinApp.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

CommandStateSeams& CurrentCommandStateSeams()
{
    // The lambda runs once, on the first call. Later callers get the same object by reference, so
    // a handler assigned through it stays in force. requestServerBlock starts empty, which is why
    // OnPageTypeCommand tests it before calling.
    static CommandStateSeams seams = [] {
        CommandStateSeams made;
        // Report and block commands are the cut page's; others reach its command map.
        made.runPageCommand = [](CWnd* page, UINT id) {
            auto* cutPage = dynamic_cast<CViewCutPage*>(page);
            // Both bounds belong to the report range: 26201 and 28401 go to OpenReportCommand,
            // while 28402 is sent as WM_COMMAND. A null page, or one that is no cut page, gets
            // nothing.
            if (cutPage && id >= 26201 && id <= 28401)
                cutPage->OpenReportCommand(id);
            else if (cutPage)
                cutPage->SendMessage(WM_COMMAND, id, 0);
        };
        return made;
    }();
    return seams;
}

// Appends to what the menu already holds, so a caller that wants a fresh list empties the menu
// first, as the 30334 update does. The result counts earlier items and separators too.
int AppendMarketClassItems(CMenu& menu, uint16_t marketClass, bool separators)
{
    // Held until the return, because markets collects pointers to the records and not copies of
    // them.
    auto lock = LockStockTables();
    std::vector<MarketRecord*> markets;
    GetMarketsOfClass(marketClass, markets);
    bool first = true;
    for (const MarketRecord* market : markets) {
        if (!market || market->stocks.empty() || !market->name[0])
            continue;
        if (separators && !first)
            menu.AppendMenu(MF_SEPARATOR);
        // Cleared only for a market that passed the test above, so markets skipped at the head of
        // the list put no separator before the first one shown.
        first = false;
        const int count = std::min<int>(market->subMarketCount, MarketInfoFixed::MaxSubMarkets);
        for (int i = 0; i < count; ++i) {
            const SubMarketInfo& sub = market->subMarkets[i];
            // strnlen stops at the size of the field, so a name that fills it without a
            // terminating zero is still read within bounds.
            std::string name(sub.name, strnlen(sub.name, sizeof sub.name));
            // Trailing blanks go first, then leading ones: "  AB " becomes "  AB", then "AB". For
            // an all-blank name find_last_not_of gives npos, npos + 1 is 0 and the whole string is
            // erased, so no item is added.
            name.erase(name.find_last_not_of(' ') + 1);
            name.erase(0, name.find_first_not_of(' '));
            if (!name.empty())
                menu.AppendMenu(MF_STRING, UINT(FindSubMarketCommand(market, sub.marketType)), name.c_str());
        }
    }
    return int(menu.GetMenuItemCount());
}

namespace cmdstate {

CKxView* PageInterface(CWnd* page) { return dynamic_cast<CKxView*>(page); }
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
// m_pSubMenu is set when the update concerns a popup entry and not a command inside the menu;
// handlers that rebuild the menu must act only on the latter.
bool IsMenuItem(const CCmdUI* ui) { return ui->m_pMenu && !ui->m_pSubMenu; }
// "沪深排名项": the user rankings take its place.
constexpr UINT kRankingPlaceholder = 30257;
// "沪深综合排名" and "港股综合排名": the sub-markets' combined rankings.
constexpr UINT kStockRankingPlaceholder = 30258;
constexpr UINT kHongKongRankingPlaceholder = 30259;

void RemoveAllItems(CMenu& menu)
{
    // The remaining items move up after a deletion, so position 0 is the next one until the menu
    // is empty. DeleteMenu also destroys a submenu that hangs on the item.
    while (menu.GetMenuItemCount() > 0)
        menu.DeleteMenu(0, MF_BYPOSITION);
}

// After a handler rebuilt the menu the framework's loop ends at its last item.
void FinishRebuild(CCmdUI* ui)
{
    const UINT count = ui->m_pMenu->GetMenuItemCount();
    ui->m_nIndexMax = count;
    ui->m_nIndex = count ? count - 1 : 0;
}

constexpr UINT kEnabledWithoutPage[] = {30007, 30104, 30135, 30136, 30138, 30208,
                                        30219, 30222, 30223, 30224, 30227, 30255};

bool IsToolBarVisible(CMainFrame::ToolBarKind kind)
{
    CMainFrame* main = MainFrame();
    // The handle is tested first, so IsWindowVisible is not asked of a bar whose window does not
    // exist.
    return main && main->ToolBar(kind).GetSafeHwnd() && main->ToolBar(kind).IsWindowVisible();
}

CControlBar* StatusBar()
{
    CMainFrame* main = MainFrame();
    return main ? FindControlBarByID(&main->ControlBars(), kStatusBarId) : nullptr;
}

bool KindIn(int kind, std::initializer_list<int> kinds) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

}  // namespace cmdstate

// The order decides: the ranking placeholders come first, then the page's own commands, then the
// id ranges, and the switch last. A page that takes the command through UpdateOwnPageCommand
// therefore overrides the states set below.
void CKxChildFrame::OnUpdateMainCommand(CCmdUI* ui)
{
    using namespace cmdstate;
    CWnd* page = GetCurrentCutPage();
    const UINT id = ui->m_nID;
    if (id == kRankingPlaceholder) {
        if (IsMenuItem(ui))
            FillRankingMenu(ui);
        return;
    }
    if (id == kStockRankingPlaceholder || id == kHongKongRankingPlaceholder) {
        FillPlaceholderMenu(ui, id == kStockRankingPlaceholder ? &FillStockMarketMenu : &FillHongKongMarketMenu);
        return;
    }
    if (page) {
        if (UpdateOwnPageCommand(ui, page))
            return;
    } else if (std::find(std::begin(kEnabledWithoutPage), std::end(kEnabledWithoutPage), id) !=
               std::end(kEnabledWithoutPage)) {
        // Without a page these ids end here, so the cases the switch has for some of them run only
        // when a page is shown.
        ui->Enable(TRUE);
        return;
    }
    CPublicData* settings = GetPublicData();
    const uint32_t options = settings ? settings->m_dwOptions : 0;
    CKxView* view = PageInterface(page);
    // -1 stands for "no view" and is in none of the kind lists below, so a KindIn test then simply
    // fails.
    const int kind = view ? view->GetPageKind(nullptr) : -1;
    const int itemKind = view ? view->GetCurrentCode().value0 : -1;

    // Emptied before it is filled, since the update can run again for the same menu and would
    // otherwise append the list a second time.
    if (id == 30334 && ui->m_pMenu) {
        RemoveAllItems(*ui->m_pMenu);
        AppendMarketClassItems(*ui->m_pMenu, 0x1000, true);
    }
    // Ten ids in a row stand for periods 1 to 10: 30054 gets the mark when GetPeriod() is 1, 30063
    // when it is 10.
    if (id >= 30054 && id <= 30063) {
        if (view)
            ui->SetRadio(view->GetPeriod() == int(id - 30053));
        return;
    }
    if (id >= 30292 && id <= 30320) {
        if (view)
            ui->Enable(KindIn(kind, {3, 4, 5}));
        return;
    }
    if (id >= 30147 && id <= 30157) {
        if (view)
            ui->Enable(KindIn(kind, {3, 4, 15}));
        return;
    }
    switch (id) {
    case 30083: ui->Enable(view && view->GetCurrentStock()); break;
    case 30012: ui->SetCheck(MainFrame() != nullptr); break;
    case 30022: ui->SetCheck(IsPriceAlarmListActive()); break;
    // Two option bits choose among three items: 0x40000 alone checks 30135, both bits together
    // check 30136, and with neither set 30138 is checked.
    case 30135: ui->SetCheck((options & 0x40000) && !(options & 0x80000)); break;
    case 30136: ui->SetCheck((options & 0x80000) != 0); break;
    case 30138: ui->SetCheck(!(options & 0x40000)); break;
    case 30073: case 30084: case 30134: case 30191:
        if (!view)
            break;
        ui->Enable(KindIn(kind, {4, 5}));
        break;
    case 30066: case 30067:
        // Only ever disables; for other values of itemKind the item keeps the state it came with.
        if (view && itemKind == 144)
            ui->Enable(FALSE);
        break;
    case 30011:
        if (!view)
            break;
        ui->Enable(KindIn(kind, {4, 5}));
        ui->SetCheck(KindIn(kind, {4, 5}) && (options & 0x200));
        break;
    case 30013:
        ui->Enable(view && view->GetMainObject());
        break;
    case 30006: ui->SetCheck(IsToolBarVisible(CMainFrame::ToolBarKind::Main)); break;
    case 30035: ui->SetCheck(IsToolBarVisible(CMainFrame::ToolBarKind::Left)); break;
    case 30007: ui->SetCheck(IsToolBarVisible(CMainFrame::ToolBarKind::Draw)); break;
    case 30009: ui->SetCheck(StatusBar() && StatusBar()->IsWindowVisible()); break;
    // The text names what the next click will do. It reads the same 0x80 bit that ToggleRightPanel
    // flips for this command.
    case 30184: ui->SetText(options & 0x80 ? "隐藏右边信息栏" : "显示右边信息栏"); break;
    case 30206:
        // m_pMenu is null when the update is not for a menu. The tab in the text puts the shortcut
        // in the menu's right-hand column.
        if (ui->m_pMenu && ui->m_pMenu->GetMenuItemCount() > 0)
            ui->SetText(options & 0x100 ? "关闭全屏显示\tALT+ENTER" : "全屏显示\tALT+ENTER");
        break;
    // Only the low 16 bits of the count are compared, as a signed number.
    case 30215: ui->Enable(int16_t(GetCommDataManager().CountConnections(nullptr)) > 0); break;
    case 30219: case 30227:
        if (page && IsWindowOfClass(page, "CViewMenuPage"))
            ui->Enable(TRUE);
        break;
    case 30222:
        if (view)
            ui->Enable(itemKind != 144 && !KindIn(kind, {4, 5}));
        break;
    case 30280:
        if (view)
            ui->Enable(kind >= 3 && kind <= 9);
        break;
    case 30281:
        if (view)
            ui->Enable(KindIn(kind, {4, 5}));
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- page-type commands
namespace cmdstate {

// 26257 is part of the menu's range but names no block.
constexpr UINT kFavouriteBlockRangeFirst = 26257;
constexpr UINT kFavouriteBlockFirst = 26258;
constexpr UINT kFavouriteBlockLast = 26262;

// Block menus: the placeholder items that a block list replaces, the
// commands that name a block of block.def, and the list kinds.
constexpr UINT kBlockMenuPlaceholder = 26263;
constexpr UINT kFirstBlockMenuCommand = 26265;
constexpr UINT kFirstBlockCommandToAdd = 26565;
constexpr UINT kLastBlockCommandToAdd = 26575;
constexpr UINT kFirstDefinitionMenu = 41223;
constexpr UINT kLastDefinitionMenu = 41225;
constexpr int kUserBlockList = 241;
constexpr int kSystemBlockList = 242;

// The record lives on this stack frame and only its address travels. That works because
// SendMessage returns after the receiver has finished; a posted message would arrive with a dead
// pointer.
void SendDragText(CKxChildFrame& frame, const std::string& text)
{
    DragDataRecord record;
    record.command = -1;
    record.SetText(text);
    frame.SendMessage(g_msgCompileDragData, 4101, reinterpret_cast<LPARAM>(&record));
}

// Builds the block list into the placeholder item's menu and, when it added
// entries, takes the placeholder out; the menu's update goes on with the
// item that took its place.
void ReplaceBlockPlaceholder(CCmdUI* ui, CViewCutPage& page, UINT firstId, const std::string& definition)
{
    if (!IsMenuItem(ui))
        return;
    std::vector<std::unique_ptr<CMenu>> created;
    // With nothing added the placeholder stays, so the menu does not lose its entry.
    if (page.BuildBlockMenu(nullptr, ui->m_pMenu, firstId, &created, kUserBlockList, "", 1, definition, 0) <= 0)
        return;
    ui->m_pMenu->DeleteMenu(ui->m_nID, MF_BYCOMMAND);
    // If the placeholder was at index 3, the next item now sits at 3. Setting the index to 2 lets
    // the loop's own increment land on it instead of skipping it.
    --ui->m_nIndex;
}

// The selected securities join the block.def block of the command.
void AddSelectedToBlock(CViewCutPage& page, UINT id)
{
    PageItem item{};
    item.Clear();
    // Passes an item and no menu, so the call serves as a lookup: the block that belongs to the
    // command id is read back from the item's name.
    if (!page.BuildBlockMenu(&item, nullptr, id, nullptr, kSystemBlockList, "", 0, "block.def", 0))
        return;
    if (CPublicData* settings = GetPublicData(); settings && !item.GetName().empty())
        settings->SaveBlock(item.GetName().c_str(), 0, nullptr, nullptr, "", 0);
}

}  // namespace cmdstate

std::string FavouriteBlockOfCommand(UINT id)
{
    using namespace cmdstate;
    std::vector<std::string> keys;
    const std::string folder = GetSysPath(SysPathBlock);
    ReadIniKeys("常用板块", keys, folder + "UsrDefblock.def", folder + "block.def");
    // 26258 gives index 0 and 26262 gives index 4. The subtraction is unsigned, so an id below
    // 26258 becomes a huge index and fails the size test.
    const size_t index = size_t(id) - kFavouriteBlockFirst;  // 26257 wraps past every key
    return id <= kFavouriteBlockLast && index < keys.size() ? keys[index] : std::string();
}

std::span<const RoutedCommand> PageTypeCommandRows()
{
    using namespace cmdstate;
    // Static storage keeps the rows alive after the return; the span handed out only points at
    // them.
    static constexpr RoutedCommand kRows[] = {
        {27331, 27331, "综合指标排名"},
        {27190, 27190, "系统股票池"},
        {27189, 27189, "系统选股"},
        {27191, 27191, "截图"},
        {27220, 27220, "显示字段"},
        {26227, 26227, "(无)"},
        {kFavouriteBlockRangeFirst, kFavouriteBlockLast, "常用板块"},
        {kFirstBlockCommandToAdd, kLastBlockCommandToAdd, "加入到板块"},
    };
    return kRows;
}

// Commands that need no page are settled in the switch. The rest need a target page, and one is
// opened if necessary before the block commands and the page's own commands are told apart.
void CKxChildFrame::OnPageTypeCommand(UINT id)
{
    using namespace cmdstate;
    // Recorded before anything else, because OnUpdatePageTypeCommand compares it with the menu ids
    // 27818 to 27868 to place the check mark.
    m_lastRangeCommand = id;
    CommandStateSeams& seams = CurrentCommandStateSeams();
    switch (id) {
    case 27331:
        if (const auto& open = CurrentMainCommandSeams().openPageLink)
            open("272;74");
        return;
    case 27190:
        if (seams.requestServerBlock)
            seams.requestServerBlock("系统股票池", 27190);
        SendDragText(*this, "系统股票池");
        return;
    case 27191:
    case 27189:
    case 27220:
        // The dialogs are looked up by command id; a missing or empty entry makes the command do
        // nothing.
        if (const auto dialog = CurrentMainCommandSeams().dialogs.find(id);
            dialog != CurrentMainCommandSeams().dialogs.end() && dialog->second)
            dialog->second(*this);
        return;
    // Ends here so that the command does not reach the code below, which could open a report page
    // for it.
    case 26227: return;
    default: break;
    }
    CWnd* target = GetCurrentCutPage();
    // An information page cannot serve as the target, so a 26201 page is opened in its place and
    // its current page used. If that yields none, the command is dropped.
    if (!target || IsWindowOfClass(target, "CViewInfo")) {
        CKxChildFrame* report = shellpages::OpenPageByType(26201, TRUE);
        target = report ? report->GetCurrentCutPage() : nullptr;
    }
    if (!target)
        return;
    // 26257 and numbers past the last key give an empty block name, and nothing is saved.
    if (id >= kFavouriteBlockRangeFirst && id <= kFavouriteBlockLast) {
        const std::string block = FavouriteBlockOfCommand(id);
        if (CPublicData* settings = GetPublicData(); settings && !block.empty())
            settings->SaveBlock(block.c_str(), 0, nullptr, nullptr, "", 0);
        return;
    }
    // On a target that is no cut page these ids fall through to runPageCommand.
    if (auto* page = dynamic_cast<CViewCutPage*>(target); page && id >= kFirstBlockCommandToAdd && id <= kLastBlockCommandToAdd) {
        AddSelectedToBlock(*page, id);
        return;
    }
    if (seams.runPageCommand)
        seams.runPageCommand(target, id);
}

// Without a view the item's state is left as it came.
void CKxChildFrame::OnUpdatePageTypeCommand(CCmdUI* ui)
{
    CKxView* view = cmdstate::PageInterface(GetCurrentCutPage());
    if (!view)
        return;
    const UINT id = ui->m_nID;
    // The first matching branch wins. For ids 27321 to 27331 the page item's value1 is compared
    // with the id plus bit 0x100, which is clear in these ids: 27321 matches 27577 and 27331
    // matches 27587. The grid font flag is reduced to 1 or 0 because SetCheck takes 2 as an
    // undetermined state.
    if (id >= 27818 && id <= 27868 && view->GetPageKind(nullptr) == 15)
        ui->SetCheck(id == m_lastRangeCommand);
    else if (id == 26233 && view->GetCurrentCode().value0 == 144)
        ui->Enable(FALSE);
    else if (const PageItem* item = view->GetPageItem(); id >= 27321 && id <= 27331 && item && item->value0 == 272)
        ui->SetRadio(uint32_t(item->value1) == (id | 0x100));
    else if (CKxGridTable* grid = CutPageGrid(GetCurrentCutPage()); id == 27332 && grid)
        ui->SetCheck(grid->m_nGridStyle & kGridBigFont ? 1 : 0);
    else if (auto* page = dynamic_cast<CViewCutPage*>(GetCurrentCutPage()); id == cmdstate::kBlockMenuPlaceholder && page)
        cmdstate::ReplaceBlockPlaceholder(ui, *page, cmdstate::kFirstBlockMenuCommand, "block.def");
}

void CKxChildFrame::OnUpdateBlockMenu(CCmdUI* ui)
{
    using namespace cmdstate;
    static const char* const kDefinitions[] = {"block.1", "block.2", "block.3"};
    const UINT id = ui->m_nID;
    // The range test guards the array index: 41224 gives index 1 and so "block.2". The same id is
    // also passed on as the first command id of the list.
    if (auto* page = dynamic_cast<CViewCutPage*>(GetCurrentCutPage());
        page && id >= kFirstDefinitionMenu && id <= kLastDefinitionMenu)
        ReplaceBlockPlaceholder(ui, *page, id, kDefinitions[id - kFirstDefinitionMenu]);
}

void CKxChildFrame::OnIndexTrendCommand(UINT id)
{
    CWnd* page = GetCurrentCutPage();
    if (const auto& run = CurrentCommandStateSeams().runPageCommand; page && run)
        run(page, id);
}

// Returns 1 when the notice was passed on and 0 when it was not for this range or carried no text.
// The notice is only read during the call, so it stays the sender's.
LRESULT CKxChildFrame::OnAllMenuMessage(WPARAM wParam, LPARAM lParam)
{
    const auto* notice = reinterpret_cast<const MenuCommandNotice*>(lParam);
    if (wParam < 41237 || wParam > 41437 || !notice || notice->m_strText.empty())
        return 0;
    cmdstate::SendDragText(*this, notice->m_strText);
    return 1;
}
