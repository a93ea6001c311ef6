#include "IniProfile.h"

#include "LetterCodec.h"
#include "RunLog.h"
#include "SysPath.h"
#include "TextTools.h"
#include "WriteReadStandardConfig.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Registry.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

constexpr const char* kListPrefix = "Socket/Http/Https";
constexpr const char* kProfileFileName = "Communication.ini";
constexpr const char* kProxyKeyPrefix = "代理";
constexpr const char* kUseBrowserKey = "使用IE网络设置";
constexpr DWORD kRecordLetters = 4096;  // at most 4095 letters are read
constexpr int kDefaultServerPort = 8001;
constexpr int kDefaultProxyPort = 1080;
constexpr size_t kCurrentServerKeyBytes = 128;

constexpr const char* kMarketWords[] = {"行情", "期货", "资讯", "外汇", "港股", "外盘", "交易"};

const char* MarketWord(int market)
{
    return market >= 1 && market <= 7 ? kMarketWords[market - 1] : nullptr;
}

template <size_t N>
bool FieldEmpty(const char (&field)[N])
{
    return field[0] == '\0';
}

// The settings hold logins: a new file is readable by its owner only, and
// every later write keeps the file's permission bits.
void CreatePrivateFile(const char* file)
{
    if (!file || kx::PathExists(file))
        return;
    const int fd = ::open(kx::ResolveNativePath(file).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

uint8_t ByteSum(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

// Moves the proxy of the old layout into the proxy block.
void MigrateOldProxy(SiteCommonRecord& site)
{
    site.proxyBlockMarker = 1;
    std::memcpy(site.defaultProxy.user, site.oldProxyUser, sizeof site.oldProxyUser);
    std::memcpy(site.defaultProxy.password, site.oldProxyPassword, sizeof site.oldProxyPassword);
    std::memset(site.defaultProxy.address, 0, sizeof site.defaultProxy.address);
    std::memcpy(site.defaultProxy.address, site.oldProxyAddress, strnlen(site.oldProxyAddress, sizeof site.oldProxyAddress));
    site.defaultProxy.port = site.oldProxyPort;
    site.defaultProxy.type = site.oldProxyType;
}

template <size_t N>
void StoreText(char (&field)[N], std::string_view text)
{
    std::memset(field, 0, N);
    kx::CopyTruncated(field, N, text);
}

RasApi g_ras{};

void ReportRegistryError(int line, const char* description)
{
    ReportError("KxTools", ".\\KxTools", line, description);
}

// An open registry key that closes itself.
class RegistryKey {
public:
    ~RegistryKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    HKEY* Out() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key;
};

bool ParseBrowserProxy(std::string text, ProxySettings& proxy, int type)
{
    std::vector<std::string> items;
    if (SplitString(text, ";", items) > 1) {
        const char* wanted = type == 1 ? "http" : "sockets";
        const auto item = std::find_if(items.begin(), items.end(),
                                       [wanted](const std::string& i) { return FindText(i, wanted) != std::string::npos; });
        if (item == items.end())
            return false;
        text = *item;
    }
    const size_t equals = kx::FindChar(text, '=');
    if (equals != std::string::npos)
        text.erase(0, equals + 1);
    std::vector<std::string> parts;
    if (SplitString(text, ":", parts) != 2)
        return false;
    proxy.type = type;
    proxy.address = parts[0];
    proxy.port = std::atoi(parts[1].c_str());
    return true;
}

}  // namespace

const char* const kBrowserSettingsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

int ReadProfileStruct(const char* section, const char* key, void* buffer, size_t length, const char* file)
{
    std::memset(buffer, 0, length);
    std::string letters(kRecordLetters, '\0');
    const DWORD read = GetPrivateProfileString(section, key, "", letters.data(), kRecordLetters, file);
    if (read == 0)
        return 0;
    letters.resize(read);
    std::vector<uint8_t> bytes(read / 2 + 1);
    const size_t decoded = DecodeLetterText(letters, bytes.data());
    std::memcpy(buffer, bytes.data(), std::min(decoded, length));
    return static_cast<int>(read);
}

bool WriteProfileStruct(const char* section, const char* key, const void* bytes, size_t length, const char* file)
{
    CreatePrivateFile(file);
    return WritePrivateProfileString(section, key, EncodeLetterText(bytes, length).c_str(), file);
}

bool ReadBrowserProxy(ProxySettings& proxy, int type)
{
    RegistryKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kBrowserSettingsKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
        ReportRegistryError(4045, "open regedit HKEY_CURRENT_USER error");
        return false;
    }
    DWORD enabled = 0;
    DWORD size = sizeof enabled;
    if (RegQueryValueEx(key.Get(), "ProxyEnable", nullptr, nullptr, reinterpret_cast<BYTE*>(&enabled), &size) !=
        ERROR_SUCCESS) {
        ReportRegistryError(4055, "RegQueryValueEx regedit HKEY_CURRENT_USER - ProxyEnable error");
        return false;
    }
    if (enabled == 0)
        return false;
    if (type == kEitherProxyType)
        return ReadBrowserProxy(proxy, 1) || ReadBrowserProxy(proxy, 0);

    constexpr const char* kServerError = "RegQueryValueEx regedit HKEY_CURRENT_USER - ProxyServer error";
    size = 0;
    if (RegQueryValueEx(key.Get(), "ProxyServer", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
        ReportRegistryError(4081, kServerError);
        return false;
    }
    std::string text(size, '\0');
    if (RegQueryValueEx(key.Get(), "ProxyServer", nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS) {
        ReportRegistryError(4097, kServerError);
        return false;
    }
    text.resize(strnlen(text.data(), text.size()));
    return ParseBrowserProxy(text, proxy, type);
}

bool ReadBrowserDialup(int& automaticDial, std::string& entryName)
{
    entryName.clear();
    RegistryKey settings;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kBrowserSettingsKey, 0, KEY_READ, settings.Out()) != ERROR_SUCCESS) {
        ReportRegistryError(4764, "open regedit HKEY_CURRENT_USER error");
        return false;
    }
    DWORD enabled = 0;
    DWORD size = sizeof enabled;
    if (RegQueryValueEx(settings.Get(), "EnableAutodial", nullptr, nullptr, reinterpret_cast<BYTE*>(&enabled), &size) !=
        ERROR_SUCCESS) {
        ReportRegistryError(4776, "RegQueryValueEx regedit HKEY_CURRENT_USER - EnableAutodial error");
        return false;
    }
    if (enabled == 0)
        return false;
    DWORD noNetDial = 0;
    size = sizeof noNetDial;
    if (RegQueryValueEx(settings.Get(), "NoNetAutodial", nullptr, nullptr, reinterpret_cast<BYTE*>(&noNetDial),
                        &size) != ERROR_SUCCESS) {
        ReportRegistryError(4789, "RegQueryValueEx regedit HKEY_CURRENT_USER - NoNetAutodial error");
        return false;
    }
    automaticDial = static_cast<int>(noNetDial);
    RegistryKey remoteAccess;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "RemoteAccess", 0, KEY_READ, remoteAccess.Out()) != ERROR_SUCCESS) {
        ReportRegistryError(4802, "open regedit RemoteAccess error");
        return false;
    }
    constexpr const char* kProfileError = "RegQueryValueEx regedit HKEY_CURRENT_USER - InternetProfile error";
    size = 0;
    if (RegQueryValueEx(remoteAccess.Get(), "InternetProfile", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
        ReportRegistryError(4809, kProfileError);
        return false;
    }
    std::string text(size, '\0');
    if (RegQueryValueEx(remoteAccess.Get(), "InternetProfile", nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()),
                        &size) != ERROR_SUCCESS) {
        ReportRegistryError(4825, kProfileError);
        return false;
    }
    entryName.assign(text.data(), strnlen(text.data(), text.size()));
    return true;
}

