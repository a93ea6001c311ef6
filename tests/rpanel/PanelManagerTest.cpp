// The index cuts and the right-panel manager: which cut a panel type shows
// in linked and plain views, the index cuts' layout, title link and double
// click, and the manager's page-file record.
#include "HKTestSupport.h"
#include "PanelPage.h"

#include <CutRIndex.h>
#include <CutRMainManager.h>
#include <CutStockTrend.h>
#include <DrawRBasicInfo.h>
#include <DrawRStockTitle.h>
#include <DrawRTickDetail.h>
#include <DrawTitle.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>

#include <kxplat/Archive.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace rpaneltest;

constexpr int kPanelWidth = 240;
constexpr int kPanelHeight = 600;
const CRect kPanel(0, 0, kPanelWidth, kPanelHeight);

// The data manager is shared between tests and records the commands it receives. The destructor
// empties that list, so each test starts counting from zero.
class IndexCuts : public ::testing::Test {
protected:
    IndexCuts() { page.SetDataManager(&DataManager()); }
    ~IndexCuts() override { DataManager().commands.clear(); }

    PanelPage page{kPanelWidth, kPanelHeight};
};

// If the header ended at 40, half of the rest would be (600 - 40) / 2 = 280, and the table would
// be 261 to 280 high. The trend starts 10 pixels below it and ends at 597. Expanded, it starts at
// the header's bottom and the table is hidden.
TEST_F(IndexCuts, TrendTakesHalfBelowTheHeaderOrEverythingWhenExpanded)
{
    const StockCodeInfo index = IndexRecord();
    CCutRIndexTrend cut(CRect(), &index, &page);
    cut.MoveTo(&kPanel, &page);
    const CRect header = cut.Header()->Rect();
    const CRect info = cut.InfoTable()->Rect();
    const CRect trend = cut.Trend()->Rect();
    EXPECT_EQ(info.top, header.bottom);
    // Half of the rest, as far as the table's rows fill it.
    const int half = (kPanelHeight - header.bottom) / 2;
    EXPECT_LE(info.Height(), half);
    EXPECT_GT(info.Height(), half - 20);
    EXPECT_EQ(trend.top, info.bottom + 10);
    EXPECT_EQ(trend.bottom, kPanelHeight - 3);

    cut.OnLButtonDblClk(0, trend.left + 5, trend.top + 5, 0);
    EXPECT_TRUE(cut.IsTrendExpanded());
    EXPECT_EQ(cut.InfoTable()->GetState(), 0);
    EXPECT_EQ(cut.Trend()->Rect(), CRect(0, header.bottom, kPanelWidth, kPanelHeight - 3));

    // This point belonged to the info table before; now the expanded trend covers it, so the
    // double click restores the split.
    cut.OnLButtonDblClk(0, 5, header.bottom + 5, 0);
    EXPECT_FALSE(cut.IsTrendExpanded());
    EXPECT_NE(cut.InfoTable()->GetState(), 0);
    EXPECT_EQ(cut.Trend()->Rect().top, cut.InfoTable()->Rect().bottom + 10);
}

// Both cuts have the same layout, checked in the loop, so the title rectangle of the plain one
// serves for both. The same click is refused by the plain cut and taken by the linked one, which
// sends a single command. Below the title the linked cut refuses it too.
TEST_F(IndexCuts, OnlyTheLinkedDetailCutOpensTheMultiChartPageFromItsTitle)
{
    const StockCodeInfo index = IndexRecord();
    CCutRIndexDetail plain(CRect(), &index, &page);
    CCutRIndexDetailMul linked(CRect(), &index, &page);
    for (CCutRIndexDetail* cut : {&plain, static_cast<CCutRIndexDetail*>(&linked)}) {
        cut->MoveTo(&kPanel, &page);
        ASSERT_GT(cut->LineHeight(), 0);
        EXPECT_EQ(cut->Title()->Rect().Height(), cut->LineHeight());
        EXPECT_EQ(cut->InfoTable()->Rect().top, cut->Title()->Rect().bottom);
        EXPECT_EQ(cut->DetailTable()->Rect().top, cut->InfoTable()->Rect().bottom);
    }
    const CRect title = plain.Title()->Rect();
    // Works out at five pixels right of the title's left edge and two below its top.
    const POINT leftOfTitle{title.left - 5 + 10, title.top + 2};
    EXPECT_FALSE(plain.OnLButtonDown(0, leftOfTitle.x, leftOfTitle.y, 0));
    EXPECT_TRUE(DataManager().commands.empty());
    EXPECT_TRUE(linked.OnLButtonDown(0, leftOfTitle.x, leftOfTitle.y, 0));
    ASSERT_EQ(DataManager().commands.size(), 1u);
    EXPECT_EQ(DataManager().commands[0].first, 30066u);
    EXPECT_FALSE(linked.OnLButtonDown(0, 5, title.bottom + 20, 0));
}

