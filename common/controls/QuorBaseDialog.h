// The base of every dialog of the three deliverables: a caption painted from
// the skin's face 4 with picture buttons, its own modal loop (so the first
// show goes through the dialog's own show step), a modeless self-deleting
// mode, the dialog's help key, and skinned push buttons.
#pragma once

#include <string>

#include "ShadeButtonMap.h"
#include "kxplat/Accelerator.h"
#include "kxplat/Dialog.h"

// Resource ids the caption and the dialog use.
enum : UINT { kCaptionIconId = 10311, kDialogIconId = 10111 };
// The caption pictures' size and face.
enum : int { kCaptionButtonWidth = 21, kCaptionButtonHeight = 12, kCaptionFace = 4 };

// The caption's painting states.
enum : int {
    kCaptionNormal = 1,
    kCaptionButtonsAgain = 2,
    kCaptionCloseHot = 3,
    kCaptionMaximizeHot = 4,
    kCaptionMinimizeHot = 5,
};

// ShowDialog's commands besides the show commands: close (modal result 2)
// and close as after a command (modal result 1; the value of WM_COMMAND).
enum : int { kShowDialogClose = 18, kShowDialogCommand = 273 };

// Kinds of GetCaptionButtonRect.
enum : UINT { kCaptionClose = 1, kCaptionMinimize = 2, kCaptionMaximize = 3, kCaptionStrip = 4 };

class CQuorBaseDialog : public CDialog {
    DECLARE_DYNAMIC(CQuorBaseDialog)
public:
    explicit CQuorBaseDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
    ~CQuorBaseDialog() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    virtual BOOL CreateModeless();
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    virtual void OnHelpButton();
    LRESULT OnNcHitTest(CPoint point) override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    // 18 closes (result 2), 273 (WM_COMMAND) closes with 1, 0 and 6 hide or
    // minimise, 1 to 5 show and run the loop; without a window it runs DoModal.
    virtual int ShowDialog(int nCmd);
    virtual void BeforePostNcDestroy();
    virtual void BeforeCancel();
    // Ends the loop at its next check, without a result.
    virtual void StopModalLoop(int nUnused);

    BOOL AnimateShowWindow(int nCmd);
    int RunModalLoopEx(DWORD dwFlags);
    // In client coordinates; the rectangle stays in m_rcHit.
    CRect* GetCaptionButtonRect(const RECT& rcWindow, UINT nKind);
    void DrawCaption(int nState);
    // "<module file name>-<template id>"
    std::string GetHelpKey() const;

    HACCEL m_hAccel;
    BYTE m_nShowMode = 0;
    CQuorBaseDialog** m_ppOwnerRef = nullptr;
    CShadeButtonMap m_buttonMap;
    BYTE m_bShowIcon = 0;
    BOOL m_bMinimizeBox = FALSE;
    BOOL m_bMaximizeBox = FALSE;
    BOOL m_bCaption = FALSE;
    int m_nLeftDelta = 0;
    int m_nTopDelta = 0;
    int m_nRightDelta = 0;
    int m_nBottomDelta = 0;
    CRect m_rcHit;
    CPoint m_ptClose{-1, -1};
    CRect m_rcButton;
    short m_nCaptionHeight = 0;
    short m_nBorderLeft = 0;
    short m_nBorderBottom = 0;
    short m_nBorderRight = 0;

protected:
    void PostNcDestroy() override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnNcPaint() override;
    afx_msg void OnDestroy() override;
    afx_msg void OnPaint() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    afx_msg void OnSize(UINT nType, int cx, int cy) override;
    afx_msg LRESULT OnHelpMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenDataTip(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcActivateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcCalcSizeMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    bool IsModelessSelfDeleting() const { return m_ppOwnerRef && *m_ppOwnerRef; }
    // The show step of AnimateShowWindow for a visible window.
    void ShowAnimated(int nCmd);
};
