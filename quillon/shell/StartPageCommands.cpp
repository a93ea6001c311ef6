// The page frame's start page and finance chart commands.
#include "KxChildFrame.h"
#include "MainFrame.h"
#include "PageOpening.h"

#include <HotKeys.h>
#include <SettingsCommands.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <WindowStyle.h>

#include <kxplat/CmdUI.h>
#include <kxplat/WinApp.h>

namespace {

constexpr UINT kFinanceChartCommand = 30858;
constexpr DWORD kStartPageFrameStyle = 5;

CMainFrame* MainFrameWindow() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// No part says what the start page shows without a default security: the
// first sub-market (else the whole) of the first market the server announced.
StockCode FirstAnsweredSubMarket()
{
    StockCode code{};
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfo(FirstAnsweredMarket());
    if (!market || market->subMarketCount <= 0)
        return code;
    const bool hasFirstSub = market->subMarketCount > 1 && market->subMarkets[1].stockCount > 0;
    code.marketType = market->subMarkets[hasFirstSub ? 1 : 0].marketType;
    return code;
}

}  // namespace

CKxChildFrame* CKxChildFrame::OpenStartPage()
{
    const StockCodeInfo* current = nullptr;
    if (GetCurrentCutPage())
        // A page without a security of its own (the report before its first
        // market) would get the lookup's default record: it has none.
        if (const PageItem* item = GetCurrentPageItem(); item && !item->code.GetCodeString().empty())
            current = GetStockInfoByCode(&item->code, true);
    CMainFrame* main = MainFrameWindow();
    if (main) {
        main->SetMainFrameStyle(kStartPageFrameStyle);
        main->CloseOtherPages(this);
    }
    CKxChildFrame* opened = nullptr;
    WindowStyle style;
    if (CWindowStyleProfile* profile = GetWindowStyleProfile(); profile && profile->LoadCurrentStyle(style)) {
        StockCode code = current ? current->code : style.defaultStock;
        if (code.marketType == 0)
            code = FirstAnsweredSubMarket();
        opened = OpenPageByName(ResolvePageName(style.defaultPage, &code), &code);
        // A page reopened in place keeps its own market: the start page's is chosen here.
        if (opened == this && GetPageType() == kPageTypeReport)
            SelectStockMarket(this, code, 0);
        if (opened && main)
            main->CloseOtherPages(opened);
    }
    ApplyHotKeyScheme();
    return opened;
}

void CKxChildFrame::OnFinanceCommand(UINT id)
{
    CWnd* cutPage = GetCurrentCutPage();
    if (id == kFinanceChartCommand && cutPage)
        if (const auto& show = CurrentSettingsSeams().showFinanceChart)
            show(cutPage);
}

void CKxChildFrame::OnUpdateFinanceCommand(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID != kFinanceChartCommand || !GetCurrentCutPage())
        return;
    const StockCodeInfo* stock = GetCurrentStock();
    pCmdUI->Enable(stock && HasFinanceChart(stock->code.marketType));
}
