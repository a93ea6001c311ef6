/*
 * Builds the menus from profile entries, market records and settings files. Popups are made here
 * and handed to the host through the trackKitPopupMenu hook, while the Append functions add items
 * to a menu the caller owns. The grid and page item of the frame's current cut page decide which
 * items get a check mark. Item ids come either from the records or from a base constant plus a
 * running index, so the order in which entries are read decides their ids.
 */
#include "TableWndMenus.h"

#include "KxBaseView.h"
#include "TableBaseWnd.h"
#include "ViewCutPage.h"

#include <BlockLists.h>
#include <IniProfile.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <SysPath.h>
#include <kxplat/CmdUI.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace tablemenus {

struct BuiltInRanking {
    const char* text;
    int fieldId;
};
constexpr BuiltInRanking kBuiltInRankings[] = {
    {"涨幅排名", 10057},       {"成交价震幅排名", 10070},       {"成交量排名", 10051},
    {"成交量变化(量比)排名", 10060}, {"资金流向排名", 10067}, {"买卖量差(委比)排名", 10071},
};

// The bound covers a name that fills its whole array without a terminator; a 32-byte field yields
// at most 32 bytes.
std::string FixedText(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// The grid of the frame's current cut page's table window, or null.
CKxGridTable* FrameTableGrid(CWnd* frame)
{
    // No frame, an unset hook or a page or table of another class all end in null, and the
    // rankings then carry no mark.
    ViewHostHooks& hooks = GetViewHostHooks();
    auto* page = dynamic_cast<CViewCutPage*>(frame && hooks.currentCutPage ? hooks.currentCutPage(frame) : nullptr);
    auto* table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
    return table ? table->GetGrid() : nullptr;
}

PageItem FramePageItem(CWnd* frame)
{
    ViewHostHooks& hooks = GetViewHostHooks();
    auto* page = dynamic_cast<CViewCutPage*>(frame && hooks.currentCutPage ? hooks.currentCutPage(frame) : nullptr);
    return page ? page->GetCurrentCode() : PageItem{};
}

void ShowKitPopup(CWnd* frame, CMenu& menu, int x, int y)
{
    // The record holds a pointer to the caller's menu, which is a local in both callers, so it
    // stays valid only until this call returns.
    ViewHostHooks& hooks = GetViewHostHooks();
    if (hooks.trackKitPopupMenu)
        hooks.trackKitPopupMenu(KitPopupRecord{frame, &menu, x, y, kKitPopupFlags});
}

std::string NumberedText(int number, const std::string& text)
{
    // Eighty bytes hold a number, the mark and the 32 bytes at most that the callers pass;
    // snprintf would cut anything longer.
    char line[80];
    snprintf(line, sizeof line, "%i、%s", number, text.c_str());
    return line;
}

bool ClassHasMarkets(uint16_t marketClass)
{
    std::vector<uint16_t> types;
    return GetMarketTypesOfClass(marketClass, types) > 0 && !types.empty();
}

// "无" for a class without markets, then the leading separator; false when
// the class has no market.
bool StartClassMenu(CMenu& menu, uint16_t marketClass, bool noSeparator, bool leading)
{
    if (!ClassHasMarkets(marketClass)) {
        menu.AppendMenu(MF_STRING, 0, "无");
        return false;
    }
    if (leading && !noSeparator)
        menu.AppendMenu(MF_SEPARATOR);
    return true;
}

// Selection 0x300 lists the user's blocks; any other value lists the keys of one section of the
// block definition file, "查看系统板块" when no category is given. Ids count up from that list's own
// base, so the third user block gets 26237 + 2 = 26239.
void AppendBlocks(CMenu& menu, int selection, const std::string& category, const std::string& current)
{
    std::vector<std::string> names;
    UINT first = kUserBlockMenuFirst;
    if (selection == 0x300) {
        GetPublicData()->ListBlocks(kListUserBlocks, &names, nullptr, nullptr);
    } else {
        first = kSystemBlockMenuFirst;
        ReadIniKeys(category.empty() ? "查看系统板块" : category.c_str(), names, GetBlockDefPath());
    }
    const char* title = selection == 0x300 ? "自定义板块" : (category.empty() ? "查看系统板块" : category.c_str());
    if (names.empty())
        return;
    const UINT breakFlag = menu.GetMenuItemCount() > 0 ? MF_MENUBARBREAK : 0;
    menu.AppendMenu(MF_STRING | MF_GRAYED | breakFlag, 0, title);
    for (size_t i = 0; i < names.size(); ++i)
        menu.AppendMenu(MF_STRING | (names[i] == current ? MF_CHECKED : 0), first + i, names[i].c_str());
}

}  // namespace tablemenus

