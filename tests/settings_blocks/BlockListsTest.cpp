/*
 * Checks the block functions against real files in the block folder. The tests write member files
 * (.blk) and definition files (.def) as raw bytes, call a function and compare its result and what
 * is left on disk. The base fixture empties the folder and refills the stock tables first, so
 * stocks can be found by code and compared by pointer. Fixtures derived from it cover merging the
 * definitions and building the market of blocks. Where a call sends a notice or needs the selected
 * stocks, a logging window, a fake frame and a fake page take the chart side's place.
 */
#include "BlockLists.h"
#include "BlocksTestSupport.h"
#include "PublicData.h"
#include "SettingsServices.h"
#include "SettingsTestFolder.h"

#include "GuiTestSupport.h"

#include <RegisteredMessages.h>
#include <StockManager.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <NoBytesWritable.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using Names = std::vector<std::string>;

// The folder is emptied before a test, not after it, so a test that stops half way leaves no files
// in the way of the next one. The helpers take bare file names inside the block folder.
class BlockFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearBlockFolder();
        MakeTestStockTables();
    }

    // Joined as plain text, so the folder's path has to end with its separator.
    static std::string Path(const std::string& file) { return GetBlockFolder() + file; }
    static void Write(const std::string& file, const std::string& bytes) { WriteTestFile(Path(file), bytes); }
    static std::string Read(const std::string& file) { return ReadTestFile(Path(file)); }
    static CPublicData& Data() { return *GetPublicData(); }

    // The 0 passed last files categories in the user's definition file. The one case that needs
    // block.def calls SaveBlock itself with 1.
    int Save(const char* name, int operation, const StockCodeInfo* stock = nullptr,
             const std::vector<StockCodeInfo*>* stocks = nullptr, const char* category = "")
    {
        return Data().SaveBlock(name, operation, stock, stocks, category, 0);
    }
};

TEST_F(BlockFiles, ListsMemberFilesWithTheOwnBlockFirst)
{
    // Two of these count as blocks. b.txt and noext lack the extension, c.x.blk has a second dot,
    // and 条件选股 is left out although its extension fits. The folder d.blk made below has the right
    // ending but is no file.
    for (const char* file : {"a.blk", "自选板块.blk", "条件选股.blk", "b.txt", "c.x.blk", "noext"})
        Write(file, "");
    kx::CreateFolder(Path("d.blk"));

    Names names;
    EXPECT_EQ(Data().ListBlocks(0xF3, &names, nullptr, nullptr), 2);
    EXPECT_EQ(names, (Names{"自选板块", "a"}));
    EXPECT_EQ(Data().ListBlocks(0xF3, nullptr, nullptr, nullptr), 0);  // the size of no list
    // The last argument asks for one block by name and the result is 1 or 0. Case does not matter,
    // so "A" finds a.blk; "c" finds nothing, since c.x.blk is no block.
    EXPECT_EQ(Data().ListBlocks(kListBlockFiles, nullptr, nullptr, "A"), 1);
    EXPECT_EQ(Data().ListBlocks(kListBlockFiles, nullptr, nullptr, "c"), 0);
}

TEST_F(BlockFiles, ListsDefinedBlocksOfEachKind)
{
    const std::string keys = "自选板块=\r\nX=\r\nY=\r\n";
    Write("UsrDefblock.def", "[自定义板块]\r\n" + keys);
    Write("UsrDefHot.def", "[热门板块定义]\r\n" + keys);
    // The section 自定义板块 stands between the two others to show that the system listing skips it: U
    // must not turn up.
    Write("block.def", "[行业]\r\n钢铁=\r\n银行=\r\n[自定义板块]\r\nU=\r\n[地域]\r\n上海本地=\r\n");

    // The result need not match the names handed back. For the hot blocks three keys give 3, but
    // 自选板块 is left out of the names, so X and Y remain.
    const struct {
        int kind;
        int result;
        Names names;
    } cases[] = {
        {0xF1, 3, {"自选板块", "X", "Y"}},
        {kListHotBlocks, 3, {"X", "Y"}},
        {0xF2, 3, {"钢铁", "银行", "上海本地"}},
    };
    for (const auto& c : cases) {
        Names names;
        EXPECT_EQ(Data().ListBlocks(c.kind, &names, nullptr, nullptr), c.result) << c.kind;
        EXPECT_EQ(names, c.names) << c.kind;
    }

    EXPECT_EQ(Data().GetSystemBlockCount(), 3);
    EXPECT_EQ(Data().GetSystemBlockName(2), "上海本地");
    // Indexes run from 0 to 2 here; one past the end gives an empty name.
    EXPECT_EQ(Data().GetSystemBlockName(3), "");

    // Names match without regard to case, so "x" finds X. 钢铁 stands in block.def alone and is
    // therefore not a user block's name.
    const std::pair<const char*, int> blockNames[] = {{"x", 1}, {"自选板块", 1}, {"Z", 0}, {"", 0}, {"钢铁", 0}};
    for (const auto& [name, expected] : blockNames)
        EXPECT_EQ(Data().IsBlockName(name), expected) << name;
}

