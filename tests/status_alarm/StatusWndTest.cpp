// The status window: its index file byte for byte, the texts of the index
// line, the rotation, the breadth trend codes, the icon strip and the double
// click on the index line; status-window.png and status-window-kind1.png.
#include "StatusAlarmTestSupport.h"

#include <BarServices.h>
#include <DialogTestSupport.h>
#include <FrameTestSupport.h>
#include <ExchangeRecords.h>
#include <GuiTestSupport.h>
#include <PublicData.h>
#include <QuorControls.h>
#include <RegisteredMessages.h>
#include <ServerSettings.h>
#include <SettingsServices.h>
#include <StatusWnd.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <QMenu>
#include <gtest/gtest.h>

#include <cstring>

using namespace alarmtest;

namespace {

template <class T>
void AppendField(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// One length byte, then the text without a terminator, so an empty text is a single zero byte.
void AppendText(std::string& bytes, const std::string& text)
{
    bytes += char(text.size());
    bytes += text;
}

// One StockCodeInfo in its archive form.
void AppendStock(std::string& bytes, uint16_t type, const std::string& code, const std::string& name, int32_t close)
{
    // The fields are packed without padding, which makes an empty place 2 + 1 + 1 + 1 + 4 + 4 = 13
    // bytes.
    AppendField(bytes, type);
    AppendText(bytes, code);
    AppendText(bytes, name);
    AppendText(bytes, "");
    AppendField(bytes, close);
    AppendField(bytes, int32_t(0));
}

// The index file: header, interval, then kind by kind columns 1 to 4.
std::string IndexFileImage(int32_t interval)
{
    // Four 32-bit header values and the interval take the first 20 bytes. The two filled places
    // have to match the entries that the byte-exact test saves.
    std::string bytes;
    for (int32_t value : {0, 1, 0, 0})
        AppendField(bytes, value);
    AppendField(bytes, interval);
    // The file runs through the kinds outside and the columns inside, while
    // StatusIndexTable::Entry takes the column first: Entry(3, 1) is the place with kind 1 and
    // column 3.
    for (int kind = 0; kind < StatusIndexTable::kKinds; ++kind)
        for (int column = 0; column < StatusIndexTable::kColumns; ++column) {
            if (kind == 0 && column == 0)
                AppendStock(bytes, kShanghaiIndex, "1A0001", "上证指数", 3000000);
            else if (kind == 1 && column == 3)
                AppendStock(bytes, kShenzhenIndex, "2A02", "深证综指", 900000);
            else
                AppendStock(bytes, 0, "", "", 0);
        }
    return bytes;
}

PushedIndexQuote IndexQuote(int32_t last, float turnover = 0)
{
    PushedIndexQuote quote{};
    quote.last = last;
    quote.turnover = turnover;
    return quote;
}

// A 0x0A02 answer with the two reference indices' breadth values.
std::vector<uint8_t> BreadthAnswer(const int16_t (&shanghai)[6], const int16_t (&shenzhen)[6])
{
    std::vector<uint8_t> bytes(20, 0);
    const uint16_t type = 0x0A02, count = 2;
    std::memcpy(bytes.data(), &type, 2);
    std::memcpy(bytes.data() + 16, &count, 2);
    // The six values are given as rising, falling, A, B, C and total; the trend test below varies
    // B and C and keeps the total fixed.
    auto add = [&](uint16_t market, const char* code, const int16_t (&values)[6]) {
        PushedIndexRecord record{};
        record.code = Code(market, code);
        record.quote.rising = values[0];
        record.quote.falling = values[1];
        record.quote.valueA = values[2];
        record.quote.valueB = values[3];
        record.quote.valueC = values[4];
        record.quote.total = values[5];
        const auto* raw = reinterpret_cast<const uint8_t*>(&record);
        bytes.insert(bytes.end(), raw, raw + sizeof record);
    };
    add(kShanghaiIndex, "1a0001", shanghai);  // code texts compare without case
    add(kShenzhenIndex, "2A01", shenzhen);
    return bytes;
}

// Keeps the security of every "Compile Drag Data" it receives.
class DragReceiver : public kxtest::LoggingWnd {
public:
    std::vector<StockCode> codes;
    std::vector<WPARAM> wParams;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The stock is copied out during the call, because the record behind lParam belongs to the
        // sender. A message without a record is not counted.
        if (message == g_msgCompileDragData && lParam) {
            codes.push_back(reinterpret_cast<const DragDataRecord*>(lParam)->stock);
            wParams.push_back(wParam);
        }
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives each test fresh stock tables, no settings files, and one status window in a plain parent
// frame. The window is made by the test through MakeStatus, not in SetUp, so that a test can write
// the index file or the options beforehand.
class StatusWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->InitSettingsSchema();
        MakeStockTables();
        // A StatusIndexTable reads its file when it is constructed, so a file left by another test
        // would change the starting state.
        kx::DeleteFilePath(StatusIndexTable::DefaultPath());
        kx::DeleteFilePath(StatusIndexTable::DefaultPath() + ".bad");
        kx::DeleteFilePath(GetAdvanceFilePath());
        kx::DeleteFilePath(GetApplicationProfilePath());
        services = GetBarServices();
    }
    void TearDown() override
    {
        // The child window goes before its parent frame, and the object is deleted only after its
        // window is destroyed. Tests that delete the status window themselves set the pointer to
        // null, which skips this.
        if (status) {
            status->DestroyWindow();
            delete status;
        }
        frame.DestroyWindow();
        GetBarServices() = services;
    }

    // The fixture owns the new window through the raw status pointer, so an earlier one has to be
    // destroyed and deleted before a second call. Creation is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    CStatusWnd& MakeStatus(int width = 900)
    {
        frame.CreateAt(CRect(0, 0, width, 24));
        status = new CStatusWnd(1);
        EXPECT_TRUE(status->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 24), &frame, 1001));
        status->Layout(0);
        return *status;
    }
    static const std::string& Slot(int column, int part)
    {
        // The slots lie column after column, so part p of column c is at c * kSlotParts + p.
        return (*GetStatusIndexSlots())[size_t(column * kSlotParts + part)].text;
    }
    // Hands a quote straight to the status window, as the page frame does for each index record,
    // with no server involved. MakeStatus has to come first.
    void Push(const char* code, uint16_t type, const PushedIndexQuote& quote)
    {
        const StockCode pushed = Code(type, code);
        status->UpdateStatusIndexQuote(&pushed, &quote);
    }
    // Capturing makes the window draw itself; the picture is dropped.
    void Paint() { kxtest::CaptureWindow(status->m_hWnd); }

    kxtest::LoggingWnd frame;
    CStatusWnd* status = nullptr;
    BarServices services;
};

}  // namespace

