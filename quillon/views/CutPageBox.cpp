/*
 * Shows a small box of labelled values beside a chart, as a child window or a popup that can be
 * dragged and collapsed. ShowData is the way in: it stores the mode bits and the value strings,
 * makes the box visible and invalidates it, and OnPaint later draws from that stored state. The
 * low byte of m_nFlags holds the mode, which decides the labels, the colours and the number of
 * lines; each value takes two lines, its label and its text. Mouse releases and keys are handed
 * back to the current page, so the box does not keep the input.
 */
#include "CutPageBox.h"

#include "KxBaseView.h"

#include <DrawHelpers.h>
#include <PageFrame.h>
#include <MarketRecords.h>
#include <PublicData.h>

#include <kxplat/GdiObjects.h>
#include <kxplat/Picture.h>
#include <kxplat/Resources.h>
#include <kxplat/WidgetWindow.h>
#include <kxplat/WinApp.h>
#include <kxplat/WindowDc.h>

#include <MemoryDC.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Side of the collapse control's square. OnPaint draws it and OnLButtonDown tests it with this
// same size.
constexpr int kBoxCornerSize = 16;
constexpr int kBoxCollapsedWidth = 30;
constexpr int kBoxCollapsedHeight = 20;
constexpr int kBoxCreateWidth = 71;
constexpr int kBoxCursor = 28541;
// Fixed lParam for keys resent to the page; the repeat count and key flags of the incoming message
// are not passed on.
constexpr LPARAM kBoxForwardedKeyParam = static_cast<LPARAM>(0xFFFF0000u);
// Largest number that can still be a MMDDhhmm stamp, month 12 and day 31. 12311500 is read as a
// minute stamp, while a full date such as 19990909 lies above the limit.
constexpr int kBoxMinuteStampLimit = 12319999;
constexpr COLORREF kBoxSecondPartColour = RGB(255, 255, 0);

// Display-settings colours and font of the box.
enum BoxSetting : int16_t {
    kBoxBackgroundColour = 4,
    kBoxLabelColour = 5,
    kBoxFlatColour = 11,
    kBoxVolumeColour = 12,
    kBoxTurnoverColour = 13,
    kBoxAmountColour = 14,
    kBoxFrameColour = 21,
    kBoxChartBackground = 47,
    kBoxFont = 2015,
};

COLORREF BoxColour(int16_t id)
{
    CPublicData* data = GetPublicData();
    ColorItem* item = data ? data->ColorMember(id) : nullptr;
    // White stands in when the display settings or the colour are not available.
    return item ? item->GetColor() : RGB(255, 255, 255);
}

CFont* BoxFontObject()
{
    CPublicData* data = GetPublicData();
    FontItem* item = data ? data->FontMember(kBoxFont) : nullptr;
    // The font still belongs to its settings item, so callers must not delete it. On null they
    // keep the font already selected in the DC.
    return item ? item->m_font.get() : nullptr;
}

// One value line: its text colour (-1: by the sign of the text) and
// whether the trend arrow goes with it.
struct BoxValueStyle {
    COLORREF colour;
    bool arrow;
};

// Chooses a value's look from its position and the mode. The same position means different things
// per mode: 4 is the close in bar modes, coloured by sign, but a volume in trend modes.
BoxValueStyle ValueStyle(int value, uint32_t mode)
{
    const bool bars = (mode & kBoxBarModes) != 0;
    const auto bySign = BoxValueStyle{static_cast<COLORREF>(-1), false};
    switch (value) {
    // The change value gets the arrow in trend modes only; in bar modes this position holds the
    // high.
    case 2: return {static_cast<COLORREF>(-1), !bars};
    case 3: return (mode & kBoxIndexTrend) ? BoxValueStyle{BoxColour(kBoxVolumeColour), false} : bySign;
    case 4: return bars ? bySign : BoxValueStyle{BoxColour(kBoxVolumeColour), false};
    case 5: return {BoxColour(kBoxVolumeColour), false};
    case 6: return {BoxColour(kBoxAmountColour), false};
    case 8:
    case 9: return {BoxColour(kBoxTurnoverColour), false};
    default: return bySign;
    }
}

