#include "SelectionResources.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/WidgetWindow.h>

namespace selection_resources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;

KxDialogResource SettingTemplate()
{
    KxDialogResource d;
    d.id = 7007;
    d.caption = "设置";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 250;
    d.cy = 170;
    d.items = {
        {"Button", 0xFFFF, "时间范围：", 7, 5, 236, 62, kChild | BS_GROUPBOX},
        {"Button", 7048, "使用历史时段选股。", 15, 17, 150, 10, kCheck},
        {"SysDateTimePick32", 1019, "", 15, 31, 105, 13, kChild | WS_TABSTOP},
        {"Static", 0xFFFF, "至", 124, 33, 10, 10, kChild},
        {"SysDateTimePick32", 1020, "", 135, 31, 105, 13, kChild | WS_TABSTOP},
        {"Button", 7106, "精确除权", 15, 50, 80, 10, kCheck},
        {"Button", 0xFFFF, "股票范围：", 7, 70, 236, 50, kChild | BS_GROUPBOX},
        {"Static", 1364, "", 15, 82, 160, 32, kChild},
        {"Button", 1654, "改变范围&G", 183, 82, 54, 14, kPush},
        {"Button", 7049, "选股结果在K线上标记。", 15, 128, 150, 10, kCheck},
        {"Button", IDCANCEL, "确认&Q", 190, 148, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    };
    return d;
}

KxDialogResource UnionListTemplate()
{
    KxDialogResource d;
    d.id = 7077;
    d.style = WS_CHILD;
    d.fontFace = "宋体";
    d.cx = 250;
    d.cy = 150;
    d.items = {
        {"SysTreeView32", 1802, "", 0, 0, 190, 150,
         kChild | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
        {"Button", 1069, "新增条件", 196, 0, 54, 14, kPush},
        {"Button", 1073, "修改条件", 196, 18, 54, 14, kPush},
        {"Button", 1016, "删除条件", 196, 36, 54, 14, kPush},
        {"Button", 1301, "条件相与", 196, 58, 54, 14, kPush},
        {"Button", 1302, "条件相或", 196, 76, 54, 14, kPush},
        {"Button", 1017, "保存条件", 196, 98, 54, 14, kPush},
        {"Button", 1018, "装入条件", 196, 116, 54, 14, kPush},
        {"Static", 0xFFFF, "组合条件名称", 0, 0, 1, 1, WS_CHILD},
        {"ComboBox", 7067, "", 0, 0, 1, 1, WS_CHILD | CBS_DROPDOWN},
    };
    return d;
}

KxDialogResource SelUnionTemplate()
{
    KxDialogResource d;
    d.id = 7123;
    d.caption = "请选择组合条件";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 200;
    d.cy = 150;
    d.items = {
        {"ListBox", 10211, "", 7, 7, 130, 136, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {"Button", IDOK, "确定", 143, 7, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消", 143, 25, 50, 14, kPush},
        {"Button", 10212, "删除(&R)", 143, 50, 50, 14, kPush},
    };
    return d;
}

KxDialogResource UnionEditTemplate()
{
    KxDialogResource d;
    d.id = 385;
    d.caption = "条件组合";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 280;
    d.cy = 200;
    d.items = {
        {"Static", 0xFFFF, "组合条件名称", 7, 9, 55, 10, kChild},
        {"Edit", 1321, "", 64, 7, 150, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"Static", 0xFFFF, "当前组合条件", 7, 26, 80, 10, kChild},
        {"SysTreeView32", 1802, "", 7, 38, 207, 155,
         kChild | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
        {"Button", 1301, "条件相与&Y", 220, 38, 54, 14, kPush},
        {"Button", 1302, "条件相或&H", 220, 56, 54, 14, kPush},
        {"Button", 1069, "新增条件&N", 220, 80, 54, 14, kPush},
        {"Button", 1073, "修改条件&X", 220, 98, 54, 14, kPush},
        {"Button", 1016, "删除条件&S", 220, 116, 54, 14, kPush},
        {"Button", IDOK, "确定&Q", 220, 161, 54, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消&T", 220, 179, 54, 14, kPush},
    };
    return d;
}

KxDialogResource IntelligentTemplate()
{
    KxDialogResource d;
    d.id = 7082;
    d.caption = "智能选股";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 420;
    d.cy = 240;
    d.items = {
        {"SysTabControl32", 1080, "", 7, 7, 130, 14, kChild | WS_TABSTOP},
        {"SysListView32", 7040, "", 7, 23, 130, 190, kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
        {"Static", 7074, "", 145, 7, 160, 10, kChild},
        {"Static", 10078, "", 145, 20, 268, 193, kChild | WS_BORDER},
        {"Edit", 1200, "", 145, 20, 268, 193, WS_CHILD | WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL},
        {"Button", 10080, "注释...", 200, 220, 60, 14, kPush},
        {"Button", 10079, "加入到板块...", 265, 220, 70, 14, kPush},
        {"Button", IDCANCEL, "关闭", 363, 220, 50, 14, kPush},
    };
    return d;
}


// The criterion controls shared by the selection dialogs, placed from (x, y).
void AddCriterionControls(KxDialogResource& d, short x, short y, bool withPeriod)
{
    constexpr DWORD kDropList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    constexpr DWORD kDropDown = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    if (withPeriod) {
        d.items.push_back({"Static", 1590, "分析周期", x, short(y + 2), 40, 10, kChild});
        d.items.push_back({"ComboBox", 1194, "", short(x + 44), y, 80, 120, kDropList});
    }
    d.items.push_back({"Static", 1812, "指标线", x, short(y + 20), 40, 10, kChild});
    d.items.push_back({"ComboBox", 1351, "", short(x + 44), short(y + 18), 130, 160, kDropList});
    d.items.push_back({"Static", 7016, "满足下面条件", x, short(y + 38), 80, 10, kChild});
    d.items.push_back({"ComboBox", 1465, "", x, short(y + 52), 40, 120, kDropList});
    d.items.push_back({"ComboBox", 1258, "", short(x + 44), short(y + 52), 52, 120, kDropDown});
    d.items.push_back({"Static", 1805, "与", short(x + 99), short(y + 54), 10, 10, kChild});
    d.items.push_back({"ComboBox", 1278, "", short(x + 111), short(y + 52), 52, 120, kDropDown});
    d.items.push_back({"Static", 7015, "之间", short(x + 166), short(y + 54), 20, 10, kChild});
}

KxDialogResource ConditionSelectionTemplate(UINT id)
{
    KxDialogResource d;
    d.id = id;
    d.caption = "综合选股";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 400;
    d.cy = 238;
    d.items = {
        {"SysTabControl32", 1080, "", 7, 7, 150, 224, kChild | WS_TABSTOP},
        {"Static", 1023, "说明", 165, 7, 228, 10, kChild},
        {"Button", 7028, "", 165, 18, 228, 98, kChild | BS_GROUPBOX},
        {"Edit", 7030, "", 171, 30, 216, 80, kChild | WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL},
    };
    AddCriterionControls(d, 172, 28, true);
    const std::initializer_list<KxDialogItem> rest = {
        {"Button", 1396, "新建组合&N", 172, 96, 54, 14, kPush},
        {"Button", 1395, "修改组合&G", 230, 96, 54, 14, kPush},
        {"Button", 7025, "修改公式&X", 165, 122, 54, 14, kPush},
        {"Button", 7024, "修改参数&C", 223, 122, 54, 14, kPush},
        {"Button", 1393, "用法注释&Y", 281, 122, 54, 14, kPush},
        {"Button", 7003, "查找公式&F", 339, 122, 54, 14, kPush},
        {"msctls_progress32", 1000, "", 165, 144, 228, 10, kChild | WS_BORDER},
        {"Static", 7117, "", 165, 158, 228, 20, kChild},
        {"Button", IDOK, "执行选股&Z", 165, 196, 54, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", 1156, "设置&S...", 223, 196, 54, 14, kPush},
        {"Button", 1811, "选股至板块&B", 281, 196, 54, 14, kPush},
        {"Button", 1813, "更新行情数据&U", 339, 196, 54, 14, kPush},
        {"Button", IDCANCEL, "退出&T", 339, 216, 54, 14, kPush},
    };
    d.items.insert(d.items.end(), rest.begin(), rest.end());
    if (id == 7126)
        d.items.push_back({"Button", 3, "自动执行", 165, 218, 60, 10, kCheck});
    return d;
}

KxDialogResource SelectConditionTemplate()
{
    KxDialogResource d;
    d.id = 7003;
    d.caption = "选择指标";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 360;
    d.cy = 200;
    d.items = {
        {"SysTabControl32", 1080, "", 7, 7, 140, 186, kChild | WS_TABSTOP},
    };
    AddCriterionControls(d, 155, 7, true);
    const std::initializer_list<KxDialogItem> rest = {
        {"Static", 0xFFFF, "在此修改公式参数:", 155, 80, 100, 10, kChild},
        {"Static", 1093, "", 155, 92, 198, 60, kChild | WS_BORDER},
        {"Button", 7003, "查找&F", 155, 176, 46, 14, kPush},
        {"Button", 1073, "修改&U", 205, 176, 46, 14, kPush},
        {"Button", 1077, "注释&E", 255, 176, 46, 14, kPush},
        {"Button", IDOK, "确定&Q", 307, 158, 46, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消&T", 307, 176, 46, 14, kPush},
    };
    d.items.insert(d.items.end(), rest.begin(), rest.end());
    return d;
}

KxDialogResource IndicatorSelectionTemplate()
{
    KxDialogResource d;
    d.id = 7081;
    d.caption = "指标选股";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 420;
    d.cy = 250;
    d.items = {
        {"SysTabControl32", 1080, "", 7, 7, 140, 236, kChild | WS_TABSTOP},
    };
    AddCriterionControls(d, 155, -11, false);
    const std::initializer_list<KxDialogItem> rest = {
        {"Static", 7068, "", 155, 62, 258, 120, kChild},
        {"Static", 1364, "", 155, 188, 200, 20, kChild},
        {"Button", 7106, "精确除权", 155, 212, 60, 10, kCheck},
        {"Static", 0xFFFF, "选中数", 0, 0, 1, 1, WS_CHILD},
        {"Static", 7069, "", 0, 0, 1, 1, WS_CHILD},
        {"Static", 0xFFFF, "股票数", 0, 0, 1, 1, WS_CHILD},
        {"Static", 7032, "", 0, 0, 1, 1, WS_CHILD},
        {"Button", 1156, "范围", 359, 188, 54, 14, kPush},
        {"Button", 1811, "选股至板块", 239, 229, 54, 14, kPush},
        {"Button", 7003, "查找&F", 299, 229, 54, 14, kPush},
        {"Button", IDOK, "执行", 359, 211, 54, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "关闭", 359, 229, 54, 14, kPush},
    };
    d.items.insert(d.items.end(), rest.begin(), rest.end());
    return d;
}

}  // namespace selection_resources

const KxResourceTable& SelectionResourceTable()
{
    static const KxResourceTable table{"Formix", {selection_resources::SettingTemplate(), selection_resources::UnionListTemplate(),
                                             selection_resources::SelUnionTemplate(),
                                             selection_resources::UnionEditTemplate(),
                                             selection_resources::IntelligentTemplate(),
                                             selection_resources::ConditionSelectionTemplate(175),
                                             selection_resources::ConditionSelectionTemplate(7126),
                                             selection_resources::SelectConditionTemplate(),
                                             selection_resources::IndicatorSelectionTemplate()}, {}, {}, {}, {}, {}, {}, {}};
    return table;
}

void RegisterSelectionResources()
{
    static const bool registered = [] {
        KxRegisterResources(&SelectionResourceTable());
        return true;
    }();
    (void)registered;
}
