/*
 * Saves and restores named templates of colours, fonts, system options and report column groups in
 * profile files, where a section is a template and a line is one item with fields split by
 * semicolons. Saving turns the live values in CPublicData into lines; applying splits the lines
 * and sets the live values again, so the field order must match on both sides. System options
 * share the colour file and its sections, which is why clearing a colour scheme must put their
 * lines back. A call without a template name falls back to the one currently set.
 */
#include "SettingsTemplates.h"

#include <DefaultSettings.h>
#include <PublicData.h>
#include <ReportFieldDictionary.h>
#include <RunLog.h>
#include <SettingsFiles.h>
#include <SettingsListBox.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tplfile {

// The application profile's section that names the template of each file
// into which single entries are written.
constexpr const char* kSystemSection = "system";
constexpr size_t kMaxValueBytes = 1023;
// The colour scheme that takes the system options when no scheme is current yet.
constexpr const char* kFirstSchemeName = "默认方案";

std::string FileOfKind(int kind) { return GetTemplateFilePath(kind); }

// Gives the template name stored for this kind under the file's name in the main settings file, or
// an empty string if there is none. The buffer limits a name to 255 bytes.
std::string SystemEntryOf(int kind)
{
    char value[256] = {};
    GetPrivateProfileString(kSystemSection, GetTemplateFileName(kind).c_str(), "", value, sizeof(value),
                            GetMainSettingsFile().c_str());
    return value;
}

float FontZoom()
{
    const float zoom = GetPublicData()->m_fFontZoom;
    // An unset zoom of 0 counts as 1, because FontLine divides by this value.
    return zoom == 0.0f ? 1.0f : zoom;
}

// The index is not checked, so callers test the field count first. Text that is not a number gives
// 0.
int TemplateInt(const TemplateFields& fields, size_t index) { return std::atoi(fields[index].c_str()); }

// The id keeps items with the same name apart; a name \"Grid\" with id 12 gives the key
// \"Grid-12\".
std::string ItemKey(const std::string& name, int id) { return kx::Format("%s-%i", name.c_str(), id); }

std::string ColourLine(const ColorItem& item)
{
    // The leading 1 is the field ApplySettingsTemplate compares with SettingsItem::kColor; the id
    // and the three values follow in the order ApplyColourLine reads them.
    return kx::Format("%i;%i;%i;%i;%i", 1, int(item.m_id), item.m_value1, item.m_value2, int(item.m_color));
}

std::string FontLine(int id, const LOGFONT& font, float zoom)
{
    // Sizes are stored without the zoom, so a template suits any zoom: a height of -18 at zoom 1.5
    // is written as -12 and becomes -18 again when applied. The face name comes last, as field 15.
    return kx::Format("%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%i;%s", 2, id, int(float(font.lfHeight) / zoom),
                  int(float(font.lfWidth) / zoom), int(font.lfEscapement), int(font.lfOrientation),
                  int(font.lfWeight), font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
                  font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily,
                  font.lfFaceName);
}

std::string OptionLine(const OptionItem& item, const std::string& text)
{
    // A switch stores its bit of the live option word, not the text: with m_value 4 and options 6
    // the last field is 4, and with options 2 it is 0. The option word must therefore be up to
    // date before the line is written.
    if (item.m_kind == OptionItem::kSwitch)
        return kx::Format("%i;%i;%i;%i", 8, int(item.m_id), 1,
                          int(uint32_t(item.m_value) & GetPublicData()->m_dwOptions));
    return kx::Format("%i;%i;%i;%s", 8, int(item.m_id), int(item.m_kind), text.c_str());
}

void DeleteSection(const std::string& name, int kind)
{
    // A null key makes the profile call remove the whole section.
    WritePrivateProfileString(name.c_str(), nullptr, nullptr, FileOfKind(kind).c_str());
}

void WriteLine(const std::string& name, const std::string& key, const std::string& value, int kind)
{
    WritePrivateProfileString(name.c_str(), key.c_str(), value.c_str(), FileOfKind(kind).c_str());
}

// The template the system options go into: the one the [system] entry
// names, else the current colour scheme, else a new scheme made current, so
// that start-up applies the options again.
std::string OptionTemplateName()
{
    std::string name = SystemEntryOf(kTemplateColours);
    if (!name.empty())
        return name;
    std::string font, hotKey;
    GetPublicData()->LoadStyleTemplates(name, font, hotKey);
    if (name.empty()) {
        name = kFirstSchemeName;
        GetPublicData()->SaveStyleTemplates(name, "", "");
    }
    return name;
}

