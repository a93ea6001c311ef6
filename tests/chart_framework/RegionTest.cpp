// Regions, splitter bars, the chart device context, hover tips and the
// rendered chart page.
#include <ChartTestPage.h>
#include <StocksTestSupport.h>

#include <ChartDC.h>
#include <CutBase.h>
#include <DrawSplitter.h>
#include <DrawTitle.h>
#include <HoverTip.h>
#include <ObjectGroup.h>
#include <PublicData.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Resources.h>
#include <kxplat/ScreenCapture.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>

namespace {

// Builds a region of two side-by-side figures on a 300 by 200 page. Both figures go into the data
// children and the children before Attach. The region keeps using the page, so a test must declare
// the page first.
struct Region {
    explicit Region(kxtest::ChartTestPage& page) : cut(new CCutBase(CRect(0, 0, 300, 200)))
    {
        for (const CRect& rect : {CRect(0, 0, 150, 200), CRect(151, 0, 300, 200)}) {
            auto* figure = new CKxDrawObj(rect);
            figure->AddStyle(kStyleActive);
            cut->DataChildren().push_back(figure);
            cut->Children().push_back(figure);
        }
        cut->Attach(&page, TRUE);
        page.SetMainObject(cut.get());
    }
    std::unique_ptr<CCutBase> cut;
};

TEST(ChartRegion, MaximisingTwiceShowsAndRegistersEveryChildAgain)
{
    kxtest::ChartTestPage page(300, 200);
    Region region(page);
    CCutBase& cut = *region.cut;
    CKxBase* first = cut.DataChildren()[0];
    CKxBase* second = cut.DataChildren()[1];
    // Children are registered in their order, and the region itself comes after them. The later
    // checks compare against this order, not just against the set of objects.
    ASSERT_EQ(page.GetObjectList(), (std::vector<CKxBase*>{first, second, &cut}));

    // Maximising leaves only the chosen child and the region registered. The other child drops to
    // state 0 but stays in the data children, which is what lets the second call bring it back.
    cut.ToggleMaximize(first, 0, 0);
    EXPECT_TRUE(cut.IsMaximized());
    EXPECT_EQ(page.GetObjectList(), (std::vector<CKxBase*>{first, &cut}));
    EXPECT_EQ(second->GetState(), 0);
    EXPECT_EQ(first->Rect(), CRect(0, 0, 300, 200));  // laid out over the whole page

    // The same call on the maximised child is the way back. Both children must return to the list
    // in their old order and to state 1.
    cut.ToggleMaximize(first, 0, 0);
    EXPECT_FALSE(cut.IsMaximized());
    EXPECT_EQ(page.GetObjectList(), (std::vector<CKxBase*>{first, second, &cut}));
    EXPECT_EQ(second->GetState(), 1);
    EXPECT_EQ(first->GetState(), 1);
}

TEST(ChartRegion, MouseGoesToTheFirstLiveChildOfTheRightStyle)
{
    kxtest::ChartTestPage page(300, 200);
    Region region(page);
    CCutBase& cut = *region.cut;
    CKxBase* second = cut.DataChildren()[1];
    second->SetDragDirection(kDragHorizontal);
    // The release is posted before the press is delivered, because the whole drag happens inside
    // OnLButtonDown. The cursor goes from 160 to 170, so the figure's left edge goes from 151 to
    // 161.
    page.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(170, 20));
    EXPECT_TRUE(cut.OnLButtonDown(MK_LBUTTON, 160, 20, 0));
    EXPECT_EQ(second->Rect().left, 161);
    // With the second figure hidden, no child takes a press at x = 180, and the region reports it
    // as unhandled.
    second->AddFlags(kFlagHidden);
    EXPECT_FALSE(cut.OnLButtonDown(MK_LBUTTON, 180, 20, 0));
}

