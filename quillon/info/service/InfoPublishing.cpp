#include "InfoPublishing.h"

#include <InfoBrowserServices.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <cstring>
#include <ctime>

namespace infopublishing {

constexpr size_t kEnvelope = 20;
constexpr size_t kPacketAlign = 8;
constexpr uint16_t kEnvelopeMark = 0xFFFF;
constexpr size_t kEntryAt = 4;
constexpr size_t kTextLengthAt = 260;
constexpr size_t kSizesAt = 264;
constexpr size_t kBodyAt = 284;
constexpr size_t kNameBlock = 82;
constexpr size_t kNameBytes = 80;
constexpr size_t kTitleBytes = 64;
constexpr size_t kVoidRecord = 264;

}  // namespace infopublishing

std::vector<uint8_t> MakeInfoServicePacket(uint16_t type, const std::vector<uint8_t>& record)
{
    if (record.empty())
        return {};
    const size_t size = (infopublishing::kEnvelope + record.size() + infopublishing::kPacketAlign - 1) /
                        infopublishing::kPacketAlign * infopublishing::kPacketAlign;
    std::vector<uint8_t> packet(size, 0);
    kx::WriteAt(packet.data(), 0, type);
    kx::WriteAt(packet.data(), 4, int32_t(record.size()));
    kx::WriteAt(packet.data(), 16, infopublishing::kEnvelopeMark);
    std::memcpy(packet.data() + infopublishing::kEnvelope, record.data(), record.size());
    return packet;
}

void SendInfoServicePacket(uint16_t type, const std::vector<uint8_t>& record)
{
    const std::vector<uint8_t> packet = MakeInfoServicePacket(type, record);
    if (const auto& send = GetInfoBrowserHooks().sendServerRequest; send && !packet.empty())
        send(packet.data(), int(packet.size()), 0, 1);
}

SubmissionClock SubmissionClockNow()
{
    const time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    SubmissionClock clock;
    clock.date = (utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday;
    clock.time = utc.tm_hour * 10000 + utc.tm_min * 100 + utc.tm_sec;
    utc.tm_isdst = -1;
    clock.stamp = int32_t(mktime(&utc));  // the UTC fields taken as local time
    return clock;
}

InfoRecord MakeSubmissionEntry(const SubmissionItem& item)
{
    InfoRecord entry{};
    entry.SetInt32(3, item.clock.date);
    entry.SetInt32(7, item.clock.time);
    std::memcpy(entry.bytes + 11, item.title.data(), std::min(item.title.size(), infopublishing::kTitleBytes));
    entry.SetInt32(mineentry::kServiceNumber, 1);
    entry.SetInt32(mineentry::kStarFlag, item.starFlag);
    for (size_t i = 0; i < item.attachments.size() && i < size_t(kMaxSubmittedAttachments); ++i)
        entry.SetInt32(mineentry::kAttachmentStamps + 4 * i, item.attachments[i]->stamp);
    entry.SetInt32(mineentry::kDepartment, 1);
    entry.SetInt32(235, item.userNumber);
    return entry;
}

std::vector<uint8_t> BuildSubmissionRecord(const SubmissionItem& item)
{
    const size_t count = std::min(item.attachments.size(), size_t(kMaxSubmittedAttachments));
    size_t dataBytes = 0;
    for (size_t i = 0; i < count; ++i)
        dataBytes += item.attachments[i]->data.size();
    const size_t names = infopublishing::kNameBlock * count;
    std::vector<uint8_t> record(infopublishing::kBodyAt + item.body.size() + 2 + names + dataBytes + 1, 0);
    const InfoRecord entry = MakeSubmissionEntry(item);
    std::memcpy(record.data() + infopublishing::kEntryAt, entry.bytes, sizeof entry.bytes);
    kx::WriteAt(record.data(), infopublishing::kTextLengthAt, int32_t(item.body.size() + 2 + names));
    uint8_t* at = record.data() + infopublishing::kBodyAt;
    std::memcpy(at, item.body.data(), item.body.size());
    at += item.body.size();
    *at++ = '\r';
    *at++ = '\n';
    for (size_t i = 0; i < count; ++i, at += infopublishing::kNameBlock) {
        kx::WriteAt(record.data(), infopublishing::kSizesAt + 4 * i, int32_t(item.attachments[i]->data.size()));
        const std::string& name = item.attachments[i]->name;
        std::memcpy(at, name.data(), std::min(name.size(), infopublishing::kNameBytes));
        at[infopublishing::kNameBytes] = '\r';
        at[infopublishing::kNameBytes + 1] = '\n';
    }
    for (size_t i = 0; i < count; ++i) {
        const std::vector<uint8_t>& data = item.attachments[i]->data;
        if (!data.empty())
            std::memcpy(at, data.data(), data.size());
        at += data.size();
    }
    return record;
}

bool IsReturnReasonFile(const std::string& name) { return kx::EqualsNoCase(name, kReturnReasonFile); }

std::vector<InfoAttachment> SubmittedAttachments(const InfoAttachments& held, int32_t stamp, bool& notHeld)
{
    notHeld = false;
    std::vector<InfoAttachment> sent;
    for (size_t i = 0; i < held.size() && i < size_t(kMaxSubmittedAttachments); ++i) {
        if (IsReturnReasonFile(held[i]->name))
            continue;
        if ((held[i]->flags & 0x80) || held[i]->size <= 0) {
            notHeld = true;
            return {};
        }
        sent.push_back(*held[i]);
        sent.back().stamp = stamp;
        Sleep(1);
    }
    return sent;
}

std::vector<uint8_t> BuildVoidRecord(const InfoRecord* entry, int32_t position, int32_t value)
{
    if (!entry || position < 0)
        return {};
    std::vector<uint8_t> record(infopublishing::kVoidRecord, 0);
    kx::WriteAt(record.data(), 0, value);
    kx::WriteAt(record.data(), 4, position);
    std::memcpy(record.data() + 8, entry->bytes, sizeof entry->bytes);
    return record;
}

void SendVoidItemRequest(const InfoRecord* entry, int32_t position, int32_t value)
{
    SendInfoServicePacket(kVoidItemType, BuildVoidRecord(entry, position, value));
}
