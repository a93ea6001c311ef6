// The breadth panes under an index's minute chart: the ADL line and the
// long/short line, one value per minute from the region's buffer.
#pragma once

#include "MinuteFigures.h"

#include <cstdint>
#include <vector>

// What tells the two panes apart: names and colour items.
struct IndexPaneStyle {
    const char* objectName;
    uint32_t painterFlags;
    int axisTextItem;
    int lineItem;
    const char* valueLabel;
    const char* titleLabel;
};

// A single line whose range only widens until the next empty update, so it
// always holds 0 after a reset.
class CDrawTMajorIndexLine : public CDrawTMinuteIndicator {
public:
    std::vector<TitleSegment> TitleSegments() const override;
    // Keeps the cursor's minute: the title shows it after a repaint.
    void RecalAxisScalePos() override;
    const int32_t* GetValues() const { return m_pValues; }

protected:
    CDrawTMajorIndexLine(const RECT& rect, const IndexPaneStyle& style);

    bool TakeData(const FigureUpdate& update) override;
    void ScanRange(const FigureUpdate& update) override;
    void ClearData() override { m_pValues = nullptr; }
    void DrawData(CChartDC* dc, const std::vector<BarPosition>& positions, int count) override;
    int32_t LabelDivisor() const override { return m_nVolumeUnit; }

private:
    const IndexPaneStyle& m_style;
    const int32_t* m_pValues = nullptr;
};

class CDrawTMajorIndexLongShort : public CDrawTMajorIndexLine {
public:
    explicit CDrawTMajorIndexLongShort(const RECT& rect);
};

class CDrawTMajorIndexADL : public CDrawTMajorIndexLine {
public:
    explicit CDrawTMajorIndexADL(const RECT& rect);
};
