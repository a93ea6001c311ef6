// A column's index fetched through the real communication library from the
// loopback quote server opens in the browser; a click on the second row
// sends the content request and the reading record that the server checks,
// and the answered content lands in html\ and shows below the list.
#include "InfoBrowserTestSupport.h"
#include "InfoTestSupport.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <DlgKxInfoDataBrowse.h>
#include <InfoAnswer.h>
#include <InfoBrowserServices.h>
#include <InfoFiles.h>
#include <InfoHelpers.h>
#include <InfoPath.h>
#include <InfoUserRights.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RequestBatch.h>
#include <StockLookups.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

// This text is the ini key below, part of the index request and part2 of the list request. The
// content request's path text is compared with a key joined from it at the end, so all these uses
// must agree.
constexpr const char* kColumnName = "公司新闻";

// The page frame's part: logins counted, complete answers kept or handed on.
class FrameReceiver : public CommNotifyReceiver {
public:
    // A received notify that is not complete, or has no data, changes nothing here. The test's
    // wait conditions read these fields without a lock, unlike the request lists that the server's
    // callback fills.
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        else if (notify->kind == kNotifyReceived && notify->event == kEventComplete && notify->data) {
            const auto* bytes = static_cast<const uint8_t*>(notify->data);
            if (kx::ReadAt<uint16_t>(bytes, 0) == infoanswer::kColumnIndexType) {
                InfoRecordList records;
                // The records are copied by value into index, so they outlive the local list; the
                // browser is later given pointers to these copies.
                if (OnInfoPathAnswer(101, notify, &records, nullptr))
                    for (const auto& record : records)
                        index.push_back(*record);
            }
            // The page frame keeps information answers in the local store.
            SaveInformationAnswer(bytes, size_t(notify->currentLength));
            // Handing on comes after the save, so by the time the browser sees an answer it is
            // already in the store. The last part of the test relies on that when the content is
            // asked for again without a server.
            ForwardCommData(LPARAM(notify), true);
            ++answers;
        }
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }

    int logins = 0;
    int answers = 0;
    std::vector<InfoRecord> index;
};

// Service 61 and index number 88 of the second entry come back in the reading record, where the
// test looks for them.
std::string IndexData()
{
    const InfoRecord entries[] = {
        MineEntry(
            {.date = 20240103, .time = 90000, .title = "第一条", .service = 61, .author = "甲", .source = "甲报"}),
        MineEntry({.date = 20240102,
                   .time = 90000,
                   .title = "第二条",
                   .service = 61,
                   .author = "乙",
                   .source = "乙报",
                   .indexNumber = 88}),
    };
    // The explicit length matters: records are raw bytes that may hold zeros, and a plain C string
    // conversion would stop at the first one.
    return std::string(reinterpret_cast<const char*>(entries), sizeof entries);
}

// The server's answer to an information request: the request's head, its
// path text, title and remote path four bytes earlier, the data behind.
std::string AnswerTo(const std::string& request, const std::string& data)
{
    // The head is 420 bytes. Copying the first 16 bytes of the request returns its type, serial
    // and requester key unchanged, which lets the library side match the answer to its request.
    std::string answer(420, '\0');
    std::memcpy(answer.data(), request.data(), 16);
    // Request bytes 36 to 419 land at 32 to 415, so the title at 164 moves to 160. That leaves
    // bytes 416 to 419 for the data length, and the data starts at 420.
    std::memcpy(answer.data() + 32, request.data() + 36, 384);
    kx::WriteAt(answer.data(), 416, int32_t(data.size()));
    return answer + data;
}

