// The two dialogs that set the big-order band (hundreds of hands, lower
// inclusive, upper exclusive, 4 <= lower < upper <= 30000): the modeless
// "大单" with a big-order grid of its own, and the modal band editor of
// the panel's big-order header.
#pragma once

#include "GridMassData.h"

#include <QuorBaseDialog.h>

// The refusal of a band, or null when it is valid.
const char* MassBandRefusal(int lower, int upper);

class CDlgMassData : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgMassData)
public:
    // instance: the caller's program-wide pointer, cleared when the
    // dialog goes.
    CDlgMassData(CWnd* parent, CQuorBaseDialog** instance);
    ~CDlgMassData() override;

    // The modeless window over the parent given at construction.
    BOOL CreateModeless() override { return Create(IDD_MASS_DATA_TEMPLATE, m_pParentWnd); }
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnApply();

    static constexpr UINT IDD_MASS_DATA_TEMPLATE = 10152;

    CGridMassData m_grid;
    int16_t m_lower = 0;
    int16_t m_upper = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void ShowGridBand();
};

class CDlgMassSetting : public CQuorBaseDialog {
    DECLARE_DYNCREATE(CDlgMassSetting)
public:
    explicit CDlgMassSetting(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int32_t m_lower = 0;
    int32_t m_upper = 0;
    // The caller's settings block; its band receives the result.
    MassSettings* m_pSettings = nullptr;
};

// Shows a band's refusal over a window ("错误", error icon).
void ShowMassBandRefusal(CWnd* owner, const char* text);
