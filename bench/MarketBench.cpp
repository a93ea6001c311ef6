// The program at market size against the development quote fixture. The
// fixture runs as its own process from the program folder, as
// scripts/run.sh starts it, and writes its port into the settings there;
// the program's own start-up (the application's InitInstance) runs in this
// process and fills every seam itself. Measured:
//  - start: from the start-up to the logged-in start page listing all its
//    market's rows with a price in its first visible row, from fresh market
//    tables;
//  - push: one common push of every security of the two exchanges, as the
//    fixture's bytes, handed to the main window as the communication
//    library hands it, applied, and the visible page repainted;
//  - memory: resident memory with the whole market loaded and the quote
//    table, a minute chart and a K-line chart open.
#include <ClientStartup.h>
#include <KxChildFrame.h>
#include <KxControlApp.h>
#include <MainFrame.h>

#include <CommConnection.h>
#include <CommDataManager.h>
#include <KxGridTable.h>
#include <MarketAnswers.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The fixture's default market (about 5,000 securities), and one whose
// start page, the Shanghai A shares (36 % of the securities asked for),
// lists 5,000 rows.
const kxtest::SyntheticMarketOptions kDefaultMarket{};
const kxtest::SyntheticMarketOptions kStartPageMarket{.securities = 13900};
// The price column the start page's rows are checked by (现价).
constexpr int kPriceField = 10049;
constexpr DWORD kStartTimeoutMs = 30000;

