// A fake host for the formula engine's data sources: it answers the
// "Compile Data" requests for a few securities with day and minute bars,
// finance values and an index whose history is shorter than the stocks'.
// Header-only: it builds on the formula engine, which the support library
// itself does not link.
#pragma once

#include <KxDataSource.h>
#include <SharedObjects.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)
// Packed to 40 bytes: eight 4-byte fields and 8 reserved bytes. Prices are integers, passed to
// SetData together with the security's priceDivisor.
struct FixtureDayRecord {
    int32_t date;
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t close;
    int32_t amount;
    uint32_t volume;
    int32_t netValue;
    uint8_t reserved[8];
};
// What the host answers for a quote (0x10007) or stock record (0x10008).
struct FixtureStockAnswer {
    int32_t reserved;
    StockCode stock;
};
#pragma pack(pop)
static_assert(sizeof(FixtureDayRecord) == 40);

struct FixtureSecurity {
    std::string code;
    uint16_t market = 0;
    int32_t priceDivisor = 1000;
    int16_t decimals = 2;
    std::vector<FixtureDayRecord> days;
    std::vector<FixtureDayRecord> minutes;
    float finance[40] = {};
    FixtureStockAnswer answer{};
};

// Installs itself as the process's "Compile Data" sender for its lifetime. Not copyable, because
// the installed sender holds this object's address.
class DataSourceFixture {
public:
    static constexpr int kDays = 10;

    DataSourceFixture()
    {
        AddSecurity("600000", 0x1101, 10000, 0);
        AddSecurity("000001", 0x1201, 20000, 0);
        // The index starts three trading days after the stocks.
        AddSecurity("1A0001", 0x1100, 3000000, 3);
        // Only 600000 gets minute bars; a minute data source for another security has no bars.
        AddMinutes(m_securities[0]);
        SetCompileDataSender([this](WPARAM code, LPARAM argument) { return Answer(code, argument); });
    }
    // Removes the sender, so no later request reaches a destroyed fixture.
    ~DataSourceFixture() { SetCompileDataSender(nullptr); }
    DataSourceFixture(const DataSourceFixture&) = delete;
    DataSourceFixture& operator=(const DataSourceFixture&) = delete;

    FixtureSecurity& Security(const std::string& code)
    {
        for (FixtureSecurity& security : m_securities)
            if (security.code == code)
                return security;
        // An unknown code yields the first security, 600000, whereas FindByCode yields null.
        return m_securities.front();
    }

    static StockRequestRecord RecordOf(const FixtureSecurity& security)
    {
        StockRequestRecord record;
        record.SetMarketType(security.market);
        record.SetCode(security.code);
        return record;
    }

    // A data source filled with a security's day bars (date flag 1) or
    // minute bars (date flag 2).
    std::unique_ptr<CKxDataSource> MakeDataSource(const std::string& code, bool minutes = false)
    {
        FixtureSecurity& security = Security(code);
        const StockRequestRecord record = RecordOf(security);
        auto dataSource = std::make_unique<CKxDataSource>(&record, minutes ? 2 : 1);
        const auto& bars = minutes ? security.minutes : security.days;
        dataSource->SetData(bars.data(), int32_t(bars.size()), 1, 1, 0, security.priceDivisor, security.decimals,
                            kSeriesAll, false);
        return dataSource;
    }

    // The code of each request in order of arrival, including codes that Answer does not handle.
    std::vector<WPARAM> requests;

private:
    // Each value follows from base and i, so a test can work out what to expect. Base 10000 and i
    // = 2 give open 10200, high 10500, low 10000, close 10250 and volume 14345.
    static FixtureDayRecord Bar(int32_t date, int32_t base, int32_t i)
    {
        FixtureDayRecord bar{};
        bar.date = date;
        bar.open = base + 100 * i;
        bar.high = bar.open + 300;
        bar.low = bar.open - 200;
        bar.close = bar.open + 50;
        bar.amount = 1000000 + i;
        bar.volume = uint32_t(12345 + 1000 * i);
        bar.netValue = 1000 + i;
        return bar;
    }

