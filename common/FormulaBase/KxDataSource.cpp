#include "KxDataSource.h"

#include "SharedObjects.h"
#include "TypedHooks.h"

#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CKxDataSource, CObject)

namespace {
int32_t ReadInt32(const uint8_t* record, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

constexpr int32_t kInvalidField = 2147483647;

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
            std::swap(fresh[i].ext, values[i].ext);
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
            const int32_t field = ReadInt32(record, source.offset);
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
            const int32_t recordDate = ReadInt32(record, day_record::kDate);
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
