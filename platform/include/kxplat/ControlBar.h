// Control bars: windows a frame lays out along its sides (tool bars, the
// status bar, dialog bars, docking panes). A bar docks on a side, floats in a
// small window of its own, or hides; its state can be saved and restored
// (CDockState). Bars send their commands to the frame they belong to and
// update their items through CCmdUI when the program idles.
#pragma once

#include <string>
#include <vector>

#include "kxplat/Frame.h"

#pragma GCC visibility push(default)

// CalcDynamicLayout modes.
inline constexpr DWORD LM_STRETCH = 0x01;
inline constexpr DWORD LM_HORZ = 0x02;
inline constexpr DWORD LM_MRUWIDTH = 0x04;
inline constexpr DWORD LM_HORZDOCK = 0x08;
inline constexpr DWORD LM_VERTDOCK = 0x10;
inline constexpr DWORD LM_LENGTHY = 0x20;
inline constexpr DWORD LM_COMMIT = 0x40;

// Paints over the background of a bar docked on a side of its frame, after
// the bar's own background and before its items; a program-wide hook.
using KxDockBarBackgroundPainter = void (*)(CDC& dc, const CRect& client);
// Returns the previous painter; null restores the bar's own look.
KxDockBarBackgroundPainter KxSetDockBarBackgroundPainter(KxDockBarBackgroundPainter painter);

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    // The sides the bar may dock on (CBRS_ALIGN_*); 0 keeps it where it is.
    void EnableDocking(DWORD dwDockStyle);
    BOOL IsFloating() const { return m_nDockBarID == AFX_IDW_DOCKBAR_FLOAT; }
    BOOL IsVisible() const;
    BOOL IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    // The frame the bar belongs to (also while it floats).
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
    UINT GetDockBarID() const { return m_nDockBarID; }

    // The size the bar wants: along its side it stretches to the frame when
    // bStretch; across it the bar's own thickness.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The same asked with layout modes (LM_*): what the frame asks of a
    // docked bar; by default the fixed layout.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // Runs the update handlers of the bar's items against the frame.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    BOOL m_bAutoDelete = FALSE;  // delete the object when its window goes
    CFrameWnd* m_pDockSite = nullptr;
    UINT m_nDockBarID = 0;  // AFX_IDW_DOCKBAR_*; 0 before it is placed
    CPoint m_ptFloat;       // the floating window's last screen position
    int m_nDockOrder = 0;   // the bar's place among the bars of its side
    CSize m_sizeDefault;

protected:
    // Creates the bar window as a child of the frame and registers it there.
    // sizeDefault is the thickness across the side it docks on (and the
    // floating size) of a bar that does not compute its own.
    BOOL CreateBar(LPCSTR lpszClassName, DWORD dwStyle, DWORD dwBarStyle, CWnd* pParentWnd, UINT nID,
                   CSize sizeDefault = CSize(0, 0));
    // The window is made again, in the floating window or back in the frame;
    // the bar's items live in the object and survive. Derived bars redo what
    // their window held beyond that here.
    virtual void OnRecreated() {}
    void OnDestroy() override;
    void PostNcDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // Paints the background and the borders the style names.
    void DrawBorders(CDC* pDC, CRect& rect);
    // The program's dock-bar background over a docked bar's client area.
    void PaintDockBackground(CDC* pDC, const CRect& rect);
    DECLARE_MESSAGE_MAP()

private:
    friend class CFrameWnd;
    friend class KxFloatingBarFrame;
    // Makes the window again under pParent (the frame, or a floating window).
    BOOL Recreate(CWnd* pParent, const CRect& rect);
    std::string m_className;
    DWORD m_dwWindowStyle = 0;
    BOOL m_bRecreating = FALSE;
    CWnd* m_pFloatingFrame = nullptr;  // while floating
};

// The saved state of a frame's bars.
struct CControlBarInfo {
    UINT m_nBarID = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bFloating = FALSE;
    UINT m_nDockBarID = AFX_IDW_DOCKBAR_TOP;
    CPoint m_pointPos;  // the floating window's screen position
    int m_nDockOrder = 0;
};

class CDockState {
public:
    std::vector<CControlBarInfo> m_arrBarInfo;

    // Sections "<name>-Summary" and "<name>-Bar<i>" of the application profile.
    void SaveState(LPCSTR lpszProfileName) const;
    void LoadState(LPCSTR lpszProfileName);
    void Clear() { m_arrBarInfo.clear(); }
};

#pragma GCC visibility pop
