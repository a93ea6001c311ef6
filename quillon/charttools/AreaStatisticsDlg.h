// "区间统计": statistics of one security over an interval of a chart page.
// The K-line form (10220) sums the K-line records between two dates; the
// intraday form (21039) sums today's ticks between two times, with big
// orders by direction, a pie chart and a list of the big orders. Both draw
// their values in the paint handler.
#pragma once

#include "AreaStatistics.h"

#include <QuorBaseDialog.h>

#include <kxplat/DateTime.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/TabCtrl.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

class StockCodeInfo;

class CAreaStatisticsDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CAreaStatisticsDlg)
public:
    enum : UINT { kKLineTemplate = 10220, kIntradayTemplate = 21039 };

    // The K-line form over the records (not owned); datePickers for day,
    // week and month data.
    CAreaStatisticsDlg(const StockCodeInfo* stock, const DayRecord* records, int count, int datePickers,
                       CWnd* pParent = nullptr);
    // The intraday form.
    CAreaStatisticsDlg(const StockCodeInfo* stock, CWnd* pParent = nullptr);
    ~CAreaStatisticsDlg() override;

    // The chart's interval record: dates (K-line form) or hhmm times.
    void SetInterval(const int32_t* interval);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnPaint() override;

    UINT TemplateId() const { return m_nTemplate; }
    int32_t StartDate() const { return m_startDate; }
    int32_t EndDate() const { return m_endDate; }
    int Threshold() const { return m_nThreshold; }
    const std::vector<TickRecord>& Ticks() const { return m_ticks; }
    CListCtrl& BigOrderList() { return m_list; }
    // The value text drawn into a static at the last paint (empty: none).
    std::string DrawnText(UINT id) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPickerChange(NMHDR* pNotify, LRESULT* pResult);
    void OnTabChange(NMHDR* pNotify, LRESULT* pResult);
    void OnChangeThreshold();
    void OnPeriodRanking();
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Drawn {
        UINT id;
        std::string text;
    };
    void SendTickRequest();
    void PaintKLine(CDC& dc);
    void PaintIntraday(CDC& dc);
    void PaintPie(CDC& dc, const std::vector<int>& parts);
    void FillBigOrders(const IntradayStats& stats);
    void DrawValue(CDC& dc, UINT id, const std::string& text);
    std::string PriceText(double raw) const;
    std::string ChangeText(double difference, double base) const;
    void ClampPickers(UINT changed);

    UINT m_nTemplate;
    std::unique_ptr<StockCodeInfo> m_pStock;
    const DayRecord* m_pRecords = nullptr;
    int m_nCount = 0;
    int m_bDatePickers = 1;
    int32_t m_startDate = 0;
    int32_t m_endDate = 0;
    bool m_bPickersSet = false;
    int m_nThreshold = 500;
    time_t m_openTime = 0;
    time_t m_closeTime = 0;
    int16_t m_nMinuteCount = 0;
    int32_t m_startTime = 0;  // hhmm
    int32_t m_endTime = 0;
    std::vector<TickRecord> m_ticks;
    bool m_bRefillList = true;
    std::vector<Drawn> m_drawn;
    CDateTimeCtrl m_startPicker;
    CDateTimeCtrl m_endPicker;
    CTabCtrl m_tabs;
    CListCtrl m_list;
};
