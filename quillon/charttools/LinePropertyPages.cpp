#include "LinePropertyPages.h"

#include "LineStyleLists.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <cstdlib>

IMPLEMENT_DYNCREATE(CLineStylePage, CQuorPropertyPage)
IMPLEMENT_DYNCREATE(CLineStatPage, CQuorPropertyPage)

namespace {

enum : UINT {
    IDC_LINE_EXTEND_LEFT = 1125,
    IDC_LINE_EXTEND_RIGHT = 1127,
    IDC_LINE_COLOUR = 1135,
    IDC_LINE_PEN_STYLE = 1136,
    IDC_LINE_EXTEND_LABEL = 1141,
    IDC_LINE_WIDTH = 1151,
    IDC_LINE_TEXT_LABEL = 10315,
    IDC_LINE_TEXT = 10346,
    IDC_LINE_VALUE_CHECK = 1125,  // + i on the state page
    IDC_LINE_VALUE_EDIT = 1140,
};

constexpr DWORD kPageChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kStyleBox = kPageChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;

KxDialogResource LinePage(UINT id, const char* caption)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = WS_CHILD | WS_CAPTION;
    dialog.fontFace = "宋体";
    dialog.cx = 220;
    dialog.cy = 140;
    return dialog;
}

KxDialogResource LineStyleTemplate()
{
    KxDialogResource page = LinePage(kLineStylePageTemplate, "线条风格");
    page.items = {
        {"Static", 0xFFFF, "线宽：", 12, 14, 36, 10, kPageChild | SS_LEFT, 0},
        {"ComboBox", IDC_LINE_WIDTH, "", 52, 12, 150, 120, kStyleBox, 0},
        {"Static", 0xFFFF, "颜色：", 12, 36, 36, 10, kPageChild | SS_LEFT, 0},
        {"ComboBox", IDC_LINE_COLOUR, "", 52, 34, 150, 160, kStyleBox, 0},
        {"Static", 0xFFFF, "线型：", 12, 58, 36, 10, kPageChild | SS_LEFT, 0},
        {"ComboBox", IDC_LINE_PEN_STYLE, "", 52, 56, 150, 100, kStyleBox, 0},
        {"Static", IDC_LINE_EXTEND_LABEL, "延伸：", 12, 82, 36, 10, kPageChild | SS_LEFT, 0},
        {"Button", IDC_LINE_EXTEND_LEFT, "向左", 52, 81, 50, 10, kPageChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", IDC_LINE_EXTEND_RIGHT, "向右", 110, 81, 50, 10, kPageChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Static", IDC_LINE_TEXT_LABEL, "文字：", 12, 106, 36, 10, kPageChild | SS_LEFT, 0},
        {"Edit", IDC_LINE_TEXT, "", 52, 104, 150, 13, kPageChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
    };
    return page;
}

KxDialogResource LineStatTemplate()
{
    KxDialogResource page = LinePage(kLineStatPageTemplate, "直线状态");
    for (int i = 0; i < kLineValueCount; ++i) {
        const short x = short(i < 6 ? 10 : 114);
        const short y = short(10 + (i % 6) * 20);
        page.items.push_back({"Button", UINT(IDC_LINE_VALUE_CHECK + i), kx::Format("%d", i + 1), x, short(y + 1), 22,
                              10, kPageChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0});
        page.items.push_back({"Edit", UINT(IDC_LINE_VALUE_EDIT + i), "", short(x + 24), y, 68, 13,
                              kPageChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0});
    }
    return page;
}

void RegisterLinePageTemplates()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {LineStyleTemplate(), LineStatTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

}  // namespace

// ---------------------------------------------------------------- style page

CLineStylePage::CLineStylePage() : CQuorPropertyPage(kLineStylePageTemplate, 0) { RegisterLinePageTemplates(); }

void CLineStylePage::DoDataExchange(CDataExchange* pDX)
{
    CQuorPropertyPage::DoDataExchange(pDX);
    int left = m_bExtendLeft, right = m_bExtendRight;
    DDX_Check(pDX, IDC_LINE_EXTEND_LEFT, left);
    DDX_Check(pDX, IDC_LINE_EXTEND_RIGHT, right);
    m_bExtendLeft = left;
    m_bExtendRight = right;
}

BOOL CLineStylePage::OnInitDialog()
{
    CQuorPropertyPage::OnInitDialog();
    m_widths.SubclassDlgItem(IDC_LINE_WIDTH, this);
    m_colours.SubclassDlgItem(IDC_LINE_COLOUR, this);
    m_penStyles.SubclassDlgItem(IDC_LINE_PEN_STYLE, this);
    FillLineWidths(m_widths);
    FillLineColours(m_colours);
    FillPenStyles(m_penStyles);
    SelectLineValue(m_widths, m_style.widthX);
    SelectLineValue(m_colours, int(m_style.colour));
    SelectLineValue(m_penStyles, int(m_style.style));
    for (const UINT id : {IDC_LINE_EXTEND_LEFT, IDC_LINE_EXTEND_RIGHT, IDC_LINE_EXTEND_LABEL})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_bExtensionEnabled);
    for (const UINT id : {IDC_LINE_TEXT, IDC_LINE_TEXT_LABEL})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_bTextEnabled);
    if (m_bTextEnabled)
        SetDlgItemText(IDC_LINE_TEXT, m_strText.c_str());
    UpdateData(FALSE);
    return TRUE;
}

