// The bindings of the formula library and of the chat module against fake
// libraries: what loads when, which exports are called with what, and what
// is freed.
#include "FakeModules.h"

#include <ClientStartup.h>
#include <FormixModule.h>
#include <OutsideModules.h>

#include <CommDataManager.h>
#include <IniProfile.h>
#include <LetterCodec.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

using kxshelltest::FakeModule;
using Calls = std::vector<std::string>;

namespace {

// A binding of its own for each test; the process-wide one is put back.
class FormixBindingTest : public ::testing::Test {
protected:
    void SetUp() override { saved = std::exchange(g_formixModule, new CFormixModule); }
    void TearDown() override { delete std::exchange(g_formixModule, saved); }
    CFormixModule* saved = nullptr;
};

TEST_F(FormixBindingTest, OnlyOpenExpressLoadsTheLibraryAndLoadBindsOnce)
{
    FakeModule fake("FakeFormix", "libFormix.so");
    CFormixModule& formix = *g_formixModule;
    EXPECT_EQ(formix.OpenCompile(HWND(), nullptr, 0), 0);
    EXPECT_EQ(formix.OnMessage(1, 2, 3), 0);
    EXPECT_EQ(formix.FindExpression("MACD"), nullptr);
    EXPECT_FALSE(formix.IsLoaded());
    EXPECT_TRUE(fake.TakeCalls().empty());

    ExpressRequest request(0x200);
    EXPECT_EQ(formix.OpenExpress(0, &request), 5);
    EXPECT_EQ(fake.TakeCalls(), (Calls{"loaded", "OpenExpress 0 200"}));

    EXPECT_EQ(formix.Load(), 1);
    EXPECT_EQ(formix.Load(), 1);
    EXPECT_EQ(formix.OnMessage(7, 4106, 0), 9);
    EXPECT_NE(formix.FindExpression("MACD"), nullptr);
    EXPECT_EQ(fake.TakeCalls(), (Calls{"OnMessage 4106", "FindExpression MACD"}));
}

TEST_F(FormixBindingTest, AMissingExportOnlySilencesItsWrapperAndAMissingLibraryLoadsNothing)
{
    EXPECT_EQ(g_formixModule->Load(), 0);
    EXPECT_EQ(g_formixModule->OpenExpress(0, nullptr), 0);

    FakeModule fake("FakeFormixNoFind", "libFormix.so");
    EXPECT_EQ(g_formixModule->Load(), 1);
    EXPECT_EQ(g_formixModule->FindExpression("MACD"), nullptr);
    EXPECT_EQ(g_formixModule->OpenCompile(HWND(7u), nullptr, 2), 1);
    EXPECT_EQ(fake.TakeCalls(), (Calls{"loaded", "OpenCompile 7 hidden 2"}));
}

TEST_F(FormixBindingTest, TheShutdownClosesTheManagerBeforeTheLibraryGoes)
{
    FakeModule fake("FakeFormix", "libFormix.so");
    ASSERT_EQ(g_formixModule->Load(), 1);
    ApplyControlColors(0);
    ShutdownClientObjects();
    EXPECT_EQ(g_formixModule, nullptr);
    EXPECT_EQ(fake.TakeCalls(), (Calls{"loaded", "SetControlColor 0", "CloseCompile 0", "unloaded"}));
}

// ---------------------------------------------------------------- chat module
class ChatModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = GetSysPath(SysPathSetting) + "Communication.ini";
        kx::DeleteFilePath(settings);
        Write("Socket/Http/Https_Cur_Server", kQuoteSiteSection);  // the logins are listed in the site's section
    }
    void TearDown() override { kx::DeleteFilePath(settings); }

    void Write(const char* key, const char* value)
    {
        WritePrivateProfileString(kQuoteSiteSection, key, value, settings.c_str());
    }

    std::string settings;
};

TEST_F(ChatModuleTest, AModuleWithoutAutoLoginIsRefusedAndFreed)
{
    FakeModule fake("FakeKxWinNoLogin", "libkxwin.so");
    CKxWinModule chat;
    EXPECT_EQ(chat.Load(), 0);
    EXPECT_EQ(chat.GetErrorText(), "加载接口函数失败,可能使用了不匹配版本的kxwin.dll文件!   ");
    EXPECT_EQ(fake.TakeCalls(), (Calls{"loaded", "unloaded"}));
    EXPECT_EQ(chat.Run(), 0);
}

TEST_F(ChatModuleTest, WithoutTheFileTheLoadSaysWhichFile)
{
    CKxWinModule chat;
    EXPECT_EQ(chat.Load(), 0);
    EXPECT_EQ(chat.GetErrorText(), "装载失败,文件kxwin.dll不存在或者已损坏!   ");
}

TEST_F(ChatModuleTest, AUserWithoutSavedPasswordGetsTheModulesOwnLogin)
{
    FakeModule fake("FakeKxWin", "libkxwin.so");
    Write("Socket/Http/Https_UserID0", "trader");
    CKxWinModule chat;
    ASSERT_EQ(chat.Load(), 1);
    EXPECT_EQ(chat.Run(), 1);
    chat.Unload();
    EXPECT_EQ(fake.TakeCalls(), (Calls{"loaded", "RegisterDialog", "ChannelRoom 1", "UnRegister", "unloaded"}));
}

TEST_F(ChatModuleTest, TheProxyTypeBecomesTheModulesKindAndThePortText)
{
    FakeModule fake("FakeKxWin", "libkxwin.so");
    Write("Socket/Http/Https_UserID0", "trader");
    Write("Socket/Http/Https_SavePwd0", "1");
    WritePrivateProfileString(kQuoteSiteSection, "Socket/Http/Https_Pwd0", ScramblePassword("secret").c_str(),
                              settings.c_str());
    Write("Socket/Http/Https_ProxyAddr", "10.0.0.9");
    Write("Socket/Http/Https_ProxyPort", "8080");
    Write("Socket/Http/Https_ProxyUser", "pu");
    WritePrivateProfileString(kQuoteSiteSection, "Socket/Http/Https_ProxyPwd", ScramblePassword("pp").c_str(),
                              settings.c_str());
    const struct {
        const char* useProxy;
        const char* type;
        const char* expected;
    } cases[] = {
        {"1", "1", "AutoLogin trader secret 3 10.0.0.9 8080 pu pp"},
        {"1", "0", "AutoLogin trader secret 1 10.0.0.9 8080 pu pp"},
        {"1", "2", "AutoLogin trader secret 2 10.0.0.9 8080 pu pp"},
        {"0", "1", "AutoLogin trader secret 0 10.0.0.9 8080 pu pp"},
    };
    CKxWinModule chat;
    ASSERT_EQ(chat.Load(), 1);
    fake.TakeCalls();
    for (const auto& c : cases) {
        Write("Socket/Http/Https_UseProxy", c.useProxy);
        Write("Socket/Http/Https_ProxyType", c.type);
        EXPECT_EQ(chat.Run(), 1);
        EXPECT_EQ(fake.TakeCalls(), (Calls{c.expected, "ChannelRoom 1"})) << c.useProxy << " " << c.type;
    }
}

TEST(OutsideModules, MissingDownloadAndTradingModulesLeaveTheirFeaturesAbsent)
{
    CDownloadModule download;
    EXPECT_EQ(download.Load(), 0);
    EXPECT_EQ(download.OperatorA(nullptr), 0);
    CKxJyModule trading;
    EXPECT_EQ(trading.Load(), 0);
    EXPECT_EQ(trading.CreateWindow(HWND(), nullptr), nullptr);
}

}  // namespace
