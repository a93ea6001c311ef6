// Rich edits on QTextEdit: character formats map onto QTextCharFormat, links
// are anchors.
#include "kxplat/RichEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ControlInput.h"
#include "ControlPeer.h"
#include "DcState.h"
#include "GdiTable.h"
#include "kxplat/Input.h"
#include "kxplat/SystemMetrics.h"

// Implements a rich edit control by answering its window messages with a QTextEdit, and paginates
// its text for printing. RichEditPeer::Handle translates messages into document and cursor
// operations, and the event filter turns mouse events on the viewport into window messages and
// link notifications. Text crosses this border as GBK with \r\n breaks, while the document holds
// one character per break, so positions and byte counts differ. CRichEditPages measures pages
// through FormatRange without drawing and keeps their first characters. Paginate must run before
// PrintPage, which formats again from a stored start.
IMPLEMENT_DYNAMIC(CRichEditCtrl, CControlWnd)

std::string CRichEditCtrl::GetSelText() const
{
    long start = 0, end = 0;
    GetSel(start, end);
    // EM_GETSELTEXT is given no buffer size, so the buffer must hold the worst case. A break grows
    // to two bytes and a Chinese character takes two; four per character plus the terminating zero
    // leaves room.
    std::string text(size_t(std::max(end - start, 0L)) * 4 + 1, '\0');
    text.resize(size_t(SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

namespace {

// The product is taken in 64 bits because large pixel values times 1440 overflow an int. At 300
// dpi, 2480 pixels give 11904 twips; a resolution of zero gives 0.
LONG PixelsToTwips(int pixels, int dpi) { return dpi > 0 ? LONG(int64_t(pixels) * 1440 / dpi) : 0; }

}  // namespace

// Measuring and printing both take their range from here, so they see the same rectangle and break
// at the same lines.
FORMATRANGE CRichEditPages::Range(CDC* dc, long start) const
{
    FORMATRANGE range;
    range.hdc = range.hdcTarget = dc->GetSafeHdc();
    range.rc = m_textTwips;
    range.rcPage = m_paperTwips;
    // An end of -1 means up to the end of the text; the area's height decides where the page
    // stops.
    range.chrg = CHARRANGE{LONG(start), -1};
    return range;
}

UINT CRichEditPages::Paginate(const CRichEditCtrl& edit, CDC* dc, const RECT& paper, const RECT& marginsTwips)
{
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX), dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    m_paperTwips = RECT{PixelsToTwips(paper.left, dpiX), PixelsToTwips(paper.top, dpiY),
                        PixelsToTwips(paper.right, dpiX), PixelsToTwips(paper.bottom, dpiY)};
    // The margins are already in twips and move each edge inwards, so the paper must be converted
    // first.
    m_textTwips = RECT{m_paperTwips.left + marginsTwips.left, m_paperTwips.top + marginsTwips.top,
                       m_paperTwips.right - marginsTwips.right, m_paperTwips.bottom - marginsTwips.bottom};
    const auto measure = [&](long start) {
        FORMATRANGE range = Range(dc, start);
        return edit.FormatRange(&range, FALSE);
    };
    // A page follows while text is left after the last one's end.
    m_pageStarts.assign(1, 0);
    // With breaks at 40 and 80 in 100 characters, next runs 40, 80, 100 and the starts become 0,
    // 40, 80. Measuring from 100 returns 100 again, which ends the loop without a blank page.
    // Empty text keeps the single start 0.
    for (long next = measure(0); next > m_pageStarts.back();) {
        const long after = measure(next);
        if (after <= next)
            break;
        m_pageStarts.push_back(next);
        next = after;
    }
    return GetPageCount();
}

long CRichEditPages::GetPageStart(UINT nPage) const
{
    // Pages count from 1, so page 0 and pages past the last both answer -1.
    return nPage >= 1 && nPage <= m_pageStarts.size() ? m_pageStarts[nPage - 1] : -1;
}

BOOL CRichEditPages::PrintPage(const CRichEditCtrl& edit, CDC* dc, UINT nPage) const
{
    const long start = GetPageStart(nPage);
    if (start < 0)
        return FALSE;
    // The DC should have the resolution used for Paginate, or the lines may wrap differently and
    // text is repeated or lost between pages.
    FORMATRANGE range = Range(dc, start);
    edit.FormatRange(&range, TRUE);
    return TRUE;
}

namespace kx::controls {
namespace {

constexpr int kTwipsPerPoint = 20;
constexpr int kTwipsPerInch = 1440;

int TwipsToPixels(LONG twips, int dpi) { return int(int64_t(twips) * dpi / kTwipsPerInch); }

// Paper is white: text too light to read on it prints black.
QColor PrintableColour(const QColor& colour)
{
    constexpr int kDarkEnough = 160;
    // The weights add up to 1000, so the result stays within 0 to 255. Yellow (255, 255, 0) gives
    // 225 and turns black; pure red gives 76 and is kept.
    const int luminance = (299 * colour.red() + 587 * colour.green() + 114 * colour.blue()) / 1000;
    return luminance > kDarkEnough ? QColor(Qt::black) : colour;
}

// This rewrites the document's formats, so it is meant for a copy and not for the one on screen.
void MakeColoursPrintable(QTextDocument& document)
{
    struct Run {
        int start, length;
        QColor colour;
    };
    // The runs are collected first because merging a format changes the fragments being iterated.
    // Positions stay valid in the second pass, since formatting moves no characters.
    std::vector<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QBrush brush = fragment.charFormat().foreground();
            // A run without its own brush would take the default text colour, which may be light,
            // so it is set to black explicitly.
            const QColor colour = brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color();
            runs.push_back({fragment.position(), fragment.length(), PrintableColour(colour)});
        }
    QTextCursor cursor(&document);
    for (const Run& run : runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(run.colour);
        format.setBackground(Qt::NoBrush);
        cursor.mergeCharFormat(format);
    }
}

// The lines of a laid-out document from a character on that fit a height:
// their document top and bottom, and the first character left over.
struct PageBand {
    qreal top = 0;
    qreal bottom = 0;
    int next = 0;
};

// The first line is taken whatever its height, so the result lies beyond the start even in an area
// too low for one line. Paginate depends on that progress. A line that the start falls inside is
// taken whole.
PageBand FitLines(const QTextDocument& document, int from, int limit, qreal height)
{
    // Starts as if everything fits: next is the limit unless a line overflows.
    PageBand band{0, 0, limit};
    bool first = true;
    document.size();  // finishes the layout
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const int start = block.position() + line.textStart();
            // Skips lines that end at or before the start. The second test keeps an empty line
            // that begins exactly there.
            if (start + line.textLength() <= from && start < from)
                continue;
            if (start >= limit)
                return band;
            // The line's y is relative to its block, so the block's position is added to get
            // document coordinates.
            const qreal top = lines->position().y() + line.y();
            if (first) {
                band.top = top;
                first = false;
            } else if (top + line.height() - band.top > height) {
                // With a height of 50 and 20-high lines at 100, 120 and 140, the third would need
                // 160 - 100 = 60. It becomes next, and the band ends at 140.
                band.next = start;
                return band;  // the page breaks before this line
            }
            band.bottom = top + line.height();
        }
    }
    return band;
}

// The widget's plain text with the original's line breaks.
std::string ToControlText(QString text)
{
    // A cursor's selected text marks breaks with Unicode separators, while toPlainText uses \n.
    // Both become \n first, so that each break ends up as one \r\n.
    text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    return ToGbk(text.replace("\n", "\r\n"));
}

// Serves one control window. Document positions, one per character or break, are the unit of all
// ranges in its messages, and a line number means a paragraph, not a wrapped row.
class RichEditPeer final : public ControlPeer {
public:
    RichEditPeer(HWND hwnd, DWORD style) : ControlPeer(hwnd, style)
    {
        auto* edit = new QTextEdit;
        edit->setAcceptRichText(false);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setReadOnly(style & ES_READONLY);
        // Only a single-line control with ES_AUTOHSCROLL stays unwrapped; ES_MULTILINE wraps at
        // the widget's width either way.
        edit->setLineWrapMode((style & ES_AUTOHSCROLL) && !(style & ES_MULTILINE) ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
        // Mouse events arrive at the viewport, not at the edit itself. Tracking is needed to get
        // moves while no button is held.
        edit->viewport()->installEventFilter(this);
        edit->viewport()->setMouseTracking(true);
        // No EN_CHANGE is sent until the program has set ENM_CHANGE in the event mask.
        QObject::connect(edit, &QTextEdit::textChanged, edit, [this] {
            if (!quiet_ && (mask_ & ENM_CHANGE))
                Command(EN_CHANGE);
        });
        SetView(edit);
        // Keeps the original highlight colours, which HideSelection needs to bring the selection
        // back.
        selection_ = edit->palette();
        autoScrollX_ = style & ES_AUTOHSCROLL;  // the option mirrors the style, as created
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Replay gets each message first; when it takes one, the switch below must not handle it
        // again.
        if (input_.Replay(message)) {
            *result = 0;
            return true;
        }
        switch (message) {
        // Typed characters reach the control as messages when its window,
        // not its widget, holds the keyboard: their default handling types.
        case WM_CHAR: TypeCharacter(wParam); *result = 0; return true;
        // Answers the end of the resulting selection, after clamping, whereas EM_SETSEL below
        // answers 0.
        case EM_EXSETSEL: {
            const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
            Select(range->cpMin, range->cpMax);
            *result = Cursor().selectionEnd();
            return true;
        }
        case EM_SETSEL: Select(LONG(wParam), LONG(lParam)); *result = 0; return true;
        case EM_EXGETSEL: {
            const QTextCursor cursor = Cursor();
            *reinterpret_cast<CHARRANGE*>(lParam) = CHARRANGE{cursor.selectionStart(), cursor.selectionEnd()};
            *result = 0;
            return true;
        }
        case EM_GETSELTEXT: {
            const std::string text = ToControlText(Cursor().selectedText());
            // Writes the whole text and its zero, so the caller must provide enough room, as
            // GetSelText does.
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            *result = LRESULT(text.size());
            return true;
        }
        case EM_REPLACESEL: {
            const QuietEdits quiet(*this);
            QTextCursor cursor = Cursor();
            // The inserted text replaces the selection, and a null pointer counts as empty text,
            // which just deletes it. Dropping \r leaves one break per \r\n.
            cursor.insertText(FromGbk(lParam ? reinterpret_cast<const char*>(lParam) : "").remove('\r'));
            // Cursor() returned a copy, so the caret of the widget moves only when the cursor is
            // put back.
            PlaceCursor(cursor);
            *result = 0;
            return true;
        }
        case EM_SETCHARFORMAT: *result = SetFormat(wParam, *reinterpret_cast<const CHARFORMAT*>(lParam)); return true;
        case EM_GETCHARFORMAT: *result = GetFormat(*reinterpret_cast<CHARFORMAT*>(lParam)); return true;
        case EM_HIDESELECTION: HideSelection(wParam != 0); *result = 0; return true;
        // Answers the mask that was in force before, so a caller can restore it.
        case EM_SETEVENTMASK: *result = LRESULT(std::exchange(mask_, DWORD(lParam))); return true;
        case EM_GETEVENTMASK: *result = LRESULT(mask_); return true;
        case EM_SETBKGNDCOLOR: *result = LRESULT(SetBackground(wParam ? ::GetSysColor(COLOR_WINDOW) : COLORREF(lParam))); return true;
        // Blocks are paragraphs. The other line messages also use block numbers, so their results
        // can be combined with this count.
        case EM_GETLINECOUNT: *result = Edit()->document()->blockCount(); return true;
        case EM_LINESCROLL: {
            QScrollBar* bar = Edit()->verticalScrollBar();
            // The bar works in pixels, so lines are multiplied by the line spacing: -2 at a
            // spacing of 16 scrolls back 32. The bar limits the value to its range.
            bar->setValue(bar->value() + int(lParam) * Edit()->fontMetrics().lineSpacing());
            *result = TRUE;
            return true;
        }
        case EM_GETFIRSTVISIBLELINE: *result = Edit()->cursorForPosition(QPoint(0, 0)).blockNumber(); return true;
        case EM_SCROLLCARET: Edit()->ensureCursorVisible(); *result = 0; return true;
        case WM_COPY: Edit()->copy(); *result = 0; return true;
        case WM_CUT: Edit()->cut(); *result = 0; return true;
        case WM_PASTE: Edit()->paste(); *result = 0; return true;
        case EM_SETREADONLY: Edit()->setReadOnly(wParam != 0); *result = TRUE; return true;
        case EM_POSFROMCHAR: *reinterpret_cast<POINT*>(wParam) = PositionOf(LONG(lParam)); *result = 0; return true;
        case EM_CHARFROMPOS: {
            const auto* point = reinterpret_cast<const POINT*>(lParam);
            *result = Edit()->cursorForPosition(QPoint(point->x, point->y)).position();
            return true;
        }
        case EM_LINEINDEX: *result = LineStart(int(wParam)); return true;
        case EM_LINEFROMCHAR: {
            // A negative position asks for the caret's line; one past the end is brought back to
            // the last line.
            const int at = LONG(wParam) < 0 ? Cursor().position() : std::min(int(wParam), End());
            *result = Edit()->document()->findBlock(at).blockNumber();
            return true;
        }
        case EM_GETLINE: *result = CopyLine(int(wParam), reinterpret_cast<char*>(lParam)); return true;
        case EM_SETOPTIONS: *result = SetOptions(wParam, DWORD(lParam)); return true;
        case EM_GETOPTIONS: *result = Options(); return true;
        case EM_FORMATRANGE: *result = FormatRange(wParam != 0, reinterpret_cast<const FORMATRANGE*>(lParam)); return true;
        default: return ControlPeer::Handle(message, wParam, lParam, result);
        }
    }

private:
    // Edits by program do not notify.
    struct QuietEdits {
        // The previous state is saved and restored, so nested program edits stay quiet until the
        // outermost one ends.
        explicit QuietEdits(RichEditPeer& peer) : peer(peer), was(std::exchange(peer.quiet_, true)) {}
        ~QuietEdits() { peer.quiet_ = was; }
        RichEditPeer& peer;
        bool was;
    };

    // The cast is unchecked, so this is valid only while the view exists and is still a QTextEdit.
    QTextEdit* Edit() const { return static_cast<QTextEdit*>(view()); }

    // The caret's line for -1; -1 past the last line.
    int LineStart(int line) const
    {
        const QTextDocument* document = Edit()->document();
        const QTextBlock block = line < 0 ? Cursor().block() : document->findBlockByNumber(line);
        return block.isValid() ? block.position() : -1;
    }

    POINT PositionOf(LONG position) const
    {
        // The end position itself is allowed: it is where the caret stands after the last
        // character.
        if (position < 0 || position > End())
            return POINT{0, 0};
        // A separate cursor is used, so asking for a position moves neither the caret nor the
        // selection.
        QTextCursor cursor(Edit()->document());
        cursor.setPosition(position);
        const QPoint at = Edit()->viewport()->mapTo(Edit(), Edit()->cursorRect(cursor).topLeft());
        return POINT{at.x(), at.y()};
    }

    // EM_GETLINE: the buffer's first WORD holds its size on entry.
    LRESULT CopyLine(int line, char* buffer) const
    {
        const QTextBlock block = Edit()->document()->findBlockByNumber(line);
        if (!buffer || !block.isValid())
            return 0;
        WORD size = 0;
        // The size shares its bytes with the text, so it must be read before the copy overwrites
        // it. memcpy is used because the buffer need not be aligned for a WORD.
        std::memcpy(&size, buffer, sizeof size);
        std::string text(size_t(size) + 1, '\0');
        const int copied = CopyText(ToGbk(block.text()), text.data(), text.size());
        // Only the counted bytes go back, so the caller must use the returned length instead of
        // looking for a zero.
        std::memcpy(buffer, text.data(), size_t(copied));
        return copied;
    }

    // Lays out the range's text in the area from its first character on,
    // breaking at a line boundary, and draws it when asked; returns the
    // first character that did not fit. The text prints in the control's
    // font on white paper, without the control's background.
    LRESULT FormatRange(bool draw, const FORMATRANGE* range) const
    {
        const auto dc = range ? kxdraw::FindDc(range->hdc) : nullptr;
        if (!dc)
            return 0;
        const int dpiX = ::GetDeviceCaps(range->hdc, LOGPIXELSX), dpiY = ::GetDeviceCaps(range->hdc, LOGPIXELSY);
        // QRect's second point is inclusive, hence the - 1. At 600 dpi, 1440 to 2880 twips becomes
        // 600 to 1199, a width of 600.
        const QRect area(QPoint(TwipsToPixels(range->rc.left, dpiX), TwipsToPixels(range->rc.top, dpiY)),
                         QPoint(TwipsToPixels(range->rc.right, dpiX) - 1, TwipsToPixels(range->rc.bottom, dpiY) - 1));
        const int end = End();
        const int from = std::clamp<int>(range->chrg.cpMin, 0, end);
        const int limit = range->chrg.cpMax < 0 ? end : std::min<int>(range->chrg.cpMax, end);
        // Returning the start unchanged tells Paginate that no text is left or that the area can
        // hold none.
        if (area.isEmpty() || from >= limit)
            return from;
        // The clone is wrapped to the paper's width and recoloured without disturbing the document
        // on screen.
        const std::unique_ptr<QTextDocument> paper(Edit()->document()->clone());
        // The area already excludes the page margins, so the document's own margin must not be
        // added.
        paper->setDocumentMargin(0);
        paper->setTextWidth(area.width());
        MakeColoursPrintable(*paper);
        const PageBand band = FitLines(*paper, from, limit, area.height());
        if (draw)
            dc->paint(
                [&](QPainter& painter) {
                    // Moves the band's top to the top of the area. The rectangle below stops
                    // drawing at the last line that fits, so a cut line does not show at the
                    // page's foot.
                    painter.translate(area.left(), area.top() - band.top);
                    paper->drawContents(&painter, QRectF(0, band.top, area.width(), band.bottom - band.top));
                },
                false);
        return band.next;
    }

    DWORD Options() const
    {
        return (autoScrollX_ ? ECO_AUTOHSCROLL : 0u) | (Edit()->isReadOnly() ? ECO_READONLY : 0u);
    }

    LRESULT SetOptions(WPARAM operation, DWORD flags)
    {
        // Flags other than the two that Options reports are dropped. If the control is read-only,
        // ECOOP_OR with ECO_AUTOHSCROLL gives both; ECOOP_AND with the same flag clears both.
        const DWORD old = Options();
        DWORD options = flags;
        switch (operation) {
        case ECOOP_OR: options = old | flags; break;
        case ECOOP_AND: options = old & flags; break;
        case ECOOP_XOR: options = old ^ flags; break;
        default: break;
        }
        // This affects only how PlaceCursor scrolls; the wrap mode stays as created.
        autoScrollX_ = options & ECO_AUTOHSCROLL;
        Edit()->setReadOnly(options & ECO_READONLY);
        return LRESULT(Options());
    }

    // Without automatic horizontal scrolling a moved caret leaves the view's
    // sideways position alone.
    void PlaceCursor(const QTextCursor& cursor)
    {
        QScrollBar* bar = Edit()->horizontalScrollBar();
        // Read before the cursor is set, because setTextCursor may scroll to make the caret
        // visible.
        const int x = bar->value();
        Edit()->setTextCursor(cursor);
        if (!autoScrollX_)
            bar->setValue(x);
    }

    void SetText(const std::string& gbk) override
    {
        const QuietEdits quiet(*this);
        // "a\r\nb" is stored as three characters, and Text gives it back as four bytes.
        Edit()->setPlainText(FromGbk(gbk).remove('\r'));
    }
    std::optional<std::string> Text() const override { return ToControlText(Edit()->toPlainText()); }
    QTextCursor Cursor() const { return Edit()->textCursor(); }
    // characterCount includes the final paragraph separator, so "abc" counts 4 and ends at 3, and
    // an empty document ends at 0.
    int End() const { return Edit()->document()->characterCount() - 1; }

    // (0, -1) selects all; a negative start puts the caret at the end.
    void Select(LONG start, LONG end)
    {
        const int last = End();
        QTextCursor cursor = Cursor();
        if (start < 0) {
            cursor.setPosition(last);
        } else {
            // Both ends are limited to the text, since setPosition rejects positions outside it.
            // In a text of 10 characters, (3, -1) selects 3 to 10.
            const int to = end < 0 ? last : std::min<int>(end, last);
            cursor.setPosition(std::min<int>(start, last));
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        }
        PlaceCursor(cursor);
    }

    // Only properties named in the mask are set. Merging the result therefore leaves the others,
    // such as the size of mixed text, as they are.
    static QTextCharFormat ToFormat(const CHARFORMAT& cf, const QTextEdit* edit)
    {
        QTextCharFormat format;
        if (cf.dwMask & CFM_BOLD)
            format.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
        if (cf.dwMask & CFM_ITALIC)
            format.setFontItalic(cf.dwEffects & CFE_ITALIC);
        if (cf.dwMask & CFM_UNDERLINE)
            format.setFontUnderline(cf.dwEffects & CFE_UNDERLINE);
        // The automatic colour is resolved to the palette's text colour now, so later palette
        // changes do not reach this text.
        if (cf.dwMask & CFM_COLOR)
            format.setForeground((cf.dwEffects & CFE_AUTOCOLOR) ? edit->palette().color(QPalette::Text)
                                                                 : kxdraw::ToQColor(cf.crTextColor));
        // Heights are in twips, so 200 becomes 10 points. Zero and negative heights are ignored.
        if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0)
            format.setFontPointSize(double(cf.yHeight) / kTwipsPerPoint);
        // The face name may fill its array without a terminating zero, so its length is bounded by
        // the array.
        if ((cf.dwMask & CFM_FACE) && cf.szFaceName[0])
            format.setFontFamilies({FromGbk(std::string(cf.szFaceName, strnlen(cf.szFaceName, sizeof(cf.szFaceName))))});
        // This must follow the underline branch, because a link overrides the underline chosen
        // there.
        if (cf.dwMask & CFM_LINK) {
            const bool link = cf.dwEffects & CFE_LINK;
            format.setAnchor(link);
            // Links are underlined; text after a link is not, unless asked.
            if (link || !(cf.dwMask & CFM_UNDERLINE))
                format.setFontUnderline(link);
        }
        return format;
    }

    BOOL SetFormat(WPARAM scope, const CHARFORMAT& cf)
    {
        const QTextCharFormat format = ToFormat(cf, Edit());
        if (scope & SCF_ALL) {
            QTextCursor all(Edit()->document());
            all.select(QTextCursor::Document);
            all.mergeCharFormat(format);
        } else if (scope & SCF_SELECTION) {
            // An empty selection formats what is typed or inserted next.
            Edit()->mergeCurrentCharFormat(format);
        } else {
            // Neither flag means the default format. It is set for the text typed next, based on
            // the first paragraph's format, and then merged into all the existing text.
            QTextCharFormat base = Edit()->document()->firstBlock().charFormat();
            base.merge(format);
            Edit()->setCurrentCharFormat(base);
            QTextCursor all(Edit()->document());
            all.select(QTextCursor::Document);
            all.mergeCharFormat(format);
        }
        return TRUE;
    }

    DWORD GetFormat(CHARFORMAT& cf) const
    {
        QTextCursor cursor = Cursor();
        // A cursor reports the format of the character before it, so it steps past the first
        // selected one. For a selection of 3 to 7 it goes to 4 and reads character 3. At the end
        // of the text there is nothing to step over.
        cursor.setPosition(cursor.selectionStart());
        if (cursor.selectionStart() < End())
            cursor.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat format = cursor.charFormat();
        // The mask is fixed: in a mixed selection the first character speaks for all of it.
        cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_LINK | CFM_SIZE;
        cf.dwEffects = (format.fontWeight() >= QFont::Bold ? CFE_BOLD : 0u) | (format.fontItalic() ? CFE_ITALIC : 0u)
                       | (format.fontUnderline() ? CFE_UNDERLINE : 0u) | (format.isAnchor() ? CFE_LINK : 0u);
        const QColor color = format.foreground().color();
        cf.crTextColor = RGB(color.red(), color.green(), color.blue());
        // A format without a point size of its own gives 0 here.
        cf.yHeight = LONG(format.fontPointSize() * kTwipsPerPoint);
        return cf.dwMask;
    }

    void HideSelection(bool hide)
    {
        QPalette palette = Edit()->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            // Painting the highlight in the background colour hides the selection without changing
            // it, so EM_EXGETSEL still reports it. Both groups are set, for the edit with and
            // without focus.
            palette.setColor(group, QPalette::Highlight, hide ? palette.color(group, QPalette::Base) : selection_.color(group, QPalette::Highlight));
            palette.setColor(group, QPalette::HighlightedText, hide ? palette.color(group, QPalette::Text) : selection_.color(group, QPalette::HighlightedText));
        }
        Edit()->setPalette(palette);
    }

    COLORREF SetBackground(COLORREF color)
    {
        QPalette palette = Edit()->palette();
        // The old colour is read before the change because the message answers it.
        const QColor old = palette.color(QPalette::Base);
        palette.setColor(QPalette::Base, kxdraw::ToQColor(color));
        Edit()->setPalette(palette);
        return RGB(old.red(), old.green(), old.blue());
    }

    // The character range of the link run at a document position, if any.
    std::optional<CHARRANGE> LinkAt(int position) const
    {
        const QTextBlock block = Edit()->document()->findBlock(position);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The end is exclusive: a run at 5 of length 4 covers 5 to 8 and gives the range 5 to
            // 9. Neighbouring anchors in different formats are separate runs and so separate
            // links.
            if (fragment.charFormat().isAnchor() && position >= fragment.position()
                && position < fragment.position() + fragment.length())
                return CHARRANGE{fragment.position(), fragment.position() + fragment.length()};
        }
        return std::nullopt;
    }

    void TypeCharacter(WPARAM code)
    {
        // leadByte_ keeps the first half of a double-byte character between messages; nothing is
        // typed until the character is complete.
        const std::optional<TypedKey> typed = TypedByte(code, leadByte_);
        if (!typed || !view() || (typed->key == Qt::Key_Return && !(style & ES_MULTILINE)))
            return;
        // Going through a key event lets the widget apply its own rules, such as read-only, and
        // report the change as for real typing.
        QKeyEvent event(QEvent::KeyPress, typed->key, Qt::NoModifier, typed->text);
        QCoreApplication::sendEvent(view(), &event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A move carries no changed button, so its entry pairs with Qt::NoButton.
        static const struct { QEvent::Type type; Qt::MouseButton button; UINT message; } kMouse[] = {
            {QEvent::MouseButtonPress, Qt::LeftButton, WM_LBUTTONDOWN}, {QEvent::MouseButtonRelease, Qt::LeftButton, WM_LBUTTONUP},
            {QEvent::MouseButtonDblClick, Qt::LeftButton, WM_LBUTTONDBLCLK}, {QEvent::MouseButtonPress, Qt::RightButton, WM_RBUTTONDOWN},
            {QEvent::MouseButtonRelease, Qt::RightButton, WM_RBUTTONUP}, {QEvent::MouseMove, Qt::NoButton, WM_MOUSEMOVE},
        };
        // While the edit is being destroyed its viewport still reports
        // (focus out, hide), and it is no QTextEdit any more.
        const QTextEdit* edit = qobject_cast<const QTextEdit*>(view());
        const bool onViewport = edit && watched == edit->viewport();
        // The move is only reported here; the event then continues, so the edit can still extend a
        // selection by dragging.
        if (onViewport && event->type() == QEvent::MouseMove)
            ForwardMouseMove(*static_cast<QMouseEvent*>(event));
        if (onViewport && (mask_ & ENM_LINK))
            for (const auto& entry : kMouse)
                if (event->type() == entry.type && static_cast<QMouseEvent*>(event)->button() == entry.button)
                    return Link(static_cast<QMouseEvent*>(event), entry.message);
        // Moves reach the window above already; the buttons go there first too.
        if (view() && (mask_ & ENM_MOUSEEVENTS) && event->type() != QEvent::MouseMove &&
            input_.Forward(watched, event, Edit()->viewport(), nullptr))
            return true;
        // Past the window's own handling of the press: its default handling.
        if (onViewport && !FocusOnPress(*event))
            return true;
        return ControlPeer::eventFilter(watched, event);
    }

    // The text area takes the mouse, so the control's window hears of its moves here.
    void ForwardMouseMove(const QMouseEvent& mouse) const
    {
        // These are the buttons held during the move, which is what the MK_ flags describe, not
        // the button that caused an event.
        const Qt::MouseButtons buttons = mouse.buttons();
        const Qt::KeyboardModifiers keys = mouse.modifiers();
        const WPARAM flags = ((buttons & Qt::LeftButton) ? MK_LBUTTON : 0u) | ((buttons & Qt::RightButton) ? MK_RBUTTON : 0u)
                             | ((buttons & Qt::MiddleButton) ? MK_MBUTTON : 0u) | ((keys & Qt::ShiftModifier) ? MK_SHIFT : 0u)
                             | ((keys & Qt::ControlModifier) ? MK_CONTROL : 0u);
        // The event's position is relative to the viewport, while the window message uses the
        // edit's coordinates.
        const QPoint point = Edit()->viewport()->mapTo(Edit(), mouse.position().toPoint());
        // Updated before sending, so a handler that reads the cursor position sees the one for
        // this move.
        kx::gui::Input().cursorPos = mouse.globalPosition().toPoint();
        ::SendMessage(hwnd, WM_MOUSEMOVE, flags, MAKELPARAM(point.x(), point.y()));
    }

    // True when the parent took the mouse message (a non-zero answer).
    bool Link(const QMouseEvent* mouse, UINT message)
    {
        const QPoint point = mouse->position().toPoint();
        const auto range = LinkAt(Edit()->cursorForPosition(point).position());
        if (!range)
            return false;
        ENLINK info;
        info.msg = message;
        info.lParam = MAKELPARAM(point.x(), point.y());
        // The parent gets the whole link run, not just the character hit, and can fetch its text
        // with this range.
        info.chrg = *range;
        return Notify(info.nmhdr, EN_LINK) != 0;
    }

    UINT ColorMessage() const override { return 0; }

    DWORD mask_ = ENM_NONE;
    char leadByte_ = 0;  // of a typed double-byte character
    // True while a QuietEdits object lives; it holds back EN_CHANGE.
    bool quiet_ = false;
    // Has no default value here; the constructor sets it from the style before a message can read
    // it.
    bool autoScrollX_;
    // The window handle comes from the base class, which is constructed before this member.
    ControlInputForwarder input_{hwnd};
    QPalette selection_;
};

}  // namespace

std::unique_ptr<ControlPeer> MakeRichEditPeer(HWND hwnd, DWORD style) { return std::make_unique<RichEditPeer>(hwnd, style); }

}  // namespace kx::controls