TEST_F(StatusWndTest, IndexFileIsByteExactAndReloadsWithTheProfileFlags)
{
    {
        // The block ends this table before the file is read back, so the checks below see only
        // what Save wrote.
        StatusIndexTable table;
        table.Entry(0, 0).stock.CopyFrom(Stock(kShanghaiIndex, "1A0001"));
        table.Entry(3, 1).stock.CopyFrom(Stock(kShenzhenIndex, "2A02"));
        table.m_interval = 7000;
        table.m_showFourth = 1;
        ASSERT_TRUE(table.Save());
    }
    std::string written;
    ASSERT_TRUE(kx::ReadWholeFile(StatusIndexTable::DefaultPath(), written));
    EXPECT_EQ(written, IndexFileImage(7000));

    // Construction alone loads the file.
    StatusIndexTable reloaded;
    EXPECT_EQ(reloaded.m_interval, 7000);
    EXPECT_EQ(reloaded.Entry(3, 1).stock.code.GetCodeString(), "2A02");
    EXPECT_EQ(reloaded.Entry(3, 1).stock.GetName(), "深证综指");
    EXPECT_TRUE(reloaded.Entry(1, 0).IsEmpty());
    EXPECT_EQ(reloaded.m_showThird, 0);
    EXPECT_EQ(reloaded.m_showFourth, 1);
}

