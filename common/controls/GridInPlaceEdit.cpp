#include "GridInPlaceEdit.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/WindowDc.h>

BEGIN_MESSAGE_MAP(CGridInPlaceEdit, CQuorEdit)
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CGridInPlaceEdit::Create(CWnd* parent, const RECT& rect, DWORD style, UINT id, int row, int col,
                              const std::string& initial, UINT firstChar)
{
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
        SendMessage(WM_CHAR, VK_BACK, 0);
    } else if (firstChar >= 32 && firstChar <= 40) {
        SetSel(0, -1);
    } else {
        SetSel(0, -1);
        SendMessage(WM_CHAR, firstChar, 0);
    }
    return TRUE;
}

BOOL CGridInPlaceEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) {
        DispatchMessage(msg);
        return TRUE;
    }
    return msg->message == WM_SYSCHAR ? TRUE : CQuorEdit::PreTranslateMessage(msg);
}

void CGridInPlaceEdit::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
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
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)
        EndEdit(key);
    else
        CQuorEdit::OnKeyUp(key, repeat, flags);
}

void CGridInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    CQuorEdit::OnChar(ch, repeat, flags);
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
    if (m_bEnded)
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
