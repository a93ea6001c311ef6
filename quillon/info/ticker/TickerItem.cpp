/*
 * Holds a ticker item's field texts and turns the sections of the news file into items, which
 * LoadNewsItems appends to the caller's list.
 */
#include "TickerItem.h"

#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Text.h>

namespace {

constexpr const char* kNewsFileName = "dynnews.ini";

}  // namespace

const std::string& TickerItem::Value(int32_t field) const
{
    // Static because Value returns a reference, which must outlive the call.
    static const std::string missing = " -";
    const auto found = m_values.find(field);
    return found == m_values.end() ? missing : found->second;
}

void TickerItem::SetValue(int32_t field, std::string text) { m_values[field] = std::move(text); }

std::string GetNewsFilePath() { return GetSysPath(SysPathSetting) + kNewsFileName; }

bool IsNewsFileName(const char* name) { return name && kx::EqualsNoCase(name, kNewsFileName); }

void LoadNewsItems(const std::string& newsFile, TickerItems& items)
{
    std::vector<std::string> sections;
    // An unreadable section list leaves items as it was.
    if (!ReadProfileSectionNames(nullptr, sections, newsFile.c_str()))
        return;
    for (const std::string& section : sections) {
        std::vector<std::string> values;
        ReadSectionValues(section.c_str(), values, newsFile.c_str());
        if (values.size() < 2)
            continue;
        auto item = std::make_unique<TickerItem>();
        // Values "A", "B" and "C" give the title "A B" and the link "C"; with only two values the
        // link stays empty.
        item->title = values[0] + " " + values[1];
        item->imageIndex = kTickerNewsImage;
        if (values.size() > 2)
            item->link = values[2];
        items.push_back(std::move(item));
    }
}
