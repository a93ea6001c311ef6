/*
 * Builds in-memory templates for the field-choosing and column-format dialogs and registers them
 * as one resource table. Most of the templates start from a common two-list layout and append
 * their own controls, while the column-format dialog is laid out from nothing. The table is a
 * function-local static because registration is given its address, which has to stay valid
 * afterwards. RegisterFieldDialogResources has to run before a dialog with one of these ids is
 * created; a repeated call does nothing more.
 */
#include "FieldDialogResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace fielddialogs {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// LBS_NOTIFY makes the list tell its dialog about selection changes and double clicks.
// LBS_NOINTEGRALHEIGHT keeps the exact height given below, where the control would otherwise
// shrink to a whole number of rows.
constexpr DWORD kList = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
// The user can only pick from this kind of combo box. Its height in a template covers the dropped
// list as well, hence values such as 120 for a one-line control.
constexpr DWORD kDropList = kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
// Auto radio buttons clear the others of their group by themselves. A group starts at a control
// with WS_GROUP, so the first button of each set has to add that style.
constexpr DWORD kRadio = kChild | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
// Shared by labels and group boxes, so it cannot be used to look up one particular control.
constexpr UINT kNoId = 0xFFFF;

// The two lists with the buttons between them; what differs per template
// is the caption, the shown list's label and the parts below.
KxDialogResource FieldsTemplate(UINT id, const char* caption, const char* shownLabel, bool groups)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = kModal;
    dialog.fontFace = "宋体";
    dialog.cx = 330;
    dialog.cy = 236;
    // Positions are dialog units. The lists cover x 7 to 127 and 203 to 323 with the buttons at
    // 134 to 196 between them, which leaves a margin of 7 at both sides of the width of 330. Parts
    // appended by the callers have to fit around these.
    dialog.items = {
        {"Static", kNoId, groups ? "可用字段(&V):" : "可用页面(&V):", 7, 30, 120, 10, kLabel, 0},
        {"ListBox", IDC_FIELDS_AVAILABLE, "", 7, 42, 120, 150, kList, 0},
        {"Button", IDC_FIELDS_ADD, "添加(&A) ->", 134, 48, 62, 14, kPush, 0},
        {"Button", IDC_FIELDS_ADD_ALL, "全部添加(&B)->", 134, 66, 62, 14, kPush, 0},
        {"Button", IDC_FIELDS_REMOVE, "<- 删除(&D)", 134, 84, 62, 14, kPush, 0},
        {"Button", IDC_FIELDS_REMOVE_ALL, "<- 全部删除(&R)", 134, 102, 62, 14, kPush, 0},
        {"Button", IDC_FIELDS_UP, "上移(&U)", 134, 130, 62, 14, kPush, 0},
        {"Button", IDC_FIELDS_DOWN, "下移(&D)", 134, 148, 62, 14, kPush, 0},
        {"Static", kNoId, shownLabel, 203, 30, 120, 10, kLabel, 0},
        {"ListBox", IDC_FIELDS_SHOWN, "", 203, 42, 120, 150, kList, 0},
        {"Button", IDOK, "确定", 214, 214, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 273, 214, 50, 14, kPush, 0},
    };
    // Without groups there is no group combo box, so code serving such a dialog must not expect
    // IDC_FIELDS_GROUP to exist.
    if (groups) {
        dialog.items.push_back({"Static", kNoId, "可用字段选自(&T):", 7, 8, 70, 10, kLabel, 0});
        dialog.items.push_back({"ComboBox", IDC_FIELDS_GROUP, "", 78, 6, 118, 120, kDropList, 0});
    }
    return dialog;
}

