/*
 * Fills three hook tables, for the grids, the detail tables and the panels, so that their code can
 * reach the page frames through plain CWnd pointers. Each table is fetched by reference and
 * written in place, so the hooks answer only after InstallGridFrameHooks has run. Hooks that are
 * handed a window cast it back with dynamic_cast, and null or a window of another class gives
 * null, zero or false. The others look up the active frame at the moment of the call, so none of
 * them holds on to a frame that may have closed.
 */
#include "GridFrameHooks.h"

#include "KxChildFrame.h"

#include <GridHost.h>
#include <GridTableDetailBase.h>
#include <KxView.h>
#include <LocalSessionHandle.h>
#include <PanelServices.h>
#include <SuperTitle.h>
#include <ServerSession.h>

#include <commlet/Commlet.h>
#include <ViewGridHooks.h>

namespace {

// The search starts at the window's parent, so a page frame passed in is not returned for itself.
// Null comes back for a null window or when no ancestor is a page frame.
CKxChildFrame* ParentPageFrame(CWnd* window)
{
    for (CWnd* parent = window ? window->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (auto* frame = dynamic_cast<CKxChildFrame*>(parent))
            return frame;
    return nullptr;
}

}  // namespace

void InstallGridFrameHooks()
{
    GridHostHooks& hooks = GetGridHostHooks();
    hooks.activeChildFrame = [] { return static_cast<CWnd*>(GetActiveChildFrame(nullptr)); };
    hooks.parentChildFrame = [](CWnd* grid) { return static_cast<CWnd*>(ParentPageFrame(grid)); };
    hooks.switchFocusView = [](CWnd* frame, CWnd* window) {
        auto* pageFrame = dynamic_cast<CKxChildFrame*>(frame);
        return pageFrame ? static_cast<BOOL>(SwitchFocusView(pageFrame, window)) : FALSE;
    };
    hooks.isActiveFrame = [](CWnd* frame) { return frame == GetActiveChildFrame(nullptr); };
    InstallViewGridHooks();

    DetailFrameHooks& detail = GetDetailFrameHooks();
    detail.pageType = [](CWnd* frame) {
        auto* pageFrame = dynamic_cast<CKxChildFrame*>(frame);
        return pageFrame ? pageFrame->GetPageType() : 0;
    };
    detail.isNewSplitFrame = [](CWnd* frame) {
        auto* pageFrame = dynamic_cast<CKxChildFrame*>(frame);
        return pageFrame && pageFrame->IsSplitPageFrame() == 1;
    };
    // The local data session's notifications carry its handle.
    detail.isLocalDataAnswer = [](CWnd*, const CommNotify* notify) {
        // Zero is ruled out first: a notification without a handle would otherwise match a local
        // session whose handle is also zero.
        return notify && notify->handle != 0 && notify->handle == LocalSessionHandle();
    };
    detail.requestActiveView = [] {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        if (auto* view = frame ? dynamic_cast<CKxView*>(frame->GetCurrentView()) : nullptr)
            view->RequestAll();
    };

    PanelFrameServices& panel = GetPanelFrameServices();
    panel.sendServerRequest = &SendServerRequest;
    panel.registerCommDataWindow = &RegisterCommDataWindow;
    panel.unregisterCommDataWindow = &UnregisterCommDataWindow;
    panel.currentPageView = [] {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        return frame ? frame->GetCurrentCutPage() : nullptr;
    };
    panel.currentPageStock = [] {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        auto* view = frame ? dynamic_cast<CKxView*>(frame->GetCurrentCutPage()) : nullptr;
        return view ? view->GetCurrentStock() : nullptr;
    };
    panel.setViewTitle = [](CWnd* host, const std::string& text, const StockCode& code) {
        auto* view = dynamic_cast<CKxBaseView*>(host);
        auto* title = view ? dynamic_cast<CSuperTitle*>(view->GetToolBar()) : nullptr;
        if (title)
            title->SetTitle(text, &code);
        // True means that a title bar was found and given the text; false lets the caller know
        // that nothing was shown.
        return title != nullptr;
    };
}
