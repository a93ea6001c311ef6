// Indicator lists of the chart pages: "KLINE,ma,boll;a1;MACD;a2;" is four
// groups, each an indicator followed by its companions.
#include "KxView.h"

#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

namespace kxindicatorlists {

constexpr const char* kDailyFirstList = "日线初始指标组合";
constexpr const char* kDailyFirstDefault = "KLINE,ma,boll;a1;MACD;a2;";

// The text between separators, runs of separators counting as one.
std::vector<std::string> SplitSkippingEmpty(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string ReadList(const std::string& key, const std::string& section, const std::string& file)
{
    if (section.find(kDailyFirstList) != std::string::npos) {
        char buffer[260] = {};
        GetPrivateProfileString(kDailyFirstList, kDailyFirstList, kDailyFirstDefault, buffer, sizeof buffer,
                                GetAdvanceFilePath().c_str());
        return buffer;
    }
    if (!file.empty()) {
        return ReadProfileStringGrow(section.c_str(), key.c_str(), "", file.c_str());
    }
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(section.c_str(), key.c_str(), "") : std::string();
}

}  // namespace kxindicatorlists

int CKxView::ReadIndicatorLists(std::string key, std::vector<IndicatorGroupRecord>& records, std::string section,
                                std::string file)
{
    const std::string list = kxindicatorlists::ReadList(key, section, file);
    for (const std::string& group : kxindicatorlists::SplitSkippingEmpty(list, ';')) {
        std::vector<std::string> names = kxindicatorlists::SplitSkippingEmpty(group, ',');
        if (names.empty())
            continue;
        IndicatorGroupRecord record;
        record.name = std::move(names.front());
        record.companions.assign(std::make_move_iterator(names.begin() + 1), std::make_move_iterator(names.end()));
        records.push_back(std::move(record));
    }
    return static_cast<int>(records.size());
}
