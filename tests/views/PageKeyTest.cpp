// The page's hot-key actions that edit its record, the keyboard wizard's
// input and the key handler.
#include "PageTestViews.h"
#include "ViewsTestSupport.h"

#include <CutPageBox.h>
#include <GridTableKeys.h>
#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Tests key actions on an open page. Show writes a PageItem, a handler runs, and Kind, Parameter
// and Code read the record back. Wizard text travels through the chosen-object record, which is
// filled just before the handler runs. Some actions open a report instead of changing the page,
// and those tests fetch that report's view and look at its own record. Tear-down clears the chosen
// object and finishes pending requests before it releases the markets.
class PageKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"000001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101}}));
        ASSERT_NE(page.view, nullptr);
    }
    void TearDown() override
    {
        SetChosenObject(nullptr);
        kxviewstest::FinishPendingRequests();
        ReleaseAllMarkets();
    }
    void Show(int32_t kind, int32_t parameter, uint16_t marketType = 0x1101, const char* code = "600000")
    {
        PageItem item{};
        item.value0 = kind;
        item.value1 = parameter;
        item.code = MakeCode(marketType, code);
        page.view->SetPageItem(&item);
    }
    int32_t Kind() const { return page.view->GetPageItem()->value0; }
    int32_t Parameter() const { return page.view->GetPageItem()->value1; }
    std::string Code() const { return page.view->GetPageItem()->code.GetCodeString(); }
    int32_t Wizard(const std::string& text)
    {
        DragDataRecord record;
        record.SetText(text);
        SetChosenObject(&record);
        return page.view->OnHotKeyAction10(nullptr);
    }

    kxviewstest::HostHooksScope scope;
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewCutPage)};
};

TEST_F(PageKeys, PeriodKeysShowTheKLineWithTheirPeriod)
{
    // F8 on a minute page is the toggle: the daily chart, not the next period.
    Show(96, 0x01000030);
    EXPECT_EQ(page.view->OnHotKeyNextPeriod(nullptr, 1, 0), 1);
    EXPECT_EQ(Kind(), 105);
    // Read by bytes: the leading 0x01 is kept, the next byte becomes 0x03, and the low byte
    // changes from 0x30 to period 6.
    EXPECT_EQ(Parameter(), 0x01030006);

    Show(96, 0x01000030);
    EXPECT_EQ(page.view->OnHotKeyPrevPeriod(nullptr, 1, 0), 1);
    EXPECT_EQ(Kind(), 105);
    EXPECT_EQ(Parameter() & 0xFF, 1);

    // A splitter that hands the key back names the period in the flags.
    Show(105, 6);
    // With this message as the second argument the third is taken as the period itself, so 6
    // becomes 9. The ordinary call below steps from 6 to 7.
    EXPECT_EQ(page.view->OnHotKeyNextPeriod(nullptr, g_msgQuorParentMsg, 9), 1);
    EXPECT_EQ(Parameter() & 0xFF, 9);
    Show(105, 6);
    EXPECT_EQ(page.view->OnHotKeyNextPeriod(nullptr, 1, 0), 1);
    EXPECT_EQ(Parameter() & 0xFF, 7);

    // A linked view's chart flags are the whole high half 1.
    Show(105, 0x05020006);
    page.view->SetViewFlags(2, false);
    page.view->OnHotKeyPrevPeriod(nullptr, 1, 0);
    // The old high half 0x0502 is replaced as a whole by 0x0001, and the period steps back from 6
    // to 5.
    EXPECT_EQ(Parameter(), 0x00010005);
}

