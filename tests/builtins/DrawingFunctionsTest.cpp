// The drawing and text built-ins: the records they attach, the bounded texts
// and POW and PLAYSOUND.
#include "ExpectedSeries.h"

#include <SoundPlayer.h>

namespace {

// Evaluates drawing, text, power and sound formulas and checks what each leaves on the bars. Drawn
// calculates a formula and flattens every result value, with its attached record if there is one,
// into a Bar that the tests can compare directly. Many tests share the bars of UpUpDown, where C>O
// marks bars 0 and 1 but not bar 2. PLAYSOUND leaves its effect outside the series, so its tests
// install a player that only records the paths.
struct Bar {
    double value;
    int kind;  // -1 without a record
    int param1, param2, param3;
    double value2;
    std::string text;
};

class DrawingFunctionsTest : public BuiltinTest {
protected:
    // Everything is copied, the text included, so the bars outlive the CalcParam and its result. A
    // formula that does not compile gives an empty vector, which is why several tests assert the
    // size before they index.
    std::vector<Bar> Drawn(const std::string& text, CKxDataSource* dataSource)
    {
        CalcParam param(0u);
        param.pDataSource = dataSource;
        std::vector<Bar> bars;
        CExpression* line = Compiled(text);
        if (!line)
            return bars;
        line->Calc(line->GetRoot(), &param);
        for (int32_t i = 0; i < param.nCount; ++i) {
            const SeriesValue& v = param.pResult[i];
            Bar bar{v.value, -1, 0, 0, 0, 0, ""};
            if (v.ext) {
                bar.kind = v.ext->attributes[0];
                bar.param1 = v.ext->attributes[1], bar.param2 = v.ext->attributes[2], bar.param3 = v.ext->attributes[3];
                bar.value2 = v.ext->number;
                bar.text = v.ext->text ? *v.ext->text : "";
            }
            bars.push_back(bar);
        }
        return bars;
    }
    // Up, up, down.
    std::unique_ptr<CKxDataSource> UpUpDown()
    {
        // Close minus open is +1, +1 and -1, so C>O and C<O split the bars without overlap.
        return MakeBars({{kSeriesOpen, {10, 11, 13}}, {kSeriesClose, {11, 12, 12}}, {kSeriesLow, {9, 10, 11}},
                         {kSeriesHigh, {12, 13, 14}}});
    }
};

TEST_F(DrawingFunctionsTest, ConditionalMarks)
{
    auto bars = UpUpDown();
    const auto icon = Drawn("DRAWICON(C>O,L,101,0)", bars.get());
    ASSERT_EQ(icon.size(), 3u);
    EXPECT_EQ(icon[0].kind, 1);
    EXPECT_EQ(icon[0].param1, 101);
    EXPECT_EQ(icon[0].value, 9);
    EXPECT_EQ(icon[2].kind, -1);
    EXPECT_EQ(icon[2].value, 11);  // the price everywhere
    // With a constant price the unmarked bars hold 0 instead: bar 1 is marked and gets 10, bar 2
    // is not and gets 0.
    const auto fixed = Drawn("DRAWICON(C>O,10,1,0)", bars.get());
    EXPECT_EQ(fixed[1].value, 10);
    EXPECT_EQ(fixed[2].value, 0);
    // A request for 1000 decimals must still end in a text below 64 characters.
    const auto number = Drawn("DRAWNUMBER(C>O,H,C,1000,0)", bars.get());
    EXPECT_EQ(number[0].kind, 3);
    EXPECT_LT(number[0].text.size(), 64u);  // the decimals are bounded
    EXPECT_EQ(Drawn("DRAWNUMBER(C>O,H,C,2,0)", bars.get())[0].text, "11.00");
    // An unmarked bar of POLYLINE has no value at all, neither the price nor 0.
    const auto poly = Drawn("POLYLINE(C>O,C)", bars.get());
    EXPECT_EQ(poly[2].value, I);
    EXPECT_EQ(poly[1].kind, 4);
}

TEST_F(DrawingFunctionsTest, LinesAndSticks)
{
    auto bars = UpUpDown();
    // C>O starts a line on bars 0 and 1, and C<O ends it on bar 2. The first parameter is the
    // distance to the end, 2 - 0 = 2 and 2 - 1 = 1, and value2 is the close at the end bar, 12.
    // The end bar carries no record itself.
    const auto line = Drawn("DRAWLINE(C>O,C,C<O,C,0)", bars.get());
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].kind, 2);
    EXPECT_EQ(line[0].param1, 2);
    EXPECT_EQ(line[1].param1, 1);
    EXPECT_EQ(line[1].value2, 12);
    EXPECT_EQ(line[2].kind, -1);
    const auto stick = Drawn("STICKLINE(C>O,10,20,0.8,0)", bars.get());
    // The width is kept in tenths: 0.8 gives 8, and 25.6 further down gives 256, which is 0 in a
    // byte.
    EXPECT_EQ(stick[0].param1, 8);
    EXPECT_EQ(stick[0].value, 20);  // even bar: the second end first
    EXPECT_EQ(stick[1].value, 10);
    EXPECT_EQ(Drawn("STICKLINE(C>O,10,20,25.6,0)", bars.get())[0].param1, 0);  // wraps at a byte
    const auto band = Drawn("DRAWBAND(C,255,O,65280)", bars.get());
    // rfind with position 0 tests for a prefix. 255 is 0x0000FF and 65280 is 0x00FF00; whatever
    // follows the two colours is not compared.
    EXPECT_EQ(band[1].text.rfind("0x0000FF 0x00FF00", 0), 0u);
    const auto gbk = Drawn("DRAWGBK(C>O,C,255,7)", bars.get());
    EXPECT_EQ(gbk[0].kind, 14);
    EXPECT_EQ(gbk[0].param1, 255);
    EXPECT_EQ(gbk[0].param2, 0);
}

