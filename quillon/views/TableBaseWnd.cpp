#include "TableBaseWnd.h"

#include "KxBaseView.h"
#include "ScrollBarSkin.h"
#include "TableWindowHooks.h"
#include "ViewCutPage.h"

#include <GridHost.h>
#include <GridTableKeys.h>
#include <KxGridTable.h>
#include <MemoryDC.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>
#include <kxplat/Archive.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Frame.h>
#include <kxplat/Menu.h>
#include <kxplat/Messages.h>
#include <kxplat/Profile.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WidgetWindow.h>

#include <algorithm>
#include <cstring>

namespace tablewnd {

constexpr DWORD kStripStyleOnTop = 0x328000;
constexpr DWORD kStripStyleBelow = 0x20308000;
constexpr DWORD kStripWindowStyle = 0x56000000;
constexpr UINT kInsertPageTab = 9;
constexpr UINT kInsertLeftItem = 0x10000009;
constexpr int kTabFontItemId = 2008;
constexpr uint32_t kParentLinkedFlag = 0x1000000;
constexpr COLORREF kHScrollBackground = RGB(247, 243, 233);
constexpr int kBackgroundColourItem = 4;
constexpr size_t kProfileBufferSize = 64 * 1024;

std::string TabSettingFile(const char* name) { return GetSysPath(SysPathSetting) + name; }

std::vector<std::string> SplitFields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

int32_t HexField(const std::string& text) { return static_cast<int32_t>(strtoul(text.c_str(), nullptr, 16)); }

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The keys of a section in file order, with the values read from the same
// file; empty when the file or the section gives none.
std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& section, const std::string& file)
{
    std::vector<std::pair<std::string, std::string>> lines;
    std::vector<char> keys(kProfileBufferSize);
    const DWORD length = GetPrivateProfileString(section.c_str(), nullptr, "", keys.data(),
                                                 static_cast<DWORD>(keys.size()), file.c_str());
    for (const char* key = keys.data(); key < keys.data() + length && *key; key += strlen(key) + 1) {
        char value[1024];
        if (GetPrivateProfileString(section.c_str(), key, "", value, sizeof value, file.c_str()) > 0)
            lines.emplace_back(key, value);
    }
    return lines;
}

bool IsBlockSelection(int32_t mode)
{
    const int32_t source = mode & 0xF00;
    return source == 0x200 || source == 0x300;
}

uint16_t MarketClass(const PageItem& item) { return static_cast<uint16_t>(item.code.marketType & 0xF000); }

}  // namespace tablewnd

using namespace tablewnd;

std::unique_ptr<CTableHtmlPane> (*CTableBaseWnd::s_makeHtmlPane)(CWnd*, const std::string&) = nullptr;
CKxGridTable* (*CTableBaseWnd::s_makeReportGrid)() = nullptr;

void TableTabItem::SetName(const std::string& text)
{
    memset(name, 0, sizeof name);
    memcpy(name, text.data(), std::min(text.size(), sizeof name - 1));
}

void TableTabItem::SetColumnSet(const std::string& text)
{
    memset(columnSet, 0, sizeof columnSet);
    memcpy(columnSet, text.data(), std::min(text.size(), sizeof columnSet - 1));
}

TableStateInfo DefaultTableState(const PageItem& item, const std::string& columnSet)
{
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    state.rows = 1;
    state.columns = 1;
    state.fixedRows = 1;
    state.fixedColumns = (item.value0 >= 0x61 && item.value0 <= 0x68) ? 1 : 3;
    state.setName = columnSet;
    return state;
}

IMPLEMENT_DYNCREATE(CTableBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(CTableBaseWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_REGISTERED_MESSAGE(g_msgTabActiveChange, &CTableBaseWnd::OnTabActiveMessage)
    ON_REGISTERED_MESSAGE(g_msgTabRButtonUp, &CTableBaseWnd::OnTabRButtonMessage)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CTableBaseWnd::OnCommDataMessage)
END_MESSAGE_MAP()

CTableBaseWnd::CTableBaseWnd() : m_TabStrip(kTabDefaultStyle)
{
    m_bTabsOnTop = m_TabStrip.GetLook().TabsOnTop ? 1 : 0;
}

CTableBaseWnd::~CTableBaseWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
    DeleteGrids(TRUE);
}

// ---------------------------------------------------------------- creation

BOOL CTableBaseWnd::Create(PageItem* item, const RECT* rect, CWnd* parentView, UINT id)
{
    m_pOwnerView = parentView;
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, *rect, parentView, id))
        return FALSE;
    m_TabStrip.ModifyStyleWord(0, m_bTabsOnTop ? kStripStyleOnTop : kStripStyleBelow);
    m_TabStrip.Create(this, kStripWindowStyle, static_cast<UINT>(-1));
    m_TabStrip.SetFontItem(&GetPublicData()->m_fontQuotePageTab);
    m_TabStrip.AddMarketItems(m_nStripOptions);
    LoadTabs(item, 0, "");
    return TRUE;
}

int CTableBaseWnd::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    m_HScroll.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, kTableHScrollId);
    m_VScroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kTableVScrollId);
    if (DrawScrollBarSkin(m_hScrollSkin, GetSystemMetrics(SM_CXVSCROLL))) {
        m_HScroll.SetSkin(m_hScrollSkin);
        m_VScroll.SetSkin(m_hScrollSkin);
    }
    if (FontItem* font = GetPublicData()->FontMember(kTabFontItemId); font && font->m_font)
        SetFont(font->m_font.get(), FALSE);
    return 0;
}

