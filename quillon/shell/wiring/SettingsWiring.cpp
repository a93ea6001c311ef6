// What the settings ask of the program: the settings lists the active page
// frame, its pages redrawn with changed settings, its current view's command
// and keys; the settings the data tip and bitmap files of the controls.
#include "Wiring.h"

#include <FrameServices.h>
#include <KxChildFrame.h>
#include <KxDataTip.h>
#include <SettingsServices.h>
#include <SkinBitmap.h>

#include <kxplat/View.h>

#include <SettingsListBox.h>

namespace {

constexpr UINT kViewSettingsCommand = 30229;
// Tells the chart page that the key comes from a settings list.
constexpr LPARAM kForwardedKey = static_cast<LPARAM>(0xFFFF0000u);

}  // namespace

void ConnectSettings()
{
    SettingsServices& settings = GetSettingsServices();
    settings.setDataTipStyle = &SetDataTipStyle;
    settings.loadBitmapFile = &LoadBitmapFile;
    settings.showDataTip = [](int x, int y, const std::string& title, const std::string& text, DWORD flags,
                              CWnd* control, BOOL hide) -> CWnd* {
        return ShowDataTip(x, y, title, text, flags, control, hide);
    };

    SettingsListServices& lists = SettingsListServices::Get();
    lists.activePageFrame = [] { return static_cast<CWnd*>(GetActiveChildFrame(nullptr)); };
    lists.refreshPages = [] {
        if (CKxChildFrame* frame = ActiveKxFrame(nullptr))
            RefreshAllFrames(frame);
    };
    lists.runViewCommand = [] {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        if (CWnd* view = frame ? frame->GetCurrentView() : nullptr)
            view->SendMessage(WM_COMMAND, kViewSettingsCommand);
    };
    lists.passKeyToChartPage = [](UINT key) {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        CWnd* page = frame ? frame->GetCurrentCutPage() : nullptr;
        if (!page)
            return;
        frame->ActivateView(DYNAMIC_DOWNCAST(CView, page), TRUE);
        page->SendMessage(WM_KEYDOWN, key, kForwardedKey);
    };
}
