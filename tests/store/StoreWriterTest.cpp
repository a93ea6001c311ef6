/*
 * Tests how received quote data is stored and read back, along with ex-rights and finance tables,
 * quote field sums and zip packages. Put, Get and Packet build and inspect raw bytes, so tests can
 * set fields at the offsets the code under test reads. StoreWriterTest first applies a market with
 * two known stocks, because answers for unknown codes are not saved. Market, ex-rights and finance
 * tables are reached through free functions and outlive a single test, so tests load or replace
 * the entries they depend on.
 */
#include "../stocks/StocksTestSupport.h"

#include <ExRights.h>
#include <FinanceData.h>
#include <HistoryFiles.h>
#include <KxDiskWriteData.h>
#include <LocalDataFiles.h>
#include <MassDataFile.h>
#include <QuoteFields.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TypedObject.h>
#include <ZipBinding.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kDate = 20240105;

// Copies the value in at any offset, aligned or not, and first grows the vector with zeros if it
// is too short. Passing bytes.size() as the offset therefore appends. The type of the value
// decides how many bytes are written.
template <class T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    if (bytes.size() < offset + sizeof value)
        bytes.resize(offset + sizeof value);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Does not check the length: offset + sizeof(T) must lie within bytes, so callers look at the size
// first.
template <class T>
T Get(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The type goes to offset 0 and the code to offset 8; all other bytes are zero until the caller
// sets them.
std::vector<uint8_t> Packet(uint16_t type, const StockCode& code, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    Put(bytes, 0, type);
    Put(bytes, 8, code);
    return bytes;
}

class StoreWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives the store a market date and makes m_code a known stock.
        ApplyFreshBlock(ShanghaiBlock(kDate, {{"600000", "Bank", 0x1101}, {"600001", "Steel", 0x1101}}));
        m_code = MakeCode(0x1101, "600000");
    }

    // An answer of n records of the given size, each starting with its number.
    std::vector<uint8_t> Answer(uint16_t type, size_t countAt, bool wide, size_t recordsAt, size_t recordSize, int n)
    {
        std::vector<uint8_t> answer = Packet(type, m_code, recordsAt + recordSize * n);
        // The count is four bytes wide in the order book answers and two in the tick answers used
        // here.
        wide ? Put<int32_t>(answer, countAt, n) : Put<int16_t>(answer, countAt, static_cast<int16_t>(n));
        for (int i = 0; i < n; ++i)
            Put<int32_t>(answer, recordsAt + recordSize * i, i + 1);
        return answer;
    }

    StockCode m_code;
    CLocalDataFile m_session;
};

TEST_F(StoreWriterTest, OrderBookKeepsTheFullerDayAndTicksAnswerTheWantedRange)
{
    const std::string bso = GetLocalDataPath(&m_code, kOrderBookData, 0, {}, nullptr);
    kx::DeleteFilePath(bso);
    // The 50 records come after 60 of the same day and must not replace them, while the 70 must.
    for (int n : {60, 50, 70}) {
        const std::vector<uint8_t> answer = Answer(0x0602, 24, true, 28, 96, n);
        SaveAnswerToStore(m_session, answer.data(), static_cast<int32_t>(answer.size()), 0);
    }
    ASSERT_TRUE(kx::FileExists(bso)) << bso;
    // The code in the packet head is left empty; the stock asked for stands at offset 20.
    std::vector<uint8_t> request = Packet(0x0602, {}, 36);
    Put<int16_t>(request, 16, 2);
    Put(request, 20, m_code);
    // Asks for 100 records, more than are stored, and the answer below holds the 70 there are.
    Put<uint16_t>(request, 30, 100);
    std::vector<uint8_t> book = BuildOrderBookAnswer(request.data(), request.size());
    ASSERT_GE(book.size(), 28u);
    EXPECT_EQ(Get<int32_t>(book, 24), 70);

    const std::vector<uint8_t> ticks = Answer(0x0601, 16, false, 20, 24, 25);
    SaveAnswerToStore(m_session, ticks.data(), static_cast<int32_t>(ticks.size()), 0);
    std::vector<uint8_t> history = Packet(0x0604, {}, 36);
    Put<int16_t>(history, 16, 2);
    Put(history, 20, m_code);
    Put<uint16_t>(history, 28, 0);
    // With 0 skipped at offset 28 and 5 wanted here, the 25 stored ticks give their last five, 21
    // to 25.
    Put<uint16_t>(history, 30, 5);
    const std::vector<uint8_t> answer = BuildHistoryTickAnswer(history.data(), history.size());
    ASSERT_EQ(answer.size(), 20u + 5 * 24);
    EXPECT_EQ(Get<int32_t>(answer, 16), 5);
    EXPECT_EQ(Get<int32_t>(answer, 20), 21);
    EXPECT_EQ(Get<int32_t>(answer, 20 + 4 * 24), 25);
}

