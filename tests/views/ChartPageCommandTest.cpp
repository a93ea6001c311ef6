// Chart pages opened by a command for a security, in the view itself.
#include "ViewsTestSupport.h"

#include <KxChildFrame.h>
#include <SiteRights.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <ViewCutPage.h>

#include <gtest/gtest.h>

namespace {

using kxviewstest::HostHooksScope;
using kxviewstest::RecordingObject;

class ChartPageCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"000001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        ASSERT_NE(page.view, nullptr);
        page.view->RegisterObject(&object);
    }
    void TearDown() override
    {
        page.view->SetMainObject(nullptr);
        page.view->UnregisterObject(&object);
        SetSiteRightRule(nullptr);
        kxviewstest::FinishPendingRequests();
        ReleaseAllMarkets();
    }
    void ShowPage(int32_t kind, int32_t parameter, uint16_t marketType, const char* code)
    {
        PageItem item{};
        item.value0 = kind;
        item.value1 = parameter;
        item.code = MakeCode(marketType, code);
        page.view->SetPageItem(&item);
    }
    StockCodeInfo* Stock(uint16_t marketType, const char* code)
    {
        const StockCode key = MakeCode(marketType, code);
        return GetStock(&key, false);
    }
    const PageItem& Page() { return *page.view->GetPageItem(); }
    // The commands are given the page's own frame: without one they open the
    // technical-analysis page and show the chart there.

    HostHooksScope scope;
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewCutPage)};
    RecordingObject object{CRect(0, 0, 50, 50)};
};

TEST_F(ChartPageCommands, TheIndexCommandShowsTheDefaultIndexForAnIndex)
{
    ShowPage(96, 0x01000230, 0x1101, "600000");
    ASSERT_NE(Stock(0x1100, "000001"), nullptr);
    EXPECT_EQ(page.view->OpenChartPage(Stock(0x1100, "000001"), 30234, page.frame), 1);
    EXPECT_EQ(Page().value0, 114);
    EXPECT_EQ(Page().value1, 0x01000200);
    EXPECT_EQ(Page().code.GetCodeString(), "000001");

    // A page of that kind keeps its security for the next chart command.
    // (the page of an index then takes its own kind)
    EXPECT_EQ(page.view->OpenChartPage(Stock(0x1101, "600000"), 30290, page.frame), 1);
    EXPECT_EQ(Page().value1 & 0xFF, 118);
    EXPECT_EQ(Page().code.GetCodeString(), "000001");
}

TEST_F(ChartPageCommands, InTheViewItselfTheTrendKindStaysAndTheRootTakesItsFlag)
{
    // The test's object stays the root only where no trend region replaces it.
    const kxviewstest::CutFactoryScope noTrendRegion(kCutStockTrend, nullptr);
    ShowPage(96, 0, 0x1101, "600000");
    page.view->SetMainObject(&object);
    object.AddFlags(0x200000);
    EXPECT_EQ(page.view->OpenChartPage(Stock(0x1101, "600000"), 30248, page.frame), 1);
    ASSERT_EQ(Page().value0, 96);
    ASSERT_EQ(page.view->GetMainObject(), &object);
    EXPECT_TRUE(object.GetFlags() & 0x400000);
    EXPECT_FALSE(object.GetFlags() & 0x200000);
}

TEST_F(ChartPageCommands, VipCommandsAskThePolicyAndARefusalShowsItsMessage)
{
    ShowPage(96, 0, 0x1101, "600000");
    SetSiteRightRule([] { return false; });
    for (UINT command : {30234u, 30284u, 30285u}) {
        EXPECT_EQ(page.view->RunVipCommand(command, page.frame), 0) << command;
        EXPECT_EQ(Page().value0, 96);
    }
    EXPECT_EQ(scope.messages, std::vector<std::string>(3, "VIP功能，仅限VIP用户使用!"));
    // Other Gann pages need no right.
    EXPECT_EQ(page.view->RunVipCommand(30286, page.frame), 1);
    EXPECT_EQ(Page().value0, 116);
    EXPECT_EQ(scope.messages.size(), 3u);
}

}  // namespace
