// The names of the wire protocol's packet types and the one-line description
// of a packet that the traffic monitor logs.
#pragma once

#include <kxplat/Types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace commlet {

// The name of a request or answer type; null for a code outside the table.
const char* PacketTypeName(uint16_t type);

enum class PacketDirection { Request, Answer };

// Describes the packet. A compressed packet is expanded (while the owner
// window exists) and its content described; a timing answer gets the receive
// time written into its head, in place. Every length read from the packet is
// checked against its size: a packet too short for its fields is described by
// its type alone.
std::string DescribePacket(uint8_t* packet, size_t length, HWND owner, PacketDirection direction);

} // namespace commlet
