#include "HyperDialogs.h"

#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

constexpr UINT kRulesListId = 1389;
constexpr UINT kRowsEditId = 1008;
constexpr UINT kColumnsEditId = 1009;
constexpr UINT kLineHeightEditId = 10044;
constexpr UINT kLinePresetListId = 10043;
constexpr UINT kShadeListId = 1010;
constexpr UINT kAlignmentListId = 10042;
constexpr UINT kAddressEditId = 1001;

constexpr const char* kRuleNames[] = {"阴影", "无阴影"};
constexpr const char* kTableRuleNames[] = {"所有的线和边框", "水平线和边框", "垂直线和边框", "仅仅边框"};
constexpr const char* kAlignmentNames[] = {"默认", "左对齐", "右对齐", "居中对齐", "两端对齐"};
constexpr const char* kLinePresetNames[] = {"多倍行距", "默认", "单倍行距", "1.5 倍行距", "2 倍行距"};
constexpr const char* kRulesAttribute[] = {"all", "rows", "cols", "none"};

void FillList(CWnd& dialog, UINT id, std::initializer_list<const char*> names)
{
    if (auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(int(id))))
        for (const char* name : names)
            list->AddString(name);
}

// The style declaration of a typed width or height; "" when it adds none.
std::string SizeDeclaration(const char* name, std::string text)
{
    text = kx::ToLowerAscii(text);
    for (size_t at = text.find("px"); at != std::string::npos; at = text.find("px"))
        text.erase(at, 2);
    if (text.size() < 2)
        return {};
    const unsigned value = unsigned(std::strtoul(text.c_str(), nullptr, 10));
    if (text.find('%') != std::string::npos)
        return kx::Format("%s: %u%%;", name, std::min(value, 100u));
    return kx::Format("%s: %upx;", name, value);
}

KxDialogItem Label(const char* text, short x, short y, short cx)
{
    return {"Static", 0xFFFF, text, x, y, cx, 10, WS_CHILD | WS_VISIBLE, 0};
}
KxDialogItem Field(UINT id, short x, short y, short cx = 60)
{
    return {"Edit", id, "", x, y, cx, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0};
}
KxDialogItem List(UINT id, short x, short y, short cx = 90)
{
    return {"ComboBox", id, "", x, y, cx, 80, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0};
}
KxDialogItem Group(const char* text, short x, short y, short cx, short cy)
{
    return {"Button", 0xFFFF, text, x, y, cx, cy, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0};
}
void AddButtons(KxDialogResource& dialog)
{
    dialog.items.push_back({"Button", IDOK, "确定", short(dialog.cx - 110), short(dialog.cy - 20), 50, 14,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0});
    dialog.items.push_back({"Button", IDCANCEL, "取消", short(dialog.cx - 55), short(dialog.cy - 20), 50, 14,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0});
}
KxDialogResource Dialog(UINT id, const char* caption, short cx, short cy)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = cx;
    dialog.cy = cy;
    return dialog;
}

