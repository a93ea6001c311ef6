/*
 * Drives the local data session through its public interface and watches what reaches the owner
 * window. The fixture registers an echoing answerer for some request types, connects with a window
 * and a global block that receives the handle, and sends packets through SendData. Each answer
 * comes back through Deliver as two window messages, which the window records for the test to
 * compare with the request. Answerers, the store writer and the error text live outside the
 * fixture, so tests must put back what they install. The last tests check the request size rule
 * and the buffer class by themselves.
 */
#include <GlobalBlock.h>
#include <KxDiskApi.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <commlet/Commlet.h>

#include <kxplat/MessageMap.h>
#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// What the owner window saw of one notification.
struct Seen {
    int32_t size, kind, event, total, current;
    uint32_t handle;
    // Kept for comparing addresses between two notifications, not for reading later; the contents
    // are in bytes.
    const void* data;
    std::vector<uint8_t> bytes;
};

class AnswerWindow : public CWnd {
public:
    AnswerWindow() { CreateMessageWindow(); }
    ~AnswerWindow() override { DestroyWindow(); }

    std::vector<Seen> seen;

protected:
    // Runs while the sender still holds the notification, so everything a test needs later is
    // copied here.
    LRESULT OnCommData(WPARAM, LPARAM lParam)
    {
        const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
        const auto* data = static_cast<const uint8_t*>(notify->data);
        // The copy uses the total length because the first notification of an answer reports a
        // current length of 0.
        seen.push_back({notify->size, notify->kind, notify->event, notify->totalLength, notify->currentLength,
                        notify->handle, notify->data, std::vector<uint8_t>(data, data + notify->totalLength)});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AnswerWindow, CWnd)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &AnswerWindow::OnCommData)
END_MESSAGE_MAP()

// Answers every request it is handed with the request itself.
void EchoAnswerer(CLocalDataFile& session, const uint8_t* packet, int32_t length)
{
    // What the window receives can be compared byte for byte with what was sent.
    session.Deliver(packet, length);
}

// Builds a request with its type at offset 0 and its count at offset 16. The length must be at
// least 2 for the type to fit.
std::vector<uint8_t> Request(uint16_t type, int16_t count, size_t length, uint8_t fill = 0)
{
    std::vector<uint8_t> packet(length, fill);
    std::memcpy(packet.data(), &type, sizeof type);
    // The count ends at byte 18. A shorter packet goes out without one, which is how the tests
    // make heads that are cut short.
    if (length >= 18)
        std::memcpy(packet.data() + 16, &count, sizeof count);
    return packet;
}

// A combined packet of the given sub-packets; lengthsExtra is added to the
// last sub-length as the packet states it.
std::vector<uint8_t> Combined(const std::vector<std::vector<uint8_t>>& parts, int lengthsExtra = 0)
{
    // The layout is an 18-byte head, one 16-bit length per part, then the parts. Parts of 20, 28
    // and 30 bytes give 18 + 6 + 78 = 102 bytes, with the first part at offset 24.
    std::vector<uint8_t> packet = Request(CombinedPacketType, static_cast<int16_t>(parts.size()), 18);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Only the stated length changes, not the bytes, so an extra of 1 makes the last part
        // claim one byte more than the packet holds.
        uint16_t length = static_cast<uint16_t>(parts[i].size() + (i + 1 == parts.size() ? lengthsExtra : 0));
        packet.insert(packet.end(), reinterpret_cast<uint8_t*>(&length), reinterpret_cast<uint8_t*>(&length) + 2);
    }
    for (const auto& part : parts)
        packet.insert(packet.end(), part.begin(), part.end());
    return packet;
}

class LocalDataSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (uint16_t type : kAnsweredTypes)
            SetLocalAnswerer(type, EchoAnswerer);
        // Connect reports the new handle by writing it into this block, which is passed by its id.
        // The block must exist before the call and is read right after it.
        handleVariable.Alloc(sizeof(uint32_t));
        ConnectParams params{};
        params.ownerWindow = window.m_hWnd;
        params.handleVariable = handleVariable.Handle().id;
        ASSERT_EQ(api.Connect(&params), 1);
        std::memcpy(&handle, handleVariable.Data(), sizeof handle);
        ASSERT_EQ(api.IsConnect(handle), 1);
    }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the session is closed while its window still
        // exists. A test that has already disconnected makes this call return 0, which is ignored.
        api.Disconnect(handle);
        for (uint16_t type : kAnsweredTypes)
            SetLocalAnswerer(type, nullptr);
    }

    int Send(const std::vector<uint8_t>& packet, int32_t answerAll, uint16_t code = kLocalAnswerRequest)
    {
        LocalDataRequest request;
        request.code = code;
        request.length = static_cast<int32_t>(packet.size());
        request.data = packet.data();
        // The meaning of this field depends on the code: here it says whether to answer every
        // type, while for a save it must repeat the length.
        request.check = answerAll;
        return api.SendData(handle, &request, 4);
    }
    std::string LastError()
    {
        // The zeroed buffer matters: GetLastError leaves it untouched when there is no error, and
        // the result is then an empty string.
        char text[64] = {};
        api.GetLastError(text, sizeof text);
        return text;
    }

    // The commentary push is answered here only to show that it passes the
    // filter; the session itself has no answerer for it.
    static constexpr uint16_t kAnsweredTypes[] = {0x0201, 0x0402, 0x0501, 0x0A08};
    // The instance is shared by all tests, and so is its last error.
    CKxDiskApi& api = *KxDiskApiInstance();
    AnswerWindow window;
    GlobalBlock handleVariable;
    uint32_t handle = 0;
};

TEST_F(LocalDataSessionTest, EveryAnswerArrivesTwiceWithTheSameData)
{
    const std::vector<uint8_t> packet = Request(0x0201, 0, 20, 0x5A);
    ASSERT_EQ(Send(packet, 1), 1);

    ASSERT_EQ(window.seen.size(), 2u);
    const Seen& first = window.seen[0];
    const Seen& second = window.seen[1];
    EXPECT_EQ(first.size, 36);
    EXPECT_EQ(first.kind, kNotifyReceived);
    EXPECT_EQ(first.handle, handle);
    EXPECT_EQ(first.event, kEventQueued);
    EXPECT_EQ(first.current, 0);
    EXPECT_EQ(second.event, kEventComplete);
    EXPECT_EQ(second.current, second.total);
    EXPECT_EQ(first.total, 20);
    // Both notifications point at the same buffer; the answer is not copied again for the second
    // one.
    EXPECT_EQ(first.data, second.data);
    EXPECT_EQ(first.bytes, packet);
    EXPECT_GE(handle, kFirstLocalHandle);
}