BOOL CLineStylePage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    int width = 0, style = 0, colour = 0;
    if (!SelectedLineValue(m_widths, width))
        return FALSE;
    m_style.widthX = width;
    if (!SelectedLineValue(m_penStyles, style))
        return FALSE;
    m_style.style = uint32_t(style);
    if (!SelectedLineValue(m_colours, colour))
        return FALSE;
    m_style.colour = uint32_t(colour);
    GetDlgItemText(IDC_LINE_TEXT, m_strText);
    return CQuorPropertyPage::OnApply();
}

// ---------------------------------------------------------------- state page

BEGIN_MESSAGE_MAP(CLineStatPage, CQuorPropertyPage)
ON_CONTROL_RANGE(BN_CLICKED, IDC_LINE_VALUE_CHECK, IDC_LINE_VALUE_CHECK + kLineValueCount - 1,
                 &CLineStatPage::OnValueChecked)
END_MESSAGE_MAP()

CLineStatPage::CLineStatPage() : CQuorPropertyPage(kLineStatPageTemplate, 0) { RegisterLinePageTemplates(); }

void CLineStatPage::DoDataExchange(CDataExchange* pDX)
{
    CQuorPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kLineValueCount; ++i) {
        const UINT edit = IDC_LINE_VALUE_EDIT + UINT(i);
        double& value = m_values[size_t(i)];
        if (pDX->m_bSaveAndValidate) {
            std::string text;
            GetDlgItemText(edit, text);
            value = std::max(std::atof(text.c_str()), 0.0);
        } else {
            SetDlgItemText(edit, value > 0 ? kx::Format("%lf", value).c_str() : "");
        }
    }
}

BOOL CLineStatPage::OnInitDialog()
{
    CQuorPropertyPage::OnInitDialog();
    for (int i = 0; i < kLineValueCount; ++i) {
        if (m_values[size_t(i)] > 0)
            CheckDlgButton(IDC_LINE_VALUE_CHECK + UINT(i), BST_CHECKED);
        else if (CWnd* edit = GetDlgItem(IDC_LINE_VALUE_EDIT + UINT(i)))
            edit->EnableWindow(FALSE);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CLineStatPage::OnValueChecked(UINT id)
{
    CWnd* edit = GetDlgItem(IDC_LINE_VALUE_EDIT + (id - IDC_LINE_VALUE_CHECK));
    if (!edit)
        return;
    if (IsDlgButtonChecked(id) == BST_CHECKED) {
        edit->EnableWindow(TRUE);
        edit->SetFocus();
    } else {
        edit->SetWindowText("");
        edit->EnableWindow(FALSE);
    }
}

BOOL CLineStatPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    return CQuorPropertyPage::OnApply();
}
