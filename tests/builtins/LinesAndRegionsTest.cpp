// HORILINE, PARTLINE, VERTLINE and FILLRGN records, and PLAYSOUND's repeat
// after twelve hours on the same bar.
#include "ExpectedSeries.h"

#include <SoundPlayer.h>
#include <kxplat/Time.h>

namespace {

// The number and, where a record is attached, its fields at each bar.
struct Mark {
    double value;
    int kind;  // -1 without a record
    int param1;
    double value2;
    bool operator==(const Mark&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Mark& m)
{
    return out << "{" << m.value << ", " << m.kind << ", " << m.param1 << ", " << m.value2 << "}";
}
constexpr Mark kNone{I, -1, 0, 0};

class LinesAndRegionsTest : public BuiltinTest {
protected:
    std::vector<Mark> Marks(const std::string& text, CKxDataSource* dataSource, uint32_t* flags = nullptr)
    {
        CalcParam param(0u);
        param.pDataSource = dataSource;
        std::vector<Mark> marks;
        CExpression* line = Compiled(text);
        if (!line)
            return marks;
        line->Calc(line->GetRoot(), &param);
        for (int32_t i = 0; i < param.nCount; ++i) {
            const SeriesValue& v = param.pResult[i];
            marks.push_back(v.ext ? Mark{v.value, v.ext->attributes[0], v.ext->attributes[1], v.ext->number}
                                  : Mark{v.value, -1, 0, 0});
        }
        if (flags)
            *flags = param.flags;
        return marks;
    }
};

TEST_F(LinesAndRegionsTest, HorizontalLinesRunToTheNextEndBar)
{
    // Starts at bars 0, 2 and 4; ends at bars 3 and 5 only, so the start at
    // bar 4 finds its end and the scan runs to the last bar.
    auto bars = MakeBars({{kSeriesClose, {10, 11, 12, 13, 14, 15}},
                          {kSeriesOpen, {1, 0, 1, 0, 1, 0}},
                          {kSeriesHigh, {0, 0, 0, 1, 0, 1}}});
    EXPECT_EQ(Marks("HORILINE(O,C,H,0)", bars.get()),
              (std::vector<Mark>{{10, 24, 3, 10}, {11, -1, 0, 0}, {12, 24, 1, 12}, {13, -1, 0, 0}, {14, 24, 1, 14},
                                 {15, -1, 0, 0}}));
    // A start without an end bar stops the scan: the bars after it stay invalid.
    auto open = MakeBars({{kSeriesClose, {10, 11, 12, 13}}, {kSeriesOpen, {0, 1, 0, 0}}, {kSeriesHigh, {1, 0, 0, 0}}});
    EXPECT_EQ(Marks("HORILINE(O,C,H,0)", open.get()),
              (std::vector<Mark>{{10, -1, 0, 0}, {11, -1, 0, 0}, kNone, kNone}));
    // Prices as plain numbers draw nothing.
    EXPECT_EQ(Evaluate("HORILINE(O,5,H,0)", bars.get()).number, I);
}

TEST_F(LinesAndRegionsTest, PartLinesJoinTheLastValidPrice)
{
    auto bars = MakeBars({{kSeriesClose, {10, 11, I, 13, 14}}, {kSeriesOpen, {1, 1, 1, 1, 0.5}}});
    EXPECT_EQ(Marks("PARTLINE(O,C)", bars.get()),
              (std::vector<Mark>{{10, 21, 2, 0}, {11, 21, 1, 10}, kNone, {13, 21, 2, 0}, kNone}));
}

TEST_F(LinesAndRegionsTest, VerticalLinesAtTheCloses)
{
    auto bars = MakeBars({{kSeriesClose, {10, 11, 12}}, {kSeriesOpen, {1, 0, 2}}});
    uint32_t flags = 0;
    EXPECT_EQ(Marks("VERTLINE(O)", bars.get(), &flags),
              (std::vector<Mark>{{10, 23, 0, 0}, kNone, {12, 23, 0, 0}}));
    EXPECT_TRUE(flags & 0x40000000u);
    // A number is no condition series; without closes nothing is drawn.
    EXPECT_EQ(Evaluate("VERTLINE(1)", bars.get()).number, I);
    auto noClose = MakeBars({{kSeriesOpen, {1, 1}}});
    noClose->GetOrCreateSeries(0, 2, kSeriesClose, false);
    EXPECT_EQ(Evaluate("VERTLINE(O)", noClose.get()).number, I);
}

TEST_F(LinesAndRegionsTest, RegionsBetweenTwoPrices)
{
    auto bars = MakeBars({{kSeriesClose, {10, 11, 12, 13}},
                          {kSeriesOpen, {9, 12, 11, 12}},
                          {kSeriesHigh, {11, 13, I, 14}}});
    // Both ends series: a bar with an invalid end is skipped.
    EXPECT_EQ(Marks("FILLRGN(C>O,C,H)", bars.get()),
              (std::vector<Mark>{{10, 16, 0, 11}, kNone, kNone, {13, 16, 0, 14}}));
    // One end a number.
    EXPECT_EQ(Marks("FILLRGN(C>O,5,C)", bars.get()),
              (std::vector<Mark>{{10, 16, 0, 5}, kNone, {12, 16, 0, 5}, {13, 16, 0, 5}}));
    // Two numbers alternate with the bar's parity.
    EXPECT_EQ(Marks("FILLRGN(C>O,5,8)", bars.get()),
              (std::vector<Mark>{{8, 16, 0, 5}, kNone, {8, 16, 0, 5}, {5, 16, 0, 8}}));
}

class PlaySoundRepeatTest : public BuiltinTest {
protected:
    void SetUp() override
    {
        BuiltinTest::SetUp();
        builtins::InstallSoundPlayer([this](const std::string& path) { m_played.push_back(path); }, "/cfg/");
    }
    void TearDown() override
    {
        builtins::InstallSoundPlayer(nullptr, "");
        BuiltinTest::TearDown();
    }
    size_t Play(CKxDataSource* bars)
    {
        Evaluate("PLAYSOUND(C>O,'alert.wav')", bars);
        return m_played.size();
    }
    kx::ManualClock m_clock;
    kx::ScopedClock m_scope{m_clock};
    std::vector<std::string> m_played;
};

TEST_F(PlaySoundRepeatTest, SameBarAgainAfterTwelveHoursOrOnAnotherPeriod)
{
    auto bars = MakeBars({{kSeriesOpen, {1, 7301}}, {kSeriesClose, {2, 7302}}});
    ASSERT_EQ(Play(bars.get()), 1u);
    m_clock.Advance(43200000);  // exactly twelve hours: not more
    EXPECT_EQ(Play(bars.get()), 1u);
    m_clock.Advance(43200001);
    EXPECT_EQ(Play(bars.get()), 2u);
    // Another period of the same bar.
    bars->SetStock(nullptr, 5);
    EXPECT_EQ(Play(bars.get()), 3u);
    EXPECT_EQ(Play(bars.get()), 3u);
}
}  // namespace
