// The interface of libCommlet.so for its hosts. Hosts load the library with
// dlopen and bind the exports by name. The connect flags, the notification
// record and the types of the exports the program binds are in
// CommletInterface.h, below both; here are the notification message, the
// bare-message codes and the flat-record exports.
#pragma once

#include <CommletInterface.h>

#include <cstdint>

// The registered window message that carries every notification.
constexpr const char* kCommDataMessageName = "QUOR Comm Data";

// Bare-message mode: wParam = message number + one of these.
enum BareMessage : int32_t { kBareConnected = 0, kBareData = 1, kBareErrorText = 2, kBareClosed = 3 };

// Types of the flat-record exports.
extern "C" {
using XKxConnectFn = uint32_t (*)(const char* address, int port, int flags, uint32_t ownerWindow,
                                  int useBrowserSettings, const char* proxyUser, const char* proxyPassword,
                                  const char* proxyAddress, int proxyPort, int proxyType, const char* hostData,
                                  int hostDataLength);
using XKxReadRecvDataFn = int (*)(uint32_t handle, void* buffer, int size);
using Quor_XKxFn = int (*)(int, int, int);
}
