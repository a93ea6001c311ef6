#include "CodeSlotTable.h"

#include <algorithm>

uint32_t CodeTextHash(const char* text)
{
    uint32_t hash = 0;
    for (; text && *text; ++text)
        hash = hash * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
    return hash;
}

uint32_t StockCodeHash(const StockCode& code)
{
    uint32_t hash = 0;
    for (const char c : code.code)
        hash = hash * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    return hash;
}

int CodeSlotTable::Init(int32_t size)
{
    Clear();
    if (size < 1)
        return 0;
    m_slots = std::make_unique<int32_t[]>(static_cast<size_t>(size));
    std::fill_n(m_slots.get(), size, kEmptySlot);
    m_size = size;
    return 1;
}

void CodeSlotTable::Clear()
{
    m_slots.reset();
    m_size = 0;
}

int32_t CodeSlotTable::TextSlot(const char* key) const
{
    if (!key || m_size <= 0)
        return -1;
    return static_cast<int32_t>(CodeTextHash(key) % static_cast<uint32_t>(m_size));
}

int32_t CodeSlotTable::CodeSlot(const StockCode* code) const
{
    if (!code || m_size <= 0)
        return -1;
    const uint32_t slot = StockCodeHash(*code) % kCodeHashModulus;
    return slot < static_cast<uint32_t>(m_size) ? static_cast<int32_t>(slot) : -1;
}

int CodeSlotTable::SetAt(int32_t index, const int32_t* value)
{
    if (!m_slots || !value || index < 0 || index >= m_size || m_slots[index] != kEmptySlot)
        return 0;
    m_slots[index] = *value;
    return 1;
}

int CodeSlotTable::SetAt(const std::string& key, const int32_t* value)
{
    return SetAt(key.c_str(), value);
}

int CodeSlotTable::SetAt(const char* key, const int32_t* value)
{
    return SetAt(TextSlot(key), value);
}

int CodeSlotTable::SetAt(const StockCodeInfo* stock, const int32_t* value)
{
    return stock ? SetAt(&stock->code, value) : 0;
}

int CodeSlotTable::SetAt(const StockCode* code, const int32_t* value)
{
    return SetAt(CodeSlot(code), value);
}

int32_t* CodeSlotTable::GetAt(int32_t index)
{
    if (!m_slots || index < 0 || index >= m_size || m_slots[index] == kEmptySlot)
        return nullptr;
    return &m_slots[index];
}

int32_t* CodeSlotTable::Lookup(const char* key)
{
    return GetAt(TextSlot(key));
}

int32_t* CodeSlotTable::Lookup(const std::string& key)
{
    return Lookup(key.c_str());
}

int32_t* CodeSlotTable::Lookup(const StockCode* code)
{
    return GetAt(CodeSlot(code));
}

int32_t* CodeSlotTable::Lookup(const StockCodeInfo* stock)
{
    return stock ? Lookup(&stock->code) : nullptr;
}
