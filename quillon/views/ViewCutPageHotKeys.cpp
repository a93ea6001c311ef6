// Hot keys that step a cut page to a neighbouring page: the chart-page cycle
// of the index charts and the page sets of the two exchanges.
#include "ViewCutPage.h"

#include "TableBaseWndDetail.h"

#include <BlockLists.h>
#include <ChartServices.h>
#include <ConfiguredLinks.h>
#include <GridTableKeys.h>
#include <PageServices.h>
#include <PublicData.h>
#include <StockLookups.h>
#include <ExchangeRecords.h>
#include <PageFrame.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <array>
#include <span>

namespace cutpagehotkeys {

// Must stay in ascending order, because StepInCycle searches it by halving.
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
    // Forward, 18 steps to 19 although it is no member, and 34 wraps to 16.
    if (forward) {
        const auto next = std::upper_bound(cycle.begin(), cycle.end(), kind);
        return next == cycle.end() ? cycle.front() : *next;
    }
    // lower_bound stops at kind itself or the first member above it, so the one before is the step
    // back: 18 gives 17, and 16 wraps to 34.
    const auto first = std::lower_bound(cycle.begin(), cycle.end(), kind);
    return first == cycle.begin() ? cycle.back() : *(first - 1);
}

std::span<const int32_t> PageSetOf(uint16_t marketType)
{
    // The low digit of the market type is free, so 0x1100 to 0x110F share a set. Any other market
    // outside the two ranges gets an empty span, which StepPageOfSet takes as no match.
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
    // With code 600000, "a%s%d" becomes "a600000%d". There is no escape: in "%%s" the first sign
    // is copied and the second starts the placeholder.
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
    // Only class 0x4000 counts as futures here; a type of class 0x5000 uses its full code.
    if (code.marketType < 0x4000 || code.marketType > 0x4FFF)
        return code.GetCodeString();
    char prefix[8] = {};
    CViewCutPage::GetCodePrefix(&code, prefix, 0);
    return prefix;
}

// The key handler hands its actions the focused page view; the chart-page
// interface is a second base of the view, so the pointer is converted from
// the view's own type.
CKxView* FocusedView(void* context) { return static_cast<CViewCutPage*>(context); }

}  // namespace cutpagehotkeys

// End and Home (the eleventh and twelfth actions) only concern the sort-field report.
int32_t CViewCutPage::OnHotKeyAction11(void*) { return m_pageItem.value0 == cutpagehotkeys::kSortFieldReportKind; }
int32_t CViewCutPage::OnHotKeyAction12(void*) { return m_pageItem.value0 == cutpagehotkeys::kSortFieldReportKind; }

int32_t CViewCutPage::OnHotKeyNextChartPage(void* context)
{
    return StepChartPage(cutpagehotkeys::FocusedView(context), true);
}
int32_t CViewCutPage::OnHotKeyPrevChartPage(void* context)
{
    return StepChartPage(cutpagehotkeys::FocusedView(context), false);
}

