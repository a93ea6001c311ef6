// The flat-record requests: packets from byte images, the dispatch by code,
// and a flat connect through the library to a loopback quote server.
#include "FlatRecords.h"

#include "CommManager.h"
#include "CommTestHost.h"
#include "Session.h"

#include <QuoteServer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

using namespace std::chrono_literals;
using commlet::FlatRequest;
using commlet::QuorDelphiConnect;

StockCode Code(uint16_t market, const char* text)
{
    StockCode code{};
    code.marketType = market;
    std::memcpy(code.code, text, strnlen(text, sizeof code.code));
    return code;
}

uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

TEST(FlatRecordsTest, AQuoteRequestCarriesItsDistinctCodesAsAPushRequest)
{
    const StockCode codes[] = {Code(0x1101, "600abc"), Code(0x1101, "600ABC"), Code(0x1101, "600000")};
    FlatRequest request{0x0A03, const_cast<StockCode*>(codes), 3, 1};
    uint16_t length = 0;
    const std::vector<uint8_t> packet = commlet::BuildQuoteRequest(&request, length);
    ASSERT_EQ(packet.size(), 118u);
    EXPECT_EQ(length, 118);
    EXPECT_EQ(request.code, 0x0201) << "the request becomes a quote request";
    EXPECT_EQ(U16(packet, 0), 0x8FFE);
    EXPECT_EQ(U16(packet, 16), 2);
    EXPECT_EQ(U16(packet, 18), 52);
    EXPECT_EQ(U16(packet, 20), 44);
    const size_t stock = 22, push = 22 + 52;
    EXPECT_EQ(U16(packet, stock), 0x0201);
    EXPECT_EQ(U16(packet, stock + 16), 3);
    EXPECT_EQ(U16(packet, push), 0x0A01);
    EXPECT_EQ(U16(packet, push + 16), 2);
    EXPECT_EQ(std::memcmp(packet.data() + push + 20, &codes[0], 8), 0) << "first appearance kept";
    EXPECT_EQ(std::memcmp(packet.data() + push + 28, &codes[2], 8), 0);

    const std::vector<uint8_t> requested = commlet::CombineRequests({commlet::BuildStockRequest(0x0A03, codes, 3)});
    EXPECT_EQ(requested.size(), 18u + 2 + 28 + 8 * 3) << "a requested push has one part";
}

TEST(FlatRecordsTest, CodesChooseByTheirLowBitsAndBadRequestsAreRefused)
{
    const StockCode codes[] = {Code(0x1101, "600000")};
    char bytes[4] = {1, 2, 3, 4};
    const struct {
        FlatRequest request;
        int result;
    } cases[] = {
        {{0x120201, const_cast<StockCode*>(codes), 1, 0x4242}, 0},  // a quote request, on no live session
        {{0x100101, bytes, 0, 0x4242}, 0},                          // a send of nothing
        {{0x100101, bytes, 4, 0x4242}, 0},                          // a send on no live session
        {{0x0201, const_cast<StockCode*>(codes), 0, 1}, -1},        // no codes
        {{0x0201, const_cast<StockCode*>(codes), 1, 0}, -1},        // no handle
        {{0x0305, bytes, 4, 1}, -1},                                // no such request
        {{0x0201, nullptr, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        FlatRequest request = c.request;
        EXPECT_EQ(QuorDelphiConnect(&request), c.result) << std::hex << c.request.code;
    }
    EXPECT_EQ(QuorDelphiConnect(nullptr), 0);

    std::vector<StockCode> many;
    for (int i = 0; i < commlet::kMaxRequestCodes + 1; ++i)
        many.push_back(Code(0x1101, std::to_string(100000 + i).c_str()));
    FlatRequest tooMany{0x0201, many.data(), int32_t(many.size()), 1};
    EXPECT_EQ(QuorDelphiConnect(&tooMany), -1) << "its length would wrap";
    FlatRequest tooLong{0x0201, many.data(), commlet::kMaxRequestCodes, 1};
    EXPECT_EQ(QuorDelphiConnect(&tooLong), -2) << "the combined packet would pass 65,535 bytes";
    uint16_t length = 1;
    EXPECT_TRUE(commlet::BuildQuoteRequest(&tooLong, length).empty());
    EXPECT_EQ(length, 0);
}

TEST(FlatRecordsTest, AFlatConnectWritesTheHandleAndTheNotificationsCarryTheKey)
{
    kxtest::QuoteServer server([](kxtest::QuoteConnection& c) {
        c.readLogin(2s);
        c.answerLogin({});
        c.readFrame(2s);
    });
    commtest::OwnerWindow owner;
    commlet::FlatConnectRecord flat{};
    std::strcpy(flat.address, "127.0.0.1");
    flat.port = server.port();
    std::strcpy(flat.user, "trader");
    std::strcpy(flat.password, "secret7x");
    flat.ownerWindow = owner.Id();
    flat.flags = kFlagLoginAsGiven;
    flat.callerKey = 0x777;
    FlatRequest request{0x100000, &flat, 0, 0};
    ASSERT_EQ(QuorDelphiConnect(&request), 1);
    const uint32_t handle = uint32_t(flat.handleOut);
    EXPECT_NE(handle, 0u);
    ASSERT_TRUE(owner.WaitForCount(kNotifyLoginAccepted, -1, 1));
    for (const commtest::Notice& notice : owner.notices) {
        EXPECT_EQ(notice.record.callerKey, 0x777);
        EXPECT_EQ(notice.record.handle, handle);
    }
    const StockCode codes[] = {Code(0x1101, "600000")};
    FlatRequest quotes{0x0201, const_cast<StockCode*>(codes), 1, int32_t(handle)};
    EXPECT_EQ(QuorDelphiConnect(&quotes), 1);
    commlet::CommManager().DeleteSession(handle);
}

} // namespace
