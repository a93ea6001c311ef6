// The process state the formula targets need once: the typed object hooks
// and the shared maps holding the built-in functions.
#pragma once

namespace kxfuzz {
void PrepareFormulaEngine();
}