void CTableBaseWnd::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    LayoutChildren(client.Width(), client.Height());
}

const PageItem* CTableBaseWnd::GetBlockKey() const { return m_pGrid ? &m_pGrid->m_PageItem : nullptr; }

// The bars follow the grid: what the user does on them scrolls it.
void CTableBaseWnd::ForwardScroll(UINT message, UINT code, UINT pos, CScrollBar* bar)
{
    if (m_pGrid && m_pGrid->GetSafeHwnd() && bar)
        m_pGrid->SendMessage(message, MAKEWPARAM(code, pos), LPARAM(bar->m_hWnd.id));
}

void CTableBaseWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) { ForwardScroll(WM_HSCROLL, code, pos, bar); }

void CTableBaseWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) { ForwardScroll(WM_VSCROLL, code, pos, bar); }

void CTableBaseWnd::AttachGrid(int bar, CKxGridTable* grid)
{
    (void)grid;
    CScrollBar& scroll = bar ? m_VScroll : m_HScroll;
    if (scroll.GetSafeHwnd())
        scroll.ShowWindow(SW_SHOW);
}

TableTabItem* CTableBaseWnd::GetCurrentTabItem()
{
    CoolTabItem* tab = m_TabStrip.GetItem(m_TabStrip.GetCurSel());
    return tab ? static_cast<TableTabItem*>(tab->Data) : nullptr;
}

int CTableBaseWnd::GetRequestStocks(std::vector<StockCodeInfo*>& out, int mode)
{
    return m_pGrid ? m_pGrid->GetRequestStocks(out, mode) : 0;
}

void CTableBaseWnd::RemoveSelectedFromTabBlock()
{
    // Only a user block loses members, and the block is the one the table
    // shows: a tab's text may name a market.
    if (!m_pGrid || (m_pGrid->m_PageItem.value1 & 0xF00) != 0x300)
        return;
    const std::string block = m_pGrid->m_PageItem.GetName();
    if (!block.empty())
        m_pGrid->RemoveSelectedStocks(block);
}

void CTableBaseWnd::ActivateOwnerView()
{
    ViewHostHooks& hooks = GetViewHostHooks();
    CWnd* frame = hooks.activeChildFrame ? hooks.activeChildFrame() : nullptr;
    if (frame && m_pOwnerView && hooks.activateView)
        hooks.activateView(frame, m_pOwnerView);
}

// ---------------------------------------------------------------- tab sets

std::string CTableBaseWnd::GetTabSectionName(const PageItem* item) const
{
    if (!m_strSection.empty())
        return m_strSection;
    char section[16];
    snprintf(section, sizeof section, "%hx", static_cast<unsigned short>(item ? MarketClass(*item) : 0));
    return section;
}

void CTableBaseWnd::ReadTabSection(const std::string& section, TableTabItem* parent, bool keepLines,
                                   TableTabItem** firstTab)
{
    auto lines = ReadSection(section, TabSettingFile("ReportTabUsr.ini"));
    if (lines.empty())
        lines = ReadSection(section, TabSettingFile("ReportTab.ini"));
    for (const auto& [key, value] : lines) {
        TableTabItem* made = ParseTabLine(key, value, parent);
        if (keepLines)
            m_TabLines.push_back(key + "=" + value);
        if (firstTab && !*firstTab && made && !(made->flags & kTabItemNoUniqueName))
            *firstTab = made;
    }
}

int CTableBaseWnd::LoadTabs(PageItem* item, int mode, const std::string& section)
{
    if (item && item->value0 != kPageReport && item->value0 != kPageBlockReport)
        return 0;
    DeleteGrids(FALSE);
    if (!section.empty())
        m_strSection = section;
    const std::string name = section.empty() ? GetTabSectionName(item) : section;
    TableTabItem* first = nullptr;
    ReadTabSection(name, nullptr, true, &first);
    if (mode != 0 && item && !m_TabItems.empty()) {
        const TableTabItem* taken = first ? first : m_TabItems.front().get();
        if ((taken->page.code.marketType & 0xFFF0) != (item->code.marketType & 0xFFF0) && item->GetName().empty())
            *item = taken->page;
    }
    if (m_TabStrip.GetSafeHwnd())
        m_TabStrip.Invalidate();
    return 1;
}

