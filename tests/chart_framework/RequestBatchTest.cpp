// Request batching compared byte for byte, and the reply filters on answers
// cut short.
#include <RequestBatch.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One captured packet. The readers rely on a fixed layout: type at 0, count at 16, then one 2-byte
// length per sub-packet from 18, then the bodies. They check no bounds, so a test should compare
// the size or count first.
struct Sent {
    std::vector<uint8_t> bytes;
    int flags;
    int kind;

    uint16_t Type() const { return kx::ReadAt<uint16_t>(bytes.data(), 0); }
    uint16_t Count() const { return kx::ReadAt<uint16_t>(bytes.data(), 16); }
    uint16_t LengthAt(size_t i) const { return kx::ReadAt<uint16_t>(bytes.data(), 18 + 2 * i); }
    // The sub-packet's bytes (after its timing prefix when there is one).
    std::vector<uint8_t> SubPacket(size_t index, size_t prefix = 0) const
    {
        // The bodies begin after the length table. With two sub-packets that is 18 + 4 = 22, and
        // if the first is 28 bytes long, the second starts at 50.
        size_t at = 18 + 2 * size_t(Count());
        for (size_t i = 0; i < index; ++i)
            at += LengthAt(i);
        // The prefix moves only the start. The stored length already includes it, so the end is
        // reckoned from the unshifted position.
        return {bytes.begin() + long(at + prefix), bytes.begin() + long(at + LengthAt(index))};
    }
};

class RequestBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaces the network with a recorder. The bytes are copied because the pointer is only
        // borrowed for the call. The lambda holds this, so TearDown must remove it before the
        // fixture goes.
        m_previous = SetServerRequestSender([this](const void* packet, int length, int flags, int kind) {
            const auto* bytes = static_cast<const uint8_t*>(packet);
            sent.push_back({{bytes, bytes + length}, flags, kind});
            return 1;
        });
    }
    void TearDown() override
    {
        // A waiting batch is sent from the message loop. Letting it go out here, while the
        // recorder is still installed, keeps it from turning up in the next test.
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
        *GetTimingOptionAddress() = 0;
        SetServerRequestSender(m_previous);
    }

    // A 28-byte request with the given byte 3.
    static void AddRequest(PacketArray& packets, LengthArray& lengths, uint8_t byte3, uint16_t type = 0x0301)
    {
        // The parentheses zero the buffer, so bytes other than the type and byte 3 are 0.
        PacketBuffer packet(new uint8_t[28]());
        kx::WriteAt<uint16_t>(packet.get(), 0, type);
        packet[3] = byte3;
        packets.push_back(std::move(packet));
        lengths.push_back(28);
    }

    static StockCodeInfo Stock(const char* code)
    {
        StockCodeInfo stock;
        stock.code.marketType = 0x1101;
        // Copies exactly six characters without a terminator, so code must have at least six.
        std::memcpy(stock.code.code, code, 6);
        return stock;
    }

    std::vector<Sent> sent;

private:
    ServerRequestSender m_previous;
};

TEST_F(RequestBatchTest, ANewerBatchReplacesAnUnsentOne)
{
    for (int serial : {1, 2}) {
        PacketArray packets;
        LengthArray lengths;
        AddRequest(packets, lengths, 0, uint16_t(0x0300 + serial));
        SendRequests(serial, packets, lengths, {}, 1);
        // SendRequests takes the buffers over: the arrays keep their size, but each entry becomes
        // null and its length 0. A caller cannot send the same arrays twice.
        EXPECT_EQ(packets[0], nullptr);
        EXPECT_EQ(lengths[0], 0);
    }
    ASSERT_EQ(sent.size(), 2u);
    for (const Sent& s : sent)
        EXPECT_EQ(s.bytes.size(), 48u);  // the empty code list at once
    // The two code lists are already recorded, so the third packet is the batch. It holds only the
    // request of serial 2 (0x0302); the one of serial 1 was replaced while it waited.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return sent.size() == 3; }, 2000));
    const Sent& batch = sent[2];
    EXPECT_EQ(batch.Type(), CombinedPacket::kType);
    ASSERT_EQ(batch.Count(), 2);
    EXPECT_EQ(kx::ReadAt<uint16_t>(batch.SubPacket(0).data(), 0), 0x0302);
    EXPECT_EQ(batch.LengthAt(1), 28);  // the batch's code list
    EXPECT_EQ(batch.flags, 1);
    // Pumps a little longer to show that the replaced batch does not follow later.
    KxPumpMessagesFor(250);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(RequestBatchTest, KeepPendingSerialKeepsTheFirstAndAtOnceSendsNow)
{
    for (uint16_t type : {0x0311, 0x0312}) {
        PacketArray packets;
        LengthArray lengths;
        AddRequest(packets, lengths, 0, type);
        // Both calls use serial 7. With this flag the batch already waiting for that serial stays
        // and the later one is dropped, so 0x0311 is sent and 0x0312 is not.
        SendRequests(7, packets, lengths, {}, kRequestKeepPendingSerial);
    }
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return sent.size() == 3; }, 2000));
    EXPECT_EQ(kx::ReadAt<uint16_t>(sent[2].SubPacket(0).data(), 0), 0x0311);

    sent.clear();
    PacketArray packets;
    LengthArray lengths;
    AddRequest(packets, lengths, 0);
    SendRequests(8, packets, lengths, {}, kRequestAtOnce);
    // Checked without pumping: both packets leave during the call itself, the code list first.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes.size(), 48u);
    // Header 18, two lengths 4, the request 28 and an empty code list 28 make 76 bytes.
    EXPECT_EQ(sent[1].bytes.size(), 18u + 4u + 28u + 28u);
    EXPECT_FALSE(HasPendingRequestBatch());
}

