/*
 * Lists the current page's securities with tick images and writes the ticked ones into a block.
 * The add button opens the block manager with this dialog as parent; the chosen name comes back as
 * a g_msgCompileData message, and its handler does the saving. The button's enabled state follows
 * the ticks and is refreshed after a single change as well as after ticking all or none.
 */
#include "BlockBatch.h"

#include "BlockLists.h"
#include "BlockResources.h"
#include "BlockServices.h"
#include "DlgAddToBlock.h"

#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>

#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CBlockBatch, CQuorBaseDialog)

namespace blockbatch {

constexpr int kColumnWidth = 80;
constexpr int kNameBytes = 8;
constexpr char kCheckListMode = 18;
constexpr int32_t kAddMode = 2;

}  // namespace blockbatch

CBlockBatch::CBlockBatch(CWnd* pParent) : CQuorBaseDialog(IDD_BLOCK_BATCH, pParent)
{
    RegisterBlockResources();
}

void CBlockBatch::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BATCH_LIST, m_stockList);
}

BEGIN_MESSAGE_MAP(CBlockBatch, CQuorBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CBlockBatch::OnTicksChanged)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CBlockBatch::OnCompileData)
    ON_COMMAND(IDC_BATCH_ADD, &CBlockBatch::OnAddToBlock)
    ON_COMMAND(IDC_BATCH_NONE, &CBlockBatch::OnTickNone)
    ON_COMMAND(IDC_BATCH_ALL, &CBlockBatch::OnTickAll)
END_MESSAGE_MAP()

BOOL CBlockBatch::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    RefreshAddButton();
    m_stockList.ShowWindow(SW_SHOW);
    m_stockList.SetListMode(blockbatch::kCheckListMode);
    // The first argument removes a style and the second adds some, so this brings the column
    // headers into view.
    m_stockList.ModifyStyle(LVS_NOCOLUMNHEADER, LVS_REPORT | LVS_SINGLESEL);
    m_stockList.InsertColumn(0, "股票代码", LVCFMT_LEFT, blockbatch::kColumnWidth);
    m_stockList.InsertColumn(1, "股票名称", LVCFMT_LEFT, blockbatch::kColumnWidth);
    const auto& pageStocks = GetBlockHostHooks().pageTableStocks;
    // Without an installed hook the loop runs over an empty vector and the list stays empty.
    for (StockCodeInfo* stock : pageStocks ? pageStocks() : std::vector<StockCodeInfo*>()) {
        const int row = m_stockList.InsertItem(m_stockList.GetItemCount(), stock->code.GetCodeString().c_str(), 0);
        // The row stores a bare pointer and does not own the record, which therefore has to
        // outlive the list.
        m_stockList.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
        m_stockList.SetItemText(row, 1, blocks::NameCut(*stock, blockbatch::kNameBytes).c_str());
    }
    return TRUE;
}

void CBlockBatch::RefreshAddButton()
{
    std::vector<std::unique_ptr<CheckedListItem>> ticked;
    // The window test covers a list control that is not attached yet.
    const bool any = m_stockList.m_hWnd && m_stockList.GetCheckedItems(ticked) > 0;
    if (CWnd* button = GetDlgItem(IDC_BATCH_ADD))
        button->EnableWindow(any ? TRUE : FALSE);
}

LRESULT CBlockBatch::OnTicksChanged(WPARAM, LPARAM)
{
    RefreshAddButton();
    return 0;
}

// Image 1 shows a ticked row and image 0 an unticked one, as for newly inserted rows.
void CBlockBatch::SetAllTicks(int image)
{
    for (int row = 0; row < m_stockList.GetItemCount(); ++row) {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iImage = image;
        m_stockList.SetItem(&item);
    }
    RefreshAddButton();
}

void CBlockBatch::OnTickNone()
{
    SetAllTicks(0);
}
void CBlockBatch::OnTickAll()
{
    SetAllTicks(1);
}

void CBlockBatch::OnAddToBlock()
{
    CDlgAddToBlock manager(blockbatch::kAddMode, this);
    manager.DoModal();
}

LRESULT CBlockBatch::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (wParam != blocks::kBlockChosen || !lParam)
        return 0;
    std::vector<std::unique_ptr<CheckedListItem>> ticked;
    m_stockList.GetCheckedItems(ticked);
    std::vector<StockCodeInfo*> stocks;
    // Ticks are read again at the time of saving; items without a stored pointer are skipped, so
    // no null reaches the block file update.
    for (const auto& item : ticked)
        if (item->m_dwData)
            stocks.push_back(reinterpret_cast<StockCodeInfo*>(item->m_dwData));
    blocks::UpdateBlockFile(*reinterpret_cast<const std::string*>(lParam), kSaveStockList, &stocks, {}, false);
    return 1;
}
