// The figure base: its transforms, statistics and title, and the user's
// drawing tools with their creation, commands, stored form and tracking.
#include "FigureTestSupport.h"

#include <ChartTestPage.h>
#include <CutBase.h>
#include <ObjectGroup.h>
#include <DayRecord.h>

#include <kxplat/File.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using kxfigtest::TestTool;

// Five slots 62 pixels apart from x 10 over a 250 x 100 chart.
std::unique_ptr<CKxMinuteFigure> SlotFigure()
{
    // m_nSlotCount and m_pBarPos are filled by hand and must agree. The slots start at x 10, 72,
    // 134, 196 and 258, so the last one lies past the chart's right edge at 250.
    auto figure = std::make_unique<CKxMinuteFigure>(CRect(0, 0, 250, 100), CRect());
    figure->m_nSlotCount = 5;
    for (int i = 0; i < 5; ++i)
        figure->m_pBarPos.push_back(BarPosition{float(10 + 62 * i), i});
    return figure;
}

// Expected values follow from the slot positions and the chart height: x is the slot's start plus
// half the 62 pixel step, and y grows downwards from the maximum to the minimum.
TEST(FigureTransforms, ValuesMapToPointsAndPointsToIndexes)
{
    auto figure = SlotFigure();
    figure->m_valueMin = SeriesValue(10.0);
    figure->m_valueMax = SeriesValue(10.5);
    // Slot 0 starts at 10, and half a step of 31 gives x 41. The range is only 0.5 here, so all
    // three values fall on the bottom edge, y 100, instead of spreading over the height.
    for (double value : {10.0, 10.25, 10.5})
        EXPECT_EQ(CPoint(figure->ValueToPoint(0, value)), CPoint(41, 100)) << value;  // a range below one unit
    // With a range of 10 the value 15 lies halfway up, at y 50, and slot 2 gives x 134 + 31 = 165.
    // An empty range cannot be scaled and yields the point (-1, -1).
    figure->m_valueMax = SeriesValue(20.0);
    EXPECT_EQ(CPoint(figure->ValueToPoint(2, 15.0)), CPoint(165, 50));
    figure->m_valueMax = SeriesValue(10.0);
    EXPECT_EQ(CPoint(figure->ValueToPoint(0, 10.0)), CPoint(-1, -1));

    // With false, a point belongs to the slot whose step it falls in, so x 139 is in slot 2, which
    // starts at 134. With true the nearest start wins: x 50 is 40 from slot 0 but 22 from slot 1,
    // and x 5 still counts as slot 0.
    EXPECT_EQ(figure->PointToIndex(9, 50, false), -1);  // one pixel left of slot 0
    EXPECT_EQ(figure->PointToIndex(10, 50, false), 0);
    EXPECT_EQ(figure->PointToIndex(10 + 62 * 2 + 5, 50, false), 2);
    EXPECT_EQ(figure->PointToIndex(50, 50, true), 1);
    EXPECT_EQ(figure->PointToIndex(5, 50, true), 0);
    EXPECT_EQ(figure->PointToIndex(50, 100, true), -1);  // the bottom edge is outside

    // Three bars go with four tick positions, so an index equal to m_nBarCount is still valid and
    // the next one gives -1. Fractions are cut off: 50.5 becomes 50.
    figure->m_nBarCount = 3;
    figure->m_pTickX = {0.0f, 50.5f, 100.0f, 150.0f};
    EXPECT_EQ(figure->GetTickX(3), 150);
    EXPECT_EQ(figure->GetTickX(4), -1);
    EXPECT_EQ(figure->GetTickX(1), 50);
    // The limit is the slot count and not the chart's width, so slot 4 answers 258 although the
    // chart ends at 250.
    EXPECT_FLOAT_EQ(figure->IndexToX(5), -1.0f);
    EXPECT_FLOAT_EQ(figure->IndexToX(4), 258.0f);
    // x 75 lies in slot 1, from 72 to 134; x 400 is beyond the last slot, which ends at 258 + 62 =
    // 320.
    EXPECT_EQ(figure->XToIndex(figure->m_pBarPos.data(), 62, 75), 1);
    EXPECT_EQ(figure->XToIndex(figure->m_pBarPos.data(), 62, 400), -1);

    // A figure without slots or ticks must answer -1 everywhere, even for an index such as 1e300
    // that no int can hold.
    CKxMinuteFigure empty(CRect(0, 0, 250, 100), CRect());
    EXPECT_EQ(empty.PointToIndex(10, 10, false), -1);
    EXPECT_EQ(empty.GetTickX(0), -1);
    EXPECT_EQ(CPoint(empty.ValueToPoint(1e300, 1.0)).x, -1);
}

