// Two numbers of a series at a time, in the SSE2 registers every x86-64 has.
// At -O2 the compiler turns no loop with a choice in it (a marker test, a
// comparison) into vector code by itself; these let a kernel say it. The
// numbers of an array of values lie side by side, so two load as one.
#pragma once

#include "SeriesValue.h"

using SeriesLanes = double __attribute__((vector_size(16), aligned(8), may_alias));

// Bars i and i + 1.
inline SeriesLanes LoadLanes(const SeriesValue* values, int32_t i)
{
    return *reinterpret_cast<const SeriesLanes*>(&values[i].value);
}
inline void StoreLanes(SeriesValue* values, int32_t i, SeriesLanes pair)
{
    *reinterpret_cast<SeriesLanes*>(&values[i].value) = pair;
}
inline SeriesLanes BroadcastLanes(double v) { return SeriesLanes{v, v}; }
