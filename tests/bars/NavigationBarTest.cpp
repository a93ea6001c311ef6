// The navigation bar: its trees, the ids of the user blocks, the close glyph
// and its tip, and the edge that still drags beside it.
#include "BarProfileFixture.h"
#include "BarTestSupport.h"
#include "BlocksTestSupport.h"
#include "DlgToolBarNavigate.h"
#include "GuiTestSupport.h"

#include <BlockLists.h>
#include <PublicData.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>

#include <memory>

namespace {

using bartest::BarFrameTest;
using bartest::Mouse;

// Builds the navigation bar in a test frame from block definition files and checks its trees as
// pairs of text and item data. For an entry that can be run, the data is the id its click uses;
// folders carry other values. The fixture writes the files and sets the service hooks before the
// folders are filled, since filling reads both. The hooks record commands, opened blocks and show
// requests, so the tests can tell which way a click went.
struct TreeEntry {
    std::string text;
    DWORD_PTR data;
    bool operator==(const TreeEntry&) const = default;
};

// Lists one level only, in the tree's own order, so a comparison also checks the sequence.
std::vector<TreeEntry> ChildrenOf(CTreeCtrl& tree, HTREEITEM parent)
{
    std::vector<TreeEntry> entries;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        entries.push_back({tree.GetItemText(item), tree.GetItemData(item)});
    return entries;
}

HTREEITEM FindChild(CTreeCtrl& tree, HTREEITEM parent, const std::string& text)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

// Replaces the user's file with blocks 块1 to 块count. Trees already filled keep their items until
// FillBlockTree is called again.
void WriteUserBlocks(int count)
{
    std::string text = "[自定义板块]\r\n";
    for (int i = 1; i <= count; ++i)
        text += "块" + std::to_string(i) + "=1\r\n";
    bartest::WriteWholeFile(GetUserBlockDefPath(), text);
    kx::FlushProfileCache();
}

class NavigationBarTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        MakeTestStockTables();
        ClearBlockFolder();
        // 块1 stands in this file and in the user's file as well, yet the user folder is expected
        // to list it once.
        bartest::WriteWholeFile(GetBlockDefPath(), "[行业板块]\r\n银行=1\r\n地产=1\r\n[自定义板块]\r\n块1=1\r\n");
        WriteUserBlocks(2);
        BarServices& services = GetBarServices();
        services.pageFrameCommand = [this](UINT command) { commands.push_back(command); };
        services.openUserBlock = [this](const std::string& block) { openedBlocks.push_back(block); };
        // The bar only asks to be shown or hidden; this hook records the request and carries it
        // out through the frame.
        services.showNavigationBar = [this](bool show) {
            shows.push_back(show);
            frame->ShowControlBar(bar.get(), show, FALSE);
        };
        services.appendMarketMenu = [](CMenu& menu, uint16_t marketType) {
            // Only one market type adds an entry, so 系统分类 ends up with exactly one child.
            if (marketType == 0x1100)
                menu.AppendMenu(MF_STRING, 26576, "上证A股");
        };
        bar = std::make_unique<CDlgToolBarNavigate>();
        ASSERT_TRUE(bar->CreateForFrame(frame));
        bar->FillFolders({});
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        // The window goes before its object, and both go before the base fixture is torn down.
        if (bar && bar->m_hWnd)
            bar->DestroyWindow();
        bar.reset();
        BarFrameTest::TearDown();
    }
    HTREEITEM UserBlocksFolder() { return FindChild(bar->m_stocks, TVI_ROOT, kUserBlockSection); }

    std::unique_ptr<CDlgToolBarNavigate> bar;
    std::vector<UINT> commands;
    std::vector<std::string> openedBlocks;
    std::vector<bool> shows;
};

