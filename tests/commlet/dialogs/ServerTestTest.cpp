// The server test against loopback quote servers that accept, refuse or say
// nothing, in both of its modes.
#include "DialogTestSupport.h"

#include "SrvTest.h"

#include <QuoteServer.h>

#include <kxplat/ComboBox.h>

#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;
using commlet::CSrvTest;
using commlet::RunServerTest;

// The cases sit on both sides of the limits because a grade includes its upper end: 5 seconds is
// still 较快 (>0 <=5), while 6 is already 一般 (>5 <=10).
TEST(SpeedGradeTest, GradesByWholeSeconds)
{
    const struct {
        int64_t seconds;
        const char* grade;
    } cases[] = {{0, "最快 (<=0)"},      {1, "较快 (>0 <=5)"},   {5, "较快 (>0 <=5)"},
                 {6, "一般 (>5 <=10)"},  {10, "一般 (>5 <=10)"}, {11, "较慢 (>10 <=15)"},
                 {15, "较慢 (>10 <=15)"}, {16, "最慢 (>15)"}};
    for (const auto& c : cases)
        EXPECT_STREQ(commlet::SpeedGrade(c.seconds), c.grade) << c.seconds;
}

// The default answer counts as an accepted login; the last read then waits up to two seconds for a
// further frame instead of ending the script at once.
kxtest::QuoteServer::Script Accepting()
{
    return [](kxtest::QuoteConnection& c) {
        c.readLogin(2s);
        c.answerLogin({});
        c.readFrame(2s);
    };
}

// Result 3 turns the login down. The text sent along becomes the row's status, so RowsDone looks
// for exactly these words.
kxtest::QuoteServer::Script Refusing()
{
    return [](kxtest::QuoteConnection& c) {
        c.readLogin(2s);
        kxtest::QuoteLoginAnswer answer;
        answer.result = 3;
        answer.text = "账号已过期";
        c.answerLogin(answer);
        c.readFrame(2s);
    };
}

class ServerTestTest : public dialogtest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // With a clock that stands still, start and end of a login are both 1000, so an accepting
        // server takes 0 seconds and gets 最快 (<=0) however slow the machine is.
        CSrvTest::SetClock([] { return int64_t(1000); });
    }
    void TearDown() override { CSrvTest::SetClock(nullptr); }

    static CSrvTest* Window() { return dialogtest::Active<CSrvTest>(); }
    static std::vector<std::string> Column(CSrvTest& test, int column)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < test.List().GetItemCount(); ++i)
            texts.push_back(test.List().GetItemText(i, column));
        return texts;
    }
    // Polled by the modal loop driver, also before the window exists, hence the null check. A row
    // counts once its status is final: a grade prefix, the refusal text or the failed connection.
    // The silent server's row stays uncounted while it is pending.
    static bool RowsDone(size_t count)
    {
        CSrvTest* test = Window();
        if (!test)
            return false;
        size_t done = 0;
        for (const std::string& status : Column(*test, 3))
            done += status.find("最") == 0 || status.find("较") == 0 || status == "账号已过期" ||
                    status == "连接站点失败";
        return done >= count;
    }
    // Names come back in stored order, so comparing the whole vector checks the saved ranking too.
    std::vector<std::string> QuoteSections()
    {
        std::vector<std::string> sections;
        commlet::CommletApp().GetServerNames(sections, kQuote);
        return sections;
    }

    kxtest::QuoteServer accepting{Accepting()};
    kxtest::QuoteServer refusing{Refusing()};
    kxtest::QuoteServer silent;
};

