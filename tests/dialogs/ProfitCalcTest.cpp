// The floating profit calculator: bookings, fee and cash, the history file,
// the fee rate in the profile and the quote answers that set the floating
// profit.
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"
#include "ModalLoopDriver.h"
#include "ProfitCalcDlg.h"
#include "ProfitCalcQuotes.h"

#include <BarServices.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <TestMarkets.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// N counts the literal's closing zero, so one is taken off. Taking the length from the array type
// keeps embedded zero bytes, where a string built from a plain pointer would stop at the first
// one.
template <size_t N>
std::string Bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

// Copies at most the width of the code field and adds no terminator. A shorter text leaves the
// rest of the field zero.
StockCode Code(uint16_t type, const char* code)
{
    StockCode result{};
    result.marketType = type;
    std::memcpy(result.code, code, std::min(std::strlen(code), sizeof result.code));
    return result;
}

// Three items at 7.5 per mille; every fill is stored quantity first.
const std::string kThreeItemBook = Bytes(
    "\x00\x00\x00\x00\x00\x6A\xF8\x40"  // capital 100000
    "\x00\x00\x00\x00\xBA\xC7\xF5\x40"  // remaining 89211.625
    "\x00\x00\xF0\x40"                  // 7.5
    "\x03\x00\x00\x00"
    // 600000: two buys, one sell
    "600000" "\x01\x11" "\x06" "600000" "\x08" "蒲帆银行"
    "\x00\x00\x30\x41" "\xC8\x00\x00\x00" "\x00\x00\x40\x41" "\x64\x00\x00\x00"
    "\x0A" "2026/12/17" "\x00\x80\xA5\x42" "\x00\x00\x16\x43"
    "\x02\x00\x00\x00" "\x64\x00\x00\x00" "\x00\x00\x20\x41" "\x64\x00\x00\x00" "\x00\x00\x40\x41"
    "\x00\x00\x00\x00"
    "\x01\x00\x00\x00" "\x64\x00\x00\x00" "\x00\x00\x40\x41"
    "\x00\x00\x00\x00"
    // 600036: a buy and a buy removal
    "600036" "\x01\x11" "\x06" "600036" "\x08" "昭山银行"
    "\x00\x00\xA4\x41" "\xC8\x00\x00\x00" "\x00\x00\x00\x00" "\x00\x00\x00\x00"
    "\x09" "2026/12/1" "\x00\x00\x00\x00" "\x00\x00\x00\x00"
    "\x01\x00\x00\x00" "\x2C\x01\x00\x00" "\x00\x00\xA4\x41"
    "\x01\x00\x00\x00" "\x64\x00\x00\x00" "\x00\x00\xA4\x41"
    "\x00\x00\x00\x00"
    "\x00\x00\x00\x00"
    // 000001: a buy, a sell and a sell removal
    "000001" "\x01\x12" "\x06" "000001" "\x08" "屏岸银行"
    "\x00\x00\x04\x41" "\xE8\x03\x00\x00" "\x00\x00\x10\x41" "\x2C\x01\x00\x00"
    "\x09" "2026/11/3" "\x00\x30\x3A\x43" "\x00\x00\x00\x00"
    "\x01\x00\x00\x00" "\xE8\x03\x00\x00" "\x00\x00\x04\x41"
    "\x00\x00\x00\x00"
    "\x01\x00\x00\x00" "\x90\x01\x00\x00" "\x00\x00\x10\x41"
    "\x01\x00\x00\x00" "\x64\x00\x00\x00" "\x00\x00\x10\x41");

// Leaves the fill lists empty and the totals untouched. The caller adds the fills and then runs
// RecomputeSide.
ProfitCalcItem Item(const StockCode& code, const char* name, const char* date)
{
    ProfitCalcItem item;
    item.code = code;
    item.codeText = code.GetCodeString();
    item.name = name;
    item.date = date;
    return item;
}

