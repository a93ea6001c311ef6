/*
 * Runs a two-sided picker: an entry chosen on the left lists its securities on the right, and the
 * mode word decides what a chosen security does. The left side is a list or a block tree sharing
 * one rectangle, swapped by tab. Choices in the lists come back through OnListNotify, which hands
 * left entries to OnLeftChosen and securities to ChooseStock; tree choices come through
 * OnTreeChange. Rows of the right list carry StockCodeInfo pointers as item data, and OnOK and
 * CollectSelected read them back. The mode word, market filter and result pointers must be set
 * before OnInitDialog, which builds the title, tabs and contents from them.
 */
#include "DlgSelectStock.h"

#include "BlockLists.h"
#include "BlockResources.h"
#include "BlockServices.h"
#include "PublicData.h"
#include "SettingsFiles.h"
#include "SharedObjectArray.h"

#include <ControlResources.h>
#include <ExchangeRecords.h>
#include <KindNames.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

namespace selectstock {

// Both the text of the overlay row and the key OnLeftChosen compares with, so the two uses must
// keep sharing this constant.
constexpr char kOverlayEntry[] = "叠加大盘";
constexpr char kShanghaiIndex[] = "1A0001";
// The two trailing blanks belong to the code text that is looked up.
constexpr char kShenzhenIndex[] = "2A01  ";
constexpr uint16_t kShanghaiStocks = 0x1100;  // index sub-markets the kind 272 keeps
// Used twice: as a classification to leave out, and as the start of the range that preselects the
// Shenzhen index for overlay.
constexpr uint16_t kShenzhenStocks = 0x1200;
// Stored as the record's market type when a list mode 8 entry is picked, where the name and not
// the row data identifies the choice.
constexpr uint16_t kBlockEntryType = 0x1401;
constexpr int32_t kKeepIndexKind = 272;
constexpr COLORREF kTreeMask = RGB(0, 128, 128);
constexpr int kMargin = 4;

// Left list contents of mode 0x1000 by the record's choice bits.
struct ChoiceTab {
    // Compared as a whole value, not bit by bit: 0x300 gives user blocks alone, not the union of
    // 0x100 and 0x200.
    int32_t choice;
    const char* title;
    bool classes, systemBlocks, userBlocks;
    char listMode;
};
// List mode 4 makes OnLeftChosen store the row's market type; mode 8 makes it store the row's text
// as a name. A choice without a row here leaves the tabs and the left list empty.
constexpr ChoiceTab kChoiceTabs[] = {
    {0x100, "系统分类", true, false, false, 4},         {0x400, "系统分类", true, false, false, 4},
    {0x200, "系统板块", false, true, false, 8},         {0x300, "自定板块", false, false, true, 8},
    {0x800, "自定板块/系统板块", false, true, true, 8}, {0x900, "所有分类", true, true, true, 8},
};
constexpr const char* kTabTitles[] = {"系统分类", "系统板块", "自定板块", "叠加大盘"};

// Covers 16 consecutive types: with first 0x1200, 0x120F is inside and 0x1210 is not.
bool IsInRange(uint16_t type, uint16_t first)
{
    return type >= first && type <= first + 0xF;
}

}  // namespace selectstock

CDlgSelectStock::CDlgSelectStock(CWnd* pParent) : CQuorBaseDialog(IDD_SELECT_STOCK, pParent)
{
    RegisterBlockResources();
}

void CDlgSelectStock::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PICKER_STOCKS, m_stockList);
    DDX_Control(pDX, IDC_PICKER_LEFT, m_leftList);
    DDX_Control(pDX, IDC_PICKER_TABS, m_tabs);
    DDX_Control(pDX, IDC_PICKER_TREE, m_blockTree);
}

BEGIN_MESSAGE_MAP(CDlgSelectStock, CQuorBaseDialog)
    ON_WM_SIZE()
    ON_NOTIFY(TCN_SELCHANGE, IDC_PICKER_TABS, &CDlgSelectStock::OnTabChange)
    ON_NOTIFY(TVN_SELCHANGED, IDC_PICKER_TREE, &CDlgSelectStock::OnTreeChange)
    ON_MESSAGE(WM_QUOR_LIST_NOTIFY, &CDlgSelectStock::OnListNotify)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgSelectStock::OnCompileDragData)
END_MESSAGE_MAP()

