/*
 * Shows stock blocks as rows of a report grid and renews their figures. A full refresh runs in
 * stages: a worker reads blocks and categories into a job, the GUI thread installs them, one
 * snapshot request fetches the quotes of the member stocks, and its complete answer starts a
 * calculation whose rows arrive through OnCompileData and are saved at the end. Fresh stored
 * results cut this chain short. BlockThreadFlag is shared by the reports, admits one block-list
 * run at a time and cancels it when set to 0. The worker touches no window except by posting to
 * it.
 */
#include "GridBlockReport.h"

#include "PanelServices.h"

#include <BlockLists.h>
#include <ExchangeRecords.h>
#include <PublicData.h>
#include <RecordSort.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <RunLog.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WaitProgressDlg.h>

#include <commlet/Commlet.h>

#include <kxplat/Archive.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>
#include <kxplat/Thread.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace blockreport {

constexpr char kSourceFile[] = "GridBlockReport";
constexpr char kHotCategory[] = "热门板块";
constexpr char kAllBlocksCategory[] = "全部系统板块";
constexpr char kReportCaption[] = "报表分析提示";
constexpr int kHotBlockList = 0xF0 | kListHotBlocks;
constexpr int kAllBlockFiles = 0xF0 | kListBlockFiles;
constexpr uint8_t kQuoteMarketKey = 1;
constexpr uint32_t kSnapshotValueMask = 0x01 | 0x08 | 0x10 | 0x20;  // open, latest, volume, amount
constexpr uint16_t kCodeListSelection = 2048;
constexpr int32_t kRowsFromRecordCount = 0x200000;
constexpr WPARAM kDragOpenStock = 4096;
// Serves both as the size of the copied sort text and as the length given to the comparison; the
// two have to agree.
constexpr size_t kSortTextBytes = 64;

// The worker's reports to the report window: a progress fraction in
// thousandths, the missing hot-block definitions, a stop, or the lists read.
constexpr UINT kBlockListMessage = WM_APP + 0x164;
enum BlockListReport : LPARAM { kReportProgress = 0, kReportNoDefinitions = 1, kReportStopped = 2, kReportDone = 3 };

// The ten block columns: field, title, block function, value kind, the
// field whose format and colour they borrow (0: the default format with
// the fallback bits, the base's colour).
struct BlockColumn {
    int32_t field;
    const char* title;
    const char* function;
    int valueKind;
    int formatField;
    uint32_t fallbackBits;
    int colorField;
};
constexpr BlockColumn kBlockColumns[] = {
    {11364, "涨幅(%)", "BK_ZHANGDIEFUDU", 2, 10057, 0x60800, 10057},
    {11365, "权涨幅(%)", "BK_Q_ZHANGDIEFUDU", 2, 10057, 0x60800, 10057},
    {11366, "成交量", "BK_Vol", 0, 10051, 0x10100, 10051},
    {11367, "成交金额", "BK_Amount", 0, 10067, 0x10100, 10067},
    {11368, "成交比率(%)", "BK_Deal", 0, 0, 0x10100, 10122},
    {11369, "换手率(%)", "BK_HuanShouLv", 0, 10122, 0x10100, 10122},
    {11370, "市盈率(%)", "BK_ShiYing", 0, 10124, 0x10100, 10124},
    {11371, "领涨股票", "BK_LingZhang", 0, 0, 0x10100, 0},
    {11372, "领跌股票", "BK_LingDie", 0, 0, 0x10100, 0},
    {11373, "股票数", "BK_Num", 3, 0, 0x10100, 0},
};

// Columns are recognised by their exact title, so a title changed in the table above also has to
// change wherever it is looked up as text, such as the leading and lagging stock columns in the
// sort.
const BlockColumn* FindBlockColumn(const std::string& title)
{
    for (const BlockColumn& column : kBlockColumns)
        if (title == column.title)
            return &column;
    return nullptr;
}

// The names of the sections (or of one section's keys) of block.def, else
// of UsrDefblock.def.
std::vector<std::string> ReadBlockDefinitionKeys(const char* section)
{
    std::vector<std::string> keys;
    ReadIniKeys(section, keys, GetBlockDefPath());
    if (keys.empty())
        ReadIniKeys(section, keys, GetUserBlockDefPath());
    return keys;
}

TableStateInfo DefaultTableState()
{
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    return state;
}

// Null when no hook is installed as well as when there is no active frame; callers have to test
// it.
CWnd* ActiveFrame()
{
    const auto& active = GetGridHostHooks().activeChildFrame;
    return active ? active() : nullptr;
}

}  // namespace blockreport

using namespace blockreport;

BlockReportHooks& GetBlockReportHooks()
{
    static BlockReportHooks hooks;
    return hooks;
}

// 1 while a block-list run is going, else 0. The GUI thread writes it and the worker polls it,
// hence the atomic. It belongs to the process and not to one report, so a report may clear it only
// for a run of its own or to cancel.
std::atomic<int32_t>& BlockThreadFlag()
{
    static std::atomic<int32_t> flag{0};
    return flag;
}