// The book of the fixture, worked out the way the dialog books.
ProfitBook ThreeItemBook()
{
    ProfitBook book;
    book.capital = 100000;
    book.ratePerMille = 7.5f;
    ProfitCalcItem first = Item(Code(0x1101, "600000"), "蒲帆银行", "2026/12/17");
    first.buys = {{10, 100}, {12, 100}};
    first.sells = {{12, 100}};
    ProfitCalcItem second = Item(Code(0x1101, "600036"), "昭山银行", "2026/12/1");
    second.buys = {{20.5f, 300}};
    second.buyRemovals = {{20.5f, 100}};
    ProfitCalcItem third = Item(Code(0x1201, "000001"), "屏岸银行", "2026/11/3");
    third.buys = {{8.25f, 1000}};
    third.sells = {{9, 400}};
    third.sellRemovals = {{9, 100}};
    // Pointers are used so that the three items themselves change. Both sides are recomputed
    // before the profits are worked out, and this has to happen before the items are copied into
    // the book below. For the third item, 300 sold at 9 against 8.25 earn 225, less 7.5 per mille
    // of 2700 + 2475, which leaves 186.1875.
    for (ProfitCalcItem* item : {&first, &second, &third}) {
        RecomputeSide(*item, kProfitBuy);
        RecomputeSide(*item, kProfitSell);
        item->realised = RealisedProfit(*item, book.ratePerMille);
    }
    first.floating = FloatingProfit(first, 12500);
    book.items = {first, second, third};
    // Worked out last because it needs the items and the rate. Net buys are 2200 + 4100 + 8250 =
    // 14550 and net sells 1200 + 2700 = 3900. The fee is 7.5 per mille of 18450, or 138.375, so
    // 100000 - 14550 + 3900 - 138.375 = 89211.625.
    book.remaining = book.RemainingCash();
    return book;
}

TEST(ProfitBookTest, BookingsAveragesAndFees)
{
    ProfitCalcItem item = Item(Code(0x1101, "600000"), "蒲帆银行", "");
    // The second argument tells BookFill whether the item is already in the book, so it is false
    // for the first fill and true for the next. The totals are read after RecomputeSide: (10 * 100
    // + 12 * 100) / 200 = 11.
    EXPECT_EQ(BookFill(item, false, kProfitBuy, true, {10, 100}), BookingRefusal::None);
    EXPECT_EQ(BookFill(item, true, kProfitBuy, true, {12, 100}), BookingRefusal::None);
    RecomputeSide(item, kProfitBuy);
    EXPECT_EQ(item.bought, 200);
    EXPECT_FLOAT_EQ(item.averageBuy, 11);

    // The item has 200 bought and nothing sold, so a sell of 201 is refused while one of exactly
    // 200 passes.
    struct Case {
        bool exists;
        int side;
        bool add;
        int32_t quantity;
        BookingRefusal refusal;
    } cases[] = {
        {true, kProfitSell, true, 201, BookingRefusal::ShortOfBuys},
        {false, kProfitSell, true, 1, BookingRefusal::NoTrades},
        {false, kProfitSell, false, 1, BookingRefusal::NoTrades},
        {false, kProfitBuy, false, 1, BookingRefusal::NothingToRemove},
        {true, kProfitSell, false, 500, BookingRefusal::None},  // removals are not checked
        {true, kProfitSell, true, 200, BookingRefusal::None},
    };
    for (const Case& c : cases) {
        // Works on a copy, so a fill that one case books does not change what the next case may
        // sell.
        ProfitCalcItem copy = item;
        EXPECT_EQ(BookFill(copy, c.exists, c.side, c.add, {12, c.quantity}), c.refusal) << c.quantity;
    }

    ASSERT_EQ(BookFill(item, true, kProfitSell, true, {12, 100}), BookingRefusal::None);
    RecomputeSide(item, kProfitSell);
    // 100 sold at 12 against an average of 11 earn 100. The fee is 10 per mille of 1200 + 1100, or
    // 23, which leaves 77. The floating profit covers the 100 still held: (12.50 - 11) * 100 =
    // 150.
    EXPECT_FLOAT_EQ(RealisedProfit(item, 10), 77);
    EXPECT_FLOAT_EQ(FloatingProfit(item, 12500), 150);
    // The last two cells stay at 0.00 because the two profits above were returned but not stored
    // in the item.
    EXPECT_EQ(item.RowTexts(), (std::vector<std::string>{"600000", "蒲帆银行", "11.00", "200", "12.00", "100", "",
                                                          "0.00", "0.00"}));

    ProfitBook book;
    book.capital = 5000;
    book.items = {item};
    // 2200 paid, 1200 received, fee 3400 per mille times 10
    EXPECT_DOUBLE_EQ(book.RemainingCash(), 5000 - 1034);
    EXPECT_EQ(ProfitRateText(10), "千分之10.0");
    EXPECT_EQ(ProfitRateText(7.5f), "千分之7.5");
}

