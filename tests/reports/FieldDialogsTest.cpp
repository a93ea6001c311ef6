// The display-fields and column format dialogs: prefix search and marks,
// saved column sets, the ranking items' command numbering, the star-field
// limit, and the properties written to ColProperty.cfg.
#include "GridTestFolder.h"
#include "GuiTestSupport.h"

#include <ColumnProperty.h>
#include <DlgColumnFormat.h>
#include <DlgDisplayFields.h>
#include <FieldDialogResources.h>
#include <IniProfile.h>
#include <KxGridTable.h>
#include <ModalLoopDriver.h>
#include <RankMenuItem.h>
#include <ReportFieldDictionary.h>
#include <SettingsFiles.h>
#include <SettingsSheetServices.h>
#include <SettingsTemplates.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Runs a dialog modally: act runs once it shows, then OK; a dialog that a
// message kept open is cancelled. The message texts are collected.
template <class Dialog>
INT_PTR RunModal(Dialog& dialog, const std::function<void(Dialog&)>& act, std::vector<std::string>* messages = nullptr,
                 const char* picture = nullptr, UINT finish = IDOK)
{
    // DoModal blocks, so the work is prepared beforehand: the hook answers each message box with
    // IDYES and notes its text, and the driver acts from inside the modal loop. Both refer to
    // locals of this function and must live until DoModal returns.
    std::vector<std::string> seen;
    KxCommonDialogHookScope boxes([&](KxCommonDialogRequest& box) {
        seen.push_back(box.text);
        return IDYES;
    });
    // The first function is the condition to wait for. Acting before the window is visible would
    // reach controls that do not exist yet.
    kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       act(dialog);
                                       if (picture) {
                                           // The picture is taken before the finishing command,
                                           // while the window still exists.
                                           const auto canvas = kxtest::CaptureWindow(dialog.m_hWnd);
                                           const std::string path = kx::GetProgramFolder() + picture;
                                           EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(),
                                                                         KxPictureFormat::Png));
                                       }
                                       // Counted after act, so that messages raised by act itself
                                       // do not matter. A message that appears during the
                                       // finishing command means the dialog may have refused to
                                       // close; the cancel then ends the modal loop, which would
                                       // otherwise hang the test.
                                       const size_t before = seen.size();
                                       dialog.SendMessage(WM_COMMAND, finish, 0);
                                       if (seen.size() > before)
                                           dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                   });
    const INT_PTR result = dialog.DoModal();
    if (messages)
        *messages = seen;
    return result;
}

std::vector<std::string> Texts(const CListBox& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string text;
        list.GetText(i, text);
        texts.push_back(text);
    }
    return texts;
}

// The whole text must match. If it is missing, FindStringExact returns -1 and SetCurSel(-1) clears
// the selection. A field already added carries a star in the available list, so its plain name is
// no longer found there.
void SelectText(CListBox& list, const std::string& text) { list.SetCurSel(list.FindStringExact(-1, text.c_str())); }

// The dialogs read and write real settings files and a shared field dictionary. Each test
// therefore starts with the sections it uses removed and the dictionary reset, and TearDown undoes
// the changes that would reach other tests in the same process.
class FieldDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        const std::string file = GetMainSettingsFile();
        // A null key deletes the whole section, not a single entry.
        for (const char* section : {kRankMenuSection, "星空图X", "星空图Y"})
            WritePrivateProfileString(section, nullptr, nullptr, file.c_str());
        WritePrivateProfileString("新组", nullptr, nullptr, GetTemplateFilePath(kTemplateColumnGroups).c_str());
        kx::DeleteFilePath(GetColumnPropertyFile());
        // These edits live in memory outside the dialogs, so deleting the file sections does not
        // remove them.
        RankItemEdits().clear();
        // Stands in for the input box: whatever is asked, the answer is 新组, the same name whose
        // old set was deleted above.
        SettingsSheetServices::Get().promptInputText = [](const std::string&, const std::string&,
                                                          const std::vector<std::string>*) { return "新组"; };
    }
    void TearDown() override
    {
        SettingsSheetServices::Get().promptInputText = nullptr;
        ResetReportFieldDictionary();
    }
};

