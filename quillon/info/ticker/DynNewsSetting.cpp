/*
 * Keeps the one settings record the tickers share and moves it to and from the application profile
 * as raw bytes. The record starts with defaults, and a load replaces it as a whole or not at all.
 * Columns live as a vector while in use and as text in the record, so saving first rebuilds the
 * text from the vector.
 */
#include "DynNewsSetting.h"

#include <ApplicationProfile.h>
#include <TextTools.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

const char* const kDynNewsProfileKey = "QuorDynNews";

void DynNewsSetting::SetDefaults()
{
    // Clears the whole record first, so the fields not set below, the floating rectangle and the
    // column text among them, start as zeros.
    std::memset(this, 0, sizeof(*this));
    reservedColor = 0x00FF00;
    windowBackColor = 0xDDDDDD;
    backColor = 0x000000;
    textColor = 0xFFFFFF;
    dragEnabled = 1;
    scrollStep = 3;
    interval = 80;
    itemGap = 5;
    reservedStep = 10;
    font.lfHeight = -14;
    font.lfWeight = 400;
    font.lfCharSet = 1;
    SetRecordText(font.lfFaceName, "宋体");
    singleClickOpens = 1;
    flags = kTickerSingleLine | kTickerNewsSource | kTickerAnnouncementSource;
    direction = kTickerScrollForward;
    SetRecordText(blockName, "自选板块");
}

RECT DynNewsSetting::FloatingRect() const
{
    RECT rect;
    std::memcpy(&rect, reinterpret_cast<const char*>(this) + offsetof(DynNewsSetting, floatingRect), sizeof rect);
    return rect;
}

void DynNewsSetting::SetFloatingRect(const RECT& rect)
{
    std::memcpy(reinterpret_cast<char*>(this) + offsetof(DynNewsSetting, floatingRect), &rect, sizeof rect);
}

DynNewsSetting& GetDynNewsSetting()
{
    static DynNewsSetting setting = [] {
        DynNewsSetting defaults;
        defaults.SetDefaults();
        return defaults;
    }();
    return setting;
}

int LoadDynNewsSetting(DynNewsSetting& setting)
{
    ApplicationProfile* profile = GetApplicationProfile();
    std::vector<uint8_t> bytes;
    // An entry of another size does not fit this layout and is refused before a byte is copied.
    if (!profile || !profile->GetProfileBinary(kDynNewsProfileKey, kDynNewsProfileKey, bytes) ||
        bytes.size() != sizeof(DynNewsSetting))
        return 0;
    std::memcpy(&setting, bytes.data(), sizeof(DynNewsSetting));
    return 1;
}

int SaveDynNewsSetting(DynNewsSetting& setting, const std::vector<int32_t>& columns)
{
    StoreTickerColumns(setting, columns);
    ApplicationProfile* profile = GetApplicationProfile();
    return profile && profile->WriteProfileBinary(kDynNewsProfileKey, kDynNewsProfileKey, &setting, sizeof setting)
               ? 1
               : 0;
}

std::vector<int32_t> ParseTickerColumns(const char* columnText, size_t width)
{
    std::vector<int32_t> columns;
    std::vector<std::string> parts;
    // The length stops at the field's width, since 27 full entries of 6 bytes fill all 162 bytes
    // and leave no NUL.
    SplitString(std::string_view(columnText, strnlen(columnText, width)), ";", parts);
    for (const std::string& part : parts) {
        const int32_t id = int32_t(std::atoi(part.c_str()));
        if (id != 0)
            columns.push_back(id);
    }
    return columns;
}

void StoreTickerColumns(DynNewsSetting& setting, const std::vector<int32_t>& columns)
{
    // Entry i starts at byte 6 * i: columns 10047 and 10049 give "10047;" at 0 and "10049;" at 6.
    // Zeroing first leaves nothing of a longer old list behind them.
    std::memset(setting.columnText, 0, sizeof(setting.columnText));
    const size_t count = std::min(columns.size(), kTickerMaxStoredColumns);
    for (size_t i = 0; i < count; ++i) {
        // Each entry owns 6 bytes; an id of 5 digits and ";" fill it, so the
        // text runs on without padding.
        const std::string entry = kx::Format("%d;", columns[i]);
        std::memcpy(setting.columnText + kTickerColumnEntryBytes * i, entry.data(),
                    std::min(entry.size(), kTickerColumnEntryBytes));
    }
}

void EnsureDefaultTickerColumns(DynNewsSetting& setting)
{
    // Columns already stored stay as they are.
    if (setting.columnText[0] != '\0')
        return;
    // "名称", "现价", "涨跌", "涨幅%", "现手", "总手", "开盘".
    SetRecordText(setting.columnText, kx::Format("%i;%i;%i;%i;%i;%i;%i", 10047, 10049, 10050, 10057, 10052, 10051, 10048));
}
