/*
 * Shows which blocks contain a given security, with the number of stocks in each. One dialog
 * object is shared by the whole process: ShowBlockIncludeWindow creates it or gives it a new
 * stock, makes the window if there is none, and then fills the list. Closing destroys just the
 * window, and ReleaseBlockIncludeWindow drops the object. Double-clicking a row sends the block's
 * name to the frame so that its quotes are shown.
 */
#include "BlockIncludeDlg.h"

#include "BlockResources.h"
#include "BlockServices.h"
#include "PublicData.h"

#include <ControlResources.h>
#include <ExchangeRecords.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>

#include <memory>

IMPLEMENT_DYNAMIC(CBlockIncludeDlg, CQuorBaseDialog)

namespace blockinclude {

constexpr int kNameColumnWidth = 150;
constexpr int kCountColumnWidth = 60;
constexpr int kNameBytes = 8;
constexpr int kBlockRowImage = 4;
constexpr COLORREF kImageMask = RGB(0, 128, 128);

std::unique_ptr<CBlockIncludeDlg>& Instance()
{
    static std::unique_ptr<CBlockIncludeDlg> instance;
    return instance;
}

}  // namespace blockinclude

CBlockIncludeDlg::CBlockIncludeDlg(StockCodeInfo* stock, CWnd* frame)
    : CQuorBaseDialog(IDD_BLOCK_INCLUDE, frame), m_pStock(stock), m_pFrame(frame)
{
    RegisterBlockResources();
}

void CBlockIncludeDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INCLUDE_LIST, m_blockList);
}

BEGIN_MESSAGE_MAP(CBlockIncludeDlg, CQuorBaseDialog)
    ON_COMMAND(IDC_INCLUDE_REFRESH, &CBlockIncludeDlg::OnRefresh)
    ON_NOTIFY(NM_DBLCLK, IDC_INCLUDE_LIST, &CBlockIncludeDlg::OnBlockActivated)
END_MESSAGE_MAP()

BOOL CBlockIncludeDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    CenterWindow(m_pFrame);
    // This runs for each new window while the object lives on, so the image list from an earlier
    // window is reused.
    if (!m_images.GetSafeHandle())
        m_images.Create(kListImagesBitmapId, 16, 0, blockinclude::kImageMask);
    m_blockList.SetImageList(&m_images, LVSIL_SMALL);
    m_blockList.ModifyStyle(0, LVS_REPORT | LVS_SINGLESEL);
    m_blockList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_blockList.InsertColumn(0, "板块名称", LVCFMT_LEFT, blockinclude::kNameColumnWidth);
    m_blockList.InsertColumn(1, "支数", LVCFMT_LEFT, blockinclude::kCountColumnWidth);
    return TRUE;
}

// Null is refused and the previous stock kept, which tells OnRefresh not to refill.
bool CBlockIncludeDlg::SetStock(StockCodeInfo* stock)
{
    if (!stock)
        return false;
    m_pStock = stock;
    return true;
}

void CBlockIncludeDlg::Fill()
{
    // The list control exists only with the window, so filling has to wait until Create has
    // succeeded.
    if (!m_pStock || !m_hWnd)
        return;
    const std::string caption =
        blocks::NameCut(*m_pStock, blockinclude::kNameBytes) + "(" + m_pStock->code.GetCodeString() + ")" + "所属板块";
    SetWindowText(caption.c_str());
    // Emptied first, since the same window is filled again on refresh and for another stock.
    m_blockList.DeleteAllItems();
    std::vector<std::string> names;
    GetPublicData()->FindBlocksContaining(m_pStock, names, {});
    for (const std::string& name : names) {
        const int row = m_blockList.InsertItem(m_blockList.GetItemCount(), name.c_str(), blockinclude::kBlockRowImage);
        const int count = GetPublicData()->LoadBlockFile(nullptr, name.c_str(), false, nullptr, nullptr, nullptr);
        m_blockList.SetItemText(row, 1, std::to_string(count).c_str());
    }
}

void CBlockIncludeDlg::OnRefresh()
{
    // Without an installed hook the stock is null, and the list stays as it was.
    const auto& current = GetBlockHostHooks().currentPageStock;
    if (SetStock(current ? current() : nullptr))
        Fill();
}

void CBlockIncludeDlg::OnBlockActivated(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(pNotify)->iItem;
    // A double-click on the empty part of the list reports row -1.
    if (row < 0 || !blocks::ActiveChildFrame())
        return;
    DragDataRecord record;
    record.SetText(m_blockList.GetItemText(row, 0));
    blocks::SendDragDataToFrame(blocks::kShowBlockQuotes, record);
}

// The window goes; the object stays for the next command.
void CBlockIncludeDlg::OnCancel()
{
    BeforeCancel();
    // A modeless window is destroyed rather than ended like a modal one. ShowBlockIncludeWindow
    // then finds no window handle and creates a new window.
    DestroyWindow();
}

CBlockIncludeDlg* ShowBlockIncludeWindow(StockCodeInfo* stock, CWnd* frame)
{
    auto& instance = blockinclude::Instance();
    if (!instance)
        instance = std::make_unique<CBlockIncludeDlg>(stock, frame);
    else
        instance->SetStock(stock);
    // On failure the object is kept, so the next call can try again.
    if (!instance->m_hWnd && !instance->Create(IDD_BLOCK_INCLUDE, frame))
        return nullptr;
    instance->Fill();
    instance->AnimateShowWindow(SW_SHOW);
    // The pointer is borrowed: the object still belongs to Instance() and becomes invalid after
    // ReleaseBlockIncludeWindow.
    return instance.get();
}

void ReleaseBlockIncludeWindow()
{
    blockinclude::Instance().reset();
}
