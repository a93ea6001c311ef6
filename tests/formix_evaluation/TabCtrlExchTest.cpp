#include "TabCtrlExch.h"

#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The sheet's strip: five numbered tabs keyed by their page templates.
class TabCtrlExchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 300, 60)));
        ASSERT_EQ(strip.Create(&parent, 40001, 5, CRect(4, 10, 200, 30)), 1);
        const char* captions[] = {"①", "②", "③", "④", "⑤"};
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(strip.SetItem(i, captions[i], 134 + i, 0), 1);
        strip.SetCallback(&TabCtrlExchTest::Asked, this);
        strip.SelectIndex(0);
    }
    void TearDown() override
    {
        strip.DestroyWindow();
        parent.DestroyWindow();
    }

    static int Asked(void* userData, int index, int32_t key)
    {
        auto& test = *static_cast<TabCtrlExchTest*>(userData);
        test.asked.emplace_back(index, key);
        return test.refuse;
    }
    CPoint CentreOf(int index) const { return strip.GetItem(index)->rect.CenterPoint(); }
    uint8_t State(int index) const { return strip.GetItem(index)->state; }

    kxtest::LoggingWnd parent;
    CTabCtrlExch strip;
    std::vector<std::pair<int, int32_t>> asked;
    int refuse = 0;
};

TEST_F(TabCtrlExchTest, ClicksAskTheOwnerFirst)
{
    kxtest::Click(strip.m_hWnd, CentreOf(2));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int32_t>>{{2, 136}}));
    EXPECT_EQ(State(2), CTabCtrlExch::kSelected);
    EXPECT_EQ(State(0), CTabCtrlExch::kNormal);

    // Beside the last tab: the selected tab is asked for again.
    const CRect last = strip.GetItem(4)->rect;
    kxtest::Click(strip.m_hWnd, CPoint(last.right + 10, last.CenterPoint().y));
    EXPECT_EQ(asked.back(), (std::pair<int, int32_t>{2, 136}));

    // A refused switch keeps the old tab and takes the hover colour away.
    refuse = 1;
    kxtest::MouseMove(strip.m_hWnd, CentreOf(3));
    EXPECT_EQ(State(3), CTabCtrlExch::kHover);
    kxtest::Click(strip.m_hWnd, CentreOf(3));
    EXPECT_EQ(asked.back(), (std::pair<int, int32_t>{3, 137}));
    EXPECT_EQ(State(3), CTabCtrlExch::kNormal);
    EXPECT_EQ(State(2), CTabCtrlExch::kSelected);
}

TEST_F(TabCtrlExchTest, HoverColoursAndCapture)
{
    kxtest::MouseMove(strip.m_hWnd, CentreOf(1));
    EXPECT_EQ(State(1), CTabCtrlExch::kHover);
    EXPECT_EQ(::GetCapture(), strip.m_hWnd);
    kxtest::MouseMove(strip.m_hWnd, CentreOf(0));  // the selected tab stays red under the mouse
    EXPECT_EQ(State(0), CTabCtrlExch::kSelected);
    EXPECT_EQ(State(1), CTabCtrlExch::kNormal);
    kxtest::MouseMove(strip.m_hWnd, CentreOf(4));
    KxPumpMessagesUntil([] { return false; }, 30);

    // Selected red, hovered blue, the rest black, on the menu colour.
    const auto shot = kxtest::CaptureWindow(strip.m_hWnd);
    ASSERT_NE(shot, nullptr);
    // Glyph edges are smoothed: a caption's colour is its strongest pixels.
    enum Hue { kRed, kBlue, kBlack };
    auto hueIn = [&](int index, Hue hue) {
        const CRect cell = strip.GetItem(index)->rect;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) {
                const COLORREF c = shot->Pixel(x, y);
                const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
                if ((hue == kRed && r > 150 && g < 90 && b < 90) || (hue == kBlue && b > 150 && r < 90 && g < 90) ||
                    (hue == kBlack && r < 80 && g < 80 && b < 80))
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(hueIn(0, kRed));
    EXPECT_TRUE(hueIn(4, kBlue));
    EXPECT_TRUE(hueIn(2, kBlack));
    EXPECT_FALSE(hueIn(2, kBlue));
    EXPECT_FALSE(hueIn(0, kBlack));

    // Off the strip: the hover goes at once (the capture brings the move),
    // and the capture is given back on the move after.
    kxtest::MouseMove(strip.m_hWnd, CPoint(100, 30));  // below the strip, over its parent
    EXPECT_EQ(State(4), CTabCtrlExch::kNormal);
    kxtest::MouseMove(strip.m_hWnd, CPoint(110, 30));
    EXPECT_NE(::GetCapture(), strip.m_hWnd);
}

TEST_F(TabCtrlExchTest, ItemsAndKeys)
{
    EXPECT_EQ(strip.SetItem(1, "", 200, 7), 1);
    EXPECT_EQ(strip.GetItem(1)->text, "②");
    EXPECT_EQ(strip.GetItem(1)->key, 200);
    EXPECT_EQ(strip.GetItem(1)->extra, 7);
    EXPECT_EQ(strip.SetItem(5, "⑥", 139, 0), 0);
    strip.SelectKey(200);
    EXPECT_EQ(State(1), CTabCtrlExch::kSelected);
    EXPECT_EQ(State(0), CTabCtrlExch::kNormal);
    // Cells follow each other and fit their captions.
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(strip.GetItem(i)->rect.left, strip.GetItem(i - 1)->rect.right + 2);
    EXPECT_GT(strip.GetItem(0)->rect.Width(), 4);
    strip.RemoveAll();
    EXPECT_EQ(strip.ItemCount(), 0);
}

}  // namespace
