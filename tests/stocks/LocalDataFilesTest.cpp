/*
 * Writes small history, ranking and finance files into the local data folder and checks the
 * answers built from them. The fixture rewrites a 41-record day file for 600000 before each of its
 * tests, and the expected counts and dates follow from that file. Requests are plain byte vectors
 * filled at fixed offsets, passed straight to the readers and builders. The last test sends such
 * requests through the disk session instead and collects the answers in a window.
 */
#include "StocksTestSupport.h"

#include <KxDiskApi.h>
#include <commlet/Commlet.h>
#include <LocalDataFiles.h>
#include <LocalDataRequest.h>
#include <RegisteredMessages.h>
#include <MarketHelpers.h>
#include <RunLog.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/GlobalMemory.h>
#include <kxplat/MessageMap.h>
#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// A 0x0402 request: count 3 (24 bytes of body), the 20-byte history body.
std::vector<uint8_t> KLineRequest(const StockCode& code, int16_t period, uint16_t skip, uint16_t wanted)
{
    // The 4 spare bytes bring the 20-byte body up to the 24 that a count of 3 stands for, at 8
    // bytes each.
    std::vector<uint8_t> request(kHistoryBodyAt + sizeof(HistoryBody) + 4, 0);
    const uint16_t type = 0x0402;
    const int16_t count = 3;
    std::memcpy(request.data(), &type, 2);
    std::memcpy(request.data() + 16, &count, 2);
    HistoryBody body{};
    body.period = period;
    body.skip = skip;
    body.wanted = wanted;
    body.dataType = kDayKLine;
    body.code = code;
    std::memcpy(request.data() + kHistoryBodyAt, &body, sizeof body);
    return request;
}

// Copies the body out instead of casting, since the bytes in the vector need not be aligned for
// the struct.
HistoryBody BodyOf(const std::vector<uint8_t>& request)
{
    HistoryBody body;
    std::memcpy(&body, request.data() + kHistoryBodyAt, sizeof body);
    return body;
}

class LocalDataFilesTest : public ::testing::Test {
protected:
    // Record i gets the date 20240000 + i, so the last is 20240041. These are running numbers
    // rather than calendar days, which lets a test name a record by its position from 1 to 41.
    void SetUp() override
    {
        m_code = MakeCode(0x1101, "600000");
        m_dayFile = GetLocalDataPath(&m_code, kDayKLine, 0, {}, nullptr);
        std::string bytes;
        for (int i = 1; i <= 41; ++i) {
            DayRecord record{};
            record.date = 20240000 + i;
            record.close = i * 100;
            record.extraPrice = kNoExtraPrice;
            bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
        }
        WriteBytes(m_dayFile, bytes);
    }
    // The option word is shared state that the K-line test changes; clearing it keeps the other
    // tests independent of the order they run in.
    void TearDown() override { SetLoginOptionWord(0); }

    // Reduces a buffer to record numbers. A null buffer gives an empty list, so a refused read can
    // be compared with {} like any other result.
    std::vector<int32_t> Dates(const DataBuffer* buffer)
    {
        std::vector<int32_t> dates;
        for (int32_t i = 0; buffer && i < buffer->Size(); ++i)
            dates.push_back(reinterpret_cast<const DayRecord*>(buffer->Data())[i].date - 20240000);
        return dates;
    }

    StockCode m_code;
    std::string m_dayFile;
};

std::vector<int32_t> Range(int first, int last)
{
    std::vector<int32_t> values;
    for (int i = first; i <= last; ++i)
        values.push_back(i);
    return values;
}

TEST_F(LocalDataFilesTest, HistoryReaderTakesTheWantedRecordsBeforeTheSkipped)
{
    // The skip counts back from the newest record. With skip 1 and wanted 10, records 1 to 40
    // remain and the last ten are 31 to 40; asking for 50 gives all 40. HistoryWhole returns all
    // 41 although only 5 are wanted.
    const struct {
        uint16_t skip;
        uint16_t wanted;
        int mode;
        std::vector<int32_t> dates;
    } cases[] = {
        {1, 10, HistoryRecent, Range(31, 40)},
        {1, 50, HistoryRecent, Range(1, 40)},
        {0, 5, HistoryRecent, Range(37, 41)},
        {0, 5, HistoryWhole, Range(1, 41)},
        {1, 5, HistoryWholeNoSkip, {}},  // mode 2 refuses a skip
        {41, 5, HistoryRecent, {}},      // nothing left before the skipped
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> request = KLineRequest(m_code, 1, c.skip, c.wanted);
        EXPECT_EQ(Dates(ReadLocalHistory(request.data(), request.size(), BodyOf(request), c.mode, 0)), c.dates)
            << c.skip << "/" << c.wanted << "/" << c.mode;
    }
    EXPECT_EQ(Dates(RequestHistoryData(m_code)), Range(1, 41));
}

