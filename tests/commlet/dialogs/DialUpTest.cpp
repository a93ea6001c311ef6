// The dial-up dialogs against a fake provider of the dial-up functions.
#include "DialogTestSupport.h"

#include "CommManager.h"
#include "DialDialogs.h"
#include "DlgCommStatus.h"
#include "Session.h"

#include <CommTestHost.h>
#include <IniProfile.h>

namespace {

using commlet::CDialParamsDlg;
using commlet::CDialProgressDlg;
using commlet::HRASCONN;
using commlet::RasDialParams;
using commlet::RasEntryName;

// What the fake provider was asked and what it hands out.
struct FakeDialUp {
    void (*notify)(uint32_t, uint32_t, uint32_t) = nullptr;
    int hangUps = 0;
    int dials = 0;
};
FakeDialUp g_fake;

uint32_t FakeEnumEntries(const char*, const char*, RasEntryName* entries, uint32_t*, uint32_t* count)
{
    SetRecordText(entries[0].entryName, "宽带连接");
    *count = 1;
    return 0;
}
uint32_t FakeDial(void*, const char*, RasDialParams*, uint32_t, void (*notify)(uint32_t, uint32_t, uint32_t),
                  HRASCONN* connection)
{
    ++g_fake.dials;
    g_fake.notify = notify;
    *connection = 0x55;
    return 0;
}
uint32_t FakeHangUp(HRASCONN)
{
    ++g_fake.hangUps;
    return 0;
}

class DialUpTest : public dialogtest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        g_fake = {};
        RasApi api{};
        api.enumEntries = reinterpret_cast<FARPROC>(&FakeEnumEntries);
        api.dial = reinterpret_cast<FARPROC>(&FakeDial);
        api.hangUp = reinterpret_cast<FARPROC>(&FakeHangUp);
        PlaceRasApi(api);
    }
    void TearDown() override { PlaceRasApi(RasApi{}); }
};

TEST_F(DialUpTest, TheProgressShowsTheStatesAnimatesAndKeepsTheLineWhenConnected)
{
    RasDialParams params{};
    SetRecordText(params.entryName, "宽带连接");
    HRASCONN connection = 0;
    std::vector<int> frames;
    std::string status;
    kxtest::ModalLoopDriver driver([] { return dialogtest::Active<CDialProgressDlg>() && g_fake.notify; }, [&] {
        CDialProgressDlg& dialog = *dialogtest::Active<CDialProgressDlg>();
        std::string caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption, "正在与 宽带连接 连接...");
        frames.push_back(dialog.FrameIndex());
        for (int tick = 0; tick < 6; ++tick) {
            dialog.SendMessage(WM_TIMER, 1);
            frames.push_back(dialog.FrameIndex());
        }
        g_fake.notify(commlet::kRasDialEvent, commlet::kRasAuthenticated, 0);
        KxPumpPendingMessages();
        dialog.GetDlgItemText(1053, status);
        g_fake.notify(commlet::kRasDialEvent, commlet::kRasConnected, 0);
    });
    CDialProgressDlg dialog(params, &connection);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 2, 1, 0}));
    EXPECT_EQ(status, "检验用户名及口令...");
    EXPECT_EQ(connection, 0x55u) << "the line stays up";
    EXPECT_EQ(g_fake.hangUps, 0);
}

TEST_F(DialUpTest, CancellingTheParametersStopsTheConnect)
{
    commlet::Site().useDialUp = 1;
    SetRecordText(commlet::Site().dialEntry, " 宽带连接 ");
    std::string entry;
    kxtest::ModalLoopDriver driver([] { return dialogtest::Active<CDialParamsDlg>() != nullptr; }, [&] {
        CDialParamsDlg& dialog = *dialogtest::Active<CDialParamsDlg>();
        dialog.GetDlgItemText(1000, entry);
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    commtest::OwnerWindow owner;
    commtest::ConnectRecord record(owner, 7709, kFlagLoginAsGiven);
    EXPECT_EQ(commlet::CommManager().Connect(&record.params, 0, nullptr, {}), 0);
    EXPECT_EQ(entry, "宽带连接") << "the phone book's entry of the trimmed name";
    EXPECT_EQ(g_fake.dials, 0);
    EXPECT_TRUE(commlet::CommManager().GetHandleList().empty());
}

// The session's own way of opening the monitor, and the options export's.
TEST(TrafficMonitorOpeningTest, SessionOptionsAndPointerListsOpenAndCloseIt)
{
    commtest::OwnerWindow owner;
    commtest::ConnectRecord record(owner, 1, kFlagLoginAsGiven);
    ASSERT_EQ(commlet::CommManager().Connect(&record.params, 0, nullptr, {}), 1);
    const uint32_t handle = record.HandleVariable();
    commlet::CommManager().SetSessionOption(handle, 5);
    ASSERT_TRUE(commlet::TrafficMonitor());
    EXPECT_TRUE(commlet::TrafficMonitor()->IsWindowVisible());
    EXPECT_EQ(commlet::CommManager().TrafficMonitor(), commlet::TrafficMonitor()->m_hWnd);
    commlet::CommManager().SetSessionOption(handle, 0);
    EXPECT_FALSE(commlet::TrafficMonitor());
    EXPECT_FALSE(commlet::CommManager().TrafficMonitor());

    const uint32_t one[] = {handle};
    commlet::OpenTrafficMonitor(one, 1);
    EXPECT_FALSE(commlet::TrafficMonitor()) << "one entry does nothing";
    HGLOBAL flag = GlobalAlloc(GPTR, 4);
    const uint32_t two[] = {handle, flag.id};
    commlet::OpenTrafficMonitor(two, 2);
    ASSERT_TRUE(commlet::TrafficMonitor());
    EXPECT_TRUE(commlet::TrafficMonitor()->GetDlgItem(11014)->IsWindowEnabled());
    commlet::TrafficMonitor()->CheckDlgButton(11014, BST_CHECKED);
    commlet::TrafficMonitor()->SendMessage(WM_COMMAND, 11014);
    int32_t value = 0;
    std::memcpy(&value, GlobalLock(flag), 4);
    GlobalUnlock(flag);
    EXPECT_EQ(value, 1) << "the box writes the host's flag";
    commlet::ShowTrafficMonitor(0, nullptr);
    GlobalFree(flag);
    commlet::CommManager().DeleteSession(handle);
}

} // namespace
