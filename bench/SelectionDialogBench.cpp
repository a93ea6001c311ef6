// formula_calc_bench's condition selection (MA 5 crossing above MA 20) once
// more, end to end through the condition selection window: the window hands
// its job to a host window (30074), which starts the program's calculation
// worker with the window as receiver; the worker reports every security
// (code 4) and the end (code 5) by cross-thread SendMessage, and the window
// writes the block. Beside it the bare calculation of the same request with
// no receiver, as formula_calc_bench runs it with one worker.
#include "BenchDayStore.h"

#include <CalcProcedures.h>
#include <DlgConditionSelStock.h>
#include <ExchangeRecords.h>
#include <ExpressionMap.h>
#include <FormixExports.h>
#include <FormixResources.h>
#include <FormulaLibExports.h>
#include <RegisteredMessages.h>
#include <SelectionResources.h>
#include <SharedObjects.h>
#include <TypedObject.h>
#include <Value.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/Window.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kSecurities = 5000;
constexpr int kBars = 2500;

// The program's part: the shared objects of "Compile Data" 0 and the start
// of the calculation for the selection window.
class BenchHost : public CWnd {
public:
    BenchHost()
    {
        shared.assign(kSharedObjectCount, nullptr);
        shared[kSharedFormulaMap] = &formulas;
        shared[kSharedNamedValueMap] = &namedValues;
        shared[kSharedFunctionMap] = &functions;
        shared[kSharedAlloc] = reinterpret_cast<void*>(&AllocTypedObject);
        shared[kSharedFree] = reinterpret_cast<void*>(&FreeTypedObject);
    }

    CExpressionMap formulas, namedValues, functions;
    SharedObjectArray shared;
    std::vector<const StockCodeInfo*> stocks;
    HWND receiver;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != g_msgCompileData)
            return CWnd::WindowProc(message, wParam, lParam);
        if (wParam == 0)
            return reinterpret_cast<LRESULT>(&shared);
        if (wParam != CDlgConditionSelStock::kCodeRun)
            return 0;
        CalcContext& context = GetCalcContext();
        context.maps = GetSharedMaps();
        context.window = receiver;
        context.request = reinterpret_cast<const CalcRequest*>(lParam);
        context.stocks = stocks;
        return StartCalculation() == 1 ? 1 : 0;
    }
};

class DialogBenchState {
public:
    DialogBenchState()
    {
        RegisterFormixResources();
        RegisterSelectionResources();
        m_records = MakeBenchDayStore(kSecurities, kBars);
        for (const auto& record : m_records)
            m_host.stocks.push_back(record.get());
        auto* formula = new CExpression;
        formula->SetName("MACROSS");
        formula->SetKind(CExpression::kTech);
        formula->SetSource("M5:MA(CLOSE,5);M20:MA(CLOSE,20);");
        m_host.formulas.SetAt(formula->GetKeyName(), new CExpValue(formula));
        m_host.CreateEx(0, AfxRegisterWndClass(0), "宿主", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0);
        CFormulaLibExports::OpenCompileWindow(m_host.m_hWnd, nullptr, 2);
        // The program's calculation and the formula library each carry the
        // engine, and the program's copy asks the program's own finance table
        // by a direct call; the library's copy, which sends to its host window,
        // lives apart in libFormix. Linked into one binary here, the library's
        // sender would reach the worker and add two cross-thread sends per
        // security that the program never makes; the program's kind of answer
        // is put back (the bench has no finance table).
        SetCompileDataSender([](WPARAM, LPARAM) -> LRESULT { return 0; });
        formula->Compile(formula->GetSource());

        ExpressRequest request(0x900);
        request.extra2 = int32_t(m_host.m_hWnd.id);
        m_dialog = std::make_unique<CDlgConditionSelStock>(nullptr, &request, CDlgConditionSelStock::kSelectionMode,
                                                           CDlgConditionSelStock::kSelectionTemplate,
                                                           "SelectionDialogBench.ini");
        m_dialog->Create(CDlgConditionSelStock::kSelectionTemplate, nullptr);
        m_host.receiver = m_dialog->m_hWnd;
        m_dialog->Tabs().GetTree()->SelectByData(formula);
        Choose(ConditionControls::kLine, "M5");
        Choose(ConditionControls::kCompare, "上穿");
        m_dialog->SetDlgItemText(ConditionControls::kOperand1, "M20");
    }

    // One run through the window; its status line at the end.
    std::string RunThroughTheWindow()
    {
        m_dialog->SendMessage(WM_COMMAND, IDOK, 0);
        KxPumpMessagesUntil([this] { return !m_dialog->IsRunning(); }, 600000);
        std::string status;
        m_dialog->GetDlgItemText(CDlgConditionSelStock::kStatus, status);
        return status;
    }

    // The same request with nobody to report to.
    void RunBare()
    {
        CalcRequest request = m_dialog->Request();
        CalcWorker worker;
        worker.run.maps = GetSharedMaps();
        worker.run.request = &request;
        worker.run.stocks = m_host.stocks;
        ConditionSelection(worker);
    }

private:
    void Choose(int id, const char* text)
    {
        auto* combo = static_cast<CComboBox*>(m_dialog->GetDlgItem(id));
        combo->SetCurSel(combo->FindStringExact(-1, text));
        m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(combo->m_hWnd.id));
    }

    std::vector<std::unique_ptr<StockCodeInfo>> m_records;
    BenchHost m_host;
    std::unique_ptr<CDlgConditionSelStock> m_dialog;
};

DialogBenchState& State()
{
    static DialogBenchState state;
    return state;
}

void SelectionThroughTheWindow(benchmark::State& state)
{
    DialogBenchState& bench = State();
    std::string status;
    for (auto _ : state)
        status = bench.RunThroughTheWindow();
    state.SetLabel(status);
    state.SetItemsProcessed(state.iterations() * kSecurities);
}
BENCHMARK(SelectionThroughTheWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BareCalculation(benchmark::State& state)
{
    DialogBenchState& bench = State();
    bench.RunThroughTheWindow();  // the window's request, filled once
    for (auto _ : state)
        bench.RunBare();
    state.SetItemsProcessed(state.iterations() * kSecurities);
}
BENCHMARK(BareCalculation)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
