/*
 * Puts two trees behind a tab strip: a formula tree supplied by a bar service and the information
 * tree, filled here from the user's folders and an ini file filtered by rights. Creation makes the
 * strip first, then each tree with its tab. The strip and m_windows run in parallel, so a tab's
 * index is also its window's position, and switching tabs enables, shows and lays out that one
 * window. Arriving communication data can trigger a reload of the ini columns. Mouse moves over
 * the information tree start a timer that ends in a prompt window, and whatever deletes the
 * watched item in bulk stops that hover first.
 */
#include "DlgToolBarInfoTree.h"

#include <InfoPath.h>
#include <InfoRights.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageMap.h>
#include <kxplat/SystemMetrics.h>

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNAMIC(CInfoTreeCtrl, CNewsTreeCtrl)
IMPLEMENT_DYNCREATE(CDlgToolBarInfoTree, CExtControlBarQuor)

BEGIN_MESSAGE_MAP(CInfoTreeCtrl, CNewsTreeCtrl)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgToolBarInfoTree, CExtControlBarQuor)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgToolBarInfoTree::OnCommData)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_NOTIFY(TCN_SELCHANGE, CDlgToolBarInfoTree::kTabStripId, &CDlgToolBarInfoTree::OnTabChanged)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kInfoTreeStyle = 0x50000823;
constexpr int kInfoFolderImage = 9;
constexpr int kInfoItemImage = 2;
constexpr uint8_t kInfoTreeMode = 3;
constexpr int kTabImage = 9;
// A tab carrying this data does not switch windows when chosen; the tabs added here carry 0 and 1.
constexpr int32_t kIgnoredTabData = 8192;
constexpr uint16_t kFileTransferAnswer = 1285;
constexpr int kTabStripHeight = 22;
constexpr int kDefaultPromptWidth = 400;
constexpr int kDefaultPromptHeight = 300;
constexpr const char* kHiddenSectionPrefixes[] = {"添加主菜单", "添加资料子菜单", "_系统信息_", "$$$$$$"};
constexpr const char* kSeparatorKey = "菜单分割条";

bool IsHiddenSection(const std::string& section)
{
    // rfind with position 0 can match only at the very start, so a section with one of these texts
    // further in stays visible.
    return std::any_of(std::begin(kHiddenSectionPrefixes), std::end(kHiddenSectionPrefixes),
                       [&](const char* prefix) { return section.rfind(prefix, 0) == 0; });
}

HTREEITEM FindTreeChild(const CTreeCtrl& tree, HTREEITEM parent, const std::string& text)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

// The item of that text at any depth below parent, the nearest level first.
HTREEITEM FindTreeDescendant(const CTreeCtrl& tree, HTREEITEM parent, const std::string& text)
{
    // Direct children are tried before any descent, but the descent finishes one branch before the
    // next. With A > A1 > X and B > X, a search for X from the root returns the one under A1.
    if (const HTREEITEM child = FindTreeChild(tree, parent, text))
        return child;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        if (const HTREEITEM found = FindTreeDescendant(tree, item, text))
            return found;
    return nullptr;
}

// "%d,%d,%s": width, height and text, the size kept on the screen.
struct PromptLayout {
    int width = kDefaultPromptWidth;
    int height = kDefaultPromptHeight;
    std::string text;
};

// "320,200,a,b" gives 320, 200 and the text "a,b": the text is cut from the original at 3 + 3 + 2
// = 8, so its own commas survive. With fewer than three fields the whole string is text and the
// default size stays.
PromptLayout ParsePromptLayout(const std::string& layout)
{
    PromptLayout parsed;
    std::vector<std::string> fields;
    SplitString(layout, ",", fields);
    if (fields.size() >= 3) {
        parsed.width = std::atoi(fields[0].c_str());
        parsed.height = std::atoi(fields[1].c_str());
        parsed.text = layout.substr(fields[0].size() + fields[1].size() + 2);
    } else {
        parsed.text = layout;
    }
    // atoi yields 0 for a field that is no number, which becomes 1 here. The inner max keeps the
    // upper bound at 1 or more, since std::clamp needs its low bound not above its high one.
    parsed.width = std::clamp(parsed.width, 1, std::max(GetSystemMetrics(SM_CXSCREEN), 1));
    parsed.height = std::clamp(parsed.height, 1, std::max(GetSystemMetrics(SM_CYSCREEN), 1));
    return parsed;
}

}  // namespace