TEST_F(ServerTestTest, StopMarksTheSilentServerSortsAndSavesTheFastestFirst)
{
    WriteServer(kQuote, "静默", "127.0.0.1", silent.port());
    WriteServer(kQuote, "拒绝", "127.0.0.1", refusing.port());
    WriteServer(kQuote, "接受", "127.0.0.1", accepting.port());
    int second = -1;
    // The driver has to exist before RunServerTest, which blocks in its modal loop. It acts at two
    // finished rows, accepted and refused, while the silent server is still pending, so IDOK here
    // stops a running test.
    kxtest::ModalLoopDriver stop([] { return RowsDone(2); }, [&] {
        CSrvTest& test = *Window();
        test.SendMessage(WM_COMMAND, IDOK);
        // Written as 静默, 拒绝, 接受, the rows are now ranked: accepted first, then the stopped one,
        // then the refused one.
        EXPECT_EQ(Column(test, 0), (std::vector<std::string>{"接受", "静默", "拒绝"}));
        EXPECT_EQ(Column(test, 3), (std::vector<std::string>{"最快 (<=0)", "终止测试", "账号已过期"}));
        std::string button;
        test.GetDlgItemText(IDOK, button);
        EXPECT_EQ(button, "测试");
        EXPECT_TRUE(test.IsWindowVisible()) << "stopping leaves the window open";
        EXPECT_EQ(QuoteSections(), (std::vector<std::string>{"行情-接受", "行情-静默", "行情-拒绝"}));
        EXPECT_EQ(commlet::GetCurrentServer(kQuote), "行情-接受");
        second = RunServerTest(nullptr, nullptr, 0, HWND());
        dialogtest::SavePicture(test.m_hWnd, "server-test.png");
        // Ends the outer RunServerTest, which would otherwise keep waiting, since stopping does
        // not close the window.
        test.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(RunServerTest(nullptr, nullptr, 0, HWND()), 1);
    EXPECT_TRUE(stop.Acted());
    EXPECT_EQ(second, 1) << "a second call only shows the open window";
    EXPECT_EQ(StoredSite().currentServer[0][0] != 0, true);
}

TEST_F(ServerTestTest, TwoServersOfOneNameBothSurvive)
{
    WriteServer(kQuote, "同名", "127.0.0.1", refusing.port());
    ServerRecord other{};
    SetRecordText(other.key, "行情-同名");
    SetRecordText(other.address, "127.0.0.1");
    other.port = accepting.port();
    // Both sections shorten to 同名, so a save that told servers apart by short name would lose one
    // of them.
    commlet::CommletApp().WriteServerRecord("行情A-同名", other);  // another section, the same short name
    // Checking 11014 makes the window close itself after the last row, so no cancel is sent here.
    kxtest::ModalLoopDriver close([] { return Window() != nullptr; },
                                  [] { Window()->CheckDlgButton(11014, BST_CHECKED); });
    EXPECT_EQ(RunServerTest(nullptr, nullptr, 0, HWND()), 1) << "closes by itself once every row is done";
    EXPECT_EQ(QuoteSections(), (std::vector<std::string>{"行情A-同名", "行情-同名"})) << "the accepting one first";
}

TEST_F(ServerTestTest, AListFileIsTestedAndWrittenBackWithShortNames)
{
    const std::string list = dialogtest::SettingFile("servers.ini");
    kx::DeleteFilePath(list);
    const std::string address = "127.0.0.1:" + std::to_string(accepting.port());
    // This entry has no port, and the window fills in 9999; the written-back value carries it as
    // well.
    WritePrivateProfileString("行情服务地址", "乙", "127.0.0.1", list.c_str());
    WritePrivateProfileString("行情服务地址", "行情-甲", address.c_str(), list.c_str());
    kxtest::LoggingWnd parent;
    parent.CreateAt(CRect(0, 0, 200, 200));
    CComboBox combo;
    combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 150, 120), &parent, 1068);

    EXPECT_EQ(RunServerTest(nullptr, nullptr, 0, combo.m_hWnd), 0) << "a combo box without a list file";
    std::vector<std::string> ports;
    kxtest::ModalLoopDriver close([] { return Window() != nullptr; }, [&] {
        // Read before the test ends, so the rows are still in file order: 乙 first, then 甲.
        ports = Column(*Window(), 2);
        Window()->CheckDlgButton(11014, BST_CHECKED);
    });
    EXPECT_EQ(RunServerTest(nullptr, list.c_str(), 0, combo.m_hWnd), 1);
    EXPECT_EQ(ports, (std::vector<std::string>{"9999", std::to_string(accepting.port())}));
    std::string first;
    combo.GetLBText(0, first);
    EXPECT_EQ(first, "甲") << "the fastest first, under its short name";
    EXPECT_EQ(combo.GetCurSel(), 0);
    char value[64] = {};
    GetPrivateProfileString("行情服务地址", "甲", "", value, sizeof value, list.c_str());
    EXPECT_EQ(std::string(value), address);
    GetPrivateProfileString("行情服务地址", "乙", "", value, sizeof value, list.c_str());
    EXPECT_EQ(std::string(value), "127.0.0.1:9999");
    // The prefixed key must be gone, not just joined by the short one; an absent key yields the
    // empty default.
    GetPrivateProfileString("行情服务地址", "行情-甲", "", value, sizeof value, list.c_str());
    EXPECT_EQ(std::string(value), "");
    parent.DestroyWindow();
}

} // namespace
