// The K-line region: default and described panes, period titles, the
// archive and its layout text, pane layout, moves, deletes, drags and
// overlays, and the day-data request.
#include "KLineTestSupport.h"

#include <ChartDC.h>
#include <ChartTestPage.h>
#include <FigureTestSupport.h>
#include <CutTechAnalysis.h>
#include <DrawSplitter.h>
#include <ExpressionMap.h>
#include <FormulaLookups.h>
#include <FigurePainter.h>
#include <PublicData.h>
#include <RequestBatch.h>
#include <SettingsFiles.h>

#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/Archive.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <type_traits>

namespace kxklinetest {
namespace {

// Makes an indicator for whatever name it is given, so layouts in these tests may use invented
// names such as a1. The kind goes by exact spelling: KLINE and MA are main-chart lines, while ma,
// KLINE2 and 净值 get kind 1. A null name becomes an empty one.
std::unique_ptr<IKLineIndicator> MakeCutIndicator(const char* name, const void*)
{
    const std::string text = name ? name : "";
    const bool mainChart = text == "KLINE" || text == "MA";
    auto indicator = std::make_unique<TestIndicator>(text, mainChart ? kMainChartKind : 1);
    indicator->lines = text == "KLINE" ? TestLines::MovingAverages
                       : text == "VOL" ? TestLines::Volume
                                       : TestLines::None;
    return indicator;
}

StockCodeInfo MakeStock(uint16_t marketType, const char* code)
{
    StockCodeInfo stock;
    stock.code.marketType = marketType;
    // Cleared first, because the copy below brings no terminator and a shorter code would leave
    // old bytes behind it. The code must not be longer than the field.
    std::memset(stock.code.code, 0, sizeof stock.code.code);
    std::memcpy(stock.code.code, code, std::strlen(code));
    return stock;
}

// What the dialog hook saw and what it replies. The reply stays in force until a test changes it,
// and the list grows until a test clears it.
struct MessageLog {
    std::vector<KxCommonDialogRequest> asked;
    int answer = IDYES;
};

// Gives each test a 900 by 900 page, the test indicators and a hook that answers dialogs in place
// of the user. A test builds its own cut through one of the Make functions or directly.
class CutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before a test can build a cut, since building the panes asks this factory for
        // their indicators.
        SetKLineIndicatorFactory(&MakeCutIndicator);
        page = std::make_unique<kxtest::ChartTestPage>(900, 900);
        hook = std::make_unique<KxCommonDialogHookScope>([this](KxCommonDialogRequest& request) {
            messages.asked.push_back(request);
            return messages.answer;
        });
    }
    void TearDown() override
    {
        // The cut goes first, while the page it was built on, the dialog hook and the indicator
        // factory are still there.
        cut.reset();
        SetKLineIndicatorFactory(nullptr);
    }

    // The new cut is built before the assignment destroys the former one, so for a moment both
    // exist on the same page. Figure, group and stock pointers taken from the former cut are
    // invalid afterwards. Period 6 is the day period.
    CCutTechAnalysis& MakeCut(uint16_t marketType = 0x1101, int panes = 3, int period = 6)
    {
        stock = MakeStock(marketType, "600000");
        cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 800, 900}, page.get(), &stock, panes, period, 0, 0,
                                                 nullptr);
        return *cut;
    }
    CCutTechAnalysis& MakeCutFromText(const std::string& text)
    {
        stock = MakeStock(0x1101, "600000");
        // The descriptions end with this function while the cut lives on, so the cut must take
        // what it needs in its constructor. The text decides the panes, not the count of 3 passed
        // beside it.
        PaneDescriptions panes = ParsePaneLayout(text);
        cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 800, 900}, page.get(), &stock, 3, 6, 0, 0, &panes);
        return *cut;
    }

    // The indicator names of every pane, "A,B;C;".
    std::string Panes() const { return cut->LayoutText(); }
    // Reads the height from the first member of each pane, top to bottom, without the splitters. A
    // pane whose first member has no figure shows up as -1.
    std::vector<int> PaneHeights() const
    {
        std::vector<int> heights;
        for (const CObjectGroup* group : cut->PaneGroups()) {
            const CKxBase* first = cut->FindFigure(group->GetFirstMember());
            heights.push_back(first ? first->Rect().Height() : -1);
        }
        return heights;
    }
    // The id must belong to a figure; the result of the lookup is used unchecked.
    uint32_t PainterStyle(int32_t id) const { return cut->FindFigure(id)->GetPainter()->m_dwStyle; }
    void GiveMainBars(int count)
    {
        auto bars = GenerateBars(count, 10500);
        // The first stock of the list is the main one; overlays follow it.
        OverlayStock& main = *cut->Stocks().front();
        LoadBars(main, bars);
    }

    // Plays the part of a data reply. A figure is matched to its stock by the address of its data
    // list, so several figures can share the records of one stock. The reply only borrows the
    // records, which stay with the stock.
    void HandEveryFigureItsRecords()
    {
        for (const auto& each : cut->Stocks()) {
            KLineReply reply;
            reply.count = each->count;
            reply.records = each->records.get();
            for (CKxBase* child : cut->Figures()) {
                auto* figure = static_cast<CDrawTechKLine*>(child);
                if (figure->GetDataList() == each.get())
                    figure->LoadReplyData(reply, page.get(), false);
            }
        }
    }

    std::unique_ptr<kxtest::ChartTestPage> page;
    std::unique_ptr<KxCommonDialogHookScope> hook;
    MessageLog messages;
    StockCodeInfo stock;
    std::unique_ptr<CCutTechAnalysis> cut;
};

