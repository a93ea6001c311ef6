// The ticker and the commentary window against a loopback quote server
// through the real communication library. A page-frame stand-in does what
// the page frame does with complete answers: the store files them, pushed
// commentary goes to the commentary window and every answer is broadcast to
// the ticker; a main-window stand-in answers the ticker's questions as the
// page frame does.
#include "TickerTestSupport.h"

#include <BlockLists.h>
#include <CommDataManager.h>
#include <CommentaryEntry.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <DynNewsWnd.h>
#include <GuiTestSupport.h>
#include <InfoFiles.h>
#include <InfoPath.h>
#include <KxFloatWnd.h>
#include <LocalDataFile.h>
#include <ManualCommTimers.h>
#include <PublicData.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <SettingsFiles.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TickerHostAnswers.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>

using namespace std::chrono_literals;

namespace {

// Must match the key written to the server settings in the test, from which the commentary window
// takes its caption.
constexpr uint16_t kCommentaryChannel = 7;
const char kBlockName[] = "行情测试";

// The main window: "Compile Data" goes to the page frame's ticker answers.
class MainWindowStandIn : public CWnd {
public:
    // The window is not shown; it exists to have a handle that the ticker can send its questions
    // to.
    BOOL Make() { return CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0); }

protected:
    // The answer starts at 0, so that is what the ticker gets if the request is not answered.
    LRESULT OnCompileData(WPARAM code, LPARAM argument)
    {
        LRESULT answer = 0;
        AnswerTickerHostRequest(code, argument, answer);
        return answer;
    }
    DECLARE_MESSAGE_MAP()
};

// The message number is assigned at run time by registration, so the map entry refers to the
// variable that holds it.
BEGIN_MESSAGE_MAP(MainWindowStandIn, CWnd)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &MainWindowStandIn::OnCompileData)
END_MESSAGE_MAP()

class PageFrameRouting : public CommNotifyReceiver {
public:
    // Counts logins and passes complete answers on in a fixed order: the store first, then the
    // commentary window, then the ticker. The answer count rises last, so a test that waits for it
    // finds the work of that answer done.
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        // The length of at least 2 is needed because the answer's type is read from its first two
        // bytes.
        if (notify->kind != kNotifyReceived || notify->event != kEventComplete || !notify->data ||
            notify->currentLength < 2)
            return 0;
        const auto* answer = static_cast<const uint8_t*>(notify->data);
        const size_t length = size_t(notify->currentLength);
        SaveInformationAnswer(answer, length);
        if (kx::ReadAt<uint16_t>(answer, 0) == kCommentaryPushType)
            HandOverCommentaryPush(frame, answer, length);
        // The ticker gets the whole notification, not just the bytes of the answer.
        if (ticker)
            ticker->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(notify));
        ++answers;
        return 0;
    }
    int OnInfoNotify(WPARAM wParam, CommNotify* notify) override { return OnQuoteNotify(wParam, notify); }

    std::atomic<int> logins{0};
    std::atomic<int> answers{0};
    // Both pointers are borrowed and set by the test before the connection opens.
    CWnd* frame = nullptr;
    CDynNewsWnd* ticker = nullptr;
};

// Three Shanghai shares, previous close 10.00, and a block of them.
std::vector<StockCodeInfo*> MakeBlockOfThree()
{
    kxtest::InitMarketSpec shanghai;
    shanghai.name = "上海";
    shanghai.marketType = 0x1100;
    shanghai.subName = "上证A股";
    shanghai.subMarketType = 0x1101;
    shanghai.codes = {"600000", "600016", "601318"};
    shanghai.names = {"蒲帆银行", "茂森银行", "中冠普安"};
    const std::string init = kxtest::InitAnswer({shanghai});
    // Drops markets left by earlier tests, so the three shares below are found in the market
    // applied here.
    ReleaseAllMarkets();
    MarketRecord* market = nullptr;
    // Applies the market block that begins 20 bytes into the answer.
    EXPECT_EQ(ApplyMarketBlock(reinterpret_cast<const uint8_t*>(init.data()) + 20, 3, &market, nullptr, true), 1);
    if (market)
        market->subMarkets[0].priceUnit = 100;  // prices in fen
    std::vector<StockCodeInfo*> members;
    for (const std::string& code : shanghai.codes) {
        StockCode key{};
        key.marketType = 0x1101;
        std::memcpy(key.code, code.data(), 6);
        // The pointers lead into the market's own records and must not be used after
        // ReleaseAllMarkets.
        members.push_back(GetStock(&key, false));
    }
    GetPublicData()->InitSettingsSchema();
    // The block folder has to exist before the block is saved into it.
    EnsureDirectory(GetBlockFolder(), true);
    EXPECT_NE(GetPublicData()->SaveBlock(kBlockName, kSaveStockList, nullptr, &members, "", 0), 0);
    return members;
}

