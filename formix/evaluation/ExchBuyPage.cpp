/*
 * Shows an ExchBuySettings record in the page's controls and reads it back. Refresh fills the
 * controls from the record and the current formula, OnCommand rebuilds the dependent lists and
 * labels when a selection changes, and SaveControls checks the input, stores it in m_record and
 * passes it on through Apply. The value lists depend on each other: the line decides what the
 * first value offers, and the first value what the second offers. Formulas of a kind other than
 * kTech hide the condition controls and get fixed line names instead.
 */
#include "ExchBuyPage.h"

#include "ExchCalcMain.h"

#include <Expression.h>

#include <kxplat/Button.h>
#include <kxplat/ComboBox.h>
#include <kxplat/DateTime.h>
#include <kxplat/Time.h>

#include <cstdio>
#include <cstdlib>

namespace exch_buy_page {

// The position in this list is the operator code stored in condition.op, and IsBuy switches on the
// same numbers, so entries must not be reordered.
constexpr const char* kOperators[] = {"大于", "小于", "等于", "介于", "上穿", "下破", "维持", "保持"};
// The position is buyMode, matching the cases in BuyStock and the rows of kAmountTexts.
constexpr const char* kBuyModes[] = {"全部资金买入", "部分资金买入", "固定资金买入", "固定股数买入"};
// The position is repeatMode: 0 refuses a further buy, 1 repeats the amount, 2 lowers it and 3
// raises it.
constexpr const char* kRepeatModes[] = {"不再买入", "同等买入", "递减买入", "递增买入"};
// Stands for a formula's unnamed line. FillRequest compares with the same text and turns it into
// an empty name, so both must stay equal.
constexpr const char* kFirstLine = "第1条指标线";

// The amount's label and unit by buy mode; mode 0 hides them.
constexpr struct {
    const char* label;
    const char* unit;
} kAmountTexts[] = {{nullptr, nullptr}, {"每次投入", "%的可用资金"}, {"每次投入", "元资金"}, {"每次买入", "股"}};

// The repeat percent's label by repeat mode; null hides it.
constexpr const char* kRepeatTexts[] = {nullptr, nullptr, "较上次递减百分之", "较上次递增百分之"};

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// 20240315 gives year 2024, then 202403 % 100 = month 3, and 20240315 % 100 = day 15.
SYSTEMTIME DateOf(int32_t yyyymmdd)
{
    SYSTEMTIME t{};
    t.wYear = WORD(yyyymmdd / 10000);
    t.wMonth = WORD(yyyymmdd / 100 % 100);
    t.wDay = WORD(yyyymmdd % 100);
    return t;
}

// Drops the time of day, so that the test period is taken from two plain dates.
SYSTEMTIME DateOnly(SYSTEMTIME t)
{
    t.wHour = t.wMinute = t.wSecond = t.wMilliseconds = 0;
    return t;
}

std::vector<std::string> OutputNames(CExpression* formula)
{
    std::string params;
    std::vector<OutputLineRecord> lines;
    formula->GetOutputLines(params, lines);
    std::vector<std::string> names;
    for (const OutputLineRecord& line : lines)
        names.emplace_back(line.name);
    return names;
}

}  // namespace exch_buy_page

// The control must exist, as the result is dereferenced; Show and Enable accept a missing one.
CComboBox& CExchBuyPage::Combo(UINT id) const { return *static_cast<CComboBox*>(GetDlgItem(int(id))); }

std::string CExchBuyPage::Text(UINT id) const
{
    std::string text;
    GetDlgItemText(int(id), text);
    return text;
}

