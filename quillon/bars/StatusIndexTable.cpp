/*
 * Keeps the status line's index set in memory and moves it to and from disk. Entries are addressed
 * by column and kind, while the walks in this code go kind by kind. Save and Load share Serialize,
 * which fixes the order of the file's contents; the two show flags travel separately through the
 * application profile. Quotes live in memory alone. StatusIndexTablePointer lets other code reach
 * the window's table without owning it.
 */
#include "StatusIndexTable.h"

#include <RunLog.h>
#include <ServerSettings.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>

#include <cstring>

namespace {

constexpr const char* kShowThirdKey = "是否显示第三个指数";
constexpr const char* kShowFourthKey = "是否显示第四个指数";
// The file's header: written as 0, 1, 0, 0 and read back unexamined.
constexpr int32_t kIndexFileHeader[4] = {0, 1, 0, 0};
// Built-in index kinds of the default kind-0 columns.
constexpr int kDefaultIndexKinds[StatusIndexTable::kColumns] = {17, 26, 16, 26};

}  // namespace

void StatusIndexEntry::Clear()
{
    stock = StockCodeInfo();
    quote = PushedIndexQuote{};
}

StatusIndexTable::StatusIndexTable() : StatusIndexTable(DefaultPath()) {}

// Load's result is dropped: without a usable file the entries stay empty until FillDefaults runs,
// which CollectEntries does first.
StatusIndexTable::StatusIndexTable(std::string path) : m_path(std::move(path)) { Load(); }

std::string StatusIndexTable::DefaultPath() { return GetSysPath(SysPathUserDefineIndex); }

void StatusIndexTable::FillDefaults()
{
    // The first column alone decides. Once it is filled, the set counts as chosen and the other
    // kind-0 columns are left as they are, even if empty.
    if (!m_entries[0][0].IsEmpty())
        return;
    // An index that cannot be found leaves its column as it was. If that is the first column, the
    // next call tries again.
    for (int column = 0; column < kColumns; ++column)
        if (const StockCodeInfo* index = GetIndexStock(kDefaultIndexKinds[column]))
            m_entries[column][0].stock.CopyFrom(index);
}

// Appends to whatever the caller's list holds and counts just the additions. The pointers lead
// into this table and must not outlive it.
int StatusIndexTable::CollectEntries(std::vector<StatusIndexEntry*>& entries)
{
    FillDefaults();
    const size_t before = entries.size();
    for (int kind = 0; kind < kKinds; ++kind)
        for (int column = 0; column < kColumns; ++column)
            if (!m_entries[column][kind].IsEmpty())
                entries.push_back(&m_entries[column][kind]);
    return int(entries.size() - before);
}

// The order is the file format: the interval, then 24 stocks, kind by kind. Changing it would make
// existing files unreadable. The current kind and the quotes are not stored.
void StatusIndexTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_interval;
    else
        ar >> m_interval;
    for (int kind = 0; kind < kKinds; ++kind)
        for (int column = 0; column < kColumns; ++column)
            m_entries[column][kind].stock.Serialize(ar);
}

bool StatusIndexTable::Save() const
{
    const std::string profile = GetApplicationProfilePath();
    WriteProfileIntTo(kProfileSection, kShowThirdKey, m_showThird ? 1 : 0, profile.c_str());
    WriteProfileIntTo(kProfileSection, kShowFourthKey, m_showFourth ? 1 : 0, profile.c_str());
    try {
        CMemFile memory;
        {
            CArchive ar(&memory, CArchive::store);
            for (int32_t value : kIndexFileHeader)
                ar << value;
            // Serialize is not const because it also loads; with a storing archive the interval is
            // only read.
            const_cast<StatusIndexTable*>(this)->Serialize(ar);
            // Closing flushes the archive's buffer into the memory file; the bytes taken below
            // would otherwise be incomplete.
            ar.Close();
        }
        const std::string_view bytes(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
        return kx::ReplaceFileAtomically(m_path, bytes);
    } catch (const std::exception&) {
        return false;
    }
}

bool StatusIndexTable::Load()
{
    const std::string profile = GetApplicationProfilePath();
    // The flags are read before the file, so they take effect even when the file is missing or
    // damaged.
    m_showThird = GetProfileIntFrom(kProfileSection, kShowThirdKey, 0, profile.c_str()) ? 1 : 0;
    m_showFourth = GetProfileIntFrom(kProfileSection, kShowFourthKey, 0, profile.c_str()) ? 1 : 0;
    std::string bytes;
    if (!kx::ReadWholeFile(m_path, bytes))
        return false;
    // Read into a copy: a damaged file leaves the table as it was.
    StatusIndexTable loaded = *this;
    try {
        CMemFile memory(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&memory, CArchive::load);
        int32_t header[4] = {};
        // Moves the archive past the 16 header bytes to the interval.
        for (int32_t& value : header)
            ar >> value;
        loaded.Serialize(ar);
        ar.Close();
    } catch (const std::exception&) {
        // With the damaged file out of the way, the next Load finds none and the next Save writes
        // a new one.
        kx::MovePath(m_path, m_path + ".bad", true);
        WriteRunLog(FormatErrorReport("Quillon", "StatusIndexTable", __LINE__, "指数文件损坏，已改名为 " + m_path + ".bad"));
        return false;
    }
    *this = loaded;
    return true;
}

// The column returned counts from 1, so callers subtract 1 before indexing. entry may be null when
// just the column is wanted, and it is not written when nothing matches.
int FindStatusIndexEntry(StatusIndexTable& table, const StockCode& code, StatusIndexEntry** entry)
{
    for (int kind = 0; kind < StatusIndexTable::kKinds; ++kind)
        for (int column = 0; column < StatusIndexTable::kColumns; ++column) {
            StatusIndexEntry& candidate = table.Entry(column, kind);
            if (!candidate.IsEmpty() && std::memcmp(&candidate.stock.code, &code, sizeof code) == 0) {
                if (entry)
                    *entry = &candidate;
                return column + 1;
            }
        }
    return -1;
}

StatusIndexTable*& StatusIndexTablePointer()
{
    // Returned by reference so that the window can set and clear it.
    static StatusIndexTable* table = nullptr;
    return table;
}