const RasApi& GetRasApi()
{
    return g_ras;
}

void PlaceRasApi(const RasApi& api)
{
    g_ras = api;
}

bool ConnectParams::SetServer(const ServerRecord* server, const SiteCommonRecord* site)
{
    if (!server)
        return false;
    std::memcpy(key, server->key, sizeof key);
    std::memcpy(address, server->address, sizeof address);
    port = server->port;
    if (site && site->commonAccount) {
        std::memcpy(user, site->commonUser, sizeof user);
        std::memcpy(password, site->commonPassword, sizeof password);
        loginOption = site->commonSavePassword;
    } else {
        std::memcpy(user, server->user, sizeof user);
        std::memcpy(password, server->password, sizeof password);
        loginOption = server->savePassword;
    }
    return true;
}

CIniProfile::CIniProfile() : m_rasLibrary() {}

CIniProfile::~CIniProfile() = default;

std::string CIniProfile::GetProfileFileName()
{
    if (m_fileName.empty())
        m_fileName = GetSysPath(SysPathSetting) + kProfileFileName;
    return m_fileName;
}

std::string CIniProfile::FileOrProfile(const char* file)
{
    return file ? std::string(file) : GetProfileFileName();
}

int CIniProfile::GetProfileInt(const char* section, const char* key, int defaultValue)
{
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, GetProfileFileName().c_str()));
}

