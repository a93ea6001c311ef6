// The plain push buttons of a dialog, page or sheet, taken over by shade
// buttons, and the data exchange that attaches member controls.
#pragma once

#include <memory>
#include <unordered_map>

#include "kxplat/Window.h"

class CDataExchange;
class CQuorShadeButton;

class CShadeButtonMap {
public:
    CShadeButtonMap();
    virtual ~CShadeButtonMap();
    CShadeButtonMap(const CShadeButtonMap&) = delete;
    CShadeButtonMap& operator=(const CShadeButtonMap&) = delete;

    // Skins the direct children of the window that are plain or default push
    // buttons; nested dialogs ("#32770") and their children are left alone.
    void SubclassChildButtons(HWND hDlg);
    // 1 when it skinned the button (lpszClass null: the window's own class).
    BOOL SubclassButton(HWND hWnd, LPCSTR lpszClass);
    // Gives back every skinned child of the window and frees its object.
    void UnsubclassAll(HWND hDlg);

    CQuorShadeButton* Find(HWND hWnd) const;
    bool IsEmpty() const { return m_map.empty(); }

private:
    std::unordered_map<uint32_t, std::unique_ptr<CQuorShadeButton>> m_map;
};

// Whether a button of this style keeps its own look: owner-drawn, group box,
// flat, check box, radio button or three-state button.
bool IsUnskinnedButtonStyle(DWORD style);

// DDX_Control for skinned dialogs: a CQuorShadeButton attaches through its
// own subclassing (and turns owner-drawn). A control that cannot be attached
// (twice, or no such item) fails the exchange.
void DDX_SkinControl(CDataExchange* pDX, int nIDC, CWnd& rControl);
