// Answers of a loopback quote server reach the local store through the real
// communication library and the connection manager; the same requests made
// without a server are then answered from the store.
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <DataInitThread.h>
#include <KxDiskApi.h>
#include <LocalDataFiles.h>
#include <ManualCommTimers.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/GlobalMemory.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>

using namespace std::chrono_literals;

namespace {

// The history-minute answer is dated one day before this, so its day differs from the one the
// initialisation answer carries.
constexpr int32_t kDate = kxtest::kInitAnswerDate;
const StockCode kCode{0x1101, {'6', '0', '0', '0', '0', '0'}};

// Writes the raw bytes of value at offset and fills any gap before it with zeros, so fields can be
// set in any order.
template <class T>
void Put(std::string& bytes, size_t offset, const T& value)
{
    if (bytes.size() < offset + sizeof value)
        bytes.resize(offset + sizeof value, '\0');
    // A byte copy, because the answer layouts put fields at offsets that need not be aligned for
    // T.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// An answer about the security: records numbered from 1 at recordsAt.
std::string RecordAnswer(uint16_t type, size_t countAt, bool wide, size_t recordsAt, size_t recordSize, int n)
{
    // Sized for all records up front, so fields that are not set below read as zero. Three 24-byte
    // records at 20 give 92 bytes.
    std::string bytes(recordsAt + recordSize * n, '\0');
    Put(bytes, 0, type);
    Put(bytes, 8, kCode);
    // The explicit template argument fixes the width of the count field: four bytes when wide,
    // otherwise two.
    wide ? Put<int32_t>(bytes, countAt, n) : Put<int16_t>(bytes, countAt, static_cast<int16_t>(n));
    // Only the first four bytes of each record are set, to 100, 101 and so on, which is enough to
    // recognise a record when it comes back.
    for (int i = 0; i < n; ++i)
        Put<int32_t>(bytes, recordsAt + recordSize * i, 100 + i);
    return bytes;
}

std::string HistoryMinuteAnswer()
{
    // A 16-bit count at 136 and four 20-byte records from 140 on, 220 bytes in all. The bytes
    // between the security and the count hold the day head.
    std::string bytes = RecordAnswer(0x0304, 136, false, 140, 20, 4);
    Put<int32_t>(bytes, 16, kDate - 1);  // the day head's first value is the day
    Put<int32_t>(bytes, 20, 777);
    return bytes;
}

std::string MassAnswer()
{
    // A 148-byte head and one 24-byte record, whose value comes first and whose security follows
    // four bytes later.
    std::string bytes(148 + 24, '\0');
    Put<uint16_t>(bytes, 0, 0x0901);
    Put<uint16_t>(bytes, 144, 1);
    Put<int32_t>(bytes, 148, 4242);
    Put(bytes, 152, kCode);
    return bytes;
}

// A local session and the answers it delivers to its window.
class LocalSession : public CWnd {
public:
    LocalSession()
    {
        // The window must exist before Connect, since its handle goes into the parameters as the
        // owner.
        CreateMessageWindow();
        // The session handle comes back through this global memory block: Connect gets the block's
        // id, and the handle is copied out before the block is freed.
        const HGLOBAL variable = GlobalAlloc(GMEM_MOVEABLE, sizeof(uint32_t));
        ConnectParams params{};
        params.ownerWindow = m_hWnd;
        params.handleVariable = variable.id;
        KxDiskApiInstance()->Connect(&params);
        std::memcpy(&handle, GlobalLock(variable), sizeof handle);
        GlobalUnlock(variable);
        GlobalFree(variable);
    }
    ~LocalSession() override
    {
        // Disconnected while the owner window still exists, so the session never outlives the
        // window it reports to.
        KxDiskApiInstance()->Disconnect(handle);
        DestroyWindow();
    }

    void Send(uint16_t code, const void* data, int32_t length)
    {
        LocalDataRequest request;
        request.code = code;
        request.length = length;
        request.data = data;
        // A save request repeats its length here; any other request carries 1.
        request.check = code == kLocalSaveAnswer ? length : 1;
        KxDiskApiInstance()->SendData(handle, &request, 0);
    }

    uint32_t handle = 0;
    std::vector<std::string> answers;

protected:
    LRESULT OnCommData(WPARAM, LPARAM lParam)
    {
        const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
        // The bytes are copied into a string of their own, so the test can examine an answer after
        // the notification has returned.
        if (notify->event == kEventComplete)
            answers.emplace_back(static_cast<const char*>(notify->data), notify->currentLength);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LocalSession, CWnd)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &LocalSession::OnCommData)
END_MESSAGE_MAP()

// The page frame's part: initialisation answers go to the worker, every
// other answer is handed to the local session to be saved.
class StoreReceiver : public CommNotifyReceiver {
public:
    explicit StoreReceiver(LocalSession& session) : m_session(session) {}
    // Ignores notifications that are not completed receipts of at least 16 bytes. An
    // initialisation answer (both type bytes 1) is queued for the worker and not counted in saved.
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        const auto* data = static_cast<const uint8_t*>(notify->data);
        if (notify->size != 36 || notify->kind != kNotifyReceived || notify->event != kEventComplete || !data ||
            notify->currentLength < 16)
            return 0;
        if (data[0] == 0x01 && data[1] == 0x01)
            PostInitPacket(InitJob::FromAnswer(data, static_cast<size_t>(notify->currentLength)));
        else
            m_session.Send(kLocalSaveAnswer, data, notify->currentLength), ++saved;
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    // Counts the answers handed to the local session; the test waits for it to reach the number
    // the server sends.
    int saved = 0;

private:
    LocalSession& m_session;
};

// Builds a request with its count at 16 and its items from 20 on. A positive count is a number of
// 8-byte items, so one item makes 28 bytes and two make 36. A negative count is the byte length
// after the first 20: -12 for 32 bytes, -138 for 158.
std::string Request(uint16_t type, size_t size, int16_t count)
{
    std::string bytes(size, '\0');
    Put(bytes, 0, type);
    Put(bytes, 16, count);
    Put(bytes, 20, kCode);
    return bytes;
}

// The caller must keep offset + sizeof(T) within bytes.
template <class T>
T Get(const std::string& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(StoreEndToEnd, SavedAnswersAreAnsweredAgainWithoutAServer)
{
    // A market left in memory by another test would satisfy the wait for GetStock before this
    // server's initialisation answer had arrived.
    ReleaseAllMarkets();
    InstallLocalStore();
    // Starts from empty folders, so whatever the store answers later was saved in this run.
    for (const std::string& folder : {GetAfterCloseRoot(), GetSysPath(SysPathInitDat)})
        kx::RemoveFolderTree(folder);
    const std::vector<std::string> answers = {RecordAnswer(0x0601, 16, false, 20, 24, 3),
                                              RecordAnswer(0x0602, 24, true, 28, 96, 2), HistoryMinuteAnswer(),
                                              MassAnswer()};
    // The server's handler captures these flags and the answers by reference, so they are declared
    // before the server and destroyed after it.
    std::atomic<bool> marketReady{false}, done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        c.sendFrame(kxtest::ShanghaiInitAnswer({"600000"}));
        // The answers are held back until the test has seen the security in its market. The short
        // read timeout lets the loop look at the flags again.
        while (!marketReady && !done)
            c.readFrame(20ms);
        for (const std::string& answer : answers)
            c.sendFrame(answer);
        // Keeps the connection open while the client is still receiving and saving.
        while (!done)
            c.readFrame(50ms);
    });
    // The port is known only once the server exists, and the settings must be written before the
    // connections are opened.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};

    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        // Destroyed in reverse order: the window refers to the manager and the receiver, and the
        // receiver to the session, so each goes before what it uses.
        LocalSession session;
        CCommDataManager manager;
        StoreReceiver receiver(session);
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The timer callback is called by hand, with the entry's address as the timer id, instead
        // of waiting for a timer to fire.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        // EXPECT rather than ASSERT here and below: after a timeout the test still sets both
        // flags, which the server's handler needs to leave its loops.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return GetStock(&kCode, false) != nullptr; }, 10000));
        marketReady = true;
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return receiver.saved == static_cast<int>(answers.size()); }, 10000));
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    StopInitWorker();

    // No server: the local session answers from the store.
    LocalSession local;
    std::string ticks = Request(0x0601, 28, 1);
    std::string book = Request(0x0602, 36, 2);
    // The second item starts at 28, so this is the field two bytes into it.
    Put<uint16_t>(book, 30, 10);
    std::string minutes = Request(0x0304, 32, -12);  // a byte-length count
    Put<int32_t>(minutes, 28, -1);
    std::string mass(158, '\0');
    Put<uint16_t>(mass, 0, 0x0901);
    Put<int16_t>(mass, 16, -138);
    Put<int32_t>(mass, 152, 1);
    Put<uint16_t>(mass, 156, 0x1100);
    for (const std::string* request : {&ticks, &book, &minutes, &mass})
        local.Send(kLocalAnswerRequest, request->data(), static_cast<int32_t>(request->size()));

    // No messages are pumped after the sends, so the answers must arrive while Send is running, in
    // the order of the requests.
    ASSERT_EQ(local.answers.size(), 4u);
    EXPECT_EQ(local.answers[0].size(), 20u + 3 * 24);
    EXPECT_EQ(Get<int32_t>(local.answers[0], 16), 3);
    EXPECT_EQ(Get<int32_t>(local.answers[0], 20), 100);
    EXPECT_EQ(local.answers[1].size(), 28u + 2 * 96);
    EXPECT_EQ(Get<int32_t>(local.answers[1], 24), 2);
    EXPECT_EQ(local.answers[2].size(), 140u + 4 * 20);
    EXPECT_EQ(Get<int32_t>(local.answers[2], 16), kDate - 1);
    EXPECT_EQ(Get<int32_t>(local.answers[2], 20), 777);
    EXPECT_EQ(Get<uint16_t>(local.answers[2], 136), 4);
    EXPECT_EQ(local.answers[3].size(), 148u + 24);
    EXPECT_EQ(Get<int32_t>(local.answers[3], 148), 4242);

    ReleaseAllMarkets();
    kx::RemoveFolderTree(GetAfterCloseRoot());
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
