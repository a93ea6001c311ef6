/*
 * Fills a formula tree inside a tab control, where each tab stands for a filter on the same tree.
 * Formulas are copied from the formula manager, while the two roots and the combinations are
 * inserted here and carry non-formula records. m_combinations ties each combination's tree item to
 * the condition it owns, the name it has in the file and a changed flag. StoreCombinations turns
 * those flags and m_removedNames into one file update, and LoadSaveUnionTree reads the file back
 * in below the combination root, which must be added first.
 */
#include "FormulaSelTab.h"

#include <DlgFormulaMan.h>
#include <FormixState.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/ImageList.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <array>

namespace formula_sel_tab {

struct TabRow {
    const char* text;
    int filter;
};
// The position in this table is the tab index: TabFilter(3) gives 0x80020, and an index outside
// the table gives 0, the same as the first tab.
constexpr std::array<TabRow, CFormulaSelTab::kTabCount> kTabs{
    {{"公式组", 0}, {"所有", 0x80000}, {"常用", 0x80001}, {"自编", 0x80020}}};

struct RootRow {
    CFormulaSelTab::RootKind kind;
    const char* caption;
    int image;
};
// A root is recognised later by its caption alone, so the captions must differ from each other and
// must not be changed in the tree.
constexpr std::array<RootRow, 2> kRoots{{{CFormulaSelTab::kCombinationRoot, kCaptionCombination, 27},
                                         {CFormulaSelTab::kFieldRoot, kCaptionCurrentSelection, 3}}};
constexpr int kCombinationImage = 9;

const RootRow* RootRowOf(CFormulaSelTab::RootKind kind)
{
    const auto found = std::find_if(kRoots.begin(), kRoots.end(), [kind](const RootRow& row) { return row.kind == kind; });
    return found == kRoots.end() ? nullptr : &*found;
}

}  // namespace formula_sel_tab

using namespace formula_sel_tab;

// The picker's tree: a formula tree in picker mode whose own items (the
// roots and combinations) carry records that are not formulas.
class CFormulaSelTab::Tree : public CFormulaTree {
public:
    Tree() : CFormulaTree(std::string()) { SetMode(kModePickerTab); }

    HTREEITEM InsertOwnItem(const std::string& text, int image, HTREEITEM parent, HTREEITEM after)
    {
        const HTREEITEM item = InsertItem(text.c_str(), image, image, parent, after);
        // The record marks the item as no formula, so code that walks the tree's records can tell
        // it apart.
        AttachRecord(item, FormulaTreeItem::kNotFormula, nullptr);
        return item;
    }
};

BEGIN_MESSAGE_MAP(CFormulaSelTab, CQuorTabCtrl)
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CFormulaSelTab::OnSelChange)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFormulaSelTab::CFormulaSelTab() = default;
// Defined after Tree, since deleting m_tree needs that class complete.
CFormulaSelTab::~CFormulaSelTab() = default;

BOOL CFormulaSelTab::SubclassTabs(UINT id, CWnd* parent)
{
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    // The tabs are inserted before the tree is placed, because PlaceTree measures the first tab's
    // rectangle.
    for (size_t i = 0; i < kTabs.size(); ++i)
        InsertItem(int(i), kTabs[i].text);
    m_tree = std::make_unique<Tree>();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                        TVS_SHOWSELALWAYS;
    if (!m_tree->Create(style, CRect(0, 0, 10, 10), this, kTreeId))
        return FALSE;
    m_tree->SetMode(CFormulaTree::kModePickerTab);
    if (CImageList* images = Formix().host.treeImages)
        m_tree->SetImageList(images, TVSIL_NORMAL);
    if (CDlgFormulaMan* manager = GetFormulaMan())
        m_tree->SetManager(manager);
    PlaceTree();
    return TRUE;
}

// Gives null before the tree's window is created and again after it is destroyed; the methods here
// use it as their test for a usable tree.
CFormulaTree* CFormulaSelTab::GetTree() const { return m_tree && m_tree->m_hWnd ? m_tree.get() : nullptr; }

int CFormulaSelTab::TabFilter(int tab) { return tab >= 0 && tab < kTabCount ? kTabs[size_t(tab)].filter : 0; }

void CFormulaSelTab::KeepFirstTabOnly()
{
    // Deleting from the end keeps the first tab at index 0, so its filter still matches.
    while (GetItemCount() > 1)
        DeleteItem(GetItemCount() - 1);
}

void CFormulaSelTab::PlaceTree()
{
    if (!GetTree())
        return;
    CRect client;
    GetClientRect(&client);
    CRect strip;
    GetItemRect(0, &strip);
    // The tree starts one pixel above the strip's lower edge: a strip ending at 20 puts its top at
    // 19. It never goes above 0.
    client.top = std::max<LONG>(strip.bottom - 1, 0);
    m_tree->MoveWindow(&client);
}

void CFormulaSelTab::OnSize(UINT type, int cx, int cy)
{
    CQuorTabCtrl::OnSize(type, cx, cy);
    // A minimised window reports a size of 0 by 0, and the tree then keeps its place.
    if (cx && cy)
        PlaceTree();
}