TableTabItem* CTableBaseWnd::ParseTabLine(const std::string& key, const std::string& value, TableTabItem* parent)
{
    const std::vector<std::string> fields = SplitFields(value, ';');
    if (fields.size() < 3)
        return nullptr;
    auto item = std::make_unique<TableTabItem>();
    item->owner = this;
    item->SetName(key);
    item->page.value0 = HexField(fields[0]);
    item->page.value1 = HexField(fields[1]);
    const std::vector<std::string> markets = SplitFields(fields[2], ',');
    if (markets.size() < 2) {
        item->page.code.marketType = static_cast<uint16_t>(HexField(fields[2]));
    } else {
        item->page.code.marketType = 0;
        for (size_t i = 0; i < markets.size() && i < PageItem::kValueCount; ++i)
            item->page.values[i] = static_cast<int16_t>(HexField(markets[i]));
    }
    if (key.find("市场名") != std::string::npos) {
        const uint16_t type = item->page.code.marketType;
        const MarketRecord* market = GetMarketInfo(static_cast<uint16_t>(type & 0xFFF0));
        const int number = GetSubMarketNo(type);
        if (!market || number >= market->subMarketCount)
            return nullptr;
        const SubMarketInfo& sub = market->subMarkets[number];
        item->SetName(std::string(sub.name, strnlen(sub.name, sizeof sub.name)));
    }
    if (fields.size() >= 4)
        item->SetColumnSet(fields[3]);
    if (parent) {
        parent->children.push_back(std::move(item));
        return parent->children.back().get();
    }

    int32_t tabType = 0;
    UINT insertFlags = kInsertPageTab;
    if (fields.size() >= 5)
        tabType = HexField(fields[4]);
    if (fields.size() == 5) {
        item->flags |= kTabItemNoUniqueName;
        insertFlags = kInsertLeftItem;
    }
    if (fields.size() >= 6) {
        switch (tabType) {
        case kTableTabSubMenu:
            ReadTabSection(fields[5], item.get(), false, nullptr);
            break;
        case kTableTabWebPage:
        case kTableTabWebOnly:
            item->pageText = fields[5];
            break;
        case kTableTabLink:
            if (fields.size() >= 7)
                m_TabStrip.AddLinkItem(0, fields[5], fields[6]);
            return nullptr;
        default:
            item->flags |= kTabItemNoUniqueName;
            insertFlags = kInsertLeftItem;
            break;
        }
    }
    const std::string name = item->Name();
    for (const auto& existing : m_TabItems)
        if (!(existing->flags & kTabItemNoUniqueName) && strcasecmp(existing->name, name.c_str()) == 0)
            return nullptr;
    TableTabItem* made = item.get();
    m_TabItems.push_back(std::move(item));
    m_TabStrip.InsertItem(insertFlags, m_TabStrip.GetItemCount(), name, tabType, made);
    return made;
}

// ---------------------------------------------------------------- showing a page item

std::string CTableBaseWnd::GetPageItemTitle(const PageItem* item, std::string* marketName, int)
{
    if (marketName)
        marketName->clear();
    if (!item)
        return {};
    std::string market;
    if (const SubMarketInfo* sub = GetSubMarketInfo(item->code.marketType))
        market.assign(sub->name, strnlen(sub->name, sizeof sub->name));
    if (marketName)
        *marketName = market;
    switch (item->value1 & 0xF00) {
    case 0x100:
        return market;
    case 0x200:
    case 0x300:
        return item->GetName();
    case 0x700:
        return "条件选股";
    case 0xA00:
        return "股本权息";
    case 0xB00:
        return "财务数据";
    case 0xC00:
        return "财务指标";
    case 0xD00:
        return "基金周报";
    default:
        return {};
    }
}

int CTableBaseWnd::ShowPageItem(PageItem* item, TableTabItem* preferTab, BOOL allowReload)
{
    if (!item)
        return 0;
    const uint16_t marketClass = MarketClass(*item);
    const bool block = IsBlockSelection(item->value1);
    const bool newClass = !block && m_TabByMarketClass.find(marketClass) == m_TabByMarketClass.end();
    if (!IsParentLinkedView() && m_pGrid && allowReload && !block &&
        (m_pGrid->m_PageItem.code.marketType & 0xF000) != marketClass) {
        PageItem copy = *item;
        LoadTabs(&copy, 0, "");
    }
    std::string title = GetPageItemTitle(item, nullptr, 0);
    if (title.empty()) {
        CoolTabItem* current = m_TabStrip.GetItem(m_TabStrip.GetCurSel());
        title = current ? current->Text : "自选板块";
    }
    int index = -1;
    if (TableTabItem* tab = FindOrAddTab(title, item, &index, preferTab)) {
        m_TabByMarketClass[marketClass] = tab;
        const int current = m_TabStrip.GetCurSel();
        const CoolTabItem* strip = m_TabStrip.GetItem(current);
        if (strip && strip->Kind == kTableTabWebOnly) {
            m_bWebTabActive = 1;
            ShowWebTab(tab, TRUE);
        } else if (m_bWebTabActive) {
            m_bWebTabActive = 0;
            ShowWebTab(tab, FALSE);
        }
        tab->grid = CreateTableForTab(title, item, tab, -1, -1, -1, title);
        tab->SetName(title);
        SetWindowText(tab->Name().c_str());
        OnTabShown(item, 1);
        SetParentView(GetParent());
    }
    if (index >= 0 && item->value0 != 0x83) {
        TCITEM info;
        info.mask = TCIF_TEXT;
        info.pszText = title.data();
        info.cchTextMax = static_cast<int>(title.size());
        m_TabStrip.SetItemInfo(index, &info);
    }
    if (!m_pGrid)
        return 0;
    const int shown = m_pGrid->ShowPageItem(*item, 0);
    if (shown != 0 && shown != 3)
        m_pGrid->ResetScrollBars();
    if (UseHtmlQuote() && !m_pHtmlView && s_makeHtmlPane) {
        char page[260];
        GetPrivateProfileString("选项", "报价htm", "report.htm", page, sizeof page,
                                TabSettingFile("FilterMenu.cfg").c_str());
        m_pHtmlView = s_makeHtmlPane(this, page);
    }
    if (newClass && !m_pGrid->FindHostView())
        return ActivateTabItem(nullptr, FALSE);
    return 1;
}

