// libFormix.so as the program uses it: loaded by its Windows name from the
// program folder, bound by the shared header's types, handed the host's
// shared objects.
#include "FormixTestSupport.h"

#include <kxplat/DynamicLibrary.h>
#include <kxplat/FileSystem.h>

#include <cstdio>
#include <set>

namespace {

struct FormixBinding {
    FormixOpenCompileFn openCompile = nullptr;
    FormixCloseCompileFn closeCompile = nullptr;
    FormixOpenExpressFn openExpress = nullptr;
    FormixFindExpressionFn findExpression = nullptr;
    FormixShowExpressionFn showExpression = nullptr;
    FormixOnMessageFn onMessage = nullptr;
    FormixSetControlColorFn setControlColor = nullptr;

    bool Bind(const kx::DynamicLibrary& library)
    {
        return library.Bind(kFormixOpenCompile, openCompile) && library.Bind(kFormixCloseCompile, closeCompile)
               && library.Bind(kFormixOpenExpress, openExpress) && library.Bind(kFormixFindExpression, findExpression)
               && library.Bind(kFormixShowExpression, showExpression) && library.Bind(kFormixOnMessage, onMessage)
               && library.Bind(kFormixSetControlColor, setControlColor);
    }
};

}  // namespace

TEST(FormixLibrary, ExportsExactlyTheSevenFunctions)
{
    const std::string command = "nm -D --defined-only '" + kx::ToNativePath(kx::GetProgramFolder() + "libFormix.so") + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::set<std::string> functions;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        char type = 0;
        char name[400] = {};
        if (sscanf(line, "%*s %c %399s", &type, name) == 2 && type == 'T')
            functions.insert(name);
    }
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(functions, (std::set<std::string>{"KxFindExpression", "KxShowExpression", "QuorCloseCompile",
                                                "QuorOnMessage", "QuorOpenCompile", "QuorOpenExpress",
                                                "SetControlColor"}));
}

TEST(FormixLibrary, HostHandsItsObjectsOnlyWithTheWholeArray)
{
    kx::DynamicLibrary formix;
    ASSERT_TRUE(formix.Load("Formix.dll")) << kx::GetLastLoadError();
    FormixBinding bound;
    ASSERT_TRUE(bound.Bind(formix));

    for (const size_t entries : {size_t(11), size_t(8), size_t(10)}) {
        SCOPED_TRACE(entries);
        FormixCoreTest::RemoveTreeFiles();
        FormixTestHost host(entries);
        ASSERT_TRUE(host.Make());
        host.AddFormula("MACD", 1, "平滑异同平均");
        const bool shared = entries == kSharedObjectCount;
        // Mode 1: closing deletes the maps, so the next open asks its host again.
        ASSERT_NE(bound.openCompile(host.m_hWnd, nullptr, 1), 0);
        EXPECT_EQ(host.functions->GetCount(), shared ? 269 : 0);
        CExpression* found = bound.findExpression("ma");
        EXPECT_EQ(found, shared ? host.formulas->Lookup("1MACD")->GetExp() : nullptr);
        EXPECT_EQ(bound.showExpression("MACD"), found);
        EXPECT_EQ(bound.openExpress(0, nullptr), 0);
        bound.setControlColor(0, nullptr);
        EXPECT_EQ(bound.closeCompile(0), 0);
        if (shared)
            host.HandMapsOver();
    }
    FormixCoreTest::RemoveTreeFiles();
}
