// Small controls of the information dialogs: an edit with its own colours
// and a character filter, a static that opens its target when clicked and
// can blink, and a progress bar that writes its percentage.
#pragma once

#include <memory>
#include <string>

#include "QuorControls.h"
#include "kxplat/GdiObjects.h"
#include "kxplat/Progress.h"

// Decides which typed characters an edit takes.
class CharFilter {
public:
    virtual ~CharFilter() = default;
    // 0 refuses the character.
    virtual int Accept(UINT nChar) = 0;
};

class CText : public CQuorEdit {
    DECLARE_DYNCREATE(CText)
    DECLARE_MESSAGE_MAP()
public:
    CText();
    ~CText() override;

    // Each returns the old colour and shows the new one at once.
    COLORREF SetBkColor(COLORREF crBack);
    COLORREF SetTextColor(COLORREF crText);
    // The edit owns the filter (null: every character is taken).
    void SetFilter(std::unique_ptr<CharFilter> pFilter) { m_pFilter = std::move(pFilter); }

    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

protected:
    void PreSubclassWindow() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    void ShowColors();

    CBrush m_brush;
    COLORREF m_crBack;
    COLORREF m_crText;
    std::unique_ptr<CharFilter> m_pFilter;
    CFont m_font;
};

class CLinkStatic : public CQuorStatic {
    DECLARE_MESSAGE_MAP()
public:
    enum BlinkMode { kNoBlink = 0, kBlinkText = 1, kBlinkBackground = 2 };

    CLinkStatic();
    ~CLinkStatic() override;

    void SetBkColor(COLORREF crBack);
    void SetTextColor(COLORREF crText);
    void SetLink(BOOL bLink);
    void SetLinkCursor(HCURSOR hCursor) { m_hCursor = hCursor; }
    // An empty target opens the window text.
    void SetTarget(const std::string& strTarget) { m_strTarget = strTarget; }
    // The owner runs a timer whose ticks toggle the blink.
    void SetBlink(int nMode, const std::string& strBlinkText = std::string());

    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    COLORREF m_crText;
    CBrush m_backBrush;
    CBrush m_blinkBrush;
    CFont m_font;
    std::string m_strBlinkText;
    BOOL m_bBlinkOn = FALSE;
    BOOL m_bLink = TRUE;
    int m_nBlinkMode = kNoBlink;
    HCURSOR m_hCursor;
    std::string m_strTarget;
};

class CTextProgressCtrl : public CProgressCtrl {
    DECLARE_MESSAGE_MAP()
public:
    CTextProgressCtrl();
    ~CTextProgressCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetRange(int nLower, int nUpper);
    // The old position (-1 without a window).
    int SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    void SetShowText(BOOL bShow);
    // The face as the control paints it.
    void DrawFace(CDC* pDC, const CRect& client) const;

    COLORREF m_crBar;
    COLORREF m_crRemaining;
    COLORREF m_crTextOverRemaining;
    COLORREF m_crTextOverBar;

protected:
    void PreSubclassWindow() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);

private:
    int BarWidth(int clientWidth) const;

    int m_nPos = 0;
    int m_nStep = 1;
    int m_nUpper = 100;
    int m_nLower = 0;
    std::string m_strText;
    BOOL m_bShowText = TRUE;
    int m_nBarWidth = -1;
};
