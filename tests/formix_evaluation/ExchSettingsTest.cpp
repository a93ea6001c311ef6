/*
 * Checks how evaluation settings are loaded and saved, and how the table of parameter ranges is
 * built from a formula. FileImage assembles the expected file by hand, the fixture writes it to a
 * temporary folder, and LoadTestSettings and SaveTestSettings are held against those bytes. Stocks
 * are stored as codes and become pointers through a lookup function. The fee rate and the dates
 * live in the process-wide ExchGlobals(), which is therefore reset before each fixture test.
 */
#include "ExchSettings.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <Value.h>

#include <MarketRecords.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace {

// A byte image of a settings file, written independently of the code under test.
struct FileImage {
    std::string bytes;
    // Appends the value's bytes as they lie in memory. The template argument fixes the stored
    // width: Put<int16_t>(5) adds two bytes and Put<int32_t>(5) four, so changing a type shifts
    // everything behind it.
    template <typename T>
    FileImage& Put(T value)
    {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    FileImage& Text(const std::string& text)
    {
        // One length byte comes first, then the characters without a terminator. Empty text is a
        // single zero byte, and a text has to be short enough for its length to fit in that byte.
        bytes += char(text.size());
        bytes += text;
        return *this;
    }
};

// Two stocks in a host table, found by code as the host answers code 19.
StockCodeInfo g_stocks[2];

// Returns a pointer into g_stocks, so tests can compare addresses to see which entry was found, or
// null for an unknown code.
StockCodeInfo* FindHostStock(const StockCode& code)
{
    for (StockCodeInfo& stock : g_stocks) {
        if (stock.code == code)
            return &stock;
    }
    return nullptr;
}

StockCode Code(const char* text, uint16_t market)
{
    // Zero-initialising fills the rest of the field when the text is shorter than the code. The
    // text must not be longer than the field.
    StockCode code{};
    code.marketType = market;
    std::memcpy(code.code, text, std::strlen(text));
    return code;
}

// The sections follow each other as header, buy, close, test and parameters. Nothing marks where
// one ends, so each value must have exactly the width and position the loader expects.
FileImage SampleFile()
{
    FileImage image;
    image.Text("").Put<uint8_t>(0).Put<int32_t>(1).Put<int32_t>(6);                    // header
    image.Put<int32_t>(365).Put<int32_t>(20240102).Put<int32_t>(20241231).Put<int32_t>(1).Text("MA1");
    image.Put<uint8_t>(3).Text("2").Text("8");                                           // 介于 2 与 8
    image.Put<int16_t>(1).Put<float>(50.0f).Put<int16_t>(2).Put<float>(25.0f).Put<int32_t>(1).Put<int16_t>(3);
    image.Put<int32_t>(1).Put<int32_t>(1).Put<int32_t>(0).Put<int32_t>(0).Put<int32_t>(1);  // close
    image.Put<float>(15.0f).Put<float>(12.0f).Put<float>(5.0f);
    image.Put<int16_t>(6).Put<int16_t>(3).Put<int16_t>(8).Put<int16_t>(25);
    image.Put<int32_t>(0).Put<int16_t>(5).Put<int32_t>(0).Put<int16_t>(4).Put<int32_t>(1).Put<int32_t>(0);  // test
    image.Put<double>(50000.0);
    image.Text("").Put<int32_t>(int32_t(0x80000000)).Put<uint16_t>(64).Text("").Put<uint8_t>(255).Text("").Text("");
    image.Put<int32_t>(2).Text("600000").Put<int16_t>(1).Text("000001").Put<int16_t>(0);  // 600000 before 000001
    image.Put<double>(0.0015);
    // Ranges are stored only for the two entries in use, but the selection string below has a
    // letter for each of the three places.
    image.Put<int32_t>(2).Put<int32_t>(3);  // parameters: 2 of 3 in use
    image.Text("N").Put<double>(1.0).Put<double>(9.0).Put<double>(2.0);
    image.Text("M").Put<double>(0.0).Put<double>(3.0).Put<double>(3.0);
    image.Text("nyn");
    return image;
}

class ExchSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_stocks[0].code = Code("000001", 0);
        g_stocks[1].code = Code("600000", 1);
        ExchGlobals() = ExchProcessValues{};
        // The process id in the folder name keeps test processes running side by side from
        // touching each other's files.
        folder = std::filesystem::temp_directory_path() / ("exchsettings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "exchsetting.cfg").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void WriteFile(const std::string& bytes) { ASSERT_TRUE(kx::ReplaceFileAtomically(path, bytes)); }
    std::string ReadFile()
    {
        std::string bytes;
        EXPECT_TRUE(kx::ReadWholeFile(path, bytes));
        return bytes;
    }

    std::filesystem::path folder;
    std::string path;
};

void ExpectDefaults(const ExchSettingsSet& s)
{
    EXPECT_EQ(s.test.perStockModel, 1);
    EXPECT_EQ(s.test.capital, 100000.0);
    EXPECT_TRUE(s.test.stocks.empty());
    EXPECT_EQ(s.close.closeAfterBars, 1);
    EXPECT_EQ(s.close.barsToClose, 20.0f);
    EXPECT_EQ(s.close.takeProfitPercent, 10.0f);
    EXPECT_EQ(s.close.stopLossPercent, 4.0f);
    EXPECT_EQ(s.close.fallBackPercent, 4);
    EXPECT_EQ(s.close.fallBackBars, 10);
    EXPECT_EQ(s.close.sidewaysPercent, 4);
    EXPECT_EQ(s.close.sidewaysBars, 20);
    // The sum is 0 because none of these four closing rules is switched on by default.
    EXPECT_EQ(s.close.takeProfit + s.close.stopLoss + s.close.fallBack + s.close.sideways, 0);
    EXPECT_EQ(s.buy.condition.op, UnionCompare::kGreater);
    EXPECT_EQ(s.buy.condition.operand1, "5");
    EXPECT_EQ(s.buy.condition.operand2, "5");
    EXPECT_EQ(s.buy.buyMode, 0);
    EXPECT_EQ(s.buy.repeatMode, 0);
    EXPECT_EQ(s.buy.repeatCount, 10);
    EXPECT_EQ(s.header.period, 6);
    EXPECT_EQ(s.header.dataOption, 1);
}

TEST_F(ExchSettingsTest, WithoutAFileTheDefaultsStand)
{
    ExchSettingsSet settings;
    // A missing file is reported with 0 and leaves the settings as they were constructed.
    EXPECT_EQ(LoadTestSettings(settings, path, nullptr), 0);
    ExpectDefaults(settings);
}

TEST_F(ExchSettingsTest, LoadsTheStoredImageAndSavesItBackByteForByte)
{
    const std::string image = SampleFile().bytes;
    WriteFile(image);
    ExchSettingsSet settings;
    // The lookup must be set before loading, because the stored codes are turned into pointers
    // during the load.
    settings.test.lookup = FindHostStock;
    ASSERT_EQ(LoadTestSettings(settings, path, nullptr), 1);

    ASSERT_EQ(settings.test.stocks.size(), 2u);
    // The list keeps the order of the file, which is the reverse of the host table.
    EXPECT_EQ(settings.test.stocks[0], &g_stocks[1]);
    EXPECT_EQ(settings.test.stocks[1], &g_stocks[0]);
    EXPECT_EQ(ExchGlobals().feeRate, 0.0015);
    EXPECT_EQ(ExchGlobals().beginDate, 20240102);
    EXPECT_EQ(ExchGlobals().endDate, 20241231);
    EXPECT_EQ(settings.buy.lineName, "MA1");
    EXPECT_EQ(settings.buy.condition.op, UnionCompare::kBetween);
    EXPECT_EQ(settings.close.sidewaysBars, 25);
    EXPECT_EQ(settings.test.maxHeldStocks, 5);
    EXPECT_EQ(settings.params.count, 2);
    EXPECT_EQ(settings.params.Capacity(), 3);
    EXPECT_EQ(std::string(settings.params.selected.begin(), settings.params.selected.end()), "nyn");
    // Selected entries are numbered among themselves. In "nyn" the first selected one is at
    // position 1, and there is no second, hence -1. The range of selection 0 is therefore M, not
    // N.
    EXPECT_EQ(settings.params.SelectedPosition(0), 1);
    EXPECT_EQ(settings.params.SelectedPosition(1), -1);
    EXPECT_STREQ(settings.params.SelectedRange(0)->name, "M");

    ASSERT_EQ(SaveTestSettings(settings, path), 1);
    // Equal bytes show that stock order, field widths and the unused third parameter place all
    // survive loading and saving.
    EXPECT_EQ(ReadFile(), image);
}

TEST_F(ExchSettingsTest, ShortSelectionStringLeavesTheRestUnselected)
{
    std::string image = SampleFile().bytes;
    // The image ends with a length byte of 3 and the letters nyn, four bytes in all. They are
    // replaced by a length of 1 and a single y, and the two places without a letter load as n.
    image.replace(image.size() - 4, 4, std::string("\x01y", 2));
    WriteFile(image);
    ExchSettingsSet settings;
    ASSERT_EQ(LoadTestSettings(settings, path, nullptr), 1);
    EXPECT_EQ(std::string(settings.params.selected.begin(), settings.params.selected.end()), "ynn");
    // Without a lookup every stored stock is a null entry.
    EXPECT_EQ(settings.test.stocks, (std::vector<StockCodeInfo*>{nullptr, nullptr}));
}

TEST_F(ExchSettingsTest, DamagedFilesChangeNothing)
{
    const std::string image = SampleFile().bytes;
    // The search finds the first character of the first stock code. One length byte and the
    // four-byte count lie before it.
    const size_t stockCountAt = image.find("600000") - 1 - 4;
    std::string forgedCount = image;
    const int32_t huge = 0x10000000;
    std::memcpy(forgedCount.data() + stockCountAt, &huge, 4);
    std::string forgedCapacity = image;
    const int32_t negative = -1;
    // Counted from the end: 4 bytes of selection string, then two ranges of 26 bytes each (a
    // length byte, a one-letter name and three doubles), then the 4 bytes of the capacity. That is
    // 60 bytes before the end.
    std::memcpy(forgedCapacity.data() + image.size() - 4 - 2 * (1 + 1 + 24) - 4, &negative, 4);

    const std::map<std::string, std::string> cases = {
        {"truncated", image.substr(0, image.size() - 1)},
        {"stock count past the data", forgedCount},
        {"negative capacity", forgedCapacity},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteFile(bytes);
        ExchGlobals() = ExchProcessValues{};
        ExchSettingsSet settings;
        settings.test.lookup = FindHostStock;
        // The dates come early in the file and the damage late, yet the begin date is still 0
        // afterwards. A failed load must not leave values it has already read in the settings or
        // in the process-wide values.
        EXPECT_EQ(LoadTestSettings(settings, path, nullptr), 0);
        ExpectDefaults(settings);
        EXPECT_EQ(ExchGlobals().feeRate, 0.0035) << "the default stays";
        EXPECT_EQ(ExchGlobals().beginDate, 0);
    }
}

TEST_F(ExchSettingsTest, StoredFormulaIsFoundByKindAndName)
{
    CExpressionMap formulas;
    auto* formula = new CExpression;
    formula->SetName("MACD");
    formula->SetKind(CExpression::kSystem);
    formulas.AddNew(formula->GetName(), new CExpValue(formula));

    ExchSettingsSet saved;
    saved.header.formula = formula;
    saved.header.period = 5;
    ASSERT_EQ(SaveTestSettings(saved, path), 1);

    ExchSettingsSet found;
    ASSERT_EQ(LoadTestSettings(found, path, &formulas), 1);
    EXPECT_EQ(found.header.formula, formula);
    EXPECT_EQ(found.header.period, 5);
    EXPECT_EQ(FormulaKindName(found.header.formula), "交易系统");

    CExpression sameNameOtherKind;
    sameNameOtherKind.SetName("MACD");
    sameNameOtherKind.SetKind(CExpression::kTech);
    // This formula has the stored name but another kind, and the map holds no match for that pair.
    saved.header.formula = &sameNameOtherKind;
    ASSERT_EQ(SaveTestSettings(saved, path), 1);
    ExchSettingsSet missing;
    missing.header.formula = formula;
    // Loading still succeeds when the formula is not found. The pointer set beforehand is replaced
    // by null instead of being kept.
    ASSERT_EQ(LoadTestSettings(missing, path, &formulas), 1);
    EXPECT_EQ(missing.header.formula, nullptr);
    EXPECT_EQ(FormulaKindName(nullptr), "");
    FreeExpressionMap(&formulas, false);
}

// A step of 0 stands for a parameter without a step of its own, for which the table has to work
// one out.
CNumericValue* Param(double value, double low, double high, double step)
{
    auto* param = new CNumericValue;
    param->SetValue(value);
    param->SetMin(low);
    param->SetMax(high);
    param->SetStep(step);
    return param;
}

TEST(ExchParamTable, RangesFollowTheParameters)
{
    CExpression formula;
    formula.AddParam("N", Param(12, 0, 100, 0));
    formula.AddParam("M", Param(1, 0, 3, 0));
    formula.AddParam("K", Param(2, 0, 5, 0.5));
    formula.AddParam("P", Param(98, 0, 100, 0));

    struct Expected {
        double minimum, maximum, step;
    };
    // Selected, N = 12 gets the range 12 - 5 to 12 + 5 with step 1, and P = 98 gets 93 to 100, cut
    // off at its maximum. M keeps its whole range with the width 3 as its step, and K keeps its
    // own step of 0.5.
    const Expected selected[] = {{7, 17, 1}, {0, 3, 3}, {0, 5, 0.5}, {93, 100, 1}};
    // Unselected, each parameter keeps its full range. The step is the width of that range unless
    // the parameter has its own, as K does.
    const Expected unselected[] = {{0, 100, 100}, {0, 3, 3}, {0, 5, 0.5}, {0, 100, 100}};
    for (int select : {1, 0}) {
        SCOPED_TRACE(select);
        ExchOptParams table;
        InitParamTable(table, &formula, select);
        ASSERT_EQ(table.count, 4);
        ASSERT_EQ(table.Capacity(), 4);
        const Expected* expected = select ? selected : unselected;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(table.ranges[size_t(i)].minimum, expected[i].minimum) << i;
            EXPECT_EQ(table.ranges[size_t(i)].maximum, expected[i].maximum) << i;
            EXPECT_EQ(table.ranges[size_t(i)].step, expected[i].step) << i;
            EXPECT_EQ(table.selected[size_t(i)], select ? 'y' : 'n');
        }
        EXPECT_STREQ(table.ranges[0].name, "N");
        // The count multiplies the values per range: 7 to 17 gives 11, 0 and 3 give 2, 0 to 5 by
        // 0.5 gives 11, and 93 to 100 gives 8, together 1936. With nothing selected it is 0, not
        // 1.
        EXPECT_EQ(table.CombinationCount(), select ? 11 * 2 * 11 * 8 : 0);
    }
    ExchOptParams table;
    InitParamTable(table, &formula, 1);
    // A null formula empties a table that was already filled, so no ranges of the previous formula
    // remain.
    InitParamTable(table, nullptr, 1);
    EXPECT_EQ(table.Capacity(), 0);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(table.SelectedRange(0), nullptr);
}

TEST(ExchParamTable, CopyTakesOnlyTheEntriesInUse)
{
    ExchOptParams source;
    source.Reallocate(4);
    source.count = 2;
    std::strcpy(source.ranges[0].name, "A");
    std::strcpy(source.ranges[2].name, "unused");
    source.selected = {'y', 'y', 'y', 'y'};
    ExchOptParams copy;
    // The copy gets the full capacity of 4, but only the first two entries are taken over. The
    // name in place 2 stays empty and the last two letters become n, although the source has y
    // there.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.Capacity(), 4);
    EXPECT_STREQ(copy.ranges[0].name, "A");
    EXPECT_STREQ(copy.ranges[2].name, "");
    EXPECT_EQ(std::string(copy.selected.begin(), copy.selected.end()), "yynn");
}

}  // namespace
