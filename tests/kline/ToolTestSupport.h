// A figure for the drawing tools: ten pixels per bar (or barWidth), one pixel per value
// unit (value 1000 at y 0), a chart inset by ten pixels in a 400 x 300
// layout, and bars that scroll by a pixel shift.
#pragma once

#include <ChartTestPage.h>
#include <FigureTestSupport.h>
#include <KxMinuteFigure.h>
#include <ToolRegistry.h>

#include <gtest/gtest.h>

#include <memory>

namespace kxtooltest {

class LinearFigure : public CKxMinuteFigure {
public:
    LinearFigure() : CKxMinuteFigure(CRect(0, 0, 400, 300), CRect()) {}

    POINT ValueToPoint(double index, double value) override
    {
        return POINT{int32_t(index * barWidth) - shift, int32_t(1000 - value)};
    }
    FigureValuePoint PointToValue(int x, int y) override { return {double(x + shift) / barWidth, 1000.0 - y}; }
    RECT GetChartRect() override { return RECT{10, 10, 390, 290}; }
    void Append(CDrawLineTool* tool) { m_toolList.push_back(tool); }

    int shift = 0;
    int barWidth = 10;
};

class ToolFixture : public ::testing::Test {
protected:
    ToolFixture() : page(600, 400)
    {
        InstallDrawingTools();
        figure.SetView(&page);
    }
    ~ToolFixture() override { SetDrawingToolFactory(nullptr); }

    // A tool of the kind on the rectangle, added to the figure.
    template <class Tool = CDrawLineTool>
    Tool& Add(int32_t typeId, const RECT& rect)
    {
        CDrawLineTool* tool = figure.CreateTool(typeId, rect);
        EXPECT_NE(tool, nullptr);
        tool->SetView(&page);
        figure.Append(tool);
        return *dynamic_cast<Tool*>(tool);
    }
    void Select(CDrawLineTool& tool) { figure.SelectTool(&tool, &page, 5, TRUE); }

    kxtest::ChartTestPage page;
    LinearFigure figure;
};

inline COLORREF ToolColour() { return RGB(255, 0, 0); }

}  // namespace kxtooltest
