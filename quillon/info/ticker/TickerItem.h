// One item of the ticker strip: a news headline, a stock's live quote or a
// real-time announcement.
#pragma once

#include <kxplat/Geometry.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kTickerAnnouncementKind = 0x800;
constexpr int32_t kTickerOtherKind = -1;
// Image indexes into the shared icon list.
constexpr int32_t kTickerQuoteImage = 0;
constexpr int32_t kTickerNewsImage = 2;
constexpr int32_t kTickerAnnouncementImage = 18;

class TickerItem {
public:
    RECT rect{};  // place in the content strip
    int32_t imageIndex = -1;
    int32_t textFormat = 0;
    std::string title;
    std::string link;
    const void* data = nullptr;  // StockCodeInfo or announcement record, not owned
    int32_t kind = kTickerOtherKind;

    // " -" until a quote sets it.
    const std::string& Value(int32_t field) const;
    void SetValue(int32_t field, std::string text);

private:
    std::map<int32_t, std::string> m_values;
};

using TickerItems = std::vector<std::unique_ptr<TickerItem>>;

// Every section of the news file is one item: its first two values joined by
// a blank form the title, a third value is the link; sections with fewer
// than two values are skipped.
void LoadNewsItems(const std::string& newsFile, TickerItems& items);
// Setting\dynnews.ini.
std::string GetNewsFilePath();
// Whether a configuration-file answer names the news file (case ignored).
bool IsNewsFileName(const char* name);
