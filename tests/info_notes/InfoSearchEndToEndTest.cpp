// A column's index fetched through the real communication library from the
// loopback quote server is stored as the page frame stores answers; with the
// server gone, a keyword search finds its titles into a search list and
// shows them in the browser.
#include "InfoBrowserTestSupport.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <DlgInfoSearch.h>
#include <DlgKxInfoDataBrowse.h>
#include <InfoBrowserServices.h>
#include <InfoFiles.h>
#include <InfoHelpers.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RequestBatch.h>
#include <SearchResources.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

using namespace std::chrono_literals;

namespace {

// The page frame's part: logins counted, complete answers stored.
class StoringReceiver : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        else if (notify->kind == kNotifyReceived && notify->event == kEventComplete && notify->data) {
            SaveInformationAnswer(static_cast<const uint8_t*>(notify->data), size_t(notify->currentLength));
            ++answers;
        }
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }

    std::atomic<int> logins{0};
    std::atomic<int> answers{0};
};

// The server's answer: the request's head and path text, the data behind.
std::string IndexAnswerTo(const std::string& request, const std::string& data)
{
    std::string answer(420, '\0');
    std::memcpy(answer.data(), request.data(), 16);
    std::memcpy(answer.data() + 32, request.data() + 36, 384);
    kx::WriteAt(answer.data(), 416, int32_t(data.size()));
    return answer + data;
}

std::string ColumnIndex()
{
    const InfoRecord entries[] = {PlainEntry(20240103, 93000, "银行 年报"), PlainEntry(20240103, 100000, "地产 快讯"),
                                  PlainEntry(20240102, 150000, "银行 分红")};
    return std::string(reinterpret_cast<const char*>(entries), sizeof entries);
}

TEST(InfoSearchEndToEnd, IndexAnswersThroughTheLibraryAreStoredThenSearchedOffline)
{
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            auto frame = c.readFrame(50ms);
            if (!frame || frame->size() < 24)
                continue;
            *frame = kxtest::QuoteExpanded(*frame);
            if (kx::ReadAt<uint16_t>(frame->data(), 0) == 0x0502)
                c.sendFrame(IndexAnswerTo(*frame, ColumnIndex()));
        }
    });
    kx::RemoveFolderTree(GetSysPath(SysPathInfoData));
    const std::string setting = GetSysPath(SysPathSetting);
    ASSERT_TRUE(kx::CreateFolderChain(setting));
    kx::DeleteFilePath(setting + "InfoTree.ini");
    kx::DeleteFilePath(setting + "infopath.ini");
    // The store keeps the columns of the vendors' file; its sections are searched too.
    WriteProfileStringTo("公告", "沪市", "idx/news.lst;c/%s;html", (setting + "infopath.ini").c_str());
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    RegisterPudongBank();
    const std::string stored = GetSysPath(SysPathInfoData) + "公告\\沪市\\news.lst";
    {
        CCommDataManager manager;
        StoringReceiver receiver;
        kxtest::CommRoutingWindow frame(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(frame.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        CommThreadData::TimerProc(frame.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));

        const StockCode code = PudongBankCode();
        const std::vector<uint8_t> request = BuildInfoRequest(&code, uint8_t(AdvanceRequestSerial(1)), 0x0502,
                                                              kSpecialKeyFormat, 0, nullptr, "沪市", "公告", "infopath.ini");
        ASSERT_FALSE(request.empty());
        CCommConnection* connection = manager.FindLiveConnection(1);
        ASSERT_NE(connection, nullptr);
        ASSERT_GT(connection->SendData(request.data(), int(request.size())), 0);
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return kx::FileExists(stored); }, 5000));
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    ASSERT_TRUE(kx::FileExists(stored));
    EXPECT_EQ(kx::GetFileLength(stored), LONGLONG(3 * sizeof(InfoRecord)));

    KxCommonDialogHookScope answers{[](KxCommonDialogRequest&) { return IDYES; }};
    StoreInfoSearchState(kSearchIdle);
    CQuorBaseDialog* slot = nullptr;
    auto* dialog = new CDlgInfoSearch(nullptr, &slot);
    const HWND dialogWindow = dialog->GetSafeHwnd();
    dialog->SetMode(IDC_SEARCH_BY_KEYWORD);
    dialog->GetDlgItem(IDC_SEARCH_KEYWORDS)->SetWindowText("银行");
    dialog->OnOK();
    ASSERT_TRUE(KxPumpMessagesUntil([] { return LoadInfoSearchState() == kSearchIdle; }, 10000));
    KxPumpPendingMessages();
    const std::string listPath = GetSearchPath() + "银行.fav";
    std::vector<std::string> titles;
    for (const InfoMarkRecord& hit : LoadRecordFile520(listPath))
        titles.push_back(hit.record.Title());
    EXPECT_EQ(titles, (std::vector<std::string>{"银行 年报", "银行 分红"}));
    ASSERT_FALSE(LoadRecordFile520(listPath).empty());
    EXPECT_STREQ(LoadRecordFile520(listPath).front().key, "%s特色资讯路径;公告;沪市;infopath.ini");
    CDlgKxInfoDataBrowse* browser = InfoMineBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->m_list.GetItemCount(), 2);
    browser->DestroyWindow();
    EXPECT_FALSE(::IsWindow(dialogWindow)) << "a search with a list closes its dialog";
    KxPumpPendingMessages();
    ReleaseAllMarkets();  // the other tests know no securities
}

}  // namespace
