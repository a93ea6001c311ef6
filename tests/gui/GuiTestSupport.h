// Drawing fixtures: a memory DC over a 32-bit bitmap whose pixels a test reads
// through the layer's own calls, and saves as a PNG a reviewer can look at.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kxplat/Dc.h"
#include "kxplat/Picture.h"
#include "kxplat/Window.h"

#include <ostream>

// Readable failures for the geometry types.
inline void PrintTo(const RECT& r, std::ostream* os) { *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")"; }
inline void PrintTo(const CRect& r, std::ostream* os) { PrintTo(static_cast<const RECT&>(r), os); }
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
inline void PrintTo(const CSize& s, std::ostream* os) { *os << "[" << s.cx << "x" << s.cy << "]"; }

namespace kxtest {

class TestCanvas {
public:
    TestCanvas(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~TestCanvas();

    CDC dc;
    CBitmap bitmap;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // All pixels, row by row from the top, as COLORREF values.
    std::vector<COLORREF> Pixels() const;
    // CLR_INVALID outside the picture, so a check that looks past an edge fails
    // instead of reading the next row.
    COLORREF Pixel(int x, int y) const;
    int CountColor(COLORREF color) const;
    // Within the area only (clipped to the picture).
    int CountColor(const RECT& area, COLORREF color) const;
    // Smallest rectangle holding every pixel that is not the colour (empty when none).
    CRect BoundsOfOther(COLORREF background) const;
    // Writes the picture to <test temp folder>/quillon-gui/<name>.png and
    // returns the path.
    std::string SavePng(const std::string& name) const;

private:
    int m_width;
    int m_height;
    CBitmap* m_oldBitmap = nullptr;
};

// ---------------------------------------------------------------- windows
// A window that records the messages it receives (only those named, when
// watch is set), then handles them as a plain window does.
class LoggingWnd : public CWnd {
public:
    std::vector<MSG> log;
    std::vector<UINT> watch;

    // The recorded message numbers, in order.
    std::vector<UINT> Messages() const;
    // The last record of a message (message 0 when none came).
    MSG Last(UINT message) const;
    // Creates a visible top-level window without frame, or a child when parent is given.
    BOOL CreateAt(CRect rect, CWnd* parent = nullptr, DWORD style = 0, UINT id = 0);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A picture of the window with its visible children, frame included, as the
// screen shows it (the windows paint what is invalid first).
std::unique_ptr<TestCanvas> CaptureWindow(HWND hwnd);
// Where a child window lies in that picture of the window.
CRect ChildRectInPicture(HWND window, HWND child);

// Simulated input: real Qt events sent to the widget under the point, so they
// take the layer's whole translation path. Points are in the client
// coordinates of hwnd; button is MK_LBUTTON, MK_RBUTTON or MK_MBUTTON. Keys
// held with KeyDown (VK_SHIFT, VK_CONTROL, VK_MENU) ride along as modifiers.
void MouseMove(HWND hwnd, CPoint point);
void MouseDown(HWND hwnd, CPoint point, UINT button = MK_LBUTTON);
void MouseUp(HWND hwnd, CPoint point, UINT button = MK_LBUTTON);
void Click(HWND hwnd, CPoint point, UINT button = MK_LBUTTON);
void DoubleClick(HWND hwnd, CPoint point, UINT button = MK_LBUTTON);
// The same queued, as the windowing system delivers input: a loop that waits
// for messages (a drag's tracking loop) takes them.
void QueueMouseMove(HWND hwnd, CPoint point);
void QueueMouseUp(HWND hwnd, CPoint point, UINT button = MK_LBUTTON);
// One wheel step is WHEEL_DELTA; away from the user is positive.
void Wheel(HWND hwnd, CPoint point, int delta);
// The mouse leaves the program's windows.
void MouseLeave(HWND hwnd);
// A key of the virtual-key code; text is what it types (UTF-8), if anything.
void KeyDown(HWND hwnd, UINT vk, const char* text = nullptr);
void KeyUp(HWND hwnd, UINT vk);
void PressKey(HWND hwnd, UINT vk, const char* text = nullptr);
// Text committed by an input method (UTF-8), as Chinese input arrives.
void CommitText(HWND hwnd, const char* utf8);
// The text as the desktop's keyboard types it: to the widget that holds the
// keyboard (the active window's when none does).
void CommitTextToKeyboard(const char* utf8);
// Files dropped at the point (UTF-8 paths).
void DropFiles(HWND hwnd, CPoint point, const std::vector<std::string>& paths);

}  // namespace kxtest
