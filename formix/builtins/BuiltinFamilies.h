// The handlers of each family of built-in functions, by name.
#pragma once

#include "HandlerSupport.h"

namespace builtins {
// Gives each family of built-ins one accessor that returns a view of its name and handler pairs. A
// span owns nothing, so the table behind it must outlive every use; ConditionalMarkBindings, for
// instance, returns a view of a constant array with static lifetime. The library walks these
// accessors once to build its lookup map, so a new family needs a declaration here and an entry in
// kFamilies before its names can be found.
std::span<const Binding> PriceSeriesBindings();
std::span<const Binding> MovingAverageBindings();
std::span<const Binding> ReferenceBindings();
std::span<const Binding> BarCounterBindings();
std::span<const Binding> LogicBindings();
std::span<const Binding> IntervalBindings();
std::span<const Binding> RoundingBindings();
std::span<const Binding> ValueBindings();
std::span<const Binding> WindowStatisticsBindings();
std::span<const Binding> RegressionBindings();
std::span<const Binding> QuoteBindings();
std::span<const Binding> StyleBindings();
std::span<const Binding> TvswBindings();
std::span<const Binding> SmoothedLineBindings();
std::span<const Binding> OscillatorBindings();
std::span<const Binding> AngleSignalBindings();
std::span<const Binding> WinnerBindings();
std::span<const Binding> ZigZagBindings();
std::span<const Binding> TurningPointBindings();
std::span<const Binding> ConditionalMarkBindings();
std::span<const Binding> LinesAndBandsBindings();
std::span<const Binding> PositionedTextBindings();
std::span<const Binding> TextFunctionBindings();
std::span<const Binding> PowAndSoundBindings();
std::span<const Binding> StockDataBindings();
std::span<const Binding> IntervalChangeBindings();
std::span<const Binding> BlockStatisticsBindings();
std::span<const Binding> FinanceStatementBindings();
}  // namespace builtins
