// Hot keys that step a cut page to a neighbouring page: the chart-page cycle
// of the index charts and the page sets of the two exchanges.
#include "ViewCutPage.h"

#include "TableBaseWndDetail.h"

#include <ConfiguredLinks.h>
#include <ExchangeRecords.h>
#include <KxChildFrame.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <cstdio>

#include <algorithm>
#include <array>
#include <span>

namespace cutpagehotkeys {

constexpr std::array<int32_t, 11> kChartPageCycle = {16, 17, 19, 20, 24, 25, 26, 28, 29, 33, 34};
constexpr std::array<int32_t, 5> kShanghaiPageSet = {17, 18, 21, 22, 23};
constexpr std::array<int32_t, 5> kShenzhenPageSet = {26, 27, 30, 31, 32};
constexpr int32_t kSortFieldReportKind = 272;

bool IsIndexChartKind(int32_t kind) { return kind >= 16 && kind <= 34; }
bool IsTableKind(int32_t kind) { return kind >= 130 && kind <= 153; }

// The member after (or before) kind, wrapping; a kind between members steps
// to the nearest one in that direction.
int32_t StepInCycle(std::span<const int32_t> cycle, int32_t kind, bool forward)
{
    if (forward) {
        const auto next = std::upper_bound(cycle.begin(), cycle.end(), kind);
        return next == cycle.end() ? cycle.front() : *next;
    }
    const auto first = std::lower_bound(cycle.begin(), cycle.end(), kind);
    return first == cycle.begin() ? cycle.back() : *(first - 1);
}

std::span<const int32_t> PageSetOf(uint16_t marketType)
{
    if (marketType >= 0x1100 && marketType <= 0x110F)
        return kShanghaiPageSet;
    if (marketType >= 0x1200 && marketType <= 0x120F)
        return kShenzhenPageSet;
    return {};
}

constexpr int kStockInfoCommand = 30224;
constexpr int kInfoLinkSameBrowser = 4115;
constexpr int32_t kInfoPageKind = 80;
constexpr int32_t kInfoPageParameter = 96;
constexpr int32_t kHandled = 1024;

// The link is written by the user: only "%s" is the code, any other "%" is
// text, so the value can never act as a format of its own.
std::string InsertCode(const std::string& link, const std::string& code)
{
    std::string out;
    for (size_t i = 0; i < link.size(); ++i) {
        if (link[i] == '%' && i + 1 < link.size() && link[i + 1] == 's') {
            out += code;
            ++i;
        } else {
            out += link[i];
        }
    }
    return out;
}

// Futures are keyed by their product prefix, other securities by their code.
std::string StockInfoKey(const StockCode& code)
{
    if (code.marketType < 0x4000 || code.marketType > 0x4FFF)
        return code.GetCodeString();
    char prefix[8] = {};
    CViewCutPage::GetCodePrefix(&code, prefix, 0);
    return prefix;
}

}  // namespace cutpagehotkeys

// End and Home only concern the sort-field report.
int32_t CViewCutPage::OnHotKeyAction10(void*) { return m_pageItem.value0 == cutpagehotkeys::kSortFieldReportKind; }
int32_t CViewCutPage::OnHotKeyAction11(void*) { return m_pageItem.value0 == cutpagehotkeys::kSortFieldReportKind; }

int32_t CViewCutPage::OnHotKeyNextChartPage(void* context) { return StepChartPage(static_cast<CKxView*>(context), true); }
int32_t CViewCutPage::OnHotKeyPrevChartPage(void* context)
{
    return StepChartPage(static_cast<CKxView*>(context), false);
}

int32_t CViewCutPage::StepChartPage(CKxView* from, bool forward)
{
    using namespace cutpagehotkeys;
    const int32_t kind = (from ? from : this)->GetPageItem()->value0;
    if (IsIndexChartKind(kind)) {
        const int32_t next = StepInCycle(kChartPageCycle, kind, forward);
        const StockCodeInfo* index = GetIndexStock(next);
        if (!index)
            return 0;
        m_pageItem.value0 = next;
        m_pageItem.code = index->code;
        return 1;
    }
    if (IsTableKind(kind))
        return 0;
    return kind == kSortFieldReportKind ? 1 : 0;
}

int32_t CViewCutPage::OnHotKeyNextPageOfSet(void* context)
{
    return StepPageOfSet(static_cast<CKxView*>(context), true);
}

