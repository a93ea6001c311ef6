// The multi-chart page: its three layouts, paging through the code list,
// the combined ranking's answers and refresh, and two pages side by side.
#include "ViewsTestSupport.h"

#include <CombinedRanking.h>
#include <GridTableKeys.h>
#include <KxChildFrame.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <StockLookups.h>
#include <ViewMulti.h>
#include <ViewTablePages.h>

#include <commlet/Commlet.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The digit i is both the list index and the last character of the code, so "600007" is entry 7.
// ShownCodes depends on that, and an eleventh entry would give a seven-character code ending in 0.
std::vector<TestStock> TenStocks()
{
    std::vector<TestStock> stocks;
    for (int i = 0; i < 10; ++i)
        stocks.push_back({"60000" + std::to_string(i), "股票" + std::to_string(i), 0x1101, 1000});
    return stocks;
}

class MultiChart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240102, TenStocks()));
        for (int i = 0; i < 10; ++i) {
            const StockCode code = MakeCode(0x1101, "60000" + std::to_string(i));
            codes.push_back(GetStock(&code, false));
        }
        // The switch is reached through free functions and outlives the fixture, so its old value
        // is kept here for TearDown to put back.
        savedSwitch = GetDataModeSwitch();
        SetDataModeSwitch(1);
    }
    // The order matters. The ranking table outlives the pages, so its window pointers are cleared
    // before the pages go. Requests are finished again after the pages close, and the markets are
    // released last, when no page is left to use their securities.
    void TearDown() override
    {
        SetDataModeSwitch(savedSwitch);
        kxviewstest::FinishPendingRequests();
        for (CombinedRankingItem& item : CombinedRankingTable())
            item.table = nullptr;
        pages.clear();
        kxviewstest::FinishPendingRequests();
        ReleaseAllMarkets();
    }
    // openedFor is an index into list and must be smaller than its size; a negative value opens
    // the page for market 0x1141 with no security. The checks are EXPECT because gtest's ASSERT
    // macros need a function returning void.
    CViewMulti* OpenMulti(int mode, int command, CRuntimeClass* cellClass, int openedFor,
                          const std::vector<StockCodeInfo*>& list)
    {
        pages.push_back(std::make_unique<kxviewstest::OpenPage>(RUNTIME_CLASS(CViewMulti)));
        auto* view = dynamic_cast<CViewMulti*>(pages.back()->view);
        EXPECT_NE(view, nullptr);
        // The frame gets its size before LayoutMultiChart runs, so the cells are laid out in a
        // known area.
        pages.back()->frame->MoveWindow(0, 0, 800, 600);
        view->SetMultiMode(mode);
        PageItem item{};
        item.value0 = 96;
        item.code = openedFor >= 0 ? list[size_t(openedFor)]->code : MakeCode(0x1141, "");
        EXPECT_TRUE(view->LayoutMultiChart(view, cellClass, command, &item, &list));
        return view;
    }
    // Reduces each cell to the last digit of its code, in cell order: 600003 gives 3. The code
    // string must not be empty, since back() has nothing to read then.
    static std::vector<int> ShownCodes(CViewMulti& view)
    {
        std::vector<int> shown;
        for (CViewCutPage* cell : view.GetCells())
            shown.push_back(cell->GetPageItem()->code.GetCodeString().back() - '0');
        return shown;
    }
    // Delivers a key the way a cell passes it to its parent: the sender in WPARAM, the message and
    // key in words 1 and 2 of the record. SendMessage returns after the view has handled it, so
    // tests can check the cells at once. The view needs at least one cell.
    static void Key(CViewMulti& view, UINT key)
    {
        ParentKeyRecord record;
        record.words[1] = WM_KEYDOWN;
        record.words[2] = static_cast<int32_t>(key);
        view.SendMessage(g_msgQuorParentMsg, reinterpret_cast<WPARAM>(view.GetCells().front()),
                         reinterpret_cast<LPARAM>(&record));
    }

    // The page opened last is the active page frame, as it is after opening.
    void ActivateNewestPage()
    {
        // The lambda looks at pages when it is called, not when it is installed. A test can
        // therefore install it before OpenMulti, and it answers null once TearDown has emptied the
        // list.
        scope.hooks().activeChildFrame = [this] {
            return pages.empty() ? nullptr : static_cast<CWnd*>(pages.back()->frame);
        };
    }

    // Declared first and so destroyed last, which keeps the host hooks in place for as long as a
    // page can exist.
    kxviewstest::HostHooksScope scope;
    // Entry i is the security 60000i, as looked up in the block SetUp applied.
    std::vector<StockCodeInfo*> codes;
    std::vector<std::unique_ptr<kxviewstest::OpenPage>> pages;
    int32_t savedSwitch = 0;
};

