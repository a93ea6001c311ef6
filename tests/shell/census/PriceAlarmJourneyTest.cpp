// The price alarm on a security that no page shows, through the program's
// own start-up in trading hours: 预警设置 adds it, 预警开关 starts the alarm,
// and the market's quotes for it, which only the alarm asks for, bring its
// hit into 预警列表.
#include "FormulaJourney.h"
#include "JourneyInput.h"
#include "LoggedInProgram.h"
#include "MarketProgram.h"

#include <AlarmResources.h>
#include <DlgHQAlarmList.h>
#include <HQAlarmSetSheet.h>
#include <KxGridTable.h>
#include <PageOpening.h>
#include <QuoteAlarmManager.h>
#include <StockManager.h>

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/TabCtrl.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace pricealarmjourney {

using formulajourney::ClickControl;

// A Shenzhen share: the start page lists the Shanghai A shares.
constexpr char kWatchedCode[] = "000001";

CHQAlarmSetSheet* ActiveSheet() { return dynamic_cast<CHQAlarmSetSheet*>(CWnd::FromHandle(GetActiveWindow())); }

void ClickTab(CHQAlarmSetSheet& sheet, int tab)
{
    CTabCtrl* tabs = sheet.GetTabControl();
    CRect rect;
    ASSERT_TRUE(tabs->GetItemRect(tab, &rect));
    kxtest::Click(tabs->m_hWnd, rect.CenterPoint());
    KxPumpMessagesFor(50);
}

// 指定品种→增加: the keyboard wizard hands the typed security to the page;
// the page's rows, each its texts.
std::vector<std::vector<std::string>> AddWatchedStock(CHQAlarmSetSheet& sheet, const std::string& code)
{
    ClickTab(sheet, 1);
    CHQAlarmSetPageStock& page = sheet.m_pageStock;
    EXPECT_TRUE(page.m_hWnd && page.IsWindowVisible()) << "no stock page";
    ClickControl(page, IDC_ALARM_ADD);
    KxPumpMessagesFor(100);
    kxshelltest::TypeAndConfirm(code);
    auto* list = static_cast<CListCtrl*>(page.GetDlgItem(IDC_ALARM_LIST));
    KxPumpMessagesUntil([list] { return list->GetItemCount() > 0; }, 5000);
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows.push_back({list->GetItemText(row, 0), list->GetItemText(row, 2), list->GetItemText(row, 3)});
    return rows;
}

// 预警开关 unless its check mark shows the alarm on already (an earlier
// journey of the run may have left it on).
CDlgHQAlarmList* SwitchedOnAlarm()
{
    if (!IsPriceAlarmListActive())
        EXPECT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "预警开关"}));
    EXPECT_TRUE(IsPriceAlarmListActive());
    return AlarmListPointer();
}

bool AlarmedOn(CDlgHQAlarmList& alarms, const std::string& code)
{
    for (const auto& hit : alarms.Engine().Hits())
        if (hit->CodeText() == code)
            return true;
    return false;
}

std::string HitsText(CDlgHQAlarmList& alarms)
{
    std::string text;
    for (const auto& hit : alarms.Engine().Hits())
        text += hit->CodeText() + " " + hit->reason + "; ";
    return text;
}

bool ListedIn(CDlgHQAlarmList& alarms, const std::string& code)
{
    CListCtrl& list = alarms.List();
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == code)
            return true;
    return false;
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
    size_t watched = 0;
    kxtest::ModalLoopDriver settings([] { return ActiveSheet() != nullptr; },
                                     [&watched] {
                                         watched = AddWatchedStock(*ActiveSheet(), kWatchedCode).size();
                                         ClickControl(*ActiveSheet(), IDOK);
                                     });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "预警设置"}));
    ASSERT_TRUE(KxPumpMessagesUntil([&settings] { return settings.Acted(); }, 10000)) << "预警设置 did not open";
    ASSERT_EQ(watched, 1u) << "the wizard did not add the security";

    CDlgHQAlarmList* alarms = SwitchedOnAlarm();
    ASSERT_NE(alarms, nullptr);
    ASSERT_TRUE(KxPumpMessagesUntil([alarms] { return AlarmedOn(*alarms, kWatchedCode); }, 15000))
        << "the alarm got no quote of " << kWatchedCode;
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "预警列表"}));
    EXPECT_TRUE(KxPumpMessagesUntil([alarms] { return ListedIn(*alarms, kWatchedCode); }, 5000))
        << "预警列表 shows no hit of " << kWatchedCode;
    EXPECT_TRUE(alarms->IsWindowVisible());
    kxshelltest::SaveWindowPicture(alarms->m_hWnd, "price-alarm-list.png");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// 指定品种→增加→600001: the row breaks 5% above and below the close before;
// with 涨幅比率 0.5 typed on the condition page and 预警开关 in trading
// hours, 预警列表 lists the share (falling in this market, its new low).
TEST(PriceAlarmJourney, AnAddedShareBreaksFivePercentAroundItsCloseAndItsAlarmIsListed)
{
    constexpr char kShare[] = "600001";
    constexpr int kRiseCheck = 10134, kRiseRatio = 10171;
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    kxshelltest::LoggedInProgram program(kxshelltest::SmallMarketWhileTrading());
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '1'}};
    const StockCodeInfo* share = GetStock(&code, false);
    ASSERT_NE(share, nullptr);
    const double close = double(share->prevClose) / std::pow(10.0, AlarmPriceDecimals(code.marketType));

    std::vector<std::vector<std::string>> rows;
    std::string ratio;
    kxtest::ModalLoopDriver settings([] { return ActiveSheet() != nullptr; }, [&] {
        CHQAlarmSetSheet& sheet = *ActiveSheet();
        ClickTab(sheet, 0);
        CWnd& conditions = sheet.m_pageCon;
        if (conditions.GetDlgItem(kRiseCheck)->SendMessage(BM_GETCHECK) != BST_CHECKED)
            ClickControl(conditions, kRiseCheck);
        CWnd& edit = *conditions.GetDlgItem(kRiseRatio);
        // The old threshold erased from its end, the new one typed.
        ClickControl(conditions, kRiseRatio);
        kxtest::PressKey(edit.m_hWnd, VK_END);
        for (int i = 0; i < 8; ++i)
            kxtest::PressKey(edit.m_hWnd, VK_BACK, "\b");
        kxtest::CommitTextToKeyboard("0.5");
        edit.GetWindowText(ratio);
        rows = AddWatchedStock(sheet, kShare);
        kxshelltest::SaveWindowPicture(sheet.m_hWnd, "price-alarm-stock.png");
        ClickControl(sheet, IDOK);
    });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "预警设置"}));
    ASSERT_TRUE(KxPumpMessagesUntil([&settings] { return settings.Acted(); }, 10000)) << "预警设置 did not open";
    EXPECT_EQ(ratio, "0.5");
    const std::vector<std::vector<std::string>> expected{
        {kShare, kx::Format("%.3f", close * 1.05), kx::Format("%.3f", close * 0.95)}};
    EXPECT_EQ(rows, expected);

    CDlgHQAlarmList* alarms = SwitchedOnAlarm();
    ASSERT_NE(alarms, nullptr);
    EXPECT_TRUE(KxPumpMessagesUntil([alarms, &kShare] { return AlarmedOn(*alarms, kShare); }, 15000))
        << kShare << " not alarmed; " << HitsText(*alarms);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "预警列表"}));
    EXPECT_TRUE(KxPumpMessagesUntil([alarms, &kShare] { return ListedIn(*alarms, kShare); }, 5000))
        << "预警列表 shows no hit of " << kShare;
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace pricealarmjourney