TEST_F(NavigationBarTest, TheFoldersHoldTheFunctionsAndTheStocks)
{
    EXPECT_EQ(bar->FindOutBarItemWnd(kNavigationFunctionsFolder), &bar->m_functions);
    EXPECT_EQ(bar->FindOutBarItemWnd(kNavigationFormulaFolder), &bar->m_outBar) << "no formula library: no window";
    EXPECT_EQ(bar->FindOutBarItemWnd(kNavigationStocksFolder), &bar->m_stocks);
    EXPECT_EQ(bar->FindOutBarItemWnd(kNavigationFavoritesFolder), nullptr);

    const std::vector<TreeEntry> functions = ChildrenOf(bar->m_functions, TVI_ROOT);
    ASSERT_EQ(functions.size(), 7u);
    // A folder of functions has -1 as its data, while an entry that can be run has its command id.
    EXPECT_EQ(functions.front(), (TreeEntry{"大盘分析", DWORD_PTR(-1)}));
    EXPECT_EQ(functions.back(), (TreeEntry{"交易委托", 29122}));
    const HTREEITEM market = bar->m_functions.GetChildItem(TVI_ROOT);
    EXPECT_EQ(ChildrenOf(bar->m_functions, market).front(), (TreeEntry{"上证走势", 28466}));

    // The 241 on the user's folder is the same number that FillBlockTree is given to fill it.
    EXPECT_EQ(ChildrenOf(bar->m_stocks, TVI_ROOT), (std::vector<TreeEntry>{{"系统分类", 0}, {"系统板块", 0}, {"自定义板块", 241}}));
    EXPECT_EQ(ChildrenOf(bar->m_stocks, FindChild(bar->m_stocks, TVI_ROOT, "系统分类")),
              (std::vector<TreeEntry>{{"上证A股", 26576}}));
    const HTREEITEM industries = FindChild(bar->m_stocks, FindChild(bar->m_stocks, TVI_ROOT, "系统板块"), "行业板块");
    EXPECT_EQ(ChildrenOf(bar->m_stocks, industries), (std::vector<TreeEntry>{{"银行", 26265}, {"地产", 26266}}));

    int image = -1, selected = -1;
    bar->m_functions.GetItemImage(market, image, selected);
    EXPECT_EQ(image, 29);
}

TEST_F(NavigationBarTest, UserBlocksTakeTheNextIdsAndThoseBeyondTheSeriesOpenTheirOwnBlock)
{
    // 自选板块 comes first although the file doesn't name it, and takes 26237; the file's blocks
    // follow from 26238.
    EXPECT_EQ(ChildrenOf(bar->m_stocks, UserBlocksFolder()),
              (std::vector<TreeEntry>{{"自选板块", 26237}, {"块1", 26238}, {"块2", 26239}}));
    WriteUserBlocks(3);
    // Filling again replaces the children instead of adding to them, so the folder can be
    // refreshed after the file has changed.
    bar->FillBlockTree(bar->m_stocks, 241, UserBlocksFolder());
    EXPECT_EQ(ChildrenOf(bar->m_stocks, UserBlocksFolder()).back(), (TreeEntry{"块3", 26240}));

    WriteUserBlocks(30);
    bar->FillBlockTree(bar->m_stocks, 241, UserBlocksFolder());
    const std::vector<TreeEntry> blocks = ChildrenOf(bar->m_stocks, UserBlocksFolder());
    // 30 blocks from the file and 自选板块 in front make 31.
    ASSERT_EQ(blocks.size(), 31u);
    // Index 27 gets 26237 + 27 = 26264, the last id of the first series. Index 28 starts the
    // second at 33700, so index 30 has 33702.
    EXPECT_EQ(blocks[27], (TreeEntry{"块27", 26264}));
    EXPECT_EQ(blocks[28], (TreeEntry{"块28", 33700})) << "26265 is the first system block";
    EXPECT_EQ(blocks[30], (TreeEntry{"块30", 33702}));

    HTREEITEM item = bar->m_stocks.GetChildItem(UserBlocksFolder());
    // Thirty steps from the first child lead to index 30, the block 块30.
    for (int i = 0; i < 30; ++i)
        item = bar->m_stocks.GetNextSiblingItem(item);
    bar->m_stocks.RunItem(item);
    bar->m_stocks.RunItem(bar->m_stocks.GetChildItem(UserBlocksFolder()));
    bar->m_stocks.RunItem(UserBlocksFolder());  // a folder runs nothing
    // An id of the second series opens its block by name, while 自选板块 goes out as a command. Each
    // list holds one entry, so the folder did nothing.
    EXPECT_EQ(openedBlocks, std::vector<std::string>{"块30"});
    EXPECT_EQ(commands, std::vector<UINT>{26237});
}

