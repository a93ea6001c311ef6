// The page style of windowstyle.ini: the current style, the style list and
// the templates of colours, fonts and hot keys that go with it.
#include "PublicData.h"

#include "SettingsFiles.h"
#include "SettingsLogs.h"
#include "SysPath.h"
#include "WindowStyle.h"
#include "WriteReadStandardConfig.h"

#include <kxplat/Text.h>

namespace {
constexpr const char* kStyleSection = "页面风格";
constexpr const char* kStyleIdKey = "风格ID";
constexpr const char* kShowTabKey = "是否显示窗口tab";
constexpr const char* kColourTemplateKey = "配色模板";
constexpr const char* kFontTemplateKey = "字体模板";
constexpr const char* kHotKeyTemplateKey = "快键模板";
constexpr int kDefaultFontAddSize = 4;
}  // namespace

std::string GetWindowStyleFile() { return GetWindowStyleProfile()->GetProfileFileName(); }

int PageStyle::SetShowWindowTab(int n)
{
    // -1 flips bit 0, keeps bit 1 and clears the rest: 1 becomes 0, 2 becomes 3. Another value is
    // stored cut to one byte.
    m_showWindowTab = n == -1 ? static_cast<uint8_t>((~m_showWindowTab & 1) | (m_showWindowTab & 2))
                              : static_cast<uint8_t>(n);
    // Without a style there is no section to keep the flag in.
    if (m_name.empty())
        return 0;
    return GetWindowStyleProfile()->WriteProfileInt(m_name.c_str(), kShowTabKey, m_showWindowTab) ? 1 : 0;
}

// Gives 1 only when a different style was loaded. A name equal to the current one, ignoring case,
// returns early, so edits to that style's section are not picked up here.
int CPublicData::LoadCurrentStyle()
{
    CWindowStyleProfile* profile = GetWindowStyleProfile();
    const std::string name = profile->GetCurrentStyleName();
    if (name.empty() || kx::EqualsNoCase(name, m_style.m_name))
        return 0;
    const char* section = name.c_str();
    // A section without an id gets 0 written and the current style stays for this call; once that
    // is stored, the next call finds a non-empty id and loads the style.
    if (profile->GetProfileString(section, kStyleIdKey, "").empty()) {
        profile->WriteProfileInt(section, kStyleIdKey, 0);
        return 0;
    }
    m_style.m_id = static_cast<uint32_t>(profile->GetProfileInt(section, kStyleIdKey, 0));
    m_style.m_name = name;
    m_style.m_showWindowTab = static_cast<uint8_t>(profile->GetProfileInt(section, kShowTabKey, 1));
    return 1;
}

std::vector<std::string>& CPublicData::GetStyleNames()
{
    static std::vector<std::string> names;
    // The list is static, so all callers share it, and the file is read again only while it is
    // empty. Sections added later do not appear until the list is cleared.
    if (names.empty()) {
        const std::string file = GetWindowStyleFile();
        std::vector<std::string> sections;
        ReadProfileSectionNames(nullptr, sections, file.c_str());
        for (std::string& section : sections)
            if (!kx::EqualsNoCase(section, kStyleSection))
                names.push_back(std::move(section));
    }
    return names;
}

// Colour and font come from the shared section, the hot key from the current style's own. The
// result ignores an empty hotKey, and without a style the three outputs stay untouched.
int CPublicData::LoadStyleTemplates(std::string& colour, std::string& font, std::string& hotKey) const
{
    if (m_style.m_name.empty())
        return 0;
    CWindowStyleProfile* profile = GetWindowStyleProfile();
    colour = profile->GetProfileString(kStyleSection, kColourTemplateKey, "");
    font = profile->GetProfileString(kStyleSection, kFontTemplateKey, "");
    hotKey = profile->GetProfileString(m_style.m_name.c_str(), kHotKeyTemplateKey, "");
    return !colour.empty() && !font.empty() ? 1 : 0;
}

int CPublicData::SaveStyleTemplates(const std::string& colour, const std::string& font,
                                    const std::string& hotKey) const
{
    CWindowStyleProfile* profile = GetWindowStyleProfile();
    // An empty argument leaves the stored template as it was. The hot key also needs a loaded
    // style, whose name is its section.
    if (!colour.empty())
        profile->WriteProfileString(kStyleSection, kColourTemplateKey, colour.c_str());
    if (!font.empty())
        profile->WriteProfileString(kStyleSection, kFontTemplateKey, font.c_str());
    if (!hotKey.empty() && !m_style.m_name.empty())
        profile->WriteProfileString(m_style.m_name.c_str(), kHotKeyTemplateKey, hotKey.c_str());
    return 1;
}

int CPublicData::GetFontAddSizeCommand(unsigned /*command*/) const
{
    // The setting is read but changes nothing: every command answers 0.
    GetAppProfileIntById(kIdsSystemSection, kIdsFontAddSize, kDefaultFontAddSize);
    return 0;
}

std::string CPublicData::GetHelpID(const std::string& key) const
{
    // The file name is appended directly, so the folder text has to end with a separator.
    return GetHelpTipText(GetSysPath(SysPathSetting) + "HelpID.cfg", key);
}
