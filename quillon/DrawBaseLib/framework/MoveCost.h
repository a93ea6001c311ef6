// The cost (chip) distribution: at which prices the shares of a stock last
// changed hands, estimated from the high, low and volume of the days before
// a chosen day and spread over the pixel rows of a K-line plot, optionally
// split into age layers. The settings record is stored in the application
// profile; the work table, the result and the level colours are process-wide
// and read by the painter's drawing.
#pragma once

#include <SharedRecords.h>

#include <kxplat/Types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CFigurePainter;
struct DayRecord;

// Display option bits (the first option word) that choose the drawing.
enum MoveCostOption : uint32_t {
    kCostInMainPane = 0x200000,  // bars grow leftwards over the right third of the plot
    kCostAgeGroups = 0x800000,   // five age layers by position in the window
    kCostDaysBefore = 0x1000000, // layers of the `before` day counts
    kCostDaysWithin = 0x2000000, // layers of the `within` day counts
};

constexpr int kMoveCostListSize = 10;
constexpr int kMoveCostLayers = 11;
constexpr int kMoveCostRows = 1000;

enum MoveCostAlgorithm : int32_t { kCostTriangle = 1, kCostUniform = 2 };

#pragma pack(push, 1)
struct MoveCostSettings {
    int32_t algorithm;
    int32_t spare[4];                         // kept for the stored layout; not read
    int32_t spareDays[kMoveCostListSize];     // kept for the stored layout; not read
    int32_t before[kMoveCostListSize];        // ascending day counts; -1 marks a deleted entry
    int32_t within[kMoveCostListSize];
    int32_t beforeCount;
    int32_t withinCount;

    void SetDefaults();
};
#pragma pack(pop)
static_assert(sizeof(MoveCostSettings) == 148);

// The process-wide settings, set to the defaults before first use.
MoveCostSettings& GetMoveCostSettings();
// Profile "UserData" / "MoveCostData". A value shorter than the record or
// with a count outside 0-10 is damaged: the settings stay and the answer is
// false.
bool LoadMoveCostSettings();
bool SaveMoveCostSettings();

// The pane's request and answer.
struct MoveCostState {
    uint8_t valid = 0;
    int32_t dayCount = 0;  // the window when the capital is not known
    double largest = 1.0;  // largest cumulative row value of the last result
};
// The one state of the process: the K-line page computes into it and every
// cost figure draws from it; a stock change drops it.
MoveCostState& GetMoveCostState();

// Row r of a layer is the pixel row r below the plot's top.
using MoveCostTable = std::array<std::array<double, kMoveCostRows>, kMoveCostLayers>;
MoveCostTable& GetMoveCostTable();

struct MoveCostResult {
    int32_t date = 0;
    float profitRatio = 0;  // share of the chips at or below the close
    float closeRow = 0;
    // Indexed by layer: entry 0 is the whole and stays 0.
    std::array<float, kMoveCostLayers> beforePercent{};
    std::array<float, kMoveCostListSize> withinPercent{};
};
MoveCostResult& GetMoveCostResult();

// Computes the distribution of day a into the table and the result. The
// painter gives the value range and the plot height; false without data, a
// day, an owner figure, a known window or a layer list.
bool CalcMoveCost(const CFigurePainter& painter, const DayRecord* days, int32_t count, MoveCostState& state,
                  int32_t dayIndex);

struct MoveCostLevel {
    uint8_t level = 0;
    COLORREF colour = 0;
};

// The colours of the layers and the palette item's pen.
struct MoveCostPalette {
    std::array<MoveCostLevel, kMoveCostLayers> levels{};
    ColorItem entry;
};
MoveCostPalette& GetMoveCostPalette();

// Recolours the levels from the colour item of the current layering
// (81 "火焰山", 82 "活跃度", else 80 "成本分布").
void InitLevelColors();
// The colour rule of the current layering for one level; the channel
// arithmetic wraps at 256 as the byte values always did.
void LevelColor(MoveCostLevel& level, uint8_t red, uint8_t green, uint8_t blue);

// One coloured line of the text box: the level's colour, its place counted
// upwards from the line above the summary.
struct CostLayerLine {
    int level = 0;
    int slot = 0;
    std::string text;
};
// The layer lines of the current result, each list ending at its first
// share of 0.
std::vector<CostLayerLine> MoveCostLayerLines(uint32_t options);
// Date, profit, trapped and tradable-share lines; the tradable count is in
// hundreds of shares.
std::vector<std::string> MoveCostSummaryLines(const MoveCostResult& result, double tradableCount);
