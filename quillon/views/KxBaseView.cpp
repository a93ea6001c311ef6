/*
 * Implements the scrolling-view base for chart pages, which keeps a list of chart objects and lays
 * out, paints and prints them and routes input to them. The object list's order matters
 * throughout: painting runs forward and hit testing backward, so the object drawn last is hit
 * first. A left press picks a selection mode and a drag handle, mouse moves act on them and the
 * release ends the gesture. Keys are offered to the objects first and then go on to the page
 * frame. Screen, immediate and printer output share one paint routine, and the surrounding program
 * is reached through a table of replaceable hooks.
 */
#include "KxBaseView.h"

#include "QuorCoolTab.h"
#include "QuorPrintWnd.h"
#include "UserLineFile.h"
#include "ViewResources.h"

#include <ChartDC.h>
#include <CommDataManager.h>
#include <ControlBarFactory.h>
#include <CutBase.h>
#include <PageFrame.h>
#include <KxSplitterWnd.h>
#include <KxDrawObj.h>
#include <KxMinuteFigure.h>
#include <KeyboardWizard.h>
#include <KxPropertySheetBase.h>
#include <PageInfo.h>
#include <PrintPageSettings.h>
#include <RegisteredMessages.h>
#include <ShellIds.h>

#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Picture.h>
#include <kxplat/Resources.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <set>

namespace {

// The lParam marker of keys a page view forwards to its page frame.
constexpr LPARAM kForwardedKeyParam = static_cast<LPARAM>(0xFFFF0000u);
// Tool command ids run from 30291 to 30321. Ids up to 30310 are remembered as the current tool and
// wait for the mouse; the higher ones act at once in OnToolCommand.
constexpr UINT kFirstDrawingTool = 30291;
constexpr UINT kLastPlacingTool = 30310;
constexpr UINT kLastToolCommand = 30321;
constexpr UINT kCommandReloadUserLines = 30316;
constexpr UINT kCommandClearUserLines = 30317;
constexpr int kToolCursorLine = 28552;
constexpr int kToolCursorText = 28557;
constexpr int kToolCursorMode3 = 28558;
constexpr int kPanCursorHeld = 28559;
constexpr int kPanCursorFree = 28560;
constexpr int kWorkMargin = 5;
constexpr uint16_t kRightSideBarId = 4096;
constexpr DWORD kCoolTabExtraStyle = 0x88000;
constexpr int kRightPanelColumnWidth = 200;
constexpr int kRightPanelColumnMinimum = 100;
// The connection key of the information market class.
constexpr uint16_t kInfoConnectionClass = 3;

HCURSOR ArrowCursor() { return KxLoadStandardCursor(IDC_ARROW); }

void SetResourceCursor(int id)
{
    // A cursor that fails to load gives way to the arrow, because SetCursor with null would take
    // the pointer off the screen.
    HCURSOR cursor = KxLoadCursorResource(static_cast<UINT>(id));
    ::SetCursor(cursor ? cursor : ArrowCursor());
}

CRect NormalisedRect(CPoint a, CPoint b)
{
    // The two points may come in either order: a drag from (50, 40) to (10, 90) gives the
    // rectangle 10, 40, 50, 90.
    CRect rect(a.x, a.y, b.x, b.y);
    rect.NormalizeRect();
    return rect;
}

}  // namespace

ViewHostHooks& GetViewHostHooks()
{
    // One table serves all views and is returned by reference, so replacing an entry changes it
    // for the whole program from then on. Some entries start empty, so a caller has to test them
    // before calling.
    static ViewHostHooks hooks{
        [] { return static_cast<CWnd*>(GetActiveChildFrame(nullptr)); },
        [](CWnd* frame) {
            auto* child = dynamic_cast<CPageFrame*>(frame);
            return child ? child->GetCurrentCutPage() : nullptr;
        },
        [](CWnd* frame, CWnd* view) {
            if (auto* child = dynamic_cast<CPageFrame*>(frame))
                child->ActivateView(dynamic_cast<CView*>(view), TRUE);
        },
        [](const char* text) { return AfxMessageBox(text); },
        [](uint32_t handle) {
            // The lookup fills in the key of the connection it finds. A handle counts as the
            // information market's only if it is found and its key is 3.
            uint16_t key = 0;
            return GetCommDataManager().FindConnectionByHandle(handle, &key) != nullptr &&
                   key == kInfoConnectionClass;
        },
        {},
        [](const std::string& key, std::vector<std::string>& out) {
            // With no active child frame the result is 0 and the output list is left as it was.
            CPageFrame* frame = GetActiveChildFrame(nullptr);
            return frame ? GetPageSettingFile().GetPageList(key, out, &frame->GetPageInfo()) : 0;
        },
        [](const std::string& name) {
            PageInfo info;
            return GetPageSettingFile().GetPageInfo(name, &info) != FALSE;
        },
        {},
        {},
        {},
        [](const KitPopupRecord& record) -> CWnd* {
            // The kit's flags choose its look; the layer's popup has one.
            const BOOL shown = record.menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, record.x, record.y,
                                                           record.owner);
            return shown ? record.owner : nullptr;
        },
        [](CKxPropertySheetBase& sheet) { return static_cast<INT_PTR>(sheet.DoModal()); },
        [](CWnd* frame, int, const StockCodeInfo*) {
            // The bar's own panel notices come with the bar; here only its presence.
            auto* child = dynamic_cast<CPageFrame*>(frame);
            return child && FindControlBarByID(&child->ControlBars(), kRightSideBarId) != nullptr;
        },
        [](CWnd* frame, int show, int panelType) {
            (void)panelType;
            // Without the right-side bar the panel is the frame splitter's right column.
            auto* child = dynamic_cast<CPageFrame*>(frame);
            // Column 1 is the second column, so the splitter needs a live window and at least two
            // columns. If the right-side bar exists, it holds the panel and the splitter is left
            // alone.
            CKxSplitterWnd* splitter = child ? child->GetSplitter() : nullptr;
            if (!splitter || !::IsWindow(splitter->GetSafeHwnd()) || splitter->GetColumnCount() < 2 ||
                FindControlBarByID(&child->ControlBars(), kRightSideBarId))
                return;
            // Showing gives the column a width of 200 with a minimum of 100. Hiding sets both to
            // 0, since a minimum left at 100 would conflict with a zero width. The layout is
            // recalculated afterwards in both cases.
            if (show)
                splitter->SetColumnInfo(1, kRightPanelColumnWidth, kRightPanelColumnMinimum);
            else
                splitter->SetColumnInfo(1, 0, 0);
            splitter->RecalcLayout();
        },
    };
    return hooks;
}