// A reverse index answer of the intraday information path (requester key
// 0x0502) listing the titles, each a minute later than the one before.
std::string AnnouncementIndex(const std::vector<std::string>& titles)
{
    // The header takes 420 bytes. Its last four, at offset 416, hold the length of the data that
    // follows, so they are written once the entries have been added.
    std::string answer(420, '\0');
    kx::WriteAt<uint16_t>(answer.data(), 0, 0x0502);
    kx::WriteAt<uint32_t>(answer.data(), 4, 0x0502);
    const std::string key = std::string(GetInfoKindKeyFormat(96)) + "; ; ;infopath.ini";
    std::memcpy(answer.data() + 32, key.data(), key.size());
    std::string data(16, '\0');
    std::memcpy(data.data(), "kxinfo", 6);
    int32_t time = 93000;
    for (const std::string& title : titles) {
        InfoRecord entry{};
        entry.SetInt32(3, 20261217);
        // Times are written as HHMMSS, so adding 100 is one minute: the first title gets 93100,
        // the second 93200. This holds for up to 29 titles; one more would reach minute 60.
        entry.SetInt32(7, time += 100);
        // The entry starts zeroed, which supplies the terminator that this copy leaves out.
        std::memcpy(entry.TitleField(), title.data(), title.size());
        data.append(reinterpret_cast<const char*>(entry.bytes), sizeof entry.bytes);
    }
    kx::WriteAt<int32_t>(answer.data(), 416, int32_t(data.size()));
    return answer + data;
}

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

