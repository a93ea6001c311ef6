#pragma once

#include <MsgCenterPacket.h>

#include <cstdint>
#include <cstring>
#include <string>

// The message server's packets as the fixture sends them.
namespace msgcentertest {

// A packet of the given type and size with the int32 at 71.
inline std::string ServerPacket(uint16_t type, size_t size, int32_t value = 0)
{
    std::string packet(size, '\0');
    std::memcpy(packet.data(), &type, 2);
    std::memcpy(packet.data() + 71, &value, 4);
    return packet;
}

inline std::string LoginAnswer(int32_t status) { return ServerPacket(kMsgCenterLogin, 76, status); }

template <class T>
T PacketAs(const std::string& bytes)
{
    T value{};
    std::memcpy(&value, bytes.data(), std::min(sizeof value, bytes.size()));
    return value;
}

}  // namespace msgcentertest
