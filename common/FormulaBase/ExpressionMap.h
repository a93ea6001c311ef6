// The name map in which formulas, named values and built-in functions are kept,
// with an order array of the stored objects for ordered listings.
#pragma once

#include "FormulaTypes.h"

#include <string>
#include <unordered_map>
#include <vector>

// The digit in front of a formula's map key: '1' indicator, '3' selection,
// '2' trading system, '4' coloured K-line, '6' kind 16, '5' combination
// condition, 0 for kind 0, else the kind's low byte.
char KindDigit(int kind);

class CExpressionMap {
public:
    CExpressionMap() = default;
    CExpressionMap(const CExpressionMap&) = delete;
    CExpressionMap& operator=(const CExpressionMap&) = delete;
    // Deletes the order array, not the objects (FreeExpressionMap does that).
    ~CExpressionMap() { delete m_pOrder; }

    // Stores value under key, deleting an object stored there before, and
    // appends it to (or inserts it at index of) the order array.
    void SetAt(const std::string& key, CValue* value);
    void SetAtIndex(const std::string& key, CValue* value, int index);
    // Stores under the object's key name (or name) unless present; null then.
    CValue* AddNew(const std::string& name, CValue* value);

    bool Lookup(const std::string& key, CValue*& value) const;
    CValue* Lookup(const std::string& key) const;
    bool RemoveKey(const std::string& key);
    bool LookupExpression(const std::string& name, int kind, CValue*& value) const;
    bool RemoveExpression(const std::string& name, int kind);
    std::string GetKeyOf(const CValue* value) const;
    void RemoveFromOrder(const CValue* value);

    int32_t GetCount() const { return int32_t(m_map.size()); }
    bool IsEmpty() const { return m_map.empty(); }
    // Stored objects in insertion order; null before the first ordered insertion.
    const std::vector<CValue*>* GetOrder() const { return m_pOrder; }
    const std::unordered_map<std::string, CValue*>& GetEntries() const { return m_map; }

    // Deletes every object and empties the map and the order array.
    void DeleteAll();

private:
    std::vector<CValue*>& Order();
    void ReplaceAt(const std::string& key, CValue* value);

    std::unordered_map<std::string, CValue*> m_map;
    std::vector<CValue*>* m_pOrder = nullptr;
};

// Deletes every stored object; with deleteMap the map too (returns null).
CExpressionMap* FreeExpressionMap(CExpressionMap* map, bool deleteMap);
// Counts the output lines of the order array into outCount and returns the
// number of the other objects.
int32_t CountOutputVariables(const CExpressionMap* map, int16_t* outCount);
// A name not yet used as a key of map: name itself when key (or name) is
// free, else name(1), name(2)...
std::string MakeUniqueName(const std::string& key, const std::string& name, const CExpressionMap* map);
// The key under which map stores value (the first in the map's iteration
// order), also written to key; empty when value is not stored there.
std::string FindMapKeyOfValue(const CExpressionMap& map, std::string& key, const CValue* value);
