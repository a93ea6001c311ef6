/*
 * Runs an information tree whose nodes say what a click does: send a stock selection, request a
 * column, show favourites or open a web link. AttachNode gives a node its owner, its key and its
 * place in the item data. The key travels in a selection request, and OnCommData finds the node
 * again by the key in the answer, writes the answer as a block file and has the page frame open
 * it. The owning map, the key table and the item data must change together, which is the work of
 * AttachNode and FreeItemNodes.
 */
#include "NewsTreeCtrl.h"

#include <ExchangeRecords.h>
#include <InfoHelpers.h>
#include <InfoPath.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextScan.h>
#include <TextTools.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/HandleTable.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include "DlgKxInfoDataBrowse.h"
#include "InfoAnswer.h"
#include "InfoBrowserServices.h"
#include "InfoModuleMessage.h"

namespace {

constexpr uint16_t kSelectionRequestType = 0x0506;
constexpr uint16_t kSecretColumnType = 0x0501;
// The payload behind the 20-byte head starts with a value at 20 and the text length at 24, which
// puts the text at 28.
constexpr size_t kSelectionHeadSize = 20;
constexpr size_t kSelectionTextAt = 28;
constexpr size_t kSelectionAnswerTextAt = 280;
constexpr int kQuoteConnectionKind = 0x0102;
constexpr uint32_t kSelectionFlags = 0x0802;
constexpr WPARAM kOpenAddressCode = 4105;
constexpr WPARAM kOpenBlockCode = 4101;
constexpr int kInfoBackgroundColour = 83;
constexpr int kInfoTextColour = 84;
constexpr int16_t kInfoFontItem = 2009;
constexpr int kCategoryImage = 42;
constexpr int kCategorySelectedImage = 65;
constexpr char kFeaturedKeyFormat[] = "%s特色资讯路径";
constexpr char kSelectionTypeFile[] = "SelectStockType.ini";
constexpr char kChangedFileWarning[] = "友情警告：该项数据文件被程序外部修改，遭到破坏，请断开重连！";

// One table serves all trees of the process, so each tree has to remove its own keys.
kx::IdTable<NewsTreeNode*>& NewsTreeNodeIds()
{
    static kx::IdTable<NewsTreeNode*> ids(0x00610001u);
    return ids;
}

CWnd* NewsTreePageFrame()
{
    // A hook that is not set counts as no frame, so callers test the result for null.
    const auto& frame = GetInfoBrowserHooks().activePageFrame;
    return frame ? frame() : nullptr;
}

const StockCodeInfo* NewsTreeCurrentStock()
{
    const auto& stock = GetNewsTreeHooks().currentStock;
    return stock ? stock() : nullptr;
}

// A key the tree writes must stay one key of its line.
bool IsPlainProfileKey(const std::string& key)
{
    // An "=" would end the key early, a bracket could make the line read as a section head, and CR
    // or LF would break it in two.
    return !key.empty() && key.find_first_of("=[]\r\n") == std::string::npos;
}

std::string NewsTreeProfileText(const char* section, const std::string& key, const std::string& file)
{
    // A missing file, section or key gives an empty text; values longer than 1023 bytes are cut.
    char value[1024] = {};
    GetPrivateProfileString(section, key.c_str(), "", value, sizeof value, file.c_str());
    return TrimBlanks(value);
}

// "%s" after the first character takes the code as text.
std::string WithStockCode(const std::string& target, const StockCodeInfo* stock)
{
    const size_t percent = target.find('%');
    // The target is returned unchanged without a stock, without a "%" or when its first "%" is the
    // first character. Otherwise "page?c=%s" with the code 600000 becomes "page?c=600000".
    if (percent == std::string::npos || percent == 0 || !stock)
        return target;
    const std::string code = TrimBlanks(stock->code.GetCodeString());
    std::string text = target;
    // The search goes on behind the inserted code, so the code itself is never scanned for a
    // placeholder.
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + code.size()))
        text.replace(at, 2, code);
    return text;
}