TEST(ChartRegion, CursorModesAndTimes)
{
    CCutBase cut{CRect()};
    // Each pair is the mode set and the answer expected on leaving it. Mode 2 answers 0, while 1
    // and 5 answer themselves. Leaving also resets the mode, so a second exit answers 0.
    const std::pair<int, int> modes[] = {{2, 0}, {1, 1}, {0, 0}, {5, 5}};
    for (const auto& [mode, answer] : modes) {
        cut.SetCursorMode(mode);
        EXPECT_EQ(cut.ExitCursorMode(), answer) << mode;
        EXPECT_EQ(cut.ExitCursorMode(), 0);
    }
    ApplyFreshBlock(ShanghaiBlock(20240102, {{"600000", "蒲帆银行", 0x1101}}));
    StockCodeInfo stock;
    stock.code = MakeCode(0x1101, "600000");
    cut.SetStock(&stock);
    // A negative index has no time and gives an empty text instead of a clamped one.
    EXPECT_EQ(cut.FormatTimeAt(-1, 3), "");
    EXPECT_EQ(cut.FormatTimeAt(0, 3), "09:30");
    // Indexes count trading minutes, not clock minutes. 09:30 is index 0 and 11:30 is index 120,
    // so 121 falls after the midday break at 13:01.
    EXPECT_EQ(cut.FormatTimeAt(121, 4), "13:01");
    EXPECT_EQ(cut.FormatTimeAt(1, 1), "01/02-09:31");
    EXPECT_EQ(cut.FormatTimeAt(1, 0), "01020931");
}

// A vertical bar with a 15-unit neighbour on its left and a wide one on its right.
struct SplitRegion {
    // Lays out left (0 to 14), bar (15 to 18) and right (19 to 200) with one unit between
    // neighbouring edges. The objects need their view and their place among the region's children
    // as well as being named to the bar as neighbours.
    explicit SplitRegion(kxtest::ChartTestPage& page) : cut(CRect(0, 0, 200, 100))
    {
        cut.SetView(&page);
        left = new CKxDrawObj(CRect(0, 0, 14, 100));
        right = new CKxDrawObj(CRect(19, 0, 200, 100));
        bar = new CDrawVertSplitter(CRect(15, 0, 18, 100), &page, &cut);
        for (CKxDrawObj* object : {left, right, static_cast<CKxDrawObj*>(bar)}) {
            object->SetView(&page);
            cut.LayoutChildren().push_back(object);
            cut.Children().push_back(object);
        }
        bar->AddLeftObject(left);
        bar->AddRightObject(right);
    }
    CCutBase cut;
    CKxDrawObj* left;
    CKxDrawObj* right;
    CDrawVertSplitter* bar;
};

TEST(ChartSplitter, NeighboursKeepTenUnitsAndFollowTheBar)
{
    kxtest::ChartTestPage page(200, 100);
    SplitRegion region(page);
    CRect clip;
    // The clip rectangle comes back in screen coordinates, as a cursor clip needs, so it is
    // converted before it is compared with page positions.
    ASSERT_TRUE(region.bar->GetDragClipRect(&clip, 16, 50));
    page.ScreenToClient(&clip);
    EXPECT_EQ(clip.left, 10);  // at most 5 to the left
    // The right neighbour ends at 200 and keeps ten units, which leaves 190 as the limit.
    EXPECT_EQ(clip.right, 190);

    // The move and the release are queued first, since OnLButtonDown consumes them before it
    // returns. From 16 to 36 is 20 units: the bar goes from 15 to 35, the left neighbour's edge
    // from 14 to 34 and the right one's from 19 to 39, so the gaps survive.
    page.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(36, 60));
    page.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(36, 60));
    ASSERT_TRUE(region.bar->OnLButtonDown(MK_LBUTTON, 16, 50, 0));
    EXPECT_EQ(region.bar->Rect(), CRect(35, 0, 38, 100));
    EXPECT_EQ(region.left->Rect(), CRect(0, 0, 34, 100));
    EXPECT_EQ(region.right->Rect(), CRect(39, 0, 200, 100));
    // TRUE asks about the left side, and false in the next call about the right side. Neighbours
    // are compared by object id, not by pointer.
    EXPECT_TRUE(region.bar->IsNeighbour(region.left->GetId(), TRUE));
    EXPECT_EQ(region.bar->GetFirstNeighbour(false), region.right->GetId());

    region.bar->ClearSplitObjects();
    EXPECT_FALSE(region.bar->HasNeighbours());
    // -1 stands for no neighbour on that side.
    EXPECT_EQ(region.bar->GetFirstNeighbour(true), -1);
    EXPECT_FALSE(region.bar->GetDragClipRect(&clip, 0, 0));  // an empty bar cannot move
}

