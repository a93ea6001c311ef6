// The information tree bar: folders from InfoTree.ini, the user's folders,
// reloading on the server's files, its tabs and the hover prompt.
#include "BarProfileFixture.h"
#include "BarTestSupport.h"
#include "DlgToolBarInfoTree.h"
#include "GuiTestSupport.h"

#include <InfoPath.h>
#include <RegisteredMessages.h>
#include <SysPath.h>

#include <commlet/Commlet.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>
#include <kxplat/SystemMetrics.h>

namespace {

using bartest::BarFrameTest;

// The tree as text: "item(child,child),item".
std::string Outline(CTreeCtrl& tree, HTREEITEM parent)
{
    // The text belongs to one level, so a comma goes only between siblings; the call for the
    // children starts with an empty text of its own.
    std::string text;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        if (!text.empty())
            text += ",";
        text += tree.GetItemText(item);
        if (tree.GetChildItem(item))
            text += "(" + Outline(tree, item) + ")";
    }
    return text;
}

// Goes down one level for each text, taking the first child that matches. A step that isn't found
// returns null; an empty path gives TVI_ROOT itself.
HTREEITEM FindPath(CTreeCtrl& tree, const std::vector<std::string>& path)
{
    HTREEITEM item = TVI_ROOT;
    for (const std::string& text : path) {
        HTREEITEM found = nullptr;
        for (HTREEITEM child = tree.GetChildItem(item); child && !found; child = tree.GetNextSiblingItem(child))
            if (tree.GetItemText(child) == text)
                found = child;
        if (!found)
            return nullptr;
        item = found;
    }
    return item;
}

// The formula library's tree goes with its window, as the library's does.
class FormulaTreeStandIn : public bartest::PaintedWnd {
public:
    FormulaTreeStandIn() : PaintedWnd(RGB(230, 240, 255), "公式树") {}

protected:
    // The object frees itself with its window's last message, so it must come from new and nobody
    // else may delete it.
    void PostNcDestroy() override { delete this; }
};

class InfoTreeBarTest : public BarFrameTest {
protected:
    // Files and service hooks are prepared here, before MakeBar, because the bar builds its tree
    // while it is being created.
    void SetUp() override
    {
        BarFrameTest::SetUp();
        settings = GetSysPath(SysPathSetting) + "InfoTree.ini";
        // The hyphen parts nested folders, so X-Y and X-Z share one folder X. The entry without a
        // semicolon, the separator entry and the two sections holding 隐藏 are there to be left out
        // of the tree.
        WriteSettings("[X-Y]\r\n年报=a.htm;url\r\n[X-Z]\r\n公告=ann;0\r\n短=only\r\n菜单分割条1=-;0\r\n"
                      "[添加主菜单A]\r\n隐藏=h;0\r\n[$$$$$$系统]\r\n隐藏=h;0\r\n[W]\r\n研报=r;1\r\n");
        // The folder is emptied first, or files from an earlier run would appear as further items
        // under 我的收藏.
        kx::RemoveFolderTree(GetInfoDataPath() + "Favorites");
        kx::CreateFolderChain(GetInfoDataPath() + "Favorites");
        bartest::WriteWholeFile(GetInfoDataPath() + "Favorites\\季报.txt", "x");
        BarServices& services = GetBarServices();
        services.infoPromptsOn = [this] { return promptsOn; };
        // A layout is width, height and text. Only 研报 has one, with a width of 5000 chosen to be
        // larger than the screen.
        services.infoPromptLayout = [](const std::string& text) { return text == "研报" ? "5000,120,研究报告" : ""; };
        // Records the text the bar composed and hands back a real child window, so a test can
        // check both the wording and that a window was kept.
        services.makePromptWindow = [this](CWnd* owner, const std::string& text) -> CWnd* {
            prompts.push_back(text);
            auto* window = new kxtest::LoggingWnd;
            window->CreateAt(CRect(0, 0, 20, 20), owner);
            return window;
        };
    }
    void TearDown() override
    {
        std::remove(kx::ResolveNativePath(settings).c_str());
        BarFrameTest::TearDown();
    }
    void WriteSettings(const std::string& text)
    {
        bartest::WriteWholeFile(settings, text);
        // The file was written past the profile functions, so their cache must be dropped or the
        // next read could still give the old sections.
        kx::FlushProfileCache();
    }
    CDlgToolBarInfoTree* MakeBar()
    {
        // A failed creation and a bar of another class both end as null here, which is why each
        // test checks the result before using it.
        return dynamic_cast<CDlgToolBarInfoTree*>(CreateDialogToolBar(&bars, frame, nullptr, kBarKindInfoTree));
    }