// ---------------------------------------------------------------- CInfoTreeCtrl
void CInfoTreeCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CNewsTreeCtrl::OnMouseMove(nFlags, point);
    // The owner is set only after the tree's creation succeeded, so moves before that are not
    // reported. Over empty space the hit test gives null, which OnTreeHover ignores.
    if (m_pOwnerBar)
        m_pOwnerBar->OnTreeHover(HitTest(point));
}

// ---------------------------------------------------------------- CDlgToolBarInfoTree
CDlgToolBarInfoTree::CDlgToolBarInfoTree() = default;

CDlgToolBarInfoTree::~CDlgToolBarInfoTree() = default;

int CDlgToolBarInfoTree::OnCreateBar()
{
    // The strip has to exist before the trees, because each of them adds its own tab to it.
    m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, kTabStripHeight), this, kTabStripId);
    AddFormulaTree();
    AddInfoTree();
    SelectTreeWindow(&m_infoTree, false);
    m_tabs.SetCurSel(0);
    if (const auto& registry = GetBarServices().commDataWindow) {
        registry(m_hWnd, true);
        // Remembered so that OnDestroy takes back only a registration that was made.
        m_bRegistered = true;
    }
    return 0;
}

void CDlgToolBarInfoTree::OnDestroy()
{
    if (m_bRegistered && GetBarServices().commDataWindow)
        GetBarServices().commDataWindow(m_hWnd, false);
    m_bRegistered = false;
    // Needs the window handle to kill the timer, so it runs while the bar's window still exists.
    StopHover();
    if (m_pPromptWnd) {
        m_pPromptWnd->DestroyWindow();
        delete m_pPromptWnd;
        m_pPromptWnd = nullptr;
    }
    // The list owns nothing: one tree is a member and the other a child window, so only the
    // pointers are dropped.
    m_windows.clear();
    CExtControlBarQuor::OnDestroy();
}

BOOL CDlgToolBarInfoTree::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    return TRUE;
}

// Places only the strip and the current window, so a switch must lay out again. In a client area
// of 200 by 300 the strip takes 22 rows and the tree gets 278 from y = 22; below 22 rows the
// tree's height is 0.
void CDlgToolBarInfoTree::LayoutChildren()
{
    CRect client;
    GetClientRect(&client);
    int top = 0;
    if (m_tabs.m_hWnd) {
        m_tabs.MoveWindow(0, 0, client.Width(), kTabStripHeight);
        top = kTabStripHeight;
    }
    if (m_pCurrentWnd && m_pCurrentWnd->m_hWnd)
        m_pCurrentWnd->MoveWindow(0, top, client.Width(), std::max<int>(client.Height() - top, 0));
}

void CDlgToolBarInfoTree::AddTab(const char* text, int32_t data)
{
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    // pszText is a writable pointer, hence the local copy, which lives until InsertItem has
    // returned.
    std::string label = text;
    item.pszText = label.data();
    item.iImage = kTabImage;
    item.lParam = data;
    // Appending keeps the tab index equal to the position in m_windows; inserting elsewhere would
    // pair tabs with the wrong windows.
    m_tabs.InsertItem(m_tabs.GetItemCount(), &item);
}

int CDlgToolBarInfoTree::FindTab(int32_t data) const
{
    for (int i = 0; i < m_tabs.GetItemCount(); ++i) {
        TCITEM item;
        item.mask = TCIF_PARAM;
        if (m_tabs.GetItem(i, &item) && int32_t(item.lParam) == data)
            return i;
    }
    return -1;
}

CWnd* CDlgToolBarInfoTree::WindowOfTab(int index) const
{
    // Takes the -1 of a failed FindTab or of a strip without selection and answers null, so
    // callers test only the window.
    return index >= 0 && size_t(index) < m_windows.size() ? m_windows[size_t(index)] : nullptr;
}

void CDlgToolBarInfoTree::AddFormulaTree()
{
    const auto& create = GetBarServices().createFormulaTree;
    // A second call changes nothing, and without the service the bar simply has no formula tab.
    if (m_pFormulaTree || !create)
        return;
    m_pFormulaTree = create(this);
    if (!m_pFormulaTree)
        return;
    m_windows.push_back(m_pFormulaTree);
    if (m_tabs.m_hWnd)
        AddTab("公式", kFormulaTab);
}

