#include <kxplat/DynamicLibrary.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

namespace {

// bin/libKxTestModule.so, built beside the test program (tests/platform/modules).
TEST(DynamicLibrary, WindowsNamesMapToLinuxFiles) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Commlet.dll", "libCommlet.so"}, {"Formix.DLL", "libFormix.so"}, {"RasAPI32", "libRasAPI32.so"},
        {"kxwin.", "libkxwin.so"},        {"libX.so", "libX.so"},         {"ZUDadaviz.eza", "ZUDadaviz.eza"},
        {"..\\evil.dll", ""},             {"/usr/lib/x.so", ""},           {"sub/x.dll", ""},
        {"..", ""},                       {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::LibraryFileName(c.name), c.file) << c.name;
}

TEST(DynamicLibrary, LoadsBindsAndFrees) {
    HMODULE module = LoadLibrary("KxTestModule.dll");
    ASSERT_TRUE(module) << kx::GetLastLoadError();
    EXPECT_EQ(kx::GetLastLoadError(), "");
    using AddFn = int (*)(int, int);
    auto add = reinterpret_cast<AddFn>(GetProcAddress(module, "KxTestAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);

    EXPECT_EQ(GetProcAddress(module, "KxTestHidden"), nullptr);  // not exported
    EXPECT_NE(kx::GetLastLoadError().find("KxTestHidden"), std::string::npos);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_NE(kx::GetLastLoadError().find("NoSuchExport"), std::string::npos);

    char path[MAX_PATH];
    DWORD length = GetModuleFileName(module, path, sizeof path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(kx::FileNameOf(path), "libKxTestModule.so");
    EXPECT_EQ(kx::FolderOf(path), kx::GetProgramFolder());

    // A second load is the same module, counted.
    HMODULE again = LoadLibrary("kxtestmodule.DLL");
    EXPECT_EQ(again, module);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module));  // the last reference went
    EXPECT_EQ(GetProcAddress(module, "KxTestAdd"), nullptr);
}

TEST(DynamicLibrary, MissingOrRefusedLibrariesFailWithAReason) {
    EXPECT_FALSE(LoadLibrary("RasAPI32.DLL"));
    EXPECT_NE(kx::GetLastLoadError().find("libRasAPI32.so"), std::string::npos);
    EXPECT_FALSE(LoadLibrary("..\\KxTestModule.dll"));
    EXPECT_NE(kx::GetLastLoadError().find("refused"), std::string::npos);
    EXPECT_FALSE(LoadLibrary((kx::GetProgramFolder() + "KxTestModule.dll").c_str()));
    EXPECT_FALSE(LoadLibrary(nullptr));
}

TEST(DynamicLibrary, RaiiWrapperBindsByName) {
    int (*count)() = nullptr;
    int (*missing)() = reinterpret_cast<int (*)()>(1);
    {
        kx::DynamicLibrary library("KxTestModule.dll");
        ASSERT_TRUE(library.IsLoaded()) << kx::GetLastLoadError();
        EXPECT_TRUE(library.Bind("KxTestCount", count));
        EXPECT_FALSE(library.Bind("Nothing", missing));
        EXPECT_EQ(missing, nullptr);
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(count(), 2);
        kx::DynamicLibrary moved = std::move(library);
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_TRUE(moved.IsLoaded());
    }
    // Unloaded with the wrapper: a new load starts with fresh statics.
    kx::DynamicLibrary library("KxTestModule.dll");
    ASSERT_TRUE(library.Bind("KxTestCount", count));
    EXPECT_EQ(count(), 1);
}

}  // namespace
