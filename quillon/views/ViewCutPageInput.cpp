// How a page view hands input to its root chart object, its table window and
// its page frame: data dragged onto it, the keys offered to the chart and the
// mouse wheel, which may belong to another page view under the cursor.
#include "ViewCutPage.h"

#include "CutPageBox.h"
#include "KxSplitViewBase.h"
#include "TableBaseWnd.h"

#include <DrawHelpers.h>
#include <DropRecord.h>
#include <PageFrame.h>
#include <KxGridTable.h>
#include <PublicData.h>

#include <kxplat/MdiFrame.h>
#include <kxplat/Picture.h>
#include <kxplat/WinApp.h>

#include <cstdlib>

namespace {

constexpr WPARAM kDragCodeIgnored = 4111;
constexpr WPARAM kDragCodeStock = 4103;
constexpr WPARAM kDragCodePassed = 4116;
constexpr int kDragKindStock = 4096;
// Marks a wheel message one page view forwarded to another; such a message
// is never forwarded again, so two views cannot pass it back and forth.
constexpr UINT kWheelForwardMarker = 0xF000;
constexpr int kWheelNotch = 120;

bool ViewKindStepsPages(int kind) { return (kind >= 3 && kind <= 9) || kind == 17; }

// Packs the message again with the marker in the top four bits of the key word, clear of the MK_
// flags, and the delta in the high word: -120 travels as 0xFF88. The point stays in screen
// coordinates, as WM_MOUSEWHEEL expects. Posting lets the sender return before the target handles
// it.
void PostMarkedWheel(CWnd* target, UINT keys, short delta, CPoint point)
{
    target->PostMessage(WM_MOUSEWHEEL, MAKEWPARAM(keys | kWheelForwardMarker, static_cast<WORD>(delta)),
                        MAKELPARAM(point.x, point.y));
}

}  // namespace

// Sorts the data by its code. The ignored code is tested first, so it does not even notify the
// frame; null data notifies the frame and stops before a main object is looked for. Other data
// reaches the main object just when this is the active view.
LRESULT CViewCutPage::OnCompileDragData(WPARAM code, LPARAM data)
{
    if (code == kDragCodeIgnored)
        return 0;
    if (data == 0) {
        OnFrameNotify(0, 0);
        return 0;
    }
    CKxBase* main = GetMainObject();
    if (!main || !IsActiveView())
        return 0;
    void* value = reinterpret_cast<void*>(data);
    if (code == kDragCodeStock) {
        main->OnDragData(kDragKindStock, value);
        return 0;
    }
    if (code == kDragCodePassed)
        return main->OnDragData(static_cast<int>(code), value);
    // The remaining codes get their data wrapped in a record on the stack, so the pointer handed
    // over is good only until OnDragData returns.
    DropRecord record = MakeFormulaDrop(value);
    return main->OnDragData(static_cast<int>(code), &record);
}

// The base class is asked first and a nonzero answer ends the search. Without a main object the
// result is 0 and the base class is not asked either.
int CViewCutPage::OfferKeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CKxBase* main = GetMainObject();
    if (!main)
        return 0;
    if (const int taken = CKxBaseView::OfferKeyToObjects(nChar, nRepCnt, nFlags))
        return taken;
    return main->OnKeyInput(nChar, nRepCnt, nFlags);
}

