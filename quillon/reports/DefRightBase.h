// The header windows of the right-hand panel's tables: a plain child window
// that holds the panel's security, owns and lays out one grid below its own
// drawing area, routes keys and double clicks, and answers the panel's
// "QUOR_PARENT_MSG" (a data request of its tab kind, or a key the grid does
// not use).
#pragma once

#include <FinanceData.h>
#include <KxBase.h>

#include <kxplat/Window.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class CKxGridTable;
class StockCodeInfo;

// Tab kinds (and control ids) of the headers.
enum RightHeaderKind : int {
    kHeaderFinance = 40030,
    kHeaderOrderBook = 40031,
    kHeaderMassData = 40033,
    kHeaderValues = 40034,
};

// A data request of the panel: the leading fields of the record the panel's
// lower cut hands its view, which passes it on with the tab kind as wParam.
// A key notification of a grid carries ParentKeyRecord instead (the key in
// its third word).
struct ParentNotifyInfo {
    int32_t code = 0;  // the tab kind
    int32_t message = 0;
    int* serial = nullptr;
    int16_t* length = nullptr;
    StockCodeInfo* stock = nullptr;
};

class CDefRightBase : public CWnd {
    DECLARE_DYNCREATE(CDefRightBase)
public:
    CDefRightBase();
    ~CDefRightBase() override;

    BOOL CreateHeader(CWnd* parent, UINT id);

    virtual void DestroyGrid();
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    // Kinds 40029-40035 with a record show the record's security.
    virtual void ShowStock(int kind, StockCodeInfo* stock);
    virtual CKxGridTable* GetGrid(StockCodeInfo* stock);
    virtual CKxGridTable* CreateGrid() { return nullptr; }
    virtual LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam);
    virtual void LayoutGrid(const RECT& rect);
    virtual void DrawHeader(CDC*, const RECT&) {}

    StockCodeInfo* m_pStock = nullptr;  // not owned
    std::unique_ptr<CKxGridTable> m_pGrid;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    afx_msg LRESULT OnParentMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The grid's set-up record: new column set and the given counts.
    static void ApplyHeaderState(CKxGridTable& grid, int rows, int columns, int fixedRows, int fixedColumns);
    // The key of a grid's key notification, or 0 when it is none.
    bool IsOwnGridKey(WPARAM wParam, LPARAM lParam) const;
};

// The order-book tab ("盘").
class CDefBuySellOrder : public CDefRightBase {
    DECLARE_DYNCREATE(CDefBuySellOrder)
public:
    CKxGridTable* CreateGrid() override;
    LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam) override;
};

// The finance tab ("财"): the company's capital and balance-sheet figures of
// the local finance file.
class CDefFinance : public CDefRightBase {
    DECLARE_DYNCREATE(CDefFinance)
public:
    CKxGridTable* GetGrid(StockCodeInfo* stock) override;
    CKxGridTable* CreateGrid() override;

    // Writes one field's row; the next row.
    int AddFinanceRow(int field, int row);
    // The divisor and unit text of a field's value.
    static std::pair<double, const char*> ChooseFinanceUnit(int field, double value);
    // The value's text with its unit; empty for 0.
    static std::string FinanceValueText(int field, double value);
    // The row name of a field: its report name, without the unit where the
    // unit follows the value.
    static std::string FinanceRowName(int field);

    FinanceBlock m_finance{};
};

// The value tab ("值"): its grid asks for the statistics and price limits.
class CDefRightChartValue : public CDefRightBase {
    DECLARE_DYNCREATE(CDefRightChartValue)
public:
    CKxGridTable* GetGrid(StockCodeInfo* stock) override;
    CKxGridTable* CreateGrid() override;
    // For kind 40034 the request record of the panel view.
    LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam) override;
};

// The value request of the panel view for kind 40034.
struct ValueRequestInfo {
    int32_t code = kHeaderValues;
    int32_t unused = 0;
    int* serial = nullptr;
    int* length = nullptr;
    int infoLength = 0;
    PacketArray* packets = nullptr;
    LengthArray* lengths = nullptr;
    std::vector<StockCodeInfo*>* keep = nullptr;
};
