// The records of the communication settings file and the connect record that
// the program hands to the communication library. All byte-packed; text
// fields are NUL-padded GBK. Reserved bytes are kept as read.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>
#include <string>

#pragma pack(push, 1)

// A proxy entry of the settings file (its own entries live under keys that
// begin with "代理"); the site record carries a copy of the default one.
struct ProxyRecord {
    char user[64];
    char password[64];
    char address[128];
    int32_t port;
    int32_t type;  // 0 SOCKS4, 1 HTTP CONNECT, 2 SOCKS5, 3 HTTP GET tunnel, 5 SOCKS4A
};
static_assert(sizeof(ProxyRecord) == 264);

struct SiteCommonRecord {
    char currentServer[6][128];  // current-server key of markets 1..6
    uint8_t autoConnect;         // start every connection's timer at once
    uint8_t commonAccount;       // log every server in with the common user
    uint8_t autoSelectSite[6];   // markets 1..6
    uint8_t mainLogin[6];        // their sum is the main-login market
    uint8_t chooseFastestSite;
    uint8_t reconnectOnBreak;
    uint8_t useBrowserSettings;
    uint8_t useDialUp;
    char dialEntry[128];
    uint8_t useProxy;
    char oldProxyUser[64];
    char oldProxyPassword[64];
    char oldProxyAddress[17];
    int32_t oldProxyPort;
    int32_t oldProxyType;
    char commonUser[64];
    char commonPassword[64];
    uint8_t commonSavePassword;  // also whether the common password is stored
    uint8_t loginWindowState;
    uint8_t saveUserName;
    uint8_t providerIndex;
    uint8_t askProvider;
    uint8_t reserved1201[2];
    uint8_t autoSelectSite7;
    uint8_t mainLogin7;
    uint8_t tradeServerRow;
    int32_t tradeWindow;
    int32_t proxyBlockMarker;  // 0: only the old proxy fields are filled
    ProxyRecord defaultProxy;
    char currentServer7[128];
};
static_assert(sizeof(SiteCommonRecord) == 1606);
static_assert(offsetof(SiteCommonRecord, dialEntry) == 786);
static_assert(offsetof(SiteCommonRecord, commonUser) == 1068);
static_assert(offsetof(SiteCommonRecord, commonSavePassword) == 1196);
static_assert(offsetof(SiteCommonRecord, tradeWindow) == 1206);
static_assert(offsetof(SiteCommonRecord, defaultProxy) == 1214);

// One server entry, stored with section = key = its entry key. Its first 486
// bytes have the layout of ConnectParams.
struct ServerRecord {
    char key[128];  // market word, "-", entry name
    char transports[64];
    uint8_t savePassword;
    char user[64];
    char password[64];
    uint8_t reserved321[17];
    uint16_t port;
    uint8_t reserved340[10];
    uint8_t providerIndex;
    uint8_t reserved351[7];
    char address[128];
    uint8_t reserved486[2];
    uint16_t userChanged;  // trade entries created or changed by the user
    uint8_t reserved490[340];
};
static_assert(sizeof(ServerRecord) == 830);
static_assert(offsetof(ServerRecord, address) == 358);

// The connect record owned by the caller of the communication library.
// Slots that held addresses on the original platform are 32-bit ids here.
struct ConnectParams {
    char key[128];
    char transports[64];
    uint8_t loginOption;  // the save-password flag of the server or site
    char user[64];
    char password[64];
    uint8_t reserved321[17];
    uint16_t port;
    uint16_t flags;
    HWND ownerWindow;
    uint32_t handleVariable;  // where the library stores the session handle
    uint8_t reserved350[2];
    uint16_t saveMarker;
    int32_t callerKey;
    char address[128];
    uint16_t statusNumber;
    uint8_t reserved488[2];
    uint16_t extraLength;
    uint32_t extraData;
    uint8_t reserved496[332];

    // Takes key, address and port of the server, and the login of the site's
    // common account when it has one, else the server's. False for no server.
    bool SetServer(const ServerRecord* server, const SiteCommonRecord* site);
};
static_assert(sizeof(ConnectParams) == 828);
static_assert(offsetof(ConnectParams, callerKey) == 354);
static_assert(offsetof(ConnectParams, extraData) == 492);

#pragma pack(pop)

// A proxy as the sessions use it.
struct ProxySettings {
    std::string user;
    std::string password;
    std::string address;
    int32_t port = 0;
    int32_t type = 0;
    std::string authorization;  // made at the first tunnel request
};

struct ServerEntry {
    std::string name;
    std::string address;
    std::string virtualPath;
    int port = 0;
};

struct UserLogin {
    std::string user;
    std::string password;
    int passwordSaved = 0;
};