BOOL CViewCutPage::OnMouseWheel(UINT keys, short delta, CPoint point)
{
    if (keys & kWheelForwardMarker) {
        keys &= ~kWheelForwardMarker;
    } else if (CWnd* under = CWnd::FromHandle(::WindowFromPoint(point))) {
        // The cast fails for a window that is not itself a page view, such as a grid inside one,
        // and the wheel is then handled here.
        if (auto* other = dynamic_cast<CViewCutPage*>(under); other && other != this) {
            PostMarkedWheel(other, keys, delta, point);
            return TRUE;
        }
    }
    // An embedded page posts no keys: the linked page, if there is one, gets the marked message
    // and the base class gets the wheel as well.
    if (IsEmbedded()) {
        if (auto* linked = dynamic_cast<CViewCutPage*>(m_pLinkedView))
            PostMarkedWheel(linked, keys, delta, point);
        return CKxBaseView::OnMouseWheel(keys, delta, point);
    }
    // Integer division drops part notches: 240 gives 2, -120 gives 1, and 60 gives 0, so that no
    // key is posted.
    const int notches = std::abs(delta / -kWheelNotch);
    UINT key = 0;
    if (auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd); table && HasTableWindow()) {
        if (CKxGridTable* grid = table->GetGrid())
            grid->SetFocus();
        key = delta > 0 ? VK_UP : VK_DOWN;
    } else if (ViewKindStepsPages(GetPageKind(nullptr)) && !IsSubKind(2)) {
        key = delta > 0 ? VK_PRIOR : VK_NEXT;
    }
    // With key still 0 the loop posts nothing. The keys are queued to this view, not to the grid,
    // and are handled after this method returns.
    for (int i = 0; key && i < notches; ++i)
        PostMessage(WM_KEYDOWN, key, 0);
    return CKxBaseView::OnMouseWheel(keys, delta, point);
}

// Tries one way back after another and stops at the first that had something to undo: an earlier
// page, the visible page box, the split view's zoom, the table's sort. These return 1; opening the
// report or moving to the next page frame returns 0. HandleKey calls this for Escape and does not
// use the answer.
int CViewCutPage::StepBack(int value)
{
    (void)value;
    if (GoBackPage())
        return 1;
    if (CCutPageBox* box = ExistingPageBox(); box && box->GetSafeHwnd() && box->IsWindowVisible()) {
        box->ShowBox(FALSE);
        return 1;
    }
    if (TestLinkOption(2) || FindParentSplitView()) {
        if (CKxSplitViewBase* split = FindParentSplitView(); split && split->ToggleUnitZoom())
            return 1;
    }
    if (auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd); table && HasTableWindow()) {
        if (CKxGridTable* grid = table->GetGrid(); grid && LOWORD(grid->CancelSort(0)))
            return 1;
    }
    if (OnlyPageFrame() && m_pageItem.value0 == 80 && m_pageItem.value1 == 96) {
        OpenMarketReport();
        return 0;
    }
    StepToNextPageFrame();
    return 0;
}

bool CViewCutPage::OnlyPageFrame() const
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    return !main || main->GetMDIChildren().size() <= 1;
}

void CViewCutPage::OpenMarketReport()
{
    const StockCodeInfo* stock = GetCurrentStock();
    if (!stock)
        return;
    PageItem item = m_pageItem;
    item.value0 = 130;
    item.value1 = 0x8100;
    item.code.marketType = stock->code.marketType;
    CTableBaseWnd::ClearMarketListUnlessForeignFutures(&item);
    if (item.code.marketType == 0x5110 || item.code.marketType == 0x5210)
        CTableBaseWnd::FillForeignFuturesMarkets(&item);
    OpenReportOrDetailPage(&item, 0, TRUE);
}

// MDINext comes first so that MDIGetActive returns the frame it brought forward, and the refresh
// below works on that frame rather than on the one just left.
void CViewCutPage::StepToNextPageFrame()
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!main)
        return;
    main->MDINext();
    auto* frame = dynamic_cast<CPageFrame*>(main->MDIGetActive());
    if (!frame)
        return;
    if (auto* view = dynamic_cast<CKxView*>(frame->GetCurrentCutPage()))
        view->MoveMainObject(CRect(), 0);
    frame->RefreshPageRequests();
}

namespace {

// While set, clicks ask for help instead of acting.
constexpr uint32_t kOptionContextHelp = 0x10000000;
constexpr uint32_t kViewFloatingTip = 0x1;
constexpr uint32_t kViewTipKeepsOpen = 0x400;
constexpr uint32_t kViewIgnoresRightButton = 0x10000;
constexpr uint32_t kRightClickPanFlag = 0x8000;
constexpr UINT kPanCursorId = 28560;

// Missing public data counts as not in the mode, so code that got true here can use
// GetPublicData() without another null test.
bool InContextHelpMode()
{
    const CPublicData* data = GetPublicData();
    return data && (data->m_dwOptions & kOptionContextHelp);
}

}  // namespace

