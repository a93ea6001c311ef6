/*
 * Gives every chart object its default behaviour: identity, storage, state changes, redraw
 * requests and dragging by mouse. Two process-wide items are shared by all objects, the id counter
 * and the table that turns a requester key back into a live object. State changes and invalidation
 * end in the view's RedrawObject, while a finished drag goes through SetRect to the virtual
 * MoveTo, then RecalcLayout, then the owner's OnChildMoved. The base MoveTo moves nothing, so a
 * class whose objects can be placed has to override it. Without an owner view, SetRect,
 * InvalidateRect and dragging do nothing.
 */
#include "KxBase.h"

#include "ChartServices.h"
#include "KxView.h"

#include <MainDataManager.h>
#include <SysPath.h>

#include <kxplat/Archive.h>
#include <kxplat/HandleTable.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Window.h>

#include <cstring>

namespace kxbase {

// The last object id handed out; ids rise and are never reused in a run.
int32_t g_objectCounter = 0;

// Requester keys of live objects (first far from other tables' ids).
kx::IdTable<CKxBase*>& RequesterKeys()
{
    // Built on first use, so it exists before the first object registers, even one created during
    // static initialisation.
    static kx::IdTable<CKxBase*> table(0x4B000000);
    return table;
}

constexpr int kDragClipInsetX = 10;
constexpr int kDragClipInsetY = 15;

// The start point and frame of one drag, moved by the mouse within the
// object's allowed direction.
struct DragState {
    // Cursor position at the press, in the same logical units as the rectangles.
    CPoint start;
    CRect origin;
    CRect frame;
    uint8_t direction;

    // Works from the origin each time, not from the last frame, so steps do not add up. With start
    // (100, 50) and the mouse at (130, 70), a horizontal drag shifts the origin by (30, 0) and a
    // free one by (30, 20).
    void Follow(int x, int y)
    {
        const int dx = direction == kDragVertical ? 0 : x - start.x;
        const int dy = direction == kDragHorizontal ? 0 : y - start.y;
        frame = origin;
        frame.OffsetRect(dx, dy);
    }
};

}  // namespace kxbase

IMPLEMENT_SERIAL(CKxBase, CObject, 0)

CKxView* GetCurrentChartView()
{
    CMainDataManager* manager = GetMainDataManager();
    // Null too when the current object is not a chart view, so callers must test the result.
    return manager ? dynamic_cast<CKxView*>(manager->GetCurrentObject()) : nullptr;
}

// ---------------------------------------------------------------- side interfaces
CKxView* CCommDataSink::GetView()
{
    return GetCurrentChartView();
}

int CCommDataSink::OnCommMessage(UINT, const CommNotify* notify, CKxView* view, LPARAM)
{
    OnCommData(notify, view);
    return -1;
}

int CCommDataSink::OnCommMessageEx(UINT, const CommNotify* notify, CKxView* view, LPARAM)
{
    OnCommData(notify, view);
    return -1;
}

void CCommDataSink::OnCommData(const CommNotify*, CKxView*) {}

void CCommDataSink::OnCommDataAlt(const CommNotify*, CKxView*) {}

void CObjectName::SetName(const char* text)
{
    // A std::string must not be assigned a null pointer; the old name stays.
    if (text)
        m_name = text;
}

// ---------------------------------------------------------------- construction
CKxBase::CKxBase(const RECT& rect) : m_nId(++kxbase::g_objectCounter), m_rect(rect)
{
    // The table holds a plain pointer to this object, so the entry must go when the object does.
    m_requesterKey = kxbase::RequesterKeys().Add(this);
}

// Delegates, so the id and the requester key are still given exactly once.
CKxBase::CKxBase() : CKxBase(CRect())
{
    m_pView = GetCurrentChartView();
}

CKxBase::~CKxBase()
{
    // After this a late reply carrying the key no longer leads to the destroyed object.
    kxbase::RequesterKeys().Remove(m_requesterKey);
}

int32_t CKxBase::GetObjectCounter()
{
    return kxbase::g_objectCounter;
}

