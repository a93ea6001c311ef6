#include "LocalDataFile.h"

#include "LocalDataFiles.h"
#include "LocalDataRequest.h"

#include <CommletInterface.h>
#include <MarketRecords.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Messages.h>

#include <cstring>
#include <unordered_map>

namespace {

std::unordered_map<uint16_t, LocalAnswerer>& Answerers()
{
    static std::unordered_map<uint16_t, LocalAnswerer> answerers;
    return answerers;
}

LocalStoreWriter g_storeWriter = nullptr;

constexpr int32_t kCombinedHeadBytes = 18;  // PacketHeader + uint16 count
constexpr int32_t kByteLengthRequestBytes = 28;
constexpr int32_t kNotifySize = 36;

} // namespace

LocalAnswerer SetLocalAnswerer(uint16_t type, LocalAnswerer answerer)
{
    LocalAnswerer& slot = Answerers()[type];
    const LocalAnswerer previous = slot;
    slot = answerer;
    return previous;
}

LocalAnswerer FindLocalAnswerer(uint16_t type)
{
    const auto found = Answerers().find(type);
    return found == Answerers().end() ? nullptr : found->second;
}

LocalStoreWriter SetLocalStoreWriter(LocalStoreWriter writer)
{
    const LocalStoreWriter previous = g_storeWriter;
    g_storeWriter = writer;
    return previous;
}

LocalStoreWriter GetLocalStoreWriter()
{
    return g_storeWriter;
}

CLocalDataFile::CLocalDataFile(HWND owner, UINT message) : m_owner(owner), m_message(message) {}

CLocalDataFile::CLocalDataFile() = default;

CLocalDataFile::~CLocalDataFile() = default;

int CLocalDataFile::Open(const char* path, const JobRunFlag*)
{
    m_path = path ? path : "";
    return 1;
}

const DataBuffer* CLocalDataFile::GetDayRecords(const void* request, int32_t)
{
    // A package folder holds one day-record file per code, named by the code.
    if (!request || m_path.empty())
        return nullptr;
    StockCode code;
    std::memcpy(&code, static_cast<const uint8_t*>(request) + kRequestCodesOffset, sizeof code);
    std::string bytes;
    const std::string path = GetLocalDataPath(&code, kDayKLine, 0, kx::WithTrailingSeparator(m_path), nullptr);
    if (path.empty() || !kx::ReadWholeFile(path, bytes) || bytes.size() < sizeof(DayRecord))
        return nullptr;
    thread_local DataBuffer records;
    const int32_t count = static_cast<int32_t>(bytes.size() / sizeof(DayRecord));
    if (!records.AllocRecords(count))
        return nullptr;
    std::memcpy(records.Data(), bytes.data(), sizeof(DayRecord) * static_cast<size_t>(count));
    return &records;
}

int CLocalDataFile::HandleRequest(const uint8_t* packet, int32_t length, int32_t answerAll)
{
    if (!packet || length < 2)
        return 1;
    if (kx::ReadAt<uint16_t>(packet, 0) != CombinedPacketType) {
        Dispatch(packet, length, answerAll);
        return 1;
    }
    if (length < kCombinedHeadBytes)
        return 0;
    const int16_t count = kx::ReadAt<int16_t>(packet, kRequestCountOffset);
    int64_t required = kCombinedHeadBytes + 2 * static_cast<int64_t>(count);
    if (count >= 1) {
        if (length < required)
            return 0;
        for (int16_t i = 0; i < count; ++i)
            required += kx::ReadAt<uint16_t>(packet, kCombinedHeadBytes + 2 * i);
    }
    if (length < required)
        return 0;
    int64_t offset = kCombinedHeadBytes + 2 * static_cast<int64_t>(count);
    for (int16_t i = 0; i < count; ++i) {
        const uint16_t subLength = kx::ReadAt<uint16_t>(packet, kCombinedHeadBytes + 2 * i);
        Dispatch(packet + offset, subLength, answerAll);
        offset += subLength;
    }
    return 1;
}

void CLocalDataFile::Dispatch(const uint8_t* packet, int32_t length, int32_t answerAll)
{
    if (length < 2)
        return;
    const uint16_t type = kx::ReadAt<uint16_t>(packet, 0);
    if (!answerAll && (type & kRequestClassMask) != kInformationClass && type != kCommentaryPushType)
        return;
    if (length < kRequestCountOffset + 2)
        return;
    const int16_t count = kx::ReadAt<int16_t>(packet, kRequestCountOffset);
    const int64_t minimum =
        count < 0 ? kByteLengthRequestBytes : kRequestCodesOffset + int64_t{kRequestCodeBytes} * count;
    if (length < minimum)
        return;
    if (const LocalAnswerer answerer = FindLocalAnswerer(type))
        answerer(*this, packet, length);
}

void CLocalDataFile::Deliver(const void* answer, int32_t length)
{
    if (!answer || length < 1)
        return;
    DataBuffer copy;
    if (!copy.AllocGlobal(length))
        return;
    std::memcpy(copy.Data(), answer, static_cast<size_t>(length));
    // A local session has no caller key: the field stays 0.
    CommNotify notify{};
    notify.size = kNotifySize;
    notify.handle = m_handle;
    notify.kind = kNotifyReceived;
    notify.event = kEventQueued;
    notify.totalLength = length;
    notify.currentLength = 0;
    notify.data = copy.Data();
    const auto send = [&] {
        if (IsWindow(m_owner))
            SendMessage(m_owner, m_message, 0, reinterpret_cast<LPARAM>(&notify));
    };
    send();
    notify.event = kEventComplete;
    notify.currentLength = length;
    send();
}
