/*
 * Takes the settings text out of a login answer and spreads its sections over several INI files,
 * with some values handed back through out parameters. ApplyServerSettings checks the answer, puts
 * the text into a temporary file for the profile functions to parse, and then chooses a handler by
 * section name. Plain sections are copied key by key, server lists go through CIniProfile, and
 * user rights change the excluded markets. The tree and path files are deleted first, so they hold
 * nothing from an earlier answer.
 */
#include "ServerSettings.h"

#include "IniProfile.h"
#include "MarketHelpers.h"
#include "RunLog.h"
#include "SysPath.h"
#include "TextTools.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

InfoVendorSetter g_infoVendor = nullptr;

constexpr const char* kHomePage = "首页超文本";
constexpr const char* kExternalLinks = "外部超连接设置";
constexpr const char* kServerList = "行情服务器地址";
constexpr const char* kCommentary = "实时解盘";
constexpr const char* kUserRights = "用户权限";
constexpr const char* kInfoRights = "资讯权限";  // read by the information windows
constexpr const char* kInfoPathPrefix = "资讯路径-";
constexpr const char* kResetServersKey = "行情-客户端所有地址和服务器同步";
// A byte offset, so the key words must be GBK in the running program; in UTF-8 the same two
// characters take six bytes.
constexpr size_t kMarketWordBytes = 4;  // two GBK characters before the "-"

// A NUL-separated list as the profile functions return it.
std::vector<std::string> SplitNulList(const std::vector<char>& buffer)
{
    std::vector<std::string> items;
    // An empty item ends the list: A, NUL, BC, NUL, NUL yields A and BC.
    for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1)
        items.emplace_back(p);
    return items;
}

// The settings text, written to a private temporary file in the Setting
// folder so that the profile functions take it apart; removed when done.
class SettingsText {
public:
    bool Create(const char* text, size_t length)
    {
        const std::string folder = GetSysPath(SysPathSetting);
        std::string native = kx::ResolveNativePath(folder);
        if (!native.empty() && native.back() != '/')
            native += '/';
        // mkstemp replaces the six X in place, hence the writable string, and creates the file
        // readable by its owner only. That matters because the text may carry server passwords.
        native += "pushXXXXXX";
        const int fd = mkstemp(native.data());
        if (fd < 0)
            return false;
        // Remembered before the write, so the destructor removes the file even when the write
        // comes up short.
        m_native = native;
        const bool written = ::write(fd, text, length) == static_cast<ssize_t>(length);
        ::close(fd);
        // The profile functions take the platform path while unlink needs the native one, so the
        // generated name is joined to the folder again.
        m_path = folder + native.substr(native.rfind('/') + 1);
        return written;
    }
    // The object is passed by reference throughout; a copy would remove the file at the end of its
    // own life.
    ~SettingsText()
    {
        if (!m_native.empty())
            ::unlink(m_native.c_str());
    }
    const std::string& Path() const { return m_path; }

    std::vector<std::string> Sections() const
    {
        // The buffer starts zeroed, so a call that writes nothing gives an empty list.
        std::vector<char> buffer(1 << 20);
        GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()), m_path.c_str());
        return SplitNulList(buffer);
    }
    std::vector<std::string> Keys(const std::string& section) const
    {
        std::vector<char> buffer(1 << 20);
        // A null key name asks for the names of the section's keys instead of a value.
        GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                m_path.c_str());
        return SplitNulList(buffer);
    }
    // False when the key is missing.
    bool Value(const std::string& section, const std::string& key, std::string& value) const
    {
        // A default that real settings are not expected to contain tells a missing key from one
        // with an empty value.
        static const char* const kMissing = "\x01\x02missing";
        std::vector<char> buffer(1 << 16);
        const DWORD n = GetPrivateProfileString(section.c_str(), key.c_str(), kMissing, buffer.data(),
                                                static_cast<DWORD>(buffer.size()), m_path.c_str());
        value.assign(buffer.data(), n);
        return value != kMissing;
    }

private:
    std::string m_native;
    std::string m_path;
};

// Copies every key with a value of the pushed section into a file's section.
void CopySection(const SettingsText& text, const std::string& from, const std::string& to, const std::string& file,
                 bool skipEmptyValues)
{
    for (const std::string& key : text.Keys(from)) {
        std::string value;
        if (!text.Value(from, key, value) || (skipEmptyValues && value.empty()))
            continue;
        // Existing keys of the target are overwritten and its other keys stay, so a caller that
        // wants a full replacement clears the section or deletes the file beforehand.
        WritePrivateProfileString(to.c_str(), key.c_str(), value.c_str(), file.c_str());
    }
}

