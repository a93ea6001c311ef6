/*
 * Holds the settings of a system test, stores and loads them, and prepares the table of parameter
 * ranges for an optimisation. Every record has one Serialize for both directions, and
 * ExchSettingsSet runs them in the fixed order of the settings file. Test dates and fee rate are
 * not members of the records but process-wide values, which the records read and write during
 * serialisation. LoadTestSettings therefore saves those values first and puts them back if reading
 * fails. The parameter table is filled from a formula, and its selected entries determine how many
 * combinations there are.
 */
#include "ExchSettings.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <Value.h>

#include <MarketRecords.h>
#include <RunLog.h>
#include <kxplat/Text.h>
#include <SysPath.h>
#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// One set of values for the process, created on the first call. Callers get a reference, so a
// change is seen everywhere at once.
ExchProcessValues& ExchGlobals()
{
    static ExchProcessValues values;
    return values;
}

// Both headers refer to the same formula object afterwards; the formula itself is not duplicated.
void ExchFormulaHeader::CopyFrom(const ExchFormulaHeader& other)
{
    formula = other.formula;
    period = other.period;
    dataOption = other.dataOption;
}

// A formula is stored as its name and kind and looked up again on loading. Without a map, or if
// the name is not found, formula ends up null while period and data option are still loaded, so
// callers must expect a null formula.
void ExchFormulaHeader::Serialize(CArchive& ar, const CExpressionMap* formulas)
{
    if (ar.IsStoring()) {
        // No formula is written as an empty name and kind 0, which keeps the layout the same in
        // both cases.
        ar << (formula ? formula->GetName() : std::string());
        ar << BYTE(formula ? formula->GetKind() : 0);
        ar << dataOption << period;
        return;
    }
    std::string name;
    BYTE formulaKind = 0;
    ar >> name >> formulaKind >> dataOption >> period;
    CValue* found = nullptr;
    formula = formulas && formulas->LookupExpression(name, formulaKind, found) && found ? found->GetExp() : nullptr;
}

// The stock entries are copied as pointers, so both records refer to the same stock objects. The
// fee rate is process-wide and has no part in this copy.
void ExchTestSettings::CopyFrom(const ExchTestSettings& other)
{
    perStockModel = other.perStockModel;
    maxHeldStocks = other.maxHeldStocks;
    buyAll = other.buyAll;
    maxBuysPerBar = other.maxBuysPerBar;
    rankRandomly = other.rankRandomly;
    rankDescending = other.rankDescending;
    rankIndicator.CopyFrom(&other.rankIndicator);
    capital = other.capital;
    lookup = other.lookup;
    stocks = other.stocks;
}

namespace exch_settings {
// A stored code: at most six characters, padded with NULs.
StockCode MakeStockCode(const std::string& code, uint16_t marketType)
{
    // The zeroed struct supplies the NUL padding; anything beyond six characters is cut.
    StockCode stock{};
    stock.marketType = marketType;
    std::memcpy(stock.code, code.data(), std::min(code.size(), sizeof stock.code));
    return stock;
}

// Bytes of the smallest stored stock: an empty code and its market type.
constexpr ULONGLONG kSmallestStoredStock = 1 + 2;
// Name length byte and three doubles.
constexpr ULONGLONG kSmallestStoredRange = 1 + 3 * 8;
}  // namespace exch_settings

void ExchTestSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << perStockModel << maxHeldStocks << buyAll << maxBuysPerBar << rankRandomly << rankDescending << capital;
        rankIndicator.Serialize(ar);
        ar << int32_t(stocks.size());
        for (const StockCodeInfo* stock : stocks) {
            const StockCode code = StockCode::FromStock(stock);
            ar << code.GetCodeString() << int16_t(code.marketType);
        }
        ar << ExchGlobals().feeRate;
        return;
    }
    ar >> perStockModel >> maxHeldStocks >> buyAll >> maxBuysPerBar >> rankRandomly >> rankDescending >> capital;
    rankIndicator.Serialize(ar);
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    // Checked before memory is reserved, so that a damaged count cannot ask for a huge block: 1000
    // stocks need at least 3000 more bytes in the archive.
    ar.CheckAvailable(ULONGLONG(count), exch_settings::kSmallestStoredStock);
    stocks.clear();
    stocks.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        std::string code;
        int16_t marketType = 0;
        ar >> code >> marketType;
        // MakeStockCode would silently cut a longer code and could then find a different stock, so
        // the file is rejected instead.
        if (code.size() > 6)
            throw CArchiveException(CArchiveException::badIndex);
        // Without a lookup the entry is null, so the list keeps the stored count and order but
        // users must test each pointer.
        stocks.push_back(lookup ? lookup(exch_settings::MakeStockCode(code, uint16_t(marketType))) : nullptr);
    }
    // The fee rate closes the record and goes straight into the process-wide values, so loading
    // this record changes more than the record itself.
    ar >> ExchGlobals().feeRate;
}

ExchBuySettings::ExchBuySettings() : ExchSettingsRecord(kExchBuySettings)
{
    condition.op = UnionCompare::kGreater;
    condition.operand1 = "5";
    condition.operand2 = "5";
}

void ExchBuySettings::Serialize(CArchive& ar)
{
    // The begin and end dates sit between the record's own fields in the file but live in the
    // process-wide values, so loading the buy settings also changes the test period.
    ExchProcessValues& process = ExchGlobals();
    if (ar.IsStoring()) {
        ar << testDays << process.beginDate << process.endDate << excludeForcedCloses << lineName;
        condition.Serialize(ar);
        ar << buyMode << buyAmount << repeatMode << repeatPercent << repeatRule << repeatCount;
        return;
    }
    ar >> testDays >> process.beginDate >> process.endDate >> excludeForcedCloses >> lineName;
    condition.Serialize(ar);
    ar >> buyMode >> buyAmount >> repeatMode >> repeatPercent >> repeatRule >> repeatCount;
}

void ExchCloseSettings::Serialize(CArchive& ar)
{
    // The values carry no names in the file; both branches have to keep the same order.
    if (ar.IsStoring()) {
        ar << closeAfterBars << takeProfit << stopLoss << fallBack << sideways << barsToClose << takeProfitPercent
           << stopLossPercent << fallBackPercent << sidewaysPercent << fallBackBars << sidewaysBars;
        return;
    }
    ar >> closeAfterBars >> takeProfit >> stopLoss >> fallBack >> sideways >> barsToClose >> takeProfitPercent >>
        stopLossPercent >> fallBackPercent >> sidewaysPercent >> fallBackBars >> sidewaysBars;
}

// Discards the old content. Both vectors always get the same length, with every entry unselected,
// and count returns to 0, so callers set count after this call. A negative capacity counts as 0.
void ExchOptParams::Reallocate(int32_t capacity)
{
    ranges.assign(size_t(std::max(capacity, 0)), ExchParamRange{});
    selected.assign(ranges.size(), 'n');
    count = 0;
}

void ExchOptParams::Clear() { Reallocate(0); }

int32_t ExchOptParams::SelectedCount() const
{
    if (!IsValid())
        return 0;
    // Only the first count entries are in use; marks beyond them are ignored.
    return int32_t(std::count(selected.begin(), selected.begin() + count, 'y'));
}

// Finds the table position of the i-th selected entry, counting from 0. With marks "nyny" and i =
// 1 the result is 3; if fewer entries are selected it is -1.
int32_t ExchOptParams::SelectedPosition(int32_t i) const
{
    if (!IsValid() || i < 0)
        return -1;
    for (int32_t position = 0; position < count; ++position) {
        // The order of the two tests matters: i is only decremented at a selected entry.
        if (selected[size_t(position)] == 'y' && i-- == 0)
            return position;
    }
    return -1;
}

