// Windows over widgets: geometry by style, the creation and destruction
// messages, the child list, text, show states, regions, dragging by a caption
// the window draws itself, and what the screen shows of a painted window.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "WidgetBackend.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Resources.h"
#include "kxplat/ScrollBar.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Text.h"

using kxtest::CaptureWindow;
using kxtest::LoggingWnd;

namespace {

// Gives the screen position of the client area's top left corner, from which the tests work out
// frame widths and turn client coordinates into picture coordinates.
CPoint ClientOrigin(const CWnd& wnd)
{
    CPoint origin(0, 0);
    wnd.ClientToScreen(&origin);
    return origin;
}

TEST(WindowGeometry, FrameOfEachStyleSurroundsTheClientArea)
{
    const int border = GetSystemMetrics(SM_CXBORDER), dlg = GetSystemMetrics(SM_CXDLGFRAME);
    const int thick = GetSystemMetrics(SM_CXFRAME), edge = GetSystemMetrics(SM_CXEDGE);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // The insets are built from the system metrics, so the test checks that windows and metrics
    // agree and not that a frame has some fixed thickness.
    const struct {
        DWORD style, exStyle;
        CRect insets;  // left, top, right, bottom
    } cases[] = {
        {WS_POPUP, 0, {0, 0, 0, 0}},
        {WS_POPUP | WS_BORDER, 0, {border, border, border, border}},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {dlg, dlg + caption, dlg, dlg}},
        {WS_OVERLAPPEDWINDOW, 0, {thick, thick + caption, thick, thick}},
        {WS_POPUP, WS_EX_CLIENTEDGE, {edge, edge, edge, edge}},
    };
    for (const auto& c : cases) {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, nullptr, "w", c.style, 100, 50, 300, 200, HWND(), 0));
        CRect window, client;
        wnd.GetWindowRect(&window);
        wnd.GetClientRect(&client);
        // The frame must be taken out of the requested 300 x 200 and not added around it: the
        // window rectangle stays the same for each style.
        EXPECT_EQ(window, CRect(100, 50, 400, 250)) << std::hex << c.style;
        const CPoint origin = ClientOrigin(wnd);
        // Left and top insets are the client origin minus the window corner. Right and bottom are
        // what remains of the window after the origin and the client size are taken off.
        EXPECT_EQ(CRect(origin.x - window.left, origin.y - window.top, window.right - origin.x - client.Width(),
                        window.bottom - origin.y - client.Height()),
                  c.insets)
            << std::hex << c.style << " " << c.exStyle;
        CRect adjusted = client;
        // The reverse direction: growing the client size by the same styles must give the window
        // size again. Only sizes are compared, because the adjusted rectangle keeps client-based
        // coordinates.
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        EXPECT_EQ(adjusted.Size(), window.Size());
    }
}

// Centred over its owner, a top-level window still lies on the work area.
TEST(WindowGeometry, CentringKeepsATopLevelWindowOnTheWorkArea)
{
    CRect work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // In the first case the owner's centre is 50 pixels from the work area's left edge, so the 600
    // wide window would start 250 pixels outside and is pushed back to the edge. The second is
    // pushed back likewise from the right and bottom. In the third the centre is at (+500, +300),
    // and subtracting half the size, (300, 100), gives (+200, +200) with no correction.
    const struct {
        CRect owner;
        CPoint topLeft;  // where the 600 x 200 window goes
    } cases[] = {
        {{work.left, work.top, work.left + 100, work.top + 100}, {work.left, work.top}},
        {{work.right - 100, work.bottom - 100, work.right, work.bottom}, {work.right - 600, work.bottom - 200}},
        {{work.left + 100, work.top + 100, work.left + 900, work.top + 500}, {work.left + 200, work.top + 200}},
    };
    for (const auto& c : cases) {
        CWnd owner, window;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "o", WS_POPUP | WS_VISIBLE, c.owner.left, c.owner.top, c.owner.Width(),
                                   c.owner.Height(), HWND(), 0));
        ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 600, 200, HWND(), 0));
        window.CenterWindow(&owner);
        CRect placed;
        window.GetWindowRect(&placed);
        EXPECT_EQ(placed.TopLeft(), c.topLeft) << c.owner.left << "," << c.owner.top;
    }
}

