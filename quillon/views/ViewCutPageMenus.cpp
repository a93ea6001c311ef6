// The page's right-click menus: the page menu of report, detail and security
// pages, the chart menu chosen by what the page shows, their run-time
// submenus (blocks, moving-average groups, favourite indicator groups) and
// the chart menu flattened into records for other windows.
#include "ViewCutPage.h"

#include "TableBaseWnd.h"
#include "ViewResources.h"

#include <BlockLists.h>
#include <BottomIndicators.h>
#include <ChartServices.h>
#include <CutBase.h>
#include <FormulaLookups.h>
#include <PageFrame.h>
#include <KxGridCtrl.h>
#include <KxGridTable.h>
#include <PageServices.h>
#include <PublicData.h>
#include <QuorControls.h>
#include <SharedWindows.h>
#include <StockManager.h>
#include <TextTools.h>
#include <DrawTechKLine.h>
#include <Expression.h>
#include <KLineIndicator.h>

#include <kxplat/CmdUI.h>
#include <kxplat/Menu.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace cutpagemenus {

constexpr UINT kReturn = 30219;
constexpr UINT kStockInfo = 30224;
constexpr UINT kAddToOwnBlock = 30207;
constexpr UINT kBatchAddToBlock = 30249;
constexpr UINT kImportFromFile = 30276;
constexpr UINT kRemoveFromBlock = 30254;
constexpr UINT kRemoveSelected = 30209;
constexpr UINT kExport = 30274;
constexpr UINT kColumnSet = 30243;
constexpr UINT kFirstBlockToAdd = 26258;
constexpr int kBlockListForMenu = 243;
constexpr UINT kFirstCommonIndicator = 29037;
constexpr size_t kCommonIndicatorIds = 30;  // 29037-29066
constexpr UINT kFirstMaGroup = 29443;
constexpr UINT kNoMaGroup = 29454;
constexpr UINT kFirstFavorite = 29068;
constexpr int kItemsPerColumn = 15;
constexpr uint32_t kObjectNoMenu = 0x800000;
constexpr UINT kOrderBarId = 4103;
constexpr char kAddToBlockText[] = "加入到板块";
constexpr char kDefaultFavorite[] = "缺省";
constexpr char kDefaultFavoriteValue[] = "VOL;MACD";

struct MenuEntry {
    UINT id;
    const char* text;
};

// The entries a report grid class adds to the page menus.
struct GridClassEntries {
    const char* className;
    std::vector<MenuEntry> general;
    std::vector<MenuEntry> other;
};

const std::vector<GridClassEntries>& GridClassTable()
{
    static const std::vector<GridClassEntries> table = {
        {"CGridIntensityReport",
         {{30131, "设定强度参数"}, {30130, "时间股票设置"}},
         {{30130, "时间股票设置"}, {30131, "设定强度参数"}}},
        {"CGridPhaseReport", {{30128, "更改参数设置"}}, {{30128, "更改参数设置"}}},
        {"CGridBlockReport",
         {{30131, "选择股票分类"}, {30082, "重新计算"}},
         {{30145, "打开领涨股票"}, {30146, "打开领跌股票"}, {30082, "重新计算"}, {30131, "选择股票分类"}}},
        {"CGridTechSortResult",
         {{30130, "时间股票设置"}, {30131, "更改分析指标"}, {30129, "添加分析指标"}},
         {{30130, "时间股票设置"}, {30131, "更改分析指标"}, {30129, "添加分析指标"}}},
    };
    return table;
}

bool IsOfClass(const CObject* object, const char* className)
{
    for (const CRuntimeClass* rc = object ? object->GetRuntimeClass() : nullptr; rc; rc = rc->m_pBaseClass)
        if (std::strcmp(rc->m_lpszClassName, className) == 0)
            return true;
    return false;
}

const GridClassEntries* EntriesOfGrid(const CKxGridTable* grid)
{
    for (const GridClassEntries& entries : GridClassTable())
        if (IsOfClass(grid, entries.className))
            return &entries;
    return nullptr;
}

