// The A/B/H linkage window opened from the page frame's menu command: its
// quote request reaches the loopback quote server through the real
// communication library and the server's answer fills the price column.
#include "MenuWalk.h"
#include "ShellTestSupport.h"

#include <DlgUniteAnalysis.h>
#include <FrameSeams.h>
#include <KxChildFrame.h>
#include <SharedWindows.h>
#include <ShellIds.h>

#include <CommDataManager.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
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

// The test's own checks show the layout: one company's code at 20, the next 24 bytes on at 44, and
// eight zero bytes from 68, which ends the request at 28 + 48 = 76.
constexpr size_t kTwoCompanyRequest = 28 + 24 * 2;

// The quote table answer: the request's head, then one stock record (32
// bytes and a 112-byte body) per A share with its latest price at 44 (the
// initialisation answer's market leaves prices undivided).
std::string QuoteTableAnswer(const std::string& request)
{
    // Copying the first 16 bytes returns the request's serial, at byte 2, to the dialog. The four
    // added bytes hold the record count at 16, so the records start at 20.
    std::string answer = request.substr(0, 16) + std::string(4, '\0');
    const std::pair<const char*, int32_t> prices[] = {{"600600", 4567}, {"600000", 1025}};
    kx::WriteAt<uint16_t>(answer.data(), 16, uint16_t(std::size(prices)));
    // Each record is 144 bytes, so the two make an answer of 20 + 2 * 144 = 308 bytes. Offset 44
    // counts from the record's start, which is 12 bytes into its body.
    for (const auto& [code, latest] : prices) {
        std::string record(32 + 112, '\0');
        kx::WriteAt<uint16_t>(record.data(), 0, 0x1101);
        std::memcpy(record.data() + 2, code, 6);
        kx::WriteAt<int32_t>(record.data(), 44, latest);
        answer += record;
    }
    return answer;
}

TEST(LinkageEndToEnd, TheServersQuotesFillThePriceColumn)
{
    ReleaseAllMarkets();
    kxshelltest::ProgramFolderReset folders;
    std::atomic<bool> done{false};
    std::mutex lock;
    std::string request;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        // This supplies the codes that the wait for loaded looks up; without them GetStock would
        // have no 600600 to find.
        c.sendFrame(kxtest::InitAnswer({{"上海", 0x1100, "上证A股", 0x1101, {"600000", "600600"}, {}, 1000}}));
        while (!done && !c.raw().peerClosed()) {
            auto frame = c.readFrame(50ms);
            if (!frame)
                continue;
            const std::string payload = kxtest::QuoteExpanded(*frame);
            // The size is compared first, so a payload too short to hold a type is never read. A
            // table request for another number of companies is passed over too, and gets no
            // answer.
            if (payload.size() != kTwoCompanyRequest || kx::ReadAt<uint16_t>(payload.data(), 0) != 0x0201)
                continue;
            {
                std::lock_guard<std::mutex> guard(lock);
                request = payload;
            }
            // The request is stored before the answer goes out, so once a price shows in the list
            // the test can rely on finding the request. The lock is already released here and is
            // not held during the send.
            c.sendFrame(QuoteTableAnswer(payload));
        }
    });
    // Locals are destroyed in reverse order, so this object, declared after the server, sets done
    // before the server's destructor runs, also when an ASSERT leaves the test early.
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
    const StockCode code{0x1101, {'6', '0', '0', '6', '0', '0'}};
    // The codes and a live quote connection: a request sent before the login is not answered.
    const auto loaded = [&] {
        return GetStock(&code, false) != nullptr && GetCommDataManager().FindLiveConnection(1) != nullptr;
    };
    ASSERT_TRUE(KxPumpMessagesUntil(loaded, 20000));
    // 4353 is 0x1101 in decimal, the sub-market of the initialisation answer. Section 0 becomes
    // row 0 (600600, 4567.00) and section 1 row 1 (600000, 1025.00), so the order here decides the
    // rows checked below.
    ASSERT_TRUE(kx::ReplaceFileAtomically(GetSysPath(SysPathSetting) + "UniteAnalyseStock.ini",
                                          "[0]\r\nA-Type=4353\r\nA-Code=600600\r\n"
                                          "[1]\r\nA-Type=4353\r\nA-Code=600000\r\n"));

    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(*program.Main(), {"报价", "联动分析"}));
    SharedAnalysisDialog* shared = ShowUniteAnalysisDialog(page);
    ASSERT_NE(shared, nullptr);
    auto& dialog = static_cast<CDlgUniteAnalysis&>(shared->Window());
    EXPECT_TRUE(dialog.IsWindowVisible());
    ASSERT_EQ(dialog.List().GetItemCount(), 2);
    // Row 1 belongs to the last record of the answer, so waiting for it lets row 0 be checked next
    // without a wait of its own.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return dialog.List().GetItemText(1, 1) == "1025.00"; }, 10000))
        << dialog.List().GetItemText(1, 1);
    EXPECT_EQ(dialog.List().GetItemText(0, 1), "4567.00");
    EXPECT_EQ(dialog.List().GetItemText(0, 0), dialog.Companies()[0].shares[kUniteShareA]->GetName());
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(uint8_t(request[2]), dialog.RequestSerial());
        // 0x1101 travels low byte first. The literal is split because a hex escape takes every hex
        // digit after it and would swallow the 6 of the code.
        EXPECT_EQ(request.substr(20, 8), std::string("\x01\x11" "600600", 8));
        EXPECT_EQ(request.substr(44, 8), std::string("\x01\x11" "600000", 8));
        EXPECT_EQ(request.substr(68), std::string(8, '\0'));
    }
    // Cancel must only hide the window: the dialog reference is used again right after it.
    shared->Window().SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

}  // namespace
