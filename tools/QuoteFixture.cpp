// A synthetic quote site for development: it accepts any login, announces a
// whole synthetic market (Shanghai and Shenzhen, Hong Kong, futures) on the
// connections that ask for it, answers the program's requests from one
// table of request types, and pushes moving prices on a trading clock. It
// names itself in Setting\Communication.ini as the current server of every
// connection kind whose settings name no other server, and prints
// "quote-fixture ready <port>" once it listens. Beside it runs the message
// centre's peer on the program's message ports, named in the main settings
// when they name no other message server, and a page server of the
// securities' F10 pages, named as the F10 stock link in STockMenu.ini when
// no other F10 link is configured. Its version file offers the data update
// (the finance table and the capital changes) unless --no-data-update is
// given, and it writes its market's day bars as a day-data package for
// 系统→数据维护→数据安装, printing the package's path once it is written.
// SIGTERM or SIGINT end it.
#include <DayPackage.h>
#include <FixtureSite.h>
#include <HttpTestServer.h>
#include <InfoSite.h>
#include <MessageSite.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The fixture's server entries, recognised on later runs by this name.
constexpr const char* kFixtureServerName = "本机演示";
// The port the program sends its message-centre datagrams to.
constexpr uint16_t kMessageServerPort = 6020;

const char* kUsage =
    "usage: quote-fixture [--seed N] [--securities N] [--date YYYYMMDD] [--clock HH:MM] [--speed X]\n"
    "                     [--push-interval SECONDS] [--log-requests] [--drop-after N] [--slow MS]\n"
    "                     [--damage-every N] [--no-data-update]\n";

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
        if (name == "--no-data-update") {
            options.offerDataUpdate = false;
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

// The program's F10 stock links: STockMenu.ini's [新增菜单] entries
// "title,30129,folder address", each opened as folder/<code>.html?.
constexpr const char* kStockLinkSection = "新增菜单";
constexpr const char* kF10LinkCommand = "30129";

// Names the page server as the F10 link unless another F10 link is
// configured; the fixture's own entry of an earlier run is replaced.
void NameF10Link(const std::string& address)
{
    const std::string settings = GetSysPath(SysPathSetting) + "STockMenu.ini";
    std::vector<char> section(65536, '\0');
    const DWORD length = GetPrivateProfileSection(kStockLinkSection, section.data(), DWORD(section.size()), settings.c_str());
    for (const char* entry = section.data(); entry < section.data() + length && *entry; entry += std::strlen(entry) + 1) {
        const std::string line = entry;
        const size_t equals = line.find('=');
        std::istringstream fields(equals == std::string::npos ? std::string() : line.substr(equals + 1));
        std::string title, command;
        std::getline(fields, title, ',');
        std::getline(fields, command, ',');
        if (command == kF10LinkCommand && line.substr(0, equals) != kFixtureServerName)
            return;
    }
    const std::string value = std::string("个股资料,") + kF10LinkCommand + "," + address;
    if (!WritePrivateProfileString(kStockLinkSection, kFixtureServerName, value.c_str(), settings.c_str()))
        std::fputs("quote-fixture: cannot name the F10 link in Setting\\STockMenu.ini\n", stderr);
}

// The market's day package beside the program, written once per market.
void WriteDayPackage(const kxtest::SyntheticMarket& market, const std::atomic<bool>& stop)
{
    const std::string path = kx::GetProgramFolder() + "fixture\\" + kxtest::DayPackageName(market);
    if (kxtest::WriteDayPackage(market.Options(), path, &stop))
        std::printf("quote-fixture: day package %s\n", kx::ToNativePath(path).c_str());
    else if (!stop)
        std::fprintf(stderr, "quote-fixture: cannot write the day package %s\n", kx::ToNativePath(path).c_str());
    std::fflush(stdout);
}

// Names the peer as the message server unless another one is named.
void NameMessageServer()
{
    const std::string settings = GetSysPath(SysPathSetting) + "JovixStar.ini";
    char named[260] = {};
    GetPrivateProfileString("MSG", "url", "", named, sizeof named, settings.c_str());
    if (named[0] == '\0' && !WritePrivateProfileString("MSG", "url", "127.0.0.1", settings.c_str()))
        std::fputs("quote-fixture: cannot name the message server in Setting\\JovixStar.ini\n", stderr);
}

}  // namespace

int main(int argc, char** argv)
{
    kxtest::FixtureOptions options;
    options.offerDataUpdate = true;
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
    const kxtest::HttpTestServer pages(kxtest::FixturePages(site.market()));
    site.SetPageAddress(pages.url(""));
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
    if (!kxtest::WriteBrokerFile(GetSysPath(SysPathSetting) + "broker.ini"))
        std::fputs("quote-fixture: cannot write the broker table; broker queues show bare seats\n", stderr);
    if (!kxtest::WriteBlockFiles(site.market(), GetSysPath(SysPathBlock)))
        std::fputs("quote-fixture: cannot write the block files\n", stderr);
    const kxtest::MessageSite messageSite(kMessageServerPort);
    if (messageSite.port() == 0)
        std::fprintf(stderr, "quote-fixture: message port %u is taken; no message centre\n", unsigned(kMessageServerPort));
    else
        NameMessageServer();
    NameF10Link(pages.url("/f10"));
    std::printf("quote-fixture: %zu securities, trading date %d, %d connection kinds\n",
                site.market().Securities().size(), int(site.market().TradingDate()), kinds);
    std::printf("quote-fixture ready %u\n", unsigned(server.port()));
    std::fflush(stdout);
    // The package takes a while: the site serves meanwhile.
    std::atomic<bool> stopPackage{false};
    std::thread package(WriteDayPackage, std::cref(site.market()), std::cref(stopPackage));
    int signal = 0;
    sigwait(&stopSignals, &signal);
    stopPackage = true;
    package.join();
    return 0;
}
