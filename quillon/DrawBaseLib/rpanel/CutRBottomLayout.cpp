// The lower cut's placement of its tables per kind, the collapse flags and
// the mouse, key, wheel, cursor and name queries that reach its tables.
#include "CutRBottom.h"

#include "CutRCost.h"
#include "DrawRHKTable.h"
#include "DrawRHKTextQuote.h"
#include "DrawRHKValues.h"
#include "DrawRFuturesStats.h"
#include "DrawRPriceLevels.h"
#include "DrawRStockInfo.h"
#include "DrawRStockTitle.h"
#include "DrawRTickDetail.h"

#include <CutStockTrend.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>

#include <kxplat/Input.h>
#include <kxplat/Window.h>

#include <algorithm>

namespace cutrbottomlayout {

// Collapse-flag bits: byte 0 or 1, bit number.
struct KindBit {
    int kind;
    uint8_t byte;
    uint8_t bit;
};
// Each listed kind owns one bit of m_kindFlags: 40032 is byte 1, bit 1, so mask 0x02 in
// m_kindFlags[1]. A kind missing from this table, such as 40010 or 40013, has no collapse state of
// its own.
constexpr KindBit kKindBits[] = {
    {40001, 0, 0}, {40002, 0, 1}, {40003, 0, 2}, {40004, 0, 3}, {40030, 0, 4}, {40005, 0, 5},
    {40006, 0, 6}, {40007, 0, 7}, {40008, 1, 0}, {40032, 1, 1}, {40034, 1, 2}, {40031, 1, 3},
};

const KindBit* BitOf(int kind)
{
    for (const KindBit& entry : kKindBits)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

constexpr uint32_t kCollapseAllViewFlag = 0x800000;  // every kind below the header, flags frozen
// Same value as the view flag above, but tested on a table object through TestFlags. The two words
// of flags are separate and must not be swapped.
constexpr uint32_t kPastDayFlag = 0x800000;
constexpr uint32_t kPanelLinkOption = 0x1000000;
constexpr int kOptionStatsMargin = 0x4;
constexpr int kStatsMargin = 10;
constexpr int kBottomGap = 3;
constexpr int kCursorMargin = 10;
constexpr int kPastDaySubKind = 2;

bool IsLinkedView(CKxView* view)
{
    return view && view->TestLinkOption(kViewLinked);
}

bool HasViewFlag(CKxView* view, uint32_t flag)
{
    return view && view->TestViewFlags(flag);
}

// True for the owner itself and its direct children, not deeper descendants. A null owner holds
// nothing, which lets callers of PlaceTables pass null for "keep none".
bool Contains(const CKxBase* object, CKxBase* owner)
{
    if (!owner)
        return false;
    if (owner == object)
        return true;
    auto& children = owner->Children();
    return std::find(children.begin(), children.end(), object) != children.end();
}

bool HoldsPoint(CKxBase* object, int x, int y)
{
    return object && PtInRect(&object->Rect(), POINT{x, y});
}

bool IsShown(CKxBase* object)
{
    return object && object->GetState() != 0;
}

}  // namespace cutrbottomlayout

namespace crbl = cutrbottomlayout;

// ---------------------------------------------------------------- collapse flags
BOOL CCutRBottom::GetKindFlag(int kind, CKxView* view) const
{
    // The view flag overrides the stored bits without changing them, so the user's earlier choice
    // per kind is still there once the flag is gone. A null view falls through to the stored bit.
    if (crbl::HasViewFlag(view, crbl::kCollapseAllViewFlag))
        return TRUE;
    const crbl::KindBit* bit = crbl::BitOf(kind);
    return bit && (m_kindFlags[bit->byte] & (1u << bit->bit)) ? TRUE : FALSE;
}

// Writes the stored bit whatever the view's flags say; a caller that must respect the frozen state
// tests the view first, as the double-click handler does. Kinds without a bit are ignored.
void CCutRBottom::SetKindFlag(int kind, bool value, CKxView*)
{
    const crbl::KindBit* bit = crbl::BitOf(kind);
    if (!bit)
        return;
    const uint8_t mask = uint8_t(1u << bit->bit);
    m_kindFlags[bit->byte] = uint8_t(value ? m_kindFlags[bit->byte] | mask : m_kindFlags[bit->byte] & ~mask);
}

bool CCutRBottom::CollapsesFor(int kind, CKxView* view) const
{
    // A linked view collapses any kind, even one without a bit. PlaceKindTable makes its own,
    // wider test instead of calling this.
    return GetKindFlag(kind, view) || crbl::IsLinkedView(view);
}

// ---------------------------------------------------------------- layout
int CCutRBottom::MoveTo(const RECT* rect, CKxView* view)
{
    const int moved = CKxDrawObj::MoveTo(rect, view);
    if (moved) {
        // Layout takes a writable RECT, so it gets a copy and m_rect stays out of its reach.
        RECT own = m_rect;
        Layout(&own, view, 1);
    }
    return moved;
}

BOOL CCutRBottom::Layout(RECT* rect, CKxView* view, int)
{
    // A kind of -1 means nothing has been selected yet, so there is nothing to place.
    if (m_kind == -1 || !rect)
        return FALSE;
    SelectDefaultTables();
    const CRect full(*rect);
    // The header fills the whole rectangle here. The early return skips PlaceTables, so the shown
    // state of the other tables stays as it was.
    if (m_kind == kKindHeaderWhole) {
        HeaderTable()->MoveTo(&full, view);
        return TRUE;
    }
    HideOtherBasicTables(m_basic);
    CRect area = full;
    CRect header;
    // Without a view or in a split page there is no header strip: a shown basic table takes the
    // full rectangle, and the kind's area is that rectangle shrunk by one unit on each side.
    if (!view || InSplitPage()) {
        if (crbl::IsShown(m_basic))
            m_basic->MoveTo(&full, view);
        area.DeflateRect(1, 1);
    } else {
        CDrawRStockTitle* title = HeaderTable();
        // Header and basic table keep their current heights and are stacked from the top. With a
        // full height of 0 to 600, a header of 30 and a basic table of 200, the header takes 0 to
        // 30, the basic table 30 to 230, and 230 to 599 is left as area.
        const CRect titleRect(full.left, full.top, full.right, full.top + title->Rect().Height());
        title->MoveTo(&titleRect, view);
        header = title->Rect();
        area.top = header.bottom;
        if (m_basic) {
            // When the view collapses every kind, the basic table is stretched to the bottom
            // instead of keeping its height.
            const int bottom =
                crbl::HasViewFlag(view, crbl::kCollapseAllViewFlag) ? full.bottom : header.bottom + m_basic->Rect().Height();
            const CRect basicRect(full.left, header.bottom, full.right, bottom);
            m_basic->MoveTo(&basicRect, view);
            area.top = basicRect.bottom;
            area.bottom -= 1;
        }
    }
    // A panel too small for its header and basic table would give an inverted area; it is squeezed
    // to zero height or width so that later moves never get a negative size.
    if (area.bottom - area.top < 1)
        area.top = area.bottom;
    if (area.right - area.left < 1)
        area.left = area.right;
    LayoutByKind(area, full, header, view);
    return TRUE;
}

void CCutRBottom::LayoutByKind(RECT area, const RECT& full, const CRect& header, CKxView* view)
{
    // The area parameter is a copy, so the lambdas and cases below trim it freely without touching
    // the caller's rectangle.
    const int kind = m_kind;
    // A kind object moved below the basic table, or right below the header
    // when collapsed.
    const auto placeBelow = [&](CKxBase* object, bool collapse, bool indentLeft) {
        // Collapsing moves the object up over the basic table's place and passes null for that
        // table, so PlaceTables hides it. With a header ending at 30 and an area of 230 to 599,
        // ticks get 31 to 596 when collapsed and 230 to 596 otherwise.
        if (collapse) {
            area.top = header.bottom + 1;
            if (indentLeft)
                area.left += 1;
        }
        area.bottom -= crbl::kBottomGap;
        if (object)
            object->MoveTo(&area, view);
        PlaceTables(collapse ? nullptr : m_basic, object, view, kind, area);
    };
    const auto placeCost = [&](CCutRCost* cost, bool second) {
        // A cost cut starts at the top of the full rectangle and replaces the basic table, which
        // is not passed as kept. With a header strip present, only the second cut starts below it.
        area.top = full.top;
        area.bottom -= crbl::kBottomGap;
        if (view && !InSplitPage()) {
            if (second)
                area.top = full.top + (m_header ? m_header->Rect().Height() : 0);
            cost->MoveTo(&area, view);
            PlaceTables(cost, nullptr, view, kind, area);
            return;
        }
        cost->MoveTo(&area, view);
        PlaceTables(cost, nullptr, view, kind, area);
        cost->GetKindTable(kKindCost);
        CDrawRStockTitle* title = HeaderTable();
        // The header is hidden in this branch but still gets its usual rectangle at the top.
        title->SetState(0, view);
        const CRect titleRect(full.left, full.top, full.right, full.top + title->Rect().Height());
        title->MoveTo(&titleRect, view);
    };
    switch (kind) {
    case 40000: case 40026: case 40027: case 40029: case 40039:
        // The basic-only kind is passed instead of the real one, so for 40029 the window loop in
        // PlaceTables finds no match and sends every window kind a null record.
        PlaceTables(m_basic, nullptr, view, kKindBasicOnly, area);
        if (view)
            view->RedrawObject(this);
        break;
    case kKindTicks:
        // A missing detail table is allowed: placeBelow then moves nothing and just settles which
        // tables are shown.
        placeBelow(m_detail, (m_detail && m_detail->TestFlags(crbl::kPastDayFlag)) || CollapsesFor(kind, view), false);
        break;
    case kKindPriceLevels: {
        CDrawRPriceLevels* levels = PriceLevelTable();
        placeBelow(levels, levels->TestFlags(crbl::kPastDayFlag) || CollapsesFor(kind, view), false);
        break;
    }
    case kKindCommodityTrend:
        placeBelow(CommodityTrendCut(), CollapsesFor(kind, view), true);
        break;
    case kKindIndexTrend:
        placeBelow(IndexTrendCut(), CollapsesFor(kind, view), true);
        break;
    case kKindHeaderOnly:
        PlaceTables(nullptr, nullptr, view, kind, area);
        break;
    case kKindHtml:
        // If the window is absent or not visible the case does nothing, and the tables keep their
        // previous shown state.
        if (m_htmlWindow && m_htmlWindow->IsWindowVisible() && ::IsWindow(m_htmlWindow->GetSafeHwnd()) && view) {
            area.bottom -= crbl::kBottomGap;
            area.top = full.top + (m_header ? m_header->Rect().Height() : 0);
            // MoveWindow needs device units while the layout works in logical ones. From here on
            // area is in device units; PlaceTables does not use its rectangle for this kind.
            view->LPtoDPRect(&area);
            m_htmlWindow->MoveWindow(&area, TRUE);
            PlaceTables(nullptr, nullptr, view, kind, area);
        }
        break;
    case kKindCost:
        placeCost(CostCut(false), false);
        break;
    case kKindSecondCost:
        placeCost(CostCut(true), true);
        break;
    case 40030: case 40031: case 40032: case 40034: case 40035: {
        // These kinds have no table of their own: PlaceTables hands the area to the view, which
        // places the window. Collapsed, the area starts two units below the header in place of the
        // basic table.
        const bool collapse = CollapsesFor(kind, view);
        if (collapse) {
            area.top = header.bottom + 2;
            area.bottom -= crbl::kBottomGap;
        }
        PlaceTables(collapse ? nullptr : m_basic, nullptr, view, kind, area);
        break;
    }
    case 40033:
        // This window gets the full rectangle, including the parts where the header and basic
        // table lie.
        PlaceTables(nullptr, nullptr, view, kind, full);
        break;
    case kKindTicksBelowHeader:
        // This kind leaves out the basic table whatever the collapse flags say, so the ticks start
        // right at the header's lower edge.
        area.top = header.bottom;
        area.bottom -= crbl::kBottomGap;
        if (m_detail)
            m_detail->MoveTo(&area, view);
        PlaceTables(nullptr, m_detail, view, kind, area);
        break;
    case 40012: case 40013: case 40019: case 40020: case 40021: case 40022: case 40023: case 40025:
        PlaceKindTable(kind, m_basic, KindInputTable(kind, true), view, area, false);
        break;
    case 40014: case 40015: case 40016: case 40017: case 40018: case 40028:
        PlaceKindTable(kind, m_basic, KindInputTable(kind, true), view, area, true);
        break;
    case kKindFuturesStats:
        if (const CPublicData* data = GetPublicData(); data && data->TestFlags(crbl::kOptionStatsMargin))
            area.bottom -= crbl::kStatsMargin;
        PlaceKindTable(kind, m_basic, KindInputTable(kind, true), view, area, false);
        break;
    default:
        break;
    }
}

// The table of a kind that takes its input; made when asked and missing.
CKxBase* CCutRBottom::KindInputTable(int kind, bool make)
{
    // The tick kinds share m_detail and ignore make, so the result can be null even when making is
    // asked for. With make false the other kinds are only looked up.
    switch (kind) {
    case kKindTicks:
    case kKindTicksBelowHeader:
    case kKindFuturesTicks: return m_detail;
    case kKindHKTextStock:
    case kKindHKTextWarrant: return make ? HKTextQuoteTable(kind) : FindKindTable(kind);
    default: return make ? MakeKindObject(kind) : FindKindTable(kind);
    }
}

void CCutRBottom::PlaceKindTable(int kind, CKxBase* basic, CKxBase* table, CKxView* view, RECT area, bool fit)
{
    if (!table)
        return;
    if (table->TestFlags(crbl::kPastDayFlag) || GetKindFlag(kind, view) ||
        (view && (view->TestLinkOption(kViewLinked) || view->TestLinkOption(crbl::kPanelLinkOption))))
        basic = nullptr;
    RECT content;
    table->GetContentRect(&content);
    // With fit the table gets exactly its content height; without it, at least that height. For an
    // area of 230 to 599, a content height of 100 gives 230 to 330 with fit and 230 to 599
    // without. A content height of 400 gives 230 to 630 in both cases, past the area's bottom.
    const int height = content.bottom - content.top;
    if (area.bottom < area.top + height || fit)
        area.bottom = area.top + height;
    table->MoveTo(&area, view);
    PlaceTables(basic, table, view, kind, area);
    if (view)
        view->RedrawObject(this);
}

void CCutRBottom::PlaceTables(CKxBase* kept1, CKxBase* kept2, CKxView* view, int kind, const RECT& rect)
{
    const bool headerShown = view && !InSplitPage();
    // Every owned object is set to shown or hidden on each call, so no table of an earlier kind
    // stays visible. m_active is kept even when the caller does not name it, and a child of a kept
    // cut counts as kept.
    for (const auto& owned : m_ownObjects) {
        CKxBase* object = owned.get();
        const bool shown = crbl::Contains(object, kept1) || crbl::Contains(object, kept2) || crbl::Contains(object, m_active) ||
                           (headerShown && object == m_header);
        object->SetState(shown ? 1 : 0, view);
    }
    if (!view)
        return;
    // The view gets a writable pointer to the rectangle, so it works on a copy of the const
    // argument.
    RECT place = rect;
    if (kind == kKindTicks)
        view->ExecuteCommand(kCommandTickWindowRect, this, &place);
    if (m_htmlWindow) {
        PanelCommandRecord record;
        record.action = kind == kKindHtml ? kPanelWindowShow : kPanelWindowHide;
        record.windowOrCodes = m_htmlWindow;
        view->ExecuteCommand(kKindHtml, this, &record);
    }
    // All window kinds are told on every placement: the selected one gets a record with rectangle
    // and stock, the others a null record.
    for (int windowKind = kKindWindowFirst; windowKind <= kKindWindowLast; ++windowKind) {
        if (windowKind != kind) {
            view->ExecuteCommand(UINT(windowKind), this, nullptr);
            continue;
        }
        PanelCommandRecord record;
        record.rectOrSerial = &place;
        record.stock = m_stock.get();
        view->ExecuteCommand(UINT(windowKind), this, &record);
    }
}

void CCutRBottom::HideOtherBasicTables(CKxBase* kept)
{
    if (!m_pView)
        return;
    // Tables stay alive once made, so a basic table from an earlier security may still be shown
    // when another one takes over. A null kept hides them all.
    CKxBase* const candidates[] = {m_indexInfo,      m_stockInfo[0],      m_stockInfo[1], m_stockInfo[2],
                                   m_futuresQuote[0], m_futuresQuote[1], m_metalsDepth,  m_hkQuote,
                                   m_hkText[1],       m_forexQuote};
    for (CKxBase* table : candidates)
        if (table && table != kept)
            table->SetState(0, m_pView);
}

// ---------------------------------------------------------------- mouse and keys
BOOL CCutRBottom::OnLButtonDown(UINT flags, int x, int y, LPARAM extra)
{
    // The header is asked first, then the table of a kind from 40012 to 40019, then basic and
    // detail; the first taker ends the search. The first two receive the current kind in place of
    // the mouse flags.
    if (crbl::IsShown(m_header) && m_header->OnLButtonDown(UINT(m_kind), x, y, extra))
        return TRUE;
    if (m_kind >= kKindHKTextStock && m_kind <= kKindHKStatic)
        if (CKxBase* table = FindKindTable(m_kind); crbl::IsShown(table) && table->OnLButtonDown(UINT(m_kind), x, y, extra))
            return TRUE;
    for (CKxBase* table : {static_cast<CKxBase*>(m_basic), static_cast<CKxBase*>(m_detail)})
        if (crbl::IsShown(table) && table->OnLButtonDown(flags, x, y, extra))
            return TRUE;
    return FALSE;
}

int CCutRBottom::OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra)
{
    const int kind = m_kind;
    const bool detailKind = kind == kKindTicks || kind == kKindTicksBelowHeader || kind == kKindFuturesTicks;
    if (crbl::IsShown(m_basic) && m_basic->OnLButtonDblClk(flags, x, y, extra))
        return 1;
    if (detailKind && crbl::IsShown(m_detail) && m_detail->OnLButtonDblClk(flags, x, y, extra))
        return 1;
    // A null m_basic would match a slot not made yet, so the next condition tests m_basic as well.
    // A double-click inside a stock info table ends here and never toggles the collapse flag.
    const bool stockInfo = std::find(std::begin(m_stockInfo), std::end(m_stockInfo), m_basic) != std::end(m_stockInfo);
    if (m_basic && crbl::IsShown(m_basic) && !m_basic->TestFlags(crbl::kPastDayFlag) && stockInfo && crbl::HoldsPoint(m_basic, x, y))
        return 1;
    const auto toggle = [&] {
        // While the view forces collapse, GetKindFlag reports TRUE for every kind, and toggling
        // would clear the stored bit. The bit is left alone then, and only the layout runs.
        if (!crbl::HasViewFlag(m_pView, crbl::kCollapseAllViewFlag))
            SetKindFlag(kind, !GetKindFlag(kind, m_pView), m_pView);
        RelayoutSelf();
    };
    CKxBase* shownAlone = nullptr;
    switch (kind) {
    case kKindTicks:
    case kKindTicksBelowHeader:
    case kKindFuturesTicks: shownAlone = m_detail; break;
    case kKindPriceLevels: shownAlone = m_priceLevels; break;
    case kKindCommodityTrend:
        if (m_pView && m_pView->IsSubKind(crbl::kPastDaySubKind))
            return 0;
        shownAlone = m_commodityTrend;
        break;
    case kKindIndexTrend: shownAlone = m_indexTrend; break;
    case kKindBrokerCodesBuy:
    case kKindBrokerCodesSell:
    case kKindBrokerNamesBuy:
    case kKindBrokerNamesSell: {
        CKxBase* page = FindKindTable(kind);
        return page && page->OnLButtonDblClk(flags, x, y, extra) ? 1 : 0;
    }
    default:
        // Kind 40029 is laid out as basic only, so toggling starts at 40030.
        if (kind > kKindWindowFirst && kind <= kKindWindowLast)
            toggle();
        return 0;
    }
    // Hides the basic table first; toggle then flips the bit and lays out again by the new value.
    // For 40001, bit 0 goes from 0 to 1 on the first double-click and back to 0 on the next.
    PlaceTables(shownAlone, nullptr, m_pView, kind, m_rect);
    toggle();
    return 0;
}

