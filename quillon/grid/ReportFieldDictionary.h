// The report field dictionary: one descriptor per report field id (the
// column kinds of every quote report table), grouped by id range, with the
// per-user overrides of ColProperty.cfg. Process-wide; built and read on the
// GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using ReportFieldId = uint16_t;

// Defaults of the cell style and format words (right-aligned, vertically
// centred, single line).
constexpr int32_t kDefaultCellStyle = 117;
constexpr int32_t kDefaultCellFormat = 38;

struct ReportFieldDef {
    // Every property -1 and the given width; the name is the decimal id.
    ReportFieldDef(ReportFieldId id, int8_t width);
    // A descriptor made by name for fields other parts build themselves
    // (-1 as cell style or format selects its default).
    ReportFieldDef(const std::string& name, int32_t cellStyle, int32_t cellFormat, int32_t columnStyle,
                   int32_t columnFormat, int8_t width);

    std::string name;
    int32_t CellStyle = -1;
    int32_t CellFormat = -1;
    int32_t ColumnStyle = -1;   // -1: derived when a column of the field is made
    int32_t ColumnFormat = -1;  // -1: likewise
    int32_t ColorItemId = -1;   // low 16 bits: a colour item; -1 the default item
    int8_t Width = 8;           // in characters
    int8_t SavedWidth = 0;      // as last read from or written to ColProperty.cfg
    std::string CompositeCaption;
    std::vector<ReportFieldDef*> SubFields;  // not owned
};

class ReportFieldGroup {
public:
    enum Kind : uint32_t { kOrdinary = 1, kInternal = 2, kUserDefined = 3, kInformation = 4 };
    static constexpr uint32_t kReadOverrides = 0x10000;
    static constexpr uint32_t kKeepNames = 0x20000;

    ReportFieldGroup(std::string name, size_t hashSize, Kind kind, uint32_t overrideBits);
    ReportFieldGroup(const ReportFieldGroup&) = delete;
    ReportFieldGroup& operator=(const ReportFieldGroup&) = delete;

    // Applies the group's ColProperty.cfg override (or the string-table
    // name) and registers the field; a null descriptor is registered too.
    ReportFieldDef* AddField(ReportFieldId id, std::unique_ptr<ReportFieldDef> def);
    // Registers a field as it stands: no name lookup, no override.
    ReportFieldDef* PutField(ReportFieldId id, std::unique_ptr<ReportFieldDef> def);
    // Drops a field (its entry is freed).
    void RemoveField(ReportFieldId id);

    Kind GetKind() const { return static_cast<Kind>((m_flags >> 8) & 0xFF); }
    bool Contains(ReportFieldId id) const { return m_fields.count(id) != 0; }
    // Null for an absent id and for one registered without a descriptor.
    ReportFieldDef* Find(ReportFieldId id) const;
    const std::string& GetName() const { return m_name; }
    const std::vector<ReportFieldId>& GetOrderedIds() const { return m_ids; }

    std::string m_name;
    uint32_t m_flags;

private:
    std::unordered_map<ReportFieldId, std::unique_ptr<ReportFieldDef>> m_fields;
    std::vector<ReportFieldId> m_ids;
};

class ReportFieldDictionary {
public:
    bool IsEmpty() const { return m_groups.empty(); }
    ReportFieldGroup* Find(const std::string& name) const;
    ReportFieldGroup* Add(std::unique_ptr<ReportFieldGroup> group);
    // Groups in the order they were added.
    const std::vector<ReportFieldGroup*>& GetGroups() const { return m_order; }
    void Clear();

private:
    std::map<std::string, std::unique_ptr<ReportFieldGroup>> m_groups;
    std::vector<ReportFieldGroup*> m_order;
};

ReportFieldDictionary& GetReportFieldDictionary();

// Builds the whole dictionary; nothing when it already holds a group.
void BuildReportFieldDictionary();
// Writes the overrides of every group that reads them back to
// ColProperty.cfg, then frees every group.
void FreeReportFieldDictionary();

// The group name of an id by its range; empty outside every range.
std::string GetReportFieldGroupName(int id);
ReportFieldGroup* FindReportFieldGroup(const std::string& name);
ReportFieldGroup* GetReportFieldGroup(int id);
bool IsReportFieldKnown(int id);
// An absent id of the internal group gets a placeholder (every property -1,
// width 12); any other absent id gives null.
ReportFieldDef* GetReportFieldDef(int id);
// "无" when there is no descriptor.
std::string GetReportFieldName(int id);
// Pointers into the shared descriptor: writing through them changes the
// property for every table.
int32_t* GetReportFieldStyle(int id);
int32_t* GetReportFieldFormat(int id);
// Gives a composite field its caption and appends the listed children
// (the list ends at -1 or 0); a parent not in the dictionary is skipped.
void SetReportFieldSubFields(const char* caption, int parentId, std::initializer_list<int> children);

// The string-table name of a field id; false when it has none.
bool LoadReportFieldText(ReportFieldId id, std::string& text);

// The 39 names of the finance items, indexed 1 to 39 (index 0 is empty).
extern const std::array<const char*, 40> FinanceItemNames;
