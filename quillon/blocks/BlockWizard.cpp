/*
 * Runs a two-page wizard that picks or names a block and then edits its member list. The block
 * page supplies group, name and a new-block flag; the stock page moves securities between a found
 * and a chosen list, whose item data holds the StockCodeInfo pointers. VLMBlockWIZDlg owns both
 * pages, loads the named block into the stock page on the way forward, and writes the chosen
 * securities only in OnOK. The pages have to be created before they are filled, because the fill
 * methods work on their list controls.
 */
#include "BlockWizard.h"

#include "BlockLists.h"
#include "BlockResources.h"
#include "BlockServices.h"
#include "SettingsFiles.h"
#include "SharedObjectArray.h"

#include <TextTools.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <algorithm>

namespace blockwizard {

constexpr char kNewBlockText[] = "新建板块";

// The class values have their low 12 bits clear, the form in which ListClassifications compares
// its filter. The first row is the market shown at the start.
struct MarketClassRow {
    const char* name;
    uint16_t marketClass;
};
constexpr MarketClassRow kMarketClasses[] = {
    {"股票", 0x1000}, {"港股", 0x2000}, {"期货", 0x4000}, {"外盘", 0x5000}, {"外汇", 0x8000},
};
enum FilterField { kFilterCode = 0, kFilterName = 1 };

// Code 600001 with the name ABC gives "600001 ABC"; without a name the code stands alone. The
// lists also use this text to tell whether a security is already present, so its form matters
// beyond display.
std::string EntryText(const StockCodeInfo& stock)
{
    const std::string code = stock.code.GetCodeString();
    const std::string name = stock.GetName();
    return name.empty() ? code : code + " " + name;
}

// Adds the entry unless one starting with its text is there; its index.
int AddUnlessListed(CListBox& list, const std::string& text, DWORD_PTR data)
{
    // FindString compares beginnings and ignores case, and -1 starts the search at the top.
    // "600001" therefore counts as listed when "600001 ABC" is there.
    int index = list.FindString(-1, text.c_str());
    if (index < 0) {
        index = list.AddString(text.c_str());
        list.SetItemData(index, data);
    }
    return index;
}

}  // namespace blockwizard

// ---------------------------------------------------------------- block page
VLMBlockPPageBlock::VLMBlockPPageBlock(CWnd* pParent) : CQuorBaseDialog(IDD_WIZARD_BLOCK_PAGE, pParent)
{
    RegisterBlockResources();
}

void VLMBlockPPageBlock::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZARD_GROUPS, m_groupList);
    DDX_Control(pDX, IDC_WIZARD_BLOCKS, m_blockList);
    // UpdateData(TRUE) copies the edit text into m_strBlockName even while the edit is disabled.
    // The wizard relies on this in OnNext and OnOK, so the edit has to show the name that is
    // meant.
    DDX_Text(pDX, IDC_WIZARD_NAME, m_strBlockName);
}

BEGIN_MESSAGE_MAP(VLMBlockPPageBlock, CQuorBaseDialog)
    ON_MESSAGE(WM_QUOR_LIST_NOTIFY, &VLMBlockPPageBlock::OnListNotify)
    ON_COMMAND(IDC_WIZARD_NEW_BLOCK, &VLMBlockPPageBlock::OnNewBlock)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_WIZARD_BLOCKS, &VLMBlockPPageBlock::OnBlockItemChanged)
END_MESSAGE_MAP()

BOOL VLMBlockPPageBlock::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    blocks::PrepareColumn(m_groupList);
    blocks::PrepareColumn(m_blockList);
    // OnListNotify tells the two lists apart by their codes: 16 refills the blocks, 8 in the low
    // word chooses a block.
    m_groupList.SetListMode(16);
    m_blockList.ModifyStyle(0, LVS_SORTASCENDING | LVS_EDITLABELS);
    m_blockList.SetListMode(8);
    m_blockFileTitles.clear();
    CFileFind finder;
    for (BOOL more = finder.FindFile((GetBlockFolder() + "*.blk").c_str()); more;) {
        // FindNextFile has to run before the entry is read, and its result only says whether
        // another one follows. The last file is therefore still handled before the loop ends.
        more = finder.FindNextFile();
        const std::string title = finder.GetFileTitle();
        // kOwnBlockName is left out here; FillBlocks puts it into the user group itself.
        if (finder.IsDirectory() || finder.IsDots() || title.empty() || kx::EqualsNoCase(title, kOwnBlockName))
            continue;
        m_blockFileTitles.push_back(title);
    }
    return TRUE;
}

