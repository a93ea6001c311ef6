/*
 * Takes HTTP GET requests off a loopback connection, turns the query of each back into packet
 * bytes and builds the responses. Received bytes gather in m_pending: readRequest lets takeRequest
 * look at them and reads more until a whole request is there or time runs out. The form given to
 * the server decides whether a query is raw bytes or a number with letter pairs. TunnelLetterPairs
 * and DecodeLetterPairs are inverses and have to change together.
 */
#include "TunnelServer.h"

#include "QuoteServer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

namespace kxtest {

namespace {

constexpr std::string_view kQueryStart = "pkxmr.dll?";
constexpr size_t kNumberDigits = 8;

// The end of the request line: " HTTP/1.x\r\n". The raw form puts packet
// bytes into the line, so the line ends at this mark, not at its first "\r\n".
size_t RequestLineEnd(std::string_view bytes)
{
    constexpr std::string_view kVersion = " HTTP/1.";
    // Packet bytes may hold the version text by chance, so a match without a digit and a line
    // break after it is passed over and the search goes on.
    for (size_t at = bytes.find(kVersion); at != std::string_view::npos; at = bytes.find(kVersion, at + 1)) {
        const size_t digit = at + kVersion.size();
        if (digit + 3 <= bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[digit])) &&
            bytes.compare(digit + 1, 2, "\r\n") == 0)
            return at;
    }
    return std::string_view::npos;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::map<std::string, std::string> ReadHeaders(std::string_view lines)
{
    std::map<std::string, std::string> headers;
    // The last line comes without its line break and is taken whole. A line without a colon is
    // dropped, and a repeated name keeps its last value.
    while (!lines.empty()) {
        const size_t end = lines.find("\r\n");
        const std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 2);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const size_t value = line.find_first_not_of(' ', colon + 1);
        headers[Lower(std::string(line.substr(0, colon)))] =
            value == std::string_view::npos ? std::string() : std::string(line.substr(value));
    }
    return headers;
}

std::string DecodeLetterPairs(std::string_view letters)
{
    std::string bytes;
    // The low half comes first: "BE" is 1 + 16 * 4 = 0x41. An odd letter at the end is ignored.
    for (size_t i = 0; i + 1 < letters.size(); i += 2)
        bytes += static_cast<char>((16 * (letters[i + 1] - 'A') + (letters[i] - 'A')) & 0xFF);
    return bytes;
}

} // namespace

std::string TunnelResponse(std::string_view packet, int status)
{
    const std::string body = QuoteFrame(packet);
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Refused") +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string TunnelLetterPairs(std::string_view bytes)
{
    std::string letters;
    for (const char byte : bytes) {
        // Bytes from 0x80 up count as negative here, so their characters can lie below 'A'. 0xFF
        // is -1 and becomes "@A", which the mask in DecodeLetterPairs turns back into 0xFF.
        const int value = static_cast<signed char>(byte);
        letters += static_cast<char>('A' + value % 16);
        letters += static_cast<char>('A' + value / 16);
    }
    return letters;
}

std::optional<TunnelRequest> TunnelConnection::readRequest(Milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tried before reading, because one read may have brought more than one request.
        if (auto request = takeRequest())
            return request;
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= Milliseconds(0))
            return std::nullopt;
        const std::string more = m_connection.readSome(left);
        if (more.empty())
            return std::nullopt;
        m_pending += more;
    }
}

std::optional<TunnelRequest> TunnelConnection::takeRequest()
{
    const size_t lineEnd = RequestLineEnd(m_pending);
    if (lineEnd == std::string::npos || m_pending.compare(0, 4, "GET ") != 0)
        return std::nullopt;
    const size_t fieldsStart = m_pending.find("\r\n", lineEnd) + 2;
    const size_t headEnd = m_pending.find("\r\n\r\n", fieldsStart - 2);
    if (headEnd == std::string::npos)
        return std::nullopt;
    TunnelRequest request;
    request.head = m_pending.substr(0, headEnd + 4);
    request.target = m_pending.substr(4, lineEnd - 4);
    request.headers = ReadHeaders(std::string_view(m_pending).substr(fieldsStart, headEnd - fieldsStart));
    // Bytes after the blank line belong to the next request and stay in the buffer.
    m_pending.erase(0, headEnd + 4);
    const size_t query = request.target.find(kQueryStart);
    if (query != std::string::npos)
        request.query = request.target.substr(query + kQueryStart.size());
    if (m_form == TunnelForm::Raw) {
        request.packet = request.query;
    } else if (request.query.size() >= kNumberDigits) {
        // "00000012BE" gives number 12 and the single packet byte 0x41. A query shorter than the
        // number leaves both fields at their defaults.
        std::from_chars(request.query.data(), request.query.data() + kNumberDigits, request.number);
        request.packet = DecodeLetterPairs(std::string_view(request.query).substr(kNumberDigits));
    }
    return request;
}

TunnelServer::TunnelServer(TunnelForm form, Script script)
    : m_server([form, script = std::move(script)](LoopbackConnection& connection) {
          TunnelConnection tunnel(connection, form);
          script(tunnel);
      })
{
}

} // namespace kxtest