// Picks the options that carry a text. Switch lines do not count, so ClearColourSection drops them
// and they return only if the list being saved holds them.
bool IsParameterLine(const TemplateFields& fields)
{
    return fields.size() >= 4 && TemplateInt(fields, 0) == SettingsItem::kOption &&
           TemplateInt(fields, 2) != OptionItem::kSwitch;
}

// Clears the scheme's colour section but keeps the system options the
// settings pages wrote there: the colour list does not hold them.
void ClearColourSection(const std::string& name)
{
    std::vector<TemplateFields> lines;
    // The lines must be read before the section is deleted, since they exist nowhere else in this
    // step.
    ReadTemplateSection(name, lines, kTemplateColours);
    DeleteSection(name, kTemplateColours);
    // The text comes from the old line and not from the live item, so an unsaved change does not
    // slip into the scheme. Lines whose id is no longer known are dropped.
    for (const TemplateFields& fields : lines)
        if (IsParameterLine(fields))
            if (const OptionItem* item = GetPublicData()->GetOptionItem(int16_t(TemplateInt(fields, 1))))
                WriteLine(name, ItemKey(item->m_name, item->m_id), OptionLine(*item, fields[3]), kTemplateColours);
}

void ApplyColourLine(CPublicData& settings, const TemplateFields& fields)
{
    if (fields.size() < 5)
        return;
    if (ColorItem* item = settings.GetColorItem(int16_t(TemplateInt(fields, 1)))) {
        item->m_value1 = TemplateInt(fields, 2);
        item->m_value2 = TemplateInt(fields, 3);
        // strtoul also takes the minus sign ColourLine writes for a colour with the top bit set,
        // and the cast gives back the same 32 bits.
        item->m_color = COLORREF(std::strtoul(fields[4].c_str(), nullptr, 10));
    }
}

void ApplyOptionLine(CPublicData& settings, const TemplateFields& fields)
{
    if (fields.size() < 4)
        return;
    OptionItem* item = settings.GetOptionItem(int16_t(TemplateInt(fields, 1)));
    if (!item)
        return;
    if (TemplateInt(fields, 2) != OptionItem::kSwitch) {
        item->m_text = fields[3];
        return;
    }
    // Any value but 0 means on, since the stored field is the bit itself: 4 sets the switch just
    // as 1 would.
    if (TemplateInt(fields, 3) != 0)
        settings.SetOptionBits(item->m_value, 0);
    else
        settings.ClearOptionBits(item->m_value, 0);
}

void ApplyFontLine(CPublicData& settings, const TemplateFields& fields, float zoom)
{
    constexpr size_t kFontFields = 16;
    if (fields.size() < kFontFields)
        return;
    LOGFONT font{};
    font.lfHeight = LONG(float(TemplateInt(fields, 2)) * zoom);
    font.lfWidth = LONG(float(TemplateInt(fields, 3)) * zoom);
    font.lfEscapement = TemplateInt(fields, 4);
    font.lfOrientation = TemplateInt(fields, 5);
    font.lfWeight = TemplateInt(fields, 6);
    // The order must follow FontLine, as fields 7 to 14 are assigned by position alone.
    BYTE* const bytes[] = {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet,
                           &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily};
    for (size_t i = 0; i < std::size(bytes); ++i)
        *bytes[i] = BYTE(TemplateInt(fields, 7 + i));
    // The structure starts zeroed and the copy stops one byte short, so a long face name is cut
    // but still ends in a zero.
    std::strncpy(font.lfFaceName, fields[15].c_str(), sizeof(font.lfFaceName) - 1);
    auto created = std::make_unique<CFont>();
    // The font is created first and stored only if that worked, so a bad line leaves the item's
    // present font in place.
    if (!created->CreateFontIndirect(&font))
        return;
    if (FontItem* item = settings.GetFontItem(int16_t(TemplateInt(fields, 1))))
        item->m_font = std::move(created);
}

}  // namespace tplfile