TEST(ChartSplitter, SetsItsSizingCursorOnlyWithoutButtons)
{
    kxtest::ChartTestPage page(200, 100);
    SplitRegion region(page);
    EXPECT_TRUE(region.bar->OnSetCursor(0, 16, 50));
    EXPECT_EQ(GetCursor(), KxLoadCursorResource(kIdcCursorSplitVertical));
    // Rules out a match of two null handles, which would let the check above pass if the cursor
    // resource had failed to load.
    EXPECT_NE(GetCursor(), HCURSOR());
    // While a button is held the bar leaves the cursor alone and returns false.
    EXPECT_FALSE(region.bar->OnSetCursor(MK_LBUTTON, 16, 50));
}

// ---------------------------------------------------------------- chart device context
struct MemoryDc {
    // Gives each case a 20 by 20 bitmap to draw on, so pixels can be read back without a window.
    MemoryDc()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 20, 20);
        old = dc.SelectObject(&bitmap);
    }
    // The bitmap member is destroyed before the device context, and GDI does not delete a bitmap
    // that is still selected, so the old one goes back first.
    ~MemoryDc() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

// The first colours are what the test selects. The two swap flags and textOut are what the chart
// context must hold afterwards.
struct PrintCase {
    const char* name;
    bool printing;
    bool color;
    COLORREF pen;
    COLORREF brush;
    COLORREF text;
    bool penSwapped;
    bool brushSwapped;
    COLORREF textOut;
};

TEST(ChartDeviceContext, PrintingSwapsWhatWouldVanishOnPaper)
{
    const COLORREF white = RGB(255, 255, 255), black = 0, red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    // Colour printing replaces only what paper would lose: a white pen, a black brush and white
    // text. Printing without colour replaces every pen and brush tried here, so red text comes out
    // black. On screen nothing changes, whatever the colour setting.
    const PrintCase cases[] = {
        {"screen", false, true, white, black, white, false, false, white},
        {"screen, no colour", false, false, red, blue, red, false, false, red},
        {"colour: white pen, black brush", true, true, white, black, white, true, true, black},
        {"colour: other colours stay", true, true, red, blue, red, false, false, red},
        {"black and white", true, false, red, blue, red, true, true, black},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDc memory;
        memory.dc.m_bPrinting = c.printing;
        CPen pen(PS_SOLID, 1, c.pen);
        CBrush brush(c.brush);
        {
            CChartDC dc(&memory.dc);
            dc.SetPrintColor(c.color);
            dc.SelectPen(&pen);
            dc.SelectBrush(&brush);
            dc.SetTextColor(c.text);
            EXPECT_EQ(dc.GetCurrentPen()->m_hObject, (c.penSwapped ? GetPrintPen() : &pen)->m_hObject);
            EXPECT_EQ(dc.GetCurrentBrush()->m_hObject, (c.brushSwapped ? GetPrintBrush() : &brush)->m_hObject);
            EXPECT_EQ(dc.GetTextColor(), c.textOut);
            dc.SetBkColor(red);
            // The background colour becomes white only when printing without colour. The solid
            // fill below differs: black turns white in both printing modes.
            EXPECT_EQ(dc.GetBkColor(), c.printing && !c.color ? white : red);
            dc.FillSolidRect(0, 0, 5, 5, black);
            EXPECT_EQ(dc.GetPixel(2, 2), c.printing ? white : black);
            // The pen and brush above are destroyed while the memory context still exists.
            // Selecting stock objects first ensures that neither is deleted while selected.
            dc.SelectStockObject(BLACK_PEN);
            dc.SelectStockObject(WHITE_BRUSH);
        }
        // The attached object gave the handle back untouched.
        ASSERT_NE(memory.dc.GetSafeHdc(), HDC());
        memory.dc.FillSolidRect(10, 10, 2, 2, blue);
        EXPECT_EQ(memory.dc.GetPixel(10, 10), blue);
    }
}