TEST_F(StoreWriterTest, AnswersOfUnknownCodesAreDropped)
{
    // This code is not in the block that SetUp applied.
    const StockCode unknown = MakeCode(0x1101, "699999");
    std::vector<uint8_t> ticks = Answer(0x0601, 16, false, 20, 24, 3);
    Put(ticks, 8, unknown);
    SaveAnswerToStore(m_session, ticks.data(), static_cast<int32_t>(ticks.size()), 0);
    EXPECT_FALSE(kx::FileExists(GetLocalDataPath(&unknown, kTickData, 0, {}, nullptr)));
    // The records must not end up under the default stock either, in case a failed lookup falls
    // back to it. Without a default stock this repeats the check above.
    EXPECT_FALSE(kx::FileExists(GetLocalDataPath(GetDefaultStock() ? &GetDefaultStock()->code : &unknown, kTickData,
                                                 0, {}, nullptr)));
}

std::vector<uint8_t> MassRecords(std::initializer_list<uint16_t> markets)
{
    std::vector<uint8_t> records;
    // The numbers run on across markets, so a record's id tells its place in the call.
    int id = 1;
    for (uint16_t market : markets) {
        Put<int32_t>(records, records.size(), id++);
        // The size is taken before Put grows the vector, so each field lands right behind the one
        // before.
        Put(records, records.size(), MakeCode(market, "600000"));
        records.resize(records.size() + 12);
    }
    return records;
}

TEST_F(StoreWriterTest, MassDataKeepsEveryRunOfTheCallPerMarket)
{
    ApplyFreshBlock(ShanghaiBlock(kDate, {{"600000", "Bank", 0x1101}}));
    // The block above holds only Shanghai, so the second market is added by hand, with the same
    // date.
    auto shenzhen = std::make_unique<MarketRecord>(0x1200);
    shenzhen->groupKey = 0x1200;
    shenzhen->date = kDate;
    AddMarketInfo(std::move(shenzhen));

    struct Case {
        std::initializer_list<uint16_t> markets;
        std::vector<int32_t> shanghaiIds;
    } cases[] = {{{0x1100, 0x1100, 0x1200}, {1, 2}}, {{0x1100, 0x1200, 0x1100}, {1, 3}}};
    // Both cases write to the same files, so the second also shows that a call replaces what the
    // former one left.
    for (const Case& c : cases) {
        const std::vector<uint8_t> records = MassRecords(c.markets);
        ASSERT_EQ(WriteMassData(records.data(), static_cast<int16_t>(c.markets.size())), 1);
        DataBuffer shanghai, shenzhen;
        ASSERT_EQ(ReadMassData(shanghai, 0x1100), 1);
        ASSERT_EQ(ReadMassData(shenzhen, 0x1200), 1);
        std::vector<int32_t> ids;
        for (int32_t at = 0; at < shanghai.Size(); at += kMassRecordBytes)
            ids.push_back(Get<int32_t>(std::vector<uint8_t>(shanghai.Data() + at, shanghai.Data() + at + 4), 0));
        // In the second case a Shenzhen record splits the Shanghai ones. Both runs must be kept,
        // giving 1 and 3 and not just the last run.
        EXPECT_EQ(ids, c.shanghaiIds);
        EXPECT_EQ(shenzhen.Size(), kMassRecordBytes);
    }
    // The stored records belong to kDate, so once the market has moved on a day they no longer
    // count.
    GetMarketInfo(0x1100)->date = kDate + 1;
    DataBuffer nextDay;
    EXPECT_EQ(ReadMassData(nextDay, 0x1100), 0);
    // The expected ending is 15 characters long, hence the 15.
    EXPECT_EQ(MassDataPath(0x1200, 0x0205).substr(MassDataPath(0x1200, 0x0205).size() - 15), "\\OTHER\\1200.GEN");
}

