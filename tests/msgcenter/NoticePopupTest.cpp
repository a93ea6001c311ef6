/*
 * Follows server notices from packet bytes to the screen. MsgCenterNotices turns a packet into a
 * "title|second|body" text and shows it in a sliding popup, or queues it while one is open; a
 * click then opens the message window for an answer or the latest-message dialog for a message.
 * The tests send WM_TIMER and call OnTimer() themselves, so the sliding does not depend on real
 * time. Both opened windows are reached through globals, which the fixture clears after each test.
 * A separate test at the end covers the listing of ini sections and keys.
 */
#include <DialogTestSupport.h>
#include <GuiTestSupport.h>
#include <MsgCenterNotices.h>
#include <MsgCenterResources.h>
#include <MyMsgPop.h>
#include <NewMessageDlg.h>
#include <UpDownTipDlg.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Profile.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>
#include <kxplat/WidgetWindow.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::vector<uint8_t> AnswerPacket(const std::string& question)
{
    // The question starts at byte 283 and one zero byte ends it, so "q" gives a packet of 285
    // bytes.
    std::vector<uint8_t> packet(283 + question.size() + 1, 0);
    std::memcpy(packet.data() + 283, question.data(), question.size());
    return packet;
}

std::vector<uint8_t> MessagePacket(int64_t time, const std::string& title, const std::string& text)
{
    std::vector<uint8_t> packet(155 + text.size() + 1, 0);
    std::memcpy(packet.data() + 83, &time, 8);
    // The title has the 64 bytes from 91 up to the text at 155; copying at most 63 leaves a zero
    // to end it.
    std::memcpy(packet.data() + 91, title.data(), std::min<size_t>(title.size(), 63));
    std::memcpy(packet.data() + 155, text.data(), text.size());
    return packet;
}

std::string ControlText(CWnd* window, UINT id)
{
    std::string text;
    window->GetDlgItem(id)->GetWindowText(text);
    return text;
}

// Local time is UTC while a test lives.
class UtcZone {
public:
    UtcZone()
    {
        // Copied into a string, because setenv() may invalidate the text getenv() returned.
        if (const char* zone = std::getenv("TZ"))
            m_previous = zone;
        setenv("TZ", "UTC0", 1);
        // The C library need not look at TZ again by itself; tzset() makes the new zone count.
        tzset();
    }
    ~UtcZone()
    {
        if (m_previous.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_previous.c_str(), 1);
        tzset();
    }

private:
    std::string m_previous;
};

TEST(NoticeTextTest, FieldsBodyCutAndTexts)
{
    // Eighty characters of two GBK bytes each pass whole. The second row adds one more, which is
    // dropped and replaced by "...more".
    const std::string eighty = kx::Utf16ToGbk(std::u16string(80, u'涨'));
    const struct {
        std::string text;
        NoticeFields fields;
    } cases[] = {
        {"标题|x|" + eighty, {"标题", "x", eighty}},
        {"标题|x|" + eighty + "跌", {"标题", "x", eighty + "...more"}},
        {"只有标题", {"只有标题", "", ""}},
        {AnswerNoticeText("q"), {"@ANS", "", "您的问题：【q】有了新的回答，请注意查收！"}},
    };
    for (const auto& c : cases) {
        const NoticeFields fields = SplitNoticeText(c.text);
        EXPECT_EQ(fields.title, c.fields.title) << c.text;
        EXPECT_EQ(fields.second, c.fields.second) << c.text;
        EXPECT_EQ(fields.body, c.fields.body) << c.text;
    }
    // 1704447000 is 09:30:00 on that day in UTC; in another zone the expected text would differ.
    UtcZone utc;
    EXPECT_EQ(MessageNoticeText({1704447000, "标题", "正文"}), "标题|2024-01-05 09:30:00|正文");
}

TEST(NoticeTextTest, BodyBreaksIntoFourLinesAndARest)
{
    const std::u16string line21(21, u'字');  // 42 bytes: one line
    // A line ends at a newline or once it passes 40 bytes: 20 of these characters make exactly 40,
    // the 21st makes 42. The four lines are line21, line21, "ab" with its newline, and line21;
    // what follows stays unbroken in the rest.
    const NoticeBodyLines full = BreakNoticeBody(line21 + line21 + u"ab\n" + line21 + line21 + u"余下");
    ASSERT_EQ(full.lines.size(), 4u);
    EXPECT_EQ(full.lines[1], line21);
    EXPECT_EQ(full.lines[2], u"ab\n");
    EXPECT_EQ(full.rest, line21 + u"余下");
    const NoticeBodyLines ascii = BreakNoticeBody(std::u16string(45, u'a'));
    EXPECT_EQ(ascii.lines.front().size(), 41u) << "a line ends once it passes 40 bytes";
    EXPECT_TRUE(BreakNoticeBody(u"短").rest.empty());
}

