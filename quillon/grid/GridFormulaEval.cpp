#include "GridFormulaEval.h"

#include "FormulaLookups.h"

#include <DataBuffer.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <KxDataSource.h>
#include <LocalDataFiles.h>
#include <TradingSessions.h>
#include <Value.h>
#include <kxplat/Window.h>
#include <kxplat/Text.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace gridformula {

constexpr int32_t kDefaultLineColour = 0xFFFFFF;
constexpr int kStopPollMs = 20;
constexpr int32_t kDataSourceFlags = 0x120000;

UINT DownloadMessage()
{
    static const UINT message = RegisterWindowMessage("QUOR_DOWNLOADDATA_MSG");
    return message;
}

// The drawing attributes a formula gives an output variable (the items after
// it: colour index, colour value, line style, line width, text), -1 where an
// item is missing.
std::vector<int32_t> OutputAttributes(CValue* variable)
{
    std::vector<int32_t> attributes;
    const auto* output = dynamic_cast<const CExpValue*>(variable);
    const CExpressionMap* items = output ? output->GetParamValues() : nullptr;
    if (items && items->GetOrder())
        for (CValue* item : *items->GetOrder())
            attributes.push_back(item ? TruncToInt32(item->GetValue(nullptr)) : -1);
    return attributes;
}

// Drawing attributes of an output, in their stated order.
void ApplyAttributes(FormulaLine& line, const std::vector<int32_t>& attributes)
{
    const auto at = [&](size_t i) { return i < attributes.size() ? attributes[i] : -1; };
    if (at(0) != -1)
        line.index = static_cast<int16_t>(at(0));
    line.colour = at(1) != -1 ? at(1) : kDefaultLineColour;
    line.nParam1 = at(2) > 5 || at(2) < 0 ? 0 : at(2);
    line.nParam2 = at(3) > 10 || at(3) < 0 ? 0 : at(3);
    if (at(4) != -1 && at(4) != INT32_MIN)
        line.text = std::to_string(at(4));
    if (attributes.size() < 2)
        line.colour = kDefaultLineColour;
}

}  // namespace gridformula

using namespace gridformula;

// ---------------------------------------------------------------- worker thread

CWorkerThread::~CWorkerThread() { CWorkerThread::Stop(); }

bool CWorkerThread::KeepRunning() const
{
    int32_t* flag = m_pKeepRunning.load();
    return !flag || std::atomic_ref<int32_t>(*flag).load() != 0;
}

int CWorkerThread::Stop()
{
    if (!m_thread.joinable())
        return 1;
    if (int32_t* flag = m_pKeepRunning.exchange(nullptr))
        std::atomic_ref<int32_t>(*flag).store(0);
    m_stop = true;
    m_nState = kStopped;
    m_thread.join();
    m_running = false;
    return 1;
}

void CWorkerThread::Start(std::function<void()> work)
{
    Stop();
    m_stop = false;
    m_nState = kRunning;
    m_running = true;
    m_thread = std::thread(std::move(work));
}

bool CWorkerThread::WaitForStop(int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!m_stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_stop;
}

// ---------------------------------------------------------------- evaluator

CGridFormulaEval::CGridFormulaEval() : m_pDataSource(std::make_unique<CKxDataSource>(nullptr, kDataSourceFlags)) {}

CGridFormulaEval::~CGridFormulaEval()
{
    CWorkerThread::Stop();
    RemoveAllLines();
}

void CGridFormulaEval::SetupLineColumns(std::vector<FormulaLine*>*) {}
void CGridFormulaEval::OnLineResult(int, FormulaLine*, const StockCodeInfo*, int*, int) {}

FormulaLine* CGridFormulaEval::GetLine(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_Lines.size() ? m_Lines[index].get() : nullptr;
}

void CGridFormulaEval::RemoveLinesFrom(size_t n)
{
    while (m_Lines.size() > n)
        m_Lines.pop_back();
}

void CGridFormulaEval::RemoveAllLines() { m_Lines.clear(); }

std::vector<FormulaLine*> CGridFormulaEval::LinePointers() const
{
    std::vector<FormulaLine*> lines;
    for (const auto& line : m_Lines)
        lines.push_back(line.get());
    return lines;
}