TEST(FigureTransforms, LayoutClampsTheChartAndValuesFollowThePlot)
{
    CKxMinuteFigure figure(CRect(0, 0, 400, 300), CRect(5, 6, 7, 8));
    // The second constructor argument holds margins, not a position: the right edge is 400 - 7 =
    // 393 and the bottom 300 - 8 = 292.
    EXPECT_EQ(CRect(figure.m_rcChart), CRect(5, 6, 393, 292));
    EXPECT_EQ(figure.GetFlags() & kFigureFlag, kFigureFlag);
    EXPECT_EQ(figure.Layout(CRect(), nullptr, 2), 1);
    // A rectangle wholly left of the origin collapses to zero width at x 0 while its top and
    // bottom are kept.
    EXPECT_EQ(figure.Layout(CRect(-20, 10, -5, 40), nullptr, 0), 1);
    EXPECT_EQ(CRect(figure.m_rcChart), CRect(0, 10, 0, 40));

    auto painted = kxfigtest::MakeFigure(CRect(0, 0, 400, 300));
    painted->m_valueMin = SeriesValue(0.0);
    painted->m_valueMax = SeriesValue(300.0);
    // Values run against y: with 300 units over the 300 pixel height, y 100 means 300 - 100 = 200,
    // and a rectangle's top holds the larger value.
    EXPECT_DOUBLE_EQ(painted->PointToValue(100, 100).value, 200.0);
    const FigureValueRect values = painted->RectToValues(CRect(0, 0, 10, 300), nullptr, nullptr);
    EXPECT_DOUBLE_EQ(values.topLeft.value, 300.0);
    EXPECT_DOUBLE_EQ(values.bottomRight.value, 0.0);
}

TEST(FigureStatistics, ExtremesSumsAndMaxima)
{
    // The field numbers passed below count the record's members from zero, with date as 0: 2 is
    // the high, 3 the low and 4 the close. A close of 2147483647 stands for an invalid value.
    const auto day = [](int32_t date, int32_t high, int32_t low, int32_t close) {
        return DayRecord{date, 0, high, low, close, 0, 0, 0, 0, 0, 0};
    };
    const std::vector<DayRecord> days = {day(20240102, 12, 8, 10), day(20240103, 15, 9, 11),
                                         day(0, 99, 1, 12),        day(20240105, 15, 9, 2147483647),
                                         day(20240106, 14, 7, 13)};
    CKxMinuteFigure figure(CRect(0, 0, 10, 10), CRect());
    int highIndex = -1, lowIndex = -1;
    int32_t high = 0, low = 0;
    figure.FindHighLow(2, days.data(), 0, 5, highIndex, lowIndex, high, low);
    EXPECT_EQ(high, 15);
    EXPECT_EQ(highIndex, 1);  // the first of the equal highs; the dateless record is skipped
    // Zero is below each low in the list, so an answer of 7 proves that the search does not start
    // from the caller's old value.
    low = 0;
    figure.FindHighLow(3, days.data(), 0, 5, highIndex, lowIndex, high, low);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(lowIndex, 4);

    double sum = 0;
    // Both ends of the range are included, so 3 to 3 is the one record with the invalid close.
    // With nothing valid to add, the sum becomes -2147483648 and not 0.
    figure.SumDayField(4, days.data(), 3, 3, sum);
    EXPECT_EQ(sum, -2147483648.0);  // only invalid values
    // 10 + 11 + 12 + 13 = 46: the dateless record's 12 counts, and only the invalid close is left
    // out. The reversed range after it is treated as empty.
    figure.SumDayField(4, days.data(), 0, 4, sum);  // no date test here
    EXPECT_EQ(sum, 46.0);
    figure.SumDayField(4, days.data(), 4, 0, sum);
    EXPECT_EQ(sum, -2147483648.0);

    const std::vector<int32_t> values = {5, 2147483647, -3, 9};
    int32_t min = 100;
    // The invalid 2147483647 must not win as the maximum. The minimum comes back through the last
    // argument.
    EXPECT_EQ(figure.MaxOfRange(values.data(), 0, 4, 0, min), 9);
    EXPECT_EQ(min, -3);
    EXPECT_EQ(figure.MaxDeviation(values.data(), 0, 1, 10, 1), 5);
    // The expected 5 is 9 - 4; the value -3 is 7 away from 4 and does not raise the result. A null
    // list gives 0.
    EXPECT_EQ(figure.MaxDeviation(values.data(), 2, 4, 4, 0), 5);
    EXPECT_EQ(figure.MaxDeviation(nullptr, 0, 4, 4, 0), 0);
    double step = 7;
    // Until a row count is set the step is left as the caller had it, which avoids a division by
    // zero; with four rows, 100 / 4 gives 25.
    figure.CalcRowStep(100, step);
    EXPECT_EQ(step, 7);
    figure.m_nRowCount = 4;
    figure.CalcRowStep(100, step);
    EXPECT_EQ(step, 25);
}