void CExchBuyPage::Show(UINT id, bool shown)
{
    if (CWnd* control = GetDlgItem(int(id)))
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CExchBuyPage::Enable(UINT id, bool enabled)
{
    if (CWnd* control = GetDlgItem(int(id)))
        control->EnableWindow(enabled);
}

// Refuses a record of another type with 0. Before the window exists the record is just stored, and
// OnInitPage shows it later.
int CExchBuyPage::SetRecord(const ExchSettingsRecord* record)
{
    const auto* buy = dynamic_cast<const ExchBuySettings*>(record);
    if (!buy)
        return 0;
    m_record.CopyFrom(*buy);
    if (m_hWnd)
        Refresh();
    return 1;
}

int CExchBuyPage::OnInitPage()
{
    using namespace exch_buy_page;
    for (const char* text : kOperators)
        Combo(kOperator).AddString(text);
    for (const char* text : kBuyModes)
        Combo(kBuyMode).AddString(text);
    for (const char* text : kRepeatModes)
        Combo(kRepeatMode).AddString(text);
    const SYSTEMTIME lowest = DateOf(19780101), highest = DateOf(20380101);
    SYSTEMTIME yearBefore{}, today{};
    DefaultTestPeriod(yearBefore, today);
    const ExchProcessValues& dates = ExchGlobals();
    // A record with no test days has no period yet, so the pickers show the default one instead of
    // the global dates.
    const bool stored = m_record.testDays != 0;
    const SYSTEMTIME shown[] = {stored ? DateOf(dates.beginDate) : yearBefore, stored ? DateOf(dates.endDate) : today};
    const UINT pickers[] = {kBegin, kEnd};
    for (int i = 0; i < 2; ++i) {
        auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(int(pickers[i])));
        picker->SetRange(&lowest, &highest);
        picker->SetFormat("yyyy年MM月dd日 dddd");
        picker->SetTime(&shown[i]);
    }
    Refresh();
    return 1;
}

void CExchBuyPage::OnSetActive(CPageBaseDialog*, int)
{
    ShowCaption("买入设置");
    Refresh();
}

// The order matters. ShowOperator rebuilds the value lists from the selected line, and both it and
// ShowBuyMode write default texts such as "5" and "30"; LoadValues comes last to replace them with
// the record's values.
void CExchBuyPage::Refresh()
{
    FillLines();
    SelectText(kLine, m_record.lineName);
    ShowOperator(m_record.condition.op);
    ShowBuyMode(m_record.buyMode);
    LoadValues();
}

void CExchBuyPage::FillLines()
{
    CComboBox& lines = Combo(kLine);
    lines.ResetContent();
    CExchCalcMain* calc = Calc();
    CExpression* formula = calc ? calc->Settings().header.formula : nullptr;
    if (!formula)
        return;
    std::vector<std::string> names = exch_buy_page::OutputNames(formula);
    // A formula without lines, or with one unnamed line, still gets an entry that can be selected.
    if (names.empty() || (names.size() == 1 && names[0].empty()))
        names = {exch_buy_page::kFirstLine};
    for (const std::string& name : names)
        lines.AddString(name.c_str());
}

// A text that is no list item, such as a typed "12.5", goes into the edit part. The line box takes
// no free text: there, as with an empty text, the first item is selected.
void CExchBuyPage::SelectText(UINT id, const std::string& text)
{
    CComboBox& combo = Combo(id);
    const int found = text.empty() ? -1 : combo.FindStringExact(-1, text.c_str());
    if (found >= 0) {
        combo.SetCurSel(found);
    } else if (id != kLine && !text.empty()) {
        combo.SetCurSel(-1);
        combo.SetWindowText(text.c_str());
    } else if (combo.GetCount() > 0) {
        combo.SetCurSel(0);
    }
}

void CExchBuyPage::FillOthers(UINT from, UINT to)
{
    const CComboBox& source = Combo(from);
    CComboBox& target = Combo(to);
    std::string selected;
    // The selected item wins; without a selection the typed text decides what is left out.
    if (source.GetCurSel() >= 0)
        source.GetLBText(source.GetCurSel(), selected);
    else
        selected = Text(from);
    // A typed text that matches no item by prefix excludes nothing.
    const int excluded = selected.empty() ? -1 : source.FindString(-1, selected.c_str());
    target.ResetContent();
    for (int i = 0; i < source.GetCount(); ++i) {
        if (i == excluded)
            continue;
        std::string item;
        source.GetLBText(i, item);
        target.AddString(item.c_str());
    }
    target.SetWindowText("5");
}