void CViewCutPage::ActivateForClick(CPageFrame& frame)
{
    frame.ActivateCutView(this, TRUE);
    SetCurrentCutPage(this);
}

// The page passed as window is activated, while the kind is set and the redraw done on this view.
// If window is not a page view or has no frame, the result is 0 and nothing has changed.
int CViewCutPage::SwitchPageKind(int kind, CWnd* window)
{
    auto* focus = dynamic_cast<CViewCutPage*>(window);
    CPageFrame* frame = focus ? focus->GetParentChildFrame() : nullptr;
    if (!frame)
        return 0;
    focus->ActivateForClick(*frame);
    SetPageKind(kind);
    RedrawObject(nullptr);
    return 1;
}

void CViewCutPage::OnLButtonDown(UINT nFlags, CPoint point)
{
    CPageFrame* frame = GetParentChildFrame();
    if (!frame || InContextHelpMode())
        return;
    if (TestViewFlags(kViewFloatingTip) && !TestViewFlags(kViewTipKeepsOpen))
        ClearViewFlags(kViewFloatingTip, true);
    // A page with a table ends here, grid or not, so neither the base class nor the arming flag
    // below sees the click.
    if (auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd); table && HasTableWindow()) {
        if (CKxGridTable* grid = table->GetGrid())
            grid->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    CKxBaseView::OnLButtonDown(nFlags, point);
    if (!m_bClickArmed) {
        // The click that chose a drawing tool is not one for the chart.
        m_bClickArmed = TRUE;
        return;
    }
    CPoint logical = point;
    DPtoLP(&logical);
    CKxBase* main = GetMainObject();
    // An embedded page is activated just under link option 2, and takes the keyboard focus when
    // its main object does not accept the click.
    if (IsEmbedded() || IsSubKind(2)) {
        if (TestLinkOption(2))
            ActivateForClick(*frame);
        if (!main || !main->OnLButtonDown(nFlags, logical.x, logical.y, 0))
            SetFocus();
        return;
    }
    ActivateForClick(*frame);
    if (main && !IsInputLocked())
        main->OnLButtonDown(nFlags, logical.x, logical.y, 0);
}

void CViewCutPage::OnLButtonUp(UINT nFlags, CPoint point)
{
    CKxBase* main = GetMainObject();
    if (InContextHelpMode() && main) {
        CPoint logical = point;
        DPtoLP(&logical);
        const CKxBase* under = ObjectAt(logical);
        const std::string help = GetPublicData()->GetHelpID((under ? under : main)->GetName());
        if (!help.empty()) {
            CPoint screen = point;
            ClientToScreen(&screen);
            ShowTipMessage(screen.x, screen.y, "", help, 0, 0);
        }
        GetPublicData()->m_dwOptions &= ~kOptionContextHelp;
        return;
    }
    CKxBaseView::OnLButtonUp(nFlags, point);
    if (main)
        main->OnLButtonUp(nFlags, point.x, point.y, 0);
}

void CViewCutPage::OnRButtonDown(UINT nFlags, CPoint point)
{
    CPageFrame* frame = GetParentChildFrame();
    if (!frame || InContextHelpMode() || TestViewFlags(kViewIgnoresRightButton))
        return;
    CPoint logical = point;
    DPtoLP(&logical);
    CKxBase* main = GetMainObject();
    if (IsEmbedded() || IsSubKind(2)) {
        if (TestLinkOption(2))
            ActivateForClick(*frame);
        if (main)
            main->OnRButtonDown(nFlags, logical.x, logical.y, this, 0);
        return;
    }
    ActivateForClick(*frame);
    // The flag is tested after the object has handled the click, so a flag set during that call
    // counts.
    if (main && main->OnRButtonDown(nFlags, logical.x, logical.y, this, 0) && TestMainObjectFlags(kRightClickPanFlag))
        ::SetCursor(KxLoadCursorResource(kPanCursorId));
}

