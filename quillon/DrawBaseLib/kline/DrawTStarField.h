// The one figure of the star field: one icon per security at the values of
// the two chosen report fields, the axes with their field names as captions
// and a title line with the number of stars. It reads the stars through its
// data object, the star-field cut, and answers the cut's questions about
// points: the values under a point, the stars near it, the tip and the star a
// double click picks.
#pragma once

#include "DrawTechKLine.h"
#include "StarRecord.h"

#include <vector>

class CCutStarField;
struct OpenPageRequest;

class CDrawTStarField : public CDrawTechKLine {
    DECLARE_DYNCREATE(CDrawTStarField)
public:
    // The pane draws no bars, so it is built without an indicator.
    CDrawTStarField(const RECT& rect, int zoomLevel);
    // Creation by name: the extremes only, no layout.
    CDrawTStarField();

    // 4 X divisions, 10 Y divisions, label decimals 2, no data.
    void InitLayout();
    // Value extremes over stars [first, last); a negative or reversed range
    // means all of them.
    void CalcRanges(int first, int last);

    // Mappings over the plot inset by 8 pixels.
    virtual void PointToValues(int x, int y, double* xValue, double* yValue) const;
    virtual CPoint ValuesToPoint(double xValue, double yValue) const;
    int FindStarsNear(std::vector<const StarRecord*>* found, double xValue, double yValue) const;
    // Nothing outside the plot rectangle.
    int FindStarsAt(std::vector<const StarRecord*>* found, int x, int y) const;

    // The painter's plot rectangle.
    CRect GetPlotRect() const;
    const StarFieldScale& GetScale() const { return m_scale; }
    std::string GetTitleText() const { return m_strTitle; }

    // The values under the point (X and Y text) and, over the plot, the stars
    // near it (text); 0 without a tip record.
    using CDrawTechKLine::GetTipText;
    int GetTipText(OpenPageRequest* tip, POINT point) const;

    int MoveTo(const RECT* rect, CKxView* view) override;
    // Selects the star nearest to the point; 0 when none is near it.
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    void RecalAxisScalePos() override;
    // The category's title, taken unchanged.
    void SetTitle(const char* text) override;

private:
    CCutStarField* Cut() const;
    const StarRecord* Stars(int32_t* count) const;
    void MeasureMargins();
    void DrawCaptions(const std::string& xCaption, const std::string& yCaption);
    void DrawTitleLine(int32_t starCount);

    StarFieldScale m_scale;
};
