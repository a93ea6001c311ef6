#include "GridInPlaceEdit.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <utility>

namespace {

constexpr UINT kSelectAllChar = 1;  // the character of Ctrl+A

}  // namespace

BEGIN_MESSAGE_MAP(CGridInPlaceEdit, CQuorEdit)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CGridInPlaceEdit::Create(CWnd* parent, const RECT& rect, DWORD style, UINT id, int row, int col,
                              const std::string& initial, UINT firstChar)
{
    m_nMode = kCellMode;
    m_nRow = row;
    m_nCol = col;
    m_strInitial = initial;
    m_bExitOnArrows = firstChar != VK_LBUTTON;
    if (!CEdit::Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, parent, id))
        return FALSE;
    SetFont(parent->GetFont());
    SetWindowText(initial.c_str());
    SetFocus();
    const int end = static_cast<int>(initial.size());
    if (firstChar == VK_LBUTTON || firstChar == VK_RETURN) {
        SetSel(end, end);
    } else if (firstChar == VK_BACK) {
        SetSel(end, end);
        TypeOpeningCharacter(VK_BACK);
    } else if (firstChar >= 32 && firstChar <= 40) {
        SetSel(0, -1);
    } else {
        SetSel(0, -1);
        TypeOpeningCharacter(firstChar);
    }
    return TRUE;
}

void CGridInPlaceEdit::TypeOpeningCharacter(UINT ch)
{
    // The layer's edit takes typed text from its widget, never from WM_CHAR,
    // so the character that opened the edit is put in as typing would.
    if (ch == VK_BACK) {
        std::string text;
        GetWindowText(text);
        size_t last = 0;
        for (size_t at = 0; at < text.size(); at += kx::CharLength(text, at))
            last = at;
        SetSel(static_cast<int>(last), static_cast<int>(text.size()));
        ReplaceSel("");
    } else {
        ReplaceSel(std::string(1, static_cast<char>(ch)).c_str());
    }
    WidenToText();
}

BOOL CGridInPlaceEdit::PreTranslateMessage(MSG* msg)
{
    // The edit takes its keys before any dialog or accelerator does, and
    // still gets their characters.
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) {
        TranslateMessage(msg);
        DispatchMessage(msg);
        return TRUE;
    }
    return msg->message == WM_SYSCHAR ? TRUE : CQuorEdit::PreTranslateMessage(msg);
}

void CGridInPlaceEdit::PostNcDestroy()
{
    // The keyboard window owns its input line; a cell editor owns itself.
    if (m_nMode == kCellMode)
        delete this;
}

void CGridInPlaceEdit::OnKeyboardKeyDown(UINT key, UINT repeat, UINT flags)
{
    CWnd* keyboard = GetParent();
    const bool caretKey = key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_RIGHT || key == VK_DELETE;
    if (caretKey || !keyboard) {
        CQuorEdit::OnKeyDown(key, repeat, flags);
        return;
    }
    if (key == VK_BACK && GetWindowTextLength() == 0) {
        keyboard->ShowWindow(SW_HIDE);
        if (::IsWindow(m_hTarget))
            ::SetFocus(m_hTarget);
        return;
    }
    keyboard->SendMessage(kInPlaceEditKeyMessage, key, reinterpret_cast<LPARAM>(this));
    // The character of this Enter follows the key; the line takes no break.
    m_bDropEnterChar = key == VK_RETURN;
}

void CGridInPlaceEdit::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_nMode == kKeyboardMode) {
        OnKeyboardKeyDown(key, repeat, flags);
        return;
    }
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (m_bExitOnArrows || GetKeyState(VK_CONTROL) < 0) {
            EndEdit(key);
            return;
        }
        break;
    case VK_ESCAPE:
        SetWindowText(m_strInitial.c_str());
        EndEdit(key);
        return;
    default: break;
    }
    CQuorEdit::OnKeyDown(key, repeat, flags);
}

void CGridInPlaceEdit::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (m_nMode == kCellMode && (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE))
        EndEdit(key);
    else
        CQuorEdit::OnKeyUp(key, repeat, flags);
}

void CGridInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (m_nMode == kKeyboardMode) {
        if (!std::exchange(m_bDropEnterChar, false) || ch != VK_RETURN)
            CQuorEdit::OnChar(ch, repeat, flags);
        return;
    }
    // Ctrl+A selects the cell's text, so what is typed next replaces it.
    if (ch == kSelectAllChar) {
        SetSel(0, -1);
        return;
    }
    CQuorEdit::OnChar(ch, repeat, flags);
    WidenToText();
}

void CGridInPlaceEdit::WidenToText()
{
    std::string text;
    GetWindowText(text);
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    const int wanted = dc.GetTextExtent(text).cx + 5;
    dc.SelectObject(old);
    RECT rect, bounds;
    GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    parent->GetClientRect(&bounds);
    if (wanted > rect.right - rect.left)
        MoveWindow(rect.left, rect.top, std::min<int>(wanted, bounds.right - rect.left), rect.bottom - rect.top);
}

void CGridInPlaceEdit::EndEdit(UINT key)
{
    m_nLastKey = key;
    if (CWnd* parent = GetParent())
        parent->SetFocus();
    if (!m_bEnded && GetFocus() == this)
        OnKillFocus(nullptr);
}

void CGridInPlaceEdit::OnKillFocus(CWnd* newWnd)
{
    CQuorEdit::OnKillFocus(newWnd);
    if (m_bEnded || m_nMode != kCellMode)
        return;
    m_bEnded = true;
    InPlaceEditEnd end;
    end.hdr.hwndFrom = m_hWnd;
    end.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    end.hdr.code = static_cast<UINT>(kInPlaceEditEndCode);
    end.row = m_nRow;
    end.col = m_nCol;
    GetWindowText(end.text);
    end.lastKey = m_nLastKey;
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    if (owner)
        owner->SendMessage(WM_NOTIFY, end.hdr.idFrom, reinterpret_cast<LPARAM>(&end));
    PostMessage(WM_CLOSE);
}
