// The plain-text answers of the information server's actions: "name=" and
// items separated by 0x02 (each a key, "|" and a value), or lines of a key,
// "=" and a value; the readers that turn the records of getrankinfo,
// getservicedetail and getdepartment into code maps and tables; and the
// small control and file helpers the information dialogs share.
#pragma once

#include "InfoSrvTable.h"
#include "ServiceCodeMap.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CComboBox;
class CWnd;

// Parts between runs of any of the separator bytes; no empty part.
int SplitByCharSet(std::string_view text, std::string_view separators, std::vector<std::string>& parts);

// action = "Action=" + name + "\r\n"; 1 when at least one item was read.
int ParseActionAnswer(std::string_view text, std::string& action, std::vector<std::string>& keys,
                      std::vector<std::string>& values);

// Grade number -> {index, name, value, agreement}; commission rows (grade,
// index range, commission) and fee rows (grade, year, half year, quarter).
int ReadRankInfoAnswer(infoservice::CodeMap& grades, CInfoSrvRowArray& commissions, CInfoSrvRowArray& fees,
                       const std::vector<std::string>& keys, const std::vector<std::string>& values);
int ReadServiceDetailAnswer(std::map<int32_t, int32_t>& serviceCategory, infoservice::CodeMap& services,
                            infoservice::CodeMap& categories, const std::vector<std::string>& keys,
                            const std::vector<std::string>& values);
int ReadDepartmentAnswer(infoservice::CodeMap& departments, const std::vector<std::string>& keys,
                         const std::vector<std::string>& values, CComboBox* combo, bool reverse);
// Names in index order (reverse: last first, selecting the user's highest
// grade open to application), the code as item data.
int FillComboFromCodeMap(const infoservice::CodeMap& map, CComboBox* combo, int selection, bool reverse);

// The value of the first line "key=value" (key ignoring case).
int FindKeyValue(std::string_view key, std::string& value, const std::vector<std::string>& lines);
int32_t FindKeyValueInt(std::string_view key, const std::vector<std::string>& lines);

int GetControlTextTrimmed(CWnd* window, int controlId, std::string& text);
int GetWindowTextTrimmed(CWnd* window, std::string& text);
// The item data of the index, or of the selection for a negative index.
int GetComboItemData(CComboBox* combo, int32_t& value, int index);
// Each text read with "%u"; one that does not read gives -1.
int ParseUIntList(const std::vector<std::string>& texts, std::vector<int32_t>* values);

int ReadFileToBuffer(std::vector<uint8_t>& buffer, const std::string& path);
// The file's CR LF lines without those starting with ";" or "；"; a missing
// file is first created holding the default text, when there is one.
int ReadCommentedLines(std::vector<std::string>& lines, const std::string& path, const std::string& defaultText);
