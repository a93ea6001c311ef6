// The minute trend region's context menus: the page's menu by link state,
// the fund view's line menu, the range menu after a right-button drag and
// the popup that removes an overlay picked by its name in the title.
#include "CutStockTrend.h"

#include "TrendFundMenu.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <MarketRecords.h>
#include <PaneMenus.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/WinApp.h>
#include <kxplat/Window.h>

#include <array>

namespace trendmenus {

constexpr int kLinkedPanelMenu = 24310;
constexpr int kLinkedMenu = 31901;
constexpr int kStockMenu = 24300;
constexpr int kNoMenu = -1;
constexpr uint32_t kPanelLinkOption = 0x1000000;
constexpr uint32_t kNoMenuModes = 0x80000 | 0x4000;
constexpr UINT kRemoveOverlayCommand = 28722;
constexpr int kTitleFontKind = 11;
// The menu the region showed itself.
constexpr int kMenuShownHere = -100;
// The most line keys TrackFundLineMenu can read and so check in its menu.
constexpr int kMostFundLineKeys = 32;
// After a right-button drag over more than one minute.
constexpr UINT kRangeSelectedKeyState = 38;
constexpr UINT kFuturesClass = 0x4000;
constexpr UINT kFirstViewCommand = 28403;
constexpr UINT kLastViewCommand = 28406;
constexpr UINT kOpenInterestCommand = 28406;
constexpr UINT kMenuTodayCommand = 30068;
// This is 30146 + 11, the last twelve days, and ends the range in which only one day item is
// marked.
constexpr UINT kLastDaysCommand = 30157;
constexpr UINT kDaysCommandBase = 30146;

struct ViewCommandOfKind {
    int32_t kind;
    UINT command;
};
// A kind missing here, such as the fund view, leaves the view items without a mark.
constexpr ViewCommandOfKind kViewCommands[] = {
    {kTrendPriceVolumeOnly, 28403},
    {kTrendBuySellForce, 28405},
    {kTrendVolumeRatio, 28404},
    {kTrendOpenInterest, 28406},
};

}  // namespace trendmenus

using namespace trendmenus;

// Returns the id of the menu the page should show, kNoMenu, or kMenuShownHere if the menu has
// already been run here. The fund view is tested first, so it keeps its own menu in a linked view
// too.
int CCutStockTrend::GetContextMenuId(int, int, LPARAM)
{
    if (m_indicatorKind == kTrendFundView)
        return TrackFundLineMenu();
    if (m_pView && m_pView->IsLinked())
        return m_pView->TestLinkOption(kPanelLinkOption) ? kLinkedPanelMenu : kLinkedMenu;
    return TestFlags(kNoMenuModes) ? kNoMenu : kStockMenu;
}

int CCutStockTrend::TrackFundLineMenu()
{
    // The menu has to be registered before LoadMenu can find it.
    RegisterTrendFundLineMenu();
    CMenu menu;
    CMenu* items = menu.LoadMenu(kTrendFundLineMenu) ? menu.GetSubMenu(0) : nullptr;
    if (!items)
        return kMenuShownHere;
    std::array<int16_t, kMostFundLineKeys> keys{};
    // The lines now shown are checked in the menu, so choosing a checked item takes its line away.
    const int count = m_lineMaps[0].GetKeys(keys.data(), int(keys.size()));
    for (int index = 0; index < count; ++index)
        items->CheckMenuItem(kTrendFundLineCommandBase + UINT(keys[size_t(index)]), MF_BYCOMMAND | MF_CHECKED);
    POINT at{};
    GetCursorPos(&at);
    // With TPM_RETURNCMD the call waits and returns the chosen command without sending it to the
    // window, so it has to be carried out below.
    const auto chosen =
        UINT(items->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, m_pView ? m_pView->GetWnd() : nullptr));
    if (chosen == kTrendReturnCommand) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, chosen, 0);
    } else if (const int16_t key = TrendFundLineKeyOf(chosen); key >= 0) {
        ToggleFundLine(key);
    }
    return kMenuShownHere;
}

// RemoveLine tells whether the line was there; if not, it is added. Find then succeeds only for a
// new line, which needs room for every slot of the series before data arrives.
void CCutStockTrend::ToggleFundLine(int16_t key)
{
    TrendLineMap& lines = m_lineMaps[0];
    if (!lines.RemoveLine(key))
        lines.AddLines({key});
    if (TrendLine* line = lines.Find(key))
        line->SetSize(m_series.SlotCount());
    RequestData();
}

