// The user's drawing tools on a figure: creation by mouse, selection, keys
// and commands, duplication, the stored form, and the rubber band and pan
// tracking the figure runs with the mouse.
#include "KxMinuteFigure.h"

#include "FigurePainter.h"
#include "KxView.h"

#include <kxplat/Archive.h>
#include <kxplat/Dc.h>
#include <kxplat/Text.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Messages.h>
#include <kxplat/Window.h>

#include <algorithm>

namespace kxfiguretools {

// One drawing-tool kind: its name, the handle it is dragged by right after
// creation and the size of its first rectangle at the click.
struct ToolKind {
    // The same number is the view command that creates the tool and the id stored ahead of its
    // data, so changing it affects both the commands and archives already written.
    int32_t typeId;
    const char* name;
    int handle;
    int width;
    int height;
};

// Rows are looked up by id alone, because 30306 and 30307 share one name. A new row also needs a
// factory that can build its id, or CreateTool returns null for it.
constexpr ToolKind kToolKinds[] = {
    {30292, "阻速线", 2, 100, 100},     {30293, "上下甘线", 2, 100, 100}, {30294, "线段", 2, 100, 100},
    {30295, "直线", 2, 100, 100},       {30296, "平行线", 2, 100, 100},   {30297, "黄金分割线", 2, 100, 100},
    {30298, "波段线", 2, 100, 100},     {30299, "百分比线", 2, 100, 100}, {30300, "线性回归", 2, 100, 100},
    {30301, "线性回归带", 2, 100, 100}, {30302, "回归通道", 2, 100, 100}, {30303, "周期线", 2, 100, 100},
    {30304, "费波拉契线", 2, 100, 100}, {30305, "矩形", 5, 100, 100},     {30306, "圆弧", 2, 100, 100},
    {30307, "圆弧", 2, 100, 100},       {30308, "文本", 5, 100, 20},      {30309, "向上箭头", 5, 12, 18},
    {30310, "向下箭头", 5, 12, 18},
};
constexpr int32_t kTextToolKind = 30308;
constexpr UINT kDeleteKey = VK_DELETE;

// A null result also tells HitTest that a view command does not create a tool.
const ToolKind* FindKind(int32_t typeId)
{
    for (const ToolKind& kind : kToolKinds)
        if (kind.typeId == typeId)
            return &kind;
    return nullptr;
}

// The pointer is a local static, so it is set to null on first use even when another unit's static
// initialiser registers a factory early. The reference lets SetDrawingToolFactory write to it.
DrawingToolFactory& Factory()
{
    static DrawingToolFactory factory = nullptr;
    return factory;
}

}  // namespace kxfiguretools

// Until a factory is set, CreateTool returns null for every id: clicks create nothing, and
// Serialize stops at the first stored tool.
void SetDrawingToolFactory(DrawingToolFactory factory)
{
    kxfiguretools::Factory() = factory;
}

DrawingToolFactory GetDrawingToolFactory()
{
    return kxfiguretools::Factory();
}

void CDrawLineTool::SetToolName(const std::string& name)
{
    m_toolName = kx::Truncate(name, kToolNameBytes - 1);
}

// ---------------------------------------------------------------- creation and selection

CDrawLineTool* CKxMinuteFigure::CreateTool(int32_t typeId, const RECT& rect)
{
    const kxfiguretools::ToolKind* kind = kxfiguretools::FindKind(typeId);
    DrawingToolFactory factory = GetDrawingToolFactory();
    CDrawLineTool* tool = kind && factory ? factory(typeId, rect, this) : nullptr;
    if (!tool)
        return nullptr;
    tool->SetTypeId(typeId);
    tool->SetToolName(kind->name);
    tool->SetOwnerFigure(this);
    return tool;
}

