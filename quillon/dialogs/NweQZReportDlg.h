// The Hong Kong options window "港股期权": a strike ladder of one underlying
// and one contract month, calls on the left, the strike in the middle, puts
// on the right. The underlying comes from the index (0x2200) or stock
// (0x2300) options list, the stock selection dialog or the keyboard wizard.
// One instance, held in an owner slot that the window clears when it goes.
#pragma once

#include "NweColorListCtrl.h"

#include <MarketRecords.h>
#include <QuorBaseDialog.h>

#include <kxplat/ComboBox.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class StockCodeInfo;

#pragma pack(push, 1)
// One option series as the ladder reads it.
struct OptionSeriesRecord {
    int32_t rowKey;       // series with one key share a ladder row
    char seriesCode[10];
    char putCall;         // 'P' for a put
    float strike;
    float reserved19;
    float open;
    float high;
    float low;
    float reserved35;
    float latest;
    float bidPrice;
    float askPrice;
    float bidSize;
    float askSize;
    float previousClose;
};
static_assert(sizeof(OptionSeriesRecord) == 63);
#pragma pack(pop)

// A contract month: its value (yyyymm) and the indexes of its first and
// last series.
struct OptionMonth {
    int32_t value = 0;
    int32_t first = 0;
    int32_t last = -1;
};

// Information types of combo 1007.
enum OptionInfoType : int { kOptionStandard, kOptionOpenHighLow, kOptionPrevClose, kOptionOpenInterest,
                            kOptionAnalysis1, kOptionAnalysis2, kOptionInfoTypes };
constexpr int kOptionLadderColumns = 15;

// The ladder's columns for an information type.
std::vector<NweHeaderItem> OptionLadderColumns(int infoType);
// The rows of one month: a new row where the row key changes; calls fill
// the left side and the strike, puts the right side.
std::vector<std::vector<std::string>> BuildOptionLadderRows(const std::vector<OptionSeriesRecord>& series,
                                                            const OptionMonth& month, int infoType);

class CNweQZReportDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CNweQZReportDlg)
public:
    static constexpr UINT kTemplate = 30859;
    enum : UINT {
        kLadderId = 1001, kPutCaptionId = 1002, kCallCaptionId = 1003, kLineId = 1004, kUnderlyingId = 1006,
        kInfoTypeId = 1007, kMonthId = 1008, kRebuildId = 1009, kChooseId = 10003, kModeId = 10351,
    };
    enum : uint8_t { kStockOptions = 0, kIndexOptions = 1 };
    static constexpr size_t kMaxIndexUnderlyings = 20;
    static constexpr uint16_t kIndexOptionMarket = 0x2200, kStockOptionMarket = 0x2300;

    // The stock selection dialog in its code-returning mode with a market
    // filter: true and the code when one was chosen.
    static std::function<bool(CWnd* parent, uint16_t marketFilter, StockCode& chosen)>& StockChooser();

    // Creates the window at once, modeless; the slot holds it while it lives.
    CNweQZReportDlg(CWnd* pParent, CNweQZReportDlg** ownerSlot);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnCancel() override;

    // The series and months the ladder shows; the month box is refilled
    // with no month chosen.
    void SetOptionSeries(std::vector<OptionSeriesRecord> series, std::vector<OptionMonth> months);
    // A chosen or typed underlying joins the list of its market.
    void TakeUnderlying(StockCodeInfo* stock);

    uint8_t Mode() const { return m_nMode; }
    const std::vector<StockCodeInfo*>& IndexUnderlyings() const { return m_indexUnderlyings; }
    const std::vector<StockCodeInfo*>& StockUnderlyings() const { return m_stockUnderlyings; }
    CComboBox& UnderlyingBox() { return m_underlyingBox; }
    CNweColorListCtrl& Ladder() { return m_ladder; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void PostNcDestroy() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnModeSwitch();
    void OnChooseUnderlying();
    void OnRebuild();
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<StockCodeInfo*>& ModeList(uint8_t mode);
    void FillUnderlyingBox();
    int AddToUnderlyingBox(StockCodeInfo* stock);
    void RebuildLadder();
    void LayoutControls();
    bool IsInUnderlyingBox(HWND hwnd) const;

    CNweQZReportDlg** m_ppOwnerSlot;
    uint8_t m_nMode = kStockOptions;
    StockCode m_typedCode{};
    std::vector<StockCodeInfo*> m_indexUnderlyings;
    std::vector<StockCodeInfo*> m_stockUnderlyings;
    std::vector<OptionSeriesRecord> m_series;
    std::vector<OptionMonth> m_months;
    CNweColorListCtrl m_ladder;
    CComboBox m_underlyingBox;
    CComboBox m_infoTypeBox;
    CComboBox m_monthBox;
};

void RegisterNweQZReportResources();
