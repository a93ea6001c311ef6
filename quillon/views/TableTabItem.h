// One tab of a report-table window: what its grid shows, the column set it
// uses, and for menu tabs the entries of its drop-down.
#pragma once

#include <SharedRecords.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class CKxGridTable;
class CTableBaseWnd;

// The item has no unique name and is skipped by the duplicate-name test.
inline constexpr uint32_t kTabItemNoUniqueName = 0x10000000;

struct TableTabItem {
    uint32_t flags = 0;
    char name[32]{};
    PageItem page{};
    char columnSet[32]{};
    CTableBaseWnd* owner = nullptr;
    CKxGridTable* grid = nullptr;
    std::vector<std::unique_ptr<TableTabItem>> children;
    std::string pageText;

    void SetName(const std::string& text);
    std::string Name() const { return std::string(name, strnlen(name, sizeof name)); }
    void SetColumnSet(const std::string& text);
    std::string ColumnSet() const { return std::string(columnSet, strnlen(columnSet, sizeof columnSet)); }
};