IMPLEMENT_DYNCREATE(CGridBlockReport, CGridReportAnalysisBase)

BEGIN_MESSAGE_MAP(CGridBlockReport, CGridReportAnalysisBase)
    ON_MESSAGE(kBlockListMessage, &CGridBlockReport::OnBlockListReport)
END_MESSAGE_MAP()

CGridBlockReport::CGridBlockReport()
{
    m_store.SetOwner(this);
    CObjectName::SetName("[热门板块分析报表]");
}

CGridBlockReport::~CGridBlockReport()
{
    // A run whose end the report will not see must not keep the next
    // report from starting one.
    if (m_blockListJob)
        BlockThreadFlag().store(0);
    // The worker has to be gone before the members are destroyed. Waiting here cannot deadlock,
    // because the worker posts its messages and never waits for this thread to handle one.
    m_blockListWorker.RequestStop();
    m_blockListWorker.Join();
    KillTimer(SnapshotTimerId());
    m_store.ClearRecords();
    m_store.SetOwner(nullptr);
    m_categories.clear();
}

// Needs both a frame and a nonzero connection count; a missing count hook is taken as offline.
bool CGridBlockReport::IsOnline() const
{
    const auto& count = GetBlockReportHooks().connectionCount;
    return ActiveFrame() && count && count() != 0;
}

// ---------------------------------------------------------------- columns

void CGridBlockReport::DefineColumns()
{
    m_arColumnList.clear();
    m_arColumnIds.clear();
    for (const BlockColumn& column : kBlockColumns) {
        AddAnalysisColumn(column.title, column.function, {});
        // Replaces the id with the fixed field number of the table, under which formats, colours
        // and value kinds are looked up. This relies on AddAnalysisColumn having put the new
        // column last.
        m_arColumnList.back()->id = column.field;
        m_arColumnIds.push_back(column.field);
    }
}

// Places the sequence and name columns before the block columns. The qualified call goes straight
// to CKxGridTable and so passes over any version in the direct base class.
void CGridBlockReport::SetupColumns(const std::string& setName)
{
    DeleteColumns(-1, -1);
    AddColumnById(kFieldSequence);
    AddColumnById(kFieldNameText);
    CKxGridTable::SetupColumns(setName);
}

// Kind 0 is left out of the map, so absence stands for it. With the present table the map holds
// 11364 and 11365 with kind 2 and 11373 with kind 3.
void CGridBlockReport::SetupValueKinds()
{
    m_mapValueKinds.clear();
    for (const BlockColumn& column : kBlockColumns)
        if (column.valueKind != 0)
            m_mapValueKinds[column.field] = column.valueKind;
}

// Titles outside the block table, such as the name column, fall through to the base class.
uint32_t CGridBlockReport::GetColumnFormatFlags(const std::string& title)
{
    const BlockColumn* column = FindBlockColumn(title);
    if (!column)
        return CGridReportAnalysisBase::GetColumnFormatFlags(title);
    // There is no field to borrow from, so the fallback bits are used directly. The deal ratio
    // column takes this branch although it does borrow a colour, from 10122.
    if (column->formatField == 0)
        return kGridItemDefaultMask | column->fallbackBits;
    return FieldFormatFlags(column->formatField, column->fallbackBits);
}

// -1 means that no colour was found, either because the column borrows none or because the lookup
// gave none; both cases end at the base class.
int CGridBlockReport::GetColumnColorId(const std::string& title)
{
    const BlockColumn* column = FindBlockColumn(title);
    const int color = column && column->colorField ? FieldColorId(column->colorField) : -1;
    return color != -1 ? color : CGridReportAnalysisBase::GetColumnColorId(title);
}

std::string CGridBlockReport::GetRangeCaption()
{
    return m_strCategory.empty() ? std::string(kAllBlocksCategory) : "股票:" + m_strCategory;
}

// ---------------------------------------------------------------- the wait dialog

void CGridBlockReport::DestroyWaitDialog()
{
    if (CWaitProgressDlg*& dialog = CalcProgressDialog()) {
        CWaitProgressDlg* closing = dialog;
        // The shared pointer is cleared before the window goes, so code that runs during the
        // destruction already sees that there is no dialog.
        dialog = nullptr;
        closing->DestroyWindow();
    }
}

// Null text keeps the shown text and a negative progress keeps the bar, so each can be changed
// alone. Without a dialog the call does nothing, which lets callers report progress
// unconditionally.
void CGridBlockReport::SetWaitStatus(const char* text, double progress)
{
    CWaitProgressDlg* dialog = CalcProgressDialog();
    if (!dialog)
        return;
    if (text)
        dialog->m_status.SetWindowText(text);
    if (progress >= 0)
        dialog->SetProgress(float(progress));
}

void CGridBlockReport::WarnUser(const char* text, const char* caption)
{
    ::MessageBox(GetSafeHwnd(), text, caption, MB_OK | MB_ICONWARNING);
}

// ---------------------------------------------------------------- the block-list worker

