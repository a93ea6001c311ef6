// What the dialog bars, the stock picker and the settings pages ask of the
// page frames: a user block opened from the navigation bar, a security
// overlaid on the current chart, the right small-chart view's stock, the
// page tab bar's strip, the formula library's picker and keyboard wizard, a
// new colour scheme shown, and the screen capture.
#include "Wiring.h"

#include <BarServices.h>
#include <BlockServices.h>
#include <CatchScreenDlg.h>
#include <CutStockTrend.h>
#include <CutTechAnalysis.h>
#include <ExchangeRecords.h>
#include <FormixModule.h>
#include <KeyboardEntries.h>
#include <KxChildFrame.h>
#include <KxView.h>
#include <MainCommands.h>
#include <QuorCoolTab.h>
#include <RegisteredMessages.h>
#include <SettingsSheetServices.h>
#include <TrendDrops.h>

#include <kxplat/WidgetWindow.h>
#include <kxplat/WinApp.h>

namespace {

// The frame's drop of a block name: the block's report page.
constexpr WPARAM kBlockNameDrop = 4101;
// The page frame's command that captures a piece of the screen.
constexpr UINT kScreenCaptureCommand = 27191;

// What a chart page's current chart object takes a dropped security with.
constexpr int kChartNotice = 0x20000;
constexpr int32_t kOverlaySecurity = 13;

void OpenUserBlock(const std::string& block)
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    if (!frame || block.empty())
        return;
    DragDataRecord record;
    record.command = int32_t(kBlockNameDrop);
    record.SetText(block);
    frame->SendMessage(g_msgCompileDragData, kBlockNameDrop, reinterpret_cast<LPARAM>(&record));
}

// The K-line and the minute chart take an overlaid security each in the
// record of their own drops.
bool OverlayOnCurrentChart(StockCodeInfo* stock)
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    auto* view = frame ? dynamic_cast<CKxView*>(frame->GetCurrentCutPage()) : nullptr;
    CKxBase* chart = view ? view->GetMainObject() : nullptr;
    if (!chart || !stock)
        return false;
    if (auto* kline = dynamic_cast<CCutTechAnalysis*>(chart)) {
        DropRecord record{kOverlaySecurity, view->GetSafeHwnd(), stock};
        kline->OnDragData(kChartNotice, &record);
        return true;
    }
    if (dynamic_cast<CCutStockTrend*>(chart)) {
        TrendDropRecord record;
        record.code = kTrendDropSecurity;
        record.stock = stock->code;
        chart->OnDragData(kChartNotice, &record);
        return true;
    }
    return false;
}

// The frames cache no colours: their bars and tab strips read the settings
// when they paint, so a new scheme shows once every child repaints.
void RepaintShell()
{
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

uint16_t RightViewMarketType(CWnd* rightView)
{
    auto* view = dynamic_cast<CKxView*>(rightView);
    const StockCodeInfo* stock = view ? view->GetCurrentStock() : nullptr;
    return stock ? stock->code.marketType : 0;
}

// The formula library's picker owned by the main window; the chosen formula
// comes back in the request's result field.
CExpression* PickFormula(uint32_t kindMask)
{
    ExpressRequest request{int32_t(kindMask)};
    CWnd* main = AfxGetMainWnd();
    request.extra2 = main ? int32_t(main->GetSafeHwnd().id) : 0;
    return CallOpenExpress(0, &request) == IDOK ? static_cast<CExpression*>(request.pSecond) : nullptr;
}

// The trading bar's wizard: opened at the point the bar names, starting
// with the code, and answering the bar's container window. The library's
// wizard lists every market, so the market class goes unused.
void OpenTradingBarWizard(HWND owner, const CRect& rect, const std::string& code, uint16_t)
{
    if (!IsFormixBound() || code.empty())
        return;
    KeyboardWizardPlace place{rect.left, rect.top, rect.right, rect.bottom, owner.id, kWizardPlaceRectFlags};
    ExpressRequest request(kKeyboardWizardRequest);
    request.pObject = const_cast<char*>(code.c_str());
    request.pSecond = &place;
    g_formixModule->OpenExpress(kKeyboardWizardOpen, &request);
}

}  // namespace

void ConnectDialogBarSeams()
{
    BarServices& bars = GetBarServices();
    bars.openUserBlock = &OpenUserBlock;
    bars.rightViewMarketType = &RightViewMarketType;
    bars.createCoolTab = [](CWnd* bar, DWORD styleBits) -> std::unique_ptr<CWnd> {
        return CQuorCoolTab::CreateCoolTab(bar, styleBits);
    };
    bars.openKeyboardWizard = &OpenTradingBarWizard;
    GetBlockHostHooks().overlayStock = &OverlayOnCurrentChart;
    SettingsSheetServices::Get().pickFormula = &PickFormula;
    SettingsSheetServices::Get().updateShellColours = &RepaintShell;
    CurrentMainCommandSeams().dialogs[kScreenCaptureCommand] = [](CKxChildFrame& frame) {
        return int(CCatchScreenDlg(&frame).DoModal());
    };
}
