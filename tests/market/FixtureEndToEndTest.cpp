// The fixture's site through the real communication library: the program's
// connections log in, the market of each connection kind arrives and is
// applied, and a report table's request comes back as prices in its cells,
// followed by pushes on the fixture's clock.
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include "GridHost.h"
#include "RequestBatch.h"
#include "ValueText.h"

#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CompressedPacket.h>
#include <DataInitThread.h>
#include <FixtureSite.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <functional>

#include <cstring>

namespace {

// Stands in for the page frame: compressed answers are expanded and
// combined ones split; initialisation answers go to the worker, the rest
// to the table.
class SiteReceiver : public CommNotifyReceiver {
public:
    explicit SiteReceiver(CKxGridTable& table) : m_table(table) {}
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        logins += notify->kind == kNotifyLoginAccepted;
        const auto* data = static_cast<const uint8_t*>(notify->data);
        if (notify->kind != kNotifyReceived || notify->event != kEventComplete || !data || notify->currentLength < 2)
            return 0;
        std::vector<uint8_t> expanded;
        if (ExpandCompressedPacket(data, size_t(notify->currentLength), expanded))
            data = expanded.data();
        const int length = expanded.empty() ? notify->currentLength : int(expanded.size());
        ForEachAnswer(data, length, [&](const uint8_t* answer, int size) {
            if (size < 2)
                return;
            if (answer[0] == 0x01 && answer[1] == 0x01) {
                PostInitPacket(InitJob::FromAnswer(answer, size_t(size)));
                return;
            }
            pushes += answer[0] == 0x01 && answer[1] == 0x0A;
            CommNotify part = *notify;
            part.data = answer;
            part.totalLength = part.currentLength = size;
            m_table.HandleCommData(&part);
        });
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    int logins = 0;
    int pushes = 0;

private:
    CKxGridTable& m_table;
};

StockCode Code(uint16_t type, const char* text)
{
    StockCode code{};
    code.marketType = type;
    std::memcpy(code.code, text, std::min<size_t>(std::strlen(text), sizeof code.code));
    return code;
}

// Prices in thousandths show as yuan with two decimals, marked up or down
// against the previous close.
std::string Shown(const StockCodeInfo& stock, int32_t value)
{
    const char* mark = value > stock.prevClose ? "+" : value < stock.prevClose ? "-" : "";
    return mark + kx::Format("%d.%02d", value / 1000, value % 1000 / 10);
}

class FixtureEndToEnd : public ::testing::Test {
protected:
    // What a run hands to the test's checks: the site, the connections, and
    // a table of the first 30 Shanghai A shares showing 12 rows.
    struct Run {
        kxtest::FixtureSite& site;
        CCommDataManager& manager;
        SiteReceiver& receiver;
        CKxGridTable& table;
        std::vector<StockCodeInfo*> rows;
        kxtest::MinuteQuote Closing(size_t row) const
        {
            return site.market().QuoteAt(*site.market().Find(rows[row]->code), kxtest::kTradingMinutes);
        }
    };

    void SetUp() override
    {
        ResetReportFieldDictionary();
        CleanUp();
    }
    void TearDown() override { CleanUp(); }
    static void CleanUp()
    {
        StopInitWorker();
        ReleaseAllMarkets();
        kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
        kx::DeleteFilePath(GetSysPath(SysPathSetting) + "Communication.ini");
    }

