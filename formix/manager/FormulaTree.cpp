// What a formula tree holds and how its content is built, copied and searched.
#include "FormulaTree.h"

#include "DlgFormulaMan.h"
#include "ExportFile.h"
#include "FormixState.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <SharedObjects.h>
#include <SkinScheme.h>
#include <TextTools.h>
#include <UnionCondition.h>
#include <Value.h>
#include <kxplat/Text.h>

#include <functional>

IMPLEMENT_DYNAMIC(CFormulaTree, CTreeCtrl)

namespace formula_tree {

// One kind code and the top-level caption that stands for it.
struct KindRow {
    int kind;
    const char* caption;
};
// KindOfCaption and CaptionOfKind both read this table. A top-level group carries no kind of its
// own: its kind is found again from the caption it shows, so a caption has to match its row for
// the group to be recognised.
constexpr KindRow kKinds[] = {
    {1, kCaptionTech},          {2, kCaptionExplorer},   {4, kCaptionSystem},
    {8, kCaptionKColor},        {kRecycleBinKind, kCaptionRecycleBin}, {kCombinationKind, kCaptionCombination},
};

// The skin's colour group of trees (group 7 of the host's scheme).
constexpr size_t kTreeColourGroup = 7 - 2;

// Images of the items the tree makes itself.
constexpr int kImageAddedGroup = 27;
constexpr int kImageAddedSubGroup = 28;
constexpr int kImageNewSubGroup = 2;

// The name a value shows: its formula's, or its combination condition's.
std::string NameOfValue(CValue* value)
{
    auto* expValue = dynamic_cast<CExpValue*>(value);
    if (!expValue)
        return {};
    // A formula takes precedence; the condition's name is used only for a value without one.
    if (CExpression* formula = expValue->GetFormula())
        return formula->GetName();
    const UnionCondition* condition = expValue->GetCondition();
    return condition ? condition->name : std::string();
}

// Empty for a null value and for a value without a formula, which makes Joined show the name
// alone.
std::string DescriptionOfValue(CValue* value)
{
    CExpression* formula = value ? value->GetExp() : nullptr;
    return formula ? formula->GetDescription() : std::string();
}

// With the separator "-", name "A" and description "b" give "A-b"; an empty description gives
// plain "A", without a trailing separator.
std::string Joined(const std::string& name, const std::string& description, const char* separator)
{
    return description.empty() ? name : name + separator + description;
}

}  // namespace formula_tree

using namespace formula_tree;

// Null for groups and subgroups and for a record without a value, so callers can test this result
// alone to tell whether an item has a formula.
CExpression* FormulaTreeItem::GetExpression() const
{
    if ((type & kNotFormula) || !value)
        return nullptr;
    return value->GetExp();
}

CFormulaTree::CFormulaTree(const std::string& treeName) : m_treeName(treeName) { m_dropTarget.m_pTarget = this; }

CFormulaTree::~CFormulaTree()
{
    // The drop registration belongs to the window, so it is withdrawn while the window still
    // exists.
    m_dropTarget.Revoke();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CFormulaTree::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CTreeCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // Registration needs the window handle, so it follows a successful creation.
    m_dropTarget.Register(this);
    // The style decides the mode. In check-box mode, InsertExportItem stores values in the private
    // map instead of the shared one, and FindFirstConflict does its search; in other modes it
    // finds nothing.
    if (dwStyle & TVS_CHECKBOXES)
        m_mode = kModeCheckBox;
    const SkinColourEntry& colours = GetSkinScheme().m_colours[kTreeColourGroup];
    SetBkColor(colours.back);
    SetTextColor(colours.text);
    return TRUE;
}

// The item data is the link from a tree item to its record. It is null for items that were
// inserted without AttachRecord, such as the top-level groups of AddFormula and the items of
// AddFunction, so callers have to test the result.
FormulaTreeItem* CFormulaTree::RecordOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<FormulaTreeItem*>(GetItemData(item)) : nullptr;
}

