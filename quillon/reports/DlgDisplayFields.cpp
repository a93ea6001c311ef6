/*
 * Lets the user pick and order entries by moving them from an available list to a shown list, with
 * one class behind several dialogs. The template id given at construction selects the branch:
 * column sets, ranking items, star-field axes or related pages. Item data carries the field id, or
 * the view for pages, while the two lists are matched by text, and a trailing mark flags available
 * fields already shown. Ranking texts and axis fields are buffered until OnOK writes them. Ranking
 * texts are stored by row, so StoreEditTexts has to run before the selection or the rows change.
 */
#include "DlgDisplayFields.h"

#include "DlgColumnFormat.h"
#include "FieldDialogResources.h"

#include <GridTypes.h>
#include <IniProfile.h>
#include <KxGridTable.h>
#include <ReportFieldDictionary.h>
#include <SettingsFiles.h>
#include <SettingsListBox.h>
#include <SettingsSheetServices.h>
#include <SettingsTemplates.h>
#include <TextTools.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

namespace displayfields {

// Appended to a name in the available list while the field is in the shown list; the shown list
// itself holds plain names.
constexpr char kMark = '*';
constexpr char kQuoteGroup[] = "股票行情字段";
constexpr char kDetailGroup[] = "明细表";
// The only groups offered while the star-field template is current; FillGroupList skips the rest.
constexpr const char* kAxisGroups[] = {"股票行情字段", "股票扩展行情", "股本数据", "财务数据"};
constexpr const char* kSystemSets[] = {"股票", "期货", "财务"};
// Field ids that FillFieldList leaves out of the available list for the star-field template.
constexpr int32_t kAxisExcluded[] = {10047, 10058, 10068, 10073, 10074, 10075, 10125};
// Field ids that WriteRankItems takes out of the shown list before it numbers the items.
constexpr int32_t kNotRankable[] = {10047, 10058, 10073, 10075, 10074, 11080, 11081, 10152, 10153, 10125};
// Index 0 is X and 1 is Y here, in kAxisFirstKey and in the arrays pointer tables of AxisStep and
// WriteAxes.
constexpr char kAxisSections[2][12] = {"星空图X", "星空图Y"};
// A slot's key is the first key plus the slot number, so slot 2 of Y is stored under 29423.
constexpr int kAxisFirstKey[2] = {29400, 29421};
constexpr int kInternalGroupKind = 2;
constexpr size_t kRankTextBytes = sizeof(RankMenuItem::descendingText);

// Removes one mark at most, so "ab*" gives "ab", and a text without a mark comes back unchanged.
// Names are compared and stored in this plain form.
std::string WithoutAddedMark(const std::string& text)
{
    return !text.empty() && text.back() == kMark ? text.substr(0, text.size() - 1) : text;
}

// An index out of range gives an empty string, so callers can pass GetCurSel() without testing for
// -1.
std::string ItemText(const CListBox& list, int index)
{
    std::string text;
    if (index >= 0 && index < list.GetCount())
        list.GetText(index, text);
    return text;
}

// A negative position appends. The value is attached only when the row was really added, and a
// negative result tells the caller that it was not.
int AddItem(CListBox& list, const std::string& text, DWORD_PTR value, int at = -1)
{
    const int index = at < 0 ? list.AddString(text.c_str()) : list.InsertString(at, text.c_str());
    if (index >= 0)
        list.SetItemData(index, value);
    return index;
}

// The row is deleted and inserted again to change its text, so the item data is read first.
// Deleting a selected row drops the selection, which is why callers select again afterwards.
void ReplaceItem(CListBox& list, int index, const std::string& text)
{
    const DWORD_PTR value = list.GetItemData(index);
    list.DeleteString(UINT(index));
    AddItem(list, text, value, index);
}

// An empty or unknown text selects the first row, so a list with rows ends up with a selection.
void SelectByText(CListBox& list, const std::string& select)
{
    int index = select.empty() ? 0 : list.FindStringExact(-1, select.c_str());
    if (index < 0)
        index = 0;
    if (list.GetCount() > 0)
        list.SetCurSel(index);
}

// The text may fill the whole array without a terminating zero, so the length is bounded by N.
template <size_t N>
std::string RankItemText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// Clearing first removes the tail of a longer old text. A text of N bytes or more is cut to N and
// has no terminator, which RankItemText allows for.
template <size_t N>
void SetRankItemText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

bool ContainsField(const int32_t* begin, const int32_t* end, int32_t field) { return std::find(begin, end, field) != end; }

}  // namespace displayfields

using namespace displayfields;

// One shared set of callbacks for all instances. Each may be empty, so it is tested before it is
// called.
DisplayFieldsHooks& GetDisplayFieldsHooks()
{
    static DisplayFieldsHooks hooks;
    return hooks;
}

