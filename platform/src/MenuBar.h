// The window that shows a frame's menu bar along the top of its client area.
#pragma once

#include <vector>

#include "kxplat/Frame.h"

namespace kx {

class MenuBarWnd final : public CWnd {
public:
    explicit MenuBarWnd(CFrameWnd& frame) : frame_(frame) {}

    void SetMenu(HMENU menu);
    HMENU Menu() const { return menu_; }
    int Height() const;
    // The bar's items (top-level entries) in client coordinates.
    std::vector<CRect> ItemRects();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void PostNcDestroy() override { delete this; }

private:
    void Open(int index);

    CFrameWnd& frame_;
    HMENU menu_;
    int open_ = -1;  // the item whose pop-up is open
};

}  // namespace kx