// Returns the position of the market word counted from 1, or 0 for other keys. The first dash must
// stand at byte 4: "行情-A" gives 1 and "港股-A" gives 5, while a longer word before the dash gives 0.
int MarketOfServerKey(const std::string& key)
{
    static const char* const words[] = {"行情", "期货", "资讯", "外汇", "港股", "外盘"};
    if (key.find('-') != kMarketWordBytes)
        return 0;
    for (int i = 0; i < 6; ++i)
        if (key.compare(0, kMarketWordBytes, words[i]) == 0)
            return i + 1;
    return 0;
}

// Keeps only the site record: the old file is kept as a backup and the new
// one replaces it whole.
void ResetCommunicationFile(CIniProfile& profile)
{
    const std::string file = profile.GetProfileFileName();
    SiteCommonRecord site{};
    // Read while the old file is still in place, as this record is all that is carried over.
    profile.ReadSiteCommon(site);
    kx::CopyFilePath(file, file + ".bak", false);
    const std::string fresh = file + ".new";
    // Keys left by an interrupted earlier run must not end up in the new file.
    kx::DeleteFilePath(fresh);
    profile.WriteSiteCommon(site, fresh.c_str());
    kx::MovePath(fresh, file, true);
}

void ApplyServerList(const SettingsText& text, const std::string& section)
{
    CIniProfile profile;
    const std::vector<std::string> keys = text.Keys(section);
    // The reset has a pass of its own because its key may stand anywhere in the section; done
    // later, it would discard servers already written.
    for (const std::string& key : keys) {
        if (key.find('-') == kMarketWordBytes && kx::EqualsNoCase(key, kResetServersKey)) {
            ResetCommunicationFile(profile);
            break;
        }
    }
    for (const std::string& key : keys) {
        const int market = MarketOfServerKey(key);
        std::string value;
        // The reset key also starts with a market word and gets this far; without an address and
        // port in its value it is dropped below.
        if (market == 0 || !text.Value(section, key, value))
            continue;
        // The value is address:port, current flag, user, password. "host:8601,1,u,p" stores port
        // 8601 with user u and password p and makes the server current; "host:8601" stores it with
        // empty credentials and leaves the current server alone.
        std::vector<std::string> parts, address;
        SplitString(value, ",", parts);
        if (parts.empty() || SplitString(parts[0], ":", address) < 2)
            continue;
        // A port text without digits converts to 0 and fails the range test.
        const long port = std::strtol(address[1].c_str(), nullptr, 10);
        if (address[0].empty() || port < 1 || port > 65535)
            continue;  // a pushed server needs an address and a usable port
        // The record starts zeroed and each copy stops one byte short of its field, so overlong
        // texts are cut and stay terminated.
        ServerRecord server{};
        std::strncpy(server.key, key.c_str(), sizeof server.key - 1);
        std::strncpy(server.address, address[0].c_str(), sizeof server.address - 1);
        server.port = static_cast<uint16_t>(port);
        if (parts.size() > 2)
            std::strncpy(server.user, parts[2].c_str(), sizeof server.user - 1);
        if (parts.size() > 3)
            std::strncpy(server.password, parts[3].c_str(), sizeof server.password - 1);
        profile.WriteServerRecord(key.c_str(), server);
        if (parts.size() >= 2 && std::atoi(parts[1].c_str()) != 0)
            profile.SetCurrentServer(key.c_str(), market);
    }
}

void ApplyUserRights(const SettingsText& text, const std::string& section, std::vector<std::string>* expressList,
                     std::vector<std::string>* groupList, int* classNumber)
{
    // Cleared first, so a rights section without the restriction key lifts the limits of an
    // earlier login.
    SetExcludedMarkets({});
    std::string value;
    if (!text.Value(section, "限制查看", value))
        return;
    std::set<int> markets;
    std::vector<std::string> items;
    // Entries are separated by "|" and their elements by ";": "market=1;2|class=3" excludes
    // markets 1 and 2 and sets the class number to 3. Express and group elements are appended to
    // the caller's lists, while a repeated class entry replaces the number before it.
    SplitString(value, "|", items);
    for (const std::string& item : items) {
        std::vector<std::string> pair, elements;
        if (SplitString(item, "=", pair) < 2 || pair[1].empty())
            continue;
        SplitString(pair[1], ";", elements);
        for (std::string& element : elements)
            element = TrimBlanks(element);
        const std::string& name = pair[0];
        if (kx::EqualsNoCase(name, "market")) {
            for (const std::string& element : elements)
                markets.insert(std::atoi(element.c_str()));
        } else if (name == "express" && expressList) {
            expressList->insert(expressList->end(), elements.begin(), elements.end());
        } else if (name == "group" && groupList) {
            groupList->insert(groupList->end(), elements.begin(), elements.end());
        } else if (name == "class" && classNumber && !elements.empty()) {
            *classNumber = std::atoi(elements.front().c_str());
        }
    }
    SetExcludedMarkets(std::move(markets));
}

}  // namespace

