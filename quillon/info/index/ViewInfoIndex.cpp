#include "ViewInfoIndex.h"

#include <InfoHelpers.h>
#include <InfoItemFiles.h>
#include <InfoModuleMessage.h>
#include <InfoPageRules.h>
#include <InfoTextCtrl.h>
#include <PageFrame.h>
#include <PublicData.h>
#include <RecordSort.h>
#include <RequestBatch.h>
#include <RunLog.h>
#include <StockLookups.h>
#include <ViewInfo.h>

#include <kxplat/CmdUI.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>

#include <cstring>

IMPLEMENT_DYNCREATE(CViewInfoIndex, CViewCutPage)

namespace infoindex {

constexpr uint16_t kContentRequestType = 0x0503;
constexpr int kSendToLocalStore = 1;
constexpr int kSendRestrictedTree = 5;
constexpr int kSendOffServer = 8;
constexpr WPARAM kClearListCode = 6;
// The list reports selected and double-clicked rows with their data.
constexpr char kReportRowDataMode = 21;
constexpr UINT kInfoSearchCommand = 28509;
constexpr COLORREF kDefaultBackground = RGB(0, 0, 0);
constexpr COLORREF kDefaultText = RGB(255, 255, 0);
// Log lines name the page's source as the program always has.
constexpr const char* kLogFile = ".\\ViewInfoIndex";
constexpr int kNoFrameLine = 757;
constexpr int kInsertFailedLine = 308;

void LogIndexError(int line, const char* description)
{
    WriteRunLog(FormatErrorReport("Quillon", kLogFile, line, description));
}

bool IsPageFlag(int32_t flag) { return flag == 'Y' || flag == 'N' || flag == 'y' || flag == 'n'; }

#pragma pack(push, 1)
// What the descending sort orders: a position in the caller's array by key.
struct SortSlot {
    int32_t position;
    double key;
};
#pragma pack(pop)
static_assert(sizeof(SortSlot) == 12);

// The positions of the keys, largest key first.
std::vector<int32_t> DescendingOrder(const std::vector<double>& keys)
{
    std::vector<SortSlot> slots;
    slots.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        slots.push_back(SortSlot{int32_t(i), keys[i]});
    if (slots.size() > 1) {
        RecordSortDesc desc;
        desc.base = slots.data();
        desc.recordSize = sizeof(SortSlot);
        desc.keyOffset = offsetof(SortSlot, key);
        desc.keyType = SortKeyDouble;
        desc.first = 0;
        desc.last = int32_t(slots.size()) - 1;
        SortRecordsDescending(&desc);
    }
    std::vector<int32_t> order;
    order.reserve(slots.size());
    for (const SortSlot& slot : slots)
        order.push_back(slot.position);
    return order;
}

std::string FileTitleOf(const std::string& path)
{
    const std::string name = FileNamePart(path);
    return name.substr(0, name.rfind('.'));
}

KxMenuItem IndexMenuItem(UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; }
KxMenuItem IndexMenuSeparator() { return KxMenuItem{0, "", MF_SEPARATOR, {}}; }

void RegisterIndexMenu()
{
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.menus = {KxMenuResource{
            CViewInfoIndex::kMenuId,
            {KxMenuItem{0, "资讯索引", MF_POPUP,
                        {IndexMenuItem(CViewInfoIndex::kAddToFavoritesCommand, "添加到收藏(&A)"),
                         IndexMenuItem(CViewInfoIndex::kDeleteSelectedCommand, "删除选中(&D)"), IndexMenuSeparator(),
                         IndexMenuItem(kInfoSearchCommand, "资讯检索(&F)"), IndexMenuSeparator(),
                         IndexMenuItem(CViewInfoIndex::kSelectAllCommand, "全选(&S)")}}}}};
        return resources;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

}  // namespace infoindex

using namespace infoindex;

CViewInfoIndex::CViewInfoIndex() = default;

CViewInfoIndex::~CViewInfoIndex() = default;

int CViewInfoIndex::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CViewCutPage::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_list.GetSafeHwnd()) {
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                            LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER;
        if (!m_list.Create(style, CRect(0, 0, 10, 10), this, kListId))
            return -1;
        m_list.SetListMode(kReportRowDataMode);
    }
    ApplyDisplaySettings();
    return 0;
}

void CViewInfoIndex::ApplyDisplaySettings()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_list.SetBkColor(InfoSettingsColour(kBackgroundColourItem, kDefaultBackground));
    m_list.SetTextColor(InfoSettingsColour(kForegroundColourItem, kDefaultText));
    CPublicData* settings = GetPublicData();
    if (FontItem* font = settings ? settings->GetFontItem(kInfoFontItem) : nullptr; font && font->m_font)
        m_list.SetFont(font->m_font.get());
}