TEST_F(MultiChart, TheMultiStockPagePagesThroughItsCodes)
{
    CViewMulti* view = OpenMulti(kMultiStocks, 30066, RUNTIME_CLASS(CViewMulti), 3, codes);
    EXPECT_EQ(ShownCodes(*view), (std::vector<int>{3, 4, 5, 6}));
    std::string caption;
    view->GetCaptionText(caption);
    EXPECT_EQ(caption, "多股票组合");
    // A page step moves the first index by the four cells, 3 + 4 = 7, and the cells wrap past the
    // tenth code: 7, 8, 9, 0.
    Key(*view, VK_NEXT);
    EXPECT_EQ(ShownCodes(*view), (std::vector<int>{7, 8, 9, 0}));
    // Two steps back from 7 pass 3 and reach -1, which wraps to 9.
    Key(*view, VK_PRIOR);
    Key(*view, VK_PRIOR);
    EXPECT_EQ(ShownCodes(*view), (std::vector<int>{9, 0, 1, 2}));
    // End shows the last codes but keeps the first index for the next step.
    Key(*view, VK_END);
    EXPECT_EQ(ShownCodes(*view), (std::vector<int>{6, 7, 8, 9}));
    // The kept first index is 9, not the 6 on screen, so the step gives 9 + 4 = 13, which wraps to
    // 3.
    Key(*view, VK_NEXT);
    EXPECT_EQ(ShownCodes(*view), (std::vector<int>{3, 4, 5, 6}));
}

