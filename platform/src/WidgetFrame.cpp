// The non-client part of a window: the frame and caption it draws itself,
// hit testing, moving by the caption, the system commands, and the default
// painting of the client area.
#include <QWindow>

#include "WidgetBackend.h"
#include "kxplat/SystemMetrics.h"

namespace kx::gui {

namespace {

// Thickness of the frame around the client edges (frame() less the edges).
int OuterBorder(DWORD exStyle, const QMargins& frame)
{
    // Sums the edge widths on one side only, as they are part of frame.left(). With a left frame
    // of 5 and a client edge of 2 the outer border is 3.
    int edges = 0;
    if (exStyle & WS_EX_CLIENTEDGE)
        edges += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        edges += GetSystemMetrics(SM_CXBORDER);
    return frame.left() - edges;
}

// Only a window with a caption has one; a window that made its own frame
// (WM_NCCALCSIZE) without it paints that band itself.
int CaptionHeightOf(DWORD style, const QMargins& frame)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain bit test
    // would give a caption to a window with just a border. The top margin holds the same border
    // and edges as the left one plus the caption: top 24 and left 5 give 19.
    return (style & WS_CAPTION) == WS_CAPTION ? frame.top() - frame.left() : 0;
}

// Works in window coordinates, with (0, 0) at the window's own corner. A caption height of 0 gives
// an empty rectangle that contains no point, so hitTest() needs no separate check for it.
QRect CaptionRect(const QRect& window, int border, int captionHeight)
{
    return QRect(border, border, window.width() - 2 * border, captionHeight);
}

// The close box at the right end of the caption.
QRect CloseBoxRect(const QRect& caption)
{
    // The box keeps two pixels free above, below and at the right. QRect::right() is the last
    // column inside, so a caption over columns 0 to 99 with height 19 has a box of side 15 over
    // columns 83 to 97. The lower bound of 0 keeps a very low caption from giving a negative size.
    const int side = std::max(0, caption.height() - 4);
    return QRect(caption.right() - 1 - side, caption.top() + 2, side, side);
}

// The help box of a WS_EX_CONTEXTHELP window, left of the close box.
QRect HelpBoxRect(const QRect& caption)
{
    const QRect close = CloseBoxRect(caption);
    // Shifts by the box width plus a gap of two: a close box starting at 83 and 15 wide puts this
    // one at 66 to 80.
    return close.translated(-(close.width() + 2), 0);
}

bool HasHelpBox(DWORD style, DWORD exStyle) { return (style & WS_SYSMENU) && (exStyle & WS_EX_CONTEXTHELP); }

Qt::Edges SizingEdges(int hit)
{
    // Hit codes that are not a sizing border give an empty set, which tests as false, so
    // defaultFrameProc() starts no resize for them.
    switch (hit) {
    case HTLEFT: return Qt::LeftEdge;
    case HTRIGHT: return Qt::RightEdge;
    case HTTOP: return Qt::TopEdge;
    case HTBOTTOM: return Qt::BottomEdge;
    case HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

void DrawHelpBox(CDC& dc, const QRect& box)
{
    // QRect's right and bottom are the last pixel inside, CRect's are one past it, hence the added
    // 1.
    CRect r(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
    dc.DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.DrawText(std::string_view("?"), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

void DrawCloseBox(CDC& dc, const QRect& box)
{
    CRect r(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
    dc.DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH);
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    // The pen lives on the stack, so the old one has to be selected back before this function
    // returns.
    CPen* old = dc.SelectObject(&pen);
    const int inset = std::max(3, box.width() / 4);
    dc.MoveTo(r.left + inset, r.top + inset);
    dc.LineTo(r.right - inset, r.bottom - inset);
    // LineTo leaves out its end point. Starting one column further left and ending one further
    // left makes this diagonal cover the same columns as the first: for a box 15 wide at 0 with
    // inset 3, both run over 3 to 11.
    dc.MoveTo(r.right - inset - 1, r.top + inset);
    dc.LineTo(r.left + inset - 1, r.bottom - inset);
    dc.SelectObject(old);
}

} // namespace

int WidgetBackend::hitTest(const QPoint& screenPoint) const
{
    // From here on the point is in window coordinates. The tests go from the inside out, and each
    // one relies on those before it having failed.
    const QPoint p = screenPoint - windowOnScreen();
    const QRect window(QPoint(0, 0), rect_.size());
    // A window with a shape is hit only within that shape, even where its rectangle contains the
    // point.
    if (!window.contains(p) || (shape_ && !shape_->contains(p)))
        return HTNOWHERE;
    if (clientInWindow().contains(p))
        return HTCLIENT;
    const QMargins m = frame();
    const int border = OuterBorder(exStyle, m);
    const QRect caption = CaptionRect(window, border, CaptionHeightOf(style, m));
    if (caption.contains(p)) {
        // The boxes lie inside the caption rectangle, so they must be tried before HTCAPTION is
        // returned.
        if ((style & WS_SYSMENU) && CloseBoxRect(caption).contains(p))
            return HTCLOSE;
        return HasHelpBox(style, exStyle) && HelpBoxRect(caption).contains(p) ? HTHELP : HTCAPTION;
    }
    if (style & WS_THICKFRAME) {
        // A corner reaches further along the frame than the frame is thick, which makes it easier
        // to grab. With a border of 4 and a grip of 13, the point (10, 1) is in the top band and
        // near the left, so it is HTTOPLEFT and not HTTOP.
        const int grip = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
        const bool left = p.x() < border, right = p.x() >= window.width() - border;
        const bool top = p.y() < border, bottom = p.y() >= window.height() - border;
        const bool nearLeft = p.x() < grip, nearRight = p.x() >= window.width() - grip;
        const bool nearTop = p.y() < grip, nearBottom = p.y() >= window.height() - grip;
        // Corners come before sides, since a point in a corner also meets the test of a side.
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    // What remains is the client edges and the frame of a window that cannot be sized.
    return HTBORDER;
}

void WidgetBackend::drawFrame()
{
    const QMargins m = frame();
    if (m.isNull())
        return;
    const HDC hdc = ::GetWindowDC(hwnd);
    CDC& dc = *CDC::FromHandle(hdc);
    CRect whole(0, 0, rect_.width(), rect_.height());
    const int border = OuterBorder(exStyle, m);
    // Paints from the back to the front: this fill covers the whole window rectangle, so the
    // caption and the edges have to be drawn after it. The thick frame is tested first because a
    // captioned window has the WS_BORDER bit too.
    if (style & (WS_THICKFRAME | WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        CRect inner = whole;
        dc.FillSolidRect(&whole, GetSysColor(COLOR_BTNFACE));
        dc.DrawEdge(&inner, EDGE_RAISED, BF_RECT);
    } else if (style & WS_BORDER) {
        CBrush frameBrush(GetSysColor(COLOR_WINDOWFRAME));
        dc.FrameRect(&whole, &frameBrush);
    }
    const int captionHeight = CaptionHeightOf(style, m);
    if (captionHeight > 0) {
        const QRect caption = CaptionRect(QRect(QPoint(0, 0), rect_.size()), border, captionHeight);
        // The colours follow the top-level window, so the caption of a child window looks active
        // while the window around it is.
        const bool active = Input().active == TopLevelOf(hwnd);
        CRect bar(caption.left(), caption.top(), caption.right() + 1, caption.bottom() + 1);
        dc.FillSolidRect(&bar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        CFont captionFont;
        captionFont.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        CFont* oldFont = dc.SelectObject(&captionFont);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        CRect textRect = bar;
        textRect.DeflateRect(4, 0);
        if (style & WS_SYSMENU) {
            const QRect box = CloseBoxRect(caption);
            textRect.right = box.left() - 2;
            DrawCloseBox(dc, box);
        }
        if (HasHelpBox(style, exStyle)) {
            const QRect box = HelpBoxRect(caption);
            // Runs after the close box and overrides its limit, since the help box lies further
            // left; the title then ends before both.
            textRect.right = box.left() - 2;
            DrawHelpBox(dc, box);
        }
        dc.DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        // Must happen before captionFont goes out of scope at the end of this block.
        dc.SelectObject(oldFont);
    }
    const QRect client = clientInWindow();
    CRect edge(client.left(), client.top(), client.right() + 1, client.bottom() + 1);
    if (exStyle & WS_EX_STATICEDGE) {
        // The same rectangle grows step by step, so with both styles set the client edge is drawn
        // around the static one.
        edge.InflateRect(1, 1);
        dc.DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        edge.InflateRect(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
        dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    }
    ::ReleaseDC(hwnd, hdc);
}

void WidgetBackend::beginCaptionMove(const QPoint& screenPoint)
{
    // A real desktop moves top-level windows itself; elsewhere (and for
    // child windows) the mouse moves it until the button goes up.
    if (!isChild() && widget_ && widget_->windowHandle() && widget_->windowHandle()->startSystemMove())
        return;
    // Reached only when the system did not take over the move; otherwise moving_ stays as it was
    // and no WM_ENTERSIZEMOVE is sent from here.
    moving_ = true;
    moveGrab_ = screenPoint - windowOnScreen();
    ::SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
}

void WidgetBackend::trackCaptionMove(const QPoint& screenPoint)
{
    // Keeps the grabbed point under the mouse. A window at (100, 50) pressed at (130, 60) has a
    // grab of (30, 10); with the mouse at (200, 90) it goes to (170, 80).
    QPoint topLeft = screenPoint - moveGrab_;
    // A child window is placed relative to its parent's client area, so the screen position is
    // converted first.
    if (const WidgetBackend* p = parent())
        topLeft -= p->clientOnScreen();
    setPos(HWND_TOP, QRect(topLeft, rect_.size()), SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WidgetBackend::endCaptionMove()
{
    // Cleared before the message, so a handler of WM_EXITSIZEMOVE already finds the move over.
    moving_ = false;
    ::SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

bool WidgetBackend::defaultFrameProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    // These macros keep the sign of the 16-bit halves, so points left of or above the primary
    // screen stay negative. The value has meaning only for the mouse and hit test messages below.
    const QPoint screenPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        ::BeginPaint(hwnd, &ps);
        ::EndPaint(hwnd, &ps);
        // The begin and end pair draws nothing but settles the update region, so the window is not
        // asked to paint the same area again.
        return true;
    }
    case WM_ERASEBKGND: {
        // Without a class brush the message counts as handled, but the result stays 0: the
        // background was not erased.
        if (!windowClass.background)
            return true;
        CRect client;
        ::GetClientRect(hwnd, &client);
        CDC* dc = CDC::FromHandle(HDC(static_cast<uint32_t>(wParam)));
        dc->FillRect(&client, CBrush::FromHandle(windowClass.background));
        *result = TRUE;
        return true;
    }
    case WM_NCPAINT:
        drawFrame();
        return true;
    case WM_NCHITTEST:
        *result = hitTest(screenPoint);
        return true;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
            if (!isChild())
                Activate(hwnd, WA_CLICKACTIVE);
            beginCaptionMove(screenPoint);
        } else if (const Qt::Edges edges = SizingEdges(static_cast<int>(wParam));
                   edges && !isChild() && widget_ && widget_->windowHandle()) {
            widget_->windowHandle()->startSystemResize(edges);
        }
        return true;
    case WM_NCLBUTTONUP:
        // The window closes on release over the box, not on the press, and goes through
        // WM_SYSCOMMAND so that a handler there can step in.
        if (wParam == HTCLOSE)
            ::SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return true;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (style & WS_MAXIMIZEBOX))
            ::SendMessage(hwnd, WM_SYSCOMMAND, (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return true;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are for the system's own use. A maximize sent as
        // 0xF032 still has to match SC_MAXIMIZE, 0xF030.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: ::SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: show(SW_MINIMIZE); break;
        case SC_MAXIMIZE: show(SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: show(SW_RESTORE); break;
        default: break;
        }
        return true;
    default:
        // False tells the caller that the message was not dealt with here; the result is 0 then.
        return false;
    }
}

} // namespace kx::gui
