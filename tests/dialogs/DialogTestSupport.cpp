#include "DialogTestSupport.h"

#include "GuiTestSupport.h"

#include <BarServices.h>
#include <RegisteredMessages.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

namespace dialogtest {

MessageBoxRecorder::MessageBoxRecorder(int answer)
    : m_scope([this, answer](KxCommonDialogRequest& request) {
          texts.push_back(request.text);
          titles.push_back(request.title);
          styles.push_back(request.style);
          return answer;
      })
{
}

void SaveWindowPicture(HWND hwnd, const std::string& name)
{
    const auto canvas = kxtest::CaptureWindow(hwnd);
    const std::string path = kx::GetProgramFolder() + name;
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png)) << path;
}

KeyboardWizardFrame::KeyboardWizardFrame() : m_savedActiveFrame(GetBarServices().activePageFrame)
{
    EXPECT_TRUE(CreateMessageWindow("wizard"));
    GetBarServices().activePageFrame = [this]() -> CWnd* { return this; };
}

KeyboardWizardFrame::~KeyboardWizardFrame()
{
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
    return dialog.PreTranslateMessage(&msg);
}

}  // namespace dialogtest