std::string MenuText(const CMenu& menu, UINT position)
{
    std::string text;
    menu.GetMenuString(position, text, MF_BYPOSITION);
    return text;
}

int PositionOfCommand(const CMenu& menu, UINT id)
{
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        if (menu.GetMenuItemID(static_cast<int>(i)) == id)
            return static_cast<int>(i);
    return -1;
}

// The column break of every fifteenth item of a filled submenu.
UINT ColumnFlag(size_t index) { return index > 0 && index % kItemsPerColumn == 0 ? UINT(MF_MENUBARBREAK) : 0u; }

void SetItemText(CMenu& menu, UINT id, const std::string& text)
{
    const UINT state = menu.GetMenuState(id, MF_BYCOMMAND);
    if (state != 0xFFFFFFFF)
        menu.ModifyMenu(id, MF_BYCOMMAND | MF_STRING | (state & (MF_CHECKED | MF_GRAYED)), id, text.c_str());
}

void CopyText(char* out, size_t size, const std::string& text)
{
    std::memset(out, 0, size);
    std::strncpy(out, text.c_str(), size - 1);
}

void FlattenInto(const CMenu& menu, int16_t parent, std::vector<MenuItemRecord>& out)
{
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        MenuItemRecord record{};
        if (CMenu* sub = menu.GetSubMenu(static_cast<int>(i))) {
            CopyText(record.text, sizeof record.text, MenuText(menu, i));
            record.command = -1;
            record.parent = -1;
            out.push_back(record);
            FlattenInto(*sub, static_cast<int16_t>(i + 1), out);
            continue;
        }
        const UINT id = menu.GetMenuItemID(static_cast<int>(i));
        const bool separator = id == 0;
        CopyText(record.text, sizeof record.text, separator ? "-" : MenuText(menu, i));
        record.command = static_cast<int32_t>(id);
        record.parent = parent;
        record.state = separator ? 0 : menu.GetMenuState(i, MF_BYPOSITION);
        out.push_back(record);
    }
}

bool ShowsFormula(CCutBase& tech, const CExpression* formula)
{
    for (CKxBase* child : tech.DataChildren())
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(child); figure && figure->GetIndicator())
            if (figure->GetIndicator()->UsesFormula(formula))
                return true;
    return false;
}

void UpdateMenuRecursively(CMenu& menu, CCmdTarget* target)
{
    KxUpdateMenuCmdUI(&menu, target, FALSE);
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        if (CMenu* sub = menu.GetSubMenu(static_cast<int>(i)))
            UpdateMenuRecursively(*sub, target);
}

}  // namespace cutpagemenus

int FindMenuItemPosition(CMenu* menu, const std::string& text, BOOL recursive, int level)
{
    if (!menu)
        return -1;
    const UINT count = menu->GetMenuItemCount();
    if (recursive)
        for (UINT i = 0; i < count; ++i)
            if (CMenu* sub = menu->GetSubMenu(static_cast<int>(i)))
                if (const int found = FindMenuItemPosition(sub, text, recursive, level + 1); found != -1)
                    return found;
    for (UINT i = 0; i < count; ++i) {
        const std::string item = TrimBlanks(cutpagemenus::MenuText(*menu, i));
        const size_t at = item.find(text);
        if (kx::EqualsNoCase(item, text) || (at != std::string::npos && at != 1))
            return static_cast<int>(i);
    }
    return -1;
}

CMenu* FindSubMenuByText(CMenu* menu, const std::string& text)
{
    if (!menu)
        return nullptr;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i)
        if (CMenu* sub = menu->GetSubMenu(static_cast<int>(i)); sub && TrimBlanks(cutpagemenus::MenuText(*menu, i)) == text)
            return sub;
    return nullptr;
}

std::vector<MenuItemRecord> FlattenMenuItems(const CMenu& menu)
{
    std::vector<MenuItemRecord> records;
    cutpagemenus::FlattenInto(menu, 0, records);
    return records;
}

