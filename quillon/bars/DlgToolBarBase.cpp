/*
 * Gives the docked dialog bars their shared behaviour: creation from a template's size, edge
 * dragging, painting, opening and closing, zooming, re-docking and the menu for these. Two pieces
 * of state drive it: m_nSideFlags, with the docked side and the resizable bit, and m_sizeCurrent,
 * whose extent across the bar is what CalcFixedLayout reports to the frame. Menu commands reach
 * OnCommand, go on to OnBarCommand, change that state and then call RelayoutFrame, without which
 * the new size would not show. Other bars are reached through the bar map from GetBarMap.
 */
#include "DlgToolBarBase.h"

#include "BarResources.h"
#include "DlgToolBars.h"

#include <PublicData.h>
#include <QuorControls.h>
#include <SharedRecords.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Frame.h>
#include <kxplat/Input.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Messages.h>
#include <kxplat/Picture.h>
#include <kxplat/Resources.h>
#include <kxplat/WinApp.h>
#include <kxplat/WindowDc.h>

IMPLEMENT_DYNAMIC(CDlgToolBarBase, CDialogBarBase)

BEGIN_MESSAGE_MAP(CDlgToolBarBase, CDialogBarBase)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The one page kind last passed to any bar.
int g_lastBarPageKind = -1;

// Display-settings colours of the bars: face, frame, tracking line.
COLORREF BarColour(int16_t item, COLORREF fallback)
{
    CPublicData* settings = GetPublicData();
    const ColorItem* colour = settings ? settings->GetColorItem(item) : nullptr;
    return colour ? colour->GetColor() : fallback;
}

// An alignment bit or a border on the opposite edge both name the side: a bar with a border at its
// bottom sits at the top. The tests run top, bottom, left, right and the first match wins; 0 means
// no side.
int32_t SideOfBarStyle(UINT style)
{
    if (style & (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM))
        return kBarTop;
    if (style & (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP))
        return kBarBottom;
    if (style & (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT))
        return kBarLeft;
    if (style & (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT))
        return kBarRight;
    return 0;
}

