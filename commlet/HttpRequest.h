// The reader of the HTTP responses that carry a tunnel's packets: the first
// line in its parts, the header fields, and where the body lies in the bytes
// held so far.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace commlet {

class CHttpRequest {
public:
    // Reads the head of the response at the start of held once it is all
    // there; true when the whole body is there too.
    bool ParseHeader(std::string_view held);
    void Reset();

    bool HeaderParsed() const { return m_bodyOffset != 0; }
    // Whether held, read from the start of this response, holds its body.
    bool IsComplete(size_t heldSize) const;

    // Parts of the first line: of a response the version, the status and its
    // text; the text after "?" of the second part is the query.
    const std::string& Part(size_t index) const { return m_parts.at(index); }
    const std::string& Query() const { return m_query; }
    // A field by its lower-case name; empty when missing.
    std::string Header(const std::string& name) const;
    const std::map<std::string, std::string>& Headers() const { return m_headers; }

    // Content-Length, when it is a number a frame can have; -1 otherwise.
    int64_t ContentLength() const { return m_contentLength; }
    // The length of the packet inside the body: Content-Length - 8.
    int64_t BodyLength() const { return m_contentLength - 8; }
    size_t BodyOffset() const { return m_bodyOffset; }

private:
    void ReadFirstLine(std::string_view line);
    void ReadField(std::string_view line);

    std::array<std::string, 3> m_parts;
    std::string m_query;
    std::map<std::string, std::string> m_headers;
    int64_t m_contentLength = 0;
    size_t m_bodyOffset = 0;
};

} // namespace commlet
