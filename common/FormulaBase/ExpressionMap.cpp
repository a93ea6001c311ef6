#include "ExpressionMap.h"

#include "Value.h"

#include <algorithm>

char KindDigit(int kind)
{
    switch (kind) {
    case 0: return 0;
    case 1: return '1';
    case 2: return '3';
    case 4: return '2';
    case 8: return '4';
    case 16: return '6';
    case 17: return '5';
    default: return char(kind & 0xFF);
    }
}

namespace {
std::string FormulaKey(const std::string& name, int kind)
{
    const char digit = KindDigit(kind);
    std::string key = digit ? std::string(1, digit) : std::string();
    return key + name;
}
}  // namespace

std::vector<CValue*>& CExpressionMap::Order()
{
    if (!m_pOrder)
        m_pOrder = new std::vector<CValue*>;
    return *m_pOrder;
}

void CExpressionMap::ReplaceAt(const std::string& key, CValue* value)
{
    auto found = m_map.find(key);
    if (found != m_map.end() && found->second != value) {
        CValue* old = found->second;
        RemoveFromOrder(old);
        delete old;
    } else if (found != m_map.end()) {
        RemoveFromOrder(value);
    }
    m_map[key] = value;
}

void CExpressionMap::SetAt(const std::string& key, CValue* value)
{
    ReplaceAt(key, value);
    Order().push_back(value);
}

void CExpressionMap::SetAtIndex(const std::string& key, CValue* value, int index)
{
    ReplaceAt(key, value);
    auto& order = Order();
    const size_t at = std::clamp<size_t>(size_t(std::max(index, 0)), 0, order.size());
    order.insert(order.begin() + ptrdiff_t(at), value);
}

CValue* CExpressionMap::AddNew(const std::string& name, CValue* value)
{
    const std::string key = (!name.empty() && value) ? value->GetKeyName() : name;
    if (m_map.count(key))
        return nullptr;
    m_map[key] = value;
    return value;
}

bool CExpressionMap::Lookup(const std::string& key, CValue*& value) const
{
    auto found = m_map.find(key);
    value = found == m_map.end() ? nullptr : found->second;
    return found != m_map.end();
}

CValue* CExpressionMap::Lookup(const std::string& key) const
{
    CValue* value = nullptr;
    Lookup(key, value);
    return value;
}

bool CExpressionMap::RemoveKey(const std::string& key)
{
    return m_map.erase(key) > 0;
}

bool CExpressionMap::LookupExpression(const std::string& name, int kind, CValue*& value) const
{
    return Lookup(FormulaKey(name, kind), value);
}

bool CExpressionMap::RemoveExpression(const std::string& name, int kind)
{
    return RemoveKey(FormulaKey(name, kind));
}

std::string CExpressionMap::GetKeyOf(const CValue* value) const
{
    for (const auto& [key, object] : m_map)
        if (object == value)
            return key;
    return {};
}

void CExpressionMap::RemoveFromOrder(const CValue* value)
{
    if (m_pOrder)
        m_pOrder->erase(std::remove(m_pOrder->begin(), m_pOrder->end(), value), m_pOrder->end());
}

void CExpressionMap::DeleteAll()
{
    for (auto& [key, object] : m_map)
        delete object;
    m_map.clear();
    delete m_pOrder;
    m_pOrder = nullptr;
}

CExpressionMap* FreeExpressionMap(CExpressionMap* map, bool deleteMap)
{
    if (!map)
        return nullptr;
    map->DeleteAll();
    if (deleteMap) {
        delete map;
        return nullptr;
    }
    return map;
}

int32_t CountOutputVariables(const CExpressionMap* map, int16_t* outCount)
{
    int16_t outputs = 0;
    int32_t others = 0;
    if (map && map->GetOrder())
        for (const CValue* value : *map->GetOrder())
            (value && (value->flags & CValue::kOutputLine)) ? ++outputs : ++others;
    if (outCount)
        *outCount = outputs;
    return others;
}

std::string MakeUniqueName(const std::string& key, const std::string& name, const CExpressionMap* map)
{
    if (!map)
        return name;
    std::string candidate = key.empty() ? name : key;
    std::string result = name;
    for (int i = 1; map->Lookup(candidate); ++i) {
        const std::string numbered = name + "(" + std::to_string(i) + ")";
        candidate = key.empty() ? numbered : std::string(1, key[0]) + numbered;
        result = numbered;
    }
    return result;
}

std::string FindMapKeyOfValue(const CExpressionMap& map, std::string& key, const CValue* value)
{
    key = map.GetKeyOf(value);
    return key;
}