// Puts the two fixed groups first and then the sections of the system definition file, skipping
// repeats of those two. Needs the page window to exist and m_strGroupName to hold the wanted
// group.
void VLMBlockPPageBlock::FillGroups()
{
    m_groupList.DeleteAllItems();
    std::vector<std::string> groups{kUserBlockSection, blocks::kAllBlocksGroup};
    for (const std::string& section : blocks::KeysOf(nullptr, GetBlockDefPath()))
        if (section != kUserBlockSection && section != blocks::kAllBlocksGroup)
            groups.push_back(section);
    int selected = 0;
    for (const std::string& group : groups) {
        const int row = m_groupList.InsertItem(m_groupList.GetItemCount(), group.c_str(), kBlockImage);
        if (group == m_strGroupName)
            selected = row;
    }
    m_groupList.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Read back from the list, so an unknown or empty group name becomes the first row's group
    // before the blocks are filled.
    m_strGroupName = m_groupList.GetItemText(selected, 0);
    FillBlocks(m_strGroupName);
}

void VLMBlockPPageBlock::FillBlocks(const std::string& group)
{
    // Copied first because selecting rows sends item-changed notices, and OnBlockItemChanged
    // writes the selected text into m_strBlockName.
    const std::string wanted = m_strBlockName;
    m_blockList.DeleteAllItems();
    std::vector<std::string> names;
    if (group == kUserBlockSection) {
        names.push_back(kOwnBlockName);
        for (const std::string& key : blocks::KeysOf(kUserBlockSection, GetUserBlockDefPath()))
            if (key != kOwnBlockName)
                names.push_back(key);
    } else if (group == blocks::kAllBlocksGroup) {
        // Titles come from the scan made when the page opened; a file added later is not among
        // them.
        names = m_blockFileTitles;
    } else {
        names = blocks::KeysOf(group.c_str(), GetBlockDefPath());
    }
    // The list has the ascending sort style as well. Feeding it names in order lets new rows go to
    // the end, so the row number remembered below is not shifted by later inserts as long as both
    // orders agree.
    std::sort(names.begin(), names.end());
    int selected = 0;
    for (const std::string& name : names) {
        const int row = m_blockList.InsertItem(m_blockList.GetItemCount(), name.c_str(), kBlockImage);
        if (name == wanted)
            selected = row;
    }
    // A name that is not in the group falls back to the first row; an empty group selects nothing.
    blocks::SelectRow(m_blockList, selected);
}

void VLMBlockPPageBlock::EnableNameEdit(bool enable)
{
    if (CWnd* edit = GetDlgItem(IDC_WIZARD_NAME))
        edit->EnableWindow(enable ? TRUE : FALSE);
}

LRESULT VLMBlockPPageBlock::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    // The parameter carries a pointer to the row's text. It is used as a std::string without a
    // check of its type, so only the list may send this message.
    const auto* text = reinterpret_cast<const std::string*>(lParam);
    if (!text || wParam == 515)
        return 0;
    if (wParam == 16) {
        m_strGroupName = *text;
        EnableNameEdit(false);
        FillBlocks(m_strGroupName);
    } else if (LOWORD(wParam) == 8) {
        // Choosing a listed block ends the new-block state. The edit gets the same text because
        // UpdateData reads the name from there.
        m_strBlockName = *text;
        m_bNewBlock = 0;
        EnableNameEdit(false);
        SetDlgItemText(IDC_WIZARD_NAME, m_strBlockName.c_str());
    }
    return 0;
}

