/*
 * Fills an interval report with fourteen analysis columns and ranks it by one of four figures or
 * by a formula output. A ranking command arrives in OnCompileData, where lParam chooses between
 * handing out the calculation request, running again, re-ranking in place and taking over a new
 * IntervalRecord. The link code m_nLinkCode carries the chosen ranking from there to
 * GetRankingField, so it has to be set before ApplyDefaultSort runs. ApplyDefaultSort rebuilds the
 * result columns around the ranking field, and SortByField then reorders the rows from the stored
 * results.
 */
#include "GridPhaseReport.h"

#include <DateTools.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FormulaLookups.h>
#include <Value.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <ctime>

namespace {
constexpr time_t kThirtyDays = 2592000;
constexpr int kBaseAnswer = -1;

// The fourteen columns: title, built-in, whether it takes the interval's
// length as parameter, and its value kind (0: stored as a plain number).
constexpr struct {
    const char* title;
    const char* function;
    bool lengthParameter;
    int kind;
} kPhaseColumns[] = {
    {"开盘价", "BetweenOpen", true, 1},
    {"收盘价", "BetweenClose", false, 1},
    {"最低价", "BetweenLow", true, 1},
    {"最高价", "BetweenHigh", true, 1},
    {"成交量", "BetweenVol", true, 0},
    {"成交额", "BetweenAmount", true, 0},
    {"涨跌(%)", "ZHANGDIEFUDU", true, 2},
    {"换手(%)", "HUANSHOULV", true, 2},
    {"震荡幅度(%)", "ZHENGDANGFUDU", true, 2},
    {"市场比例(%)", "BetweenShiChangBiLi", true, 0},
    {"相对强度(%)", "QIANGDU", true, 2},
    {"量比幅度", "LIANGBIFUDU", true, 2},
    {"开始日期", "BETWEENBEGINDATE", true, 2},
    {"结束日期", "BETWEENENDDATE", true, 2},
};

// Formats by exact title: flagsField -1 = the base's answer, 0 = the default
// flags with the bits, else that field's flags (the bits when unknown);
// colorField 0 = the base's answer, else that field's colour.
constexpr struct {
    const char* title;
    int flagsField;
    uint32_t fallbackBits;
    int colorField;
} kPhaseFormats[] = {
    {"涨跌(%)", 10057, 0x60800, 10057},
    {"换手(%)", 10122, 0x10100, 0},
    {"市场比例(%)", 0, 0x60100, 0},
    {"相对强度(%)", 0, 0x60100, 0},
    {"量比幅度", 10060, 0x60100, 0},
    {"开始日期", 0, 0x10100, 0},
    {"结束日期", 0, 0x10100, 0},
    {"成交量", kBaseAnswer, 0, 10051},
    {"成交额", kBaseAnswer, 0, 10067},
};

// The ranking column of each figure command.
constexpr struct {
    int32_t command;
    const char* title;
} kRankTitles[] = {
    {kRankByRise, "涨跌(%)"}, {kRankByTurnover, "换手(%)"}, {kRankByVolumeRatio, "量比幅度"}, {kRankBySwing, "震荡幅度(%)"},
};

// The match is exact, unlike FindColumnByName, which trims blanks and ignores case. A title that
// differs by one blank therefore gets the base formats.
const auto* FindPhaseFormat(const std::string& title)
{
    for (const auto& format : kPhaseFormats)
        if (title == format.title)
            return &format;
    return static_cast<decltype(&kPhaseFormats[0])>(nullptr);
}

// Steps back 30 × 86400 seconds and reads the result as a local calendar date, so 20240315 gives
// 20240214. A date that does not convert gives 0, which the period caption treats as "no begin
// date". The constructor can use endDate because the base constructor has already run.
int32_t ThirtyDaysBefore(int32_t date)
{
    const time_t when = DateToTime(date);
    if (when <= 0)
        return 0;
    const time_t earlier = when - kThirtyDays;
    struct tm local {};
    localtime_r(&earlier, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124, 1 and 14 become 20240000 + 200 + 14.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}
}  // namespace

IMPLEMENT_DYNCREATE(CGridPhaseReport, CGridReportAnalysisBase)

CGridPhaseReport::CGridPhaseReport() { m_Request.startDate = ThirtyDaysBefore(m_Request.endDate); }

void CGridPhaseReport::DefineColumns()
{
    // Destroys the old columns, so the raw pointers PrepareOwnRequest took from them are stale
    // until it is called again.
    m_arColumnList.clear();
    for (const auto& column : kPhaseColumns)
        if (column.lengthParameter)
            AddAnalysisColumn(column.title, column.function, {1.0});
        else
            AddAnalysisColumn(column.title, column.function, {});
}

void CGridPhaseReport::SetupValueKinds()
{
    m_mapValueKinds.clear();
    for (const auto& column : kPhaseColumns) {
        const int field = FindColumnByName(column.title);
        // Kind 0 is not entered in the map; GetValueKind then falls through to its own default. A
        // title without a field (-1) is skipped as well.
        if (column.kind && field >= 0)
            m_mapValueKinds[field] = column.kind;
    }
}

uint32_t CGridPhaseReport::GetColumnFormatFlags(const std::string& title)
{
    const auto* format = FindPhaseFormat(title);
    // Titles without an entry, such as 震荡幅度(%), share this path with 成交量 and 成交额, whose entries
    // exist for their colour.
    if (!format || format->flagsField == kBaseAnswer)
        return CGridReportAnalysisBase::GetColumnFormatFlags(title);
    if (format->flagsField == 0)
        return kGridItemDefaultMask | format->fallbackBits;
    return FieldFormatFlags(format->flagsField, format->fallbackBits);
}

int CGridPhaseReport::GetColumnColorId(const std::string& title)
{
    const auto* format = FindPhaseFormat(title);
    const int color = format && format->colorField ? FieldColorId(format->colorField) : -1;
    // -1 covers three cases alike: no entry, an entry without a colour field, and a field the
    // dictionary does not know.
    return color != -1 ? color : CGridReportAnalysisBase::GetColumnColorId(title);
}

// ---------------------------------------------------------------- runs and ranking commands

LRESULT CGridPhaseReport::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (!IsRankCommand(wParam))
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    // lParam is either one of three small codes or the address of an IntervalRecord, so the codes
    // must be tested before the cast.
    switch (lParam) {
    case 0:
        ShowRangeCaption(m_arRange, FALSE);
        ShowPeriodCaption();
        ShowIndicatorCaption();
        BeginCalculation();
        // The caller receives the address of the member m_Request, not a copy, so this report must
        // outlive the calculation that uses it.
        return reinterpret_cast<LRESULT>(&PrepareOwnRequest(kCalcRanking | kCalcEndByLowerBound));
    case -1:
        RefreshReport();
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    case kReRank:
        // Set before sorting because GetRankingField reads it. The stored results are reused; no
        // new calculation is asked for here.
        m_nLinkCode = static_cast<int32_t>(wParam);
        ApplyDefaultSort(0);
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    default:
        return ApplyIntervalRequest(reinterpret_cast<const IntervalRecord*>(lParam));
    }
}

