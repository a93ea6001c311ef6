#include "ExeIcon.h"

#include "SysPath.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t kIconType = 3;
constexpr uint32_t kGroupIconType = 14;
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr size_t kDirectoryHead = 16;
constexpr size_t kDirectoryEntry = 8;
constexpr size_t kIconHead = 6;
constexpr size_t kFileIconEntry = 16;
constexpr size_t kGroupIconEntry = 14;
constexpr size_t kSharedEntryBytes = 12;  // size fields common to both entry forms

// Little-endian reads that report a read past the end instead of making one.
class ByteReader {
public:
    explicit ByteReader(const std::string& bytes) : m_bytes(bytes) {}

    std::optional<uint32_t> U32(size_t at) const { return Read<uint32_t>(at); }
    std::optional<uint16_t> U16(size_t at) const { return Read<uint16_t>(at); }
    bool Holds(size_t at, size_t length) const { return at <= m_bytes.size() && length <= m_bytes.size() - at; }

private:
    template <class T>
    std::optional<T> Read(size_t at) const
    {
        if (!Holds(at, sizeof(T)))
            return std::nullopt;
        return kx::ReadAt<T>(m_bytes.data(), at);
    }
    const std::string& m_bytes;
};

struct ResourceData {
    size_t position;  // in the file
    uint32_t size;
};

// The resource tree of an image: its root and the data of each resource of
// the two icon types, by id.
class ResourceTree {
public:
    explicit ResourceTree(const std::string& image) : m_image(image), m_reader(image) {}

    int Load()
    {
        const size_t section = m_image.find(".rsrc");
        if (section == std::string::npos)
            return ExeIconNoResourceSection;
        const auto virtualAddress = m_reader.U32(section + 12);
        const auto rawData = m_reader.U32(section + 20);
        if (!virtualAddress || !rawData)
            return ExeIconNoResourceSection;
        m_root = *rawData;
        m_virtualAddress = *virtualAddress;
        if (!ReadType(kGroupIconType, m_groups))
            return ExeIconNoGroupType;
        if (!ReadType(kIconType, m_icons))
            return ExeIconNoIconType;
        return ExeIconDone;
    }

    const ResourceData* Group(uint32_t id) const { return Find(m_groups, id); }
    const ResourceData* Icon(uint32_t id) const { return Find(m_icons, id); }

private:
    using Table = std::map<uint32_t, ResourceData>;

    static const ResourceData* Find(const Table& table, uint32_t id)
    {
        const auto it = table.find(id);
        return it == table.end() ? nullptr : &it->second;
    }

    // Entries of the directory at offset; calls visit(id, offset field).
    template <class Visit>
    bool ForEachEntry(size_t directory, Visit visit) const
    {
        const auto named = m_reader.U16(m_root + directory + 12);
        const auto numbered = m_reader.U16(m_root + directory + 14);
        if (!named || !numbered)
            return false;
        for (size_t i = 0; i < size_t(*named) + *numbered; ++i) {
            const size_t entry = m_root + directory + kDirectoryHead + i * kDirectoryEntry;
            const auto id = m_reader.U32(entry);
            const auto offset = m_reader.U32(entry + 4);
            if (!id || !offset)
                return false;
            if (visit(*id, *offset))
                return true;
        }
        return true;
    }

    bool ReadType(uint32_t type, Table& table) const
    {
        std::optional<uint32_t> typeDirectory;
        ForEachEntry(0, [&](uint32_t id, uint32_t offset) {
            if (id == type && (offset & kSubdirectoryBit))
                typeDirectory = offset & ~kSubdirectoryBit;
            return typeDirectory.has_value();
        });
        if (!typeDirectory)
            return false;
        return ForEachEntry(*typeDirectory, [&](uint32_t id, uint32_t offset) {
            if (offset & kSubdirectoryBit)
                AddFirstLanguage(id, offset & ~kSubdirectoryBit, table);
            return false;
        });
    }

    void AddFirstLanguage(uint32_t id, size_t languages, Table& table) const
    {
        const auto entryData = m_reader.U32(m_root + languages + kDirectoryHead + 4);
        if (!entryData || (*entryData & kSubdirectoryBit))
            return;
        const auto dataAddress = m_reader.U32(m_root + *entryData);
        const auto size = m_reader.U32(m_root + *entryData + 4);
        if (!dataAddress || !size)
            return;
        const size_t position = size_t(*dataAddress) - m_virtualAddress + m_root;
        if (m_reader.Holds(position, *size))
            table.emplace(id, ResourceData{position, *size});
    }

    const std::string& m_image;
    ByteReader m_reader;
    size_t m_root = 0;
    uint32_t m_virtualAddress = 0;
    Table m_groups;
    Table m_icons;
};

