/*
 * Runs the editor's formatting bar: it builds the buttons and the two font boxes, turns clicks
 * into edits and mirrors the editor's state back onto the bar. A button id enters OnToolCommand,
 * which maps it to a tool code directly or through a popup menu. ExecCommand then sends that code
 * to the engine, changes the document itself or opens a property dialog. Colours take a longer
 * way, from the palette through ApplyColor, which stores the choice before ExecCommand reads it.
 * Create must succeed before the font boxes exist, and UpdateState and ExecCommand do nothing
 * until it has set the editor.
 */
#include "HyperToolBar.h"

#include <kxplat/ColorDialog.h>
#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdlib>

#include "ColorPalette.h"
#include "HtmlEditor.h"
#include "HyperDialogs.h"
#include "QuorControls.h"

namespace {

enum ButtonStyle { kStyleButton = 0, kStyleSeparator = 1, kStyleCheck = 2 };

// The array order must equal the position field, since the bar is loaded in array order and then
// set up by position. Positions 0 and 1 are separators whose widths, 150 and 45, make the room for
// the two font boxes. OnToolCommand passes 9, 10, 11 and 16 as positions to ShowColorPalette, so
// moving those buttons means changing these numbers as well.
constexpr ToolBarButtonInfo kButtons[] = {
    {0, 33372, kStyleSeparator, 150}, {1, 33373, kStyleSeparator, 45}, {2, 0, kStyleSeparator, 5},
    {3, 33374, kStyleButton, 2},      {4, 0, kStyleSeparator, 5},      {5, 33375, kStyleCheck, 3},
    {6, 33376, kStyleCheck, 4},       {7, 33377, kStyleCheck, 5},      {8, 33378, kStyleCheck, 6},
    {9, 33379, kStyleButton, 7},      {10, 33380, kStyleButton, 8},    {11, 33381, kStyleButton, 9},
    {12, 33382, kStyleButton, 10},    {13, 0, kStyleSeparator, 5},     {14, 33383, kStyleButton, 11},
    {15, 33385, kStyleButton, 12},    {16, 33384, kStyleButton, 13},   {17, 33386, kStyleButton, 14},
    {18, 0, kStyleSeparator, 5},      {19, 33389, kStyleCheck, 15},    {20, 33388, kStyleCheck, 16},
    {21, 33387, kStyleCheck, 17},     {22, 33390, kStyleCheck, 18},    {23, 33391, kStyleCheck, 19},
    {24, 33392, kStyleButton, 20},    {25, 0, kStyleSeparator, 5},     {26, 33393, kStyleCheck, 21},
    {27, 33394, kStyleCheck, 22},     {28, 33395, kStyleButton, 23},   {29, 0, kStyleSeparator, 5},
    {30, 33396, kStyleButton, 24},    {31, 33397, kStyleButton, 25},   {32, 33398, kStyleButton, 26},
    {33, 33399, kStyleButton, 27},    {34, 33400, kStyleButton, 28},   {35, 33401, kStyleButton, 29},
    {36, 33402, kStyleButton, 30},
};
constexpr int kLastButtonPosition = 36;
// Create marks these ids 0 in m_available, and EnableButton then keeps them disabled whatever the
// caller asks for.
constexpr unsigned kUnavailable[] = {33374, 33386, 33394, 33395};

struct Latch {
    UINT button;
    int command;
};
// Pairs a check button with the command whose latched state it shows. For the formatting buttons
// the command must be the one ExecCommand sends: 33375 becomes tool code 5, which runs 52, and 52
// is what is queried here. m_latched runs parallel to this table by index.
constexpr Latch kLatches[] = {{33394, kModeSource}, {33393, kModeDesign}, {33375, 52}, {33376, 56},
                              {33377, 63},          {33378, 91},          {33389, 59}, {33388, 57},
                              {33387, 60},          {33390, 2184},        {33391, 2185}};

constexpr const char* kListedFaces[] = {"Arial", "MS Sans Serif", "Times New Roman", "仿宋_GB2312",
                                        "黑体",  "楷体_GB2312",   "隶书",            "宋体"};
// The Chinese faces the layer stands in for with its CJK font.
constexpr const char* kLayerFaces[] = {"宋体", "黑体", "楷体_GB2312"};
// Kept in rising order by hand, as the size box is made without CBS_SORT. The blank first entry
// parses as 0, which ApplyFontSize ignores.
constexpr const char* kFontSizes[] = {" ",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
                                      "17", "18", "20", "22", "24", "26", "28", "30", "32", "34", "36", "40", "45"};

constexpr UINT kFontSizeTimer = 33403;
constexpr UINT kFontSizeDelayMs = 200;
constexpr int kFontNameCommand = 18;
constexpr int kForeColorCommand = 55;
constexpr int kBackColorCommand = 51;
constexpr const char* kInvalidSelection = "The selection or cursor position is invalid!";
constexpr const char* kInvalidForFunction = "The selection or cursor position is invalid for this function!";

// The pictures of the bar: a short label per image, drawn where no picture is given.
constexpr const char* kImageLabels[] = {"",   "",   "P",  "B",  "I",  "U",  "S",  "A",  "A",  "Bg", "Tx",
                                        "@",  "Im", "Tb", "",   "L",  "C",  "R",  "1.", "*",  "--", "Ed",
                                        "<>", "fx", "Un", "Re", "Op", "Sv", "Ct", "Cp", "Ps"};
// Must equal the number of entries in kImageLabels. It bounds the drawing loop and gives the strip
// its width, 31 * 16 = 496 pixels.
constexpr int kImageCount = 31;
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

// Paints the whole image strip, one label centred in each 16 pixel cell: image 7 fills x from 112
// to 128. The imageOrWidth of a button is the index of its cell. Images 7 and 8 carry the same
// letter and differ by colour alone.
void DrawToolBarImages(CDC& dc, int width, int height)
{
    // This grey must be the same as pictures.transparent in MakeToolBarResources, or the
    // background of the cells would show on the bar.
    dc.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));
    CFont font;
    font.CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < kImageCount; ++i) {
        const COLORREF color = i == 7 ? RGB(220, 0, 0) : i == 8 ? RGB(0, 120, 0) : RGB(20, 40, 110);
        dc.SetTextColor(color);
        CRect cell(i * kImageWidth, 0, (i + 1) * kImageWidth, height);
        dc.DrawText(kImageLabels[i], &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The font is a local object, so it has to leave the device context before it is destroyed at
    // the end of the function.
    dc.SelectObject(old);
}

// Derives the bar resource from kButtons, so the buttons are listed in one place. Separators go in
// as 0, even those with a command id; Create gives positions 0 and 1 their ids and widths
// afterwards. The bar and its picture share one resource id.
KxResourceTable MakeToolBarResources()
{
    KxToolBarResource bar;
    bar.id = kHyperToolBarResource;
    bar.imageWidth = kImageWidth;
    bar.imageHeight = kImageHeight;
    for (const ToolBarButtonInfo& button : kButtons)
        bar.items.push_back(button.style == kStyleSeparator ? 0u : UINT(button.commandId));
    KxPictureResource pictures;
    pictures.id = kHyperToolBarResource;
    pictures.draw = DrawToolBarImages;
    pictures.width = kImageCount * kImageWidth;
    pictures.height = kImageHeight;
    pictures.transparent = RGB(192, 192, 192);
    KxResourceTable table;
    table.module = "Quillon";
    table.toolBars = {bar};
    table.bitmaps = {pictures};
    return table;
}

// The function-local statics build and register the table once, however many bars are created.
// Registration takes a pointer, and a static table keeps that pointer valid until the program
// ends.
void RegisterToolBarResources()
{
    static const KxResourceTable table = MakeToolBarResources();
    // The comma expression yields true whatever the call returns; the variable exists so that its
    // initialisation runs a single time.
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

UINT StyleOf(int style)
{
    return style == kStyleSeparator ? TBBS_SEPARATOR : style == kStyleCheck ? TBBS_CHECKBOX : TBBS_BUTTON;
}

}  // namespace

// COLORREF holds red in its lowest byte, so the bytes are taken out one by one to get the HTML
// order.
std::string ColorToHtml(COLORREF color)
{
    // The width in %2X pads with a space, and the replace below turns it into a zero: RGB(255, 0,
    // 10) gives "#FF 0 A" and then "#FF000A".
    std::string text = kx::Format("#%2X%2X%2X", unsigned(GetRValue(color)), unsigned(GetGValue(color)),
                                  unsigned(GetBValue(color)));
    std::replace(text.begin(), text.end(), ' ', '0');
    return text;
}

// A face has to pass two tests, both ignoring case for the list: it is in kListedFaces, and it is
// either installed or one of kLayerFaces. An installed face that is not listed is refused, while
// "黑体" passes even where the system lacks it.
bool IsListedFontFace(const char* face)
{
    const auto is = [face](const char* name) { return kx::EqualsNoCase(face, name); };
    if (!std::any_of(std::begin(kListedFaces), std::end(kListedFaces), is))
        return false;
    return KxFontFamilyExists(face) || std::any_of(std::begin(kLayerFaces), std::end(kLayerFaces), is);
}

// One zero per kLatches entry, so the first UpdateState touches just the buttons that are latched.
CHyperToolBar::CHyperToolBar() : m_latched(std::size(kLatches), 0) {}

CHyperToolBar::~CHyperToolBar()
{
    // The palette window is destroyed while its object still exists; the unique_ptr frees the
    // object after this body.
    if (m_palette && m_palette->GetSafeHwnd())
        m_palette->DestroyWindow();
}

// Attaches the bar to an editor and fills it; returns 1 on success and 0 when an argument is
// missing, a window does not exist yet or the resource fails to load. The resources are registered
// first because LoadToolBar looks the id up among them. A failed call leaves the editor, the host
// and the font boxes as they were.
int CHyperToolBar::Create(int resourceId, CHtmlEditor* editor, CWnd* host, int /*flag*/)
{
    RegisterToolBarResources();
    RegisterHyperDialogResources();
    if (resourceId == -1 || !editor || !host || !GetSafeHwnd() || !host->GetSafeHwnd() ||
        !LoadToolBar(UINT(resourceId)))
        return 0;
    m_resourceId = resourceId;
    // A font given to SetFont before Create is kept; otherwise the bar's own font is used for the
    // boxes.
    if (!m_font)
        m_font = GetFont();
    m_editor = editor;
    m_host = host;
    m_buttons.assign(std::begin(kButtons), std::end(kButtons));
    // For a separator imageOrWidth is its width in pixels, otherwise an image index. This has to
    // run before CreateCombos, which measures items 0 and 1 to place the boxes.
    for (const ToolBarButtonInfo& button : m_buttons)
        SetButtonInfo(button.position, UINT(button.commandId), StyleOf(button.style), button.imageOrWidth);
    for (unsigned id = 33375; id <= 33402; ++id)
        m_available[id] = 1;
    // Runs after the loop above so that its zeros win. It also adds 33374, which lies below that
    // loop's range.
    for (unsigned id : kUnavailable)
        m_available[id] = 0;
    CreateCombos();
    lastButtonIndex = kLastButtonPosition;
    m_created = 1;
    return 1;
}

// Lays the face and size boxes over the separators at positions 0 and 1. Existing boxes are
// destroyed first, so a repeated Create does not leave two sets of windows.
void CHyperToolBar::CreateCombos()
{
    CRect rect;
    GetItemRect(0, &rect);
    // The height given when a combo box is created includes its drop-down list, so the extra 200
    // pixels are room for the list and do not make the closed box taller.
    rect.bottom += 200;
    if (m_faceCombo.GetSafeHwnd())
        m_faceCombo.DestroyWindow();
    m_faceCombo.Create(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_SORT | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_CHILD,
                       rect, this, kFontFaceComboId);
    m_faceCombo.SetFont(m_font);
    // Faces that the system lacks and the layer does not replace are left out, so the list can be
    // shorter than kListedFaces.
    for (const char* face : kListedFaces)
        if (IsListedFontFace(face))
            m_faceCombo.AddString(face);
    m_faceCombo.SelectString(-1, "宋体");

    GetItemRect(1, &rect);
    rect.bottom += 200;
    if (m_sizeCombo.GetSafeHwnd())
        m_sizeCombo.DestroyWindow();
    // CBS_DROPDOWN leaves the text editable, so sizes outside the list can be typed; the face box
    // is a pure list.
    m_sizeCombo.Create(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | WS_CHILD, rect, this, kFontSizeComboId);
    m_sizeCombo.SetFont(m_font);
    for (const char* size : kFontSizes)
        m_sizeCombo.AddString(size);
    m_sizeCombo.SelectString(-1, "16");
}

// Works before and after Create. Before it the boxes do not exist, so the font is just remembered
// and CreateCombos applies it. The pointer is kept without a copy, so the font must outlive its
// use by the bar.
void CHyperToolBar::SetFont(CFont* font, BOOL redraw)
{
    CWnd::SetFont(font, redraw);
    m_font = font;
    if (m_created) {
        m_faceCombo.SetFont(font, TRUE);
        m_sizeCombo.SetFont(font, TRUE);
    }
}

// An id that is not on the bar counts as disabled, as CommandToIndex gives a negative index for
// it.
bool CHyperToolBar::IsButtonEnabled(UINT id) const
{
    const int index = CommandToIndex(id);
    return index >= 0 && !(GetButtonStyle(index) & TBBS_DISABLED);
}

bool CHyperToolBar::IsButtonChecked(UINT id) const
{
    const int index = CommandToIndex(id);
    return index >= 0 && (GetButtonStyle(index) & TBBS_CHECKED);
}

// Takes the same target numbers as ApplyColor, but any number other than 9, 10 or 11 gives the
// cell colour here.
const std::string& CHyperToolBar::ColorText(int target) const
{
    switch (target) {
    case 9: return m_foreColorText;
    case 10: return m_backColorText;
    case 11: return m_pageColorText;
    default: return m_cellColorText;
    }
}

// Enabling needs both the request and m_available: an entry of 0 overrides TRUE, while an id
// without an entry follows the request. Just the disabled bit changes, so a checked button stays
// checked.
void CHyperToolBar::EnableButton(UINT id, BOOL enable)
{
    const auto it = m_available.find(id);
    const bool on = enable && (it == m_available.end() || it->second != 0);
    const int index = CommandToIndex(id);
    if (index < 0)
        return;
    const UINT style = GetButtonStyle(index);
    SetButtonStyle(index, on ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED));
}

