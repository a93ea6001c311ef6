// The handle object of a local data session: it takes request packets,
// hands each to the answerer of its type and delivers the answers to its
// owner window exactly as a server session does.
#pragma once

#include "DataBuffer.h"

#include <DataJobs.h>

#include <kxplat/Types.h>

#include <cstdint>
#include <string>
#include <vector>

// The day-record reader interface that the local K-line folder and the
// exchange files share, so that the data installer reads either alike.
class CDayRecordReader {
public:
    virtual ~CDayRecordReader() = default;
    virtual int Open(const char* path, const JobRunFlag* keepRunning) = 0;
    // The day records of the security in the request (its StockCode at +20),
    // or null; the result is valid until the next call.
    virtual const DataBuffer* GetDayRecords(const void* request, int32_t priceMultiplier) = 0;
};

class CLocalDataFile;
// Answers one request packet (already filtered and size-checked) by calling
// CLocalDataFile::Deliver once per answer.
using LocalAnswerer = void (*)(CLocalDataFile& session, const uint8_t* packet, int32_t length);
// Saves one server answer into the local store.
using LocalStoreWriter = void (*)(CLocalDataFile& session, const uint8_t* answer, int32_t length, int32_t stamp);

// The answerer of a request type; each store reader registers the types it
// answers. Returns the previous one. Types without answerer get no answer.
LocalAnswerer SetLocalAnswerer(uint16_t type, LocalAnswerer answerer);
LocalAnswerer FindLocalAnswerer(uint16_t type);
LocalStoreWriter SetLocalStoreWriter(LocalStoreWriter writer);
LocalStoreWriter GetLocalStoreWriter();

constexpr uint16_t kRequestClassMask = 0x1F00;
constexpr uint16_t kInformationClass = 0x0500;
constexpr uint16_t kCommentaryPushType = 0x0A08;
constexpr uint16_t kCommonQuotePushType = 0x0A01;

class CLocalDataFile : public CDayRecordReader {
public:
    static constexpr uint8_t kLocalKind = 2;

    // A session handle: answers go to owner with the given message.
    CLocalDataFile(HWND owner, UINT message);
    // A reader without owner, for reading local history; it never delivers.
    CLocalDataFile();
    ~CLocalDataFile() override;
    CLocalDataFile(const CLocalDataFile&) = delete;
    CLocalDataFile& operator=(const CLocalDataFile&) = delete;

    int Open(const char* path, const JobRunFlag* keepRunning) override;
    const DataBuffer* GetDayRecords(const void* request, int32_t priceMultiplier) override;

    // 0 for a combined packet whose lengths exceed the packet; 1 otherwise,
    // whatever was answered.
    int HandleRequest(const uint8_t* packet, int32_t length, int32_t answerAll);
    // Sends the answer to the owner twice, as a server session does: length
    // known (event 1), then complete (event 4).
    void Deliver(const void* answer, int32_t length);

    // The id under which the session's handle list knows it (0 for a reader).
    uint32_t Handle() const { return m_handle; }
    void SetHandle(uint32_t handle) { m_handle = handle; }
    HWND Owner() const { return m_owner; }

private:
    void Dispatch(const uint8_t* packet, int32_t length, int32_t answerAll);

    std::string m_path;
    uint8_t m_kind = kLocalKind;
    HWND m_owner;
    UINT m_message = 0;
    uint32_t m_handle = 0;
};

// The answerer that builds one answer to a request and delivers it, if any.
template <std::vector<uint8_t> (*Build)(const uint8_t*, size_t)>
void AnswerWithBuilt(CLocalDataFile& session, const uint8_t* packet, int32_t length)
{
    const std::vector<uint8_t> answer = Build(packet, static_cast<size_t>(length));
    if (!answer.empty())
        session.Deliver(answer.data(), static_cast<int32_t>(answer.size()));
}
