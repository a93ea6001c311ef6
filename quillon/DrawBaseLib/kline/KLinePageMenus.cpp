/*
 * Builds the K-line page's context menus and cursors as one resource table and registers it with
 * the platform. Small helpers make the entries, FamilyMenu turns each row of a table of market
 * variants into a menu, and MakeKLinePageResources adds the fixed menus and the cursors. The table
 * is built on first use and then lives until the program ends, which matters because registration
 * passes on its address.
 */
#include "KLinePageMenus.h"

#include <SettingsResources.h>

#include <kxplat/Resources.h>

#include <initializer_list>
#include <string>

namespace klinemenus {

// In the text, the part after a tab is the shortcut shown at the right, and "&" marks the access
// key. Showing a shortcut here does not make the key work.
KxMenuItem Item(UINT id, const std::string& text)
{
    return KxMenuItem{id, text, MF_STRING, {}};
}

// The id is 0 because a pop-up only opens its entries and sends no command itself.
KxMenuItem Popup(const char* text, std::initializer_list<KxMenuItem> items)
{
    return KxMenuItem{0, text, MF_POPUP, items};
}

KxMenuItem Separator()
{
    return KxMenuItem{0, "", MF_SEPARATOR, {}};
}

// A context menu: one pop-up holding the entries.
KxMenuResource ContextMenu(UINT id, std::vector<KxMenuItem> items)
{
    return KxMenuResource{id, {KxMenuItem{0, "_POPUP_", MF_POPUP, std::move(items)}}};
}

// The members of the page families differ by market wording and by which
// groups of entries they carry.
struct FamilyMember {
    // The family's base plus the market offset, so the view can compute it: 24400 + 3 is the
    // contract menu of the first family, 24415 the foreign-exchange menu of the second. An id that
    // does not follow this sum would not be found.
    UINT id;
    const char* dataWord;     // "个股" of "个股资料"
    const char* overlayWord;  // "股票" of "叠加股票"
    bool crossCursor;         // 30011
    bool periods;             // common indicators, analysis periods, history recall, full screen
    bool expert;              // indicator toggle and the expert system
    bool blocks;              // range statistics and the stock's blocks
};

constexpr UINT kFamily0 = kMenuKLineFamily;
constexpr UINT kFamily1 = kMenuKLineLinkedFamily;
constexpr FamilyMember kFamily[] = {
    {kFamily0 + 1, "个股", "股票", true, false, false, true},  {kFamily0 + 2, "个股", "股票", true, true, false, true},
    {kFamily0 + 3, "合约", "合约", true, true, false, false},  {kFamily0 + 5, "外汇", "外汇", true, true, false, false},
    {kFamily1 + 1, "个股", "股票", false, false, true, true},  {kFamily1 + 2, "个股", "股票", false, true, false, true},
    {kFamily1 + 3, "合约", "合约", false, true, false, false}, {kFamily1 + 5, "外汇", "外汇", false, true, false, false},
};

// Entries appear in the order they are pushed, so moving a line moves the entry on screen. The
// flags of the row switch whole groups on or off, and the two words fit the texts to the market.
KxMenuResource FamilyMenu(const FamilyMember& member)
{
    const std::string dataWord = member.dataWord;
    const std::string overlayWord = member.overlayWord;
    std::vector<KxMenuItem> items = {Item(30219, "返回\tEsc"), Item(30223, "分时走势\tF5"),
                                     Item(30224, dataWord + "资料\tF10"), Item(30014, "备忘录...")};
    if (member.crossCursor)
        items.push_back(Item(30011, "十字光标"));
    items.push_back(Item(30072, "选择指标...\tCtrl+I"));
    if (member.expert) {
        items.push_back(Item(28751, "显隐指标"));
        items.push_back(Popup("专家系统", {Item(30110, "交易系统指示"), Item(30111, "五彩K线指示"),
                                           Item(28750, "删除指示")}));
    }
    if (member.periods)
        items.push_back(Popup("常用指标", {Item(29036, "设置常用指标...")}));
    items.push_back(Popup("均线组切换", {Item(29443, "MA")}));
    items.push_back(Popup("主图线型", {Item(28724, "Ｋ线图"), Item(28725, "收盘价线"), Item(28726, "美国线"),
                                       Item(28727, "宝塔线"), Item(28728, "压缩线")}));
    if (member.periods)
        items.push_back(Popup("分析周期(&T)",
                              {Item(30054, "1分钟图(&1)"), Item(30055, "5分钟图(&5)"), Item(30056, "15分钟图(&Q)"),
                               Item(30057, "30分钟图(&3)"), Item(30058, "60分钟图(&6)"), Separator(),
                               Item(30059, "日线图(&D)"), Item(30060, "周线图(&W)"), Item(30061, "月线图(&M)"),
                               Item(30062, "多日线图(&K)")}));
    items.push_back(Popup("指标图选择", {Item(30093, "定义指标图...")}));
    // Made once but placed in two ways: rows with periods get it in place of the price-adjustment
    // pop-up, and of the rest only the expert row gets it, after that pop-up. Menu 24401 has
    // neither flag and goes without it.
    const KxMenuItem historyRecall = Item(30260, "历史同步回忆...\tEnter");
    if (member.periods) {
        items.push_back(historyRecall);
    } else {
        items.push_back(Popup("价格复权", {Item(30135, "前复权\tF11"), Item(30136, "后复权"), Item(30137, "高级复权"),
                                           Item(30138, "不复权")}));
        if (member.expert)
            items.push_back(historyRecall);
    }
    items.push_back(Item(28729, "修改数据"));
    if (member.blocks) {
        items.push_back(Item(30275, "区间统计"));
        items.push_back(Item(30255, "所属板块...\tCtrl+R"));
    }
    items.push_back(Item(30208, "加入到板块...\tCtrl+Z"));
    // The word completes the text: "合约" gives "叠加合约", "股票" gives "叠加股票".
    items.push_back(Item(30089, "叠加" + overlayWord + "\t键盘精灵+Ctrl"));
    items.push_back(Item(30073, "删除系统指示及" + overlayWord + "叠加\tDel"));
    items.push_back(Item(30191, "平移画面"));
    items.push_back(Item(30007, "画线工具条\tCtrl+X"));
    if (member.periods)
        items.push_back(Item(30206, "全屏显示\tALT+ENTER"));
    return ContextMenu(member.id, std::move(items));
}

// The page's cursors are pictures the settings already draw, under the
// page's own ids: any horizontal-resize cursor serves for the time axis.
KxPictureResource CursorAs(UINT settingsId, UINT id)
{
    for (const KxPictureResource& cursor : GetSettingsResources().cursors)
        if (cursor.id == settingsId) {
            // The id is changed on a copy, so the settings' own cursor keeps its id.
            KxPictureResource copy = cursor;
            copy.id = id;
            return copy;
        }
    // If the settings have no such cursor, the entry still exists under the page's id but carries
    // no picture.
    return KxPictureResource{id};
}

KxResourceTable MakeKLinePageResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    table.menus = {
        ContextMenu(kMenuKLineSimple,
                    {Item(30219, "返回\tEsc"), Item(30108, "财务指标切换"), Item(30223, "分时走势\tF5"),
                     Item(30224, "个股资料\tF10"), Item(30014, "备忘录..."), Item(30255, "所属板块...\tCtrl+R"),
                     Item(30208, "加入到板块...\tCtrl+Z"), Item(30191, "平移画面"), Item(30007, "画线工具条\tCtrl+X"),
                     Item(30206, "全屏显示\tALT+ENTER")}),
        ContextMenu(kMenuKLinePeriods,
                    {Item(30223, "分时走势\tF5"), Item(30248, "TICK图(&0)"), Item(30054, "1分钟图(&1)"),
                     Item(30055, "5分钟图(&5)"), Item(30056, "15分钟图(&Q)"), Item(30057, "30分钟图(&3)"),
                     Item(30058, "60分钟图(&6)"), Item(30063, "180分钟线"), Item(30059, "日线图(&D)"),
                     Item(30060, "周线图(&W)"), Item(30061, "月线图(&M)"), Item(30062, "多日图(&U)")}),
        ContextMenu(kMenuKLineLinked,
                    {Item(30219, "返回\tESC"), Item(30223, "分时走势\tF5"), Item(30224, "个股资料\tF10"),
                     Item(30014, "备忘录..."), Item(30255, "所属板块..."), Item(30208, "加入到板块...")}),
    };
    // Adds one menu for each row of kFamily, eight besides the three fixed ones above.
    for (const FamilyMember& member : kFamily)
        table.menus.push_back(FamilyMenu(member));
    table.cursors = {CursorAs(kIdcCursorCross, kCursorKLineHandle), CursorAs(kIdcCursorSizeWE, kCursorKLineZoom)};
    return table;
}

}  // namespace klinemenus

const KxResourceTable& GetKLinePageResources()
{
    // Built at the first call, not at program start, so the settings' resources it copies from are
    // not needed before then.
    static const KxResourceTable table = klinemenus::MakeKLinePageResources();
    return table;
}

void RegisterKLinePageResources()
{
    // The initializer of a static local runs once, also when several threads arrive together;
    // later calls do nothing.
    static const bool registered = [] {
        KxRegisterResources(&GetKLinePageResources());
        return true;
    }();
    (void)registered;
}