// A click on the popup's own background, away from its controls.
void ClickFree(CWnd* popup)
{
    CRect client;
    popup->GetClientRect(&client);
    kxtest::Click(popup->m_hWnd, CPoint(client.left + 3, client.bottom - 3));
}

class NoticePopupTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The dialog is ended through its window, while the message window is deleted and its
        // pointer cleared by hand, so that the next test does not meet a dead object.
        if (LatestMessageWindow())
            LatestMessageWindow()->DestroyWindow();
        delete MsgCenterWindow();
        MsgCenterWindow() = nullptr;
    }
    CRect WorkArea()
    {
        CRect area;
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        return area;
    }
};

TEST_F(NoticePopupTest, AnswerNoticeSlidesUpAndWaitsForAClick)
{
    MsgCenterNotices notices;
    const std::vector<uint8_t> answer = AnswerPacket("q");
    // The LPARAM carries the address of the vector itself, so the vector has to live through the
    // call. Answer packets come with 0x8009, message packets with 0x8014.
    notices.OnNotice(0x8009, reinterpret_cast<LPARAM>(&answer));
    CUpDownTipDlg* popup = notices.LastPopup();
    ASSERT_NE(popup, nullptr);
    // SplitNoticeText() gives an answer the title "@ANS"; the popup shows an empty title instead
    // of that mark.
    EXPECT_EQ(ControlText(popup, IDC_NOTICE_TITLE), "");
    EXPECT_EQ(kx::Utf16ToGbk(popup->BodyControl().Body()), "您的问题：【q】有了新的回答，请注意查收！");

    const CRect area = WorkArea();
    CRect window;
    popup->GetWindowRect(&window);
    EXPECT_EQ(window.right, area.right);
    EXPECT_EQ(window.top, area.Height()) << "it starts below the visible area";
    while (window.bottom > area.Height()) {
        popup->SendMessage(WM_TIMER, CUpDownTipDlg::kTimerSlideUp);
        popup->GetWindowRect(&window);
    }
    // The loop stops at the first position not below the area, so the popup may overshoot by at
    // most one pixel.
    EXPECT_GE(window.bottom, area.Height() - 1);
    // Capturing makes the popup draw itself before its more line is read.
    kxtest::CaptureWindow(popup->m_hWnd);
    EXPECT_EQ(ControlText(popup, IDC_NOTICE_MORE), "") << "a short body fits";
    dialogtest::SaveWindowPicture(popup->m_hWnd, "popup-notice.png");

    // Unclicked it stays; a further notice waits in the queue.
    popup->SendMessage(WM_TIMER, CUpDownTipDlg::kTimerSlideDown);
    CRect still;
    popup->GetWindowRect(&still);
    EXPECT_EQ(still, window);
    const std::vector<uint8_t> later = AnswerPacket("第二个问题");
    notices.OnNotice(0x8009, reinterpret_cast<LPARAM>(&later));
    // A tick while a popup is open must leave the queue alone.
    notices.OnTimer();
    EXPECT_EQ(notices.LastPopup(), popup);
    EXPECT_EQ(notices.Waiting().size(), 1u);

    // A click opens the answered questions once.
    ClickFree(popup);
    ASSERT_NE(MsgCenterWindow(), nullptr);
    EXPECT_TRUE(MsgCenterWindow()->IsWindowVisible());
    // Hidden by hand, so that a second opening would be noticed as the window becoming visible
    // again.
    MsgCenterWindow()->ShowWindow(SW_HIDE);
    ClickFree(popup);
    EXPECT_FALSE(MsgCenterWindow()->IsWindowVisible());

    // Clicked, it slides down and closes; the next notice follows at the next tick.
    ::SetCursorPos(area.left, area.top);
    // The tick limit ends the loop if the popup does not move. At the two pixels a tick that the
    // next test measures, it covers 2000 pixels.
    for (int tick = 0; tick < 1000 && window.top <= area.Height(); ++tick) {
        popup->SendMessage(WM_TIMER, CUpDownTipDlg::kTimerSlideDown);
        popup->GetWindowRect(&window);
    }
    // With the popup out of sight, one further tick closes it; messages are pumped until the
    // notices have dropped their pointer.
    popup->SendMessage(WM_TIMER, CUpDownTipDlg::kTimerSlideDown);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return notices.LastPopup() == nullptr; }, 2000));
    notices.OnTimer();
    ASSERT_NE(notices.LastPopup(), nullptr);
    EXPECT_EQ(kx::Utf16ToGbk(notices.LastPopup()->BodyControl().Body()), "您的问题：【第二个问题】有了新的回答，请注意查收！");
    EXPECT_TRUE(notices.Waiting().empty());
}

