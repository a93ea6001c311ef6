/*
 * Links option items to dialog controls by control id: LoadControls copies item texts into the
 * controls, and OnOK reads them back, saves them and has the program apply them. Both walk the
 * shared item list of GetPublicData() and pass over items whose control is not on the page, which
 * lets one class serve different templates. Changes stay in the controls until OK, so cancelling
 * leaves the items as they were.
 */
#include "SystemSetPage.h"

#include "SettingsSheetResources.h"
#include "SettingsSheetServices.h"
#include "SettingsTemplates.h"

#include <PublicData.h>
#include <SettingsFiles.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/HotKeyCtrl.h>

#include <cstdlib>

// The command refills the page from the stored items, so entries not yet confirmed with OK are
// lost.
BEGIN_MESSAGE_MAP(CSystemSetPage, CKxPropertyPageBase)
    ON_COMMAND(IDC_SCHEME_DEFAULTS, &CSystemSetPage::LoadControls)
END_MESSAGE_MAP()

namespace systempage {

// How a control shows its item, by the control id's range.
enum class Binding { None, Edit, DropList, Check, HotKey };

// Both ends of a range belong to it: 26185 is an edit, 26186 a drop list. ShowItem and ReadItem
// both switch on this result, so a control with an id outside the ranges is neither filled nor
// read.
Binding BindingOf(int controlId)
{
    static constexpr struct {
        int first, last;
        Binding binding;
    } kRanges[] = {
        {26165, 26185, Binding::Edit},
        {26186, 26206, Binding::DropList},
        {26207, 26227, Binding::Check},
        {26228, 26238, Binding::HotKey},
    };
    for (const auto& range : kRanges)
        if (controlId >= range.first && controlId <= range.last)
            return range.binding;
    return Binding::None;
}

// The edits whose numbers are checked on OK: below the minimum or above
// 65535 the default text goes back.
struct CheckedEdit {
    int controlId;
    int minimum;
    const char* fallback;
};
constexpr CheckedEdit kCheckedEdits[] = {
    {26175, 1, "10"},
    {26176, 100, "800"},
    {26165, 1, "1"},
    {26170, 1, "10"},
};
constexpr int kCheckedMaximum = 65535;

constexpr int kMultiDayEdit = 26170;
constexpr int kMultiMinuteEdit = 26172;
constexpr int kServerTestEdit = 26178;

const char* const kTableLines[] = {"1,横向表格线", "2,纵向表格线", "3,纵横表格线", "4,无表格线"};
struct Choices {
    int controlId;
    std::vector<const char*> texts;
};
const Choices kChoices[] = {
    {26187, {"1*2", "1*3", "1*4", "2*1", "2*2", "3*1", "3*2", "3*3", "3*4", "4*1", "4*2", "4*3", "4*4"}},
    {26188, {std::begin(kTableLines), std::end(kTableLines)}},
    {26189, {std::begin(kTableLines), std::end(kTableLines)}},
    {26190, {std::begin(kTableLines), std::end(kTableLines)}},
    {26194, {"1,单窗口风格", "2,多窗口风格"}},
};

// For this kind of item m_value is used as a control id, so the test must come before any
// GetDlgItem with it.
bool IsPageItem(const OptionItem& item) { return item.m_kind == OptionItem::kParameter; }

}  // namespace systempage

CSystemSetPage::CSystemSetPage(UINT nIDTemplate, CWnd* pParent) : CKxPropertyPageBase(nIDTemplate, 0u)
{
    (void)pParent;  // the sheet becomes the parent when it adds the page
    RegisterSettingsSheetResources();
}

BOOL CSystemSetPage::OnInitDialog()
{
    CKxPropertyPageBase::OnInitDialog();
    // The lists need their lines first, since LoadControls selects among them.
    FillChoices();
    LoadControls();
    return TRUE;
}

void CSystemSetPage::FillChoices()
{
    for (const auto& choices : systempage::kChoices)
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(choices.controlId)))
            for (const char* text : choices.texts)
                combo->AddString(text);
}

void CSystemSetPage::LoadControls()
{
    CWnd* focus = nullptr;
    const auto& items = GetPublicData()->m_optionItems;
    // The first item is a switch of the colour page.
    for (size_t i = items.size(); i-- > 1;) {
        const OptionItem& item = *items[i];
        CWnd* control = systempage::IsPageItem(item) ? GetDlgItem(item.m_value) : nullptr;
        if (!control)
            continue;
        ShowItem(item);
        if (&item == m_pFocusItem)
            focus = control;
    }
    if (focus)
        GotoDlgCtrl(focus);
}