// ---------------------------------------------------------------- hover tips
using Clock = std::chrono::steady_clock;
// Whole milliseconds on a steady clock, so a change of the system time cannot disturb the waits.
// The cast drops fractions.
long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A tip that waits before it shows. It needs a view and must be registered with the page. A test
// that frees it early has to unregister it first.
struct DelayedTip {
    explicit DelayedTip(kxtest::ChartTestPage& page) : tip(std::make_unique<CHoverTip>(CRect()))
    {
        tip->AddFlags(kFlagDelayedTip);
        tip->m_text = "成交量";
        tip->SetView(&page);
        page.RegisterObject(tip.get());
    }
    std::unique_ptr<CHoverTip> tip;
};

TEST(ChartHoverTip, ShowsAfterTheMouseRestedAndHidesThreeSecondsLater)
{
    kxtest::ChartTestPage page(300, 200);
    DelayedTip delayed(page);
    CHoverTip& tip = *delayed.tip;
    const CRect at(40, 40, 120, 60);
    tip.MoveTo(&at, &page);
    // A delayed tip is shifted by 10 units both ways from the rectangle given, and it takes that
    // place while still hidden.
    EXPECT_EQ(tip.Rect(), CRect(50, 50, 130, 70));
    EXPECT_EQ(tip.GetState(), 0);
    KxPumpMessagesFor(200);
    // Moving again, even to the same rectangle, restarts the wait. Had the first wait gone on, it
    // would end about 200 ms from here, inside the next 250 ms of pumping, and the following check
    // would fail.
    tip.MoveTo(&at, &page);
    const auto secondMove = Clock::now();
    KxPumpMessagesFor(250);
    EXPECT_EQ(tip.GetState(), 0);  // 450 ms after the first move, 250 after the second
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return tip.GetState() == 1; }, 2000));
    EXPECT_GE(MsSince(secondMove), 395);
    const auto shown = Clock::now();
    // The tip hides through the message loop too, so the test has to keep pumping. The limit of
    // 5000 ms only stops a hang; the lower bound below checks the duration.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return tip.GetState() == 0; }, 5000));
    EXPECT_GE(MsSince(shown), 2950);
}

TEST(ChartHoverTip, StaysHiddenWhenTheCursorMovedAndADeletedTipGetsNoCall)
{
    kxtest::ChartTestPage page(300, 200);
    DelayedTip delayed(page);
    const CRect at(40, 40, 120, 60);
    POINT cursor{};
    GetCursorPos(&cursor);
    delayed.tip->MoveTo(&at, &page);
    // Five pixels of movement during the wait are enough to keep the tip hidden. This moves the
    // real cursor of the session, which is why its position is saved before and restored after.
    SetCursorPos(cursor.x + 5, cursor.y);
    KxPumpMessagesFor(600);
    EXPECT_EQ(delayed.tip->GetState(), 0);
    SetCursorPos(cursor.x, cursor.y);

    DelayedTip deleted(page);
    deleted.tip->MoveTo(&at, &page);
    // The tip is unregistered while it is still alive and then freed with its wait pending.
    // Pumping for 600 ms outlasts that wait, so a late call would happen within this test.
    page.UnregisterObject(deleted.tip.get());
    deleted.tip.reset();
    KxPumpMessagesFor(600);  // the sanitizer reports a call on the freed tip
}

