/*
 * Combines the members of two blocks and lets the user trim and save the result. Each choice goes
 * through ChooseBlock, which notes what the name is for in m_nPending and runs the block manager;
 * OnCompileData then receives the name and acts on that note. Chosen names are kept in the two
 * labels, from which OnCalculate reads them for CombineBlocks. The result list holds the stock
 * pointers in its item data, and saving collects them from there, so rows deleted by hand are left
 * out.
 */
#include "BlockCalDlg.h"

#include "BlockLists.h"
#include "BlockResources.h"
#include "BlockServices.h"
#include "DlgAddToBlock.h"
#include "PublicData.h"

#include <ControlResources.h>
#include <RegisteredMessages.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNAMIC(CBlockCalDlg, CQuorBaseDialog)

namespace blockcal {

constexpr char kAskTitle[] = "提示：";
constexpr int kColumnWidth = 80;
constexpr int kNameBytes = 8;
constexpr int kResultImage = 3;
constexpr int32_t kChooseMode = 32;
constexpr int32_t kSaveMode = 16;
constexpr COLORREF kImageMask = RGB(0, 128, 128);
// The combo box index is used directly as a BlockCombination value, so this order has to match the
// enum.
constexpr const char* kOperations[] = {"并集 (+)", "差集 (-)", "交集 (*)"};

// Asks the block file itself about one code; any non-zero return counts as membership.
bool Holds(const std::string& block, const StockCodeInfo* stock)
{
    const StockCode code = stock->code;
    return GetPublicData()->LoadBlockFile(nullptr, block.c_str(), true, &code, nullptr, nullptr) != 0;
}

}  // namespace blockcal

// With A, B, C in the first block and C, D in the second, union gives A, B, C, D, difference A, B
// and intersection C. Union and difference keep the first block's order, while intersection
// follows the second's: A, B with B, A gives B, A. Each membership test is a separate
// LoadBlockFile call, so the cost grows with the number of members.
std::vector<StockCodeInfo*> CombineBlocks(BlockCombination operation, const std::string& first,
                                          const std::string& second)
{
    using blockcal::Holds;
    std::vector<StockCodeInfo*> a = blocks::ReadBlockStocks(first);
    const std::vector<StockCodeInfo*> b = blocks::ReadBlockStocks(second);
    // The same name in different case means the same block: its difference is empty, and its union
    // or intersection is the block itself, with no member tests needed.
    if (kx::EqualsNoCase(first, second))
        return operation == kBlockDifference ? std::vector<StockCodeInfo*>() : a;
    switch (operation) {
        case kBlockUnion:
            for (StockCodeInfo* stock : b)
                if (!Holds(first, stock))
                    a.push_back(stock);
            break;
        case kBlockDifference:
            a.erase(std::remove_if(a.begin(), a.end(), [&](StockCodeInfo* stock) { return Holds(second, stock); }),
                    a.end());
            break;
        case kBlockIntersection:
            a.clear();
            for (StockCodeInfo* stock : b)
                if (Holds(first, stock))
                    a.push_back(stock);
            break;
    }
    return a;
}

CBlockCalDlg::CBlockCalDlg(CWnd* pParent) : CQuorBaseDialog(IDD_BLOCK_COMBINATION, pParent)
{
    RegisterBlockResources();
}

void CBlockCalDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIRST_NAME, m_firstName);
    DDX_Control(pDX, IDC_SECOND_NAME, m_secondName);
    DDX_Control(pDX, IDC_RESULT_LIST, m_resultList);
}

BEGIN_MESSAGE_MAP(CBlockCalDlg, CQuorBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CBlockCalDlg::OnCompileData)
    ON_CONTROL(CBN_SELCHANGE, IDC_OPERATION, &CBlockCalDlg::OnOperationChanged)
    ON_COMMAND(IDC_CHOOSE_FIRST, &CBlockCalDlg::OnChooseFirst)
    ON_COMMAND(IDC_CHOOSE_SECOND, &CBlockCalDlg::OnChooseSecond)
    ON_COMMAND(IDC_CALCULATE, &CBlockCalDlg::OnCalculate)
    ON_COMMAND(IDC_DELETE_RESULT, &CBlockCalDlg::OnDeleteResult)
    ON_COMMAND(IDC_SAVE_RESULT, &CBlockCalDlg::OnSaveResult)
