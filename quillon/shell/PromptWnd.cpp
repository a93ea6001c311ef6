#include "PromptWnd.h"

#include "ClientStartup.h"

#include <memory>

namespace {

constexpr UINT_PTR kHideTimer = 1;
constexpr UINT kHideAfterMs = 8000;
constexpr int kWidth = 320, kHeight = 110;
// Clear of the main window's status bar.
constexpr int kCornerMargin = 48;

std::unique_ptr<CPromptWnd>& PromptHolder()
{
    static std::unique_ptr<CPromptWnd> prompt;
    return prompt;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPromptWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CPromptWnd::CreatePrompt(CWnd* owner)
{
    m_owner = KxSafeHwnd(owner);
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, kCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(0, 0, kWidth, kHeight),
                  owner, 0))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    if (!m_text.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, client, this, 1))
        return FALSE;
    // A whole market's install log runs past the edit's default limit: its end would be cut.
    m_text.LimitText(0);
    return TRUE;
}

void CPromptWnd::ShowPrompt(const std::string& text)
{
    m_text.SetWindowText(text.c_str());
    if (::IsWindow(m_owner)) {
        CRect owner;
        ::GetWindowRect(m_owner, &owner);
        MoveWindow(owner.right - kWidth - 8, owner.bottom - kHeight - kCornerMargin, kWidth, kHeight, FALSE);
    }
    ShowWindow(SW_SHOWNOACTIVATE);
    ShowLastLine();
    KillTimer(kHideTimer);
    SetTimer(kHideTimer, kHideAfterMs);
}

// A job's log ends with its outcome: scrolled to its end, the last line shows
// whole. The caret at the end alone may leave it just below the edge.
void CPromptWnd::ShowLastLine()
{
    const int end = m_text.GetWindowTextLength();
    m_text.SetSel(end, end);
    m_text.SendMessage(EM_SCROLLCARET);
    m_text.LineScroll(m_text.GetLineCount());
}

std::string CPromptWnd::Prompt() const
{
    std::string text;
    m_text.GetWindowText(text);
    return text;
}

void CPromptWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (::IsWindow(m_text.m_hWnd))
        m_text.MoveWindow(0, 0, cx, cy);
}

void CPromptWnd::OnTimer(UINT_PTR id)
{
    if (id != kHideTimer)
        return CWnd::OnTimer(id);
    KillTimer(kHideTimer);
    ShowWindow(SW_HIDE);
}

void ShowPromptText(int, const std::string& text)
{
    std::unique_ptr<CPromptWnd>& prompt = PromptHolder();
    // A prompt made late in a shutdown goes with its owner's window: make it anew.
    if (prompt && !::IsWindow(prompt->m_hWnd))
        prompt.reset();
    if (!prompt) {
        prompt = std::make_unique<CPromptWnd>();
        if (!prompt->CreatePrompt(CWnd::FromHandle(StartupMainWindow()))) {
            prompt.reset();
            return;
        }
    }
    prompt->ShowPrompt(text);
}

CPromptWnd* PromptWindow() { return PromptHolder().get(); }

void DestroyPromptWindow()
{
    if (std::unique_ptr<CPromptWnd>& prompt = PromptHolder(); prompt && ::IsWindow(prompt->m_hWnd))
        prompt->DestroyWindow();
    PromptHolder().reset();
}
