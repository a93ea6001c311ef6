// The built-in tables of the report field dictionary: the fields of each
// group in build order with their string-table names, and the fields whose
// properties differ from the defaults.
#pragma once

#include "ReportFieldDictionary.h"

#include <span>

struct ReportFieldRow {
    ReportFieldId id;
    const char* text;  // the string-table name; null: the field has none
};

// How a group's fields are entered: through AddField, or put directly.
struct ReportFieldRun {
    std::span<const ReportFieldRow> rows;
    bool put = false;
};

struct ReportFieldGroupSpec {
    const char* name;
    size_t hashSize;
    ReportFieldGroup::Kind kind;
    uint32_t overrideBits;
    std::span<const ReportFieldRun> runs;
    ReportFieldId loopFirst = 0;  // ids built in a loop, after the runs (no names)
    ReportFieldId loopLast = 0;
};

// Properties of a run of ids that differ from "every property -1, width 8".
struct ReportFieldProperties {
    ReportFieldId first, last;
    int32_t cellStyle = -1, cellFormat = -1, columnStyle = -1, columnFormat = -1, colorItem = -1;
    int8_t width = 8;
};

std::span<const ReportFieldGroupSpec> ReportFieldGroupSpecs();
std::span<const ReportFieldProperties> ReportFieldTellingProperties();
// Every field id with a string-table name.
std::span<const ReportFieldRow> ReportFieldStringRows();