END_MESSAGE_MAP()

BOOL CBlockCalDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_resultList.ShowWindow(SW_SHOW);
    // Skipped when the image list already exists, as it may on a second opening of the same
    // object.
    if (!m_images.GetSafeHandle())
        m_images.Create(kListImagesBitmapId, 16, 0, blockcal::kImageMask);
    m_resultList.SetImageList(&m_images, LVSIL_SMALL);
    if (auto* operations = static_cast<CComboBox*>(GetDlgItem(IDC_OPERATION))) {
        for (const char* text : blockcal::kOperations)
            operations->AddString(text);
        operations->SetCurSel(kBlockUnion);
    }
    m_resultList.InsertColumn(0, "股票代码", LVCFMT_LEFT, blockcal::kColumnWidth);
    m_resultList.InsertColumn(1, "股票名称", LVCFMT_LEFT, blockcal::kColumnWidth);
    m_resultList.SetExtendedStyle(m_resultList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_resultList.DeleteAllItems();
    // There is nothing to calculate, delete or save until blocks have been chosen.
    for (UINT id : {UINT(IDC_CALCULATE), UINT(IDC_DELETE_RESULT), UINT(IDC_SAVE_RESULT)})
        Enable(id, false);
    Enable(IDC_CHOOSE_SECOND, true);
    if (CWnd* first = GetDlgItem(IDC_CHOOSE_FIRST))
        first->SetFocus();
    // FALSE tells the dialog manager to leave the focus on the button set above.
    return FALSE;
}

void CBlockCalDlg::Enable(UINT id, bool on)
{
    if (CWnd* control = GetDlgItem(int(id)))
        control->EnableWindow(on ? TRUE : FALSE);
}

void CBlockCalDlg::EnableResultButtons()
{
    const bool rows = m_resultList.GetItemCount() > 0;
    Enable(IDC_DELETE_RESULT, rows);
    Enable(IDC_SAVE_RESULT, rows);
}

// The format has to contain exactly one int conversion, since count is the only argument. Longer
// text is cut to the buffer. With %4d a count of 12 is padded to four places.
void CBlockCalDlg::SetResultLine(const char* format, int count)
{
    char text[96];
    std::snprintf(text, sizeof text, format, count);
    SetDlgItemText(IDC_RESULT_LINE, text);
}

std::string CBlockCalDlg::NameOf(const CQuorStatic& label) const
{
    std::string name;
    label.GetWindowText(name);
    return name;
}

void CBlockCalDlg::OnOperationChanged()
{
    // Enabled even while a block is missing; OnCalculate then tells the user which one.
    Enable(IDC_CALCULATE, true);
    const auto* operations = static_cast<CComboBox*>(GetDlgItem(IDC_OPERATION));
    const int index = operations ? operations->GetCurSel() : -1;
    // An index outside the three operations, such as -1 for no selection, leaves the previous
    // operation in force.
    if (index >= kBlockUnion && index <= kBlockIntersection)
        m_nOperation = uint8_t(index);
}

void CBlockCalDlg::ChooseBlock(int32_t pending, int32_t mode)
{
    // Has to be set before DoModal, because OnCompileData reads it when the manager reports the
    // chosen block.
    m_nPending = pending;
    CDlgAddToBlock manager(mode, this);
    manager.DoModal();
}

void CBlockCalDlg::OnChooseFirst()
{
    ChooseBlock(kPendingFirst, blockcal::kChooseMode);
    // The old result goes once the manager closes, whether or not a block was picked.
    // OnChooseSecond leaves the rows in place.
    m_resultList.DeleteAllItems();
    Enable(IDC_CHOOSE_FIRST, true);
    Enable(IDC_CHOOSE_SECOND, true);
    EnableResultButtons();
    SetDlgItemText(IDC_RESULT_LINE, "计算结果:");
    if (m_bFirstChosen && m_bSecondChosen)
        Enable(IDC_CALCULATE, true);
}