// m_records owns the record, while the tree item holds a plain pointer to it. Each record is
// allocated on its own, so its address stays valid when the vector grows. The record also keeps
// its item, which lets a search over m_records reach the tree.
FormulaTreeItem* CFormulaTree::AttachRecord(HTREEITEM item, uint8_t type, CValue* value)
{
    auto record = std::make_unique<FormulaTreeItem>();
    record->type = type;
    record->item = item;
    record->value = value;
    SetItemData(item, reinterpret_cast<DWORD_PTR>(record.get()));
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

// Case is ignored, and 0 means that the caption names no known kind, as for a group of the host or
// a subgroup.
int CFormulaTree::KindOfCaption(const std::string& caption)
{
    for (const KindRow& row : kKinds)
        if (kx::EqualsNoCase(caption, row.caption))
            return row.kind;
    return 0;
}

const char* CFormulaTree::CaptionOfKind(int kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return row.caption;
    return "";
}

int CFormulaTree::FormulaImageOfKind(int kind) { return CExpression::GetKindImage(kind); }

// A manager tree names its formulas against the shared library; the other modes use the private
// map, which may be null.
CExpressionMap* CFormulaTree::NamingMap() const
{
    if (m_mode == kModeManager)
        return GetSharedMaps().formulas;
    return m_pPrivateMap;
}

// Tells whether the shared library has a formula of this name and kind. AddFormula uses it to make
// such items bold in a check-box tree.
bool CFormulaTree::ShowsBold(const std::string& name, int kind) const
{
    CExpressionMap* formulas = GetSharedMaps().formulas;
    CValue* present = nullptr;
    return formulas && formulas->LookupExpression(name, kind, present);
}

HTREEITEM CFormulaTree::InsertSorted(const std::string& text, int image, HTREEITEM parent)
{
    return InsertItem(text.c_str(), image, image, parent, TVI_SORT);
}

void CFormulaTree::Clear()
{
    // The items are detached before their records are freed, so no item data is left pointing at a
    // freed record. The comparison leaves an item alone when its data no longer refers to this
    // record.
    for (const auto& record : m_records)
        if (GetItemData(record->item) == reinterpret_cast<DWORD_PTR>(record.get()))
            SetItemData(record->item, 0);
    m_records.clear();
    if (m_mode != kModeHostPicker) {
        DeleteAllItems();
        return;
    }
    // In a host's picker only the groups with a caption from kKinds are removed, and the host's
    // own top-level items stay. The next sibling is fetched before the deletion, because a deleted
    // item can't be asked for it.
    for (HTREEITEM item = GetRootItem(); item;) {
        const HTREEITEM next = GetNextSiblingItem(item);
        if (KindOfCaption(GetItemText(item)))
            CTreeCtrl::DeleteItem(item);
        item = next;
    }
}

// ---- adding -----------------------------------------------------------------------

HTREEITEM CFormulaTree::AddFormula(const std::string& group, int kind, const std::string& subgroup, CValue* value,
                                   HTREEITEM parent, int flags)
{
    // A real parent item is used as it is and the group caption is then ignored. With no parent,
    // or TVI_ROOT, the group is looked up by caption, where an empty caption stands for the tree's
    // own name.
    HTREEITEM groupItem = parent && parent != TVI_ROOT ? parent : FindGroup(group);
    if (!groupItem) {
        groupItem = InsertItem(group.c_str(), kImageAddedGroup, kImageAddedGroup, TVI_ROOT, TVI_LAST);
        SetItemState(groupItem, TVIS_BOLD, TVIS_BOLD);
    }
    HTREEITEM at = groupItem;
    if (!subgroup.empty()) {
        at = FindSubGroup(subgroup, groupItem);
        if (!at) {
            at = InsertSorted(subgroup, kImageAddedSubGroup, groupItem);
            SetItemState(at, TVIS_BOLD, TVIS_BOLD);
            // The record is what lets FindSubGroup recognise this item later; without it the next
            // formula of the same subgroup would create a second one.
            AttachRecord(at, FormulaTreeItem::kSubGroup, nullptr);
        }
    }
    // A null value asks only for the group and subgroup to exist. The returned item can then serve
    // as the parent of later calls.
    if (!value)
        return at;
    const std::string name = NameOfValue(value);
    const HTREEITEM item = InsertSorted(Joined(name, DescriptionOfValue(value), "  "), FormulaImageOfKind(kind), at);
    // Flag 0x10 asks for the library check in trees without check boxes as well.
    if ((m_mode == kModeCheckBox || (flags & 0x10)) && ShowsBold(name, kind))
        SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    AttachRecord(item, FormulaTreeItem::kFormula, value);
    // Bold has a second cause, the formula's own flag 1, whatever the mode and the flags.
    if (CExpression* formula = value->GetExp(); formula && formula->TestFlag(1))
        SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    return item;
}

namespace formula_tree {

// Puts an imported value into the map. An entry of the same name and kind
// takes the imported formula over (its old formula is discarded) and is used
// from then on, so the map keeps one entry and other holders of the entry
// see the new formula.
CValue* RegisterImportedValue(CExpressionMap& map, CExpValue* imported)
{
    const std::string key = imported->GetKeyName();
    CValue* present = nullptr;
    auto* entry = map.Lookup(key, present) ? dynamic_cast<CExpValue*>(present) : nullptr;
    CExpression* formula = imported->GetFormula();
    // The formula is moved only into an entry that holds no combination condition. In other cases
    // the imported value itself is stored under the key.
    if (entry && formula && !entry->GetCondition()) {
        entry->Reset();
        entry->SetFormula(formula);
        // Detached before the delete, because the formula now belongs to the existing entry and
        // must not go with the wrapper.
        imported->SetFormula(nullptr);
        delete imported;
        return entry;
    }
    map.SetAt(key, imported);
    return imported;
}

}  // namespace formula_tree

// Turns one export record into a tree item. The record's text becomes a group or a subgroup
// caption by its itemType; for a formula both captions stay empty, so it lands directly under the
// parent. A value is registered first, and the item is then attached to the value the map really
// keeps, which may be an older entry that took the formula over.
HTREEITEM CFormulaTree::InsertExportItem(HTREEITEM parent, FormulaExportItem& record, int flags)
{
    // Only groups and subgroups may come without a value; a formula record without one gives no
    // item.
    if (!record.value && record.itemType != FormulaExportItem::kGroup
        && record.itemType != FormulaExportItem::kSubGroup)
        return HTREEITEM();
    const std::string group = record.itemType == FormulaExportItem::kGroup ? record.text : std::string();
    const std::string subgroup = record.itemType == FormulaExportItem::kSubGroup ? record.text : std::string();
    CValue* value = nullptr;
    if (record.value) {
        CExpressionMap* map = m_mode == kModeCheckBox ? m_pPrivateMap : GetSharedMaps().formulas;
        // The value leaves the record here. If there is no map to register it in, the unique_ptr
        // frees it and AddFormula gets a null value.
        std::unique_ptr<CExpValue> imported(record.ReleaseValue());
        if (map)
            value = RegisterImportedValue(*map, imported.release());
    }
    return AddFormula(group, record.kind, subgroup, value, parent, m_mode == kModeCheckBox ? flags | 0x10 : flags);
}

// Adds a top-level group with the library's formulas of one kind. The group is created first and
// returned even when the library is not there, so the caller then gets an empty group.
HTREEITEM CFormulaTree::FillFromMap(const std::string& caption, int kind, int image)
{
    const HTREEITEM group = InsertItem(caption.c_str(), image, image, TVI_ROOT, TVI_LAST);
    CExpressionMap* formulas = GetSharedMaps().formulas;
    if (!formulas)
        return group;
    for (const auto& [key, value] : formulas->GetEntries()) {
        // Entries that aren't expression values, or that hold no formula, are passed over, so
        // combination conditions don't show up here.
        CExpression* formula = value && value->TestFlag(CValue::kExpValue) ? value->GetExp() : nullptr;
        if (!formula || formula->GetKind() != kind)
            continue;
        // Flag 1 of the formula selects image 3 and bold text; without it the item gets image 4 in
        // normal weight.
        const bool common = formula->TestFlag(1);
        const HTREEITEM item = InsertSorted(Joined(key, formula->GetDescription(), "-"), common ? 3 : 4, group);
        AttachRecord(item, FormulaTreeItem::kFormula, value);
        if (common)
            SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    }
    return group;
}

namespace formula_tree {

// The nearest item at or above the selection that is not a formula.
HTREEITEM CurrentGroupOf(const CFormulaTree& tree, HTREEITEM item)
{
    // From a formula this climbs to its subgroup or group. An item without a record counts as a
    // group, as top-level items often have none. A null item gives null.
    while (item) {
        const FormulaTreeItem* record = tree.RecordOf(item);
        if (!record || !record->IsFormula())
            return item;
        item = tree.GetParentItem(item);
    }
    return item;
}

}  // namespace formula_tree

// Adds to the group around the selection and fails when nothing is selected. The value isn't put
// into a map here, only referred to by the new record.
BOOL CFormulaTree::AddFormulaToCurrentGroup(const std::string& text, CValue* value)
{
    if (!GetSharedMaps().formulas)
        return FALSE;
    const HTREEITEM group = CurrentGroupOf(*this, GetSelectedItem());
    if (!group)
        return FALSE;
    const HTREEITEM item = InsertSorted(Joined(text, DescriptionOfValue(value), "-"), 1, group);
    AttachRecord(item, FormulaTreeItem::kFormula, value);
    SelectItem(item);
    Expand(group, TVE_EXPAND);
    return TRUE;
}

HTREEITEM CFormulaTree::UpdateFormulaItem(const std::string& name, int kind, HTREEITEM item, CExpressionMap* map)
{
    CValue* value = nullptr;
    const HTREEITEM group = CurrentGroupOf(*this, item);
    // The formula must already be in the given map under this name and kind; only its item is
    // refreshed or created here.
    if (!GetSharedMaps().formulas || !map || !group || !map->LookupExpression(name, kind, value) || !value)
        return HTREEITEM();
    CExpression* formula = value->GetExp();
    const std::string text = Joined(name, DescriptionOfValue(value), "-");
    HTREEITEM found = FindFormulaItem(name, GetChildItem(group));
    // An existing item keeps its place and record, and its text is set only when it differs from
    // the new one.
    if (found) {
        if (!kx::EqualsNoCase(GetItemText(found), text))
            SetItemText(found, text.c_str());
    } else {
        found = InsertSorted(text, 1, group);
        AttachRecord(found, FormulaTreeItem::kFormula, value);
    }
    if (formula)
        formula->SetKind(uint8_t(kind));
    Expand(group, TVE_EXPAND);
    return found;
}

// Returns an existing group or subgroup of that caption, wherever it is outside the recycle bin,
// before it creates one. Calling it twice with one caption therefore gives the same item.
HTREEITEM CFormulaTree::AddSubGroup(const std::string& caption)
{
    if (const HTREEITEM present = FindGroupOutsideBin(caption))
        return present;
    // The empty caption finds the group named like the tree itself. New subgroups go under it, so
    // without that group none can be made.
    const HTREEITEM group = FindGroup("");
    if (!group)
        return HTREEITEM();
    const HTREEITEM item = InsertSorted(caption, kImageNewSubGroup, group);
    AttachRecord(item, FormulaTreeItem::kSubGroup, nullptr);
    return item;
}

// Unlike AddFormula, this attaches no records and doesn't look for an existing subgroup: a named
// subgroup is inserted at each call. With a null function the call returns the subgroup, which can
// then be passed as the parent for its functions.
HTREEITEM CFormulaTree::AddFunction(const std::string& group, const std::string& subgroup, CValue* function,
                                    HTREEITEM parent)
{
    HTREEITEM groupItem = parent ? parent : FindGroup(group);
    if (!groupItem) {
        groupItem = InsertSorted(group, 0, TVI_ROOT);
        SetItemState(groupItem, TVIS_BOLD, TVIS_BOLD);
    }
    HTREEITEM at = groupItem;
    if (!subgroup.empty()) {
        at = InsertSorted(subgroup, 2, groupItem);
        SetItemState(at, TVIS_BOLD, TVIS_BOLD);
    }
    if (!function)
        return at;
    return InsertSorted(Joined(function->GetKeyName(), function->GetHelpText(), "-"), 4, at);
}

BOOL CFormulaTree::MoveFormulaToGroup(HTREEITEM item, HTREEITEM target, const std::string& caption, int flags)
{
    FormulaTreeItem* record = RecordOf(item);
    if (!record || !record->IsFormula())
        return FALSE;
    if (target) {
        const FormulaTreeItem* targetRecord = RecordOf(target);
        // A target passed in has to be a subgroup with a record; a formula or a top-level group
        // without one is refused.
        if (!targetRecord || targetRecord->type != FormulaTreeItem::kSubGroup)
            return FALSE;
        // Already in place, which counts as success and leaves the item as it is.
        if (GetParentItem(item) == target)
            return TRUE;
    } else {
        // Without a target the caption names it, and AddSubGroup finds or creates the item.
        if (caption.empty() || !(target = AddSubGroup(caption)))
            return FALSE;
    }
    int image = 0, selected = 0;
    GetItemImage(item, image, selected);
    // A tree item can't change its parent, so a new item is inserted and the old one deleted. The
    // record itself is kept and handed from one to the other.
    const HTREEITEM moved = InsertItem(GetItemText(item).c_str(), image, selected, target, TVI_SORT);
    SetItemData(moved, reinterpret_cast<DWORD_PTR>(record));
    // Cleared before the deletion, so that the old item no longer refers to the record the new one
    // now uses.
    SetItemData(item, 0);
    // Clear, FindItemByFormula and SelectByData go from the record to its item, so this link has
    // to follow the move.
    record->item = moved;
    SelectItem(moved);
    CTreeCtrl::DeleteItem(item);
    if (flags & 2)
        Expand(moved, TVE_EXPAND);
    return TRUE;
}

// ---- finding ----------------------------------------------------------------------

HTREEITEM CFormulaTree::FindGroup(const std::string& caption) const
{
    // Blanks around the shown caption are ignored, but the wanted caption is compared as given.
    const std::string& wanted = caption.empty() ? m_treeName : caption;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
        if (kx::EqualsNoCase(TrimBlanks(GetItemText(item)), wanted))
            return item;
    return HTREEITEM();
}

HTREEITEM CFormulaTree::FindSubGroup(const std::string& caption, HTREEITEM group) const
{
    // With a group given, the loop runs once, for that group. With none, it goes through the
    // top-level items and leaves out the recycle bin. Only direct children are compared, so a
    // subgroup inside a subgroup is not found here.
    for (HTREEITEM top = group ? group : GetRootItem(); top; top = group ? HTREEITEM() : GetNextSiblingItem(top)) {
        if (!group && KindOfCaption(GetItemText(top)) == kRecycleBinKind)
            continue;
        for (HTREEITEM child = GetChildItem(top); child; child = GetNextSiblingItem(child)) {
            const FormulaTreeItem* record = RecordOf(child);
            if (record && record->type == FormulaTreeItem::kSubGroup && kx::EqualsNoCase(GetItemText(child), caption))
                return child;
        }
    }
    return HTREEITEM();
}

HTREEITEM CFormulaTree::FindGroupOutsideBin(const std::string& caption) const
{
    // Searches depth first: a subgroup's own caption is tested before its content, and formulas
    // and items without a record are not entered.
    const std::function<HTREEITEM(HTREEITEM)> inSubgroups = [&](HTREEITEM parent) -> HTREEITEM {
        for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child)) {
            const FormulaTreeItem* record = RecordOf(child);
            if (!record || record->type != FormulaTreeItem::kSubGroup)
                continue;
            if (kx::EqualsNoCase(GetItemText(child), caption))
                return child;
            if (const HTREEITEM deeper = inSubgroups(child))
                return deeper;
        }
        return HTREEITEM();
    };
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        // The bin is left out with everything below it, so a deleted group of the same caption is
        // never returned.
        if (KindOfCaption(GetItemText(top)) == kRecycleBinKind)
            continue;
        if (kx::EqualsNoCase(GetItemText(top), caption))
            return top;
        if (const HTREEITEM found = inSubgroups(top))
            return found;
    }
    return HTREEITEM();
}