// Handles three notifications: a cleaned document gets its default styles and margins, a ready one
// puts its address in the host's title, and a UI update brings buttons and boxes in line with the
// selection. Other codes are ignored.
void CHyperToolBar::UpdateState(int code)
{
    if (!m_editor)
        return;
    CDomDocument& document = m_editor->GetEditDocument();
    if (code == kEditorCleaned) {
        for (const char* selector : {"BODY", "TABLE"}) {
            document.SetStyleRule(selector, StyleFontSize, "16");
            document.SetStyleRule(selector, StyleFontFamily, "宋体");
        }
        if (const CDomElement body = document.GetBody(0); body.IsValid()) {
            body.SetAttribute("topMargin", "2");
            body.SetAttribute("leftMargin", "3");
        }
        return;
    }
    if (code == kEditorReady) {
        // The address is percent-decoded for display, so "a%20b" appears in the title as "a b".
        if (m_host)
            m_host->SetWindowText(PercentDecode(document.GetUrl()).c_str());
        return;
    }
    if (code != kEditorUpdateUi)
        return;
    const int mode = m_editor->GetEditMode();
    // Enabling depends on the mode alone, so this block is skipped until the mode changes. The
    // latches below depend on the selection as well and are read at each UI update.
    if (mode != m_cachedMode) {
        m_cachedMode = mode;
        const BOOL design = mode == kModeDesign;
        m_faceCombo.EnableWindow(design);
        m_sizeCombo.EnableWindow(design);
        for (UINT id : {33374u, 33375u, 33376u, 33377u, 33378u, 33379u, 33380u, 33381u, 33382u, 33383u, 33385u, 33384u,
                        33386u, 33389u, 33388u, 33387u, 33390u, 33391u, 33392u})
            EnableButton(id, design);
        EnableButton(33395, TRUE);
        EnableButton(33394, TRUE);
        for (UINT id = 33396; id <= 33402; ++id)
            EnableButton(id, design);
        // The design button stays usable in browse mode, and is disabled in source mode.
        EnableButton(33393, mode != kModeSource);
    }
    // The last known state is compared first, so a button is restyled just when its latch has
    // changed and the bar does not redraw on each caret move.
    for (size_t i = 0; i < std::size(kLatches); ++i) {
        const int checked = (m_editor->QueryCommandStatus(kLatches[i].command) & OLECMDF_LATCHED) ? 1 : 0;
        if (checked == m_latched[i])
            continue;
        m_latched[i] = checked;
        const int index = CommandToIndex(kLatches[i].button);
        if (index >= 0) {
            const UINT style = GetButtonStyle(index);
            SetButtonStyle(index, checked ? (style | TBBS_CHECKED) : (style & ~TBBS_CHECKED));
        }
    }
    // Outside design mode the font boxes are disabled, so their contents are left alone.
    if (mode != kModeDesign)
        return;
    std::string face;
    // The box is updated for a non-empty face that differs from the last one reported. While the
    // list is open it is left alone, because moving the selection would disturb the user's choice;
    // m_lastFace is not changed then either, so a later update catches up.
    if (m_editor->QueryCommandValue(kFontNameCommand, face) && !face.empty() && face != m_lastFace &&
        !m_faceCombo.GetDroppedState()) {
        m_lastFace = face;
        m_faceCombo.SelectString(-1, face.c_str());
    }
    std::string size;
    // Same conditions as for the face. The text is set directly instead of selected, since a size
    // such as 19 is not in the list.
    if (m_editor->QueryCommandValue(kFontSizePxCommand, size) && !size.empty() && size != m_lastSize &&
        !m_sizeCombo.GetDroppedState()) {
        m_lastSize = size;
        m_sizeCombo.SetWindowText(size.c_str());
    }
}

