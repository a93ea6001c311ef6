// The lower cut of the right-hand panel: a header strip, a basic table
// chosen by the security's market and one switchable part below it chosen by
// a table kind (ticks, price levels, trends, cost distribution, Hong Kong and
// futures pages, or a window the page view provides). Every table is made on
// first use and kept, so switching kinds only hides and shows them.
#pragma once

#include <CutBase.h>
#include <RequestBatch.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCutRCost;
class CCutStockTrend;
class CDrawRFuturesInfo;
class CDrawRFuturesPosition;
class CDrawRFuturesStats;
class CDrawRForexInfo;
class CDrawRHKBrokerQueue;
class CDrawRHKOrderBook;
class CDrawRHKQuote;
class CDrawRHKRelated;
class CDrawRHKStaticData;
class CDrawRHKTextQuote;
class CDrawRHKValues;
class CDrawRIndexBasicInfo;
class CDrawRMetalsDepth;
class CDrawRPriceLevels;
class CDrawRStockInfo;
class CDrawRStockTitle;
class CDrawRTable;
class CDrawRTickDetail;
class CWnd;

// Table kinds: the command ids of the right panel's tab strip and menu.
enum RightTableKind : int {
    kKindBasicOnly = 40000,
    kKindTicks = 40001,
    kKindPriceLevels = 40002,
    kKindCommodityTrend = 40003,
    kKindIndexTrend = 40004,
    kKindHeaderOnly = 40005,
    kKindHtml = 40007,
    kKindCost = 40008,
    kKindTicksBelowHeader = 40010,
    kKindHKTextStock = 40012,
    kKindHKOrderBook = 40013,
    kKindBrokerCodesBuy = 40014,
    kKindBrokerCodesSell = 40015,
    kKindBrokerNamesBuy = 40016,
    kKindBrokerNamesSell = 40017,
    kKindHKRelated = 40018,
    kKindHKStatic = 40019,
    kKindHKValues = 40020,
    kKindHKTextWarrant = 40021,
    kKindHKStaticSecond = 40022,
    kKindHKValuesSecond = 40023,
    kKindFuturesStats = 40024,
    kKindFuturesTicks = 40025,
    kKindFuturesQuote = 40026,
    kKindForexQuote = 40027,
    kKindFuturesPosition = 40028,
    kKindWindowFirst = 40029,
    kKindWindowLast = 40035,
    kKindHeaderWhole = 40040,
    kKindSecondCost = 40041,
};

// Broker-page commands of the panel's context menu.
enum BrokerNameCommand : UINT {
    kCommandChineseBrokerNames = 30198,
    kCommandEnglishBrokerNames = 30199,
    kCommandBrokerCodes = 30200,
};

// Actions on the HTML window of kind 40007, asked of the page view.
enum PanelWindowAction : int32_t {
    kPanelWindowShown = 0,
    kPanelWindowDestroy = 1,
    kPanelWindowCreate = 2,
    kPanelWindowShow = 3,
    kPanelWindowHide = 4,
};

// What the cut hands the page view with CKxView::ExecuteCommand (kind). It
// lives in memory only. For kind 40007 with action 2 the view puts the
// window it made into window; for the request kinds it appends its packets
// to the arrays.
struct PanelCommandRecord {
    int32_t action = 0;
    int32_t reserved1 = 0;
    void* rectOrSerial = nullptr;  // RECT* of a window kind, int* serial of a request kind
    int16_t* lengthOut = nullptr;
    StockCodeInfo* stock = nullptr;
    PacketArray* packets = nullptr;
    int32_t reserved2 = 0;
    LengthArray* lengths = nullptr;
    void* windowOrCodes = nullptr;  // CWnd* of the HTML window, or the CodeArray* of a request
};

// The view command that tells the page where the tick window goes.
constexpr UINT kCommandTickWindowRect = 30228;
// Cursor slot of the display settings loaded from cursor resource 28562.
constexpr int kLinkCursorSlot = 16;

