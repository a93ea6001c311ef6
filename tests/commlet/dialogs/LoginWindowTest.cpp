// The login window: its site list, placements and checks, and a login that
// reaches a loopback quote server with the record the window filled.
#include "DialogTestSupport.h"

#include "CommManager.h"
#include "PropertyPageLogin.h"
#include "Session.h"

#include <CommTestHost.h>
#include <QuoteServer.h>

#include <kxplat/ComboBox.h>

#include <chrono>
#include <functional>
#include <set>

namespace {

using namespace std::chrono_literals;
using commlet::CPropertyPageLogin;

// Where the fixture places each control, in client pixels of the background.
constexpr std::pair<const char*, const char*> kPlacements[] = {
    {"Address", "130,86,210,22"}, {"User", "130,120,210,22"},   {"PWD", "130,154,210,22"},
    {"AutoLogin", "130,186,100,18"}, {"RbLogin", "250,186,75,18"}, {"Connect", "40,214,75,26"},
    {"Setting", "125,214,75,26"},  {"MaxSpeed", "210,214,75,26"}, {"Cancel", "295,214,75,26"},
    {"CLOSE", "372,6,22,18"},
};

class LoginWindowTest : public dialogtest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        for (const auto& [key, value] : kPlacements)
            SetPlacement(key, value);
        site.commonSavePassword = 1;
        site.saveUserName = 1;
        SetRecordText(site.commonUser, "trader");
        SetRecordText(site.commonPassword, "secret7x");
    }

    void SetPlacement(const char* key, const char* value)
    {
        WritePrivateProfileString("LoginPostionSetting", key, value, dialogtest::SettingFile("JovixStar.ini").c_str());
    }
    std::string Placement(const char* key)
    {
        char value[64] = "missing";
        GetPrivateProfileString("LoginPostionSetting", key, "missing", value, sizeof value,
                                dialogtest::SettingFile("JovixStar.ini").c_str());
        return value;
    }
    void MakeCurrent(int market, const std::string& name)
    {
        SetRecordText(site.currentServer[market - 1], commlet::EntryKey(market, name));
    }

    // Writes the site record, runs the login window through the options
    // export with `act` inside it, and gives the export's result.
    int RunLogin(ConnectParams* params, const std::function<void(CPropertyPageLogin&)>& act)
    {
        ConnectParams unused{};
        commlet::CommletApp().WriteSiteCommon(site);
        kxtest::ModalLoopDriver driver([] { return dialogtest::Active<CPropertyPageLogin>() != nullptr; },
                                       [&] { act(*dialogtest::Active<CPropertyPageLogin>()); });
        const int result = commlet::CommManager().SetCommOptions(1, nullptr, 0, 0x01, params ? params : &unused);
        EXPECT_TRUE(driver.Acted());
        return result;
    }
    static std::vector<std::string> SiteTexts(CPropertyPageLogin& login)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < login.SiteList().GetCount(); ++i) {
            std::string text;
            login.SiteList().GetLBText(i, text);
            texts.push_back(text);
        }
        return texts;
    }
    static bool Shown(CPropertyPageLogin& login, int id) { return login.GetDlgItem(id)->IsWindowVisible(); }
    static std::string Text(CPropertyPageLogin& login, int id)
    {
        std::string text;
        login.GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    // Presses OK with these texts in the edits, then leaves with cancel.
    static void TryLogin(CPropertyPageLogin& login, const char* user, const char* password)
    {
        login.SetDlgItemText(1007, user);
        login.SetDlgItemText(1008, password);
        login.SendMessage(WM_COMMAND, IDOK);
        if (login.m_hWnd && login.IsWindowVisible())
            login.PostMessage(WM_COMMAND, IDCANCEL);
    }

    SiteCommonRecord site{};
};