using namespace tablemenus;

// ---------------------------------------------------------------- rankings

std::vector<RankingMenuItem> ReadRankingRecords() { return ReadRankMenuItems(); }

// The first record with the field decides. With a descending command of 0 and an ascending one of
// 500 the result is 500; with both 0 it is -1, without a look at later records.
int FindRankingCommand(int fieldId, const std::vector<RankingMenuItem>& records)
{
    for (const RankingMenuItem& record : records)
        if (record.fieldId == fieldId)
            return record.descendingCommand ? record.descendingCommand
                                            : (record.ascendingCommand ? record.ascendingCommand : -1);
    return -1;
}

int ShowRankingMenu(int x, int y, CWnd* frame, CCmdUI* insert, int mode)
{
    const CKxGridTable* grid = FrameTableGrid(frame);
    const int sortField = grid ? const_cast<CKxGridTable*>(grid)->GetSortField() : -1;
    const bool ascending = grid && grid->m_bSortAscending;
    const std::vector<RankingMenuItem> records = ReadRankingRecords();

    if (mode == 1) {
        CMenu menu;
        menu.CreatePopupMenu();
        for (const BuiltInRanking& ranking : kBuiltInRankings) {
            const int command = FindRankingCommand(ranking.fieldId, records);
            if (command == -1)
                continue;
            menu.AppendMenu(MF_STRING | (ranking.fieldId == sortField ? MF_CHECKED : 0), static_cast<UINT>(command),
                            ranking.text);
        }
        ShowKitPopup(frame, menu, x, y);
        return 1;
    }

    if (insert && insert->m_pMenu) {
        CMenu& menu = *insert->m_pMenu;
        std::vector<std::string> keys;
        // Clears the items of an earlier insertion, one id per profile key counted from m_nID, so
        // that reopening the menu does not double them.
        ReadIniKeys(kRankingSection, keys);
        for (size_t i = 0; i < keys.size(); ++i)
            menu.DeleteMenu(insert->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
        UINT index = insert->m_nIndex;
        for (size_t i = 0; i < records.size(); ++i) {
            const RankingMenuItem& record = records[i];
            const UINT columnBreak = (i > 0 && i % 15 == 0) ? MF_MENUBREAK : 0;
            const struct {
                int command;
                const char* text;
                bool checked;
            } commands[] = {
                {record.descendingCommand, record.descendingText, record.fieldId == sortField && !ascending},
                {record.ascendingCommand, record.ascendingText, record.fieldId == sortField && ascending},
            };
            // Both commands of a record share its number and its column flag: record 16, at i =
            // 15, starts a new column for each of its items.
            for (const auto& entry : commands) {
                if (!entry.command)
                    continue;
                const std::string text = NumberedText(static_cast<int>(i) + 1, FixedText(entry.text, 32));
                menu.InsertMenu(index++, MF_BYPOSITION | MF_STRING | columnBreak | (entry.checked ? MF_CHECKED : 0),
                                static_cast<UINT>(entry.command), text.c_str());
            }
        }
        // The separator closes the inserted run.
        if (!records.empty())
            menu.InsertMenu(index++, MF_BYPOSITION | MF_SEPARATOR);
        // MFC's menu update loop adds one after each item, so the index is left on the last
        // inserted one. From position 4, three records with two commands each fill 4 to 9, the
        // separator takes 10, and m_nIndex becomes 10. The new maximum lets the loop reach the
        // items pushed down.
        insert->m_nIndex = index > 0 ? index - 1 : 0;
        insert->m_nIndexMax = menu.GetMenuItemCount();
        return 1;
    }

    CMenu menu;
    menu.CreatePopupMenu();
    for (size_t i = 0; i < records.size(); ++i) {
        const RankingMenuItem& record = records[i];
        if (record.descendingCommand) {
            const UINT columnBreak = (i > 0 && i % 20 == 0) ? (MF_MENUBREAK | MF_MENUBARBREAK) : 0;
            menu.AppendMenu(MF_STRING | columnBreak, static_cast<UINT>(record.descendingCommand),
                            NumberedText(static_cast<int>(i) + 1, FixedText(record.descendingText, 32)).c_str());
        }
        if (record.ascendingCommand) {
            const UINT columnBreak = (i > 0 && i % 15 == 0) ? MF_MENUBREAK : 0;
            menu.AppendMenu(MF_STRING | columnBreak, static_cast<UINT>(record.ascendingCommand),
                            NumberedText(static_cast<int>(i) + 1, FixedText(record.ascendingText, 32)).c_str());
        }
    }
    ShowKitPopup(frame, menu, x, y);
    return 1;
}

// ---------------------------------------------------------------- markets and blocks

int AppendSubMarketMenu(CMenu& menu, uint16_t marketType, uint16_t current, const std::vector<uint16_t>& exclude)
{
    // Clearing the low four bits finds the parent market: 0x1123 looks up 0x1120. Type 0x1140
    // instead reads the record of 0x1100, from position 30 on.
    const uint16_t lookup = marketType == 0x1140 ? 0x1100 : static_cast<uint16_t>(marketType & 0xFFF0);
    const MarketRecord* market = GetMarketInfo(lookup);
    if (!market || market->subMarketCount <= 0)
        return 0;
    const int count = std::min<int>(market->subMarketCount, MarketInfoFixed::MaxSubMarkets);
    const int first = marketType == 0x1140 ? 30 : 0;
    int added = 0;
    for (int i = first; i < count; ++i) {
        const SubMarketInfo& sub = market->subMarkets[i];
        const std::string name = FixedText(market->displayNames[i], sizeof market->displayNames[i]);
        if (!sub.name[0] || name.empty() ||
            std::find(exclude.begin(), exclude.end(), sub.marketType) != exclude.end())
            continue;
        // Under 0x1140 only the low four bits are compared, so 0x1143 is checked for a current
        // 0x1103; a current type of 0 checks nothing there.
        const bool checked =
            marketType == 0x1140 ? (sub.marketType & 0xF) == (current & 0xF) && current : sub.marketType == current;
        menu.AppendMenu(MF_STRING | (checked ? MF_CHECKED : 0), static_cast<UINT>(market->menuIds[i]), name.c_str());
        ++added;
    }
    return added > 0 ? 1 : 0;
}

int ShowMarketMenu(int selection, int x, int y, CWnd* frame, const std::vector<uint16_t>& marketTypes,
                   const std::vector<uint16_t>& exclude, const std::string& category)
{
    const PageItem page = FramePageItem(frame);
    // The page's market type counts only when bits 8 to 11 of value1 hold 1: 0x8100 passes, 0x8200
    // gives 0.
    const uint16_t current = (page.value1 & 0xF00) == 0x100 ? page.code.marketType : 0;
    CMenu menu;
    menu.CreatePopupMenu();
    bool previousAdded = false;
    for (uint16_t type : marketTypes) {
        // A type that added nothing brings no separator after it, so two never stand together.
        if (previousAdded)
            menu.AppendMenu(MF_SEPARATOR);
        previousAdded = AppendSubMarketMenu(menu, type, current, exclude) != 0;
    }
    if (selection == 0x200 || selection == 0x300) {
        const bool namedBlock = page.value1 == 0x8200 || page.value1 == 0x8300;
        AppendBlocks(menu, selection, category, namedBlock ? page.GetName() : std::string());
        // When no market types were passed, item 0 is the greyed title from AppendBlocks: three
        // names make four items, and three remain.
        if (menu.GetMenuItemCount() > 1)
            menu.DeleteMenu(0, MF_BYPOSITION);
    }
    ShowKitPopup(frame, menu, x, y);
    return 1;
}

int AppendMarketClassMenu(CMenu& menu, uint16_t marketClass, bool newColumn, bool separators, bool leading)
{
    std::vector<MarketRecord*> markets;
    GetMarketsOfClass(marketClass, markets);
    if (markets.empty()) {
        menu.AppendMenu(MF_STRING, 0, "无");
        return 0;
    }
    if (leading && !newColumn)
        menu.AppendMenu(MF_SEPARATOR);
    int added = 0;
    for (size_t m = 0; m < markets.size(); ++m) {
        const MarketRecord& market = *markets[m];
        int addedHere = 0;
        const int count = std::min<int>(market.subMarketCount, MarketInfoFixed::MaxSubMarkets);
        for (int i = 0; i < count; ++i) {
            if (!market.subMarkets[i].name[0])
                continue;
            // Only the first item added opens the column, counted over all markets, because the
            // first market may have no named sub-markets.
            const UINT breakFlag = (newColumn && added == 0) ? MF_MENUBARBREAK : 0;
            menu.AppendMenu(MF_STRING | breakFlag, static_cast<UINT>(market.menuIds[i]),
                            FixedText(market.displayNames[i], 20).c_str());
            ++added;
            ++addedHere;
        }
        if (separators && addedHere && m + 1 < markets.size())
            menu.AppendMenu(MF_SEPARATOR);
    }
    return added;
}

// ---------------------------------------------------------------- settings files

int AppendIndicatorListMenu(CMenu& menu, uint16_t marketClass, bool noSeparator, bool leading)
{
    // The result is not used: items of the file follow even below the "无" row of a class without
    // markets.
    StartClassMenu(menu, marketClass, noSeparator, leading);
    std::ifstream file(kx::ResolveNativePath(GetSysPath(SysPathSetting) + "NewTechList.ini"));
    if (!file)
        return 0;
    std::string title;
    std::vector<std::string> group;
    UINT command = kIndicatorMenuFirst;
    // Turns the collected names into a submenu under the title read before them. The command
    // counter runs on across groups: three names take 28858 to 28860, and the next group begins at
    // 28861. A group without title or names uses up no ids.
    const auto closeGroup = [&] {
        if (group.empty() || title.empty())
            return;
        CMenu sub;
        sub.CreatePopupMenu();
        for (const std::string& name : group)
            sub.AppendMenu(MF_STRING, command++, name.c_str());
        // Detach hands the submenu over to the parent menu; otherwise the CMenu destructor would
        // destroy it at the end of the lambda.
        menu.AppendMenu(MF_POPUP, sub.Detach().id, title.c_str());
    };
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('[') != std::string::npos) {
            closeGroup();
            group.clear();
            // For "[MACD]" start is 1 and end 4, giving "MACD". For "[]" start is 1 and end 0, so
            // the title is empty and its lines are dropped at the next title.
            const size_t start = line.find_first_not_of('[');
            const size_t end = line.find_last_not_of(']');
            title = start == std::string::npos || end < start ? std::string() : line.substr(start, end - start + 1);
        } else if (!line.empty()) {
            group.push_back(line);
        }
    }
    // Lines after the last title line are not shown: the file ends with a title.
    return 1;
}

int AppendStockMenuItems(CMenu& menu, uint16_t marketClass, bool noSeparator, bool leading)
{
    StartClassMenu(menu, marketClass, noSeparator, leading);
    const std::string file = GetSysPath(SysPathSetting) + "STockMenu.ini";
    if (!kx::FileExists(file))
        return 0;
    std::vector<std::string> keys;
    ReadIniKeys("新增菜单", keys, file);
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string value;
        ReadIniString("新增菜单", keys[i].c_str(), value, file);
        std::vector<std::string> fields;
        GetPublicData()->SplitText(value, ",", &fields);
        // Ids follow the position of the key, so a skipped entry leaves a gap: if the second of
        // three keys has fewer than three fields, the items get 28953 and 28955.
        if (fields.size() > 2)
            menu.AppendMenu(MF_STRING, kStockMenuFirst + i, fields[0].c_str());
    }
    return 1;
}
