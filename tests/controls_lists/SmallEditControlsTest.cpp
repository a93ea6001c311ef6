/*
 * Tests a pane divider, a progress bar with text, a link label, the unpacking of compressed
 * records and a guard object, independently of each other. The divider tests call the tracker's
 * mouse handlers directly and read the outcome from the messages logged by the owner window. The
 * progress test draws into a canvas, the link test puts a recording function in place of the
 * desktop open handler, and Record builds packets whose stated lengths can disagree with their
 * data.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "ControlRoutines.h"
#include "GuiTestSupport.h"
#include "InfoControls.h"
#include "PaneDividerTracker.h"
#include "kxplat/ByteAccess.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/ShellOpen.h"

namespace {

// ---------------------------------------------------------------- divider

class DividerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The panes leave x 100 to 106 free: a gap 6 wide with its centre at 103, where the drags
        // start.
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 300, 100)));
        owner.watch = {WM_DIVIDER_MOVED};
        ASSERT_TRUE(first.CreateAt(CRect(0, 0, 100, 100), &owner, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(second.CreateAt(CRect(106, 0, 300, 100), &owner, WS_CHILD | WS_VISIBLE));
        tracker.m_pOwner = &owner;
        tracker.m_nOrientation = CPaneDividerTracker::kSideBySide;
        tracker.SetFirstPane(&first);
        tracker.SetSecondPane(&second);
    }
    void Drag(CPoint from, CPoint to)
    {
        owner.log.clear();
        tracker.OnLButtonDown(MK_LBUTTON, &from);
        tracker.OnMouseMove(MK_LBUTTON, &to);
        tracker.OnLButtonUp(0, &to);
    }
    kxtest::LoggingWnd owner, first, second;
    CPaneDividerTracker tracker;
};

TEST_F(DividerTest, ADragReportsHowFarTheGapMovedClampedInsideTheOwner)
{
    struct Case {
        int toX;
        bool sent;
        LPARAM delta;
    };
    // Gap 6 wide: the gap stays between x 12 and 288.
    const Case cases[] = {{103, false, 0}, {130, true, 27}, {299, true, 288 - 103}, {2, true, 12 - 103}};
    // Nothing here moves the panes when the message arrives, so each case starts from the same gap
    // at 103. A drag to 299 stops at 288 and reports 185; one to 2 stops at 12 and reports -91.
    for (const Case& c : cases) {
        Drag(CPoint(103, 50), CPoint(c.toX, 50));
        const MSG moved = owner.Last(WM_DIVIDER_MOVED);
        EXPECT_EQ(moved.message != 0, c.sent) << c.toX;
        if (c.sent) {
            EXPECT_EQ(moved.wParam, 1u);
            EXPECT_EQ(moved.lParam, c.delta) << c.toX;
        }
        EXPECT_FALSE(tracker.IsTracking());
    }
}

TEST_F(DividerTest, WithoutBothPanesTheMouseIsIgnored)
{
    tracker.SetSecondPane(nullptr);
    // Done without Drag, because the tracking state has to be read between press and release.
    CPoint at(103, 50), to(150, 50);
    tracker.OnLButtonDown(MK_LBUTTON, &at);
    EXPECT_FALSE(tracker.IsTracking());
    tracker.OnLButtonUp(0, &to);
    EXPECT_EQ(owner.Last(WM_DIVIDER_MOVED).message, 0u);
}

TEST_F(DividerTest, MovingPanesShiftsTheNamedEdge)
{
    // The far edge of the first pane and the near edge of the second face the gap. Both move by
    // 20, from 100 to 120 and from 106 to 126, so the gap stays 6 wide.
    tracker.MovePane(&first, 20, CPaneDividerTracker::kFarEdge, TRUE);
    tracker.MovePane(&second, 20, CPaneDividerTracker::kNearEdge, TRUE);
    CRect a, b;
    first.GetWindowRect(&a);
    second.GetWindowRect(&b);
    owner.ScreenToClient(&a);
    owner.ScreenToClient(&b);
    EXPECT_EQ(a, CRect(0, 0, 120, 100));
    EXPECT_EQ(b, CRect(126, 0, 300, 100));
}

// ---------------------------------------------------------------- progress, link

TEST(TextProgressCtrl, HalfwayShowsThePercentageInBothColours)
{
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 40)));
    CTextProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &parent, 1));
    progress.m_crBar = RGB(0, 0, 200);
    progress.m_crRemaining = RGB(255, 255, 255);
    progress.m_crTextOverBar = RGB(255, 255, 0);
    progress.m_crTextOverRemaining = RGB(200, 0, 0);

    // A colour given to no part of the control, so a pixel still holding it was not painted.
    const COLORREF paper = RGB(1, 2, 3);
    progress.SetRange(0, 0);
    kxtest::TestCanvas empty(200, 20, paper);
    progress.DrawFace(&empty.dc, CRect(0, 0, 200, 20));
    EXPECT_EQ(empty.CountColor(paper), 200 * 20) << "an empty range draws nothing";

    progress.SetRange(0, 100);
    EXPECT_EQ(progress.SetPos(50), 0);
    kxtest::TestCanvas half(200, 20, paper);
    progress.DrawFace(&half.dc, CRect(0, 0, 200, 20));
    EXPECT_EQ(half.Pixel(5, 10), RGB(0, 0, 200));
    EXPECT_EQ(half.Pixel(195, 10), RGB(255, 255, 255));
    // "50%" straddles the middle: its left part over the bar in yellow, its
    // right part over the rest in red (text edges are smoothed, so by hue).
    int yellow = 0, red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = half.Pixel(x, y);
            // The thresholds count only pixels close to the text colour: an even blend of the red
            // (200, 0, 0) with white has green near 127 and is left out.
            yellow += x < 100 && GetRValue(c) > 150 && GetGValue(c) > 150 && GetBValue(c) < 120;
            red += x >= 100 && GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100;
        }
    EXPECT_GT(yellow, 0);
    EXPECT_GT(red, 0);
    EXPECT_EQ(half.BoundsOfOther(paper), CRect(0, 0, 200, 20));

    ::SetWindowText(progress.m_hWnd, "下载中");
    char text[16] = {};
    // A size of 5 leaves four bytes and the terminator, enough for two characters of two bytes
    // each.
    EXPECT_EQ(::GetWindowText(progress.m_hWnd, text, 5), 4) << "cut to the buffer on a whole character";
    EXPECT_STREQ(text, "下载");
}

TEST(LinkStatic, AClickOpensTheTargetOrElseTheWindowText)
{
    std::vector<std::string> opened;
    KxSetDesktopOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 60)));
    CLinkStatic link;
    ASSERT_TRUE(link.Create("www.example.com", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 180, 20), &parent, 2));
    kxtest::Click(link.m_hWnd, CPoint(10, 10));
    link.SetTarget("https://example.org/notice");
    kxtest::Click(link.m_hWnd, CPoint(10, 10));
    // The handler refers to the local vector, so it is removed before the ASSERT below can leave
    // the function.
    KxSetDesktopOpenHandler(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    // Searched for instead of compared, so the control is free to put a scheme in front.
    EXPECT_NE(opened[0].find("www.example.com"), std::string::npos);
    EXPECT_EQ(opened[1], "https://example.org/notice");
}

// ---------------------------------------------------------------- message-centre packets

std::vector<uint8_t> Record(const std::string& payload, int32_t statedUncompressed, int32_t extraCompressed = 0)
{
    // compressBound gives the worst case; compress then sets packedLength to the bytes really
    // used, and only those are copied.
    std::vector<uint8_t> packed(compressBound(uLong(payload.size())));
    uLongf packedLength = uLongf(packed.size());
    compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(payload.data()), uLong(payload.size()));
    std::vector<uint8_t> record(268 + packedLength, 0);
    // The header takes 268 bytes and ends with two 32-bit fields, the compressed length at 260 and
    // the uncompressed length at 264. extraCompressed falsifies the first while the data stays
    // whole.
    kx::WriteAt<int32_t>(record, 260, int32_t(packedLength) + extraCompressed);
    kx::WriteAt<int32_t>(record, 264, statedUncompressed);
    std::copy_n(packed.begin(), packedLength, record.begin() + 268);
    return record;
}

TEST(MsgCenterPacket, OnlyARecordWhoseLengthsHoldInflates)
{
    const std::string payload(500, 'x');
    const int32_t size = int32_t(payload.size());
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        bool unpacks;
    };
    // An extra of 1 claims one byte more than is there, and minus the packed size claims 0 bytes.
    // The 1 MiB case states 1048577 although the data still inflates to 500. The last record has
    // 100 bytes, too few to reach the length fields at 260.
    const Case cases[] = {
        {"whole", Record(payload, size), true},
        {"inflated size differs", Record(payload, size + 1), false},
        {"compressed length past the end", Record(payload, size, 1), false},
        {"no compressed data", Record(payload, size, -int32_t(Record(payload, size).size() - 268)), false},
        {"over 1 MiB", Record(payload, (1 << 20) + 1), false},
        {"shorter than its header", std::vector<uint8_t>(100, 0), false},
    };
    for (const Case& c : cases) {
        const auto unpacked = UnpackMsgCenterPacket(c.record.data(), c.record.size());
        EXPECT_EQ(unpacked.has_value(), c.unpacks) << c.what;
        if (unpacked)
            EXPECT_EQ(std::string(unpacked->begin(), unpacked->end()), payload);
    }
}

TEST(MultiPeriodDialogGuard, HoldsTheDialogBackWhileItLives)
{
    EXPECT_TRUE(MultiPeriodDialogGuard::IsDialogAllowed());
    {
        // The inner block ends the guard's life before the last check, which shows that its
        // destructor allows the dialog again.
        MultiPeriodDialogGuard guard;
        EXPECT_FALSE(MultiPeriodDialogGuard::IsDialogAllowed());
    }
    EXPECT_TRUE(MultiPeriodDialogGuard::IsDialogAllowed());
}

}  // namespace