TEST(FigureTitle, TitleTakesThePaneAndDecimalsTheSettingsMaximum)
{
    CKxMinuteFigure figure(CRect(0, 0, 10, 10), CRect());
    // The pane number is set before the title, which takes it as a suffix, and TitleContains
    // searches the joined text, so "CD2" matches across the seam.
    figure.SetPane(2);
    figure.SetTitle("MACD");
    EXPECT_EQ(figure.GetTitle(), "MACD2");
    EXPECT_TRUE(figure.TitleContains("CD2"));
    EXPECT_FALSE(figure.TitleContains("KDJ"));

    // The decimals expected below depend on this shared setting: with a last argument of 1 the 5
    // is cut to the limit of 3, with 0 it stays 5.
    ASSERT_EQ(GetPublicData()->m_nKLineParamLimit, 3);
    figure.SetDisplayParams(100, 5, 1);
    EXPECT_EQ(figure.m_nVolumeUnit, 100);
    EXPECT_EQ(figure.m_nDecimals, 3);
    figure.SetDisplayParams(100, 5, 0);
    EXPECT_EQ(figure.m_nDecimals, 5);
    EXPECT_EQ(figure.m_titleSet.colour, GetChartColorItem(4)->GetInverseColor());
}

// A page, a figure on it and the test tools installed for the test.
class FigureTools : public ::testing::Test {
protected:
    FigureTools() : page(400, 300)
    {
        // The factory is shared state outside the fixture, so the destructor has to take it out
        // again for the tests that follow.
        SetDrawingToolFactory(kxfigtest::MakeTestTool);
        figure = std::make_unique<CKxMinuteFigure>(CRect(0, 0, 400, 300), CRect());
        figure->SetView(&page);
    }
    ~FigureTools() override
    {
        // Members are destroyed only after the destructor's body, so the figure must be released
        // by hand before the count of live tools can be checked.
        figure.reset();
        EXPECT_EQ(TestTool::live, 0);  // the figure frees its tools
        SetDrawingToolFactory(nullptr);
    }

    std::vector<uint8_t> Store(CKxMinuteFigure& from)
    {
        CMemFile file;
        {
            // The archive buffers its output and writes the rest when it closes, so its block has
            // to end before the file's bytes are read.
            CArchive ar(&file, CArchive::store);
            from.Serialize(ar);
        }
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetLength());
    }
    // The bytes are taken by value because the file works on a writable buffer, which must stay
    // alive until the archive is done.
    void Load(CKxMinuteFigure& into, std::vector<uint8_t> bytes)
    {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        into.Serialize(ar);
    }
    // The cast holds because the installed factory makes nothing but TestTool; at() throws on a
    // bad index instead of reading past the list.
    TestTool* Tool(size_t i) const { return static_cast<TestTool*>(figure->Tools().at(i)); }

    kxtest::ChartTestPage page;
    std::unique_ptr<CKxMinuteFigure> figure;
};