BOOL CCutRBottom::OnLButtonUp(UINT, int x, int y, LPARAM extra)
{
    if (m_kind < kKindBrokerCodesBuy || m_kind > kKindBrokerNamesSell)
        return FALSE;
    CKxBase* page = FindKindTable(m_kind);
    return page ? page->OnLButtonUp(UINT(m_kind), x, y, extra) : FALSE;
}

int CCutRBottom::OnMouseMove(UINT flags, int x, int y, LPARAM extra)
{
    for (CKxBase* table : {static_cast<CKxBase*>(m_basic), static_cast<CKxBase*>(m_detail)})
        if (table && table->OnMouseMove(flags, x, y, extra))
            return 1;
    return 0;
}

int CCutRBottom::OnRButtonUp(UINT flags, int x, int y, CKxView* view, LPARAM extra)
{
    return m_basic && m_basic->OnRButtonUp(flags, x, y, view, extra) ? 1 : 0;
}

BOOL CCutRBottom::OnSetCursor(UINT, int x, int y)
{
    if (!m_header)
        return FALSE;
    CRect area = m_header->Rect();
    // The link cursor also appears up to 10 units left of the header. FALSE leaves the choice of
    // cursor to the caller.
    area.left -= crbl::kCursorMargin;
    const CPublicData* data = GetPublicData();
    if (!PtInRect(&area, POINT{x, y}) || !data || !data->m_hCursors[kLinkCursorSlot])
        return FALSE;
    ::SetCursor(data->m_hCursors[kLinkCursorSlot]);
    return TRUE;
}

