/*
 * Answers permission lookups from the maps of one process-wide record, where a zero m_restricted
 * lets item and id checks pass before any map is read.
 */
#include "InfoRights.h"

int InfoRightsRecord::IsItemAllowed(const std::string& name) const
{
    if (!m_restricted)
        return 1;
    const auto found = m_itemRights.find(name);
    if (found == m_itemRights.end())
        return 1;
    return found->second->value == 0 ? 1 : 0;
}

int32_t InfoRightsRecord::GetGroupValue(const std::string& name) const
{
    const auto found = m_groups.find(name);
    return found == m_groups.end() ? 1 : found->second->value;
}

int32_t InfoRightsRecord::GetGroupItemRight(const std::string& group, const std::string& item) const
{
    if (!m_restricted || m_groups.find(group) == m_groups.end())
        return 1;
    const auto found = m_itemRights.find(item);
    // A missing item counts as 0 here, while IsItemAllowed answers 1 for it, and a stored value is
    // returned without inversion.
    return found == m_itemRights.end() ? 0 : found->second->value;
}

int InfoRightsRecord::IsIdAllowed(uintptr_t id) const
{
    if (!m_restricted)
        return 1;
    const auto found = m_idRights.find(id);
    if (found == m_idRights.end())
        return 1;
    return found->second == 0 ? 1 : 0;
}

// Only the maps are emptied; m_restricted and the other scalars keep their state.
void InfoRightsRecord::Clear()
{
    m_itemRights.clear();
    m_groups.clear();
    m_textMap.clear();
    m_idRights.clear();
}

InfoRightsRecord& GetInfoRights()
{
    static InfoRightsRecord record;
    return record;
}
