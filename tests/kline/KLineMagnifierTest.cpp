// The magnifier panel, the page state and the cost distribution of a K-line
// page.
#include "KLineDataFixture.h"

#include <FigureTestSupport.h>
#include <CutBase.h>
#include <DrawPicture.h>
#include <HoverTip.h>
#include <KLinePageState.h>
#include <MainDataManager.h>
#include <ObjectGroup.h>
#include <PublicData.h>
#include <RequestBatch.h>

#include <kxplat/MessageLoop.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <algorithm>
#include <cstring>

namespace kxklinetest {
namespace {

constexpr int kPanelWidth = 150;
constexpr int kPanelHeight = 120;

// A table that counts how often it is redrawn.
class CountingTable : public CKxDrawObj {
public:
    CountingTable() : CKxDrawObj(RECT{0, 0, 100, 100}) {}
    void Invalidate(CKxView*) override { ++invalidated; }
    int invalidated = 0;
};

// A page with linked right tables of every kind.
class CostPage : public RecordingPage {
public:
    CostPage() : RecordingPage(1000, 700) {}
    CKxBase* GetLinkedRightTable(int kind) override
    {
        asked.push_back(kind);
        return &table;
    }
    CountingTable table;
    std::vector<int> asked;
};

class KLineMagnifierTest : public KLineDataTest {
protected:
    void SetUp() override
    {
        KLineDataTest::SetUp();
        page = std::make_unique<CostPage>();
        GetPublicData()->ClearOptionBits(kOptionCrossCursor, 0);
        // The page's cursor table, as the right panel makes it.
        SetCursorTableFactory([](int) -> CKxDrawObj* { return new CountingTable; });
    }
    void TearDown() override
    {
        SetCursorTableFactory(nullptr);
        GetPublicData()->ClearOptionBits(kOptionCrossCursor, 0);
        KLineDataTest::TearDown();
    }
    CostPage& Page() { return static_cast<CostPage&>(*page); }

    // A day page of 300 bars at a zoom level, with the cross cursor turned on
    // (Enter) and standing 30 bars left of the last.
    void CrossCursorAt(int level, int panes = 3)
    {
        GetPublicData()->ClearOptionBits(kOptionCrossCursor, 0);
        MakeDefaultPanes(panes);
        AnswerBars(GenerateBars(300, 10500));
        cut->Attach(page.get(), TRUE);
        RECT own{0, 0, 1000, 700};
        cut->MoveTo(&own, page.get());
        cut->SetZoomLevel(level);
        cut->ZoomStep(0, page.get(), 1);
        cut->OnOpen(TRUE, page.get());
        ASSERT_TRUE(GetPublicData()->m_dwOptions & kOptionCrossCursor);
        cut->DrawCrossCursor(269, 300, page.get());
    }
    // The default panes: main chart, volume (0x20001) and MACD.
    void MakeDefaultPanes(int panes)
    {
        cut.reset();
        page->ClearObjectLists();
        cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 1000, 700}, page.get(), nullptr, panes, 6, 0, 0, nullptr);
        cut->ChangeStock(ListedStock(0x1101, "600000"));
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
    }
    // The row of the panel's bitmap that separates price and volume.
    bool SeparatorDrawn()
    {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap* old = memory.SelectObject(cut->GetMagnifier()->Bitmap());
        const COLORREF frame = GetChartColorItem(21)->m_color;
        bool drawn = memory.GetPixel(kPanelWidth - 2, 80) != frame;
        for (int x = 0; x < kPanelWidth - 2; ++x)
            drawn = drawn && memory.GetPixel(x, 80) == frame;
        memory.SelectObject(old);
        return drawn;
    }
};

TEST_F(KLineMagnifierTest, TheCutCreatesItsPictureHiddenAtTheTopLeftOfItsView)
{
    MakeDefaultPanes(3);
    cut->Attach(page.get(), TRUE);
    CDrawPicture* panel = cut->GetMagnifier();
    ASSERT_NE(panel, nullptr);
    RECT client{};
    page->GetClientArea(&client);
    EXPECT_EQ(panel->Rect(), CRect(client.left + 77, client.top + 21, client.left + 227, client.top + 141));
    EXPECT_EQ(panel->GetState(), 0);
    ASSERT_NE(panel->Bitmap(), nullptr);
    BITMAP bitmap{};
    panel->Bitmap()->GetBitmap(&bitmap);
    EXPECT_EQ(bitmap.bmWidth, kPanelWidth);
    EXPECT_EQ(bitmap.bmHeight, kPanelHeight);
    const std::vector<CKxBase*>& objects = page->GetObjectList();
    EXPECT_NE(std::find(objects.begin(), objects.end(), panel), objects.end());

    // Attached again, the cut keeps its picture.
    cut->Attach(page.get(), TRUE);
    EXPECT_EQ(cut->GetMagnifier(), panel);
}

TEST_F(KLineMagnifierTest, ShownWithTheCrossCursorOnlyWhileBarsAreThin)
{
    CrossCursorAt(1);
    CDrawPicture* panel = cut->GetMagnifier();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetState(), 1);
    EXPECT_EQ(panel->Rect().Width(), kPanelWidth);
    EXPECT_EQ(panel->Rect().Height(), kPanelHeight);
    EXPECT_TRUE(SeparatorDrawn());

    CrossCursorAt(9);
    ASSERT_GT(cut->FindFigure(kPaneIdMain)->GetBarWidth(), 3.0f);
    EXPECT_EQ(cut->GetMagnifier()->GetState(), 0);
}

