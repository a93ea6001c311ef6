// What every drawing tool shares: value points and their screen segment,
// drawing with handles, the hit test, keys, the per-kind defaults in the
// main settings file, the settings sheet and the stored record.
#include <DrawLineTool.h>

#include <ScreenLine.h>
#include <ToolRecordIo.h>

#include <ChartDC.h>
#include <FigurePainter.h>
#include <KxMinuteFigure.h>
#include <KxView.h>
#include <PainterTools.h>
#include <SettingsFiles.h>

#include <kxplat/Archive.h>
#include <kxplat/Dc.h>
#include <kxplat/Input.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kxlinetool {

constexpr uint32_t kInitialFlags = 0x1 | 0x2 | kFlagTracker;
constexpr int kHandleSquare = 5;
constexpr int kBackgroundColourItem = 4;
constexpr int kPenStyleKeep = 5;
// The painter's font of texts inside the plot ("图元内文本").
constexpr int kChartTextFont = 12;

bool ReadSetting(const char* key, const char* name, std::string& value)
{
    return key && ReadIniString(key, name, value) != 0;
}

void WriteSetting(const char* key, const char* name, const std::string& value)
{
    WriteIniString(key, name, value.c_str());
}

CRect Normalised(RECT rect)
{
    CRect normal(rect);
    normal.NormalizeRect();
    return normal;
}

bool Inside(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// A pen made from the tool's logical pen, selected for the lifetime.
class SelectedPen {
public:
    SelectedPen(CDC* dc, const LineStyleRecord& pen)
        : m_dc(dc), m_pen(int(pen.style), std::max(pen.widthX, 1), COLORREF(pen.colour))
    {
        m_old = m_dc->SelectObject(&m_pen);
    }
    ~SelectedPen() { m_dc->SelectObject(m_old); }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old = nullptr;
};

}  // namespace kxlinetool

CDrawLineTool::CDrawLineTool(const RECT& rect, CKxMinuteFigure* owner) : CKxDrawObj(rect), m_pOwnerFigure(owner)
{
    AddFlags(kxlinetool::kInitialFlags);
    if (owner)
        StoreRect(rect, true);
}

CDrawLineTool::~CDrawLineTool() = default;

void CDrawLineTool::CopyToolState(const CDrawLineTool& source)
{
    m_nTypeId = source.m_nTypeId;
    m_toolName = source.m_toolName;
    m_flags = source.m_flags;
    m_pView = source.m_pView;
    m_pen = source.m_pen;
    m_nStep = source.m_nStep;
    m_x1 = source.m_x1;
    m_y1 = source.m_y1;
    m_x2 = source.m_x2;
    m_y2 = source.m_y2;
}

void CDrawLineTool::SetValuePoints(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
}

void CDrawLineTool::StoreRect(const RECT& rect, bool recordRange)
{
    m_rect = rect;
    if (!m_pOwnerFigure)
        return;
    int32_t rangeMax = 0, rangeMin = 0;
    const FigureValueRect values = m_pOwnerFigure->RectToValues(rect, &rangeMax, &rangeMin);
    SetValuePoints(values.topLeft.index, values.topLeft.value, values.bottomRight.index, values.bottomRight.value);
    if (recordRange) {
        m_nRangeMax = rangeMax;
        m_nRangeMin = rangeMin;
    }
}

bool CDrawLineTool::DragBy(int x, int y, RECT& rect)
{
    if (m_lastMouse.x == -1 && m_lastMouse.y == -1)
        return false;
    OffsetRect(&rect, x - m_lastMouse.x, y - m_lastMouse.y);
    m_lastMouse = POINT{x, y};
    return true;
}

CRect CDrawLineTool::LayoutRect() const
{
    return m_pOwnerFigure ? m_pOwnerFigure->Rect() : CRect();
}

// ---------------------------------------------------------------- defaults