// Turns a button id into a tool code. Ids 33372 and 33373 are the font boxes and fall below the
// accepted range. Buttons with one fixed action are in kDirect; the others open a menu or a colour
// palette.
void CHyperToolBar::OnToolCommand(UINT id)
{
    if (id < 33374 || id > kLastToolCommand)
        return;
    static constexpr std::pair<UINT, int> kDirect[] = {
        {33375, 5},  {33376, 6},  {33377, 7},  {33378, 8},  {33382, 12}, {33383, 14}, {33385, 16},
        {33386, 17}, {33387, 19}, {33388, 20}, {33389, 21}, {33390, 22}, {33391, 23}, {33393, 26},
        {33394, 27}, {33396, 30}, {33397, 31}, {33398, 32}, {33399, 33}, {33400, 34}, {33401, 35},
        {33402, 36},
    };
    for (const auto& [button, code] : kDirect)
        if (button == id)
            return ExecCommand(code);
    // A menu closed without a choice gives 0, and ExecCommand has no action for 0, so the result
    // can be passed on unchecked.
    switch (id) {
    case 33374: ExecCommand(int(TrackMenu({{4115, "段落"}}))); break;
    case 33379: ShowColorPalette(9, 9, m_foreColor); break;
    case 33380: ShowColorPalette(10, 10, m_backColor); break;
    case 33381: ShowColorPalette(11, 11, m_pageColor); break;
    case 33384: {
        const UINT code = TrackMenu({{4098, "插入表格\tCtrl + T"}, {4099, "表格属性"}, {0, nullptr},
                                     {4100, "向上添加行"}, {4101, "向下添加行"}, {4102, "向左添加列"},
                                     {4103, "向右添加列"}, {0, nullptr}, {4104, "删除当前行"},
                                     {4105, "删除当前列"}, {0, nullptr}, {4106, "拆分单元格"},
                                     {4107, "合并单元格"}, {0, nullptr}, {4108, "表格背景色"}});
        // The cell colour needs a colour first, so it opens the palette under button position 16.
        // Once one is chosen, ApplyColor sends 4108 to ExecCommand.
        if (code == 4108)
            ShowColorPalette(4108, 16, m_cellColor);
        else
            ExecCommand(int(code));
        break;
    }
    case 33392: ExecCommand(int(TrackMenu({{4096, "插入分割线"}, {4097, "分割线属性"}}))); break;
    // The menu depends on the edit mode: design offers the file and clipboard entries, browse the
    // two history entries, and in any other mode no menu appears and the code stays 0.
    case 33395: {
        const int mode = m_editor ? m_editor->GetEditMode() : 0;
        UINT code = 0;
        if (mode == kModeDesign)
            code = TrackMenu({{32, "打开"}, {4110, "加载"}, {33, "保存"}, {4109, "清空"}, {0, nullptr},
                              {34, "剪切"}, {35, "复制"}, {36, "粘贴"}, {0, nullptr}, {31, "恢复"},
                              {30, "撤销"}, {0, nullptr}, {4111, "颜色设置"}});
        else if (mode == kModeBrowse)
            code = TrackMenu({{4113, "向后"}, {4114, "向前"}});
        ExecCommand(int(code));
        break;
    }
    default: break;
    }
}

