// The report field groups the program lends the formula library (entry 7 of
// the shared object array): group name ("股本数据", "财务数据",
// "股票行情字段", "联动分析", ...) to the group's fields, id to display
// name. The library only reads it; the program owns and fills it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

using ReportFieldNames = std::map<uint16_t, std::string>;
using ReportFieldGroupMap = std::map<std::string, ReportFieldNames>;