// All four prices are equal, so checking the close is enough. A volume of 100 and an amount of
// 1000 make a factor of 2 show up as 200 and 2000.
DayRecord Bar(int32_t date, int32_t close)
{
    DayRecord record{};
    record.date = date;
    record.open = record.high = record.low = record.close = close;
    record.volume = 100;
    record.amount = 1000;
    record.extraPrice = kNoExtraPrice;
    return record;
}

TEST(ExRightsTest, ForwardBackwardAndMarking)
{
    // One bonus share for each share held gives a factor of 2. The dividend is 0.5 in money, which
    // is 50 in prices kept as hundredths.
    ExRightRecord bonus = MakeExRightRecord(20240105, 1, 0, 0, 0);
    ExRightRecord dividend = MakeExRightRecord(20240105, 0, 0, 0, 0.5f);
    const ExRightList bonusList{&bonus}, dividendList{&dividend};

    DayRecord before = Bar(20240104, 1000), onDay = Bar(20240105, 1000);
    LinkedItemArray marks;
    // Forward adjustment changes bars before the event: the close goes from 1000 to 500 and the
    // volume from 100 to 200. The bar of the event day keeps its price and only gets the mark.
    AdjustRecord(&before, bonusList, kForwardExRights, 100, &marks, 1);
    AdjustRecord(&onDay, bonusList, kForwardExRights, 100, &marks, 1);
    EXPECT_EQ(before.close, 500);
    EXPECT_EQ(before.volume, 200u);
    EXPECT_EQ(onDay.close, 1000);
    EXPECT_EQ(onDay.flags & kExRightMarkFlags, kExRightMarkFlags);
    ASSERT_NE(ExtensionChainOf(onDay, marks), nullptr);
    // The chain holds the address of the record itself, so the record must live as long as the
    // marks are used.
    EXPECT_EQ(ExtensionChainOf(onDay, marks)->GetNext(1)->value, &bonus);
    EXPECT_EQ(before.flags & 0x80, 0);

    DayRecord paid = Bar(20240104, 1000);
    AdjustRecord(&paid, dividendList, kForwardExRights, 100, nullptr, 1);
    // 1000 - 0.5 * 100 = 950.
    EXPECT_EQ(paid.close, 950);

    // Backward adjustment leaves the past alone and raises bars after the event: 500 * 2 = 1000.
    DayRecord after = Bar(20240108, 500);
    AdjustRecord(&after, bonusList, kBackwardExRights, 100, nullptr, 1);
    EXPECT_EQ(after.close, 1000);
    EXPECT_EQ(after.volume, 200u);
    EXPECT_EQ(after.amount, 2000);

    // A minute bar's key counts its years from 2010: 2020-05-28 10:30.
    DayRecord minute = Bar(1005281030, 1000);
    // If the key's leading 10 were taken for the year 2010, the bar would fall one day before this
    // event and be halved.
    ExRightRecord earlier = MakeExRightRecord(20100529, 1, 0, 0, 0);
    AdjustRecord(&minute, ExRightList{&earlier}, kForwardExRights, 100, nullptr, 1);
    EXPECT_EQ(minute.close, 1000) << "an event ten years before the bar";
    // One day after the bar in 2020, so the same bar, still at 1000, is now halved.
    ExRightRecord later = MakeExRightRecord(20200529, 1, 0, 0, 0);
    AdjustRecord(&minute, ExRightList{&later}, kForwardExRights, 100, nullptr, 1);
    EXPECT_EQ(minute.close, 500);

    EXPECT_EQ(IsSameWeek(20240101, 20240105), 1);  // Monday and Friday
    EXPECT_EQ(IsSameWeek(20240105, 20240108), 0);  // Friday and the next Monday
}