// ---------------------------------------------------------------- construction
TEST_F(CutTest, DefaultPanesFollowTheMarketAndPaneCount)
{
    struct Case {
        uint16_t marketType;
        int panes;
        const char* layout;
        bool netValueShown;
    };
    // A count of 0 or 4 gives the same three panes as 3, and a count of 1 keeps just the main
    // pane. Beyond that the market picks the second and third pane.
    const Case cases[] = {
        {0x1101, 0, "KLINE,MA,净值;VOL;MACD;", false},
        {0x1101, 4, "KLINE,MA,净值;VOL;MACD;", false},
        {0x1104, 3, "KLINE,MA,净值;VOL;MACD;", false},  // net value stays hidden until a fund's layout
        {0x1100, 3, "KLINE,MA,净值;VOL;MACD;", false},  // index
        {0x8001, 3, "KLINE,MA,净值;MACD;KDJ;", false},  // forex: no VOL
        {0x4001, 3, "KLINE,MA,净值;VOL;OPI;", false},   // futures
        {0x1101, 1, "KLINE,MA,净值;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        MakeCut(c.marketType, c.panes);
        EXPECT_EQ(Panes(), c.layout);
        EXPECT_EQ(cut->GetMainFigure()->GetId(), kPaneIdMain);
        EXPECT_EQ(cut->FindFigure(kPaneIdNetValue)->GetState() != 0, c.netValueShown);
        EXPECT_EQ(cut->GetZoomLevelCount(false), 17);
    }
    MakeCut(0x1101, 3);
    EXPECT_NE(cut->FindFigure(kPaneIdVolume), nullptr);
    EXPECT_NE(cut->FindFigure(kPaneIdMacd), nullptr);
    // The axis figure is the one in the lowest pane, here MACD.
    EXPECT_EQ(cut->GetAxisFigure(), cut->FindFigure(kPaneIdMacd));
    EXPECT_EQ(cut->GetName(), "[技术分析]");
}

TEST_F(CutTest, TheComparisonPageOverlaysTheComparedStock)
{
    stock = MakeStock(0x1101, "600000");
    const StockCodeInfo compared = MakeStock(0x1101, "600036");
    // This constructor takes the compared stock and no pane count. The stock becomes the second
    // entry of the list, and its figure stands in the lowest pane. The empty dialog list shows
    // that the percent question of AddOverlay is not put here.
    cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 800, 900}, page.get(), &stock, 6, &compared);
    ASSERT_EQ(cut->Stocks().size(), 2u);
    EXPECT_EQ(cut->Stocks()[1]->code, compared.code);
    EXPECT_EQ(cut->GetAxisFigure()->GetId(), kPaneIdCompared);
    EXPECT_TRUE(messages.asked.empty());
}

TEST_F(CutTest, NetValueShowsOnlyForFundsInALayout)
{
    for (uint16_t type : {uint16_t(0x1104), uint16_t(0x1108), uint16_t(0x1100), uint16_t(0x4001)}) {
        stock = MakeStock(type, "500001");
        PaneDescriptions panes = ParsePaneLayout("KLINE,MA,净值;VOL;");
        KLinePageRecord record;
        // Built with the default panes, in which the net value is hidden even for 0x1104; the
        // layout set next is what shows it, and for the two fund types alone.
        cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 800, 900}, page.get(), &stock, 3, 6, 0, 0, nullptr);
        cut->SetIndicatorLayout(0, &panes);
        const bool fund = type == 0x1104 || type == 0x1108;
        EXPECT_EQ(cut->FindFigure(kPaneIdNetValue)->GetState() != 0, fund) << std::hex << type;
    }
}

TEST_F(CutTest, PeriodTitles)
{
    MakeCut();
    // This option supplies the number of days for period 9. It belongs to data shared beyond this
    // test, so its text is saved here and put back at the end.
    OptionItem* days = GetPublicData()->FindOptionItem(26170);
    ASSERT_NE(days, nullptr);
    const std::string saved = days->m_text;
    // Period 11 is unknown and falls back to the title of the day period.
    const std::pair<int, std::string> cases[] = {{1, "1分钟"}, {2, "5分钟"}, {3, "15分钟"}, {4, "30分钟"},
                                                 {5, "60分钟"}, {6, "日线"},  {7, "周线"},   {8, "月线"},
                                                 {10, "180分"}, {11, "日线"}};
    for (const auto& [period, title] : cases) {
        cut->SetPeriod(period, nullptr, page.get(), 0);
        EXPECT_EQ(cut->GetPeriodTitle(), title) << period;
    }
    // Zero is no usable number of days, so the title takes 10 instead.
    days->m_text = "0";
    cut->SetPeriod(9, nullptr, page.get(), 0);
    EXPECT_EQ(cut->GetPeriodTitle(), "10日线");
    days->m_text = "7";
    cut->SetPeriod(9, nullptr, page.get(), 0);
    EXPECT_EQ(cut->GetPeriodTitle(), "7日线");
    days->m_text = saved;
}

TEST_F(CutTest, LayoutTextsBuildPanes)
{
    MakeCutFromText("KLINE,ma,boll;a1;MACD;a2;");
    // Names come back as they were written, lower case and invented ones included.
    EXPECT_EQ(Panes(), "KLINE,ma,boll;a1;MACD;a2;");
    // Exactly one figure may carry the main id, however many lines share its pane.
    int mainIds = 0;
    for (const CKxBase* figure : cut->Figures())
        mainIds += figure->GetId() == kPaneIdMain;
    EXPECT_EQ(mainIds, 1);
    EXPECT_EQ(cut->GetAxisFigure()->GetIndicator()->GetName(), "a2");

    // A text without KLINE still gets a main pane: the default one is put on top of the described
    // panes.
    MakeCutFromText("MACD;VOL;");
    EXPECT_EQ(Panes(), "KLINE,MA,净值;MACD;VOL;");

    MakeCutFromText("KLINE;");
    EXPECT_EQ(cut->PaneGroups().size(), 1u);
    EXPECT_EQ(cut->LayoutChildren().size(), 1u);  // a splitter stays below a single pane
}