BOOL CDlgSelectStock::OnInitDialog()
{
    // The base call comes first because the lines below already use the controls bound in
    // DoDataExchange.
    CQuorBaseDialog::OnInitDialog();
    CRect leftRect;
    m_leftList.GetWindowRect(&leftRect);
    ScreenToClient(&leftRect);
    // The tree takes the left list's place and starts hidden; ShowTab later shows one of the two.
    m_blockTree.MoveWindow(&leftRect);
    m_blockTree.ShowWindow(SW_HIDE);
    if (m_wMode & kPickMultiple)
        m_stockList.ModifyStyle(LVS_SINGLESEL, 0);
    blocks::PrepareColumn(m_leftList);
    blocks::PrepareColumn(m_stockList);
    m_leftList.SetListMode(4);
    // Hiding the right list also matters to OnOK, which skips choosing a security while that list
    // is not visible.
    if (m_wMode & kPickClassification)
        m_stockList.ShowWindow(SW_HIDE);
    else
        m_stockList.SetListMode(2);

    const std::string kind = GetSecurityKindName(m_wMarketFilter);
    SetWindowText((std::string((m_wMode & kPickOverlay) ? "叠加" : "选择") + kind).c_str());
    if (BlocksMakeSense())
        BuildBlockTree();
    AddTabs();
    LayOut();
    RefreshOk();
    return TRUE;
}

bool CDlgSelectStock::BlocksMakeSense() const
{
    // A filter of 0 means no restriction, so blocks are offered then too.
    return m_wMarketFilter == 0 || MarketType::ClassOf(m_wMarketFilter) == MarketType::Securities;
}

void CDlgSelectStock::BuildBlockTree()
{
    m_treeImages.Create(kListImagesBitmapId, 16, 0, selectstock::kTreeMask);
    m_blockTree.SetImageList(&m_treeImages, TVSIL_NORMAL);
    const std::string file = GetBlockDefPath();
    m_blockGroups.clear();
    // A null section name asks for the sections themselves, which become the roots; the keys of a
    // section become its children. The item text is later passed to ReadBlockStocks as the block
    // name, so it must stay unchanged on display.
    ReadIniKeys(nullptr, m_blockGroups, file);
    for (const std::string& group : m_blockGroups) {
        const HTREEITEM root = m_blockTree.InsertItem(group.c_str(), kBlockImage, kBlockImage);
        std::vector<std::string> keys;
        ReadIniKeys(group.c_str(), keys, file);
        for (const std::string& key : keys)
            m_blockTree.InsertItem(key.c_str(), kBlockImage, kBlockImage, root);
    }
    if (const HTREEITEM first = m_blockTree.GetRootItem())
        m_blockTree.Expand(first, TVE_EXPAND);
}

void CDlgSelectStock::AddTabs()
{
    if ((m_wMode & kPickClassification) && m_pResultRecord) {
        // Keeps just the choice bits: a value1 of 0x1234 gives 0x200, the system blocks row.
        const int32_t choice = m_pResultRecord->value1 & 0xF00;
        for (const selectstock::ChoiceTab& row : selectstock::kChoiceTabs) {
            if (row.choice != choice)
                continue;
            m_tabs.InsertItem(0, row.title);
            std::vector<std::pair<std::string, uint16_t>> entries;
            auto append = [&entries](const std::vector<std::pair<std::string, uint16_t>>& more) {
                entries.insert(entries.end(), more.begin(), more.end());
            };
            // The order of these three steps is the order of the rows: classifications, then
            // system blocks, then user blocks.
            if (row.classes)
                append(ClassificationEntries());
            if (row.systemBlocks)
                append(SystemBlockEntries());
            if (row.userBlocks)
                append(UserBlockEntries());
            FillLeft(row.listMode, entries);
        }
        // Leaves without ShowTab, so the tree stays hidden and the left list keeps the rows just
        // filled; OnTabChange tests the same condition to leave them alone.
        return;
    }
    // If the filter rules out blocks, the overlay tab is dropped even in overlay mode and the
    // dialog opens on the classifications.
    const bool overlay = (m_wMode & kPickOverlay) && BlocksMakeSense();
    // The Tab values serve as tab positions and as indexes into kTabTitles, so the enum and the
    // titles must keep the same order.
    for (int tab = kClassTab; tab <= (overlay ? kOverlayTab : kUserTab); ++tab)
        m_tabs.InsertItem(tab, selectstock::kTabTitles[tab]);
    const int first = overlay ? kOverlayTab : kClassTab;
    m_tabs.SetCurSel(first);
    // Setting the selection from code does not send TCN_SELCHANGE, so the first tab's contents are
    // filled here.
    ShowTab(first);
}

