// A text-keyed map from a key to a value, keyed by a text, a string, a
// StockCode (its code text) or a StockCodeInfo (its StockCode). By default
// the map owns its values and deletes them on Remove and Clear; the stock
// manager's indexes point at records owned elsewhere and mark their values
// as not owned.
#pragma once

#include "MarketRecords.h"

#include <memory>
#include <string>
#include <unordered_map>

template <class T>
class CodeMap {
public:
    explicit CodeMap(bool valuesNotOwned = false) : m_valuesNotOwned(valuesNotOwned) {}
    virtual ~CodeMap() { Clear(); }
    CodeMap(const CodeMap&) = delete;
    CodeMap& operator=(const CodeMap&) = delete;

    virtual int Init(int32_t hashSize)
    {
        Clear();
        m_map = std::make_unique<Map>();
        m_hashSize = hashSize;
        m_map->reserve(hashSize > 0 ? static_cast<size_t>(hashSize) : 0);
        return 1;
    }
    // 1 when the key was absent and is added; 0 when present (the old value
    // stays) or without a map.
    virtual int Add(const std::string& key, T* value)
    {
        return m_map && m_map->emplace(key, value).second ? 1 : 0;
    }
    virtual int Add(const char* key, T* value) { return key ? Add(std::string(key), value) : 0; }
    virtual int Add(const StockCodeInfo* stock, T* value) { return stock ? Add(&stock->code, value) : 0; }
    virtual int Add(const StockCode* code, T* value) { return code ? Add(code->GetCodeString(), value) : 0; }
    virtual int Remove(const std::string& key)
    {
        if (!m_map)
            return 0;
        const auto found = m_map->find(key);
        if (found == m_map->end())
            return 0;
        FreeValue(found->second);
        m_map->erase(found);
        return 1;
    }
    virtual void Clear()
    {
        if (m_map)
            for (auto& [key, value] : *m_map)
                FreeValue(value);
        m_map.reset();
    }
    virtual T* Lookup(const char* key) const { return key ? Lookup(std::string(key)) : nullptr; }
    virtual T* Lookup(const std::string& key) const
    {
        if (!m_map)
            return nullptr;
        const auto found = m_map->find(key);
        return found == m_map->end() ? nullptr : found->second;
    }
    virtual T* Lookup(const StockCode* code) const { return code ? Lookup(code->GetCodeString()) : nullptr; }
    virtual T* Lookup(const StockCodeInfo* stock) const { return stock ? Lookup(&stock->code) : nullptr; }

    size_t Count() const { return m_map ? m_map->size() : 0; }
    int32_t HashSize() const { return m_hashSize; }

private:
    using Map = std::unordered_map<std::string, T*>;

    void FreeValue(T* value) const
    {
        if (!m_valuesNotOwned)
            delete value;
    }

    std::unique_ptr<Map> m_map;
    int32_t m_hashSize = 0;
    bool m_valuesNotOwned;
};