// quote-fixture from the program folder, run until this object goes.
class FixtureProcess {
public:
    explicit FixtureProcess(const kxtest::SyntheticMarketOptions& market)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string program = kx::ToNativePath(kx::GetProgramFolder() + "quote-fixture");
        std::string securities = std::to_string(market.securities), seed = std::to_string(market.seed);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--seed"), seed.data(),
                        const_cast<char*>("--securities"), securities.data(), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // It says "ready" once its port is in the settings.
        std::string said;
        char buffer[256];
        for (ssize_t got; m_pid && said.find("ready") == std::string::npos &&
                          (got = read(out[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, size_t(got));
        close(out[0]);
        m_ready = said.find("ready") != std::string::npos;
    }
    ~FixtureProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    FixtureProcess(const FixtureProcess&) = delete;
    FixtureProcess& operator=(const FixtureProcess&) = delete;
    bool Ready() const { return m_ready; }

private:
    pid_t m_pid = 0;
    bool m_ready = false;
};

CViewCutPage* CutPageOf(CKxChildFrame* frame)
{
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

CKxGridTable* TableOf(CKxChildFrame* frame)
{
    auto* table = CutPageOf(frame) ? dynamic_cast<CTableBaseWnd*>(CutPageOf(frame)->GetTableWindow()) : nullptr;
    return table ? table->GetGrid() : nullptr;
}

// Every start is a first run: no market tables kept from an earlier start
// (of another market size) to be shown before the fixture's arrive.
void ForgetMarketTables() { kx::RemoveFolderTree(GetSysPath(SysPathInitDat)); }

// The program, started by its own start-up and closed as the user closes
// it; message boxes are answered with Cancel.
class Program {
public:
    Program() : m_dialogs([](KxCommonDialogRequest&) { return IDCANCEL; })
    {
        ResetClientStartupForTests();
        m_app = std::make_unique<CKxControlApp>();
        if (m_app->InitInstance())
            m_main = m_app->m_pMainWnd->m_hWnd;
    }
    ~Program()
    {
        if (CWnd* main = CWnd::FromHandle(m_main))
            main->SendMessage(WM_CLOSE);
        m_app->m_pMainWnd = nullptr;
        MSG quit;
        while (::PeekMessage(&quit, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE | PM_NOYIELD)) {
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    CMainFrame* Main() const { return DYNAMIC_DOWNCAST(CMainFrame, CWnd::FromHandle(m_main)); }
    CKxChildFrame* StartPage() const { return KxFrame(FindOpenPage("动态显示牌")); }

    // The start page lists at least the rows and shows a price in its first
    // visible row. (Rows that become visible when the page grows after its
    // first request stay blank until the next request: not counted here.)
    bool StartPageLive(int rows) const
    {
        CKxGridTable* grid = TableOf(StartPage());
        if (!grid || grid->GetRowCount() - grid->GetFixedRowCount() < rows)
            return false;
        const int price = grid->FindColumnById(kPriceField);
        GridCellRange visible;
        return price >= 0 && grid->GetVisibleNonFixedCellRange(visible, nullptr) && visible.IsValid() &&
               !grid->GetItemText(visible.minRow, price).empty();
    }

private:
    KxCommonDialogHookScope m_dialogs;
    std::unique_ptr<CKxControlApp> m_app;
    HWND m_main{};
};

// The rows the start page lists once the markets arrived: its market's
// securities in the fixture's market.
int StartPageRows(const kxtest::SyntheticMarket& market, const Program& program)
{
    CKxGridTable* grid = TableOf(program.StartPage());
    if (!grid || grid->GetRowCount() <= grid->GetFixedRowCount())
        return 0;
    const StockCodeInfo* first = grid->GetRowStock(grid->GetFixedRowCount());
    for (const kxtest::SyntheticMarketGroup& group : market.Groups())
        for (const kxtest::SyntheticSubMarket& sub : group.subMarkets)
            if (first && sub.marketType == first->code.marketType)
                return int(sub.securities.size());
    return 0;
}

// The fixture's market made again in this process, for what the program
// should show and for the push's bytes.
const kxtest::SyntheticMarket& SameMarket(const kxtest::SyntheticMarketOptions& options)
{
    static std::map<uint32_t, kxtest::SyntheticMarket> markets;
    return markets.try_emplace(uint32_t(options.securities), options).first->second;
}

// Starts the program and waits for its start page's rows; false when they
// do not come.
bool StartToLivePage(const kxtest::SyntheticMarket& market, const Program& program)
{
    return KxPumpMessagesUntil(
        [&] {
            const int rows = StartPageRows(market, program);
            return rows > 0 && program.StartPageLive(rows);
        },
        kStartTimeoutMs);
}

// The times from the start-up at which the steps of a start were first seen.
struct StartSteps {
    double connected = 0;  // the quote connection is live
    double markets = 0;    // the markets are applied
    double firstRows = 0;  // the start page lists its first rows
    double allRows = 0;    // and then all of them, with prices

    void Record(const Program& program, const StockCode& firstCode, double ms)
    {
        const auto seen = [ms](double& step, bool now) {
            if (now && step == 0)
                step = ms;
        };
        CKxGridTable* grid = TableOf(program.StartPage());
        seen(connected, GetCommDataManager().FindLiveConnection(QuoteMarketKey) != nullptr);
        seen(markets, GetStock(&firstCode, false) != nullptr);
        seen(firstRows, grid && grid->GetRowCount() > grid->GetFixedRowCount());
    }
};

void BM_StartToLiveStartPage(benchmark::State& state)
{
    FixtureProcess fixture(kStartPageMarket);
    if (!fixture.Ready()) {
        state.SkipWithError("quote-fixture did not start");
        return;
    }
    const kxtest::SyntheticMarket& market = SameMarket(kStartPageMarket);
    const StockCode firstCode = market.Securities().front().code;
    StartSteps total;
    int rows = 0;
    for (auto _ : state) {
        ForgetMarketTables();
        const auto started = std::chrono::steady_clock::now();
        const auto elapsedMs = [&] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        };
        Program program;
        StartSteps steps;
        const bool listed = KxPumpMessagesUntil(
            [&] {
                steps.Record(program, firstCode, elapsedMs());
                rows = StartPageRows(market, program);
                return rows > 0 && program.StartPageLive(rows);
            },
            kStartTimeoutMs);
        steps.allRows = elapsedMs();
        state.SetIterationTime(steps.allRows / 1000);
        if (!listed) {
            state.SkipWithError("the start page did not show live rows");
            return;
        }
        total.connected += steps.connected, total.markets += steps.markets;
        total.firstRows += steps.firstRows, total.allRows += steps.allRows;
    }
    const double starts = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["connectedMs"] = total.connected / starts;
    state.counters["marketsMs"] = total.markets / starts;
    state.counters["firstRowsMs"] = total.firstRows / starts;
}

int64_t ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtoll(line.c_str() + 6, nullptr, 10);
    return 0;
}

double ResidentMiB() { return double(ResidentKiB()) / 1024; }

void Press(CWnd* window, UINT key)
{
    window->SendMessage(WM_KEYDOWN, key, 1);
    window->SendMessage(WM_KEYUP, key, 0xC0000001);
}

// Page kinds of the technical page: 3 the minute chart, 4 the K-line chart.
int PageKindOf(CKxChildFrame* frame) { return CutPageOf(frame) ? CutPageOf(frame)->GetPageKind(nullptr) : -1; }

// A click on the first row of the start page and Enter: the technical page
// with that security's minute chart; null when it does not open.
CKxChildFrame* OpenMinuteChart(CKxChildFrame* start)
{
    CKxGridTable* grid = TableOf(start);
    RECT cell{};
    if (!grid || !grid->GetCellRect(grid->GetFixedRowCount(), 1, &cell))
        return nullptr;
    const LPARAM point = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    grid->SendMessage(WM_LBUTTONUP, 0, point);
    Press(grid, VK_RETURN);
    CKxChildFrame* chart = nullptr;
    KxPumpMessagesUntil([&] { return (chart = ActiveKxFrame(nullptr)) != start && PageKindOf(chart) == 3; },
                        10000);
    return PageKindOf(chart) == 3 ? chart : nullptr;
}

// The answers a chart asked for arrive and are drawn.
constexpr DWORD kChartSettleMs = 3000;

// Run first, in a fresh process: the figures are the program's own, with
// nothing of an earlier start left in the heap.
void BM_ResidentWithTableMinuteAndKLine(benchmark::State& state)
{
    FixtureProcess fixture(kDefaultMarket);
    if (!fixture.Ready()) {
        state.SkipWithError("quote-fixture did not start");
        return;
    }
    for (auto _ : state) {
        ForgetMarketTables();
        Program program;
        if (!StartToLivePage(SameMarket(kDefaultMarket), program)) {
            state.SkipWithError("the start page did not show live rows");
            return;
        }
        state.counters["tableMiB"] = ResidentMiB();
        // The program keeps one technical page: it shows the minute chart,
        // and F5 turns it into the K-line chart (MA, VOL and MACD by default).
        CKxChildFrame* chart = OpenMinuteChart(program.StartPage());
        if (!chart) {
            state.SkipWithError("Enter on the start page opened no minute chart");
            return;
        }
        KxPumpMessagesFor(kChartSettleMs);
        state.counters["minuteMiB"] = ResidentMiB();
        Press(CutPageOf(chart), VK_F5);
        if (!KxPumpMessagesUntil([&] { return PageKindOf(chart) == 4; }, 10000)) {
            state.SkipWithError("F5 on the minute chart showed no K-line chart");
            return;
        }
        KxPumpMessagesFor(kChartSettleMs);
        state.counters["klineMiB"] = ResidentMiB();
    }
}
BENCHMARK(BM_ResidentWithTableMinuteAndKLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StartToLiveStartPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Hands the answer to the main window as the library hands a received one.
void Deliver(CMainFrame& main, CCommConnection& connection, const std::string& answer)
{
    CommNotify notify{};
    notify.size = 36;
    notify.handle = connection.GetHandle();
    notify.kind = kNotifyReceived;
    notify.callerKey = connection.Params().callerKey;
    notify.event = kEventComplete;
    notify.totalLength = notify.currentLength = int32_t(answer.size());
    notify.data = answer.data();
    main.SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
}

std::vector<StockCode> ExchangeCodes(const kxtest::SyntheticMarket& market)
{
    std::vector<StockCode> codes;
    for (const kxtest::SyntheticSecurity& security : market.Securities())
        if (MarketType::ClassOf(security.code.marketType) == MarketType::Securities)
            codes.push_back(security.code);
    return codes;
}

void BM_PushAppliedAndRepainted(benchmark::State& state)
{
    FixtureProcess fixture(kDefaultMarket);
    if (!fixture.Ready()) {
        state.SkipWithError("quote-fixture did not start");
        return;
    }
    ForgetMarketTables();
    Program program;
    if (!StartToLivePage(SameMarket(kDefaultMarket), program)) {
        state.SkipWithError("the start page did not show live rows");
        return;
    }
    CCommConnection* connection = GetCommDataManager().FindLiveConnection(QuoteMarketKey);
    const kxtest::MarketAnswers answers(SameMarket(kDefaultMarket));
    const std::vector<StockCode> codes = ExchangeCodes(SameMarket(kDefaultMarket));
    // Pushes of two minutes, alternated, so that every push changes prices.
    const std::string pushes[] = {answers.PushAnswer(codes, 100), answers.PushAnswer(codes, 101)};
    CMainFrame* main = program.Main();
    int round = 0;
    for (auto _ : state) {
        Deliver(*main, *connection, pushes[++round % 2]);
        main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    state.counters["securities"] = double(codes.size());
    // The last push shows in the first row: the work measured is the push's.
    CKxGridTable* grid = TableOf(program.StartPage());
    const StockCodeInfo* first = grid->GetRowStock(grid->GetFixedRowCount());
    const kxtest::SyntheticSecurity* security = first ? SameMarket(kDefaultMarket).Find(first->code) : nullptr;
    const int32_t now = security ? SameMarket(kDefaultMarket).QuoteAt(*security, round % 2 ? 101 : 100).now : 0;
    const std::string shown = grid->GetItemText(grid->GetFixedRowCount(), grid->FindColumnById(kPriceField));
    if (shown.find(std::to_string(now / 1000) + "." + std::to_string(now % 1000 / 100) +
                   std::to_string(now % 100 / 10)) == std::string::npos)
        state.SkipWithError(("the first row shows " + shown + " after the push").c_str());
}
BENCHMARK(BM_PushAppliedAndRepainted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The user's own settings stay untouched: the registry file goes to a scratch folder.
    char scratch[] = "/tmp/market_bench_XXXXXX";
    if (mkdtemp(scratch))
        ::setenv("XDG_CONFIG_HOME", scratch, 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
