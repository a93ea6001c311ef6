#include "KxDataSource.h"

#include "CalcParam.h"
#include "SharedObjects.h"
#include "TypedHooks.h"

#include <FinanceData.h>
#include <QuoteFields.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CKxDataSource, CObject)

namespace {
constexpr int32_t kInvalidField = 2147483647;

// Run-log lines of an unknown statement identifier.
constexpr int32_t kProfFinIdLine = 993;
constexpr int32_t kBlockIdLine = 1104;
constexpr char kUnknownId[] = ":Cann't know ID!";

// The key of a time-reference element, or none without an extension.
bool ElementKey(const SeriesValue& element, int32_t date, int32_t& key)
{
    if (!element.ext)
        return false;
    key = date * 10000 + TruncToInt32(element.ext->number);
    return true;
}

bool HasTimeReference(const StatementRange& range)
{
    return range.timeReference && range.timeReference->pResult && range.timeReference->nCount > 0;
}

struct SeriesSource {
    uint16_t type;
    size_t offset;
};
constexpr SeriesSource kSeriesSources[] = {
    {kSeriesOpen, day_record::kOpen},     {kSeriesHigh, day_record::kHigh},     {kSeriesLow, day_record::kLow},
    {kSeriesClose, day_record::kClose},   {kSeriesVolume, day_record::kVolume}, {kSeriesAmount, day_record::kAmount},
    {kSeriesDate, day_record::kDate},     {kSeriesNetValue, day_record::kNetValue},
};
}  // namespace

void StockRequestRecord::SetCode(const std::string& code)
{
    std::memset(stock.code, 0, sizeof stock.code);
    std::memcpy(stock.code, code.data(), std::min(code.size(), sizeof stock.code));
}

// ---- SeriesBuffer ----

void SeriesBuffer::Release()
{
    FreeValueObject(values, TypedSeriesArray);
    values = nullptr;
    count = 0;
}

SeriesValue* SeriesBuffer::Resize(int32_t n, int32_t oldCount, bool append)
{
    if (n <= 0) {
        Release();
        return nullptr;
    }
    if (n == oldCount && values && count == n) {
        FillSeries(values, n, kInvalidValue);
        return values;
    }
    auto* fresh = static_cast<SeriesValue*>(AllocValueObject(n, TypedSeriesArray));
    if (append && values && count < n && fresh) {
        for (int32_t i = 0; i < count; ++i) {
            fresh[i].value = values[i].value;
            fresh[i].ext.TakeFrom(values[i].ext);
        }
    }
    Release();
    values = fresh;
    count = fresh ? n : 0;
    return values;
}

// ---- CKxDataSource ----

CKxDataSource::CKxDataSource(const StockRequestRecord* stock, int32_t flags)
{
    if (stock)
        m_stock = *stock;
    m_flags |= flags;
}

CKxDataSource::~CKxDataSource()
{
    RemoveAllData();
}

void CKxDataSource::RemoveAllData()
{
    for (auto& [type, buffer] : m_cache)
        buffer.Release();
    m_cache.clear();
}

void CKxDataSource::SetStock(const StockRequestRecord* stock, int32_t kind)
{
    m_stock = stock ? *stock : StockRequestRecord{};
    m_kind = kind;
}

LRESULT CKxDataSource::SendRequest(WPARAM code, LPARAM argument) const
{
    return SendCompileData(code, argument);
}

int32_t CKxDataSource::GetRootFlags(int32_t mask) const
{
    const CKxDataSource* root = this;
    while (root->m_pParent)
        root = root->m_pParent;
    return root->m_flags & mask;
}

SeriesValue* CKxDataSource::GetSeries(uint16_t type) const
{
    auto found = m_cache.find(type);
    if (found == m_cache.end() || found->second.count <= 0)
        return nullptr;
    return found->second.values;
}

SeriesBuffer* CKxDataSource::GetOrCreateSeries(int32_t count, int32_t oldCount, uint16_t type, bool append)
{
    auto found = m_cache.find(type);
    if (found != m_cache.end()) {
        found->second.Resize(count, oldCount, append);
        return &found->second;
    }
    SeriesBuffer& buffer = m_cache[type];
    buffer.Resize(count, oldCount, false);
    return &buffer;
}