TEST_F(LocalDataFilesTest, HistoryBuffersBelongToTheirThread)
{
    const std::vector<uint8_t> request = KLineRequest(m_code, 1, 0, 3);
    // This pointer is kept while another thread reads a longer history. If the threads shared one
    // buffer, the final check would find the 20 records of the other read instead of 39 to 41.
    const DataBuffer* mine = ReadLocalHistory(request.data(), request.size(), BodyOf(request), HistoryRecent, 0);
    const DataBuffer* other = nullptr;
    std::thread([&] {
        const std::vector<uint8_t> longer = KLineRequest(m_code, 1, 0, 20);
        other = ReadLocalHistory(longer.data(), longer.size(), BodyOf(longer), HistoryRecent, 0);
    }).join();
    // Only the address of the other buffer is compared. Its contents are not read, because the
    // thread it belongs to has already ended.
    EXPECT_NE(mine, other);
    EXPECT_EQ(Dates(mine), Range(39, 41));
}

TEST_F(LocalDataFilesTest, KLineAnswerCarriesTheWholeFile)
{
    const std::vector<uint8_t> request = KLineRequest(m_code, 1, 0, 1);
    const std::vector<uint8_t> answer = BuildKLineAnswer(request.data(), request.size());
    // One record is wanted, yet all 41 come back: 20 bytes of head and 41 * 32 of records make
    // 1332.
    ASSERT_EQ(answer.size(), 20u + 32 * 41);
    // Bytes 2 to 15 of the request head are echoed; the type before them is left out of the
    // comparison.
    EXPECT_EQ(std::memcmp(answer.data() + 2, request.data() + 2, 14), 0);
    int32_t count, lastDate;
    // The answer holds its count in 32 bits at offset 16, where the request has a 16-bit one.
    std::memcpy(&count, answer.data() + 16, 4);
    std::memcpy(&lastDate, answer.data() + 20 + 32 * 40, 4);
    EXPECT_EQ(count, 41);
    EXPECT_EQ(lastDate, 20240041);

    // A whole-file answer cannot honour a skip, and a wanted count of 0 asks for nothing, so both
    // give an empty vector.
    for (const auto& refused : {KLineRequest(m_code, 1, 1, 10), KLineRequest(m_code, 1, 0, 0)})
        EXPECT_TRUE(BuildKLineAnswer(refused.data(), refused.size()).empty());
    // 36 bytes end inside the history body, so the request must be refused before the body is
    // used.
    const std::vector<uint8_t> shortRequest(request.begin(), request.begin() + 36);
    EXPECT_TRUE(BuildKLineAnswer(shortRequest.data(), shortRequest.size()).empty());

    const std::vector<uint8_t> fiveMinutes = KLineRequest(m_code, 5, 0, 1);
    // With this bit set the period 5 request is refused; once the word is cleared, the same bytes
    // get the full 41 records.
    SetLoginOptionWord(0x2000);
    EXPECT_TRUE(BuildKLineAnswer(fiveMinutes.data(), fiveMinutes.size()).empty());
    SetLoginOptionWord(0);
    EXPECT_EQ(BuildKLineAnswer(fiveMinutes.data(), fiveMinutes.size()).size(), 20u + 32 * 41);
}