TEST_F(DrawingFunctionsTest, PositionedTexts)
{
    auto bars = UpUpDown();
    const auto abs = Drawn("DRAWTEXTABS(C>O,250,100,'up')", bars.get());
    // DRAWTEXTABS stores its position divided by ten, 250 as 25 and 100 as 10, while DRAWTEXTREL
    // below keeps 250.
    EXPECT_EQ(abs[0].param2, 25);
    EXPECT_EQ(abs[0].param3, 10);
    EXPECT_EQ(abs[0].value, I);   // a marked bar 0 has no anchor
    EXPECT_EQ(abs[1].value, 9);   // the low three bars from the end
    EXPECT_EQ(Drawn("DRAWTEXTREL(C>O,250,100,'up')", bars.get())[0].param2, 250);
    // The number is rounded to two decimals and loses trailing zeros: 2.004 and 1.996 both become
    // 2.00 and then 2, while the zero inside 7.05 stays.
    const std::pair<const char*, const char*> numbers[] = {
        {"-3.456", "a-3.46b"}, {"2.004", "a2b"}, {"1.996", "a2b"}, {"7.05", "a7.05b"}, {"0.05", "a0.05b"}};
    for (const auto& [number, text] : numbers)
        EXPECT_EQ(Drawn(std::string("DRAWTEXTEX(C>O,1,1,'a',") + number + ",'b')", bars.get())[0].text, text) << number;
    // With a single bar there is no bar three from the end. No value is compared; the call only
    // has to return.
    auto short1 = Closes({1});
    EXPECT_NO_FATAL_FAILURE(Drawn("DRAWTEXTABS(C>0,1,1,'x')", short1.get()));
}

