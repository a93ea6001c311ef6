#include "ColumnProperty.h"

#include <SysPath.h>

#include <kxplat/Profile.h>

#include <cstdio>

namespace {

// A value holds a name of at most a few dozen characters and six numbers.
constexpr size_t kColumnPropertyMaxValue = 512;

std::string ColumnPropertyKey(int id) { return std::to_string(id); }

}  // namespace

std::string GetColumnPropertyFile() { return GetSysPath(SysPathSetting) + "ColProperty.cfg"; }

int ReadColumnProperty(int id, const std::string& section, std::string& text)
{
    char buffer[kColumnPropertyMaxValue];
    const DWORD length = GetPrivateProfileString(section.c_str(), ColumnPropertyKey(id).c_str(), "", buffer,
                                                 sizeof buffer, GetColumnPropertyFile().c_str());
    text.assign(buffer, length);
    return static_cast<int>(length);
}

bool WriteColumnProperty(int id, ReportFieldDef& def, const std::string& section, const std::string& file)
{
    def.SavedWidth = def.Width;
    char value[kColumnPropertyMaxValue];
    std::snprintf(value, sizeof value, "%s;%i;%i;%i;%i;%i;%i", def.name.c_str(), def.CellStyle, def.CellFormat,
                  def.ColumnStyle, def.ColumnFormat, def.ColorItemId, static_cast<int>(def.Width));
    const std::string group = section.empty() ? GetReportFieldGroupName(id) : section;
    const std::string path = file.empty() ? GetColumnPropertyFile() : file;
    return WritePrivateProfileString(group.c_str(), ColumnPropertyKey(id).c_str(), value, path.c_str()) != FALSE;
}

bool RemoveColumnProperty(int id)
{
    ReportFieldGroup* group = GetReportFieldGroup(id);
    if (!group || !(group->m_flags & ReportFieldGroup::kReadOverrides) || group->GetOrderedIds().empty())
        return false;
    const BOOL removed = WritePrivateProfileString(group->GetName().c_str(), ColumnPropertyKey(id).c_str(), nullptr,
                                                   GetColumnPropertyFile().c_str());
    group->RemoveField(static_cast<ReportFieldId>(id));
    return removed != FALSE;
}
