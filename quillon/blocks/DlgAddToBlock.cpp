#include "DlgAddToBlock.h"

#include "BlockLists.h"
#include "BlockResources.h"
#include "BlockServices.h"
#include "BlockWizard.h"
#include "DlgSelectStock.h"
#include "PublicData.h"
#include "SettingsFiles.h"
#include "SettingsTemplates.h"
#include "SharedObjectArray.h"

#include <BlockFile.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockManager.h>
#include <TextTools.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Resources.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace addtoblock {

constexpr char kAllSystemBlocks[] = "全部系统板块";
constexpr char kAllUserBlocks[] = "全部自定板块";
constexpr char kFrequentBlocks[] = "常用板块";
constexpr char kDefaultGroup[] = "缺省";
constexpr char kSetupCaption[] = "板块设置";
constexpr char kOwnSetupCaption[] = "自定义板块";
constexpr char kOwnPrefix[] = "自选";
constexpr char kAskTitle[] = "提示：";
constexpr int32_t kChooserMode = 0x40;
constexpr int32_t kSortedMode = 0x04;
constexpr int32_t kDoubleClickOkMode = 0x02;
constexpr int32_t kCategoryModes = 0x7F;
constexpr int32_t kOwnBlockModes = 0x7B;
constexpr int32_t kAddPageStocksMode = 2;
constexpr int kListGap = 6;

struct ModeCaption {
    int32_t mode;
    const char* caption;
};
constexpr ModeCaption kCaptions[] = {
    {2, "添加到板块..."},  {4, "查看系统板块"}, {8, kOwnSetupCaption},
    {16, "保存到板块..."}, {32, "选择板块..."}, {64, "选股至板块"},
};

constexpr UINT kCommandButtons[] = {IDC_NEW_BLOCK,  IDC_RENAME_BLOCK, IDC_EMPTY_BLOCK, IDC_DELETE_BLOCK,
                                    IDC_MOVE_BLOCK, IDC_ADD_CODE,     IDC_DELETE_CODE};

std::string FormatInfo(const char* format, const std::string& block, int count)
{
    char text[128];
    std::snprintf(text, sizeof text, format, block.c_str(), count);
    return text;
}

void Warn(CWnd* owner, const char* text, const char* title = blocks::kNoticeTitle)
{
    ::MessageBox(owner->GetSafeHwnd(), text, title, MB_OK | MB_ICONWARNING);
}

bool Confirm(CWnd* owner, const char* text)
{
    return ::MessageBox(owner->GetSafeHwnd(), text, kAskTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ShowFileError(CWnd* owner, const std::string& path)
{
    ::MessageBox(owner->GetSafeHwnd(), FormatFileError(path, 1, errno).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace addtoblock

CDlgAddToBlock::CDlgAddToBlock(int32_t mode, CWnd* pParentWnd)
    : CQuorBaseDialog(IDD_ADD_TO_BLOCK, pParentWnd), m_nMode(mode), m_pParentWnd(pParentWnd)
{
    RegisterBlockResources();
}

void CDlgAddToBlock::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BLOCK_LIST, m_blockList);
    DDX_Text(pDX, IDC_BLOCK_INFO, m_strBlockInfo);
    DDX_Control(pDX, IDC_CODE_LIST, m_codeList);
    DDX_Control(pDX, IDC_CATEGORY_LIST, m_categoryList);
    DDX_Control(pDX, IDC_COLUMN_GROUP, m_columnGroups);
}

BEGIN_MESSAGE_MAP(CDlgAddToBlock, CQuorBaseDialog)
    ON_MESSAGE(WM_QUOR_LIST_NOTIFY, &CDlgAddToBlock::OnListNotify)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgAddToBlock::OnCompileDragData)
    ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_BLOCK_LIST, &CDlgAddToBlock::OnBeginBlockEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, IDC_BLOCK_LIST, &CDlgAddToBlock::OnEndBlockEdit)
    ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_CATEGORY_LIST, &CDlgAddToBlock::OnBeginCategoryEdit)
    ON_COMMAND(IDC_NEW_BLOCK, &CDlgAddToBlock::OnNewBlock)
    ON_COMMAND(IDC_RENAME_BLOCK, &CDlgAddToBlock::OnRenameBlock)
    ON_COMMAND(IDC_EMPTY_BLOCK, &CDlgAddToBlock::OnEmptyBlock)
    ON_COMMAND(IDC_DELETE_BLOCK, &CDlgAddToBlock::OnDeleteBlock)
    ON_COMMAND(IDC_ADD_CODE, &CDlgAddToBlock::OnAddCode)
    ON_COMMAND(IDC_DELETE_CODE, &CDlgAddToBlock::OnDeleteCode)
    ON_COMMAND(IDC_BLOCK_WIZARD, &CDlgAddToBlock::OnBlockWizard)
    ON_CONTROL(CBN_SELCHANGE, IDC_COLUMN_GROUP, &CDlgAddToBlock::OnColumnGroupChanged)
