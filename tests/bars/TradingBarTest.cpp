// The trading bar with a stand-in of the outside module: what the module
// asks for, what it receives of answers and pushes, and dropped securities.
#include "BarTestSupport.h"
#include "BlocksTestSupport.h"
#include <DivOdozudModule.h>
#include "DlgToolBarInfoXiaDan.h"
#include "GuiTestSupport.h"

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <cstring>

namespace {

using bartest::BarFrameTest;

struct Received {
    int32_t kind;
    int32_t count;
    std::vector<uint8_t> items;
};

// The stand-in module's exports a test reads and drives it with.
struct FakeModule {
    // GetProcAddress returns untyped addresses, so these signatures have to be kept equal to the
    // exports in FakeDivOdozud.cpp by hand; a mismatch would still compile and go wrong only at
    // the call.
    int (*recordCount)() = nullptr;
    int (*record)(int, int32_t*, int32_t*, uint8_t*, int) = nullptr;
    void (*reset)() = nullptr;
    void (*sendRequest)(const void*) = nullptr;
    HMODULE module;

    ~FakeModule()
    {
        if (module)
            FreeLibrary(module);
    }
    bool Bind()
    {
        // Loading a library a second time yields the instance already in the process, so the test
        // reads the same static record list that the bar's container window fills.
        module = LoadLibrary(CDlgToolBarInfoXiaDan::kModuleName);
        if (!module)
            return false;
        recordCount = reinterpret_cast<int (*)()>(GetProcAddress(module, "FakeRecordCount"));
        record = reinterpret_cast<int (*)(int, int32_t*, int32_t*, uint8_t*, int)>(GetProcAddress(module, "FakeRecord"));
        reset = reinterpret_cast<void (*)()>(GetProcAddress(module, "FakeResetRecords"));
        sendRequest = reinterpret_cast<void (*)(const void*)>(GetProcAddress(module, "FakeSendRequest"));
        // A missing export fails the bind here instead of turning into a call through a null
        // pointer later.
        return recordCount && record && reset && sendRequest;
    }
    std::vector<Received> Records() const
    {
        std::vector<Received> out;
        for (int i = 0; i < recordCount(); ++i) {
            Received r{};
            std::vector<uint8_t> items(65536);
            // The export copies at most the given capacity and returns the record's item length,
            // so the buffer is cut to what was received: two quotes of 144 bytes leave 288 of the
            // 65536.
            items.resize(size_t(record(i, &r.kind, &r.count, items.data(), int(items.size()))));
            r.items = std::move(items);
            out.push_back(std::move(r));
        }
        return out;
    }
};

std::string ModulePath()
{
    return kx::GetProgramFolder() + "libDivOdozud.so";
}

// A request of kind 2 or 4 naming codes: n entries of 8 bytes, the code at +2.
std::vector<uint8_t> ListRequest(int32_t kind, const std::vector<std::string>& codes)
{
    // Kind and count take 8 bytes, then come the entries: three codes make 8 + 8 * 3 = 32 bytes,
    // with the codes at offsets 10, 18 and 26. An entry has 6 bytes left after its first 2, so a
    // code must not be longer than 6 characters.
    std::vector<uint8_t> record(8 + 8 * codes.size(), 0);
    kx::WriteAt<int32_t>(record, 0, kind);
    kx::WriteAt<int32_t>(record, 4, int32_t(codes.size()));
    for (size_t i = 0; i < codes.size(); ++i)
        std::memcpy(record.data() + 8 + 8 * i + 2, codes[i].data(), codes[i].size());
    return record;
}

// Builds a packet of 20 leading bytes and as many item bytes as items says. The count is written
// as given and not compared with items, which lets a test make a packet that claims more records
// than it holds.
std::vector<uint8_t> Answer(uint16_t type, uint32_t requester, int serial, int32_t count, bool count16, size_t items)
{
    std::vector<uint8_t> packet(20 + items, 0x5A);
    PacketHeader header{};
    header.type = type;
    // The serial travels in one byte, so only its low 8 bits are sent: 256 would go out as 0.
    header.index = uint8_t(serial);
    header.requester = requester;
    kx::WriteAt(packet.data(), 0, header);
    if (count16)
        kx::WriteAt<int16_t>(packet, 16, int16_t(count));
    else
        kx::WriteAt<int32_t>(packet, 16, count);
    return packet;
}

// The notice points into packet and copies nothing. Callers may pass a temporary because
// SendMessage returns only after the bar has handled the message, and the temporary lives to the
// end of the calling statement.
void Deliver(CWnd* bar, const std::vector<uint8_t>& packet, int32_t event = kEventComplete)
{
    CommNotify notify{};
    notify.size = 36;
    notify.kind = kNotifyReceived;
    notify.event = event;
    notify.currentLength = int32_t(packet.size());
    notify.data = packet.data();
    bar->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
}

std::string CodeOfImage(const std::vector<uint8_t>& items, size_t index)
{
    const auto image = kx::ReadAt<StockRecordImage>(items.data(), index * sizeof(StockRecordImage));
    // A code that fills its field has no terminating zero, so the length is bounded by the field's
    // size.
    return std::string(image.code.code, strnlen(image.code.code, sizeof image.code.code));
}

// Replaces the services around the bar with lambdas that record into the members below, so a test
// can check what the bar registered, showed and sent. The module side is not set up here: tests
// that need it call BindModule themselves.
class TradingBarTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        MakeTestStockTables();
        page.CreateAt(CRect(0, 0, 50, 50));
        BarServices& services = GetBarServices();
        // The flag is read at each call, so a test can take the active page away while the bar is
        // alive.
        services.activePageFrame = [this]() -> CWnd* { return pageActive ? &page : nullptr; };
        services.commDataWindow = [this](HWND window, bool add) { registered.push_back({window, add}); };
        services.showStockPage = [this](StockCodeInfo* stock, UINT command) {
            shownPages.push_back(stock->GetName() + "/" + std::to_string(command));
        };
        SetServerRequestSender([this](const void* packet, int length, int, int) {
            // What is handed over may hold several packets; they are split so that each entry of
            // sent is a single request. The bytes are copied since the pointers belong to the
            // caller.
            ForEachAnswer(static_cast<const uint8_t*>(packet), length, [this](const uint8_t* sub, int subLength) {
                sent.emplace_back(sub, sub + subLength);
            });
            return 1;
        });
    }
    void TearDown() override
    {
        // The sender holds a pointer to this fixture, so it is removed first; a request sent
        // afterwards would write into a destroyed list.
        SetServerRequestSender({});
        BarFrameTest::TearDown();
    }
    CDlgToolBarInfoXiaDan* MakeTradingBar()
    {
        return dynamic_cast<CDlgToolBarInfoXiaDan*>(CreateDialogToolBar(&bars, frame, nullptr, kBarKindTrading));
    }
    bool BindModule()
    {
        kx::CopyFilePath(kx::GetProgramFolder() + "fakes\\libFakeDivOdozud.so", ModulePath(), false);
        if (!fake.Bind())
            return false;
        fake.reset();
        return true;
    }
    // Gives the first request of the type, or null if there is none. The pointer leads into sent
    // and holds only until another request is recorded.
    const std::vector<uint8_t>* SentOfType(uint16_t type) const
    {
        for (const auto& packet : sent)
            if (kx::ReadAt<uint16_t>(packet.data(), 0) == type)
                return &packet;
        return nullptr;
    }

    kxtest::LoggingWnd page;
    bool pageActive = true;
    std::vector<std::pair<HWND, bool>> registered;
    std::vector<std::string> shownPages;
    std::vector<std::vector<uint8_t>> sent;
    FakeModule fake;
};

