// The linkage window "联动分析": companies whose shares trade as A, B and H
// shares, one row each, in a column set the user edits. The companies come
// from Setting\UniteAnalyseStock.ini, the column set is kept in
// Setting\UniteAnalyseColName.def. One instance per run, hidden on close.
#pragma once

#include <HeaderDragListCtrl.h>
#include <QuorBaseDialog.h>

#include <kxplat/GdiObjects.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class StockCodeInfo;
struct StockCode;

// The share classes, in the order of a company entry and of the request.
enum UniteShareClass : int { kUniteShareA = 0, kUniteShareB = 1, kUniteShareH = 2, kUniteShareClasses = 3 };

struct UniteCompany {
    // Null when the class is not listed.
    std::array<StockCodeInfo*, kUniteShareClasses> shares{};
    // The latest price of each class from the quote answer (raw, in the
    // market's price unit).
    std::array<std::optional<int32_t>, kUniteShareClasses> latest{};
};

struct UniteColumn {
    uint16_t id = 0;
    std::string title;
    bool operator==(const UniteColumn&) const = default;
};

struct UniteRow {
    std::vector<std::string> texts;  // one per column
    size_t company = 0;
    int number = 0;  // the list item's data
};

// Column ids; 11271 is the delete command, not a column.
enum : uint16_t {
    kUniteFirstColumn = 11223,
    kUniteLastColumn = 11270,
    kUniteDeleteColumn = 11271,
    kUniteLastCommand = 11323,
};

// Sections "0", "1", ... until one yields no share class; empty when the
// file is missing.
std::vector<UniteCompany> LoadUniteCompanies(const std::string& path);
std::vector<UniteColumn> DefaultUniteColumns();
// The column title of the string table ("A股最新价" for 11225).
std::string UniteColumnTitle(uint16_t id);
// The archive: int32 count, then per column uint16 id and its title.
bool WriteUniteColumns(const std::string& path, const std::vector<UniteColumn>& columns);
// Nothing changes when the file is missing or damaged.
bool ReadUniteColumns(const std::string& path, std::vector<UniteColumn>& columns);
// The cell of a column for a company; nullopt for columns this window does
// not fill (the cell keeps its text).
std::optional<std::string> UniteCellText(uint16_t columnId, const UniteCompany& company);
// Sorting order of two cells: numbers by value (before the texts that are
// no number), the rest byte by byte.
bool UniteCellLess(const std::string& a, const std::string& b);

class CDlgUniteAnalysis : public CQuorBaseDialog {
    DECLARE_DYNAMIC(CDlgUniteAnalysis)
public:
    static constexpr UINT kTemplate = 7010;
    static constexpr UINT kListId = 10158;
    static constexpr uint32_t kRequesterKey = 7010;
    static constexpr uint8_t kNoSortColumn = 255;

    // Creates the window at once, modeless and hidden.
    explicit CDlgUniteAnalysis(CWnd* pParent);
    ~CDlgUniteAnalysis() override;

    // The first call loads the companies and the columns, fills the list
    // and asks for the quotes; later calls only show the window.
    void ShowLinkage();
    void FreeData();

    BOOL OnInitDialog() override;
    void OnCancel() override;

    const std::vector<UniteCompany>& Companies() const { return m_companies; }
    const std::vector<UniteColumn>& Columns() const { return m_columns; }
    const std::vector<UniteRow>& Rows() const { return m_rows; }
    CHeaderDragListCtrl& List() { return m_list; }
    const std::string& CompanyFilePath() const { return m_strCompanyFile; }
    const std::string& ColumnFilePath() const { return m_strColumnFile; }
    uint8_t RequestSerial() const { return m_nRequestSerial; }

    // A header click: descending first, reversed on the same column.
    void SortByColumn(int column);

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnColumnCommand(UINT id);
    void OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRowDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    void OnDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void OpenOnce();
    void BuildRows();
    void FillColumn(size_t column);
    void RebuildListColumns();
    void RebuildList();
    void SendQuoteRequest();
    void TakeQuoteAnswer(const uint8_t* answer, int length);
    void PlaceList();

    std::vector<UniteCompany> m_companies;
    std::vector<UniteColumn> m_columns;
    std::vector<UniteRow> m_rows;
    std::string m_strCompanyFile;
    std::string m_strColumnFile;
    int m_nCurColumn = -1;
    uint8_t m_nSortColumn = kNoSortColumn;
    bool m_bSortAscending = false;
    CHeaderDragListCtrl m_list;
    CFont m_cellFont;
    int m_nListColumns = 0;
    uint8_t m_nRequestSerial = 0;
    bool m_bOpened = false;
};

// The request of the companies' quotes: header (type 0x0201, the serial
// as index), 3 codes per company (zero for a missing class), 8 zero bytes.
std::vector<uint8_t> BuildUniteQuoteRequest(const std::vector<UniteCompany>& companies, uint8_t serial,
                                            uint32_t requester);

void RegisterUniteAnalysisResources();