END_MESSAGE_MAP()

BOOL CDlgAddToBlock::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (const HICON icon = KxLoadIconResource(kDialogIconId)) {
        SendMessage(WM_SETICON, 1, LPARAM(icon.id));
        SendMessage(WM_SETICON, 0, LPARAM(icon.id));
    }
    FillColumnGroups();

    for (CListCtrl* list : {static_cast<CListCtrl*>(&m_blockList), static_cast<CListCtrl*>(&m_codeList),
                            static_cast<CListCtrl*>(&m_categoryList)})
        blocks::PrepareColumn(*list);
    m_codeList.SetListMode(2);
    m_categoryList.SetListMode(16);
    m_blockList.ModifyStyle(LVS_SORTASCENDING | LVS_SORTDESCENDING,
                            (m_nMode & addtoblock::kSortedMode) ? DWORD(LVS_SORTASCENDING) : 0u);
    m_blockList.ModifyStyle(0, LVS_EDITLABELS);
    m_blockList.SetListMode(8);

    m_systemCategories = blocks::KeysOf(nullptr, GetBlockDefPath());
    const std::string caption = CaptionOfMode();
    SetWindowText(caption.c_str());
    if (CWnd* hint = GetDlgItem(IDC_KEYBOARD_HINT))
        hint->ShowWindow(caption == addtoblock::kOwnSetupCaption || caption == addtoblock::kSetupCaption ? SW_SHOW
                                                                                                         : SW_HIDE);
    RebuildCategories();
    RefreshButtons();

    const std::string ownFile = GetBlockFilePath(kOwnBlockName);
    if (!kx::FileExists(ownFile) && !kx::ReplaceFileAtomically(ownFile, {}, false))
        addtoblock::ShowFileError(this, ownFile);
    return TRUE;
}

// "缺省" and the column groups; the drop-down shows the widest name whole.
void CDlgAddToBlock::FillColumnGroups()
{
    m_columnGroups.ResetContent();
    std::vector<std::string> names{addtoblock::kDefaultGroup};
    ReadTemplateNames(names, kTemplateColumnGroups);
    CClientDC dc(&m_columnGroups);
    CFont* oldFont = dc.SelectObject(m_columnGroups.GetFont());
    int widest = 0;
    for (const std::string& name : names) {
        m_columnGroups.AddString(name.c_str());
        widest = std::max(widest, int(dc.GetTextExtent(name.c_str(), int(name.size())).cx));
    }
    dc.SelectObject(oldFont);
    m_columnGroups.SetDroppedWidth(UINT(widest + ::GetSystemMetrics(SM_CXVSCROLL) + 2 * ::GetSystemMetrics(SM_CXEDGE)));
    m_columnGroups.SetCurSel(0);
}

std::string CDlgAddToBlock::CaptionOfMode() const
{
    for (const addtoblock::ModeCaption& row : addtoblock::kCaptions)
        if (row.mode == m_nMode)
            return row.caption;
    return addtoblock::kSetupCaption;
}

