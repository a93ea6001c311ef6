#include "DetailTestSupport.h"
#include "GridMajorIndexDetail.h"

#include <StockManager.h>
#include <ValueText.h>

#include <gtest/gtest.h>

namespace {

struct Minute {
    int32_t value;
    uint32_t volume;
    float amount;
};

std::vector<uint8_t> MinuteAnswer(CKxGridTable& table, const std::string& code, const std::vector<Minute>& minutes)
{
    std::vector<uint8_t> packet = AnswerHeader(detail_packets::kIndexMinuteAnswer, table.GetCurrentSerial(),
                                               table.GetRequesterKey());
    Put<StockCode>(packet, 8, CodeOf(kShanghaiIndex, code));
    Put<int16_t>(packet, 16, static_cast<int16_t>(minutes.size()));
    for (const Minute& m : minutes) {
        Put<int32_t>(packet, packet.size(), m.value);
        Put<uint32_t>(packet, packet.size(), m.volume);
        Put<float>(packet, packet.size(), m.amount);
        Put<int16_t>(packet, packet.size(), 300);
        Put<int16_t>(packet, packet.size(), 200);
    }
    return packet;
}

std::vector<Minute> RisingMinutes(int count)
{
    std::vector<Minute> minutes;
    for (int i = 0; i < count; ++i)
        minutes.push_back({300000 + i * 10, 1000u * static_cast<uint32_t>(i + 1), 5000.0f * static_cast<float>(i + 1)});
    return minutes;
}

class IndexDetailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        RegisterDetailMarket({{kShanghaiIndex, "000001", "上证指数", 300000}, {kShanghaiIndex, "000002", "零收", 0}});
    }
    void TearDown() override { ReleaseAllMarkets(); }

    struct Window : DetailWindow<CGridMajorIndexDetail> {
        Window(int kind, const char* code = "000001") : DetailWindow(kind, kShanghaiIndex, code), code(code) {}
        void Answer(const std::vector<Minute>& minutes)
        {
            RequestRecorder recorder(&host);
            table.RequestData(0, 0, 0, 0);
            Deliver(table, MinuteAnswer(table, code, minutes));
        }
        std::vector<int16_t> MinuteIndexes() const
        {
            std::vector<int16_t> indexes;
            for (const auto& record : table.Records())
                indexes.push_back(static_cast<int16_t>(record->minuteIndex));
            return indexes;
        }
        std::string code;
    };
};

TEST_F(IndexDetailTest, FiveMinuteDetailKeepsEveryFifthAndTheLast)
{
    Window w(103);
    w.Answer(RisingMinutes(241));
    std::vector<int16_t> expected;
    for (int16_t i = 0; i <= 240; i += 5)
        expected.push_back(i);
    EXPECT_EQ(w.MinuteIndexes(), expected);
}

TEST_F(IndexDetailTest, EmptyMinutesAreSkippedAndIntervalsSpanThem)
{
    Window w(102);
    std::vector<Minute> minutes = RisingMinutes(4);
    minutes[2].amount = 0;
    w.Answer(minutes);
    EXPECT_EQ(w.MinuteIndexes(), (std::vector<int16_t>{0, 1, 3}));
    EXPECT_EQ(static_cast<uint32_t>(w.table.Records()[2]->intervalVolume), 2000u);
    EXPECT_FLOAT_EQ(static_cast<float>(w.table.Records()[2]->intervalAmount), 10000.0f);

    // A push for the last minute adds nothing; one for a new minute adds a row.
    const auto push = [&](int16_t minute, int32_t volume) {
        std::vector<uint8_t> packet = RealtimePush(CodeOf(kShanghaiIndex, "000001"), {{44, 300100}, {48, volume}});
        Put<int16_t>(packet, 20 + 8, minute);
        Put<float>(packet, 20 + 52, 30000.0f);
        Deliver(w.table, packet);
    };
    push(3, 4500);
    EXPECT_EQ(w.table.Records().size(), 3u);
    push(4, 4500);
    ASSERT_EQ(w.table.Records().size(), 4u);
    EXPECT_EQ(static_cast<uint32_t>(w.table.Records()[3]->intervalVolume), 500u);
    EXPECT_EQ(ColumnTexts(w.table, 11040).back(), "09:34");
}

TEST_F(IndexDetailTest, ZeroValuesAndZeroPreviousClose)
{
    Window w(102);
    std::vector<Minute> minutes = RisingMinutes(2);
    minutes[1].value = 0;
    w.Answer(minutes);
    const std::vector<std::string> values = ColumnTexts(w.table, 11041);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], values[0]);

    Window zero(102, "000002");
    zero.Answer(RisingMinutes(1));
    EXPECT_EQ(ColumnTexts(zero.table, 11043), (std::vector<std::string>{GetEmptyValueText()}));
}

}  // namespace
