// The program's own grid window: a rectangular array of cells with fixed
// (heading) rows and fixed columns, row heights and column widths, a focus
// cell and a selection, painted into its own window or into the page view
// that hosts it. Every report, detail, analysis and side-panel table of the
// program derives from it. Colours, fonts and options come from the display
// settings; the row heights and the big-font switch from the application
// profile.
#pragma once

#include "GridTypes.h"
#include "KxBase.h"

#include <MarketRecords.h>

#include <kxplat/Geometry.h>
#include <kxplat/Window.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CCmdUI;
class CFont;
class CImageList;
class CPrintInfo;
class CScrollBar;
class COleDataObject;
class StockCodeInfo;
class CKxGridCtrl;

// Style word m_nGridStyle.
enum GridStyle : uint32_t {
    kGridNoLines = 0x1,
    kGridHorzLines = 0x2,
    kGridVertLines = 0x4,
    kGridBothLines = 0x8,
    kGridEditable = 0x10,
    kGridModified = 0x20,
    kGridDragOut = 0x40,
    kGridRowSelect = 0x80,
    kGridDrawing = 0x100,
    kGridSelection = 0x200,
    kGridSortMark = 0x400,
    kGridWantTab = 0x800,
    kGridParts = 0x4000,
    kGridRaised = 0x8000,
    kGridRowResize = 0x10000,
    kGridColResize = 0x20000,
    kGridNotify = 0x40000,
    kGridStretch = 0x80000,
    kGridBigFont = 0x100000,
    kGridLineBits = kGridNoLines | kGridHorzLines | kGridVertLines | kGridBothLines | kGridParts,
    kGridInitialStyle = 0x27FC1,
};

// Mouse modes m_nMouseMode.
enum GridMouseMode : int32_t {
    kMouseNone = 0,
    kMouseSelectAll = 1,
    kMouseSelectCols = 2,
    kMouseSelectRows = 3,
    kMouseSelectCells = 4,
    kMouseOverRowBorder = 6,
    kMouseSizingRow = 7,
    kMouseOverColBorder = 8,
    kMouseSizingCol = 9,
    kMouseOnFocusCell = 10,
    kMousePrepareDrag = 11,
    kMouseDragging = 12,
    kMouseDragRow = 13,
    kMouseDragHeading = 14,
};

// Owner notifications (WM_NOTIFY).
constexpr int kGridNotifyEndEdit = -106;
constexpr int kGridNotifyBeginDrag = -109;
constexpr UINT kGridInPlaceEditId = 8;
// lParam of a character a grid hands on to its page frame.
constexpr LPARAM kGridForwardedCharParam = -65536;
// Timer ids.
constexpr UINT_PTR kGridAutoScrollTimer = 513;
constexpr UINT_PTR kGridDeleteTimer = 4112;
constexpr UINT kGridDeleteDelay = 2000;
constexpr UINT kGridPageRefreshDelay = 50;
// The framework's edit commands and the page commands the grid sends.
constexpr UINT kIdEditCopy = 57634;
constexpr UINT kIdEditCut = 57635;
constexpr UINT kIdEditPaste = 57637;
constexpr UINT kIdEditSelectAll = 57642;
constexpr UINT kIdContextHelp = 57669;
constexpr UINT kIdPageBack = 30219;
constexpr UINT kIdTechnicalPage = 30222;
constexpr UINT kIdTrendPage = 30223;
constexpr UINT kGridDropMessage = 0x0400 + 101;
// Pixels the pointer moves, with the button down, before a security is dragged out.
constexpr int kDragStartDistance = 4;

// The notification record: the notify header, then the cell.
struct GridNotify {
    NMHDR hdr;
    int32_t row;
    int32_t col;
};
// What a row dropped outside the grid carries to the drop target.
struct GridRowDrop {
    int32_t kind = 1;
    CKxGridCtrl* grid = nullptr;
    StockCodeInfo* stock = nullptr;
};

// The colour and font a changed quote value is drawn with, and the colour
// of the box around it.
struct GridHighlight {
    COLORREF color = 0;
    CFont* font = nullptr;
    COLORREF boxColor = 0;
};

