/*
 * Plays the server's side of a UDP exchange on one loopback socket and converts between packets
 * and zlib envelopes. Reading goes from readPacket through readDatagram, which does the waiting,
 * to OpenMessageEnvelope. Sending goes through MessageEnvelope to sendRaw on the same socket, so
 * the client sees answers come from port(). Both length words are in the machine's own byte order.
 */
#include "MessageServer.h"

#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace kxtest {

namespace {

constexpr size_t kEnvelopeHead = 268;

template <class T>
T ReadValue(std::string_view bytes, size_t at)
{
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

}  // namespace

std::string MessageEnvelope(std::string_view packet, std::optional<int32_t> statedLength)
{
    // compress takes the room available in packed and leaves the size it used there, hence the
    // resize after it.
    uLongf packed = compressBound(uLong(packet.size()));
    std::string data(packed, '\0');
    compress(reinterpret_cast<Bytef*>(data.data()), &packed, reinterpret_cast<const Bytef*>(packet.data()),
             uLong(packet.size()));
    data.resize(packed);
    std::string envelope(kEnvelopeHead, '\0');
    const int32_t compressed = int32_t(packed);
    // A stated length changes this word alone and not the data, so a test can build an envelope
    // that does not open.
    const int32_t original = statedLength.value_or(int32_t(packet.size()));
    std::memcpy(envelope.data() + 260, &compressed, 4);
    std::memcpy(envelope.data() + 264, &original, 4);
    return envelope + data + std::string(1, '\0');
}

std::optional<std::string> OpenMessageEnvelope(std::string_view datagram)
{
    if (datagram.size() < kEnvelopeHead)
        return std::nullopt;
    const auto compressed = ReadValue<int32_t>(datagram, 260);
    const auto original = ReadValue<int32_t>(datagram, 264);
    // The signs are checked before the cast to size_t. With compressed at 50 the datagram needs
    // 268 + 50 = 318 bytes; the closing zero is not required. The envelope of an empty packet
    // states 0 and is refused.
    if (compressed <= 0 || original <= 0 || kEnvelopeHead + size_t(compressed) > datagram.size())
        return std::nullopt;
    std::string packet(size_t(original), '\0');
    uLongf expanded = uLongf(original);
    // A 100-byte packet stated as 50 fails in uncompress for lack of room; stated as 200 it
    // expands, but expanded ends at 100 and the comparison refuses it.
    if (uncompress(reinterpret_cast<Bytef*>(packet.data()), &expanded,
                   reinterpret_cast<const Bytef*>(datagram.data() + kEnvelopeHead), uLong(compressed)) != Z_OK ||
        expanded != uLongf(original))
        return std::nullopt;
    return packet;
}

MessageServer::MessageServer(uint16_t port)
{
    m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return;
    socklen_t length = sizeof address;
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
}

MessageServer::~MessageServer()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

std::optional<std::string> MessageServer::readDatagram(std::chrono::milliseconds timeout, uint16_t* senderPort)
{
    pollfd wait{m_socket, POLLIN, 0};
    if (m_socket < 0 || ::poll(&wait, 1, int(timeout.count())) != 1)
        return std::nullopt;
    // Large enough for any UDP datagram over IPv4, so none is cut short. An empty datagram gives
    // an empty string, not nullopt.
    std::vector<char> buffer(65536);
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t received =
        ::recvfrom(m_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (received < 0)
        return std::nullopt;
    if (senderPort)
        *senderPort = ntohs(sender.sin_port);
    return std::string(buffer.data(), size_t(received));
}

std::optional<std::string> MessageServer::readPacket(std::chrono::milliseconds timeout, uint16_t* senderPort)
{
    // nullopt can also mean a datagram that did not open; it is used up then, and senderPort is
    // already set.
    const std::optional<std::string> datagram = readDatagram(timeout, senderPort);
    return datagram ? OpenMessageEnvelope(*datagram) : std::nullopt;
}

bool MessageServer::sendRaw(std::string_view bytes, uint16_t clientPort)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(clientPort);
    return ::sendto(m_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
           ssize_t(bytes.size());
}

}  // namespace kxtest