TEST_F(RequestBatchTest, CodesWithoutPacketsGoOutAtOnceEachListedOnce)
{
    StockCodeInfo a = Stock("600000"), b = Stock("600001"), c = Stock("600002"), again = Stock("600001");
    PacketArray packets;
    LengthArray lengths;
    // Four codes go in and three come out, since 600001 is listed once, at its first position. The
    // list takes 28 + 3 * 8 = 52 bytes, and with the 18-byte header and one length the packet has
    // 72.
    SendRequests(9, packets, lengths, {&a, &b, &again, &c}, 1);
    ASSERT_EQ(sent.size(), 1u);
    const Sent& s = sent[0];
    ASSERT_EQ(s.bytes.size(), 72u);
    ASSERT_EQ(s.Count(), 1);
    const std::vector<uint8_t> list = s.SubPacket(0);
    ASSERT_EQ(list.size(), 52u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(list.data(), 0), CodeListRequest::kType);
    EXPECT_EQ(list[2], 9);
    EXPECT_EQ(list[3], 0x04);
    EXPECT_EQ(kx::ReadAt<uint16_t>(list.data(), 16), 3);
    // Entries start at 20 and take 8 bytes each, with the code 2 bytes in, so the second code is
    // at 30.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list[20 + 8 + 2]), 6), "600001");
    EXPECT_FALSE(HasPendingRequestBatch());

    sent.clear();
    // With neither packets nor codes, an empty list is still sent, and nothing is left waiting.
    SendRequests(9, packets, lengths, {}, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes.size(), 48u);
    EXPECT_FALSE(HasPendingRequestBatch());
}

TEST_F(RequestBatchTest, AWaitingBatchNamesTheCodesOfAPageClosedMeanwhile)
{
    auto record = std::make_unique<StockCodeInfo>(Stock("600002"));
    PacketArray packets;
    LengthArray lengths;
    AddRequest(packets, lengths, 0);
    SendRequests(5, packets, lengths, {record.get()}, 1);
    ASSERT_TRUE(HasPendingRequestBatch());
    // The batch is still waiting when the record is freed. It must have copied the code during
    // SendRequests, because keeping the pointer would read freed memory when the batch is sent.
    record.reset();  // the page and its security's record are gone
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !HasPendingRequestBatch(); }, 2000));
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<uint8_t> list = sent[1].SubPacket(1);
    ASSERT_EQ(kx::ReadAt<uint16_t>(list.data(), 16), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list[20 + 2]), 6), "600002");
}

struct OperatorCase {
    uint8_t byte3;
    uint32_t flags;
    bool timing;
    uint8_t packetByte3;
    uint8_t combinedByte3;
};

