/*
 * Turns a text with numbered placeholders into a scrollable form in which numbered edit fields
 * stand among drawn text. The source is either a list of lines, one per row, or one flowing text
 * wrapped to the width; each layout call drops the other source, and Relayout picks whichever is
 * held. A layout sets the field count, measures with the form's own font, builds segments of
 * label, field and trailing text, then settles the scroll bar. Scrolling and resizing repeat the
 * whole layout, because the scroll position is built into the segment rectangles that OnPaint
 * draws.
 */
#include "EditEidolon.h"

#include "ParamSpinEdit.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <FontFactory.h>
#include <RegisteredMessages.h>
#include <SkinScheme.h>
#include <TextScan.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CEditEidolon, CWnd)

namespace eidolon {

// The terminating null is left out, so this is the distance from a placeholder's start to its
// number.
constexpr size_t kPlaceholderLength = sizeof(CEditEidolon::kPlaceholder) - 1;
constexpr int kOwnFontHeight = 14;
constexpr char kOwnFontFace[] = "GB321";
constexpr size_t kFormColourGroup = 3 - 2;  // group 3 of the scheme (group 1 is its header)

// Set while a size change re-lays a form: the layout's own moves must not
// start another one. Shared by every form, as they all run on the GUI thread.
bool g_layingOutForSize = false;

// The parameter number a placeholder names by the one character after it;
// 0 when that is not a digit or missing.
int PlaceholderNumber(const std::string& text, size_t at)
{
    // One digit is read, so a form can address parameters 1 to 9.
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        return 0;
    return text[at] - '0';
}

// Where the text after a placeholder's number starts (a double-byte
// character in the number's place is skipped whole).
size_t AfterPlaceholder(const std::string& text, size_t at)
{
    // The result never exceeds text.size(), which both substr and erase accept as a start.
    return at >= text.size() ? text.size() : at + kx::CharLength(text, at);
}

// Width per byte of a measured text; a degenerate font counts as 1.
int AverageByteWidth(int width, size_t length)
{
    // For 30 bytes measuring 240 pixels this is 8. 20 bytes measuring 10 pixels would round down
    // to 0, and the callers divide by the result, so it becomes 1.
    const int average = length ? width / int(length) : 0;
    return average > 0 ? average : 1;
}

// Pads by bytes, not pixels, so right edges line up exactly when each byte has the same width. A
// text already long enough is returned whole.
std::string RightAligned(const std::string& text, size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The form's font selected into a DC of the form while it measures.
class TextMeter {
public:
    // m_dc must be declared before m_pOld, because the second initialiser selects the font into
    // it. A null font leaves the DC's default one in place.
    TextMeter(CWnd& wnd, CFont* font) : m_dc(&wnd), m_pOld(font ? m_dc.SelectObject(font) : nullptr) {}
    ~TextMeter()
    {
        // The old font goes back before m_dc is released, so the form's font is no longer selected
        // in a DC when it is replaced.
        if (m_pOld)
            m_dc.SelectObject(m_pOld);
    }
    TextMeter(const TextMeter&) = delete;
    TextMeter& operator=(const TextMeter&) = delete;

    CSize Extent(const std::string& text) const { return m_dc.GetTextExtent(text); }
    int Width(const std::string& text) const { return text.empty() ? 0 : int(Extent(text).cx); }

private:
    CClientDC m_dc;
    CFont* m_pOld;
};

// The next scroll position for a scroll code, or position itself when the
// code changes nothing.
int ScrollTarget(UINT code, int thumb, int position, int content, int line, int page)
{
    switch (code) {
    case SB_LINEUP:
        if (position == 0)
            return 0;
        position -= line;
        // A remainder of less than one line snaps to the top: with a line of 14, position 20 gives
        // 6 and so 0, while 30 gives 16.
        return position < line ? 0 : position;
    case SB_LINEDOWN:
        if (position == content)
            return content;
        position += line;
        // The same snap at the bottom: with a content of 100 and a line of 14, position 80 gives
        // 94, which is past 86, and so goes to 100.
        return position > content - line ? content : position;
    case SB_PAGEUP:
        return position == 0 ? 0 : std::max(position - page, 0);
    case SB_PAGEDOWN:
        return position == content ? content : std::min(position + page, content);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return thumb;
    default: return position;
    }
}

}  // namespace eidolon

BEGIN_MESSAGE_MAP(CEditEidolon, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_REGISTERED_MESSAGE(g_msgCompileUpdateData, &CEditEidolon::OnCompileUpdateData)
END_MESSAGE_MAP()

CEditEidolon::CEditEidolon() = default;

CEditEidolon::~CEditEidolon()
{
    // The fields go before the form's window, whose destruction would
    // otherwise take their windows from under them.
    SetFieldCount(0);
}

BOOL CEditEidolon::CreateForm(CWnd* parent, const RECT& rect, UINT id)
{
    return CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, parent, id);
}

int CEditEidolon::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    // Made without WS_VISIBLE and with no size; UpdateScrollBar places and shows it when a layout
    // turns out too tall.
    m_vertical.Create(static_cast<DWORD>(WS_CHILD) | SBS_VERT, CRect(0, 0, 0, 0), this, 0);
    if (CFont* font = CreateFontByName(eidolon::kOwnFontFace, eidolon::kOwnFontHeight, 0)) {
        SetTextFont(font, FALSE);
        // SetTextFont has made its own copy from the font's description, so this one can be
        // released at once.
        font->DeleteObject();
        delete font;
    }
    return 0;
}

