// Formula texts as users type and import them, compiled.
#include "FormulaEngine.h"
#include "FuzzTarget.h"

#include <CompileError.h>
#include <Expression.h>

#include <string>

KX_FUZZ_TARGET(FormulaCompile)
{
    kxfuzz::PrepareFormulaEngine();
    CExpression formula;
    formula.SetName("FUZZ");
    formula.SetKind(CExpression::kTech);
    formula.Compile(std::string(reinterpret_cast<const char*>(data), size));
    FreeCompileErrors();
    return 0;
}