TableTabItem* CTableBaseWnd::FindOrAddTab(const std::string& name, const PageItem* item, int* index,
                                          TableTabItem* match)
{
    if (name.empty())
        return nullptr;
    const int count = m_TabStrip.GetItemCount();
    for (int i = 0; i < count; ++i) {
        CoolTabItem* tab = m_TabStrip.GetItem(i);
        const bool found = match ? tab->Data == match : strcasecmp(Trimmed(tab->Text).c_str(), name.c_str()) == 0;
        if (!found || !tab->Data)
            continue;
        m_TabStrip.SetCurSel(i, TRUE);
        auto* entry = static_cast<TableTabItem*>(tab->Data);
        if (item)
            entry->page = *item;
        if (index)
            *index = i;
        return entry;
    }
    m_TabStrip.SetCurSel(-1, TRUE);
    if (item)
        m_SpareTab.page = *item;
    m_SpareTab.SetName(name);
    m_SpareTab.owner = this;
    int spare = m_TabStrip.FindItemByData(&m_SpareTab);
    if (spare < 0)
        spare = m_TabStrip.InsertItem(kInsertPageTab, m_TabStrip.GetItemCount(), name, kTableSpareTab, &m_SpareTab);
    m_TabStrip.SetCurSel(spare, TRUE);
    if (index)
        *index = spare;
    return &m_SpareTab;
}

TableTabItem* CTableBaseWnd::FindTabForPageItem(const PageItem* item, int* index, const std::string& name)
{
    const int count = m_TabStrip.GetItemCount();
    for (int i = 0; i < count; ++i) {
        auto* entry = static_cast<TableTabItem*>(m_TabStrip.GetItem(i)->Data);
        if (!entry)
            continue;
        const PageItem& page = entry->page;
        bool matches;
        if (page.value0 == 0x99)
            matches = (page.value1 & 0xF) == (item->value1 & 0xF);
        else if (page.value0 == 0x83)
            matches = page.code.marketType == item->code.marketType;
        else if (page.value0 != item->value0 || (page.value1 & 0xF00) != (item->value1 & 0xF00))
            matches = false;
        else if ((page.value1 & 0xF00) == 0x100)
            matches = page.code.marketType == item->code.marketType;
        else
            matches = IsBlockSelection(page.value1);
        if (!matches)
            continue;
        m_TabStrip.SetCurSel(i, TRUE);
        entry->page = *item;
        if (index)
            *index = i;
        return entry;
    }
    if (item->value0 == 0x83)
        return m_TabItems.empty() ? nullptr : m_TabItems.front().get();
    auto made = std::make_unique<TableTabItem>();
    made->owner = this;
    made->page = *item;
    made->SetName(name);
    m_TabItems.push_back(std::move(made));
    return m_TabItems.back().get();
}

CKxGridTable* CTableBaseWnd::MakeGrid(const char* className, int id)
{
    CObject* object = CRuntimeClass::CreateObject(className);
    auto* grid = dynamic_cast<CKxGridTable*>(object);
    if (!grid) {
        delete object;
        return nullptr;
    }
    if (!grid->Create(CRect(0, 0, 0, 0), this, static_cast<UINT>(id), kTableGridStyle)) {
        delete grid;
        return nullptr;
    }
    return grid;
}

CKxGridTable* CTableBaseWnd::ConfigureGrid(CKxGridTable* grid, const std::string& title, PageItem* item,
                                           TableTabItem* tabItem)
{
    grid->SetLinkRecord(*item);
    grid->SetTabName(title);
    std::string columnSet = "缺省";
    grid->GetTabColumnSet(columnSet);
    if (tabItem) {
        tabItem->SetColumnSet(columnSet);
        tabItem->page = *item;
    }
    grid->ApplyTableState(DefaultTableState(*item, columnSet));
    return grid;
}

CKxGridTable* CTableBaseWnd::CreateTableForTab(const std::string& title, PageItem* item, TableTabItem* tabItem,
                                               int id, int, int, const std::string&)
{
    if (m_pGrid && tabItem && tabItem->page.value0 == item->value0)
        return ConfigureGrid(m_pGrid, title, item, tabItem);
    const int32_t kind = item->value0;
    if (kind != kPageReport && kind != kPageRanking && kind != kPageRanking2 && kind != kPageBlockReport)
        return nullptr;
    delete m_pGrid;
    m_pGrid = nullptr;
    // The report grid class when it is linked in, else the report table it derives from.
    CKxGridTable* grid = nullptr;
    if (s_makeReportGrid) {
        grid = s_makeReportGrid();
        if (grid && !grid->Create(CRect(0, 0, 0, 0), this, static_cast<UINT>(id), kTableGridStyle)) {
            delete grid;
            grid = nullptr;
        }
    } else {
        grid = MakeGrid("CGridTableReport", id);
        if (!grid)
            grid = MakeGrid("CKxGridTable", id);
    }
    if (!grid)
        return nullptr;
    m_pGrid = ConfigureGrid(grid, title, item, tabItem);
    return m_pGrid;
}