namespace blockreport {

// Reads the hot blocks with their members and the block categories into the
// job, posting its progress and end to the report window; it only posts, so
// the report may wait for it from the GUI thread.
void ReadBlockLists(kx::WorkerThread& self, HWND window, const std::shared_ptr<BlockListJob>& job)
{
    std::atomic<int32_t>& flag = BlockThreadFlag();
    // A run ends early either through the shared flag, when its dialog was closed, or through the
    // thread's own stop request, when the report is destroyed.
    const auto running = [&] { return flag.load() != 0 && !self.StopRequested(); };
    const auto report = [window](LPARAM what, double fraction = 0) {
        ::PostMessage(window, kBlockListMessage, WPARAM(fraction * 1000), what);
    };
    // A stop during this short wait ends the run without a message. Every later way out posts one
    // end report, on which the report window relies to close the dialog and release the run.
    if (self.WaitForStop(40))
        return;
    std::vector<std::string> names;
    GetPublicData()->ListBlocks(kHotBlockList, &names, nullptr, nullptr);
    if (!running())
        return report(kReportStopped);
    if (names.empty())
        return report(kReportNoDefinitions);
    report(kReportProgress, 0.05);
    std::vector<std::unique_ptr<BlockEntry>> blocks;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!running())
            return report(kReportStopped);
        // A downloaded definition names a member file: one plain file name
        // inside Block\ or nothing.
        if (!IsSafeFileName(names[i]) || names[i].find("..") != std::string::npos) {
            WriteRunLog(kx::Format("热门板块名称无效，已跳过: %s", names[i].c_str()));
            continue;
        }
        auto block = std::make_unique<BlockEntry>();
        block->name = names[i];
        GetPublicData()->LoadBlockFile(&block->members, block->name.c_str(), false, nullptr, nullptr, nullptr);
        blocks.push_back(std::move(block));
        // Reading members takes the stretch from 0.05 to 0.70. With 10 names, i = 5 gives 0.05 +
        // 0.65 * 0.5 = 0.375, which is posted as 375. The division is reached only inside the
        // loop, so an empty list cannot divide by zero.
        report(kReportProgress, 0.05 + 0.65 * double(i) / double(names.size()));
    }

    const std::vector<std::string> sections = ReadBlockDefinitionKeys(nullptr);
    std::vector<std::unique_ptr<BlockCategory>> categories;
    // The hot category comes first and is present even without any section. The index lists stay
    // null here and are filled by LoadCategoryBlocks when a category is first used.
    categories.push_back(std::make_unique<BlockCategory>(BlockCategory{kHotCategory, nullptr}));
    for (size_t i = 0; i < sections.size(); ++i) {
        if (!running())
            return report(kReportStopped);
        categories.push_back(std::make_unique<BlockCategory>(BlockCategory{sections[i], nullptr}));
        report(kReportProgress, 0.70 + 0.15 * double(i) / double(sections.size()));
    }
    report(kReportProgress, 0.85);
    {
        // Both lists are built in locals and handed over together, so the job never holds new
        // blocks beside missing categories. The lock is held for two moves only.
        const std::lock_guard lock(job->mutex);
        job->blocks = std::move(blocks);
        job->categories = std::move(categories);
    }
    report(kReportDone);
}

}  // namespace blockreport

// Opens the wait dialog and starts the worker. While any run is going the call returns without
// effect, even if that run belongs to another report.
void CGridBlockReport::StartBlockListThread()
{
    std::atomic<int32_t>& flag = BlockThreadFlag();
    if (flag.load())
        return;
    DestroyWaitDialog();
    // Closing this dialog leaves the page frame's long-job flag alone: the
    // report notices the closed dialog at the worker's next report.
    auto* dialog = new CWaitProgressDlg(&CalcProgressDialog(), ActiveFrame(), 0);
    CalcProgressDialog() = dialog;
    dialog->m_nStopMode = kStopPlain;
    dialog->ShowStopButton(FALSE);
    if (const auto& place = GetBlockReportHooks().placeByMainFrame)
        place(dialog);
    dialog->m_status.SetWindowText("正在刷新板块数据...");
    // A previous run has posted its end by now: its thread is only leaving.
    m_blockListWorker.Join();
    // Set before the worker starts, so a worker that ends at once is never
    // taken for one that did not start.
    flag.store(1);
    // The lambda holds its own reference to the job, so the worker can still write to it after the
    // report has dropped m_blockListJob.
    m_blockListJob = std::make_shared<BlockListJob>();
    const HWND window = GetSafeHwnd();
    if (!m_blockListWorker.Start([window, job = m_blockListJob](kx::WorkerThread& self) {
            ReadBlockLists(self, window, job);
        })) {
        // Undoes the steps above. A flag left at 1 would make every later start return at once.
        m_blockListJob.reset();
        flag.store(0);
        DestroyWaitDialog();
        ::MessageBox(GetSafeHwnd(), "启动更新板块线程失败...", "板块分析提示", MB_OK | MB_ICONWARNING);
    }
}

