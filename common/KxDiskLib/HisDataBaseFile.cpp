#include "HisDataBaseFile.h"

#include <RecordSort.h>
#include <RunLog.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr const char* kModule = "KxDiskLib";
constexpr const char* kSource = ".\\HisDataBaseFile";
constexpr int kUnknownKindLine = 108;
constexpr int kCloseLine = 131;
constexpr int kLoadLine = 180;
constexpr int kReadLine = 373;
constexpr int kWriteLine = 546;

struct KindLayout {
    int32_t kind;
    uint16_t recordSize;
    uint16_t entrySize;
    int32_t slots;
};

constexpr KindLayout kLayouts[] = {
    {kOrderBookKind, 96, 16, 250},
    {kHistoryMinuteKind, 20, 16 + kHistoryMinuteDayHead, 250},
    {kTickKind, 24, 16, 250},
    {kIndexDetailKind, 16, 16, 250},
    {kSpareKind, 16, 16, 12},
};

bool IsValidKey(int32_t key) { return key > 0 && (key & 0xFFFF) != 0; }

bool IsAcceptable(const HisDataBaseHeader& stored, const HisDataBaseHeader& expected)
{
    return stored.slotCount >= stored.entryCount && stored.entryCount >= 0 && stored.recordSize != 0 &&
           stored.entrySize != 0 && stored.slotCount == expected.slotCount &&
           stored.recordSize == expected.recordSize && stored.entrySize == expected.entrySize &&
           stored.kind == expected.kind && stored.version == expected.version;
}

}  // namespace

CHisDataBaseFile::CHisDataBaseFile(const std::string& path, int32_t kind)
{
    if (!path.empty()) {
        auto file = std::make_unique<CFile>();
        const UINT flags = CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone |
                           CFile::typeBinary;
        if (file->Open(path.c_str(), flags))
            m_file = std::move(file);
    }
    m_header.kind = kind;
    m_header.created = static_cast<int32_t>(std::time(nullptr));
    m_header.version = kHisDataBaseVersion;
    const auto* layout =
        std::find_if(std::begin(kLayouts), std::end(kLayouts), [kind](const KindLayout& l) { return l.kind == kind; });
    if (layout == std::end(kLayouts)) {
        ReportError(kModule, kSource, kUnknownKindLine, kx::Format("Unknown data kind %d", kind));
        return;
    }
    m_header.recordSize = layout->recordSize;
    m_header.entrySize = layout->entrySize;
    m_header.slotCount = layout->slots;
}

CHisDataBaseFile::~CHisDataBaseFile()
{
    if (!m_file)
        return;
    m_file->Close();
    if (m_file->GetFileError().IsError())
        ReportError(kModule, kSource, kCloseLine, "Close file fialed!");
}

bool CHisDataBaseFile::ReportFileError(int line)
{
    const CFileException& error = m_file->GetFileError();
    if (!error.IsError())
        return false;
    ReportError(kModule, kSource, line, FormatFileError(m_file->GetFilePath(), error.m_cause, error.m_lOsError));
    m_file->ClearFileError();
    return true;
}

int64_t CHisDataBaseFile::IndexEnd() const
{
    return static_cast<int64_t>(sizeof(HisDataBaseHeader)) + int64_t{m_header.entrySize} * m_header.slotCount;
}

int64_t CHisDataBaseFile::FileLength() const { return static_cast<int64_t>(m_file->GetLength()); }

std::optional<CHisDataBaseFile::Run> CHisDataBaseFile::RunOf(const HisDataBaseEntry& entry, int64_t fileLength) const
{
    if (entry.recordCount == 0 || entry.reservedCount < entry.recordCount)
        return std::nullopt;
    const int64_t offset = entry.dataOffset;
    if (offset < IndexEnd() || offset >= fileLength)
        return std::nullopt;
    if (offset + int64_t{entry.recordCount} * m_header.recordSize > fileLength)
        return std::nullopt;
    const Run run{offset, offset + int64_t{entry.reservedCount} * m_header.recordSize};
    // Only the run at the end of the file may own room beyond it.
    if (run.roomEnd > fileLength && !StartsLastRun(entry, fileLength))
        return std::nullopt;
    return run;
}

bool CHisDataBaseFile::StartsLastRun(const HisDataBaseEntry& entry, int64_t fileLength) const
{
    for (int32_t i = 0; i < m_header.entryCount; ++i) {
        const HisDataBaseEntry* other = EntryAt(i);
        if (other && other->dataOffset > entry.dataOffset && other->dataOffset < fileLength)
            return false;
    }
    return true;
}

