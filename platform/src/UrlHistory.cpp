// The visited-address history of the HTML views: one line per address,
// "visited\tupdated\texpires\turl\ttitle", newest visit last.
#include "kxplat/UrlHistory.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "kxplat/FileSystem.h"
#include "kxplat/Registry.h"
#include "kxplat/Text.h"

namespace {

constexpr time_t kHistoryLifetime = 20 * 24 * 60 * 60;
constexpr size_t kMaxHistoryEntries = 1000;

std::mutex& HistoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string HistoryFilePath()
{
    const std::string registry = kx::RegistryFilePath();
    return kx::FromNativePath(registry.substr(0, registry.find_last_of('/') + 1) + "urlhistory.txt");
}

// Tabs and line ends would break the line form.
std::string HistoryField(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::vector<KxUrlHistoryEntry> ParseHistory(const std::string& bytes)
{
    std::vector<KxUrlHistoryEntry> entries;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> fields;
        size_t at = 0;
        for (size_t tab = line.find('\t'); fields.size() < 4 && tab != std::string::npos; tab = line.find('\t', at)) {
            fields.push_back(line.substr(at, tab - at));
            at = tab + 1;
        }
        if (fields.size() != 4 || fields[3].empty())
            continue;
        KxUrlHistoryEntry entry;
        entry.lastVisited = time_t(std::strtoll(fields[0].c_str(), nullptr, 10));
        entry.lastUpdated = time_t(std::strtoll(fields[1].c_str(), nullptr, 10));
        entry.expires = time_t(std::strtoll(fields[2].c_str(), nullptr, 10));
        entry.url = fields[3];
        entry.title = line.substr(at);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<KxUrlHistoryEntry> ReadHistoryFile()
{
    std::string bytes;
    kx::ReadWholeFile(HistoryFilePath(), bytes);
    std::vector<KxUrlHistoryEntry> entries = ParseHistory(bytes);
    const time_t now = time(nullptr);
    std::erase_if(entries, [now](const KxUrlHistoryEntry& entry) { return entry.expires <= now; });
    return entries;
}

void WriteHistoryFile(const std::vector<KxUrlHistoryEntry>& entries)
{
    std::string bytes;
    for (const KxUrlHistoryEntry& entry : entries)
        bytes += kx::Format("%lld\t%lld\t%lld\t", static_cast<long long>(entry.lastVisited),
                            static_cast<long long>(entry.lastUpdated), static_cast<long long>(entry.expires))
                 + HistoryField(entry.url) + '\t' + HistoryField(entry.title) + '\n';
    const std::string path = HistoryFilePath();
    kx::CreateFolderChain(kx::FolderOf(path));
    kx::ReplaceFileAtomically(path, bytes);
}

bool IsRecordedScheme(const std::string& url)
{
    const std::string lower = kx::ToLowerAscii(url.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("file:");
}

}  // namespace

std::string KxMaskUrlSecrets(const std::string& url)
{
    std::string masked = url;
    size_t at = masked.find('?');
    while (at != std::string::npos && at < masked.size()) {
        const size_t itemStart = at + 1;
        const size_t itemEnd = std::min(masked.find('&', itemStart), masked.size());
        const size_t equals = masked.find('=', itemStart);
        if (equals != std::string::npos && equals < itemEnd) {
            const std::string name = kx::ToLowerAscii(masked.substr(itemStart, equals - itemStart));
            if (name == "password" || name == "pn") {
                masked.replace(equals + 1, itemEnd - equals - 1, "***");
                at = equals + 4;
                continue;
            }
        }
        at = itemEnd < masked.size() ? itemEnd : std::string::npos;
    }
    return masked;
}

void KxAddUrlHistory(const std::string& url, const std::string& title)
{
    if (!IsRecordedScheme(url))
        return;
    const std::string address = KxMaskUrlSecrets(url);
    std::lock_guard lock(HistoryMutex());
    std::vector<KxUrlHistoryEntry> entries = ReadHistoryFile();
    std::erase_if(entries, [&address](const KxUrlHistoryEntry& entry) { return entry.url == address; });
    KxUrlHistoryEntry entry;
    entry.url = address;
    entry.title = title;
    entry.lastVisited = entry.lastUpdated = time(nullptr);
    entry.expires = entry.lastVisited + kHistoryLifetime;
    entries.push_back(std::move(entry));
    if (entries.size() > kMaxHistoryEntries)
        entries.erase(entries.begin(), entries.end() - ptrdiff_t(kMaxHistoryEntries));
    WriteHistoryFile(entries);
}

std::vector<KxUrlHistoryEntry> KxReadUrlHistory()
{
    std::lock_guard lock(HistoryMutex());
    return ReadHistoryFile();
}

void KxClearUrlHistory()
{
    std::lock_guard lock(HistoryMutex());
    kx::DeleteFilePath(HistoryFilePath());
}
