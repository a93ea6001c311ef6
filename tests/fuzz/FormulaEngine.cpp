#include "FormulaEngine.h"

#include <BuiltinTable.h>
#include <ExpressionMap.h>
#include <SharedObjects.h>
#include <TypedHooks.h>

namespace kxfuzz {
namespace {

// The shared maps, freed at exit so that the replay's leak check sees only
// what an input left behind.
struct FormulaEngineState {
    CExpressionMap formulas, namedValues, functions;
    FormulaEngineState()
    {
        InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
        CExpressionMap* builtins = &functions;
        RegisterBuiltinFunctions(&builtins);
        SetSharedMaps({&formulas, &namedValues, &functions});
    }
    ~FormulaEngineState()
    {
        SetSharedMaps({});
        FreeExpressionMap(&formulas, false);
        FreeExpressionMap(&namedValues, false);
        FreeExpressionMap(&functions, false);
    }
};

} // namespace

void PrepareFormulaEngine()
{
    static FormulaEngineState state;
}

} // namespace kxfuzz
