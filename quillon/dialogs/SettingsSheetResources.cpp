/*
 * Builds the dialog templates of the settings pages and the key dialog in code and registers them
 * as one resource table. Each builder fills a KxDialogResource whose items read class, control id,
 * text, x, y, width, height and style. SheetTable collects the results once, and
 * RegisterSettingsSheetResources hands that table to the platform, which has to happen before a
 * page is created from its template. Control ids are unique only within one template: 1218 is the
 * delete button of the scheme pages and the remove button of the indicator page.
 */
#include "SettingsSheetResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dialog.h>
#include <kxplat/Resources.h>
#include <kxplat/WidgetWindow.h>

namespace sheetresources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Without WS_VISIBLE the control is still created and can be found by its id, but it is not drawn
// and the Tab key passes over it. Code that looks up such an id therefore still gets a window.
constexpr DWORD kHidden = WS_CHILD;
// DS_CONTROL lets the page work as a child of another dialog, so that the Tab key moves between
// the controls of the sheet and those of the page.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_CONTROL;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kGroup = kChild | BS_GROUPBOX;
constexpr DWORD kDropList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kLabel = kChild | SS_LEFT;
// The usual id for controls no code looks up; many items of one page share it, so it cannot single
// out one of them.
constexpr UINT kStatic = 0xFFFF;

// Common frame of the sheet's pages. The default size leaves a margin of 7 around the contents: a
// group box at x 7 with width 255 ends at 262, and 262 + 7 = 269.
KxDialogResource Page(UINT id, const char* caption, short cx = 269, short cy = 205)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = kPageStyle;
    dialog.fontFace = "宋体";
    dialog.cx = cx;
    dialog.cy = cy;
    return dialog;
}

// The colour and font pages share this layout and its control ids; they differ only in template id
// and caption, so a change here shows on both.
KxDialogResource SchemePage(UINT id, const char* caption)
{
    KxDialogResource dialog = Page(id, caption);
    // The combo box's height of 120 includes its dropped-down list, so a smaller value would
    // shorten the list rather than the closed box. The list box is owner-drawn without
    // LBS_HASSTRINGS: it keeps a value for each row instead of a text, and its parent has to draw
    // the rows.
    dialog.items = {
        {"Static", kStatic, "选择方案", 7, 9, 36, 10, kLabel, 0},
        {"ComboBox", IDC_SCHEME_COMBO, "", 45, 7, 120, 120, kDropList, 0},
        {"ListBox", IDC_SCHEME_LIST, "", 7, 25, 186, 173,
         kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0},
        {"Button", IDC_SCHEME_SAVE, "保存方案(&S)", 200, 25, 62, 14, kButton, 0},
        {"Button", IDC_SCHEME_DELETE, "删除方案(&D)", 200, 45, 62, 14, kButton, 0},
        {"Button", IDC_SCHEME_SAVE_AS, "另存为(&A)...", 200, 65, 62, 14, kButton, 0},
        {"Button", IDC_SCHEME_DEFAULTS, "恢复缺省(&R)", 200, 85, 62, 14, kButton, 0},
    };
    return dialog;
}