TEST_F(LocalDataSessionTest, AnswerAboveTheHeapLimitArrivesWhole)
{
    // One byte above the 20000 that a DataBuffer keeps on the heap, so the answer has to travel in
    // a global block.
    std::vector<uint8_t> packet = Request(0x0402, -1, 20001);
    // Starts after the count so the head stays valid. The varying bytes would reveal a shifted or
    // cut copy, which a constant fill could hide.
    for (size_t i = 18; i < packet.size(); ++i)
        packet[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(Send(packet, 1), 1);
    ASSERT_EQ(window.seen.size(), 2u);
    EXPECT_EQ(window.seen[1].bytes, packet);
}

TEST_F(LocalDataSessionTest, CombinedPacketIsAnsweredPartByPartOrRefusedWhole)
{
    const std::vector<std::vector<uint8_t>> parts = {
        Request(0x0201, 0, 20, 1), Request(0x0501, 1, 28, 2), Request(0x0402, -4, 30, 3)};

    // The last part claims 31 bytes where 30 remain. The lengths have to be checked before the
    // first part is answered, or the two good parts would already have reached the window.
    EXPECT_EQ(Send(Combined(parts, 1), 1), 0);
    EXPECT_EQ(LastError(), "一般性错误");
    EXPECT_TRUE(window.seen.empty());

    ASSERT_EQ(Send(Combined(parts), 1), 1);
    EXPECT_EQ(LastError(), "");
    // Three parts with two notifications each; index 2 * i + 1 is the completing one for part i.
    ASSERT_EQ(window.seen.size(), 6u);
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(window.seen[2 * i + 1].bytes, parts[i]) << i;

    // A count whose sub-length table does not fit, and a head cut short.
    std::vector<uint8_t> truncated = Request(CombinedPacketType, 40, 22);
    // Forty lengths need 80 bytes after the head, but a 22-byte packet has room for 4.
    EXPECT_EQ(Send(truncated, 1), 0);
    EXPECT_EQ(Send(Request(CombinedPacketType, 0, 10), 1), 0);
    // No sub-packets: nothing to answer, and no error.
    EXPECT_EQ(Send(Request(CombinedPacketType, -3, 18), 1), 1);
    EXPECT_EQ(window.seen.size(), 6u);
}

TEST_F(LocalDataSessionTest, FilterAndMinimumLengthDecideWhatIsAnswered)
{
    struct Case {
        uint16_t type;
        int16_t count;
        size_t length;
        int32_t answerAll;
        bool answered;
    };
    const Case cases[] = {
        {0x0201, 0, 20, 0, false},  // a quote request is left to the servers
        {0x0201, 0, 20, 1, true},
        {0x0501, 0, 20, 0, true},   // information requests are always answered
        {0x0A08, 0, 20, 0, true},   // and commentary pushes
        {0x0402, -5, 27, 1, false}, // a byte-length request needs 28 bytes
        {0x0402, -5, 28, 1, true},
        {0x0402, 2, 35, 1, false},  // two codes need 36 bytes
        {0x0402, 2, 36, 1, true},
        {0x0402, 0, 19, 1, false},
        {0x0402, 0, 17, 1, false},  // too short to hold its count
        {0x0904, 0, 40, 1, false},  // a timing head is not unwrapped
        {0x0301, 0, 20, 1, false},  // no answerer for the type
    };
    for (const Case& c : cases) {
        window.seen.clear();
        // A request that is filtered out or too short still returns 1 and sets no failure. The
        // number of notifications is what tells the cases apart: two or none.
        EXPECT_EQ(Send(Request(c.type, c.count, c.length), c.answerAll), 1);
        EXPECT_EQ(window.seen.size(), c.answered ? 2u : 0u)
            << std::hex << c.type << std::dec << " count " << c.count << " length " << c.length;
    }
}

// The store writer is a plain function that carries no state of its own, so its calls are counted
// in globals.
int g_saves = 0;
int32_t g_savedStamp = 0;
void CountingWriter(CLocalDataFile&, const uint8_t*, int32_t, int32_t stamp)
{
    ++g_saves;
    g_savedStamp = stamp;
}

TEST_F(LocalDataSessionTest, SaveAndNoOperationReportAGeneralError)
{
    // The previous writer is put back at the end, since the setting outlives this test.
    const LocalStoreWriter previous = SetLocalStoreWriter(CountingWriter);
    const std::vector<uint8_t> answer = Request(0x0201, 0, 40);
    LocalDataRequest save;
    save.code = kLocalSaveAnswer;
    save.stamp = 20240105;
    save.length = 40;
    save.data = answer.data();
    save.check = 40;

    // The result is 0 even though the writer ran, so callers cannot tell from it whether the save
    // happened; the counter shows that it did.
    EXPECT_EQ(api.SendData(handle, &save, 4), 0);
    EXPECT_EQ(LastError(), "一般性错误");
    EXPECT_EQ(g_saves, 1);
    EXPECT_EQ(g_savedStamp, 20240105);
    save.check = 39;  // a check that differs refuses the save
    api.SendData(handle, &save, 4);
    EXPECT_EQ(g_saves, 1);
    EXPECT_EQ(Send(answer, 1, kLocalNoOperation), 0);
    EXPECT_TRUE(window.seen.empty());
    SetLocalStoreWriter(previous);
}

TEST_F(LocalDataSessionTest, HandlesAndErrorTexts)
{
    // The filler shows exactly which bytes a call writes.
    char text[8] = "zzzzzzz";
    EXPECT_EQ(api.IsConnect(handle + 1000), 0);
    EXPECT_EQ(LastError(), "非法的通讯句柄");
    // With room for one byte only the terminator is written, and the result is 1 because an error
    // is pending.
    EXPECT_EQ(api.GetLastError(text, 1), 1);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text[1], 'z');

    EXPECT_EQ(api.Unsupported(0, 0), 0);
    EXPECT_EQ(LastError(), "本版本不支持此功能");

    // A successful call clears the pending error, so the next GetLastError returns 0 and writes
    // nothing.
    EXPECT_EQ(api.IsConnect(handle), 1);
    std::memcpy(text, "zzzzzzz", 8);
    EXPECT_EQ(api.GetLastError(text, sizeof text), 0);
    EXPECT_EQ(text[0], 'z');

    const uint32_t gone = handle;
    EXPECT_EQ(api.Disconnect(gone), 1);
    // A handle is good for one disconnect; afterwards it is refused like one that never existed.
    EXPECT_EQ(api.Disconnect(gone), 0);
    EXPECT_EQ(LastError(), "非法的通讯句柄");
    EXPECT_EQ(Send(Request(0x0201, 0, 20), 1), 0);
}

