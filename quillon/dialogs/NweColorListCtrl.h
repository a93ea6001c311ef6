// The options ladder's grid: a CNweHeaderCtrl on top and rows of texts
// below, each column with its own text and background colour.
// A dotted line follows every second row; an empty grid shows a note under
// the heading. Scroll bars appear when the rows or columns do not fit.
#pragma once

#include "NweHeaderCtrl.h"

#include <kxplat/GdiObjects.h>
#include <kxplat/ScrollBar.h>

#include <functional>
#include <string>
#include <vector>

struct NweColumnLook {
    COLORREF text = 0;
    COLORREF background = 0;
};

class CNweColorListCtrl : public CNweFontWnd {
public:
    // The line drawn below every second row.
    static constexpr COLORREF kRowPairLineColor = 0xFF000A;

    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);

    CNweHeaderCtrl& Header() { return m_header; }
    // New columns take the window colours.
    void SetColumns(std::vector<NweHeaderItem> columns);
    void SetColumnLook(int column, const NweColumnLook& look);
    const NweColumnLook& ColumnLook(int column) const { return m_looks[size_t(column)]; }
    void SetRows(std::vector<std::vector<std::string>> rows);
    int GetItemCount() const { return int(m_rows.size()); }
    int GetColumnCount() const { return m_header.GetItemCount(); }
    std::string GetItemText(int row, int column) const;
    void SetEmptyText(std::string text) { m_strEmpty = std::move(text); }
    int GetSelectedRow() const { return m_nSelected; }
    int HorizontalScroll() const { return m_header.ScrollOffset(); }
    int TopRow() const { return m_nTopRow; }
    int RowHeight();
    int HeaderHeight();

    // Called after the columns moved sideways (scrolled or rebuilt).
    std::function<void()> columnsMoved;

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnFontChanged() override;
    DECLARE_MESSAGE_MAP()

private:
    CRect BodyRect();
    int VisibleRows();
    void Layout();
    void ScrollTo(int column, int row);
    void PaintRows(CDC& dc, const CRect& body);
    static int NewPosition(UINT code, UINT thumb, int current, int line, int page);

    CNweHeaderCtrl m_header;
    CScrollBar m_hScroll;
    CScrollBar m_vScroll;
    std::vector<NweColumnLook> m_looks;
    std::vector<std::vector<std::string>> m_rows;
    std::string m_strEmpty;
    CFont m_ownFont;
    int m_nTopRow = 0;
    int m_nSelected = -1;
    int m_nRowHeight = 0;
    int m_nHeaderHeight = 0;
};
