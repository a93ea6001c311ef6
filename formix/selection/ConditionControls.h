// The criterion controls that the condition selection, the condition picker
// and the indicator selection share under the same ids: period, output line
// or field, comparison and operands, with the rules that fill and show them.
#pragma once

#include "SelectionRequest.h"

#include <kxplat/ComboBox.h>

#include <initializer_list>
#include <string>

class CDialog;
class CExpression;

// What the picker tree tells its dialog with WM_USER+104 (wParam).
enum FormulaTreeNotice : WPARAM {
    kTreeChangeFormula = 2,
    kTreeRootChosen = 7,
    kTreeFormulaChosen = 0x800000,
    kTreeCombinationChosen = 0x8000000,
};

// The name of a financial or equity field by its decimal id, from the
// program's field groups ("股本数据" before "财务数据"; the later group
// wins when both hold it); empty when neither does.
std::string GetFieldName(const std::string& fieldId);
// Appends the fields of a group of the program's field groups with their ids
// as item data, leaving out the ids the selection cannot compare.
void AddFieldGroupToCombo(CComboBox& combo, const std::string& group);
// The nine period names.
void FillPeriodCombo(CComboBox& combo);

class ConditionControls {
public:
    enum Id : int {
        kPeriodLabel = 1590,
        kPeriod = 1194,
        kLineLabel = 1812,
        kLine = 1351,
        kSatisfy = 7016,
        kCompare = 1465,
        kOperand1 = 1258,
        kOperand2 = 1278,
        kMiddle = 1805,
        kBetweenEnd = 7015,
    };
    static constexpr int kFieldSeparatorData = -1;
    static constexpr int kAllCompareWords = 6;
    static constexpr int kFieldCompareWords = 4;
    static constexpr char kDayPeriod[] = "日线";
    static constexpr uint16_t kPreselectedField = 11151;

    explicit ConditionControls(CDialog& dialog) : m_dialog(dialog) {}

    // Subclasses the dialog's combos; the period list gets its nine names.
    void Attach();

    void HideAll();
    void Show(std::initializer_list<int> ids, bool show = true);
    void SetPeriod(const std::string& name);
    void SetLineLabel(const char* text);

    // The formula's drawable lines ("第1条指标线" for none or one unnamed),
    // the last one selected, and all six comparison words.
    void FillIndicatorLines(const CExpression& formula);
    // The financial and equity fields, with the quote fields after a
    // separator when asked; field 11151 preselected; the first four words.
    void FillFields(bool withQuoteFields);
    void FillCompareList(int wordCount);

    // The comparison rule: "介于" shows the second operand between "与" and
    // "之间"; both operand lists are emptied and, for formulas with several
    // lines, offer the other lines. `operandText` is what they read then.
    void ApplyCompareRule(int32_t kind, const std::string& operandText = {});

    // What the controls hold for a criterion of the kind and formula name.
    SelectionCriterion Read(int32_t kind, const std::string& formulaName) const;
    // Selects the item's line by its text (kind 18: its field by name),
    // comparison, operands and period.
    void Preset(const UnionItem& item);

    CComboBox& Period() { return m_period; }
    CComboBox& Line() { return m_line; }
    CComboBox& Compare() { return m_compare; }
    CComboBox& Operand(int which) { return which == 0 ? m_operand1 : m_operand2; }

private:
    std::string ComboText(const CComboBox& combo) const;

    CDialog& m_dialog;
    CComboBox m_period;
    CComboBox m_line;
    CComboBox m_compare;
    CComboBox m_operand1;
    CComboBox m_operand2;
};
