#include "InfoActionAnswer.h"

#include "InfoServiceTables.h"

#include <InfoUserRights.h>
#include <TextTools.h>

#include <kxplat/ComboBox.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <cstdio>
#include <cstdlib>

namespace infoaction {

constexpr int kRankFields = 10;
constexpr int kRankFieldsOfFirst = 9;
constexpr int kServiceFields = 4;

std::vector<std::string> Fields(const std::string& value)
{
    std::vector<std::string> fields;
    SplitAnswerText(value, fields, "|");
    return fields;
}

// Every byte 0x03 stands for a line break.
std::string AgreementText(const std::string& field)
{
    std::string text;
    for (size_t i = 0; i < field.size(); i += kx::CharLength(field, i))
        text += field[i] == '\x03' ? std::string("\r\n") : field.substr(i, kx::CharLength(field, i));
    return text;
}

bool ReadUnsigned(const std::string& text, int32_t& value)
{
    unsigned read = 0;
    if (std::sscanf(text.c_str(), "%u", &read) != 1)
        return false;
    value = int32_t(read);
    return true;
}

}  // namespace infoaction

int SplitByCharSet(std::string_view text, std::string_view separators, std::vector<std::string>& parts)
{
    parts.clear();
    std::string part;
    for (size_t i = 0; i < text.size(); i += kx::CharLength(text, i)) {
        const size_t width = kx::CharLength(text, i);
        if (width == 1 && separators.find(text[i]) != std::string_view::npos) {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part.append(text.substr(i, width));
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return int(parts.size());
}

int ParseActionAnswer(std::string_view text, std::string& action, std::vector<std::string>& keys,
                      std::vector<std::string>& values)
{
    std::string name, body;
    if (!SplitFirstItem(text, name, body, "="))
        return 0;
    action = "Action=" + name + "\r\n";
    if (body.empty())
        return 0;
    keys.clear();
    values.clear();
    std::vector<std::string> items;
    SplitByCharSet(body, "\x02", items);
    for (const std::string& item : items) {
        std::string key, value;
        SplitFirstItem(item, key, value, "|");
        keys.push_back(key);
        values.push_back(value);
    }
    return values.empty() ? 0 : 1;
}

int ReadRankInfoAnswer(infoservice::CodeMap& grades, CInfoSrvRowArray& commissions, CInfoSrvRowArray& fees,
                       const std::vector<std::string>& keys, const std::vector<std::string>& values)
{
    if (keys.empty() || keys.size() != values.size() ||
        int(infoaction::Fields(values[0]).size()) < infoaction::kRankFieldsOfFirst)
        return 0;
    const int count = int(keys.size());
    grades.RemoveAll();
    commissions.SizeTo(3, count + 1);
    fees.SizeTo(4, count + 1);
    commissions[0] = {"等级", RankFeeColumnNames[0], RankFeeColumnNames[1]};
    fees[0] = {"等级", FeePeriodNames[0], FeePeriodNames[1], FeePeriodNames[2]};
    int32_t taken = 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> field = infoaction::Fields(values[size_t(i)]);
        if (int(field.size()) < infoaction::kRankFields)
            continue;
        int32_t grade = 0;
        infoaction::ReadUnsigned(keys[size_t(i)], grade);
        int32_t agreementValue = 0;
        if (field[7].empty() || !infoaction::ReadUnsigned(field[7], agreementValue))
            grades[grade] = infoservice::CodeMapEntry(taken, field[0]);
        else
            grades[grade] =
                infoservice::CodeMapEntry(taken, field[0], agreementValue, infoaction::AgreementText(field[9]));
        commissions[size_t(i) + 1] = {field[0], field[1] + "-" + field[2] + "元", field[6]};
        fees[size_t(i) + 1] = {field[0], field[5] + "元", field[4] + "元", field[3] + "元"};
        ++taken;
    }
    return 1;
}

int ReadServiceDetailAnswer(std::map<int32_t, int32_t>& serviceCategory, infoservice::CodeMap& services,
                            infoservice::CodeMap& categories, const std::vector<std::string>& keys,
                            const std::vector<std::string>& values)
{
    if (keys.empty() || keys.size() != values.size())
        return 0;
    serviceCategory.clear();
    services.RemoveAll();
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::vector<std::string> field = infoaction::Fields(values[i]);
        if (int(field.size()) < infoaction::kServiceFields)
            continue;
        const int32_t category = std::atoi(keys[i].c_str());
        if (!categories.Lookup(category))
            categories[category] = infoservice::CodeMapEntry(categories.GetCount(), field[0]);
        const int32_t service = std::atoi(field[1].c_str());
        if (services.Lookup(service))
            continue;
        std::vector<std::string> nameAndFlag;
        SplitAnswerText(field[2], nameAndFlag, ",");
        if (nameAndFlag.empty() || nameAndFlag[0].empty() ||
            (nameAndFlag.size() > 1 && std::atol(nameAndFlag[1].c_str()) >= 1))
            continue;
        const int32_t index = services.GetCount();
        services[service] = field[3].empty() ? infoservice::CodeMapEntry(index, nameAndFlag[0])
                                             : infoservice::CodeMapEntry(index, nameAndFlag[0], 1, field[3]);
        serviceCategory[service] = category;
    }
    return 1;
}