// Measures and fields follow the new font, but existing segments keep their old rectangles, so the
// font should be set before a layout. If the font cannot be described or copied, the previous one
// stays in use.
void CEditEidolon::SetTextFont(CFont* font, BOOL redraw)
{
    LOGFONT logFont{};
    if (!font || !font->GetLogFont(&logFont))
        return;
    auto own = std::make_unique<CFont>();
    if (!own->CreateFontIndirect(&logFont))
        return;
    m_pFont = std::move(own);
    {
        const eidolon::TextMeter meter(*this, m_pFont.get());
        m_nLineHeight = int(meter.Extent("A").cy);
        const CSize placeholder = meter.Extent(kPlaceholder);
        // A field is one and a half placeholders wide: a placeholder of 40 pixels gives 60. The
        // layouts reserve this width after each label that precedes a field.
        m_nFieldWidth = int(placeholder.cx + placeholder.cx / 2);
        m_nCharHeight = int(placeholder.cy);
    }
    for (const auto& field : m_fields)
        field->SetFont(m_pFont.get(), FALSE);
    SetFont(font, redraw);
}

void CEditEidolon::MoveWindowRect(const RECT& rect, BOOL)
{
    // Corners given in the wrong order are swapped first. The parent is invalidated as well, since
    // the move can uncover part of it.
    CRect place(rect);
    place.NormalizeRect();
    MoveWindow(place, FALSE);
    Invalidate();
    if (CWnd* parent = GetParent())
        parent->Invalidate();
}

// ---- fields ------------------------------------------------------------------------------

void CEditEidolon::SetFieldCount(int count)
{
    // Fields already made are reused and the missing ones appended, so the field for parameter n
    // stays at index n - 1.
    while (int(m_fields.size()) < count) {
        auto field = std::make_unique<CParamSpinEdit>();
        // A failed creation leaves fewer fields than asked for; PlaceField checks the real count,
        // so their placeholders get no field.
        if (!field->Create(this, m_nFieldWidth, m_nCharHeight + 4, UINT(m_fields.size())))
            break;
        if (m_pFont)
            field->SetFont(m_pFont.get(), FALSE);
        m_fields.push_back(std::move(field));
    }
    while (int(m_fields.size()) > count) {
        if (m_fields.back()->GetSafeHwnd())
            m_fields.back()->DestroyWindow();
        m_fields.pop_back();
    }
    // All fields are hidden before a layout, so one whose number does not occur in the new text
    // does not linger at its old place.
    for (const auto& field : m_fields)
        field->ShowWindow(SW_HIDE);
}

// Expects a text that starts with the placeholder. Number 2 takes m_fields[1] and the second value
// in the map's order. If a number occurs twice, the same field is moved again and ends up at the
// later place.
CParamSpinEdit* CEditEidolon::PlaceField(const std::string& placeholder, const CRect& label)
{
    const int number = eidolon::PlaceholderNumber(placeholder, eidolon::kPlaceholderLength);
    if (number < 1 || number > GetFieldCount())
        return nullptr;
    CParamSpinEdit* field = m_fields[size_t(number - 1)].get();
    const std::vector<CValue*>* values = m_pParams ? m_pParams->GetOrder() : nullptr;
    // Binding to null replaces whatever value the field held from an earlier formula when the
    // order list is too short or there is no map.
    field->Bind(values && size_t(number) <= values->size() ? (*values)[size_t(number - 1)] : nullptr);
    field->MoveTo(label.right, label.top - m_nCharHeight / 4);
    return field;
}