// Runs first: once loaded, the module stays for the rest of the run.
TEST_F(TradingBarTest, WithoutTheModuleTheBarStaysEmptyAndSaysNothing)
{
    if (GetDivOdozudModule().ContainerWindow())
        GTEST_SKIP() << "the module was loaded before";
    // BindModule leaves its copy in the program folder, so one from an earlier run would otherwise
    // be found and loaded.
    kx::DeleteFilePath(ModulePath());
    CDlgToolBarInfoXiaDan* bar = MakeTradingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->ContainerWindow());
    // The docked height works out as 75 * 3 = 225.
    EXPECT_EQ(bar->m_sizeDockedHorz, CSize(200, 600 / 8 * 3));
    EXPECT_EQ(bar->m_sizeFloating, CSize(402, 300));
    const std::vector<uint8_t> request = ListRequest(kTradingAskListA, {"600000"});
    bar->SendMessage(g_msgQnnnrkr, 0, reinterpret_cast<LPARAM>(request.data()));
    EXPECT_EQ(bar->m_listA.size(), 1u);  // the bar still answers, to nobody
}

TEST_F(TradingBarTest, AListRequestAnswersTheFoundSecuritiesInOrderAndAsksForTheirQuotes)
{
    ASSERT_TRUE(BindModule());
    CDlgToolBarInfoXiaDan* bar = MakeTradingBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->ContainerWindow());
    EXPECT_EQ(registered, (std::vector<std::pair<HWND, bool>>{{bar->m_hWnd, true}}));
    CRect client, container;
    bar->GetClientRect(&client);
    ::GetClientRect(bar->ContainerWindow(), &container);
    EXPECT_EQ(container.Size(), client.Size());

    // The middle code is in none of the test tables. It has to drop out without leaving a gap, so
    // the count falls from 3 to 2 and the order of the others stays.
    const std::vector<uint8_t> request = ListRequest(kTradingAskListB, {"600002", "999999", "000001"});
    fake.sendRequest(request.data());
    std::vector<Received> records = fake.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, kTradingFoundSecurities);
    ASSERT_EQ(records[0].count, 2);
    ASSERT_EQ(records[0].items.size(), 2 * sizeof(StockRecordImage));
    EXPECT_EQ(CodeOfImage(records[0].items, 0), "600002");
    EXPECT_EQ(CodeOfImage(records[0].items, 1), "000001");

    // The wait is for 0x0207 alone while 0x0201 is required right after it, so the bar must have
    // sent 0x0201 by then.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return SentOfType(0x0207) != nullptr; }, 3000));
    const std::vector<uint8_t>* realtime = SentOfType(0x0201);
    const std::vector<uint8_t>* list = SentOfType(0x0207);
    ASSERT_TRUE(realtime && list);
    // 20 leading bytes and 8 for each found security give 36; a request that still held the
    // unknown code would have 44.
    EXPECT_EQ(realtime->size(), 20u + 8 * 2);
    EXPECT_EQ(list->size(), 20u + 8 * 2);
    // The requester key at offset 4 and the serial in byte 2 are what an answer must carry back to
    // be accepted, as the deliveries below show.
    EXPECT_EQ(kx::ReadAt<uint32_t>(list->data(), 4), bar->RequesterKey());
    EXPECT_EQ((*list)[2], uint8_t(bar->m_nSerial));
    EXPECT_EQ(SentOfType(0x0209), nullptr) << "no futures among the securities";

    // Answers: the current serial's reach the module, an older one does not.
    fake.reset();
    Deliver(bar, Answer(0x0201, bar->RequesterKey(), bar->m_nSerial, 2, true, 2 * 144));
    Deliver(bar, Answer(0x0207, bar->RequesterKey(), bar->m_nSerial, 2, false, 2 * 16));
    // This and the next two deliveries each differ from the accepted one in a single point: the
    // serial, the requester, then the event. None may reach the module, which leaves two records
    // out of five deliveries.
    Deliver(bar, Answer(0x0201, bar->RequesterKey(), bar->m_nSerial - 1, 2, true, 2 * 144));
    Deliver(bar, Answer(0x0201, bar->RequesterKey() + 1, bar->m_nSerial, 2, true, 2 * 144));
    Deliver(bar, Answer(0x0201, bar->RequesterKey(), bar->m_nSerial, 2, true, 2 * 144), kEventPartial);
    records = fake.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, kTradingListQuotes);  // the kind of the last request
    EXPECT_EQ(records[0].items.size(), 2u * 144);
    EXPECT_EQ(records[1].kind, kTradingListAnswer);
    EXPECT_EQ(records[1].count, 2);
}