TEST(ExRightsTest, DefaultFileMatchesTheFixtureAndEmptyInstallLeavesTheHeader)
{
    // The file stores the event as seconds since 1970. In a zone west of UTC, midnight of the 5th
    // would be local time on the 4th, and the date check below would fail.
    setenv("TZ", "UTC", 1);
    tzset();
    // The layout is 12 zero bytes, a 16-byte head with the code from its third byte, one entry,
    // and -1 as the end mark.
    std::vector<uint8_t> fixture(12, 0);
    const uint8_t head[16] = {0, 0, '6', '0', '0', '0', '0', '0'};
    fixture.insert(fixture.end(), head, head + 16);
    const ExRightFileEntry entry{1704412800, 1.0f, 0.0f, 0.0f, 0.5f};  // 2024-01-05 00:00 UTC
    Put(fixture, fixture.size(), entry);
    Put<int32_t>(fixture, fixture.size(), -1);
    const std::string source = StocksProgramFolder() + "import.PWR";
    WriteBytes(source, std::string(fixture.begin(), fixture.end()));

    ASSERT_EQ(LoadExRightFile(source), 1);
    const StockCode code = MakeCode(0x1101, "600000");
    ASSERT_EQ(GetExRightList(&code)->size(), 1u);
    ExRightRecord stored;
    std::memcpy(&stored, (*GetExRightList(&code))[0], sizeof stored);
    EXPECT_EQ(int32_t{stored.date}, 20240105);
    EXPECT_FLOAT_EQ(float{stored.factor}, 2.0f);
    EXPECT_EQ(LoadExRightFile(DefaultExRightPath()), 0);
    // The import also wrote the default file, and it matches the source byte for byte.
    EXPECT_EQ(ReadBytes(DefaultExRightPath()), std::string(fixture.begin(), fixture.end()));

    EXPECT_EQ(LoadExRightFile(StocksProgramFolder() + "missing.PWR"), 0);
    EXPECT_EQ(GetExRightList(&code)->size(), 1u);  // a failed import keeps the table

    // Data that holds only the end mark carries no stock, so the table is emptied and the file
    // shrinks to its 12-byte header.
    const int32_t end = -1;
    InstallFinanceOrExRights(reinterpret_cast<const uint8_t*>(&end), sizeof end, "exright.dat");
    EXPECT_EQ(GetExRightList(&code)->size(), 0u);
    EXPECT_EQ(ReadBytes(DefaultExRightPath()), std::string(12, '\0'));
}

TEST(FinanceDataTest, ColumnsAndFirstRecordWins)
{
    std::vector<uint8_t> file(8, 0);
    // Both records carry the same code and differ only in the third value, so reading 3 and not 99
    // shows that the first one counts.
    for (float third : {3.0f, 99.0f}) {
        FinanceFileRecord record{};
        std::memcpy(record.code, "600000", 6);
        for (int i = 0; i < 39; ++i)
            record.values[i] = static_cast<float>(i + 1);
        record.values[2] = third;
        Put(file, file.size(), record);
    }
    // 100 bytes are fewer than the 39 floats of one record take, so this tail must be ignored and
    // not make the load fail.
    file.resize(file.size() + 100);  // a trailing partial record
    const std::string path = StocksProgramFolder() + "import.fin";
    WriteBytes(path, std::string(file.begin(), file.end()));
    ASSERT_EQ(LoadFinanceFile(path), 1);

    const StockCode code = MakeCode(0x1101, "600000");
    const FinanceBlock* block = GetFinanceData(&code);
    ASSERT_NE(block, nullptr);
    for (int column : {11150, 11160, 11171, 11200})
        EXPECT_EQ(GetFinanceField(block, column), kMissingFinanceValue) << column;
    // Columns are not plain positions: 11151 gives the third value and 11172 the twelfth.
    EXPECT_EQ(GetFinanceField(block, 11151), 3.0);
    EXPECT_EQ(GetFinanceField(block, 11172), 12.0);
    EXPECT_EQ(GetStockInfoPercent(block, &code), 100 * GetFinanceField(block, 11157));
    // The same block gives 0 for an index code, whatever the finance values are.
    const StockCode index = MakeCode(0x1100, "000001");
    EXPECT_EQ(GetStockInfoPercent(block, &index), 0);
}