TEST_F(StatusWndTest, TruncatedIndexFileLeavesTheDefaultsAndIsMovedAside)
{
    const std::string whole = IndexFileImage(7000);
    // The cut falls in the middle, so the interval in the first 20 bytes and the first stock are
    // still whole. The expectations below show that even these are not taken over: a file that
    // fails to load counts for nothing.
    ASSERT_TRUE(kx::ReplaceFileAtomically(StatusIndexTable::DefaultPath(), whole.substr(0, whole.size() / 2)));
    StatusIndexTable table;
    EXPECT_EQ(table.m_interval, StatusIndexTable::kDefaultInterval);
    EXPECT_TRUE(table.Entry(0, 0).IsEmpty());
    // A length of -1 means that the file is gone; its bytes are found under the .bad name instead.
    EXPECT_EQ(kx::GetFileLength(StatusIndexTable::DefaultPath()), -1);
    EXPECT_EQ(kx::GetFileLength(StatusIndexTable::DefaultPath() + ".bad"), LONGLONG(whole.size() / 2));
    std::vector<StatusIndexEntry*> entries;
    // Collecting from an empty table still gives entries, so a lost index file does not leave the
    // index line without indices.
    EXPECT_EQ(table.CollectEntries(entries), 4) << "the defaults of kind 0";
    EXPECT_EQ(entries[1]->stock.code.GetCodeString(), "2A01");
}

// The defaults of kind 0 hold 2A01 in both column 1 and column 3. A push fills the first match and
// stops there, so column 3 keeps its name with dashes for price and change.
TEST_F(StatusWndTest, AnIndexStandingTwiceFeedsOnlyItsFirstPlace)
{
    MakeStatus();
    std::vector<StatusIndexEntry*> entries;
    StatusIndexTablePointer()->CollectEntries(entries);
    status->SendStatusIndexRequests();
    // 10100000 against the previous close of 10000000 is a rise of 100000 thousandths, shown as
    // +100.00.
    Push("2A01", kShenzhenIndex, IndexQuote(10100000, 1.5e9f));
    EXPECT_EQ(Slot(1, kSlotName), " 深证成指");
    EXPECT_EQ(Slot(1, kSlotPrice), "+10100.00 ");
    EXPECT_EQ(Slot(1, kSlotChange), "+100.00");
    EXPECT_EQ(Slot(3, kSlotName), " 深证成指");
    EXPECT_EQ(Slot(3, kSlotPrice), "     —");
    EXPECT_EQ(Slot(3, kSlotChange), "    —");
}

// The leading sign compares with the previous close: plus above, minus below, equals when
// unchanged. Forex prices are in ten-thousandths and the others in thousandths.
TEST_F(StatusWndTest, PriceChangeAndTurnoverTexts)
{
    MakeStatus();
    StatusIndexTable& table = *StatusIndexTablePointer();
    table.FillDefaults();
    table.Entry(2, 0).stock.CopyFrom(Stock(kForex, "EURUSD"));
    table.Entry(3, 0).stock.CopyFrom(Stock(kShares, "600000"));
    // For EURUSD, 12345 gives 1.2345 with four decimals and a change of 345 / 10000, cut to +0.03,
    // while 1234500 gives 123.45 with two. Index turnover works out as 2.5e10 * 100 / 1e8 =
    // 25000.00, share turnover as 1.2e7 / 1e4 = 1200.00, and a zero turnover leaves a single
    // space.
    const struct {
        const char* code;
        uint16_t type;
        PushedIndexQuote quote;
        int column;
        const char* price;
        const char* change;
        const char* turnover;
    } cases[] = {
        {"EURUSD", kForex, IndexQuote(12345), 2, "+1.2345 ", "+0.03", " "},
        {"EURUSD", kForex, IndexQuote(1234500), 2, "+123.45 ", "+122.25", " "},
        {"1A0001", kShanghaiIndex, IndexQuote(3000000, 2.5e10f), 0, "=3000.00 ", "=0.00", " 25000.00亿"},
        {"1A0001", kShanghaiIndex, IndexQuote(2990000, 2.5e10f), 0, "-2990.00 ", "-10.00", " 25000.00亿"},
        {"600000", kShares, IndexQuote(10000, 1.2e7f), 3, "=10.00 ", "=0.00", " 1200.00万"},
    };
    // The cases share one window, and those for the same column run in order, so each also shows
    // that a later quote replaces the earlier texts.
    for (const auto& c : cases) {
        Push(c.code, c.type, c.quote);
        EXPECT_EQ(Slot(c.column, kSlotPrice), c.price) << c.code;
        EXPECT_EQ(Slot(c.column, kSlotChange), c.change) << c.code;
        EXPECT_EQ(Slot(c.column, kSlotTurnover), c.turnover) << c.code;
    }
}

