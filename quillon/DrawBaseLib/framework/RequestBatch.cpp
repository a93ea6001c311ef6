#include "RequestBatch.h"

#include <ChartLinks.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Time.h>
#include <kxplat/Window.h>

#include <cstring>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <vector>
#include <string>

namespace requestbatch {

// The connection kind every chart batch travels under.
constexpr int kQuoteKind = 1;
// A batch holds its one entry under this key.
constexpr uint32_t kEntryKey = 1;

struct BatchTarget {
    int serial = 0;
    PacketArray packets;
    LengthArray lengths;
    bool withCodeList = true;
    uint32_t flags = 0;
    int kind = kQuoteKind;
};

struct RequestBatch {
    std::map<uint32_t, BatchTarget> entries;
    uint32_t flags = 0;
    int32_t operatorBits = 0;
    // Copies of the records named: the page that named them may close while
    // the batch waits for its timer.
    std::vector<StockCodeInfo> codeCopies;
    CodeArray codes;  // into codeCopies

    void KeepCodes(const CodeArray& records)
    {
        codeCopies.reserve(records.size());
        for (const StockCodeInfo* record : records)
            if (record)
                codeCopies.push_back(*record);
        for (StockCodeInfo& copy : codeCopies)
            codes.push_back(&copy);
    }

    int32_t SendOperatorBits() const { return (flags & kRequestOperatorOne) ? 1 : operatorBits; }
    bool SendsCodeList(const BatchTarget& entry) const { return !(flags & kRequestNoCodeList) && entry.withCodeList; }
};

uint8_t g_requestSerial = 0;
uint8_t g_timingOption = 0;
int32_t g_dataModeSwitch = 1;
std::unique_ptr<RequestBatch> g_pending;
ServerRequestSender g_sender;

// The hidden window that owns the batch timers, kept for the run.
CWnd* TimerWindow()
{
    static CWnd* window = [] {
        auto* created = new CWnd;
        if (!created->CreateMessageWindow("ChartRequestBatch")) {
            delete created;
            return static_cast<CWnd*>(nullptr);
        }
        return created;
    }();
    return window;
}

int Send(const void* packet, int length, int flags, int kind)
{
    return g_sender ? g_sender(packet, length, flags, kind) : 0;
}

// The signed two-bit operator field of byte 3; the market-key bits go.
int8_t TakeOperatorField(uint8_t* packet)
{
    const int8_t field = int8_t((packet[3] & 0x3) << 6) >> 6;
    packet[3] = uint8_t(field);
    return field;
}

void FlushRequestBatch(RequestBatch& batch)
{
    for (auto& [key, entry] : batch.entries)
        BuildCombinedPacket(entry.serial, entry.packets, entry.lengths, batch.codes, batch.SendsCodeList(entry),
                            entry.flags, entry.kind, batch.SendOperatorBits(), nullptr);
    batch.entries.clear();
}

void KillPendingTimer()
{
    if (g_pending && TimerWindow())
        KillTimer(TimerWindow()->m_hWnd, reinterpret_cast<UINT_PTR>(g_pending.get()));
}

const uint8_t* Bytes(const void* packet)
{
    return static_cast<const uint8_t*>(packet);
}

// The records back to back after the header: a packet whose stated lengths
// run past its end is refused.
bool FitsIn(int length, size_t offset, size_t size)
{
    return length >= 0 && offset <= size_t(length) && size <= size_t(length) - offset;
}

}  // namespace requestbatch


int SendRequests(int serial, PacketArray& packets, LengthArray& lengths, const CodeArray& codes, uint32_t flags)
{
    auto batch = std::make_unique<requestbatch::RequestBatch>();
    batch->flags = flags;
    batch->KeepCodes(codes);
    const size_t slots = std::min(packets.size(), lengths.size());
    for (size_t i = 0; i < slots; ++i) {
        const int16_t length = lengths[i];
        if (length <= 0 || !packets[i])
            continue;
        batch->operatorBits |= requestbatch::TakeOperatorField(packets[i].get());
        requestbatch::BatchTarget& entry = batch->entries[requestbatch::kEntryKey];
        entry.packets.push_back(std::move(packets[i]));
        entry.lengths.push_back(length);
        entry.serial = serial;
        entry.flags = flags;
        entry.withCodeList = !(flags & kRequestNoCodeListInBatch);
        entry.kind = requestbatch::kQuoteKind;
        lengths[i] = 0;
    }

    if (!(flags & kRequestNoCodeList)) {
        if (batch->entries.empty() && !codes.empty()) {
            PacketArray none;
            LengthArray noLengths;
            BuildCombinedPacket(serial, none, noLengths, codes, true, flags, requestbatch::kQuoteKind, batch->SendOperatorBits(),
                                nullptr);
            return 1;
        }
        SendEmptyCodeList();
    }

    if (flags & kRequestAtOnce) {
        requestbatch::FlushRequestBatch(*batch);
        return 1;
    }
    if (!requestbatch::TimerWindow() || batch->entries.empty())
        return 1;
    if (requestbatch::g_pending) {
        if ((flags & kRequestKeepPendingSerial) && requestbatch::g_pending->entries.count(requestbatch::kEntryKey) &&
            requestbatch::g_pending->entries[requestbatch::kEntryKey].serial == serial)
            return 1;
        requestbatch::KillPendingTimer();
        requestbatch::g_pending.reset();
    }
    requestbatch::g_pending = std::move(batch);
    SetTimer(requestbatch::TimerWindow()->m_hWnd, reinterpret_cast<UINT_PTR>(requestbatch::g_pending.get()), kRequestBatchDelayMs,
             &SendRequestsTimerProc);
    return 1;
}

void SendRequestsTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    KillTimer(hwnd, id);
    // A timer of a batch that was replaced meanwhile has nothing to send.
    if (!requestbatch::g_pending || reinterpret_cast<UINT_PTR>(requestbatch::g_pending.get()) != id)
        return;
    std::unique_ptr<requestbatch::RequestBatch> batch = std::move(requestbatch::g_pending);
    requestbatch::FlushRequestBatch(*batch);
}

bool HasPendingRequestBatch()
{
    return requestbatch::g_pending != nullptr;
}

void DropPendingRequestBatch()
{
    requestbatch::KillPendingTimer();
    requestbatch::g_pending.reset();
}

int BuildCombinedPacket(int serial, PacketArray& packets, LengthArray& lengths, const CodeArray& codes,
                        bool withCodeList, uint32_t flags, int kind, int32_t operatorBits, std::vector<uint8_t>* out)
{
    if (withCodeList) {
        int16_t length = 0;
        if (PacketBuffer codeList = BuildCodeListRequest(codes, serial, &length, kind); codeList && length > 0) {
            packets.push_back(std::move(codeList));
            lengths.push_back(length);
        }
    }
    const size_t count = std::min(packets.size(), lengths.size());
    if (count == 0) {
        packets.clear();
        lengths.clear();
        return 0;
    }
    const bool timing = requestbatch::g_timingOption != 0;
    size_t total = sizeof(CombinedPacket) + 2 * count;
    for (size_t i = 0; i < count; ++i)
        total += size_t(std::max<int16_t>(lengths[i], 0)) + (timing ? sizeof(TimingPrefix) : 0);

    std::vector<uint8_t> packet(total, 0);
    kx::WriteAt<uint16_t>(packet, 0, CombinedPacket::kType);
    kx::WriteAt<uint16_t>(packet, offsetof(CombinedPacket, count), uint16_t(count));
    if (!timing)
        packet[offsetof(CombinedPacket, op)] = uint8_t(operatorBits);
    size_t at = sizeof(CombinedPacket) + 2 * count;
    for (size_t i = 0; i < count; ++i) {
        if (!packets[i] || lengths[i] <= 0)
            continue;
        const uint16_t length = uint16_t(lengths[i]);
        uint16_t entry = length;
        if (timing) {
            const TimingPrefix prefix{TimingPrefix::kType, 0, length, GetTickCount(), 0};
            std::memcpy(&packet[at], &prefix, sizeof prefix);
            at += sizeof prefix;
            entry = uint16_t(entry + sizeof prefix);
        }
        kx::WriteAt<uint16_t>(packet, sizeof(CombinedPacket) + 2 * i, entry);
        std::memcpy(&packet[at], packets[i].get(), length);
        at += length;
    }
    packets.clear();
    lengths.clear();
    if (out)
        *out = std::move(packet);
    else
        requestbatch::Send(packet.data(), int(packet.size()), int(flags), kind);
    return 1;
}

PacketBuffer BuildCodeListRequest(const CodeArray& codes, int serial, int16_t* length, int kind)
{
    CodeArray unique;
    CollectUniqueCodes(codes, unique, kind);
    const size_t size = kCodeListRequestFixedSize + sizeof(StockCode) * unique.size();
    if (length)
        *length = int16_t(size);
    PacketBuffer packet(new uint8_t[size]());
    CodeListRequest& request = *reinterpret_cast<CodeListRequest*>(packet.get());
    request.header.type = CodeListRequest::kType;
    request.header.op = uint8_t((request.header.op & 0x3) | (kind << 2));
    request.header.index = uint8_t(serial);
    request.count = uint16_t(unique.size());
    for (size_t i = 0; i < unique.size(); ++i)
        std::memcpy(packet.get() + sizeof(CodeListRequest) + sizeof(StockCode) * i, &unique[i]->code,
                    sizeof(StockCode));
    return packet;
}