// Makes one block line from the fields type, exchange, code and an optional fourth. The type file
// maps the exchange to a hexadecimal market: if it gives 1101, the code 600000 becomes
// "1101.600000=name [type-fourth]". An unmapped exchange or an unknown stock gives an empty text,
// so the line simply drops out of the block; an unmapped type only leaves out the bracketed part.
std::string SelectionLine(const std::vector<std::string>& fields, const std::string& typeFile)
{
    const std::string exchange = NewsTreeProfileText("交易所代码", TrimBlanks(fields[1]), typeFile);
    if (exchange.empty())
        return {};
    StockCode code{};
    code.marketType = uint16_t(std::strtoul(exchange.c_str(), nullptr, 16));
    // Cut to the size of the code field, so the copy below cannot run past it.
    const std::string digits = TrimBlanks(fields[2]).substr(0, sizeof code.code);
    std::memcpy(code.code, digits.data(), digits.size());
    const StockCodeInfo* stock = GetStock(&code, false);
    if (!stock)
        return {};
    std::string text = stock->GetName();
    std::string typeName = NewsTreeProfileText("类型代号", TrimBlanks(fields[0]), typeFile);
    if (!typeName.empty()) {
        if (fields.size() > 3)
            typeName += "-" + TrimBlanks(fields[3]);
        text += " [" + typeName + "]";
    }
    return kx::Format("%hx.%s=%s", code.marketType, digits.c_str(), text.c_str()) + "\r\n";
}

}  // namespace

NewsTreeHooks& GetNewsTreeHooks()
{
    static NewsTreeHooks hooks;
    return hooks;
}

// A second field "url", in any case, makes a web link of the first field. Any other value becomes
// a column that keeps the whole text, because KeepStoredValue later compares it with the tree
// file.
std::unique_ptr<NewsTreeNode> MakeTreeFileNode(const std::string& section, const std::string& value)
{
    std::vector<std::string> fields;
    SplitString(value, ";", fields);
    auto node = std::make_unique<NewsTreeNode>();
    if (fields.size() > 1 && kx::EqualsNoCase(TrimBlanks(fields[1]), "url")) {
        node->kind = NewsTreeNode::kWebLink;
        node->target = TrimBlanks(fields[0]);
        return node;
    }
    node->kind = NewsTreeNode::kColumn;
    node->section = section;
    node->storedValue = value;
    return node;
}

std::vector<uint8_t> BuildSelectionRequest(uint8_t serial, uint32_t requesterKey, int32_t value, const std::string& text)
{
    // Counts the payload in units of 8 bytes, rounded up: 8 bytes for value and length, the text,
    // and at least one zero behind it. A text of 10 bytes needs 19, so 3 units and a request of 44
    // bytes in all.
    const size_t units = (text.size() + 9 + 7) / 8;
    std::vector<uint8_t> request(kSelectionHeadSize + 8 * units, 0);
    kx::WriteAt<uint16_t>(request.data(), 0, kSelectionRequestType);
    request[2] = serial;
    kx::WriteAt<uint32_t>(request.data(), 4, requesterKey);
    kx::WriteAt<uint16_t>(request.data(), 16, uint16_t(units));
    kx::WriteAt<int32_t>(request.data(), 20, value);
    kx::WriteAt<int32_t>(request.data(), 24, int32_t(text.size()));
    std::memcpy(request.data() + kSelectionTextAt, text.data(), text.size());
    SetPacketMarket(request.data(), request.size(), kQuoteConnectionKind);
    return request;
}

// Returns the path of the written block file, or an empty text when the answer is too short,
// carries no text, the block name is refused as a file name or the file cannot be written.
std::string BuildBlockFile(const NewsTreeNode& node, const uint8_t* answer, int32_t length)
{
    if (!answer || length <= int32_t(kSelectionAnswerTextAt) || !IsSafeFileName(node.blockName))
        return {};
    const char* text = reinterpret_cast<const char*>(answer + kSelectionAnswerTextAt);
    // The text ends at the first zero byte or at the end of the answer, whichever comes first, so
    // it need not be terminated.
    const std::string body(text, strnlen(text, size_t(length) - kSelectionAnswerTextAt));
    std::vector<std::string> lines;
    SplitString(body, "\r\n", lines);
    if (body.empty())
        return {};
    const std::string typeFile = GetSysPath(SysPathSetting) + kSelectionTypeFile;
    std::string bytes = "SELF\r\n";
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        SplitString(line, ",", fields);
        if (fields.size() >= 3)
            bytes += SelectionLine(fields, typeFile);
    }
    const std::string path = GetSysPath(SysPathBlock) + node.blockName + ".blk";
    kx::CreateFolderChain(kx::FolderOf(path));
    // The path goes back only after a successful replacement, so the caller never opens a block
    // that was not stored.
    return kx::ReplaceFileAtomically(path, bytes) ? path : std::string();
}