// The page view hands the chart the indicator-group records its tab read;
// the chart reads the very same records as its layout.
TEST_F(CutTest, IndicatorGroupsFromThePageLayThePanesOut)
{
    // Checked at compile time: should the two types ever part, the build stops here, before a test
    // could hand over groups of the wrong type.
    static_assert(std::is_same_v<PaneDescriptions, std::vector<IndicatorGroupRecord>>);
    MakeCutFromText("KLINE,MA;VOL;");
    // Each group is a leading indicator and the ones that join its pane. KLINE with ma and boll
    // becomes KLINE,ma,boll, and MACD with an empty list stands alone.
    std::vector<IndicatorGroupRecord> groups{{"KLINE", {"ma", "boll"}}, {"MACD", {}}, {"KDJ", {"a2"}}};
    EXPECT_EQ(cut->OnDragData(4096, &groups), 0);
    EXPECT_EQ(Panes(), "KLINE,ma,boll;MACD;KDJ,a2;");
}

// A page built from pane descriptions shows its stock from the start.
TEST_F(CutTest, PanesFromDescriptionsTakeTheirStock)
{
    MakeCutFromText("KLINE,MA;VOL;");
    ASSERT_NE(cut->GetStock(), nullptr);
    EXPECT_EQ(cut->GetStock()->code.GetCodeString(), "600000");
    EXPECT_EQ(cut->Stocks().front()->code.GetCodeString(), "600000");
}

// Plays a factory that fails to create the indicator.
std::unique_ptr<IKLineIndicator> NoIndicator(const char*, const void*)
{
    return nullptr;
}

TEST_F(CutTest, MainChartTypeInstallsOrLogsTheFailure)
{
    MakeCut();
    cut->SetMainChartType("KLINE2");
    EXPECT_EQ(cut->FindFigure(kPaneIdMain)->GetIndicator()->GetName(), "KLINE2");
    EXPECT_EQ(cut->FindFigure(kPaneIdMain)->GetIndicator()->GetShowMode(), 1);

    // From here on no indicator can be made, so the next type change must fail. It has to write
    // its report and leave KLINE2 installed, which means the old indicator may be released only
    // once the new one exists.
    SetKLineIndicatorFactory(&NoIndicator);
    cut->SetMainChartType("KLINE3");
    std::ifstream in(kx::ToNativePath(GetRunLogPath()), std::ios::binary);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.rfind(FormatErrorReport("DrawBaseLib", "CutTechAnalysisData", 3401, "内存分配错误")),
              std::string::npos);
    EXPECT_EQ(cut->FindFigure(kPaneIdMain)->GetIndicator()->GetName(), "KLINE2");  // the old one stays
}

TEST_F(CutTest, TrackedDropPanes)
{
    MakeCutFromText("KLINE;VOL;");
    const int32_t volume = cut->PaneGroups()[1]->GetFirstMember();
    for (CKxBase* figure : cut->Figures())
        figure->AddStyle(1);
    // The cut is 900 high, with the main pane in the upper 560 pixels and VOL in the 340 below.
    // The heights 10 and 890 are close to the outer edges and ask for a new pane; 300 and 700 fall
    // inside the two panes. An x of 5000 is outside and gives -1.
    EXPECT_EQ(cut->TrackDropPane(100, 10), kDropNewTopPane);
    EXPECT_EQ(cut->TrackDropPane(100, 890), kDropNewBottomPane);
    EXPECT_EQ(cut->TrackDropPane(100, 300), kPaneIdMain);
    EXPECT_EQ(cut->TrackDropPane(100, 700), volume);
    EXPECT_EQ(cut->TrackDropPane(5000, 300), -1);
}

TEST_F(CutTest, PaneCountChangesWithinTheFormulaCount)
{
    CExpressionMap* formulas = GetExpressionMap();
    ASSERT_NE(formulas, nullptr);
    // The pane count is limited by the number of formulas, so the test adds two of its own. The
    // map is shared, which is why both are removed at the end.
    formulas->SetAt("PANE-TEST-A", nullptr);
    formulas->SetAt("PANE-TEST-B", nullptr);
    const int count = formulas->GetCount();
    MakeCut();
    EXPECT_EQ(cut->SetPaneCount(3), 1);
    // One more than the larger of the formula count and 3 is refused with 0, and the panes stay as
    // they were.
    EXPECT_EQ(cut->SetPaneCount(std::max(count, 3) + 1), 0);
    EXPECT_EQ(Panes(), "KLINE,MA,净值;VOL;MACD;");
    // The main K-line's pane stays even when it has moved down.
    EXPECT_EQ(cut->MovePane(kPaneIdMain, kPaneIdMacd, true), 1);
    EXPECT_EQ(Panes(), "MACD;VOL;KLINE,MA,净值;");
    // One pane is asked for and two remain: the first is kept by its position and the main pane
    // for what it is, so only VOL between them goes.
    EXPECT_EQ(cut->SetPaneCount(1), 1);
    EXPECT_EQ(Panes(), "MACD;KLINE,MA,净值;");
    EXPECT_EQ(cut->SetPaneCount(2), 1);
    formulas->RemoveKey("PANE-TEST-A");
    formulas->RemoveKey("PANE-TEST-B");
}

TEST_F(CutTest, AStockChangeToAnOverlayMakesItPending)
{
    MakeCut();
    GiveMainBars(60);
    const StockCodeInfo a = MakeStock(0x1101, "600001");
    messages.answer = IDNO;
    ASSERT_EQ(cut->AddOverlay(&a, kPaneIdMain, "KLINE", 0), 0);
    // The new stock is already shown as an overlay. The overlay is taken out, leaving the main
    // stock alone in the list, and the change is kept as a pending linked stock.
    cut->PrepareStockChange(&a);
    EXPECT_TRUE(cut->HasPendingLinkedStock());
    EXPECT_EQ(cut->Stocks().size(), 1u);
    EXPECT_EQ(Panes(), "KLINE,MA,净值;VOL;MACD;");
}

