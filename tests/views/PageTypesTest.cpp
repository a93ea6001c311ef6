// The page types' own behaviour: the technical page's tab strips, the
// compare page's chart kinds, the keys the wizard forwards to a table page
// and the information page's messages and close request.
#include "ViewsTestSupport.h"

#include <DrawRBigQuote.h>
#include <ExchangeRecords.h>
#include <KxChildFrame.h>
#include <QuorCoolTab.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <TableBaseWnd.h>
#include <ViewQuote.h>
#include <ViewSpecial.h>
#include <ViewTablePages.h>
#include <ViewXKxSmall.h>

#include <commlet/Commlet.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// The last two numbers of a share class are its first index and count in the list of securities.
// {1, 2} covers 600000 and 600004, and {3, 1} covers 900901; adding a security means adjusting
// these ranges.
std::vector<uint8_t> TwoShareClassesBlock()
{
    return BuildMarketBlock(0x1100, "上海", 20240102,
                            {{"上证指数", 0x1100, 0, 1}, {"上证A股", 0x1101, 1, 2}, {"上证B股", 0x1102, 3, 1}},
                            {{"000001", "上证指数", 0x1100},
                             {"600000", "蒲帆银行", 0x1101},
                             {"600004", "碧源机场", 0x1101},
                             {"900901", "云赛B股", 0x1102}});
}

// The period in value1 is 6, the daily one; a caller that needs a table item overwrites it, as
// AttachTable does.
PageItem ChartItem(int32_t kind, uint16_t marketType, const char* code)
{
    PageItem item{};
    item.value0 = kind;
    item.value1 = 6;
    item.code = MakeCode(marketType, code);
    return item;
}

// The chosen object is program-wide state, so TearDown clears it before the pending requests are
// finished and the markets released; otherwise the wizard text of one test would reach the next.
class PageTypes : public ::testing::Test {
protected:
    void SetUp() override { ApplyFreshBlock(TwoShareClassesBlock()); }
    void TearDown() override
    {
        SetChosenObject(nullptr);
        kxviewstest::FinishPendingRequests();
        ReleaseAllMarkets();
    }
    kxviewstest::HostHooksScope scope;
};

TEST_F(PageTypes, TheTechnicalStripKeepsItsItemsWithinAMarketClassAndRefillsForAnother)
{
    // The strip alone, without the K-line region the program's start-up registers.
    kxviewstest::CutFactoryScope noKLineRegion{kCutTechAnalysis, nullptr};
    // The page is opened after the factory override and closed before it ends, so it is built
    // without the K-line region.
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewQuote)};
    auto* view = dynamic_cast<CViewQuote*>(page.view);
    ASSERT_NE(view, nullptr);
    const PageItem first = ChartItem(105, 0x1101, "600000");
    view->ShowStockPage(&first, true, false, 0, 0, false);
    CQuorCoolTab* strip = view->FindTabStrip(105);
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->LinkedStrip(), nullptr);
    // A marker the fill never makes shows whether the strip was refilled.
    strip->InsertItem(0, -1, "标记", 0, nullptr);
    // The count includes the marker, so an unchanged count later means that nothing was added or
    // removed.
    const int filled = strip->GetItemCount();
    // A selection is made on purpose, so that the -1 below shows that showing another security
    // clears it even when the items stay.
    strip->SetCurSel(1);

    // 600004 has the same market type as 600000, 0x1101, so the strip and its items are kept.
    const PageItem sameClass = ChartItem(105, 0x1101, "600004");
    view->ShowStockPage(&sameClass, true, false, 0, 0, false);
    EXPECT_EQ(view->FindTabStrip(105), strip);
    EXPECT_EQ(strip->GetItemCount(), filled);
    EXPECT_GE(strip->FindItemByText("标记"), 0);
    EXPECT_EQ(strip->GetCurSel(), -1);

    // Market type 0x1102 forces a refill: the marker disappears, but the strip object itself
    // remains the same.
    const PageItem otherClass = ChartItem(105, 0x1102, "900901");
    view->ShowStockPage(&otherClass, true, false, 0, 0, false);
    EXPECT_EQ(strip->FindItemByText("标记"), -1);
    EXPECT_EQ(view->GetCoolTab(), strip);
}

TEST_F(PageTypes, TheStarFieldAndGannPagesTabsAreTheStockPageCommands)
{
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewQuote)};
    auto* view = dynamic_cast<CViewQuote*>(page.view);
    ASSERT_NE(view, nullptr);
    for (const int16_t kind : {114, 116}) {
        const PageItem item = ChartItem(kind, 0x1101, "600000");
        view->ShowStockPage(&item, true, false, 0, 0, false);
        CQuorCoolTab* strip = view->FindTabStrip(kind);
        ASSERT_NE(strip, nullptr) << kind;
        // Each text is looked up by itself, so neither the order of the tabs nor additional ones
        // matter here.
        for (const char* text : {"分时走势", "技术分析", "个股资料", "所属板块...", "备忘录...", "到板块..."})
            EXPECT_GE(strip->FindItemByText(text), 0) << kind << " " << text;
    }
}

