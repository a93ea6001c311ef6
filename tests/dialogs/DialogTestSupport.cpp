#include "DialogTestSupport.h"

#include "GuiTestSupport.h"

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

}  // namespace dialogtest
