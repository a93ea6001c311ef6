// The minute chart with overlaid securities and the three-day chart painted
// into PNGs; the overlay picked by a right click on its name is removed by
// the popup chosen with keys.
#include "FrameTestSupport.h"
#include "TrendTestSupport.h"

#include <FigureTestSupport.h>
#include <MinuteFigures.h>
#include <RequestBatch.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <QMenu>

#include <cmath>

namespace {

using namespace trendtest;

const StockCodeInfo& ListedStock(const char* code)
{
    StockCode key{};
    key.marketType = 0x1101;
    std::memcpy(key.code, code, 6);
    return *GetStock(&key, false);
}

// An overlay's day: the region's shape scaled to its own close, shifted.
MinuteScript OverlayMinutes(int32_t close, double phase)
{
    MinuteScript minutes;
    uint32_t cumulative = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const double t = slot / 240.0;
        const double change = 0.012 * std::sin(t * 4.0 + phase) + 0.0008 * std::sin(slot * 0.9);
        cumulative += 3000 + uint32_t(1000 * std::fabs(std::sin(slot * 0.7)));
        minutes.emplace_back(int32_t(close * (1 + change)), cumulative);
    }
    return minutes;
}

std::vector<uint8_t> OverlayAnswer(const CDrawTOverlay& figure, const StockCodeInfo& stock, const MinuteScript& m)
{
    std::vector<uint8_t> bytes = MinuteAnswerBytes(uint8_t(GetRequestSerial()), figure.GetRequesterKey(),
                                                   stock.code, m);
    Put<uint16_t>(bytes, 0, 0x0302);
    return bytes;
}

class TrendPictures : public TrendPageTest {
protected:
    // The region's day with two overlaid securities, laid out over the page.
    void ShowWithTwoOverlays()
    {
        Build(48, kAShare);
        auto own = MinuteAnswer(RealisticMinutes(kSlots));
        Deliver(own);
        double phase = 0;
        for (const char* code : {"600001", "600002"}) {
            const StockCodeInfo& stock = ListedStock(code);
            CDrawTOverlay* figure = region->AddOverlay(&stock, page.get());
            ASSERT_NE(figure, nullptr);
            auto answer = OverlayAnswer(*figure, stock, OverlayMinutes(stock.prevClose, phase += 1.7));
            Deliver(answer);
        }
        RECT area{0, 0, 1024, 600};
        region->Layout(&area, page.get(), 0);
    }

    // Lays the region out, paints its price pane into the canvas and writes
    // it as the PNG; answers the title row above the pane's plot.
    RECT PaintPricePane(kxfigtest::Canvas& canvas, const char* fileName)
    {
        RECT area{0, 0, 1024, 600};
        region->Layout(&area, page.get(), 0);
        region->Figure(CCutStockTrend::kPriceFigure)->Draw(&canvas.dc, nullptr);
        const std::string path = kx::GetProgramFolder() + fileName;
        EXPECT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
        const RECT plot = region->Figure(CCutStockTrend::kPriceFigure)->GetPainter()->GetPlotRect();
        return RECT{plot.left, 0, plot.right, plot.top};
    }

    // The pixels of the colour in the price pane's plot, every figure drawn.
    int PlotPixelsOf(COLORREF colour) const
    {
        kxfigtest::Canvas canvas(1024, 600, GetChartColorItem(4)->m_color);
        for (CKxBase* child : region->LayoutChildren())
            if (auto* drawable = dynamic_cast<CKxDrawObj*>(child); drawable && drawable->GetState() != 0)
                drawable->Draw(&canvas.dc, nullptr);
        return canvas.Count(CRect(region->Figure(CCutStockTrend::kPriceFigure)->GetPainter()->GetPlotRect()), colour);
    }
};

