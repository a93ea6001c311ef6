/*
 * Drives the two clipboard copies of the technical-analysis object, of all bars and of a selected
 * interval, and compares the text read back with what the loaded bars should give. Each fixture
 * builds a pane over its own stock, hands it to the object, and hooks the common dialogs so that a
 * message is recorded and answered with IDOK instead of waiting for a user. The clipboard is
 * shared and outlives a test, so a test that needs a known starting state sets it first, and
 * whoever opens the clipboard must close it before the next reader.
 */
#include "TechObjectFixture.h"

#include <KLineTestSupport.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <TechAnalysisObj.h>

#include <kxplat/Clipboard.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// An empty result means the clipboard holds no CF_TEXT, while "(not open)" means it could not be
// opened, so a failed comparison shows which of the two happened.
std::string ClipboardText()
{
    if (!OpenClipboard(HWND()))
        return "(not open)";
    std::string text;
    if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
        // The text is copied into the string while the block is locked; the block belongs to the
        // clipboard and is not freed here.
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

// A pane over one bar, and the messages shown while a copy runs.
class ClipboardCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DayRecord bar{};
        // The tie follows its own order, with amount before volume, while the copied row has
        // volume first: 5000, then 52500.
        std::tie(bar.date, bar.open, bar.high, bar.low, bar.close, bar.amount, bar.volume) =
            std::tuple(20240102, 1000, 1100, 900, 1050, 52500, 5000u);
        kxklinetest::LoadBars(stock, {bar});
        pane = std::make_unique<CDrawTechKLine>(RECT{0, 0, 400, 200}, &stock, "MA", 0, nullptr, nullptr);
        pane->SetDataList(&stock);
        object.SetPane(pane.get());
        object.AllocOutputLines(1);
    }

    // The order of the members matters: the stock holds the cut's address and the pane the
    // stock's, and members are destroyed in reverse, so the object goes before its pane and the
    // pane before its stock.
    kxklinetest::TestCut cut;
    OverlayStock stock{&cut, 0, nullptr};
    std::unique_ptr<CDrawTechKLine> pane;
    CTechAnalysisObj object;
    std::vector<std::string> messages;
    KxCommonDialogHookScope answers{[this](KxCommonDialogRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

} // namespace

TEST_F(ClipboardCopyTest, CopiesThePricesOfEveryBarAsText)
{
    EXPECT_EQ(object.CopyAllToClipboard(28719, 0), 1);
    // This copy writes the stored integers undivided, 1000 rather than 1.00, and the output line
    // allocated in SetUp gets no column.
    EXPECT_EQ(ClipboardText(), " 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n"
                               "20240102\t1000\t1100\t900\t1050\t5000\t52500\t\r\n");
    EXPECT_EQ(messages, std::vector<std::string>{"数据已复制到剪贴板上！"});
}

TEST_F(ClipboardCopyTest, AClipboardThatCannotBeOpenedAnswersZeroWithoutAMessage)
{
    // The test holds the clipboard itself so that the copy cannot open it. Emptying it removes the
    // row an earlier test may have left, which the last check would otherwise find.
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    EXPECT_EQ(object.CopyAllToClipboard(28719, 0), 0);
    CloseClipboard();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ClipboardText().find("20240102"), std::string::npos);
}

