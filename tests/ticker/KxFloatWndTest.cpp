/*
 * Hands commentary pushes to the program as raw answers and checks when the commentary window
 * appears, what it lists and which lines open a page. The window is reached through one global
 * slot, which stays null until a push is accepted. Whether a push is accepted depends on the
 * user's settings and on its channel and entries, so the fixture clears those settings before and
 * after a test. Once the window exists, later pushes add to it.
 */
#include "TickerTestSupport.h"

#include <Commentary.h>
#include <GuiTestSupport.h>
#include <KxFloatWnd.h>
#include <SettingsFiles.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

namespace {

class KxFloatWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = GetMainSettingsFile();
        // A null key removes the whole section, so the tests start from the program's own
        // defaults.
        WritePrivateProfileString("UserData", nullptr, nullptr, settings.c_str());
        const std::string servers = GetSysPath(SysPathSetting) + "serversetting.ini";
        // Names channel 7, the one ThreeEntries uses; the text before the semicolon becomes the
        // window's caption.
        WritePrivateProfileString("实时解盘-263", "7", "早盘快评;1", servers.c_str());
        ASSERT_TRUE(frame.CreateAt(CRect(0, 0, 300, 200)));
    }
    void TearDown() override
    {
        // The slot is still null after tests whose pushes were refused. The window goes before the
        // services, whose lambdas refer to locals of the finished test.
        if (CommentaryWindowSlot())
            CommentaryWindowSlot()->DestroyWindow();
        GetCommentaryServices() = {};
        WritePrivateProfileString("UserData", nullptr, nullptr, settings.c_str());
    }
    // Builds a push for channel 7. Its second entry alone carries the flag 1 and a link in place
    // of text, which makes it the one that opens a page.
    static std::vector<uint8_t> ThreeEntries()
    {
        CommentaryBuilder builder;
        builder.Add(20261217, 93005, "开盘", 0, "两市小幅高开，券商板块领涨。")
            .Add(20261217, 100012, "午前点评", 1, "http://x/more")
            .Add(20261217, 103000, "提示", 0, "成交量较昨日同期放大。");
        return builder.Answer(7);
    }

    std::string settings;
    kxtest::LoggingWnd frame;
};

// Goes through three reasons for a refusal in turn: commentary switched off, channel 7 in the
// user's list of channels, and an answer without entries.
TEST_F(KxFloatWndTest, RefusedFirstAnswerLeavesNoWindow)
{
    WritePrivateProfileString("UserData", "RealtimeInfoOpen", "0", settings.c_str());
    const std::vector<uint8_t> answer = ThreeEntries();
    HandOverCommentaryPush(&frame, answer.data(), answer.size());
    EXPECT_EQ(CommentaryWindowSlot(), nullptr);

    WritePrivateProfileString("UserData", "RealtimeInfoOpen", "1", settings.c_str());
    WritePrivateProfileString("UserData", "实时解盘", "3; 7", settings.c_str());
    HandOverCommentaryPush(&frame, answer.data(), answer.size());
    EXPECT_EQ(CommentaryWindowSlot(), nullptr);

    // Uses channel 8, which is not in the list, with commentary switched on again, so neither of
    // the earlier reasons applies.
    CommentaryBuilder empty;
    const std::vector<uint8_t> none = empty.Answer(8);
    HandOverCommentaryPush(&frame, none.data(), none.size());
    EXPECT_EQ(CommentaryWindowSlot(), nullptr);
}

TEST_F(KxFloatWndTest, EntriesAppendAndOnlyAnnouncedOnesOpen)
{
    const std::vector<uint8_t> answer = ThreeEntries();
    // The store files the push first, as the session does.
    SaveCommentaryPush(answer.data(), answer.size());
    HandOverCommentaryPush(&frame, answer.data(), answer.size());
    CKxFloatWnd* window = CommentaryWindowSlot();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->EntryCount(), 3);
    EXPECT_EQ(window->CaptionText(), "早盘快评");
    EXPECT_TRUE(window->IsWindowVisible());

    std::vector<std::string> opened;
    GetCommentaryServices().showTreePage = [&](CWnd* owner, const InfoMarkRecord* current,
                                               const std::vector<InfoMarkRecord>& records, const std::string& title) {
        EXPECT_EQ(owner, window);
        opened.push_back(title + "/" + std::to_string(records.size()) + "/" +
                         (current ? std::to_string(current->record.SecondKey()) : "none"));
    };
    CRect line;
    // Clicks the three lines in turn. Just the second may call the service, which gets all three
    // records with the clicked one as current; its time, 100012, identifies it.
    for (int i = 0; i < 3; ++i) {
        window->List()->GetItemRect(i, &line);
        kxtest::Click(window->List()->m_hWnd, line.CenterPoint());
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"早盘快评/3/100012"}));
    // A click leaves no line selected.
    EXPECT_EQ(window->List()->GetCurSel(), -1);

    const auto canvas = kxtest::CaptureWindow(window->m_hWnd);
    const std::string path = kx::GetProgramFolder() + "commentary-window.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));

    // A later refused answer leaves the window as it was.
    WritePrivateProfileString("UserData", "RealtimeInfoOpen", "0", settings.c_str());
    HandOverCommentaryPush(&frame, answer.data(), answer.size());
    EXPECT_EQ(CommentaryWindowSlot(), window);
    EXPECT_EQ(window->EntryCount(), 3);
}

// After a reconnect the site pushes the day's items again.
TEST_F(KxFloatWndTest, ItemsPushedAgainAreListedOnce)
{
    // An item is known by its time together with its text. Pushing the same three twice keeps the
    // count at 3; the two further items below each share just one of these with an earlier item,
    // so the count rises to 5.
    const std::vector<uint8_t> answer = ThreeEntries();
    HandOverCommentaryPush(&frame, answer.data(), answer.size());
    HandOverCommentaryPush(&frame, answer.data(), answer.size());
    CKxFloatWnd* window = CommentaryWindowSlot();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->EntryCount(), 3);

    // The same time with another text, and a new time, are new items.
    CommentaryBuilder later;
    later.Add(20261217, 103000, "提示", 0, "北向资金净流入。").Add(20261217, 110000, "提示", 0, "成交量较昨日同期放大。");
    const std::vector<uint8_t> next = later.Answer(7);
    HandOverCommentaryPush(&frame, next.data(), next.size());
    EXPECT_EQ(window->EntryCount(), 5);
}

TEST_F(KxFloatWndTest, TruncatedAnswerShowsItsWholeRecords)
{
    std::vector<uint8_t> answer = ThreeEntries();
    // Cuts into the last record, which is then left out, while the two complete ones before it are
    // still listed.
    answer.resize(answer.size() - 5);
    HandOverCommentaryPush(&frame, answer.data(), answer.size());
    ASSERT_NE(CommentaryWindowSlot(), nullptr);
    EXPECT_EQ(CommentaryWindowSlot()->EntryCount(), 2);
}

}  // namespace