bool CIniProfile::WriteProfileInt(const char* section, const char* key, int value)
{
    return WriteProfileString(section, key, kx::Format("%d", value).c_str());
}

std::string CIniProfile::GetProfileString(const char* section, const char* key, const char* defaultValue)
{
    std::string text(kRecordLetters, '\0');
    const DWORD read = GetPrivateProfileString(section, key, defaultValue ? defaultValue : "", text.data(),
                                               kRecordLetters, GetProfileFileName().c_str());
    text.resize(read);
    return text;
}

bool CIniProfile::WriteProfileString(const char* section, const char* key, const char* text)
{
    const std::string file = GetProfileFileName();
    CreatePrivateFile(file.c_str());
    return WritePrivateProfileString(section, key, text, file.c_str());
}

bool CIniProfile::GetProfileBinary(const char* section, const char* key, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const std::string letters = GetProfileString(section, key, "");
    if (letters.empty())
        return false;
    bytes.resize(letters.size() / 2 + 1);
    bytes.resize(DecodeLetterText(letters, bytes.data()));
    return true;
}

bool CIniProfile::WriteProfileBinary(const char* section, const char* key, const void* bytes, size_t length)
{
    return WriteProfileString(section, key, EncodeUnsignedLetterText(bytes, length).c_str());
}

bool CIniProfile::ReadSiteCommon(SiteCommonRecord& site, const char* file)
{
    const std::string path = FileOrProfile(file);
    if (!kx::FileExists(path))
        return true;
    // A password that was not saved stays the one of this run.
    char keptPassword[sizeof site.commonPassword];
    std::memcpy(keptPassword, site.commonPassword, sizeof keptPassword);
    if (ReadProfileStruct(kSiteCommonSection, kSiteCommonSection, &site, sizeof site, path.c_str()) == 0)
        return false;
    if (!site.commonSavePassword && FieldEmpty(site.commonPassword))
        std::memcpy(site.commonPassword, keptPassword, sizeof keptPassword);
    if (site.proxyBlockMarker == 0)
        MigrateOldProxy(site);
    if (ByteSum(site.mainLogin, sizeof site.mainLogin) == 0)
        site.mainLogin[0] = 1;
    if (!m_rasLibrary)
        LoadRasApi();
    return true;
}

bool CIniProfile::WriteSiteCommon(const SiteCommonRecord& site, const char* file)
{
    SiteCommonRecord stored = site;
    if (!stored.commonSavePassword)
        std::memset(stored.commonPassword, 0, sizeof stored.commonPassword);
    return WriteProfileStruct(kSiteCommonSection, kSiteCommonSection, &stored, sizeof stored,
                              FileOrProfile(file).c_str());
}