void CDlgToolBarInfoTree::AddInfoTree()
{
    // Window and tab are made once; a later call skips this block and only rebuilds the contents.
    if (!m_infoTree.m_hWnd) {
        m_infoTree.m_nTreeMode = kInfoTreeMode;
        if (!m_infoTree.Create(kInfoTreeStyle, CRect(0, 0, 10, 10), this, kInfoTreeId))
            return;
        m_infoTree.m_pOwnerBar = this;
        m_windows.push_back(&m_infoTree);
        AddTab("资讯", kInfoTab);
    }
    // The watched item is about to be deleted, so its handle must not outlive it in m_hHoverItem.
    StopHover();
    // The nodes are reached through the items, so they are freed before the items go.
    m_infoTree.FreeNodes(m_infoTree.GetRootItem());
    m_infoTree.DeleteAllItems();
    const HTREEITEM root = m_infoTree.InsertItem(kRootText, kInfoFolderImage, kInfoFolderImage);
    const std::string favorites = GetInfoDataPath() + "Favorites\\";
    // AddUserFolder skips a missing directory, caption included; creating it first makes the
    // favourites folder appear even when empty. The search folder gets no such help and shows only
    // if it exists.
    kx::CreateFolderChain(favorites);
    AddUserFolder(favorites, "我的收藏", root);
    AddUserFolder(GetSearchPath(), "我的检索", root);
    LoadTrees(m_infoTree, kSettingsFile, TVI_ROOT);
}

// Lists the files of one directory without descending. An empty caption puts them straight under
// parent; otherwise a new caption item holds them.
void CDlgToolBarInfoTree::AddUserFolder(const std::string& folder, const std::string& caption, HTREEITEM parent)
{
    if (!m_infoTree.m_hWnd || !kx::DirectoryExists(folder))
        return;
    if (!caption.empty())
        parent = m_infoTree.InsertItem(caption.c_str(), kInfoFolderImage, kInfoFolderImage, parent);
    CFileFind finder;
    BOOL more = finder.FindFile((kx::WithTrailingSeparator(folder) + "*.*").c_str());
    while (more) {
        // FindNextFile loads the current file's data and returns whether another follows, so the
        // body still handles the last file after more has become FALSE.
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        const HTREEITEM item = m_infoTree.InsertItem(finder.GetFileTitle().c_str(), kInfoItemImage, kInfoItemImage, parent);
        auto node = std::make_unique<NewsTreeNode>();
        node->kind = NewsTreeNode::kFavorites;
        // The item shows the title without extension, while the node keeps the full path for
        // opening.
        node->section = finder.GetFilePath();
        m_infoTree.AttachNode(item, std::move(node));
    }
}

// Turns "A-B" into folder B inside folder A, reusing levels that exist: "A-B" and "A-C" share one
// A.
HTREEITEM CDlgToolBarInfoTree::FolderOfSection(CTreeCtrl& tree, const std::string& section, HTREEITEM parent)
{
    std::vector<std::string> levels;
    SplitString(section, "-", levels);
    HTREEITEM folder = parent;
    for (const std::string& level : levels) {
        HTREEITEM child = FindTreeChild(tree, folder, level);
        if (!child)
            child = tree.InsertItem(level.c_str(), kInfoFolderImage, kInfoFolderImage, folder);
        folder = child;
    }
    return folder;
}

