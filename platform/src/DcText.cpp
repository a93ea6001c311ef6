// Device contexts: text output and measurement.
#include "DcState.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <cstring>

namespace kxdraw {
namespace {

// Draws and measures GBK text on device contexts through Qt. The methods look up the DC by handle
// and take their metrics from its selected font, so measured sizes agree with what is drawn.
// ExtTextOut wraps TextOut in a background and a clip, while DrawText breaks its text into lines
// itself; both paths end in DrawRun, inside the callback given to the DC's paint. The one lasting
// change to the DC's attributes is the current position, which TextOut may advance. A line is
// ascent plus descent high, without the font's leading.
int CellHeight(const QFontMetrics& metrics) { return metrics.ascent() + metrics.descent(); }

// The length counts bytes, and a negative one means the text runs to its terminator. DrawText
// alone passes such a length on, as TextOut and GetTextExtent refuse it first.
QString Decode(LPCSTR text, int length)
{
    if (!text)
        return {};
    return FromGbk(text, length < 0 ? int(std::strlen(text)) : length);
}

// Draws a run of text with its baseline origin at (x, y) of the painter,
// filling the cell behind it in opaque mode.
void DrawRun(QPainter& painter, const DcObject& dc, const QFontMetrics& metrics, QPointF origin, const QString& text)
{
    if (dc.attr.bkMode == OPAQUE) {
        // The cell starts one ascent above the baseline: with ascent 12, descent 4 and a baseline
        // at 20 it covers 8 to 24. It has to be filled before the text, or it would cover the
        // glyphs.
        const QRectF cell(origin.x(), origin.y() - metrics.ascent(), metrics.horizontalAdvance(text), CellHeight(metrics));
        painter.fillRect(cell, ToQColor(dc.attr.bkColor));
    }
    painter.setPen(ToQColor(dc.attr.textColor));
    painter.drawText(origin, text);
}

// Text does not take the drawing mode of pens and brushes.
void PrepareTextPainter(QPainter& painter, const QFont& font)
{
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(font);
}

// The text of a DrawText call after prefix processing: "&x" marks x, "&&"
// is one ampersand.
struct PrefixedText {
    QString text;
    int marked = -1;  // index of the underlined character
};

// "Save &As" gives "Save As" with marked 5, and "A&&B" gives "A&B" with nothing marked. Of several
// marks the last wins, and a lone ampersand at the very end stays in the text.
PrefixedText StripPrefixes(const QString& text)
{
    PrefixedText result;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&')
                result.marked = int(result.text.size());
        }
        result.text += text[i];
    }
    return result;
}

struct TextLine {
    QString text;
    int start = 0;  // index of its first character in the processed text
};

// Splits the text into the lines DrawText draws: at line ends unless the
// format is single-line, and at word boundaries within width with
// DT_WORDBREAK (a word wider than the line stays whole).
std::vector<TextLine> LayOutLines(const QString& text, const QFont& font, int width, UINT format)
{
    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        QString single = text;
        single.remove(u'\r');
        single.replace(u'\n', u' ');
        lines.push_back({single, 0});
        return lines;
    }
    int paragraphStart = 0;
    // The bound includes text.size(), so a text that ends in a line end yields one more, empty
    // line: "a\n" gives "a" and "".
    while (paragraphStart <= text.size()) {
        int end = int(text.indexOf(u'\n', paragraphStart));
        if (end < 0)
            end = int(text.size());
        // A CR before the line end is not part of the line: in "ab\r\ncd" end is 3, contentEnd 2,
        // and the next paragraph starts at 4.
        int contentEnd = end;
        if (contentEnd > paragraphStart && text[contentEnd - 1] == u'\r')
            --contentEnd;
        const QString paragraph = text.mid(paragraphStart, contentEnd - paragraphStart);
        if (!(format & DT_WORDBREAK) || paragraph.isEmpty()) {
            lines.push_back({paragraph, paragraphStart});
        } else {
            QTextLayout layout(paragraph, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(std::max(width, 0));
                QString piece = paragraph.mid(line.textStart(), line.textLength());
                // Spaces left at a wrap would count in the width and shift centred or
                // right-aligned lines. Only the end is trimmed, so the start index stays valid.
                while (piece.endsWith(u' '))
                    piece.chop(1);
                lines.push_back({piece, paragraphStart + line.textStart()});
            }
            layout.endLayout();
        }
        if (end >= text.size())
            break;
        paragraphStart = end + 1;
    }
    return lines;
}

}  // namespace
}  // namespace kxdraw

