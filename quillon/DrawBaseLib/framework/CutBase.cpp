/*
 * Runs a region of a chart page: it owns two arrays of children, passes mouse input, data and view
 * messages to them, and keeps two axis tips and a cursor-value table. Attach comes first, because
 * it hands the view to the children and registers the data children, the region, the tips and the
 * table there. Mouse input goes to the child ChildAt finds under the point, while data packets go
 * to every data child. Maximising rebuilds the view's object list around one child, and restoring
 * attaches the whole region again. The view holds plain pointers to these objects, so each is
 * unregistered before it is freed.
 */
#include "CutBase.h"

#include "ChartServices.h"
#include "FigurePainter.h"
#include "HoverTip.h"
#include "KxMinuteFigure.h"
#include "KxView.h"

#include <PublicData.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <kxplat/Archive.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace cutbase {

// Null until SetCursorTableFactory is called; until then CreateCursorTable makes no table and the
// region works without one.
CursorTableFactory g_cursorTableFactory = nullptr;

// The chart option that puts the value axis, and a day-bar table, at the right.
constexpr uint32_t kOptionTableAtRight = 0x100000;
constexpr uint32_t kOptionValueAxisRight = kOptionTableAtRight;
// The same bit as kCursorTableDayBars. It is tested with &, so a kind that combines it with other
// bits counts too.
constexpr int kTableKindRightEdge = 0x4;
constexpr int kTableWidth = 50;
constexpr int kTableTopGap = 14;

// Time formats of FormatTimeAt by type.
std::string FormatMinute(const tm& local, int type)
{
    // For 5 March 09:07, types 3 and 4 give "09:07", type 1 gives "03/05-09:07" and any other type
    // gives "03050907". tm_mon counts from 0, hence the + 1.
    char text[32];
    if (type == 3 || type == 4)
        std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    else if (type == 1)
        std::snprintf(text, sizeof text, "%02d/%02d-%02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min);
    else
        std::snprintf(text, sizeof text, "%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min);
    return text;
}

}  // namespace cutbase

IMPLEMENT_SERIAL(CCutBase, CKxDrawObj, 0)

void SetCursorTableFactory(CursorTableFactory factory)
{
    cutbase::g_cursorTableFactory = factory;
}

CCutBase::CCutBase(const RECT& rect) : CKxDrawObj(rect) {}

// The serial runtime class needs a default constructor: a loaded region starts empty and is then
// filled by Serialize.
CCutBase::CCutBase() = default;

CCutBase::~CCutBase()
{
    // After Remove this runs a second time and finds empty arrays and null pointers, so nothing is
    // freed twice. The qualified name shows that no derived override runs from here.
    CCutBase::DeleteContents();
}

BOOL CCutBase::IsKindOfOwnClass() const
{
    return IsKindOf(RUNTIME_CLASS(CCutBase));
}

// ---------------------------------------------------------------- lifetime
void CCutBase::Serialize(CArchive& ar)
{
    CKxDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        StockCodeInfo* stock = GetStock();
        // A presence byte goes ahead of the record, so a region without a stock stores just a 0
        // and loading knows whether to read on.
        ar << uint8_t(stock ? 1 : 0);
        if (stock)
            stock->Serialize(ar);
        return;
    }
    uint8_t hasStock = 0;
    ar >> hasStock;
    if (!hasStock)
        return;
    StockCodeInfo loaded;
    loaded.Serialize(ar);
    // The stock known under the loaded code is preferred to the stored record, which serves only
    // when the lookup finds nothing.
    const StockCodeInfo* current = ::GetStock(&loaded.code, false);
    SetStock(current ? current : &loaded);
}

void CCutBase::TakeBasePart(CCutBase& loaded)
{
    m_nId = loaded.m_nId;
    m_rect = loaded.m_rect;
    m_invalidRect = loaded.m_invalidRect;
    m_aux1 = loaded.m_aux1;
    m_aux2 = loaded.m_aux2;
    m_flags = loaded.m_flags;
    m_state = loaded.m_state;
    SetContext(loaded.GetContext());
    // A loaded part without a stock leaves this region's own stock in place.
    if (const StockCodeInfo* stock = loaded.GetStock())
        SetStock(stock);
}

