// The chart page interface: periods, code stepping, the object lists,
// showing pages by type and going back.
#include <ChartTestPage.h>
#include <StocksTestSupport.h>

#include <CutBase.h>
#include <KxView.h>

#include <MainDataManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

// Checks the view's period steps, code list and page kinds on a bare CKxView, and the showing of
// pages on a ChartTestPage. For the pages, ChartViewPages loads a small block of two securities
// and sets MakeTestRegion as the factory of the cut kinds, so ShowStockPage builds a TestRegion
// holding one TestFigure. The figures note their own start and end in static lists, which the
// object list test reads. Factories outlast a test, so whoever sets one has to clear it again.
TEST(ChartViewPeriods, StepThroughTheCycleAndFallBackToTheDay)
{
    CKxView view;
    struct Case {
        int code;
        int next;
        int prev;
    };
    // Codes 1 to 9 form a ring, so 9 leads on to 1 and 1 back to 9. Codes outside it, such as 0
    // and 10, give 6 in both directions.
    const Case cases[] = {{1, 2, 9}, {2, 3, 1}, {4, 5, 3}, {5, 6, 4}, {6, 7, 5},
                          {7, 8, 6}, {8, 9, 7}, {9, 1, 8}, {10, 6, 6}, {0, 6, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(view.NextPeriod(c.code), c.next) << c.code;
        EXPECT_EQ(view.PrevPeriod(c.code), c.prev) << c.code;
    }
    view.SetPeriod(kPeriodWeek);
    EXPECT_EQ(view.GetPeriod(), kPeriodWeek);
    // Here -1 stands for the view's own period, which was just set to the week.
    EXPECT_EQ(view.NextPeriod(-1), kPeriodMonth);
    // The upper 16 bits of value1 change with the period and the link flag; the cast to unsigned
    // keeps a sign from spreading into them.
    EXPECT_EQ(uint32_t(view.GetPageItem()->value1) >> 16, 3u);  // not linked
    view.SetViewFlags(kViewLinked, false);
    view.SetPeriod(kPeriodDay);
    EXPECT_EQ(uint32_t(view.GetPageItem()->value1) >> 16, 1u);
}

TEST(ChartViewCodes, StepCodeWrapsAndRegisteringTwiceKeepsOneEntry)
{
    CKxView view;
    StockCodeInfo a, b, c;
    a.code = MakeCode(0x1101, "600000");
    b.code = MakeCode(0x1101, "600001");
    c.code = MakeCode(0x1101, "600002");
    std::vector<StockCodeInfo*> codes{&a, &b, &c};
    // Returns the place of the current code in the list, and 0 when there is no current code.
    EXPECT_EQ(view.SetCodeList(&c, &codes, -1), 2);
    // Stepping wraps at both ends and gives back the list's own pointers, so the results are
    // compared by address.
    EXPECT_EQ(view.StepCode(&c, true), &a);
    EXPECT_EQ(view.StepCode(&a, false), &c);
    EXPECT_EQ(view.SetCodeList(nullptr, &codes, -1), 0);

    CKxBase object{CRect()};
    view.RegisterObject(&object);
    view.RegisterObject(&object);
    EXPECT_EQ(view.GetObjectList().size(), 1u);
    // One call is enough to empty the list, although the object was registered twice.
    view.UnregisterObject(&object);
    EXPECT_TRUE(view.GetObjectList().empty());
}

// A region whose cursor mode a test sets.
// A figure of a region that notes its own end.
// A freed figure's address may be taken again by a figure made later: an
// address counts as freed only while no live figure has it.
class TestFigure : public CKxBase {
public:
    TestFigure() : CKxBase(CRect()) { live.insert(this); }
    ~TestFigure() override
    {
        live.erase(this);
        freed.push_back(this);
    }
    // The live set is asked first, because an address stays in freed even after a new figure has
    // taken it.
    static bool IsFreed(const CKxBase* object)
    {
        return !live.count(object) && std::count(freed.begin(), freed.end(), object) > 0;
    }
    // Entries add up over the tests and may repeat, so a test that reads the list clears it first.
    static std::vector<const CKxBase*> freed;
    static std::set<const CKxBase*> live;
};
std::vector<const CKxBase*> TestFigure::freed;
std::set<const CKxBase*> TestFigure::live;

// A region with one figure, as the chart regions have.
class TestRegion : public CCutBase {
public:
    explicit TestRegion(const StockCodeInfo* stock) : CCutBase(CRect())
    {
        // The security may be null, and the region is then made without one.
        if (stock)
            SetStock(stock);
        // The region takes over the figure. Nothing here deletes it, and the object list test
        // relies on it ending with its region.
        DataChildren().push_back(new TestFigure);
        ++made;
    }
    static int made;
};
int TestRegion::made = 0;

// Has the form SetCutFactory expects; the view is not used.
CCutBase* MakeTestRegion(const StockCodeInfo* stock, CKxView*)
{
    return new TestRegion(stock);
}

class ChartViewPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only these two codes exist for the page tests, an index in market 0x1100 and a share in
        // 0x1101, so a code such as 699999 cannot be found.
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"1A0001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        for (CutKind kind : {kCutTechAnalysis, kCutStockTrend, kCutMajorIndexTrend})
            SetCutFactory(kind, &MakeTestRegion);
    }
    void TearDown() override
    {
        for (CutKind kind : {kCutTechAnalysis, kCutStockTrend, kCutMajorIndexTrend})
            SetCutFactory(kind, nullptr);
    }

    static PageItem Item(int type, uint16_t market, const char* code)
    {
        // Fields not set below stay zero; value0 carries the page type.
        PageItem item{};
        item.value0 = type;
        item.code = MakeCode(market, code);
        return item;
    }

    // As a member it is built before SetUp loads the block and is still there in TearDown.
    CMainDataManager manager;
};