const ExchParamRange* ExchOptParams::SelectedRange(int32_t i) const
{
    const int32_t position = SelectedPosition(i);
    // The pointer leads into the vector and becomes invalid with the next Reallocate, Clear or
    // load.
    return position < 0 ? nullptr : &ranges[size_t(position)];
}

bool ExchOptParams::IsSelected(int32_t position) const
{
    return IsValid() && position >= 0 && position < count && selected[size_t(position)] == 'y';
}

// The product of the value counts of all selected ranges: 11 values and 6 values give 66
// combinations. With nothing selected the result is 0, not the empty product 1.
int64_t ExchOptParams::CombinationCount() const
{
    const int32_t selectedCount = SelectedCount();
    if (selectedCount == 0)
        return 0;
    int64_t combinations = 1;
    for (int32_t i = 0; i < selectedCount; ++i) {
        const int64_t values = ValueCount(*SelectedRange(i));
        // Dividing tests for overflow before the multiplication happens. ValueCount returns at
        // least 1, so the divisor is never 0.
        if (combinations > INT64_MAX / values)
            return INT64_MAX;  // far past any limit, never wrapped below one
        combinations *= values;
    }
    return combinations;
}

// The table gets the same capacity, but only the entries in use are copied. The other table must
// be a different object, since Reallocate empties this one first.
void ExchOptParams::CopyFrom(const ExchOptParams& other)
{
    Reallocate(other.Capacity());
    count = std::clamp(other.count, 0, Capacity());
    std::copy_n(other.ranges.begin(), count, ranges.begin());
    std::copy_n(other.selected.begin(), count, selected.begin());
}

void ExchOptParams::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << count << Capacity();
        for (int32_t i = 0; i < count; ++i) {
            const ExchParamRange& range = ranges[size_t(i)];
            // A name that fills its array may lack a terminating NUL, so the length is bounded by
            // the array size.
            ar << std::string(range.name, strnlen(range.name, sizeof range.name));
            ar << range.minimum << range.maximum << range.step;
        }
        // The marks are written for the whole capacity, while ranges are written only up to count.
        ar << std::string(selected.begin(), selected.end());
        return;
    }
    int32_t storedCount = 0, capacity = 0;
    ar >> storedCount >> capacity;
    // This keeps storedCount within the capacity, on which the indexing in the loop below relies.
    if (capacity < 0 || storedCount < 0 || storedCount > capacity)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckAvailable(ULONGLONG(storedCount), exch_settings::kSmallestStoredRange);
    Reallocate(capacity);
    for (int32_t i = 0; i < storedCount; ++i) {
        ExchParamRange& range = ranges[size_t(i)];
        std::string name;
        ar >> name >> range.minimum >> range.maximum >> range.step;
        kx::CopyTruncated(range.name, sizeof range.name, name);
    }
    std::string selection;
    ar >> selection;
    // A shorter selection leaves the remaining marks at 'n'; a longer one is cut to the capacity.
    std::copy_n(selection.begin(), std::min(selection.size(), selected.size()), selected.begin());
    // Set after Reallocate, which has reset it to 0.
    count = storedCount;
}

// Both ends are included when the step meets them. From 5 to 10 in steps of 2 gives floor(2.5) + 1
// = 3 values: 5, 7 and 9. A step of 0 counts as 1, and a NaN result fails the comparison below and
// gives 1.
int32_t ValueCount(const ExchParamRange& range)
{
    const double step = range.step == 0.0 ? 1.0 : range.step;
    const double count = std::floor((range.maximum - range.minimum) / step) + 1.0;
    // A range that yields no value (maximum under minimum, a negative step) counts as one.
    if (!(count >= 1.0))
        return 1;
    // Converting a double beyond the int32_t range is undefined, so large counts are capped first.
    return count >= double(INT32_MAX) ? INT32_MAX : int32_t(count);
}

