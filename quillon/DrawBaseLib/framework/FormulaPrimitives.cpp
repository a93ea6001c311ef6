// The drawing records of the formula language's drawing functions, one bar
// at a time: icons and pictures, lines, texts, sticks, partial, vertical and
// horizontal lines, positioned texts and web links; and the bitmap files the
// charts draw by name.
#include "FigurePainter.h"

#include "KxMinuteFigure.h"
#include "PainterPictures.h"
#include "PainterTools.h"

#include <DrawHelpers.h>
#include <PublicData.h>
#include <SkinBitmap.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ImageList.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>

namespace kxprimitive {

constexpr int kTitleFont = 11;
constexpr int kTextFont = 12;
constexpr int kHighlightBackground = 89;
constexpr uint32_t kOptionHighlightText = 0x1;
// Limits in whole points; the web link code multiplies them by 10, since CreatePointFont counts in
// tenths of a point.
constexpr int kMinLinkPoints = 6;
constexpr int kMaxLinkPoints = 72;

// The same byte that DrawFormulaOutput reads. It prepares both end points for the kinds it knows;
// a polyline, the three positioned texts and the web link arrive with from alone, and their code
// below uses nothing else of the two.
enum PrimitiveKind : uint8_t {
    kIcon = 1,
    kLine = 2,
    kText = 3,
    kPolyline = 4,
    kStick = 5,
    kPartLine = 21,
    kVerticalLine = 23,
    kHorizontalLine = 24,
    kTextAbsolute = 25,
    kTextRelative = 26,
    kTextComposed = 27,
    kWebLink = 28,
};

// DRAWICON numbers from 101 up: pictures of the picture folder.
constexpr const char* kIconPictures[] = {"B.png",     "s.png",      "yan.png",  "Big1.png", "Big2.png", "Small1.png",
                                         "Small2.png", "Mid1.png", "Mid2.png", "SP.png",   "SP2.png"};

// The chart icon of a DRAWICON number up to 100.
int IconPicture(int number)
{
    // The numbering runs backwards: 0 gives 106, 1 gives 133 and 16 gives 118. Numbers from 17 up
    // share picture 118.
    if (number <= 0)
        return 106 - number;
    if (number <= 16)
        return 134 - number;
    return 118;
}

CImageList* ChartIcons()
{
    // A list without a handle or without pictures counts as no list, so callers have a single null
    // test to make.
    CImageList* images = GetPublicData()->m_pImageList.get();
    return images && images->GetSafeHandle() && images->GetImageCount() > 0 ? images : nullptr;
}

COLORREF TextColour(const ColorItem& line)
{
    return (GetPublicData()->m_dwOptions & kOptionHighlightText) ? GetSysColor(COLOR_HIGHLIGHTTEXT) : line.m_color;
}

// The line from a point to the plot edge at x, moved to the top or bottom
// edge where it leaves the plot there first.
POINT ExtendToEdge(double k, double c, int x, const PlotArea& plot)
{
    // Follows y = k * x + c. With k = 2, c = -100, x = 300 and a bottom edge of 400, y would be
    // 500, so the end becomes x = (400 + 100) / 2 = 250 at y = 400. The k != 0 test keeps a flat
    // line from dividing by zero.
    POINT end{x, int(k * x + c)};
    if (k != 0 && end.y > plot.bottom)
        end = POINT{int((plot.bottom - c) / k), plot.bottom};
    if (k != 0 && end.y < plot.top)
        end = POINT{int((plot.top - c) / k), plot.top};
    return end;
}

// The zoom-level variant of a picture name: "a.bmp" at zoom 8 is "a8.bmp".
std::string WithZoomLevel(const std::string& name, int zoom)
{
    // The dot is looked for in the file name alone, so a dot in a folder name does not count as an
    // extension. Without any dot the number goes at the end: "a" at zoom 8 is "a8".
    const std::string file = kx::FileNameOf(name);
    const size_t dot = file.rfind('.');
    const std::string base = dot == std::string::npos ? file : file.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
    return kx::FolderOf(name) + base + kx::Format("%i", zoom) + extension;
}

}  // namespace kxprimitive