// The stored form is checked in both directions: the computed book must give the fixture's exact
// bytes, and the fixture read and written again must give them back. The damaged variants then
// show that a failed read leaves the target book as it was.
TEST(ProfitBookTest, HistoryFileHasItsStoredFormAndDamageLeavesTheBook)
{
    const ProfitBook book = ThreeItemBook();
    EXPECT_DOUBLE_EQ(book.remaining, 89211.625);
    ASSERT_EQ(ProfitBookBytes(book), kThreeItemBook);

    ProfitBook read;
    ASSERT_TRUE(ReadProfitBook(kThreeItemBook, read));
    EXPECT_EQ(ProfitBookBytes(read), kThreeItemBook);
    ASSERT_EQ(read.items.size(), 3u);
    EXPECT_EQ(read.items[2].code, Code(0x1201, "000001"));
    EXPECT_EQ(read.items[1].buyRemovals.size(), 1u);

    // An item of nothing but its code takes 51 bytes.
    ProfitBook bare;
    bare.items.resize(1);
    const std::string bareBytes = ProfitBookBytes(bare);
    // The 24 bytes are capital, remaining cash, rate and item count (8 + 8 + 4 + 4). The 51 are
    // the code (8), three length bytes for empty texts, two averages with their quantities (16),
    // two profits (8) and four fill counts (16).
    EXPECT_EQ(bareBytes.size(), 24u + 51u);
    ProfitBook bareRead;
    EXPECT_TRUE(ReadProfitBook(bareBytes, bareRead));
    EXPECT_EQ(bareRead.items.size(), 1u);

    // Cut anywhere, or a count beyond the bytes there: refused, book kept.
    std::string hugeCount = kThreeItemBook;
    // Offset 20 is the item count, which follows the two doubles and the float.
    kx::WriteAt(hugeCount.data(), 20, int32_t(0x7FFFFFFF));
    std::string negativeFills = kThreeItemBook;
    // From the date's length byte, 1 + 10 bytes of date and two 4-byte profits lead to the buy
    // count of the first item, hence 19.
    kx::WriteAt(negativeFills.data(), kThreeItemBook.find("\x0A" "2026/12/17") + 19, int32_t(-1));
    std::vector<std::string> damaged = {hugeCount, negativeFills, ""};
    // The cuts fall inside the capital, inside the item count, right after the first item's name
    // length, and one byte before the end.
    for (size_t cut : {size_t(4), size_t(23), size_t(40), kThreeItemBook.size() - 1})
        damaged.push_back(kThreeItemBook.substr(0, cut));
    for (const std::string& bytes : damaged) {
        ProfitBook kept = ThreeItemBook();
        // The fixture's capital is 100000, so the 1 would be overwritten if a refused read had
        // stored even the first field.
        kept.capital = 1;
        EXPECT_FALSE(ReadProfitBook(bytes, kept)) << bytes.size();
        EXPECT_EQ(kept.capital, 1);
        EXPECT_EQ(kept.items.size(), 3u);
    }
}

// An answer of type 513 to the calculator with one record per price.
std::string QuoteAnswer(const std::vector<std::pair<StockCode, int32_t>>& prices, uint8_t index = kProfitQuoteIndex)
{
    // Starts as a zeroed 20-byte header. The record count goes in as 16 bits at offset 16, after
    // the PacketHeader fields that tell the calculator whether the answer is its own.
    std::string packet(20, '\0');
    PacketHeader header{};
    header.type = kProfitQuoteType;
    header.index = index;
    kx::WriteAt(packet.data(), 0, header);
    kx::WriteAt(packet.data(), 16, uint16_t(prices.size()));
    for (const auto& [code, price] : prices) {
        std::string record(32 + size_t(GetRealTimeDataLength(&code, 0)), '\0');
        kx::WriteAt(record.data(), 0, code);
        // The price takes the 4 bytes at offset 44 of the record. A code whose type has no
        // real-time data gives a record too short for it, and the price is then left out.
        if (record.size() >= 32 + 16)
            kx::WriteAt(record.data(), 32 + 12, price);
        packet += record;
    }
    return packet;
}

