// The dialog that changes an analysis report's period, its securities and
// its precise ex-rights setting. It ends with OK only when something
// changed, so an untouched confirmation never recalculates a report.
#pragma once

#include <QuorBaseDialog.h>

#include <CalcRecords.h>
#include <SelectionRecords.h>

#include <cstdint>
#include <string>

inline constexpr UINT kPeriodDialogTemplate = 10088;

enum PeriodDialogId : UINT {
    kIdEndDate = 1020,
    kIdBeginDate = 1021,
    kIdStockText = 1364,
    kIdChooseStocks = 1654,
    kIdExRights = 7106,
    kIdAllHistoryHits = 7048,
    kIdAllConditions = 7049,
    kIdCalcLabel = 10303,
    kIdFromLabel = 10302,
    kIdToLabel = 10304,
};

class CDlgSelDatetime : public CQuorBaseDialog {
    DECLARE_DYNCREATE(CDlgSelDatetime)
public:
    CDlgSelDatetime() : CDlgSelDatetime(nullptr, nullptr, nullptr) {}
    CDlgSelDatetime(CWnd* owner, CalcRequest* request, RangeList* callerRange);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Reads the controls into the request and the caller's range: 0 when
    // the dates are refused (the dialog stays), else 1 with m_bChanged set
    // when anything differs.
    int ApplySettings();
    void ShowStockList(const RangeList& list, BOOL take);
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);

    const RangeList& GetOwnRange() const { return m_arOwnRange; }
    BOOL IsChanged() const { return m_bChanged; }

protected:
    afx_msg void OnSelectStocks();
    afx_msg void OnAllHistoryHits() { ToggleRequestFlag(kIdAllHistoryHits, kCalcHistoryMode); }
    afx_msg void OnAllConditions() { ToggleRequestFlag(kIdAllConditions, 0x0800); }
    DECLARE_MESSAGE_MAP()

    void ToggleRequestFlag(UINT checkBox, uint16_t bit);
    // The begin date was 0: one date, where "从" stands.
    void EnterSingleDateMode();
    void SetPickerDate(UINT id, int32_t date);
    int32_t GetPickerDate(UINT id);

    RangeList* m_pCallerRange;
    RangeList m_arOwnRange;
    CalcRequest* m_pRequest;
    int32_t m_nExRights = 0;
    int32_t m_bChanged = 0;
};

void RegisterAnalysisDialogResources();
