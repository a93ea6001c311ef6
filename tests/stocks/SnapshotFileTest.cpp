/*
 * Saves quote, minute and tick packets into a market's fen file and reads them back, both directly
 * and through the functions that build answers from the stored blocks. Packet assembles the input
 * at byte offsets, and SaveSnapshotAnswer finds the block by the security's code. The fixture
 * therefore applies a market with three securities before it opens the file. Each security has a
 * fixed block after the file header; minutes and ticks go to a data area that exists only once
 * something has been saved there.
 */
#include "StocksTestSupport.h"

#include <SnapshotFile.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// A packet of the given type and size with its header's StockCode set.
class Packet {
public:
    // The bytes start as zero, so a test sets only the fields it needs. Without a code the
    // header's StockCode is a default one.
    Packet(uint16_t type, size_t size, const StockCode& code = {}) : m_bytes(size, 0)
    {
        Put(0, type);
        Put(8, code);
    }
    // The size of T decides how many bytes are written, so callers name the type wherever a
    // literal would be taken as int. Offset and size must lie within the packet. Returning the
    // packet allows chained calls.
    template <class T>
    Packet& Put(size_t offset, const T& value)
    {
        std::memcpy(m_bytes.data() + offset, &value, sizeof value);
        return *this;
    }
    // Reads a field from any byte vector, so the same helper serves the answers under test.
    template <class T>
    static T Get(const std::vector<uint8_t>& bytes, size_t offset)
    {
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    bool Save() const { return SaveSnapshotAnswer(m_bytes.data(), m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

class SnapshotFileTest : public ::testing::Test {
protected:
    // The old file is deleted before opening, so the blocks start at zero and nothing remains from
    // an earlier test. The securities take slots 0, 1 and 2 in this order, which the test with the
    // stray index relies on.
    void SetUp() override
    {
        m_index = MakeCode(0x1100, "1A0001");
        m_share = MakeCode(0x1101, "600000");
        m_other = MakeCode(0x1101, "600001");
        m_market = ApplyFreshBlock(ShanghaiBlock(
            20240103,
            {{"1A0001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101, 1000}, {"600001", "邯钢", 0x1101, 500}}));
        kx::DeleteFilePath(GetFenFilePath(m_market));
        ASSERT_TRUE(OpenMarketFenFile(m_market, 0));
    }
    void TearDown() override { ReleaseAllMarkets(); }

    // Quote records of 112-byte bodies, one per (code, base): QuoteExtra
    // values base..base+5, body ints base*10+i. A quote table counts them in
    // 16 bits, a push in 32; the count may claim more than the packet holds.
    static Packet QuoteRecords(uint16_t type, const std::vector<std::pair<StockCode, int32_t>>& records,
                               int32_t count)
    {
        // A record is 144 bytes: 8 for the code, 24 for six extra values and 112 for 28 body
        // values. A base of 7 gives extras 7 to 12 and body values 70 to 97.
        constexpr size_t kRecord = 8 + 24 + 112;
        Packet answer(type, 20 + kRecord * records.size());
        if (type == 0x0A01)
            answer.Put<int32_t>(16, count);
        else
            answer.Put<int16_t>(16, static_cast<int16_t>(count));
        for (size_t r = 0; r < records.size(); ++r) {
            const size_t at = 20 + kRecord * r;
            const auto& [code, base] = records[r];
            answer.Put(at, code);
            for (int i = 0; i < 6; ++i)
                answer.Put<int32_t>(at + 8 + 4 * i, base + i);
            for (int i = 0; i < 28; ++i)
                answer.Put<int32_t>(at + 32 + 4 * i, base * 10 + i);
        }
        return answer;
    }
    void SaveQuote(const StockCode& code, int32_t base)
    {
        ASSERT_TRUE(QuoteRecords(0x0201, {{code, base}}, 1).Save());
    }

    // Returns the base of the last saved quote. 0 means a block with no quote yet, and -1 means
    // that the file or the block could not be read, so the two cases stay apart.
    int32_t StoredExtra(const StockCode& code)
    {
        FenStockBlock block{};
        CFenDataFile* file = GetFenFile(code);
        return file && file->ReadStockBlock(code, &block, sizeof block) ? block.extra.values[0] : -1;
    }

    // Entries of 8 bytes follow a head of 156. Entry i holds price + i and then i, so a value
    // shows which entry it came from.
    void SaveMinutes(uint16_t type, int count, int32_t price)
    {
        Packet answer(type, 156 + 8 * count, m_share);
        answer.Put<int16_t>(16, static_cast<int16_t>(count));
        for (int i = 0; i < count; ++i)
            answer.Put<int32_t>(156 + 8 * i, price + i).Put<int32_t>(160 + 8 * i, i);
        ASSERT_TRUE(answer.Save());
    }

    StockCode m_index, m_share, m_other;
    MarketRecord* m_market = nullptr;
};

TEST_F(SnapshotFileTest, FileIsKeptForTheSameDayAndListAndRecreatedOtherwise)
{
    // The quote serves as a marker: if 7 is still there after opening again, the file was kept.
    SaveQuote(m_share, 7);
    ASSERT_TRUE(OpenMarketFenFile(m_market, 0));
    EXPECT_EQ(StoredExtra(m_share), 7);

    // A header whose count differs by one: the file is made anew.
    {
        const std::string path = GetFenFilePath(m_market);
        std::string bytes = ReadBytes(path);
        const int32_t count = 4;
        std::memcpy(bytes.data() + 12, &count, 4);
        // The open file is released before its bytes are replaced, so the next open has to read
        // the altered header from disk.
        m_market->minuteFile.reset();
        WriteBytes(path, bytes);
    }
    ASSERT_TRUE(OpenMarketFenFile(m_market, 0));
    EXPECT_EQ(StoredExtra(m_share), 0);
    // A new file is the 16-byte header and three blocks of 318 bytes, 970 in all, with no data
    // area yet.
    EXPECT_EQ(ReadBytes(GetFenFilePath(m_market)).size(), 16u + 3 * 318);

    // A new trading date with a rebuild drops the old day.
    SaveQuote(m_share, 9);
    m_market->date = 20240104;
    ASSERT_TRUE(OpenMarketFenFile(m_market, 1));
    EXPECT_EQ(StoredExtra(m_share), 0);
    const std::string header = ReadBytes(GetFenFilePath(m_market)).substr(0, 16);
    int32_t date = 0;
    std::memcpy(&date, header.data() + 4, 4);
    EXPECT_EQ(date, 20240104);
}

TEST_F(SnapshotFileTest, AKeptFileWithAStrayIndexIsMadeAnew)
{
    SaveQuote(m_share, 7);
    // Minutes are saved as well, so that slot 1 has a data area and its position field is in use.
    SaveMinutes(0x0301, 5, 1000);
    const std::string path = GetFenFilePath(m_market);
    std::string bytes = ReadBytes(path);
    const uint32_t stray = 0x7FFFFF00;
    // 16 skips the header and 318 the block of slot 0, so the field lies at byte 350. The new
    // value points far beyond the end of this small file.
    std::memcpy(bytes.data() + 16 + 318 + 8 + 8, &stray, 4);  // the data position of slot 1
    m_market->minuteFile.reset();
    WriteBytes(path, bytes);

    ASSERT_TRUE(OpenMarketFenFile(m_market, 0));
    EXPECT_EQ(StoredExtra(m_share), 0);
    std::vector<uint8_t> data;
    int count = 0;
    EXPECT_EQ(ReadFenStock(m_share, data, count), nullptr);
    // Back at 970 bytes, the file has lost the data area along with the wrong position.
    EXPECT_EQ(ReadBytes(path).size(), 16u + 3 * 318);
}

TEST_F(SnapshotFileTest, MinutesAreCappedAtTheDayAndReadersSeeTheLastCount)
{
    SaveMinutes(0x0301, 300, 1000);
    std::vector<uint8_t> data;
    int count = 0;
    const FenMinuteEntry* entries = ReadFenStock(m_share, data, count);
    ASSERT_NE(entries, nullptr);
    // 300 minutes are sent but a day holds 241, so the last one kept is entry 240 with price 1000
    // + 240.
    EXPECT_EQ(count, 241);
    EXPECT_EQ(entries[240].price, 1240);

    SaveMinutes(0x0301, 10, 5000);
    entries = ReadFenStock(m_share, data, count);
    // The shorter answer lowers the count to 10, so readers do not see the remains of the longer
    // one.
    EXPECT_EQ(count, 10);
    EXPECT_EQ(entries[9].price, 5009);
    EXPECT_EQ(data.size(), 432u + 360);

    // Buy/sell values of another answer accumulate in the same entries.
    Packet buySell(0x0303, 20 + 8 * 2, m_share);
    buySell.Put<int16_t>(16, 2).Put<int32_t>(20, 11).Put<int32_t>(24, 22);
    ASSERT_TRUE(buySell.Save());
    entries = ReadFenStock(m_share, data, count);
    // The count follows the latest answer again, now 2, while the prices written by the earlier
    // answer stay beside the new values.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(entries[0].price, 5000);
    EXPECT_EQ(entries[0].valueA, 11);
    EXPECT_EQ(entries[0].valueB, 22);

    Packet request(0x0301, 28);
    request.Put<int16_t>(16, 1).Put(20, m_share);
    const std::vector<uint8_t> trend = BuildTrendAnswer(request.Bytes().data(), request.Bytes().size());
    // The trend answer has a head of 156 bytes and one 8-byte entry for each of the two minutes
    // now counted.
    ASSERT_EQ(trend.size(), 156u + 8 * 2);
    EXPECT_EQ(Packet::Get<int32_t>(trend, 156 + 8), 5001);
    // A count of -5 at 8 bytes each gives -40, so the request is refused although the packet
    // itself is complete.
    request.Put<int16_t>(16, -5);  // a byte length below 8
    EXPECT_TRUE(BuildTrendAnswer(request.Bytes().data(), request.Bytes().size()).empty());
}

TEST_F(SnapshotFileTest, TheTickHeadKeepsTheLastEighteen)
{
    Packet ticks(0x0603, 20 + 24 * 20, m_share);
    ticks.Put<int32_t>(16, 20);
    // The ticks are numbered 1 to 20, so the first number in the answer shows which were dropped.
    for (int i = 1; i <= 20; ++i)
        ticks.Put<int32_t>(20 + 24 * (i - 1), i);
    ASSERT_TRUE(ticks.Save());

    Packet request(0x0603, 30);
    // 50 ticks are requested but the head holds 18. Of the 20 saved, numbers 3 to 20 remain.
    request.Put<int16_t>(16, 1).Put(20, m_share).Put<int16_t>(28, 50);
    const std::vector<uint8_t> answer = BuildTickHeadAnswer(request.Bytes().data(), request.Bytes().size());
    ASSERT_EQ(answer.size(), 20u + 24 * 18);
    EXPECT_EQ(Packet::Get<int32_t>(answer, 16), 18);
    EXPECT_EQ(Packet::Get<int32_t>(answer, 20), 3);
    EXPECT_EQ(Packet::Get<int32_t>(answer, 20 + 24 * 17), 20);

    // A data area made by ticks alone holds no minutes.
    std::vector<uint8_t> data;
    // Starting at -1 proves that the reader sets the count to 0 itself.
    int count = -1;
    ASSERT_NE(ReadFenStock(m_share, data, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ReadFenStock(m_other, data, count), nullptr);  // nothing saved yet
}

TEST_F(SnapshotFileTest, QuoteTablesFromTheStoredBlocks)
{
    SaveQuote(m_share, 7);
    SaveQuote(m_other, 3);

    Packet masked(0x0202, 32 + 16);
    // The mask 0x1003 has bits 0, 1 and 12 set, so a record is the 8-byte code and three 4-byte
    // values, 20 bytes. The selector 0x0800 takes the two codes listed after the head.
    masked.Put<uint32_t>(20, 0x1003).Put<uint32_t>(24, 0).Put<uint16_t>(28, 0x0800).Put<int16_t>(30, 2);
    masked.Put(32, m_share).Put(40, m_other);
    const std::vector<uint8_t> answer = BuildMaskedQuoteAnswer(masked.Bytes().data(), masked.Bytes().size());
    ASSERT_EQ(answer.size(), 28u + 2 * 20);
    // This field is a length in bytes, two records of 20, and not a count.
    EXPECT_EQ(Packet::Get<int32_t>(answer, 24), 40);
    EXPECT_EQ(Packet::Get<StockCode>(answer, 28), m_share);
    EXPECT_EQ(Packet::Get<int32_t>(answer, 36), 70);  // body int 0
    EXPECT_EQ(Packet::Get<int32_t>(answer, 40), 71);  // body int 1
    EXPECT_EQ(Packet::Get<int32_t>(answer, 44), 0);   // bit 12 has no body value

    // The selector of the market's slots: every security of type 0x1101.
    masked.Put<uint16_t>(28, 0x1101);
    // The index has type 0x1100 and is left out, so the two shares give the same size as the
    // listed codes did.
    EXPECT_EQ(BuildMaskedQuoteAnswer(masked.Bytes().data(), masked.Bytes().size()).size(), 28u + 2 * 20);

    Packet table(0x0201, 20 + 16);
    table.Put<int16_t>(16, 2).Put(20, m_index).Put(28, m_share);
    const std::vector<uint8_t> quotes = BuildQuoteTableAnswer(table.Bytes().data(), table.Bytes().size());
    // The size is not the sum of the records: two securities give three times 296 bytes. The
    // records are packed from the start by their real sizes, so the share follows the index after
    // 8 + 24 + 80 bytes.
    ASSERT_EQ(quotes.size(), 20u + 296 * 3);
    EXPECT_EQ(Packet::Get<StockCode>(quotes, 20 + 8 + 24 + 80), m_share);  // the index body is 80 bytes
    EXPECT_EQ(Packet::Get<int32_t>(quotes, 20 + 8 + 24 + 80 + 8), 7);
}

// The pushes of the subscribed securities keep their blocks current, as
// the quote tables do; a count beyond the packet's records stops at them.
TEST_F(SnapshotFileTest, PushesKeepTheQuotesCurrent)
{
    SaveQuote(m_share, 7);
    // One push carries both securities, and each record must reach the block of its own code.
    ASSERT_TRUE(QuoteRecords(0x0A01, {{m_share, 9}, {m_other, 4}}, 2).Save());
    EXPECT_EQ(StoredExtra(m_share), 9);
    EXPECT_EQ(StoredExtra(m_other), 4);
    for (const uint16_t type : {uint16_t(0x0201), uint16_t(0x0A01)}) {
        // The count claims 3 but only one record is present. That record is saved, the call still
        // succeeds, and the other security keeps its 4.
        ASSERT_TRUE(QuoteRecords(type, {{m_share, 5}}, 3).Save()) << type;
        EXPECT_EQ(StoredExtra(m_share), 5) << type;
        EXPECT_EQ(StoredExtra(m_other), 4) << type;
    }
}

TEST_F(SnapshotFileTest, RankingOrdersTheSelectedSecurities)
{
    SaveQuote(m_share, 7);
    SaveQuote(m_other, 3);
    // Fills the fields of a ranking request: the selector, the zero-based first rank, the number
    // wanted, the direction and the field to sort by.
    const auto rank = [](uint16_t selector, int16_t first, int16_t wanted, bool descending, int16_t field) {
        Packet request(0x0203, 44);
        request.Put<int16_t>(16, 3).Put<uint16_t>(20, selector).Put<int16_t>(22, first).Put<int16_t>(24, wanted);
        request.Put<uint8_t>(26, descending).Put<int16_t>(28, field);
        return BuildRankingAnswer(request.Bytes().data(), request.Bytes().size());
    };
    // Body value 3 is 73 for the first share and 33 for the other, so descending order puts the
    // first share on top. Five are wanted, but only two are selected.
    const std::vector<uint8_t> byPrice = rank(0x1101, 0, 5, true, 10049);  // body int 3
    ASSERT_EQ(byPrice.size(), 20u + 296 * 3);
    EXPECT_EQ(Packet::Get<int16_t>(byPrice, 16), 2);
    EXPECT_EQ(Packet::Get<StockCode>(byPrice, 20), m_share);
    EXPECT_EQ(Packet::Get<StockCode>(byPrice, 20 + 8 + 24 + 112), m_other);

    EXPECT_TRUE(rank(0x1101, 2, 5, true, 10049).empty());  // first rank beyond the two selected
    EXPECT_TRUE(rank(0x1101, 0, 5, true, 9999).empty());   // unknown field
    // This field is 0 for both securities, so their order is not fixed and the check below accepts
    // either one first.
    const std::vector<uint8_t> zeros = rank(0x1101, 0, 5, false, 10065);
    ASSERT_EQ(zeros.size(), 20u + 296 * 3);
    const int32_t firstExtra = Packet::Get<int32_t>(zeros, 20 + 8);  // every value 0 is valid: quotes follow
    EXPECT_TRUE(firstExtra == 7 || firstExtra == 3) << firstExtra;
}

TEST_F(SnapshotFileTest, IndexPushAndSnapshotRecord)
{
    SaveQuote(m_index, 5);
    const std::vector<uint8_t> push = BuildIndexPushAnswer();
    // The 20-byte head is followed by two slots of 32 bytes, the first at 20 and the second at 52.
    ASSERT_EQ(push.size(), 84u);
    EXPECT_EQ(Packet::Get<uint16_t>(push, 0), 0x0A02);
    EXPECT_EQ(Packet::Get<int16_t>(push, 16), 2);
    EXPECT_EQ(Packet::Get<StockCode>(push, 20), m_index);
    EXPECT_EQ(Packet::Get<int32_t>(push, 28), 53);  // body+12: int 3
    EXPECT_EQ(Packet::Get<uint16_t>(push, 40), 56); // body+24: low half of int 6
    // Shenzhen has no market record: its slot stays empty.
    EXPECT_EQ(Packet::Get<uint16_t>(push, 52), 0);

    const StockSnapshot* snapshot = GetStockSnapshot(m_index);
    ASSERT_NE(snapshot, nullptr);
    // The quote was saved with base 5, so its extra values run from 5 to 10 and the last is 10.
    EXPECT_EQ(+snapshot->extra.values[5], 10);
    EXPECT_EQ(+snapshot->minutePoints, 241);
    EXPECT_EQ(std::string(snapshot->stock.name), "上证指数");
    // No market was applied for this code, so the lookup gives null instead of an empty record.
    EXPECT_EQ(GetStockSnapshot(MakeCode(0x2101, "00001")), nullptr);
}

}  // namespace