// The name of the object under a point, which the panel's cuts answer for
// their tables.
class IPanelNameQuery {
public:
    virtual ~IPanelNameQuery() = default;
    virtual std::string GetNameAt(int x, int y) = 0;
};

class CCutRBottom : public CCutBase, public IPanelNameQuery {
    DECLARE_DYNCREATE(CCutRBottom)
public:
    // Without a stock the error is logged and an empty record is used.
    CCutRBottom(const RECT& rect, const StockCodeInfo* stock, CKxView* view);
    ~CCutRBottom() override;

    void SetPanelType(int type);
    int SelectKind(int kind);
    void SelectDefaultTables();
    void RequestTables();
    CKxBase* GetKindTable(int kind);

    int GetPanelType() const { return m_panelType; }
    int GetKind() const { return m_kind; }
    CDrawRTable* GetBasicTable() const { return m_basic; }
    CDrawRTickDetail* GetDetailTable() const { return m_detail; }
    CDrawRStockTitle* GetHeaderTable() const { return m_header; }
    CKxBase* GetActiveTable() const { return m_active; }
    CWnd* GetHtmlWindow() const { return m_htmlWindow; }
    const std::vector<std::unique_ptr<CKxBase>>& OwnObjects() const { return m_ownObjects; }
    // The table made for a kind so far, without making it.
    CKxBase* FindKindTable(int kind) const;

    // Collapse flags: the basic table is hidden for a kind whose bit is set.
    BOOL GetKindFlag(int kind, CKxView* view) const;
    void SetKindFlag(int kind, bool value, CKxView* view);