TEST(ChartHoverTip, ValueTipOpensUpwardNearTheBottom)
{
    kxtest::ChartTestPage page(400, 300);
    CHoverTip tip{CRect()};
    tip.AddFlags(kFlagValueTip);
    tip.m_text = "3051.22";
    CClientDC client(&page);
    CChartDC dc(&client);

    // The first rectangle has 200 units below its top and opens downward. The second starts at 292
    // on a page 300 high, which leaves 8 units, too few for the text, so the box opens upward.
    const struct {
        CRect given;
        bool upward;
    } cases[] = {{CRect(300, 100, 380, 300), false}, {CRect(300, 292, 380, 300), true}};
    for (const auto& c : cases) {
        tip.MoveTo(&c.given, &page);
        tip.Draw(&dc, nullptr);
        // Read only after Draw, which fits the box to its text: the first case is given a bottom
        // of 300 but ends above 130.
        const CRect drawn = tip.Rect();
        EXPECT_EQ(drawn.left, 300);
        EXPECT_EQ(drawn.right, 380);
        if (c.upward) {
            EXPECT_EQ(drawn.bottom, 292 + 2);  // the box ends at the given top, widened by 2
            EXPECT_LT(drawn.top, 280);
        } else {
            EXPECT_EQ(drawn.top, 99);
            EXPECT_LT(drawn.bottom, 130);
        }
        // Counts fill pixels inside the border. The loops cover Width - 2 by Height - 5 pixels,
        // and more than half must have the fill colour because the text covers some. For a box 80
        // by 20 that means more than 78 * 15 / 2 = 585.
        int filled = 0;
        for (int y = drawn.top + 2; y < drawn.bottom - 3; ++y)
            for (int x = drawn.left + 1; x < drawn.right - 1; ++x)
                filled += dc.GetPixel(x, y) == kAxisTipFill;
        EXPECT_GT(filled, (drawn.Width() - 2) * (drawn.Height() - 5) / 2);
    }
}

// A value tip that moves down the axis column: the place it was drawn at
// is repainted too, else its old tag stays on the axis.
TEST(ChartHoverTip, AMovedTipRepaintsThePlaceItLeft)
{
    kxtest::ChartTestPage page(400, 300);
    CHoverTip tip{CRect()};
    tip.AddFlags(kFlagValueTip);
    tip.m_text = "3051.22";
    tip.SetView(&page);
    CClientDC client(&page);
    CChartDC dc(&client);
    const CRect upper(300, 60, 380, 300);
    tip.MoveTo(&upper, &page);
    tip.Draw(&dc, nullptr);
    const CRect left = tip.Rect();
    // Clears the redraws caused by the first placing, so that only those of the second move count.
    page.redrawn.clear();
    const CRect lower(300, 200, 380, 300);
    tip.MoveTo(&lower, &page);
    // One single rectangle must cover the old place completely: its intersection with left has to
    // equal left. Partial cover, or two rectangles that cover it between them, does not pass.
    const bool repainted = std::any_of(page.redrawn.begin(), page.redrawn.end(), [&](const CRect& rect) {
        CRect both;
        return both.IntersectRect(&rect, &left) && both == left;
    });
    EXPECT_TRUE(repainted) << "the tag drawn at " << left.top << " stays on the axis";
}

