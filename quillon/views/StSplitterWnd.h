// The splitter of a cut page's two panes and of the page grids: received
// data reach every pane, a row or column can be hidden without destroying
// its view, and the first pane keeps its share when the splitter is resized.
#pragma once

#include <KxSplitterWnd.h>

#include <array>
#include <string>

class ST_SplitterWnd : public CKxSplitterWnd {
    DECLARE_DYNCREATE(ST_SplitterWnd)
public:
    explicit ST_SplitterWnd(int id = 0, BOOL columns = FALSE);

    CWnd* GetPaneAt(int row, int col) const;
    BOOL IsPaneHidden(int index) const;
    void HideColumn(int col) { HideLine(true, col); }
    void HideRow(int row) { HideLine(false, row); }
    void ShowColumn() { ShowLine(true); }
    void ShowRow() { ShowLine(false); }
    void TogglePane(int index);
    void ToggleMaximize(CWnd* keep);
    // A line is hidden while one pane is enlarged over the others.
    BOOL IsUnitZoomed() const { return m_nHiddenCol >= 0 || m_nHiddenRow >= 0; }
    void RememberSizes();
    // Calls the unit refresh of every pane that is a split view.
    void NotifySplitViews();
    virtual BOOL IsColumnFixed(int row, int col);
    virtual BOOL IsRowFixed(int row, int col);
    void SetChildSplitters(ST_SplitterWnd* first, ST_SplitterWnd* second) { m_pChildSplitters = {first, second}; }

    BOOL LayoutProportional() override;
    void RecordShare(const RECT* client) override;
    BOOL IsColumns() const { return m_bColumns; }

protected:
    void StopTracking(BOOL bAccept) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // A remembered size of one of the first two tracks.
    struct TrackSize {
        int ideal = 0;
        int minimum = 0;
    };
    // Rows or columns, as the split direction names them.
    int LineCount(bool columns) const { return columns ? GetColumnCount() : GetRowCount(); }
    CWnd* PaneOnLine(bool columns, int line, int across) const;
    void SetPaneId(CWnd* pane, bool columns, int line, int across);
    void HideLine(bool columns, int index);
    void ShowLine(bool columns);

    std::array<ST_SplitterWnd*, 2> m_pChildSplitters{};
    int m_nHiddenCol = -1;
    int m_nHiddenRow = -1;
    CRect m_rcLast;
    std::array<TrackSize, 2> m_colRemembered{};
    std::array<TrackSize, 2> m_rowRemembered{};
    std::array<int, 4> m_minSize{-1, -1, 10, 10};
    uint8_t m_bColumns = FALSE;
    std::string m_strName = "SplitterWnd";
    int m_nId = 0;
};
