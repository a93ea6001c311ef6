/*
 * Runs a small popup that gathers typed characters into an input line and keeps a match list in
 * step with it. Keys reach OnWizardChar from the child controls by a private message or from the
 * popup's own WM_CHAR, and the source argument decides whether they steer the list or are added to
 * the text. Each edit comes back as EN_CHANGE, which hands the new text to the list's search.
 * m_flags holds both the layout and the pinned state; a timer polls the focus and hides an
 * unpinned popup that has lost it. Create must run before the input line and list can be used.
 */
#include "WndKeyboard.h"

#include <ControlResources.h>

#include <kxplat/Dc.h>
#include <cctype>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/SystemMetrics.h>

namespace wnd_keyboard {
// A COLORREF stores blue in its high byte, so this is pure blue.
constexpr COLORREF kTitleColour = 0xFF0000;
constexpr char kTitle[] = "键盘精灵";
constexpr char kPinTip[] = "总是显示";
constexpr char kCloseTip[] = "关闭";
// The data tip's lock and close pictures serve the pin and close buttons.
constexpr UINT kPinnedBitmapId = kTipLockedBitmapId;
constexpr UINT kUnpinnedBitmapId = kTipUnlockedBitmapId;
constexpr UINT kCloseBitmapId = kTipCloseBitmapId;
}  // namespace wnd_keyboard

// Focus-loss closing is part of every instance's flags. Passing kManagerFlags gives 0x800 | 0x220
// = 0xA20, which includes the 0x200 bit of the keyboard layout.
CWndKeyboard::CWndKeyboard(int extraFlags, const std::string& settingFolder)
    : m_flags(kCloseOnFocusLoss | extraFlags), m_list(settingFolder)
{
}

CWndKeyboard::~CWndKeyboard()
{
    // The search is stopped before the window and the list it works for are destroyed.
    m_list.StopSearch();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CWndKeyboard::Create(CWnd* parent, int left, int top, int right, int bottom)
{
    RegisterControlResources();
    const LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, nullptr, GetSysColorBrush(COLOR_BTNFACE));
    if (!CreateEx(WS_EX_TOOLWINDOW, windowClass, "", WS_POPUP | WS_BORDER | WS_THICKFRAME,
                  CRect(left, top, right, bottom), parent, 0))
        return FALSE;
    // A host chosen earlier through SetHostWindow wins over the parent. It must be settled before
    // OnCreated, which passes it to the input line as target window.
    if (parent && !m_host)
        m_host = parent->m_hWnd;
    OnCreated();
    return TRUE;
}

void CWndKeyboard::CreateButton(CQuorButton& button, UINT id, UINT bitmapId, LPCSTR tip)
{
    button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, kPinSide, kPinSide), this, id);
    button.m_nBorderStyle = kButtonFlat;
    button.SetBitmapIDs(bitmapId, 0);
    button.SetTooltipText(tip);
}

void CWndKeyboard::OnCreated()
{
    CreateButton(m_pin, kPinId, wnd_keyboard::kUnpinnedBitmapId, wnd_keyboard::kPinTip);
    CreateButton(m_close, kCloseId, wnd_keyboard::kCloseBitmapId, wnd_keyboard::kCloseTip);
    if (!(m_flags & kKeyboardLayout))
        return;
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_TABSTOP | LBS_HASSTRINGS |
                      LBS_OWNERDRAWFIXED | LBS_NOTIFY,
                  CRect(0, 0, 10, 10), this, kListId);
    m_input.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_WANTRETURN | ES_AUTOHSCROLL | ES_UPPERCASE,
                   CRect(0, 0, 10, 10), this, kInputId);
    m_input.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_input.LimitText(kInputLimit);
    m_input.SetTargetWindow(m_host);
    m_list.SetInputLine(&m_input);
    // The height is the title, the list's preferred height and the input line: a preferred size of
    // 200 by 180 gives a window of 204 by 217.
    const CSize preferred = m_list.GetPreferredSize();
    SetWindowPos(nullptr, 0, 0, preferred.cx + 4, kTitleHeight + preferred.cy + kInputHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Called directly because WM_SIZE does not arrive when SetWindowPos leaves the size unchanged.
    Layout();
    SetTimer(kFocusTimer, kFocusTimerMs, nullptr);
}