IMPLEMENT_DYNAMIC(CNewsTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CNewsTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CNewsTreeCtrl::OnCommData)
    ON_COMMAND(CNewsTreeCtrl::kExpandAllCommand, &CNewsTreeCtrl::OnExpandAll)
    ON_COMMAND(CNewsTreeCtrl::kCollapseAllCommand, &CNewsTreeCtrl::OnCollapseAll)
END_MESSAGE_MAP()

CNewsTreeCtrl::CNewsTreeCtrl() = default;

// Takes out the keys of nodes that were not released item by item, as in tree mode 1, where
// FreeNodes does nothing. Otherwise the shared table would keep pointers to nodes that die with
// this tree.
CNewsTreeCtrl::~CNewsTreeCtrl()
{
    for (const auto& [key, node] : m_nodes)
        NewsTreeNodeIds().Remove(key);
}

void CNewsTreeCtrl::ApplySettings()
{
    CPublicData* settings = GetPublicData();
    if (!settings || !GetSafeHwnd())
        return;
    // A colour or font the settings do not have leaves the tree's current one in place.
    if (const ColorItem* back = settings->GetColorItem(kInfoBackgroundColour))
        SetBkColor(back->GetColor());
    if (const ColorItem* text = settings->GetColorItem(kInfoTextColour))
        SetTextColor(text->GetColor());
    if (FontItem* font = settings->GetFontItem(kInfoFontItem); font && font->m_font)
        SetFont(font->m_font.get());
    SetItemHeight(kItemHeight);
}

int CNewsTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class goes first, and the settings are applied only once it has succeeded.
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    ApplySettings();
    return 0;
}

// The tree takes ownership through m_nodes, while the item holds only the bare pointer. With a
// null item the node is destroyed on return and null comes back.
NewsTreeNode* CNewsTreeCtrl::AttachNode(HTREEITEM item, std::unique_ptr<NewsTreeNode> node)
{
    if (!item || !node)
        return nullptr;
    // The pointer is taken before the move, which leaves the parameter empty.
    NewsTreeNode* kept = node.get();
    kept->requesterKey = NewsTreeNodeIds().Add(kept);
    m_nodes[kept->requesterKey] = std::move(node);
    SetItemData(item, reinterpret_cast<DWORD_PTR>(kept));
    return kept;
}

NewsTreeNode* CNewsTreeCtrl::NodeOf(HTREEITEM item) const
{
    auto* node = item ? reinterpret_cast<NewsTreeNode*>(GetItemData(item)) : nullptr;
    return node && m_nodes.count(node->requesterKey) ? node : nullptr;
}

// Clicks on the icon, the expand button or the blank space beside an item give null; only the
// label counts.
HTREEITEM CNewsTreeCtrl::LabelAt(CPoint point) const
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    return (flags & TVHT_ONITEMLABEL) ? item : HTREEITEM();
}

void CNewsTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The base class handles the click first, so its selection and expanding are done before the
    // item is opened.
    CTreeCtrl::OnLButtonDown(nFlags, point);
    if (HTREEITEM item = LabelAt(point))
        OpenItem(item);
}

void CNewsTreeCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
    HTREEITEM item = LabelAt(point);
    CWnd* frame = NewsTreePageFrame();
    if (!item || !frame || (m_nTreeMode >= 2 && m_nTreeMode <= 4))
        return;
    // Outside tree modes 2 to 4 the item data of the two command trees is sent as a menu command
    // number. The main tree leaves out number 1; the second tree sends whatever it holds.
    const DWORD_PTR command = GetItemData(item);
    const int id = GetDlgCtrlID();
    if ((id == kMainCommandTree && command != 1) || id == kSecondCommandTree)
        frame->SendMessage(WM_COMMAND, WPARAM(command), 0);
}

