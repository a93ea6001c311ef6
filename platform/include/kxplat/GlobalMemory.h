// Movable global memory blocks in the original platform's vocabulary, for the
// clipboard and for large buffers.
//
// HGLOBAL is a 32-bit id from a thread-safe handle table, never an address, so
// a stale or freed handle is recognised and fails instead of touching freed
// memory. Reach the memory with GlobalLock even for GMEM_FIXED blocks (the
// original returned the address itself as the handle of a fixed block; code
// here must not rely on that).
//
// A block keeps its address while it is locked: GlobalReAlloc of a locked
// block succeeds only when the new size fits the memory it already has.
// A block of size 0 has no memory: GlobalLock gives NULL and GlobalSize 0.
#pragma once

#include <kxplat/Types.h>

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

using HGLOBAL = KxHandle<struct HGlobalTag>;
static_assert(sizeof(HGLOBAL) == 4);

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// NULL when the memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's memory; each call adds one lock. NULL for an unknown handle or
// an empty block.
LPVOID GlobalLock(HGLOBAL memory);
// Removes one lock; TRUE while the block is still locked, FALSE when it is now
// unlocked (or was not locked).
BOOL GlobalUnlock(HGLOBAL memory);
// The size asked for; 0 for an unknown handle.
size_t GlobalSize(HGLOBAL memory);
// Changes the size (GMEM_ZEROINIT zeroes the new bytes) and returns the same
// handle, or NULL when it fails (the block stays as it was). With GMEM_MODIFY
// only the flags change.
HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT flags);
// NULL on success, the handle itself when it is unknown.
HGLOBAL GlobalFree(HGLOBAL memory);
// The lock count in the low byte, as the original reports it; GMEM_INVALID_HANDLE
// for an unknown handle.
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;
UINT GlobalFlags(HGLOBAL memory);

#pragma GCC visibility pop
