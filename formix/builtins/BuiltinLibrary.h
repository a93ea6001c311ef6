// The built-in functions of the formula language as the formula library
// registers them into the shared function map.
#pragma once

#include <BuiltinTable.h>

// The handler of a built-in name; null for names the library does not compute.
BuiltinHandler FindBuiltinHandler(const char* name);

// Creates the 269 entries of the built-in table in *map (made when null),
// each bound to its handler.
void RegisterFormixBuiltins(CExpressionMap** map);
