#include "DetailTestSupport.h"
#include "GridSpread.h"

#include <StockManager.h>
#include <ValueText.h>

#include <gtest/gtest.h>

namespace {

class SpreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        RegisterDetailMarket({{kShanghaiIndex, "000001", "上证指数"}, {kShanghaiA, "600000", "蒲帆银行"}});
        RegisterDetailMarket({{kForex, "EURUSD", "欧元"}});
    }
    void TearDown() override { ReleaseAllMarkets(); }

    struct Window : DetailWindow<CGridSpread> {
        explicit Window(uint16_t type = kShanghaiA, const char* code = "600000") : DetailWindow(98, type, code), type(type), code(code) {}
        void Answer(const std::vector<TickRecord>& ticks)
        {
            RequestRecorder recorder(&host);
            table.RequestData(0, 0, 0, 0);
            Deliver(table, TickAnswer(table, CodeOf(type, code), ticks));
        }
        void Push(int32_t price, int32_t total, int32_t buy, int32_t sell)
        {
            Deliver(table, RealtimePush(CodeOf(type, code), {{44, price}, {48, total}, {56, buy}, {96, sell}}));
        }
        std::vector<PriceLevel> Levels() const
        {
            std::vector<PriceLevel> levels;
            for (const PriceLevel* level : table.DisplayLevels())
                levels.push_back(*level);
            return levels;
        }
        uint16_t type;
        std::string code;
    };
};

TEST_F(SpreadTest, TicksBuildLevelsAndSplitTheSides)
{
    Window w;
    w.Answer({Tick(0, 1000, 500, 1000, 1005), Tick(1, 1000, 800, 995, 1000), Tick(2, 1005, 800, 1000, 1005),
              Tick(3, 1002, 1101, 1000, 1004)});
    const std::vector<PriceLevel> levels = w.Levels();
    ASSERT_EQ(levels.size(), 2u);
    // The first tick at the buy price goes inner, the second at the sell price outer.
    EXPECT_EQ(levels[1].price, 1000);
    EXPECT_EQ(levels[1].volume, 800);
    EXPECT_EQ(levels[1].inner, 500);
    EXPECT_EQ(levels[1].outer, 300);
    // Half-way between buy and sell: 301 splits 150 inner, 151 outer.
    EXPECT_EQ(levels[0].price, 1002);
    EXPECT_EQ(levels[0].inner, 150);
    EXPECT_EQ(levels[0].outer, 151);
}

TEST_F(SpreadTest, SharesOfTheDayAndTheEmptyDay)
{
    Window w;
    w.Answer({Tick(0, 1010, 300, 1000, 1010), Tick(1, 1000, 400, 1000, 1010)});
    EXPECT_EQ(ColumnTexts(w.table, 11069), (std::vector<std::string>{"75.00  ", "25.00  "}));

    // After the close an unchanged total at a new price makes a level of no volume.
    Window closed;
    closed.Answer({Tick(240, 1010, 0, 1000, 1010), Tick(241, 1000, 0, 1000, 1010)});
    ASSERT_EQ(closed.Levels().size(), 2u);
    EXPECT_EQ(ColumnTexts(closed.table, 11069), (std::vector<std::string>{GetEmptyValueText(), GetEmptyValueText()}));
}

TEST_F(SpreadTest, PushesGrowLevelsInPriceOrderEvenWhenSorted)
{
    Window w;
    w.Answer({Tick(0, 1010, 300, 1000, 1010), Tick(1, 1000, 400, 1000, 1010), Tick(2, 1005, 1000, 1000, 1010)});
    // No growth at a new price: nothing is added.
    w.Push(1020, 1000, 1010, 1020);
    EXPECT_EQ(w.Levels().size(), 3u);

    w.table.OnFixedRowClick(GridCellId{0, w.table.FindColumnById(11067)}, -1);
    ASSERT_EQ(w.Levels().front().price, 1000);  // volume 100 first
    w.Push(1010, 1500, 1000, 1010);
    std::vector<PriceLevel> levels = w.Levels();
    ASSERT_EQ(levels.size(), 3u);
    const auto at1010 = std::find_if(levels.begin(), levels.end(), [](const PriceLevel& l) { return l.price == 1010; });
    EXPECT_EQ(at1010->volume, 800);
    EXPECT_EQ(at1010->outer, 800);
    // A new price still goes into the price-ordered list once.
    w.Push(990, 1600, 990, 1000);
    EXPECT_EQ(w.Levels().size(), 4u);
    EXPECT_EQ(ColumnTexts(w.table, 11066).size(), 4u);
}

TEST_F(SpreadTest, IndexPushesLeaveTheSidesAndForexShowsNothing)
{
    Window index(kShanghaiIndex, "000001");
    index.Answer({Tick(0, 300000, 1000, 0, 0)});
    const PriceLevel before = index.Levels().at(0);
    index.Push(300000, 1500, 299000, 300000);
    const PriceLevel after = index.Levels().at(0);
    EXPECT_EQ(after.volume, before.volume + 500);
    EXPECT_EQ(after.inner, before.inner);
    EXPECT_EQ(after.outer, before.outer);

    Window forex(kForex, "EURUSD");
    forex.Answer({Tick(0, 11000, 10, 10990, 11000)});
    EXPECT_TRUE(forex.Levels().empty());
}

}  // namespace
