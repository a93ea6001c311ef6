// The tool bar in the flat menu look: a light face, highlighted hot and
// checked buttons, drop-down parts and lifted pictures with shadows.
#pragma once

#include "kxplat/ToolBar.h"

class CMenuXPToolBar : public CToolBar {
public:
    // What the bar is being laid out for (placeholders of controls, the
    // separators with a command id, show only in rows).
    enum LayoutMode { kIdle = 0, kVerticalLayout = 1, kOtherLayout = 2 };

    // 1 when the tool-bar resource was loaded.
    int LoadToolBarEx(UINT nID);
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    int GetLayoutMode() const { return m_nLayoutMode; }

protected:
    UINT GetLayoutStyle(int nIndex) const override;
    void OnPaint() override;

private:
    void PaintButton(CDC& dc, const CRect& clip, int nIndex, CPoint cursor, bool leftDown) const;

    int m_nLayoutMode = kIdle;
};