KxDialogResource ColumnSetsTemplate()
{
    KxDialogResource dialog = FieldsTemplate(IDD_DISPLAY_FIELDS, "显示字段", "按此顺序显示这些字段(&O):", true);
    // The set combo box is CBS_DROPDOWN, so a name can be typed as well as picked. The new-field
    // and delete-field buttons lack WS_VISIBLE and stay hidden until code shows them. Appended
    // controls also come after OK and Cancel in the tab order.
    dialog.items.insert(dialog.items.end(), {
        {"Static", kNoId, "字段分组列表(&C):", 203, 8, 70, 10, kLabel, 0},
        {"ComboBox", IDC_FIELDS_SET, "", 203, 18, 120, 120, kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, 0},
        {"Button", IDC_FIELDS_PROPERTIES, "字段属性(&P)", 7, 196, 60, 14, kPush, 0},
        {"Button", IDC_FIELDS_NEW_FIELD, "新建字段(&N)", 7, 214, 60, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Button", IDC_FIELDS_DELETE_FIELD, "删除字段(&L)", 70, 214, 60, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Button", IDC_FIELDS_SAVE_AS, "另存为(&S)...", 203, 196, 40, 14, kPush, 0},
        {"Button", IDC_FIELDS_DELETE_SET, "删除(&E)", 243, 196, 40, 14, kPush, 0},
        {"Button", IDC_FIELDS_SAVE, "保存(&V)", 283, 196, 40, 14, kPush, 0},
    });
    return dialog;
}

KxDialogResource RankingTemplate()
{
    KxDialogResource dialog = FieldsTemplate(IDD_RANKING_FIELDS, "显示字段", "按此顺序显示这些排序字段(&O):", true);
    dialog.items.insert(dialog.items.end(), {
        {"Button", IDC_FIELDS_PROPERTIES, "字段属性(&P)", 7, 196, 60, 14, kPush, 0},
        {"Static", kNoId, "降", 203, 197, 10, 10, kLabel, 0},
        {"Edit", IDC_FIELDS_DESCENDING_TEXT, "", 214, 195, 48, 13, kEdit, 0},
        {"Static", kNoId, "升", 265, 197, 10, 10, kLabel, 0},
        {"Edit", IDC_FIELDS_ASCENDING_TEXT, "", 276, 195, 47, 13, kEdit, 0},
    });
    return dialog;
}

KxDialogResource AxesTemplate()
{
    KxDialogResource dialog = FieldsTemplate(IDD_STAR_FIELD_AXES, "选项", "按此顺序显示这些字段(&O):", true);
    // Only the X button carries WS_GROUP, which puts both buttons in one group and makes the axes
    // exclude each other.
    dialog.items.insert(dialog.items.end(), {
        {"Button", IDC_FIELDS_AXIS_X, "设置&X轴选项", 7, 198, 60, 12, kRadio | WS_GROUP, 0},
        {"Button", IDC_FIELDS_AXIS_Y, "设置&Y轴选项", 70, 198, 60, 12, kRadio, 0},
    });
    return dialog;
}