namespace {

// A Shanghai stock (unit 1000, two decimals) over five bars, all visible,
// and an object with one line of 1.5 whose third value is invalid.
class RangeCopyTest : public TechObjectTest {
protected:
    void SetUp() override
    {
        TechObjectTest::SetUp();
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"600000", "蒲帆银行", 0x1101, 10500, 0}}));
        for (auto& subMarket : GetMarketInfo(0x1100)->subMarkets)
            subMarket.priceUnit = 1000;
        std::vector<DayRecord> bars = kxklinetest::GenerateBars(5, 10500);
        bars[2].low = 0;  // a price that formats as the empty value
        kxklinetest::LoadBars(stock, bars);
        // The formula runs over these closes and not over the stock's bars, so the line is 1.0 *
        // 1.5 = 1.5 at each bar while the prices stay near 10500.
        UseCloses(std::vector<double>(5, 1.0));
        AddFormula("R", 1, "LINE:CLOSE*1.5;");
        stock.code.marketType = 0x1101;
        std::memcpy(stock.code.code, "600000", 6);
        pane = std::make_unique<CDrawTechKLine>(RECT{0, 0, 400, 200}, &stock, "MA", 8, nullptr, nullptr);
        pane->SetDataList(&stock);
        stock.figure = pane.get();
        pane->SetDataCount(stock.count);
        object.SetPane(pane.get());
        BindAndCalculate(object, "R", stock.count);
        // Set after the calculation, which fills the line's values. Bar 2 now has both a zero low
        // and an invalid line value.
        object.GetLine(0)->values[2] = SeriesValue(kInvalid);
        // The tests name bars by their index from 0, which holds only while the pane starts at bar
        // 0 and shows all five.
        ASSERT_EQ(pane->GetFirstVisible(), 0);
        ASSERT_GE(pane->GetVisibleCount(), 5);
    }
    void TearDown() override
    {
        ReleaseAllMarkets();
        TechObjectTest::TearDown();
    }

    // Selects an interval given as a number of bars and an end position, then copies it; the
    // result is 1 for a copy and 0 when nothing was copied.
    int CopyInterval(float bars, float end)
    {
        RangeSelection selection;
        selection.code = 1;
        selection.first = bars;
        selection.second = end;
        pane->SetSelection(selection);
        return object.CopyRangeToClipboard(pane.get());
    }
    // Reads the date that starts each row. The search begins at the first line break, which skips
    // the header, atoi stops at the tab after the date, and the break that ends the text has
    // nothing behind it and ends the loop.
    std::vector<int32_t> CopiedDates()
    {
        std::vector<int32_t> dates;
        const std::string text = ClipboardText();
        for (size_t row = text.find("\r\n"); row != std::string::npos && row + 2 < text.size();
             row = text.find("\r\n", row + 2))
            dates.push_back(std::atoi(text.c_str() + row + 2));
        return dates;
    }

    kxklinetest::TestCut cut;
    OverlayStock stock{&cut, 0, nullptr};
    std::unique_ptr<CDrawTechKLine> pane;
    CTechAnalysisObj object;
    std::vector<std::string> messages;
    KxCommonDialogHookScope answers{[this](KxCommonDialogRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

} // namespace

TEST_F(RangeCopyTest, CopiesTheIntervalCutToTheVisibleBars)
{
    struct Case {
        float bars;
        float end;  // the pane's end position: the last bar is 2 further on
        std::vector<int> copied;
    };
    const Case cases[] = {
        {2, 1, {1, 2}},
        {3, 4, {3, 4}},     // reaches past the visible end
        {4, 0, {0, 1, 2}},  // begins before the first bar
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.bars);
        // Cleared so that each case is compared with its own message alone.
        messages.clear();
        ASSERT_EQ(CopyInterval(each.bars, each.end), 1);
        std::vector<int32_t> expected;
        for (int bar : each.copied)
            expected.push_back(stock.records[bar].date);
        EXPECT_EQ(CopiedDates(), expected);
        // The message names the first and last bar actually copied, after the cut, not the ends of
        // the requested interval.
        EXPECT_EQ(messages, std::vector<std::string>{kx::Format("已复制%d至%d数据到剪贴板上!", expected.front(),
                                                                expected.back())});
    }
}

TEST_F(RangeCopyTest, EmptyOrHiddenIntervalsLeaveTheClipboardAlone)
{
    // One good copy gives the clipboard known text and leaves one message, so both later checks
    // show that the refused copies changed nothing.
    ASSERT_EQ(CopyInterval(2, 1), 1);
    const std::string before = ClipboardText();
    // The first two intervals hold less than one whole bar; the third ends far behind the five
    // bars.
    for (const auto& [bars, end] : {std::pair{0.f, 3.f}, {0.9f, 3.f}, {2.f, 10.f}})
        EXPECT_EQ(CopyInterval(bars, end), 0);
    EXPECT_EQ(ClipboardText(), before);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(object.CopyRangeToClipboard(nullptr), 0);
}

TEST_F(RangeCopyTest, PricesInTheStockUnitWithoutSignAndLinesAfterThem)
{
    // The interval takes in bar 2, so the last row carries the zero low and the invalid line
    // value.
    ASSERT_EQ(CopyInterval(3, 1), 1);  // bars 0 to 2
    const std::string text = ClipboardText();
    const DayRecord& bar = stock.records[0];
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
              " 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\tLINE\t\r\n");
    const std::string firstRow = kx::Format("%d\t%.2f\t%.2f\t%.2f\t%.2f\t%u\t%d\t1.500000\t\r\n", bar.date,
                                            bar.open / 1000.0, bar.high / 1000.0, bar.low / 1000.0,
                                            bar.close / 1000.0, bar.volume, bar.amount);
    EXPECT_NE(text.find(firstRow), std::string::npos) << text;
    // A zero price is the empty value without its blank; an invalid line value leaves "\t\t".
    EXPECT_NE(text.find("\t－\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\t\t\r\n"), std::string::npos) << text;
}