void CViewCutPage::OnMouseMove(UINT nFlags, CPoint point)
{
    if (point == m_ptLastMove)
        return;
    m_bActive = TRUE;
    CKxBaseView::OnMouseMove(nFlags, point);
    CPoint logical = point;
    DPtoLP(&logical);
    CKxBase* main = GetMainObject();
    // Shift and Ctrl do not matter: left button with Shift is 5, masked to 1, a left drag; left
    // with right is 3 and is not.
    const bool leftDragOnly = (nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON;
    if (!leftDragOnly) {
        if (InContextHelpMode()) {
            ::SetCursor(KxLoadStandardCursor(IDC_HELP));
            return;
        }
        if (main) {
            const BOOL cursorSet = main->OnSetCursor(nFlags, logical.x, logical.y);
            main->OnMouseMove(nFlags, point.x, point.y, 0);
            if (cursorSet)
                return;
        }
    }
    // Reached in a left drag, or when the object set no cursor. Without a selection a left drag is
    // not passed to the main object here.
    if (main && !GetSelection().empty()) {
        if (IsActiveView())
            main->OnMouseMove(nFlags, logical.x, logical.y, 0);
        main->OnMouseHover(nFlags, logical.x, logical.y, nullptr, 0);
    }
}

namespace {

constexpr uint32_t kObjectPanEnding = 0x20000;
constexpr UINT kEndContextHelp = 57669;

}  // namespace

// The order of the cases decides. Help mode and the ignore flag come before any object or menu, an
// embedded page ends in a menu, an empty page gets the page menu, and pan mode swallows the
// release. What is left goes to the main object, and a zero answer opens the chart menu.
void CViewCutPage::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (InContextHelpMode()) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, kEndContextHelp, 0);
        else
            GetPublicData()->m_dwOptions &= ~kOptionContextHelp;
        return;
    }
    if (TestViewFlags(kViewIgnoresRightButton))
        return;
    CKxBase* main = GetMainObject();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (IsEmbedded()) {
        const int answer = main ? main->OnRButtonUp(nFlags, point.x, point.y, nullptr, 0) : 0;
        if (IsEmptyPage())
            ShowPageMenu(cursor.x, cursor.y, 0);
        else
            ShowChartMenu(cursor.x, cursor.y, static_cast<UINT>(answer), TRUE);
        return;
    }
    if (IsEmptyPage()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        ShowPageMenu(screen.x, screen.y, 0);
        return;
    }
    // A release leaves pan mode on and sets its cursor again until the ending bit is also set;
    // then both bits, 0x28000 together, are cleared.
    if (TestMainObjectFlags(kRightClickPanFlag)) {
        if (TestMainObjectFlags(kObjectPanEnding))
            ClearObjectFlags(kRightClickPanFlag | kObjectPanEnding, true);
        else
            ::SetCursor(KxLoadCursorResource(kPanCursorId));
        return;
    }
    CPoint logical = point;
    DPtoLP(&logical);
    if (!main || !main->OnRButtonUp(nFlags, logical.x, logical.y, this, 0))
        ShowChartMenu(cursor.x, cursor.y, 0, TRUE);
}

// Treats the request as a right button release at the pointer. The arguments are ignored, so a
// request from the keyboard, which carries -1 for both coordinates, also uses the pointer's place.
void CViewCutPage::OnContextMenu(CWnd*, CPoint)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CPoint client(cursor);
    ScreenToClient(&client);
    OnRButtonUp(0, client);
}

void CViewCutPage::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CPoint logical = point;
    DPtoLP(&logical);
    CKxBase* main = GetMainObject();
    if (!main || !main->OnLButtonDblClk(nFlags, logical.x, logical.y, 0))
        CKxBaseView::OnLButtonDblClk(nFlags, point);
}
