// The condition selection of the real libFormix.so opened through
// QuorOpenExpress (0x900) by a host that runs the program's calculation over
// a generated local store: the block the window writes holds exactly the
// hits the calculation reports for the same request.
#include "SelectionDialogWindow.h"
#include "ShellTestSupport.h"

#include <BuiltinLibrary.h>
#include <CalcProcedures.h>
#include <DayRecord.h>
#include <ExchangeRecords.h>
#include <ExpressionMap.h>
#include <FormixExports.h>
#include <LocalDataFiles.h>
#include <MarketRecords.h>
#include <ModalLoopDriver.h>
#include <RegisteredMessages.h>
#include <SelectionRecords.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <TypedHooks.h>
#include <TypedObject.h>
#include <UnionCondition.h>
#include <Value.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/Dialog.h>
#include <kxplat/DynamicLibrary.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kStocks = 30;
constexpr int kBars = 112;
constexpr WPARAM kRun = 30074;

// Thirty stocks of 0x1101 with random-walk day bars in the program
// folder's store.
std::vector<std::unique_ptr<StockCodeInfo>> MakeStore()
{
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
    const int16_t dayUnits = 1;
    uint32_t seed = 7;
    for (int s = 0; s < kStocks; ++s) {
        auto& stock = stocks.emplace_back(std::make_unique<StockCodeInfo>());
        stock->code.marketType = 0x1101;
        const std::string code = std::to_string(600100 + s);
        std::memcpy(stock->code.code, code.data(), 6);
        std::vector<DayRecord> days(kBars);
        int32_t price = 10000;
        for (int i = 0; i < kBars; ++i) {
            seed = seed * 1664525u + 1013904223u;
            price = std::max(100, price + int32_t(seed >> 24) % 401 - 200);
            // Four months of 28 days each in 2024.
            const int32_t date = 20240000 + (i / 28 + 1) * 100 + i % 28 + 1;
            days[size_t(i)] = DayRecord{date, price, price + 50, price - 50, price, 100000, 1000000,
                                        kNoExtraPrice, 0, 0, 0};
        }
        WriteLocalDataFile(GetLocalDataPath(&stock->code, kDayKLine, 0, {}, &dayUnits), days.data(),
                           days.size() * sizeof(DayRecord));
    }
    return stocks;
}

// The program's part: the shared objects, and the start of the
// calculation for the window that asks, or for a given receiver.
class CalculationHost : public CWnd {
public:
    CalculationHost()
    {
        shared.assign(kSharedObjectCount, nullptr);
        shared[kSharedFormulaMap] = &formulas;
        shared[kSharedNamedValueMap] = &namedValues;
        shared[kSharedFunctionMap] = &functions;
        shared[kSharedAlloc] = reinterpret_cast<void*>(&AllocTypedObject);
        shared[kSharedFree] = reinterpret_cast<void*>(&FreeTypedObject);
    }
    // The library's manager, a child, empties the maps when it goes.
    ~CalculationHost() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

    int Start(const CalcRequest* request, HWND receiver)
    {
        CalcContext& context = GetCalcContext();
        context.maps = {&formulas, &namedValues, &functions};
        context.window = receiver;
        context.request = request;
        context.stocks.clear();
        for (const auto& stock : stocks)
            context.stocks.push_back(stock.get());
        return StartCalculation();
    }

    CExpressionMap formulas, namedValues, functions;
    SharedObjectArray shared;
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
    CWnd* selectionDialog = nullptr;  // kept here by the library while it runs

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != g_msgCompileData)
            return CWnd::WindowProc(message, wParam, lParam);
        if (wParam == 0)
            return reinterpret_cast<LRESULT>(&shared);
        if (wParam == kRun && selectionDialog)
            return Start(reinterpret_cast<const CalcRequest*>(lParam), selectionDialog->m_hWnd) == 1 ? 1 : 0;
        return 0;
    }
};

// Takes the calculation's reports: the codes of the hits, and the end.
class HitRecorder : public CWnd {
public:
    std::string codes;
    bool ended = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != g_msgCompileData)
            return CWnd::WindowProc(message, wParam, lParam);
        if (wParam == 4)
            if (const auto* row = reinterpret_cast<const SelectionProgress*>(lParam); row && row->hit) {
                const StockCode code = row->hit->stock->code;
                codes.append(reinterpret_cast<const char*>(&code), sizeof code);
            }
        if (wParam == 5)
            ended = true;
        return 0;
    }
};

