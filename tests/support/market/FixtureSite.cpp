#include "FixtureSite.h"

#include <kxplat/ByteAccess.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace kxtest {

namespace {

constexpr size_t kLoginKindAt = 16;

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
    : m_options(options), m_market(options.market), m_answers(m_market), m_clock(options.clockMinute, options.speed)
{
}

void FixtureSite::Serve(QuoteConnection& connection)
{
    const QuoteLogin login = connection.readLogin(30s);
    if (login.form == QuoteLoginForm::None)
        return;
    const int marketKey = MarketKeyOfLogin(login);
    connection.answerLogin(QuoteHeartbeatAnswer());
    if (const std::string init = m_market.InitAnswerFor(marketKey); !init.empty())
        connection.sendFrame(init, QuoteCompressing());
    std::vector<StockCode> pushed;
    auto nextPush = std::chrono::steady_clock::now();
    int answers = 0;
    while (!connection.raw().stopping() && !connection.raw().peerClosed()) {
        if (std::chrono::steady_clock::now() >= nextPush) {
            nextPush += std::chrono::milliseconds(int(m_options.pushInterval * 1000));
            if (!pushed.empty())
                connection.sendFrame(m_answers.PushAnswer(pushed, m_clock.MinuteIndex()), QuoteCompressing());
        }
        const std::optional<std::string> received = connection.readFrame(100ms, 10s);
        if (!received || received->size() < 2)
            continue;
        const std::string request = QuoteExpanded(*received);
        Subscribe(request, pushed);
        const std::vector<std::string> frames = AnswersOf(request, marketKey);
        if (m_options.requestLog)
            std::fprintf(m_options.requestLog, "quote-fixture: request 0x%04X, %zu bytes, %zu answer frames\n",
                         unsigned(kx::ReadAt<uint16_t>(request.data(), 0)), request.size(), frames.size());
        for (const std::string& answer : frames) {
            if (m_options.slowMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_options.slowMs));
            ++answers;
            const bool damage = m_options.damageEvery > 0 && answers % m_options.damageEvery == 0;
            connection.sendFrame(damage ? DamagedAnswer(answer) : answer, QuoteCompressing());
            if (m_options.dropAfter > 0 && answers >= m_options.dropAfter)
                return;
        }
    }
}

std::vector<std::string> FixtureSite::AnswersOf(const std::string& request, int marketKey) const
{
    const uint16_t type = kx::ReadAt<uint16_t>(request.data(), 0);
    if (type == 0x0101 || type == 0x0105) {
        std::string init = m_market.InitAnswerFor(marketKey);
        return init.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::move(init)};
    }
    return m_answers.Answers(request, m_clock.MinuteIndex());
}

// The codes of the latest push request (alone or inside a combined
// packet) are the ones pushed from then on.
void FixtureSite::Subscribe(std::string_view request, std::vector<StockCode>& pushed)
{
    if (request.size() < 2)
        return;
    const uint16_t type = kx::ReadAt<uint16_t>(request.data(), 0);
    if (type == kCommonPushType) {
        pushed = MarketAnswers::RequestCodes(request);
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

}  // namespace kxtest
