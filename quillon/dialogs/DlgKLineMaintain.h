// The K-line data maintenance window ("修改数据"): the bar under the K-line
// chart's cursor, whose prices, volume and amount the user corrects. A
// correction goes into the chart and, for daily bars, into the security's
// local day file, where the record of that date is replaced (or put in its
// place by date). The window follows the cursor while it is open and
// deletes itself when closed.
#pragma once

#include <QuorBaseDialog.h>

#include <DayRecord.h>
#include <MarketRecords.h>

#include <cstdint>
#include <string>

class CCutTechAnalysis;
class CKxView;

class CDlgKLineMaintain : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgKLineMaintain)
public:
    enum : UINT {
        kTemplate = 196,
        kDateId = 1001,
        kOpenId = 1002,
        kHighId = 1003,
        kLowId = 1004,
        kCloseId = 1005,
        kVolumeId = 1006,
        kAmountId = 1007,
        kApplyId = 1010,
    };

    // text: the caption's security text; owner: the chart's view; cut: the
    // K-line region whose cursor bar is shown.
    CDlgKLineMaintain(const std::string& text, CKxView* owner, CCutTechAnalysis* cut);

    // Made modeless over the owner; null when it could not be made.
    static CDlgKLineMaintain* Open(const std::string& text, CKxView* owner, CCutTechAnalysis* cut);

    BOOL OnInitDialog() override;
    // Takes the cut's cursor bar into the fields; false without one.
    bool ShowCursorBar(CCutTechAnalysis* cut);
    // Checks the fields and writes the bar; false (with a message) when a
    // field is not a number or the prices contradict each other.
    bool ApplyEdit();
    const DayRecord& GetBar() const { return m_bar; }

protected:
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void OnApply();
    DECLARE_MESSAGE_MAP()

private:
    void FillFields();
    bool ReadFields(DayRecord& bar) const;
    // The cut when the owner view is still there and still shows it.
    CCutTechAnalysis* LiveCut() const;
    bool StoreDailyBar(const DayRecord& bar) const;

    std::string m_text;
    HWND m_ownerView{};
    CCutTechAnalysis* m_cut;
    StockCode m_code{};
    int m_priceUnit = 1000;
    int m_decimals = 2;
    bool m_daily = false;
    DayRecord m_bar{};
    bool m_hasBar = false;
    // The window deletes itself through this when it goes.
    CQuorBaseDialog* m_self = nullptr;
};

// The bar's prices, volume and amount at its date among the day records of
// a file (sorted by date): the record of that date takes them, else the bar
// is inserted in date order. False, and nothing changed, when the bytes are
// no whole number of records.
bool PutDayRecord(std::string& fileBytes, const DayRecord& bar);
