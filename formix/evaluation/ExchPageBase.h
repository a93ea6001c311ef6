// The common part of the system-test sheet's pages: each edits one settings
// record of the sheet's calculation and hands it back on leaving.
#pragma once

#include <SheetBaseDialog.h>

#include <string>

class CExchCalcMain;
struct ExchSettingsRecord;

class CExchPageBase : public CPageBaseDialog {
public:
    CExchPageBase(UINT templateId, CWnd* parent) : CPageBaseDialog(templateId, parent) {}

    // Stores the controls into the page's record.
    virtual void SaveControls() {}
    // Takes a record into the page and its controls.
    virtual void SetRecord(const ExchSettingsRecord*) {}
    // Hands the page's record to the calculation; 0 when it refuses it.
    virtual int Apply();
    // As Apply, and the optimisation table follows a changed formula.
    virtual int ApplyAndRebuildParams() { return Apply(); }
    // The record the page edits; null while it has none.
    virtual const ExchSettingsRecord* Record() const { return nullptr; }

    // "系统评测-" + the formula's name + "-" + part, without a formula "系统评测-" + part.
    static std::string CaptionFor(const CExchCalcMain* calc, const std::string& part);

protected:
    CExchCalcMain* Calc() const;
    // Enter goes to the sheet, so that it steps on or runs.
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
