// Least-squares lines over the closes of the bars between the two points,
// and the band and channel through the largest deviations of highs and lows.
#pragma once

#include "StraightTools.h"

class CDrawRegressionLine : public CDrawTrendLine {
public:
    CDrawRegressionLine(const RECT& rect, CKxMinuteFigure* owner, const char* key = "HGLine");

    void Serialize(CArchive& ar) override;
    void CopyToolState(const CDrawLineTool& source) override;
    int MoveTo(const RECT* rect, CKxView* view) override;
    POINT* GetHandle(POINT* out, int handle) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    CScreenSegment GetSegment(int index) override;
    void DrawShape(CDC* dc) override;
    // Refits the line to the bars under the two points.
    virtual void Recalculate();

    struct ValueLine {
        double x1, y1, x2, y2;
    };
    const ValueLine& Line() const { return m_line; }

protected:
    // The fit over the spanned bars: intercept a (at point 1) and slope b.
    struct Fit {
        double a = 0;
        double b = 0;
        int first = 0;
        int bars = 0;
    };
    bool FitCloses(Fit& fit);
    CScreenSegment LineSegment(const ValueLine& line, uint32_t flags);
    // The plain line follows its points where no fit can be made; the band
    // keeps the lines it has.
    virtual bool IsPlainLine() const { return true; }

    ValueLine m_line{};
};

class CDrawRegressionBand : public CDrawRegressionLine {
public:
    CDrawRegressionBand(const RECT& rect, CKxMinuteFigure* owner, const char* key = "HGDLine");

    void Serialize(CArchive& ar) override;
    void CopyToolState(const CDrawLineTool& source) override;
    CScreenSegment GetSegment(int index) override;
    void DrawShape(CDC* dc) override;
    void Recalculate() override;
    bool IsPlainLine() const override { return false; }

    const ValueLine& Upper() const { return m_upper; }
    const ValueLine& Lower() const { return m_lower; }

protected:
    double m_up = 0;
    double m_down = 0;
    ValueLine m_upper{};
    ValueLine m_lower{};
};

// The band with its outer lines open to the right.
class CDrawRegressionChannel : public CDrawRegressionBand {
public:
    CDrawRegressionChannel(const RECT& rect, CKxMinuteFigure* owner);

    CScreenSegment GetSegment(int index) override;
};
