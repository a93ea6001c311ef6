#include "IndexValueTexts.h"

#include "SysPath.h"
#include "TextTools.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using TextMap = std::map<std::string, std::string>;

struct IndexValueState {
    std::map<std::string, std::string> groups;  // key -> "1" not loaded, "0" loaded
    std::map<std::string, std::string> files;   // key -> table file name
    std::map<std::string, std::unique_ptr<TextMap>> tables;
};

IndexValueState& State()
{
    static IndexValueState state;
    return state;
}

std::vector<std::string> ReadList(const char* section, const std::string& file)
{
    std::vector<char> buffer(1 << 16);
    GetPrivateProfileString(section, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    std::vector<std::string> items;
    for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1)
        items.emplace_back(p);
    return items;
}

std::string ReadValue(const char* section, const std::string& key, const std::string& file)
{
    std::vector<char> buffer(1 << 16);
    const DWORD n = GetPrivateProfileString(section, key.c_str(), "", buffer.data(),
                                            static_cast<DWORD>(buffer.size()), file.c_str());
    return std::string(buffer.data(), n);
}

void Unload(const std::string& key)
{
    IndexValueState& state = State();
    if (state.groups.empty() || !state.groups.count(key))
        return;
    state.tables.erase(key);
    state.groups[key] = "1";
}

}  // namespace

std::string IndexValueGroupKey(uint16_t type)
{
    const std::string hex = kx::ToUpperAscii(kx::Format("%0x", type & 0xFFF0));
    return hex.size() > 4 ? hex.substr(hex.size() - 4) : hex;
}

void LoadIndexValueSettings()
{
    IndexValueState& state = State();
    state.groups.clear();
    state.files.clear();
    const std::string file = GetSysPath(SysPathSetting) + "NegativeIndex.ini";
    if (kx::FileExists(file)) {
        for (const std::string& key : ReadList("SHOWVALUE", file)) {
            const std::string value = ReadValue("SHOWVALUE", key, file);
            state.groups[key] = "1";
            state.files[key] = value.empty() ? key + ".ini" : value;
        }
    }
    state.tables.clear();
}

int LoadIndexValueTable(uint16_t type, int load)
{
    IndexValueState& state = State();
    const std::string key = IndexValueGroupKey(type);
    if (!load) {
        Unload(key);
        return static_cast<int>(state.tables.size());
    }
    const auto group = state.groups.find(key);
    if (group == state.groups.end() || group->second == "0")
        return static_cast<int>(state.tables.size());
    Unload(key);
    const auto named = state.files.find(key);
    const std::string file = GetSysPath(SysPathSetting) + (named != state.files.end() ? named->second : key + ".ini");
    if (!kx::FileExists(file))
        return static_cast<int>(state.tables.size());
    const std::vector<std::string> keys = ReadList("INFO", file);
    if (!keys.empty()) {
        auto table = std::make_unique<TextMap>();
        for (const std::string& entry : keys) {
            std::vector<std::string> items;
            SplitString(ReadValue("INFO", entry, file), "\x02", items);
            for (const std::string& item : items) {
                const size_t equals = item.find('=');
                if (equals != std::string::npos && equals > 0)
                    (*table)[entry + "-" + item.substr(0, equals)] = item.substr(equals + 1);
            }
        }
        state.tables[key] = std::move(table);
    }
    state.groups[key] = "0";
    return static_cast<int>(state.tables.size());
}

std::string GetIndexValueText(const std::string& text, uint16_t type)
{
    const auto table = State().tables.find(IndexValueGroupKey(type));
    if (table == State().tables.end())
        return {};
    const auto found = table->second->find(text);
    return found == table->second->end() ? std::string() : found->second;
}