// ---------------------------------------------------------------- archive
std::vector<uint8_t> Store(CCutTechAnalysis& cut, bool basePartOnly = false)
{
    CMemFile file;
    {
        // The inner block ends the archive before the bytes are read; its destructor writes what
        // is still buffered to the file.
        CArchive ar(&file, CArchive::store);
        // The qualified call writes the base part alone. Tests put it in front of the bytes they
        // build themselves, so they need not know its contents.
        if (basePartOnly)
            cut.CCutBase::Serialize(ar);
        else
            cut.Serialize(ar);
    }
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetLength());
}

// Loads bytes into the cut; false when the archive was damaged.
bool Load(CCutTechAnalysis& cut, std::vector<uint8_t> bytes)
{
    // The file works directly on these bytes. They were passed by value, so the caller's copy
    // stays untouched and this one lasts as long as the file.
    CMemFile file(bytes.data(), UINT(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        cut.Serialize(ar);
    } catch (const CArchiveException&) {
        // An archive exception alone counts as damage; another exception would leave this function
        // and fail the test.
        return false;
    }
    return true;
}

// Builds the expected archive bytes by hand. The steps return the object itself, so that a whole
// group can be written as one chain.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& Int(int32_t v)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        data.insert(data.end(), p, p + 4);
        return *this;
    }
    Bytes& Byte(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& Text(const std::string& s)
    {
        // One length byte and then the characters, the archive's form for short strings. The
        // length counts bytes, not characters, and has to stay below 255.
        data.push_back(uint8_t(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // One saved indicator: a leading 1, the name, the kind and the figure id.
    Bytes& Entry(const std::string& name, int32_t kind, int32_t id) { return Int(1).Text(name).Int(kind).Int(id); }
};

// Leaves an empty file whether or not there was one before; the temporary stream closes it at
// once.
void ResetFile(const std::string& path)
{
    std::ofstream(kx::ToNativePath(path), std::ios::binary | std::ios::trunc);
}

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(kx::ToNativePath(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(CutTest, ArchiveMatchesItsBytesAndReloads)
{
    const std::string cfg = GetSysPath(4) + "AdvanceFile.cfg";
    // Emptied first, so that the layout found in it later must come from the Store below.
    ResetFile(cfg);
    MakeCut();
    // The average has no fixed id, so it is read from the pane. The other three figures of the
    // default layout have constants.
    const int32_t averageId = cut->FindFigure(kPaneIdMain) ? cut->PaneGroups()[0]->GetMemberAt(1) : 0;
    const std::vector<uint8_t> stored = Store(*cut);

    // The archive holds just the low byte of the kind, read back as a signed number, so the
    // expected value goes through the same narrowing.
    const int8_t mainKind = int8_t(kMainChartKind & 0xFF);
    Bytes expected{Store(*cut, true)};
    // After the base part come a zero byte, the period with its title, -1 and the number of panes.
    // Each pane then starts with the number of its indicators.
    expected.Byte(0).Int(6).Text("日线").Int(-1).Int(3);
    expected.Int(3).Entry("KLINE", mainKind, kPaneIdMain).Entry("MA", mainKind, averageId).Entry("净值", 1, kPaneIdNetValue);
    expected.Int(1).Entry("VOL", 1, kPaneIdVolume);
    expected.Int(1).Entry("MACD", 1, kPaneIdMacd);
    EXPECT_EQ(stored, expected.data);
    EXPECT_NE(ReadFile(cfg).find("KLINE,MA,净值;VOL;MACD;"), std::string::npos) << ReadFile(cfg);

    // Reloaded into a cut of other panes: the saved panes and fixed ids.
    MakeCutFromText("KLINE;a1;");
    ASSERT_TRUE(Load(*cut, stored));
    EXPECT_EQ(Panes(), "KLINE,MA,净值;VOL;MACD;");
    for (int32_t id : {kPaneIdMain, kPaneIdNetValue, kPaneIdVolume, kPaneIdMacd})
        EXPECT_NE(cut->FindFigure(id), nullptr) << std::hex << id;
    EXPECT_EQ(cut->GetMainFigure(), cut->FindFigure(kPaneIdMain));

    // A view linked to another keeps the settings file as it was.
    ResetFile(cfg);
    // With this flag set, storing must not write the layout text to the settings file.
    page->SetViewFlags(kViewLinked, false);
    Store(*cut);
    EXPECT_EQ(ReadFile(cfg), "");
    page->SetViewFlags(0, false);
}

TEST_F(CutTest, OneSavedGroupOfKLineAndMaGivesOnePane)
{
    MakeCut();
    Bytes bytes{Store(*cut, true)};
    // One pane with two indicators. It replaces the three default panes, and neither the net value
    // nor a second pane is added to fill up the layout.
    bytes.Byte(0).Int(6).Text("日线").Int(-1).Int(1);
    bytes.Int(2).Entry("KLINE", 52, kPaneIdMain).Entry("MA", 52, 0x7000);
    ASSERT_TRUE(Load(*cut, bytes.data));
    EXPECT_EQ(Panes(), "KLINE,MA;");
}

TEST_F(CutTest, EveryTruncationLeavesThePanes)
{
    MakeCut();
    const std::vector<uint8_t> stored = Store(*cut);
    MakeCutFromText("KLINE;a1;a2;");
    const size_t base = Store(*cut, true).size();
    // Cuts the archive at each length from the end of the base part to one byte short. Each load
    // must fail and leave the panes alone, so a load has to read everything before it replaces a
    // pane.
    for (size_t length = base; length < stored.size(); ++length) {
        EXPECT_FALSE(Load(*cut, std::vector<uint8_t>(stored.begin(), stored.begin() + std::ptrdiff_t(length))));
        // Stops at the first length that changed the panes and names it, as later lengths would
        // then fail for the same reason.
        ASSERT_EQ(Panes(), "KLINE;a1;a2;") << length;
    }
    // Counts larger than the bytes left.
    Bytes forged{Store(*cut, true)};
    forged.Byte(0).Int(6).Text("日线").Int(-1).Int(0x7FFFFFFF);
    EXPECT_FALSE(Load(*cut, forged.data));
    EXPECT_EQ(Panes(), "KLINE;a1;a2;");
}

// ---------------------------------------------------------------- layout
TEST_F(CutTest, PaneHeightsOfA900PixelCut)
{
    // The heights are exact pixel values. They add up to 900, 898 and 897, so the panes need not
    // fill the cut to the last pixel.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"KLINE;VOL;", {560, 340}},
        {"KLINE;VOL;MACD;", {600, 125, 173}},
        {"KLINE;VOL;MACD;KDJ;", {560, 112, 112, 113}},
    };
    for (const auto& [text, heights] : cases) {
        MakeCutFromText(text);
        EXPECT_EQ(PaneHeights(), heights) << text;
        const CObjectGroup* last = cut->PaneGroups().back();
        // The lowest pane carries the time axis, and the main pane must not draw it as well while
        // another pane is below.
        EXPECT_TRUE(PainterStyle(last->GetFirstMember()) & kPaneDrawsTimeAxis);
        EXPECT_FALSE(PainterStyle(kPaneIdMain) & kPaneDrawsTimeAxis);
    }
    // Deleting down to one pane hands it the time axis.
    MakeCutFromText("KLINE;VOL;");
    const int32_t volume = cut->PaneGroups()[1]->GetFirstMember();
    // With 0 as the second argument no question is asked; the result 2 means that the figure was
    // deleted.
    EXPECT_EQ(cut->DeletePane(volume, 0), 2);
    EXPECT_TRUE(PainterStyle(kPaneIdMain) & kPaneDrawsTimeAxis);
    EXPECT_EQ(PaneHeights(), std::vector<int>{900});
}

// ---------------------------------------------------------------- moves and deletes
TEST_F(CutTest, MovesOntoSplittersMergesAndSwaps)
{
    MakeCutFromText("KLINE,a1;VOL;MACD;");
    // Ids and not pointers are kept, because they still name the same figures after the moves have
    // rebuilt the panes.
    const int32_t average = cut->PaneGroups()[0]->GetMemberAt(1);
    const int32_t volume = cut->PaneGroups()[1]->GetFirstMember();
    const int32_t macd = cut->PaneGroups()[2]->GetFirstMember();
    // The bar between VOL and MACD: a1 becomes a pane above VOL.
    const auto* bar = static_cast<CDrawSplitter*>(cut->LayoutChildren()[1]);
    ASSERT_EQ(bar->GetFirstNeighbour(true), volume);
    EXPECT_EQ(cut->MovePane(average, bar->GetId(), false), 1);
    EXPECT_EQ(Panes(), "KLINE;a1;VOL;MACD;");

    // Merged into MACD's pane: its own pane goes.
    EXPECT_EQ(cut->MovePane(average, macd, false), 1);
    EXPECT_EQ(Panes(), "KLINE;VOL;MACD,a1;");
    // Insert of a lone pane swaps it with the target.
    EXPECT_EQ(cut->MovePane(volume, macd, true), 1);
    EXPECT_EQ(Panes(), "KLINE;MACD,a1;VOL;");
    // A main-chart line is never split off: it swaps panes instead.
    MakeCutFromText("KLINE,MA;VOL;");
    // MA stays with the main K-line's kind of figure, so the number of panes is still 2 after the
    // move.
    EXPECT_EQ(cut->MovePane(cut->PaneGroups()[0]->GetMemberAt(1), cut->LayoutChildren()[0]->GetId(), false), 1);
    EXPECT_EQ(cut->PaneGroups().size(), 2u);
    // A move onto itself changes nothing and returns 0, and so does the move of an id that no
    // figure has.
    EXPECT_EQ(cut->MovePane(volume, volume, false), 0);
    EXPECT_EQ(cut->MovePane(-1, volume, false), 0);

    // Upper side holding the moved figure: above the lower pane.
    MakeCutFromText("KLINE;a1,VOL;MACD;");
    // The first case above brought a1 from a pane away from the bar, and it landed above the bar's
    // upper pane. Here a1 is part of the upper pane itself, so it leaves that pane downwards and
    // VOL stays above it.
    const int32_t movedAverage = cut->PaneGroups()[1]->GetFirstMember();
    const auto* middle = static_cast<CDrawSplitter*>(cut->LayoutChildren()[1]);
    EXPECT_EQ(cut->MovePane(movedAverage, middle->GetId(), false), 1);
    EXPECT_EQ(Panes(), "KLINE;VOL;a1;MACD;");
}

TEST_F(CutTest, DeletesAskAndRefuseTheMainKLine)
{
    MakeCut();
    // The main K-line is refused without a question, as the single dialog counted further down
    // confirms.
    EXPECT_EQ(cut->DeletePane(kPaneIdMain, 0), 0);
    EXPECT_EQ(cut->DeletePane(-1, 2), 0);
    messages.answer = IDNO;
    // With 1 as the second argument the user is asked first. A no returns 0 and keeps the pane;
    // the same call after a yes returns 2.
    EXPECT_EQ(cut->DeletePane(kPaneIdVolume, 1), 0);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, "您真的确定删除？");
    EXPECT_EQ(messages.asked[0].title, "提示：");
    messages.answer = IDYES;
    EXPECT_EQ(cut->DeletePane(kPaneIdVolume, 1), 2);
    EXPECT_EQ(Panes(), "KLINE,MA,净值;MACD;");
    EXPECT_EQ(cut->LayoutChildren().size(), cut->Figures().size() - 1);
    // With 2 as the second argument even the main K-line can be deleted.
    EXPECT_EQ(cut->DeletePane(kPaneIdMain, 2), 2);
}

TEST_F(CutTest, DropTargetsOfThePanes)
{
    MakeCutFromText("KLINE;VOL;MACD;");
    const int32_t volume = cut->PaneGroups()[1]->GetFirstMember();
    const int32_t macd = cut->PaneGroups()[2]->GetFirstMember();
    const RECT mainRect = cut->FindFigure(kPaneIdMain)->Rect();
    const RECT lastRect = cut->FindFigure(macd)->Rect();
    bool insert = false;
    // Five pixels from the upper edge of the first pane, or from the lower edge of the last, ask
    // for a new pane; further inside, the pane itself is the target.
    EXPECT_EQ(cut->PaneDropTarget(100, mainRect.top + 5, macd, &insert), kDropNewTopPane);
    EXPECT_EQ(cut->PaneDropTarget(100, mainRect.top + 100, macd, &insert), kPaneIdMain);
    EXPECT_EQ(cut->PaneDropTarget(100, lastRect.bottom - 5, volume, &insert), kDropNewBottomPane);
    EXPECT_EQ(cut->PaneDropTarget(100, lastRect.top + 40, volume, &insert), macd);
    // The dragged figure's own pane is reported like another one. It is up to the move to do
    // nothing with it.
    EXPECT_EQ(cut->PaneDropTarget(100, lastRect.top + 40, macd, &insert), macd);
    // A point outside the panes has no target and gives -1.
    EXPECT_EQ(cut->PaneDropTarget(900, 5000, macd, &insert), -1);
}

TEST_F(CutTest, DraggedPanesMoveOrLeaveTheChart)
{
    MakeCutFromText("KLINE;VOL;MACD;");
    const int32_t volume = cut->PaneGroups()[1]->GetFirstMember();
    const int32_t macd = cut->PaneGroups()[2]->GetFirstMember();
    // DragPane follows the mouse by reading the window's messages itself until the button goes up.
    // The moves and the release are therefore posted before each call; without a release in the
    // queue it would keep waiting.
    const HWND window = page->m_hWnd;
    const RECT macdRect = cut->FindFigure(macd)->Rect();

    // Into MACD's pane.
    PostMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(100, macdRect.top + 40));
    PostMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(100, macdRect.top + 40));
    EXPECT_EQ(cut->DragPane(volume, 100, 650), 1);
    EXPECT_EQ(Panes(), "KLINE;MACD,VOL;");

    // Released outside the view: deleted without a question.
    messages.asked.clear();
    PostMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(100, 1500));
    PostMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(100, 1500));
    // The release at y 1500 is below the 900-pixel page. The drag then deletes the figure, and the
    // emptied dialog list shows that the user was not asked.
    EXPECT_EQ(cut->DragPane(volume, 100, 800), 1);
    EXPECT_EQ(Panes(), "KLINE;MACD;");
    EXPECT_TRUE(messages.asked.empty());

    // No movement: nothing.
    PostMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(100, 800));
    // A release without a move before it is a plain click, so the pane stays and the result is 0.
    EXPECT_EQ(cut->DragPane(macd, 100, 800), 0);
    EXPECT_EQ(Panes(), "KLINE;MACD;");
}

