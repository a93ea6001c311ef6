// The download window: when its request leaves, which answers it takes, its
// answer timer, the column-index answer and the progress message.
#include "InfoBrowserTestSupport.h"
#include "InfoTestSupport.h"

#include <DlgDownloadAttachFile.h>
#include <InfoBrowserResources.h>
#include <InfoBrowserServices.h>
#include <InfoPath.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/ShellOpen.h>

#include <gtest/gtest.h>

namespace {

// Keeps the dialog in m_dialog, which goes back to null when the dialog closes; that is how a test
// sees that an answer or the timer has ended it.
class DownloadFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->DestroyWindow();
        // The hooks are global and one test's hook captures a local counter by reference, so it
        // must not outlive that test.
        GetInfoBrowserHooks() = {};
    }
    CDlgDownloadAttachFile& Open(UINT id, const std::string& fileName, bool ownConnection)
    {
        // The result of new is not kept: the constructor stores the dialog in m_dialog through the
        // address given, and the next line relies on that.
        new CDlgDownloadAttachFile(nullptr, &m_dialog, id);
        m_dialog->m_strFileName = fileName;
        m_dialog->m_bNoOwnConnection = ownConnection ? 0 : 1;
        EXPECT_TRUE(m_dialog->CreateAndShow());
        // A filled request of 420 bytes makes Request().empty() a sign that it has been sent.
        m_dialog->SetRequest(std::vector<uint8_t>(420, 1));
        return *m_dialog;
    }
    LRESULT Notify(int32_t kind, int32_t event = 0, const std::vector<uint8_t>* answer = nullptr)
    {
        CommNotify notify = answer ? CompleteNotify(*answer) : CommNotify{};
        // Set after the answer is wrapped, so kind and event override whatever it put there.
        // SendMessage returns after the handler has run, when m_dialog may already be null.
        notify.kind = kind;
        notify.event = event;
        return m_dialog->SendMessage(g_msgQuorCommData, 0, LPARAM(&notify));
    }
    std::string ProgressText() const { return m_dialog->m_progress.StatusText(); }

    CDlgDownloadAttachFile* m_dialog = nullptr;
};

TEST_F(DownloadFixture, WithAReaderTheRequestLeavesOnLoginWithoutOneOnDownload)
{
    // A reader for a.pdf is found, so login alone sends the request. For x.sh none is found and
    // the request stays until IDOK, which then also disables the button.
    Open(IDD_DOWNLOAD_ATTACHMENT, "a.pdf", false);
    EXPECT_EQ(m_dialog->m_bReaderFound, 1);
    Notify(kNotifyConnectStarted);
    EXPECT_EQ(ProgressText(), "建立链接...");
    EXPECT_TRUE(m_dialog->TimerRunning());
    Notify(kNotifyLoginAccepted);
    EXPECT_EQ(ProgressText(), "链接成功...");
    EXPECT_TRUE(m_dialog->Request().empty()) << "sent on login";
    EXPECT_TRUE(m_dialog->LoginRecord().password[0] == 0) << "the site password is not kept";
    m_dialog->DestroyWindow();

    Open(IDD_DOWNLOAD_ATTACHMENT, "x.sh", false);
    EXPECT_EQ(m_dialog->m_bReaderFound, 0);
    Notify(kNotifyLoginAccepted);
    EXPECT_FALSE(m_dialog->Request().empty()) << "waits for the user";
    EXPECT_TRUE(m_dialog->GetDlgItem(IDOK)->IsWindowEnabled());
    m_dialog->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(m_dialog->Request().empty());
    EXPECT_FALSE(m_dialog->GetDlgItem(IDOK)->IsWindowEnabled());
    Notify(kNotifyLoginRefused);
    EXPECT_EQ(ProgressText(), "链接错误...");
    Notify(kNotifyReceived, 99);
    EXPECT_EQ(ProgressText(), "接收数据(出错)...");
    Notify(kNotifyClosed);
    EXPECT_EQ(ProgressText(), "断开链接...");
    EXPECT_FALSE(m_dialog->TimerRunning());
}