CKxBase* CKxBase::FromRequesterKey(uint32_t key)
{
    return kxbase::RequesterKeys().Find(key);
}

CKxView* CKxBase::GetView()
{
    // ApplyState, InvalidateRect and dragging read m_pView directly and do not get this fallback.
    return m_pView ? m_pView : GetCurrentChartView();
}

BOOL CKxBase::IsKindOfOwnClass() const
{
    return IsKindOf(RUNTIME_CLASS(CKxBase));
}

int CKxBase::SetFixedId(int32_t id, uint8_t dragDirection)
{
    // With the counter at 120, id 120 is refused and the object keeps its own, while 0x10000 is
    // taken. The counter is not raised, so ordinary ids go on from 121.
    if (id <= kxbase::g_objectCounter)
        return 0;
    m_nId = id;
    m_dragDirection = dragDirection;
    return 1;
}

CKxBase* CKxBase::GetChildAt(int16_t index) const
{
    return index >= 0 && size_t(index) < m_children.size() ? m_children[size_t(index)] : nullptr;
}

void CKxBase::CopyFrom(const CKxBase* other)
{
    if (!other || other == this)
        return;
    // The child pointers are copied, not the children, so both objects then refer to the same
    // ones. Id, requester key, view, flags and state stay as they were.
    m_children = other->m_children;
    m_rect = other->m_rect;
    m_pData = other->m_pData;
}

// ---------------------------------------------------------------- serialisation
void CKxBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The loading half must read the same fields in the same order and widths. Children, view,
        // data pointer, style and requester key are not stored; a loaded object keeps the key its
        // constructor got.
        ar << m_nId;
        ar.Write(static_cast<const RECT*>(&m_rect), sizeof(RECT));
        ar.Write(static_cast<const RECT*>(&m_invalidRect), sizeof(RECT));
        ar << m_aux1 << m_aux2 << int32_t(m_flags) << m_state;
        return;
    }
    int32_t flags = 0;
    // Replaces the id the constructor gave, which is why the counter may have to catch up below.
    ar >> m_nId;
    ar.Read(static_cast<RECT*>(&m_rect), sizeof(RECT));
    ar.Read(static_cast<RECT*>(&m_invalidRect), sizeof(RECT));
    ar >> m_aux1 >> m_aux2 >> flags >> m_state;
    m_flags = uint32_t(flags);
    // A later object must not repeat a loaded id; fixed ids live above.
    if (m_nId < kFirstFixedId && m_nId > kxbase::g_objectCounter)
        kxbase::g_objectCounter = m_nId;
}

// ---------------------------------------------------------------- place and state
void CKxBase::SetRect(RECT rect)
{
    // Does not touch m_rect itself; whether the object moves is up to the class's MoveTo.
    if (m_pView)
        MoveTo(&rect, m_pView);
}

int CKxBase::MoveTo(const RECT*, CKxView*)
{
    return 0;
}

int CKxBase::OnMouseWheel(UINT, short, int, int)
{
    return 0;
}

void CKxBase::SetState(int8_t state, CKxView* view)
{
    ApplyState(state, view);
}

void CKxBase::ApplyState(int8_t state, CKxView* view)
{
    // An unchanged state causes no redraw, so repeated calls cost nothing.
    if (m_state == state)
        return;
    if (!view)
        view = m_pView;
    // Set before the redraw, so that drawing code asking GetState sees the new state.
    m_state = state;
    if (IsDrawable() && view) {
        m_invalidRect = m_rect;
        view->RedrawObject(this);
    }
}

int CKxBase::GetState() const
{
    // The hidden flag masks the state without changing it: clearing the flag brings the old state
    // back, and GetStateByte still returns the raw value.
    return (m_flags & kFlagHidden) ? 0 : m_state;
}

RECT* CKxBase::GetBoundRect(RECT* out)
{
    *out = m_rect;
    return out;
}

RECT* CKxBase::GetContentRect(RECT* out)
{
    *out = m_rect;
    return out;
}

RECT* CKxBase::GetInvalidRect(RECT* out)
{
    *out = m_invalidRect;
    return out;
}

