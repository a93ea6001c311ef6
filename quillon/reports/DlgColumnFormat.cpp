/*
 * Edits the definitions of report fields, one field at a time or all listed ones together. The
 * list is filled from the caller's columns or from a field group, and its item data carries the
 * field id by which the definition is found. ShowField copies a definition into the controls;
 * SaveField merges the controls back and writes the result out. With the all-fields box checked,
 * an index of -1 gives blank controls in the one and saves every listed row in the other. The
 * caller sets m_pColumns or m_strGroup, and m_strField, before the dialog opens, since
 * OnInitDialog reads them.
 */
#include "DlgColumnFormat.h"

#include "DlgDisplayFields.h"
#include "FieldDialogResources.h"

#include <ColumnProperty.h>
#include <PublicData.h>
#include <ReportFieldDictionary.h>

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Text.h>

#include <cstdlib>
#include <iterator>

namespace columnformat {

// The list index is the link to the stored flags: entry i stands for kTypeBits[i], so both arrays
// have to keep the same order and length.
constexpr const char* kTypeNames[] = {"１、字符型", "２、数字或整型", "３、浮点型", "４、日期型",
                                      "５、备注型", "６、横向绘图",   "７、纵向绘图", "８、图文结合"};
// Parallel to kAttributeBits: entry 4, arrows with underline, stores 0x600, which is 0x200 and
// 0x400 together.
constexpr const char* kAttributeNames[] = {"１、自动",       "２、上下箭头",
                                           "３、下划线（小数表达法）", "４、＋－符号",
                                           "５、上下箭头和下划线（小数）组合", "６、＋－符号和下划线（小数）组合"};
// These two are indexes into the type list, while kNumberTypes holds flag bits of a definition, so
// they are not interchangeable.
constexpr int kTypeText = 0;
constexpr int kTypeDate = 3;
constexpr uint32_t kNumberTypes = 0x20000 | 0x40000;
// Both the item data of the first colour entry and the value kept in ColorItemId for a field that
// uses it.
constexpr int32_t kAutomaticColour = -1;

// The type list's index of a field's display flags: the first of these bits
// that is set, the last entry when none is.
constexpr uint32_t kTypeTestBits[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x2000000, 0x4000000};
// The test bits leave out 0x8000000, which the last three types share: 0xA000000 contains
// 0x2000000 and gives 5, 0xC000000 gives 6, and 0x8000000 alone matches no test bit and gives 7.
int TypeIndex(uint32_t flags)
{
    for (int i = 0; i < int(std::size(kTypeTestBits)); ++i)
        if (flags & kTypeTestBits[i])
            return i;
    return int(std::size(kTypeTestBits));
}

// The attribute list's index; -1 when no attribute bit is set.
int AttributeIndex(uint32_t flags)
{
    const bool arrows = flags & 0x200, underline = flags & 0x400, signs = flags & 0x800;
    // The automatic bit wins over the other attribute bits.
    if (flags & 0x100)
        return 0;
    if (!arrows && !underline && !signs)
        return -1;
    if (arrows && !underline && !signs)
        return 1;
    if (underline && !arrows && !signs)
        return 2;
    if (signs && !arrows && !underline)
        return 3;
    // Only combinations are left here: 0x600 gives 4, and signs together with another bit, such as
    // 0xC00, give 5.
    return (arrows || underline) && !signs ? 4 : 5;
}

// An alignment word's choice: bit 1 right, else bit 0 centre or left.
int AlignmentChoice(int32_t word) { return (word & 2) ? 2 : (word & 1); }

// A choice applied to an alignment word; left (or none outside all-fields
// mode) clears both bits, and in all-fields mode left or none leaves them.
void ApplyAlignment(int32_t& word, int choice, bool allFields)
{
    // -1 counts as not set, and starting from 0 keeps its remaining bits from being stored as
    // ones. Choosing right for the word 5 gives (5 | 2) & ~1 = 6, so the bits above the lowest two
    // survive.
    int32_t value = word == -1 ? 0 : word;
    if (choice == 1)
        value = (value | 1) & ~2;
    else if (choice == 2)
        value = (value | 2) & ~1;
    else if (!allFields)
        value &= ~3;
    else
        return;
    word = value;
}

// A check box in all-fields mode starts undecided and then changes nothing.
void ApplyCheck(uint32_t& flags, UINT state, uint32_t bit)
{
    if (state == BST_CHECKED)
        flags |= bit;
    else if (state == BST_UNCHECKED)
        flags &= ~bit;
}

}  // namespace columnformat

using namespace columnformat;