TEST(WindowGeometry, ChildPositionsAreInTheParentsClientCoordinates)
{
    CWnd parent, child;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 50, 300, 200, HWND(), 0));
    ASSERT_TRUE(child.Create(nullptr, "c", WS_VISIBLE | WS_BORDER, CRect(10, 20, 110, 70), &parent, 7));
    // The parent has a caption and a frame, so its client origin differs from its window corner;
    // using the corner here would place the child wrongly.
    const CPoint parentOrigin = ClientOrigin(parent);
    CRect childWindow;
    child.GetWindowRect(&childWindow);
    EXPECT_EQ(childWindow, CRect(parentOrigin.x + 10, parentOrigin.y + 20, parentOrigin.x + 110, parentOrigin.y + 70));

    // Client (0, 0) of the child is inside its border.
    CPoint pt(0, 0);
    child.MapWindowPoints(&parent, &pt, 1);
    // The child's window corner is at (10, 20) in the parent, and its border of one pixel moves
    // its client origin to (11, 21).
    EXPECT_EQ(pt, CPoint(11, 21));
    CRect r(0, 0, 5, 5);
    child.ClientToScreen(&r);
    child.ScreenToClient(&r);
    // Converting to the screen and back must change nothing, for both corners of the rectangle.
    EXPECT_EQ(r, CRect(0, 0, 5, 5));
    // (50, 40) lies inside the child's rectangle. A point in the client area that no child covers
    // gives the parent itself, not null.
    EXPECT_EQ(ChildWindowFromPoint(parent.m_hWnd, POINT{50, 40}), child.m_hWnd);
    EXPECT_EQ(ChildWindowFromPoint(parent.m_hWnd, POINT{200, 150}), parent.m_hWnd);
}

