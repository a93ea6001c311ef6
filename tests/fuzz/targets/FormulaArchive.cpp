// Formula files and the objects in them, read from an archive: the export
// file's header and its records, a formula value, a combined condition, or
// any object created by its stored class name. The first byte picks which.
#include "FormulaEngine.h"
#include "FuzzTarget.h"

#include <Expression.h>
#include <FormulaFileHeader.h>
#include <UnionCondition.h>
#include <Value.h>

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <algorithm>
#include <memory>

namespace {

void ReadFormulaFile(CArchive& ar)
{
    FormulaFileHeader header;
    header.Serialize(ar);
    if (!header.IsValid())
        return;
    for (int32_t i = 0; i < std::min<int32_t>(header.count, 64); ++i) {
        CExpression formula;
        formula.Serialize(ar);
    }
}

void ReadArchive(uint8_t kind, CArchive& ar)
{
    switch (kind % 4) {
    case 0:
        ReadFormulaFile(ar);
        break;
    case 1: {
        CExpValue value;
        value.Serialize(ar);
        break;
    }
    case 2: {
        UnionCondition condition;
        condition.Serialize(ar);
        break;
    }
    default:
        std::unique_ptr<CObject>(ar.ReadObject(nullptr));
        break;
    }
}

} // namespace

KX_FUZZ_TARGET(FormulaArchive)
{
    if (size < 1)
        return 0;
    kxfuzz::PrepareFormulaEngine();
    CMemFile file(const_cast<uint8_t*>(data + 1), static_cast<UINT>(size - 1));
    try {
        CArchive ar(&file, CArchive::load);
        ReadArchive(data[0], ar);
    } catch (const CArchiveException&) {
        // The archive's own error for damaged bytes.
    }
    return 0;
}