// The static fill methods have no dialog object to ask, so they read the template here.
// CDlgColumnFormat uses the same methods and therefore gets the same filtering as the dialog that
// opened it.
UINT& CurrentFieldsTemplate()
{
    static UINT id = IDD_DISPLAY_FIELDS;
    return id;
}

// Keyed by field id, not by row, so the texts survive moving a row and also removing a field and
// adding it again.
std::map<int32_t, RankMenuItem>& RankItemEdits()
{
    static std::map<int32_t, RankMenuItem> items;
    return items;
}

bool IsSystemColumnSet(const std::string& name)
{
    return std::any_of(std::begin(kSystemSets), std::end(kSystemSets), [&](const char* set) { return name == set; });
}

BEGIN_MESSAGE_MAP(CDlgDisplayFields, CQuorBaseDialog)
    ON_COMMAND(IDC_FIELDS_ADD, &CDlgDisplayFields::OnAdd)
    ON_COMMAND(IDC_FIELDS_ADD_ALL, &CDlgDisplayFields::AddAll)
    ON_COMMAND(IDC_FIELDS_REMOVE, &CDlgDisplayFields::RemoveSelected)
    ON_COMMAND(IDC_FIELDS_REMOVE_ALL, &CDlgDisplayFields::RemoveAll)
    ON_COMMAND(IDC_FIELDS_UP, &CDlgDisplayFields::OnUp)
    ON_COMMAND(IDC_FIELDS_DOWN, &CDlgDisplayFields::OnDown)
    ON_COMMAND(IDC_FIELDS_PROPERTIES, &CDlgDisplayFields::ShowFieldProperties)
    ON_COMMAND(IDC_FIELDS_SAVE, &CDlgDisplayFields::SaveSet)
    ON_COMMAND(IDC_FIELDS_SAVE_AS, &CDlgDisplayFields::SaveSetAs)
    ON_COMMAND(IDC_FIELDS_DELETE_SET, &CDlgDisplayFields::DeleteSet)
    ON_COMMAND(IDC_FIELDS_AXIS_X, &CDlgDisplayFields::OnAxisChange)
    ON_COMMAND(IDC_FIELDS_AXIS_Y, &CDlgDisplayFields::OnAxisChange)
    ON_CONTROL(CBN_SELCHANGE, IDC_FIELDS_GROUP, &CDlgDisplayFields::OnGroupChange)
    ON_CONTROL(CBN_SELCHANGE, IDC_FIELDS_SET, &CDlgDisplayFields::OnSetChange)
    ON_CONTROL(LBN_SELCHANGE, IDC_FIELDS_SHOWN, &CDlgDisplayFields::OnShownSelectionChange)
END_MESSAGE_MAP()

CDlgDisplayFields::CDlgDisplayFields(CWnd* owner, UINT templateId)
    : CQuorBaseDialog(templateId, owner), m_nTemplate(templateId), m_pOwner(owner)
{
    RegisterFieldDialogResources();
    // Has to be set before OnInitDialog, whose fill calls depend on it.
    CurrentFieldsTemplate() = templateId;
}

void CDlgDisplayFields::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIELDS_AVAILABLE, m_available);
    DDX_Control(pDX, IDC_FIELDS_SHOWN, m_shown);
    // Not every template has the two combo boxes; binding a missing control is avoided, and later
    // code tests GetSafeHwnd() for the same reason.
    if (GetDlgItem(IDC_FIELDS_GROUP))
        DDX_Control(pDX, IDC_FIELDS_GROUP, m_groups);
    if (GetDlgItem(IDC_FIELDS_SET))
        DDX_Control(pDX, IDC_FIELDS_SET, m_sets);
}

// ---------------------------------------------------------------- filling lists