bool CIniProfile::ReadServerRecord(const char* key, ServerRecord& server, int market, const char* file)
{
    if (!key || kx::EqualsNoCase(key, kSiteCommonSection) || std::string_view(key).starts_with(kProxyKeyPrefix))
        return false;
    if (ReadProfileStruct(key, key, &server, sizeof server, FileOrProfile(file).c_str()) == 0)
        return false;
    if (market == kAnyServerMarket)
        return true;
    const char* word = MarketWord(market);
    return word && RecordText(server.key).starts_with(word);
}

bool CIniProfile::WriteServerRecord(const char* key, const ServerRecord& server, const char* file)
{
    return WriteProfileStruct(key, key, &server, sizeof server, FileOrProfile(file).c_str());
}

int CIniProfile::GetServerNames(std::vector<std::string>& names, int market, const char* file)
{
    names.clear();
    const std::string path = FileOrProfile(file);
    std::vector<std::string> sections;
    ReadProfileSectionNames(nullptr, sections, path.c_str());
    ServerRecord scratch;
    for (const std::string& section : sections)
        if (ReadServerRecord(section.c_str(), scratch, market, path.c_str()))
            names.push_back(section);
    return static_cast<int>(names.size());
}

std::string CIniProfile::GetCurrentServerName(const SiteCommonRecord& site, int market)
{
    if (market >= 1 && market <= 6)
        return RecordText(site.currentServer[market - 1]);
    if (market == 7)
        return RecordText(site.currentServer7);
    return {};
}

bool CIniProfile::SetCurrentServer(const char* key, int market, const char* file)
{
    SiteCommonRecord site{};
    if (!ReadSiteCommon(site, file))
        return false;
    if (market >= 1 && market <= 6)
        StoreText(site.currentServer[market - 1], key ? key : "");
    return WriteSiteCommon(site, file);
}

bool CIniProfile::LoadCurrentServer(ConnectParams& params, int market, SiteCommonRecord* site, const char* file)
{
    const std::string path = FileOrProfile(file);
    if (!kx::FileExists(path))
        return !FieldEmpty(params.address) && params.port != 0;
    SiteCommonRecord scratchSite{};
    SiteCommonRecord& record = site ? *site : scratchSite;
    if (!ReadSiteCommon(record, path.c_str()))
        return false;
    ServerRecord server;
    if (!ReadServerRecord(GetCurrentServerName(record, market).c_str(), server, market, path.c_str()))
        return false;
    return params.SetServer(&server, &record);
}

bool CIniProfile::PickRandomServer(ServerRecord& server, int market, const char* file)
{
    std::vector<std::string> names;
    if (GetServerNames(names, market, file) == 0)
        return false;
    thread_local std::mt19937 random{std::random_device{}()};
    return ReadServerRecord(names[random() % names.size()].c_str(), server, market, file);
}

bool CIniProfile::NextServer(const char* currentKey, ServerRecord& server, int market, const char* file)
{
    std::vector<std::string> names;
    GetServerNames(names, market, file);
    const auto current = std::find_if(names.begin(), names.end(), [currentKey](const std::string& name) {
        return currentKey && kx::EqualsNoCase(name, currentKey);
    });
    if (current == names.end())
        return false;
    const auto next = std::next(current) == names.end() ? names.begin() : std::next(current);
    ReadServerRecord(next->c_str(), server, market, file);
    return true;
}

std::string CIniProfile::KeyedName(const char* format, int number) const
{
    return kx::Format(format, kListPrefix, number);
}

std::string CIniProfile::ListSection(const char* section, int& number)
{
    if (number != -1)
        return section ? section : "";
    number = 0;
    return kx::Truncate(GetProfileString(section, KeyedName("%s_Cur_Server").c_str(), ""), 127);
}