void CExchBuyPage::ShowOperator(int op)
{
    CExchCalcMain* calc = Calc();
    CExpression* formula = calc ? calc->Settings().header.formula : nullptr;
    // Such a formula has no condition to choose. Its first two output names are taken when it has
    // at least two, otherwise ENTERLONG and EXITLONG.
    if (formula && formula->GetKind() != CExpression::kTech) {
        const std::vector<std::string> names = exch_buy_page::OutputNames(formula);
        const bool own = names.size() > 1;
        m_record.lineName = own ? names[0] : "ENTERLONG";
        m_record.condition.operand1 = own ? names[1] : "EXITLONG";
        for (UINT id : {kLine, kOperator, kValue1, kValue2, kBetweenLabel, kValue2Label})
            Show(id, false);
        return;
    }
    for (UINT id : {kLine, kOperator, kValue1})
        Show(id, true);
    // An op past kFallBelowAfter has no list entry and clears the selection.
    Combo(kOperator).SetCurSel(op <= UnionCompare::kFallBelowAfter ? op : -1);
    const bool between = op == UnionCompare::kBetween;
    const bool lasting = op == UnionCompare::kCrossAboveAfter || op == UnionCompare::kFallBelowAfter;
    Show(kValue2, between || lasting);
    Show(kValue2Label, between || lasting);
    Show(kBetweenLabel, between);
    if (between)
        SetDlgItemText(kValue2Label, "与");
    else if (lasting)
        SetDlgItemText(kValue2Label, op == UnionCompare::kCrossAboveAfter ? "周期后上穿" : "周期后下破");
    // Must follow the SetCurSel above, because OnLineChanged reads the operator back from the
    // combo box.
    OnLineChanged();
}

void CExchBuyPage::OnLineChanged()
{
    const int op = Combo(kOperator).GetCurSel();
    // For these two operators the first value is a number of bars, so its list is emptied and the
    // other lines are offered as the second value.
    if (op == UnionCompare::kCrossAboveAfter || op == UnionCompare::kFallBelowAfter) {
        Combo(kValue1).ResetContent();
        SetDlgItemText(kValue1, "5");
        FillOthers(kLine, kValue2);
        return;
    }
    FillOthers(kLine, kValue1);
    if (op == UnionCompare::kBetween)
        FillOthers(kValue1, kValue2);
}

void CExchBuyPage::ShowBuyMode(int mode)
{
    // A mode outside 0 to 3, such as -1 for no selection, is treated as mode 0.
    const auto& texts = exch_buy_page::kAmountTexts[mode >= 0 && mode < 4 ? mode : 0];
    for (UINT id : {kAmountLabel, kAmount, kAmountUnit})
        Show(id, texts.label != nullptr);
    if (texts.label) {
        SetDlgItemText(kAmountLabel, texts.label);
        SetDlgItemText(kAmountUnit, texts.unit);
    }
    // A starting value for a newly chosen mode; during Refresh it is overwritten by LoadValues.
    SetDlgItemText(kAmount, "30");
    const bool repeats = texts.label != nullptr;
    if (!repeats) {
        for (UINT id : {kRepeatMode, kRepeatPercent, kIgnore, kIgnoreCount})
            Enable(id, false);
        return;
    }
    Enable(kRepeatMode, true);
    Enable(kRepeatPercent, true);
    ShowRepeatMode(Combo(kRepeatMode).GetCurSel());
}

// The percentage is shown for modes 2 and 3 only, while the ignore rule is available from mode 1
// on. No selection, -1, hides and disables them all.
void CExchBuyPage::ShowRepeatMode(int mode)
{
    const char* label = mode >= 0 && mode < 4 ? exch_buy_page::kRepeatTexts[mode] : nullptr;
    Show(kRepeatLabel, label != nullptr);
    Show(kRepeatPercent, label != nullptr);
    if (label)
        SetDlgItemText(kRepeatLabel, label);
    Enable(kIgnore, mode > 0);
    Enable(kIgnoreCount, mode > 0);
}

void CExchBuyPage::LoadValues()
{
    using exch_buy_page::Format;
    CheckDlgButton(kExcludeForced, m_record.excludeForcedCloses ? BST_CHECKED : BST_UNCHECKED);
    SelectText(kValue1, m_record.condition.operand1);
    SelectText(kValue2, m_record.condition.operand2);
    Combo(kBuyMode).SetCurSel(m_record.buyMode);
    SetDlgItemText(kAmount, Format("%.2f", m_record.buyAmount).c_str());
    Combo(kRepeatMode).SetCurSel(m_record.repeatMode);
    SetDlgItemText(kRepeatPercent, Format("%.2f", m_record.repeatPercent).c_str());
    CheckDlgButton(kIgnore, m_record.repeatRule ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kIgnoreCount, std::to_string(m_record.repeatCount).c_str());
}

