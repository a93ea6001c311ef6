// Counts read from the network that promise more than the packet holds: the
// answer is dropped with an error report, and nothing past the data is read
// (the packets are delivered in buffers of their exact size).
#include "DetailTestSupport.h"
#include "GridMajorIndexDetail.h"
#include "GridSpread.h"
#include "GridTechDetail.h"
#include "GridTrendDetail.h"

#include <StockManager.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A packet of the table's current request: type, code, a count field and
// one record of the given size.
std::vector<uint8_t> Oversized(CKxGridTable& table, uint16_t type, uint16_t marketType, const char* code,
                               bool int16Count, int32_t count, size_t recordSize)
{
    // The serial and requester key are those the table has just used, which leaves the count as
    // the reason to refuse the packet. Count 3 with records of 24 bytes would need 20 + 72 = 92
    // bytes, but the packet ends at 44.
    std::vector<uint8_t> packet = AnswerHeader(type, table.GetCurrentSerial(), table.GetRequesterKey());
    Put<StockCode>(packet, 8, CodeOf(marketType, code));
    if (int16Count)
        Put<int16_t>(packet, 16, static_cast<int16_t>(count));
    else
        Put<int32_t>(packet, 16, count);
    packet.resize(20 + recordSize, 0);
    return packet;
}

// Serves the tables that offer Records(). For the two types below, overload resolution prefers the
// plain functions.
template <class Table>
size_t RecordCount(Table& table)
{
    return table.Records().size();
}
size_t RecordCount(CGridTechDetail& table) { return static_cast<size_t>(table.RawCount()); }
size_t RecordCount(CGridSpread& table) { return table.DisplayLevels().size(); }

// ExpectDropped does the work for each case: it opens the table, lets it send a request, delivers
// the bad packet and then expects no records and a log entry naming the source.
class OversizedAnswerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        RegisterDetailMarket({{kShanghaiIndex, "000001", "上证指数"}, {kShanghaiA, "600000", "蒲帆银行"}});
        ClearRunLog();
    }
    void TearDown() override { ReleaseAllMarkets(); }

    template <class Table>
    void ExpectDropped(int kind, uint16_t marketType, const char* code,
                       const std::function<std::vector<uint8_t>(Table&)>& makePacket, const char* source)
    {
        DetailWindow<Table> w(kind, marketType, code);
        RequestRecorder recorder(&w.host);
        // Must precede makePacket, which reads the serial and key of this request. The packet is
        // therefore passed in as a function and not as finished bytes.
        w.table.RequestData(0, 0, 0, 0);
        // Clears what opening and asking may have logged, so the texts looked for below come from
        // the answer.
        ClearRunLog();
        Deliver(w.table, makePacket(w.table));
        EXPECT_EQ(RecordCount(w.table), 0u);
        const std::string log = ReadRunLog();
        EXPECT_NE(log.find("Quillon"), std::string::npos) << log;
        EXPECT_NE(log.find(source), std::string::npos) << log;
    }
};

TEST_F(OversizedAnswerTest, EveryAnswerTypeIsCheckedAgainstItsEnvelope)
{
    {
        SCOPED_TRACE("tick answer");
        ExpectDropped<CGridTrendDetail>(97, kShanghaiA, "600000", [](CGridTrendDetail& t) {
            return Oversized(t, 1537, kShanghaiA, "600000", false, 3, 24);
        }, "GridTrendDetail");
    }
    {
        SCOPED_TRACE("negative tick count");
        // A check against the upper limit alone would let -1 through.
        ExpectDropped<CGridSpread>(98, kShanghaiA, "600000", [](CGridSpread& t) {
            return Oversized(t, 1537, kShanghaiA, "600000", false, -1, 24);
        }, "GridSpread");
    }
    {
        SCOPED_TRACE("history answer");
        ExpectDropped<CGridTechDetail>(101, kShanghaiA, "600000", [](CGridTechDetail& t) {
            return Oversized(t, 1026, kShanghaiA, "600000", false, 2, 32);
        }, "GridTechDetail");
    }
    {
        SCOPED_TRACE("index minutes");
        // The count is a 16-bit field here. 300 records of 16 bytes would need 4800 bytes, and 16
        // are present.
        ExpectDropped<CGridMajorIndexDetail>(102, kShanghaiIndex, "000001", [](CGridMajorIndexDetail& t) {
            return Oversized(t, 1541, kShanghaiIndex, "000001", true, 300, 16);
        }, "GridMajorIndexDetail");
    }
    {
        SCOPED_TRACE("real-time push entries");
        ExpectDropped<CGridTrendDetail>(97, kShanghaiA, "600000", [](CGridTrendDetail&) {
            std::vector<uint8_t> packet = RealtimePush(CodeOf(kShanghaiA, "600000"), {{48, 500}});
            // The push has one entry but announces two. That entry is given another security's
            // code, so the search cannot stop at it and goes on to the second.
            Put<int32_t>(packet, 16, 2);
            // The focus entry comes second, past the end.
            Put<StockCode>(packet, 20, CodeOf(kShanghaiA, "600004"));
            return packet;
        }, "GridTrendDetail");
    }
    {
        SCOPED_TRACE("Hong Kong tick counts");
        ExpectDropped<CGridTrendDetail>(97, kShanghaiA, "600000", [](CGridTrendDetail&) {
            std::vector<uint8_t> packet = HongKongTickPush(CodeOf(kShanghaiA, "600000"), {Tick(1, 1000, 100)});
            // One tick is present while the count claims five.
            Put<int32_t>(packet, 28, 5);
            return packet;
        }, "GridTrendDetail");
    }
}

}  // namespace