// Compares the formula's own name, not the item text, which may have a description appended. Where
// the search starts depends on the item: a formula is searched from itself through its following
// siblings, and another item through its direct children.
HTREEITEM CFormulaTree::FindFormulaItem(const std::string& name, HTREEITEM item) const
{
    const auto matches = [&](HTREEITEM candidate) {
        const FormulaTreeItem* record = RecordOf(candidate);
        const CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
        return formula && kx::EqualsNoCase(formula->GetName(), name);
    };
    const FormulaTreeItem* record = RecordOf(item);
    if (record && record->IsFormula())
        for (HTREEITEM sibling = item; sibling; sibling = GetNextSiblingItem(sibling))
            if (matches(sibling))
                return sibling;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        if (matches(child))
            return child;
    return HTREEITEM();
}

// Searches the records and not the tree, so it needs no walk and finds formulas under closed
// groups. A null formula finds nothing. Flag 2 also opens the parent, scrolls to the item and
// selects it.
FormulaTreeItem* CFormulaTree::FindItemByFormula(const CExpression* formula, int flags)
{
    for (const auto& record : m_records) {
        if (!formula || record->GetExpression() != formula)
            continue;
        if ((flags & 2) != 0)
            if (const HTREEITEM parent = GetParentItem(record->item)) {
                Expand(parent, TVE_EXPAND);
                EnsureVisible(record->item);
                SelectItem(record->item);
            }
        return record.get();
    }
    return nullptr;
}

