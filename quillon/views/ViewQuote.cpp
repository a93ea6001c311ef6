/*
 * Keeps a tab strip for each page kind of a chart page and, for the compare page, builds a K-line
 * region of its own. OnPageShown leads to PrepareTabStrip, which makes, refills or keeps the strip
 * of the kind and hands it to ShowToolBar, while GetCoolTab hides the strips of other kinds. The
 * map owns the strips; m_pStripOfLastFill only points at one of them, so the two must be cleared
 * together. CViewCompare turns the page item into a K-line item before the base shows it, and
 * creates its region at the first request that has a security.
 */
#include "ViewQuote.h"

#include "QuorCoolTab.h"
#include "ViewResources.h"

#include <ChartServices.h>
#include <CutTechAnalysis.h>
#include <KxBase.h>
#include <PageServices.h>
#include <StockManager.h>

namespace viewquote {

constexpr UINT kStripStyle = 0x88000;
constexpr UINT kIndicatorMarketItems = 0x6000000;
constexpr UINT kInfoMarketItems = 0x100061;
constexpr UINT kTrendTabMenu = 31907;
constexpr uint32_t kQuoteObjectPanMode = 0x8000;
constexpr uint32_t kLinkOptionNoToggle = 2;
constexpr int32_t kIndexKLine = 36;
constexpr int32_t kStockKLine = 105;

// Only kinds 36, 96, 105 and 113 to 116 have a strip; for another kind, such as 80,
// PrepareTabStrip hides every strip and stops.
bool HasTabStrip(int32_t kind)
{
    return kind == kIndexKLine || kind == 96 || kind == kStockKLine || (kind >= 113 && kind <= 116);
}

bool IsKLineKind(int32_t kind) { return kind == kIndexKLine || kind == kStockKLine; }

// Treats a strip and its linked strip as a pair. The linked one is null except on K-line kinds,
// and either may still lack a window, so both cases are skipped.
void ShowStrip(CQuorCoolTab& strip, bool show)
{
    for (CViewBar* each : {static_cast<CViewBar*>(&strip), strip.LinkedStrip()}) {
        CWnd* window = each ? each->Window() : nullptr;
        if (!window || !window->GetSafeHwnd())
            continue;
        window->ShowWindow(show ? SW_SHOW : SW_HIDE);
        // A strip that was disabled is enabled as it is hidden, so it takes input again when it is
        // next shown.
        if (!show && !window->IsWindowEnabled())
            window->EnableWindow(TRUE);
    }
}

}  // namespace viewquote

IMPLEMENT_DYNCREATE(CViewQuote, CViewCutPage)

CViewQuote::CViewQuote() = default;
CViewQuote::~CViewQuote() = default;

void CViewQuote::OnDestroy()
{
    // Clearing the map deletes the strips while this window still exists, and leaves the last-fill
    // pointer dangling until the next line resets it.
    m_tabStrips.clear();
    m_pStripOfLastFill = nullptr;
    CViewCutPage::OnDestroy();
}

CQuorCoolTab* CViewQuote::FindTabStrip(int16_t pageKind) const
{
    const auto found = m_tabStrips.find(pageKind);
    return found == m_tabStrips.end() ? nullptr : found->second.get();
}

void CViewQuote::OnPageShown(const PageItem* item)
{
    CViewCutPage::OnPageShown(item);
    if (item && !IsSubKind(2))
        PrepareTabStrip(item->value0);
}

void CViewQuote::HideAllTabStrips()
{
    for (auto& [kind, strip] : m_tabStrips)
        viewquote::ShowStrip(*strip, false);
}

CQuorCoolTab* CViewQuote::CreateTabStrip(int32_t pageKind)
{
    using namespace viewquote;
    std::unique_ptr<CQuorCoolTab> strip = CQuorCoolTab::CreateCoolTab(this, kStripStyle);
    if (!strip)
        return nullptr;
    if (IsKLineKind(pageKind)) {
        // Kinds 36 and 105 get a second, linked strip, which starts hidden.
        strip->AddMarketItems(kIndicatorMarketItems);
        strip->SetLinkedStrip(CQuorCoolTab::CreateCoolTab(this, kStripStyle));
        strip->ShowLinkedStrip(FALSE, this);
    }
    CQuorCoolTab* made = strip.get();
    // The raw pointer is taken before the move and stays good, as only ownership passes to the
    // map. Storing a strip replaces the one held for that kind, so this is called only when
    // FindTabStrip found none.
    m_tabStrips[static_cast<int16_t>(pageKind)] = std::move(strip);
    return made;
}

void CViewQuote::FillTabStrip(int32_t pageKind, CQuorCoolTab& strip)
{
    using namespace viewquote;
    switch (pageKind) {
    case kIndexKLine:
    case kStockKLine:
        FillDailyIndicatorTabs(&strip, FALSE);
        break;
    case 96:
    case 113:
    case 115:
        FillTabsFromMenu(kTrendTabMenu, &strip);
        // Without a configured list the indicator tabs would be the same
        // menu's items a second time.
        if (HasTrendIndicatorList())
            FillTrendIndicatorTabs(&strip, FALSE);
        break;
    case 114:
        strip.AddMarketItems(kInfoMarketItems);
        FillTabsFromMenu(kMenuStockTabs, &strip);
        break;
    case 116:
        FillTabsFromMenu(kMenuStockTabs, &strip);
        break;
    default:
        break;
    }
}

