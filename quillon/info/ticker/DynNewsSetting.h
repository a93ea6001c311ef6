// The settings record every ticker shares: colours, speed, font, line mode,
// sources, the quote block and columns. One copy for the run, stored as one
// binary entry of the application profile.
#pragma once

#include <kxplat/GdiObjects.h>
#include <kxplat/Geometry.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <vector>

// Flag word bits.
constexpr uint16_t kTickerMultiLine = 0x0001;
constexpr uint16_t kTickerSingleLine = 0x0002;
constexpr uint16_t kTickerNewsSource = 0x0100;
constexpr uint16_t kTickerBlockSource = 0x0200;
constexpr uint16_t kTickerCommand3Flag = 0x0400;  // toggled by its command only
constexpr uint16_t kTickerAnnouncementSource = 0x0800;
constexpr uint16_t kTickerFloating = 0x4000;

// Scroll directions.
constexpr int32_t kTickerScrollForward = 2;   // offset grows
constexpr int32_t kTickerScrollBackward = 3;  // offset shrinks

constexpr size_t kTickerColumnEntryBytes = 6;
constexpr size_t kTickerMaxStoredColumns = 27;

#pragma pack(push, 1)
struct DynNewsSetting {
    int32_t reservedColor;
    COLORREF windowBackColor;  // edited by the page, not painted
    COLORREF backColor;
    COLORREF textColor;
    int32_t dragEnabled;
    int32_t scrollStep;
    int32_t interval;  // ms; 0 = no scrolling
    int32_t itemGap;
    int32_t reservedStep;
    LOGFONT font;
    int32_t singleClickOpens;
    uint16_t flags;
    int32_t direction;
    char blockName[32];
    RECT floatingRect;
    char columnText[162];  // "10047;10049;..." in entries of 6 bytes

    void SetDefaults();
    // The rectangle field is unaligned in the packed record: copied, never referenced.
    RECT FloatingRect() const;
    void SetFloatingRect(const RECT& rect);
};
#pragma pack(pop)
static_assert(sizeof(DynNewsSetting) == 316);

// The process-wide record; defaults until loaded.
DynNewsSetting& GetDynNewsSetting();

// 1 when the profile entry exists and is exactly 316 bytes (it then replaces
// the record); 0 leaves the record as it was.
int LoadDynNewsSetting(DynNewsSetting& setting);
// Rebuilds the column text from the columns (at most 27) and writes the
// record; 1 when written, 0 without an application profile or on failure.
int SaveDynNewsSetting(DynNewsSetting& setting, const std::vector<int32_t>& columns);

// The column text split at ";": empty parts and parts reading 0 skipped.
std::vector<int32_t> ParseTickerColumns(const char* columnText, size_t width);
void StoreTickerColumns(DynNewsSetting& setting, const std::vector<int32_t>& columns);
// Fills an empty column text with the default columns.
void EnsureDefaultTickerColumns(DynNewsSetting& setting);

// The profile entry: section and key are both "QuorDynNews".
extern const char* const kDynNewsProfileKey;
