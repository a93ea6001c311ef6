#include "MoveCost.h"

#include "FigurePainter.h"

#include <ApplicationProfile.h>
#include <DayRecord.h>
#include <FormulaTypes.h>
#include <PublicData.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace movecost {

constexpr const char* kProfileSection = "UserData";
constexpr const char* kProfileKey = "MoveCostData";
constexpr int32_t kTotalCapitalColumn = 11151;  // "总股本(万)"
constexpr int kAgeGroupLayers = 5;

constexpr int kPaletteAgeGroups = 80;
constexpr int kPaletteDaysBefore = 81;
constexpr int kPaletteDaysWithin = 82;
constexpr int kBackgroundItem = 4;

int CountNonZero(const int32_t (&list)[kMoveCostListSize])
{
    return int(std::count_if(std::begin(list), std::end(list), [](int32_t n) { return n != 0; }));
}

bool CountsAreSound(const MoveCostSettings& settings)
{
    const auto sound = [](int32_t n) { return n >= 0 && n <= kMoveCostListSize; };
    return sound(settings.beforeCount) && sound(settings.withinCount);
}

// A layering whose list is empty has no layers to fill.
bool ListsServeLayering(const MoveCostSettings& settings, uint32_t options)
{
    return !((options & kCostDaysBefore) && settings.beforeCount == 0) &&
           !((options & kCostDaysWithin) && settings.withinCount == 0);
}

// The window's length in days before a: the days whose volumes together
// reach the total capital, else the state's day count.
bool WindowLength(const DayRecord* days, int32_t a, const MoveCostState& state, int32_t& length)
{
    CPublicData* settings = GetPublicData();
    const double capital = settings ? settings->m_dataSource.GetStockInfoValue(kTotalCapitalColumn).value : kMissingData;
    const int64_t total = capital == kMissingData ? -1 : int64_t(capital * 10000);
    if (total < 0) {
        length = state.dayCount;
        return length >= 1;
    }
    length = a;
    int64_t sum = 0;
    for (int32_t i = a; i >= 0; --i) {
        sum += days[i].volume;
        if (sum >= total) {
            length = a - i;
            break;
        }
    }
    return true;
}

// The layer of day i by a list of day counts: the first rule that holds for
// any entry decides; -1 when none does.
int ListLayer(const int32_t* list, int32_t n, int32_t a, int32_t i, int32_t first)
{
    for (int32_t j = 0; j < n; ++j) {
        if (j < n - 1 && a - list[j + 1] <= i && i <= a - list[j])
            return j + 1;
        if (a - list[0] < i && i <= a)
            return 0;
        if (first <= i && i < a - list[n - 1])
            return n;
    }
    return -1;
}

struct DayRows {
    int64_t top;
    int64_t bottom;
};

class Spreader {
public:
    Spreader(const CFigurePainter& painter, const MoveCostSettings& settings, uint32_t options)
        : m_settings(settings), m_options(options), m_height(painter.m_plot.height), m_max(painter.m_dMax),
          m_den(painter.m_dMax - painter.m_dMin > 1 ? painter.m_dMax - painter.m_dMin : 1)
    {
    }

    // Clamped so that an absurd value range cannot overflow the conversion.
    int64_t Row(int32_t price) const
    {
        return int64_t(std::clamp(std::trunc((m_max - price) / m_den * m_height), -1e9, 1e9));
    }
    int RowCount() const { return std::clamp(m_height, 0, kMoveCostRows); }

    void Spread(const DayRecord* days, int32_t a, int32_t first, int32_t length, MoveCostTable& table) const
    {
        int layer = -1;
        for (int32_t i = a; i >= first && i >= 0; --i) {
            const DayRecord& day = days[i];
            DayRows rows{Row(day.high), Row(day.low)};
            const int64_t weight = m_settings.algorithm == kCostUniform
                                       ? int64_t(day.volume) / std::max<int64_t>(rows.bottom - rows.top + 1, 1)
                                       : int64_t(day.volume);
            if (rows.top > m_height || rows.bottom < 0)
                continue;
            rows.top = std::max<int64_t>(rows.top, 0);
            rows.bottom = std::min<int64_t>(rows.bottom, m_height);
            NextLayer(a, i, first, length, layer);
            if (layer < 0 || layer >= kMoveCostLayers)
                break;
            AddDay(rows, weight, table[size_t(layer)]);
        }
    }