TEST(ChartObjectGroup, MembersFollowTheGroupRectangleAndGoneMembersAreSkipped)
{
    kxtest::ChartTestPage page(300, 200);
    CCutBase cut{CRect(0, 0, 300, 200)};
    CKxDrawObj first(CRect(0, 0, 50, 50));
    CKxDrawObj second(CRect(100, 100, 150, 120));
    for (CKxDrawObj* member : {&first, &second}) {
        member->SetView(&page);
        cut.Children().push_back(member);
    }
    // The group works on this record: it fills in the null view and keeps the shared rectangle
    // there, so the record must outlive the group.
    ObjectGroupRecord record{&cut, nullptr, CRect(0, 0, 50, 50)};
    CObjectGroup group(CRect(), &page, &record);
    EXPECT_EQ(record.view, &page);
    EXPECT_TRUE(group.TestStyle(kStyleGroup));

    group.AddMember(first.GetId(), false);
    // With true the group grows to take in the new member: (0,0,50,50) joined with
    // (100,100,150,120) gives (0,0,150,120). Every member found then takes the whole group
    // rectangle, not a share of it.
    group.AddMember(second.GetId(), true);
    EXPECT_EQ(record.rect, CRect(0, 0, 150, 120));
    EXPECT_EQ(first.Rect(), CRect(0, 0, 150, 120));
    EXPECT_EQ(second.Rect(), CRect(0, 0, 150, 120));
    int16_t index = 0;
    // The return value only says whether the id was found. The position comes back through the
    // pointer.
    EXPECT_EQ(group.IndexOf(second.GetId(), &index), 1);
    EXPECT_EQ(index, 1);

    group.AddMember(999999, false);  // no child has it: skipped
    group.SetRect(CRect(10, 10, 20, 20));
    EXPECT_EQ(second.Rect(), CRect(10, 10, 20, 20));
    group.RemoveMember(first.GetId(), true);
    EXPECT_FALSE(group.Contains(first.GetId()));
    EXPECT_EQ(group.GetFirstMember(), second.GetId());
    // An id without an object stays in the member list, although laying out passes over it. So it
    // is still the last member here.
    EXPECT_EQ(group.GetLastMember(), 999999);
    EXPECT_EQ(group.GetMemberAt(5), -1);
}

