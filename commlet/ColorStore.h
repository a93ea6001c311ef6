// The colour store of the library's skinned dialogs: nine colours with their
// solid brushes, or a reference to the caller's own table.
#pragma once

#include <kxplat/GdiObjects.h>

#include <array>
#include <cstdint>

namespace commlet {

class CColorStore {
public:
    // The layout of a colour table: entry 0 at +48 (colour, one value),
    // entries 1 to 8 at 64 + 20 x (k - 1) (colour, two values).
    static constexpr size_t kEntryCount = 9;
    static constexpr size_t kTableBytes = 64 + 20 * (kEntryCount - 1);

    struct Entry {
        COLORREF colour = 0;
        int32_t values[2] = {0, 0};
        CBrush brush;
    };

    // Mode 1 keeps the table's address as the reference table; any other mode
    // copies the nine entries and remakes their brushes. No table: nothing.
    void SetControlColor(int mode, const void* table);

    const void* ReferenceTable() const { return m_reference; }
    const Entry& GetEntry(size_t k) const { return m_entries[k]; }

private:
    const void* m_reference = nullptr;
    std::array<Entry, kEntryCount> m_entries;
};

CColorStore& ColorStore();

} // namespace commlet