void CFigurePainter::DrawStyledLine(POINT from, POINT to, const ColorItem& colour, uint32_t style)
{
    if (!m_pDC)
        return;
    // Mode 1 lays a darker shade under the line, mode 2 a lighter one over it.
    const bool raised = style & kStyleLineStick;
    const COLORREF c = colour.m_color;
    // A channel of 100 becomes 50 in the dark shade and (100 + 255) / 2 = 177 in the light one.
    const COLORREF shade = raised ? RGB((GetRValue(c) + 255) / 2, (GetGValue(c) + 255) / 2, (GetBValue(c) + 255) / 2)
                                  : RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2);
    const int offset = raised ? -1 : 1;
    {
        // The inner block ends the shade pen's selection before the line's own pen is selected.
        // The line is drawn second, so it covers the shade where they overlap.
        kxpaint::ScopedNewPen pen(m_pDC, PS_SOLID, 1, shade);
        m_pDC->MoveTo(from.x + offset, from.y + offset);
        m_pDC->LineTo(to.x + offset, to.y + offset);
    }
    kxpaint::ScopedNewPen pen(m_pDC, PS_SOLID, 1, c);
    m_pDC->MoveTo(from);
    m_pDC->LineTo(to);
}

void CFigurePainter::SetLinkRect(const std::string& address, const RECT& rect)
{
    // One rectangle per address: painting a link again replaces its old place, and two links to
    // the same address share the later one.
    m_linkMap[address] = rect;
}

bool CFigurePainter::HitTestLink(int x, int y)
{
    // Where rectangles overlap, the first in the map's order wins. PtInRect leaves out the right
    // and bottom edges. On a miss m_strCurrentLink keeps its earlier content, so the return value
    // has to be checked first.
    for (const auto& [address, rect] : m_linkMap) {
        if (CRect(rect).PtInRect(POINT{x, y})) {
            m_strCurrentLink = address;
            return true;
        }
    }
    return false;
}

bool CFigurePainter::DrawBitmapFile(CDC* dc, int x, int y, const std::string& file, int face, uint32_t mode)
{
    CBitmap bitmap;
    // A face of 1 or more takes the file from that face's folder path; 0 or less uses the name as
    // given.
    if (!dc || !LoadBitmapFile(&bitmap, face >= 1 ? GetFaceImagePath(file, face) : file, nullptr))
        return false;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return false;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    const int w = info.bmWidth;
    const int h = std::abs(info.bmHeight);
    CBitmap* old = memory.SelectObject(&bitmap);
    // The low word of mode chooses stretching and the high word holds the extra width. With x =
    // 200, a bitmap 100 wide and 20 extra, the picture starts at 200 - 10 - 50 = 140 and is 120
    // wide, so x is its middle. In other modes x is the left edge.
    if ((mode & 0xFFFF) == 1) {
        const int extra = int(mode >> 16);
        dc->StretchBlt(x - extra / 2 - w / 2, y, w + extra, h, &memory, 0, 0, w, h, SRCCOPY);
    } else {
        dc->BitBlt(x, y, w, h, &memory, 0, 0, SRCCOPY);
    }
    // The bitmap must leave the memory DC before both are destroyed, because GDI can't delete a
    // selected bitmap.
    memory.SelectObject(old);
    return true;
}

bool CFigurePainter::DrawNumberedBitmap(CDC* dc, int x, int y, int number, int face, uint32_t mode)
{
    return DrawBitmapFile(dc, x, y, kx::Format("%i.bmp", number), face, mode);
}

