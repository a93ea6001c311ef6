#include "GridFormulaEval.h"

#include "FormulaLookups.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <Value.h>
#include <kxplat/Window.h>
#include <kxplat/Text.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace gridformula {

constexpr int32_t kDefaultLineColour = 0xFFFFFF;
constexpr int kStopPollMs = 20;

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

int CWorkerThread::Stop()
{
    if (!m_thread.joinable())
        return 1;
    if (m_pKeepRunning)
        *m_pKeepRunning = 0;
    m_pKeepRunning = nullptr;
    m_stop = true;
    m_nState = kStopped;
    m_thread.join();
    return 1;
}

void CWorkerThread::Start(std::function<void()> work)
{
    Stop();
    m_stop = false;
    m_nState = kRunning;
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

CGridFormulaEval::CGridFormulaEval() = default;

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

void CGridFormulaEval::Evaluate(const StockCodeInfo* stock, int valueIndex, int flags)
{
    if (flags & (kRunSingle | kRunFirst)) {
        m_nRowCounter = 0;
        OnLineResult(-1, nullptr, stock, nullptr, flags);
        if (m_Titles.nParam1 & kTitleMissing)
            LoadFormula(m_Titles.text1, m_Titles.nValue);
    }
    int visible = 0;
    for (size_t i = 0; i < m_Lines.size() && KeepRunning(); ++i) {
        FormulaLine& line = *m_Lines[i];
        line.nSelected = valueIndex;
        if (m_evaluateOutput)
            m_evaluateOutput(line, static_cast<int>(i), stock);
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

void CGridFormulaEval::RunForStocks(const std::vector<StockCodeInfo*>& stocks)
{
    if (stocks.empty())
        return;
    m_pKeepRunning = reinterpret_cast<int32_t*>(SendProgress(DownloadProgress::kOpen, -1, 0));
    if (m_pKeepRunning)
        *m_pKeepRunning = 1;
    const int total = static_cast<int>(stocks.size());
    SendProgress(DownloadProgress::kStep, total, 0);
    int index = 0;
    for (; index < total; ++index) {
        if (!KeepRunning() || (IsRunning() && WaitForStop(kStopPollMs)))
            break;
        // A single stock is both the first and the last of its run.
        int flags = kRunList;
        if (index == 0)
            flags |= kRunFirst;
        if (index == total - 1)
            flags |= kRunLast;
        Evaluate(stocks[index], 0, flags);
        SendProgress(DownloadProgress::kStep, total, index);
    }
    SendProgress(DownloadProgress::kClose, total, index);
    m_pKeepRunning = nullptr;
}