int ReadDepartmentAnswer(infoservice::CodeMap& departments, const std::vector<std::string>& keys,
                         const std::vector<std::string>& values, CComboBox* combo, bool reverse)
{
    if (keys.empty() || keys.size() != values.size())
        return 0;
    if (combo)
        combo->ResetContent();
    departments.RemoveAll();
    std::vector<int32_t> numbers;
    if (!ParseUIntList(keys, &numbers))
        return 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string name, rest;
        SplitFirstItem(values[i], name, rest, "|");
        departments[numbers[i]] = infoservice::CodeMapEntry(int32_t(i), name);
    }
    return FillComboFromCodeMap(departments, combo, -1, reverse);
}

int FillComboFromCodeMap(const infoservice::CodeMap& map, CComboBox* combo, int selection, bool reverse)
{
    if (!combo || map.IsEmpty())
        return 0;
    combo->ResetContent();
    const int count = map.GetCount();
    auto add = [&](int32_t code) {
        const int position = combo->AddString(map.Lookup(code)->name.c_str());
        combo->SetItemData(position, DWORD_PTR(uint32_t(code)));
    };
    if (!reverse) {
        for (int index = 0; index < count; ++index)
            if (int32_t code; map.CodeMapFindByIndex(index, code))
                add(code);
        combo->SetCurSel(-1);
        if (selection >= 0 && selection < count)
            combo->SetCurSel(selection);
        return 1;
    }
    std::vector<std::string> lines;
    if (SplitAnswerText(GetInfoUserRights().gradesOpenToApplication, lines, "\r\n") > 0)
        selection = -1;
    for (int index = count - 1; index >= 0; --index) {
        int32_t code;
        if (!map.CodeMapFindByIndex(index, code))
            continue;
        add(code);
        if (selection == -1 && !lines.empty() && kx::EqualsNoCase(map.Lookup(code)->name, lines[0]))
            selection = index;
    }
    combo->SetCurSel(-1);
    if (selection < count && count - selection - 1 < count)
        combo->SetCurSel(count - selection - 1);
    return 1;
}

int FindKeyValue(std::string_view key, std::string& value, const std::vector<std::string>& lines)
{
    std::vector<std::string> parts;
    for (const std::string& line : lines)
        if (SplitByCharSet(line, "=", parts) >= 2 && kx::EqualsNoCase(parts[0], key)) {
            value = parts[1];
            return 1;
        }
    return 0;
}

int32_t FindKeyValueInt(std::string_view key, const std::vector<std::string>& lines)
{
    std::string value;
    return FindKeyValue(key, value, lines) ? int32_t(std::atol(value.c_str())) : 0;
}

int GetWindowTextTrimmed(CWnd* window, std::string& text)
{
    text.clear();
    if (!window || !window->GetSafeHwnd())
        return 0;
    window->GetWindowText(text);
    text = TrimBlanks(text);
    return text.empty() ? 0 : 1;
}

int GetControlTextTrimmed(CWnd* window, int controlId, std::string& text)
{
    text.clear();
    return window && window->GetSafeHwnd() ? GetWindowTextTrimmed(window->GetDlgItem(controlId), text) : 0;
}

int GetComboItemData(CComboBox* combo, int32_t& value, int index)
{
    value = 0;
    const int position = index < 0 && combo ? combo->GetCurSel() : index;
    if (!combo || position < 0 || position >= combo->GetCount())
        return 0;
    value = int32_t(combo->GetItemData(position));
    return 1;
}

int ParseUIntList(const std::vector<std::string>& texts, std::vector<int32_t>* values)
{
    if (!values || texts.empty())
        return 0;
    values->assign(texts.size(), -1);
    for (size_t i = 0; i < texts.size(); ++i)
        infoaction::ReadUnsigned(texts[i], (*values)[i]);
    return 1;
}

int ReadFileToBuffer(std::vector<uint8_t>& buffer, const std::string& path)
{
    buffer.clear();
    std::string bytes;
    if (path.empty() || !kx::ReadWholeFile(path, bytes) || bytes.empty())
        return 0;
    buffer.assign(bytes.begin(), bytes.end());
    return 1;
}

int ReadCommentedLines(std::vector<std::string>& lines, const std::string& path, const std::string& defaultText)
{
    lines.clear();
    std::vector<uint8_t> buffer;
    if (!ReadFileToBuffer(buffer, path)) {
        if (!defaultText.empty() && !path.empty() && kx::GetFileLength(path) < 0)
            kx::ReplaceFileAtomically(path, defaultText);
        return 0;
    }
    const std::string text(buffer.begin(), buffer.end());
    std::vector<std::string> all;
    SplitAnswerText(text, all, "\r\n");
    for (std::string& line : all)
        if (line.rfind(";", 0) != 0 && line.rfind("；", 0) != 0)
            lines.push_back(std::move(line));
    return lines.empty() ? 0 : 1;
}
