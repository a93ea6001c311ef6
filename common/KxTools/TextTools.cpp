#include "TextTools.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <mutex>

namespace {

constexpr std::string_view kPathCharacters = "/\\:*?\"<>|";
constexpr std::string_view kBlanks = " \t\r\n\v\f";

bool IsPathCharacter(char c)
{
    return kPathCharacters.find(c) != std::string_view::npos;
}

// The first path character of a file name, or its length.
size_t FirstPathCharacter(std::string_view name)
{
    for (size_t i = 0; i < name.size(); i += kx::CharLength(name, i))
        if (IsPathCharacter(name[i]))
            return i;
    return name.size();
}

struct PathParts {
    std::string drive;
    std::string folder;
    std::string name;
    std::string extension;  // with its dot
};

PathParts SplitPath(std::string_view path)
{
    PathParts parts;
    if (path.size() >= 2 && path[1] == ':' && !kx::IsLeadByte(path[0])) {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    const size_t separator = kx::ReverseFindSeparator(path);
    if (separator != std::string_view::npos) {
        parts.folder = path.substr(0, separator + 1);
        path.remove_prefix(separator + 1);
    }
    const size_t dot = kx::ReverseFindChar(path, '.');
    parts.name = path.substr(0, dot);
    if (dot != std::string_view::npos)
        parts.extension = path.substr(dot);
    return parts;
}

std::string& AppPathStore()
{
    static std::string path;
    return path;
}
std::once_flag g_appPathOnce;

}  // namespace

size_t FindText(std::string_view text, std::string_view needle, size_t from)
{
    for (size_t i = from; i + needle.size() <= text.size(); i += kx::CharLength(text, i))
        if (text.compare(i, needle.size(), needle) == 0)
            return i;
    return std::string_view::npos;
}

std::string TrimBlanks(std::string_view text)
{
    const size_t end = text.find_last_not_of(kBlanks);
    if (end == std::string_view::npos)
        return {};
    const size_t begin = text.find_first_not_of(kBlanks);
    return std::string(text.substr(begin, end + 1 - begin));
}

int SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& parts)
{
    parts.clear();
    size_t start = 0;
    for (size_t found; !separator.empty() && (found = FindText(text, separator, start)) != std::string_view::npos;
         start = found + separator.size())
        parts.emplace_back(text.substr(start, found - start));
    parts.emplace_back(text.substr(start));
    return static_cast<int>(parts.size());
}

int SanitizeFileName(std::string& path)
{
    PathParts parts = SplitPath(path);
    parts.name.resize(FirstPathCharacter(parts.name));
    path = parts.drive + parts.folder + parts.name + parts.extension;
    return 1;
}

bool IsSafeFileName(std::string_view name)
{
    if (name.empty() || name == "..")
        return false;
    for (size_t i = 0; i < name.size(); i += kx::CharLength(name, i)) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || IsPathCharacter(name[i]))
            return false;
    }
    return true;
}

std::string MakeUniqueFileName(const std::string& name)
{
    const std::string candidate = name.empty() || FirstPathCharacter(name) != name.size() ? "临时.tmp" : name;
    if (!kx::PathExists(candidate))
        return candidate;
    const size_t dot = kx::ReverseFindChar(candidate, '.');
    const std::string base = candidate.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : candidate.substr(dot + 1);
    for (int i = 1;; ++i) {
        std::string numbered = kx::Format("%s%i.%s", base.c_str(), i, extension.c_str());
        if (!kx::PathExists(numbered))
            return numbered;
    }
}

void InitAppPath()
{
    std::call_once(g_appPathOnce, [] { AppPathStore() = kx::GetProgramFolder(); });
}

void InitAppPath(std::string_view folder)
{
    std::call_once(g_appPathOnce, [folder] { AppPathStore() = kx::WithTrailingSeparator(folder); });
}

const std::string& GetAppPath()
{
    InitAppPath();
    return AppPathStore();
}