// Shows the items at the mouse pointer; an id of 0 makes a separator, which is also why 0 can
// stand for no choice.
UINT CHyperToolBar::TrackMenu(const std::vector<std::pair<UINT, const char*>>& items)
{
    CQuorMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    UINT position = 0;
    for (const auto& [id, text] : items)
        menu.InsertMenu(position++, MF_BYPOSITION | (id ? MF_STRING : MF_SEPARATOR), id, text);
    POINT at{};
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the chosen id, and TPM_NONOTIFY keeps the menu from
    // sending messages to the bar, so a choice is not handled twice.
    return UINT(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, this));
}

INT_PTR CHyperToolBar::RunDialog(CDialog& dialog) { return dialog.DoModal(); }

void CHyperToolBar::ShowError(const char* text) { MessageBox(GetSafeHwnd(), text, "Error", MB_OK | MB_ICONERROR); }

void CHyperToolBar::RunEngineCommand(int command)
{
    if (!m_editor->ExecCommand(command, DomVariant::Int(0), 1))
        ShowError(kInvalidForFunction);
}

// Sends the colour as text, either a name such as "red" or "#RRGGBB", converted to UTF-16 for the
// engine.
void CHyperToolBar::RunColorCommand(int command, const std::string& color)
{
    if (!m_editor->ExecCommand(command, DomVariant::Text(kx::GbkToUtf16(color)), 1))
        ShowError(kInvalidForFunction);
}

