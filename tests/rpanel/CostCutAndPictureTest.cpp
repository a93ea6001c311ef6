// The cost-distribution region with its linked figure, and the picture
// object of the K-line page.
#include "RPanelTestSupport.h"

#include <ChartDC.h>
#include <ChartTestPage.h>
#include <CutRCost.h>
#include <DrawPicture.h>
#include <DrawTechKLine.h>
#include <FigurePainter.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace rpaneltest;

// The linked figures live in the shared data manager, so both slots are cleared after each test.
// The figures themselves belong to the owned list, while the objects list holds plain pointers to
// them.
class CostCut : public ::testing::Test {
protected:
    void TearDown() override
    {
        DataManager().SetLinkedCostFigure(0, nullptr);
        DataManager().SetLinkedCostFigure(1, nullptr);
    }
    std::unique_ptr<CCutRCost> Make(int kind)
    {
        // Kind 0 gets figure 40008 and any other kind 40041. The caller owns the region but not
        // its figure, which goes into the fixture's lists and outlives the region.
        auto cut = std::make_unique<CCutRCost>(CRect(), nullptr, &page, kind);
        cut->AddFigure(kind == 0 ? 40008 : 40041, &objects, &owned);
        return cut;
    }

    kxtest::ChartTestPage page{300, 400};
    std::vector<CKxBase*> objects;
    std::vector<std::unique_ptr<CKxBase>> owned;
};

TEST_F(CostCut, SecondFigureFillsTheUpperTwoThirds)
{
    const auto cut = Make(1);
    // Integer division sets the height: 300 * 2 / 3 = 200 and 100 * 2 / 3 = 66, rounded down. The
    // top stays at 10, so the free third lies below the figure.
    for (const auto& [height, figureHeight] : {std::pair{300, 200}, {100, 66}}) {
        const CRect rect(0, 10, 200, 10 + height);
        ASSERT_NE(cut->MoveTo(&rect, &page), 0);
        RECT placed;
        cut->Figure()->GetRect(&placed);
        EXPECT_EQ(placed.top, 10);
        EXPECT_EQ(placed.bottom - placed.top, figureHeight) << height;
    }
    EXPECT_EQ(static_cast<CDrawTechKLine*>(cut->Figure())->GetKind(), 0x2002);
}

TEST_F(CostCut, FiguresArePaintedAsCostPanes)
{
    const auto first = Make(0);
    const auto second = Make(1);
    const uint32_t firstStyle = static_cast<CDrawTechKLine*>(first->Figure())->GetPainter()->m_dwStyle;
    const uint32_t secondStyle = static_cast<CDrawTechKLine*>(second->Figure())->GetPainter()->m_dwStyle;
    // The mask picks out four style bits: 0x20000 and 0x100 must be set, 0x40000 and 0x40 clear.
    // For the second figure the mask also takes in 0x10000 and 0x10, which must be clear too.
    EXPECT_EQ(firstStyle & 0x60140u, 0x20100u);
    EXPECT_EQ(secondStyle & 0x70150u, 0x20100u);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(owned.size(), 2u);
    // A kind other than 0 and 1 creates no figure, even for an id that works for kind 0.
    CCutRCost other(CRect(), nullptr, &page, 2);
    EXPECT_EQ(other.CreateFigure(40008), nullptr);
}

TEST_F(CostCut, KindTableRegistersTheFigureAndTheDestructorClearsOnlyItsOwnSlot)
{
    auto first = Make(0);
    auto second = Make(1);
    // The call for table 0 returns the region itself but still links its figure in slot 0. The
    // call for 40041 returns the figure and links it in slot 1.
    EXPECT_EQ(first->GetKindTable(0), first.get());
    EXPECT_EQ(DataManager().GetLinkedCostFigure(0), first->Figure());
    EXPECT_EQ(second->GetKindTable(40041), second->Figure());
    EXPECT_EQ(DataManager().GetLinkedCostFigure(1), second->Figure());

    // Destroying the second region clears slot 1. Slot 0 must keep the first figure, whose region
    // is still alive.
    second.reset();
    EXPECT_EQ(DataManager().GetLinkedCostFigure(1), nullptr);
    EXPECT_EQ(DataManager().GetLinkedCostFigure(0), first->Figure());
}

// Global because the builder lambda below captures nothing.
int g_levelColourBuilds = 0;

