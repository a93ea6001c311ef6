/*
 * Runs an analysis over a range of securities and shows the stored results in a grid.
 * PrepareOwnRequest bundles the range, period, columns and formulas into a request; the answers
 * come back through OnCompileData as a column table, then rows, then an end code. Columns have to
 * be in place before rows arrive, because StoreResults formats each value by the kind its field
 * has been given. Results are kept per stock in m_mapResults, while m_arRowStocks holds the
 * display order, so sorting rebuilds the second from the first. Derived reports plug in through
 * virtual methods such as DefineColumns, RefreshReport and ApplyDefaultSort.
 */
#include "GridReportAnalysisBase.h"

#include "DlgSelDatetime.h"

#include <CalcEntry.h>
#include <CalcWorker.h>
#include <DateTools.h>
#include <FunExpresion.h>
#include <GridHost.h>
#include <PublicData.h>
#include <ReportFieldDictionary.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <TextTools.h>
#include <TradingSessions.h>
#include <ValueText.h>
#include <WaitProgressDlg.h>
#include <ExpressionMap.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {
constexpr uint16_t kReferenceMarket = 0x1100;
// Stands where a market entry of the range has its type code; such an entry is identified by its
// block name alone.
constexpr int32_t kRangeIsBlock = -1;
constexpr UINT kAnalysisFocusState = 34;
// Marks columns that SortByField orders by magnitude. The bit travels through the field
// dictionary: GetColumnFormatFlags sets it, ConfigureColumn stores it, SortByField reads it.
constexpr uint32_t kAbsoluteSort = 0x800000;
constexpr uint32_t kOtherColumnBits = 0x60100;
constexpr uint32_t kNoLink = 0x400000;
constexpr double kTruncationSlack = 1e-6;

// The six quote columns of the base report and the fields whose formats
// they borrow.
constexpr struct {
    const char* title;
    int field;
} kPriceColumns[] = {
    {"开盘价", 10048}, {"收盘价", 10059}, {"最低价", 10054}, {"最高价", 10053}, {"成交量", 10051}, {"成交额", 10067},
};
}  // namespace

// The hooks live in a function-local static, so they exist from the first call on, whatever the
// start-up order. Any of them may be unset, and the methods below test a hook before calling it.
AnalysisReportHooks& GetAnalysisReportHooks()
{
    static AnalysisReportHooks hooks;
    return hooks;
}

// Returns a reference to the pointer itself, so that CompleteCalculation can reset it to null when
// the dialog closes.
CWaitProgressDlg*& CalcProgressDialog()
{
    static CWaitProgressDlg* dialog = nullptr;
    return dialog;
}

CWnd*& OpenSelectionDialog()
{
    static CWnd* dialog = nullptr;
    return dialog;
}

// Leaves field untouched when the title is not one of the six, so callers must look at the return
// value first.
bool PriceColumnField(const std::string& title, int& field)
{
    for (const auto& column : kPriceColumns)
        if (title == column.title) {
            field = column.field;
            return true;
        }
    return false;
}

int FieldColorId(int field)
{
    // -1 means "no colour known", which is also the answer for a title that borrows no field.
    const ReportFieldDef* def = GetReportFieldDef(field);
    return def ? def->ColorItemId : -1;
}

IMPLEMENT_DYNCREATE(CGridReportAnalysisBase, CKxGridTable)

BEGIN_MESSAGE_MAP(CGridReportAnalysisBase, CKxGridTable)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CGridReportAnalysisBase::OnCompileData)
    ON_MESSAGE(kAnalysisBarMessage, &CGridReportAnalysisBase::OnBarButton)
END_MESSAGE_MAP()

CGridReportAnalysisBase::CGridReportAnalysisBase()
{
    m_nParts = 1;
    m_bAutoDelete = 0;
    // Begin date 0 leaves the period open at its start, and end date -1 asks for the weekday
    // before the reference market's date.
    SetRangeDefaults(0, -1, {0x1101, 0x1201});
}

CGridReportAnalysisBase::~CGridReportAnalysisBase() { ClearResults(TRUE, -1); }

// The columns are defined here and not in the constructor, because a virtual call made during
// construction would reach this class's DefineColumns instead of the derived one.
int CGridReportAnalysisBase::OnCreate(LPCREATESTRUCT create)
{
    const int result = CKxGridTable::OnCreate(create);
    if (result == 0)
        DefineColumns();
    return result;
}

// ---------------------------------------------------------------- range and period

void CGridReportAnalysisBase::SetRangeDefaults(int32_t beginDate, int32_t endDate,
                                               std::initializer_list<int32_t> markets)
{
    // Written before the end date is worked out, so it takes effect even when the method returns
    // early.
    m_Request.startDate = beginDate;
    if (endDate == -1) {
        // The lock covers the reading of the market record and is released at the end of this
        // block, once the date has been copied out.
        const auto lock = LockStockTables();
        const MarketRecord* market = GetMarketInfoOfType(kReferenceMarket);
        const int previous = market && market->date > 0 ? PreviousWeekday(market->date) : -1;
        // Without a usable market date the previous end date stays, and the markets are not
        // appended either.
        if (previous < 0)
            return;
        endDate = previous;
    }
    m_Request.endDate = endDate;
    // Splits the type code for the name lookup: 0x1101 gives market 0x1100 and sub-type 1. Entries
    // are appended, so a caller that wants a fresh range clears it itself.
    for (const int32_t type : markets)
        m_arRange.push_back({GetMarketName(uint16_t(type & 0xFFF0), type & 0xF), type});
}