TEST(ProfitQuotesTest, RequestAndAnswerWalk)
{
    const StockCode first = Code(0x1101, "600000"), second = Code(0x1201, "000001");
    // One code gives 20 + 8 = 28 bytes and two give 36. An empty list gives an empty packet, so
    // there is nothing to send.
    const std::vector<uint8_t> request = BuildProfitQuoteRequest({first});
    EXPECT_EQ(std::string(request.begin(), request.end()),
              Bytes("\x01\x02\x67\x00" "\0\0\0\0" "\0\0\0\0\0\0\0\0" "\x01\x00\x00\x00" "\x01\x11" "600000"));
    EXPECT_EQ(BuildProfitQuoteRequest({first, second}).size(), 36u);
    EXPECT_TRUE(BuildProfitQuoteRequest({}).empty());

    const std::string answer = QuoteAnswer({{first, 12500}, {second, 9100}});
    // taken says whether the packet was accepted as an answer to the calculator, which is separate
    // from whether a price was found. A wrong index, a record count of zero and a packet shorter
    // than the header are refused. A record that runs past the end stops the walk but keeps the
    // prices before it.
    struct Case {
        std::string packet;
        bool taken;
        std::vector<int32_t> prices;
    } cases[] = {
        {answer, true, {12500, 9100}},
        {answer.substr(0, answer.size() - 1), true, {12500}},  // the second record runs past the packet
        {QuoteAnswer({{first, 1}}, 0x66), false, {}},
        {QuoteAnswer({}), false, {}},
        {QuoteAnswer({{Code(0x0000, "999999"), 5}}), true, {}},  // a record of no class cannot be walked
        {answer.substr(0, 19), false, {}},
    };
    for (const Case& c : cases) {
        // Gathers the prices in the order of the callbacks, so a refused packet must also leave
        // this list empty.
        std::vector<int32_t> prices;
        const bool taken = ForEachProfitQuote(reinterpret_cast<const uint8_t*>(c.packet.data()), c.packet.size(),
                                              [&](const StockCode&, int32_t price) { prices.push_back(price); });
        EXPECT_EQ(taken, c.taken) << c.packet.size();
        EXPECT_EQ(prices, c.prices) << c.packet.size();
    }
}