IMPLEMENT_DYNCREATE(CKxBaseView, CScrollView)

BEGIN_MESSAGE_MAP(CKxBaseView, CScrollView)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SYSKEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CKxBaseView::OnCommDataMessage)
    ON_REGISTERED_MESSAGE(g_msgPrintOnPrint, &CKxBaseView::OnPrintMessage)
    ON_COMMAND(ID_FILE_PRINT_PAGE, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW_PAGE, &CKxBaseView::OnFilePrintPreviewCommand)
    ON_COMMAND_RANGE(kFirstDrawingTool, kLastToolCommand, &CKxBaseView::OnToolCommand)
END_MESSAGE_MAP()

CKxBaseView::CKxBaseView() { SetToolCommand(0); }

// The derived part of a page is already destroyed here, so the qualified call names the version
// that runs. Cleanup that belongs to a derived page has to be done in that page's own destructor.
CKxBaseView::~CKxBaseView() { CKxBaseView::RemoveAllObjects(); }

// Deletes what the view alone owns and empties its lists. The selection holds plain pointers into
// the object list, so it is cleared before anything is deleted. The owned objects are worked out
// into a separate vector while all cuts still exist, and changes to the object list during the
// deletes do not disturb the loop. The base class cleans up last.
void CKxBaseView::RemoveAllObjects()
{
    if (m_pPreviewFrame && ::IsWindow(m_pPreviewFrame->GetSafeHwnd()))
        reinterpret_cast<CWnd*>(m_pPreviewFrame)->DestroyWindow();
    m_pPreviewFrame = nullptr;
    m_selection.clear();
    for (CKxBase* object : ObjectsOnlyTheViewOwns())
        delete object;
    m_objects.clear();
    CKxView::RemoveAllObjects();
}

void CKxBaseView::UnregisterObject(CKxBase* object)
{
    // The selection must lose the pointer as well, or a later drag or redraw would use an object
    // that has left the view. Erasing an object that is not selected does nothing.
    CKxView::UnregisterObject(object);
    std::erase(m_selection, object);
}

// A cut registers its data children and the objects it owns beside itself
// and deletes them with itself; an owning page record's object is deleted
// with the records.
std::vector<CKxBase*> CKxBaseView::ObjectsOnlyTheViewOwns()
{
    // Collects the objects that someone else will delete, so that none is deleted twice. If the
    // view holds a cut, one of the cut's data children and a free line, the child is marked
    // through the cut and the result is the cut and the line.
    std::set<const CKxBase*> ownedElsewhere;
    std::function<void(CKxBase*)> markChildren = [&](CKxBase* object) {
        auto* cut = dynamic_cast<CCutBase*>(object);
        if (!cut)
            return;
        std::vector<const CKxBase*> ownedByCut;
        cut->AppendOwnedViewObjects(ownedByCut);
        ownedElsewhere.insert(ownedByCut.begin(), ownedByCut.end());
        // An insert reports false for a child that is already marked, so the recursion ends even
        // when cuts share a child or refer to each other.
        for (auto* children : {&cut->LayoutChildren(), &cut->DataChildren()})
            for (CKxBase* child : *children)
                if (child && ownedElsewhere.insert(child).second)
                    markChildren(child);
    };
    for (CKxBase* object : m_objects)
        markChildren(object);
    // Page records that merely borrow their object are not counted here, so such an object stays
    // with the view unless a cut claims it.
    for (const auto& record : m_records)
        if (record->owned)
            ownedElsewhere.insert(record->object);
    std::vector<CKxBase*> own;
    for (CKxBase* object : m_objects)
        if (!ownedElsewhere.count(object))
            own.push_back(object);
    return own;
}

BOOL CKxBaseView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~static_cast<DWORD>(WS_BORDER);
    return CScrollView::PreCreateWindow(cs);
}

// ---------------------------------------------------------------- coordinates

void CKxBaseView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pInfo;
    // The picture never scrolls: logical units are client pixels.
    pDC->SetMapMode(MM_TEXT);
    // Both origins are reset here, so a caller that wants a shifted viewport must set it after
    // this call, as OnDraw does.
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
}