// The bits are tested in this order, so a kind with both the colour and the font bit gives the
// colour file; a kind with none of the three gives the column group file.
std::string GetTemplateFileName(int kind)
{
    if (kind & kTemplateColours)
        return "ColorTempl.cfg";
    if (kind & kTemplateFonts)
        return "FontTempl.cfg";
    if (kind & kTemplateExternalPrograms)
        return "外部程序";
    return "TableColGroup.cfg";
}

// Asking for the path also creates a missing file, so the functions here that only read a template
// can write to disk too.
std::string GetTemplateFilePath(int kind)
{
    const std::string path = GetSysPath(SysPathSetting) + GetTemplateFileName(kind);
    if (kind & (kTemplateColours | kTemplateFonts))
        EnsureTemplateFile(path);  // with the copy the default colours are restored from
    else if (!kx::FileExists(path))
        kx::ReplaceFileAtomically(path, "", false);
    return path;
}

int ReadTemplateNames(std::vector<std::string>& names, int kind)
{
    std::vector<std::string> read;
    ReadProfileSectionNames(nullptr, read, GetTemplateFilePath(kind).c_str());
    names.insert(names.end(), read.begin(), read.end());
    // Names are appended, and the result counts the whole list: with 2 names already there and 3
    // read, it is 5. ReadTemplateSection treats its lines the same way.
    return int(names.size());
}

int ReadTemplateSection(const std::string& name, std::vector<TemplateFields>& lines, int kind)
{
    std::vector<std::string> values;
    ReadSectionValues(name.c_str(), values, GetTemplateFilePath(kind).c_str());
    for (std::string& value : values) {
        // An overlong value is cut before it is split and may lose its last fields; the Apply
        // functions skip lines that have too few.
        if (value.size() > tplfile::kMaxValueBytes)
            value.resize(tplfile::kMaxValueBytes);
        TemplateFields fields;
        SplitString(value, ";", fields);
        lines.push_back(std::move(fields));
    }
    return int(lines.size());
}

int WriteCurrentTemplateEntry(const std::string& key, const std::string& value, int kind)
{
    const std::string current = tplfile::SystemEntryOf(kind);
    // Without a current template there is no section to write to, so nothing is stored and the
    // result is 0, the same as for a failed write.
    if (current.empty())
        return 0;
    return WritePrivateProfileString(current.c_str(), key.c_str(), value.c_str(),
                                     tplfile::FileOfKind(kind).c_str());
}

int SaveOptionItem(const OptionItem& item, int entryKind, const std::string& text)
{
    (void)entryKind;  // option lines are the only single lines written
    // Option lines go to the colour file even when no scheme was chosen, because
    // OptionTemplateName then makes one. The text is used only for options that are not switches.
    return WritePrivateProfileString(tplfile::OptionTemplateName().c_str(),
                                     tplfile::ItemKey(item.m_name, item.m_id).c_str(),
                                     tplfile::OptionLine(item, text).c_str(),
                                     tplfile::FileOfKind(kTemplateColours).c_str());
}

