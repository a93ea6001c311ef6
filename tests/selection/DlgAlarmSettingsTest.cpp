// Alarm settings and adding the page's stock to an alarm.
#include "AlarmTestSupport.h"

#include <AlarmBlockRequests.h>
#include <DlgAlarmMan.h>
#include <DlgAlarmSettings.h>
#include <RegisteredMessages.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

using namespace alarm_test;

// Covers the wrap of the alarm period, the dialogs that add stocks to an alarm and edit its
// settings, and the entry point for block feature requests. The dialog tests share a fixture: a
// manager with two conditions, and a fake host that answers a request for stocks by sending
// pageStocks straight back to the asking window. Handlers run inside SendMessage, so results can
// be checked on the next line. Message boxes are caught by a hook, recorded and answered with OK.
TEST(AlarmPeriod, SpinWrapsAtBothEnds)
{
    const struct {
        int32_t period;
        // The range is 1 to 86400. A value past one end goes to the other end, not to a remainder:
        // -3 gives 86400, not 86397.
        int32_t wrapped;
    } cases[] = {{86401, 1}, {86400, 86400}, {0, 86400}, {-3, 86400}, {1, 1}, {5, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapAlarmPeriod(c.period), c.wrapped) << c.period;
}

namespace {

class AlarmSettingDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = kx::GetProgramFolder() + "alarm-settings-test/";
        ::CreateDirectory(folder.c_str());
        // Files of an earlier run must be gone before the manager is built on this folder, because
        // the tests address the two conditions added below as 0 and 1.
        for (const char* name : {"AlarmCondition.dat", "AlarmInfo.dat"})
            kx::DeleteFilePath(folder + name);
        puFanBank = host.AddStock("600000", 0x1201, "蒲帆银行");
        AlarmRunning = 0;
        AlarmCalcPeriod = 5;
        manager = std::make_unique<CDlgAlarmMan>(nullptr, folder);
        for (const char* name : {"MACD金叉系统", "放量突破"}) {
            auto condition = std::make_unique<AlarmCondition>();
            condition->name = name;
            manager->Conditions().push_back(std::move(condition));
        }
        manager->Conditions()[1]->block = "沪深300";
        manager->Conditions()[1]->flags |= kAlarmWatchBlock;
        host.answer = [this](WPARAM code, LPARAM argument) -> LRESULT {
            // Other codes, and an argument of -1, get the count alone. Otherwise the argument is
            // the window that wants the stocks, and it receives them before this answer returns.
            if (code != CDlgAddStockToAlarm::kAskStocks || argument == -1)
                return LRESULT(pageStocks.size());
            reinterpret_cast<CWnd*>(argument)->SendMessage(g_msgCompileData, 0, reinterpret_cast<LPARAM>(&pageStocks));
            return LRESULT(pageStocks.size());
        };
    }
    void TearDown() override
    {
        // The window goes before its object, and the dialog before the manager it holds by
        // reference.
        if (addStock && ::IsWindow(addStock->m_hWnd))
            addStock->DestroyWindow();
        addStock.reset();
        manager.reset();
        AlarmRunning = 0;
    }

    FakeAlarmHost host;
    const StockCodeInfo* puFanBank = nullptr;
    std::vector<const StockCodeInfo*> pageStocks;
    std::string folder;
    std::unique_ptr<CDlgAlarmMan> manager;
    std::unique_ptr<CDlgAddStockToAlarm> addStock;
    std::vector<std::string> boxes;
    KxCommonDialogHookScope boxHook{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
};

}  // namespace

TEST_F(AlarmSettingDialogs, AddStockListsNoBlockAlarmAndCanStartTheAlarms)
{
    pageStocks = {puFanBank};
    addStock = std::make_unique<CDlgAddStockToAlarm>(*manager, nullptr);
    ASSERT_TRUE(addStock->Create(CDlgAddStockToAlarm::IDD, nullptr));
    // Condition 1 watches a block, so condition 0 is the one row left.
    EXPECT_EQ(addStock->Rows(), std::vector<int32_t>{0});
    std::string caption;
    addStock->GetWindowText(caption);
    EXPECT_EQ(caption, "将股票600000(蒲帆银行)加入预警");

    manager->SendMessage(g_msgCompileData, CDlgAlarmMan::kSelectCondition, 0);
    addStock->CheckDlgButton(CDlgAddStockToAlarm::kStartToo, BST_CHECKED);
    addStock->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(manager->Conditions()[0]->stocks, std::vector<const StockCodeInfo*>{puFanBank});
    EXPECT_EQ(AlarmRunning, 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"成功加入，并且启动了预警系统!"});

    // The same stock again: refused, the dialog stays.
    EXPECT_EQ(addStock->AddStock(), 1);
}

TEST_F(AlarmSettingDialogs, SettingsInListModeShareTheSoundFile)
{
    CDlgAlarmParamSet settings(nullptr, &manager->Conditions(), 0, kAlarmInitialOptions, nullptr);
    ASSERT_TRUE(settings.Create(CDlgAlarmParamSet::IDD, nullptr));
    settings.SetDlgItemText(CDlgAlarmParamSet::kSoundFile, "ding.wav");
    settings.SetDlgItemText(CDlgAlarmParamSet::kPeriod, "abc");  // kept as typed: a non-number is 0
    settings.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(AlarmCalcPeriod, 0);
    EXPECT_EQ(manager->Conditions()[1]->soundFile, "ding.wav");

    // A delta of -1 raises the period: 86400 becomes 86401, which wraps to 1.
    NMUPDOWN step{{settings.GetDlgItem(CDlgAlarmParamSet::kSpin)->m_hWnd, CDlgAlarmParamSet::kSpin, UDN_DELTAPOS}, 0, -1};
    settings.m_period = 86400;
    settings.SendMessage(WM_NOTIFY, CDlgAlarmParamSet::kSpin, reinterpret_cast<LPARAM>(&step));
    EXPECT_EQ(settings.m_period, 1);
    if (::IsWindow(settings.m_hWnd))
        settings.DestroyWindow();
}

TEST_F(AlarmSettingDialogs, AddStockRequestWithoutAPageStockSaysNothingWasAdded)
{
    bool handled = false;
    EXPECT_EQ(OpenAlarmBlockFeature(0x1000, nullptr, handled), 0);
    EXPECT_TRUE(handled);
    EXPECT_EQ(boxes, std::vector<std::string>{"没有加入！"});
    ReleaseAlarmManager();
    // handled is still true from the first call, so false here shows that the function itself
    // clears it for a code it does not take.
    OpenAlarmBlockFeature(0x0100, nullptr, handled);
    EXPECT_FALSE(handled);
}
