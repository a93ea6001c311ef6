// The base of the standard control objects (CButton, CEdit, CListCtrl, ...).
//
// A control is a child window of the layer whose client area shows a Qt
// widget of the matching kind; the control's behaviour (its messages, its
// notifications to the parent) lives with the window handle, not with the
// C++ object, so any number of objects can speak for one control: the
// object that created it, and one object that subclasses it afterwards
// (SubclassWindow, DDX_Control), which then sees the control's messages
// first and passes what it leaves to the control's own handling.
#pragma once

#include "kxplat/CommCtrl.h"
#include "kxplat/Window.h"

#pragma GCC visibility push(default)

class CControlWnd : public CWnd {
    DECLARE_DYNAMIC(CControlWnd)
public:
    CControlWnd() = default;
    ~CControlWnd() override;

    // Creates a control of a window class ("Button", "Edit", "SysListView32", ...)
    // as a child of the parent.
    BOOL CreateControl(LPCSTR lpszClassName, LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, DWORD dwExStyle = 0);

    // Makes this object speak for an existing control: its message maps see
    // the control's messages before the control handles them. FALSE when the
    // object already has a window or hWnd is not a control.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the control back; returns its handle.
    HWND UnsubclassWindow();

    // The subclassing object is asked first, then the control's own object.
    BOOL ReflectNotify(AFX_NOTIFY& notify) override;
    BOOL ReflectCommand(UINT nCode) override;

    // A control of the class with the layer's own object, deleted with the
    // window (what dialog templates create). Null for an unknown class.
    static CControlWnd* CreateByClass(LPCSTR lpszClassName, LPCSTR lpszText, DWORD dwStyle, const RECT& rect,
                                      CWnd* pParentWnd, UINT nID, DWORD dwExStyle = 0);

protected:
    // Called once the object speaks for the control (SubclassWindow).
    virtual void PreSubclassWindow() {}
    // The window shows what the object paints (WM_PAINT) in place of the
    // standard control's face; the control still answers its messages.
    void ShowOwnFace();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    bool m_autoDelete = false;
};

// The control asks for its colours again (WM_CTLCOLOR* to its parent, then
// reflected to itself when the parent leaves them) and shows them.
void KxRefreshControlColors(HWND control);

// Sends WM_COMMAND with a control notification to the control's parent.
void KxNotifyParent(HWND control, UINT code);
// Fills the header (from, id, code) and sends WM_NOTIFY to the control's parent.
LRESULT KxNotifyParent(HWND control, NMHDR& header, UINT code);

#pragma GCC visibility pop
