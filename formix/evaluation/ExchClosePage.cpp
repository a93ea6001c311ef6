/*
 * Moves the closing rules between a settings record and the page's controls, driven by tables that
 * pair control ids with record members. SetRecord takes a record in, OnSetActive shows it, and
 * leaving the page other than backwards runs FailedCheck and then SaveControls. SaveControls reads
 * the controls back into m_record and ends with Apply.
 */
#include "ExchClosePage.h"

#include <kxplat/Button.h>

#include <cmath>
#include <cstdio>

namespace exch_close_page {

// A checked rule with a required edit: its messages when the edit is empty or too small.
struct RequiredValue {
    UINT check;
    UINT edit;
    double minimum;  // the smallest accepted value
    const char* emptyText;
    const char* tooSmallText;
};
constexpr RequiredValue kRequiredValues[] = {
    {CExchClosePage::kAfterBars, CExchClosePage::kAfterBarsCount, 1, "平仓周期不能为空", "平仓周期必须大于0"},
    {CExchClosePage::kTakeProfit, CExchClosePage::kTakeProfitPercent, 1e-9, "目标利润止赢不能为空",
     "目标利润止赢必须大于0"},
    {CExchClosePage::kStopLoss, CExchClosePage::kStopLossPercent, 1e-9, "损失止损不能为空", "最大损失止损必须大于0"},
};

// Paired by index with kFlags: kChecks[3], the fall-back box, belongs to kFlags[3], fallBack. A
// new rule needs an entry at the same position in both.
constexpr UINT kChecks[] = {CExchClosePage::kAfterBars, CExchClosePage::kTakeProfit, CExchClosePage::kStopLoss,
                            CExchClosePage::kFallBack, CExchClosePage::kSideways};
constexpr int32_t ExchCloseSettings::*kFlags[] = {&ExchCloseSettings::closeAfterBars, &ExchCloseSettings::takeProfit,
                                                  &ExchCloseSettings::stopLoss, &ExchCloseSettings::fallBack,
                                                  &ExchCloseSettings::sideways};

// The edits read as whole numbers: digits after a point are dropped.
constexpr struct {
    UINT edit;
    float ExchCloseSettings::*value;
} kWholeFloats[] = {{CExchClosePage::kAfterBarsCount, &ExchCloseSettings::barsToClose},
                    {CExchClosePage::kTakeProfitPercent, &ExchCloseSettings::takeProfitPercent},
                    {CExchClosePage::kStopLossPercent, &ExchCloseSettings::stopLossPercent}};
// 16-bit edits; a decimal is cut.
constexpr struct {
    UINT edit;
    int16_t ExchCloseSettings::*value;
} kShorts[] = {{CExchClosePage::kFallBackBars, &ExchCloseSettings::fallBackBars},
               {CExchClosePage::kFallBackPercent, &ExchCloseSettings::fallBackPercent},
               {CExchClosePage::kSidewaysBars, &ExchCloseSettings::sidewaysBars},
               {CExchClosePage::kSidewaysPercent, &ExchCloseSettings::sidewaysPercent}};

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace exch_close_page

std::string CExchClosePage::Text(UINT id) const
{
    std::string text;
    GetDlgItemText(int(id), text);
    return text;
}

// A null record or one of another type returns 0 and leaves m_record as it was.
int CExchClosePage::SetRecord(const ExchSettingsRecord* record)
{
    const auto* close = dynamic_cast<const ExchCloseSettings*>(record);
    if (!close)
        return 0;
    m_record.CopyFrom(*close);
    return 1;
}

void CExchClosePage::OnSetActive(CPageBaseDialog*, int)
{
    ShowCaption("平仓设置");
    using namespace exch_close_page;
    for (size_t i = 0; i < std::size(kChecks); ++i)
        CheckDlgButton(int(kChecks[i]), m_record.*kFlags[i] ? BST_CHECKED : BST_UNCHECKED);
    // "%.f" rounds to a whole number, so a stored 7.6 appears as 8, and 8 is what a later save
    // reads back.
    for (const auto& field : kWholeFloats)
        SetDlgItemText(int(field.edit), Format("%.f", m_record.*field.value).c_str());
    for (const auto& field : kShorts)
        SetDlgItemText(int(field.edit), std::to_string(m_record.*field.value).c_str());
}

// Required values are checked in table order, so the first failing rule gives the message. Rules
// that are not ticked are skipped, whatever their edits hold.
const char* CExchClosePage::FailedCheck() const
{
    using namespace exch_close_page;
    for (const RequiredValue& rule : kRequiredValues) {
        if (IsDlgButtonChecked(int(rule.check)) != BST_CHECKED)
            continue;
        const std::string text = Text(rule.edit);
        if (text.empty())
            return rule.emptyText;
        // Text that yields no number passes here; SaveControls reads the same edit again and can
        // still refuse it.
        const std::optional<double> value = ReadTypedNumber<double>(text);
        if (value && std::trunc(*value) < rule.minimum)
            return rule.tooSmallText;
    }
    // One ticked rule of the five is enough; with none the test would have no closing condition
    // from this page.
    for (UINT check : kChecks)
        if (IsDlgButtonChecked(int(check)) == BST_CHECKED)
            return nullptr;
    return "平仓条件不能为空";
}

int CExchClosePage::OnKillActive(int direction)
{
    // Going back skips both the checks and the save, so m_record keeps its last stored values.
    if (direction < 0)
        return 1;
    if (const char* failure = FailedCheck())
        return Warn(failure);
    return SaveControls();
}

int CExchClosePage::SaveControls()
{
    using namespace exch_close_page;
    // Every typed number is read into a copy: a refused one stores nothing.
    ExchCloseSettings read;
    // Starting from the stored record keeps whatever the controls below do not overwrite.
    read.CopyFrom(m_record);
    for (size_t i = 0; i < std::size(kChecks); ++i)
        read.*kFlags[i] = IsDlgButtonChecked(int(kChecks[i])) == BST_CHECKED ? 1 : 0;
    for (const auto& field : kWholeFloats) {
        // The member is a float, so the edit is read through an integer first to keep it whole.
        int32_t whole = 0;
        if (!ReadNumberField(field.edit, whole))
            return 0;
        read.*field.value = float(whole);
    }
    for (const auto& field : kShorts)
        if (!ReadNumberField(field.edit, read.*field.value))
            return 0;
    m_record.CopyFrom(read);
    return Apply();
}