TEST_F(FigureTools, APendingCommandCreatesOneToolOfItsKind)
{
    // The test factory ignores the type id it is given, so the id and name checked below must be
    // set outside the tool. This kind starts 100 x 100 from the press point.
    page.SetToolCommand(30301);
    EXPECT_EQ(figure->HitTest(50, 60, &page, TRUE, 0), kToolCaptured);
    ASSERT_EQ(figure->Tools().size(), 1u);
    EXPECT_EQ(Tool(0)->GetTypeId(), 30301);
    EXPECT_EQ(Tool(0)->GetToolName(), "线性回归带");
    EXPECT_EQ(Tool(0)->Rect(), CRect(50, 60, 150, 160));
    EXPECT_EQ(Tool(0)->GetOwnerFigure(), figure.get());
    EXPECT_EQ(figure->GetSelectedTool(), Tool(0));
    EXPECT_EQ(figure->GetToolHandle(), 2);
    // The lock replaces the command once the tool exists. Without it, each further hit test of the
    // same drag would create another tool.
    EXPECT_EQ(page.GetToolCommand(), kToolCreationLock);
    EXPECT_EQ(figure->HitTest(70, 80, &page, TRUE, 0), 0);  // the same drag creates nothing more
    EXPECT_EQ(figure->Tools().size(), 1u);

    // A new command replaces the lock. The arrow kind starts at a fixed 12 x 18, hence the corner
    // (17, 23).
    page.SetToolCommand(30309);
    EXPECT_EQ(figure->HitTest(5, 5, &page, TRUE, 0), kToolCaptured);
    EXPECT_EQ(Tool(1)->Rect(), CRect(5, 5, 17, 23));
    EXPECT_EQ(Tool(1)->GetToolName(), "向上箭头");
    EXPECT_EQ(figure->GetToolHandle(), 5);

    // The arrow's own corner lies at (5, 5), so the 0 also shows that an unknown pending command
    // keeps the press from selecting the tool there.
    page.SetToolCommand(30291);  // a command that names no tool
    EXPECT_EQ(figure->HitTest(5, 5, &page, TRUE, 0), 0);
    EXPECT_EQ(figure->Tools().size(), 2u);
    EXPECT_EQ(figure->HitTest(5, 5, nullptr, TRUE, 0), 0);
}

