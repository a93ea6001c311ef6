// Pictures, the drawing records of single bars and the records drawn once
// for the whole pane.
#include "TitleTestSupport.h"

#include <PainterPictures.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

namespace {

using namespace kxtitletest;

// Checks what the painters leave on a canvas by reading and counting pixels. The picture tests
// write small one-colour files under the program folder and load or draw them by path, through a
// cache that can outlive the file. The primitive tests send one record at a time through
// PrimitiveFixture, which wraps kind, points, bytes, text and number in a FormulaPrimitive between
// BeginDraw and EndDraw. The last two tests fill the record of a series value by hand and call
// DrawBigSmallOrders directly. Undrawn pixels are black, so on a reused canvas earlier output
// still counts.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLine = RGB(255, 255, 255);

// A picture file of one colour under the program folder; removed afterwards.
class PictureFile {
public:
    PictureFile(const std::string& relative, int width, int height, COLORREF colour, KxPictureFormat format)
        : m_path(kx::GetProgramFolder() + relative)
    {
        // The folders down to the file are made before saving, because the tests use subfolders
        // such as ExternDll\Pic that need not exist yet. They stay behind afterwards, since the
        // destructor removes the file alone.
        kx::CreateFolderChain(kx::FolderOf(m_path));
        Canvas canvas(width, height, colour);
        canvas.dc.SelectObject(static_cast<CBitmap*>(nullptr));
        EXPECT_TRUE(KxSavePictureFile(canvas.Bitmap(), m_path.c_str(), format));
    }
    ~PictureFile() { kx::DeleteFilePath(m_path); }
    // Copying is forbidden because the destructor deletes the file: a copy going out of scope
    // would remove it while the other object still relies on it.
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

TEST(Pictures, APathIsReadOnceAndModeOneKeepsTheCorner)
{
    const COLORREF colour = RGB(10, 200, 30);
    const ChartPicture* first = nullptr;
    {
        // The inner scope ends the file's life before the second load, so an equal pointer further
        // down can come from the cache but not from a fresh read.
        PictureFile file("pictures\\once.png", 30, 20, colour, KxPictureFormat::Png);
        first = kxpicture::LoadPicture(file.Path(), RGB(255, 0, 255));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->width, 30);
        EXPECT_EQ(first->height, 20);
    }
    // The file is gone: the cache answers.
    const std::string path = kx::GetProgramFolder() + "pictures\\once.png";
    EXPECT_EQ(kxpicture::LoadPicture(path, RGB(255, 0, 255)), first);