bool CDlgAddToBlock::IsUserCategory(const std::string& category) const
{
    return category == kUserBlockSection;
}

// The user category is no system category, even where block.def carries it.
bool CDlgAddToBlock::IsSystemCategory(const std::string& category) const
{
    return !IsUserCategory(category) &&
           std::any_of(m_systemCategories.begin(), m_systemCategories.end(),
                       [&](const std::string& name) { return kx::EqualsNoCase(name, category); });
}

void CDlgAddToBlock::RebuildCategories()
{
    m_categoryList.DeleteAllItems();
    if (m_nMode & addtoblock::kCategoryModes) {
        m_categoryList.InsertItem(0, kUserBlockSection, kBlockImage);
        for (const std::string& category : m_systemCategories)
            if (!category.empty() && category != kUserBlockSection)
                m_categoryList.InsertItem(m_categoryList.GetItemCount(), category.c_str(), kBlockImage);
    }
    blocks::SelectRow(m_categoryList, 0);
    LoadBlocks(SelectedCategory());
}

std::string CDlgAddToBlock::SelectedCategory() const
{
    const int row = blocks::SelectedRow(m_categoryList);
    return row >= 0 ? m_categoryList.GetItemText(row, 0) : std::string();
}

std::string CDlgAddToBlock::SelectedBlock() const
{
    const int row = blocks::SelectedRow(m_blockList);
    return row >= 0 ? m_blockList.GetItemText(row, 0) : std::string();
}

void CDlgAddToBlock::LoadBlocks(const std::string& category)
{
    m_blockList.DeleteAllItems();
    if (category.empty())
        return;
    std::vector<std::string> names;
    if (IsUserCategory(category)) {
        if (m_nMode & addtoblock::kOwnBlockModes)
            names.push_back(kOwnBlockName);
        for (const std::string& key : blocks::KeysOf(kUserBlockSection, GetUserBlockDefPath()))
            if (key != kOwnBlockName)
                names.push_back(key);
    } else {
        names = blocks::KeysOf(category.c_str(), GetBlockDefPath());
    }
    if (m_nMode & addtoblock::kSortedMode)
        std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        m_blockList.InsertItem(m_blockList.GetItemCount(), name.c_str(), kBlockImage);
    blocks::SelectRow(m_blockList, 0);
    LoadMembers(SelectedBlock());
}

void CDlgAddToBlock::LoadMembers(const std::string& block)
{
    m_codeList.DeleteAllItems();
    const int count = GetPublicData()->LoadBlockFile(nullptr, block.c_str(), false, nullptr, &m_codeList, nullptr);
    ShowBlockInfo(block, count);
    blocks::SelectRow(m_codeList, 0);
    const std::string group = block.empty() ? std::string() : blocks::ReadBlockColumnGroup(block);
    const int index = group.empty() ? 0 : m_columnGroups.FindStringExact(-1, group.c_str());
    m_columnGroups.SetCurSel(std::max(index, 0));
}

void CDlgAddToBlock::ShowBlockInfo(const std::string& block, int count)
{
    m_strBlockInfo = block.empty() ? std::string() : addtoblock::FormatInfo("%s 股票数:%4d只", block, count);
    SetDlgItemText(IDC_BLOCK_INFO, m_strBlockInfo.c_str());
}