TEST_F(FigureTools, PressesSelectToolsAndCommandsDuplicateAndDeleteThem)
{
    page.SetToolCommand(30294);
    figure->HitTest(10, 10, &page, TRUE, 0);
    // Clearing the command also removes the creation lock, so the following presses select instead
    // of create.
    page.SetToolCommand(0);
    Tool(0)->mark = 7;
    EXPECT_EQ(figure->HitTest(200, 200, &page, TRUE, 0), 0);  // nothing there, no bar either
    EXPECT_EQ(figure->GetSelectedTool(), nullptr);
    EXPECT_EQ(figure->DoToolCommand(&page, 1, FALSE), 0);  // nothing selected
    // One pixel off in each direction is still within the three pixels that TestTool accepts
    // around its corner.
    EXPECT_EQ(figure->HitTest(11, 9, &page, TRUE, 0), kToolCaptured);
    EXPECT_EQ(figure->GetSelectedTool(), Tool(0));

    // Command 1 duplicates the selected tool 10 pixels right and down, from (10, 10) to (20, 20),
    // keeps its mark and type, and moves the selection to the copy.
    EXPECT_EQ(figure->DoToolCommand(&page, 1, FALSE), 1);
    ASSERT_EQ(figure->Tools().size(), 2u);
    EXPECT_EQ(Tool(1)->Rect(), CRect(20, 20, 120, 120));
    EXPECT_EQ(Tool(1)->mark, 7);
    EXPECT_EQ(Tool(1)->GetTypeId(), 30294);
    EXPECT_EQ(figure->GetSelectedTool(), Tool(1));
    EXPECT_EQ(figure->DoToolCommand(&page, 6, TRUE), 2);

    // The pointer is kept to prove that the delete key removes the selected copy and leaves the
    // first tool's object in place.
    TestTool* original = Tool(0);
    EXPECT_EQ(figure->OnKeyDown(VK_DELETE, 1, 0, &page), 1);
    ASSERT_EQ(figure->Tools().size(), 1u);
    EXPECT_EQ(Tool(0), original);
    EXPECT_EQ(figure->GetSelectedTool(), nullptr);
    EXPECT_EQ(figure->OnKeyDown(VK_DELETE, 1, 0, &page), 0);

    // Command 3 empties the list with nothing selected. Commands 3 and 4 answer 0 once no tool is
    // left, while 5 still answers 1 but needs a view.
    EXPECT_EQ(figure->DoToolCommand(&page, 4, TRUE), 1);
    EXPECT_EQ(figure->DoToolCommand(&page, 3, TRUE), 1);
    EXPECT_TRUE(figure->Tools().empty());
    EXPECT_EQ(figure->DoToolCommand(&page, 3, TRUE), 0);
    EXPECT_EQ(figure->DoToolCommand(&page, 4, TRUE), 0);
    EXPECT_EQ(figure->DoToolCommand(&page, 5, TRUE), 1);
    EXPECT_EQ(figure->DoToolCommand(nullptr, 5, TRUE), 0);
}

TEST_F(FigureTools, TheStoredFormIsTheCountThenEachTypeIdAndItsData)
{
    page.SetToolCommand(30301);
    figure->HitTest(50, 60, &page, TRUE, 0);
    Tool(0)->mark = 9;
    const std::vector<uint8_t> bytes = Store(*figure);
    // Four bytes of count, four of type id, then TestTool's four 32-bit edges and its mark byte,
    // 16 + 1 = 17.
    ASSERT_EQ(bytes.size(), 4u + 4u + 17u);
    int32_t count = 0, typeId = 0;
    std::memcpy(&count, bytes.data(), 4);
    std::memcpy(&typeId, bytes.data() + 4, 4);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(typeId, 30301);

    CKxMinuteFigure loaded(CRect(0, 0, 400, 300), CRect());
    loaded.SetView(&page);
    Load(loaded, bytes);
    ASSERT_EQ(loaded.Tools().size(), 1u);
    const auto* tool = static_cast<const TestTool*>(loaded.Tools()[0]);
    EXPECT_EQ(tool->GetTypeId(), 30301);
    // The name is not among the stored bytes, so loading must derive it from the type id.
    EXPECT_EQ(tool->GetToolName(), "线性回归带");
    EXPECT_EQ(tool->Rect(), CRect(50, 60, 150, 160));
    EXPECT_EQ(tool->mark, 9);
    EXPECT_EQ(tool->GetOwnerFigure(), &loaded);
    EXPECT_EQ(tool->GetOwnerView(), &page);

    // An unknown kind stops the list; the tools read before it stay.
    std::vector<uint8_t> forged = bytes;
    // This is the low byte of the count: the list now claims three tools, of which the second has
    // an unknown id.
    forged[0] = 3;
    const int32_t unknown = 12345;
    forged.insert(forged.end(), reinterpret_cast<const uint8_t*>(&unknown),
                  reinterpret_cast<const uint8_t*>(&unknown) + 4);
    // The filler exceeds another tool's 17 bytes, so loading stops because of the unknown id and
    // not because the data ran out.
    forged.insert(forged.end(), 40, 0xEE);
    CKxMinuteFigure partial(CRect(0, 0, 400, 300), CRect());
    Load(partial, forged);
    EXPECT_EQ(partial.Tools().size(), 1u);

    // A count past the bytes there fails the archive without leaking.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 5);
    // Dropping 5 of 25 bytes leaves 12 of the tool's 17, so reading fails at its bottom edge. A
    // half-read tool that was not freed would show in the fixture's live count.
    CKxMinuteFigure cut(CRect(0, 0, 400, 300), CRect());
    EXPECT_THROW(Load(cut, truncated), CArchiveException);
    EXPECT_TRUE(cut.Tools().empty());
}

