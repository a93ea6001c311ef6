/*
 * Gives the block dialogs shared access to block files, stock tables, settings and the page frame
 * around them. Calls to the frame go through a process-wide set of hooks, and a missing hook or
 * frame turns them into no action or a zero result. The stock readers return plain pointers to
 * records they do not own. The list helpers at the end work together: PrepareColumn comes before
 * the rows are filled, SelectRow after.
 */
#include "BlockServices.h"

#include "BlockLists.h"
#include "MainDataManager.h"
#include "PublicData.h"
#include "SettingsFiles.h"

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>

#include <BlockFile.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <algorithm>

namespace {

constexpr char kColumnGroupSection[] = "报表TAB对应的抬头";
constexpr char kBadBlockName[] = "板块名称不能含有路径符号、控制字符或\"=\"，也不能以\"[\"开头!";
constexpr uint16_t kBlockMarketType = 0x1400;
constexpr uint16_t kHiddenClass = 0xF000;
// The class is the top four bits of a 16-bit market type, which gives 16 possible values.
constexpr uint16_t kClassCount = 16;

}  // namespace

// Created on first use and returned by reference, so the installer writes into the same object
// that the readers test.
BlockHostHooks& GetBlockHostHooks()
{
    static BlockHostHooks hooks;
    return hooks;
}

