// The program's folder table, folder creation and removal.
#pragma once

#include <cstdint>
#include <string>

// Folder kinds of GetSysPath.
enum SysPathKind : int {
    SysPathBlock = 0,  // market prefix + "Block\"
    SysPathSaveDrawInfo = 1,
    SysPathSaveGridInfo = 2,
    SysPathSavePageInfo = 3,
    SysPathSetting = 4,
    SysPathSelfDir = 5,
    SysPathSelfMenu = 6,
    SysPathSelfTemp = 7,
    SysPathDownloadTemp = 8,
    SysPathInfoData = 10,
    SysPathInfoDataRoot = 11,  // from the application profile
    SysPathQQBase = 12,
    SysPathMemo = 13,
    SysPathFinancialData = 14,
    SysPathHtml = 15,
    SysPathKeyboard = 16,
    SysPathUserDefineIndex = 17,  // a file, not a folder
    SysPathFenshiDat = 18,
    SysPathInitDat = 19,
    SysPathXiaDan = 20,
    SysPathModifiedData = 21,
    SysPathBlockIndex = 22,
    SysPathExternDll = 23,
    SysPathSplitDir = 24,
    SysPathSplitRestoreDir = 25,
    SysPathSplitSetting = 26,
    SysPathMarketBlock = 27,  // market prefix + "Block\"
    SysPathFace = 28,
};

// The folder of a kind under the program folder, with its trailing "\",
// created (last level) when missing. Unknown kinds give "Default\".
std::string GetSysPath(int kind, uint16_t marketType = 0);
// "Setting\AdvanceFile.cfg" in the program folder.
const std::string& GetAdvanceFilePath();

// True when the path exists afterwards; with allLevels every missing folder
// of the chain is made. One level reports true without checking.
bool EnsureDirectory(const std::string& path, bool allLevels);
// Removes a folder with everything in it; a file that cannot be deleted stops
// the walk. An empty path gives false, a missing one true.
bool RemoveFolderTree(const std::string& path);