TEST(QuoteFieldsTest, OrderImbalanceAndVolumeGuards)
{
    QuoteRecord record{};
    // The fields are set by byte offset, which ties the test to the record's layout.
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    const auto put = [bytes](size_t at, int32_t value) { std::memcpy(bytes + at, &value, 4); };
    put(104, 1000), put(112, 500);  // bid volumes: 1500
    put(144, 500);                  // ask volumes: 500
    put(180, 100);
    // Bids less asks, in lots of 100: (1500 - 500) / 100 = 10.
    EXPECT_EQ(GetQuoteFieldValue(&record, 16, 1), 10);
    EXPECT_EQ(GetQuoteFieldValue(&record, 11, 1), kMissingFinanceValue);  // no volume
    put(144, 1500);
    EXPECT_EQ(GetQuoteFieldValue(&record, 15, 1), kMissingFinanceValue);  // balanced
    put(180, 0), put(92, 12345);
    // 12345 / 100 is given as the whole number 123.
    EXPECT_EQ(GetQuoteFieldValue(&record, 8, 1), 123);  // lot 0 counts as 100
}

TEST_F(StoreWriterTest, AfterCloseSaverAndReceivedFiles)
{
    HistoryBody body{};
    body.period = 1;
    body.dataType = kDayKLine;
    body.code = m_code;
    const std::string path = GetLocalDataPath(&m_code, kDayKLine, 0, {}, &body.period);
    // The filler is as long as one saved bar, so a length of 40 after the save shows that the bar
    // replaced it and was not added behind it.
    WriteBytes(path, std::string(40, 'x'));
    const int before = CountRunLogLines("盘后数据保存:数据为空");
    DayRecord record = Bar(kDate, 1000);
    // A count of 0 is logged and must leave the existing file as it was.
    EXPECT_EQ(SaveAfterCloseData(&body, &record, 0), 0);
    EXPECT_EQ(CountRunLogLines("盘后数据保存:数据为空"), before + 1);
    EXPECT_EQ(ReadBytes(path), std::string(40, 'x'));
    EXPECT_EQ(SaveAfterCloseData(&body, &record, 1), 1);
    EXPECT_EQ(ReadBytes(path).size(), 40u);

    // Static, so that the runner lambda can count in it without a capture.
    static int conversions = 0;
    SetBlockConversionRunner([](const std::string&, const std::string&, const std::string&) { ++conversions; });
    const auto received = [](const char* name) {
        std::vector<uint8_t> answer(300, 0);
        // The file name stands at offset 224, and the zeros behind it end the string.
        std::memcpy(answer.data() + 224, name, std::strlen(name));
        AfterFileSaved(answer.data(), answer.size());
    };
    received("sysblock.dat");
    EXPECT_EQ(conversions, 0);
    received("sysblock.ini");
    EXPECT_EQ(conversions, 1);
    // The same file arriving again does not start a second conversion.
    received("sysblock.ini");
    EXPECT_EQ(conversions, 1);
    // Taken out again so that later tests do not call this runner.
    SetBlockConversionRunner(nullptr);
}

