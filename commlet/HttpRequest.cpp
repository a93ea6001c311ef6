#include "HttpRequest.h"

#include "WireRecords.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace commlet {

namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kBlanks = " \t";

std::string_view TrimLeft(std::string_view text)
{
    const size_t start = text.find_first_not_of(kBlanks);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view Trim(std::string_view text)
{
    text = TrimLeft(text);
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A body must hold at least a frame head and no more than the largest frame.
int64_t ReadContentLength(std::string_view value)
{
    value = Trim(value);
    int64_t length = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (error != std::errc() || end != value.data() + value.size() || length < 0 ||
        length > int64_t{kMaxFrameLength} + int64_t{sizeof(WireFrameHead)})
        return -1;
    return length;
}

} // namespace

bool CHttpRequest::ParseHeader(std::string_view held)
{
    const size_t headEnd = held.find(kHeadEnd);
    if (held.empty() || headEnd == std::string_view::npos)
        return false;
    Reset();
    std::string_view head = held.substr(0, headEnd + 2);
    bool firstLine = true;
    while (!head.empty()) {
        const size_t newline = head.find('\n');
        std::string line(head.substr(0, newline));
        head = newline == std::string_view::npos ? std::string_view() : head.substr(newline + 1);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.empty())
            break;
        firstLine ? ReadFirstLine(line) : ReadField(line);
        firstLine = false;
    }
    if (const auto length = m_headers.find("content-length"); length != m_headers.end())
        m_contentLength = ReadContentLength(length->second);
    m_bodyOffset = headEnd + kHeadEnd.size();
    return IsComplete(held.size());
}

void CHttpRequest::ReadFirstLine(std::string_view line)
{
    const size_t blank = line.find(' ');
    m_parts[0] = line.substr(0, blank);
    const std::string_view rest = blank == std::string_view::npos ? std::string_view() : Trim(line.substr(blank + 1));
    const size_t second = rest.find(' ');
    std::string_view target = rest.substr(0, second);
    if (second != std::string_view::npos)
        m_parts[2] = Trim(rest.substr(second + 1));
    if (const size_t question = target.find('?'); question != std::string_view::npos) {
        m_query = target.substr(question + 1);
        target = target.substr(0, question);
    }
    m_parts[1] = target;
}

void CHttpRequest::ReadField(std::string_view line)
{
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    m_headers[Lower(Trim(line.substr(0, colon)))] = TrimLeft(line.substr(colon + 1));
}

void CHttpRequest::Reset()
{
    m_parts = {};
    m_query.clear();
    m_headers.clear();
    m_contentLength = 0;
    m_bodyOffset = 0;
}

bool CHttpRequest::IsComplete(size_t heldSize) const
{
    if (!HeaderParsed())
        return false;
    return m_contentLength < 0 || heldSize - m_bodyOffset >= static_cast<uint64_t>(m_contentLength);
}

std::string CHttpRequest::Header(const std::string& name) const
{
    const auto found = m_headers.find(name);
    return found == m_headers.end() ? std::string() : found->second;
}

} // namespace commlet