TEST_F(NoticePopupTest, PointerOverASlidingPopupHoldsIt)
{
    CUpDownTipDlg* popup = nullptr;
    // The dialog gets the address of the caller's pointer and sets it to null when it is
    // destroyed, so that variable must outlive the dialog.
    auto* made = new CUpDownTipDlg(&popup);
    popup = made;
    ASSERT_TRUE(made->ShowNotice("标题|x|正文"));
    // An unclicked popup would not slide down at all. The click also opens the latest-message
    // dialog, which is destroyed again before the sliding is measured.
    ClickFree(popup);
    ASSERT_NE(LatestMessageWindow(), nullptr);
    LatestMessageWindow()->DestroyWindow();
    CRect before;
    popup->GetWindowRect(&before);
    ::SetCursorPos(before.CenterPoint().x, before.CenterPoint().y);
    popup->SendMessage(WM_TIMER, CUpDownTipDlg::kTimerSlideDown);
    CRect held;
    popup->GetWindowRect(&held);
    EXPECT_EQ(held, before);
    ::SetCursorPos(before.left - 50, before.top - 50);
    popup->SendMessage(WM_TIMER, CUpDownTipDlg::kTimerSlideDown);
    CRect moved;
    popup->GetWindowRect(&moved);
    EXPECT_EQ(moved.top, before.top + 2);
    popup->DestroyWindow();
    EXPECT_EQ(popup, nullptr);
}

TEST_F(NoticePopupTest, MessageOpensTheLatestMessageOnce)
{
    UtcZone utc;
    MsgCenterNotices notices;
    const std::vector<uint8_t> message =
        MessagePacket(1704447000, "盘中提示", "上证指数午后放量上攻，券商、保险板块涨幅居前，注意控制仓位。");
    notices.OnNotice(0x8014, reinterpret_cast<LPARAM>(&message));
    CUpDownTipDlg* popup = notices.LastPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ControlText(popup, IDC_NOTICE_TITLE), "盘中提示");

    ClickFree(popup);
    CNewMessageDlg* dialog = LatestMessageWindow();
    ASSERT_NE(dialog, nullptr);
    // The handle is kept because the test after IDOK asks about the window without touching the
    // dialog object again.
    const HWND latest = dialog->m_hWnd;
    EXPECT_EQ(dialog->Title(), "盘中提示");
    EXPECT_EQ(dialog->Time(), "2024-01-05 09:30:00");
    EXPECT_EQ(ControlText(dialog, IDC_NOTICE_BODY), "  上证指数午后放量上攻，券商、保险板块涨幅居前，注意控制仓位。");
    dialogtest::SaveWindowPicture(latest, "latest-message.png");
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(::IsWindow(latest));

    ClickFree(popup);
    EXPECT_EQ(LatestMessageWindow(), nullptr) << "the second click opens nothing";

    // A message whose title already waits is not queued again.
    const std::vector<uint8_t> titleOnly = MessagePacket(1704447000, "盘中提示", "");
    notices.OnNotice(0x8014, reinterpret_cast<LPARAM>(&titleOnly));
    EXPECT_EQ(notices.Waiting().size(), 1u);
}

TEST_F(NoticePopupTest, LatestMessageWithoutSeparatorsIsAllTitle)
{
    auto* dialog = new CNewMessageDlg;
    dialog->SetNoticeText("只有标题");
    ASSERT_TRUE(dialog->Create(IDD_LATEST_MESSAGE, nullptr));
    EXPECT_EQ(dialog->Title(), "只有标题");
    EXPECT_EQ(dialog->Time(), "");
    EXPECT_EQ(dialog->Message(), "");
    dialog->DestroyWindow();
}

TEST_F(NoticePopupTest, LongBodyPutsItsRestIntoTheMoreLine)
{
    CUpDownTipDlg* popup = nullptr;
    popup = new CUpDownTipDlg(&popup);
    // The four short lines fill the body, so the fifth goes to the more line.
    ASSERT_TRUE(popup->ShowNotice("标题|x|一\n二\n三\n四\n最后一段"));
    kxtest::CaptureWindow(popup->m_hWnd);
    EXPECT_EQ(ControlText(popup, IDC_NOTICE_MORE), "最后一段");
    popup->DestroyWindow();
}

TEST(IniListingTest, SectionsKeysAndValues)
{
    const std::string file = kx::GetProgramFolder() + "listing.ini";
    WritePrivateProfileString("甲", "k1", "v1", file.c_str());
    // Values are read up to 1023 characters, so this one comes back cut.
    WritePrivateProfileString("甲", "k2", std::string(1500, 'x').c_str(), file.c_str());
    WritePrivateProfileString("乙", "k3", "v3", file.c_str());
    // The entry already present shows that sections are appended and that the result counts just
    // the new ones.
    std::vector<std::string> names = {"before"};
    EXPECT_EQ(ListIniSections(file, names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"before", "甲", "乙"}));
    std::vector<std::string> keys, values;
    EXPECT_EQ(ListIniKeys(file, "甲", keys, &values), 2);
    EXPECT_EQ(keys, (std::vector<std::string>{"k1", "k2"}));
    EXPECT_EQ(values[1].size(), 1023u);
    EXPECT_EQ(ListIniSections(file + ".missing", names), 0);
    // The program folder serves the whole run, so the file must not stay for other tests.
    kx::DeleteFilePath(file);
}

}  // namespace