    void AddSecurity(const std::string& code, uint16_t market, int32_t base, int firstDay)
    {
        FixtureSecurity security;
        security.code = code;
        security.market = market;
        // The date depends on i alone, so bars of different securities line up by date. The stocks
        // run from 20240102 to 20240111, ten bars; the index starts at i = 3 with 20240105 and has
        // seven.
        for (int i = firstDay; i < kDays; ++i)
            security.days.push_back(Bar(20240101 + i + 1, base, i));
        // The values run from 1.0 in steps of 0.5 up to 20.5, so each index has its own value.
        for (int i = 0; i < 40; ++i)
            security.finance[i] = 1.0f + float(i) * 0.5f;
        security.answer.stock.marketType = market;
        std::memcpy(security.answer.stock.code, code.data(), std::min<size_t>(code.size(), 6));
        m_securities.push_back(std::move(security));
    }

    // Five minute bars of 2024-01-02, 09:31 to 09:35.
    static void AddMinutes(FixtureSecurity& security)
    {
        // A minute date packs years since 2010, month, day, hour and minute: 14, 01, 02, 09, 31
        // become 1401020931. Counting years from 2010 keeps it within an int32_t.
        for (int i = 0; i < 5; ++i)
            security.minutes.push_back(Bar((2024 - 2010) * 100000000 + 1020931 + i, 10000, i));
    }

    FixtureSecurity* FindByCode(const std::string& code)
    {
        for (FixtureSecurity& security : m_securities)
            if (security.code == code)
                return &security;
        return nullptr;
    }

    // Matches by code alone and ignores the market. A null argument finds nothing and leads to the
    // answer for an unknown security.
    FixtureSecurity* FindByStock(LPARAM argument)
    {
        const auto* stock = reinterpret_cast<const StockCode*>(argument);
        return stock ? FindByCode(stock->GetCodeString()) : nullptr;
    }

    // Pointer answers refer to memory the fixture owns, so they are valid only while it lives.
    LRESULT Answer(WPARAM code, LPARAM argument)
    {
        requests.push_back(code);
        FixtureSecurity* security = nullptr;
        switch (code) {
        case kRequestPriceDivisor:
            security = FindByStock(argument);
            // An unknown security gets 1, a divisor that leaves a value unchanged.
            return security ? security->priceDivisor : 1;
        case kRequestPriceDecimals:
            security = FindByStock(argument);
            return security ? security->decimals : 0;
        case kRequestDayRecords: {
            const auto* record = reinterpret_cast<const StockRequestRecord*>(argument);
            security = record ? FindByCode(record->GetCode()) : nullptr;
            if (!security || security->days.empty())
                return 0;
            // Kept in a member because its address is the answer. The next request for day records
            // overwrites it, so a caller must finish with one answer before asking again.
            m_days = {reinterpret_cast<const uint8_t*>(security->days.data()), int32_t(security->days.size())};
            return reinterpret_cast<LRESULT>(&m_days);
        }
        case kRequestFinance:
            security = FindByStock(argument);
            return security ? reinterpret_cast<LRESULT>(security->finance) : 0;
        case kRequestQuote:
            // The argument here points to six bare code characters rather than a StockCode, so the
            // length is given explicitly.
            security = FindByCode(std::string(reinterpret_cast<const char*>(argument), 6).c_str());
            return security ? reinterpret_cast<LRESULT>(&security->answer) : 0;
        case kRequestStockRecord:
            security = FindByStock(argument);
            return security ? reinterpret_cast<LRESULT>(&security->answer) : 0;
        default:
            return 0;
        }
    }

    // Filled only in the constructor. Answers point into the elements, so adding a security later
    // could leave those pointers dangling.
    std::vector<FixtureSecurity> m_securities;
    DayRecordsAnswer m_days{};
};