TEST_F(KLineMagnifierTest, WithoutAVolumePaneTheWholePanelIsPrice)
{
    CrossCursorAt(1, 1);
    ASSERT_EQ(cut->GetMagnifier()->GetState(), 1);
    EXPECT_FALSE(SeparatorDrawn());
}

TEST_F(KLineMagnifierTest, PagePicture)
{
    CrossCursorAt(1);
    cut->FindFigure(kPaneIdMain)->SetIndicatorName("蒲帆银行");
    kxfigtest::Canvas canvas(1000, 700, GetChartColorItem(4)->m_color);
    for (CKxBase* child : cut->LayoutChildren())
        static_cast<CKxDrawObj*>(child)->Draw(&canvas.dc, nullptr);
    for (const CObjectGroup* group : cut->PaneGroups())
        for (int32_t id : group->Members())
            cut->FindFigure(id)->Draw(&canvas.dc, nullptr);
    cut->Draw(&canvas.dc, nullptr);
    cut->GetMagnifier()->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + "kline-magnifier.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
    // The picture is stretched 4 pixels past its rectangle inside a white frame,
    // so the separator of its bitmap's row 80 lands on row 82 or 83.
    const CRect& panel = cut->GetMagnifier()->Rect();
    const COLORREF separator = GetChartColorItem(21)->m_color;
    EXPECT_TRUE(canvas.At(panel.left + 4, panel.top + 82) == separator ||
                canvas.At(panel.left + 4, panel.top + 83) == separator);
    EXPECT_EQ(canvas.At(panel.left, panel.top + 40), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(panel.left + 40, panel.bottom + 2), RGB(255, 255, 255));
}

TEST_F(KLineMagnifierTest, PageStateHoldsOneEntryPerFigure)
{
    const std::string longName = "A" + std::string(16, '\0');
    MakeCut("KLINE,MA,BOLL;VOL;");
    CKLinePageStateBlock block;
    cut->ExchangeState(&block, TRUE);
    EXPECT_TRUE(block.state.panes.empty());  // loading writes nothing
    cut->ExchangeState(&block, FALSE);
    ASSERT_EQ(block.state.panes.size(), 2u);
    ASSERT_EQ(block.state.panes[0].size(), 3u);
    EXPECT_EQ(sizeof(block.state.panes[0][0]) * block.state.panes[0].size(), 108u);
    EXPECT_STREQ(block.state.panes[0][1].name, "MA");
    EXPECT_EQ(block.state.panes[0][2].kind, 1);
    EXPECT_EQ(block.state.period, 6);
    EXPECT_EQ(block.state.periodTitle, "日线");
}

TEST_F(KLineMagnifierTest, LongIndicatorNamesAreCutAtWholeCharacters)
{
    // 1 + 16 x 2 bytes: the 32nd byte would be a lead byte alone.
    std::string name = "A";
    for (int i = 0; i < 16; ++i)
        name += "指";
    MakeCut(("KLINE;" + name + ";").c_str());
    CKLinePageStateBlock block;
    cut->ExchangeState(&block, FALSE);
    ASSERT_EQ(block.state.panes.size(), 2u);
    const PaneFigureState& entry = block.state.panes[1][0];
    EXPECT_EQ(std::string(entry.name, strnlen(entry.name, 32)), name.substr(0, 31));
    EXPECT_EQ(entry.name[31], 0);
}

TEST_F(KLineMagnifierTest, WeeklyPagesOnlyRedrawTheCostTable)
{
    // Arriving bars already ask for the distribution of the newest bar.
    MakeCut("KLINE;VOL;", 7);
    AnswerBars(GenerateBars(40, 10500));
    Page().asked.clear();
    int invalidated = Page().table.invalidated;
    cut->UpdateMoveCost(nullptr, -1);
    EXPECT_EQ(Page().asked, std::vector<int>{0});
    EXPECT_EQ(Page().table.invalidated, invalidated + 1);
    EXPECT_EQ(Page().table.GetData(), nullptr);

    MakeCut("KLINE;VOL;", 6);
    AnswerBars(GenerateBars(40, 10500));
    Page().asked.clear();
    invalidated = Page().table.invalidated;
    cut->UpdateMoveCost(nullptr, -1);
    EXPECT_EQ(Page().asked, std::vector<int>{40008});
    EXPECT_EQ(Page().table.GetData(), cut->Stocks().front().get());
    EXPECT_EQ(Page().table.invalidated, invalidated + 1);
}

// The cost table draws from the bars it was given: a cut that goes takes
// them from the table, and leaves another cut's bars there.
TEST_F(KLineMagnifierTest, ACutThatGoesTakesItsBarsFromTheCostTable)
{
    CMainDataManager* manager = GetMainDataManager();
    ASSERT_NE(manager, nullptr);
    manager->SetLinkedCostFigure(0, &Page().table);
    MakeCut("KLINE;VOL;", 6);
    AnswerBars(GenerateBars(40, 10500));
    cut->UpdateMoveCost(nullptr, -1);
    ASSERT_EQ(Page().table.GetData(), cut->Stocks().front().get());
    cut.reset();
    EXPECT_EQ(Page().table.GetData(), nullptr);

    MakeCut("KLINE;VOL;", 6);
    AnswerBars(GenerateBars(40, 10500));
    cut->UpdateMoveCost(nullptr, -1);
    const void* shown = Page().table.GetData();
    {
        CCutTechAnalysis other(RECT{0, 0, 1000, 700}, page.get(), nullptr, 3, 6, 0, 0, nullptr);
    }
    EXPECT_EQ(Page().table.GetData(), shown);
    manager->SetLinkedCostFigure(0, nullptr);
}

}  // namespace
}  // namespace kxklinetest
