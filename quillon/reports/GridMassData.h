// The big orders ("大单") of a market: trades whose volume lies in the
// user's band of hundreds of hands, asked once per market and kept current
// from pushed big-order records.
#pragma once

#include "GridReportAnalysisBase.h"

#include <memory>
#include <vector>

#pragma pack(push, 1)
struct MassSettings {
    int16_t begin;  // MassClassBegin, hundreds of hands, inclusive
    int16_t end;    // MassClassEnd, exclusive
    uint8_t answer[128];  // bytes 16-143 of the last answer; zeroed in a request
    int32_t one;
};
static_assert(sizeof(MassSettings) == 136);

struct MassDataRequest {
    PacketHeader header;
    uint16_t option;  // 18
    uint16_t zero;
    MassSettings settings;
    uint16_t marketType;
    uint8_t tail[6];
};
static_assert(sizeof(MassDataRequest) == 164);

struct MassDataEntry {
    int32_t minute;
    StockCode code;
    int32_t price;
    int32_t hands;
    int32_t trades;
};
static_assert(sizeof(MassDataEntry) == 24);

struct PushedMassEntry {
    StockCode code;
    uint8_t unused[2];
    int16_t minute;
    int32_t price;
    int32_t shares;
};
static_assert(sizeof(PushedMassEntry) == 20);
#pragma pack(pop)

class CGridMassData : public CGridReportAnalysisBase {
    DECLARE_DYNAMIC(CGridMassData)
public:
    CGridMassData();
    ~CGridMassData() override;

    void SetupColumns(const std::string& setName) override;
    using CKxGridTable::BuildDataRequest;
    PacketBuffer BuildDataRequest(StockCodeInfo* const* stock, int serial, int* length, bool force);
    // Mode 1 (the timer) and 2 (a new band) force the request.
    void RequestData(int a, int b, int mode, int d) override;
    void OnAnswerRecords(const uint8_t* answer, const uint8_t* records, int count, const CommNotify* notify) override;
    void OnPushData(const uint8_t* answer, const uint8_t* records, int count, const CommNotify* notify) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void ShowContextMenu(int x, int y, const GridCellId& cell) override;
    int GetAllRowStocks(std::vector<StockCodeInfo*>&) override { return 0; }
    BOOL HasVertScrollBar() override { return FALSE; }
    BOOL CanDragSelect(int, int) override { return FALSE; }
    uint32_t GetStyleFlags() override { return 0x80001; }
    CFont* GetFontOverride() override;

    // A new band: stored and written to the profile.
    void SetBand(int16_t begin, int16_t end);
    bool InBand(int64_t hands) const;
    const std::vector<std::unique_ptr<StockCodeInfo>>& Records() const { return m_records; }

    MassSettings m_massSettings{};
    uint16_t m_lastMarket = 0xFFFF;
    UINT_PTR m_timerId = 0;

    static constexpr UINT kRefreshDelay = 100000;
    static constexpr uint16_t kMassAnswer = 2305;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    // Appends a row for a big order; false when no security record is had.
    bool AddOrderRow(const StockCode& code, int minute, int32_t price, const std::string& volume,
                     const std::string& trades);
    void ClearOrders();
    // The rows shown again, the focus kept within them, sorted by time.
    void ShowOrders();

    std::vector<std::unique_ptr<StockCodeInfo>> m_records;
};