    void Accumulate(MoveCostTable& table, MoveCostState& state) const
    {
        const int rows = RowCount();
        const auto track = [&](const std::array<double, kMoveCostRows>& layer) {
            for (int r = 0; r < rows; ++r)
                state.largest = std::max(state.largest, layer[size_t(r)]);
        };
        if (m_options & kCostDaysBefore) {
            for (int k = m_settings.beforeCount; k >= 1; --k)
                AddLayer(table[size_t(k)], table[size_t(k - 1)], rows);
            track(table[0]);
        }
        if (m_options & kCostAgeGroups) {
            for (int k = kAgeGroupLayers - 1; k >= 1; --k)
                AddLayer(table[size_t(k)], table[size_t(k - 1)], rows);
            track(table[0]);
        }
        if (m_options & kCostDaysWithin) {
            for (int k = 1; k <= m_settings.withinCount; ++k)
                AddLayer(table[size_t(k - 1)], table[size_t(k)], rows);
            track(table[size_t(m_settings.withinCount)]);
        }
    }

private:
    static void AddLayer(const std::array<double, kMoveCostRows>& from, std::array<double, kMoveCostRows>& to,
                         int rows)
    {
        for (int r = 0; r < rows; ++r)
            to[size_t(r)] += from[size_t(r)];
    }

    // The rules run in order, a later one overriding; a day no rule places
    // keeps the layer of the day before.
    void NextLayer(int32_t a, int32_t i, int32_t first, int32_t length, int& layer) const
    {
        const auto byList = [&](const int32_t* list, int32_t n) {
            const int found = ListLayer(list, n, a, i, first);
            if (found >= 0)
                layer = found;
        };
        if (m_options & kCostDaysBefore)
            byList(m_settings.before, m_settings.beforeCount);
        if (m_options & kCostAgeGroups)
            layer = kAgeGroupLayers - 1 - (a - i) / (length / kAgeGroupLayers + 1);
        if (m_options & kCostDaysWithin)
            byList(m_settings.within, m_settings.withinCount);
    }

    // A triangle peaking at the middle row, or the same share on every row;
    // the bottom row gets nothing. Rows past the table are dropped.
    void AddDay(const DayRows& rows, int64_t weight, std::array<double, kMoveCostRows>& layer) const
    {
        const int64_t end = std::min<int64_t>(rows.bottom, kMoveCostRows);
        if (m_settings.algorithm == kCostUniform) {
            for (int64_t r = rows.top; r < end; ++r)
                layer[size_t(r)] += double(weight);
            return;
        }
        const int64_t span = rows.bottom - rows.top;
        const int64_t middle = (rows.top + rows.bottom) / 2;
        for (int64_t r = rows.top; r < end; ++r) {
            const int64_t distance = r < middle ? r - rows.top : rows.bottom - r;
            layer[size_t(r)] += double(4 * weight * distance / span / span);
        }
    }

    const MoveCostSettings& m_settings;
    uint32_t m_options;
    int m_height;
    double m_max;
    double m_den;
};

double LayerSum(const std::array<double, kMoveCostRows>& layer)
{
    return std::accumulate(layer.begin(), layer.end(), 0.0);
}

void FillResult(const Spreader& spreader, const MoveCostSettings& settings, uint32_t options, const DayRecord& day,
                MoveCostTable& table, MoveCostResult& result)
{
    result = MoveCostResult{};
    result.date = day.date;
    const int64_t closeRow = std::max<int64_t>(spreader.Row(day.close), 0);
    result.closeRow = float(closeRow);
    const std::array<double, kMoveCostRows>* whole = nullptr;
    if (options & kCostDaysBefore)
        whole = &table[0];
    if (options & kCostDaysWithin)
        whole = &table[size_t(settings.withinCount)];
    if (whole) {
        const int rows = spreader.RowCount();
        const auto split = whole->begin() + std::clamp<int64_t>(closeRow, 0, rows);
        const double above = std::accumulate(whole->begin(), split, 0.0);
        const double below = std::accumulate(split, whole->begin() + rows, 0.0);
        result.profitRatio = above + below != 0 ? float(below / (above + below)) : 0.0f;
    }

    double total = 0;
    if (options & kCostDaysBefore) {
        total = LayerSum(table[0]);
        for (int j = 1; j <= settings.beforeCount; ++j) {
            const double share = LayerSum(table[size_t(j)]);
            if (share == 0)
                return;
            result.beforePercent[size_t(j)] = float(share / total * 100);
        }
    }
    if (options & kCostDaysWithin) {
        total += LayerSum(table[size_t(settings.withinCount)]);
        for (int j = 0; j < settings.withinCount; ++j) {
            const double share = LayerSum(table[size_t(j)]);
            if (share == total)
                break;
            result.withinPercent[size_t(j)] = float(share / total * 100);
        }
    }
}

uint8_t Channel(int value)
{
    return uint8_t(value & 0xFF);
}

int PaletteItemOf(uint32_t options)
{
    if (options & kCostDaysBefore)
        return kPaletteDaysBefore;
    if (options & kCostDaysWithin)
        return kPaletteDaysWithin;
    return kPaletteAgeGroups;
}

}  // namespace movecost

