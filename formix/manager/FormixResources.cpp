// The formula library's resources: the manager's and the prompts' dialog
// templates, the tree's context menu, and the pictures of the tab, tree-state
// and tree images and the drag-out cursor, drawn in code.
#include "FormixResources.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Menu.h>
#include <kxplat/WidgetWindow.h>

namespace formix_resources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;

KxDialogResource ManagerTemplate()
{
    KxDialogResource d;
    d.id = 139;
    d.caption = "公式管理";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 362;
    d.cy = 186;
    d.items = {
        {"SysTabControl32", 1080, "", 7, 7, 290, 150, kChild | WS_TABSTOP},
        {"Button", 7003, "查找&F", 305, 7, 50, 14, kPush},
        {"Button", 1069, "新建&N", 305, 25, 50, 14, kPush},
        {"Button", 1073, "修改&U", 305, 43, 50, 14, kPush},
        {"Button", 1016, "删除&D", 305, 61, 50, 14, kPush},
        {"Button", 1077, "注释&E", 305, 79, 50, 14, kPush},
        {"Button", 1093, "参数修改&P", 305, 97, 50, 14, kPush},
        {"Button", 1084, "输出&O", 90, 165, 50, 14, kPush},
        {"Button", 1083, "引入&I", 145, 165, 50, 14, kPush},
        {"Button", 1085, "临时引入&T", 200, 165, 50, 14, kPush},
        {"Button", IDCANCEL, "关闭&C", 305, 165, 50, 14, kPush},
    };
    return d;
}

