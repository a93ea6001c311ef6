// How the engine makes and releases its series buffers, extensions and texts:
// always through the process-wide typed hooks (installed by the host's main
// frame or the formula library's start-up), so a buffer made in one
// deliverable can be freed in the other. With no hook installed allocation
// yields nothing and release does nothing.
#pragma once

#include <TypedObject.h>

#include <cstdint>

// Kinds 3 and 6 take a pointer argument (source extension, source text as
// const char*); kind 4 an element count.
void* AllocValueObject(intptr_t argument, int kind);
void FreeValueObject(void* object, int kind);

// Registers the makers of the engine's value records (kinds 3 and 4) with the
// typed-object helpers; done once before the first allocation.
void RegisterFormulaValueAllocators();