namespace exch_settings {
double OwnStep(const CNumericValue& param)
{
    if (param.GetStep() != 0.0)
        return param.GetStep();
    const double width = param.GetMax() - param.GetMin();
    return width * 0.1 == 0.0 ? 1.0 : width;
}

// A selected parameter gets a window of 5 either side of its current value, clipped to its limits,
// in steps of 1. With value 12 and limits 1 to 100 that is 7 to 17, or 11 values; with value 3 it
// is 1 to 8.
ExchParamRange RangeOf(const std::string& name, const CNumericValue& param, bool select)
{
    ExchParamRange range{};
    kx::CopyTruncated(range.name, sizeof range.name, name);
    // The width is cut to a whole number first, so a width of 5.9 still counts as narrow and keeps
    // the full limits.
    const bool narrow = int64_t(param.GetMax() - param.GetMin()) < 6;
    if (select && !narrow) {
        range.maximum = std::min(param.GetValue() + 5.0, param.GetMax());
        range.minimum = std::max(param.GetValue() - 5.0, param.GetMin());
        range.step = 1.0;
    } else {
        range.minimum = param.GetMin();
        range.maximum = param.GetMax();
        range.step = OwnStep(param);
    }
    return range;
}
}  // namespace exch_settings

// Replaces the condition and the line name only; amounts, repeat rules and test days stay as they
// were. The second operand is cleared so that none is left over from an earlier condition.
void TakeSystemsOwnRules(ExchBuySettings& buy)
{
    buy.condition.op = 9;
    buy.condition.operand1 = "EXITLONG";
    buy.condition.operand2.clear();
    buy.lineName = "ENTERLONG";
}

// Rebuilds the table from the formula's numeric parameters in the order of its parameter map.
// Earlier ranges and marks are lost. A select value of 1 marks every parameter and narrows its
// range; any other value leaves all unmarked with their full limits.
void InitParamTable(ExchOptParams& table, const CExpression* formula, int select)
{
    const CExpressionMap* params = formula ? formula->GetParamMap() : nullptr;
    if (!formula) {
        table.Clear();
        return;
    }
    std::vector<std::pair<std::string, const CNumericValue*>> numeric;
    if (params && params->GetOrder()) {
        for (CValue* value : *params->GetOrder()) {
            // Parameters that are not numeric are skipped, so a table position need not equal the
            // position in the formula's parameter order.
            if (const auto* param = dynamic_cast<const CNumericValue*>(value))
                numeric.emplace_back(params->GetKeyOf(value), param);
        }
    }
    // The size must be final here, because Reallocate clears the entries and sets count to 0; only
    // then may count be raised to the capacity.
    table.Reallocate(int32_t(numeric.size()));
    table.count = table.Capacity();
    for (size_t i = 0; i < numeric.size(); ++i) {
        table.ranges[i] = exch_settings::RangeOf(numeric[i].first, *numeric[i].second, select == 1);
        table.selected[i] = select == 1 ? 'y' : 'n';
    }
}

std::string FormulaKindName(const CExpression* formula)
{
    // No formula is treated as kind 0, which like any unknown kind gives an empty string.
    switch (formula ? formula->GetKind() : 0) {
    case 1: return "技术指标";
    case 2: return "条件选股";
    case 4: return "交易系统";
    case 8: return "五彩Ｋ线";
    default: return {};
    }
}

// This order is the layout of the settings file. On loading, the buy settings also set the test
// period and the test settings the fee rate in the process-wide values.
void ExchSettingsSet::Serialize(CArchive& ar, const CExpressionMap* formulas)
{
    header.Serialize(ar, formulas);
    buy.Serialize(ar);
    close.Serialize(ar);
    test.Serialize(ar);
    params.Serialize(ar);
}

std::string ExchSettingsFilePath() { return GetSysPath(SysPathSetting) + "exchsetting.cfg"; }