// Uses three generations to show that destroying the top window reaches all of them, and that each
// C++ object follows its own rule for deletion.
TEST(WindowMessages, CreationMovingAndDestructionSendTheirMessagesInOrder)
{
    LoggingWnd parent;
    auto* child = new LoggingWnd;
    struct SelfDeleting : LoggingWnd {
        bool* deleted;
        explicit SelfDeleting(bool* d) : deleted(d) {}
        // The flag is set before the object deletes itself, since its member pointer cannot be
        // read afterwards. It points to a local of the test, which outlives the window.
        void PostNcDestroy() override { *deleted = true; delete this; }
    };
    // Only watched messages are compared, so other traffic does not disturb the expected lists.
    // The list is set before creation so that WM_CREATE is caught.
    parent.watch = child->watch = {WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY};
    ASSERT_TRUE(parent.CreateAt(CRect(10, 10, 210, 110), nullptr, WS_BORDER));
    EXPECT_EQ(parent.Messages(), (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    // The window is 200 x 100 with a border of one pixel on each side, which leaves 198 x 98 for
    // the client area.
    EXPECT_EQ(parent.Last(WM_SIZE).lParam, MAKELPARAM(198, 98));
    EXPECT_EQ(parent.Last(WM_MOVE).lParam, MAKELPARAM(11, 11));  // the client area's corner
    EXPECT_TRUE(parent.IsWindowVisible());

    ASSERT_TRUE(child->CreateAt(CRect(5, 5, 50, 50), &parent));
    bool grandchildDeleted = false;
    auto* grandchild = new SelfDeleting(&grandchildDeleted);
    ASSERT_TRUE(grandchild->CreateAt(CRect(1, 1, 9, 9), child));

    // The log is emptied so that the messages of creation do not mix with those of the move.
    parent.log.clear();
    parent.MoveWindow(20, 30, 100, 60);
    // A move reports the position before the size, the opposite of the order at creation. The
    // sizes again lose two pixels to the border: 98 x 58.
    EXPECT_EQ(parent.Messages(), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
    EXPECT_EQ(parent.Last(WM_MOVE).lParam, MAKELPARAM(21, 31));
    EXPECT_EQ(parent.Last(WM_SIZE).lParam, MAKELPARAM(98, 58));
    parent.MoveWindow(25, 35, 100, 60);
    KxPumpMessagesFor(50);  // what the platform reports of the moves changes nothing
    CRect rect;
    parent.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(25, 35, 125, 95));
    parent.log.clear();
    parent.SetWindowPos(nullptr, 25, 35, 100, 60, SWP_NOZORDER);  // no change, no message
    EXPECT_TRUE(parent.log.empty());

    // The handle is copied now because it is needed for the checks after the window is gone.
    const HWND childHwnd = child->m_hWnd;
    parent.log.clear();
    child->log.clear();
    EXPECT_TRUE(parent.DestroyWindow());
    EXPECT_EQ(parent.Messages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    // The child gets its own pair of messages, though only the parent was asked to close.
    EXPECT_EQ(child->Messages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_TRUE(grandchildDeleted);
    EXPECT_FALSE(IsWindow(childHwnd));
    EXPECT_EQ(KxWidgetOf(childHwnd), nullptr);
    // Destroying the window leaves this object alive, as the log read above shows, so it must be
    // deleted here. The grandchild has already deleted itself and must not be.
    delete child;
}

TEST(WindowTree, ChildrenComeInCreationOrderUntilRestacked)
{
    CWnd parent, a, b, c;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 100, 100, HWND(), 0));
    ASSERT_TRUE(a.Create(nullptr, "a", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
    ASSERT_TRUE(b.Create(nullptr, "b", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 2));
    ASSERT_TRUE(c.Create(nullptr, "c", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 3));
    // Walks the sibling list from the first child and collects control ids, so the order can be
    // compared as plain numbers.
    auto order = [&] {
        std::vector<int> ids;
        for (CWnd* w = parent.GetWindow(GW_CHILD); w; w = w->GetNextWindow())
            ids.push_back(w->GetDlgCtrlID());
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(parent.GetDlgItem(2), &b);
    EXPECT_EQ(parent.GetDlgItem(9), nullptr);
    // Going backwards from the last child must give the one before it, so the list is linked both
    // ways.
    EXPECT_EQ(c.GetNextWindow(GW_HWNDPREV), &b);
    ::SetWindowPos(c.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // HWND_TOP puts the window at the front of the list and the others keep their relative order.
    // SWP_NOMOVE and SWP_NOSIZE make the zero coordinates meaningless.
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 2}));
    ::SetWindowPos(c.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(parent.IsChild(&b));
    // The relation goes one way only: a parent is not a child of its child.
    EXPECT_FALSE(b.IsChild(&parent));
    EXPECT_EQ(b.GetTopLevelParent(), &parent);
}

TEST(WindowTree, PopupsAreOwnedByTheTopLevelWindowOfTheirParentAndGoWithIt)
{
    CWnd frame, view;
    auto* popup = new CWnd;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "f", WS_POPUP, 0, 0, 100, 100, HWND(), 0));
    ASSERT_TRUE(view.Create(nullptr, "v", WS_VISIBLE, CRect(0, 0, 50, 50), &frame, 1));
    ASSERT_TRUE(popup->CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, nullptr, "tip", WS_POPUP, CRect(10, 10, 60, 30), &view,
                                0));
    // The popup was given the view as its parent, but a child window cannot own it, so ownership
    // passes up to the top-level frame.
    EXPECT_EQ(popup->GetOwner(), &frame);
    EXPECT_EQ(::GetWindow(popup->m_hWnd, GW_OWNER), frame.m_hWnd);
    EXPECT_EQ(frame.GetWindow(GW_CHILD), &view) << "an owned window is not a child";
    CRect rect;
    popup->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(10, 10, 60, 30)) << "a popup's position is on the screen";
    const Qt::WindowFlags flags = KxWidgetOf(popup->m_hWnd)->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Qt's window types share bits, so the type is masked out and compared as a whole instead of
    // testing single flags.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);

    const HWND popupHwnd = popup->m_hWnd;
    frame.DestroyWindow();
    EXPECT_FALSE(IsWindow(popupHwnd));
    // The frame took the popup's window with it but not the C++ object, which the test still owns.
    delete popup;
}