int32_t CViewCutPage::OnHotKeyPrevPageOfSet(void* context)
{
    auto* from = static_cast<CKxView*>(context);
    // Stepping back needs the view it starts from, one that allows it.
    if (!from || from->TestViewFlags(0x10000))
        return 0;
    return StepPageOfSet(from, false);
}

int32_t CViewCutPage::StepPageOfSet(CKxView* from, bool forward)
{
    using namespace cutpagehotkeys;
    const PageItem* source = (from ? from : this)->GetPageItem();
    if (!IsIndexChartKind(source->value0))
        return 0;
    const std::span<const int32_t> set = PageSetOf(source->code.marketType);
    const int32_t kind = m_pageItem.value0;
    const auto member = std::find(set.begin(), set.end(), kind);
    if (member == set.end())
        return 0;
    const auto position = member - set.begin();
    const auto count = static_cast<std::ptrdiff_t>(set.size());
    m_pageItem.value0 = set[static_cast<size_t>((position + (forward ? 1 : count - 1)) % count)];
    return m_pageItem.value0 != kind ? 1 : 0;
}

BOOL CViewCutPage::GetStockInfoLink(const StockCodeInfo& stock, int& linkType, std::string& link)
{
    char section[16];
    std::snprintf(section, sizeof section, "%hx-F10", static_cast<unsigned short>(stock.code.marketType & 0xF000));
    const std::string value = ReadProfileStringGrow(section, cutpagehotkeys::StockInfoKey(stock.code).c_str(), "",
                                                    GetAdvanceFilePath().c_str());
    if (value.empty())
        return FALSE;
    const size_t bar = value.find('|');
    linkType = bar == std::string::npos ? 0 : GetLinkType(value.substr(0, bar));
    link = cutpagehotkeys::InsertCode(bar == std::string::npos ? value : value.substr(bar + 1),
                                      stock.code.GetCodeString());
    return TRUE;
}

int32_t CViewCutPage::OnHotKeyStockInfo(void*)
{
    using namespace cutpagehotkeys;
    const StockCodeInfo* stock = GetCurrentStock();
    if (!stock)
        return 0;
    CKxChildFrame* frame = GetParentChildFrame();
    int linkType = 0;
    std::string link;
    if (GetStockInfoLink(*stock, linkType, link)) {
        DragDataRecord record;
        record.command = linkType;
        record.SetText(link);
        if (frame)
            frame->SendMessage(g_msgCompileDragData, kInfoLinkSameBrowser, reinterpret_cast<LPARAM>(&record));
        return kHandled;
    }
    std::string pageName;
    if (GetPageFileName(&stock->code, kStockInfoCommand, pageName) && frame) {
        frame->OpenPageByName(pageName, &stock->code);
        return kHandled;
    }
    PageItem item = m_pageItem;
    item.value0 = kInfoPageKind;
    item.value1 = kInfoPageParameter;
    item.code = stock->code;
    if (CKxView* shown = ShowInfoPage(&item))
        shown->RequestAll();
    return kHandled;
}

BOOL CViewCutPage::DetailItemForKey(CKxView* from, UINT key, PageItem& item)
{
    CKxView* source = from ? from : this;
    const StockCodeInfo* stock = source->GetCurrentStock();
    if (!stock) {
        CKxChildFrame* frame = GetParentChildFrame();
        source = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
        stock = source ? source->GetCurrentStock() : nullptr;
    }
    if (!source)
        return FALSE;
    item = *source->GetPageItem();
    if (stock)
        item.code = stock->code;
    return DetailKindForKey(&item, key) != 0;
}

int32_t CViewCutPage::OnHotKeyTradeDetail(void* context, int32_t)
{
    PageItem item{};
    if (DetailItemForKey(static_cast<CKxView*>(context), VK_F1, item))
        OpenReportOrDetailPage(&item, 26023, TRUE);
    return cutpagehotkeys::kHandled;
}

int32_t CViewCutPage::OnHotKeyPriceTable(void* context, int32_t)
{
    PageItem item{};
    // A detail view in a splitter shows the price table in place.
    if (DetailItemForKey(static_cast<CKxView*>(context), VK_F2, item))
        ShowInDetailPage(&item, 26023, TRUE);
    return cutpagehotkeys::kHandled;
}
