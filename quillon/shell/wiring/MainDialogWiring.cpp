// What the page frame's main commands ask of the page views and dialogs
// (MainCommandSeams): the security pickers, the period ranking, the HTML
// dialog, and the multi-chart page's layout and ex-rights.
#include "Wiring.h"

#include <KxChildFrame.h>
#include <MainCommands.h>

#include <DlgSelectStock.h>
#include <KxHtmlDlg.h>
#include <PeriodSortDlg.h>
#include <ViewCutPage.h>
#include <ViewMulti.h>

#include <DateTools.h>

#include <kxplat/Time.h>
#include <kxplat/WinApp.h>

#include <ctime>

namespace {

constexpr UINT kHtmlDialogCommand = 30021;
constexpr UINT kPickStockCommand = 30088;
constexpr UINT kOverlayStockCommand = 30089;
constexpr UINT kPeriodSortCommand = 30105;
constexpr UINT kPeriodReportCommand = 30128;
constexpr int kPeriodReportDays = 30;
constexpr int kHtmlDialogShow = 1;
// F11 on a linked page asks for forward adjustment under its own id.
constexpr UINT kLinkedForwardCommand = 30139;
constexpr UINT kForwardCommand = 30135;

// The market class of the page's current security; 0 without one.
uint16_t CurrentMarketClass(CKxChildFrame& frame)
{
    auto* page = dynamic_cast<CViewCutPage*>(frame.GetCurrentCutPage());
    const StockCodeInfo* stock = page ? page->GetCurrentStock() : nullptr;
    return stock ? uint16_t(stock->code.marketType & 0xF000) : 0;
}

int PickStock(CKxChildFrame& frame, uint16_t mode)
{
    CDlgSelectStock dialog(&frame);
    dialog.m_wMode = mode;
    dialog.m_wMarketFilter = CurrentMarketClass(frame);
    return int(dialog.DoModal());
}

SYSTEMTIME SystemTimeOf(const std::tm& day)
{
    SYSTEMTIME time{};
    time.wYear = uint16_t(day.tm_year + 1900);
    time.wMonth = uint16_t(day.tm_mon + 1);
    time.wDay = uint16_t(day.tm_mday);
    time.wDayOfWeek = uint16_t(day.tm_wday);
    return time;
}

// The weekday before today and the day thirty days before it.
void PresetPeriodReportRange(CPeriodSortDlg& dialog)
{
    const int today = GetTodayDate();
    std::tm day{};
    day.tm_year = today / 10000 - 1900;
    day.tm_mon = today / 100 % 100 - 1;
    day.tm_mday = today % 100;
    day.tm_hour = 12;  // away from daylight-saving edges
    do {
        --day.tm_mday;
        std::mktime(&day);
    } while (day.tm_wday == 0 || day.tm_wday == 6);
    dialog.m_endTime = SystemTimeOf(day);
    day.tm_mday -= kPeriodReportDays;
    std::mktime(&day);
    dialog.m_startTime = SystemTimeOf(day);
}

}  // namespace

void ConnectMainCommandDialogs()
{
    MainCommandSeams& seams = CurrentMainCommandSeams();
    seams.applyLinkedExRights = [](CWnd* page, UINT command) {
        if (auto* multi = dynamic_cast<CViewMulti*>(page))
            multi->ApplyExRightsToCells(command == kLinkedForwardCommand ? kForwardCommand : command);
    };
    seams.showMultiChartPages = [](CWnd* multiPage, const PageItem& item, UINT command,
                                   const std::vector<StockCodeInfo*>& codes) {
        auto* page = dynamic_cast<CViewCutPage*>(multiPage);
        // The frame's current page may be a cell of the grid laid out before.
        auto* outer = page ? dynamic_cast<CViewCutPage*>(page->GetCutPage()) : nullptr;
        if (CViewCutPage* layout = outer ? outer : page)
            layout->LayoutMultiChart(layout, RUNTIME_CLASS(CViewMulti), int(command), &item, &codes);
    };
    auto& dialogs = seams.dialogs;
    dialogs[kHtmlDialogCommand] = [](CKxChildFrame&) { return ShowHtmlDlg(kHtmlDialogShow) ? 1 : 0; };
    dialogs[kPickStockCommand] = [](CKxChildFrame& frame) { return PickStock(frame, kPickOpen); };
    dialogs[kOverlayStockCommand] = [](CKxChildFrame& frame) { return PickStock(frame, kPickOverlay); };
    dialogs[kPeriodSortCommand] = [](CKxChildFrame& frame) { return int(CPeriodSortDlg(&frame).DoModal()); };
    dialogs[kPeriodReportCommand] = [](CKxChildFrame&) {
        CPeriodSortDlg dialog(AfxGetMainWnd());
        PresetPeriodReportRange(dialog);
        return int(dialog.DoModal());
    };
}
