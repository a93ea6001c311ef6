// The base of the program's property sheets: the base dialog's painted
// caption and frame (a taller caption, pictures at fixed distances from its
// right end), a context-help strip whose text comes from HelpID.cfg, and
// skinned push buttons.
#pragma once

#include <string>

#include "ShadeButtonMap.h"
#include "kxplat/PropertySheet.h"

class CKxPropertySheetBase : public CPropertySheet {
    DECLARE_DYNAMIC(CKxPropertySheetBase)
public:
    CKxPropertySheetBase();
    CKxPropertySheetBase(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage = 0);
    ~CKxPropertySheetBase() override;

    // "[caption-active page]", or "[caption]" without an active page; "" without caption.
    std::string GetHelpKey() const;
    // States as the base dialog's: 1 normal, 2 pictures again, 3 to 5 one picture hot.
    void DrawCaption(int nState);

    CShadeButtonMap m_buttonMap;
    BOOL m_bMinimizeBox = FALSE;
    BOOL m_bMaximizeBox = FALSE;
    BOOL m_bCaption = FALSE;
    int m_nLeftDelta = 0;
    int m_nTopDelta = 0;
    int m_nRightDelta = 0;
    int m_nBottomDelta = 0;
    CRect m_rcHit;
    short m_nCaptionHeight = 60;
    short m_nBorderLeft = 0;
    short m_nBorderBottom = 0;
    short m_nBorderRight = 0;

protected:
    BOOL OnInitDialog() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    afx_msg void OnSize(UINT nType, int cx, int cy) override;
    afx_msg void OnNcPaint() override;
    afx_msg LRESULT OnNcHitTest(CPoint point) override;
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    afx_msg void OnDestroy() override;
    afx_msg LRESULT OnNcCalcSizeMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The caption's right end and top, in client coordinates.
    CPoint CaptionCorner() const;
};
