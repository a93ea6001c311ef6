// Titles of a cut page: the page title of printouts and pictures, the
// caption text and the period name.
#include "ViewCutPage.h"

#include "TableBaseWnd.h"

#include <InfoPath.h>
#include <KindNames.h>

#include <cstdio>

std::string CViewCutPage::GetPeriodName()
{
    // Only the name is wanted, so the other outputs are passed as null.
    std::string name;
    GetPeriodInfo(GetPeriod(), nullptr, nullptr, &name, nullptr);
    return name;
}

// Builds " name-code kind " from the current stock, and leaves the title to the base class when
// there is none. Page kinds without a case show the market name alone.
std::string CViewCutPage::GetPageTitle()
{
    const StockCodeInfo* stock = GetCurrentStock();
    if (!stock)
        return CKxBaseView::GetPageTitle();
    const std::string market = GetInfoMarketName(stock->code.marketType);
    std::string kind;
    switch (GetPageKind(nullptr)) {
    case 1: kind = market + "报价表"; break;
    case 2: kind = market + "排名报价表"; break;
    case 3: kind = market + "分时走势"; break;
    case 4: kind = market + GetPeriodName(); break;
    case 5: kind = "大盘" + GetPeriodName(); break;
    case 6:
    case 9: kind = "大盘分时走势"; break;
    case 7: kind = "大盘ADM分时走势"; break;
    case 15: kind = "星空图"; break;
    default: kind = market; break;
    }
    // snprintf ends the text within the buffer, so a title longer than 255 bytes is cut.
    char title[256];
    std::snprintf(title, sizeof title, " %s-%s %s ", stock->GetName().c_str(), stock->code.GetCodeString().c_str(),
                  kind.c_str());
    return title;
}

void CViewCutPage::GetCaptionText(std::string& text)
{
    // A table's own title takes precedence. If the window is not a CTableBaseWnd, the stock name
    // is used, or an empty text without a stock.
    if (HasTableWindow())
        if (auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd)) {
            text = table->GetTitle();
            return;
        }
    const StockCodeInfo* stock = GetCurrentStock();
    text = stock ? stock->GetName() : std::string();
}
