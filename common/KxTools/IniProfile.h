// The communication settings file Setting\Communication.ini: the profile
// store, the records kept in it two letters per byte, the server lists, the
// keyed login and proxy lists, the browser's proxy and the dial-up binding.
#pragma once

#include "CommRecords.h"

#include <kxplat/DynamicLibrary.h>

#include <string>
#include <vector>

// Market numbers of the settings: 1 quote ... 6 foreign markets, 7 trading;
// 20 matches every entry.
constexpr int kAnyServerMarket = 20;
constexpr const char* kSiteCommonSection = "站点公共信息";
constexpr const char* kQuoteSiteSection = "行情站点信息";

// Reads a record stored as letters: clears it, then fills at most length
// bytes. Returns the number of letters read (0: missing or empty).
int ReadProfileStruct(const char* section, const char* key, void* buffer, size_t length, const char* file);
bool WriteProfileStruct(const char* section, const char* key, const void* bytes, size_t length, const char* file);

// The registry key of the browser settings (ProxyEnable, ProxyServer).
extern const char* const kBrowserSettingsKey;
// The proxy of the browser settings; type 1 HTTP, 0 socket, -1 either.
constexpr int kEitherProxyType = -1;
bool ReadBrowserProxy(ProxySettings& proxy, int type);
// The browser's automatic dial-up: true when it is on, with the NoNetAutodial
// value and the entry name it dials.
bool ReadBrowserDialup(int& automaticDial, std::string& entryName);

// The dial-up functions, bound by CIniProfile::LoadRasApi; null while unbound.
struct RasApi {
    FARPROC enumEntries, getEntryDialParams, setEntryDialParams, dial, hangUp, getErrorString, enumConnections,
        getConnectStatus;
};
const RasApi& GetRasApi();
// Puts another provider's entry points into the slots (until the next load).
void PlaceRasApi(const RasApi& api);

class CIniProfile {
public:
    CIniProfile();
    virtual ~CIniProfile();
    CIniProfile(const CIniProfile&) = delete;
    CIniProfile& operator=(const CIniProfile&) = delete;

    virtual int GetProfileInt(const char* section, const char* key, int defaultValue);
    virtual bool WriteProfileInt(const char* section, const char* key, int value);
    virtual std::string GetProfileString(const char* section, const char* key, const char* defaultValue);
    virtual bool WriteProfileString(const char* section, const char* key, const char* text);
    virtual bool GetProfileBinary(const char* section, const char* key, std::vector<uint8_t>& bytes);
    virtual bool WriteProfileBinary(const char* section, const char* key, const void* bytes, size_t length);
    // The Setting folder followed by "Communication.ini", computed once.
    virtual std::string GetProfileFileName();

    // A null file means GetProfileFileName. A missing file reads as success
    // and leaves the record alone.
    bool ReadSiteCommon(SiteCommonRecord& site, const char* file = nullptr);
    bool WriteSiteCommon(const SiteCommonRecord& site, const char* file = nullptr);
    bool ReadServerRecord(const char* key, ServerRecord& server, int market, const char* file = nullptr);
    bool WriteServerRecord(const char* key, const ServerRecord& server, const char* file = nullptr);
    int GetServerNames(std::vector<std::string>& names, int market, const char* file = nullptr);
    static std::string GetCurrentServerName(const SiteCommonRecord& site, int market);
    bool SetCurrentServer(const char* key, int market, const char* file = nullptr);
    bool LoadCurrentServer(ConnectParams& params, int market, SiteCommonRecord* site, const char* file = nullptr);
    bool PickRandomServer(ServerRecord& server, int market, const char* file = nullptr);
    // The entry after the current one, the first after the last; false when
    // the current key is not listed (the record is left alone).
    bool NextServer(const char* currentKey, ServerRecord& server, int market, const char* file = nullptr);

    // Keyed lists of a section; entry -1 reads entry 0 of the section that
    // "<prefix>_Cur_Server" names.
    int ReadServerEntry(const char* section, ServerEntry& entry, int number);
    bool ReadUserLogin(const char* section, UserLogin& login, int number);
    int ReadProxySettings(const char* section, ProxySettings* proxy);

    bool LoadRasApi();
    void FreeRasApi();

private:
    std::string FileOrProfile(const char* file);
    std::string KeyedName(const char* format, int number = 0) const;
    // The section the keyed lists are read from and the entry number in it.
    std::string ListSection(const char* section, int& number);

    HMODULE m_rasLibrary;
    std::string m_fileName;
};

// The main-login market: the sum of the site record's main-login flags; 1
// when the record cannot be read.
int GetSiteSwitchCount();
