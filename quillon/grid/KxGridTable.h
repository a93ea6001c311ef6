// The quote report table: a grid whose columns are report fields and whose
// rows are securities. It asks the quote servers only for the rows it
// shows, fills every row from real-time answers, ranked pages and pushes
// through the filler of the security's market class, and keeps its columns
// in named column sets. Every report grid of the program derives from it.
#pragma once

#include "GridFormulaEval.h"
#include "KxGridCtrl.h"
#include "RealtimeRecords.h"
#include "RequestBatch.h"

#include <SharedRecords.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CArchive;
class CMenu;
struct CommNotify;
struct GridHighlight;
struct PriceLinkRecord;


// Bits 8-11 of a PageItem's second value: which securities it lists.
enum PageItemSource : int32_t {
    kSourceMask = 0x0F00,
    kSourceMarket = 0x100,
    kSourceSystemBlock = 0x200,
    kSourceUserBlock = 0x300,
    kSourceNamedBlock = 0x400,
    kSourceCodeList = 0x800,
};

// The one-call set-up record of ApplyTableState.
struct TableStateInfo {
    enum Flags : int32_t {
        kNewColumnSet = 0x10000,
        kRowsFromList = 0x20000,
        kFixedTextsFromList = 0x40000,
        kPlaceholderRows = 0x780000,
    };
    int32_t flags = kRowsFromList;
    int32_t rows = 1;
    int32_t columns = 1;
    int32_t fixedRows = 1;
    int32_t fixedColumns = 3;
    std::vector<ReportColumn*>* columnList = nullptr;
    std::string setName;
};

// Flags of the cell writers.
enum CellWriteFlags : int32_t {
    kWriteByField = 0x1,
    kWritePaint = 0x4,
    kWriteByIndex = 0x8,
    kWriteMeasure = 0x10,
    kWriteAnswer = 0x18,
    kWritePush = 0x3C,
};

// The nine arguments every row filler takes.
struct FillerArgs {
    int row;
    const StockCodeInfo* stock;
    int unit;
    int decimals;
    int prevClose;
    const uint8_t* body;
    const RealtimeCommon* common;
    const GridHighlight* highlight;
    int flags;
};

// Report-table constants.
constexpr int kFirstFillRows = 30;
constexpr UINT_PTR kRowCountTimer = 4096;
constexpr UINT kRowCountDelay = 1000;
constexpr UINT_PTR kTableRedrawTimer = 4097;
constexpr UINT kTableRedrawDelay = 2000;
constexpr UINT_PTR kAutoScrollTimer = 30240;
constexpr UINT kTableRequestMessage = 0x0400 + 100;
constexpr UINT kColumnSetMenuFirst = 27448;
constexpr int kColumnSetMenuMax = 20;
constexpr int kDefaultSetLimit = 30;

// Answer types the table routes.
enum TableAnswerType : uint16_t {
    kAnswerRealtime = 513,
    kAnswerRanking = 515,
    kAnswer519 = 519,
    kAnswerInfoPath = 1282,
    kAnswerExtra = 1289,
    kAnswer1542 = 1542,
    kAnswer2305 = 2305,
    kAnswerPush = 0x0A01,
    kAnswer2730 = 2730,
};

// The program-wide set of codes that carry an information mark.
std::unordered_set<std::string>& InfoMarkCodes();
// Refills InfoMarkCodes from the text of an information-path answer (lines
// split at CR LF).
void FillInfoMarkCodes(const char* text, size_t length);

// A replacement display name for a code in its market; nothing until a
// source is installed.
using AlternativeNameSource = std::function<const char*(const std::string& code, uint16_t marketGroup)>;
void SetAlternativeNameSource(AlternativeNameSource source);
const char* FindAlternativeName(const std::string& code, uint16_t marketType);

// The page frame's side of the table's requests: where the table's
// packets go and who receives the data. Installed by the page frame; the
// requests are dropped while none is.
struct TableRequestHooks {
    std::function<void(CWnd* frame, CodeArray& receivers)> pageDataReceivers;
    // The page type the active page frame shows, 0 when none.
    std::function<int()> activeFramePageType;
    // Rewrites a user block with the table's list (the block store).
    std::function<void(const PageItem& block, const std::vector<StockCodeInfo*>& stocks)> saveUserBlock;
    std::function<int(int serial, PacketArray&, LengthArray&, const CodeArray&, uint32_t mode)> sendRequests;
};
TableRequestHooks& GetTableRequestHooks();

