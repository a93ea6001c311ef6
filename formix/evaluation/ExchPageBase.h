// The common part of the system-test sheet's pages: each edits one settings
// record of the sheet's calculation and hands it back on leaving.
#pragma once

#include "TypedNumber.h"

#include <SheetBaseDialog.h>

#include <string>

class CExchCalcMain;
struct ExchSettingsRecord;

class CExchPageBase : public CPageBaseDialog {
public:
    CExchPageBase(UINT templateId, CWnd* parent) : CPageBaseDialog(templateId, parent) {}

    // Reads, checks and stores the controls, then applies; nonzero on success.
    virtual int SaveControls() { return 0; }
    // Takes a copy of a record of the page's kind; 1 when taken.
    virtual int SetRecord(const ExchSettingsRecord*) { return 0; }
    // Hands the page's record to calc, null meaning the current calculation; 0 without one.
    virtual int Apply(CExchCalcMain* calc = nullptr);
    // As Apply, and the optimisation table follows a changed formula.
    virtual int ApplyAndRebuildParams(CExchCalcMain* calc = nullptr) { return Apply(calc); }
    // The record the page edits; null while it has none.
    virtual const ExchSettingsRecord* Record() const { return nullptr; }

    // "系统评测-" + the formula's name + "-" + part, without a formula "系统评测-" + part.
    static std::string CaptionFor(const CExchCalcMain* calc, const std::string& part);

protected:
    CExchCalcMain* Calc() const;
    // The caption of the sheet while the page is shown.
    void ShowCaption(const std::string& title);
    // A warning box titled "评测系统提示"; gives 0 for the caller to return.
    int Warn(const char* text);
    // The edit's number in out; false, after a warning with the edit
    // focused, when its text is not a number that Number holds.
    template <class Number>
    bool ReadNumberField(UINT id, Number& out)
    {
        std::string text;
        GetDlgItemText(int(id), text);
        const std::optional<Number> number = ReadTypedNumber<Number>(text);
        if (number)
            out = *number;
        else
            RefuseNumberField(id);
        return number.has_value();
    }
    void RefuseNumberField(UINT id);
    // Enter goes to the sheet, so that it steps on or runs.
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
