// The ticker's settings sheet: one page of colours, font, speed and how
// items open. Every change reaches the shared record at once; cancelling
// undoes nothing.
#pragma once

#include <KxPropertySheetBase.h>
#include <QuorControls.h>
#include <QuorPropertyPage.h>

#include <kxplat/GdiObjects.h>
#include <kxplat/Slider.h>

class CScrollBar;

class CSetProperty : public CQuorPropertyPage {
    DECLARE_DYNCREATE(CSetProperty)
public:
    CSetProperty();
    ~CSetProperty() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    CQuorStatic m_windowSwatch;  // 1014
    CSliderCtrl m_speed;         // 1009
    CQuorStatic m_backSwatch;    // 1004
    CQuorStatic m_textSwatch;    // 1010

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnFontButton();
    void OnSingleClick();
    void OnDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    void ShowFontCaption(const LOGFONT& font);
    CBrush m_swatchBrush;
};

class CScollSetSheet : public CKxPropertySheetBase {
    DECLARE_DYNAMIC(CScollSetSheet)
public:
    CScollSetSheet(const char* caption, CWnd* parent);
    ~CScollSetSheet() override;

    CSetProperty m_page;
};

// The slider position of an interval and back: 101 - interval, position 0
// standing for no scrolling; reopening after 0 shows 50.
int TickerSpeedPosition(int32_t interval);
int32_t TickerIntervalOfPosition(int position);
