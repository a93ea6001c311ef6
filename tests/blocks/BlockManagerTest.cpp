// The block manager: what OK does per mode, the watch list's protection,
// renaming, deleting codes and categories, drops and the keyboard wizard.
#include "BlockDialogFixture.h"
#include "DialogTestSupport.h"
#include "ModalLoopDriver.h"

#include <BlockLists.h>
#include <BlockResources.h>
#include <DlgAddToBlock.h>
#include <RegisteredMessages.h>
#include <SettingsTestFolder.h>
#include <SysPath.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Edit.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <algorithm>

using blocktest::BlockDialogTest;
using blocktest::RowOf;
using blocktest::Texts;
using dialogtest::MessageBoxRecorder;

namespace {

// Opens the block manager modally over files laid out beforehand, and checks its lists, its
// message boxes and what it leaves on disk. A test seeds the definition and member files first,
// because the dialog reads them; scripts the user's steps inside the RunModal callback; and reads
// the files back once the dialog has closed. SetUp supplies the common seed, and a test that needs
// other contents overwrites it before it constructs the dialog. Steps reach the dialog as
// commands, label edits, keys or registered messages, while the public list controls are read
// directly.
constexpr char kUserDefs[] = "[自定义板块]\r\n自选板块=-\r\n我的板块=\r\n";
constexpr char kSystemDefs[] = "[行业]\r\n电力=\r\n[概念]\r\n新材料=\r\n";

// Notification code 0 and no control handle, as a menu command arrives. SendMessage returns after
// the handler has run, so the line after a Press can already check its effects, message boxes
// included.
void Press(CDialog& dialog, UINT id)
{
    dialog.SendMessage(WM_COMMAND, id, 0);
}

// The common seed: a user category with the watch list and 我的板块, which holds only A, and two
// system categories with one block each.
class BlockManagerTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        // The base goes first: it prepares the folder and the stock tables that the writes below
        // and A() depend on.
        BlockDialogTest::SetUp();
        WriteDefinitions(kSystemDefs, kUserDefs);
        // 自选板块 is defined but gets no member file here; the watch list test relies on that to see
        // the dialog create it.
        WriteBlock("我的板块", {A()->code});
    }
    void ChooseBlock(CDlgAddToBlock& dialog, const std::string& name)
    {
        const int row = RowOf(dialog.m_blockList, name);
        // A fatal assertion leaves only this helper, so the caller's remaining steps still run
        // after the failure has been recorded.
        ASSERT_GE(row, 0) << name;
        blocks::SelectRow(dialog.m_blockList, row);
    }
    // Edits the selected block's label to the text and ends the edit.
    void EditLabel(CDlgAddToBlock& dialog, const std::string& name, const std::string& text)
    {
        // The rename command acts on the selected row, so the selection has to come first; the
        // edit control exists only once that command has started the edit.
        ChooseBlock(dialog, name);
        Press(dialog, IDC_RENAME_BLOCK);
        CEdit* edit = dialog.m_blockList.GetEditControl();
        ASSERT_NE(edit, nullptr);
        edit->SetWindowText(text.c_str());
        // FALSE means the edit is not cancelled: its text goes through the same acceptance check
        // as a typed name.
        dialog.m_blockList.EndEditLabelNow(FALSE);
    }
};

