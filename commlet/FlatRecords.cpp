#include "FlatRecords.h"

#include "CommManager.h"
#include "Session.h"

#include <kxplat/Text.h>

#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <utility>

namespace commlet {

namespace {

constexpr uint16_t kCommonPushType = 0x0A01;
constexpr uint16_t kCombinedHead = 18;

std::vector<uint8_t> Request(uint16_t type, const std::vector<StockCode>& codes)
{
    std::vector<uint8_t> packet(sizeof(RequestPacket) + sizeof(StockCode) * codes.size(), 0);
    auto* request = reinterpret_cast<RequestPacket*>(packet.data());
    request->header.type = type;
    request->count = uint16_t(codes.size());
    std::memcpy(packet.data() + offsetof(RequestPacket, codes), codes.data(), sizeof(StockCode) * codes.size());
    return packet;
}

std::vector<StockCode> CodesOf(const StockCode* codes, int count)
{
    return std::vector<StockCode>(codes, codes + count);
}

int FlatConnect(const FlatRequest& request)
{
    auto* flat = static_cast<FlatConnectRecord*>(request.data);
    ConnectParams record{};
    std::memcpy(record.address, flat->address, strnlen(flat->address, sizeof flat->address));
    record.port = flat->port;
    std::memcpy(record.user, flat->user, sizeof flat->user);
    std::memcpy(record.password, flat->password, sizeof flat->password);
    record.ownerWindow = HWND(flat->ownerWindow);
    record.flags = flat->flags;
    record.callerKey = flat->callerKey;
    // The session keeps its own copy: the flat host does not keep the record.
    const uint32_t handle = CommManager().CreateSession(&record, 0, nullptr, {}, RecordCopy::Keep);
    flat->handleOut = int32_t(handle);
    return handle != 0 ? 1 : 0;
}

std::vector<uint8_t> QuotePackets(int32_t code, const StockCode* codes, int count)
{
    const uint16_t type = uint16_t(code & 0xFFFF);
    std::vector<std::vector<uint8_t>> parts{BuildStockRequest(type, codes, count)};
    if (parts.front().empty())
        return {};
    if (type == kFlatQuotes)
        parts.push_back(BuildPushRequest(codes, count));
    return CombineRequests(parts);
}

} // namespace

std::vector<uint8_t> BuildStockRequest(uint16_t type, const StockCode* codes, int count)
{
    if (!codes || count <= 0 || count > kMaxRequestCodes)
        return {};
    return Request(type, CodesOf(codes, count));
}

std::vector<uint8_t> BuildPushRequest(const StockCode* codes, int count)
{
    std::vector<StockCode> distinct;
    std::set<std::pair<uint16_t, std::string>> seen;
    for (const StockCode& code : CodesOf(codes, count))
        if (seen.emplace(code.marketType, kx::ToUpperAscii(code.GetCodeString())).second)
            distinct.push_back(code);
    return Request(kCommonPushType, distinct);
}

std::vector<uint8_t> CombineRequests(const std::vector<std::vector<uint8_t>>& parts)
{
    size_t total = kCombinedHead + 2 * parts.size();
    for (const auto& part : parts)
        total += part.size();
    if (total > std::numeric_limits<uint16_t>::max())
        return {};
    std::vector<uint8_t> packet(kCombinedHead, 0);
    const uint16_t type = CombinedPacketType;
    const uint16_t count = uint16_t(parts.size());
    std::memcpy(packet.data(), &type, sizeof type);
    std::memcpy(packet.data() + 16, &count, sizeof count);
    for (const auto& part : parts) {
        const uint16_t length = uint16_t(part.size());
        packet.insert(packet.end(), reinterpret_cast<const uint8_t*>(&length),
                      reinterpret_cast<const uint8_t*>(&length) + sizeof length);
    }
    for (const auto& part : parts)
        packet.insert(packet.end(), part.begin(), part.end());
    return packet;
}

std::vector<uint8_t> BuildQuoteRequest(FlatRequest* request, uint16_t& length)
{
    length = 0;
    if (!request || !request->data || request->count <= 0)
        return {};
    request->code = kFlatQuotes;
    std::vector<uint8_t> packet = QuotePackets(kFlatQuotes, static_cast<const StockCode*>(request->data), request->count);
    length = uint16_t(packet.size());
    return packet;
}

int QuorDelphiConnect(FlatRequest* request)
{
    if (!request || !request->data)
        return 0;
    if (request->code == kFlatConnect)
        return FlatConnect(*request);
    switch (request->code & 0xFFFF) {
    case kFlatSend:
        return request->count > 0 ? CommManager().SendData(uint32_t(request->handle), request->data, request->count)
                                  : 0;
    case kFlatQuotes:
    case kFlatRequestedPush: {
        if (request->count <= 0 || request->count > kMaxRequestCodes || request->handle <= 0)
            return -1;
        const std::vector<uint8_t> packet =
            QuotePackets(request->code, static_cast<const StockCode*>(request->data), request->count);
        if (packet.empty())
            return -2;
        return CommManager().SendData(uint32_t(request->handle), packet.data(), int(packet.size()));
    }
    default:
        return -1;
    }
}

} // namespace commlet