TEST_F(ChartViewPages, AKLinePageOfAnIndexShowsTheIndexKLine)
{
    kxtest::ChartTestPage page(300, 200);
    const PageItem item = Item(105, 0x1100, "1A0001");
    ASSERT_EQ(page.ShowStockPage(&item, true, false, 0, 0, false), 1);
    // Type 105 was asked for, but the code names an index, so the page notes type 36 instead.
    EXPECT_EQ(page.GetPageItem()->value0, 36);
    EXPECT_EQ(page.GetPageKind(nullptr), kPageKindIndexKLine);
    ASSERT_NE(page.GetMainObject(), nullptr);
    EXPECT_EQ(page.GetMainObject(), page.GetOwnCut(kCutTechAnalysis));
    EXPECT_EQ(page.GetCurrentStock()->code.GetCodeString(), "1A0001");
    EXPECT_TRUE(page.IsCutOfKind(page.GetOwnCut(kCutTechAnalysis)));

    // A security that is not loaded makes the call return 0.
    const PageItem missing = Item(105, 0x1101, "699999");
    EXPECT_EQ(page.ShowStockPage(&missing, true, false, 0, 0, false), 0);
}

// The star field names no security: the page item's category makes it, and
// it takes the chart's place; a chart kind without its security shows nothing.
TEST_F(ChartViewPages, TheStarFieldNeedsNoSecurityAndReplacesTheChart)
{
    // This kind is not among those the fixture sets, so the test sets and clears it itself.
    SetCutFactory(kCutStarField, &MakeTestRegion);
    kxtest::ChartTestPage page(300, 200);
    const PageItem trend = Item(96, 0x1101, "600000");
    ASSERT_EQ(page.ShowStockPage(&trend, true, false, 0, 0, false), 1);
    CKxBase* trendRegion = page.GetMainObject();
    PageItem star = Item(114, 0x1101, "");
    star.value1 = 0x8100;
    EXPECT_EQ(page.ShowStockPage(&star, true, false, 0, 0, false), 1);
    EXPECT_NE(page.GetMainObject(), trendRegion);
    EXPECT_EQ(page.GetPageKind(nullptr), kPageKindStarField);
    EXPECT_EQ(page.GetMainObject(), page.GetOwnCut(kCutStarField));
    SetCutFactory(kCutStarField, nullptr);
}