TEST_F(BlockManagerTest, AddModeWithoutParentAppendsThePageSecuritiesOnce)
{
    // A stands twice on the page and is in the block's file already. Of three selected codes only
    // B may be appended, which gives A, B and covers both kinds of duplicate.
    page.selected = {A(), B(), A()};
    // With a null parent there is no one to report the choice to, so OK has to write the codes
    // itself.
    CDlgAddToBlock dialog(2, nullptr);
    const INT_PTR result = RunModal(dialog, [&] {
        EXPECT_EQ(Texts(dialog.m_blockList), (std::vector<std::string>{"自选板块", "我的板块"}));
        ChooseBlock(dialog, "我的板块");
        Press(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(BlockFileBytes("我的板块"), BlockBytes({A()->code, B()->code}));
}

TEST_F(BlockManagerTest, ChooserModeReportsTheBlockToItsParentAndAppendsNothing)
{
    // B is not in the block yet, so an append by mistake would change the file and fail the byte
    // comparison at the end.
    page.selected = {B()};
    blocktest::FakePageFrame parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 20, 20)));
    CDlgAddToBlock dialog(64, &parent);
    RunModal(dialog, [&] {
        EXPECT_FALSE(dialog.m_codeList.IsWindowVisible());
        EXPECT_EQ(dialog.m_blockList.m_nMode, 1);
        ChooseBlock(dialog, "我的板块");
        Press(dialog, IDOK);
    });
    // The choice reaches the parent as a message that carries the block's name. Exactly one is
    // expected, so reporting it twice fails too.
    const auto choices = parent.Of(g_msgCompileData);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].text, "我的板块");
    EXPECT_EQ(BlockFileBytes("我的板块"), BlockBytes({A()->code}));
    // The window goes while its C++ object, a local of this test, still exists.
    parent.DestroyWindow();
}

TEST_F(BlockManagerTest, CategoriesFollowTheModeBits)
{
    // 15925491 is 0xF300F3: it contains 0x80 but not 8. It lists the categories as mode 8 does and
    // yet has the caption of mode 0x80, so neither the list nor the caption can be decided by
    // testing for one of these values alone. Where categories show, the user's comes before the
    // system ones.
    struct Case {
        int32_t mode;
        std::vector<std::string> categories;
        const char* caption;
    } cases[] = {
        {0x80, {}, "板块设置"},
        {8, {"自定义板块", "行业", "概念"}, "自定义板块"},
        {15925491, {"自定义板块", "行业", "概念"}, "板块设置"},
    };
    for (const Case& c : cases) {
        CDlgAddToBlock dialog(c.mode, nullptr);
        RunModal(dialog, [&] {
            EXPECT_EQ(Texts(dialog.m_categoryList), c.categories) << c.mode;
            std::string caption;
            dialog.GetWindowText(caption);
            EXPECT_EQ(caption, c.caption);
        });
    }
}

TEST_F(BlockManagerTest, TheWatchListIsNeitherRenamedNorDeleted)
{
    // The recorder answers Yes, so the delete command gets past its confirmation and reaches the
    // refusal behind it.
    MessageBoxRecorder boxes(IDYES);
    CDlgAddToBlock dialog(8, nullptr);
    RunModal(dialog, [&] {
        // SetUp wrote no member file for this block, so the file found here can only come from
        // opening the dialog.
        EXPECT_TRUE(BlockFileExists(kOwnBlockName)) << "created when the dialog opens";
        ChooseBlock(dialog, kOwnBlockName);
        Press(dialog, IDC_RENAME_BLOCK);
        EXPECT_EQ(dialog.m_blockList.GetEditControl(), nullptr);
        // Row 0 is the watch list. This starts the edit on the control itself, past the rename
        // command, so the refusal has to sit in the label edit's own handling too.
        EXPECT_EQ(dialog.m_blockList.EditLabel(0), nullptr) << "in-place editing is refused as well";
        Press(dialog, IDC_DELETE_BLOCK);
    });
    // Renaming is refused at once, whereas deleting asks first and refuses afterwards; the order
    // of the three texts records that.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"对不起,自选板块不能进行改名!", "请确认是否删除？",
                                                     "对不起,自选板块不能删除!"}));
    EXPECT_TRUE(BlockFileExists(kOwnBlockName));
    EXPECT_EQ(ReadIni(GetUserBlockDefPath())["自定义板块"], (std::vector<std::string>{"自选板块", "我的板块"}));
}