// The single entry for tool codes from buttons, menus and colour choices. Codes in kEngine are
// passed to the engine and return at once; the rest are handled in the switch, and unknown codes
// do nothing. The helpers called from here use m_editor without testing it and rely on the check
// at the top.
void CHyperToolBar::ExecCommand(int code)
{
    if (!m_editor)
        return;
    CDomDocument& document = m_editor->GetEditDocument();
    code &= 0xFFFF;
    // The left number is the tool code, the right one the engine command. 24 and 4096 both run
    // 2150.
    static constexpr std::pair<int, int> kEngine[] = {
        {5, 52},    {6, 56},    {7, 63},     {8, 91},   {12, 2230}, {14, 2124}, {16, 2168}, {19, 60},  {20, 57},
        {21, 59},   {22, 2184}, {23, 2185},  {24, 2150}, {4096, 2150}, {30, 43}, {31, 29},   {32, 2000}, {34, 16},
        {36, 26},
    };
    for (const auto& [toolCode, command] : kEngine)
        if (toolCode == code)
            return RunEngineCommand(command);
    switch (code) {
    case 9: RunColorCommand(kForeColorCommand, m_foreColorText); break;
    case 10: RunColorCommand(kBackColorCommand, m_backColorText); break;
    case 11:
        document.GetBody(1).SetAttribute("bgcolor", m_pageColorText);
        // The attribute is set on the document directly, without an engine command, so the editor
        // has to be told of the change. The row, column, table and dialog branches do the same.
        m_editor->DocumentChanged();
        break;
    case 15:
    case 4098: InsertTable(); break;
    case 26:
    // The code does not say which mode is wanted; both codes pass on the checked state of the
    // source and design buttons.
    case 27: m_editor->SetMode(Checked(33394) ? 1 : 0, Checked(33393) ? 1 : 0); break;
    case 33:
        // The clean-up comes before the save so that the file gets the cleaned document.
        document.CleanUp();
        m_editor->SaveToFile();
        break;
    case 35: m_editor->Copy(); break;
    case 4097: ShowHrProperties(); break;
    case 4099: ShowTableProperties(); break;
    case 4100:
    // The flag picks the side: 4100 passes false for a row above and 4101 true for one below.
    // Columns work alike, 4102 for the left and 4103 for the right.
    case 4101: document.InsertRow(code == 4101); m_editor->DocumentChanged(); break;
    case 4102:
    case 4103: document.InsertColumn(code == 4103); m_editor->DocumentChanged(); break;
    case 4104:
    case 4105:
    case 4106:
    case 4107:
    case 4108: RunTableCommand(code); break;
    case 4109: m_editor->NewDocument(); break;
    case 4112:
        if (!document.WrapSelection("<Nobr>", "</Nobr>"))
            ShowError(kInvalidForFunction);
        m_editor->DocumentChanged();
        break;
    case 4115: ShowParagraphProperties(); break;
    default: break;  // 4113 and 4114: the edited document keeps no history
    }
}

