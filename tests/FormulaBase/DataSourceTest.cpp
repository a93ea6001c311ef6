/*
 * Checks how raw day records become calculation series and how other values are derived from them.
 * SetData converts records into one array per series, either all series or a single one, and can
 * append to an earlier load. Index data is lined up with the dates of a reference data source,
 * which has to be selected before loading. The remaining tests cover values fetched from the host,
 * date and number routines, and volume averages.
 */
#include "DataSourceFixture.h"

#include <CalcRoutines.h>
#include <KxDataSource.h>
#include <TypedHooks.h>

#include <gtest/gtest.h>

namespace {
class DataSourceTest : public ::testing::Test {
protected:
    // Installs the allocation hooks before each test body, ahead of the first data source it
    // creates.
    void SetUp() override { InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject); }

    // Builds one bar with a fixed date; fields not passed in stay zero.
    static FixtureDayRecord Record(uint32_t volume, int32_t close, int32_t netValue)
    {
        FixtureDayRecord record{};
        record.date = 20240102;
        record.close = close;
        record.volume = volume;
        record.netValue = netValue;
        return record;
    }
};

// The same record converts differently by request: with all series, volume 12345 / 100 is cut to
// 123 and a net value of 0 is invalid, while a single requested series keeps 123.45 and 0. Series
// that were not requested are null.
TEST_F(DataSourceTest, ConversionRulesOfAllSeriesAndOfOneType)
{
    const FixtureDayRecord bars[] = {Record(12345, 2147483647, 0)};
    CKxDataSource all(nullptr, 0);
    all.SetData(bars, 1, 100, 1, 0, 1000, 2, kSeriesAll, false);
    EXPECT_EQ(all.GetSeries(kSeriesVolume)[0].value, 123);
    EXPECT_EQ(all.GetSeries(kSeriesClose)[0].value, kInvalidValue);
    EXPECT_EQ(all.GetSeries(kSeriesNetValue)[0].value, kInvalidValue);

    CKxDataSource volume(nullptr, 0);
    volume.SetData(bars, 1, 100, 1, 0, 1000, 2, kSeriesVolume, false);
    EXPECT_DOUBLE_EQ(volume.GetSeries(kSeriesVolume)[0].value, 123.45);
    EXPECT_EQ(volume.GetSeries(kSeriesClose), nullptr);
    CKxDataSource netValue(nullptr, 0);
    netValue.SetData(bars, 1, 1, 1, 0, 1000, 2, kSeriesNetValue, false);
    EXPECT_EQ(netValue.GetSeries(kSeriesNetValue)[0].value, 0);

    // A volume divisor below 1 as an integer counts as 1.
    const FixtureDayRecord small[] = {Record(7, 1000, 1)};
    CKxDataSource fraction(nullptr, 0);
    // The divisor is 0 here; counted as 1, it leaves the volume of 7 unchanged.
    fraction.SetData(small, 1, 0, 1, 0, 1000, 2, kSeriesAll, false);
    EXPECT_EQ(fraction.GetSeries(kSeriesVolume)[0].value, 7);
}

TEST_F(DataSourceTest, AppendConvertsOnlyTheNewBars)
{
    std::vector<FixtureDayRecord> bars(103, Record(100, 1000, 1));
    CKxDataSource dataSource(nullptr, 0);
    dataSource.SetData(bars.data(), 100, 1, 1, 0, 1, 0, kSeriesAll, false);
    for (auto& bar : bars)
        bar.close = 5000;  // changed history is not converted again
    // The last argument selects appending: bars 0 to 99 keep their converted 1000 although the
    // records now say 5000, and only bars 100 to 102 are read.
    dataSource.SetData(bars.data(), 103, 1, 1, 0, 1, 0, kSeriesAll, true);
    // Fetched after the second load, since growing the series may have moved the array.
    const SeriesValue* close = dataSource.GetSeries(kSeriesClose);
    EXPECT_EQ(dataSource.GetBarCount(), 103);
    EXPECT_EQ(close[99].value, 1000);
    EXPECT_EQ(close[100].value, 5000);
    EXPECT_EQ(close[102].value, 5000);
}

