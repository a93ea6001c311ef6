// The price alarm on a security that no page shows, through the program's
// own start-up in trading hours: 预警设置 adds it, 预警开关 starts the alarm,
// and the market's quotes for it, which only the alarm asks for, bring its
// hit into 预警列表.
#include "JourneyInput.h"
#include "LoggedInProgram.h"
#include "MarketProgram.h"

#include <AlarmResources.h>
#include <DlgHQAlarmList.h>
#include <HQAlarmSetSheet.h>
#include <KxGridTable.h>

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/TabCtrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pricealarmjourney {

// A Shenzhen share: the start page lists the Shanghai A shares.
constexpr char kWatchedCode[] = "000001";

CHQAlarmSetSheet* ActiveSheet() { return dynamic_cast<CHQAlarmSetSheet*>(CWnd::FromHandle(GetActiveWindow())); }

void ClickControl(CWnd& dialog, int id)
{
    CWnd* control = dialog.GetDlgItem(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    CRect rect;
    control->GetClientRect(&rect);
    kxtest::Click(control->m_hWnd, rect.CenterPoint());
}

bool StartPageShows(const std::string& code)
{
    CKxGridTable* grid = kxshelltest::TableOf(kxshelltest::ActiveCutPage());
    for (int row = grid ? grid->GetFixedRowCount() : 0; grid && row < grid->GetRowCount(); ++row)
        if (const StockCodeInfo* stock = grid->GetStockCell(row); stock && stock->code.GetCodeString() == code)
            return true;
    return false;
}

TEST(PriceAlarmJourney, ASecurityNoPageShowsGetsItsQuotesAndItsHitIsListed)
{
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    kxshelltest::LoggedInProgram program(kxshelltest::SmallMarketWhileTrading());
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    ASSERT_FALSE(StartPageShows(kWatchedCode));

    // 预警设置: the stock page's 添加 opens the keyboard wizard, which hands
    // the typed security to the page; 确定 saves.
    int watched = 0;
    kxtest::ModalLoopDriver settings([] { return ActiveSheet() != nullptr; },
                                     [&watched] {
                                         CHQAlarmSetSheet* sheet = ActiveSheet();
                                         CTabCtrl* tabs = sheet->GetTabControl();
                                         CRect stockTab;
                                         ASSERT_TRUE(tabs->GetItemRect(1, &stockTab));
                                         kxtest::Click(tabs->m_hWnd, stockTab.CenterPoint());
                                         KxPumpMessagesFor(50);
                                         CHQAlarmSetPageStock& page = sheet->m_pageStock;
                                         ASSERT_TRUE(page.m_hWnd && page.IsWindowVisible()) << "no stock page";
                                         ClickControl(page, IDC_ALARM_ADD);
                                         KxPumpMessagesFor(100);
                                         kxshelltest::TypeAndConfirm(kWatchedCode);
                                         auto* list = static_cast<CListCtrl*>(page.GetDlgItem(IDC_ALARM_LIST));
                                         KxPumpMessagesUntil([list] { return list->GetItemCount() > 0; }, 5000);
                                         watched = list->GetItemCount();
                                         ClickControl(*sheet, IDOK);
                                     });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "预警设置"}));
    ASSERT_TRUE(KxPumpMessagesUntil([&settings] { return settings.Acted(); }, 10000)) << "预警设置 did not open";
    ASSERT_EQ(watched, 1) << "the wizard did not add the security";

    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "预警开关"}));
    CDlgHQAlarmList* alarms = AlarmListPointer();
    ASSERT_NE(alarms, nullptr);
    const auto alarmed = [alarms] {
        for (const auto& hit : alarms->Engine().Hits())
            if (hit->CodeText() == kWatchedCode)
                return true;
        return false;
    };
    ASSERT_TRUE(KxPumpMessagesUntil(alarmed, 15000)) << "the alarm got no quote of " << kWatchedCode;
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "预警列表"}));
    const auto listed = [alarms] {
        CListCtrl& list = alarms->List();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 0) == kWatchedCode)
                return true;
        return false;
    };
    EXPECT_TRUE(KxPumpMessagesUntil(listed, 5000)) << "预警列表 shows no hit of " << kWatchedCode;
    EXPECT_TRUE(alarms->IsWindowVisible());
    kxshelltest::SaveWindowPicture(alarms->m_hWnd, "price-alarm-list.png");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace pricealarmjourney
