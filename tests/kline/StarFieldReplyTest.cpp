/*
 * Builds quote packets byte by byte and feeds them to the two readers of the star field.
 * ReadStarFieldReply takes a requested reply whose bit masks say which fields each record carries,
 * while ReadPushedQuotes takes full records that follow a count. Both are also given packets with
 * the last byte missing, where the incomplete record must be dropped and the ones before it kept.
 */
#include "StarFieldReply.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

StockCode Code(uint16_t marketType, const char* text)
{
    StockCode code{};
    code.marketType = marketType;
    std::memcpy(code.code, text, 6);
    return code;
}

// Copies the value as it lies in memory, so the argument's type decides how many bytes go in. A
// size_t where the packet has a 32-bit word would shift everything after it, hence the casts at
// the calls.
template <typename T>
void AppendField(std::vector<uint8_t>& bytes, const T& value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

constexpr uint32_t kRequester = 0xC0FFEE;
constexpr uint32_t kLastAndOpen = 0x9;  // bits 0 (open) and 3 (last)
constexpr uint32_t kExtraSlot1 = 0x2;

// A 0x0202 reply of masked records: code, open, last, extra slot 1.
std::vector<uint8_t> Reply(uint32_t requester, const std::vector<StockCode>& codes)
{
    std::vector<uint8_t> bytes;
    PacketHeader header{};
    header.type = 0x0202;
    header.requester = requester;
    AppendField(bytes, header);
    AppendField(bytes, kLastAndOpen);
    AppendField(bytes, kExtraSlot1);
    // Each record takes 20 bytes: 8 for the code and 4 for each of the three masked values.
    AppendField(bytes, static_cast<uint32_t>(codes.size() * 20));
    // Prices grow by 1000 per record, so a value tells which record it was read from.
    int32_t price = 1000;
    for (const StockCode& code : codes) {
        AppendField(bytes, code);
        AppendField(bytes, price);       // open
        AppendField(bytes, price + 50);  // last
        AppendField(bytes, price * 2);   // extra slot 1
        price += 1000;
    }
    return bytes;
}

TEST(StarFieldReplyTest, TakesOwnReplyAndOnlySecuritiesThatAreNoIndex)
{
    const std::vector<StockCode> codes{Code(0x1101, "600001"), Code(0x1100, "000001"),  // index
                                       Code(0x2101, "000700"), Code(0x110E, "000300"),  // other class, index
                                       Code(0x0101, "100001"), Code(0x1201, "000002")};
    const auto reply = Reply(kRequester, codes);
    std::vector<StarQuoteEntry> entries;
    ASSERT_TRUE(ReadStarFieldReply(reply.data(), reply.size(), kRequester, 10, &entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].code, codes[0]);
    // The unary plus passes a copy of the value, so the macro binds no reference to a field of the
    // record.
    EXPECT_EQ(+entries[0].quote.open, 1000);
    EXPECT_EQ(+entries[0].quote.last, 1050);
    // The mask has no bit for high, so the field stays 0.
    EXPECT_EQ(+entries[0].quote.high, 0);
    EXPECT_EQ(+entries[0].extra.values[1], 2000);
    EXPECT_EQ(entries[1].code, codes[5]);
    // 6050 is the last price of the sixth record (6000 + 50): the four records left out must still
    // be stepped over by their full 20 bytes.
    EXPECT_EQ(+entries[1].quote.last, 6050);

    // No more than the stock list holds.
    ASSERT_TRUE(ReadStarFieldReply(reply.data(), reply.size(), kRequester, 1, &entries));
    // The vector held two entries before this call, so the result replaces them and is not
    // appended.
    EXPECT_EQ(entries.size(), 1u);
    // A record cut off by the packet's end is not read, whatever the stated length.
    ASSERT_TRUE(ReadStarFieldReply(reply.data(), reply.size() - 1, kRequester, 10, &entries));
    EXPECT_EQ(entries.size(), 1u);
}

TEST(StarFieldReplyTest, OtherRequestersAndShortPacketsChangeNothing)
{
    const auto reply = Reply(kRequester + 1, {Code(0x1101, "600001")});
    // Starts with three entries to show that a refused reply still empties the vector.
    std::vector<StarQuoteEntry> entries(3);
    EXPECT_FALSE(ReadStarFieldReply(reply.data(), reply.size(), kRequester, 10, &entries));
    EXPECT_TRUE(entries.empty());
    // The requester matches here, so the length alone is the reason for the refusal.
    EXPECT_FALSE(ReadStarFieldReply(reply.data(), 27, kRequester + 1, 10, &entries));
}

TEST(StarFieldReplyTest, PushedQuotesStayInsideThePacket)
{
    const StockCode first = Code(0x1101, "600001");
    const StockCode second = Code(0x1201, "000002");
    // The body length is taken from the first code and used for both records, so the two codes
    // must give the same length.
    const int body = GetRealTimeDataLength(&first, 0);
    ASSERT_GE(body, static_cast<int>(sizeof(RealTimeQuote)));
    std::vector<uint8_t> bytes(16, 0);
    AppendField(bytes, uint32_t{2});
    for (const StockCode& code : {first, second}) {
        AppendField(bytes, code);
        bytes.resize(bytes.size() + sizeof(QuoteExtra) + static_cast<size_t>(body), 0);
    }
    RealTimeQuote quote{};
    quote.last = 4321;
    // The second quote starts after the 20 bytes of header and count, the first record, and 32
    // bytes of its own code and extra values.
    std::memcpy(bytes.data() + 20 + 32 + body + 32, &quote, sizeof(quote));

    auto pushed = ReadPushedQuotes(bytes.data(), bytes.size());
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[1].code, second);
    ASSERT_NE(pushed[1].quote, nullptr);
    EXPECT_EQ(+pushed[1].quote->last, 4321);

    pushed = ReadPushedQuotes(bytes.data(), bytes.size() - 1);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].code, first);
}

} // namespace
