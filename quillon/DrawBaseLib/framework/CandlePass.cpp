// The K-line bar pass: bar geometry of every visible day, the decorations of
// the pane's indicator objects (selection marks, trade marks, five-colour
// bars), the bar in the pane's chart type, and the extreme price labels.
#include "CurvePainter.h"

#include "KxMinuteFigure.h"
#include "ObjectGroup.h"
#include "PainterTools.h"
#include "PixelMath.h"

#include <DayRecord.h>
#include <DrawHelpers.h>
#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/ImageList.h>
#include <kxplat/SystemMetrics.h>

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace kxcandle {

constexpr int16_t kBarsSelected = 241;
constexpr int kGeneralTextFont = 12;
constexpr int kHighlightBackground = 89;
constexpr int kBackground = 4;
constexpr uint32_t kOptionHighlightText = 0x1;

// Indicator object flags.
constexpr uint32_t kTechOff = 0x1;
constexpr uint32_t kTechSelection = 0x2;
constexpr uint32_t kTechTrading = 0x4;
constexpr uint32_t kTechFiveColour = 0x8;
constexpr uint32_t kTechFramedSelection = 0x20000000;
constexpr uint32_t kTechFramedTrades = 0x80000000u;
constexpr int32_t kOutputLine = 0x200000;

// Chart icons of the decorations.
constexpr int kSelectionIcon = 22;
constexpr int kBuyIcon = 24;
constexpr int kSellIcon = 84;

bool IsDayValid(const DayRecord& day)
{
    return CFigurePainter::IsValidIntValue(&day.date) && CFigurePainter::IsValidIntValue(&day.close);
}

// The rise/fall pen, brush and their BarTools for one pass.
struct PassTools {
    PassTools(const ColorItem& risePen, const ColorItem& fallPen, const ColorItem& riseFill, const ColorItem& fallFill)
        : rise(kxpaint::ItemPenStyle(risePen), risePen.m_value2, risePen.m_color),
          fall(kxpaint::ItemPenStyle(fallPen), fallPen.m_value2, fallPen.m_color),
          riseBrush(riseFill.m_color),
          fallBrush(fallFill.m_color)
    {
    }
    BarTools Tools() { return BarTools{&rise, &fall, &riseBrush, &fallBrush}; }

    CPen rise;
    CPen fall;
    CBrush riseBrush;
    CBrush fallBrush;
};

void DrawChartIcon(CDC* dc, int icon, int x, int y, bool framed, const RECT& focus)
{
    CImageList* images = GetPublicData()->m_pImageList.get();
    if (images && images->GetSafeHandle() && images->GetImageCount() > 0)
        DrawImageWithFocus(images, dc, icon, x, y, framed ? 3u : 1u, focus);
}

}  // namespace kxcandle