// The caller presets result to 1, and it is changed only when a block has no name. An item of
// another kind leaves the range alone but still shows the caption and refreshes.
void CGridReportAnalysisBase::SetRangeFromPageItem(const PageItem& item, LRESULT& result)
{
    const int32_t kind = item.value1 & kSourceMask;
    if (kind == kSourceMarket) {
        const uint16_t type = item.code.marketType;
        const int sub = type & 0xF;
        m_arRange.clear();
        // With this bit the item covers both markets: sub-type 1 gives the two entries 0x1101 and
        // 0x1201.
        if (type & 0x40) {
            m_arRange.push_back({GetMarketName(0x1100, sub), 0x1100 | sub});
            m_arRange.push_back({GetMarketName(0x1200, sub), 0x1200 | sub});
        } else {
            m_arRange.push_back({GetMarketName(uint16_t(type & 0xFFF0), sub), type});
        }
    } else if (kind == kSourceSystemBlock || kind == kSourceUserBlock) {
        const std::string name = item.GetName();
        // Returns before the range is touched, so the report on screen stays as it was.
        if (name.empty()) {
            result = 0;
            return;
        }
        m_arRange.assign(1, RangeItem{name, kRangeIsBlock});
    }
    ShowRangeCaption(m_arRange, FALSE);
    RefreshReport();
}

std::string CGridReportAnalysisBase::GetRangeCaption()
{
    std::string text = "股票:";
    for (size_t i = 0; i < m_arRange.size(); ++i)
        text += (i ? "," : "") + m_arRange[i].name;
    return text;
}

// With copy set, the list is added to the report's range, not put in its place.
void CGridReportAnalysisBase::ShowRangeCaption(const RangeList& list, BOOL copy)
{
    std::string text = "股票:";
    for (size_t i = 0; i < list.size(); ++i)
        text += (i ? "," : "") + list[i].name;
    // Inserting a vector's own elements into itself through its iterators is undefined, hence the
    // identity check.
    if (copy && &list != &m_arRange)
        m_arRange.insert(m_arRange.end(), list.begin(), list.end());
    SetCaptionText(kBarRangeCaption, text);
}

void CGridReportAnalysisBase::ShowPeriodCaption()
{
    // An end date that does not convert leaves the old caption standing.
    if (NumberToTime(uint32_t(m_Request.endDate)) <= 0)
        return;
    const int32_t begin = m_Request.startDate;
    // Dates are packed decimals: 20240105 / 10000 is 2024, / 100 % 100 is 1, % 100 is 5. A begin
    // date below 1 drops the "from" part, and the end date stands alone.
    std::string text = begin < 1 ? std::string("时间：")
                                 : kx::Format("时间：从%d年%d月%d日 到 ", begin / 10000, begin / 100 % 100, begin % 100);
    const int32_t end = m_Request.endDate;
    text = kx::Format("%s%04d年%02d月%02d日", text.c_str(), end / 10000, end / 100 % 100, end % 100);
    SetCaptionText(kBarPeriodCaption, text);
}

void CGridReportAnalysisBase::SetCaptionText(UINT controlId, const std::string& text)
{
    const auto& bar = GetAnalysisReportHooks().toolBar;
    CWnd* dialog = bar ? bar() : nullptr;
    // A missing hook, dialog or control makes this a no-op, so captions can be set before the tool
    // bar exists.
    if (CWnd* item = dialog ? dialog->GetDlgItem(static_cast<int>(controlId)) : nullptr)
        item->SetWindowText(text.c_str());
}

// ---------------------------------------------------------------- columns

void CGridReportAnalysisBase::AddAnalysisColumn(const std::string& title, const char* function,
                                                std::initializer_list<double> parameters)
{
    auto column = std::make_unique<AnalysisColumn>();
    column->name = title;
    // The lookup key is upper-cased first. If the map is absent, or the entry is not a
    // CFunExpresion, the column is still added, just without a function from here.
    if (const CExpressionMap* functions = GetPublicData()->m_pFunctionMap.get())
        column->function = dynamic_cast<CFunExpresion*>(functions->Lookup(kx::ToUpperAscii(function)));
    // Each parameter becomes a number node, in the order given; an empty list leaves the column
    // without any.
    for (const double value : parameters) {
        auto* node = new ExpNode;
        node->code = kOpNumber;
        node->number = value;
        column->nodes.push_back(node);
    }
    m_arColumnList.push_back(std::move(column));
}