KxDialogResource BasicPage()
{
    KxDialogResource dialog = Page(IDD_SYSTEM_BASIC, "基本参数设置");
    // Group boxes follow each other with a gap of 4: the first row ends at 4 + 34 = 38 and the
    // next starts at 42. ES_NUMBER only keeps letters from being typed; an empty field or a number
    // out of range still reaches the code that reads the page. The last two label and combo pairs
    // in the table group are hidden but keep their ids and places.
    dialog.items = {
        {"Button", kStatic, "多图(行*列)", 7, 4, 124, 34, kGroup, 0},
        {"Static", kStatic, "多图组合:", 14, 19, 40, 10, kLabel, 0},
        {"ComboBox", 26187, "", 60, 17, 60, 120, kDropList, 0},
        {"Button", kStatic, "自动换页", 138, 4, 124, 34, kGroup, 0},
        {"Static", kStatic, "自动换页(秒):", 145, 19, 54, 10, kLabel, 0},
        {"Edit", 26165, "", 202, 17, 50, 13, kEdit | ES_NUMBER, 0},
        {"Button", kStatic, "智能提示框", 7, 42, 255, 34, kGroup, 0},
        {"Static", kStatic, "文本显示最大行数:", 14, 57, 70, 10, kLabel, 0},
        {"Edit", 26175, "", 86, 55, 36, 13, kEdit | ES_NUMBER, 0},
        {"Static", kStatic, "自动显示等待(毫秒):", 134, 57, 78, 10, kLabel, 0},
        {"Edit", 26176, "", 214, 55, 40, 13, kEdit | ES_NUMBER, 0},
        {"Button", kStatic, "快速隐藏", 7, 80, 255, 34, kGroup, 0},
        {"Button", 26213, "隐藏时候显示提示", 14, 95, 80, 12, kCheck, 0},
        {"Static", kStatic, "激活热键：", 110, 97, 42, 10, kLabel, 0},
        {"msctls_hotkey32", 26228, "", 154, 95, 100, 13, kChild | WS_BORDER | WS_TABSTOP, 0},
        {"Button", kStatic, "表格", 7, 118, 255, 80, kGroup, 0},
        {"Static", kStatic, "报价分析报表:", 14, 133, 56, 10, kLabel, 0},
        {"ComboBox", 26188, "", 74, 131, 90, 120, kDropList, 0},
        {"Static", kStatic, "报表分析报表:", 14, 151, 56, 10, kLabel, 0},
        {"ComboBox", 26189, "", 74, 149, 90, 120, kDropList, 0},
        {"Static", kStatic, "明细表报表:", 14, 169, 56, 10, kHidden | SS_LEFT, 0},
        {"ComboBox", 26190, "", 74, 167, 90, 120, kHidden | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
        {"Static", kStatic, "窗口风格使用:", 14, 185, 56, 10, kHidden | SS_LEFT, 0},
        {"ComboBox", 26194, "", 74, 183, 90, 120, kHidden | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
    };
    return dialog;
}

KxDialogResource AdvancedPage()
{
    KxDialogResource dialog = Page(IDD_SYSTEM_ADVANCED, "高级参数设置");
    // The several-minute period, two of the check boxes and the OK and Cancel buttons are hidden
    // here, though their ids still exist on the page. The hidden check boxes start at x 140, to
    // the right of the visible ones that end at 14 + 120 = 134, so showing them would cover
    // nothing.
    dialog.items = {
        {"Button", kStatic, "多周期K线", 7, 4, 255, 34, kGroup, 0},
        {"Static", kStatic, "多日线(天):", 14, 19, 48, 10, kLabel, 0},
        {"Edit", 26170, "", 64, 17, 40, 13, kEdit | ES_NUMBER, 0},
        {"Static", kStatic, "多分钟线(分钟,5的倍数):", 120, 19, 94, 10, kHidden | SS_LEFT, 0},
        {"Edit", 26172, "", 214, 17, 40, 13, kHidden | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"Button", kStatic, "其他", 7, 42, 255, 66, kGroup, 0},
        {"Button", 26209, "自动从本地盘读取数据", 14, 56, 120, 12, kCheck, 0},
        {"Button", 26211, "关闭系统时候显示提示", 14, 72, 120, 12, kCheck, 0},
        {"Button", 26212, "系统登录连接后自动更新:系统板块/除权数据/财务数据", 14, 88, 240, 12, kCheck, 0},
        {"Button", 26214, "状态栏使用Windows标准风格", 140, 56, 110, 12, kHidden | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", 26215, "多分时组图中，不使用多图组合", 140, 72, 110, 12, kHidden | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", kStatic, "区域分析", 7, 112, 255, 34, kGroup, 0},
        {"Static", kStatic, "主力大单成交门限值", 14, 127, 74, 10, kLabel, 0},
        {"Edit", 26177, "", 90, 125, 50, 13, kEdit | ES_NUMBER, 0},
        {"Static", kStatic, "手", 144, 127, 12, 10, kLabel, 0},
        {"Button", kStatic, "自动获取最快站点", 7, 150, 255, 34, kGroup, 0},
        {"Static", kStatic, "单服务器测试时间", 14, 165, 66, 10, kLabel, 0},
        {"Edit", 26178, "", 82, 163, 40, 13, kEdit | ES_NUMBER, 0},
        {"Static", kStatic, "秒", 126, 165, 12, 10, kLabel, 0},
        {"Button", IDOK, "OK", 200, 188, 30, 12, kHidden | BS_PUSHBUTTON, 0},
        {"Button", IDCANCEL, "Cancel", 232, 188, 30, 12, kHidden | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

KxDialogResource RealtimeInfoPage()
{
    // This page needs more than the default height: its check box ends at 194 + 12 = 206, past the
    // usual 205.
    KxDialogResource dialog = Page(IDD_REALTIME_INFO, "实时解盘设置", 266, 213);
    // A report-style list shows no rows until it has columns, and a template cannot carry those,
    // so they have to be added when the page is set up.
    dialog.items = {
        {"Static", kStatic, "选择要显示的分类(&G):", 7, 7, 120, 10, kLabel, 0},
        {"SysListView32", IDC_REALTIME_LIST, "", 7, 19, 252, 168,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 0},
        {"Button", IDC_REALTIME_QUIET, "我不想被实时解盘打扰", 7, 194, 120, 12, kCheck, 0},
    };
    return dialog;
}

KxDialogResource ExternalProgramsPage()
{
    KxDialogResource dialog = Page(IDD_EXTERNAL_PROGRAMS, "外部程序");
    // The command line is narrower than the other fields to leave room for the browse button: it
    // ends at 50 + 160 = 210, and the button runs from 214 to 262, the right edge the other fields
    // share. The letters after the ampersands are the Alt keys and should stay different within
    // the page.
    dialog.items = {
        {"Static", kStatic, "菜单文本:", 7, 7, 60, 10, kLabel, 0},
        {"ListBox", IDC_EXTERNAL_LIST, "", 7, 19, 186, 82,
         kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0},
        {"Button", IDC_EXTERNAL_ADD, "添加(&A)", 200, 19, 62, 14, kButton, 0},
        {"Button", IDC_EXTERNAL_DELETE, "删除(&R)", 200, 37, 62, 14, kButton, 0},
        {"Button", IDC_EXTERNAL_UP, "上移(&U)", 200, 55, 62, 14, kButton, 0},
        {"Button", IDC_EXTERNAL_DOWN, "下移(&D)", 200, 73, 62, 14, kButton, 0},
        {"Static", kStatic, "标题：", 7, 110, 40, 10, kLabel, 0},
        {"Edit", IDC_EXTERNAL_TITLE, "", 50, 108, 212, 13, kEdit, 0},
        {"Static", kStatic, "命令行：", 7, 128, 40, 10, kLabel, 0},
        {"Edit", IDC_EXTERNAL_COMMAND, "", 50, 126, 160, 13, kEdit, 0},
        {"Button", IDC_EXTERNAL_BROWSE, "浏览(&B)", 214, 126, 48, 13, kButton, 0},
        {"Static", kStatic, "参数：", 7, 146, 40, 10, kLabel, 0},
        {"Edit", IDC_EXTERNAL_PARAMETERS, "", 50, 144, 212, 13, kEdit, 0},
        {"Static", kStatic, "起始位置：", 7, 164, 40, 10, kLabel, 0},
        {"Edit", IDC_EXTERNAL_FOLDER, "", 50, 162, 212, 13, kEdit, 0},
        {"Static", kStatic, "标识：", 7, 182, 40, 10, kLabel, 0},
        {"Edit", IDC_EXTERNAL_IDENT, "", 50, 180, 212, 13, kEdit, 0},
        {"Button", IDOK, "确定", 200, 190, 30, 12, kHidden | BS_PUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 232, 190, 30, 12, kHidden | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

KxDialogResource CommonIndicatorsPage()
{
    KxDialogResource dialog = Page(IDD_COMMON_INDICATORS, "定义常用指标");
    // Both lists use one style, so they look and notify alike. LBS_NOINTEGRALHEIGHT keeps their
    // height at exactly 179 instead of rounding it down to whole rows.
    const DWORD list = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    // The buttons stand in the gap between the lists, from 116 to 172, with 5 free on either side.
    // The two list labels have ids of their own instead of kStatic, so code can reach them.
    dialog.items = {
        {"Static", 10182, "所有指标：", 7, 7, 100, 10, kLabel, 0},
        {"ListBox", IDC_INDICATORS_ALL, "", 7, 19, 104, 179, list, 0},
        {"Button", IDC_INDICATORS_ADD, "添加(&A) ->", 116, 40, 56, 14, kButton, 0},
        {"Button", IDC_INDICATORS_ADD_ALL, "全部添加(&B)->", 116, 58, 56, 14, kHidden | BS_PUSHBUTTON, 0},
        {"Button", IDC_INDICATORS_REMOVE, "<- 删除(&R)", 116, 76, 56, 14, kButton, 0},
        {"Button", IDC_INDICATORS_REMOVE_ALL, "<- 全部删除(&S)", 116, 94, 56, 14, kButton, 0},
        {"Button", IDC_INDICATORS_UP, "上移(&U)", 116, 130, 56, 14, kButton, 0},
        {"Button", IDC_INDICATORS_DOWN, "下移(&D)", 116, 148, 56, 14, kButton, 0},
        {"Static", 10181, "所选择的指标：", 177, 7, 85, 10, kLabel, 0},
        {"ListBox", IDC_INDICATORS_SELECTED, "", 177, 19, 85, 179, list, 0},
        {"Button", IDOK, "确认", 116, 184, 26, 12, kHidden | BS_PUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 146, 184, 26, 12, kHidden | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

KxDialogResource KeyboardPage()
{
    KxDialogResource dialog = Page(IDD_KEYBOARD_SET, "自定义键盘");
    // LVS_SHOWSELALWAYS keeps the chosen key's row marked while the focus is on another control,
    // such as the button below the list that opens the settings for it.
    dialog.items = {
        {"Static", kStatic, "当前使用的：", 7, 9, 50, 10, kLabel, 0},
        {"ComboBox", IDC_KEYBOARD_COMBO, "", 58, 7, 96, 120, kDropList, 0},
        {"Button", IDC_KEYBOARD_SAVE, "保存(&S)", 160, 6, 32, 14, kButton, 0},
        {"Button", IDC_KEYBOARD_DELETE, "删除(&D)", 195, 6, 32, 14, kButton, 0},
        {"Button", IDC_KEYBOARD_SAVE_AS, "另存为(&V)...", 160, 23, 67, 14, kButton, 0},
        {"Static", 10181, "键列表：", 7, 32, 60, 10, kLabel, 0},
        {"SysListView32", IDC_KEYBOARD_LIST, "", 7, 44, 255, 136,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
        {"Button", IDC_KEYBOARD_EDIT, "设置...", 212, 184, 50, 14, kButton, 0},
    };
    return dialog;
}

KxDialogResource KeySetDialog()
{
    // Built without Page because this is a window of its own: a popup with a title bar and system
    // menu, centred on the screen, and not a child of the sheet.
    KxDialogResource dialog;
    dialog.id = IDD_KEY_SET;
    dialog.caption = "定义键盘";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "宋体";
    dialog.cx = 180;
    dialog.cy = 84;
    // The first label is empty and has its own id, so its text can be set at run time. Here OK and
    // Cancel are visible; OK is the default button, which Enter presses.
    dialog.items = {
        {"Static", IDC_KEY_SET_PAGE, "", 10, 8, 160, 10, kLabel, 0},
        {"Static", kStatic, "快键:", 10, 26, 36, 10, kLabel, 0},
        {"Edit", IDC_KEY_SET_KEY, "", 50, 24, 120, 13, kEdit, 0},
        {"Static", kStatic, "键盘精灵:", 10, 44, 36, 10, kLabel, 0},
        {"Edit", IDC_KEY_SET_WIZARD, "", 50, 42, 120, 13, kEdit, 0},
        {"Button", IDOK, "确认", 64, 64, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 120, 64, 50, 14, kButton, 0},
    };
    return dialog;
}

const KxResourceTable& SheetTable()
{
    // Built on the first call and kept until the program ends, so the address given to the
    // platform stays valid. A new template must be added to this list, or it is never registered.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {SchemePage(IDD_COLOR_SETTING, "色彩设置"), SchemePage(IDD_FONT_SETTING, "字体设置"),
                     BasicPage(), AdvancedPage(), RealtimeInfoPage(), ExternalProgramsPage(),
                     CommonIndicatorsPage(), KeyboardPage(), KeySetDialog()};
        return t;
    }();
    return table;
}

}  // namespace sheetresources

void RegisterSettingsSheetResources()
{
    // The comma expression drops the result of the call and yields true, and the static
    // initialiser runs once, so repeated calls from the pages do not register the table again.
    static const bool registered = (KxRegisterResources(&sheetresources::SheetTable()), true);
    (void)registered;
}