TEST_F(IndexCuts, DoubleClickOnAKnownRowPostsOneDragRecordAndElsewhereNothing)
{
    // Created before the click, because the drag record is posted to the application's main window
    // and read from its queue.
    hktest::MainWindow main;
    const StockCodeInfo index = IndexRecord();
    const StockCodeInfo listed = RecordOf(0x1100, "000016");
    CCutRIndexDetailMul cut(CRect(), &index, &page);
    cut.MoveTo(&kPanel, &page);
    CDrawRTickDetail* list = cut.DetailTable();
    list->UpsertListRow(listed.code, 250500, &listed);
    CRect cell;
    ASSERT_TRUE(list->CellRect(1, 0, &cell));
    const POINT onPrice = cell.CenterPoint();
    // Makes sure the point lies on the inserted row, so that a missing message could not be blamed
    // on a missed cell.
    ASSERT_GT(list->HitTestCell(onPrice.x, onPrice.y, &page, nullptr, nullptr), 0);

    cut.OnLButtonDblClk(0, onPrice.x, onPrice.y, 0);
    const std::optional<MSG> posted = main.TakePosted(g_msgCompileDragData);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->wParam, WPARAM(0x1000));
    EXPECT_EQ(reinterpret_cast<const DragDataRecord*>(posted->lParam)->stock, listed.code);
    // The first message has been taken off the queue, so finding none now proves that a single one
    // was posted.
    EXPECT_FALSE(main.TakePosted(g_msgCompileDragData).has_value());

    EXPECT_EQ(cut.OnLButtonDblClk(0, kPanelWidth - 2, kPanelHeight - 2, 0), 0);
    EXPECT_FALSE(main.TakePosted(g_msgCompileDragData).has_value());
}

// Sixteen bytes are copied without a closing zero, so only the length limit can end the text. The
// pinyin is filled so that a read running on into it would show up in the title.
TEST_F(IndexCuts, TitleShowsTheNameUpToSixteenBytesOrItsFirstZero)
{
    StockCodeInfo index = IndexRecord();
    std::memcpy(index.name, "ABCDEFGHIJKLMNOP", 16);
    std::memcpy(index.pinyin, "XYZ", 3);
    CCutRIndexDetail cut(CRect(), &index, &page);
    EXPECT_EQ(cut.Title()->GetText(), "ABCDEFGHIJKLMNOP");
    StockCodeInfo shorter = index;
    // Clears the long name first, so that nothing of it remains behind the shorter one.
    std::memset(shorter.name, 0, sizeof shorter.name);
    std::memcpy(shorter.name, "上证", sizeof "上证");
    cut.ChangeStock(&shorter, &shorter);
    EXPECT_EQ(cut.Title()->GetText(), "上证");
}