void CDrawLineTool::LoadDefaults(const char* key)
{
    std::string value;
    if (kxlinetool::ReadSetting(key, "PenStyle", value))
        m_pen.style = uint32_t(std::atoi(value.c_str()));
    if (kxlinetool::ReadSetting(key, "PenWidth", value)) {
        m_pen.widthX = std::atoi(value.c_str());
        m_pen.widthY = 0;
    }
    if (kxlinetool::ReadSetting(key, "PenColor", value))
        m_pen.colour = uint32_t(std::atol(value.c_str()));
    const std::pair<const char*, uint32_t> ends[] = {{"LeftOpen", kToolOpenStart}, {"RightOpen", kToolOpenEnd}};
    for (const auto& [name, mask] : ends)
        if (kxlinetool::ReadSetting(key, name, value)) {
            if (value == "1")
                AddFlags(mask);
            else
                RemoveFlags(mask);
        }
}

void CDrawLineTool::SaveDefaults(const char* key)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(m_pen.style));
    kxlinetool::WriteSetting(key, "PenStyle", text);
    std::snprintf(text, sizeof text, "%d", int(m_pen.widthX));
    kxlinetool::WriteSetting(key, "PenWidth", text);
    std::snprintf(text, sizeof text, "%ld", long(m_pen.colour));
    kxlinetool::WriteSetting(key, "PenColor", text);
    kxlinetool::WriteSetting(key, "LeftOpen", TestFlags(kToolOpenStart) ? "1" : "0");
    kxlinetool::WriteSetting(key, "RightOpen", TestFlags(kToolOpenEnd) ? "1" : "0");
}

void CDrawLineTool::LoadRatios(const char* key, double* ratios, int count)
{
    std::string value;
    if (!kxlinetool::ReadSetting(key, "Percent", value))
        return;
    std::fill_n(ratios, count, 0.0);
    size_t start = 0;
    for (int i = 0; i < count && start <= value.size(); ++i) {
        const size_t end = std::min(value.find(';', start), value.size());
        if (end == start && end == value.size())
            break;
        ratios[i] = std::atof(value.substr(start, end - start).c_str());
        start = end + 1;
    }
}

void CDrawLineTool::SaveRatios(const char* key, const double* ratios, int count)
{
    std::string value;
    char text[64];
    for (int i = 0; i < count; ++i)
        if (ratios[i] > 0) {
            std::snprintf(text, sizeof text, "%lf;", ratios[i]);
            value += text;
        }
    kxlinetool::WriteSetting(key, "Percent", value);
}

// ---------------------------------------------------------------- screen geometry

CScreenSegment CDrawLineTool::GetScreenSegment(double ax, double ay, double bx, double by, uint32_t flags)
{
    if (!m_pOwnerFigure)
        return {};
    POINT p1 = m_pOwnerFigure->ValueToPoint(ax, ay);
    POINT p2 = m_pOwnerFigure->ValueToPoint(bx, by);
    CRect chart(m_pOwnerFigure->GetChartRect());
    CScreenSegment clipped;
    if (CScreenLine(p1.x, p1.y, p2.x, p2.y).ClipToRect(chart, &clipped) < 2)
        return {};
    POINT c1 = clipped.End1();
    POINT c2 = clipped.End2();
    // The clipped ends take the direction of the tool's own ends.
    if ((p1.x > p2.x && c1.x < c2.x) || (p1.x < p2.x && c1.x > c2.x))
        std::swap(c1.x, c2.x);
    if ((p1.y > p2.y && c1.y < c2.y) || (p1.y < p2.y && c1.y > c2.y))
        std::swap(c1.y, c2.y);
    if (flags & kToolOpenStart)
        p1 = c1;
    if (flags & kToolOpenEnd)
        p2 = c2;
    chart.right += 1;
    chart.bottom += 1;
    if (!kxlinetool::Inside(chart, p1) && !kxlinetool::Inside(chart, p2))
        return {};
    if (!kxlinetool::Inside(chart, p1) && !(flags & kToolOpenStart))
        p1 = c1;
    else if (!kxlinetool::Inside(chart, p2) && !(flags & kToolOpenEnd))
        p2 = c2;
    if (!kxlinetool::Inside(chart, p1) || !kxlinetool::Inside(chart, p2))
        return {};
    return CScreenSegment(p1.x, p1.y, p2.x, p2.y);
}