TEST(InfoBrowserEndToEnd, IndexContentAndReadingRecordThroughTheLibrary)
{
    // The server's callback refers to these four locals. They are declared before the server
    // because locals are destroyed in reverse order, so the server goes first.
    std::mutex mutex;
    std::vector<std::string> contentRequests;
    std::vector<std::string> readingRecords;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            // The short wait lets the loop look at done about every 50 ms while no frame comes. An
            // empty result is just a timeout and the loop goes on.
            auto frame = c.readFrame(50ms);
            if (!frame || frame->size() < 24)
                continue;
            // The library sends requests over 148 bytes compressed.
            *frame = kxtest::QuoteExpanded(*frame);
            const uint16_t type = kx::ReadAt<uint16_t>(frame->data(), 0);
            if (type == infoanswer::kColumnIndexType)
                c.sendFrame(AnswerTo(*frame, IndexData()));
            else if (type == infoanswer::kContentType) {
                // The test body reads the same lists while the server is still running, so both
                // sides take this mutex.
                std::lock_guard lock(mutex);
                contentRequests.push_back(*frame);
                // The answer is built from the title in the request, so the text shown proves
                // which row was asked for: the second row gives "<p>第二条的正文</p>" and a line end.
                const std::string title(frame->data() + 164);
                c.sendFrame(AnswerTo(*frame, "<p>" + title + "的正文</p>\r\n"));
            } else if (type == 0x0C0A) {
                std::lock_guard lock(mutex);
                readingRecords.push_back(*frame);
            }
        }
    });
    // The port is known only once the server exists, and the login record filled below has to name
    // it, so the settings are written between the two.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    WritePrivateProfileString("V", kColumnName, "idx/news.lst;c/%s;html",
                              (GetSysPath(SysPathSetting) + "infopath.ini").c_str());
    ProgramSiteRecord() = SiteCommonRecord{};
    ExplicitLogin login{};
    ASSERT_TRUE(FillSiteLoginRecord(login));
    EXPECT_EQ(login.port, server.port());
    EXPECT_STREQ(login.address, kxtest::QuoteServer::address());
    // With manual timers nothing fires by itself; the test calls TimerProc once, below, to start
    // the login. The service is global and is taken back after the block.
    SetCommTimerService(&kxtest::ManualCommTimers());
    GetInfoUserRights() = {};
    GetInfoUserRights().userName = "e2e";
    GetInfoUserRights().readingRecords = 1;
    // Content files are numbered from 0 after this, which makes the names below predictable: 0.htm
    // for the row the browser selects itself, 1.htm for the click, 2.htm for the reopening.
    ResetContentFileCounter();

    std::string shownFile;
    std::string shownText;
    {
        // The frame refers to the manager and the receiver, so it is declared last and destroyed
        // first.
        CCommDataManager manager;
        FrameReceiver receiver;
        kxtest::CommRoutingWindow frame(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(frame.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        CommThreadData::TimerProc(frame.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        InfoBrowserHooks& hooks = GetInfoBrowserHooks();
        // The hooks capture locals of this block by reference, so they are good only until its end
        // and are reset right after it.
        hooks.activePageFrame = [&frame] { return &frame; };
        bool serverGone = false;
        hooks.sendServerRequest = [&manager, &serverGone](const void* packet, int length, int, int) {
            // The answer is delivered inside this very call, while the local bytes are still
            // alive. The result is 0 because nothing went to a server, even if the store had an
            // answer.
            if (serverGone) {
                // No server takes it: the local data session answers from the store.
                std::vector<uint8_t> local = BuildInfoAnswer(static_cast<const uint8_t*>(packet), size_t(length));
                CommNotify notify = CompleteNotify(local);
                if (!local.empty())
                    ForwardCommData(LPARAM(&notify), false);
                return 0;
            }
            CCommConnection* connection = manager.FindLiveConnection(1);
            return connection && connection->SendData(packet, length) > 0 ? 1 : 0;
        };

        RegisterPudongBank();
        const StockCode code = PudongBankCode();
        const StockCodeInfo* stock = GetStockInfoByCode(&code, true);
        ASSERT_NE(stock, nullptr);
        const std::vector<uint8_t> indexRequest = BuildInfoRequest(
            &code, uint8_t(AdvanceRequestSerial(1)), infoanswer::kColumnIndexType, kSpecialKeyFormat, 0, nullptr,
            kColumnName, "V", "infopath.ini");
        ASSERT_FALSE(indexRequest.empty());
        ASSERT_EQ(hooks.sendServerRequest(indexRequest.data(), int(indexRequest.size()), 1, 1), 1);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.index.size() == 2; }, 5000));

        // These point into receiver.index, so they hold only as long as nothing more is appended
        // to it; the wait above makes sure both records have arrived first.
        std::vector<const InfoRecord*> entries{&receiver.index[0], &receiver.index[1]};
        InfoListRequest request;
        // With this key the browser selects the first row after sorting on its own, which is why
        // content arrives before any click.
        request.pathKey = kSpecialKeyFormat;
        request.entries = &entries;
        request.stock = stock;
        request.part2 = kColumnName;
        request.part3 = "V";
        request.part4 = "infopath.ini";
        CDlgKxInfoDataBrowse* browser = ShowInfoMineBrowser(&frame, request);
        ASSERT_NE(browser, nullptr);
        ASSERT_EQ(browser->m_list.GetItemCount(), 2);
        std::string caption;
        browser->GetWindowText(caption);
        EXPECT_EQ(caption, "蒲帆银行-信息地雷");
        EXPECT_EQ(browser->m_list.GetItemText(1, 1), "乙");
        EXPECT_EQ(browser->m_list.GetItemText(1, 2), "乙报");
        // The first row was selected by the browser itself: its content comes, no reading record.
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return !browser->m_pContent->CurrentAddress().empty(); }, 5000));

        // The old row is cleared and the mark moved before row 1 is selected, so mark and
        // selection agree when the browser hears of the change.
        browser->m_list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
        browser->m_list.SetSelectionMark(1);
        browser->m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        const std::string second = GetSysPath(SysPathHtml) + "1.htm";
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return browser->m_pContent->CurrentAddress() == second; }, 5000));
        // The content answer and the reading record travel separately, so a shown page does not
        // prove that the record has reached the server; it gets its own wait.
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] {
                std::lock_guard lock(mutex);
                return !readingRecords.empty();
            },
            5000));
        bool pageText = false;
        browser->m_pContent->GetPageText(shownText, pageText);
        shownFile = ReadBytes(second);

        // The server goes; the same row opened again is answered from the store.
        done = true;
        serverGone = true;
        // Row 1 is still selected from the click. Clearing it first makes the next call a real
        // change of state, which is what opens the row again.
        browser->m_list.SetItemState(1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        browser->m_list.SetSelectionMark(1);
        browser->m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        KxPumpPendingMessages();
        std::string storedText;
        browser->m_pContent->GetPageText(storedText, pageText);
        EXPECT_EQ(browser->m_pContent->CurrentAddress(), GetSysPath(SysPathHtml) + "2.htm");
        EXPECT_EQ(storedText, shownFile) << "the store answers the same content";
        browser->DestroyWindow();
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    GetInfoBrowserHooks() = {};

    // The server ended its data with a line end; the file and the page are expected without it.
    EXPECT_EQ(shownFile, "<p>第二条的正文</p>");
    EXPECT_EQ(shownText, shownFile);
    std::lock_guard lock(mutex);
    // One request for the row the browser selected and one for the click. The reopening was
    // answered locally, so there is no third.
    ASSERT_EQ(contentRequests.size(), 2u);
    EXPECT_EQ(std::string(contentRequests[1].data() + 164), "第二条");
    EXPECT_EQ(std::string(contentRequests[1].data() + 36),
              JoinInfoKey(kSpecialKeyFormat, kColumnName, "V", "infopath.ini"));
    ASSERT_EQ(readingRecords.size(), 1u);
    const std::string& record = readingRecords[0];
    EXPECT_EQ(kx::ReadAt<uint32_t>(record.data(), 4), 0u) << "key 0: nobody waits for an answer";
    EXPECT_EQ(kx::ReadAt<int16_t>(record.data(), 24 + 4), 20096);
    // The literal is split after \x01 because a hex escape takes every hex digit that follows;
    // unsplit, "\x0188" would be read as one escape. The fields are index number, date, service
    // and title.
    EXPECT_NE(record.find("\x01" "88\x01" "20240102\x01" "61\x01第二条\x01"), std::string::npos);
}

}  // namespace