// ---------------------------------------------------------------- page menu

UINT CViewCutPage::MarketMenuId(UINT baseId)
{
    const StockCodeInfo* stock = GetCurrentStock();
    const int id = GetMarketMenuId(static_cast<int>(baseId), stock ? stock->code.marketType & 0xF000 : 0x1000);
    return id > 0 ? static_cast<UINT>(id) : baseId;
}

void CViewCutPage::ShowPageMenu(int x, int y, UINT menuId)
{
    using namespace cutpagemenus;
    if (const UINT configured = GetContextMenuResource(); configured && ShowViewContextMenu(this, configured))
        return;
    RegisterViewResources();
    const bool general = menuId == kMenuGeneralPage && !IsInSplitter();
    UINT id = general ? kMenuGeneralPage : kMenuSecurityPage;
    if (!general && menuId != kMenuGeneralPage && IsWindowOfClass(this, "CKxGraphicFinanceView"))
        id = kMenuFinancePage;
    CQuorMenu menu;
    if (!menu.LoadMenu(MarketMenuId(id)))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    FillAddToBlockMenu(*popup);
    auto* table = dynamic_cast<CTableBaseWnd*>(HasTableWindow() ? m_pTableWnd : nullptr);
    CKxGridTable* grid = table ? table->GetGrid() : nullptr;
    if (HasTableWindow())
        AdaptMenuToTable(*popup, table, grid);
    if (IsWindowOfClass(this, "CViewDetail"))
        popup->DeleteMenu(kBatchAddToBlock, MF_BYCOMMAND);
    if (general)
        AddGeneralGridEntries(*popup, GetActiveGrid());
    else
        AddGridEntries(*popup, GetActiveGrid());
    MarkOwnBlockItem(*popup);
    ShowFinishedMenu(*popup, x, y);
}

CKxGridTable* CViewCutPage::GetActiveGrid()
{
    auto* table = dynamic_cast<CTableBaseWnd*>(GetTableWndIfChartPage());
    CPageFrame* frame = GetParentChildFrame();
    return table && frame && frame->GetActiveView() == this ? table->GetGrid() : nullptr;
}

void CViewCutPage::AdaptMenuToTable(CMenu& popup, CTableBaseWnd* table, CKxGridTable* grid)
{
    using namespace cutpagemenus;
    const bool rows = grid && table->IsGridValid() && grid->GetRowCount() > grid->GetFixedRowCount();
    if (!rows) {
        popup.InsertMenu(kBatchAddToBlock, MF_BYCOMMAND | MF_STRING, kImportFromFile, "从文件导入...");
        popup.DeleteMenu(kBatchAddToBlock, MF_BYCOMMAND);
        return;
    }
    if ((grid->m_PageItem.value1 & 0xF00) != 0x300)
        return;
    std::string caption = "自选板块";
    if (CPageFrame* frame = GetParentChildFrame())
        if (auto* current = dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()))
            current->GetCaptionText(caption);
    popup.InsertMenu(kBatchAddToBlock, MF_BYCOMMAND | MF_STRING, kRemoveFromBlock, "从板块中删除");
    if (grid->SelectedRows().size() >= 2)
        popup.InsertMenu(kBatchAddToBlock, MF_BYCOMMAND | MF_STRING, kRemoveSelected, "删除所选股票");
    popup.InsertMenu(kBatchAddToBlock, MF_BYCOMMAND | MF_STRING, kExport, ("导出" + caption).c_str());
    popup.InsertMenu(kBatchAddToBlock, MF_BYCOMMAND | MF_STRING, kImportFromFile, "从文件导入...");
    popup.DeleteMenu(kAddToOwnBlock, MF_BYCOMMAND);
}

void CViewCutPage::AddGeneralGridEntries(CMenu& popup, CKxGridTable* grid)
{
    using namespace cutpagemenus;
    const GridClassEntries* entries = grid ? EntriesOfGrid(grid) : nullptr;
    if (!entries)
        return;
    for (auto it = entries->general.rbegin(); it != entries->general.rend(); ++it)
        popup.InsertMenu(1, MF_BYPOSITION | MF_STRING, it->id, it->text);
    popup.InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR);
}