// The grid's part of a local sort of a table's row list.
struct LocalSortState {
    int32_t nField = -1;
    std::vector<StockCodeInfo*>* pList = nullptr;
    std::vector<uint8_t> keys;  // the key buffer (pKeys)
    int32_t nKeys = 0;
    CKxGridCtrl* pGrid = nullptr;
    int32_t nLead = 0;
    int32_t nLastDirection = -1;

    // Sorts the list by a finance, name or code field; the key buffer, or
    // null without a list.
    const uint8_t* SortRowList(std::vector<StockCodeInfo*>* list, int field, BOOL ascending);
    double GetSortKeyValue(int index, const StockCodeInfo* item) const;
    void Reset();

private:
    void BuildFinanceSortKeys();
    void BuildTextSortKeys(int field);
    void SortKeys(BOOL ascending);
    void RefillList(bool skipNullItems);
    size_t KeySize() const;
};

// The focus security as the clipboard and a drag carry it: the raw code
// under the grid's private format and its code text as plain text.
class GridStockData {
public:
    explicit GridStockData(const StockCodeInfo& stock);
    static UINT PrivateFormat();
    BOOL SetClipboard(HWND owner) const;
    DWORD DoDragDrop() const;

    StockCode m_code;
    std::string m_text;
};

// The name interface (CObjectName) gives the grid its help key.
class CKxGridCtrl : public CWnd, public CObjectName {
    DECLARE_DYNCREATE(CKxGridCtrl)
public:
    CKxGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CKxGridCtrl() override;

