// The editor's period settings: periods a formula is not meant for, and the
// default period, among the others, that a compile stores in the formula.
#pragma once

#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>

#include <array>
#include <cstdint>
#include <string>

struct FormulaPeriod {
    const char* name;
    UINT checkBox;
    uint16_t bit;
};
// From 分笔成交 (0x001) to 多日线 (0x200), in bit order.
extern const std::array<FormulaPeriod, 10> kFormulaPeriods;
// The bit of a period name (blanks around it ignored); 0 for none.
uint16_t PeriodBitOfName(const std::string& name);

class CFormulaPeriodDlg : public CQuorBaseDialog {
public:
    enum { IDD = 338 };
    static constexpr UINT kDefaultPeriodBox = 1344;

    explicit CFormulaPeriodDlg(CWnd* parent) : CQuorBaseDialog(IDD, parent) {}

    // Nothing disabled, 日线 the default.
    void Reset();
    uint16_t GetDefaultPeriodBit();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void RebuildDefaultList(UINT checkBox);
    DECLARE_MESSAGE_MAP()

private:
    std::string SelectedName() const;
    void ReadDisabled();
    void SelectName(const std::string& name);

    CComboBox m_defaultPeriod;
    std::array<int, 10> m_disabled{};  // by kFormulaPeriods order
};