int CDlgDisplayFields::FillFieldList(int kind, CListBox& list, const std::string& name, CListBox* marks,
                                     const std::string& select, CWnd* owner)
{
    // The kind selects the source: 1 a saved column set, 2 a field group, 4 the ranking menu, 5
    // the page views. Any other kind leaves the list empty. The result is the number of rows.
    list.ResetContent();
    switch (kind) {
    case 1: {
        std::vector<TemplateFields> lines;
        ApplySettingsTemplateByKind(name, kTemplateColumnGroups, &lines);
        for (const TemplateFields& line : lines) {
            // The first cell of a line is the field id. An empty line or a text that is not a
            // number gives 0, and ids without a definition are left out.
            const int field = line.empty() ? 0 : std::atoi(line.front().c_str());
            if (GetReportFieldDef(field))
                AddItem(list, GetReportFieldName(field), DWORD_PTR(field));
        }
        break;
    }
    case 2:
        if (const ReportFieldGroup* group = FindReportFieldGroup(name))
            for (const ReportFieldId field : group->GetOrderedIds()) {
                if (CurrentFieldsTemplate() == IDD_STAR_FIELD_AXES &&
                    ContainsField(std::begin(kAxisExcluded), std::end(kAxisExcluded), field))
                    continue;
                // The order list may name fields the group does not hold, so each id is checked
                // against the group itself.
                if (!group->Find(field))
                    continue;
                std::string text = GetReportFieldName(field);
                // The marks list has to be filled before this call; a field added to it later gets
                // its mark from AddSelected or from a refill.
                if (marks && marks->FindString(-1, text.c_str()) >= 0)
                    text += kMark;
                AddItem(list, text, DWORD_PTR(field));
            }
        break;
    case 4:
        for (const RankMenuItem& item : ReadRankMenuItems()) {
            if (!GetReportFieldDef(item.fieldId))
                continue;
            AddItem(list, GetReportFieldName(item.fieldId), DWORD_PTR(item.fieldId));
            // Seeds the edit buffer with the stored texts. emplace keeps an entry that is already
            // there, so the first one for a field counts.
            RankItemEdits().emplace(item.fieldId, item);
        }
        break;
    case 5: {
        const DisplayFieldsHooks& hooks = GetDisplayFieldsHooks();
        if (!hooks.pageViews)
            break;
        // Without a relatedPages callback no page counts as related, and the available list is
        // still filled.
        const std::vector<int32_t> related = hooks.relatedPages ? hooks.relatedPages(owner) : std::vector<int32_t>{};
        int number = 0;
        for (const DisplayFieldsHooks::PageView& view : hooks.pageViews(owner)) {
            if (view.view == owner || view.title.empty())
                continue;
            // The number grows only for views that are listed: with the views A, the owner and B
            // the rows are "1、A" and "2、B". In this kind marks is a second list to fill, and it
            // gets the same text so that the rows can be matched.
            const std::string text = kx::Format("%i、%s", ++number, view.title.c_str());
            AddItem(list, text, DWORD_PTR(view.view));
            if (marks && std::find(related.begin(), related.end(), view.id) != related.end())
                AddItem(*marks, text, DWORD_PTR(view.view));
        }
        break;
    }
    default:
        break;
    }
    SelectByText(list, select);
    return list.GetCount();
}

int CDlgDisplayFields::FillColumnList(CListBox& list, const std::vector<ReportColumn*>& columns,
                                      const std::string& select)
{
    list.ResetContent();
    // Shows the column's own caption rather than the dictionary name; null entries are skipped.
    for (const ReportColumn* column : columns)
        if (column)
            AddItem(list, column->strText, DWORD_PTR(column->m_nFieldId));
    SelectByText(list, select);
    return list.GetCount();
}

void CDlgDisplayFields::FillGroupList(CComboBox& groups, bool withDetail)
{
    groups.ResetContent();
    for (const ReportFieldGroup* group : GetReportFieldDictionary().GetGroups()) {
        const std::string& name = group->GetName();
        // The star-field template admits only the groups named in kAxisGroups. Otherwise groups of
        // the internal kind are hidden, and the detail group appears only on request.
        if (CurrentFieldsTemplate() == IDD_STAR_FIELD_AXES) {
            if (std::none_of(std::begin(kAxisGroups), std::end(kAxisGroups), [&](const char* g) { return name == g; }))
                continue;
        } else if ((name == kDetailGroup && !withDetail) || int(group->GetKind()) == kInternalGroupKind) {
            continue;
        }
        groups.AddString(name.c_str());
    }
    // The quote group is the default, and the first entry takes its place when that group was
    // filtered out or is absent.
    const int quote = groups.FindStringExact(-1, kQuoteGroup);
    groups.SetCurSel(quote >= 0 ? quote : 0);
}

std::string CDlgDisplayFields::CurrentGroup() const
{
    std::string name;
    if (m_groups.GetSafeHwnd() && m_groups.GetCurSel() >= 0)
        m_groups.GetLBText(m_groups.GetCurSel(), name);
    return name;
}

std::string CDlgDisplayFields::CurrentSet() const
{
    std::string name;
    // Takes the text of the combo box rather than its selected entry, with blanks trimmed. It is
    // empty when the template has no such box.
    if (m_sets.GetSafeHwnd())
        m_sets.GetWindowText(name);
    return TrimBlanks(name);
}