void CWndKeyboard::Layout()
{
    // WM_SIZE can arrive while the popup is still being created, before the list has a window.
    if (!(m_flags & kKeyboardLayout) || !m_list.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // A client height of 217 leaves the list 217 - 15 - 22 = 180 pixels, from 15 to 195; the input
    // line starts at 196, one pixel lower. In a very low window the list's height stops at 0
    // instead of going negative.
    m_list.MoveWindow(0, kTitleHeight, client.Width(), std::max(0, client.Height() - kTitleHeight - kInputHeight));
    m_input.MoveWindow(0, client.bottom - kInputHeight + 1, client.Width(), kInputHeight - 1);
    m_close.MoveWindow(client.right - kCloseSide, client.top, kCloseSide, kCloseSide);
}

void CWndKeyboard::PaintTitle()
{
    // Must be constructed even when no title is drawn: it validates the update region, and without
    // that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect strip;
    GetClientRect(&strip);
    // Both ends of the strip are left out, as the pin and close buttons sit there.
    strip.left += kTitleHeight;
    strip.right -= kTitleHeight;
    strip.bottom = strip.top + kTitleHeight;
    dc.FillSolidRect(&strip, GetSysColor(COLOR_BTNFACE));
    if (!(m_flags & kKeyboardLayout))
        return;
    dc.SetTextColor(wnd_keyboard::kTitleColour);
    dc.SetBkMode(TRANSPARENT);
    strip.OffsetRect(0, -1);
    dc.DrawText(wnd_keyboard::kTitle, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CWndKeyboard::ShowKeyboard(int showCommand)
{
    // The input is cleared even if the popup is already hidden, so the next showing starts empty.
    if (showCommand == SW_HIDE)
        EmptyInput();
    const bool visible = IsWindowVisible();
    if ((showCommand == SW_HIDE && !visible) || (showCommand == SW_SHOW && visible))
        return;
    ShowWindow(showCommand);
}

std::string CWndKeyboard::InputText() const
{
    std::string text;
    if (m_input.m_hWnd)
        m_input.GetWindowText(text);
    return text;
}

void CWndKeyboard::EmptyInput()
{
    if (m_input.m_hWnd)
        m_input.SetWindowText("");
}

void CWndKeyboard::GiveFocusBack()
{
    // The host may have been destroyed in the meantime, so the bare handle is checked before use.
    if (m_host && ::IsWindow(m_host))
        ::SetFocus(m_host);
}

void CWndKeyboard::SetAlwaysShow(bool on)
{
    m_flags = on ? m_flags | kAlwaysShow : m_flags & ~kAlwaysShow;
    m_list.SetAlwaysShow(on);
    // The flag can be set before the pin button has a window; the picture is changed only once it
    // has one.
    if (m_pin.m_hWnd) {
        m_pin.SetBitmapIDs(on ? wnd_keyboard::kPinnedBitmapId : wnd_keyboard::kUnpinnedBitmapId, 0);
        m_pin.Invalidate();
    }
}

void CWndKeyboard::OnAlwaysShow()
{
    if (m_flags & kAlwaysShow) {
        SetAlwaysShow(false);
        ShowKeyboard(SW_HIDE);
    } else {
        SetAlwaysShow(true);
    }
    m_input.SetFocus();
}

void CWndKeyboard::OnCloseButton()
{
    if (m_flags & kKeyboardLayout)
        ShowKeyboard(SW_HIDE);
    // Closing also unpins, unlike Esc, which leaves a pinned popup open.
    GiveFocusBack();
    SetAlwaysShow(false);
}

// Builds the text by hand for characters that were not typed into the input line itself. A byte of
// 0x80 or more is held in m_leadByte until the next call, and both bytes are then appended
// together, so half a character never reaches the search.
void CWndKeyboard::TakeCharacter(UINT ch)
{
    std::string text = InputText();
    if (ch == VK_BACK) {
        if (!text.empty())
            text.pop_back();
    } else if (ch >= 0x80 && !m_leadByte) {
        m_leadByte = char(ch);  // waits for its trail byte
        return;
    } else if (m_leadByte) {
        text += m_leadByte;
        text += char(ch);
        m_leadByte = 0;
    } else {
        text += char(std::toupper(int(ch)));
    }
    // Setting text from code is not bound by LimitText, so the limit is repeated here. It counts
    // bytes: five letters plus a double-byte character make 7, and the new character is dropped.
    if (text.size() > size_t(kInputLimit))
        return;
    m_input.SetWindowText(text.c_str());
    m_input.SetFocus();
    // Replacing the text puts the caret at the start; it is moved to the end so that further
    // typing is appended.
    m_input.SetSel(int(text.size()), int(text.size()));
}

// Esc is handled first and works from any source. After that, keys from the input line steer the
// list, while keys from elsewhere are collected as text. A result of 0 leaves the key to its
// sender.
LRESULT CWndKeyboard::OnWizardChar(UINT key, CWnd* source)
{
    if (key == VK_ESCAPE) {
        EmptyInput();
        m_list.ClearLastMatched();
        GiveFocusBack();
        if (m_flags & kAlwaysShow)
            m_input.SetFocus();
        else
            ShowKeyboard(SW_HIDE);
        return 1;
    }
    if (source == &m_input) {
        switch (key) {
        case VK_RETURN: {
            // Copied first, because EmptyInput wipes the line before the list receives the Return
            // key.
            const std::string typed = InputText();
            m_input.SetSavedText(typed);
            // The search may still be listing an earlier text.
            m_list.ListMatchesOf(typed);
            EmptyInput();
            m_list.SendMessage(WM_KEYDOWN, VK_RETURN);
            break;
        }
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN:
            if (m_list.GetCount() <= 0)
                return 0;
            // The key that moves the focus is also forwarded, so the first press already acts on
            // the list.
            m_list.SetFocus();
            m_list.SendMessage(WM_KEYDOWN, key);
            break;
        default: break;
        }
        return 1;
    }
    if (key == VK_RETURN) {
        m_input.SetSavedText(InputText());
        EmptyInput();
        return 1;
    }
    // Text still standing after a Return belongs to the finished entry and must not be joined to
    // the new character.
    if (m_input.GetLastKey() == VK_RETURN)
        EmptyInput();
    switch (key) {
    case 10: case 11: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_UP: case VK_DOWN: return 0;
    case VK_LEFT:
    case VK_RIGHT: m_input.SetFocus(); return 0;
    default: TakeCharacter(key); return 1;
    }
}

// Changes made by EmptyInput and TakeCharacter arrive here as well as typing, so the search
// follows every one of them.
void CWndKeyboard::OnEditChange() { m_list.SetSearchText(InputText()); }

void CWndKeyboard::OnFocusTimer()
{
    if (!IsWindowVisible())
        return;
    CWnd* owner = GetOwner();
    // Tested before the pin, so a minimised owner hides even a pinned popup.
    if (owner && owner->IsIconic()) {
        ShowKeyboard(SW_HIDE);
        GiveFocusBack();
        return;
    }
    if (!(m_flags & kKeyboardLayout) || !(m_flags & kCloseOnFocusLoss) || (m_flags & kAlwaysShow))
        return;
    // GetFocus returns null when the focus is in another thread's window. That matches none of the
    // popup's handles, so switching to another program hides the popup too.
    const HWND focus = ::GetFocus();
    for (const HWND own : {m_hWnd, m_list.m_hWnd, m_input.m_hWnd, m_pin.m_hWnd, m_close.m_hWnd})
        if (focus == own)
            return;
    ShowKeyboard(SW_HIDE);
}

LRESULT CWndKeyboard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CKeyboardListBox::kWizardCharMessage:
        return OnWizardChar(UINT(wParam), reinterpret_cast<CWnd*>(lParam));
    case WM_COMMAND:
        if (LOWORD(wParam) == kInputId && HIWORD(wParam) == EN_CHANGE) {
            OnEditChange();
            return 0;
        }
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kPinId) {
            OnAlwaysShow();
            return 0;
        }
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kCloseId) {
            OnCloseButton();
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kFocusTimer) {
            OnFocusTimer();
            return 0;
        }
        break;
    case WM_SIZE: {
        // The base class handles the new size first; the children are then placed from the
        // resulting client area.
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        Layout();
        return result;
    }
    case WM_PAINT: PaintTitle(); return 0;
    // Posing as a click on a caption lets the user drag the popup by its own title strip.
    case WM_LBUTTONDOWN: PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam); return 0;
    case WM_CHAR:
        // Characters that reach the popup itself are treated as if typed into the list.
        if (m_flags & kKeyboardLayout)
            OnWizardChar(UINT(wParam), &m_list);
        break;
    case WM_KEYDOWN:
        if ((m_flags & kKeyboardLayout) && wParam == VK_ESCAPE) {
            OnWizardChar(VK_ESCAPE, this);
            return 0;
        }
        break;
    case WM_DESTROY: KillTimer(kFocusTimer); break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