void CDlgAddToBlock::RefreshButtons()
{
    for (UINT id : {UINT(IDC_NEW_CATEGORY), UINT(IDC_DELETE_CATEGORY)})
        if (CWnd* button = GetDlgItem(int(id)))
            button->ShowWindow(SW_HIDE);
    for (UINT id : addtoblock::kCommandButtons)
        if (CWnd* button = GetDlgItem(int(id)))
            button->EnableWindow(FALSE);
    auto enable = [this](UINT id, bool on) {
        if (CWnd* button = GetDlgItem(int(id)))
            button->EnableWindow(on ? TRUE : FALSE);
    };
    if (m_nMode != 0) {
        m_blockList.ModifyStyle(0, LVS_SINGLESEL);
        const bool user = IsUserCategory(m_strCategory);
        const bool haveBlocks = m_blockList.GetItemCount() > 0;
        enable(IDC_NEW_BLOCK, user);
        enable(IDC_DELETE_BLOCK, user);
        enable(IDC_MOVE_BLOCK, user);
        enable(IDC_EMPTY_BLOCK, m_codeList.GetItemCount() > 0 && (!user || haveBlocks));
        enable(IDC_RENAME_BLOCK, haveBlocks);
        enable(IDC_ADD_CODE, haveBlocks);
        enable(IDC_DELETE_CODE, haveBlocks);
        enable(IDCANCEL, true);
    }
    enable(IDOK, true);
    LayOutLists();
    const bool editable = !(m_nMode & addtoblock::kSortedMode);
    const DWORD labels = LVS_EDITLABELS;
    for (CListCtrl* list : {static_cast<CListCtrl*>(&m_blockList), static_cast<CListCtrl*>(&m_codeList),
                            static_cast<CListCtrl*>(&m_categoryList)})
        list->ModifyStyle(editable ? 0u : labels, editable ? labels : 0u);
}

void CDlgAddToBlock::LayOutLists()
{
    CRect blocksRect, codesRect;
    m_blockList.GetWindowRect(&blocksRect);
    m_codeList.GetWindowRect(&codesRect);
    ScreenToClient(&blocksRect);
    ScreenToClient(&codesRect);
    const bool chooser = (m_nMode & addtoblock::kChooserMode) != 0;
    blocksRect.bottom = chooser ? codesRect.bottom : codesRect.top - addtoblock::kListGap;
    m_blockList.MoveWindow(&blocksRect);
    m_codeList.ShowWindow(chooser ? SW_HIDE : SW_SHOW);
    for (UINT id : {UINT(IDC_ADD_CODE), UINT(IDC_DELETE_CODE)})
        if (CWnd* button = GetDlgItem(int(id)))
            button->ShowWindow(chooser ? SW_HIDE : SW_SHOW);
    if (chooser && m_blockList.m_nMode != 1)
        m_blockList.SetListMode(1);
}

void CDlgAddToBlock::OnCategorySelected(const std::string& category)
{
    m_strCategory = category;
    RefreshButtons();
    LoadBlocks(category);
    RefreshButtons();
}

LRESULT CDlgAddToBlock::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    const auto* text = reinterpret_cast<const std::string*>(lParam);
    const WORD low = LOWORD(wParam);
    if (wParam == 16 && text) {
        OnCategorySelected(*text);
    } else if (wParam == 515 && lParam == 10) {
        OnBlockDoubleClick();
    } else if (wParam == 2) {
        OpenSecurity(reinterpret_cast<StockCodeInfo*>(lParam));
    } else if ((low == 8 || (low == 1 && (m_nMode & addtoblock::kChooserMode))) && text) {
        LoadMembers(*text);
        if (m_nMode & addtoblock::kChooserMode) {
            m_strBlockInfo = addtoblock::FormatInfo("%s 股票名称:%4d", *text, m_codeList.GetItemCount());
            SetDlgItemText(IDC_BLOCK_INFO, m_strBlockInfo.c_str());
        }
    }
    RefreshButtons();
    return 0;
}

void CDlgAddToBlock::OnBlockDoubleClick()
{
    const int32_t low = m_nMode & 0xFFFF;
    if ((m_nMode & addtoblock::kDoubleClickOkMode) && m_nMode != -1 && low != 241 && low != 242)
        OnOK();
}

void CDlgAddToBlock::OpenSecurity(StockCodeInfo* stock)
{
    if (!stock || !blocks::ActiveChildFrame())
        return;
    DragDataRecord record;
    record.SetCode(&stock->code);
    blocks::SendDragDataToFrame(blocks::kOpenSecurity, record);
}

