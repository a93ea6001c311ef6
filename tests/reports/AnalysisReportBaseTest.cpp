// The analysis report base: its defaults, the range from a market tab, the
// results stored as texts, the local sort and a calculation that reports to
// it from its own thread.
#include "AnalysisTestSupport.h"

#include "DetailTestSupport.h"
#include "GridTestFolder.h"

#include <RegisteredMessages.h>
#include <MainDataManager.h>
#include <StockManager.h>
#include <WaitProgressDlg.h>

#include <kxplat/CommonDialog.h>

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

class AnalysisBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        ReleaseAllMarkets();
        RegisterMarkets(TwentySecurities());
    }
    void TearDown() override { ReleaseAllMarkets(); }

    // Market names are read through the data manager.
    CMainDataManager m_dataManager;
};

// Reduces the range to pairs of name and code, so one comparison checks its content and its order
// together.
std::vector<std::pair<std::string, int32_t>> RangeOf(const CGridReportAnalysisBase& report)
{
    std::vector<std::pair<std::string, int32_t>> range;
    for (const RangeItem& item : report.m_arRange)
        range.emplace_back(item.name, item.rangeCode);
    return range;
}

TEST_F(AnalysisBaseTest, FreshReportCoversBothAShareMarketsUpToTheLastWeekday)
{
    ReportHost h;
    CGridReportAnalysisBase report;
    h.Create(report);
    EXPECT_EQ(RangeOf(report), (std::vector<std::pair<std::string, int32_t>>{{"上海A股", 0x1101}, {"深圳A股", 0x1201}}));
    EXPECT_EQ(report.m_Request.startDate, 0);
    EXPECT_EQ(report.m_Request.endDate, kFridayBefore);  // the trading date is a Monday
    EXPECT_EQ(report.m_nLinkCode, -1);
    EXPECT_EQ(report.GetStyleId(), 26189);
    // A start date of 0 leaves a single date in the caption; a nonzero start turns it into a span.
    // The start day is written without a leading zero (4日), the end day with one (05日).
    report.ShowPeriodCaption();
    EXPECT_EQ(h.bar.Text(kBarPeriodCaption), "时间：2024年01月05日");
    report.m_Request.startDate = 20231204;
    report.ShowPeriodCaption();
    EXPECT_EQ(h.bar.Text(kBarPeriodCaption), "时间：从2023年12月4日 到 2024年01月05日");
}

TEST_F(AnalysisBaseTest, MarketAndBlockEntriesReplaceTheRange)
{
    ReportHost h;
    CGridReportAnalysisBase report;
    h.Create(report);
    // Sends an entry as a pointer in LPARAM, which works for a local because SendMessage returns
    // after the report has handled it. The answer is 1 when the range was taken and 0 when it was
    // left alone.
    const auto send = [&](int32_t source, uint16_t type, const std::string& name) {
        PageItem item{};
        item.value1 = source;
        item.code.marketType = type;
        item.SetName(name);
        return report.SendMessage(g_msgCompileData, reinterpret_cast<WPARAM>(&report), reinterpret_cast<LPARAM>(&item));
    };
    EXPECT_EQ(send(kSourceMarket, 0x1141, ""), 1);  // bit 0x40: the sub-type on both exchanges
    // 0x1141 without the bit is 0x1101, Shanghai's A shares, and the same sub-type 1 on the other
    // exchange is 0x1201.
    EXPECT_EQ(RangeOf(report), (std::vector<std::pair<std::string, int32_t>>{{"上海A股", 0x1101}, {"深圳A股", 0x1201}}));
    EXPECT_EQ(send(kSourceMarket, 0x1201, ""), 1);
    EXPECT_EQ(RangeOf(report), (std::vector<std::pair<std::string, int32_t>>{{"深圳A股", 0x1201}}));
    EXPECT_EQ(h.bar.Text(kBarRangeCaption), "股票:深圳A股");
    EXPECT_EQ(send(kSourceUserBlock, 0, ""), 0);  // a block without a name leaves the range
    EXPECT_EQ(RangeOf(report), (std::vector<std::pair<std::string, int32_t>>{{"深圳A股", 0x1201}}));
    EXPECT_EQ(send(kSourceUserBlock, 0, "自选股"), 1);
    EXPECT_EQ(RangeOf(report), (std::vector<std::pair<std::string, int32_t>>{{"自选股", -1}}));
}

TEST(ResultTextTest, NumbersTakeTheUnitOfTheirSizeAndReadBack)
{
    // The last column is what the shown text is worth, not the value put in: 123456789 shows as
    // 1.23亿 and reads back as 123000000, and -45678 shows as -4.57万 and reads back as -45700. The
    // value 2147483647 counts as no value, giving empty texts and 0.
    const struct {
        double value;
        const char* number;
        const char* unit;
        double back;
    } cases[] = {
        {2147483647.0, "", "", 0},
        {123456789, "1.23", "亿", 123000000},
        {-45678, "-4.57", "万", -45700},
        {1500, "1.50", "千", 1500},
        {12.345, "12.35", "", 12.35},
    };
    for (const auto& c : cases) {
        ResultText text;
        text.SetNumber(c.value);
        EXPECT_EQ(text.number, c.number) << c.value;
        EXPECT_EQ(text.unit, c.unit) << c.value;
        EXPECT_DOUBLE_EQ(text.ToNumber(), c.back) << c.value;
    }
    ResultText other{0, "3", "手"};
    EXPECT_EQ(other.ToNumber(), 0);  // an unknown unit
    ResultText words{1, "12", ""};
    EXPECT_EQ(words.ToNumber(), 0);  // a text result
}