TEST_F(FieldDialogsTest, PrefixSearchMarksAndSavingAsANewSet)
{
    // This name is a prefix of 涨幅%, the name of field 10057. The order of the next steps matters:
    // the longer name has to be in the shown list before the shorter one is added.
    GetReportFieldDef(10070)->name = "涨幅";  // a name that begins 涨幅%
    CDlgDisplayFields dialog(nullptr, IDD_DISPLAY_FIELDS);
    std::vector<std::string> shown, available;
    RunModal<CDlgDisplayFields>(dialog, [&](CDlgDisplayFields& d) {
        SelectText(d.m_available, "涨幅%");
        d.AddSelected();
        SelectText(d.m_available, "涨幅");
        d.AddSelected();  // finds 涨幅% by its prefix: nothing added
        SelectText(d.m_available, "序");
        d.AddSelected();
        shown = Texts(d.m_shown);
        available = Texts(d.m_available);
        // The two shown fields are saved as four: 10073 (序), 10058 (代码), 10047 (名称) and 10057
        // (涨幅%). The order on screen, 涨幅% before 序, is not the order stored.
        d.SaveSetAs();
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"涨幅%", "序"}));
    // The star marks fields that are already shown; they stay in the available list rather than
    // leaving it.
    EXPECT_NE(std::find(available.begin(), available.end(), "涨幅%*"), available.end());
    EXPECT_NE(std::find(available.begin(), available.end(), "序*"), available.end());
    // Saved under the prompted name: 序 first, then 代码 and 名称 put in.
    EXPECT_EQ(CKxGridTable::ReadColumnSetFields("新组"), (std::vector<int>{10073, 10058, 10047, 10057}));

    // "<- 全部删除" of a cancelled dialog keeps the set.
    CDlgDisplayFields second(nullptr, IDD_DISPLAY_FIELDS);
    RunModal<CDlgDisplayFields>(
        second,
        [&](CDlgDisplayFields& d) {
            d.m_sets.SetCurSel(d.m_sets.FindStringExact(-1, "新组"));
            // Called directly because selecting an entry from code sends no selection change to
            // the dialog.
            d.OnSetChange();
            EXPECT_EQ(d.m_shown.GetCount(), 4);
            d.RemoveAll();
            EXPECT_EQ(d.m_shown.GetCount(), 0);
        },
        nullptr, nullptr, IDCANCEL);
    // RemoveAll emptied just the list on screen; the stored set still has its four fields after
    // the cancel.
    EXPECT_EQ(CKxGridTable::ReadColumnSetFields("新组").size(), 4u);
}