const char* RowLabel(int value, uint32_t mode)
{
    static const char* const barLabels[] = {"时间", "开盘", "最高", "最低", "收盘", "总量", "金额", "涨跌", "换手"};
    static const char* const trendLabels[] = {"时间", "最新", "涨跌", "均价", "手数", "总量", "金额", "涨跌", "换手"};
    // Must come before the array lookups: both arrays end at index 8.
    if (value == 9)
        return (mode & kBoxBarsNetValue) ? "净值" : "利息";
    if (mode & kBoxBarModes)
        return barLabels[value];
    if (value == 1 && (mode & kBoxIndexTrend))
        return "指数";
    if (value == 3 && (mode & kBoxIndexTrend))
        return "手数";
    if (value == 3 && (mode & kBoxFuturesTrend))
        return "跳动量";
    return trendLabels[value];
}

}  // namespace

// Gives two lines per value: 18 for nine values, 20 for ten, 10 for five and 8 for four. An
// unknown mode gives 0, whereas PaintedLines falls back to 10.
int CutPageBoxModeLines(uint32_t mode)
{
    if (mode & kBoxBars)
        return 18;
    if (mode & kBoxStockTrend)
        return 10;
    if (mode & (kBoxBarsNetValue | kBoxBarsInterest))
        return 20;
    if (mode & (kBoxIndexTrend | kBoxFuturesTrend))
        return 8;
    return 0;
}

IMPLEMENT_DYNCREATE(CCutPageBox, CWnd)

BEGIN_MESSAGE_MAP(CCutPageBox, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCutPageBox::CCutPageBox(CWnd* owner, BOOL child)
    : m_Values(9), m_pOwnerView(child ? owner : nullptr), m_pStock(std::make_unique<StockCodeInfo>()),
      m_bChild(child ? 1 : 0)
{
    // The owner is used here for the brush colour even when the box is a popup and does not keep
    // it as its owner view.
    RegisterBoxClass(owner, "CCutPageBox");
}

CCutPageBox::~CCutPageBox() = default;

void CCutPageBox::RegisterBoxClass(CWnd* owner, const std::string& className)
{
    m_pBackBrush = std::make_unique<CBrush>();
    m_pBackBrush->CreateSolidBrush(owner ? BoxColour(kBoxChartBackground) : RGB(0, 0, 0));
    // A class name is registered once per process; later boxes with the same name find it and
    // return here.
    if (KxIsWndClassRegistered(className.c_str()))
        return;
    HCURSOR cursor = KxLoadCursorResource(kBoxCursor);
    KxRegisterNamedWndClass(className.c_str(), 0, cursor ? cursor : KxLoadStandardCursor(IDC_ARROW),
                            static_cast<HBRUSH>(m_pBackBrush->GetSafeHandle()));
}

BOOL CCutPageBox::CreateBox(CWnd* anchor, CWnd* parent, const std::string& className)
{
    m_pParentWnd = parent;
    CRect rect;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (m_bChild) {
        // A child is placed in client coordinates, a popup in screen coordinates, hence the two
        // ways of reading the anchor's rectangle.
        if (anchor)
            anchor->GetClientRect(&rect);
    } else {
        style = WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER;
        if (anchor)
            anchor->GetWindowRect(&rect);
    }
    // Starts 30 pixels below the anchor's top and ends at its bottom: an anchor from 0 to 400
    // gives a box from 30 to 400. CalcSize then replaces this provisional size.
    const CRect place(rect.left, rect.top + 30, rect.left + kBoxCreateWidth, rect.top + 30 + (rect.Height() - 30));
    const BOOL created = CreateEx(0, className.c_str(), "", style, place, parent, 0);
    if (!created)
        return FALSE;
    if (CFont* font = BoxFontObject())
        SetFont(font, TRUE);
    // The window is created without WS_VISIBLE, but FALSE lets CalcSize show it when the size
    // changes.
    CalcSize(FALSE);
    return created;
}

// Line count for painting. It is never 0, which DrawRows depends on because it divides the height
// by it.
int CCutPageBox::PaintedLines() const
{
    const uint32_t mode = m_nFlags & 0xFF;
    if (mode & kBoxBars)
        return 18;
    if (mode & kBoxIndexTrend)
        return 8;
    if (mode & (kBoxBarsNetValue | kBoxBarsInterest))
        return 20;
    if (mode & kBoxFuturesTrend)
        return 8;
    return 10;
}

void CCutPageBox::CalcSize(BOOL keepHidden)
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    CFont* old = nullptr;
    if (CFont* font = BoxFontObject())
        old = dc.SelectObject(font);
    int width = 0;
    // An eight-digit date sets the minimum width, so the box does not shrink below it when the
    // values are short.
    m_sizeText = dc.GetTextExtent("19990909");
    width = m_sizeText.cx;
    for (const std::string& value : m_Values) {
        m_sizeText = dc.GetTextExtent(value);
        width = std::max<int>(width, static_cast<int>(m_sizeText.cx));
    }
    if (old)
        dc.SelectObject(old);
    const uint32_t mode = m_nFlags & 0xFF;
    const int lines = (mode & kBoxBars) ? 18 : (mode & kBoxStockTrend) ? 10 : (mode & kBoxIndexTrend) ? 8 : 1;
    const int height = LineHeight() * lines + 2;
    CRect window;
    GetWindowRect(&window);
    // Stops here when nothing changes, which spares a resize and the full repaint that OnSize
    // would ask for.
    if (window.Width() == width + 2 && window.Height() == height)
        return;
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // A hidden box stays hidden only when the caller passes keepHidden; otherwise resizing also
    // shows it.
    if (!(keepHidden && !IsWindowVisible()))
        flags |= SWP_SHOWWINDOW;
    SetWindowPos(nullptr, 0, 0, width + 2, height, flags);
}

