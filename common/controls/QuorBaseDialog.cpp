/*
 * Gives a dialog a self-painted caption and a modal loop of its own. OnCreate sets the frame
 * sizes, OnNcCalcSizeMessage applies them, and DrawCaption works out where the buttons are; the
 * hit test and the click handler read that position, so it has to be drawn before they can find a
 * button. DoModal runs RunModalLoopEx directly, while ShowDialog starts it for an existing window
 * by a posted message. Both loops run until ContinueModal fails.
 */
#include "QuorBaseDialog.h"

#include <memory>

#include "FontFactory.h"
#include "KxDataTip.h"
#include "SkinBitmap.h"
#include "SkinCaption.h"
#include "RegisteredMessages.h"
#include "SysPath.h"
#include "WriteReadStandardConfig.h"
#include "kxplat/Resources.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Text.h"
#include "kxplat/WinApp.h"
#include "kxplat/WindowDc.h"

namespace basedialog {

constexpr int kCaptionHeight = 55;
constexpr WPARAM kIconSmall = 0;
constexpr WPARAM kIconBig = 1;
constexpr int kCloseRightMargin = 10;
constexpr int kButtonGap = 5;
// The context-help strip: 16 px wide, ending 58 px left of the window's right edge.
constexpr int kHelpStripRight = 58;
constexpr int kHelpStripWidth = 16;
constexpr COLORREF kCaptionTextColour = 0xC8C8C8;
constexpr UINT kModalLoopFlags = WF_MODALLOOP | WF_CONTINUEMODAL;

// A caption picture: its hot state, its distance left of the close
// picture, and the flag that shows it (none: always).
struct CaptionPicture {
    int hotState;
    int leftOfClose;
    const char* normal;
    const char* hot;
    BOOL CQuorBaseDialog::*shownBy;
};

// The distances have to agree with the rectangles of GetCaptionButtonRect, or clicks miss the
// pictures. There they come from the button width and the gap: a width of 21 gives 21 + 5 = 26 and
// 2 * 21 + 2 * 5 = 52.
const CaptionPicture kPictures[] = {
    {kCaptionCloseHot, 0, "关闭.bmp", "关闭2.bmp", nullptr},
    {kCaptionMaximizeHot, 26, "最大.bmp", "最大2.bmp", &CQuorBaseDialog::m_bMaximizeBox},
    {kCaptionMinimizeHot, 52, "最小.bmp", "最小2.bmp", &CQuorBaseDialog::m_bMinimizeBox},
};

// Messages after which the loop counts as idle again.
bool IsIdleMessage(const MSG& msg) { return msg.message != WM_PAINT && msg.message != WM_SYSTIMER; }

}  // namespace basedialog

IMPLEMENT_DYNAMIC(CQuorBaseDialog, CDialog)

BEGIN_MESSAGE_MAP(CQuorBaseDialog, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_NCPAINT()
    ON_WM_DESTROY()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_HELP, &CQuorBaseDialog::OnHelpMessage)
    ON_COMMAND(IDHELP, &CQuorBaseDialog::OnHelpButton)
    ON_REGISTERED_MESSAGE(g_msgOpenDataTip, &CQuorBaseDialog::OnOpenDataTip)
    ON_MESSAGE(WM_NCACTIVATE, &CQuorBaseDialog::OnNcActivateMessage)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_MESSAGE(WM_NCCALCSIZE, &CQuorBaseDialog::OnNcCalcSizeMessage)
    ON_MESSAGE(WM_SETTEXT, &CQuorBaseDialog::OnSetTextMessage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CQuorBaseDialog::CQuorBaseDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent)
{
    // The template's id doubles as the help id, which GetHelpKey puts into the key.
    m_nIDHelp = nIDTemplate;
}

CQuorBaseDialog::~CQuorBaseDialog()
{
    m_buttonMap.UnsubclassAll(m_hWnd);
    m_ppOwnerRef = nullptr;  // the object is going already: PostNcDestroy must not delete it
    // The derived part is already gone, so virtual calls made while the window is destroyed reach
    // this class's versions, not a derived one's.
    if (m_hWnd)
        DestroyWindow();
}

// ------------------------------------------------------------------ creation and frame

int CQuorBaseDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Passing on -1 makes the creation of the window fail.
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_nCaptionHeight = basedialog::kCaptionHeight;
    m_nBorderLeft = m_nBorderBottom = m_nBorderRight = 0;
    // Done at creation, since the frame calculation, the painting and the hit tests all read these
    // three flags.
    TakeSkinStyle(*this, WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, m_bMinimizeBox, m_bMaximizeBox, m_bCaption);
    return 0;
}

LRESULT CQuorBaseDialog::OnNcCalcSizeMessage(WPARAM wParam, LPARAM lParam)
{
    // Only with a non-zero wParam does lParam point to NCCALCSIZE_PARAMS; otherwise it is a plain
    // rectangle and the cast below would be wrong.
    if (wParam && m_bCaption && lParam) {
        SkinFrameDeltas deltas;
        // The proposed window rectangle is changed before Default, which then derives the client
        // area from it. The deltas are kept for the caption strip in GetCaptionButtonRect.
        AdjustSkinFrame({m_nCaptionHeight, m_nBorderLeft, m_nBorderBottom, m_nBorderRight},
                        reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0], deltas);
        m_nLeftDelta = deltas.left;
        m_nTopDelta = deltas.top;
        m_nRightDelta = deltas.right;
        m_nBottomDelta = deltas.bottom;
    }
    return Default();
}

void CQuorBaseDialog::OnSize(UINT, int, int)
{
    Default();
    // A window region does not grow or shrink with the window, so it is set again after each size
    // change.
    SetWindowRectRegion(this);
}

HBRUSH CQuorBaseDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor != CTLCOLOR_STATIC)
        return brush;
    // Static controls get no background of their own, so the dialog's face shows through behind
    // their text.
    pDC->SetBkMode(TRANSPARENT);
    return HBRUSH(::GetStockObject(NULL_BRUSH));
}

// ------------------------------------------------------------------ the caption

LRESULT CQuorBaseDialog::OnSetTextMessage(WPARAM, LPARAM)
{
    // Default stores the new text first; the frame repaint then reads it back in DrawCaption.
    const LRESULT result = Default();
    // The skin draws the caption without the system's caption style, so
    // nothing else repaints it for a new text.
    if (m_bCaption)
        RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return result;
}

void CQuorBaseDialog::OnNcPaint()
{
    // The system's frame comes first, so that the skin is painted over it and not the other way
    // round.
    Default();
    DrawCaption(kCaptionNormal);
}

LRESULT CQuorBaseDialog::OnNcActivateMessage(WPARAM, LPARAM)
{
    Default();
    DrawCaption(kCaptionNormal);
    // TRUE lets the activation change go on; FALSE could hold back a deactivation.
    return TRUE;
}

void CQuorBaseDialog::OnPaint()
{
    CPaintDC dc(this);
    Default();
    DrawCaption(kCaptionNormal);
}

// Returns a pointer to one shared rectangle that the next call overwrites, so test the point
// before asking for another button. The size and place come from the last DrawCaption.
CRect* CQuorBaseDialog::GetCaptionButtonRect(const RECT& rcWindow, UINT nKind)
{
    CRect client;
    GetClientRect(&client);
    const int h = (rcWindow.bottom - rcWindow.top) - client.Height();
    const int w = m_rcButton.Width();
    const int hb = m_rcButton.Height();
    // m_ptClose counts from the top of the window, the result from the top of the client area.
    // With y 17 and a frame height of 55, top is -38: the caption lies at negative heights.
    const int top = m_ptClose.y - h;
    switch (nKind) {
    case kCaptionClose: m_rcHit.SetRect(m_ptClose.x, top, m_ptClose.x + w, top + hb); break;
    case kCaptionMinimize: {
        const int left = m_ptClose.x - 2 * w - 2 * basedialog::kButtonGap;
        m_rcHit.SetRect(left, top, left + w, top + hb);
        break;
    }
    case kCaptionMaximize: {
        const int left = m_ptClose.x - w - basedialog::kButtonGap;
        m_rcHit.SetRect(left, top, left + w, top + hb);
        break;
    }
    case kCaptionStrip:
        m_rcHit.SetRect(client.left + m_nLeftDelta, client.top - m_nTopDelta, client.right - m_nRightDelta, 0);
        break;
    // No point lies in an empty rectangle, so an unknown kind is never hit.
    default: m_rcHit.SetRectEmpty(); break;
    }
    return &m_rcHit;
}

