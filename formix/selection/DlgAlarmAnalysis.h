// The alarm hits filtered by condition, stock and day, and their export as
// tab-separated text.
#pragma once

#include "AlarmRecords.h"

#include <QuorBaseDialog.h>
#include <kxplat/ComboBox.h>
#include <kxplat/DateTime.h>
#include <kxplat/ListCtrl.h>

#include <string>
#include <vector>

constexpr char kAllConditions[] = "所有条件";
constexpr char kAllStocks[] = "所有股票";

// A hit is listed when it matches both texts ("all" entries match every hit;
// case ignored) and lies within the bounds (-1: no bound).
bool AlarmHitPasses(const AlarmHit& hit, const std::string& condition, const std::string& stock, int32_t from,
                    int32_t to);
// The list's form of a description: line feeds as ";", carriage returns as blanks.
std::string AlarmListDescription(const std::string& description);
// The heading and one line per hit; descriptions keep their line breaks.
std::string FormatAlarmExport(const std::vector<const AlarmHit*>& hits);
// Bounds of a day in the hit time form; the year is not part of them.
int32_t AlarmDayStart(const SYSTEMTIME& day);
int32_t AlarmDayEnd(const SYSTEMTIME& day);

class CDlgAlarmAnalysis : public CQuorBaseDialog {
public:
    enum { IDD = 374, kConditions = 1349, kStocks = 1335, kFrom = 1019, kTo = 1020, kList = 1104, kExport = 3,
           kCopy = 1748, kAnalyse = 10081 };

    CDlgAlarmAnalysis(const AlarmHitList& hits, CWnd* parent, std::string condition = {});

    void Filter(const std::string& condition, const std::string& stock, int32_t from, int32_t to);
    bool Export(const std::string& path);
    // A picker was closed: check the range and filter by it.
    void OnRangeChosen(bool endPicker);

    const std::vector<size_t>& Shown() const { return m_shown; }
    int32_t RangeFrom() const { return m_rangeFrom; }
    int32_t RangeTo() const { return m_rangeTo; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnConditionChange();
    afx_msg void OnStockChange();
    afx_msg void OnFromClosed(NMHDR* header, LRESULT* result);
    afx_msg void OnToClosed(NMHDR* header, LRESULT* result);
    afx_msg void OnExport();
    DECLARE_MESSAGE_MAP()

private:
    void FillCombos();
    void SetPicker(UINT id, int32_t bound);

    const AlarmHitList& m_hits;
    std::string m_conditionFilter;
    std::string m_stockFilter = kAllStocks;
    int32_t m_rangeFrom = -1;
    int32_t m_rangeTo = -1;
    std::vector<size_t> m_shown;
    CComboBox m_conditions;
    CComboBox m_stocks;
    CDateTimeCtrl m_from;
    CDateTimeCtrl m_to;
    CListCtrl m_list;
};