TEST_F(TradingBarTest, PushesGoOnWithNoMoreRecordsThanThePacketHolds)
{
    ASSERT_TRUE(BindModule());
    CDlgToolBarInfoXiaDan* bar = MakeTradingBar();
    ASSERT_NE(bar, nullptr);
    // The expected number passed is the smaller of the claimed count and the whole records that
    // fit. With 5 claimed and 2 * 144 + 100 = 388 bytes, 2 go on; with a million claimed and 264
    // bytes, 3 records of 88 do. Zero, a negative count or less than one whole record sends
    // nothing.
    struct Case {
        uint16_t type;
        int32_t count;
        bool count16;
        size_t bytes;
        int32_t kind, passed;
    } cases[] = {
        {0x0A01, 5, true, 2 * 144 + 100, kTradingQuotes, 2},
        {0x0A01, 0, true, 144, 0, 0},
        {0x0A01, -3, true, 144, 0, 0},
        {0x0A0A, 1000000, false, 3 * 88, kTradingFuturesQuotes, 3},
        {0x0A0A, 1, false, 10, 0, 0},
    };
    for (const Case& c : cases) {
        fake.reset();
        // Requester 0 and serial 77 are not taken from the bar: pushes are not matched against
        // them the way answers are.
        Deliver(bar, Answer(c.type, 0, 77, c.count, c.count16, c.bytes));
        const std::vector<Received> records = fake.Records();
        if (c.passed == 0) {
            EXPECT_TRUE(records.empty()) << c.type << " " << c.count;
            continue;
        }
        ASSERT_EQ(records.size(), 1u) << c.type << " " << c.count;
        EXPECT_EQ(records[0].kind, c.kind);
        EXPECT_EQ(records[0].count, c.passed);
        // In the first case this also shows that the 100 bytes of the unfinished third record are
        // cut off.
        EXPECT_EQ(records[0].items.size(), size_t(c.passed) * (c.type == 0x0A01 ? 144 : 88));
    }
    // A packet cut inside its header is dropped.
    fake.reset();
    const std::vector<uint8_t> shortPacket(12, 0x01);
    Deliver(bar, shortPacket);
    EXPECT_TRUE(fake.Records().empty());
}

