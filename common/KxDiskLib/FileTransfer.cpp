#include "FileTransfer.h"

#include "InfoFiles.h"
#include "KxDiskWriteData.h"

#include <DownloadConfig.h>
#include <InfoPath.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <vector>

namespace {

std::string BaseOf(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The Setting folder for settings and help files, the download folder else.
std::string TargetFolder(const std::string& fileName)
{
    const std::string extension = kx::ExtensionOf(fileName);
    for (const char* settingExtension : {"cfg", "htm", "ini", "chm"})
        if (kx::EqualsNoCase(extension, settingExtension))
            return GetSysPath(SysPathSetting);
    if (kx::EqualsNoCase(BaseOf(fileName), "sysblock") || kx::EqualsNoCase(fileName, "hkstatic.dat"))
        return GetSysPath(SysPathSetting);
    return GetSysPath(SysPathDownloadTemp);
}

}  // namespace

std::string ConfineReceivedName(const std::string& folder, const std::string& name)
{
    std::string rest = name;
    if (rest.size() >= 2 && rest[1] == ':')
        rest.erase(0, 2);
    std::vector<std::string> parts;
    SplitString(rest, "\\", parts);
    std::string relative;
    bool leading = true;
    for (std::string part : parts) {
        std::vector<std::string> pieces;
        SplitString(part, "/", pieces);
        for (const std::string& piece : pieces) {
            if (piece.empty() && leading)
                continue;
            leading = false;
            if (!IsSafeFileName(piece) || piece == ".")
                return {};
            relative += (relative.empty() ? "" : "\\") + piece;
        }
    }
    if (relative.empty())
        return {};
    const std::string root = kx::WithTrailingSeparator(folder);
    const std::string joined = root + relative;
    if (joined.compare(0, root.size(), root) != 0 || joined.find("\\..") != std::string::npos)
        return {};
    return joined;
}

void SaveReceivedFile(const uint8_t* answer, size_t length)
{
    const InfoAnswerView view(answer, length);
    if (!view.IsValid())
        return;
    const std::string received = view.RemotePath();
    const std::string fileName = FileNamePart(received);
    if (kx::EqualsNoCase(fileName, "welcome.htm"))
        return;
    if (kx::EqualsNoCase(fileName, "curfinance.fin") || kx::EqualsNoCase(fileName, "exright.dat")) {
        if (view.HasData())
            InstallFinanceOrExRights(view.Data(), view.DataLength(), fileName);
        return;
    }
    const std::string folder = TargetFolder(fileName);
    const std::string path = ConfineReceivedName(folder, received);
    if (path.empty()) {
        WriteRunLog("拒绝接收文件:" + received);
        return;
    }
    const size_t separator = kx::ReverseFindSeparator(path);
    EnsureDirectory(path.substr(0, separator + 1), true);
    WriteDownloadState(view.FileState(), path.substr(0, separator + 1), path.substr(separator + 1));
    if (!view.HasData())
        return;
    if (!kx::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(view.Data()),
                                                         view.DataLength()))) {
        ReportError("KxDiskLib", "KxDiskWriteData", 683, path);
        return;
    }
    AfterFileSaved(answer, length);
}