std::string CGridFormulaEval::FormatParameters(const CExpression* formula)
{
    return CExpression::FormatParamTitle(formula);
}

BOOL CGridFormulaEval::LoadFormula(const std::string& name, int kind)
{
    SetupLineColumns(nullptr);
    m_RowCache.clear();
    if (name.empty() || (kind != 1 && kind != 2 && kind != 4 && kind != 8))
        return FALSE;
    m_Titles.nParam1 &= ~kTitleMissing;
    if (const CExpression* formula = FindExpression(name, kind)) {
        m_Titles.nValue = static_cast<int16_t>(kind);
        if (formula->GetKind() == CExpression::kTech) {
            m_Titles.text2 = formula->GetDescription();
            m_Titles.nParam1 |= kTitleDescribed;
        }
    }
    const CExpression* compiled = FindCompiledExpression(name, kind);
    const CExpressionMap* variables = compiled ? compiled->GetVariables() : nullptr;
    const std::vector<CValue*>* outputs = variables ? variables->GetOrder() : nullptr;
    if (!outputs) {
        // Lines of an earlier formula would show under this one's name.
        m_Titles.nParam1 |= kTitleMissing;
        m_Titles.nValue = static_cast<int16_t>(kind);
        RemoveAllLines();
    } else {
        int16_t marked = 0;
        CountOutputVariables(variables, &marked);
        if (marked == 0) {
            RemoveAllLines();
            m_Titles.text1 = name;
            return FALSE;
        }
        RemoveLinesFrom(outputs->size());
        for (size_t i = 0; i < outputs->size(); ++i)
            BindOutputLine(i, (*outputs)[i], compiled);
    }
    m_Titles.text1 = name;
    std::vector<FormulaLine*> lines = LinePointers();
    SetupLineColumns(&lines);
    return TRUE;
}

void CGridFormulaEval::BindOutputLine(size_t i, CValue* variable, const CExpression* formula)
{
    if (i == 0) {
        const std::string params = FormatParameters(variable ? variable->GetExp() : nullptr);
        m_Titles.text3 = params.empty() ? std::string() : "(" + params + ")";
    }
    if (i == m_Lines.size())
        m_Lines.push_back(std::make_unique<FormulaLine>());
    FormulaLine& line = *m_Lines[i];
    line.Release();
    line.pDataSource = m_pDataSource.get();
    line.name.clear();
    line.style = 0;
    line.text.clear();
    if (!variable || !variable->TestFlag(CValue::kOutputLine))
        return;
    const std::string name = formula->GetVariables()->GetKeyOf(variable);
    line.style |= kLineVisible;
    line.name = variable->TestFlag(CValue::kUnnamedOutput) ? std::string() : name;
    ApplyAttributes(line, OutputAttributes(variable));
    if (kx::EqualsNoCase(name, "REFLINE"))
        line.style &= ~kLineVisible;
}

void CGridFormulaEval::LoadStockSeries(const StockCode& code)
{
    StockRequestRecord record;
    record.stock = code;
    m_pDataSource->RemoveAllData();
    m_pDataSource->SetStock(&record, 0);
    const DataBuffer* history = RequestHistoryData(code);
    if (history && history->Data() && history->Size() > 0)
        m_pDataSource->SetData(history->Data(), history->Size(), 1, 1, 0, GetStockPriceUnit(&code),
                               static_cast<int16_t>(GetCodeDecimals(&code)), kSeriesAll, false);
}

const std::vector<CValue*>* CGridFormulaEval::CompiledOutputs() const
{
    const CExpression* compiled = FindCompiledExpression(m_Titles.text1, m_Titles.nValue);
    const CExpressionMap* variables = compiled ? compiled->GetVariables() : nullptr;
    int16_t marked = 0;
    if (variables)
        CountOutputVariables(variables, &marked);
    return marked > 0 ? variables->GetOrder() : nullptr;
}

void CGridFormulaEval::EvaluateOutput(FormulaLine& line, CValue* variable)
{
    const int32_t bars = m_pDataSource->GetBarCount();
    line.FreeValues();
    line.pDataSource = m_pDataSource.get();
    if (bars > 0)
        line.SetSize(bars, 0);
    if (variable)
        variable->Calc(&line, 0, bars, nullptr);
}

