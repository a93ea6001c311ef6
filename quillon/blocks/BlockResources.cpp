/*
 * Builds the dialog templates of the block windows in code and hands them to the resource registry
 * as one table. Each template function fills a KxDialogResource through Dialog() and then lists
 * its controls row by row: window class, id, text, x, y, width, height, style and a final 0.
 * BlockTable() gathers the templates once and keeps them for the life of the process, so the
 * pointer given to the registry stays valid. RegisterBlockResources() has to run before a dialog
 * looks up its template, which is why the dialog constructors call it.
 */
#include "BlockResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/WidgetWindow.h>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Without WS_VISIBLE the control exists and answers to its id but stays unseen until code shows
// it.
constexpr DWORD kHiddenChild = WS_CHILD;
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kHiddenButton = kHiddenChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefaultButton = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
// Report mode without a header looks like a plain list, but such a list shows no row text until a
// column is inserted; blocks::PrepareColumn does that. LVS_SHOWSELALWAYS keeps the selected row
// marked while the focus is on a button.
constexpr DWORD kList = kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS;
constexpr DWORD kSingleList = kList | LVS_SINGLESEL;
// CBS_DROPDOWNLIST allows a choice but no typing. The height in a combo box row covers the opened
// list as well, hence values such as 100 beside controls 14 high.
constexpr DWORD kDropList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// LBS_NOTIFY is needed for the list box to report double clicks to its parent; the wizard's stock
// page adds and removes entries that way.
constexpr DWORD kListBox = kChild | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY;

// Fills in the frame part shared by the templates; the caller adds the items. The width and height
// use the same units as the control rows: in a dialog 370 wide, a button at x 300 and 64 wide ends
// at 364 and leaves a margin of 6.
KxDialogResource Dialog(UINT id, const char* caption, const char* font, WORD points, short cx, short cy, DWORD style)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = style;
    dialog.fontFace = font;
    dialog.pointSize = points;
    dialog.cx = cx;
    dialog.cy = cy;
    return dialog;
}

// Several buttons share one place. Four hidden ones sit at 300, 150, and the hidden move button
// lies exactly under the visible wizard button at 300, 77. Code that shows one of them has to hide
// whatever else occupies the spot, or they are drawn over each other. The empty, delete and OK
// buttons start disabled and need code to enable them.
KxDialogResource AddToBlockTemplate()
{
    KxDialogResource d = Dialog(IDD_ADD_TO_BLOCK, "加入到板块", "宋体", 9, 370, 209, kModalStyle);
    // The id 0xFFFF is the customary one for labels that code never looks up; a control that must
    // be found later needs an id of its own.
    d.items = {
        {"SysListView32", IDC_CATEGORY_LIST, "", 5, 5, 88, 199, kSingleList, 0},
        {"Button", IDC_NEW_CATEGORY, "新建分类", 300, 150, 64, 14, kHiddenButton, 0},
        {"Button", IDC_DELETE_CATEGORY, "删除分类", 300, 150, 64, 14, kHiddenButton, 0},
        {"Edit", IDC_BLOCK_INFO, "", 98, 5, 196, 12, kChild | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, 0},
        {"SysListView32", IDC_BLOCK_LIST, "", 98, 20, 196, 82, kSingleList, 0},
        {"SysListView32", IDC_CODE_LIST, "", 98, 108, 196, 78, kSingleList, 0},
        {"Static", 0xFFFF, "指定字段分组:", 98, 193, 54, 10, kChild | SS_LEFT, 0},
        {"ComboBox", IDC_COLUMN_GROUP, "", 154, 191, 140, 100, kDropList, 0},
        {"Button", IDC_NEW_BLOCK, "新建板块", 300, 5, 64, 14, kButton, 0},
        {"Button", IDC_RENAME_BLOCK, "板块改名", 300, 23, 64, 14, kButton, 0},
        {"Button", IDC_EMPTY_BLOCK, "清空板块", 300, 41, 64, 14, kButton | WS_DISABLED, 0},
        {"Button", IDC_DELETE_BLOCK, "删除板块", 300, 59, 64, 14, kButton | WS_DISABLED, 0},
        {"Button", IDC_MOVE_BLOCK, "移动到...", 300, 77, 64, 14, kHiddenButton, 0},
        {"Button", IDC_BLOCK_WIZARD, "板块向导", 300, 77, 64, 14, kButton, 0},
        {"Button", IDC_ADD_CODE, "增加代码", 300, 108, 64, 14, kButton, 0},
        {"Button", IDC_DELETE_CODE, "删除代码", 300, 126, 64, 14, kButton, 0},
        {"Static", IDC_KEYBOARD_HINT, "可直接从键盘输入股票增加代码", 300, 144, 64, 26, kHiddenChild | SS_LEFT, 0},
        {"Button", IDC_ASSIGN_HEADER, "指定抬头->", 300, 150, 64, 14, kHiddenButton, 0},
        {"Button", IDC_SAVE_OLD_FORMAT, "存为1.5格式", 300, 150, 64, 14, kHiddenButton, 0},
        {"Button", IDOK, "确定", 300, 172, 64, 14, kDefaultButton | WS_DISABLED, 0},
        {"Button", IDCANCEL, "关闭", 300, 190, 64, 14, kButton, 0},
    };
    return d;
}