// With the map dropped, OnSize no longer lays anything out; with the text emptied, the next
// LayoutFields stores its text afresh.
void CEditEidolon::Clear()
{
    m_pParams = nullptr;
    m_strText.clear();
}

// ---- layout ------------------------------------------------------------------------------

struct CEditEidolon::Measures {
    CRect area;  // the client less room for a scroll bar, shifted by the scroll position
    int gap;
};

CEditEidolon::Measures CEditEidolon::Measure() const
{
    Measures m;
    GetClientRect(&m.area);
    // The room is reserved whether or not the bar is showing, so its appearance does not change
    // where the text wraps.
    m.area.right -= 2 * GetSystemMetrics(SM_CXHSCROLL);
    m.area.OffsetRect(0, -m_nScrollPos);
    m.gap = (m_nLineHeight / 3) * 2;
    return m;
}

int CEditEidolon::RowTop(const Measures& m, int row) const
{
    // A gap stands above every row. With a line height of 15 the gap is 10, so rows start at 10,
    // 35 and 60, less the scroll position that area.top carries.
    return m.area.top + row * m_nLineHeight + (row + 1) * m.gap;
}

// Returns true in every case, so that a caller can join it to its test for an empty field list and
// leave in one statement.
bool CEditEidolon::ShowNothing()
{
    m_segments.clear();
    m_bNoParams = 1;
    Invalidate();
    return true;
}

void CEditEidolon::BeginLayout(bool invalidate)
{
    if (invalidate)
        Invalidate();
    m_bNoParams = 0;
    m_segments.clear();
    m_bLayoutValid = 0;
    m_nRows = 0;
}

void CEditEidolon::FinishLayout(const Measures& m, bool setFocus)
{
    m_bLayoutValid = 1;
    // Three rows of 15 with gaps of 10 give 45 + 40 = 85.
    m_nContentHeight = m_nRows * m_nLineHeight + (m_nRows + 1) * m.gap;
    CRect client;
    GetClientRect(&client);
    // In flowing text m_nRows counts the row breaks, so the row still open at the end is not in
    // the content height; the extra line height makes room for it. A content of 85 with lines of
    // 15 scrolls in a client lower than 100.
    const bool scrolls = client.Height() < m_nLineHeight + m_nContentHeight;
    if (!scrolls)
        m_nScrollPos = 0;
    UpdateScrollBar(scrolls);
    Invalidate();
    if (setFocus && !m_fields.empty())
        m_fields.front()->SetFocus();
}

