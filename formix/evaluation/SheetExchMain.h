// "系统测试平台": the system test's window. Five setting pages behind a
// numbered tab strip, the run button that starts, stops or shows details,
// and the relay through which the pages hear the calculation.
#pragma once

#include "ExchCalcMain.h"
#include "TabCtrlExch.h"

#include <SheetBaseDialog.h>

#include <kxplat/Progress.h>

#include <memory>

class CDlgSingleExchCalcResult;
class CExchPageBase;

class CSheetExchMain : public CSheetBaseDialog {
public:
    enum {
        IDD = 392,
        kClose = 7047,
        kPageArea = 10040,
        kProgress = 40000,
        kTabStrip = 40001,
        kResultPage = 7121,
    };
    static constexpr UINT kPageIds[] = {134, 135, 136, 137, 138};

    explicit CSheetExchMain(CWnd* parent);
    ~CSheetExchMain() override;

    // Another calculation to use in place of the sheet's own; before the window exists.
    void UseCalculation(CExchCalcMain* calc) { m_outsideCalc = calc; }
    CExchCalcMain& Calc() { return m_outsideCalc ? *m_outsideCalc : m_calc; }

    // The message box of a failed run; a stopped run (106) shows nothing.
    void ShowErrorText(int code);
    // The single-result window, made on first use, shows a run.
    void ShowSingleResult(int32_t runIndex);
    // 0 when the run started.
    int StartSheetCalc() { return Calc().StartCalc(); }
    // 1 when the page was found and removed.
    int RemovePage(UINT templateId);

    CTabCtrlExch& TabStrip() { return m_tabs; }
    CProgressCtrl& Progress() { return m_progress; }
    CDlgSingleExchCalcResult* SingleResult() const { return m_singleResult.get(); }
    std::string RunText() const;

    void OnRun() override;
    void OnBack() override;
    void OnNext() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnDestroy() override;
    afx_msg void OnCloseButton() { OnCancel(); }
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM value);
    afx_msg LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The setting page of an id; null when it cannot be made.
    virtual CExchPageBase* CreatePage(UINT templateId);
    // The optimisation result page; null when it cannot be made.
    virtual CExchPageBase* CreateResultPage();

private:
    static int OnTabSwitch(void* sheet, int index, int32_t key);
    int SwitchToTab(int index);
    void PlaceButtonRowControls();
    void SelectActiveTab();
    // The button row after a run: progress hidden, tabs shown, idle again.
    void ShowIdle();
    bool ShowResultPage();
    void ResetBuyCondition(CExpression* formula);
    bool StopRun();
    LRESULT RelayToActivePage(UINT message, WPARAM wParam, LPARAM lParam);

    CExchCalcMain m_calc;
    CExchCalcMain* m_outsideCalc = nullptr;
    CProgressCtrl m_progress;
    CTabCtrlExch m_tabs;
    std::unique_ptr<CDlgSingleExchCalcResult> m_singleResult;
};