// With MM_TEXT at the origin both directions are the identity; the client
// context keeps the conversion honest should a page change its mapping.
void CKxBaseView::LPtoDP(POINT* point)
{
    // Without a window there is no device context to convert with, and the point keeps its value.
    if (!point || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(point, 1);
}

void CKxBaseView::DPtoLP(POINT* point)
{
    if (!point || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(point, 1);
}

void CKxBaseView::LPtoDPRect(RECT* rect)
{
    if (!rect)
        return;
    // The rectangle is converted corner by corner and then normalised, because a mapping with a
    // flipped axis would swap top and bottom.
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(&corners[0]);
    LPtoDP(&corners[1]);
    CRect result(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    result.NormalizeRect();
    *rect = result;
}

void CKxBaseView::DPtoLPRect(RECT* rect)
{
    if (!rect)
        return;
    // Unlike LPtoDPRect, this leaves the corners in the order the conversion gives. Under the
    // identity mapping a normalised rectangle stays normalised.
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    DPtoLP(&corners[0]);
    DPtoLP(&corners[1]);
    *rect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void CKxBaseView::SetScrollSizes(int cx, int cy, int apply)
{
    // Any value of apply other than 1 leaves the scroll sizes as they are.
    if (apply == 1)
        CScrollView::SetScrollSizes(MM_TEXT, SIZE{cx, cy});
}

void CKxBaseView::OnInitialUpdate()
{
    CRect client;
    GetClientRect(&client);
    // The scroll size equals the client size, so there is nothing to scroll. OnSize keeps the two
    // equal later.
    CScrollView::SetScrollSizes(MM_TEXT, SIZE{client.Width(), client.Height()});
}

void CKxBaseView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (!GetSafeHwnd())
        return;
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // This flag gates the mouse handlers and the drawing of selection marks, so an inactive view
    // still paints its objects but does not let them be picked or dragged.
    m_bActive = bActivate;
}

void CKxBaseView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // Minimising, or a mapping mode of 0, skips the scroll sizes. The bars are laid out again in
    // every case.
    if (nType != SIZE_MINIMIZED && GetMapMode() != 0)
        SetScrollSizes(cx, cy, 1);
    RecalcLayout();
}

// ---------------------------------------------------------------- layout

void CKxBaseView::AdjustClientForBars(CRect* rect)
{
    // Takes the tool bar's height off one edge. With a 24-pixel bar, a client area from 0 to 600
    // becomes 24 to 600 if the bar is at the top and 0 to 576 if it is at the bottom.
    CViewBar* bar = GetToolBar();
    if (!bar || !rect)
        return;
    if (TestViewFlags(kViewToolBarTop))
        rect->top += bar->GetBarSize();
    else
        rect->bottom -= bar->GetBarSize();
}

// Moves the tool bar and reports through top where it lies. A value of -1 means nothing has been
// placed and is left alone when there is no bar window. For a 24-pixel bar in a client area 600
// high, top becomes 24 (the first free row) with the bar at the top, or 576 (the bar's upper edge)
// with it at the bottom.
void CKxBaseView::LayoutBars(int* top, CRect* rect)
{
    CViewBar* bar = GetToolBar();
    if (!bar || !bar->Window() || !bar->Window()->GetSafeHwnd())
        return;
    const int height = bar->GetBarSize();
    if (TestViewFlags(kViewToolBarTop)) {
        const int y = *top == -1 ? 0 : *top;
        bar->Window()->MoveWindow(rect->left, y, rect->Width(), height);
        *top = y + height;
    } else {
        bar->Window()->MoveWindow(rect->left, rect->bottom - height, rect->Width(), height);
        *top = rect->bottom - height;
    }
}

// Gives the chart's area in logical units: the client area less the tool bar and the tab strip's
// room. If the strip does not exist, its room flag is dropped here, so a leftover flag cannot
// reserve space for it.
void CKxBaseView::GetClientArea(RECT* out)
{
    CRect rect;
    GetClientRect(&rect);
    AdjustClientForBars(&rect);
    CViewBar* strip = GetCoolTab();
    if (!strip)
        ClearViewFlags(kViewTabStripRoom, false);
    else if (TestViewFlags(kViewTabStripRoom)) {
        if (TestViewFlags(kViewTabStripTop))
            rect.top += strip->GetBarSize();
        else
            rect.bottom -= strip->GetBarSize();
    }
    DPtoLPRect(&rect);
    *out = rect;
}

// Places the tool bar first, because the tab strip's position depends on the edge that LayoutBars
// reports. It moves windows but does not repaint the chart itself.
void CKxBaseView::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    int top = -1;
    LayoutBars(&top, &client);
    CViewBar* strip = GetCoolTab();
    if (!strip) {
        ClearViewFlags(kViewTabStripRoom, false);
        return;
    }
    CWnd* window = strip->Window();
    if (!window || !window->GetSafeHwnd())
        return;
    // Without room the strip stays as ShowToolBar left it (hidden): showing
    // it here would lay it over the chart.
    if (!TestViewFlags(kViewTabStripRoom))
        return;
    // A strip of one item has nothing to choose; its room stays while the
    // flag asks for it, so the chart does not jump.
    if (strip->GetItemCount() < 2) {
        window->EnableWindow(FALSE);
        window->ShowWindow(SW_HIDE);
        return;
    }
    window->EnableWindow(TRUE);
    window->ShowWindow(SW_SHOW);
    const int height = strip->GetBarSize();
    if (TestViewFlags(kViewTabStripTop)) {
        const int y = top == -1 ? 0 : top;
        window->MoveWindow(client.left, y, client.Width(), height);
        return;
    }
    // The strip sits on top of a bottom tool bar, or on the client's lower edge otherwise. In a
    // client area 600 high with a 24-pixel bar at the bottom, a 20-pixel strip takes rows 556 to
    // 576.
    const int bottom = (top != -1 && !TestViewFlags(kViewToolBarTop)) ? top : client.bottom;
    CViewBar* linked = strip->LinkedStrip();
    if (linked && linked->Window() && linked->Window()->GetSafeHwnd()) {
        // Two linked strips share the height, the linked one above. The lower one takes the
        // remainder, so an odd height leaves no gap: 21 splits into 10 and 11.
        const int half = height / 2;
        linked->Window()->MoveWindow(client.left, bottom - height, client.Width(), half);
        window->MoveWindow(client.left, bottom - height + half, client.Width(), height - half);
        return;
    }
    window->MoveWindow(client.left, bottom - height, client.Width(), height);
}

// Shows or hides a strip, by default the view's own, which is created on first use once the view
// has a window. Of the flags, the tab strip room bit alone is read. The result is null when no
// strip was given and none could be made.
CViewBar* CKxBaseView::ShowToolBar(uint32_t flags, CViewBar* bar)
{
    if (!bar) {
        if (!m_pCoolTab && GetSafeHwnd())
            m_pCoolTab = CQuorCoolTab::CreateCoolTab(this, kCoolTabExtraStyle);
        bar = m_pCoolTab.get();
    }
    if (!bar)
        return nullptr;
    const bool show = (flags & kViewTabStripRoom) != 0;
    if (show)
        SetViewFlags(kViewTabStripRoom, true);
    else
        ClearViewFlags(kViewTabStripRoom, true);
    // A linked strip follows the strip it belongs to. The layout that comes next may still hide
    // and disable the view's strip again if it has fewer than two items.
    for (CViewBar* each : {bar, bar->LinkedStrip()}) {
        CWnd* window = each ? each->Window() : nullptr;
        if (!window || !window->GetSafeHwnd())
            continue;
        window->ShowWindow(show ? SW_SHOW : SW_HIDE);
        window->EnableWindow(show);
    }
    RecalcLayout();
    return bar;
}

// The same area as GetClientArea but in client pixels, and 20 pixels shorter at the top when the
// title room flag is set. RedrawObject clips to it.
void CKxBaseView::GetContentRect(CRect* out)
{
    GetClientRect(out);
    AdjustClientForBars(out);
    if (CViewBar* strip = GetCoolTab(); strip && TestViewFlags(kViewTabStripRoom)) {
        if (TestViewFlags(kViewTabStripTop))
            out->top += strip->GetBarSize();
        else
            out->bottom -= strip->GetBarSize();
    }
    if (TestViewFlags(kViewTitleRoom))
        out->top += 20;
}

// ---------------------------------------------------------------- selection

CKxDrawObj* CKxBaseView::SingleSelected() const
{
    // Null for an empty or multiple selection, and also when the one selected object is not
    // drawable. Callers use it as the test for acting on a single object.
    return m_selection.size() == 1 ? dynamic_cast<CKxDrawObj*>(m_selection.front()) : nullptr;
}

BOOL CKxBaseView::IsSelected(const CKxBase* object) const
{
    return std::find(m_selection.begin(), m_selection.end(), object) != m_selection.end();
}

// Without add the old selection goes first, even for a null object, so passing null and FALSE
// simply clears it. An object that is already selected is not added twice.
void CKxBaseView::Select(CKxBase* object, BOOL add)
{
    if (!add)
        m_selection.clear();
    if (object && !IsSelected(object)) {
        m_selection.push_back(object);
        RedrawObject(object);
    }
}

// The band comes in client pixels and is converted in this method's own copy. Touching the band is
// enough; an object need not lie wholly inside it.
void CKxBaseView::SelectWithinRect(CRect band, BOOL add)
{
    if (!add)
        m_selection.clear();
    DPtoLPRect(&band);
    for (CKxBase* object : m_objects) {
        auto* drawable = dynamic_cast<CKxDrawObj*>(object);
        if (drawable && drawable->Intersects(&band) && !IsSelected(object)) {
            m_selection.push_back(object);
            RedrawObject(object);
        }
    }
}

CKxBase* CKxBaseView::ObjectAt(CPoint logical)
{
    // The probe is one unit wide and high, because a rectangle of zero size is empty and would
    // intersect nothing. The search runs from the end of the list, where the objects painted last
    // are, and passes over those in state 0.
    const CRect probe(logical.x, logical.y, logical.x + 1, logical.y + 1);
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        auto* drawable = dynamic_cast<CKxDrawObj*>(*it);
        if (drawable && drawable->GetState() != 0 && drawable->Intersects(&probe))
            return *it;
    }
    return nullptr;
}