TEST_F(CutTest, PeriodBoxSitsAtTheBottomCornerOfTheLastPane)
{
    MakeCut();
    CDrawTechKLine* last = cut->GetAxisFigure();
    ASSERT_NE(last, nullptr);
    const RECT pane = last->Rect();
    const RECT right = cut->GetPeriodBoxRect();
    // The box is 100 wide and 20 high, set 2 pixels above the pane's lower edge and 1 pixel in
    // from its right edge.
    EXPECT_EQ(right.bottom, pane.bottom - 2);
    EXPECT_EQ(right.top, pane.bottom - 22);
    EXPECT_EQ(right.right, pane.right - 1);
    EXPECT_EQ(right.left, pane.right - 101);

    // With the scale on the left the box changes to the left corner, from the pane's left edge to
    // x 100.
    last->GetPainter()->m_dwStyle |= kPainterLeftScale;
    const RECT left = cut->GetPeriodBoxRect();
    EXPECT_EQ(left.left, pane.left);
    EXPECT_EQ(left.right, 100);
}

TEST_F(CutTest, APageMadeForThe180MinutePeriodKeepsIt)
{
    MakeCut(0x1101, 3, kPeriod180Min);
    EXPECT_EQ(cut->GetPeriod().code, kPeriod180Min);
    EXPECT_EQ(cut->GetPeriodTitle(), "180分");
    MakeCut(0x1101, 3, 11);
    EXPECT_EQ(cut->GetPeriod().code, kPeriodDay) << "an unknown period is the day period";
}

