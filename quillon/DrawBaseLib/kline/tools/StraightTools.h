// The drawing tools without ratios: 线段, 直线, 矩形, 圆弧 and the arrows.
#pragma once

#include <ScreenLine.h>

#include <DrawLineTool.h>

class CKxView;

// A segment between the two points; the reference for the two-point tools.
class CDrawTrendLine : public CDrawLineTool {
public:
    CDrawTrendLine(const RECT& rect, CKxMinuteFigure* owner, const char* key = "trendline");

    int GetHandleCount() override { return 2; }
    POINT* GetHandle(POINT* out, int handle) override;
    HCURSOR GetHandleCursor(int handle) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    void OnOpen(BOOL handle, CKxView* view) override;
    CScreenSegment GetSegment(int index) override;
    void DrawShape(CDC* dc) override;

protected:
    // Moves a two-point handle, or the whole tool for a negative one.
    bool MovedTwoPointRect(int handle, int x, int y, RECT& rect);
    const char* m_key;
};

// A line through both points from edge to edge of the chart.
class CDrawLongLine : public CDrawTrendLine {
public:
    CDrawLongLine(const RECT& rect, CKxMinuteFigure* owner);
};

// The rectangle's edges as segments 1, 3, 5 and 7; shared with the text
// tool and the arrows.
CScreenSegment RectEdgeSegment(CDrawLineTool& tool, int index);

class CDrawRectTool : public CDrawLineTool {
public:
    CDrawRectTool(const RECT& rect, CKxMinuteFigure* owner);

    HCURSOR GetHandleCursor(int handle) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    void OnOpen(BOOL handle, CKxView* view) override;
    CScreenSegment GetSegment(int index) override { return RectEdgeSegment(*this, index); }
    void DrawShape(CDC* dc) override;
};

// Half an ellipse from point 1 through point 2.
class CDrawArcLine : public CDrawTrendLine {
public:
    CDrawArcLine(const RECT& rect, CKxMinuteFigure* owner);

    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    void DrawShape(CDC* dc) override;
};

// A filled 12 x 18 arrow placed in screen coordinates.
class CDrawArrow : public CDrawLineTool {
public:
    CDrawArrow(const RECT& rect, CKxMinuteFigure* owner, int32_t command);

    HCURSOR GetHandleCursor(int handle) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    void OnOpen(BOOL handle, CKxView* view) override;
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    CScreenSegment GetSegment(int index) override { return RectEdgeSegment(*this, index); }
    void DrawShape(CDC*) override {}

private:
    bool IsUp() const;
};