void CFormulaTree::SelectByData(const CExpression* formula)
{
    for (const auto& record : m_records) {
        const CExpression* shown = record->GetExpression();
        // Here a null formula means the first record that has one, whereas FindItemByFormula
        // returns nothing for null.
        if (!shown || (formula && shown != formula))
            continue;
        if (const HTREEITEM parent = GetParentItem(record->item)) {
            Expand(parent, TVE_EXPAND);
            EnsureVisible(record->item);
            SelectItem(record->item);
        }
        return;
    }
}

bool CFormulaTree::IsTreeNamed(const std::string& text) const { return kx::EqualsNoCase(m_treeName, text); }

namespace formula_tree {

// A top-level item is its own answer, and null stays null.
HTREEITEM TopLevelOf(const CTreeCtrl& tree, HTREEITEM item)
{
    while (item && tree.GetParentItem(item))
        item = tree.GetParentItem(item);
    return item;
}

}  // namespace formula_tree

// The kind comes from the caption of the top-level item above, so this holds for the kind group
// itself as well as for what lies below it.
bool CFormulaTree::IsUnderKindGroup(HTREEITEM item) const
{
    const int kind = item ? KindOfCaption(GetItemText(TopLevelOf(*this, item))) : 0;
    return kind != 0 && kind != kRecycleBinKind;
}

