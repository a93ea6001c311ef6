// The cut page's linked right panel: its manager, made by class name, the
// panel type and security it follows, and the tables other objects read.
#include "ViewCutPage.h"

#include <CutBase.h>
#include <PageFrame.h>
#include <PublicData.h>
#include <RightPanelManager.h>

namespace {

// The display-option bit that lets a view show the frame's right panel.
constexpr uint32_t kOptionRightPanelShown = 0x20000000;
constexpr int kPanelTypeFromMarketLevel = 4;
constexpr int kPanelTypeIndexTrend = 5;
constexpr int kTableKindCommodityTrend = 40003;
constexpr int kTableKindIndexTrend = 40004;
constexpr int kTableKindCost = 40008;
constexpr int kTableKindSecondCost = 40041;
constexpr uint16_t kMarketClassMask = 0xF000;

bool IsLiveWindow(CWnd* window) { return window && ::IsWindow(window->GetSafeHwnd()); }

}  // namespace

// Looks for this page's own panel first, then the linked page's, and makes none itself. The
// qualified call runs the CKxView version there, so two pages linked to each other do not ask back
// and forth.
CCutBase* CViewCutPage::GetRightPanelManager()
{
    if (m_rightPanel)
        return m_rightPanel;
    CViewCutPage* linked = GetLinkedView();
    return linked && linked != this && IsLiveWindow(linked) ? linked->CKxView::GetRightPanelManager() : nullptr;
}

// Makes the panel on first need. An existing one is returned and stock is then not looked at; a
// new one needs a data manager and a security, given or current.
CCutBase* CViewCutPage::GetRightPanelManager(const StockCodeInfo* stock)
{
    if (CCutBase* panel = m_rightPanel) {
        if (TestViewFlags(kViewPanelLinked))
            panel->Attach(this, TRUE);
        return panel;
    }
    const StockCodeInfo* shown = stock ? stock : GetCurrentStock();
    if (!GetDataManager() || !shown)
        return nullptr;
    // The manager's class lives with the right panel; it is found by name.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(kRightPanelManagerClass));
    // The object must be both a cut and a panel manager; if either cast fails, made deletes it on
    // return.
    auto* panel = dynamic_cast<CCutBase*>(made.get());
    auto* manager = dynamic_cast<IRightPanelManager*>(made.get());
    if (!panel || !manager)
        return nullptr;
    // Ownership passes to m_pOwnedPanel, and m_rightPanel refers to the same object. The latter is
    // set after the restore, so until then lookups find no panel of this page's own.
    made.release();
    m_pOwnedPanel.reset(panel);
    panel->SetStock(shown);
    panel->SetView(this);
    manager->RestorePanel(shown);
    m_rightPanel = panel;
    RegisterObject(panel);
    return panel;
}

IRightPanelManager* CViewCutPage::GetPanelManager()
{
    return dynamic_cast<IRightPanelManager*>(GetRightPanelManager());
}

// Type 0 stands for this page's own kind. Showing needs the option bit, hiding does not, and 1 is
// returned even if no hook is set.
int CViewCutPage::ShowRightPanelFor(int show, int ignored, int panelType)
{
    (void)ignored;
    CPageFrame* frame = GetParentChildFrame();
    if (!frame)
        return 0;
    if (panelType == 0)
        panelType = GetPageKind(nullptr);
    CPublicData* data = GetPublicData();
    if (show && !(data && (data->m_dwOptions & kOptionRightPanelShown)))
        return 0;
    if (ViewHostHooks& hooks = GetViewHostHooks(); hooks.showRightPanel)
        hooks.showRightPanel(frame, show, panelType);
    return 1;
}