TEST_F(CostCut, ViewMessagesRebuildTheLevelColoursOfTheFirstKindOnly)
{
    const LevelColorsBuilder previous = SetLevelColorsBuilder([] { ++g_levelColourBuilds; });
    const auto first = Make(0);
    const auto second = Make(1);
    // Both regions get the same message, so a count of 1 means that only the first one reacted.
    first->OnViewMessage(&page, 0x401, 0);
    second->OnViewMessage(&page, 0x401, 0);
    EXPECT_EQ(g_levelColourBuilds, 1);
    SetLevelColorsBuilder(previous);
}

// ---------------------------------------------------------------- picture

constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// A black canvas with the picture, filled red, drawn onto it.
class PictureCanvas {
public:
    explicit PictureCanvas(CDrawPicture& picture, CKxView* view)
    {
        memory.CreateCompatibleDC(nullptr);
        canvas.CreateCompatibleBitmap(&memory, 300, 300);
        old = memory.SelectObject(&canvas);
        memory.FillSolidRect(0, 0, 300, 300, kBlack);
        // Creates the bitmap before the first draw, so that the test can fill it. The fill of 150
        // by 120 matches the size of the rectangle both tests use.
        picture.CreateBitmap(view, 0);
        CDC painter;
        painter.CreateCompatibleDC(&memory);
        CBitmap* previous = painter.SelectObject(picture.Bitmap());
        painter.FillSolidRect(0, 0, 150, 120, kRed);
        // A bitmap can be selected into only one device context at a time, so it is released here
        // for the picture's own drawing.
        painter.SelectObject(previous);
    }
    // Takes the canvas bitmap out of the context before the members are destroyed, since a bitmap
    // can't be deleted while it is selected.
    ~PictureCanvas() { memory.SelectObject(old); }
    COLORREF At(int x, int y) const { return memory.GetPixel(x, y); }

    CDC memory;
    CBitmap canvas;
    CBitmap* old = nullptr;
};

TEST(Picture, BitmapOfTheRectangleDrawnFourPixelsLarger)
{
    kxtest::ChartTestPage page{300, 300};
    CDrawPicture picture(CRect(77, 21, 227, 141));
    EXPECT_EQ(picture.GetState(), 0);
    PictureCanvas canvas(picture, &page);
    BITMAP size{};
    picture.Bitmap()->GetBitmap(&size);
    // The bitmap has the rectangle's own size, 227 - 77 by 141 - 21. The four extra pixels come
    // only from stretching it while drawing.
    EXPECT_EQ(size.bmWidth, 150);
    EXPECT_EQ(size.bmHeight, 120);

    CChartDC dc(&canvas.memory);
    picture.Draw(&dc, nullptr);
    EXPECT_EQ(canvas.At(100, 100), kBlack) << "hidden: nothing, not even the frame";
    EXPECT_EQ(canvas.At(77, 60), kBlack);

    picture.SetState(1, nullptr);
    picture.Refresh(&page, &dc);
    EXPECT_EQ(canvas.At(100, 100), kRed);
    EXPECT_EQ(canvas.At(77 + 152, 100), kRed) << "stretched past the right edge";
    EXPECT_EQ(canvas.At(100, 21 + 121), kRed) << "and past the bottom";
    // Stretched to 154 pixels, the picture covers x from 77 to 230, so 231 is the first column
    // left black.
    EXPECT_EQ(canvas.At(77 + 154, 100), kBlack);
    EXPECT_EQ(canvas.At(77, 60), kWhite) << "left frame line";
    // The frame is drawn over the stretched picture, so red pixels remain outside its right line:
    // x = 228 is white and 229 is red.
    EXPECT_EQ(canvas.At(77 + 151, 60), kWhite) << "right frame line, one past the edge";
    EXPECT_EQ(canvas.At(120, 21), kWhite) << "top frame line";
    EXPECT_EQ(canvas.At(120, 141 + 2), kWhite) << "bottom frame line under the stretch";
}

TEST(Picture, FrameLinesFollowTheirFlags)
{
    kxtest::ChartTestPage page{300, 300};
    CDrawPicture picture(CRect(77, 21, 227, 141));
    picture.RemoveFlags(kPictureFrameAll);
    picture.AddFlags(kPictureFrameTop);
    PictureCanvas canvas(picture, &page);
    picture.SetState(1, nullptr);
    CChartDC dc(&canvas.memory);
    picture.Draw(&dc, nullptr);
    EXPECT_EQ(canvas.At(120, 21), kWhite);
    // Red and not black: the picture itself is still drawn in column 77, and only the white line
    // is missing.
    EXPECT_EQ(canvas.At(77, 60), kRed) << "no left line";
}

}  // namespace