void CEditEidolon::UpdateScrollBar(bool show)
{
    if (!m_vertical.GetSafeHwnd())
        return;
    if (show) {
        CRect client;
        GetClientRect(&client);
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        m_vertical.MoveWindow(client.right - width, 0, width, client.Height());
        // The range must be set before the position, which is limited to it.
        m_vertical.SetScrollRange(0, m_nContentHeight);
        m_vertical.SetScrollPos(m_nScrollPos);
    }
    m_vertical.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CEditEidolon::SetExpression(const std::vector<std::string>* lines, CExpressionMap* params, bool setFocus)
{
    const bool hadText = !m_strText.empty();
    m_strText.clear();
    // A null list means no parameters: the stored lines and all fields go, and the form shows its
    // message instead.
    if (!lines) {
        m_lines.reset();
        SetFieldCount(0);
        ShowNothing();
        return;
    }
    // A copy: the engine's prompt list is rewritten by its next caller.
    if (!m_lines || &*m_lines != lines)
        m_lines = *lines;
    m_pParams = params;
    SetFieldCount(params ? params->GetCount() : 0);
    // A null or empty map leaves no fields, and then even a list with text shows the message.
    if (m_fields.empty() && ShowNothing())
        return;

    BeginLayout(hadText);
    const eidolon::TextMeter meter(*this, m_pFont.get());
    const Measures m = Measure();
    size_t longest = 0;
    for (const std::string& line : *m_lines)
        if (const size_t at = line.find(kPlaceholder); at != std::string::npos)
            longest = std::max(longest, at);
    // Labels are padded to the longest one plus 5 bytes so that the fields form a column. If the
    // longest is 10 bytes, a label of 6 gets 9 spaces in front.
    const size_t labelWidth = longest + 5;

    for (const std::string& line : *m_lines) {
        EidolonSegment segment;
        const int y = RowTop(m, m_nRows);
        const size_t at = line.find(kPlaceholder);
        // A line without a placeholder keeps its own left edge and does not count towards the
        // column width.
        segment.label = at == std::string::npos ? line : eidolon::RightAligned(line.substr(0, at), labelWidth);
        segment.labelRect = CRect(m.area.left, y, m.area.left + meter.Width(segment.label), y + m_nLineHeight);
        if (at != std::string::npos) {
            const std::string placeholder = line.substr(at);
            segment.field = PlaceField(placeholder, segment.labelRect);
            segment.after = placeholder.substr(eidolon::AfterPlaceholder(placeholder, eidolon::kPlaceholderLength));
            const int left = segment.labelRect.right + m_nFieldWidth;
            segment.afterRect = CRect(left, y, left + meter.Width(segment.after), y + m_nLineHeight);
        }
        m_segments.push_back(std::move(segment));
        ++m_nRows;
    }
    FinishLayout(m, setFocus);
}

// Flows the text piece by piece. `rest` holds what is still to lay out, x the place on the current
// row and m_nRows the row; whatever does not fit goes back to the front of `rest` and is met again
// on the next row.
void CEditEidolon::LayoutFields(const std::string& text, CExpressionMap* params, bool setFocus)
{
    const bool hadLines = m_lines.has_value();
    m_lines.reset();
    std::string rest = text;  // text may be the stored text itself
    // A text equal to the stored one has been through JoinTokens already, so Relayout goes
    // straight to the layout. Any other text is joined across its line breaks and stored.
    if (!kx::EqualsNoCase(rest, m_strText)) {
        m_strText = JoinTokens(rest, "\n\r");
        rest = m_strText;
    }
    if (rest.empty()) {
        SetFieldCount(0);
        ShowNothing();
        return;
    }
    m_pParams = params;
    SetFieldCount(params ? params->GetCount() : 0);
    if (m_fields.empty() && ShowNothing())
        return;

    BeginLayout(hadLines);
    const eidolon::TextMeter meter(*this, m_pFont.get());
    const Measures m = Measure();
    const int areaWidth = m.area.Width();
    const int lineHeight = m_nLineHeight;
    const auto nextRow = [this](int& x) {
        ++m_nRows;
        x = 0;
    };
    // The head of a text cut to about `keep` bytes of whole characters; the
    // rest goes back in front of the text still to lay out.
    const auto cutHead = [&rest](const std::string& piece, int keep) {
        std::string tail;
        std::string head = CutTextByLength(piece, keep, &tail);
        // `rest` already begins with the placeholder that followed this piece, so putting the tail
        // in front restores the original order.
        rest = tail + rest;
        return head;
    };

    int x = 0;  // where the next piece starts on the current row, from area.left
    for (size_t at; (at = rest.find(kPlaceholder)) != std::string::npos;) {
        if (x >= areaWidth)
            nextRow(x);
        const std::string before = rest.substr(0, at);
        // From here `rest` starts with the placeholder itself, which is what PlaceField and
        // AfterPlaceholder expect.
        rest.erase(0, at);
        EidolonSegment segment;
        int y = RowTop(m, m_nRows);
        const int width = meter.Width(before);
        // Counts the label and its field together, so a field is not parted from its label at the
        // right edge.
        const int over = x + width + m_nFieldWidth - areaWidth;
        if (over > 0 && !before.empty()) {
            // The label does not fit before its field: cut it at whole
            // characters and meet the placeholder again on the next row.
            const int length = int(before.size());
            // A label of 40 bytes at 8 pixels each that runs over by 50 keeps 40 - 1 - 6 = 33
            // bytes, plus the placeholder's length below, up to 40. The overrun includes the
            // field's width, though the field itself moves to the next row.
            int keep = length - 1 - over / eidolon::AverageByteWidth(width, before.size());
            if (length > int(eidolon::kPlaceholderLength))
                keep += int(eidolon::kPlaceholderLength);
            keep = std::min(keep, length);
            if (keep <= 0)
                keep = 2;
            segment.label = cutHead(before, keep);
            segment.labelRect =
                CRect(m.area.left + x, y, m.area.left + x + meter.Width(segment.label), y + lineHeight);
            m_segments.push_back(std::move(segment));
            nextRow(x);
            continue;
        }
        // Here the label is empty, so there is nothing to cut and the field simply starts the next
        // row. It is placed there even if the form is narrower than the field, which keeps the
        // loop from repeating.
        if (over > 0) {
            nextRow(x);
            y = RowTop(m, m_nRows);
        }
        segment.label = before;
        segment.labelRect = CRect(m.area.left + x, y, m.area.left + x + width, y + lineHeight);
        segment.field = PlaceField(rest, segment.labelRect);
        rest.erase(0, eidolon::AfterPlaceholder(rest, eidolon::kPlaceholderLength));
        const int afterLeft = segment.labelRect.right + m_nFieldWidth;

        const size_t next = rest.find(kPlaceholder);
        if (next == std::string::npos) {
            // No placeholder follows, so the loop ends and the text after this field is left to
            // the wrapping loop below, which starts at this x.
            x = afterLeft - m.area.left;
            if (x >= areaWidth)
                nextRow(x);
            m_segments.push_back(std::move(segment));
            break;
        }
        // Text between two fields belongs to this segment as its trailing part, so on the same row
        // the next placeholder begins with an empty label.
        const std::string between = rest.substr(0, next);
        rest.erase(0, next);
        const int betweenWidth = meter.Width(between);
        const int overAfter = afterLeft + betweenWidth - m.area.right;
        if (overAfter > 0 && !between.empty()) {
            const int length = int(between.size());
            const int overBytes = overAfter / eidolon::AverageByteWidth(betweenWidth, between.size());
            int keep = length - 1 - overBytes;
            // An overrun smaller than the placeholder gets some bytes back: 30 bytes over by 3
            // keep 26 plus the placeholder's length, up to 30. A larger overrun keeps the plain
            // figure.
            if (overBytes < int(eidolon::kPlaceholderLength))
                keep += int(eidolon::kPlaceholderLength);
            keep = std::min(keep, length);
            if (keep > 2) {
                segment.after = cutHead(between, keep);
                segment.afterRect = CRect(afterLeft, y, afterLeft + meter.Width(segment.after), y + lineHeight);
            } else {
                // Too little would fit after the field, so the whole text moves down and becomes
                // the label of the next placeholder.
                rest = between + rest;
            }
            m_segments.push_back(std::move(segment));
            nextRow(x);
            continue;
        }
        if (overAfter > 0) {
            nextRow(x);
            y = RowTop(m, m_nRows);
        }
        segment.after = between;
        segment.afterRect = CRect(afterLeft, y, afterLeft + betweenWidth, y + lineHeight);
        x = segment.afterRect.right - m.area.left;
        m_segments.push_back(std::move(segment));
    }

    // What follows the last placeholder, wrapped over as many rows as it takes.
    while (!rest.empty()) {
        EidolonSegment segment;
        const int y = RowTop(m, m_nRows);
        const int width = meter.Width(rest);
        const int over = x + width - areaWidth;
        if (over <= 0) {
            segment.after = rest;
            segment.afterRect = CRect(m.area.left + x, y, m.area.left + x + width, y + lineHeight);
            m_segments.push_back(std::move(segment));
            break;
        }
        const int length = int(rest.size());
        // A rest of 50 bytes at 8 pixels that is 100 too wide keeps 50 - 1 - 12 = 37 on this row.
        // The minimum of 4 makes each pass use up some text even when the row has hardly any room.
        int keep = length - 1 - over / eidolon::AverageByteWidth(width, rest.size());
        if (keep <= 2)
            keep = 4;
        std::string tail;
        segment.after = CutTextByLength(rest, keep, &tail);
        rest = tail;
        segment.afterRect = CRect(m.area.left + x, y, m.area.left + x + meter.Width(segment.after), y + lineHeight);
        m_segments.push_back(std::move(segment));
        nextRow(x);
    }
    FinishLayout(m, setFocus);
}

void CEditEidolon::ShowParamsOf(CExpression& formula, bool setFocus)
{
    // The formula's own wizard text wins; the generated prompt lines are built when that text is
    // empty.
    if (const std::string wizard = formula.GetExtraText(); !wizard.empty()) {
        LayoutFields(wizard, formula.GetParamMap(), setFocus);
        return;
    }
    // One line or none: no numeric parameter to set.
    const std::vector<std::string>& lines = formula.BuildParamPrompt();
    SetExpression(lines.size() > 1 ? &lines : nullptr, formula.GetParamMap(), setFocus);
}

// Both branches ask for focus, so a scroll or resize that lays out fields sends the focus to the
// first one.
void CEditEidolon::Relayout()
{
    if (m_lines) {
        // A separate list is handed over, so the argument does not depend on m_lines while
        // SetExpression replaces it.
        const std::vector<std::string> lines = *m_lines;
        SetExpression(&lines, m_pParams, true);
    } else {
        LayoutFields(m_strText, m_pParams, true);
    }
}

// ---- painting, scrolling, size and keys ----------------------------------------------------

void CEditEidolon::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const SkinColourEntry& colours = GetSkinScheme().m_colours[eidolon::kFormColourGroup];
    dc.FillSolidRect(&client, colours.back);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colours.text);
    // The drawing font must be the one the layout measured with, or the text would not fit its
    // rectangles. The window's font is used when no copy was ever made.
    CFont* old = dc.SelectObject(m_pFont ? m_pFont.get() : GetFont());
    if (m_bLayoutValid)
        for (EidolonSegment& segment : m_segments) {
            dc.DrawText(segment.label, &segment.labelRect, DT_SINGLELINE | DT_WORDBREAK);
            dc.DrawText(segment.after, &segment.afterRect, DT_SINGLELINE | DT_WORDBREAK);
        }
    if (m_bNoParams)
        dc.DrawText(kNoParameters, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (old)
        dc.SelectObject(old);
}