int CKxBase::AddLeftObject(CKxBase*) { return 0; }
int CKxBase::AddRightObject(CKxBase*) { return 0; }
int CKxBase::AddTopObject(CKxBase*) { return 0; }
int CKxBase::AddBottomObject(CKxBase*) { return 0; }

void CKxBase::SetAuxValues(int32_t value1, int32_t value2)
{
    m_aux1 = value1;
    m_aux2 = value2;
}

BOOL CKxBase::GetDragClipRect(RECT* out, int, int)
{
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    if (!window)
        return FALSE;
    CRect screen;
    window->GetWindowRect(&screen);
    // In screen units, as ClipCursor wants them: a window from (0, 0) to (800, 600) gives (10, 15)
    // to (790, 585).
    screen.DeflateRect(kxbase::kDragClipInsetX, kxbase::kDragClipInsetY);
    *out = screen;
    return TRUE;
}

void CKxBase::OnViewMessage(CKxView*, UINT, LPARAM) {}
void CKxBase::OnChildMoved(CKxBase*) {}

BOOL CKxBase::IsShownActive() const
{
    return GetState() != 0 && (m_style & kStyleActive);
}

void CKxBase::InvalidateRect(RECT rect)
{
    if (!m_pView)
        return;
    // The rectangle is lent to m_invalidRect for this one redraw, then the object's own value
    // returns. ApplyState, in contrast, leaves its new value in place.
    const CRect saved = m_invalidRect;
    m_invalidRect = rect;
    m_pView->RedrawObject(this);
    m_invalidRect = saved;
}

void CKxBase::Invalidate(CKxView* view)
{
    if (CKxView* target = view ? view : m_pView)
        target->RedrawObject(this);
}

int CKxBase::ExportToFile(const std::string& path, int mode, CWnd* window)
{
    if (mode != 2) {
        ShowChartMessage("对不起，此页面仅支持图形方式的导出！");
        return 0;
    }
    if (!SaveWindowAsBitmap(path.c_str(), window)) {
        ShowChartMessage("保存失败");
        return -1;
    }
    return 0;
}

int CKxBase::ExchangeScale(void*, int) { return 0; }
int CKxBase::DrawFigureTitle(CFigurePainter*, void*) { return 0; }
void CKxBase::EraseBackground(CChartDC*) {}

// ---------------------------------------------------------------- drag tracking
void CKxBase::DrawDragFrame(CDC* dc, const RECT& rect) const
{
    // The frame is as thick as the rectangle: the whole area is inverted.
    dc->InvertRect(&rect);
}

// Runs its own message loop and returns once the drag is over; TRUE means the object was given a
// new rectangle. Until then the object stays put and just the inverted frame moves.
BOOL CKxBase::OnLButtonDown(UINT, int x, int y, LPARAM)
{
    if (GetState() == 0)
        return FALSE;
    CRect clip;
    if (!GetDragClipRect(&clip, x, y))
        return FALSE;
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    if (!window)
        return FALSE;

    // From here to the release calls after the loop there must be no early return, or the cursor
    // would stay confined and the mouse captured.
    ClipCursor(&clip);
    window->SetCapture();
    CDC* dc = window->GetDC();
    kxbase::DragState drag{CPoint(x, y), m_rect, m_rect, m_dragDirection};
    // Holds the frame now on screen. Inverting the same area twice restores it, so each erase must
    // use exactly this rectangle.
    CRect shown = drag.frame;
    DrawDragFrame(dc, shown);
    // Mouse messages carry device units; the object lives in logical ones.
    const auto follow = [&](LPARAM lParam) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_pView->DPtoLP(&point);
        drag.Follow(point.x, point.y);
    };

    bool committed = false;
    MSG msg{};
    // Ends the drag uncommitted when another window takes the capture.
    while (::GetCapture() == window->m_hWnd) {
        // Zero means WM_QUIT, which this loop has now consumed, hence the repost.
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            PostQuitMessage(int(msg.wParam));  // the outer loop ends too
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            follow(msg.lParam);
            DrawDragFrame(dc, shown);
            shown = drag.frame;
            DrawDragFrame(dc, shown);
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            break;
        } else if (msg.message == WM_LBUTTONUP) {
            // The button may come up at a point no move message reported, so the frame follows
            // once more.
            follow(msg.lParam);
            committed = true;
            break;
        } else if (msg.message == WM_RBUTTONDOWN) {
            // Accepts the frame of the last mouse move; the click's own position is not used.
            committed = true;
            break;
        } else {
            // Other messages still reach their windows, so timers and painting go on during the
            // drag, and handlers may run in the middle of it.
            DispatchMessage(&msg);
        }
    }
    // Erases the last frame, whatever ended the loop, while the context is still held.
    DrawDragFrame(dc, shown);
    window->ReleaseDC(dc);
    ReleaseCapture();
    ClipCursor(nullptr);

    // A click without movement leaves the frame equal to m_rect and counts as no drag.
    if (!committed || drag.frame == m_rect)
        return FALSE;
    // The object settles its place and inner layout first, so the owner told afterwards sees the
    // final result.
    SetRect(drag.frame);
    RecalcLayout();
    // A group's data is its record, not an object to tell.
    if (m_pData && !(m_style & kStyleGroup))
        static_cast<CKxBase*>(m_pData)->OnChildMoved(this);
    return TRUE;
}