// Draws one record with the pen the caller has selected and a solid brush in the line's colour.
// The end points come ready in device coordinates. The argument is a copy, so the horizontal line
// can move its start without touching the caller's data.
void CFigurePainter::DrawFormulaPrimitives(FormulaPrimitive p)
{
    using namespace kxprimitive;
    if (!m_pDC || !p.ext || !p.lineColor)
        return;
    const SeriesValueExt& ext = *p.ext;
    const ColorItem& lineColor = *p.lineColor;
    CBrush brush(lineColor.m_color);
    kxpaint::ScopedBrush selected(m_pDC, &brush);
    // An empty text is treated like a missing one, so the cases below have just the pointer to
    // test.
    const std::string* text = ext.text && !ext.text->empty() ? ext.text : nullptr;
    const auto line = [this](POINT a, POINT b) {
        m_pDC->MoveTo(a);
        m_pDC->LineTo(b);
    };
    // LineTo does not paint its end point, so going one pixel left colours just the starting
    // pixel.
    const auto dot = [this](POINT at) {
        m_pDC->MoveTo(at);
        m_pDC->LineTo(at.x - 1, at.y);
    };
    switch (ext.attributes[0]) {
    case kIcon: {
        CImageList* images = ChartIcons();
        if (!images || p.index < 0)
            return;
        if (text) {
            const std::string path = kxpicture::ResolveFormulaPicture(*text);
            if (path.empty())
                return;
            // The picture for the current zoom level is tried first, and the plain file is used if
            // that can't be drawn. Without an owner the zoom is -1, which makes a name like
            // "a-1.bmp".
            const int zoom = m_pOwner ? m_pOwner->m_nZoomLevel : -1;
            if (!kxpicture::DrawPictureFile(WithZoomLevel(path, zoom), m_pDC, p.to.x, p.to.y, 0, 0))
                kxpicture::DrawPictureFile(path, m_pDC, p.to.x, p.to.y, 0, 0);
            return;
        }
        // The byte read unsigned: numbers above 127 reach the picture folder.
        const int number = ext.attributes[1];
        if (number <= 100) {
            DrawImageWithFocus(images, m_pDC, IconPicture(number), p.to.x - 7, p.to.y, 1, RECT{});
            return;
        }
        // 101 to 111 select entries 0 to 10, and larger numbers take the last one. The limit of
        // 111 belongs to the length of kIconPictures and has to change along with it.
        const int picture = std::min(number, 111) - 101;
        const std::string path = GetSysPath(SysPathExternDll) + "Pic\\" + kIconPictures[picture];
        if (const ChartPicture* loaded = kxpicture::LoadPicture(path, CLR_INVALID))
            kxpicture::DrawImage(m_pDC, *loaded, p.to.x - 10, p.to.y);
        return;
    }
    case kLine:
    case kHorizontalLine: {
        // Requires the line to run left to right, which also keeps the slope below from dividing
        // by zero.
        if ((p.from.x == p.to.x && p.from.y == p.to.y) || p.from.x >= p.to.x)
            return;
        line(p.from, p.to);
        if (ext.attributes[0] == kHorizontalLine) {
            DrawPointMark(p.from.x, p.from.y, kMarkFilledSquare, 2, std::string());
            DrawPointMark(p.to.x, p.to.y, kMarkFilledSquare, 2, std::string());
            // A set attributes[3] repeats the line from the plot's left edge, at the height of its
            // start.
            if (ext.attributes[3]) {
                p.from.x = m_plot.left;
                line(p.from, p.to);
            }
            return;
        }
        const int h = m_bPrinting ? 2 * m_nPrintScale : 2;
        for (const POINT end : {p.from, p.to})
            m_pDC->Rectangle(end.x - h, end.y - h, end.x + h, end.y + h);
        // From (100, 200) to (150, 180), k is -0.4 and c is (18000 - 30000) / -50 = 240, and 240 -
        // 0.4 * 100 gives back 200. The products are taken as double so that large coordinates
        // can't overflow.
        const double k = double(p.to.y - p.from.y) / (p.to.x - p.from.x);
        const double c = (double(p.from.x) * p.to.y - double(p.to.x) * p.from.y) / (p.from.x - p.to.x);
        // 1 extends to the left edge, 2 to the right edge, 3 to both.
        const uint8_t extension = ext.attributes[3];
        if (extension == 1 || extension == 3) {
            line(p.from, ExtendToEdge(k, c, m_plot.left, m_plot));
        }
        if (extension == 2 || extension == 3) {
            line(ExtendToEdge(k, c, m_plot.right, m_plot), p.to);
        }
        return;
    }
    case kText: {
        if (!text)
            return;
        kxpaint::ScopedFont font(m_pDC, GetFont(kTextFont));
        SetTextAlign(1, 4);
        m_pDC->SetTextColor(TextColour(lineColor));
        const CSize extent = m_pDC->GetTextExtent(*text);
        // Keeps the anchor one text height away from the top and bottom edges. In a plot too low
        // for both, the bottom limit wins because it is applied last.
        const int y = std::min(std::max(p.to.y, m_plot.top + int(extent.cy)), m_plot.bottom - int(extent.cy));
        // A text near the right edge moves left until it ends 5 pixels inside.
        int x = p.to.x;
        if (x > m_plot.right - extent.cx)
            x = m_plot.right - 5 - extent.cx + extent.cx / 2;
        if (GetPublicData()->m_dwOptions & kOptionHighlightText) {
            const CRect box(x + 5, y - extent.cy / 2, x + 5 + extent.cx, y - extent.cy / 2 + extent.cy);
            m_pDC->FillSolidRect(&box, GetChartColorItem(kHighlightBackground)->m_color);
        }
        DrawTextAt(x, y, 0, *text, 0, 0, 0);
        return;
    }
    case kPolyline:
        // A nonzero attribute starts a new polyline; otherwise the segment continues from the DC's
        // current position. That position is the sole link between calls, so a MoveTo or LineTo in
        // between would bend the line.
        if (ext.attributes[1])
            m_pDC->MoveTo(p.from);
        else
            m_pDC->LineTo(p.from);
        return;
    case kStick: {
        CRect stick(p.from.x, p.from.y, p.to.x, p.to.y);
        // attributes[1] is the width on a scale where 80 means the full bar: with a bar width of
        // 9, w is 360 and each side moves out by 4.5, cut to 4 pixels.
        const double w = ext.attributes[1] * p.width * 0.5;
        stick.left += int(-0.0125 * w);
        stick.right += int(0.0125 * w);
        const bool cylinder = p.style & kStyleCylinder;
        const float colour = float(lineColor.m_color);
        if (ext.attributes[2]) {
            if (cylinder)
                DrawShadedBox(m_pDC, stick.left, stick.top, stick.right, stick.bottom, 3, colour, 0);
            else
                DrawRectOutline(stick.left, stick.top, stick.right, stick.bottom);
        } else {
            // Rectangle leaves out its right and bottom edges, so one pixel is added to cover the
            // same area as the outline.
            stick.right += 1;
            stick.bottom += 1;
            if (cylinder)
                DrawShadedBox(m_pDC, stick.left, stick.top, stick.right, stick.bottom, 3, colour, 0);
            else
                m_pDC->Rectangle(&stick);
        }
        // A hollow stick whose two values share a height, or whose width rounds to nothing, has no
        // area and is drawn as a line instead.
        if (stick.right == stick.left || stick.bottom == stick.top)
            line(stick.TopLeft(), stick.BottomRight());
        const std::pair<uint32_t, int> shades[] = {{kStyleDraw3D, 1}, {kStyleGradientBar, 0}, {kStyleRoundBar, 2}};
        // The shadings go over the stick just drawn, and more than one bit may be set.
        for (const auto& [bit, kind] : shades)
            if (p.style & bit)
                DrawShadedBox(m_pDC, stick.left, stick.top, stick.right, stick.bottom, kind, colour, 0);
        return;
    }
    case kPartLine:
        if (p.style & kStyleCrossDot)
            DrawPointMark(p.from.x, p.from.y, kMarkCross, 4, std::string());
        else if (p.style & kStyleCircleDot)
            DrawPointMark(p.from.x, p.from.y, kMarkSmallCircle, int(p.width), std::string());
        else if (p.style & kStylePointDot)
            DrawPointMark(p.from.x, p.from.y, kMarkFilledCircle, 1, std::string());
        else if (p.style & kStyleLineDraw3D) {
            if (p.from.y == p.to.y)
                line(POINT{p.from.x, p.from.y - 1}, POINT{p.to.x, p.to.y - 1});
            else
                DrawStyledLine(p.from, p.to, lineColor, p.style & ~kStyleLineStick);
        } else if (ext.attributes[1] == 1) {
            // DrawFormulaOutput sets from to the previous bar for attribute 1, so this joins two
            // bars. A segment that ends at or left of the plot's edge shrinks to one pixel.
            if (p.to.x > m_plot.left)
                line(p.from, p.to);
            else
                dot(p.from);
        } else if (ext.attributes[1] == 2 && p.from.x > m_plot.left) {
            dot(p.from);
        }
        return;
    case kVerticalLine:
        line(POINT{p.from.x, m_plot.top}, POINT{p.from.x, m_plot.bottom});
        return;
    case kTextAbsolute:
    case kTextRelative:
    case kTextComposed: {
        if (!text)
            return;
        const uint8_t kind = ext.attributes[0];
        // In a plot 20 pixels high or less the absolute and relative texts are dropped; the
        // composed text is still drawn.
        if (kind != kTextComposed && m_plot.height <= 20)
            return;
        kxpaint::ScopedFont font(m_pDC, GetFont(kTitleFont));
        SetTextAlign(0, 0);
        m_pDC->SetTextColor(TextColour(lineColor));
        // One unit is 10 pixels, counted from the DC's origin for the composed text and from the
        // plot's corner for the absolute one: 3 means 30 pixels.
        POINT at{10 * ext.attributes[2], 10 * ext.attributes[3]};
        if (kind == kTextAbsolute) {
            at.x += m_plot.left;
            at.y += m_plot.top;
        } else if (kind == kTextRelative) {
            // Here the attributes are percentages: 50 in a plot 800 wide lies about 400 pixels in.
            // The 15 taken off the height leaves room for the text at 100 percent.
            at.x = m_plot.left + int(m_plot.width * 0.001 * 10 * ext.attributes[2]);
            at.y = m_plot.top + int((m_plot.height - 15) * 0.001 * 10 * ext.attributes[3]);
        }
        DrawTextAt(at.x, at.y, 0, *text, 0, 0, 0);
        return;
    }
    case kWebLink: {
        if (!text)
            return;
        std::vector<std::string> parts;
        // The text holds caption, font name and address, separated by "@". Padding to three parts
        // makes missing ones empty strings, and parts after the third are ignored.
        SplitString(*text, "@", parts);
        parts.resize(std::max<size_t>(parts.size(), 3));
        const int dx = int(m_plot.width * 0.001 * 10 * ext.attributes[2]);
        const int dy = int((m_plot.height - 15) * 0.001 * 10 * ext.attributes[3]);
        // The inner clamp comes before the conversion because a double outside the int range has
        // no defined result. The number is in tenths of a point: 105 is 10.5 points, and 30 is
        // raised to 60.
        const int tenths = std::clamp(int(std::clamp(ext.number, 0.0, 10000.0)), kMinLinkPoints * 10,
                                      kMaxLinkPoints * 10);
        // Declared before the scoped selection, so the font outlives its use in the DC.
        CFont linkFont;
        if (!linkFont.CreatePointFont(tenths, parts[1].c_str(), m_pDC))
            return;
        kxpaint::ScopedFont font(m_pDC, &linkFont);
        const CSize extent = m_pDC->GetTextExtent(parts[0]);
        SetTextAlign(0, 0);
        m_pDC->SetTextColor(TextColour(lineColor));
        if (m_plot.height <= extent.cy)
            return;
        // Built from the extent measured in the link's own font, so the area HitTestLink tests
        // matches the caption as drawn. Without an address the caption is drawn but not
        // registered.
        const CRect rect(m_plot.left + dx, m_plot.top + dy, m_plot.left + dx + extent.cx, m_plot.top + dy + extent.cy);
        if (!parts[2].empty())
            SetLinkRect(parts[2], rect);
        DrawTextAt(rect.left, rect.top, 0, parts[0], 0, 0, 0);
        return;
    }
    default: return;
    }
}