TEST_F(StatusWndTest, RotationIntervalAndKindWrap)
{
    // An interval of 500 is raised to 2000, but 0 is kept as it is and not raised to that minimum.
    const struct {
        int32_t stored;
        int32_t running;
    } cases[] = {{500, 2000}, {0, 0}, {7000, 7000}};
    for (const auto& c : cases) {
        {
            // The interval has to be in the file before the window is made, because making the
            // window loads the table anew.
            StatusIndexTable table;
            table.m_interval = c.stored;
            ASSERT_TRUE(table.Save());
        }
        CStatusWnd& window = MakeStatus();
        EXPECT_EQ(StatusIndexTablePointer()->m_interval, c.running) << c.stored;
        EXPECT_EQ(StatusIndexTablePointer()->m_currentKind, 0);
        // The window is taken down in every round so that the next one loads the newly saved
        // interval; the null pointer keeps TearDown from deleting it again.
        window.DestroyWindow();
        delete status;
        status = nullptr;
        frame.DestroyWindow();
    }
    MakeStatus();
    // Rotating from 5 and from 9 both lead to kind 0, not to 6 or 10.
    StatusIndexTablePointer()->m_currentKind = 5;
    status->RotateKind();
    EXPECT_EQ(StatusIndexTablePointer()->m_currentKind, 0);
    StatusIndexTablePointer()->m_currentKind = 9;
    status->RotateKind();
    EXPECT_EQ(StatusIndexTablePointer()->m_currentKind, 0);
}

TEST_F(StatusWndTest, IconStripWidensWithTheInformationOption)
{
    const struct {
        const char* option;
        int width;
    } cases[] = {{nullptr, 20}, {"Status_DispInfo", 40}, {"Status_DispAlarm", 40}};
    for (const auto& c : cases) {
        // The file is removed in each round so that the options do not add up: each one alone has
        // to widen the strip from 20 to 40.
        kx::DeleteFilePath(GetAdvanceFilePath());
        if (c.option)
            WriteProfileIntTo("状态条设置", c.option, 1, GetAdvanceFilePath().c_str());
        MakeStatus();
        EXPECT_EQ(status->IconStrip().Width(), c.width) << (c.option ? c.option : "none");
        // The strip grows to the left, since its right edge stays one pixel before the clock
        // whatever its width.
        EXPECT_EQ(status->IconStrip().right, status->ClockArea().left - 1);
        status->DestroyWindow();
        delete status;
        status = nullptr;
        frame.DestroyWindow();
    }
}

// The trend holds eight codes, newest last, and starts filled with 3. Three packets move their
// codes into places 5 to 7. With A above B the code follows B: 0 to 10 gives 1, staying at 10
// gives 3, 10 to 5 gives 2. With A below B it follows C: 0 to 7 gives 5, staying gives 6, 7 to 2
// gives 4.
TEST_F(StatusWndTest, BreadthPacketsGiveTrendCodes)
{
    MakeStatus();
    // Shanghai: value A above B while B rises, stays and falls; Shenzhen: A
    // below B while C rises, stays and falls.
    const int16_t shanghai[][6] = {{300, 200, 50, 10, 0, 600}, {310, 200, 50, 10, 0, 600}, {310, 210, 50, 5, 0, 600}};
    // The falling count goes 90, 91, 92 so that no packet equals the one before it. An exact
    // repeat adds no code, and the step where C stays would be lost.
    const int16_t shenzhen[][6] = {{100, 90, 1, 40, 7, 300}, {100, 91, 1, 40, 7, 300}, {100, 92, 1, 40, 2, 300}};
    for (int step = 0; step < 3; ++step) {
        const auto answer = BreadthAnswer(shanghai[step], shenzhen[step]);
        status->UpdateMarketBreadth(answer.data(), answer.size());
    }
    const int16_t expectShanghai[8] = {3, 3, 3, 3, 3, 1, 3, 2};
    const int16_t expectShenzhen[8] = {3, 3, 3, 3, 3, 5, 6, 4};
    EXPECT_EQ(std::memcmp(status->ShanghaiBreadth().trend, expectShanghai, sizeof expectShanghai), 0);
    EXPECT_EQ(std::memcmp(status->ShenzhenBreadth().trend, expectShenzhen, sizeof expectShenzhen), 0);
    EXPECT_EQ(status->ShanghaiBreadth().values[0], 310);
    EXPECT_EQ(status->ShanghaiBreadth().values[6], 10) << "the previous value B";

    // The same packet again leaves the codes alone; if it counted, another code would push the row
    // one place to the left.
    const auto again = BreadthAnswer(shanghai[2], shenzhen[2]);
    status->UpdateMarketBreadth(again.data(), again.size());
    EXPECT_EQ(std::memcmp(status->ShanghaiBreadth().trend, expectShanghai, sizeof expectShanghai), 0);
    // A cut answer holds neither reference.
    status->UpdateMarketBreadth(again.data(), 40);
    // Forty bytes are the header and only 20 of the first record's 32, so no record is whole.
    EXPECT_EQ(std::memcmp(status->ShenzhenBreadth().trend, expectShenzhen, sizeof expectShenzhen), 0);
}

