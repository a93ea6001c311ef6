// The page data box: rows and colours of the bar mode, collapsing by the
// corner square, hiding on empty data, and the picture of a cut page with
// its box.
#include "ViewsTestSupport.h"

#include <CutPageBox.h>
#include <MarketRecords.h>
#include <PublicData.h>
#include <ShellTestSupport.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>

#include <kxplat/Messages.h>

#include <gtest/gtest.h>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;
using kxviewstest::RecordingObject;

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);

// Thresholds instead of equality, so slightly darkened glyph edges still count: (210, 210, 0)
// passes and (150, 150, 0) does not. Blue must be below 90 here and above 200 in NearWhite, so no
// pixel counts as both.
bool NearYellow(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 90; }
bool NearWhite(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200; }

// Builds the nine texts of the bar mode. The caller chooses the first one, the time, because its
// form decides how that row is coloured.
std::vector<std::string> BarValues(const std::string& time)
{
    // Quote texts carry their colour in their first character.
    return {time, "+12.35", "+12.80", "-11.90", "+12.40", " 35218", " 4.36亿", "+0.45", " 1.25%"};
}

// Counts the pixels of a kind in a band of the canvas.
template <class Test>
int CountIn(const kxtest::TestCanvas& canvas, const CRect& band, Test test)
{
    const std::vector<COLORREF> pixels = canvas.Pixels();  // one read, not one per pixel
    int count = 0;
    // Right and bottom are exclusive. Pixels lie row after row, so on a canvas 80 wide the point
    // (3, 2) is entry 2 * 80 + 3 = 163. The index is not checked, so the band has to lie inside
    // the canvas.
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            count += test(pixels[size_t(y) * size_t(canvas.Width()) + size_t(x)]) ? 1 : 0;
    return count;
}

class CutPageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->InitSettingsSchema();
        ASSERT_TRUE(box.CreateBox(&host, &host, "CCutPageBox"));
    }

    HostHooksScope scope;
    HostWindow host{300, 420};
    // Must follow host: it is constructed with the host's address, and reverse destruction takes
    // the box down while its host still exists.
    CCutPageBox box{&host, TRUE};
};

TEST_F(CutPageBoxTest, AMinuteStampShowsTheDayInTheValueColourAndTheTimeInYellow)
{
    struct Case {
        const char* time;
        bool split;
    };
    // Both stamps have eight digits, so length cannot decide the split. The first is drawn in two
    // colours, the second as one date in the value colour.
    const Case cases[] = {{"10151500", true}, {"20240105", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const std::vector<std::string> values = BarValues(c.time);
        box.ShowData(&values, nullptr, kBoxBars, &host);
        // The black ground satisfies neither colour test, so whatever is counted was drawn by
        // DrawRows.
        kxtest::TestCanvas canvas(80, 400, RGB(0, 0, 0));
        canvas.dc.SetBkMode(TRANSPARENT);
        box.DrawRows(&canvas.dc, 0, 0, 70, 396, 18);
        // Line 1 holds the time value; its left half is the day, the right
        // half the time of day.
        const int lineHeight = 396 / 18;
        const CRect timeLine(0, lineHeight + 2, 80, 2 * lineHeight + 2);
        const int yellow = CountIn(canvas, timeLine, NearYellow);
        const int white = CountIn(canvas, timeLine, NearWhite);
        EXPECT_GT(white, 0);
        if (c.split)
            EXPECT_GT(yellow, 0);
        else
            EXPECT_EQ(yellow, 0);
    }
}

TEST_F(CutPageBoxTest, TheCornerSquareCollapsesAndRestoresTheBox)
{
    const std::vector<std::string> values = BarValues("20240105");
    box.ShowData(&values, nullptr, kBoxBars, &host);
    CRect before;
    box.GetWindowRect(&before);
    // The collapsed box is 30 wide, so a box no wider than that could not show a change.
    ASSERT_GT(before.Width(), 30);

    // The square is hit 6 pixels in from the right edge and 6 down. It moves with the right edge,
    // which is why the second click below uses x = 30 - 6 = 24.
    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(before.Width() - 6, 6));
    CRect collapsed;
    box.GetWindowRect(&collapsed);
    EXPECT_EQ(collapsed.Width(), 30);
    EXPECT_EQ(collapsed.Height(), 20);
    EXPECT_EQ(collapsed.TopLeft(), before.TopLeft());
    EXPECT_TRUE(box.GetFlags() & kBoxCollapsed);

    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(24, 6));
    CRect restored;
    box.GetWindowRect(&restored);
    // The full rectangle is compared, so the box has to remember its earlier size while it is
    // collapsed.
    EXPECT_EQ(restored, before);
}

TEST_F(CutPageBoxTest, EmptyDataHidesTheBoxAndItsOwnArrayOnlyShowsItAgain)
{
    const std::vector<std::string> values = BarValues("20240105");
    box.ShowData(&values, nullptr, kBoxBars, &host);
    EXPECT_TRUE(box.IsWindowVisible());

    // An empty array hides the window but leaves the stored values alone. The next call depends on
    // that, as it passes the box's own array as the source.
    const std::vector<std::string> none;
    box.ShowData(&none, nullptr, kBoxBars, &host);
    EXPECT_FALSE(box.IsWindowVisible());

    // Source and destination are the same array here. ShowData must not empty its values before
    // reading the source, or the box would stay hidden and GetValues would come back empty.
    box.ShowData(box.ValueArray(), nullptr, kBoxBars, &host);
    EXPECT_TRUE(box.IsWindowVisible());
    EXPECT_EQ(box.GetValues(), values);
}

TEST(CutPagePicture, ACutPageWithItsDataBox)
{
    GetPublicData()->InitSettingsSchema();
    HostHooksScope scope;
    HostWindow host(480, 440);
    auto* view = new CViewCutPage;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 440), &host, 1, nullptr));
    // The chart starts at x = 90 and y = 40, which leaves a strip of the page free on the left and
    // at the top.
    auto* chart = new RecordingObject(CRect(90, 40, 460, 400), RGB(30, 60, 140));
    view->RegisterObject(chart);
    view->SetMainObject(chart);
    // A linked view keeps a data box of its own.
    CViewCutPage::LinkViews(view, view);
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    const std::vector<std::string> values = BarValues("10151500");
    view->ShowInPageBox(&values, &stock, kBoxBars, view);
    CCutPageBox* box = view->GetPageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsWindowVisible());
    // No message loop runs in this test, so each window is marked dirty and then painted at once
    // by UpdateWindow. The order is host, page, box, from the outermost window inwards; without
    // these calls the picture could be taken before anything is drawn.
    view->Invalidate(FALSE);
    box->Invalidate(FALSE);
    host.UpdateWindow();
    view->UpdateWindow();
    box->UpdateWindow();
    const std::string path = kxshelltest::SaveWindowPicture(host.GetSafeHwnd(), "cut-page.png");
    EXPECT_FALSE(path.empty());
    // Undoes the link of the view to itself before the host and the view go away.
    CViewCutPage::LinkViews(view, nullptr);
}

}  // namespace