// A figure that records the range its tracking ends with.
class RecordingFigure : public CKxMinuteFigure {
public:
    RecordingFigure() : CKxMinuteFigure(CRect(0, 0, 400, 300), CRect()) {}
    int OnTrackRect(int x1, int y1, int x2, int y2, int kind) override
    {
        tracked.push_back({x1, y1, x2, y2, kind});
        return 1;
    }
    std::vector<std::array<int, 5>> tracked;
};

TEST(FigureTracking, ARightButtonDragEndsInARectangleSelection)
{
    kxtest::ChartTestPage page(400, 300);
    RecordingFigure figure;
    figure.SetView(&page);
    page.SetToolCommand(kToolCommandSelect);

    // The whole drag is queued beforehand, because one call of TrackSelection consumes the
    // messages up to the button's release.
    page.PostMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(150, 40));
    page.PostMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(60, 120));
    page.PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(60, 120));
    TrackRecord drag;
    drag.mode = 2;
    drag.start = POINT{100, 80};
    EXPECT_EQ(figure.TrackSelection(drag), 1);
    ASSERT_EQ(figure.tracked.size(), 1u);
    // The two corners are swapped as pairs to order x, so y may run backwards: the release at (60,
    // 120) comes before the start at (100, 80).
    EXPECT_EQ(figure.tracked[0], (std::array<int, 5>{60, 120, 100, 80, kTrackRectangle}));  // left to right
    EXPECT_EQ(page.GetToolCommand(), 0);

    // A click that does not move, and an Escape, select nothing.
    page.PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(100, 80));
    EXPECT_EQ(figure.TrackSelection(drag), 0);
    page.PostMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(150, 40));
    page.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(figure.TrackSelection(drag), 0);
    EXPECT_EQ(figure.tracked.size(), 1u);

    // The pending select command: a press starts the band, left-button mode 0.
    page.SetToolCommand(kToolCommandSelect);
    page.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 90));
    page.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(120, 90));
    // The hit test runs the tracking itself and returns -1 when it is over, unlike the
    // kToolCaptured of a drawing tool.
    EXPECT_EQ(figure.HitTest(100, 80, &page, TRUE, 0), -1);
    ASSERT_EQ(figure.tracked.size(), 2u);
    EXPECT_EQ(figure.tracked[1], (std::array<int, 5>{100, 80, 120, 90, 0}));
}

// A pane whose indicator object is itself.
class TechFigure : public CKxMinuteFigure, public CTechObjectLink {
public:
    TechFigure() : CKxMinuteFigure(CRect(0, 0, 100, 100), CRect()) {}
    CTechObjectLink* GetTechObject() override { return this; }
    uint32_t GetTechFlags() const override { return flags; }
    // Bits are only added here, so the test assigns flags anew before it tries another kind of
    // mark.
    void AddTechFlags(uint32_t mask) override { flags |= mask; }
    int32_t GetOutputLineCount() const override { return 3; }
    ValuePoint GetExtremePoint(int which) override
    {
        ValuePoint point;
        point.index = which;
        return point;
    }
    uint32_t flags = 0;
};