class CKxGridTable : public CKxGridCtrl, public CGridFormulaEval {
    DECLARE_DYNCREATE(CKxGridTable)
public:
    CKxGridTable();
    ~CKxGridTable() override;

    // The 32-bit id that stands for this table in requester keys.
    uint32_t GetRequesterKey() const { return m_nRequesterKey; }
    // The table that owns a requester key, or null.
    static CKxGridTable* FromRequesterKey(uint32_t key);

    // ---------------------------------------------------------------- rows (GridTableData.cpp)
    virtual StockCodeInfo* GetStockCell(int row);
    virtual int RestoreTableState() { return 0; }
    virtual void ApplyInitialState() {}
    afx_msg virtual LRESULT OnRequestMessage(WPARAM wParam, LPARAM lParam);
    virtual PacketBuffer BuildDataRequest(int* infoLength, int serial, int* length, int mode,
                                          std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                          LengthArray* lengths);
    virtual BOOL IsOwnerOf(const void* answer, int length);
    afx_msg virtual LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    virtual void HandleCommData(const CommNotify* notify);
    virtual void OnAnswerRecords(const uint8_t* answer, const uint8_t* records, int count, const CommNotify* notify);
    virtual void OnSortedAnswer(const CommNotify* notify, const uint8_t* answer);
    virtual void OnPushData(const uint8_t* answer, const uint8_t* records, int count, const CommNotify* notify);
    virtual void OnExtraAnswer(const CommNotify* notify);
    virtual int GetAllRowStocks(std::vector<StockCodeInfo*>& list);
    virtual int GetRequestStocks(std::vector<StockCodeInfo*>& list, int mode);
    virtual void SetRowStocks(StockCodeInfo* const* stocks, int count);
    virtual void AppendRowStock(StockCodeInfo* stock);
    virtual void FreeRowStockBuffer();
    // Takes over another table's row securities; the plain table keeps its own.
    virtual void CopyRowStocks(const CKxGridTable*) {}

    // ---------------------------------------------------------------- columns (GridTableColumns.cpp)
    virtual void SetupColumns(const std::string& setName);
    virtual void DeleteColumns(int first, int end);
    virtual int FindColumnByInfo(const ReportColumn* column);
    virtual int AddColumnById(int field);
    virtual int ApplyTableState(const TableStateInfo& state);
    virtual void SetColumnPosition(int position, int field);
    virtual void InitTableState();
    virtual int SetCellLong(int row, int col, int64_t value, int64_t reference, int unit, int decimals, int flags,
                            const GridHighlight* highlight = nullptr);
    virtual int SetCellString(int row, int col, const std::string& text, int flags,
                              const GridHighlight* highlight = nullptr);
    virtual int SetCellDouble(int row, int col, const float* value, int32_t reference, int unit, int decimals,
                              int flags, const GridHighlight* highlight = nullptr);
    virtual int ShowPageItem(const PageItem& item, int extra);
    virtual void SetLinkRecord(const PageItem& item);
    virtual std::string GetColumnSetSummary(const std::string& setName);

    // ---------------------------------------------------------------- fillers (GridTableFillers.cpp)
    virtual void UpdateRowByMarket(const FillerArgs& args);
    virtual void FillExtraFields(const FillerArgs& args, int kind, const uint8_t* entry);
    virtual void FillStockRow(const FillerArgs& args);
    virtual void FillIndexRow(const FillerArgs& args);
    virtual void FillFuturesRow(const FillerArgs& args);
    virtual void FillForexRow(const FillerArgs& args);
    virtual void FillHKStockRow(const FillerArgs& args);
    virtual void FillClass6000Row(const FillerArgs& args);
    virtual void FillClass7000Row(const FillerArgs& args);

