// Running the modal dialogs under test: what their message boxes said, and
// pictures of their windows beside the test program.
#pragma once

#include <kxplat/CommonDialog.h>
#include <kxplat/Window.h>

#include <string>
#include <vector>

namespace dialogtest {

// Answers every message box with `answer` and keeps what they said.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    std::vector<std::string> texts;
    std::vector<std::string> titles;
    std::vector<UINT> styles;

private:
    KxCommonDialogHookScope m_scope;
};

// The window as the screen shows it, as <program folder>/<name>.
void SaveWindowPicture(HWND hwnd, const std::string& name);

}  // namespace dialogtest
