// Lines and segments in chart pixels: clipping, crossings, distances.
#include <ScreenLine.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Found only by code in this namespace, not by the templates of the test library. That is why
// points are compared inside EXPECT_TRUE and not with EXPECT_EQ.
bool operator==(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

TEST(ScreenLine, ClipsToTheRectangleInEdgeOrder)
{
    struct Case {
        const char* what;
        // A RECT serves as four numbers here: left and top are the first point, right and bottom
        // the second. It need not be a proper rectangle.
        RECT line;
        int count;
        RECT ends;
    };
    const RECT box{0, 0, 100, 50};
    const Case cases[] = {
        {"horizontal inside", {10, 20, 30, 20}, 2, {0, 20, 100, 20}},
        {"horizontal outside", {10, 60, 30, 60}, 0, {}},
        {"vertical inside", {40, 5, 40, 9}, 2, {40, 0, 40, 50}},
        {"vertical outside", {140, 5, 140, 9}, 0, {}},
        {"left to right", {0, 10, 100, 30}, 2, {0, 10, 100, 30}},
        {"top to bottom", {20, 0, 30, 50}, 2, {20, 0, 30, 50}},
        // Left and top edge meet at the corner: found twice, zero length.
        {"through a corner", {0, 0, -10, 10}, 2, {0, 0, 0, 0}},
        // The bottom crossing at the left x was the left crossing already.
        {"bottom at the left x", {0, 50, 10, 40}, 2, {0, 50, 50, 0}},
        {"missing the box", {200, 0, 300, 10}, 0, {}},
    };
    for (const Case& c : cases) {
        CScreenSegment segment;
        // The line is endless, whatever points define it: from (10, 20) to (30, 20) it is clipped
        // to the box's full width, 0 to 100.
        const int count = CScreenLine(c.line.left, c.line.top, c.line.right, c.line.bottom).ClipToRect(box, &segment);
        EXPECT_EQ(count, c.count) << c.what;
        // Without a crossing there are no ends to compare.
        if (count > 0) {
            EXPECT_TRUE(segment.End1() == (POINT{c.ends.left, c.ends.top})) << c.what;
            EXPECT_TRUE(segment.End2() == (POINT{c.ends.right, c.ends.bottom})) << c.what;
        }
    }
}

TEST(ScreenLine, XAtYIntersectAndPerpendicular)
{
    // A horizontal line has no single x for a y, so the result is empty, not a number.
    EXPECT_FALSE(CScreenLine(0, 5, 10, 5).XAtY(7));
    EXPECT_EQ(CScreenLine(3, 0, 3, 10).XAtY(7), 3);
    EXPECT_EQ(CScreenLine(0, 0, 10, 20).XAtY(10), 5);

    // Lines of equal slope give no point, and neither do two vertical ones, which have no slope to
    // compare.
    EXPECT_FALSE(CScreenLine(0, 0, 10, 10).Intersect(CScreenLine(0, 5, 10, 15)));
    EXPECT_FALSE(CScreenLine(1, 0, 1, 9).Intersect(CScreenLine(4, 0, 4, 9)));
    EXPECT_TRUE(*CScreenLine(0, 0, 10, 10).Intersect(CScreenLine(0, 10, 10, 0)) == (POINT{5, 5}));
    EXPECT_TRUE(*CScreenLine(0, 0, 10, 20).Intersect(CScreenLine(4, 0, 4, 1)) == (POINT{4, 8}));

    EXPECT_TRUE(CScreenLine(0, 5, 10, 5).Perpendicular().IsVertical());
    EXPECT_EQ(CScreenLine(2, 0, 2, 8).Perpendicular().Slope(), 0.0);
    EXPECT_DOUBLE_EQ(CScreenLine(0, 0, 10, 20).Perpendicular(POINT{3, 3}).Slope(), -0.5);
    // The largest double stands for the slope of a vertical line. The last argument tells how the
    // number is read: 1 as a slope, 0 as an angle.
    EXPECT_TRUE(CScreenLine(POINT{1, 2}, std::numeric_limits<double>::max(), 1).IsVertical());
    EXPECT_DOUBLE_EQ(CScreenLine(POINT{0, 0}, 0.0, 0).Slope(), 0.0);  // an angle of 0
}

TEST(ScreenLine, SignedDistanceIsNegativeLeftOfTheLine)
{
    const CScreenLine diagonal(0, 0, 100, 100);
    EXPECT_EQ(diagonal.SignedDistance(POINT{40, 40}), 0);
    EXPECT_LT(diagonal.SignedDistance(POINT{30, 50}), 0);
    EXPECT_GT(diagonal.SignedDistance(POINT{50, 30}), 0);
    // 20 / sqrt(2) is 14.14, given as a whole number. For a horizontal line the negative side is
    // above it.
    EXPECT_EQ(diagonal.SignedDistance(POINT{50, 30}), 14);
    EXPECT_EQ(CScreenLine(0, 10, 50, 10).SignedDistance(POINT{7, 4}), -6);
    EXPECT_EQ(CScreenLine(10, 0, 10, 50).SignedDistance(POINT{4, 7}), -6);

    // (41, 39) is 1.4 pixels off the diagonal and counts as near; (44, 38) is 4.2 off and does
    // not.
    EXPECT_TRUE(diagonal.IsNear(POINT{41, 39}));
    EXPECT_FALSE(diagonal.IsNear(POINT{44, 38}));
}

TEST(ScreenLine, PointAlongStartsFromANearPointOrTheAnchor)
{
    const CScreenLine flat(10, 10, 50, 10);
    EXPECT_TRUE(flat.PointAlong(20) == (POINT{30, 10}));
    // Rounding adds one half before truncating, also backwards.
    EXPECT_TRUE(flat.PointAlong(-20, POINT{20, 11}) == (POINT{1, 11}));
    EXPECT_TRUE(flat.PointAlong(20, POINT{20, 40}) == (POINT{30, 10}));  // too far: from the anchor
    EXPECT_TRUE(CScreenLine(5, 5, 5, 50).PointAlong(7) == (POINT{5, 12}));
    // A 3-4-5 triangle: ten units along the line are 6 across and 8 down.
    EXPECT_TRUE(CScreenLine(0, 0, 3, 4).PointAlong(10) == (POINT{6, 8}));
}

TEST(ScreenSegment, EmptyAndHitTest)
{
    EXPECT_TRUE(CScreenSegment().IsEmpty());
    EXPECT_TRUE(CScreenSegment(0, 0, 0, 0).IsEmpty());
    EXPECT_FALSE(CScreenSegment(0, 0, 0, 1).IsEmpty());

    const CScreenSegment segment(10, 10, 50, 50);
    // Less than a pixel from the line and within both ranges. The point (30, 40) below is within
    // them too, but 7 pixels off.
    EXPECT_TRUE(segment.HitTest(POINT{30, 31}));
    EXPECT_FALSE(segment.HitTest(POINT{60, 60}));  // on the line, outside both ranges
    EXPECT_FALSE(segment.HitTest(POINT{30, 40}));
    // Inside the y range only: tested against the whole line.
    EXPECT_TRUE(CScreenSegment(10, 10, 10, 50).HitTest(POINT{11, 30}));
}

}  // namespace