bool CFormulaTree::IsInRecycleBin(HTREEITEM item) const
{
    // Starts at the parent, so the bin's own item does not count as being in the bin.
    for (HTREEITEM up = item ? GetParentItem(item) : HTREEITEM(); up; up = GetParentItem(up))
        if (KindOfCaption(GetItemText(up)) == kRecycleBinKind)
            return true;
    return false;
}

std::vector<int> CFormulaTree::GetPresentKinds() const
{
    std::vector<int> kinds;
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        const std::string caption = GetItemText(top);
        // Kinds come in the order of the top-level items. The current-selection group isn't in
        // kKinds, so it is tested by caption and reported as 18; other groups without a kind are
        // left out.
        if (const int kind = KindOfCaption(caption); kind && kind != kRecycleBinKind)
            kinds.push_back(kind);
        else if (kx::EqualsNoCase(caption, kCaptionCurrentSelection))
            kinds.push_back(18);
    }
    return kinds;
}

// Returns 8 at the first formula whose name and kind the shared library already has, 0 when there
// is none, and -1 for no flags at all. Flags 8 looks at checked formulas only, and 0x18 at all of
// them, because bit 0x10 replaces the test of the check box. A null item starts at the top level.
int CFormulaTree::FindFirstConflict(int flags, HTREEITEM item)
{
    if (flags == 0)
        return -1;
    if (!(flags & 8) || m_mode != kModeCheckBox)
        return 0;
    CExpressionMap* formulas = GetSharedMaps().formulas;
    for (HTREEITEM child = item ? GetChildItem(item) : GetRootItem(); child; child = GetNextSiblingItem(child)) {
        const FormulaTreeItem* record = RecordOf(child);
        const CExpression* formula = record ? record->GetExpression() : nullptr;
        CValue* present = nullptr;
        if (formula && ((flags & 0x10) || GetCheck(child) == kChecked) && formulas
            && formulas->LookupExpression(formula->GetName(), formula->GetKind(), present)) {
            // The conflicting item is opened, selected and scrolled to the top, so the user sees
            // it while the prompt asks what to do.
            if (const HTREEITEM parent = GetParentItem(child))
                Expand(parent, TVE_EXPAND);
            SelectItem(child);
            SelectSetFirstVisible(child);
            return 8;
        }
        // The level below is searched whatever the state of this item, and a hit ends the whole
        // search.
        if (FindFirstConflict(flags, child) == 8)
            return 8;
    }
    return 0;
}

