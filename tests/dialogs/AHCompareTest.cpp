// The A/H price comparison: the pair file, the one-shot quote requests, the
// prices from their answers and from pushed quotes, and the differences.
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"

#include <BarServices.h>
#include <CommDataManager.h>
#include <ExchangeRecords.h>
#include <QuoteWindowServices.h>
#include <RealtimeRecords.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <Stock2HKDlg.h>
#include <StockManager.h>
#include <TestMarkets.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kShares = 0x1101;
constexpr uint16_t kHongKongShares = 0x2101;

// Rebuilds the market tables from nothing, so no securities of an earlier test remain. The last
// number of each row is the previous close in thousandths: 6500 is 6.50. Codes left out here, such
// as 00386 and 600000, count as unknown to the pair reader.
void MakeAHMarkets()
{
    ReleaseAllMarkets();
    CreateDefaultMarkets();
    kxtest::AddTestMarket(MarketType::Shanghai, "上海", 1000,
                          {{kShares, "601939", "江山银行", "", 6500}, {kShares, "601398", "高山银行", "", 5200},
                           {kShares, "600028", "中冠石化", "", 4700}});
    kxtest::AddTestMarket(0x2100, "香港", 1000,
                          {{kHongKongShares, "00939", "江山银行", "", 5800}, {kHongKongShares, "01398", "高山银行", "", 4900}});
}

void WritePairs(const std::string& text) { ASSERT_TRUE(kx::ReplaceFileAtomically(HACompareFile(), text)); }

std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

TEST(AHPairFileTest, LinesNeedTwoKnownCodes)
{
    MakeAHMarkets();
    // A missing file is a normal case and gives an empty list, not an error.
    kx::DeleteFilePath(HACompareFile());
    EXPECT_TRUE(ReadHAComparePairs(HACompareFile()).empty());

    WritePairs("601939,00939\r\n"
               "601398\r\n"                  // one field
               "600028,00386\r\n"            // H share unknown
               "600000,01398\r\n"            // A share unknown
               " 601398 , 01398 ,备注\r\n"   // blanks and a further field
               "\r\n");
    const auto pairs = ReadHAComparePairs(HACompareFile());
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0]->aShare.code.GetCodeString(), "601939");
    EXPECT_EQ(pairs[0]->hShare.code.GetCodeString(), "00939");
    EXPECT_EQ(pairs[0]->hShare.code.marketType, kHongKongShares);
    EXPECT_EQ(pairs[1]->aShare.code.GetCodeString(), "601398");
    // The previous close comes from the market table when the pair is read, while both prices stay
    // 0 until a quote arrives.
    EXPECT_EQ(pairs[1]->hShare.prevClose, 4900);
    EXPECT_EQ(pairs[1]->aPrice, 0.0f);
    EXPECT_EQ(pairs[1]->hPrice, 0.0f);
    ReleaseAllMarkets();
}

// A quote-table answer (0x0201) with a record of 32 bytes and the body per
// (type, code, last price).
struct PriceRow {
    uint16_t type;
    const char* code;
    int32_t last;
};
// Builds a 20-byte head with the row count at offset 16, then one record per row. The record
// length depends on the security type, so it is asked for and not fixed here. Offset 44 is 12
// bytes into the body that follows the 32-byte record head. Requester and serial are parameters so
// that a test can also build an answer meant for another window.
std::vector<uint8_t> QuoteTableAnswer(uint32_t requester, uint8_t serial, const std::vector<PriceRow>& rows)
{
    std::vector<uint8_t> answer(20, 0);
    PacketHeader header{};
    header.type = 0x0201;
    header.index = serial;
    header.requester = requester;
    std::memcpy(answer.data(), &header, sizeof header);
    kx::WriteAt<uint16_t>(answer, 16, uint16_t(rows.size()));
    for (const PriceRow& row : rows) {
        StockCode code{row.type, {}};
        std::memcpy(code.code, row.code, std::strlen(row.code));
        std::vector<uint8_t> record(size_t(GetRealTimeDataLength(&code, 32)), 0);
        std::memcpy(record.data(), &code, sizeof code);
        kx::WriteAt<int32_t>(record, 44, row.last);
        answer.insert(answer.end(), record.begin(), record.end());
    }
    return answer;
}

// One pushed record: the 8-byte code starts at 20 and the last price follows at 28. Requester and
// serial stay 0, as a push answers no request; the window has to find its row by type and code.
std::vector<uint8_t> CompactPush(uint16_t type, const char* code, int32_t last)
{
    std::vector<uint8_t> answer(52, 0);
    kx::WriteAt<uint16_t>(answer, 0, 0x0A02);
    kx::WriteAt<uint16_t>(answer, 16, 1);
    StockCode pushed{type, {}};
    std::memcpy(pushed.code, code, std::strlen(code));
    std::memcpy(answer.data() + 20, &pushed, sizeof pushed);
    kx::WriteAt<int32_t>(answer, 28, last);
    return answer;
}