    struct Case {
        int mode;
        int left;
    };
    // Each mode places the same 30 x 20 picture for x = 100. Mode 1 fills columns 100 to 129; mode
    // 0 fills 81 to 110. The rows run from 50 to 69 in both, which gives 30 * 20 = 600 pixels, and
    // the return value is the picture's width.
    for (const Case c : {Case{1, 100}, Case{0, 81}}) {
        Canvas canvas(300, 200);
        EXPECT_EQ(kxpicture::DrawPictureFile(path, &canvas.dc, 100, 50, RGB(255, 0, 255), c.mode), 30);
        EXPECT_EQ(canvas.At(c.left, 50), colour) << c.mode;
        EXPECT_EQ(canvas.At(c.left + 29, 69), colour) << c.mode;
        EXPECT_EQ(canvas.At(c.left - 1, 50), kBlack) << c.mode;
        EXPECT_EQ(canvas.Count(CRect(0, 0, 300, 200), colour), 600) << c.mode;
    }
}

TEST(Pictures, KeyColourIsTransparentAndBadFilesDrawNothing)
{
    const COLORREF key = RGB(255, 0, 255);
    PictureFile keyed("pictures\\keyed.png", 8, 8, key, KxPictureFormat::Png);
    Canvas canvas(50, 50);
    // The whole picture is in the key colour, so all 50 * 50 = 2500 canvas pixels stay black, yet
    // the width 8 is still returned. A caller can thus tell a fully transparent picture from a
    // missing one, which returns 0.
    EXPECT_EQ(kxpicture::DrawPictureFile(keyed.Path(), &canvas.dc, 20, 20, key, 1), 8);
    EXPECT_EQ(canvas.Count(CRect(0, 0, 50, 50), kBlack), 2500);

    const std::string missing = kx::GetProgramFolder() + "pictures\\missing.png";
    EXPECT_EQ(kxpicture::LoadPicture(missing, key), nullptr);
    EXPECT_EQ(kxpicture::DrawPictureFile(missing, &canvas.dc, 20, 20, key, 1), 0);

    // Paths that climb with a parent step, start at a root or name a drive are refused. Both slash
    // directions count as a root. A plain relative path is put behind the program folder.
    for (const char* refused : {"..\\x.png", "a\\..\\..\\x.png", "\\etc\\x.png", "/etc/x.png", "C:\\x.png", ""})
        EXPECT_EQ(kxpicture::ResolveFormulaPicture(refused), "") << refused;
    EXPECT_EQ(kxpicture::ResolveFormulaPicture("pic\\a.png"), kx::GetProgramFolder() + "pic\\a.png");
}

TEST(Pictures, TheLeastRecentlyUsedPictureLeavesAFullCache)
{
    // The files are held by pointer because PictureFile can be neither copied nor moved, which a
    // growing vector would need.
    std::vector<std::unique_ptr<PictureFile>> files;
    // A failed ASSERT inside the lambda leaves the lambda only; the test itself goes on with the
    // next load.
    const auto load = [&files](size_t n) {
        files.push_back(std::make_unique<PictureFile>(kx::Format("pictures\\lru%zu.png", n), 2, 2, RGB(1, 2, 3),
                                                      KxPictureFormat::Png));
        ASSERT_NE(kxpicture::LoadPicture(files.back()->Path(), 0), nullptr);
    };
    // This fills the cache to its limit, so that one more picture has to push another out.
    for (size_t n = 0; n < kxpicture::kMaxCachedPictures; ++n)
        load(n);
    ASSERT_NE(kxpicture::LoadPicture(files[0]->Path(), 0), nullptr);  // used again: the second is the oldest
    load(kxpicture::kMaxCachedPictures);
    // The paths are copied now because clearing the vector destroys the objects that hold them. It
    // also deletes the files, so a picture that has left the cache cannot be read again and its
    // load returns null.
    const std::string first = files[0]->Path();
    const std::string second = files[1]->Path();
    files.clear();  // only the cache holds them now
    EXPECT_NE(kxpicture::LoadPicture(first, 0), nullptr);
    EXPECT_EQ(kxpicture::LoadPicture(second, 0), nullptr);
}

// The high half of the last argument widens the bitmap and the low bit goes with centring. With 10
// in the high half the 15 columns become 25, and the left edge lands on 100 - 5 - 7 = 88, so the
// row runs from 88 to 112 around x = 100. With 0 the bitmap keeps its size and x is its left edge.
TEST(Pictures, SkinBitmapsCentreOnXWhenWidened)
{
    Canvas canvas(200, 100);
    auto figure = MakeFigure(CRect(0, 0, 200, 100));
    CFigurePainter& painter = *figure->GetPainter();
    // The shipped close button of face 4: 15 x 15 with a grey border.
    ASSERT_TRUE(painter.DrawBitmapFile(&canvas.dc, 100, 10, "TechCancle1.bmp", 4, 1 | (10 << 16)));
    EXPECT_EQ(canvas.At(100 - 5 - 7, 10), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(100 - 5 - 8, 10), kBlack);
    EXPECT_EQ(canvas.Count(CRect(0, 10, 200, 11), RGB(128, 128, 128)), 25);
    ASSERT_TRUE(painter.DrawBitmapFile(&canvas.dc, 20, 50, "TechCancle2.bmp", 4, 0));
    EXPECT_EQ(canvas.At(20, 50), RGB(128, 128, 128));
    // A number without a bitmap is reported by the return value, as nothing can be drawn for it.
    EXPECT_FALSE(painter.DrawNumberedBitmap(&canvas.dc, 20, 50, 7, 4, 0));
}

// A figure whose painter draws records on a 400 x 300 canvas.
struct PrimitiveFixture {
    // The line item is a solid white pen of width 1, so lines and sticks show as pure kLine pixels
    // that can be counted exactly.
    PrimitiveFixture() : figure(MakeFigure(CRect(0, 0, 400, 300))), canvas(400, 300)
    {
        line.m_color = kLine;
        line.m_value1 = PS_SOLID;
        line.m_value2 = 1;
    }
    // Draws one record in a drawing pass of its own. The kind goes into attributes[0] and the
    // given bytes follow from attributes[1]; the ones left out keep what SeriesValueExt starts
    // with. Repeated calls add to the same canvas. The bar width handed over is 8 pixels.
    void Draw(uint8_t kind, POINT from, POINT to, std::initializer_list<uint8_t> bytes = {}, const char* text = nullptr,
              double number = 0, uint32_t style = 0)
    {
        SeriesValueExt ext;
        ext.attributes[0] = kind;
        int i = 1;
        for (uint8_t b : bytes)
            ext.attributes[i++] = b;
        ext.number = number;
        ext.SetText(text);
        CFigurePainter& painter = *figure->GetPainter();
        // The pen is selected after BeginDraw and taken out again before EndDraw. It is a local
        // object, so it must not stay selected in the canvas when the method returns.
        painter.BeginDraw(&canvas.dc);
        CPen pen(PS_SOLID, 1, kLine);
        CPen* old = canvas.dc.SelectObject(&pen);
        painter.DrawFormulaPrimitives(FormulaPrimitive{style, &line, from, to, &ext, 3, 8.0f});
        canvas.dc.SelectObject(old);
        painter.EndDraw();
    }
    // Counts whatever is not black, in any colour, because smoothed text has edge pixels that
    // match no fixed colour.
    int Drawn(const RECT& area) const
    {
        return (area.right - area.left) * (area.bottom - area.top) - canvas.Count(area, kBlack);
    }
    int All() const { return Drawn(CRect(0, 0, 400, 300)); }
    // Returns a reference into the painter, so a later change of the plot area shows through it as
    // well.
    const PlotArea& Plot() const { return figure->GetPainter()->m_plot; }