    std::string settings;
    bool promptsOn = true;
    std::vector<std::string> prompts;
};

TEST_F(InfoTreeBarTest, SectionsBuildSharedFoldersAndTheirItems)
{
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    CInfoTreeCtrl& tree = bar->m_infoTree;
    EXPECT_EQ(Outline(tree, TVI_ROOT), "我的资讯(我的收藏(季报),我的检索),X(Y(年报),Z(公告)),W(研报)");

    // Each item carries the node that says what a click on it opens.
    const NewsTreeNode* web = tree.NodeOf(FindPath(tree, {"X", "Y", "年报"}));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->kind, NewsTreeNode::kWebLink);
    EXPECT_EQ(web->target, "a.htm");
    const NewsTreeNode* column = tree.NodeOf(FindPath(tree, {"W", "研报"}));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->kind, NewsTreeNode::kColumn);
    EXPECT_EQ(column->section, "W");
    const NewsTreeNode* file = tree.NodeOf(FindPath(tree, {"我的资讯", "我的收藏", "季报"}));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->kind, NewsTreeNode::kFavorites);
    EXPECT_EQ(kx::FileNameOf(file->section), "季报.txt");
    EXPECT_EQ(tree.GetItemHeight(), CNewsTreeCtrl::kItemHeight);
    // Building the tree also leaves a selection: the user's file, not the first folder.
    EXPECT_EQ(tree.GetSelectedItem(), FindPath(tree, {"我的资讯", "我的收藏", "季报"}));

    bar->UpdateInfoNode("", "我的收藏");
    EXPECT_EQ(FindPath(tree, {"我的资讯", "我的收藏"}), nullptr);

    std::vector<UINT> commands;
    GetBarServices().pageFrameCommand = [&](UINT command) { commands.push_back(command); };
    bar->CloseBar();
    // Closing goes through the page frame as one command; the bar doesn't have to be taken out of
    // the map for that.
    EXPECT_EQ(commands, std::vector<UINT>{28508});
}

TEST_F(InfoTreeBarTest, TheServersFilesRebuildAllButTheUsersBranch)
{
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    WriteSettings("[新栏目]\r\n快讯=k;0\r\n");
    std::vector<uint8_t> answer(40, 0);
    // The number goes in low byte first. 1285 is 0x0505, so both bytes are 5, and the other 38
    // stay zero.
    answer[0] = uint8_t(1285 & 0xFF);
    answer[1] = uint8_t(1285 >> 8);
    CommNotify notify{};
    notify.event = kEventPartial;
    notify.data = answer.data();
    notify.currentLength = int32_t(answer.size());
    // The notification and its data are locals passed by address. SendMessage returns only after
    // the bar has handled them, so they live long enough.
    bar->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
    EXPECT_NE(FindPath(bar->m_infoTree, {"X"}), nullptr) << "an incomplete answer changes nothing";

    notify.event = kEventComplete;
    // The same answer, now complete, makes the bar read the rewritten settings: X and W go, 新栏目
    // comes, and 我的资讯 keeps its children.
    bar->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(Outline(bar->m_infoTree, TVI_ROOT), "我的资讯(我的收藏(季报),我的检索),新栏目(快讯)");
}