void WriteButtonPicture(const char* file, const char* text, COLORREF face, COLORREF ink = RGB(255, 255, 255))
{
    const std::string path = dialogtest::SettingFile(file);
    for (const auto& [name, colour] : {std::pair{path, RGB(250, 170, 40)}, std::pair{path + ".bmp", face}}) {
        kxtest::TestCanvas picture(75, 26, colour);
        picture.dc.SetBkMode(TRANSPARENT);
        picture.dc.SetTextColor(ink);
        CRect rect(0, 0, 75, 26);
        picture.dc.DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ASSERT_TRUE(KxSavePictureFile(picture.bitmap, name.c_str(), KxPictureFormat::Bmp));
    }
}

// Six zero main-login bytes make the quote market the main login: the list
// holds the quote servers by their short names, the current one selected.
TEST_F(LoginWindowTest, ShowsTheQuoteServersOverTheBackground)
{
    WriteButtonPicture("登录.bmp", "登  录", RGB(30, 110, 200));
    WriteButtonPicture("取消.bmp", "取  消", RGB(120, 120, 130));
    WriteButtonPicture("设置.bmp", "设  置", RGB(40, 150, 90));
    WriteButtonPicture("找回密码.bmp", "找回密码", RGB(236, 242, 250), RGB(20, 60, 160));
    WriteServer(kQuote, "电信主站", "10.0.0.1", 8001);
    WriteServer(kFutures, "期货一站", "10.0.0.3", 8002);
    WriteServer(kQuote, "网通备用", "10.0.0.2", 8001);
    MakeCurrent(kQuote, "网通备用");

    std::vector<std::string> texts;
    std::string selected, user;
    bool editsShown = false;
    EXPECT_EQ(RunLogin(nullptr,
                       [&](CPropertyPageLogin& login) {
                           texts = SiteTexts(login);
                           login.SiteList().GetLBText(login.SiteList().GetCurSel(), selected);
                           user = Text(login, 1007);
                           editsShown = Shown(login, 1007) && Shown(login, 1008) && Shown(login, IDOK);
                           dialogtest::SavePicture(login.m_hWnd, "login-window.png");
                           login.PostMessage(WM_COMMAND, IDCANCEL);
                       }),
              0);
    EXPECT_EQ(texts, (std::vector<std::string>{"电信主站", "网通备用"}));
    EXPECT_EQ(selected, "网通备用");
    EXPECT_EQ(user, "trader");
    EXPECT_TRUE(editsShown);
    EXPECT_EQ(StoredSite().loginWindowState, 1) << "the closed window is recorded";
}