TEST(ChartTitle, ReadsItsColourAtEveryPaintAndANullTextEmptiesIt)
{
    kxtest::ChartTestPage page(200, 40);
    COLORREF color = RGB(255, 255, 0);
    // The title keeps the address of color, not its value. The variable must therefore live as
    // long as the title, and changing it later needs no call to the title.
    CDrawTitle title(CRect(0, 0, 200, 40), "大盘分时走势", &color, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // Text edges are blended: a pixel counts when it is near the colour.
    const auto countColor = [&](COLORREF wanted) {
        // Each channel may be off by less than 60. Yellow and cyan differ by 255 in red and in
        // blue, so no pixel can count for both.
        const auto near = [](int a, int b) { return a > b - 60 && a < b + 60; };
        CClientDC client(&page);
        CChartDC dc(&client);
        // Painting black first removes the text of the previous call, which would otherwise be
        // counted again.
        dc.FillSolidRect(0, 0, 200, 40, 0);
        title.Draw(&dc, nullptr);
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                count += near(GetRValue(dc.GetPixel(x, y)), GetRValue(wanted)) &&
                         near(GetGValue(dc.GetPixel(x, y)), GetGValue(wanted)) &&
                         near(GetBValue(dc.GetPixel(x, y)), GetBValue(wanted));
        return count;
    };
    EXPECT_GT(countColor(RGB(255, 255, 0)), 20);
    color = RGB(0, 255, 255);
    EXPECT_EQ(countColor(RGB(255, 255, 0)), 0);
    EXPECT_GT(countColor(RGB(0, 255, 255)), 20);

    page.redrawn.clear();
    title.SetText(nullptr, &page);
    EXPECT_EQ(title.GetText(), "");
    // Setting the text asks the page for exactly one redraw, even when the new text is null.
    EXPECT_EQ(page.redrawn.size(), 1u);
    EXPECT_EQ(countColor(RGB(0, 255, 255)), 0);
}

// ---------------------------------------------------------------- the rendered page
// A minute region: two panes with frames and a price line, a splitter
// between them, a title above.
class PictureRegion : public CCutBase {
public:
    // Turns the tips on, since the test below asks this region for its value tip and needs one.
    PictureRegion() : CCutBase(CRect(0, 0, 400, 300)) { SetTipsOption(true); }

    void Draw(CChartDC* dc, const RECT* clip) override
    {
        CPublicData& settings = *GetPublicData();
        CPen frame(PS_SOLID, 1, settings.m_colors[21].GetColor());
        CPen price(PS_SOLID, 1, settings.m_colors[30].GetColor());
        // The old pen is kept and selected again before frame and price go out of scope, so the
        // context never holds a destroyed pen.
        CPen* old = dc->SelectPen(&frame);
        for (const CRect& pane : {CRect(4, 24, 340, 200), CRect(4, 205, 340, 296)}) {
            dc->MoveTo(pane.left, pane.top);
            dc->LineTo(pane.right, pane.top);
            dc->LineTo(pane.right, pane.bottom);
            dc->LineTo(pane.left, pane.bottom);
            dc->LineTo(pane.left, pane.top);
        }
        dc->SelectPen(&price);
        const POINT line[] = {{4, 120}, {60, 90}, {120, 130}, {180, 70}, {240, 100}, {300, 60}, {340, 80}};
        dc->Polyline(line, int(std::size(line)));
        dc->SelectPen(old);
        // Children are painted after the frames and the price line, in the order they were added,
        // so they cover what lies beneath. The cast is unchecked: each layout child must be a
        // CKxDrawObj.
        for (CKxBase* child : m_layoutChildren) {
            child->EraseBackground(dc);
            static_cast<CKxDrawObj*>(child)->Draw(dc, clip);
        }
    }
};

TEST(ChartPicture, ARegionWithSplitterTitleAndValueTip)
{
    kxtest::ChartTestPage page(400, 300);
    auto* region = new PictureRegion;
    CPublicData& settings = *GetPublicData();
    region->LayoutChildren().push_back(new CDrawTitle(CRect(4, 2, 340, 22), "大盘分时走势",
                                                      &settings.m_colors[46].m_color, DT_SINGLELINE | DT_CENTER));
    // The bar spans 201 to 204, in the gap between the pane that ends at 200 and the one that
    // starts at 205.
    region->LayoutChildren().push_back(new CDrawHorzSplitter(CRect(4, 201, 340, 204), &page, region));
    region->Attach(&page, TRUE);
    // The record carries the region, marked as owned, into the page's list. The test itself never
    // deletes the region.
    auto record = std::make_unique<ObjectRecord>();
    record->object = region;
    record->owned = true;
    page.GetObjectRecords().push_back(std::move(record));
    page.SetMainObject(region);

    CHoverTip* tip = region->GetValueTip();
    ASSERT_NE(tip, nullptr);
    tip->m_text = "3051.22";
    // Starts at 342, to the right of the panes' edge at 340, so the tip does not cover the frame.
    const CRect valueAt(342, 60, 398, 200);
    tip->MoveTo(&valueAt, &page);

    page.RedrawObject(nullptr);
    CBitmap shot;
    // Attach makes shot the owner of the captured handle. The picture is also saved beside the
    // program and stays there after the run.
    ASSERT_TRUE(shot.Attach(KxCaptureWindow(page.m_hWnd)));
    const std::string path = kx::GetProgramFolder() + "chart-objects.png";
    ASSERT_TRUE(KxSavePictureFile(shot, path.c_str(), KxPictureFormat::Png));

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&shot);
    EXPECT_EQ(dc.GetPixel(100, 202), RGB(255, 255, 255));  // the splitter bar
    // The searched area is 35 by 56 pixels, 1960 in all, and holds the tip whose top was set at
    // 60. More than 200 fill pixels show that the box was painted and not just its text.
    int tipPixels = 0;
    for (int y = 55; y < 90; ++y)
        for (int x = 342; x < 398; ++x)
            tipPixels += dc.GetPixel(x, y) == kAxisTipFill;
    EXPECT_GT(tipPixels, 200);
    dc.SelectObject(old);
}

}  // namespace