// The hint line starts empty but has its own id, so that code can write into it. The two automatic
// radio buttons clear each other when clicked, without a handler.
KxDialogResource NewNameTemplate()
{
    KxDialogResource d = Dialog(IDD_NEW_NAME, "新建名称", "宋体", 9, 186, 78, kModalStyle);
    d.items = {
        {"Static", 0xFFFF, "请输入新的名称：", 7, 7, 120, 10, kChild | SS_LEFT, 0},
        {"Edit", IDC_NEW_NAME_EDIT, "", 7, 20, 172, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"Static", IDC_NEW_NAME_HINT, "", 7, 38, 172, 10, kChild | SS_LEFT, 0},
        {"Button", IDC_NEW_OWN_RADIO, "新建自选", 7, 58, 50, 12, kChild | BS_AUTORADIOBUTTON, 0},
        {"Button", IDC_NEW_BLOCK_RADIO, "新建板块", 60, 58, 50, 12, kChild | BS_AUTORADIOBUTTON, 0},
        {"Button", IDOK, "确认", 73, 57, 50, 14, kDefaultButton, 0},
        {"Button", IDCANCEL, "取消", 129, 57, 50, 14, kButton, 0},
    };
    return d;
}

// WS_THICKFRAME lets the user resize this window, so the rows only give the starting layout. The
// tree starts hidden over the left list: it covers x 8 to 100, the list x 3 to 98. Showing the
// tree while the list is visible makes them overlap.
KxDialogResource SelectStockTemplate()
{
    KxDialogResource d = Dialog(IDD_SELECT_STOCK, "选择股票", "宋体", 9, 358, 215, kModalStyle | WS_THICKFRAME);
    d.items = {
        {"Button", IDOK, "确定", 250, 196, 50, 17, kDefaultButton, 0},
        {"Button", IDCANCEL, "取消", 304, 196, 50, 17, kButton, 0},
        {"SysTabControl32", IDC_PICKER_TABS, "", 2, 3, 270, 15, kChild | WS_TABSTOP, 0},
        {"SysListView32", IDC_PICKER_LEFT, "", 3, 20, 95, 171, kSingleList, 0},
        {"SysTreeView32", IDC_PICKER_TREE, "", 8, 49, 92, 143,
         kHiddenChild | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0},
        {"SysListView32", IDC_PICKER_STOCKS, "", 101, 20, 252, 171, kSingleList, 0},
        {"Static", 0xFFFF, "可用键盘精灵进行选择", 1, 201, 81, 8, kChild | SS_LEFT, 0},
    };
    return d;
}

// Holds only the separator line and the button row. The area above y 200 stays free for the pages,
// which VLMBlockWIZDlg::AddPage lays over it as child windows.
KxDialogResource BlockWizardTemplate()
{
    KxDialogResource d = Dialog(IDD_BLOCK_WIZARD, "板块向导", "MS Shell Dlg", 8, 351, 228, kModalStyle);
    d.items = {
        {"Static", 0xFFFF, "", 7, 200, 337, 1, kChild | SS_ETCHEDHORZ, 0},
        {"Button", IDC_WIZARD_BACK, "上一步(&B)", 126, 207, 50, 14, kButton, 0},
        {"Button", IDC_WIZARD_NEXT, "下一步(&N)", 180, 207, 50, 14, kButton, 0},
        {"Button", IDOK, "完成(&F)", 238, 207, 50, 14, kDefaultButton, 0},
        {"Button", IDCANCEL, "取消", 294, 207, 50, 14, kButton, 0},
    };
    return d;
}

// WS_CHILD with DS_CONTROL makes the page part of the wizard window and lets the Tab key reach its
// controls. WS_VISIBLE is left out because the wizard decides which page is seen. The name edit
// starts disabled; VLMBlockPPageBlock::EnableNameEdit opens it for a new block.
KxDialogResource WizardBlockPageTemplate()
{
    KxDialogResource d = Dialog(IDD_WIZARD_BLOCK_PAGE, "", "MS Shell Dlg", 8, 334, 198, DWORD(WS_CHILD) | DS_CONTROL);
    d.items = {
        {"SysListView32", IDC_WIZARD_GROUPS, "", 0, 0, 120, 196, kSingleList, 0},
        {"SysListView32", IDC_WIZARD_BLOCKS, "", 126, 0, 208, 172, kSingleList, 0},
        {"Static", 0xFFFF, "板块：", 126, 182, 24, 10, kChild | SS_LEFT, 0},
        {"Edit", IDC_WIZARD_NAME, "", 152, 180, 120, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_DISABLED, 0},
        {"Button", IDC_WIZARD_NEW_BLOCK, "新建板块", 278, 179, 56, 14, kButton, 0},
    };
    return d;
}