void CGridBlockReport::EndBlockListRun()
{
    m_blockListJob.reset();
    BlockThreadFlag().store(0);
}

// Takes over the finished job on the GUI thread. Blocks and categories are replaced together,
// because the cached indexes of a category point into the block list and would be meaningless
// against another one.
void CGridBlockReport::InstallBlockList()
{
    // The move empties the member, so the report no longer counts as owning a run. The exchange
    // below reads and clears the flag in one step, which also lets the next run start.
    const std::shared_ptr<BlockListJob> job = std::move(m_blockListJob);
    // The report may have cleared the flag on seeing its dialog closed: then
    // the table is not refreshed.
    if (!job || BlockThreadFlag().exchange(0) == 0) {
        OnCompileData(kCodeCloseWait, 0);
        return;
    }
    {
        const std::lock_guard lock(job->mutex);
        GetHotBlockData().blocks = std::move(job->blocks);
        m_categories = std::move(job->categories);
    }
    RedrawGrid();
    OnCompileData(kCodeRefresh, 0);
}

// Runs on the GUI thread. The three end reports close the run; anything else is progress in
// thousandths, so 375 moves the bar to 0.375.
LRESULT CGridBlockReport::OnBlockListReport(WPARAM wParam, LPARAM lParam)
{
    switch (lParam) {
    case kReportNoDefinitions:
        ::MessageBox(GetSafeHwnd(), "对不起，没有板块定义文件。\n请用数据下载功能更新板块数据后再执行本功能！", kReportCaption,
                     MB_OK | MB_ICONWARNING);
        OnCompileData(kCodeCloseWait, 0);
        return 0;
    case kReportStopped:
        OnCompileData(kCodeCloseWait, 0);
        return 0;
    case kReportDone:
        InstallBlockList();
        return 0;
    default:
        break;
    }
    // The worker's stop report, posted after it sees the cleared flag, then releases the job
    // through kCodeCloseWait.
    if (!CalcProgressDialog()) {
        BlockThreadFlag().store(0);  // the worker stops at its next check
        return 0;
    }
    SetWaitStatus(nullptr, double(wParam) / 1000.0);
    return 0;
}

// ---------------------------------------------------------------- categories and rows

int CGridBlockReport::FindBlock(const std::string& name) const
{
    // Compares without regard to case and returns the first match, or -1 if there is none.
    const auto& blocks = GetHotBlockData().blocks;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (kx::EqualsNoCase(blocks[i]->name, name))
            return int(i);
    return -1;
}

// Fills the index list of one category once and keeps it. Returns 0 only for an index out of
// range; a category without known blocks still gives 1.
int CGridBlockReport::LoadCategoryBlocks(size_t index)
{
    if (index >= m_categories.size())
        return 0;
    BlockCategory& category = *m_categories[index];
    if (category.blockIndexes)
        return 1;
    std::vector<std::string> names;
    if (category.name == kAllBlocksCategory)
        GetPublicData()->ListBlocks(kAllBlockFiles, &names, nullptr, nullptr);
    else if (category.name == kHotCategory)
        GetPublicData()->ListBlocks(kHotBlockList, &names, nullptr, nullptr);
    else
        names = ReadBlockDefinitionKeys(category.name.c_str());
    // Created even if nothing is found, so the list is not read again and callers may dereference
    // it. Names keep their definition order and unknown ones are dropped: for A, B, C with C at 0
    // and A at 4 in the block list, the result is 4, 0.
    category.blockIndexes = std::make_unique<std::vector<int32_t>>();
    for (const std::string& name : names)
        if (const int found = FindBlock(name); found >= 0)
            category.blockIndexes->push_back(found);
    return 1;
}

// The returned category has its index list loaded, which ApplyTableState depends on. Null means
// that no category has the chosen name, as is the case before any lists were installed.
BlockCategory* CGridBlockReport::GetCurrentCategory()
{
    for (size_t i = 0; i < m_categories.size(); ++i)
        if (kx::EqualsNoCase(m_categories[i]->name, m_strCategory)) {
            LoadCategoryBlocks(i);
            return m_categories[i].get();
        }
    return nullptr;
}

// Leading null entries stand for the fixed rows, so that a grid row number indexes the array
// directly. With one fixed row and three stocks there are four entries and the first stock is at
// 1. Code walking the array has to skip the nulls.
void CGridBlockReport::SetRowStocks(StockCodeInfo* const* stocks, int count)
{
    FreeRowStockBuffer();
    if (count <= 0)
        return;
    m_arRowStocks.assign(size_t(m_nFixedRows), nullptr);
    m_arRowStocks.insert(m_arRowStocks.end(), stocks, stocks + count);
}

