// The records and entry points of the dial-up functions, as the binding of
// the settings store holds them. Every call goes through the binding's slot
// and is skipped while the slot is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace commlet {

using HRASCONN = uint32_t;

#pragma pack(push, 1)
struct RasEntryName {
    uint32_t size;
    char entryName[257];
    uint8_t reserved261[3];
    uint32_t flags;
    char phoneBookPath[261];
    uint8_t reserved529[3];
};
static_assert(sizeof(RasEntryName) == 532);

struct RasDialParams {
    uint32_t size;
    char entryName[257];
    char phoneNumber[129];
    char callbackNumber[129];
    char userName[257];
    char password[257];
    char domain[16];
    uint8_t reserved1049[3];
    uint32_t subEntry;
    uint32_t callbackId;
};
static_assert(sizeof(RasDialParams) == 1060);
static_assert(offsetof(RasDialParams, phoneNumber) == 261);
static_assert(offsetof(RasDialParams, userName) == 519);
static_assert(offsetof(RasDialParams, password) == 776);
#pragma pack(pop)

#pragma pack(push, 1)
struct RasConn {
    uint32_t size;
    HRASCONN connection;
    char entryName[257];
    char deviceType[17];
    char deviceName[129];
    uint8_t reserved407[1];
    char phoneBook[260];
    uint32_t subEntry;
    uint8_t entryGuid[16];
};
static_assert(sizeof(RasConn) == 692);

struct RasConnStatus {
    uint32_t size;
    uint32_t state;
    uint32_t error;
    char deviceType[17];
    char deviceName[129];
};
#pragma pack(pop)
static_assert(sizeof(RasConnStatus) == 158);

// The dial-up entry points' types.
using RasEnumEntriesFn = uint32_t (*)(const char* reserved, const char* phoneBook, RasEntryName* entries,
                                      uint32_t* bytes, uint32_t* count);
using RasDialFn = uint32_t (*)(void* extensions, const char* phoneBook, RasDialParams* params, uint32_t notifierType,
                               void (*notifier)(uint32_t message, uint32_t state, uint32_t error), HRASCONN* connection);
using RasHangUpFn = uint32_t (*)(HRASCONN connection);
using RasGetEntryDialParamsFn = uint32_t (*)(const char* phoneBook, RasDialParams* params, int32_t* hasPassword);
using RasSetEntryDialParamsFn = uint32_t (*)(const char* phoneBook, RasDialParams* params, int32_t removePassword);
using RasEnumConnectionsFn = uint32_t (*)(RasConn* connections, uint32_t* bytes, uint32_t* count);
using RasGetConnectStatusFn = uint32_t (*)(HRASCONN connection, RasConnStatus* status);
using RasGetErrorStringFn = uint32_t (*)(uint32_t error, char* text, uint32_t size);

// Connection states the dial progress shows.
enum : uint32_t {
    kRasOpenPort = 0,
    kRasConnectDevice = 1,
    kRasAuthenticate = 5,
    kRasAuthenticated = 19,
    kRasNetworkLogin = 21,
    kRasConnected = 0x2000,
    kRasDisconnected = 0x2001,
};

// The dial event message the dial callback receives.
constexpr uint32_t kRasDialEvent = 52429;

// The phone-book entries (at most ten); empty without the binding.
std::vector<std::string> ListDialEntries();

// The bound entry point of a slot as its type; null while unbound.
template <class Fn>
Fn RasEntry(void (*slot)())
{
    return reinterpret_cast<Fn>(slot);
}

} // namespace commlet