TEST_F(TradingBarTest, DroppedSecuritiesReachThePageAndTheModuleOnlyWhenKnown)
{
    ASSERT_TRUE(BindModule());
    CDlgToolBarInfoXiaDan* bar = MakeTradingBar();
    ASSERT_NE(bar, nullptr);
    page.watch = {g_msgCompileDragData};
    page.log.clear();

    // A code missing from the stock tables must stop at the bar, so both the page's log and the
    // module's records stay empty.
    DragDataRecord unknown;
    unknown.stock = Code(0x1101, "688888");
    bar->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&unknown));
    EXPECT_TRUE(page.log.empty());
    EXPECT_TRUE(fake.Records().empty());

    DragDataRecord known;
    known.stock = Code(0x1101, "600001");
    bar->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&known));
    EXPECT_EQ(page.log.size(), 1u);
    std::vector<Received> records = fake.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, kTradingSecurity);
    EXPECT_EQ(CodeOfImage(records[0].items, 0), "600001");
    ASSERT_EQ(bar->m_listA.size(), 1u);

    fake.reset();
    // The same security with another wParam reaches the module as the 61-byte drag record, no
    // longer as a security image.
    bar->SendMessage(g_msgCompileDragData, 3344, reinterpret_cast<LPARAM>(&known));
    records = fake.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, kTradingDragRecord);
    EXPECT_EQ(records[0].items.size(), 61u);
}

