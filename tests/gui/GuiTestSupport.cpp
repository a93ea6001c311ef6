/*
 * Draws into memory bitmaps that tests read back pixel by pixel, and feeds windows hand-made Qt
 * events in place of real input. A client point is turned into the deepest widget with local and
 * screen positions, then into an event that is sent at once or posted to the queue. Key events
 * skip that hit test and go to the widget of the given handle. The pressed buttons and modifiers
 * live in file-level variables that outlast a test, so a press needs its release. The logging
 * window at the end records messages before it handles them.
 */
#include "GuiTestSupport.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>

#include "WidgetBackend.h"
#include "kxplat/ScreenCapture.h"

namespace kxtest {

TestCanvas::TestCanvas(int width, int height, COLORREF background) : m_width(width), m_height(height)
{
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    m_oldBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, background);
    // MFC's FillSolidRect leaves its colour behind as the background colour; this puts white back,
    // whatever colour the canvas was filled with.
    dc.SetBkColor(RGB(255, 255, 255));
}

// The bitmap is declared after the DC and so destroyed before it; without this step it would still
// be selected at that moment.
TestCanvas::~TestCanvas() { dc.SelectObject(m_oldBitmap); }

std::vector<COLORREF> TestCanvas::Pixels() const
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_width;
    // A negative height asks for rows from the top down, so a pixel is found at y * width + x.
    // Rows of 32-bit pixels need no padding.
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bgra(size_t(m_width) * size_t(m_height));
    GetDIBits(dc, bitmap, 0, UINT(m_height), bgra.data(), &info, DIB_RGB_COLORS);
    std::vector<COLORREF> pixels;
    pixels.reserve(bgra.size());
    // Each value reads 0x00RRGGBB, while COLORREF keeps red in the low byte: 0x00FF8000 becomes
    // RGB(255, 128, 0), which is 0x000080FF. The top byte is dropped and can't upset a comparison.
    for (uint32_t v : bgra)
        pixels.push_back(RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v)));
    return pixels;
}

int TestCanvas::CountColor(COLORREF color) const
{
    const std::vector<COLORREF> pixels = Pixels();
    return int(std::count(pixels.begin(), pixels.end(), color));
}

COLORREF TestCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    return Pixels()[size_t(y) * size_t(m_width) + size_t(x)];
}

int TestCanvas::CountColor(const RECT& area, COLORREF color) const
{
    const std::vector<COLORREF> pixels = Pixels();
    int count = 0;
    // The limits are half open and clipped: on a 100 x 50 canvas the area (-5, 40, 20, 60) covers
    // x 0 to 19 and y 40 to 49, which is 200 pixels.
    for (int y = std::max(0, int(area.top)); y < std::min(m_height, int(area.bottom)); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(m_width, int(area.right)); ++x)
            count += pixels[size_t(y) * size_t(m_width) + size_t(x)] == color ? 1 : 0;
    return count;
}

CRect TestCanvas::BoundsOfOther(COLORREF background) const
{
    const std::vector<COLORREF> pixels = Pixels();
    CRect bounds;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (pixels[size_t(y) * size_t(m_width) + size_t(x)] != background) {
                // A pixel has to be a 1 x 1 rectangle, since a union skips empty ones. Differing
                // pixels at (3, 4) and (7, 5) give (3, 4, 8, 6).
                const CRect pixel(x, y, x + 1, y + 1);
                bounds |= pixel;
            }
    return bounds;
}

std::string TestCanvas::SavePng(const std::string& name) const
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "quillon-gui";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    EXPECT_TRUE(KxSavePictureFile(bitmap, path.c_str(), KxPictureFormat::Png)) << path;
    return path;
}

}  // namespace kxtest

// ---------------------------------------------------------------- windows

