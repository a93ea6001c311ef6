#include "GridTableReport.h"

#include "GridTableDetailBase.h"

#include <GridHost.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <RankMenuItem.h>
#include <SettingsFiles.h>
#include <SettingsTemplates.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/ImageList.h>
#include <kxplat/Input.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>
#include <kxplat/ScrollBar.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace tablereport {

constexpr char kDefaultSet[] = "缺省";
constexpr int kPlainTablePageType = 26043;
constexpr int kSequenceIcon = 9;
constexpr int kIconSize = 16;
constexpr uint16_t kShenzhenA = 0x1201;
constexpr uint16_t kShenzhenExtra = 0x1206;
constexpr uint16_t kIndexFutures = 0x4501;
constexpr char kIndexFuturesUnderlying[] = "000300";

constexpr int kDefaultColumns[] = {10075, 10058, 10047, 10076, 10048, 10049, 10050, 10051, 10052, 10053,
                                   10054, 10055, 10056, 10057, 10067, 10122, 10070, 10059, 10060};
// The ranking entry's own cycle of "*" and "/".
constexpr std::array<int, 6> kEntryRankings = {10057, 10070, 10051, 10060, 10067, 10071};

constexpr struct {
    uint16_t marketType;
    const char* name;
} kTableNames[] = {
    {0x1101, "上海Ａ股报价表"}, {0x1102, "上海Ｂ股报价表"}, {0x1103, "上海国债报价表"},
    {0x1201, "深圳Ａ股报价表"}, {0x1202, "深圳Ｂ股报价表"}, {0x1203, "深圳国债报价表"},
};

bool IsBlockEntry(const PageItem& item)
{
    const int32_t kind = item.value1 & kSourceMask;
    return kind == kSourceSystemBlock || kind == kSourceUserBlock;
}

std::string ColumnMapFile() { return GetSysPath(SysPathSetting) + "TableColMap.cfg"; }

// A block-name pattern: a leading "*" wants the fragment after the name's
// start, a trailing "*" wants something after the fragment.
bool MatchesBlockPattern(const std::string& blockName, std::string pattern)
{
    const bool notAtStart = !pattern.empty() && pattern.front() == '*';
    if (notAtStart)
        pattern.erase(0, 1);
    const bool notAtEnd = !pattern.empty() && pattern.back() == '*';
    if (notAtEnd)
        pattern.pop_back();
    if (pattern.empty())
        return false;
    for (size_t at = blockName.find(pattern); at != std::string::npos; at = blockName.find(pattern, at + 1))
        if ((!notAtStart || at > 0) && (!notAtEnd || at + pattern.size() < blockName.size()))
            return true;
    return false;
}

bool ContainsText(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

CMainDataManager* PageDataManager()
{
    const auto& active = GetGridHostHooks().activeChildFrame;
    CWnd* frame = active ? active() : nullptr;
    if (auto* manager = dynamic_cast<CMainDataManager*>(frame))
        return manager;
    return GetMainDataManager();
}

}  // namespace tablereport

using namespace tablereport;

std::string ChooseColumnMapSection(const std::vector<std::string>& sections, const std::string& marketText,
                                   const std::string& blockName)
{
    std::string chosen;
    if (marketText.size() > 3) {
        const std::string market = kx::ToUpperAscii(marketText);
        const std::string lastDigitOpen = market.substr(0, market.size() - 1) + "*";
        const std::string lastThreeOpen = market.substr(0, market.size() - 3) + "***";
        for (const std::string& section : sections) {
            if (ContainsText(section, market))
                return section;
            if (ContainsText(section, lastDigitOpen))
                chosen = section;
            else if (ContainsText(section, lastThreeOpen) && chosen.empty())
                chosen = section;
        }
    }
    if (!chosen.empty() || blockName.empty())
        return chosen;
    const std::string block = kx::ToUpperAscii(blockName);
    for (const std::string& section : sections) {
        std::vector<std::string> patterns;
        CPublicData::SplitText(section, ",", &patterns);
        for (const std::string& pattern : patterns)
            if (MatchesBlockPattern(block, pattern))
                return section;
    }
    return {};
}

