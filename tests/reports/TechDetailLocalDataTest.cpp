// Offline, the daily detail's request is answered from the local day file
// and counted as records from the local data session.
#include "DetailTestSupport.h"
#include "GridTechDetail.h"

#include <LocalDataFiles.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

namespace {

constexpr int kFileDays = 41;

TEST(TechDetailLocalData, TheDayFileAnswersTheRequest)
{
    ReleaseAllMarkets();
    RegisterDetailMarket({{kShanghaiA, "600000", "蒲帆银行"}});
    const StockCode code = CodeOf(kShanghaiA, "600000");
    const std::string dayFile = GetLocalDataPath(&code, kDayKLine, 0, {}, nullptr);
    std::string bytes;
    for (int i = 1; i <= kFileDays; ++i) {
        DayRecord record{};
        record.date = i <= 31 ? 20240100 + i : 20240200 + i - 31;
        record.open = record.high = record.low = 1000;
        record.close = 1000 + i;
        record.volume = 100u * static_cast<uint32_t>(i);
        record.extraPrice = kNoExtraPrice;
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    ASSERT_TRUE(kx::CreateFolderChain(kx::FolderOf(dayFile)));
    ASSERT_TRUE(kx::ReplaceFileAtomically(dayFile, bytes, false));

    DetailWindow<CGridTechDetail> w(101, kShanghaiA, "600000");
    PageItem item{};
    item.value0 = 101;
    item.value1 = 6;
    item.code = code;
    w.table.SetLinkRecord(item);
    std::vector<uint8_t> request;
    {
        RequestRecorder recorder(&w.host);
        w.table.RequestData(0, 0, 0, 0);
        ASSERT_EQ(recorder.sends.size(), 1u);
        request = recorder.sends[0].packets.at(0);
    }
    const std::vector<uint8_t> answer = BuildKLineAnswer(request.data(), request.size());
    ASSERT_FALSE(answer.empty());
    GetDetailFrameHooks().isLocalDataAnswer = [](CWnd*, const CommNotify*) { return true; };
    Deliver(w.table, answer);
    GetDetailFrameHooks().isLocalDataAnswer = nullptr;

    EXPECT_EQ(w.table.RawCount(), kFileDays);
    EXPECT_EQ(w.table.RequestBlock().receivedLocal, kFileDays);
    EXPECT_EQ(w.table.RequestBlock().receivedServer, 0);
    EXPECT_EQ(ColumnTexts(w.table, 11020).back(), "2024/02/10");
    kx::DeleteFilePath(dayFile);
    ReleaseAllMarkets();
}

}  // namespace