// Adds the tool under the click and returns kToolCaptured, so the same press goes on as a drag of
// the kind's handle through MoveHandleTo. Kind 30308 clicked at (50, 60) starts as the rectangle
// 50, 60, 150, 80.
int CKxMinuteFigure::CreateToolAt(int32_t command, int x, int y, CKxView* view)
{
    const kxfiguretools::ToolKind* kind = kxfiguretools::FindKind(command);
    CDrawLineTool* tool = kind ? CreateTool(command, CRect(x, y, x + kind->width, y + kind->height)) : nullptr;
    if (!tool) {
        m_nToolHandle = 0;
        return 0;
    }
    if (command == kxfiguretools::kTextToolKind)
        tool->SetView(view);
    m_nToolHandle = kind->handle;
    m_toolList.push_back(tool);
    if (m_pSelectedTool)
        view->RedrawObject(this);
    m_pSelectedTool = tool;
    view->SetToolCommand(kToolCreationLock);
    return kToolCaptured;
}

// The first hit in list order wins, so of two overlapping tools the one added earlier is found.
// m_nToolHandle changes only on a hit; a miss leaves the old handle in place.
CDrawLineTool* CKxMinuteFigure::FindToolAt(int x, int y, CKxView* view)
{
    for (CDrawLineTool* tool : m_toolList)
        if (const int handle = tool->HitTest(x, y, view, TRUE, 0)) {
            m_nToolHandle = handle;
            return tool;
        }
    return nullptr;
}

// A miss clears the selection as well. The first redraw is for the tool that loses it, the second
// for the one that gains it.
bool CKxMinuteFigure::SelectToolAt(int x, int y, CKxView* view)
{
    if (m_pSelectedTool)
        view->RedrawObject(this);
    m_pSelectedTool = FindToolAt(x, y, view);
    if (!m_pSelectedTool)
        return false;
    view->RedrawObject(this);
    return true;
}

void CKxMinuteFigure::RedrawTool(CDrawLineTool* tool, CKxView* view)
{
    if (tool && view)
        view->RedrawObject(this);
}

// Changes the selection without asking for a redraw.
void CKxMinuteFigure::DeselectIfOutside(int x, int y)
{
    if (m_pSelectedTool && !IsOnSelectedTool(x, y))
        m_pSelectedTool = nullptr;
}

bool CKxMinuteFigure::IsOnSelectedTool(int x, int y) const
{
    if (!m_pSelectedTool)
        return false;
    // The edges may be swapped after a handle was dragged past the opposite side, and PtInRect
    // finds nothing in such a rectangle. Normalising works on a copy and leaves the tool as it is.
    CRect rect = m_pSelectedTool->Rect();
    rect.NormalizeRect();
    return rect.PtInRect(POINT{x, y}) != FALSE;
}

// Answers kToolCaptured when a tool takes the mouse, -1 after a finished selection drag, an index
// plus one for a press beside the tools, and 0 for nothing.
int CKxMinuteFigure::HitTest(int x, int y, CKxView* view, BOOL pressed, LPARAM selected)
{
    if (!view)
        return 0;
    const int32_t command = view->GetToolCommand();
    if (command == 0 && pressed) {
        // Without kStateTrackTools a press selects the tool under the point. With it the present
        // selection captures the press wherever it falls, and no other tool is looked for.
        if (!view->TestMainObjectFlags(kStateTrackTools)) {
            if (SelectToolAt(x, y, view))
                return kToolCaptured;
        } else if (m_pSelectedTool) {
            return kToolCaptured;
        }
        // Index 0 answers 1, which keeps it apart from the 0 that means nothing was hit.
        return PointToIndex(x, y, true) + 1;
    }
    // With the button up only the selected tool is tested, so other tools do not react to the
    // pointer passing over them.
    if (command == 0) {
        if (m_pSelectedTool) {
            m_nToolHandle = m_pSelectedTool->HitTest(x, y, view, FALSE, selected);
            if (m_nToolHandle != 0) {
                view->RedrawObject(this);
                return kToolCaptured;
            }
        }
        m_nToolHandle = 0;
        return 0;
    }
    if (command == kToolCommandSelect && pressed) {
        TrackRecord track;
        track.start = POINT{x, y};
        // TrackSelection runs its own message loop, so the whole drag is over when it returns; its
        // answer is not passed on.
        TrackSelection(track);
        return -1;
    }
    if (pressed && kxfiguretools::FindKind(command))
        return CreateToolAt(command, x, y, view);
    m_nToolHandle = 0;
    return 0;
}