int CKxDataSource::SetData(const void* records, int32_t count, int32_t volumeDivisor, int32_t amountDivisor,
                           int16_t value16, int32_t priceDivisor, int16_t decimals, uint16_t type, bool append)
{
    if (volumeDivisor)
        m_volumeDivisor.value = volumeDivisor;
    if (amountDivisor)
        m_amountDivisor.value = amountDivisor;
    if (priceDivisor)
        m_priceDivisor.value = priceDivisor;
    if (value16 >= 0)
        m_value16 = value16;
    if (decimals >= 0)
        m_decimals = decimals;

    const int32_t oldCount = m_nBarCount;
    if (type == kSeriesAll) {
        for (const SeriesSource& source : kSeriesSources)
            GetOrCreateSeries(count, oldCount, source.type, append);
    } else {
        GetOrCreateSeries(count, oldCount, type, append);
    }
    if (GetRootFlags(kFetchExRights))
        RequestExRights(m_stock.stock);
    if (GetRootFlags(kFetchFinance))
        RequestStockInfo(m_stock.stock);

    const int32_t first = (append && oldCount < count) ? oldCount : 0;
    m_nBarCount = std::max(count, 0);
    m_pRecords = static_cast<const uint8_t*>(records);
    if (m_pRecords)
        ConvertBars(m_pRecords, first, count, type);
    return 1;
}

void CKxDataSource::ConvertBars(const uint8_t* records, int32_t first, int32_t count, uint16_t type)
{
    // An integer volume divisor below 1 would divide by zero: it counts as 1.
    const uint32_t volumeDivisor = std::max<int64_t>(int64_t(m_volumeDivisor.value), 1);
    for (const SeriesSource& source : kSeriesSources) {
        if (type != kSeriesAll && type != source.type)
            continue;
        SeriesValue* series = GetSeries(source.type);
        if (!series)
            continue;
        for (int32_t i = first; i < count; ++i) {
            const uint8_t* record = records + size_t(i) * day_record::kSize;
            const int32_t field = kx::ReadAt<int32_t>(record, source.offset);
            double& out = series[i].value;
            if (field == kInvalidField) {
                out = kInvalidValue;
                continue;
            }
            if (type != kSeriesAll) {
                const double divisor = source.type == kSeriesDate ? 1.0
                                       : source.type == kSeriesVolume ? m_volumeDivisor.value
                                       : source.type == kSeriesAmount ? m_amountDivisor.value
                                       : source.type == kSeriesNetValue ? m_netValueDivisor.value
                                                                        : m_priceDivisor.value;
                out = field / divisor;
                continue;
            }
            switch (source.type) {
            case kSeriesVolume:
                out = double(uint32_t(field) / volumeDivisor);
                break;
            case kSeriesAmount:
                out = field / m_amountDivisor.value;
                break;
            case kSeriesDate:
                out = field;
                break;
            case kSeriesNetValue:
                out = field <= 0 ? kInvalidValue : field / m_netValueDivisor.value;
                break;
            default:
                out = field / m_priceDivisor.value;
                break;
            }
        }
    }
}

void CKxDataSource::RequestStockInfo(const StockCode& stock)
{
    const LRESULT answer = SendRequest(kRequestFinance, reinterpret_cast<LPARAM>(&stock));
    if (answer)
        std::memcpy(m_finance, reinterpret_cast<const void*>(answer), sizeof m_finance);
    else
        std::memset(m_finance, 0, sizeof m_finance);
}

void CKxDataSource::RequestExRights(const StockCode& stock)
{
    struct PointerArray {
        void** elements;
        int32_t count;
    };
    const LRESULT answer = SendRequest(kRequestExRights, reinterpret_cast<LPARAM>(&stock));
    if (!answer)
        return;
    const auto* list = reinterpret_cast<const PointerArray*>(answer);
    m_exRights.assign(list->elements, list->elements + std::max(list->count, 0));
}

bool CKxDataSource::LoadFinanceIfMissing()
{
    if (m_finance[0] == 0)
        RequestStockInfo(m_stock.stock);
    return m_finance[0] != 0;
}

SeriesValue CKxDataSource::GetStockInfoByIndex(int32_t index)
{
    if (index < -1 || index > 37 || !LoadFinanceIfMissing())
        return SeriesValue(kMissingData);
    // Index -1 is the float at byte 4, index 37 the last one.
    return SeriesValue(m_finance[index + 2]);
}