// Three codes leave one of the four cells without a security, and it does not appear in
// ShownCodes. Wrapping would otherwise move the first index to another code, so GetFirstCode is
// checked as well.
TEST_F(MultiChart, WithFewerCodesThanCellsTheRestStayEmptyAndPagingDoesNothing)
{
    const std::vector<StockCodeInfo*> three(codes.begin(), codes.begin() + 3);
    CViewMulti* view = OpenMulti(kMultiStocks, 30066, RUNTIME_CLASS(CViewMulti), 0, three);
    EXPECT_EQ(ShownCodes(*view), (std::vector<int>{0, 1, 2}));
    Key(*view, VK_NEXT);
    Key(*view, VK_PRIOR);
    EXPECT_EQ(ShownCodes(*view), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(view->GetFirstCode(), 0);
}

// OpenMulti cannot set this up, because without a list index it names market 0x1141. Here the
// record names market 0x1101 with an empty code, and the list is empty too.
TEST_F(MultiChart, WithoutAListThePageShowsTheSecuritiesItsRecordNames)
{
    pages.push_back(std::make_unique<kxviewstest::OpenPage>(RUNTIME_CLASS(CViewMulti)));
    auto* view = dynamic_cast<CViewMulti*>(pages.back()->view);
    ASSERT_NE(view, nullptr);
    pages.back()->frame->MoveWindow(0, 0, 800, 600);
    scope.hooks().activeChildFrame = [&] { return static_cast<CWnd*>(pages.back()->frame); };
    view->SetMultiMode(kMultiStocks);
    PageItem item{};
    item.value0 = 96;
    item.code = MakeCode(0x1101, "");
    const std::vector<StockCodeInfo*> none;
    EXPECT_TRUE(view->LayoutMultiChart(view, RUNTIME_CLASS(CViewMulti), 30066, &item, &none));
    EXPECT_EQ(ShownCodes(*view), (std::vector<int>{0, 1, 2, 3})) << "the market's first securities";
}

TEST_F(MultiChart, TwoMultiStockPagesFollowTheirOwnKeys)
{
    CViewMulti* first = OpenMulti(kMultiStocks, 30066, RUNTIME_CLASS(CViewMulti), 0, codes);
    CViewMulti* second = OpenMulti(kMultiStocks, 30066, RUNTIME_CLASS(CViewMulti), 4, codes);
    Key(*first, VK_NEXT);
    EXPECT_EQ(ShownCodes(*first), (std::vector<int>{4, 5, 6, 7}));
    // Both pages show the same codes now, one by stepping 0 + 4 and the other by opening at 4. The
    // next key, sent to the second page, is what tells their indexes apart.
    EXPECT_EQ(ShownCodes(*second), (std::vector<int>{4, 5, 6, 7}));
    Key(*second, VK_NEXT);
    EXPECT_EQ(ShownCodes(*second), (std::vector<int>{8, 9, 0, 1}));
    EXPECT_EQ(ShownCodes(*first), (std::vector<int>{4, 5, 6, 7}));
}

TEST_F(MultiChart, TheMultiPeriodPageShowsTheTrendAndSevenPeriods)
{
    CViewMulti* view = OpenMulti(kMultiPeriods, 30067, RUNTIME_CLASS(CViewMulti), 2, codes);
    ASSERT_EQ(view->GetCells().size(), 8u);
    EXPECT_EQ(view->GetCells()[0]->GetPageItem()->value0, 96);
    // Cell 0 holds the trend, so the period in the low byte of value1 starts at 2 in cell 1 and
    // ends at 8 in cell 7.
    for (size_t i = 1; i < 8; ++i) {
        EXPECT_EQ(view->GetCells()[i]->GetPageItem()->value0, 105) << i;
        EXPECT_EQ(view->GetCells()[i]->GetPageItem()->value1 & 0xFF, int32_t(i + 1)) << i;
    }
    // In this layout a page key moves by one security, from 600002 to 600003, and all eight cells
    // must follow.
    Key(*view, VK_NEXT);
    for (CViewCutPage* cell : view->GetCells())
        EXPECT_EQ(cell->GetPageItem()->code.GetCodeString(), "600003");
}

// The keyboard wizard hands the cell a security: the whole page follows it;
// a one- or two-character text is an ordinary key.
TEST_F(MultiChart, TheWizardsSecurityMovesTheMultiPeriodPage)
{
    ActivateNewestPage();
    CViewMulti* view = OpenMulti(kMultiPeriods, 30067, RUNTIME_CLASS(CViewMulti), 2, codes);
    CViewCutPage* cell = view->GetCells().front();
    DragDataRecord typed;
    // Without a chosen security the lambda assigns none to the record, so the page has to find one
    // from the text. SetChosenObject receives the address of the local record, which is why the
    // test resets it to null before returning.
    const auto forward = [&](const char* text, const StockCodeInfo* chosen) {
        typed.SetText(text);
        if (chosen)
            typed.stock = chosen->code;
        SetChosenObject(&typed);
        cell->SendMessage(WM_KEYDOWN, VK_RETURN, kForwardedKeyMarker);
    };
    // Two characters count as an ordinary key, so the page stays on 600002 although the record
    // carries 600007.
    forward("60", codes[7]);
    EXPECT_EQ(view->GetPageItem()->code.GetCodeString(), "600002");
    forward("600007", codes[7]);
    EXPECT_EQ(view->GetPageItem()->code.GetCodeString(), "600007");
    forward("股票5", nullptr);
    EXPECT_EQ(view->GetPageItem()->code.GetCodeString(), "600005") << "the text names the security";
    forward("无此证券", nullptr);
    EXPECT_EQ(view->GetPageItem()->code.GetCodeString(), "600005");
    SetChosenObject(nullptr);
}

// Builds the head followed by n records for each ranking bit set in mask, lowest bit first. Mask
// 0x3 with n = 10 gives 20 records.
std::vector<uint8_t> RankingAnswer(uint16_t mask, int16_t n)
{
    CombinedRankingAnswerHead head{};
    head.header.type = kCombinedRankingType;
    // The index is one byte, so it takes the low byte of the serial as it stands when the answer
    // is built.
    head.header.index = static_cast<uint8_t>(AdvanceRequestSerial(0));
    head.mask = mask;
    head.count = n;
    std::vector<uint8_t> bytes(sizeof head);
    std::memcpy(bytes.data(), &head, sizeof head);
    for (uint16_t bit = 1; bit <= kAllRankingsMask; bit <<= 1)
        if (mask & bit)
            for (int i = 0; i < n; ++i) {
                CombinedRankingRecord record{};
                // The remainder keeps the code at six digits and within the ten stocks when n is
                // above 10.
                record.code = MakeCode(0x1101, "60000" + std::to_string(i % 10));
                record.value = 100 * i;
                const auto* raw = reinterpret_cast<const uint8_t*>(&record);
                bytes.insert(bytes.end(), raw, raw + sizeof record);
            }
    return bytes;
}

TEST_F(MultiChart, RankingAnswersFillTheirTablesAndOnlyTheLastRankingStartsTheRefresh)
{
    ActivateNewestPage();
    CViewMulti* view = OpenMulti(kMultiRanking, 27331, RUNTIME_CLASS(CQuorGridTableSpe), -1, {});
    std::string caption;
    view->GetCaptionText(caption);
    EXPECT_EQ(caption, "A股综合排名");
    CombinedRankingVisibleRows() = 10;
    const auto deliver = [&](const std::vector<uint8_t>& answer) {
        CommNotify notify{};
        notify.event = 4;
        notify.data = answer.data();
        notify.currentLength = static_cast<int32_t>(answer.size());
        view->OnCommData(0, reinterpret_cast<LPARAM>(&notify));
    };
    // Answers -1 when the ranking has no table, so a missing table is not mistaken for an empty
    // one. Fixed rows are header rows and are left out of the count.
    const auto rows = [](int k) {
        CQuorGridTableSpe* table = CombinedRankingTable()[size_t(k)].table;
        return table ? table->GetRowCount() - table->GetFixedRowCount() : -1;
    };
    // Bits are not table indexes: bits 0 and 1 fill tables 0 and 3, and table 1 stays empty. The
    // last ranking's bit is not in the mask, so no timer starts.
    deliver(RankingAnswer(0x3, 10));
    EXPECT_EQ(rows(0), 10);
    EXPECT_EQ(rows(3), 10);
    EXPECT_EQ(rows(1), 0);
    EXPECT_EQ(view->GetRefreshTimer(), 0u);

    // Forged counts and short answers change nothing.
    std::vector<uint8_t> shortAnswer = RankingAnswer(kAllRankingsMask, 10);
    // The head still claims 10 records for each ranking while the last 16 bytes are gone.
    shortAnswer.resize(shortAnswer.size() - 16);
    deliver(shortAnswer);
    EXPECT_EQ(rows(1), 0);

    deliver(RankingAnswer(kAllRankingsMask, 10));
    for (int k = 0; k < kCombinedRankingCount; ++k)
        EXPECT_EQ(rows(k), 10) << k;
    EXPECT_NE(view->GetRefreshTimer(), 0u);

    // The page's security is that of the row the user clicked; it has no right panel.
    CQuorGridTableSpe* second = CombinedRankingTable()[1].table;
    RECT row{};
    // Picks the third data row, and the click lands two pixels inside the cell to stay clear of
    // its border.
    ASSERT_TRUE(second->GetCellRect(second->GetFixedRowCount() + 2, 1, &row));
    second->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.left + 2, row.top + 2));
    second->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.left + 2, row.top + 2));
    ASSERT_NE(second->GetFocusStock(), nullptr);
    EXPECT_EQ(view->GetCurrentStock(), second->GetFocusStock());
    // Focus is first moved to the frame, otherwise the table would still hold it and
    // FocusMainChild would prove nothing.
    pages.back()->frame->SetFocus();
    view->FocusMainChild();
    EXPECT_EQ(CWnd::GetFocus(), second) << "the clicked table did not take the keyboard back";
    // A key the page gets goes to that table.
    const int focusRow = second->GetFocusCell().row;
    view->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(second->GetFocusCell().row, focusRow + 1);
    EXPECT_FALSE(view->UpdateLinkedPanel(0, nullptr, FALSE, view));
}

}  // namespace

namespace {

TEST_F(MultiChart, AResizeInTheActiveFrameRequestsOnlyOnceArmed)
{
    CViewMulti* view = OpenMulti(kMultiRanking, 27331, RUNTIME_CLASS(CQuorGridTableSpe), -1, {});
    CKxChildFrame* frame = pages.back()->frame;
    kxviewstest::FinishPendingRequests();
    // Reports whether the resize left a request batch pending, then finishes it so that the next
    // call starts with none.
    const auto resize = [&](int width) {
        view->SendMessage(WM_SIZE, 0, MAKELPARAM(width, 400));
        const bool requested = HasPendingRequestBatch();
        kxviewstest::FinishPendingRequests();
        return requested;
    };
    scope.hooks().activeChildFrame = [] { return static_cast<CWnd*>(nullptr); };
    EXPECT_FALSE(resize(500));
    scope.hooks().activeChildFrame = [&] { return static_cast<CWnd*>(frame); };
    // The first resize in the active frame arms the page without requesting; the resize to 540 is
    // the first that requests. The resize to 500 did not arm it, because its frame was not active.
    EXPECT_FALSE(resize(520));
    EXPECT_TRUE(resize(540));
}

}  // namespace