void CCutBase::DeleteContents()
{
    CKxDrawObj::DeleteContents();
    // Each array deletes its own entries, so a child may stand in one of the two arrays only, and
    // once. Layout children are unregistered too: Attach does not register them, but AddChild may
    // have done so for a maximised one.
    for (auto* children : {&m_layoutChildren, &m_dataChildren}) {
        for (CKxBase* child : *children) {
            // The view walks its object list on every data packet and paint:
            // a freed child must leave it before it goes.
            if (m_pView)
                m_pView->UnregisterObject(child);
            child->DeleteContents();
            delete child;
        }
        children->clear();
    }
    // It pointed at one of the children just freed, and Layout would follow it.
    m_maximized = nullptr;
    ForgetTipsAndTable();
}

void CCutBase::AppendOwnedViewObjects(std::vector<const CKxBase*>& out) const
{
    for (const CKxBase* own : {static_cast<const CKxBase*>(m_timeTip.get()),
                               static_cast<const CKxBase*>(m_valueTip.get()),
                               static_cast<const CKxBase*>(m_cursorTable.get())})
        if (own)
            out.push_back(own);
}

void CCutBase::ForgetTipsAndTable()
{
    // Unregistering comes before the resets, since the view would otherwise keep pointers to freed
    // objects. Without a view the three are just freed.
    if (m_pView)
        for (CKxBase* object : {static_cast<CKxBase*>(m_timeTip.get()), static_cast<CKxBase*>(m_valueTip.get()),
                                static_cast<CKxBase*>(m_cursorTable.get())})
            if (object)
                m_pView->UnregisterObject(object);
    m_timeTip.reset();
    m_valueTip.reset();
    m_cursorTable.reset();
}

void CCutBase::Remove()
{
    // The virtual call lets a derived region free its own contents while it is still whole. The
    // region must have been made with new, and the caller must not touch it afterwards.
    DeleteContents();
    delete this;
}

// ---------------------------------------------------------------- layout
int CCutBase::MoveTo(const RECT* rect, CKxView* view)
{
    const int moved = CKxDrawObj::MoveTo(rect, view);
    if (moved) {
        // Layout takes a pointer it may write through, so it gets a copy and m_rect stays as the
        // move left it.
        RECT own = m_rect;
        Layout(&own, view, 0);
    }
    return moved;
}

BOOL CCutBase::Layout(RECT* rect, CKxView*, int)
{
    // FALSE tells a derived region that no child is maximised and that it has to place its
    // children itself.
    if (!m_maximized || !rect)
        return FALSE;
    m_maximized->SetRect(*rect);
    return TRUE;
}

void CCutBase::RecalcLayout()
{
    for (CKxBase* child : m_layoutChildren)
        if (child->TestStyle(kStyleActive))
            child->RecalcLayout();
}

void CCutBase::OnViewMessage(CKxView* view, UINT message, LPARAM value)
{
    if (!view)
        view = m_pView;
    if (!view)
        return;
    for (CKxBase* child : m_dataChildren)
        child->OnViewMessage(view, message, value);
    m_invalidRect = m_rect;
    view->RedrawObject(this);
}

void CCutBase::ShowOnly(CKxBase* child)
{
    for (CKxBase* each : m_children) {
        if (child && each != child)
            each->AddFlags(kFlagHidden);
        else
            each->RemoveFlags(kFlagHidden);
    }
}

void CCutBase::ToggleMaximize(CKxBase* child, LPARAM, LPARAM)
{
    if (!child || !m_pView)
        return;
    // While a child is maximised any non-null child restores the region; it need not be the
    // maximised one.
    if (m_maximized) {
        m_maximized = nullptr;
        // The list held just the maximised child, the region and its tips and table. It is emptied
        // first, then Attach registers the full set again.
        m_pView->ClearObjectLists();
        Attach(m_pView, TRUE);
        ShowOnly(nullptr);
    } else {
        m_maximized = child;
        ShowOnly(child);
        m_pView->ClearObjectLists();
        // Registers this child and the region without adding to the arrays, so the other children
        // get no calls through the view's list until the region is restored.
        AddChild(child);
    }
    m_pView->MoveMainObject(CRect(), -1);
}