    // Serves a site with the options (after the close, so that prices stand
    // still), opens the quote, futures and Hong Kong connections, waits for
    // the Shanghai and Shenzhen markets, lets the table request its rows
    // and runs the checks.
    static void WithTable(kxtest::FixtureOptions options, const std::function<void(Run&)>& checks)
    {
        options.market = {.seed = 21, .securities = 1000, .tradingDate = 20240105};
        options.clockMinute = 15 * 60;
        options.pushInterval = 0.2;
        kxtest::FixtureSite site(options);
        kxtest::QuoteServer server([&site](kxtest::QuoteConnection& connection) { site.Serve(connection); });
        ASSERT_EQ(kxtest::WriteFixtureServerSettings(server.port(), "本机演示"), kxtest::kConnectionKinds);
        ProgramSiteRecord() = SiteCommonRecord{};

        TableWindow window(30, 12, {kFieldCode, kFieldName, 10049, 10053});
        GridHostWnd frame(10, 10);
        SetCommTimerService(&kxtest::ManualCommTimers());
        CCommDataManager manager;
        SiteReceiver receiver(window.table);
        kxtest::CommRoutingWindow routing(manager, receiver);
        const int opened =
            manager.OpenMarketConnections(routing.m_hWnd, true, false, true, false, true, false, false, nullptr);
        for (const int key : {QuoteMarketKey, FuturesMarketKey, HongKongMarketKey}) {
            CommThreadData* entry = nullptr;
            if (manager.GetConnection(key, &entry))
                CommThreadData::TimerProc(routing.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        }
        const StockCode shanghai = Code(0x1101, "600000"), shenzhen = Code(0x1201, "000001");
        const bool ready = manager.GetConnection(QuoteMarketKey) &&
                           KxPumpMessagesUntil([&] { return receiver.logins == opened; }, 10000) &&
                           KxPumpMessagesUntil([&] { return GetStock(&shanghai, false) && GetStock(&shenzhen, false); },
                                               10000);
        EXPECT_TRUE(ready) << "the library did not load, log in or apply the markets";

        GetGridHostHooks().activeChildFrame = [&] { return static_cast<CWnd*>(&frame); };
        const ServerRequestSender previous = SetServerRequestSender([&](const void* packet, int length, int, int kind) {
            CCommConnection* connection = manager.FindLiveConnection(kind);
            return connection ? connection->SendData(packet, length) : 0;
        });
        GetTableRequestHooks().sendRequests = [](int serial, PacketArray& packets, LengthArray& lengths,
                                                 const CodeArray& codes, uint32_t mode) {
            return SendRequests(serial, packets, lengths, codes, mode | kRequestAtOnce);
        };
        Run run{site, manager, receiver, window.table, {}};
        if (ready) {
            // The table lists the stock manager's records, as a report page does.
            for (int i = 0; i < 30; ++i) {
                const StockCode wanted = Code(0x1101, kx::Format("%06d", 600000 + i).c_str());
                run.rows.push_back(const_cast<StockCodeInfo*>(GetStock(&wanted, false)));
            }
            window.table.SetRowStocks(run.rows.data(), static_cast<int>(run.rows.size()));
            window.table.ApplyTableState(TableStateInfo{});
            window.table.RequestData(-1, -1, 1, 0);
            checks(run);
        }
        SetServerRequestSender(previous);
        GetGridHostHooks().activeChildFrame = nullptr;
        GetTableRequestHooks().sendRequests = nullptr;
        manager.CloseAll();
        SetCommTimerService(nullptr);
    }
};

TEST_F(FixtureEndToEnd, MarketsArriveAndTheTablesRequestFillsItsPriceCells)
{
    WithTable({}, [](Run& run) {
        const StockCode shanghai = Code(0x1101, "600000");
        EXPECT_EQ(GetStock(&shanghai, false)->GetName(), run.site.market().Find(shanghai)->name);
        // Every market group, Hong Kong, futures and the other classes among
        // them, arrives on the quote connection, the one the program opens.
        for (const kxtest::SyntheticMarketGroup& group : run.site.market().Groups()) {
            const StockCode code = run.site.market().Securities()[group.subMarkets.back().securities.front()].code;
            EXPECT_TRUE(KxPumpMessagesUntil([&] { return GetStock(&code, false) != nullptr; }, 10000)) << group.name;
        }

        const int price = run.table.FindColumnById(10049), high = run.table.FindColumnById(10053);
        const std::string lastRow = Shown(*run.rows[11], run.Closing(11).now);
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return run.table.GetItemText(12, price) == lastRow; }, 10000))
            << run.table.GetItemText(12, price) << " for " << lastRow;
        for (size_t row = 0; row < 12; ++row) {
            EXPECT_EQ(run.table.GetItemText(int(row) + 1, price), Shown(*run.rows[row], run.Closing(row).now)) << row;
            EXPECT_EQ(run.table.GetItemText(int(row) + 1, high), Shown(*run.rows[row], run.Closing(row).high)) << row;
        }
        // The table's rows are pushed on the fixture's clock from then on.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return run.receiver.pushes > 0; }, 5000));
    });
}

TEST_F(FixtureEndToEnd, ADamagedAnswerIsRefusedAndADroppedConnectionIsSeen)
{
    // The table's answer comes inside a combined answer whose part is cut
    // short: the part is refused whole, and the fixture then hangs up.
    kxtest::FixtureOptions options;
    options.damageEvery = 1;
    options.dropAfter = 1;
    WithTable(options, [](Run& run) {
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return run.manager.FindLiveConnection(QuoteMarketKey) == nullptr; },
                                        10000))
            << "the fixture dropped the connection after its one answer";
        const int price = run.table.FindColumnById(10049);
        for (int row = 1; row <= 12; ++row)
            EXPECT_EQ(run.table.GetItemText(row, price), "") << row;
    });
}

}  // namespace