BOOL CExchBuyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Typing into the first value makes no selection change, so leaving the field also rebuilds
    // the second list.
    if (code == CBN_SELCHANGE || (id == kValue1 && code == CBN_KILLFOCUS)) {
        switch (id) {
        case kOperator: ShowOperator(Combo(kOperator).GetCurSel()); return TRUE;
        case kLine: OnLineChanged(); return TRUE;
        case kValue1: FillOthers(kValue1, kValue2); return TRUE;
        case kBuyMode: ShowBuyMode(Combo(kBuyMode).GetCurSel()); return TRUE;
        case kRepeatMode: ShowRepeatMode(Combo(kRepeatMode).GetCurSel()); return TRUE;
        default: break;
        }
    }
    return CExchPageBase::OnCommand(wParam, lParam);
}

int CExchBuyPage::OnKillActive(int direction)
{
    // A negative direction leaves the page without reading or checking its controls.
    if (direction < 0)
        return 1;
    UpdateData(TRUE);
    return SaveControls();
}

int CExchBuyPage::SaveControls()
{
    m_record.excludeForcedCloses = IsDlgButtonChecked(kExcludeForced) == BST_CHECKED;
    m_record.repeatRule = IsDlgButtonChecked(kIgnore) == BST_CHECKED;
    SYSTEMTIME begin{}, end{};
    static_cast<CDateTimeCtrl*>(GetDlgItem(kBegin))->GetTime(&begin);
    static_cast<CDateTimeCtrl*>(GetDlgItem(kEnd))->GetTime(&end);
    // The period is stored in m_record here; a result of 0 or less is refused with a warning.
    if (TakeTestPeriod(exch_buy_page::DateOnly(begin), exch_buy_page::DateOnly(end), m_record) <= 0)
        return Warn("测试时间长度不能为0!");
    // The typed numbers are all read before any of them is stored.
    int16_t repeatCount = m_record.repeatCount;
    // The count is read and checked only while the rule is on; otherwise the stored one is kept.
    if (m_record.repeatRule) {
        if (Text(kIgnoreCount).empty())
            return Warn("请填写忽略周期");
        if (!ReadNumberField(kIgnoreCount, repeatCount))
            return 0;
        if (repeatCount < 1)
            return Warn("忽略周期必须大于0");
    }
    float repeatPercent = 0;
    float buyAmount = 0;
    if (!ReadNumberField(kRepeatPercent, repeatPercent) || !ReadNumberField(kAmount, buyAmount))
        return 0;
    m_record.repeatCount = repeatCount;
    m_record.repeatPercent = repeatPercent;
    m_record.buyAmount = buyAmount;
    m_record.buyMode = int16_t(Combo(kBuyMode).GetCurSel());
    m_record.repeatMode = int16_t(Combo(kRepeatMode).GetCurSel());
    CExchCalcMain* calc = Calc();
    CExpression* formula = calc ? calc->Settings().header.formula : nullptr;
    // The formula's kind decides how the condition is built, so nothing can be applied without
    // one.
    if (!formula)
        return Warn("公式数据不正确!");
    UnionCompare& condition = m_record.condition;
    switch (formula->GetKind()) {
    case CExpression::kSystem:
        TakeSystemsOwnRules(m_record);
        return Apply();
    // For this kind and the next, the operator comes from the formula, not the hidden combo box.
    // IsBuy treats 8 and 10 alike: the line gives a signal when its whole part is not 0.
    case CExpression::kKColor: condition.op = 10; break;
    case CExpression::kExplorer: condition.op = 8; break;
    default: condition.op = uint8_t(Combo(kOperator).GetCurSel()); break;
    }
    condition.operand1 = Text(kValue1);
    condition.operand2 = Text(kValue2);
    m_record.lineName = Text(kLine);
    return Apply();
}
