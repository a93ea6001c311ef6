/*
 * Helpers for dialog tests: they answer message boxes, capture and measure window pictures, stand
 * in for the page frame and offer typed keys. The recorder and the frame replace a shared hook or
 * service for as long as they live, so a test keeps them in scope around the dialog it runs. A
 * picture from SaveWindowPicture is what the two pixel counters take.
 */
#include "DialogTestSupport.h"

#include "GuiTestSupport.h"

#include <BarServices.h>
#include <RegisteredMessages.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace dialogtest {

// The answer is returned at once, so a message box cannot stall the test. The callback writes
// through this; the lists are declared before m_scope, so they exist before the hook is set and
// outlast it.
MessageBoxRecorder::MessageBoxRecorder(int answer)
    : m_scope([this, answer](KxCommonDialogRequest& request) {
          texts.push_back(request.text);
          titles.push_back(request.title);
          styles.push_back(request.style);
          return answer;
      })
{
}

std::unique_ptr<kxtest::TestCanvas> SaveWindowPicture(HWND hwnd, const std::string& name)
{
    auto canvas = kxtest::CaptureWindow(hwnd);
    const std::string path = kx::GetProgramFolder() + name;
    // A failed capture or save is recorded without stopping the test, so the returned canvas can
    // be null.
    EXPECT_TRUE(canvas && KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png)) << path;
    return canvas;
}

namespace {

// Trims 3 pixels from each side for the border, then clips to the picture so that the index stays
// in range. Pixels lie row by row: with a width of 100, x 5 and y 2 give index 205. A child
// outside the picture counts 0.
int PixelsInChild(const kxtest::TestCanvas& picture, HWND window, HWND child, bool (*counts)(COLORREF))
{
    CRect inside = kxtest::ChildRectInPicture(window, child);
    inside.DeflateRect(3, 3);
    inside &= CRect(0, 0, picture.Width(), picture.Height());
    const std::vector<COLORREF> pixels = picture.Pixels();
    int found = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x)
            found += counts(pixels[size_t(y) * size_t(picture.Width()) + size_t(x)]) ? 1 : 0;
    return found;
}

int Brightest(COLORREF c) { return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}); }
int Darkest(COLORREF c) { return std::min({GetRValue(c), GetGValue(c), GetBValue(c)}); }

}  // namespace

int DarkPixelsInChild(const kxtest::TestCanvas& picture, HWND window, HWND child)
{
    return PixelsInChild(picture, window, child, [](COLORREF c) { return Brightest(c) < 0x80; });
}

int ColouredPixelsInChild(const kxtest::TestCanvas& picture, HWND window, HWND child)
{
    // Grey has equal channels and a spread of 0, whatever its brightness; a blue of 51, 153, 255
    // has a spread of 204 and counts.
    return PixelsInChild(picture, window, child, [](COLORREF c) { return Brightest(c) - Darkest(c) > 80; });
}

KeyboardWizardFrame::KeyboardWizardFrame() : m_savedActiveFrame(GetBarServices().activePageFrame)
{
    EXPECT_TRUE(CreateMessageWindow("wizard"));
    GetBarServices().activePageFrame = [this]() -> CWnd* { return this; };
}

KeyboardWizardFrame::~KeyboardWizardFrame()
{
    // Put back before the window is destroyed, so nobody asking for the active frame gets one that
    // is going away.
    GetBarServices().activePageFrame = m_savedActiveFrame;
    DestroyWindow();
}

LRESULT KeyboardWizardFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != g_msgCompileData || wParam != kCompileDataKeyboardWizard)
        return CWnd::WindowProc(message, wParam, lParam);
    const auto* request = reinterpret_cast<const KeyboardWizardRequest*>(lParam);
    offered.push_back({request->window, UINT(request->message->wParam)});
    return 1;
}

bool OfferTypedKey(CWnd& dialog, HWND target, UINT key)
{
    MSG msg{};
    msg.hwnd = target;
    msg.message = WM_CHAR;
    msg.wParam = key;
    // The message is built here and never posted, so TRUE means that the dialog took the key ahead
    // of the target.
    return dialog.PreTranslateMessage(&msg);
}

}  // namespace dialogtest
