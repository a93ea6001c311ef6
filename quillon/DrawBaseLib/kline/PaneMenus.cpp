/*
 * Builds the pop-up menus of a K-line pane in code and hands them to the program's resources as
 * one table. Small helpers make an item, a separator and a menu wrapped in a pop-up; MakePaneMenus
 * combines them, sharing the chart-type items between two menus. RegisterKLinePaneMenus keeps the
 * finished table in a static, so the registered pointer stays valid after the call.
 */
#include "PaneMenus.h"

#include <kxplat/Resources.h>

namespace kxpanemenus {

KxMenuItem Item(UINT id, const char* text)
{
    return KxMenuItem{id, text, MF_STRING, {}};
}

KxMenuItem Separator()
{
    return KxMenuItem{0, "", MF_SEPARATOR, {}};
}

// A context menu: one pop-up holding the items.
KxMenuResource ContextMenu(UINT id, std::vector<KxMenuItem> items)
{
    // The items sit one level down because the mouse code loads a menu by id and tracks its
    // GetSubMenu(0).
    return KxMenuResource{id, {KxMenuItem{0, "_POPUP_", MF_POPUP, std::move(items)}}};
}

// The ids 28724 to 28728 must stay consecutive: TrackPaneMenu sets its radio mark over that range.
std::vector<KxMenuItem> ChartTypeItems()
{
    return {Item(28724, "Ｋ线图"), Item(28725, "收盘价线"), Item(28726, "美国线"), Item(28727, "宝塔线"),
            Item(28728, "压缩线")};
}

KxResourceTable MakePaneMenus()
{
    KxResourceTable table;
    table.module = "Quillon";
    std::vector<KxMenuItem> mainChart = ChartTypeItems();
    mainChart.insert(mainChart.end(), {Item(28731, "圈叉线"), Item(28730, "删除"), Separator(),
                                       Item(28719, "复制数据")});
    std::vector<KxMenuItem> overlay = {Item(28719, "复制数据"), Separator(), Item(28722, "删除叠加"), Separator()};
    for (KxMenuItem& item : ChartTypeItems())
        overlay.push_back(std::move(item));
    table.menus = {
        ContextMenu(26005, {Item(28714, "放大"), Item(28716, "阶段统计"), Item(28739, "区间数据复制")}),
        ContextMenu(26006, {Item(28719, "复制数据"), Item(28722, "删除"), Separator(), Item(28720, "指标用法注释"),
                            Item(28721, "调整指标参数"), Item(28723, "修改指标公式"), Item(28735, "快速新建公式")}),
        ContextMenu(26009, std::move(mainChart)),
        ContextMenu(26010, {Item(28732, "普通K线"), Item(28733, "百分比线"), Item(28744, "等比K线"),
                            Item(28745, "等分K线"), Item(28746, "对数K线"), Item(28747, "黄金分割K线"),
                            Item(28734, "反汇率"), Separator(), Item(28736, "坐标翻转")}),
        ContextMenu(26015, {Item(30313, "属性"), Separator(), Item(30315, "删除"), Item(30312, "全部删除")}),
        ContextMenu(26080, std::move(overlay)),
    };
    return table;
}

}  // namespace kxpanemenus

void RegisterKLinePaneMenus()
{
    // The order of the statics matters: the table has to exist before its address is registered.
    // Later calls skip both initialisers.
    static const KxResourceTable table = kxpanemenus::MakePaneMenus();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}
