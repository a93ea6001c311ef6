// What the settings ask of the program: the settings lists the active page
// frame, its pages redrawn with changed settings, its current view's command
// and keys, the system parameter page of an option line; the settings the data
// tip and bitmap files of the controls.
#include "Wiring.h"

#include <FrameServices.h>
#include <KxChildFrame.h>
#include <KxDataTip.h>
#include <PublicData.h>
#include <SettingsSheetResources.h>
#include <SettingsServices.h>
#include <SkinBitmap.h>
#include <SystemSetPage.h>
#include <SystemSetProSheet.h>

#include <kxplat/Resources.h>
#include <kxplat/View.h>

#include <SettingsListBox.h>

#include <algorithm>

namespace {

constexpr UINT kViewSettingsCommand = 30229;
// Tells the chart page that the key comes from a settings list.
constexpr LPARAM kForwardedKey = static_cast<LPARAM>(0xFFFF0000u);

// The system parameter page that holds the option's control: the basic page
// unless only the advanced one has it.
UINT SystemPageHolding(const OptionItem& option)
{
    const auto holds = [&](UINT pageId) {
        const KxDialogResource* page = KxFindDialog(pageId);
        return page && std::any_of(page->items.begin(), page->items.end(),
                                   [&](const KxDialogItem& item) { return int(item.id) == option.m_value; });
    };
    return !holds(IDD_SYSTEM_BASIC) && holds(IDD_SYSTEM_ADVANCED) ? IDD_SYSTEM_ADVANCED : IDD_SYSTEM_BASIC;
}

// A page is no window of its own: it runs in the settings sheet, alone.
int RunSystemPageFor(OptionItem* option, CWnd* parent)
{
    CSystemSetPage page(SystemPageHolding(*option), parent);
    page.m_pFocusItem = option;
    return RunSystemSettingsSheet("系统设置", parent, {&page}, 0) == IDOK ? 1 : 0;
}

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
    lists.runOptionDialog = &RunSystemPageFor;
    lists.passKeyToChartPage = [](UINT key) {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        CWnd* page = frame ? frame->GetCurrentCutPage() : nullptr;
        if (!page)
            return;
        frame->ActivateView(DYNAMIC_DOWNCAST(CView, page), TRUE);
        page->SendMessage(WM_KEYDOWN, key, kForwardedKey);
    };
}
