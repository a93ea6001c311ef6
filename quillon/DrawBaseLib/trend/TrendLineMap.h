// The extra price lines of a minute chart (traded price, IOPV, cost lines,
// bid and ask levels of a fund and its shares): per-minute values keyed by a
// 16-bit line key, each drawn in the line colour item of its key.
#pragma once

#include <SharedRecords.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>

constexpr int kTrendLineColourCount = 29;

// The colour item of a line key, or null outside 0..28. The table is built
// once per process and is not part of the user's colour list.
const ColorItem* GetTrendLineColour(int key);

class TrendLine {
public:
    explicit TrendLine(const ColorItem* colour) : m_colour(colour) {}

    // Count 0 or less frees the values; an unchanged count keeps them;
    // another count gives zeroed values. False when no values are held.
    bool SetSize(int32_t count);
    void Clear();

    int32_t* Values() { return m_values.get(); }
    const int32_t* Values() const { return m_values.get(); }
    int32_t Count() const { return m_count; }
    const ColorItem* Colour() const { return m_colour; }

private:
    std::unique_ptr<int32_t[]> m_values;
    int32_t m_count = 0;
    const ColorItem* m_colour;
};

class TrendLineMap {
public:
    static constexpr int kShownKeyCount = 4;
    // The line keys of the traded price and the volume, never asked for as
    // extra lines.
    static constexpr int16_t kTradedPriceKey = 0;
    static constexpr int16_t kVolumeKey = 1;

    // Adds an empty line for every key not yet present; present lines keep
    // their values. Keys without a colour item are skipped.
    void AddLines(std::initializer_list<int16_t> keys);
    TrendLine* Find(int16_t key);
    // Destroys the line of the key; false when there is none.
    bool RemoveLine(int16_t key) { return m_lines.erase(key) != 0; }

    void SetShownKeys(const int16_t (&keys)[kShownKeyCount]);
    void GetShownKeys(int16_t (&keys)[kShownKeyCount]) const;
    // Keys of all lines but the traded price and volume, in key order, at
    // most maxCount; answers the number written.
    int GetKeys(int16_t* keys, int maxCount) const;
    int Size() const { return int(m_lines.size()); }

    void SetSizeAll(int32_t count);
    void ClearAll();
    void RemoveAll() { m_lines.clear(); }

    auto begin() const { return m_lines.begin(); }
    auto end() const { return m_lines.end(); }

private:
    std::map<int16_t, std::unique_ptr<TrendLine>> m_lines;
    int16_t m_shownKeys[kShownKeyCount]{};
};
