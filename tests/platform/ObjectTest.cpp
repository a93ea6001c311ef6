// The framework's object model: runtime-class records, type tests and
// creation by class name over the process-wide registry.
#include <gtest/gtest.h>

#include <kxplat/Archive.h>
#include <kxplat/Object.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <exception>
#include <memory>
#include <string>

namespace {

class CObjTestAnimal : public CObject {
    DECLARE_SERIAL(CObjTestAnimal)
public:
    int32_t legs = 4;
};
IMPLEMENT_SERIAL(CObjTestAnimal, CObject, 1)

class CObjTestDog : public CObjTestAnimal {
    DECLARE_SERIAL(CObjTestDog)
public:
    std::string name = "dog";
};
IMPLEMENT_SERIAL(CObjTestDog, CObjTestAnimal, VERSIONABLE_SCHEMA | 3)

class CObjTestStone : public CObject {
    DECLARE_DYNAMIC(CObjTestStone)
};
IMPLEMENT_DYNAMIC(CObjTestStone, CObject)

class CObjTestFrame : public CObject {
    DECLARE_DYNCREATE(CObjTestFrame)
protected:
    CObjTestFrame() = default;  // creation by name may use a protected constructor
};
IMPLEMENT_DYNCREATE(CObjTestFrame, CObject)

// A class derived without a record of its own reports its base's.
class CObjTestPuppy : public CObjTestDog {};

// Records standing for copies of a class that other modules built in.
CObject* CreateStone() { return nullptr; }
CRuntimeClass g_twinFromPlatform = {"CObjTestTwin", 8, 0xFFFF, CreateStone, &CObject::classCObject};
CRuntimeClass g_twinFromStdLib = {"CObjTestTwin", 8, 0xFFFF, CreateStone, &CObject::classCObject};
CRuntimeClass g_twinFromHere = {"CObjTestTwin", 8, 0xFFFF, CreateStone, &CObject::classCObject};

// Addresses inside three different loaded modules. Functions, because a
// program may hold copies of a library's data (copy relocations).
const void* PlatformModuleAddress() { return reinterpret_cast<const void*>(&AfxDynamicDownCast); }
const void* StdLibModuleAddress() { return reinterpret_cast<const void*>(&std::terminate); }
const void* ThisModuleAddress() { return &g_twinFromHere; }

TEST(ObjectRuntimeClass, RecordsHoldNameSizeSchemaBaseAndCreator) {
    const CRuntimeClass* dog = RUNTIME_CLASS(CObjTestDog);
    EXPECT_STREQ(dog->m_lpszClassName, "CObjTestDog");
    EXPECT_EQ(dog->m_nObjectSize, static_cast<int>(sizeof(CObjTestDog)));
    EXPECT_EQ(dog->m_wSchema, VERSIONABLE_SCHEMA | 3);
    EXPECT_EQ(dog->m_pBaseClass, RUNTIME_CLASS(CObjTestAnimal));
    EXPECT_EQ(RUNTIME_CLASS(CObjTestAnimal)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObjTestStone)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(CObjTestStone)->m_pfnCreateObject, nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObjTestFrame)->m_wSchema, 0xFFFFu);
    EXPECT_NE(RUNTIME_CLASS(CObjTestFrame)->m_pfnCreateObject, nullptr);
}

TEST(ObjectRuntimeClass, TypeTestsFollowTheBaseChain) {
    struct Row {
        const CRuntimeClass* cls;
        const CRuntimeClass* base;
        bool derived;
    };
    const Row rows[] = {
        {RUNTIME_CLASS(CObjTestDog), RUNTIME_CLASS(CObjTestDog), true},
        {RUNTIME_CLASS(CObjTestDog), RUNTIME_CLASS(CObjTestAnimal), true},
        {RUNTIME_CLASS(CObjTestDog), RUNTIME_CLASS(CObject), true},
        {RUNTIME_CLASS(CObjTestAnimal), RUNTIME_CLASS(CObjTestDog), false},
        {RUNTIME_CLASS(CObjTestStone), RUNTIME_CLASS(CObjTestAnimal), false},
        {RUNTIME_CLASS(CObject), RUNTIME_CLASS(CObjTestStone), false},
        {RUNTIME_CLASS(CObjTestDog), nullptr, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.cls->IsDerivedFrom(row.base) != FALSE, row.derived)
            << row.cls->m_lpszClassName << " from "
            << (row.base ? row.base->m_lpszClassName : "null");
    }

    CObjTestDog dog;
    CObjTestPuppy puppy;
    CObjTestStone stone;
    EXPECT_EQ(dog.GetRuntimeClass(), RUNTIME_CLASS(CObjTestDog));
    EXPECT_EQ(puppy.GetRuntimeClass(), RUNTIME_CLASS(CObjTestDog));
    EXPECT_TRUE(dog.IsKindOf(RUNTIME_CLASS(CObjTestAnimal)));
    EXPECT_FALSE(stone.IsKindOf(RUNTIME_CLASS(CObjTestAnimal)));
    EXPECT_TRUE(dog.IsSerializable());
    EXPECT_FALSE(stone.IsSerializable());

    CObject* asObject = &dog;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestAnimal, asObject), &dog);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestStone, asObject), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestAnimal, static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CObjTestDog, asObject), &dog);
}