// Column 1 holds 2A01 in kind 0 and 2A02 in kind 1. Getting 2A02 while kind 3 is current shows
// that the nearest earlier kind is taken, not simply kind 0.
TEST_F(StatusWndTest, DoubleClickOnAnEmptyColumnTakesAnEarlierKind)
{
    DragReceiver page;
    page.CreateAt(CRect(0, 100, 200, 200));
    GetBarServices().activePageFrame = [&] { return static_cast<CWnd*>(&page); };
    GetBarServices().openPageForStock = [&] { return static_cast<CWnd*>(&page); };
    MakeStatus();
    StatusIndexTable& table = *StatusIndexTablePointer();
    table.FillDefaults();
    table.Entry(1, 1).stock.CopyFrom(Stock(kShenzhenIndex, "2A02"));
    table.m_currentKind = 3;
    status->SendStatusIndexRequests();
    // The column ends are read after a paint, since the click below is aimed by them.
    Paint();
    const StatusLineEnds& ends = GetStatusLineEnds();
    ASSERT_GT(ends.blocks[1], ends.blocks[0]);
    // Halfway between the end of column 0 and the end of column 1 lies inside column 1; 12 is half
    // the window's height.
    kxtest::DoubleClick(status->m_hWnd, CPoint((ends.blocks[0] + ends.blocks[1]) / 2, 12));
    ASSERT_EQ(page.codes.size(), 1u);
    EXPECT_EQ(page.codes[0].GetCodeString(), "2A02");
    EXPECT_EQ(page.wParams[0], 4096u);
    page.DestroyWindow();
}