TEST_F(RequestBatchTest, OperatorFieldsAndTimingPrefixes)
{
    // In the request, 0x06 turns into 0xFE and 0x05 into 0x01. The combined header normally takes
    // the same value. kRequestOperatorOne makes it 0x01 without touching the request, and timing
    // makes it 0x00.
    const OperatorCase cases[] = {
        {0x06, kRequestAtOnce, false, 0xFE, 0xFE},
        {0x06, kRequestAtOnce | kRequestOperatorOne, false, 0xFE, 0x01},
        {0x05, kRequestAtOnce, false, 0x01, 0x01},
        {0x06, kRequestAtOnce, true, 0xFE, 0x00},
    };
    for (const OperatorCase& c : cases) {
        SCOPED_TRACE(int(c.byte3) * 100 + int(c.timing));
        sent.clear();
        *GetTimingOptionAddress() = c.timing ? 1 : 0;
        PacketArray packets;
        LengthArray lengths;
        AddRequest(packets, lengths, c.byte3);
        SendRequests(3, packets, lengths, {}, c.flags);
        ASSERT_EQ(sent.size(), 2u);
        const Sent& batch = sent[1];
        EXPECT_EQ(batch.bytes[3], c.combinedByte3);
        const size_t prefix = c.timing ? sizeof(TimingPrefix) : 0;
        ASSERT_EQ(batch.Count(), 2);
        // With timing on, every sub-packet gets its own prefix, the code list included, and the
        // length table counts it.
        EXPECT_EQ(batch.LengthAt(0), 28 + prefix);
        EXPECT_EQ(batch.LengthAt(1), 28 + prefix);
        EXPECT_EQ(batch.SubPacket(0, prefix)[3], c.packetByte3);
        if (c.timing) {
            const std::vector<uint8_t> whole = batch.SubPacket(0);
            EXPECT_EQ(kx::ReadAt<uint16_t>(whole.data(), 0), TimingPrefix::kType);
            // The prefix stores the length of the request behind it, without the prefix itself.
            EXPECT_EQ(kx::ReadAt<uint32_t>(whole.data(), 4), 28u);
        }
    }
}

// ---------------------------------------------------------------- reply filters
std::vector<uint8_t> Header(uint16_t type, uint8_t index)
{
    // The 16-byte start of an answer, with the type at 0 and the request serial at byte 2.
    std::vector<uint8_t> bytes(16, 0);
    kx::WriteAt<uint16_t>(bytes, 0, type);
    bytes[2] = index;
    return bytes;
}

TEST(ReplyFilters, CurrentRepliesAndTypes)
{
    const int serial = AdvanceRequestSerial(1);
    // A push is current whatever its serial, here five ahead. Other answers must match the serial
    // exactly.
    const std::vector<uint8_t> push = Header(0x0A03, uint8_t(serial + 5));
    const std::vector<uint8_t> old = Header(0x0301, uint8_t(serial - 1));
    const std::vector<uint8_t> current = Header(0x0301, uint8_t(serial));
    EXPECT_EQ(IsCurrentReply(push.data(), 16), 1);
    EXPECT_EQ(IsCurrentReply(old.data(), 16), 0);
    EXPECT_EQ(IsCurrentReply(current.data(), 16), 1);
    // Two bytes end before the serial at byte 2, so the answer is refused rather than read past
    // its end.
    EXPECT_EQ(IsCurrentReply(current.data(), 2), 0);
    EXPECT_EQ(IsCurrentReply(nullptr, 16), 0);
    EXPECT_EQ(IsReplyType(Header(0x0A01, 0).data(), 16, 0), 1);
    EXPECT_EQ(IsReplyType0A06(Header(0x0A06, 0).data(), 16), 1);
    // Advancing by 256 - serial brings the sum to 256, which becomes 0. From serial 5, for
    // example, the step is 251.
    EXPECT_EQ(AdvanceRequestSerial(255 - serial + 1), 0);  // wraps at 8 bits
}

// Gives the lookups below an object with a known code. It keeps its own copy of the stock, so the
// pointer from GetStock is valid as long as the object.
class StockObject : public CKxBase {
public:
    explicit StockObject(const StockCodeInfo& stock) : CKxBase(CRect()), m_stock(stock) {}
    StockCodeInfo* GetStock() override { return &m_stock; }

private:
    StockCodeInfo m_stock;
};

// An answer of 24-byte records: entries of codes with m records each.
std::vector<uint8_t> Answer24(const std::vector<std::pair<const char*, int>>& entries)
{
    // Layout: 16 header bytes, a 4-byte entry count, then for each entry 8 bytes of code, a 4-byte
    // record count and 24 bytes per record. The tests use these offsets to damage the answer.
    std::vector<uint8_t> bytes = Header(0x0A06, 0);
    const int32_t count = int32_t(entries.size());
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 4);
    for (const auto& [code, records] : entries) {
        StockCode stock{0x1101, {}};
        std::memcpy(stock.code, code, 6);
        bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&stock), reinterpret_cast<uint8_t*>(&stock) + 8);
        const int32_t m = records;
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&m), reinterpret_cast<const uint8_t*>(&m) + 4);
        bytes.insert(bytes.end(), size_t(24 * records), uint8_t(0x5A));
    }
    return bytes;
}

