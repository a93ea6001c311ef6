// libFormix.so as the program uses it: loaded by its Windows name from the
// program folder, bound by the shared header's types, handed the host's
// shared objects.
#include "FormixTestSupport.h"

#include <ExchangeRecords.h>
#include <ModalLoopDriver.h>
#include <SysPath.h>
#include <kxplat/DynamicLibrary.h>
#include <kxplat/FileSystem.h>

#include <cstdio>
#include <set>
#include <string>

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

std::string CaptionOf(const CWnd* window)
{
    std::string caption;
    if (window)
        window->GetWindowText(caption);
    return caption;
}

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

// Closing a host that lent its maps leaves nothing of it in the library: the
// next host's own formulas are found, not the first host's freed maps.
TEST(FormixLibrary, AHostOpenedAfterAnotherClosedLendsItsOwnMaps)
{
    kx::DynamicLibrary formix;
    ASSERT_TRUE(formix.Load("Formix.dll")) << kx::GetLastLoadError();
    FormixBinding bound;
    ASSERT_TRUE(bound.Bind(formix));
    for (const char* formula : {"MACD", "KDJ"}) {
        SCOPED_TRACE(formula);
        FormixCoreTest::RemoveTreeFiles();
        FormixTestHost host;
        ASSERT_TRUE(host.Make());
        host.AddFormula(formula, 1);
        ASSERT_NE(bound.openCompile(host.m_hWnd, nullptr, 0), 0);
        EXPECT_EQ(bound.findExpression(formula), host.formulas->Lookup(std::string("1") + formula)->GetExp());
        EXPECT_EQ(bound.closeCompile(0), 0);
    }
    FormixCoreTest::RemoveTreeFiles();
}

// The feature requests the program's menus send (30018 block analysis, 30083
// the optimiser, 30079 the alarm manager) open their windows through the
// library's own opener table.
TEST(FormixLibrary, FeatureRequestsOpenTheirWindows)
{
    kx::DynamicLibrary formix;
    ASSERT_TRUE(formix.Load("Formix.dll")) << kx::GetLastLoadError();
    FormixBinding bound;
    ASSERT_TRUE(bound.Bind(formix));
    FormixCoreTest::RemoveTreeFiles();
    FormixTestHost host;
    ASSERT_TRUE(host.Make());
    ASSERT_NE(bound.openCompile(host.m_hWnd, nullptr, 0), 0);
    MessageBoxSpy boxes(IDOK);  // the linked analysis misses its stock file here
    const auto open = [&](int32_t type) {
        ExpressRequest request(type);
        return reinterpret_cast<CWnd*>(bound.openExpress(0, &request));
    };

    // Modeless windows come back as the answer, shown.
    const struct {
        int32_t type;
        const char* caption;
    } windows[] = {{0xE00, "预警"}, {0xB00, "板块分析 "}, {0xC00, "联动分析"}};
    for (const auto& expected : windows) {
        SCOPED_TRACE(expected.caption);
        CWnd* window = open(expected.type);
        ASSERT_TRUE(window);
        EXPECT_EQ(CaptionOf(window), expected.caption);
        EXPECT_TRUE(window->IsWindowVisible());
    }
    // The alarm manager and block analysis are kept; each linked analysis is new.
    EXPECT_EQ(open(0xE00), open(0xE01));
    EXPECT_EQ(open(0xB00), open(0xB00));
    CWnd* linked = open(0xC00);
    CWnd* another = open(0xC00);
    EXPECT_NE(linked, another);
    linked->DestroyWindow();
    another->DestroyWindow();

    // Adding the page's stocks to an alarm asks the host for them first.
    boxes.texts.clear();
    host.compileData.clear();
    EXPECT_EQ(open(0x1000), nullptr);
    EXPECT_NE(std::find(host.compileData.begin(), host.compileData.end(), std::pair<WPARAM, LPARAM>(32, -1)),
              host.compileData.end());
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"没有加入！"}));

    // The optimiser runs modally.
    const auto optimizer = [] { return CWnd::FromHandle(::GetActiveWindow()); };
    kxtest::ModalLoopDriver driver([&] { return CaptionOf(optimizer()) == "交易优选"; },
                                   [&] { optimizer()->SendMessage(WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(reinterpret_cast<LRESULT>(open(0x960)), IDCANCEL);
    EXPECT_TRUE(driver.Acted());

    // The host's close saves the alarm manager's hits.
    const std::string hitsFile = GetSysPath(SysPathSetting) + "AlarmInfo.dat";
    kx::DeleteFilePath(hitsFile);
    EXPECT_EQ(bound.closeCompile(0), 0);
    EXPECT_TRUE(kx::FileExists(hitsFile));
    kx::DeleteFilePath(hitsFile);
    FormixCoreTest::RemoveTreeFiles();
}

// A manager left open is deleted when the library unloads at exit; when its
// save then fails (here its settings folder is gone), the line it writes to
// the run log finds the log's path still there.
TEST(FormixLibraryDeathTest, UnloadingAfterTheAlarmManagersSaveFailedEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            kx::DynamicLibrary formix;
            FormixBinding bound;
            FormixTestHost host;
            if (!formix.Load("Formix.dll") || !bound.Bind(formix) || !host.Make())
                std::_Exit(2);
            bound.openCompile(host.m_hWnd, nullptr, 0);
            ExpressRequest request(0xE00);
            if (!bound.openExpress(0, &request))
                std::_Exit(3);
            kx::RemoveFolderTree(kx::GetProgramFolder() + "Setting");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
