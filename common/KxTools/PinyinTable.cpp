#include "PinyinTable.h"

#include "SysPath.h"
#include "TextTools.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <cstring>
#include <map>
#include <mutex>

namespace {

// Loaded on the GUI thread at start-up, read by the initialisation worker.
struct PinyinMap {
    std::mutex mutex;
    std::map<std::string, std::string> letters;  // character -> "A" or "Z,C"
};

PinyinMap& Map()
{
    static PinyinMap map;
    return map;
}

std::string ReadKey(const std::string& path, const std::string& letter)
{
    std::vector<char> buffer(65536);
    const DWORD n = GetPrivateProfileString(letter.c_str(), letter.c_str(), "", buffer.data(),
                                            static_cast<DWORD>(buffer.size()), path.c_str());
    return std::string(buffer.data(), n);
}

bool HasLetter(const std::string& entry, const std::string& letter)
{
    std::vector<std::string> parts;
    SplitString(entry, ",", parts);
    for (const std::string& part : parts)
        if (part == letter)
            return true;
    return false;
}

}  // namespace

void ClearPinyinTable()
{
    std::lock_guard lock(Map().mutex);
    Map().letters.clear();
}

void LoadPinyinTable() { LoadPinyinTableFrom(GetSysPath(SysPathSetting) + "pyjc.dat"); }

void LoadPinyinTableFrom(const std::string& path)
{
    ClearPinyinTable();
    if (!kx::FileExists(path))
        return;
    std::lock_guard lock(Map().mutex);
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string letter(1, c);
        std::vector<std::string> characters;
        SplitString(ReadKey(path, letter), ",", characters);
        for (const std::string& character : characters) {
            std::string& entry = Map().letters[character];
            if (HasLetter(entry, letter))
                continue;
            if (!entry.empty())
                entry += ",";
            entry += letter;
        }
    }
}

std::vector<std::string> GetPinyinOfChar(const char* text, size_t length, size_t& position, int& consumed)
{
    const auto high = [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; };
    const size_t size = position + 1 < length && high(text[position]) && high(text[position + 1]) ? 2 : 1;
    const std::string character(text + position, size);
    position += size;
    consumed += static_cast<int>(size);

    std::vector<std::string> letters;
    std::lock_guard lock(Map().mutex);
    const auto found = Map().letters.find(character);
    if (found != Map().letters.end() && !found->second.empty())
        SplitString(found->second, ",", letters);
    return letters;
}

void MakePinyinInitials(const char* text, char out[16], size_t length)
{
    std::memset(out, 0, 16);
    if (!text)
        return;
    std::vector<std::vector<std::string>> characters;
    const size_t end = strnlen(text, length);
    for (size_t position = 0; position < end;) {
        int consumed = 0;
        characters.push_back(GetPinyinOfChar(text, end, position, consumed));
    }

    int written = 0;
    const auto put = [&](const std::string& letters) {
        if (!letters.empty())
            out[written++] = letters[0];
    };
    // Group 1: the first letter of every character; counts the characters
    // with several readings (the marker stops at 2).
    int marker = 0;
    for (const auto& letters : characters) {
        if (written >= 4)
            break;
        if (letters.size() > 1 && marker < 2)
            ++marker;
        put(letters.empty() ? std::string() : letters.front());
    }
    written = 4;
    if (marker >= 1)
        for (const auto& letters : characters)
            if (written < 8 && !letters.empty())
                put(letters.back());
    if (marker < 2)
        return;
    // Groups 3 and 4 mix the readings of the multi-reading characters.
    written = 8;
    bool firstMulti = true;
    for (const auto& letters : characters) {
        if (written >= 12 || letters.empty())
            continue;
        put(letters.size() > 1 && !firstMulti ? letters[1] : letters[0]);
        firstMulti = firstMulti && letters.size() < 2;
    }
    written = 12;
    firstMulti = true;
    for (const auto& letters : characters) {
        if (written >= 16 || letters.empty())
            continue;
        put(letters.size() > 1 && firstMulti ? letters[1] : letters[0]);
        firstMulti = firstMulti && letters.size() < 2;
    }
}
