/*
 * Supplies the rectangle, handle, tracker, hit-test and stock-record behaviour that chart objects
 * inherit. Geometry starts from m_rect: GetHandle derives the points that DrawTracker,
 * GetHandleRect and, through it, HitTest work on. Changes flow the other way, as MoveHandleTo and
 * SetSize build a new rectangle and pass it to the virtual MoveTo, which stores it and redraws.
 * The stock record is an owned copy that SetStock creates, UpdateStock refreshes and
 * DeleteContents drops. Several hooks do nothing here and exist for subclasses to override.
 */
#include "KxDrawObj.h"

#include "ChartDC.h"
#include "KxView.h"

#include <MarketRecords.h>

#include <kxplat/Archive.h>
#include <kxplat/Document.h>

namespace kxdrawobj {

constexpr int kHandleReach = 3;
constexpr int kTrackerHalf = 2;  // a 5 x 5 square around the handle
constexpr POINT kNoHandle{-1, -1};

}  // namespace kxdrawobj

IMPLEMENT_SERIAL(CKxDrawObj, CKxBase, 0)

CKxDrawObj::CKxDrawObj(const RECT& rect) : CKxBase(rect) {}

CKxDrawObj::CKxDrawObj() = default;

CKxDrawObj::~CKxDrawObj() = default;

BOOL CKxDrawObj::IsKindOfOwnClass() const
{
    return IsKindOf(RUNTIME_CLASS(CKxDrawObj));
}

void CKxDrawObj::Serialize(CArchive& ar)
{
    CKxBase::Serialize(ar);
    // The context is not stored in the archive; loading points it at the document that owns the
    // archive.
    if (ar.IsLoading())
        m_context = ar.m_pDocument;
}

void CKxDrawObj::DeleteContents()
{
    m_stock.reset();
}

int CKxDrawObj::MoveTo(const RECT* rect, CKxView* view)
{
    if (!rect)
        return 0;
    // The first redraw runs while both rectangles hold the old place and the second once both hold
    // the new one, so the order of these lines matters. Without a view only m_rect changes.
    if (view) {
        m_invalidRect = m_rect;
        view->RedrawObject(this);
        m_rect = *rect;
        m_invalidRect = *rect;
        view->RedrawObject(this);
    } else {
        m_rect = *rect;
    }
    return 1;
}

void CKxDrawObj::SetState(int8_t state, CKxView* view)
{
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        if (*child)
            (*child)->CKxBase::SetState(state, view);
    ApplyState(state, view);
}

BOOL CKxDrawObj::UpdateStock(const StockCodeInfo* stock)
{
    // Without a record from SetStock there is nothing to refresh, so the answer is FALSE, as it is
    // for a different code.
    if (!m_stock || !stock || !(m_stock->code == stock->code))
        return FALSE;
    m_stock->CopyFrom(stock);
    return TRUE;
}

POINT* CKxDrawObj::GetHandle(POINT* out, int handle)
{
    // Halving the width rather than adding the edges keeps the sum small; the division truncates,
    // so edges 10 and 15 give 12.
    const LONG cx = m_rect.left + (m_rect.right - m_rect.left) / 2;
    const LONG cy = m_rect.top + (m_rect.bottom - m_rect.top) / 2;
    switch (handle) {
    case 2: *out = {cx, m_rect.top}; break;
    case 3: *out = {m_rect.right, m_rect.top}; break;
    case 4: *out = {m_rect.right, cy}; break;
    case 5: *out = {m_rect.right, m_rect.bottom}; break;
    case 6: *out = {cx, m_rect.bottom}; break;
    case 7: *out = {m_rect.left, m_rect.bottom}; break;
    case 8: *out = {m_rect.left, cy}; break;
    // Handle 1 and any number outside 2-8 land on the top-left corner.
    default: *out = {m_rect.left, m_rect.top}; break;
    }
    return out;
}

HCURSOR CKxDrawObj::GetHandleCursor(int handle)
{
    static constexpr UINT kCursors[] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE};
    if (handle < 1 || handle > 8)
        return HCURSOR();
    // Opposite handles share a cursor: 2 and 6 both give index 1, the vertical arrow.
    return KxLoadStandardCursor(kCursors[(handle - 1) % 4]);
}

void CKxDrawObj::Draw(CChartDC*, const RECT*) {}

