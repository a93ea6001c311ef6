#include "BlockDialogSeams.h"

#include "FrameSeams.h"
#include "KeyboardWizard.h"
#include "KxChildFrame.h"
#include "MainCommands.h"

#include <BlockBatch.h>
#include <BlockCalDlg.h>
#include <BlockIncludeDlg.h>
#include <BlockServices.h>
#include <BlockWizard.h>
#include <DlgAddToBlock.h>
#include <DlgIndexUserDef.h>
#include <DlgSelectRange.h>
#include <DlgSelectStock.h>
#include <KxGridCtrl.h>
#include <KxGridTable.h>
#include <KxView.h>
#include <TableBaseWnd.h>
#include <TableWindowHooks.h>
#include <ViewCutPage.h>

#include <memory>

namespace {

enum BlockDialogCommand : UINT {
    kCombinationCommand = 30020,
    kFrequentBlocksCommand = 30100,
    kAddToBlockCommand = 30208,
    kOwnBlockCommand = 30233,
    kBatchCommand = 30249,
};
enum BlockManagerMode : int32_t { kAddPageStocks = 2, kOwnBlockSetup = 8, kBlockChooser = 64 };
enum FormulaRequest : WPARAM { kChooseBlockRequest = 1, kChooseRangeRequest = 2 };
constexpr int kVisibleRowsKind = 2;  // the rows the table shows

CKxView* CurrentView()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CKxView*>(frame->GetCurrentCutPage()) : nullptr;
}

std::vector<StockCodeInfo*> PageTableStocks()
{
    std::vector<StockCodeInfo*> stocks;
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    auto* page = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
    auto* table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWndIfChartPage()) : nullptr;
    if (CKxGridTable* grid = table ? table->GetGrid() : nullptr)
        grid->GetRequestStocks(stocks, kVisibleRowsKind);
    return stocks;
}

// The shell keeps the lookup window through this face of it.
class BlockIncludeWindow final : public SharedAnalysisDialog {
public:
    BlockIncludeWindow(const StockCodeInfo* stock, CKxChildFrame* frame)
        : m_stock(const_cast<StockCodeInfo*>(stock)), m_frame(frame)
    {
    }
    ~BlockIncludeWindow() override { ReleaseBlockIncludeWindow(); }
    CWnd& Window() override { return *ShowBlockIncludeWindow(m_stock, m_frame); }
    void ChangeStock(const StockCodeInfo* stock) override
    {
        if (stock)
            m_stock = const_cast<StockCodeInfo*>(stock);
    }
    void ShowAnimated(int) override { ShowBlockIncludeWindow(m_stock, m_frame); }

private:
    StockCodeInfo* m_stock;
    CKxChildFrame* m_frame;
};

int RunBlockManager(int32_t mode, CWnd* parent)
{
    CDlgAddToBlock manager(mode, parent);
    return int(manager.DoModal());
}

// The picker in its return-code mode; false when nothing was chosen.
bool ChooseStockCode(CWnd* parent, StockCode& chosen)
{
    PageItem record{};
    record.Clear();
    CDlgSelectStock picker(parent);
    picker.m_wMode = kPickReturnCode;
    picker.m_pResultRecord = &record;
    if (picker.DoModal() != IDOK || record.code == StockCode{})
        return false;
    chosen = record.code;
    return true;
}

template <class Dialog>
int RunModal(CWnd* parent)
{
    Dialog dialog(parent);
    return int(dialog.DoModal());
}

}  // namespace

void InstallBlockDialogSeams()
{
    BlockHostHooks& hooks = GetBlockHostHooks();
    hooks.activeChildFrame = [] { return static_cast<CWnd*>(GetActiveChildFrame(nullptr)); };
    hooks.pageTableStocks = &PageTableStocks;
    hooks.currentPageStock = [] {
        CKxView* view = CurrentView();
        return view ? view->GetCurrentStock() : nullptr;
    };
    hooks.openKeyboardWizard = &OpenKeyboardWizard;
    hooks.reloadSelfSelectedCodes = [] { CKxGridCtrl::ReloadSelfSelectedCodes(); };

    auto& dialogs = CurrentMainCommandSeams().dialogs;
    dialogs[kAddToBlockCommand] = [](CKxChildFrame&) { return RunBlockManager(kAddPageStocks, nullptr); };
    dialogs[kOwnBlockCommand] = [](CKxChildFrame&) { return RunBlockManager(kOwnBlockSetup, nullptr); };
    dialogs[kBatchCommand] = [](CKxChildFrame&) { return RunModal<CBlockBatch>(nullptr); };
    dialogs[kCombinationCommand] = [](CKxChildFrame&) { return RunModal<CBlockCalDlg>(nullptr); };
    dialogs[kFrequentBlocksCommand] = [](CKxChildFrame& frame) {
        CDlgSelectRange range(&frame);
        range.m_nMode = CDlgSelectRange::kFrequentBlocksMode;
        return int(range.DoModal());
    };
    CDlgIndexUserDef::StockChooser() = &ChooseStockCode;
    GetTableWindowHooks().runBlockWizard = [](CWnd* table) {
        VLMBlockWIZDlg wizard(table);
        return wizard.DoModal();
    };
    CurrentFrameSeams().makeBlockIncludeDialog = [](const StockCodeInfo* stock, CPageFrame* frame) {
        return std::unique_ptr<SharedAnalysisDialog>(std::make_unique<BlockIncludeWindow>(stock, KxFrame(frame)));
    };
}

bool AnswerBlockDialogRequest(WPARAM code, LPARAM argument, LRESULT& answer)
{
    auto* requester = reinterpret_cast<CWnd*>(argument);
    switch (code) {
        case kChooseBlockRequest:
            answer = RunBlockManager(kBlockChooser, requester);
            return true;
        case kChooseRangeRequest:
            if (requester) {
                CDlgSelectRange range(requester);
                answer = range.DoModal();
            }
            return true;
        default:
            return false;
    }
}