void CGridReportAnalysisBase::DefineColumns()
{
    // Paired by index with kPriceColumns, so both lists must keep the same order: entry 1 joins
    // 收盘价 with CLOSE.
    static constexpr const char* kFunctions[] = {"OPEN", "CLOSE", "LOW", "HIGH", "VOL", "AMOUNT"};
    m_arColumnList.clear();
    for (size_t i = 0; i < std::size(kPriceColumns); ++i)
        AddAnalysisColumn(kPriceColumns[i].title, kFunctions[i], {});
}

void CGridReportAnalysisBase::SetupColumns(const std::string& setName)
{
    // Everything goes first, then the four key columns are added before the base adds its own.
    // FirstResultColumn depends on the key columns leading the grid.
    DeleteColumns(-1, -1);
    for (const int field : {kFieldSequence, kFieldMark, kFieldCodeText, kFieldNameText})
        AddColumnById(field);
    CKxGridTable::SetupColumns(setName);
}

// Writes the title, style, colour and width into the shared field dictionary as well as into the
// column, so later lookups of the field see this report's settings.
void CGridReportAnalysisBase::ConfigureColumn(int col, int field, const std::string& title, int extraChars)
{
    ReportColumn* column = GetColumnInfo(col);
    if (!column || title.empty())
        return;
    // Result cells are no price links: the link bit goes, and a price that
    // drew without its sign as a link keeps drawing without it.
    uint32_t flags = GetColumnFormatFlags(title) & ~kNoLink;
    // Must be decided while the link bit is still set; the next statement clears it.
    if ((flags & kColumnLink) && !(flags & kColumnKeepSign))
        flags |= kColumnNoSign;
    flags &= ~uint32_t(kColumnLink);
    const int colorId = GetColumnColorId(title);
    // size() counts bytes, not characters, so a Chinese title gets more width units than it has
    // characters.
    const int width = static_cast<int>(title.size()) + extraChars;
    column->m_nFieldId = static_cast<ReportFieldId>(field);
    column->strText = title;
    *column->pStyle = flags;
    SetTitleOverride(static_cast<ReportFieldId>(field), title);
    if (ReportFieldDef* def = GetReportFieldDef(field)) {
        def->name = title;
        def->ColumnStyle = static_cast<int32_t>(flags);
        def->ColorItemId = colorId;
        // Width is stored in a signed byte; without the cap a width of 130 would come out as -126.
        def->Width = static_cast<int8_t>(std::min(width, 127));
    }
    SetColumnWidthByField(col, width, 0, TRUE);
    AutoSizeColumn(col, FALSE);
}

uint32_t CGridReportAnalysisBase::FieldFormatFlags(int field, uint32_t fallbackBits)
{
    const ReportFieldDef* def = GetReportFieldDef(field);
    if (!def)
        return kGridItemDefaultMask | fallbackBits;
    // -1 means the style has not been derived yet. The call is made for its effect on the entry,
    // which def still points to when it is read again below.
    if (def->ColumnStyle == -1)
        CreateColumn(field);  // derives the style into the field's entry
    return static_cast<uint32_t>(def->ColumnStyle);
}

// Counts the unbroken run of key fields from the left and takes the fixed column count if that is
// larger. Four key columns with three fixed ones give 4.
int CGridReportAnalysisBase::FirstResultColumn()
{
    int col = 0;
    static constexpr int32_t kKeyFields[] = {kFieldSequence, kFieldMark, kFieldCodeText, kFieldNameText};
    while (col < GetColumnCount() &&
           std::find(std::begin(kKeyFields), std::end(kKeyFields), GetColumnFieldId(col)) != std::end(kKeyFields))
        ++col;
    return std::max(col, GetFixedColumnCount());
}

// Uses the columns of the delivered set, or the report's own definitions when there is none.
void CGridReportAnalysisBase::AddResultColumns(const ColumnFormulaSet* source)
{
    // Ids and titles are copied into one list so that both sources go through the same insertion
    // loop.
    std::vector<std::pair<int32_t, std::string>> columns;
    if (source)
        for (const auto& column : source->Columns())
            columns.emplace_back(column.id, column.name);
    else
        for (const auto& column : m_arColumnList)
            columns.emplace_back(column->id, column->name);
    for (const auto& [field, title] : columns) {
        const int col = InsertColumnCore(field, -1, TRUE);
        if (col >= 0)
            ConfigureColumn(col, field, title, 1);
    }
    RebuildColumnIndex();
    // The kinds are keyed by field id, which FindColumnByName can find in the grid once the
    // columns above are in. Without a source the existing kinds stay.
    if (source)
        SetupValueKinds();
    RedrawGrid();
}

// Answers with a field id, not a position. The grid is searched before the definitions, so a title
// is also found while its column is not in the grid; -1 means neither has it.
int CGridReportAnalysisBase::FindColumnByName(const std::string& title)
{
    const std::string wanted = TrimBlanks(title);
    for (int col = 0; col < GetColumnCount(); ++col)
        if (const ReportColumn* column = GetColumnInfo(col))
            if (kx::EqualsNoCase(TrimBlanks(column->strText), wanted))
                return column->m_nFieldId;
    for (const auto& column : m_arColumnList)
        if (kx::EqualsNoCase(TrimBlanks(column->name), wanted))
            return column->id;
    return -1;
}