void CCutPageBox::SetMode(int mode, CWnd* owner)
{
    m_pOwnerView = owner;
    const uint32_t bits = static_cast<uint32_t>(mode);
    // A mode with none of these bits leaves the previous mode and height in place, although the
    // new owner has already been stored.
    if (!(bits & 0x77))
        return;
    m_nFlags = (m_nFlags & ~0xFFu) | (bits & 0xFF);
    const int height = LineHeight() * CutPageBoxModeLines(bits) + 2;
    if (!owner || !GetSafeHwnd())
        return;
    CRect window;
    GetWindowRect(&window);
    // Only the height follows the mode; the width stays as it is.
    if (window.Height() != height)
        SetWindowPos(nullptr, 0, 0, window.Width(), height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CCutPageBox::ShowBox(BOOL show)
{
    if (!GetSafeHwnd())
        return;
    const bool visible = IsWindowVisible() != FALSE;
    if (show != visible)
        ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    const int32_t request = show ? 1 : 2;
    // Repaints only when the request differs from the last one, so repeated calls to show or hide
    // cost no redraw.
    if (request != m_nShowState)
        Invalidate(FALSE);
    m_nShowState = request;
}

// Takes new values and shows them. Null or empty values hide the box but leave the stored values
// untouched.
void CCutPageBox::ShowData(const std::vector<std::string>* values, const StockCodeInfo* stock, int mode, CWnd* owner)
{
    if (!GetSafeHwnd())
        return;
    ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    if (!values || values->empty()) {
        if (IsWindowVisible())
            ShowBox(FALSE);
        return;
    }
    // New data behind a hidden or minimised main window is not worth showing.
    if (CWnd* main = AfxGetMainWnd(); main && (!main->IsWindowVisible() || main->IsIconic()))
        return;
    SetMode(mode, owner);
    if (!IsWindowVisible())
        ShowBox(TRUE);
    // Passing the box's own m_Values just repaints it. With other values, a null stock leaves the
    // previous stock in place.
    if (values != &m_Values) {
        m_Values = *values;
        if (stock)
            *m_pStock = *stock;
    }
    Invalidate(FALSE);
}

// ---------------------------------------------------------------- painting

void CCutPageBox::DrawRows(CDC* dc, int left, int top, int right, int bottom, int nLines)
{
    CFont* old = nullptr;
    if (CFont* font = BoxFontObject())
        old = dc->SelectObject(font);
    const uint32_t mode = m_nFlags & 0xFF;
    const float lineHeight = static_cast<float>(bottom - top) / static_cast<float>(nLines);
    const auto lineTop = [&](int line) { return top + 2 + static_cast<int>(static_cast<float>(line) * lineHeight); };
    const COLORREF valueColour = BoxColour(kBoxFlatColour);
    for (int line = 0; line < nLines; ++line) {
        const int value = line / 2;
        const int y = lineTop(line);
        if (line % 2 == 0) {
            dc->SetTextColor(BoxColour(kBoxLabelColour));
            dc->TextOut(left + 1, y, RowLabel(value, mode));
            continue;
        }
        // With fewer stored values than the mode has rows, the label is still drawn and its text
        // line stays blank.
        if (static_cast<size_t>(value) >= m_Values.size())
            continue;
        const std::string& text = m_Values[static_cast<size_t>(value)];
        if (value == 0) {
            const long stamp = std::strtol(text.c_str(), nullptr, 10);
            const int width = dc->GetTextExtent(text).cx;
            const int x = right + 2 - width;
            dc->SetTextColor(valueColour);
            // Trend modes and full dates print the text whole, in one colour.
            if (!(mode & kBoxBarModes) || stamp > kBoxMinuteStampLimit) {
                dc->TextOut(x, y, text);
                continue;
            }
            // A minute bar stamp MMDDhhmm: the day in the value colour, the
            // time of day in yellow.
            char day[16];
            char minute[16];
            // Padding restores a leading zero lost in the number: "09301015" becomes 9301015 and
            // splits into "0930" and "1015".
            std::snprintf(day, sizeof day, "%04d", static_cast<int>(stamp / 10000));
            std::snprintf(minute, sizeof minute, "%04d", static_cast<int>(stamp % 10000));
            dc->TextOut(x, y, day);
            dc->SetTextColor(kBoxSecondPartColour);
            // Both halves have four digits, so the second begins at half the measured width.
            dc->TextOut(x + width / 2, y, minute);
            continue;
        }
        const BoxValueStyle style = ValueStyle(value, mode);
        const int height = static_cast<int>(lineHeight);
        DrawValueText(dc, text, right + 2, y, style.colour, style.arrow ? TRUE : FALSE, TRUE, FALSE, TRUE, right + 2,
                      y + height, 0, 0);
    }
    if (old)
        dc->SelectObject(old);
}

void CCutPageBox::OnPaint()
{
    CPaintDC paint(this);
    CMemoryDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    auto* ownerView = dynamic_cast<CKxBaseView*>(m_pOwnerView);
    // The owner paints the background only if it is a base view with a live window and a cut page;
    // in other cases the configured colour fills the box.
    if (ownerView && ::IsWindow(ownerView->GetSafeHwnd()) && ownerView->GetCutPage())
        ownerView->FillBackground(&dc, &client);
    else
        dc.FillSolidRect(&client, BoxColour(kBoxBackgroundColour));
    CBrush frame;
    frame.CreateSolidBrush(BoxColour(kBoxFrameColour));
    dc.FrameRect(&client, &frame);
    dc.SetBkMode(TRANSPARENT);
    // A collapsed box skips the rows but still draws the frame and the control, so it can be
    // opened again.
    if (!(m_nFlags & kBoxCollapsed)) {
        CRect rows = client;
        rows.DeflateRect(3, 3);
        rows.OffsetRect(-1, 0);
        DrawRows(&dc, rows.left, rows.top, rows.right - 1, rows.bottom - 1, PaintedLines());
    }
    // The collapse control: a square with a minus (expanded) or a plus.
    const CRect corner(client.right - kBoxCornerSize, client.top, client.right, client.top + kBoxCornerSize);
    CRect glyph = corner;
    // Leaves a 10 by 10 square inside the 16 pixel hit area, so clicks just beside the drawn
    // square count too.
    glyph.DeflateRect(3, 3);
    dc.FrameRect(&glyph, &frame);
    const int midY = glyph.top + glyph.Height() / 2;
    const int midX = glyph.left + glyph.Width() / 2;
    const COLORREF mark = BoxColour(kBoxLabelColour);
    dc.FillSolidRect(glyph.left + 2, midY, glyph.Width() - 4, 1, mark);
    // The horizontal stroke is drawn in both states; this vertical one turns the minus into a
    // plus.
    if (m_nFlags & kBoxCollapsed)
        dc.FillSolidRect(midX, glyph.top + 2, 1, glyph.Height() - 4, mark);
}

// ---------------------------------------------------------------- input

CRect CCutPageBox::PlacementRect()
{
    CRect rect;
    if (m_bChild && m_pOwnerView && ::IsWindow(m_pOwnerView->GetSafeHwnd())) {
        GetWindowRect(&rect);
        m_pOwnerView->ScreenToClient(&rect);
    } else if (m_bChild && GetParent()) {
        GetWindowRect(&rect);
        GetParent()->ScreenToClient(&rect);
    } else {
        GetWindowRect(&rect);
    }
    return rect;
}

void CCutPageBox::ToggleCollapse()
{
    const CRect current = PlacementRect();
    if (m_nFlags & kBoxCollapsed) {
        m_nFlags &= ~static_cast<uint32_t>(kBoxCollapsed);
        // Only the saved size is restored. The position is the current one, so a box dragged while
        // collapsed opens where it was left.
        MoveWindow(current.left, current.top, m_rcRestore.Width(), m_rcRestore.Height());
    } else {
        // Must be saved before the box shrinks, or the expanded size would be lost.
        m_rcRestore = current;
        m_nFlags |= kBoxCollapsed;
        MoveWindow(current.left, current.top, kBoxCollapsedWidth, kBoxCollapsedHeight);
    }
    Invalidate(TRUE);
}

void CCutPageBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const CRect corner(client.right - kBoxCornerSize, client.top, client.right, client.top + kBoxCornerSize);
    if (corner.PtInRect(point)) {
        ToggleCollapse();
        // Returns before the drag below starts, so a click on the control does not also move the
        // box.
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
    // Dragging the body moves the box.
    CPoint screen = point;
    ClientToScreen(&screen);
    // Makes the system treat the press as one on a title bar, which starts its own move loop. That
    // message carries screen coordinates, and posting it lets this handler finish first.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void CCutPageBox::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    // Gives activation back to the current page after a click on the box. Code that installs
    // activeChildFrame must also install currentCutPage and activateView, which are called without
    // a test.
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    if (CWnd* page = frame ? hooks.currentCutPage(frame) : nullptr)
        hooks.activateView(frame, page);
}

void CCutPageBox::OnKeyDown(UINT nChar, UINT, UINT)
{
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    CWnd* page = frame ? hooks.currentCutPage(frame) : nullptr;
    if (!page)
        return;
    // Activates the page before resending the key, so the page already is the active view when it
    // handles it. Without a page the key is dropped.
    hooks.activateView(frame, page);
    page->SendMessage(WM_KEYDOWN, nChar, kBoxForwardedKeyParam);
}

// Passes system keys on as ordinary WM_KEYDOWN, so F10, which Windows delivers as a system key,
// reaches the page like other keys. Unlike OnKeyDown it does not activate the page.
void CCutPageBox::OnSysKeyDown(UINT nChar, UINT, UINT)
{
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    if (CWnd* page = frame ? hooks.currentCutPage(frame) : nullptr)
        page->SendMessage(WM_KEYDOWN, nChar, kBoxForwardedKeyParam);
}

void CCutPageBox::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The frame and the collapse control follow the window edges, so a new size needs the whole
    // box redrawn.
    Invalidate(TRUE);
}
