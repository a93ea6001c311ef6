#include "UpdateCheck.h"

#include "KxChildFrame.h"

#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <cstdlib>

namespace {

constexpr const char* kVersionFile = "clientversion.ini";
constexpr const char* kDefaultSettingsVersion = "4.00.00.00";
// The tag's kind letter and the two characters after it are not part of the version.
constexpr size_t kTagVersionStart = 3;

// False without the file or the section.
bool ReadVersionSection(const char* section, const std::string& file, std::vector<VersionEntry>& entries)
{
    std::vector<std::string> keys;
    if (!ReadProfileSectionNames(section, keys, file.c_str()) || keys.empty())
        return false;
    for (const std::string& key : keys) {
        std::string value;
        ReadProfileStringTo(section, key.c_str(), value, file.c_str());
        entries.emplace_back(key, value);
    }
    return true;
}

std::vector<std::string> SplitVersion(const std::string& version)
{
    std::vector<std::string> parts;
    SplitString(version, ".", parts);
    return parts;
}

// The installed version of a listed file; empty when the module is not there.
std::string LocalVersionOf(const std::string& name, const std::vector<ModuleVersionRecord>& modules)
{
    const size_t dot = name.find('.');
    const std::string extension = dot == std::string::npos ? name : name.substr(dot + 1);
    if (!kx::EqualsNoCase(extension, "dll") && !kx::EqualsNoCase(extension, "exe")) {
        if (!IsSafeFileName(name))
            return kDefaultSettingsVersion;
        std::string version;
        const std::string path = GetSysPath(SysPathSetting) + name;
        if (!ReadProfileStringTo("站点公共信息", "当前版本号", version, path.c_str()))
            version = kDefaultSettingsVersion;
        return version;
    }
    for (const ModuleVersionRecord& module : modules)
        if (ModuleMatchesVersionKey(module.strFileName, name)) {
            const std::string tag = module.szVersion;
            return tag.size() > kTagVersionStart ? tag.substr(kTagVersionStart) : std::string();
        }
    return {};
}

bool NeedsUpdate(const VersionEntry& entry, const std::vector<ModuleVersionRecord>& modules)
{
    const std::string name = TrimBlanks(entry.key);
    if (kx::EqualsNoCase(name, "Communication.ini"))
        return false;  // the site's own connection settings are never replaced
    const std::string local = LocalVersionOf(name, modules);
    return local.empty() || IsOfferedVersionNewer(local, entry.Value());
}

}  // namespace

std::vector<ModuleVersionRecord> ScanProgramModules(const std::string& folder)
{
    // The program file first, then the libraries beside it: the order the
    // version keys ("*.exe", then "*.dll") are matched in.
    std::vector<ModuleVersionRecord> modules;
    ScanModuleVersions(kx::GetProgramFilePath(), &modules);
    ScanModuleVersions(folder + "*.so", &modules);
    return modules;
}

ModuleScanner& CurrentModuleScanner()
{
    static ModuleScanner scanner = &ScanProgramModules;
    return scanner;
}

bool IsOfferedVersionNewer(const std::string& local, const std::string& offered)
{
    const std::vector<std::string> have = SplitVersion(local);
    const std::vector<std::string> offer = SplitVersion(offered);
    if (have.size() != offer.size())
        return true;
    for (size_t i = 0; i < have.size(); ++i) {
        const double mine = std::atof(have[i].c_str());
        const double theirs = std::atof(offer[i].c_str());
        if (mine != theirs)
            return mine < theirs;
    }
    return false;
}

bool ModuleMatchesVersionKey(const std::string& moduleFile, const std::string& key)
{
    const std::string lower = kx::ToLowerAscii(key);
    const size_t dot = lower.rfind('.');
    const std::string stem = dot == std::string::npos ? lower : lower.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : lower.substr(dot + 1);
    const std::string file = kx::ToLowerAscii(moduleFile);
    if (extension == "dll")
        return file == lower || file == "lib" + stem + ".so";
    if (extension == "exe")
        return file == lower || file == stem;
    return file == lower;
}

int CKxChildFrame::CheckForUpdate(const UpdateCheckRequest& request)
{
    const std::string file = GetSysPath(SysPathSetting) + kVersionFile;
    std::vector<VersionEntry> versions;
    if (!ReadVersionSection("version", file, versions)) {
        if (request.IsUserAsked())
            MessageBox(m_hWnd, "所连接的服务器目前不支持自动升级或网络传输失败！", "自动升级失败", MB_ICONINFORMATION);
        return 0;
    }
    std::vector<VersionEntry> minimums;
    ReadVersionSection("最低版本", file, minimums);
    const ModuleScanner& scan = CurrentModuleScanner();
    std::vector<ModuleVersionRecord> modules = scan ? scan(GetAppPath()) : std::vector<ModuleVersionRecord>();

    std::vector<std::string> needed;
    for (const VersionEntry& entry : versions)
        if (NeedsUpdate(entry, modules))
            needed.push_back(entry.key);
    if (needed.empty()) {
        if (request.IsUserAsked())
            MessageBox(m_hWnd, "您的程序已经是最新版本，无需升级！", "自动升级提示", MB_ICONINFORMATION);
        return 0;
    }
    std::vector<std::string> extra;
    ReadProfileSectionNames("EXTRA", extra, file.c_str());
    needed.insert(needed.end(), extra.begin(), extra.end());

    UpdateHandOver& handOver = UpdateHandOverData();
    handOver.versions = std::move(versions);
    handOver.minimums = std::move(minimums);
    handOver.modules = std::move(modules);
    handOver.files = std::move(needed);
    StartUpdateThread(this);
    return 1;
}
