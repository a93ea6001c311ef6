// Linked analysis: companies with A, B and H shares, one row each, with
// columns the user chooses for the three shares.
#pragma once

#include <MarketRecords.h>
#include <QuorBaseDialog.h>
#include <ReportListCtrl.h>
#include <kxplat/ListCtrl.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One company's shares as UniteAnalyseStock.ini defines them: A, B, H.
struct UniteShareCodes {
    std::array<StockCode, 3> codes{};
    std::array<bool, 3> defined{};
};
// Sections "0", "1", ... until one defines no share.
std::vector<UniteShareCodes> ReadUniteShareCodes(const std::string& path);

struct UniteColumn {
    uint16_t id = 0;
    std::string name;
};
// UniteAnalyseColName.def; a missing or damaged file gives no columns.
std::vector<UniteColumn> ReadUniteColumns(const std::string& path);
std::string FormatUniteColumns(const std::vector<UniteColumn>& columns);

class CDlgUniteAnalysis : public CQuorBaseDialog {
public:
    enum { IDD = 7010, kList = 1104, kFirstItem = 11223, kLastItem = 11323, kRemoveColumn = 11271 };
    static constexpr WPARAM kAnswerColumn = 10;
    static constexpr WPARAM kFindStock = 19;
    static constexpr WPARAM kFurtherStock = 20;

    // An empty folder means the settings folder. The object deletes itself
    // when its window is destroyed.
    explicit CDlgUniteAnalysis(CWnd* parent, std::string settingsFolder = {});

    // A data item chosen in the header menu, with the menu's text.
    void ChooseDataItem(UINT id, const std::string& name);
    void SortByColumn(int column);
    void OfferRow(int item);
    const std::vector<UniteColumn>& Columns() const { return m_columns; }
    size_t RowCount() const { return m_rows.size(); }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT type, int cx, int cy) override;
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
    afx_msg void OnItemCommand(UINT id);
    afx_msg LRESULT OnCompileData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        std::array<const StockCodeInfo*, 3> shares{};
        std::vector<std::string> texts;
    };

    std::string CellText(const Row& row, uint16_t id) const;
    void ComputeColumn(size_t column);
    void BuildColumns();
    void FillList();

    std::string m_stockPath;
    std::string m_columnPath;
    std::vector<Row> m_rows;
    std::vector<UniteColumn> m_columns;
    std::vector<size_t> m_order;  // rows in list order
    int m_currentColumn = -1;
    int m_sortColumn = -1;
    int m_sortAscending = 0;
    CReportListCtrl m_list;  // its header shows the linkage fields
};