// Chooses the rows from the current category and passes their number to the base. Blocks for which
// no stock record is found get no row, so there may be fewer rows than indexes.
int CGridBlockReport::ApplyTableState(const TableStateInfo& state)
{
    std::vector<StockCodeInfo*> rows;
    const BlockCategory* category = GetCurrentCategory();
    // An unknown category may only mean that the lists were not read yet. Online, a recalculation
    // is posted and the table is left as it is; offline, the code goes on and shows no rows.
    if (!category && IsOnline()) {
        ActiveFrame()->PostMessage(WM_COMMAND, kCmdRecalculate, 0);
        return 1;
    }
    const auto& blocks = GetHotBlockData().blocks;
    if (category)
        for (const int32_t index : *category->blockIndexes)
            if (StockCodeInfoEx* block = GetStockEx(blocks[size_t(index)]->name.c_str(), LookupByName))
                rows.push_back(block);
    SetRowStocks(rows.data(), int(rows.size()));
    // A new column set is built only where the report asks for one (its
    // refresh); the stored results are shown into the columns as they are.
    TableStateInfo shown = state;
    shown.rows = int32_t(rows.size());
    // Of the caller's flags only kNewColumnSet gets through; the row count set above is always the
    // one to use.
    shown.flags = (state.flags & TableStateInfo::kNewColumnSet) | kRowsFromRecordCount;
    return CGridReportAnalysisBase::ApplyTableState(shown);
}

// ---------------------------------------------------------------- refresh, stored results, request

void CGridBlockReport::RefreshReport()
{
    // The progress values continue where the worker stopped at 0.85: 13/15 is about 0.867, 53/60
    // about 0.883, then 0.90. Collecting the stocks goes on to 0.95 and the answer fills the rest.
    SetCaptionText(kBarRangeCaption, GetRangeCaption());
    SetWaitStatus("正在初始化表格...", 13.0 / 15.0);
    DeleteDataRows();
    SetWaitStatus(nullptr, 53.0 / 60.0);
    ApplyTableState(DefaultTableState());
    SetWaitStatus(nullptr, 0.90);
    AddResultColumns(nullptr);
    SetupValueKinds();
    LoadOrRequest();
}

void CGridBlockReport::ShowStoredResults()
{
    OnCompileData(kCodeCloseWait, 0);
    TableStateInfo rows = DefaultTableState();
    // Clears kNewColumnSet, so the rows are rebuilt while the columns stay.
    rows.flags = 0;
    ApplyTableState(rows);
}

// Decides between stored results and a new request. An explicit recalculation ignores how fresh
// the store is but needs a connection; otherwise stored results are shown if they are fresh or if
// there is no way to renew them.
int CGridBlockReport::LoadOrRequest()
{
    const bool online = IsOnline();
    if (m_nLinkCode == int32_t(kCmdRecalculate)) {
        if (!online) {
            WarnUser("对不起，只有在线的情况下才能运行此功能！", kReportCaption);
            ShowStoredResults();
            return 0;
        }
    } else {
        if (!m_bStoreLoaded)
            OpenFrom(nullptr);
        if (m_store.IsFresh() || !online) {
            ShowStoredResults();
            return 1;
        }
    }
    // Turns a forced recalculation back into the ordinary mode, so a later refresh, for example
    // after choosing another category, may use the stored results again.
    m_nLinkCode = kCmdHotBlocks;
    std::vector<StockCodeInfo*> securities = GetExclusiveStock();
    if (!ActiveFrame()) {
        OnCompileData(kCodeCloseWait, 0);
        return 0;
    }
    m_bRequestPending = 1;
    return SendBlockRequest(std::move(securities));
}

std::vector<StockCodeInfo*> CGridBlockReport::GetExclusiveStock()
{
    // Takes the members of all installed blocks and not only those of the shown category. Without
    // the hook the list is empty, which ends in SendBlockRequest closing the wait dialog.
    RangeList entries;
    const auto& blocks = GetHotBlockData().blocks;
    for (size_t i = 0; i < blocks.size(); ++i) {
        entries.push_back(RangeItem{blocks[i]->name, -1});
        SetWaitStatus(nullptr, 0.90 + 0.05 * double(i) / double(blocks.size()));
    }
    const auto& unique = GetBlockReportHooks().uniqueStocks;
    return unique ? unique(entries) : std::vector<StockCodeInfo*>{};
}

