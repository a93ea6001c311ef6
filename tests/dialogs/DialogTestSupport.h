// Running the modal dialogs under test: what their message boxes said, and
// pictures of their windows beside the test program.
#pragma once

#include "GuiTestSupport.h"

#include <kxplat/CommonDialog.h>
#include <kxplat/Window.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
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

// The window as the screen shows it, as <program folder>/<name>; returns
// the picture for the test to look at.
std::unique_ptr<kxtest::TestCanvas> SaveWindowPicture(HWND hwnd, const std::string& name);
// Pixels inside a child window, its border left out, in that picture of the
// window: text as dark pixels, a selection as strongly coloured ones (the
// edges of drawn text are blended, so no exact colour is asked).
int DarkPixelsInChild(const kxtest::TestCanvas& picture, HWND window, HWND child);
int ColouredPixelsInChild(const kxtest::TestCanvas& picture, HWND window, HWND child);

// Stands in, while it lives, for the active page frame that runs the keyboard
// wizard, and keeps what the dialogs offered it.
class KeyboardWizardFrame : public CWnd {
public:
    KeyboardWizardFrame();
    ~KeyboardWizardFrame() override;
    std::vector<std::pair<CWnd*, UINT>> offered;  // requesting window, key

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::function<CWnd*()> m_savedActiveFrame;
};

// Whether dialog takes a character typed into target before it is handled.
bool OfferTypedKey(CWnd& dialog, HWND target, UINT key);

}  // namespace dialogtest