// Has to be installed before the quote login answer is applied; a null setter switches the hook
// off.
void SetInfoVendorHook(InfoVendorSetter setter) { g_infoVendor = setter; }

std::string GetApplicationProfilePath() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

int ApplyServerSettings(const uint8_t* answer, size_t length, std::string* homePage,
                        std::vector<std::string>* expressList, std::vector<std::string>* groupList, int* classNumber,
                        bool loginAccepted)
{
    constexpr size_t kTextAt = 24;
    // The length test comes first because the fields at 16 and 20 are read from the buffer right
    // after it.
    if (!answer || length < kTextAt || kx::ReadAt<int16_t>(answer, 16) < 0)
        return 0;
    const int32_t n = kx::ReadAt<int32_t>(answer, 20);
    // Returns before any file is touched, so an empty text leaves the earlier settings as they
    // were.
    if (n <= 0)
        return 1;
    // Subtracting from the length, known to be at least 24, avoids an overflowing sum. An answer
    // of 30 bytes can carry a text of at most 6.
    if (static_cast<uint64_t>(n) > length - kTextAt)
        return 0;

    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    const bool quoteLogin = type == kQuoteLoginAnswer;
    SettingsText text;
    // Done before the deletions below, so a failure here keeps the old trees.
    if (!text.Create(reinterpret_cast<const char*>(answer + kTextAt), static_cast<size_t>(n))) {
        ReportError("KxTools", ".\\KxTools", 4971, "严重错误,创建临时文件失败,无法完成初始化操作!");
        return 0;
    }
    if (quoteLogin && g_infoVendor)
        g_infoVendor("", false);

    const std::string setting = GetSysPath(SysPathSetting);
    // Quote logins and other logins have separate file pairs, so neither deletes the other's
    // trees.
    const std::string treeFile = setting + (quoteLogin ? "InfoTree.ini" : "baseinfotree.ini");
    const std::string pathsFile = setting + (quoteLogin ? "infopath.ini" : "secrettree.ini");
    const std::string commentaryFile = setting + "serversetting.ini";
    // The type goes into the name in decimal: 0x0102 gives the suffix "-258", which keeps the
    // settings of different servers apart in one file.
    const std::string commentarySection = kx::Format("%s-%d", kCommentary, type);
    const std::string appProfile = GetApplicationProfilePath();
    kx::DeleteFilePath(treeFile);
    kx::DeleteFilePath(pathsFile);

    for (const std::string& name : text.Sections()) {
        // Leading blanks are ignored for the comparison only; lookups keep using the name as it
        // stands in the text. The min turns an all-blank name into an empty one, where substr
        // would otherwise throw.
        const std::string section = name.substr(std::min(name.find_first_not_of(" \t"), name.size()));
        if (section == kHomePage) {
            std::string value;
            if (text.Value(name, kHomePage, value)) {
                WritePrivateProfileString(kHomePage, kHomePage, value.c_str(), appProfile.c_str());
                if (homePage)
                    *homePage = value;
            }
        } else if (section == kExternalLinks) {
            // A null key removes the whole section, so links that are no longer sent disappear.
            WritePrivateProfileString(kExternalLinks, nullptr, nullptr, appProfile.c_str());
            CopySection(text, name, kExternalLinks, appProfile, true);
        } else if (section == "标题按钮" || section == "用户分组" || section == kInfoRights) {
            // Named here so that they do not fall through to the last branch and land in the tree
            // file.
            continue;
        } else if (section == kServerList) {
            // Tested inside the branch, so a refused login's server list is dropped and not copied
            // into the tree file.
            if (loginAccepted)
                ApplyServerList(text, name);
        } else if (section == kCommentary) {
            WritePrivateProfileString(commentarySection.c_str(), nullptr, nullptr, commentaryFile.c_str());
            CopySection(text, name, commentarySection, commentaryFile, false);
        } else if (section == kUserRights) {
            ApplyUserRights(text, name, expressList, groupList, classNumber);
        } else if (section.rfind(kInfoPathPrefix, 0) == 0) {
            // The rest of the name after the prefix becomes the section name.
            CopySection(text, name, section.substr(std::strlen(kInfoPathPrefix)), pathsFile, false);
        } else {
            CopySection(text, name, section, treeFile, false);
        }
    }
    // Runs after the last write, when the files exist; if no section went to one of them, the call
    // has no effect on it.
    for (const std::string& file : {treeFile, pathsFile})
        ::chmod(kx::ResolveNativePath(file).c_str(), S_IRUSR | S_IWUSR);
    return 1;
}
