// The drawing tools whose lines stand at ratios of the span between their
// two points: speed lines, fans, parallels, levels, cycles and half arcs.
#pragma once

#include "StraightTools.h"

#include <kxplat/Picture.h>

#include <array>
#include <string>

inline constexpr int kToolRatioCount = 12;

// Twelve ratios of which the positive ones count; lines are addressed by a
// ratio's position, so with gaps the last lines are missing.
class CDrawRatioTool : public CDrawTrendLine {
public:
    using Ratios = std::array<double, kToolRatioCount>;

    CDrawRatioTool(const RECT& rect, CKxMinuteFigure* owner, const char* key, uint32_t flags,
                   std::initializer_list<double> defaults);

    void Serialize(CArchive& ar) override;
    void CopyToolState(const CDrawLineTool& source) override;
    POINT* GetHandle(POINT* out, int handle) override;
    HCURSOR GetHandleCursor(int handle) override;
    void OnOpen(BOOL handle, CKxView* view) override;

    const Ratios& GetRatios() const { return m_ratios; }
    void SetRatios(const Ratios& ratios) { m_ratios = ratios; }
    int RatioCount() const;

protected:
    // The cursor of handles past the two points.
    virtual UINT RatioHandleCursor(int handle) { (void)handle; return 0; }
    CScreenSegment Segment(double ax, double ay, double bx, double by, uint32_t flags)
    {
        return GetScreenSegment(ax, ay, bx, by, flags);
    }
    void DrawLabel(CDC* dc, const RECT& rect, const char* text);

    Ratios m_ratios{};
};

class CDrawSpeedLine : public CDrawRatioTool {
public:
    CDrawSpeedLine(const RECT& rect, CKxMinuteFigure* owner);
    int GetHandleCount() override { return 4 * RatioCount() + 5; }
    CScreenSegment GetSegment(int index) override;
    void DrawShape(CDC* dc) override;
};

class CDrawGannFan : public CDrawRatioTool {
public:
    CDrawGannFan(const RECT& rect, CKxMinuteFigure* owner);
    int GetHandleCount() override { return 4 * RatioCount() + 5; }
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    CScreenSegment GetSegment(int index) override;
    void DrawShape(CDC* dc) override;

protected:
    UINT RatioHandleCursor(int) override { return IDC_ARROW; }
};

class CDrawParallelLine : public CDrawRatioTool {
public:
    CDrawParallelLine(const RECT& rect, CKxMinuteFigure* owner);
    void Serialize(CArchive& ar) override;
    void CopyToolState(const CDrawLineTool& source) override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    int GetHandleCount() override { return RatioCount() + 3; }
    POINT* GetHandle(POINT* out, int handle) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    CScreenSegment GetSegment(int index) override;
    void DrawShape(CDC* dc) override;
    int32_t GetDistance() const { return m_distance; }

protected:
    UINT RatioHandleCursor(int) override { return IDC_SIZENS; }

private:
    CScreenLine CornerLine() const;
    int32_t m_distance = 20;
};

// Horizontal levels between the two values; labels unless the view hides
// them. ratioHandleBase: the handle that stands for the first ratio.
class CDrawLevelTool : public CDrawRatioTool {
public:
    CDrawLevelTool(const RECT& rect, CKxMinuteFigure* owner, const char* key, std::initializer_list<double> defaults,
                   int ratioHandleBase);
    int GetHandleCount() override { return RatioCount() + m_ratioHandleBase - 1; }
    POINT* GetHandle(POINT* out, int handle) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    CScreenSegment GetSegment(int index) override;
    void DrawShape(CDC* dc) override;

protected:
    UINT RatioHandleCursor(int handle) override;
    virtual std::string LevelLabel(double ratio) const;
    int m_ratioHandleBase;
};

class CDrawGoldenLine : public CDrawLevelTool {
public:
    CDrawGoldenLine(const RECT& rect, CKxMinuteFigure* owner);
    HCURSOR GetHandleCursor(int handle) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;

protected:
    std::string LevelLabel(double ratio) const override;
};

class CDrawPercentLine : public CDrawLevelTool {
public:
    CDrawPercentLine(const RECT& rect, CKxMinuteFigure* owner);
};

class CDrawBandLine : public CDrawLevelTool {
public:
    CDrawBandLine(const RECT& rect, CKxMinuteFigure* owner);
};

// Vertical lines at ratio multiples of the bar span.
class CDrawCycleLine : public CDrawRatioTool {
public:
    CDrawCycleLine(const RECT& rect, CKxMinuteFigure* owner, const char* key = "dengbi",
                   std::initializer_list<double> defaults = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    int GetHandleCount() override { return RatioCount(); }
    void Draw(CChartDC* dc, const RECT* clip) override;
    CScreenSegment GetSegment(int index) override;
    void DrawShape(CDC* dc) override;

protected:
    UINT RatioHandleCursor(int) override { return IDC_SIZENS; }
    // The label of vertical line i, or "" for none.
    virtual std::string LineLabel(int index) const;
};

class CDrawFibonacciLine : public CDrawCycleLine {
public:
    CDrawFibonacciLine(const RECT& rect, CKxMinuteFigure* owner);
    void Draw(CChartDC* dc, const RECT* clip) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;

protected:
    std::string LineLabel(int index) const override;

private:
    // Point 2 stands at least one bar after point 1; true when it moved.
    bool KeepOneBarApart();
};

// Half circles around point 1 at ratios of the line's length.
class CDrawHalfArc : public CDrawRatioTool {
public:
    CDrawHalfArc(const RECT& rect, CKxMinuteFigure* owner);
    void Serialize(CArchive& ar) override;
    void CopyToolState(const CDrawLineTool& source) override;
    int GetHandleCount() override { return RatioCount() + 3; }
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    CScreenSegment GetSegment(int index) override;
    void DrawShape(CDC* dc) override;

private:
    double m_length = 1.0;
};