TEST_F(BlockManagerTest, RenameChecksTheNameThenMovesTheFileAndEveryKey)
{
    // The block is a key in two sections, so a rename that updates only the shown category would
    // be noticed. The watch list is left out of the section, yet the block is expected at row 1
    // below: one row above it does not come from this file.
    WriteDefinitions(kSystemDefs, "[自定义板块]\r\n我的板块=\r\n[常用板块]\r\n我的板块=\r\n");
    // The limit itself: 32 characters pass, and the first case, with 33, is refused.
    const std::string longest(32, 'a');
    struct Case {
        std::string name;
        const char* refusal;  // null: accepted
    } cases[] = {
        {std::string(33, 'b'), " 板块名称长度超过最大数: 32 个字符,输入将被自动取消! "},
        {"..\\逃逸", "板块名称不能含有路径符号、控制字符或\"=\"，也不能以\"[\"开头!"},
        {"[节", "板块名称不能含有路径符号、控制字符或\"=\"，也不能以\"[\"开头!"},
        {longest, nullptr},
    };
    // The definitions are written once for all cases, and the accepted name comes last because it
    // really moves the file and the keys. Any case after it would no longer find 我的板块.
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        // The frame outlives the iterations, so what an earlier case sent is dropped before this
        // one is counted.
        frame.received.clear();
        CDlgAddToBlock dialog(8, nullptr);
        RunModal(dialog, [&] {
            EditLabel(dialog, "我的板块", c.name);
            // A refused edit puts the old label back; an accepted one shows the new name in the
            // same row.
            EXPECT_EQ(RowOf(dialog.m_blockList, c.refusal ? "我的板块" : c.name.c_str()), 1) << c.name;
        });
        // A refusal means one message box and nothing else: the file stays and the frame is told
        // nothing.
        if (c.refusal) {
            EXPECT_EQ(boxes.texts, std::vector<std::string>{c.refusal}) << c.name;
            EXPECT_TRUE(BlockFileExists("我的板块")) << c.name;
            EXPECT_TRUE(frame.Of(g_msgDownloadKx).empty()) << c.name;
            continue;
        }
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_FALSE(BlockFileExists("我的板块"));
        EXPECT_EQ(BlockFileBytes(longest), BlockBytes({A()->code}));
        const auto ini = ReadIni(GetUserBlockDefPath());
        // The new name replaces the old key in both sections; at() throws if a section has
        // vanished altogether.
        EXPECT_EQ(ini.at("自定义板块"), std::vector<std::string>{longest});
        EXPECT_EQ(ini.at("常用板块"), std::vector<std::string>{longest});
        const auto notices = frame.Of(g_msgDownloadKx);
        // Two sections change, but the frame gets one notice for the whole rename.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].wParam, 2u);
    }
}

// Esc drops a label edit and Enter ends it with its text; the dialog stays.
TEST_F(BlockManagerTest, EscDropsARenameAndEnterEndsItWithoutClosingTheDialog)
{
    // Both cases run in one dialog, so Esc has to come first: Enter really renames the block, and
    // 我的板块 could not be chosen after that.
    const struct {
        UINT key;
        const char* shown;
    } cases[] = {{VK_ESCAPE, "我的板块"}, {VK_RETURN, "新名字"}};
    CDlgAddToBlock dialog(8, nullptr);
    RunModal(dialog, [&] {
        for (const auto& c : cases) {
            ChooseBlock(dialog, "我的板块");
            Press(dialog, IDC_RENAME_BLOCK);
            CEdit* edit = dialog.m_blockList.GetEditControl();
            ASSERT_NE(edit, nullptr);
            edit->SetWindowText("新名字");
            kxtest::KeyDown(edit->m_hWnd, c.key);  // the edit goes with the key
            // Handles whatever the key left in the queue, so that a posted close would take effect
            // before the visibility check.
            KxPumpPendingMessages();
            EXPECT_TRUE(dialog.IsWindowVisible()) << c.key;
            // The control is asked for again, since the earlier pointer refers to an edit that
            // ended with the key.
            EXPECT_EQ(dialog.m_blockList.GetEditControl(), nullptr) << c.key;
            EXPECT_EQ(RowOf(dialog.m_blockList, c.shown), 1) << c.key;
        }
    });
    // Only Enter may have touched the disk: the file has the new name once the dialog is closed.
    EXPECT_TRUE(BlockFileExists("新名字"));
    EXPECT_FALSE(BlockFileExists("我的板块"));
}