// ---------------------------------------------------------------- keys

int CKxBaseView::OfferKeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Copies: an object may change the lists while it handles the key (Esc
    // going back deletes the page's objects), so each one is offered the key
    // only while the view still holds it.
    // A selected object is one of the view's objects; the lists are emptied
    // before a page deletes what it registered.
    const auto stillHeld = [this](CKxBase* object) {
        return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
    };
    // Selected objects come first. One that declines the key is offered it again when the full
    // list is walked. The first nonzero answer ends the search and is returned.
    for (const std::vector<CKxBase*>& list : {m_selection, m_objects}) {
        for (CKxBase* object : list) {
            if (!stillHeld(object))
                continue;
            auto* drawable = dynamic_cast<CKxDrawObj*>(object);
            if (!drawable || drawable->GetState() == 0)
                continue;
            if (const int taken = drawable->OnKeyDown(nChar, nRepCnt, nFlags, this))
                return taken;
        }
    }
    return 0;
}

// Returns 0 when an object took the key or no page frame is available, and 1 when a frame was
// found, whether or not its current page could be given the key.
int CKxBaseView::HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (OfferKeyToObjects(nChar, nRepCnt, nFlags))
        return 0;
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    if (!frame || !::IsWindow(frame->GetSafeHwnd()))
        return 0;
    CWnd* page = hooks.currentCutPage ? hooks.currentCutPage(frame) : nullptr;
    auto* view = dynamic_cast<CKxBaseView*>(page);
    if (view && ::IsWindow(view->GetSafeHwnd())) {
        hooks.activateView(frame, view);
        view->SetFocus();
        // Packs the arguments back into the WM_KEYDOWN layout, with the repeat count in the low
        // word and the flags in the high word.
        view->SendMessage(WM_KEYDOWN, nChar, static_cast<LPARAM>(MAKELONG(nRepCnt, nFlags)));
    }
    return 1;
}

void CKxBaseView::SendToPageFrame(UINT message, WPARAM key)
{
    // The message is sent, not posted, so the frame has finished with the key when this returns.
    // With no active frame the key is dropped.
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    if (frame && ::IsWindow(frame->GetSafeHwnd()))
        frame->SendMessage(message, key, kForwardedKeyParam);
}

void CKxBaseView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The focus is tested after the key has been handled, since the handling may move it. If it is
    // then elsewhere and HandleKey returned 0, the keyboard wizard is opened with a WM_CHAR
    // message built from the key code.
    if (HandleKey(nChar, nRepCnt, nFlags) == 0 && CWnd::GetFocus() != this) {
        ViewHostHooks& hooks = GetViewHostHooks();
        if (CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr) {
            MSG msg{};
            msg.message = WM_CHAR;
            msg.wParam = nChar;
            OpenKeyboardWizard(frame, &msg);
        }
    }
}

void CKxBaseView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Letters and the keys after them belong to the keyboard wizard of the
    // frame; the chart objects never see them.
    if (nChar >= 0x60 && nChar <= 0x87) {
        SendToPageFrame(WM_CHAR, nChar);
        return;
    }
    // The plus sign goes neither to the objects nor to the frame.
    if (nChar == '+')
        return;
    if (!OfferKeyToObjects(nChar, nRepCnt, nFlags))
        SendToPageFrame(WM_CHAR, nChar);
}