    // ---------------------------------------------------------------- column sets
    virtual void SetColumnSetOverride(const std::string& name) { m_strColumnSetOverride = name; }
    virtual void SetTabName(const std::string& name) { m_strTabName = name; }
    virtual std::string GetTabName() { return m_strTabName; }
    virtual std::string GetColumnSettingSection();
    virtual void SaveTabColumnSet(const std::string& name);
    virtual int GetTabColumnSet(std::string& name, std::string* ignored = nullptr);
    virtual void SerializeColumnSet(CArchive& ar);
    virtual int RequestSortedData(int a, int b, int fallback);
    virtual BOOL GetSortRequestParams(const PageItem& item, int field, int& count, int& marketCode);
    virtual int BuildColumnSetMenu(CMenu& menu);
    virtual int GetSortField() { return m_nServerSortField; }
    virtual void SetServerSortMode(int field);
    virtual void AddLineRows(int index, FormulaLine* line, const StockCodeInfo* stock, int* rowCounter, int width,
                             int flags);

    // ---------------------------------------------------------------- grid overrides
    ReportColumn* FindColumnInfo(int field, int& col) override;
    ReportColumn* GetColumnInfoById(int field) override;
    int GetColumnIndexById(int field) override;
    void* GetCell(int row, int col) override;
    void RenumberRows() override;
    int InsertColumnById(int field, int col) override;
    int InsertColumnCopy(int source, int col) override;
    ReportColumn* GetColumnInfo(int col) override;
    int DeleteColumn(int col) override;
    int FindColumnById(int field) override;
    int LookupColumnText(int field, const std::string& code, int marketType, std::string& out) override;
    void GetColumnSetName(std::string& out) override;
    void SetColumnSetName(const std::string& name) override;
    BOOL CanSortColumn(int row, int col) override;
    void FillCell(int row, int col, const void* data, int field, int position, int mode, BOOL paint) override;
    int FillRow(int row, const void* data, BOOL redraw) override;
    void FillVisibleRows() override;
    int FindRowByStock(const StockCode& code, int& row) override;
    void ApplyReportRange(const GridPageRecord* page) override;
    void SetDataRowCount(int n, int restart) override;
    void ResetContents() override;
    StockCodeInfo* GetRowStock(int index) override;
    StockCodeInfo* GetFocusStock() override;
    BOOL MoveRow(int from, int to, BOOL redraw = TRUE) override;
    BOOL CancelSort(int flag) override;
    void RequestData(int a, int b, int c, int d) override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- formula columns
    void SetupLineColumns(std::vector<FormulaLine*>* lines) override;
    void OnLineResult(int index, FormulaLine* line, const StockCodeInfo* stock, int* rowCounter, int flags) override;