void CViewQuote::PrepareTabStrip(int32_t pageKind)
{
    using namespace viewquote;
    if (!HasTabStrip(pageKind)) {
        HideAllTabStrips();
        return;
    }
    const StockCodeInfo* stock = GetCurrentStock();
    const int32_t marketClass = stock ? ResolveMarketType(stock->code.marketType) : 0;
    CQuorCoolTab* strip = FindTabStrip(static_cast<int16_t>(pageKind));
    // One market class and one last-filled strip are remembered for all kinds together. Going from
    // kind 36 to 96 and back therefore refills the strip of 36 even for the same security, because
    // the last fill was that of 96. An empty strip is refilled too.
    if (strip && strip->GetItemCount() > 0 && marketClass == m_nStripMarketClass && strip == m_pStripOfLastFill) {
        strip->SetCurSel(-1);
    } else {
        // An existing strip is emptied along with its linked strip before FillTabStrip, which only
        // appends; without this the tabs would double.
        if (strip) {
            strip->DeleteAllItems();
            if (auto* linked = dynamic_cast<CQuorCoolTab*>(strip->LinkedStrip()))
                linked->DeleteAllItems();
        } else {
            strip = CreateTabStrip(pageKind);
        }
        if (!strip) {
            HideAllTabStrips();
            return;
        }
        m_nStripMarketClass = marketClass;
        m_pStripOfLastFill = strip;
        FillTabStrip(pageKind, *strip);
    }
    // A strip that stayed empty after the fill asks for no room on the page.
    ShowToolBar(strip->GetItemCount() > 0 ? uint32_t{kViewTabStripRoom} : 0u, strip);
}

CViewBar* CViewQuote::GetCoolTab()
{
    CQuorCoolTab* current = FindTabStrip(static_cast<int16_t>(m_pageItem.value0));
    for (auto& [kind, strip] : m_tabStrips)
        if (strip.get() != current)
            viewquote::ShowStrip(*strip, false);
    return current;
}

void CViewQuote::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    using namespace viewquote;
    // While the chart is in this mode a double click acts as Escape, and the chart itself does not
    // see it.
    if (TestMainObjectFlags(kQuoteObjectPanMode)) {
        SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return;
    }
    // The main object works in logical coordinates, so it gets a converted copy; the base class
    // below still receives the device point.
    CPoint logical = point;
    DPtoLP(&logical);
    if (CKxBase* main = GetMainObject(); main && main->OnLButtonDblClk(nFlags, logical.x, logical.y, 0))
        return;
    const int32_t kind = m_pageItem.value0;
    if (kind == 80 || (kind >= 114 && kind <= 116))
        return;
    if (!TestLinkOption(kLinkOptionNoToggle) && !IsEmbedded() && !IsSubKind(2)) {
        SendMessage(WM_KEYDOWN, VK_F5, 0);
        return;
    }
    CViewCutPage::OnLButtonDblClk(nFlags, point);
}

LRESULT CViewQuote::SendToTableGrid(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(message, wParam, lParam);
}

// ---------------------------------------------------------------- CViewCompare

IMPLEMENT_DYNCREATE(CViewCompare, CViewQuote)

int CViewCompare::ShowStockPage(const PageItem* item, bool withSecurity, bool request, LPARAM extra1, LPARAM extra2,
                                bool forceTrend)
{
    if (!item)
        return 0;
    PageItem own = *item;
    // For example, an item of kind 96 becomes 36 for an index market and 105 for any other; the
    // caller's item is untouched because a copy is changed.
    own.value0 = IsMarketKind0OrE(own.code.marketType) ? viewquote::kIndexKLine : viewquote::kStockKLine;
    // Comparing never steps through a list: the page's list stays for later.
    std::unique_ptr<std::vector<StockCodeInfo*>> savedList = std::move(m_codeList);
    const int16_t savedIndex = m_codeIndex;
    const int result = CViewQuote::ShowStockPage(&own, withSecurity, request, extra1, extra2, forceTrend);
    m_codeList = std::move(savedList);
    m_codeIndex = savedIndex;
    if (CKxBase* main = GetMainObject(); main && result)
        main->SetName("[图形分析]");
    MoveMainObject(CRect(), 0);
    return result;
}

int CViewCompare::GetCutOfKind(CutKind kind, const StockCodeInfo* stock)
{
    return kind == kCutTechAnalysis ? GetTechAnalysisCut(stock) : CViewQuote::GetCutOfKind(kind, stock);
}

int CViewCompare::GetTechAnalysisCut(const StockCodeInfo* stock)
{
    CutSlot& slot = m_cuts[kCutTechAnalysis];
    // A region is built here just once: when the slot is filled, or no security is given, the base
    // class decides.
    if (slot.own || slot.borrowed || !stock)
        return CViewQuote::GetCutOfKind(kCutTechAnalysis, stock);
    if (auto* previous = dynamic_cast<CCutBase*>(GetMainObject()))
        PutAwayRegion(*previous);
    // The low byte of value1 is the period, so 0x0105 gives 5.
    const int period = int(m_pageItem.value1 & 0xFF);
    auto* cut = new CCutTechAnalysis(CRect(), this, stock, period, nullptr);
    // Filling the slot makes later calls take the early return above. The same region is also
    // entered in the record list with the item it was made for.
    slot.own = cut;
    cut->Attach(this, TRUE);
    auto record = std::make_unique<ObjectRecord>();
    record->object = cut;
    record->owned = true;
    record->item = m_pageItem;
    m_records.push_back(std::move(record));
    AdoptRegion(cut, stock);
    return 1;
}