// ---------------------------------------------------------------- renaming
void CDlgAddToBlock::OnRenameBlock()
{
    m_blockList.SetFocus();
    const int row = blocks::SelectedRow(m_blockList);
    if (row < 0)
        return;
    if (m_blockList.GetItemText(row, 0) == kOwnBlockName) {
        addtoblock::Warn(this, "对不起,自选板块不能进行改名!");
        return;
    }
    m_blockList.EditLabel(row);
}

void CDlgAddToBlock::OnBeginBlockEdit(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(pNotify);
    m_strPreviousLabel = m_blockList.GetItemText(info->item.iItem, 0);
    *pResult = m_strPreviousLabel == kOwnBlockName ? 1 : 0;
}

void CDlgAddToBlock::OnBeginCategoryEdit(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
}

void CDlgAddToBlock::OnEndBlockEdit(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(pNotify);
    *pResult = 0;
    if (!info->item.pszText)
        return;
    const std::string name = TrimBlanks(info->item.pszText);
    if (name.empty() || name == m_strPreviousLabel)
        return;
    if (int(name.size()) > blocks::kMaxBlockNameBytes) {
        char text[128];
        std::snprintf(text, sizeof text, " 板块名称长度超过最大数: %i 个字符,输入将被自动取消! ",
                      blocks::kMaxBlockNameBytes);
        addtoblock::Warn(this, text);
        return;
    }
    if (BlockListHolds(name)) {
        addtoblock::Warn(this, "板块名重复，改名不起效，输入将被自动取消!");
        return;
    }
    if (!blocks::IsAcceptableBlockName(name)) {
        blocks::WarnUnacceptableBlockName(this);
        return;
    }
    if (!RenameBlock(m_strPreviousLabel, name))
        return;
    m_blockList.SetItemText(info->item.iItem, 0, name.c_str());
    // The line above the lists names the block shown.
    ShowBlockInfo(name, m_codeList.GetItemCount());
}

// The member file moves first; only then does the definition key follow,
// so a failed move leaves both files as they were.
bool CDlgAddToBlock::RenameBlock(const std::string& oldName, const std::string& newName)
{
    const std::string from = GetBlockFilePath(oldName);
    const std::string to = GetBlockFilePath(newName);
    if (from.empty() || to.empty() || !kx::FileExists(from) || kx::FileExists(to) || !kx::MovePath(from, to, false)) {
        addtoblock::ShowFileError(this, to.empty() ? from : to);
        return false;
    }
    const std::string category = SelectedCategory();
    const std::string file = IsSystemCategory(category) ? GetBlockDefPath() : GetUserBlockDefPath();
    GetPublicData()->EditBlockEntry(oldName.c_str(), nullptr, file.c_str(), kRenameBlockEntry, newName.c_str(),
                                    nullptr);
    blocks::NotifyUserBlocksChanged();
    return true;
}

bool CDlgAddToBlock::BlockListHolds(const std::string& name) const
{
    for (int row = 0; row < m_blockList.GetItemCount(); ++row)
        if (m_blockList.GetItemText(row, 0) == name)
            return true;
    return false;
}

bool CDlgAddToBlock::CodeListHolds(const std::string& name) const
{
    for (int row = 0; row < m_codeList.GetItemCount(); ++row)
        if (m_codeList.GetItemText(row, 0) == name)
            return true;
    return false;
}

