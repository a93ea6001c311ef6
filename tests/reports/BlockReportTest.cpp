// The hot-block ranking: the snapshot request and its answer, TextHq.dat,
// BlockReport.dat and its one-hour rule, the block-list worker and the
// report's run from the first command to the stored results.
#include "AnalysisTestSupport.h"
#include "DetailTestSupport.h"
#include "GridTestFolder.h"
#include "GuiTestSupport.h"

#include <BlockFile.h>
#include <BlockLists.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <DateTools.h>
#include <ExchangeRecords.h>
#include <GridBlockReport.h>
#include <GridHost.h>
#include <MainDataManager.h>
#include <ManualCommTimers.h>
#include <PanelServices.h>
#include <PublicData.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WaitProgressDlg.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Messages.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>

using namespace std::chrono_literals;

using namespace analysistest;

namespace {

const std::vector<Security>& HotSecurities()
{
    static const std::vector<Security> securities = [] {
        // Adds ten securities to the twenty, because the hot blocks name members that the picture
        // list lacks. The lambda runs once, on the first call.
        std::vector<Security> all = TwentySecurities();
        const std::vector<Security> more = {
            {kShanghaiA, "600030", "众信证券", 21500}, {kShanghaiA, "600837", "鸿拓证券", 9870},
            {kShenzhenA, "000776", "冠丰证券", 14320}, {kShanghaiA, "600111", "北方稀土", 20150},
            {kShanghaiA, "600547", "山东黄金", 24300}, {kShenzhenA, "000878", "云南铜业", 12800},
            {kShanghaiA, "600048", "北立发展", 9650},  {kShanghaiA, "600519", "广志明台", 1688000},
            {kShanghaiA, "600276", "恒瑞医药", 45200}, {kShanghaiA, "600900", "春江电力", 23100},
        };
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }();
    return securities;
}

// The ten hot blocks and their members, in the order of UsrDefHot.def.
const std::vector<std::pair<std::string, std::vector<std::string>>>& HotBlocks()
{
    // No security appears in two blocks, so the 27 members are 27 distinct codes; the request
    // tests count on that number.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> blocks = {
        {"银行", {"600000", "600015", "600016", "000001"}},
        {"券商", {"600030", "600837", "000776"}},
        {"有色金属", {"600111", "600547", "000878"}},
        {"钢铁", {"600010", "600019"}},
        {"房地产", {"000002", "600048", "000069"}},
        {"家电", {"000333", "000651", "000100"}},
        {"白酒", {"600519", "000858"}},
        {"医药", {"600276", "000538"}},
        {"电力", {"600011", "600900"}},
        {"交通运输", {"600004", "600009", "600018"}},
    };
    return blocks;
}

// Finds a registered security among all thirty, where FindSecurity knows the first twenty. From
// here on the plain name means this function and hides the struct, which is why the loop spells
// out analysistest::Security.
StockCodeInfo* Security(const std::string& code)
{
    for (const analysistest::Security& security : HotSecurities())
        if (security.code == code) {
            const StockCode key = CodeOf(security.type, code);
            return GetStock(&key, false);
        }
    return nullptr;
}

// Blocks are stock records too and are found by name, so the result can be compared with the
// report's rows.
StockCodeInfo* Block(const std::string& name) { return GetStockEx(name.c_str(), LookupByName); }

void WriteBlockFile(const std::string& name, const std::vector<std::string>& codes)
{
    // The file is a four-byte mark followed by the plain 8-byte codes, without a count. The codes
    // come from the stock manager, so the markets must be registered before this is called.
    std::string bytes(4, '\0');
    kx::WriteAt<uint32_t>(bytes.data(), 0, kBlockFileMark);
    for (const std::string& code : codes) {
        const StockCode key = Security(code)->code;
        bytes.append(reinterpret_cast<const char*>(&key), sizeof key);
    }
    WriteGridTestFile(GetBlockFolder() + name + ".blk", bytes);
}

// A 514 answer to a requester: the length field as given, then the records.
std::vector<uint8_t> SnapshotAnswer(uint32_t requester, const std::vector<BlockSnapshotAnswerRecord>& records,
                                    int64_t lengthField = -1)
{
    std::vector<uint8_t> answer(kSnapshotRecordsAt + records.size() * sizeof(BlockSnapshotAnswerRecord), 0);
    kx::WriteAt<uint16_t>(answer, 0, 514);
    kx::WriteAt<uint32_t>(answer, 4, requester);
    // A length field that is not given is computed from the records at 24 bytes each. Tests pass
    // another one to make the field disagree with the bytes that follow.
    kx::WriteAt<uint32_t>(answer, kSnapshotLengthAt,
                          uint32_t(lengthField >= 0 ? lengthField : int64_t(records.size() * 24)));
    for (size_t i = 0; i < records.size(); ++i)
        kx::WriteAt(answer, kSnapshotRecordsAt + i * 24, records[i]);
    return answer;
}

BlockSnapshotAnswerRecord Quote(const std::string& code, int32_t open, int32_t latest, int32_t volume, float amount)
{
    return {Security(code)->code, open, latest, volume, amount};
}

void DeliverSnapshot(CKxGridTable& report, const std::vector<uint8_t>& answer, int event = kEventComplete,
                     int present = -1)
{
    // With present given, the notice claims fewer bytes than the answer's total, as when only a
    // part has arrived; the buffer behind it is complete all the same.
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.kind = 32;
    notify.event = event;
    notify.totalLength = int32_t(answer.size());
    notify.currentLength = present < 0 ? int32_t(answer.size()) : present;
    notify.data = answer.data();
    report.SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
}

std::string SettingFile(const char* name) { return GetSysPath(SysPathSetting) + name; }

// Little-endian bytes of the archive's forms.
struct Bytes {
    std::string data;
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& U16(uint16_t v) { return Raw(&v, 2); }
    Bytes& U8(uint8_t v) { return Raw(&v, 1); }
    // One length byte, then the text without a terminator, which suits texts of up to 255 bytes.
    Bytes& Text(const std::string& text) { return U8(uint8_t(text.size())).Raw(text.data(), text.size()); }
    Bytes& Raw(const void* p, size_t n)
    {
        data.append(static_cast<const char*>(p), n);
        return *this;
    }
};