TEST(WindowText, RoundTripsGbkAndTruncatesOnCharacterBoundaries)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "上证", WS_POPUP, 0, 0, 10, 10, HWND(), 0));
    std::string text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "上证");
    wnd.SetWindowText("行情报价");
    // The length is in bytes: four characters of two bytes each.
    EXPECT_EQ(wnd.GetWindowTextLength(), 8);
    // The terminator takes one of the four bytes, which leaves three for text: one whole character
    // and a half that must be dropped.
    char buffer[4];
    EXPECT_EQ(wnd.GetWindowText(buffer, sizeof buffer), 2);  // "行" fits, half of "情" does not
    EXPECT_EQ(std::string(buffer), "行");
}

TEST(WindowShow, StatesAndVisibilityFollowTheParents)
{
    LoggingWnd top;
    CWnd child;
    top.watch = {WM_SHOWWINDOW, WM_SIZE};
    ASSERT_TRUE(top.CreateEx(0, nullptr, "t", WS_POPUP | WS_THICKFRAME, 40, 30, 200, 100, HWND(), 0));
    ASSERT_TRUE(child.Create(nullptr, "c", WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1));
    // The child has WS_VISIBLE of its own, but it counts as visible only while its parent is shown
    // too.
    EXPECT_FALSE(child.IsWindowVisible());  // its parent is hidden
    // ShowWindow returns whether the window was visible before the call, so it is false here and
    // true at the SW_HIDE below.
    EXPECT_FALSE(top.ShowWindow(SW_SHOW));
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_EQ(top.Last(WM_SHOWWINDOW).wParam, WPARAM(TRUE));

    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    top.ShowWindow(SW_SHOWMAXIMIZED);
    CRect rect;
    top.GetWindowRect(&rect);
    EXPECT_TRUE(top.IsZoomed());
    // The maximised window fills the work area exactly; its sizing frame does not hang over the
    // edges.
    EXPECT_EQ(rect, CRect(work));
    EXPECT_EQ(top.Last(WM_SIZE).wParam, WPARAM(SIZE_MAXIMIZED));
    top.ShowWindow(SW_RESTORE);
    top.GetWindowRect(&rect);
    // Restoring brings back the rectangle from creation: (40, 30) plus 200 x 100.
    EXPECT_EQ(rect, CRect(40, 30, 240, 130));
    EXPECT_FALSE(top.IsZoomed());

    EXPECT_TRUE(top.ShowWindow(SW_HIDE));
    EXPECT_FALSE(child.IsWindowVisible());
    EXPECT_EQ(top.Last(WM_SHOWWINDOW).wParam, WPARAM(FALSE));
}

// The system's kind of chart content: grid lines, a gradient, text in 宋体,
// a picture blitted with a colour key, and a child window.
constexpr COLORREF kWindowBackground = RGB(255, 255, 255);
constexpr COLORREF kGrid = RGB(160, 160, 160);
constexpr COLORREF kText = RGB(220, 0, 0);
constexpr COLORREF kWindowKey = RGB(255, 0, 255);
constexpr COLORREF kPicture = RGB(0, 0, 200);
constexpr COLORREF kChild = RGB(0, 160, 0);
constexpr char kChineseText[] = "上证指数 涨跌";
const CPoint kTextAt(20, 60);
const CRect kGradient(10, 10, 210, 40);

// Paints one of each kind of content at fixed places, so that the test can look up single pixels.
// The order matters: the background goes first, and later items cover the grid where they overlap.
class SceneWnd : public CWnd {
public:
    // Counts the runs of OnPaint, which lets the test tell a kept picture from one that was
    // painted again.
    int paints = 0;

    // Used for painting and for measuring, so both work with the same font. The caller supplies
    // the CFont, because it has to exist for as long as the DC draws with it.
    void SelectTextFont(CDC& dc, CFont& font)
    {
        font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
        dc.SelectObject(&font);
    }

protected:
    void OnPaint() override
    {
        ++paints;
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, kWindowBackground);