// ---- copying ----------------------------------------------------------------------

void CFormulaTree::CopyFrom(CFormulaTree* source, int flags, CExpressionMap* map)
{
    // With 0x10000 or 0x20000 the source has to be a manager's tree; other sources are ignored.
    if (!source || ((flags & (0x10000 | 0x20000)) && source->m_mode != kModeManager))
        return;
    // Emptied after the test above, so a refused source leaves the present content alone. The low
    // 16 bits are a filter for CopyItem: 0x20001 clears the tree and then takes only formulas with
    // flag 1.
    if (flags & 0x20000)
        Clear();
    if ((flags & 0x40000) && map)
        m_pPrivateMap = map;
    for (HTREEITEM top = source->GetRootItem(); top; top = source->GetNextSiblingItem(top)) {
        FormulaExportItem group;
        group.text = source->GetItemText(top);
        group.kind = uint8_t(KindOfCaption(group.text));
        // Deleted formulas are not carried over to other trees.
        if (group.kind == kRecycleBinKind)
            continue;
        group.itemType = FormulaExportItem::kGroup;
        source->GetItemImage(top, group.image, group.selectedImage);
        HTREEITEM to;
        // Three ways to place a group: 0x40000 goes through InsertExportItem, as an import does;
        // 0x100000 leaves out the caption of a known kind and puts its content at the root;
        // otherwise the group item is copied.
        if (flags & 0x40000)
            to = InsertExportItem(HTREEITEM(), group, 0);
        else if ((flags & 0x100000) && group.kind)
            to = TVI_ROOT;
        else
            to = CopyItem(TVI_ROOT, group, flags, 0);
        if (to)
            CopyChildItems(source, top, to, group.kind, flags, map);
    }
}

void CFormulaTree::CopyChildItems(CFormulaTree* source, HTREEITEM from, HTREEITEM to, int kind, int flags,
                                  CExpressionMap* map)
{
    for (HTREEITEM child = source->GetChildItem(from); child; child = source->GetNextSiblingItem(child)) {
        const FormulaTreeItem* sourceRecord = source->RecordOf(child);
        CExpression* formula = sourceRecord ? sourceRecord->GetExpression() : nullptr;
        FormulaExportItem record;
        record.kind = uint8_t(kind);
        source->GetItemImage(child, record.image, record.selectedImage);
        // Formulas end in this branch; items without one are taken as subgroups and descended
        // into.
        if (formula) {
            record.itemType = FormulaExportItem::kFormula;
            record.text = formula->GetName();
            formula->SetKind(uint8_t(kind));
            record.state = source->GetItemState(child, TVIS_BOLD);
            record.stateMask = TVIS_BOLD;
            // With 0x40000 the new tree gets a formula of its own, so a change to it doesn't reach
            // the source. The new value passes to InsertExportItem, which registers it. Without
            // the flag, CopyItem refers to the library's value.
            if (flags & 0x40000) {
                auto* copy = new CExpression;
                copy->Copy(formula);
                record.value = new CExpValue(copy);
                InsertExportItem(to, record, 0);
            } else {
                CopyItem(to, record, flags, 0);
            }
            continue;
        }
        record.itemType = FormulaExportItem::kSubGroup;
        record.text = source->GetItemText(child);
        // With 0x80000 and without 0x40000 the subgroup is left out and its formulas are placed
        // directly in the parent, which flattens the group.
        HTREEITEM into = to;
        if (flags & 0x40000)
            into = InsertExportItem(to, record, 0);
        else if (!(flags & 0x80000))
            into = CopyItem(to, record, flags, 0);
        // When no item could be made for the subgroup, its content is skipped too.
        if (into)
            CopyChildItems(source, child, into, kind, flags, map);
    }
}