void CKxBaseView::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Windows reports F10 as a system key because it activates the menu bar. Keeping it from the
    // base class prevents that, and the frame receives it as an ordinary key press. Other system
    // keys take the default path.
    if (nChar != VK_F10) {
        CScrollView::OnSysKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (!OfferKeyToObjects(nChar, nRepCnt, nFlags))
        SendToPageFrame(WM_KEYDOWN, VK_F10);
}

// ---------------------------------------------------------------- mouse

void CKxBaseView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Starts a gesture by recording the press, finding the object under it and choosing between
    // moving, sizing and a rubber band. In the pan state the mouse is not captured, so the release
    // handler has no capture to give up.
    m_lastMouseMessage = WM_LBUTTONDOWN;
    if (!m_bActive)
        return;
    CPoint logical = point;
    DPtoLP(&logical);
    if (InPanState())
        SetResourceCursor(kPanCursorHeld);
    else
        SetCapture();
    m_nDownFlags = nFlags;
    // The press point stays fixed as the band's corner, while the last point follows the mouse.
    // The logical copy is the base for the steps of a move.
    m_ptDown = m_ptLast = point;
    m_ptLastLogical = logical;
    m_nSelectMode = kSelectNone;

    CKxBase* hit = ObjectAt(logical);
    CKxDrawObj* single = SingleSelected();
    // A nonzero handle turns the gesture into sizing. Zero leaves the mode as it was, which is why
    // the move mode is set before this runs on a newly hit object.
    const auto hitTest = [&](CKxDrawObj* object) {
        m_nDragHandle = object->HitTest(logical.x, logical.y, this, TRUE, static_cast<LPARAM>(nFlags));
        if (m_nDragHandle != 0)
            m_nSelectMode = kSelectSize;
    };
    // Pressing the object that is already the single selection tests its handles. If the handle is
    // the object's own drag, each such press toggles the own-drag flag.
    if (single && single == hit) {
        hitTest(single);
        if (m_nDragHandle == kObjectOwnDrag) {
            if (TestViewFlags(kViewOwnDragOn))
                ClearViewFlags(kViewOwnDragOn, false);
            else
                SetViewFlags(kViewOwnDragOn, false);
        }
    } else if (auto* drawable = dynamic_cast<CKxDrawObj*>(hit)) {
        m_nSelectMode = kSelectMove;
        // An object that is already part of a selection leaves it unchanged, so several objects
        // can be dragged together. Shift adds a new object to the selection; a plain press
        // replaces it.
        if (!IsSelected(hit))
            Select(hit, (nFlags & MK_SHIFT) != 0);
        hitTest(drawable);
    }
    if (m_nSelectMode == kSelectNone && GetToolCommand() == 0) {
        if (!(nFlags & MK_SHIFT))
            m_selection.clear();
        // The first band is empty, as both of its corners are the press point. Drawing it starts
        // the pattern in which each later step removes the band drawn before.
        m_nSelectMode = kSelectNet;
        DrawRubberBand(point);
    }
}

void CKxBaseView::DrawRubberBand(CPoint to)
{
    if (!GetSafeHwnd())
        return;
    // DrawFocusRect inverts pixels, so drawing the same rectangle a second time removes it. Each
    // band must therefore be drawn again with the same end point before the next one appears.
    CClientDC dc(this);
    const CRect band = NormalisedRect(m_ptDown, to);
    dc.DrawFocusRect(&band);
}

void CKxBaseView::DragSelection(CPoint device, CPoint logical, UINT nFlags)
{
    (void)nFlags;
    for (CKxBase* object : m_selection) {
        auto* drawable = dynamic_cast<CKxDrawObj*>(object);
        if (!drawable)
            continue;
        // Flag 0x4 lets an object be moved as a whole and 0x2 lets its handles be dragged. A move
        // from (100, 50) to (103, 48) shifts the bounds by 3 and -2.
        if (m_nSelectMode == kSelectMove && (drawable->GetFlags() & 0x4)) {
            CRect bounds;
            drawable->GetBoundRect(&bounds);
            bounds.OffsetRect(logical.x - m_ptLastLogical.x, logical.y - m_ptLastLogical.y);
            drawable->MoveTo(&bounds, this);
        } else if (m_nDragHandle != 0 && (drawable->GetFlags() & 0x2)) {
            drawable->MoveHandleTo(m_nDragHandle, logical.x, logical.y, this);
        }
    }
    // Updated after the loop, so that all selected objects shift by the same step.
    m_ptLastLogical = logical;
    m_ptLast = device;
    if (m_nSelectMode == kSelectSize && !m_selection.empty()) {
        if (auto* first = dynamic_cast<CKxDrawObj*>(m_selection.front()))
            ::SetCursor(first->GetHandleCursor(m_nDragHandle));
    } else if (GetToolCommand() == 0) {
        ::SetCursor(ArrowCursor());
    }
}

