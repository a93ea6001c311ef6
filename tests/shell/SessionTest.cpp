// The page frame's answers: compressed answers expanded once, combined
// answers split into their parts, each part broadcast to the registered
// receivers, a damaged tail dropped; the page registry and the system page names; the main window's work area.
#include "ShellTestSupport.h"

#include <ChildFrame.h>
#include <KxDocTemplate.h>
#include <ServerSession.h>
#include <ShellIds.h>

#include <ControlBarFactory.h>
#include <KxDiskApi.h>
#include <RegisteredMessages.h>
#include <SysPath.h>

#include <GuiTestSupport.h>
#include <QuoteServer.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/ControlBar.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/SystemMetrics.h>

#include <gtest/gtest.h>

namespace {

// Records the type and length of every answer it is handed.
class AnswerReceiver : public CWnd {
public:
    std::vector<std::pair<uint16_t, int32_t>> answers;

protected:
    LRESULT OnCommData(WPARAM, LPARAM lParam)
    {
        const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
        answers.emplace_back(kx::ReadAt<uint16_t>(notify->data, 0), notify->currentLength);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(AnswerReceiver, CWnd)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &AnswerReceiver::OnCommData)
END_MESSAGE_MAP()

std::string Part(uint16_t type, size_t size)
{
    std::string part(size, '\0');
    kx::WriteAt<uint16_t>(part.data(), 0, type);
    return part;
}

// A combined answer: head, count, the stated lengths, then the parts.
std::string Combined(const std::vector<std::string>& parts, const std::vector<uint16_t>& statedLengths)
{
    std::string bytes(16, '\0');
    kx::WriteAt<uint16_t>(bytes.data(), 0, 0x8FFE);
    bytes.append(2, '\0');
    kx::WriteAt<uint16_t>(bytes.data(), 16, static_cast<uint16_t>(statedLengths.size()));
    for (uint16_t length : statedLengths) {
        bytes.append(2, '\0');
        kx::WriteAt<uint16_t>(bytes.data(), bytes.size() - 2, length);
    }
    for (const std::string& part : parts)
        bytes += part;
    return bytes;
}

std::string CountOnly(uint16_t count)
{
    std::string bytes = Combined({}, {});
    kx::WriteAt<uint16_t>(bytes.data(), 16, count);
    return bytes;
}

TEST(FrameAnswers, CombinedAnswersReachTheReceiversPartByPartAndADamagedTailIsDropped)
{
    ResetClientStartupForTests();
    kxshelltest::StartupRecord record;
    const StartupServices saved = CurrentStartupServices();
    CurrentStartupServices() = kxshelltest::RecordingStartupServices(record);
    {
        kxshelltest::ProgramUnderTest program;
        CKxChildFrame* frame = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        ASSERT_NE(frame, nullptr);
        AnswerReceiver receiver;
        ASSERT_TRUE(receiver.CreateMessageWindow("answers"));
        RegisterCommDataWindow(receiver.m_hWnd);

        const struct {
            std::string answer;
            std::vector<std::pair<uint16_t, int32_t>> parts;
        } cases[] = {
            {Combined({Part(0x0201, 40), Part(0x0A01, 24)}, {40, 24}), {{0x0201, 40}, {0x0A01, 24}}},
            // The second part states more bytes than there are: only the first is taken.
            {Combined({Part(0x0201, 40), Part(0x0A01, 24)}, {40, 200}), {{0x0201, 40}}},
            // A count whose lengths run past the end: nothing.
            {CountOnly(5), {}},
            {Part(0x0A02, 30), {{0x0A02, 30}}},
            // Compressed answers are expanded first, once.
            {kxtest::QuoteCompressed(Combined({Part(0x0201, 40), Part(0x0A01, 24)}, {40, 24})), {{0x0201, 40}, {0x0A01, 24}}},
            {kxtest::QuoteCompressed(kxtest::QuoteCompressed(Part(0x0A02, 300))), {}},
            {kxtest::QuoteCompressedHead(40, 64) + std::string(41, 'x'), {}},
        };
        for (const auto& c : cases) {
            receiver.answers.clear();
            CommNotify notify{};
            notify.size = 36;
            notify.handle = kFirstLocalHandle;  // the local session's: nothing is stored again
            notify.kind = kNotifyReceived;
            notify.event = kEventComplete;
            notify.data = c.answer.data();
            notify.totalLength = notify.currentLength = static_cast<int32_t>(c.answer.size());
            frame->OnQuoteNotify(0, &notify);
            EXPECT_EQ(receiver.answers, c.parts);
        }
        UnregisterCommDataWindow(receiver.m_hWnd);
    }
    CurrentStartupServices() = saved;
}

TEST(PageRegistry, SystemNamesAndRegisteredPages)
{
    const struct {
        const char* name;
        int32_t type;
    } names[] = {{"动态显示牌", 26201}, {"动态显示牌.qte", 26201}, {"技术分析", -1}, {"信息树浏览", 28496}, {"自选", 0}};
    for (const auto& n : names)
        EXPECT_EQ(GetSystemPageType(n.name), n.type) << n.name;

    CPageSettingFile registry(GetSysPath(SysPathSetting) + "页面设置-test.cfg");
    kx::DeleteFilePath(registry.GetFileName());
    PageInfo info;
    EXPECT_EQ(registry.GetPageInfo("我的页面", &info), 0);
    WritePrivateProfileString("我的页面", "不可覆盖", "1", registry.GetFileName().c_str());
    WritePrivateProfileString("我的页面", "描述", "盘中看的", registry.GetFileName().c_str());
    ASSERT_EQ(registry.GetPageInfo("我的页面", &info), 1);
    EXPECT_EQ(info.name, "我的页面");
    EXPECT_EQ(info.notOverwritable, 1);
    EXPECT_EQ(info.description, "盘中看的");
    EXPECT_EQ(info.autoZoom, 1);  // absent keys keep their defaults
    EXPECT_EQ(info.minWidth, 600);
    PageInfo system;
    ASSERT_EQ(registry.GetPageInfo("技术分析", &system), 1);
    EXPECT_EQ(system.pageType, kPageTypeChart);
    kx::DeleteFilePath(registry.GetFileName());
}

TEST(MainWorkRect, TheShownStatusBarIsLeftOut)
{
    kxshelltest::ProgramUnderTest program;
    CMainFrame* main = program.Main();
    main->ShowWindow(SW_RESTORE);
    main->MoveWindow(0, 0, 800, 600);
    // The main window makes its status bar when it is created.
    CControlBar* made = FindControlBarByID(&main->ControlBars(), kStatusBarId);
    ASSERT_NE(made, nullptr);
    main->ShowControlBar(made, FALSE, FALSE);
    main->RecalcLayout();
    CRect full;
    GetMainWorkRect(&full);
    CRect window;
    main->GetWindowRect(&window);
    EXPECT_EQ(full.Height(), window.Height());
    EXPECT_LT(full.Width(), window.Width());

    ASSERT_EQ(CreateTabBarTicker(nullptr), 1);
    CControlBar* status = FindControlBarByID(&main->ControlBars(), kStatusBarId);
    ASSERT_NE(status, nullptr);
    main->ShowControlBar(status, TRUE, FALSE);
    main->RecalcLayout();
    CRect bar;
    status->GetWindowRect(&bar);
    CRect less;
    GetMainWorkRect(&less);
    EXPECT_EQ(less.bottom, full.bottom - bar.Height() - GetSystemMetrics(SM_CYFRAME) * 3 / 2);
    EXPECT_EQ(CreateTabBarTicker(nullptr), 1);
    EXPECT_EQ(FindControlBarByID(&main->ControlBars(), kStatusBarId), status);  // made once
}

}  // namespace