TEST_F(IndexCuts, ACutWithoutAStockHasNothingToPlaceOrAsk)
{
    CCutRIndexTrend trend(CRect(), nullptr, &page);
    CCutRIndexDetail detail(CRect(), nullptr, &page);
    EXPECT_FALSE(trend.Layout(const_cast<CRect*>(&kPanel), &page, 0));
    // Starts at a value other than zero to show that MakeRequest resets the length even when it
    // returns no packet.
    int16_t length = 5;
    EXPECT_EQ(detail.MakeRequest(1, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(detail.GetNameAt(5, 5), "[大盘-右小图基本信息]");
}

// ---------------------------------------------------------------- manager
class PanelManager : public IndexCuts {
protected:
    // The constructor takes the type the way a stored page does, without testing for a linked
    // view; tests that need the tested choice call SetPanelType afterwards. The manager gets its
    // area only after construction.
    std::unique_ptr<CCutRMainManager> Make(int type, const StockCodeInfo* stock)
    {
        auto manager = std::make_unique<CCutRMainManager>(type, stock, &page);
        manager->MoveTo(&kPanel, &page);
        return manager;
    }
    // Asks whether the object is on the page's list, which is how the tests tell an attached cut
    // from one that merely exists. The cast is needed because GetObjectList is not const.
    bool Registered(CKxBase* object) const
    {
        const auto& list = const_cast<PanelPage&>(page).GetObjectList();
        return std::find(list.begin(), list.end(), object) != list.end();
    }
};

// The same type 5 gives two results: the trend cut from the constructor, the detail cut from
// SetPanelType in a linked view. Setting the type already held must therefore not be skipped as a
// repetition. The newly shown cut takes over the manager's whole rectangle.
TEST_F(PanelManager, TypeFiveShowsTheDetailCutInALinkedViewAndTheTrendCutWhenRestored)
{
    const StockCodeInfo index = IndexRecord();
    page.SetViewFlags(kViewLinked, false);
    auto manager = Make(5, &index);
    EXPECT_EQ(manager->GetCurrentCut(), manager->IndexTrendCut()) << "restoring does not test the link";
    manager->SetPanelType(5);
    ASSERT_NE(manager->IndexDetailCut(), nullptr);
    EXPECT_EQ(manager->GetCurrentCut(), manager->IndexDetailCut());
    EXPECT_TRUE(Registered(manager->IndexDetailCut()->DetailTable()));
    EXPECT_EQ(manager->IndexDetailCut()->Rect(), kPanel);
    EXPECT_EQ(page.relayouts.back(), false);
}

// Types 6 and 9 become 3 for a share, and GetPanelType reports the converted value. Types 4 and 17
// stay as stored. The lower cut is current in all four cases, and no index detail cut is made.
TEST_F(PanelManager, AShareKeepsTheLowerCutTypesAndTurnsIndexTypesIntoThree)
{
    const StockCodeInfo share = ShareRecord();
    for (const auto& [stored, shown] : {std::pair{6, 3}, std::pair{9, 3}, std::pair{4, 4}, std::pair{17, 17}}) {
        auto manager = Make(stored, &share);
        EXPECT_EQ(manager->GetPanelType(), shown) << stored;
        EXPECT_EQ(manager->GetCurrentCut(), manager->LowerCut()) << stored;
        EXPECT_EQ(manager->IndexDetailCut(), nullptr);
    }
}

// Type 2 leaves an index without a current cut. Choosing a kind then returns 0 and must not create
// a cut as a side effect, and the context menu answers -1. With a share of type 3 the same call
// reaches the lower cut.
TEST_F(PanelManager, TableKindsReachOnlyACurrentLowerCut)
{
    const StockCodeInfo index = IndexRecord();
    auto empty = Make(2, &index);
    ASSERT_EQ(empty->GetCurrentCut(), nullptr);
    // The cast gives both elements the type int, which the deduced list in the loop needs.
    for (int kind : {int(kKindSecondCost), 40036}) {
        EXPECT_EQ(empty->SelectTableKind(kind), 0);
        EXPECT_EQ(empty->GetCurrentCut(), nullptr);
        EXPECT_EQ(empty->GetContextMenuId(0, 0, 0), -1);
    }
    const StockCodeInfo share = ShareRecord();
    auto lower = Make(3, &share);
    lower->SelectTableKind(kKindPriceLevels);
    EXPECT_EQ(lower->GetLowerKind(), kKindPriceLevels);
}

// Leaving type 3 takes the tables off the page but keeps the cut with its tables and its kind.
// Coming back therefore yields the same pointers, and the page is told the remembered kind again.
// Code that holds a pointer to the lower cut relies on this.
TEST_F(PanelManager, AnUnknownTypeDetachesTheCutAndThreeBringsBackItsTables)
{
    const StockCodeInfo share = ShareRecord();
    auto manager = Make(3, &share);
    CCutRBottom* lower = manager->LowerCut();
    ASSERT_EQ(lower->GetKind(), kKindTicks);
    CKxBase* detail = lower->GetDetailTable();
    manager->SetPanelType(3);
    // Establishes that the table was attached, so that its absence after type 2 means something.
    ASSERT_TRUE(Registered(detail));
    manager->SetPanelType(2);
    EXPECT_FALSE(Registered(detail));
    EXPECT_EQ(manager->GetPanelType(), 2);
    manager->SetPanelType(3);
    EXPECT_TRUE(Registered(detail));
    EXPECT_EQ(manager->LowerCut(), lower);
    EXPECT_EQ(lower->GetDetailTable(), detail);
    EXPECT_EQ(lower->GetKind(), kKindTicks);
    EXPECT_EQ(page.windowCommands.back(), UINT(kKindTicks));
}

// A page that leaves the type to the panel (-1) gets the part its security
// asks for, shown: a share's tables stay on the page.
TEST_F(PanelManager, TypeMinusOneShowsThePartOfTheSecurity)
{
    const StockCodeInfo share = ShareRecord();
    auto manager = Make(3, &share);
    CKxBase* detail = manager->LowerCut()->GetDetailTable();
    manager->SetPanelType(3);
    ASSERT_TRUE(Registered(detail));
    // The -1 is resolved and not stored: for a share the type reads 3 afterwards.
    manager->SetPanelType(-1);
    EXPECT_TRUE(Registered(detail)) << "the panel was left empty";
    EXPECT_EQ(manager->GetPanelType(), 3);
}

// A missing stock on either side also gives 0, so 0 means either equal codes or nothing to
// compare, and a caller cannot read it as a match alone.
TEST_F(PanelManager, CompareStockIsZeroWithoutAStockAndOrdersCodesOtherwise)
{
    const StockCodeInfo share = ShareRecord();
    auto without = Make(0, nullptr);
    EXPECT_EQ(without->CompareStock(&share), 0);
    auto manager = Make(3, &share);
    EXPECT_EQ(manager->CompareStock(&share), 0);
    EXPECT_EQ(manager->CompareStock(nullptr), 0);
    const StockCodeInfo other = RecordOf(0x1101, "600001");
    EXPECT_EQ(manager->CompareStock(&other), -1);
}

// The stored bytes are a 49-byte object part, the byte at offset 49 saying that a stock record
// follows, that record, and the panel type in the last four bytes. The size must therefore exceed
// 49 + 1 + 4 = 54.
TEST_F(PanelManager, PageFileHoldsTheCutRecordThenThePanelTypeAndRestoresThePanel)
{
    const StockCodeInfo index = IndexRecord();
    auto stored = Make(5, &index);
    CMemFile file;
    {
        // The inner scope ends the archive, which flushes its buffer into the file before the
        // bytes are read.
        CArchive ar(&file, CArchive::store);
        stored->Serialize(ar);
    }
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetLength());
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes[49], 1) << "a stock record follows the 49-byte object part";
    EXPECT_EQ(kx::ReadAt<int32_t>(bytes.data(), bytes.size() - 4), 5);

    // Made by class name, without the type and stock the constructor would receive, so everything
    // checked below comes from the file.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CCutRMainManager"));
    auto* loaded = dynamic_cast<CCutRMainManager*>(made.get());
    ASSERT_NE(loaded, nullptr);
    // The view is set before loading, since the cuts restored by Serialize need a page to belong
    // to.
    loaded->SetView(&page);
    CMemFile source(bytes.data(), UINT(bytes.size()));
    CArchive ar(&source, CArchive::load);
    loaded->Serialize(ar);
    EXPECT_EQ(loaded->GetPanelType(), 5);
    ASSERT_NE(loaded->IndexTrendCut(), nullptr);
    // Restoring type 5 gives the trend cut, as the constructor does with the same type.
    EXPECT_EQ(loaded->GetCurrentCut(), loaded->IndexTrendCut());
    EXPECT_EQ(loaded->GetStock()->code, index.code);
}