void CFormulaSelTab::OnDestroy()
{
    if (GetTree())
        m_tree->DestroyWindow();
    CQuorTabCtrl::OnDestroy();
}

void CFormulaSelTab::ForgetCombinations()
{
    // Changes and removals that StoreCombinations has not yet written are dropped with these
    // lists.
    m_combinations.clear();
    m_removedNames.clear();
}

void CFormulaSelTab::Empty()
{
    if (!GetTree())
        return;
    // The entries hold handles of tree items, so they must go whenever the tree is cleared.
    ForgetCombinations();
    m_tree->Clear();
}

// Empties the tree, then lets the manager fill it. A filter of 0x20001 reaches the manager as
// 0x10001, so a later tree does not wipe out an earlier one.
void CFormulaSelTab::FillFromManager(int filter)
{
    Empty();
    // Emptying first (0x20000) applies to the whole fill, not to each tree.
    if (filter & 0x20000)
        filter = (filter & ~0x20000) | 0x10000;
    if (CDlgFormulaMan* manager = GetFormulaMan(); manager && GetTree())
        manager->FillTree(m_tree.get(), filter);
}

void CFormulaSelTab::AppendManagerTree(int kind, int filter)
{
    if (CDlgFormulaMan* manager = GetFormulaMan(); manager && GetTree())
        m_tree->CopyFrom(manager->GetTreeByType(kind), filter, nullptr);
}

void CFormulaSelTab::OnSelChange(NMHDR*, LRESULT* result)
{
    *result = 0;
    Refilter(GetCurSel());
}

void CFormulaSelTab::Refilter(int tab)
{
    CDlgFormulaMan* manager = GetFormulaMan();
    if (!GetTree() || !manager || !manager->m_hWnd)
        return;
    // The tree's present content decides what is refilled, so it has to be examined before Empty
    // clears it. Changing the tab thus narrows or widens the kinds already shown and never brings
    // in a new one.
    const std::vector<int> kinds = m_tree->GetPresentKinds();
    const bool hasFields = std::count(kinds.begin(), kinds.end(), kFieldRoot) > 0;
    const bool hasCombinations = FindRoot(kCombinationRoot) || std::count(kinds.begin(), kinds.end(), 17) > 0;
    Empty();
    if (hasFields)
        AddRoot(kFieldRoot);
    if (hasCombinations) {
        AddRoot(kCombinationRoot);
        // The path passed is the one already set; if it is empty, loading falls back to the
        // default file.
        LoadSaveUnionTree(1, *this, m_unionPath, nullptr);
    }
    // Only kinds found before the clearing are copied again, now with the tab's filter: tab 2
    // copies them with 0x80001.
    for (const int kind : {1, 2, 4, 8})
        if (std::count(kinds.begin(), kinds.end(), kind))
            AppendManagerTree(kind, TabFilter(tab));
    if (const HTREEITEM first = m_tree->GetRootItem()) {
        m_tree->Expand(first, TVE_EXPAND);
        m_tree->SelectItem(first);
    }
}

HTREEITEM CFormulaSelTab::AddRoot(RootKind kind)
{
    const RootRow* row = RootRowOf(kind);
    if (!row || !GetTree())
        return HTREEITEM();
    return m_tree->InsertOwnItem(row->caption, row->image, TVI_ROOT, TVI_SORT);
}

HTREEITEM CFormulaSelTab::FindRoot(RootKind kind) const
{
    const RootRow* row = RootRowOf(kind);
    if (!row || !GetTree())
        return HTREEITEM();
    for (HTREEITEM top = m_tree->GetRootItem(); top; top = m_tree->GetNextSiblingItem(top))
        if (kx::EqualsNoCase(m_tree->GetItemText(top), row->caption))
            return top;
    return HTREEITEM();
}

int CFormulaSelTab::RootKindOf(HTREEITEM item) const
{
    // Only a top-level item can be a root, so a combination or formula named like a root's caption
    // gives 0.
    if (!item || !GetTree() || m_tree->GetParentItem(item))
        return 0;
    for (const RootRow& row : kRoots)
        if (kx::EqualsNoCase(m_tree->GetItemText(item), row.caption))
            return row.kind;
    return 0;
}

std::string CFormulaSelTab::UnionPath() const { return m_unionPath.empty() ? DefaultUnionFilePath() : m_unionPath; }

HTREEITEM CFormulaSelTab::AddCombination(std::unique_ptr<UnionCondition> condition, bool fromFile)
{
    const HTREEITEM root = FindRoot(kCombinationRoot);
    if (!root || !condition)
        return HTREEITEM();
    const HTREEITEM item = m_tree->InsertOwnItem(condition->name, kCombinationImage, root, TVI_LAST);
    // The stored name is the name known to the file. A combination not from the file gets none and
    // starts as changed, so the next store writes it; a loaded one is written only after
    // MarkChanged. The name is copied before the condition is moved into the entry.
    const std::string storedName = fromFile ? condition->name : std::string();
    m_combinations.push_back({item, std::move(condition), storedName, !fromFile});
    return item;
}

