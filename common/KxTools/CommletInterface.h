// What a host of the communication library binds: the connect flags, the
// notification record with its kinds and events, and the types of the
// exports a host calls. The connect record ConnectParams is in CommRecords.h.
//
// Two 32-bit slots of ConnectParams name host memory through the platform's
// global-memory ids (HGLOBAL), as addresses do not fit 32 bits:
//   handleVariable  a block of at least 4 bytes; its first int32 receives the
//                   session handle (0 = none)
//   extraData       a block of at least extraLength bytes: the extra login data
#pragma once

#include <CommRecords.h>

#include <cstdint>

// ConnectParams::flags.
enum ConnectFlag : uint16_t {
    kFlagShortLogin = 0x0001,
    kFlagQueuedReportsZero = 0x0002,
    kFlagNoNotify = 0x0004,
    kFlagProgramCreated = 0x0008,
    kFlagBareMessages = 0x0010,
    kFlagAppendHostFile = 0x0020,
    kFlagSendHostData = 0x0040,
    kFlagQueryLogin = 0x0200,
    kFlagCloseAfterConnect = 0x0400,
    kFlagLoginAsGiven = 0x0800,
    kFlagLoginOption = 0x1000,
    kFlagNeverCompress = 0x2000,
    kFlagExpandReceived = 0x4000,
    kFlagRaw = 0x8000,
};

// CommNotify::kind.
enum CommNotifyKind : int32_t {
    kNotifyConnectStarted = 1,
    kNotifyLoginRefused = 2,  // also: the connection failed (event 0)
    kNotifyLoginAccepted = 4,
    kNotifyClosed = 8,
    kNotifyReceived = 32,
    kNotifySent = 64,
};

// CommNotify::event of the kinds 32 and 64.
enum CommNotifyEvent : int32_t {
    kEventQueued = 1,       // 32: the length is known; 64: the packet is queued
    kEventPartial = 2,
    kEventComplete = 4,
    kEventAbandoned = 16,   // 32: a frame in progress was given up
};

// The record passed as lParam of "QUOR Comm Data". It lives in memory only:
// the pointers are native, and size names the form (16, 20, 24 or 36) that
// tells which fields are filled, not the bytes of the record.
struct CommNotify {
    int32_t size;
    uint32_t handle;
    int32_t kind;
    int32_t callerKey;
    int32_t event;        // forms 20, 24, 36
    int32_t proxyType;    // form 36
    int32_t totalLength;  // form 36
    int32_t currentLength;
    const void* text;     // form 24: a text, or the login answer (kind 4)
    const void* data;     // form 36
};

// Export types, named after the exports.
extern "C" {
using QuorCommInitFn = int (*)(const char* settingsPath, ConnectParams* params);
using QuorConnectFn = int (*)(ConnectParams* params);
using QuorIsConnectFn = int (*)(uint32_t handle);
using QuorDisconnectFn = int (*)(uint32_t handle);
using QuorSendDataFn = int (*)(uint32_t handle, const void* data, int length);
using QuorSendFileFn = int (*)(uint32_t handle, int ignored);
using QuorGetLastErrorFn = int (*)(char* buffer, int size);
using QuorGetConnectStatusFn = int (*)(uint32_t handle, int ignored);
using SetControlColorFn = void (*)(int mode, const void* colours);
}
