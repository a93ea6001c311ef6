// Requests of hosts that pass one small flat record instead of a connect
// record: connect from a flat 163-byte record, send bytes, or build and send
// a quote request for a list of securities.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <vector>

namespace commlet {

// Lives in the host's memory only, so its pointer is a native one.
struct FlatRequest {
    int32_t code;  // 0x100000 connect; low 16 bits 0x0101 send, 0x0201 or 0x0A03 request
    void* data;    // the FlatConnectRecord, the bytes, or the StockCode array
    int32_t count;
    int32_t handle;
};

#pragma pack(push, 1)
struct FlatConnectRecord {
    char address[17];
    uint16_t port;
    uint8_t reserved19[2];
    char user[64];
    char password[64];
    uint32_t ownerWindow;
    int32_t handleOut;  // receives the new session handle
    uint16_t flags;
    int32_t callerKey;
};
#pragma pack(pop)
static_assert(sizeof(FlatConnectRecord) == 163);

enum : int32_t { kFlatConnect = 0x100000, kFlatSend = 0x0101, kFlatQuotes = 0x0201, kFlatRequestedPush = 0x0A03 };

// More codes than this would wrap the request's signed 16-bit length.
constexpr int kMaxRequestCodes = 4092;

// A RequestPacket of the type for the codes (28 + 8n bytes); empty past the limit.
std::vector<uint8_t> BuildStockRequest(uint16_t type, const StockCode* codes, int count);
// The common-push request for the distinct codes (market and code text, case ignored).
std::vector<uint8_t> BuildPushRequest(const StockCode* codes, int count);
// The combined packet of the parts; empty when its length passes 65,535.
std::vector<uint8_t> CombineRequests(const std::vector<std::vector<uint8_t>>& parts);
// The combined quote request (0x0201 and its push request) for the request's codes; empty for none.
std::vector<uint8_t> BuildQuoteRequest(FlatRequest* request, uint16_t& length);

// 1 or 0 for connect and send; for requests the send result, -1 for a bad
// request and -2 when no combined packet could be made.
int QuorDelphiConnect(FlatRequest* request);

} // namespace commlet