TEST_F(InfoTreeBarTest, TabsShowTheirTreeAndWithoutTheLibraryOnlyInformationIsThere)
{
    CDlgToolBarInfoTree* alone = MakeBar();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->m_tabs.GetItemCount(), 1);
    // The first bar has to leave the map before another of the same kind is created in it with the
    // formula tree available.
    RemoveControlBarFromMap(&bars, kBarKindInfoTree, true);

    GetBarServices().createFormulaTree = [](CWnd* parent) -> CWnd* {
        auto* tree = new FormulaTreeStandIn;
        tree->CreateAt(CRect(0, 0, 10, 10), parent, WS_CHILD, 77);
        return tree;
    };
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->m_tabs.GetItemCount(), 2);
    // The information tree is the one shown at first, although its tab is not the leftmost when
    // there are two.
    EXPECT_EQ(bar->m_pCurrentWnd, &bar->m_infoTree);
    bar->SelectTreeByID(CDlgToolBarInfoTree::kFormulaTab);
    EXPECT_EQ(bar->m_pCurrentWnd, bar->m_pFormulaTree);
    EXPECT_TRUE(bar->m_pFormulaTree->IsWindowVisible());
    EXPECT_FALSE(bar->m_infoTree.IsWindowVisible());
    bar->SelectTreeByID(CDlgToolBarInfoTree::kInfoTab);
    // With the formula tab present the information tab has index 1, so a tree is chosen by its id
    // and not by its position.
    EXPECT_EQ(bar->m_tabs.GetCurSel(), 1);
    EXPECT_TRUE(bar->m_infoTree.IsWindowVisible());
    // Leaving a tab disables its tree as well as hiding it.
    EXPECT_FALSE(bar->m_pFormulaTree->IsWindowEnabled());

    frame->RecalcLayout();
    bar->m_infoTree.Expand(FindPath(bar->m_infoTree, {"X"}), TVE_EXPAND);
    KxPumpPendingMessages();
    const auto canvas = kxtest::CaptureWindow(frame->m_hWnd);
    const std::string path = kx::GetProgramFolder() + "info-tree-bar.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
}

TEST_F(InfoTreeBarTest, APromptShowsOnlyAfterTheMouseRestedOnOneItem)
{
    CDlgToolBarInfoTree* bar = MakeBar();
    ASSERT_NE(bar, nullptr);
    frame->RecalcLayout();
    CTreeCtrl& tree = bar->m_infoTree;
    // An item under a closed folder has no rectangle, so the folders are opened before any point
    // is taken from them.
    tree.Expand(FindPath(tree, {"W"}), TVE_EXPAND);
    tree.Expand(FindPath(tree, {"X"}), TVE_EXPAND);
    const HTREEITEM report = FindPath(tree, {"W", "研报"});
    const HTREEITEM other = FindPath(tree, {"X"});
    const auto pointOn = [&](HTREEITEM item) {
        CRect rect;
        // TRUE asks for the rectangle of the text alone, so the point lies on the item's words and
        // not somewhere along its row.
        tree.GetItemRect(item, &rect, TRUE);
        return rect.CenterPoint();
    };
    const auto cursorOn = [&](HTREEITEM item) {
        // Without an item the point is 50 pixels left of and above the tree, which stands for a
        // mouse that has left it.
        CPoint point = item ? pointOn(item) : CPoint(-50, -50);
        tree.ClientToScreen(&point);
        SetCursorPos(point.x, point.y);
    };
    // Sends the timer message directly, so the tests need no real waiting.
    const auto timerFires = [&] { bar->SendMessage(WM_TIMER, CDlgToolBarInfoTree::kHoverTimer, 0); };

    bar->OnTreeHover(report);
    EXPECT_TRUE(prompts.empty()) << "nothing before the wait is over";
    EXPECT_NE(bar->m_nHoverTimer, UINT_PTR(-1));
    cursorOn(nullptr);  // the mouse left before the timer
    timerFires();
    EXPECT_TRUE(prompts.empty());
    // The value -1 means that no wait is running; a fired timer returns to it whether or not a
    // prompt was shown.
    EXPECT_EQ(bar->m_nHoverTimer, UINT_PTR(-1));

    bar->OnTreeHover(report);
    bar->OnTreeHover(other);  // another item: the wait starts again for it
    EXPECT_EQ(bar->m_hHoverItem, other);
    // The wait now belongs to X while the mouse is on 研报. The two differ, so the timer ends
    // without a prompt.
    cursorOn(report);
    timerFires();
    EXPECT_TRUE(prompts.empty());

    bar->OnTreeHover(report);
    cursorOn(report);
    timerFires();
    ASSERT_EQ(prompts.size(), 1u);
    // The size stays on the screen; the layout's text follows.
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    // The layout's 5000 is cut to the screen's width while 120 fits and stays. The item's own text
    // comes before the layout's, which gives 研报研究报告.
    EXPECT_EQ(prompts[0], ";" + std::to_string(screen) + ";120;研报研究报告");
    ASSERT_NE(bar->m_pPromptWnd, nullptr);

    promptsOn = false;
    // With prompts switched off, hovering doesn't even start the wait.
    bar->OnTreeHover(report);
    EXPECT_EQ(bar->m_nHoverTimer, UINT_PTR(-1));
}

}  // namespace
