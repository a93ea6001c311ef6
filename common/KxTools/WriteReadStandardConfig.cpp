#include "WriteReadStandardConfig.h"

#include "TextTools.h"

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cstdlib>

namespace {

constexpr const char* kNoHelpText = "这是什么?";
constexpr DWORD kFirstStringBuffer = 256;

bool FileUsable(const char* file)
{
    return file && kx::FileExists(file);
}

// The strings of a NUL-separated list that ends with an empty one.
std::vector<std::string> SplitList(const std::string& buffer, size_t used)
{
    std::vector<std::string> items;
    for (size_t at = 0; at < used && buffer[at] != '\0';) {
        const size_t end = buffer.find('\0', at);
        items.emplace_back(buffer, at, end - at);
        at = end + 1;
    }
    return items;
}

// The next line of the text and where the one after starts: a line ends at
// "\n", or at "\r" when the rest holds no "\n".
std::string_view NextLine(std::string_view text, size_t& at)
{
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        end = text.find('\r', at);
    if (end == std::string_view::npos)
        end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    return line;
}

bool IsCommentLine(std::string_view line)
{
    return line.empty() || std::string_view(";,#$").find(line.front()) != std::string_view::npos;
}

std::string SectionName(std::string_view line)
{
    const size_t close = kx::FindChar(line, ']', 1);
    return TrimBlanks(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

}  // namespace

bool ReadProfileSectionNames(const char* section, std::vector<std::string>& names, const char* file)
{
    names.clear();
    const LONGLONG size = file ? kx::GetFileLength(file) : -1;
    if (size <= 0)
        return false;
    std::string buffer(size_t(size) + 1, '\0');
    const DWORD used = section
        ? GetPrivateProfileString(section, nullptr, "", buffer.data(), DWORD(buffer.size()), file)
        : GetPrivateProfileSectionNames(buffer.data(), DWORD(buffer.size()), file);
    names = SplitList(buffer, used);
    return true;
}

bool ReadProfileInt(const char* section, const char* key, int& value, const char* file)
{
    value = 0;
    if (!FileUsable(file))
        return false;
    const int read = static_cast<int>(GetPrivateProfileInt(section, key, kMissingProfileInt, file));
    if (read == kMissingProfileInt)
        return false;
    value = read;
    return true;
}

int GetProfileIntFrom(const char* section, const char* key, int defaultValue, const char* file)
{
    int value = 0;
    return ReadProfileInt(section, key, value, file) ? value : defaultValue;
}

std::string ReadProfileStringGrow(const char* section, const char* key, const char* defaultValue, const char* file)
{
    for (DWORD size = kFirstStringBuffer;; size *= 2) {
        std::string buffer(size, '\0');
        const DWORD used = GetPrivateProfileString(section, key, defaultValue ? defaultValue : "", buffer.data(), size, file);
        // A value cut short fills the buffer, or stops one byte earlier to
        // keep a double-byte character whole.
        if (used + 2 < size) {
            buffer.resize(used);
            return buffer;
        }
    }
}

bool ReadProfileStringTo(const char* section, const char* key, std::string& value, const char* file)
{
    if (!FileUsable(file))
        return false;
    value = ReadProfileStringGrow(section, key, "", file);
    return !value.empty();
}

std::string ReadProfilePath(const char* section, const char* key, const char* defaultValue, const char* file)
{
    std::string value;
    return ReadProfileStringTo(section, key, value, file) ? value : std::string(defaultValue ? defaultValue : "");
}

bool ReadSectionValues(const char* section, std::vector<std::string>& values, const char* file)
{
    values.clear();
    if (!FileUsable(file))
        return false;
    std::string buffer(size_t(kx::GetFileLength(file)) + 2, '\0');
    const DWORD used = GetPrivateProfileSection(section, buffer.data(), DWORD(buffer.size()), file);
    for (const std::string& line : SplitList(buffer, used)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values.push_back(TrimBlanks(std::string_view(line).substr(equals + 1)));
    }
    return true;
}

bool WriteProfileStringTo(const char* section, const char* key, const char* text, const char* file)
{
    if (!file)
        return false;
    WritePrivateProfileString(section, key, text, file);
    return true;
}

bool WriteProfileIntTo(const char* section, const char* key, int value, const char* file)
{
    return WriteProfileStringTo(section, key, kx::Format("%d", value).c_str(), file);
}

bool HasHexValue(const std::vector<std::string>& texts, int value)
{
    const long wanted = static_cast<int16_t>(value);
    for (const std::string& text : texts)
        if (std::strtol(text.c_str(), nullptr, 16) == wanted)
            return true;
    return false;
}

bool ParseIniText(const char* section, const char* key, std::string* value, std::vector<std::string>* names,
                  const char* text, size_t length)
{
    const std::string_view all(text ? text : "", text ? length : 0);
    bool inSection = false;
    for (size_t at = 0; at < all.size();) {
        const std::string line = TrimBlanks(NextLine(all, at));
        if (IsCommentLine(line))
            continue;
        if (line.front() == '[') {
            const std::string name = SectionName(line);
            if (name.empty())
                continue;
            if (!section) {
                if (names)
                    names->push_back(name);
            } else if (name == section) {
                inSection = true;
            } else if (inSection) {
                break;
            }
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos)
            continue;
        const std::string name = TrimBlanks(std::string_view(line).substr(0, equals));
        if (!name.empty() && names)
            names->push_back(name);
        if (value && key && name == key) {
            const std::string found = TrimBlanks(std::string_view(line).substr(equals + 1));
            if (!found.empty())
                *value = found;
            if (!names)
                break;
        }
    }
    if (names && !names->empty())
        return true;
    return value && !value->empty();
}

std::string GetHelpTipText(const std::string& file, const std::string& id)
{
    if (id.empty())
        return kNoHelpText;
    CFile help;
    if (!help.Open(file.c_str(), CFile::modeReadWrite | CFile::shareDenyNone))
        return kNoHelpText;
    std::string content(size_t(help.GetLength()), '\0');
    content.resize(help.Read(content.data(), UINT(content.size())));

    const size_t start = FindText(content, id);
    if (start == std::string::npos) {
        const std::string entry = "\r\n" + id + "\r\n";
        help.SeekToEnd();
        help.Write(entry.data(), UINT(entry.size()));
        return kNoHelpText;
    }
    const size_t next = FindText(content, std::string_view(id).substr(0, 1), start + id.size());
    const std::string_view entry = std::string_view(content).substr(start, next == std::string::npos ? next : next - start);
    const size_t close = kx::FindChar(entry, id.back());
    std::string text;
    if (close != std::string_view::npos)
        text = entry.substr(close + 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text.empty() ? kNoHelpText : text;
}
