/*
 * Checks the byte layout of minute data requests by building packets for one fixed target and
 * reading fields back at their offsets. The first test runs three builders through one case table:
 * they share the first 28 bytes, and two append values of their own. The second test takes its
 * line keys from a TrendLineMap and compares the full list with the shown one.
 */
#include <MinuteDataPath.h>
#include <MinuteRequests.h>
#include <TrendLineMap.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the bytes out, so the offset need not be aligned for T. The buffer carries no length, so
// the offset and size must lie within the packet.
template <typename T>
T At(const PacketBuffer& packet, size_t offset)
{
    T value;
    std::memcpy(&value, packet.get() + offset, sizeof value);
    return value;
}

MinuteRequestTarget ShanghaiTarget()
{
    MinuteRequestTarget target;
    target.serial = 0x5A;
    target.requester = 0x12345678;
    target.code.marketType = 0x1101;
    std::memcpy(target.code.code, "600000", 6);
    return target;
}

// A code takes 8 bytes: two for the market type, then the six characters without a terminator.
void ExpectCodeAt(const PacketBuffer& packet, size_t offset)
{
    EXPECT_EQ(At<uint16_t>(packet, offset), 0x1101);
    EXPECT_EQ(std::memcmp(packet.get() + offset + 2, "600000", 6), 0);
}

TEST(MinuteRequests, PacketsCarryTypeSerialRequesterCodeAndCount)
{
    struct Case {
        int16_t size;
        uint16_t count;
        // A plain function pointer, so the lambdas below can capture nothing and must fix their
        // extra argument themselves.
        PacketBuffer (*build)(uint16_t, const MinuteRequestTarget&, int16_t*);
    };
    const auto minute = [](uint16_t type, const MinuteRequestTarget& t, int16_t* n) {
        return BuildMinuteRequest(type, t, n);
    };
    const auto history = [](uint16_t type, const MinuteRequestTarget& t, int16_t* n) {
        return BuildHistoryDayRequest(type, t, 20240105, n);
    };
    const auto multiDay = [](uint16_t type, const MinuteRequestTarget& t, int16_t* n) {
        return BuildMultiDayRequest(type, t, -2, n);
    };
    // A day number adds 8 bytes to the 28, a day offset 12.
    const Case cases[] = {{28, 1, minute}, {36, 2, history}, {40, 2, multiDay}};
    for (const Case& c : cases) {
        int16_t length = 0;
        const PacketBuffer packet = c.build(kMinuteAnswer, ShanghaiTarget(), &length);
        // Fatal, so no field is read from a packet of the wrong length.
        ASSERT_EQ(length, c.size);
        EXPECT_EQ(At<uint16_t>(packet, 0), kMinuteAnswer);
        EXPECT_EQ(packet[2], 0x5A);
        EXPECT_EQ(packet[3], 0);
        EXPECT_EQ(At<uint32_t>(packet, 4), 0x12345678u);
        ExpectCodeAt(packet, 8);
        EXPECT_EQ(At<uint16_t>(packet, 16), c.count);
        ExpectCodeAt(packet, 20);
    }
    int16_t length = 0;
    EXPECT_EQ(At<int32_t>(BuildHistoryDayRequest(kHistoryMinuteAnswer, ShanghaiTarget(), 20240105, &length), 28),
              20240105);
    const PacketBuffer day = BuildMultiDayRequest(kMajorIndexHistoryAnswer, ShanghaiTarget(), -2, &length);
    EXPECT_EQ(At<int32_t>(day, 28), -2);
    EXPECT_EQ(At<int64_t>(day, 32), 0);
}

TEST(MinuteRequests, LineListsOfTheFundView)
{
    TrendLineMap lines;
    lines.AddLines({0, 26});
    lines.SetShownKeys({0, 26, -1, -1});

    int16_t length = 0;
    const PacketBuffer all = BuildLineListRequest(kFundLineAnswer, ShanghaiTarget(), lines, &length);
    ASSERT_EQ(length, 44);
    EXPECT_EQ(At<uint16_t>(all, 16), 3);
    EXPECT_EQ(At<uint16_t>(all, 28), 3);
    // The full list puts a 1 ahead of the map's keys, so two keys make a count of 3.
    EXPECT_EQ(At<uint16_t>(all, 30), 1);
    EXPECT_EQ(At<uint16_t>(all, 32), 0);
    EXPECT_EQ(At<int16_t>(all, 34), 26);

    const PacketBuffer shown = BuildLineListRequest(kFundShownLineAnswer, ShanghaiTarget(), lines, &length);
    ASSERT_EQ(length, 44);
    // Empty places count here: the -1 entries are sent along with the keys.
    EXPECT_EQ(At<uint16_t>(shown, 28), 4);
    const int16_t expected[] = {0, 26, -1, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At<int16_t>(shown, 30 + 2 * i), expected[i]) << i;
}

}  // namespace
