// A synthetic quote site for development: it accepts any login, announces a
// whole synthetic market (Shanghai and Shenzhen, Hong Kong, futures) on the
// connections that ask for it, answers the program's requests from one
// table of request types, and pushes moving prices on a trading clock. It
// names itself in Setting\Communication.ini as the current server of every
// connection kind whose settings name no other server, and prints
// "quote-fixture ready <port>" once it listens. SIGTERM or SIGINT end it.
#include <FixtureSite.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The fixture's server entries, recognised on later runs by this name.
constexpr const char* kFixtureServerName = "本机演示";

const char* kUsage =
    "usage: quote-fixture [--seed N] [--securities N] [--date YYYYMMDD] [--clock HH:MM] [--speed X]\n"
    "                     [--push-interval SECONDS] [--log-requests] [--drop-after N] [--slow MS]\n"
    "                     [--damage-every N] [--offer-data-update]\n";

bool ParseClock(const char* text, int& minute)
{
    int hour = 0, minutes = 0;
    if (std::sscanf(text, "%d:%d", &hour, &minutes) != 2 || hour < 0 || hour > 23 || minutes < 0 || minutes > 59)
        return false;
    minute = hour * 60 + minutes;
    return true;
}

bool ParseOptions(int argc, char** argv, kxtest::FixtureOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--offer-data-update") {
            options.offerDataUpdate = true;
            continue;
        }
        if (name == "--log-requests") {
            options.requestLog = stderr;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        char* end = nullptr;
        const double number = std::strtod(value, &end);
        const bool numeric = end != value && *end == '\0' && number >= 0;
        if (name == "--clock") {
            if (!ParseClock(value, options.clockMinute))
                return false;
        } else if (!numeric) {
            return false;
        } else if (name == "--seed") {
            options.market.seed = uint32_t(number);
        } else if (name == "--securities") {
            options.market.securities = int(number);
        } else if (name == "--date") {
            options.market.tradingDate = int32_t(number);
        } else if (name == "--speed") {
            options.speed = number;
        } else if (name == "--push-interval") {
            options.pushInterval = std::max(number, 0.1);
        } else if (name == "--drop-after") {
            options.dropAfter = int(number);
        } else if (name == "--slow") {
            options.slowMs = int(number);
        } else if (name == "--damage-every") {
            options.damageEvery = int(number);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    kxtest::FixtureOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before the server's threads start

    kxtest::FixtureSite site(options);
    kxtest::QuoteServer server([&site](kxtest::QuoteConnection& connection) { site.Serve(connection); });
    const int kinds = kxtest::WriteFixtureServerSettings(server.port(), kFixtureServerName);
    if (kinds < 0) {
        std::fputs("quote-fixture: cannot write Setting\\Communication.ini\n", stderr);
        return 1;
    }
    if (kinds == 0) {
        std::puts("quote-fixture: Communication.ini names other servers for every connection; not started");
        return 0;
    }
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    const std::string pinyinTable = GetSysPath(SysPathSetting) + "pyjc.dat";
    if (!kxtest::WriteNamePinyinTable(pinyinTable))
        std::fputs("quote-fixture: cannot write the pinyin table; names have no initials\n", stderr);
    const std::string exRights = GetSysPath(SysPathSetting) + "default.PWR";
    if (!kxtest::WriteExRightsFile(site.market(), exRights))
        std::fputs("quote-fixture: cannot write the ex-rights file; K-lines are not adjusted\n", stderr);
    if (!kxtest::WriteBlockFiles(site.market(), GetSysPath(SysPathBlock)))
        std::fputs("quote-fixture: cannot write the block files\n", stderr);
    std::printf("quote-fixture: %zu securities, trading date %d, %d connection kinds\n",
                site.market().Securities().size(), int(site.market().TradingDate()), kinds);
    std::printf("quote-fixture ready %u\n", unsigned(server.port()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
}
