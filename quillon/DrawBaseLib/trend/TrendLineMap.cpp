/*
 * Keeps the chart's extra lines in a map ordered by key, each line owning its values and pointing
 * to a colour item in a table shared by the whole process. A line starts without values, so
 * AddLines is followed by SetSize or SetSizeAll before anything is written to it. Pointers from
 * Find stay valid while other lines come and go, until their own line is removed.
 */
#include "TrendLineMap.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

struct TrendLineColourEntry {
    const char* name;
    COLORREF colour;
};

// Indexed by line key.
constexpr TrendLineColourEntry kTrendLineColourTable[kTrendLineColourCount] = {
    {"成交价", 0xFFFFFF},     {"成交量", 0xFFFF00},     {"ETF买1", 0xFF00FF},     {"ETF买2", 0x00EAEA},
    {"ETF买3", 0xAE00AE},     {"ETF买4", 0xFFFF00},     {"ETF买5", 0xFF0000},     {"ETF卖1", 0x808080},
    {"ETF卖2", 0x008080},     {"ETF卖3", 0x000080},     {"ETF卖4", 0x808000},     {"ETF卖5", 0x800000},
    {"股份买1", 0xFF0000},    {"股份买2", 0xC07B7B},    {"股份买3", 0x666666},    {"股份买4", 0x0000FF},
    {"股份买5", 0x5BADFF},    {"股份卖1", 0x71B33C},    {"股份卖2", 0x00FFFF},    {"股份卖3", 0x00FF00},
    {"股份卖4", 0x8B8368},    {"股份卖5", 0xFFFFFF},    {"ETF卖自动", 0x008000},  {"ETF买自动", 0x00FF00},
    {"股份买自动", 0x32CD32}, {"股份卖自动", 0x6C6C6C}, {"IOPV", 0xD0C800},       {"成本线1", 0x6A6A6A},
    {"成本线2", 0x6E6E6E},
};

constexpr int32_t kTrendLinePenStyle = 0;  // solid
constexpr int32_t kTrendLinePenWidth = 1;

const std::array<ColorItem, kTrendLineColourCount>& TrendLineColours()
{
    // Built on first use and never moved, so the pointers held by the lines stay valid.
    static const std::array<ColorItem, kTrendLineColourCount> items = [] {
        std::array<ColorItem, kTrendLineColourCount> built;
        for (int key = 0; key < kTrendLineColourCount; ++key) {
            const TrendLineColourEntry& entry = kTrendLineColourTable[key];
            built[key] = ColorItem(0, entry.colour, entry.name, kTrendLinePenStyle, kTrendLinePenWidth);
        }
        return built;
    }();
    return items;
}

}  // namespace

const ColorItem* GetTrendLineColour(int key)
{
    // Checked here because the key is used directly as the table index.
    if (key < 0 || key >= kTrendLineColourCount)
        return nullptr;
    return &TrendLineColours()[key];
}

bool TrendLine::SetSize(int32_t count)
{
    if (count <= 0) {
        m_values.reset();
        m_count = 0;
        return false;
    }
    if (count == m_count)
        return m_values != nullptr;
    // The new array is allocated, zeroed, before the old one is freed. If that fails, the old
    // values are gone too and the count becomes 0, so the count always matches what is held.
    m_values.reset(new (std::nothrow) int32_t[count]());
    m_count = m_values ? count : 0;
    return m_values != nullptr;
}

void TrendLine::Clear()
{
    if (m_values)
        std::fill_n(m_values.get(), m_count, 0);
}

void TrendLineMap::AddLines(std::initializer_list<int16_t> keys)
{
    for (const int16_t key : keys) {
        const ColorItem* colour = GetTrendLineColour(key);
        if (colour && m_lines.find(key) == m_lines.end())
            m_lines.emplace(key, std::make_unique<TrendLine>(colour));
    }
}

TrendLine* TrendLineMap::Find(int16_t key)
{
    const auto found = m_lines.find(key);
    return found == m_lines.end() ? nullptr : found->second.get();
}

// The array reference makes the compiler insist on four keys. They are stored apart from the
// lines, with no check that a line exists for them.
void TrendLineMap::SetShownKeys(const int16_t (&keys)[kShownKeyCount])
{
    std::copy(std::begin(keys), std::end(keys), m_shownKeys);
}

void TrendLineMap::GetShownKeys(int16_t (&keys)[kShownKeyCount]) const
{
    std::copy(std::begin(m_shownKeys), std::end(m_shownKeys), keys);
}

int TrendLineMap::GetKeys(int16_t* keys, int maxCount) const
{
    int written = 0;
    for (const auto& [key, line] : m_lines) {
        if (written >= maxCount)
            break;
        if (key != kTradedPriceKey && key != kVolumeKey)
            keys[written++] = key;
    }
    return written;
}

void TrendLineMap::SetSizeAll(int32_t count)
{
    for (auto& entry : m_lines)
        entry.second->SetSize(count);
}

void TrendLineMap::ClearAll()
{
    for (auto& entry : m_lines)
        entry.second->Clear();
}