RECT CDrawLineTool::GetExtent()
{
    RECT extent = m_rect;
    const CRect layout = LayoutRect();
    if (TestFlags(kToolOpenStart)) {
        extent.left = extent.left > extent.right ? layout.right : layout.left;
        extent.top = extent.top > extent.bottom ? layout.bottom : layout.top;
    }
    if (TestFlags(kToolOpenEnd)) {
        extent.right = extent.left > extent.right ? layout.left : layout.right;
        extent.bottom = extent.top > extent.bottom ? layout.top : layout.bottom;
    }
    return extent;
}

// ---------------------------------------------------------------- chart object

int CDrawLineTool::MoveTo(const RECT* rect, CKxView* view)
{
    if (!rect || !view || EqualRect(rect, &m_rect))
        return 0;
    if (m_pOwnerFigure)
        m_pOwnerFigure->RedrawTool(this, view);
    StoreRect(*rect, true);
    if (m_pOwnerFigure)
        m_pOwnerFigure->RedrawTool(this, view);
    return 1;
}

void CDrawLineTool::Draw(CChartDC* dc, const RECT* clip)
{
    if (!m_pOwnerFigure || !dc || !Intersects(clip))
        return;
    {
        const CFigurePainter* painter = m_pOwnerFigure->GetPainter();
        kxpaint::ScopedFont font(dc, painter ? painter->GetFont(kxlinetool::kChartTextFont) : nullptr);
        kxlinetool::SelectedPen pen(dc, m_pen);
        DrawShape(dc);
    }
    if (m_pOwnerFigure->IsSelectedTool(this))
        DrawTracker(dc, kTrackerSelected, clip);
}

void CDrawLineTool::DrawTracker(CDC* dc, int state, const RECT* clip)
{
    if (!dc || !Intersects(clip) || !TestFlags(kFlagTracker) || state < 1 || state > 3)
        return;
    const CRect layout = LayoutRect();
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        POINT point;
        GetHandle(&point, handle);
        if (!kxlinetool::Inside(layout, point))
            continue;
        const int half = kxlinetool::kHandleSquare / 2;
        dc->PatBlt(point.x - half, point.y - half, kxlinetool::kHandleSquare, kxlinetool::kHandleSquare, DSTINVERT);
    }
}

void CDrawLineTool::DrawXor(CDC* dc, int penStyle)
{
    if (!dc)
        return;
    LineStyleRecord pen = m_pen;
    if (penStyle != kxlinetool::kPenStyleKeep)
        pen.style = uint32_t(penStyle);
    const ColorItem* background = GetChartColorItem(kxlinetool::kBackgroundColourItem);
    pen.colour = background ? background->GetInverseColor() : 0xFFFFFF;
    const int oldRop = dc->SetROP2(R2_XORPEN);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    {
        kxlinetool::SelectedPen selected(dc, pen);
        DrawShape(dc);
    }
    dc->SetBkMode(oldMode);
    dc->SetROP2(oldRop);
}

int CDrawLineTool::HitTest(int x, int y, CKxView* view, BOOL, LPARAM)
{
    const POINT point{x, y};
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        const CRect rect = GetHandleRect(handle, view);
        if (!rect.IsRectEmpty() && x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom)
            return handle;
    }
    m_lastMouse = point;
    for (int index = 1; index <= GetHandleCount(); ++index)
        if (GetSegment(index).HitTest(point))
            return -index;
    return 0;
}

BOOL CDrawLineTool::Intersects(const RECT* rect)
{
    if (TestFlags(kToolHidden))
        return FALSE;
    CRect extent = kxlinetool::Normalised(GetExtent());
    extent.InflateRect(1, 1);
    if (extent.IsRectEmpty() || !rect)
        return TRUE;
    const CRect other = kxlinetool::Normalised(*rect);
    return extent.left < other.right && other.left < extent.right && extent.top < other.bottom &&
           other.top < extent.bottom;
}

