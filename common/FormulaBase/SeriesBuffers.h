// Series arrays recycled by the evaluating thread. A chart recalculates the
// same formula on every push, and every calculation makes and drops the same
// arrays: keeping the dropped ones spares the allocation, the construction
// and destruction of every element and the page faults of fresh memory.
#pragma once

#include "FormulaTypes.h"

namespace series_buffers {

// An array of n elements (hook type 4) that holds no extension. Its numbers
// are left from its earlier use, or invalid when it is newly made. Null when
// n < 1 or nothing could be allocated.
SeriesValue* Take(int32_t n);

// Takes back an array of n elements made with hook type 4, to be handed out
// again or released. Extensions it may hold are released first.
void Give(SeriesValue* array, int32_t n);

}  // namespace series_buffers