        CPen grid(PS_SOLID, 1, kGrid);
        CPen* oldPen = dc.SelectObject(&grid);
        for (int x = 40; x < client.right; x += 40) {
            dc.MoveTo(x, 0);
            dc.LineTo(x, client.bottom);
        }
        // Horizontal lines start at 100, below the gradient and the text. The vertical lines do
        // cross those rows, which is why the text check has to leave out the grid colour.
        for (int y = 100; y < client.bottom; y += 40) {
            dc.MoveTo(0, y);
            dc.LineTo(client.right, y);
        }
        dc.SelectObject(oldPen);

        // Colour channels have 16 bits here, so 0xFF00 is full blue. The two points are opposite
        // corners, and the horizontal mode runs the colour from the left one to the right one.
        TRIVERTEX ends[2] = {{kGradient.left, kGradient.top, 0, 0, 0xFF00, 0},
                             {kGradient.right, kGradient.bottom, 0, 0, 0, 0}};
        GRADIENT_RECT span{0, 1};
        dc.GradientFill(ends, 2, &span, 1, GRADIENT_FILL_RECT_H);

        CFont font;
        SelectTextFont(dc, font);
        dc.SetTextColor(kText);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(kTextAt.x, kTextAt.y, kChineseText);

        // A 32 x 32 picture: a blue square on the key colour.
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap picture;
        picture.CreateCompatibleBitmap(&dc, 32, 32);
        CBitmap* oldBitmap = memory.SelectObject(&picture);
        memory.FillSolidRect(0, 0, 32, 32, kWindowKey);
        // The square covers 8 to 23 in both directions, so its middle is at (16, 16) and a margin
        // of the key colour remains on every side.
        memory.FillSolidRect(8, 8, 16, 16, kPicture);
        dc.TransparentBlt(240, 60, 32, 32, &memory, 0, 0, 32, 32, kWindowKey);
        // The picture was declared after the memory DC and is destroyed before it, so it must be
        // deselected first.
        memory.SelectObject(oldBitmap);
    }
};

// A cross through the point, drawn with an XOR pen: drawing it twice removes it.
void DrawXorCross(CWnd& wnd, CPoint at)
{
    // This DC draws outside WM_PAINT, so nothing but its own drawing changes the window.
    CClientDC dc(&wnd);
    CRect client;
    wnd.GetClientRect(&client);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&pen);
    // XOR with white inverts each colour bit, and a second inversion restores it. The cross can
    // therefore be removed without knowing what was underneath.
    const int oldRop = dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, at.y);
    dc.LineTo(client.right, at.y);
    dc.MoveTo(at.x, 0);
    dc.LineTo(at.x, client.bottom);
    dc.SetROP2(oldRop);
    dc.SelectObject(old);
}