// Runs the commands that need a current cell. With the cursor outside a table nothing happens and
// no message appears. The table is taken from the cell before the test, and both must be valid
// before either is used.
void CHyperToolBar::RunTableCommand(int code)
{
    CDomDocument& document = m_editor->GetEditDocument();
    const CDomTableCell cell = document.GetCurrentCell();
    CDomTable table = cell.GetParentTable();
    if (!cell.IsValid() || !table.IsValid())
        return;
    table.SetOwnerWindow(m_editor->GetMessageParent());
    switch (code) {
    case 4104: table.DeleteRow(cell.GetRowIndex()); break;
    case 4105: table.DeleteColumn(cell.GetColumn()); break;
    case 4106: cell.Split(); break;
    case 4107:
        if (!cell.MergeRight())
            ShowError("You can only combine cells which have a right neighbour.");
        break;
    case 4108: cell.SetBgColor(m_cellColorText); break;
    default: break;
    }
    m_editor->DocumentChanged();
}

// Asks for the size and look of a new table and pastes its markup at the selection. An empty
// result from BuildInsertTableHtml leaves the document untouched, with no message.
void CHyperToolBar::InsertTable()
{
    CHyperTableProperties dialog(this);
    // The default is 0; the property dialog for an existing table leaves it so, as its rows and
    // columns are not edited there.
    dialog.sizeFieldsEnabled = 1;
    dialog.rules = 0;  // all lines and borders
    if (RunDialog(dialog) != IDOK)
        return;
    const std::string html = BuildInsertTableHtml(dialog);
    if (html.empty())
        return;
    CDomDocument& document = m_editor->GetEditDocument();
    document.PasteHtml(html);
    document.CleanUp();
    m_editor->DocumentChanged();
}

// Edits the selected rule. Values are copied into the dialog and written back after OK, so
// cancelling leaves the document as it was.
void CHyperToolBar::ShowHrProperties()
{
    const CDomRule rule = m_editor->GetEditDocument().GetSelectedElement(1);
    if (!rule.IsValid())
        return ShowError("Please select a <HR> element. (horizontal line)");
    CHyperHrProperties dialog(this);
    dialog.color = rule.GetProperty(CDomRule::Color);
    dialog.width = rule.GetProperty(CDomRule::Width);
    dialog.size = rule.GetProperty(CDomRule::Size);
    // The dialog counts the other way round: shaded is 0 and unshaded 1. The write-back reverses
    // it, so a shaded rule loads as 0 and 0 != 1 sets the shade again.
    dialog.shade = rule.GetShade() ? 0 : 1;
    if (RunDialog(dialog) != IDOK)
        return;
    rule.SetProperty(CDomRule::Color, dialog.color);
    rule.SetProperty(CDomRule::Width, dialog.width);
    rule.SetProperty(CDomRule::Size, dialog.size);
    rule.SetShade(dialog.shade != 1);
    m_editor->DocumentChanged();
}

