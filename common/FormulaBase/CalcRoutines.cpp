/*
 * Gathers helpers without state of their own for series, dates, cost distributions, volume
 * averages and number checks. CostBinScale defines the bin grid, and SpreadCostDistribution calls
 * it again for itself, so the bins passed in must be sized from the same top and bottom.
 * VolumeRatio builds on AverageVolume5, and both hand their result back through out.
 */
#include "CalcRoutines.h"

#include "KxDataSource.h"

#include <cmath>
#include <cstring>

int32_t FindFirstValid(const SeriesValue* series, int32_t count)
{
    if (!series || count <= 0)
        return 0;
    for (int32_t i = 0; i < count; ++i)
        if (series[i].IsValid())
            return i;
    return count;
}

time_t DateNumToTime(int64_t n)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    // More than eight digits means a year offset in front: 1403151430 gives 14 + 2010 = 2024, then
    // 03-15 14:30.
    if (n > 99999999) {
        year = int(n / 100000000 + 2010);
        const int64_t monthDay = n % 100000000 / 10000;
        month = int(monthDay / 100);
        day = int(monthDay % 100);
        hour = int(n % 10000 / 100);
        minute = int(n % 100);
    } else {
        const int64_t y = n / 10000;
        // MMDD is at most 1231, so a leading part of 1900 or more must be a year: 20240315 gives
        // 2024, while 3151430 gives 315 and is read as 03-15 14:30 of the current year.
        if (y >= 1900) {
            year = int(y);
            month = int(n % 10000 / 100);
            day = int(n % 100);
        } else {
            month = int(n / 1000000);
            day = int(y % 100);
            hour = int(n % 10000 / 100);
            minute = int(n % 100);
            const time_t now = time(nullptr);
            tm local{};
            localtime_r(&now, &local);
            year = local.tm_year + 1900;
        }
    }
    if (day < 1 || day > 31 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return -1;
    tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving time applies.
    when.tm_isdst = -1;
    return mktime(&when);
}

int32_t CostBinScale(double top, double bottom, double& scale)
{
    const double range = top - bottom;
    // Narrow ranges get finer bins. A range of 15 takes scale 50 and gives 15 * 50 + 10 = 760
    // bins, the 10 being spare room above the top.
    scale = range < 10 ? 100 : range < 20 ? 50 : range < 40 ? 20 : range < 100 ? 10 : range < 1000 ? 1 : 0.01;
    return int32_t(range * scale + 10);
}

// Widens the highest and lowest already passed in, so the caller must set both beforehand and can
// feed several runs of bars in turn. The limits at the end apply even when n is 0.
void PriceRangeOfBars(const float* highs, const float* lows, int32_t n, double& highest, double& lowest)
{
    for (int32_t i = 0; i < n; ++i) {
        highest = std::max<double>(highest, highs[i]);
        lowest = std::min<double>(lowest, lows[i]);
    }
    highest = std::min(highest, 200000.0);
    lowest = std::max(lowest, 0.001);
}

void SpreadCostDistribution(double barHigh, double barLow, double barVolume, float* bins, double total,
                            double rangeTop, double rangeBottom, bool spreadVolume, double volumeFactor)
{
    double scale = 0;
    const int32_t n = CostBinScale(rangeTop, rangeBottom, scale);
    if (barVolume <= 0 || total == 0 || barHigh > rangeTop || !bins)
        return;
    // For a bar from 10.00 to 10.50 in a range from 8 to 12, the scale is 100, covered is 50, base
    // is 800 and first is 200, so bins 200 to 249 are raised. Covered is also the divisor of
    // share, so zero has to stop here.
    const auto covered = int32_t((barHigh - barLow) * scale + 0.5);
    if (covered < 1)
        return;
    const auto base = int32_t(rangeBottom * scale);
    const int32_t first = std::max(int32_t(barLow * scale + 0.5), base) - base;
    const double u = barVolume * volumeFactor;
    // The old distribution shrinks by the part the bar replaces: 20 of a total of 100 gives 0.8.
    // At 1 or more nothing is replaced, and the bins stay as they are.
    double decay = 1 - u / total;
    if (decay < 0)
        decay = 0;
    if (decay >= 1)
        return;
    for (int32_t i = 0; i < n; ++i)
        bins[i] = float(bins[i] * decay);
    const double share = (spreadVolume ? u : total) / covered;
    for (int32_t i = first; i < first + covered && i < n; ++i)
        if (i >= 0)
            bins[i] = float(bins[i] + share);
    // Scales the bins back to the total, which makes up for shares cut off at the last bin and for
    // float rounding.
    double sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += bins[i];
    if (sum > 0)
        for (int32_t i = 0; i < n; ++i)
            bins[i] = float(bins[i] * (total / sum));
}

void AverageVolume5(SeriesValue& out, CKxDataSource* dataSource, int32_t index)
{
    out.FreeExt();
    out.value = kInvalidValue;
    if (!dataSource)
        return;
    // Early bars give 0, not an invalid value. From index 5 on, the sum takes the bar itself and
    // the four before it, so index 5 uses bars 5 to 1.
    if (index < 5) {
        out.value = 0;
        return;
    }
    const SeriesValue* volume = dataSource->GetSeries(kSeriesVolume);
    const int32_t bars = dataSource->GetBarCount();
    if (!volume || bars <= 5 || index >= bars)
        return;
    double sum = 0;
    for (int32_t i = index; i > index - 5; --i)
        sum += volume[i].value;
    out.value = 0.2 * sum;
}

void VolumeRatio(SeriesValue& out, CKxDataSource* dataSource, int32_t index)
{
    SeriesValue average;
    // The average ends at the bar before index, so the bar's own volume is not part of what it is
    // compared with.
    AverageVolume5(average, dataSource, index - 1);
    out.FreeExt();
    out.value = 0;
    if (!average.IsValid() || !(average.value > 0 && std::fabs(average.value) > 0.0001))
        return;
    const SeriesValue* volume = dataSource->GetSeries(kSeriesVolume);
    if (volume && index >= 0 && index < dataSource->GetBarCount())
        out.value = volume[index].value / average.value;
}

int ParamRecordCheck(const ForeignParamRecord* record, int32_t& outCount)
{
    outCount = 0;
    if (!record)
        return 1;
    int32_t nonZero = 0;
    for (int32_t i = 0; i < 7; ++i) {
        const float v = record->values[i];
        if (v != 0 && v < 0.0000001f) {
            outCount = i;
            return 32;
        }
        nonZero += v != 0;
    }
    // A count of 3 with the values 5, 10, 20 and four zeros is plausible and returns 0.
    outCount = nonZero;
    return nonZero == record->count ? 0 : 1;
}

bool IsParamRecordKind(const void* record)
{
    int32_t kind = 0;
    if (record)
        std::memcpy(&kind, record, sizeof kind);
    return record && kind == 9;
}

bool PairDiffers(const int32_t* pair, int32_t first, int32_t second)
{
    return !(pair && pair[0] == first && pair[1] == second);
}

double IntPower(double x, int n)
{
    double result = 1;
    double base = x;
    // Negating in 64 bits keeps the lowest int in range. Each set bit multiplies in the current
    // square: 2 to the 5th has bits 101 and takes 2 * 16 = 32. An n of 0 skips the loop and gives
    // 1.
    for (unsigned bits = unsigned(n < 0 ? -int64_t(n) : n); bits; bits >>= 1) {
        if (bits & 1)
            result *= base;
        base *= base;
    }
    return n < 0 ? 1 / result : result;
}
