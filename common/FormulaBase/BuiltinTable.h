// The table of the built-in functions: 269 names with their ids, parameter
// counts and handlers, registered into the shared function map.
#pragma once

#include "FunExpresion.h"

// Creates every entry (replacing entries of the same name) in registration
// order, then marks the variable-count entries. Creates the map when *map is null.
void RegisterBuiltinFunctions(CExpressionMap** map);

// The handler of the functions that are not computed here: 0.0, status -1.
SeriesValue* UnimplementedFunctionHandler(SeriesValue* result, CExpression*, FunArgList*, CalcParam*, int32_t*);
// The handler that answers the series marker without an array.
SeriesValue* SeriesStubHandler(SeriesValue* result, CExpression*, FunArgList*, CalcParam*, int32_t*);
