// The publishing records: item keys, published items, state texts, the
// attachment set with its limits, the open-command check and the tables.
#include <GuiTestSupport.h>
#include <InfoSendItem.h>
#include <InfoServiceTables.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/ShellOpen.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Binds the set under test to a real list control and answers dialogs from a hook, so a message
// box can't stop the run. Member order matters: members are destroyed in reverse, so the hook goes
// before the messages vector it writes to, and the set goes before the list it was bound to.
class AttachmentSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280), &parent, 60));
        list.InsertColumn(0, "附件列表", LVCFMT_LEFT, 300);
        set.BindList(&list);
    }
    std::vector<uint8_t> Bytes(size_t size) { return std::vector<uint8_t>(size, 'x'); }

    kxtest::LoggingWnd parent;
    CListCtrl list;
    CInfoAttachmentSet set;
    std::vector<std::string> messages;
    KxCommonDialogHookScope hook{[this](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::MessageBox)
            messages.push_back(request.text);
        return IDOK;
    }};
};

}  // namespace

TEST(InfoItemKeyTest, SetCutsAndPadsTheTexts)
{
    InfoItemKey key;
    key.Set(1, "作者", std::string(50, 'n'));
    const std::string bytes = key.ToString();
    // 70 bytes are 9 of tag, 1 for the number, 20 for the author and 40 for the last text.
    ASSERT_EQ(bytes.size(), 70u);
    EXPECT_EQ(bytes.substr(0, 9), std::string("TAMRO\x01\x02Kx", 9));
    EXPECT_EQ(uint8_t(bytes[9]), 1);
    // The author's two characters take two bytes each in the encoding used here, so 4 bytes plus
    // 16 spaces fill the 20. The 50 letters of the last text are cut to 40.
    EXPECT_EQ(bytes.substr(10, 20), "作者" + std::string(16, ' '));
    EXPECT_EQ(bytes.substr(30), std::string(40, 'n'));
    EXPECT_TRUE(key.HasTag());
}

TEST(InfoSendItemTest, CopiesItsEntry)
{
    InfoRecord entry{};
    entry.bytes[0] = 127;
    InfoSendItem item(5, &entry, 2);
    ASSERT_FALSE(item.IsEmpty());
    EXPECT_NE(item.Entry(), &entry);
    EXPECT_EQ(item.Entry()->bytes[0], 127);
    const InfoSendItem copy = item;
    EXPECT_NE(copy.Entry(), item.Entry());
    // A negative first or last argument gives an empty item, even with a valid entry.
    EXPECT_TRUE(InfoSendItem(-1, &entry, 0).IsEmpty());
    InfoSendItem negative(5, &entry, -1);
    InfoSendItem assigned = item;
    assigned = negative;
    EXPECT_TRUE(assigned.IsEmpty());
    const std::vector<InfoSendItem> items = {item, copy};
    // The search goes by address, not by content: entry and the two items hold equal bytes, yet
    // &entry isn't found. The vector holds its own copies, so the pointer has to come from
    // items[1] itself.
    EXPECT_EQ(InfoSendItem::FindByEntry(items, items[1].Entry()), &items[1]);
    EXPECT_EQ(InfoSendItem::FindByEntry(items, &entry), nullptr);
}

TEST(InfoSendItemTest, StateTextsAndCaptions)
{
    // Bit 0x01 decides here: 0x09 is 0x08 | 0x01 and reads as audited, while 0x08 alone does not.
    EXPECT_STREQ(AuditStateText(0x09), "已审核");
    EXPECT_STREQ(AuditStateText(0x08), "未审核");
    EXPECT_STREQ(ReturnStateText(0x08), "已退回");
    EXPECT_STREQ(ReturnStateText(0x01), "");
    EXPECT_STREQ(VoidStateText(0x04), "已作废");
    EXPECT_STREQ(VoidStateText(0x08), "");
    const RankStarCodeMap map{{0x800000, "一星"}};
    EXPECT_EQ(GetCodeCaption(0x800000, map), "一星");
    EXPECT_EQ(GetCodeCaption(7, map), "");
}

TEST(InfoServiceTablesTest, LabelsLineUp)
{
    for (const auto& label : RankStarLabels)
        EXPECT_EQ(std::strlen(label), 10u);
    const std::string notice = NoRightText;
    EXPECT_EQ(notice.substr(notice.size() - 2), "\r\n");
    EXPECT_EQ(HtmlTableMenuItems.size(), 15u);
    EXPECT_EQ(HtmlTableMenuItems[2].flags, 0x800);
    EXPECT_EQ(HtmlEditMenuItems.back().commandId, 0x100F);
    EXPECT_EQ(FeePeriodNames[3], "一年");
    EXPECT_NE(AttachIconTags[2].find("图标PDF.bmp"), std::string::npos);
}

