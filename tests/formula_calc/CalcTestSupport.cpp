/*
 * Gives the calculation tests stocks on disk, a calculation context and a window that records what
 * the workers report. A test adds stocks and formulas, starts a run and waits for the worker to go
 * idle; while it waits, pumped messages bring the reports to ReportWindow, which copies them for
 * later checks. SetUp and TearDown prepare and clear the shared context, the hooks and the
 * workers, so a run must not outlast its test.
 */
#include "CalcTestSupport.h"

#include <DayRecord.h>
#include <LocalDataFiles.h>
#include <RegisteredMessages.h>
#include <RunLog.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <chrono>
#include <cstring>

// ---- ReportWindow ----

ReportWindow::ReportWindow() { CreateMessageWindow(); }

// The window may already be gone, or never have been created.
ReportWindow::~ReportWindow()
{
    if (IsWindow(m_hWnd))
        DestroyWindow();
}

namespace {
void CopyColumns(const ColumnSetList* sets, SeenRow& seen)
{
    // A null list counts as empty. The conditional yields a temporary list, which the range-for
    // keeps alive for the whole loop.
    for (const ColumnFormulaSet* set : sets ? *sets : ColumnSetList{}) {
        for (const auto& column : set->Columns()) {
            seen.values[column.id] = set->GetValue(column.id);
            // Empty texts are left out, so an id missing from texts means that the column had
            // none. If two sets share an id, the later one wins.
            if (!set->GetText(column.id).empty())
                seen.texts[column.id] = set->GetText(column.id);
        }
    }
}
}  // namespace

// The argument of a row or a hit points to the sender's data, so what the tests need is copied out
// before the handler returns.
LRESULT ReportWindow::OnCompileData(WPARAM code, LPARAM argument)
{
    codes.push_back(code);
    switch (code) {
    case kCalcRow: {
        SeenRow seen;
        // The message does not say which row type it carries. A test must set selectionRows to
        // match its run, or the argument is read as the wrong struct.
        if (selectionRows) {
            const auto& row = *reinterpret_cast<const SelectionRow*>(argument);
            seen.index = row.stockIndex;
            // A row without a hit is still recorded, with passed false, so tests can count the
            // stocks that failed.
            seen.passed = row.hit != nullptr;
            seen.hitCount = row.hitCount;
            if (row.hit)
                CopyColumns(row.hit->columnSets, seen);
        } else {
            const auto& row = *reinterpret_cast<const ReportRow*>(argument);
            seen.index = row.index;
            seen.passed = row.result != nullptr;
            seen.hitCount = row.passCount;
            if (row.result) {
                seen.value = row.result->value;
                CopyColumns(row.result->columnSets, seen);
            }
        }
        rows.push_back(std::move(seen));
        break;
    }
    case kCalcAnalysisRow: {
        const auto& row = *reinterpret_cast<const AnalysisRow*>(argument);
        SeenRow seen;
        seen.index = row.index;
        seen.analysis = row.values;
        rows.push_back(std::move(seen));
        break;
    }
    case kCalcEnd:
        ends.push_back(argument);
        break;
    case kCalcAlarmHit:
        // A null argument is the monitor's end report, not a hit.
        if (argument)
            alarmHits.push_back(*reinterpret_cast<const AlarmHit*>(argument));
        else
            ++alarmEnds;
        break;
    case kCalcColumnTable:
        ++columnTables;
        break;
    default:
        break;
    }
    // The test's own handler runs after the recording, so it sees the lists up to date, and its
    // result becomes the answer to the sender. For an alarm hit 0 disables the job, so the default
    // is 1.
    return onMessage ? onMessage(code, argument) : 1;
}

BEGIN_MESSAGE_MAP(ReportWindow, CWnd)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &ReportWindow::OnCompileData)
END_MESSAGE_MAP()

// ---- CalcTest ----

void CalcTest::SetUp()
{
    FormulaEngineTest::SetUp();
    CExpressionMap* functions = m_functions.get();
    RegisterFormixBuiltins(&functions);
    // Has to come before findStock is set, as it would discard that hook.
    ResetCalcHooks();
    // Lookups find only stocks added by this test. The hook captures the fixture, so TearDown
    // resets it.
    GetCalcHooks().findStock = [this](const StockCode& code) -> const StockCodeInfo* {
        for (const auto& stock : m_stockRecords)
            if (stock->code == code)
                return stock.get();
        return nullptr;
    };
    m_window = std::make_unique<ReportWindow>();
    m_context.maps = {m_formulas.get(), m_namedValues.get(), m_functions.get()};
    m_context.window = m_window->GetSafeHwnd();
    m_context.alarmWindow = m_window->GetSafeHwnd();
    m_context.request = nullptr;
    m_context.stocks.clear();
    m_context.alarmJobs = nullptr;
    std::string log;
    kx::ReadWholeFile(GetRunLogPath(), log);
    // Remembers where the log ends now, so that CountLogLines sees only what this test adds.
    m_logStart = log.size();
}