// ---------------------------------------------------------------- blocks
void CDlgAddToBlock::OnNewBlock()
{
    CDlgNewName prompt(this);
    prompt.m_bValidate = FALSE;
    if (prompt.DoModal() != IDOK)
        return;
    const std::string name = TrimBlanks(prompt.m_strName);
    if (name.empty())
        return;
    if (BlockListHolds(name)) {
        addtoblock::Warn(this, "板块名重复，加入不起效，输入将被自动取消!");
        return;
    }
    if (!blocks::IsAcceptableBlockName(name)) {
        blocks::WarnUnacceptableBlockName(this);
        return;
    }
    const std::string started = SelectedCategory();
    std::string wanted = started;
    const bool own = name.rfind(addtoblock::kOwnPrefix, 0) == 0;
    if (own && started == addtoblock::kAllSystemBlocks)
        wanted = addtoblock::kAllUserBlocks;
    else if (!own && started == addtoblock::kAllUserBlocks)
        wanted = addtoblock::kAllSystemBlocks;
    bool listed = true;
    if (wanted != started) {
        listed = false;
        for (int row = 0; row < m_categoryList.GetItemCount(); ++row)
            if (m_categoryList.GetItemText(row, 0) == wanted) {
                blocks::SelectRow(m_categoryList, row);
                listed = true;
            }
    }
    if (listed) {
        const int row = m_blockList.InsertItem(m_blockList.GetItemCount(), name.c_str(), kBlockImage);
        blocks::SelectRow(m_blockList, row);
    }
    const std::string category =
        started == addtoblock::kAllUserBlocks || started == addtoblock::kAllSystemBlocks ? std::string() : started;
    blocks::UpdateBlockFile(name, kCreateBlock, nullptr, category, false);
    blocks::NotifyUserBlocksChanged();
    for (UINT id : {UINT(IDC_EMPTY_BLOCK), UINT(IDC_DELETE_BLOCK), UINT(IDOK)})
        if (CWnd* button = GetDlgItem(int(id)))
            button->EnableWindow(TRUE);
    m_columnGroups.SetCurSel(0);
    blocks::WriteBlockColumnGroup(name, addtoblock::kDefaultGroup);
    LoadMembers(name);
}

void CDlgAddToBlock::OnEmptyBlock()
{
    const std::string block = SelectedBlock();
    if (block.empty() || !addtoblock::Confirm(this, "请确认是否清空 ？"))
        return;
    blocks::UpdateBlockFile(block, kCreateBlock, nullptr, {}, false);
    ShowBlockInfo(block, 0);
    m_codeList.DeleteAllItems();
    RefreshButtons();
}

void CDlgAddToBlock::OnDeleteBlock()
{
    const int row = blocks::SelectedRow(m_blockList);
    if (row < 0 || !addtoblock::Confirm(this, "请确认是否删除？"))
        return;
    const std::string block = m_blockList.GetItemText(row, 0);
    if (block == kOwnBlockName) {
        ::MessageBox(m_hWnd, "对不起,自选板块不能删除!", "警告：", MB_OKCANCEL | MB_ICONWARNING);
        return;
    }
    blocks::UpdateBlockFile(block, kDeleteBlock, nullptr, {}, false);
    m_blockList.DeleteItem(row);
    ShowBlockInfo({}, 0);
    m_codeList.DeleteAllItems();
    blocks::SelectRow(m_blockList, 0);
    RefreshButtons();
    blocks::NotifyUserBlocksChanged();
}

// ---------------------------------------------------------------- codes
void CDlgAddToBlock::AppendToCodeList(StockCodeInfo* stock)
{
    const std::string name = stock->GetName();
    int row = -1;
    for (int i = 0; i < m_codeList.GetItemCount(); ++i)
        if (m_codeList.GetItemText(i, 0) == name)
            row = i;
    if (row < 0) {
        row = m_codeList.InsertItem(m_codeList.GetItemCount(), name.c_str(), kStockImage);
        m_codeList.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
    }
    blocks::SelectRow(m_codeList, row);
    m_codeList.SetHotItem(row);
}