TEST(HasOpenCommandTest, AsksTheDesktopByMimeType)
{
    std::vector<std::string> asked;
    // The query replaces the desktop's lookup and holds a reference to asked, so the previous one
    // has to be put back before this test returns.
    const auto previous = KxSetDefaultApplicationQuery([&asked](const std::string& type) {
        asked.push_back(type);
        return type == "application/pdf";
    });
    // The extension is matched without regard to case and turned into a MIME type; .xls gets 0
    // because this query agrees to PDF alone.
    EXPECT_EQ(HasOpenCommand("报告.PDF"), 1);
    EXPECT_EQ(HasOpenCommand("表.xls"), 0);
    EXPECT_EQ(HasOpenCommand(".pdf"), 1);
    EXPECT_EQ(HasOpenCommand("noextension"), 0);
    EXPECT_EQ(HasOpenCommand(""), 0);
    EXPECT_EQ(asked.front(), "application/pdf");
    KxSetDefaultApplicationQuery(previous);
}

TEST_F(AttachmentSetTest, LimitsOfCountAndSpace)
{
    EXPECT_EQ(set.Add("a.txt", Bytes(1500000), &parent), 1);
    EXPECT_EQ(set.Add("b.txt", Bytes(1500000), &parent), 1);
    EXPECT_EQ(set.Add("c.txt", Bytes(1500000), &parent), 0);
    ASSERT_EQ(messages.size(), 1u);
    // Two files of 1500000 bytes leave 1194304 of 4194304 (4 * 1024 * 1024), so the third doesn't
    // fit.
    EXPECT_EQ(messages[0], "上传附件（c.txt）1500000字节大于剩余附件空间1194304字节！");
    EXPECT_EQ(set.Add("A.TXT", Bytes(10), &parent), 0);  // same name: dropped silently
    EXPECT_EQ(messages.size(), 1u);
    // The refused c.txt left nothing behind, so its name is still free.
    EXPECT_EQ(set.Add("c.txt", Bytes(10), &parent), 1);
    EXPECT_EQ(set.Add("d.txt", Bytes(10), &parent), 1);
    EXPECT_EQ(set.AddAttachment(&parent), 0);  // a fifth: refused before any file is asked for
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "不能超过4个附件！！");
    EXPECT_EQ(set.AttachmentBytes(), 3000020);
    // Sizes are shown in units of 1024 bytes: 10 / 1024 is 0.0098, rounded to 0.010.
    EXPECT_EQ(list.GetItemText(2, 0), "c.txt    [0.010 KB]");
}

TEST_F(AttachmentSetTest, LongNamesAndDeletingRenumbers)
{
    const std::string longName = std::string(96, 'n') + ".txt";
    ASSERT_EQ(set.Add(longName, Bytes(2048), &parent), 1);
    // The name has 100 bytes and is cut to 80, which loses the extension.
    EXPECT_EQ(set.Attachments()[0]->name, longName.substr(0, 80));
    EXPECT_EQ(list.GetItemText(0, 0), longName.substr(0, 80) + "    [2.000 KB]");
    ASSERT_EQ(set.Add("b.doc", Bytes(1), &parent), 1);
    ASSERT_EQ(set.Add("c.pdf", Bytes(1), &parent), 1);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    set.DeleteSelectedAttachments();
    ASSERT_EQ(list.GetItemCount(), 2);
    // Item data holds the attachment's index. Deleting row 1 moves c.pdf from index 2 to 1, so its
    // row must be renumbered or it would point past the two that are left.
    EXPECT_EQ(list.GetItemData(0), 0u);
    EXPECT_EQ(list.GetItemData(1), 1u);
    EXPECT_EQ(set.Attachments()[1]->name, "c.pdf");
    EXPECT_EQ(set.AttachmentBytes(), 2049);
    set.RemoveAllAttachments();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(set.AttachmentBytes(), 0);
}

TEST_F(AttachmentSetTest, PickedFilesAreReadUnlessProgramsOrEmpty)
{
    ASSERT_TRUE(kx::ReplaceFileAtomically("picked.doc", "content"));
    ASSERT_TRUE(kx::ReplaceFileAtomically("tool.Exe", "MZ"));
    ASSERT_TRUE(kx::ReplaceFileAtomically("empty.txt", ""));
    std::string answer;
    // This hook is nested inside the fixture's and reads answer at call time, so it serves all
    // three picks. Requests other than a file choice are cancelled.
    KxCommonDialogHookScope files([&answer](KxCommonDialogRequest& request) {
        if (request.kind != KxCommonDialogKind::FileOpen)
            return IDCANCEL;
        EXPECT_EQ(request.filter, "All files(*.*)|*.*|");
        request.path = answer;
        return IDOK;
    });
    for (const char* refused : {"tool.Exe", "empty.txt"}) {
        answer = refused;
        EXPECT_EQ(set.AddAttachment(&parent), 0) << refused;
    }
    answer = "picked.doc";
    EXPECT_EQ(set.AddAttachment(&parent), 1);
    ASSERT_EQ(set.Attachments().size(), 1u);
    EXPECT_EQ(set.Attachments()[0]->name, "picked.doc");
    EXPECT_EQ(set.Attachments()[0]->data, std::vector<uint8_t>({'c', 'o', 'n', 't', 'e', 'n', 't'}));
    for (const char* file : {"picked.doc", "tool.Exe", "empty.txt"})
        kx::DeleteFilePath(file);
}