TEST_F(PageTypes, TheComparePageShowsAnIndexOnKind36AndAStockOn105)
{
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewCompare)};
    ASSERT_NE(page.view, nullptr);
    const struct {
        uint16_t marketType;
        const char* code;
        int32_t kind;
    } cases[] = {{0x1100, "000001", 36}, {0x1101, "600000", 105}};
    for (const auto& c : cases) {
        // The item asks for kind 96, which the page replaces by 36 or 105 according to the market
        // type; reading the kind back shows the replacement.
        const PageItem item = ChartItem(96, c.marketType, c.code);
        page.view->ShowStockPage(&item, true, false, 0, 0, false);
        EXPECT_EQ(page.view->GetPageItem()->value0, c.kind) << c.code;
    }
}

// What a table page does with a key: given to its grid or to the page's
// own key handling.
struct KeyTrace {
    // Grid keys are kept with their lParam because the forwarding marker has to arrive with them.
    std::vector<std::pair<UINT, LPARAM>> gridKeys;
    std::vector<UINT> pageKeys;
};

class TracingReport : public CViewReport {
    DECLARE_DYNCREATE(TracingReport)
public:
    // The page is created through its runtime class, so the trace is static to be reachable from
    // the test. It outlives the page, and a test must reset it before sending keys.
    static KeyTrace trace;
    // Records the key in place of the grid, so the routing can be tested without a real grid
    // taking it.
    LRESULT SendToTableGrid(UINT, WPARAM key, LPARAM lParam) override
    {
        trace.gridKeys.emplace_back(static_cast<UINT>(key), lParam);
        return 1;
    }
    int HandleKey(UINT key, UINT, UINT) override
    {
        trace.pageKeys.push_back(key);
        return 1;
    }
};
IMPLEMENT_DYNCREATE(TracingReport, CViewReport)
KeyTrace TracingReport::trace;

// Same recording as TracingReport for the detail page, with a trace of its own so that the two do
// not mix.
class TracingDetail : public CViewDetail {
    DECLARE_DYNCREATE(TracingDetail)
public:
    static KeyTrace trace;
    LRESULT SendToTableGrid(UINT, WPARAM key, LPARAM lParam) override
    {
        trace.gridKeys.emplace_back(static_cast<UINT>(key), lParam);
        return 1;
    }
    int HandleKey(UINT key, UINT, UINT) override
    {
        trace.pageKeys.push_back(key);
        return 1;
    }
};
IMPLEMENT_DYNCREATE(TracingDetail, CViewDetail)
KeyTrace TracingDetail::trace;

// Stands in for the wizard: the text becomes the chosen object, which decides what the next
// forwarded Enter means.
void ChooseWizardText(const std::string& text)
{
    DragDataRecord record;
    record.SetText(text);
    SetChosenObject(&record);
}

// Gives the view a real table window. The table stays the caller's, who must destroy its window,
// and the function has to return void because ASSERT_TRUE leaves it with a plain return.
void AttachTable(CTableBaseWnd& table, CViewCutPage& view)
{
    PageItem item = ChartItem(130, 0x1101, "600000");
    item.value1 = 0x8100;
    ASSERT_TRUE(table.Create(&item, CRect(0, 0, 200, 100), &view, 4001));
    view.SetTableWindow(&table);
}

TEST_F(PageTypes, EnterWithTheWizardsNumberSendsTheFunctionKeyToTheTable)
{
    kxviewstest::OpenPage page{RUNTIME_CLASS(TracingDetail)};
    ASSERT_NE(page.view, nullptr);
    // Keys are routed only while a page frame is active, so the hook names this page's frame.
    scope.hooks().activeChildFrame = [&] { return static_cast<CWnd*>(page.frame); };
    CTableBaseWnd table;
    AttachTable(table, *page.view);
    KeyTrace& trace = TracingDetail::trace;
    trace = {};

    ChooseWizardText("03");
    // The marker in lParam tells an Enter forwarded by the wizard from one typed on the page. With
    // "03" chosen it becomes F3 for the grid, and the page's own handler sees nothing.
    page.view->SendMessage(WM_KEYDOWN, VK_RETURN, kForwardedKeyMarker);
    ASSERT_EQ(trace.gridKeys.size(), 1u);
    EXPECT_EQ(trace.gridKeys[0], std::make_pair(UINT(VK_F3), kForwardedKeyMarker));
    EXPECT_TRUE(trace.pageKeys.empty());

    // Other short texts, and keys without the marker, are the page's own.
    ChooseWizardText("06");
    // On the detail page "06" is no function key number, so Enter stays an Enter and goes to the
    // page; the plain F3 goes there too because it lacks the marker.
    page.view->SendMessage(WM_KEYDOWN, VK_RETURN, kForwardedKeyMarker);
    page.view->SendMessage(WM_KEYDOWN, VK_F3, 0);
    EXPECT_EQ(trace.gridKeys.size(), 1u);
    EXPECT_EQ(trace.pageKeys, (std::vector<UINT>{VK_RETURN, VK_F3}));
    // The table is a local object, so its window is destroyed here, while the page that is its
    // parent still exists.
    table.DestroyWindow();
}