namespace {

// Removes each "px" so the dialog shows a bare number: "120px" becomes "120", while "50%" stays as
// it is. The loop ends because each pass shortens the text by two characters.
std::string WithoutPx(std::string text)
{
    for (size_t at = text.find("px"); at != std::string::npos; at = text.find("px"))
        text.erase(at, 2);
    return text;
}

// The way back from WithoutPx: "120" becomes "120px". Percentages keep their own unit, and an
// empty text stays empty, so a cleared field does not turn into a bare "px".
std::string WithPx(const std::string& text)
{
    return text.empty() || text.find('%') != std::string::npos ? text : text + "px";
}

}  // namespace

// Edits the table around the selection. After OK each field is written back, changed or not,
// except the row and column counts, which are loaded for display.
void CHyperToolBar::ShowTableProperties()
{
    const CDomTable table = m_editor->GetEditDocument().GetSelectedElement(1).GetAncestor("TABLE");
    if (!table.IsValid())
        return ShowError("Please set the cursor into a table!");
    CHyperTableProperties dialog(this);
    dialog.rows = kx::Format("%u", unsigned(table.GetRowCount()));
    dialog.columns = kx::Format("%u", unsigned(table.GetColumnCount()));
    dialog.rules = table.GetRules();
    dialog.backgroundColor = table.GetBgColor();
    dialog.borderColor = table.GetBorderColor();
    dialog.border = table.GetBorder();
    dialog.cellSpacing = table.GetCellSpacing();
    dialog.cellPadding = table.GetCellPadding();
    const CDomStyle style = table.GetStyle();
    dialog.width = WithoutPx(style.GetAttribute(StyleWidth));
    dialog.height = WithoutPx(style.GetAttribute(StyleHeight));
    if (RunDialog(dialog) != IDOK)
        return;
    table.SetRules(dialog.rules);
    table.SetBgColor(dialog.backgroundColor);
    table.SetBorderColor(dialog.borderColor);
    table.SetBorder(dialog.border);
    table.SetCellSpacing(dialog.cellSpacing);
    table.SetCellPadding(dialog.cellPadding);
    style.SetAttribute(StyleWidth, WithPx(dialog.width));
    style.SetAttribute(StyleHeight, WithPx(dialog.height));
    m_editor->DocumentChanged();
}

// Edits spacing, indents and alignment of a paragraph. When the selection covers several, the
// first one is both read and written.
void CHyperToolBar::ShowParagraphProperties()
{
    std::vector<CDomElement> paragraphs;
    int count = 0;
    if (!m_editor->GetEditDocument().GetSelectedParagraphs(paragraphs, count))
        return ShowError("Please set the cursor into a paragraph!");
    const CDomParagraph paragraph = paragraphs.front();
    const CDomStyle style = paragraph.GetStyle();
    CHyperParagraphProp dialog(this);
    // Ties each style attribute to its dialog field, so loading and storing walk the same list and
    // cannot drift apart. The pointers refer to members of the dialog above, which must stay in
    // scope until the second loop is done.
    std::pair<StyleAttr, std::string*> fields[] = {
        {StyleMarginTop, &dialog.spaceBefore},     {StyleMarginBottom, &dialog.spaceAfter},
        {StyleMarginLeft, &dialog.leftIndent},     {StyleMarginRight, &dialog.rightIndent},
        {StyleTextIndent, &dialog.firstLineIndent}, {StyleLetterSpacing, &dialog.letterSpacing},
        {StyleLineHeight, &dialog.lineHeight},
    };
    for (const auto& [attr, text] : fields)
        *text = style.GetAttribute(attr);
    dialog.alignment = paragraph.GetAlign();
    if (RunDialog(dialog) != IDOK)
        return;
    for (const auto& [attr, text] : fields)
        style.SetAttribute(attr, *text);
    paragraph.SetAlign(dialog.alignment);
    m_editor->DocumentChanged();
}

// Reads the chosen list entry and applies it to the selection. m_editor is used untested: the box
// sends its messages after CreateCombos, and Create sets the editor before that.
void CHyperToolBar::OnFontFaceChange()
{
    std::string face;
    const int index = m_faceCombo.GetCurSel();
    if (index >= 0)
        m_faceCombo.GetLBText(index, face);
    if (!m_editor->ExecCommand(kFontNameCommand, DomVariant::Text(kx::GbkToUtf16(face)), 1))
        MessageBox(GetSafeHwnd(), kInvalidSelection, "Error", MB_OK | MB_ICONERROR);
}

