// The report table at market size: 5,000 filled rows re-sorted by 涨幅%
// after new values in every row and repainted at 1920 x 1080, as a push
// does while the grid keeps the order; one 5,000-record push; and the local
// row-list sorts by 代码 and by a finance field.
#include "ApplicationProfile.h"
#include "BenchSettings.h"
#include "GridHost.h"
#include "KxGridTable.h"
#include "PublicData.h"
#include "ReportFieldDictionary.h"
#include "SettingsFiles.h"
#include "SettingsResources.h"
#include "SysPath.h"
#include "TextTools.h"

#include <commlet/Commlet.h>
#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kStocks = 5000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Fixes the column set in code. It must contain 10057, which MarketTable looks up as its sort
// column.
class BenchTable : public CKxGridTable {
public:
    void SetupColumns(const std::string& name) override
    {
        BuildColumnsFromSet(name, {kFieldRowNumber, kFieldCode, kFieldName, 10049, 10050, 10057, 10051, 10052, 10053,
                                   10054, 10048, 10059, 10067, 10060, 10055, 10056});
    }
};

class BenchHost : public CWnd {
public:
    BenchHost() { CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), 0); }
};

// A whole market in one unpaged table, filled from one answer.
struct MarketTable {
    MarketTable()
    {
        for (int i = 0; i < kStocks; ++i) {
            auto stock = std::make_unique<StockCodeInfo>();
            stock->code.marketType = 0x1101;
            // Codes run from 600000 to 604999, six digits each, which fill the six bytes copied
            // below without a terminator.
            const std::string code = kx::Format("%06d", 600000 + i);
            std::memcpy(stock->code.code, code.data(), 6);
            kx::CopyTruncated(stock->name, sizeof stock->name, kx::Format("股票%d", i));
            stock->prevClose = 1000;
            stocks.push_back(std::move(stock));
        }
        table.Create(CRect(0, 0, kWidth, kHeight), &host, 0, WS_CHILD | WS_VISIBLE);
        TableStateInfo columns;
        columns.flags = TableStateInfo::kNewColumnSet;
        columns.setName = "缺省";
        table.ApplyTableState(columns);
        // The table gets plain pointers; the records stay owned by stocks, and their addresses
        // hold when that vector grows because each is allocated on its own.
        std::vector<StockCodeInfo*> list;
        for (auto& stock : stocks)
            list.push_back(stock.get());
        table.SetRowStocks(list.data(), kStocks);
        table.ApplyTableState(TableStateInfo{});
        // Called directly, since no message loop runs here to fire a timer.
        table.OnRowCountTimer();
        const int change = table.FindColumnById(10057);
        // The sort column is kept as a column index, not as a field id, so it is looked up once
        // the columns exist.
        table.m_nSortColumn = static_cast<int16_t>(change);
        table.m_bSortAscending = 0;
    }

    // Writes new values into every row through the stock filler.
    void FillAll(int round)
    {
        RealtimeCommon common{};
        // Stock rows run from 1 to kStocks inclusive; row 0 is left alone.
        for (int row = 1; row <= kStocks; ++row) {
            StockRealtime body{};
            // Gives 900 to 1099 around the previous close of 1000: row 1 gets 948 in round 1 and
            // 959 in round 2. Each round changes each row, and 25 rows share each price, so the
            // sort also meets ties.
            body.now = 900 + (row * 37 + round * 11) % 200;
            body.open = 1000;
            body.high = 1100;
            body.low = 900;
            body.volume = 100000 + row;
            body.amount = 1.0e7f;
            table.UpdateRowByMarket(FillerArgs{row, table.GetStockCell(row), 100, 2, 1000,
                                               reinterpret_cast<const uint8_t*>(&body), &common, nullptr,
                                               kWriteAnswer});
        }
    }