// Prices carry their sign against the previous close, rates against zero,
// invalid values leave the cell empty and texts stay as they are.
TEST_F(AnalysisBaseTest, StoresEachKindWithItsSignMarkAndUnit)
{
    ReportHost h;
    CGridReportAnalysisBase report;
    h.Create(report);
    // The formula's name is the part of the output title RATE.R before the dot. Its value is shown
    // with a sign mark, whereas the volume in 成交量 gets none.
    CalcItem rate;
    rate.formulaName = "RATE";
    report.AddFormula(rate);
    CalcFixture calc(report, {"RATE.R", "备注"});
    // 蒲帆银行 closed at 10.25 the day before.
    calc.Run({{"600000", {{"开盘价", 10.25}, {"收盘价", 10.30}, {"最低价", 10.20}, {"最高价", 2147483647.0},
                          {"成交量", 123456}, {"RATE.R", 123456789}},
               {{"备注", "停牌"}}}});
    const StockResultMap* map = report.GetStockResultMap(FindSecurity("600000"));
    ASSERT_NE(map, nullptr);
    // The mark compares with the previous close of 10.25 and is not the number's own sign: the
    // equal open gets a blank, 10.30 a plus, and 10.20 a minus although the price is positive. A
    // value of 2147483647 leaves no entry at all, as the null from Find below shows.
    const struct {
        const char* title;
        const char* shown;
    } expected[] = {
        {"开盘价", " 10.25"}, {"收盘价", "+10.30"}, {"最低价", "-10.20"}, {"最高价", ""},
        {"成交量", "12.35万"}, {"RATE.R", "+1.23亿"}, {"备注", "停牌"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(report.GetCellText(map, calc.FieldOf(e.title)), e.shown) << e.title;
        EXPECT_EQ(ColumnByTitle(report, e.title), std::vector<std::string>{e.shown}) << e.title;
    }
    EXPECT_EQ(map->Find(calc.FieldOf("最高价")), nullptr);
    EXPECT_EQ(map->Find(calc.FieldOf("备注"))->isText, 1);
}

TEST_F(AnalysisBaseTest, LocalSortReadsTextsAsZeroAndTimesAsDigits)
{
    ReportHost h;
    CGridReportAnalysisBase report;
    h.Create(report);
    CalcFixture calc(report, {"备注"});
    // 停牌 is a text and counts as 0, which puts 600000 between -5 and 5 in both directions.
    calc.Run({{"600000", {}, {{"备注", "停牌"}}}, {"600004", {{"备注", -5}}, {}}, {"600009", {{"备注", 5}}, {}}});
    const int field = calc.FieldOf("备注");
    report.m_bSortAscending = 1;
    report.SortByField(field);
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600004", "600000", "600009"}));
    report.m_bSortAscending = 0;
    report.SortByField(field);
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600009", "600000", "600004"}));

    // Read as digits the times are 1435, 930 and 1005, so 9:30 comes first. A comparison of the
    // characters would place it last, since '9' is greater than '1'.
    report.GetStockResultMap(FindSecurity("600000"))->SetEntry(kFieldTime, "14:35", "", true);
    report.GetStockResultMap(FindSecurity("600004"))->SetEntry(kFieldTime, "9:30", "", true);
    report.GetStockResultMap(FindSecurity("600009"))->SetEntry(kFieldTime, "10:05", "", true);
    report.m_bSortAscending = 1;
    report.SortByField(kFieldTime);
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600004", "600009", "600000"}));

    // The sequence heading does not sort.
    const int16_t sortColumn = report.m_nSortColumn;
    report.OnFixedRowClick(GridCellId{0, report.FindColumnById(kFieldSequence)}, -1);
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600004", "600009", "600000"}));
    EXPECT_EQ(report.m_nSortColumn, sortColumn);
    // Any other heading sorts by its column, first ascending, a second
    // click the other way.
    report.m_nSortColumn = -1;
    ClickHeading(report, "备注");
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600004", "600000", "600009"}));
    ClickHeading(report, "备注");
    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600009", "600000", "600004"}));
}

// Reads the progress dialog's status as each result arrives, and tries
// the settings and closing while the calculation runs.
class WatchedReport : public CGridReportAnalysisBase {
public:
    // Runs for each calculated row before the base class stores it. The status is read first, so
    // the texts collected here show that the dialog already counts the row being stored. On the
    // first row it tries a settings command and the closing of the window, both while the
    // calculation is under way.
    void StoreResults(const ReportResult* result) override
    {
        std::string status;
        if (CWaitProgressDlg* dialog = CalcProgressDialog())
            dialog->m_status.GetWindowText(status);
        statuses.push_back(status);
        if (statuses.size() == 1) {
            commandDuringRun = OnReportCommand(30130);
            closedDuringRun = DestroyWindow();
        }
        CGridReportAnalysisBase::StoreResults(result);
    }
    std::vector<std::string> statuses;
    // The starting values differ from the answers the test expects, -1 and FALSE, so a run that
    // never came through StoreResults fails.
    int commandDuringRun = 0;
    BOOL closedDuringRun = TRUE;
};

TEST_F(AnalysisBaseTest, CalculationThreadFillsRowsWhileTheProgressDialogFollows)
{
    ReportHost h;
    WatchedReport report;
    h.Create(report);
    std::vector<std::string> boxes;
    // Answers the message box at once; an open box would hold up the thread that has to take the
    // worker's messages.
    KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
        boxes.push_back(request.title + "|" + request.text);
        return IDOK;
    });
    // The dialog is handed the address of the very slot that holds it, and the slot reads null
    // again once the calculation's end has closed it. It has to exist before the first row
    // arrives, or the statuses would be empty.
    CalcProgressDialog() = new CWaitProgressDlg(&CalcProgressDialog(), &h.host, 0);
    ASSERT_NE(CalcProgressDialog(), nullptr);
    report.BeginCalculation();
    CalcFixture calc(report);
    // The total of 240 is larger than the three rows sent, so the "1 / 240" in the status comes
    // from the row's count field and not from the number of rows.
    calc.Run({{"600004", {{"收盘价", 13.5}}, {}}, {"000001", {{"收盘价", 11.0}}, {}}, {"600000", {{"收盘价", 10.5}}, {}}},
             240);
    EXPECT_EQ(report.statuses,
              (std::vector<std::string>{"进行中: 1 / 240 碧源机场", "进行中: 2 / 240 屏岸银行", "进行中: 3 / 240 蒲帆银行"}));
    EXPECT_EQ(report.commandDuringRun, -1);
    EXPECT_EQ(boxes, std::vector<std::string>{"报表分析提示|对不起，只有在停止当前运行的计算才可更改设置！"});
    EXPECT_FALSE(report.closedDuringRun);  // the frame had no progress dialog to stop
    ASSERT_FALSE(h.frame.received.empty());
    EXPECT_EQ(h.frame.received.back().first, WPARAM(kCodeAskStopForClose));
    EXPECT_TRUE(report.GetSafeHwnd());

    EXPECT_EQ(RowCodes(report), (std::vector<std::string>{"600004", "000001", "600000"}));
    // The marks follow the previous closes of 13.48, 11.23 and 10.25, so 11.00 shows a minus.
    EXPECT_EQ(ColumnByTitle(report, "收盘价"), (std::vector<std::string>{"+13.50", "-11.00", "+10.50"}));
    EXPECT_EQ(CalcProgressDialog(), nullptr);  // closed by the completion
    EXPECT_EQ(report.m_bRunning, 0);
    EXPECT_EQ(report.m_bSortAscending, 0);
    EXPECT_EQ(report.m_nSortColumn, report.GetColumnCount() - 1);
    EXPECT_EQ(report.OnReportCommand(30130), 1);
}