TEST_F(LoginWindowTest, APlacementOtherThanFourNumbersIsEmptiedAndHidesItsControl)
{
    SetPlacement("User", "130,120,210");
    WritePrivateProfileString("LoginPostionSetting", "CLOSE", nullptr, dialogtest::SettingFile("JovixStar.ini").c_str());
    bool userShown = true, closeShown = true, passwordShown = false;
    RunLogin(nullptr, [&](CPropertyPageLogin& login) {
        userShown = Shown(login, 1007);
        closeShown = Shown(login, 11061);
        passwordShown = Shown(login, 1008);
        login.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_FALSE(userShown);
    EXPECT_FALSE(closeShown);
    EXPECT_TRUE(passwordShown);
    EXPECT_EQ(Placement("User"), "");
    EXPECT_EQ(Placement("CLOSE"), "");
    EXPECT_EQ(Placement("PWD"), "130,154,210,22");
}

TEST_F(LoginWindowTest, OkRefusesAMissingSiteUserOrPassword)
{
    const struct {
        bool servers;
        bool current;
        const char* user;
        const char* password;
        const char* message;
    } cases[] = {
        {false, false, "trader", "secret7x", "必须添加一个地址！"},
        {true, false, "trader", "secret7x", "必须选择一个地址！"},
        {true, true, "", "secret7x", "用户名不能为空!"},
        {true, true, "trader", "", "密码不能为空"},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.servers)
            WriteServer(kQuote, "电信主站", "10.0.0.1", 8001);
        if (c.current)
            MakeCurrent(kQuote, "电信主站");
        ConnectParams params{};
        boxes.clear();
        EXPECT_EQ(RunLogin(&params, [&](CPropertyPageLogin& login) { TryLogin(login, c.user, c.password); }), 0)
            << c.message;
        EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        EXPECT_EQ(params.port, 0) << c.message;
    }
}

TEST_F(LoginWindowTest, WithoutSavedUserNameTheEditsStartEmptyAndTheBoxTogglesIt)
{
    site.saveUserName = 0;
    WriteServer(kQuote, "电信主站", "10.0.0.1", 8001);
    std::string user = "unset", password = "unset";
    bool checked = true;
    RunLogin(nullptr, [&](CPropertyPageLogin& login) {
        user = Text(login, 1007);
        password = Text(login, 1008);
        checked = login.IsDlgButtonChecked(11005) != 0;
        login.SendMessage(WM_COMMAND, 11005);
        login.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(user, "");
    EXPECT_EQ(password, "");
    EXPECT_FALSE(checked);
    EXPECT_EQ(StoredSite().saveUserName, 1);
}

TEST_F(LoginWindowTest, AutomaticSiteChoiceDisablesTheListAndPicksAnyQuoteServer)
{
    WriteServer(kQuote, "电信主站", "10.0.0.1", 8001);
    WriteServer(kQuote, "网通备用", "10.0.0.2", 8002);
    MakeCurrent(kQuote, "电信主站");

    site.autoSelectSite[0] = 255;
    bool enabled = false;
    RunLogin(nullptr, [&](CPropertyPageLogin& login) {
        enabled = login.SiteList().IsWindowEnabled() != 0;
        login.PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_TRUE(enabled) << "255 leaves the template's state";

    site.autoSelectSite[0] = 1;
    std::set<uint16_t> ports;
    for (int attempt = 0; attempt < 24 && ports.size() < 2; ++attempt) {
        ConnectParams params{};
        EXPECT_EQ(RunLogin(&params,
                           [&](CPropertyPageLogin& login) {
                               enabled = login.SiteList().IsWindowEnabled() != 0;
                               TryLogin(login, "trader", "secret7x");
                           }),
                  1);
        ports.insert(params.port);
    }
    EXPECT_FALSE(enabled);
    EXPECT_EQ(ports, (std::set<uint16_t>{8001, 8002})) << "the selected server is replaced by a random one";
}

// OK fills the host's record from the chosen entry and the typed login; the
// host then logs in with it.
TEST_F(LoginWindowTest, TheFilledRecordLogsTheHostIn)
{
    std::string login;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        login = c.readLogin(3s).bytes;
        c.answerLogin({});
        c.readFrame(3s);
    });
    WriteServer(kQuote, "本机", kxtest::QuoteServer::address(), server.port());
    WriteServer(kQuote, "其他", "10.0.0.9", 8001);
    MakeCurrent(kQuote, "其他");
    site.commonAccount = 1;

    commtest::OwnerWindow owner;
    commtest::ConnectRecord record(owner, 0, 0);
    std::memset(record.params.user, 0, sizeof record.params.user);
    EXPECT_EQ(RunLogin(&record.params,
                       [&](CPropertyPageLogin& window) {
                           window.SiteList().SetCurSel(0);
                           window.SendMessage(WM_COMMAND, MAKEWPARAM(1068, CBN_SELCHANGE),
                                              LPARAM(window.SiteList().m_hWnd.id));
                           TryLogin(window, "zhang3", "pa55word");
                       }),
              1);
    EXPECT_EQ(RecordText(record.params.address), kxtest::QuoteServer::address());
    EXPECT_EQ(record.params.port, server.port());
    EXPECT_EQ(RecordText(record.params.user), "zhang3");
    EXPECT_EQ(RecordText(record.params.password), "pa55word");
    const SiteCommonRecord stored = StoredSite();
    EXPECT_EQ(RecordText(stored.currentServer[0]), "行情-本机") << "the chosen site becomes current";
    EXPECT_EQ(RecordText(stored.commonUser), "zhang3");

    ASSERT_EQ(commlet::CommManager().Connect(&record.params, 0, nullptr, {}), 1);
    EXPECT_TRUE(owner.WaitForCount(kNotifyLoginAccepted, -1, 1));
    EXPECT_NE(login.find("zhang3"), std::string::npos);
    commlet::CommManager().Disconnect(record.HandleVariable());
}

} // namespace