void CKxBaseView::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows can send a move without any movement. Such repeats are dropped here, which saves the
    // hit tests and redraws.
    if (point == m_ptLastMove)
        return;
    m_ptLastMove = point;
    m_lastMouseMessage = WM_MOUSEMOVE;
    if (!m_bActive) {
        ::SetCursor(ArrowCursor());
        return;
    }
    CRect client;
    GetClientRect(&client);
    // A captured mouse also reports points outside the client area. They are ignored, so a drag or
    // band stops at its last point inside.
    if (!client.PtInRect(point))
        return;
    CPoint logical = point;
    DPtoLP(&logical);

    // Hovering over an object with nothing selected selects it.
    if (m_selection.empty()) {
        if (auto* hovered = dynamic_cast<CKxDrawObj*>(ObjectAt(logical))) {
            // This move ends here once the object is selected. The next one finds it as the single
            // selection and sets the cursor from its handles.
            Select(hovered, (nFlags & MK_SHIFT) != 0);
            m_nDragHandle = hovered->HitTest(logical.x, logical.y, this, FALSE, static_cast<LPARAM>(nFlags));
            if (m_nDragHandle != 0)
                m_nSelectMode = kSelectSize;
            return;
        }
    }
    CKxDrawObj* single = SingleSelected();
    const auto handleUnder = [&] {
        return single ? single->HitTest(logical.x, logical.y, this, FALSE, static_cast<LPARAM>(nFlags)) : 0;
    };
    if (InPanState()) {
        // The held cursor needs exactly one button and no modifier: with Shift or Ctrl down the
        // flags no longer equal the button's value, and the free cursor shows.
        const bool held = nFlags == MK_LBUTTON || nFlags == MK_RBUTTON;
        SetResourceCursor(held ? kPanCursorHeld : kPanCursorFree);
        if (handleUnder() != 0)
            return;
        for (CKxBase* object : m_selection) {
            auto* drawable = dynamic_cast<CKxDrawObj*>(object);
            if (drawable && (drawable->GetFlags() & 0x2) && m_nDragHandle != 0)
                drawable->MoveHandleTo(m_nDragHandle, logical.x, logical.y, this);
        }
        return;
    }
    if (UpdateToolCursor(nFlags, point.x, point.y))
        return;
    const bool captured = CWnd::GetCapture() == this;
    // With an own drag or a tool chosen but no capture, a move just updates the cursor or the last
    // point. Once the mouse is captured it goes on to the band or the drag below.
    if (m_nDragHandle == kObjectOwnDrag || GetToolCommand() != 0) {
        if (!captured) {
            if (const int handle = handleUnder())
                ::SetCursor(single->GetHandleCursor(handle));
            else {
                m_ptLast = point;
                if (GetToolCommand() == 0)
                    ::SetCursor(ArrowCursor());
            }
            return;
        }
    } else {
        if (const int handle = handleUnder()) {
            ::SetCursor(single->GetHandleCursor(handle));
            return;
        }
        if (GetToolCommand() == 0)
            ::SetCursor(ArrowCursor());
        if (!captured)
            return;
    }
    if (m_nSelectMode == kSelectNet) {
        // The first call removes the old band and the second draws the new one. The last point
        // must be updated afterwards, because the next removal relies on it.
        DrawRubberBand(m_ptLast);
        DrawRubberBand(point);
        m_ptLast = point;
        if (GetToolCommand() == 0)
            ::SetCursor(ArrowCursor());
        return;
    }
    DragSelection(point, logical, nFlags);
}

void CKxBaseView::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
    m_lastMouseMessage = WM_LBUTTONUP;
    if (!m_bActive)
        return;
    if (InPanState()) {
        SetResourceCursor(kPanCursorFree);
        return;
    }
    if (CWnd::GetCapture() == this) {
        // The band is removed at the last point drawn, not at the release point, which may differ.
        // The selection is then extended and not replaced, since the press already cleared it
        // unless Shift was held. The tool must be tested before it is reset below.
        if (GetToolCommand() == 0 && m_nSelectMode == kSelectNet) {
            DrawRubberBand(m_ptLast);
            SelectWithinRect(NormalisedRect(m_ptDown, m_ptLast), TRUE);
        }
        // A drawing tool serves one gesture.
        SetToolCommand(0);
        ::ReleaseCapture();
    }
    // An object's own drag may have confined the pointer, so the confinement is lifted here
    // whether or not the view had the capture.
    if (m_nDragHandle == kObjectOwnDrag) {
        ::ClipCursor(nullptr);
        ClearViewFlags(kViewOwnDragClip, false);
        if (!m_selection.empty())
            RedrawObject(m_selection.front());
    }
}

void CKxBaseView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // No move inside the client area has an x of -1, so the next one is processed even if the
    // pointer has not moved since the double click.
    m_ptLastMove.x = -1;
    if (!m_bActive)
        return;
    if (CKxDrawObj* single = SingleSelected()) {
        CPoint logical = point;
        DPtoLP(&logical);
        // The handle is found afresh at the clicked point and passed on, so the object knows which
        // part was opened. The base class sees the double click only when there is no single
        // selection.
        m_nDragHandle = single->HitTest(logical.x, logical.y, this, TRUE, static_cast<LPARAM>(nFlags));
        single->OnOpen(m_nDragHandle, this);
        return;
    }
    CScrollView::OnLButtonDblClk(nFlags, point);
}

// TRUE tells OnMouseMove that the current tool has settled the cursor and the move needs no more
// work. Tools 1, 2 and 4 leave the cursor as it is.
BOOL CKxBaseView::UpdateToolCursor(UINT nFlags, int x, int y)
{
    (void)nFlags, (void)x, (void)y;
    const int tool = GetToolCommand();
    switch (tool) {
    case 1:
    case 2:
    case 4:
        return TRUE;
    case 3:
        m_bClickArmed = FALSE;
        SetResourceCursor(kToolCursorMode3);
        return TRUE;
    case 30308:
        SetResourceCursor(kToolCursorText);
        return TRUE;
    default:
        if (tool >= 30292 && tool <= 30307) {
            SetResourceCursor(kToolCursorLine);
            return TRUE;
        }
        return FALSE;
    }
}

void CKxBaseView::OnToolCommand(UINT id)
{
    // Choosing a tool only stores its id; the mouse handlers read it later. While panning, the
    // choice is refused with a message and the current tool stays.
    if (id <= kLastPlacingTool) {
        if (InPanState())
            GetViewHostHooks().messageBox("在平移状态下不能画线!");
        else
            SetToolCommand(static_cast<int32_t>(id));
        return;
    }
    switch (id) {
    case 30311: ShowToolSettings(); break;
    case 30312: DeleteAllTools(); break;
    case 30313: EditSelectedTool(); break;
    case 30314: DuplicateSelectedTool(); break;
    case 30315: DeleteSelectedTool(); break;
    case kCommandReloadUserLines:
    case kCommandClearUserLines: ExchangeUserLines(id == kCommandClearUserLines); break;
    default: break;
    }
}

bool CKxBaseView::MainObjectIsPageCut(CutKind kind) const
{
    const CKxBase* main = GetMainObject();
    const CutSlot& slot = m_cuts[kind];
    // The main object must be tested for null first, because a null one would equal an empty slot
    // and report a match.
    return main && (main == slot.own || main == slot.borrowed);
}