TEST_F(TrendPictures, OverlaysShowInTheirPensAndAreRemovedByNameAndByDelete)
{
    ShowWithTwoOverlays();
    SavePicture("stock-minute-overlays.png");
    const auto& overlays = region->Overlays();
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[0]->figure->GetLineColour(), GetTrendLineColour(7));
    EXPECT_EQ(overlays[1]->figure->GetLineColour(), GetTrendLineColour(8));

    // The second name ends the title line; a right click on it picks it.
    const RECT plot = region->Figure(CCutStockTrend::kPriceFigure)->GetPainter()->GetPlotRect();
    const POINT price{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
    region->HitTest(price.x, price.y, page.get(), FALSE, 0);
    const POINT second{region->GetTitleEnd() - 3, int(plot.top) + 5};
    kxframetest::WhenPopupOpens([](QMenu* menu) {
        ASSERT_EQ(menu->actions().size(), 1);
        kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Return});
    });
    EXPECT_EQ(region->OnRButtonUp(0, second.x, second.y, page.get(), 0), 1);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0]->stock.code, ListedStock("600001").code);

    // Away from the names the page shows its own menu.
    EXPECT_EQ(region->OnRButtonUp(0, price.x, price.y, page.get(), 0), 0);
    // Delete, which the page handles, removes the rest.
    region->RemoveAllOverlays(true);
    EXPECT_TRUE(overlays.empty());
}

// The page paints the region after its panes, and the region draws the
// cursor's lines: a repaint after a push brings them back over the panes,
// where the next move of the cursor erases them by drawing them again.
TEST_F(TrendPictures, ARepaintBringsTheCursorLinesBackOverThePanes)
{
    Build(48, kAShare);
    const MinuteScript minutes = RealisticMinutes(120);
    auto own = MinuteAnswer(minutes);
    Deliver(own);
    const CKxMinuteFigure* price = region->Figure(CCutStockTrend::kPriceFigure);
    const RECT plot = price->GetPainter()->GetPlotRect();
    const COLORREF background = GetChartColorItem(4)->m_color;
    // The columns of the price plot that a dotted line of the XOR pen crosses.
    const auto cursorColumns = [&] {
        kxfigtest::Canvas canvas(1024, 600, background);
        for (CKxBase* object : page->GetObjectList())
            if (auto* drawable = dynamic_cast<CKxDrawObj*>(object); drawable && drawable->GetState() != 0)
                drawable->Draw(&canvas.dc, nullptr);
        const COLORREF crossed = GetChartColorItem(55)->GetColor() ^ background;
        std::vector<int> columns;
        for (int x = plot.left + 1; x < plot.right - 1; ++x)
            if (canvas.Count(RECT{x, plot.top, x + 1, plot.bottom}, crossed) > (plot.bottom - plot.top) / 4)
                columns.push_back(x);
        return columns;
    };
    EXPECT_TRUE(cursorColumns().empty()) << "no cursor yet";

    ASSERT_EQ(page->DeliverKey(VK_LEFT, 1, 0), 1);
    ASSERT_EQ(region->GetCursorMinute(), 119);
    auto push = CommonPushBytes(kAShare.code, 120, minutes.back().first + 20, minutes.back().second + 500);
    Deliver(push);
    ASSERT_EQ(region->Series().filled, 121);
    EXPECT_EQ(cursorColumns(), std::vector<int>{int(price->m_pBarPos[119].x)});
}

// A left click on an overlay's name in the title line selects it: its line
// then carries the selection marks. A click below the names picks nothing.
TEST_F(TrendPictures, ALeftClickOnAnOverlaysNameMarksItsLine)
{
    ShowWithTwoOverlays();
    SavePicture("stock-minute-overlays.png");  // draws the title line, whose end places the names
    const auto& overlays = region->Overlays();
    ASSERT_EQ(overlays.size(), 2u);
    // The marks are inverted squares: over the background they show its inverse.
    const COLORREF marks = GetChartColorItem(4)->m_color ^ 0xFFFFFF;
    const int plain = PlotPixelsOf(marks);
    const RECT plot = region->Figure(CCutStockTrend::kPriceFigure)->GetPainter()->GetPlotRect();

    region->OnLButtonDown(MK_LBUTTON, region->GetTitleEnd() - 3, int(plot.top) + 40, 0);
    EXPECT_EQ(CCutStockTrend::SelectedOverlay(), -1) << "below the title strip";
    region->OnLButtonDown(MK_LBUTTON, region->GetTitleEnd() - 3, int(plot.top) + 5, 0);
    EXPECT_EQ(CCutStockTrend::SelectedOverlay(), 1);
    EXPECT_GT(PlotPixelsOf(marks), plain + 100) << "the selected line carries its marks";
    CCutStockTrend::SelectOverlay(-1);
}