int CTableBaseWnd::ActivateTabItem(TableTabItem* item, BOOL byUser)
{
    if (!byUser) {
        CoolTabItem* first = m_TabStrip.GetItem(0);
        if (!first || first->Kind != kTableTabWebOnly)
            return 0;
        m_bWebTabActive = 1;
        ShowWebTab(static_cast<TableTabItem*>(first->Data), TRUE);
        m_TabStrip.SetCurSel(0, TRUE);
        return 1;
    }
    if (item && item != GetCurrentTabItem())
        return ShowPageItem(&item->page, nullptr, TRUE);
    return 0;
}

void CTableBaseWnd::RenameTab(const PageItem* item, int index)
{
    std::string title = GetPageItemTitle(item, nullptr, 0);
    TCITEM info;
    info.mask = TCIF_TEXT;
    info.pszText = title.data();
    info.cchTextMax = static_cast<int>(title.size());
    m_TabStrip.SetItemInfo(index == -1 ? m_TabStrip.GetCurSel() : index, &info);
}

// ---------------------------------------------------------------- switching tabs

LRESULT CTableBaseWnd::OnTabActiveMessage(WPARAM wParam, LPARAM lParam)
{
    OnActiveTabChanged(wParam, reinterpret_cast<CoolTabNotice*>(lParam));
    return 0;
}

LRESULT CTableBaseWnd::OnTabRButtonMessage(WPARAM wParam, LPARAM lParam)
{
    OnTabRightButtonUp(static_cast<int>(static_cast<intptr_t>(wParam)), reinterpret_cast<CoolTabNotice*>(lParam));
    return 0;
}

void CTableBaseWnd::ApplyTabToGrid(TableTabItem* item)
{
    m_pGrid->SetLinkRecord(item->page);
    FillForeignFuturesMarkets(&item->page);
    m_pGrid->SetTabName(item->Name());
    std::string columnSet = "缺省";
    if (!m_pGrid->GetTabColumnSet(columnSet))
        columnSet = item->ColumnSet();
    m_pGrid->ApplyTableState(DefaultTableState(item->page, columnSet));
    const int shown = m_pGrid->ShowPageItem(item->page, 0);
    if (shown != 0 && shown != 3)
        m_pGrid->ResetScrollBars();
    RequestData(-1, -1, "", 0);
}

void CTableBaseWnd::OnActiveTabChanged(WPARAM wParam, CoolTabNotice* notice)
{
    const int code = notice ? notice->Code : 0;
    if (code == kTabSelectedAgain || code == kTabLeftItemRightClick || code == kTabHover)
        return;
    if (code == kTabItemRan) {
        const auto* item = reinterpret_cast<const CoolTabItem*>(wParam);
        if (item && item->Text.find("主页") != std::string::npos) {
            TableWindowHooks& hooks = GetTableWindowHooks();
            CWnd* frame = hooks.openPageByType ? hooks.openPageByType(30331) : nullptr;
            const std::string address = hooks.homePageAddress ? hooks.homePageAddress() : std::string();
            if (frame && !address.empty() && hooks.showInformationAddress)
                hooks.showInformationAddress(frame, address);
        }
        return;
    }
    ViewHostHooks& view = GetViewHostHooks();
    CWnd* frame = view.activeChildFrame ? view.activeChildFrame() : nullptr;
    CoolTabItem* tab = m_TabStrip.GetItem(m_TabStrip.GetCurSel());
    if (!frame || !tab || !tab->Data)
        return;
    auto* item = static_cast<TableTabItem*>(tab->Data);
    item->SetName(tab->Text.substr(0, 127));
    if (tab->Kind == kTableTabWebOnly) {
        m_bWebTabActive = 1;
        ShowWebTab(item, TRUE);
        return;
    }
    if (m_bWebTabActive) {
        m_bWebTabActive = 0;
        ShowWebTab(item, FALSE);
    }
    if (m_pGrid)
        m_pGrid->SetFocus();
    if (IsBlockSelection(item->page.value1))
        item->SetName(item->page.GetName());
    if (!m_pGrid) {
        ShowPageItem(&item->page, nullptr, FALSE);
        RecalcLayout();
        return;
    }
    ApplyTabToGrid(item);
}

void CTableBaseWnd::OnTabRightButtonUp(int index, CoolTabNotice* notice)
{
    const int code = notice ? notice->Code : kTabNoTabHit;
    if (index == kTabNoTabHit && code == kTabNoTabHit)
        return;
    m_TabStrip.SetCurSel(index, TRUE);
    if (index != code)
        OnActiveTabChanged(static_cast<WPARAM>(index), notice);
}

void CTableBaseWnd::FillForeignFuturesMarkets(PageItem* item)
{
    const uint16_t type = item->code.marketType;
    if (type != 0x5110 && type != 0x5210) {
        memset(item->values, 0, sizeof item->values);
        return;
    }
    for (size_t i = 0; i < PageItem::kValueCount; ++i)
        item->values[i] = static_cast<int16_t>(type + 0x10 * i);
}

void CTableBaseWnd::ClearMarketListUnlessForeignFutures(PageItem* item)
{
    if (item->code.marketType != 0x5110 && item->code.marketType != 0x5210)
        memset(item->values, 0, sizeof item->values);
}

// ---------------------------------------------------------------- web tabs