int CKxDataSource::LoadIndexData(const std::string& code)
{
    if (!m_pReference || !HasCompileDataHost())
        return -1;
    if (m_stock.stock.marketType == 0 && m_stock.GetCode().empty() && code.empty())
        return -2;
    if (!code.empty())
        m_stock.SetCode(code);
    const LRESULT stockAnswer = SendRequest(kRequestStockRecord, reinterpret_cast<LPARAM>(&m_stock.stock));
    if (!stockAnswer)
        return 0;
    uint16_t market = 0;
    std::memcpy(&market, reinterpret_cast<const uint8_t*>(stockAnswer) + 4, sizeof market);
    m_stock.SetMarketType(market);

    const LRESULT daysAnswer = SendRequest(kRequestDayRecords, reinterpret_cast<LPARAM>(&m_stock));
    const auto* days = reinterpret_cast<const DayRecordsAnswer*>(daysAnswer);
    if (!days || days->count <= 0 || !days->records)
        return -3;
    const auto decimals = int16_t(SendRequest(kRequestPriceDecimals, reinterpret_cast<LPARAM>(&m_stock.stock)));
    const auto divisor = int32_t(SendRequest(kRequestPriceDivisor, reinterpret_cast<LPARAM>(&m_stock.stock)));

    // One record per bar of the reference, found by date; missing days stay invalid.
    const int32_t bars = m_pReference->GetBarCount();
    const SeriesValue* dates = m_pReference->GetSeries(kSeriesDate);
    std::vector<uint8_t> aligned(size_t(std::max(bars, 0)) * day_record::kSize, 0);
    for (int32_t bar = 0; bar < bars; ++bar) {
        uint8_t* target = aligned.data() + size_t(bar) * day_record::kSize;
        const int32_t date = dates && dates[bar].IsValid() ? int32_t(dates[bar].value) : kInvalidField;
        int32_t low = 0, high = days->count - 1;
        const uint8_t* found = nullptr;
        while (low <= high && date != kInvalidField) {
            const int32_t middle = low + (high - low) / 2;
            const uint8_t* record = days->records + size_t(middle) * day_record::kSize;
            const int32_t recordDate = kx::ReadAt<int32_t>(record, day_record::kDate);
            if (recordDate == date) {
                found = record;
                break;
            }
            if (recordDate < date)
                low = middle + 1;
            else
                high = middle - 1;
        }
        if (found) {
            std::memcpy(target, found, day_record::kSize);
            continue;
        }
        for (size_t offset : {day_record::kDate, day_record::kOpen, day_record::kHigh, day_record::kLow,
                              day_record::kClose, day_record::kAmount, day_record::kVolume})
            std::memcpy(target + offset, &kInvalidField, sizeof kInvalidField);
    }
    SetData(aligned.data(), bars, 1, 0, 0, divisor, decimals, kSeriesAll, false);
    m_pRecords = nullptr;
    return 1;
}

void CKxDataSource::SelectMarketIndex(CKxDataSource* reference)
{
    m_pReference = reference;
    if (!reference)
        return;
    const uint16_t referenceMarket = reference->m_stock.GetMarketType() & 0xFFF0;
    const std::string code = m_stock.GetCode();
    if (kx::EqualsNoCase(code, "1A0001") && referenceMarket == 0x1200)
        m_stock.SetCode("2A01");
    else if (code == "2A01" && referenceMarket == 0x1100)
        m_stock.SetCode("1A0001");
}

SeriesValue CKxDataSource::GetStockInfoValue(int32_t column)
{
    if (!LoadFinanceIfMissing())
        return SeriesValue(kMissingData);
    FinanceBlock block;
    static_assert(sizeof block == sizeof m_finance);
    std::memcpy(&block, m_finance, sizeof block);
    return SeriesValue(GetFinanceField(&block, column));
}

SeriesValue CKxDataSource::GetStockInfoPercent()
{
    const uint16_t market = m_stock.GetMarketType();
    if (market == 0 && m_stock.GetCode().empty())
        return SeriesValue(0.0);
    const uint16_t subType = market & 0xF;
    const bool exchangeStock = (market & 0xF000) == 0x1000 && (market & 0xF00) != 0;
    if (subType != 2 && exchangeStock && (subType == 0 || subType == 0xE))
        return SeriesValue(0.0);
    const SeriesValue value = GetStockInfoValue(subType == 2 ? 11155 : 11157);
    return value.value == kMissingData ? value : SeriesValue(value.value * 100);
}

SeriesValue CKxDataSource::GetFinanceValue(int32_t column, const char* code)
{
    char text[sizeof(StockCode::code)] = {};
    const std::string own = m_stock.GetCode();
    const char* source = code ? code : own.c_str();
    std::memcpy(text, source, strnlen(source, sizeof text));
    const LRESULT answer = SendRequest(kRequestQuote, reinterpret_cast<LPARAM>(text));
    if (!answer)
        return SeriesValue(kMissingData);
    const auto* record = reinterpret_cast<const QuoteRecord*>(answer);
    const StockCode stock = record->stock.code;
    const LRESULT divisor = SendRequest(kRequestPriceDivisor, reinterpret_cast<LPARAM>(&stock));
    return SeriesValue(GetQuoteFieldValue(record, column, double(divisor)));
}

bool CKxDataSource::LoadFinanceStatement(const std::string& code, StatementDataFile* target)
{
    const std::string owner = code.empty() ? m_stock.GetCode() : code;
    std::vector<FinanceStatementRecord> records;
    const bool read = ReadStatementFile(owner, records) && !records.empty();
    (target ? *target : m_statements).Load(read ? owner : std::string(), std::move(records));
    return read;
}