// Replaces every top-level item except the user's own root, then adds the permitted sections and
// keys of the ini file. The user's folders survive because they hang below that root.
void CDlgToolBarInfoTree::LoadTrees(CNewsTreeCtrl& tree, const std::string& fileName, HTREEITEM parent)
{
    const std::string file = GetSysPath(SysPathSetting) + fileName;
    std::vector<std::string> sections;
    ReadProfileSectionNames(nullptr, sections, file.c_str());
    for (HTREEITEM item = tree.GetRootItem(); item;) {
        // The sibling is fetched first, as a deleted item can no longer lead to it.
        const HTREEITEM next = tree.GetNextSiblingItem(item);
        if (tree.GetItemText(item) != kRootText) {
            tree.FreeItemNodes(item);
            tree.DeleteItem(item);
        }
        item = next;
    }
    const InfoRightsRecord& rights = GetInfoRights();
    for (const std::string& name : sections) {
        // The trimmed name serves for the tree and the rights; reading from the file below keeps
        // the untrimmed name.
        const std::string section = TrimBlanks(name);
        if (section.empty() || IsHiddenSection(section) || rights.GetGroupValue(section) == 0)
            continue;
        // Made before the keys are looked at, so a section whose keys are all skipped still shows
        // as an empty folder.
        const HTREEITEM folder = FolderOfSection(tree, section, parent);
        std::vector<std::string> keys;
        ReadProfileSectionNames(name.c_str(), keys, file.c_str());
        for (const std::string& key : keys) {
            if (FindText(key, kSeparatorKey) != std::string::npos || rights.GetGroupItemRight(section, key) == 0)
                continue;
            const std::string value = ReadProfileStringGrow(name.c_str(), key.c_str(), "", file.c_str());
            std::vector<std::string> fields;
            SplitString(value, ";", fields);
            // A value needs at least two fields separated by semicolons to become an item; others
            // are passed over silently.
            if (fields.size() < 2)
                continue;
            const HTREEITEM item = tree.InsertItem(key.c_str(), kInfoItemImage, kInfoItemImage, folder);
            tree.AttachNode(item, MakeTreeFileNode(name, value));
        }
    }
    // Follows first children down from the first top-level item and selects the leaf it reaches.
    HTREEITEM first = tree.GetRootItem();
    while (first && tree.GetChildItem(first))
        first = tree.GetChildItem(first);
    if (first)
        tree.SelectItem(first);
}

// Removes the first item named child at any depth below the category; the category itself stays.
// If either is not found, nothing changes.
void CDlgToolBarInfoTree::UpdateInfoNode(const std::string& category, const std::string& child)
{
    const HTREEITEM node = FindTreeDescendant(m_infoTree, TVI_ROOT, category.empty() ? kRootText : category);
    const HTREEITEM item = node ? FindTreeDescendant(m_infoTree, node, child) : nullptr;
    if (!item)
        return;
    m_infoTree.FreeItemNodes(item);
    m_infoTree.DeleteItem(item);
}

HTREEITEM CDlgToolBarInfoTree::AddInfoItem(const std::string& category, const std::string& name, int kind,
                                           const std::string& path, bool select)
{
    const HTREEITEM folder = m_infoTree.m_hWnd ? FindTreeDescendant(m_infoTree, TVI_ROOT, category) : nullptr;
    // Only direct children count as duplicates; the same name deeper down does not prevent the
    // insertion.
    if (!folder || FindTreeChild(m_infoTree, folder, name))
        return nullptr;
    const HTREEITEM item = m_infoTree.InsertItem(name.c_str(), kInfoItemImage, kInfoItemImage, folder);
    auto node = std::make_unique<NewsTreeNode>();
    node->kind = uint8_t(kind);
    node->section = path;
    m_infoTree.AttachNode(item, std::move(node));
    if (select) {
        m_infoTree.Expand(folder, TVE_EXPAND);
        m_infoTree.SelectItem(item);
    }
    return item;
}

// Enables just the given window, so the others take no mouse or keyboard input. With show false
// visibility is left alone, as during creation.
void CDlgToolBarInfoTree::SelectTreeWindow(CWnd* window, bool show)
{
    for (CWnd* tree : m_windows) {
        if (show)
            tree->ShowWindow(tree == window ? SW_SHOW : SW_HIDE);
        tree->EnableWindow(tree == window);
    }
    // Set before the layout, which positions whatever is current.
    m_pCurrentWnd = window;
    LayoutChildren();
}

void CDlgToolBarInfoTree::SelectTreeByID(int32_t tabData)
{
    // Looks up by tab data, not by index: without a formula tree the information tab has data 1
    // but index 0.
    const int index = FindTab(tabData);
    CWnd* window = WindowOfTab(index);
    if (!window)
        return;
    if (window == &m_infoTree)
        m_infoTree.Expand(m_infoTree.GetRootItem(), TVE_EXPAND);
    // Switched directly because SetCurSel sends no TCN_SELCHANGE, so OnTabChanged would not run.
    SelectTreeWindow(window, true);
    m_tabs.SetCurSel(index);
    m_tabs.Invalidate();
}

void CDlgToolBarInfoTree::OnTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int index = m_tabs.GetCurSel();
    TCITEM item;
    item.mask = TCIF_PARAM;
    if (!m_tabs.GetItem(index, &item) || int32_t(item.lParam) == kIgnoredTabData)
        return;
    if (CWnd* window = WindowOfTab(index))
        SelectTreeWindow(window, true);
}