bool CTableBaseWnd::UseHtmlQuote() const
{
    if (m_bWebTabActive || !m_pGrid || m_pGrid->FindHostView())
        return false;
    if (!m_pHtmlView &&
        GetPrivateProfileInt("选项", "报价是否使用超文本", 0, TabSettingFile("FilterMenu.cfg").c_str()) == 0)
        return false;
    CRuntimeClass* report = CRuntimeClass::FromName("CGridTableReport");
    return report ? m_pGrid->IsKindOf(report) != FALSE : true;
}

void CTableBaseWnd::ShowWebTab(TableTabItem* item, BOOL on)
{
    if (on) {
        if (!m_pHtmlView && s_makeHtmlPane && item)
            m_pHtmlView = s_makeHtmlPane(this, item->pageText);
        if (CWnd* html = GetHtmlWindow()) {
            html->ShowWindow(SW_SHOW);
            html->EnableWindow(TRUE);
        }
        for (CWnd* hidden : {static_cast<CWnd*>(&m_VScroll), static_cast<CWnd*>(m_pGrid)})
            if (hidden && hidden->GetSafeHwnd()) {
                hidden->ShowWindow(SW_HIDE);
                hidden->EnableWindow(FALSE);
            }
    } else {
        m_pHtmlView.reset();
        for (CWnd* shown : {static_cast<CWnd*>(&m_VScroll), static_cast<CWnd*>(m_pGrid)})
            if (shown && shown->GetSafeHwnd()) {
                shown->ShowWindow(SW_SHOW);
                shown->EnableWindow(TRUE);
            }
    }
    RecalcLayout();
}

// ---------------------------------------------------------------- layout

BOOL CTableBaseWnd::IsParentLinkedView() const
{
    const auto* view = dynamic_cast<const CKxView*>(m_pOwnerView);
    return view && view->TestLinkOption(kParentLinkedFlag) ? TRUE : FALSE;
}

void CTableBaseWnd::LayoutChildren(int cx, int cy)
{
    const bool linked = IsParentLinkedView();
    CRect client(0, 0, cx, cy);
    if (UseHtmlQuote()) {
        if (CWnd* html = GetHtmlWindow())
            html->MoveWindow(cx / 2, 0, cx - cx / 2, cy);
        client.right = cx / 2;
    }
    CRect strip;
    const bool stripEmpty = !m_bShowTabs || (!linked && m_TabStrip.GetItemCount() == 0 && m_TabStrip.LeftItems().empty());
    if (!stripEmpty && m_TabStrip.GetSafeHwnd()) {
        SIZE size{};
        m_TabStrip.GetBarSize(&size);
        strip = CRect(0, 0, size.cx, size.cy);
    }
    const int h = strip.Height();
    const bool hBarVisible = m_HScroll.GetSafeHwnd() && m_HScroll.IsWindowVisible();
    int sw = (linked || !hBarVisible) ? 0 : std::min(m_nHScrollWidth, static_cast<int>(client.Width()));
    m_rcSplitter.SetRectEmpty();
    int stripTop = client.bottom - h;
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        const bool vBarVisible = m_VScroll.GetSafeHwnd() && m_VScroll.IsWindowVisible();
        const int vw = linked ? 0 : GetSystemMetrics(SM_CXVSCROLL);
        CRect grid(client.left, client.top, client.right, client.bottom - h);
        if (vBarVisible)
            grid.right -= vw;
        CWnd* html = m_bWebTabActive ? GetHtmlWindow() : nullptr;
        if (m_bTabsOnTop) {
            grid.top = client.top + h;
            grid.bottom = client.bottom;
            sw = 0;
            if (m_HScroll.GetSafeHwnd())
                m_HScroll.MoveWindow(client.right, 0, 0, h);
            if (hBarVisible)
                m_rcSplitter = CRect(client.right - kTableSplitterWidth, 0, client.right, h);
            if (m_VScroll.GetSafeHwnd())
                m_VScroll.MoveWindow(grid.right, h, vw, grid.Height());
            stripTop = 0;
        } else {
            if (m_HScroll.GetSafeHwnd())
                m_HScroll.MoveWindow(client.right - sw, grid.bottom, sw, h);
            if (hBarVisible)
                m_rcSplitter = CRect(client.right - sw - kTableSplitterWidth, grid.bottom - 1, client.right - sw,
                                     grid.bottom + h);
            if (m_VScroll.GetSafeHwnd())
                m_VScroll.MoveWindow(grid.right, 0, vw, grid.Height());
            stripTop = grid.bottom;
        }
        if (html) {
            CRect wide(grid);
            wide.right += vw;
            html->MoveWindow(&wide);
            if (m_pGrid->IsWindowVisible())
                m_pGrid->ShowWindow(SW_HIDE);
        } else {
            m_pGrid->MoveWindow(&grid);
        }
    }
    if (m_TabStrip.GetSafeHwnd()) {
        const int right = client.right - sw - (hBarVisible && sw > 0 ? kTableSplitterWidth : 0);
        m_TabStrip.MoveWindow(client.left, stripTop, std::max(static_cast<int>(right - client.left), 0), h);
        m_TabStrip.ShowWindow(h > 0 ? SW_SHOW : SW_HIDE);
    }
    if (auto* view = dynamic_cast<CKxBaseView*>(m_pOwnerView))
        if (CViewBar* bar = view->GetToolBar(); bar && bar->Window())
            bar->Window()->Invalidate();
    Invalidate();
}

