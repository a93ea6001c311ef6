/*
 * Feeds hand-built market initialisation answers to the code that applies them, either on the
 * calling thread through ProcessInitJob or on the worker through PostInitPacket. Results are read
 * back from shared market records, run log lines and .int files, so the fixture releases the
 * markets before and after its tests. The last test uses no fixture: it hands the login answer
 * worker a packet whose length field is too large.
 */
#include "StocksTestSupport.h"

#include <DataInitThread.h>
#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Time.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// The category and the stock get the same type, the group with its lowest bit set: 0x1100 gives
// 0x1101.
std::vector<uint8_t> OneStockBlock(uint16_t group, const std::string& code, int32_t date = 20240102)
{
    return BuildMarketBlock(group, "市场", date, {{"A股", uint16_t(group | 1), 0, 1}},
                            {{code, "股票", uint16_t(group | 1)}});
}

class DataInitThreadTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseAllMarkets(); }
    void TearDown() override { ReleaseAllMarkets(); }

    // Runs the job on the test's own thread, so the records can be checked as soon as it returns.
    static void Process(const std::vector<uint8_t>& answer)
    {
        const auto job = InitJob::FromAnswer(answer.data(), answer.size());
        ProcessInitJob(*job);
        EXPECT_EQ(job->notify.event, 0);
    }
};

TEST_F(DataInitThreadTest, InvalidAnswersAreDroppedOrReportedOnce)
{
    // Earlier tests may have logged the same text, so only the difference counts. The answer below
    // carries one block but claims 0.
    const int before = CountRunLogLines("非法初始化包");
    const int summaries = CountRunLogLines("当前包初始化");
    Process(BuildInitAnswer({OneStockBlock(0x1100, "600000")}, 0));
    EXPECT_EQ(GetMarketInfo(0x1100), nullptr);
    EXPECT_EQ(CountRunLogLines("非法初始化包"), before + 1);
    EXPECT_EQ(CountRunLogLines("当前包初始化"), summaries);

    const std::string logBefore = ReadBytes(GetRunLogPath());
    Process(std::vector<uint8_t>(20, 0));  // exactly 20 bytes: dropped silently
    EXPECT_EQ(ReadBytes(GetRunLogPath()), logBefore);
}

TEST_F(DataInitThreadTest, ARefusedMarketLeavesTheOthersApplied)
{
    // The refused block stands in the middle, so the third market shows that processing goes on
    // after a refusal.
    const std::vector<uint8_t> refused = OneStockBlock(0x1200, "000001", 0);  // date 0
    Process(BuildInitAnswer({OneStockBlock(0x1100, "600000"), refused, OneStockBlock(0x2100, "00005")}, 3));
    EXPECT_NE(GetMarketInfo(0x1100), nullptr);
    EXPECT_NE(GetMarketInfo(0x2100), nullptr);
    EXPECT_EQ(GetMarketInfo(0x1200)->GetMarketStockCount(), 0);  // made, left empty
    EXPECT_EQ(+GetMarketInfo(0x1100)->subMarkets[30].marketType, 0);  // no categories after a partial answer
    EXPECT_EQ(CountRunLogLines("当前包初始化--部分(3/2)--成功!"), 1);
    // Each class is numbered from its base.
    EXPECT_EQ(GetSubMarketCommandId(0x1100, 1), 26637);
    EXPECT_EQ(GetSubMarketCommandId(0x2100, 1), 26717);
    // The file is named by the market code in decimal: 0x1100 is 4352.
    EXPECT_TRUE(kx::FileExists(GetSysPath(SysPathInitDat) + "4352.int"));
}

TEST_F(DataInitThreadTest, EveryMarketOfAClassGetsCommandIdsOnAFirstStart)
{
    Process(BuildInitAnswer({OneStockBlock(0x1100, "600000"), OneStockBlock(0x1200, "000001")}, 2));
    EXPECT_EQ(GetSubMarketCommandId(0x1100, 1), 26637);
    EXPECT_EQ(GetSubMarketCommandId(0x1200, 1), 26638);
    for (const char* written : {"4352.int", "4608.int"})
        kx::DeleteFilePath(GetSysPath(SysPathInitDat) + written);
}

TEST_F(DataInitThreadTest, BlocksThatDoNotFitTheAnswerAreNotRead)
{
    std::vector<uint8_t> answer =
        BuildInitAnswer({OneStockBlock(0x1100, "600000"), OneStockBlock(0x1200, "000001")}, 2);
    // Only the second block loses a byte, so the first must still apply. Unlike a block with date
    // 0, the cut one leaves no market record at all.
    answer.resize(answer.size() - 1);  // the last stock record is cut short
    Process(answer);
    EXPECT_NE(GetMarketInfo(0x1100), nullptr);
    EXPECT_EQ(GetMarketInfo(0x1200), nullptr);

    const auto job = InitJob::FromAnswer(answer.data(), answer.size());
    job->notify.totalLength = 1 << 30;  // a claimed length beyond the copy is not believed
    ProcessInitJob(*job);
}

TEST_F(DataInitThreadTest, PostedAnswersAreAppliedInOrderOnTheWorker)
{
    const auto first = BuildInitAnswer({OneStockBlock(0x1100, "600000", 20240102)}, 1);
    PostInitPacket(InitJob::FromAnswer(first.data(), first.size()));
    const auto second = BuildInitAnswer({OneStockBlock(0x1100, "600001", 20240103)}, 1);
    PostInitPacket(InitJob::FromAnswer(second.data(), second.size()));
    // This code is only in the second answer, so finding it means the later packet was applied.
    // The loop waits about three seconds at most.
    const StockCode last = MakeCode(0x1101, "600001");
    for (int i = 0; i < 300 && !GetStock(&last, false); ++i)
        Sleep(10);
    // Stopping the worker first keeps it from changing the records while they are checked.
    StopInitWorker();
    ASSERT_NE(GetStock(&last, false), nullptr);
    EXPECT_EQ(+GetMarketInfo(0x1100)->date, 20240103);
}

TEST(LoginAnswerWorker, CountsBeyondTheAnswerAreRefusedWithoutReading)
{
    // A head claiming 1000 bytes of text in a 40-byte answer.
    std::vector<uint8_t> answer(40, 0);
    answer[0] = 0x02;
    answer[1] = 0x01;
    const int32_t claimed = 1000;
    std::memcpy(answer.data() + 20, &claimed, 4);
    // The job outlives the worker, as the page frame's job does until the
    // completion message.
    static LoginAnswerJob job;
    static std::string home = "unchanged";
    job.answer = answer.data();
    job.answerLength = answer.size();
    job.homePage = &home;
    ASSERT_TRUE(StartLoginAnswerWorker(&job));
    // The state is read without waiting, so the start call may return only after the worker has
    // taken the job.
    EXPECT_EQ(job.state, kLoginJobTaken);
    Sleep(50);  // the worker has nothing left to do but return
    EXPECT_EQ(home, "unchanged");
}

}  // namespace
