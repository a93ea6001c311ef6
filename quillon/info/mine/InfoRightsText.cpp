/*
 * Turns one section of a settings text into a rights record. The section is first collected into a
 * key-to-text map; numbers, texts and the lists joined by "|" are then picked from that map by
 * key. Order within the section therefore does not matter, and a key given twice keeps its last
 * value.
 */
#include "InfoRightsText.h"

#include <TextTools.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace {

using SectionValues = std::map<std::string, std::string>;

// The key=value lines of the named section; false when the section is absent.
bool ReadSection(std::string_view text, std::string_view name, SectionValues& values)
{
    bool inside = false;
    bool found = false;
    std::vector<std::string> lines;
    SplitString(text, "\n", lines);
    for (const std::string& raw : lines) {
        const std::string line = TrimBlanks(raw);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            inside = TrimBlanks(std::string_view(line).substr(1, line.size() - 2)) == name;
            found = found || inside;
            continue;
        }
        // Splits at the first "=", so "a=b=c" gives key a with the value "b=c". Lines outside the
        // section, without "=" or starting with it are skipped.
        const size_t equals = line.find('=');
        if (inside && equals != std::string::npos && equals > 0)
            values[TrimBlanks(std::string_view(line).substr(0, equals))] = TrimBlanks(std::string_view(line).substr(equals + 1));
    }
    return found;
}

// The unsigned conversion keeps words with the top bit set: 0xF0800000 becomes -260046848 with the
// same bits. Text that is no number gives 0.
int32_t Number(const std::string& text) { return int32_t(std::strtoul(text.c_str(), nullptr, 0)); }

// "name:flag|name:flag" into the map through the setter.
void ReadFlags(const std::string& text, const std::function<void(const std::string&, int32_t)>& set)
{
    std::vector<std::string> items;
    SplitString(text, "|", items);
    for (const std::string& item : items) {
        // The last colon separates the flag, so a name may itself hold colons: "A:B:1" sets "A:B"
        // to 1.
        const size_t colon = item.rfind(':');
        if (colon != std::string::npos && colon > 0)
            set(TrimBlanks(std::string_view(item).substr(0, colon)), Number(item.substr(colon + 1)));
    }
}

}  // namespace

// Expects a freshly made answer, since grades are appended and map entries added without clearing
// what is there. The answer stays untouched when the section is absent.
bool ReadInfoRightsSection(std::string_view settingsText, InfoRightsAnswer& answer)
{
    SectionValues values;
    if (settingsText.empty() || !ReadSection(settingsText, kInfoRightsSection, values))
        return false;
    InfoUserRights& rights = answer.rights;
    const auto text = [&values](const char* key) {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    };
    const std::map<std::string, int32_t*> numbers = {
        {"权限字", &rights.rightsWord},          {"部门", &rights.departmentCode},
        {"第二部门", &rights.secondDepartmentCode}, {"用户编号", &rights.userNumber},
        {"星级评定", &rights.starRating},         {"阅读记录", &rights.readingRecords},
        {"日均资产模式", &rights.assetsModeOffered}, {"会员模式", &rights.membershipModeOffered},
        {"研报数12", &rights.reportCount12},      {"研报股票数12", &rights.securitiesLimit12},
        {"研报数3", &rights.reportCount3},        {"研报股票数3", &rights.securitiesLimit3},
    };
    // Only keys that are present are written, which leaves the default in place for the others.
    for (const auto& [key, field] : numbers)
        if (values.count(key))
            *field = Number(values[key]);
    rights.rightsLoaded = uint8_t(Number(text("权限列表")) != 0);
    // The same key also fills the numeric field above; the text form keeps the characters as sent.
    rights.userNumberText = text("用户编号");
    rights.userName = text("用户名");
    rights.personalName = text("姓名");
    rights.gradeNumberText = text("级别编号");
    rights.gradeName = text("级别名称");
    rights.serverBaseUrl = text("信息服务器");
    std::vector<std::string> grades;
    SplitString(text("可申请级别"), "|", grades);
    // "A|B" becomes "A", CR LF, "B", with no line end after the last grade.
    for (const std::string& grade : grades)
        rights.gradesOpenToApplication += (rights.gradesOpenToApplication.empty() ? "" : "\r\n") + grade;
    ReadFlags(text("服务权限"), [&rights](const std::string& name, int32_t flag) { rights.SetServiceRight(name, flag); });
    ReadFlags(text("级别权限"), [&rights](const std::string& name, int32_t flag) {
        rights.SetGradeRight(Number(name), flag);
    });
    answer.accountType = text("账号类型");
    return true;
}
