// The selection dialogs in the test process: the formula manager opened on a
// fake selection host whose formula map holds a few formulas, the program's
// field groups, and the library's state reset after each test.
#pragma once

#include <DlgFormulaMan.h>
#include <FakeSelectionHost.h>
#include <FieldGroups.h>
#include <FormixResources.h>
#include <FormixState.h>
#include <FormulaLibExports.h>
#include <SelectionResources.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Sets up the shared state the dialogs read: a host with five formulas, the open formula manager,
// field groups and a recorder for message boxes. Since the state is global to the process, it is
// reset both before and after a test.
class SelectionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFormixResources();
        RegisterSelectionResources();
        // Comes before the new host is made, so that a manager left open by another test is closed
        // first.
        ResetLibrary();
        RemoveTreeFiles();
        host = std::make_unique<FakeSelectionHost>();
        ASSERT_TRUE(host->Make());
        macd = host->AddFormula("MACD", 1, "平滑异同平均")->GetExp();
        plain = host->AddFormula("PLAIN", 1, "无名指标线")->GetExp();
        signal = host->AddFormula("XG", 2, "条件选股示例", 0x800000)->GetExp();
        marked = host->AddFormula("VOL", 1, "成交量", 0x8)->GetExp();
        host->AddFormula("KDJ", 1, "随机指标", 1);  // a common indicator
        // Opening the compile window is what creates the manager checked on the next line.
        CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 2);
        ASSERT_TRUE(Formix().manager);
        // Gives MACD two named lines, with DEA computed from DIF, while PLAIN below gets a single
        // line without a name. Compile returns 0 on success.
        ASSERT_EQ(macd->Compile("DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);"), 0);
        ASSERT_EQ(plain->Compile("MA(CLOSE,5);"), 0);
        fields = {{"股本数据", {{11151, "总股本"}, {11152, "流通股本"}}},
                  {"财务数据", {{11172, "每股收益"}, {10047, "不可比较"}}},
                  {"股票行情字段", {{10001, "最新价"}}}};
        // The library gets a pointer to this fixture's map; ResetLibrary clears it in TearDown,
        // before the map is destroyed.
        Formix().host.fieldGroups = &fields;
        kx::DeleteFilePath(unionPath);
    }

    void TearDown() override
    {
        // The manager was opened on the host's window, so it has to go while the host still
        // exists.
        ResetLibrary();
        host.reset();
        RemoveTreeFiles();
        kx::DeleteFilePath(unionPath);
    }

    // Four tree captions with two suffixes make eight files; a leftover one could shape the trees
    // of the next test.
    static void RemoveTreeFiles()
    {
        for (const char* caption : {"技术指标", "交易系统", "条件选股", "五彩Ｋ线"})
            for (const char* suffix : {".exp", ".exp.bak"})
                kx::DeleteFilePath(GetSysPath(SysPathSetting) + caption + suffix);
    }

    static void ResetLibrary()
    {
        // The manager is reached through the state, so it must be destroyed before the state is
        // replaced below.
        if (CDlgFormulaMan* manager = Formix().manager)
            manager->DestroyWindow();
        SetSharedMaps({});
        SetCompileDataSender({});
        SetCompileDragDataSender({});
        Formix() = FormixState{};
        Seams() = FormixSeams{};
    }

    // The request the opener hands a dialog: the host window's id.
    ExpressRequest HostRequest(int32_t type) const
    {
        ExpressRequest request(type);
        // The window travels as its number, not as a pointer.
        request.extra2 = int32_t(host->m_hWnd.id);
        return request;
    }

    std::unique_ptr<FakeSelectionHost> host;
    CExpression* macd = nullptr;
    CExpression* plain = nullptr;
    CExpression* signal = nullptr;
    CExpression* marked = nullptr;
    ReportFieldGroupMap fields;
    const std::string unionPath = "SelectionDialogTest.exp";
    std::vector<std::string> boxes;
    int boxAnswer = IDYES;
    // Stays the last member: its lambda uses boxes and boxAnswer, which must outlive it.
    KxCommonDialogHookScope boxHook{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return boxAnswer;
    }};
};