// Runs the real dialog against two small test markets, with a profile of its own and a sender that
// records packets instead of sending them. Tests act through control ids and messages, then read
// back the texts, the list rows and the recorded requests.
class ProfitCalcWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CWinApp>("Quillon");
        profile = kx::GetProgramFolder() + "ProfitCalc.ini";
        // A profile left by an earlier run would bring its own rate along. It has to be gone, and
        // the new name set, before the dialog is created, since the first rate of 10 is expected
        // in this file right after the setup.
        std::remove(kx::ResolveNativePath(profile).c_str());
        app->m_pszProfileName = strdup(profile.c_str());
        ReleaseAllMarkets();
        kxtest::AddTestMarket(0x1100, "上海", 1000,
                              {{0x1101, "600000", "蒲帆银行"}, {0x1101, "600036", "昭山银行"},
                               {0x1101, "600519", "广志明台"}});
        kxtest::AddTestMarket(0x1200, "深圳", 1000, {{0x1201, "000001", "屏岸银行"}});
        savedSender = CProfitCalcDlg::QuoteRequestSender();
        // Returning 1 reports the packet as sent. The lambda holds this, so TearDown has to put
        // the saved sender back before the fixture goes away.
        CProfitCalcDlg::QuoteRequestSender() = [this](const void* packet, int length) {
            requests.emplace_back(static_cast<const char*>(packet), size_t(length));
            return 1;
        };
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 900, 700)));
        dialog = std::make_unique<CProfitCalcDlg>(&owner);
        ASSERT_TRUE(dialog->Create(30860, &owner));
        dialog->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // A test may have destroyed the window already, so the handle is checked first. The dialog
        // goes before its owner window, and the application object last.
        if (dialog && dialog->m_hWnd)
            dialog->DestroyWindow();
        dialog.reset();
        owner.DestroyWindow();
        CProfitCalcDlg::QuoteRequestSender() = savedSender;
        ReleaseAllMarkets();
        app.reset();
    }
    std::string Text(UINT id)
    {
        std::string text;
        dialog->GetDlgItemText(int(id), text);
        return text;
    }
    void Type(UINT id, const char* text) { dialog->SetDlgItemText(int(id), text); }
    // A real mouse click in the middle of the control.
    void Click(UINT id)
    {
        CWnd* control = dialog->GetDlgItem(int(id));
        ASSERT_NE(control, nullptr) << id;
        CRect rect;
        control->GetClientRect(&rect);
        kxtest::Click(control->m_hWnd, rect.CenterPoint());
    }
    // Chooses a security the way a drop on the dialog does. A result of 1 is expected, so the code
    // has to be in one of the test markets.
    void Pick(uint16_t type, const char* code)
    {
        DragDataRecord drag;
        drag.stock = Code(type, code);
        EXPECT_EQ(dialog->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&drag)), 1);
    }
    // Sets the side first, then price and quantity, and then presses the button. The default
    // button 10009 adds a fill, while 1017 takes one away.
    void Trade(int side, const char* price, const char* quantity, UINT button = 10009)
    {
        Click(side == kProfitBuy ? 1028 : 10324);
        Type(1027, price);
        Type(1034, quantity);
        Click(button);
    }
    // The columns are code, name, average buy, bought, average sell, sold, date, realised profit
    // and floating profit.
    std::vector<std::string> Row(int row)
    {
        std::vector<std::string> texts;
        for (int column = 0; column < 9; ++column)
            texts.push_back(dialog->m_bookList.GetItemText(row, column));
        return texts;
    }
    // Delivers the packet as one complete piece, with total and current length equal. The result
    // is 1 when the calculator takes the answer as its own and 0 when it does not.
    LRESULT Answer(const std::string& packet)
    {
        CommNotify notify{};
        notify.size = 36;
        notify.kind = kNotifyReceived;
        notify.event = kEventComplete;
        notify.data = packet.data();
        notify.totalLength = notify.currentLength = int32_t(packet.size());
        return dialog->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
    }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = kx::GetProgramFolder() + name;
        EXPECT_TRUE(kx::ReplaceFileAtomically(path, bytes));
        return path;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::string bytes;
        kx::ReadWholeFile(path, bytes);
        return bytes;
    }

    std::unique_ptr<CWinApp> app;
    std::string profile;
    kxtest::LoggingWnd owner;
    std::unique_ptr<CProfitCalcDlg> dialog;
    // Packets the dialog handed to the sender, in order. Tests count them to see which actions ask
    // for new quotes.
    std::vector<std::string> requests;
    std::function<int(const void*, int)> savedSender;
};