int CViewInfoIndex::OnFrameNotify(int code, LPARAM value)
{
    const int result = CViewCutPage::OnFrameNotify(code, value);
    ApplyDisplaySettings();
    return result;
}

void CViewInfoIndex::MoveMainObject(RECT, int)
{
    if (!m_list.GetSafeHwnd())
        return;
    CRect content;
    GetClientRect(&content);
    m_list.MoveWindow(content.left, content.top, content.Width(), content.Height());
    m_list.SetColumnWidth(0, content.Width() - 20);
    m_list.ShowWindow(SW_SHOW);
}

// The base lays its chart objects out only in a mapped view; the list
// follows every size.
void CViewInfoIndex::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    MoveMainObject(CRect(), 0);
}

LRESULT CViewInfoIndex::HandlePageData(WPARAM, const CommNotify*) { return -1; }

// ---------------------------------------------------------------- filling
void CViewInfoIndex::ShowIndexList(InfoListRequest request)
{
    if (IsPageFlag(request.flag))
        m_flag = char(request.flag);
    m_list.DeleteAllItems();
    m_list.SetFocus();
    m_parts[0] = request.pathKey;
    m_parts[1] = request.part2;
    m_parts[2] = request.part3;
    m_parts[3] = request.part4;
    m_pCurrentItem = request.itemToSelect;
    if (!m_hasTitleColumn) {
        CRect content;
        GetClientRect(&content);
        m_hasTitleColumn = m_list.InsertColumn(0, "标题列表", LVCFMT_LEFT, content.Width() - 30) == 0;
    }
    if (!request.dayGroups && !request.entries && !request.favorites)
        return;
    if (request.stock && ActivePageFrame()) {
        m_pStock = GetStockInfoByCode(&request.stock->code, true);
        if (!m_pStock)
            return;
    } else {
        m_pStock = nullptr;
    }
    std::string title = request.title;
    if (title.empty() && m_pStock)
        title = kx::Format("%s-信息地雷", m_pStock->GetName().c_str());
    SetWindowText(title.c_str());
    m_copies.clear();
    bool selected = false;
    if (request.favorites)
        selected = FillFavorites(request);
    else if (request.entries)
        selected = FillEntries(*request.entries, request.itemToSelect);
    else
        selected = FillDayGroups(*request.dayGroups, request.itemToSelect);
    if (!selected && m_list.GetItemCount() > 0)
        SelectRow(0);
}

bool CViewInfoIndex::FillFavorites(const InfoListRequest& request)
{
    bool selected = false;
    for (int32_t i = 0; i < request.favoriteCount; ++i) {
        const InfoMarkRecord& record = request.favorites[i];
        const std::string text = infobrowse::DayGroupRowText(record.record.Date(), record.record);
        const int row = AppendRow(text, kFavoriteImage, &record, sizeof record);
        if (row < 0)
            return selected;
        if (&record == request.itemToSelect) {
            SelectRow(row);
            selected = true;
        }
    }
    return selected;
}

bool CViewInfoIndex::FillEntries(std::vector<const InfoRecord*>& entries, const void* currentItem)
{
    bool selected = false;
    std::vector<const InfoRecord*> present;
    std::vector<double> keys;
    for (const InfoRecord* entry : entries)
        if (entry) {
            present.push_back(entry);
            keys.push_back(double(entry->Date()) * 1000000.0 + double(entry->SecondKey()));
        }
    entries.clear();
    for (const int32_t position : DescendingOrder(keys))
        entries.push_back(present[size_t(position)]);
    for (const InfoRecord* entry : entries) {
        const int row = AppendRow(infobrowse::DayGroupRowText(entry->Date(), *entry), kEntryImage, entry,
                                  sizeof *entry);
        if (row < 0)
            return selected;
        if (entry == currentItem) {
            SelectRow(row);
            selected = true;
        }
    }
    return selected;
}

bool CViewInfoIndex::FillDayGroups(InfoIndexList& groups, const void* currentItem)
{
    bool selected = false;
    std::vector<double> keys;
    for (const InfoDateGroup& group : groups)
        keys.push_back(double(group.date));
    // Moving a group keeps its records where they are, so the caller's
    // record addresses stay valid.
    InfoIndexList sorted;
    sorted.reserve(groups.size());
    for (const int32_t position : DescendingOrder(keys))
        sorted.push_back(std::move(groups[size_t(position)]));
    groups = std::move(sorted);
    for (const InfoDateGroup& group : groups)
        for (const InfoRecord& entry : group.records) {
            const int row = AppendRow(infobrowse::DayGroupRowText(group.date, entry), kEntryImage, &entry,
                                      sizeof entry);
            if (row < 0)
                return selected;
            if (&entry == currentItem) {
                SelectRow(row);
                selected = true;
            }
        }
    return selected;
}

