#include "GannParamDlgs.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <cstdlib>

IMPLEMENT_DYNAMIC(CDlgGannSquareParam, CQuorBaseDialog)
IMPLEMENT_DYNAMIC(CDlgGannHexagon, CQuorBaseDialog)

namespace {

enum : UINT {
    IDD_GANN_SQUARE = 10144,
    IDD_GANN_HEXAGON = 10146,
    IDC_GANN_SQUARE_START = 10295,
    IDC_GANN_SQUARE_STEP = 10296,
    IDC_GANN_SQUARE_CELLS = 10297,
    IDC_GANN_SQUARE_ARRANGEMENT = 10043,
    IDC_GANN_SQUARE_ALGORITHM = 10042,
    IDC_GANN_SQUARE_NUMBERS = 10131,
    IDC_GANN_HEXAGON_START = 10036,
    IDC_GANN_HEXAGON_COEFFICIENT = 10042,
    IDC_GANN_HEXAGON_DATE = 10132,
};

constexpr const char* kGannStepTexts[] = {"0.001", "0.01", "0.1", "1", "10", "100", "1000"};
constexpr const char* kGannCellTexts[] = {"7 *", "9", "11", "13", "15", "17", "19", "21", "23", "25 *"};

constexpr DWORD kGannChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kGannEdit = kGannChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kGannCombo = kGannChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;
constexpr DWORD kGannList = kGannChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

KxDialogResource GannDialog(UINT id, const char* caption, short cy)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "宋体";
    dialog.cx = 176;
    dialog.cy = cy;
    return dialog;
}

KxDialogItem GannLabel(const char* text, short y) { return {"Static", 0xFFFF, text, 8, short(y + 2), 50, 10, kGannChild | SS_LEFT, 0}; }

