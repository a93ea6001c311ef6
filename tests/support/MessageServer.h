// The message server of the message-centre tests: a UDP socket on 127.0.0.1
// at a port the system chooses (or the one asked for). It reads the client's datagrams and sends it
// packets in the server's envelope (260 reserved bytes, compressed length,
// packet length, zlib data, a zero).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kxtest {

// A packet in an envelope; statedLength replaces the packet length written.
std::string MessageEnvelope(std::string_view packet, std::optional<int32_t> statedLength = std::nullopt);
// The packet of an envelope; nullopt when it does not expand as stated.
std::optional<std::string> OpenMessageEnvelope(std::string_view datagram);

class MessageServer {
public:
    explicit MessageServer(uint16_t port = 0);
    ~MessageServer();
    MessageServer(const MessageServer&) = delete;
    MessageServer& operator=(const MessageServer&) = delete;

    // 0 when the socket could not be bound.
    uint16_t port() const { return m_port; }
    // The next datagram within the time-out, as received; senderPort, when
    // given, takes the port it came from.
    std::optional<std::string> readDatagram(std::chrono::milliseconds timeout, uint16_t* senderPort = nullptr);
    // The next datagram's packet.
    std::optional<std::string> readPacket(std::chrono::milliseconds timeout, uint16_t* senderPort = nullptr);
    bool sendRaw(std::string_view bytes, uint16_t clientPort);
    bool sendPacket(std::string_view packet, uint16_t clientPort) { return sendRaw(MessageEnvelope(packet), clientPort); }

private:
    int m_socket = -1;
    uint16_t m_port = 0;
};

}  // namespace kxtest