// ---------------------------------------------------------------- mouse dispatch
CKxBase* CCutBase::ChildAt(int x, int y, uint8_t styles) const
{
    for (CKxBase* child : m_children) {
        // Children in state 0 are passed over, and a styles value of 0 accepts any style. Where
        // children overlap, the first in m_children wins. PtInRect leaves out the right and bottom
        // edges, so neighbours sharing an edge do not both match.
        if (!child || child->GetState() == 0 || (styles && !child->TestStyle(styles)))
            continue;
        RECT rect;
        child->GetRect(&rect);
        if (PtInRect(&rect, POINT{x, y}))
            return child;
    }
    return nullptr;
}

BOOL CCutBase::OnLButtonDown(UINT flags, int x, int y, LPARAM extra)
{
    CKxBase* child = ChildAt(x, y, kStyleActive | kStyleLeftClicks);
    return child ? child->OnLButtonDown(flags, x, y, extra) : FALSE;
}

BOOL CCutBase::OnSetCursor(UINT flags, int x, int y)
{
    CKxBase* child = ChildAt(x, y, kStyleActive | kStyleCursorQuery);
    return child ? child->OnSetCursor(flags, x, y) : FALSE;
}

int CCutBase::OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra)
{
    CKxBase* child = ChildAt(x, y, 0);
    return child ? child->OnLButtonDblClk(flags, x, y, extra) : 0;
}

int CCutBase::OnChildRButtonUp(UINT flags, int x, int y)
{
    CKxBase* child = ChildAt(x, y, 0);
    return child ? child->OnRButtonUp(flags, x, y, m_pView, 0) : 0;
}

// ---------------------------------------------------------------- data and views
void CCutBase::OnCommData(const CommNotify* notify, CKxView* view)
{
    for (CKxBase* child : m_dataChildren)
        child->OnCommData(notify, view);
}

void CCutBase::OnCommDataAlt(const CommNotify* notify, CKxView* view)
{
    for (CKxBase* child : m_dataChildren)
        child->OnCommDataAlt(notify, view);
}

void CCutBase::CreateTipsAndTable()
{
    if (m_tipsOption)
        CreateAxisTips(m_pView);
    if (m_tableKind != 0)
        CreateCursorTable(m_tableKind, 0);
}

int CCutBase::Attach(CKxView* view, BOOL registerSelf)
{
    if (!view)
        return 0;
    SetView(view);
    // Layout children get the view but are not registered with it; data children get both.
    for (CKxBase* child : m_layoutChildren)
        child->SetView(view);
    for (CKxBase* child : m_dataChildren) {
        child->SetView(view);
        view->RegisterObject(child);
    }
    if (registerSelf)
        view->RegisterObject(this);
    CreateTipsAndTable();
    return 1;
}

BOOL CCutBase::AddChild(CKxBase* object)
{
    if (!object || !m_pView)
        return FALSE;
    object->SetView(m_pView);
    m_pView->RegisterObject(object);
    RemoveFlags(kFlagHidden);
    m_pView->RegisterObject(this);
    CreateTipsAndTable();
    return TRUE;
}

int CCutBase::DetachChildren(CKxBase* object, BOOL self)
{
    if (!m_pView)
        return 0;
    // With an object given nothing is detached, and the 1 reports that.
    if (object)
        return 1;
    for (CKxBase* child : m_dataChildren)
        m_pView->UnregisterObject(child);
    if (self)
        m_pView->UnregisterObject(this);
    // Sends message 0 to the data children and redraws the region. It works after the
    // unregistering because it walks m_dataChildren, not the view's list.
    OnViewMessage(m_pView, 0, 0);
    return 0;
}

int CCutBase::RefreshDirty()
{
    // A selected indicator line marks its technical object; the waiting
    // redraw flag asks for the whole page.
    constexpr uint32_t kSelectedLineMarks = 0xE0000000u;
    bool wholePage = false;
    bool any = false;
    for (CKxBase* child : m_dataChildren) {
        auto* figure = dynamic_cast<CKxMinuteFigure*>(child);
        CTechObjectLink* tech = figure ? figure->GetTechObject() : nullptr;
        const bool marked = tech && (tech->GetTechFlags() & kSelectedLineMarks);
        const bool waits = child->TestFlags(kFlagWaitsRedraw);
        if (!marked && !waits)
            continue;
        any = true;
        if (marked)
            tech->RemoveTechFlags(kSelectedLineMarks);
        // Both kinds of mark are cleared as they are read, so the next call does not repeat the
        // redraw. A waiting child asks for the whole page and skips its own Invalidate, which the
        // page redraw covers.
        child->RemoveFlags(kFlagWaitsRedraw);
        if (waits)
            wholePage = true;
        else if (m_pView)
            child->Invalidate(m_pView);
    }
    if (wholePage && m_pView)
        m_pView->RedrawObject(nullptr);
    return any ? 1 : 0;
}