// The sub-packets of a combined packet (type 0x8FFE).
std::vector<std::string> SubPackets(const std::string& combined)
{
    std::vector<std::string> parts;
    if (combined.size() < 18 || kx::ReadAt<uint16_t>(combined.data(), 0) != CombinedPacket::kType)
        return parts;
    const size_t count = kx::ReadAt<uint16_t>(combined.data(), 16);
    size_t at = 18 + 2 * count;
    for (size_t i = 0; i < count && 20 + 2 * i <= combined.size(); ++i) {
        const size_t length = kx::ReadAt<uint16_t>(combined.data(), 18 + 2 * i);
        if (at + length > combined.size())
            break;
        parts.push_back(combined.substr(at, length));
        at += length;
    }
    return parts;
}

// Records what the page frame is asked to open.
class OpeningFrame : public kxtest::LoggingWnd {
public:
    std::vector<std::pair<WPARAM, std::string>> opened;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgCompileDragData && lParam) {
            // The code is copied out as text during the message, so nothing depends on the
            // sender's record afterwards. A message with a null lParam goes to the base class
            // instead.
            opened.push_back({wParam, reinterpret_cast<const DragDataRecord*>(lParam)->stock.GetCodeString()});
            return 1;
        }
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

// Runs the comparison window against replaced global services: requests land in sent,
// registrations for quote data in receivers, and opened securities in frame. No server is
// involved; the tests hand the answers in through Deliver.
class AHCompareWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeAHMarkets();
        ASSERT_TRUE(frame.CreateAt(CRect(0, 0, 40, 40)));
        // Must be saved before the next lines overwrite members of the same global object.
        savedBars = GetBarServices();
        GetBarServices().activePageFrame = [this] { return static_cast<CWnd*>(&frame); };
        GetBarServices().commDataWindow = [this](HWND window, bool add) { receivers.push_back({window, add}); };
        // Supplies one 28-byte packet, which the window is expected to append as the last part of
        // its combined request.
        QuoteWindowServices::Get().statusIndexRequests = [](PacketArray& packets, LengthArray& lengths) {
            PacketBuffer push(new uint8_t[28]());
            kx::WriteAt<uint16_t>(push.get(), 0, 0x0A02);
            packets.push_back(std::move(push));
            lengths.push_back(28);
            return 1;
        };
        savedSender = SetServerRequestSender([this](const void* packet, int length, int, int) {
            sent.push_back(Bytes(packet, size_t(length)));
            return 1;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the recording services are still in place, because closing
        // it calls commDataWindow once more. A test that closed the window itself leaves the
        // pointer null, and this step is skipped.
        if (window)
            window->DestroyWindow();
        SetServerRequestSender(savedSender);
        QuoteWindowServices::Get() = {};
        GetBarServices() = savedBars;
        frame.DestroyWindow();
        ReleaseAllMarkets();
    }
    void Open()
    {
        // The dialog is given the address of window, sets it while being created and clears it
        // when it closes. The fixture therefore never deletes the object, and a null pointer means
        // that the window is gone.
        new CStock2HKDlg(&frame, &window);
        ASSERT_NE(window, nullptr);
    }
    // SendMessage returns only after the window has handled the packet, so the rows can be read at
    // once and the packet need only live for the call. The tests expect 1 for a packet that was
    // used and 0 for one that was ignored.
    LRESULT Deliver(const std::vector<uint8_t>& packet)
    {
        CommNotify notify{};
        notify.event = 4;
        notify.data = packet.data();
        notify.currentLength = int32_t(packet.size());
        return window->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
    }
    // The columns are A code, H code, company, H price, A price, difference and difference in
    // percent.
    std::vector<std::string> Row(int row)
    {
        std::vector<std::string> cells;
        for (int column = 0; column < 7; ++column)
            cells.push_back(window->List().GetItemText(row, column));
        return cells;
    }

    OpeningFrame frame;
    CStock2HKDlg* window = nullptr;
    BarServices savedBars;
    ServerRequestSender savedSender;
    std::vector<std::pair<HWND, bool>> receivers;
    std::vector<std::string> sent;
};

TEST_F(AHCompareWindowTest, WithoutThePairFileNothingIsListedOrAsked)
{
    kx::DeleteFilePath(HACompareFile());
    Open();
    EXPECT_EQ(window->List().GetItemCount(), 0);
    // The window registers for quote data even when it has no pairs to ask for.
    ASSERT_EQ(receivers.size(), 1u);
    // Keeps the message loop running for a while, so that a delayed request would show up in sent.
    KxPumpMessagesFor(1100);
    EXPECT_TRUE(sent.empty());
    window->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(receivers.back().second, false);
}