void CViewCutPage::AddGridEntries(CMenu& popup, CKxGridTable* grid)
{
    using namespace cutpagemenus;
    if (grid && grid->CanSwitchColumnSet())
        return;
    if (const int columnSet = PositionOfCommand(popup, kColumnSet); columnSet > 0) {
        popup.DeleteMenu(static_cast<UINT>(columnSet), MF_BYPOSITION);
        popup.DeleteMenu(static_cast<UINT>(columnSet - 1), MF_BYPOSITION);
    }
    const GridClassEntries* entries = grid ? EntriesOfGrid(grid) : nullptr;
    if (!entries) {
        popup.DeleteMenu(9, MF_BYPOSITION);
        return;
    }
    UINT position = 10;
    for (const MenuEntry& entry : entries->other)
        popup.InsertMenu(position++, MF_BYPOSITION | MF_STRING, entry.id, entry.text);
    if (std::strcmp(entries->className, "CGridBlockReport") == 0) {
        // The block report keeps only the return and its own entries.
        for (int i = 0; i < 7; ++i)
            popup.DeleteMenu(1, MF_BYPOSITION);
        if (popup.GetMenuItemCount() >= 2)
            popup.DeleteMenu(popup.GetMenuItemCount() - 2, MF_BYPOSITION);
        popup.DeleteMenu(kBatchAddToBlock, MF_BYCOMMAND);
    }
}

void CViewCutPage::MarkOwnBlockItem(CMenu& popup)
{
    CPublicData* data = GetPublicData();
    const StockCodeInfo* stock = GetCurrentStock();
    if (!data || !stock)
        return;
    std::string name = data->GetSelfBlockName();
    if (name.empty())
        name = kOwnBlockName;
    const StockCode code = stock->code;
    if (data->LoadBlockFile(nullptr, name.c_str(), true, &code, nullptr, nullptr))
        cutpagemenus::SetItemText(popup, cutpagemenus::kAddToOwnBlock, "从自选板块删除\tIns");
}

void CViewCutPage::FillAddToBlockMenu(CMenu& popup)
{
    if (CMenu* blocks = FindSubMenuByText(&popup, cutpagemenus::kAddToBlockText))
        BuildBlockMenu(nullptr, blocks, cutpagemenus::kFirstBlockToAdd, nullptr, cutpagemenus::kBlockListForMenu, "", 0,
                       "block.def", 0);
}

void CViewCutPage::ShowFinishedMenu(CMenu& popup, int x, int y)
{
    CQuorMenu* quor = dynamic_cast<CQuorMenu*>(&popup);
    AppendUnitSplitMenu({quor, this, 0});
    CWnd* owner = GetParentChildFrame();
    if (!owner)
        owner = ActivePageFrame();
    TrackContextMenu(this, x, y, &popup, owner);
}

// ---------------------------------------------------------------- chart menu