// Three columns with gaps of 6: found entries from x 0 to 130, buttons from 136 to 198, chosen
// entries from 204 to 334. Neither list box has LBS_SORT, so added entries go to the end and the
// chosen list keeps the order the user gives it. Adding that style would undo the up and down
// buttons.
KxDialogResource WizardStockPageTemplate()
{
    KxDialogResource d = Dialog(IDD_WIZARD_STOCK_PAGE, "", "MS Shell Dlg", 8, 334, 204, DWORD(WS_CHILD) | DS_CONTROL);
    d.items = {
        {"Static", 0xFFFF, "市场", 0, 2, 20, 10, kChild | SS_LEFT, 0},
        {"ComboBox", IDC_WIZARD_MARKET, "", 22, 0, 60, 100, kDropList, 0},
        {"Static", 0xFFFF, "分类", 88, 2, 20, 10, kChild | SS_LEFT, 0},
        {"ComboBox", IDC_WIZARD_CATEGORY, "", 110, 0, 80, 150, kDropList, 0},
        {"ComboBox", IDC_WIZARD_FIELD, "", 196, 0, 40, 60, kDropList, 0},
        {"Edit", IDC_WIZARD_FILTER, "", 240, 0, 56, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"Button", IDC_WIZARD_APPLY_FILTER, "过滤", 300, 0, 34, 14, kButton, 0},
        {"Static", 0xFFFF, "查找数据", 0, 20, 60, 10, kChild | SS_LEFT, 0},
        {"ListBox", IDC_WIZARD_FOUND, "", 0, 32, 130, 170, kListBox, 0},
        {"Static", 0xFFFF, "选择数据", 204, 20, 60, 10, kChild | SS_LEFT, 0},
        {"ListBox", IDC_WIZARD_CHOSEN, "", 204, 32, 130, 170, kListBox, 0},
        {"Button", IDC_WIZARD_ADD, "添加(&A) ->", 136, 40, 62, 14, kButton, 0},
        {"Button", IDC_WIZARD_ADD_ALL, "全部添加(&B)->", 136, 60, 62, 14, kButton, 0},
        {"Button", IDC_WIZARD_REMOVE, "<- 删除(&D)", 136, 90, 62, 14, kButton, 0},
        {"Button", IDC_WIZARD_REMOVE_ALL, "<- 全部删除(&R)", 136, 110, 62, 14, kButton, 0},
        {"Button", IDC_WIZARD_UP, "上移(&U)", 136, 150, 62, 14, kButton, 0},
        {"Button", IDC_WIZARD_DOWN, "下移(&D)", 136, 170, 62, 14, kButton, 0},
    };
    return d;
}

// The add and remove buttons share the place at 5, 171, with add visible at first; a switch to
// removal has to swap the two. The list style is written out because, unlike kSingleList, it keeps
// the column header and permits several selected rows.
KxDialogResource BlockBatchTemplate()
{
    KxDialogResource d = Dialog(IDD_BLOCK_BATCH, "批量操作", "宋体", 9, 185, 191, kModalStyle);
    d.items = {
        {"SysListView32", IDC_BATCH_LIST, "", 5, 5, 175, 160, kHiddenChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0},
        {"Button", IDC_BATCH_ADD, "加入到板块", 5, 171, 50, 14, kDefaultButton | WS_DISABLED, 0},
        {"Button", IDC_BATCH_REMOVE, "从板块中删除", 5, 171, 50, 14, kHiddenButton, 0},
        {"Button", IDC_BATCH_NONE, "全不选", 60, 171, 36, 14, kButton, 0},
        {"Button", IDC_BATCH_ALL, "全选中", 100, 171, 36, 14, kButton, 0},
        {"Button", IDCANCEL, "关闭", 140, 171, 40, 14, kButton, 0},
    };
    return d;
}

