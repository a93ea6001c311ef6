#include "GlobalBlock.h"

void* GlobalBlock::Alloc(size_t bytes)
{
    Free();
    if (bytes == 0)
        return nullptr;
    m_memory = GlobalAlloc(GHND, bytes);
    m_data = m_memory ? GlobalLock(m_memory) : nullptr;
    return m_data;
}

bool GlobalBlock::Free()
{
    if (!m_memory)
        return false;
    GlobalUnlock(m_memory);
    const bool released = !GlobalFree(m_memory);
    m_memory = HGLOBAL();
    m_data = nullptr;
    return released;
}