void CBlockCalDlg::OnChooseSecond()
{
    ChooseBlock(kPendingSecond, blockcal::kChooseMode);
    Enable(IDC_CHOOSE_SECOND, true);
    if (m_bFirstChosen && m_bSecondChosen)
        Enable(IDC_CALCULATE, true);
}

LRESULT CBlockCalDlg::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    // lParam carries a pointer to the block name as a std::string, so other codes and null are
    // turned away before the cast.
    if (wParam != blocks::kBlockChosen || !lParam)
        return 0;
    const std::string& name = *reinterpret_cast<const std::string*>(lParam);
    switch (m_nPending) {
        case kPendingFirst:
            m_firstName.SetWindowText(name.c_str());
            m_bFirstChosen = 1;
            return 0;
        case kPendingSecond:
            m_secondName.SetWindowText(name.c_str());
            m_bSecondChosen = 1;
            return 0;
        case kPendingSave: {
            std::vector<StockCodeInfo*> stocks;
            // Reads the rows as they stand now, after any deletions by hand.
            for (int row = 0; row < m_resultList.GetItemCount(); ++row)
                stocks.push_back(reinterpret_cast<StockCodeInfo*>(m_resultList.GetItemData(row)));
            blocks::UpdateBlockFile(name, kSaveStockList, &stocks, {}, false);
            return 1;
        }
        default:
            return 0;
    }
}

void CBlockCalDlg::OnCalculate()
{
    // Stays off after a run, so the button comes back only when a block or the operation is chosen
    // again.
    Enable(IDC_CALCULATE, false);
    if (!m_bFirstChosen || !m_bSecondChosen) {
        // If the first block is present, the second must be the missing one, and the other way
        // round; the last text covers both missing.
        const char* missing = m_bFirstChosen    ? "请选择组合二!"
                              : m_bSecondChosen ? "请选择组合一!"
                                                : "请选择两个股票组合!";
        ::MessageBox(m_hWnd, missing, blockcal::kAskTitle, MB_OK | MB_ICONINFORMATION);
        Enable(IDC_CHOOSE_FIRST, true);
        return;
    }
    const std::vector<StockCodeInfo*> result =
        CombineBlocks(BlockCombination(m_nOperation), NameOf(m_firstName), NameOf(m_secondName));
    SetResultLine("计算结果:共 %4d 只股票", int(result.size()));
    m_resultList.DeleteAllItems();
    for (StockCodeInfo* stock : result) {
        const int row = m_resultList.InsertItem(m_resultList.GetItemCount(), stock->code.GetCodeString().c_str(),
                                                blockcal::kResultImage);
        m_resultList.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
        m_resultList.SetItemText(row, 1, blocks::NameCut(*stock, blockcal::kNameBytes).c_str());
    }
    EnableResultButtons();
    Enable(IDC_CHOOSE_FIRST, true);
    Enable(IDC_CHOOSE_SECOND, true);
}

void CBlockCalDlg::OnDeleteResult()
{
    const int row = blocks::SelectedRow(m_resultList);
    if (row >= 0) {
        m_resultList.DeleteItem(row);
        // The following row slides into the freed index. Deleting row 1 of 5 selects row 1 again;
        // deleting row 4 leaves 4 rows, so row 3 is selected.
        blocks::SelectRow(m_resultList, row < m_resultList.GetItemCount() ? row : row - 1);
    } else if (::MessageBox(m_hWnd, "确认要删除全部的结果？", blocks::kNoticeTitle,
                            MB_YESNOCANCEL | MB_ICONINFORMATION) == IDYES) {
        m_resultList.DeleteAllItems();
        Enable(IDC_CHOOSE_FIRST, true);
        Enable(IDC_CHOOSE_SECOND, true);
    }
    SetResultLine("删除结果:还有 %4d 只股票", m_resultList.GetItemCount());
    EnableResultButtons();
}

void CBlockCalDlg::OnSaveResult()
{
    if (m_resultList.GetItemCount() == 0) {
        ::MessageBox(m_hWnd, "没有要加入到板块的股票!", blocks::kNoticeTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The file is not written here but in OnCompileData, once the manager reports a target block.
    ChooseBlock(kPendingSave, blockcal::kSaveMode);
}