void CSystemSetPage::ShowItem(const OptionItem& item)
{
    const int id = item.m_value;
    switch (systempage::BindingOf(id)) {
    case systempage::Binding::Edit: SetDlgItemText(id, item.m_text.c_str()); break;
    case systempage::Binding::DropList:
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            // An exact match is tried before the prefix search, so a longer line with the same
            // beginning cannot win. If both fail, line stays negative and SetCurSel clears the
            // selection.
            int line = combo->FindStringExact(-1, item.m_text.c_str());
            if (line < 0)
                line = combo->SelectString(-1, item.m_text.c_str());
            combo->SetCurSel(line);
        }
        break;
    case systempage::Binding::Check: CheckDlgButton(id, UINT(std::atoi(item.m_text.c_str()))); break;
    case systempage::Binding::HotKey: {
        // The item text holds the virtual key in bits 0 to 7 and the modifiers in bits 16 to 23,
        // while the control wants them in adjacent bytes. 131152 is 0x20050, so key 0x50 with
        // modifier 2 is sent as 0x0250.
        const auto value = uint32_t(std::atoi(item.m_text.c_str()));
        SendDlgItemMessage(id, HKM_SETHOTKEY, MAKEWORD(LOBYTE(value), LOBYTE(value >> 16)));
        break;
    }
    case systempage::Binding::None: break;
    }
}

std::string CSystemSetPage::ReadItem(const OptionItem& item) const
{
    const int id = item.m_value;
    std::string text;
    switch (systempage::BindingOf(id)) {
    case systempage::Binding::Edit:
    // The control must exist; OnOK checks that before it calls this method.
    case systempage::Binding::DropList: GetDlgItem(id)->GetWindowText(text); break;
    case systempage::Binding::Check: text = std::to_string(IsDlgButtonChecked(id)); break;
    case systempage::Binding::HotKey: {
        const auto value = WORD(SendDlgItemMessage(id, HKM_GETHOTKEY));
        // Reverses the packing of ShowItem: 0x0250 becomes 2 * 65536 + 80 = 131152.
        text = std::to_string((int(HIBYTE(value)) << 16) | LOBYTE(value));
        break;
    }
    // Gives back the stored text, so an item without a known control type is saved unchanged.
    case systempage::Binding::None: text = item.m_text; break;
    }
    return text;
}

void CSystemSetPage::ValidateEdits()
{
    for (const auto& edit : systempage::kCheckedEdits) {
        if (!GetDlgItem(edit.controlId))
            continue;
        std::string text;
        GetDlgItemText(edit.controlId, text);
        // Text that is not a number reads as 0, which lies below every minimum in the table: "abc"
        // in edit 26176 becomes "800".
        const int value = std::atoi(text.c_str());
        if (value < edit.minimum || value > systempage::kCheckedMaximum)
            SetDlgItemText(edit.controlId, edit.fallback);
    }
}

void CSystemSetPage::StoreExtras(int controlId, std::string& text) const
{
    const int value = std::atoi(text.c_str());
    if (controlId == systempage::kMultiMinuteEdit && value % 5 != 0)
        text = std::to_string(value / 5);
    else if (controlId == systempage::kMultiDayEdit)
        WriteProfileIntTo("多日线天数", "多日线天数", value, GetMainSettingsFile().c_str());
    else if (controlId == systempage::kServerTestEdit)
        WriteProfileIntTo("通讯测试时间", "自动连接测试最长等待时间", value, GetMainSettingsFile().c_str());
}

void CSystemSetPage::OnOK()
{
    // Must come first, because the loop reads the texts back from the controls.
    ValidateEdits();
    const auto& items = GetPublicData()->m_optionItems;
    for (size_t i = items.size(); i-- > 1;) {
        OptionItem& item = *items[i];
        if (!systempage::IsPageItem(item) || !GetDlgItem(item.m_value))
            continue;
        std::string text = ReadItem(item);
        // May replace the text, so it runs before the text is stored and saved.
        if (systempage::BindingOf(item.m_value) == systempage::Binding::Edit)
            StoreExtras(item.m_value, text);
        // The item has to hold the new text before SaveOptionItem is called.
        item.m_text = text;
        SaveOptionItem(item, kTemplateOptions, text);
    }
    // Frames are refreshed and the options applied only after the loop, when all items of the page
    // hold their new values.
    RefreshSettingsFrames();
    if (const auto& apply = SettingsSheetServices::Get().applySystemOptions)
        apply();
    CKxPropertyPageBase::OnOK();
}

void CSystemSetPage::OnCancel()
{
    RefreshSettingsFrames();
    CKxPropertyPageBase::OnCancel();
}
