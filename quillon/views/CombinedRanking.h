// The combined ranking page's tables: nine small rankings (gainers, losers,
// quick movers, order ratios, amplitude, volume ratio, amount) that one
// request asks for at once; the page splits the answer by ranking and each
// table fills itself from its own part.
#pragma once

#include <KxGridTable.h>
#include <MarketRecords.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQuorGridTableSpe;

// One ranking: its heading, its kind (the value format) and its mask bit.
struct CombinedRankingItem {
    std::string name;
    int32_t kind = 0;
    uint16_t mask = 0;
    CQuorGridTableSpe* table = nullptr;
};

inline constexpr int kCombinedRankingCount = 9;
inline constexpr uint16_t kAllRankingsMask = 0x1FF;
inline constexpr uint16_t kCombinedRankingType = 0x0205;

// The program's nine rankings, in pane order (row by row).
using CombinedRankingArray = std::array<CombinedRankingItem, kCombinedRankingCount>;
CombinedRankingArray& CombinedRankingTable();
// The ranking table that took the last click or arrow key; null when gone.
CQuorGridTableSpe* FocusedRankingTable();
// The quick rankings take the answer's minutes in their names; 0 restores
// the plain names. A null answer changes nothing.
void SetQuickRankingNames(const uint8_t* answer, size_t length);

#pragma pack(push, 1)
struct CombinedRankingRequest {
    PacketHeader header;
    uint16_t two;
    uint16_t zero;
    uint16_t marketType;
    int16_t rows;
    uint16_t mask;
    int16_t option;  // set by the page before sending
    uint8_t reserved[8];
};
static_assert(sizeof(CombinedRankingRequest) == 36);

struct CombinedRankingAnswerHead {
    PacketHeader header;
    uint16_t mask;
    int16_t count;
    uint16_t unused;
    int16_t minutes;
};
static_assert(sizeof(CombinedRankingAnswerHead) == 24);

struct CombinedRankingRecord {
    StockCode code;
    int32_t price;
    int32_t value;
};
static_assert(sizeof(CombinedRankingRecord) == 16);
#pragma pack(pop)

// The answer cut into one packet per ranking present (24 header bytes with
// only that ranking's bit, then its records), in mask-bit order; empty for
// an answer with no records, or shorter than its mask and count say.
std::vector<std::vector<uint8_t>> SplitRankingAnswer(const uint8_t* answer, size_t length);

// The shared count of rows the last request asked for.
int16_t& CombinedRankingVisibleRows();

class CQuorGridTableSpe : public CKxGridTable {
    DECLARE_DYNCREATE(CQuorGridTableSpe)
public:
    CQuorGridTableSpe();

    CombinedRankingItem* SetRankingItem(CombinedRankingItem* item);
    CombinedRankingItem* GetRankingItem() const { return m_pRanking; }
    // Fills the table from its ranking's packet; a packet of another ranking
    // or with fewer bytes than its count says is ignored.
    void FillRankingAnswer(const uint8_t* packet, size_t length);
    // Moves the focus row from a neighbouring table; key 0 for a click.
    int TakeFocusFrom(CWnd* previous, UINT key);
    // The ranking value as the table shows it.
    static std::string FormatRankingValue(int32_t kind, int32_t value, int stockDecimals);

    BOOL GetVisibleNonFixedCellRange(GridCellRange& range, RECT* rect) override;
    int DrawOverlay(CDC* dc, int left, int top, int right, int bottom, CFont* font) override;
    BOOL UsesCustomHeader() override { return TRUE; }
    BOOL DrawFixedCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc = nullptr,
                       const int32_t* format = nullptr, CFont* font = nullptr, float largest = 0, float smallest = 0,
                       const GridHighlight* highlight = nullptr) override;
    uint32_t GetStyleFlags() override { return kRankingStyle; }
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT keys, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL HasVertScrollBar() override { return FALSE; }
    BOOL HasHorzScrollBar() override { return FALSE; }
    BOOL ActivateInFrame(CWnd*) override { return FALSE; }
    void ApplyInitialState() override;
    PacketBuffer BuildDataRequest(int* infoLength, int serial, int* length, int mode,
                                  std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                  LengthArray* lengths) override;
    void HandleCommData(const CommNotify*) override {}
    int GetAllRowStocks(std::vector<StockCodeInfo*>& list) override;
    void SetupColumns(const std::string& setName) override;
    void ShowContextMenu(int x, int y, const GridCellId& cell) override;

    static constexpr uint32_t kRankingStyle = 0x80001;
    static constexpr int kRankingRowHeight = 21;
    static constexpr int kValueField = 10067;

protected:
    int OnCreate(LPCREATESTRUCT create) override;

private:
    // The rows a request asks for: those that fit below the heading.
    int16_t RowsToRequest();
    void FillRankingRow(int row, const StockCodeInfo& stock, const CombinedRankingRecord& record, bool focusRow);

    CombinedRankingItem* m_pRanking = nullptr;
    int32_t m_nValueField = 0;
};
