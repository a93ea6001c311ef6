#include "JourneySite.h"

#include <ClientStartup.h>
#include <CommDataManager.h>
#include <DefaultSettings.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>

namespace kxshelltest {

namespace {

constexpr const char* kSiteServerName = "本机演示";
constexpr const char* kTechnicalTreeFile = "技术指标.exp";

kxtest::FixtureOptions SmallMarketAfterTheClose()
{
    kxtest::FixtureOptions options;
    options.market = {.seed = 21, .securities = 400, .tradingDate = 20240105};
    options.clockMinute = 15 * 60;
    return options;
}

// The default settings as a fresh install has them, not as an earlier run
// of the test program left them; the formula library's default trees come
// from the copy the build wrote for the tests.
bool InstallFreshDefaults()
{
    const std::string program = kx::GetProgramFolder();
    kx::DeleteFilePath(program + "Keyboard\\" + kDefaultHotKeyScheme);
    const std::string trees = program + "defaults\\Setting\\" + kTechnicalTreeFile;
    return InstallDefaultSettings(program) && kx::CopyFilePath(trees, GetSysPath(SysPathSetting) + kTechnicalTreeFile, false);
}

// What an earlier program of the same test process leaves behind.
void ForgetEarlierPrograms()
{
    ReleaseAllMarkets();
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
}

}  // namespace

JourneySite::JourneySite(kxtest::QuoteServer::Script script)
    : m_server(std::make_unique<kxtest::QuoteServer>(std::move(script)))
{
    m_ready = InstallFreshDefaults() &&
              kxtest::WriteSingleQuoteServerSettings(m_server->port());
    ForgetEarlierPrograms();
}

JourneySite::JourneySite() : JourneySite(SmallMarketAfterTheClose()) {}

JourneySite::JourneySite(const kxtest::FixtureOptions& market) : m_site(std::make_unique<kxtest::FixtureSite>(market))
{
    kxtest::FixtureSite& site = *m_site;
    m_server = std::make_unique<kxtest::QuoteServer>([&site](kxtest::QuoteConnection& c) { site.Serve(c); });
    const std::string settings = GetSysPath(SysPathSetting);
    m_ready = InstallFreshDefaults() &&
              kxtest::WriteFixtureServerSettings(m_server->port(), kSiteServerName) > 0 &&
              kxtest::WriteNamePinyinTable(settings + "pyjc.dat") &&
              kxtest::WriteExRightsFile(site.market(), settings + "default.PWR");
    ForgetEarlierPrograms();
}

// The server stops (and its connections' scripts end) before the market
// they read goes.
JourneySite::~JourneySite()
{
    m_server.reset();
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
}

}  // namespace kxshelltest