TEST_F(PageKeys, TheToggleGoesBetweenTrendAndDailyByPageKind)
{
    struct Row {
        int32_t kind;
        int32_t parameter;
        int32_t answer;
        int32_t newKind;
        int32_t newParameter;
    };
    // Towards a K-line the low byte becomes 6 and the high half 3, while the second byte stays:
    // 0x0100 gives 0x00030106. Towards the trend, kind 96, only the low byte changes, to 0x30:
    // 0x1234 gives 0x1230. Kinds 130 and 24 answer 0 and keep their record.
    const Row rows[] = {
        {17, 0, 1, 36, 0x00030006},
        {40, 0x0100, 1, 36, 0x00030106},
        {80, 0x1234, 1, 96, 0x1230},
        {114, 0x0200, 1, 96, 0x0230},
        {96, 0x30, 1, 105, 0x00030006},
        {130, 0x8100, 0, 130, 0x8100},
        {24, 0, 0, 24, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        Show(row.kind, row.parameter);
        EXPECT_EQ(page.view->OnHotKeyToggleTrendDaily(nullptr), row.answer);
        EXPECT_EQ(Kind(), row.newKind);
        EXPECT_EQ(Parameter(), row.newParameter);
    }
}

TEST_F(PageKeys, OwnBlockOpensTheReportOfTheOwnBlock)
{
    Show(96, 0x30);
    EXPECT_EQ(page.view->OnHotKeyOwnBlock(nullptr), 1024);
    CKxChildFrame* frame = shellpages::OpenPageByType(26201, TRUE);
    auto* report = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetPageItem()->value0, 130);
    EXPECT_EQ(report->GetPageItem()->value1, 0x8300);
    EXPECT_EQ(report->GetPageItem()->GetName(), "自选板块");
    EXPECT_EQ(report->GetPageItem()->code.marketType, 0x1102);
    EXPECT_EQ(Kind(), 96) << "the page that asked keeps its record";

    // The answer does not hang on the minute page used above: kind 1 gives the same one.
    Show(1, 0);
    EXPECT_EQ(page.view->OnHotKeyOwnBlock(nullptr), 1024);
}

TEST_F(PageKeys, WizardInputOpensPagesAndShowsSecurities)
{
    Show(105, 6);
    // The typed text is matched as text, not as a number: 0, 01 and 02 lead to three different
    // answers.
    EXPECT_EQ(Wizard("0"), 30331);
    EXPECT_EQ(Wizard("8"), 0) << "no page has hot key 8";
    EXPECT_EQ(Wizard("01"), 241);
    EXPECT_EQ(Wizard("02"), 242);
    EXPECT_EQ(GetChosenObject().text[0], '\0') << "the wizard's record is used up";

    // Number 61 is the first ranking report of the page registry.
    EXPECT_EQ(Wizard("61"), 66);
    CKxChildFrame* frame = shellpages::OpenPageByType(26201, TRUE);
    auto* report = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetPageItem()->value0, 272);
    EXPECT_EQ(report->GetPageItem()->value1, 0x140);

    // A stock on a K-line page stays a K-line; an index gets the index K-line.
    Show(105, 6, 0x1100, "000001");
    // These calls build on each other, each starting from the page the last one left: index
    // K-line, then stock with kind 105, then index again with kind 36.
    EXPECT_EQ(Wizard("600000"), 1);
    EXPECT_EQ(Kind(), 105);
    EXPECT_EQ(Code(), "600000");
    EXPECT_EQ(Wizard("000001"), 1);
    EXPECT_EQ(Kind(), 36);
    EXPECT_EQ(Code(), "000001");
    // On a minute page a stock shows as its minute trend.
    Show(17, 0, 0x1100, "000001");
    EXPECT_EQ(Wizard("600000"), 1);
    EXPECT_EQ(Kind(), 96);
    // 48 is 0x30, the same low byte the toggle sets when it goes to the trend.
    EXPECT_EQ(Parameter(), 48);
    EXPECT_EQ(Wizard("NOSUCH"), 0);
}

TEST_F(PageKeys, ABlockTypedInTheWizardOpensItsBlockReport)
{
    const std::vector<uint8_t> block =
        BuildMarketBlock(0x1400, "板块", 20240102, {{"行业", 0x1401, 0, 1}}, {{"880001", "银行板块", 0x1401}});
    MarketRecord* market = nullptr;
    ASSERT_EQ(ApplyMarketBlock(block.data(), 1, &market, nullptr, true), 1);
    const StockCode code = MakeCode(0x1401, "880001");
    // A block's name is its long name.
    auto* blockStock = dynamic_cast<StockCodeInfoEx*>(GetStock(&code, false));
    // The long name exists only in the extended record, so the cast must succeed before anything
    // is written to it.
    ASSERT_NE(blockStock, nullptr);
    std::snprintf(blockStock->longName, sizeof blockStock->longName, "%s", "银行板块");
    Show(105, 6);
    EXPECT_EQ(Wizard("880001"), 1);
    EXPECT_EQ(Kind(), 130);
    EXPECT_EQ(Parameter(), 0x8200) << "no block of the user's list";
    EXPECT_EQ(page.view->GetPageItem()->GetName(), "银行板块");
    // The report does not take over the typed code's market type 0x1401; its own code carries
    // 0x1402.
    EXPECT_EQ(page.view->GetPageItem()->code.marketType, 0x1402);
}