void CNewsTreeCtrl::OnRButtonDown(UINT, CPoint point)
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (!item)
        return;
    SelectItem(item);
    // A leaf gets selected but no menu, as there is nothing to expand.
    if (!ItemHasChildren(item))
        return;
    const bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    CMenu menu;
    menu.CreatePopupMenu();
    // Only the entry that fits the item's present state is offered; its command comes back to this
    // tree through the message map.
    menu.AppendMenu(MF_STRING, expanded ? kCollapseAllCommand : kExpandAllCommand, expanded ? "折叠" : "展开");
    CPoint screen = point;
    // The menu is placed in screen coordinates, while the mouse message gives them relative to the
    // window.
    ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CNewsTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter ends here and never reaches the base class, even when nothing is selected.
    if (nChar == VK_RETURN) {
        if (HTREEITEM item = GetSelectedItem())
            ToggleOrOpen(item);
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CNewsTreeCtrl::ToggleOrOpen(HTREEITEM item)
{
    if (!ItemHasChildren(item)) {
        OpenItem(item);
        return;
    }
    Expand(item, TVE_TOGGLE);
    EnsureVisible(item);
}

void CNewsTreeCtrl::OnDestroy()
{
    // The selected text is saved under the tree file's name while the items still exist. A file
    // name that could not stand as a profile key is not saved.
    if (CWinApp* app = AfxGetApp(); app && IsPlainProfileKey(m_strTreeFile))
        if (HTREEITEM selected = GetSelectedItem())
            app->WriteProfileString("UserData", m_strTreeFile.c_str(), GetItemText(selected).c_str());
    FreeNodes(GetRootItem());
    CTreeCtrl::OnDestroy();
}

bool CNewsTreeCtrl::IsRewriteCheckedFile() const
{
    return kx::EqualsNoCase(m_strTreeFile, "secrettree.ini") || kx::EqualsNoCase(m_strTreeFile, "baseinfotree.ini");
}

// The tree file must still hold the item's value; it is written back when
// it was changed, and a file that cannot take it stops the request.
bool CNewsTreeCtrl::KeepStoredValue(HTREEITEM item, const NewsTreeNode& node)
{
    // A value equal to the stored one, ignoring case, passes at once. A missing or different one
    // is overwritten with the node's value, and the user is warned only when that write fails. An
    // item text that cannot be a key stops the request without a message.
    const std::string file = GetSysPath(SysPathSetting) + m_strTreeFile;
    const std::string key = GetItemText(item);
    if (!IsPlainProfileKey(key))
        return false;
    const std::string value = NewsTreeProfileText(node.section.c_str(), key, file);
    if (!value.empty() && kx::EqualsNoCase(value, node.storedValue))
        return true;
    if (WritePrivateProfileString(node.section.c_str(), key.c_str(), node.storedValue.c_str(), file.c_str()))
        return true;
    ::MessageBox(m_hWnd, kChangedFileWarning, "提示", MB_OK | MB_ICONWARNING);
    return false;
}

void CNewsTreeCtrl::OpenItem(HTREEITEM item)
{
    NewsTreeNode* node = NodeOf(item);
    CWnd* frame = NewsTreePageFrame();
    if (!node || !frame)
        return;
    // Items without a node, such as those whose data was cleared, have already returned above. The
    // two files named in IsRewriteCheckedFile need their stored value confirmed before a column is
    // requested.
    switch (node->kind) {
    case NewsTreeNode::kSelection: SendSelection(*node); break;
    case NewsTreeNode::kStockColumn:
    case NewsTreeNode::kColumn:
        if (!IsRewriteCheckedFile() || KeepStoredValue(item, *node))
            RequestColumn(item, *node);
        break;
    case NewsTreeNode::kFavorites: OpenFavorites(item, *node, *frame); break;
    case NewsTreeNode::kWebLink: OpenWebLink(*node, *frame); break;
    default: break;
    }
    // The window is tested again because the calls above may run message handlers before they
    // return.
    if (m_nTreeMode == 2 && GetSafeHwnd())
        SetFocus();
}

void CNewsTreeCtrl::SendSelection(const NewsTreeNode& node)
{
    // OnCommData accepts only an answer whose serial byte equals the current serial. Each newer
    // selection or column request advances it, so a late answer to an older selection is dropped.
    const int serial = AdvanceRequestSerial(1);
    std::vector<uint8_t> request = BuildSelectionRequest(uint8_t(serial), node.requesterKey, node.requestValue, node.target);
    PacketArray packets;
    LengthArray lengths;
    packets.push_back(std::make_unique<uint8_t[]>(request.size()));
    std::memcpy(packets.back().get(), request.data(), request.size());
    lengths.push_back(int16_t(request.size()));
    SendRequests(serial, packets, lengths, {}, kSelectionFlags);
}

void CNewsTreeCtrl::RequestColumn(HTREEITEM item, const NewsTreeNode& node)
{
    const StockCodeInfo* stock = node.kind == NewsTreeNode::kStockColumn ? NewsTreeCurrentStock() : nullptr;
    const auto& openPage = GetNewsTreeHooks().openInfoTreePage;
    // The opened page's key names the receiver of the answer; when there is no page, this tree's
    // own window id stands in.
    const uint32_t pageKey = openPage ? openPage() : 0;
    if (node.kind == NewsTreeNode::kStockColumn && !stock)
        return;
    const StockCode code = stock ? stock->code : StockCode{};
    // Items of secrettree.ini ask with their own packet type, all others with the common column
    // index type.
    const uint16_t type = kx::EqualsNoCase(m_strTreeFile, "secrettree.ini") ? kSecretColumnType : infoanswer::kColumnIndexType;
    const std::vector<uint8_t> request =
        BuildInfoRequest(stock ? &code : nullptr, uint8_t(AdvanceRequestSerial(1)), type, kFeaturedKeyFormat,
                         int32_t(pageKey ? pageKey : m_hWnd.id), nullptr, GetItemText(item), node.section, m_strTreeFile);
    const auto& send = GetInfoBrowserHooks().sendServerRequest;
    if (!request.empty() && send)
        send(request.data(), int(request.size()), 1, 1);
}

// For a favourites node the section field holds the path of the record file, as InsertPath stores
// it. A file that yields no records leads to a message, the removal hook and a list notice to the
// frame.
void CNewsTreeCtrl::OpenFavorites(HTREEITEM item, const NewsTreeNode& node, CWnd& frame)
{
    const std::vector<InfoMarkRecord> records = LoadRecordFile520(node.section);
    if (!records.empty()) {
        InfoListRequest request;
        request.favorites = records.data();
        request.favoriteCount = int32_t(records.size());
        request.title = GetItemText(item);
        ShowInfoMineBrowser(&frame, request);
        return;
    }
    // The name is copied before the removal hook runs, since the hook may delete the item it comes
    // from.
    const std::string name = GetItemText(item);
    ::MessageBox(m_hWnd, "没有数据,名称将被自动删除!", "提示", MB_OK | MB_ICONWARNING);
    if (const auto& remove = GetInfoBrowserHooks().removeTreeItem)
        remove(name);
    InfoListNotice notice;
    notice.category = "我的资讯";
    notice.listName = name;
    // The frame is asked for again, because the message box and the hook may have changed which
    // one is active.
    if (CWnd* active = NewsTreePageFrame())
        SendInfoListNotices(active, m_hWnd, notice);
}

void CNewsTreeCtrl::OpenWebLink(const NewsTreeNode& node, CWnd& frame)
{
    DragDataRecord record;
    record.SetText(WithStockCode(node.target, NewsTreeCurrentStock()));
    frame.SendMessage(g_msgCompileDragData, kOpenAddressCode, reinterpret_cast<LPARAM>(&record));
}

// Searches depth first through the start item, its following siblings and everything below them,
// ignoring case. A null start means the first root, so the first match from the top wins.
HTREEITEM CNewsTreeCtrl::FindItemByText(const std::string& text, HTREEITEM start) const
{
    for (HTREEITEM at = start ? start : GetRootItem(); at; at = GetNextSiblingItem(at)) {
        if (kx::EqualsNoCase(GetItemText(at), text))
            return at;
        // The test for a child is essential: a null start would send the recursion back to the
        // root, and it would never end.
        if (HTREEITEM child = GetChildItem(at))
            if (HTREEITEM found = FindItemByText(text, child))
                return found;
    }
    return HTREEITEM();
}

// Adds an item under a top-level category. Null comes back when the category does not exist or
// already has a child of that name, so calling twice with the same name adds one item.
HTREEITEM CNewsTreeCtrl::InsertPath(const std::string& category, const std::string& name, int kind,
                                     const std::string& path, BOOL select)
{
    HTREEITEM root = GetRootItem();
    while (root && !kx::EqualsNoCase(GetItemText(root), category))
        root = GetNextSiblingItem(root);
    if (!root)
        return HTREEITEM();
    for (HTREEITEM child = GetChildItem(root); child; child = GetNextSiblingItem(child))
        if (kx::EqualsNoCase(GetItemText(child), name))
            return HTREEITEM();
    HTREEITEM item = InsertItem(name.c_str(), kCategoryImage, kCategorySelectedImage, root);
    auto node = std::make_unique<NewsTreeNode>();
    node->kind = uint8_t(kind);
    // The path takes the place of the section here; OpenFavorites reads it back as a file path.
    node->section = path;
    AttachNode(item, std::move(node));
    if (select) {
        Expand(root, TVE_EXPAND);
        SelectItem(item);
    }
    return item;
}

// Compares only the pointer values and never follows them, so it can be asked about a node that
// may already be gone.
bool CNewsTreeCtrl::ContainsItemData(const NewsTreeNode* node, HTREEITEM start) const
{
    for (HTREEITEM at = start ? start : GetRootItem(); at; at = GetNextSiblingItem(at)) {
        if (reinterpret_cast<const NewsTreeNode*>(GetItemData(at)) == node)
            return true;
        // As in FindItemByText, a null child must not be passed on, since it would restart at the
        // root.
        if (HTREEITEM child = GetChildItem(at); child && ContainsItemData(node, child))
            return true;
    }
    return false;
}

void CNewsTreeCtrl::ExpandAll(HTREEITEM item, UINT code)
{
    // The lambda receives itself as an argument in order to recurse. Each branch is handled before
    // its children, with the same code for expanding or collapsing.
    const auto expandBranch = [this, code](HTREEITEM branch, const auto& self) -> void {
        Expand(branch, code);
        for (HTREEITEM child = GetChildItem(branch); child; child = GetNextSiblingItem(child))
            self(child, self);
    };
    // A given item limits the work to its own branch; null covers every root.
    if (item) {
        expandBranch(item, expandBranch);
        return;
    }
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        expandBranch(root, expandBranch);
}

// Releases the start item, its following siblings and all their descendants. FreeItemNodes by
// contrast spares the siblings of the item it is given. In tree mode 1 neither touches the item
// data.
void CNewsTreeCtrl::FreeNodes(HTREEITEM start)
{
    if (m_nTreeMode == 1)
        return;
    for (HTREEITEM at = start; at; at = GetNextSiblingItem(at))
        FreeItemNodes(at);
}

void CNewsTreeCtrl::FreeItemNodes(HTREEITEM item)
{
    if (m_nTreeMode == 1 || !item)
        return;
    if (NewsTreeNode* node = NodeOf(item)) {
        // The key is removed from the shared table first, because erasing the map entry destroys
        // the node that holds it.
        NewsTreeNodeIds().Remove(node->requesterKey);
        m_nodes.erase(node->requesterKey);
    }
    // Clearing the data makes NodeOf return null for this item instead of reading a destroyed
    // node.
    SetItemData(item, 0);
    FreeNodes(GetChildItem(item));
}

LRESULT CNewsTreeCtrl::OnCommData(WPARAM wParam, LPARAM lParam)
{
    if (wParam == g_msgQuorCommData) {
        // This form of the message carries an item handle instead of an answer; 0 means the
        // selected item.
        HTREEITEM item = lParam ? HTREEITEM(uint32_t(lParam)) : GetSelectedItem();
        if (item)
            ToggleOrOpen(item);
        return 0;
    }
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // The first 8 bytes are read below, the type at 0, the serial at 2 and the node key at 4, so a
    // shorter answer is refused.
    if (!notify || notify->event != infoanswer::kCompleteEvent || !notify->data || notify->currentLength < 8)
        return 0;
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    if (kx::ReadAt<uint16_t>(answer, 0) != kSelectionRequestType || answer[2] != uint8_t(GetRequestSerial()))
        return 0;
    // Looking the key up in this tree's own map also drops answers whose node was released while
    // the request was under way.
    const auto node = m_nodes.find(kx::ReadAt<uint32_t>(answer, 4));
    if (node == m_nodes.end())
        return 0;
    const std::string path = BuildBlockFile(*node->second, answer, notify->currentLength);
    CWnd* frame = NewsTreePageFrame();
    if (path.empty() || !frame)
        return 0;
    DragDataRecord record;
    record.SetText(path);
    // The record is local, which is enough because the frame handles the message before
    // SendMessage returns. Only this path returns 1.
    frame->SendMessage(g_msgCompileDragData, kOpenBlockCode, reinterpret_cast<LPARAM>(&record));
    return 1;
}
