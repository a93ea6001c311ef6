#include "CommandOperations.h"

#include "FrameSeams.h"
#include "KxChildFrame.h"
#include "KxDocTemplate.h"

#include <KxGridTable.h>
#include <KxView.h>
#include <MarketRecords.h>
#include <PublicData.h>
#include <QuorControls.h>
#include <QuorFileDialogBase.h>
#include <SettingsFiles.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <TextTools.h>
#include <ViewCutPage.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr char kDefaultImportBlock[] = "自选股";
constexpr uint16_t kTextRequestType = 0x0506;
constexpr size_t kTextRequestHead = 20;

const char* TechListSection(unsigned commandId)
{
    switch (commandId) {
    case 28775: return "趋势指标";
    case 28776: return "摆动指标";
    default: return "量仓指标";
    }
}

std::string TrimmedEnd(const char* bytes, size_t size)
{
    std::string text(bytes, strnlen(bytes, size));
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    return text;
}

}  // namespace

int FillToolButtonMenu(CQuorMenu& menu, unsigned commandId)
{
    if (commandId == kHongKongMarketsButton)
        return AppendHongKongMarketItems(menu);
    const std::string file = GetSysPath(SysPathSetting) + "TechList.ini";
    const char* section = TechListSection(commandId);
    std::vector<std::string> keys;
    ReadIniKeys(section, keys, file);
    UINT nextId = 1;
    for (const std::string& key : keys) {
        std::string value;
        if (ReadIniString(section, key.c_str(), value, file) && !value.empty())
            menu.AppendMenu(MF_STRING, nextId++, (key + "\t" + value).c_str());
    }
    return static_cast<int>(nextId - 1);
}

int AppendHongKongMarketItems(CQuorMenu& menu)
{
    auto lock = LockStockTables();
    const MarketRecord* markets[] = {GetMarketInfoOfType(0x2100), GetMarketInfoOfType(0x2200)};
    if (!markets[0] || !markets[1])
        return 0;
    if (static_cast<int>(menu.GetMenuItemCount()) + markets[0]->subMarketCount + markets[1]->subMarketCount <= 0)
        return 1;
    CPublicData* settings = GetPublicData();
    for (const MarketRecord* market : markets) {
        const int count = std::min<int>(market->subMarketCount, MarketInfoFixed::MaxSubMarkets);
        for (int i = 0; i < count; ++i) {
            const SubMarketInfo& sub = market->subMarkets[i];
            const std::string name = TrimmedEnd(sub.name, sizeof sub.name);
            if (name.empty() || sub.stockCount <= 0)
                continue;
            const int index = settings ? settings->GetSubMarketIndex(sub.marketType & 0xFFF0, sub.marketType & 0xF) : i;
            menu.AppendMenu(MF_STRING, kFirstHongKongMarketCommand + index, name.c_str());
        }
    }
    return 1;
}

std::vector<StockCodeInfo*> ParseBlockImportText(const std::string& text)
{
    std::vector<StockCodeInfo*> stocks;
    std::vector<std::string> lines;
    SplitString(text, "\r\n", lines);
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        if (SplitString(line, " ", fields) < 2)
            continue;
        StockCode code{};
        code.marketType = static_cast<uint16_t>(std::atol(fields[0].c_str()));
        std::memcpy(code.code, fields[1].data(), std::min(fields[1].size(), sizeof code.code));
        if (StockCodeInfo* stock = GetStockInfoByCode(&code, false))
            stocks.push_back(stock);
    }
    return stocks;
}

std::string ShownUserBlock(CWnd* cutPage)
{
    auto* page = dynamic_cast<CViewCutPage*>(cutPage);
    auto* table = page && page->HasTableWindow() ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
    const CKxGridTable* grid = table && table->IsGridValid() ? table->GetGrid() : nullptr;
    if (!grid || (grid->m_PageItem.value1 & kSourceMask) != kSourceUserBlock)
        return {};
    return grid->m_PageItem.GetName();
}

int ImportBlockFromText(const std::string& blockName)
{
    CQuorFileDialogBase dialog(TRUE, "txt", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "文本文件(*.txt)|*.txt||", nullptr);
    if (dialog.DoModal() != IDOK)
        return 0;
    // Read only: a read-only file imports as well as any other.
    std::string text;
    if (!kx::ReadWholeFile(dialog.GetPathName(), text)) {
        AfxMessageBox("导入板块失败, 请重试!", MB_OK);
        return 0;
    }
    if (text.empty())
        return 0;
    const std::vector<StockCodeInfo*> stocks = ParseBlockImportText(text);
    CPublicData* settings = GetPublicData();
    if (!settings)
        return 0;
    settings->SaveBlock(blockName.empty() ? kDefaultImportBlock : blockName.c_str(), 1, nullptr, &stocks, "", 0);
    return 1;
}

std::vector<uint8_t> BuildTextRequest(std::string text, uint8_t index, int16_t* outLength, int32_t value)
{
    const auto length = static_cast<uint32_t>(text.size());
    const size_t units = (length + 9 + 7) / 8;
    std::vector<uint8_t> packet(kTextRequestHead + 8 * units, 0);
    std::memcpy(packet.data(), &kTextRequestType, sizeof kTextRequestType);
    packet[2] = index;
    const auto unitCount = static_cast<uint16_t>(units);
    std::memcpy(packet.data() + 16, &unitCount, sizeof unitCount);
    std::memcpy(packet.data() + 20, &value, sizeof value);
    std::memcpy(packet.data() + 24, &length, sizeof length);
    std::memcpy(packet.data() + 28, text.data(), length);
    if (outLength)
        *outLength = static_cast<int16_t>(packet.size());
    return packet;
}

void MonthDayTime::FormatMonthDayTime(std::string& out) const
{
    out = kx::Format("%02d-%02d %02d:%02d", value / 1000000, value / 10000 % 100, value / 100 % 100, value % 100);
}

CWnd* CKxChildFrame::OpenTechPageForStock(CWnd* cutPage)
{
    auto* page = dynamic_cast<CKxView*>(cutPage ? cutPage : GetCurrentCutPage());
    const std::optional<PageItem> pageItem = page ? std::optional<PageItem>(*page->GetPageItem()) : std::nullopt;
    CKxChildFrame* opened = shellpages::OpenPageByType(-1, TRUE);
    if (!opened || opened == this)
        return nullptr;
    CWnd* openedPage = opened->GetCurrentCutPage();
    if (auto* view = dynamic_cast<CViewCutPage*>(openedPage); view && pageItem)
        view->LoadPageFile(GetStock(&pageItem->code, true));
    return openedPage;
}

int CKxChildFrame::SwitchCutPageKind(CWnd* window)
{
    auto* page = dynamic_cast<CViewCutPage*>(window ? window : GetCurrentView());
    return page ? page->SwitchPageKind(page->GetPageKind(nullptr), page) : 0;
}

int CStringEqualsText(const std::string* text, const char* const* other)
{
    if (!text || !other || !*other)
        return 0;
    return *text == *other ? 1 : 0;
}