// TRUE means that an existing panel had another type or market class and this page's kind goes
// with the panel. A panel made during this call gives FALSE.
BOOL CViewCutPage::UpdateLinkedPanel(int panelType, const StockCodeInfo* stock, BOOL noChange, CWnd* focusWindow)
{
    if (CPageFrame* frame = GetParentChildFrame()) {
        CWnd* previous = frame->GetFocusView();
        frame->SetFocusView(focusWindow);
        // The cursor mode moves with the focus: the old page's main object gets 0, the new one's
        // gets 1.
        if (previous != focusWindow && IsLiveWindow(previous) && IsLiveWindow(focusWindow)) {
            for (CWnd* window : {previous, focusWindow}) {
                auto* view = dynamic_cast<CViewCutPage*>(window);
                CKxBase* main = view ? view->GetMainObject() : nullptr;
                if (!main)
                    continue;
                main->SetCursorMode(window == focusWindow ? 1 : 0);
                view->RedrawObject(main);
            }
        }
    }
    CViewCutPage* linked = GetLinkedView();
    if (!linked)
        return FALSE;
    CKxBase* main = GetMainObject();
    const StockCodeInfo* shown = stock ? stock : (main ? main->GetStock() : nullptr);
    ViewHostHooks& hooks = GetViewHostHooks();
    const bool linkedKind = IsLinkedPanelKind() != FALSE;

    if (IRightPanelManager* manager = linked->GetPanelManager()) {
        bool typeShown = manager->GetPanelType() == panelType;
        if (shown) {
            // The top four bits form the class: 0x5110 and 0x5210 both give 0x5000, so going
            // between them does not disturb the panel. Another class makes the type count as not
            // shown, even if its number is the same.
            const uint16_t marketClass = shown->code.marketType & kMarketClassMask;
            if (marketClass != manager->GetMarketClass()) {
                manager->SetMarketClass(marketClass);
                typeShown = false;
            }
        }
        const bool hasBar = hooks.rightBarPanelNotice && hooks.rightBarPanelNotice(GetParentChildFrame(), panelType, shown);
        if (hasBar && !typeShown && linkedKind)
            manager->SetPanelType(panelType);
        ShowRightPanelFor(linkedKind, 1, panelType);
        if (!noChange && linkedKind && shown && manager->CompareStock(shown) != 0)
            linked->GetRightPanelManager()->ChangeStock(shown, shown);
        return !typeShown && linkedKind;
    }

    // The linked page has no panel yet, so it is set up first and the overload taking a security
    // then makes one.
    linked->OnInitialUpdate();
    CCutBase* panel = linked->GetRightPanelManager(shown);
    linked->MoveMainObject(CRect(), 0);
    if (MainObjectIsPageCut(kCutMajorIndexTrend) && hooks.rightBarPanelNotice)
        hooks.rightBarPanelNotice(GetParentChildFrame(), panelType, shown);
    ShowRightPanelFor(linkedKind, 1, panelType);
    if (auto* manager = dynamic_cast<IRightPanelManager*>(panel)) {
        if (shown && manager->CompareStock(shown) != 0)
            panel->ChangeStock(shown, shown);
        // Types 4 and 5 are set as -1, others as they are.
        const bool marketLevelType = panelType == kPanelTypeFromMarketLevel || panelType == kPanelTypeIndexTrend;
        manager->SetPanelType(marketLevelType ? -1 : panelType);
        // The page asked for its data before this panel was made: asked
        // again, it asks for the panel's too, or the panel's tables wait for
        // the next security.
        RequestAll();
    }
    return FALSE;
}

void CViewCutPage::OnStockChanged(const StockCodeInfo* stock)
{
    if (m_pLinkedView && IsLinkedPanelKind() && IsSubKind(1) && IsLiveWindow(m_pLinkedView))
        if (CCutBase* panel = m_pLinkedView->GetRightPanelManager())
            panel->ChangeStock(stock, stock);
    UpdateCaption(0);
}

CKxView* CViewCutPage::GetMasterView()
{
    if (!IsEmbedded())
        return this;
    return m_pLinkedView;
}

CKxBase* CViewCutPage::GetLinkedRightTable(int kind)
{
    CViewCutPage* asked = m_pLinkedView;
    if (!asked) {
        CPageFrame* frame = GetParentChildFrame();
        asked = IsEmbedded() ? this : (frame ? dynamic_cast<CViewCutPage*>(frame->GetRightPanelView()) : nullptr);
    }
    // The other page's manager, once found, gives the final answer. With lower kind 40008 or 40041
    // it is asked for any kind, with 40004 just for 40004; so 40003 asked of a 40004 panel gives
    // null.
    if (asked && asked != this && IsLiveWindow(asked)) {
        if (IRightPanelManager* manager = asked->GetPanelManager()) {
            const int lowerKind = manager->GetLowerKind();
            if (lowerKind == kTableKindCost || lowerKind == kTableKindSecondCost)
                return manager->GetKindTable(kind);
            return lowerKind == kTableKindIndexTrend && kind == kTableKindIndexTrend ? manager->GetKindTable(kind)
                                                                                     : nullptr;
        }
    }
    if (!IsEmbedded())
        return nullptr;
    // An embedded page without such a manager answers itself: 40003 is the main object of its
    // master page, other kinds come from its own panel.
    if (kind == kTableKindCommodityTrend) {
        CKxView* master = GetMasterView();
        return master ? master->GetMainObject() : nullptr;
    }
    IRightPanelManager* own = GetPanelManager();
    return own ? own->GetKindTable(kind) : nullptr;
}