TEST_F(DataSourceTest, IndexDataAlignedToTheReferenceDates)
{
    DataSourceFixture host;
    auto stock = host.MakeDataSource("600000");
    StockRequestRecord indexRecord;
    indexRecord.SetCode("1A0001");
    CKxDataSource index(&indexRecord, 0);
    // Supplies the reference dates. Without this call LoadIndexData returns -1; an unknown code
    // gives 0, and success gives 1.
    index.SelectMarketIndex(stock.get());
    ASSERT_EQ(index.LoadIndexData(""), 1);
    ASSERT_EQ(index.GetBarCount(), DataSourceFixture::kDays);
    // The index has no data for the first three reference dates. Those bars are kept as invalid,
    // date included, so that equal bar numbers mean equal days in both sources.
    for (int bar = 0; bar < 3; ++bar)
        for (uint16_t type : {kSeriesOpen, kSeriesClose, kSeriesVolume, kSeriesDate})
            EXPECT_EQ(index.GetSeries(type)[bar].value, kInvalidValue) << bar;
    // 3000350 / 1000 = 3000.35 is the first real close, at bar 3.
    EXPECT_DOUBLE_EQ(index.GetSeries(kSeriesClose)[3].value, (3000000 + 300 + 50) / 1000.0);
    EXPECT_EQ(index.GetStock().GetMarketType(), 0x1100);

    CKxDataSource unknown(&indexRecord, 0);
    unknown.SelectMarketIndex(stock.get());
    EXPECT_EQ(unknown.LoadIndexData("999999"), 0);
    CKxDataSource noReference(&indexRecord, 0);
    EXPECT_EQ(noReference.LoadIndexData(""), -1);
}

// One index object is switched between two references, and its code changes with the exchange of
// the reference each time.
TEST_F(DataSourceTest, MarketIndexFollowsTheReferenceExchange)
{
    DataSourceFixture host;
    auto shenzhen = host.MakeDataSource("000001");
    auto shanghai = host.MakeDataSource("600000");
    StockRequestRecord record;
    record.SetCode("1A0001");
    CKxDataSource index(&record, 0);
    index.SelectMarketIndex(shanghai.get());
    EXPECT_EQ(index.GetStock().GetCode(), "1A0001");
    index.SelectMarketIndex(shenzhen.get());
    EXPECT_EQ(index.GetStock().GetCode(), "2A01");
}

TEST_F(DataSourceTest, FinanceValuesComeFromTheHost)
{
    DataSourceFixture host;
    auto stock = host.MakeDataSource("600000");
    EXPECT_FLOAT_EQ(float(stock->GetStockInfoByIndex(0).value), 2.0f);
    EXPECT_EQ(stock->GetStockInfoByIndex(38).value, kMissingData);
    // Cuts the link to the host, so a value that was available above now comes back as missing.
    SetCompileDataSender(nullptr);
    CKxDataSource orphan(nullptr, 0);
    EXPECT_EQ(orphan.GetStockInfoByIndex(0).value, kMissingData);
}

TEST_F(DataSourceTest, CalculationRoutines)
{
    const SeriesValue series[] = {SeriesValue(), SeriesValue(), SeriesValue(4.0)};
    // The first two entries are default-constructed and count as invalid. When no valid entry
    // exists the result is the count itself, here 2; a null series gives 0 whatever the count.
    EXPECT_EQ(FindFirstValid(series, 3), 2);
    EXPECT_EQ(FindFirstValid(series, 2), 2);
    EXPECT_EQ(FindFirstValid(nullptr, 3), 0);

    tm expected{};
    expected.tm_year = 2024 - 1900;
    expected.tm_mon = 0;
    expected.tm_mday = 2;
    // -1 lets mktime work out daylight saving time itself, as the expected value is a local time.
    expected.tm_isdst = -1;
    EXPECT_EQ(DateNumToTime(20240102), mktime(&expected));
    EXPECT_EQ(DateNumToTime(20241302), -1);
    // Minute numbers without a year part read as month, day, hour, minute: 1 15 09 30.
    const time_t minute = DateNumToTime(1150930);  // 01-15 09:30 of this year
    tm local{};
    localtime_r(&minute, &local);
    EXPECT_EQ(local.tm_mday, 15);
    EXPECT_EQ(local.tm_hour, 9);
    EXPECT_EQ(local.tm_min, 30);
    // With a year part in front the digits read 1 01 02 09 30, and year 1 means 2011, so years
    // count from 2010.
    const time_t future = DateNumToTime(101020930);
    localtime_r(&future, &local);
    EXPECT_EQ(local.tm_year + 1900, 2011);

    double scale = 0;
    // The range 15 - 10 = 5 at a scale of 100 makes 500 steps; the returned count is ten more.
    EXPECT_EQ(CostBinScale(15, 10, scale), 510);
    EXPECT_EQ(scale, 100);
    EXPECT_EQ(IntPower(2, -2), 0.25);
    EXPECT_EQ(IntPower(3, 3), 27);
}

// Too little history gives 0 instead of an average over fewer bars: up to bar 3 there are only
// four bars, and bar 4 has only four before it. At bar 6 the average is 12345 + 4000 = 16345.
TEST_F(DataSourceTest, VolumeAverages)
{
    DataSourceFixture host;
    auto stock = host.MakeDataSource("600000");
    SeriesValue value;
    AverageVolume5(value, stock.get(), 3);
    EXPECT_EQ(value.value, 0);
    VolumeRatio(value, stock.get(), 4);
    EXPECT_EQ(value.value, 0);
    AverageVolume5(value, stock.get(), 6);
    EXPECT_DOUBLE_EQ(value.value, 12345 + 1000 * 4);
}
}  // namespace