const KxResourceTable& GannTable()
{
    static const KxResourceTable table = [] {
        KxDialogResource square = GannDialog(IDD_GANN_SQUARE, "江恩正方参数设置", 140);
        square.items = {
            GannLabel("起始价:", 8),   {"Edit", IDC_GANN_SQUARE_START, "", 62, 8, 104, 13, kGannEdit, 0},
            GannLabel("步长:", 26),    {"ComboBox", IDC_GANN_SQUARE_STEP, "", 62, 26, 104, 90, kGannCombo, 0},
            GannLabel("格数:", 44),    {"ComboBox", IDC_GANN_SQUARE_CELLS, "", 62, 44, 104, 90, kGannCombo, 0},
            GannLabel("排列方式:", 62), {"ComboBox", IDC_GANN_SQUARE_ARRANGEMENT, "", 62, 62, 104, 60, kGannList, 0},
            GannLabel("算法:", 80),    {"ComboBox", IDC_GANN_SQUARE_ALGORITHM, "", 62, 80, 104, 60, kGannList, 0},
            {"Button", IDC_GANN_SQUARE_NUMBERS, "显示编号", 62, 99, 80, 10, kGannChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
            {"Button", IDOK, "确定", 62, 118, 50, 14, kGannChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
            {"Button", IDCANCEL, "取消", 116, 118, 50, 14, kGannChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
        };
        KxDialogResource hexagon = GannDialog(IDD_GANN_HEXAGON, "江恩六角参数设置", 88);
        hexagon.items = {
            GannLabel("起始价位:", 8), {"Edit", IDC_GANN_HEXAGON_START, "", 62, 8, 104, 13, kGannEdit, 0},
            GannLabel("变换系数:", 26), {"ComboBox", IDC_GANN_HEXAGON_COEFFICIENT, "", 62, 26, 104, 90, kGannCombo, 0},
            GannLabel("日期:", 44),    {"SysDateTimePick32", IDC_GANN_HEXAGON_DATE, "", 62, 44, 104, 13, kGannChild | WS_TABSTOP, 0},
            {"Button", IDOK, "确定", 62, 66, 50, 14, kGannChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
            {"Button", IDCANCEL, "取消", 116, 66, 50, 14, kGannChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
        };
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {square, hexagon};
        return t;
    }();
    return table;
}

void RegisterGannTable()
{
    static const bool registered = (KxRegisterResources(&GannTable()), true);
    (void)registered;
}

void FillGannCombo(CComboBox& combo, const char* const* texts, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        combo.AddString(texts[i]);
}

std::string ThreeDecimals(double value) { return kx::Format("%.3f", value); }

void WarnGann(CWnd& dialog, const char* text) { ::MessageBox(dialog.GetSafeHwnd(), text, "提示", MB_OK | MB_ICONWARNING); }

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The cell-count text without its trailing "*" mark ("25 *" -> "25").
std::string CellCountText(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    while (!text.empty() && text.back() == '*')
        text.pop_back();
    return text;
}

}  // namespace

bool IsNumericText(const std::string& text, bool allowDecimals)
{
    for (const char c : TrimBlanks(text))
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || (allowDecimals && c == '.')))
            return false;
    return true;
}

// ---------------------------------------------------------------- square

CDlgGannSquareParam::CDlgGannSquareParam(GannSquareParam& param, CWnd* pParent)
    : CQuorBaseDialog(IDD_GANN_SQUARE, pParent), m_param(param)
{
    RegisterGannTable();
}

BOOL CDlgGannSquareParam::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_step.SubclassDlgItem(IDC_GANN_SQUARE_STEP, this);
    m_cellCount.SubclassDlgItem(IDC_GANN_SQUARE_CELLS, this);
    m_algorithm.SubclassDlgItem(IDC_GANN_SQUARE_ALGORITHM, this);
    m_arrangement.SubclassDlgItem(IDC_GANN_SQUARE_ARRANGEMENT, this);
    FillGannCombo(m_step, kGannStepTexts, std::size(kGannStepTexts));
    FillGannCombo(m_cellCount, kGannCellTexts, std::size(kGannCellTexts));
    m_arrangement.AddString("逆时针排列 *");
    m_arrangement.AddString("普通排列");
    m_algorithm.AddString("阻力位");
    m_algorithm.AddString("支撑位");

    m_step.SetWindowText(ThreeDecimals(m_param.step).c_str());
    const int cells = m_param.cellCount;
    const std::string cellText = kx::Format(cells == 7 || cells == 25 ? "%d *" : "%d", cells);
    m_cellCount.SetCurSel(m_cellCount.FindStringExact(-1, cellText.c_str()));
    m_algorithm.SetCurSel(m_param.algorithm ? 1 : 0);
    SetDlgItemText(IDC_GANN_SQUARE_START, ThreeDecimals(m_param.startPrice).c_str());
    m_arrangement.SetCurSel(m_param.arrangement ? 1 : 0);
    CheckDlgButton(IDC_GANN_SQUARE_NUMBERS, m_param.showNumbers ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// Every text is checked before any field changes, so a refused OK leaves the
// record as it was; an empty cell count keeps the stored one.
void CDlgGannSquareParam::OnOK()
{
    std::string step, cells, start;
    m_step.GetWindowText(step);
    m_cellCount.GetWindowText(cells);
    GetDlgItemText(IDC_GANN_SQUARE_START, start);
    cells = CellCountText(cells);
    if (!IsNumericText(step, true))
        return WarnGann(*this, "步长输入不合法!");
    if (!IsNumericText(cells, false))
        return WarnGann(*this, "格数输入不合法!");
    if (!IsNumericText(start, true))
        return WarnGann(*this, "起始价格输入不合法!");
    m_param.step = std::atof(TrimBlanks(step).c_str());
    if (!TrimBlanks(cells).empty())
        m_param.cellCount = std::atoi(TrimBlanks(cells).c_str());
    m_param.algorithm = std::max(m_algorithm.GetCurSel(), 0);
    m_param.startPrice = std::atof(TrimBlanks(start).c_str());
    m_param.arrangement = std::max(m_arrangement.GetCurSel(), 0);
    m_param.showNumbers = IsDlgButtonChecked(IDC_GANN_SQUARE_NUMBERS) == BST_CHECKED ? 1 : 0;
    CQuorBaseDialog::OnOK();
}

// ---------------------------------------------------------------- hexagon

CDlgGannHexagon::CDlgGannHexagon(GannHexagonParam& param, CWnd* pParent)
    : CQuorBaseDialog(IDD_GANN_HEXAGON, pParent), m_param(param)
{
    RegisterGannTable();
}

BOOL CDlgGannHexagon::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_coefficient.SubclassDlgItem(IDC_GANN_HEXAGON_COEFFICIENT, this);
    m_date.SubclassDlgItem(IDC_GANN_HEXAGON_DATE, this);
    FillGannCombo(m_coefficient, kGannStepTexts, std::size(kGannStepTexts));
    SYSTEMTIME date{};
    date.wYear = WORD(m_param.date / 10000);
    date.wMonth = WORD(m_param.date / 100 % 100);
    date.wDay = WORD(m_param.date % 100);
    if (date.wYear && date.wMonth && date.wDay)
        m_date.SetTime(&date);
    SetDlgItemText(IDC_GANN_HEXAGON_START, ThreeDecimals(m_param.startPrice).c_str());
    m_coefficient.SetWindowText(ThreeDecimals(m_param.coefficient).c_str());
    return TRUE;
}

void CDlgGannHexagon::OnOK()
{
    std::string start, coefficient;
    GetDlgItemText(IDC_GANN_HEXAGON_START, start);
    m_coefficient.GetWindowText(coefficient);
    if (!IsNumericText(start, true))
        return WarnGann(*this, "起始价格输入不合法!");
    if (!IsNumericText(coefficient, true))
        return WarnGann(*this, "变换系数输入不合法!");
    m_param.startPrice = std::atof(TrimBlanks(start).c_str());
    m_param.coefficient = std::atof(TrimBlanks(coefficient).c_str());
    SYSTEMTIME date{};
    if (m_date.GetTime(&date) == GDT_VALID)
        m_param.date = date.wYear * 10000 + date.wMonth * 100 + date.wDay;
    CQuorBaseDialog::OnOK();
}