int CGridReportAnalysisBase::GetValueKind(int field)
{
    // An explicit kind wins over the guess from the title below.
    const auto kind = m_mapValueKinds.find(field);
    if (kind != m_mapValueKinds.end())
        return kind->second;
    const ReportColumn* column = GetColumnInfoById(field);
    if (!column)
        return 0;
    for (const auto& formula : m_arFormulas)
        if (!formula->formulaName.empty() && column->strText.find(formula->formulaName) != std::string::npos)
            return 2;
    return 0;
}

void CGridReportAnalysisBase::SetupValueKinds()
{
    m_mapValueKinds.clear();
    // Kind 1 makes FormatResult compare the value with the previous close, which makes sense for
    // prices but not for volume or amount.
    for (const char* title : {"开盘价", "收盘价", "最低价", "最高价"}) {
        const int field = FindColumnByName(title);
        if (field >= 0)
            m_mapValueKinds[field] = 1;
    }
}

uint32_t CGridReportAnalysisBase::GetColumnFormatFlags(const std::string& title)
{
    int field = 0;
    // A price title whose field is missing from the dictionary is treated like any other title
    // instead of getting a style without a source.
    if (PriceColumnField(title, field) && GetReportFieldDef(field))
        return FieldFormatFlags(field, 0) | kAbsoluteSort;
    return kGridItemDefaultMask | kOtherColumnBits;
}

int CGridReportAnalysisBase::GetColumnColorId(const std::string& title)
{
    int field = 0;
    return PriceColumnField(title, field) ? FieldColorId(field) : -1;
}

// ---------------------------------------------------------------- results

StockResultMap* CGridReportAnalysisBase::AddResultStock(const StockCodeInfo* stock)
{
    if (!stock)
        return nullptr;
    const auto found = m_mapResults.find(stock);
    // A stock that is already known gets its existing map back and no second row, so each stock is
    // appended once per set of results.
    if (found != m_mapResults.end())
        return &found->second;
    AppendRowStock(const_cast<StockCodeInfo*>(stock));
    // The pointer refers to an element of m_mapResults and must not be kept beyond the next
    // ClearResults.
    return &m_mapResults[stock];
}

StockResultMap* CGridReportAnalysisBase::GetStockResultMap(const StockCodeInfo* stock)
{
    const auto found = m_mapResults.find(stock);
    return found == m_mapResults.end() ? nullptr : &found->second;
}

void CGridReportAnalysisBase::ClearResults(BOOL clearRows, int which)
{
    // Any value of which other than -1 keeps the results; the rows are governed by clearRows
    // alone.
    if (which == -1)
        m_mapResults.clear();
    if (clearRows)
        FreeRowStockBuffer();
}

bool CGridReportAnalysisBase::FormatResult(int kind, double value, int32_t prevClose, std::string& text,
                                           std::string& unit)
{
    // False tells StoreResults to keep the value as a plain number instead of formatted text.
    if (kind < 1 || kind > 3)
        return false;
    // Kind 3 is a whole number: the fraction is cut off and no unit is used, so 7.9 is passed on
    // as 7.
    if (kind == 3) {
        unit.clear();
        text = FormatIntValueText(static_cast<int64_t>(std::trunc(value)), 0, 1, 0, 0);
        return true;
    }
    const ScaledValue scaled = ScaleToUnit(value);
    unit = scaled.unit;
    // The previous close is divided by the divisor that belongs to the chosen unit, so both
    // numbers have the same scale. Kind 2 has nothing to compare with and passes 0.
    const int reference = kind == 1 ? prevClose / scaled.referenceDivisor : 0;
    // Truncated to hundredths; the nudge keeps 10.20 (1019.999... in
    // binary) from showing as 10.19.
    const double hundredths = scaled.value * 100;
    // The nudge follows the sign because truncation goes toward zero: -1019.9999999 becomes -1020.
    // A value of 12.345 still ends as 1234, that is 12.34.
    const double nudged = hundredths + (hundredths < 0 ? -kTruncationSlack : kTruncationSlack);
    text = FormatIntValueText(static_cast<int64_t>(std::trunc(nudged)), reference, 100, 2, 0);
    return true;
}

void CGridReportAnalysisBase::StoreResults(const ReportResult* result)
{
    if (!result || !result->stock)
        return;
    const StockCodeInfo* stock = result->stock;
    StockResultMap& map = *AddResultStock(stock);
    const int unit = GetStockPriceUnit(&stock->code);
    const int amountField = FindColumnByName("成交额");
    // The conditional yields a temporary list that lives as long as the loop, so a missing set
    // list simply means no passes.
    for (const ColumnFormulaSet* set : result->columnSets ? *result->columnSets : ColumnSetList{}) {
        if (!set)
            continue;
        for (const auto& column : set->Columns()) {
            // A text output takes precedence; the numeric value of such a column is not looked at.
            const std::string textOutput = set->GetText(column.id);
            if (!textOutput.empty()) {
                map.SetEntry(column.id, textOutput, "", true);
                continue;
            }
            double value = set->GetValue(column.id);
            // Nothing is written for an invalid value. With no earlier entry the cell stays blank
            // and counts as 0 when sorted.
            if (value == kInvalidValue)
                continue;
            // The amount is brought to full scale with the stock's price unit before FormatResult
            // picks a display unit for it.
            if (column.id == amountField)
                value *= unit;
            std::string text, unitText;
            if (FormatResult(GetValueKind(column.id), value, stock->prevClose, text, unitText))
                map.SetEntry(column.id, text, unitText, false);
            else
                SetResultValue(map, column.id, value);
        }
    }
}