// A stored zip archive of one entry.
std::string StoredZip(const std::string& name, const std::string& data)
{
    const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    std::vector<uint8_t> zip;
    // Writes the part that the local header and the central directory entry have in common. The
    // central form has one more version field in front and its own fields before the name.
    const auto header = [&](uint32_t signature, bool central) {
        Put<uint32_t>(zip, zip.size(), signature);
        if (central)
            Put<uint16_t>(zip, zip.size(), 20);
        for (uint16_t v : {uint16_t{20}, uint16_t{0}, uint16_t{0}, uint16_t{0}, uint16_t{0}})
            Put(zip, zip.size(), v);
        // A stored entry is not compressed, so both sizes are the length of the data.
        for (uint32_t v : {crc, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(data.size())})
            Put(zip, zip.size(), v);
        Put<uint16_t>(zip, zip.size(), static_cast<uint16_t>(name.size()));
        Put<uint16_t>(zip, zip.size(), 0);  // extra length
        if (central) {
            for (int i = 0; i < 3; ++i)
                Put<uint16_t>(zip, zip.size(), 0);  // comment length, disk, internal attributes
            Put<uint32_t>(zip, zip.size(), 0);      // external attributes
            // Zero is right because the only entry starts the archive.
            Put<uint32_t>(zip, zip.size(), 0);      // local header offset
        }
        zip.insert(zip.end(), name.begin(), name.end());
    };
    header(0x04034B50, false);
    zip.insert(zip.end(), data.begin(), data.end());
    // Noted before the central entry is appended, since the end record must give both its offset
    // and its size.
    const uint32_t centralAt = static_cast<uint32_t>(zip.size());
    header(0x02014B50, true);
    const uint32_t centralSize = static_cast<uint32_t>(zip.size()) - centralAt;
    Put<uint32_t>(zip, zip.size(), 0x06054B50);
    for (uint16_t v : {uint16_t{0}, uint16_t{0}, uint16_t{1}, uint16_t{1}})
        Put(zip, zip.size(), v);
    Put(zip, zip.size(), centralSize);
    Put(zip, zip.size(), centralAt);
    Put<uint16_t>(zip, zip.size(), 0);
    return std::string(zip.begin(), zip.end());
}

TEST(ZipBindingTest, UnpacksSafeEntriesAndRefusesEscapes)
{
    const std::string folder = StocksProgramFolder() + "zip\\";
    kx::CreateFolderChain(folder + "out\\");
    WriteBytes(folder + "good.zip", StoredZip("a.day", "hello"));
    // Unpacked into out, this name would point to the folder above it, which is where the check
    // below looks for the file.
    WriteBytes(folder + "evil.zip", StoredZip("../evil", "bad"));
    EXPECT_TRUE(IsZipFile(folder + "good.zip"));

    std::vector<std::string> list;
    EXPECT_EQ(UnzipPackage(folder + "good.zip", list), 1);
    ASSERT_EQ(list.size(), 1u);
    // Has to be read before ReleaseZipLibrary, which deletes the unpacked files.
    EXPECT_EQ(ReadBytes(list[0]), "hello");

    EXPECT_EQ(GetZipDll()->UnZip((folder + "evil.zip").c_str(), (folder + "out\\").c_str()), 0);
    EXPECT_FALSE(kx::FileExists(folder + "evil"));
    ReleaseZipLibrary();
    EXPECT_FALSE(kx::FileExists(list[0]));

    CLocalDataFile session;
    int kind = 0;
    std::vector<std::string> folders;
    // For a DATA folder the result is null, and the list gets the DAY folders of both exchanges,
    // Shanghai first.
    EXPECT_EQ(ClassifyPackage(session, "D:\\pack\\DATA", kind, &folders), nullptr);
    EXPECT_EQ(folders, (std::vector<std::string>{"D:\\pack\\DATA\\shase\\DAY\\", "D:\\pack\\DATA\\sznse\\DAY\\"}));
}

}  // namespace