// Open interest is taken out for all but the futures class, and the current view and day span get
// their radio marks.
void CCutStockTrend::PrepareContextMenu(CMenu* menu) const
{
    if (!menu)
        return;
    if (!m_stock || ::MarketType::ClassOf(MarketType()) != kFuturesClass)
        menu->DeleteMenu(kOpenInterestCommand, MF_BYCOMMAND);
    for (const ViewCommandOfKind& entry : kViewCommands)
        if (entry.kind == m_indicatorKind)
            menu->CheckMenuRadioItem(kFirstViewCommand, kLastViewCommand, entry.command, MF_BYCOMMAND);
    if (TestFlags(kTrendMultiDay)) {
        // Four earlier days mark 30146 + 4 = 30150. No earlier days mark the today item, which has
        // a command outside that row.
        const UINT day = m_earlierDays == 0 ? kMenuTodayCommand : kDaysCommandBase + UINT(m_earlierDays);
        menu->CheckMenuRadioItem(kMenuTodayCommand, kLastDaysCommand, day, MF_BYCOMMAND);
    }
}

// Needs a view, which OnRButtonUp has tested. Answers 0 if the menu cannot be loaded, and the
// caller then goes on to the overlay names.
int CCutStockTrend::TrackRangeMenu(int x, int y)
{
    RegisterKLinePaneMenus();
    CMenu menu;
    CMenu* items = menu.LoadMenu(kMenuRangeSelection) ? menu.GetSubMenu(0) : nullptr;
    if (!items)
        return 0;
    // Only the range statistics apply to minutes.
    items->DeleteMenu(kCommandZoomRange, MF_BYCOMMAND);
    items->DeleteMenu(kCommandCopyRange, MF_BYCOMMAND);
    // Where the drag ended, on the screen.
    POINT at{x, y};
    if (CWnd* window = m_pView->GetWnd())
        window->ClientToScreen(&at);
    m_pView->TrackPreparedMenu(items, at.x, at.y);
    return 1;
}


// Measures the security's name in a memory context with the title font, so the width agrees with
// the painted title. It is 0 without a painter or a security, and then no overlay gets a label.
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
    // The painter owns the font, so it must be out of the context before the context goes away.
    dc.SelectObject(old);
    return width;
}

std::vector<uint32_t> CCutStockTrend::OverlayLabels() const
{
    // The overlays' names close the title line, each as wide as the own
    // name; a name left of the line's start (no line drawn yet) has no label.
    const int32_t width = OwnNameWidth();
    const auto count = int32_t(m_overlays.size());
    std::vector<uint32_t> labels;
    for (int32_t index = 0; index < count; ++index) {
        // Counted back from the end of the title: with an end of 500, a width of 60 and three
        // overlays, the names start at 320, 380 and 440. An end of 100 gives -80, -20 and 40, so
        // only the last has a label.
        const int32_t left = m_titleEnd - (count - index) * width;
        // An overlay without a label still gets a 0 entry; dropping it would shift the later
        // labels to the wrong overlays.
        labels.push_back(left >= 0 && width > 0 ? CDrawTOverlay::PackLabel(left, width) : 0);
    }
    return labels;
}

int32_t CCutStockTrend::OverlayLabelAt(int x, int y) const
{
    const std::vector<uint32_t> labels = OverlayLabels();
    for (size_t index = 0; index < labels.size(); ++index)
        if (m_overlays[index]->figure->LabelHolds(x, y, labels[index]))
            return int32_t(index);
    return -1;
}

// The range menu comes first and needs the key state of a finished drag. Otherwise a click on an
// overlay's name opens the remove popup, though not in the multi-day chart.
int CCutStockTrend::OnRButtonUp(UINT keyState, int x, int y, CKxView*, LPARAM)
{
    if (!m_hoverFigure || !m_stock || !m_pView || TestFlags(kTrendHistoryDay | kTrendSingleDate))
        return 0;
    if (keyState == kRangeSelectedKeyState && TrackRangeMenu(x, y))
        return 1;
    if (TestFlags(kTrendMultiDay) || m_overlays.empty())
        return 0;
    const int32_t picked = OverlayLabelAt(x, y);
    if (picked < 0)
        return 0;
    // The remove command carries no index, so the overlay has to be selected before the command
    // runs. The redraw shows the selection while the popup is open.
    SelectOverlay(picked);
    m_pView->RedrawObject(this);
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, kRemoveOverlayCommand, "删除叠加\t(Del键删除所有叠加)");
    POINT at{x, y};
    if (CWnd* window = m_pView->GetWnd())
        window->ClientToScreen(&at);
    // A popup closed without a choice returns 0 and nothing is removed, but the click still counts
    // as used.
    const auto chosen = UINT(popup.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, m_pView->GetWnd()));
    if (chosen)
        OnCommand(chosen, 0);
    return 1;
}
