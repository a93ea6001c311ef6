#include "BlockAnalyseHost.h"
#include "CalcRouting.h"

#include <BlockLists.h>
#include <CalcRecords.h>
#include <CalcWorker.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <UnionCondition.h>
#include <WaitProgressDlg.h>
#include <WriteReadStandardConfig.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <utility>

// A block-analysis calculation: one analysis group whose items are the
// dialog's column formulas.
struct BlockAnalysisJob {
    UnionCondition items;
    CalcRequest request;
};

namespace block_analyse_host {

enum Code : WPARAM {
    kGroups = 10,
    kCalculate = 11,
    kRelease = 12,
    kProgress = 13,
    kProgressText = 14,
    kRegister = 22,
};
enum Answer : WPARAM { kAnswerGroups = 0, kAnswerCalculated = 1, kAnswerBlocks = 2, kAnswerRefused = 3 };
constexpr char kAllBlocks[] = "所有板块";
constexpr int32_t kIndicatorKind = 1;
constexpr int32_t kEndMarkPastCount = 2;     // the worker's last row: index = stock count + 2
constexpr LPARAM kStatisticsProgress = 100;  // 13 from here on: the blocks' statistics
constexpr size_t kNoGroup = std::numeric_limits<size_t>::max();
constexpr UINT kWatchMs = 200;

// The host whose run the watch timer looks after: one run at a time.
BlockAnalyseHost* g_watchedHost = nullptr;

// The stocks of the group's blocks, each once, in the order first met.
std::vector<const StockCodeInfo*> MembersOf(const BlockAnalyseGroup& group)
{
    std::vector<const StockCodeInfo*> stocks;
    std::set<const StockCodeInfo*> seen;
    for (const BlockAnalyseBlock& block : group.blocks)
        for (const StockCodeInfo* stock : block.stocks)
            if (stock && seen.insert(stock).second)
                stocks.push_back(stock);
    return stocks;
}

std::unique_ptr<BlockAnalysisJob> MakeJob(const std::vector<std::string>* formulas)
{
    auto job = std::make_unique<BlockAnalysisJob>();
    auto& group = job->items.groups.emplace_back(std::make_unique<UnionGroup>());
    for (const std::string& name : formulas ? *formulas : std::vector<std::string>{}) {
        auto& item = group->items.emplace_back(std::make_unique<UnionItem>());
        item->formulaName = name;
        item->kind = kIndicatorKind;
    }
    job->request.flags = kCalcBlockAnalysis;
    job->request.conditions = &job->items;
    return job;
}

BlockAnalyseBlock MakeBlock(const std::string& name)
{
    BlockAnalyseBlock block{name, {}};
    std::vector<StockCodeInfo*> members;
    GetPublicData()->LoadBlockFile(&members, name.c_str(), false, nullptr, nullptr, nullptr);
    block.stocks.assign(members.begin(), members.end());
    return block;
}

// Section names (or, with a section, its keys) of both definition files, first seen first.
std::vector<std::string> DefinitionNames(const char* section)
{
    std::vector<std::string> names;
    for (const std::string& file : {GetBlockDefPath(), GetUserBlockDefPath()}) {
        std::vector<std::string> read;
        ReadProfileSectionNames(section, read, file.c_str());
        for (std::string& name : read)
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
    }
    return names;
}

}  // namespace block_analyse_host

BlockAnalyseHost::BlockAnalyseHost() : m_calculating(block_analyse_host::kNoGroup) {}

BlockAnalyseHost::~BlockAnalyseHost()
{
    EndWatch();
    if (m_progress)
        m_progress->DestroyWindow();
}