CKxMinuteFigure* CKxBaseView::UserLineFigure()
{
    // The user lines belong to the technical analysis cut, so any other main object gives null.
    // The first child with the matching id decides: if it is not a minute figure, the result is
    // null too.
    auto* cut = dynamic_cast<CCutBase*>(GetMainObject());
    if (!cut || !MainObjectIsPageCut(kCutTechAnalysis))
        return nullptr;
    for (CKxBase* child : cut->DataChildren())
        if (child && child->GetId() == kUserLineFigureId)
            return dynamic_cast<CKxMinuteFigure*>(child);
    return nullptr;
}

void CKxBaseView::ExchangeUserLines(bool clear)
{
    CKxMinuteFigure* figure = UserLineFigure();
    // Without a figure the stock is left null as well, so the one test below covers both.
    const StockCodeInfo* stock = figure ? GetCurrentStock() : nullptr;
    if (!stock)
        return;
    if (clear)
        figure->DoToolCommand(this, 3, TRUE);
    // Cleared, the empty list is saved; otherwise the saved lines are read.
    ExchangeUserLineFile(*figure, stock->code, clear);
}

// ---------------------------------------------------------------- menus

BOOL CKxBaseView::TrackContextMenu(CWnd* from, int x, int y, CMenu* menu, CWnd* owner)
{
    if (!owner || !menu)
        return FALSE;
    KitPopupRecord record{owner, menu, x, y, kKitPopupFlags};
    // The given position is used when the request comes from this view; for another window the
    // menu opens at the mouse pointer. TRUE means that a menu and an owner were present, not that
    // an item was chosen.
    if (from != this) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        record.x = cursor.x;
        record.y = cursor.y;
    }
    GetViewHostHooks().trackKitPopupMenu(record);
    return TRUE;
}

int CKxBaseView::TrackContextMenu(UINT menuId, int x, int y)
{
    // The resources are registered before the menu is loaded from them. The first submenu is the
    // one shown, because a loaded menu is a bar and its popup lies inside it. The local menu
    // object is destroyed on return.
    RegisterViewResources();
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return FALSE;
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    return TrackContextMenu(this, x, y, menu.GetSubMenu(0), frame);
}

int CKxBaseView::TrackPreparedMenu(CMenu* menu, int x, int y)
{
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    // The given menu is shown itself, not its first submenu, and it stays with the caller.
    return TrackContextMenu(this, x, y, menu, frame);
}

void CKxBaseView::OnRButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
    if (!m_bActive || !IsWindowOfClass(this, "CViewMenuPage"))
        return;
    // The menu needs screen coordinates, while the handler's point is relative to the client area,
    // so the position is read from the pointer.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    TrackContextMenu(kMenuPageContextMenu, cursor.x, cursor.y);
}

// ---------------------------------------------------------------- data

LRESULT CKxBaseView::OnCommData(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // Each object decides whether the packet is its own; copied because an
    // object may register or leave while it reads.
    const std::vector<CKxBase*> objects = m_objects;
    // An object registered while this loop runs is not in the copy and does not receive the
    // current packet.
    for (CKxBase* object : objects)
        object->OnCommData(notify, this);
    return 0;
}

// ---------------------------------------------------------------- painting

void CKxBaseView::DrawObjects(CDC* dc, const CRect* area)
{
    // The page's own chart cuts settle their value bounds before anything paints.
    if (MainObjectIsPageCut(kCutTechAnalysis) || MainObjectIsPageCut(kCutStockTrend))
        GetMainObject()->RecalcBounds();
    CChartDC chartDc(dc);
    for (CKxBase* object : m_objects) {
        auto* drawable = dynamic_cast<CKxDrawObj*>(object);
        // Objects that render themselves take their own path, which skips both the state test and
        // the selection marks below.
        if (drawable && drawable->RendersObject()) {
            drawable->DrawObjectState(&chartDc, area);
            continue;
        }
        if (!drawable || drawable->GetState() == 0)
            continue;
        drawable->Draw(&chartDc, area);
        // Selection marks are left out on paper and in an inactive view. They are drawn straight
        // after their object, so objects later in the list may cover them.
        if (m_bActive && !dc->IsPrinting() && IsSelected(object))
            drawable->DrawTracker(dc, TRUE, area);
    }
}

void CKxBaseView::PaintInto(CDC* dc, const CRect& area)
{
    // Paints from back to front, so the frame and caption end up over the objects. The background
    // mode is put back because the context may belong to the caller.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    FillBackground(dc, nullptr);
    DrawPlaceholder(dc);
    DrawObjects(dc, &area);
    DrawFrameRect(dc, area);
    DrawCaption(dc, area);
    dc->SetBkMode(oldMode);
}

void CKxBaseView::OnDraw(CDC* pDC)
{
    CRect area;
    GetClientArea(&area);
    CRect clip;
    pDC->GetClipBox(&clip);
    CRect visible;
    if (!visible.IntersectRect(&area, &clip))
        return;
    // The buffer covers the area to be repainted plus 5 pixels on each side, not the whole view,
    // so a small update needs only a small bitmap.
    CRect work = clip;
    work.InflateRect(kWorkMargin, kWorkMargin);
    LPtoDPRect(&work);

    if (pDC->IsPrinting()) {
        DrawForPrinter(pDC, area);
        return;
    }
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, work.Width(), work.Height())) {
        // If the buffer cannot be created, the view is painted directly, which may flicker but
        // still shows the picture.
        PaintInto(pDC, area);
        return;
    }
    CBitmap* old = memory.SelectObject(&bitmap);
    OnPrepareDC(&memory);
    // Must follow OnPrepareDC, which resets the origin. If the clip starts at (100, 40), work
    // starts at (95, 35), and that client pixel lands on pixel (0, 0) of the bitmap.
    memory.SetViewportOrg(-work.left, -work.top);
    // The remainder of a negative number is negative in C++, so 8 is added before the second
    // division: -5 gives 3. The result lies between 0 and 7.
    memory.SetBrushOrg(((work.left % 8) + 8) % 8, ((work.top % 8) + 8) % 8);
    memory.IntersectClipRect(&work);
    PaintInto(&memory, area);
    // Without the reset, the source corner (0, 0) of the copy would be shifted by the origin set
    // above.
    memory.SetViewportOrg(0, 0);
    pDC->BitBlt(work.left, work.top, work.Width(), work.Height(), &memory, 0, 0, SRCCOPY);
    // The old bitmap goes back in first, because a bitmap should not be deleted while a device
    // context still has it selected.
    memory.SelectObject(old);
}