BEGIN_MESSAGE_MAP(CDlgColumnFormat, CQuorBaseDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_FIELDS_AVAILABLE, &CDlgColumnFormat::OnFieldSelection)
    ON_CONTROL(LBN_SELCANCEL, IDC_FIELDS_AVAILABLE, &CDlgColumnFormat::OnSelectionCancelled)
    ON_CONTROL(CBN_SELCHANGE, IDC_FIELDS_GROUP, &CDlgColumnFormat::OnGroupChange)
    ON_CONTROL(CBN_SELCHANGE, IDC_FORMAT_TYPE, &CDlgColumnFormat::OnTypeChange)
    ON_CONTROL(EN_CHANGE, IDC_FORMAT_TEXT, &CDlgColumnFormat::OnTextChange)
    ON_COMMAND(IDC_FORMAT_ALL_FIELDS, &CDlgColumnFormat::OnAllFields)
END_MESSAGE_MAP()

CDlgColumnFormat::CDlgColumnFormat(CWnd* owner) : CQuorBaseDialog(IDD_COLUMN_FORMAT, owner)
{
    RegisterFieldDialogResources();
}

void CDlgColumnFormat::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIELDS_AVAILABLE, m_fields);
    DDX_Control(pDX, IDC_FIELDS_GROUP, m_groups);
    DDX_Control(pDX, IDC_FORMAT_TYPE, m_types);
    DDX_Control(pDX, IDC_FORMAT_ATTRIBUTE, m_attributes);
    DDX_Control(pDX, IDC_FORMAT_COLOR, m_colours);
}

void CDlgColumnFormat::FillColours()
{
    m_colours.ResetContent();
    // Automatic has to be entry 0: ShowField falls back to index 0 and SaveOne tests for it.
    m_colours.SetItemData(m_colours.AddString("自动"), DWORD_PTR(kAutomaticColour));
    for (const ColorItem* item : GetPublicData()->GetColorItems())
        if (item && !item->m_name.empty())
            m_colours.SetItemData(m_colours.AddString(item->m_name.c_str()), DWORD_PTR(item->m_id));
}

BOOL CDlgColumnFormat::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_fields.SetMode(CDragReorderListBox::kColumnFormat);
    for (const char* name : kTypeNames)
        m_types.AddString(name);
    for (const char* name : kAttributeNames)
        m_attributes.AddString(name);
    FillColours();
    int count = 0;
    // A column list from the caller fixes the fields, so the group box is disabled, and
    // OnFieldSelection leaves it that way.
    if (m_pColumns) {
        m_groups.EnableWindow(FALSE);
        count = CDlgDisplayFields::FillColumnList(m_fields, *m_pColumns, m_strField);
    } else {
        CDlgDisplayFields::FillGroupList(m_groups, true);
        // FillGroupList has already chosen a default, which stays when m_strGroup is not found.
        const int group = m_groups.FindStringExact(-1, m_strGroup.c_str());
        if (group >= 0)
            m_groups.SetCurSel(group);
        std::string name;
        if (m_groups.GetCurSel() >= 0)
            m_groups.GetLBText(m_groups.GetCurSel(), name);
        count = CDlgDisplayFields::FillFieldList(2, m_fields, name, nullptr, m_strField, this);
    }
    if (count > 0)
        ShowField(-1);
    return TRUE;
}

bool CDlgColumnFormat::AllFields() const { return IsDlgButtonChecked(IDC_FORMAT_ALL_FIELDS) == BST_CHECKED; }

int CDlgColumnFormat::Choice(UINT first) const
{
    // Relies on the three buttons having consecutive control ids, starting at first.
    for (UINT i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(int(first + i)) == BST_CHECKED)
            return int(i);
    return -1;
}

void CDlgColumnFormat::SetChoice(UINT first, int choice)
{
    // A choice of -1 matches no button and clears all three.
    for (UINT i = 0; i < 3; ++i)
        CheckDlgButton(int(first + i), int(i) == choice ? BST_CHECKED : BST_UNCHECKED);
}

// ---------------------------------------------------------------- show and save

