/*
 * Lets the user tick classifications and blocks and turns the ticks into a stock list without
 * duplicates. Each row carries its kind as item data, either a market type or kRangeBlock, and
 * this number travels in the RangeEntry to StocksOfEntry, which picks the lookup by it. In range
 * mode the parent is asked for its current range on opening and receives the new one on OK, after
 * the shared stock list has been rebuilt. In frequent-blocks mode the ticks come from an ini
 * section and are written back to it.
 */
#include "DlgSelectRange.h"

#include "BlockLists.h"
#include "BlockResources.h"
#include "BlockServices.h"
#include "MainDataManager.h"
#include "PublicData.h"
#include "SettingsFiles.h"

#include <DayDataExport.h>
#include <RegisteredMessages.h>
#include <SelectionRecords.h>
#include <StockManager.h>
#include <TextTools.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

namespace selectrange {

constexpr char kFrequentSection[] = "常用板块";
constexpr char kCheckListMode = 18;

// Compares raw bytes, which gives the set a strict order without any meaning for display. Two
// codes count as the same only if every byte of the record agrees.
struct CodeLess {
    bool operator()(const StockCode& a, const StockCode& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// Resolves one entry in one of three ways: a security by its code text, a block by its name, and
// anything else as a market type. An unknown security or a block without a name yields an empty
// list.
std::vector<StockCodeInfo*> StocksOfEntry(const RangeEntry& entry, const PageItem* itemTemplate)
{
    const int32_t data = entry.rangeCode;
    if (data == kRangeSecurity) {
        StockCodeInfo* stock = GetStockByCodeText(entry.name.c_str(), 0, LookupByCode, false);
        return stock ? std::vector<StockCodeInfo*>{stock} : std::vector<StockCodeInfo*>();
    }
    if (data == kRangeBlock && entry.name.empty())
        return {};
    // Works on a copy, so the caller's template stays unchanged, and fields not set below keep the
    // template's values.
    PageItem item{};
    if (itemTemplate)
        item = *itemTemplate;
    else
        item.Clear();
    if (data == kRangeBlock) {
        item.SetName(entry.name);
        item.value0 = kPageItemBlock;
    } else {
        item.code.marketType = uint16_t(data);
    }
    return blocks::StocksOfPageItem(item);
}

}  // namespace selectrange

// One list shared by the whole process. The next BuildUniqueStockList replaces its contents, so
// iterators into it must not be kept across that call.
std::vector<StockCodeInfo*>& GetCalcStockList()
{
    static std::vector<StockCodeInfo*> list;
    return list;
}

// Keeps the order of first appearance: entries that yield x, y and then y, z give x, y, z. The
// exporter gets the same sequence as codes, and empty entries leave both lists empty.
void BuildUniqueStockList(const RangeEntries& entries, const PageItem* itemTemplate)
{
    std::vector<StockCodeInfo*>& list = GetCalcStockList();
    list.clear();
    std::set<StockCode, selectrange::CodeLess> seen;
    std::vector<StockCode> codes;
    for (const RangeEntry& entry : entries)
        for (StockCodeInfo* stock : selectrange::StocksOfEntry(entry, itemTemplate))
            if (stock && seen.insert(stock->code).second) {
                list.push_back(stock);
                codes.push_back(stock->code);
            }
    CDayDataExporter::SetCalcStockList(std::move(codes));
}

CDlgSelectRange::CDlgSelectRange(CWnd* pParent) : CQuorBaseDialog(IDD_SELECT_RANGE, pParent), m_pParentWnd(pParent)
{
    RegisterBlockResources();
}

void CDlgSelectRange::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RANGE_LIST, m_rangeList);
}

BOOL CDlgSelectRange::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    blocks::PrepareColumn(m_rangeList);
    m_rangeList.SetListMode(selectrange::kCheckListMode);
    if (!m_pParentWnd)
        return TRUE;
    if (m_nMode == kRangeMode) {
        // The answer is a pointer to the parent's own entries and has to stay valid until the
        // ticks are set. The rows are filled in between because TickFromRange only changes
        // existing rows; a null answer leaves them all unticked.
        const auto* range = reinterpret_cast<const RangeEntries*>(
            m_pParentWnd->SendMessage(g_msgCompileData, blocks::kRangeAsked, LPARAM(this)));
        FillRangeList();
        if (range)
            TickFromRange(*range);
    } else if (m_nMode == kFrequentBlocksMode) {
        FillFrequentList();
    }
    blocks::SelectRow(m_rangeList, 0);
    return TRUE;
}

