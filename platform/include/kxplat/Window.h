// The framework's window object on the platform layer's message core.
//
// A CWnd owns one window handle (HWND, a 32-bit id from the window table). The
// window belongs to the thread that created it: its window procedure runs on
// that thread only; other threads reach it with SendMessage and PostMessage.
// Without a widget the window is headless (message-only): it receives sent and
// posted messages and timers, which is all that notification windows, socket
// windows and the communication library's windows need.
//
// The widget layer attaches a real window through kx::WindowBackend: a backend
// factory, installed once, makes a backend for every window that is not
// message-only, and the backend lives and dies with the window. The message
// core (handles, dispatch, threads, timers) does not change for it.
#pragma once

#include <memory>
#include <string>

#include "kxplat/MessageMap.h"
#include "kxplat/WidgetWindow.h"
#include "kxplat/WindowDc.h"

class CWnd;

// Window creation parameters, passed with WM_CREATE.
struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr;
    LPVOID hInstance = nullptr;
    UINT_PTR hMenu = 0;      // menu handle, or the child window's control id
    HWND hwndParent;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

namespace kx {

// What a window is besides its place in the message core (the widget layer's
// part). The core calls these on the window's thread.
class KXPLAT_API WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // After WM_CREATE succeeded (a window shows itself here when it has WS_VISIBLE).
    virtual void OnCreated() {}
    // After WM_DESTROY has been handled, before the handle is released.
    virtual void OnDestroy() {}
    // Default processing of a message no map entry took (CWnd::DefWindowProc
    // asks here first): true with *result when the backend handled it.
    virtual bool DefaultProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
    {
        (void)message, (void)wParam, (void)lParam, (void)result;
        return false;
    }
    // The window moved under another parent (SetParent).
    virtual void OnParentChanged() {}
};

// Makes the backend of a window that is not message-only, after the handle is
// assigned and before WM_CREATE; null leaves the window headless.
using WindowBackendFactory = std::unique_ptr<WindowBackend> (*)(CWnd& wnd, const CREATESTRUCT& cs);
KXPLAT_API void SetWindowBackendFactory(WindowBackendFactory factory);

} // namespace kx

class KXPLAT_API CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;

    // The window handle; NULL before creation and after destruction.
    HWND m_hWnd;

    // Creates the window on the calling thread, which then owns it. hWndParent
    // HWND_MESSAGE (or NULL, while no widget layer is installed) makes a
    // message-only window. Sends WM_CREATE; a handler that returns -1 destroys
    // the window again and creation fails.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu,
                          LPVOID lpParam = nullptr);
    // A message-only window: the usual creation of notification windows.
    BOOL CreateMessageWindow(LPCSTR lpszWindowName = nullptr);

    // Sends WM_DESTROY and WM_NCDESTROY, destroys child windows, releases the
    // handle and calls PostNcDestroy. Only the owning thread can destroy.
    virtual BOOL DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The CWnd of a live window, or null (also for windows of the widget layer
    // that have no CWnd, and for stale handles).
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    CWnd* GetParent() const;
    HWND GetParentHwnd() const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    // Moves the window under another parent; the old parent, or null.
    CWnd* SetParent(CWnd* pWndNewParent);
    BOOL IsMessageOnly() const;

    kx::WindowBackend* GetBackend() const { return m_backend.get(); }
    void SetBackend(std::unique_ptr<kx::WindowBackend> backend);

    // Handles a command (WM_COMMAND) or a notification (WM_NOTIFY) through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Offers a notification this window sent to its parent to its own
    // ON_NOTIFY_REFLECT entries; TRUE when one took it.
    virtual BOOL ReflectNotify(AFX_NOTIFY& notify);
    // The same for a WM_COMMAND notification (ON_CONTROL_REFLECT entries).
    virtual BOOL ReflectCommand(UINT nCode);

    // ------------------------------------------------------------ the widget layer's part
    // (WidgetWindow.h: flat functions of the same names; all act on the
    // window of the GUI thread and are safe on a window without a widget.)
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // nFlags, when not 0, are SetWindowPos flags applied afterwards (SWP_FRAMECHANGED).
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void BringWindowToTop();

    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(std::string& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    // Window DCs (WindowDc.h); each one goes back with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw);
    int GetWindowRgn(HRGN hRgn) const;

    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    BOOL IsChild(const CWnd* pWnd) const;
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // Input messages on their way to this window go through here first, then
    // through the parents' up to the top-level window; TRUE swallows one.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    // The window procedure: OnWndMsg through the message maps, DefWindowProc
    // for what no entry handles.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Default handling: the backend's first (kx::WindowBackend::DefaultProc);
    // then WM_CLOSE destroys the window and anything else gives 0.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc for the message being handled (for handlers that want the default).
    LRESULT Default();

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Called after the handle is released; a window allocated with new and
    // owned by nobody deletes itself here.
    virtual void PostNcDestroy();

    // Handlers of the standard messages (ON_WM_CREATE, ...). Virtual, so that a
    // subclass takes one over by overriding it; each default calls Default().
    afx_msg virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg virtual void OnDestroy();
    afx_msg virtual void OnNcDestroy();
    afx_msg virtual void OnClose();
    afx_msg virtual void OnTimer(UINT_PTR nIDEvent);
    afx_msg virtual void OnSize(UINT nType, int cx, int cy);
    afx_msg virtual void OnMove(int x, int y);
    afx_msg virtual void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg virtual void OnPaint();
    afx_msg virtual BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg virtual void OnNcPaint();
    afx_msg virtual LRESULT OnNcHitTest(CPoint point);
    afx_msg virtual void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg virtual void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg virtual void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg virtual void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg virtual void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg virtual void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg virtual void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg virtual void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg virtual void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg virtual void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg virtual void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg virtual void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg virtual void OnMouseLeave();
    afx_msg virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg virtual void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg virtual void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg virtual void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg virtual void OnSetFocus(CWnd* pOldWnd);
    afx_msg virtual void OnKillFocus(CWnd* pNewWnd);
    afx_msg virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg virtual void OnEnable(BOOL bEnable);
    afx_msg virtual void OnCaptureChanged(CWnd* pWnd);
    afx_msg virtual void OnCancelMode();
    afx_msg virtual void OnDropFiles(HDROP hDropInfo);

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT KxCallWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromOtherThread);
    void ReleaseHandle();

    std::unique_ptr<kx::WindowBackend> m_backend;
};

// m_hWnd of a possibly null window object.
inline HWND KxSafeHwnd(const CWnd* wnd) { return wnd ? wnd->m_hWnd : HWND(); }

// The parent of a window (NULL for top-level and message-only windows or when
// hWnd is not a window) and the control id it was created with.
HWND GetParent(HWND hWnd);
int GetDlgCtrlID(HWND hWnd);
int SetDlgCtrlID(HWND hWnd, int id);
HWND SetParent(HWND child, HWND newParent);
BOOL DestroyWindow(HWND hWnd);
// Named data attached to a window, dropped with it. GetProp and RemoveProp
// give null for an absent name.
BOOL SetProp(HWND hWnd, LPCSTR name, void* data);
void* GetProp(HWND hWnd, LPCSTR name);
void* RemoveProp(HWND hWnd, LPCSTR name);