TEST_F(BlockFiles, ListControlRowsFollowTheListing)
{
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 200)));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | DWORD(LVS_REPORT), CRect(0, 0, 190, 190), &parent, 1));
    list.InsertColumn(0, "");
    // Shows that the listing clears the control before filling it: with this row kept, the count
    // would be 3.
    list.InsertItem(0, "old row");
    Write("UsrDefHot.def", "[热门板块定义]\r\n自选板块=\r\nX=\r\n");

    EXPECT_EQ(Data().ListBlocks(kListHotBlocks, nullptr, &list, nullptr), 2);
    ASSERT_EQ(list.GetItemCount(), 2);
    // The control does show 自选板块, unlike the list of names for the same kind.
    EXPECT_EQ(list.GetItemText(0, 0), "自选板块");
    EXPECT_EQ(list.GetItemText(1, 0), "X");

    Write("a.blk", BlockBytes({Code(0x1101, "600001"), Code(0x1101, "999999"), Code(0x1201, "000001")}));
    // Emptied by hand, so the two rows counted below can come from the load alone.
    list.DeleteAllItems();
    Names names;
    EXPECT_EQ(Data().LoadBlockFile(nullptr, "a", false, nullptr, &list, &names), 2);  // the unknown code is left out
    EXPECT_EQ(names, (Names{"名600001", "名000001"}));
    ASSERT_EQ(list.GetItemCount(), 2);
    // The row's item data is the pointer into the stock tables, so rows must not outlive those
    // tables.
    EXPECT_EQ(list.GetItemData(1), reinterpret_cast<DWORD_PTR>(Stock(0x1201, "000001")));
    parent.DestroyWindow();
}

TEST_F(BlockFiles, SavingAppendsOnlyNewMembersInTheStoredForm)
{
    StockCodeInfo* first = Stock(0x1101, "600000");
    ASSERT_TRUE(Save("自选板块", kCreateBlock));
    EXPECT_EQ(Read("自选板块.blk"), "");

    // Saving the same stock twice gives 1 both times: the result counts the stocks handed in, not
    // those added. The file shows that the second save wrote no second record.
    EXPECT_EQ(Save("自选板块", kSaveSelectedStocks, first), 1);
    EXPECT_EQ(Save("自选板块", kSaveSelectedStocks, first), 1);
    // A head of 4 bytes, then a record of 8: the market type with its low byte first (0x1101 as 01
    // 11) and six characters, 12 bytes in all. The literal is split because the escape \x11 would
    // otherwise swallow the digits after it, and the length is given because of the zero bytes.
    const std::string expected("\x78\x03\x00\x00\x01\x11" "600000", 12);
    EXPECT_EQ(Read("自选板块.blk"), expected);

    // 600000 is already stored and keeps its place at the front; the other two follow in the order
    // given. The file grows to 4 + 3 * 8 = 28 bytes, while the result is 3 for the stocks handed
    // in.
    std::vector<StockCodeInfo*> three = {Stock(0x1101, "600001"), first, Stock(0x1201, "000001")};
    EXPECT_EQ(Save("自选板块", kSaveStockList, nullptr, &three), 3);
    EXPECT_EQ(Read("自选板块.blk"),
              BlockBytes({Code(0x1101, "600000"), Code(0x1101, "600001"), Code(0x1201, "000001")}));

    std::vector<StockCodeInfo*> loaded;
    // The blanks around the name are trimmed before the file is looked for.
    EXPECT_EQ(Data().LoadBlockFile(&loaded, " 自选板块 ", false, nullptr, nullptr, nullptr), 3);
    // Loading gives the records of the stock tables themselves, not copies, so the pointers match.
    // 600001 is second in the file but first in the list saved above.
    EXPECT_EQ(loaded[1], three[0]);
}

