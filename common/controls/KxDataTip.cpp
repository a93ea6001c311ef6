/*
 * Shows one floating tip with a title strip, a multi-line text area and two buttons, for locking
 * and closing. A request goes through ShowTip, which stores the anchor and text, measures them in
 * LayoutText and then either calls Popup at once or starts a timer whose tick calls it.
 * Thread-wide mouse and keyboard hooks find the visible tip through the shared record and hide it
 * when the user moves on. That record also holds the colour pointers, the line size and the hold
 * margins, while fonts and windows belong to the tip object. LayoutText must run before Popup,
 * which uses its width and height.
 */
#include "KxDataTip.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ControlResources.h"
#include "FontFactory.h"
#include "QuorButton.h"
#include "RegisteredMessages.h"
#include "SysPath.h"
#include "kxplat/Edit.h"
#include "kxplat/Profile.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Text.h"
#include "kxplat/WinApp.h"
#include "kxplat/WindowDc.h"

namespace datatip {

constexpr int kTitleHeight = 15;
constexpr int kMinWidth = 130;
constexpr int kMouseOffset = 14;
constexpr int kHoldMargin = 10;
constexpr int kGrowX = 4;
constexpr int kGrowY = 2;
constexpr int kEdgeGap = 12;
constexpr int kButtonSide = 14;
constexpr UINT kTextAreaId = 10001;
constexpr DWORD kTextAreaStyle = 0x50201044;  // child, visible, vertical scroll, multi-line, auto-scroll, want return
constexpr UINT_PTR kShowTimerId = 1;
constexpr UINT kAnchoredDelay = 250;
constexpr UINT kFirstButtonCommand = 4096;
constexpr UINT kLastButtonCommand = 4352;
constexpr size_t kMaxTipBytes = 255;
constexpr const char* kLockTip = "打开总是显示锁定";
constexpr const char* kUnlockTip = "取消总是显示锁定";
constexpr const char* kCloseTip = "关闭提示";

// What every tip shares: the colour sources, the hold margins of the last
// request and the measured line size.
struct Shared {
    COLORREF* textBk = nullptr;
    COLORREF* text = nullptr;
    COLORREF* titleBk = nullptr;
    COLORREF* titleText = nullptr;
    COLORREF sysInfoBk = 0;
    COLORREF sysInfoText = 0;
    int holdX = 0;
    int holdY = 0;
    CSize line{16, 16};
    CKxDataTip* shown = nullptr;
    // Counts the living tip objects; the hooks are set with the first and removed with the last.
    int tips = 0;
    HHOOK keyboardHook;
    HHOOK mouseHook;
};

Shared& S()
{
    static Shared shared;
    return shared;
}

// Returns a pointer so that a chosen colour is read afresh at each use. Without one the system
// colour is fetched again on each call, which follows a change of the system colours.
COLORREF* Source(COLORREF* chosen, COLORREF& fallback, int sysColour)
{
    if (chosen)
        return chosen;
    fallback = ::GetSysColor(sysColour);
    return &fallback;
}

// The caller owns the result. Null means that there was no font to copy, and SetStyle then keeps
// its present one.
CFont* CopyFont(CFont* font)
{
    LOGFONT lf{};
    if (!font || !font->GetLogFont(&lf))
        return nullptr;
    auto* copy = new CFont;
    copy->CreateFontIndirect(&lf);
    return copy;
}

// A multi-line edit breaks lines at CR LF, so "a\rb" becomes "a\r\nb". The input is expected to
// use a bare CR; an LF already present would be doubled.
std::string TextWithBreaks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\r')
            out += '\n';
    }
    return out;
}