int CViewInfoIndex::AppendRow(const std::string& text, int image, const void* record, size_t size)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), text.c_str(), image);
    if (row < 0) {
        LogIndexError(kInsertFailedLine, "插入失败");
        return -1;
    }
    const auto* bytes = static_cast<const uint8_t*>(record);
    m_copies.push_back(std::make_unique<std::vector<uint8_t>>(bytes, bytes + size));
    m_list.SetItemData(row, DWORD_PTR(m_copies.back()->data()));
    return row;
}

void CViewInfoIndex::SelectRow(int row)
{
    m_list.EnsureVisible(row, FALSE);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
}

int CViewInfoIndex::RowImage(int row) const
{
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return row >= 0 && m_list.GetItem(&item) ? item.iImage : -1;
}

// ---------------------------------------------------------------- opening
CWnd* CViewInfoIndex::GetInfoBrowerView(int32_t kind)
{
    CPageFrame* frame = ActivePageFrame();
    if (!frame || !frame->GetSafeHwnd()) {
        LogIndexError(kNoFrameLine, "CViewInfoIndex::GetInfoBrowerView() Error1");
        return nullptr;
    }
    return QueryInfoBrowseView(frame, kind);
}

const void* CViewInfoIndex::CurrentCopy() const
{
    for (const auto& copy : m_copies)
        if (copy->data() == m_pCurrentItem)
            return m_pCurrentItem;
    return nullptr;
}

InfoKey CViewInfoIndex::PageKey() const { return InfoKey{m_parts[0], m_parts[1], m_parts[2], m_parts[3]}; }

void CViewInfoIndex::RequestAll()
{
    CPageFrame* frame = ActivePageFrame();
    // The request's own record may be gone by now; only the page's copies are read.
    const void* item = CurrentCopy();
    if (!frame || !frame->GetSafeHwnd() || !m_list.GetSafeHwnd() || !item)
        return;
    CWnd* view = GetInfoBrowerView(kOpenItemView);
    if (!view || !view->GetSafeHwnd())
        return;
    if (auto* page = dynamic_cast<CViewInfo*>(view))
        page->ShowContent(std::string(), -1);
    const int image = RowImage(m_list.GetSelectionMark());
    if (image < 0)
        return;
    if (!m_pStock)
        m_pStock = GetCurrentStock();
    InfoKey key = PageKey();
    StockCode code{};
    const StockCode* codeArgument = nullptr;
    if (image != kEntryImage) {
        const auto* record = static_cast<const InfoMarkRecord*>(item);
        key = ParseInfoPath(std::string(record->key, strnlen(record->key, sizeof record->key)));
        code = record->code;
        codeArgument = &code;
    } else if (m_pStock) {
        code = m_pStock->code;
        codeArgument = &code;
    }
    const std::vector<uint8_t> request =
        BuildInfoRequest(codeArgument, uint8_t(AdvanceRequestSerial(0)), kContentRequestType, key.format,
                         int32_t(view->GetSafeHwnd().id), static_cast<const InfoRecord*>(item), key.keyName,
                         key.vendor, key.iniFile);
    if (request.empty())
        return;
    int options = IsInformationTreeFile(key.iniFile) ? kSendRestrictedTree : kSendToLocalStore;
    if (m_flag == 'Y' || m_flag == 'y')
        options += kSendOffServer;
    frame->SendDataRequest(request.data(), int(request.size()), 0, options);
}

// ---------------------------------------------------------------- messages
LRESULT CViewInfoIndex::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == InfoModuleOperateMessage()) {
        if (wParam != kClearListCode)
            return -1;
        InfoListRequest empty;
        empty.flag = '-';
        ShowIndexList(empty);
        return 0;
    }
    if (message == WM_QUOR_LIST_NOTIFY)
        return OnListNotice(wParam, lParam);
    return CViewCutPage::WindowProc(message, wParam, lParam);
}

LRESULT CViewInfoIndex::OnListNotice(WPARAM wParam, LPARAM lParam)
{
    if (lParam) {
        m_pCurrentItem = reinterpret_cast<const void*>(lParam);
        RequestAll();
        m_list.SetFocus();
        return 0;
    }
    if (wParam != 0 || !m_list.GetSafeHwnd() || !m_list.IsWindowVisible())
        return -1;
    return LRESULT(GetInfoBrowerView(kListRequestView));
}

