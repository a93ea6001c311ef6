#include "EvaluationResources.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/WidgetWindow.h>

namespace evaluation_resources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kField = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Four rows of a check box and the minimum, maximum and step of a parameter.
KxDialogResource ParamSetTemplate()
{
    KxDialogResource d;
    d.id = 7122;
    d.caption = "参数优选设置";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 296;
    d.cy = 138;
    for (UINT row = 0; row < 4; ++row) {
        const short y = short(10 + 22 * row);
        d.items.push_back({"Button", 7082 + row, "PARAM1", 7, y, 62, 10, kCheck});
        const struct {
            const char* label;
            short x;
            short labelWidth;
        } fields[] = {{"最小值", 72, 26}, {"最大值", 146, 26}, {"测试步长", 220, 34}};
        for (UINT f = 0; f < 3; ++f) {
            d.items.push_back({"Static", 50011 + 10 * row + f, fields[f].label, fields[f].x, short(y + 1),
                               fields[f].labelWidth, 8, kChild});
            d.items.push_back({"Edit", 40011 + 10 * row + f, "", short(fields[f].x + fields[f].labelWidth + 2),
                               short(y - 1), 36, 12, kField});
        }
    }
    d.items.push_back({"Static", 1416, "计算次数统计", 7, 98, 200, 10, kChild});
    d.items.push_back({"Button", 3, "确定", 180, 116, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON});
    d.items.push_back({"Button", IDCANCEL, "取消", 238, 116, 50, 14, kPush});
    return d;
}

// The result of one run: five tabs over the report or the trades, the
// stocks' results below, the buttons beside the tabs.
KxDialogResource SingleResultTemplate()
{
    KxDialogResource d;
    d.id = 7120;
    d.caption = "评测结果";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    d.fontFace = "宋体";
    d.cx = 420;
    d.cy = 300;
    const DWORD list = kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    d.items = {
        {"SysTabControl32", 7038, "", 7, 5, 280, 14, kChild | WS_TABSTOP},
        {"Button", 7056, "保存结果", 298, 4, 56, 14, kPush},
        {"Button", 7087, "关闭窗口", 358, 4, 56, 14, kPush},
        {"SysListView32", 7088, "", 7, 22, 406, 180, list},
        {"SysListView32", 7089, "", 7, 208, 406, 86, list},
    };
    return d;
}