TEST_F(StatusWndTest, PicturesOfTheIndexLine)
{
    // The options are written before the window is made, so that its first layout already has room
    // for the icons.
    WriteProfileIntTo("状态条设置", "Status_RedGreen", 1, GetAdvanceFilePath().c_str());
    WriteProfileIntTo("状态条设置", "Status_DispInfo", 1, GetAdvanceFilePath().c_str());
    WriteProfileIntTo("状态条设置", "Status_DispAlarm", 1, GetAdvanceFilePath().c_str());
    MakeStatus(1000);
    StatusIndexTable& table = *StatusIndexTablePointer();
    table.FillDefaults();
    // An index feeds the first place it stands in: 180 only in kind 1.
    table.Entry(2, 0).stock.CopyFrom(Stock(kShares, "600001"));
    table.Entry(0, 1).stock.CopyFrom(Stock(kShanghaiIndex, "1B0007"));
    table.Entry(1, 1).stock.CopyFrom(Stock(kShenzhenIndex, "2A02"));
    table.Entry(2, 1).stock.CopyFrom(Stock(kShares, "600000"));
    table.Entry(3, 1).stock.CopyFrom(Stock(kForex, "EURUSD"));
    status->SendStatusIndexRequests();
    Push("1A0001", kShanghaiIndex, IndexQuote(3012350, 2.35e10f));
    Push("2A01", kShenzhenIndex, IndexQuote(9876540, 1.87e10f));
    const int16_t shanghai[][6] = {{520, 310, 60, 40, 0, 900}, {560, 280, 60, 45, 0, 900}};
    const int16_t shenzhen[][6] = {{400, 520, 10, 40, 7, 1000}, {380, 560, 10, 40, 5, 1000}};
    // Two different packets are needed for a trend to show, since the first has only the starting
    // values to compare with.
    for (int step = 0; step < 2; ++step) {
        const auto answer = BreadthAnswer(shanghai[step], shenzhen[step]);
        status->UpdateMarketBreadth(answer.data(), answer.size());
    }
    status->SendMessage(g_msgCompileData, 0, 0);
    // The blink timer message is sent by hand, so the picture does not depend on how much time has
    // passed.
    status->SendMessage(WM_TIMER, CStatusWnd::kBlinkTimer, 0);
    Paint();
    EXPECT_GT(status->BreadthArea().Width(), 0);
    dialogtest::SaveWindowPicture(status->m_hWnd, "status-window.png");

    // The third and fourth columns are switched on here for the second picture, which fills all
    // four columns of kind 1.
    table.m_showThird = table.m_showFourth = 1;
    status->RotateKind();
    ASSERT_EQ(table.m_currentKind, 1);
    // The pushes follow the rotation, as the slots hold the texts of the current kind. Against
    // their previous closes 1B0007 and EURUSD fall and 2A02 and 600000 rise, so the picture shows
    // both directions.
    Push("1B0007", kShanghaiIndex, IndexQuote(7950000, 3.1e9f));
    Push("2A02", kShenzhenIndex, IndexQuote(912340, 9.8e9f));
    Push("600000", kShares, IndexQuote(10310, 4.5e7f));
    Push("EURUSD", kForex, IndexQuote(11876));
    EXPECT_EQ(Slot(0, kSlotName), " 上证180");
    EXPECT_EQ(Slot(3, kSlotPrice), "-1.1876 ");
    Paint();
    Paint();
    dialogtest::SaveWindowPicture(status->m_hWnd, "status-window-kind1.png");
}