void CCurvePainter::DrawCandles(const CandlePassArgs& args)
{
    using namespace kxcandle;
    if (!m_pDC || !args.line || !args.positions || !args.days || args.count < 1 || args.positionCount < 1 ||
        args.first < 0 || !args.risePen || !args.fallPen || !args.riseFill || !args.fallFill)
        return;
    PassTools made(*args.risePen, *args.fallPen, *args.riseFill, *args.fallFill);
    const BarTools tools = made.Tools();
    kxpaint::ScopedPen pen(m_pDC, tools.risePen);
    kxpaint::ScopedBrush brush(m_pDC, tools.riseBrush);

    const bool plain = (args.line->style & kCandlePlain) != 0;
    CObjectGroup* group = plain ? nullptr : FindGroupOf(nullptr);
    ValuePoint lowest, highest;
    if (!plain) {
        lowest = GetExtremePoint(0);
        highest = GetExtremePoint(1);
    }
    const int last = args.first + std::min(args.count, args.positionCount);
    BarPassState state;
    for (int i = args.first; i < last; ++i)
        if (IsDayValid(args.days[i]))
            state.totalVolume += args.days[i].volume;

    int lastMarkX = 0;
    RECT previous{-1, -1, -1, -1};
    int previousOpen = -1, previousClose = -1;
    bool lowDrawn = false, highDrawn = false;
    const float half = float(args.barWidth) / 2;
    for (int i = args.first; i < last; ++i) {
        const DayRecord& day = args.days[i];
        const BarPosition& position = args.positions[i - args.first];
        if (!IsDayValid(day) || !IsValidFloatValue(&position.x))
            continue;
        const int highH = ValueToOffset(day.high);
        const int lowH = ValueToOffset(day.low);
        const int openH = ValueToOffset(day.open);
        const int closeH = ValueToOffset(day.close);
        const float x = position.x - float(m_plot.left);
        if (m_nHitKind == kBarsSelected)
            DrawMarkIfApart(int(x), highH, lastMarkX, m_plot.width / 10);
        const POINT high = FloatToPoint(x, float(highH));
        const POINT low = FloatToPoint(x, float(lowH));
        CRect body(FloatToPoint(x - half, float(openH)), FloatToPoint(x + half, float(closeH)));
        body.NormalizeRect();
        const bool sameBar = body.left == previous.left && body.right == previous.right && openH == previousOpen &&
                             closeH == previousClose;
        previous = body;
        previousOpen = openH;
        previousClose = closeH;
        CandleDraw draw{args.line, &day, group, &state, IsOwnerBarRising(i), i, high.x, high.y, low.y, body, tools};
        if (!sameBar) {
            if (args.line->chartType == kChartPointFigure) {
                const int box = body.Width();
                if (box > 0) {
                    int y = FloatToPoint(x, float(ValueToOffset(m_dMax))).y;
                    while (y < high.y)
                        y += box;
                    draw.highY = y - box / 2;
                    draw.lowY = draw.highY + (int((low.y - y) / box) + 1) * box;
                    const int32_t before = i > 0 ? args.days[i - 1].close : day.close;
                    draw.rose = day.close != 0 && (double(day.close) - before) * 100 > 3;
                }
            }
            DrawCandle(draw);
        }
        if (!plain && lowest.index == i && !lowDrawn) {
            DrawExtremeLabels(high.x, high.y, low.y, &lowest, nullptr);
            lowDrawn = true;
        }
        if (!plain && highest.index == i && !highDrawn) {
            DrawExtremeLabels(high.x, high.y, low.y, nullptr, &highest);
            highDrawn = true;
        }
    }
}

void CFigurePainter::DrawBarOfType(const CandleDraw& draw, const BarTools& tools)
{
    BarPassState& state = *draw.state;
    switch (draw.line->chartType) {
    case kChartCandles: DrawCandleFilled(draw.rose, draw.x, draw.highY, draw.lowY, draw.body, tools); break;
    case kChartCloseLine: DrawCloseLineStep(state, draw.rose, draw.x, draw.body, tools); break;
    case kChartOhlcBars: DrawOhlcBar(draw.rose, draw.x, draw.highY, draw.lowY, draw.body, tools); break;
    case kChartTower: DrawTowerStep(state, draw.rose, draw.body, tools); break;
    case kChartEquivolume:
        DrawVolumeBox(state, *draw.day, draw.rose, draw.x, draw.highY, draw.lowY, draw.body, tools);
        break;
    case kChartPointFigure: DrawPointFigure(draw.rose, draw.x, draw.highY, draw.lowY, draw.body, tools); break;
    default: break;
    }
}

