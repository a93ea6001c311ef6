// The hover-help window: a small popup with a title bar and a text area that
// opens beside the mouse once it has rested over a control, or at once for
// context help. One tip serves the whole deliverable (ShowDataTip).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kxplat/Window.h"

class CEdit;
class CFont;
class CQuorButton;

// Request flags of ShowDataTip and CKxDataTip::ShowTip.
enum : DWORD {
    kTipLocked = 0x00010000,      // always shown; kept across requests
    kTipForControl = 0x00040000,  // look the text up for a dialog control
    kTipAtOnce = 0x01000000,      // show now, and lock
    kTipAnchored = 0x02000000,    // at the point relative to the main window
    kTipAlignLeft = 0x04000000,
    kTipAlignRight = 0x08000000,
    kTipAlignCenterX = 0x10000000,
    kTipAlignTop = 0x20000000,
    kTipAlignBottom = 0x40000000,
    kTipAlignCenterY = 0x80000000,
};

// What "Open DataTip" (g_msgOpenDataTip) hands the tip window with its owner
// in wParam: a title and a text.
struct DataTipRequest {
    DWORD reserved = 0;
    std::string title;
    std::string text;
};

// Ids of the lock and close buttons in the tip's corners.
enum : UINT { kTipLockButton = 4097, kTipCloseButton = 4098 };

class CKxDataTip : public CWnd {
    DECLARE_DYNCREATE(CKxDataTip)
public:
    CKxDataTip();
    ~CKxDataTip() override;

    // Process-wide settings (the main window applies the configured ones).
    static UINT s_nShowDelay;   // ms the mouse must rest
    static int s_nMaxLines;     // lines shown before the text scrolls

    virtual BOOL Create(CWnd* pParent, DWORD dwFlags);
    // A null argument leaves that font or colour source as it is. The tip
    // reads the colours through the pointers on every paint.
    virtual void SetStyle(CFont* pTextFont, CFont* pTitleFont, COLORREF* pTextBk, COLORREF* pText,
                          COLORREF* pTitleBk, COLORREF* pTitleText);
    virtual void MoveTip(int x, int y);
    virtual COLORREF* GetTextBkColor();
    virtual COLORREF* GetTextColor();
    virtual COLORREF* GetTitleBkColor();
    virtual COLORREF* GetTitleTextColor();
    virtual void CreateTipButton(UINT nID);
    virtual void DestroyTipButtons();
    virtual void OnTipButton(UINT nID);

    // A request: shows after the mouse rests (or at once with kTipAtOnce).
    void ShowTip(int x, int y, const std::string& title, const std::string& text, CWnd* pOwner, DWORD dwFlags);
    void Hide();
    BOOL IsLocked() const { return (m_dwFlags & kTipLocked) != 0; }
    DWORD GetFlags() const { return m_dwFlags; }
    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetText() const { return m_strText; }
    UINT GetShowTimer() const { return m_nShowTimer; }
    int GetLineHeight() const;
    int GetTipWidth() const { return m_nWidth; }
    int GetTipHeight() const { return m_nHeight; }
    int GetOffsetX() const { return m_nOffsetX; }
    CEdit* GetTextArea() const { return m_pTextArea.get(); }
    CQuorButton* GetTipButton(UINT nID) const;
    // The tip on screen now, if any.
    static CKxDataTip* Shown();

    BOOL DestroyWindow() override;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent) override;
    afx_msg void OnPaint() override;
    afx_msg void OnSize(UINT nType, int cx, int cy) override;
    afx_msg LRESULT OnNcHitTest(CPoint point) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnTipCommand(UINT nID);
    afx_msg LRESULT OnOpenDataTip(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT DataTipMouseHook(int code, WPARAM wParam, LPARAM lParam);
    friend LRESULT DataTipKeyboardHook(int code, WPARAM wParam, LPARAM lParam);

    void LayoutText();
    void Popup();
    void SetLock(bool locked);
    bool HidesOnMouse(UINT message, POINT screen) const;

    int m_nOffsetX = 14;
    int m_nOffsetY = 14;
    int m_nAnchorX = 0;
    int m_nAnchorY = 0;
    BOOL m_bCreated = FALSE;
    UINT m_nShowTimer = 0;
    std::string m_strTitle;
    std::string m_strText;
    CRect m_rcClient;
    int m_nWidth = 130;
    int m_nHeight = 0;
    std::unique_ptr<CFont> m_pTitleFont;
    std::unique_ptr<CFont> m_pTextFont;
    std::unique_ptr<CEdit> m_pTextArea;
    DWORD m_dwFlags = 0;
    std::map<UINT, std::unique_ptr<CQuorButton>> m_buttons;
    CBrush m_brushBack;
};

// Shows, requests or (bHide) hides the one tip; returns it, or null when
// hiding or when nothing is to be shown. With kTipForControl the texts come
// from DialogTip.cfg under the control's dialog key and id.
CKxDataTip* ShowDataTip(int x, int y, const std::string& title, const std::string& text, DWORD dwFlags,
                        CWnd* pControl, BOOL bHide);
// The one tip window, made on first use.
CKxDataTip* GetDataTip();
// Fonts and colour sources of every tip (the display settings call it).
void SetDataTipStyle(CFont* pTextFont, CFont* pTitleFont, COLORREF* pTextBk, COLORREF* pText, COLORREF* pTitleBk,
                     COLORREF* pTitleText);