PacketBuffer CGridBlockReport::GetRequestData(std::vector<StockCodeInfo*> securities, int serial, int* size)
{
    if (size)
        *size = 0;
    // SendBlockRequest raises this around its own call. At other times the function yields no
    // packet, with the size already set to 0.
    if (!m_bRequestBuilding)
        return nullptr;
    if (securities.empty())
        securities = GetExclusiveStock();
    // Null entries have to go first, since the code of every remaining entry is read, the front
    // one among them.
    securities.erase(std::remove(securities.begin(), securities.end(), nullptr), securities.end());
    if (securities.empty())
        return nullptr;
    const size_t count = securities.size();
    // The codes start at 32 with 8 bytes each. Three stocks give 36 + 24 = 60 bytes: codes at 32,
    // 40 and 48, and four zero bytes from 56 on. The buffer is zeroed when allocated, so fields
    // that are not written below are 0.
    const size_t length = 36 + 8 * count;
    PacketBuffer packet(new (std::nothrow) uint8_t[length]());
    if (!packet) {
        ReportError("Quillon", kSourceFile, __LINE__, "CGridBlockReport::GetRequestData() -- malloc momery fail...");
        return nullptr;
    }
    uint8_t* bytes = packet.get();
    kx::WriteAt<uint16_t>(bytes, 0, kSnapshotType);
    kx::WriteAt<uint8_t>(bytes, 2, uint8_t(serial));
    kx::WriteAt<uint32_t>(bytes, 4, GetRequesterKey());
    kx::WriteAt<StockCode>(bytes, 8, securities.front()->code);
    kx::WriteAt<uint16_t>(bytes, 16, uint16_t(count + 2));
    kx::WriteAt<uint32_t>(bytes, 20, kSnapshotValueMask);
    kx::WriteAt<uint16_t>(bytes, 28, kCodeListSelection);
    kx::WriteAt<uint16_t>(bytes, 30, uint16_t(count));
    for (size_t i = 0; i < count; ++i)
        kx::WriteAt<StockCode>(bytes, 32 + 8 * i, securities[i]->code);
    if (size)
        *size = int(length);
    return packet;
}

int CGridBlockReport::SendBlockRequest(std::vector<StockCodeInfo*> securities)
{
    m_bRequestBuilding = 1;
    int size = 0;
    PacketBuffer packet = GetRequestData(std::move(securities), AdvanceRequestSerial(1), &size);
    m_bRequestBuilding = 0;
    if (!packet || size <= 0) {
        // Nothing to ask for: no member of any hot block is known.
        m_bRequestPending = 0;
        OnCompileData(kCodeCloseWait, 0);
        return 0;
    }
    // Keeps the two low bits and puts the market key into the upper six. GetRequestData leaves
    // this byte 0, so key 1 gives 4.
    packet[3] = uint8_t((packet[3] & 3) | (kQuoteMarketKey << 2));
    SetWaitStatus("正在刷新行情数据...", -1);
    SendFramePacket(packet.get(), size, 1, kQuoteMarketKey);
    // Started only after a packet was sent; HandleCommData stops or restarts it as parts of the
    // answer arrive.
    SetTimer(SnapshotTimerId(), kSnapshotTimeout, nullptr);
    return 1;
}

void CGridBlockReport::OnTimer(UINT_PTR id)
{
    if (id == SnapshotTimerId()) {
        // Makes the timer fire once per start, since a window timer would otherwise repeat.
        KillTimer(id);
        // With no dialog open nobody is waiting and no warning is shown. This handler leaves
        // m_bRequestPending set, so an answer that comes late is still used.
        if (CalcProgressDialog()) {
            DestroyWaitDialog();
            WarnUser(IsOnline() ? "对不起，网络等待超时。请检查网络连接状态！"
                                : "对不起，与服务器的连接断开。请连接成功后再使用本功能！",
                     kReportCaption);
        }
    }
    CGridReportAnalysisBase::OnTimer(id);
}

// ---------------------------------------------------------------- the answer

void CGridBlockReport::HandleCommData(const CommNotify* notify)
{
    // Packets that are too short, of another type or for another requester go to the base class.
    // The length test comes before the reads, so type and key are read only from a full header.
    const auto* packet = notify ? static_cast<const uint8_t*>(notify->data) : nullptr;
    if (!packet || notify->currentLength < int32_t(sizeof(PacketHeader)) ||
        kx::ReadAt<uint16_t>(packet, 0) != kSnapshotType || kx::ReadAt<uint32_t>(packet, 4) != GetRequesterKey()) {
        CGridReportAnalysisBase::HandleCommData(notify);
        return;
    }
    // Guards the division. With 2000 of 8000 bytes present the bar stands at 0.95 + 0.05 * 0.25 =
    // 0.9625.
    if (notify->totalLength > 0)
        SetWaitStatus(nullptr, 0.95 + 0.05 * double(notify->currentLength) / double(notify->totalLength));
    KillTimer(SnapshotTimerId());
    if (notify->event == kEventComplete) {
        DestroyWaitDialog();
        // OnBlockDataComplete clears the mark, so a second completion for the same request is not
        // calculated again.
        if (m_bRequestPending)
            OnBlockDataComplete(packet, size_t(notify->currentLength));
    } else {
        // Every partial answer starts the waiting time anew; the limit applies to the silence
        // between parts and not to the whole transfer.
        SetTimer(SnapshotTimerId(), kSnapshotTimeout, nullptr);
    }
}

void CGridBlockReport::OnBlockDataComplete(const uint8_t* answer, size_t present)
{
    m_bRequestPending = 0;
    if (present >= kSnapshotRecordsAt) {
        // Reached only when the fixed part is present, so the subtraction cannot wrap below zero.
        // A mismatch is logged and does not stop the processing; the length that really arrived is
        // what gets passed on.
        const size_t declared = kx::ReadAt<uint32_t>(answer, kSnapshotLengthAt);
        if (declared > present - kSnapshotRecordsAt)
            WriteRunLog(kx::Format("热门板块行情应答长度不符: %zu > %zu", declared, present - kSnapshotRecordsAt));
    }
    CopyNowData(answer, present);
    // The old results go before BeginCalculation, so new rows are not mixed with those of an
    // earlier snapshot.
    ClearResults(TRUE, -1);
    if (CWnd* frame = ActiveFrame())
        frame->PostMessage(g_msgCompileData, kCmdHotBlocks, 0);
    BeginCalculation();
}