void CFigurePainter::DrawCandle(const CandleDraw& draw)
{
    using namespace kxcandle;
    if (!m_pDC || !draw.line || !draw.day || !draw.state)
        return;
    bool fiveColour = false;
    bool coloured = false;
    const int x = draw.x;
    if (draw.group && draw.group->Members().size() > 1) {
        for (int32_t id : draw.group->Members()) {
            auto* figure = dynamic_cast<CKxMinuteFigure*>(FindContextObject(id));
            CTechObjectLink* tech = figure ? figure->GetTechObject() : nullptr;
            if (!tech || (tech->GetTechFlags() & kTechOff))
                continue;
            const uint32_t flags = tech->GetTechFlags();
            fiveColour = fiveColour || (flags & kTechFiveColour);
            for (int n = 0; n < tech->GetOutputLineCount(); ++n) {
                const FormulaLine* line = tech->GetOutputLine(n);
                if (!line || !line->HasStyle(kOutputLine) || line->GetValue(draw.index) == 0)
                    continue;
                if (flags & kTechSelection) {
                    DrawChartIcon(m_pDC, kSelectionIcon, x - 1, draw.lowY + 1, flags & kTechFramedSelection,
                                  CRect(x - 2, draw.lowY, x + 9, draw.lowY + 13));
                } else if (flags & kTechTrading) {
                    kxpaint::ScopedFont font(m_pDC, GetFont(kGeneralTextFont));
                    m_pDC->SetTextColor(COLORREF(line->colour));
                    const bool framed = flags & kTechFramedTrades;
                    if (strcasecmp(line->name.c_str(), "EXITLONG") == 0) {
                        m_pDC->TextOut(x - 7, draw.highY - 34, "卖");
                        DrawChartIcon(m_pDC, kSellIcon, x - 9, draw.highY - 17, framed,
                                      CRect(x - 6, draw.highY - 17, x + 5, draw.highY - 4));
                    } else {
                        m_pDC->TextOut(x - 6, draw.lowY + 17, "买");
                        DrawChartIcon(m_pDC, kBuyIcon, x - 6, draw.lowY + 2, framed,
                                      CRect(x - 6, draw.lowY + 2, x + 5, draw.lowY + 15));
                    }
                } else if ((flags & kTechFiveColour) && draw.line->chartType != kChartPointFigure) {
                    CPen pen(PS_SOLID, 1, COLORREF(line->colour));
                    CBrush brush(COLORREF(line->colour));
                    DrawBarOfType(draw, BarTools{&pen, &pen, &brush, &brush});
                    coloured = true;
                }
            }
        }
    }
    if (!fiveColour)
        DrawBarOfType(draw, draw.tools);
    else if (!coloured)
        DrawBarOfType(draw, BarTools{draw.tools.fallPen, draw.tools.fallPen, draw.tools.riseBrush,
                                     draw.tools.fallBrush});
    if (!(draw.line->style & kCandleNoSignals))
        DrawSignalIcons(x, m_plot.bottom, uint8_t(draw.day->flags), 0);
}

void CFigurePainter::DrawExtremeLabels(int x, int highY, int lowY, const ValuePoint* lowest,
                                       const ValuePoint* highest)
{
    using namespace kxcandle;
    if (!m_pDC || !m_pOwner || (m_pOwner->GetFlags() & 0x40000))
        return;
    kxpaint::ScopedFont font(m_pDC, GetFont(kGeneralTextFont));
    SetTextAlign(0, 4);
    const bool highlight = GetPublicData()->m_dwOptions & kOptionHighlightText;
    const ColorItem& background = *GetChartColorItem(kBackground);
    const COLORREF colour = highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : background.GetInverseColor();
    m_pDC->SetTextColor(colour);
    kxpaint::ScopedNewPen pen(m_pDC, kxpaint::ItemPenStyle(background), background.m_value2,
                              background.GetInverseColor());
    const auto label = [&](const ValuePoint& point, int y) {
        const std::string text = FormatNumber(m_nLabelFormat, point.value.value / std::max(m_nLabelDivisor, 1));
        const CSize extent = m_pDC->GetTextExtent(text);
        int labelY = y;
        if (y - m_plot.top < extent.cy)
            labelY = m_plot.top + extent.cy / 2;
        else if (m_plot.bottom - y < extent.cy)
            labelY = m_plot.bottom - extent.cy / 2;
        const bool insideRight = x > m_plot.right - extent.cx;
        const int end = insideRight ? m_plot.right - extent.cx : x + 5;
        m_pDC->MoveTo(x, y);
        m_pDC->LineTo(end, labelY);
        DrawPointMark(x, y, kMarkCross, 2, std::string());
        const int start = insideRight ? end - extent.cx : end;
        if (highlight) {
            const CRect box(start, labelY - extent.cy / 2, start + extent.cx, labelY - extent.cy / 2 + extent.cy);
            m_pDC->FillSolidRect(&box, GetChartColorItem(kHighlightBackground)->m_color);
        }
        DrawTextAt(start, labelY, 0, text, 0, 0, 0);
    };
    if (lowest)
        label(*lowest, lowY);
    if (highest)
        label(*highest, highY);
}