// A page frame that counts the blocks it is asked to open.
class DragRecorder : public CWnd {
public:
    DragRecorder() { CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, HWND(), 0); }
    ~DragRecorder() override { DestroyWindow(); }
    // Counts each request, even one without a record, and keeps the name of the stock it asks for
    // in lastCode. The comma expression counts first and then answers 1.
    LRESULT OnDragData(WPARAM, LPARAM record)
    {
        const auto* drag = reinterpret_cast<const DragDataRecord*>(record);
        const StockCodeInfo* stock = drag ? GetStock(&drag->stock, false) : nullptr;
        lastCode = stock ? stock->GetName() : std::string();
        return ++opened, 1;
    }
    int opened = 0;
    std::string lastCode;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DragRecorder, CWnd)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &DragRecorder::OnDragData)
END_MESSAGE_MAP()

class BlockReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        ReleaseAllMarkets();
        // The order matters: the block files take their codes from the registered securities, and
        // BuildBlockMarket runs after the files and both definition lists are written.
        RegisterMarkets(HotSecurities());
        CreateDefaultMarkets();
        std::string hot = "[热门板块定义]\r\n";
        std::string industries = "[行业]\r\n";
        for (const auto& [name, codes] : HotBlocks()) {
            WriteBlockFile(name, codes);
            hot += name + "=\r\n";
            industries += name + "=\r\n";
        }
        WriteGridTestFile(GetHotBlockDefPath(), hot);
        // 金融 holds two hot blocks and 保险, which is not one of them, and 空 holds nothing; the
        // category checks use both.
        WriteGridTestFile(GetBlockDefPath(), industries + "[金融]\r\n银行=\r\n券商=\r\n保险=\r\n[空]\r\n");
        ASSERT_EQ(BuildBlockMarket(1), 1);
        // Results stored by an earlier test would pass for fresh ones and keep the report from
        // sending its request.
        kx::DeleteFilePath(SettingFile("BlockReport.dat"));
        kx::DeleteFilePath(SettingFile("TextHq.dat"));

        BlockReportHooks& hooks = GetBlockReportHooks();
        hooks.connectionCount = [this] { return m_connections; };
        // Joins the members of the blocks in order of first appearance; the set's insert tells
        // whether a member is new.
        hooks.uniqueStocks = [](const RangeList& blocks) {
            std::vector<StockCodeInfo*> unique;
            std::set<StockCodeInfo*> seen;
            for (const RangeItem& block : blocks) {
                std::vector<StockCodeInfo*> members;
                GetPublicData()->LoadBlockFile(&members, block.name.c_str(), false, nullptr, nullptr, nullptr);
                for (StockCodeInfo* member : members)
                    if (seen.insert(member).second)
                        unique.push_back(member);
            }
            return unique;
        };
        // Copies each packet, as the pointer need not outlive the call, and answers 1 so that the
        // report takes it as sent. No connection is involved.
        GetPanelFrameServices().sendServerRequest = [this](const void* packet, int length, int, int key) {
            const auto* bytes = static_cast<const uint8_t*>(packet);
            m_sent.emplace_back(bytes, bytes + length);
            m_sentKeys.push_back(key);
            return 1;
        };
        m_dialogs = std::make_unique<KxCommonDialogHookScope>([this](KxCommonDialogRequest& request) {
            m_messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The hooks and services are global and their lambdas hold this fixture's address, so they
        // go before the fixture does. The block lists, the quote map and the thread flag are
        // global too and would carry over into the next test.
        GetBlockReportHooks() = BlockReportHooks{};
        GetPanelFrameServices().sendServerRequest = nullptr;
        if (CWaitProgressDlg* dialog = CalcProgressDialog())
            dialog->DestroyWindow();
        BlockThreadFlag().store(0);
        GetHotBlockData().blocks.clear();
        GetHotBlockData().ClearBlockQuoteMap();
        ReleaseAllMarkets();
    }

    // Starts a run as the page frame does and waits until the worker is done.
    void Start(CGridBlockReport& report, WPARAM command = CGridBlockReport::kCmdHotBlocks)
    {
        // An argument of -1 starts a run, whereas 0 asks the report for its calculation request,
        // as a later test does. The extra pumping lets messages still in the queue reach the
        // report after the flag has dropped.
        report.SendMessage(g_msgCompileData, command, -1);
        EXPECT_TRUE(KxPumpMessagesUntil([] { return BlockThreadFlag().load() == 0; }, 20000));
        KxPumpMessagesFor(20);
    }

    // The calculation's rows, one per block, as the block calculation sends
    // them; values by column title.
    void Calculate(CGridBlockReport& report,
                   const std::vector<std::pair<std::string, std::vector<std::pair<std::string, double>>>>& values,
                   const std::map<std::string, std::pair<std::string, std::string>>& leaders = {})
    {
        // Unlike CalcFixture this keeps the ids the report has given its columns and sends from
        // the test thread, so the messages are handled directly without a pump.
        ColumnFormulaSet set;
        for (const auto& column : report.m_arColumnList)
            set.AddColumn(column->id, column->name);
        const ColumnTableRecord table{&set, 0, -1, -1};
        report.SendMessage(g_msgCompileData, kCalcColumnTable, reinterpret_cast<LPARAM>(&table));
        const ColumnSetList sets{&set};
        int index = 0;
        for (const auto& [block, fields] : values) {
            set.ResetValues();
            for (const auto& [title, value] : fields)
                set.SetValue(report.FindColumnByName(title), value);
            if (const auto leader = leaders.find(block); leader != leaders.end()) {
                set.SetText(report.FindColumnByName("领涨股票"), leader->second.first);
                set.SetText(report.FindColumnByName("领跌股票"), leader->second.second);
            }
            const ReportResult result{kInvalidValue, &sets, Block(block)};
            ReportRow row;
            row.count = int32_t(values.size());
            row.index = ++index;
            row.result = &result;
            report.SendMessage(g_msgCompileData, kCalcRow, reinterpret_cast<LPARAM>(&row));
        }
        // The end carries kCalcBlockReport as its argument; afterwards BlockReport.dat exists,
        // which the test of stored results builds on.
        report.SendMessage(g_msgCompileData, kCalcEnd, kCalcBlockReport);
    }

    std::vector<std::string> RowNames(CGridBlockReport& report)
    {
        std::vector<std::string> names;
        for (const StockCodeInfo* stock : report.m_arRowStocks)
            if (stock)
                names.push_back(stock->GetName());
        return names;
    }

    CMainDataManager m_dataManager;
    // What the connectionCount hook answers; 0 plays the program offline.
    int m_connections = 1;
    std::vector<std::vector<uint8_t>> m_sent;
    std::vector<int> m_sentKeys;
    std::vector<std::string> m_messages;
    // Declared last and so destroyed first, before the message list its handler writes to.
    std::unique_ptr<KxCommonDialogHookScope> m_dialogs;
};