std::vector<std::pair<std::string, uint16_t>> CDlgSelectStock::ClassificationEntries() const
{
    // The two boards are left out just when a classification is being picked into a record whose
    // kind is not 272; without a record they stay.
    const bool dropBoards =
        (m_wMode & kPickClassification) && m_pResultRecord && m_pResultRecord->value0 != selectstock::kKeepIndexKind;
    std::vector<std::pair<std::string, uint16_t>> entries;
    for (const blocks::Classification& entry : blocks::ListClassifications(m_wMarketFilter))
        if (!dropBoards ||
            (entry.marketType != selectstock::kShanghaiStocks && entry.marketType != selectstock::kShenzhenStocks))
            entries.emplace_back(entry.name, entry.marketType);
    return entries;
}

std::vector<std::pair<std::string, uint16_t>> CDlgSelectStock::SystemBlockEntries() const
{
    std::vector<std::string> names;
    GetPublicData()->ListBlocks(0xF0 | kListSystemBlocks, &names, nullptr, nullptr);
    std::vector<std::pair<std::string, uint16_t>> entries;
    for (const std::string& name : names)
        entries.emplace_back(name, 0);
    return entries;
}

std::vector<std::pair<std::string, uint16_t>> CDlgSelectStock::UserBlockEntries() const
{
    std::vector<std::string> names;
    GetPublicData()->ListBlocks(0xF0 | kListUserBlocks, &names, nullptr, nullptr);
    std::vector<std::pair<std::string, uint16_t>> entries;
    for (const std::string& name : names)
        entries.emplace_back(name, 0);
    return entries;
}

void CDlgSelectStock::FillLeft(char listMode, const std::vector<std::pair<std::string, uint16_t>>& entries)
{
    // The mode also tells OnLeftChosen how to read a row, by data in mode 4 or by text in mode 8,
    // so it is set before a row gets selected.
    m_leftList.SetListMode(listMode);
    m_leftList.DeleteAllItems();
    for (const auto& [name, type] : entries) {
        const int row = m_leftList.InsertItem(m_leftList.GetItemCount(), name.c_str(), kBlockImage);
        m_leftList.SetItemData(row, type);
    }
    blocks::SelectRow(m_leftList, 0);
}

void CDlgSelectStock::ShowTab(int tab)
{
    // Set before the lists are filled, because OnLeftChosen uses it to tell a user block's name
    // from a market type; both tabs use list mode 4.
    m_nTab = tab;
    m_stockList.DeleteAllItems();
    m_bBlockTreeShown = tab == kSystemTab;
    m_blockTree.ShowWindow(m_bBlockTreeShown ? SW_SHOW : SW_HIDE);
    m_leftList.ShowWindow(m_bBlockTreeShown ? SW_HIDE : SW_SHOW);
    switch (tab) {
        case kClassTab:
            FillLeft(4, ClassificationEntries());
            break;
        case kUserTab:
            FillLeft(4, UserBlockEntries());
            break;
        case kOverlayTab:
            FillLeft(8, {{selectstock::kOverlayEntry, 0}});
            break;
        case kSystemTab: {
            const HTREEITEM root = m_blockTree.GetRootItem();
            // There is no root when the filter ruled out building the tree or block.def gave no
            // groups; the tab then shows an empty tree.
            if (root) {
                m_blockTree.Expand(root, TVE_EXPAND);
                if (const HTREEITEM child = m_blockTree.GetChildItem(root)) {
                    m_blockTree.SelectItem(child);
                    // OnTreeChange ignores selections made from code, so the first block's
                    // securities are listed directly.
                    if (BlocksMakeSense())
                        ListStocks(blocks::ReadBlockStocks(m_blockTree.GetItemText(child)));
                }
            }
            m_blockTree.SetFocus();
            break;
        }
        default:
            break;
    }
    RefreshOk();
}

void CDlgSelectStock::OnTabChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (!((m_wMode & kPickClassification) && m_pResultRecord))
        ShowTab(m_tabs.GetCurSel());
}

void CDlgSelectStock::OnTreeChange(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<NMTREEVIEW*>(pNotify);
    // Lets through just changes made by mouse or keyboard; ShowTab's own SelectItem is dropped
    // here and does not list the stocks twice.
    if (change->action != TVC_BYMOUSE && change->action != TVC_BYKEYBOARD)
        return;
    m_stockList.DeleteAllItems();
    const HTREEITEM item = change->itemNew.hItem;
    // An item with children is a group and lists nothing, leaving the right side empty; an item
    // without children is read as a block.
    if (item && !m_blockTree.ItemHasChildren(item))
        ListStocks(blocks::ReadBlockStocks(m_blockTree.GetItemText(item)));
    m_blockTree.Expand(item, TVE_EXPAND);
    RefreshOk();
}