void VLMBlockPPageBlock::OnBlockItemChanged(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNotify);
    // A change of selection sends notices for the row that loses it and the row that gains it;
    // only the latter has LVIS_SELECTED in its new state. While a new block is being named, the
    // list must not overwrite that name.
    if (!m_bNewBlock && change->iItem >= 0 && (change->uNewState & LVIS_SELECTED))
        m_strBlockName = m_blockList.GetItemText(change->iItem, 0);
}

// The edit is enabled first because a disabled window cannot take the focus. Selecting its whole
// text lets typing replace the suggestion. If the user types nothing, UpdateData later reads the
// suggestion itself, and the block is called "新建板块".
void VLMBlockPPageBlock::OnNewBlock()
{
    EnableNameEdit(true);
    SetDlgItemText(IDC_WIZARD_NAME, blockwizard::kNewBlockText);
    m_strBlockName.clear();
    m_bNewBlock = 1;
    if (CWnd* edit = GetDlgItem(IDC_WIZARD_NAME)) {
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
}

// ---------------------------------------------------------------- stock page
VLMBlockPPageT::VLMBlockPPageT(CWnd* pParent) : CQuorBaseDialog(IDD_WIZARD_STOCK_PAGE, pParent)
{
    RegisterBlockResources();
}

void VLMBlockPPageT::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WIZARD_MARKET, m_marketList);
    DDX_Control(pDX, IDC_WIZARD_CATEGORY, m_categoryList);
    DDX_Control(pDX, IDC_WIZARD_FIELD, m_fieldList);
    DDX_Text(pDX, IDC_WIZARD_FILTER, m_strFilter);
    DDX_Control(pDX, IDC_WIZARD_FOUND, m_foundList);
    DDX_Control(pDX, IDC_WIZARD_CHOSEN, m_chosenList);
}

// Typing in the filter and pressing its button share one handler, as do double clicks and the add
// and remove buttons. The field combo box has no entry, so a changed field takes effect at the
// next fill.
BEGIN_MESSAGE_MAP(VLMBlockPPageT, CQuorBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, IDC_WIZARD_MARKET, &VLMBlockPPageT::OnMarketChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_WIZARD_CATEGORY, &VLMBlockPPageT::OnCategoryChanged)
    ON_CONTROL(EN_CHANGE, IDC_WIZARD_FILTER, &VLMBlockPPageT::OnFilterChanged)
    ON_COMMAND(IDC_WIZARD_APPLY_FILTER, &VLMBlockPPageT::OnFilterChanged)
    ON_COMMAND(IDC_WIZARD_ADD, &VLMBlockPPageT::OnAdd)
    ON_CONTROL(LBN_DBLCLK, IDC_WIZARD_FOUND, &VLMBlockPPageT::OnAdd)
    ON_COMMAND(IDC_WIZARD_ADD_ALL, &VLMBlockPPageT::OnAddAll)
    ON_COMMAND(IDC_WIZARD_REMOVE, &VLMBlockPPageT::OnRemove)
    ON_CONTROL(LBN_DBLCLK, IDC_WIZARD_CHOSEN, &VLMBlockPPageT::OnRemove)
    ON_COMMAND(IDC_WIZARD_REMOVE_ALL, &VLMBlockPPageT::OnRemoveAll)
    ON_COMMAND(IDC_WIZARD_UP, &VLMBlockPPageT::OnUp)
    ON_COMMAND(IDC_WIZARD_DOWN, &VLMBlockPPageT::OnDown)
END_MESSAGE_MAP()

BOOL VLMBlockPPageT::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    for (const blockwizard::MarketClassRow& row : blockwizard::kMarketClasses)
        m_marketList.SetItemData(m_marketList.AddString(row.name), row.marketClass);
    m_marketList.SetCurSel(0);
    // Fallback class for FillCategories when the market combo box has no selection.
    m_wFirstMarket = blockwizard::kMarketClasses[0].marketClass;
    FillCategories();
    m_fieldList.AddString("代码");
    m_fieldList.AddString("名称");
    // The field has to be chosen before FillFound, which reads it together with the category.
    m_fieldList.SetCurSel(blockwizard::kFilterCode);
    FillFound();
    return TRUE;
}