// Follows one session from the first buy to the last sell. The steps build on one another, so
// moving a trade changes the expected averages, cash and request positions further down.
TEST_F(ProfitCalcWindowTest, BookingBuysAndSellsFillsTheRowsAndTheCash)
{
    dialogtest::MessageBoxRecorder boxes;
    Type(1003, "100000");
    Click(1004);
    Pick(0x1101, "600000");
    EXPECT_EQ(dialog->m_securityCombo.GetCount(), 1);
    std::string caption;
    dialog->GetWindowText(caption);
    EXPECT_EQ(caption, "浮动盈亏计算器 [ 600000 蒲帆银行 ] ");

    Trade(kProfitBuy, "10", "100");
    Trade(kProfitBuy, "12.00", "100");
    ASSERT_EQ(dialog->m_bookList.GetItemCount(), 1);
    std::vector<std::string> row = Row(0);
    EXPECT_EQ(row[2], "11.00");
    EXPECT_EQ(row[3], "200");
    // The date comes from the day of the booking, so it is just checked for being there.
    EXPECT_FALSE(row[6].empty());

    // One more than the 200 bought: this is refused with a message and sends no request. The sell
    // after it is booked.
    Trade(kProfitSell, "12", "201");
    Trade(kProfitSell, "12", "100");
    row = Row(0);
    EXPECT_EQ(std::vector<std::string>(row.begin() + 4, row.begin() + 6), (std::vector<std::string>{"12.00", "100"}));
    EXPECT_EQ(row[7], "77.00");
    // 100000 less 2200 paid, plus 1200 received, less 3400 at 10 per mille
    EXPECT_EQ(Text(1032), "98966");
    EXPECT_EQ(Text(1033), "千分之10.0");

    // Only the whole code matches: the same six characters of another market do not.
    EXPECT_EQ(Answer(QuoteAnswer({{Code(0x1201, "600000"), 99000}})), 1);
    // The answer was taken, as the result 1 shows, but no row has this market type and code, so
    // the floating profit stays at zero.
    EXPECT_EQ(Row(0)[8], "0.00");
    EXPECT_EQ(Answer(QuoteAnswer({{Code(0x1101, "600000"), 12500}})), 1);
    EXPECT_EQ(Row(0)[8], "150.00");
    // Realised and floating profit of the book, joined by a slash.
    EXPECT_EQ(Text(1036), "77.00/150.00");
    EXPECT_EQ(Answer(QuoteAnswer({{Code(0x1101, "600000"), 99000}}, 0x66)), 0);
    EXPECT_EQ(Row(0)[8], "150.00");

    Pick(0x1101, "600036");
    // There is no item for 600036 yet, so the sell is refused with the second of the two messages
    // checked at the end.
    Trade(kProfitSell, "20", "100");
    Trade(kProfitBuy, "20", "100", 1017);  // a removal without an item: nothing, silently
    Trade(kProfitBuy, "20", "300");
    EXPECT_EQ(dialog->m_bookList.GetItemCount(), 2);
    EXPECT_EQ(Answer(QuoteAnswer({{Code(0x1101, "600036"), 21500}})), 1);
    Click(1012);
    // 300 held at 20 against 21.50 add 450 to the 150 of the first item. The realised part stays
    // at 77.00 because the second item has no sells.
    EXPECT_EQ(Text(1036), "77.00/600.00");
    dialogtest::SaveWindowPicture(dialog->m_hWnd, "profit-calculator.png");
    // Removing the full 300 leaves nothing bought, and the item's row goes with it. The security
    // keeps its line in the combo box, as the count of 2 below shows.
    Trade(kProfitBuy, "20", "300", 1017);
    EXPECT_EQ(dialog->m_bookList.GetItemCount(), 1);

    Pick(0x1101, "600000");
    EXPECT_EQ(dialog->m_securityCombo.GetCount(), 2);
    // Choosing a security that is already listed selects its line and adds no second one.
    EXPECT_EQ(dialog->m_securityCombo.GetCurSel(), 0);
    Trade(kProfitSell, "12", "100");  // exactly the rest
    EXPECT_EQ(Row(0)[5], "200");

    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"请正确填写交易数据，买入数量不足卖出！", "不存在交易数据！"}));
    const std::string oneCode = Bytes("\x01\x02\x67\x00" "\0\0\0\0" "\0\0\0\0\0\0\0\0" "\x01\x00\x00\x00");
    // Three bookings of 600000, one buy of 600036, the total, the removal and the last sell make
    // seven. The total is the fifth, at index 4, and carries both codes. The refused trades and
    // the silent removal add none.
    ASSERT_EQ(requests.size(), 7u) << "one request per booking, one for the total";
    EXPECT_EQ(requests[0], oneCode + Bytes("\x01\x11" "600000"));
    EXPECT_EQ(requests[4], Bytes("\x01\x02\x67\x00" "\0\0\0\0" "\0\0\0\0\0\0\0\0" "\x02\x00\x00\x00" "\x01\x11"
                                 "600000" "\x01\x11" "600036"));
    EXPECT_EQ(requests.back(), oneCode + Bytes("\x01\x11" "600000"));
}