int CCutBase::SetFigureFlags(uint32_t add, uint32_t remove, LPARAM)
{
    int changed = 0;
    for (CKxBase* child : m_dataChildren) {
        auto* figure = dynamic_cast<CKxMinuteFigure*>(child);
        CFigurePainter* painter = figure ? figure->GetPainter() : nullptr;
        if (!painter)
            continue;
        // Removing is applied last, so a bit in both masks ends up clear: style 0x1 with add 0x6
        // and remove 0x2 gives 0x5. The result counts the painters reached, even those whose style
        // stays the same.
        painter->m_dwStyle = (painter->m_dwStyle | add) & ~remove;
        ++changed;
    }
    return changed;
}

void CCutBase::CreateAxisTips(CKxView* view)
{
    if (!view)
        return;
    const auto makeTip = [&](std::unique_ptr<CHoverTip>& tip, uint32_t flag) {
        // An existing tip is kept and registered again, which Attach relies on after the view's
        // lists were cleared.
        if (!tip) {
            tip = std::make_unique<CHoverTip>(CRect());
            tip->AddFlags(flag);
        }
        tip->RemoveFlags(kFlagHidden);
        tip->SetView(view);
        view->RegisterObject(tip.get());
    };
    makeTip(m_timeTip, kFlagTimeTip);
    makeTip(m_valueTip, kFlagValueTip);
}

void CCutBase::ShowTimeTip(const std::string& text, const CKxMinuteFigure& axisFigure, int x)
{
    // The tip reaches this far right of x, and starts this far left of x
    // when it would run past the figure.
    constexpr int kTipReach = 135;
    constexpr int kTipWidth = 500;
    const CFigurePainter* painter = axisFigure.GetPainter();
    if (!m_timeTip || !painter)
        return;
    if (text.empty()) {
        m_timeTip->AddFlags(kFlagHidden);
        return;
    }
    RECT strip = axisFigure.Rect();
    strip.top = strip.bottom - painter->m_margins[3] + 1;
    // With the figure's right edge at 800, x = 600 reaches 735 and the strip starts at 600; x =
    // 700 would reach 835, so it starts at 565. The right end is x + 500 in both cases.
    strip.left = axisFigure.Rect().right < x + kTipReach ? x - kTipReach : x;
    strip.right = x + kTipWidth;
    m_timeTip->m_text = text;
    m_timeTip->RemoveFlags(kFlagHidden);
    m_timeTip->MoveTo(&strip, m_pView);
}

void CCutBase::ShowValueTip(const std::string& text, const CKxMinuteFigure& figure, int y)
{
    constexpr int kTipOverhang = 10;
    const CFigurePainter* painter = figure.GetPainter();
    if (!m_valueTip || !painter)
        return;
    // A negative row hides the tip just as an empty text does.
    if (text.empty() || y < 0) {
        m_valueTip->AddFlags(kFlagHidden);
        return;
    }
    const CRect& rect = figure.Rect();
    RECT column{rect.left, y, rect.left + painter->m_margins[0], rect.bottom};
    // The tip moves to the right margin along with the value axis. With a right edge of 800 and a
    // right margin of 50 the column runs from 751 to 810.
    if (GetPublicData()->m_dwOptions & cutbase::kOptionValueAxisRight)
        column = RECT{rect.right - painter->m_margins[2] + 1, y, rect.right + kTipOverhang, rect.bottom};
    m_valueTip->m_text = text;
    m_valueTip->RemoveFlags(kFlagHidden);
    m_valueTip->MoveTo(&column, m_pView);
}

void CCutBase::HideAxisTipObjects()
{
    for (CHoverTip* tip : {m_timeTip.get(), m_valueTip.get()}) {
        if (!tip || tip->GetState() == 0)
            continue;
        tip->InvalidateRect(tip->Rect());
        tip->AddFlags(kFlagHidden);
    }
}

