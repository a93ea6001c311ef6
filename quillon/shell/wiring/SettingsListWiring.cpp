// What the settings lists ask of the page frames: the active one, its pages
// redrawn with changed settings, its current view's command and keys.
#include "Wiring.h"

#include <FrameServices.h>
#include <KxChildFrame.h>

#include <kxplat/View.h>

#include <SettingsListBox.h>

namespace {

constexpr UINT kViewSettingsCommand = 30229;
// Tells the chart page that the key comes from a settings list.
constexpr LPARAM kForwardedKey = static_cast<LPARAM>(0xFFFF0000u);

}  // namespace

void ConnectSettingsLists()
{
    SettingsListServices& lists = SettingsListServices::Get();
    lists.activePageFrame = [] { return static_cast<CWnd*>(GetActiveChildFrame(nullptr)); };
    lists.refreshPages = [] {
        if (CKxChildFrame* frame = GetActiveChildFrame(nullptr))
            RefreshAllFrames(frame);
    };
    lists.runViewCommand = [] {
        CKxChildFrame* frame = GetActiveChildFrame(nullptr);
        if (CWnd* view = frame ? frame->GetCurrentView() : nullptr)
            view->SendMessage(WM_COMMAND, kViewSettingsCommand);
    };
    lists.passKeyToChartPage = [](UINT key) {
        CKxChildFrame* frame = GetActiveChildFrame(nullptr);
        CWnd* page = frame ? frame->GetCurrentCutPage() : nullptr;
        if (!page)
            return;
        frame->ActivateView(DYNAMIC_DOWNCAST(CView, page), TRUE);
        page->SendMessage(WM_KEYDOWN, key, kForwardedKey);
    };
}
