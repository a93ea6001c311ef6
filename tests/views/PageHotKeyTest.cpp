// Hot keys that step a page: the chart-page cycle and the exchanges' page sets.
#include "ViewsTestSupport.h"

#include <StockManager.h>
#include <SysPath.h>
#include <StocksTestSupport.h>
#include <ViewCutPage.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

namespace {

// Steps a page by hot key and checks the record it ends on. The fixture loads a small Shanghai
// market; Show puts a PageItem of the wanted kind on a bare view, a handler changes it, and Kind
// and Code read it back. The last test uses no fixture: it writes link templates to the advance
// profile and checks what GetStockInfoLink makes of them.
class PageSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Indices of kinds 16 and 34, 17 and 19; kind 24's index is missing.
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"1A0001", "上证指数", 0x1100},
                                                 {"1A0002", "A股指数", 0x1100},
                                                 {"1B0007", "综合指数", 0x1100}}));
    }
    // Later tests of the program expect no markets.
    void TearDown() override { ReleaseAllMarkets(); }
    void Show(int32_t kind, uint16_t marketType = 0x1100)
    {
        // Every record starts with code 1A0001, so a row that expects another code proves that the
        // step rewrote the code along with the kind.
        PageItem item{};
        item.value0 = kind;
        item.code = MakeCode(marketType, "1A0001");
        view.SetPageItem(&item);
    }
    int32_t Kind() { return view.GetPageItem()->value0; }
    std::string Code() { return view.GetPageItem()->code.GetCodeString(); }

    CViewCutPage view;
};

TEST_F(PageSteps, TheChartPageCycleSkipsWhatIsNoMemberAndWraps)
{
    struct Row {
        int32_t kind;
        bool forward;
        int32_t answer;
        int32_t newKind;
        const char* code;
    };
    // Forward from 17 passes 18 and lands on 19 with code 1A0002; forward from 34 wraps to 16, and
    // back from 16 gives 34. An answer of 0 goes with an unchanged record, but 272 answers 1 and
    // still keeps its kind.
    const Row rows[] = {
        {17, true, 1, 19, "1A0002"},  // 18 is no member
        {34, true, 1, 16, "1B0007"},
        {16, false, 1, 34, "1A0001"},
        {20, true, 0, 20, "1A0001"},  // kind 24 has no index here
        {130, true, 0, 130, "1A0001"},
        {272, false, 1, 272, "1A0001"},
        {105, true, 0, 105, "1A0001"},
    };
    for (const Row& row : rows) {
        Show(row.kind);
        const int32_t answer = row.forward ? view.OnHotKeyNextChartPage(nullptr) : view.OnHotKeyPrevChartPage(nullptr);
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(Kind(), row.newKind);
        EXPECT_EQ(Code(), row.code);
    }
}

TEST_F(PageSteps, APageSetFollowsTheMarketAndSteppingBackNeedsAWillingView)
{
    Show(23);
    EXPECT_EQ(view.OnHotKeyNextPageOfSet(nullptr), 1);
    EXPECT_EQ(Kind(), 17);
    // Same kind under another market type: no step is taken, so the kind stays 23.
    Show(23, 0x1300);
    EXPECT_EQ(view.OnHotKeyNextPageOfSet(nullptr), 0);
    EXPECT_EQ(Kind(), 23);

    Show(17);
    EXPECT_EQ(view.OnHotKeyPrevPageOfSet(nullptr), 0);
    CViewCutPage from;
    PageItem item = *view.GetPageItem();
    from.SetPageItem(&item);
    // The key handler hands its actions the focused page view.
    EXPECT_EQ(view.OnHotKeyPrevPageOfSet(&from), 1);
    EXPECT_EQ(Kind(), 23);
    // The flag goes on the view passed in, not on the one being stepped.
    from.SetViewFlags(0x10000, false);
    EXPECT_EQ(view.OnHotKeyPrevPageOfSet(&from), 0);
    EXPECT_EQ(Kind(), 23);
}

}  // namespace

namespace {

TEST(StockInfoLink, OnlyPercentSStandsForTheCodeAndFuturesUseTheirPrefix)
{
    // The section follows the top hex digit of the market type: 0x1101 reads 1000-F10, 0x4301
    // reads 4000-F10. The futures key is the letters of the contract, cu for cu2405.
    const std::string file = GetAdvanceFilePath();
    ASSERT_TRUE(WritePrivateProfileString("1000-F10", "600000", "urlnotBar|http://f10.example/%s.htm?a=%n%", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("1000-F10", "600001", "http://f10.example/%s/%s", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("4000-F10", "cu", "txt|资料 %s", file.c_str()));
    struct Row {
        uint16_t marketType;
        const char* code;
        bool found;
        int linkType;
        const char* link;
    };
    // The word before the bar sets the type and is cut from the link: urlnotBar gives 5, txt gives
    // 3, no word gives 0.
    const Row rows[] = {
        {0x1101, "600000", true, 5, "http://f10.example/600000.htm?a=%n%"},
        {0x1101, "600001", true, 0, "http://f10.example/600001/600001"},
        {0x4301, "cu2405", true, 3, "资料 cu2405"},
        {0x1101, "600002", false, 0, ""},
    };
    for (const Row& row : rows) {
        StockCodeInfo stock;
        stock.code = MakeCode(row.marketType, row.code);
        // No row expects -1, so a found link that leaves the type unset fails.
        int linkType = -1;
        std::string link;
        SCOPED_TRACE(row.code);
        EXPECT_EQ(CViewCutPage::GetStockInfoLink(stock, linkType, link), row.found);
        if (row.found) {
            EXPECT_EQ(linkType, row.linkType);
            EXPECT_EQ(link, row.link);
        }
    }
    DeleteFile(file.c_str());
}

}  // namespace
