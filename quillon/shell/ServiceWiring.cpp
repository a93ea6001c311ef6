#include "ServiceWiring.h"

#include "DataJobWorker.h"
#include "FormixModule.h"
#include "FrameSeams.h"
#include "FrameServices.h"
#include "KxChildFrame.h"
#include "MainFrame.h"
#include "SharedWindows.h"
#include "ShellIds.h"
#include "StatusAlarmFrame.h"
#include "ClientStartup.h"

#include <MoveCost.h>

#include <BarServices.h>
#include <ControlBarFactory.h>
#include <HtmlServices.h>
#include <LongJobState.h>
#include <RegisteredMessages.h>
#include <SettingsSheetServices.h>
#include <SettingsTemplates.h>

#include <kxplat/DialogBar.h>
#include <kxplat/Frame.h>
#include <kxplat/Messages.h>
#include <kxplat/View.h>
#include <kxplat/WinApp.h>

namespace {

void SendToActivePageFrame(UINT command)
{
    if (CKxChildFrame* frame = GetActiveChildFrame(nullptr))
        frame->SendMessage(WM_COMMAND, command, 0);
}

ControlBarMap* BarMapOfFrame(CWnd* frame)
{
    if (auto* page = dynamic_cast<CKxChildFrame*>(frame))
        return &page->ControlBars();
    if (auto* main = dynamic_cast<CMainFrame*>(frame))
        return &main->ControlBars();
    return nullptr;
}

CWnd* ActivateActivePageView()
{
    CKxChildFrame* frame = GetActiveChildFrame(nullptr);
    CWnd* view = frame ? frame->GetCurrentView() : nullptr;
    if (auto* asView = dynamic_cast<CView*>(view))
        frame->SetActiveView(asView, FALSE);
    return view;
}

// The right bar's small chart is a cut page of its own.
CWnd* CreateRightCutPage(CWnd* bar, UINT id)
{
    CRuntimeClass* cutPage = CRuntimeClass::FromName("CViewCutPage");
    auto* view = cutPage ? dynamic_cast<CWnd*>(cutPage->CreateObject()) : nullptr;
    if (!view)
        return nullptr;
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), bar, id, nullptr)) {
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    return view;
}

// The information-tree and trading-container bars have no content yet: an
// empty bar holds their place on the side they dock on.
CControlBar* CreatePlaceholderDockingBar(CFrameWnd* frame, const DockingBarDef& def)
{
    if (!frame)
        return nullptr;
    auto* bar = new CDialogBar;
    const UINT side = def.kind == kBarKindInfoTree ? CBRS_LEFT : CBRS_TOP;
    if (!bar->Create(frame, IDD_EMPTY_BAR, side, def.kind)) {
        delete bar;
        return nullptr;
    }
    bar->m_bAutoDelete = TRUE;
    return bar;
}

void ConnectBarServices()
{
    BarServices& services = GetBarServices();
    services.barMapOf = &BarMapOfFrame;
    services.activatePageView = &ActivateActivePageView;
    services.pageFrameCommand = &SendToActivePageFrame;
    services.createRightView = &CreateRightCutPage;
    services.createDockingBar = &CreatePlaceholderDockingBar;
}

// The settings sheet's pages reach the frames, the input prompt and the
// formula library through these.
void ConnectSettingsSheetServices()
{
    SettingsSheetServices& services = SettingsSheetServices::Get();
    services.refreshAllFrames = [] {
        if (CKxChildFrame* frame = GetActiveChildFrame(nullptr))
            RefreshAllFrames(frame);
    };
    services.promptInputText = [](const std::string& title, const std::string& prompt,
                                  const std::vector<std::string>* namesInUse) {
        return PromptInputText(title, prompt, "", namesInUse, 0);
    };
    services.notifyFormulaLibrary = [](WPARAM code, CExpression* formula) {
        if (g_formixModule)
            g_formixModule->OnMessage(g_msgCompileDragData, code, reinterpret_cast<LPARAM>(formula));
    };
    services.callOpenExpress = [](int type, ExpressRequest* request) { CallOpenExpress(type, request); };
    services.applySystemOptions = [] {
        if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            main->ApplySystemOptions();
    };
    CurrentFrameSeams().applySettingsTemplates = [](const std::string& colour, const std::string& font) {
        ApplySettingsTemplate(colour, font, kTemplateColours | kTemplateFonts, nullptr);
    };
}

}  // namespace

void ConnectShellServices()
{
    // The wait dialog's stop asks the running data job to end.
    SetLongJobFlagAddress(JobContinueFlagAddress());
    ActivePageFrameCommand() = &SendToActivePageFrame;
    ConnectBarServices();
    ConnectSettingsSheetServices();
    ConnectHtmlServices();
    ConnectStatusAndAlarmServices();
    CurrentStartupServices().initLevelColors = &InitLevelColors;
    CurrentStartupServices().loadMoveCostSettings = [] { LoadMoveCostSettings(); };
}
