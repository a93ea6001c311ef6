// The range dialog: a check-box list of market classifications and blocks.
// Mode 0 picks the range of an analysis or formula job and refills the
// calculation stock list; mode 2 picks the frequently used blocks.
#pragma once

#include <QuorBaseDialog.h>
#include <QuorListCtrlBase.h>

#include <MarketRecords.h>
#include <SharedRecords.h>

#include <vector>

// A ticked entry: the item text and its data (market type, -1 for a block,
// -2 for one security given by its code text). The formula library speaks
// the same list (SelectionRecords.h), so its dialogs can ask for a range and
// receive one.
struct RangeItem;
using RangeEntry = RangeItem;
using RangeEntries = std::vector<RangeItem>;

enum RangeEntryData : int32_t { kRangeBlock = -1, kRangeSecurity = -2 };

// The process-wide list the analysis and formula jobs run over.
std::vector<StockCodeInfo*>& GetCalcStockList();
// Refills the calculation stock list from range entries: each security once,
// keyed by its whole StockCode, in the order first met.
void BuildUniqueStockList(const RangeEntries& entries, const PageItem* itemTemplate = nullptr);

class CDlgSelectRange : public CQuorBaseDialog {
public:
    enum Mode : uint8_t { kRangeMode = 0, kFrequentBlocksMode = 2 };

    explicit CDlgSelectRange(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CQuorListCtrlBase m_rangeList;
    uint8_t m_nMode = kRangeMode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillRangeList();
    void FillFrequentList();
    void AddBlockItems(const std::vector<std::string>& ticked);
    void TickFromRange(const RangeEntries& range);
    void SetTick(int row, bool ticked);
    void SaveFrequentBlocks();

    CWnd* m_pParentWnd;
};