// The two name lines and the result line have ids of their own so that their placeholder texts can
// be replaced. There is no IDOK row; the close button uses IDCANCEL.
KxDialogResource BlockCombinationTemplate()
{
    KxDialogResource d = Dialog(IDD_BLOCK_COMBINATION, "板块组合计算", "MS Shell Dlg", 8, 217, 193, kModalStyle);
    d.items = {
        {"Button", IDC_CHOOSE_FIRST, "选择组合&1", 7, 7, 56, 14, kButton, 0},
        {"Static", IDC_FIRST_NAME, "请选择...", 68, 10, 142, 10, kChild | SS_LEFT, 0},
        {"ComboBox", IDC_OPERATION, "", 7, 26, 56, 60, kDropList, 0},
        {"Static", IDC_SECOND_NAME, "请选择...", 68, 48, 142, 10, kChild | SS_LEFT, 0},
        {"Button", IDC_CHOOSE_SECOND, "选择组合&2", 7, 45, 56, 14, kButton, 0},
        {"Button", IDC_CALCULATE, "开始计算(&C)", 7, 64, 56, 14, kButton, 0},
        {"Static", IDC_RESULT_LINE, "计算结果：", 68, 67, 142, 10, kChild | SS_LEFT, 0},
        {"SysListView32", IDC_RESULT_LIST, "", 7, 84, 203, 84, kSingleList, 0},
        {"Button", IDC_DELETE_RESULT, "删除股票(&D)", 7, 173, 56, 14, kButton, 0},
        {"Button", IDC_SAVE_RESULT, "加到板块(&A)", 68, 173, 56, 14, kButton, 0},
        {"Button", IDCANCEL, "关闭", 160, 173, 50, 14, kButton, 0},
    };
    return d;
}

// The frame style is kModalStyle without DS_CENTER, so the template does not ask for centring. The
// list leaves out LVS_NOCOLUMNHEADER and therefore shows column titles.
KxDialogResource BlockIncludeTemplate()
{
    KxDialogResource d = Dialog(IDD_BLOCK_INCLUDE, "Dialog", "MS Shell Dlg", 8, 190, 157,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    d.items = {
        {"SysListView32", IDC_INCLUDE_LIST, "", 5, 5, 180, 118, kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 0},
        {"Static", 0xFFFF, "注：可双击查看板块行情", 5, 128, 120, 10, kChild | SS_LEFT, 0},
        {"Button", IDC_INCLUDE_REFRESH, "刷新", 80, 139, 50, 14, kButton, 0},
        {"Button", IDCANCEL, "关闭", 135, 139, 50, 14, kButton, 0},
    };
    return d;
}

// The caption here is only a start value; CBlockSubTypeSelect::OnInitDialog replaces it with the
// text given to its constructor.
KxDialogResource BlockSubTypeTemplate()
{
    KxDialogResource d = Dialog(IDD_BLOCK_SUBTYPE, "板块类型选择", "宋体", 9, 227, 167, kModalStyle);
    d.items = {
        {"SysListView32", IDC_SUBTYPE_LIST, "", 5, 5, 217, 135, kSingleList, 0},
        {"Button", IDOK, "确定", 116, 147, 50, 14, kDefaultButton, 0},
        {"Button", IDCANCEL, "取消", 172, 147, 50, 14, kButton, 0},
    };
    return d;
}

// The shortcut hints are plain labels. Nothing in the template makes those keys work; that takes a
// handler in the dialog.
KxDialogResource SelectRangeTemplate()
{
    KxDialogResource d = Dialog(IDD_SELECT_RANGE, "选择范围", "宋体", 9, 283, 169, kModalStyle);
    d.items = {
        {"SysListView32", IDC_RANGE_LIST, "", 5, 5, 273, 130, kSingleList, 0},
        {"Static", 0xFFFF, "快键提示: Shift+A   清空选择", 5, 140, 130, 10, kChild | SS_LEFT, 0},
        {"Static", 0xFFFF, " Ctrl+A   选择所有", 41, 152, 94, 10, kChild | SS_LEFT, 0},
        {"Button", IDOK, "确定", 172, 150, 50, 14, kDefaultButton, 0},
        {"Button", IDCANCEL, "取消", 228, 150, 50, 14, kButton, 0},
    };
    return d;
}

// The lambda runs on the first call only, and the language makes that initialisation thread-safe.
// Building on demand also avoids depending on the order in which static objects of other source
// files are set up.
const KxResourceTable& BlockTable()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        // A new template function has to be entered here too, or its dialog id is never
        // registered.
        t.dialogs = {AddToBlockTemplate(),        NewNameTemplate(),          SelectStockTemplate(),
                     BlockWizardTemplate(),       WizardBlockPageTemplate(),  WizardStockPageTemplate(),
                     BlockBatchTemplate(),        BlockCombinationTemplate(), BlockIncludeTemplate(),
                     BlockSubTypeTemplate(),      SelectRangeTemplate()};
        return t;
    }();
    return table;
}

}  // namespace

// Gives out the address of the same static table that is registered. The caller must not free it,
// and calling this does not register anything.
const KxResourceTable* BlockResourceTable() { return &BlockTable(); }

void RegisterBlockResources()
{
    // The comma expression runs the registration and then yields true, which gives the static
    // something to hold. Because a static is initialised once, later calls do nothing and every
    // constructor can call this freely.
    static const bool registered = (KxRegisterResources(&BlockTable()), true);
    (void)registered;
}