void CTableBaseWnd::OnSize(UINT, int cx, int cy)
{
    if (!GetSafeHwnd() || (cx == 0 && cy == 0))
        return;
    LayoutChildren(cx, cy);
}

void CTableBaseWnd::DragSplitter(int fromX, int toX)
{
    CRect client;
    GetClientRect(&client);
    const int lowest = 2 * m_TabStrip.GetBarSize();
    const int highest = client.Width() - 50;
    m_nHScrollWidth = std::min(std::max(m_nHScrollWidth + (fromX - toX), lowest), highest);
    RecalcLayout();
}

void CTableBaseWnd::OnLButtonDown(UINT, CPoint point)
{
    if (!m_pGrid) {
        OpenTabManager();
        return;
    }
    if (m_rcSplitter.PtInRect(point)) {
        SetCapture();
        m_ptDrag = point;
        m_bDragging = 1;
    }
}

void CTableBaseWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    DragSplitter(m_ptDrag.x, point.x);
    m_ptDrag = point;
}

void CTableBaseWnd::OnLButtonUp(UINT, CPoint)
{
    if (!m_bDragging)
        return;
    m_bDragging = 0;
    ReleaseCapture();
}

BOOL CTableBaseWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (m_rcSplitter.PtInRect(cursor)) {
        ::SetCursor(KxLoadStandardCursor(IDC_SIZEWE));
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CTableBaseWnd::OpenTabManager()
{
    TableWindowHooks& hooks = GetTableWindowHooks();
    if (!hooks.runTabManager)
        return;
    std::vector<std::string> lines = m_TabLines;
    if (hooks.runTabManager(lines, false, {}) != IDOK)
        return;
    auto* view = dynamic_cast<CKxView*>(m_pOwnerView);
    PageItem item = view ? view->GetCurrentCode() : PageItem{};
    LoadTabs(view ? &item : nullptr, 2, "");
    RecalcLayout();
}

void CTableBaseWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CTableBaseWnd::OnPaint()
{
    CPaintDC paint(this);
    CMemoryDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    if (!m_pGrid) {
        dc.FillSolidRect(&client, GetPublicData()->m_colors[kBackgroundColourItem].GetColor());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 0, 0));
        CFont* old = GetFont() ? dc.SelectObject(GetFont()) : nullptr;
        CRect line(client.left, client.top + 18, client.right, client.bottom);
        dc.DrawText(kTableLoadHint, &line, DT_CENTER | DT_TOP | DT_SINGLELINE);
        if (old)
            dc.SelectObject(old);
        return;
    }
    if (m_rcSplitter.IsRectEmpty())
        return;
    if (m_HScroll.GetSafeHwnd() && m_HScroll.IsWindowVisible()) {
        CRect bar;
        m_HScroll.GetWindowRect(&bar);
        ScreenToClient(&bar);
        dc.FillSolidRect(CRect(bar.left, m_rcSplitter.top, bar.right, client.bottom), kHScrollBackground);
    }
    CRect frame(m_rcSplitter);
    dc.FillSolidRect(&frame, GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&frame, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNSHADOW));
    frame.DeflateRect(1, 1);
    dc.Draw3dRect(&frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

// ---------------------------------------------------------------- the grid's operations

void CTableBaseWnd::SetParentView(CWnd* view)
{
    if (m_pGrid)
        m_pGrid->m_pHostView = dynamic_cast<CKxView*>(view) ? view : nullptr;
    if (view && GetSafeHwnd() && GetParent() != view)
        SetParent(view);
}

uint32_t CTableBaseWnd::ApplyStyleFlags(int a, int)
{
    if (!IsGridValid())
        return 0;
    if (m_TabStrip.GetSafeHwnd()) {
        m_TabStrip.ApplyFont();
        RecalcLayout();
    }
    return m_pGrid->ApplyStyleFlags(a);
}

LRESULT CTableBaseWnd::OnCommDataTable(WPARAM wParam, LPARAM lParam)
{
    return IsGridValid() ? m_pGrid->OnCommData(wParam, lParam) : 0;
}

void CTableBaseWnd::RequestData(int first, int last, const char*, int flags)
{
    if (IsGridValid())
        m_pGrid->RequestData(first, last, 0, flags);
}

StockCodeInfo* CTableBaseWnd::GetFocusStock() { return m_pGrid ? m_pGrid->GetFocusStock() : nullptr; }

void CTableBaseWnd::ExportAsText()
{
    if (m_pGrid)
        m_pGrid->ExportAsText();
}

BOOL CTableBaseWnd::IsGridValid(CWnd* wnd) const
{
    CWnd* target = wnd ? wnd : m_pGrid;
    return target && target->GetSafeHwnd() ? TRUE : FALSE;
}

int CTableBaseWnd::ExportToFile(const std::string& path, int mode)
{
    return m_pGrid ? m_pGrid->ExportToFile(path, mode) : 0;
}

std::string CTableBaseWnd::GetTitle()
{
    if (m_pGrid && !m_pGrid->GetTabName().empty())
        return m_pGrid->GetTabName();
    std::string text;
    if (GetSafeHwnd())
        GetWindowText(text);
    return text;
}

int CTableBaseWnd::OnTableCommand(UINT id) { return m_pGrid ? m_pGrid->OnColumnCommand(id) : 0; }

// ---------------------------------------------------------------- archives

void CTableBaseWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int count = m_TabStrip.GetItemCount();
        ar << static_cast<int32_t>(count);
        for (int i = 0; i < count; ++i) {
            CoolTabItem* tab = m_TabStrip.GetItem(i);
            ar << tab->Text;
            PageItem page = tab->Data ? static_cast<TableTabItem*>(tab->Data)->page : PageItem{};
            page.Serialize(ar);
        }
        return;
    }
    int32_t count = 0;
    ar >> count;
    // An archive with more tabs than the strip is read whole; what it holds
    // for tabs that exist is applied.
    for (int32_t i = 0; i < count; ++i) {
        std::string text;
        PageItem page{};
        ar >> text;
        page.Serialize(ar);
        CoolTabItem* tab = m_TabStrip.GetItem(i);
        if (!tab)
            continue;
        tab->Text = text;
        if (auto* entry = static_cast<TableTabItem*>(tab->Data)) {
            entry->page = page;
            // A tab's grid may have been replaced since; only the live one is told.
            if (entry->grid && entry->grid == m_pGrid)
                m_pGrid->SetLinkRecord(page);
        }
    }
}