void CGridFormulaEval::Evaluate(const StockCodeInfo* stock, int valueIndex, int flags)
{
    if ((flags & kRunSingle) && stock)
        LoadStockSeries(stock->code);
    if (flags & (kRunSingle | kRunFirst)) {
        m_nRowCounter = 0;
        OnLineResult(-1, nullptr, stock, nullptr, flags);
        if (m_Titles.nParam1 & kTitleMissing)
            LoadFormula(m_Titles.text1, m_Titles.nValue);
    }
    // Without outputs the lines go; the table is still shown again below.
    const std::vector<CValue*>* outputs = CompiledOutputs();
    if (!outputs)
        RemoveAllLines();
    int visible = 0;
    for (size_t i = 0; outputs && i < m_Lines.size() && i < outputs->size() && KeepRunning(); ++i) {
        FormulaLine& line = *m_Lines[i];
        line.nSelected = valueIndex;
        EvaluateOutput(line, (*outputs)[i]);
        if (line.HasStyle(kLineVisible))
            OnLineResult(visible++, &line, stock, &m_nRowCounter, flags);
    }
    if (flags & (kRunSingle | kRunLast))
        OnLineResult(-1, nullptr, stock, nullptr, flags);
}

LRESULT CGridFormulaEval::SendProgress(int code, int total, int current)
{
    if (!m_pOwnerWnd || !m_pOwnerWnd->GetSafeHwnd())
        return 0;
    DownloadProgress progress;
    progress.code = code;
    progress.total = total;
    progress.current = current;
    return m_pOwnerWnd->SendMessage(DownloadMessage(), 2, reinterpret_cast<LPARAM>(&progress));
}

void CGridFormulaEval::OpenProgress()
{
    auto* flag = reinterpret_cast<int32_t*>(SendProgress(DownloadProgress::kOpen, -1, 0));
    if (flag)
        std::atomic_ref<int32_t>(*flag).store(1);
    m_pKeepRunning = flag;
}

void CGridFormulaEval::RunList(size_t count, int total, int outputs,
                               const std::function<const StockCodeInfo*(size_t)>& entry)
{
    if (count == 0)
        return;
    OpenProgress();
    SendProgress(DownloadProgress::kStep, total, 0);
    size_t index = 0;
    for (; index < count; ++index) {
        if (!KeepRunning() || (IsRunning() && WaitForStop(kStopPollMs)))
            break;
        // A single entry is both the first and the last of its run.
        int flags = kRunList;
        if (index == 0)
            flags |= kRunFirst;
        if (index == count - 1)
            flags |= kRunLast;
        Evaluate(entry(index), 0, flags);
        SendProgress(DownloadProgress::kStep, total, static_cast<int>(index) * outputs);
    }
    SendProgress(DownloadProgress::kClose, total, static_cast<int>(index) * outputs);
    m_pKeepRunning = nullptr;
    m_pDataSource->RemoveAllData();
}

void CGridFormulaEval::RunForStocks(const std::vector<StockCodeInfo*>& stocks)
{
    RunList(stocks.size(), static_cast<int>(stocks.size()), 1, [&](size_t i) {
        LoadStockSeries(stocks[i]->code);
        return stocks[i];
    });
}

void CGridFormulaEval::RunForNames(const std::vector<std::string>& names, const StockCodeInfoEx* model)
{
    std::vector<const StockCodeInfoEx*> records;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        std::unique_ptr<StockCodeInfoEx>& record = m_RowCache[name];
        if (!record) {
            record = model ? std::make_unique<StockCodeInfoEx>(*model) : std::make_unique<StockCodeInfoEx>();
            std::memset(record->longName, 0, sizeof record->longName);
            std::memcpy(record->longName, name.data(), kx::TruncatedLength(name, sizeof record->longName));
        }
        records.push_back(record.get());
    }
    const CExpression* compiled = FindCompiledExpression(m_Titles.text1, m_Titles.nValue);
    const CExpressionMap* variables = compiled ? compiled->GetVariables() : nullptr;
    const int outputs = variables && variables->GetOrder() ? std::max<int>(1, int(variables->GetOrder()->size())) : 1;
    RunList(records.size(), static_cast<int>(names.size()) * outputs, outputs,
            [&](size_t i) -> const StockCodeInfo* { return records[i]; });
}
