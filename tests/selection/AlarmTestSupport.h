// A fake host for the formula alarms: it knows a few stocks and answers the
// code lookups; and a byte builder for the alarm files.
#pragma once

#include <MarketRecords.h>
#include <SharedObjects.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace alarm_test {

// Numbers are copied as they lie in memory, without padding or conversion. The calls return the
// builder itself, so a whole file can be chained on a temporary, whose text has to be used within
// the same expression.
class AlarmBytes {
public:
    AlarmBytes& I32(int32_t v) { return Raw(&v, 4); }
    AlarmBytes& U16(uint16_t v) { return Raw(&v, 2); }
    AlarmBytes& F64(double v) { return Raw(&v, 8); }
    // Writes one length byte and then the characters without a terminator: "MACD" takes 5 bytes
    // and an empty text a single zero byte.
    AlarmBytes& Str(const std::string& s)
    {
        const auto length = uint8_t(s.size());  // every text here is shorter than 255 bytes
        Raw(&length, 1);
        return Raw(s.data(), s.size());
    }
    std::string text;

private:
    AlarmBytes& Raw(const void* p, size_t n)
    {
        text.append(static_cast<const char*>(p), n);
        return *this;
    }
};

// Digits beyond the sixth are cut off, and a shorter code leaves the rest zero.
inline StockCode MakeCode(const std::string& digits, uint16_t marketType)
{
    StockCode code{};
    code.marketType = marketType;
    std::memcpy(code.code, digits.data(), std::min<size_t>(digits.size(), 6));
    return code;
}

// Answers code 19 with its own records; every other request goes to
// `answer` and is recorded.
class FakeAlarmHost {
public:
    FakeAlarmHost()
    {
        // The sender is global and captures this object's address. That is why the host cannot be
        // copied, must clear the sender when it is destroyed, and can be used by just one test at
        // a time.
        SetCompileDataSender([this](WPARAM code, LPARAM argument) { return Receive(code, argument); });
    }
    ~FakeAlarmHost() { SetCompileDataSender(nullptr); }
    FakeAlarmHost(const FakeAlarmHost&) = delete;
    FakeAlarmHost& operator=(const FakeAlarmHost&) = delete;

    const StockCodeInfo* AddStock(const std::string& digits, uint16_t marketType, const std::string& name)
    {
        auto stock = std::make_unique<StockCodeInfo>();
        stock->code = MakeCode(digits, marketType);
        std::strncpy(stock->name, name.c_str(), sizeof stock->name - 1);
        stocks.push_back(std::move(stock));
        return stocks.back().get();
    }
    const StockCodeInfo* Find(const StockCode& code) const
    {
        for (const auto& stock : stocks)
            if (stock->code == code)
                return stock.get();
        return nullptr;
    }

    struct Request {
        WPARAM code;
        LPARAM argument;
    };
    std::vector<Request> requests;
    std::function<LRESULT(WPARAM, LPARAM)> answer;
    // Held by pointer so that a record keeps its address when the vector grows; conditions and
    // lookup results refer to these records.
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;

    std::vector<WPARAM> Codes() const
    {
        std::vector<WPARAM> codes;
        for (const Request& r : requests)
            codes.push_back(r.code);
        return codes;
    }

private:
    LRESULT Receive(WPARAM code, LPARAM argument)
    {
        // The argument is the address of a StockCode, and the result is the address of the record
        // or 0 for an unknown stock.
        if (code == 19)
            return reinterpret_cast<LRESULT>(Find(*reinterpret_cast<const StockCode*>(argument)));
        requests.push_back({code, argument});
        return answer ? answer(code, argument) : 0;
    }
};

}  // namespace alarm_test
