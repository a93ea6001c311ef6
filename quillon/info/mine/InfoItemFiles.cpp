#include "InfoItemFiles.h"

#include "InfoMineEntry.h"
#include "InfoUserRights.h"

#include <InfoPath.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr UINT kSharedFile = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary;
constexpr UINT kNewFile = CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone | CFile::typeBinary;
constexpr const char* kOpenableTypes[] = {"txt", "htm", "html", "pdf", "doc", "xls"};
constexpr size_t kMaxExtension = 16;

int32_t& ContentCounter()
{
    static int32_t counter = 0;
    return counter;
}

std::string ReadMarkFolder(int32_t serviceNumber, const std::string& folderName)
{
    return GetItemTempFolder(serviceNumber, folderName.empty() ? GetInfoUserRights().userName : folderName);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, UINT flags)
{
    CFile file;
    if (!file.Open(path.c_str(), flags))
        return false;
    bytes.resize(size_t(file.GetLength()));
    return file.Read(bytes.data(), UINT(bytes.size())) == bytes.size();
}

// The extension of the name's last component, letters and digits only; ""
// for anything else, so a server's name never picks the folder or the type.
std::string SafeExtension(const std::string& fileName)
{
    const std::string base = FileNamePart(fileName);
    const size_t dot = base.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    std::string extension = base.substr(dot + 1);
    const bool plain = !extension.empty() && extension.size() <= kMaxExtension &&
                       std::all_of(extension.begin(), extension.end(), [](char c) {
                           return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
                       });
    return plain ? extension : std::string();
}

}  // namespace

std::string GetItemTempFolder(int32_t number, const std::string& name)
{
    if (number <= 0 || name.empty())
        return {};
    const std::string folder =
        GetAppPath() + "Temp\\" + ToSafeFileComponent(name) + "\\" + std::to_string(number) + "\\";
    return EnsureDirectory(folder, true) ? folder : std::string();
}

int LoadReadMarks(ReadMarkMap& marks, int32_t serviceNumber, const std::string& folderName)
{
    marks.clear();
    const std::string folder = ReadMarkFolder(serviceNumber, folderName);
    if (folder.empty())
        return -1;
    std::string bytes;
    if (!ReadWholeFile(folder + std::to_string(serviceNumber) + ".dat", bytes,
                       CFile::modeRead | CFile::shareDenyNone) ||
        bytes.empty())
        return -1;
    std::vector<std::string> lines;
    SplitString(bytes, "\r\n", lines);
    for (const std::string& line : lines)
        if (!line.empty())
            marks[line] = serviceNumber;
    return int(marks.size());
}

int AddReadMark(const std::string& key, int32_t serviceNumber, const std::string& folderName)
{
    if (key.empty())
        return 0;
    const std::string folder = ReadMarkFolder(serviceNumber, folderName);
    if (folder.empty())
        return -1;
    ReadMarkMap marks;
    LoadReadMarks(marks, serviceNumber, folderName);
    if (marks.count(key))
        return 1;
    CFile file;
    if (!file.Open((folder + std::to_string(serviceNumber) + ".dat").c_str(),
                   kSharedFile | CFile::modeCreate | CFile::modeNoTruncate))
        return 0;
    file.SeekToEnd();
    const std::string line = key + "\r\n";
    return file.Write(line.data(), UINT(line.size())) ? 1 : 0;
}

int32_t NextContentFileNumber() { return ContentCounter(); }
void ResetContentFileCounter() { ContentCounter() = 0; }

std::string WriteContentCacheFile(const std::string& text, bool mht)
{
    const std::string path = GetSysPath(SysPathHtml) + std::to_string(ContentCounter()++) + (mht ? ".mht" : ".htm");
    return WriteWholeFile(path, text) ? path : std::string();
}

std::string ReadGradePromptText()
{
    const std::string path = GetSysPath(SysPathSetting) + "Send_UpdateGrade.ini";
    std::string bytes;
    if (!ReadWholeFile(path, bytes, CFile::modeRead | CFile::shareDenyNone)) {
        WriteWholeFile(path, InfoLinkTemplate);
        return InfoLinkTemplate;
    }
    std::vector<std::string> lines;
    SplitString(bytes, "\r\n", lines);
    std::string text;
    for (const std::string& line : lines)
        if (!line.empty() && line[0] != ';' && line.rfind("；", 0) != 0)
            text += line;
    return text.empty() ? std::string(InfoLinkTemplate) : text;
}