// Composes the whole caption in a memory bitmap and copies it in one step, so the partly drawn
// stages never show. Called for painting and also on each hit test, to change the hot button.
void CQuorBaseDialog::DrawCaption(int nState)
{
    if (!m_hWnd)
        return;
    CWindowDC dc(this);
    CRect client, window;
    GetSkinFrameRects(*this, client, window);
    // Limits drawing to the frame; the final copy spans the whole window and would otherwise run
    // over the controls.
    dc.ExcludeClipRect(&client);
    dc.IntersectClipRect(&window);
    m_rcButton.SetRect(0, 0, kCaptionButtonWidth, kCaptionButtonHeight);
    // No room above the client area means no caption to paint; m_ptClose then keeps its earlier
    // value.
    if (client.top <= 0)
        return;
    m_ptClose = CPoint(client.right - kCaptionButtonWidth - basedialog::kCloseRightMargin,
                       client.top / 2 - kCaptionButtonHeight / 2);

    CDC memory;
    CBitmap picture;
    if (!memory.CreateCompatibleDC(&dc) || !picture.CreateCompatibleBitmap(&dc, client.right, client.top))
        return;
    CBitmap* oldBitmap = memory.SelectObject(&picture);
    DrawFaceBitmap(&memory, 0, 0, window.right, window.bottom, "toolbar_back.bmp", kCaptionFace);

    std::string text;
    GetWindowText(text);
    if (!text.empty()) {
        memory.SetBkMode(TRANSPARENT);
        std::unique_ptr<CFont> font(CreateFontByName("宋体", 13, 0));
        CFont* oldFont = font ? memory.SelectObject(font.get()) : nullptr;
        memory.SetTextColor(basedialog::kCaptionTextColour);
        // A 13 px line around the middle: a caption of 55 gives 27 - 6 = 21 to 34.
        CRect textRect(7, client.top / 2 - 6, window.right, client.top / 2 - 6 + 13);
        if (m_bShowIcon) {
            if (const HICON icon = KxLoadIconResource(kCaptionIconId))
                memory.DrawIcon(1, 0, icon);
            // The text makes room for the icon even when it could not be loaded.
            textRect.OffsetRect(25, 0);
        }
        memory.DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER);
        // The font is deleted at the end of this block and must not still be selected then.
        if (font)
            memory.SelectObject(oldFont);
    }

    const auto drawPicture = [&](const basedialog::CaptionPicture& p, bool hot) {
        if (p.shownBy && !(this->*p.shownBy))
            return;
        DrawFaceBitmap(&memory, m_ptClose.x - p.leftOfClose, m_ptClose.y, kCaptionButtonWidth, kCaptionButtonHeight,
                       hot ? p.hot : p.normal, kCaptionFace);
    };
    for (const auto& p : basedialog::kPictures)
        drawPicture(p, false);
    // A hot state paints its picture over the normal one from the first pass; kCaptionButtonsAgain
    // paints the normal pictures once more.
    for (const auto& p : basedialog::kPictures)
        if (nState == kCaptionButtonsAgain || nState == p.hotState)
            drawPicture(p, nState == p.hotState);

    dc.BitBlt(0, 0, window.Width(), window.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory DC, so it has to be released from it first.
    memory.SelectObject(oldBitmap);
}

// Also works as the hover handler: each pointer position redraws the buttons, with the one under
// the pointer hot. Buttons answer HTCAPTION like the rest of the strip, so OnNcLButtonDown has to
// find them again by position.
LRESULT CQuorBaseDialog::OnNcHitTest(CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    // The button rectangles are in client coordinates, while the message brings screen
    // coordinates.
    ScreenToClient(&point);
    struct Target {
        UINT kind;
        bool present;
        int hotState;
    };
    const Target targets[] = {
        {kCaptionClose, true, kCaptionCloseHot},
        {kCaptionMinimize, m_bMinimizeBox != FALSE, kCaptionMinimizeHot},
        {kCaptionMaximize, m_bMaximizeBox != FALSE, kCaptionMaximizeHot},
    };
    for (const Target& t : targets) {
        if (t.present && GetCaptionButtonRect(window, t.kind)->PtInRect(point)) {
            DrawCaption(kCaptionButtonsAgain);
            DrawCaption(t.hotState);
            return HTCAPTION;
        }
    }
    // Tested after the buttons, which lie inside the strip and would otherwise never turn hot.
    if (m_bCaption && GetCaptionButtonRect(window, kCaptionStrip)->PtInRect(point)) {
        DrawCaption(kCaptionButtonsAgain);
        return HTCAPTION;
    }
    // Off the caption, this takes back a hot picture left from the previous position.
    DrawCaption(kCaptionButtonsAgain);
    return Default();
}