TEST_F(NavigationBarTest, BlockFileFoldersNeedKeysAndNumberOnAcrossSections)
{
    // 空 has no keys and must not become a folder.
    bartest::WriteWholeFile(GetUserBlockDefPath(), "[甲]\r\na=1\r\nb=1\r\n[空]\r\n[乙]\r\nc=1\r\n");
    kx::FlushProfileCache();
    const HTREEITEM root = bar->m_spare.InsertItem("根");
    bar->FillBlockTree(bar->m_spare, 242, root);
    EXPECT_EQ(ChildrenOf(bar->m_spare, root), (std::vector<TreeEntry>{{"甲", DWORD_PTR(-1)}, {"乙", DWORD_PTR(-1)}}));
    // The numbering runs on from one section to the next: a has 26265, b has 26266, so c gets
    // 26267.
    EXPECT_EQ(ChildrenOf(bar->m_spare, FindChild(bar->m_spare, root, "乙")), (std::vector<TreeEntry>{{"c", 26267}}));
}

TEST_F(NavigationBarTest, TheCloseGlyphHidesTheBarAndTheEdgeBesideItStillDrags)
{
    ASSERT_TRUE(bar->IsWindowVisible());
    CRect client;
    bar->GetClientRect(&client);
    const int width = client.Width();
    ASSERT_EQ(width, 180);

    // The close glyph is placed from the right edge: at a width of 180 this point is x = 166.
    kxtest::MouseMove(bar->m_hWnd, CPoint(width - 14, 8));
    EXPECT_EQ(bar->m_strTipText, "关闭");
    kxtest::MouseMove(bar->m_hWnd, CPoint(40, 8));
    EXPECT_EQ(bar->m_strTipText, "Zindle");

    // The press at x = 178 lies right of the glyph and takes the edge. Moving to 218 adds 40 to
    // the width, 180 + 40 = 220, and asks for no closing.
    Drag(bar.get(), CPoint(width - 2, 8), {Mouse(WM_MOUSEMOVE, width + 38, 8), Mouse(WM_LBUTTONUP, width + 38, 8)});
    EXPECT_EQ(bar->SizeAcross(), 220);
    EXPECT_TRUE(shows.empty());

    // The drag has moved the right edge, so the width is read again; the glyph is now hit at x =
    // 206.
    bar->GetClientRect(&client);
    kxtest::Click(bar->m_hWnd, CPoint(client.Width() - 14, 8));
    EXPECT_EQ(shows, std::vector<bool>{false});
    EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(NavigationBarTest, PictureOfBothFolders)
{
    bar->m_functions.Expand(bar->m_functions.GetChildItem(TVI_ROOT), TVE_EXPAND);
    for (HTREEITEM item = bar->m_stocks.GetChildItem(TVI_ROOT); item; item = bar->m_stocks.GetNextSiblingItem(item))
        bar->m_stocks.Expand(item, TVE_EXPAND);
    KxPumpPendingMessages();
    CRect window;
    bar->GetWindowRect(&window);
    // Room for two pictures of the bar side by side with a gap of 8 pixels.
    kxtest::TestCanvas canvas(window.Width() * 2 + 8, window.Height(), RGB(255, 255, 255));
    int x = 0;
    for (int folder : {0, 2}) {
        bar->m_outBar.SetSelFolder(folder);
        // Lets the newly chosen folder be laid out and painted before it is captured.
        KxPumpPendingMessages();
        const auto shot = kxtest::CaptureWindow(bar->m_hWnd);
        canvas.dc.BitBlt(x, 0, shot->Width(), shot->Height(), &shot->dc, 0, 0, SRCCOPY);
        x += window.Width() + 8;
    }
    const std::string path = kx::GetProgramFolder() + "navigation-bar.png";
    EXPECT_TRUE(KxSavePictureFile(canvas.bitmap, path.c_str(), KxPictureFormat::Png));
}

}  // namespace