// The tick is the row's picture, 1 for ticked and 0 for not, the same values with which
// AddBlockItems inserts its rows.
void CDlgSelectRange::SetTick(int row, bool ticked)
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = ticked ? 1 : 0;
    m_rangeList.SetItem(&item);
}

// Names are compared trimmed and without regard to case, but the row shows the name as it was
// listed.
void CDlgSelectRange::AddBlockItems(const std::vector<std::string>& ticked)
{
    std::vector<std::string> names;
    GetPublicData()->ListBlocks(0xF0 | kListBlockFiles, &names, nullptr, nullptr);
    for (const std::string& name : names) {
        const std::string trimmed = TrimBlanks(name);
        const bool tick = std::any_of(ticked.begin(), ticked.end(),
                                      [&](const std::string& key) { return kx::EqualsNoCase(key, trimmed); });
        const int row = m_rangeList.InsertItem(m_rangeList.GetItemCount(), name.c_str(), tick ? 1 : 0);
        // All block rows share this value, so only the text tells one block from another.
        m_rangeList.SetItemData(row, DWORD_PTR(int32_t(kRangeBlock)));
    }
}

void CDlgSelectRange::FillRangeList()
{
    m_rangeList.DeleteAllItems();
    for (const blocks::Classification& entry : blocks::ListClassifications(0)) {
        const int row = m_rangeList.InsertItem(m_rangeList.GetItemCount(), entry.name.c_str(), 0);
        m_rangeList.SetItemData(row, entry.marketType);
    }
    AddBlockItems({});
}

void CDlgSelectRange::FillFrequentList()
{
    m_rangeList.DeleteAllItems();
    std::vector<std::string> keys;
    ReadIniKeys(selectrange::kFrequentSection, keys, GetBlockDefPath(), GetUserBlockDefPath());
    AddBlockItems(keys);
}

// An item is ticked by an entry of the same data whose text begins with the
// item's text.
void CDlgSelectRange::TickFromRange(const RangeEntries& range)
{
    for (int row = 0; row < m_rangeList.GetItemCount(); ++row) {
        const std::string text = m_rangeList.GetItemText(row, 0);
        const DWORD_PTR data = m_rangeList.GetItemData(row);
        // The match works in one direction: an entry "ABC" ticks a row "AB" with the same data,
        // but an entry "AB" does not tick a row "ABC".
        const bool tick = std::any_of(range.begin(), range.end(), [&](const RangeEntry& entry) {
            return entry.name.size() >= text.size() && entry.name.compare(0, text.size(), text) == 0 &&
                   entry.rangeCode == static_cast<int32_t>(data);
        });
        if (tick)
            SetTick(row, true);
    }
}

// The section is cleared first because the loop writes only ticked rows; otherwise a block
// unticked now would keep its old entry.
void CDlgSelectRange::SaveFrequentBlocks()
{
    const std::string file = GetUserBlockDefPath();
    WriteIniString(selectrange::kFrequentSection, nullptr, nullptr, file);
    std::vector<std::unique_ptr<CheckedListItem>> ticked;
    m_rangeList.GetCheckedItems(ticked);
    for (const auto& entry : ticked)
        GetPublicData()->EditBlockEntry(entry->m_strText.c_str(), selectrange::kFrequentSection, file.c_str(),
                                        kWriteBlockEntry, nullptr, nullptr);
}

void CDlgSelectRange::OnOK()
{
    if (m_pParentWnd && m_nMode == kRangeMode) {
        std::vector<std::unique_ptr<CheckedListItem>> checked;
        // With nothing ticked the dialog warns and stays open, and neither the shared list nor the
        // parent is touched.
        if (m_rangeList.GetCheckedItems(checked) == 0) {
            ::MessageBox(m_hWnd, "对不起，您还没有选取分类，请重新选择！", blocks::kNoticeTitle,
                         MB_OK | MB_ICONWARNING);
            return;
        }
        RangeEntries ticked;
        for (const auto& item : checked)
            ticked.push_back({item->m_strText, static_cast<int32_t>(item->m_dwData)});
        // The shared list is rebuilt before the parent is told, so its handler can already read
        // the new stocks. The entries sent along are local to this method, and the parent must
        // copy what it wants to keep.
        BuildUniqueStockList(ticked);
        m_pParentWnd->SendMessage(g_msgCompileData, blocks::kRangeDelivered, LPARAM(&ticked));
    } else if (m_pParentWnd && m_nMode == kFrequentBlocksMode) {
        SaveFrequentBlocks();
    }
    CQuorBaseDialog::OnOK();
}
