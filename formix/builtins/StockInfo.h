// Numbers of the stock's finance record that several built-ins read.
#pragma once

#include <KxDataSource.h>

namespace builtins {
// The finance number of a report column id (11151-11159 and 11172-11199);
// the missing-data value for other ids or without a record.
double StockInfoValue(CKxDataSource& dataSource, int32_t columnId);
// The stock's tradable capital times 100: 0 for securities indexes and
// without a stock; the missing-data value passes unchanged.
double StockInfoPercent(CKxDataSource& dataSource);
}  // namespace builtins
