// The K-line page's text export: columns, price and amount units, the
// overlay section and a failed write.
#include "KLineTestSupport.h"

#include <ChartTestPage.h>
#include <CutTechAnalysis.h>
#include <FormulaLine.h>
#include <MainDataManager.h>
#include <StockManager.h>

#include "../stocks/StocksTestSupport.h"

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kxklinetest {
namespace {

// Indicators other than the main chart show one output line without a name.
FormulaLine* g_exportLine = nullptr;

// Builds the indicators of the page under test. Each one that is not KLINE or MA gets the same
// g_exportLine pointer, read at the moment of creation, so the line must be set before a page is
// built.
std::unique_ptr<IKLineIndicator> MakeExportIndicator(const char* name, const void*)
{
    const std::string text = name ? name : "";
    const bool mainChart = text == "KLINE" || text == "MA";
    auto indicator = std::make_unique<TestIndicator>(text, mainChart ? kMainChartKind : 1);
    if (!mainChart)
        indicator->outputLine = g_exportLine;
    return indicator;
}

// The code must have at least six characters, because code[5] picks the name: 600000 ends in 0 and
// gives 浦江实业, 600001 gives 东岭股份.
StockCodeInfo ExportStock(const char* code)
{
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    std::memset(stock.code.code, 0, sizeof stock.code.code);
    std::memcpy(stock.code.code, code, std::strlen(code));
    std::strncpy(stock.name, code[5] == '0' ? "浦江实业" : "东岭股份", sizeof stock.name - 1);
    return stock;
}

class KLineExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20241216, {{"600000", "浦江实业", 0x1101, 10000, 3000000},
                                                 {"600001", "东岭股份", 0x1101, 8000, 0}}));
        for (auto& subMarket : GetMarketInfo(0x1100)->subMarkets)
            subMarket.priceUnit = 1000;
        values[0] = 1.5;
        values[2] = 2.25;  // the middle value stays invalid
        line.values = values;
        // Three values match the three bars of ThreeBars, so value i lands in the row of bar i.
        line.count = 3;
        // Line and factory have to be in place before the page is built below, because its panes
        // get their indicators from the factory then.
        g_exportLine = &line;
        SetKLineIndicatorFactory(&MakeExportIndicator);
        page = std::make_unique<kxtest::ChartTestPage>(900, 900);
        stock = ExportStock("600000");
        // Two default panes: the main chart with its members, and VOL.
        cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 800, 900}, page.get(), &stock, 2, 6, 0, 0, nullptr);
    }
    // The page goes first, while the line its indicators point at is still whole. The values array
    // belongs to the fixture, so the line drops the borrowed pointer before it is destroyed.
    void TearDown() override
    {
        cut.reset();
        SetKLineIndicatorFactory(nullptr);
        g_exportLine = nullptr;
        line.values = nullptr;
        line.count = 0;
    }

    static std::vector<DayRecord> ThreeBars(int32_t base)
    {
        // Each bar opens at the close before it, and the closes rise, fall and rise. The expected
        // text shows Bar adding 20 beyond both ends: for 12345 to 12445 the high is 12465 and the
        // low 12325.
        std::vector<DayRecord> bars = {Bar(20240102, base, base + 100), Bar(20240103, base + 100, base + 50),
                                       Bar(20240104, base + 50, base + 200)};
        for (DayRecord& bar : bars) {
            bar.amount = 1234567;
            bar.volume = 4321;
        }
        return bars;
    }
    // Passes each stock's records to the figures that draw that stock, matched by data list. Call
    // it after LoadBars, and after AddOverlay if there is an overlay, since it walks the stocks
    // and figures present at that moment. The reply only borrows the records.
    void HandFiguresTheirRecords()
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

    CMainDataManager manager;
    SeriesValue values[3];
    FormulaLine line;
    std::unique_ptr<kxtest::ChartTestPage> page;
    StockCodeInfo stock;
    std::unique_ptr<CCutTechAnalysis> cut;
};

TEST_F(KLineExport, BarsIndicatorColumnsAndTheOverlaySection)
{
    LoadBars(*cut->Stocks().front(), ThreeBars(12345));
    // The hook stays in force until the test ends and answers No to a question raised while the
    // overlay is added.
    KxCommonDialogHookScope hook([](KxCommonDialogRequest&) { return IDNO; });
    const StockCodeInfo overlay = ExportStock("600001");
    ASSERT_EQ(cut->AddOverlay(&overlay, kPaneIdMain, "KLINE", 0), 0);
    LoadBars(*cut->Stocks()[1], ThreeBars(8000));
    HandFiguresTheirRecords();

    // 12345 at unit 1000 is 12.345; an amount of 1234567 is 123.457; the
    // unnamed line is titled with its indicator; an invalid value is empty.
    const std::string expected =
        "股票名:浦江实业\t股票代码:600000\r\n"
        "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\tVOL\t净值\t\r\n"
        "20240102\t12.345\t12.465\t12.325\t12.445\t4321\t123.457\t1.500\t1.500\t\r\n"
        "20240103\t12.445\t12.465\t12.375\t12.395\t4321\t123.457\t\t\t\r\n"
        "20240104\t12.395\t12.565\t12.375\t12.545\t4321\t123.457\t2.250\t2.250\t\r\n"
        "\r\n以下为叠加股票行情数据"
        "\r\n股票名:东岭股份\t股票代码:600001\r\n"
        "日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n"
        "20240102\t8.000\t8.120\t7.980\t8.100\t4321\t123.457\t\r\n"
        "20240103\t8.100\t8.120\t8.030\t8.050\t4321\t123.457\t\r\n"
        "20240104\t8.050\t8.220\t8.030\t8.200\t4321\t123.457\t\r\n";
    const std::string text = cut->ExportText();
    EXPECT_EQ(text, expected);
    const std::string path = kx::GetProgramFolder() + "kline-export.txt";
    // The file must hold the same bytes as ExportText gives, with 1 as the result for success.
    ASSERT_EQ(cut->ExportToFile(path, 0, nullptr), 1);
    std::string written;
    ASSERT_TRUE(kx::ReadWholeFile(path, written));
    EXPECT_EQ(written, text);
}

TEST_F(KLineExport, AMissingFolderFailsAndLeavesNoFile)
{
    LoadBars(*cut->Stocks().front(), ThreeBars(12345));
    HandFiguresTheirRecords();
    std::vector<std::string> messages;
    KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    const std::string path = kx::GetProgramFolder() + "no-such-folder/kline.txt";
    EXPECT_EQ(cut->ExportToFile(path, 0, nullptr), -1);
    // Comparing the whole list also checks that the failure is reported once and not twice.
    EXPECT_EQ(messages, std::vector<std::string>{"保存失败"});
    EXPECT_FALSE(kx::FileExists(path));
}

}  // namespace
}  // namespace kxklinetest