using namespace kxdraw;

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !text || length < 0)
        return FALSE;
    const QString line = Decode(text, length);
    const QFont font = dc->font();
    const QFontMetrics metrics(font);
    const UINT align = dc->attr.textAlign;
    if (align & TA_UPDATECP) {
        x = dc->attr.currentPosition.x();
        y = dc->attr.currentPosition.y();
    }
    const int width = metrics.horizontalAdvance(line);
    qreal dx = 0;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the wider value
    // is compared in full before the single bit is tested. In the other order centred text would
    // come out right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        dx = -width / 2;
    else if (align & TA_RIGHT)
        dx = -width;
    qreal baseline = metrics.ascent();
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -metrics.descent();
    const LONG escapement = dc->attr.font.object ? dc->attr.font.object->log.lfEscapement : 0;
    dc->paint([&](QPainter& painter) {
        PrepareTextPainter(painter, font);
        // Moving the origin to the reference point first makes the rotation turn around that point
        // and carries the alignment offsets along. Escapement is in tenths of a degree: 900
        // becomes rotate(-90).
        painter.translate(x, y);
        if (escapement)
            painter.rotate(-escapement / 10.0);  // escapement turns counter-clockwise
        DrawRun(painter, *dc, metrics, QPointF(dx, baseline), line);
    });
    // Left-aligned text alone advances the position, by its width, so that the next call continues
    // where this one stopped.
    if ((align & TA_UPDATECP) && (align & TA_CENTER) == TA_LEFT)
        dc->attr.currentPosition.rx() += width;
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const int* widths)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || widths)
        return FALSE;
    // The background does not depend on the text, so a call without text can serve to fill a
    // rectangle.
    if (rect && (options & ETO_OPAQUE)) {
        const QRect box = dc->toDeviceRect(*rect);
        FillDevice(*dc, box, QBrush(ToQColor(dc->attr.bkColor)), QPainter::CompositionMode_Source);
    }
    if (!text || length == 0)
        return TRUE;
    if (!(rect && (options & ETO_CLIPPED)))
        return TextOut(x, y, text, int(length));
    // The rectangle clips this one call. The saved optional keeps "no clip" apart from an empty
    // region, and putting it back after TextOut restores either.
    const std::optional<QRegion> clip = dc->attr.clip;
    IntersectClipRect(rect);
    const BOOL drawn = TextOut(x, y, text, int(length));
    dc->attr.clip = clip;
    return drawn;
}