TEST_F(FieldDialogsTest, StarFieldAxesTakeTwentyFields)
{
    // The same dialog class serves several templates. With the star-field template it caps the
    // shown list at twenty fields and writes the axis sections instead of a column set.
    CDlgDisplayFields dialog(nullptr, IDD_STAR_FIELD_AXES);
    std::vector<std::string> messages;
    int shown = 0;
    RunModal<CDlgDisplayFields>(
        dialog,
        [&](CDlgDisplayFields& d) {
            d.m_available.SetCurSel(0);
            d.AddAll();
            shown = d.m_shown.GetCount();
        },
        &messages);
    EXPECT_EQ(shown, 20);
    // More than twenty fields are on offer, yet the message must come once, not once for each
    // field beyond the limit.
    EXPECT_EQ(messages, (std::vector<std::string>{"已超过可设置选项的最大数目，建议您删除一些不常用的选项"}));
    const std::string file = GetMainSettingsFile();
    // The twenty slots of the X section are the keys 29400 to 29419, so a non-zero value at the
    // last key shows that they were filled to the end. The default 0 is what an absent key reads
    // as.
    EXPECT_NE(GetPrivateProfileInt("星空图X", "29419", 0, file.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileInt("星空图Y", "29421", 0, file.c_str()), 0u);
    // 10047, 10058 and 10073 are the name, code and sequence columns seen in the first test. They
    // must not turn up as an axis, even though AddAll went through the whole list.
    for (const int32_t excluded : {10047, 10058, 10073, 10075})
        for (int slot = 0; slot < 20; ++slot)
            EXPECT_NE(int(GetPrivateProfileInt("星空图X", kx::Format("%i", 29400 + slot).c_str(), 0, file.c_str())),
                      excluded);
}

TEST_F(FieldDialogsTest, RankingItemsAreNumberedUpToTheLastCommand)
{
    // Forty rankable fields, each with both menu texts.
    std::vector<int32_t> fields;
    // Takes the first forty defined fields from 10048 on and skips the ids that must not be
    // ranked. Forty is deliberately more than the command ids can serve.
    for (int32_t field = 10048; fields.size() < 40 && field < 10200; ++field)
        if (GetReportFieldDef(field) && field != 10058 && field != 10073 && field != 10074 && field != 10075 &&
            field != 10125 && field != 10152 && field != 10153 && field != 10076 && field != 10077)
            fields.push_back(field);
    ASSERT_EQ(fields.size(), 40u);
    const std::string file = GetMainSettingsFile();
    for (const int32_t field : fields) {
        // Zeroed first, so both commands start as 0 and any number found later was assigned by the
        // dialog.
        RankMenuItem item{};
        item.fieldId = field;
        std::strcpy(item.descendingText, "降");
        std::strcpy(item.ascendingText, "升");
        WriteProfileStruct(kRankMenuSection, kx::Format("%i", field).c_str(), &item, sizeof item, file.c_str());
    }
    CDlgDisplayFields dialog(nullptr, IDD_RANKING_FIELDS);
    // Nothing is changed in the dialog; OK alone makes it number the stored items and write them
    // back.
    RunModal<CDlgDisplayFields>(dialog, [](CDlgDisplayFields&) {});
    const std::vector<RankMenuItem> items = ReadRankMenuItems();
    // Each item with both texts uses two ids, starting at 27221. Item 29 gets 27221 + 58 = 27279,
    // the last id; its ascending command would be 27280 and stays 0. The ten items after it are
    // dropped.
    ASSERT_EQ(items.size(), 30u) << "the ids run out with the thirtieth item";
    for (size_t i = 0; i < 29; ++i) {
        EXPECT_EQ(items[i].descendingCommand, int32_t(27221 + 2 * i));
        EXPECT_EQ(items[i].ascendingCommand, int32_t(27222 + 2 * i));
    }
    EXPECT_EQ(items[29].descendingCommand, 27279);
    EXPECT_EQ(items[29].ascendingCommand, 0) << "nothing past 27279";

    // Only a descending text: its second id goes to no item. Only an
    // ascending text: no descending command and one id.
    WritePrivateProfileString(kRankMenuSection, nullptr, nullptr, file.c_str());
    // Field 10057 gets 27221 and also uses up 27222. Field 10049 has no descending text and takes
    // just 27223. Field 10051 has neither text, so it falls back to its name as a descending item
    // with 27224. Items come back in the order written here, not sorted by field id.
    const struct {
        int32_t field;
        const char* descending;
        const char* ascending;
    } edits[] = {{10057, "涨幅降", ""}, {10049, "", "现价升"}, {10051, "", ""}};
    for (const auto& edit : edits) {
        RankMenuItem item{};
        item.fieldId = edit.field;
        std::strcpy(item.descendingText, edit.descending);
        std::strcpy(item.ascendingText, edit.ascending);
        WriteProfileStruct(kRankMenuSection, kx::Format("%i", edit.field).c_str(), &item, sizeof item, file.c_str());
    }
    CDlgDisplayFields second(nullptr, IDD_RANKING_FIELDS);
    RunModal<CDlgDisplayFields>(second, [](CDlgDisplayFields&) {});
    const std::vector<RankMenuItem> numbered = ReadRankMenuItems();
    ASSERT_EQ(numbered.size(), 3u);
    EXPECT_EQ(std::make_pair(numbered[0].descendingCommand, numbered[0].ascendingCommand), std::make_pair(27221, 0));
    EXPECT_EQ(std::make_pair(numbered[1].descendingCommand, numbered[1].ascendingCommand), std::make_pair(0, 27223));
    EXPECT_EQ(std::make_pair(numbered[2].descendingCommand, numbered[2].ascendingCommand), std::make_pair(27224, 0));
    EXPECT_STREQ(numbered[2].descendingText, "总手") << "the field's name when both texts are empty";
}

TEST_F(FieldDialogsTest, ColumnFormatOfAFieldNeverSetAndOfAllFields)
{
    ReportFieldDef* price = GetReportFieldDef(10049);
    // -1 stands for a style never set. All its bits are on, so the type bits match no entry of the
    // type list.
    price->ColumnStyle = -1;
    CDlgColumnFormat dialog(nullptr);
    // Group and field are set before DoModal, so that the dialog opens on this field.
    dialog.m_strGroup = "股票行情字段";
    dialog.m_strField = "现价";
    int type = 0, attribute = -1;
    RunModal<CDlgColumnFormat>(dialog, [&](CDlgColumnFormat& d) {
        type = d.m_types.GetCurSel();
        attribute = d.m_attributes.GetCurSel();
    });
    // The unset style shows no type but the first attribute. OK then replaces the -1 by what was
    // on display: type bits all clear and attribute bits 0x100.
    EXPECT_EQ(type, -1);
    EXPECT_EQ(attribute, 0);
    EXPECT_EQ(uint32_t(price->ColumnStyle) & CDlgColumnFormat::kAllTypeBits, 0u);
    EXPECT_EQ(uint32_t(price->ColumnStyle) & CDlgColumnFormat::kAllAttributeBits, 0x100u);
    char line[256] = {};
    // The section is the group, the key is the field id, and the value is the name followed by six
    // numbers separated by semicolons.
    GetPrivateProfileString("股票行情字段", "10049", "", line, sizeof line, GetColumnPropertyFile().c_str());
    EXPECT_EQ(std::string(line),
              kx::Format("现价;%i;%i;%i;%i;%i;%i", price->CellStyle, price->CellFormat, price->ColumnStyle,
                         price->ColumnFormat, price->ColorItemId, int(price->Width)));

    // All fields: 居中 centres every field; 左对齐 leaves them; "关闭" saves.
    const ReportFieldGroup* group = FindReportFieldGroup("股票行情字段");
    // Kept as whole values, so that a change in any bit of any field's format shows up, not just
    // one in the alignment bits.
    std::vector<int32_t> before;
    for (const ReportFieldId field : group->GetOrderedIds())
        if (const ReportFieldDef* def = GetReportFieldDef(field))
            before.push_back(def->ColumnFormat);
    CDlgColumnFormat left(nullptr);
    left.m_strGroup = "股票行情字段";
    RunModal<CDlgColumnFormat>(
        left,
        [](CDlgColumnFormat& d) {
            // Checking a button from code sends no command, so the WM_COMMAND below tells the
            // dialog about the switch to all fields. The radio choice gets no such message, so it
            // has to be picked up when the dialog closes.
            d.CheckDlgButton(IDC_FORMAT_ALL_FIELDS, BST_CHECKED);
            d.SendMessage(WM_COMMAND, IDC_FORMAT_ALL_FIELDS, 0);
            d.CheckRadioButton(IDC_FORMAT_FIELD_LEFT, IDC_FORMAT_FIELD_RIGHT, IDC_FORMAT_FIELD_LEFT);
        },
        nullptr, nullptr, IDCANCEL);
    std::vector<int32_t> after;
    for (const ReportFieldId field : group->GetOrderedIds())
        if (const ReportFieldDef* def = GetReportFieldDef(field))
            after.push_back(def->ColumnFormat);
    EXPECT_EQ(after, before);

    // Same steps as for the left case, with another radio button. Ending with IDCANCEL must still
    // store the format, since that is the command of the close button.
    CDlgColumnFormat centre(nullptr);
    centre.m_strGroup = "股票行情字段";
    RunModal<CDlgColumnFormat>(
        centre,
        [](CDlgColumnFormat& d) {
            d.CheckDlgButton(IDC_FORMAT_ALL_FIELDS, BST_CHECKED);
            d.SendMessage(WM_COMMAND, IDC_FORMAT_ALL_FIELDS, 0);
            d.CheckRadioButton(IDC_FORMAT_FIELD_LEFT, IDC_FORMAT_FIELD_RIGHT, IDC_FORMAT_FIELD_CENTRE);
        },
        nullptr, nullptr, IDCANCEL);
    for (const ReportFieldId field : group->GetOrderedIds()) {
        if (const ReportFieldDef* def = GetReportFieldDef(field)) {
            // The two lowest bits hold the alignment, and 1 means centred. The field id is printed
            // so that a failure names its field.
            EXPECT_EQ(def->ColumnFormat & 3, 1) << field;
        }
    }
    // 0x100 was stored by the first dialog of this test. The pass over all fields must change the
    // alignment without touching these style bits.
    EXPECT_EQ(uint32_t(GetReportFieldDef(10049)->ColumnStyle) & 0xF00, 0x100u) << "attributes left as they were";
}

TEST_F(FieldDialogsTest, Picture)
{
    // The check here is that the picture can be saved, which RunModal does itself.
    CDlgDisplayFields dialog(nullptr, IDD_DISPLAY_FIELDS);
    RunModal<CDlgDisplayFields>(
        dialog,
        [](CDlgDisplayFields& d) {
            for (const char* name : {"代码", "名称", "现价", "涨跌", "涨幅%", "总手", "金额", "换手率"}) {
                // One field at a time, because AddSelected works on the current selection and the
                // shown list keeps the order of adding.
                SelectText(d.m_available, name);
                d.AddSelected();
            }
            // Puts a set name into the box just for the picture. The dialog then ends by cancel,
            // so OK never runs with this name.
            d.m_sets.SetWindowText("我的报价");
        },
        nullptr, "display-fields.png", IDCANCEL);
}

}  // namespace