std::vector<CFormulaSelTab::Combination>::const_iterator CFormulaSelTab::FindCombination(HTREEITEM item) const
{
    // A null item matches no entry, so callers can pass a failed lookup straight in.
    return std::find_if(m_combinations.begin(), m_combinations.end(),
                        [item](const Combination& entry) { return item && entry.item == item; });
}

UnionCondition* CFormulaSelTab::CombinationAt(HTREEITEM item) const
{
    const auto found = FindCombination(item);
    // The pointer stays owned by the entry and is good until the combination is removed or the
    // tree is emptied.
    return found == m_combinations.end() ? nullptr : found->condition.get();
}

void CFormulaSelTab::MarkChanged(HTREEITEM item)
{
    const auto found = FindCombination(item);
    if (found != m_combinations.end())
        m_combinations[size_t(found - m_combinations.begin())].changed = true;
}

void CFormulaSelTab::RemoveCombination(HTREEITEM item)
{
    const auto found = FindCombination(item);
    if (found == m_combinations.end())
        return;
    // The file is not touched yet; the name waits in m_removedNames for StoreCombinations. A
    // combination that was never stored leaves nothing to delete there. The name is taken before
    // the entry is erased.
    if (!found->storedName.empty())
        m_removedNames.push_back(found->storedName);
    m_combinations.erase(found);
    m_tree->RemoveItemRecord(item, false);
    m_tree->CTreeCtrl::DeleteItem(item);
}

void CFormulaSelTab::RefreshCombinationText(HTREEITEM item)
{
    if (const UnionCondition* condition = CombinationAt(item))
        m_tree->SetItemText(item, condition->name.c_str());
}

bool CFormulaSelTab::StoreCombinations()
{
    // A combination the tree's own menu deleted has lost its item.
    std::vector<HTREEITEM> present;
    if (const HTREEITEM root = FindRoot(kCombinationRoot))
        for (HTREEITEM child = m_tree->GetChildItem(root); child; child = m_tree->GetNextSiblingItem(child))
            present.push_back(child);
    // Such entries are dropped here and, if they were stored, their names join the pending
    // removals.
    std::erase_if(m_combinations, [&](const Combination& entry) {
        const bool gone = std::find(present.begin(), present.end(), entry.item) == present.end();
        if (gone && !entry.storedName.empty())
            m_removedNames.push_back(entry.storedName);
        return gone;
    });
    const bool pending = !m_removedNames.empty() ||
                         std::any_of(m_combinations.begin(), m_combinations.end(), [](const Combination& entry) {
                             return entry.changed;
                         });
    // With nothing removed or changed the call succeeds without opening the file.
    if (!pending)
        return true;
    const bool written = UpdateUnionFile(UnionPath(), [this](UnionConditionList& conditions) {
        // Removals run before stores: if stored "A" was deleted and a new combination is also
        // called "A", the new one survives.
        for (const std::string& name : m_removedNames)
            RemoveUnionCondition(conditions, name);
        for (const Combination& entry : m_combinations) {
            if (!entry.changed)
                continue;
            // A renamed combination would otherwise stay under its old name too: "A" renamed to
            // "B" removes "A" and stores "B". A change of letter case alone is left to the store.
            if (!entry.storedName.empty() && !kx::EqualsNoCase(entry.storedName, entry.condition->name))
                RemoveUnionCondition(conditions, entry.storedName);
            StoreUnionCondition(conditions, *entry.condition, entry.condition->name);
        }
    });
    // On failure the removed names and changed flags stay set, so a later call tries the same work
    // again.
    if (!written)
        return false;
    m_removedNames.clear();
    for (Combination& entry : m_combinations)
        if (entry.changed) {
            // From now on the file knows the combination by this name, which the next rename or
            // removal has to look for.
            entry.storedName = entry.condition->name;
            entry.changed = false;
        }
    return true;
}

// Mode 0 stores and any other mode loads; 1 means success and 0 failure. A file name given here
// stays set for later calls. Loading adds to what the tree holds, so a caller wanting a fresh list
// empties it first.
int LoadSaveUnionTree(int mode, CFormulaSelTab& tabs, const std::string& fileName,
                      std::vector<UnionCondition*>* automatic)
{
    if (!fileName.empty())
        tabs.SetUnionPath(fileName);
    if (mode == 0)
        return tabs.StoreCombinations() ? 1 : 0;
    if (!tabs.FindRoot(CFormulaSelTab::kCombinationRoot))
        return 0;
    UnionFileContents contents = ReadUnionFile(tabs.UnionPath());
    if (contents.state != UnionFileState::kRead)
        return 0;
    for (auto& condition : contents.conditions) {
        // The address is taken before ownership moves to the tabs; the automatic list receives
        // borrowed pointers that must not be deleted.
        UnionCondition* kept = condition.get();
        if (!tabs.AddCombination(std::move(condition), true))
            continue;
        if (automatic)
            automatic->push_back(kept);
    }
    return 1;
}