// The first three trades fail one check after another: no security, a price of zero, a quantity of
// zero. None of them may reach the sender.
TEST_F(ProfitCalcWindowTest, InputChecksAppendAndEnter)
{
    dialogtest::MessageBoxRecorder boxes;
    Trade(kProfitBuy, "10", "100");
    Pick(0x1101, "600519");
    Trade(kProfitBuy, "0", "100");
    Trade(kProfitBuy, "10", "0");
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"请选择证券代码！", "请输入价格！", "请输入数字！"}));
    EXPECT_TRUE(requests.empty());

    // The cases add up, so their order matters: -500 first, then 12.7 counts as 12 and gives -488.
    // The text without a number and the ten-digit number leave the capital as it is.
    struct Case {
        const char* typed;
        const char* capital;
    } cases[] = {{"-500", "-500"}, {"12.7", "-488"}, {"abc", "-488"}, {"1234567890", "-488"}};
    for (const Case& c : cases) {
        Type(1003, c.typed);
        Click(1004);
        EXPECT_EQ(Text(1031), c.capital) << c.typed;
        // With no items in the book, the remaining cash equals the capital.
        EXPECT_EQ(Text(1032), c.capital) << c.typed;
    }

    // Enter books unless a button has the focus, which it then clicks.
    Type(1027, "10");
    // The quantity was left at 0 by the last refused trade, so it is typed anew, while 600519 is
    // still the chosen security.
    Type(1034, "100");
    dialog->GetDlgItem(1027)->SetFocus();
    kxtest::PressKey(dialog->GetDlgItem(1027)->m_hWnd, VK_RETURN);
    EXPECT_EQ(dialog->m_bookList.GetItemCount(), 1);
    // Button 1018 clears the book, so the empty list shows that Enter clicked it and did not book
    // a second fill.
    dialog->GetDlgItem(1018)->SetFocus();
    kxtest::PressKey(dialog->GetDlgItem(1018)->m_hWnd, VK_RETURN);
    EXPECT_EQ(dialog->m_bookList.GetItemCount(), 0);
    EXPECT_EQ(Text(1031), "-488") << "clearing keeps the capital";
}

TEST_F(ProfitCalcWindowTest, TheRateStartsAtTenAndANewRateWorksEveryItemOut)
{
    char stored[32] = {};
    // The setup removed the profile before creating the dialog, so the value found here was
    // written by the dialog itself.
    GetPrivateProfileString(CProfitCalcDlg::kProfileSection, CProfitCalcDlg::kRateKey, "", stored, sizeof stored,
                            profile.c_str());
    EXPECT_STREQ(stored, "10");
    EXPECT_EQ(Text(1033), "千分之10.0");

    Pick(0x1101, "600000");
    Trade(kProfitBuy, "11", "100");
    Trade(kProfitSell, "12", "100");
    EXPECT_EQ(Row(0)[7], "77.00");
    // Drops the requests of the two trades, so the count below belongs to the rate change alone.
    requests.clear();
    {
        // The command below does not return while the rate dialog is open, so the driver has to be
        // in place first. Its first function recognises the dialog by its caption, and the second
        // types the new rate and confirms.
        kxtest::ModalLoopDriver driver(
            [] {
                CWnd* active = CWnd::GetActiveWindow();
                std::string caption;
                if (active)
                    active->GetWindowText(caption);
                return caption == "税率(买入卖出税率和)修改";
            },
            [] {
                CWnd* rate = CWnd::GetActiveWindow();
                CWnd* edit = rate->GetDlgItem(1008);
                std::string shown;
                edit->GetWindowText(shown);
                EXPECT_EQ(shown, "10");
                edit->SetWindowText("7.5");
                rate->SendMessage(WM_COMMAND, IDOK, 0);
            });
        dialog->SendMessage(WM_COMMAND, 10349, 0);
        // Without this check, a rate dialog that did not appear would show up merely as wrong
        // figures further down.
        EXPECT_TRUE(driver.Acted());
    }
    EXPECT_EQ(Text(1033), "千分之7.5");
    // The fee falls from 23 to 7.5 per mille of 2300, or 17.25, so the realised profit becomes 100
    // - 17.25 = 82.75.
    EXPECT_EQ(Row(0)[7], "82.75");
    EXPECT_EQ(requests.size(), 1u);

    dialog->DestroyWindow();
    GetPrivateProfileString(CProfitCalcDlg::kProfileSection, CProfitCalcDlg::kRateKey, "", stored, sizeof stored,
                            profile.c_str());
    // The changed rate is stored with six decimals, unlike the plain 10 of a new profile.
    EXPECT_STREQ(stored, "7.500000");
}