    // ---------------------------------------------------------------- keys, menus and commands (GridTableKeys.cpp)
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* wnd, CPoint pos) override;
    // The page frame it opened, or null when the security was shown in an
    // existing view or nothing was done.
    static CWnd* OpenStockPage(StockCodeInfo* stock, CKxGridTable* table, CWnd* hostView, int key);
    virtual void ShowHeaderMenu(const std::string& heading, int x, int y);
    virtual void ShowContextMenu(int x, int y, const GridCellId& cell);
    // Commands 27432-27474; 1 when handled.
    virtual int OnColumnCommand(UINT id);
    // -1 off, else the scroll code of each tick of timer 30240.
    void SetAutoScroll(int mode);
    void OnAutoScrollTick();
    int NotifyLinkedWindow(BOOL onlyIfChanged);
    std::string GetExportFolder();
    void ExportAsText();
    // The number of securities written, -1 when cancelled.
    int ExportBlock();
    // The data rows whose first scrolling cell is selected, top to bottom.
    std::vector<int> SelectedRows();
    // The selected rows leave the table and the user block of that name.
    void RemoveSelectedStocks(const std::string& blockName);
    // The stocks of the selected rows, top to bottom.
    std::vector<StockCodeInfo*> SelectedStocks();
    int GetCellPriceLink(int x, int y, int ignored, PriceLinkRecord* record);
    CWnd* GetHostView() override;
    CWnd* FindHostView() override;
    // The grid's style, then with apply 1 every column sized from its field.
    uint32_t ApplyStyleFlags(BOOL apply) override;

    // ---------------------------------------------------------------- helpers
    // SetColumnSetName's answer: 1 switched, 0 unknown set.
    int SwitchColumnSet(const std::string& name);
    void AutoSizeTableColumns();
    int SetColumnWidthByField(int fieldOrIndex, int letters, int extraPixels, BOOL byIndex);
    void RefreshInfoMarks(int16_t first, int16_t last);
    void ClearRowStocks();
    BOOL RemoveRowStock(StockCodeInfo* stock, BOOL save);
    int FindColumnsById(int field, std::vector<int>& indexes);
    static PacketBuffer BuildRealtimeRequest(const std::vector<StockCodeInfo*>& stocks, int serial, int* length,
                                             uint32_t requester, std::vector<StockCodeInfo*>* keep);
    void OnRedrawTimer();
    void OnRowCountTimer();
    // Asks for the rows on screen when they reach past the rows last asked
    // for: the first fill asks before the table is laid out, and the table
    // may grow, scroll or get its remaining rows later.
    void AskForUnaskedVisibleRows();
    // The last serial a request of this table took.
    int GetCurrentSerial() const { return m_nCurrentSerial; }

    // ---------------------------------------------------------------- members
    int32_t m_nRequestedCount = 0;
    std::vector<StockCodeInfo*> m_arRowStocks;
    std::vector<StockCodeInfo*> m_arKeepStocks;
    int32_t m_nFirstRequestedRow = 0;
    int32_t m_nEndRequestedRow = 0;
    std::vector<ReportColumn*> m_arColumns;  // owned
    std::unordered_map<ReportFieldId, int> m_mapColumnIndex;
    int32_t m_nRedrawTimer = 0;
    int32_t m_nRowCountTimer = 0;
    int32_t m_nPendingRowCount = 0;
    PageItem m_PageItem{};
    int32_t m_nAutoScroll = -1;
    std::string m_strTabName;
    std::string m_strColumnSet;
    std::string m_strColumnSetOverride;
    int32_t m_nServerSortField = -1;
    CWnd* m_pLinkedWnd = nullptr;
    // The page view the table is embedded in, once found.
    CWnd* m_pHostView = nullptr;
    // The heading column last right-clicked, for the column commands.
    int32_t m_nHeaderColumn = -1;

    // The field ids of a set of TableColGroup.cfg in display order; empty
    // for an unknown set.
    static std::vector<int> ReadColumnSetFields(const std::string& setName);

protected:
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

    // What a subclass's SetupColumns does: deletes every column, takes the
    // set (an empty name: the tab's), records it and adds its fields, or
    // the given defaults for "缺省" and an unknown set.
    void BuildColumnsFromSet(const std::string& setName, const std::vector<int>& defaults);
    bool IsRowSelected(int row) const;
    // Rows from `first` on take their securities from the row list: every
    // column of the rows on screen, the fixed columns of the others.
    void FillDataRows(int first);

    // The visible rows by their security's code: answers and pushes look
    // every record up in one map built per batch.
    using VisibleRows = std::unordered_map<uint64_t, int>;
    VisibleRows GetVisibleRowsByCode();
    static int FindRowIn(const VisibleRows& rows, const StockCode& code, int& row);
    void RebuildColumnIndex();
    std::unique_ptr<ReportColumn> CreateColumn(int field);
    void FreeColumn(ReportColumn* column);
    // Where a key column goes, or -1 for a non-key field (appended).
    int KeyColumnPosition(int field);
    int ResolveWriteColumn(int col, int flags);
    int WriteCellText(int row, int col, const std::string& text, int flags);
    void RecordNeededWidth(int col, size_t chars);
    std::string DefaultSetOfMarket() const;
    int RecordStride(const CommNotify* notify, int count, int divisor) const;
    // Walks the quote records of an answer that fit its length.
    template <class Visit>
    void ForEachRecord(const CommNotify* notify, const uint8_t* records, int count, int divisor, Visit visit);
    FillerArgs ArgsFor(int row, const StockCodeInfo* stock, const uint8_t* record, const GridHighlight* highlight,
                       int flags) const;
    PacketBuffer BuildVisibleRequest(int serial, int* length, std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                     LengthArray* lengths);
    PacketBuffer BuildRankingRequest(int serial, int* length, int marketCode, int count,
                                     std::vector<StockCodeInfo*>* keep);
    void SendTableRequests(PacketBuffer main, int length, PacketArray& packets, LengthArray& lengths, uint32_t mode,
                           bool withReceivers);
    bool IsLocalSortField(int field) const;
    int SortColumnField();

    uint32_t m_nRequesterKey = 0;
    int m_nCurrentSerial = -1;
};