KxResourceTable MakeHyperDialogResources()
{
    KxDialogResource rule = Dialog(CHyperHrProperties::IDD, "分隔符属性", 200, 100);
    rule.items = {Label("长度（像素，％）", 8, 10, 70), Field(1012, 85, 8),  Label("高度（像素）", 8, 28, 70),
                  Field(1013, 85, 26),                   Label("颜色", 8, 46, 70), Field(1014, 85, 44),
                  Label("格式", 8, 64, 70),              List(kShadeListId, 85, 62, 60)};
    AddButtons(rule);

    KxDialogResource table = Dialog(CHyperTableProperties::IDD, "表格属性", 250, 190);
    table.items = {Group("大小", 4, 4, 242, 30),           Label("行数", 10, 17, 30),
                   Field(kRowsEditId, 42, 15, 40),        Label("列数", 100, 17, 30),
                   Field(kColumnsEditId, 132, 15, 40),    Group("属性", 4, 38, 242, 128),
                   Label("边框宽度（像素）", 10, 52, 80), Field(1002, 95, 50),
                   Label("边框颜色", 10, 68, 80),         Field(1003, 95, 66),
                   Label("背景色", 10, 84, 80),           Field(1006, 95, 82),
                   Label("单元格衬垫", 10, 100, 80),      Field(1004, 95, 98),
                   Label("单元格间隔", 10, 116, 80),      Field(1005, 95, 114),
                   Label("宽度（像素或％）", 10, 132, 80), Field(1012, 95, 130),
                   Label("高度（像素或％）", 10, 148, 80), Field(1007, 95, 146),
                   List(kRulesListId, 160, 50, 80)};
    AddButtons(table);

    KxDialogResource paragraph = Dialog(CHyperParagraphProp::IDD, "段落属性", 230, 170);
    paragraph.items = {Group("空白", 4, 4, 222, 48),     Label("段前", 10, 18, 40),
                       Field(10419, 50, 16, 50),        Label("段后", 115, 18, 40),
                       Field(10420, 160, 16, 50),       Label("文本左边", 10, 34, 40),
                       Field(10421, 50, 32, 50),        Label("文本右边", 115, 34, 40),
                       Field(10422, 160, 32, 50),       Group("其他", 4, 56, 222, 88),
                       Label("对齐方式", 10, 70, 40),   List(kAlignmentListId, 60, 68, 80),
                       Label("首行缩进", 10, 88, 40),   Field(10040, 60, 86, 50),
                       Label("单字间距", 10, 106, 40),  Field(10041, 60, 104, 50),
                       Label("行距大小", 10, 124, 40),  Field(kLineHeightEditId, 60, 122, 50),
                       List(kLinePresetListId, 115, 122, 60)};
    AddButtons(paragraph);

    KxDialogResource prompt = Dialog(CHyperAddressPrompt::IDD, "", 240, 56);
    prompt.items = {Label("地址：", 8, 10, 30), Field(kAddressEditId, 40, 8, 192)};
    AddButtons(prompt);

    KxResourceTable resources;
    resources.module = "Quillon";
    resources.dialogs = {rule, table, paragraph, prompt};
    return resources;
}

}  // namespace

void RegisterHyperDialogResources()
{
    static const KxResourceTable table = MakeHyperDialogResources();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

std::string NormalizeHtmlColor(std::string_view text)
{
    std::string digits;
    for (const char c : text)
        if (c != '#')
            digits += c;
    digits = digits.substr(0, 6);
    bool any = false;
    for (char& c : digits) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            any = true;
        else
            c = '0';
    }
    if (!any)
        return {};
    digits.resize(6, '0');
    return "#" + digits;
}

std::string BuildInsertTableHtml(const CHyperTableProperties& dialog)
{
    const auto number = [](const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); };
    const long rows = number(dialog.rows);
    const long columns = number(dialog.columns);
    if (rows < 1 || rows > 100 || columns < 1 || columns > 100)
        return {};
    const std::string style = SizeDeclaration("WIDTH", dialog.width) + SizeDeclaration("HEIGHT", dialog.height);
    std::string html = "<TABLE ";
    if (!style.empty())
        html += " style=\"" + style + "\"";
    if (!dialog.cellSpacing.empty())
        html += kx::Format(" cellSpacing=%u", unsigned(number(dialog.cellSpacing)));
    if (!dialog.cellPadding.empty())
        html += kx::Format(" cellPadding=%u", unsigned(number(dialog.cellPadding)));
    if (dialog.rules >= 0 && dialog.rules <= 3)
        html += std::string(" rules=") + kRulesAttribute[dialog.rules];
    if (!dialog.border.empty())
        html += kx::Format(" border=%u", unsigned(number(dialog.border)));
    if (const std::string color = NormalizeHtmlColor(dialog.borderColor); !color.empty())
        html += " borderColor=" + color;
    if (const std::string color = NormalizeHtmlColor(dialog.backgroundColor); !color.empty())
        html += " bgColor=" + color;
    html += ">";
    for (long r = 0; r < rows; ++r) {
        html += "<TR>";
        for (long c = 0; c < columns; ++c)
            html += "<TD><P>&nbsp;</P></TD>";
        html += "</TR>";
    }
    return html + "</TABLE>";
}