HTREEITEM CFormulaTree::CopyItem(HTREEITEM parent, FormulaExportItem& record, int flags, uint32_t secondMask)
{
    CExpressionMap* formulas = GetSharedMaps().formulas;
    CValue* value = nullptr;
    // A record that names no library formula can only be a group or a subgroup; a formula missing
    // from the library is dropped.
    if (!formulas || !formulas->LookupExpression(record.text, record.kind, value) || !value) {
        if (record.itemType != FormulaExportItem::kGroup && record.itemType != FormulaExportItem::kSubGroup)
            return HTREEITEM();
        // Top-level groups keep the order of the source, while subgroups are sorted by caption.
        const HTREEITEM item = InsertItem(record.text.c_str(), record.image, record.selectedImage, parent,
                                          record.itemType == FormulaExportItem::kGroup ? TVI_LAST : TVI_SORT);
        AttachRecord(item, record.itemType, nullptr);
        return item;
    }
    CExpression* formula = value->GetExp();
    // The low 16 bits of flags are the mask a formula has to pass; 0 there lets every formula
    // through. For example, 0x10001 & 0xFFFF is 1, so formulas without flag 1 are left out.
    // secondMask is a further test in the same way.
    if (!formula || ((flags & 0xFFFF) && !formula->TestFlag(uint32_t(flags) & 0xFFFF))
        || (secondMask && !formula->TestFlag(secondMask)))
        return HTREEITEM();
    const HTREEITEM item = InsertSorted(Joined(formula->GetName(), formula->GetDescription(), "-"),
                                        FormulaImageOfKind(formula->GetKind()), parent);
    AttachRecord(item, record.itemType, value);
    if (record.state && record.stateMask)
        SetItemState(item, record.state, record.stateMask);
    return item;
}

void CFormulaTree::EnumerateForManager(CDlgFormulaMan* manager, int flags, bool toggle)
{
    if (!manager)
        return;
    // The toggle applies to the first top-level item and all below it, before any check box is
    // read.
    if (toggle && GetRootItem())
        ToggleCheck(GetRootItem());
    // Trees without check boxes have no choice to honour, so everything is handed over, as with
    // flag 0x10.
    const bool all = m_mode != kModeCheckBox || (flags & 0x10);
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        const int kind = KindOfCaption(GetItemText(top));
        if (kind == kRecycleBinKind)
            continue;
        const int check = GetCheck(top);
        // A group is handed over before its content, also when only part of it is checked.
        if (all || check == kChecked || check == kPartlyChecked || HasCheckedChild(top)) {
            FormulaExportItem group;
            group.kind = uint8_t(kind);
            group.itemType = FormulaExportItem::kGroup;
            GetItemImage(top, group.image, group.selectedImage);
            manager->ImportFormula(group, flags);
        }
        EnumerateSubtree(*manager, top, kind, flags, all);
    }
}

// Walks in pre-order, so a subgroup reaches the manager before the formulas in it. The kind is
// that of the top-level group and is passed down unchanged through every level.
void CFormulaTree::EnumerateSubtree(CDlgFormulaMan& manager, HTREEITEM item, int kind, int flags, bool all)
{
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
        const FormulaTreeItem* record = RecordOf(child);
        CExpression* formula = record && record->IsFormula() ? record->GetExpression() : nullptr;
        const int check = GetCheck(child);
        // An unchecked subgroup is still handed over when something directly in it is checked.
        if (all || check == kChecked || HasCheckedChild(child)) {
            FormulaExportItem handed;
            handed.kind = uint8_t(kind);
            GetItemImage(child, handed.image, handed.selectedImage);
            if (formula) {
                // The formula takes the kind of the group it stands in before the manager sees it.
                formula->SetKind(uint8_t(kind));
                handed.itemType = FormulaExportItem::kFormula;
                handed.text = GetItemText(GetParentItem(child));  // the formula's group or subgroup
                handed.value = dynamic_cast<CExpValue*>(record->value);
            } else {
                handed.itemType = FormulaExportItem::kSubGroup;
                handed.text = GetItemText(child);
            }
            manager.ImportFormula(handed, flags);
            handed.ReleaseValue();  // the value stays its map's, or the import's
        }
        EnumerateSubtree(manager, child, kind, flags, all);
    }
}