// Builds the marks anew from the shown list and then restores the selection. The mark is stripped
// before the search because it may have come or gone; FindString matches the start of a row, so it
// finds the name in either form.
void CDlgDisplayFields::RefillAvailable()
{
    const std::string selected = WithoutAddedMark(ItemText(m_available, m_available.GetCurSel()));
    FillFieldList(2, m_available, CurrentGroup(), &m_shown, "", this);
    if (!selected.empty()) {
        const int index = m_available.FindString(-1, selected.c_str());
        if (index >= 0)
            m_available.SetCurSel(index);
    }
}

// ---------------------------------------------------------------- initialisation

BOOL CDlgDisplayFields::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_available.SetMode(CDragReorderListBox::kMoveLines);
    m_shown.SetMode(CDragReorderListBox::kMoveLines);
    const DisplayFieldsHooks& hooks = GetDisplayFieldsHooks();
    // This template works on pages, not fields, so it returns before the groups, sets and ranking
    // texts are touched. Its lists stay empty unless the owner is a split view.
    if (Template() == IDD_RELATED_PAGES) {
        if (hooks.isSplitView && hooks.isSplitView(m_pOwner)) {
            const std::string title = hooks.ownerTitle ? hooks.ownerTitle(m_pOwner) : std::string();
            std::string caption;
            GetWindowText(caption);
            // The caption from the template serves as the format string into which the owner's
            // title is inserted.
            SetWindowText(kx::Format(caption.c_str(), title.c_str()).c_str());
            FillFieldList(5, m_available, "", &m_shown, "", m_pOwner);
        }
        return TRUE;
    }
    FillGroupList(m_groups, false);
    if (Template() == IDD_DISPLAY_FIELDS) {
        std::vector<std::string> names;
        ReadTemplateNames(names, kTemplateColumnGroups);
        for (const std::string& name : names)
            m_sets.AddString(name.c_str());
    }
    // The shown list is still empty here, so no row is marked yet; for the column-set and
    // star-field templates a later step refills this list with marks.
    FillFieldList(2, m_available, kQuoteGroup, &m_shown, "", this);
    if (Template() == IDD_RANKING_FIELDS) {
        FillFieldList(4, m_shown, "", nullptr, "", this);
    } else if (hooks.currentColumnSet) {
        // An empty name means no current set, and then neither the combo box nor the shown list is
        // changed.
        const std::string set = hooks.currentColumnSet();
        if (!set.empty() && m_sets.GetSafeHwnd())
            m_sets.SetCurSel(m_sets.FindStringExact(-1, set.c_str()));
        if (!set.empty())
            FillFieldList(1, m_shown, set, nullptr, "", this);
    }
    // Runs once the current set is selected, so that the marks and the save and delete buttons
    // match it.
    if (Template() == IDD_DISPLAY_FIELDS)
        OnSetChange();
    m_nEditItem = -1;
    ShowEditTexts();
    // The first step reads both axes from the settings and replaces whatever the shown list held.
    if (Template() == IDD_STAR_FIELD_AXES)
        AxisStep(false);
    return TRUE;
}

// ---------------------------------------------------------------- adding, removing, moving

void CDlgDisplayFields::SelectShown(int index)
{
    // The texts belong to the row selected so far, so they are stored before the selection moves,
    // and those of the new row are loaded after.
    StoreEditTexts();
    m_shown.SetCurSel(index);
    ShowEditTexts();
}

void CDlgDisplayFields::OnAdd() { AddSelected(); }