void CQuorBaseDialog::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    if ((GetExStyle() & WS_EX_CONTEXTHELP) && nHitTest != UINT(HTHELP)) {
        CRect help = window;
        // For a window ending at x 1000 the strip runs from 926 to 942, in screen coordinates like
        // the point.
        help.right -= basedialog::kHelpStripRight;
        help.left = help.right - basedialog::kHelpStripWidth;
        if (help.PtInRect(point))
            nHitTest = HTHELP;
    }
    CPoint client = point;
    ScreenToClient(&client);
    // The commands are posted, so this handler is finished before the dialog closes or changes its
    // size.
    if (GetCaptionButtonRect(window, kCaptionClose)->PtInRect(client))
        PostMessage(WM_CLOSE);
    else if (m_bMinimizeBox && GetCaptionButtonRect(window, kCaptionMinimize)->PtInRect(client))
        PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    else if (m_bMaximizeBox && GetCaptionButtonRect(window, kCaptionMaximize)->PtInRect(client))
        PostMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE);

    if (nHitTest != UINT(HTHELP)) {
        // Lets the system go on with the press, such as dragging the window by its caption.
        Default();
        return;
    }
    std::string key;
    // Asks the dialog itself for its help key. The call returns only after the handler has written
    // the string, so the address of a local is good here; a posted message would outlive it.
    SendMessage(g_msgOpenDataTip, 0, reinterpret_cast<LPARAM>(&key));
    if (key.empty())
        return;
    const std::string text = GetHelpTipText(GetSysPath(SysPathSetting) + "HelpID.cfg", "[" + key + "]");
    ShowDataTip(point.x, point.y, "", text, kTipAtOnce, AfxGetMainWnd(), FALSE);
}

// ------------------------------------------------------------------ help

std::string CQuorBaseDialog::GetHelpKey() const
{
    // A module name "Abc" and the id 120 give "Abc-120".
    return kx::Format("%s-%i", GetModuleShortName().c_str(), int(m_nIDHelp));
}

// One message with two meanings. With its own number as wParam it runs the modal loop, lParam
// being the loop flags; otherwise lParam is a string to receive the help key. Registered numbers
// start at 0xC000, so the wParam 0 of a key request cannot be mistaken for the first.
LRESULT CQuorBaseDialog::OnOpenDataTip(WPARAM wParam, LPARAM lParam)
{
    if (wParam == g_msgOpenDataTip) {
        RunModalLoopEx(DWORD(lParam));
        return 0;
    }
    if (!lParam)
        return 0;
    *reinterpret_cast<std::string*>(lParam) = GetHelpKey();
    return lParam;
}

LRESULT CQuorBaseDialog::OnHelpMessage(WPARAM, LPARAM lParam)
{
    return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
}

BOOL CQuorBaseDialog::OnHelpInfo(HELPINFO*) { return TRUE; }

void CQuorBaseDialog::OnHelpButton() {}

