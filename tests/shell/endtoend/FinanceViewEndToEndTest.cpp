// The financial-graphics page logged in to the loopback quote server: its
// finance request leaves through the page frame and the real communication
// library, and the server's answer fills the page.
#include "ShellTestSupport.h"

#include <GraphicFinanceView.h>
#include <KxChildFrame.h>
#include <ShellIds.h>

#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// The answer to a finance request: two report years of the stock.
std::string FinanceAnswer(const std::string& request)
{
    std::string answer(20, '\0');
    kx::WriteAt<uint16_t>(answer.data(), 0, 0x0802);
    answer[2] = request[2];
    answer.replace(4, 12, request.substr(4, 12));
    kx::WriteAt<uint16_t>(answer.data(), 16, 2);
    for (int32_t date : {20221231, 20231231}) {
        FinanceRecord record;
        record.date = date;
        for (float& value : record.values)
            value = float(date / 10000 - 2000) * 1.0e6f;
        answer.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    return answer;
}

TEST(FinanceViewEndToEnd, TheServersAnswerFillsThePage)
{
    ReleaseAllMarkets();
    std::atomic<bool> done{false};
    std::mutex lock;
    std::string request;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        c.sendFrame(kxtest::InitAnswer({{"上海", 0x1100, "上证A股", 0x1101, {"600000", "600001"}, {}, 1000}}));
        while (!done && !c.raw().peerClosed()) {
            auto frame = c.readFrame(50ms);
            if (!frame)
                continue;
            const std::string payload = kxtest::QuoteExpanded(*frame);
            if (payload.size() != sizeof(FinanceRequest) || kx::ReadAt<uint16_t>(payload.data(), 0) != 0x0802)
                continue;
            {
                std::lock_guard<std::mutex> guard(lock);
                request = payload;
            }
            c.sendFrame(FinanceAnswer(payload));
        }
    });
    struct StopServer {
        std::atomic<bool>& done;
        ~StopServer() { done = true; }
    } stopServer{done};
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* page = ActiveKxFrame(nullptr);
    ASSERT_NE(page, nullptr);
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '0'}};
    const auto loaded = [&] { return GetStock(&code, false) != nullptr; };
    ASSERT_TRUE(KxPumpMessagesUntil(loaded, 20000));

    auto* view = new CKxGraphicFinanceView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 600), page, 0, nullptr));
    page->AddPageView(view);
    view->SetStock(GetStock(&code, false), 0);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return view->GetRecords().size() == 2; }, 10000));
    {
        std::lock_guard<std::mutex> guard(lock);
        ASSERT_EQ(request.size(), 28u);
        EXPECT_EQ(std::memcmp(request.data() + 8, &code, sizeof code), 0);
        // The serial: the answer echoes the request's and the view takes only
        // its own, so the records above show it; the program-wide serial may
        // have moved on with other requests by now.
    }
    EXPECT_EQ(view->GetRecords()[1].date, 20231231);
    EXPECT_EQ(view->GetFigures()[0]->GetItemCount(), 2);

    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
