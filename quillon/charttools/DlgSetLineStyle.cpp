#include "DlgSetLineStyle.h"

#include "LineStyleLists.h"

#include <SharedRecords.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>

IMPLEMENT_DYNAMIC(CDlgSetLineStyle, CQuorBaseDialog)

namespace {

enum : UINT { IDD_SET_LINE_STYLE = 10098, IDC_SET_LINE_PEN_STYLE = 1136, IDC_SET_LINE_WIDTH = 1151 };

const KxResourceTable& SetLineStyleTable()
{
    static const KxResourceTable table = [] {
        constexpr DWORD child = WS_CHILD | WS_VISIBLE;
        constexpr DWORD box = child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;
        KxDialogResource dialog;
        dialog.id = IDD_SET_LINE_STYLE;
        dialog.caption = "设置线条风格";
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        dialog.fontFace = "宋体";
        dialog.cx = 170;
        dialog.cy = 76;
        dialog.items = {
            {"Static", 0xFFFF, "线型：", 10, 12, 30, 10, child | SS_LEFT, 0},
            {"ComboBox", IDC_SET_LINE_PEN_STYLE, "", 44, 10, 116, 100, box, 0},
            {"Static", 0xFFFF, "线宽：", 10, 32, 30, 10, child | SS_LEFT, 0},
            {"ComboBox", IDC_SET_LINE_WIDTH, "", 44, 30, 116, 120, box, 0},
            {"Button", IDOK, "确定", 56, 54, 50, 14, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
            {"Button", IDCANCEL, "取消", 110, 54, 50, 14, child | WS_TABSTOP | BS_PUSHBUTTON, 0},
        };
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {dialog};
        return t;
    }();
    return table;
}

}  // namespace

CDlgSetLineStyle::CDlgSetLineStyle(ColorItem& item, CWnd* pParent)
    : CQuorBaseDialog(IDD_SET_LINE_STYLE, pParent), m_item(item)
{
    static const bool registered = (KxRegisterResources(&SetLineStyleTable()), true);
    (void)registered;
}

BOOL CDlgSetLineStyle::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_penStyles.SubclassDlgItem(IDC_SET_LINE_PEN_STYLE, this);
    m_widths.SubclassDlgItem(IDC_SET_LINE_WIDTH, this);
    FillLineWidths(m_widths);
    FillPenStyles(m_penStyles);
    SelectLineValue(m_widths, m_item.m_value2);
    SelectLineValue(m_penStyles, m_item.m_value1);
    return TRUE;
}

// A box without a selection leaves its field as it was.
void CDlgSetLineStyle::OnOK()
{
    int value = 0;
    if (SelectedLineValue(m_widths, value))
        m_item.m_value2 = value;
    if (SelectedLineValue(m_penStyles, value))
        m_item.m_value1 = value;
    CQuorBaseDialog::OnOK();
}