TEST_F(PageKeys, EscOnTheOnlyInformationPageOpensItsMarketsReport)
{
    Show(80, 96);
    EXPECT_EQ(page.view->StepBack(0) & 0xFFFF, 0);
    CKxChildFrame* frame = shellpages::OpenPageByType(26201, TRUE);
    auto* report = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    // The report must be a view of its own; finding the asking page here would mean that nothing
    // was opened.
    ASSERT_TRUE(report && report != page.view);
    EXPECT_EQ(report->GetPageItem()->value0, 130);
    EXPECT_EQ(report->GetPageItem()->value1, 0x8100);
    EXPECT_EQ(report->GetPageItem()->code.marketType, 0x1101);
}

TEST_F(PageKeys, EscHidesAShownDataBoxBeforeItStepsBack)
{
    Show(80, 96);
    CCutPageBox* box = page.view->GetPageBox();
    ASSERT_NE(box, nullptr);
    box->ShowBox(TRUE);
    // The first call is used up by the box and answers 1; the second finds it hidden and answers
    // 0.
    EXPECT_EQ(page.view->StepBack(0) & 0xFFFF, 1);
    EXPECT_FALSE(box->IsWindowVisible());
    EXPECT_EQ(page.view->StepBack(0) & 0xFFFF, 0) << "a hidden box keeps Esc from stepping back";
}

TEST_F(PageKeys, TheReportTheWizardBringsForwardTakesTheKeys)
{
    CPublicData* data = GetPublicData();
    ASSERT_NE(data, nullptr);
    const uint32_t options = data->m_style.m_id;
    data->m_style.m_id |= 0x1;  // the user lets the wizard bring the report forward
    Show(105, 6);
    DragDataRecord record;
    record.SetText("61");
    SetChosenObject(&record);
    // Sends Enter through the key handler, where Wizard calls the action directly, so the change
    // of focus is covered too.
    page.view->HandleKey(VK_RETURN, 1, 0);
    // The shared options are restored before the assertions below, which may leave the test early.
    data->m_style.m_id = options;

    CPageFrame* frame = GetActiveChildFrame(nullptr);
    auto* report = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    ASSERT_TRUE(report && report != page.view) << "no report in front";
    auto* table = dynamic_cast<CTableBaseWnd*>(report->GetTableWindow());
    ASSERT_TRUE(table && table->GetGrid());
    // The focus has to be on the grid inside the table window, not on the table window around it.
    EXPECT_EQ(CWnd::GetFocus(), table->GetGrid());
}

TEST_F(PageKeys, AltKeysGoThroughTheKeyHandler)
{
    // The page's own keys, without the K-line region the program's start-up registers.
    kxviewstest::CutFactoryScope noKLineRegion{kCutTechAnalysis, nullptr};
    Show(96, 0x30);
    ASSERT_EQ(page.frame->GetCurrentCutPage(), page.view);
    // Alt with F8 arrives as a system key message, so it is sent to the window instead of calling
    // a period handler.
    page.view->SendMessage(WM_SYSKEYDOWN, VK_F8, 0);
    EXPECT_EQ(Kind(), 105);
    EXPECT_EQ(Parameter() & 0xFF, 6);

    // End only concerns the sort-field report: nothing changes here.
    const PageItem before = *page.view->GetPageItem();
    EXPECT_EQ(page.view->HandleKey(VK_END, 1, 0), 0);
    // Comparing the whole record also catches changes to fields that Kind, Parameter and Code do
    // not read.
    EXPECT_EQ(std::memcmp(&before, page.view->GetPageItem(), sizeof before), 0);
}

}  // namespace
