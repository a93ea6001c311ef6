/*
 * Finds a window's plain push buttons and gives each a CQuorShadeButton that the map owns, keyed
 * by window id. An entry exists only while its object is attached, so UnsubclassAll detaches
 * before it erases. DDX_SkinControl works apart from the map and attaches controls that the dialog
 * owns itself.
 */
#include "ShadeButtonMap.h"

#include "QuorShadeButton.h"
#include "kxplat/ControlWnd.h"
#include "kxplat/DataExchange.h"
#include "kxplat/Text.h"

CShadeButtonMap::CShadeButtonMap() = default;

CShadeButtonMap::~CShadeButtonMap() = default;

bool IsUnskinnedButtonStyle(DWORD style)
{
    // Types 0 and 1, push button and default push button, pass all the tests. Type 9, the
    // automatic radio button, has neither bit 2 nor bit 4 and needs its own test.
    return (style & 0xB) == 0xB || (style & 7) == 7 || (style & 0x8000) || (style & 3) == 3 || (style & 2)
           || (style & 5) == 5 || (style & 9) == 9 || (style & 4);
}

void CShadeButtonMap::SubclassChildButtons(HWND hDlg)
{
    for (HWND child = ::GetTopWindow(hDlg); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!(::GetWindowLong(child, GWL_STYLE) & WS_CHILD))
            continue;
        char className[65] = {};
        ::GetClassName(child, className, sizeof className);
        if (!kx::EqualsNoCase(className, "#32770"))
            SubclassButton(child, className);
    }
}

BOOL CShadeButtonMap::SubclassButton(HWND hWnd, LPCSTR lpszClass)
{
    if (!hWnd || m_map.count(hWnd.id))
        return FALSE;
    char ownClass[65] = {};
    if (!lpszClass) {
        ::GetClassName(hWnd, ownClass, sizeof ownClass);
        lpszClass = ownClass;
    }
    if (!kx::EqualsNoCase(lpszClass, "Button") || IsUnskinnedButtonStyle(DWORD(::GetWindowLong(hWnd, GWL_STYLE))))
        return FALSE;
    auto button = std::make_unique<CQuorShadeButton>();
    // A window another object already speaks for refuses a second one.
    if (!button->SubclassButton(hWnd))
        return FALSE;
    // Stored only after the attach has worked; on a refusal the object is freed on return.
    m_map[hWnd.id] = std::move(button);
    return TRUE;
}

void CShadeButtonMap::UnsubclassAll(HWND hDlg)
{
    if (m_map.empty() || !hDlg)
        return;
    for (HWND child = ::GetTopWindow(hDlg); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const auto it = m_map.find(child.id);
        if (it == m_map.end() || !(::GetWindowLong(child, GWL_STYLE) & WS_CHILD))
            continue;
        it->second->UnsubclassButton();
        m_map.erase(it);
    }
}

CQuorShadeButton* CShadeButtonMap::Find(HWND hWnd) const
{
    const auto it = m_map.find(hWnd.id);
    return it == m_map.end() ? nullptr : it->second.get();
}

void DDX_SkinControl(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;  // attached on an earlier exchange
    const HWND item = pDX->PrepareCtrl(nIDC);
    if (pDX->m_failed)
        return;
    BOOL attached = FALSE;
    // Tested first, so that a shade button goes through SubclassButton and becomes owner-drawn. A
    // control of neither kind stays unattached and fails the exchange.
    if (auto* shade = dynamic_cast<CQuorShadeButton*>(&rControl))
        attached = shade->SubclassButton(item);
    else if (auto* control = dynamic_cast<CControlWnd*>(&rControl))
        attached = control->SubclassWindow(item);
    if (!attached)
        pDX->Fail();
}