BOOL CQuorBaseDialog::PreTranslateMessage(MSG* pMsg)
{
    // Plain F1 is swallowed here; with Shift held, the high bit of the key state, it goes on.
    if (pMsg->message == WM_KEYF1 && !(::GetKeyState(VK_SHIFT) & 0x8000))
        return TRUE;
    // Accelerators come before the base class, so a key that is also a dialog key goes to the
    // accelerator.
    if (m_hAccel && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST
        && ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// ------------------------------------------------------------------ start-up and end

BOOL CQuorBaseDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (AfxGetApp()) {
        if (const HICON icon = KxLoadIconResource(kDialogIconId)) {
            SendMessage(WM_SETICON, basedialog::kIconBig, LPARAM(icon.id));
            SendMessage(WM_SETICON, basedialog::kIconSmall, LPARAM(icon.id));
        }
    }
    // Has to follow the base call, and is undone in OnDestroy and in the destructor.
    m_buttonMap.SubclassChildButtons(m_hWnd);
    return TRUE;
}

void CQuorBaseDialog::OnDestroy()
{
    // The parent gets WM_DESTROY before its children, so the buttons still exist here.
    m_buttonMap.UnsubclassAll(m_hWnd);
    ShowDataTip(0, 0, "", "", 0, this, TRUE);
    CDialog::OnDestroy();
}

void CQuorBaseDialog::OnOK()
{
    // Ending a dialog does not destroy a modeless window. DestroyWindow does, and through
    // PostNcDestroy it also deletes the object, so nothing may use it after this call.
    if (IsModelessSelfDeleting())
        DestroyWindow();
    else
        CDialog::OnOK();
}

void CQuorBaseDialog::OnCancel()
{
    // Runs on both paths while the window still exists.
    BeforeCancel();
    if (IsModelessSelfDeleting())
        DestroyWindow();
    else
        CDialog::OnCancel();
}

void CQuorBaseDialog::PostNcDestroy()
{
    BeforePostNcDestroy();
    if (!IsModelessSelfDeleting()) {
        CDialog::PostNcDestroy();
        return;
    }
    *m_ppOwnerRef = nullptr;
    // The owner's pointer is already null, so no one is left holding a dead address. The object
    // must have been made with new, and no member may be touched after this.
    delete this;
}

BOOL CQuorBaseDialog::CreateModeless() { return FALSE; }
void CQuorBaseDialog::BeforePostNcDestroy() {}
void CQuorBaseDialog::BeforeCancel() {}

// ------------------------------------------------------------------ showing and the modal loop

void CQuorBaseDialog::ShowAnimated(int nCmd)
{
    // No animated show exists here; the window shows plainly and repaints whole.
    ShowWindow(nCmd);
    Invalidate(TRUE);
}

BOOL CQuorBaseDialog::AnimateShowWindow(int nCmd)
{
    // Hiding, minimizing and show mode 2 bypass the special cases below and return what ShowWindow
    // returned; the other paths return TRUE for a live window.
    if (m_nShowMode == 2 || nCmd == SW_HIDE || nCmd == SW_MINIMIZE)
        return ShowWindow(nCmd);
    if (!::IsWindow(m_hWnd))
        return FALSE;
    // A minimized window is restored, whatever command was given.
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    else if (IsZoomed())
        ShowWindow(nCmd);
    else
        ShowAnimated(nCmd);
    return TRUE;
}

INT_PTR CQuorBaseDialog::DoModal()
{
    const KxDialogResource* dialogTemplate = FindTemplate();
    if (!dialogTemplate)
        return -1;
    // A handler may end the dialog during its creation; the loop is then skipped.
    if (CreateModal() && ContinueModal()) {
        const DWORD flags = DWORD(MLF_SHOWONIDLE) | ((dialogTemplate->style & DS_NOIDLEMSG) ? DWORD(MLF_NOIDLEMSG) : 0u);
        RunModalLoopEx(flags);
        // Hidden before it is destroyed, unless a handler in the loop has destroyed it already.
        if (::IsWindow(m_hWnd))
            SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    DestroyModal();
    return m_nModalResult;
}

// Alternates between an idle phase, while the queue is empty, and a message phase. Returns the
// modal result, or -1 when the program is quitting. ContinueModal is tested after each step that
// runs handlers, since any of them may end the dialog.
int CQuorBaseDialog::RunModalLoopEx(DWORD dwFlags)
{
    // The first showing waits for the idle phase, and only if the window is not visible yet.
    bool showIdle = (dwFlags & MLF_SHOWONIDLE) && !IsWindowVisible();
    const HWND parent = GetParentHwnd() ? GetParentHwnd() : KxSafeHwnd(GetOwner());
    m_nFlags |= basedialog::kModalLoopFlags;
    bool idle = true;
    LONG idleCount = 0;
    const auto showOnIdle = [&] {
        if (m_nShowMode == 2 || IsZoomed())
            ShowWindow(SW_SHOWNORMAL);
        else if (IsIconic())
            ShowWindow(SW_RESTORE);
        else
            ShowAnimated(SW_SHOWNORMAL);
        UpdateWindow();
        showIdle = false;
    };
    MSG msg;
    for (;;) {
        while (idle && !::PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
            if (showIdle)
                showOnIdle();
            // The count is 0 only in the first round, so the parent hears of each idle period
            // once.
            if (!(dwFlags & MLF_NOIDLEMSG) && parent && idleCount == 0)
                ::SendMessage(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, LPARAM(m_hWnd.id));
            // A zero answer ends the idle phase; any other asks for another round with a higher
            // count.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = false;
            if (!ContinueModal())
                break;
        }
        do {
            // Input arrives while waiting; a handler that ends the loop is seen here.
            while (ContinueModal() && !::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
                ::WaitMessage();
            if (!ContinueModal())
                break;
            // The message has been taken off the queue, so it is posted again for the outer loop,
            // which would otherwise never learn that the program is ending.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(int(msg.wParam));
                m_nFlags &= ~basedialog::kModalLoopFlags;
                return -1;
            }
            ::DispatchMessage(&msg);
            // A queue that never runs empty would keep the window hidden; a system timer or system
            // key shows it anyway.
            if (showIdle && (msg.message == WM_SYSTIMER || msg.message == WM_SYSKEYDOWN))
                showOnIdle();
            if (!ContinueModal())
                break;
            // Paint and system timer messages do not start a new idle period, as they would set
            // off the idle work again and again.
            if (basedialog::IsIdleMessage(msg)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE));
        if (!ContinueModal())
            break;
    }
    m_nFlags &= ~basedialog::kModalLoopFlags;
    return m_nModalResult;
}

int CQuorBaseDialog::ShowDialog(int nCmd)
{
    // Without a window this runs the whole dialog and returns its result; with one, the commands
    // below return 0 at once.
    if (!m_hWnd) {
        m_nFlags = WF_CONTINUEMODAL;
        return int(DoModal());
    }
    switch (nCmd) {
    case kShowDialogClose:
        m_nShowMode = 1;
        // Inside a loop, ending it is enough. Otherwise the base version is called by name, which
        // passes by this class's OnCancel and its BeforeCancel step.
        if (m_nFlags & WF_CONTINUEMODAL)
            EndModalLoop(IDCANCEL);
        else
            CDialog::OnCancel();
        return 0;
    case kShowDialogCommand:
        m_nShowMode = 1;
        EndModalLoop(IDOK);
        return 0;
    case SW_HIDE:
    case SW_MINIMIZE:
        // Clearing the flags also ends a loop that is still running, at its next check.
        m_nFlags &= ~basedialog::kModalLoopFlags;
        AnimateShowWindow(nCmd);
        return 0;
    case SW_SHOWNORMAL: case SW_SHOWMINIMIZED: case SW_SHOWMAXIMIZED: case SW_SHOWNOACTIVATE: case SW_SHOW: {
        m_nFlags = WF_CONTINUEMODAL;
        // Removes the result of an earlier showing; -1 stands until the dialog is ended again.
        m_nModalResult = -1;
        AnimateShowWindow(nCmd);
        m_nFlags &= ~basedialog::kModalLoopFlags;
        SetFocus();
        // The loop is not run here: OnOpenDataTip starts it when this message is dispatched, after
        // ShowDialog has returned to its caller. The lParam carries the loop flags.
        PostMessage(g_msgOpenDataTip, g_msgOpenDataTip, MLF_NOIDLEMSG | MLF_SHOWONIDLE);
        if (m_nShowMode == 1 && ::IsWindow(m_hWnd))
            DestroyWindow();
        return 0;
    }
    default: return 0;
    }
}

void CQuorBaseDialog::StopModalLoop(int)
{
    // With no flag left, ContinueModal fails and the loop leaves at its next check. The argument
    // is not used and m_nModalResult keeps its value.
    m_nFlags = 0;
    if (::IsWindow(m_hWnd))
        SendMessage(WM_NULL);
}
