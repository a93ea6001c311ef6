// A synthetic quote site for development: it accepts any login, pushes the
// initialisation answer of a small Shanghai and Shenzhen market and answers
// quote-table requests (alone or in combined packets) with prices that move
// a little on every request. It writes its own server into
// Setting\Communication.ini unless the file names another quote server, and
// prints "quote-fixture ready <port>" once it listens. SIGTERM or SIGINT end it.
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>

#include <IniProfile.h>
#include <MarketRecords.h>
#include <QuoteRecord.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The fixture's server, recognised on later runs by this name.
constexpr const char* kFixtureServerName = "行情-本机演示";
constexpr uint16_t kQuoteTable = 0x0201;
constexpr uint16_t kCombined = 0x8FFE;
constexpr size_t kHeadSize = 16;
constexpr size_t kCodesAt = 20;
constexpr int32_t kPrevClose = 10000;

std::vector<kxtest::InitMarketSpec> FixtureMarkets()
{
    kxtest::InitMarketSpec shanghai;
    shanghai.name = "上海";
    shanghai.marketType = 0x1100;
    shanghai.subName = "上证A股";
    shanghai.subMarketType = 0x1101;
    shanghai.codes = {"600100", "600200", "600300", "600400"};
    shanghai.names = {"示例银行", "演示科技", "样本能源", "测试钢铁"};
    shanghai.prevClose = kPrevClose;
    kxtest::InitMarketSpec shenzhen;
    shenzhen.name = "深圳";
    shenzhen.marketType = 0x1200;
    shenzhen.subName = "深证A股";
    shenzhen.subMarketType = 0x1201;
    shenzhen.codes = {"000100", "000200", "000300"};
    shenzhen.names = {"模拟地产", "虚拟医药", "假想电子"};
    shenzhen.prevClose = kPrevClose;
    return {shanghai, shenzhen};
}

// Prices that take a small random step each time they are read.
class MovingPrices {
public:
    int32_t Next(const StockCode& code)
    {
        std::lock_guard lock(m_mutex);
        const std::string key(reinterpret_cast<const char*>(&code), sizeof code);
        int32_t& price = m_prices.try_emplace(key, kPrevClose).first->second;
        price = std::clamp<int32_t>(price + std::uniform_int_distribution<int32_t>(-30, 30)(m_random), kPrevClose * 9 / 10,
                                    kPrevClose * 11 / 10);
        return price;
    }

private:
    std::mutex m_mutex;
    std::mt19937 m_random{std::random_device{}()};
    std::map<std::string, int32_t> m_prices;
};

template <class T>
void Append(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The answer to one quote-table request: its header, the count, and per code
// the code, six zero values and a body of open, high, low, last price,
// volume and amount.
std::string QuoteTableAnswer(std::string_view request, MovingPrices& prices)
{
    if (request.size() < kCodesAt)
        return {};
    const int16_t stated = kx::ReadAt<int16_t>(request.data(), 16);
    const size_t count = stated > 0 ? std::min<size_t>(size_t(stated), (request.size() - kCodesAt) / sizeof(StockCode)) : 0;
    std::string answer(request.substr(0, kHeadSize));
    Append<int16_t>(answer, static_cast<int16_t>(count));
    Append<int16_t>(answer, 0);
    for (size_t i = 0; i < count; ++i) {
        const auto code = kx::ReadAt<StockCode>(request.data(), kCodesAt + i * sizeof(StockCode));
        const int bodyLength = std::max(GetRealTimeDataLength(&code, 0), 24);
        const int32_t last = prices.Next(code);
        std::string body(size_t(bodyLength), '\0');
        const int32_t values[6] = {kPrevClose, std::max(last, kPrevClose), std::min(last, kPrevClose), last, 1000 + last % 97,
                                   last * 10};
        std::memcpy(body.data(), values, sizeof values);
        Append(answer, code);
        answer.append(sizeof(QuoteExtra), '\0');
        answer += body;
    }
    return answer;
}

// A combined request answered part by part in one combined answer.
std::string CombinedAnswer(std::string_view request, MovingPrices& prices)
{
    if (request.size() < kHeadSize + 2)
        return {};
    const size_t count = kx::ReadAt<uint16_t>(request.data(), kHeadSize);
    size_t at = kHeadSize + 2 + 2 * count;
    if (at > request.size())
        return {};
    std::vector<std::string> parts;
    for (size_t i = 0; i < count; ++i) {
        const size_t size = kx::ReadAt<uint16_t>(request.data(), kHeadSize + 2 + 2 * i);
        if (size > request.size() - at)
            break;
        const std::string_view part = request.substr(at, size);
        if (part.size() >= 2 && kx::ReadAt<uint16_t>(part.data(), 0) == kQuoteTable)
            parts.push_back(QuoteTableAnswer(part, prices));
        at += size;
    }
    if (parts.empty())
        return {};
    std::string answer(kHeadSize, '\0');
    kx::WriteAt<uint16_t>(answer.data(), 0, kCombined);
    Append<uint16_t>(answer, static_cast<uint16_t>(parts.size()));
    for (const std::string& part : parts)
        Append<uint16_t>(answer, static_cast<uint16_t>(part.size()));
    for (const std::string& part : parts)
        answer += part;
    return answer;
}

void ServeConnection(kxtest::QuoteConnection& connection, MovingPrices& prices)
{
    if (connection.readLogin(30s).form == kxtest::QuoteLoginForm::None)
        return;
    connection.answerLogin(kxtest::QuoteHeartbeatAnswer());
    connection.sendFrame(kxtest::InitAnswer(FixtureMarkets()));
    while (!connection.raw().stopping() && !connection.raw().peerClosed()) {
        const std::optional<std::string> request = connection.readFrame(1s);
        if (!request || request->size() < 2)
            continue;
        const uint16_t type = kx::ReadAt<uint16_t>(request->data(), 0);
        const std::string answer = type == kQuoteTable ? QuoteTableAnswer(*request, prices)
                                   : type == kCombined ? CombinedAnswer(*request, prices)
                                                       : std::string();
        if (!answer.empty())
            connection.sendFrame(answer);
    }
}

// The settings file names no quote server, or only the fixture's own.
bool SettingsAreOurs()
{
    const std::string file = GetSysPath(SysPathSetting) + "Communication.ini";
    std::vector<std::string> names;
    CIniProfile().GetServerNames(names, 1, file.c_str());
    return std::all_of(names.begin(), names.end(), [](const std::string& name) { return name == kFixtureServerName; });
}

}  // namespace

int main()
{
    if (!SettingsAreOurs()) {
        std::puts("quote-fixture: Communication.ini names another quote server; not started");
        return 0;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before the server's threads start

    MovingPrices prices;
    kxtest::QuoteServer server([&prices](kxtest::QuoteConnection& connection) { ServeConnection(connection, prices); });
    if (!kxtest::WriteQuoteServerSettings(server.port(), kFixtureServerName)) {
        std::fputs("quote-fixture: cannot write Setting\\Communication.ini\n", stderr);
        return 1;
    }
    std::printf("quote-fixture ready %u\n", unsigned(server.port()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
}