// Sends three answers one at a time, quotes, announcements and commentary, and checks what each
// changes before asking for the next. At the end a ticker without a server shows that the
// announcements were kept on disk.
TEST(TickerEndToEnd, QuotesAnnouncementsAndCommentaryFromTheServer)
{
    const std::vector<StockCodeInfo*> block = MakeBlockOfThree();
    ASSERT_EQ(block.size(), 3u);
    ASSERT_TRUE(block[0] && block[1] && block[2]);
    const std::string servers = GetSysPath(SysPathSetting) + "serversetting.ini";
    WritePrivateProfileString("实时解盘-263", "7", "早盘快评;1", servers.c_str());
    // Files from an earlier run would add to the records and entries counted below.
    kx::DeleteFilePath(GetAnnouncementsPath());
    kx::DeleteFilePath(CommentaryIndexPath("早盘快评"));

    QuoteAnswerBuilder quotes;
    // Prices are in fen against a previous close of 1000: one share up, one down and one
    // unchanged.
    quotes.Add(*block[0], 1052, 12000, 1060, 990).Add(*block[1], 985, 8000, 1010, 980).Add(*block[2], 1000, 500);
    CommentaryBuilder commentary;
    commentary.Add(20261217, 93005, "开盘", 0, "两市小幅高开。").Add(20261217, 100012, "午前点评", 1, "http://x/more");
    const std::vector<std::string> frames = {AsText(quotes.Answer()), AnnouncementIndex({"关于停牌的公告", "业绩预告"}),
                                             AsText(commentary.Answer(kCommentaryChannel))};
    // The test raises wanted to release the next frame, and the server thread compares it with the
    // number it has sent. Both variables are declared before the server because its thread uses
    // them by reference.
    std::atomic<size_t> wanted{0};
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        size_t sent = 0;
        while (!done) {
            // Takes in what the client sends, and its 30 ms limit keeps the loop coming back to
            // check wanted and done.
            c.readFrame(30ms);
            if (sent < wanted)
                c.sendFrame(frames[sent++]);
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    // With manual timers the connection does not start by itself; the test calls TimerProc below
    // to set it going.
    SetCommTimerService(&kxtest::ManualCommTimers());

    GetDynNewsSetting().SetDefaults();
    GetDynNewsSetting().flags |= kTickerBlockSource;
    kxtest::LoggingWnd status;
    ASSERT_TRUE(status.CreateAt(CRect(0, 0, 900, 22)));
    MainWindowStandIn main;
    ASSERT_TRUE(main.Make());
    CDynNewsWnd* ticker = CreateDynNewsWnd(&status, &main);
    ASSERT_NE(ticker, nullptr);
    GetDynNewsColumns() = {10047, 10049, 10050, 10057, 10051, 10070};
    // The block manager hands its choice over as the block's name.
    const std::string chosen = kBlockName;
    // SendMessage returns after the ticker has handled the name, so passing the address of a local
    // is enough.
    ticker->SendMessage(g_msgCompileData, 2, reinterpret_cast<LPARAM>(&chosen));
    ASSERT_EQ(ticker->Stocks().size(), 3u);
    // Finds the n-th quote item among news and announcements by its image. It searches afresh on
    // each call, so a list that changed with an answer does no harm. Too large an n throws and
    // fails the test.
    const auto quoteItem = [&](size_t n) -> TickerItem& {
        size_t seen = 0;
        for (const auto& item : ticker->Items())
            if (item->imageIndex == kTickerQuoteImage && seen++ == n)
                return *item;
        throw std::out_of_range("no such quote item");
    };
    EXPECT_EQ(quoteItem(2).title, "中冠普安");

    PageFrameRouting routing;
    kxtest::LoggingWnd frame;
    ASSERT_TRUE(frame.CreateAt(CRect(0, 0, 200, 100)));
    routing.frame = &frame;
    routing.ticker = ticker;
    std::vector<std::string> treePage;
    GetCommentaryServices().showTreePage = [&](CWnd*, const InfoMarkRecord* current,
                                               const std::vector<InfoMarkRecord>& records, const std::string& title) {
        treePage.push_back(title + "/" + std::to_string(records.size()) + "/" + (current ? current->record.Title() : ""));
    };
    {
        // The inner scope ends the routing window and the manager before the timer service they
        // run on is taken away.
        CCommDataManager manager;
        kxtest::CommRoutingWindow window(manager, routing);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        // Notifications arrive as window messages, so the test has to pump messages while it
        // waits.
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.logins == 1; }, 10000));

        wanted = 1;
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.answers >= 1; }, 5000));
        // 1052 fen is 10.52 and 52 above the close, which gives +0.52 and 52 / 1000 = 5.20
        // percent. The range from 990 to 1060 is 70, or 7.00 percent of the close. The sign in
        // front of a value follows the price change, also for the price itself and the volume.
        EXPECT_EQ(quoteItem(0).Value(10049), "+10.52");
        EXPECT_EQ(quoteItem(0).Value(10050), "+0.52");
        EXPECT_EQ(quoteItem(0).Value(10057), "+5.20");
        EXPECT_EQ(quoteItem(0).Value(10051), "+120");  // lots of 100
        EXPECT_EQ(quoteItem(0).Value(10070), "+7.00");
        EXPECT_EQ(quoteItem(1).Value(10049), "-9.85");
        EXPECT_EQ(quoteItem(1).Value(10050), "-0.15");
        // This share stands at its previous close of 1000, and a change of zero shows as a dash.
        EXPECT_EQ(quoteItem(2).Value(10050), " －");

        wanted = 2;
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.answers >= 2; }, 5000));
        ASSERT_EQ(ticker->Announcements().size(), 2u);
        // The index listed this title second, a minute later than the other, so it comes first
        // here.
        EXPECT_EQ(ticker->Announcements()[0].record.Title(), "业绩预告") << "newest first";
        // The records are on disk while the ticker that shows them is still alive.
        EXPECT_EQ(LoadAnnouncements().size(), 2u);

        wanted = 3;
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.answers >= 3; }, 5000));
        CKxFloatWnd* commentaryWindow = CommentaryWindowSlot();
        ASSERT_NE(commentaryWindow, nullptr);
        EXPECT_EQ(commentaryWindow->CaptionText(), "早盘快评");
        ASSERT_EQ(commentaryWindow->EntryCount(), 2);
        CRect line;
        commentaryWindow->List()->GetItemRect(1, &line);
        kxtest::Click(commentaryWindow->List()->m_hWnd, line.CenterPoint());
        EXPECT_EQ(treePage, (std::vector<std::string>{"早盘快评/2/午前点评"}));

        // Lets the server's loop end, so that its thread can finish after the connections close.
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    // The window is destroyed while the services are still set; their lambda refers to treePage in
    // this test.
    CommentaryWindowSlot()->DestroyWindow();
    GetCommentaryServices() = {};

    // A ticker made without a server lists the announcements kept on disk.
    DestroyDynNewsWnds();
    // The complement is an int, so it is cast back to the width of the flags.
    GetDynNewsSetting().flags &= uint16_t(~kTickerBlockSource);
    CDynNewsWnd* later = CreateDynNewsWnd(&status, nullptr);
    ASSERT_NE(later, nullptr);
    std::vector<std::string> announced;
    for (const auto& item : later->Items())
        if (item->kind == kTickerAnnouncementKind)
            announced.push_back(item->title);
    EXPECT_EQ(announced, (std::vector<std::string>{"业绩预告", "关于停牌的公告"}));
    DestroyDynNewsWnds();
    kx::DeleteFilePath(GetAnnouncementsPath());
    // Comes after the tickers are destroyed, since their stock lists point into these markets.
    ReleaseAllMarkets();
}