std::string CGridReportAnalysisBase::GetCellText(const StockResultMap* map, int field)
{
    const ResultText* entry = map ? map->Find(field) : nullptr;
    return entry ? entry->Display() : std::string();
}

double CGridReportAnalysisBase::GetCellValue(const StockResultMap* map, int field)
{
    const ResultText* entry = map ? map->Find(field) : nullptr;
    // A missing result counts as 0, so in a descending sort it lands between gains and losses.
    if (!entry)
        return 0;
    if (field != kFieldTime)
        return entry->ToNumber();
    // Times lose their colons to become comparable numbers: "09:30" gives 930 and "14:35" gives
    // 1435.
    std::string digits = entry->number;
    digits.erase(std::remove(digits.begin(), digits.end(), ':'), digits.end());
    return std::strtod(digits.c_str(), nullptr);
}

// ---------------------------------------------------------------- showing

int CGridReportAnalysisBase::FillRowResults(const StockCodeInfo* stock, int row)
{
    const StockResultMap* map = GetStockResultMap(stock);
    if (!map)
        return 0;
    // Cells are addressed by field id, so this keeps working after ApplyDefaultSort has rearranged
    // the columns.
    for (const auto& [field, entry] : map->Entries())
        SetCellString(row, field, entry.Display(), kWriteByField | kWriteMeasure | kWritePaint, nullptr);
    return 0;
}

void CGridReportAnalysisBase::ApplyReportRange(const GridPageRecord* page)
{
    if (!page)
        return;
    // Both ends are inclusive: rows 1 to 20 give 20. A page whose last row lies before its first
    // gives 0.
    const int size = std::max(0, page->lastRow - page->firstRow + 1);
    if (!SetRowCount(size + m_nFixedRows)) {
        ReportError("Quillon", "GridReportAnalysisBase", __LINE__, "内存分配错误");
        return;
    }
    // The first data cell gets the focus only if none is set, so paging and sorting keep the
    // user's position.
    if (!m_idFocus.IsValid() && size > 0)
        m_idFocus = GridCellId{m_nFixedRows, m_nFixedCols};
    for (int i = 0; i < size; ++i) {
        const int row = m_nFixedRows + i;
        // row is the place on screen and position the place in the stock list; they drift apart as
        // soon as the page does not start at the top.
        const int position = page->firstRow + i;
        StockCodeInfo* stock = GetRowStock(position);
        for (int col = 0; col < m_nCols; ++col) {
            // Cleared before the stock is checked, so rows past the end of the list do not keep
            // the text of an earlier page.
            if (GridCell* cell = GetCellPtr(row, col))
                cell->m_strText.clear();
            if (!stock)
                continue;
            // The number shown follows the list position: with one fixed row, position 1 is
            // numbered 1.
            FillCell(row, col, stock, 0, position - m_nFixedRows + 1, 0, FALSE);
            if (row == m_idFocus.row)
                SetCellState(row, col, kAnalysisFocusState);
        }
        if (stock)
            FillRowResults(stock, row);
    }
    // Comes after the filling because the widths depend on the texts now in the cells.
    AutoSizeTableColumns();
    RedrawGrid();
}

void CGridReportAnalysisBase::ShowResultRows()
{
    // List positions include the fixed rows, so the first stock sits at index m_nFixedRows; 51
    // entries with one fixed row mean 50 stocks.
    const int listed = std::max(0, static_cast<int>(m_arRowStocks.size()) - m_nFixedRows);
    SetRowCount(m_nFixedRows + listed);
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        StockCodeInfo* stock = m_arRowStocks[static_cast<size_t>(row)];
        for (int col = 0; col < m_nCols; ++col)
            FillCell(row, col, stock, 0, row - m_nFixedRows + 1, 0, FALSE);
        FillRowResults(stock, row);
    }
    AutoSizeTableColumns();
    RedrawGrid();
}

// ---------------------------------------------------------------- sorting

void CGridReportAnalysisBase::RebuildRowsInOrder(const std::vector<const StockCodeInfo*>& order)
{
    // The list is cleared before it is refilled, so order must be a separate vector and not
    // m_arRowStocks itself. Only the current page is then filled again.
    ClearRowStocks();
    for (const StockCodeInfo* stock : order)
        m_arRowStocks.push_back(const_cast<StockCodeInfo*>(stock));
    ApplyReportRange(GetCurrentPageRange());
}