// Rows store the pointers themselves, so the StockCodeInfo objects must outlive the rows. A
// security without a name is shown by its code text.
void CDlgSelectStock::ListStocks(const std::vector<StockCodeInfo*>& stocks)
{
    m_stockList.DeleteAllItems();
    for (StockCodeInfo* stock : stocks) {
        std::string text = stock->GetName();
        if (text.empty())
            text = stock->code.GetCodeString();
        const int row = m_stockList.InsertItem(m_stockList.GetItemCount(), text.c_str(), kStockImage);
        m_stockList.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
    }
    blocks::SelectRow(m_stockList, 0);
}

void CDlgSelectStock::OnLeftChosen(const std::string& text, uint16_t data)
{
    // In mode 4 the row data counts: it goes to the record as the market type, or selects the
    // securities to list. On the user tab the text is used instead, since the data there is 0.
    if (m_leftList.m_nMode == 4) {
        if (m_wMode & kPickClassification) {
            if (m_pResultRecord)
                m_pResultRecord->code.marketType = data;
            return;
        }
        ListStocks(m_nTab == kUserTab ? blocks::ReadBlockStocks(text) : blocks::StocksOfMarketType(data));
        return;
    }
    if ((m_wMode & kPickOverlay) && text == selectstock::kOverlayEntry) {
        // Kept in its own variable because its presence is tested again below; the list order is
        // still Shanghai first, and an index that is not found is skipped.
        StockCodeInfo* shenzhen = GetStockByCodeText(selectstock::kShenzhenIndex, 0, LookupByCode, false);
        std::vector<StockCodeInfo*> indices;
        for (StockCodeInfo* stock : {GetStockByCodeText(selectstock::kShanghaiIndex, 0, LookupByCode, false), shenzhen})
            if (stock)
                indices.push_back(stock);
        ListStocks(indices);
        const auto& current = GetBlockHostHooks().currentPageStock;
        const StockCodeInfo* page = current ? current() : nullptr;
        // Shenzhen is the last row whenever it was found: row 1 with both indices, row 0 if
        // Shanghai is missing. Without it the first row stays selected.
        if (page && shenzhen && selectstock::IsInRange(page->code.marketType, selectstock::kShenzhenStocks))
            blocks::SelectRow(m_stockList, int(indices.size()) - 1);
        return;
    }
    if (m_wMode & kPickClassification) {
        if (m_pResultRecord) {
            // The text is cut to the record's name size before it is stored.
            m_pResultRecord->SetName(kx::Truncate(text, PageItem::kNameSize));
            m_pResultRecord->code.marketType = selectstock::kBlockEntryType;
        }
        return;
    }
    ListStocks(blocks::ReadBlockStocks(text));
}

LRESULT CDlgSelectStock::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam carries the list mode and the high word the row data: 0x11000004
    // means mode 4 and market type 0x1100. lParam is a text or a StockCodeInfo pointer depending
    // on wParam, so the text pointer may be followed in the matching branches alone.
    const WORD low = LOWORD(wParam);
    const auto* text = reinterpret_cast<const std::string*>(lParam);
    if (wParam == 515) {
        if (text && (m_wMode & kPickClassification))  // a double click on the left
            CQuorBaseDialog::OnOK();
    } else if (wParam == 2) {
        // With multiple selection a single chosen row does nothing yet; the rows are collected on
        // OK.
        if (!(m_wMode & kPickMultiple) && lParam)
            ChooseStock(reinterpret_cast<StockCodeInfo*>(lParam));
    } else if ((low == 4 || low == 8) && text) {
        m_stockList.DeleteAllItems();
        OnLeftChosen(*text, HIWORD(wParam));
    }
    RefreshOk();
    return 0;
}

void CDlgSelectStock::CollectSelected()
{
    if (!m_pResultArray)
        return;
    // Earlier results are replaced, so an empty selection gives an empty array.
    m_pResultArray->clear();
    for (int row = m_stockList.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_stockList.GetNextItem(row, LVNI_SELECTED))
        m_pResultArray->push_back(reinterpret_cast<StockCodeInfo*>(m_stockList.GetItemData(row)));
}