void CCutBase::CreateCursorTable(int tableKind, int)
{
    // The kind matters only when a table is made; an existing one is kept whatever its kind. To
    // change kinds the old table has to be reset first. The factory's result is owned here from
    // now on.
    if (!m_cursorTable && cutbase::g_cursorTableFactory)
        m_cursorTable.reset(cutbase::g_cursorTableFactory(tableKind));
    if (!m_cursorTable || !m_pView)
        return;
    m_cursorTable->SetView(m_pView);
    m_pView->RegisterObject(m_cursorTable.get());
}

void CCutBase::ReplaceCursorTable(int tableKind)
{
    if (tableKind == m_tableKind && m_cursorTable)
        return;
    if (m_cursorTable && m_pView)
        m_pView->UnregisterObject(m_cursorTable.get());
    m_cursorTable.reset();
    m_tableKind = tableKind;
    CreateCursorTable(tableKind, 0);
}

void CCutBase::ShowDetailTable(void* lines, LPARAM, int tableKind, BOOL show, LPARAM)
{
    // A table is rebuilt when there is none, or when a kind is already set and another is asked
    // for. With kind 0 set, an existing table is kept.
    if (show && ((m_tableKind != 0 && tableKind != m_tableKind) || !m_cursorTable)) {
        if (m_cursorTable && m_pView)
            m_pView->UnregisterObject(m_cursorTable.get());
        m_cursorTable.reset();
        // Set before Attach, which makes the new table from m_tableKind.
        m_tableKind = tableKind;
        if (m_pView) {
            m_pView->ClearObjectLists();
            Attach(m_pView, TRUE);
            RECT own = m_rect;
            Layout(&own, m_pView, 0);
        }
    }
    if (!m_cursorTable)
        return;
    if (!show) {
        if (m_pView)
            m_pView->RedrawObject(m_cursorTable.get());
        return;
    }
    // The empty rectangle makes ShowHoverTip set the state and leave the table where it is.
    ShowHoverTip(1, CRect());
    auto* values = dynamic_cast<ICursorValueTable*>(m_cursorTable.get());
    // The pointer is cast unchecked, so a caller must pass a std::vector<std::string> or null.
    // With null the table is shown without new values.
    if (values && lines)
        values->ShowValues(*static_cast<const std::vector<std::string>*>(lines), m_pView, nullptr);
}

void CCutBase::ShowHoverTip(int8_t state, RECT rect)
{
    if (!m_cursorTable)
        return;
    if (!IsRectEmpty(&rect)) {
        const CRect& table = m_cursorTable->Rect();
        const uint32_t options = GetPublicData() ? GetPublicData()->m_dwOptions : 0;
        CRect placed;
        // Only the table's height is kept. For a rectangle with top 20 and right 800 and a table
        // 200 high, this gives x 750 to 799 and y 20 to 220; the left placing gives x 0 to 50 and
        // y 34 to 234.
        if ((options & cutbase::kOptionTableAtRight) && (m_tableKind & cutbase::kTableKindRightEdge))
            placed = CRect(rect.right - cutbase::kTableWidth, rect.top, rect.right - 1, rect.top + table.Height());
        else
            placed = CRect(0, rect.top + cutbase::kTableTopGap, cutbase::kTableWidth,
                           rect.top + cutbase::kTableTopGap + table.Height());
        m_cursorTable->MoveTo(&placed, m_pView);
    }
    m_cursorTable->SetState(state, m_pView);
}

// ---------------------------------------------------------------- modes and texts
int CCutBase::ExitCursorMode()
{
    // Read first: a region's hidden cursor leaves its mode already.
    const int previous = m_cursorMode;
    if (m_pView)
        DrawCrossCursor(-1, -1, m_pView);
    m_cursorMode = kCursorModeNone;
    return previous == kCursorModeFollowData ? 0 : previous;
}

std::string CCutBase::FormatTimeAt(int index, int type)
{
    const StockCodeInfo* stock = GetStock();
    // A negative index, a missing stock or a failed conversion gives an empty text, which
    // ShowTimeTip takes as a request to hide its tip.
    if (index < 0 || !stock)
        return {};
    time_t time = 0;
    if (!MinuteIndexToTime(time, stock->code.marketType, index, false, MinuteTimeDateAndTime))
        return {};
    tm local{};
    localtime_r(&time, &local);
    return cutbase::FormatMinute(local, type);
}

CKxBase* CCutBase::GetChildById(int32_t id) const
{
    for (CKxBase* child : m_children)
        if (child && child->GetId() == id)
            return child;
    return nullptr;
}