TEST_F(AnalysisBaseTest, HitsGoToAUserBlockOnlyUnderAPlainName)
{
    ReportHost h;
    CGridReportAnalysisBase report;
    h.Create(report);
    std::vector<std::pair<std::string, size_t>> appended;
    GetAnalysisReportHooks().appendToUserBlock = [&](const std::string& block, const std::vector<StockCodeInfo*>& s) {
        appended.emplace_back(block, s.size());
        return true;
    };
    // The argument is the address of the name pointer, not of the text, hence the extra &.
    const auto append = [&](const char* name) {
        return report.SendMessage(g_msgCompileData, kCodeAppendToBlock, reinterpret_cast<LPARAM>(&name));
    };
    EXPECT_EQ(append("自选股"), 1);
    EXPECT_TRUE(appended.empty());  // no rows, nothing saved
    report.AddResultStock(FindSecurity("600000"));
    report.AddResultStock(FindSecurity("000001"));
    // Empties the log so that the message found below was written for one of these names. A
    // refused name is answered with 1 just like an accepted one, which leaves the log and the hook
    // to tell them apart.
    ClearRunLog();
    for (const char* refused : {"..", "a..b", "..\\自选股", "sub/自选股", "C:自选股", "自选\x01股"})
        EXPECT_EQ(append(refused), 1);
    EXPECT_TRUE(appended.empty());
    EXPECT_NE(ReadRunLog().find("选股结果板块名称无效"), std::string::npos);
    EXPECT_EQ(append("自选股"), 1);
    EXPECT_EQ(appended, (std::vector<std::pair<std::string, size_t>>{{"自选股", 2}}));
}

}  // namespace