int CGridBlockReport::CopyNowData(const uint8_t* answer, size_t present)
{
    try {
        // The snapshot is in memory from here on, which is why a log file that cannot be opened
        // still gives 1. Only an exception gives 0. The file is created anew each time and holds
        // just the latest answer.
        const std::string text = GetHotBlockData().CopySnapshot(answer, present);
        CFile file;
        const std::string path = GetSysPath(SysPathSetting) + "TextHq.dat";
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite)) {
            ReportError("Quillon", kSourceFile, __LINE__, "打开热门板块行情日志文件错误");
            return 1;
        }
        file.Write(text.data(), UINT(text.size()));
        file.Close();
        return 1;
    } catch (const std::exception& error) {
        ReportError("Quillon", kSourceFile, __LINE__,
                    kx::Format("CGridBlockReport::CopyNowData() other Exception: %s", error.what()));
        return 0;
    }
}

// ---------------------------------------------------------------- "Compile Data"

LRESULT CGridBlockReport::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    // The sign of lParam separates two uses of these codes. A negative value remembers the command
    // and starts the block-list worker; any other prepares the calculation request and returns its
    // address as the result, which the caller casts back.
    if (wParam == kCmdRecalculate || wParam == kCmdHotBlocks) {
        if (lParam < 0) {
            m_nLinkCode = int32_t(wParam);
            StartBlockListThread();
            return 1;
        }
        SetCaptionText(kBarRangeCaption, GetRangeCaption());
        CalcRequest& request = PrepareOwnRequest(kCalcBlockReport);
        HotBlockData& data = GetHotBlockData();
        request.blockList = nullptr;
        // These are pointers into the shared block data and not copies, so the calculation sees
        // that data as it is when it reads it.
        request.conditions = &data.CalcBlocks();
        request.codeMap = &data.QuoteMap();
        request.startDate = 0;
        return reinterpret_cast<LRESULT>(&request);
    }
    switch (wParam) {
    case kCalcRow: {
        const auto* row = reinterpret_cast<const ReportRow*>(lParam);
        const StockCodeInfo* block = row && row->result ? row->result->stock : nullptr;
        StockResultMap* results = block ? AddResultStock(block) : nullptr;
        if (!results)
            return 1;
        // The cells are recorded in the store before the base handles the row. A row without a
        // result, a stock or a result map is skipped and answered with 1.
        m_store.SetRecordCells(block, results);
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    }
    case kCalcEnd:
        CGridReportAnalysisBase::OnCompileData(wParam, lParam);
        // Follows the base's own handling of the end, so that the file is written after that has
        // run.
        SaveAs(nullptr);
        return 1;
    case kCodeCloseWait:
        DestroyWaitDialog();
        // Also releases the run when the dialog is closed for another reason, such as showing
        // stored results. A worker still going then stops at its next check.
        EndBlockListRun();
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    default:
        return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    }
}

// The store is emptied whatever the arguments say, because its records belong to the results that
// are being cleared.
void CGridBlockReport::ClearResults(BOOL clearRows, int which)
{
    CGridReportAnalysisBase::ClearResults(clearRows, which);
    m_store.ClearRecords();
}

// ---------------------------------------------------------------- BlockReport.dat

int CGridBlockReport::SaveAs(const char* fileName)
{
    // Set before writing and kept even if that fails: the results in memory are newer than the
    // file, and LoadOrRequest must not read the old ones over them.
    m_bStoreLoaded = 1;
    m_store.Stamp();
    const std::string path = fileName ? std::string(fileName) : GetSysPath(SysPathSetting) + "BlockReport.dat";
    try {
        CMemFile content;
        CArchive ar(&content, CArchive::store, 4096);
        m_store.Write(ar);
        // Flushes the archive's buffer of 4096 bytes into the memory file. Taking the bytes
        // earlier could miss the tail.
        ar.Close();
        const std::string_view bytes(reinterpret_cast<const char*>(content.GetData()), size_t(content.GetLength()));
        // The file is replaced only once the whole content exists, so an exception during
        // serialising leaves the previous file untouched.
        return kx::ReplaceFileAtomically(path, bytes) ? 1 : 0;
    } catch (const std::exception& error) {
        ReportError("Quillon", kSourceFile, __LINE__,
                    kx::Format("CGridBlockReport::SaveAs other Exception: %s", error.what()));
        return 0;
    }
}

