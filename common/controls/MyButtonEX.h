// The dark button of the thin left tool bar, its caption written downwards.
#pragma once

#include "kxplat/Button.h"

class CMyButtonEX : public CButton {
    DECLARE_DYNCREATE(CMyButtonEX)
public:
    static constexpr COLORREF kFrameColor = 0x4A4A4B;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    bool IsHovering() const { return m_bHover; }
    bool IsPressed() const { return m_bPressed; }

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void DrawBands(CDC& dc, const CRect& rect, int bands, int firstGrey) const;
    void DrawCaption(CDC& dc, COLORREF color);

    COLORREF m_crFrame = kFrameColor;
    bool m_bHover = false;
    bool m_bPressed = false;  // while set, the mouse changes nothing
    bool m_bTrackingLeave = false;
};