void SaveSettingsTemplate(const std::string& name, const std::vector<SettingsItem>& entries, int kind)
{
    if (name.empty())
        return;
    CPublicData& settings = *GetPublicData();
    // Keys are positions here, so the old section has to go first: if a group shrank from five
    // columns to three, keys 3 and 4 would remain.
    if (kind == kTemplateColumnGroups)
        tplfile::DeleteSection(name, kTemplateColumnGroups);
    const float zoom = tplfile::FontZoom();
    int working = 0;
    for (size_t position = 0; position < entries.size(); ++position) {
        const SettingsItem& entry = entries[position];
        if (kind == kTemplateColumnGroups) {
            // Unknown columns are skipped but still use up a position: if the second of three is
            // unknown, the keys are 0 and 2.
            if (GetReportFieldDef(entry.nId))
                tplfile::WriteLine(name, kx::Format("%i", int(position)), kx::Format("%i", entry.nId),
                                   kTemplateColumnGroups);
            continue;
        }
        const auto id = int16_t(entry.nId);
        if (entry.nKind == SettingsItem::kColor) {
            // Cleared when the first colour comes up and not for each one, or every line would
            // remove those written before it.
            if (!(working & kTemplateColours))
                tplfile::ClearColourSection(name);
            working = kTemplateColours;
            if (const ColorItem* item = settings.GetColorItem(id))
                tplfile::WriteLine(name, tplfile::ItemKey(item->m_name, id), tplfile::ColourLine(*item),
                                   kTemplateColours);
        } else if (entry.nKind == SettingsItem::kFont) {
            if (!(working & kTemplateFonts))
                tplfile::DeleteSection(name, kTemplateFonts);
            working = kTemplateFonts;
            if (const FontItem* item = settings.GetFontItem(id)) {
                LOGFONT font{};
                if (item->m_font)
                    item->m_font->GetLogFont(&font);
                tplfile::WriteLine(name, tplfile::ItemKey(item->m_face, id), tplfile::FontLine(id, font, zoom),
                                   kTemplateFonts);
            }
        } else if (entry.nKind == SettingsItem::kOption) {
            // Options are written over their old lines without clearing the section and leave
            // working as it is, so a list of options alone does not change which scheme is
            // current.
            if (const OptionItem* item = settings.GetOptionItem(id))
                tplfile::WriteLine(name, tplfile::ItemKey(item->m_name, id),
                                   tplfile::OptionLine(*item, item->m_text), kTemplateColours);
        }
    }
    if (entries.empty()) {
        // An empty column group lost its section above, so a [system] entry that still names it is
        // removed by writing a null value.
        if (tplfile::SystemEntryOf(kind) == name)
            WritePrivateProfileString(tplfile::kSystemSection, GetTemplateFileName(kind).c_str(), nullptr,
                                      GetMainSettingsFile().c_str());
        ReportError("Quillon", "DlgColorSetting", 957, "色彩出错喽");
        return;
    }
    if (working & kTemplateColours)
        settings.SaveStyleTemplates(name, "", "");
    else if (working & kTemplateFonts)
        settings.SaveStyleTemplates("", name, "");
}

int ApplySettingsTemplate(std::string colour, std::string font, int kind, std::vector<TemplateFields>* groupLines)
{
    CPublicData& settings = *GetPublicData();
    std::string currentColour, currentFont, currentHotKey;
    settings.LoadStyleTemplates(currentColour, currentFont, currentHotKey);
    // The colour argument also carries the name of a column group. Only colours fall back to the
    // current style; other kinds take the name from their [system] entry.
    if (colour.empty())
        colour = (kind & kTemplateColours) ? currentColour : tplfile::SystemEntryOf(kind);
    // -1 tells the caller that no template is known, as opposed to a template with no lines.
    if (colour.empty() && (kind & (kTemplateColours | kTemplateColumnGroups)))
        return -1;
    if (font.empty())
        font = currentFont;
    // Column groups are not applied here: the caller gets the lines, and the result is their
    // number instead of 0.
    if ((kind & kTemplateColumnGroups) && groupLines)
        return ReadTemplateSection(colour, *groupLines, kTemplateColumnGroups);
    const float zoom = tplfile::FontZoom();
    if (kind & kTemplateColours) {
        std::vector<TemplateFields> lines;
        ReadTemplateSection(colour, lines, kTemplateColours);
        for (const TemplateFields& fields : lines) {
            const int entryKind = fields.empty() ? 0 : tplfile::TemplateInt(fields, 0);
            if (entryKind == SettingsItem::kColor)
                tplfile::ApplyColourLine(settings, fields);
            else if (entryKind == SettingsItem::kOption)
                tplfile::ApplyOptionLine(settings, fields);
        }
    }
    if (kind & kTemplateFonts) {
        std::vector<TemplateFields> lines;
        ReadTemplateSection(font, lines, kTemplateFonts);
        for (const TemplateFields& fields : lines)
            if (!fields.empty() && tplfile::TemplateInt(fields, 0) == SettingsItem::kFont)
                tplfile::ApplyFontLine(settings, fields, zoom);
    }
    return 0;
}

int ApplySettingsTemplateByKind(const std::string& name, int kind, std::vector<TemplateFields>* groupLines)
{
    // Fonts travel in the second name and the other kinds in the first. The test is for equality,
    // so a kind that combines fonts with another bit passes its name as the colour.
    if (kind == kTemplateFonts)
        return ApplySettingsTemplate("", name, kind, groupLines);
    return ApplySettingsTemplate(name, "", kind, groupLines);
}

bool OptionTextFirstCharEquals(const OptionItem* item, const std::string& text)
{
    // Compares one byte only, so \"1\" matches \"10\"; a missing item or an empty text on either
    // side never matches.
    return item && !item->m_text.empty() && !text.empty() && item->m_text[0] == text[0];
}