int CGridPhaseReport::ApplyIntervalRequest(const IntervalRecord* record)
{
    // OnCompileData sends lParam 0 down its own path, so a null record can come only from a direct
    // call.
    if (!record)
        return -1;
    m_nLinkCode = record->command;
    SetRangeDefaults(record->beginDate, record->endDate);
    // SetRangeDefaults appends to the range, and the record's list is meant to replace it. The
    // list must not be m_arRange itself, since it is emptied before the copy.
    m_arRange.clear();
    if (record->securities)
        m_arRange = *record->securities;
    // This is the one flag PrepareOwnRequest carries over from earlier settings, so it must be set
    // or cleared explicitly for each record.
    if (record->preciseExRights)
        m_Request.flags |= kCalcExRightsMode;
    else
        m_Request.flags &= uint16_t(~kCalcExRightsMode);
    FreeFormulaList();
    if (record->formula)
        AddFormula(*record->formula);
    // Comes last because it posts the run with m_nLinkCode, and the run reads the range, dates and
    // formula set above.
    RefreshReport();
    return 1;
}

int CGridPhaseReport::OnReportCommand(UINT command)
{
    // The base answers -1 while a calculation is running, after telling the user; the period must
    // not change under it.
    if (CGridReportAnalysisBase::OnReportCommand(command) < 0)
        return -1;
    if (command == kCmdPeriodAndStocks)
        OnSetPeriod();
    return 1;
}

std::string CGridPhaseReport::FormulaRankingTitle()
{
    if (m_arFormulas.empty())
        return {};
    const CalcItem& formula = *m_arFormulas.front();
    const CExpression* compiled = FindCompiledExpression(kx::ToUpperAscii(formula.formulaName), formula.kind);
    const CExpressionMap* variables = compiled ? compiled->GetVariables() : nullptr;
    int16_t outputs = 0;
    CountOutputVariables(variables, &outputs);
    // The count is tested first, so the map is dereferenced only after at least one output has
    // been counted in it.
    if (outputs < 1 || !variables->GetOrder())
        return {};
    for (const CValue* variable : *variables->GetOrder())
        if (variable && (variable->flags & CValue::kOutputLine)) {
            // The order list holds values without names, so the name is found by searching the map
            // for the value. Formula MACD with first output DIF gives "MACD.DIF".
            std::string key;
            FindMapKeyOfValue(*variables, key, variable);
            return kx::Format("%s.%s", formula.formulaName.c_str(), key.c_str());
        }
    return {};
}

