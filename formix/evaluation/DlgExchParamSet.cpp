/*
 * Edits the ranges and the selection of a formula's parameters on a copy, m_copy, and writes them
 * to the caller's object only when OnConfirm accepts them. Each parameter is a row of one check
 * box and three fields, whose control ids are computed from the row number. Every accepted change
 * goes straight into m_copy and renews the number of calculations shown. While OnInitDialog fills
 * the fields, m_filling keeps their change notices from being taken for typing.
 */
#include "DlgExchParamSet.h"

#include "EvaluationResources.h"
#include "ExchCalcMain.h"

#include <kxplat/Button.h>
#include <kxplat/MessageBox.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace exch_param_set {
constexpr char kTitle[] = "评测系统提示";
constexpr double kSmallestStep = 0.001;

// The step shown for a row whose own step is (about) zero.
double ShownStep(const ExchParamRange& range)
{
    // The sign is ignored here, so a negative step is shown as it is and left for RangeFault to
    // refuse.
    if (std::fabs(range.step) > kSmallestStep)
        return range.step;
    // A twentieth of the range, rounded to a whole number: 10 to 60 gives 2.5 + 0.5 = 3. A range
    // of less than 10 gives 0.
    return std::trunc(std::fabs(range.maximum - range.minimum) * 0.05 + 0.5);
}

// A typed number; what does not start with one reads as 0.
double FieldNumber(const std::string& text)
{
    // Text after the number is ignored, so "12abc" reads as 12. strtod also takes "inf" and "nan"
    // and overflows to infinity; those become 0.
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(value) ? 0.0 : value;
}
}  // namespace exch_param_set

BEGIN_MESSAGE_MAP(CDlgExchParamSet, CQuorBaseDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgExchParamSet::kFirstCheck, CDlgExchParamSet::kFirstCheck + CDlgExchParamSet::kRows - 1,
                     &CDlgExchParamSet::OnRowCheck)
    ON_CONTROL_RANGE(EN_CHANGE, CDlgExchParamSet::kFirstField, CDlgExchParamSet::kLastField,
                     &CDlgExchParamSet::OnFieldChange)
    ON_COMMAND(CDlgExchParamSet::kConfirm, &CDlgExchParamSet::OnConfirm)
END_MESSAGE_MAP()

CDlgExchParamSet::CDlgExchParamSet(ExchOptParams* params, CWnd* parent)
    : CQuorBaseDialog(IDD, parent), m_target(params)
{
    // The caller's object is not owned and must live until OnConfirm has written to it; it may be
    // null.
    RegisterEvaluationResources();
    if (params)
        m_copy.CopyFrom(*params);
}

// Limits the rows to those the dialog has controls for; 0 when the copy is not valid.
int32_t CDlgExchParamSet::RowCount() const
{
    return std::min<int32_t>(m_copy.IsValid() ? m_copy.count : 0, kRows);
}

// Ids go up by ten per row: row 2, field 1 is kFirstField + 21.
void CDlgExchParamSet::ShowRow(int row, bool show)
{
    const int command = show ? SW_SHOW : SW_HIDE;
    GetDlgItem(UINT(kFirstCheck + row))->ShowWindow(command);
    for (int field = 0; field < 3; ++field) {
        GetDlgItem(UINT(kFirstLabel + 10 * row + field))->ShowWindow(command);
        GetDlgItem(UINT(kFirstField + 10 * row + field))->ShowWindow(command);
    }
}

// The check box is left enabled, so that a row switched off can be selected again.
void CDlgExchParamSet::EnableRow(int row, bool enable)
{
    for (int field = 0; field < 3; ++field) {
        GetDlgItem(UINT(kFirstLabel + 10 * row + field))->EnableWindow(enable);
        GetDlgItem(UINT(kFirstField + 10 * row + field))->EnableWindow(enable);
    }
}

void CDlgExchParamSet::ShowCount()
{
    char text[128];
    std::snprintf(text, sizeof text, "总共要进行%lld次计算", static_cast<long long>(m_copy.CombinationCount()));
    SetDlgItemText(kCountText, text);
}

