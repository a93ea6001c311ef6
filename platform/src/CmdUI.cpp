// CCmdUI over menu items and plain windows.
#include "kxplat/CmdUI.h"

namespace {
// Button check state (a button control's message), for command items that are buttons.
constexpr UINT kButtonSetCheck = 0x00F1;
}  // namespace

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    if (m_pMenu) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    } else if (m_pOther) {
        // A control that loses the enabled state while it has the focus would
        // leave the keyboard nowhere: the focus moves on first.
        if (!bOn && CWnd::GetFocus() == m_pOther && m_pOther->GetParent())
            m_pOther->GetParent()->SetFocus();
        m_pOther->EnableWindow(bOn);
    }
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    else if (m_pOther)
        m_pOther->SendMessage(kButtonSetCheck, WPARAM(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (!m_pMenu) {
        SetCheck(bOn ? 1 : 0);
        return;
    }
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    m_pMenu->GetMenuItemInfo(m_nIndex, &info, TRUE);
    info.fType = bOn ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
    info.fState = bOn ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
    m_pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
}

void CCmdUI::SetText(LPCSTR lpszText)
{
    if (m_pMenu) {
        MENUITEMINFO info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<LPSTR>(lpszText ? lpszText : "");
        m_pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || !pTarget)
        return TRUE;  // separators and items without a command are left alone
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

void KxUpdateMenuCmdUI(CMenu* pMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pMenu || !pTarget)
        return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const UINT id = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (id == 0 || id == 0xFFFFFFFFu)
            continue;  // separators and pop-ups
        state.m_nID = id;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
        state.m_nIndexMax = pMenu->GetMenuItemCount();  // a handler may change the menu
    }
}
