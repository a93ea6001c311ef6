// The information page against a loopback quote server through the real
// communication library: the page's index request reaches the server as
// built, the server's index answer makes the tabs, and the first tab's
// content request brings its text.
#include "ShellTestSupport.h"
#include "StocksTestSupport.h"

#include <InfoBrowserServices.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <InfoTextCtrl.h>
#include <InfoTreeDisp.h>
#include <NewsTreeCtrl.h>
#include <ViewInfo.h>

#include <ChildFrame.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <CompressedPacket.h>
#include <KxBaseView.h>
#include <KxDocTemplate.h>
#include <ManualCommTimers.h>
#include <QuorCoolTab.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <ShellIds.h>
#include <SysPath.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

using namespace std::chrono_literals;

namespace {

// A page frame whose requests go to the test's connection.
class ConnectedFrame : public CChildFrame {
    // The document template creates the frame from its runtime class, so the class needs dynamic
    // creation and cannot be given a connection through a constructor.
    DECLARE_DYNCREATE(ConnectedFrame)
public:
    // Static for that reason: the test sets it once the library has a connection and clears it
    // before the connections close.
    static inline CCommConnection* connection = nullptr;
    int SendDataRequest(const void* buffer, int length, int, int) override
    {
        // Without a connection nothing is sent and the result is 0.
        return connection ? connection->SendData(buffer, length) : 0;
    }
};
IMPLEMENT_DYNCREATE(ConnectedFrame, CChildFrame)

// Stands in for the page frame's broadcast: complete answers to the page.
class PageReceiver : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        // A login only raises the counter the test waits for. Answers pass on only when they are
        // received, complete and carry data, and only while a page is set.
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        else if (notify->kind == kNotifyReceived && notify->event == kEventComplete && notify->data && page)
            page->HandlePageData(0, notify);
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    // Atomic, so the count can be read in the wait condition whichever thread raises it.
    std::atomic<int> logins{0};
    // Not owned; the test sets it before the connection opens, so that no answer arrives without a
    // page.
    CViewInfo* page = nullptr;
};

// The titles of the index answer, in tab order. The count of five is expected again in both tests
// below.
const std::vector<std::string> kTitles = {"最新提示", "公司概况", "财务分析", "股东研究", "分红扩股"};

// Builds an index answer from the request it belongs to: a 420-byte header, a 16-byte data head
// beginning with kxinfo, then one record for each title.
std::string IndexAnswer(const std::string& request)
{
    std::string answer(420, '\0');
    // The first 16 bytes come back unchanged. They hold the request type at 0 and the requester
    // key at 4, by which the page knows its own answer.
    std::memcpy(answer.data(), request.data(), 16);
    // The key text stands at 36 in a request but at 32 in an answer, so it moves by four bytes.
    // Reading up to byte 164 is covered by the server's check for at least 420 bytes.
    std::memcpy(answer.data() + 32, request.data() + 36, 128);
    std::string data(16, '\0');
    std::memcpy(data.data(), "kxinfo", 6);
    for (const std::string& title : kTitles) {
        InfoRecord entry{};
        entry.SetInt32(3, 20240102);
        std::memcpy(entry.TitleField(), title.data(), title.size());
        entry.SetInt32(159, 64);
        data.append(reinterpret_cast<const char*>(entry.bytes), sizeof entry.bytes);
    }
    // The length at 416 counts only what follows the header: 16 bytes plus five records here.
    kx::WriteAt<int32_t>(answer.data(), 416, int32_t(data.size()));
    return answer + data;
}

// A content answer has the same header layout, but its key text stays empty and its data is the
// bare text, counted in bytes and without a terminating zero.
std::string ContentAnswer(const std::string& request, const std::string& text)
{
    std::string answer(420, '\0');
    std::memcpy(answer.data(), request.data(), 16);
    kx::WriteAt<int32_t>(answer.data(), 416, int32_t(text.size()));
    return answer + text;
}