namespace blocks {

CWnd* ActiveChildFrame()
{
    const auto& hook = GetBlockHostHooks().activeChildFrame;
    // Calling an empty std::function throws, so the hook is tested first.
    return hook ? hook() : nullptr;
}

// In a settings file "=" ends the key and a leading "[" starts a section, so a name with either
// could not be read back as a key.
bool IsAcceptableBlockName(const std::string& name)
{
    return IsSafeFileName(name) && name.find('=') == std::string::npos && name.front() != '[';
}

void WarnUnacceptableBlockName(CWnd* owner)
{
    ::MessageBox(owner ? owner->GetSafeHwnd() : HWND(), kBadBlockName, kNoticeTitle, MB_OK | MB_ICONWARNING);
}

std::vector<StockCodeInfo*> ReadBlockStocks(const std::string& name)
{
    std::vector<StockCodeInfo*> stocks;
    if (!name.empty())
        GetPublicData()->LoadBlockFile(&stocks, name.c_str(), false, nullptr, nullptr, nullptr);
    return stocks;
}

std::vector<StockCodeInfo*> StocksOfPageItem(const PageItem& item)
{
    std::vector<StockCodeInfo*> stocks;
    int count = 0;
    if (CMainDataManager* manager = GetMainDataManager())
        manager->CollectStocks(&item, count, &stocks, nullptr);
    return stocks;
}

// An entry with nothing but a market type set stands for the whole sub-market.
std::vector<StockCodeInfo*> StocksOfMarketType(uint16_t marketType)
{
    PageItem item{};
    item.Clear();
    item.code.marketType = marketType;
    return StocksOfPageItem(item);
}

std::vector<Classification> ListClassifications(uint16_t classFilter)
{
    std::vector<Classification> out;
    // Held until the function returns, because the market records are read through pointers. The
    // result holds copies of the names and can be used after the lock is gone.
    auto lock = LockStockTables();
    for (uint16_t marketClass = 0; marketClass < kClassCount; ++marketClass) {
        // Class 4 becomes 0x4000, for example, and class 15 becomes 0xF000, which is skipped. A
        // filter of 0 lets the other classes through.
        const uint16_t classType = uint16_t(marketClass << 12);
        if (classType == kHiddenClass || (classFilter && MarketType::ClassOf(classFilter) != classType))
            continue;
        std::vector<MarketRecord*> markets;
        GetMarketsOfClass(classType, markets);
        for (const MarketRecord* market : markets) {
            if (!market || market->groupKey == kBlockMarketType)
                continue;
            // The second bound keeps a count larger than the array from reading past its end.
            for (int i = 0; i < market->subMarketCount && i < MarketInfoFixed::MaxSubMarkets; ++i) {
                const SubMarketInfo& sub = market->subMarkets[i];
                // The name field may be filled to its last byte without a terminator, so the
                // length is limited to the field.
                const std::string name = TrimBlanks(std::string(sub.name, strnlen(sub.name, sizeof sub.name)));
                if (!name.empty() && sub.stockCount > 0)
                    out.push_back({name, sub.marketType});
            }
        }
    }
    return out;
}

void NotifyUserBlocksChanged()
{
    if (CWnd* frame = ActiveChildFrame())
        frame->SendMessage(g_msgDownloadKx, kUserBlocksChanged, 0);
}

// SendMessage returns only after the frame has handled the message, so the record may live on the
// caller's stack.
LRESULT SendDragDataToFrame(WPARAM kind, DragDataRecord& record)
{
    CWnd* frame = ActiveChildFrame();
    return frame ? frame->SendMessage(g_msgCompileDragData, kind, LPARAM(&record)) : 0;
}

std::string ReadBlockColumnGroup(const std::string& block)
{
    std::string group;
    ReadIniString(kColumnGroupSection, block.c_str(), group);
    return group;
}

void WriteBlockColumnGroup(const std::string& block, const std::string& group)
{
    WritePrivateProfileString(kColumnGroupSection, block.c_str(), group.c_str(), GetMainSettingsFile().c_str());
}

int UpdateBlockFile(const std::string& name, int operation, const std::vector<StockCodeInfo*>* stocks,
                    const std::string& category, bool systemFile)
{
    return GetPublicData()->SaveBlock(name.c_str(), operation, nullptr, stocks, category.c_str(), systemFile ? 1 : 0);
}

// The file is a four-byte mark followed by StockCode records without gaps. Working on the raw
// records keeps codes that the stock tables do not know.
bool RemoveBlockMember(const std::string& name, const StockCode& code)
{
    const std::string path = GetBlockFilePath(name);
    std::string bytes;
    if (path.empty() || !kx::ReadWholeFile(path, bytes) || bytes.size() < sizeof(uint32_t) ||
        kx::ReadAt<uint32_t>(bytes.data(), 0) != kBlockFileMark)
        return false;
    std::string kept = bytes.substr(0, sizeof(uint32_t));
    // A trailing piece shorter than one record is not copied.
    for (size_t at = sizeof(uint32_t); at + sizeof(StockCode) <= bytes.size(); at += sizeof(StockCode))
        if (kx::ReadAt<StockCode>(bytes.data(), at) != code)
            kept.append(bytes, at, sizeof(StockCode));
    // Equal sizes mean nothing was dropped, so the file is left untouched and the result is true;
    // true therefore does not prove that the code was listed.
    return kept.size() == bytes.size() || kx::ReplaceFileAtomically(path, kept);
}

std::string NameCut(const StockCodeInfo& stock, size_t bytes)
{
    return kx::Truncate(stock.GetName(), bytes);
}

void PrepareColumn(CListCtrl& list)
{
    CRect client;
    // A width of 0 is taken as "no column yet", so a second call adds none. A client width of 200
    // gives a column of 196; very narrow lists get 40.
    list.GetClientRect(&client);
    if (list.GetColumnWidth(0) == 0)
        list.InsertColumn(0, "", LVCFMT_LEFT, std::max(client.Width() - 4, 40));
}

// Out-of-range rows are ignored, so callers can ask for row 0 of an empty list. Row -1 addresses
// every row and clears the old selection first. The selection mark is set as well because some
// dialogs read the mark instead of the selected state.
void SelectRow(CListCtrl& list, int row)
{
    if (row < 0 || row >= list.GetItemCount())
        return;
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(row);
    list.EnsureVisible(row, FALSE);
}

int SelectedRow(const CListCtrl& list)
{
    return list.GetNextItem(-1, LVNI_SELECTED);
}

std::vector<std::string> KeysOf(const char* section, const std::string& file)
{
    std::vector<std::string> keys;
    ReadIniKeys(section, keys, file);
    keys.erase(std::remove(keys.begin(), keys.end(), std::string()), keys.end());
    return keys;
}

}  // namespace blocks