// Row 0 stands for the whole market and carries 0; the rows after it carry their sub-market type.
// FillFound depends on this layout.
void VLMBlockPPageT::FillCategories()
{
    m_categoryList.ResetContent();
    m_categoryList.SetItemData(m_categoryList.AddString("全部"), 0);
    const int market = m_marketList.GetCurSel();
    const uint16_t marketClass = market >= 0 ? uint16_t(m_marketList.GetItemData(market)) : m_wFirstMarket;
    for (const blocks::Classification& entry : blocks::ListClassifications(marketClass))
        m_categoryList.SetItemData(m_categoryList.AddString(entry.name.c_str()), entry.marketType);
    m_categoryList.SetCurSel(0);
}

void VLMBlockPPageT::FillFound()
{
    m_foundList.ResetContent();
    std::vector<uint16_t> types;
    const int category = m_categoryList.GetCurSel();
    // A row above 0 means one sub-market. Otherwise the types of rows 1 and up are collected, so
    // with three sub-markets the first row searches those three.
    if (category > 0)
        types.push_back(uint16_t(m_categoryList.GetItemData(category)));
    else
        for (int i = 1; i < m_categoryList.GetCount(); ++i)
            types.push_back(uint16_t(m_categoryList.GetItemData(i)));
    std::string filter;
    if (CWnd* edit = GetDlgItem(IDC_WIZARD_FILTER))
        edit->GetWindowText(filter);
    const bool byCode = m_fieldList.GetCurSel() != blockwizard::kFilterName;
    for (uint16_t type : types)
        for (StockCodeInfo* stock : blocks::StocksOfMarketType(type)) {
            const std::string text = blockwizard::EntryText(*stock);
            // The code field searches the code only; the other choice searches the entry text,
            // code included. A match may lie anywhere and is case-sensitive: "60" finds 600001 and
            // also 000601.
            const std::string field = byCode ? stock->code.GetCodeString() : text;
            if (filter.empty() || field.find(filter) != std::string::npos)
                m_foundList.SetItemData(m_foundList.AddString(text.c_str()), reinterpret_cast<DWORD_PTR>(stock));
        }
}

void VLMBlockPPageT::OnMarketChanged()
{
    // The categories come first because the search takes its market types from that combo box.
    FillCategories();
    FillFound();
}

void VLMBlockPPageT::OnCategoryChanged()
{
    FillFound();
}
void VLMBlockPPageT::OnFilterChanged()
{
    FillFound();
}

// Text and data are copied before DeleteString destroys the entry. If the target already lists the
// text, nothing is added and the existing entry is selected, so the move then only removes it from
// the source. An index of -1, the result of having no selection, is ignored.
void VLMBlockPPageT::MoveEntry(CListBox& from, int index, CListBox& to)
{
    if (index < 0 || index >= from.GetCount())
        return;
    std::string text;
    from.GetText(index, text);
    const DWORD_PTR data = from.GetItemData(index);
    from.DeleteString(UINT(index));
    to.SetCurSel(blockwizard::AddUnlessListed(to, text, data));
}

void VLMBlockPPageT::OnAdd()
{
    MoveEntry(m_foundList, m_foundList.GetCurSel(), m_chosenList);
}
void VLMBlockPPageT::OnRemove()
{
    MoveEntry(m_chosenList, m_chosenList.GetCurSel(), m_foundList);
}

void VLMBlockPPageT::OnAddAll()
{
    // Each round deletes entry 0 and the rest move up, so three entries take three rounds and
    // arrive in their old order. Only what the filter left in the found list is added.
    while (m_foundList.GetCount() > 0)
        MoveEntry(m_foundList, 0, m_chosenList);
    m_chosenList.SetCurSel(0);
}

void VLMBlockPPageT::OnRemoveAll()
{
    // The entries return to the found list without being filtered; the next FillFound rebuilds
    // that list from the stock tables.
    while (m_chosenList.GetCount() > 0)
        MoveEntry(m_chosenList, 0, m_foundList);
    m_foundList.SetCurSel(0);
}