int CGridBlockReport::OpenFrom(const char* fileName)
{
    const std::string path = fileName ? std::string(fileName) : GetSysPath(SysPathSetting) + "BlockReport.dat";
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone))
        return 0;
    // Nothing is cleared until the file is open; a missing file therefore leaves the present
    // results alone.
    m_store.ClearRecords();
    ClearResults(TRUE, -1);
    try {
        CArchive ar(&file, CArchive::load, 4096);
        m_store.Read(ar);
    } catch (const std::exception& error) {
        ReportError("Quillon", kSourceFile, __LINE__,
                    kx::Format("CGridBlockReport::OpenFrom other Exception: %s", error.what()));
        // m_bStoreLoaded is not set here, so if it was 0 the next LoadOrRequest tries the file
        // again.
        return 0;
    }
    m_bStoreLoaded = 1;
    return 1;
}

// ---------------------------------------------------------------- sorting

void CGridBlockReport::SortByField(int field)
{
    // Looks for a real stock because the array can consist of the null entries for fixed rows
    // alone. The sequence column is no sort key.
    const bool hasRows = std::any_of(m_arRowStocks.begin(), m_arRowStocks.end(), [](auto* s) { return s != nullptr; });
    if (!hasRows || field == kFieldSequence)
        return;
    const bool byText = field == kFieldNameText || field == kFieldCodeText || field == FindColumnByName("领涨股票") ||
                        field == FindColumnByName("领跌股票");
    struct Entry {
        const StockCodeInfo* stock;
        char text[kSortTextBytes];
        double value;
    };
    std::vector<Entry> entries;
    for (StockCodeInfo* stock : m_arRowStocks) {
        if (!stock)
            continue;
        const StockResultMap& results = m_mapResults[stock];
        // The text is zeroed at creation, so a short one is padded with zeros. One of 64 bytes or
        // more fills the array without a terminator, and the comparison has to go by length.
        Entry entry{stock, {}, 0};
        if (byText) {
            const std::string text = field == kFieldNameText   ? stock->GetName()
                                     : field == kFieldCodeText ? stock->code.GetCodeString()
                                                               : GetCellText(&results, field);
            std::memcpy(entry.text, text.data(), std::min(text.size(), kSortTextBytes));
        } else {
            entry.value = GetCellValue(&results, field);
        }
        entries.push_back(entry);
    }
    const bool ascending = m_bSortAscending != 0;
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int order = byText ? CompareSortKey(a.text, b.text, int(kSortTextBytes))
                                 : (a.value < b.value ? -1 : (a.value > b.value ? 1 : 0));
        // Descending tests for order > 0 instead of negating the ascending result. Equal entries
        // thus compare as false both ways, as std::stable_sort requires, and keep their present
        // order in either direction.
        return ascending ? order < 0 : order > 0;
    });
    std::vector<const StockCodeInfo*> order;
    for (const Entry& entry : entries)
        order.push_back(entry.stock);
    RebuildRowsInOrder(order);
}

// ---------------------------------------------------------------- commands and keys

void CGridBlockReport::SelectCategory(UINT, LPARAM)
{
    const auto& select = GetBlockReportHooks().selectCategory;
    // A missing hook or a cancelled choice leaves category and table unchanged.
    std::string chosen;
    if (!select || !select(this, chosen))
        return;
    m_strCategory = chosen;
    RefreshReport();
}

// Opens the stock named in the given column of the focused row. A missing column, row, text, stock
// or frame ends the call without a message.
void CGridBlockReport::OpenRowMember(const char* title)
{
    const int field = FindColumnByName(title);
    const StockCodeInfo* block = GetFocusStock();
    const std::string text = field >= 0 && block ? GetCellText(GetStockResultMap(block), field) : std::string();
    if (text.empty())
        return;
    StockCodeInfo* member = GetStockByCodeText(text.c_str(), 0, LookupByName, true);
    CWnd* frame = ActiveFrame();
    if (!member || !frame)
        return;
    DragDataRecord record;
    record.SetCode(&member->code);
    // Has to be sent and not posted: the record lives on this stack frame and is gone once the
    // function returns.
    frame->SendMessage(g_msgCompileDragData, kDragOpenStock, reinterpret_cast<LPARAM>(&record));
}

int CGridBlockReport::OnReportCommand(UINT command)
{
    if (command == kCmdOpenLeader || command == kCmdOpenLaggard) {
        OpenRowMember(command == kCmdOpenLeader ? "领涨股票" : "领跌股票");
        return 1;
    }
    // The base sees the command first. If it answers with a negative value, the category choice is
    // not opened and -1 is passed on.
    if (CGridReportAnalysisBase::OnReportCommand(command) < 0)
        return -1;
    if (command == kCmdSelectCategory)
        SelectCategory(command, 0);
    return 1;
}

// Swallows F1, F2, F5, F10 and Ctrl+P so that the base does not act on them in this report; all
// other keys pass through.
void CGridBlockReport::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (nChar == VK_F1 || nChar == VK_F2 || nChar == VK_F5 || nChar == VK_F10 || (control && nChar == 'P'))
        return;
    CGridReportAnalysisBase::OnKeyDown(nChar, nRepCnt, nFlags);
}
