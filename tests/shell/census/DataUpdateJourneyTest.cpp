// The capital changes and the finance table the K-line page reads, fetched
// as a user fetches them: the program's own start-up logs in to the quote
// fixture; the user asks for the initial data again, whose version file
// offers the capital changes and the finance table, and accepts the offer.
#include "JourneyInput.h"
#include "ShellTestSupport.h"

#include <KxChildFrame.h>

#include <CommDataManager.h>
#include <DefaultSettings.h>
#include <ExRights.h>
#include <FinanceData.h>
#include <FixtureSite.h>
#include <GuiTestSupport.h>
#include <MainCommands.h>
#include <ModalLoopDriver.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <UpdateThread.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

namespace {

constexpr int kUpdateOfferDeadlineMs = 60000;

kxtest::FixtureOptions OfferingFixture()
{
    kxtest::FixtureOptions options;
    options.market.securities = 200;
    options.market.tradingDate = 20240105;
    options.offerDataUpdate = true;
    return options;
}

// A Shanghai share whose capital changed within the last year.
const kxtest::SyntheticSecurity* ShareWithRecentExRights(const kxtest::SyntheticMarket& market)
{
    for (const kxtest::SyntheticSecurity& security : market.Securities()) {
        if (security.code.marketType != 0x1101)
            continue;
        const std::vector<kxtest::ExRightsEvent> events = market.ExRights(security);
        if (!events.empty() && events.back().date > market.TradingDate() - 10000)
            return &security;
    }
    return nullptr;
}

CUpdateOfferDlg* ShownUpdateOffer()
{
    return dynamic_cast<CUpdateOfferDlg*>(CWnd::FromHandle(::GetActiveWindow()));
}

class DataUpdateJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallDefaultSettings(kx::GetProgramFolder()));
        ReleaseAllMarkets();
        ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
        ProgramSiteRecord() = SiteCommonRecord{};
        ResetClientStartupForTests();
        UpdateCheckRunCounter() = 0;  // a new run checks for an update again
    }
    void TearDown() override
    {
        ClearExRightData(true);
        ClearFinanceData(true);
    }

    kxshelltest::ProgramFolderReset reset;
    kxtest::FixtureSite site{OfferingFixture()};
    kxtest::QuoteServer server{[this](kxtest::QuoteConnection& connection) { site.Serve(connection); }};
};

TEST_F(DataUpdateJourney, ReinitialisingTheDataInstallsTheOfferedCapitalChangesAndFinanceTable)
{
    const kxtest::SyntheticSecurity* security = ShareWithRecentExRights(site.market());
    ASSERT_NE(security, nullptr);
    kxtest::ModalLoopDriver acceptOffer([] { return ShownUpdateOffer() != nullptr; },
                                        [] {
                                            CWnd& ok = *ShownUpdateOffer()->GetDlgItem(IDOK);
                                            CRect rect;
                                            ok.GetClientRect(&rect);
                                            kxtest::Click(ok.m_hWnd, rect.CenterPoint());
                                        },
                                        kUpdateOfferDeadlineMs);
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return GetStock(&security->code, false) != nullptr; }, 20000))
        << "the program did not log in";

    // "重新初始化数据" fetches the version file; the update is offered and,
    // once accepted, the capital changes and the finance table follow.
    ASSERT_NE(ActiveKxFrame(nullptr), nullptr);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"系统", "重新初始化数据"}));
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] { return GetExRightList(&security->code) != nullptr && GetFinanceData(&security->code) != nullptr; },
        kUpdateOfferDeadlineMs))
        << "the offered files were not installed";
    EXPECT_TRUE(acceptOffer.Acted());
    const std::vector<kxtest::ExRightsEvent> events = site.market().ExRights(*security);
    const ExRightList& installed = *GetExRightList(&security->code);
    ASSERT_EQ(installed.size(), events.size());
    EXPECT_EQ(int32_t{installed.back()->date}, events.back().date);
}

}  // namespace
