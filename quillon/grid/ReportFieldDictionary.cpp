/*
 * Fills one static dictionary of report fields from tables: a field starts with built-in
 * properties, and a stored setting or the text resource may then replace its name and look.
 * Lookups turn an id into a group name through fixed ranges and search that group, so the ranges
 * and the group names of the tables have to agree. BuildReportFieldDictionary must run before the
 * lookups. FreeReportFieldDictionary writes the properties back and then clears everything, which
 * ends the life of each definition pointer handed out.
 */
#include "ReportFieldDictionary.h"

#include "ColumnProperty.h"
#include "GridResources.h"
#include "ReportFieldTables.h"

#include <kxplat/Resources.h>

#include <cstdlib>

namespace {

struct FieldIdRange {
    int first, last;
    const char* group;
};

// Both ends are inclusive and the ranges leave gaps: 10100 and 10151 belong to no group, so
// lookups of them find nothing.
constexpr FieldIdRange kFieldIdRanges[] = {
    {10000, 10099, "股票行情字段"}, {10101, 10150, "股票扩展行情"}, {10152, 10201, "期货行情"},
    {11000, 11150, "明细表"},       {11151, 11170, "股本数据"},     {11172, 11221, "财务数据"},
    {11223, 11322, "联动分析"},     {11324, 11523, "自定义"},       {11525, 11724, "内部使用"},
    {11726, 11755, "资讯/EMAIL字段"},
};

constexpr int8_t kDefaultFieldWidth = 8;
constexpr int8_t kPlaceholderFieldWidth = 12;
constexpr size_t kOverrideParts = 7;

// Empty parts are kept, so positions stay fixed: "a;;b" gives three parts, and an empty text gives
// one empty part.
std::vector<std::string> SplitOverride(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(';', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// atoi turns an empty or non-numeric part into 0, not into the built-in value.
int32_t ParseOverrideNumber(const std::string& part) { return static_cast<int32_t>(std::atoi(part.c_str())); }

std::unique_ptr<ReportFieldDef> MakeBuiltInField(ReportFieldId id)
{
    auto def = std::make_unique<ReportFieldDef>(id, kDefaultFieldWidth);
    // The loop does not stop at a match: where ranges overlap, the later row wins, so the order of
    // the table matters.
    for (const ReportFieldProperties& p : ReportFieldTellingProperties()) {
        if (id < p.first || id > p.last)
            continue;
        def->CellStyle = p.cellStyle;
        def->CellFormat = p.cellFormat;
        def->ColumnStyle = p.columnStyle;
        def->ColumnFormat = p.columnFormat;
        def->ColorItemId = p.colorItem;
        def->Width = p.width;
    }
    return def;
}

struct CompositeField {
    const char* caption;
    int parent;
    std::initializer_list<int> children;
};

// Needs the groups filled first, because a parent or child that is not found is passed over. The
// order of children is kept: 10134 gets 10133, then 10132.
void SetCompositeFields()
{
    static const CompositeField kComposites[] = {
        {"飘红天数", 10129, {10128}},        {"飘绿天数", 10131, {10130}},
        {"增仓天数", 10134, {10133, 10132}}, {"减仓天数", 10137, {10136, 10135}},
        {"当日增仓", 10140, {10139, 10138}}, {"3日增仓", 10143, {10142, 10141}},
        {"5日增仓", 10146, {10145, 10144}},
    };
    for (const CompositeField& field : kComposites)
        SetReportFieldSubFields(field.caption, field.parent, field.children);
}

}  // namespace

// An item's number is its position, with 0 left blank: entry 3 is 总股本. Inserting a name in the
// middle would shift all names after it.
const std::array<const char*, 40> FinanceItemNames = {
    "",           "应收款",     "备用",       "总股本",     "国家股",     "发起人法人股", "法人股",
    "B股",        "H股",        "流通A股",    "职工股",     "A2转配股",   "总资产",       "流动资产",
    "固定资产",   "无形资产",   "长期投资",   "流动负债",   "长期负债",   "资本公积金",   "每股公积金",
    "股东权益",   "主营收入",   "主营利润",   "其他利润",   "营业利润",   "投资收益",     "补贴收入",
    "营业外收支", "上年损益调整", "利润总额", "税后利润",   "净利润",     "未分配利润",   "每股未分配",
    "每股收益",   "每股净资产", "调整每股收益", "股东权益比", "资产收益率",
};

// The id's digits serve as the name until a text is loaded, so a field without a resource text
// still shows something.
ReportFieldDef::ReportFieldDef(ReportFieldId id, int8_t width) : name(std::to_string(id)), Width(width) {}

// -1 asks for the default only in the two cell arguments; the column arguments are stored as
// given.
ReportFieldDef::ReportFieldDef(const std::string& name_, int32_t cellStyle, int32_t cellFormat, int32_t columnStyle,
                               int32_t columnFormat, int8_t width)
    : name(name_), CellStyle(cellStyle == -1 ? kDefaultCellStyle : cellStyle),
      CellFormat(cellFormat == -1 ? kDefaultCellFormat : cellFormat), ColumnStyle(columnStyle),
      ColumnFormat(columnFormat), Width(width)
{
}

// ---------------------------------------------------------------- groups

ReportFieldGroup::ReportFieldGroup(std::string name, size_t hashSize, Kind kind, uint32_t overrideBits)
    : m_name(std::move(name)), m_flags((static_cast<uint32_t>(kind) << 8) | overrideBits)
{
    m_fields.reserve(hashSize);
}

// A stored line such as "X;1;2;3;4;5;9" sets the name, cell style 1, cell format 2, column style
// 3, column format 4, colour item 5 and width 9. Without one, only the name is loaded. A null
// definition is registered as it is, so the id counts as present although Find returns null.
ReportFieldDef* ReportFieldGroup::AddField(ReportFieldId id, std::unique_ptr<ReportFieldDef> def)
{
    std::string stored;
    if (def && (m_flags & kReadOverrides) && ReadColumnProperty(id, m_name, stored) > 0) {
        const std::vector<std::string> parts = SplitOverride(stored);
        // A line with fewer than seven parts is ignored as a whole, which leaves the built-in
        // properties in force.
        if (parts.size() < kOverrideParts) {
            LoadReportFieldText(id, def->name);
        } else {
            if (!(m_flags & kKeepNames))
                def->name = parts[0];
            def->CellStyle = ParseOverrideNumber(parts[1]);
            def->CellFormat = ParseOverrideNumber(parts[2]);
            def->ColumnStyle = ParseOverrideNumber(parts[3]);
            def->ColumnFormat = ParseOverrideNumber(parts[4]);
            def->ColorItemId = ParseOverrideNumber(parts[5]);
            def->Width = static_cast<int8_t>(ParseOverrideNumber(parts[6]));
            def->SavedWidth = def->Width;
        }
    } else if (def) {
        LoadReportFieldText(id, def->name);
    }
    return PutField(id, std::move(def));
}

// Putting an id again destroys the earlier definition, so pointers to it, including those in a
// parent's SubFields, become invalid. The id keeps its first place in the order.
ReportFieldDef* ReportFieldGroup::PutField(ReportFieldId id, std::unique_ptr<ReportFieldDef> def)
{
    ReportFieldDef* entry = def.get();
    const auto [it, added] = m_fields.insert_or_assign(id, std::move(def));
    if (added)
        m_ids.push_back(id);
    (void)it;
    return entry;
}

void ReportFieldGroup::RemoveField(ReportFieldId id)
{
    if (m_fields.erase(id) == 0)
        return;
    std::erase(m_ids, id);
}

ReportFieldDef* ReportFieldGroup::Find(ReportFieldId id) const
{
    const auto it = m_fields.find(id);
    return it == m_fields.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- the dictionary

ReportFieldGroup* ReportFieldDictionary::Find(const std::string& name) const
{
    const auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second.get();
}

// Returns null for a null, unnamed or already present group, and the refused group is destroyed
// with the argument.
ReportFieldGroup* ReportFieldDictionary::Add(std::unique_ptr<ReportFieldGroup> group)
{
    if (!group || group->GetName().empty() || Find(group->GetName()))
        return nullptr;
    ReportFieldGroup* entry = group.get();
    m_order.push_back(entry);
    m_groups.emplace(entry->GetName(), std::move(group));
    return entry;
}

void ReportFieldDictionary::Clear()
{
    // The order list holds plain pointers into the map's groups, so it is emptied before they are
    // destroyed.
    m_order.clear();
    m_groups.clear();
}

ReportFieldDictionary& GetReportFieldDictionary()
{
    static ReportFieldDictionary dictionary;
    return dictionary;
}

// On failure the text is left untouched, which lets callers pass in a name that already holds a
// fallback.
bool LoadReportFieldText(ReportFieldId id, std::string& text)
{
    RegisterGridResources();
    std::string loaded;
    if (!KxLoadString(id, loaded))
        return false;
    text = std::move(loaded);
    return true;
}

void BuildReportFieldDictionary()
{
    ReportFieldDictionary& dictionary = GetReportFieldDictionary();
    // A second call changes nothing until the dictionary has been cleared.
    if (!dictionary.IsEmpty())
        return;
    for (const ReportFieldGroupSpec& groupDef : ReportFieldGroupSpecs()) {
        // Group names in the specs must be non-empty and unique, since Add returns null otherwise
        // and the loops use the group directly.
        ReportFieldGroup* group = dictionary.Add(
            std::make_unique<ReportFieldGroup>(groupDef.name, groupDef.hashSize, groupDef.kind, groupDef.overrideBits));
        for (const ReportFieldRun& run : groupDef.runs)
            for (const ReportFieldRow& row : run.rows) {
                // Put rows skip both the stored setting and the text resource, so their name stays
                // the id's digits.
                if (run.put)
                    group->PutField(row.id, MakeBuiltInField(row.id));
                else
                    group->AddField(row.id, MakeBuiltInField(row.id));
            }
        // A loopFirst of 0 means the group has no id loop; otherwise both ends are included.
        for (int id = groupDef.loopFirst; groupDef.loopFirst && id <= groupDef.loopLast; ++id)
            group->AddField(static_cast<ReportFieldId>(id), MakeBuiltInField(static_cast<ReportFieldId>(id)));
    }
    SetCompositeFields();
}

void FreeReportFieldDictionary()
{
    ReportFieldDictionary& dictionary = GetReportFieldDictionary();
    for (ReportFieldGroup* group : dictionary.GetGroups()) {
        // Only groups that read stored settings at build time write them back, and this has to
        // happen before Clear destroys the definitions.
        if (!(group->m_flags & ReportFieldGroup::kReadOverrides))
            continue;
        for (const ReportFieldId id : group->GetOrderedIds())
            if (ReportFieldDef* def = group->Find(id))
                WriteColumnProperty(id, *def, group->GetName());
    }
    dictionary.Clear();
}

// ---------------------------------------------------------------- lookups

std::string GetReportFieldGroupName(int id)
{
    for (const FieldIdRange& range : kFieldIdRanges)
        if (id >= range.first && id <= range.last)
            return range.group;
    return {};
}

ReportFieldGroup* FindReportFieldGroup(const std::string& name) { return GetReportFieldDictionary().Find(name); }

ReportFieldGroup* GetReportFieldGroup(int id)
{
    const std::string name = GetReportFieldGroupName(id);
    return name.empty() ? nullptr : FindReportFieldGroup(name);
}

// Unlike GetReportFieldDef, this never adds a placeholder, so asking leaves the dictionary as it
// was.
bool IsReportFieldKnown(int id)
{
    const ReportFieldGroup* group = GetReportFieldGroup(id);
    return group && group->Contains(static_cast<ReportFieldId>(id));
}

ReportFieldDef* GetReportFieldDef(int id)
{
    ReportFieldGroup* group = GetReportFieldGroup(id);
    if (!group)
        return nullptr;
    const auto fieldId = static_cast<ReportFieldId>(id);
    if (group->Contains(fieldId))
        return group->Find(fieldId);
    // In a group of the internal kind an unknown id is created on first request, 12 wide, and
    // later requests return the same definition. In other groups it gives null.
    if (group->GetKind() != ReportFieldGroup::kInternal)
        return nullptr;
    return group->AddField(fieldId, std::make_unique<ReportFieldDef>(fieldId, kPlaceholderFieldWidth));
}

std::string GetReportFieldName(int id)
{
    const ReportFieldDef* def = GetReportFieldDef(id);
    return def ? def->name : std::string("无");
}

// Points into the shared definition: a write through it changes the field for all users, and for
// groups with stored settings it is saved when the dictionary is freed.
int32_t* GetReportFieldStyle(int id)
{
    ReportFieldDef* def = GetReportFieldDef(id);
    return def ? &def->ColumnStyle : nullptr;
}

int32_t* GetReportFieldFormat(int id)
{
    ReportFieldDef* def = GetReportFieldDef(id);
    return def ? &def->ColumnFormat : nullptr;
}

void SetReportFieldSubFields(const char* caption, int parentId, std::initializer_list<int> children)
{
    ReportFieldDef* parent = GetReportFieldDef(parentId);
    if (!parent)
        return;
    for (const int child : children) {
        // 0 or -1 ends the list early: {10133, 0, 10132} would link only 10133.
        if (child == -1 || child == 0)
            break;
        if (ReportFieldDef* def = GetReportFieldDef(child)) {
            parent->CompositeCaption = caption;
            // The parent does not own its children, and calling again for the same parent appends
            // to the list instead of replacing it.
            parent->SubFields.push_back(def);
        }
    }
}