// ---------------------------------------------------------------- the snapshot

TEST_F(BlockReportTest, SnapshotTakesWholeRecordsOfTheLengthFieldAndWritesTextHq)
{
    const std::string puFanBank = "代码:600000 \t最新价: 10520 \t开盘价: 10250 \t金额: 12345.500 \t总手: 9876\r\n";
    // The number of records follows from the smaller of the length field and the bytes present, in
    // whole records of 24 bytes: a field of 47 gives one and 23 gives none. In the cut answer the
    // field says 48, but only 58 bytes are there in all, and the second record is incomplete.
    const struct {
        const char* what;
        std::vector<BlockSnapshotAnswerRecord> records;
        int64_t lengthField;
        size_t present;  // bytes handed over; 0: the whole answer
        std::vector<std::string> codes;
        std::string text;
    } cases[] = {
        {"47 bytes hold one record", {Quote("600000", 10250, 10520, 9876, 12345.5f), Quote("600015", 1, 2, 3, 4)}, 47,
         0, {"600000"}, puFanBank},
        {"below one record", {Quote("600000", 10250, 10520, 9876, 12345.5f)}, 23, 0, {}, ""},
        {"a field past the packet reads what is there", {Quote("600000", 10250, 10520, 9876, 12345.5f)}, 24 * 50, 0,
         {"600000"}, puFanBank},
        {"a cut answer", {Quote("600000", 10250, 10520, 9876, 12345.5f), Quote("600015", 1, 2, 3, 4)}, 48, 28 + 30,
         {"600000"}, puFanBank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> answer = SnapshotAnswer(7, c.records, c.lengthField);
        // A heap copy of exactly the bytes present, so a read past them fails.
        const size_t present = c.present ? c.present : answer.size();
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[present]);
        std::memcpy(bytes.get(), answer.data(), present);
        // Each answer replaces the quotes and the file of the one before, since the second case
        // finds both empty after the first has filled them. Even an answer without a whole record
        // returns 1.
        ASSERT_EQ(CGridBlockReport::CopyNowData(bytes.get(), present), 1);
        std::vector<std::string> codes;
        for (const auto& [code, entry] : GetHotBlockData().QuoteMap())
            codes.push_back(code);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(ReadGridTestFile(SettingFile("TextHq.dat")), c.text);
    }
    const BlockQuoteSnapshot* quote = GetHotBlockData().FindQuote("600000");
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(quote->openPrice, 10250);
    EXPECT_EQ(quote->latestPrice, 10520);
    EXPECT_EQ(quote->totalVolume, 9876);
    EXPECT_EQ(quote->amount, 12345.5f);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(quote);
    // The answer has no further fields, so bytes 56 to 143 of the stored record have to be zero.
    EXPECT_TRUE(std::all_of(raw + 56, raw + 144, [](uint8_t b) { return b == 0; }));
}

TEST_F(BlockReportTest, TheSameCodeTwiceKeepsTheLaterRecord)
{
    StockCodeInfo* puFanBank = Security("600000");
    BlockSnapshotAnswerRecord later = Quote("600000", 1, 2, 3, 4);
    // The quotes are keyed by the code text alone, so 600000 of either market lands on one entry,
    // and the record read last wins with all its fields, the market type included.
    later.code.marketType = 0x1201;  // another market, the same code text
    const std::vector<uint8_t> answer = SnapshotAnswer(7, {Quote("600000", 10250, 10520, 9876, 1.f), later});
    ASSERT_EQ(CGridBlockReport::CopyNowData(answer.data(), answer.size()), 1);
    ASSERT_EQ(GetHotBlockData().QuoteMap().size(), 1u);
    const BlockQuoteSnapshot* quote = GetHotBlockData().FindQuote("600000");
    EXPECT_EQ(quote->latestPrice, 2);
    EXPECT_EQ(quote->stock.marketType, 0x1201);
    EXPECT_EQ(GetHotBlockData().QuoteMap().at("600000"), quote);
    (void)puFanBank;
}

// ---------------------------------------------------------------- the request