TEST_F(BlockFiles, ReplacingTheMembersWritesTheListOnceAndAFailedWriteKeepsTheOld)
{
    Write("甲.blk", BlockBytes({Code(0x1101, "600000"), Code(0x1101, "600001")}));
    // 000001 comes twice and is stored at its first place only, so three stocks give two records.
    // 600001 is missing here and must vanish from the file.
    const std::vector<StockCodeInfo*> moved = {Stock(0x1201, "000001"), Stock(0x1101, "600000"),
                                               Stock(0x1201, "000001")};
    // Success is 1 here, not a number of stocks as with Save.
    EXPECT_EQ(ReplaceBlockMembers("甲", moved, "", false), 1);
    const std::string replaced = BlockBytes({Code(0x1201, "000001"), Code(0x1101, "600000")});
    EXPECT_EQ(Read("甲.blk"), replaced);

    // A new block gets its file and its definition entry.
    EXPECT_EQ(ReplaceBlockMembers("乙", moved, "我的", false), 1);
    EXPECT_EQ(Read("乙.blk"), replaced);
    Names keys;
    ReadProfileSectionNames("我的", keys, GetUserBlockDefPath().c_str());
    EXPECT_EQ(keys, Names{"乙"});
    EXPECT_EQ(ReplaceBlockMembers("a.b", moved, "", false), 0) << "a new block the listing would not show";
    EXPECT_EQ(ReplaceBlockMembers("..\\x", moved, "", false), 0);

    // No byte can be written (as a full disk would do; a folder's mode does
    // not hold for root).
    const int result = [&] {
        // Lives inside the lambda so that bytes can be written again before the file is checked
        // and a failure is reported.
        const kxtest::NoBytesWritable full;
        return ReplaceBlockMembers("甲", {Stock(0x1206, "300001")}, "", false);
    }();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Read("甲.blk"), replaced) << "the failed write lost the old members";
}

