// "HA股价差比较": companies with both an A and an H share, from
// Setting\HACompare.txt, with the latest price of each share and their
// difference, from the window's own quote-table requests and the pushed
// compact quotes.
#pragma once

#include <MarketRecords.h>
#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)
// One company: both shares' stock records, their prices (0 until known, in
// currency units) and the company's row.
struct HAComparePair {
    StockRecordImage aShare;
    StockRecordImage hShare;
    float aPrice;
    float hPrice;
    int32_t row;
};
static_assert(sizeof(HAComparePair) == 116);
#pragma pack(pop)

// The pairs of the file: "A code,H code" per line; a line with fewer fields
// or a code the stock tables do not know gives none.
std::vector<std::unique_ptr<HAComparePair>> ReadHAComparePairs(const std::string& path);
// Setting\HACompare.txt under the program folder.
std::string HACompareFile();

class CStock2HKDlg : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CStock2HKDlg)
public:
    static constexpr UINT kTemplate = 10272;
    static constexpr UINT kList = 1205;
    static constexpr UINT_PTR kRequestTimer = 1;
    static constexpr UINT kRequestDelayMs = 800;
    enum Column : int { kACode, kHCode, kCompany, kHPrice, kAPrice, kDifference, kDifferencePercent };

    // Created, centred and shown; the slot holds the window while it lives.
    CStock2HKDlg(CWnd* parent, CStock2HKDlg** slot);

    BOOL OnInitDialog() override;
    // "关闭" and Esc close the window.
    void OnCancel() override;
    void OnOK() override {}

    CQuorListCtrlBase& List() { return m_list; }
    const std::vector<std::unique_ptr<HAComparePair>>& Pairs() const { return m_pairs; }
    uint32_t RequesterKey() const { return m_hWnd.id; }
    // The timer's requests: the H codes, then the A codes, with the status
    // bar's index pushes, as one combined send.
    void SendQuoteRequests();
    // Opens the A share of the row for column 0, its H share for column 1.
    void OpenShareOfCell(int row, int column);

protected:
    void PostNcDestroy() override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPrice(const StockCode& code, int32_t last);
    void ShowDifferences();
    int ColumnAt(int row, int x) const;

    std::vector<std::unique_ptr<HAComparePair>> m_pairs;
    CQuorListCtrlBase m_list;
    CStock2HKDlg** m_ppSlot;
};

// The process-wide window while it exists.
CStock2HKDlg*& Stock2HKDlgPointer();