    using CWnd::Create;
    // Returns the control id (a new one from the process-wide counter for
    // 0), or 0 when the window cannot be made.
    int Create(const RECT& rect, CWnd* parent, UINT id = 0, DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    static int GetControlCounter();

    // ---------------------------------------------------------------- rows and columns
    BOOL SetRowCount(int n);
    BOOL SetColumnCount(int n);
    BOOL SetFixedRowCount(int n);
    BOOL SetFixedColumnCount(int n);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    BOOL SetRowHeight(int row, int height);
    BOOL SetRowHeights(int height, int first = -1, int end = -1);
    BOOL SetColumnWidth(int col, int width);
    int GetFixedRowsHeight() const;
    int GetFixedColumnsWidth() const;
    int GetTotalHeight() const;
    int GetTotalWidth() const;
    int InsertColumnCore(int fieldId, int position = -1, BOOL redraw = TRUE);
    int InsertColumnFrom(int source, int position = -1, BOOL redraw = TRUE);
    BOOL DeleteColumnCore(int col, BOOL redraw = TRUE);
    int InsertRowStock(const std::string& text, int position = -1);
    BOOL DeleteRow(int row);
    void DeleteDataRows();
    BOOL DeleteAllItems(BOOL clearSelection = TRUE);
    BOOL CopyCellTo(const GridCellItem& item);
    BOOL SetCellAt(int row, int col, const GridCellItem& item);

    // ---------------------------------------------------------------- cells
    bool IsValidCell(int row, int col) const { return row >= 0 && col >= 0 && row < m_nRows && col < m_nCols; }
    bool IsValidCell(const GridCellId& id) const { return IsValidCell(id.row, id.col); }
    bool IsValidRange(const GridCellRange& range) const
    {
        return range.IsValid() && range.maxRow < m_nRows && range.maxCol < m_nCols;
    }
    GridCell* GetCellPtr(int row, int col) const;
    // The column's descriptor: the item data of its heading cell.
    ReportColumn* GetColumnDesc(int col) { return static_cast<ReportColumn*>(GetCell(0, col)); }
    int GetColumnFieldId(int col) { const ReportColumn* d = GetColumnDesc(col); return d ? d->m_nFieldId : 0; }
    uint32_t GetColumnStyle(int col);
    BOOL GetItem(GridCellItem& item);
    BOOL GetItemForColumn(GridCellItem& item, ReportColumn* desc, const int32_t* dataFormat);
    BOOL SetCellText(int row, int col, const std::string& text, UINT flags = 0, BOOL redrawFixed = FALSE);
    uint32_t GetCellState(int row, int col) const;
    BOOL SetCellState(int row, int col, uint32_t state);
    uint32_t* GetCellStatePtr(int row, int col);
    int32_t GetCellFormat(int row, int col);
    BOOL SetCellFormat(int row, int col, int32_t format);
    uint32_t GetCellBackColor(int row, int col);
    uint32_t GetCellTextColor(int row, int col);
    int FindRowOfCell(const GridCell* cell, int col) const;
    void SetTitleOverride(ReportFieldId field, const std::string& title) { m_mapTitleOverride[field] = title; }

    // ---------------------------------------------------------------- fonts, host, layout
    COLORREF GetBackColor() const;
    CDC* GetDrawDC();
    void ReleaseDrawDC(CDC* dc);
    void RedrawGrid();
    void InvalidateGridRect(const RECT* rect, BOOL erase = FALSE);
    void GetGridClientRect(RECT* rect);
    void SetGridFlags(uint32_t bits, BOOL redraw = FALSE);
    void SetSideBySideParts(int parts);
    void ToggleBigFont();
    void SizeColumnsByChars();
    void SizeColumnByChars(int col);
    void SizeColumnById(int field);
    int GetHeadingHeight(int row, CDC* dc);
    int GetFieldColumnWidth(int fieldId);
    void StretchColumns();
    static int* GetColorIdRef(int value);

    // ---------------------------------------------------------------- drawing (GridDraw.cpp)
    BOOL RedrawCell(int row, int col, CDC* dc = nullptr, int mode = 0);
    BOOL RedrawCellById(const GridCellId& id, CDC* dc = nullptr, int mode = 0) { return RedrawCell(id.row, id.col, dc, mode); }
    void RedrawRow(int row);
    void RedrawFixedRows();
    void InvalidateCell(const GridCellId& id);
    BOOL GetCellRect(int row, int col, RECT* rect);
    BOOL GetCellOrigin(int row, int col, POINT* point);
    BOOL IsCellVisible(int row, int col);
    void DrawSubscriptText(CDC* dc, const std::string& text, RECT rect, UINT format);
    int DrawFieldText(CDC* dc, const std::string& text, int field, RECT rect, UINT format);
    static void ReloadSelfSelectedCodes();
    static bool IsSelfSelectedCode(const std::string& code);

    // ---------------------------------------------------------------- selection and input (GridInput.cpp)
    GridCellId SetFocusCell(int row, int col);
    GridCellId GetFocusCell() const { return m_idFocus; }
    GridCellId GetTopLeftNonFixedCell();
    int GetRowAboveTop();
    int GetVisibleRowCount();
    GridCellId GetCellFromPt(int x, int y, BOOL allowFixed = TRUE);
    GridCellRange GetSelectedCellRange() const;
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL redraw = TRUE);
    void ClearSelection();
    void SelectAllCells();
    void SelectColumns(int row, int col);
    void SelectRows(int row, int col);
    void SelectCellsTo(int row, int col);
    void SelectByMouseMode(const GridCellId& cell);
    BOOL IsCellEditable(int row, int col) const;
    LRESULT SendNotify(int row, int col, int code);
    void BeginStockDrag();