TEST(SelectionRunEndToEnd, TheBlockHoldsTheCalculationsHits)
{
    // The trees the library saved last time would replace the host's formula.
    const kxshelltest::ProgramFolderReset folder;
    const std::string block = GetSysPath(SysPathBlock) + "条件选股.blk";
    kx::DeleteFilePath(block);
    CalculationHost host;
    host.stocks = MakeStore();
    // The program's stock tables are the host's.
    GetCalcHooks().findStock = [&host](const StockCode& code) -> const StockCodeInfo* {
        for (const auto& stock : host.stocks)
            if (stock->code == code)
                return stock.get();
        return nullptr;
    };
    auto* formula = new CExpression;
    formula->SetName("MAS");
    formula->SetKind(1);
    formula->SetSource("M5:MA(CLOSE,5);M20:MA(CLOSE,20);");
    host.formulas.SetAt(formula->GetKeyName(), new CExpValue(formula));
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "宿主", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));

    kx::DynamicLibrary library;
    ASSERT_TRUE(library.Load("Formix.dll"));
    FormixOpenCompileFn openCompile = nullptr;
    FormixOpenExpressFn openExpress = nullptr;
    FormixCloseCompileFn closeCompile = nullptr;
    ASSERT_TRUE(library.Bind(kFormixOpenCompile, openCompile) && library.Bind(kFormixOpenExpress, openExpress) &&
                library.Bind(kFormixCloseCompile, closeCompile));
    openCompile(host.m_hWnd, nullptr, 2);
    // The calculation runs on the program's own engine and built-ins.
    InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
    SetSharedMaps({&host.formulas, &host.namedValues, &host.functions});
    CExpressionMap* functions = &host.functions;
    RegisterFormixBuiltins(&functions);
    ASSERT_EQ(formula->Compile(formula->GetSource()), 0);

    std::vector<std::string> boxes;
    KxCommonDialogHookScope boxHook([&](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    });
    kxtest::ModalLoopDriver driver([] { return selectiontest::ActiveSelectionDialog() != nullptr; }, [&] {
        CWnd* dialog = selectiontest::ActiveSelectionDialog();
        // M20 (the last line, chosen) above M5 on the last bar.
        EXPECT_EQ(dialog->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(formula)), 1);
        dialog->GetDlgItem(1258)->SetWindowText("M5");
        const HWND window = dialog->m_hWnd;
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
        // A run with hits closes the window; one without leaves it open.
        if (!KxPumpMessagesUntil([window] { return !::IsWindowVisible(window); }, 20000))
            ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    }, 30000);
    ExpressRequest request(0x900);
    request.pSecond = &host.selectionDialog;
    request.extra2 = int32_t(host.m_hWnd.id);
    openExpress(0, &request);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(driver.Acted());

    // The same request, reported to a recorder.
    UnionItem item;
    item.formulaName = "MAS";
    item.kind = 1;
    item.period = 6;
    item.lineName = "M20";
    item.compare = UnionCompare{UnionCompare::kGreater, "M5", ""};
    RangeList ranges{{"上证Ａ股", 0x1101}};
    CalcRequest same;
    same.flags = kCalcSingleCondition | kCalcMarkHits;
    same.blockList = &ranges;
    same.formula = &item;
    same.endDate = 20991231;
    HitRecorder recorder;
    ASSERT_TRUE(recorder.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    ASSERT_EQ(host.Start(&same, recorder.m_hWnd), 1);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return recorder.ended; }, 30000));
    ASSERT_FALSE(recorder.codes.empty()) << "the longer average lies above on some stocks";

    std::string written;
    ASSERT_TRUE(kx::ReadWholeFile(block, written));
    ASSERT_GE(written.size(), 4u);
    uint32_t mark = 0;
    std::memcpy(&mark, written.data(), 4);
    EXPECT_EQ(mark, 888u);
    EXPECT_EQ(written.substr(4), recorder.codes);

    closeCompile(0);
    ShutdownCalculations();
    ResetCalcHooks();
    SetSharedMaps({});
    recorder.DestroyWindow();
    host.DestroyWindow();
    kx::DeleteFilePath(block);
}

}  // namespace