void CViewCutPage::ShowChartMenu(int x, int y, UINT flags, BOOL trading)
{
    using namespace cutpagemenus;
    (void)flags;
    CKxBase* main = GetMainObject();
    if (!main || TestMainObjectFlags(kObjectNoMenu)) {
        if (IsWindowOfClass(this, "CViewReport") || IsWindowOfClass(this, "CViewDetail"))
            ShowPageMenu(x, y, 0);
        return;
    }
    if (const UINT configured = GetContextMenuResource(); configured && ShowViewContextMenu(this, configured))
        return;
    const int kind = GetPageKind(nullptr);
    UINT id = 0;
    if (IsEmbedded() && TestLinkOption(2)) {
        id = kMenuEmbeddedTab;
    } else if (kind == 15 && IsEmbedded()) {
        id = kMenuRightPanelTables;
    } else if (kind == 3 || kind == 4 || kind == 5 || kind == 15 || kind == 17) {
        // The chart names its menu; -1 is the right-panel menu of an embedded view.
        const int asked = main->GetContextMenuId(x, y, 0);
        if (asked == static_cast<int>(kMenuNone))
            return;
        const bool panelMenu = asked == -1 && IsEmbedded() && (kind == 3 || kind == 4);
        id = panelMenu ? kMenuRightPanelTables : asked > 0 ? static_cast<UINT>(asked) : 0;
    } else if (kind >= 6 && kind <= 9) {
        id = kMenuIndexChartPage;
    } else {
        CPageFrame* frame = GetParentChildFrame();
        auto* current = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
        if (current && current != this)
            current->ShowChartMenu(x, y, flags, trading);
        return;
    }
    if (!id)
        return;
    RegisterViewResources();
    CQuorMenu menu;
    if (!menu.LoadMenu(MarketMenuId(id)))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    if (kind == 4 || kind == 5)
        CustomizeIndicatorMenu(popup);
    if (kind >= 6 && kind <= 9)
        popup->CheckMenuItem(static_cast<UINT>(GetPageItem()->value0 + 28449), MF_BYCOMMAND | MF_CHECKED);
    if (kind == 3 || kind == 15) {
        std::string ignored;
        main->GetBackMenuText(ignored);
    }
    main->PrepareContextMenu(popup);
    if (!HasStockInfoItem())
        popup->DeleteMenu(kStockInfo, MF_BYCOMMAND);
    if (id == kMenuRightPanelTables)
        InsertTradingItems(*popup, trading);
    MarkOwnBlockItem(*popup);
    FillAddToBlockMenu(*popup);
    ShowFinishedMenu(*popup, x, y);
}

BOOL CViewCutPage::HasStockInfoItem()
{
    const StockCodeInfo* stock = GetCurrentStock();
    return stock && GetPageKind(nullptr) != 5 && !IsMarketKind0OrE(stock->code.marketType);
}

void CViewCutPage::InsertTradingItems(CMenu& popup, BOOL trading)
{
    using namespace cutpagemenus;
    CWnd* main = AfxGetMainWnd();
    if (!main)
        return;
    UINT position = 0;
    popup.InsertMenu(position++, MF_BYPOSITION | MF_STRING, 30030, "闪电买入");
    popup.InsertMenu(position++, MF_BYPOSITION | MF_STRING, 30031, "闪电卖出");
    popup.InsertMenu(position++, MF_BYPOSITION | MF_SEPARATOR);
    CWnd* orderBar = main->GetDlgItem(kOrderBarId);
    if (trading && orderBar && orderBar->IsWindowVisible()) {
        popup.InsertMenu(position++, MF_BYPOSITION | MF_STRING, 30032, "买入");
        popup.InsertMenu(position++, MF_BYPOSITION | MF_STRING, 30033, "卖出");
        popup.InsertMenu(position, MF_BYPOSITION | MF_SEPARATOR);
    }
}

HMENU CViewCutPage::LoadChartMenu(CMenu& menu)
{
    const int kind = GetPageKind(nullptr);
    UINT id = 0;
    if (kind == 1 || kind == 2)
        id = kMenuTableKind;
    else if (kind == 3)
        id = kMenuMinuteKind;
    else if (kind == 4 || kind == 5)
        id = kMenuKLineKind;
    else if (kind >= 6 && kind <= 9)
        id = kMenuIndexKind;
    if (!id)
        return HMENU{};
    RegisterViewResources();
    if (!menu.LoadMenu(id))
        return HMENU{};
    if (CMenu* popup = menu.GetSubMenu(0); popup && (kind >= 4 && kind <= 9)) {
        FillAddToBlockMenu(*popup);
        if (kind <= 5)
            CustomizeIndicatorMenu(popup);
    }
    return menu.GetSafeHmenu();
}