LRESULT CDlgToolBarInfoTree::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // Two kinds of call share this message: with the message's own number in wParam it is passed
    // to the selected tab's window, otherwise lParam points to a CommNotify.
    if (wParam == g_msgQuorCommData) {
        if (CWnd* window = WindowOfTab(m_tabs.GetCurSel()))
            window->SendMessage(g_msgQuorCommData, wParam, lParam);
        return 0;
    }
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (!notify || notify->event != kEventComplete || !notify->data || notify->currentLength <= 0)
        return 0;
    bool reload = false;
    // The loop only collects a flag, so several matching answers in one packet cause one reload.
    // The length test comes first because two bytes are read.
    ForEachAnswer(static_cast<const uint8_t*>(notify->data), notify->currentLength, [&](const uint8_t* answer, int length) {
        reload = reload || (length >= 2 && kx::ReadAt<uint16_t>(answer, 0) == kFileTransferAnswer);
    });
    if (reload)
        ReloadInfoColumns();
    return 0;
}

void CDlgToolBarInfoTree::ReloadInfoColumns()
{
    if (!m_infoTree.m_hWnd)
        return;
    StopHover();  // the watched item goes with the old columns
    LoadTrees(m_infoTree, kSettingsFile, TVI_ROOT);
}

void CDlgToolBarInfoTree::CloseBar()
{
    if (const auto& command = GetBarServices().pageFrameCommand)
        command(kToggleCommand);
}

// ---------------------------------------------------------------- hover prompt
void CDlgToolBarInfoTree::StopHover()
{
    // UINT_PTR(-1) marks that no timer is running.
    if (m_nHoverTimer != UINT_PTR(-1) && m_hWnd)
        KillTimer(m_nHoverTimer);
    m_nHoverTimer = UINT_PTR(-1);
    m_hHoverItem = HTREEITEM();
    m_strHoverText.clear();
}

void CDlgToolBarInfoTree::OnTreeHover(HTREEITEM item)
{
    const BarServices& services = GetBarServices();
    if (!item || !services.infoPromptsOn || !services.infoPromptsOn())
        return;
    // Runs on each mouse move, so staying on the item must not restart the delay; moving to
    // another item does.
    if (m_hHoverItem == item)
        return;
    if (m_hHoverItem)
        StopHover();
    const std::string text = m_infoTree.GetItemText(item);
    const std::string layout = services.infoPromptLayout ? services.infoPromptLayout(text) : std::string();
    const PromptLayout parsed = ParsePromptLayout(layout);
    char head[48];
    std::snprintf(head, sizeof head, ";%d;%d;", parsed.width, parsed.height);
    // For item "X" and layout "320,200,abc" on a screen large enough this gives ";320;200;Xabc".
    // Without a layout the item's text is used in place of the layout's.
    m_strPromptText = head + text + (layout.empty() ? text : parsed.text);
    m_hHoverItem = item;
    m_strHoverText = text;
    m_nHoverTimer = SetTimer(kHoverTimer, kHoverDelayMs, nullptr);
}

void CDlgToolBarInfoTree::ShowPrompt()
{
    const auto& make = GetBarServices().makePromptWindow;
    if (!make)
        return;
    // The bar owns the prompt, so the previous one is destroyed and deleted before the pointer is
    // overwritten; a null result leaves none.
    if (m_pPromptWnd) {
        m_pPromptWnd->DestroyWindow();
        delete m_pPromptWnd;
    }
    m_pPromptWnd = make(this, m_strPromptText);
    if (m_pPromptWnd && m_pPromptWnd->m_hWnd)
        m_pPromptWnd->ShowWindow(SW_SHOW);
}

void CDlgToolBarInfoTree::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer) {
        CExtControlBarQuor::OnTimer(nIDEvent);
        return;
    }
    // The mouse may have left the tree without another move message reaching it, so the cursor is
    // read afresh and must still be on the watched item.
    CPoint cursor;
    GetCursorPos(&cursor);
    m_infoTree.ScreenToClient(&cursor);
    CRect client;
    m_infoTree.GetClientRect(&client);
    if (m_hHoverItem && client.PtInRect(cursor) && m_infoTree.HitTest(cursor) == m_hHoverItem)
        ShowPrompt();
    // Windows timers repeat, so this makes it fire once per hover. It also forgets the item, and
    // the next move over it starts a new delay.
    StopHover();
}
