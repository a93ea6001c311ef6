// The windows the page commands open for the page's security: the ex-rights
// data (30229 modal, 30137 the modeless "高级复权"), the finance graphics
// (30858), the main-menu page's security picker and the small quote view's
// big-number panel.
#include "Wiring.h"

#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <MainCommands.h>
#include <SettingsCommands.h>

#include <DlgSelectStock.h>
#include <DrawRBigQuote.h>
#include <GraphicFinanceView.h>
#include <ViewCutPage.h>
#include <ViewMenuPage.h>
#include <ViewXKxSmall.h>

#include <kxplat/WinApp.h>

namespace {

constexpr UINT kExRightsModalCommand = 30229;
constexpr UINT kExRightsModelessCommand = 30137;
constexpr int32_t kFinanceGraphicsPage = 30859;

CViewCutPage* CurrentCutPage(CKxChildFrame& frame) { return dynamic_cast<CViewCutPage*>(frame.GetCurrentCutPage()); }

int OpenExRights(CKxChildFrame& frame, BOOL modal)
{
    CViewCutPage* page = CurrentCutPage(frame);
    if (!page)
        return 0;
    page->OpenExRightsDialog(modal, page->GetCurrentStock());
    return 1;
}

// A finance-graphics view shows the security itself; any other view opens
// the finance-graphics page for it.
void ShowFinanceGraphics(CWnd* cutPage)
{
    auto* page = dynamic_cast<CViewCutPage*>(cutPage);
    const StockCodeInfo* stock = page && ::IsWindow(page->GetSafeHwnd()) ? page->GetCurrentStock() : nullptr;
    if (!stock)
        return;
    if (auto* finance = dynamic_cast<CKxGraphicFinanceView*>(page)) {
        finance->SetStock(stock, 1);
        return;
    }
    CKxChildFrame* frame = shellpages::OpenPageByType(kFinanceGraphicsPage, TRUE);
    if (auto* finance = frame ? dynamic_cast<CKxGraphicFinanceView*>(frame->GetCurrentCutPage()) : nullptr)
        finance->SetStock(stock, 0);
}

// The main-menu page's entries ask for a security or a market first.
bool PickForMenuPage(int mode, PageItem& item)
{
    CDlgSelectStock dialog(AfxGetMainWnd());
    dialog.m_wMode = uint16_t(mode);
    dialog.m_pResultRecord = &item;
    return dialog.DoModal() == IDOK;
}

}  // namespace

void ConnectPageDialogs()
{
    auto& dialogs = CurrentMainCommandSeams().dialogs;
    dialogs[kExRightsModalCommand] = [](CKxChildFrame& frame) { return OpenExRights(frame, TRUE); };
    dialogs[kExRightsModelessCommand] = [](CKxChildFrame& frame) { return OpenExRights(frame, FALSE); };
    CurrentSettingsSeams().showFinanceChart = &ShowFinanceGraphics;
    CViewMenuPage::CurrentStockSelector() = &PickForMenuPage;
    CViewXKxSmall::BigNumberPanelFactory() = []() -> CKxDrawObj* { return new CDrawRBigQuote(CRect()); };
}