    // ---------------------------------------------------------------- CKxBase
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    BOOL Layout(RECT* rect, CKxView* view, int mode) override;
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int reason, LPARAM codes, PacketArray* packets,
                             LengthArray* lengths) override;
    StockCodeInfo* GetStock() override;
    void* GetSeriesData() override;
    int OnCommand(UINT id, LPARAM value) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnLButtonUp(UINT flags, int x, int y, LPARAM extra) override;
    int OnMouseMove(UINT flags, int x, int y, LPARAM extra) override;
    int OnRButtonUp(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    BOOL OnSetCursor(UINT flags, int x, int y) override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    int GetContextMenuId(int x, int y, LPARAM extra) override;
    // The name of the table under the point, else the cut's own.
    std::string GetNameAt(int x, int y) override;

    void PlaceTables(CKxBase* kept1, CKxBase* kept2, CKxView* view, int kind, const RECT& rect);
    void PlaceKindTable(int kind, CKxBase* basic, CKxBase* table, CKxView* view, RECT area, bool fit);
    void HideOtherBasicTables(CKxBase* kept);

    // ---------------------------------------------------------------- tables, made on first use
    CDrawRStockTitle* HeaderTable();
    CDrawRStockInfo* StockInfoTable(int32_t infoKind);
    CDrawRFuturesInfo* FuturesQuoteTable(bool withStock);
    CDrawRMetalsDepth* MetalsDepthTable();
    CDrawRIndexBasicInfo* IndexInfoTable();
    CDrawRTickDetail* ShanghaiTickTable();
    CDrawRTickDetail* ShenzhenTickTable();
    CDrawRTickDetail* FuturesTickTable();
    CDrawRTickDetail* ForexTickTable();
    CDrawRPriceLevels* PriceLevelTable();
    CCutStockTrend* CommodityTrendCut();
    CCutStockTrend* IndexTrendCut();
    CCutRCost* CostCut(bool second);
    CDrawRHKStaticData* HKStaticTable(int kind);
    CDrawRHKRelated* HKRelatedTable();
    CDrawRHKBrokerQueue* BrokerQueueTable(int kind);
    CDrawRHKOrderBook* HKOrderBookTable();
    CDrawRHKTextQuote* HKTextQuoteTable(int kind);
    CDrawRHKValues* HKValuesTable(int kind);
    CDrawRHKQuote* HKQuoteTable();
    CDrawRFuturesStats* FuturesStatsTable();
    CDrawRForexInfo* ForexQuoteTable();
    CDrawRFuturesPosition* FuturesPositionTable();

protected:
    CCutRBottom();

private:
    void InitEmpty();
    template <class T, class Build, class Setup>
    T* Make(T*& slot, Build build, Setup setup);
    void Adopt(std::unique_ptr<CKxBase> object);
    void AdoptTrend(CCutStockTrend* trend);
    bool InSplitPage() const;
    // In a split page only the kinds listed may make the table.
    bool MayMake(std::initializer_list<int> kinds) const;
    void SwitchKind(int kind);
    void TellView(int kind);
    void RelayoutSelf();
    CKxBase* MakeKindObject(int kind);
    CKxBase* KindInputTable(int kind, bool make);
    PacketBuffer MakeTickRequest(int serial, int16_t* length, PacketArray* packets, LengthArray* lengths);
    void AddFuturesExtra(LPARAM codes, PacketArray* packets, LengthArray* lengths);
    void SetBrokerNameMode(int16_t mode);
    void SwitchBrokerPage(int from, int to);
    void DetachActive();
    bool CollapsesFor(int kind, CKxView* view) const;
    void LayoutByKind(RECT area, const RECT& full, const CRect& header, CKxView* view);

    // First group.
    CDrawRStockTitle* m_header = nullptr;
    CDrawRStockInfo* m_stockInfo[3] = {};  // stock, bond, fund
    CDrawRFuturesInfo* m_futuresQuote[2] = {};  // without, with the stock record
    CDrawRMetalsDepth* m_metalsDepth = nullptr;
    CDrawRTable* m_basic = nullptr;
    CDrawRIndexBasicInfo* m_indexInfo = nullptr;
    CDrawRTickDetail* m_shanghaiTicks = nullptr;
    CDrawRTickDetail* m_shenzhenTicks = nullptr;
    CDrawRTickDetail* m_futuresTicks = nullptr;
    CDrawRTickDetail* m_forexTicks = nullptr;
    CDrawRTickDetail* m_detail = nullptr;
    CDrawRPriceLevels* m_priceLevels = nullptr;
    CCutStockTrend* m_commodityTrend = nullptr;
    // Second group.
    CCutStockTrend* m_indexTrend = nullptr;
    CCutRCost* m_cost[2] = {};
    CDrawRHKStaticData* m_hkStatic[2] = {};  // kinds 40019, 40022
    CDrawRHKRelated* m_hkRelated = nullptr;
    CDrawRHKBrokerQueue* m_brokers[4] = {};  // kinds 40014-40017
    CDrawRHKOrderBook* m_hkOrderBook = nullptr;
    CDrawRHKTextQuote* m_hkText[2] = {};  // kinds 40012, 40021
    CDrawRHKValues* m_hkValues[2] = {};  // kinds 40020, 40023
    CDrawRHKQuote* m_hkQuote = nullptr;
    CDrawRFuturesStats* m_futuresStats = nullptr;
    CDrawRForexInfo* m_forexQuote = nullptr;
    CDrawRFuturesPosition* m_futuresPosition = nullptr;
    CWnd* m_htmlWindow = nullptr;

    uint8_t m_kindFlags[2] = {};
    int32_t m_panelType = -1;
    int32_t m_kind = -1;
    std::vector<std::unique_ptr<CKxBase>> m_ownObjects;
    CKxBase* m_active = nullptr;
};

// The main index of the security's exchange: Shanghai's for 0x110x, else
// Shenzhen's; null when the stock tables have none.
StockCodeInfo* MainIndexOf(const StockCodeInfo* stock);
// The 52-byte security record compared field by field.
bool IsSameStockRecord(const StockCodeInfo& a, const StockCodeInfo& b);
