// The combined ranking end to end: the page's one request reaches the
// loopback quote server through the real communication library, and the
// server's answer of nine rankings fills every table.
#include "ViewsTestSupport.h"

#include <CombinedRanking.h>
#include <CommConnection.h>
#include <CommDataManager.h>
#include <CompressedPacket.h>
#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <ShellIds.h>
#include <ShellTestSupport.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <SysPath.h>
#include <ViewMulti.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using namespace std::chrono_literals;

namespace {

// The ranking request inside a frame (plain, compressed or combined): its
// 36 bytes, or empty.
std::string FindRankingRequest(const std::string& frame)
{
    std::vector<uint8_t> expanded;
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
    const std::string packet =
        ExpandCompressedPacket(bytes, frame.size(), expanded) ? std::string(expanded.begin(), expanded.end()) : frame;
    for (size_t at = 0; at + 36 <= packet.size(); ++at)
        if (kx::ReadAt<uint16_t>(packet.data() + at, 0) == kCombinedRankingType &&
            kx::ReadAt<uint16_t>(packet.data() + at, 16) == 2 &&
            kx::ReadAt<uint16_t>(packet.data() + at, 24) == kAllRankingsMask)
            return packet.substr(at, 36);
    return {};
}

// Nine rankings of ten records each, for the request's serial and requester.
std::string RankingAnswerFor(const std::string& request)
{
    CombinedRankingAnswerHead head{};
    std::memcpy(&head.header, request.data(), sizeof head.header);
    head.mask = kAllRankingsMask;
    head.count = 10;
    std::string answer(reinterpret_cast<const char*>(&head), sizeof head);
    for (int ranking = 0; ranking < kCombinedRankingCount; ++ranking)
        for (int i = 0; i < 10; ++i) {
            CombinedRankingRecord record{};
            record.code = MakeCode(0x1101, "60000" + std::to_string(i));
            record.price = 1000 + i;
            record.value = 100 * (10 - i);
            answer.append(reinterpret_cast<const char*>(&record), sizeof record);
        }
    return answer;
}

TEST(CombinedRankingEndToEnd, TheRequestReachesTheServerAndItsAnswerFillsEveryTable)
{
    ReleaseAllMarkets();
    std::atomic<bool> done{false};
    std::atomic<bool> checked{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done && !c.raw().peerClosed())
            if (auto frame = c.readFrame(50ms)) {
                const std::string request = FindRankingRequest(*frame);
                if (request.size() != 36)
                    continue;
                checked = kx::ReadAt<uint16_t>(request.data(), 20) == 0x1101 &&
                          kx::ReadAt<int16_t>(request.data(), 22) > 0;
                c.sendFrame(RankingAnswerFor(request));
            }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* start = ActiveKxFrame(nullptr);
    ASSERT_NE(start, nullptr);
    const auto loggedIn = [] {
        CCommConnection* quote = GetCommDataManager().GetConnection(1);
        return quote && IsLiveConnection(quote);
    };
    if (!KxPumpMessagesUntil(loggedIn, 3000))
        start->SendMessage(WM_COMMAND, ID_CONNECT_SERVER);
    ASSERT_TRUE(KxPumpMessagesUntil(loggedIn, 20000));

    std::vector<TestStock> stocks;
    for (int i = 0; i < 10; ++i)
        stocks.push_back({"60000" + std::to_string(i), "股票" + std::to_string(i), 0x1101, 1000});
    ApplyFreshBlock(ShanghaiBlock(20240102, stocks));

    CKxChildFrame* frame = shellpages::OpenPageByType(30066, TRUE);
    ASSERT_NE(frame, nullptr);
    auto* page = dynamic_cast<CViewMulti*>(frame->GetCurrentCutPage());
    ASSERT_NE(page, nullptr);
    page->SetMultiMode(kMultiRanking);
    PageItem item{};
    item.value0 = 272;
    item.value1 = 0x14A;
    item.code.marketType = 0x1101;
    ASSERT_TRUE(page->LayoutMultiChart(page, RUNTIME_CLASS(CQuorGridTableSpe), 27331, &item, nullptr));

    const auto filled = [] {
        for (const CombinedRankingItem& ranking : CombinedRankingTable())
            if (!ranking.table || ranking.table->GetRowCount() <= ranking.table->GetFixedRowCount())
                return false;
        return true;
    };
    EXPECT_TRUE(KxPumpMessagesUntil(filled, 10000));
    EXPECT_TRUE(checked);

    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    program.App().Run();
    ReleaseAllMarkets();
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
