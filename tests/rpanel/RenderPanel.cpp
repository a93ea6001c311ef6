/*
 * Lays three tables out for one share, registers them with a chart page and sends answers and
 * repaints through that page.
 */
#include "RenderPanel.h"

namespace rpaneltest {

StockPanel::StockPanel()
{
    const StockCodeInfo share = ShareRecord();
    title.InitLayout(&page);
    quote.BuildLayout(&page);
    ticks.BuildLayout(&page, kTickModeShanghai);
    for (CDrawRTable* table : std::initializer_list<CDrawRTable*>{&title, &quote, &ticks}) {
        table->SetView(&page);
        table->SetStockList(&share, 1, &page);
        page.RegisterObject(table);
    }
}

StockPanel::~StockPanel()
{
    // The tables are declared after the page and die before it, so they are unregistered while
    // still alive.
    for (CDrawRTable* table : std::initializer_list<CDrawRTable*>{&title, &quote, &ticks})
        page.UnregisterObject(table);
}

void StockPanel::Deliver(const Answer& answer)
{
    page.DeliverCommData(answer.Notify());
}

WindowShot StockPanel::Paint()
{
    page.RedrawObject(nullptr);
    return WindowShot(page.m_hWnd);
}

}  // namespace rpaneltest