void CDlgAddToBlock::OnAddCode()
{
    std::vector<StockCodeInfo*> chosen;
    CDlgSelectStock picker(this);
    picker.m_wMode = kPickMultiple;
    picker.m_pResultArray = &chosen;
    const std::string block = SelectedBlock();
    if (picker.DoModal() != IDOK || chosen.empty() || block.empty())
        return;
    blocks::UpdateBlockFile(block, kSaveStockList, &chosen, {}, false);
    for (StockCodeInfo* stock : chosen)
        AppendToCodeList(stock);
    RefreshButtons();
    ShowBlockInfo(block, m_codeList.GetItemCount());
}

// Only the chosen code leaves the member file: members the stock tables do
// not know stay in it.
void CDlgAddToBlock::OnDeleteCode()
{
    const int row = blocks::SelectedRow(m_codeList);
    const std::string block = SelectedBlock();
    if (row < 0 || block.empty())
        return;
    const auto* stock = reinterpret_cast<const StockCodeInfo*>(m_codeList.GetItemData(row));
    m_codeList.DeleteItem(row);
    blocks::SelectRow(m_codeList, row < m_codeList.GetItemCount() ? row : row - 1);
    if (stock)
        blocks::RemoveBlockMember(block, stock->code);
    ShowBlockInfo(block, m_codeList.GetItemCount());
    RefreshButtons();
}

void CDlgAddToBlock::OnBlockWizard()
{
    VLMBlockWIZDlg wizard(this);
    wizard.m_strGroupName = SelectedCategory();
    wizard.m_strBlockName = SelectedBlock();
    if (wizard.DoModal() == IDOK)
        RebuildCategories();
}

void CDlgAddToBlock::OnColumnGroupChanged()
{
    const int index = m_columnGroups.GetCurSel();
    const std::string block = SelectedBlock();
    if (index < 0 || block.empty())
        return;
    std::string group;
    m_columnGroups.GetLBText(index, group);
    if (!group.empty())
        blocks::WriteBlockColumnGroup(block, group);
}