const MenuItemRecord* CViewCutPage::GetChartMenuItems(CPoint point, int* count)
{
    if (count)
        *count = 0;
    if (CKxBase* main = GetMainObject()) {
        DPtoLP(&point);
        const int id = main->GetContextMenuId(point.x, point.y, 0);
        if (id > 0)
            TrackContextMenu(static_cast<UINT>(id), point.x, point.y);
        return nullptr;
    }
    m_chartMenuItems.clear();
    CQuorMenu menu;
    if (!LoadChartMenu(menu))
        return nullptr;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return nullptr;
    CCmdTarget* router = GetParentChildFrame();
    cutpagemenus::UpdateMenuRecursively(*popup, router ? router : static_cast<CCmdTarget*>(this));
    m_chartMenuItems = FlattenMenuItems(*popup);
    if (count)
        *count = static_cast<int>(m_chartMenuItems.size());
    return m_chartMenuItems.data();
}

// ---------------------------------------------------------------- indicator submenus

void CViewCutPage::CustomizeIndicatorMenu(CMenu* menu)
{
    CKxBase* main = GetMainObject();
    if (!menu || !main)
        return;
    std::string back;
    if (main->GetBackMenuText(back) && !back.empty())
        cutpagemenus::SetItemText(*menu, cutpagemenus::kReturn, back);
    if (CMenu* common = FindSubMenuByText(menu, "常用指标"))
        AppendCommonIndicators(common);
    if (CMenu* groups = FindSubMenuByText(menu, "均线组切换"))
        AppendMaGroups(groups);
    if (CMenu* favorites = FindSubMenuByText(menu, "指标图选择"))
        AppendIndicatorGroups(favorites);
}

void CViewCutPage::AppendCommonIndicators(CMenu* menu)
{
    using namespace cutpagemenus;
    menu->AppendMenu(MF_SEPARATOR);
    // Ids follow the list's positions, which the chart's command reads back.
    const std::vector<CExpression*> formulas = GetBottomIndicatorFormulas();
    for (size_t i = 0; i < formulas.size() && i < kCommonIndicatorIds; ++i) {
        const std::string text = formulas[i]->GetName() + " " + formulas[i]->GetDescription();
        menu->AppendMenu(MF_STRING | ColumnFlag(i), kFirstCommonIndicator + static_cast<UINT>(i), text.c_str());
    }
}

void CViewCutPage::AppendMaGroups(CMenu* menu)
{
    using namespace cutpagemenus;
    menu->DeleteMenu(0, MF_BYPOSITION);
    CCutBase* tech = GetOwnCut(kCutTechAnalysis);
    int added = 0;
    for (int i = 0; i <= 9; ++i) {
        char name[8] = "ma";
        char text[16] = "均线组";
        if (i > 0) {
            std::snprintf(name, sizeof name, "ma%d", i);
            std::snprintf(text, sizeof text, "均线组%d", i);
        }
        CExpression* formula = FindExpression(name, 1);
        if (!formula)
            continue;
        const UINT id = kFirstMaGroup + static_cast<UINT>(i);
        menu->AppendMenu(MF_STRING, id, text);
        if (tech && cutpagemenus::ShowsFormula(*tech, formula))
            menu->CheckMenuRadioItem(id, id, id, MF_BYCOMMAND);
        ++added;
    }
    if (added == 0)
        menu->AppendMenu(MF_STRING, kNoMaGroup, "无均线");
}

void CViewCutPage::AppendIndicatorGroups(CMenu* menu)
{
    using namespace cutpagemenus;
    std::vector<std::string> keys = ReadFavoriteKeys();
    if (std::find(keys.begin(), keys.end(), kDefaultFavorite) == keys.end()) {
        WriteFavoriteEntry(kDefaultFavorite, kDefaultFavoriteValue);
        keys = ReadFavoriteKeys();
    }
    menu->AppendMenu(MF_SEPARATOR);
    // Ids follow the keys' positions, which the group command reads back.
    size_t shown = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty())
            continue;
        menu->AppendMenu(MF_STRING | ColumnFlag(shown++), kFirstFavorite + static_cast<UINT>(i), keys[i].c_str());
    }
}