    // One 0x0A01 push of every stock, as its packet bytes.
    std::vector<uint8_t> PushPacket(int round) const
    {
        // The first 20 bytes hold the type at offset 0 and the record count at 16; the rest stays
        // zero.
        std::vector<uint8_t> packet(20, 0);
        const uint16_t type = kAnswerPush;
        const int32_t count = kStocks;
        std::memcpy(packet.data(), &type, 2);
        std::memcpy(packet.data() + 16, &count, 4);
        for (int i = 0; i < kStocks; ++i) {
            // An offset and not a pointer, because the resize below may move the buffer. The new
            // bytes are zero, so fields not written here are sent as zero.
            const size_t at = packet.size();
            packet.resize(at + sizeof(RealtimeRecord) + sizeof(StockRealtime));
            std::memcpy(packet.data() + at, &stocks[i]->code, sizeof(StockCode));
            StockRealtime body{};
            // In round 1 stock 0 gets 907 and stock 1 gets 960.
            body.now = 900 + (i * 53 + round * 7) % 200;
            std::memcpy(packet.data() + at + sizeof(RealtimeRecord), &body, sizeof body);
        }
        return packet;
    }

    BenchHost host;
    BenchTable table;
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
};

// Made on first use and freed before the application object goes.
std::unique_ptr<MarketTable> g_market;

// The benchmarks share this table, so what one of them changes in it is seen by those that run
// later.
MarketTable& Market()
{
    if (!g_market)
        g_market = std::make_unique<MarketTable>();
    return *g_market;
}

void BM_ResortAndRepaint(benchmark::State& state)
{
    MarketTable& m = Market();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // New values are written while the clock stands, so only sorting, renumbering and drawing
        // are timed.
        m.FillAll(++round);
        state.ResumeTiming();
        m.table.SortColumn(m.table.m_nSortColumn, FALSE, TRUE);
        // Follows the sort, since the row numbers go by the new order, and comes before the
        // drawing that shows them.
        m.table.RenumberRows();
        m.table.OnDraw(&dc);
    }
    // A bitmap should not be deleted while selected into a device context, so the old one is put
    // back before both objects go.
    dc.SelectObject(old);
}
BENCHMARK(BM_ResortAndRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Push5000(benchmark::State& state)
{
    MarketTable& m = Market();
    // Every row is visible to the push when the table is as tall as its rows.
    m.table.MoveWindow(0, 0, kWidth, 20 * (kStocks + 2), FALSE);
    // With rows of 20 the height set above is 100,040 pixels, room for the 5,000 stock rows and
    // two more.
    m.table.SetRowHeights(20);
    m.table.Relayout(FALSE);
    // The same packet is delivered in each round, so from the second round on it brings prices the
    // table already has. It must outlive the loop because notify points into its bytes.
    const std::vector<uint8_t> packet = m.PushPacket(1);
    CommNotify notify{};
    notify.event = kEventComplete;
    notify.totalLength = static_cast<int>(packet.size());
    notify.data = packet.data();
    for (auto _ : state)
        m.table.HandleCommData(&notify);
    // Back to screen size for the benchmarks that run after this one.
    m.table.MoveWindow(0, 0, kWidth, kHeight, FALSE);
}
BENCHMARK(BM_Push5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sorts the table's own list, so rounds after the first start from the order the previous round
// left. The field id comes from the Arg values of the registration.
void BM_SortRowList(benchmark::State& state)
{
    MarketTable& m = Market();
    const int field = static_cast<int>(state.range(0));
    for (auto _ : state)
        m.table.m_localSort.SortRowList(&m.table.m_arRowStocks, field, TRUE);
}
BENCHMARK(BM_SortRowList)->Arg(kFieldCode)->Arg(11195)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Has to exist before the first window, which Market() creates on first use inside a
    // benchmark.
    QApplication app(argc, argv);
    PrepareBenchSettings("report_bench");
    BuildReportFieldDictionary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The global would otherwise be destroyed after main returns, when app is already gone and the
    // table's windows still need it.
    g_market.reset();
    return 0;
}