int CKxBase::OnLButtonDblClk(UINT, int, int, LPARAM) { return 0; }

BOOL CKxBase::OnLButtonUp(UINT, int, int, LPARAM)
{
    return GetState() != 0;
}

int CKxBase::OnMouseMove(UINT, int, int, LPARAM) { return 0; }
int CKxBase::OnRButtonDown(UINT, int, int, CKxView*, LPARAM) { return 0; }
int CKxBase::OnRButtonUp(UINT, int, int, CKxView*, LPARAM) { return 0; }
BOOL CKxBase::OnSetCursor(UINT, int, int) { return FALSE; }
int CKxBase::OnKeyInput(UINT, UINT, UINT) { return 1; }
int CKxBase::Attach(CKxView*, BOOL) { return 0; }

PacketBuffer CKxBase::MakeRequest(int, int16_t* length, int, LPARAM, PacketArray*, LengthArray*)
{
    // Zero length and a null buffer together mean there is nothing to send.
    if (length)
        *length = 0;
    return nullptr;
}

BOOL CKxBase::IsOwnerOf(const void* record) const
{
    if (!record)
        return FALSE;
    uint32_t owner = 0;
    // Copied bytewise because the record may be unaligned; it must hold at least 8 bytes.
    std::memcpy(&owner, static_cast<const uint8_t*>(record) + 4, sizeof owner);
    return owner == m_requesterKey;
}

int CKxBase::OnDragData(int, void*) { return 0; }
int CKxBase::TrackDropPane(int, int) { return 0; }
int CKxBase::DoToolCommand(CKxView*, int, BOOL) { return 0; }
int CKxBase::OnMouseHover(UINT, int, int, CKxView*, LPARAM) { return 0; }
int CKxBase::GetTipText(std::string&, int, int) { return 0; }
void CKxBase::SetDisplayMode(int) {}

void CKxBase::SetLinked(CKxBase* object)
{
    // The argument is used just as a yes or no; the object itself is not kept.
    if (object)
        m_flags &= ~kFlagUnlinked;
    else
        m_flags |= kFlagUnlinked;
}

void CKxBase::ShowHoverTip(int8_t, RECT) {}

std::string CKxBase::GetDataFolder() const
{
    return GetSysPath(SysPathSaveDrawInfo);
}

int CKxBase::OnCommand(UINT, LPARAM) { return 0; }
int CKxBase::GetBackMenuText(std::string&) { return 0; }
int CKxBase::GetContextMenuId(int, int, LPARAM) { return -1; }
void CKxBase::SetCursorMode(int) {}

std::string CKxBase::FormatTimeAt(int, int)
{
    return {};
}

BOOL CKxBase::UpdateStock(const StockCodeInfo*)
{
    return FALSE;
}