int CDC::DrawText(LPCSTR text, int length, RECT* rect, UINT format)
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !text || !rect)
        return 0;
    const QFont font = dc->font();
    const QFontMetrics metrics(font);
    const int lineHeight = CellHeight(metrics);
    const PrefixedText prefixed = (format & DT_NOPREFIX) ? PrefixedText{Decode(text, length), -1}
                                                         : StripPrefixes(Decode(text, length));
    // Without this exit an empty string would still be laid out as one line and report a line's
    // height.
    if (prefixed.text.isEmpty()) {
        if (format & DT_CALCRECT)
            rect->right = rect->left, rect->bottom = rect->top;
        return 0;
    }
    const int boxWidth = rect->right - rect->left;
    std::vector<TextLine> lines = LayOutLines(prefixed.text, font, boxWidth, format);
    if (format & DT_END_ELLIPSIS) {
        // Shortening comes before measuring, so DT_CALCRECT reports the width with the ellipsis in
        // it.
        for (TextLine& line : lines)
            line.text = metrics.elidedText(line.text, Qt::ElideRight, std::max(boxWidth, 0));
    }
    const int textHeight = lineHeight * int(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line.text));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    const bool underlineMark = prefixed.marked >= 0 && !(format & DT_HIDEPREFIX);
    const QRect clipBox(rect->left, rect->top, boxWidth, rect->bottom - rect->top);
    dc->paint([&](QPainter& painter) {
        PrepareTextPainter(painter, font);
        if (!(format & DT_NOCLIP))
            painter.setClipRect(clipBox, Qt::IntersectClip);
        for (size_t i = 0; i < lines.size(); ++i) {
            const TextLine& line = lines[i];
            const int width = metrics.horizontalAdvance(line.text);
            int x = rect->left;
            if (format & DT_CENTER)
                x = rect->left + (boxWidth - width) / 2;
            else if (format & DT_RIGHT)
                x = rect->right - width;
            const int baseline = top + int(i) * lineHeight + metrics.ascent();
            DrawRun(painter, *dc, metrics, QPointF(x, baseline), line.text);
            // The mark indexes the whole processed text, so the line's start is taken off. For
            // "ab\nc&d" marked is 4: the first line gets 4, which is past its end, and the second,
            // starting at 3, underlines its character 1.
            const int mark = prefixed.marked - line.start;
            if (underlineMark && mark >= 0 && mark < line.text.size()) {
                const int markX = x + metrics.horizontalAdvance(line.text.left(mark));
                painter.fillRect(QRect(markX, baseline + 1, metrics.horizontalAdvance(line.text.at(mark)), 1),
                                 ToQColor(dc->attr.textColor));
            }
        }
    });
    if (format & (DT_VCENTER | DT_BOTTOM))
        return top - rect->top + textHeight;
    return textHeight;
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !text || length < 0)
        return CSize();
    const QFontMetrics metrics(dc->font());
    return CSize(metrics.horizontalAdvance(Decode(text, length)), CellHeight(metrics));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !tm || !dc->attr.font.object)
        return FALSE;
    const FontObject& font = *dc->attr.font.object;
    const QFontMetrics metrics(font.font());
    *tm = TEXTMETRIC{};
    tm->tmAscent = metrics.ascent();
    tm->tmDescent = metrics.descent();
    tm->tmHeight = CellHeight(metrics);
    // This is the part of the cell beyond the nominal pixel size: a cell 16 high for a 13 pixel
    // font gives 3.
    tm->tmInternalLeading = std::max(0, tm->tmHeight - font.font().pixelSize());
    tm->tmExternalLeading = std::max(0, metrics.leading());
    tm->tmAveCharWidth = metrics.averageCharWidth();
    tm->tmMaxCharWidth = metrics.maxWidth();
    tm->tmWeight = font.log.lfWeight ? font.log.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x20;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = font.log.lfItalic;
    tm->tmUnderlined = font.log.lfUnderline;
    tm->tmStruckOut = font.log.lfStrikeOut;
    // Low bit set means variable pitch; 0x06 adds "vector" and "TrueType".
    tm->tmPitchAndFamily = BYTE((font.log.lfPitchAndFamily & 0x03) == FIXED_PITCH ? 0x06 : 0x07);
    // A default charset is reported as GB2312, in line with the GBK decoding of the text drawn
    // here.
    tm->tmCharSet = font.log.lfCharSet == DEFAULT_CHARSET ? BYTE(GB2312_CHARSET) : font.log.lfCharSet;
    return TRUE;
}

int CDC::GetTextFace(int count, LPSTR faceName) const
{
    const auto dc = FindDc(m_hDC);
    if (!dc || !dc->attr.font.object || count <= 0 || !faceName)
        return 0;
    const char* face = dc->attr.font.object->log.lfFaceName;
    // One byte is kept for the terminator, which the result does not count: with a count of 5,
    // "Arial" comes back as "Aria" and 4.
    const int n = std::min<int>(count - 1, int(std::strlen(face)));
    std::memcpy(faceName, face, size_t(n));
    faceName[n] = '\0';
    return n;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size)
{
    CDC* wrapper = CDC::FromHandle(dc);
    if (!wrapper || !size)
        return FALSE;
    *size = wrapper->GetTextExtent(text, length);
    return TRUE;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int length, SIZE* size)
{
    return GetTextExtentPoint32(dc, text, length, size);
}
