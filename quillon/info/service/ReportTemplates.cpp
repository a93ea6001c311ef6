#include "ReportTemplates.h"

#include <SysPath.h>

#include <kxplat/FileSystem.h>

std::string GetHtmlTemplate(const std::string& tag, const std::string& fileName)
{
    const std::string path = fileName.empty() ? GetSysPath(SysPathSetting) + "Style_HTML.dat" : fileName;
    std::string bytes;
    if (tag.empty() || !kx::ReadWholeFile(path, bytes))
        return {};
    // The file is text up to its first zero byte.
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    const size_t tagAt = bytes.find(tag);
    if (tagAt == std::string::npos)
        return {};
    const size_t textAt = tagAt + tag.size();
    const size_t endAt = bytes.find("[END]", textAt);
    if (endAt == std::string::npos)
        return {};
    return bytes.substr(textAt, endAt - textAt);
}

int SplitByText(const std::string& text, const std::string& separator, std::vector<std::string>& items)
{
    items.clear();
    if (separator.empty() || text.size() <= separator.size() || text.find(separator) == std::string::npos)
        return 0;
    std::string whole = text;
    if (whole.compare(whole.size() - separator.size(), separator.size(), separator) != 0)
        whole += separator;
    size_t from = 0;
    for (size_t at = whole.find(separator); at != std::string::npos; at = whole.find(separator, from)) {
        items.push_back(whole.substr(from, at - from));
        from = at + separator.size();
    }
    return static_cast<int>(items.size());
}

std::string ReplaceIfPresent(const std::string& text, const std::string& placeholder, const std::string& value)
{
    if (text.empty() || placeholder.empty() || text.find(placeholder) == std::string::npos)
        return text;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, from)) {
        out.append(text, from, at - from);
        out += value;
        from = at + placeholder.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}