TEST(WindowScene, RendersWithItsChildrenAndWindowDcDrawingPersistsUntilPainted)
{
    SceneWnd scene;
    ASSERT_TRUE(scene.CreateEx(0, nullptr, "行情窗口", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 60, 40, 320,
                               200, HWND(), 0));
    // Declared before the child window, so the brush is destroyed after it.
    CBrush childBrush(kChild);
    CWnd child;
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0, nullptr, childBrush), "", WS_VISIBLE | WS_BORDER,
                             CRect(250, 120, 300, 165), &scene, 1));

    const auto shot = CaptureWindow(scene.m_hWnd);
    ASSERT_NE(shot, nullptr);
    shot->SavePng("window-scene");
    // Creation and capture together must lead to exactly one paint.
    EXPECT_EQ(scene.paints, 1);
    CRect window;
    scene.GetWindowRect(&window);
    EXPECT_EQ(CSize(shot->Width(), shot->Height()), window.Size());
    // The picture includes the caption and the frame, so client coordinates need this offset
    // before they can be used as pixel positions.
    const CPoint origin = ClientOrigin(scene) - window.TopLeft();  // client (0, 0) in the picture
    const std::vector<COLORREF> pixels = shot->Pixels();
    // Pixels are stored row by row, so the index is y times the width plus x.
    auto pixel = [&](int x, int y) { return pixels[size_t(y) * size_t(shot->Width()) + size_t(x)]; };
    auto at = [&](int x, int y) { return pixel(origin.x + x, origin.y + y); };

    // x = 40 is the first vertical line. Horizontal lines lie at 100, 140 and 180, so y = 160 is
    // hit by the vertical one alone.
    EXPECT_EQ(at(40, 190 - 30), kGrid);
    EXPECT_EQ(shot->CountColor(kWindowKey), 0) << "the key colour must not show";
    // (256, 76) is the middle of the blue square after the 32 x 32 picture was copied to (240,
    // 60).
    EXPECT_EQ(at(240 + 16, 60 + 16), kPicture);
    EXPECT_EQ(at(275, 142), kChild) << "the child window is in the picture";
    // The gradient runs from blue to black.
    EXPECT_GT(GetBValue(at(kGradient.left + 1, 25)), 240);
    EXPECT_LT(GetBValue(at(kGradient.right - 2, 25)), 10);
    // Each pixel is compared with its left neighbour along the row through the band's middle. Blue
    // may stay equal or fall, but a single rise means the gradient is not smooth.
    for (int x = kGradient.left + 1; x < kGradient.right; ++x)
        ASSERT_LE(GetBValue(at(x, 25)), GetBValue(at(x - 1, 25))) << x;

    // The Chinese text covers pixels of its colour, as wide as its extent.
    CClientDC measure(&scene);
    CFont font;
    scene.SelectTextFont(measure, font);
    const CSize extent = measure.GetTextExtent(kChineseText);
    // Built in client coordinates from the drawing position and the measured extent, then moved
    // into picture coordinates.
    CRect textBox(kTextAt, extent);
    textBox.OffsetRect(origin);
    int textPixels = 0;
    CRect inked;  // every pixel the text touched, smoothed edges included
    for (int y = textBox.top; y < textBox.bottom; ++y)
        for (int x = textBox.left - 2; x < textBox.right + 2; ++x) {
            const COLORREF c = pixel(x, y);
            // Adds one for an exact match with the text colour; smoothed edge pixels do not count
            // here but do enter the inked bounds below.
            textPixels += c == kText;
            // Vertical grid lines run through the text, and without this exception they would
            // widen the bounds to the full height of the box.
            if (c != kWindowBackground && c != kGrid)
                inked |= CRect(x, y, x + 1, y + 1);
        }
    EXPECT_GT(textPixels, 40);
    // The scan goes two pixels beyond the box on either side, and glyphs have small side margins,
    // hence the tolerance of 4.
    EXPECT_NEAR(inked.Width(), extent.cx, 4);
    EXPECT_LE(inked.Height(), extent.cy);

    // The XOR cross shows at once and stays without a paint; twice leaves nothing.
    DrawXorCross(scene, CPoint(150, 120));
    const auto crossed = CaptureWindow(scene.m_hWnd);
    crossed->SavePng("window-scene-xor-cross");
    // The point is on the vertical line but away from (150, 120), where both lines meet: that
    // pixel is inverted twice and looks unchanged.
    EXPECT_NE(crossed->Pixel(origin.x + 150, origin.y + 150), at(150, 150));
    EXPECT_NE(crossed->Pixels(), shot->Pixels());
    DrawXorCross(scene, CPoint(150, 120));
    EXPECT_EQ(CaptureWindow(scene.m_hWnd)->Pixels(), shot->Pixels());
    // Still one paint: the cross came and went through the window DC alone, and the two captures
    // did not cause a repaint.
    EXPECT_EQ(scene.paints, 1);

    // A later WM_PAINT paints over what the window DC drew.
    DrawXorCross(scene, CPoint(150, 120));
    scene.Invalidate();
    // Invalidate only marks the window; UpdateWindow makes the paint happen now, before the count
    // is checked.
    scene.UpdateWindow();
    EXPECT_EQ(scene.paints, 2);
    // The paint starts by filling the whole client area, so the cross is gone without a second
    // XOR.
    EXPECT_EQ(CaptureWindow(scene.m_hWnd)->Pixels(), shot->Pixels());
}