BOOL CHyperHrProperties::OnInitDialog()
{
    FillList(*this, kShadeListId, {kRuleNames[0], kRuleNames[1]});
    return CQuorBaseDialog::OnInitDialog();
}

void CHyperHrProperties::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1012, width);
    DDX_Text(pDX, 1014, color);
    DDX_Text(pDX, 1013, size);
    DDX_CBIndex(pDX, kShadeListId, shade);
}

BOOL CHyperTableProperties::OnInitDialog()
{
    FillList(*this, kRulesListId, {kTableRuleNames[0], kTableRuleNames[1], kTableRuleNames[2], kTableRuleNames[3]});
    CQuorBaseDialog::OnInitDialog();
    GetDlgItem(kRowsEditId)->EnableWindow(sizeFieldsEnabled);
    GetDlgItem(kColumnsEditId)->EnableWindow(sizeFieldsEnabled);
    static_cast<CComboBox*>(GetDlgItem(kRulesListId))->SetCurSel(rules);
    return TRUE;
}

void CHyperTableProperties::OnOK()
{
    rules = static_cast<CComboBox*>(GetDlgItem(kRulesListId))->GetCurSel();
    CQuorBaseDialog::OnOK();
}

void CHyperTableProperties::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1002, border);
    DDX_Text(pDX, 1003, borderColor);
    DDX_Text(pDX, 1006, backgroundColor);
    DDX_Text(pDX, 1004, cellPadding);
    DDX_Text(pDX, 1005, cellSpacing);
    DDX_Text(pDX, 1012, width);
    DDX_Text(pDX, 1007, height);
    DDX_Text(pDX, kRowsEditId, rows);
    DDX_Text(pDX, kColumnsEditId, columns);
}

BOOL CHyperParagraphProp::OnInitDialog()
{
    FillList(*this, kAlignmentListId,
             {kAlignmentNames[0], kAlignmentNames[1], kAlignmentNames[2], kAlignmentNames[3], kAlignmentNames[4]});
    FillList(*this, kLinePresetListId,
             {kLinePresetNames[0], kLinePresetNames[1], kLinePresetNames[2], kLinePresetNames[3], kLinePresetNames[4]});
    CQuorBaseDialog::OnInitDialog();
    GetDlgItem(kLineHeightEditId)->SetWindowText(lineHeight.c_str());
    return TRUE;
}

void CHyperParagraphProp::ApplyLinePreset(int preset)
{
    static constexpr const char* kHeights[] = {nullptr, "", "1", "1.5", "2"};
    if (preset >= 1 && preset <= 4)
        lineHeight = kHeights[preset];
    if (GetSafeHwnd())
        GetDlgItem(kLineHeightEditId)->SetWindowText(lineHeight.c_str());
}

BOOL CHyperParagraphProp::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == IDOK) {
        UpdateData(TRUE);
        GetDlgItem(kLineHeightEditId)->GetWindowText(lineHeight);
        CQuorBaseDialog::OnOK();
        return TRUE;
    }
    if (id == kLinePresetListId && HIWORD(wParam) == CBN_SELCHANGE) {
        UpdateData(TRUE);
        auto* list = static_cast<CComboBox*>(GetDlgItem(kLinePresetListId));
        ApplyLinePreset(list->GetCurSel());
        list->SetCurSel(-1);
        GetDlgItem(kLineHeightEditId)->SetFocus();
        return TRUE;
    }
    return CQuorBaseDialog::OnCommand(wParam, lParam);
}

void CHyperParagraphProp::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 10419, spaceBefore);
    DDX_Text(pDX, 10420, spaceAfter);
    DDX_Text(pDX, 10421, leftIndent);
    DDX_Text(pDX, 10422, rightIndent);
    DDX_CBIndex(pDX, kAlignmentListId, alignment);
    DDX_Text(pDX, 10040, firstLineIndent);
    DDX_Text(pDX, 10041, letterSpacing);
}

BOOL CHyperAddressPrompt::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetWindowText(m_caption);
    return TRUE;
}

void CHyperAddressPrompt::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kAddressEditId, address);
}
