// A stand-in of the chat module: its exports log what they were given.
// Built a second time without VqAutoLoggin.
#include "FakeCallLog.h"

#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using fakecalls::Report;
fakecalls::LifetimeReport g_lifetime;

}  // namespace

FAKE_EXPORT int VqRegisterDialog()
{
    Report("RegisterDialog");
    return 1;
}
FAKE_EXPORT int VqUnRegister()
{
    Report("UnRegister");
    return 1;
}
FAKE_EXPORT int VqChannalRoom(int room)
{
    Report("ChannelRoom " + std::to_string(room));
    return 1;
}
#ifndef FAKE_KXWIN_WITHOUT_AUTOLOGIN
FAKE_EXPORT int VqAutoLoggin(const char* user, const char* password, int proxyKind, const char* address,
                             const char* port, const char* proxyUser, const char* proxyPassword)
{
    Report(std::string("AutoLogin ") + user + " " + password + " " + std::to_string(proxyKind) + " " + address + " " +
           port + " " + proxyUser + " " + proxyPassword);
    return 1;
}
#endif
