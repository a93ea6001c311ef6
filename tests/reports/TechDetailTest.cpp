#include "DetailTestSupport.h"
#include "GridTechDetail.h"

#include <StockManager.h>

#include <kxplat/Input.h>

#include <gtest/gtest.h>

namespace {

constexpr int kDay = 6;
constexpr int kOneMinute = 1;

struct Bar {
    int32_t date;
    int32_t close;
    uint32_t volume;
    int32_t low = -1;  // -1: the close
};

std::vector<uint8_t> HistoryAnswer(CKxGridTable& table, const std::vector<Bar>& bars)
{
    std::vector<uint8_t> packet = AnswerHeader(detail_packets::kHistoryAnswer, table.GetCurrentSerial(),
                                               table.GetRequesterKey());
    Put<StockCode>(packet, 8, CodeOf(kShanghaiA, "600000"));
    Put<int32_t>(packet, 16, static_cast<int32_t>(bars.size()));
    for (const Bar& bar : bars) {
        const size_t at = packet.size();
        const int32_t low = bar.low >= 0 ? bar.low : bar.close;
        for (const int32_t value : {bar.date, bar.close - 10, bar.close + 10, low, bar.close, 0})
            Put<int32_t>(packet, packet.size(), value);
        Put<uint32_t>(packet, packet.size(), bar.volume);
        Put<int32_t>(packet, packet.size(), 0);
        EXPECT_EQ(packet.size() - at, 32u);
    }
    return packet;
}

// Consecutive trading days from 2 January 2024 (dates only need to rise).
std::vector<Bar> Days(int first, int count)
{
    std::vector<Bar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back(Bar{20240000 + 100 * (1 + (first + i) / 28) + 1 + (first + i) % 28, 1000 + first + i, 100u});
    return bars;
}

class TechDetailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        RegisterDetailMarket({{kShanghaiA, "600000", "蒲帆银行"}});
    }
    void TearDown() override { ReleaseAllMarkets(); }

    struct Window : DetailWindow<CGridTechDetail> {
        explicit Window(int period, int rows = 10) : DetailWindow(101, kShanghaiA, "600000", rows)
        {
            PageItem item{};
            item.value0 = 101;
            item.value1 = period;
            item.code = CodeOf(kShanghaiA, "600000");
            table.SetLinkRecord(item);
        }
        void Answer(const std::vector<Bar>& bars)
        {
            RequestRecorder recorder(&host);
            table.RequestData(0, 0, 0, 0);
            Deliver(table, HistoryAnswer(table, bars));
        }
    };
};

TEST_F(TechDetailTest, RequestAsksAboutThreeScreensAndAtLeastFifty)
{
    for (const int rows : {2, 20}) {
        SCOPED_TRACE(rows);
        Window w(kDay, rows);
        RequestRecorder recorder(&w.host);
        w.table.RequestData(0, 0, 0, 0);
        ASSERT_EQ(recorder.sends.size(), 1u);
        const std::vector<uint8_t>& packet = recorder.sends[0].packets.at(0);
        ASSERT_EQ(packet.size(), 44u);
        RECT rect{};
        w.table.GetGridClientRect(&rect);
        const int computed = (rect.bottom - rect.top) * w.table.m_nParts * 3 / w.table.GetDefaultRowHeight(0);
        std::vector<uint8_t> expected(44, 0);
        Put<uint16_t>(expected, 0, 0x0402);
        Put<uint8_t>(expected, 2, static_cast<uint8_t>(w.table.GetCurrentSerial()));
        Put<uint32_t>(expected, 4, w.table.GetRequesterKey());
        Put<StockCode>(expected, 8, CodeOf(kShanghaiA, "600000"));
        Put<uint16_t>(expected, 16, 3);
        Put<int16_t>(expected, 20, 1);
        Put<uint16_t>(expected, 28, static_cast<uint16_t>(computed < 24 ? 50 : computed));
        Put<int16_t>(expected, 30, 16);
        Put<StockCode>(expected, 32, CodeOf(kShanghaiA, "600000"));
        EXPECT_EQ(packet, expected);
        EXPECT_EQ(rows == 2, computed < 24);
    }
}

