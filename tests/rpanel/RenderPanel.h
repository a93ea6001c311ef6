// A chart page holding the right panel of a share: title strip, five-level
// quote table and tick table, stacked as the lower right cut places them.
#pragma once

#include "RPanelTestSupport.h"

#include <ChartTestPage.h>
#include <DrawRStockInfo.h>
#include <DrawRStockTitle.h>
#include <DrawRTickDetail.h>

namespace rpaneltest {

class StockPanel {
public:
    static constexpr int kWidth = 240;

    StockPanel();
    ~StockPanel();
    StockPanel(const StockPanel&) = delete;
    StockPanel& operator=(const StockPanel&) = delete;

    // Every table takes the answer, as the page hands it on.
    void Deliver(const Answer& answer);
    WindowShot Paint();

    kxtest::ChartTestPage page{kWidth, 760};
    CDrawRStockTitle title{CRect(0, 0, kWidth, 24)};
    CDrawRStockInfo quote{CRect(0, 24, kWidth, 440), kStockInfoStock};
    CDrawRTickDetail ticks{CRect(0, 440, kWidth, 760)};
};

}  // namespace rpaneltest
