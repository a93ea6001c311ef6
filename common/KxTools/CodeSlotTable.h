// Index tables keyed by security codes and texts. CodeSlotTable is a fixed
// table of 32-bit slots addressed by index or by a hash of a code or text;
// CodeMap (CodeMap.h) maps texts to values.
#pragma once

#include "MarketRecords.h"

#include <cstdint>
#include <memory>
#include <string>

// h = h * 33 + c over the text's bytes taken as signed, 32-bit wrapping.
uint32_t CodeTextHash(const char* text);
// The same polynomial over exactly the six code bytes (padding included).
uint32_t StockCodeHash(const StockCode& code);
// Code hashes are reduced modulo this, whatever the table's size.
constexpr uint32_t kCodeHashModulus = 999999;

class CodeSlotTable {
public:
    static constexpr int32_t kEmptySlot = -1;

    CodeSlotTable() = default;
    virtual ~CodeSlotTable() = default;
    CodeSlotTable(const CodeSlotTable&) = delete;
    CodeSlotTable& operator=(const CodeSlotTable&) = delete;

    // Size slots, all empty; 0 for a size below 1 (the table is then empty).
    virtual int Init(int32_t size);
    // 1 when the slot is in range and empty and the value is given.
    virtual int SetAt(int32_t index, const int32_t* value);
    virtual int SetAt(const std::string& key, const int32_t* value);
    virtual int SetAt(const char* key, const int32_t* value);
    virtual int SetAt(const StockCodeInfo* stock, const int32_t* value);
    virtual int SetAt(const StockCode* code, const int32_t* value);
    virtual void Clear();
    // The slot, or null when out of range or empty.
    virtual int32_t* GetAt(int32_t index);
    virtual int32_t* Lookup(const char* key);
    virtual int32_t* Lookup(const std::string& key);
    virtual int32_t* Lookup(const StockCode* code);
    virtual int32_t* Lookup(const StockCodeInfo* stock);

    int32_t Size() const { return m_size; }

private:
    // Slot indexes; -1 when the table has no slots or the key is absent.
    int32_t TextSlot(const char* key) const;
    int32_t CodeSlot(const StockCode* code) const;

    std::unique_ptr<int32_t[]> m_slots;
    int32_t m_size = 0;
};