void CFormulaTree::RemoveChildlessItems(HTREEITEM item)
{
    if (!item) {
        // With no item given, the first-child chain from the root is followed down to the first
        // subgroup. Subgroups that are not on that chain are not looked for.
        for (HTREEITEM down = GetRootItem(); down; down = GetChildItem(down)) {
            const FormulaTreeItem* record = RecordOf(down);
            if (record && record->type == FormulaTreeItem::kSubGroup) {
                item = down;
                break;
            }
        }
        if (!item) {
            if (const HTREEITEM first = GetRootItem())
                Expand(first, TVE_EXPAND);
            return;
        }
    }
    const HTREEITEM parent = GetParentItem(item);
    // Only the level of the item is cleared, itself included. The test is the lack of children and
    // not the type, and the next sibling is fetched before an item may go.
    for (HTREEITEM sibling = parent ? GetChildItem(parent) : GetRootItem(); sibling;) {
        const HTREEITEM next = GetNextSiblingItem(sibling);
        if (!ItemHasChildren(sibling)) {
            // The record is dealt with while the item still exists, since the item is the way to
            // find it.
            RemoveItemRecord(sibling, false);
            CTreeCtrl::DeleteItem(sibling);
        }
        sibling = next;
    }
    if (const HTREEITEM first = GetRootItem())
        Expand(first, TVE_EXPAND);
}

void CFormulaTree::ExpandAll(HTREEITEM item, UINT code)
{
    // A null item means all top-level items; a given item makes the loop run once, for that item
    // alone.
    for (HTREEITEM child = item ? item : GetRootItem(); child;
         child = item ? HTREEITEM() : GetNextSiblingItem(child)) {
        if (ItemHasChildren(child))
            Expand(child, code);
        // Each child expands itself and its own content in the recursive call, so every level is
        // reached.
        for (HTREEITEM grandchild = GetChildItem(child); grandchild; grandchild = GetNextSiblingItem(grandchild))
            ExpandAll(grandchild, code);
    }
}

// ---- check boxes ------------------------------------------------------------------

int CFormulaTree::GetCheck(HTREEITEM item) const { return int(GetItemState(item, TVIS_STATEIMAGEMASK) >> 12); }

void CFormulaTree::SetCheck(HTREEITEM item, int state)
{
    // The state is kept as the state image index in bits 12 to 15: state 2 is stored as 0x2000,
    // and GetCheck shifts it back to 2. The mask leaves bold and the other item states alone.
    SetItemState(item, INDEXTOSTATEIMAGEMASK(UINT(state)), TVIS_STATEIMAGEMASK);
}

void CFormulaTree::ToggleCheck(HTREEITEM item)
{
    if (!item)
        return;
    // A partly checked item becomes checked, not unchecked, because only the full check is turned
    // off.
    SetCheckRecursive(item, GetCheck(item) == kChecked ? kUnchecked : kChecked);
    UpdateParentCheck(item);
}

void CFormulaTree::SetCheckRecursive(HTREEITEM item, int state)
{
    const FormulaTreeItem* record = RecordOf(item);
    // Checking a formula needs CheckPassword to succeed for it, and a refused one keeps its state.
    // Unchecking asks nothing, and neither do groups.
    const bool guarded = state == kChecked && record && record->IsFormula();
    if (!guarded || CheckPassword(item))
        SetCheck(item, state);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        SetCheckRecursive(child, state);
}

void CFormulaTree::UpdateParentCheck(HTREEITEM item)
{
    // Goes from the nearest parent up, since each level is worked out from the states just set
    // below it. With one child checked and one not, all is false and any is true, so the parent is
    // partly checked, and its own parent then becomes partly checked too.
    for (HTREEITEM parent = GetParentItem(item); parent; parent = GetParentItem(parent)) {
        bool all = true, any = false;
        for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child)) {
            const int state = GetCheck(child);
            all = all && state == kChecked;
            any = any || state == kChecked || state == kPartlyChecked;
        }
        SetCheck(parent, all ? kChecked : any ? kPartlyChecked : kUnchecked);
    }
}

bool CFormulaTree::HasCheckedChild(HTREEITEM item) const
{
    // Direct children are enough to see a choice further down, because UpdateParentCheck marks the
    // items above a checked one as checked or partly checked.
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        if (const int state = GetCheck(child); state == kChecked || state == kPartlyChecked)
            return true;
    return false;
}
