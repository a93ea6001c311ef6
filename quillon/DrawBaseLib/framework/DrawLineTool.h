// The user's drawing tools (trend lines, channels, texts, arrows) as the
// figures that own them see them: a drawable object with its kind's type id,
// a short name and its owner figure. The tool classes derive from it and
// make themselves known through the tool factory.
#pragma once

#include "KxDrawObj.h"
#include "LineToolDefaults.h"

class CKxMinuteFigure;
class CScreenSegment;

// The first and last drawing-tool kind; a kind's type id is its command id.
constexpr int32_t kFirstToolKind = 30292;
constexpr int32_t kLastToolKind = 30310;
constexpr size_t kToolNameBytes = 32;

// Flags of the tool's flag word: an open end runs on to the chart's edge; a
// tool with kToolHidden never intersects.
constexpr uint32_t kToolOpenStart = 0x1000;
constexpr uint32_t kToolOpenEnd = 0x2000;
constexpr uint32_t kToolHidden = 0x8;
constexpr int32_t kToolMinStep = 4;
constexpr int32_t kToolMaxStep = 30;

// A tool anchors its two points in value space (bar index, value), so it
// scrolls and zooms with the bars; the screen rectangle is the last
// conversion of them.
class CDrawLineTool : public CKxDrawObj {
public:
    CDrawLineTool(const RECT& rect, CKxMinuteFigure* owner);
    ~CDrawLineTool() override;

    void Serialize(CArchive& ar) override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    void DrawTracker(CDC* dc, int state, const RECT* clip) override;
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    BOOL Intersects(const RECT* rect) override;
    int OnKeyDown(UINT character, UINT repeat, UINT flags, CKxView* view) override;

    virtual CScreenSegment GetSegment(int index) = 0;
    virtual void DrawShape(CDC* dc) = 0;
    virtual void DrawXor(CDC* dc, int penStyle);

    void LoadDefaults(const char* key);
    void SaveDefaults(const char* key);
    static void LoadRatios(const char* key, double* ratios, int count);
    static void SaveRatios(const char* key, const double* ratios, int count);
    CScreenSegment GetScreenSegment(double ax, double ay, double bx, double by, uint32_t flags);
    RECT GetExtent();

    const LineStyleRecord& Pen() const { return m_pen; }
    void SetPen(const LineStyleRecord& pen) { m_pen = pen; }
    int32_t GetStep() const { return m_nStep; }
    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void SetValuePoints(double x1, double y1, double x2, double y2);

    int32_t GetTypeId() const { return m_nTypeId; }
    void SetTypeId(int32_t id) { m_nTypeId = id; }
    const std::string& GetToolName() const { return m_toolName; }
    // Cut to the 31 bytes the stored form holds, never inside a character.
    void SetToolName(const std::string& name);
    CKxMinuteFigure* GetOwnerFigure() const { return m_pOwnerFigure; }
    void SetOwnerFigure(CKxMinuteFigure* figure) { m_pOwnerFigure = figure; }

    // A copy takes over the whole state of its source (points, pens, texts);
    // the classes with state of their own extend it.
    virtual void CopyToolState(const CDrawLineTool& source);

protected:
    // The rectangle converted to value points, the value range recorded.
    void StoreRect(const RECT& rect, bool recordRange);
    // Offsets the rectangle by the mouse movement since the last point.
    bool DragBy(int x, int y, RECT& rect);
    void ShowSheet(const char* key, CKxView* view, bool withFlags, void* text = nullptr);
    CRect LayoutRect() const;

    LineStyleRecord m_pen{0, 1, 0, 0xFF};
    POINT m_lastMouse{-1, -1};
    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    int32_t m_nStep = kToolMinStep;
    int32_t m_nRangeMax = 0;
    int32_t m_nRangeMin = 0;
    int32_t m_nTypeId = 0;
    std::string m_toolName;
    CKxMinuteFigure* m_pOwnerFigure = nullptr;
};

// Makes the tool of a type id on a rectangle, or null for an id that names
// no tool; the tool classes install it.
using DrawingToolFactory = CDrawLineTool* (*)(int32_t typeId, const RECT& rect, CKxMinuteFigure* owner);
void SetDrawingToolFactory(DrawingToolFactory factory);
DrawingToolFactory GetDrawingToolFactory();
