/*
 * Brings up the whole program in-process against a synthetic market and takes it down again. The
 * constructor runs in stages: local sites and settings files first, then process-wide state reset,
 * then the program itself. A stage that fails returns early, so callers learn of it only through a
 * null StartPage(). The destructor closes the program before the servers it talks to.
 */
#include "MarketProgram.h"

#include <KxChildFrame.h>

#include <BrokerTable.h>
#include <ClientStartup.h>
#include <DefaultSettings.h>
#include <InfoSite.h>
#include <PublicData.h>
#include <QuoteSiteFixture.h>
#include <ServerSession.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

namespace kxshelltest {

kxtest::FixtureOptions SmallMarketWhileTrading()
{
    kxtest::FixtureOptions options;
    options.market.securities = 300;
    // Counted in minutes from midnight: 10 * 60 + 30 = 630.
    options.clockMinute = 10 * 60 + 30;
    return options;
}
namespace {

kxtest::FixtureOptions SmallMarket()
{
    kxtest::FixtureOptions options;
    options.market.securities = 300;  // enough for every kind, quick to serve
    options.clockMinute = 15 * 60 + 10;  // after the close: prices stand still
    return options;
}

}  // namespace

MarketProgram::MarketProgram(Folder folder) : MarketProgram(SmallMarket(), folder) {}

MarketProgram::MarketProgram(const kxtest::FixtureOptions& market, Folder folder)
    : m_site(market), m_pages(kxtest::FixturePages(m_site.market())), m_keptMessagePorts(MsgCenterPortsInUse())
{
    // The page server is built from the site's market, so its address can only be handed back to
    // the site here.
    m_site.SetPageAddress(m_pages.url(""));
    if (folder == Folder::PerRun)
        m_reset.emplace();
    ReleaseAllMarkets();
    if (!InstallDefaultSettings(kx::GetProgramFolder()))
        return;
    if (market.messageCentre && !StartMessageSite())
        return;
    kx::DeleteFilePath(GetSysPath(SysPathSetting) + "Communication.ini");
    if (!StartServer() || !kxtest::WriteBlockFiles(m_site.market(), GetSysPath(SysPathBlock)) ||
        !kxtest::WriteBrokerFile(GetSysPath(SysPathSetting) + "broker.ini"))
        return;
    ReleaseBrokerTable(true);  // read again from the file just written
    // These records outlive one instance in the process; clearing them keeps an earlier run's
    // login from leaking into this one.
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
    m_program = std::make_unique<ProgramUnderTest>();
    if (!m_program->Main())
        return;
    // The first page logs in; the program opens its start page again once
    // the login's markets are known.
    OpenFirstWindows();
    if (KxPumpMessagesUntil(LoginsStartPageShown, 20000))
        m_startPage = ActiveKxFrame(nullptr);

}

bool MarketProgram::StartServer()
{
    // The handler holds this and serves from m_site, so the object must stay put while the server
    // lives.
    m_server = std::make_unique<kxtest::QuoteServer>([this](kxtest::QuoteConnection& c) { m_site.Serve(c); });
    return kxtest::WriteFixtureServerSettings(m_server->port(), "本机演示") > 0;
}

bool MarketProgram::StartMessageSite()
{
    m_messages.emplace(0);
    // Overwrites a process-wide port; the destructor restores the value kept at construction.
    MsgCenterPortsInUse().server = m_messages->port();
    return m_messages->port() != 0 && WritePrivateProfileString("MSG", "url", "127.0.0.1",
                                                                (GetSysPath(SysPathSetting) + "JovixStar.ini").c_str());
}

MarketProgram::~MarketProgram()
{
    // Without a main window nothing would end the message loop, so a failed start skips it.
    if (m_program && m_program->Main()) {
        m_program->Main()->PostMessage(WM_CLOSE);
        m_program->App().Run();
    }
    m_program.reset();
    m_server.reset();
    m_messages.reset();
    MsgCenterPortsInUse() = m_keptMessagePorts;
    ReleaseAllMarkets();
    if (m_reset)
        kx::RemoveFolderTree(GetSysPath(SysPathBlock));
}

}  // namespace kxshelltest