// Does not start from FieldsTemplate, since this dialog has a single list and fills its right side
// with the settings of a column.
KxDialogResource ColumnFormatTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_COLUMN_FORMAT;
    dialog.caption = "设置列格式";
    dialog.style = kModal;
    dialog.fontFace = "宋体";
    dialog.cx = 356;
    dialog.cy = 232;
    // The two alignment sets each open with WS_GROUP, so choosing one for the text leaves the one
    // for the field alone. The fixed-column box and the two best-width buttons are created without
    // WS_VISIBLE. The width edit takes digits only through ES_NUMBER.
    dialog.items = {
        {"Static", kNoId, "可用字段选自(&T):", 7, 8, 70, 10, kLabel, 0},
        {"ComboBox", IDC_FIELDS_GROUP, "", 7, 20, 110, 120, kDropList, 0},
        {"Static", kNoId, "可用字段(&V):", 7, 38, 70, 10, kLabel, 0},
        {"ListBox", IDC_FIELDS_AVAILABLE, "", 7, 50, 110, 136, kList, 0},
        {"Button", IDC_FORMAT_ALL_FIELDS, "选中以上全部字段(&E)", 7, 190, 110, 12, kCheck, 0},
        {"Button", IDC_FIELDS_PROPERTIES, "新建字段(&N)", 7, 210, 52, 14, kPush | WS_DISABLED, 0},
        {"Button", IDC_FIELDS_DELETE_FIELD, "删除字段(&L)", 65, 210, 52, 14, kPush | WS_DISABLED, 0},
        {"Static", kNoId, "文本:", 126, 10, 24, 10, kLabel, 0},
        {"Edit", IDC_FORMAT_TEXT, "", 152, 8, 90, 13, kEdit, 0},
        {"Static", kNoId, "宽度:", 250, 10, 24, 10, kLabel, 0},
        {"Edit", IDC_FORMAT_WIDTH, "", 274, 8, 30, 13, kEdit | ES_NUMBER, 0},
        {"Static", kNoId, "个字符。", 308, 10, 40, 10, kLabel, 0},
        {"Button", kNoId, "文本", 126, 28, 108, 84, kChild | BS_GROUPBOX, 0},
        {"Button", IDC_FORMAT_TEXT_LEFT, "左对齐", 132, 40, 34, 12, kRadio | WS_GROUP, 0},
        {"Button", IDC_FORMAT_TEXT_CENTRE, "居中", 166, 40, 30, 12, kRadio, 0},
        {"Button", IDC_FORMAT_TEXT_RIGHT, "右对齐", 196, 40, 34, 12, kRadio, 0},
        {"Static", kNoId, "属性:", 132, 58, 30, 10, kLabel, 0},
        {"ComboBox", IDC_FORMAT_ATTRIBUTE, "", 132, 70, 98, 120, kDropList, 0},
        {"Button", kNoId, "字段", 240, 28, 108, 84, kChild | BS_GROUPBOX, 0},
        {"Button", IDC_FORMAT_FIELD_LEFT, "左对齐", 246, 40, 34, 12, kRadio | WS_GROUP, 0},
        {"Button", IDC_FORMAT_FIELD_CENTRE, "居中", 280, 40, 30, 12, kRadio, 0},
        {"Button", IDC_FORMAT_FIELD_RIGHT, "右对齐", 310, 40, 34, 12, kRadio, 0},
        {"Static", kNoId, "类型:", 246, 58, 30, 10, kLabel, 0},
        {"ComboBox", IDC_FORMAT_TYPE, "", 246, 70, 98, 120, kDropList, 0},
        {"Static", kNoId, "颜色:", 126, 120, 24, 10, kLabel, 0},
        {"ComboBox", IDC_FORMAT_COLOR, "", 152, 118, 120, 160, kDropList, 0},
        {"Button", IDC_FORMAT_SAME_COLOR, "列文本和行文本使用同样的颜色。", 126, 138, 200, 12, kCheck, 0},
        {"Button", IDC_FORMAT_FIXED, "设定为固定字段（列）。", 126, 152, 200, 12, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", IDC_FORMAT_BEST_WIDTH, "最佳宽度:", 126, 166, 60, 12, WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 0},
        {"Button", IDC_FORMAT_BEST_FIT, "最佳匹配。", 190, 166, 60, 12, WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON, 0},
        {"Button", IDC_FORMAT_ABSOLUTE, "列排序时将数值取绝对值。", 126, 166, 200, 12, kCheck, 0},
        {"Button", IDOK, "确定", 240, 210, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 298, 210, 50, 14, kPush, 0},
    };
    return dialog;
}

const KxResourceTable& FieldDialogTable()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        // The related-pages caption contains %s, so it is a pattern to be filled in and not a
        // finished title. That dialog is also the one built without the group combo box.
        t.dialogs = {ColumnSetsTemplate(),
                     RankingTemplate(),
                     AxesTemplate(),
                     FieldsTemplate(IDD_RELATED_PAGES, "请给\" %s \"设定关联页面", "已关联的页面(&O):", false),
                     ColumnFormatTemplate()};
        return t;
    }();
    return table;
}

}  // namespace fielddialogs

void RegisterFieldDialogResources()
{
    // The comma expression registers the table and yields true, and the static initializer runs it
    // once however often the function is called.
    static const bool registered = (KxRegisterResources(&fielddialogs::FieldDialogTable()), true);
    (void)registered;
}
