/*
 * Keeps a combo box of default periods in step with ten check boxes that disable periods. A click
 * on a check box goes to RebuildDefaultList, which reads the boxes into m_disabled and refills the
 * combo with the periods left. GetDefaultPeriodBit turns the combo's text back into a bit through
 * kFormulaPeriods, so the names in that table serve both as list text and as lookup keys. OK and
 * Cancel only hide the window, so its controls keep their state for later queries.
 */
#include "FormulaPeriodDlg.h"

#include <TextTools.h>

#include <kxplat/MessageBox.h>

const std::array<FormulaPeriod, 10> kFormulaPeriods = {{
    {"分笔成交", 1452, 0x001},
    {"1分钟线", 1453, 0x002},
    {"5分钟线", 1454, 0x004},
    {"15分钟线", 1455, 0x008},
    {"30分钟线", 1456, 0x010},
    {"60分钟线", 1457, 0x020},
    {"日线", 1458, 0x040},
    {"周线", 1459, 0x080},
    {"月线", 1460, 0x100},
    {"多日线", 1461, 0x200},
}};

namespace periodlg {
constexpr const char* kDayLine = "日线";
}

uint16_t PeriodBitOfName(const std::string& name)
{
    const std::string trimmed = TrimBlanks(name);
    for (const FormulaPeriod& period : kFormulaPeriods)
        if (trimmed == period.name)
            return period.bit;
    return 0;
}

// The range has to cover the checkBox ids of kFormulaPeriods, 1452 to 1461.
BEGIN_MESSAGE_MAP(CFormulaPeriodDlg, CQuorBaseDialog)
    ON_COMMAND_RANGE(1452, 1461, &CFormulaPeriodDlg::RebuildDefaultList)
END_MESSAGE_MAP()

BOOL CFormulaPeriodDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_defaultPeriod.SubclassDlgItem(kDefaultPeriodBox, this);
    RebuildDefaultList(0);
    SelectName(periodlg::kDayLine);
    return TRUE;
}

std::string CFormulaPeriodDlg::SelectedName() const
{
    const int selected = m_defaultPeriod.GetCurSel();
    if (selected < 0)
        return {};
    std::string name;
    m_defaultPeriod.GetLBText(selected, name);
    return TrimBlanks(name);
}

void CFormulaPeriodDlg::SelectName(const std::string& name)
{
    m_defaultPeriod.SetCurSel(m_defaultPeriod.FindStringExact(-1, name.c_str()));
}

void CFormulaPeriodDlg::ReadDisabled()
{
    for (size_t i = 0; i < kFormulaPeriods.size(); ++i)
        m_disabled[i] = IsDlgButtonChecked(int(kFormulaPeriods[i].checkBox)) == BST_CHECKED;
}

void CFormulaPeriodDlg::Reset()
{
    m_disabled.fill(0);
    if (!GetSafeHwnd())
        return;
    for (const FormulaPeriod& period : kFormulaPeriods)
        CheckDlgButton(int(period.checkBox), BST_UNCHECKED);
    m_defaultPeriod.SetCurSel(-1);
    // The rebuild reads the check boxes again, so they are cleared first; otherwise m_disabled
    // would be refilled from the old ticks.
    RebuildDefaultList(0);
    SelectName(periodlg::kDayLine);
}

void CFormulaPeriodDlg::RebuildDefaultList(UINT)
{
    // Read before ResetContent empties the combo and loses the selection.
    const std::string remembered = SelectedName();
    ReadDisabled();
    m_defaultPeriod.ResetContent();
    for (size_t i = 0; i < kFormulaPeriods.size(); ++i)
        if (!m_disabled[i])
            m_defaultPeriod.AddString(kFormulaPeriods[i].name);
    // A remembered period that is now disabled leaves nothing selected.
    SelectName(remembered.empty() ? periodlg::kDayLine : remembered);
}

uint16_t CFormulaPeriodDlg::GetDefaultPeriodBit()
{
    // Without a window there are no controls to read, and 0 stands for no period.
    if (!GetSafeHwnd())
        return 0;
    ReadDisabled();
    return PeriodBitOfName(SelectedName());
}

void CFormulaPeriodDlg::OnOK()
{
    ReadDisabled();
    if (m_defaultPeriod.GetCurSel() < 0) {
        ::MessageBox(m_hWnd, "请选择默认周期，谢谢！", "禁用周期", MB_OK | MB_ICONINFORMATION);
        return;
    }
    ShowWindow(SW_HIDE);
}

void CFormulaPeriodDlg::OnCancel() { ShowWindow(SW_HIDE); }