int CDrawLineTool::OnKeyDown(UINT character, UINT, UINT, CKxView* view)
{
    switch (character) {
    case VK_ADD:
    case VK_OEM_PLUS:
        if (m_nStep < kToolMaxStep)
            ++m_nStep;
        return 1;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        if (m_nStep > kToolMinStep)
            --m_nStep;
        return 1;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        break;
    default:
        return 0;
    }
    const bool resize = GetKeyState(VK_CONTROL) < 0;
    const int dx = character == VK_LEFT ? -m_nStep : character == VK_RIGHT ? m_nStep : 0;
    const int dy = character == VK_UP ? -m_nStep : character == VK_DOWN ? m_nStep : 0;
    RECT rect = m_rect;
    if (resize) {
        rect.right += dx;
        rect.bottom += dy;
    } else {
        OffsetRect(&rect, dx, dy);
    }
    if (!m_pOwnerFigure || !view)
        return 0;
    view->RedrawObject(nullptr);
    StoreRect(rect, true);
    view->RedrawObject(nullptr);
    return 1;
}

void CDrawLineTool::ShowSheet(const char* key, CKxView* view, bool withFlags, void* text)
{
    (void)key;
    if (!view)
        return;
    // The sheet keeps its defaults by the kind's id; what it changes in the
    // pen becomes the kind's defaults in the settings file as well.
    const PropertySheetArg self{kSheetArgDefaultsTool, this, 257};
    const PropertySheetArg figure{kSheetArgRedraw, m_pOwnerFigure, 358};
    const PropertySheetArg pen{kSheetArgLineStyle, &m_pen, int32_t(sizeof m_pen)};
    const PropertySheetArg kind{kSheetArgToolId, &m_nTypeId, 4};
    const PropertySheetArg flags{16, &m_flags, 4};
    const PropertySheetArg textArg{48, text, 256};
    std::array<const PropertySheetArg*, 7> args{&self, &figure, &pen, &kind};
    size_t next = 4;
    if (withFlags)
        args[next++] = &flags;
    if (text)
        args[next++] = &textArg;
    const LineStyleRecord before = m_pen;
    view->ShowPropertySheet(this, args.data());
    if (std::memcmp(&before, &m_pen, sizeof before) != 0)
        SaveDefaults(key);
}

// ---------------------------------------------------------------- stored record

#pragma pack(push, 1)
struct LineToolRecord {
    int32_t penStyle;
    int32_t penWidth;
    int32_t penWidthY;
    uint32_t penColour;
    int32_t lastX;
    int32_t lastY;
    double x1, y1, x2, y2;
    int32_t step;
    char name[kToolNameBytes];
    int32_t typeId;
    int32_t rangeMax;
    int32_t rangeMin;
};
#pragma pack(pop)
static_assert(sizeof(LineToolRecord) == 104);

void CDrawLineTool::Serialize(CArchive& ar)
{
    CKxDrawObj::Serialize(ar);
    LineToolRecord record{};
    if (ar.IsStoring()) {
        record = LineToolRecord{int32_t(m_pen.style), m_pen.widthX, m_pen.widthY, m_pen.colour, m_lastMouse.x,
                                m_lastMouse.y, m_x1, m_y1, m_x2, m_y2, m_nStep, {}, m_nTypeId, m_nRangeMax,
                                m_nRangeMin};
        kx::CopyTruncated(record.name, sizeof record.name, m_toolName);
        ar.Write(&record, sizeof record);
        return;
    }
    ReadToolBytes(ar, &record, sizeof record);
    m_pen = LineStyleRecord{uint32_t(record.penStyle), record.penWidth, record.penWidthY, record.penColour};
    m_lastMouse = POINT{record.lastX, record.lastY};
    SetValuePoints(record.x1, record.y1, record.x2, record.y2);
    m_nStep = std::clamp(record.step, kToolMinStep, kToolMaxStep);
    SetToolName(std::string(record.name, strnlen(record.name, sizeof record.name)));
    m_nTypeId = record.typeId;
    m_nRangeMax = record.rangeMax;
    m_nRangeMin = record.rangeMin;
}