void CGridReportAnalysisBase::SortByField(int field)
{
    if (m_mapResults.empty() || field == kFieldSequence || field == kFieldMark)
        return;
    // Names and codes are not ordered here: the sort column is set and a data request is built
    // instead of comparing stored results.
    if (field == kFieldNameText || field == kFieldCodeText) {
        const int col = FindColumnById(field);
        if (col >= 0)
            m_nSortColumn = static_cast<int16_t>(col);
        int length = 0;
        BuildDataRequest(nullptr, 0, &length, 0, nullptr, nullptr, nullptr);
        return;
    }
    const ReportFieldDef* def = GetReportFieldDef(field);
    // The test for -1 is needed because that value has every bit set and would look like a
    // magnitude sort.
    const bool absolute = def && def->ColumnStyle != -1 && (uint32_t(def->ColumnStyle) & kAbsoluteSort);
    struct Entry {
        const StockCodeInfo* stock;
        double value;
    };
    std::vector<Entry> entries;
    entries.reserve(m_mapResults.size());
    // Sorts the stocks that have results, not the rows now shown, so the rebuilt list contains
    // exactly the keys of m_mapResults.
    for (const auto& [stock, map] : m_mapResults) {
        const double value = GetCellValue(&map, field);
        // With the magnitude bit, -5 ranks above 3 in a descending sort.
        entries.push_back({stock, absolute ? std::fabs(value) : value});
    }
    const bool ascending = m_bSortAscending != 0;
    std::stable_sort(entries.begin(), entries.end(), [ascending](const Entry& a, const Entry& b) {
        return ascending ? a.value < b.value : a.value > b.value;
    });
    std::vector<const StockCodeInfo*> order;
    for (const Entry& entry : entries)
        order.push_back(entry.stock);
    RebuildRowsInOrder(order);
}

void CGridReportAnalysisBase::UpdateSortDirection(const GridCellId& cell, int direction)
{
    SetCursor(KxLoadStandardCursor(IDC_WAIT));
    // -1 means the click asked for no particular direction: a second click on the sorted column
    // flips it, and a click on another column starts ascending.
    if (direction != -1) {
        m_bSortAscending = direction ? 1 : 0;
    } else if (cell.col == m_nSortColumn) {
        m_bSortAscending = !m_bSortAscending;
    } else {
        m_bSortAscending = 1;
        m_nSortColumn = static_cast<int16_t>(cell.col);
    }
    RedrawGrid();
}

void CGridReportAnalysisBase::OnFixedRowClick(const GridCellId& cell, int direction)
{
    // A click the header handles itself must not change the sort as well.
    if (HandleHeaderClick(cell))
        return;
    const int field = GetColumnFieldId(cell.col);
    if (field == kFieldSequence || field == kFieldMark)
        return;
    UpdateSortDirection(cell, direction);
    const ReportColumn* sorted = GetColumnInfo(m_nSortColumn);
    if (sorted)
        SortByField(sorted->m_nFieldId);
}

void CGridReportAnalysisBase::ApplyDefaultSort(int)
{
    m_bSortAscending = 0;
    // The last column serves as the marked one until the lookup below succeeds; if the title is
    // not found, the rows keep their order.
    m_nSortColumn = static_cast<int16_t>(GetColumnCount() - 1);
    const int field = FindColumnByName("涨幅(%)");
    if (field < 1)
        return;
    const int col = FindColumnById(field);
    if (col >= 0)
        m_nSortColumn = static_cast<int16_t>(col);
    SortByField(field);
}

BOOL CGridReportAnalysisBase::GetSortRequestParams(const PageItem&, int, int& count, int& marketCode)
{
    count = std::max(0, static_cast<int>(m_arRowStocks.size()) - m_nFixedRows);
    // -1 stands for no single market, as the rows can come from several.
    marketCode = -1;
    return TRUE;
}

void CGridReportAnalysisBase::RequestData(int a, int b, int c, int d)
{
    // The sequence column is merely a running number, so it counts as unsorted and takes the
    // base's path.
    const int sortField = SortColumnField();
    if (sortField >= 0 && sortField != kFieldSequence)
        RequestSortedData(m_nSortColumn, -1, 0);
    else
        CKxGridTable::RequestData(a, b, c, d);
}

void CGridReportAnalysisBase::SetLinkRecord(const PageItem& item)
{
    CKxGridTable::SetLinkRecord(item);
    // Copies the leading bytes of the item's code as they lie in memory, so m_nLinkCode depends on
    // what that structure holds first.
    std::memcpy(&m_nLinkCode, &item.code, sizeof m_nLinkCode);
}

// ---------------------------------------------------------------- the calculation

CalcRequest& CGridReportAnalysisBase::PrepareOwnRequest(uint16_t procedure)
{
    // The request borrows raw pointers to the columns and formulas, which stay owned by this
    // report. Freeing or redefining either list during a run would leave the calculation with
    // dangling pointers.
    m_Outputs.columns.clear();
    for (const auto& column : m_arColumnList)
        m_Outputs.columns.push_back(column.get());
    m_Outputs.items.clear();
    for (const auto& formula : m_arFormulas)
        m_Outputs.items.push_back(formula.get());
    // Keeps the ex-rights choice and replaces every other flag, so bits of an earlier procedure do
    // not pile up.
    m_Request.flags = uint16_t((m_Request.flags & kCalcExRightsMode) | procedure);
    m_Request.blockList = &m_arRange;
    m_Request.columns = &m_Outputs;
    return m_Request;
}