bool BlockAnalyseHost::Answer(WPARAM code, LPARAM argument, LRESULT& answer, CWnd* frame)
{
    using namespace block_analyse_host;
    answer = 0;
    switch (code) {
    case kCalculate:
        Calculate(size_t(argument), frame);
        return true;
    case kCalcAnalysisRow:
        TakeRow(reinterpret_cast<const AnalysisRow*>(argument));
        return true;
    // The progress notices come from the block-analysis window; without one
    // 13 is the calculation's stop.
    case kProgress:
        if (!m_window)
            return false;
        ShowStageProgress(argument);
        return true;
    case kProgressText:
        if (!m_window)
            return false;
        if (argument)
            ShowProgress(frame, reinterpret_cast<const char*>(argument), -1);
        else
            EndProgress("终止...");
        return true;
    case kRegister:
        m_window = reinterpret_cast<CWnd*>(argument);
        return true;
    case kGroups:
        if (argument == 0)
            BuildGroups();
        else
            LoadCategory(size_t(argument));
        return true;
    case kRelease:
        // The analysis window goes: so do its run and its progress window.
        if (m_calculating != kNoGroup)
            StopRun(false);
        Release();
        m_window = nullptr;
        // A job still running keeps its request until the next start.
        if (GetCalcContext().worker.state.load() == kCalcIdle)
            m_job.reset();
        return true;
    default:
        return false;
    }
}

void BlockAnalyseHost::Release()
{
    m_groups.clear();
    m_owned.clear();
    m_calculating = block_analyse_host::kNoGroup;
}

void BlockAnalyseHost::BuildGroups()
{
    using namespace block_analyse_host;
    Release();
    if (!GetPublicData())
        return;
    auto all = std::make_unique<BlockAnalyseGroup>();
    all->name = kAllBlocks;
    std::vector<std::string> names;
    GetPublicData()->ListBlocks(kListBlockFiles, &names, nullptr, nullptr);
    for (const std::string& name : names)
        all->blocks.push_back(MakeBlock(name));
    m_owned.push_back(std::move(all));
    for (const std::string& category : DefinitionNames(nullptr)) {
        auto group = std::make_unique<BlockAnalyseGroup>();
        group->name = category;  // its blocks come with the first selection of its tab
        m_owned.push_back(std::move(group));
    }
    for (const auto& group : m_owned)
        m_groups.push_back(group.get());
    if (m_window && ::IsWindow(m_window->m_hWnd))
        m_window->SendMessage(g_msgCompileData, kAnswerGroups, reinterpret_cast<LPARAM>(&m_groups));
}

void BlockAnalyseHost::LoadCategory(size_t index)
{
    using namespace block_analyse_host;
    if (index >= m_owned.size() || !GetPublicData())
        return;
    BlockAnalyseGroup& group = *m_owned[index];
    group.blocks.clear();
    for (const std::string& name : DefinitionNames(group.name.c_str()))
        group.blocks.push_back(MakeBlock(name));
    if (m_window && ::IsWindow(m_window->m_hWnd))
        m_window->SendMessage(g_msgCompileData, kAnswerBlocks, LPARAM(index));
}

void BlockAnalyseHost::Tell(WPARAM answer, LPARAM argument) const
{
    if (m_window && ::IsWindow(m_window->m_hWnd))
        m_window->SendMessage(g_msgCompileData, answer, argument);
}

void BlockAnalyseHost::Calculate(size_t index, CWnd* frame)
{
    using namespace block_analyse_host;
    if (index >= m_owned.size())
        return;
    ShowProgress(frame, "准备...", -1);
    BlockAnalyseGroup& group = *m_owned[index];
    group.stocks = MembersOf(group);
    group.results.clear();
    group.weights.clear();
    std::unique_ptr<BlockAnalysisJob> job = MakeJob(group.formulas);
    CalcControlInput input = CalcInputFor(frame ? frame->m_hWnd : HWND());
    input.stocks = group.stocks;
    // A refused start leaves a running job its request.
    if (OnCalcCompileData(kCalculate, reinterpret_cast<LPARAM>(&job->request), input) != 1) {
        EndProgress("终止...");
        Tell(kAnswerRefused, LPARAM(index));
        return;
    }
    m_job = std::move(job);
    m_calculating = index;
    m_runShowsProgress = m_progress != nullptr;
    StartWatch();
}