// Exchanges the selected entry with its neighbour by deleting and reinserting both. With A, B, C,
// D, C selected and step -1, low is 1: B and C are deleted, C goes in at 1 and B at 2, and row 1
// is selected. At either end, or without a selection, nothing happens.
void VLMBlockPPageT::Swap(int step)
{
    const int index = m_chosenList.GetCurSel();
    const int other = index + step;
    if (index < 0 || other < 0 || other >= m_chosenList.GetCount())
        return;
    std::string text, otherText;
    m_chosenList.GetText(index, text);
    m_chosenList.GetText(other, otherText);
    const DWORD_PTR data = m_chosenList.GetItemData(index);
    const DWORD_PTR otherData = m_chosenList.GetItemData(other);
    const int low = std::min(index, other);
    m_chosenList.DeleteString(UINT(low));
    // The same index again, because the first deletion moved the second entry into its place.
    m_chosenList.DeleteString(UINT(low));
    const bool up = step < 0;
    m_chosenList.InsertString(low, up ? text.c_str() : otherText.c_str());
    // A newly inserted entry has no item data, so the pointer has to be set again or ChosenStocks
    // would return a wrong one.
    m_chosenList.SetItemData(low, up ? data : otherData);
    m_chosenList.InsertString(low + 1, up ? otherText.c_str() : text.c_str());
    m_chosenList.SetItemData(low + 1, up ? otherData : data);
    m_chosenList.SetCurSel(other);
}

void VLMBlockPPageT::OnUp()
{
    Swap(-1);
}
void VLMBlockPPageT::OnDown()
{
    Swap(1);
}

// Replaces the chosen list with the members in file order; members whose text is already listed
// are left out.
void VLMBlockPPageT::LoadBlock(const std::string& name)
{
    m_chosenList.ResetContent();
    for (StockCodeInfo* stock : blocks::ReadBlockStocks(name))
        blockwizard::AddUnlessListed(m_chosenList, blockwizard::EntryText(*stock), reinterpret_cast<DWORD_PTR>(stock));
}

// Returns the pointers in display order, so the user's arrangement is what gets saved.
std::vector<StockCodeInfo*> VLMBlockPPageT::ChosenStocks() const
{
    std::vector<StockCodeInfo*> stocks;
    for (int i = 0; i < m_chosenList.GetCount(); ++i)
        stocks.push_back(reinterpret_cast<StockCodeInfo*>(m_chosenList.GetItemData(i)));
    return stocks;
}

// ---------------------------------------------------------------- wizard
VLMBlockWIZDlg::VLMBlockWIZDlg(CWnd* pParent) : CQuorBaseDialog(IDD_BLOCK_WIZARD, pParent)
{
    RegisterBlockResources();
}

BEGIN_MESSAGE_MAP(VLMBlockWIZDlg, CQuorBaseDialog)
    ON_COMMAND(IDC_WIZARD_NEXT, &VLMBlockWIZDlg::OnNext)
    ON_COMMAND(IDC_WIZARD_BACK, &VLMBlockWIZDlg::OnBack)
END_MESSAGE_MAP()

BOOL VLMBlockWIZDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // The page windows and their lists have to exist before FillGroups runs, and the two names
    // have to be set before it because it selects by them.
    m_blockPage.Create(IDD_WIZARD_BLOCK_PAGE, this);
    m_blockPage.m_strGroupName = m_strGroupName;
    m_blockPage.m_strBlockName = m_strBlockName;
    m_blockPage.FillGroups();
    AddPage(&m_blockPage, "选择板块");
    m_stockPage.Create(IDD_WIZARD_STOCK_PAGE, this);
    AddPage(&m_stockPage, "选择股票");
    // With -1 as the current page, ShowPage(0) does not return early and has no old page to hide.
    m_nCurrent = -1;
    ShowPage(0);
    RefreshButtons();
    m_strBlockName.clear();  // the stock page holds no block yet
    return TRUE;
}