TEST_F(DrawingFunctionsTest, TextFunctions)
{
    auto bars = MakeBars({{kSeriesClose, {1.05, -1.5, -0.25, 2.999}}, {kSeriesDate, {20240105, 0, 20240105, 20240105}}});
    const auto texts = Drawn("NUMTOSTR(C,2)", bars.get());
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "1.05");
    EXPECT_EQ(texts[1].text, "-1.50");
    // The integer part of -0.25 is 0 and has no sign, so the minus must come from the number as a
    // whole.
    EXPECT_EQ(texts[2].text, "-0.25");
    // Further decimals are cut, not rounded: 2.999 gives 2.99.
    EXPECT_EQ(texts[3].text, "2.99");
    EXPECT_LT(Drawn("NUMTOSTR(C,1000)", bars.get())[0].text.size(), 64u);
    // The point stays even when no decimals are asked for.
    EXPECT_EQ(Drawn("NUMTOSTR(C,0)", bars.get())[0].text, "1.");
    const auto dates = Drawn("DATETOSTR(DATE,'%Y-%m-%d')", bars.get());
    EXPECT_EQ(dates[0].text, "2024-01-05");
    EXPECT_EQ(dates[1].text, "");
    const auto out = Drawn("STROUT('a','b')", bars.get());
    // One value per argument, not one per bar: two texts over four bars.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].text, "b");
}

TEST_F(DrawingFunctionsTest, Power)
{
    auto bars = Closes({2, 3});
    EXPECT_DOUBLE_EQ(Evaluate("POW(2,10)", bars.get()).number, 1024);
    EXPECT_DOUBLE_EQ(Evaluate("POW(2,-1)", bars.get()).number, 0.5);
    // The exponent is cut to a whole number, so 2.9 counts as 2 and the result is 4, not 8.
    EXPECT_DOUBLE_EQ(Evaluate("POW(2,2.9)", bars.get()).number, 4);
    EXPECT_SERIES(Series("POW(C,2)", bars.get()), 4, 9);
}

class PlaySoundTest : public DrawingFunctionsTest {
protected:
    void SetUp() override
    {
        DrawingFunctionsTest::SetUp();
        builtins::InstallSoundPlayer([this](const std::string& path) { m_played.push_back(path); }, "/cfg/");
    }
    void TearDown() override
    {
        // The installed function captures this fixture, so it must be replaced before the fixture
        // is destroyed.
        builtins::InstallSoundPlayer(nullptr, "");
        DrawingFunctionsTest::TearDown();
    }
    std::unique_ptr<CKxDataSource> Rising(double open)
    {
        // Both bars rise for any open. The argument changes only the newest bar, which is how a
        // test makes a new one.
        return MakeBars({{kSeriesOpen, {1, open}}, {kSeriesClose, {2, open + 1}}});
    }
    std::vector<std::string> m_played;
};

TEST_F(PlaySoundTest, OncePerNewestBar)
{
    auto bar = Rising(101);
    Evaluate("PLAYSOUND(C>O,'alert.wav')", bar.get());
    Evaluate("PLAYSOUND(C>O,'alert.wav')", bar.get());
    ASSERT_EQ(m_played, std::vector<std::string>{"/cfg/alert.wav"});
    // The bar count is still two; the newest bar differs only in its prices, 102 to 103 instead of
    // 101 to 102, and that is enough to play again.
    auto next = Rising(102);
    Evaluate("PLAYSOUND(C>O,'alert.wav')", next.get());
    EXPECT_EQ(m_played.size(), 2u);
    // Only an older bar rises: nothing plays.
    auto older = MakeBars({{kSeriesOpen, {1, 9}}, {kSeriesClose, {2, 8}}});
    Evaluate("PLAYSOUND(C>O,'alert.wav')", older.get());
    EXPECT_EQ(m_played.size(), 2u);
}

TEST_F(PlaySoundTest, NamesThatLeaveTheFolderAreRefused)
{
    for (const char* name : {"..\\x.wav", "../x.wav", "/etc/x.wav", "C:\\x.wav"})
        EXPECT_FALSE(builtins::PlaySettingsSound(name)) << name;
    EXPECT_TRUE(m_played.empty());
    // A plain name must pass, which shows that the refusals above come from the names and not from
    // the player.
    EXPECT_TRUE(builtins::PlaySettingsSound("ok.wav"));
}
}  // namespace
