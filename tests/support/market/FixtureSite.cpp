#include "FixtureSite.h"

#include "InfoSite.h"

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace kxtest {

namespace {

constexpr size_t kLoginKindAt = 0;  // the login record's caller key: the connection kind's login type
// Answers from this size on go compressed, as a site sends its long ones.
constexpr size_t kCompressFrom = 16 * 1024;

QuoteSendOptions SendOptionsFor(const std::string& payload)
{
    return payload.size() >= kCompressFrom ? QuoteCompressing() : QuoteSendOptions{};
}

// "0x0201 0x0A01" for a combined packet's parts, the type alone otherwise.
std::string RequestTypes(std::string_view request)
{
    const auto type = [](std::string_view bytes) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%04X", unsigned(bytes.size() >= 2 ? kx::ReadAt<uint16_t>(bytes.data(), 0) : 0));
        return std::string(text);
    };
    if (request.size() < 18 || kx::ReadAt<uint16_t>(request.data(), 0) != kCombinedType)
        return type(request);
    std::string types = type(request) + ":";
    const size_t count = kx::ReadAt<uint16_t>(request.data(), 16);
    size_t at = 18 + 2 * count;
    for (size_t i = 0; i < count && at <= request.size(); ++i) {
        const size_t size = kx::ReadAt<uint16_t>(request.data(), 18 + 2 * i);
        if (size > request.size() - at)
            break;
        types += " " + type(request.substr(at, size));
        at += size;
    }
    return types;
}

int MarketKeyOfLogin(const QuoteLogin& login)
{
    if (login.form != QuoteLoginForm::Record)
        return QuoteMarketKey;
    switch (kx::ReadAt<uint16_t>(login.bytes.data(), kLoginKindAt)) {
    case 0x0107:
        return HongKongMarketKey;
    case 0x0108:
        return FuturesMarketKey;
    case 0x0109:
        return ForexMarketKey;
    case 0x010A:
        return ForeignMarketKey;
    case 0x010B:
        return InfoMarketKey;
    default:
        return QuoteMarketKey;
    }
}

}  // namespace

FixtureSite::FixtureSite(const FixtureOptions& options)
    : m_options(options), m_market(options.market), m_answers(m_market, options.offerDataUpdate), m_clock(options.clockMinute, options.speed)
{
}

void FixtureSite::Serve(QuoteConnection& connection)
{
    const QuoteLogin login = connection.readLogin(30s);
    if (login.form == QuoteLoginForm::None)
        return;
    const int marketKey = MarketKeyOfLogin(login);
    if (m_options.requestLog)
        std::fprintf(m_options.requestLog, "quote-fixture: login of connection kind %d (%s)\n", marketKey,
                     RequestTypes(login.bytes.substr(kLoginKindAt)).c_str());
    connection.sendFrame(FixtureLoginAnswer(marketKey, m_pageAddress));
    if (const std::string init = m_market.InitAnswerFor(marketKey, m_clock.MinuteIndex()); !init.empty())
        connection.sendFrame(init, SendOptionsFor(init));
    if (marketKey == QuoteMarketKey)
        for (const std::string& push : InfoPushesAfterLogin(m_market, m_pageAddress))
            connection.sendFrame(push, SendOptionsFor(push));
    PushedCodes pushed;
    auto nextPush = std::chrono::steady_clock::now();
    int answers = 0;
    while (!connection.raw().stopping() && !connection.raw().peerClosed()) {
        if (std::chrono::steady_clock::now() >= nextPush) {
            nextPush += std::chrono::milliseconds(int(m_options.pushInterval * 1000));
            if (const std::vector<StockCode> codes = pushed.All(); !codes.empty()) {
                const std::string push = m_answers.PushAnswer(codes, m_clock.MinuteIndex());
                connection.sendFrame(push, SendOptionsFor(push));
            }
            if (!pushed.compact.empty()) {
                const std::string push = m_answers.CompactPushAnswer(pushed.compact, m_clock.MinuteIndex());
                connection.sendFrame(push, SendOptionsFor(push));
            }
        }
        const std::optional<std::string> received = connection.readFrame(100ms, 10s);
        if (!received || received->size() < 2)
            continue;
        const std::string request = QuoteExpanded(*received);
        Subscribe(request, pushed);
        const std::vector<std::string> frames = AnswersOf(request, marketKey);
        if (m_options.requestLog)
            std::fprintf(m_options.requestLog, "quote-fixture: request %s, %zu bytes, %zu answer frames\n",
                         RequestTypes(request).c_str(), request.size(), frames.size());
        for (const std::string& answer : frames) {
            if (m_options.slowMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_options.slowMs));
            ++answers;
            const bool damage = m_options.damageEvery > 0 && answers % m_options.damageEvery == 0;
            connection.sendFrame(damage ? DamagedAnswer(answer) : answer, SendOptionsFor(answer));
            if (m_options.dropAfter > 0 && answers >= m_options.dropAfter)
                return;
        }
    }
}

std::vector<std::string> FixtureSite::AnswersOf(const std::string& request, int marketKey) const
{
    const uint16_t type = kx::ReadAt<uint16_t>(request.data(), 0);
    if (type == 0x0101 || type == 0x0105) {
        std::string init = m_market.InitAnswerFor(marketKey, m_clock.MinuteIndex());
        return init.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::move(init)};
    }
    return m_answers.Answers(request, m_clock.MinuteIndex());
}

// The codes of the latest code-list push request and of the latest quote
// table request (alone or inside combined packets) are pushed from then on.
void FixtureSite::Subscribe(std::string_view request, PushedCodes& pushed)
{
    if (request.size() < 2)
        return;
    const uint16_t type = kx::ReadAt<uint16_t>(request.data(), 0);
    if (type == kCommonPushType) {
        pushed.codeList = MarketAnswers::RequestCodes(request);
        return;
    }
    if (type == kQuoteTableType) {
        pushed.quoteTable = MarketAnswers::RequestCodes(request);
        return;
    }
    if (type == kCompactPushType) {
        for (const StockCode& code : MarketAnswers::RequestCodes(request))
            if (std::find(pushed.compact.begin(), pushed.compact.end(), code) == pushed.compact.end())
                pushed.compact.push_back(code);
        return;
    }
    if (type != kCombinedType || request.size() < 18)
        return;
    const size_t count = kx::ReadAt<uint16_t>(request.data(), 16);
    size_t at = 18 + 2 * count;
    for (size_t i = 0; i < count && at <= request.size(); ++i) {
        const size_t size = kx::ReadAt<uint16_t>(request.data(), 18 + 2 * i);
        if (size > request.size() - at)
            return;
        Subscribe(request.substr(at, size), pushed);
        at += size;
    }
}

std::vector<StockCode> FixtureSite::PushedCodes::All() const
{
    std::vector<StockCode> codes = codeList;
    for (const StockCode& code : quoteTable)
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    return codes;
}

}  // namespace kxtest