TEST(ReplyFilters, FixedRecordLookupsStayInsideTheAnswer)
{
    StockCodeInfo own;
    own.code = StockCode{0x1101, {'6', '0', '0', '0', '1', '0'}};
    StockObject object(own);
    const std::vector<uint8_t> answer = Answer24({{"600000", 3}, {"600010", 2}});
    // The result is an offset from the first entry, not from the start of the answer: 12 + 72 =
    // 84, which is byte 104 of the buffer.
    EXPECT_EQ(object.FindStockEntry24(answer.data(), int(answer.size()), nullptr), 12 + 24 * 3);
    // Leaves only 4 bytes of the second entry, fewer than its 12-byte head, so the lookup must
    // stop before reading the code.
    const std::vector<uint8_t> cut(answer.begin(), answer.begin() + 20 + 12 + 24 * 3 + 4);
    EXPECT_EQ(object.FindStockEntry24(cut.data(), int(cut.size()), nullptr), -1);
    std::vector<uint8_t> lying = Answer24({{"600000", 1}});
    kx::WriteAt<int32_t>(lying, 16, 1000);  // more entries than bytes
    EXPECT_EQ(object.FindStockEntry24(lying.data(), int(lying.size()), nullptr), -1);
    // Offset 28 is the record count of the first entry. Multiplied by 24 it no longer fits in 32
    // bits, so the lookup must not let a wrapped product pass as a small step.
    kx::WriteAt<int32_t>(lying, 16 + 4 + 8, 0x7FFFFFFF);  // a record count past the end
    EXPECT_EQ(object.FindStockEntry24(lying.data(), int(lying.size()), nullptr), -1);
}

TEST(ReplyFilters, QuoteEntriesStepPastClassesWithoutABody)
{
    // An entry of a class without a quote body (0x3000), then the object's.
    std::vector<uint8_t> answer = Header(0x0A02, 0);
    answer.resize(20, 0);
    kx::WriteAt<int32_t>(answer, 16, 2);
    StockCode noBody{0x3101, {'X', 'X', 'X', 'X', 'X', 'X'}};
    StockCode own{0x1101, {'6', '0', '0', '0', '1', '0'}};
    for (const StockCode& code : {noBody, own}) {
        const size_t at = answer.size();
        // An entry is 32 bytes plus a body whose length depends on the code's class. For noBody
        // the body is empty, so the second entry starts at 20 + 32.
        answer.resize(at + 32 + size_t(GetRealTimeDataLength(&code, 0)), 0);
        std::memcpy(&answer[at], &code, sizeof code);
    }
    StockCodeInfo stock;
    stock.code = own;
    StockObject object(stock);
    const uint8_t* entry = nullptr;
    EXPECT_EQ(object.FindStockEntryVar(answer.data(), int(answer.size()), &entry, nullptr, nullptr, 0), 1);
    EXPECT_EQ(entry, answer.data() + 20 + 32);
    // One byte short, the object's own entry is incomplete. It is refused although its code could
    // still be read.
    EXPECT_EQ(object.FindStockEntryVar(answer.data(), int(answer.size()) - 1, &entry, nullptr, nullptr, 0), -1);
}

TEST(CombinedAnswers, SubPacketsAreSplitWithinTheirLengths)
{
    PacketArray packets;
    LengthArray lengths;
    for (uint16_t type : {0x0301, 0x0302}) {
        PacketBuffer packet(new uint8_t[20]());
        kx::WriteAt<uint16_t>(packet.get(), 0, type);
        packets.push_back(std::move(packet));
        lengths.push_back(20);
    }
    std::vector<uint8_t> combined;
    // Without codes and with the flag false no code list is added, so the packet holds just the
    // two 20-byte requests.
    ASSERT_EQ(BuildCombinedPacket(0, packets, lengths, {}, false, 0, 1, 0, &combined), 1);
    std::vector<uint16_t> types;
    EXPECT_TRUE(ForEachSubPacket(combined.data(), int(combined.size()),
                                 [&](const uint8_t* sub, int) { types.push_back(kx::ReadAt<uint16_t>(sub, 0)); }));
    EXPECT_EQ(types, (std::vector<uint16_t>{0x0301, 0x0302}));
    types.clear();
    // The handler has already run for the first sub-packet when the second proves too long. So
    // false does not mean that nothing was delivered, and a caller must allow for a partial pass.
    EXPECT_FALSE(ForEachSubPacket(combined.data(), int(combined.size()) - 1,
                                  [&](const uint8_t* sub, int) { types.push_back(kx::ReadAt<uint16_t>(sub, 0)); }));
    EXPECT_EQ(types.size(), 1u);
}

}  // namespace