void CDlgColumnFormat::ShowField(int index)
{
    // Each control is put in the state that SaveOne takes as no change: empty width, no list
    // selection, no button of a group, undecided check boxes. A later save then alters only what
    // the user has set.
    if (AllFields() && index == -1) {
        SetDlgItemText(IDC_FORMAT_TEXT, "");
        SetDlgItemText(IDC_FORMAT_WIDTH, "");
        SetChoice(IDC_FORMAT_TEXT_LEFT, -1);
        SetChoice(IDC_FORMAT_FIELD_LEFT, -1);
        CheckDlgButton(IDC_FORMAT_BEST_WIDTH, BST_UNCHECKED);
        CheckDlgButton(IDC_FORMAT_BEST_FIT, BST_UNCHECKED);
        for (const UINT box : {IDC_FORMAT_FIXED, IDC_FORMAT_SAME_COLOR, IDC_FORMAT_ABSOLUTE})
            CheckDlgButton(int(box), BST_INDETERMINATE);
        m_types.SetCurSel(-1);
        m_attributes.SetCurSel(-1);
        m_colours.SetCurSel(-1);
        return;
    }
    const int row = index >= 0 ? index : m_fields.GetCurSel();
    const ReportFieldDef* def = row >= 0 ? GetReportFieldDef(int(m_fields.GetItemData(row))) : nullptr;
    if (!def)
        return;
    SetDlgItemText(IDC_FORMAT_TEXT, def->name.c_str());
    CWnd* absolute = GetDlgItem(IDC_FORMAT_ABSOLUTE);
    // -1 means there are no flags to decode; tested as flags it would seem to have every bit set.
    if (def->ColumnStyle == -1) {
        for (const UINT box : {IDC_FORMAT_FIXED, IDC_FORMAT_SAME_COLOR, IDC_FORMAT_ABSOLUTE})
            CheckDlgButton(int(box), BST_UNCHECKED);
        absolute->EnableWindow(TRUE);
        m_types.SetCurSel(-1);
        m_attributes.SetCurSel(0);
    } else {
        const auto flags = uint32_t(def->ColumnStyle);
        CheckDlgButton(IDC_FORMAT_SAME_COLOR, (flags & kSameColour) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_FORMAT_FIXED, (flags & kFixedColumn) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_FORMAT_ABSOLUTE, (flags & kAbsoluteSort) ? BST_CHECKED : BST_UNCHECKED);
        // The box stays usable while its bit is set, whatever the type, so that it can be cleared
        // again.
        absolute->EnableWindow((flags & kAbsoluteSort) || (flags & kNumberTypes));
        m_types.SetCurSel(TypeIndex(flags));
        // A field with no attribute bit shows none and keeps its bits.
        m_attributes.SetCurSel(AttributeIndex(flags));
    }
    CheckDlgButton(IDC_FORMAT_BEST_WIDTH, BST_CHECKED);
    CheckDlgButton(IDC_FORMAT_BEST_FIT, BST_UNCHECKED);
    SetDlgItemText(IDC_FORMAT_WIDTH, kx::Format("%i", int(def->SavedWidth)).c_str());
    SetChoice(IDC_FORMAT_FIELD_LEFT, AlignmentChoice(def->ColumnFormat));
    SetChoice(IDC_FORMAT_TEXT_LEFT, AlignmentChoice(def->CellFormat));
    // Entry 0 stands when no later entry carries the field's colour id.
    int colour = 0;
    for (int i = 1; i < m_colours.GetCount(); ++i)
        if (int32_t(m_colours.GetItemData(i)) == def->ColorItemId)
            colour = i;
    m_colours.SetCurSel(colour);
}

// Changes the definition in place through the pointer from GetReportFieldDef, control by control,
// then writes it out. Undecided controls leave their part as it was, which lets one set of
// controls serve many fields.
void CDlgColumnFormat::SaveOne(int index)
{
    const int field = int(m_fields.GetItemData(index));
    ReportFieldDef* def = GetReportFieldDef(field);
    if (!def)
        return;
    const bool all = AllFields();
    std::string text;
    GetDlgItemText(IDC_FORMAT_TEXT, text);
    // One name cannot serve all fields, and an empty box would leave the field nameless, so in
    // both cases the old name stays.
    if (!all && !text.empty())
        def->name = text;

    // Taking -1 as 0 keeps unset flags from turning into every flag at once.
    const auto base = uint32_t(def->ColumnStyle == -1 ? 0 : def->ColumnStyle);
    uint32_t flags = base;
    if (IsDlgButtonChecked(IDC_FORMAT_BEST_FIT) == BST_CHECKED)
        flags |= kBestFit;
    else if (IsDlgButtonChecked(IDC_FORMAT_BEST_WIDTH) == BST_CHECKED)
        flags &= ~kBestFit;
    ApplyCheck(flags, IsDlgButtonChecked(IDC_FORMAT_FIXED), kFixedColumn);
    ApplyCheck(flags, IsDlgButtonChecked(IDC_FORMAT_SAME_COLOR), kSameColour);
    ApplyCheck(flags, IsDlgButtonChecked(IDC_FORMAT_ABSOLUTE), kAbsoluteSort);
    // The old type is cleared first because a type can span several bits: going from 0x20000 to
    // entry 5 gives 0xA000000 with no trace of 0x20000.
    if (const int type = m_types.GetCurSel(); type >= 0)
        flags = (flags & ~kAllTypeBits) | kTypeBits[type];
    // The same for attributes: 0x20200 with entry 4 becomes 0x20600, and the type bit 0x20000 is
    // untouched.
    if (const int attribute = m_attributes.GetCurSel(); attribute >= 0)
        flags = (flags & ~kAllAttributeBits) | kAttributeBits[attribute];
    // Flags never set stay unset unless a choice changed them.
    if (def->ColumnStyle != -1 || flags != base)
        def->ColumnStyle = int32_t(flags);

    std::string width;
    GetDlgItemText(IDC_FORMAT_WIDTH, width);
    if (!width.empty())
        def->Width = int8_t(std::atoi(width.c_str()));
    // Entry 0 resets the colour of a single field only; in all-fields mode it changes nothing,
    // just like an empty selection.
    if (const int colour = m_colours.GetCurSel(); colour == 0 && !all)
        def->ColorItemId = kAutomaticColour;
    else if (colour > 0)
        def->ColorItemId = int32_t(m_colours.GetItemData(colour));
    ApplyAlignment(def->CellFormat, Choice(IDC_FORMAT_TEXT_LEFT), all);
    ApplyAlignment(def->ColumnFormat, Choice(IDC_FORMAT_FIELD_LEFT), all);
    WriteColumnProperty(field, *def);
}