double PrinterScaleFactor(int desktopWidth)
{
    // The result divides the printer's resolution in DrawForPrinter, so a larger factor prints a
    // smaller picture. At 600 dots per inch, 3.0 gives an extent of 200 device units for 100
    // logical ones, a scale of 2.
    switch (desktopWidth) {
    case 800: return 2.4;
    case 640: return 1.8;
    default: return 3.0;
    }
}

// The page is drawn at screen size into a desktop bitmap, inverted so that
// dark screen colours print light, and stretched onto the paper at twice
// its size.
void CKxBaseView::DrawForPrinter(CDC* printer, const CRect& area)
{
    CClientDC desktop(nullptr);
    const int printerWidth = m_nPrinterWidth > 0 ? m_nPrinterWidth : printer->GetDeviceCaps(HORZRES);
    const int printerHeight = m_nPrinterHeight > 0 ? m_nPrinterHeight : printer->GetDeviceCaps(VERTRES);
    // Half the paper size: a printable area of 4800 by 6400 is drawn into 2400 by 3200 and
    // stretched back to full size at the end.
    const CSize size(printerWidth / 2, printerHeight / 2);
    CDC memory;
    CBitmap bitmap;
    if (size.cx <= 0 || size.cy <= 0 || !memory.CreateCompatibleDC(&desktop) ||
        !bitmap.CreateCompatibleBitmap(&desktop, size.cx, size.cy)) {
        PaintInto(printer, area);
        return;
    }
    CRect work(0, 0, size.cx, size.cy);
    DPtoLPRect(&work);
    const double factor = PrinterScaleFactor(::GetSystemMetrics(SM_CXSCREEN));
    CBitmap* old = memory.SelectObject(&bitmap);
    // The memory context would not count as printing by itself. The flag makes DrawObjects leave
    // out the selection marks.
    memory.m_bPrinting = TRUE;
    // The mode has to be set before the extents, since Windows ignores extents under MM_TEXT.
    memory.SetMapMode(MM_ANISOTROPIC);
    memory.SetWindowExt(100, 100);
    memory.SetViewportExt(static_cast<int>(printer->GetDeviceCaps(LOGPIXELSX) / factor),
                          static_cast<int>(printer->GetDeviceCaps(LOGPIXELSY) / factor));
    memory.IntersectClipRect(&work);
    PaintInto(&memory, area);
    // Back to pixels and without clipping, so that the inversion covers the entire bitmap and not
    // a scaled or clipped part of it.
    memory.SetMapMode(MM_TEXT);
    memory.SelectClipRgn(nullptr);
    memory.PatBlt(0, 0, size.cx, size.cy, DSTINVERT);

    CDC paper;
    CBitmap paperBitmap;
    // The picture goes through a bitmap in the printer's own format before it is stretched onto
    // the page.
    if (paper.CreateCompatibleDC(printer) && paperBitmap.CreateCompatibleBitmap(printer, size.cx, size.cy)) {
        CBitmap* oldPaper = paper.SelectObject(&paperBitmap);
        paper.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
        // A negative window origin moves the output right and down by the margins: with a left
        // margin of 50, logical x 0 falls on device x 50.
        printer->SetWindowOrg(-GetPrintPageSettings()->leftMargin, -GetPrintTopMargin());
        printer->StretchBlt(0, 0, 2 * size.cx, 2 * size.cy, &paper, 0, 0, size.cx, size.cy, SRCCOPY);
        paper.SelectObject(oldPaper);
    }
    memory.SelectObject(old);
}

// Paints the whole view at once through a buffer, without waiting for a paint message. FALSE means
// that there was no window or no buffer and that nothing was drawn.
BOOL CKxBaseView::RedrawObjectsNow()
{
    if (!GetSafeHwnd())
        return FALSE;
    CRect area;
    GetClientArea(&area);
    area.InflateRect(kWorkMargin, kWorkMargin);
    CRect work = area;
    LPtoDPRect(&work);
    CClientDC target(this);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&target) || !bitmap.CreateCompatibleBitmap(&target, work.Width(), work.Height()))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    OnPrepareDC(&memory);
    memory.SetViewportOrg(-work.left, -work.top);
    PaintInto(&memory, area);
    memory.SetViewportOrg(0, 0);
    target.BitBlt(work.left, work.top, work.Width(), work.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return TRUE;
}

void CKxBaseView::RedrawObject(CKxBase* object)
{
    if (!GetSafeHwnd())
        return;
    if (!object) {
        // A null object stands for the whole view.
        Invalidate(FALSE);
        return;
    }
    if (!IsWindowVisible() || object->GetState() == 0)
        return;
    CRect source;
    object->GetInvalidRect(&source);
    source.NormalizeRect();
    if (source.IsRectEmpty())
        return;
    // Asking again for the same rectangle reuses the stored result and skips the conversion and
    // clipping.
    if (!m_hasRedrawCache || !::EqualRect(&source, &m_lastRedrawSource)) {
        CRect result = source;
        LPtoDPRect(&result);
        if (m_bActive && IsSelected(object)) {
            // Makes room for the selection marks around the object. With the 4 pixels added next,
            // a selected object at 100, 100, 200, 150 gives 92, 91, 209, 158; an unselected one
            // gives 96, 96, 204, 154.
            result.left -= 4;
            result.top -= 5;
            result.right += 5;
            result.bottom += 4;
        }
        result.InflateRect(4, 4);
        CRect content;
        GetContentRect(&content);
        // Clipping to the content area keeps the bars and the title room from being repainted.
        result.IntersectRect(&result, &content);
        m_lastRedrawSource = source;
        m_lastRedrawResult = result;
        m_hasRedrawCache = true;
    }
    // No erasing is requested, because painting fills the background itself and a separate erase
    // would flicker.
    InvalidateRect(&m_lastRedrawResult, FALSE);
}
