#include "FormulaEngine.h"

#include <BuiltinTable.h>
#include <ExpressionMap.h>
#include <SharedObjects.h>
#include <TypedHooks.h>

namespace kxfuzz {

void PrepareFormulaEngine()
{
    static const bool prepared = [] {
        InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
        static CExpressionMap formulas, namedValues, functions;
        CExpressionMap* builtins = &functions;
        RegisterBuiltinFunctions(&builtins);
        SetSharedMaps({&formulas, &namedValues, &functions});
        return true;
    }();
    (void)prepared;
}

} // namespace kxfuzz