// The optimiser: candidate trading systems on the left, the test strategy,
// period, target and dates on the right, progress and the hint below.
KxDialogResource OptimizeTemplate()
{
    KxDialogResource d;
    d.id = 7124;
    d.caption = "交易优选";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 330;
    d.cy = 236;
    const DWORD picker = kChild | WS_TABSTOP;
    d.items = {
        {"SysListView32", 1104, "", 7, 7, 220, 190, kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS},
        {"Button", 7106, "缺省测试策略", 234, 7, 90, 10, kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
        {"Button", 7107, "自定测试策略", 234, 20, 90, 10, kChild | BS_AUTORADIOBUTTON},
        {"Button", 7115, "全部选中", 234, 36, 90, 10, kCheck},
        {"Static", 0xFFFF, "计算周期:", 234, 54, 38, 8, kChild},
        {"ComboBox", 7108, "", 274, 52, 50, 60, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {"Static", 0xFFFF, "测试目标:", 234, 72, 38, 8, kChild},
        {"ComboBox", 7111, "", 274, 70, 50, 80, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {"Static", 0xFFFF, "测试时段:", 234, 90, 60, 8, kChild},
        {"SysDateTimePick32", 7109, "", 234, 101, 90, 13, picker},
        {"Static", 0xFFFF, "-到-", 270, 117, 20, 8, kChild},
        {"SysDateTimePick32", 7110, "", 234, 127, 90, 13, picker},
        {"Button", 7114, "本地全部数据", 234, 146, 90, 10, kCheck},
        {"msctls_progress32", 7113, "", 7, 203, 220, 10, kChild | WS_BORDER},
        {"Static", 7116, "测试前，请保证盘后数据完整", 7, 203, 220, 10, kChild},
        {"Button", IDOK, "开始测试", 212, 216, 52, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "退出", 272, 216, 52, 14, kPush},
    };
    return d;
}

// The test stocks of the optimiser's own strategy.
KxDialogResource StockListTemplate()
{
    KxDialogResource d;
    d.id = 7125;
    d.caption = "测试股票";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 200;
    d.cy = 170;
    d.items = {
        {"SysListView32", 7040, "", 7, 7, 130, 156,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
        {"Button", IDOK, "确定", 143, 7, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "加入", 143, 25, 50, 14, kPush},
        {"Button", 3, "删除", 143, 43, 50, 14, kPush},
        {"Button", 6, "取消", 143, 149, 50, 14, kPush},
    };
    return d;
}

// The sheet: the page area above, the numbered tabs or the progress and the
// four buttons below.
KxDialogResource SheetTemplate()
{
    KxDialogResource d;
    d.id = 392;
    d.caption = "系统测试平台";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 291;
    d.cy = 225;
    d.items = {
        {"Button", 12323, "<上一步(&B)", 87, 206, 48, 14, kPush | WS_DISABLED},
        {"Button", 12324, "下一步(&N)>", 137, 206, 48, 14, kPush},
        {"Button", 12325, "执行", 187, 206, 48, 14, kPush},
        {"Button", 7047, "关闭(&C)", 239, 206, 48, 14, kPush},
        {"Static", 10040, "", 0, 1, 289, 201, WS_CHILD},
    };
    return d;
}

// Page ④: the model and its limits on the left, the test stocks on the right.
KxDialogResource ModelPageTemplate()
{
    KxDialogResource d;
    d.id = 137;
    d.style = WS_CHILD;
    d.fontFace = "宋体";
    d.cx = 289;
    d.cy = 201;
    const DWORD firstRadio = kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
    const DWORD radio = kChild | BS_AUTORADIOBUTTON;
    const DWORD hiddenRadio = WS_CHILD | BS_AUTORADIOBUTTON;
    d.items = {
        {"Button", 1842, "单股票测试", 7, 6, 60, 10, firstRadio},
        {"Button", 1843, "全市场测试", 72, 6, 60, 10, radio},
        {"Static", 1888, "限制最多同时持有", 7, 24, 66, 8, kChild},
        {"Edit", 1847, "", 74, 22, 24, 12, kField | ES_NUMBER},
        {"Static", 1889, "只股票", 100, 24, 30, 8, kChild},
        {"Button", 1890, "多只股票同时满足买入条件时", 4, 38, 150, 62, kChild | BS_GROUPBOX},
        {"Button", 1166, "全部买入", 10, 50, 50, 10, firstRadio},
        {"Button", 1845, "最多同时买入", 10, 64, 56, 10, radio},
        {"Edit", 1846, "", 68, 62, 24, 12, kField | ES_NUMBER},
        {"Static", 1892, "只股票", 94, 64, 30, 8, kChild},
        {"Static", 1891, "满足条件股票数超过限制时", 10, 78, 100, 8, WS_CHILD},
        {"Button", 1856, "随机买入", 10, 88, 50, 10, hiddenRadio | WS_GROUP},
        {"Button", 106, "按指标数值排序", 64, 88, 70, 10, hiddenRadio},
        {"Button", 1874, "从大到小", 10, 100, 50, 10, hiddenRadio | WS_GROUP},
        {"Button", 1794, "从小到大", 64, 100, 50, 10, hiddenRadio},
        {"Static", 1873, "", 10, 112, 140, 8, WS_CHILD},
        {"Button", 1893, "其它参数", 4, 124, 150, 46, kChild | BS_GROUPBOX},
        {"Static", 1372, "每只股票投入资金:", 10, 138, 76, 8, kChild},
        {"Edit", 1163, "", 88, 136, 46, 12, kField | ES_NUMBER},
        {"Static", 32804, "元", 136, 138, 10, 8, kChild},
        {"Static", 1373, "手续费率:", 10, 154, 40, 8, kChild},
        {"Edit", 1164, "", 52, 152, 46, 12, kField},
        {"Static", 0xFFFF, "测试对象", 160, 6, 40, 8, kChild},
        {"SysListView32", 1335, "", 160, 16, 125, 150,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
        {"Button", 1014, "加入股票", 160, 172, 50, 14, kPush},
        {"Button", 1016, "删除股票", 216, 172, 50, 14, kPush},
        {"Button", 1654, "测试组", 7, 176, 40, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON},
        {"Static", 1364, "", 50, 178, 100, 8, WS_CHILD},
    };
    return d;
}

// Page ⑤: the settings report and the optimisation ranges.
KxDialogResource SettingsPageTemplate()
{
    KxDialogResource d;
    d.id = 138;
    d.style = WS_CHILD;
    d.fontFace = "宋体";
    d.cx = 289;
    d.cy = 201;
    d.items = {
        {"Static", 1409, "", 4, 4, 281, 174, WS_CHILD},
        {"Button", 1403, "优化参数", 180, 183, 50, 14, kPush},
        {"Button", 1334, "保存为默认设置", 100, 183, 70, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON},
    };
    return d;
}

// The runs of an optimising test.
KxDialogResource OptResultPageTemplate()
{
    KxDialogResource d;
    d.id = 7121;
    d.style = WS_CHILD;
    d.fontFace = "宋体";
    d.cx = 289;
    d.cy = 201;
    d.items = {
        {"SysListView32", 7040, "", 4, 4, 281, 174,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
        {"Button", 7092, "重新优化", 180, 183, 50, 14, kPush},
        {"Button", 7093, "保存", 235, 183, 50, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON},
    };
    return d;
}

// Page ①: the formula tree on the left, period, rights and parameters on the right.
KxDialogResource MethodPageTemplate()
{
    KxDialogResource d;
    d.id = 134;
    d.style = WS_CHILD;
    d.fontFace = "宋体";
    d.cx = 289;
    d.cy = 201;
    d.items = {
        {"SysTabControl32", 1080, "", 4, 4, 130, 192, kChild | WS_TABSTOP},
        {"Static", 0xFFFF, "分析周期", 140, 8, 36, 8, kChild},
        {"ComboBox", 32796, "", 178, 6, 60, 120, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {"Button", 7118, "精确除权", 242, 7, 44, 10, kCheck},
        {"Static", 1093, "", 140, 24, 145, 150, WS_CHILD | SS_ETCHEDFRAME},
        {"Button", 1640, "公式查找", 140, 180, 50, 14, kPush},
        {"Button", 1639, "参数指引", 194, 180, 50, 14, WS_CHILD | BS_OWNERDRAW},
        {"Static", 1895, "", 250, 182, 36, 8, kChild},
    };
    return d;
}

// Page ②: the test period, the buy condition, the amount and repeated signals.
KxDialogResource BuyPageTemplate()
{
    KxDialogResource d;
    d.id = 135;
    d.style = WS_CHILD;
    d.fontFace = "宋体";
    d.cx = 289;
    d.cy = 201;
    const DWORD dropList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    const DWORD editable = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    d.items = {
        {"Static", 0xFFFF, "测试时间段", 7, 10, 44, 8, kChild},
        {"SysDateTimePick32", 1019, "", 52, 7, 104, 13, kChild | WS_TABSTOP},
        {"Static", 0xFFFF, "到", 160, 10, 10, 8, kChild},
        {"SysDateTimePick32", 1020, "", 172, 7, 104, 13, kChild | WS_TABSTOP},
        {"Button", 1838, "强制平仓盈亏不计入测试结果", 7, 28, 200, 10, kCheck},
        {"Static", 0xFFFF, "条件", 7, 50, 20, 8, kChild},
        {"ComboBox", 1351, "", 28, 48, 80, 100, dropList},
        {"ComboBox", 1465, "", 112, 48, 48, 100, dropList},
        {"ComboBox", 1258, "", 164, 48, 80, 100, editable},
        {"Static", 1805, "与", 112, 68, 48, 8, WS_CHILD},
        {"ComboBox", 1278, "", 164, 66, 80, 100, editable & ~WS_VISIBLE},
        {"Static", 1806, "之间", 248, 68, 24, 8, WS_CHILD},
        {"Static", 0xFFFF, "满足时，使用", 7, 92, 50, 8, kChild},
        {"ComboBox", 1407, "", 58, 90, 70, 100, dropList},
        {"Static", 1835, "每次投入", 134, 92, 34, 8, kChild},
        {"Edit", 1834, "", 170, 90, 40, 12, kField},
        {"Static", 1836, "资金", 214, 92, 64, 8, kChild},
        {"Static", 0xFFFF, "出现连续信号时", 7, 114, 60, 8, kChild},
        {"ComboBox", 1839, "", 68, 112, 60, 100, dropList},
        {"Static", 1871, "较上一次递减百分之", 134, 114, 76, 8, kChild},
        {"Edit", 1841, "", 212, 112, 40, 12, kField},
        {"Button", 1847, "忽略", 7, 134, 30, 10, kCheck},
        {"Edit", 1840, "", 40, 133, 30, 12, kField | ES_NUMBER},
        {"Static", 1872, "周期内发出的连续信号", 74, 135, 100, 8, kChild},
    };
    return d;
}

// Page ③: five closing rules, each a check box with its edits between texts.
KxDialogResource ClosePageTemplate()
{
    KxDialogResource d;
    d.id = 136;
    d.style = WS_CHILD;
    d.fontFace = "宋体";
    d.cx = 289;
    d.cy = 196;
    d.items.push_back({"Button", 0xFFFF, "平仓条件(满足下列条件时按照收盘价全部平仓)", 7, 7, 275, 130,
                       kChild | BS_GROUPBOX});
    // Each row: the check box, then edits and texts alternating.
    const struct {
        UINT check;
        const char* lead;
        short leadWidth;
        UINT edits[2];
        const char* tails[2];
        short tailWidths[2];
    } rows[] = {
        {1194, "买入", 30, {1195, 0}, {"个周期后，无论涨跌都平仓 (目标周期平仓)", nullptr}, {170, 0}},
        {1185, "与买入价相比利润率达到", 100, {1189, 0}, {"%  (目标利润止赢)", nullptr}, {100, 0}},
        {1184, "与买入价相比损失率达到", 100, {1188, 0}, {"%  (最大损失止损)", nullptr}, {100, 0}},
        {1186, "回落平仓，与最高价相比", 100, {1190, 1191}, {"天内股价回落达", "%"}, {60, 10}},
        {1187, "横盘平仓，与买入价比在", 100, {1192, 1193}, {"天内涨幅小于", "%"}, {60, 10}},
    };
    short y = 24;
    for (const auto& row : rows) {
        d.items.push_back({"Button", row.check, row.lead, 14, y, row.leadWidth, 10, kCheck});
        short x = short(16 + row.leadWidth);
        for (int i = 0; i < 2 && row.edits[i]; ++i) {
            d.items.push_back({"Edit", row.edits[i], "", x, short(y - 1), 24, 12, kField});
            x = short(x + 26);
            d.items.push_back({"Static", 0xFFFF, row.tails[i], x, short(y + 1), row.tailWidths[i], 8, kChild});
            x = short(x + row.tailWidths[i] + 2);
        }
        y = short(y + 22);
    }
    return d;
}

}  // namespace evaluation_resources

const KxResourceTable& EvaluationResourceTable()
{
    static const KxResourceTable table{"Formix", {evaluation_resources::ParamSetTemplate(),
                                                 evaluation_resources::SingleResultTemplate(),
                                                 evaluation_resources::OptimizeTemplate(),
                                                 evaluation_resources::StockListTemplate(),
                                                 evaluation_resources::SheetTemplate(),
                                                 evaluation_resources::ClosePageTemplate(),
                                                 evaluation_resources::BuyPageTemplate(),
                                                 evaluation_resources::MethodPageTemplate(),
                                                 evaluation_resources::OptResultPageTemplate(),
                                                 evaluation_resources::SettingsPageTemplate(),
                                                 evaluation_resources::ModelPageTemplate()}, {}, {}, {}, {}, {}, {}, {}, {}};
    return table;
}

void RegisterEvaluationResources()
{
    static const bool registered = [] {
        KxRegisterResources(&EvaluationResourceTable());
        return true;
    }();
    (void)registered;
}