int32_t CKxDataSource::FindStatementColumn(const std::string& id, int32_t logLine) const
{
    const int32_t column = StatementDataFile::FindId(id);
    if (column < 0)
        WriteFormulaErrorLog(logLine, id + kUnknownId);
    return column;
}

void CKxDataSource::FillStatementSeries(CalcParam* result, int32_t column, const StatementRange& range) const
{
    const auto fill = [&](int32_t element, int32_t record) {
        const FinanceStatementRecord* statement = m_statements.GetAt(record);
        result->pResult[element] = StatementDataFile::GetValue(*statement, column);
        result->pResult[element].CreateExt(nullptr, true)->number = StatementKey(*statement);
    };
    if (!HasTimeReference(range)) {
        const auto [first, end] = m_statements.FindRange(range.firstKey, range.lastKey);
        if (first < 0)
            return;
        result->SetResult(end - first, SeriesValue());
        for (int32_t k = 0; k < end - first; ++k)
            fill(k, first + k);
        return;
    }
    const int32_t count = range.timeReference->nCount;
    result->SetResult(count, SeriesValue());
    for (int32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        if (!ElementKey(range.timeReference->pResult[i], range.date, key))
            continue;
        if (const int32_t record = m_statements.Find(key); record >= 0)
            fill(i, record);
    }
}

double CKxDataSource::LoadProfFinData(CalcParam* result, const std::string& id, const std::string& code,
                                      const StatementRange& range)
{
    result->ReleaseResult();
    const std::string owner = code.empty() ? m_stock.GetCode() : code;
    if (!m_statements.Holds(owner) && !LoadFinanceStatement(owner))
        return kSeriesMarker;
    const int32_t column = FindStatementColumn(id, kProfFinIdLine);
    if (column >= 0)
        FillStatementSeries(result, column, range);
    return kSeriesMarker;
}

int32_t CKxDataSource::LoadBlockAverage(const std::string& block, int32_t firstKey, int32_t lastKey)
{
    // A path character marks a block owner, never a code.
    const std::string owner = "\\" + block + "\\" + std::to_string(firstKey) + "-" + std::to_string(lastKey);
    if (m_statements.Holds(owner))
        return m_statements.GetCount();
    std::vector<std::string> members;
    ReadBlockMembers(block, members);
    std::vector<FinanceStatementRecord> sums;
    std::vector<int32_t> contributors;
    std::vector<FinanceStatementRecord> records;
    for (const std::string& member : members) {
        ReadStatementFile(member, records);
        for (const FinanceStatementRecord& record : records) {
            const int32_t key = StatementKey(record);
            if (key < firstKey || key > lastKey)
                continue;
            const auto same = std::find_if(sums.begin(), sums.end(),
                                           [key](const auto& sum) { return StatementKey(sum) == key; });
            if (same == sums.end()) {
                sums.push_back(record);
                contributors.push_back(1);
                continue;
            }
            for (size_t v = 0; v < kFinanceValueCount; ++v)
                same->values[v] = same->values[v] + record.values[v];
            ++contributors[size_t(same - sums.begin())];
        }
    }
    for (size_t i = 0; i < sums.size(); ++i)
        for (size_t v = 0; v < kFinanceValueCount; ++v)
            sums[i].values[v] = sums[i].values[v] / float(contributors[i]);
    m_statements.Load(owner, std::move(sums));
    return m_statements.GetCount();
}

double CKxDataSource::LoadBlockData(CalcParam* result, const std::string& id, const std::string& block,
                                    const StatementRange& range)
{
    result->ReleaseResult();
    const int32_t column = FindStatementColumn(id, kBlockIdLine);
    if (column < 0)
        return kSeriesMarker;
    int32_t firstKey = range.firstKey, lastKey = range.lastKey;
    if (HasTimeReference(range)) {
        const SeriesValue* elements = range.timeReference->pResult;
        firstKey = lastKey = range.date * 10000;
        ElementKey(elements[0], range.date, firstKey);
        ElementKey(elements[range.timeReference->nCount - 1], range.date, lastKey);
    }
    LoadBlockAverage(block, firstKey, lastKey);
    FillStatementSeries(result, column, range);
    return kSeriesMarker;
}

SeriesValue CKxDataSource::CalcFinanceItem(const std::string& item, const std::string& block, int32_t p1,
                                           int32_t p2, const CalcParam* argument, int32_t p4, CalcParam* result)
{
    return SeriesValue(LoadBlockData(result, item, block, StatementRange{p1, p2, argument, p4}));
}

SeriesValue CKxDataSource::CalcFinanceItemByCode(const std::string& item, const std::string& code, int32_t p1,
                                                 int32_t p2, const CalcParam* argument, int32_t p4,
                                                 CalcParam* result)
{
    return SeriesValue(LoadProfFinData(result, item, code, StatementRange{p1, p2, argument, p4}));
}
