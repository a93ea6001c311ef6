/*
 * Turns a text answer into filled maps, rows and combo boxes. ReadServiceTextAnswer checks the
 * frame of the answer, picks a reader by the first line and passes it the keys and values of the
 * fourth. A service detail answer also refills the column combo and rewrites the column file from
 * the new map.
 */
#include "ServiceTextAnswer.h"

#include <SysPath.h>

#include <kxplat/ComboBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

namespace servicetext {

constexpr char kColumnSection[] = "资讯类别";
constexpr size_t kMinimumLines = 3;
constexpr size_t kDataLine = 3;

std::string ServiceTreePath() { return GetSysPath(SysPathSetting) + "ServiceTree.ini"; }

}  // namespace servicetext

ServiceTextAction ReadServiceTextAnswer(std::string_view text, ServiceTextTargets& targets, CComboBox* departmentCombo,
                                        int32_t ownDepartment, CComboBox* columnCombo)
{
    std::vector<std::string> lines;
    // An answer is taken only with an errorno above 0 and at least four lines, since the data
    // stands at index 3.
    if (SplitByCharSet(text, "\r\n", lines) < int(servicetext::kMinimumLines) ||
        FindKeyValueInt("errorno", lines) <= 0 || lines.size() <= servicetext::kDataLine)
        return ServiceTextAction::kNone;
    // Splitting removed the line break with which the compared texts end.
    const std::string action = lines[0] + "\r\n";
    std::string name;
    std::vector<std::string> keys, values;
    if (kx::EqualsNoCase(action, "Action=getrankinfo\r\n")) {
        ParseActionAnswer(lines[servicetext::kDataLine], name, keys, values);
        ReadRankInfoAnswer(targets.ranks, targets.commissions, targets.fees, keys, values);
        return ServiceTextAction::kRankInfo;
    }
    if (kx::EqualsNoCase(action, "Action=getdepartment\r\n")) {
        ParseActionAnswer(lines[servicetext::kDataLine], name, keys, values);
        ReadDepartmentAnswer(targets.departments, keys, values, departmentCombo, false);
        // The entry's index serves as the combo position, so the combo has to be filled in index
        // order.
        if (const infoservice::CodeMapEntry* own = targets.departments.Lookup(ownDepartment); own && departmentCombo)
            departmentCombo->SetCurSel(own->index);
        return ServiceTextAction::kDepartment;
    }
    if (kx::EqualsNoCase(action, "Action=getservicedetail\r\n")) {
        ParseActionAnswer(lines[servicetext::kDataLine], name, keys, values);
        ReadServiceDetailAnswer(targets.serviceCategory, targets.services, targets.columns, keys, values);
        FillComboFromCodeMap(targets.columns, columnCombo, 0, false);
        WriteServiceTreeFile(targets.columns);
        return ServiceTextAction::kServiceDetail;
    }
    return ServiceTextAction::kNone;
}

void WriteServiceTreeFile(const infoservice::CodeMap& columns)
{
    // An empty map leaves the existing file as it is.
    if (columns.IsEmpty())
        return;
    const std::string path = servicetext::ServiceTreePath();
    // A null key deletes the whole section, so columns no longer in the map do not linger.
    WritePrivateProfileString(servicetext::kColumnSection, nullptr, nullptr, path.c_str());
    // Keys are written in index order, and an index without an entry is skipped. Code 7 gets the
    // value 7\7;7\%s, where the doubled percent sign leaves a literal %s.
    for (int index = 0; index < columns.GetCount(); ++index)
        if (int32_t code; columns.CodeMapFindByIndex(index, code))
            WritePrivateProfileString(servicetext::kColumnSection, std::to_string(code).c_str(),
                                      kx::Format("%d\\%d;%d\\%%s", code, code, code).c_str(), path.c_str());
}