struct SideDock {
    UINT command;
    int32_t side;
    DWORD align;
    UINT dockBar;
};
constexpr SideDock kSideDocks[] = {
    {kBarDockTop, kBarTop, CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
    {kBarDockBottom, kBarBottom, CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
    {kBarDockLeft, kBarLeft, CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
    {kBarDockRight, kBarRight, CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
};

const SideDock* DockOfCommand(UINT id)
{
    for (const SideDock& dock : kSideDocks)
        if (dock.command == id)
            return &dock;
    return nullptr;
}

const SideDock* DockOfSide(int32_t side)
{
    for (const SideDock& dock : kSideDocks)
        if (dock.side == side)
            return &dock;
    return nullptr;
}

// The zoom commands' fractions of the frame's extent.
double ZoomFraction(UINT id)
{
    switch (id) {
    case kBarZoom30: return 0.3;
    case kBarZoom50: return 0.5;
    case kBarZoom75: return 0.75;
    default: return 1.0;
    }
}

// Where a mouse message points, in the bar's client coordinates.
CPoint MessagePointIn(const MSG& msg, const CWnd& bar)
{
    // The coordinates are signed: with the mouse captured, the cursor can be left of or above the
    // window, giving negative values.
    CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    if (msg.hwnd != bar.m_hWnd) {
        ::ClientToScreen(msg.hwnd, &point);
        bar.ScreenToClient(&point);
    }
    return point;
}

}  // namespace

CDlgToolBarBase::CDlgToolBarBase() { RegisterBarResources(); }

CDlgToolBarBase::~CDlgToolBarBase()
{
    // The derived parts are already gone here, so handlers that run during DestroyWindow see a
    // plain CDlgToolBarBase. RemoveControlBarFromMap calls ReleaseChildren earlier, on the whole
    // object.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgToolBarBase::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    // Set before the window exists, so that handlers run during its creation already see the side.
    m_nSideFlags = SideOfBarStyle(nStyle) | (nStyle & kBarResizable);
    // The template only sizes the bar: what the bars host they make themselves,
    // so no face dialog is laid over them.
    const KxDialogResource* dialog = KxFindDialog(nIDTemplate);
    if (!dialog)
        return FALSE;
    const SIZE size = KxDialogPixelSize(*dialog);
    const UINT style = nStyle & 0x0040FFFFu;
    if (!CreateBar(nullptr, (style & 0xFFFF0000u) | WS_CHILD | WS_VISIBLE, style & 0xFFFFu, pParentWnd, nID,
                   CSize(size.cx, size.cy)))
        return FALSE;
    RelayoutFrame();
    return TRUE;
}

CSize CDlgToolBarBase::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    const int along = bStretch ? 32767 : 0;
    return bHorz ? CSize(along, m_sizeCurrent.cy) : CSize(m_sizeCurrent.cx, along);
}

int CDlgToolBarBase::SizeAcross() const { return IsHorizontalSide() ? m_sizeCurrent.cy : m_sizeCurrent.cx; }

void CDlgToolBarBase::SetSizeAcross(int size) { (IsHorizontalSide() ? m_sizeCurrent.cy : m_sizeCurrent.cx) = size; }

void CDlgToolBarBase::RelayoutFrame()
{
    CFrameWnd* frame = GetDockingFrame();
    if (!frame)
        frame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
    if (frame && frame->m_hWnd)
        frame->RecalcLayout();
}

CSize CDlgToolBarBase::GetParentClientSize(CWnd* parent)
{
    if (!parent)
        parent = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
    if (!parent || !parent->m_hWnd)
        return CSize(0, 0);
    CRect client;
    parent->GetClientRect(&client);
    return client.Size();
}

CSize CDlgToolBarBase::GetDefaultSize() { return m_sizeDefault; }

// Narrows rect, the bar's client area on entry, to a part of the edge that faces the frame's
// interior. Content mode trims one pixel there, corner mode leaves a square at one end, and strip
// mode leaves the drag strip and returns its cursor. A left bar 200 wide with thickness 4 gets the
// strip from 196 to 200; a right bar gets 0 to 4. Without a side, strip mode leaves rect whole, so
// the mouse handlers test SideFlag too.
HCURSOR CDlgToolBarBase::GetEdgeRect(CRect& rect, int thickness, int mode)
{
    const int32_t side = SideFlag();
    if (mode == kEdgeContent) {
        switch (side) {
        case kBarLeft: rect.right -= 1; break;
        case kBarTop: rect.bottom -= 1; break;
        case kBarRight: rect.left += 1; break;
        case kBarBottom: rect.top += 1; break;
        default: break;
        }
        return HCURSOR();
    }
    if (mode == kEdgeCorner) {
        switch (side) {
        case kBarLeft:
        case kBarTop: rect = CRect(rect.right - thickness, rect.bottom - thickness, rect.right, rect.bottom); break;
        case kBarRight: rect = CRect(rect.left, rect.bottom - thickness, rect.left + thickness, rect.bottom); break;
        case kBarBottom: rect = CRect(rect.right - thickness, rect.top, rect.right, rect.top + thickness); break;
        default: rect.SetRectEmpty(); break;
        }
        return HCURSOR();
    }
    switch (side) {
    case kBarLeft: rect.left = rect.right - thickness; return KxLoadStandardCursor(IDC_SIZEWE);
    case kBarTop: rect.top = rect.bottom - thickness; return KxLoadStandardCursor(IDC_SIZENS);
    case kBarRight: rect.right = rect.left + thickness; return KxLoadStandardCursor(IDC_SIZEWE);
    case kBarBottom: rect.bottom = rect.top + thickness; return KxLoadStandardCursor(IDC_SIZENS);
    default: return KxLoadStandardCursor(IDC_ARROW);
    }
}

// ------------------------------------------------------------------ the edge drag

void CDlgToolBarBase::OnMouseMove(UINT nFlags, CPoint point)
{
    CDialogBarBase::OnMouseMove(nFlags, point);
    if (!IsResizable() || !SideFlag())
        return;
    CRect strip;
    GetClientRect(&strip);
    const HCURSOR cursor = GetEdgeRect(strip, kBarEdgeThickness, kEdgeStrip);
    if (strip.PtInRect(point))
        ::SetCursor(cursor);
}

void CDlgToolBarBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect strip;
    GetClientRect(&strip);
    GetEdgeRect(strip, kBarEdgeThickness, kEdgeStrip);
    if (IsResizable() && SideFlag() && strip.PtInRect(point))
        return TrackEdge(point);
    CDialogBarBase::OnLButtonDown(nFlags, point);
}

void CDlgToolBarBase::TrackEdge(CPoint start)
{
    ::SetCapture(m_hWnd);
    CRect strip;
    GetClientRect(&strip);
    const HCURSOR previousCursor = ::SetCursor(GetEdgeRect(strip, kBarEdgeThickness, kEdgeStrip));
    CWnd* host = AfxGetMainWnd() && AfxGetMainWnd()->m_hWnd ? AfxGetMainWnd() : GetTopLevelParent();
    CClientDC dc(host);
    CPen pen(PS_SOLID, 1, BarColour(2, RGB(128, 128, 128)));
    CPen* oldPen = dc.SelectObject(&pen);
    const int oldRop = dc.SetROP2(R2_XORPEN);
    CRect bar;
    GetWindowRect(&bar);
    host->ScreenToClient(&bar);
    const bool horizontal = IsHorizontalSide();
    // The tracking line across the bar at the cursor's offset; XOR twice erases it.
    const auto drawLine = [&](CSize offset) {
        if (horizontal) {
            dc.MoveTo(bar.left, bar.top + start.y + offset.cy);
            dc.LineTo(bar.right, bar.top + start.y + offset.cy);
        } else {
            dc.MoveTo(bar.left + start.x + offset.cx, bar.top);
            dc.LineTo(bar.left + start.x + offset.cx, bar.bottom);
        }
    };
    CSize offset(0, 0);
    bool lineShown = false;
    MSG msg;
    for (;;) {
        // GetMessage returns 0 for WM_QUIT; posting it again lets the outer message loop see it
        // and end too.
        if (!::GetMessage(&msg, HWND(), 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // The old line must be erased with the old offset, before offset changes.
            if (lineShown)
                drawLine(offset);
            offset = MessagePointIn(msg, *this) - start;
            drawLine(offset);
            lineShown = true;
            continue;
        }
        // Dropped, because dispatching it to the bar would reach OnLButtonDown and start a second
        // loop inside this one.
        if (msg.message == WM_LBUTTONDOWN)
            continue;
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    ::ReleaseCapture();
    if (lineShown)
        drawLine(offset);
    if (offset.cx || offset.cy) {
        // The bar grows towards the frame's interior, so right and bottom bars subtract: a right
        // bar 200 wide dragged from x = 2 to x = -48 has an offset of -50 and becomes 250 wide.
        switch (SideFlag()) {
        case kBarBottom: m_sizeCurrent.cy -= offset.cy; break;
        case kBarTop: m_sizeCurrent.cy += offset.cy; break;
        case kBarLeft: m_sizeCurrent.cx += offset.cx; break;
        default: m_sizeCurrent.cx -= offset.cx; break;
        }
        // A drag past the far edge stops at 1, a size that IsBarOpen counts as closed.
        m_sizeCurrent.cx = std::max<LONG>(m_sizeCurrent.cx, 1);
        m_sizeCurrent.cy = std::max<LONG>(m_sizeCurrent.cy, 1);
        m_sizeRemembered = m_sizeCurrent;
        RelayoutFrame();
    }
    ::SetCursor(previousCursor);
    dc.SetROP2(oldRop);
    // The pen is declared after dc and so destroyed first; it must be out of the device context by
    // then.
    dc.SelectObject(oldPen);
}

// ------------------------------------------------------------------ painting and size

void CDlgToolBarBase::OnSize(UINT nType, int cx, int cy)
{
    CDialogBarBase::OnSize(nType, cx, cy);
    LayoutChildren();
}

BOOL CDlgToolBarBase::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, BarColour(0, RGB(236, 233, 216)));
    if (client.Height() > 1)
        pDC->Draw3dRect(&client, BarColour(2, RGB(255, 255, 255)), BarColour(2, RGB(128, 128, 128)));
    DrawBackground(pDC);
    return TRUE;
}

void CDlgToolBarBase::OnDestroy()
{
    if (!m_bReleased) {
        // The flag is set before ReleaseChildren runs, so this handler does not release the
        // children twice even if it is entered again.
        m_bReleased = true;
        ReleaseChildren();
    }
    // The frame's list of bars would otherwise keep a pointer to a bar that is going away.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RemoveControlBar(this);
    CDialogBarBase::OnDestroy();
}

// ------------------------------------------------------------------ open, close, zoom, re-dock

BOOL CDlgToolBarBase::IsBarOpen()
{
    // A size of 1 or 0 is how TargetSizeOf closes a bar, so a visible window alone does not make
    // it open.
    return m_hWnd && IsWindowVisible() && SideFlag() && SizeAcross() > 1;
}

void CDlgToolBarBase::ShowBar(int how)
{
    // A value of -1 toggles, 0 closes and 5 opens; other values, or a bar already in the wanted
    // state, change nothing.
    if (how == -1)
        OnBarCommand(IsBarOpen() ? kBarClose : kBarOpen);
    else if (how == 0 && IsBarOpen())
        OnBarCommand(kBarClose);
    else if (how == 5 && !IsBarOpen())
        OnBarCommand(kBarOpen);
}

int CDlgToolBarBase::TargetSizeOf(UINT id)
{
    const bool horizontal = IsHorizontalSide();
    switch (id) {
    // A closed resizable bar keeps one pixel, which still lies in the drag strip and can be pulled
    // open; a fixed bar goes to nothing.
    case kBarClose: return IsResizable() ? 1 : 0;
    case kBarOpen: return horizontal ? GetDefaultSize().cy : GetDefaultSize().cx;
    case kBarZoom30:
    case kBarZoom50:
    case kBarZoom75:
    case kBarZoom100: {
        const CSize extent = GetParentClientSize(nullptr);
        return int((horizontal ? extent.cy : extent.cx) * ZoomFraction(id));
    }
    default: return -1;
    }
}

// Moves the bar to another side. id must be one of the docking commands, which OnBarCommand checks
// before calling. Only the extent across the new side is set, from the remembered size when
// kBarUseRemembered is on and from the default size otherwise.
void CDlgToolBarBase::Redock(UINT id)
{
    const SideDock* dock = DockOfCommand(id);
    const CSize size = (m_nSideFlags & kBarUseRemembered) ? m_sizeRemembered : GetDefaultSize();
    ShowWindow(SW_SHOW);
    SetBarStyle((m_dwStyle & ~CBRS_ALIGN_ANY) | dock->align);
    m_nDockBarID = dock->dockBar;
    // The side has to change before the size is stored, because height or width is chosen for the
    // new side.
    m_nSideFlags = (m_nSideFlags & ~kBarSides) | dock->side;
    if (IsHorizontalSide())
        m_sizeCurrent.cy = size.cy;
    else
        m_sizeCurrent.cx = size.cx;
    RelayoutFrame();
}

void CDlgToolBarBase::OnBarCommand(UINT id)
{
    if (!m_hWnd)
        return;
    if (id >= kBarClose && id <= kBarZoom100) {
        const int size = TargetSizeOf(id);
        // Showing comes before the size test, since a hidden bar can already have its default size
        // and would return below still hidden.
        if (id == kBarOpen)
            ShowWindow(SW_SHOW);
        if (size == SizeAcross())
            return;
        SetSizeAcross(size);
        RelayoutFrame();
        m_sizeRemembered = m_sizeCurrent;
        LayoutChildren();
        return;
    }
    if (DockOfCommand(id))
        return Redock(id);
    ControlBarMap* bars = GetBarMap(this);
    const auto barOfKind = [bars](uint16_t kind) -> CDlgToolBarBase* {
        if (!bars)
            return nullptr;
        const auto it = bars->find(kind);
        return it == bars->end() ? nullptr : DYNAMIC_DOWNCAST(CDlgToolBarBase, it->second);
    };
    switch (id) {
    case kBarToggleInformation:
        if (CDlgToolBarBase* information = barOfKind(0x1001))
            information->ShowBar(-1);
        else if (GetBarServices().pageFrameCommand)
            GetBarServices().pageFrameCommand(30085);
        break;
    case kBarToggleMain:
    case kBarToggleStatus:
    case kBarToggleSecondStatus:
        // This counts on the three toggle ids running in the order of the bar kinds: one past
        // kBarToggleMain gives 0x1003, the status bar.
        if (CDlgToolBarBase* other = barOfKind(uint16_t(0x1002 + (id - kBarToggleMain))))
            other->ShowBar(-1);
        break;
    case kBarHideAll:
        if (bars)
            for (auto& [kind, bar] : *bars)
                if (bar && bar->m_hWnd)
                    bar->ShowWindow(SW_HIDE);
        RelayoutFrame();
        break;
    default: break;
    }
}

UINT CDlgToolBarBase::IsBarCommandChecked(UINT id)
{
    if (id >= kBarClose && id <= kBarZoom100) {
        const int target = TargetSizeOf(id <= kBarOpen ? UINT(kBarZoom100) : id);
        return SizeAcross() == target ? kBarMenuChecked : 0;
    }
    if (const SideDock* dock = DockOfCommand(id))
        return SideFlag() == dock->side ? kBarMenuChecked : 0;
    if (id >= kBarToggleInformation && id <= kBarToggleSecondStatus) {
        ControlBarMap* bars = GetBarMap(this);
        const auto it = bars ? bars->find(uint16_t(0x1001 + (id - kBarToggleInformation))) : ControlBarMap::iterator();
        // Without a map, the iterator is a default-made one that may not be compared, so the test
        // on bars has to come first.
        if (!bars || it == bars->end())
            return 0;
        auto* other = DYNAMIC_DOWNCAST(CDlgToolBarBase, it->second);
        return other && other->IsBarOpen() ? kBarMenuChecked : 0;
    }
    return 0;
}

BOOL CDlgToolBarBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam marks a menu or accelerator command; control notifications carry their window
    // there and go to the base class.
    const UINT id = LOWORD(wParam);
    if (lParam == 0 && id >= kBarClose && id <= kBarLastCommand) {
        OnBarCommand(id);
        return TRUE;
    }
    return CDialogBarBase::OnCommand(wParam, lParam);
}

