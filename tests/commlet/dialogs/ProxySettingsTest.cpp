// The advanced-settings page against a registry fixture, and the proxy list
// with its proxy dialog.
#include "DialogTestSupport.h"
#include "ScopedRegistryHome.h"

#include "PropertyPageSetting.h"
#include "ProxyListDlg.h"
#include "SetupSheet.h"
#include "TreePropSheet.h"

#include <IniProfile.h>

#include <kxplat/Registry.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

using commlet::CProxyEntryDlg;
using commlet::CTreePropSheet;
using commlet::VLMDlgProxyList;

void Click(CWnd& parent, int id)
{
    CWnd* control = parent.GetDlgItem(id);
    ASSERT_TRUE(control) << id;
    CRect client;
    control->GetClientRect(&client);
    kxtest::Click(control->m_hWnd, client.CenterPoint());
    KxPumpPendingMessages();
}

void ClickRow(CListCtrl& list, int row)
{
    CRect rect;
    list.GetItemRect(row, &rect, LVIR_LABEL);
    kxtest::Click(list.m_hWnd, rect.CenterPoint());
    KxPumpPendingMessages();
}

bool Enabled(CWnd& parent, int id) { return parent.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

class ProxySettingsTest : public dialogtest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        const std::string folder = kx::GetProgramFolder() + "registry";
        std::filesystem::remove_all(kx::ToNativePath(folder));
        std::filesystem::create_directories(kx::ToNativePath(folder));
        m_registryHome.emplace(kx::ToNativePath(folder));
    }
    void TearDown() override { m_registryHome.reset(); }
    std::optional<ScopedRegistryHome> m_registryHome;
    static void SetValue(const char* keyName, const char* name, DWORD value)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, keyName, &key), ERROR_SUCCESS);
        RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
        RegCloseKey(key);
    }
    static void SetText(const char* keyName, const char* name, const char* text)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, keyName, &key), ERROR_SUCCESS);
        RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1));
        RegCloseKey(key);
    }
    static void WriteProxy(const std::string& key, const char* address, int32_t port, int32_t type)
    {
        ProxyRecord record{};
        SetRecordText(record.address, address);
        record.port = port;
        record.type = type;
        WriteProfileStruct(key.c_str(), key.c_str(), &record, sizeof record,
                           dialogtest::SettingFile("Communication.ini").c_str());
    }
    // Runs the proxy list; `act` works in it, then it closes.
    void RunProxyList(const std::function<void(VLMDlgProxyList&)>& act)
    {
        kxtest::ModalLoopDriver driver([] { return dialogtest::Active<VLMDlgProxyList>() != nullptr; },
                                       [&] {
                                           VLMDlgProxyList& list = *dialogtest::Active<VLMDlgProxyList>();
                                           act(list);
                                           list.PostMessage(WM_COMMAND, IDOK);
                                       });
        VLMDlgProxyList list;
        list.DoModal();
        EXPECT_TRUE(driver.Acted());
    }
    // Fills the proxy dialog the click opens and presses OK; whether it stayed open.
    bool Enter(CWnd& list, int button, const char* name, const char* server, const char* port,
               std::function<void(CProxyEntryDlg&)> look = {})
    {
        bool stayed = false;
        kxtest::ModalLoopDriver driver([] { return dialogtest::Active<CProxyEntryDlg>() != nullptr; },
                                       [&] {
                                           CProxyEntryDlg& dialog = *dialogtest::Active<CProxyEntryDlg>();
                                           if (look)
                                               look(dialog);
                                           dialog.SetDlgItemText(1070, name);
                                           dialog.SetDlgItemText(1068, server);
                                           dialog.SetDlgItemText(1069, port);
                                           dialog.SendMessage(WM_COMMAND, IDOK);
                                           stayed = dialog.m_hWnd && dialog.ContinueModal();  // not shown yet under load
                                           if (stayed)
                                               dialog.SendMessage(WM_COMMAND, IDCANCEL);
                                       });
        Click(list, button);
        EXPECT_TRUE(driver.Acted());
        return stayed;
    }
};