HisDataBaseEntry* CHisDataBaseFile::EntryAt(int32_t position) const
{
    if (position < 0 || position >= m_header.slotCount || !m_index.Data())
        return nullptr;
    return reinterpret_cast<HisDataBaseEntry*>(m_index.Data() + static_cast<size_t>(position) * m_header.entrySize);
}

int CHisDataBaseFile::LoadIndex()
{
    if (!m_file)
        return 0;
    // A kind without layout accepts no records.
    if (m_header.slotCount <= 0 || m_header.entrySize < sizeof(HisDataBaseEntry))
        return 0;
    HisDataBaseHeader stored{};
    m_file->SeekToBegin();
    m_file->Read(&stored, sizeof stored);
    if (IsAcceptable(stored, m_header)) {
        m_header = stored;
    } else {
        m_header.entryCount = 0;
        m_file->SetLength(0);
        m_file->SeekToBegin();
        m_file->Write(&m_header, sizeof m_header);
    }
    const int32_t indexBytes = static_cast<int32_t>(IndexEnd() - sizeof(HisDataBaseHeader));
    if (!m_index.AllocZeroed(indexBytes))
        return ReportError(kModule, kSource, kLoadLine + 4, "MemoryException"), 0;
    m_file->Seek(sizeof(HisDataBaseHeader), CFile::begin);
    m_file->Read(m_index.Data(), static_cast<UINT>(indexBytes));
    return ReportFileError(kLoadLine) ? 0 : 1;
}

int32_t CHisDataBaseFile::FindEntry(int32_t key) const
{
    for (int32_t i = 0; i < m_header.entryCount; ++i) {
        const HisDataBaseEntry* entry = EntryAt(i);
        if (entry && IsValidKey(entry->key) && entry->key == key)
            return i;
    }
    return -1;
}

int32_t CHisDataBaseFile::FindReadPosition(int32_t key, int32_t referenceDay, int64_t fileLength) const
{
    if (key == 0)
        key = referenceDay;
    if (key > 0) {
        for (int32_t i = 0; i < m_header.entryCount; ++i)
            if (EntryAt(i) && EntryAt(i)->key == key)
                return i;
        return -1;
    }
    const int32_t last = m_header.entryCount - 1;
    const HisDataBaseEntry* newest = EntryAt(last);
    if (!newest || !RunOf(*newest, fileLength))
        return -1;
    // The newest day counts as one day back unless it is the reference day.
    if (newest->key < referenceDay)
        ++key;
    if (-static_cast<int64_t>(key) > m_header.entryCount)
        return -1;
    const int32_t position = last + key;
    return position >= 0 ? position : -1;
}

int CHisDataBaseFile::ReadEntry(DataBuffer* out, void* entryOut, int32_t key, int16_t skip, int16_t wanted,
                                int32_t referenceDay)
{
    if (!m_file || (!out && !entryOut) || !m_index.Data() || m_header.entryCount <= 0)
        return 0;
    const int64_t fileLength = FileLength();
    const HisDataBaseEntry* entry = EntryAt(FindReadPosition(key, referenceDay, fileLength));
    if (!entry || !IsValidKey(entry->key))
        return 0;
    const std::optional<Run> run = RunOf(*entry, fileLength);
    if (!run)
        return 0;

    int32_t skipped = skip;
    int32_t count = wanted;
    if (skip == -1) {
        skipped = 0;
        count = entry->recordCount;
    }
    count = std::clamp<int32_t>(count, 0, entry->recordCount);
    const int64_t firstRecord = std::max<int64_t>(0, int64_t{entry->recordCount} - skipped - count);
    const int64_t start = run->offset + firstRecord * m_header.recordSize;

    if (entryOut)
        std::memcpy(entryOut, entry, m_header.entrySize);
    if (!out)
        return 1;
    if (count <= 0 || !out->AllocZeroed(count * m_header.recordSize))
        return 0;
    m_file->Seek(start, CFile::begin);
    m_file->Read(out->Data(), static_cast<UINT>(out->Size()));
    if (ReportFileError(kReadLine)) {
        out->Free();
        return 0;
    }
    return out->IsValid() ? 1 : 0;
}

bool CHisDataBaseFile::CloseGap(const Run& run, int64_t fileLength)
{
    // The runs to shift are picked before the move shortens the file.
    std::vector<HisDataBaseEntry*> later;
    for (int32_t i = 0; i < m_header.entryCount; ++i) {
        HisDataBaseEntry* other = EntryAt(i);
        if (RunOf(*other, fileLength) && other->dataOffset >= run.roomEnd)
            later.push_back(other);
    }
    const int64_t room = run.roomEnd - run.offset;
    std::vector<uint8_t> tail(static_cast<size_t>(fileLength - run.roomEnd));
    m_file->Seek(run.roomEnd, CFile::begin);
    if (m_file->Read(tail.data(), static_cast<UINT>(tail.size())) != tail.size())
        return false;
    m_file->Seek(run.offset, CFile::begin);
    m_file->Write(tail.data(), static_cast<UINT>(tail.size()));
    m_file->SetLength(static_cast<ULONGLONG>(fileLength - room));
    if (m_file->GetFileError().IsError())
        return false;
    for (HisDataBaseEntry* other : later)
        other->dataOffset -= static_cast<int32_t>(room);
    return true;
}

