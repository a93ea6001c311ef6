// The minute trend region's context menus: the page's menu by link state,
// and the popup that removes an overlay picked by its name in the title.
#include "CutStockTrend.h"

#include <FigurePainter.h>
#include <KxView.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Menu.h>
#include <kxplat/Window.h>

namespace trendmenus {

constexpr int kLinkedPanelMenu = 24310;
constexpr int kLinkedMenu = 31901;
constexpr int kStockMenu = 24300;
constexpr int kNoMenu = -1;
constexpr uint32_t kPanelLinkOption = 0x1000000;
constexpr uint32_t kNoMenuModes = 0x80000 | 0x4000;
constexpr UINT kRemoveOverlayCommand = 28722;
constexpr int kTitleFontKind = 11;
constexpr int kLabelHeight = 20;

}  // namespace trendmenus

using namespace trendmenus;

int CCutStockTrend::GetContextMenuId(int, int, LPARAM)
{
    if (m_pView && m_pView->IsLinked())
        return m_pView->TestLinkOption(kPanelLinkOption) ? kLinkedPanelMenu : kLinkedMenu;
    return TestFlags(kNoMenuModes) ? kNoMenu : kStockMenu;
}

int32_t CCutStockTrend::OwnNameWidth() const
{
    CFigurePainter* painter = m_figures[kPriceFigure]->GetPainter();
    if (!painter || !m_stock)
        return 0;
    painter->PrepareFont(kTitleFontKind);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(painter->GetFont(kTitleFontKind));
    const std::string name = m_stock->GetName();
    const int32_t width = dc.GetTextExtent(name.c_str(), int(name.size())).cx;
    dc.SelectObject(old);
    return width;
}

int32_t CCutStockTrend::OverlayLabelAt(int x, int y) const
{
    const CFigurePainter* painter = m_figures[kPriceFigure]->GetPainter();
    const int32_t width = OwnNameWidth();
    if (!painter || width <= 0)
        return -1;
    const int top = painter->GetPlotRect().top;
    if (y < top || y > top + kLabelHeight)
        return -1;
    // The overlays' names close the title line, each as wide as the own name.
    const auto count = int32_t(m_overlays.size());
    for (int32_t index = 0; index < count; ++index) {
        const int32_t left = m_titleEnd - (count - index) * width;
        if (x >= left && x < left + width)
            return index;
    }
    return -1;
}

int CCutStockTrend::OnRButtonUp(UINT, int x, int y, CKxView*, LPARAM)
{
    if (!m_hoverFigure || !m_stock || !m_pView || TestFlags(kTrendHistoryDay | kTrendSingleDate))
        return 0;
    if (TestFlags(kTrendMultiDay) || m_overlays.empty())
        return 0;
    const int32_t picked = OverlayLabelAt(x, y);
    if (picked < 0)
        return 0;
    SelectOverlay(picked);
    m_pView->RedrawObject(this);
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, kRemoveOverlayCommand, "删除叠加\t(Del键删除所有叠加)");
    POINT at{x, y};
    if (CWnd* window = m_pView->GetWnd())
        window->ClientToScreen(&at);
    const auto chosen = UINT(popup.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, m_pView->GetWnd()));
    if (chosen)
        OnCommand(chosen, 0);
    return 1;
}