    // ---------------------------------------------------------------- scrolling and paging (GridPaging.cpp)
    void UpdateScrollBars();
    void UpdateHorzScrollBar();
    int GetScrollPos32(int bar, BOOL track = FALSE);
    BOOL SetScrollPos32(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollLimit32(int bar) const { return bar ? m_nVScrollMax : m_nHScrollMax; }
    void EnsureCellVisible(int row, int col, int stepsLeft = -1, int stepsRight = -1);
    void ScrollToRow(int row, int offset);
    void Relayout(BOOL refresh);
    void AutoSizeColumn(int col, BOOL redraw = TRUE);
    void AutoSizeRow(int row, BOOL redraw = TRUE);
    void AutoSizeColumnsByText(BOOL redraw = TRUE);
    int GetColumnTextWidth(int col, int firstRow, int endRow, CDC* dc, BOOL redraw = FALSE);
    int GetPageCount(int total, int* rowsPerPage);
    int SetupPages(int total, int focusRow, uint32_t flags = 0);
    void AppendPageRange(int n);
    int FindPageOfRow(int row) const;
    void SelectPageOfRow(int row, BOOL apply);
    int GetAbsFocusRow() const;
    void ApplyCurrentPage(BOOL keep);
    const GridPageRecord* GetCurrentPageRange() const;
    void SetPaged(BOOL paged) { m_bPaged = paged; }

    // ---------------------------------------------------------------- contents (GridContents.cpp)
    BOOL SortColumn(int col, BOOL ascending, BOOL keepFocus);
    int SaveAsCsv(const std::string& name);
    std::string BuildTextExport();
    void PrintGrid();

    // ---------------------------------------------------------------- the virtual operations, in slot order
    virtual ReportColumn* FindColumnInfo(int field, int& col);
    virtual ReportColumn* GetColumnInfoById(int field);
    virtual int GetColumnIndexById(int field);
    virtual std::string GetItemText(int row, int col);
    virtual std::string GetDisplayText(int row, int col);
    virtual void* GetCell(int row, int col);
    virtual CFont* GetGridFont(int kind);
    virtual CFont* GetCellFont(int row, int col);
    virtual CFont* GetFontOverride();
    virtual void RenumberRows();
    virtual int InsertColumnById(int fieldId, int col);
    virtual int InsertColumnCopy(int source, int col);
    virtual ReportColumn* GetColumnInfo(int col);
    virtual BOOL IsResortNeeded();
    virtual void FillCell(int row, int col, const void* data, int field, int flags, int mode, BOOL redraw);
    virtual int FillRow(int row, const void* data, BOOL redraw);
    virtual void FillVisibleRows();
    virtual int FindRowByStock(const StockCode& code, int& row);
    virtual void ApplyReportRange(const GridPageRecord* page);
    virtual void SetDataRowCount(int n, int flag);
    virtual int DeleteColumn(int col);
    virtual int ExportToFile(const std::string& name, int mode);
    virtual void CutSelectedText();
    virtual std::unique_ptr<GridStockData> CreateStockDataSource();
    virtual BOOL PasteTextToGrid(int row, int col, const COleDataObject& data);
    afx_msg virtual void OnEditCut();
    afx_msg virtual void OnEditCopy();
    afx_msg virtual void OnEditPaste();
    afx_msg virtual void OnEditSelectAll();
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual BOOL OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    virtual BOOL GetVisibleNonFixedCellRange(GridCellRange& range, RECT* rect);
    virtual BOOL SortTextItems(int col, BOOL ascending, int lo, int hi);
    virtual void PrintColumnHeadings(CDC* dc, CPrintInfo* info);
    virtual void PrintHeader(CDC* dc, CPrintInfo* info);
    virtual void PrintFooter(CDC* dc, CPrintInfo* info);
    virtual std::unique_ptr<CImageList> CreateDragImage(SIZE* size);
    virtual void OnFixedColumnClick(const GridCellId& cell);
    virtual void OnFixedRowClick(const GridCellId& cell, int direction);
    // A subclass may take a header click before its OnFixedRowClick sorts; not taken here.
    virtual BOOL HandleHeaderClick(const GridCellId&) { return FALSE; }
    virtual CSize GetTextExtent(int row, int col, const std::string& text, CDC* dc);
    virtual CSize GetMinCellExtent(int row, int col, CDC* dc, int n);
    virtual CSize GetCellExtent(int row, int col, CDC* dc);
    virtual BOOL SetItemText(int row, int col, const std::string& text);
    virtual void OnEditCell(int row, int col, UINT ch);
    virtual BOOL CreateInPlaceEdit(const RECT& rect, DWORD style, UINT id, int row, int col, const std::string& text,
                                   UINT ch);
    virtual void OnDraw(CDC* dc);
    virtual int DrawOverlay(CDC* dc, int left, int top, int right, int bottom, CFont* font);
    virtual BOOL UsesCustomHeader();
    virtual BOOL DrawCellIcon(CDC* dc, int row, int col, const RECT& rect, const GridCellItem& item,
                              ReportColumn* desc);
    virtual BOOL DrawColumnGroupTitle(CDC* dc, int row, int col, const RECT& rect, const GridCellItem& item,
                                      ReportColumn* desc);
    // mode: 0 normal, 1 last visible row, 2 drag image, 3 last column of a
    // part (its text is clipped at the part's edge), 5 no value box.
    virtual BOOL DrawCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc = nullptr,
                          const int32_t* format = nullptr, CFont* font = nullptr);
    virtual BOOL DrawFixedCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode,
                               ReportColumn* desc = nullptr, const int32_t* format = nullptr, CFont* font = nullptr,
                               float largest = 0, float smallest = 0, const GridHighlight* highlight = nullptr);
    virtual BOOL DrawCellText(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc,
                              CFont* font, BOOL erase, int mode, const GridHighlight* highlight);
    virtual BOOL DrawCellValue(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc,
                               CFont* font, float largest, float smallest);
    virtual void SpareHookB(int, int) {}
    virtual GridCell* CreateCellForColumn(int row, int col, const GridCellItem& item);
    virtual GridCell* CreateCell(int row, int col);
    virtual void ClearCell(GridCell* cell, int row, int col);
    virtual int GetStyleId();
    virtual uint32_t GetStyleFlags();
    virtual BOOL SaveStyleSettings(int value);
    virtual int GetFixedRowHeight(int row);
    virtual int GetDefaultColumnWidth(int col);
    virtual int GetDefaultRowHeight(int row);
    virtual int CompareCellText(const std::string& a, const std::string& b);
    virtual GridCellId FindEmptyValueRow(int col);
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonUp(UINT keys, CPoint point) override;
    void OnLButtonDown(UINT keys, CPoint point) override;
    void OnRButtonDown(UINT keys, CPoint point) override;
    void OnRButtonUp(UINT keys, CPoint point) override;
    void OnLButtonDblClk(UINT keys, CPoint point) override;
    void OnMouseMove(UINT keys, CPoint point) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnDestroy() override;
    virtual std::string GetTableName();
    virtual std::string GetTableComment();
    virtual void RefreshData(int flag, int arg);
    virtual CWnd* GetHostView();
    virtual void ResetContents();
    virtual uint32_t ApplyStyleFlags(BOOL apply);
    virtual void SelectRowRange(CDC* dc, int first, int last, BOOL select, UINT keys);
    virtual BOOL HitTestPriceText(POINT point, GridCellId& cell);
    virtual void SetCellHighlight(int row, int col, BOOL clear);
    virtual void ResetScrollBars();
    virtual BOOL HasVertScrollBar();
    virtual BOOL HasHorzScrollBar();
    virtual StockCodeInfo* GetRowStock(int row);
    virtual StockCodeInfo* GetFocusStock();
    virtual int LookupColumnText(int field, const std::string& text, int n, std::string& out);
    virtual int FindColumnById(int field);
    virtual int TrackColumnDrag(UINT keys, int x, int y);
    virtual BOOL MoveColumn(int from, int to, BOOL redraw = TRUE);
    virtual BOOL MoveRow(int from, int to, BOOL redraw = TRUE);
    virtual void OnColumnMoved();
    virtual CWnd* FindHostView();
    virtual void DrawGridPart(CDC* dc, int dx, int part);
    virtual BOOL CancelSort(int flag);
    virtual CWnd* GetParentChildFrame();
    virtual CWnd* GetParentCutPage();
    virtual void RequestData(int a, int b, int c, int d);
    virtual BOOL RecalcGridRect();
    virtual void OnPageKey(UINT key);
    virtual void RedrawVisibleCells();
    virtual void GetColumnSetName(std::string& out);
    virtual void SetColumnSetName(const std::string& name);
    virtual BOOL CanSwitchColumnSet();
    virtual BOOL WantsOpenOnDblClk(UINT keys, int x, int y);
    virtual BOOL FocusLastRowOnSetup(int answer);
    virtual BOOL ActivateInFrame(CWnd* window);
    virtual BOOL SaveAsBitmap(const std::string& name, CWnd* window);
    virtual BOOL CanDragSelect(int row, int col);
    virtual BOOL CanSortColumn(int row, int col);
    virtual BOOL OnClickCellIcon(UINT keys, int x, int y);

    // ---------------------------------------------------------------- members
    uint32_t m_nGridStyle;
    int32_t m_nRows = 0;
    int32_t m_nFixedRows = 0;
    int32_t m_nCols = 0;
    int32_t m_nFixedCols = 0;
    std::vector<uint32_t> m_arRowHeights;
    std::vector<uint32_t> m_arColWidths;
    int32_t m_nFixedRowHeight = 23 + 4;
    int32_t m_nDefColWidth = 49;
    int32_t m_nDefRowHeight = 20;
    int32_t m_nVScrollMax = 0;
    int32_t m_nHScrollMax = 0;
    using CellRow = std::vector<std::unique_ptr<GridCell>>;
    std::vector<CellRow> m_arRows;
    int32_t m_nPendingNewRows = 0;
    int32_t m_nPendingOldRows = 0;
    std::vector<CellRow> m_arPendingRows;
    int32_t m_nMouseMode = kMouseNone;
    CPoint m_ptDown;
    CPoint m_ptLast;
    GridCellId m_idDownCell;
    GridCellId m_idSelStart;
    GridCellId m_idFocus;
    UINT_PTR m_nAutoScrollTimer = 0;
    int32_t m_nAutoScrollInterval = 25;
    UINT_PTR m_nDeleteTimer = 0;
    int32_t m_nResizeMargin = 3;
    int32_t m_nWheelLines = 1;
    std::map<uint32_t, GridCellId> m_mapSelected;
    std::map<uint32_t, GridCellId> m_mapPrevSelected;
    int32_t m_bOleInitialised = 0;
    uint8_t m_bSortAscending = 1;
    int16_t m_nSortColumn = -1;
    uint32_t m_nSortStyle = 0;
    CWnd* m_pDropTarget = nullptr;
    int16_t m_nParts = 1;
    int32_t m_bDrawInHost = 0;
    uint8_t m_bRelayoutRefresh = 0;
    int32_t m_bNoCellStorage = 0;
    int32_t m_bPaged = 0;
    std::vector<GridPageRecord> m_arPages;
    int32_t m_nRowsPerPart = 0;
    int32_t m_nPageCount = 0;
    int32_t m_nCurPage = 0;
    int32_t m_nPendingFocusRow = -1;
    RECT m_rcData{};
    int32_t m_nPagedRowTotal = 0;
    LocalSortState m_localSort;
    uint8_t m_bAutoDelete = 0;
    UINT_PTR m_nPageRefreshTimer = 0;
    std::unordered_map<ReportFieldId, std::string> m_mapTitleOverride;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnMouseWheel(UINT keys, short delta, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnCaptureChanged(CWnd* wnd) override;
    void PostNcDestroy() override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM);
    afx_msg LRESULT OnSettingChange(WPARAM, LPARAM);
    afx_msg void OnUpdateEditCopy(CCmdUI* cmd);
    afx_msg void OnUpdateEditCut(CCmdUI* cmd);
    afx_msg void OnUpdateEditPaste(CCmdUI* cmd);
    afx_msg void OnUpdateEditSelectAll(CCmdUI* cmd);
    afx_msg void OnEndInPlaceEdit(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    // Row height of "A" in the dynamic font plus 4.
    int MeasureRowHeight();
    void FreePendingRows();
    // With MK_CONTROL in keys the row stays selected, only unhighlighted.
    void DeselectFocusRow(UINT keys = 0);
    void SelectFocusRow();
    GridCellId ClampToData(GridCellId cell) const;
    bool ReadiesStockDrag(UINT keys, const GridCellId& down) const;
    bool MovedPastDragStart(CPoint point) const;
    // The left edge of a visible column inside its part, or -1.
    int GetColumnLeft(int col);
    BOOL IsInDrawingArea(POINT point);
    void InvertResizeLine(POINT point, bool vertical);
    CScrollBar* GetOutsideScrollBar(int bar);
    // The grid's own bars, child controls along the right and bottom edges,
    // shown only while their range is needed.
    void CreateOwnScrollBars();
    void ShowOwnScrollBars(bool horizontal, bool vertical);
    bool IsOwnScrollBarShown(int bar) const;
    void SetScrollBarInfo(int bar, int max, int page, int pos);
    void ScrollVertical(UINT code, BOOL fromControl);
    void ScrollPaged(UINT code);
    void OnAutoScrollTimer();
    void OnKeyArrowUp();
    void OnKeyArrowDown();
    void SlidePages(int direction);
    void PostPageRefresh();
    static void CALLBACK PageRefreshTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD tick);
    void DrawCellGridLines(CDC* dc, const RECT& rect, int row, int col);
    void DrawSortMark(CDC* dc, const RECT& rect, UINT format, const std::string& text);
    COLORREF ResolveValueColor(const std::string& text, const GridCellItem& item, ReportColumn* desc,
                               COLORREF questionColor, bool printing);
    void FillInset(CDC* dc, RECT rect, COLORREF color);
    struct CellSortKey;
    int CompareSortKeys(const CellSortKey& a, const CellSortKey& b);
    void SortKeyRange(std::vector<CellSortKey>& keys, int sign, int lo, int hi);
    int m_nHScrollPos = 0;
    int m_nVScrollPos = 0;
    int m_nResizeLinePos = -1;
    std::unique_ptr<CScrollBar> m_ownBars[2];
    // The underlined form of a cell font: made once and reused while the
    // font and the settings object's link font stay the same.
    CFont* UnderlinedFont(CFont* font);

    // What one paint put into the back buffer: everything beside the cells
    // that the picture depends on, the heading cells, and the cells of the
    // data rows (fixed columns first, then the visible columns, row by row).
    // A paint whose layout is unchanged redraws only the cells that differ.
    struct PaintedCell {
        std::string text;
        uint32_t state = 0;
        int32_t format = 0;
        uint32_t backColor = 0;
        uint32_t textColor = 0;
        void* data = nullptr;
        bool focusRow = false;
        bool operator==(const PaintedCell&) const = default;
    };
    struct PaintedPicture {
        std::vector<int64_t> layout;
        std::vector<PaintedCell> headings;
        std::vector<PaintedCell> cells;
    };
    // Calls visit (row, col, rect, lastRow) for every cell of a data row that
    // a part paints, rows from top down, in the order of
    // PaintedPicture::cells; after a row's cells once more with the column
    // kRowEnd and the row's painted extent.
    template <class Visit>
    void ForEachPaintedDataCell(int dx, int part, int top, Visit visit);
    // The font of a fixed column's data cells.
    CFont* FixedColumnFont(int col, CFont* fixedFont);
    PaintedCell DescribePaintedCell(int row, int col);
    PaintedPicture DescribePicture(const RECT& clip);
    // Redraws the cells that differ from the last picture; false (nothing
    // drawn) when the whole picture must be painted.
    bool RepaintChangedCells(CDC* dc, const PaintedPicture& picture);
    // What the grid paints into, kept from one paint to the next.
    CBitmap m_backBuffer;
    // Set while a whole paint draws its cells over the background it has
    // just laid, so no cell fills that background a second time.
    bool m_bBackgroundLaid = false;
    // The back buffer's picture; its layout is empty while the buffer holds
    // nothing a later paint can build on.
    PaintedPicture m_lastPicture;
    HFONT m_hLinkBase{};
    HFONT m_hLinkFont{};
    CFont* m_pLinkFont = nullptr;
};

// "第 %d 页,共 %d 页" of a print footer.

// Removes the sign marker a quote text carries in its first character when
// the column draws no sign.
bool StripsSign(uint32_t columnStyle, const std::string& text, bool fixedCell);
