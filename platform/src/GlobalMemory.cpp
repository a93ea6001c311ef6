/*
 * Emulates the global memory calls on the C heap, with a handle table that maps each HGLOBAL to a
 * shared Block. Each call looks up its block, and those that read or change it then take the
 * block's mutex. Lock counts decide whether GlobalReAlloc may move or release the bytes, since
 * GlobalLock hands out the raw pointer.
 */
#include <kxplat/GlobalMemory.h>
#include <kxplat/HandleTable.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct Block {
    std::mutex mutex;
    BYTE* data = nullptr;  // malloc'ed; null for size 0
    size_t size = 0;       // as asked
    size_t capacity = 0;   // bytes allocated
    UINT flags = 0;
    UINT locks = 0;

    ~Block() { std::free(data); }
};

using BlockPtr = std::shared_ptr<Block>;

kx::HandleTable<HGLOBAL, BlockPtr>& Blocks() {
    static auto* table = new kx::HandleTable<HGLOBAL, BlockPtr>(0x00300001u);  // kept until exit
    return *table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    auto block = std::make_shared<Block>();
    if (bytes > 0) {
        block->data = static_cast<BYTE*>((flags & GMEM_ZEROINIT) ? std::calloc(bytes, 1) : std::malloc(bytes));
        if (!block->data)
            return HGLOBAL();
    }
    block->size = bytes;
    block->capacity = bytes;
    block->flags = flags & ~GMEM_MODIFY;
    return Blocks().Add(std::move(block));
}

LPVOID GlobalLock(HGLOBAL memory) {
    BlockPtr block = Blocks().Find(memory);
    if (!block)
        return nullptr;
    // The guard is declared after the shared pointer and so is destroyed first: the mutex is
    // released before this reference, perhaps the last, can destroy the block.
    std::lock_guard lock(block->mutex);
    if (!block->data)
        return nullptr;
    ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
    BlockPtr block = Blocks().Find(memory);
    if (!block)
        return FALSE;
    std::lock_guard lock(block->mutex);
    if (block->locks == 0)
        return FALSE;
    --block->locks;
    // TRUE means still locked. After two GlobalLock calls the first unlock returns TRUE and the
    // second FALSE; a further one also returns FALSE and leaves the count at 0.
    return block->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL memory) {
    BlockPtr block = Blocks().Find(memory);
    if (!block)
        return 0;
    std::lock_guard lock(block->mutex);
    return block->size;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT flags) {
    BlockPtr block = Blocks().Find(memory);
    if (!block)
        return HGLOBAL();
    std::lock_guard lock(block->mutex);
    // With GMEM_MODIFY the byte count is ignored: just the moveable bit changes, and the data
    // stays as it is.
    if (flags & GMEM_MODIFY) {
        block->flags = (block->flags & ~GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE);
        return memory;
    }
    // Capacity, not size, decides whether to reallocate. A block of 100 bytes cut to 40 keeps
    // capacity 100, so growing it to 80 works in place even while locked.
    if (bytes > block->capacity) {
        if (block->locks > 0)
            return HGLOBAL();  // a locked block cannot move
        BYTE* grown = static_cast<BYTE*>(std::realloc(block->data, bytes));
        if (!grown)
            return HGLOBAL();
        block->data = grown;
        // Size 0 releases the bytes unless a lock is held; then the buffer stays, because a caller
        // still has its address.
        block->capacity = bytes;
    } else if (bytes == 0 && block->locks == 0) {
        std::free(block->data);
        block->data = nullptr;
        block->capacity = 0;
    }
    // Clears from the old size, not the old capacity: in the step from 40 to 80, bytes 40 to 79
    // may hold old data. It must run before size is overwritten.
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(block->data + block->size, 0, bytes - block->size);
    block->size = bytes;
    return memory;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    // The memory goes when the last user of the block lets go of it.
    return Blocks().Remove(memory) ? HGLOBAL() : memory;
}

UINT GlobalFlags(HGLOBAL memory) {
    BlockPtr block = Blocks().Find(memory);
    if (!block)
        return GMEM_INVALID_HANDLE;
    std::lock_guard lock(block->mutex);
    return block->locks & 0xFF;
}