void CGridReportAnalysisBase::ShowProgress(const ReportRow& row)
{
    if (CWaitProgressDlg* dialog = CalcProgressDialog()) {
        const ReportResult* result = row.result;
        const std::string text =
            result && result->stock
                ? kx::Format("进行中: %i / %i %s", row.index, row.count, result->stock->GetName().c_str())
                : kx::Format("进行中: %i / %i", row.index, row.count);
        dialog->m_status.SetWindowText(text.c_str());
        // The fraction is 0.25 for row 25 of 100; a count of 0 would divide by zero.
        if (row.count > 0)
            dialog->SetProgress(static_cast<float>(row.index) / static_cast<float>(row.count));
    }
    // Outside the dialog branch on purpose: results are stored whether or not a progress window is
    // open.
    if (row.result)
        StoreResults(row.result);
}

void CGridReportAnalysisBase::CompleteCalculation()
{
    TableStateInfo state;
    state.flags = 0x200000;
    state.rows = static_cast<int>(m_mapResults.size());
    ApplyTableState(state);
    ApplyReportRange(GetCurrentPageRange());
    if (CWaitProgressDlg*& dialog = CalcProgressDialog()) {
        CWaitProgressDlg* closing = dialog;
        // The shared pointer is cleared before the window is destroyed, so code that runs during
        // the destruction no longer finds the dialog.
        dialog = nullptr;
        closing->DestroyWindow();
    }
    ShowIndicatorCaption();
    // A virtual call that may rebuild the columns and reorder the rows, so it has to wait until
    // the last row has been stored.
    ApplyDefaultSort(0);
    EndCalculation();
}

// Empties rows, results and layout but leaves the range, period and formulas alone, which lets the
// next run reuse them.
void CGridReportAnalysisBase::ResetTable()
{
    DeleteDataRows();
    ClearResults(TRUE, -1);
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    state.rows = state.columns = state.fixedRows = 1;
    state.fixedColumns = 3;
    ApplyTableState(state);
}

// Here a refresh merely empties the table; a derived report overrides it to request a new run too.
void CGridReportAnalysisBase::RefreshReport() { ResetTable(); }

CWnd* CGridReportAnalysisBase::ActivePageFrame()
{
    const auto& active = GetGridHostHooks().activeChildFrame;
    return active ? active() : nullptr;
}

void CGridReportAnalysisBase::RequestRunFromFrame(WPARAM code)
{
    ResetTable();
    CWnd* frame = ActivePageFrame();
    if (!frame)
        return;
    // RDW_UPDATENOW paints the emptied table at once, before the calculation can keep the thread
    // busy.
    frame->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    // Posted, not sent: the method returns first, and the run starts once the current handler is
    // done. The 0 in lParam is what a derived report takes as the start of a run.
    frame->PostMessage(g_msgCompileData, code, 0);
}