TEST_F(ChartViewPages, GoingBackFirstLeavesTheCursorModeThenShowsThePreviousPage)
{
    kxtest::ChartTestPage page(300, 200);
    const PageItem trend = Item(96, 0x1101, "600000");
    const PageItem kline = Item(105, 0x1101, "600000");
    ASSERT_EQ(page.ShowStockPage(&trend, true, false, 0, 0, false), 1);
    CKxBase* trendRegion = page.GetMainObject();
    ASSERT_EQ(page.ShowStockPage(&kline, true, false, 0, 0, false), 1);
    CKxBase* klineRegion = page.GetMainObject();
    ASSERT_NE(klineRegion, trendRegion);

    // With a cursor mode on, the first step back only ends that mode and keeps the page. The
    // second changes the page, and both return 1.
    klineRegion->SetCursorMode(1);
    EXPECT_EQ(page.GoBackPage(), 1);
    EXPECT_EQ(page.GetMainObject(), klineRegion);
    EXPECT_EQ(page.GoBackPage(), 1);
    // The same region object comes back, so it was kept while the K line page was shown and not
    // built anew.
    EXPECT_EQ(page.GetMainObject(), trendRegion);
    EXPECT_EQ(page.GetPageItem()->value0, 96);
    EXPECT_EQ(page.GetPageKind(nullptr), kPageKindStockTrend);
}

// Every way a region goes (going back, deleting the main region, the ADL/BBI
// region made again) takes its figures out of the view's object list, which
// the view walks on every data packet and paint.
TEST_F(ChartViewPages, AFreedRegionsFiguresLeaveTheObjectList)
{
    SetCutFactory(kCutIndexADLBBI, &MakeTestRegion);
    struct Step {
        const char* name;
        // Gets a page that already shows the trend of 600000.
        std::function<void(kxtest::ChartTestPage&)> run;
    };
    const Step steps[] = {
        {"going back",
         [](kxtest::ChartTestPage& page) {
             const PageItem kline = Item(105, 0x1101, "600000");
             ASSERT_EQ(page.ShowStockPage(&kline, true, false, 0, 0, false), 1);
             EXPECT_EQ(page.GoBackPage(), 1);
         }},
        {"deleting the main region", [](kxtest::ChartTestPage& page) { EXPECT_EQ(page.DeleteMainObject(), 1); }},
        {"the ADL/BBI region made again",
         [](kxtest::ChartTestPage& page) {
             const PageItem adl = Item(21, 0x1100, "1A0001");
             ASSERT_EQ(page.ShowStockPage(&adl, true, false, 0, 0, false), 1);
             // Showing the same page a second time is what makes the region again; the first call
             // only brings it up.
             ASSERT_EQ(page.ShowStockPage(&adl, true, false, 0, 0, false), 1);
         }},
    };
    for (const Step& step : steps) {
        kxtest::ChartTestPage page(300, 200);
        const PageItem trend = Item(96, 0x1101, "600000");
        ASSERT_EQ(page.ShowStockPage(&trend, true, false, 0, 0, false), 1);
        // Cleared after the trend page is up, so that only figures ended by the step count. Pages
        // of earlier turns leave entries too when they are destroyed.
        TestFigure::freed.clear();
        step.run(page);
        // Without a freed figure the loop below would pass without proving anything.
        ASSERT_FALSE(TestFigure::freed.empty()) << step.name;
        for (const CKxBase* object : page.GetObjectList())
            EXPECT_FALSE(TestFigure::IsFreed(object)) << step.name;
    }
    SetCutFactory(kCutIndexADLBBI, nullptr);
}

TEST(ChartViewKinds, PageKindsByTypeAndRegionsOutsideChartKinds)
{
    CKxView view;
    // Pairs of page type and expected kind. Types do not map by range: 21 gives 7 and 27 gives 9,
    // while 24 between them gives 0, as unknown types do.
    const std::pair<int, int> kinds[] = {{130, 0},  {153, 0}, {16, 6},   {29, 6},  {18, 9},  {27, 9},  {21, 7},
                                         {32, 7},   {36, 5},  {96, 3},   {113, 3}, {105, 4}, {114, 15}, {116, 17},
                                         {24, 0},   {0, 0}};
    for (const auto& [type, kind] : kinds) {
        PageItem item{};
        item.value0 = type;
        EXPECT_EQ(view.GetPageKind(&item), kind) << type;
    }
    // For these page kinds even a null region is accepted, so a caller cannot take true to mean
    // that a region exists.
    for (int kind : {0, 1, 2, 10, 15}) {
        view.SetPageKind(kind);
        EXPECT_TRUE(view.IsCutOfKind(nullptr)) << kind;
    }
}

}  // namespace
