// The process-wide registry of runtime-class records (Object.h), shared by
// CRuntimeClass and CArchive inside the platform layer.
#pragma once

#include <kxplat/Object.h>

namespace kx {

// The base address of the loaded module (program or shared library) that holds
// the address; null when it lies in none.
const void* ModuleOf(const void* address);

// The registered record named name: only records derived from pDerivedFrom
// (when given) and, with serialOnly, only serialisable ones; among those the one
// registered by module, else the first registered. Null when none.
CRuntimeClass* FindRegisteredClass(LPCSTR name, const void* module,
                                   const CRuntimeClass* pDerivedFrom, bool serialOnly);

}  // namespace kx