void CDlgSelectStock::ChooseStock(StockCodeInfo* stock)
{
    if (!stock)
        return;
    // One branch runs, the first whose bit is set. Multiple is tested before return-code, so a
    // mode with both bits fills the array and copies no code.
    if (m_wMode & kPickOverlay) {
        if (const auto& overlay = GetBlockHostHooks().overlayStock)
            overlay(stock);
    } else if (m_wMode & kPickOpen) {
        DragDataRecord record;
        record.SetCode(&stock->code);
        blocks::SendDragDataToFrame(blocks::kOpenSecurity, record);
    } else if (m_wMode & kPickMultiple) {
        CollectSelected();
    } else if (m_wMode & kPickReturnCode) {
        if (m_pResultRecord)
            m_pResultRecord->code = stock->code;
        // This branch closes the dialog itself, which is why the callers check that the window is
        // still visible before closing it.
        CQuorBaseDialog::OnOK();
    }
}

void CDlgSelectStock::OnOK()
{
    // The mark is -1 when no row was marked, and then no security is chosen.
    const int mark = m_stockList.GetSelectionMark();
    if (mark >= 0 && m_stockList.IsWindowVisible())
        ChooseStock(reinterpret_cast<StockCodeInfo*>(m_stockList.GetItemData(mark)));
    if (m_hWnd && IsWindowVisible())
        CQuorBaseDialog::OnOK();
}

LRESULT CDlgSelectStock::OnCompileDragData(WPARAM, LPARAM lParam)
{
    if (!lParam || !blocks::ActiveChildFrame())
        return 0;
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    StockCodeInfo* stock = GetStock(&record->stock, true);
    if (!stock)
        return 0;
    if ((m_wMode & kPickMultiple) && m_pResultArray) {
        // The dropped security may not be a row of the list, so it becomes the whole result
        // directly; ChooseStock would collect the selected rows instead.
        m_pResultArray->assign(1, stock);
    } else {
        ChooseStock(stock);
    }
    if (m_hWnd && IsWindowVisible())
        CQuorBaseDialog::OnOK();
    return 1;
}

BOOL CDlgSelectStock::PreTranslateMessage(MSG* pMsg)
{
    // Keys go to the wizard hook before normal handling; without a hook, or if it declines, the
    // dialog handles them as usual.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR)
        if (const auto& wizard = GetBlockHostHooks().openKeyboardWizard; wizard && wizard(this, pMsg))
            return TRUE;
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgSelectStock::RefreshOk()
{
    // While the tree is shown, OK stays enabled whatever is selected in it.
    const bool selected = m_bBlockTreeShown || m_leftList.GetSelectedCount() > 0 || m_stockList.GetSelectedCount() > 0;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(selected ? TRUE : FALSE);
}

void CDlgSelectStock::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    // A size message can arrive before the controls are attached, when there is nothing to lay
    // out.
    if (m_stockList.m_hWnd)
        LayOut();
}

void CDlgSelectStock::LayOut()
{
    // Sizes measured once per process, from the template.
    static const CSize button = [this] {
        CRect rect;
        GetDlgItem(IDOK)->GetWindowRect(&rect);
        return CSize(rect.Width(), rect.Height());
    }();
    // Must be measured before the first MoveWindow below: in classification mode that call
    // stretches the list, and the stretched width would then be kept for later dialogs.
    static const int leftWidth = [this] {
        CRect rect;
        m_leftList.GetWindowRect(&rect);
        return rect.Width();
    }();
    CRect client;
    GetClientRect(&client);
    const int top = selectstock::kMargin + 22;
    // Leaves room for the button row with a margin above and below: height 300 and buttons of 24
    // give 268, so the buttons run from 272 to 296.
    const int bottom = client.bottom - button.cy - 2 * selectstock::kMargin;
    m_tabs.MoveWindow(selectstock::kMargin, selectstock::kMargin,
                      client.Width() - 2 * selectstock::kMargin - button.cx * 2, 20);
    const bool wide = (m_wMode & kPickClassification) != 0;
    const int width = wide ? client.Width() - 2 * selectstock::kMargin : leftWidth;
    m_leftList.MoveWindow(selectstock::kMargin, top, width, bottom - top);
    m_blockTree.MoveWindow(selectstock::kMargin, top, width, bottom - top);
    // Takes the rest of the width, with one margin at the left edge, one between the lists and one
    // at the right.
    m_stockList.MoveWindow(2 * selectstock::kMargin + width, top, client.Width() - 3 * selectstock::kMargin - width,
                           bottom - top);
    GetDlgItem(IDCANCEL)->MoveWindow(client.right - selectstock::kMargin - button.cx, bottom + selectstock::kMargin,
                                     button.cx, button.cy);
    // Two button widths and two margins from the right edge, which leaves one margin between OK
    // and Cancel.
    GetDlgItem(IDOK)->MoveWindow(client.right - 2 * (selectstock::kMargin + button.cx), bottom + selectstock::kMargin,
                                 button.cx, button.cy);
}