TEST_F(BlockReportTest, RequestForThreeCodesByteForByte)
{
    ReportHost host;
    CGridBlockReport report;
    host.Create(report);
    // GetRequestData builds a packet only while this flag is set, which the null further down
    // shows. Callers of SendBlockRequest need not set it: the call below succeeds with the flag at
    // 0.
    report.m_bRequestBuilding = 1;
    const std::vector<StockCodeInfo*> codes = {Security("600000"), Security("000001"), Security("600519")};
    int size = 0;
    const PacketBuffer packet = report.GetRequestData(codes, 0x2A, &size);
    // 32 bytes up to the count, 8 for each of the three codes and 4 at the end make 60. The count
    // sits at offset 30 and the codes start at 32, offsets that later tests read.
    ASSERT_EQ(size, 60);
    Bytes expected;
    expected.U16(514).U8(0x2A).U8(0).I32(int32_t(report.GetRequesterKey()));
    expected.Raw(&codes[0]->code, 8).U16(5).U16(0).I32(57).I32(0).U16(2048).U16(3);
    for (const StockCodeInfo* stock : codes)
        expected.Raw(&stock->code, 8);
    expected.I32(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet.get()), size_t(size)), expected.data);

    report.m_bRequestBuilding = 0;
    EXPECT_EQ(report.GetRequestData(codes, 1, &size), nullptr) << "built only while a request is being sent";
    EXPECT_EQ(size, 0);

    // Sent on the quote connection with the market key in the operator.
    ASSERT_EQ(report.SendBlockRequest(codes), 1);
    ASSERT_EQ(m_sent.size(), 1u);
    // The market key sits above the two low bits of this byte: key 1 gives 1 << 2, which is 4.
    EXPECT_EQ(m_sent[0][3], 4);
    EXPECT_EQ(m_sentKeys[0], 1);
    // KillTimer succeeds for a timer that is running, so this shows that sending has started the
    // time-out.
    EXPECT_TRUE(report.KillTimer(report.SnapshotTimerId()));
}

// ---------------------------------------------------------------- BlockReport.dat

