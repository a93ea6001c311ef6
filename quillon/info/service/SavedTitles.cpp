#include "SavedTitles.h"

#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <algorithm>

namespace savedtitles {

constexpr char kSection[] = "SendInfoSaveTitle";
constexpr char kKey[] = "SaveTitle";
constexpr char kSeparators[] = ";,?.";
constexpr size_t kValueBytes = 8192;

std::string ProfilePath() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

}  // namespace savedtitles

std::vector<std::string> ParseSavedTitles(const std::string& value)
{
    std::vector<std::string> titles;
    std::string piece;
    bool quoted = false;
    auto finish = [&] {
        std::string title = TrimBlanks(piece);
        if (!title.empty() && title.back() == '"')
            title.pop_back();
        if (!title.empty() && title.front() == '"')
            title.erase(0, 1);
        title = TrimBlanks(title);
        if (!title.empty() && titles.size() < kMaxSavedTitles)
            titles.push_back(title);
        piece.clear();
    };
    for (size_t i = 0; i < value.size(); i += kx::CharLength(value, i)) {
        const size_t width = kx::CharLength(value, i);
        if (width == 1 && value[i] == '"')
            quoted = !quoted;
        if (width == 1 && !quoted && std::strchr(savedtitles::kSeparators, value[i]))
            finish();
        else
            piece.append(value, i, width);
    }
    finish();
    return titles;
}

std::vector<std::string> AddSavedTitle(std::vector<std::string> titles, const std::string& title)
{
    const std::string trimmed = TrimBlanks(title);
    if (trimmed.empty())
        return titles;
    titles.erase(std::remove(titles.begin(), titles.end(), trimmed), titles.end());
    titles.insert(titles.begin(), trimmed);
    if (titles.size() > kMaxSavedTitles)
        titles.resize(kMaxSavedTitles);
    return titles;
}

std::string FormatSavedTitles(const std::vector<std::string>& titles)
{
    std::string value = savedtitles::kSeparators;
    for (const std::string& title : titles)
        value += "\"" + title + "\"" + savedtitles::kSeparators;
    return value;
}

std::vector<std::string> LoadSavedTitles()
{
    std::string value(savedtitles::kValueBytes, '\0');
    const DWORD length = GetPrivateProfileString(savedtitles::kSection, savedtitles::kKey, "", value.data(),
                                                 DWORD(value.size()), savedtitles::ProfilePath().c_str());
    value.resize(length);
    if (value.empty()) {
        WritePrivateProfileString(savedtitles::kSection, savedtitles::kKey, "", savedtitles::ProfilePath().c_str());
        return {};
    }
    return ParseSavedTitles(value);
}

void StoreSavedTitles(const std::vector<std::string>& titles)
{
    WritePrivateProfileString(savedtitles::kSection, savedtitles::kKey, FormatSavedTitles(titles).c_str(),
                              savedtitles::ProfilePath().c_str());
}