TEST_F(LocalDataFilesTest, PathsFollowTheMarketFolderAndPeriod)
{
    // The period chooses both folder and extension: 7 gives week and .week. A null period, as in
    // SetUp, is also accepted.
    const int16_t week = 7;
    const std::string path = GetLocalDataPath(&m_code, kDayKLine, 0, {}, &week);
    EXPECT_EQ(path, GetAfterCloseRoot() + "国内股票-上证证券\\week\\600000.week");
    WriteBytes(path, std::string(40, '\0'));
    EXPECT_TRUE(kx::FileExists(kx::FromNativePath(kx::ResolveNativePath(path))));
    // The native form must hold the Chinese folder name as UTF-8 and use forward slashes, while
    // the program's own paths keep backslashes.
    EXPECT_NE(kx::ResolveNativePath(path).find(reinterpret_cast<const char*>(u8"国内股票-上证证券/week/600000.week")),
              std::string::npos);

    // The file name keeps only 01 of this code: neither the leading 2A nor the trailing spaces
    // appear in it. Period 12 maps to folder min60 and extension 60.
    const StockCode shenzhen = MakeCode(0x1200, "2A01  ");
    const int16_t hour = 12;
    EXPECT_EQ(GetLocalDataPath(&shenzhen, kMinuteKLine, 1, {}, &hour),
              GetAfterCloseRoot() + "国内股票-深证证券\\min60\\01.60");
    // A base folder passed in replaces the root, and neither market folder nor extension is added
    // to the code.
    EXPECT_EQ(GetLocalDataPath(&m_code, kDayKLine, 0, "D:\\base\\", nullptr), "D:\\base\\600000");
    // The notice file belongs to no single security, so a null code is accepted for this data
    // type.
    EXPECT_EQ(GetLocalDataPath(nullptr, kNoticeData, 0, {}, nullptr), GetAfterCloseRoot() + "notice.txt");
    // The market appears in hexadecimal in the file name, and the number ends the extension.
    EXPECT_EQ(GetRankingFilePath(0x1100, 3), GetAfterCloseRoot() + "国内股票-上证证券\\OTHER\\1100.GEN3");

    // Codes that would leave the folder give no path at all.
    for (const char* code : {"..\\..\\", "a/b", "x:y"}) {
        const StockCode unsafe = MakeCode(0x1101, code);
        EXPECT_EQ(GetLocalDataPath(&unsafe, kDayKLine, 0, {}, nullptr), "") << code;
        // The same code inside a request must also end in an empty answer, so the builder has to
        // cope with an empty path.
        const std::vector<uint8_t> request = KLineRequest(unsafe, 1, 0, 1);
        EXPECT_TRUE(BuildKLineAnswer(request.data(), request.size()).empty());
    }
}

std::vector<uint8_t> RankingFileRequest(uint16_t market, int16_t number)
{
    // 28 bytes are the 20-byte head and one 8-byte entry with market, kinds, records and number.
    std::vector<uint8_t> request(28, 0);
    const uint16_t type = 0x0205;
    const int16_t count = 1, kinds = 1, records = 5;
    std::memcpy(request.data(), &type, 2);
    std::memcpy(request.data() + 16, &count, 2);
    std::memcpy(request.data() + 20, &market, 2);
    std::memcpy(request.data() + 22, &kinds, 2);
    std::memcpy(request.data() + 24, &records, 2);
    std::memcpy(request.data() + 26, &number, 2);
    request[4] = 0x77;  // requester key echoed
    return request;
}

TEST_F(LocalDataFilesTest, RankingFilesAnswerWholeOrNotAtAll)
{
    // The three files stand around the limit of 24 bytes: exactly 24, 24 with 16 more, and 20,
    // which is too short and is refused with a log line.
    const std::string head(24, '\x11');
    WriteBytes(GetRankingFilePath(0x1100, 1), head);
    WriteBytes(GetRankingFilePath(0x1100, 2), head + std::string(16, '\x22'));
    WriteBytes(GetRankingFilePath(0x1100, 3), std::string(20, '\x11'));

    const auto answer1 = RankingFileRequest(0x1100, 1);
    std::vector<uint8_t> answer = BuildRankingFileAnswer(answer1.data(), answer1.size());
    ASSERT_EQ(answer.size(), 24u);
    // The file has 0x11 here, so this byte shows that the request head is laid over the file's
    // start. Byte 16 below still comes from the file.
    EXPECT_EQ(answer[4], 0x77);
    EXPECT_EQ(answer[16], 0x11);

    const auto answer2 = RankingFileRequest(0x1100, 2);
    EXPECT_EQ(BuildRankingFileAnswer(answer2.data(), answer2.size()).size(), 40u);

    const int before = CountRunLogLines("81文件长度不合法");
    const auto refused = RankingFileRequest(0x1100, 3);
    EXPECT_TRUE(BuildRankingFileAnswer(refused.data(), refused.size()).empty());
    EXPECT_EQ(CountRunLogLines("81文件长度不合法"), before + 1);
    const auto missing = RankingFileRequest(0x1100, 9);
    EXPECT_TRUE(BuildRankingFileAnswer(missing.data(), missing.size()).empty());
}

