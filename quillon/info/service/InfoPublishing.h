// The publishing packets: a submitted item (0x0C06) and a void (0x0C08), each
// record inside a 20-byte envelope padded to a multiple of 8 bytes, sent on
// the quote connection through the page frame's sender.
#pragma once

#include <InfoMineEntry.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kSubmitItemType = 0x0C06;
constexpr uint16_t kVoidItemType = 0x0C08;
constexpr int kMaxSubmittedAttachments = 5;
constexpr char kReturnReasonFile[] = "资讯退回信息.txt";

std::vector<uint8_t> MakeInfoServicePacket(uint16_t type, const std::vector<uint8_t>& record);
void SendInfoServicePacket(uint16_t type, const std::vector<uint8_t>& record);

// The submission clock: the UTC date and time, and the same fields counted
// as local time in seconds since 1970 (the server's convention).
struct SubmissionClock {
    int32_t date = 0;  // yyyymmdd
    int32_t time = 0;  // hhmmss
    int32_t stamp = 0;
};
SubmissionClock SubmissionClockNow();

// What goes with the record: the titled entry and the attachments sent.
struct SubmissionItem {
    SubmissionClock clock;
    std::string title;  // with its column prefix; the entry keeps 64 bytes
    int32_t starFlag = 0;
    int32_t userNumber = 0;
    std::string body;  // HTML and item keys
    std::vector<const InfoAttachment*> attachments;
};
InfoRecord MakeSubmissionEntry(const SubmissionItem& item);
// 287 + C + 82n + S bytes: entry, text length, sizes, body, CR LF, name
// blocks, data, a final zero.
std::vector<uint8_t> BuildSubmissionRecord(const SubmissionItem& item);

bool IsReturnReasonFile(const std::string& name);
// What a submission sends of the held attachments: of the first five all but
// the return reason, stamped; none, with notHeld set, while one of them has
// not arrived.
std::vector<InfoAttachment> SubmittedAttachments(const InfoAttachments& held, int32_t stamp, bool& notHeld);

// 264 bytes: the value, the position, the entry. Nothing without an entry or
// for a negative position.
std::vector<uint8_t> BuildVoidRecord(const InfoRecord* entry, int32_t position, int32_t value);
void SendVoidItemRequest(const InfoRecord* entry, int32_t position, int32_t value);
