/*
 * Keeps a process-wide list of runtime-class records and answers name lookups, kinship tests and
 * object creation from it. Static KxClassInit objects add a record as their module starts and
 * remove it as they are destroyed. Lookups by name go through FindRegisteredClass, which prefers
 * the record of the asking module. Kinship tests need no registry: they follow the base pointers
 * from one record to the next. One mutex guards the list, and the module address is worked out
 * before it is taken.
 */
#include <kxplat/Object.h>

#include "ObjectRegistry.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The owner is the key for removal, so the same record may be listed by several registration
// objects and each takes out just its own entry.
struct Registration {
    const KxClassInit* owner;
    CRuntimeClass* record;
    const void* module;
};

// Records in registration order. Made on first use and never destroyed, so
// that registration objects of modules finalised late at exit still find it.
struct ClassRegistry {
    std::mutex mutex;
    std::vector<Registration> entries;
};

// Initialisation of a function-local static is thread-safe, so static constructors in different
// modules may reach this first in any order.
ClassRegistry& GetClassRegistry() {
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

}  // namespace

namespace kx {

const void* ModuleOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

// The lock covers the search and not the record returned, which the registry does not own.
CRuntimeClass* FindRegisteredClass(LPCSTR name, const void* module,
                                   const CRuntimeClass* pDerivedFrom, bool serialOnly) {
    if (name == nullptr)
        return nullptr;
    ClassRegistry& registry = GetClassRegistry();
    std::lock_guard lock(registry.mutex);
    CRuntimeClass* first = nullptr;
    for (const Registration& entry : registry.entries) {
        CRuntimeClass* record = entry.record;
        if (std::strcmp(record->m_lpszClassName, name) != 0)
            continue;
        if (serialOnly && record->m_wSchema == 0xFFFF)
            continue;
        if (pDerivedFrom != nullptr && !record->IsDerivedFrom(pDerivedFrom))
            continue;
        // A match in the asking module ends the search at once. With a null module this never
        // fires, and the first match found is returned after the loop.
        if (module != nullptr && entry.module == module)
            return record;
        if (first == nullptr)
            first = record;
    }
    return first;
}

}  // namespace kx

// ---- CRuntimeClass ---------------------------------------------------------

CObject* CRuntimeClass::CreateObject() const {
    // A record without a factory function, such as CObject's own, yields null.
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

// A class counts as derived from itself. Records are compared by address, so two records with the
// same name are different classes here.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr)
        return FALSE;
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromNameInModule(LPCSTR lpszClassName, const void* moduleAddress) {
    return kx::FindRegisteredClass(lpszClassName, kx::ModuleOf(moduleAddress), nullptr, false);
}

CObject* CRuntimeClass::CreateObjectInModule(LPCSTR lpszClassName, const void* moduleAddress) {
    CRuntimeClass* record = FromNameInModule(lpszClassName, moduleAddress);
    return record != nullptr ? record->CreateObject() : nullptr;
}

// ---- CObject ---------------------------------------------------------------

constinit CRuntimeClass CObject::classCObject = {
    "CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

// The record is constinit, so it is complete before this dynamic initialiser, or one in another
// source, runs.
static const KxClassInit kxClassInit_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}

// Schema 0xFFFF marks a class that cannot be serialised; serialOnly lookups skip the same value.
BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject) {
    return pObject != nullptr && pObject->IsKindOf(pClass) ? pObject : nullptr;
}

// ---- KxClassInit -----------------------------------------------------------

// The registration object itself marks the module: it is a static object of
// the module whose macro made it (a record may be a program's copy of a
// library's data, so the record's own address could mislead).
KxClassInit::KxClassInit(CRuntimeClass* pClass) : KxClassInit(pClass, this) {}

// A null record or name is not listed, which lets lookups pass each name to strcmp unchecked. The
// destructor then finds nothing to erase.
KxClassInit::KxClassInit(CRuntimeClass* pClass, const void* pModuleAddress) {
    if (pClass == nullptr || pClass->m_lpszClassName == nullptr)
        return;
    ClassRegistry& registry = GetClassRegistry();
    const void* module = kx::ModuleOf(pModuleAddress);
    std::lock_guard lock(registry.mutex);
    registry.entries.push_back({this, pClass, module});
}

KxClassInit::~KxClassInit() {
    ClassRegistry& registry = GetClassRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.entries, [this](const Registration& r) { return r.owner == this; });
}
