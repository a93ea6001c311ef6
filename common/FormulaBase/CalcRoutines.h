// Small routines shared by the built-in functions and the formula import.
#pragma once

#include "FormulaTypes.h"

#include <ctime>

// Index of the first valid element; count when none; 0 for no series.
int32_t FindFirstValid(const SeriesValue* series, int32_t count);
// YYYYMMDD, MMDDHHMM (current year) or (year - 2010) * 1e8 + MMDDHHMM to a
// local calendar time; -1 when the number is not a valid date.
time_t DateNumToTime(int64_t dateNumber);

// The number of cost bins for a price range; scale gets the bins per price unit.
int32_t CostBinScale(double top, double bottom, double& scale);
void PriceRangeOfBars(const float* highs, const float* lows, int32_t n, double& highest, double& lowest);
void SpreadCostDistribution(double barHigh, double barLow, double barVolume, float* bins, double total,
                            double rangeTop, double rangeBottom, bool spreadVolume, double volumeFactor);

void AverageVolume5(SeriesValue& out, CKxDataSource* dataSource, int32_t index);
void VolumeRatio(SeriesValue& out, CKxDataSource* dataSource, int32_t index);

// A parameter record of another formula format: int32 count, seven floats.
struct ForeignParamRecord {
    int32_t count;
    float values[7];
};
static_assert(sizeof(ForeignParamRecord) == 32);
// Status 0 plausible, 1 count differs, 32 a tiny non-zero float at outCount.
int ParamRecordCheck(const ForeignParamRecord* record, int32_t& outCount);
bool IsParamRecordKind(const void* record);
bool PairDiffers(const int32_t* pair, int32_t first, int32_t second);
// x to the integer power n by repeated squaring.
double IntPower(double x, int n);