namespace exch_settings {
constexpr char kLogModule[] = "DudedozOdiRed";
constexpr char kLogFile[] = ".\\ExchCalcMain.cpp";

void CopySettings(ExchSettingsSet& to, const ExchSettingsSet& from)
{
    to.header.CopyFrom(from.header);
    to.test.CopyFrom(from.test);
    to.buy.CopyFrom(from.buy);
    to.close.CopyFrom(from.close);
    to.params.CopyFrom(from.params);
}
}  // namespace exch_settings

// Returns 1 when the settings were taken over and 0 when the file could not be read or its content
// was rejected. On success the process-wide values loaded on the way stay in force.
int LoadTestSettings(ExchSettingsSet& settings, const std::string& path, const CExpressionMap* formulas)
{
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes))
        return 0;
    // Read into fresh records and fresh process values so that a damaged file changes nothing.
    ExchSettingsSet read;
    // The fresh record needs the caller's lookup; without it every stock in the file would load as
    // null.
    read.test.lookup = settings.test.lookup;
    const ExchProcessValues before = ExchGlobals();
    try {
        CMemFile memory(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&memory, CArchive::load);
        read.Serialize(ar, formulas);
    } catch (const std::exception& error) {
        // The records read so far are simply dropped, but the process-wide values were written
        // directly and have to be put back.
        ExchGlobals() = before;
        char line[512];
        std::snprintf(line, sizeof line, "Read seting other Exception: %s", error.what());
        ReportError(exch_settings::kLogModule, exch_settings::kLogFile, __LINE__, line);
        return 0;
    }
    // Reached only after the whole file was read, so the caller never sees a mixture of old and
    // new settings.
    exch_settings::CopySettings(settings, read);
    return 1;
}

// Dates become numbers that sort by time: 5 March 2024 gives 20240305. The day count is the
// elapsed time in whole days, so midnight on 1 January to midnight on 31 January gives 30, and a
// remaining part of a day is dropped.
int32_t TakeTestPeriod(const SYSTEMTIME& begin, const SYSTEMTIME& end, ExchBuySettings& buy)
{
    const auto dateNumber = [](const SYSTEMTIME& t) { return t.wYear * 10000 + t.wMonth * 100 + t.wDay; };
    ExchGlobals().endDate = dateNumber(end);
    ExchGlobals().beginDate = dateNumber(begin);
    const int64_t seconds = (kx::SystemTimeToEpochMs(end) - kx::SystemTimeToEpochMs(begin)) / 1000;
    buy.testDays = int32_t(seconds / 86400);
    return buy.testDays;
}

void DefaultTestPeriod(SYSTEMTIME& begin, SYSTEMTIME& end)
{
    end = kx::CurrentClock().LocalTime();
    // With both ends at midnight the times of day add no part of a day to the period.
    end.wHour = end.wMinute = end.wSecond = end.wMilliseconds = 0;
    begin = end;
    begin.wYear = WORD(end.wYear - 1);
    // The year before a leap year has no 29 February, so a period ending on 29 February 2024
    // begins on 28 February 2023.
    if (begin.wMonth == 2 && begin.wDay == 29)
        begin.wDay = 28;
}

// The settings are serialised to memory first, so an exception on the way leaves the existing file
// untouched. Returns 1 only if the file was replaced as well.
int SaveTestSettings(ExchSettingsSet& settings, const std::string& path)
{
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store);
        settings.Serialize(ar, nullptr);
        // Closing flushes what the archive still buffers; the memory file is complete only after
        // that.
        ar.Close();
    } catch (const std::exception& error) {
        char line[512];
        std::snprintf(line, sizeof line, "Exch : Write seting other Exception: %s", error.what());
        ReportError(exch_settings::kLogModule, exch_settings::kLogFile, __LINE__, line);
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(memory.GetData()), memory.GetLength());
    return kx::ReplaceFileAtomically(path, bytes) ? 1 : 0;
}
