/*
 * Keeps the star field's X and Y fields in step with two sections of the application profile, one
 * per axis. A section maps menu command ids, written as decimal strings, to report field numbers,
 * and its Current key holds the chosen field. The constructor loads both fields and then fills in
 * candidate lists; OnCommand turns a menu id into a field and stores it, and MarkMenu goes the
 * other way, from the fields to the ids to mark. Without an application the fields start at their
 * defaults and only the two presets change them.
 */
#include "StarFieldAxes.h"

#include <WriteReadStandardConfig.h>

#include <kxplat/Menu.h>
#include <kxplat/WinApp.h>

#include <string>
#include <vector>

namespace staraxes {

constexpr const char* kXSection = "星空图X";
constexpr const char* kYSection = "星空图Y";
constexpr const char* kCurrentKey = "Current";

// 11182 (主营收入) stands twice in the X list.
constexpr uint16_t kDefaultXCandidates[] = {11151, 11172, 11174, 11173, 11181, 11182, 11182, 11190, 11192, 11199};
constexpr uint16_t kDefaultYCandidates[] = {10055, 10056, 10050, 10057, 10051, 10052, 10067, 10070, 10071, 10072};

// The defaults must point to at least ten entries, because EnsureDefaults reads ten.
struct AxisSection {
    const char* section;
    uint32_t first;
    uint32_t last;
    const uint16_t* defaults;
};
constexpr AxisSection kXAxis{kXSection, kStarXCandidateFirst, kStarXCandidateLast, kDefaultXCandidates};
constexpr AxisSection kYAxis{kYSection, kStarYCandidateFirst, kStarYCandidateLast, kDefaultYCandidates};

int CandidateField(CWinApp* app, const AxisSection& axis, uint32_t id)
{
    // An absent key reads as 0, which OnCommand takes as an empty candidate.
    return static_cast<int>(app->GetProfileInt(axis.section, std::to_string(id).c_str(), 0));
}

void EnsureDefaults(CWinApp* app, const AxisSection& axis)
{
    std::vector<std::string> keys;
    ReadProfileSectionNames(axis.section, keys, app->m_pszProfileName);
    // A lone key may be just Current, which WriteCurrent can store without any candidates, so it
    // does not count as a list.
    if (keys.size() > 1)
        return;
    // On the X axis 11151 goes to key 29400 and 11199 to 29409; ids 29410 to 29419 get nothing
    // here.
    for (uint32_t i = 0; i < 10; ++i)
        app->WriteProfileInt(axis.section, std::to_string(axis.first + i).c_str(), axis.defaults[i]);
}

// The first candidate id holding the field, or 0.
uint32_t FirstCandidate(CWinApp* app, const AxisSection& axis, uint16_t field)
{
    // The lowest id wins, so with the default X list 11182 yields 29405, not 29406.
    for (uint32_t id = axis.first; id <= axis.last; ++id)
        if (CandidateField(app, axis, id) == field)
            return id;
    return 0;
}

} // namespace staraxes

StarFieldAxes::StarFieldAxes(CWinApp* app) : m_app(app)
{
    using namespace staraxes;
    if (!m_app)
        return;
    m_xField = static_cast<uint16_t>(m_app->GetProfileInt(kXSection, kCurrentKey, kDefaultX));
    m_yField = static_cast<uint16_t>(m_app->GetProfileInt(kYSection, kCurrentKey, kDefaultY));
    EnsureDefaults(m_app, kXAxis);
    EnsureDefaults(m_app, kYAxis);
}

bool StarFieldAxes::OnCommand(uint32_t id)
{
    using namespace staraxes;
    if (id == kStarPriceField || id == kStarChangeField) {
        m_xField = kDefaultX;
        m_yField = id == kStarPriceField ? kDefaultY : kChangeY;
        WriteCurrent();
        return true;
    }
    const bool xCandidate = id >= kStarXCandidateFirst && id <= kStarXCandidateLast;
    const bool yCandidate = id >= kStarYCandidateFirst && id <= kStarYCandidateLast;
    if (!xCandidate && !yCandidate)
        return false;
    // The two id ranges do not overlap, so from here xCandidate alone decides the axis.
    const int field = m_app ? CandidateField(m_app, xCandidate ? kXAxis : kYAxis, id) : 0;
    if (field != 0) {
        (xCandidate ? m_xField : m_yField) = static_cast<uint16_t>(field);
        m_app->WriteProfileInt(xCandidate ? kXSection : kYSection, kCurrentKey, field);
    }
    return true;
}

void StarFieldAxes::WriteCurrent()
{
    using namespace staraxes;
    if (!m_app)
        return;
    m_app->WriteProfileInt(kXSection, kCurrentKey, m_xField);
    m_app->WriteProfileInt(kYSection, kCurrentKey, m_yField);
}

void StarFieldAxes::MarkMenu(CMenu* menu) const
{
    using namespace staraxes;
    if (!menu || !m_app)
        return;
    if (const uint32_t x = FirstCandidate(m_app, kXAxis, m_xField))
        menu->CheckMenuRadioItem(kStarXCandidateFirst, kStarXCandidateLast + 1, x, MF_BYCOMMAND);
    // Marks are only set here, never cleared.
    if (const uint32_t y = FirstCandidate(m_app, kYAxis, m_yField))
        menu->CheckMenuItem(y, MF_BYCOMMAND | MF_CHECKED);
    if (m_xField == kDefaultX && m_yField == kDefaultY)
        menu->CheckMenuItem(kStarPriceField, MF_BYCOMMAND | MF_CHECKED);
    if (m_xField == kDefaultX && m_yField == kChangeY)
        menu->CheckMenuItem(kStarChangeField, MF_BYCOMMAND | MF_CHECKED);
}
