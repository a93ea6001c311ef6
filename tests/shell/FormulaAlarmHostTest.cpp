// The page frame's side of the formula alarms: a hit goes to the registered
// manager, whose flags sound the looping alarm, fill the alarm box and say
// whether the thread keeps watching.
#include <BlockAnalyseGroup.h>
#include <BlockLists.h>
#include <CalcRecords.h>
#include <BlockAnalyseHost.h>
#include <FormulaAlarmHost.h>
#include <GuiTestSupport.h>
#include <RegisteredMessages.h>
#include <PublicData.h>
#include <StockManager.h>
#include <SysPath.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Sound.h>
#include <kxplat/SystemMetrics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Stands in for the alarm manager: answers every hit with `flags`.
class ManagerStandIn : public kxtest::LoggingWnd {
public:
    LRESULT flags = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgCompileData && wParam == 0)
            return flags;
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

AlarmHit MakeHit(const std::string& description)
{
    AlarmHit hit;
    hit.time = 5010930;
    hit.stock.marketType = 0x1201;
    std::memcpy(hit.stock.code, "600000", 6);
    hit.conditionName = "MACD金叉系统";
    hit.description = description;
    return hit;
}

}  // namespace

TEST(FormulaAlarmHost, HitsSoundShowAndAnswerTheKeepWatchingBit)
{
    const std::string sound = GetSysPath(SysPathSetting) + "AlarmSound.wav";
    ::CreateDirectory(GetSysPath(SysPathSetting).c_str());
    ASSERT_TRUE(kx::ReplaceFileAtomically(sound, std::string("RIFF\0\0\0\0WAVE", 12)));
    FormulaAlarmHost host;
    ManagerStandIn manager;
    ASSERT_TRUE(manager.CreateAt(CRect(0, 0, 10, 10)));
    LRESULT answer = -5;
    AlarmHit hit = MakeHit("");
    ASSERT_TRUE(host.Answer(27, reinterpret_cast<LPARAM>(&hit), answer));
    EXPECT_EQ(answer, 0);  // no manager yet: the entry stops

    ASSERT_TRUE(host.Answer(28, reinterpret_cast<LPARAM>(&manager), answer));
    manager.flags = 0xC04E;
    ASSERT_TRUE(host.Answer(27, reinterpret_cast<LPARAM>(&hit), answer));
    EXPECT_EQ(answer, 0x0008);
    EXPECT_TRUE(host.SoundPlaying());
    EXPECT_TRUE(kx::SoundLooping());
    ASSERT_NE(host.Box(), nullptr);
    EXPECT_EQ(host.Box()->Text(), FormatAlarmBoxText("600000", "MACD金叉系统", "05-01 09:30", ""));
    EXPECT_NE(host.Box()->Text().find("预警描述:无"), std::string::npos);
    CRect box, area;
    host.Box()->GetWindowRect(&box);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(box.CenterPoint().x, area.CenterPoint().x) << "the box lies at " << box.left << "," << box.top;
    EXPECT_GT(box.top, area.top);
    // A further hit adds its text to the box in place.
    ASSERT_TRUE(host.Answer(27, reinterpret_cast<LPARAM>(&hit), answer));
    CRect again;
    host.Box()->GetWindowRect(&again);
    EXPECT_EQ(again, box);

    EXPECT_FALSE(host.Answer(29, 0, answer));  // the system test answers the code as well
    EXPECT_FALSE(host.SoundPlaying());
    EXPECT_FALSE(kx::SoundLooping());

    manager.flags = 0x4000;  // neither sound nor box
    ASSERT_TRUE(host.Answer(27, reinterpret_cast<LPARAM>(&hit), answer));
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(host.SoundPlaying());
    EXPECT_TRUE(host.Answer(27, 0, answer));
    EXPECT_EQ(answer, -1);
    host.Box()->DestroyWindow();
    manager.DestroyWindow();
    kx::DeleteFilePath(sound);
}

namespace {

// Two stocks of 0x1200 in the stock tables and the block "银行测试" holding both.
std::vector<StockCodeInfo*> MakeBankBlock()
{
    ReleaseAllMarkets();
    CreateDefaultMarkets();
    auto market = std::make_unique<MarketRecord>(0x1200);
    market->marketType = 0x1200;
    market->ResizeStockList(2);
    market->subMarkets[0].marketType = 0x1200;
    market->subMarkets[0].stockCount = 2;
    market->subMarketCount = 1;
    std::vector<StockCodeInfo*> members;
    for (int i = 0; i < 2; ++i) {
        StockCodeInfo& stock = *market->stocks[size_t(i)];
        stock.code.marketType = 0x1200;
        std::memcpy(stock.code.code, i == 0 ? "000001" : "000002", 6);
        market->AddStockToIndexes(stock.code.GetCodeString().c_str(), "", "", i);
        members.push_back(&stock);
    }
    AddMarketInfo(std::move(market));
    ::CreateDirectory(GetBlockFolder().c_str());
    EXPECT_NE(GetPublicData()->SaveBlock("银行测试", kSaveStockList, nullptr, &members, "", 0), 0);

    return members;
}

}  // namespace