void VLMBlockWIZDlg::AddPage(CWnd* page, const std::string& title)
{
    m_pages.push_back(page);
    m_titles.push_back(title);
    CRect client;
    GetClientRect(&client);
    // Leaves five margins of height in total, which makes room for the button row below. With a
    // margin of 10 and a client area of 500 by 300, the page is 480 by 250 at 10, 10.
    page->MoveWindow(m_nMargin, m_nMargin, client.Width() - 2 * m_nMargin, client.Height() - 5 * m_nMargin);
    page->ShowWindow(m_pages.size() == 1 ? SW_SHOW : SW_HIDE);
    m_nLast = int(m_pages.size()) - 1;
}

void VLMBlockWIZDlg::ShowPage(int index)
{
    // Makes a step beyond either end harmless: going back from page 0 asks for -1 and changes
    // nothing.
    if (index == m_nCurrent || index < 0 || index > m_nLast)
        return;
    if (m_nCurrent >= 0)
        m_pages[size_t(m_nCurrent)]->ShowWindow(SW_HIDE);
    m_pages[size_t(index)]->ShowWindow(SW_SHOW);
    m_nCurrent = index;
    SetWindowText(m_titles[size_t(index)].c_str());
    DrawCaption(kCaptionNormal);  // the skinned caption shows the new title at once
}

// On the first of the two pages only "next" is enabled of these three; on the last one "back" and
// "finish" are. Has to follow each change of page.
void VLMBlockWIZDlg::RefreshButtons()
{
    auto enable = [this](UINT id, bool on) {
        if (CWnd* button = GetDlgItem(int(id)))
            button->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IDC_WIZARD_BACK, m_nCurrent != 0);
    enable(IDC_WIZARD_NEXT, m_nCurrent != m_nLast);
    enable(IDOK, m_nCurrent == m_nLast);
}

void VLMBlockWIZDlg::OnNext()
{
    // Brings the typed name from the edit into the member before it is tested.
    m_blockPage.UpdateData(TRUE);
    const std::string name = TrimBlanks(m_blockPage.m_strBlockName);
    if (name.empty()) {
        ::MessageBox(m_hWnd, "请输入或选择维护的板块", nullptr, MB_OK);
        return;
    }
    // Only a newly typed name is tested; a block chosen from the list already exists under its
    // name.
    if (m_blockPage.m_bNewBlock && !blocks::IsAcceptableBlockName(name)) {
        blocks::WarnUnacceptableBlockName(this);
        return;
    }
    // Reloads only for a different name, so going back and forward with the same block keeps the
    // unsaved changes in the chosen list. The name cleared in OnInitDialog makes the first pass
    // load.
    if (name != m_strBlockName) {
        m_stockPage.LoadBlock(name);
        m_strBlockName = name;
    }
    if (m_nCurrent + 1 <= m_nLast)
        m_titles[size_t(m_nCurrent + 1)] = name + "维护";
    ShowPage(m_nCurrent + 1);
    RefreshButtons();
}

void VLMBlockWIZDlg::OnBack()
{
    ShowPage(m_nCurrent - 1);
    RefreshButtons();
}

// Reads the name and group once more and leaves them in the members for the caller. With an empty
// chosen list nothing is written, and the dialog still closes with OK.
void VLMBlockWIZDlg::OnOK()
{
    m_blockPage.UpdateData(TRUE);
    m_strBlockName = TrimBlanks(m_blockPage.m_strBlockName);
    m_strGroupName = m_blockPage.m_strGroupName;
    const std::vector<StockCodeInfo*> stocks = m_stockPage.ChosenStocks();
    if (!stocks.empty()) {
        // A group other than the user section and the all-blocks group comes from the system
        // definition file, so the block is handled as a system one.
        const bool system = !kx::EqualsNoCase(m_strGroupName, kUserBlockSection) &&
                            !kx::EqualsNoCase(m_strGroupName, blocks::kAllBlocksGroup);
        // A new block is first filed under its group; its members follow in the next call.
        if (m_blockPage.m_bNewBlock)
            blocks::UpdateBlockFile(m_strBlockName, kFileBlock, nullptr, m_strGroupName, system);
        ReplaceBlockMembers(m_strBlockName, stocks, {}, system);
    }
    CQuorBaseDialog::OnOK();
}
