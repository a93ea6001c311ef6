// Static splitter windows: a fixed grid of panes (views) with bars between
// them that the user drags to share the space. Rows and columns have an ideal
// and a minimum size; the last row and column take what is left, and a pane
// whose ideal size is below its minimum is hidden.
#pragma once

#include <vector>

#include "kxplat/Frame.h"

#pragma GCC visibility push(default)

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // Makes the pane's view; sizeInit is its ideal width and height.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;

    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    // Places the panes after sizes changed.
    virtual void RecalcLayout();
    // A row or column taken out of (or put back into) the grid keeps the
    // sizes of the others; new tracks start at zero.
    void SetRowCount(int rows);
    void SetColumnCount(int cols);
    // The ideal (wanted) size of a row or column; 0 outside the grid.
    int GetRowIdeal(int row) const;
    int GetColumnIdeal(int col) const;

    // Hit codes of a drag: 101 + row for the bar below a row, 201 + column
    // for the bar right of a column, 301 + row * 15 + column for a crossing.
    enum TrackHit { kHitRowBar = 101, kHitColumnBar = 201, kHitCrossing = 301 };

    int m_cxSplitter = 6;  // the width of a bar between panes
    int m_cySplitter = 6;

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

    // The drag of a bar: each step sets the ideal size of the track before
    // it; the release ends the drag with the hit code it started with.
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);
    virtual void StopTracking(BOOL bAccept);
    int m_htTrack = 0;  // hit code of the drag in progress, 0 when none

private:
    struct Track {
        int ideal = 0;
        int minimum = 0;
        int current = 0;  // after layout
    };
    // The sizes one line of tracks gets in a length, bars included.
    static void Lay(std::vector<Track>& tracks, int length, int bar);
    // The bar under a point: row bar index (vertical dragging) or column bar.
    int RowBarAt(CPoint point) const;
    int ColumnBarAt(CPoint point) const;

    std::vector<Track> m_rows;
    std::vector<Track> m_cols;
    int m_dragRow = -1;
    int m_dragCol = -1;
};

#pragma GCC visibility pop
