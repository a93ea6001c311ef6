// "阶段排序": a ranking of securities over a date range. The stock range is
// a process-wide list that outlives the dialog and is exchanged with the
// range dialog; on OK the settings go to the active page frame, which opens
// the period ranking report.
#pragma once

#include <QuorBaseDialog.h>

#include <SelectionRecords.h>

#include <kxplat/DateTime.h>

#include <cstdint>

class CExpression;

// What the page frame receives with "Compile Data" 70.
struct PeriodSortSettings {
    int32_t endDate = 0;    // yyyymmdd
    int32_t startDate = 0;  // yyyymmdd
    int32_t command = 0;    // 30123-30127
    int32_t exactExRights = 0;
    RangeList* range = nullptr;
    CExpression* formula = nullptr;
};

inline constexpr WPARAM kPeriodSortCompileCode = 70;

class CPeriodSortDlg : public CQuorBaseDialog {
public:
    explicit CPeriodSortDlg(CWnd* pParent = nullptr);

    // The process-wide range list (made on first use) and its release.
    static RangeList& Range();
    static void FreeRange();
    // The ranking command of a measure radio index.
    static int32_t CommandOfMeasure(int measure);

    SYSTEMTIME m_startTime{};
    SYSTEMTIME m_endTime{};
    int m_nMeasure = 0;
    int m_nPreviousMeasure = 0;
    CExpression* m_pChosenFormula = nullptr;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The text the range static shows.
    std::string RangeText() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMeasure(UINT id);
    void OnChooseRange();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowRange();
    void ApplyMeasure();

    CDateTimeCtrl m_start;
    CDateTimeCtrl m_end;
};
