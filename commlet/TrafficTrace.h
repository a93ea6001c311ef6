// The traffic trace: one record per sent or received packet, appended to a
// file that is opened (and emptied) at its first record and stays open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace commlet {

// How much of a packet a record shows.
enum class TraceContent { Packet, HeadOnly };

class CTrafficTrace {
public:
    explicit CTrafficTrace(std::string fileName) : m_fileName(std::move(fileName)) {}
    ~CTrafficTrace();
    CTrafficTrace(const CTrafficTrace&) = delete;
    CTrafficTrace& operator=(const CTrafficTrace&) = delete;

    // direction "S" or "R"; traceSwitch 2 writes every byte, others the first
    // 13; 5 and above write nothing. Login packets are HeadOnly.
    void Write(const char* direction, const uint8_t* data, int length, int traceSwitch, TraceContent content);

private:
    bool Open();

    std::string m_fileName;
    int m_fd = -1;
};

// Appends bytes to a file, creating it when missing.
void AppendHostDataFile(const std::string& path, const uint8_t* data, size_t length);

} // namespace commlet