void CalcTest::TearDown()
{
    // The workers must have stopped before their groups are released and the window they report to
    // is destroyed.
    ShutdownCalculations();
    for (CalcWorker* worker : {&m_context.worker, &m_context.alarmWorker, &m_context.testWorker}) {
        worker->ReleaseCalcGroups();
        worker->state = kCalcIdle;
        worker->run = {};
    }
    m_window.reset();
    ResetCalcHooks();
    FormulaEngineTest::TearDown();
}

// Takes and returns dates as yyyymmdd numbers and counts calendar days, weekends included:
// 20240228 plus 2 gives 20240301, across the leap day.
int32_t CalcTest::DayAfter(int32_t date, int days)
{
    using namespace std::chrono;
    const year_month_day day{year{date / 10000}, month{unsigned(date / 100 % 100)}, std::chrono::day{unsigned(date % 100)}};
    const year_month_day next{sys_days{day} + std::chrono::days{days}};
    return int(next.year()) * 10000 + int(unsigned(next.month())) * 100 + int(unsigned(next.day()));
}

const StockCodeInfo* CalcTest::AddStock(const std::string& code, const std::vector<int32_t>& closes,
                                        std::vector<int32_t> opens, int32_t firstDate)
{
    auto stock = std::make_unique<StockCodeInfo>();
    stock->code.marketType = 0x1101;
    std::memcpy(stock->code.code, code.data(), std::min<size_t>(code.size(), 6));
    std::memcpy(stock->name, ("N" + code).data(), std::min<size_t>(code.size() + 1, 16));
    // Without opens each day opens at its close. Otherwise there must be at least as many opens as
    // closes, since both are read by the same index.
    if (opens.empty())
        opens = closes;
    std::string bytes;
    for (size_t i = 0; i < closes.size(); ++i) {
        DayRecord record{};
        record.date = DayAfter(firstDate, int(i));
        record.open = opens[i];
        // High and low are just the larger and smaller of the two prices: open 10 and close 20
        // give high 20 and low 10.
        record.high = std::max(opens[i], closes[i]);
        record.low = std::min(opens[i], closes[i]);
        record.close = closes[i];
        record.volume = 100;
        record.amount = 1000;
        record.extraPrice = kNoExtraPrice;
        // The file is the plain sequence of records as they lie in memory.
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    const int16_t dayUnits = 1;
    EXPECT_TRUE(WriteLocalDataFile(GetLocalDataPath(&stock->code, kDayKLine, 0, {}, &dayUnits), bytes.data(),
                                   bytes.size()));
    // The raw pointer is taken before the move. It stays valid as more stocks are added, because
    // the vector moves only the owning pointers, not the records.
    m_stocks.push_back(stock.get());
    m_stockRecords.push_back(std::move(stock));
    return m_stocks.back();
}

std::unique_ptr<UnionItem> CalcTest::Item(const std::string& formula, int kind, const std::string& line, uint8_t op,
                                          const std::string& operand1, const std::string& operand2)
{
    auto item = std::make_unique<UnionItem>();
    item->formulaName = formula;
    item->kind = kind;
    item->period = 6;
    item->lineName = line;
    item->compare.op = op;
    item->compare.operand1 = operand1;
    item->compare.operand2 = operand2;
    return item;
}

// The context keeps a pointer to the request, so the request must outlive the run. The stock list
// is copied here, so stocks added later are not part of it.
int CalcTest::Start(const CalcRequest& request)
{
    m_context.request = &request;
    m_context.stocks = m_stocks;
    return StartCalculation();
}

// Messages are pumped before the join because the worker's reports are handled on this thread. The
// state turns idle before the thread has ended, so the join is still needed.
bool CalcTest::WaitIdle(CalcWorker& worker, DWORD timeoutMs)
{
    const bool idle = KxPumpMessagesUntil([&worker] { return worker.state.load() == kCalcIdle; }, timeoutMs);
    worker.thread.Join();
    return idle;
}

int CalcTest::CountLogLines(const std::string& text) const
{
    std::string log;
    kx::ReadWholeFile(GetRunLogPath(), log);
    int count = 0;
    // Counts occurrences, so two in one line count twice. The search moves on by the length of the
    // text, which therefore must not be empty.
    for (size_t at = log.find(text, m_logStart); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}