TEST(InfoPageEndToEnd, IndexAndFirstContentFromTheServer)
{
    // An infopath.ini left from an earlier run is deleted, so the entry written next is the only
    // one for the vendor V.
    const std::string infopath = GetSysPath(SysPathSetting) + "infopath.ini";
    kx::DeleteFilePath(infopath);
    // The value holds two templates parted by a semicolon, first for the index, then for the
    // content. With the code 600000 in place of %s the index path becomes f10/600000.idx.
    WritePrivateProfileString("V", "上证F10资讯路径", "f10/%s.idx;f10/%s.txt", infopath.c_str());

    // The server's function captures these three by reference and runs on another thread, so they
    // are declared before the server and outlive it. The mutex guards the received list.
    std::mutex mutex;
    std::vector<std::string> received;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        // Reads wait only 50 ms, so the loop soon notices done even when no request comes.
        while (!done) {
            auto frame = c.readFrame(50ms);
            // The library sends large requests compressed.
            std::vector<uint8_t> expanded;
            // A packet that does not expand is kept as it came, so plain and compressed requests
            // are handled alike from here on.
            if (frame && ExpandCompressedPacket(reinterpret_cast<const uint8_t*>(frame->data()), frame->size(), expanded))
                frame = std::string(expanded.begin(), expanded.end());
            // No packet in time, or one shorter than a 420-byte information request, is passed
            // over; the offsets read below rely on this length.
            if (!frame || frame->size() < 420)
                continue;
            {
                std::lock_guard lock(mutex);
                received.push_back(*frame);
            }
            // 0x0502 asks for an index, 0x0503 for a content. Other types are recorded but get no
            // answer.
            const uint16_t type = kx::ReadAt<uint16_t>(frame->data(), 0);
            if (type == 0x0502)
                c.sendFrame(IndexAnswer(*frame));
            else if (type == 0x0503)
                c.sendFrame(ContentAnswer(*frame, "最新提示：本期无重大事项。"));
        }
    });
    // The server's thread ends before the server is joined, whatever fails.
    struct StopOnExit {
        std::atomic<bool>& done;
        // The object is declared after the server and so destroyed before it, which also holds
        // when an ASSERT leaves the test early.
        ~StopOnExit() { done = true; }
    } stopOnExit{done};
    // The server chose its port when it was created, so the settings can name it only now, and
    // must do so before the connections are opened.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    // V is the section written to infopath.ini above; the page finds its path templates under this
    // vendor.
    SetInfoVendor("V", false);

    kxshelltest::StartupRecord record;
    ResetClientStartupForTests();
    const StartupServices saved = CurrentStartupServices();
    CurrentStartupServices() = kxshelltest::RecordingStartupServices(record);
    const ViewHostHooks savedHooks = GetViewHostHooks();
    // The library's timers now fire only by hand, which is why TimerProc is called directly
    // further down.
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        // The inner block ends the program, window and connections before the global services and
        // hooks are put back.
        kxshelltest::ProgramUnderTest program([](CKxControlApp& app) {
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(
                28491, IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(ConnectedFrame), RUNTIME_CLASS(CViewInfo)));
        });
        // The market holds just the one security that the page is about to show.
        ApplyFreshBlock(ShanghaiBlock(20240102, {{"600000", "蒲帆银行", 0x1101}}));
        CKxChildFrame* frame = shellpages::OpenPageByType(28491, TRUE);
        ASSERT_NE(frame, nullptr);
        auto* page = dynamic_cast<CViewInfo*>(frame->GetMainView());
        ASSERT_NE(page, nullptr);
        // Names this frame as the active one whatever window has the focus during the test.
        GetViewHostHooks().activeChildFrame = [frame] { return static_cast<CWnd*>(frame); };

        // The window refers to both connections and receiver, so they come first and are destroyed
        // after it.
        CCommDataManager connections;
        PageReceiver receiver;
        receiver.page = page;
        kxtest::CommRoutingWindow window(connections, receiver);
        // Only the first market is switched on, hence exactly one connection.
        ASSERT_EQ(
            connections.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
            1);
        CommThreadData* entry = nullptr;
        ConnectedFrame::connection = connections.GetConnection(1, &entry);
        ASSERT_NE(ConnectedFrame::connection, nullptr) << "the library did not load";
        // One timer tick by hand, with the connection's entry passed as the timer id, moves the
        // login along. The wait after it pumps messages for at most ten seconds.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        // Zeroed first, so only the page numbers 80 and 96 and the security are set.
        PageItem item{};
        item.value0 = 80;
        item.value1 = 96;
        item.code = MakeCode(0x1101, "600000");
        page->SetPageItem(&item);
        // Sends the index request only. The content request follows from the page itself when the
        // index answer arrives during the pumping below, so text in the view proves both round
        // trips.
        page->RequestAll();
        EXPECT_TRUE(KxPumpMessagesUntil(
            [&] {
                std::string text;
                page->GetTextView()->GetWindowText(text);
                return !text.empty();
            },
            10000));
        EXPECT_EQ(page->GetIndexStrip()->GetItemCount(), 5);
        std::string text;
        page->GetTextView()->GetWindowText(text);
        EXPECT_EQ(text, "最新提示：本期无重大事项。");

        {
            std::lock_guard lock(mutex);
            // At least two, because the page may send more; the first two must be the index and
            // then the content request.
            ASSERT_GE(received.size(), 2u);
            const std::string& index = received[0];
            EXPECT_EQ(kx::ReadAt<uint16_t>(index.data(), 0), 0x0502);
            EXPECT_EQ(uint8_t(index[3]), 4);
            EXPECT_EQ(kx::ReadAt<uint16_t>(index.data(), 16), 50);
            EXPECT_EQ(kx::ReadAt<uint32_t>(index.data(), 4), page->RequesterKey());
            // The key text keeps its %s and names the file, while the path at 228 has the code
            // already filled in. The one names the setting, the other the server's file.
            EXPECT_STREQ(index.data() + 36, "%sF10资讯路径; ; ;infopath.ini");
            EXPECT_STREQ(index.data() + 228, "f10/600000.idx");
            EXPECT_EQ(kx::ReadAt<uint16_t>(received[1].data(), 0), 0x0503);
        }
        done = true;
        // The pointer belongs to the connections, so the frame lets go of it before they are
        // closed.
        ConnectedFrame::connection = nullptr;
        connections.CloseAll();
    }
    SetCommTimerService(nullptr);
    GetViewHostHooks() = savedHooks;
    CurrentStartupServices() = saved;
    SetInfoVendor("", false);
}

