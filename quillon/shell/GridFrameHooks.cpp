#include "GridFrameHooks.h"

#include "KxChildFrame.h"

#include <GridHost.h>
#include <GridTableDetailBase.h>
#include <KxView.h>
#include <ServerSession.h>

#include <commlet/Commlet.h>
#include <ViewGridHooks.h>

namespace {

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
        return notify && notify->handle != 0 && notify->handle == LocalSessionHandle();
    };
    detail.requestActiveView = [] {
        CKxChildFrame* frame = GetActiveChildFrame(nullptr);
        if (auto* view = frame ? dynamic_cast<CKxView*>(frame->GetCurrentView()) : nullptr)
            view->RequestAll();
    };
}