LRESULT CGridReportAnalysisBase::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    // A message carrying this object's own address brings a page item that sets the range. It is
    // compared before the switch because an address cannot be a case label.
    if (wParam == reinterpret_cast<WPARAM>(this)) {
        LRESULT result = 1;
        if (lParam)
            SetRangeFromPageItem(*reinterpret_cast<const PageItem*>(lParam), result);
        return result;
    }
    switch (wParam) {
    case kCodeReplaceRange:
        // The list is copied, so the sender keeps its own; a null list leaves the range unchanged
        // but still answers 1.
        if (const auto* list = reinterpret_cast<const RangeList*>(lParam))
            m_arRange = *list;
        return 1;
    case kCodeAppendToBlock: {
        // lParam is the address of a char pointer, not the text itself, so both levels are checked
        // for null.
        const auto* name = reinterpret_cast<const char* const*>(lParam);
        if (!name || !*name)
            return 1;
        const std::string block = *name;
        // The name becomes a file of the block folder: one plain component only.
        if (!IsSafeFileName(block) || block.find("..") != std::string::npos) {
            WriteRunLog(kx::Format("选股结果板块名称无效，未保存: %s", block.c_str()));
            return 1;
        }
        std::vector<StockCodeInfo*> stocks;
        const auto& append = GetAnalysisReportHooks().appendToUserBlock;
        if (GetAllRowStocks(stocks) > 0 && append)
            append(block, stocks);
        return 1;
    }
    case kCodeReadRange:
        // Hands out the live range and not a copy; the receiver sees later changes and must not
        // outlive the report.
        return reinterpret_cast<LRESULT>(&m_arRange);
    case kCalcRow:
        if (lParam)
            ShowProgress(*reinterpret_cast<const ReportRow*>(lParam));
        return 1;
    case kCalcEnd:
        CompleteCalculation();
        return 1;
    case kCodeRefresh:
        RefreshReport();
        return 1;
    case kCalcColumnTable: {
        const auto* record = reinterpret_cast<const ColumnTableRecord*>(lParam);
        // A missing record is passed on as null, which makes AddResultColumns fall back to the
        // defined columns.
        AddResultColumns(record ? record->set : nullptr);
        return 1;
    }
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- tool bar and dialogs

LRESULT CGridReportAnalysisBase::OnBarButton(WPARAM buttonId, LPARAM argument)
{
    const UINT id = static_cast<UINT>(buttonId);
    switch (id) {
    case kBarRange: ChooseRange(); break;
    case kBarPeriod: OnSetPeriod(); break;
    case kBarAddIndicator:
    case kBarChangeIndicator: ChooseIndicators(id); break;
    case kBarBase: OnBaseButton(id, argument); break;
    case kBarSelect: OnSelectButton(); break;
    case kBarCategory: SelectCategory(id, argument); break;
    // Other ids are treated as picker commands; OpenFormulaPicker returns without effect for those
    // it does not recognise.
    default: OpenFormulaPicker(static_cast<int32_t>(id)); break;
    }
    return 0;
}

void CGridReportAnalysisBase::ChooseRange()
{
    const auto& choose = GetAnalysisReportHooks().chooseRange;
    // The caption and the new run both read m_arRange, so the chooser has to have stored its
    // selection in this report before it returns IDOK.
    if (!choose || choose(this) != IDOK)
        return;
    ShowRangeCaption(m_arRange, FALSE);
    RefreshReport();
}

void CGridReportAnalysisBase::OnSetPeriod()
{
    // The dialog gets pointers to the live request and range, so its changes need no copying back.
    // Cancelling skips both the captions and the new run.
    CDlgSelDatetime dialog(nullptr, &m_Request, &m_arRange);
    if (dialog.DoModal() != IDOK)
        return;
    ShowPeriodCaption();
    ShowRangeCaption(m_arRange, FALSE);
    RefreshReport();
}

void CGridReportAnalysisBase::ChooseIndicators(UINT buttonId)
{
    OpenFormulaPicker(buttonId == kBarAddIndicator ? kCmdAddIndicator : kCmdChooseIndicator);
}

void CGridReportAnalysisBase::OpenFormulaPicker(int32_t command)
{
    FormulaPickerFilter filter;
    filter.command = command;
    // Selection commands are recognised first. They also pass the address of the static dialog
    // pointer, which stays valid after this method returns.
    if (const int32_t selection = SelectionRequestKind(command)) {
        filter.kindMask = uint32_t(selection);
        filter.target = &OpenSelectionDialog();
    } else if (command == kCmdChooseIndicator) {
        filter.kindMask = 0x0721;
        filter.title = "请选择技术指标";
    } else if (command == kCmdAddIndicator) {
        filter.kindMask = 0x0731;
        filter.title = "请选择添加技术指标";
    } else {
        return;
    }
    if (const auto& open = GetAnalysisReportHooks().openFormulaPicker)
        open(filter);
}

INT_PTR CGridReportAnalysisBase::ShowAddToBlockDialog(CWnd* parent)
{
    const auto& dialog = GetAnalysisReportHooks().addToBlock;
    // Without a hook the answer is the same as if the user had cancelled.
    return dialog ? dialog(parent) : INT_PTR(IDCANCEL);
}

int CGridReportAnalysisBase::OnReportCommand(UINT)
{
    // 1 allows the command; -1, given after the message, tells the derived report to leave its
    // settings alone.
    if (!m_bRunning)
        return 1;
    MessageBox(GetSafeHwnd(), "对不起，只有在停止当前运行的计算才可更改设置！", "报表分析提示", MB_OK | MB_ICONWARNING);
    return -1;
}

// ---------------------------------------------------------------- formulas

bool CGridReportAnalysisBase::IsFormulaListed(const std::string& name) const
{
    // Case is ignored, so "macd" counts as listed once "MACD" is.
    return std::any_of(m_arFormulas.begin(), m_arFormulas.end(),
                       [&](const auto& item) { return kx::EqualsNoCase(item->formulaName, name); });
}

void CGridReportAnalysisBase::AddFormula(const CalcItem& formula)
{
    // Duplicates are judged by name alone: a second formula of the same name is dropped even if
    // its kind differs.
    if (IsFormulaListed(formula.formulaName))
        return;
    // Takes just the name and kind into an item of its own, so the caller's formula may be
    // released afterwards.
    auto item = std::make_unique<CalcItem>();
    item->formulaName = formula.formulaName;
    item->kind = formula.kind;
    m_arFormulas.push_back(std::move(item));
}

// ---------------------------------------------------------------- closing

BOOL CGridReportAnalysisBase::DestroyWindow()
{
    if (m_bRunning) {
        CWnd* frame = ActivePageFrame();
        // Sent, not posted, because the answer is needed now. A reply of 0, or no frame to ask,
        // keeps the window open while the calculation is running.
        if (!frame || frame->SendMessage(g_msgCompileData, kCodeAskStopForClose, 0) == 0)
            return FALSE;
    }
    return CKxGridTable::DestroyWindow();
}