// ---------------------------------------------------------------- overlays
TEST_F(CutTest, OverlayLimitsNumbersAndPercentQuestion)
{
    MakeCut();
    GiveMainBars(60);
    const StockCodeInfo a = MakeStock(0x1101, "600001");
    const StockCodeInfo b = MakeStock(0x1101, "600002");
    const StockCodeInfo c = MakeStock(0x1101, "600003");
    const StockCodeInfo d = MakeStock(0x1101, "600004");

    // A no to the question adds the overlay all the same; only the coordinates stay normal.
    messages.answer = IDNO;
    EXPECT_EQ(cut->AddOverlay(&a, kPaneIdMain, "KLINE", 0), 0);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, "是否切换到百分比坐标?");
    EXPECT_TRUE(PainterStyle(kPaneIdMain) & kPaneNormalCoordinates);
    // Valid until the overlay is deleted further down; the list owns the stock.
    const auto* first = cut->Stocks()[1].get();
    EXPECT_EQ(first->number, 1);
    EXPECT_TRUE(first->figure->TestFlags(kFigureOverlay));
    EXPECT_TRUE(cut->PaneGroups()[0]->Contains(first->figure->GetId()));
    EXPECT_TRUE(cut->HasOverlay());

    messages.asked.clear();
    EXPECT_EQ(cut->AddOverlay(&a, kPaneIdMain, "KLINE", 0), -1);  // already shown: nothing asked
    EXPECT_TRUE(messages.asked.empty());

    EXPECT_EQ(cut->AddOverlay(&b, kPaneIdMain, "KLINE", 0), 0);
    EXPECT_EQ(cut->AddOverlay(&c, kPaneIdMain, "KLINE", 0), 0);
    messages.asked.clear();
    // Three overlays beside the main stock are the limit. The fourth is refused with -1 and a
    // notice.
    EXPECT_EQ(cut->AddOverlay(&d, kPaneIdMain, "KLINE", 0), -1);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, "超出最大叠加支数，不能再叠加！");
    EXPECT_EQ(messages.asked[0].title, "叠加提示");

    // Deleting overlay 1's figure frees its number.
    EXPECT_EQ(cut->DeletePane(cut->Stocks()[1]->figure->GetId(), 0), 2);
    EXPECT_EQ(cut->Stocks().size(), 3u);
    EXPECT_EQ(cut->AddOverlay(&d, kPaneIdMain, "KLINE", 0), 0);
    // The new overlay takes the free number 1 but stands last in the list, so a number is not a
    // list position.
    EXPECT_EQ(cut->Stocks().back()->number, 1);

    // With a pending linked stock one place stays free for it.
    cut->RemoveOverlayFigures();
    EXPECT_EQ(cut->Stocks().size(), 1u);
    cut->SetPendingLinkedStock(&d);
    EXPECT_EQ(cut->AddOverlay(&a, kPaneIdMain, "KLINE", 0), 0);
    EXPECT_EQ(cut->AddOverlay(&b, kPaneIdMain, "KLINE", 0), 0);
    // With d pending, a and b fill the two open places and c is refused. The third place is kept
    // for d itself, which is why the next call succeeds.
    EXPECT_EQ(cut->AddOverlay(&c, kPaneIdMain, "KLINE", 0), -1);
    EXPECT_EQ(cut->AddOverlay(&d, kPaneIdMain, "KLINE", 0), 0);
}