    std::unique_ptr<CKxMinuteFigure> figure;
    Canvas canvas;
    ColorItem line;
};

TEST(DrawingPrimitives, IconNumbersPickTheirPictures)
{
    ScopedIconList icons;
    struct Case {
        uint8_t number;
        int picture;
    };
    // Numbers 1 to 16 fit 134 minus the number: 5 gives 129 and 16 gives 118. The larger 40 ends
    // at the same picture as 16, and 0 has a picture of its own, 106.
    for (const Case c : {Case{5, 129}, Case{1, 133}, Case{16, 118}, Case{40, 118}, Case{0, 106}}) {
        PrimitiveFixture f;
        f.Draw(1, POINT{200, 100}, POINT{200, 100}, {c.number});
        // The icon starts at 200 - 7 = 193, so x = 201 lies inside it and x = 192 is the first
        // column to its left.
        EXPECT_EQ(IconAt(f.canvas, 200 - 7 + 8, 108), c.picture) << int(c.number);
        EXPECT_EQ(IconAt(f.canvas, 200 - 8, 108), -1) << int(c.number);
    }
}

TEST(DrawingPrimitives, IconNumbersAbove100DrawThePictureFolder)
{
    ScopedIconList icons;
    const COLORREF small = RGB(1, 200, 3);
    const COLORREF last = RGB(4, 5, 200);
    PictureFile s("ExternDll\\Pic\\s.png", 12, 12, small, KxPictureFormat::Png);
    PictureFile sp2("ExternDll\\Pic\\SP2.png", 12, 12, last, KxPictureFormat::Png);
    PrimitiveFixture f;
    // Number 102 draws s.png and 150 draws SP2.png. The 12 pixel pictures start 10 pixels left of
    // the point: 190 is coloured and 189 is still black.
    f.Draw(1, POINT{200, 100}, POINT{200, 100}, {102});
    EXPECT_EQ(f.canvas.At(190, 100), small);
    EXPECT_EQ(f.canvas.At(189, 100), kBlack);
    f.Draw(1, POINT{200, 200}, POINT{200, 200}, {150});
    EXPECT_EQ(f.canvas.At(190, 200), last);
}

TEST(DrawingPrimitives, IconFilesTryTheZoomLevelFirstAndStayInsideTheProgramFolder)
{
    ScopedIconList icons;
    const COLORREF zoomed = RGB(200, 1, 1);
    const COLORREF plain = RGB(1, 1, 200);
    // Only the plain file exists during the first draw, which forces the fallback. The zoomed file
    // is created later, just before the draw that should prefer it.
    PictureFile a("icons\\a.bmp", 12, 12, plain, KxPictureFormat::Bmp);
    PrimitiveFixture f;
    f.figure->m_nZoomLevel = 7;
    f.Draw(1, POINT{100, 200}, POINT{100, 200}, {0}, "icons\\a.bmp");
    EXPECT_EQ(f.canvas.At(100, 205), plain);  // no a7.bmp
    f.figure->m_nZoomLevel = 8;
    PictureFile a8("icons\\a8.bmp", 12, 12, zoomed, KxPictureFormat::Bmp);
    f.Draw(1, POINT{200, 100}, POINT{200, 100}, {0}, "icons\\a.bmp");
    EXPECT_EQ(f.canvas.At(200, 105), zoomed);

    PrimitiveFixture refused;
    // The file does exist and icons\..\x.png leads to it, so an empty canvas shows that the path
    // was refused for its parent step and not for a missing file. The numbered icon for 0 is not
    // drawn in its place either.
    PictureFile outside("x.png", 12, 12, plain, KxPictureFormat::Png);
    refused.Draw(1, POINT{200, 100}, POINT{200, 100}, {0}, "icons\\..\\x.png");
    EXPECT_EQ(refused.All(), 0);
}

TEST(DrawingPrimitives, LinesNeedASecondPointToTheRightAndExtendToTheEdges)
{
    // The first end point equals the start and the second lies to its left. Neither draws so much
    // as an end square, although the last byte asks for extensions.
    for (const POINT to : {POINT{150, 100}, POINT{120, 140}}) {
        PrimitiveFixture f;
        f.Draw(2, POINT{150, 100}, to, {0, 0, 3});
        EXPECT_EQ(f.All(), 0) << to.x;
    }
    PrimitiveFixture f;
    const PlotArea& plot = f.Plot();
    // Steep: 10 pixels right for every 50 up; both extensions end on the top and bottom edges.
    f.Draw(2, POINT{200, 150}, POINT{210, 100}, {0, 0, 3});
    // The line moves one column for five rows. Even at the canvas edges it would be at x = 230 for
    // y = 0 and x = 170 for y = 300, so both ends fall between 150 and 260 and the side edges stay
    // empty.
    EXPECT_GT(f.Drawn(CRect(150, plot.top, 260, plot.top + 2)), 0);
    EXPECT_GT(f.Drawn(CRect(150, plot.bottom - 1, 260, plot.bottom + 1)), 0);
    EXPECT_EQ(f.Drawn(CRect(plot.left, 0, plot.left + 1, 300)), 0);
    EXPECT_EQ(f.Drawn(CRect(plot.right - 1, 0, plot.right + 1, 300)), 0);
    // On row 148 the line itself is at about x = 200, so a lit pixel at x = 198 can only belong to
    // the square.
    EXPECT_EQ(f.canvas.At(200 - 2, 150 - 2), kLine);  // the end squares
}

TEST(DrawingPrimitives, NarrowSticksStillShowOnePixelColumn)
{
    PrimitiveFixture f;
    f.Draw(5, POINT{100, 100}, POINT{100, 150}, {0});
    // Width code 0 would give no width at all, but the stick still fills column 100 over its 50
    // rows, and nothing spills to the left.
    EXPECT_EQ(f.Drawn(CRect(100, 100, 101, 150)), 50);
    EXPECT_EQ(f.Drawn(CRect(0, 0, 100, 300)), 0);

    PrimitiveFixture wide;  // width code 80: one whole bar of 8 pixels
    wide.Draw(5, POINT{100, 100}, POINT{100, 150}, {80});
    // The bar of 8 pixels lights 9 pixels in the row, one more than its nominal width.
    EXPECT_EQ(wide.Drawn(CRect(90, 120, 110, 121)), 9);
}

TEST(DrawingPrimitives, TextsStayInsideThePlot)
{
    PrimitiveFixture f;
    const PlotArea& plot = f.Plot();
    // The text would start 2 pixels before the plot's right edge and run out of it. It is moved
    // left instead, so that the last 5 columns of the plot stay free.
    f.Draw(3, POINT{plot.right - 2, 100}, POINT{plot.right - 2, 100}, {}, "买入信号");
    EXPECT_GT(f.All(), 0);
    EXPECT_EQ(f.Drawn(CRect(plot.right - 5, 0, 400, 300)), 0);
    EXPECT_GT(f.Drawn(CRect(plot.right - 12, 0, plot.right - 5, 300)), 0);

    PrimitiveFixture composed;
    // For this kind both points are zero and the bytes 5 and 2 decide the place: nothing appears
    // left of x = 50 or above y = 20.
    composed.Draw(27, POINT{0, 0}, POINT{0, 0}, {0, 5, 2}, "TEXT");
    EXPECT_GT(composed.Drawn(CRect(50, 20, 90, 45)), 0);
    EXPECT_EQ(composed.Drawn(CRect(0, 0, 50, 300)), 0);
    EXPECT_EQ(composed.Drawn(CRect(0, 0, 400, 20)), 0);

    PrimitiveFixture relative;  // x 50: from the middle of the plot width
    relative.Draw(26, POINT{0, 0}, POINT{0, 0}, {0, 50, 0}, "TEXT");
    const int middle = relative.Plot().left + relative.Plot().width / 2;
    EXPECT_EQ(relative.Drawn(CRect(0, 0, middle, 300)), 0);
    EXPECT_GT(relative.Drawn(CRect(middle, 0, middle + 40, 300)), 0);

    PrimitiveFixture flat;
    // The plot is made 20 pixels high behind the layout's back. That is too flat for kinds 25 and
    // 26, which then draw nothing at all.
    flat.figure->GetPainter()->m_plot.height = 20;
    flat.Draw(25, POINT{0, 0}, POINT{0, 0}, {0, 1, 1}, "TEXT");
    flat.Draw(26, POINT{0, 0}, POINT{0, 0}, {0, 1, 1}, "TEXT");
    EXPECT_EQ(flat.All(), 0);
}

TEST(DrawingPrimitives, WebLinksRegisterTheirAddressForHits)
{
    PrimitiveFixture f;
    CFigurePainter& painter = *f.figure->GetPainter();
    const PlotArea& plot = f.Plot();
    // The text has three parts split by @: label, font and address. The bytes place it in percent
    // of the plot, so 10 means a tenth of its width, and the number holds tenths of a point, so
    // 2000 means 200 points.
    f.Draw(28, POINT{0, 0}, POINT{0, 0}, {0, 10, 10}, "News@SimSun@http://example.org/a", 2000);
    // The count is asserted before the map is indexed, because operator[] would add an empty
    // rectangle for a missing address.
    ASSERT_EQ(painter.m_linkMap.count("http://example.org/a"), 1u);
    const RECT rect = painter.m_linkMap["http://example.org/a"];
    EXPECT_EQ(rect.left, plot.left + plot.width / 10);
    // At 96 dpi, 72 points are 96 pixels high and 200 points would be about 267, so the limit of
    // 120 tells the two apart.
    EXPECT_LT(rect.bottom - rect.top, 120);  // 200 points are clamped to 72
    EXPECT_FALSE(painter.HitTestLink(rect.left - 1, rect.top));
    EXPECT_EQ(painter.GetCurrentLink(), "");
    EXPECT_TRUE(painter.HitTestLink(rect.left + 1, rect.top + 1));
    EXPECT_EQ(painter.GetCurrentLink(), "http://example.org/a");

    // Nothing follows the second @, so there is no address to register and the map stays at one
    // entry.
    f.Draw(28, POINT{0, 0}, POINT{0, 0}, {0, 20, 20}, "Empty@SimSun@", 100);
    EXPECT_EQ(painter.m_linkMap.size(), 1u);
}

TEST(WholePaneRecords, ProfileRowsAndLevelRay)
{
    auto figure = MakeFigure(CRect(0, 0, 416, 300));  // a plot 300 wide
    CFigurePainter& painter = *figure->GetPainter();
    ASSERT_EQ(painter.m_plot.width, 300);
    Canvas canvas(416, 300);
    ColorItem line(kLine, PS_SOLID, 1);
    std::vector<SeriesValue> values(3, SeriesValue(0.0));
    SeriesValueExt* profile = values[2].CreateExt(nullptr, true);
    profile->attributes[0] = 9;
    profile->number = 10;
    profile->count = 5;
    // One row is drawn per value, from the plot's top down. The largest value, 10, takes 100
    // pixels, a third of the 300 wide plot, so 2 takes 20. Row 5 has no value and stays empty.
    profile->values = new SeriesValue[5]{2, 4, 6, 8, 10};
    // The three bars share one x, 50 pixels into the plot, so the ray's start does not depend on
    // which bar is used.
    std::vector<BarPosition> bars(3, BarPosition{float(painter.m_plot.left + 50), 0});
    painter.BeginDraw(&canvas.dc);
    CPen pen(PS_SOLID, 1, kLine);
    CPen* old = canvas.dc.SelectObject(&pen);
    EXPECT_EQ(painter.DrawBigSmallOrders(OrderMarkArgs{0, bars.data(), 0, 3, &line, values.data(), 3, 2, 0}), 1);
    const int top = painter.m_plot.top, left = painter.m_plot.left;
    EXPECT_EQ(canvas.Count(CRect(left, top + 4, left + 101, top + 5), kLine), 100);
    EXPECT_EQ(canvas.Count(CRect(left, top, left + 101, top + 1), kLine), 20);
    EXPECT_EQ(canvas.Count(CRect(left, top + 5, 416, top + 6), kLine), 0);

    profile->attributes[0] = 10;  // a ray of slope 0 from the bar
    profile->number = 0;
    // The next call passes index 1, and this value sets the ray's height, while the record itself
    // stays on the last value.
    values[1].value = 100;
    // The profile's rows must be wiped first, or they could be counted as part of the ray.
    canvas.dc.FillSolidRect(0, 0, 416, 300, kBlack);
    // One unit of value is now one pixel, so the value 100 lies 100 rows above the plot's bottom.
    painter.SetValueRange(0, painter.m_plot.height, -1.0, -1.0, -1, -1, -1);
    EXPECT_EQ(painter.DrawBigSmallOrders(OrderMarkArgs{0, bars.data(), 0, 3, &line, values.data(), 3, 1, 0}), 1);
    const int y = painter.m_plot.bottom - 100;
    EXPECT_EQ(canvas.Count(CRect(left + 50, y, painter.m_plot.right, y + 1), kLine), painter.m_plot.right - left - 50);
    canvas.dc.SelectObject(old);
    painter.EndDraw();
}

TEST(WholePaneRecords, OrderStatisticsBarsSharesAndLegend)
{
    ScopedSettings settings;
    settings.Colour(4, kBlack);
    auto figure = MakeFigure(CRect(0, 0, 600, 300), 0);
    CFigurePainter& painter = *figure->GetPainter();
    Canvas canvas(600, 300);
    ColorItem line(kLine, PS_SOLID, 1);
    const COLORREF colours[6] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                                 RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200)};
    const double q[6] = {30, 10, 20, 20, 40, 40};
    std::vector<SeriesValue> values(2, SeriesValue(0.0));
    SeriesValueExt* stats = values[1].CreateExt(nullptr, true);
    stats->attributes[0] = 18;
    stats->count = 6;
    stats->values = new SeriesValue[6];
    for (int j = 0; j < 6; ++j) {
        stats->values[j].value = q[j];
        // The colour of a bar travels as a number in the record of its own value, so these values
        // carry nested records.
        stats->values[j].CreateExt(nullptr, true)->number = double(colours[j]);
    }
    painter.BeginDraw(&canvas.dc);
    // The first value has no record: the call draws nothing and returns 0.
    EXPECT_EQ(painter.DrawBigSmallOrders(OrderMarkArgs{0, nullptr, 0, 2, &line, values.data(), 2, 0, 0}), 0);
    EXPECT_EQ(painter.DrawBigSmallOrders(OrderMarkArgs{0, nullptr, 0, 2, &line, values.data(), 2, 1, 0}), 1);
    painter.EndDraw();
    // The six values form three pairs. Pairs stand 100 pixels apart and the second bar of a pair
    // starts 12 pixels after the first.
    const int barX[6] = {100, 112, 200, 212, 300, 312};
    // Heights (v - 10) of 30 over 300 rows; the smallest value has no height.
    const int heights[6] = {200, 0, 100, 100, 300, 300};
    // Above the pair labels each bar column holds its colour from its top down.
    for (int j = 0; j < 6; ++j) {
        // For 30 the height is (30 - 10) / 30 * 300 = 200, so the bar starts at row 101 and covers
        // 280 - 101 = 179 counted rows. For 10 the top would be 301, below the counted part, and
        // max turns the negative length into 0.
        const int barTop = 301 - heights[j];
        EXPECT_EQ(canvas.Count(CRect(barX[j] + 9, 0, barX[j] + 10, 280), colours[j]), std::max(0, 280 - barTop)) << j;
    }
    // The legend has two columns and three rows, one 10 x 10 box per value, hence 100 pixels of
    // its colour.
    const int boxX[2] = {390, 585};
    const int rowY[3] = {20, 120, 220};
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(canvas.Count(CRect(boxX[j % 2], rowY[j / 2], boxX[j % 2] + 10, rowY[j / 2] + 10), colours[j]), 100)
            << j;

    // The shares of the first pair as the chart writes them.
    Canvas expected(600, 300);
    FontItem* font = GetPublicData()->FontMember(2025);
    // The same text is drawn with the same font on a second canvas, so the comparison does not
    // depend on how the machine renders glyphs. If the font item is missing, the canvas keeps its
    // own font and there is nothing to restore.
    CFont* old = font ? expected.dc.SelectObject(font->m_font.get()) : nullptr;
    expected.dc.SetTextColor(0xFFFF);
    expected.dc.SetBkMode(TRANSPARENT);
    // The share is 30 / (30 + 10) = 75%. It stands left of the first bar, level with that bar's
    // top at row 101.
    expected.dc.TextOut(100 - 23, 101, "75%");
    if (old)
        expected.dc.SelectObject(old);
    // The rectangle ends at x = 99, before the bar at 100, because the second canvas has no bars.
    const CRect share(77, 101, 99, 115);
    for (int yy = share.top; yy < share.bottom; ++yy)
        for (int xx = share.left; xx < share.right; ++xx)
            ASSERT_EQ(canvas.At(xx, yy), expected.At(xx, yy)) << xx << "," << yy;
}

}  // namespace
