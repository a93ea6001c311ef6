/*
 * Exercises three parts of the ticker: the arithmetic that moves and slices the scrolling strip,
 * the links that run numbered hooks, and the loading of news items from an ini file. The scroll
 * functions take plain numbers and need no setup. The hook tests share a fixture that records
 * calls, and the news test writes its own ini file in the scratch program folder.
 */
#include "TickerTestSupport.h"

#include <DynNewsSetting.h>
#include <TickerItem.h>
#include <TickerLinks.h>
#include <TickerScroll.h>

#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(TickerScrollTest, OffsetWrapsAtBothEnds)
{
    // Offsets run from 1 to the extent: 99 + 3 passes 100 and restarts at 1, not at the excess of
    // 2, while 2 - 3 falls below the start and goes to 100. An unknown direction such as 7 leaves
    // the offset alone.
    const struct {
        int32_t offset, extent, step, direction, expected;
    } cases[] = {
        {10, 100, 3, kTickerScrollForward, 13},  {99, 100, 3, kTickerScrollForward, 1},
        {100, 100, 0, kTickerScrollForward, 100}, {2, 100, 3, kTickerScrollBackward, 100},
        {4, 100, 3, kTickerScrollBackward, 1},    {50, 100, 3, 7, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdvanceTickerOffset(c.offset, c.extent, c.step, c.direction), c.expected)
            << c.offset << " dir " << c.direction;
}

TEST(TickerScrollTest, ShortStripShowsTwiceThenBackground)
{
    // A strip of 100 in a view of 300 from offset 40: 60 pixels of its end,
    // then the whole strip again, then background.
    const TickerSlices slices = TickerViewSlices(40, 100, 300);
    EXPECT_EQ(slices.first.source, 40);
    EXPECT_EQ(slices.first.length, 60);
    EXPECT_EQ(slices.second.source, 0);
    EXPECT_EQ(slices.second.target, 60);
    EXPECT_EQ(slices.second.length, 100);

    // From offset 40 a strip of 1000 still has 960 pixels, more than the view of 300, so the first
    // slice fills it and the second is empty.
    const TickerSlices longStrip = TickerViewSlices(40, 1000, 300);
    EXPECT_EQ(longStrip.first.length, 300);
    EXPECT_EQ(longStrip.second.length, 0);
}

class TickerLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const int number : {7, 12})
            RegisterTickerHook(number, [this, number](const std::optional<std::string>& argument) {
                calls.emplace_back(number, argument);
            });
    }
    void TearDown() override
    {
        // The hooks capture this and are held outside the fixture, so they must be gone before it
        // is destroyed.
        UnregisterTickerHook(7);
        UnregisterTickerHook(12);
    }
    std::vector<std::pair<int, std::optional<std::string>>> calls;
};

TEST_F(TickerLinksTest, HookLinksCallOnlyRegisteredHooks)
{
    // The number follows the last '#', and the text between two '#' is the argument. "##7" passes
    // an empty argument while "#7" passes none, which is why the argument is optional. A link must
    // begin with '#' and name a registered number.
    const struct {
        const char* link;
        int ran;
        int number;
        std::optional<std::string> argument;
    } cases[] = {
        {"#abc#12", 1, 12, "abc"}, {"##7", 1, 7, ""},          {"#7", 1, 7, std::nullopt},
        {"#abc", 0, 0, {}},        {"#", 0, 0, {}},            {"#x#0", 0, 0, {}},
        {"#x#99", 0, 0, {}},       {"http://a/#7", 0, 0, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_EQ(RunTickerHookLink(c.link), c.ran) << c.link;
        if (c.ran) {
            // Stops the test here if nothing was recorded, since the next lines read calls[0].
            ASSERT_EQ(calls.size(), 1u) << c.link;
            EXPECT_EQ(calls[0].first, c.number) << c.link;
            EXPECT_EQ(calls[0].second, c.argument) << c.link;
        } else {
            EXPECT_TRUE(calls.empty()) << c.link;
        }
    }
}

TEST(TickerNewsTest, SectionsWithTwoValuesBecomeItemsInFileOrder)
{
    // Section a has a single value and yields no item. In b and c the first two values are joined
    // by a space as the title, and a third, if there is one, becomes the link.
    const std::string file = TickerProgramFolder() + "news-order.ini";
    WritePrivateProfileString("b", "x", "沪指", file.c_str());
    WritePrivateProfileString("b", "y", "上涨", file.c_str());
    WritePrivateProfileString("b", "z", "#abc#12", file.c_str());
    WritePrivateProfileString("a", "only", "单值", file.c_str());
    WritePrivateProfileString("c", "1", "深指", file.c_str());
    WritePrivateProfileString("c", "2", "下跌", file.c_str());
    TickerItems items;
    LoadNewsItems(file, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->title, "沪指 上涨");
    EXPECT_EQ(items[0]->link, "#abc#12");
    EXPECT_EQ(items[0]->imageIndex, kTickerNewsImage);
    EXPECT_EQ(items[1]->title, "深指 下跌");
    EXPECT_EQ(items[1]->link, "");
    EXPECT_EQ(items[1]->Value(10049), " -");

    TickerItems none;
    LoadNewsItems(file + ".missing", none);
    EXPECT_TRUE(none.empty());
}

TEST(TickerNewsTest, OnlyTheNewsFileNameReloads)
{
    // The whole name has to match, in either case, and null counts as no match.
    EXPECT_TRUE(IsNewsFileName("DYNNEWS.INI"));
    EXPECT_TRUE(IsNewsFileName("dynnews.ini"));
    EXPECT_FALSE(IsNewsFileName("dynnews.ini.bak"));
    EXPECT_FALSE(IsNewsFileName(nullptr));
}

}  // namespace