TEST(StatusMenuCopy, CopiesTheTreeAndLeavesFuturesOutOfSkinnedMenus)
{
    const auto fill = [](CMenu& source) {
        source.CreatePopupMenu();
        source.AppendMenu(MF_STRING, 101, "上证指数");
        source.AppendMenu(MF_SEPARATOR);
        CMenu sub;
        sub.CreatePopupMenu();
        sub.AppendMenu(MF_STRING, 201, "股指期货");
        sub.AppendMenu(MF_STRING, 202, "深证成指");
        // Detach hands the submenu over to the source menu; otherwise the local object would
        // destroy it when fill returns.
        source.AppendMenu(MF_POPUP, sub.Detach().id, "分类");
        source.AppendMenu(MF_STRING, 102, "商品期货");
    };
    // Items 201 and 102 have the word for futures in their texts. They are dropped only from a
    // skinned menu with keepFutures 0, at both levels, and losing 102 takes the top count from 4
    // to 3. A plain menu keeps them even with 0.
    const struct {
        bool skinned;
        int keepFutures;
        std::vector<UINT> items;
        UINT topCount;
    } cases[] = {{true, 0, {101, 202}, 3}, {true, 1, {101, 201, 202, 102}, 4}, {false, 0, {101, 201, 202, 102}, 4}};
    for (const auto& c : cases) {
        CQuorMenu skinned;
        CMenu plain;
        // Both sources are passed as a plain CMenu, so the copy has to tell a skinned one from the
        // object itself.
        CMenu& source = c.skinned ? static_cast<CMenu&>(skinned) : plain;
        fill(source);
        CMenu target;
        target.CreatePopupMenu();
        // The 999 has to be gone afterwards: the copy empties the list before it collects command
        // ids. Separators and submenus themselves add no id.
        std::vector<UINT> items = {999};
        EXPECT_EQ(CopyMenuTree(&items, &target, &source, -1, c.keepFutures), 1);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(target.GetMenuItemCount(), c.topCount);
        EXPECT_EQ(target.GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
        ASSERT_NE(target.GetSubMenu(2), nullptr);
    }
    CMenu any;
    // A null source gives 0, and the item list may be null in that call.
    EXPECT_EQ(CopyMenuTree(nullptr, &any, nullptr, 0, 0), 0);
}

TEST_F(StatusWndTest, ConnectionIconOpensTheConnectionMenu)
{
    kxtest::LoggingWnd page;
    page.CreateAt(CRect(0, 100, 200, 200));
    page.watch = {WM_COMMAND};
    // The service captures this pointer by reference, so assigning it later changes the page frame
    // without installing the service again.
    CWnd* active = nullptr;
    GetBarServices().activePageFrame = [&] { return active; };
    MakeStatus();
    // Ten pixels in is the middle of the first icon, which is the only one while both options are
    // off.
    const CPoint icon(status->IconStrip().left + 10, status->IconStrip().CenterPoint().y);

    // Without a page frame the commands that need one are greyed.
    std::vector<kxframetest::ShownItem> shown;
    // The handler is set before the click because the menu opens during it; Escape closes the menu
    // without choosing a command.
    kxframetest::WhenPopupOpens([&](QMenu* menu) {
        shown = kxframetest::ShownItems(menu);
        kxframetest::PressMenuKeys({Qt::Key_Escape});
    });
    kxtest::Click(status->m_hWnd, icon);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, kx::GbkToUtf8("通讯设置..."));
    EXPECT_FALSE(shown[0].enabled);
    EXPECT_EQ(shown[1].text, kx::GbkToUtf8("全部重新连接..."));
    EXPECT_FALSE(shown[1].enabled);

    // With one, "通讯设置..." sends the page frame the settings command.
    active = &page;
    // Down and Return choose the first entry, which is enabled now that there is a page frame.
    kxframetest::WhenPopupOpens([](QMenu*) { kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Return}); });
    kxtest::Click(status->m_hWnd, icon);
    ASSERT_EQ(page.Last(WM_COMMAND).message, UINT(WM_COMMAND));
    EXPECT_EQ(LOWORD(page.Last(WM_COMMAND).wParam), 30232u);
    page.DestroyWindow();
}

TEST_F(StatusWndTest, IconsShowTheirTips)
{
    // Being static, the list can be used by the lambda below without a capture. It is cleared
    // because it would outlive a repeated run of the test.
    static std::vector<std::pair<std::string, std::string>> tips;
    tips.clear();
    SettingsServices& settings = GetSettingsServices();
    const auto savedTip = settings.showDataTip;
    settings.showDataTip = [](int, int, const std::string& title, const std::string& text, DWORD, CWnd*, BOOL) {
        tips.emplace_back(title, text);
        return static_cast<CWnd*>(nullptr);
    };
    WriteProfileIntTo("状态条设置", "Status_DispInfo", 1, GetAdvanceFilePath().c_str());
    WriteProfileIntTo("状态条设置", "Status_DispAlarm", 1, GetAdvanceFilePath().c_str());
    MakeStatus();
    const CRect strip = status->IconStrip();
    // Places are 19 pixels apart, starting 2 pixels into the strip. The 8 aims near the middle of
    // each icon, at offsets 10, 29 and 48.
    for (int place = 0; place < 3; ++place)
        kxtest::MouseMove(status->m_hWnd, CPoint(strip.left + 2 + place * 19 + 8, strip.CenterPoint().y));
    // Offset 19 lies in the gap between the first two icons and must give no tip, which is why
    // three are expected from four moves.
    kxtest::MouseMove(status->m_hWnd, CPoint(strip.left + 2 + 17, strip.CenterPoint().y));  // between places
    // Put back before the ASSERT, because a failing one leaves the test at once and the
    // replacement would stay in place for later tests.
    settings.showDataTip = savedTip;
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0].first, "连接/断开");
    EXPECT_EQ(tips[1].first, "预警");
    EXPECT_EQ(tips[1].second, "鼠标单击图标，打开当前预警信息。");
    EXPECT_EQ(tips[2].first, "信息提示");
    EXPECT_EQ(tips[2].second, "鼠标单击图标，打开信息提示列表。");
}