void CEditEidolon::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    // Messages from another scroll bar are ignored; a null bar is let through.
    if (bar && bar->m_hWnd != m_vertical.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const int next = eidolon::ScrollTarget(code, int(position), m_nScrollPos, m_nContentHeight, m_nLineHeight,
                                           client.Height());
    if (next != m_nScrollPos) {
        m_nScrollPos = next;
        // Drawn text and child fields both have to move, so the layout is run again with the new
        // position instead of shifting the window's pixels.
        Relayout();
        Invalidate();
    }
    // Set after the layout, which can put the position back to 0 when everything fits.
    if (m_vertical.GetSafeHwnd())
        m_vertical.SetScrollPos(m_nScrollPos);
}

void CEditEidolon::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // Without a map there are no fields to place, as during creation and after Clear.
    if (!m_pParams || eidolon::g_layingOutForSize)
        return;
    eidolon::g_layingOutForSize = true;
    Relayout();
    eidolon::g_layingOutForSize = false;
}

void CEditEidolon::FocusNextField()
{
    std::vector<CParamSpinEdit*> visible;
    // Hidden fields are left out, so the focus steps over parameters the text does not mention.
    for (const auto& field : m_fields)
        if (field->IsWindowVisible())
            visible.push_back(field.get());
    if (visible.empty())
        return;
    const CWnd* focus = GetFocus();
    size_t next = 0;
    for (size_t i = 0; i < visible.size(); ++i)
        if (focus && visible[i]->GetEdit()->m_hWnd == focus->m_hWnd)
            next = (i + 1) % visible.size();
    visible[next]->GetEdit()->SetFocus();
}

BOOL CEditEidolon::PreTranslateMessage(MSG* msg)
{
    // TRUE ends the key here, so Enter moves between fields instead of pressing the dialog's
    // default button. Without fields both keys take their normal course.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_TAB || msg->wParam == VK_RETURN) && !m_fields.empty()) {
        FocusNextField();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

LRESULT CEditEidolon::OnCompileUpdateData(WPARAM wParam, LPARAM lParam)
{
    CWnd* parent = GetParent();
    // Passes the update one level up unchanged; when the parent is the wizard dialog, its handler
    // adds the formula and informs the host.
    return parent ? parent->SendMessage(g_msgCompileUpdateData, wParam, lParam) : 0;
}