int32_t CViewCutPage::StepChartPage(CKxView* from, bool forward)
{
    using namespace cutpagehotkeys;
    // The kind is read from the focused view, but the step is written to this view's item.
    const int32_t kind = (from ? from : this)->GetPageItem()->value0;
    if (IsIndexChartKind(kind)) {
        const int32_t next = StepInCycle(kChartPageCycle, kind, forward);
        const StockCodeInfo* index = GetIndexStock(next);
        // The lookup comes before either field is written, so a kind without an index leaves the
        // item as it was.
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
    return StepPageOfSet(cutpagehotkeys::FocusedView(context), true);
}

int32_t CViewCutPage::OnHotKeyPrevPageOfSet(void* context)
{
    auto* from = cutpagehotkeys::FocusedView(context);
    // Stepping back needs the view it starts from, one that allows it.
    if (!from || from->TestViewFlags(0x10000))
        return 0;
    return StepPageOfSet(from, false);
}

int32_t CViewCutPage::StepPageOfSet(CKxView* from, bool forward)
{
    using namespace cutpagehotkeys;
    // The focused view's security chooses the exchange's set, while the position in it comes from
    // this view's own kind. A kind outside the set, or an empty set, ends with 0 before the
    // remainder by count is taken.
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
    // Adding count - 1 steps back without a negative remainder. From 17 in the Shanghai set,
    // position 0 gives (0 + 4) % 5 = 4, which is 23; forward from 23 gives position 0, which is
    // 17.
    m_pageItem.value0 = set[static_cast<size_t>((position + (forward ? 1 : count - 1)) % count)];
    return m_pageItem.value0 != kind ? 1 : 0;
}

BOOL CViewCutPage::GetStockInfoLink(const StockCodeInfo& stock, int& linkType, std::string& link)
{
    char section[16];
    // The section is named by market class: type 0x1101 reads from "1000-F10".
    std::snprintf(section, sizeof section, "%hx-F10", static_cast<unsigned short>(stock.code.marketType & 0xF000));
    const std::string value = ReadProfileStringGrow(section, cutpagehotkeys::StockInfoKey(stock.code).c_str(), "",
                                                    GetAdvanceFilePath().c_str());
    if (value.empty())
        return FALSE;
    // The value is a link type, a bar and the link. Only the first bar splits, so later ones stay
    // in the link; without a bar the type is 0 and the whole value is the link.
    const size_t bar = value.find('|');
    linkType = bar == std::string::npos ? 0 : GetLinkType(value.substr(0, bar));
    link = cutpagehotkeys::InsertCode(bar == std::string::npos ? value : value.substr(bar + 1),
                                      stock.code.GetCodeString());
    return TRUE;
}

// Three sources are tried in turn: the configured link, a registered page file of the style's
// name, and the built-in information page. The first that serves ends the key, and 0 comes back
// just when there is no current security.
int32_t CViewCutPage::OnHotKeyStockInfo(void*)
{
    using namespace cutpagehotkeys;
    const StockCodeInfo* stock = GetCurrentStock();
    if (!stock)
        return 0;
    CPageFrame* frame = GetParentChildFrame();
    int linkType = 0;
    std::string link;
    if (GetStockInfoLink(*stock, linkType, link)) {
        DragDataRecord record;
        record.command = linkType;
        record.SetText(link);
        // SendMessage returns after the frame is done with the message, so the local record
        // outlives its use; a posted message would find it gone.
        if (frame)
            frame->SendMessage(g_msgCompileDragData, kInfoLinkSameBrowser, reinterpret_cast<LPARAM>(&record));
        return kHandled;
    }
    std::string pageName;
    // A fresh install registers no page files: the built-in information page
    // serves then, with no message about the missing page.
    const ViewHostHooks& hooks = GetViewHostHooks();
    if (GetPageFileName(&stock->code, kStockInfoCommand, pageName) && frame && hooks.pageFileRegistered &&
        hooks.pageFileRegistered(pageName)) {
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

BOOL CViewCutPage::DetailSourceItem(CKxView* from, PageItem& item)
{
    CKxView* source = from ? from : this;
    const StockCodeInfo* stock = source->GetCurrentStock();
    // Without a security in the focused view, the frame's current cut page takes its place. If
    // that has none either, its item is still returned with the code it holds. FALSE means there
    // is no page to read from.
    if (!stock) {
        CPageFrame* frame = GetParentChildFrame();
        source = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
        stock = source ? source->GetCurrentStock() : nullptr;
    }
    if (!source)
        return FALSE;
    item = *source->GetPageItem();
    if (stock)
        item.code = stock->code;
    return TRUE;
}

void CViewCutPage::RunDetailKey(UINT key, PageItem item)
{
    if (!DetailKindForKey(&item, key))
        return;
    // A detail view in a splitter shows the price table in place.
    if (key == VK_F2)
        ShowInDetailPage(&item, 26023, TRUE);
    else
        OpenReportOrDetailPage(&item, 26023, TRUE);
}

int32_t CViewCutPage::OnHotKeyTradeDetail(void* context, int32_t)
{
    if (PageItem item{}; DetailSourceItem(cutpagehotkeys::FocusedView(context), item))
        RunDetailKey(VK_F1, item);
    return cutpagehotkeys::kHandled;
}

int32_t CViewCutPage::OnHotKeyPriceTable(void* context, int32_t)
{
    if (PageItem item{}; DetailSourceItem(cutpagehotkeys::FocusedView(context), item))
        RunDetailKey(VK_F2, item);
    return cutpagehotkeys::kHandled;
}

// ---------------------------------------------------------------- index leads, toggle, own block, periods

namespace cutpagehotkeys {

constexpr int32_t kPageWithoutSecurity = 1;
constexpr int32_t kKLineKind = 105;
constexpr int32_t kIndexKLineKind = 36;
constexpr int32_t kMinuteKind = 96;
constexpr int32_t kIndexChartOfIndex = 40;
constexpr int32_t kReportKind = 130;
constexpr int kDailyPeriod = 6;
constexpr int32_t kMinuteFigure = 48;
constexpr UINT kMinutePageCommand = 30223;
constexpr uint32_t kMultiBigQuote = 256;
constexpr int32_t kSplitterTook = 240;

// The parameter word of a chart kind with a new period: the high byte of
// each half stays; the period takes the low byte of the low half, and the
// high half's low byte becomes 3, or the whole high half 1 when linked.
int32_t WithChartPeriod(int32_t word, int period, bool linked)
{
    // With period 6, 0x12345678 becomes 0x12035606 unlinked and 0x00015606 linked, where the old
    // high half is lost.
    uint32_t value = (static_cast<uint32_t>(word) & 0xFF00FF00u) | (static_cast<uint32_t>(period) & 0xFF);
    value = linked ? ((value & 0xFFFFu) | 0x10000u) : (value | 0x30000u);
    return static_cast<int32_t>(value);
}

bool IsIndex(const StockCodeInfo* stock) { return stock && IsMarketKind0OrE(stock->code.marketType); }

void SetItemName(PageItem& item, const std::string& name)
{
    // Clearing first and copying one byte less than the array keeps a zero at the end; a longer
    // name is cut.
    std::memset(item.name, 0, sizeof item.name);
    std::strncpy(item.name, name.c_str(), sizeof item.name - 1);
}

// A block report item: the block's name, user or system list, market word + 1.
void MakeBlockReport(PageItem& item, const std::string& name, const StockCode* code)
{
    CPublicData* data = GetPublicData();
    SetItemName(item, name);
    item.value0 = kReportKind;
    item.value1 = data && data->IsBlockName(name) ? 0x8300 : 0x8200;
    if (code)
        item.code = *code;
    // The step up comes after the copy, which would overwrite it. A block of market 0x1400 is thus
    // reported with 0x1401.
    ++item.code.marketType;
}

// The page item the page registry keeps for a keyboard-wizard number.
bool QuickPage(int number, PageItem& item)
{
    // Fills the kind, the parameter and the market and leaves the rest, so callers start from a
    // zeroed item. If the number has no page, the item is not touched.
    QuickPageItem quick;
    if (!GetQuickPageItem(&quick, number))
        return false;
    item.value0 = quick.kind;
    item.value1 = quick.value;
    item.code.marketType = static_cast<uint16_t>(quick.marketType);
    return true;
}

}  // namespace cutpagehotkeys

int32_t CViewCutPage::RunLeadKey(UINT key, UINT command)
{
    using namespace cutpagehotkeys;
    // A linked view passes the key to the technical page, which handles it as its own. The check
    // against this keeps the view from sending the key to itself; without another view the command
    // runs here.
    if (IsLinked()) {
        CPageFrame* tech = OpenPageByType(-1, TRUE);
        auto* view = tech ? dynamic_cast<CViewCutPage*>(tech->GetCurrentCutPage()) : nullptr;
        if (view && view != this) {
            view->SendMessage(WM_KEYDOWN, key, 0);
            return kHandled;
        }
    }
    if (m_pageItem.value0 == kPageWithoutSecurity)
        return 0;
    OnIndexChartCommand(command);
    return kHandled;
}

int32_t CViewCutPage::OnHotKeyShanghaiLead(void*) { return RunLeadKey(VK_F3, 28467); }
int32_t CViewCutPage::OnHotKeyShenzhenLead(void*) { return RunLeadKey(VK_F4, 28476); }

int32_t CViewCutPage::OnHotKeyToggleTrendDaily(void*)
{
    using namespace cutpagehotkeys;
    PageItem& item = m_pageItem;
    const int32_t kind = item.value0;
    const bool linked = IsLinked() != FALSE;
    // Index charts and the index K-line (36) swap with each other, and so do the minute chart (96)
    // and the K-line (105). Kinds 24, 33 and 34 are left out of the ranges and end in the final 0.
    if ((kind >= 16 && kind <= 23) || (kind >= 25 && kind <= 32) || kind == kIndexChartOfIndex) {
        item.value0 = kIndexKLineKind;
        item.value1 = WithChartPeriod(item.value1, kDailyPeriod, linked);
    } else if (kind == kIndexKLineKind) {
        // The K-line kind does not tell which index chart it came from, so the kind is found again
        // from the security.
        item.value0 = GetIndexKind(&item.code);
        item.value1 &= ~0xFF;
    } else if (kind == 80 || kind == kKLineKind || kind == 114 || kind == 116) {
        item.value0 = kMinuteKind;
        item.value1 = (item.value1 & ~0xFF) | kMinuteFigure;
    } else if (kind == kMinuteKind) {
        item.value0 = kKLineKind;
        item.value1 = WithChartPeriod(item.value1, kDailyPeriod, linked);
    } else if (kind == kSortFieldReportKind && TestMultiOption(kMultiBigQuote)) {
        SendMessage(WM_COMMAND, kMinutePageCommand, 0);
        return -1;
    } else {
        return 0;
    }
    if (const StockCodeInfo* stock = GetCurrentStock())
        item.code = stock->code;
    return 1;
}

int32_t CViewCutPage::OnHotKeyOwnBlock(void*)
{
    using namespace cutpagehotkeys;
    if (m_pageItem.value0 == kPageWithoutSecurity)
        return kHandled;
    CPublicData* data = GetPublicData();
    std::string name = data ? data->GetSelfBlockName() : std::string();
    if (name.empty())
        name = "自选板块";
    // The report opens from a copy, so this view's item keeps its kind and market.
    PageItem item = m_pageItem;
    MakeBlockReport(item, name, nullptr);
    OpenReportOrDetailPage(&item, 0, TRUE);
    return kHandled;
}

int32_t CViewCutPage::ShowPeriod(int period)
{
    using namespace cutpagehotkeys;
    m_pageItem.value0 = kKLineKind;
    m_pageItem.value1 = WithChartPeriod(m_pageItem.value1, period, IsLinked() != FALSE);
    const StockCodeInfo* stock = GetCurrentStock();
    if (stock)
        m_pageItem.code = stock->code;
    return stock ? 1 : 0;
}

int32_t CViewCutPage::OnHotKeyPrevPeriod(void*, UINT, UINT)
{
    // From the minute chart the key leads to the 1-minute period; from any other kind PrevPeriod
    // chooses.
    ShowPeriod(m_pageItem.value0 == cutpagehotkeys::kMinuteKind ? kPeriod1Min : PrevPeriod(-1));
    return 1;
}

int32_t CViewCutPage::OnHotKeyNextPeriod(void* context, UINT repeatCount, UINT keyFlags)
{
    // From the minute chart the next step is the daily K-line, which the toggle already produces.
    if (m_pageItem.value0 == cutpagehotkeys::kMinuteKind)
        return OnHotKeyToggleTrendDaily(context);
    // A splitter that passes the key back names the period itself.
    const bool named = repeatCount == g_msgQuorParentMsg && keyFlags != 0;
    return ShowPeriod(named ? static_cast<int>(keyFlags) : NextPeriod(-1));
}

// ---------------------------------------------------------------- keyboard wizard

int32_t CViewCutPage::PassKeyToSplitter(UINT key)
{
    // The parent's answer is returned, nonzero meaning that it took the key. The record can be a
    // local because SendMessage waits for that answer.
    ParentKeyRecord record;
    record.words[1] = WM_KEYDOWN;
    record.words[2] = static_cast<int32_t>(key);
    return GetParent() ? static_cast<int32_t>(GetParent()->SendMessage(g_msgQuorParentMsg,
                                                                        reinterpret_cast<WPARAM>(this),
                                                                        reinterpret_cast<LPARAM>(&record)))
                       : 0;
}

int32_t CViewCutPage::OnHotKeyAction10(void* context)
{
    if (GetKeyState(VK_CONTROL) < 0)
        return 0;
    // This refers to the shared choice, so text and security are copied before the action runs,
    // and the choice is cleared once it is done.
    const DragDataRecord& record = GetChosenObject();
    const std::string text(record.text, strnlen(record.text, sizeof record.text));
    const StockCode chosen = record.stock;
    const int32_t result = RunWizardText(text, chosen, context);
    SetChosenObject(nullptr);
    return result;
}

int32_t CViewCutPage::RunWizardText(const std::string& text, const StockCode& chosen, void* context)
{
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // The number of digits decides: "6" opens quick page 6, "06" runs number 6 (the own block),
    // and "600000" is looked up as a security.
    if (digits && text.size() == 1) {
        if (text == "0") {
            OpenPageByType(30331, TRUE);
            return 30331;
        }
        PageItem item{};
        if (!cutpagehotkeys::QuickPage(text[0] - '0', item))
            return 0;
        OpenReportOrDetailPage(&item, 0, TRUE);
        return 6;
    }
    if (digits && (text.size() == 2 || text.size() == 4))
        return RunWizardNumber(std::atoi(text.c_str()), context);
    return ShowWizardSecurity(text, chosen);
}

int32_t CViewCutPage::RunWizardNumber(int number, void* context)
{
    using namespace cutpagehotkeys;
    // For numbers 5 and 8 a linked view inside a splitter asks the splitter first; an answer of 0
    // lets the view act itself.
    const bool splitLinked = IsLinked() && IsInSplitter();
    switch (number) {
    case 1: return 241;
    case 2: return 242;
    case 3: return OnHotKeyShanghaiLead(context);
    case 4: return OnHotKeyShenzhenLead(context);
    case 5: return splitLinked && PassKeyToSplitter(VK_F5) ? kSplitterTook : OnHotKeyToggleTrendDaily(context);
    case 6: return OnHotKeyOwnBlock(context);
    case 7: return OnHotKeyPrevPeriod(context, 0, 0);
    case 8: return splitLinked && PassKeyToSplitter(VK_F8) ? kSplitterTook : OnHotKeyNextPeriod(context, 0, 0);
    case 10: return OnHotKeyStockInfo(context);
    default: break;
    }
    if (number >= 51 && number <= 58) {
        std::vector<std::string> blocks;
        if (CPublicData* data = GetPublicData())
            data->ListBlocks(0xF0 | kListUserBlocks, &blocks, nullptr, nullptr);
        // 51 is the first listed user block, so 53 takes entry 2. A number past the end of the
        // list, or a block without a name, changes nothing.
        const size_t entry = static_cast<size_t>(number - 51);
        if (entry >= blocks.size() || blocks[entry].empty())
            return 0;
        MakeBlockReport(m_pageItem, blocks[entry], nullptr);
        return 1;
    }
    PageItem item{};
    if (!QuickPage(number, item))
        return 0;
    if ((number >= 60 && number <= 69) || number == 31) {
        OpenReportOrDetailPage(&item, 0, TRUE);
        return 66;
    }
    if (number >= 71 && number <= 76) {
        if (CKxView* shown = ShowInfoPage(&item))
            shown->RequestAll();
        return 76;
    }
    // Two-digit and four-digit numbers share the range: 8123 / 100 is 81.
    if ((number >= 80 && number <= 89) || (number / 100 >= 80 && number / 100 <= 89)) {
        // A ranking page that could not be laid out is not reported as shown.
        return ShowCombinedRankingPage(&item) ? 86 : 0;
    }
    return 1;
}

int32_t CViewCutPage::ShowWizardSecurity(const std::string& text, const StockCode& chosen)
{
    using namespace cutpagehotkeys;
    // A picked security is looked up directly if it has a market type. Failing that, the text is
    // tried as a code and then as a name, so a text that fits both gives the code's security.
    const StockCodeInfo* stock = chosen.marketType ? ::GetStock(&chosen, false) : nullptr;
    if (!stock)
        stock = GetStockByCodeText(text.c_str(), 0, LookupByCode | LookupNoDefault, false);
    if (!stock)
        stock = GetStockByCodeText(text.c_str(), 0, LookupByName | LookupNoDefault, false);
    if (!stock)
        return 0;
    PageItem& item = m_pageItem;
    const uint16_t marketType = stock->code.marketType;
    // A security of these types stands for a block, so this view's item turns into that block's
    // report.
    if (marketType >= 0x1400 && marketType <= 0x140F) {
        MakeBlockReport(item, stock->GetName(), &stock->code);
        return 1;
    }
    const bool index = IsIndex(stock);
    const int32_t kind = item.value0;
    // The whole parameter word becomes 48, unlike in the toggle, which keeps the upper bytes.
    const auto toMinute = [&] {
        item.value0 = kMinuteKind;
        item.value1 = kMinuteFigure;
    };
    // The information page and the report open from a copy and return codes of their own, so this
    // view's item stays as it is.
    if (kind == 80) {
        PageItem info = item;
        info.code = stock->code;
        info.value1 = kInfoPageParameter;
        if (CKxView* shown = ShowInfoPage(&info))
            shown->RequestAll();
        return item.value1 == 28490 ? 28490 : 71;
    }
    if (kind == kReportKind) {
        PageItem report = item;
        report.code = stock->code;
        OpenReportOrDetailPage(&report, 0, TRUE);
        return 6;
    }
    // The chart keeps its family where the new security allows: kind 36 goes to 105 for a stock,
    // 105 goes to 36 for an index, and 96 becomes the index's own chart kind.
    if (kind == kIndexKLineKind) {
        item.value0 = index ? kIndexKLineKind : kKLineKind;
    } else if (kind == kIndexChartOfIndex) {
        if (!index)
            toMinute();
    } else if (kind == kMinuteKind) {
        if (index)
            item.value0 = GetIndexKind(&stock->code);
    } else if (kind == kKLineKind) {
        if (index)
            item.value0 = kIndexKLineKind;
    } else {
        const int32_t next = GetIndexKind(&stock->code);
        // A security that is no index is not given an index chart, so a kind of 16 to 34 or 40 is
        // replaced by the minute chart.
        if (next == kMinuteKind || (!index && ((next >= 16 && next <= 34) || next == kIndexChartOfIndex)))
            toMinute();
        else
            item.value0 = next;
    }
    item.code = stock->code;
    return 1;
}
