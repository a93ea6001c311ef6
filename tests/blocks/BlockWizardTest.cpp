// The block wizard: its groups and blocks, a new block filled with chosen
// stocks, the code filter and the empty-name refusal.
#include "BlockDialogFixture.h"
#include "DialogTestSupport.h"

#include <BlockLists.h>
#include <BlockResources.h>
#include <BlockWizard.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

using blocktest::BlockDialogTest;
using blocktest::RowOf;
using blocktest::Texts;
using dialogtest::MessageBoxRecorder;

namespace {

// Walks the block wizard from its first page, where a group and a block are chosen or a new name
// is typed, to its second, where stocks are moved into the block, and checks the lists and the
// files that result. The group and block names are public strings: a test may set them before
// RunModal to start with a choice, and read them afterwards. ChooseGroup and AddFound stand for
// the user's selection on the two pages, and AddFound needs its entry to be in the found list at
// that moment.
class BlockWizardTest : public BlockDialogTest {
protected:
    void SetUp() override
    {
        BlockDialogTest::SetUp();
        WriteDefinitions("[行业]\r\n电力=\r\n", "[自定义板块]\r\n自选板块=\r\n");
        // 题材 gets a member file but stands in no definition section, so a list that shows it must
        // have been built from the folder.
        for (const char* name : {"自选板块", "电力", "题材"})
            WriteBlock(name, {A()->code});
    }
    static void ChooseGroup(VLMBlockWIZDlg& wizard, const std::string& group)
    {
        blocks::SelectRow(wizard.m_blockPage.m_groupList, RowOf(wizard.m_blockPage.m_groupList, group));
    }
    static void AddFound(VLMBlockWIZDlg& wizard, const std::string& text)
    {
        VLMBlockPPageT& page = wizard.m_stockPage;
        // The search from -1 covers the whole list, and the text has to match the full entry, code
        // and name.
        page.m_foundList.SetCurSel(page.m_foundList.FindStringExact(-1, text.c_str()));
        page.SendMessage(WM_COMMAND, IDC_WIZARD_ADD, 0);
    }
};

TEST_F(BlockWizardTest, AllBlocksListsEveryMemberFileButTheWatchList)
{
    VLMBlockWIZDlg wizard;
    RunModal(wizard, [&] {
        // 全部板块 is a section of neither file; the wizard adds it between the user's group and the
        // system ones.
        EXPECT_EQ(Texts(wizard.m_blockPage.m_groupList), (std::vector<std::string>{"自定义板块", "全部板块", "行业"}));
        ChooseGroup(wizard, "全部板块");
        EXPECT_EQ(Texts(wizard.m_blockPage.m_blockList), (std::vector<std::string>{"电力", "题材"}));
    });
}

TEST_F(BlockWizardTest, ANewBlockIsRegisteredAndHoldsTheChosenStocksInOrder)
{
    VLMBlockWIZDlg wizard;
    // Set before the dialog opens, this decides the group in which the new block is registered.
    wizard.m_strGroupName = "行业";
    const INT_PTR result = RunModal(wizard, [&] {
        wizard.m_blockPage.SendMessage(WM_COMMAND, IDC_WIZARD_NEW_BLOCK, 0);
        wizard.m_blockPage.SetDlgItemText(IDC_WIZARD_NAME, "新能源");
        wizard.SendMessage(WM_COMMAND, IDC_WIZARD_NEXT, 0);
        std::string caption;
        wizard.GetWindowText(caption);
        EXPECT_EQ(caption, "新能源维护");
        // Deliberately not in code order and from two markets, so that a sorted result would
        // differ from the expected file.
        for (const char* entry : {"600002 远山科技", "000001 深南实业", "600000 东方材料"})
            AddFound(wizard, entry);
        // The first entry has nowhere to go; the order in the file confirms that nothing was
        // swapped.
        wizard.m_stockPage.m_chosenList.SetCurSel(0);
        wizard.m_stockPage.SendMessage(WM_COMMAND, IDC_WIZARD_UP, 0);
        EXPECT_EQ(wizard.m_stockPage.m_chosenList.GetCurSel(), 0) << "up on the first entry changes nothing";
        wizard.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(wizard.m_strBlockName, "新能源");
    EXPECT_EQ(BlockFileBytes("新能源"), BlockBytes({C()->code, Shenzhen()->code, A()->code}));
    // 行业 is a section of the system file, so the new key goes there, after the existing one.
    EXPECT_EQ(ReadIni(GetBlockDefPath())["行业"], (std::vector<std::string>{"电力", "新能源"}));
}

TEST_F(BlockWizardTest, TheCodeFilterKeepsCodesHoldingTheText)
{
    VLMBlockWIZDlg wizard;
    RunModal(wizard, [&] {
        VLMBlockPPageT& page = wizard.m_stockPage;
        // All five stocks are offered before the filter; "600" leaves three, and 000001, for
        // example, drops out.
        EXPECT_EQ(page.m_foundList.GetCount(), 5);
        page.SetDlgItemText(IDC_WIZARD_FILTER, "600");
        page.SendMessage(WM_COMMAND, IDC_WIZARD_APPLY_FILTER, 0);
        EXPECT_EQ(Texts(page.m_foundList),
                  (std::vector<std::string>{"600000 东方材料", "600001 长河电力", "600002 远山科技"}));
    });
}

TEST_F(BlockWizardTest, AnEmptyOrUnusableNameStaysOnTheFirstPage)
{
    // The empty name has its own text, a request to enter one; the other would lead out of the
    // folder as a path and gets the same refusal as in the block manager.
    struct Case {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"", "请输入或选择维护的板块"},
        {"..\\外面", "板块名称不能含有路径符号、控制字符或\"=\"，也不能以\"[\"开头!"},
    };
    for (const Case& c : cases) {
        MessageBoxRecorder boxes;
        VLMBlockWIZDlg wizard;
        RunModal(wizard, [&] {
            wizard.m_blockPage.SendMessage(WM_COMMAND, IDC_WIZARD_NEW_BLOCK, 0);
            wizard.m_blockPage.SetDlgItemText(IDC_WIZARD_NAME, c.name);
            wizard.SendMessage(WM_COMMAND, IDC_WIZARD_NEXT, 0);
            EXPECT_TRUE(wizard.m_blockPage.IsWindowVisible()) << c.name;
        });
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.refusal}) << c.name;
    }
}

TEST_F(BlockWizardTest, PictureOfTheStockPage)
{
    VLMBlockWIZDlg wizard;
    // Group and block are both given, so Next can be clicked without any input on the first page.
    wizard.m_strGroupName = "行业";
    wizard.m_strBlockName = "电力";
    RunModal(wizard, [&] {
        CRect button;
        wizard.GetDlgItem(IDC_WIZARD_NEXT)->GetWindowRect(&button);
        // The click goes to the wizard's window, so the button's screen rectangle is first
        // converted to the wizard's client coordinates.
        wizard.ScreenToClient(&button);
        kxtest::Click(wizard.m_hWnd, button.CenterPoint());
        EXPECT_EQ(wizard.m_stockPage.m_foundList.GetCount(), 5);
        AddFound(wizard, "600001 长河电力");
        // An added stock leaves the found list: five entries become four.
        EXPECT_EQ(wizard.m_stockPage.m_foundList.GetCount(), 4);
        KxPumpPendingMessages();  // the lists lay their rows out again
        dialogtest::SaveWindowPicture(wizard.m_hWnd, "block-wizard.png");
    });
}

}  // namespace
