// The flat menu button of the docking dialog bars: owner-drawn in the flat
// menu look, lit while the mouse is over it, opening its command's menu.
#pragma once

#include <functional>

#include "DrawingAids.h"
#include "kxplat/Button.h"

class CMenuXPButton : public CButton {
    DECLARE_MESSAGE_MAP()
public:
    explicit CMenuXPButton(int nCommandId = 0) : m_nCommandId(nCommandId)
    {
        m_hover.Attach(HWND(), CMouseHoverTracker::InvalidateOnChange);
    }

    void SetCommandId(int nCommandId) { m_nCommandId = nCommandId; }
    int GetCommandId() const { return m_nCommandId; }
    bool IsHovering() const { return m_hover.IsHovering(); }

    // Opens the menu of an indicator or page command (28775 to 28777, 30259)
    // at the button's lower-left corner, in screen coordinates; set by the
    // side that builds those menus.
    static std::function<void(CMenuXPButton& button, int nCommandId, CPoint lowerLeft)>& MenuOpener();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    CMouseHoverTracker m_hover;
    int m_nCommandId;
};
