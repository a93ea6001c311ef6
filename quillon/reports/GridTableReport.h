// The market-wide quote table of the report pages: one row per security of
// a market or block, per-market column titles from TableColMap.cfg, named
// column sets whose order a column drag saves, and ranking of the whole
// market by the ranking menu items or the keys "*" and "/".
#pragma once

#include <KxGridTable.h>

#include <string>
#include <vector>

// The section of TableColMap.cfg that applies to a market text (the market
// type in upper-case hexadecimal, its last four digits) or, when none does,
// to a block name; empty when none applies.
std::string ChooseColumnMapSection(const std::vector<std::string>& sections, const std::string& marketText,
                                   const std::string& blockName);

class CGridTableReport : public CKxGridTable {
    DECLARE_DYNCREATE(CGridTableReport)
public:
    static constexpr int32_t kRankingEntry = 272;
    static constexpr int kStyleId = 26188;

    CGridTableReport();

    BOOL DrawCellIcon(CDC* dc, int row, int col, const RECT& rect, const GridCellItem& item,
                      ReportColumn* desc) override;
    int GetStyleId() override { return kStyleId; }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    std::string GetTableName() override;
    void RefreshData(int flag, int arg) override;
    void ResetContents() override;
    void OnColumnMoved() override;
    void RequestData(int a, int b, int c, int d) override;
    void ApplyInitialState() override;
    void SetupColumns(const std::string& setName) override;
    int ShowPageItem(const PageItem& item, int extra) override;
    void OnFixedRowClick(const GridCellId& cell, int direction) override;
    // The ranking commands 27221-27279, then the table's own column commands.
    int OnColumnCommand(UINT id) override;

    void CopyRowStocks(const CKxGridTable* other) override;

    // Fills the column-title overrides from TableColMap.cfg.
    virtual void LoadColumnTitles(const PageItem* item);

protected:
    int OnCreate(LPCREATESTRUCT create) override;

private:
    bool IsRankingEntry() const { return m_PageItem.value0 == kRankingEntry; }
    // Ranks the whole market by the field in the first non-fixed column.
    void RankBy(int field);
    // The next (+1) or previous (-1) ranking field, or -1 when there is none.
    int StepRankingField(int step);
    void AppendStocksOf(const PageItem& item, int* position);
};
