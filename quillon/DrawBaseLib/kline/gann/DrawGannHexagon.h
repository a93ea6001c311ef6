// The Gann hexagon: the numbers 1 to 720 on hexagonal rings around a centre,
// ring k carrying 6 x k numbers; twelve spokes with the 21st of each month,
// the start date's cross and lines, the number of the start price in red and
// numbers marked in two colours by clicks.
#pragma once

#include "DrawGannBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kGannHexagonId = 30285;
constexpr int kGannRings = 16;
constexpr int kGannHexSides = 6;
constexpr int kGannLastHexNumber = 720;

class CDrawGannHexagon;

// What the hexagon's parameter dialog edits.
struct GannHexagonParams {
    double startPrice = 0;
    double step = 0;
    int32_t startDate = 0;
};
constexpr int kGannHexagonParamsKind = 113;

enum GannHexFlag : int32_t { kHexMarkOne = 0x1, kHexMarkTwo = 0x2, kHexMarkMask = 0xF, kHexHighlighted = 0x10 };

struct GannHexCell {
    int32_t number = 0;
    int32_t flags = 0;
    RECT rect{};  // the label's box widened by one pixel

    void Draw(CDC* dc, const RECT& clip, POINT point, const CDrawGannHexagon& hexagon);
};

struct GannHexSide {
    std::vector<GannHexCell> cells;
    POINT start{};
    POINT end{};

    // A new count makes new cells; the same count keeps them and their marks.
    void SetCellCount(int count);
    // first -1 keeps the numbers.
    void Set(POINT from, POINT to, int highlight, int first, int count);
    void Draw(CDC* dc, const RECT& clip, CDrawGannHexagon& hexagon);
    // 1 when a cell holds the point: its mark goes 1, 2, none.
    int ToggleMarkAt(POINT point);
};

// The date angle folded into its 60-degree sector: f with the angle's sign,
// and f', the distance that sets the cross's lengths.
void GannDateFold(int dateAngle, int& f, int& fPrime);

using GannHexRing = std::array<GannHexSide, kGannHexSides>;

class CDrawGannHexagon : public CDrawGannBase {
public:
    explicit CDrawGannHexagon(const RECT& rect = RECT{});
    ~CDrawGannHexagon() override;

    int GetContextMenuId(int x, int y, LPARAM extra) override;
    int GetTipText(std::string& text, int x, int y) override;
    BOOL EditProperties() override;
    int ClickAt(int flag, int x, int y) override;
    std::string GetTitle() const override;
    POINT GetAnchor() const override;
    int Layout() override;
    void Draw(CChartDC* dc, const RECT* clip) override;

    void BuildRing(GannHexRing& ring, int first, POINT centre, double radius, int perSide, int highlight);
    void DrawRing(GannHexRing& ring, CDC* dc, const RECT& clip);
    void DrawSpokes(CDC* dc);

    const std::array<GannHexRing, kGannRings>& GetRings() const { return m_rings; }
    int GetDateAngle() const { return m_dateAngle; }
    int GetRadius() const { return m_radius; }
    POINT GetCentre() const { return m_centre; }
    COLORREF TextColour() const { return m_textColour; }

private:
    // The two lengths of the date cross and lines, and |f|.
    struct DateLengths {
        int a;
        int b;
        int g;
    };
    DateLengths GetDateLengths() const;

    std::array<GannHexRing, kGannRings> m_rings;
    POINT m_centre{0, 0};
    int32_t m_rotation = 0;
    int32_t m_radius = 0;
    int32_t m_dateAngle = 0;
};