TEST_F(ProfitCalcWindowTest, HistoryFilesLoadSaveAndRefuseDamage)
{
    const std::string fixture = WriteFile("three.ykh", kThreeItemBook);
    const std::string copy = kx::GetProgramFolder() + "copy.ykh";
    std::remove(kx::ResolveNativePath(copy).c_str());
    std::vector<std::string> asked;
    std::vector<std::string> texts;
    std::string answer;
    // Answers both kinds of common dialog. Message boxes are noted in texts and confirmed. File
    // dialogs are noted in asked and get the path in answer, or are cancelled when it is empty, so
    // answer must be set before the button is clicked.
    KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::MessageBox) {
            texts.push_back(request.text);
            return IDOK;
        }
        asked.push_back(request.filter);
        EXPECT_EQ(request.defaultExtension, "ykh");
        request.path = answer;
        return answer.empty() ? IDCANCEL : IDOK;
    });

    answer = fixture;
    Click(1000);
    ASSERT_EQ(dialog->m_bookList.GetItemCount(), 3);
    // The profits come from the file: no quote has been answered in this test, yet the floating
    // profit shows 150.00.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"600000", "蒲帆银行", "11.00", "200", "12.00", "100", "2026/12/17",
                                                "82.75", "150.00"}));
    EXPECT_EQ(Row(2)[1], "屏岸银行");
    EXPECT_EQ(Text(1031), "100000");
    EXPECT_EQ(Text(1032), "89211.625");
    EXPECT_EQ(Text(1033), "千分之7.5");
    EXPECT_EQ(dialog->m_securityCombo.GetCount(), 3);
    // A row clicked: the combo box follows with its line.
    for (int clicked : {1, 2}) {
        CRect row;
        ASSERT_TRUE(dialog->m_bookList.GetItemRect(clicked, &row, LVIR_BOUNDS));
        kxtest::Click(dialog->m_bookList.m_hWnd, row.CenterPoint());
        EXPECT_EQ(dialog->m_securityCombo.GetCurSel(), clicked);
    }
    std::string caption;
    dialog->GetWindowText(caption);
    EXPECT_EQ(caption, "浮动盈亏计算器 [ 000001 屏岸银行 ] ");

    answer = copy;
    Click(1002);
    // Saving the loaded book under a new name must give the same bytes, and the new path becomes
    // the current file.
    EXPECT_EQ(ReadFile(copy), kThreeItemBook);
    EXPECT_EQ(dialog->HistoryPath(), copy);
    answer.clear();
    // Adds 1 to the capital, so the next save has to differ from the fixture.
    Type(1003, "1");
    Click(1004);
    Click(1001);  // the current file, without asking
    EXPECT_NE(ReadFile(copy), kThreeItemBook);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "计算历史文件 (*.ykh)|*.ykh||");

    answer = WriteFile("cut.ykh", kThreeItemBook.substr(0, kThreeItemBook.size() - 3));
    // The file lacks its last three bytes and is refused with a message. The three rows, the
    // capital of 100001 and the current path stay as they were.
    Click(1000);
    EXPECT_EQ(texts, std::vector<std::string>{"打开文档有误!"});
    EXPECT_EQ(dialog->m_bookList.GetItemCount(), 3);
    EXPECT_EQ(Text(1031), "100001");
    EXPECT_EQ(Text(1033), "千分之7.5");
    EXPECT_EQ(dialog->HistoryPath(), copy);

    // The folder does not exist, so the save fails, and the current path must not move to it.
    answer = kx::GetProgramFolder() + "no-such-folder\\book.ykh";
    Click(1002);
    ASSERT_EQ(texts.size(), 2u);
    // Compares the start of the message alone, since more text may follow it.
    EXPECT_EQ(texts[1].rfind("保存文档有误!", 0), 0u) << texts[1];
    EXPECT_EQ(dialog->HistoryPath(), copy);
    for (const std::string& path : {fixture, copy, answer})
        std::remove(kx::ResolveNativePath(path).c_str());
}

// A digit typed in the security box is offered to the wizard, while the price field keeps its own.
// The button 10003 opens the wizard with key 0, as no character was typed.
TEST_F(ProfitCalcWindowTest, KeysInTheSecurityBoxAndTheChooseButtonOpenTheKeyboardWizard)
{
    dialogtest::KeyboardWizardFrame frame;
    const auto offer = [&](HWND target, UINT key) { return dialogtest::OfferTypedKey(*dialog, target, key); };
    EXPECT_TRUE(offer(dialog->m_securityCombo.m_hWnd, '6'));
    EXPECT_FALSE(offer(dialog->GetDlgItem(1027)->m_hWnd, '6'));
    Click(10003);
    ASSERT_EQ(frame.offered.size(), 2u);
    EXPECT_EQ(frame.offered[0], (std::pair<CWnd*, UINT>{dialog.get(), '6'}));
    EXPECT_EQ(frame.offered[1], (std::pair<CWnd*, UINT>{dialog.get(), 0}));
}

}  // namespace
