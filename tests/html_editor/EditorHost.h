// The test host of the editor, set up as the publishing dialog sets it up:
// a placeholder static that the editor replaces, the dialog as owner and
// parent, and the owner notifications recorded (and passed to a listener).
#pragma once

#include <kxplat/MessageLoop.h>
#include <kxplat/Static.h>

#include <functional>
#include <vector>

#include "HtmlEditor.h"
#include "HyperToolBar.h"

class EditorHost : public CWnd {
public:
    static constexpr UINT kPlaceholderId = 1001;

    // Creates the host and the editor in it; false when the editor fails.
    bool Open(int bodyOnly = 0, CRect rect = CRect(0, 0, 640, 420))
    {
        if (!CreateEx(0, nullptr, "Editor host", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
            return false;
        placeholder.Create("", WS_CHILD | WS_VISIBLE, CRect(4, 4, rect.Width() - 4, rect.Height() - 36), this,
                           kPlaceholderId);
        editor = makeEditor();
        if (editor->CreateInPlace(&placeholder, this, this, bodyOnly, 1, 1) == 1)
            return true;
        if (!editor->GetSafeHwnd())
            delete editor;
        editor = nullptr;
        return false;
    }
    // Adds the formatting tool bar under the editor, as the publishing dialog does.
    bool AddToolBar(CHyperToolBar& toolBar)
    {
        if (!toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800) ||
            !toolBar.Create(kHyperToolBarResource, editor, &placeholder, 1))
            return false;
        bar = &toolBar;
        CRect area;
        placeholder.GetWindowRect(&area);
        ScreenToClient(&area);
        CRect last;
        toolBar.GetItemRect(toolBar.lastButtonIndex, &last);
        toolBar.MoveWindow(area.left, area.bottom - 28, last.right + 12, 28, TRUE);
        toolBar.SetFont(GetFont(), TRUE);
        return true;
    }
    // Runs the message loop until the editor reported its first load.
    bool WaitLoaded()
    {
        return KxPumpMessagesUntil([this] { return Received(kEditorReady); }, 3000);
    }
    // Runs the message loop until the next readiness report.
    bool WaitReady()
    {
        notifications.clear();
        return KxPumpMessagesUntil([this] { return Received(kEditorReady); }, 3000);
    }
    bool Received(int code) const
    {
        return std::find(notifications.begin(), notifications.end(), code) != notifications.end();
    }
    ~EditorHost() override
    {
        if (GetSafeHwnd())
            DestroyWindow();
    }

    CStatic placeholder;
    CHtmlEditor* editor = nullptr;  // deleted with its window
    std::vector<int> notifications;
    std::function<void(int)> listener;
    std::function<CHtmlEditor*()> makeEditor = [] { return new CHtmlEditor; };
    CHyperToolBar* bar = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && bar && LOWORD(wParam) >= kFirstToolCommand &&
            LOWORD(wParam) <= kLastToolCommand) {
            bar->OnToolCommand(LOWORD(wParam));
            return 0;
        }
        if (message == WM_EDITOR_NOTIFY) {
            if (bar)
                bar->UpdateState(int(wParam));
            notifications.push_back(int(wParam));
            if (listener)
                listener(int(wParam));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