// The tip's text for a dialog control: DialogTip.cfg under the dialog's key
// and the control id, filled with the caption when missing.
bool CompleteControlTexts(CWnd* control, std::string& title, std::string& text)
{
    if (title.empty())
        control->GetWindowText(title);
    if (!text.empty())
        return true;
    // The control id in decimal is the entry name, and the dialog supplies the section name by
    // writing into the string passed below. A dialog that gives no key gets no tip.
    const std::string entry = kx::Format("%i", control->GetDlgCtrlID());
    std::string key;
    if (CWnd* parent = control->GetParent())
        parent->SendMessage(g_msgOpenDataTip, 0, reinterpret_cast<LPARAM>(&key));
    if (key.empty())
        return false;
    const std::string file = GetSysPath(SysPathSetting) + "DialogTip.cfg";
    char value[kMaxTipBytes + 1] = {};
    ::GetPrivateProfileString(key.c_str(), entry.c_str(), "", value, sizeof value, file.c_str());
    text = value;
    // A missing entry is written with the caption, which leaves a line in the file for someone to
    // fill in. For a button "Save" the file gets "Save"; the next call reads it back, finds it
    // equal to the title and clears it. Either way the text is empty and ShowDataTip shows nothing
    // until the entry is changed.
    if (text.empty())
        ::WritePrivateProfileString(key.c_str(), entry.c_str(), title.c_str(), file.c_str());
    // "\r" in the file starts a new line.
    for (size_t at = text.find("\\r"); at != std::string::npos; at = text.find("\\r", at + 1))
        text.replace(at, 2, "\r");
    if (kx::EqualsNoCase(text, title))
        text.clear();
    return true;
}

}  // namespace datatip

UINT CKxDataTip::s_nShowDelay = 800;
int CKxDataTip::s_nMaxLines = 8;

LRESULT DataTipMouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    CKxDataTip* tip = datatip::S().shown;
    // The tip is asked, not hidden outright, because lock state, flags and position decide. The
    // message is passed on in each case, so the hook watches the mouse without taking anything
    // from the window below.
    if (code == HC_ACTION && tip && ::IsWindow(tip->m_hWnd)) {
        const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (tip->HidesOnMouse(UINT(wParam), info->pt))
            tip->Hide();
    }
    return ::CallNextHookEx(datatip::S().mouseHook, code, wParam, lParam);
}

LRESULT DataTipKeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
    CKxDataTip* tip = datatip::S().shown;
    // Unlike the mouse hook this one does not ask about the lock, so a key closes a locked tip
    // too. Releases count as well as presses, since lParam is not examined; F1 and Shift are the
    // exceptions.
    if (code == HC_ACTION && tip && wParam != WPARAM(VK_F1) && wParam != WPARAM(VK_SHIFT))
        tip->Hide();
    return ::CallNextHookEx(datatip::S().keyboardHook, code, wParam, lParam);
}

IMPLEMENT_DYNCREATE(CKxDataTip, CWnd)

BEGIN_MESSAGE_MAP(CKxDataTip, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_NCHITTEST()
    ON_WM_CTLCOLOR()
    ON_COMMAND_RANGE(datatip::kFirstButtonCommand, datatip::kLastButtonCommand, &CKxDataTip::OnTipCommand)
    ON_REGISTERED_MESSAGE(g_msgOpenDataTip, &CKxDataTip::OnOpenDataTip)
END_MESSAGE_MAP()

CKxDataTip::CKxDataTip()
    : m_pTitleFont(CreateFontByName("Arial", 12, kFontBold)), m_pTextFont(CreateFontByName("Arial", 12, 0))
{
    datatip::Shared& s = datatip::S();
    // The hooks cover the calling thread, so the tip has to be created on the thread that runs the
    // windows it serves.
    if (s.tips++ == 0) {
        s.keyboardHook = ::SetWindowsHookEx(WH_KEYBOARD, DataTipKeyboardHook, nullptr, GetCurrentThreadId());
        s.mouseHook = ::SetWindowsHookEx(WH_MOUSE, DataTipMouseHook, nullptr, GetCurrentThreadId());
    }
}

CKxDataTip::~CKxDataTip()
{
    // The window goes while the object is still complete, because the base destructor would no
    // longer reach the buttons and text area.
    DestroyWindow();
    datatip::Shared& s = datatip::S();
    // The hooks read this pointer on each event, so it must not outlive the tip.
    if (s.shown == this)
        s.shown = nullptr;
    if (--s.tips == 0) {
        ::UnhookWindowsHookEx(s.keyboardHook);
        ::UnhookWindowsHookEx(s.mouseHook);
        s.keyboardHook = s.mouseHook = HHOOK();
    }
}

BOOL CKxDataTip::Create(CWnd* pParent, DWORD dwFlags)
{
    (void)pParent;  // the tip has no owner: it must not hide with any window
    RegisterControlResources();
    m_dwFlags = dwFlags;
    // The window starts with a height of zero; LayoutText and MoveTip give it its size at the
    // first request.
    m_nWidth = datatip::kMinWidth;
    m_nHeight = 0;
    m_brushBack.DeleteObject();
    // The brush holds a copy of the colour value, whereas the painting code reads the colour
    // through the pointer.
    m_brushBack.CreateSolidBrush(*GetTextBkColor());
    static const LPCSTR className =
        AfxRegisterWndClass(CS_SAVEBITS | CS_DBLCLKS, KxLoadStandardCursor(IDC_ARROW), GetSysColorBrush(COLOR_INFOBK));
    if (!CreateEx(WS_EX_TOOLWINDOW, className, "", WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0,
                  datatip::kMinWidth, 0, HWND(), 0))
        return FALSE;
    m_bCreated = TRUE;
    m_pTextArea = std::make_unique<CEdit>();
    m_pTextArea->Create(datatip::kTextAreaStyle, CRect(0, 0, datatip::kMinWidth, 0), this, datatip::kTextAreaId);
    m_pTextArea->SetFont(m_pTextFont.get());
    CreateTipButton(kTipLockButton);
    CreateTipButton(kTipCloseButton);
    return TRUE;
}

BOOL CKxDataTip::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    if (m_nShowTimer)
        KillTimer(std::exchange(m_nShowTimer, 0));
    // The child controls are released while their parent window still exists.
    DestroyTipButtons();
    m_pTextArea.reset();
    m_bCreated = FALSE;
    return CWnd::DestroyWindow();
}