// "新建板块" through the name prompt: a good name is registered under the
// user category with its member file; a name that is no file name is not.
// The prompt is the block table's even where another module's template of
// the same number is searched first.
TEST_F(BlockManagerTest, NewBlocksTakeOnlyNamesThatAreFileNames)
{
    KxResourceTable otherModule;
    // This template has the prompt's number but no controls. If it were picked, the name edit
    // would be missing and the assertion on IDC_NEW_NAME_EDIT in the prompt would fail.
    otherModule.dialogs.push_back({IDD_NEW_NAME, "保存组合条件", WS_POPUP | WS_CAPTION, 0, "宋体", 9, 0, 0, 100, 40, {}});
    KxRegisterResources(&otherModule);
    // A scope guard, not an owner: the deleter only unregisters the table, which is a local. It is
    // declared after the table, so it runs while the table still exists.
    const std::unique_ptr<KxResourceTable, void (*)(KxResourceTable*)> registered(
        &otherModule, [](KxResourceTable* table) { KxUnregisterResources(table); });
    // Declared last, so the search order is restored before the table is unregistered.
    const KxResourceScope searchedFirst(&otherModule);
    struct Case {
        const char* name;
        bool created;
    } cases[] = {{"新能源", true}, {"a\\b", false}, {"x=y", false}};
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        CDlgAddToBlock dialog(8, nullptr);
        RunModal(dialog, [&] {
            // Set up before the command, because Press does not return until the prompt has
            // closed. The driver waits until the active window is a CDlgNewName and then fills it
            // in from within that nested loop.
            kxtest::ModalLoopDriver prompt(
                [] { return dynamic_cast<CDlgNewName*>(CWnd::FromHandle(::GetActiveWindow())) != nullptr; },
                [&] {
                    auto* named = dynamic_cast<CDlgNewName*>(CWnd::FromHandle(::GetActiveWindow()));
                    std::string preset;
                    ASSERT_TRUE(named->GetDlgItem(IDC_NEW_NAME_EDIT)) << "the block table's template";
                    named->GetDlgItem(IDC_NEW_NAME_EDIT)->GetWindowText(preset);
                    EXPECT_EQ(preset, "板块");
                    std::string caption;
                    named->GetWindowText(caption);
                    EXPECT_EQ(caption, "新建板块");
                    named->SetDlgItemText(IDC_NEW_NAME_EDIT, c.name);
                    named->SendMessage(WM_COMMAND, IDOK, 0);
                });
            Press(dialog, IDC_NEW_BLOCK);
            // For the refused names the row, file and key checks would hold even if no prompt had
            // appeared; this rules that out.
            EXPECT_TRUE(prompt.Acted());
            EXPECT_EQ(RowOf(dialog.m_blockList, c.name) >= 0, c.created) << c.name;
        });
        EXPECT_EQ(BlockFileExists(c.name), c.created) << c.name;
        const auto keys = ReadIni(GetUserBlockDefPath())["自定义板块"];
        // Counting instead of searching also catches a name registered twice.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), c.name), c.created ? 1 : 0) << c.name;
        // A message box appears exactly when the name is refused.
        EXPECT_EQ(boxes.texts.empty(), c.created) << c.name;
    }
}

TEST_F(BlockManagerTest, DeletingACodeKeepsMembersTheTablesDoNotKnow)
{
    // This code is in no stock table, so the dialog has no name to show for it.
    const StockCode unknown = Code(0x1101, "699999");
    WriteBlock("我的板块", {A()->code, unknown, B()->code});
    CDlgAddToBlock dialog(8, nullptr);
    RunModal(dialog, [&] {
        ChooseBlock(dialog, "我的板块");
        // Two rows for three members: B is row 1 here but the third code in the file, so a row
        // number cannot serve as a position in the file.
        EXPECT_EQ(Texts(dialog.m_codeList), (std::vector<std::string>{"东方材料", "长河电力"}));
        blocks::SelectRow(dialog.m_codeList, 0);
        Press(dialog, IDC_DELETE_CODE);
        EXPECT_EQ(Texts(dialog.m_codeList), std::vector<std::string>{"长河电力"});
    });
    // Rewriting the file from the visible rows would leave B alone. Only the deleted code may go,
    // and the others keep their order.
    EXPECT_EQ(BlockFileBytes("我的板块"), BlockBytes({unknown, B()->code}));
}