TEST_F(PageTypes, OnTheReportPageSevenIsIgnoredAndOneToSixAreF1ToF6)
{
    kxviewstest::OpenPage page{RUNTIME_CLASS(TracingReport)};
    ASSERT_NE(page.view, nullptr);
    scope.hooks().activeChildFrame = [&] { return static_cast<CWnd*>(page.frame); };
    KeyTrace& trace = TracingReport::trace;
    trace = {};

    // "07" is swallowed: neither the grid nor the page's handler receives a key.
    ChooseWizardText("07");
    page.view->SendMessage(WM_KEYDOWN, VK_RETURN, kForwardedKeyMarker);
    EXPECT_TRUE(trace.gridKeys.empty());
    EXPECT_TRUE(trace.pageKeys.empty());

    // The digit selects the function key, so "05" arrives at the grid as F5.
    ChooseWizardText("05");
    page.view->SendMessage(WM_KEYDOWN, VK_RETURN, kForwardedKeyMarker);
    ASSERT_EQ(trace.gridKeys.size(), 1u);
    EXPECT_EQ(trace.gridKeys[0].first, UINT(VK_F5));

    // A security code is not a function key number, so the Enter itself is handed to the page.
    ChooseWizardText("600000");
    page.view->SendMessage(WM_KEYDOWN, VK_RETURN, kForwardedKeyMarker);
    EXPECT_EQ(trace.pageKeys, std::vector<UINT>{VK_RETURN});

    // Without an active page frame nothing is routed.
    scope.hooks().activeChildFrame = [] { return static_cast<CWnd*>(nullptr); };
    ChooseWizardText("05");
    page.view->SendMessage(WM_KEYDOWN, VK_RETURN, kForwardedKeyMarker);
    // The count is still the 1 from the first "05", so the same text and key had no effect on the
    // grid this time.
    EXPECT_EQ(trace.gridKeys.size(), 1u);
}

TEST_F(PageTypes, TheReportCaptionIsTheTablesTitleOrOneBlank)
{
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewReport)};
    ASSERT_NE(page.view, nullptr);
    std::string caption;
    // No table was attached to this page, so there is no title to take and the caption is one
    // blank, not an empty string.
    page.view->GetCaptionText(caption);
    EXPECT_EQ(caption, " ");
}

// ---------------------------------------------------------------- the information page

class TracingSpecial : public CViewSpecial {
    DECLARE_DYNCREATE(TracingSpecial)
public:
    static KeyTrace trace;
    // Characters are kept apart from the keys, so that a WM_CHAR handled as a key press would show
    // up in the wrong list.
    static std::vector<UINT> characters;
    int HandleKey(UINT key, UINT, UINT) override
    {
        trace.pageKeys.push_back(key);
        return 1;
    }
    void OnChar(UINT character, UINT, UINT) override { characters.push_back(character); }
};
IMPLEMENT_DYNCREATE(TracingSpecial, CViewSpecial)
KeyTrace TracingSpecial::trace;
std::vector<UINT> TracingSpecial::characters;

// The module's message record: the message at byte 6, its parameters at
// bytes 10 and 14.
std::array<uint8_t, 18> ModuleMessage(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    // The 18 bytes end with the second parameter, 14 + 4; the first six bytes stay zero.
    std::array<uint8_t, 18> record{};
    // The offsets 6, 10 and 14 are not multiples of four, so the values are copied bytewise
    // instead of being written through a uint32_t pointer.
    std::memcpy(record.data() + 6, &message, 4);
    std::memcpy(record.data() + 10, &wParam, 4);
    std::memcpy(record.data() + 14, &lParam, 4);
    return record;
}