TEST_F(AHCompareWindowTest, OneRequestAfterTheDelayThenPricesAndDifferences)
{
    WritePairs("601939,00939\r\n601398,01398\r\n");
    Open();
    ASSERT_EQ(window->List().GetItemCount(), 2);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"601939", "00939", "江山银行", "", "", "", ""}));

    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !sent.empty(); }, 3000));
    // Pumps for another second after the first request, so that a timer left running would be
    // caught sending again.
    KxPumpMessagesFor(1000);
    ASSERT_EQ(sent.size(), 1u) << "one shot";
    const std::vector<std::string> parts = SubPackets(sent[0]);
    ASSERT_EQ(parts.size(), 3u) << "H codes, A codes, the index push";
    const uint8_t serial = uint8_t(GetRequestSerial());
    for (size_t i = 0; i < 2; ++i) {
        // 20 bytes of head, two codes of 8 bytes and 8 trailing zero bytes make 44. The codes
        // therefore start at 20 and 28, and their text, after a two-byte type, at 22 and 30.
        ASSERT_EQ(parts[i].size(), 8u * 2 + 28) << i;
        const auto header = kx::ReadAt<PacketHeader>(parts[i].data(), 0);
        EXPECT_EQ(header.type, 0x0201);
        EXPECT_EQ(header.index, serial);
        EXPECT_EQ(header.requester, window->RequesterKey());
        EXPECT_EQ(kx::ReadAt<uint16_t>(parts[i].data(), 16), 2);
        EXPECT_EQ(parts[i].substr(36), std::string(8, '\0'));
    }
    EXPECT_EQ(parts[0].substr(22, 5) + parts[0].substr(30, 5), "0093901398");
    EXPECT_EQ(parts[1].substr(22, 6) + parts[1].substr(30, 6), "601939601398");
    EXPECT_EQ(kx::ReadAt<uint16_t>(parts[2].data(), 0), 0x0A02);

    // H prices first: the differences wait for the A prices.
    const uint32_t key = window->RequesterKey();
    // 6.020 is above the previous close of 5.800, hence the plus sign. The A price is still 0, so
    // both difference columns must stay blank.
    EXPECT_EQ(Deliver(QuoteTableAnswer(key, serial, {{kHongKongShares, "00939", 6020}, {kHongKongShares, "01398", 4880}})),
              1);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"601939", "00939", "江山银行", "+6.020", "", "", ""}));
    // The A share of the second company is below its previous close.
    EXPECT_EQ(Deliver(QuoteTableAnswer(key, serial, {{kShares, "601939", 7000}, {kShares, "601398", 5000}})), 1);
    // The difference is H minus A, and the percentage is taken of the A price: 6.020 - 7.00 =
    // -0.98, and -0.98 / 7.00 = -14.00%. In the second row 4.880 - 5.00 = -0.12, which is -2.40%.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"601939", "00939", "江山银行", "+6.020", "+7.00", "-0.98", "-14.00"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"601398", "01398", "高山银行", "-4.880", "-5.00", "-0.12", "-2.40"}));

    // Another window's answer changes nothing; a pushed quote does.
    EXPECT_EQ(Deliver(QuoteTableAnswer(key + 1, serial, {{kShares, "601939", 1}})), 0);
    EXPECT_EQ(Deliver(CompactPush(kHongKongShares, "00939", 7350)), 1);
    // 7.350 - 7.00 = 0.35, or 5.00% of 7.00. A plus sign marks only a price above its previous
    // close; a positive difference carries none.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"601939", "00939", "江山银行", "+7.350", "+7.00", "0.35", "5.00"}));
    dialogtest::SaveWindowPicture(window->m_hWnd, "ah-compare.png");

    // A double click opens the A share over column 0, the H share over
    // column 1, nothing elsewhere.
    CRect second;
    ASSERT_TRUE(window->List().GetItemRect(1, &second, LVIR_BOUNDS));
    // The columns are taken as 72 pixels wide, so the clicks land at 36, 108 and 180 from the left
    // of the row, the middle of each. Three clicks must leave only two entries.
    for (int column : {CStock2HKDlg::kACode, CStock2HKDlg::kHCode, CStock2HKDlg::kCompany})
        kxtest::DoubleClick(window->List().m_hWnd, CPoint(second.left + 72 * column + 36, second.CenterPoint().y));
    EXPECT_EQ(frame.opened, (std::vector<std::pair<WPARAM, std::string>>{{4096, "601398"}, {4096, "01398"}}));
}

}  // namespace