TEST(FigureIndicator, MarkStripsOfTheIndicatorAnswerHitsAndTakeTheirCode)
{
    TechFigure figure;
    CFigurePainter& painter = *figure.GetPainter();
    const CRect mark(10, 10, 50, 30);
    // The mark spans y 10 to 30. Hits at 40 and 46 lie below it and count, while y 20 inside the
    // mark does not. The plain hit adds 0x20000000; the one carrying 0x4000 leaves the flags
    // alone.
    figure.flags = 0x2;  // selection marks: the strip below
    EXPECT_EQ(painter.HitTestShape(0x40000 | 0x4000, POINT{20, 40}, mark, 0), 1);
    EXPECT_EQ(figure.flags, 0x2u);
    EXPECT_EQ(painter.HitTestShape(0x40000, POINT{20, 20}, mark, 0), 0);
    EXPECT_EQ(painter.HitTestShape(0x40000, POINT{20, 46}, mark, 0), 1);
    EXPECT_EQ(figure.flags, 0x20000002u);
    figure.flags = 0x4;  // trade marks: above for the last line, below for the one before
    EXPECT_EQ(painter.HitTestShape(0x40000, POINT{20, 0}, mark, 2), 1);
    EXPECT_EQ(figure.flags, 0x80000004u);
    EXPECT_EQ(painter.HitTestShape(0x40000, POINT{20, 0}, mark, 1), 0);
    figure.flags = 0x1;
    EXPECT_EQ(painter.HitTestShape(0x40000, POINT{20, 20}, mark, 0), 0);
    EXPECT_EQ(painter.GetExtremePoint(1).index, 1);
}

TEST(FigureGroups, GroupLoopsChangeTheirFiguresPainterStyle)
{
    CCutBase region(CRect(0, 0, 100, 100));
    auto first = std::make_unique<CKxMinuteFigure>(CRect(0, 0, 100, 50), CRect());
    auto second = std::make_unique<CKxMinuteFigure>(CRect(0, 50, 100, 100), CRect());
    CKxBase notFigure{CRect()};
    region.Children() = {first.get(), second.get(), &notFigure};
    ObjectGroupRecord record{&region, nullptr, CRect(0, 0, 100, 100)};
    CObjectGroup group(CRect(), nullptr, &record);
    group.AddMember(first->GetId(), false);
    // Members are named by id and found among the region's children. This one is no figure and has
    // no painter, so the loops must pass over it.
    group.AddMember(notFigure.GetId(), false);

    // The three calls build on each other: the first adds bits, the second removes bits, and mode
    // 2 replaces the whole style.
    group.SetFigureFlags(kPainterFill);
    EXPECT_EQ(first->GetPainter()->m_dwStyle, kPainterDefaultStyle | kPainterFill);
    EXPECT_EQ(second->GetPainter()->m_dwStyle, kPainterDefaultStyle);
    group.ClearFigureFlags(kPainterLeftScale);
    EXPECT_EQ(first->GetPainter()->m_dwStyle, (kPainterDefaultStyle | kPainterFill) & ~kPainterLeftScale);
    group.ChangePainterFlags(2, kPainterFrame);
    EXPECT_EQ(first->GetPainter()->m_dwStyle, kPainterFrame);

    std::vector<CObjectGroup*> groups = {&group};
    // The painter gets pointers to both lists, so they must outlive its use of them; it needs them
    // to find its own figure's group.
    first->GetPainter()->AttachContext(&region.Children(), &groups);
    second->GetPainter()->AttachContext(&region.Children(), &groups);
    EXPECT_TRUE(first->GetPainter()->IsCurrentFigureGrouped());
    EXPECT_FALSE(second->GetPainter()->IsCurrentFigureGrouped());
    // Locals are destroyed in reverse order, so the region outlives the objects its list points to
    // and must not keep the pointers.
    region.Children().clear();
}

TEST(FigureGroups, RegionChangesEveryDataFiguresPainterStyle)
{
    CCutBase region(CRect(0, 0, 100, 100));
    CKxMinuteFigure first(CRect(0, 0, 100, 50), CRect());
    CKxMinuteFigure second(CRect(0, 50, 100, 100), CRect());
    CKxBase notFigure{CRect()};
    // The plain object stands between the figures to show that the loop skips it and goes on
    // rather than stopping there.
    region.DataChildren() = {&first, &notFigure, &second};

    // The first mask is added and the second removed; the result counts only the figures changed,
    // 2 of 3 children.
    EXPECT_EQ(region.SetFigureFlags(kPainterFill, kPainterLeftScale, 0), 2);
    for (CKxMinuteFigure* figure : {&first, &second})
        EXPECT_EQ(figure->GetPainter()->m_dwStyle, (kPainterDefaultStyle | kPainterFill) & ~kPainterLeftScale);
    region.DataChildren().clear();
}

}  // namespace