IMPLEMENT_DYNCREATE(CGridTableReport, CKxGridTable)

CGridTableReport::CGridTableReport()
{
    GetColumnSetName(m_strColumnSet);
    m_nParts = 1;
    // The report is paged: a ranking asks the server for the current page.
    SetPaged(TRUE);
    CObjectName::SetName("[报价分析报表]");
}

std::string CGridTableReport::GetTableName()
{
    for (const auto& entry : kTableNames)
        if (entry.marketType == m_PageItem.code.marketType)
            return entry.name;
    return CKxGridTable::GetTableName();
}

BOOL CGridTableReport::DrawCellIcon(CDC* dc, int row, int col, const RECT& rect, const GridCellItem& item,
                                    ReportColumn* desc)
{
    if (row != 0 || col != 0 || GetColumnFieldId(0) != kFieldRowNumber)
        return CKxGridTable::DrawCellIcon(dc, row, col, rect, item, desc);
    if (CImageList* images = GetPublicData()->m_pImageList.get()) {
        const POINT at{(rect.left + rect.right - kIconSize) / 2, (rect.top + rect.bottom - kIconSize) / 2};
        images->Draw(dc, kSequenceIcon, at, ILD_TRANSPARENT);
    }
    return TRUE;
}

// ---------------------------------------------------------------- showing an entry

void CGridTableReport::AppendStocksOf(const PageItem& item, int* position)
{
    CMainDataManager* manager = PageDataManager();
    if (!manager)
        return;
    // The data manager reads the entry's kind from its first word: a block
    // by its name, anything else by its market type.
    PageItem node = item;
    node.value0 = IsBlockEntry(item) ? (item.value1 & kSourceMask) : 0;
    std::vector<StockCodeInfo*> stocks;
    int count = 0;
    manager->CollectStocks(&node, count, &stocks, position);
    m_arRowStocks.insert(m_arRowStocks.end(), stocks.begin(), stocks.end());
}

int CGridTableReport::ShowPageItem(const PageItem& item, int extra)
{
    m_nPendingFocusRow = -1;
    const bool hasDataRows = m_nRows != m_nFixedRows;
    if (!IsBlockEntry(item) && std::memcmp(&item, &m_PageItem, sizeof item) == 0 && hasDataRows)
        return 3;
    SetLinkRecord(item);
    const auto& active = GetGridHostHooks().activeChildFrame;
    if (!active || !active())
        return 1;
    ClearRowStocks();
    LoadColumnTitles(&item);
    int position = -1;
    AppendStocksOf(item, &position);
    if (position > 0)
        m_nPendingFocusRow = m_nFixedRows + position - 1;
    const uint16_t type = item.code.marketType;
    if (IsResortNeeded() && (type & kShenzhenA) == kShenzhenA && (type & 0xF) != 3) {
        PageItem extraMarket = item;
        extraMarket.code.marketType = kShenzhenExtra;
        AppendStocksOf(extraMarket, nullptr);
    }
    if (m_arRowStocks.size() <= size_t(m_nFixedRows)) {
        FreeRowStockBuffer();
    } else {
        if (type == kIndexFutures)
            if (StockCodeInfo* underlying = GetStockByCodeText(kIndexFuturesUnderlying, 0, LookupByCode, false))
                m_arRowStocks.push_back(underlying);
        const auto unusable = [](const StockCodeInfo* stock) {
            return stock && (stock->code.marketType == 0 || stock->code.code[0] == '\0');
        };
        m_arRowStocks.erase(std::remove_if(m_arRowStocks.begin(), m_arRowStocks.end(), unusable), m_arRowStocks.end());
    }
    InitTableState();
    ResetContents();
    return CKxGridTable::ShowPageItem(item, extra);
}

