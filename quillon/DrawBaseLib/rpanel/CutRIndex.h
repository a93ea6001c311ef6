// The right panel's cuts for an index: the index header, its basic
// information and its minute trend; or the index name as a title, its basic
// information and the list of related index codes, whose title may open the
// multi-chart page.
#pragma once

#include "CutRBottom.h"

#include <memory>
#include <string>
#include <vector>

class CDrawTitle;
struct DragDataRecord;

// What the three index cuts share: the objects they own, the index record
// and the name.
class CCutRIndexBase : public CCutBase, public IPanelNameQuery {
public:
    ~CCutRIndexBase() override;
    // Deletes the owned objects; the object lists only refer to them.
    void DeleteContents() override;
    CDrawRIndexBasicInfo* InfoTable() const { return m_info; }

protected:
    CCutRIndexBase(const RECT& rect, const StockCodeInfo* stock, CKxView* view);
    // Lists, gives the view and keeps the object; set up by the caller.
    template <class T>
    T* Adopt(std::unique_ptr<T> object);
    void MakeInfoTable();
    // The page's multi-chart command when the point lies on the link (the
    // rectangle widened by 10 to the left).
    BOOL RunLinkAt(const CKxBase* link, int x, int y);
    BOOL SetLinkCursorAt(const CKxBase* link, int x, int y);
    // The info table's name over it, else the lower object's.
    std::string NameAt(CKxBase* lower, int x, int y);

    CDrawRIndexBasicInfo* m_info = nullptr;
    std::vector<std::unique_ptr<CKxBase>> m_owned;
};

class CCutRIndexTrend : public CCutRIndexBase {
public:
    CCutRIndexTrend(const RECT& rect, const StockCodeInfo* stock, CKxView* view);

    BOOL Layout(RECT* rect, CKxView* view, int mode) override;
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnSetCursor(UINT flags, int x, int y) override;
    // Expands the trend over the info table, or back.
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    std::string GetNameAt(int x, int y) override;

    CDrawRStockTitle* Header() const { return m_header; }
    CCutStockTrend* Trend() const { return m_trend; }
    bool IsTrendExpanded() const { return m_trendExpanded; }

private:
    CDrawRStockTitle* m_header = nullptr;
    CCutStockTrend* m_trend = nullptr;
    bool m_trendExpanded = false;
};

class CCutRIndexDetail : public CCutRIndexBase {
public:
    CCutRIndexDetail(const RECT& rect, const StockCodeInfo* stock, CKxView* view);

    int MoveTo(const RECT* rect, CKxView* view) override;
    BOOL Layout(RECT* rect, CKxView* view, int mode) override;
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnSetCursor(UINT flags, int x, int y) override;
    // A row of a known index opens it through the main window.
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    std::string GetNameAt(int x, int y) override;

    CDrawTitle* Title() const { return m_title; }
    CDrawRTickDetail* DetailTable() const { return m_detail; }
    int LineHeight() const { return m_lineHeight; }

protected:
    virtual bool TitleOpensMultiChart() const { return false; }
    // One record per cut class, alive for the program.
    virtual DragDataRecord& DragRecord() const;

private:
    CDrawTitle* m_title = nullptr;
    int32_t m_lineHeight = 0;
    CDrawRTickDetail* m_detail = nullptr;
};

class CCutRIndexDetailMul : public CCutRIndexDetail {
public:
    using CCutRIndexDetail::CCutRIndexDetail;

protected:
    bool TitleOpensMultiChart() const override { return true; }
    DragDataRecord& DragRecord() const override;
};