TEST(CheckRequestSizeTest, CountsGiveCodeBytesOrAByteLength)
{
    struct Case {
        int16_t count;
        int32_t minBytes;
        uint16_t type;
        bool passes;
    };
    // A positive count stands for 8 bytes per code, so 2 passes a minimum of 16 but not 17. A
    // negative count is itself the byte length, so -24 covers 24 but not 25. Zero skips the
    // minimum. A type of 0 accepts any request; another value must equal the packet's own.
    const Case cases[] = {
        {2, 16, 0, true}, {2, 17, 0, false}, {-24, 24, 0, true}, {-24, 25, 0, false},
        {0, 1000, 0, true}, {1, 8, 0x0402, true}, {1, 8, 0x0401, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> request = Request(0x0402, c.count, 28);
        EXPECT_EQ(CheckRequestSize(request.data(), 28, c.minBytes, c.type), c.passes) << c.count << " " << c.minBytes;
    }
    EXPECT_FALSE(CheckRequestSize(Request(0x0402, 0, 17).data(), 17, 0, 0));
}

TEST(DataBufferTest, HeapUpToTheLimitAndAGlobalBlockAbove)
{
    DataBuffer heap;
    ASSERT_NE(heap.AllocGlobal(DataBuffer::kHeapLimit), nullptr);
    EXPECT_FALSE(heap.Block());
    EXPECT_EQ(heap.Size(), 20000);

    DataBuffer global;
    ASSERT_NE(global.AllocGlobal(DataBuffer::kHeapLimit + 1), nullptr);
    // Taken before Free, which clears the buffer's own copy, so that the block can still be
    // queried afterwards.
    const HGLOBAL block = global.Block();
    ASSERT_TRUE(block);
    EXPECT_EQ(GlobalSize(block), 20001u);
    global.Free();
    EXPECT_EQ(GlobalSize(block), 0u);  // released as a global block
    EXPECT_TRUE(global.IsEmpty());
    EXPECT_EQ(global.AllocGlobal(0), nullptr);
}

TEST(DataBufferTest, AppendKeepsContentsAndRecordsCountRecords)
{
    DataBuffer buffer;
    buffer.Append("abc", 3);
    // A null source adds nothing whatever the length says, so the total stays 3 + 2.
    buffer.Append(nullptr, 5);
    buffer.Append("de", 2);
    ASSERT_EQ(buffer.Size(), 5);
    EXPECT_EQ(std::memcmp(buffer.Data(), "abcde", 5), 0);

    ASSERT_EQ(buffer.AllocRecords(3), 1);
    // After AllocRecords the size counts records, not bytes. The 120 bytes checked below come to
    // 40 per record, and index 119 is the last of them.
    EXPECT_EQ(buffer.Size(), 3);
    EXPECT_EQ(std::count(buffer.Data(), buffer.Data() + 120, 0), 120);
    buffer.Data()[119] = 1;
    ASSERT_EQ(buffer.AllocRecords(3), 1);  // same count: reused and cleared
    EXPECT_EQ(buffer.Data()[119], 0);
    EXPECT_EQ(buffer.AllocRecords(0), 0);
    EXPECT_TRUE(buffer.IsEmpty());
}

} // namespace