// The handle given here is HitTest's answer, which says only that a tool has the mouse. The tool's
// own handle is the one kept in m_nToolHandle.
HCURSOR CKxMinuteFigure::GetHandleCursor(int handle)
{
    if (handle == kToolCaptured && m_pSelectedTool)
        return m_pSelectedTool->GetHandleCursor(m_nToolHandle);
    return HCURSOR();
}

void CKxMinuteFigure::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    if (handle != kToolCaptured || !m_pSelectedTool)
        return;
    CRect clip;
    if (GetDragClipRect(&clip, x, y))
        ClipCursor(&clip);
    m_pSelectedTool->MoveHandleTo(m_nToolHandle, x, y, view);
}

void CKxMinuteFigure::OnOpen(BOOL handle, CKxView* view)
{
    if (handle != kToolCaptured || !m_pSelectedTool)
        return;
    m_invalidRect = m_rect;
    m_pSelectedTool->OnOpen(m_nToolHandle, view);
}

int CKxMinuteFigure::OnKeyDown(UINT character, UINT repeat, UINT flags, CKxView* view)
{
    if (!m_pSelectedTool || !view)
        return 0;
    if (character == kxfiguretools::kDeleteKey)
        return DeleteSelectedTool(view);
    return m_pSelectedTool->OnKeyDown(character, repeat, flags, view);
}

// ---------------------------------------------------------------- commands

int CKxMinuteFigure::DeleteSelectedTool(CKxView* view)
{
    // The list holds plain pointers that the figure owns. The unique_ptr deletes the tool at the
    // end of the function, after the selection and the list have let go of it.
    std::unique_ptr<CDrawLineTool> tool(m_pSelectedTool);
    m_pSelectedTool = nullptr;
    m_toolList.erase(std::remove(m_toolList.begin(), m_toolList.end(), tool.get()), m_toolList.end());
    m_invalidRect = m_rect;
    view->RedrawObject(this);
    return 1;
}

int CKxMinuteFigure::DeleteAllTools(CKxView* view)
{
    if (m_toolList.empty())
        return 0;
    for (CDrawLineTool* tool : m_toolList) {
        view->RedrawObject(this);
        delete tool;
    }
    m_toolList.clear();
    // The selection points at one of the tools just deleted, so it has to go together with the
    // list.
    m_pSelectedTool = nullptr;
    view->RedrawObject(this);
    return 1;
}

// Force lets a command run without a selected tool, so each case has to cope with a null
// selection. Command 6 answers the number of tools, the others 1 or 0.
int CKxMinuteFigure::DoToolCommand(CKxView* view, int command, BOOL force)
{
    if (!view || (!force && !m_pSelectedTool))
        return 0;
    switch (command) {
    case 0:
        m_invalidRect = m_rect;
        if (m_pSelectedTool)
            m_pSelectedTool->OnOpen(m_nToolHandle, view);
        return 1;
    case 1:
        return DuplicateTool(m_pSelectedTool, view);
    case 2:
        // OnKeyDown tests for a missing selection, which a forced call can bring here; the answer
        // is 1 either way.
        OnKeyDown(kxfiguretools::kDeleteKey, 0, 0, view);
        return 1;
    case 3:
        return DeleteAllTools(view);
    case 4:
        if (m_toolList.empty())
            return 0;
        view->ExecuteCommand(kToolSettingsCommand, this, nullptr);
        return 1;
    case 5:
        return 1;
    case 6:
        return int(m_toolList.size());
    default:
        return 0;
    }
}