TEST_F(BlockManagerTest, DeletingTheUserCategoryRemovesItsSection)
{
    // The system file names 自定义板块 as well, so that name still has a source once the user file's
    // section is gone, and the list below still shows it first.
    WriteDefinitions("[自定义板块]\r\n我的板块=\r\n" + std::string(kSystemDefs), kUserDefs);
    MessageBoxRecorder boxes(IDYES);
    CDlgAddToBlock dialog(8, nullptr);
    RunModal(dialog, [&] {
        dialog.m_categoryList.SetFocus();
        blocks::SelectRow(dialog.m_categoryList, 0);
        // Built by hand and given to PreTranslateMessage, since a key sent straight to the list
        // would bypass that step. TRUE means that the dialog has used up the key.
        MSG key{dialog.m_categoryList.m_hWnd, WM_KEYDOWN, VK_DELETE, 0};
        EXPECT_TRUE(dialog.PreTranslateMessage(&key));
        EXPECT_EQ(Texts(dialog.m_categoryList), (std::vector<std::string>{"自定义板块", "行业", "概念"}));
    });
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"请确认是否删除 \"自定义板块\" 分类？"});
    EXPECT_EQ(ReadIni(GetUserBlockDefPath()).count("自定义板块"), 0u);
    EXPECT_TRUE(BlockFileExists("我的板块")) << "member files stay";
}

TEST_F(BlockManagerTest, DroppingBlocksOnASystemCategoryDoesNothing)
{
    CDlgAddToBlock dialog(8, nullptr);
    RunModal(dialog, [&] {
        ChooseBlock(dialog, "我的板块");
        CRect row;
        dialog.m_categoryList.GetItemRect(RowOf(dialog.m_categoryList, "行业"), &row, LVIR_BOUNDS);
        CPoint point = row.CenterPoint();
        // The message takes a screen position, and the row's rectangle is in the list's client
        // coordinates.
        dialog.m_categoryList.ClientToScreen(&point);
        // The same point is sent twice: with wParam 0 the answer 1 says that a category lies
        // there, and with wParam 1, the drop itself, a system category answers 0.
        EXPECT_EQ(dialog.SendMessage(g_msgCompileDragData, 0, LPARAM(&point)), 1) << "a category under the point";
        EXPECT_EQ(dialog.SendMessage(g_msgCompileDragData, 1, LPARAM(&point)), 0);
    });
    // Both files are compared, because a move would take the key from the user file and a copy
    // would add one to the system file.
    EXPECT_EQ(ReadIni(GetUserBlockDefPath())["自定义板块"], (std::vector<std::string>{"自选板块", "我的板块"}));
    EXPECT_EQ(ReadIni(GetBlockDefPath())["行业"], std::vector<std::string>{"电力"});
}

// The keyboard wizard answers the dialog with the security the user typed.
class FakeKeyboardWizard {
public:
    // The hook keeps a pointer to this object, so it has to outlive the dialog that calls the
    // hook; the tests declare it before the dialog for that reason.
    explicit FakeKeyboardWizard(StockCodeInfo* answer) : m_answer(answer)
    {
        GetBlockHostHooks().openKeyboardWizard = [this](CWnd* window, MSG* message) -> LRESULT {
            // Takes only the character message, and only printable ASCII without the space. '6' is
            // 0x36 and passes; for anything else 0 tells the dialog that the message was not used.
            if (message->message != WM_CHAR || message->wParam < 0x21 || message->wParam > 0x7E)
                return 0;
            ++opened;
            DragDataRecord record;
            record.SetCode(&m_answer->code);
            // The record is a local, which is enough because SendMessage returns only after the
            // dialog has handled it.
            window->SendMessage(g_msgCompileDragData, 0x1000, LPARAM(&record));
            return 1;
        };
    }
    int opened = 0;

private:
    StockCodeInfo* m_answer;
};