void BlockAnalyseHost::TakeRow(const AnalysisRow* row)
{
    using namespace block_analyse_host;
    if (!row || m_calculating >= m_owned.size())
        return;
    if (ProgressClosed()) {
        StopRun(true);
        return;
    }
    BlockAnalyseGroup& group = *m_owned[m_calculating];
    const size_t count = group.stocks.size();
    if (row->index == int32_t(count) + kEndMarkPastCount) {
        const size_t done = std::exchange(m_calculating, kNoGroup);
        m_runShowsProgress = false;
        EndWatch();
        Tell(kAnswerCalculated, LPARAM(done));
        return;
    }
    if (row->values.empty())
        return;
    // The formula values, then the stock's circulating shares as its weight.
    group.results.emplace_back(row->values.begin(), row->values.end() - 1);
    group.weights.push_back(row->values.back());
    ShowProgress(nullptr, "单股计算...", count ? int(size_t(row->index) * 100 / count) : 0);
}

void BlockAnalyseHost::ShowProgress(CWnd* frame, const char* text, int percent)
{
    if (!m_progress) {
        if (!frame)
            return;
        m_progress = new CWaitProgressDlg(&m_progress, frame, 0);  // deletes itself with its window, clearing the slot
        if (!::IsWindow(m_progress->m_hWnd)) {
            delete std::exchange(m_progress, nullptr);
            return;
        }
        m_progress->m_nStopMode = kStopFormulaCalc;
        m_progress->ShowWindow(SW_SHOW);
    }
    m_progress->m_status.SetWindowText(text);
    if (percent >= 0)
        m_progress->SetProgress(float(percent) / 100.0f);
}

// 13: at 100 and above the blocks' statistics, below the single stocks.
// Without a progress window (the user closed it) 13 is the stop: the
// calculation stops and the dialog is told so.
void BlockAnalyseHost::ShowStageProgress(LPARAM value)
{
    using namespace block_analyse_host;
    if (!m_progress) {
        if (m_calculating != kNoGroup) {
            StopRun(true);
            return;
        }
        RequestCalcStop();
        Tell(kAnswerRefused, 0);
        return;
    }
    if (value >= kStatisticsProgress)
        ShowProgress(nullptr, "板块统计...", int(value - kStatisticsProgress));
    else
        ShowProgress(nullptr, "单股计算...", int(value));
}

void BlockAnalyseHost::EndProgress(const char* text)
{
    if (!m_progress)
        return;
    m_progress->m_status.SetWindowText(text);
    m_progress->DestroyWindow();
}

bool BlockAnalyseHost::WorkerRunsJob() const
{
    const CalcWorker& worker = GetCalcContext().worker;
    return m_job && worker.state.load() != kCalcIdle && worker.run.request == &m_job->request;
}

void BlockAnalyseHost::StopRun(bool tellWindow)
{
    using namespace block_analyse_host;
    const size_t stopped = std::exchange(m_calculating, kNoGroup);
    m_runShowsProgress = false;
    EndWatch();
    if (WorkerRunsJob())
        RequestCalcStop();
    EndProgress("终止...");
    if (tellWindow)
        Tell(kAnswerRefused, LPARAM(stopped));
}

void BlockAnalyseHost::StartWatch()
{
    EndWatch();
    block_analyse_host::g_watchedHost = this;
    m_watch = ::SetTimer(HWND(), 0, block_analyse_host::kWatchMs, &BlockAnalyseHost::OnWatchTick);
}

void BlockAnalyseHost::EndWatch()
{
    if (const UINT_PTR timer = std::exchange(m_watch, 0))
        ::KillTimer(HWND(), timer);
    if (block_analyse_host::g_watchedHost == this)
        block_analyse_host::g_watchedHost = nullptr;
}

void BlockAnalyseHost::OnWatchTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (block_analyse_host::g_watchedHost)
        block_analyse_host::g_watchedHost->CheckRun();
}

// A progress window the user closed mid-run was the stop button; a worker
// that ended without the end mark (a stop from elsewhere, or an exception)
// ends the run as a stop, so the window is usable again.
void BlockAnalyseHost::CheckRun()
{
    if (WorkerRunsJob() && !ProgressClosed())
        return;
    StopRun(true);
}

BlockAnalyseHost& PageBlockAnalyse()
{
    static BlockAnalyseHost host;
    return host;
}