int CGridPhaseReport::GetRankingField()
{
    std::string title;
    if (m_nLinkCode == kRankByFormula)
        title = FormulaRankingTitle();
    // The formula command has no entry in this table, so a title found above survives the loop.
    // The result is a field id, not a column position.
    for (const auto& rank : kRankTitles)
        if (rank.command == m_nLinkCode)
            title = rank.title;
    return title.empty() ? -1 : FindColumnByName(title);
}

// Puts the ranking figure (or the formula's outputs) first after the fixed
// columns, then the other figures, and sorts by the ranking field.
void CGridPhaseReport::ApplyDefaultSort(int)
{
    const int ranking = GetRankingField();
    if (ranking == -1)
        return;
    const bool byFormula = m_nLinkCode == kRankByFormula;
    if (!byFormula)
        FreeFormulaList();
    // A ranking lists the largest figure first.
    m_bSortAscending = 0;
    const int fixed = FirstResultColumn();
    std::vector<std::pair<int, std::string>> order;
    const auto isAnalysisField = [this](int field) {
        return std::any_of(m_arColumnList.begin(), m_arColumnList.end(),
                           [field](const auto& column) { return column->id == field; });
    };
    // Formula outputs exist only as grid columns, so their ids and titles are copied here, before
    // DeleteColumns removes them.
    if (byFormula && !isAnalysisField(ranking))
        for (int col = fixed; col < GetColumnCount(); ++col)
            if (const ReportColumn* column = GetColumnInfo(col))
                if (!isAnalysisField(column->m_nFieldId))
                    order.emplace_back(column->m_nFieldId, column->strText);
    // Ranking by 震荡幅度(%) puts that column at the front; the loop below then adds 开盘价, 收盘价 and the
    // rest in their defined order, without repeating it.
    for (const auto& column : m_arColumnList)
        if (column->id == ranking)
            order.insert(order.begin(), {column->id, column->name});
    for (const auto& column : m_arColumnList)
        if (column->id != ranking && column->id >= 0)
            order.emplace_back(column->id, column->name);
    DeleteColumns(fixed, GetColumnCount());
    for (const auto& [field, title] : order) {
        const int col = InsertColumnCore(field, -1, FALSE);
        if (col >= 0)
            ConfigureColumn(col, field, title, 4);
    }
    RebuildColumnIndex();
    // Positions from before the rebuild no longer hold, so the sort column is looked up again by
    // field id.
    const int col = FindColumnById(ranking);
    if (col >= 0)
        m_nSortColumn = static_cast<int16_t>(col);
    SortByField(ranking);
}

bool CGridPhaseReport::IsTextSortField(int field)
{
    // Text is compared byte by byte, which matches date order as long as the dates are written
    // year first with padded months and days.
    return field == kFieldNameText || field == kFieldCodeText || field == FindColumnByName("开始日期") ||
           field == FindColumnByName("结束日期");
}

void CGridPhaseReport::SortByField(int field)
{
    if (field == kFieldSequence)
        return;
    std::vector<const StockCodeInfo*> stocks;
    for (const StockCodeInfo* stock : m_arRowStocks)
        if (stock)
            stocks.push_back(stock);
    if (stocks.empty())
        return;
    struct Entry {
        const StockCodeInfo* stock;
        std::string text;
        double value;
    };
    const bool byText = IsTextSortField(field);
    std::vector<Entry> entries;
    for (const StockCodeInfo* stock : stocks) {
        // The index operator adds an empty result map for a row that has none; such a row sorts as
        // empty text or 0.
        const StockResultMap& map = m_mapResults[stock];
        Entry entry{stock, {}, 0};
        if (field == kFieldNameText)
            entry.text = stock->GetName();
        else if (field == kFieldCodeText)
            entry.text = stock->code.GetCodeString();
        else if (byText)
            entry.text = GetCellText(&map, field);
        else
            entry.value = GetCellValue(&map, field);
        entries.push_back(std::move(entry));
    }
    const bool ascending = m_bSortAscending != 0;
    // Descending swaps the operands instead of reversing the list, so equal rows keep their
    // previous order in both directions.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (byText)
            return ascending ? a.text < b.text : b.text < a.text;
        return ascending ? a.value < b.value : b.value < a.value;
    });
    std::vector<const StockCodeInfo*> order;
    for (const Entry& entry : entries)
        order.push_back(entry.stock);
    RebuildRowsInOrder(order);
}
