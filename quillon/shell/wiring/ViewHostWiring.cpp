// What the page views ask of the page frame that hosts them (ViewHostHooks):
// the frame's current cut page and active view, its right-side panel and
// bar, the kit's pop-up menus, modal sheets and messages.
#include "Wiring.h"

#include <KxChildFrame.h>
#include <PageServices.h>
#include <ShellIds.h>

#include <DlgToolBars.h>
#include <KxBaseView.h>
#include <KxPropertySheetBase.h>
#include <QuorCoolTab.h>
#include <TableBaseWnd.h>

#include <kxplat/MessageBox.h>
#include <kxplat/View.h>

namespace {

CKxChildFrame* PageFrame(CWnd* frame) { return dynamic_cast<CKxChildFrame*>(frame); }

// The page frame's right-side bar, when it has one.
CDlgToolBarRight* RightBarOf(CWnd* frame)
{
    CKxChildFrame* page = PageFrame(frame);
    if (!page)
        return nullptr;
    const auto bar = page->ControlBars().find(kRightPanelBar);
    return bar != page->ControlBars().end() ? dynamic_cast<CDlgToolBarRight*>(bar->second) : nullptr;
}

}  // namespace

void ConnectViewHostHooks()
{
    ViewHostHooks& hooks = GetViewHostHooks();
    hooks.currentCutPage = [](CWnd* frame) -> CWnd* {
        CKxChildFrame* page = PageFrame(frame);
        return page ? page->GetCurrentCutPage() : nullptr;
    };
    hooks.activateView = [](CWnd* frame, CWnd* view) {
        if (CKxChildFrame* page = PageFrame(frame))
            if (auto* asView = DYNAMIC_DOWNCAST(CView, view))
                page->ActivateView(asView, TRUE);
    };
    hooks.messageBox = [](const char* text) { return AfxMessageBox(text, MB_OK); };
    hooks.runPropertySheet = [](CKxPropertySheetBase& sheet) { return sheet.DoModal(); };
    hooks.trackKitPopupMenu = [](const KitPopupRecord& record) -> CWnd* {
        if (!record.menu)
            return nullptr;
        const KitPopupMenu popup{record.owner, record.menu->m_hMenu, record.x, record.y, record.flags};
        return TrackKitPopupMenu(popup) ? record.owner : nullptr;
    };
    hooks.createCoolTab = [](CWnd* parent, DWORD extraStyle) -> std::unique_ptr<CViewBar> {
        return CQuorCoolTab::CreateCoolTab(parent, UINT(extraStyle));
    };
    hooks.tableRequestData = [](CWnd* table) {
        if (auto* window = dynamic_cast<CTableBaseWnd*>(table))
            window->RequestData(-1, -1, "", 0);
    };
    hooks.tableApplyStyle = [](CWnd* table) {
        if (auto* window = dynamic_cast<CTableBaseWnd*>(table))
            window->ApplyStyleFlags(0, 0);
    };
    hooks.showRightPanel = [](CWnd* frame, int show, int) {
        if (CKxChildFrame* page = PageFrame(frame))
            page->ShowRightPanel(show, 0);
    };
    hooks.rightBarPanelNotice = [](CWnd* frame, int panelType, const StockCodeInfo* stock) {
        CDlgToolBarRight* bar = RightBarOf(frame);
        if (!bar)
            return false;
        bar->OnPageKindChanged(1, panelType, stock);
        return true;
    };
}
