/*
 * Reads day-bar files in which each stock has a block: a head that starts with the int32 -1, then
 * fixed-size records. Open checks the file and walks it once to index the blocks by exchange and
 * code. GetDayRecords then looks up a stock, loads its block and converts the records to
 * DayRecord. Results sit in static buffers shared by all readers, so each must be used or copied
 * before the next call, and calls must not overlap between threads.
 */
#include "DadFile.h"

#include "LocalDataFiles.h"

#include <DataJobs.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

// One buffer per reader class, as the installer copies a result before the
// next call.
DataBuffer& RecordsResult()
{
    static DataBuffer buffer;
    return buffer;
}

DataBuffer& BlockResult()
{
    static DataBuffer buffer;
    return buffer;
}

bool HasFileExtension(const std::string& path, const char* extension)
{
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && kx::EqualsNoCase(path.substr(dot + 1), extension);
}

int32_t LocalDateOf(int32_t seconds)
{
    const time_t when = seconds;
    tm local{};
    localtime_r(&when, &local);
    // tm counts years from 1900 and months from 0, so 124, 0 and 5 give 20240105. The date depends
    // on the time zone of the process.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool IsSecuritiesStock(uint16_t type)
{
    const uint16_t sub = type & 0xF;
    // For example, 0x1100 and 0x110E pass, while 0x1101 fails on its low four bits and 0x1000 has
    // no exchange bits.
    return (type & 0xF000) == 0x1000 && (type & 0x0F00) != 0 && (sub == 0 || sub == 0xE);
}

}  // namespace

bool CDayExchangeFile::ReadAt(int64_t offset, void* buffer, size_t size)
{
    // Offsets are worked out from file contents, so a range beyond the file's length is refused
    // before seeking.
    if (offset < 0 || offset + static_cast<int64_t>(size) > m_length)
        return false;
    m_file->Seek(offset, CFile::begin);
    return m_file->Read(buffer, static_cast<UINT>(size)) == size;
}

