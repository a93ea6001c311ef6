// The multi-chart page: a grid of cells over one view. Mode 256 shows the
// nine combined-ranking tables, refreshed every five seconds while the
// market is open; mode 512 one chart per security of a code list, paged
// with Page Up and Page Down; mode 2048 one security in eight periods.
// Each page keeps its own cells and refresh timer, so two such pages never
// take each other's keys or answers.
#pragma once

#include "ViewCutPage.h"

#include <MarketRecords.h>

#include <functional>
#include <memory>
#include <vector>

class CQuorGridTableSpe;

enum MultiChartMode : int32_t {
    kMultiRanking = 256,
    kMultiStocks = 512,
    kMultiPeriods = 2048,
};


class CViewMulti : public CViewCutPage {
    DECLARE_DYNCREATE(CViewMulti)
public:
    CViewMulti();
    ~CViewMulti() override;

    void SetMultiMode(int mode) override { m_nMultiMode = mode; }
    int GetMultiMode() const { return m_nMultiMode; }
    uint32_t TestMultiOption(uint32_t mask) const override { return static_cast<uint32_t>(m_nMultiMode) & mask; }
    void SetMultiOptions(uint32_t options) override { m_nMultiMode = static_cast<int32_t>(options); }
    // Lays the page out as the nine combined-ranking tables for the item;
    // the first table, or null when the layout failed.
    CKxGridTable* CreateMultiTable(UINT id, const PageItem& item) override;
    BOOL IsLinked() const override { return TRUE; }
    void PrepareMultiLayout() override;
    void ApplyMultiLayout(int command, const PageItem* item, const std::vector<StockCodeInfo*>* codes) override;
    void MoveMainObject(RECT rect, int mode) override;
    void RequestAll() override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    void GetCaptionText(std::string& text) override;
    void Serialize(CArchive& ar) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The ranking page answers with the focus table's security and has no
    // right panel; the chart pages answer as every page.
    StockCodeInfo* GetCurrentStock() override;
    void FocusMainChild() override;
    BOOL UpdateLinkedPanel(int panelType, const StockCodeInfo* stock, BOOL noChange, CWnd* focusWindow) override;

    StockCodeInfo* GetCodeAt(int index) const;
    CQuorGridTableSpe* FindRankingTable(uint16_t mask, int* index) const;
    void RelayoutAfterLoad();
    // 30135 forward, 30136 backward, 30138 no ex-rights, for every cell;
    // 0 for other commands.
    int ApplyExRightsToCells(UINT command);
    const std::vector<CViewCutPage*>& GetCells() const { return m_cells; }
    int GetFirstCode() const { return m_nFirstCode; }
    UINT_PTR GetRefreshTimer() const { return m_nRefreshTimer; }

    // Whether the market is still open (before the close of the last
    // session of Shanghai); tests replace it.
    static std::function<bool()>& MarketOpenTest();

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    LRESULT OnParentMessage(WPARAM wParam, LPARAM lParam);
    // A double click the chart does not take opens the cell's page on the
    // technical-analysis page.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    DECLARE_MESSAGE_MAP()

private:
    void LayoutRankings(CPageFrame* frame);
    void ReleaseRankingTables();
    bool OwnsRankingTable(const CQuorGridTableSpe* table) const;
    void LayoutPeriods(CPageFrame* frame, const std::vector<StockCodeInfo*>* codes);
    void LayoutStocks(CPageFrame* frame, const std::vector<StockCodeInfo*>* codes);
    // The given list when it holds entries, else the securities the page
    // record lists (its market, block or list) as the frame finds them.
    std::vector<StockCodeInfo*> CodesToShow(CPageFrame* frame, const std::vector<StockCodeInfo*>* codes);
    void SizeCells();
    void RequestRankings();
    void RequestCells();
    void HandleRankingAnswer(const CommNotify& notify);
    // The page that owns this cell view, or null for a page.
    CViewMulti* OwnerPage() const;
    void ShowCodesFrom(int first);
    void ShowStockInCells(const StockCodeInfo* stock);
    int StepCodes(UINT key);
    // The cells of the page this view belongs to (its own on the page).
    const std::vector<CViewCutPage*>& PageCells() const;
    // The security the keyboard wizard names, in every period of the page.
    void ShowWizardStockInPeriods(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The technical-analysis page, opened or activated; null when it fails.
    CViewCutPage* OpenTechnicalPage() const;
    // The ranking page's table with the focus row; null on other pages.
    CQuorGridTableSpe* FocusRankingTable();
    bool IsFrameActive() const;

    uint8_t m_nRefreshState = 1;
    int32_t m_nMultiMode = 0;
    uint16_t m_nRankingMarket = 0;
    std::vector<StockCodeInfo*> m_Codes;
    int32_t m_nFirstCode = 0;
    int32_t m_bSizeRequestArmed = 1;
    StockCodeInfo m_CurrentStock;
    std::vector<CViewCutPage*> m_cells;
    // The ranking tables of the grid: windows the splitter made by class,
    // which only views delete themselves.
    std::vector<std::unique_ptr<CQuorGridTableSpe>> m_rankingTables;
    UINT_PTR m_nRefreshTimer = 0;
};