void CHisDataBaseFile::TrimRoomToFileEnd(int64_t fileLength)
{
    for (int32_t i = 0; i < m_header.entryCount; ++i) {
        HisDataBaseEntry& other = *EntryAt(i);
        const std::optional<Run> run = RunOf(other, fileLength);
        if (run && run->roomEnd > fileLength)
            other.reservedCount = static_cast<uint16_t>((fileLength - run->offset) / m_header.recordSize);
    }
}

bool CHisDataBaseFile::GrowRun(HisDataBaseEntry& entry, int32_t records, int64_t fileLength)
{
    if (const std::optional<Run> run = RunOf(entry, fileLength)) {
        if (run->roomEnd >= fileLength)
            return true;  // the last run of the file grows in place
        if (!CloseGap(*run, fileLength))
            return false;
        fileLength = FileLength();
    }
    // The run starts afresh at the end, where no other room may reach.
    entry.recordCount = 0;
    entry.reservedCount = 0;
    TrimRoomToFileEnd(fileLength);
    const int64_t offset = std::max(fileLength, IndexEnd());
    if (offset + int64_t{records} * m_header.recordSize > INT32_MAX) {
        // Beyond what an entry's data offset can address.
        ReportError(kModule, kSource, kWriteLine,
                    FormatFileError(m_file->GetFilePath(), CFileException::diskFull, EFBIG));
        return false;
    }
    entry.dataOffset = static_cast<int32_t>(offset);
    return true;
}

void CHisDataBaseFile::SortIndex()
{
    if (m_header.entryCount < 2)
        return;
    RecordSortDesc desc;
    desc.base = m_index.Data();
    desc.recordSize = static_cast<int16_t>(m_header.entrySize);
    desc.keyOffset = offsetof(HisDataBaseEntry, key);
    desc.keyType = SortKeyUInt32;
    desc.first = 0;
    desc.last = m_header.entryCount - 1;
    SortRecordsAscending(&desc);
}

bool CHisDataBaseFile::WriteIndex()
{
    m_file->SeekToBegin();
    m_file->Write(&m_header, sizeof m_header);
    m_file->Write(m_index.Data(), static_cast<UINT>(m_index.Size()));
    return !m_file->GetFileError().IsError();
}

int CHisDataBaseFile::WriteEntry(const void* records, int32_t n, const void* entryTemplate, int32_t key)
{
    if (!m_file || !m_index.Data() || n <= 0 || n > UINT16_MAX || !records)
        return 0;
    const int64_t fileLength = FileLength();
    int32_t position = FindEntry(key);
    const bool newDay = position < 0;
    if (newDay)  // the next free slot, or the oldest day's
        position = m_header.entryCount < m_header.slotCount ? m_header.entryCount++ : 0;
    HisDataBaseEntry& entry = *EntryAt(position);
    // An evicted day or a damaged entry leaves nothing to keep: the run
    // starts afresh at the end of the file.
    if (newDay || !RunOf(entry, fileLength))
        std::memset(&entry, 0, m_header.entrySize);
    if (entry.reservedCount < n && !GrowRun(entry, n, fileLength))
        return ReportFileError(kWriteLine), 0;
    if (entryTemplate) {
        std::vector<uint8_t> copy(static_cast<const uint8_t*>(entryTemplate),
                                  static_cast<const uint8_t*>(entryTemplate) + m_header.entrySize);
        std::memcpy(copy.data() + offsetof(HisDataBaseEntry, dataOffset), &entry.dataOffset, sizeof(int32_t));
        const uint16_t reserved = entry.reservedCount;
        std::memcpy(&entry, copy.data(), copy.size());
        entry.reservedCount = reserved;
    }
    entry.key = key;
    entry.recordCount = static_cast<uint16_t>(n);
    entry.reservedCount = std::max<uint16_t>(entry.reservedCount, static_cast<uint16_t>(n));
    m_file->Seek(entry.dataOffset, CFile::begin);
    m_file->Write(records, static_cast<UINT>(n) * m_header.recordSize);
    SortIndex();
    WriteIndex();
    return ReportFileError(kWriteLine) ? 0 : 1;
}
