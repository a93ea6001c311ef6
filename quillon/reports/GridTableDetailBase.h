// The base of the detail tables that show the data of one security: a
// private copy of the linked security, paged display in side-by-side parts
// filled one page of records at a time, sorting of the records by a
// clicked column, and the Escape key that leaves the page.
#pragma once

#include "KxGridTable.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>

// What the tables need of the page frames, which are built elsewhere; while
// a hook is missing the table takes the path of a plain frame.
struct DetailFrameHooks {
    // The page type of a frame and its 32-bit split setting.
    std::function<int(CWnd* frame)> pageType;
    std::function<int(CWnd* frame)> splitSetting;
    // True for the frame of page type 28497, the new split frame.
    std::function<bool(CWnd* frame)> isNewSplitFrame;
    // True when the notification came from the local data session.
    std::function<bool(CWnd* frame, const CommNotify* notify)> isLocalDataAnswer;
    // Asks the active page frame's current view for all of its data.
    std::function<void()> requestActiveView;
};
DetailFrameHooks& GetDetailFrameHooks();

// Page frames that show several charts at once: the multi-chart page, the
// technical analysis page, and a split page with a split setting of 1-20.
bool IsMultiViewPageFrame(CWnd* frame);

// The stretch-columns style of narrow screens.
constexpr uint32_t kDetailStretchColumns = 0x80000;
// The screen is at most 800 pixels wide.
bool IsNarrowScreen();

class CGridTableDetailBase : public CKxGridTable {
    DECLARE_DYNCREATE(CGridTableDetailBase)
public:
    CGridTableDetailBase();
    ~CGridTableDetailBase() override;

    void ApplyReportRange(const GridPageRecord* page) override;
    void OnFixedRowClick(const GridCellId& cell, int direction) override;
    int GetStyleId() override { return 26190; }
    StockCodeInfo* GetFocusStock() override { return m_pFocusStock.get(); }
    BOOL CancelSort(int flag) override;
    BOOL CanSwitchColumnSet() override { return FALSE; }
    BOOL WantsOpenOnDblClk(UINT, int, int) override { return FALSE; }
    // Neither a double click nor Enter opens the row's security.
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    BOOL FocusLastRowOnSetup(int) override { return TRUE; }
    void SetLinkRecord(const PageItem& item) override;

    // Fills one grid row from the record of that number (counted like grid
    // rows); 1 when filled.
    virtual int FillDetailRow(int row, int record, CWnd* frame, int unit, int decimals, int prevClose);
    // Sorts the records by a column and refills the current page.
    virtual void SortRecords(int field);

    // The part count of the page frame the table stands in.
    void ApplyPartCountRule();
    // Replaces every column by the fields in order, then the inherited set-up.
    void SetupFieldColumns(std::initializer_list<int> fields, const std::string& setName);
    void RefillCurrentPage() { ApplyReportRange(GetCurrentPageRange()); }
    // Appends one record to the paged rows: true when it fits the last page
    // (a row is appended and filled), false when it opened a new page.
    bool AppendRecordRow(int recordCount);

    CWnd* m_pOwnerWnd = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    uint16_t FocusClass() const;
    // Sorts an array of (pointer, double key) pairs by the ascending flag.
    void SortKeyedPairs(void* pairs, int count, int16_t size, int16_t keyOffset) const;
    // Sorts pointers by their keys, ascending or descending by the table's
    // flag, and writes them back in that order.
    template <class Record, class KeyOf>
    void SortByKey(std::vector<Record*>& records, KeyOf keyOf);

    std::unique_ptr<StockCodeInfo> m_pFocusStock;
};

template <class Record, class KeyOf>
void CGridTableDetailBase::SortByKey(std::vector<Record*>& records, KeyOf keyOf)
{
    struct Pair {
        Record* record;
        double key;
    };
    static_assert(sizeof(Pair) == 16);
    std::vector<Pair> pairs;
    pairs.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        pairs.push_back({records[i], keyOf(i)});
    SortKeyedPairs(pairs.data(), static_cast<int>(pairs.size()), sizeof(Pair), offsetof(Pair, key));
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = pairs[i].record;
}
