// The formula maps of the display settings: the separate map of the bottom
// indicators and the look-up of a formula of the program's formula map.
#pragma once

#include <string>

class CExpression;
class CExpressionMap;

// Made on the first call; deleted with the settings object.
CExpressionMap* GetExpressionMap();
void DeleteExpressionMap();

// The formula stored under the upper-cased name and the kind in the
// program's formula map; null when absent or before the map exists.
CExpression* FindExpression(const std::string& name, int kind);
// The same formula compiled (compiling it when needed); null when absent or
// when it does not compile. Its variables are the formula's outputs.
CExpression* FindCompiledExpression(const std::string& name, int kind);