int CDayExchangeFile::Open(const char* path, const JobRunFlag* keepRunning)
{
    // The old file and index go first, so a failed Open never leaves blocks of the previous file
    // to be found.
    m_file.reset();
    m_index.clear();
    m_length = 0;
    const std::string file = path ? path : "";
    // An empty path just closes the current file and counts as success, whereas an unreadable
    // file, wrong extension or bad file head returns 0.
    if (file.empty())
        return 1;
    if (access(kx::ResolveNativePath(file).c_str(), R_OK) != 0 || !HasFileExtension(file, Extension()))
        return 0;
    m_file = std::make_unique<CFile>();
    if (!m_file->Open(file.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        m_file.reset();
        return 0;
    }
    m_length = static_cast<int64_t>(m_file->GetLength());
    if (!CheckFileHead()) {
        m_file.reset();
        m_length = 0;
        return 0;
    }
    // Open still returns 1 when indexing stops early; the blocks found up to then can be read.
    BuildIndex(keepRunning, m_file->GetFileName());
    return 1;
}

void CDayExchangeFile::BuildIndex(const JobRunFlag* keepRunning, const std::string& fileName)
{
    int64_t offset = ScanStart();
    // Steps over what precedes the first block, four bytes at a time, until a -1 marker or the end
    // of the file.
    for (int32_t value = 0; ReadInt32At(offset, value) && value != -1;)
        offset += 4;
    const int32_t total = static_cast<int32_t>(m_length);
    SendJobProgress(kProgressStep, total, 0, fileName);
    while (offset < m_length && (!keepRunning || keepRunning->load() != 0)) {
        // NextBlockSize moves offset on to the next block, so the start of this one is kept for
        // parsing, checking and indexing.
        const int64_t blockAt = offset;
        StockCode code{};
        const int32_t size = NextBlockSize(offset);
        if (size <= 0 || !ParseBlockCode(blockAt, code) || !IsValidBlock(blockAt, size))
            break;
        m_index.emplace(KeyOf(code), BlockEntry{blockAt, size});
        SendJobProgress(kProgressStep, total, static_cast<int32_t>(offset), fileName);
    }
}

CDayExchangeFile::BlockKey CDayExchangeFile::KeyOf(const StockCode& code)
{
    // The key uses only the exchange bits of the type, because a block names just its exchange,
    // while the type in a request may also carry a sub-type.
    return {uint16_t(code.marketType & MarketType::ExchangeMask), code.GetCodeString()};
}

bool CDayExchangeFile::IsValidBlock(int64_t offset, int32_t size)
{
    int32_t marker = 0;
    const int64_t end = offset + m_headSize + size;
    if (!ReadInt32At(offset, marker) || marker != -1 || end > m_length)
        return false;
    int32_t next = 0;
    // The block must end exactly at the end of the file or at another marker; otherwise its size
    // was misjudged.
    return end == m_length || (ReadInt32At(end, next) && next == -1);
}

// Returns the byte size of the records and moves offset to the block's end. Suppose a 16-byte head
// and 32-byte records: for a block at 0 with three records, first is 16, the scan tests 48 and 80,
// finds -1 at 112 and returns 96. The first record is not tested for a marker, only the positions
// after it.
int32_t CDayExchangeFile::NextBlockSize(int64_t& offset)
{
    int32_t value = 0;
    if (!ReadInt32At(offset, value) || value != -1)
        return 0;
    const int64_t first = offset + m_headSize;
    int64_t at = first + m_recordSize;
    while (at < m_length && ReadInt32At(at, value) && value != -1)
        at += m_recordSize;
    if (at > m_length)
        at -= m_recordSize;  // a cut-short last record is not data
    offset = at;
    return at > first ? static_cast<int32_t>(at - first) : 0;
}

bool CDayExchangeFile::ParseBlockCode(int64_t offset, StockCode& out)
{
    char text[9]{};
    // The eight code bytes follow the four-byte marker; the ninth byte of text stays zero.
    if (!ReadAt(offset + 4, text, 8))
        return false;
    std::string code(text, strnlen(text, 8));
    while (!code.empty() && code.back() == ' ')
        code.pop_back();
    if (code.size() < 2)
        return false;
    const std::string exchange = code.substr(0, 2);
    std::string rest = code.substr(2);
    if (exchange == "SH") {
        out.marketType = 0x1100;
    } else if (exchange == "SZ") {
        out.marketType = 0x1200;
        // Short Shenzhen codes get two leading zeros, so "SZ0001" becomes 000001, while "SZ000001"
        // stays as it is.
        if (rest.size() <= 5)
            rest = "00" + rest;
    } else {
        return false;
    }
    std::memset(out.code, 0, sizeof out.code);
    std::memcpy(out.code, rest.data(), std::min(rest.size(), sizeof out.code));
    return true;
}

const DataBuffer* CDayExchangeFile::ReadBlock(const StockCode& code)
{
    const auto found = m_index.find(KeyOf(code));
    if (!m_file || found == m_index.end())
        return nullptr;
    DataBuffer& buffer = BlockResult();
    uint8_t* data = buffer.AllocZeroed(found->second.size);
    // The stored size covers records only, so the head is skipped here.
    if (!data || !ReadAt(found->second.offset + m_headSize, data, static_cast<size_t>(found->second.size)))
        return nullptr;
    return &buffer;
}

const DataBuffer* CDayExchangeFile::GetDayRecords(const void* request, int32_t priceMultiplier)
{
    if (!request)
        return nullptr;
    StockCode code;
    // The stock code starts at byte 20 of the request and is copied out, as the untyped pointer
    // promises no alignment.
    std::memcpy(&code, static_cast<const uint8_t*>(request) + 20, sizeof code);
    const DataBuffer* block = ReadBlock(code);
    if (!block)
        return nullptr;
    const int32_t count = block->Size() / m_recordSize;
    std::vector<uint8_t> raw(block->Data(), block->Data() + block->Size());
    DataBuffer& result = RecordsResult();
    uint8_t* out = result.AllocZeroed(count * static_cast<int32_t>(sizeof(DayRecord)));
    if (!out)
        return nullptr;
    // A multiplier of zero or less counts as 1, which keeps the whole part of the file's prices.
    ConvertRecords(raw.data(), count, code, priceMultiplier > 0 ? priceMultiplier : 1,
                   reinterpret_cast<DayRecord*>(out));
    return &result;
}

void CDayExchangeFile::ConvertRecords(const uint8_t* data, int32_t count, const StockCode& code, int32_t multiplier,
                                      DayRecord* out) const
{
    const bool rawVolume = IsSecuritiesStock(code.marketType);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = data + static_cast<size_t>(i) * m_recordSize;
        DayRecord& day = out[i];
        int32_t seconds;
        std::memcpy(&seconds, record, sizeof seconds);
        day.date = LocalDateOf(seconds);
        // Prices become scaled integers: 10.5 with multiplier 1000 gives 10500. Any fraction left
        // is cut off, not rounded.
        day.open = static_cast<int32_t>(kx::ReadAt<float>(record, 4) * multiplier);
        day.high = static_cast<int32_t>(kx::ReadAt<float>(record, 8) * multiplier);
        day.low = static_cast<int32_t>(kx::ReadAt<float>(record, 12) * multiplier);
        day.close = static_cast<int32_t>(kx::ReadAt<float>(record, 16) * multiplier);
        // Goes through int64 because converting a float beyond the int32 range directly is
        // undefined; only the low 32 bits are kept.
        day.amount = static_cast<int32_t>(static_cast<int64_t>(kx::ReadAt<float>(record, 20)));
        // For these stocks the four volume bytes are copied unchanged; for other types they are
        // read as a float and stored as a whole number.
        if (rawVolume)
            std::memcpy(&day.volume, record + 24, sizeof day.volume);
        else
            day.volume = static_cast<uint32_t>(static_cast<int64_t>(kx::ReadAt<float>(record, 24)));
    }
}