// Without a view the selection still changes, but the answer is 0 because DoToolCommand needs a
// view.
int CKxMinuteFigure::SelectTool(CDrawLineTool* tool, CKxView* view, int command, BOOL force)
{
    if (!tool)
        return 0;
    if (m_pSelectedTool && view)
        view->RedrawObject(this);
    m_pSelectedTool = tool;
    if (view)
        view->RedrawObject(this);
    return DoToolCommand(view, command, force);
}

int CKxMinuteFigure::DuplicateTool(CDrawLineTool* tool, CKxView* view)
{
    if (!tool || !kxfiguretools::FindKind(tool->GetTypeId()))
        return 0;
    CRect rect = tool->Rect();
    // The copy is shifted so that it does not cover its source: 100, 100, 200, 200 becomes 110,
    // 110, 210, 210.
    rect.OffsetRect(10, 10);
    CDrawLineTool* copy = CreateTool(tool->GetTypeId(), rect);
    if (!copy)
        return 0;
    copy->CopyToolState(*tool);
    m_toolList.push_back(copy);
    m_pSelectedTool = copy;
    if (view)
        view->RedrawObject(this);
    // The move follows CopyToolState, so the shifted rectangle is the last position applied.
    copy->MoveTo(&rect, view);
    return 1;
}

// ---------------------------------------------------------------- stored form

void CKxMinuteFigure::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The layout is the count, then for each tool its id and its own data. The id comes first
        // because the reader must create the right kind before that kind can read its data.
        ar << int32_t(m_toolList.size());
        for (CDrawLineTool* tool : m_toolList) {
            ar << tool->GetTypeId();
            tool->Serialize(ar);
        }
        return;
    }
    int32_t count = 0;
    ar >> count;
    // Tools read are appended to those already in the list; a count of zero or less reads none.
    for (int32_t i = 0; i < count; ++i) {
        int32_t typeId = 0;
        ar >> typeId;
        // The data of a kind no tool class reads cannot be stepped over.
        std::unique_ptr<CDrawLineTool> tool(CreateTool(typeId, CRect()));
        if (!tool)
            return;
        // Until release() below, the unique_ptr deletes the tool if reading its data throws.
        tool->Serialize(ar);
        tool->SetView(m_pView);
        // CreateTool has set the id and the owner already; setting them again after the read
        // overrides whatever the stored data put there.
        tool->SetTypeId(typeId);
        tool->SetOwnerFigure(this);
        CDrawLineTool* added = tool.release();
        m_toolList.push_back(added);
        if (m_pView)
            m_pView->RedrawObject(this);
        RECT bounds;
        added->GetBoundRect(&bounds);
        // The tool was created with an empty rectangle, so it is placed at the bounds it reports
        // once its data is read.
        added->MoveTo(&bounds, m_pView);
    }
}

// ---------------------------------------------------------------- tracking

namespace kxfiguretools {

// The rubber band of TrackSelection: an XOR rectangle on the view's window,
// erased by drawing it again.
class RubberBand {
public:
    RubberBand(CWnd* window, COLORREF colour)
        : m_window(window), m_dc(window->GetDC()), m_pen(PS_SOLID, 1, colour), m_brush(colour)
    {
        m_oldPen = m_dc->SelectObject(&m_pen);
        m_oldBrush = m_dc->SelectObject(&m_brush);
        // XOR mode applies to outline and fill alike, so the same rectangle drawn twice restores
        // the pixels: 0x30 with colour 0x55 gives 0x65, and 0x65 with 0x55 gives 0x30 again.
        m_oldRop = m_dc->SetROP2(R2_XORPEN);
    }
    ~RubberBand()
    {
        // The order matters: the band is erased while XOR mode, pen and brush are still selected,
        // and the old objects go back before the members are destroyed, since a GDI object must
        // not be deleted while selected.
        Hide();
        m_dc->SetROP2(m_oldRop);
        m_dc->SelectObject(m_oldPen);
        m_dc->SelectObject(m_oldBrush);
        m_window->ReleaseDC(m_dc);
    }
    RubberBand(const RubberBand&) = delete;
    RubberBand& operator=(const RubberBand&) = delete;