TEST_F(TradingBarTest, TrendAndListRequestsNeedAnActivePage)
{
    ASSERT_TRUE(BindModule());
    CDlgToolBarInfoXiaDan* bar = MakeTradingBar();
    ASSERT_NE(bar, nullptr);
    // The 16 bytes are the 8-byte head and one entry, so the code sits at 8 + 2 = 10, as in a list
    // request. The count stays 0.
    std::vector<uint8_t> trend(16, 0);
    kx::WriteAt<int32_t>(trend, 0, kTradingAskTrend);
    std::memcpy(trend.data() + 10, "600000", 6);
    fake.sendRequest(trend.data());
    EXPECT_EQ(shownPages, std::vector<std::string>{"名600000/30223"});
    EXPECT_EQ(bar->m_nLastRequestKind, kTradingAskTrend);

    pageActive = false;
    const std::vector<uint8_t> request = ListRequest(kTradingAskListA, {"600000"});
    fake.sendRequest(request.data());
    EXPECT_TRUE(bar->m_listA.empty());
    EXPECT_TRUE(fake.Records().empty());
    // The kind is noted even though the request was turned down for want of a page.
    EXPECT_EQ(bar->m_nLastRequestKind, kTradingAskListA);
}

TEST_F(TradingBarTest, AListRequestCountingMoreCodesThanARequestHoldsIsIgnored)
{
    ASSERT_TRUE(BindModule());
    CDlgToolBarInfoXiaDan* bar = MakeTradingBar();
    ASSERT_NE(bar, nullptr);
    // A good request fills the list first, so the loop can show that a refused one leaves the old
    // content in place.
    const std::vector<uint8_t> first = ListRequest(kTradingAskListA, {"600000"});
    fake.sendRequest(first.data());
    ASSERT_EQ(bar->m_listA.size(), 1u);
    fake.reset();
    // The request is passed as a bare pointer without a length, so its own count is all the bar
    // has to go by. Only 16 bytes exist here, and following either count would read past them; 8 *
    // INT32_MAX also does not fit in 32 bits.
    for (const int32_t count : {4094, INT32_MAX}) {
        std::vector<uint8_t> request = ListRequest(kTradingAskListA, {"600001"});
        kx::WriteAt<int32_t>(request, 4, count);  // one entry follows
        fake.sendRequest(request.data());
        EXPECT_TRUE(fake.Records().empty()) << count;
        ASSERT_EQ(bar->m_listA.size(), 1u) << count;
        EXPECT_EQ(bar->m_listA[0]->code.GetCodeString(), "600000") << count;
    }
}

TEST_F(TradingBarTest, PictureOfTheModulesWindow)
{
    ASSERT_TRUE(BindModule());
    CDlgToolBarInfoXiaDan* bar = MakeTradingBar();
    ASSERT_NE(bar, nullptr);
    const std::vector<uint8_t> request = ListRequest(kTradingAskListA, {"600000", "600001"});
    fake.sendRequest(request.data());
    Deliver(bar, Answer(0x0A01, 0, 0, 2, true, 2 * 144));
    frame->RecalcLayout();
    // Pending paint messages are handled before the capture, so the picture shows the records just
    // delivered. Only the saving is checked, not what the picture looks like.
    KxPumpPendingMessages();
    const auto canvas = kxtest::CaptureWindow(frame->m_hWnd);
    const std::string path = kx::GetProgramFolder() + "trading-bar.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
}

}  // namespace