std::string WriteGradePromptPage()
{
    std::string page =
        std::string(NoRightText) + "<DIV>  </DIV>\r\n<DIV>  </DIV>\r\n<DIV>  </DIV>" + ReadGradePromptText();
    const auto replaceAll = [&page](const std::string& from, const std::string& to) {
        for (size_t at = FindText(page, from); at != std::string::npos; at = FindText(page, from, at + to.size()))
            page.replace(at, from.size(), to);
    };
    // The longer placeholder first: it starts with the shorter one.
    replaceAll("TMKHTML_Replace_Info_Href", kx::Format("&%s&,%i", "KXINFOQUICKUPDATE", -1));
    replaceAll("TMKHTML_Replace_Info", "马上升级");
    const std::string path = GetSysPath(SysPathHtml) + "UpdateGradeTip.htm";
    return WriteWholeFile(path, page) ? path : std::string();
}

bool IsOpenableAttachment(const std::string& fileName)
{
    const std::string extension = kx::ToLowerAscii(SafeExtension(fileName));
    return std::any_of(std::begin(kOpenableTypes), std::end(kOpenableTypes),
                       [&](const char* type) { return extension == type; });
}

std::string OpenDataAsTempFile(const void* data, size_t length, const std::string& fileName, bool open)
{
    char folder[MAX_PATH] = {};
    if (!GetTempPath(sizeof folder, folder))
        return {};
    const std::string extension = SafeExtension(fileName);
    const std::string suffix = extension.empty() ? std::string() : "." + extension;
    std::string pattern = kx::ToNativePath(std::string(folder) + "attachXXXXXX" + suffix);
    // mkstemps creates the file 0600: received bytes are never executable.
    const int fd = mkstemps(pattern.data(), int(suffix.size()));
    if (fd < 0)
        return {};
    const auto* bytes = static_cast<const char*>(data);
    bool written = true;
    for (size_t done = 0; written && done < length;) {
        const ssize_t step = ::write(fd, bytes + done, length - done);
        written = step > 0;
        done += written ? size_t(step) : 0;
    }
    ::close(fd);
    const std::string path = kx::FromNativePath(pattern);
    if (!written) {
        DeleteFile(path.c_str());
        return {};
    }
    if (open && IsOpenableAttachment(fileName))
        ShellExecute(AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr, "open", path.c_str(), nullptr,
                     nullptr, SW_SHOWNORMAL);
    return path;
}

std::string RecentFavoritesPath() { return GetFavoritesPath("") + kRecentFavoritesFile; }

bool IsClearableFavoritesFile(const std::string& path)
{
    const std::string root = kx::ToLowerAscii(GetInfoDataPath());
    const std::string lowered = kx::ToLowerAscii(path);
    return lowered.size() > root.size() + 4 && lowered.compare(0, root.size(), root) == 0 &&
           lowered.compare(lowered.size() - 4, 4, ".fav") == 0 && FindText(path, "..") == std::string::npos;
}

bool RewriteFavoritesFile(const std::string& path, const std::vector<const InfoMarkRecord*>& records)
{
    CFile file;
    if (!file.Open(path.c_str(), kNewFile))
        return false;
    bool written = true;
    for (const InfoMarkRecord* record : records)
        written = file.Write(record, sizeof *record) && written;
    return written;
}

std::string MakeValidFileName(const std::string& title)
{
    std::string name = title;
    for (size_t i = 0; i < name.size(); i += kx::IsLeadByte(name[i]) && i + 1 < name.size() ? 2 : 1)
        if (std::strchr("/\\:*?\"<>|", name[i]))
            name[i] = '-';
    return name;
}

std::string SavedItemPath(const std::string& chosen, bool browserState)
{
    return chosen + (browserState ? ".htm" : ".txt");
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    CFile file;
    return file.Open(path.c_str(), kNewFile) && file.Write(bytes.data(), UINT(bytes.size()));
}