void CKxDataTip::CreateTipButton(UINT nID)
{
    CRect client;
    GetClientRect(&client);
    const bool lock = nID == kTipLockButton;
    // The lock button sits at the left end of the title strip and the close button at the right
    // end, where OnSize keeps it as the width changes.
    const int left = lock ? 0 : client.right - datatip::kButtonSide;
    auto button = std::make_unique<CQuorButton>();
    button->Create("", WS_CHILD | WS_VISIBLE, CRect(left, 0, left + datatip::kButtonSide, datatip::kButtonSide),
                   this, nID);
    button->m_nBorderStyle = kButtonNoFrame;
    button->SetBitmapIDs(lock ? kTipUnlockedBitmapId : kTipCloseBitmapId, 0);
    button->SetTooltipText(lock ? datatip::kLockTip : datatip::kCloseTip);
    m_buttons[nID] = std::move(button);
}

void CKxDataTip::DestroyTipButtons() { m_buttons.clear(); }

CQuorButton* CKxDataTip::GetTipButton(UINT nID) const
{
    const auto it = m_buttons.find(nID);
    return it == m_buttons.end() ? nullptr : it->second.get();
}

void CKxDataTip::SetLock(bool locked)
{
    if (CQuorButton* lock = GetTipButton(kTipLockButton)) {
        // The picture shows the present state, while the tooltip names what a click would do next.
        lock->SetBitmapIDs(locked ? kTipLockedBitmapId : kTipUnlockedBitmapId, 0);
        lock->SetTooltipText(locked ? datatip::kUnlockTip : datatip::kLockTip);
        lock->Invalidate();
    }
    m_dwFlags = locked ? (m_dwFlags | kTipLocked) : (m_dwFlags & ~DWORD(kTipLocked));
}

void CKxDataTip::OnTipButton(UINT nID)
{
    // The lock button toggles, so a caller that wants the tip locked has to check IsLocked first,
    // as ShowTip does. Other ids in the command range are ignored.
    if (nID == kTipLockButton) {
        SetLock(!IsLocked());
    } else if (nID == kTipCloseButton) {
        SetLock(false);
        Hide();
    }
}

void CKxDataTip::OnTipCommand(UINT nID) { OnTipButton(nID); }

LRESULT CKxDataTip::OnOpenDataTip(WPARAM wParam, LPARAM lParam)
{
    // Here the message carries a DataTipRequest. CompleteControlTexts sends the same message to a
    // dialog with a std::string pointer, so what lParam means depends on the receiver.
    const auto* request = reinterpret_cast<const DataTipRequest*>(lParam);
    if (!request || request->text.empty())
        return 0;
    // With no flags set the two zeros are unused: ShowTip takes the cursor position. The window in
    // wParam supplies the area the tip should stay in.
    ShowTip(0, 0, request->title, request->text, CWnd::FromHandle(HWND(uint32_t(wParam))), 0);
    return 1;
}

// ------------------------------------------------------------------ colours and style

