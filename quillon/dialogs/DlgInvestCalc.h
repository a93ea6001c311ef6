// The stock calculator: break-even price, money invested and returned, fee
// and profit of one trade, and the ex-rights reference price. Modeless, one
// at a time; its fee rate and minimum fee stay in the application profile.
#pragma once

#include <QuorBaseDialog.h>

#include <cstdint>
#include <functional>
#include <string>

// The inputs and the result texts of one calculation.
struct InvestInputs {
    uint32_t quantity = 0;
    std::string feeRate = "5.5";  // per mille
    float minFee = 0;
    float buyPrice = 0;
    float sellPrice = 0;
    float bonusPerShare = 0;
    float rightsPerShare = 0;
    float dividendPerShare = 0;
    float rightsPrice = 0;
    float referencePrice = 0;
};

struct InvestResults {
    std::string breakEven, invested, returned, totalFee, profit, profitRate, exRights;
};

InvestResults CalculateInvestment(const InvestInputs& in);

class CDlgInvestCalc : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgInvestCalc)
public:
    static constexpr const char* kProfileSection = "UserData";
    // Starts a desktop calculator; replaceable where none may be started.
    static std::function<void()>& CalculatorLauncher();

    // Creates the window centred on the parent; the slot holds the dialog
    // while its window lives.
    CDlgInvestCalc(CWnd* pParent, CDlgInvestCalc** ownerSlot);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // "计算(&C)": the dialog stays open.
    void OnOK() override;
    // "关闭" and Esc: the fee settings are kept and the window goes.
    void OnCancel() override;

    std::string m_strCode;
    InvestInputs m_inputs;
    InvestResults m_results;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    void OnReset();
    void OnSystemCalculator();
    void OnCodeLeft();
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Calculate();
    CDlgInvestCalc** m_ppOwnerSlot;
};

// The first desktop calculator on the PATH, started detached; nothing when
// none is installed.
void StartDesktopCalculator();

void RegisterInvestCalcResources();
