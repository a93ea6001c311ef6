/*
 * Joins the binding tables of the families into one map from name to handler and offers it as a
 * lookup callback. Registration passes FindBuiltinHandler to RegisterBuiltinFunctions; the first
 * lookup with a name builds the map, and later ones only read it.
 */
#include "BuiltinLibrary.h"

#include "BuiltinFamilies.h"

#include <map>
#include <string_view>

namespace {
using FamilyBindings = std::span<const builtins::Binding> (*)();

const FamilyBindings kFamilies[] = {
    &builtins::PriceSeriesBindings, &builtins::MovingAverageBindings, &builtins::ReferenceBindings,
    &builtins::BarCounterBindings,  &builtins::LogicBindings,         &builtins::IntervalBindings,
    &builtins::RoundingBindings,    &builtins::ValueBindings,         &builtins::WindowStatisticsBindings,
    &builtins::RegressionBindings,  &builtins::QuoteBindings,         &builtins::StyleBindings,
    &builtins::TvswBindings,        &builtins::SmoothedLineBindings,  &builtins::OscillatorBindings,
    &builtins::AngleSignalBindings, &builtins::WinnerBindings,        &builtins::ZigZagBindings,
    &builtins::TurningPointBindings, &builtins::ConditionalMarkBindings, &builtins::LinesAndBandsBindings,
    &builtins::PositionedTextBindings, &builtins::TextFunctionBindings, &builtins::PowAndSoundBindings,
    &builtins::StockDataBindings, &builtins::IntervalChangeBindings, &builtins::BlockStatisticsBindings,
    &builtins::FinanceStatementBindings,
};

const std::map<std::string_view, BuiltinHandler>& HandlersByName()
{
    // The static is initialized once, even with concurrent first calls. Its keys are views, so the
    // name strings in the binding tables must live as long as the map.
    static const std::map<std::string_view, BuiltinHandler> handlers = [] {
        std::map<std::string_view, BuiltinHandler> all;
        // emplace keeps an existing entry: if two families bind the same name, the one listed
        // earlier in kFamilies wins.
        for (FamilyBindings family : kFamilies)
            for (const builtins::Binding& binding : family())
                all.emplace(binding.name, binding.handler);
        return all;
    }();
    return handlers;
}
}  // namespace

BuiltinHandler FindBuiltinHandler(const char* name)
{
    // A string_view must not be built from a null pointer, so null is answered before the search.
    if (!name)
        return nullptr;
    const auto& handlers = HandlersByName();
    const auto found = handlers.find(name);
    return found == handlers.end() ? nullptr : found->second;
}

void RegisterFormixBuiltins(CExpressionMap** map)
{
    RegisterBuiltinFunctions(map, &FindBuiltinHandler);
}