void CGridTableReport::LoadColumnTitles(const PageItem* item)
{
    m_mapTitleOverride.clear();
    if (!item)
        return;
    const std::string blockName = IsBlockEntry(*item) ? item->GetName() : std::string();
    std::string marketText = kx::Format("%0x", unsigned(item->code.marketType));
    if (marketText.size() > 4)
        marketText.erase(0, marketText.size() - 4);
    const std::string file = ColumnMapFile();
    std::vector<std::string> sections;
    ReadIniKeys(nullptr, sections, file);
    const std::string section = ChooseColumnMapSection(sections, marketText, blockName);
    if (section.empty())
        return;
    std::vector<std::string> keys;
    ReadIniKeys(section.c_str(), keys, file);
    for (const std::string& key : keys) {
        const std::string title = ReadProfileStringGrow(section.c_str(), key.c_str(), "", file.c_str());
        const auto field = static_cast<ReportFieldId>(std::atoi(key.c_str()));
        if (!title.empty() && !m_mapTitleOverride.count(field))
            SetTitleOverride(field, title);
    }
}

// ---------------------------------------------------------------- columns

void CGridTableReport::ApplyInitialState()
{
    TableStateInfo state;
    state.flags = TableStateInfo::kRowsFromList;
    ApplyTableState(state);
}

void CGridTableReport::ResetContents()
{
    CKxGridTable::ResetContents();
    if (IsRankingEntry()) {
        m_nSortColumn = int16_t(m_nFixedCols);
        m_nServerSortField = 10057;
        m_bSortAscending = 0;
    }
}

void CGridTableReport::SetupColumns(const std::string& setName)
{
    DeleteColumns(-1, -1);
    const int ranking = m_nSortColumn >= 0 ? m_nServerSortField : -1;
    std::string name = CanSwitchColumnSet() ? setName : std::string(kDefaultSet);
    if (name.empty())
        GetTabColumnSet(name);
    if (name.empty())
        name = kDefaultSet;
    m_strColumnSet = name;
    const std::vector<int> fields = ReadColumnSetFields(name);
    if (!fields.empty()) {
        for (const int field : fields)
            AddColumnById(field);
    } else {
        SaveTabColumnSet(kDefaultSet);
        for (const int field : kDefaultColumns)
            AddColumnById(field);
    }
    if (ranking >= 0) {
        m_nServerSortField = ranking;
        SetColumnPosition(m_nFixedCols, ranking);
    }
    CKxGridTable::SetupColumns(name);
}

void CGridTableReport::OnColumnMoved()
{
    std::string name;
    GetTabColumnSet(name);
    if (name.empty())
        name = kDefaultSet;
    if (ReadColumnSetFields(name).empty())
        return;
    const std::string file = GetTemplateFilePath(kTemplateColumnGroups);
    WritePrivateProfileString(name.c_str(), nullptr, nullptr, file.c_str());
    for (int col = 0; col < GetColumnCount(); ++col)
        if (const ReportColumn* column = GetColumnInfo(col))
            WritePrivateProfileString(name.c_str(), kx::Format("%i", col).c_str(),
                                      kx::Format("%i", int(column->m_nFieldId)).c_str(), file.c_str());
    SaveTabColumnSet(name);
}

// ---------------------------------------------------------------- requests and sorting

void CGridTableReport::RefreshData(int, int)
{
    const auto& pageType = GetDetailFrameHooks().pageType;
    CWnd* frame = GetParentChildFrame();
    if ((frame && pageType && pageType(frame) == kPlainTablePageType) || !IsResortNeeded())
        CKxGridTable::RequestData(-1, -1, 1, 0);
    else
        RequestSortedData(m_nSortColumn, -1, 1);
}

int CGridTableReport::OnCreate(LPCREATESTRUCT create)
{
    if (CKxGridTable::OnCreate(create) == -1)
        return -1;
    // The table pages its rows itself: the window's own bars span every
    // possible position and stay hidden.
    SCROLLINFO whole{};
    whole.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    whole.nMax = 0x7FFFFFFF;
    for (int bar : {SB_HORZ, SB_VERT})
        ::SetScrollInfo(m_hWnd, bar, &whole, TRUE);
    ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
    return 0;
}

