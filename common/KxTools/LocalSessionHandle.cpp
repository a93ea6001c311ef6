/*
 * Keeps the main session's 32-bit handle in one global-memory block, allocated on first use, and
 * reads, compares and clears it between lock and unlock. The block starts zeroed, and zero means
 * that there is no session.
 */
#include "LocalSessionHandle.h"

#include "CommletInterface.h"

#include <kxplat/ByteAccess.h>

HGLOBAL LocalSessionHandleBlock()
{
    static const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(uint32_t));
    return block;
}

uint32_t LocalSessionHandle()
{
    uint32_t handle = 0;
    if (const void* memory = GlobalLock(LocalSessionHandleBlock())) {
        handle = kx::ReadAt<uint32_t>(memory, 0);
        GlobalUnlock(LocalSessionHandleBlock());
    }
    return handle;
}

bool IsMainSessionNotify(const CommNotify* notify)
{
    // Without the zero test, a notification with handle 0 would match before any session exists.
    const uint32_t main = LocalSessionHandle();
    return notify && main != 0 && notify->handle == main;
}

void ClearLocalSessionHandle()
{
    if (void* memory = GlobalLock(LocalSessionHandleBlock())) {
        kx::WriteAt<uint32_t>(memory, 0, 0);
        GlobalUnlock(LocalSessionHandleBlock());
    }
}