void SendEmptyCodeList()
{
    PacketArray packets;
    LengthArray lengths;
    BuildCombinedPacket(0, packets, lengths, {}, true, 0, requestbatch::kQuoteKind, 0, nullptr);
}

ServerRequestSender SetServerRequestSender(ServerRequestSender sender)
{
    std::swap(requestbatch::g_sender, sender);
    return sender;
}

int AdvanceRequestSerial(int step)
{
    requestbatch::g_requestSerial = uint8_t(requestbatch::g_requestSerial + step);
    return requestbatch::g_requestSerial;
}

int GetRequestSerial()
{
    return requestbatch::g_requestSerial;
}

uint8_t* GetTimingOptionAddress()
{
    return &requestbatch::g_timingOption;
}

int32_t GetDataModeSwitch()
{
    return requestbatch::g_dataModeSwitch;
}

void SetDataModeSwitch(int32_t value)
{
    requestbatch::g_dataModeSwitch = value;
}

// ---------------------------------------------------------------- reply tests
int IsCurrentReply(const void* packet, int length)
{
    if (!packet || !requestbatch::FitsIn(length, 0, sizeof(PacketHeader)))
        return 0;
    const auto header = kx::ReadAt<PacketHeader>(packet, 0);
    if ((header.type >> 8) == 0x0A)
        return 1;
    return header.index == requestbatch::g_requestSerial ? 1 : 0;
}

int IsReplyType(const void* packet, int length, uint16_t type)
{
    if (!packet || !requestbatch::FitsIn(length, 0, sizeof(uint16_t)))
        return 0;
    const uint16_t actual = kx::ReadAt<uint16_t>(packet, 0);
    return actual == (type == 0 ? CodeListRequest::kType : type) ? 1 : 0;
}

int IsReplyType0A06(const void* packet, int length)
{
    return IsReplyType(packet, length, 0x0A06);
}

int IsSameStockCode(const StockCode* a, const StockCode* b)
{
    if (!a || !b || a->marketType != b->marketType)
        return 0;
    for (size_t i = 0; i < sizeof a->code; ++i)
        if (std::tolower(uint8_t(a->code[i])) != std::tolower(uint8_t(b->code[i])))
            return 0;
    return 1;
}

bool IsCodeInList(const StockCodeInfo* record, const CodeArray& list)
{
    if (!record)
        return false;
    for (const StockCodeInfo* entry : list)
        if (entry && IsSameStockCode(&entry->code, &record->code))
            return true;
    return false;
}

int CollectUniqueCodes(const CodeArray& source, CodeArray& target, int kind)
{
    if (kind > 0)
        for (StockCodeInfo* record : source)
            if (record && !IsCodeInList(record, target))
                target.push_back(record);
    return int(target.size());
}

bool ForEachSubPacket(const void* packet, int length, const std::function<void(const uint8_t*, int)>& visit)
{
    if (!packet || !requestbatch::FitsIn(length, 0, sizeof(CombinedPacket)))
        return false;
    const size_t count = kx::ReadAt<uint16_t>(packet, offsetof(CombinedPacket, count));
    if (!requestbatch::FitsIn(length, sizeof(CombinedPacket), 2 * count))
        return false;
    size_t at = sizeof(CombinedPacket) + 2 * count;
    for (size_t i = 0; i < count; ++i) {
        const size_t size = kx::ReadAt<uint16_t>(packet, sizeof(CombinedPacket) + 2 * i);
        if (!requestbatch::FitsIn(length, at, size))
            return false;
        if (size > 0)
            visit(requestbatch::Bytes(packet) + at, int(size));
        at += size;
    }
    return true;
}

void ForEachAnswer(const uint8_t* packet, int length, const std::function<void(const uint8_t*, int)>& visit)
{
    if (!packet || length < int(sizeof(uint16_t)))
        return;
    if (kx::ReadAt<uint16_t>(packet, 0) == CombinedPacket::kType)
        ForEachSubPacket(packet, length, visit);
    else
        visit(packet, length);
}

// ---------------------------------------------------------------- the settings' batcher
namespace requestbatch {

class ChartRequestBatcher : public IRequestBatcher {
public:
    void SendRequests(const std::vector<std::string>& packets, int flags) override
    {
        PacketArray buffers;
        LengthArray lengths;
        for (const std::string& bytes : packets) {
            PacketBuffer buffer(new uint8_t[bytes.size()]);
            std::memcpy(buffer.get(), bytes.data(), bytes.size());
            buffers.push_back(std::move(buffer));
            lengths.push_back(int16_t(bytes.size()));
        }
        ::SendRequests(GetRequestSerial(), buffers, lengths, {}, uint32_t(flags));
    }
};

}  // namespace requestbatch

void InstallChartRequestBatcher()
{
    static requestbatch::ChartRequestBatcher batcher;
    SetRequestBatcher(&batcher);
}
