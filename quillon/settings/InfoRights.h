// The information-rights record: which information items, groups and ids the
// logged-in user may see. The information service and the server-data
// handling fill it; everything here only reads it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct InfoRightEntry {
    int32_t value = 0;  // items: the denial flag; groups: the group's value
    std::string text1;
    std::string text2;
};

class InfoRightsRecord {
public:
    // 1 when the item may be shown.
    int IsItemAllowed(const std::string& name) const;
    // The group's value; 1 for a group not in the record.
    int32_t GetGroupValue(const std::string& name) const;
    // For a known group under restriction the item's value (0 when absent);
    // otherwise 1.
    int32_t GetGroupItemRight(const std::string& group, const std::string& item) const;
    int IsIdAllowed(uintptr_t id) const;
    bool IsGrade(int32_t key) const { return key == m_gradeKey; }
    bool IsRestricted() const { return m_restricted != 0; }
    uint32_t GetKindBits() const { return uint32_t(m_values[2]) & 0xF0000000u; }
    // Empties every map.
    void Clear();

    std::array<int32_t, 19> m_values{};
    int16_t m_shortValue = 0;
    uint8_t m_restricted = 0;  // 0: every item is allowed
    std::map<std::string, std::unique_ptr<InfoRightEntry>> m_itemRights;
    std::map<uintptr_t, int32_t> m_idRights;
    std::map<std::string, std::unique_ptr<InfoRightEntry>> m_groups;
    int32_t m_value1 = 0;
    int32_t m_value2 = 0;
    int32_t m_gradeKey = 0;
    std::array<std::string, 7> m_texts;
    std::array<int32_t, 12> m_moreValues{0, 1, 0, 0, 0, 0, 0, 0, -1, -1, 1, 1};
    std::map<std::string, std::string> m_textMap;
    std::string m_lastText;
};

InfoRightsRecord& GetInfoRights();
