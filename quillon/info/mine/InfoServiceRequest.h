// The text requests of the broker's information service as far as the
// browser sends them: the reading record, its 19-byte record and the 0x0C0A
// packet around it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kUserCenterPacketType = 0x0C0A;
constexpr int16_t kReadLogFunction = 20096;

// Formats the values into the function's format and turns every "," into the
// byte 0x01, stepping over double-byte characters.
std::string FormatServiceRequest(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A text value as it may stand in a request: its "," and 0x01 would split it
// into further items, so each becomes the full-width comma.
std::string RequestTextValue(const std::string& value);
std::string FormatReadLogRequest(int32_t indexNumber, const std::string& date, int32_t serviceNumber,
                                 const std::string& title);

// The 19-byte record head and the text; empty for an empty text.
std::vector<uint8_t> MakeInfoServiceRequest(const std::string& text, int16_t function, int32_t requester);
// The record in a 0x0C0A packet: type, key at 4, total length at 16, record
// length at 20, record from 24.
std::vector<uint8_t> MakeUserCenterRequest(const std::vector<uint8_t>& record, uint32_t requesterKey);
