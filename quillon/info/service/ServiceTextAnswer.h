// The publishing dialog's text answers: lines of an action, an "errorno"
// count and the action's data, read into the dialog's maps and combos, and
// the column file Setting\ServiceTree.ini rewritten from the column map.
#pragma once

#include "InfoActionAnswer.h"

#include <cstdint>
#include <map>
#include <string_view>

class CComboBox;

// What the three actions fill; a missing combo is skipped.
struct ServiceTextTargets {
    infoservice::CodeMap ranks;
    CInfoSrvRowArray commissions;
    CInfoSrvRowArray fees;
    infoservice::CodeMap departments;
    std::map<int32_t, int32_t> serviceCategory;
    infoservice::CodeMap services;
    infoservice::CodeMap columns;  // column code -> name
};

enum class ServiceTextAction { kNone, kRankInfo, kDepartment, kServiceDetail };

// Reads an answer text; returns the action it took (kNone: ignored).
ServiceTextAction ReadServiceTextAnswer(std::string_view text, ServiceTextTargets& targets, CComboBox* departmentCombo,
                                        int32_t ownDepartment, CComboBox* columnCombo);

// Section "资讯类别": one key per column, "%d\%d;%d\%%s" of its code.
void WriteServiceTreeFile(const infoservice::CodeMap& columns);