int CIniProfile::ReadServerEntry(const char* section, ServerEntry& entry, int number)
{
    const std::string list = ListSection(section, number);
    entry.name = GetProfileString(list.c_str(), KeyedName("%s_Name%d", number).c_str(), "");
    entry.address = GetProfileString(list.c_str(), KeyedName("%s_Address%d", number).c_str(), "");
    if (entry.address.empty())
        return -1;
    entry.port = GetProfileInt(list.c_str(), KeyedName("%s_Port%d", number).c_str(), kDefaultServerPort);
    entry.virtualPath = GetProfileString(list.c_str(), KeyedName("%s_HttpVirtualPath%d", number).c_str(), "");
    return number;
}

bool CIniProfile::ReadUserLogin(const char* section, UserLogin& login, int number)
{
    const std::string list = ListSection(section, number);
    login.user = GetProfileString(list.c_str(), KeyedName("%s_UserID%d", number).c_str(), "");
    if (login.user.empty())
        return true;
    login.passwordSaved = GetProfileInt(list.c_str(), KeyedName("%s_SavePwd%d", number).c_str(), 0);
    if (!login.passwordSaved) {
        login.password.clear();
        return true;
    }
    const std::string stored = GetProfileString(list.c_str(), KeyedName("%s_Pwd%d", number).c_str(), "");
    if (!stored.empty())
        login.password = UnscramblePassword(stored);
    return true;
}

int CIniProfile::ReadProxySettings(const char* section, ProxySettings* proxy)
{
    if (!proxy)
        return 0;
    if (GetProfileInt(kQuoteSiteSection, kUseBrowserKey, 0) == 1)
        return ReadBrowserProxy(*proxy, kEitherProxyType);
    const int useProxy = GetProfileInt(section, KeyedName("%s_UseProxy").c_str(), 0);
    proxy->address = GetProfileString(section, KeyedName("%s_ProxyAddr").c_str(), "");
    proxy->port = GetProfileInt(section, KeyedName("%s_ProxyPort").c_str(), kDefaultProxyPort);
    proxy->user = GetProfileString(section, KeyedName("%s_ProxyUser").c_str(), "");
    proxy->type = GetProfileInt(section, KeyedName("%s_ProxyType").c_str(), 0);
    const std::string stored = GetProfileString(section, KeyedName("%s_ProxyPwd").c_str(), "");
    if (!proxy->user.empty() && !stored.empty())
        proxy->password = UnscramblePassword(stored);
    return useProxy;
}

bool CIniProfile::LoadRasApi()
{
    g_ras = {};
    m_rasLibrary = LoadLibrary("RasAPI32.DLL");
    if (!m_rasLibrary)
        return false;
    const std::pair<FARPROC*, const char*> bindings[] = {
        {&g_ras.enumEntries, "RasEnumEntriesA"},
        {&g_ras.getEntryDialParams, "RasGetEntryDialParamsA"},
        {&g_ras.setEntryDialParams, "RasSetEntryDialParamsA"},
        {&g_ras.dial, "RasDialA"},
        {&g_ras.hangUp, "RasHangUpA"},
        {&g_ras.getErrorString, "RasGetErrorStringA"},
        {&g_ras.enumConnections, "RasEnumConnectionsA"},
        {&g_ras.getConnectStatus, "RasGetConnectStatusA"},
    };
    for (const auto& [slot, name] : bindings) {
        *slot = GetProcAddress(m_rasLibrary, name);
        if (!*slot) {
            FreeRasApi();
            return false;
        }
    }
    return true;
}

void CIniProfile::FreeRasApi()
{
    if (m_rasLibrary)
        FreeLibrary(m_rasLibrary);
    m_rasLibrary = HMODULE();
    g_ras = {};
}

int GetSiteSwitchCount()
{
    CIniProfile profile;
    SiteCommonRecord site{};
    if (!profile.ReadSiteCommon(site))
        return 1;
    return ByteSum(site.mainLogin, sizeof site.mainLogin);
}