TEST(ObjectRuntimeClass, CreatesObjectsByName) {
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestDog"), RUNTIME_CLASS(CObjTestDog));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));

    std::unique_ptr<CObject> dog(CRuntimeClass::CreateObject("CObjTestDog"));
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->GetRuntimeClass(), RUNTIME_CLASS(CObjTestDog));
    EXPECT_EQ(static_cast<CObjTestDog*>(dog.get())->name, "dog");

    std::unique_ptr<CObject> frame(RUNTIME_CLASS(CObjTestFrame)->CreateObject());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CObjTestFrame)));

    // Unknown names, other spellings and classes without a creator give null.
    for (const char* name : {"CObjTestNobody", "cobjtestdog", "CObjTestDog ", "", "CObjTestStone", "CObject"}) {
        EXPECT_EQ(CRuntimeClass::CreateObject(name), nullptr) << '"' << name << '"';
    }
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject(static_cast<LPCSTR>(nullptr)), nullptr);
}

TEST(ObjectRuntimeClass, SameNameFromSeveralModules) {
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestTwin"), nullptr);
    {
        // Copies of one class from two other modules: the first registered wins.
        KxClassInit fromPlatform(&g_twinFromPlatform, PlatformModuleAddress());
        KxClassInit fromStdLib(&g_twinFromStdLib, StdLibModuleAddress());
        EXPECT_EQ(CRuntimeClass::FromName("CObjTestTwin"), &g_twinFromPlatform);
        {
            // A copy registered later by the calling module is preferred.
            KxClassInit fromHere(&g_twinFromHere, ThisModuleAddress());
            EXPECT_EQ(CRuntimeClass::FromName("CObjTestTwin"), &g_twinFromHere);
        }
        EXPECT_EQ(CRuntimeClass::FromName("CObjTestTwin"), &g_twinFromPlatform);
    }
    // An unloaded module's records leave the registry with it.
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestTwin"), nullptr);
}

// The test program's copy of a class that the second module also builds in.
class CObjTestShared : public CObject {
    DECLARE_SERIAL(CObjTestShared)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    int32_t value = 0;
};
IMPLEMENT_SERIAL(CObjTestShared, CObject, 1)

std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string s(path, n > 0 ? static_cast<size_t>(n) : 0);
    return s.substr(0, s.rfind('/') + 1);
}

// A real second module (libObjectTestModule.so beside the test program, built
// like a deliverable with hidden visibility).
TEST(ObjectRuntimeClass, EachModuleFindsItsOwnCopyOfAClass) {
    const std::string path = ProgramFolder() + "libObjectTestModule.so";
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        GTEST_SKIP() << "second module not built: " << dlerror();
    using ClassFn = const CRuntimeClass* (*)();
    using FromNameFn = const CRuntimeClass* (*)(const char*);
    using IntFn = int (*)();
    auto sharedClass = reinterpret_cast<ClassFn>(dlsym(module, "ObjModSharedClass"));
    auto fromName = reinterpret_cast<FromNameFn>(dlsym(module, "ObjModFromName"));
    auto roundTrip = reinterpret_cast<IntFn>(dlsym(module, "ObjModRoundTrip"));
    auto truncatedCause = reinterpret_cast<IntFn>(dlsym(module, "ObjModTruncatedCause"));
    ASSERT_TRUE(sharedClass && fromName && roundTrip && truncatedCause);

    const CRuntimeClass* theirs = sharedClass();
    ASSERT_NE(theirs, RUNTIME_CLASS(CObjTestShared));
    EXPECT_STREQ(theirs->m_lpszClassName, "CObjTestShared");
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestShared"), RUNTIME_CLASS(CObjTestShared));
    EXPECT_EQ(fromName("CObjTestShared"), theirs);
    EXPECT_EQ(roundTrip(), 1);
    EXPECT_EQ(truncatedCause(), CArchiveException::endOfFile);

    // Our archive, asked for any CObject, makes our copy of the class.
    CMemFile file;
    CObjTestShared object;
    object.value = 9;
    {
        CArchive ar(&file, CArchive::store);
        ar << &object;
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        CObject* back = nullptr;
        ar >> back;
        std::unique_ptr<CObject> owner(back);
        EXPECT_EQ(back->GetRuntimeClass(), RUNTIME_CLASS(CObjTestShared));
    }

    // A class only the module has is found from here while it is loaded.
    std::unique_ptr<CObject> only(CRuntimeClass::CreateObject("CObjTestModuleOnly"));
    EXPECT_NE(only, nullptr);
    only.reset();
    dlclose(module);
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestModuleOnly"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestShared"), RUNTIME_CLASS(CObjTestShared));
}

TEST(ObjectRuntimeClass, RegistrationIgnoresNull) {
    KxClassInit nothing(nullptr);
    CRuntimeClass unnamed = {nullptr, 0, 0, nullptr, nullptr};
    KxClassInit noName(&unnamed);
    EXPECT_EQ(CRuntimeClass::FromName(""), nullptr);
}

}  // namespace
