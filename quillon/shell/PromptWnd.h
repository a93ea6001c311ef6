// The program's prompt window: a small modeless window by the main window's
// lower right corner that holds the last prompt text (a data job's
// messages, the state of the connection). It shows without taking the
// focus and hides again a while after the last text.
#pragma once

#include <kxplat/Edit.h>
#include <kxplat/Window.h>

#include <string>

class CPromptWnd : public CWnd {
public:
    static constexpr const char* kCaption = "提示";

    BOOL CreatePrompt(CWnd* owner);
    void ShowPrompt(const std::string& text);
    std::string Prompt() const;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy) override;
    afx_msg void OnTimer(UINT_PTR id) override;
    DECLARE_MESSAGE_MAP()

private:
    void ShowLastLine();

    // By handle: the owner's object may go before this window does.
    HWND m_owner{};
    CEdit m_text;
};

// Shows the text in the prompt window, made on first use; the kind is not used.
void ShowPromptText(int kind, const std::string& text);
// The prompt window, null before the first prompt and after the close.
CPromptWnd* PromptWindow();
// At the main window's close.
void DestroyPromptWindow();