    void Show(const CRect& band)
    {
        // Erasing needs the old rectangle, so it comes before m_band is overwritten.
        Hide();
        m_band = band;
        m_dc->Rectangle(&m_band);
        m_shown = true;
    }
    void Hide()
    {
        // Drawing with no band on the screen would paint one instead of erasing it, hence the
        // flag.
        if (m_shown)
            m_dc->Rectangle(&m_band);
        m_shown = false;
    }

private:
    CWnd* m_window;
    CDC* m_dc;
    CPen m_pen;
    CBrush m_brush;
    CPen* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
    int m_oldRop = R2_COPYPEN;
    CRect m_band;
    bool m_shown = false;
};

// Takes the corners in any order: (80, 20) and (30, 60) give 30, 20, 80, 60.
CRect Band(POINT a, POINT b)
{
    CRect band(a.x, a.y, b.x, b.y);
    band.NormalizeRect();
    return band;
}

}  // namespace kxfiguretools

// Holds the caller in a message loop until a button is released, Escape is pressed, panning
// begins, the capture is lost or the program quits. Answers 0 without a window, a clip rectangle
// or a movement, 1 in pan mode, else what OnTrackRect returns.
int CKxMinuteFigure::TrackSelection(const TrackRecord& track)
{
    CKxView* view = m_pView;
    CWnd* window = view ? view->GetWnd() : nullptr;
    if (!window)
        return 0;
    const uint8_t kind = track.kind ? *track.kind : 0;
    CRect clip;
    // The two move kinds may also use the strip below the chart. The rectangle goes from logical
    // to client to screen units, because ClipCursor expects screen coordinates.
    if (kind == kTrackMoveLeft || kind == kTrackMoveRight) {
        clip = GetChartRect();
        if (m_pPainter)
            clip.bottom += m_pPainter->m_margins[3];
        view->LPtoDPRect(&clip);
        window->ClientToScreen(&clip);
    } else if (!GetDragClipRect(&clip, track.start.x, track.start.y)) {
        return 0;
    }

    // The flags are read afresh at each use, because they change while the loop runs.
    const auto state = [view](uint32_t mask) { return view->TestMainObjectFlags(mask) != 0; };
    const auto setState = [view](uint32_t mask) { view->SetObjectFlags(mask, true); };
    const CRuntimeClass* klineClass = CRuntimeClass::FromName("CDrawTechKLine");
    const bool klineFigure = klineClass && IsKindOf(klineClass);
    const bool rectangleMode = track.mode == 2 && kind != kTrackMoveRight && !state(kStatePanMode);

    window->SetCapture();
    // start advances with each step sent, while track.start stays at the press. The movement test
    // compares with track.start, so returning to the first point counts as no movement.
    POINT start = track.start;
    POINT current = start;
    bool moved = false;
    bool clipped = false;
    {
        // The enclosing block destroys the band before the code below redraws anything, so the
        // last XOR still meets the pixels it was drawn on.
        kxfiguretools::RubberBand band(window, m_titleSet.colour);
        MSG msg{};
        bool done = false;
        // If another window takes the capture, the button release may never arrive here, so that
        // ends the loop too.
        while (!done && ::GetCapture() == window->m_hWnd) {
            if (!GetMessage(&msg, HWND(), 0, 0)) {
                PostQuitMessage(int(msg.wParam));  // the outer loop ends too
                break;
            }
            if (!clipped) {
                ClipCursor(&clip);
                clipped = true;
            }
            switch (msg.message) {
            case WM_KEYDOWN:
                if (msg.wParam == VK_ESCAPE) {
                    // Clearing moved makes the code after the loop return 0 without calling
                    // OnTrackRect, unless pan mode is on.
                    moved = false;
                    done = true;
                    break;
                }
                [[fallthrough]];
            case WM_LBUTTONDOWN:
                // In a mode 2 drag on a K-line figure whose bar count may change, a left press or
                // any key but Escape switches to pan mode and ends this loop. If pan mode is
                // already on, it marks a pending step instead.
                if (track.mode == 2 && !KeepsBarCount() && klineFigure && kind != kTrackMoveRight) {
                    if (!state(kStatePanMode)) {
                        setState(kStatePanMode);
                        OnTrackStep(2, start, current, kTrackPanStart);
                        done = true;
                    } else {
                        // While this flag is set, pan moves send no steps and start stays put; the
                        // distance left over goes out as kTrackPanEnd after the loop.
                        setState(kStatePanStepPending);
                    }
                }
                break;
            case WM_MOUSEMOVE: {
                current = POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                // A click that does not move is no drag.
                moved = current.x != track.start.x || current.y != track.start.y;
                const bool right = (msg.wParam & MK_RBUTTON) != 0;
                const bool left = (msg.wParam & MK_LBUTTON) != 0;
                const bool pan = state(kStatePanMode);
                if (track.mode == 2 && kind == kTrackMoveRight && right) {
                    OnTrackStep(2, start, current, kind);
                    start = current;
                } else if (track.mode == 2 && !pan && right) {
                    // start is not advanced here, so the band always spans from the press to the
                    // pointer.
                    band.Show(kxfiguretools::Band(start, current));
                } else if (track.mode == 2 && pan && moved && right) {
                    if (!state(kStatePanStarted)) {
                        setState(kStatePanStarted);
                        // The first pan move sends kTrackPanFirst and then, unless a step is
                        // pending, kTrackPanStep with the same points.
                        OnTrackStep(2, start, current, kTrackPanFirst);
                    }
                    if (!state(kStatePanStepPending)) {
                        OnTrackStep(2, start, current, kTrackPanStep);
                        start = current;
                    }
                } else if (track.mode == 1 && kind == kTrackMoveLeft && moved && left) {
                    OnTrackStep(1, start, current, kind);
                    // Each step covers only the way since the last one: a drag from x 100 through
                    // 110 to 125 sends 100 to 110, then 110 to 125.
                    start = current;
                } else if (track.mode == 1 && pan && moved && left) {
                    if (!state(kStatePanStarted))
                        setState(kStatePanStarted);
                    if (!state(kStatePanStepPending)) {
                        OnTrackStep(1, start, current, 0);
                        start = current;
                    }
                }
                break;
            }
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
                done = true;
                break;
            default:
                // Other messages, such as paint and timer messages, still reach their windows
                // during the drag.
                DispatchMessage(&msg);
                break;
            }
        }
    }
    ReleaseCapture();
    view->SetToolCommand(0);
    ClipCursor(nullptr);

    if (state(kStatePanStepPending))
        OnTrackStep(track.mode, start, current, kTrackPanEnd);
    if (state(kStatePanMode)) {
        view->RedrawObject(nullptr);
        // The loop took the real button release without dispatching it, so one is posted for the
        // window's own handler at the last point.
        window->PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(current.x, current.y));
        return 1;
    }
    if (!moved)
        return 0;
    // Other modes pass the points unsorted and in device units; mode 2 orders them by x and
    // converts them to logical units.
    if (track.mode != 2)
        return OnTrackRect(start.x, start.y, current.x, current.y, 0);
    // Whole points are exchanged, so only x is ordered: a drag from (300, 40) to (120, 90) gives
    // first (120, 90) and second (300, 40).
    POINT first = start.x <= current.x ? start : current;
    POINT second = start.x <= current.x ? current : start;
    const CRect band = kxfiguretools::Band(start, current);
    view->DPtoLP(&first);
    view->DPtoLP(&second);
    const int changed =
        OnTrackRect(first.x, first.y, second.x, second.y, rectangleMode ? kTrackRectangle : kTrackRange);
    if (changed && rectangleMode) {
        CRect client;
        window->GetClientRect(&client);
        // The band is still in client units, as InvalidateRect needs. The columns it covers are
        // repainted over the full window height, without erasing the background.
        const CRect span(band.left, client.top, band.right, client.bottom);
        window->InvalidateRect(&span, FALSE);
    }
    return changed;
}
