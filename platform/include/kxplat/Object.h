// The framework's object model: CObject with runtime-class records, type tests,
// creation by class name and the virtual Serialize that CArchive (Archive.h)
// drives.
//
// A class takes part by one macro in its declaration and one in its source:
//
//     class CKxBase : public CObject {              // CKxBase.h
//         DECLARE_SERIAL(CKxBase)
//     public:
//         void Serialize(CArchive& ar) override;
//     };
//     IMPLEMENT_SERIAL(CKxBase, CObject, 0)         // KxBase.cpp
//
//   DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC(class, base)      type tests only
//   DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE(class, base)  + creation by name
//   DECLARE_SERIAL / IMPLEMENT_SERIAL(class, base, schema) + archive objects
//
// A class created by name needs a default constructor (it may be protected).
// A schema of VERSIONABLE_SCHEMA | n lets an archive load objects written with
// another schema number; the object's Serialize asks CArchive::GetObjectSchema.
//
// Registration and modules. Each IMPLEMENT_ macro defines the class's record
// (constant-initialised, so it is valid before any constructor runs) and a
// static registration object that enters the record in the process-wide
// registry of the platform layer, and removes it again when its module is
// unloaded. Every deliverable builds the shared sources into itself, so one
// class name may be registered once per module, each record naming that
// module's own code. Creation by name (CRuntimeClass::FromName,
// CRuntimeClass::CreateObject(name), CArchive::ReadObject) picks, among the
// records of that name:
//   1. the one registered by the calling module (for an archive: the module
//      that constructed the archive), as each module of the original found
//      its own classes first;
//   2. otherwise the one registered first.
// An archive moreover only considers records derived from the class it was
// asked for. Type tests (IsKindOf, IsDerivedFrom) compare records by identity,
// as the original framework does: an object made by one module is not "kind
// of" the same-named class of another module.
//
// The registration object lives in the object file of the IMPLEMENT_ macro; a
// static library whose classes are only ever created by name must be linked
// whole (WHOLE_ARCHIVE or an object library), or the linker drops them.
#pragma once

#include <kxplat/Types.h>

#include <new>

// Default visibility for the platform layer's classes: the deliverables build
// with -fvisibility=hidden, and they must still bind to the one copy of these
// classes (their records, vtables and type information) in libkxplatform.so.
#ifndef KXPLAT_API
#define KXPLAT_API __attribute__((visibility("default")))
#endif

class CArchive;
class CObject;

// The module a call is written in. Every module (the program and each shared
// library) has its own hidden __dso_handle, so its address names the module of
// the code that takes it. Creation by name is told the caller's module this
// way, at the call site: a return address would name the caller's caller when
// the compiler turns the call into a tail call.
extern void* __dso_handle __attribute__((visibility("hidden")));
#define KX_CALLING_MODULE (static_cast<const void*>(&__dso_handle))

// Marks a function that must be expanded in the calling module so that
// KX_CALLING_MODULE inside it names that module: always inlined, and a copy
// that is not inlined stays private to its module.
#define KX_IN_CALLING_MODULE __attribute__((always_inline, visibility("hidden"))) inline

// Set in a class's schema: objects stored with another schema number load
// (the object reads GetObjectSchema); without it a mismatch is an archive error.
#define VERSIONABLE_SCHEMA 0x80000000u

// The runtime-class record of one class. An aggregate, so that the
// IMPLEMENT_ macros initialise it at compile time.
struct KXPLAT_API CRuntimeClass {
    LPCSTR m_lpszClassName;            // the class name, as archived
    int m_nObjectSize;                 // sizeof the class
    UINT m_wSchema;                    // schema number; 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();   // null: not creatable by name
    CRuntimeClass* m_pBaseClass;       // null only for CObject

    // A new object of this class (default constructor), or null when the class
    // is not creatable or memory is exhausted.
    CObject* CreateObject() const;
    // True when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered record with this exact (case-sensitive) name, the calling
    // module's first (see above); null when none is registered.
    KX_IN_CALLING_MODULE static CRuntimeClass* FromName(LPCSTR lpszClassName) {
        return FromNameInModule(lpszClassName, KX_CALLING_MODULE);
    }
    // FromName, then CreateObject; null when unknown or not creatable.
    KX_IN_CALLING_MODULE static CObject* CreateObject(LPCSTR lpszClassName) {
        return CreateObjectInModule(lpszClassName, KX_CALLING_MODULE);
    }
    // The same for a caller in the module that holds moduleAddress.
    static CRuntimeClass* FromNameInModule(LPCSTR lpszClassName, const void* moduleAddress);
    static CObject* CreateObjectInModule(LPCSTR lpszClassName, const void* moduleAddress);
};

class KXPLAT_API CObject {
public:
    // Slot order as in the framework: runtime class, destructor, Serialize.
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();
    // Writes or reads the object's data; the base does nothing.
    virtual void Serialize(CArchive& ar);

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;

public:
    // Objects are not copied through the base (the framework's rule); a class
    // that wants copies writes its own, constructing CObject() by default.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// Registration of one record for the life of its module (see above). The
// IMPLEMENT_ macros make one per class; other code has no need of it.
class KXPLAT_API KxClassInit {
public:
    explicit KxClassInit(CRuntimeClass* pClass);
    // Registers as if from the module that holds pModuleAddress (tests use it
    // to stand for a second module).
    KxClassInit(CRuntimeClass* pClass, const void* pModuleAddress);
    ~KxClassInit();

    KxClassInit(const KxClassInit&) = delete;
    KxClassInit& operator=(const KxClassInit&) = delete;
};

// The object when it is of the class (or derived), else null.
KXPLAT_API CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject);

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
// A cast the caller knows to be right; not checked.
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

// The record, GetRuntimeClass and the registration. Not for direct use.
#define KX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    constinit CRuntimeClass class_name::class##class_name = { \
        #class_name, static_cast<int>(sizeof(class_name)), (wSchema), (pfnNew), \
        RUNTIME_CLASS(base_class_name)}; \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
    static const KxClassInit kxClassInit_##class_name(RUNTIME_CLASS(class_name));

#define KX_IMPLEMENT_CREATEOBJECT(class_name) \
    CObject* class_name::CreateObject() { return new (std::nothrow) class_name; }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    KX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    KX_IMPLEMENT_CREATEOBJECT(class_name) \
    KX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    KX_IMPLEMENT_CREATEOBJECT(class_name) \
    KX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (wSchema), class_name::CreateObject) \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) { \
        pOb = static_cast<class_name*>(KxArchiveReadObject(ar, RUNTIME_CLASS(class_name))); \
        return ar; \
    }

// CArchive::ReadObject, callable where Archive.h is not included.
KXPLAT_API CObject* KxArchiveReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested);