void CDlgColumnFormat::SaveField(int index)
{
    // Only -1 spreads to all rows; a given index saves that row alone, even in all-fields mode.
    if (index == -1 && AllFields()) {
        for (int i = 0; i < m_fields.GetCount(); ++i)
            SaveOne(i);
        return;
    }
    const int row = index >= 0 ? index : m_fields.GetCurSel();
    if (row >= 0 && row < m_fields.GetCount())
        SaveOne(row);
}

// ---------------------------------------------------------------- events

void CDlgColumnFormat::StoreLineSettings(CDragReorderListBox*) { SaveField(m_fields.GetCurSel()); }

// Also run by OnAllFields, so it sets which controls are usable before it loads the values. The
// name, and the group where it is offered, can be changed only while a single field is edited.
void CDlgColumnFormat::OnFieldSelection()
{
    const BOOL single = !AllFields();
    if (CWnd* text = GetDlgItem(IDC_FORMAT_TEXT))
        text->EnableWindow(single);
    if (!m_pColumns)
        m_groups.EnableWindow(single);
    ShowField(-1);
}

void CDlgColumnFormat::OnGroupChange()
{
    // The list still holds the old group's rows although the combo box has moved on, so the save
    // has to come before the refill.
    SaveField(-1);
    std::string name;
    if (m_groups.GetCurSel() >= 0)
        m_groups.GetLBText(m_groups.GetCurSel(), name);
    CDlgDisplayFields::FillFieldList(2, m_fields, name, nullptr, "", this);
    ShowField(-1);
}

void CDlgColumnFormat::OnTypeChange()
{
    const int type = m_types.GetCurSel();
    if (CWnd* absolute = GetDlgItem(IDC_FORMAT_ABSOLUTE))
        absolute->EnableWindow(type >= 0 && type != kTypeText && type != kTypeDate);
}

// Mirrors the typed name in the list; the definition changes only on a save. The row is deleted
// and inserted again, so its field id is read first and put back, and the row is reselected,
// because saving finds the field through both.
void CDlgColumnFormat::OnTextChange()
{
    const int row = m_fields.GetCurSel();
    if (row < 0 || AllFields())
        return;
    std::string text;
    GetDlgItemText(IDC_FORMAT_TEXT, text);
    const DWORD_PTR value = m_fields.GetItemData(row);
    m_fields.DeleteString(UINT(row));
    m_fields.InsertString(row, text.c_str());
    m_fields.SetItemData(row, value);
    m_fields.SetCurSel(row);
}

void CDlgColumnFormat::OnAllFields()
{
    const bool all = AllFields();
    m_fields.EnableWindow(!all);
    SetDlgItemText(IDOK, all ? "保存" : "确定");
    SetDlgItemText(IDCANCEL, all ? "关闭" : "取消");
    OnFieldSelection();
}

void CDlgColumnFormat::OnOK()
{
    // In all-fields mode the dialog stays open after the save, which is why OnAllFields gives the
    // button another caption.
    SaveField(-1);
    if (!AllFields())
        CQuorBaseDialog::OnOK();
}

void CDlgColumnFormat::OnCancel()
{
    // In all-fields mode closing stores the controls as well; for a single field nothing is saved
    // here.
    if (AllFields())
        SaveField(-1);
    CQuorBaseDialog::OnCancel();
}