void MoveCostSettings::SetDefaults()
{
    *this = MoveCostSettings{};
    algorithm = kCostTriangle;
    for (int i = 0; i < kMoveCostListSize; ++i) {
        spareDays[i] = 5 * (i + 1);
        before[i] = 10 * (i + 1);
        within[i] = 10 * (i + 1);
    }
    beforeCount = movecost::CountNonZero(before);
    withinCount = movecost::CountNonZero(within);
}

MoveCostSettings& GetMoveCostSettings()
{
    static MoveCostSettings settings = [] {
        MoveCostSettings defaults{};
        defaults.SetDefaults();
        return defaults;
    }();
    return settings;
}

bool LoadMoveCostSettings()
{
    ApplicationProfile* profile = GetApplicationProfile();
    std::vector<uint8_t> bytes;
    if (!profile || !profile->GetProfileBinary(movecost::kProfileSection, movecost::kProfileKey, bytes) ||
        bytes.size() < sizeof(MoveCostSettings))
        return false;
    MoveCostSettings stored{};
    std::memcpy(&stored, bytes.data(), sizeof stored);
    if (!movecost::CountsAreSound(stored))
        return false;
    GetMoveCostSettings() = stored;
    return true;
}

bool SaveMoveCostSettings()
{
    ApplicationProfile* profile = GetApplicationProfile();
    return profile && profile->WriteProfileBinary(movecost::kProfileSection, movecost::kProfileKey,
                                                  &GetMoveCostSettings(), sizeof(MoveCostSettings));
}

MoveCostTable& GetMoveCostTable()
{
    static MoveCostTable table{};
    return table;
}

MoveCostState& GetMoveCostState()
{
    static MoveCostState state;
    return state;
}

MoveCostResult& GetMoveCostResult()
{
    static MoveCostResult result;
    return result;
}

bool CalcMoveCost(const CFigurePainter& painter, const DayRecord* days, int32_t count, MoveCostState& state,
                  int32_t dayIndex)
{
    using namespace movecost;
    state.valid = 0;
    const int32_t a = dayIndex;
    if (!days || count <= 0 || a < 0 || a >= count || !painter.m_pOwner)
        return false;
    int32_t length = 0;
    if (!WindowLength(days, a, state, length))
        return false;
    const int32_t first = std::max(a - length, 0);

    const MoveCostSettings& settings = GetMoveCostSettings();
    const CPublicData* display = GetPublicData();
    const uint32_t options = display ? display->m_dwOptions : 0;
    if (!CountsAreSound(settings) || !ListsServeLayering(settings, options))
        return false;
    state.largest = 1.0;
    MoveCostTable& table = GetMoveCostTable();
    for (auto& layer : table)
        layer.fill(0.0);

    const Spreader spreader(painter, settings, options);
    spreader.Spread(days, a, first, length, table);
    spreader.Accumulate(table, state);
    FillResult(spreader, settings, options, days[a], table, GetMoveCostResult());
    state.valid = 1;
    return true;
}

MoveCostPalette& GetMoveCostPalette()
{
    static MoveCostPalette palette = [] {
        MoveCostPalette made;
        for (int level = 0; level < kMoveCostLayers; ++level)
            made.levels[size_t(level)].level = uint8_t(level);
        return made;
    }();
    return palette;
}

void LevelColor(MoveCostLevel& level, uint8_t red, uint8_t green, uint8_t blue)
{
    using movecost::Channel;
    const CPublicData* display = GetPublicData();
    const uint32_t options = display ? display->m_dwOptions : 0;
    const int n = level.level;
    const bool last = n == kMoveCostLayers - 1;
    if (options & kCostDaysBefore) {
        level.colour = n == 0 ? RGB(red, 255, 0) : RGB(red, Channel(last ? 252 : 28 * (n - 1)), blue);
    } else if (options & kCostDaysWithin) {
        level.colour = n == 0 ? RGB(red, 0, 255)
                              : last ? RGB(red, 255, 0) : RGB(red, Channel(28 * n), Channel(255 - 28 * n));
    } else if (options & kCostAgeGroups) {
        const ColorItem* background = GetPublicData()->ColorMember(movecost::kBackgroundItem);
        level.colour = last && background ? background->GetColor()
                                          : RGB(Channel(red - 25 * n), Channel(green - 25 * n), Channel(blue - 25 * n));
    }
}

void InitLevelColors()
{
    CPublicData* display = GetPublicData();
    const ColorItem* item = display ? display->ColorMember(movecost::PaletteItemOf(display->m_dwOptions)) : nullptr;
    if (!item)
        return;
    MoveCostPalette& palette = GetMoveCostPalette();
    palette.entry.Assign(*item);
    const COLORREF colour = item->GetColor();
    for (MoveCostLevel& level : palette.levels)
        LevelColor(level, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