// SendMessage returns only after the page has handled the command, so the states can be checked at
// once. Switching hides one table and shows the other; both stay in the cut.
TEST_F(PanelManager, TheViewsChooseATableKindThroughTheManager)
{
    const StockCodeInfo share = ShareRecord();
    auto manager = Make(3, &share);
    page.manager = manager.get();
    ::SendMessage(page.m_hWnd, WM_COMMAND, kKindPriceLevels, 0);
    EXPECT_EQ(manager->GetLowerKind(), kKindPriceLevels);
    EXPECT_NE(manager->LowerCut()->FindKindTable(kKindPriceLevels)->GetState(), 0);
    EXPECT_EQ(manager->LowerCut()->GetDetailTable()->GetState(), 0);
    ::SendMessage(page.m_hWnd, WM_COMMAND, kKindTicks, 0);
    EXPECT_EQ(manager->LowerCut()->FindKindTable(kKindPriceLevels)->GetState(), 0);
    EXPECT_NE(manager->LowerCut()->GetDetailTable()->GetState(), 0);
    EXPECT_EQ(manager->GetNameAt(5, kPanelHeight - 20), "[个股-右小图明]");
    // The manager is a local and dies before the fixture's page, which must not keep pointing to
    // it.
    page.manager = nullptr;
}

}  // namespace