TEST_F(TechDetailTest, MergeKeepsOneRecordPerDateAndDropsBrokenOnes)
{
    Window w(kDay);
    w.Answer({{20240104, 1000, 100}, {20240105, 1010, 200}});
    w.Answer({{20240103, 990, 300}, {20240105, 1020, 400}, {20240102, 980, 50, 0}});
    ASSERT_EQ(w.table.RawCount(), 3);
    EXPECT_EQ(w.table.RawRecords()[0].date, 20240103);
    EXPECT_EQ(w.table.RawRecords()[2].date, 20240105);
    EXPECT_EQ(w.table.RawRecords()[2].close, 1020);
    EXPECT_EQ(w.table.RequestBlock().receivedServer, 5);
    EXPECT_FALSE(w.table.WantsMoreHistory());
    // Fewer than five records: the averages are the record's own values.
    const std::vector<std::string> averages = ColumnTexts(w.table, 11027);
    const std::vector<std::string> closes = ColumnTexts(w.table, 11025);
    ASSERT_EQ(averages.size(), closes.size());
    for (size_t i = 0; i < closes.size(); ++i)
        EXPECT_EQ(averages[i].substr(1), closes[i].substr(1));
    EXPECT_EQ(ColumnTexts(w.table, 11020).front(), "2024/01/03");
}

TEST_F(TechDetailTest, AveragesOverFiveRecordsAndMinuteDates)
{
    Window w(kOneMinute);
    w.Answer({{12310930, 1000, 100}, {12310931, 1010, 200}, {12310932, 1020, 300}, {12310933, 1030, 400},
              {12310934, 1040, 500}, {12310935, 1051, 600}});
    const DayDisplayRecord* records = w.table.DisplayRecords();
    ASSERT_EQ(w.table.DisplayCount(), 6);
    EXPECT_EQ(records[3].averageClose, 1030);
    EXPECT_EQ(records[4].averageClose, 1020);
    EXPECT_EQ(records[5].averageClose, 1030);  // 5152 / 5, truncated
    EXPECT_EQ(records[5].averageVolume, 400);
    EXPECT_EQ(ColumnTexts(w.table, 11020).front(), "12/31 09:30");
}

TEST_F(TechDetailTest, PagingUpAsksForOlderHistoryAndKeepsThePageInView)
{
    Window w(kDay);
    w.Answer(Days(100, 120));
    const int pages = static_cast<int>(w.table.m_arPages.size());
    ASSERT_GE(pages, 4);
    ASSERT_EQ(w.table.m_nCurPage, pages - 1);
    RequestRecorder recorder(&w.host);
    while (w.table.m_nCurPage > 2)
        w.table.OnPageKey(VK_PRIOR);
    EXPECT_TRUE(recorder.sends.empty());
    EXPECT_FALSE(w.table.WantsMoreHistory());

    // Older records arrive while page 3 is read: its records stay in view.
    const int firstDate = w.table.DisplayRecords()[w.table.GetCurrentPageRange()->firstRow - 1].day.date;
    Deliver(w.table, HistoryAnswer(w.table, Days(0, 30)));
    const GridPageRecord* page = w.table.GetCurrentPageRange();
    ASSERT_NE(page, nullptr);
    bool inView = false;
    for (int row = page->firstRow; row <= page->lastRow; ++row)
        inView |= w.table.DisplayRecords()[row - 1].day.date == firstDate;
    EXPECT_TRUE(inView);

    w.table.m_nCurPage = 2;
    w.table.OnPageKey(VK_PRIOR);
    EXPECT_EQ(w.table.m_nCurPage, 1);
    EXPECT_TRUE(w.table.WantsMoreHistory());
    EXPECT_EQ(recorder.sends.size(), 1u);
    w.table.m_nCurPage = 0;
    w.table.OnPageKey(VK_PRIOR);
    EXPECT_EQ(w.table.m_nCurPage, 0);
}

}  // namespace
