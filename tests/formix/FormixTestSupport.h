// The library's core in the test process: a host window whose shared objects
// the core takes, the settings folder cleared of tree files, and the core's
// process-wide state reset after each test.
#pragma once

#include <DlgFormulaMan.h>
#include <FormixResources.h>
#include <FormixState.h>
#include <FormixTestHost.h>
#include <FormulaTree.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class FormixCoreTest : public ::testing::Test {
public:
    static std::string SettingPath(const std::string& name) { return GetSysPath(SysPathSetting) + name; }

    static void RemoveTreeFiles()
    {
        for (const char* caption : {"技术指标", "交易系统", "条件选股", "五彩Ｋ线", "测试"})
            for (const char* suffix : {".exp", ".exp.bak"})
                kx::DeleteFilePath(SettingPath(std::string(caption) + suffix));
    }

protected:
    void SetUp() override
    {
        RegisterFormixResources();
        ResetCore();
        RemoveTreeFiles();
        host = std::make_unique<FormixTestHost>();
        ASSERT_TRUE(host->Make());
    }

    void TearDown() override
    {
        ResetCore();
        host.reset();
        RemoveTreeFiles();
    }

    // Takes the host's shared objects as the manager does when it starts.
    void TakeSharedObjects() { CDlgFormulaMan::GetSharedObjects(host->m_hWnd); }

    static void ResetCore()
    {
        if (CDlgFormulaMan* manager = Formix().manager)
            manager->DestroyWindow();
        SetSharedMaps({});
        SetCompileDataSender({});
        Formix() = FormixState{};
        Seams() = FormixSeams{};
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::string bytes;
        kx::ReadWholeFile(path, bytes);
        return bytes;
    }

    std::unique_ptr<FormixTestHost> host;
};

// Answers every message box with the answer and keeps the texts shown.
class MessageBoxSpy {
public:
    explicit MessageBoxSpy(int answer)
        : m_scope([this, answer](KxCommonDialogRequest& request) {
              texts.push_back(request.text);
              return answer;
          })
    {
    }
    std::vector<std::string> texts;

private:
    KxCommonDialogHookScope m_scope;
};