TEST_F(DownloadFixture, AnswersForOthersWaitTheSilenceClosesAndTheAttachmentOpens)
{
    std::vector<std::string> opened;
    KxSetDesktopOpenHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Open(IDD_DOWNLOAD_ATTACHMENT, "a.pdf", true);
    const std::vector<uint8_t> other = InfoAnswerBytes(0x0507, 0, m_dialog->RequesterKey() + 1, "%PDF");
    Notify(kNotifyReceived, 4, &other);
    ASSERT_NE(m_dialog, nullptr) << "another requester's answer leaves it open";
    // The key is read while the dialog still exists, since the matching answer closes it and nulls
    // m_dialog.
    const std::vector<uint8_t> mine = InfoAnswerBytes(0x0507, 0, m_dialog->RequesterKey(), "%PDF");
    Notify(kNotifyReceived, 4, &mine);
    EXPECT_EQ(m_dialog, nullptr) << "opened and closed";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find(".pdf"), std::string::npos);

    Open(IDD_DOWNLOAD_ATTACHMENT, "b.pdf", true);
    // IDOK sets the answer timer going. The WM_TIMER sent below carries the dialog's address as
    // its id, so the test need not sit through the wait.
    m_dialog->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_dialog->TimerRunning());
    // Thirty seconds of silence: the answer timer fires.
    m_dialog->SendMessage(WM_TIMER, WPARAM(m_dialog), 0);
    EXPECT_EQ(m_dialog, nullptr);
    // The handler refers to the local opened list and TearDown does not clear it, so it is removed
    // here.
    KxSetDesktopOpenHandler(nullptr);
}

TEST_F(DownloadFixture, AColumnAnswerWithoutTheCodeOpensNothingAndCloses)
{
    int pages = 0;
    GetInfoBrowserHooks().showInfoTreePage = [&pages](const std::string&, const std::vector<uint8_t>&,
                                                      const std::string&, const std::string&, const std::string&,
                                                      const std::string&) { ++pages; };
    // Builds an answer with a single entry titled by the argument, then writes the code at byte 8
    // and the index path at byte 32. Both writes go into existing bytes, so the answer has to be
    // built first.
    const auto columnAnswer = [](const char* title) {
        const InfoRecord entry = PlainEntry(20240102, 1, title);
        std::vector<uint8_t> answer = InfoAnswerBytes(
            0x0502, uint8_t(AdvanceRequestSerial(0)), 0,
            std::string(reinterpret_cast<const char*>(&entry), sizeof entry));
        kx::WriteAt(answer.data(), 8, Code(0x1101, "600000"));
        const std::string path = JoinInfoKey(kSpecialKeyFormat, "栏目", "V", "infopath.ini");
        std::memcpy(answer.data() + 32, path.data(), path.size());
        return answer;
    };
    Open(IDD_DOWNLOAD_COLUMN, "栏目", false);
    const std::vector<uint8_t> without = columnAnswer("别的公司");
    Notify(kNotifyReceived, 4, &without);
    EXPECT_EQ(m_dialog, nullptr);
    EXPECT_EQ(pages, 0);

    Open(IDD_DOWNLOAD_COLUMN, "栏目", false);
    // This title begins with 600000, the code in the answer, so the page hook runs once; the title
    // before lacked it, and the dialog closed without a page.
    const std::vector<uint8_t> with = columnAnswer("600000蒲帆银行");
    Notify(kNotifyReceived, 4, &with);
    EXPECT_EQ(m_dialog, nullptr);
    EXPECT_EQ(pages, 1);
}

TEST_F(DownloadFixture, ProgressMessageStartsARangeAndResetsWhenDone)
{
    Open(IDD_DOWNLOAD_COLUMN, "x", false);
    // The flag lives outside the dialog, so an earlier run could leave it set.
    DownloadProgressStarted() = 0;
    // The pair is total and position: 100 of 500 opens a range, 500 of 500 ends it and clears the
    // flag.
    const int32_t first[2] = {500, 100};
    EXPECT_EQ(m_dialog->SendMessage(g_msgQuorCommData, 144, LPARAM(first)), 1);
    EXPECT_EQ(DownloadProgressStarted(), 1);
    const int32_t done[2] = {500, 500};
    m_dialog->SendMessage(g_msgQuorCommData, 144, LPARAM(done));
    EXPECT_EQ(DownloadProgressStarted(), 0) << "the next message starts a new range";
    EXPECT_EQ(m_dialog->m_progress.GetPos(), 500);
    EXPECT_EQ(m_dialog->SendMessage(g_msgQuorCommData, 144, 0), 1);
    EXPECT_EQ(m_dialog->SendMessage(InfoClickUrlMessage(), 0, LPARAM("http://x/")), 1);
}

}  // namespace