// Returns false when nothing is selected or the axis list is full, which is the signal for AddAll
// to stop.
bool CDlgDisplayFields::AddSelected()
{
    const int selected = m_available.GetCurSel();
    if (selected < 0)
        return false;
    if (Template() == IDD_STAR_FIELD_AXES && m_shown.GetCount() >= kMaxAxisFields) {
        ::MessageBox(GetSafeHwnd(), "已超过可设置选项的最大数目，建议您删除一些不常用的选项", "提示",
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    const std::string text = ItemText(m_available, selected);
    const std::string name = WithoutAddedMark(text);
    const DWORD_PTR value = m_available.GetItemData(selected);
    int shown = m_shown.FindString(-1, name.c_str());
    // A field already shown is not added twice; its existing row is selected instead.
    if (shown < 0)
        shown = AddItem(m_shown, name, value);
    SelectShown(shown);
    // Equal texts mean the row has no mark yet, so repeated adding does not pile up marks.
    if (text == name)
        ReplaceItem(m_available, selected, name + kMark);
    // Moves on to the next row so that repeated adding walks down the list; with five rows, row 4
    // stays selected.
    m_available.SetCurSel(selected + 1 < m_available.GetCount() ? selected + 1 : selected);
    return true;
}

// AddSelected works on the selection and moves it, so each pass sets the row explicitly and the
// user's selection is put back at the end. Rows are replaced but their number stays the same, so
// the index remains valid.
void CDlgDisplayFields::AddAll()
{
    const int previous = m_available.GetCurSel();
    for (int i = 0; i < m_available.GetCount(); ++i) {
        m_available.SetCurSel(i);
        if (!AddSelected())
            break;
    }
    m_available.SetCurSel(previous);
}

void CDlgDisplayFields::RemoveSelected()
{
    const int selected = m_shown.GetCurSel();
    if (selected < 0)
        return;
    // Has to precede the deletion, because m_nEditItem is a row number that would then point to
    // another field.
    StoreEditTexts();
    const std::string name = ItemText(m_shown, selected);
    m_shown.DeleteString(UINT(selected));
    m_nEditItem = -1;
    const int count = m_shown.GetCount();
    // The row that moved up is selected, or the new last one: removing row 2 of three selects row
    // 1.
    if (count > 0)
        m_shown.SetCurSel(selected < count ? selected : count - 1);
    ShowEditTexts();
    // The search by start of text finds the marked row, and replacing it with the plain name
    // removes the mark. A field of a group not listed now is simply not found.
    const int available = m_available.FindString(-1, name.c_str());
    if (available >= 0) {
        ReplaceItem(m_available, available, name);
        m_available.SetCurSel(available);
    }
}

void CDlgDisplayFields::RemoveAll()
{
    StoreEditTexts();
    m_shown.ResetContent();
    // The row being edited is gone, so its number must not be used by a later StoreEditTexts.
    m_nEditItem = -1;
    RefillAvailable();
    // A saved set is rewritten (then empty) only when the dialog is
    // confirmed: a cancelled dialog keeps it.
}

void CDlgDisplayFields::MoveSelected(int step)
{
    const int from = m_shown.GetCurSel();
    const int to = from + step;
    // Covers no selection as well as a step beyond either end of the list.
    if (from < 0 || to < 0 || to >= m_shown.GetCount())
        return;
    StoreEditTexts();
    const std::string text = ItemText(m_shown, from);
    const DWORD_PTR value = m_shown.GetItemData(from);
    m_shown.DeleteString(UINT(from));
    // The target is the final position, valid after the deletion in both directions: moving row 1
    // down deletes it, row 2 becomes row 1, and inserting at 2 puts it below.
    AddItem(m_shown, text, value, to);
    m_shown.SetCurSel(to);
    ShowEditTexts();
}

// Acts on the selected row of the source list; the text passed in is not used.
void CDlgDisplayFields::MoveLine(CDragReorderListBox* list, const std::string&)
{
    if (list == &m_available)
        AddSelected();
    else if (list == &m_shown)
        RemoveSelected();
}

void CDlgDisplayFields::ShowFieldProperties()
{
    const int selected = m_available.GetCurSel();
    if (selected < 0)
        return;
    CDlgColumnFormat dialog(this);
    dialog.m_strGroup = CurrentGroup();
    dialog.m_strField = WithoutAddedMark(ItemText(m_available, selected));
    // Only a confirmed format dialog leads to a refresh. Field names may have changed, so the
    // available list is refilled, and OnSetChange reads the selected set again so that the shown
    // names follow.
    if (dialog.DoModal() != IDOK)
        return;
    RefillAvailable();
    OnSetChange();
}

void CDlgDisplayFields::OnGroupChange() { FillFieldList(2, m_available, CurrentGroup(), &m_shown, "", this); }

// ---------------------------------------------------------------- column sets

std::vector<int32_t> CDlgDisplayFields::ShownFields() const
{
    std::vector<int32_t> fields;
    for (int i = 0; i < m_shown.GetCount(); ++i)
        fields.push_back(int32_t(m_shown.GetItemData(i)));
    return fields;
}

void CDlgDisplayFields::OnSetChange()
{
    if (Template() != IDD_DISPLAY_FIELDS)
        return;
    std::string set;
    // Reads the selected entry, not the text of the box. Without a selection the shown list is
    // left as it is and both buttons are disabled.
    if (m_sets.GetCurSel() >= 0)
        m_sets.GetLBText(m_sets.GetCurSel(), set);
    if (!set.empty())
        FillFieldList(1, m_shown, set, nullptr, "", this);
    // Comes after the shown list is filled, because the marks are derived from it.
    RefillAvailable();
    if (CWnd* button = GetDlgItem(IDC_FIELDS_DELETE_SET))
        button->EnableWindow(!set.empty() && !IsSystemColumnSet(set));
    if (CWnd* button = GetDlgItem(IDC_FIELDS_SAVE))
        button->EnableWindow(!set.empty());
}

void CDlgDisplayFields::SaveSet()
{
    const std::string name = CurrentSet();
    // An empty system set is silently not written here; OnOK tells the user before it gets this
    // far. Other sets may be saved empty.
    if (name.empty() || (IsSystemColumnSet(name) && m_shown.GetCount() == 0))
        return;
    std::vector<SettingsItem> entries;
    for (const int32_t field : ShownFields()) {
        SettingsItem entry;
        entry.nId = field;
        entries.push_back(entry);
    }
    SaveSettingsTemplate(name, entries, kTemplateColumnGroups);
}

// Brings the row mark, the code and the name to the top in that order. For example price, name,
// row number, code becomes row number, code, name, price. Returns false only when neither code nor
// name is shown and the quote group has neither to add.
bool CDlgDisplayFields::PutKeyFieldsFirst()
{
    const auto find = [this](int32_t field) {
        for (int i = 0; i < m_shown.GetCount(); ++i)
            if (int32_t(m_shown.GetItemData(i)) == field)
                return i;
        return -1;
    };
    const auto moveTo = [this](int from, int to) {
        const std::string text = ItemText(m_shown, from);
        const DWORD_PTR value = m_shown.GetItemData(from);
        m_shown.DeleteString(UINT(from));
        AddItem(m_shown, text, value, to);
    };
    int place = 0;
    // Gives the row of whichever of the two fields is present; when both are, the lower row is
    // moved. -1 means neither.
    const int mark = std::max(find(kFieldRowNumber), find(kFieldMine));
    if (mark >= 0)
        moveTo(mark, place++);
    const int code = find(kFieldCode);
    const int name = find(kFieldName);
    // Both are missing, so those the quote group holds are inserted. When just one is missing it
    // is not added.
    if (code < 0 && name < 0) {
        const ReportFieldGroup* group = FindReportFieldGroup(kQuoteGroup);
        if (!group || (!group->Find(kFieldCode) && !group->Find(kFieldName)))
            return false;
        for (const int32_t field : {kFieldCode, kFieldName})
            if (group->Find(ReportFieldId(field)))
                AddItem(m_shown, GetReportFieldName(field), DWORD_PTR(field), place++);
        return true;
    }
    for (const int32_t field : {kFieldCode, kFieldName})
        if (const int at = find(field); at >= 0)
            moveTo(at, place++);
    return true;
}

void CDlgDisplayFields::SaveSetAs()
{
    StoreEditTexts();
    if (!PutKeyFieldsFirst())
        return;
    const auto& prompt = SettingsSheetServices::Get().promptInputText;
    // Without a prompt service the name is empty, and nothing is saved.
    const std::string name = prompt ? TrimBlanks(prompt("字段分组另存为...", "输入字段分组名称:", nullptr)) : std::string();
    if (name.empty())
        return;
    int index = -1;
    for (int i = 0; i < m_sets.GetCount() && index < 0; ++i) {
        std::string set;
        m_sets.GetLBText(i, set);
        // Case is ignored because profile section names ignore it too: "ABC" and "abc" would be
        // one stored set, so the existing entry is reused.
        if (kx::EqualsNoCase(set, name))
            index = i;
    }
    if (index < 0)
        index = m_sets.AddString(name.c_str());
    // The selection has to come before SaveSet, which takes the name from the combo box.
    m_sets.SetCurSel(index);
    SaveSet();
    OnSetChange();
}

void CDlgDisplayFields::DeleteSet()
{
    const int index = m_sets.GetCurSel();
    // Read before the entry is deleted, since the name is still needed for the question and the
    // section.
    const std::string name = CurrentSet();
    if (index < 0 || name.empty())
        return;
    const std::string question = "您确定删除命名为:\"" + name + "\"的字段分组吗？";
    if (::MessageBox(GetSafeHwnd(), question.c_str(), "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_sets.DeleteString(UINT(index));
    // Selects the entry above the deleted one, or the new first entry when the first was deleted.
    if (m_sets.GetCount() > 0)
        m_sets.SetCurSel(index > 0 ? index - 1 : 0);
    // A null key removes the whole section, and with it all fields of the set.
    WritePrivateProfileString(name.c_str(), nullptr, nullptr, GetTemplateFilePath(kTemplateColumnGroups).c_str());
    OnSetChange();
}

// ---------------------------------------------------------------- ranking items

void CDlgDisplayFields::StoreEditTexts()
{
    if (Template() != IDD_RANKING_FIELDS)
        return;
    if (m_nEditItem >= 0 && m_nEditItem < m_shown.GetCount()) {
        const auto field = int32_t(m_shown.GetItemData(m_nEditItem));
        // try_emplace adds an empty item for a field without one and leaves an existing one in
        // place, so only the field id and the two texts are overwritten.
        RankMenuItem& item = RankItemEdits().try_emplace(field, RankMenuItem{}).first->second;
        item.fieldId = field;
        std::string descending, ascending;
        GetDlgItemText(IDC_FIELDS_DESCENDING_TEXT, descending);
        GetDlgItemText(IDC_FIELDS_ASCENDING_TEXT, ascending);
        SetRankItemText(item.descendingText, descending);
        SetRankItemText(item.ascendingText, ascending);
    }
    // Clearing the row number together with the boxes makes a second call harmless; otherwise it
    // would store the empty texts over the real ones.
    SetDlgItemText(IDC_FIELDS_DESCENDING_TEXT, "");
    SetDlgItemText(IDC_FIELDS_ASCENDING_TEXT, "");
    m_nEditItem = -1;
}

void CDlgDisplayFields::ShowEditTexts()
{
    if (Template() != IDD_RANKING_FIELDS)
        return;
    // The row is noted even when the field has no stored texts yet, so that what the user types
    // for it is kept.
    m_nEditItem = m_shown.GetCurSel();
    if (m_nEditItem < 0)
        return;
    const auto found = RankItemEdits().find(int32_t(m_shown.GetItemData(m_nEditItem)));
    if (found == RankItemEdits().end())
        return;
    SetDlgItemText(IDC_FIELDS_DESCENDING_TEXT, RankItemText(found->second.descendingText).c_str());
    SetDlgItemText(IDC_FIELDS_ASCENDING_TEXT, RankItemText(found->second.ascendingText).c_str());
}

void CDlgDisplayFields::OnShownSelectionChange()
{
    // The list has already moved on, but m_nEditItem still names the previous row, and that is
    // where the texts go.
    StoreEditTexts();
    ShowEditTexts();
}

void CDlgDisplayFields::WriteRankItems()
{
    const std::string file = GetMainSettingsFile();
    // Clears the whole section first, so that items no longer shown do not remain beside the new
    // ones.
    WritePrivateProfileString(kRankMenuSection, nullptr, nullptr, file.c_str());
    // Counts down because a deletion shifts only the rows above the current index, which have been
    // visited already.
    for (int i = m_shown.GetCount() - 1; i >= 0; --i)
        if (ContainsField(std::begin(kNotRankable), std::end(kNotRankable), int32_t(m_shown.GetItemData(i))))
            m_shown.DeleteString(UINT(i));
    if (m_shown.GetCount() > kMaxRankItems)
        ::MessageBox(GetSafeHwnd(), kx::Format("自定义排名项目超过最大数(%i项),超过的将自动删除", kMaxRankItems).c_str(),
                     "提示", MB_OK);
    int32_t next = kFirstRankCommand;
    // An item with both texts uses two command numbers. If next is n, it gets n and n+1, and the
    // loop's own increment lets the following item start at n+2. The loop ends with the list or
    // the command range, whichever comes first.
    for (int position = 0; position < m_shown.GetCount() && next <= kLastRankCommand; ++position, ++next) {
        const auto field = int32_t(m_shown.GetItemData(position));
        if (!GetReportFieldDef(field))
            continue;
        const auto edited = RankItemEdits().find(field);
        RankMenuItem item = edited != RankItemEdits().end() ? edited->second : RankMenuItem{};
        item.fieldId = field;
        const bool hasDescending = item.descendingText[0] != '\0';
        const bool hasAscending = item.ascendingText[0] != '\0';
        // Stored numbers are dropped because they follow the position in the list; 0 remains for a
        // direction without a command.
        item.descendingCommand = item.ascendingCommand = 0;
        if (edited != RankItemEdits().end() && hasDescending) {
            item.descendingCommand = next++;
            // Nothing is numbered past the last ranking command.
            if (hasAscending && next <= kLastRankCommand)
                item.ascendingCommand = next;
        } else if (edited != RankItemEdits().end() && hasAscending) {
            item.ascendingCommand = next;
        } else {
            // A field without texts of its own gets a descending entry named after the field.
            SetRankItemText(item.descendingText, GetReportFieldName(field).substr(0, kRankTextBytes));
            item.descendingCommand = next;
        }
        // The struct is written as raw bytes under the field id, so the layout of RankMenuItem is
        // part of the stored format.
        WriteProfileStruct(kRankMenuSection, kx::Format("%i", field).c_str(), &item, sizeof item, file.c_str());
    }
    // The buffer outlives the dialog, so it is emptied for the next one to start from the stored
    // items.
    RankItemEdits().clear();
}

// ---------------------------------------------------------------- star-field axes

void CDlgDisplayFields::OnAxisChange() { AxisStep(false); }

// Switches the shown list between the axes and keeps both in memory. m_nAxis is -1 before the
// first load, then the axis on display. Going from X to Y stores the rows in m_xFields and then
// lists m_yFields; with saving set, the rows are stored and nothing is listed.
void CDlgDisplayFields::AxisStep(bool saving)
{
    if (!IsDlgButtonChecked(IDC_FIELDS_AXIS_X) && !IsDlgButtonChecked(IDC_FIELDS_AXIS_Y))
        CheckRadioButton(IDC_FIELDS_AXIS_X, IDC_FIELDS_AXIS_Y, IDC_FIELDS_AXIS_X);
    const int chosen = IsDlgButtonChecked(IDC_FIELDS_AXIS_Y) ? 1 : 0;
    int32_t* arrays[2] = {m_xFields, m_yFields};
    // The first call reads both axes; a missing key gives 0, which means an empty slot.
    if (m_nAxis == -1) {
        const std::string file = GetMainSettingsFile();
        for (int axis = 0; axis < 2; ++axis)
            for (int slot = 0; slot < kMaxAxisFields; ++slot)
                arrays[axis][slot] = int32_t(GetPrivateProfileInt(
                    kAxisSections[axis], kx::Format("%i", kAxisFirstKey[axis] + slot).c_str(), 0, file.c_str()));
    } else {
        // When switching, the radio button already names the new axis, so the rows belong to the
        // old one in m_nAxis. Slots beyond the last row are set to 0, which clears removed fields.
        int32_t* target = arrays[saving ? chosen : m_nAxis];
        for (int slot = 0; slot < kMaxAxisFields; ++slot)
            target[slot] = slot < m_shown.GetCount() ? int32_t(m_shown.GetItemData(slot)) : 0;
    }
    if (saving) {
        m_nAxis = -2;
        return;
    }
    m_shown.ResetContent();
    // Empty slots and unknown fields are skipped, so the listed rows close up.
    for (int slot = 0; slot < kMaxAxisFields; ++slot)
        if (const int32_t field = arrays[chosen][slot]; field != 0 && GetReportFieldDef(field))
            AddItem(m_shown, GetReportFieldName(field), DWORD_PTR(field));
    m_nAxis = chosen;
    RefillAvailable();
}

void CDlgDisplayFields::WriteAxes()
{
    // The rows on display are not yet in their array, so they are stored before either axis is
    // written.
    AxisStep(true);
    const std::string file = GetMainSettingsFile();
    const int32_t* arrays[2] = {m_xFields, m_yFields};
    for (int axis = 0; axis < 2; ++axis)
        for (int slot = 0; slot < kMaxAxisFields; ++slot) {
            const std::string key = kx::Format("%i", kAxisFirstKey[axis] + slot);
            const int32_t field = arrays[axis][slot];
            // A null value deletes the key, so an empty slot reads back as the default 0.
            WritePrivateProfileString(kAxisSections[axis], key.c_str(),
                                      field ? kx::Format("%d", field).c_str() : nullptr, file.c_str());
        }
}

// ---------------------------------------------------------------- OK

void CDlgDisplayFields::OnOK()
{
    switch (Template()) {
    case IDD_DISPLAY_FIELDS:
        // Returns without closing, so the user can add fields or choose another set.
        if (IsSystemColumnSet(CurrentSet()) && m_shown.GetCount() == 0) {
            ::MessageBox(GetSafeHwnd(), "系统字段分组不允许为空！", "错误", MB_OK | MB_ICONWARNING);
            return;
        }
        SaveSet();
        break;
    case IDD_RANKING_FIELDS:
        // The texts of the row still being edited exist only in the boxes until this call.
        StoreEditTexts();
        WriteRankItems();
        break;
    case IDD_STAR_FIELD_AXES:
        WriteAxes();
        break;
    case IDD_RELATED_PAGES: {
        const DisplayFieldsHooks& hooks = GetDisplayFieldsHooks();
        // Without a split view there is nothing to apply, and the dialog stays open.
        if (!hooks.isSplitView || !hooks.isSplitView(m_pOwner))
            return;
        std::string ids;
        const std::vector<DisplayFieldsHooks::PageView> views =
            hooks.pageViews ? hooks.pageViews(m_pOwner) : std::vector<DisplayFieldsHooks::PageView>{};
        // Builds a list such as "3,7," in the order shown. The rows hold view pointers, which are
        // looked up among the current views to get the ids; a view no longer among them is left
        // out.
        for (int i = 0; i < m_shown.GetCount(); ++i)
            for (const DisplayFieldsHooks::PageView& view : views)
                if (DWORD_PTR(view.view) == m_shown.GetItemData(i))
                    ids += kx::Format("%i,", view.id);
        if (hooks.setRelatedPages)
            hooks.setRelatedPages(m_pOwner, ids);
        break;
    }
    default:
        break;
    }
    CQuorBaseDialog::OnOK();
}