COLORREF* CKxDataTip::GetTextBkColor() { return datatip::Source(datatip::S().textBk, datatip::S().sysInfoBk, COLOR_INFOBK); }
COLORREF* CKxDataTip::GetTextColor() { return datatip::Source(datatip::S().text, datatip::S().sysInfoText, COLOR_INFOTEXT); }
COLORREF* CKxDataTip::GetTitleBkColor() { return datatip::Source(datatip::S().titleBk, datatip::S().sysInfoBk, COLOR_INFOBK); }
COLORREF* CKxDataTip::GetTitleTextColor()
{
    return datatip::Source(datatip::S().titleText, datatip::S().sysInfoText, COLOR_INFOTEXT);
}

int CKxDataTip::GetLineHeight() const { return datatip::S().line.cy; }

void CKxDataTip::SetStyle(CFont* pTextFont, CFont* pTitleFont, COLORREF* pTextBk, COLORREF* pText,
                          COLORREF* pTitleBk, COLORREF* pTitleText)
{
    datatip::Shared& s = datatip::S();
    // The pointers themselves are kept, so the caller's COLORREF variables must live as long as a
    // tip may use them. A null leaves the earlier choice in place.
    s.textBk = pTextBk ? pTextBk : s.textBk;
    s.text = pText ? pText : s.text;
    s.titleBk = pTitleBk ? pTitleBk : s.titleBk;
    s.titleText = pTitleText ? pTitleText : s.titleText;
    if (CFont* copy = datatip::CopyFont(pTextFont))
        m_pTextFont.reset(copy);
    if (CFont* copy = datatip::CopyFont(pTitleFont))
        m_pTitleFont.reset(copy);
    if (!pTextFont || !m_hWnd)
        return;
    SetFont(m_pTextFont.get());
    if (m_pTextArea)
        m_pTextArea->SetFont(m_pTextFont.get());
    // Measuring needs a DC of the window, which is why the function returns earlier without one.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(m_pTextFont.get());
    s.line = dc.GetTextExtent("A");
    dc.SelectObject(old);
    m_brushBack.DeleteObject();
    m_brushBack.CreateSolidBrush(*GetTextBkColor());
}

// ------------------------------------------------------------------ requests

void CKxDataTip::ShowTip(int x, int y, const std::string& title, const std::string& text, CWnd* pOwner,
                         DWORD dwFlags)
{
    // The lock belongs to the user: it is carried over from the old flags, and a lock bit in the
    // request is dropped.
    m_dwFlags = (dwFlags & ~DWORD(kTipLocked)) | (m_dwFlags & kTipLocked);
    // An at-once tip is locked so that it stays up. The test matters because the button handler
    // toggles and would unlock a locked tip.
    if ((dwFlags & kTipAtOnce) && !IsLocked())
        OnTipButton(kTipLockButton);
    const bool anchored = (dwFlags & kTipAnchored) != 0;
    POINT point{x, y};
    // The given point counts for an anchored request with x of at least 1; otherwise the cursor
    // position replaces it. With no position to be had, the request ends here.
    if (!(anchored && x >= 1) && !::GetCursorPos(&point))
        return;
    // Repeated requests from a resting mouse name the same point and must not restart the delay.
    // At-once requests pass, so they can change the text in place.
    if (point.x == m_nAnchorX && point.y == m_nAnchorY && !(dwFlags & kTipAtOnce))
        return;
    m_nAnchorX = point.x;
    m_nAnchorY = point.y;
    m_strTitle = title;
    m_strText = text;
    LayoutText();
    if (dwFlags & kTipAtOnce) {
        Popup();
        return;
    }
    // A locked tip on screen has its new text by now and keeps its place, so it needs no timer.
    if (IsWindowVisible() && IsLocked())
        return;
    if (m_nShowTimer)
        KillTimer(std::exchange(m_nShowTimer, 0));
    CRect owner;
    if (pOwner && pOwner->m_hWnd)
        pOwner->GetWindowRect(&owner);
    else
        owner.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (!anchored) {
        datatip::Shared& s = datatip::S();
        // Tests whether the tip fits below and right of the cursor. With the cursor at x = 900,
        // width 130 and the owner's right edge at 1000, r.right is 900 + 130 + 14 + 4 = 1048. That
        // is 48 too far, so the offset becomes 1000 - 1048 - 12 = -60 and the tip starts at 840.
        // When it fits, the offset is 14.
        CRect r(point.x, point.y, point.x + m_nWidth + datatip::kMouseOffset,
                point.y + m_nHeight + datatip::kMouseOffset);
        r.right += datatip::kGrowX;
        r.bottom += datatip::kGrowY;
        const bool pastRight = r.right > owner.right;
        const bool pastBottom = r.bottom > owner.bottom;
        m_nOffsetX = pastRight ? owner.right - r.right - datatip::kEdgeGap : datatip::kMouseOffset;
        s.holdX = pastRight ? datatip::kHoldMargin : 0;
        m_nOffsetY = pastBottom ? owner.bottom - r.bottom - datatip::kEdgeGap : datatip::kMouseOffset;
        s.holdY = pastBottom ? datatip::kHoldMargin : 0;
    }
    // An anchored tip waits 250 ms, one at the cursor the adjustable s_nShowDelay.
    m_nShowTimer = UINT(SetTimer(datatip::kShowTimerId, anchored ? datatip::kAnchoredDelay : s_nShowDelay));
}