// Setting a timer with the same id restarts it, so the size is applied 200 ms after the last
// change. Typing "1" and then "2" quickly gives one change to 12. The delay also helps on a list
// choice, because the edit text is not yet updated when CBN_SELCHANGE arrives.
void CHyperToolBar::OnFontSizeChange() { SetTimer(kFontSizeTimer, kFontSizeDelayMs); }

void CHyperToolBar::ApplyFontSize()
{
    // A window timer repeats until it is killed, so without this the size would be applied again
    // every 200 ms.
    KillTimer(kFontSizeTimer);
    std::string text;
    m_sizeCombo.GetWindowText(text);
    // strtol gives 0 for a blank or non-numeric text and stops at the first other character. Sizes
    // from 4 to 99 are applied; the rest are ignored silently, as they may be a number half typed.
    const long size = std::strtol(text.c_str(), nullptr, 10);
    if (size < 4 || size > 99)
        return;
    if (!m_editor->ExecCommand(kFontSizePxCommand, DomVariant::Int(int32_t(size)), 1))
        MessageBox(GetSafeHwnd(), kInvalidSelection, "Error", MB_OK | MB_ICONERROR);
}

// Opens the palette just below a button. The target is the tool code that ApplyColor will run, the
// position the index of the button on the bar. They are equal for 9 to 11 but differ for the cell
// colour, 4108 at position 16.
void CHyperToolBar::ShowColorPalette(int target, int position, COLORREF color)
{
    CRect rect;
    GetItemRect(position, &rect);
    // The palette is placed in screen coordinates, while GetItemRect answers in those of the bar.
    // A button with its left edge at 100 and its bottom at 30 on the screen gives a window from
    // (100, 30) to (400, 230).
    ClientToScreen(&rect);
    m_colorTarget = target;
    // The old window has to go before the assignment below frees the object that owns it.
    if (m_palette && m_palette->GetSafeHwnd())
        m_palette->DestroyWindow();
    m_palette = std::make_unique<CFODropColorPaletteWnd>();
    if (!m_palette->Create(0x90000001, CRect(rect.left, rect.bottom, rect.left + 300, rect.bottom + 200), this, 0,
                           color, TRUE)) {
        m_palette.reset();
        // Without a palette window the standard colour dialog takes over. It reports through
        // ApplyColor as well, and m_colorTarget is already set.
        OnMoreColors(0x0000FF);
    }
}

void CHyperToolBar::OnMoreColors(COLORREF color)
{
    CColorDialog dialog(color, CC_FULLOPEN | CC_RGBINIT, this);
    if (dialog.DoModal() == IDOK)
        ApplyColor(dialog.GetColor());
}

// Stores the colour for the current target, both as a number for the next palette and as HTML text
// for the command, and then runs that target.
void CHyperToolBar::ApplyColor(COLORREF color)
{
    const std::pair<COLORREF*, std::string*> targets[] = {
        {&m_foreColor, &m_foreColorText}, {&m_backColor, &m_backColorText},
        {&m_pageColor, &m_pageColorText}, {&m_cellColor, &m_cellColorText}};
    // Targets 9, 10 and 11 map to entries 0, 1 and 2, and 4108 to entry 3. Anything else, such as
    // the initial 0xFFFF before a palette was opened, gives -1 and is dropped.
    const int index = m_colorTarget >= 9 && m_colorTarget <= 11 ? m_colorTarget - 9 : m_colorTarget == 4108 ? 3 : -1;
    if (index < 0)
        return;
    *targets[index].first = color;
    *targets[index].second = ColorToHtml(color);
    // Must come after the two assignments, because ExecCommand reads the stored text and takes no
    // colour itself.
    ExecCommand(m_colorTarget);
}

// Receives what the bar's own children send: notifications of the font boxes, the size timer and
// the palette's messages, which carry a colour in wParam. Whatever is not handled goes on to
// CToolBar.
LRESULT CHyperToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (id == kFontFaceComboId && code == CBN_SELCHANGE) {
            OnFontFaceChange();
            return 0;
        }
        // List choices, typing and closing the list all restart the same timer, so a choice that
        // raises several of these still leads to one size change.
        if (id == kFontSizeComboId && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE || code == CBN_CLOSEUP)) {
            OnFontSizeChange();
            return 0;
        }
        break;
    }
    case WM_TIMER:
        if (wParam == kFontSizeTimer) {
            ApplyFontSize();
            return 0;
        }
        break;
    case WM_PALETTE_SELECT:
    case WM_PALETTE_CANCEL: ApplyColor(COLORREF(wParam)); return 0;
    case WM_PALETTE_MORE_COLORS: OnMoreColors(COLORREF(wParam)); return 0;
    default: break;
    }
    return CToolBar::WindowProc(message, wParam, lParam);
}
