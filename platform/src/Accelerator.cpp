// Accelerator tables and their translation of key messages.
#include "kxplat/Accelerator.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "kxplat/HandleTable.h"
#include "kxplat/Input.h"

namespace {

// Callers hold a table through a shared_ptr, so one in use by TranslateAccelerator stays alive
// even when the command's handler destroys its handle.
struct Table {
    std::vector<ACCEL> entries;
    bool shared = false;  // a resource's table: lives for the run
};

kx::HandleTable<HACCEL, std::shared_ptr<Table>>& Tables()
{
    static kx::HandleTable<HACCEL, std::shared_ptr<Table>> tables(0x00700000u);
    return tables;
}

// GetKeyState sets the top bit of its short for a held key, hence the test for a negative value;
// the low bit is the toggle state and must not count.
bool Down(int vk) { return GetKeyState(vk) < 0; }

// The modifier keys an entry asks for are exactly those held.
bool ModifiersMatch(BYTE fVirt)
{
    // Each modifier is compared both ways, so an entry with only FCONTROL does not fire while
    // SHIFT is held too.
    return ((fVirt & FSHIFT) != 0) == Down(VK_SHIFT) && ((fVirt & FCONTROL) != 0) == Down(VK_CONTROL) &&
           ((fVirt & FALT) != 0) == Down(VK_MENU);
}

bool Matches(const ACCEL& entry, const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return (entry.fVirt & FVIRTKEY) && entry.key == msg.wParam && ModifiersMatch(entry.fVirt);
    case WM_CHAR:
    case WM_SYSCHAR:
        // Character entries: the character as typed, ALT as the entry says.
        return !(entry.fVirt & FVIRTKEY) && entry.key == msg.wParam &&
               ((entry.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
    default:
        return false;
    }
}

}  // namespace

HACCEL LoadAccelerators(UINT id)
{
    static std::mutex mutex;
    static std::map<UINT, HACCEL> loaded;
    std::lock_guard lock(mutex);
    // The lock covers lookup and creation, so two threads asking for one id get the same handle.
    // An unknown id is not remembered and is looked up again next time.
    if (auto it = loaded.find(id); it != loaded.end())
        return it->second;
    const KxAcceleratorResource* resource = KxFindAccelerators(id);
    if (!resource)
        return HACCEL();
    auto table = std::make_shared<Table>();
    table->entries = resource->entries;
    table->shared = true;
    return loaded[id] = Tables().Add(std::move(table));
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return HACCEL();
    auto table = std::make_shared<Table>();
    table->entries.assign(entries, entries + count);
    return Tables().Add(std::move(table));
}

BOOL DestroyAcceleratorTable(HACCEL handle)
{
    const auto table = Tables().Find(handle);
    // The map in LoadAccelerators keeps handing out a shared table's handle, so removing the table
    // would leave that handle stale.
    if (!table || table->shared)
        return FALSE;
    return Tables().Remove(handle) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL handle, ACCEL* entries, int count)
{
    const auto table = Tables().Find(handle);
    if (!table)
        return 0;
    const int size = static_cast<int>(table->entries.size());
    if (!entries)
        return size;
    // A negative count copies nothing, and a count of 10 on a table of 3 entries copies 3.
    const int n = std::clamp(count, 0, size);
    std::copy_n(table->entries.begin(), n, entries);
    return n;
}

int TranslateAccelerator(HWND hwnd, HACCEL handle, MSG* msg)
{
    const auto table = Tables().Find(handle);
    if (!table || !msg || !IsWindow(hwnd))
        return 0;
    for (const ACCEL& entry : table->entries) {
        if (Matches(entry, *msg)) {
            // The 1 in the high word marks a command that came from an accelerator. The first
            // matching entry wins, and the key counts as translated whatever the handler returns.
            SendMessage(hwnd, WM_COMMAND, MAKELONG(entry.cmd, 1), 0);
            return 1;
        }
    }
    return 0;
}