void CViewInfoIndex::ShowPageMenu(int x, int y, UINT)
{
    RegisterIndexMenu();
    CMenu menu;
    if (!menu.LoadMenu(kMenuId))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        TrackContextMenu(this, x, y, popup, ActivePageFrame());
}

// ---------------------------------------------------------------- commands
int CViewInfoIndex::OnPageCommand(UINT id)
{
    switch (id) {
    case kAddToFavoritesCommand: AddSelectedToFavorites(); return 1;
    case kDeleteSelectedCommand: DeleteSelected(); return 1;
    case kSelectAllCommand: SelectAll(); return 1;
    default: return 0;
    }
}

int CViewInfoIndex::OnPageUpdateCommand(CCmdUI* cmd)
{
    if (!cmd || (cmd->m_nID != kAddToFavoritesCommand && cmd->m_nID != kDeleteSelectedCommand))
        return 0;
    const bool anySelected = m_list.GetSafeHwnd() && m_list.GetNextItem(-1, LVNI_SELECTED) >= 0;
    if (cmd->m_nID == kAddToFavoritesCommand)
        cmd->Enable(anySelected);
    else
        cmd->Enable(anySelected && RowImage(0) == kFavoriteImage);
    return 1;
}

InfoMarkRecord CViewInfoIndex::FavoriteRecordOf(int row, int image) const
{
    const auto* copy = reinterpret_cast<const uint8_t*>(m_list.GetItemData(row));
    InfoMarkRecord record{};
    if (image != kEntryImage) {
        std::memcpy(&record, copy, sizeof record);
        return record;
    }
    std::memcpy(&record.record, copy, sizeof record.record);
    if (m_pStock)
        record.code = m_pStock->code;
    const InfoKey key = PageKey();
    kx::CopyTruncated(record.key, sizeof record.key, JoinInfoKey(key.format, key.keyName, key.vendor, key.iniFile));
    return record;
}

void CViewInfoIndex::AddSelectedToFavorites()
{
    CPageFrame* frame = ActivePageFrame();
    if (!frame)
        return;
    const std::string path = RecentFavoritesPath();
    int taken = 0;
    bool written = true;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        const int image = RowImage(row);
        if (image < 0)
            break;
        const InfoMarkRecord record = FavoriteRecordOf(row, image);
        const InfoKey key = ParseInfoPath(std::string(record.key, strnlen(record.key, sizeof record.key)));
        const bool present = IsInfoRecordInFile(record.record, path);
        written = (present || AppendInfoRecordToFile(&record.record, &record.code, key.format, key.keyName, key.vendor,
                                                     key.iniFile, path)) &&
                  written;
        SendInfoModuleNotices(frame, GetSafeHwnd(), kInfoModuleFavoriteRecord, &record);
        ++taken;
    }
    if (taken == 0)
        return;
    const std::string text = written ? "成功加入资讯收藏夹!" : kx::Format("无法写入收藏夹文件%s!", path.c_str());
    MessageBox(GetSafeHwnd(), text.c_str(), "提示", MB_OK | MB_ICONWARNING);
}

void CViewInfoIndex::DeleteSelected()
{
    if (m_list.GetNextItem(-1, LVNI_SELECTED) < 0)
        return;
    if (MessageBox(GetSafeHwnd(), "是否删除这些数据?", "提示", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    const std::string& path = m_parts[1];
    // Only a favourites or search list of the information folder is rewritten.
    if (!IsClearableFavoritesFile(path))
        return;
    std::vector<const InfoMarkRecord*> kept;
    std::vector<int> doomed;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
            doomed.push_back(row);
        else if (RowImage(row) == kFavoriteImage)  // an entry row's copy has no 520 bytes to write
            kept.push_back(reinterpret_cast<const InfoMarkRecord*>(m_list.GetItemData(row)));
    }
    if (!RewriteFavoritesFile(path, kept))
        return;
    for (auto row = doomed.rbegin(); row != doomed.rend(); ++row)
        m_list.DeleteItem(*row);
    if (CWnd* view = GetInfoBrowerView(kAfterDeleteView))
        if (auto* page = dynamic_cast<CViewInfo*>(view))
            page->ShowContent(std::string(), -1);
    if (const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED); focused >= 0)
        SelectRow(focused);
    CPageFrame* frame = ActivePageFrame();
    if (!kept.empty() || !frame)
        return;
    const InfoListNotice notice{path.find("Favorites\\") != std::string::npos ? "我的收藏" : "我的检索",
                                FileTitleOf(path), -1, std::string(), 0, 1};
    SendInfoListNotices(frame, GetSafeHwnd(), notice);
    ClearOrRemoveFile(path, true);
}

void CViewInfoIndex::SelectAll()
{
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        m_list.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    m_list.Invalidate(TRUE);
}