BOOL CDlgExchParamSet::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    const int32_t rows = RowCount();
    for (int row = 0; row < kRows; ++row)
        ShowRow(row, row < rows);
    if (rows == 0) {
        SetDlgItemText(kCountText, "无参数，无法进行优化设置!");
        return TRUE;
    }
    // Setting an edit's text sends EN_CHANGE. Without this flag OnFieldChange would read a
    // half-filled row and store 0 for the fields still empty.
    m_filling = true;
    for (int row = 0; row < rows; ++row) {
        const ExchParamRange& range = m_copy.ranges[size_t(row)];
        SetDlgItemText(UINT(kFirstCheck + row), range.name);
        // Only the display gets the replacement step; m_copy keeps its own until a field of the
        // row is edited.
        const double values[] = {range.minimum, range.maximum, exch_param_set::ShownStep(range)};
        for (int field = 0; field < 3; ++field)
            SetDlgItemText(UINT(kFirstField + 10 * row + field), TrimmedValueText(values[field]).c_str());
        const bool selected = m_copy.IsSelected(row);
        EnableRow(row, selected);
        CheckDlgButton(UINT(kFirstCheck + row), selected ? BST_CHECKED : BST_UNCHECKED);
    }
    m_filling = false;
    ShowCount();
    return TRUE;
}

void CDlgExchParamSet::OnRowCheck(UINT id)
{
    const int row = int(id) - kFirstCheck;
    if (row >= RowCount())
        return;
    changed = 1;
    const bool selected = IsDlgButtonChecked(id) == BST_CHECKED;
    EnableRow(row, selected);
    m_copy.selected[size_t(row)] = selected ? 'y' : 'n';
    ShowCount();
}

void CDlgExchParamSet::OnFieldChange(UINT id)
{
    // Reverses the id layout: 40021 gives 21 / 10 - 1 = row 1. Ids under 40010 give -1 and are
    // dropped. It must change together with kFirstField.
    const int row = (int(id) - 40000) / 10 - 1;
    if (m_filling || row < 0 || row >= RowCount())
        return;
    changed = 1;
    double values[3];
    // All three fields are read whichever one changed, so editing the minimum also stores the step
    // that is shown.
    for (int field = 0; field < 3; ++field) {
        std::string text;
        GetDlgItemText(UINT(kFirstField + 10 * row + field), text);
        values[field] = exch_param_set::FieldNumber(text);
    }
    ExchParamRange& range = m_copy.ranges[size_t(row)];
    range.minimum = values[0], range.maximum = values[1], range.step = values[2];
    ShowCount();
}

// The first selected row whose range cannot be walked from its minimum up
// to its maximum, as a message naming it; empty when every row can.
std::string CDlgExchParamSet::RangeFault() const
{
    // Rows that are not selected may hold any range. Equal ends and a step of 0 pass.
    for (int32_t row = 0; row < RowCount(); ++row) {
        const ExchParamRange& range = m_copy.ranges[size_t(row)];
        if (!m_copy.IsSelected(row))
            continue;
        if (range.minimum > range.maximum)
            return std::string(range.name) + "的最小值不能大于最大值!\n请您重新设置!";
        if (range.step < 0)
            return std::string(range.name) + "的测试步长不能小于0!\n请您重新设置!";
    }
    return {};
}

void CDlgExchParamSet::OnConfirm()
{
    if (const std::string fault = RangeFault(); !fault.empty()) {
        ::MessageBox(m_hWnd, fault.c_str(), exch_param_set::kTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    // The count must stay below the limit; reaching it is refused too, and the dialog stays open
    // with the entries kept.
    if (m_copy.CombinationCount() >= kMostCalculations) {
        char text[128];
        std::snprintf(text, sizeof text, "优化计算次数不能大于%d次!\n请您重新设置!", int(kMostCalculations));
        ::MessageBox(m_hWnd, text, exch_param_set::kTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    // The one place where the caller's object changes; leaving the dialog any earlier keeps its
    // old ranges.
    if (m_target)
        m_target->CopyFrom(m_copy);
    EndDialog(IDOK);
}