TEST(WindowDc, WrappedTextHeightFollowsTheLines)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "t", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), 0));
    CClientDC dc(&wnd);
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    dc.SelectObject(&font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    const std::string text = "上证指数深证成指创业板指";
    const int charWidth = dc.GetTextExtent("上").cx;
    ASSERT_GT(charWidth, 0);
    // All twelve characters have the same width, which the line count below depends on.
    EXPECT_EQ(dc.GetTextExtent(text).cx, 12 * charWidth);
    const int perLine = 5;
    // Room for five characters plus one spare pixel, so the fifth still fits and the sixth does
    // not.
    CRect box(0, 0, perLine * charWidth + 1, 0);
    const int height = dc.DrawText(text, &box, DT_CALCRECT | DT_WORDBREAK);
    // Rounds up: (12 + 5 - 1) / 5 = 3, for lines of 5, 5 and 2 characters.
    const int lines = (12 + perLine - 1) / perLine;
    EXPECT_EQ(height, lines * tm.tmHeight);
    EXPECT_EQ(box.Height(), height);
    EXPECT_LE(box.Width(), perLine * charWidth + 1);
}

TEST(WindowDialogUnits, TemplateSizedWindowHasThePixelSizeOfItsFont)
{
    KxDialogResource dialog;
    dialog.fontFace = "宋体";
    dialog.pointSize = 9;
    dialog.cx = 200;
    dialog.cy = 100;
    const SIZE base = KxDialogBaseUnits("宋体", 9);
    const SIZE pixels = KxDialogPixelSize(dialog);
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height, so 200 units are 50 base widths. MulDiv rounds to the nearest pixel: with a
    // base height of 13, 100 units are 162.5, which becomes 163.
    EXPECT_EQ(pixels.cx, MulDiv(200, base.cx, 4));
    EXPECT_EQ(pixels.cy, MulDiv(100, base.cy, 8));

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    CRect rect(0, 0, pixels.cx, pixels.cy);
    // The template gives the client size, so the frame and caption are added before creation;
    // otherwise they would be taken out of the dialog's content.
    AdjustWindowRectEx(&rect, style, FALSE, 0);
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "dialog", style, rect, nullptr, 0));
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(pixels));
}

TEST(WindowRegion, ShapesWhatShowsAndWhatIsHit)
{
    CBrush white(RGB(255, 255, 255)), green(kChild);
    CWnd parent, child;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, white), "p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                HWND(), 0));
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0, nullptr, green), "", WS_VISIBLE, CRect(10, 10, 90, 90), &parent, 1));
    // The region is in the child's own window coordinates: a circle of radius 40 in the 80 x 80
    // window. The system owns the region after this call, so the test does not delete it.
    child.SetWindowRgn(CreateEllipticRgn(0, 0, 80, 80), TRUE);

    const auto shot = CaptureWindow(parent.m_hWnd);
    shot->SavePng("window-region");
    EXPECT_EQ(shot->Pixel(50, 50), kChild);
    // This is (2, 2) in the child, about 54 pixels from the circle's centre and so outside it,
    // though inside the child's rectangle.
    EXPECT_EQ(shot->Pixel(12, 12), RGB(255, 255, 255)) << "outside the region the parent shows";
    CRect childWindow;
    child.GetWindowRect(&childWindow);
    // Hit tests take screen coordinates, so the child's screen position is added to each point.
    EXPECT_EQ(child.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(childWindow.left + 2, childWindow.top + 2)), HTNOWHERE);
    EXPECT_EQ(child.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(childWindow.left + 40, childWindow.top + 40)), HTCLIENT);

    CRgn copy;
    // GetWindowRgn copies into a region that must already exist; this empty one only provides the
    // handle.
    copy.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(child.GetWindowRgn(copy), COMPLEXREGION);
    EXPECT_TRUE(copy.PtInRegion(40, 40));
    EXPECT_FALSE(copy.PtInRegion(1, 1));
}

