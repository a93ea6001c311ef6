/*
 * Allocates and frees value objects through the installed typed hooks, and supplies the makers for
 * series extensions and series arrays. The first AllocValueObject call registers those makers
 * through a function-local static, so registration runs once, even with concurrent callers, and
 * before the hook is fetched.
 */
#include "TypedHooks.h"

#include "SeriesValue.h"

#include <new>

namespace {
void* NewSeriesExt(const void* source)
{
    auto* ext = new (std::nothrow) SeriesValueExt;
    if (ext && source)
        ext->CopyFrom(*static_cast<const SeriesValueExt*>(source));
    return ext;
}

void DeleteSeriesExt(void* record)
{
    delete static_cast<SeriesValueExt*>(record);
}

// new[] keeps the element count in front of the first element.
void* NewSeriesArray(int count)
{
    // A count below 1 gives null, just like a failed allocation, so a caller cannot tell the two
    // apart.
    return count < 1 ? nullptr : new (std::nothrow) SeriesValue[size_t(count)];
}

void DeleteSeriesArray(void* array)
{
    delete[] static_cast<SeriesValue*>(array);
}
}  // namespace

void RegisterFormulaValueAllocators()
{
    InstallFormulaValueAllocators({.newSeriesExt = &NewSeriesExt,
                                   .deleteSeriesExt = &DeleteSeriesExt,
                                   .newSeriesArray = &NewSeriesArray,
                                   .deleteSeriesArray = &DeleteSeriesArray});
}

void* AllocValueObject(intptr_t argument, int kind)
{
    static const bool registered = (RegisterFormulaValueAllocators(), true);
    (void)registered;
    const TypedAllocHook alloc = GetTypedAllocHook();
    return alloc ? alloc(argument, kind) : nullptr;
}

void FreeValueObject(void* object, int kind)
{
    const TypedFreeHook release = GetTypedFreeHook();
    if (release && object)
        release(object, kind);
}