TEST(FormulaAlarmHost, BlockNamesAndMembersForTheConditionEditor)
{
    const std::vector<StockCodeInfo*> members = MakeBankBlock();
    FormulaAlarmHost host;
    const std::string name = "银行测试";
    LRESULT answer = 0;
    ASSERT_TRUE(host.Answer(31, reinterpret_cast<LPARAM>(&name), answer));
    EXPECT_EQ(answer, 2);
    std::vector<const StockCodeInfo*> filled(1);
    BlockMembersRequest request{&name, &filled};
    ASSERT_TRUE(host.Answer(30, reinterpret_cast<LPARAM>(&request), answer));
    EXPECT_EQ(answer, 0);  // too small for the block
    filled.resize(2);
    ASSERT_TRUE(host.Answer(30, reinterpret_cast<LPARAM>(&request), answer));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(filled[1], members[1]);

    struct NameReceiver : kxtest::LoggingWnd {
        std::vector<std::string> names;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == g_msgCompileData && wParam == 0)
                names = *reinterpret_cast<const std::vector<std::string>*>(lParam);
            return LoggingWnd::WindowProc(message, wParam, lParam);
        }
    } dialog;
    ASSERT_TRUE(dialog.CreateAt(CRect(0, 0, 10, 10)));
    ASSERT_TRUE(host.Answer(24, reinterpret_cast<LPARAM>(&dialog), answer));
    EXPECT_NE(std::find(dialog.names.begin(), dialog.names.end(), name), dialog.names.end());
    dialog.DestroyWindow();
    GetPublicData()->SaveBlock("银行测试", kDeleteBlock, nullptr, nullptr, "", 0);
    ReleaseAllMarkets();
}

TEST(FormulaAlarmHost, PageStockAndShowingTheManager)
{
    StockCodeInfo current;
    std::memcpy(current.code.code, "600000", 6);
    struct StockReceiver : kxtest::LoggingWnd {
        std::vector<const StockCodeInfo*> stocks;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == g_msgCompileData && wParam == 0)
                stocks = *reinterpret_cast<const std::vector<const StockCodeInfo*>*>(lParam);
            return LoggingWnd::WindowProc(message, wParam, lParam);
        }
    } dialog, frame;
    ASSERT_TRUE(dialog.CreateAt(CRect(0, 0, 10, 10)));
    ASSERT_TRUE(frame.CreateAt(CRect(0, 0, 10, 10)));
    FormulaAlarmHost host;
    LRESULT answer = 0;
    ASSERT_TRUE(host.Answer(32, -1, answer, {&frame, [] { return nullptr; }}));
    EXPECT_EQ(answer, 0);
    ASSERT_TRUE(host.Answer(32, reinterpret_cast<LPARAM>(&dialog), answer, {&frame, [&] { return &current; }}));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(dialog.stocks, std::vector<const StockCodeInfo*>{&current});

    // No visible manager: the page frame's alarm command runs.
    frame.watch = {WM_COMMAND};
    frame.log.clear();
    ASSERT_TRUE(host.Answer(33, 0, answer, {&frame, {}}));
    ASSERT_EQ(frame.log.size(), 1u);
    EXPECT_EQ(frame.log[0].wParam, 30079u);
    dialog.DestroyWindow();
    frame.DestroyWindow();
}

TEST(BlockAnalyseHost, GroupsOfAllBlocksAndOfEachCategory)
{
    const std::vector<StockCodeInfo*> members = MakeBankBlock();
    ASSERT_TRUE(WritePrivateProfileString("行业", "银行测试", "", GetUserBlockDefPath().c_str()));
    struct AnswerReceiver : kxtest::LoggingWnd {
        std::vector<std::pair<WPARAM, LPARAM>> answers;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == g_msgCompileData)
                answers.emplace_back(wParam, lParam);
            return LoggingWnd::WindowProc(message, wParam, lParam);
        }
    } window;
    ASSERT_TRUE(window.CreateAt(CRect(0, 0, 10, 10)));
    BlockAnalyseHost host;
    LRESULT answer = 0;
    ASSERT_TRUE(host.Answer(22, reinterpret_cast<LPARAM>(&window), answer));
    ASSERT_TRUE(host.Answer(10, 0, answer));
    ASSERT_EQ(window.answers.size(), 1u);
    EXPECT_EQ(window.answers[0].first, 0u);
    const BlockAnalyseGroupList& groups = host.Groups();
    EXPECT_EQ(window.answers[0].second, reinterpret_cast<LPARAM>(&groups));
    ASSERT_GE(groups.size(), 2u);
    EXPECT_EQ(groups[0]->name, "所有板块");
    const auto bank = std::find_if(groups[0]->blocks.begin(), groups[0]->blocks.end(),
                                   [](const BlockAnalyseBlock& b) { return b.name == "银行测试"; });
    ASSERT_NE(bank, groups[0]->blocks.end());
    EXPECT_EQ(bank->stocks.size(), 2u);
    const auto category = std::find_if(groups.begin(), groups.end(), [](const auto* g) { return g->name == "行业"; });
    ASSERT_NE(category, groups.end());
    EXPECT_TRUE((*category)->blocks.empty());  // loaded with its tab

    const LPARAM tab = LPARAM(category - groups.begin());
    ASSERT_TRUE(host.Answer(10, tab, answer));
    EXPECT_EQ(window.answers.back(), (std::pair<WPARAM, LPARAM>{2, tab}));
    ASSERT_EQ((*category)->blocks.size(), 1u);
    EXPECT_EQ((*category)->blocks[0].stocks[1], members[1]);

    ASSERT_TRUE(host.Answer(12, 0, answer));
    EXPECT_TRUE(host.Groups().empty());
    window.DestroyWindow();
    WritePrivateProfileString("行业", nullptr, nullptr, GetUserBlockDefPath().c_str());
    GetPublicData()->SaveBlock("银行测试", kDeleteBlock, nullptr, nullptr, "", 0);
    ReleaseAllMarkets();
}