// A small chart linked into another page's panel titles itself with the
// security's quote: name, price, change and percent in the colour of the
// day's direction, and the last trade's lots in the colour of "现手".
TEST_F(TrendPictures, ALinkedChartTitlesItselfWithItsQuote)
{
    page->SetViewFlags(kViewPanelLinked, false);
    Build(48, kAShare);
    const MinuteScript minutes = RealisticMinutes(kSlots);
    auto own = MinuteAnswer(minutes);
    // The day's quote: its last price, and the last trade's 2,300 shares.
    constexpr size_t kCurrentVolumeAt = 20 + 4, kLastAt = 44 + 12;
    Put<int32_t>(own, kLastAt, minutes.back().first);
    Put<int32_t>(own, kCurrentVolumeAt, 2300);
    Deliver(own);
    kxfigtest::Canvas canvas(1024, 600, GetChartColorItem(4)->m_color);
    const RECT titleRow = PaintPricePane(canvas, "stock-minute-linked-title.png");
    EXPECT_GT(canvas.Count(titleRow, GetChartColorItem(13)->GetColor()), 0) << "the lots in the colour of 现手";
    const int32_t last = region->CurrentDay().Quote().last;
    const int direction = last > kClose ? 9 : last < kClose ? 10 : 11;
    EXPECT_GT(canvas.Count(titleRow, GetChartColorItem(direction)->GetColor()), 0) << "the quote in its direction";
}

// The fund view's title row names the lines of its first line map, the
// traded price and the IOPV line by default, each in its line's colour.
TEST_F(TrendPictures, TheFundViewTitlesItsLinesInTheirColours)
{
    Build(52, kAShare);
    auto own = MinuteAnswer(RealisticMinutes(kSlots));
    Deliver(own);
    kxfigtest::Canvas canvas(1024, 600, GetChartColorItem(4)->m_color);
    const RECT titleRow = PaintPricePane(canvas, "stock-minute-fund-lines.png");
    for (const int16_t key : {0, 26})
        EXPECT_GT(canvas.Count(titleRow, GetTrendLineColour(key)->GetColor()), 0) << "the name of line " << key;
}

TEST_F(TrendPictures, ThreeDaysWithTheirDatesOnTheTimeAxis)
{
    Build(48, kAShare, kTrendMultiDay);
    region->SetEarlierDays(2);
    const auto requester = region->GetRequesterKey();
    int32_t close = kClose;
    int32_t drift = 0;
    for (int32_t date : {20241212, 20241213, 20241216}) {
        MinuteScript minutes = RealisticMinutes(kSlots);
        for (auto& minute : minutes)
            minute.first += drift;
        drift += 60;
        std::vector<uint8_t> answer(140 + minutes.size() * 20);
        Put<uint16_t>(answer, 0, 0x0304);
        answer[2] = uint8_t(GetRequestSerial());
        Put<uint32_t>(answer, 4, requester);
        Put<StockCode>(answer, 8, kAShare.code);
        Put<int32_t>(answer, 16, date);
        Put<int32_t>(answer, 20, close);
        Put<int16_t>(answer, 136, int16_t(minutes.size()));
        for (size_t i = 0; i < minutes.size(); ++i) {
            Put<int32_t>(answer, 140 + i * 20, minutes[i].first);
            Put<uint32_t>(answer, 140 + i * 20 + 4, minutes[i].second);
        }
        Deliver(answer);
        close = minutes.back().first;
    }
    ASSERT_EQ(region->LoadedDays().size(), 2u);
    EXPECT_EQ(region->Series().SlotCount(), 3 * region->GetDayMinutes());
    RECT area{0, 0, 1024, 600};
    region->Layout(&area, page.get(), 0);
    SavePicture("stock-minute-3days.png");
}

}  // namespace