void CTableBaseWnd::SerializeTable(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(m_pGrid ? 1 : 0);
        if (m_pGrid)
            m_pGrid->SerializeColumnSet(ar);
        return;
    }
    BYTE present = 0;
    ar >> present;
    if (!present)
        return;
    if (m_pGrid) {
        m_pGrid->SerializeColumnSet(ar);
        return;
    }
    CKxGridTable discarded;
    discarded.SerializeColumnSet(ar);
}

// ---------------------------------------------------------------- deleting

void CTableBaseWnd::DeleteGrids(BOOL alsoGrid)
{
    m_TabByMarketClass.clear();
    m_TabItems.clear();
    if (m_TabStrip.GetSafeHwnd()) {
        m_TabStrip.DeleteAllItems();
        m_TabStrip.DeleteLeftItems();
    }
    if (alsoGrid && m_pGrid) {
        CRuntimeClass* analysis = CRuntimeClass::FromName("CGridReportAnalysisBase");
        if (analysis && m_pGrid->IsKindOf(analysis) && m_pGrid->GetSafeHwnd() && !m_pGrid->DestroyWindow())
            ReportError("Quillon", "TableBaseWnd", 1187, "删除表格错误");
        delete m_pGrid;
        m_pGrid = nullptr;
    }
    m_TabLines.clear();
}

void CTableBaseWnd::OnDestroy()
{
    DeleteGrids(TRUE);
    m_pHtmlView.reset();
    CWnd::OnDestroy();
}

CWnd* CTableBaseWnd::GetParentCutPage(CWnd* wnd)
{
    for (CWnd* parent = wnd ? wnd->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (dynamic_cast<CViewCutPage*>(parent))
            return parent;
    return nullptr;
}

CWnd* CTableBaseWnd::GetParentChildFrame(CWnd* wnd)
{
    for (CWnd* parent = wnd ? wnd->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (dynamic_cast<CFrameWnd*>(parent))
            return parent;
    return nullptr;
}

// ---------------------------------------------------------------- hooks

TableWindowHooks& GetTableWindowHooks()
{
    static TableWindowHooks hooks;
    return hooks;
}

UINT TrackReturnMenu(CMenu& menu, UINT flags, int x, int y, CWnd* owner)
{
    TableWindowHooks& hooks = GetTableWindowHooks();
    if (hooks.trackMenu)
        return hooks.trackMenu(menu, flags, x, y, owner);
    return static_cast<UINT>(menu.TrackPopupMenu(flags, x, y, owner));
}

void InstallTableWindowGridHooks()
{
    TableKeyHooks& keys = GetTableKeyHooks();
    keys.isPageView = [](CWnd* wnd) { return dynamic_cast<CViewCutPage*>(wnd) != nullptr; };
    keys.isInSplitter = [](CWnd* wnd) {
        CRuntimeClass* splitter = CRuntimeClass::FromName("CKxSplitterWnd");
        CWnd* parent = wnd ? wnd->GetParent() : nullptr;
        return splitter && parent && parent->IsKindOf(splitter);
    };
    keys.linkedItemName = [](CWnd* linked) {
        auto* table = dynamic_cast<CTableBaseWnd*>(linked);
        const PageItem* shown = table ? table->GetBlockKey() : nullptr;
        return shown ? shown->GetName() : std::string();
    };
    keys.showInLinkedTable = [](CWnd* linked, const PageItem& item) {
        auto* table = dynamic_cast<CTableBaseWnd*>(linked);
        if (!table)
            return;
        PageItem copy = item;
        table->ShowPageItem(&copy, nullptr, TRUE);
        table->RequestData(-1, -1, "", 0);
    };
    GetGridHostHooks().attachScrollBar = [](CWnd* parent, int bar, CKxGridCtrl* grid) -> CScrollBar* {
        auto* table = dynamic_cast<CTableBaseWnd*>(parent);
        if (!table)
            return nullptr;
        table->AttachGrid(bar, dynamic_cast<CKxGridTable*>(grid));
        return bar ? &table->GetVScroll() : &table->GetHScroll();
    };
}
