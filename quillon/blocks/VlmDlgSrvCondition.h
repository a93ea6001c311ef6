// "系统选股": the quote server evaluates named stock-selection conditions;
// the window lists the conditions of Setting\condition.ini by tab and, for
// the chosen one, the stocks the server answers with, kept current by
// real-time quotes.
#pragma once

#include <MarketRecords.h>
#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

#include <kxplat/ListCtrl.h>
#include <kxplat/TabCtrl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// The request of type 1032: which stocks meet the named condition.
struct ServerPicksRequest {
    static constexpr uint16_t kType = 1032;
    static constexpr size_t kNameBytes = 32;
    PacketHeader header;  // type, serial, requester key; the rest 0
    uint16_t length;      // 64
    uint8_t reserved[6];
    char condition[kNameBytes];  // cut at 32 bytes, not terminated when full
    uint8_t tail[8];
};
static_assert(sizeof(ServerPicksRequest) == 64);
#pragma pack(pop)

ServerPicksRequest BuildServerPicksRequest(const std::string& condition, uint32_t requesterKey, int serial);
// Sends the request through the active page frame's request sender with the
// next request serial; 0 without a page frame or when nothing was sent.
int RequestServerPicks(const std::string& condition, uint32_t requesterKey);
// The codes of an answer of type 1032: a byte length L at offset 48 that
// counts 4 bytes before the codes at offset 56; (L - 4) / 8 codes for L >= 4,
// never more than the packet holds.
std::vector<StockCode> ReadServerPicksAnswer(const void* packet, size_t length);
// Setting\condition.ini under the program folder.
std::string ServerConditionFile();

class VlmDlgSrvCondition : public CQuorBaseDialog {
    DECLARE_DYNAMIC(VlmDlgSrvCondition)
public:
    static constexpr UINT kTemplate = 30866;
    enum : UINT {
        kTabs = 1100,
        kConditions = 1038,
        kStocks = 1037,
        kExplanation = 10409,
        kExplanationSwitch = 10408,
        kTrend = 3,
        kTechnical = 4,
        kUnusedTree = 10306,
    };
    enum StockColumn : int { kCodeColumn, kNameColumn, kLastColumn, kOpenColumn, kChangeColumn };

    // Created modeless over the page frame and shown; the slot holds the
    // window while it lives.
    VlmDlgSrvCondition(CWnd* pageFrame, VlmDlgSrvCondition** slot);

    BOOL OnInitDialog() override;
    // "关闭" and Esc close the window.
    void OnCancel() override;
    // The window has no default button: Enter closes nothing.
    void OnOK() override {}

    CTabCtrl& Tabs() { return m_tabs; }
    CListCtrl& Conditions() { return m_conditions; }
    CQuorListCtrlBase& Stocks() { return m_stocks; }
    const std::string& Explanation() const { return m_explanation; }
    uint32_t RequesterKey() const { return m_hWnd.id; }

protected:
    void PostNcDestroy() override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTabChange(NMHDR* pNotify, LRESULT* pResult);
    void OnConditionChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnExplanationSwitch();
    void OnTrend();
    void OnTechnical();
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetUpStockList();
    void FillConditions();
    void ChooseCondition(int row);
    void ShowPicks(const std::vector<StockCode>& codes);
    void SubscribeListedStocks();
    void ShowPrices(const StockCode& code, int32_t last, const int32_t* open);
    void ClearStocks();
    void ShowSelectedStock(UINT pageCommand);
    void LayOut();

    CTabCtrl m_tabs;
    CListCtrl m_conditions;
    CQuorListCtrlBase m_stocks;
    std::vector<std::string> m_tabNames;
    std::string m_explanation;
    int m_showExplanation = 0;
    std::vector<StockCodeInfo*> m_rowStocks;  // not owned
    int m_serial = 0;
    VlmDlgSrvCondition** m_ppSlot;
};

// The process-wide window while it exists.
VlmDlgSrvCondition*& ServerConditionWindowPointer();
