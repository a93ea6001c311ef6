// The fixture of the calculation tests: the formula maps with the built-in
// functions, day files in the local store, the program's stock records, and
// a requesting window on the test thread that keeps what the workers report.
#pragma once

#include "FormulaTestSupport.h"

#include <BuiltinLibrary.h>
#include <CalcProcedures.h>
#include <CalcWorker.h>
#include <UnionCondition.h>

#include <kxplat/MessageMap.h>
#include <kxplat/Window.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What a report row showed, copied while the worker waits.
struct SeenRow {
    int32_t index = 0;
    bool passed = false;       // a selection hit or a report result
    int32_t hitCount = 0;      // hits or passing stocks so far
    double value = kInvalidValue;
    std::map<int32_t, double> values;  // column id -> value over every set
    std::map<int32_t, std::string> texts;
    std::vector<double> analysis;      // code 15
};

class ReportWindow : public CWnd {
public:
    ReportWindow();
    ~ReportWindow() override;

    std::vector<WPARAM> codes;       // every code in arrival order
    std::vector<SeenRow> rows;       // codes 4 and 15
    std::vector<LPARAM> ends;        // code 5
    std::vector<AlarmHit> alarmHits; // code 27 with a hit
    int32_t alarmEnds = 0;           // code 27 without
    int32_t columnTables = 0;        // code 30
    bool selectionRows = false;      // code 4 carries SelectionRow records
    // Called after a message was kept; its result is the answer (1 without).
    std::function<LRESULT(WPARAM code, LPARAM argument)> onMessage;

protected:
    LRESULT OnCompileData(WPARAM code, LPARAM argument);
    DECLARE_MESSAGE_MAP()
};

class CalcTest : public FormulaEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a day file of consecutive calendar days from firstDate; opens
    // default to the closes. The record stays listed in the stocks.
    const StockCodeInfo* AddStock(const std::string& code, const std::vector<int32_t>& closes,
                                  std::vector<int32_t> opens = {}, int32_t firstDate = 20240101);
    static int32_t DayAfter(int32_t date, int days);

    // A condition item on a formula line.
    static std::unique_ptr<UnionItem> Item(const std::string& formula, int kind, const std::string& line,
                                           uint8_t op, const std::string& operand1 = {},
                                           const std::string& operand2 = {});
    // Fills the context for the window and the stocks and starts.
    int Start(const CalcRequest& request);
    // Pumps the test thread's messages until the worker is idle again.
    bool WaitIdle(CalcWorker& worker, DWORD timeoutMs = 20000);
    // Run-log lines written since SetUp that contain text.
    int CountLogLines(const std::string& text) const;

    CalcContext& m_context = GetCalcContext();
    std::unique_ptr<ReportWindow> m_window;
    std::vector<std::unique_ptr<StockCodeInfo>> m_stockRecords;
    std::vector<const StockCodeInfo*> m_stocks;
    size_t m_logStart = 0;
};