// A column item of the information tree: its index request through the real
// library to the loopback server, and the answer listed in the tree page.
class TreePageReceiver : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        // Works like the page receiver above, but for the tree page: answers that come while page
        // is null are dropped.
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        else if (notify->kind == kNotifyReceived && notify->event == kEventComplete && notify->data && page)
            page->HandlePageData(0, notify);
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    std::atomic<int> logins{0};
    // Null until the item has been opened, because the tree page to receive the answer is found
    // only then.
    CInfoTreeDisp* page = nullptr;
};

TEST(InfoTreeEndToEnd, AColumnItemListsItsIndexInTheTreePage)
{
    const std::string infoTree = GetSysPath(SysPathSetting) + "InfoTree.ini";
    // The item 最新资讯 stands under the section 公司新闻. Its value again gives the index path first and
    // the content template second; this index path has no %s and is asked for as written.
    WritePrivateProfileString("公司新闻", "最新资讯", "idx/news.txt;c/%s", infoTree.c_str());
    std::mutex mutex;
    std::vector<std::string> received;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            auto frame = c.readFrame(50ms);
            std::vector<uint8_t> expanded;
            if (frame && ExpandCompressedPacket(reinterpret_cast<const uint8_t*>(frame->data()), frame->size(), expanded))
                frame = std::string(expanded.begin(), expanded.end());
            if (!frame || frame->size() < 420)
                continue;
            {
                std::lock_guard lock(mutex);
                received.push_back(*frame);
            }
            // Only index requests are answered. Anything else the page sends is recorded and left
            // open, since the list needs no content.
            if (kx::ReadAt<uint16_t>(frame->data(), 0) == 0x0502)
                c.sendFrame(IndexAnswer(*frame));
        }
    });
    struct StopOnExit {
        std::atomic<bool>& done;
        // Ends the server's loop before the server itself is destroyed, as in the test above.
        ~StopOnExit() { done = true; }
    } stopOnExit{done};
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};

    kxshelltest::StartupRecord record;
    ResetClientStartupForTests();
    const StartupServices saved = CurrentStartupServices();
    CurrentStartupServices() = kxshelltest::RecordingStartupServices(record);
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        kxshelltest::ProgramUnderTest program([](CKxControlApp& app) {
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(kInfoTreePageType, IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc),
                                                                       RUNTIME_CLASS(ConnectedFrame), RUNTIME_CLASS(CInfoTreeDisp)));
        });
        ConnectInfoTreeServices();
        // Set after ConnectInfoTreeServices, so that the tree's requests take the test's
        // connection instead of what was connected there.
        GetInfoBrowserHooks().sendServerRequest = [](const void* packet, int length, int, int) {
            return ConnectedFrame::connection ? ConnectedFrame::connection->SendData(packet, length) : 0;
        };
        CCommDataManager connections;
        TreePageReceiver receiver;
        kxtest::CommRoutingWindow window(connections, receiver);
        ASSERT_EQ(
            connections.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
            1);
        CommThreadData* entry = nullptr;
        ConnectedFrame::connection = connections.GetConnection(1, &entry);
        ASSERT_NE(ConnectedFrame::connection, nullptr) << "the library did not load";
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        // The tree control needs a parent; a plain popup window stands in for the bar.
        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, nullptr, "bar", WS_POPUP, CRect(0, 0, 200, 300), nullptr, 0));
        CNewsTreeCtrl tree;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &host, 1));
        HTREEITEM item = tree.InsertItem("最新资讯");
        // The node carries the section and the value, the tree item gives the name. Together they
        // make the key text checked at the end: 公司新闻;最新资讯;InfoTree.ini.
        tree.AttachNode(item, MakeTreeFileNode("公司新闻", "idx/news.txt;c/%s"));
        ASSERT_NE(shellpages::OpenPageByType(kInfoTreePageType, TRUE), nullptr);  // the program always has a page
        tree.OpenItem(item);
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        ASSERT_NE(frame, nullptr);
        // Opening the item has made the tree page current. The receiver gets it before messages
        // are pumped again, because it would drop an answer that came without a page.
        receiver.page = dynamic_cast<CInfoTreeDisp*>(frame->GetCurrentCutPage());
        ASSERT_NE(receiver.page, nullptr);
        CDlgKxInfoDataBrowse* browser = receiver.page->GetBrowser();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return browser->m_list.GetItemCount() > 0; }, 10000));
        // At least the five titles sent; the check leaves room for further rows.
        EXPECT_GE(browser->m_list.GetItemCount(), int(kTitles.size()));
        {
            std::lock_guard lock(mutex);
            ASSERT_GE(received.size(), 1u);
            const std::string& index = received[0];
            EXPECT_EQ(kx::ReadAt<uint16_t>(index.data(), 0), 0x0502);
            EXPECT_EQ(uint8_t(index[3]), 4);
            // The request must carry the tree page's own key, because the answer echoes it and is
            // matched by it.
            EXPECT_EQ(kx::ReadAt<uint32_t>(index.data(), 4), receiver.page->RequesterKey());
            EXPECT_STREQ(index.data() + 36, "%s特色资讯路径;公司新闻;最新资讯;InfoTree.ini");
        }
        // The host goes while the program still runs, and the server's loop is told to end before
        // the connection closes.
        host.DestroyWindow();
        done = true;
        ConnectedFrame::connection = nullptr;
        connections.CloseAll();
    }
    // The hooks are global and hold functions of this test, so both sets are emptied for the tests
    // that follow.
    GetInfoBrowserHooks() = {};
    GetNewsTreeHooks() = {};
    SetCommTimerService(nullptr);
    CurrentStartupServices() = saved;
}

}  // namespace