// ---------------------------------------------------------------- categories
void CDlgAddToBlock::DeleteCategory()
{
    const int row = blocks::SelectedRow(m_categoryList);
    if (row < 0)
        return;
    const std::string category = m_categoryList.GetItemText(row, 0);
    char text[160];
    if (category == addtoblock::kAllUserBlocks || category == addtoblock::kAllSystemBlocks ||
        category == addtoblock::kFrequentBlocks || IsSystemCategory(category)) {
        std::snprintf(text, sizeof text, "对不起，\"%s\"分类不能删除！", category.c_str());
        ::MessageBox(m_hWnd, text, addtoblock::kAskTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::snprintf(text, sizeof text, "请确认是否删除 \"%s\" 分类？", category.c_str());
    if (!addtoblock::Confirm(this, text))
        return;
    m_categoryList.DeleteItem(row);
    m_blockList.DeleteAllItems();
    m_codeList.DeleteAllItems();
    if (IsUserCategory(category))
        WriteIniString(kUserBlockSection, nullptr, nullptr, GetUserBlockDefPath());
    m_systemCategories = blocks::KeysOf(nullptr, GetBlockDefPath());
    RebuildCategories();
    RefreshButtons();
}

LRESULT CDlgAddToBlock::DropBlocks(WPARAM kind, const POINT& screenPoint)
{
    CPoint point(screenPoint);
    m_categoryList.ScreenToClient(&point);
    const int target = m_categoryList.HitTest(point);
    if (kind == 0) {
        m_categoryList.SetFocus();
        if (target >= 0)
            m_categoryList.SetItemState(target, LVIS_FOCUSED, LVIS_FOCUSED);
        return target >= 0 ? 1 : 0;
    }
    if (target < 0)
        return 0;
    const std::string category = m_categoryList.GetItemText(target, 0);
    if (IsSystemCategory(category))
        return 0;
    const std::string block = SelectedBlock();
    if (!block.empty()) {
        blocks::UpdateBlockFile(block, kUnfileBlock, nullptr, SelectedCategory(), false);
        blocks::UpdateBlockFile(block, kFileBlock, nullptr, category, false);
    }
    blocks::SelectRow(m_categoryList, target);
    return 1;
}

void CDlgAddToBlock::AddWizardStock(const DragDataRecord& record)
{
    if (!blocks::ActiveChildFrame())
        return;
    StockCodeInfo* stock = GetStock(&record.stock, true);
    const std::string block = SelectedBlock();
    if (!stock || block.empty())
        return;
    std::vector<StockCodeInfo*> stocks{stock};
    blocks::UpdateBlockFile(block, kSaveStockList, &stocks, {}, false);
    AppendToCodeList(stock);
    ShowBlockInfo(block, m_codeList.GetItemCount());
    RefreshButtons();
}

LRESULT CDlgAddToBlock::OnCompileDragData(WPARAM wParam, LPARAM lParam)
{
    if (!lParam)
        return 0;
    if (wParam == 0 || wParam == 1)
        return DropBlocks(wParam, *reinterpret_cast<const POINT*>(lParam));
    AddWizardStock(*reinterpret_cast<const DragDataRecord*>(lParam));
    return 0;
}

BOOL CDlgAddToBlock::PreTranslateMessage(MSG* pMsg)
{
    const bool editing = m_blockList.GetEditControl() != nullptr;
    // Enter and Esc end a label edit, not the dialog: closing it would take
    // the edit away while its key is being handled.
    if (editing && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        m_blockList.EndEditLabelNow(pMsg->wParam == VK_ESCAPE);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && !editing) {
        const HWND focus = ::GetFocus();
        if (focus == m_blockList.m_hWnd)
            OnDeleteBlock();
        else if (focus == m_codeList.m_hWnd)
            OnDeleteCode();
        else if (focus == m_categoryList.m_hWnd)
            DeleteCategory();
        return TRUE;
    }
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && !editing)
        if (const auto& wizard = GetBlockHostHooks().openKeyboardWizard; wizard && wizard(this, pMsg))
            return TRUE;
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgAddToBlock::OnOK()
{
    std::string block = SelectedBlock();
    if (!block.empty()) {
        const LRESULT taken =
            m_pParentWnd ? m_pParentWnd->SendMessage(g_msgCompileData, blocks::kBlockChosen, LPARAM(&block)) : 0;
        if (!(m_nMode & addtoblock::kChooserMode) && m_nMode == addtoblock::kAddPageStocksMode && taken != 1)
            GetPublicData()->SaveBlock(block.c_str(), kSaveSelectedStocks, nullptr, nullptr, nullptr, 0);
    }
    if (const auto& reload = GetBlockHostHooks().reloadSelfSelectedCodes)
        reload();
    CQuorBaseDialog::OnOK();
}

// ---------------------------------------------------------------- new name
CDlgNewName::CDlgNewName(CWnd* pParent) : CQuorBaseDialog(IDD_NEW_NAME, pParent)
{
    RegisterBlockResources();
}

INT_PTR CDlgNewName::DoModal()
{
    // The formula library's combination-name prompt has the same number.
    const KxResourceScope ownTemplate(BlockResourceTable());
    return CQuorBaseDialog::DoModal();
}

void CDlgNewName::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW_NAME_EDIT, m_strName);
    DDV_MaxChars(pDX, m_strName, blocks::kMaxBlockNameBytes);
}

BOOL CDlgNewName::OnInitDialog()
{
    m_strName = "板块";
    CQuorBaseDialog::OnInitDialog();
    for (UINT id : {UINT(IDC_NEW_OWN_RADIO), UINT(IDC_NEW_BLOCK_RADIO)})
        if (CWnd* radio = GetDlgItem(int(id)))
            radio->ShowWindow(SW_HIDE);
    m_nRadio = 1;
    SetWindowText("新建板块");
    if (CWnd* edit = GetDlgItem(IDC_NEW_NAME_EDIT)) {
        edit->SendMessage(EM_LIMITTEXT, blocks::kMaxBlockNameBytes, 0);
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
    return FALSE;
}
