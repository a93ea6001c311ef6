// The built-in handlers computed by the engine itself: the price, volume and
// date series of the data source, the calendar functions and MA.
#pragma once

#include "FunExpresion.h"

#define KX_BUILTIN_HANDLER(name) \
    SeriesValue* name(SeriesValue* result, CExpression* formula, FunArgList* args, CalcParam* param, int32_t* code)

KX_BUILTIN_HANDLER(OpenHandler);
KX_BUILTIN_HANDLER(HighHandler);
KX_BUILTIN_HANDLER(LowHandler);
KX_BUILTIN_HANDLER(CloseHandler);
KX_BUILTIN_HANDLER(VolumeHandler);
KX_BUILTIN_HANDLER(AmountHandler);
KX_BUILTIN_HANDLER(NetValueHandler);
KX_BUILTIN_HANDLER(CurrentDateHandler);
KX_BUILTIN_HANDLER(DateHandler);
KX_BUILTIN_HANDLER(DayHandler);
KX_BUILTIN_HANDLER(YearHandler);
KX_BUILTIN_HANDLER(WeekdayHandler);
KX_BUILTIN_HANDLER(MonthHandler);
KX_BUILTIN_HANDLER(HourHandler);
KX_BUILTIN_HANDLER(MinuteHandler);
KX_BUILTIN_HANDLER(TimeHandler);
KX_BUILTIN_HANDLER(MovingAverageHandler);
