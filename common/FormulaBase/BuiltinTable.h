// The table of the built-in functions: 269 names with their ids and parameter
// counts, registered into the shared function map. The handlers of the
// function families come from the built-in library, which passes a lookup
// when it registers; the engine itself holds only the two shared handlers.
#pragma once

#include "FunExpresion.h"

// The handler of a family function by name; null when the library has none.
using BuiltinHandlerLookup = BuiltinHandler (*)(const char* name);

// Creates every entry (replacing entries of the same name) in registration
// order, then marks the variable-count entries. Creates the map when *map is
// null. A family name that the lookup does not bind gets the zero handler.
void RegisterBuiltinFunctions(CExpressionMap** map, BuiltinHandlerLookup lookup = nullptr);

// The handler of the functions that are not computed: 0.0, code -1.
SeriesValue* UnimplementedFunctionHandler(SeriesValue* result, CExpression*, FunArgList*, CalcParam*, int32_t*);
// The handler that answers the series marker without an array.
SeriesValue* SeriesStubHandler(SeriesValue* result, CExpression*, FunArgList*, CalcParam*, int32_t*);