TEST_F(CutTest, CompiledFormulasHandEveryStockItsRecordsAgain)
{
    MakeCut();
    GiveMainBars(60);
    const StockCodeInfo a = MakeStock(0x1101, "600001");
    messages.answer = IDNO;
    ASSERT_EQ(cut->AddOverlay(&a, kPaneIdMain, "KLINE", 0), 0);
    OverlayStock& overlay = *cut->Stocks()[1];
    // Fifty bars against the main stock's sixty, so the overlay is not aligned when the message
    // arrives.
    LoadBars(overlay, GenerateBars(50, 3100));
    cut->OnViewMessage(page.get(), g_msgCompileUpdateData, 0);
    const auto* figure = static_cast<const CDrawTechKLine*>(overlay.figure);
    EXPECT_EQ(overlay.count, 60);  // aligned to the main stock's dates
    // Aligning may put the records in a new place. The figures hold bare pointers to them, so each
    // must be given the current address or it would draw from released memory.
    EXPECT_EQ(figure->GetRecords(), overlay.records.get());
    EXPECT_EQ(cut->FindFigure(kPaneIdMain)->GetRecords(), cut->Stocks()[0]->records.get());
}

TEST_F(CutTest, PercentCoordinatesGoBackWithTheLastOverlay)
{
    MakeCut();
    GiveMainBars(60);
    const StockCodeInfo a = MakeStock(0x1101, "600001");
    // A yes switches the main figure and the overlay's figure to percent coordinates, which shows
    // as the normal-coordinates bit being off in both.
    messages.answer = IDYES;
    ASSERT_EQ(cut->AddOverlay(&a, kPaneIdMain, "KLINE", 0), 0);
    EXPECT_FALSE(PainterStyle(kPaneIdMain) & kPaneNormalCoordinates);
    EXPECT_FALSE(cut->Stocks()[1]->figure->GetPainter()->m_dwStyle & kPaneNormalCoordinates);
    // Percent is there for comparing, so with the last overlay gone the main figure returns to
    // normal coordinates by itself.
    cut->RemoveOverlayFigures();
    EXPECT_TRUE(PainterStyle(kPaneIdMain) & kPaneNormalCoordinates);
}

TEST_F(CutTest, DayDataRequestCountsAndBytes)
{
    // Bars times 12, kept between 960 and 32000: 100 gives 1200, 20 would give 240 and is raised
    // to 960, and 3000 would give 36000 and is cut to 32000. For 6000 the product 72000 does not
    // fit in 16 bits, so the cut must come before the narrowing.
    const std::pair<int32_t, uint16_t> counts[] = {{20, 960}, {3000, 32000}, {6000, 32000}, {100, 1200}};
    for (const auto& [bars, base] : counts)
        EXPECT_EQ(DayDataBaseBars(bars, 12), base) << bars;

    MakeCut(0x1101, 3, 5);  // 60 minutes: 12 five-minute bars each
    cut->RequestParams().barCount = 960;
    cut->RequestParams().start = 40;
    const std::vector<uint8_t> request = cut->BuildDayDataRequest(&stock.code, 7, false);
    const uint32_t key = cut->GetRequesterKey();
    // Numbers are stored low byte first. The argument 7 is at 2, the requester key at 4, the stock
    // code at 8 and again at 32. The 12 base bars for each bar are at 20, the start of 40 at 24,
    // and the bar count of 960 at 28 as C0 03.
    const uint8_t expected[44] = {
        0x02, 0x04, 7, 0, uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24),
        0x01, 0x11, '6', '0', '0', '0', '0', '0', 3, 0, 0x80, 0,
        12, 0, 0, 0, 40, 0, 0, 0, 0xC0, 0x03, 48, 0,
        0x01, 0x11, '6', '0', '0', '0', '0', '0', 0, 0, 0, 0};
    ASSERT_EQ(request.size(), 44u);
    EXPECT_EQ(std::memcmp(request.data(), expected, 44), 0);
    EXPECT_EQ(cut->RequestParams().code, stock.code);
}