KxDialogResource PromptTemplate()
{
    KxDialogResource d;
    d.id = 143;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 179;
    d.cy = 67;
    d.items = {
        {"Static", 1002, "", 10, 8, 160, 10, kChild},
        {"Edit", 1000, "", 10, 22, 160, 13, kChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
        {"Button", IDOK, "确定", 62, 45, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消", 120, 45, 50, 14, kPush},
    };
    return d;
}

KxDialogResource ImportConflictTemplate()
{
    KxDialogResource d;
    d.id = 7002;
    d.caption = "操作提示：";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 187;
    d.cy = 100;
    d.items = {
        {"Static", 0xFFFF, "系统中存在同名公式，您希望怎样做?", 12, 8, 165, 10, kChild},
        {"Button", 7008, "覆盖方式引入。", 24, 24, 140, 10, kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {"Button", 7009, "自动命名方式引入。", 24, 38, 140, 10, kChild | BS_AUTORADIOBUTTON},
        {"Button", 7010, "返回。", 24, 52, 140, 10, kChild | BS_AUTORADIOBUTTON},
        {"Button", IDOK, "确认", 70, 76, 50, 14, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消", 128, 76, 50, 14, kPush},
    };
    return d;
}

KxMenuResource TreeMenu()
{
    const auto item = [](UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; };
    const KxMenuItem separator{0, "", MF_SEPARATOR, {}};
    KxMenuItem popup{0, "公式", MF_POPUP, {}};
    popup.items = {item(32776, "新建公式组"), item(32777, "展开"),     item(32778, "折叠"),
                   separator,                  item(32779, "新建公式"), item(32781, "修改公式"),
                   separator,                  item(32780, "删除公式"), item(32782, "删除公式组"),
                   separator,                  item(32771, "常用指标"), item(32783, "删除组合")};
    return KxMenuResource{133, {popup}};
}

// ---- pictures: strips of 16-pixel images on a mask colour

void FillMask(CDC& dc, int width, int height, COLORREF mask) { dc.FillSolidRect(0, 0, width, height, mask); }

void Folder(CDC& dc, int x, COLORREF body, COLORREF edge)
{
    CPen pen(PS_SOLID, 1, edge);
    CBrush brush(body);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    const POINT tab[] = {{x + 1, 4}, {x + 6, 4}, {x + 7, 5}, {x + 14, 5}, {x + 14, 13}, {x + 1, 13}};
    dc.Polygon(tab, 6);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void Page(CDC& dc, int x, COLORREF mark)
{
    CPen pen(PS_SOLID, 1, RGB(96, 96, 96));
    CBrush brush(RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(x + 3, 1, x + 13, 15);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.FillSolidRect(x + 5, 4, 6, 2, mark);
    dc.FillSolidRect(x + 5, 8, 6, 2, mark);
    dc.FillSolidRect(x + 5, 12, 4, 1, mark);
}

void CheckBox(CDC& dc, int x, int state)
{
    dc.FillSolidRect(x + 2, 2, 12, 12, RGB(255, 255, 255));
    CBrush frame(RGB(64, 64, 64));
    const RECT box{x + 2, 2, x + 14, 14};
    dc.FrameRect(&box, &frame);
    if (state == 3)
        dc.FillSolidRect(x + 5, 5, 6, 6, RGB(96, 96, 96));
    if (state != 2)
        return;
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x + 4, 8);
    dc.LineTo(x + 7, 11);
    dc.LineTo(x + 12, 4);
    dc.SelectObject(old);
}

// Bitmap 264: one image per manager tab (indicators, trading systems,
// selections, coloured K-lines).
void DrawTabImages(CDC& dc, int width, int height)
{
    FillMask(dc, width, height, RGB(255, 0, 0));
    const COLORREF marks[] = {RGB(0, 0, 192), RGB(0, 128, 0), RGB(160, 96, 0), RGB(192, 0, 160)};
    for (int i = 0; i < 4; ++i)
        Page(dc, i * 16, marks[i]);
}

// Bitmap 311: state images 0 none, 1 unchecked, 2 checked, 3 partly checked.
void DrawStateImages(CDC& dc, int width, int height)
{
    FillMask(dc, width, height, RGB(255, 0, 0));
    for (int state = 1; state <= 3; ++state)
        CheckBox(dc, state * 16, state);
}

// Bitmap 28601: the tree icons by the indexes the trees use.
void DrawTreeImages(CDC& dc, int width, int height)
{
    const COLORREF mask = RGB(128, 128, 0);
    FillMask(dc, width, height, mask);
    for (int i = 0; i < width / 16; ++i) {
        switch (i) {
        case 0:
        case 27: Folder(dc, i * 16, RGB(250, 210, 90), RGB(150, 110, 20)); break;
        case 2:
        case 28: Folder(dc, i * 16, RGB(160, 200, 250), RGB(40, 90, 160)); break;
        case 3: Page(dc, i * 16, RGB(200, 0, 0)); break;
        case 8: Page(dc, i * 16, RGB(192, 0, 160)); break;
        case 9: Page(dc, i * 16, RGB(0, 128, 128)); break;
        case 4: Page(dc, i * 16, RGB(0, 128, 0)); break;
        default: Page(dc, i * 16, RGB(0, 0, 192)); break;
        }
    }
}

// Cursor 28548: an arrow with a page, shown while a formula is dragged out.
void DrawDragOutCursor(CDC& dc, int width, int height)
{
    FillMask(dc, width, height, RGB(255, 0, 255));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    const POINT arrow[] = {{0, 0}, {0, 14}, {4, 10}, {7, 16}, {9, 15}, {6, 9}, {11, 9}};
    dc.Polygon(arrow, 7);
    dc.Rectangle(14, 14, 26, 28);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// Template 141: the compile result list under the formula source view.
KxDialogResource CompileErrorTemplate()
{
    KxDialogResource d;
    d.id = 141;
    d.style = WS_CHILD;
    d.fontFace = "宋体";
    d.cx = 300;
    d.cy = 60;
    d.items = {
        {"SysListView32", 1104, "", 0, 0, 300, 60,
         kChild | WS_BORDER | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER},
    };
    return d;
}

// Template 338: the periods a formula is not meant for and its default period.
KxDialogResource PeriodTemplate()
{
    KxDialogResource d;
    d.id = 338;
    d.caption = "公式禁用分析周期设置";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 200;
    d.cy = 150;
    constexpr DWORD check = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
    d.items = {
        {"Button", 0xFFFF, "禁用周期:", 7, 5, 186, 78, kChild | BS_GROUPBOX},
        {"Button", 1452, "分笔成交", 15, 17, 80, 10, check},
        {"Button", 1453, "1分钟线", 105, 17, 80, 10, check},
        {"Button", 1454, "5分钟线", 15, 30, 80, 10, check},
        {"Button", 1455, "15分钟线", 105, 30, 80, 10, check},
        {"Button", 1456, "30分钟线", 15, 43, 80, 10, check},
        {"Button", 1457, "60分钟线", 105, 43, 80, 10, check},
        {"Button", 1458, "日线", 15, 56, 80, 10, check},
        {"Button", 1459, "周线", 105, 56, 80, 10, check},
        {"Button", 1460, "月线", 15, 69, 80, 10, check},
        {"Button", 1461, "多日线", 105, 69, 80, 10, check},
        {"Static", 0xFFFF, "默认周期:", 7, 90, 50, 10, kChild},
        {"ComboBox", 1344, "", 60, 88, 80, 40, kChild | WS_TABSTOP | WS_VSCROLL | CBS_SIMPLE},
        {"Button", IDOK, "确认", 143, 88, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消", 143, 106, 50, 14, kPush},
    };
    return d;
}

// Template 314: the formula editor. The frames only mark where the grid and
// the source view go; the buttons past the result strip stay hidden.
KxDialogResource EditorTemplate()
{
    KxDialogResource d;
    d.id = 314;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    d.fontFace = "宋体";
    d.cx = 292;
    d.cy = 225;
    constexpr DWORD edit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    constexpr DWORD radio = kChild | WS_TABSTOP | BS_AUTORADIOBUTTON;
    constexpr DWORD hiddenPush = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
    d.items = {
        {"Static", 1089, "公式名称", 5, 7, 34, 10, kChild},
        {"Edit", 1074, "", 42, 5, 68, 12, edit | ES_UPPERCASE},
        {"Button", 1087, "密码保护", 116, 6, 46, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"Edit", 1003, "", 164, 5, 66, 12, edit | ES_PASSWORD | WS_DISABLED},
        {"Static", 32795, "公式描述", 5, 23, 34, 10, kChild},
        {"Edit", 1075, "", 42, 21, 188, 12, edit},
        {"Static", 7020, "组", 5, 39, 34, 10, kChild},
        {"ComboBox", 7019, "", 42, 37, 68, 80, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT},
        {"Button", 1095, "主图叠加", 116, 38, 46, 10, radio | WS_GROUP},
        {"Button", 1096, "副图", 164, 38, 40, 10, radio},
        {"Button", 1006, "编译公式", 238, 4, 48, 14, kPush},
        {"Button", 7056, "保存", 238, 20, 48, 14, kPush},
        {"Button", 7120, "选项", 238, 36, 48, 14, kPush},
        {"Static", 7021, "", 5, 53, 281, 52, WS_CHILD},
        {"Static", 7022, "", 5, 109, 281, 70, WS_CHILD},
        {"Edit", 1090, "", 5, 182, 281, 26, kChild | WS_BORDER | ES_MULTILINE | ES_READONLY},
        {"SysTabControl32", 7091, "", 300, 0, 60, 40, WS_CHILD},
        {"Button", 1077, "用法注释", 190, 4, 40, 14, hiddenPush},
        {"Button", 1637, "参数精灵", 190, 20, 40, 14, hiddenPush},
        {"Button", IDOK, "确认", 190, 36, 40, 14, hiddenPush},
        {"Button", IDCANCEL, "取消", 190, 52, 40, 14, hiddenPush},
        {"Button", 7055, "恢复缺省", 190, 68, 40, 14, hiddenPush},
        {"Button", 7000, "插入函数&U", 190, 84, 40, 14, hiddenPush},
        {"Button", 7001, "插入公式&E", 190, 100, 40, 14, hiddenPush},
        {"Button", 1014, "函数管理", 190, 116, 40, 14, hiddenPush},
        {"Button", 1021, "禁用周期", 190, 132, 40, 14, hiddenPush},
    };
    return d;
}

// Template 239: a formula's usage notes, wizard text or parameter form; the
// window places its buttons and the shown control itself.
KxDialogResource ParamWizardTemplate()
{
    KxDialogResource d;
    d.id = 239;
    d.caption = "指标说明";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_CENTER;
    d.fontFace = "宋体";
    d.cx = 200;
    d.cy = 99;
    d.items = {
        {"Edit", 1199, "", 23, 12, 137, 47,
         kChild | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN},
        {"Button", IDCANCEL, "关闭", 155, 83, 43, 14, kPush},
        {"Button", IDOK, "保存", 109, 83, 43, 14, kPush},
    };
    return d;
}

// Template 7073: the formula search.
KxDialogResource FormulaFindTemplate()
{
    KxDialogResource d;
    d.id = 7073;
    d.caption = "公式查找";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 282;
    d.cy = 137;
    constexpr DWORD check = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
    d.items = {
        {"Static", 0xFFFF, "搜索关键字:", 7, 7, 60, 10, kChild},
        {"ComboBox", 7057, "", 7, 18, 150, 80, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL},
        {"Button", 7055, "搜索", 165, 17, 50, 14, kPush},
        {"Button", 7059, "停止", 222, 17, 50, 14, kPush},
        {"Button", 0xFFFF, "范围", 7, 35, 268, 28, kChild | BS_GROUPBOX},
        {"Button", 7066, "公式名称", 13, 47, 42, 10, check},
        {"Button", 1453, "公式描述", 57, 47, 42, 10, check},
        {"Button", 1454, "公式注释", 101, 47, 42, 10, check},
        {"Button", 1455, "参数精灵", 145, 47, 42, 10, check},
        {"Button", 1456, "公式内容", 189, 47, 42, 10, check},
        {"Button", 1457, "以上全部", 233, 47, 40, 10, check},
        {"Static", 0xFFFF, "搜索结果:", 7, 67, 50, 10, kChild},
        {"Static", 7065, "", 120, 67, 155, 10, kChild | SS_RIGHT},
        {"SysListView32", 7062, "", 7, 78, 268, 38,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
        {"msctls_progress32", 7061, "", 7, 121, 60, 9, kChild},
        {"Button", IDCANCEL, "关闭", 225, 119, 50, 14, kPush},
    };
    return d;
}

// Template 307: formulas picked for an export file or from one. The tree
// goes where its frame is; the options past the buttons stay hidden.
KxDialogResource FormulaSelectTemplate()
{
    KxDialogResource d;
    d.id = 307;
    d.caption = "引入公式";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 300;
    d.cy = 180;
    constexpr DWORD readOnlyText = kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    constexpr DWORD hidden = WS_CHILD | WS_TABSTOP;
    d.items = {
        {"Static", 1557, "", 7, 7, 130, 148, WS_CHILD},
        {"Static", 0xFFFF, "公式描述:", 145, 7, 40, 10, kChild},
        {"Static", 1089, "", 186, 7, 107, 10, kChild},
        {"Static", 0xFFFF, "公式注释:", 145, 20, 40, 10, kChild},
        {"Edit", 1004, "", 145, 31, 148, 38, readOnlyText},
        {"Static", 0xFFFF, "公式内容:", 145, 73, 40, 10, kChild},
        {"Edit", 1053, "", 145, 84, 148, 71, readOnlyText},
        {"Static", 1566, "", 7, 162, 175, 10, kChild},
        {"Button", IDOK, "确定", 188, 159, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
        {"Button", IDCANCEL, "取消", 243, 159, 50, 14, kPush},
        {"Button", 1240, "完全型加密", 310, 7, 50, 10, hidden | BS_AUTOCHECKBOX},
        {"Button", 1242, "定向加密", 310, 20, 50, 10, hidden | BS_AUTOCHECKBOX},
        {"Button", 1243, "同名公式内容", 310, 33, 50, 14, hidden | BS_AUTOCHECKBOX | BS_PUSHLIKE},
        {"Edit", 1241, "", 310, 50, 50, 12, hidden | WS_BORDER},
    };
    return d;
}

// Template 339: the function picker.
KxDialogResource FunctionPickerTemplate()
{
    KxDialogResource d;
    d.id = 339;
    d.caption = "函数管理";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 252;
    d.cy = 172;
    constexpr DWORD list = kChild | WS_BORDER | WS_TABSTOP | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    d.items = {
        {"Static", 0xFFFF, "函数类型", 7, 5, 60, 10, kChild},
        {"SysListView32", 1308, "", 7, 16, 72, 130, list | LVS_SMALLICON},
        {"Static", 0xFFFF, "函数名称", 86, 5, 60, 10, kChild},
        {"SysListView32", 1309, "", 86, 16, 159, 96, list | LVS_REPORT},
        {"Edit", 1023, "", 86, 116, 159, 30, kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL},
        {"Button", 1094, "插入", 140, 152, 50, 14, kPush},
        {"Button", IDCANCEL, "关闭", 195, 152, 50, 14, kPush},
        {"Button", 1069, "新建", 7, 152, 40, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON},
        {"Button", 1073, "修改", 50, 152, 40, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON},
    };
    return d;
}

// Template 223: the name of a combination condition.
KxDialogResource CombinationNameTemplate()
{
    KxDialogResource d;
    d.id = 223;
    d.caption = "保存组合条件";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 180;
    d.cy = 62;
    d.items = {
        {"Static", 0xFFFF, "请输入组合条件名：", 10, 8, 160, 10, kChild},
        {"Edit", 1177, "", 10, 21, 160, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"Button", IDOK, "确认", 64, 41, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消", 120, 41, 50, 14, kPush},
    };
    return d;
}

// Menu 130: the formula source view's context menu.
KxMenuResource SourceViewMenu()
{
    const auto item = [](UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; };
    KxMenuItem popup{0, "编辑", MF_POPUP, {}};
    popup.items = {item(57635, "剪切"), item(57634, "复制"), item(57637, "粘贴"), item(57642, "全选")};
    return KxMenuResource{130, {popup}};
}

// Menu 7014: a report header's column menu (columns 2 and up).
KxMenuResource ColumnMenu()
{
    const auto item = [](UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; };
    return KxMenuResource{7014, {{0, "PROJECT", MF_POPUP, {item(32784, "增加新列"), item(32785, "编辑本列"), item(32786, "删除本列")}}}};
}

// Menu 7125: the editor's options, one popup of three submenus.
KxMenuResource EditorOptionsMenu()
{
    const auto item = [](UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; };
    const auto submenu = [](const char* text, std::vector<KxMenuItem> items) {
        return KxMenuItem{0, text, MF_POPUP, std::move(items)};
    };
    KxMenuItem popup{0, "选项", MF_POPUP, {}};
    popup.items = {
        submenu("文件", {item(10000, "编译公式"), item(10001, "保存/退出")}),
        submenu("编辑", {item(10024, "插入函数"), item(10026, "函数管理")}),
        submenu("属性", {item(10050, "用法注释"), item(10051, "参数精灵"), item(10052, "恢复缺省"),
                         item(10070, "设置公式为财务数据输出"), item(10071, "设置公式为保护")}),
    };
    return KxMenuResource{7125, {popup}};
}

// Bitmap 133: the function categories, one page of its own colour each.
void DrawFunctionCategoryImages(CDC& dc, int width, int height)
{
    FillMask(dc, width, height, RGB(128, 128, 0));
    const COLORREF colours[] = {RGB(0, 0, 160),   RGB(200, 0, 0),   RGB(0, 128, 128), RGB(128, 0, 128),
                                RGB(0, 128, 0),   RGB(160, 96, 0),  RGB(0, 96, 192),  RGB(192, 0, 96),
                                RGB(96, 96, 0),   RGB(0, 0, 0),     RGB(128, 64, 0),  RGB(0, 160, 64)};
    for (int i = 0; i < width / 16 && i < 12; ++i)
        Page(dc, i * 16, colours[i]);
}

// Bitmap 134: image 0 marks a compile error (a red cross), 1 success (a tick).
void DrawCompileResultImages(CDC& dc, int width, int height)
{
    FillMask(dc, width, height, RGB(128, 128, 0));
    CPen cross(PS_SOLID, 2, RGB(200, 0, 0));
    CPen* old = dc.SelectObject(&cross);
    dc.MoveTo(3, 3);
    dc.LineTo(12, 12);
    dc.MoveTo(12, 3);
    dc.LineTo(3, 12);
    CPen tick(PS_SOLID, 2, RGB(0, 150, 0));
    dc.SelectObject(&tick);
    dc.MoveTo(18, 8);
    dc.LineTo(22, 12);
    dc.LineTo(29, 4);
    dc.SelectObject(old);
}

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Formix";
        t.dialogs = {ManagerTemplate(), PromptTemplate(), ImportConflictTemplate(), CompileErrorTemplate(),
                     PeriodTemplate(), EditorTemplate(), ParamWizardTemplate(),
                     FormulaFindTemplate(), FormulaSelectTemplate(), FunctionPickerTemplate(),
                     CombinationNameTemplate()};
        t.menus = {TreeMenu(), SourceViewMenu(), ColumnMenu(), EditorOptionsMenu()};
        KxPictureResource tabs{264};
        tabs.draw = DrawTabImages, tabs.width = 64, tabs.height = 16;
        KxPictureResource states{311};
        states.draw = DrawStateImages, states.width = 64, states.height = 16;
        KxPictureResource icons{28601};
        icons.draw = DrawTreeImages, icons.width = 30 * 16, icons.height = 16;
        KxPictureResource compileResults{134};
        compileResults.draw = DrawCompileResultImages, compileResults.width = 32, compileResults.height = 16;
        KxPictureResource categories{133};
        categories.draw = DrawFunctionCategoryImages, categories.width = 12 * 16, categories.height = 16;
        t.bitmaps = {tabs, states, icons, compileResults, categories};
        KxPictureResource cursor{28548};
        cursor.draw = DrawDragOutCursor, cursor.width = 32, cursor.height = 32;
        cursor.transparent = RGB(255, 0, 255);
        t.cursors = {cursor};
        return t;
    }();
    return table;
}

}  // namespace formix_resources

const KxResourceTable& FormixResourceTable() { return formix_resources::Table(); }

void RegisterFormixResources()
{
    static const bool registered = [] {
        KxRegisterResources(&FormixResourceTable());
        return true;
    }();
    (void)registered;
}
