#include "PacketCompression.h"
#include "WireRecords.h"

#include <QuoteServer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

std::vector<uint8_t> Repetitive(size_t n) { return std::vector<uint8_t>(n, 'A'); }

std::vector<uint8_t> Random(size_t n)
{
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

std::vector<uint8_t> ToBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

} // namespace

TEST(PacketCompression, CompressesOnlyWhatFitsAndRoundTrips)
{
    EXPECT_TRUE(commlet::CompressPacket(Repetitive(49).data(), 49).empty());  // too short to try
    EXPECT_TRUE(commlet::CompressPacket(Random(500).data(), 500).empty());    // would grow

    const auto original = Repetitive(149);
    const auto packet = commlet::CompressPacket(original.data(), original.size());
    ASSERT_FALSE(packet.empty());
    commlet::CompressedPacketHead head;
    std::memcpy(&head, packet.data(), sizeof head);
    EXPECT_EQ(head.type, 0x8001);
    EXPECT_EQ(head.originalLength, 149);
    EXPECT_EQ(packet.size(), static_cast<size_t>(head.compressedLength) + 13);
    EXPECT_EQ(packet.back(), 0);

    std::vector<uint8_t> expanded;
    ASSERT_TRUE(ExpandCompressedPacket(packet.data(), packet.size(), expanded));
    EXPECT_EQ(expanded, original);
}

TEST(PacketCompression, MalformedPacketsStayAsTheyAre)
{
    const std::string payload(300, 'x');
    const std::string good = kxtest::QuoteCompressed(payload);
    const std::string stream = good.substr(12, good.size() - 13);
    const int32_t c = static_cast<int32_t>(stream.size());
    struct Case {
        const char* what;
        std::string packet;
    };
    const Case cases[] = {
        {"head only", kxtest::QuoteCompressedHead(c, 300)},
        {"stream longer than the packet", kxtest::QuoteCompressedHead(c + 1000, 300) + stream},
        {"negative stream length", kxtest::QuoteCompressedHead(-5, 300) + stream},
        {"zero original length", kxtest::QuoteCompressedHead(c, 0) + stream},
        {"original size too large", kxtest::QuoteCompressedHead(c, 104857600) + stream},
        {"expands to less than stated", kxtest::QuoteCompressedHead(c, 301) + stream},
        {"not zlib", kxtest::QuoteCompressedHead(8, 300) + std::string(8, '\x11')},
        // Refused before the stated size is allocated.
        {"more than the stream can expand to", kxtest::QuoteCompressedHead(c, c * 1032 + 1032) + stream},
        {"other type", kxtest::QuoteUInt16(0x8002) + good.substr(2)},
    };
    for (const Case& k : cases) {
        // An exact-size heap copy, so that a read past its end is caught.
        const auto bytes = ToBytes(k.packet);
        std::vector<uint8_t> expanded{1, 2, 3};
        EXPECT_FALSE(ExpandCompressedPacket(bytes.data(), bytes.size(), expanded)) << k.what;
        EXPECT_EQ(expanded, (std::vector<uint8_t>{1, 2, 3})) << k.what;
    }
    const auto bytes = ToBytes(good);
    std::vector<uint8_t> expanded;
    EXPECT_TRUE(ExpandCompressedPacket(bytes.data(), bytes.size(), expanded));
}

TEST(PacketCompression, StreamsNearDeflatesLargestRatioExpand)
{
    const auto original = std::vector<uint8_t>(4 << 20, 0);
    const auto packet = commlet::CompressPacket(original.data(), original.size());
    ASSERT_FALSE(packet.empty());
    commlet::CompressedPacketHead head;
    std::memcpy(&head, packet.data(), sizeof head);
    EXPECT_GT(head.originalLength / head.compressedLength, 1000);
    std::vector<uint8_t> expanded;
    ASSERT_TRUE(ExpandCompressedPacket(packet.data(), packet.size(), expanded));
    EXPECT_EQ(expanded, original);
}