TEST_F(BlockReportTest, BlockReportFileByteForByteAndBackIntoTheRows)
{
    ReportHost host;
    CGridBlockReport report;
    host.Create(report);
    StockCodeInfoEx bank;
    bank.code = StockCode{0x1401, {'B', 'K', '0', '0', '0', '2'}};
    // Two bytes for each Chinese character, so 4 here and 6 for the three characters below.
    std::memcpy(bank.longName, "银行", 4);
    std::memcpy(bank.pinyin, "YH", 2);
    StockCodeInfoEx unknown;
    unknown.code = StockCode{0x1401, {'B', 'K', '9', '9', '9', '9'}};
    std::memcpy(unknown.longName, "不存在", 6);
    StockResultMap bankResults;
    bankResults.SetEntry(11364, "+2.35", "", false);
    bankResults.SetEntry(11367, "12.50", "亿", false);
    bankResults.SetEntry(11371, "蒲帆银行", "", true);
    StockResultMap empty;
    report.m_store.SetRecordCells(&bank, &bankResults);
    report.m_store.SetRecordCells(&unknown, &empty);
    ASSERT_EQ(report.SaveAs(nullptr), 1);

    const std::string file = ReadGridTestFile(SettingFile("BlockReport.dat"));
    ASSERT_GE(file.size(), 20u);
    Bytes expected;
    // The date and time change with each run and are taken from the file itself; the date is
    // checked on its own below.
    expected.I32(1001).I32(kx::ReadAt<int32_t>(file.data(), 4)).I32(kx::ReadAt<int32_t>(file.data(), 8)).I32(0).I32(0);
    expected.I32(0).I32(2);
    // A record is the type, code, name and pinyin, then the number of results; each result is the
    // field, the text flag, the number and the unit. The pinyin goes out at its full 16 bytes with
    // the zeros, the other texts at their own length. A block without results is written too, with
    // a count of 0.
    expected.U16(0x1401).Text("BK0002").Text("银行").Text(std::string("YH\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)).I32(3);
    expected.I32(11364).U8(0).Text("+2.35").Text("");
    expected.I32(11367).U8(0).Text("12.50").Text("亿");
    expected.I32(11371).U8(1).Text("蒲帆银行").Text("");
    expected.U16(0x1401).Text("BK9999").Text("不存在").Text(std::string(16, '\0')).I32(0);
    EXPECT_EQ(file, expected.data);
    EXPECT_EQ(kx::ReadAt<int32_t>(file.data(), 4), GetTodayDate());

    // Read back by another report: the bank's results land in its row, the
    // unknown block's are dropped.
    ReportHost otherHost;
    CGridBlockReport other;
    otherHost.Create(other);
    ASSERT_EQ(other.OpenFrom(nullptr), 1);
    EXPECT_EQ(other.m_bStoreLoaded, 1);
    // The store keeps both records, while the report's map takes the one whose block the program
    // knows.
    EXPECT_EQ(other.m_store.RecordCount(), 2u);
    ASSERT_EQ(other.m_mapResults.size(), 1u);
    const StockResultMap* loaded = other.GetStockResultMap(Block("银行"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Find(11367)->Display(), "12.50亿");
    EXPECT_EQ(loaded->Find(11371)->isText, 1);
    EXPECT_TRUE(other.m_store.IsFresh());

    // A truncated file loads nothing and counts as stale.
    WriteGridTestFile(SettingFile("BlockReport.dat"), file.substr(0, file.size() - 3));
    CGridBlockReport third;
    // Three bytes short, the file breaks off inside the last record. The first record was
    // complete, yet it is not kept either.
    EXPECT_EQ(third.OpenFrom(nullptr), 0);
    EXPECT_EQ(third.m_store.RecordCount(), 0u);
    EXPECT_TRUE(third.m_mapResults.empty());
    EXPECT_FALSE(third.m_store.IsFresh());
}

TEST(BlockReportStore, FreshWithinTheHourOfTheSameDayOnly)
{
    StockCodeInfoEx block;
    block.code = StockCode{0x1401, {'B', 'K', '0', '0', '0', '1'}};
    StockResultMap results;
    // Times are hhmmss numbers, so an hour is a difference of 10000: 115930 - 105930 reaches it
    // and is stale, 115929 gives 9999 and is fresh. The first case is two seconds old by the clock
    // but saved on another date. A negative second further value or a store without records is
    // stale within the hour too.
    const struct {
        const char* what;
        int savedDate, savedTime, reserved2;
        bool withRecord;
        int today, now;
        bool fresh;
    } cases[] = {
        {"saved yesterday", 20240107, 235959, 0, true, 20240108, 1, false},
        {"one hour in hhmm terms", 20240108, 105930, 0, true, 20240108, 115930, false},
        {"a second before", 20240108, 105930, 0, true, 20240108, 115929, true},
        {"negative second reserved value", 20240108, 105930, -1, true, 20240108, 105931, false},
        {"no record", 20240108, 105930, 0, false, 20240108, 105931, false},
    };
    for (const auto& c : cases) {
        BlockReportStore store;
        store.header.date = c.savedDate;
        store.header.time = c.savedTime;
        store.header.further[1] = c.reserved2;
        if (c.withRecord)
            store.SetRecordCells(&block, &results);
        EXPECT_EQ(store.IsFreshAt(c.today, c.now), c.fresh) << c.what;
    }
}

// ---------------------------------------------------------------- the run

TEST_F(BlockReportTest, TheWorkerLoadsHotBlocksAndCategoriesThenOneRequestForDistinctMembers)
{
    ReportHost host;
    CGridBlockReport report;
    host.Create(report);
    Start(report);

    ASSERT_EQ(GetHotBlockData().blocks.size(), HotBlocks().size());
    EXPECT_EQ(GetHotBlockData().blocks[0]->members.size(), 4u);
    std::vector<std::string> categories;
    for (const auto& category : report.m_categories)
        categories.push_back(category->name);
    // 热门板块 comes first and the sections of the definition file follow in their order.
    EXPECT_EQ(categories, (std::vector<std::string>{"热门板块", "行业", "金融", "空"}));
    EXPECT_EQ(RowNames(report).size(), HotBlocks().size());

    ASSERT_EQ(m_sent.size(), 1u) << "no stored results: one request";
    EXPECT_EQ(kx::ReadAt<uint16_t>(m_sent[0].data(), 30), 27) << "each member once";
    EXPECT_EQ(report.m_bRequestPending, 1);
    EXPECT_EQ(report.m_nLinkCode, int32_t(CGridBlockReport::kCmdHotBlocks));
    EXPECT_TRUE(m_messages.empty());

    // A category of two hot blocks and one unknown shows the two; an empty
    // one shows nothing.
    report.m_strCategory = "金融";
    report.ApplyTableState(TableStateInfo{});
    EXPECT_EQ(RowNames(report), (std::vector<std::string>{"银行", "券商"}));
    report.m_strCategory = "空";
    report.ApplyTableState(TableStateInfo{});
    EXPECT_TRUE(RowNames(report).empty());

    // A category that no longer exists asks for a recalculation when online.
    host.frame.received.clear();
    report.m_strCategory = "不存在";
    report.ApplyTableState(TableStateInfo{});
    bool recalculate = false;
    host.frame.handler = nullptr;
    // The command is posted to the frame and not sent, so it waits in the queue. Taking it out
    // here checks it without having the frame dispatch it.
    MSG message;
    while (PeekMessage(&message, host.frame.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
        recalculate |= message.wParam == CGridBlockReport::kCmdRecalculate;
    EXPECT_TRUE(recalculate);
}

TEST_F(BlockReportTest, ASecondStartWhileTheWorkerRunsDoesNothing)
{
    ReportHost host;
    CGridBlockReport report;
    host.Create(report);
    // Raising the flag by hand plays a running worker. The 100 ms of pumping give a worker that
    // was started all the same time to show up in the lists or the requests.
    BlockThreadFlag().store(1);
    report.SendMessage(g_msgCompileData, CGridBlockReport::kCmdHotBlocks, -1);
    EXPECT_EQ(CalcProgressDialog(), nullptr);
    KxPumpMessagesFor(100);
    EXPECT_TRUE(GetHotBlockData().blocks.empty());
    EXPECT_TRUE(m_sent.empty());
}

// A report closed while its worker reads the block lists: the worker neither
// touches the freed report nor replaces the lists the GUI reads, and the next
// report can start a run.
TEST_F(BlockReportTest, AReportClosedWhileItsWorkerRunsStopsIt)
{
    // A marker entry: as long as it is the single block, no worker has replaced the list.
    auto shown = std::make_unique<BlockEntry>();
    shown->name = "shown";
    GetHotBlockData().blocks.push_back(std::move(shown));
    {
        ReportHost host;
        // Declared after the host and so destroyed before it, while the run is still marked as
        // under way; the test pumps nothing in between.
        CGridBlockReport report;
        host.Create(report);
        report.SendMessage(g_msgCompileData, CGridBlockReport::kCmdHotBlocks, -1);
        EXPECT_EQ(BlockThreadFlag().load(), 1);
    }
    // The flag has to be clear as soon as the report is gone, since a set flag makes the next
    // start do nothing. The wait and the pumping then give a late worker or message the chance to
    // disturb the list.
    EXPECT_EQ(BlockThreadFlag().load(), 0);
    std::this_thread::sleep_for(200ms);
    KxPumpMessagesFor(20);
    ASSERT_EQ(GetHotBlockData().blocks.size(), 1u);
    EXPECT_EQ(GetHotBlockData().blocks[0]->name, "shown");

    ReportHost host;
    CGridBlockReport report;
    host.Create(report);
    Start(report);
    EXPECT_EQ(GetHotBlockData().blocks.size(), HotBlocks().size());
}

TEST_F(BlockReportTest, UnsafeBlockNamesAreSkippedAndNoMemberSendsNothing)
{
    WriteGridTestFile(GetHotBlockDefPath(), "[热门板块定义]\r\n..\\..\\outside=\r\n空板块=\r\n");
    // Four bytes leave room for the mark alone, so this block exists but has no member. The length
    // is given because the text holds zero bytes.
    WriteGridTestFile(GetBlockFolder() + "空板块.blk", std::string("\x78\x03\0\0", 4));
    ClearRunLog();
    ReportHost host;
    CGridBlockReport report;
    host.Create(report);
    Start(report);
    // The name with the path in it is dropped and logged; the block without members stays in the
    // list.
    ASSERT_EQ(GetHotBlockData().blocks.size(), 1u);
    EXPECT_EQ(GetHotBlockData().blocks[0]->name, "空板块");
    EXPECT_NE(ReadRunLog().find("..\\..\\outside"), std::string::npos);
    EXPECT_TRUE(m_sent.empty()) << "no member: nothing to ask for";
    EXPECT_EQ(report.m_bRequestPending, 0);
    EXPECT_EQ(CalcProgressDialog(), nullptr);
}

// The report's timer made reachable, as the window's timer message reaches it.
class TimedReport : public CGridBlockReport {
public:
    using CGridBlockReport::OnTimer;
};

TEST_F(BlockReportTest, NoAnswerWithinTheTimeOut)
{
    // One round with a connection and one without. The connection is taken away after Start, so a
    // request is waiting in both rounds and the message is what differs.
    for (const int connections : {1, 0}) {
        ReportHost host;
        TimedReport report;
        host.Create(report);
        Start(report);
        ASSERT_NE(CalcProgressDialog(), nullptr);
        m_connections = connections;
        m_messages.clear();
        // Calls the handler directly instead of waiting for the time-out to pass.
        report.OnTimer(report.SnapshotTimerId());
        EXPECT_EQ(CalcProgressDialog(), nullptr);
        EXPECT_EQ(m_messages, (std::vector<std::string>{connections
                                                            ? "对不起，网络等待超时。请检查网络连接状态！"
                                                            : "对不起，与服务器的连接断开。请连接成功后再使用本功能！"}));
        m_connections = 1;
        BlockThreadFlag().store(0);
    }
}

TEST_F(BlockReportTest, AnswerInPartsRearmsTheTimerAndOnlyTheCompleteOneCalculates)
{
    ReportHost host;
    CGridBlockReport report;
    host.Create(report);
    Start(report);
    ASSERT_EQ(m_sent.size(), 1u);
    host.frame.received.clear();

    const std::vector<uint8_t> answer =
        SnapshotAnswer(report.GetRequesterKey(), {Quote("600000", 10250, 10520, 9876, 1.5e8f)});
    DeliverSnapshot(report, SnapshotAnswer(report.GetRequesterKey() + 1, {}));  // another report's
    // Neither the foreign answer nor the part may end the wait: the frame hears nothing and the
    // request stays pending.
    DeliverSnapshot(report, answer, kEventPartial, 20);
    KxPumpMessagesFor(20);
    EXPECT_TRUE(host.frame.received.empty());
    EXPECT_EQ(report.m_bRequestPending, 1);
    EXPECT_NE(CalcProgressDialog(), nullptr);
    EXPECT_TRUE(report.KillTimer(report.SnapshotTimerId())) << "re-armed by the part";
    // The check above has itself stopped the timer, so it is started again for the complete answer
    // to stop.
    report.SetTimer(report.SnapshotTimerId(), CGridBlockReport::kSnapshotTimeout, nullptr);

    DeliverSnapshot(report, answer);
    KxPumpMessagesFor(20);
    EXPECT_FALSE(report.KillTimer(report.SnapshotTimerId()));
    EXPECT_EQ(report.m_bRequestPending, 0);
    EXPECT_EQ(report.m_bRunning, 1);
    EXPECT_EQ(CalcProgressDialog(), nullptr);
    // The complete answer leads to one command to the frame, with the argument 0 that asks for a
    // calculation rather than a new run.
    EXPECT_EQ(host.frame.received,
              (std::vector<std::pair<WPARAM, LPARAM>>{{CGridBlockReport::kCmdHotBlocks, 0}}));
    EXPECT_NE(GetHotBlockData().FindQuote("600000"), nullptr);

    // The frame then asks for the run: the block list and the snapshot.
    const auto* request = reinterpret_cast<const CalcRequest*>(
        report.SendMessage(g_msgCompileData, CGridBlockReport::kCmdHotBlocks, 0));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->flags & 0x2000, 0x2000);
    // The request points at the shared quote map itself, so the quotes have to stay in place while
    // a calculation uses it.
    EXPECT_EQ(request->codeMap, &GetHotBlockData().QuoteMap());
    ASSERT_NE(request->Blocks(), nullptr);
    EXPECT_EQ(request->Blocks()->blocks.size(), HotBlocks().size());
    EXPECT_EQ(request->Blocks()->blocks[0]->name, "银行");
    EXPECT_EQ(request->columns->columns.size(), 10u);
}

TEST_F(BlockReportTest, FreshResultsSendNothingAndOfflineOldOnesShowWithoutAMessage)
{
    ReportHost host;
    CGridBlockReport first;
    host.Create(first);
    Start(first);
    // Two of the ten blocks get results; the end of the calculation saves them to the file the
    // next report reads.
    Calculate(first, {{"银行", {{"涨幅(%)", 1.25}}}, {"白酒", {{"涨幅(%)", 3.5}}}});
    ASSERT_TRUE(kx::FileExists(SettingFile("BlockReport.dat")));
    m_sent.clear();

    CGridBlockReport fresh;
    ReportHost otherHost;
    otherHost.Create(fresh);
    Start(fresh);
    EXPECT_TRUE(m_sent.empty()) << "saved within the hour";
    // All ten blocks get a row, also the eight without stored results.
    EXPECT_EQ(ColumnByTitle(fresh, "涨幅(%)").size(), HotBlocks().size());
    EXPECT_NE(fresh.GetStockResultMap(Block("白酒")), nullptr);

    // An hour old and offline: shown as it is, no request, no message.
    std::string file = ReadGridTestFile(SettingFile("BlockReport.dat"));
    // Offset 4 holds the saving date, so an old date there makes the results stale without any
    // waiting.
    kx::WriteAt<int32_t>(file.data(), 4, 20000101);
    WriteGridTestFile(SettingFile("BlockReport.dat"), file);
    m_connections = 0;
    CGridBlockReport old;
    ReportHost thirdHost;
    thirdHost.Create(old);
    Start(old);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_NE(old.GetStockResultMap(Block("银行")), nullptr);

    // Recalculating offline is refused with a message.
    Start(old, CGridBlockReport::kCmdRecalculate);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"对不起，只有在线的情况下才能运行此功能！"}));
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(BlockReportTest, LeaderSortsAsTextSequenceNotAtAllAndSwallowedKeys)
{
    ReportHost host;
    CGridBlockReport report;
    host.Create(report);
    Start(report);
    Calculate(report, {{"银行", {{"涨幅(%)", 1.0}}}, {"券商", {{"涨幅(%)", 2.0}}}, {"白酒", {{"涨幅(%)", 3.0}}}},
              {{"银行", {"屏岸银行", "恒祥银行"}}, {"券商", {"众信证券", "鸿拓证券"}}, {"白酒", {"广志明台", "伍林饮"}}});
    const int leader = report.FindColumnByName("领涨股票");
    // A leader is a text, which the base report's sort would read as 0 in each row. Here the names
    // sort by their bytes instead.
    report.m_bSortAscending = 1;
    report.SortByField(leader);
    std::vector<std::string> leaders;
    // Seven of the ten rows have no result and are passed over.
    for (const StockCodeInfo* stock : report.m_arRowStocks)
        if (stock)
            if (const StockResultMap* map = report.GetStockResultMap(stock); map && map->Find(leader))
                leaders.push_back(map->Find(leader)->number);
    // GBK order of the names: 贵 (B9F3), 平 (C6BD), 中 (D6D0).
    EXPECT_EQ(leaders, (std::vector<std::string>{"广志明台", "屏岸银行", "众信证券"}));

    const std::vector<StockCodeInfo*> before = report.m_arRowStocks;
    report.SortByField(kFieldSequence);
    EXPECT_EQ(report.m_arRowStocks, before);

    // Enter opens the focus row's block; F5 and Ctrl+P keep still here.
    DragRecorder frame;
    GetGridHostHooks().activeChildFrame = [&frame] { return &frame; };
    report.SetFocusCell(report.GetFixedRowCount(), 1);
    ASSERT_NE(report.GetFocusStock(), nullptr);
    report.SendMessage(WM_KEYDOWN, VK_F5, 0);
    {
        // The control key counts as held inside this block only, so the return key below arrives
        // without it.
        ScopedKeyState control(VK_CONTROL, true);
        report.SendMessage(WM_KEYDOWN, 'P', 0);
    }
    EXPECT_EQ(frame.opened, 0);
    report.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(frame.opened, 1) << "the recorder sees an opening";

    // "打开领涨股票" opens the focus block's leader.
    const auto liquor = std::find(report.m_arRowStocks.begin(), report.m_arRowStocks.end(), Block("白酒"));
    // The row list is indexed by grid row, fixed rows included, so the position found is the row
    // to focus.
    report.SetFocusCell(int(liquor - report.m_arRowStocks.begin()), 1);
    report.OnReportCommand(CGridBlockReport::kCmdOpenLeader);
    EXPECT_EQ(frame.opened, 2);
    EXPECT_EQ(frame.lastCode, "广志明台");
    EXPECT_TRUE(m_messages.empty());
}

// The page frame's part: every received answer goes to the report.
class ReportReceiver : public CommNotifyReceiver {
public:
    explicit ReportReceiver(CWnd& report) : m_report(report) {}
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        // Adds 1 for a login notice and 0 otherwise. Received data goes on through SendMessage, so
        // the report has read the notice before this returns.
        logins += notify->kind == kNotifyLoginAccepted;
        if (notify->kind == kNotifyReceived)
            m_report.SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(notify));
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    std::atomic<int> logins{0};

private:
    CWnd& m_report;
};

// The server's snapshot of a code: the open at the close of 10.00 and a
// latest price that rises with the code's last digit.
BlockSnapshotAnswerRecord ServerQuote(const StockCode& code)
{
    // 600019 ends in 9: a latest price of 1050, a volume of 10009 and an amount of 10000000, the
    // figures checked at the end. 600010 ends in 0 and gets 960, which is 4 % below the open.
    const int digit = code.code[5] - '0';
    return {code, 1000, 1000 + 10 * (digit - 4), 10000 + digit, 1.0e6f * float(digit + 1)};
}

TEST_F(BlockReportTest, SnapshotThroughTheLibraryAndResultsIntoTheRows)
{
    // The server's handler and the test share these, hence the lock and the atomic. They are
    // declared before the server and so outlive it.
    std::mutex mutex;
    std::vector<uint8_t> request;
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!done) {
            auto frame = c.readFrame(50ms);
            // 36 bytes are a request without a code; a shorter frame cannot be one. The read gives
            // up after 50 ms so that the loop sees done in time.
            if (!frame || frame->size() < 36)
                continue;
            InflateQuoteFrame(*frame);
            const auto* bytes = reinterpret_cast<const uint8_t*>(frame->data());
            if (kx::ReadAt<uint16_t>(bytes, 0) != 514)
                continue;
            const uint16_t count = kx::ReadAt<uint16_t>(bytes, 30);
            std::vector<BlockSnapshotAnswerRecord> records;
            // The count is held against the length of the frame, so no code is read past its end.
            for (uint16_t i = 0; i < count && 32 + 8u * (i + 1) <= frame->size(); ++i)
                records.push_back(ServerQuote(kx::ReadAt<StockCode>(bytes, 32 + 8u * i)));
            {
                std::lock_guard lock(mutex);
                request.assign(bytes, bytes + frame->size());
            }
            std::vector<uint8_t> answer = SnapshotAnswer(kx::ReadAt<uint32_t>(bytes, 4), records);
            // The answer repeats byte 2 of its request, the number given to GetRequestData, as
            // well as the requester key, by which the report knows its own answers.
            answer[2] = bytes[2];
            c.sendFrame(std::string(answer.begin(), answer.end()));
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    ReportHost host;
    CGridBlockReport report;
    host.Create(report);
    {
        CCommDataManager manager;
        ReportReceiver receiver(report);
        kxtest::CommRoutingWindow window(manager, receiver);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The timer service is a manual one here, so the timer's procedure is called by hand to
        // get the connection going.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));
        // From here on packets go out over the live connection instead of into m_sent.
        GetPanelFrameServices().sendServerRequest = [&](const void* packet, int length, int, int key) {
            m_sentKeys.push_back(key);
            CCommConnection* connection = manager.FindLiveConnection(key);
            return connection ? connection->SendData(packet, length) : 0;
        };

        // The frame asks the report for its run once the answer is in; the
        // fixture calculation then ranks the blocks by their members' rise
        // in the snapshot.
        host.frame.handler = [&](WPARAM code, LPARAM argument) -> LRESULT {
            if (code != CGridBlockReport::kCmdHotBlocks || argument != 0)
                return 0;
            // Asks back during the frame's own message, with 0 as argument, to get the blocks and
            // the quote map.
            const auto* run = reinterpret_cast<const CalcRequest*>(report.SendMessage(g_msgCompileData, code, 0));
            std::vector<std::pair<std::string, std::vector<std::pair<std::string, double>>>> values;
            for (const CalcBlock* block : run->Blocks()->blocks) {
                double rise = 0;
                for (const StockCodeInfo* member : block->stocks) {
                    // at() throws for a member without a quote, so the snapshot has to cover each
                    // member.
                    const auto* quote =
                        static_cast<const BlockQuoteSnapshot*>(run->codeMap->at(member->code.GetCodeString()));
                    rise += 100.0 * (quote->latestPrice - quote->openPrice) / quote->openPrice;
                }
                values.push_back({block->name, {{"涨幅(%)", rise / double(block->stocks.size())},
                                                {"股票数", double(block->stocks.size())}}});
            }
            Calculate(report, values);
            return 1;
        };
        Start(report);
        // m_bRunning is 0 before a run begins as well, so the stored results have to be waited for
        // too.
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return report.m_bRunning == 0 && !report.m_mapResults.empty(); }, 10000));
        // Lets the server's loop end before the connections close.
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    {
        std::lock_guard lock(mutex);
        // 36 bytes without codes and 8 for each of the 27 members, 252 in all.
        ASSERT_EQ(request.size(), 36u + 8u * 27u);
        EXPECT_EQ(request[3] >> 2, 1) << "the quote connection's market key";
    }
    EXPECT_EQ(m_sentKeys, (std::vector<int>{1}));
    EXPECT_EQ(GetHotBlockData().QuoteMap().size(), 27u);
    EXPECT_EQ(GetHotBlockData().FindQuote("600019")->latestPrice, 1050);
    const std::string textHq = ReadGridTestFile(SettingFile("TextHq.dat"));
    EXPECT_NE(textHq.find("代码:600019 \t最新价: 1050 \t开盘价: 1000 \t金额: 10000000.000 \t总手: 10009\r\n"),
              std::string::npos);
    // 钢铁 (600010 and 600019: -4 % and +5 %) ranks by its average rise.
    const StockResultMap* steel = report.GetStockResultMap(Block("钢铁"));
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(steel->Find(11364)->Display(), "+0.50");
    EXPECT_EQ(steel->Find(11373)->Display(), "+2");  // a count keeps the sign mark of its colour
    EXPECT_TRUE(kx::FileExists(SettingFile("BlockReport.dat")));
}