namespace kxtest {

// Copies the capture into a canvas, so a window gets the same pixel checks as a drawing. Callers
// have to expect null when nothing could be captured.
std::unique_ptr<TestCanvas> CaptureWindow(HWND hwnd)
{
    CBitmap shot;
    if (!shot.Attach(KxCaptureWindow(hwnd)))
        return nullptr;
    BITMAP info{};
    shot.GetBitmap(&info);
    auto canvas = std::make_unique<TestCanvas>(info.bmWidth, info.bmHeight);
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap* old = source.SelectObject(&shot);
    canvas->dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
    return canvas;
}

CRect ChildRectInPicture(HWND window, HWND child)
{
    // Both rectangles are in screen coordinates, the outer one with its frame. A window at (100,
    // 100) and a child at (112, 130, 162, 180) give (12, 30, 62, 80).
    CRect outer, inner;
    ::GetWindowRect(window, &outer);
    ::GetWindowRect(child, &inner);
    inner.OffsetRect(-outer.left, -outer.top);
    return inner;
}

namespace {

Qt::KeyboardModifiers g_heldModifiers;

Qt::MouseButton QtButton(UINT button)
{
    switch (button) {
    case MK_RBUTTON: return Qt::RightButton;
    case MK_MBUTTON: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

// The deepest widget under a client point of the window, the point in its
// coordinates, and the screen point.
struct MouseSpot {
    QWidget* widget = nullptr;
    QPointF local;
    QPointF global;
};

// The widget's coordinates start at the window's outer corner, so the client point goes by way of
// the screen. With a client area 1 pixel inside a window at (100, 100), the point (30, 40) is
// (131, 141) on the screen and (31, 41) in the widget.
MouseSpot SpotOf(HWND hwnd, CPoint point)
{
    QWidget* top = KxWidgetOf(hwnd);
    // EXPECT, because an ASSERT can't return from a function that has a result; the empty spot
    // tells callers to send nothing.
    EXPECT_NE(top, nullptr) << "the window has no widget";
    if (!top)
        return {};
    CPoint screen = point;
    ClientToScreen(hwnd, &screen);
    CRect window;
    GetWindowRect(hwnd, &window);
    const QPoint inWindow(screen.x - window.left, screen.y - window.top);
    QWidget* target = top->childAt(inWindow);
    target = target ? target : top;
    return {target, QPointF(target->mapFrom(top, inWindow)), QPointF(screen.x, screen.y)};
}

void SendMouse(HWND hwnd, CPoint point, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const MouseSpot spot = SpotOf(hwnd, point);
    if (!spot.widget)
        return;
    QMouseEvent event(type, spot.local, spot.global, button, buttons, g_heldModifiers);
    QCoreApplication::sendEvent(spot.widget, &event);
}

// The event queue owns and deletes a posted event, hence new. Target, position, buttons and
// modifiers are fixed now, not on delivery.
void PostMouse(HWND hwnd, CPoint point, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const MouseSpot spot = SpotOf(hwnd, point);
    if (spot.widget)
        QCoreApplication::postEvent(spot.widget,
                                    new QMouseEvent(type, spot.local, spot.global, button, buttons, g_heldModifiers));
}

Qt::MouseButtons g_heldButtons;

int QtKey(UINT vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return int(vk);
    // Both sides number the function keys in a row: VK_F5 is VK_F1 + 4 and gives Qt::Key_F1 + 4,
    // Qt::Key_F5.
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + int(vk - VK_F1);
    static const struct {
        UINT vk;
        int key;
    } table[] = {
        {VK_RETURN, Qt::Key_Return}, {VK_ESCAPE, Qt::Key_Escape}, {VK_TAB, Qt::Key_Tab},
        {VK_BACK, Qt::Key_Backspace}, {VK_SPACE, Qt::Key_Space}, {VK_DELETE, Qt::Key_Delete},
        {VK_LEFT, Qt::Key_Left}, {VK_RIGHT, Qt::Key_Right}, {VK_UP, Qt::Key_Up}, {VK_DOWN, Qt::Key_Down},
        {VK_HOME, Qt::Key_Home}, {VK_END, Qt::Key_End}, {VK_PRIOR, Qt::Key_PageUp}, {VK_NEXT, Qt::Key_PageDown},
        {VK_SHIFT, Qt::Key_Shift}, {VK_CONTROL, Qt::Key_Control}, {VK_MENU, Qt::Key_Alt}, {VK_APPS, Qt::Key_Menu},
    };
    for (const auto& row : table)
        if (row.vk == vk)
            return row.key;
    // Marks the test as failed but lets it run on; the event still goes out, with key 0.
    ADD_FAILURE() << "no Qt key for virtual key " << vk;
    return 0;
}

Qt::KeyboardModifier ModifierOf(UINT vk)
{
    switch (vk) {
    case VK_SHIFT: return Qt::ShiftModifier;
    case VK_CONTROL: return Qt::ControlModifier;
    case VK_MENU: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

void SendKey(HWND hwnd, QEvent::Type type, UINT vk, const char* text)
{
    QWidget* widget = KxWidgetOf(hwnd);
    ASSERT_NE(widget, nullptr);
    QKeyEvent event(type, QtKey(vk), g_heldModifiers, text ? QString::fromUtf8(text) : QString());
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

void MouseMove(HWND hwnd, CPoint point) { SendMouse(hwnd, point, QEvent::MouseMove, Qt::NoButton, g_heldButtons); }

void MouseDown(HWND hwnd, CPoint point, UINT button)
{
    // Qt's held buttons include the button on its press and leave it out on its release, so the
    // set changes before the event is made, here and in MouseUp.
    g_heldButtons |= QtButton(button);
    SendMouse(hwnd, point, QEvent::MouseButtonPress, QtButton(button), g_heldButtons);
}

void MouseUp(HWND hwnd, CPoint point, UINT button)
{
    g_heldButtons &= ~QtButton(button);
    SendMouse(hwnd, point, QEvent::MouseButtonRelease, QtButton(button), g_heldButtons);
}

void QueueMouseMove(HWND hwnd, CPoint point) { PostMouse(hwnd, point, QEvent::MouseMove, Qt::NoButton, g_heldButtons); }

void QueueMouseUp(HWND hwnd, CPoint point, UINT button)
{
    // The held set changes at the call: moves queued earlier keep the button, even if they are
    // delivered after this.
    g_heldButtons &= ~QtButton(button);
    PostMouse(hwnd, point, QEvent::MouseButtonRelease, QtButton(button), g_heldButtons);
}

void Click(HWND hwnd, CPoint point, UINT button)
{
    MouseDown(hwnd, point, button);
    MouseUp(hwnd, point, button);
}

void DoubleClick(HWND hwnd, CPoint point, UINT button)
{
    // The order a real double click arrives in.
    Click(hwnd, point, button);
    // The second press has to be a MouseButtonDblClick. MouseDown would send a plain press, so the
    // button is added by hand.
    g_heldButtons |= QtButton(button);
    SendMouse(hwnd, point, QEvent::MouseButtonDblClick, QtButton(button), g_heldButtons);
    MouseUp(hwnd, point, button);
}

void Wheel(HWND hwnd, CPoint point, int delta)
{
    const MouseSpot spot = SpotOf(hwnd, point);
    if (!spot.widget)
        return;
    // Qt counts wheel angles in eighths of a degree. A usual step of 15 degrees is 120, the same
    // as WHEEL_DELTA, so delta needs no conversion.
    QWheelEvent event(spot.local, spot.global, QPoint(), QPoint(0, delta), g_heldButtons, g_heldModifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(spot.widget, &event);
}

void MouseLeave(HWND hwnd)
{
    QWidget* widget = KxWidgetOf(hwnd);
    ASSERT_NE(widget, nullptr);
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

void KeyDown(HWND hwnd, UINT vk, const char* text)
{
    // Set before sending, so the press of Ctrl already carries the Ctrl modifier. Keys that aren't
    // modifiers map to NoModifier and change nothing.
    g_heldModifiers |= ModifierOf(vk);
    SendKey(hwnd, QEvent::KeyPress, vk, text);
}

void KeyUp(HWND hwnd, UINT vk)
{
    g_heldModifiers &= ~ModifierOf(vk);
    SendKey(hwnd, QEvent::KeyRelease, vk, nullptr);
}

void PressKey(HWND hwnd, UINT vk, const char* text)
{
    KeyDown(hwnd, vk, text);
    KeyUp(hwnd, vk);
}

void CommitText(HWND hwnd, const char* utf8)
{
    QWidget* widget = KxWidgetOf(hwnd);
    ASSERT_NE(widget, nullptr);
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(utf8));
    QCoreApplication::sendEvent(widget, &event);
}

void CommitTextToKeyboard(const char* utf8)
{
    QWidget* widget = QApplication::focusWidget() ? QApplication::focusWidget() : KxWidgetOf(::GetActiveWindow());
    ASSERT_NE(widget, nullptr) << "nothing takes the keyboard";
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(utf8));
    QCoreApplication::sendEvent(widget, &event);
}

void DropFiles(HWND hwnd, CPoint point, const std::vector<std::string>& paths)
{
    const MouseSpot spot = SpotOf(hwnd, point);
    if (!spot.widget)
        return;
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
    QDragEnterEvent enter(spot.local.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(spot.widget, &enter);
    // As in a real drag, a target that refuses the enter gets no drop. The mime data is on the
    // stack and has to outlive both events, which only point to it.
    if (!enter.isAccepted())
        return;
    QDropEvent drop(spot.local, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(spot.widget, &drop);
}

}  // namespace kxtest

namespace kxtest {

std::vector<UINT> LoggingWnd::Messages() const
{
    std::vector<UINT> out;
    for (const MSG& msg : log)
        out.push_back(msg.message);
    return out;
}

MSG LoggingWnd::Last(UINT message) const
{
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->message == message)
            return *it;
    return MSG{};
}

BOOL LoggingWnd::CreateAt(CRect rect, CWnd* parent, DWORD style, UINT id)
{
    style |= WS_VISIBLE | (parent ? WS_CHILD : WS_POPUP);
    return CreateEx(0, nullptr, "test", style, rect, parent, id);
}

LRESULT LoggingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before the base class handles it, so messages that the handling causes come after
    // their cause. An empty watch list records everything.
    if (watch.empty() || std::find(watch.begin(), watch.end(), message) != watch.end())
        log.push_back(MSG{m_hWnd, message, wParam, lParam, 0});
    return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace kxtest
