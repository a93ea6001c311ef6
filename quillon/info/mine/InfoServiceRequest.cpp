/*
 * Builds a service request in three layers: item text, record, packet. Text values must pass
 * RequestTextValue before they are formatted, because FormatServiceRequest turns each remaining
 * comma into a separator, whether it came from the format or from a value.
 */
#include "InfoServiceRequest.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <cstdarg>
#include <cstring>

namespace {
constexpr size_t kServiceHead = 19;
constexpr size_t kUserCenterHead = 24;
}  // namespace

std::string FormatServiceRequest(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = kx::FormatV(format, args);
    va_end(args);
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the second byte of a double-byte character, so only commas standing alone are
        // changed.
        if (kx::IsLeadByte(uint8_t(text[i])) && i + 1 < text.size())
            ++i;
        else if (text[i] == ',')
            text[i] = '\x01';
    }
    return text;
}

std::string RequestTextValue(const std::string& value)
{
    std::string safe;
    safe.reserve(value.size());
    // Steps by whole characters and copies them uncut; "A,B" becomes "A，B", which the later comma
    // replacement leaves in one piece.
    for (size_t i = 0; i < value.size(); i += kx::CharLength(value, i)) {
        if (value[i] == ',' || value[i] == '\x01')
            safe += "，";
        else
            safe.append(value, i, kx::CharLength(value, i));
    }
    return safe;
}

std::string FormatReadLogRequest(int32_t indexNumber, const std::string& date, int32_t serviceNumber,
                                 const std::string& title)
{
    return FormatServiceRequest("4,1,l_index_no,l_send_date,l_service_no,vc_zx_title,%d,%s,%d,%s,", indexNumber,
                                RequestTextValue(date).c_str(), serviceNumber, RequestTextValue(title).c_str());
}

std::vector<uint8_t> MakeInfoServiceRequest(const std::string& text, int16_t function, int32_t requester)
{
    if (text.empty())
        return {};
    // The bytes not written below stay 0. A text of 10 bytes gives a record of 29, with 10 stored
    // at offset 11 and the text from 19.
    std::vector<uint8_t> record(kServiceHead + text.size(), 0);
    record[0] = 1;
    kx::WriteAt(record.data(), 2, uint16_t(1));
    kx::WriteAt(record.data(), 4, function);
    kx::WriteAt(record.data(), 6, requester);
    kx::WriteAt(record.data(), 11, int32_t(text.size()));
    std::memcpy(record.data() + kServiceHead, text.data(), text.size());
    return record;
}

std::vector<uint8_t> MakeUserCenterRequest(const std::vector<uint8_t>& record, uint32_t requesterKey)
{
    if (record.empty())
        return {};
    // That 29-byte record gives a packet of 53: offset 16 holds 53, the head included, and offset
    // 20 holds 29. An empty record yields no packet.
    std::vector<uint8_t> packet(kUserCenterHead + record.size(), 0);
    kx::WriteAt(packet.data(), 0, kUserCenterPacketType);
    kx::WriteAt(packet.data(), 4, requesterKey);
    kx::WriteAt(packet.data(), 16, uint16_t(packet.size()));
    kx::WriteAt(packet.data(), 20, int32_t(record.size()));
    std::memcpy(packet.data() + kUserCenterHead, record.data(), record.size());
    return packet;
}