void CGridTableReport::CopyRowStocks(const CKxGridTable* other)
{
    if (other && other != this)
        m_arRowStocks = other->m_arRowStocks;
}

void CGridTableReport::RequestData(int a, int b, int c, int d)
{
    if (m_nSortColumn >= 0 && GetColumnFieldId(m_nSortColumn) != m_localSort.nField)
        RequestSortedData(m_nSortColumn, -1, 1);
    else
        CKxGridTable::RequestData(a, b, c, d);
}

void CGridTableReport::OnFixedRowClick(const GridCellId& cell, int direction)
{
    if (HandleHeaderClick(cell))
        return;
    SetCursor(KxLoadStandardCursor(IDC_WAIT));
    if (direction != -1) {
        m_bSortAscending = direction ? 1 : 0;
    } else if (cell.col == m_nSortColumn) {
        m_bSortAscending = !m_bSortAscending;
    } else {
        m_bSortAscending = 1;
        m_nSortColumn = int16_t(cell.col);
    }
    RedrawGrid();
    RequestSortedData(m_nSortColumn, -1, 1);
}

// ---------------------------------------------------------------- ranking

void CGridTableReport::RankBy(int field)
{
    m_nSortColumn = int16_t(m_nFixedCols);
    m_nServerSortField = field;
    SetupColumns(m_strColumnSet);
    if (const int col = FindColumnById(field); col >= 0)
        AutoSizeColumn(col, FALSE);
    RedrawGrid();
    RequestSortedData(m_nSortColumn, -1, 1);
}

int CGridTableReport::OnColumnCommand(UINT id)
{
    if (int32_t(id) < kFirstRankCommand || int32_t(id) > kLastRankCommand + 1)
        return CKxGridTable::OnColumnCommand(id);
    const std::vector<RankMenuItem> items = ReadRankMenuItems();
    const auto descending = std::find_if(items.begin(), items.end(),
                                         [&](const RankMenuItem& item) { return item.descendingCommand == int32_t(id); });
    const auto ascending = std::find_if(items.begin(), items.end(),
                                        [&](const RankMenuItem& item) { return item.ascendingCommand == int32_t(id); });
    if (descending != items.end()) {
        m_bSortAscending = descending->ascendingCommand == int32_t(id) ? 1 : 0;
        RankBy(descending->fieldId);
    } else if (ascending != items.end()) {
        m_bSortAscending = 1;
        RankBy(ascending->fieldId);
    }
    return 1;
}

int CGridTableReport::StepRankingField(int step)
{
    const int current = m_nServerSortField;
    const auto stepIn = [&](const std::vector<int>& fields) {
        const auto at = std::find(fields.begin(), fields.end(), current);
        if (at == fields.end())
            return -1;
        const int count = int(fields.size());
        return fields[size_t(((at - fields.begin()) + step + count) % count)];
    };
    if (IsRankingEntry())
        if (const int next = stepIn({kEntryRankings.begin(), kEntryRankings.end()}); next >= 0)
            return next;
    std::vector<int> fields;
    for (const RankMenuItem& item : ReadRankMenuItems())
        fields.push_back(item.fieldId);
    return stepIn(fields);
}

void CGridTableReport::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_nServerSortField != -1) {
        UINT key = nChar;
        if (key == '8' && (GetKeyState(VK_SHIFT) & 0x8000))
            key = VK_MULTIPLY;
        const int step = key == VK_MULTIPLY ? -1 : (key == VK_DIVIDE || key == VK_OEM_2) ? 1 : 0;
        if (step != 0)
            if (const int field = StepRankingField(step); field >= 0) {
                RankBy(field);
                return;
            }
    }
    CKxGridTable::OnKeyDown(nChar, nRepCnt, nFlags);
}