// A window's standard bars keep what was set within their range, the whole
// 0 ... 0x7FFFFFFF included, and are shown by the window's styles.
TEST(WindowScrollBars, KeepTheirRangeAndShowByStyle)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 100, 100,
                                HWND(), 0));
    SCROLLINFO set{};
    set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    set.nMax = 0x7FFFFFFF;
    set.nPage = 10;
    set.nPos = 0x7FFFFFFF;
    // The highest position is nMax - nPage + 1. The range 0 to 0x7FFFFFFF has one value more than
    // a signed 32-bit integer can hold, so computing its length as an int would overflow.
    EXPECT_EQ(::SetScrollInfo(window.m_hWnd, SB_VERT, &set, TRUE), 0x7FFFFFFF - 9) << "the last page's start";
    set.nMax = 20;
    set.nPage = 50;
    set.nPos = -3;
    // The range 0 to 20 has 21 values, so a page of 50 is cut to 21. That leaves 0 as the only
    // position, and -3 is raised to it.
    EXPECT_EQ(::SetScrollInfo(window.m_hWnd, SB_HORZ, &set, TRUE), 0);
    SCROLLINFO got{};
    got.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(window.m_hWnd, SB_HORZ, &got));
    EXPECT_EQ(got.nMax, 20);
    EXPECT_EQ(got.nPage, 21u) << "a page is at most the range";
    // SB_CTL addresses a scroll bar control, which this window is not, so the call gives -1
    // instead of a position.
    EXPECT_EQ(::SetScrollInfo(window.m_hWnd, SB_CTL, &set, TRUE), -1);

    EXPECT_TRUE(::ShowScrollBar(window.m_hWnd, SB_VERT, FALSE));
    // Hiding one bar clears its own style bit and must leave the other bar's alone.
    EXPECT_EQ(window.GetStyle() & (WS_VSCROLL | WS_HSCROLL), DWORD(WS_HSCROLL));
    ::ShowScrollBar(window.m_hWnd, SB_BOTH, FALSE);
    EXPECT_EQ(window.GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u);
    ::ShowScrollBar(window.m_hWnd, SB_BOTH, TRUE);
    EXPECT_EQ(window.GetStyle() & (WS_VSCROLL | WS_HSCROLL), DWORD(WS_VSCROLL | WS_HSCROLL));
    window.DestroyWindow();
}

// A frameless window whose top strip is its own caption.
class CaptionlessWnd : public LoggingWnd {
protected:
    // The point comes in screen coordinates. A copy is converted for the comparison, and the
    // unchanged point goes on to the base class, which expects screen coordinates.
    LRESULT OnNcHitTest(CPoint point) override
    {
        CPoint client = point;
        ScreenToClient(&client);
        return client.y < 20 ? LRESULT(HTCAPTION) : CWnd::OnNcHitTest(point);
    }
};

TEST(WindowCaption, DraggingByTheCaptionAHitTestNamesMovesTheWindow)
{
    CaptionlessWnd wnd;
    wnd.watch = {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_MOVE};
    ASSERT_TRUE(wnd.CreateAt(CRect(100, 100, 300, 200)));
    // Drops the WM_MOVE sent at creation, which would otherwise come first in the list below.
    wnd.log.clear();
    kxtest::MouseDown(wnd.m_hWnd, CPoint(50, 10));
    kxtest::MouseMove(wnd.m_hWnd, CPoint(70, 20));
    // The first move is (20, 10) from the grip point and takes the window to (120, 110). This one
    // is (10, 30) from the grip point and takes it to (130, 140).
    kxtest::MouseMove(wnd.m_hWnd, CPoint(60, 40));  // relative to where the window is now
    // The release is at the grip point itself, so it adds no further movement and no third
    // WM_MOVE.
    kxtest::MouseUp(wnd.m_hWnd, CPoint(50, 10));
    CRect rect;
    wnd.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(130, 140, 330, 240));
    // The press arrives as a non-client message only; a WM_LBUTTONDOWN in this list would mean the
    // client area had seen it too.
    EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_MOVE, WM_MOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(wnd.Last(WM_NCLBUTTONDOWN).wParam, WPARAM(HTCAPTION));

    // Below the caption a press is the client's.
    wnd.log.clear();
    // y = 50 is below the 20 pixel strip, so the base class answers the hit test, and the window
    // must stay where the drag left it.
    kxtest::Click(wnd.m_hWnd, CPoint(50, 50));
    EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{WM_LBUTTONDOWN}));
    wnd.GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(130, 140));
}

}  // namespace