void CKxDrawObj::DrawTracker(CDC* dc, int state, const RECT* clip)
{
    if (!dc || !clip || !Intersects(clip) || !TestFlags(kFlagTracker))
        return;
    if (state != kTrackerSelected && state != kTrackerActive)
        return;
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        POINT point;
        GetHandle(&point, handle);
        // An override of GetHandle can answer (-1, -1) to leave a handle without a square.
        if (point.x == kxdrawobj::kNoHandle.x && point.y == kxdrawobj::kNoHandle.y)
            continue;
        // The extra 1 is there because the right and bottom edges are exclusive: a handle at 10
        // covers 8 to 12.
        const CRect square(point.x - kxdrawobj::kTrackerHalf, point.y - kxdrawobj::kTrackerHalf,
                           point.x + kxdrawobj::kTrackerHalf + 1, point.y + kxdrawobj::kTrackerHalf + 1);
        // Inverting is its own undo: a second call over the same pixels restores them.
        dc->PatBlt(square.left, square.top, square.Width(), square.Height(), DSTINVERT);
    }
}

void CKxDrawObj::SetSize(const SIZE* size, CKxView* view)
{
    if (!size)
        return;
    const CRect rect(m_rect.left, m_rect.top, m_rect.left + size->cx, m_rect.top + size->cy);
    MoveTo(&rect, view);
}

CRect CKxDrawObj::GetHandleRect(int handle, CKxView* view)
{
    POINT point;
    GetHandle(&point, handle);
    if (!view || (point.x == kxdrawobj::kNoHandle.x && point.y == kxdrawobj::kNoHandle.y))
        return CRect();
    // The reach is added in device units and then mapped back, so it stays the same on screen
    // whatever the view's scale.
    view->LPtoDP(&point);
    CRect rect(point.x - kxdrawobj::kHandleReach, point.y - kxdrawobj::kHandleReach,
               point.x + kxdrawobj::kHandleReach, point.y + kxdrawobj::kHandleReach);
    view->DPtoLPRect(&rect);
    return rect;
}

int CKxDrawObj::HitTest(int x, int y, CKxView* view, BOOL, LPARAM)
{
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        CRect rect = GetHandleRect(handle, view);
        // Mapping back to logical units can swap the edges when an axis is flipped, and the
        // comparisons below need them in order.
        rect.NormalizeRect();
        // The square includes its far edges: 3 pixels reach every way.
        if (x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom)
            return handle;
    }
    return 0;
}

BOOL CKxDrawObj::Intersects(const RECT* rect)
{
    // State 0 or the no-hit flag makes the object count as nowhere, which also suppresses its
    // tracker.
    if (!rect || TestFlags(kFlagNoHitTest) || m_state == 0)
        return FALSE;
    CRect own = m_rect;
    CRect other = *rect;
    own.NormalizeRect();
    other.NormalizeRect();
    if (own.IsRectEmpty())
        return FALSE;
    CRect common;
    return common.IntersectRect(&own, &other);
}

void CKxDrawObj::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    CRect rect = m_rect;
    switch (handle) {
    case 2: rect.top = y; break;
    case 3: rect.right = x; rect.top = y; break;
    case 4: rect.right = x; break;
    case 5: rect.right = x; rect.bottom = y; break;
    case 6: rect.bottom = y; break;
    case 7: rect.left = x; rect.bottom = y; break;
    case 8: rect.left = x; break;
    // Only the sides touching the handle move. Dragging past the opposite side leaves a reversed
    // rectangle, which Intersects normalizes on its own copy.
    default: rect.left = x; rect.top = y; break;
    }
    MoveTo(&rect, view);
}

void CKxDrawObj::OnOpen(BOOL, CKxView*) {}

void CKxDrawObj::Remove()
{
    // The object must come from new, and the caller's pointer is dead after this call.
    delete this;
}

int CKxDrawObj::OnKeyDown(UINT, UINT, UINT, CKxView*)
{
    return 0;
}

void CKxDrawObj::ExchangeState(CKxDrawObj*, BOOL) {}

void CKxDrawObj::SetStock(const StockCodeInfo* stock)
{
    // Null keeps the current record; DeleteContents is what clears it.
    if (!stock)
        return;
    if (!m_stock)
        m_stock = std::make_unique<StockCodeInfo>();
    m_stock->StockCodeInfo::CopyFrom(stock);
}

void CKxDrawObj::ChangeStock(const StockCodeInfo*, const StockCodeInfo*) {}

int CKxDrawObj::GetPointInfo(int, int, void*)
{
    return 0;
}