int CCutRBottom::OnKeyInput(UINT key, UINT repeat, UINT flags)
{
    CKxDrawObj* target = nullptr;
    switch (m_kind) {
    case kKindTicks:
    case kKindTicksBelowHeader:
    case kKindFuturesTicks: target = m_detail; break;
    // Keys may create the price level table or trend cut on the spot, whereas the wheel handler
    // below creates only cost cuts and otherwise uses what exists.
    case kKindPriceLevels: target = PriceLevelTable(); break;
    case kKindCommodityTrend: target = CommodityTrendCut(); break;
    case kKindIndexTrend: target = IndexTrendCut(); break;
    default: return 0;
    }
    return target ? target->OnKeyDown(key, repeat, flags, m_pView) : 0;
}

int CCutRBottom::OnMouseWheel(UINT flags, short delta, int x, int y)
{
    CKxBase* target = nullptr;
    switch (m_kind) {
    case kKindTicks:
    case kKindTicksBelowHeader:
    case kKindFuturesTicks: target = m_detail; break;
    case kKindPriceLevels: target = m_priceLevels; break;
    case kKindCost: target = CostCut(false); break;
    case kKindSecondCost: target = CostCut(true); break;
    case kKindHKValues: target = m_hkValues[0]; break;
    case kKindHKValuesSecond: target = m_hkValues[1]; break;
    case kKindFuturesStats: target = m_futuresStats; break;
    default: return 0;
    }
    return target ? target->OnMouseWheel(flags, delta, x, y) : 0;
}

int CCutRBottom::GetContextMenuId(int x, int y, LPARAM extra)
{
    return m_active ? m_active->GetContextMenuId(x, y, extra) : -1;
}

std::string CCutRBottom::GetNameAt(int x, int y)
{
    // The basic table answers only when it is not collapsed and the point lies in it. Otherwise
    // the current kind's table gives the name without a test of the point, and a kind not listed
    // or a table not made yet falls back to the cut's own name.
    if (m_basic && !GetKindFlag(m_kind, m_pView) && m_kind != kKindCost && crbl::HoldsPoint(m_basic, x, y))
        return m_basic->GetName();
    CKxBase* named = nullptr;
    switch (m_kind) {
    case kKindTicks:
    case kKindFuturesTicks: named = m_detail; break;
    case kKindPriceLevels: named = m_priceLevels; break;
    case kKindCommodityTrend: named = m_commodityTrend; break;
    case kKindIndexTrend: named = m_indexTrend; break;
    case kKindCost: named = m_cost[0]; break;
    case kKindSecondCost: named = m_cost[1]; break;
    default: break;
    }
    return named ? named->GetName() : GetName();
}