int LoadProgramGroup(const ResourceTree& tree, const std::string& image, const ResourceData*& group, uint16_t& count)
{
    group = tree.Group(kProgramIconGroupId);
    if (!group || group->size < kIconHead)
        return ExeIconNoGroup;
    const auto groupCount = ByteReader(image).U16(group->position + 4);
    if (!groupCount || kIconHead + size_t(*groupCount) * kGroupIconEntry > group->size)
        return ExeIconNoGroup;
    count = *groupCount;
    return ExeIconDone;
}

}  // namespace

int ReplaceExeIconInImage(std::string& executable, const std::string& iconFile)
{
    ResourceTree tree(executable);
    if (const int loaded = tree.Load(); loaded != ExeIconDone)
        return loaded;
    const ResourceData* group = nullptr;
    uint16_t count = 0;
    if (const int found = LoadProgramGroup(tree, executable, group, count); found != ExeIconDone)
        return found;

    const ByteReader image(executable);
    const ByteReader icon(iconFile);
    if (icon.U16(4) != count || icon.U16(2) != image.U16(group->position + 2) ||
        !icon.Holds(kIconHead, count * kFileIconEntry))
        return ExeIconShapeDiffers;

    // Every image is checked before anything changes.
    struct Placement {
        size_t groupEntry;
        size_t fileEntry;
        size_t source;
        const ResourceData* target;
        uint32_t size;
    };
    std::vector<Placement> placements;
    size_t source = kIconHead + count * kFileIconEntry;
    for (size_t i = 0; i < count; ++i) {
        const size_t groupEntry = group->position + kIconHead + i * kGroupIconEntry;
        const size_t fileEntry = kIconHead + i * kFileIconEntry;
        const uint32_t newSize = *icon.U32(fileEntry + 8);
        const ResourceData* target = tree.Icon(*image.U16(groupEntry + 12));
        if (!target)
            return ExeIconNoIconType;
        if (newSize > *image.U32(groupEntry + 8) || newSize > target->size)
            return ExeIconImageTooLarge;
        if (!icon.Holds(source, newSize))
            return ExeIconShapeDiffers;
        placements.push_back({groupEntry, fileEntry, source, target, newSize});
        source += newSize;
    }
    for (const Placement& p : placements) {
        executable.replace(p.groupEntry, kSharedEntryBytes, iconFile, p.fileEntry, kSharedEntryBytes);
        executable.replace(p.target->position, p.size, iconFile, p.source, p.size);
    }
    return ExeIconDone;
}

int ReplaceExeIcon(const std::string& executablePath, const std::string& iconPath)
{
    std::string executable;
    if (!kx::ReadWholeFile(executablePath, executable))
        return ExeIconNoExecutable;
    std::string iconFile;
    if (!kx::ReadWholeFile(iconPath, iconFile))
        return ExeIconNoIconFile;
    const int result = ReplaceExeIconInImage(executable, iconFile);
    if (result != ExeIconDone)
        return result;
    return kx::ReplaceFileAtomically(executablePath, executable) ? ExeIconDone : ExeIconNoExecutable;
}

std::string ExtractIconFromImage(const std::string& executable)
{
    ResourceTree tree(executable);
    const ResourceData* group = nullptr;
    uint16_t count = 0;
    if (tree.Load() != ExeIconDone || LoadProgramGroup(tree, executable, group, count) != ExeIconDone)
        return {};

    const ByteReader image(executable);
    std::string head = executable.substr(group->position, kIconHead);
    std::string images;
    uint32_t offset = static_cast<uint32_t>(kIconHead + count * kFileIconEntry);
    for (size_t i = 0; i < count; ++i) {
        const size_t groupEntry = group->position + kIconHead + i * kGroupIconEntry;
        const ResourceData* data = tree.Icon(*image.U16(groupEntry + 12));
        if (!data)
            return {};
        std::string entry = executable.substr(groupEntry, kSharedEntryBytes);
        std::memset(entry.data() + 4, 0, 4);  // planes and bit count
        entry.append(reinterpret_cast<const char*>(&offset), sizeof offset);
        head += entry;
        images.append(executable, data->position, data->size);
        offset += data->size;
    }
    return head + images;
}

bool ExtractExeIcon(const std::string& iconPath)
{
    EnsureDirectory(kx::FolderOf(iconPath), true);
    std::string executable;
    if (!kx::ReadWholeFile(kx::GetProgramFilePath(), executable))
        return false;
    const std::string iconFile = ExtractIconFromImage(executable);
    return !iconFile.empty() && kx::ReplaceFileAtomically(iconPath, iconFile);
}