void CDlgToolBarBase::BuildBarMenu(CMenu& menu)
{
    const auto add = [&](UINT id, const char* text) { menu.AppendMenu(MF_STRING | IsBarCommandChecked(id), id, text); };
    if (IsBarOpen())
        add(kBarClose, "关闭");
    else
        add(kBarOpen, "打开");
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    if (IsResizable()) {
        add(kBarZoom30, "放大到30%");
        add(kBarZoom50, "放大到50%");
        add(kBarZoom75, "放大到75%");
        add(kBarZoom100, "放大到100%");
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    }
    add(kBarDockTop, "位于上部");
    add(kBarDockBottom, "位于下部");
    if (!DYNAMIC_DOWNCAST(CDlgToolBarStatus, this)) {  // the status bar stays at the top or the foot
        add(kBarDockLeft, "位于左边");
        add(kBarDockRight, "位于右边");
    }
}

void CDlgToolBarBase::ShowBarMenu()
{
    CQuorMenu menu;
    menu.CreatePopupMenu();
    BuildBarMenu(menu);
    CPoint at;
    ::GetCursorPos(&at);
    // The bar itself owns the menu, so the chosen command comes back to its OnCommand.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, this);
}

// ------------------------------------------------------------------ page kinds and keys

void CDlgToolBarBase::OnPageKindChanged(int show, int pageKind, const void*)
{
    const SideDock* dock = DockOfSide(SideFlag());
    // The last kind is shared by the bars, so of several bars told of the same new kind in turn,
    // only the first sees a change.
    const bool kindChanged = pageKind != g_lastBarPageKind;
    if (kindChanged) {
        if (pageKind == 3 || pageKind == 4 || pageKind == 15)
            m_nSideFlags |= kBarChangedKind;
        else
            m_nSideFlags &= ~kBarChangedKind;
        g_lastBarPageKind = pageKind;
    }
    if (!dock)
        return;
    const int size = SizeAcross();
    if (show) {
        if (!kindChanged && size > 1)
            return;
        // kBarUseRemembered is borrowed for one Redock and put back afterwards: a bar at size 250
        // is docked with its remembered size, while one closed to 1 reopens at the default size
        // unless the flag was already on.
        const int32_t before = m_nSideFlags & kBarUseRemembered;
        if (size != 1)
            m_nSideFlags |= kBarUseRemembered;
        OnBarCommand(dock->command);
        m_nSideFlags = (m_nSideFlags & ~kBarUseRemembered) | before;
        return;
    }
    if (kindChanged || size != 1)
        OnBarCommand(kBarClose);
}

BOOL CDlgToolBarBase::PreTranslateMessage(MSG* pMsg)
{
    // Keys typed in a bar go to the page view, but presses of Up and Down stay with the bar.
    // Returning TRUE ends the message here, so it is not handled a second time.
    const bool key = (pMsg->message == WM_KEYDOWN && pMsg->wParam != VK_UP && pMsg->wParam != VK_DOWN) ||
                     pMsg->message == WM_CHAR;
    if (key && GetBarServices().activatePageView)
        if (CWnd* view = GetBarServices().activatePageView(); view && view->m_hWnd) {
            view->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    return CDialogBarBase::PreTranslateMessage(pMsg);
}

ControlBarMap* GetBarMap(CWnd* bar)
{
    CWnd* parent = bar ? bar->GetParent() : nullptr;
    return parent && GetBarServices().barMapOf ? GetBarServices().barMapOf(parent) : nullptr;
}

BarServices& GetBarServices()
{
    // One object shared by the bars and changed through the returned reference. A hook can be
    // unset, so the callers here test it before calling.
    static BarServices services;
    return services;
}