TEST_F(ProxySettingsTest, TheBrowserSettingsDecideDialUpAndProxy)
{
    SetValue(kBrowserSettingsKey, "ProxyEnable", 1);
    SetText(kBrowserSettingsKey, "ProxyServer", "127.0.0.1:8080");
    SetValue(kBrowserSettingsKey, "EnableAutodial", 1);
    SetValue(kBrowserSettingsKey, "NoNetAutodial", 0);
    SetText("RemoteAccess", "InternetProfile", "宽带连接");
    commlet::Site().useBrowserSettings = 1;
    commlet::Site().providerIndex = 2;
    commlet::WriteSite();

    commlet::SetupPages pages;
    pages.startPage = 7;
    kxtest::ModalLoopDriver driver([] { return dialogtest::Active<CTreePropSheet>() != nullptr; }, [&] {
        CTreePropSheet& sheet = *dialogtest::Active<CTreePropSheet>();
        CPropertyPage& page = *sheet.GetActivePage();
        EXPECT_TRUE(page.IsDlgButtonChecked(1011));
        for (int id : {1003, 1010}) {
            EXPECT_TRUE(page.IsDlgButtonChecked(id)) << id << " follows the browser";
            EXPECT_FALSE(Enabled(page, id)) << id;
        }
        EXPECT_FALSE(Enabled(page, 1015));
        dialogtest::SavePicture(sheet.m_hWnd, "advanced-page.png");
        Click(page, 1011);
        for (int id : {1003, 1010})
            EXPECT_TRUE(Enabled(page, id)) << id;
        EXPECT_TRUE(Enabled(page, 1015)) << "the proxy box is on";
        sheet.PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_TRUE(commlet::RunSetupSheet(nullptr, "", pages));
    const SiteCommonRecord site = StoredSite();
    EXPECT_EQ(site.useBrowserSettings, 0);
    EXPECT_EQ(site.useProxy, 1);
    EXPECT_EQ(site.providerIndex, 2) << "the stored provider survives the page";
}

TEST_F(ProxySettingsTest, ProxiesAreAddedUnderTheirKeysAndTheBuiltInOnesAreLocked)
{
    WriteProxy("代理0-内置", "10.0.0.1", 1080, 0);
    RunProxyList([&](VLMDlgProxyList& list) {
        EXPECT_EQ(list.List().GetItemCount(), 1);
        ClickRow(list.List(), 0);
        EXPECT_FALSE(Enabled(list, 1074));
        EXPECT_FALSE(Enabled(list, 1002));

        EXPECT_FALSE(Enter(list, 1071, "abc", "127.0.0.1", "3128"));
        EXPECT_EQ(list.List().GetItemText(1, 0), "代理1-abc");
        EXPECT_TRUE(commlet::SectionExistsNoCase("代理1-abc"));
        EXPECT_EQ(RecordText(commlet::Site().defaultProxy.address), "127.0.0.1") << "a new proxy is the default";

        EXPECT_TRUE(Enter(list, 1071, "ABC", "127.0.0.2", "3128"));
        EXPECT_EQ(boxes.back(), "该名称已经存在!");

        boxes.clear();
        ClickRow(list.List(), 1);
        EXPECT_TRUE(Enabled(list, 1074));
        EXPECT_FALSE(Enter(list, 1074, "abc", "127.0.0.3", "3129", [](CProxyEntryDlg& dialog) {
            std::string shown;
            dialog.GetDlgItemText(1070, shown);
            EXPECT_EQ(shown, "abc") << "the name without its prefix";
        }));
        EXPECT_TRUE(boxes.empty()) << "keeping the name is no clash";

        for (const char* port : {"0", ""}) {
            boxes.clear();
            EXPECT_TRUE(Enter(list, 1071, "def", "127.0.0.4", port));
            EXPECT_EQ(boxes, std::vector<std::string>{"请输入代理服务器的端口号!"}) << port;
        }
        dialogtest::SavePicture(list.m_hWnd, "proxy-list.png");
    });
    const int32_t storedPort = StoredSite().defaultProxy.port;
    EXPECT_EQ(storedPort, 3129) << "the changed default proxy is stored";
}

TEST_F(ProxySettingsTest, TheTradeWindowCannotUseTheGetTunnel)
{
    CWnd tradeWindow;
    tradeWindow.CreateMessageWindow();
    commlet::Site().tradeWindow = int32_t(tradeWindow.m_hWnd.id);
    SetSwitch("交易", 1);
    WriteProxy("代理1-隧道", "127.0.0.1", 8000, 3);
    RunProxyList([&](VLMDlgProxyList& list) {
        ClickRow(list.List(), 0);
        Enter(list, 1074, "隧道", "127.0.0.1", "8000", [](CProxyEntryDlg& dialog) {
            EXPECT_FALSE(dialog.GetDlgItem(1094)->IsWindowVisible());
            EXPECT_TRUE(dialog.IsDlgButtonChecked(1092)) << "shown as HTTP<Connect>";
        });
    });
    tradeWindow.DestroyWindow();
}

} // namespace