TEST_F(PageTypes, TheInformationModuleSendsEscAndCharactersBackToThePage)
{
    kxviewstest::OpenPage page{RUNTIME_CLASS(TracingSpecial)};
    auto* view = dynamic_cast<TracingSpecial*>(page.view);
    ASSERT_NE(view, nullptr);
    TracingSpecial::trace = {};
    TracingSpecial::characters.clear();
    // The messages are WM_KEYDOWN (256) with Esc and Enter, WM_CHAR (258) and WM_MOUSEMOVE (512).
    // Answer 1 means that the page took the message, 0 that it did not.
    const struct {
        uint32_t message;
        uint32_t wParam;
        LRESULT answer;
    } cases[] = {{256, 27, 1}, {256, 13, 0}, {258, 'a', 1}, {512, 0, 0}};
    for (const auto& c : cases) {
        auto record = ModuleMessage(c.message, c.wParam, 0);
        EXPECT_EQ(view->OnCommData(0, reinterpret_cast<LPARAM>(record.data())), c.answer) << c.message;
    }
    // Enter was sent as a key as well but must not appear, so Esc is the single key in the trace.
    EXPECT_EQ(TracingSpecial::trace.pageKeys, std::vector<UINT>{VK_ESCAPE});
    EXPECT_EQ(TracingSpecial::characters, std::vector<UINT>{'a'});
    std::string caption = "x";
    view->GetCaptionText(caption);
    // This page clears the caption entirely, unlike the report page, which leaves one blank.
    EXPECT_EQ(caption, "");
}

// Each test decides for itself whether the module file exists. SetUp removes it together with the
// old log, and TearDown removes it again so that later pages do not find it.
class InformationModule : public PageTypes {
protected:
    void SetUp() override
    {
        PageTypes::SetUp();
        kx::DeleteFilePath(modulePath);
        kx::DeleteFilePath(logPath);
        // The variable gives the fake module the log's path in native form, and it has to be set
        // before a page is opened.
        setenv("KX_FAKE_NEWS_LOG", kx::ResolveNativePath(logPath).c_str(), 1);
    }
    void TearDown() override
    {
        kx::DeleteFilePath(modulePath);
        unsetenv("KX_FAKE_NEWS_LOG");
        PageTypes::TearDown();
    }
    const std::string modulePath = kx::GetProgramFolder() + "libQuorNewsDll.so";
    const std::string logPath = kx::GetProgramFolder() + "news-module.log";
};

TEST_F(InformationModule, WithoutTheModuleThePageClosesNormally)
{
    {
        kxviewstest::OpenPage page{RUNTIME_CLASS(CViewSpecial)};
        ASSERT_NE(page.view, nullptr);
        page.frame->DestroyWindow();
    }
    // The inner block ends the page's life before the check, so a log written during closing would
    // be noticed too.
    EXPECT_FALSE(kx::FileExists(logPath));
}

TEST_F(InformationModule, ClosingThePageSendsTheModuleOneCloseRequest)
{
    // The module must be in place before the page opens; without the copy the page would run as in
    // the test above.
    ASSERT_TRUE(kx::CopyFilePath(kx::GetProgramFolder() + "fakes\\libFakeNewsDll.so", modulePath, false));
    {
        kxviewstest::OpenPage page{RUNTIME_CLASS(CViewSpecial)};
        ASSERT_NE(page.view, nullptr);
        page.frame->DestroyWindow();
    }
    // The whole content of the log is compared, so a second close request that added a line would
    // fail the test.
    EXPECT_EQ(ReadBytes(logPath), "size=0 value=2 owned=0 context=1 code=0\n");
}

}  // namespace

namespace {

TEST_F(PageTypes, TheBigNumberPageShowsItsSecurityInTheProgramsBigQuotePanel)
{
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewXKxSmall)};
    auto* view = dynamic_cast<CViewXKxSmall*>(page.view);
    ASSERT_NE(view, nullptr);
    // The cast checks the panel's type as well as its presence: a panel of another class also
    // gives null here.
    auto* panel = dynamic_cast<CDrawRBigQuote*>(view->GetPanel());
    ASSERT_NE(panel, nullptr) << "the start-up's factory made no big-quote panel";
    EXPECT_EQ(view->GetMainObject(), panel);

    const StockCode code = MakeCode(0x1101, "600004");
    EXPECT_EQ(view->ShowStock(GetStock(&code, false), 0, nullptr, nullptr), TRUE);
    // The page item and the panel each hold a security of their own, so both are checked after the
    // one ShowStock call.
    EXPECT_EQ(view->GetPageItem()->code.GetCodeString(), "600004");
    ASSERT_NE(panel->GetStock(), nullptr);
    EXPECT_EQ(panel->GetStock()->code.GetCodeString(), "600004");
    // Starting from -1 shows that the length comes from MakeRequest and is not a leftover value.
    int16_t length = -1;
    PacketBuffer packet = view->MakeRequest(1, &length, 0, 0, nullptr, nullptr);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(length, 28) << "the quote request of the security";
}

}  // namespace