void CKxDataTip::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != datatip::kShowTimerId)
        return;
    // SetTimer repeats until stopped, so the first tick ends it.
    KillTimer(nIDEvent);
    m_nShowTimer = 0;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // A tip at the cursor appears if the mouse has not moved since the request; an anchored one
    // does not depend on the mouse.
    if ((m_dwFlags & kTipAnchored) || (cursor.x == m_nAnchorX && cursor.y == m_nAnchorY))
        Popup();
}

void CKxDataTip::LayoutText()
{
    std::vector<std::string> lines{""};
    for (char c : m_strText) {
        if (c == '\r')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    // The line with the most bytes stands for the widest one, so a single line is measured. The
    // list starts with one empty line, so there is an element to find even for empty text.
    const std::string& longest =
        *std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    CClientDC dc(this);
    CFont* old = dc.SelectObject(m_pTextFont.get());
    const CSize extent = dc.GetTextExtent(longest.empty() ? std::string("A") : longest);
    dc.SelectObject(old);
    datatip::Shared& s = datatip::S();
    if (extent.cy > 0)
        s.line.cy = extent.cy;
    const int widest = longest.empty() ? 0 : extent.cx + 16;
    // Text 400 pixels wide gives 416. On a 1920-pixel screen the limit is 960, and longer lines
    // wrap in the text area. The minimum of 130 is applied last and wins over the limit.
    m_nWidth = std::max(datatip::kMinWidth, std::min(widest, ::GetSystemMetrics(SM_CXSCREEN) / 2));
    int count = 1;
    if (m_pTextArea) {
        // The width has to be set before the text and the line count, because wrapping depends on
        // it and GetLineCount reports wrapped lines.
        m_pTextArea->SetWindowPos(nullptr, 0, 0, m_nWidth + datatip::kGrowX, std::max(1, m_nHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_pTextArea->SetWindowText(datatip::TextWithBreaks(m_strText).c_str());
        count = std::max(1, m_pTextArea->GetLineCount());
        if (count > s_nMaxLines) {
            m_pTextArea->ModifyStyle(0, WS_VSCROLL);
            count = s_nMaxLines;
        } else {
            m_pTextArea->ModifyStyle(WS_VSCROLL, 0);
        }
    }
    // Three lines of 16 pixels give 3 * 16 + 15 = 63. At the default limit of 8 lines the height
    // is 143 and the scroll bar reaches the rest.
    m_nHeight = count * s.line.cy + datatip::kTitleHeight;
    if (!(m_dwFlags & kTipAnchored))
        MoveTip(0, 0);
}

void CKxDataTip::MoveTip(int x, int y)
{
    // Two zeros stand for the stored anchor, which is how LayoutText calls this.
    if (x == 0 && y == 0)
        x = m_nAnchorX, y = m_nAnchorY;
    if (IsLocked()) {
        // A locked tip may have been dragged by the user, so it is resized without being moved.
        // Only the title needs repainting here; the text area paints itself.
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight + datatip::kGrowY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CRect title(0, 0, m_nWidth, datatip::kTitleHeight);
        InvalidateRect(&title);
    } else {
        CRect r(x, y, x + m_nWidth + datatip::kGrowX, y + m_nHeight + datatip::kGrowY);
        r.OffsetRect(m_nOffsetX, m_nOffsetY);
        MoveWindow(&r);
    }
    // The client size is read after the window has changed, since the text area fills what lies
    // below the title strip.
    GetClientRect(&m_rcClient);
    if (m_pTextArea)
        m_pTextArea->MoveWindow(0, datatip::kTitleHeight, m_rcClient.Width(),
                                std::max(0, m_rcClient.Height() - datatip::kTitleHeight));
}

void CKxDataTip::Popup()
{
    datatip::Shared& s = datatip::S();
    // One tip is visible at a time, and the hooks know just that one, so another must be hidden
    // before this one takes over.
    if (s.shown && s.shown != this)
        s.shown->Hide();
    CWnd* main = AfxGetMainWnd();
    CRect bounds(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (main && main->m_hWnd) {
        // The client rectangle starts at 0, 0, while the tip is placed in screen coordinates,
        // hence the conversion.
        main->GetClientRect(&bounds);
        main->ClientToScreen(&bounds);
    }
    CPoint reference(m_nAnchorX, m_nAnchorY);
    if (m_dwFlags & kTipAnchored) {
        // The tip starts with its upper left corner on the anchor. Right or bottom alignment
        // shifts it by its full width or height, so that edge touches the anchor; centring shifts
        // it by half.
        CRect tip(reference, CSize(m_nWidth, m_nHeight));
        if (m_dwFlags & kTipAlignRight)
            tip.OffsetRect(-m_nWidth, 0);
        else if (m_dwFlags & kTipAlignCenterX)
            tip.OffsetRect(-m_nWidth / 2, 0);
        if (m_dwFlags & kTipAlignBottom)
            tip.OffsetRect(0, -m_nHeight);
        else if (m_dwFlags & kTipAlignCenterY)
            tip.OffsetRect(0, -m_nHeight / 2);
        // Pushes the tip back inside with 2 pixels to spare: a right edge at 1010 against a bound
        // of 1000 gives -12 and ends at 998. The left edge is tested first.
        m_nOffsetX = tip.left < bounds.left ? bounds.left - tip.left + 2 : tip.right > bounds.right ? bounds.right - tip.right - 2 : 0;
        m_nOffsetY = tip.top < bounds.top ? bounds.top - tip.top + 2 : tip.bottom > bounds.bottom ? bounds.bottom - tip.bottom - 2 : 0;
        MoveTip(tip.left, tip.top);
        // The offsets were worked out for the aligned corner, so the final position must start
        // from there and not from the raw anchor.
        reference = tip.TopLeft();
    }
    CPoint at(reference.x + m_nOffsetX, reference.y + m_nOffsetY);
    if (at.x + m_nWidth + datatip::kGrowY > bounds.right)
        at.x = bounds.right - m_nWidth - datatip::kGrowY;
    if (at.y + m_nHeight + datatip::kGrowY > bounds.bottom)
        at.y = bounds.bottom - m_nHeight - datatip::kGrowY;
    // The tip comes to the top without being activated, so the window the user is working in keeps
    // the focus.
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    Invalidate();
    UpdateWindow();
    s.shown = this;
}

void CKxDataTip::Hide()
{
    if (m_hWnd && IsWindowVisible())
        ShowWindow(SW_HIDE);
    if (m_nShowTimer)
        KillTimer(std::exchange(m_nShowTimer, 0));
    // ShowTip carries the lock over to the next request, so it is cleared here to let the next tip
    // start unlocked.
    if (IsLocked())
        SetLock(false);
    // Hiding a tip that is not the visible one must leave the record of the visible one alone.
    if (datatip::S().shown == this)
        datatip::S().shown = nullptr;
}

CKxDataTip* CKxDataTip::Shown() { return datatip::S().shown; }

bool CKxDataTip::HidesOnMouse(UINT message, POINT screen) const
{
    // These cases keep the tip whatever the position: a double click, a locked tip and an at-once
    // tip.
    if (message == WM_LBUTTONDBLCLK || IsLocked() || (m_dwFlags & kTipAtOnce))
        return false;
    CRect window;
    GetWindowRect(&window);
    if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) {
        CRect hot = window;
        if (m_dwFlags & kTipAnchored) {
            // The extra 20 pixels lie on the side that touches the anchor, so the pointer can rest
            // beside the tip there without closing it.
            if (m_dwFlags & kTipAlignBottom)
                hot.bottom += 20;
            if (m_dwFlags & kTipAlignTop)
                hot.top -= 20;
        } else {
            // The cursor sits 14 pixels left of and above a tip that fits, so a margin of 15 keeps
            // that starting point inside: cursor 500, tip 514, margin from 499. A tip moved back
            // from an edge gets the hold margin on that side instead.
            hot.left -= datatip::kMouseOffset + 1;
            hot.top -= datatip::kMouseOffset + 1;
            hot.right += datatip::S().holdX;
            hot.bottom += datatip::S().holdY;
        }
        return !hot.PtInRect(screen);
    }
    // Both ranges are needed because OnNcHitTest turns clicks on the tip's own surface into
    // non-client messages. Clicks inside the window leave the tip open.
    const bool button = (message >= WM_NCLBUTTONDOWN && message <= WM_NCRBUTTONUP)
                        || (message >= WM_LBUTTONDOWN && message <= WM_RBUTTONUP);
    return button && !window.PtInRect(screen);
}

// ------------------------------------------------------------------ painting

void CKxDataTip::OnPaint()
{
    CPaintDC dc(this);
    CRect title;
    GetClientRect(&title);
    // Just the title strip is painted; the text area covers the space below it.
    title.bottom = datatip::kTitleHeight;
    dc.FillSolidRect(&title, *GetTitleBkColor());
    CFont* old = dc.SelectObject(m_pTitleFont.get());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(*GetTitleTextColor());
    dc.DrawText(m_strTitle, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

void CKxDataTip::OnSize(UINT, int cx, int)
{
    if (CQuorButton* close = GetTipButton(kTipCloseButton))
        close->SetWindowPos(nullptr, cx - datatip::kButtonSide, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CKxDataTip::OnNcHitTest(CPoint point)
{
    // A click in the tip drags it.
    const LRESULT hit = CWnd::OnNcHitTest(point);
    // The buttons and the text area are windows of their own and answer their own hit tests, so
    // they still receive clicks.
    return hit == LRESULT(HTCLIENT) ? LRESULT(HTCAPTION) : hit;
}

HBRUSH CKxDataTip::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_STATIC) {
        // The text area asks its parent for colours, so they are supplied here and read through
        // the pointers at each paint.
        pDC->SetTextColor(*GetTextColor());
        pDC->SetBkColor(*GetTextBkColor());
    }
    return HBRUSH(m_brushBack.GetSafeHandle().id);
}

// ------------------------------------------------------------------ the one tip

CKxDataTip* GetDataTip()
{
    // The tip lives until the process ends: the widget layer it stands on is
    // gone before static objects are destroyed.
    static CKxDataTip* tip = nullptr;
    // Makes the tip at first use and again if its window has been destroyed. Deleting the old
    // object first lets its destructor take the hooks down before the new one sets them.
    if (!tip || !::IsWindow(tip->m_hWnd)) {
        delete tip;
        tip = new CKxDataTip;
        tip->Create(AfxGetMainWnd(), 0);
    }
    return tip;
}

CKxDataTip* ShowDataTip(int x, int y, const std::string& title, const std::string& text, DWORD dwFlags,
                        CWnd* pControl, BOOL bHide)
{
    // Uses the visible tip, if there is one, and does not create a tip merely to hide it.
    if (bHide) {
        if (CKxDataTip* shown = CKxDataTip::Shown())
            shown->Hide();
        return nullptr;
    }
    if (!(dwFlags & kTipForControl)) {
        CKxDataTip* tip = GetDataTip();
        // Here the control's rectangle is the area the tip should stay in; in the branch for
        // dialog controls below it is the main window's.
        tip->ShowTip(x, y, title, text, pControl, dwFlags);
        return tip;
    }
    std::string fullTitle = title;
    std::string fullText = text;
    // Empty text after completion means there is nothing to tell beyond the caption, so no tip is
    // made.
    if (!pControl || !datatip::CompleteControlTexts(pControl, fullTitle, fullText) || fullText.empty())
        return nullptr;
    CKxDataTip* tip = GetDataTip();
    tip->ShowTip(x, y, fullTitle, fullText, AfxGetMainWnd(), dwFlags);
    return tip;
}

void SetDataTipStyle(CFont* pTextFont, CFont* pTitleFont, COLORREF* pTextBk, COLORREF* pText, COLORREF* pTitleBk,
                     COLORREF* pTitleText)
{
    // Creates the tip if necessary, so a style can be set before the first request. The colours
    // are shared and carry over to a later tip object, while the fonts belong to this one.
    GetDataTip()->SetStyle(pTextFont, pTitleFont, pTextBk, pText, pTitleBk, pTitleText);
}
