// Page ② of the system-test sheet: the test period, the buy condition over
// the formula's lines, how much is bought and what repeated signals do.
#pragma once

#include "ExchPageBase.h"
#include "ExchSettings.h"

#include <string>
#include <vector>

class CComboBox;

class CExchBuyPage : public CExchPageBase {
public:
    enum {
        IDD = 135,
        kBegin = 1019, kEnd = 1020, kExcludeForced = 1838,
        kLine = 1351, kOperator = 1465, kValue1 = 1258, kValue2 = 1278, kValue2Label = 1805, kBetweenLabel = 1806,
        kBuyMode = 1407, kAmountLabel = 1835, kAmount = 1834, kAmountUnit = 1836,
        kRepeatMode = 1839, kRepeatLabel = 1871, kRepeatPercent = 1841, kIgnore = 1847, kIgnoreCount = 1840,
        kIgnoreLabel = 1872,
    };

    explicit CExchBuyPage(CWnd* parent) : CExchPageBase(IDD, parent) {}

    int SaveControls() override;
    int SetRecord(const ExchSettingsRecord* record) override;
    const ExchSettingsRecord* Record() const override { return &m_record; }
    const ExchBuySettings& Settings() const { return m_record; }

    int OnInitPage() override;
    void OnSetActive(CPageBaseDialog* previous, int direction) override;
    int OnKillActive(int direction) override;
    // Lines, condition and amounts again from the record and the formula.
    void Refresh();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CComboBox& Combo(UINT id) const;
    std::string Text(UINT id) const;
    void FillLines();
    // Selects text, or for the editable values puts it into the edit part.
    void SelectText(UINT id, const std::string& text);
    // The items of from except its selected one, into to; the text becomes "5".
    void FillOthers(UINT from, UINT to);
    void ShowOperator(int op);
    void OnLineChanged();
    void ShowBuyMode(int mode);
    void ShowRepeatMode(int mode);
    void LoadValues();
    void Show(UINT id, bool shown);
    void Enable(UINT id, bool enabled);

    ExchBuySettings m_record;
};