TEST_F(BlockFiles, MemberFilesOfOddLengthsAndTags)
{
    const StockCode code = Code(0x1101, "600002");
    // 4 + 8 + 1 bytes: one whole record and a byte that makes none, so the load counts 1.
    Write("odd.blk", BlockBytes({code}) + "x");  // 13 bytes
    EXPECT_EQ(Data().LoadBlockFile(nullptr, "odd", false, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(Data().LoadBlockFile(nullptr, "odd", true, &code, nullptr, nullptr), 1);
    std::vector<StockCodeInfo*> more = {Stock(0x1206, "300001")};
    EXPECT_EQ(Save("odd", kSaveStockList, nullptr, &more), 1);
    // The new record starts at byte 12, right behind the last whole one. Written after the stray
    // byte, it would be read shifted by one.
    EXPECT_EQ(Read("odd.blk"), BlockBytes({code, Code(0x1206, "300001")}));  // the stray byte is dropped

    // The head begins with 79 instead of 78, while the 8 bytes behind it are as long as a record.
    // So it is the head, not the length, that gets the file refused, and a refused file must stay
    // as it was.
    const std::string foreign = std::string("\x79\x03\0\0", 4) + std::string(8, 'z');
    Write("foreign.blk", foreign);
    EXPECT_EQ(Data().LoadBlockFile(nullptr, "foreign", false, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Save("foreign", kSaveStockList, nullptr, &more), 0);
    EXPECT_EQ(Read("foreign.blk"), foreign);

    // Two bytes are less than a head, so saving and loading both give 0. An empty file is
    // different: it takes new members, as the selection test shows.
    Write("short.blk", "\x78\x03");
    EXPECT_EQ(Save("short", kSaveStockList, nullptr, &more), 0);
    EXPECT_EQ(Data().LoadBlockFile(nullptr, "short", true, &code, nullptr, nullptr), 0);

    // Operation 0 never creates the file; operation 1 does.
    EXPECT_EQ(Save("new", kSaveSelectedStocks, Stock(0x1101, "600000")), 1);
    // The save above still gave 1, so its result does not tell whether a file was written.
    EXPECT_FALSE(kx::FileExists(Path("new.blk")));
    EXPECT_EQ(Save("new", kSaveStockList, nullptr, &more), 1);
    EXPECT_EQ(Read("new.blk"), BlockBytes({Code(0x1206, "300001")}));
}

TEST_F(BlockFiles, AReadOnlyBlockIsRead)
{
    Write("ro.blk", BlockBytes({Code(0x1101, "600000")}));
    // With mode 0444 a load that also asked for write access would be turned down, so the file has
    // to be opened for reading alone.
    chmod(kx::ToNativePath(Path("ro.blk")).c_str(), 0444);
    EXPECT_EQ(Data().LoadBlockFile(nullptr, "ro", false, nullptr, nullptr, nullptr), 1);
    chmod(kx::ToNativePath(Path("ro.blk")).c_str(), 0644);
}

TEST_F(BlockFiles, NamesThatLeaveTheFolderOrHideFromTheListingAreRefused)
{
    // A real file one level up, so that a name with ".." would have something to load, change or
    // delete if it were let through.
    const std::string outside = GetBlockFolder() + "..\\x.blk";
    WriteTestFile(outside, BlockBytes({Code(0x1101, "600000")}));
    std::vector<StockCodeInfo*> one = {Stock(0x1101, "600001")};
    // Both slashes are tried, since either can separate folders in a path.
    for (const char* name : {"..\\x", "../x", "a/b", "a\\b", ".."}) {
        for (int operation : {kSaveStockList, kCreateBlock, kDeleteBlock})
            EXPECT_EQ(Save(name, operation, nullptr, &one), 0) << name << " " << operation;
        EXPECT_EQ(Data().LoadBlockFile(nullptr, name, false, nullptr, nullptr, nullptr), 0) << name;
    }
    EXPECT_EQ(ReadTestFile(outside), BlockBytes({Code(0x1101, "600000")}));
    // A name such as "a/b" must not create the folder a on the way to being refused.
    EXPECT_FALSE(kx::PathExists(Path("a")));
    // This file lies outside the block folder, so emptying that folder would not remove it.
    kx::DeleteFilePath(outside);

    // A file a.b.blk would be skipped by the listing just as c.x.blk is, so a block with a dot in
    // its name is not created at all.
    EXPECT_EQ(Save("a.b", kCreateBlock), 0);
    EXPECT_EQ(Save("a.b", kSaveStockList, nullptr, &one), 0);
    EXPECT_FALSE(kx::FileExists(Path("a.b.blk")));
    EXPECT_EQ(Save(nullptr, kCreateBlock), 0);
    // Trimming leaves nothing of this name, so it is refused like a null one.
    EXPECT_EQ(Save("  ", kCreateBlock), 0);
}

TEST_F(BlockFiles, CategoriesDeletionAndTheChangeNotice)
{
    kxtest::LoggingWnd window;
    ASSERT_TRUE(window.CreateAt(CRect(0, 0, 10, 10)));
    window.watch = {g_msgCompileData};
    // Emptied after the window is made, so the count below starts with the first save.
    window.log.clear();
    // No call is handed this frame: making it is enough, because the last manager made is the one
    // found.
    FakeFrameManager frame;
    frame.noticeWindow = window.GetSafeHwnd();

    ASSERT_EQ(Save("新块", kCreateBlock, nullptr, nullptr, "我的"), 1);
    // Filing gives 0 although the entry is written, as the keys read below prove. Check the
    // definition file, not the result.
    EXPECT_EQ(Save("新块", kFileBlock, nullptr, nullptr, "其他"), 0);
    Names keys;
    ReadProfileSectionNames("我的", keys, GetUserBlockDefPath().c_str());
    EXPECT_EQ(keys, Names{"新块"});
    ReadProfileSectionNames("其他", keys, GetUserBlockDefPath().c_str());
    EXPECT_EQ(keys, Names{"新块"});
    // Two saves, two notices: creating a block and filing it both tell the window.
    ASSERT_EQ(window.log.size(), 2u);
    EXPECT_EQ(window.log[0].wParam, 45u);
    EXPECT_EQ(window.log[0].lParam, 0);

    EXPECT_EQ(Save("新块", kUnfileBlock, nullptr, nullptr, "其他"), 0);
    ReadProfileSectionNames("其他", keys, GetUserBlockDefPath().c_str());
    EXPECT_TRUE(keys.empty());

    // The block now stands in two sections. Deleting it has to remove the member file and both
    // entries, yet keep the emptied section and the neighbour 留下.
    Write("UsrDefblock.def", "[我的]\r\n新块=\r\n[自定义板块]\r\n新块=\r\n留下=\r\n");
    EXPECT_EQ(Save("新块", kDeleteBlock), 1);
    EXPECT_FALSE(kx::FileExists(Path("新块.blk")));
    EXPECT_EQ(Read("UsrDefblock.def"), "[我的]\r\n[自定义板块]\r\n留下=\r\n");

    // A system block is filed in block.def.
    Data().SaveBlock("钢铁", kFileBlock, nullptr, nullptr, "行业", 1);
    ReadProfileSectionNames("行业", keys, GetBlockDefPath().c_str());
    EXPECT_EQ(keys, Names{"钢铁"});
    window.DestroyWindow();
}

TEST_F(BlockFiles, SavingTheSelectionAsksTheActiveChartObject)
{
    // The file must exist beforehand, because saving the selection does not create it.
    Write("sel.blk", "");
    FakeFrameManager frame;
    EXPECT_EQ(Save("sel", kSaveSelectedStocks), 0);  // no active object

    FakeChartPage page;
    page.selected = {Stock(0x1101, "600002"), Stock(0x1201, "000001")};
    frame.active = &page;
    // With no stock given, the stocks come from the active page. The fake notes the kind it was
    // asked for, which has to be 5.
    EXPECT_EQ(Save("sel", kSaveSelectedStocks), 2);
    EXPECT_EQ(page.askedKind, 5);
    EXPECT_EQ(Read("sel.blk"), BlockBytes({Code(0x1101, "600002"), Code(0x1201, "000001")}));
}

TEST_F(BlockFiles, FindsTheBlocksHoldingAStock)
{
    const StockCode held = Code(0x1101, "600001");
    Write("a.blk", BlockBytes({Code(0x1101, "600000"), held}));
    Write("b.blk", BlockBytes({Code(0x1201, "000001")}));
    Write("自选板块.blk", BlockBytes({held}));
    Write("UsrDefblock.def", "[概念]\r\nb=\r\n");
    Write("block.def", "[概念]\r\na=\r\n");

    Names found = {"earlier"};
    // The result is the length of the whole list: "earlier" is kept and two blocks are added, 1 +
    // 2 = 3. The own block comes before a.
    EXPECT_EQ(Data().FindBlocksContaining(Stock(0x1101, "600001"), found, ""), 3);
    EXPECT_EQ(found, (Names{"earlier", "自选板块", "a"}));
    found.clear();
    // Now a category limits the search. b is filed under 概念 in the user's file and holds the
    // stock.
    EXPECT_EQ(Data().FindBlocksContaining(Stock(0x1201, "000001"), found, "概念"), 1);
    EXPECT_EQ(found, Names{"b"});
}

TEST_F(BlockFiles, EditsDefinitionEntries)
{
    const std::string file = Path("edit.def");
    EXPECT_EQ(Data().EditBlockEntry(nullptr, "甲", file.c_str(), kWriteBlockEntry, nullptr, nullptr), 1);
    EXPECT_TRUE(kx::FileExists(file));  // created even without a key

    Write("edit.def", "[甲]\r\n旧名=\r\n[乙]\r\n其他=\r\n旧名=\r\n[丙]\r\n其他=\r\n");
    // Without a section the rename covers the whole file: 甲 and 乙 both change, and the entry keeps
    // its place among its neighbours.
    EXPECT_EQ(Data().EditBlockEntry("旧名", nullptr, file.c_str(), kRenameBlockEntry, "新名", nullptr), 1);
    EXPECT_EQ(Read("edit.def"), "[甲]\r\n新名=\r\n[乙]\r\n其他=\r\n新名=\r\n[丙]\r\n其他=\r\n");

    // The file can also be named by the last argument, with the third left null. Here a section is
    // given, so 其他 goes from 乙 but stays in 丙.
    EXPECT_EQ(Data().EditBlockEntry("其他", "乙", nullptr, kDeleteBlockEntry, nullptr, file.c_str()), 1);
    EXPECT_EQ(Data().EditBlockEntry("新名", nullptr, file.c_str(), kDeleteBlockEntryEverywhere, nullptr, nullptr), 1);
    EXPECT_EQ(Data().EditBlockEntry("丁", "丙", file.c_str(), kWriteBlockEntry, nullptr, nullptr), 1);
    EXPECT_EQ(Read("edit.def"), "[甲]\r\n[乙]\r\n[丙]\r\n其他=\r\n丁=\r\n");
}

class BlockMerge : public BlockFiles {};

TEST_F(BlockMerge, MergesOnceAndLeavesAnUnchangedDefinitionAlone)
{
    const std::string received = "[行业]\r\n钢铁=\r\n[地域]\r\n北京=\r\n";
    Write("block.def", received);
    Write("UsrDefblock.def", "[自定义板块]\r\n我的=\r\n[行业]\r\n银行=\r\n钢铁=\r\n");
    Write("UsrblockInfo.dat", "old");

    // 钢铁 is in both files and appears once. 银行 joins the end of the existing section 行业, and a
    // section known to the user's file alone goes to the end.
    EXPECT_EQ(MergeBlockDefinitions(), 1);
    // The definition as it was before merging is kept beside the merged one.
    EXPECT_EQ(Read("block.def.def"), received);
    EXPECT_EQ(Read("block.def"), "[行业]\r\n钢铁=\r\n银行=\r\n[地域]\r\n北京=\r\n[自定义板块]\r\n我的=\r\n");
    EXPECT_EQ(Read("UsrblockInfo.dat"), "");
    EXPECT_EQ(kx::GetFileModifiedTime(Path("block.def")), kx::GetFileModifiedTime(Path("block.def.def")));

    // A second start: nothing is touched.
    Write("UsrblockInfo.dat", "kept");
    // Both files get the same old time, so block.def counts as unchanged since the merge, and a
    // rewrite would show as a later time.
    kx::SetFileModifiedTime(Path("block.def.def"), 1000000000);
    kx::SetFileModifiedTime(Path("block.def"), 1000000000);
    const std::string merged = Read("block.def");
    EXPECT_EQ(MergeBlockDefinitions(), 1);
    EXPECT_EQ(Read("block.def"), merged);
    EXPECT_EQ(kx::GetFileModifiedTime(Path("block.def")), 1000000000);
    EXPECT_EQ(Read("UsrblockInfo.dat"), "kept");
}

TEST_F(BlockMerge, TheSettingsSetUpRunsTheMerge)
{
    // The merge is reached through this entry of the services, so it must be set before the call
    // below.
    ASSERT_NE(GetSettingsServices().mergeBlockDefinitions, nullptr);
    Write("block.def", "[行业]\r\n钢铁=\r\n");
    GetSettingsServices().mergeBlockDefinitions();
    EXPECT_TRUE(kx::FileExists(Path("block.def.def")));
}

// Blocks are published as stocks of this market: the code is BK with a running number, the name is
// the block's. CodeAt and NameAt need the market to exist and the index to be in range.
class BlockMarket : public BlockFiles {
protected:
    MarketRecord* Market() { return GetMarketInfo(MarketType::LongNameGroup); }
    std::string CodeAt(int index) { return Market()->GetMarketStock(index)->code.GetCodeString(); }
    std::string NameAt(int index) { return Market()->GetMarketStock(index)->GetName(); }
};

TEST_F(BlockMarket, PublishesEveryBlockFileAndThenNewUserBlocks)
{
    // Written in the order b, a, to show that the market goes by name.
    Write("b.blk", "");
    Write("a.blk", "");
    Write("block.def", "[行业]\r\n钢铁=\r\n");
    ASSERT_EQ(BuildBlockMarket(1), 1);

    // The test wrote neither an entry nor a file for the own block. The build adds the entry with
    // the value "-" and puts the block first.
    EXPECT_EQ(ReadProfileStringGrow(kUserBlockSection, kOwnBlockName, "", GetUserBlockDefPath().c_str()), "-");
    MarketRecord* market = Market();
    ASSERT_EQ(market->stocks.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {{"BK0001", "自选板块"}, {"BK0002", "a"}, {"BK0003", "b"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CodeAt(i), expected[i].first);
        EXPECT_EQ(NameAt(i), expected[i].second);
        EXPECT_EQ(market->GetMarketStock(i)->code.marketType, 0x1401);
    }
    const SubMarketInfo sub = market->subMarkets[0];
    EXPECT_EQ(int(market->subMarketCount), 1);
    EXPECT_EQ(int(sub.marketType), 0x1401);
    EXPECT_EQ(int(sub.stockCount), 3);
    EXPECT_STREQ(sub.name, "热门板块报价表");
    EXPECT_GT(int(market->date), 20000101);

    // Unchanged block.def: only the user blocks the market lacks are added,
    // numbered on, and the earlier records stay findable.
    Write("UsrDefblock.def", "[自定义板块]\r\n自选板块=-\r\n我的=\r\n");
    EXPECT_EQ(BuildBlockMarket(0), 1);
    ASSERT_EQ(market->stocks.size(), 4u);
    EXPECT_EQ(CodeAt(3), "BK0004");
    EXPECT_EQ(NameAt(3), "我的");
    EXPECT_EQ(int(market->subMarkets[0].stockCount), 4);
    EXPECT_EQ(market->FindStockIndexByText("a", LookupByName), 1);
    EXPECT_EQ(market->FindStockIndexByText("BK0004", LookupByCode), 3);
    EXPECT_EQ(BuildBlockMarket(0), 0);  // nothing new

    // A changed block.def rebuilds from the block files.
    kx::SetFileModifiedTime(Path("block.def"), 946728000);  // 2000-01-01
    EXPECT_EQ(BuildBlockMarket(0), 1);
    // Down from 4 to 3: 我的 has a definition entry but no member file, so a rebuild drops it. The
    // market record is refilled in place, which is why the pointer taken earlier still works.
    EXPECT_EQ(market->stocks.size(), 3u);
    // The market's date is that of block.def, written as year, month and day in one number. The
    // time set is noon UTC, so the local date is the same in nearly all time zones.
    EXPECT_EQ(int(market->date), 20000101);
}

TEST_F(BlockMarket, NumbersRunModuloTenThousandAndAMissingMarketGivesNothing)
{
    // Five digits keep the order by name equal to the order by number: b00000 gets index 1, behind
    // the own block, and b09999 gets index 10000.
    for (int i = 0; i < 10000; ++i)
        std::ofstream(kx::ToNativePath(Path(kx::Format("b%05d.blk", i))));
    ASSERT_EQ(BuildBlockMarket(1), 1);
    ASSERT_EQ(Market()->stocks.size(), 10001u);
    // The number is index + 1 modulo 10000: index 9999 gives 0 and index 10000 gives 1 again.
    // BK0001 then stands for two blocks, so beyond 9999 blocks a code no longer names just one.
    EXPECT_EQ(CodeAt(9999), "BK0000");
    EXPECT_EQ(CodeAt(10000), "BK0001");
    EXPECT_EQ(NameAt(10000), "b09999");

    // The build fills an existing market and does not make one, so it gives 0 once the markets are
    // gone.
    ReleaseAllMarkets();
    EXPECT_EQ(BuildBlockMarket(1), 0);
}

}  // namespace