TEST_F(BlockReportTest, Picture)
{
    ReportHost host(1100, 300);
    CGridBlockReport report;
    host.Create(report);
    Start(report);
    using Fields = std::vector<std::pair<std::string, double>>;
    // Eight of the ten columns are numbers; the two leader columns are texts and are passed
    // separately.
    const auto fields = [](double rise, double weighted, double volume, double amount, double deal, double turnover,
                           double pe, double count) {
        return Fields{{"涨幅(%)", rise},      {"权涨幅(%)", weighted},   {"成交量", volume},
                      {"成交金额", amount},   {"成交比率(%)", deal},     {"换手率(%)", turnover},
                      {"市盈率(%)", pe},      {"股票数", count}};
    };
    Calculate(report,
              {{"银行", fields(1.86, 2.12, 4.52e6, 3.81e9, 12.4, 0.42, 6.1, 4)},
               {"券商", fields(3.41, 3.05, 3.96e6, 5.62e9, 15.8, 2.15, 22.7, 3)},
               {"有色金属", fields(2.73, 2.48, 2.87e6, 3.02e9, 9.6, 1.83, 31.2, 3)},
               {"钢铁", fields(-0.62, -0.48, 5.11e6, 1.27e9, 6.2, 0.96, 11.4, 2)},
               {"房地产", fields(-1.37, -1.12, 3.24e6, 2.05e9, 8.1, 1.12, 9.8, 3)},
               {"家电", fields(0.95, 1.21, 1.58e6, 2.74e9, 7.3, 0.67, 14.9, 3)},
               {"白酒", fields(0.48, 0.31, 0.42e6, 4.18e9, 5.2, 0.35, 28.5, 2)},
               {"医药", fields(-0.27, -0.35, 0.93e6, 1.66e9, 4.4, 0.58, 35.6, 2)},
               {"电力", fields(0.12, 0.18, 1.74e6, 0.98e9, 3.9, 0.31, 18.2, 2)},
               {"交通运输", fields(-0.85, -0.73, 1.21e6, 0.86e9, 4.8, 0.74, 16.3, 3)}},
              {{"银行", {"屏岸银行", "恒祥银行"}}, {"券商", {"众信证券", "冠丰证券"}},
               {"有色金属", {"山东黄金", "云南铜业"}}, {"钢铁", {"博冈股份", "碧港股份"}},
               {"房地产", {"北立发展", "旺康Ａ"}}, {"家电", {"铭迪集团", "ＴＣＬ科技"}},
               {"白酒", {"广志明台", "伍林饮"}}, {"医药", {"恒瑞医药", "越宁白药"}},
               {"电力", {"春江电力", "恒宁国际"}}, {"交通运输", {"松禾机场", "松冈集团"}}});
    // It was sent second, so its place shows that the report has sorted: 3.41 is the largest rise.
    EXPECT_EQ(RowNames(report).front(), "券商") << "ranked by 涨幅(%), the largest first";
    EXPECT_EQ(host.bar.Text(kBarRangeCaption), "股票:热门板块");
    // Lets the paints finish before the capture.
    KxPumpMessagesFor(50);
    const auto canvas = kxtest::CaptureWindow(host.host.m_hWnd);
    const std::string path = kx::GetProgramFolder() + "block-ranking.png";
    EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png)) << path;
}

}  // namespace
