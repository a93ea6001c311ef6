// The hot-block ranking: one row per block of the current category, ranked
// by figures over the block's members. A worker reads the hot blocks and
// their members, one snapshot request asks the quote server for every
// distinct member, the block calculation evaluates the BK_ functions once
// per block, and the results are kept in BlockReport.dat for an hour.
#pragma once

#include "BlockReportStore.h"
#include "GridReportAnalysisBase.h"
#include "HotBlockData.h"

#include <kxplat/Thread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What the report needs of windows and services built elsewhere; while one
// is missing the report takes the path of "offline" or "no choice".
struct BlockReportHooks {
    // The number of connections; the report is online when it is not 0.
    std::function<int()> connectionCount;
    // The block category dialog owned by the report; true with the chosen
    // category.
    std::function<bool(CWnd* owner, std::string& category)> selectCategory;
    // The members of the listed blocks, each security once.
    std::function<std::vector<StockCodeInfo*>(const RangeList& blocks)> uniqueStocks;
    // Centres a window on the main window.
    std::function<void(CWnd* window)> placeByMainFrame;
};
BlockReportHooks& GetBlockReportHooks();

// 1 while the block-list worker runs and until the report has its result.
std::atomic<int32_t>& BlockThreadFlag();

// What one run of the block-list worker read, handed to the report.
struct BlockListJob {
    std::mutex mutex;
    std::vector<std::unique_ptr<BlockEntry>> blocks;
    std::vector<std::unique_ptr<BlockCategory>> categories;
};

class CGridBlockReport : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridBlockReport)
public:
    enum : UINT { kCmdRecalculate = 30082, kCmdHotBlocks = 30106, kCmdSelectCategory = 30131,
                  kCmdOpenLeader = 30145, kCmdOpenLaggard = 30146 };
    enum : WPARAM { kCodeCloseWait = 33 };
    static constexpr uint16_t kSnapshotType = 514;
    static constexpr UINT kSnapshotTimeout = 30000;

    CGridBlockReport();
    ~CGridBlockReport() override;

    // ---------------------------------------------------------------- overrides
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void DefineColumns() override;
    std::string GetRangeCaption() override;
    void RefreshReport() override;
    void SelectCategory(UINT, LPARAM) override;
    void ShowPeriodCaption() override {}
    void ClearResults(BOOL clearRows, int which) override;
    void SortByField(int field) override;
    int OnReportCommand(UINT command) override;
    void SetupValueKinds() override;
    uint32_t GetColumnFormatFlags(const std::string& title) override;
    int GetColumnColorId(const std::string& title) override;
    void SetupColumns(const std::string& setName) override;
    int ApplyTableState(const TableStateInfo& state) override;
    void SetRowStocks(StockCodeInfo* const* stocks, int count) override;
    void HandleCommData(const CommNotify* notify) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    std::string GetTableName() override { return "[热门板块分析报表]"; }

    // The snapshot request for the securities (a fresh list of every
    // distinct member when empty); null and size 0 unless a request is
    // being built or when there is nothing to ask for.
    virtual PacketBuffer GetRequestData(std::vector<StockCodeInfo*> securities, int serial, int* size);

    // ---------------------------------------------------------------- operations
    std::vector<StockCodeInfo*> GetExclusiveStock();
    int SendBlockRequest(std::vector<StockCodeInfo*> securities);
    void StartBlockListThread();
    BlockCategory* GetCurrentCategory();
    int LoadCategoryBlocks(size_t index);
    int FindBlock(const std::string& name) const;
    int LoadOrRequest();
    void OnBlockDataComplete(const uint8_t* answer, size_t present);
    // Fills the quote snapshot and Setting\TextHq.dat from a 514 answer of
    // `present` bytes; 1, or 0 when something failed on the way.
    static int CopyNowData(const uint8_t* answer, size_t present);
    int SaveAs(const char* fileName);
    int OpenFrom(const char* fileName);

    std::vector<std::unique_ptr<BlockCategory>> m_categories;
    std::string m_strCategory = "热门板块";
    int32_t m_bRequestPending = 0;
    int32_t m_bRequestBuilding = 0;
    BlockReportStore m_store;
    int32_t m_bStoreLoaded = 0;
    std::vector<int32_t> m_arColumnIds;

    // The window timer that waits for the snapshot answer.
    UINT_PTR SnapshotTimerId() const { return reinterpret_cast<UINT_PTR>(this); }

protected:
    void OnTimer(UINT_PTR id) override;
    afx_msg LRESULT OnBlockListReport(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool IsOnline() const;
    // Installs the blocks and categories the worker read, on the GUI thread.
    void InstallBlockList();
    // Forgets the worker's run once its end reached the report.
    void EndBlockListRun();
    void ShowStoredResults();
    void DestroyWaitDialog();
    void SetWaitStatus(const char* text, double progress);
    void WarnUser(const char* text, const char* caption);
    void OpenRowMember(const char* title);

    // Shared by the report and its block-list worker, which never touches
    // the report: the worker fills it and posts, the report takes it.
    std::shared_ptr<BlockListJob> m_blockListJob;
    // Declared last: stopped and joined before the members above go.
    kx::WorkerThread m_blockListWorker;
};
