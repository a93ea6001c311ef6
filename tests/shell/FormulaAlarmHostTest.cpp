// The page frame's side of the formula alarms: a hit goes to the registered
// manager, whose flags sound the looping alarm, fill the alarm box and say
// whether the thread keeps watching.
#include <CalcRecords.h>
#include <FormulaAlarmHost.h>
#include <GuiTestSupport.h>
#include <RegisteredMessages.h>
#include <SysPath.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Sound.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stands in for the alarm manager: answers every hit with `flags`.
class ManagerStandIn : public kxtest::LoggingWnd {
public:
    LRESULT flags = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgCompileData && wParam == 0)
            return flags;
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

AlarmHit MakeHit(const std::string& description)
{
    AlarmHit hit;
    hit.time = 5010930;
    hit.stock.marketType = 0x1201;
    std::memcpy(hit.stock.code, "600000", 6);
    hit.conditionName = "MACD金叉系统";
    hit.description = description;
    return hit;
}

}  // namespace

TEST(FormulaAlarmHost, HitsSoundShowAndAnswerTheKeepWatchingBit)
{
    const std::string sound = GetSysPath(SysPathSetting) + "AlarmSound.wav";
    ::CreateDirectory(GetSysPath(SysPathSetting).c_str());
    ASSERT_TRUE(kx::ReplaceFileAtomically(sound, std::string("RIFF\0\0\0\0WAVE", 12)));
    FormulaAlarmHost host;
    ManagerStandIn manager;
    ASSERT_TRUE(manager.CreateAt(CRect(0, 0, 10, 10)));
    LRESULT answer = -5;
    AlarmHit hit = MakeHit("");
    ASSERT_TRUE(host.Answer(27, reinterpret_cast<LPARAM>(&hit), answer));
    EXPECT_EQ(answer, 0);  // no manager yet: the entry stops

    ASSERT_TRUE(host.Answer(28, reinterpret_cast<LPARAM>(&manager), answer));
    manager.flags = 0xC04E;
    ASSERT_TRUE(host.Answer(27, reinterpret_cast<LPARAM>(&hit), answer));
    EXPECT_EQ(answer, 0x0008);
    EXPECT_TRUE(host.SoundPlaying());
    EXPECT_TRUE(kx::SoundLooping());
    ASSERT_NE(host.Box(), nullptr);
    EXPECT_EQ(host.Box()->Text(), FormatAlarmBoxText("600000", "MACD金叉系统", "05-01 09:30", ""));
    EXPECT_NE(host.Box()->Text().find("预警描述:无"), std::string::npos);

    EXPECT_FALSE(host.Answer(29, 0, answer));  // the system test answers the code as well
    EXPECT_FALSE(host.SoundPlaying());
    EXPECT_FALSE(kx::SoundLooping());

    manager.flags = 0x4000;  // neither sound nor box
    ASSERT_TRUE(host.Answer(27, reinterpret_cast<LPARAM>(&hit), answer));
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(host.SoundPlaying());
    EXPECT_TRUE(host.Answer(27, 0, answer));
    EXPECT_EQ(answer, -1);
    host.Box()->DestroyWindow();
    manager.DestroyWindow();
    kx::DeleteFilePath(sound);
}
