#include "ColorStore.h"

#include <cstring>

namespace commlet {

namespace {

size_t EntryOffset(size_t k) { return k == 0 ? 48 : 64 + 20 * (k - 1); }
int ValueCount(size_t k) { return k == 0 ? 1 : 2; }

} // namespace

void CColorStore::SetControlColor(int mode, const void* table)
{
    if (!table)
        return;
    if (mode == 1) {
        m_reference = table;
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(table);
    for (size_t k = 0; k < kEntryCount; ++k) {
        Entry& entry = m_entries[k];
        const uint8_t* at = bytes + EntryOffset(k);
        std::memcpy(&entry.colour, at, sizeof entry.colour);
        std::memcpy(entry.values, at + sizeof entry.colour, ValueCount(k) * sizeof(int32_t));
        entry.brush.DeleteObject();
        entry.brush.CreateSolidBrush(entry.colour);
    }
}

CColorStore& ColorStore()
{
    static CColorStore store;
    return store;
}

} // namespace commlet
