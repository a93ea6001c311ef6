/*
 * Builds and reads the packets of the quote protocol, and runs a test's script over each loopback
 * connection. The free functions turn values into byte strings in the machine's own byte order,
 * and several take a stated length or size so that a test can send a packet that contradicts
 * itself. On the way out a payload is optionally compressed, then framed, then written whole or in
 * pieces. On the way in, the first bytes decide how much more is read, so a script has to read the
 * login before it reads frames.
 */
#include "QuoteServer.h"

#include <CompressedPacket.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace kxtest {

namespace {

// Copies the value out, so the offset need not be aligned. When too few bytes are left it gives
// zero: a four-byte value asked of a two-byte string is 0.
template <class T>
T ValueAt(std::string_view bytes, size_t offset)
{
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <class T>
std::string Bytes(T value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

std::string QuoteInt32(int32_t value) { return Bytes(value); }
std::string QuoteUInt16(uint16_t value) { return Bytes(value); }

std::string QuoteFrameHead(int32_t length) { return "2010" + QuoteInt32(length); }

std::string QuoteFrame(std::string_view payload)
{
    return QuoteFrameHead(static_cast<int32_t>(payload.size())) + std::string(payload);
}

std::string QuoteCompressedHead(int32_t compressed, int32_t original)
{
    return QuoteUInt16(0x8001) + QuoteUInt16(0) + QuoteInt32(compressed) + QuoteInt32(original);
}

std::string QuoteCompressed(std::string_view payload)
{
    // compressBound gives the worst-case size for the buffer; compress then sets length to the
    // size really used, and the string is cut to it.
    uLongf length = compressBound(static_cast<uLong>(payload.size()));
    std::string stream(length, '\0');
    compress(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(payload.data()),
             static_cast<uLong>(payload.size()));
    stream.resize(length);
    // The closing zero byte is not counted in the stated compressed length, so the packet is 12 +
    // length + 1 bytes long.
    return QuoteCompressedHead(static_cast<int32_t>(length), static_cast<int32_t>(payload.size())) + stream +
           std::string(1, '\0');
}

std::string QuoteExpanded(const std::string& received)
{
    std::vector<uint8_t> expanded;
    const auto* bytes = reinterpret_cast<const uint8_t*>(received.data());
    // A payload that does not expand is handed back as it came, so callers can pass plain and
    // compressed ones alike.
    return ExpandCompressedPacket(bytes, received.size(), expanded) ? std::string(expanded.begin(), expanded.end())
                                                                   : received;
}

std::string QuoteLoginAnswerPayload(const QuoteLoginAnswer& answer)
{
    const size_t textAt = answer.type == 0x0104 ? 20 : 24;
    // Grows the answer when the text needs it: type 0x0101 with 50 characters takes 24 + 50 + 1 =
    // 75 bytes, more than the default 64.
    const size_t size = std::max(answer.size, answer.text.empty() ? 0 : textAt + answer.text.size() + 1);
    // At least 24 bytes while the fixed fields are written, so that none lands outside the string.
    // The resize below then cuts it to the wanted size, which lets a test ask for an answer of,
    // say, 10 bytes.
    std::string payload(std::max<size_t>(size, 24), '\0');
    std::memcpy(payload.data(), &answer.type, sizeof answer.type);
    payload[11] = answer.heartbeat ? 1 : 0;
    std::memcpy(payload.data() + 16, &answer.result, sizeof answer.result);
    // For type 0x0104 the text itself begins at 20, so the flag has no place there.
    if (answer.type != 0x0104) {
        const int32_t follows = answer.text.empty() ? 0 : 1;
        std::memcpy(payload.data() + 20, &follows, sizeof follows);
    }
    payload.replace(textAt, answer.text.size(), answer.text);
    payload.resize(size);
    return answer.compress ? QuoteCompressed(payload) : payload;
}

std::string QuoteCookieReply(std::string_view text, std::optional<int32_t> statedLength)
{
    // Ten characters of text state a length of 34, which counts what follows the length field.
    return QuoteUInt16(0x1DBB) + QuoteInt32(statedLength.value_or(static_cast<int32_t>(24 + text.size()))) +
           std::string(24, '\0') + std::string(text);
}

std::string QuoteCookieBlock(std::string_view name, std::string_view value, std::optional<int32_t> statedLength)
{
    return "[" + std::string(name) + "]{" + QuoteInt32(statedLength.value_or(static_cast<int32_t>(value.size()))) +
           "}" + std::string(value);
}

// Each read has its own timeout, so a slow login may take several times the given one. A packet
// cut short can still be returned with its form set, so a test that cares should check the size of
// bytes.
QuoteLogin QuoteConnection::readLogin(Milliseconds timeout)
{
    QuoteLogin login;
    std::string start = m_connection.readExactly(2, timeout);
    if (start.size() < 2)
        return login;
    const uint16_t type = ValueAt<uint16_t>(start, 0);
    if (type == 0x07B6) {
        login.form = QuoteLoginForm::Query;
        login.bytes = start + m_connection.readExactly(115, timeout);
    } else if (type == 0x1DBB) {
        login.form = QuoteLoginForm::Cookie;
        const std::string length = m_connection.readExactly(4, timeout);
        // The length counts the bytes after itself; if its four bytes did not all arrive it reads
        // as 0.
        login.bytes = start + length + m_connection.readExactly(static_cast<size_t>(ValueAt<int32_t>(length, 0)), timeout);
    } else if (start == "20") {
        // These two characters are the first half of the frame mark "2010"; six more bytes
        // complete the eight-byte head.
        const std::string head = start + m_connection.readExactly(6, timeout);
        const int32_t length = ValueAt<int32_t>(head, 4);
        if (head.compare(0, 4, "2010") != 0 || length < 0)
            return login;
        login.bytes = m_connection.readExactly(static_cast<size_t>(length), timeout);
        // Framed logins are told apart by size. A payload of another size leaves the form at None
        // but is still returned in bytes.
        if (login.bytes.size() == 148)
            login.form = QuoteLoginForm::Record;
        else if (login.bytes.size() == 48 && ValueAt<uint16_t>(login.bytes, 0) == 0x0A00)
            login.form = QuoteLoginForm::Short;
    }
    return login;
}

std::optional<std::string> QuoteConnection::readFrame(Milliseconds timeout) { return readFrame(timeout, timeout); }

std::optional<std::string> QuoteConnection::readFrame(Milliseconds waitForStart, Milliseconds timeout)
{
    std::string head = m_connection.readExactly(8, waitForStart);
    // If three bytes of the head came within waitForStart, the other five are awaited here under
    // the longer limit.
    if (!head.empty() && head.size() < 8)
        head += m_connection.readExactly(8 - head.size(), timeout);
    if (head.size() < 8 || head.compare(0, 4, "2010") != 0)
        return std::nullopt;
    const int32_t length = ValueAt<int32_t>(head, 4);
    // A negative length is read as 0, so such a frame gives an empty payload, which is distinct
    // from no frame at all.
    std::string payload = m_connection.readExactly(static_cast<size_t>(std::max(length, 0)), timeout);
    if (payload.size() != static_cast<size_t>(std::max(length, 0)))
        return std::nullopt;
    return payload;
}

bool QuoteConnection::answerLogin(const QuoteLoginAnswer& answer)
{
    return sendFrame(QuoteLoginAnswerPayload(answer));
}

bool QuoteConnection::sendFrame(std::string_view payload, const QuoteSendOptions& options)
{
    // Pieces are cut from the finished frame, head included, so a splitAt of 3 already breaks the
    // mark "2010".
    const std::string frame = QuoteFrame(options.compress ? QuoteCompressed(payload) : std::string(payload));
    if (options.splitAt == 0)
        return m_connection.write(frame);
    return m_connection.writeInPieces(frame, options.splitAt, options.pause);
}

bool QuoteConnection::sendKeepAlive() { return sendFrame(std::string("\x05\x09\xFF\xFF", 4)); }

QuoteLoginAnswer QuoteHeartbeatAnswer()
{
    QuoteLoginAnswer answer;
    answer.heartbeat = true;
    return answer;
}

namespace {

LoopbackServer::Handler RunScript(QuoteServer::Script script)
{
    // An empty script must stay an empty handler: wrapped in the lambda it would throw when
    // called.
    if (!script)
        return {};
    return [script = std::move(script)](LoopbackConnection& connection) {
        // Lives for this one call, so a script must not keep a reference to it.
        QuoteConnection quote(connection);
        script(quote);
    };
}

} // namespace

QuoteServer::QuoteServer(Script script) : m_server(RunScript(std::move(script))) {}

} // namespace kxtest