TEST_F(LocalDataFilesTest, FinanceAnswerHoldsWholeRecords)
{
    // 327 bytes hold two whole records of 160 and 7 left over. The answer drops the 7 and counts
    // 2.
    WriteLocalDataFile(GetLocalDataPath(&m_code, kFinanceData, 0, {}, nullptr), std::string(2 * 160 + 7, 'f').data(),
                       2 * 160 + 7);
    std::vector<uint8_t> request(20, 0);
    request[0] = 0x02;
    request[1] = 0x08;
    std::memcpy(request.data() + 8, &m_code, sizeof m_code);
    const std::vector<uint8_t> answer = BuildFinanceAnswer(request.data(), request.size());
    ASSERT_EQ(answer.size(), 20u + 2 * 160);
    EXPECT_EQ(answer[16], 2);
    EXPECT_EQ(answer[20 + 319], 'f');
    request[0] = 0x03;  // only 0x0802 itself
    EXPECT_TRUE(BuildFinanceAnswer(request.data(), request.size()).empty());
}

// Records the complete answers the local session delivers.
class AnswerWindow : public CWnd {
public:
    AnswerWindow() { CreateMessageWindow(); }
    ~AnswerWindow() override { DestroyWindow(); }
    std::vector<std::vector<uint8_t>> answers;

protected:
    // The bytes are copied while the message is being handled, so the stored answers do not depend
    // on the session's buffer afterwards. Other events are ignored.
    LRESULT OnCommData(WPARAM, LPARAM lParam)
    {
        const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
        const auto* data = static_cast<const uint8_t*>(notify->data);
        if (notify->event == kEventComplete)
            answers.emplace_back(data, data + notify->currentLength);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// The message number is a variable filled at run time, which is why the registered form of the map
// entry is used.
BEGIN_MESSAGE_MAP(AnswerWindow, CWnd)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &AnswerWindow::OnCommData)
END_MESSAGE_MAP()

TEST_F(LocalDataFilesTest, TheLocalSessionAnswersFromTheStore)
{
    AnswerWindow window;
    // Connect returns the session handle through this global memory block. The parameters carry
    // only the block's id, so the handle is read under a lock after the call.
    const HGLOBAL variable = GlobalAlloc(GMEM_MOVEABLE, sizeof(uint32_t));
    ConnectParams params{};
    params.ownerWindow = window.m_hWnd;
    params.handleVariable = variable.id;
    CKxDiskApi& api = *KxDiskApiInstance();
    ASSERT_EQ(api.Connect(&params), 1);
    uint32_t handle = 0;
    std::memcpy(&handle, GlobalLock(variable), sizeof handle);
    GlobalUnlock(variable);

    const std::vector<uint8_t> kline = KLineRequest(m_code, 1, 0, 5);
    std::vector<uint8_t> push(20, 0);  // an empty initialisation request
    push[0] = 0x01;
    push[1] = 0x01;
    for (const std::vector<uint8_t>* packet : std::vector<const std::vector<uint8_t>*>{&kline, &push}) {
        LocalDataRequest request;
        request.code = kLocalAnswerRequest;
        request.length = static_cast<int32_t>(packet->size());
        request.data = packet->data();
        request.check = 1;
        EXPECT_EQ(api.SendData(handle, &request, 4), 1);
    }
    // No message loop runs between sending and this check, so both answers must be delivered
    // before SendData returns.
    ASSERT_EQ(window.answers.size(), 2u);
    EXPECT_EQ(window.answers[0].size(), 20u + 32 * 41);
    // The request of type 0x0101 is answered with an 84-byte packet of type 0x0A02, the bytes
    // being stored low first.
    EXPECT_EQ(window.answers[1].size(), 84u);
    EXPECT_EQ(window.answers[1][0], 0x02);
    EXPECT_EQ(window.answers[1][1], 0x0A);
    // The session is closed while its owner window still exists; the window is destroyed only at
    // the end of the test.
    api.Disconnect(handle);
    GlobalFree(variable);
}

}  // namespace
