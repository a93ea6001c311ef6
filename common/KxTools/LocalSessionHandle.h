// The handle of the program's main quote session: the communication library
// writes it into a global-memory block the client hands over at start-up.
// Below the session and the page views, as both read it.
#pragma once

#include <kxplat/GlobalMemory.h>

#include <cstdint>

struct CommNotify;

// The block the local data session writes its handle into, and the handle.
HGLOBAL LocalSessionHandleBlock();
uint32_t LocalSessionHandle();
void ClearLocalSessionHandle();
// Whether a notification came through the main quote session the client
// stored at start-up.
bool IsMainSessionNotify(const CommNotify* notify);
