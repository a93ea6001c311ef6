// The one-line title strip above a figure's plot: the indicator's name,
// parameters, close button and the value of each output line, or a row of
// coloured segments; the legend beside the plot and the caption under it.
#include "FigurePainter.h"

#include "KxMinuteFigure.h"
#include "KxView.h"
#include "ObjectGroup.h"
#include "PainterTools.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <FormulaLine.h>
#include <PublicData.h>
#include <SkinBitmap.h>
#include <Value.h>

#include <kxplat/Dc.h>
#include <kxplat/ImageList.h>
#include <kxplat/Input.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cmath>

namespace kxtitle {

constexpr int kTitleFont = 11;
constexpr int kCaptionFont = 4;
constexpr int kLegendFontKind = 3;
constexpr int kHighlightBackground = 89;
constexpr int kFrameColour = 21;
constexpr int kIconWidth = 16;
constexpr int kCloseFace = 4;
constexpr int kCloseSize = 15;
constexpr uint32_t kFigureHasOwnIcon = 0x40000;
constexpr uint32_t kTechFocusBits = 0xE0000000u;
constexpr uint32_t kNoCloseButton = 0x4000;
constexpr uint32_t kOptionFrameRight = 0x100000;
constexpr int32_t kHighlightlessFigure = 0x20000;

// Title word bits.
constexpr int16_t kHideName = 0x100;
// These bits sit above the low byte, which OutputLineLabel passes to the formula lookup as part of
// its key.
constexpr int16_t kHideParameters = 0x200;
constexpr int16_t kAlternativeName = 0x800;

// Output line bits.
constexpr int32_t kOutputLine = 0x200000;
// Takes a line out of the title altogether, label and value.
constexpr int32_t kNoTitleText = 0x20000;

constexpr int kUpArrow = kMarkFilledTriangle;
constexpr int kDownArrow = kMarkFilledTriangleDown;

// Null unless the list exists, has a handle and holds an image, so callers need just one test
// before drawing.
CImageList* ChartIconList()
{
    CImageList* images = GetPublicData()->m_pImageList.get();
    return images && images->GetSafeHandle() && images->GetImageCount() > 0 ? images : nullptr;
}

// "%f" without trailing zeros or point: 5.000 is "5", 0.25 "0.25".
std::string ParameterText(double value)
{
    std::string text = kx::Format("%f", value);
    if (text.find('.') != std::string::npos) {
        // Done only after a point was found; otherwise the zeros of a whole number would be
        // stripped as well. "%f" rounds to six decimals, so smaller fractions vanish.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

}  // namespace kxtitle

// Replaces a parameter name at the end of the line's name with the parameter's value: "MAN1" with
// N1 = 5 becomes "MA5:". The first match in the parameter order wins, and without a formula or
// match the plain name is used.
std::string CFigurePainter::OutputLineLabel(const FormulaLine& line, const FigureTextSet& title)
{
    using namespace kxtitle;
    CExpressionMap* formulas = GetPublicData()->m_pFormulaMap.get();
    CValue* formula = nullptr;
    if (formulas && formulas->LookupExpression(title.text1, title.nValue & 0xFF, formula) && formula &&
        formula->GetExp()) {
        const CExpressionMap* params = formula->GetExp()->GetParamMap();
        const std::vector<CValue*>* order = params ? params->GetOrder() : nullptr;
        // The loop runs over a temporary vector that lives until the loop ends; a missing order
        // gives an empty one.
        for (CValue* param : order ? *order : std::vector<CValue*>()) {
            const std::string name = params->GetKeyOf(param);
            // An empty name would match every ending, and the size test must precede compare,
            // whose start position would otherwise wrap below zero.
            if (!param || name.empty() || line.name.size() < name.size() ||
                line.name.compare(line.name.size() - name.size(), name.size(), name) != 0)
                continue;
            return line.name.substr(0, line.name.size() - name.size()) + ParameterText(param->GetValue(nullptr)) +
                   ":";
        }
    }
    return kx::Format("%s:", line.name.c_str());
}

// One static position shared by all painters, so it holds what the latest DrawTitleBar stored and
// not a position per figure.
CloseButtonPosition& CFigurePainter::LastCloseButton()
{
    static CloseButtonPosition position;
    return position;
}

// Reads the cursor at the moment of drawing, so the hover picture changes only when the title is
// drawn again.
std::string CFigurePainter::CloseButtonPicture(int buttonX) const
{
    POINT cursor{};
    GetCursorPos(&cursor);
    CKxView* view = m_pOwner ? m_pOwner->GetOwnerView() : nullptr;
    if (CWnd* window = view ? view->GetWnd() : nullptr)
        window->ScreenToClient(&cursor);
    // The button is drawn at buttonX + 28, and the bounds are exclusive: for buttonX 100 the
    // cursor hits from x 129 to 144.
    const bool hover = buttonX + 28 < cursor.x && cursor.x < buttonX + 45 && m_rcOuter.top < cursor.y &&
                       cursor.y < m_rcOuter.top + 17;
    return hover ? "TechCancle2.bmp" : "TechCancle1.bmp";
}

// Null for a figure that has no group or comes first in it, and also when the preceding member's
// object is not a CKxMinuteFigure.
CKxMinuteFigure* CFigurePainter::PreviousGroupMember(const CKxMinuteFigure& figure) const
{
    const CObjectGroup* group = FindGroupOf(&figure);
    const int position = group ? group->IndexOf(figure.GetId(), nullptr) : -1;
    if (position <= 0)
        return nullptr;
    return dynamic_cast<CKxMinuteFigure*>(FindContextObject(group->Members()[size_t(position - 1)]));
}

// Moves x from left to right through name, parameters and output lines, measuring each text before
// it is drawn. Returns the x where the text ended, or 0 when there is nothing to draw with or
// from.
int CFigurePainter::DrawTitleBar(const TitleBarArgs& args)
{
    using namespace kxtitle;
    if (!m_pDC || !args.figure || !args.title || (!args.lines && args.title->text1.empty()))
        return 0;
    // HitTestTitleItem searches this list, so texts of the previous drawing must go before new
    // ones are added.
    m_titleItems.clear();
    const FigureTextSet& title = *args.title;
    CKxMinuteFigure& figure = *args.figure;
    kxpaint::ScopedFont font(m_pDC, GetFont(kTitleFont));
    // Must come before the first DrawTitleItem, which uses the alignment for its hit rectangle as
    // well as its text.
    SetTextAlign(0, 4);
    const int y = (m_rcOuter.top + m_plot.top) / 2 + 1;

    int x = m_plot.left + args.offset + 1;
    bool iconDue = false;
    // Group members share one strip: a later member continues where the preceding one's title
    // ended. That figure's m_nTitleEndX must therefore be up to date before this one is drawn.
    if (const CObjectGroup* group = FindGroupOf(&figure); group && group->IndexOf(figure.GetId(), nullptr) > 0) {
        const CKxMinuteFigure* before = PreviousGroupMember(figure);
        x = (before ? before->m_nTitleEndX : 0) + args.offset + 1;
        iconDue = true;
    }
    const int highlightLeft = x - 1;
    x += 1;
    const int limit = m_plot.left + m_plot.width + 1;
    const int buttonBase = m_plot.right + args.offset - 50;
    m_pDC->SetTextColor(title.colour);

    // Draws the icon at most once, before the first visible part: the name, or the parameters when
    // the name is hidden. It moves x, so widths must be tested against the limit after the call.
    const auto drawPaneIcon = [&](bool focusFrame) {
        CImageList* images = ChartIconList();
        if (!iconDue || !images)
            return;
        // The figure's own flag outranks the icon bits, and among those 0x2 goes before 0x4 and
        // 0x8.
        int icon = 12;
        if (figure.GetFlags() & kFigureHasOwnIcon)
            icon = 6;
        else if (args.iconBits & 0x2)
            icon = 22;
        else if (args.iconBits & 0x4)
            icon = 24;
        else if (args.iconBits & 0x8)
            icon = 21;
        CTechObjectLink* tech = figure.GetTechObject();
        const bool framed = focusFrame && tech && (tech->GetTechFlags() & kTechFocusBits);
        images->Draw(m_pDC, icon, POINT{x, m_rcOuter.top}, framed ? ILD_TRANSPARENT | 2u : ILD_TRANSPARENT);
        x += kIconWidth;
        iconDue = false;
    };

    if (!(title.nValue & kHideName)) {
        drawPaneIcon(true);
        const std::string name = kx::Format("%s", (title.nValue & kAlternativeName) ? title.text2.c_str()
                                                                                      : title.text1.c_str());
        const int width = m_pDC->GetTextExtent(name).cx;
        // A name that does not fit is left out whole and x stays, so shorter parameters may still
        // take its place. At x 300 with limit 401, a width of 91 fits and 92 does not.
        if (x + width + 10 <= limit) {
            DrawTitleItem(x, y, name);
            x += width;
        }
    }
    if (!(title.nValue & kHideParameters)) {
        drawPaneIcon(false);
        const std::string parameters = kx::Format("%s", title.text3.c_str());
        const int width = m_pDC->GetTextExtent(parameters).cx;
        if (x + width + 10 <= limit) {
            // With the name hidden the parameters carry the highlight of a figure in a nonzero
            // state; it is filled first so that the text lies on top.
            if (figure.GetOwnerView() && figure.GetState() != 0 && (title.nValue & kHideName)) {
                const CRect fill(m_rcOuter.left + x, m_rcOuter.top + 1, m_rcOuter.left + x + width,
                                 m_rcOuter.top + m_margins[1] - 1);
                m_pDC->FillSolidRect(&fill, GetChartColorItem(kHighlightBackground)->m_color);
            }
            DrawTitleItem(x, y, parameters);
            // Tied to the plot's right edge and not to x: with right 600 and offset 0, buttonX is
            // 558 and the face starts at 586.
            const int buttonX = buttonBase + 8;
            // Stored even when the button is then suppressed by grouping or style, so a stored
            // position does not prove a visible button.
            LastCloseButton() = CloseButtonPosition{buttonX, m_rcOuter.top};
            if (!IsCurrentFigureGrouped() && !(m_dwStyle & kNoCloseButton))
                DrawFaceBitmap(m_pDC, buttonX + 28, m_rcOuter.top, kCloseSize, kCloseSize,
                               CloseButtonPicture(buttonX), kCloseFace);
            x += width + 4;
        }
    }

    const std::vector<FormulaLine*> noLines;
    const std::vector<FormulaLine*>& lines = args.lines ? *args.lines : noLines;
    for (size_t n = 0; n < lines.size(); ++n) {
        const FormulaLine* line = lines[n];
        if (!line || !line->HasStyle(kOutputLine) || line->HasStyle(kNoTitleText))
            continue;
        const COLORREF colour = COLORREF(line->colour);
        m_pDC->SetTextColor(colour);
        if (!line->name.empty()) {
            const std::string label = OutputLineLabel(*line, title);
            const int width = m_pDC->GetTextExtent(label).cx;
            // Unlike the name, a label that does not fit ends the row, so no later line can slip
            // in ahead of its turn.
            if (x + width + 10 > limit)
                break;
            DrawTitleItem(x, y, label);
            x += width;
        }
        // Outside the line's range or at an invalid value just the label remains.
        if (line->values && args.index >= 0 && args.index < line->count &&
            line->values[args.index].value != kInvalidValue) {
            const std::string text = FormatNumber(args.decimals, line->values[args.index].value);
            // The arrow's direction follows the sign of the formatted text, so that text must not
            // be empty. The arrow takes 12 pixels in all, 4 before its position and 8 after.
            if (args.valueFlags & 0x1) {
                x += 4;
                if (x > limit)
                    break;
                CBrush brush(colour);
                kxpaint::ScopedBrush selectedBrush(m_pDC, &brush);
                kxpaint::ScopedNewPen pen(m_pDC, PS_SOLID, 1, colour);
                DrawPointMark(x, y, text.front() == '-' ? kDownArrow : kUpArrow, 6, std::string());
                x += 8;
            }
            const int width = m_pDC->GetTextExtent(text).cx;
            if (x + width + 16 > limit)
                break;
            DrawTitleItem(x, y, text);
            x += width;
        }
        if (n + 1 < lines.size())
            x += 8;
    }

    if ((args.frameFlags & 0x800) && ChartIconList()) {
        const COLORREF frame = GetChartColorItem(kFrameColour)->m_color;
        // The frame encloses the strip beside the plot, on the right or left as the option says.
        const bool right = GetPublicData()->m_dwOptions & kOptionFrameRight;
        const CRect strip(right ? m_plot.right + 1 : m_rcOuter.left + 1, m_rcOuter.top,
                          right ? m_rcOuter.right + 2 : m_plot.left - 1, m_plot.bottom);
        m_pDC->Draw3dRect(&strip, frame, frame);
    }
    // An empty rectangle means no highlight and stays empty; an existing one is fitted to the
    // width just drawn, from the title's start to x.
    if (args.lines && figure.GetId() != kHighlightlessFigure && !CRect(m_rcHighlight).IsRectEmpty())
        m_rcHighlight = CRect(highlightLeft, m_rcOuter.top + 1, x, m_rcOuter.top + m_margins[1] - 1);
    return x;
}

void CFigurePainter::DrawTitleItem(int x, int y, const std::string& text)
{
    const CSize extent = m_pDC->GetTextExtent(text);
    // Uses the alignment members that were set for the text, so that the stored rectangle covers
    // the drawn characters.
    const POINT origin = TextOrigin(x, y, 0, extent, m_nTextAlignX, m_nTextAlignY);
    m_titleItems.push_back({RECT{origin.x, origin.y, origin.x + extent.cx, origin.y + extent.cy}, text});
    DrawTextAt(x, y, 0, text, 0, 0, 0);
}

int CFigurePainter::HitTestTitleItem(int x, int y)
{
    // The first match wins. PtInRect leaves out the right and bottom edges, so of two adjoining
    // items only one claims the shared pixel. A miss leaves the earlier hot text in place.
    for (const TitleItem& item : m_titleItems)
        if (PtInRect(&item.rect, POINT{x, y})) {
            m_hotTitleText = item.text;
            return 1;
        }
    return 0;
}

// Lays out label, optional arrow and number per segment with the same strip geometry as
// DrawTitleBar, but records no items for hit testing. Returns the end x, or 0 without a device
// context.
int CFigurePainter::DrawSegments(const TitleSegment* const* first, const TitleSegment* const* last, bool fullStrip)
{
    using namespace kxtitle;
    if (!m_pDC)
        return 0;
    kxpaint::ScopedFont font(m_pDC, GetFont(kTitleFont));
    SetTextAlign(0, 4);
    const int y = (m_rcOuter.top + m_plot.top) / 2 + 1;
    int x = m_plot.left + 1;
    const int limit = m_plot.left + m_plot.width + 1;
    // A null pointer ends the row early; segments after it are not drawn.
    for (const TitleSegment* const* at = first; at != last && *at; ++at) {
        const TitleSegment& segment = **at;
        const std::string label = segment.label ? segment.label : "";
        m_pDC->SetTextColor(segment.colour);
        const CSize extent = m_pDC->GetTextExtent(label);
        // The four pixels of spacing belong to the width, so the highlight covers them too.
        const int w = extent.cx + 4;
        if (x + w + 16 > limit)
            break;
        if (segment.flags & kSegmentHighlight) {
            const CRect fill(m_rcOuter.left + x, m_rcOuter.top + (fullStrip ? 1 : 0), m_rcOuter.left + x + w,
                             fullStrip ? m_rcOuter.top + m_margins[1] - 1 : m_rcOuter.top + extent.cy);
            m_pDC->FillSolidRect(&fill, GetChartColorItem(kHighlightBackground)->m_color);
        }
        DrawTextAt(x, y, 0, label, 0, 0, 0);
        x += w;
        // Exactly zero means a label without a number, and the arrow is left out with it.
        if (segment.value == 0.0)
            continue;
        const std::string number = FormatNumber(segment.decimals, segment.value);
        if (segment.flags & kSegmentArrow) {
            CBrush brush(segment.colour);
            kxpaint::ScopedBrush selectedBrush(m_pDC, &brush);
            kxpaint::ScopedNewPen pen(m_pDC, PS_SOLID, 1, segment.colour);
            // The fall flag turns the arrow down even for a positive number.
            const bool falls = (segment.flags & kSegmentFall) || number.front() == '-';
            DrawPointMark(x + 4, y, falls ? kDownArrow : kUpArrow, 6, std::string());
            x += 12;
        }
        const int width = m_pDC->GetTextExtent(number).cx;
        // The label and arrow are already drawn at this point and stay when the number finds no
        // room.
        if (x + width + 20 > limit)
            break;
        DrawTextAt(x, y, 0, number, 0, 0, 0);
        x += width + 4;
    }
    return x;
}

int CFigurePainter::DrawCutTitleText(const std::vector<const TitleSegment*>& segments)
{
    // Here a highlight is only as high as the text; figure titles below fill the strip's height.
    // An empty vector draws nothing because both pointers are equal.
    return DrawSegments(segments.data(), segments.data() + segments.size(), false);
}

int CFigurePainter::DrawFigureTitleText(std::initializer_list<const TitleSegment*> segments)
{
    return DrawSegments(segments.begin(), segments.end(), true);
}

void CFigurePainter::DrawLegendLine(COLORREF colour, int row, const std::string& text)
{
    if (!m_pDC)
        return;
    PrepareFont(kxtitle::kLegendFontKind);
    const LOGFONT& logFont = SharedLogFont();
    // Declared before the scoped selection, so the font outlives its use in the device context.
    CFont legendFont;
    if (!legendFont.CreateFontIndirect(&logFont))
        return;
    // The margin is divided into units, at least one pixel each: a margin of 100 gives 6, so the
    // line runs from 12 to 36 pixels past the plot and the text starts at 42.
    const int unit = (m_rcOuter.right - m_plot.right) / 20 + 1;
    // Rows are one and a half font heights apart. A negative lfHeight moves them down: -12 in row
    // 2 gives 36 pixels below the plot's top.
    const int y = m_plot.top - int(logFont.lfHeight * row * 3 / 2.0);
    // Drawn with the pen already selected in the device context; the colour argument affects just
    // the text.
    m_pDC->MoveTo(m_plot.right + 2 * unit, y);
    m_pDC->LineTo(m_plot.right + 6 * unit, y);
    kxpaint::ScopedFont font(m_pDC, &legendFont);
    m_pDC->SetTextColor(colour);
    SetTextAlign(0, 4);
    DrawTextAt(m_plot.right + 7 * unit, y, 0, text, 0, 0, 0);
}

void CFigurePainter::DrawPlotCaption(const std::string& text, int side)
{
    if (!m_pDC)
        return;
    kxpaint::ScopedFont font(m_pDC, GetFont(kxtitle::kCaptionFont));
    SetTextAlign(side, 4);
    // Side 2 anchors the text eight pixels inside the right edge, other values inside the left
    // one. Vertically it is centred in the bottom margin: bottom 400 and margin 20 give y 411.
    const int x = side == 2 ? m_plot.right - 8 : m_plot.left + 8;
    DrawTextAt(x, m_margins[3] / 2 + m_plot.bottom + 1, 0, text, 0, 0, 0);
}