TEST_F(BlockManagerTest, APrintableKeyOpensTheWizardWhoseSecurityJoinsTheBlock)
{
    // C is not yet in the block, so its arrival shows both in the list and in the file.
    FakeKeyboardWizard wizard(C());
    CDlgAddToBlock dialog(8, nullptr);
    RunModal(dialog, [&] {
        ChooseBlock(dialog, "我的板块");
        dialog.m_blockList.SetFocus();
        kxtest::PressKey(dialog.m_blockList.m_hWnd, '6', "6");
        // The list is refilled while the dialog is open, with the new member after the old one.
        EXPECT_EQ(Texts(dialog.m_codeList), (std::vector<std::string>{"东方材料", "远山科技"}));
    });
    EXPECT_EQ(wizard.opened, 1);
    EXPECT_EQ(BlockFileBytes("我的板块"), BlockBytes({A()->code, C()->code}));
}

TEST_F(BlockManagerTest, AMemberFileWithoutTheMarkShowsEmptyAndStaysUnchanged)
{
    // Only the first four bytes differ from a valid file; the code behind them is intact. The
    // explicit length 4 matters, because the literal would otherwise end at its first zero byte.
    const std::string foreign = std::string("\x01\0\0\0", 4) + BlockBytes({A()->code}).substr(4);
    WriteBlockBytes("我的板块", foreign);
    FakeKeyboardWizard wizard(C());
    CDlgAddToBlock dialog(8, nullptr);
    RunModal(dialog, [&] {
        ChooseBlock(dialog, "我的板块");
        EXPECT_EQ(dialog.m_codeList.GetItemCount(), 0);
        dialog.m_blockList.SetFocus();
        kxtest::PressKey(dialog.m_blockList.m_hWnd, '6', "6");
    });
    // Even with C offered by the wizard, a file that could not be read as a block is not
    // overwritten, byte for byte.
    EXPECT_EQ(BlockFileBytes("我的板块"), foreign);
}

TEST_F(BlockManagerTest, EachBlockKeepsItsColumnGroup)
{
    // Long on purpose: the drop-down has to become wider than the closed box to show it.
    const std::string group = "沪深两市全部行情报价字段分组之特别长的名称用于下拉宽度";
    WriteTestFile(GetSysPath(SysPathSetting) + "TableColGroup.cfg", "[" + group + "]\r\n字段=1\r\n");
    CDlgAddToBlock dialog(8, nullptr);
    RunModal(dialog, [&] {
        // One entry comes from the file; the other, at index 0, is what a block without a group of
        // its own shows.
        ASSERT_EQ(dialog.m_columnGroups.GetCount(), 2);
        CRect box;
        dialog.m_columnGroups.GetWindowRect(&box);
        EXPECT_GT(dialog.m_columnGroups.GetDroppedWidth(), box.Width()) << "the long name shows whole";
        ChooseBlock(dialog, "我的板块");
        dialog.m_columnGroups.SetCurSel(1);
        // SetCurSel sends no notification, so the selection change is reported by hand; without it
        // the dialog would not learn of the choice.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COLUMN_GROUP, CBN_SELCHANGE),
                           LPARAM(dialog.m_columnGroups.m_hWnd.id));
        // Switching away and back shows that the group belongs to the block and is not just left
        // over in the combo box.
        ChooseBlock(dialog, kOwnBlockName);
        EXPECT_EQ(dialog.m_columnGroups.GetCurSel(), 0);
        ChooseBlock(dialog, "我的板块");
        EXPECT_EQ(dialog.m_columnGroups.GetCurSel(), 1);
    });
    EXPECT_EQ(blocks::ReadBlockColumnGroup("我的板块"), group);
}

TEST_F(BlockManagerTest, PictureOfTheWatchList)
{
    // Three members from two markets, so that the count in the info line has something to show.
    WriteBlock(kOwnBlockName, {A()->code, B()->code, Shenzhen()->code});
    CDlgAddToBlock dialog(8, nullptr);
    RunModal(dialog, [&] {
        CRect row;
        dialog.m_blockList.GetItemRect(0, &row, LVIR_BOUNDS);
        // A real click on the row, not SelectRow, so the info text has to follow from the list's
        // own selection change.
        kxtest::Click(dialog.m_blockList.m_hWnd, row.CenterPoint());
        std::string info;
        dialog.GetDlgItem(IDC_BLOCK_INFO)->GetWindowText(info);
        EXPECT_EQ(info, "自选板块 股票数:   3只");
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "block-manager.png");
    });
}

}  // namespace
