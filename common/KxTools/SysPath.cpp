#include "SysPath.h"

#include "ApplicationProfile.h"
#include "MarketRecords.h"
#include "TextTools.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <mutex>

namespace {

struct FolderEntry {
    int kind;
    const char* folder;
};

constexpr FolderEntry kFolders[] = {
    {SysPathBlock, "Block\\"},
    {SysPathSaveDrawInfo, "SaveDrawInfo\\"},
    {SysPathSaveGridInfo, "SaveGridInfo\\"},
    {SysPathSavePageInfo, "SavePageInfo\\"},
    {SysPathSetting, "Setting\\"},
    {SysPathSelfDir, "SelfDir\\"},
    {SysPathSelfMenu, "SelfMenu\\"},
    {SysPathSelfTemp, "SelfTemp\\"},
    {SysPathDownloadTemp, "DownloadDataTemp\\"},
    {SysPathInfoData, "InfoData\\"},
    {SysPathQQBase, "QQBasePath\\"},
    {SysPathMemo, "Memo\\"},
    {SysPathFinancialData, "FinancialData\\"},
    {SysPathHtml, "html\\"},
    {SysPathKeyboard, "Keyboard\\"},
    {SysPathFenshiDat, "FenshiDat\\"},
    {SysPathInitDat, "InitDat\\"},
    {SysPathXiaDan, "XiaDan\\"},
    {SysPathModifiedData, "修改数据\\"},
    {SysPathBlockIndex, "板块指数\\"},
    {SysPathExternDll, "ExternDll\\"},
    {SysPathSplitDir, "SplitDir\\"},
    {SysPathSplitRestoreDir, "SplitRestoreDir\\"},
    {SysPathSplitSetting, "SplitSetting\\"},
    {SysPathMarketBlock, "Block\\"},
    {SysPathFace, "Face\\"},
};
constexpr const char* kDefaultFolder = "Default\\";

const char* FolderOfKind(int kind)
{
    for (const auto& entry : kFolders)
        if (entry.kind == kind)
            return entry.folder;
    return kDefaultFolder;
}

const char* MarketPrefix(uint16_t marketType)
{
    switch (MarketType::ClassOf(marketType)) {
    case MarketType::Securities: return "HQ";
    case MarketType::HongKong: return "GG";
    case MarketType::Futures: return "QH";
    case MarketType::Forex: return "WH";
    default: return "";
    }
}

std::string InfoDataRoot()
{
    static std::mutex lock;
    static std::string cached;
    std::lock_guard guard(lock);
    if (!cached.empty())
        return cached;
    ApplicationProfile* profile = GetApplicationProfile();
    if (!profile)
        return {};
    cached = kx::WithTrailingSeparator(profile->GetProfileString("数据读取路径", "当前缺省资讯数据路径", "wsat"));
    return cached;
}

std::string CreatedFolder(std::string folder)
{
    if (!kx::DirectoryExists(folder))
        kx::CreateFolder(folder);
    return folder;
}

}  // namespace

std::string GetSysPath(int kind, uint16_t marketType)
{
    if (kind == SysPathInfoDataRoot)
        return InfoDataRoot();
    if (kind == SysPathUserDefineIndex)
        return CreatedFolder(GetAppPath() + "UserDefineIndex\\") + "UserDefineIndex.dat";
    const bool marketFolder = kind == SysPathBlock || kind == SysPathMarketBlock;
    return CreatedFolder(GetAppPath() + (marketFolder ? MarketPrefix(marketType) : "") + FolderOfKind(kind));
}

const std::string& GetAdvanceFilePath()
{
    static const std::string path = GetSysPath(SysPathSetting) + "AdvanceFile.cfg";
    return path;
}

bool EnsureDirectory(const std::string& path, bool allLevels)
{
    if (kx::PathExists(path))
        return true;
    if (!allLevels) {
        kx::CreateFolder(path);
        return true;
    }
    return kx::CreateFolderChain(path);
}

bool RemoveFolderTree(const std::string& path)
{
    if (path.empty())
        return false;
    if (!kx::PathExists(path))
        return true;
    std::string folder = path;
    for (size_t i = 0; i < folder.size(); i += kx::CharLength(folder, i))
        if (folder[i] == '/')
            folder[i] = '\\';
    while (!folder.empty() && folder.back() == '\\' && kx::ReverseFindChar(folder, '\\') == folder.size() - 1)
        folder.pop_back();
    folder += '\\';

    CFileFind finder;
    for (BOOL more = finder.FindFile((folder + "*.*").c_str()); more;) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            RemoveFolderTree(finder.GetFilePath());
        } else if (!kx::DeleteFilePath(finder.GetFilePath())) {
            break;
        }
    }
    finder.Close();
    return kx::RemoveFolder(folder);
}