TEST_F(CutTest, MembersOfAPaneFollowEachOtherOnTheTitleLine)
{
    PaneDescriptions panes = ParsePaneLayout("KLINE,MA;VOL;");
    cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 900, 700}, page.get(), &stock, 4, 6, 0, 0, &panes);
    GiveMainBars(120);
    HandEveryFigureItsRecords();
    CDrawTechKLine* main = cut->FindFigure(kPaneIdMain);
    CDrawTechKLine* average = cut->FindFigure(cut->PaneGroups().front()->Members().at(1));
    const COLORREF background = GetChartColorItem(4)->m_color;
    kxfigtest::Canvas canvas(900, 700, background);
    for (CDrawTechKLine* figure : {main, average}) {
        // The cursor is put on 119, the last of the 120 bars, so that there are values to print.
        // Both figures are drawn, in the order of the pane, before their text rectangles are read.
        figure->SetCursorIndex(119, page.get(), nullptr);
        figure->Draw(&canvas.dc, nullptr);
    }
    const RECT first = main->GetValueTextRect();
    const RECT second = average->GetValueTextRect();
    EXPECT_GT(first.right, first.left + 20);
    // The second member's text begins exactly where the first one's ends, so the two neither
    // overlap nor leave a gap. The 20 pixels asked for on both sides of this check rule out empty
    // rectangles.
    EXPECT_EQ(second.left, first.right);
    EXPECT_GT(second.right, second.left + 20);

    // A cursor move redraws the second member's values only.
    const int untouched = canvas.Count(first, background);
    average->SetCursorIndex(100, page.get(), nullptr);
    average->DrawCursorValues(&canvas.dc, 0);
    EXPECT_EQ(canvas.Count(first, background), untouched);
}

TEST_F(CutTest, OverlaidIndexInPercentCoordinatesAsATraderSeesIt)
{
    stock = MakeStock(0x1101, "600000");
    std::strcpy(stock.name, "蒲帆银行");
    PaneDescriptions panes = ParsePaneLayout("KLINE,MA;VOL;MACD;KDJ;");
    const int width = 900;
    const int height = 700;
    cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, width, height}, page.get(), &stock, 4, 6, 0, 0, &panes);
    GiveMainBars(120);
    messages.answer = IDYES;
    const StockCodeInfo index = MakeStock(0x1100, "1A0001");
    ASSERT_EQ(cut->AddOverlay(&index, kPaneIdMain, "KLINE", 0), 0);
    OverlayStock& overlay = *cut->Stocks()[1];
    // The index on the same dates, a quarter wave later, so the two differ.
    const std::vector<DayRecord> mainBars = GenerateBars(120, 10500);
    // Makes 150 bars and drops the first 30, which leaves 120 with a shifted wave. They then take
    // the main bars' dates one by one, so aligning the overlay finds a match for each bar.
    std::vector<DayRecord> indexBars = GenerateBars(150, 3100);
    indexBars.erase(indexBars.begin(), indexBars.begin() + 30);
    for (size_t i = 0; i < indexBars.size(); ++i)
        indexBars[i].date = mainBars[i].date;
    LoadBars(overlay, indexBars);
    HandEveryFigureItsRecords();
    RECT own{0, 0, width, height};
    // Placed and bounded after the records were handed over, since the value range depends on
    // them.
    cut->MoveTo(&own, page.get());
    cut->RecalcBounds();
    // The stock change names the panes; here the test does.
    cut->FindFigure(kPaneIdMain)->SetIndicatorName("蒲帆银行");
    overlay.figure->SetIndicatorName("上证指数");
    for (CKxBase* child : cut->Figures())
        static_cast<CDrawTechKLine*>(child)->SetCursorIndex(119, page.get(), nullptr);

    kxfigtest::Canvas canvas(width, height, GetChartColorItem(4)->m_color);
    // The layout children, which are the splitters, are drawn first and the panes after them,
    // member by member in the order of each group.
    for (CKxBase* child : cut->LayoutChildren())
        static_cast<CKxDrawObj*>(child)->Draw(&canvas.dc, nullptr);
    for (const CObjectGroup* group : cut->PaneGroups())
        for (int32_t id : group->Members())
            cut->FindFigure(id)->Draw(&canvas.dc, nullptr);
    const std::string path = kx::GetProgramFolder() + "kline-overlay.png";
    // The picture stays in the program folder for a person to look at; the test itself checks only
    // that it could be written.
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));

    // The overlay's figure has joined the main pane as its third member. Both are still listed as
    // KLINE, since the names set above do not reach the layout text.
    EXPECT_EQ(Panes(), "KLINE,MA,KLINE;VOL;MACD;KDJ;");
    EXPECT_FALSE(PainterStyle(kPaneIdMain) & kPaneNormalCoordinates);
    EXPECT_LT(cut->GetLowerBound(), cut->GetUpperBound());
}

}  // namespace
}  // namespace kxklinetest
