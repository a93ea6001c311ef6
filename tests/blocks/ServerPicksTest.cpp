// The server stock picks: the 64-byte request, the bounded answer, and the
// window's tabs, conditions, listed picks and their live prices.
#include "BlockDialogFixture.h"
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"

#include <BarServices.h>
#include <CommDataManager.h>
#include <QuoteWindowServices.h>
#include <RealtimeRecords.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TestMarkets.h>
#include <VlmDlgSrvCondition.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

CPoint RowPoint(const CListCtrl& list, int row)
{
    CRect rect;
    list.GetItemRect(row, &rect, LVIR_BOUNDS);
    return CPoint(rect.left + 20, rect.CenterPoint().y);
}

void ClickTab(CTabCtrl& tabs, int tab)
{
    CRect rect;
    tabs.GetItemRect(tab, &rect);
    kxtest::Click(tabs.m_hWnd, rect.CenterPoint());
}

void ClickButton(CWnd& dialog, UINT id)
{
    CWnd* button = dialog.GetDlgItem(int(id));
    CRect rect;
    button->GetClientRect(&rect);
    kxtest::Click(button->m_hWnd, rect.CenterPoint());
}

TEST(ServerPicksRequestTest, ALongConditionNameIsCutAtThirtyTwoBytes)
{
    // 17 characters of two bytes each: the last one does not fit.
    const ServerPicksRequest request =
        BuildServerPicksRequest("放量突破均线多头排列强势整理形态选股", 0x01020304, 0x1A5);
    std::string expected("\x08\x04\xA5\0" "\x04\x03\x02\x01" "\0\0\0\0\0\0\0\0" "\x40\0" "\0\0\0\0\0\0", 24);
    expected += std::string("放量突破均线多头排列强势整理形态选股").substr(0, 32);
    expected += std::string(8, '\0');
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(Bytes(&request, sizeof request), expected);

    const ServerPicksRequest shortName = BuildServerPicksRequest("MACD", 7, 1);
    EXPECT_EQ(Bytes(shortName.condition, sizeof shortName.condition), std::string("MACD") + std::string(28, '\0'));
}

// An answer of type 1032 of exactly `size` bytes (so that a read past it is
// caught) with the stated length and as many codes as fit.
std::vector<uint8_t> PicksAnswer(uint32_t stated, size_t size, uint32_t requester = 0, uint8_t serial = 0)
{
    std::vector<uint8_t> answer(size, 0);
    if (size >= sizeof(PacketHeader)) {
        PacketHeader header{};
        header.type = ServerPicksRequest::kType;
        header.index = serial;
        header.requester = requester;
        std::memcpy(answer.data(), &header, sizeof header);
    }
    if (size >= 52)
        std::memcpy(answer.data() + 48, &stated, 4);
    for (size_t at = 56, i = 0; at + 8 <= size; at += 8, ++i) {
        StockCode code{0x1101, {'6', '0', '0', '0', '0', char('0' + i % 10)}};
        std::memcpy(answer.data() + at, &code, 8);
    }
    return answer;
}

TEST(ServerPicksAnswerTest, TheCodeCountIsBoundedByTheStatedLengthAndThePacket)
{
    const struct {
        uint32_t stated;
        size_t size;
        size_t codes;
    } cases[] = {
        {20, 72, 2},       // (20 - 4) / 8
        {23, 80, 2},       // a partial code is no code
        {4, 64, 0},        // no codes
        {3, 64, 0},        // shorter than its own bias
        {0, 64, 0},
        {1000, 72, 2},     // L beyond the packet: what is there
        {0xFFFFFFFF, 60, 0},
        {20, 51, 0},       // no room for L
        {20, 56, 0},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> answer = PicksAnswer(c.stated, c.size);
        const std::vector<StockCode> codes = ReadServerPicksAnswer(answer.data(), answer.size());
        EXPECT_EQ(codes.size(), c.codes) << c.stated << " in " << c.size;
        if (!codes.empty()) {
            EXPECT_EQ(codes.back().GetCodeString(), "60000" + std::to_string(codes.size() - 1));
        }
    }
    EXPECT_TRUE(ReadServerPicksAnswer(nullptr, 100).empty());
}

// A real-time answer (513) with one stock record per (code, open, last).
struct QuoteRow {
    const char* code;
    int32_t open;
    int32_t last;
};
std::vector<uint8_t> RealtimeAnswer(uint32_t requester, uint8_t serial, const std::vector<QuoteRow>& rows)
{
    std::vector<uint8_t> answer(20, 0);
    PacketHeader header{};
    header.type = 513;
    header.index = serial;
    header.requester = requester;
    std::memcpy(answer.data(), &header, sizeof header);
    kx::WriteAt<uint16_t>(answer, 16, uint16_t(rows.size()));
    for (const QuoteRow& row : rows) {
        RealtimeRecord record{};
        record.code = StockCode{0x1101, {}};
        std::memcpy(record.code.code, row.code, 6);
        StockRealtime body{};
        body.open = row.open;
        body.now = row.last;
        answer.insert(answer.end(), reinterpret_cast<const uint8_t*>(&record),
                      reinterpret_cast<const uint8_t*>(&record) + sizeof record);
        answer.insert(answer.end(), reinterpret_cast<const uint8_t*>(&body),
                      reinterpret_cast<const uint8_t*>(&body) + sizeof body);
    }
    return answer;
}

std::vector<uint8_t> PushedAnswer(const char* code, int32_t last)
{
    std::vector<uint8_t> answer(52, 0);
    kx::WriteAt<uint16_t>(answer, 0, 0x0A02);
    kx::WriteAt<uint16_t>(answer, 16, 1);
    StockCode pushed{0x1101, {}};
    std::memcpy(pushed.code, code, 6);
    std::memcpy(answer.data() + 20, &pushed, 8);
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
    for (size_t i = 0; i < count && 18 + 2 * i + 2 <= combined.size(); ++i) {
        const size_t length = kx::ReadAt<uint16_t>(combined.data(), 18 + 2 * i);
        if (at + length > combined.size())
            break;
        parts.push_back(combined.substr(at, length));
        at += length;
    }
    return parts;
}

class ServerPicksWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        CreateDefaultMarkets();
        kxtest::AddTestMarket(MarketType::Shanghai, "上海", 1000,
                              {{0x1101, "600000", "东方材料", "", 10000}, {0x1101, "600001", "长河电力", "", 20000},
                               {0x1101, "600002", "远山科技", "", 8000}});
        WriteConditions("[说明]\r\n版本=1\r\n"
                        "[技术]\r\n放量突破=成交量放大且股价突破前期高点\r\n均线多头=\r\n"
                        "[形态]\r\n双底=股价形成双底形态\r\n");
        ASSERT_TRUE(frame.CreateAt(CRect(0, 0, 40, 40)));
        GetBlockHostHooks().activeChildFrame = [this] { return static_cast<CWnd*>(&frame); };
        savedBars = GetBarServices();
        GetBarServices().commDataWindow = [this](HWND window, bool add) { receivers.push_back({window, add}); };
        GetBarServices().showStockPage = [this](StockCodeInfo* stock, UINT command) {
            shown.push_back({stock->code.GetCodeString(), command});
        };
        QuoteWindowServices::Get().sendServerRequest = [this](const void* packet, int length, int, int kind) {
            direct.push_back(Bytes(packet, size_t(length)));
            kinds.push_back(kind);
            return 1;
        };
        savedSender = SetServerRequestSender([this](const void* packet, int length, int, int) {
            batches.push_back(Bytes(packet, size_t(length)));
            return 1;
        });
    }
    void TearDown() override
    {
        if (window)
            window->DestroyWindow();
        SetServerRequestSender(savedSender);
        QuoteWindowServices::Get() = {};
        GetBarServices() = savedBars;
        GetBlockHostHooks() = {};
        frame.DestroyWindow();
        ReleaseAllMarkets();
    }
    static void WriteConditions(const std::string& text)
    {
        ASSERT_TRUE(kx::ReplaceFileAtomically(ServerConditionFile(), text));
        kx::FlushProfileCache();
    }
    void Open()
    {
        new VlmDlgSrvCondition(&frame, &window);
        ASSERT_NE(window, nullptr);
    }
    LRESULT Deliver(const std::vector<uint8_t>& packet, int32_t event = 4)
    {
        CommNotify notify{};
        notify.event = event;
        notify.data = packet.data();
        notify.currentLength = int32_t(packet.size());
        return window->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
    }
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < window->Stocks().GetItemCount(); ++row)
            texts.push_back(window->Stocks().GetItemText(row, column));
        return texts;
    }
    // The picks of the current condition as the server answers them.
    void AnswerPicks(const std::vector<std::string>& codes)
    {
        ASSERT_FALSE(direct.empty());
        const auto request = kx::ReadAt<PacketHeader>(direct.back().data(), 0);
        std::vector<uint8_t> answer = PicksAnswer(uint32_t(4 + 8 * codes.size()), 56 + 8 * codes.size(),
                                                  request.requester, request.index);
        for (size_t i = 0; i < codes.size(); ++i)
            std::memcpy(answer.data() + 56 + 8 * i + 2, codes[i].data(), std::min<size_t>(6, codes[i].size()));
        EXPECT_EQ(Deliver(answer), 1);
    }

    blocktest::FakePageFrame frame;
    VlmDlgSrvCondition* window = nullptr;
    BarServices savedBars;
    ServerRequestSender savedSender;
    std::vector<std::pair<HWND, bool>> receivers;
    std::vector<std::pair<std::string, UINT>> shown;
    std::vector<std::string> direct;
    std::vector<int> kinds;
    std::vector<std::string> batches;
};

TEST_F(ServerPicksWindowTest, TabsFollowTheSectionsAndTheFirstConditionIsAsked)
{
    Open();
    ASSERT_EQ(receivers.size(), 1u);
    EXPECT_EQ(receivers[0], std::make_pair(window->m_hWnd, true));
    ASSERT_EQ(window->Tabs().GetItemCount(), 2);
    TCITEM item{};
    char text[64] = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    const char* const expected[] = {"技术", "形态"};
    for (int tab = 0; tab < 2; ++tab) {
        ASSERT_TRUE(window->Tabs().GetItem(tab, &item));
        EXPECT_STREQ(text, expected[tab]);
    }
    ASSERT_EQ(window->Conditions().GetItemCount(), 2);
    EXPECT_EQ(window->Conditions().GetItemText(1, 0), "均线多头");

    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(kinds[0], 1);
    const auto header = kx::ReadAt<PacketHeader>(direct[0].data(), 0);
    EXPECT_EQ(header.type, 1032);
    EXPECT_EQ(header.index, uint8_t(GetRequestSerial()));
    EXPECT_EQ(header.requester, window->RequesterKey());
    EXPECT_EQ(direct[0].substr(24, 8), "放量突破");
    EXPECT_EQ(window->Explanation(), "成交量放大且股价突破前期高点");

    // A condition without an explanation asks nothing.
    kxtest::Click(window->Conditions().m_hWnd, RowPoint(window->Conditions(), 1));
    EXPECT_EQ(direct.size(), 1u);
    EXPECT_EQ(window->Explanation(), "技术-均线多头");
    std::string shownText;
    window->GetDlgItemText(VlmDlgSrvCondition::kExplanation, shownText);
    EXPECT_EQ(shownText, "技术-均线多头");

    // The other tab lists its own conditions and asks for the first.
    ClickTab(window->Tabs(), 1);
    ASSERT_EQ(window->Conditions().GetItemCount(), 1);
    ASSERT_EQ(direct.size(), 2u);
    EXPECT_EQ(direct[1].substr(24, 4), "双底");

    ClickButton(*window, IDCANCEL);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return window == nullptr; }, 2000));
    EXPECT_EQ(receivers.back().second, false);
}

TEST_F(ServerPicksWindowTest, PicksAreListedAndKeptCurrentByTheirQuotes)
{
    Open();
    AnswerPicks({"600000", "699999", "600001"});  // the unknown code is left out
    EXPECT_EQ(Column(VlmDlgSrvCondition::kCodeColumn), (std::vector<std::string>{"600000", "600001"}));
    EXPECT_EQ(Column(VlmDlgSrvCondition::kNameColumn), (std::vector<std::string>{"东方材料", "长河电力"}));

    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !batches.empty(); }, 2000));
    const std::vector<std::string> parts = SubPackets(batches.back());
    ASSERT_EQ(parts.size(), 1u) << "the real-time request alone, no code list";
    const auto header = kx::ReadAt<PacketHeader>(parts[0].data(), 0);
    EXPECT_EQ(header.type, 513);
    EXPECT_EQ(header.requester, window->RequesterKey());
    ASSERT_EQ(parts[0].size(), 36u);
    EXPECT_EQ(parts[0].substr(16, 2), std::string("\x02\0", 2));
    EXPECT_EQ(parts[0].substr(22, 6), "600000");
    EXPECT_EQ(parts[0].substr(30, 6), "600001");

    const uint32_t key = window->RequesterKey();
    const auto serial = uint8_t(GetRequestSerial());
    EXPECT_EQ(Deliver(RealtimeAnswer(key, serial, {{"600001", 19800, 21000}, {"600000", 10100, 9500}})), 1);
    EXPECT_EQ(Column(VlmDlgSrvCondition::kLastColumn), (std::vector<std::string>{"-9.50", "+21.00"}));
    EXPECT_EQ(Column(VlmDlgSrvCondition::kOpenColumn), (std::vector<std::string>{"+10.10", "-19.80"}));
    EXPECT_EQ(Column(VlmDlgSrvCondition::kChangeColumn), (std::vector<std::string>{"-5.00%", "+5.00%"}));

    // Answers of another window or serial and incomplete ones change nothing.
    EXPECT_EQ(Deliver(RealtimeAnswer(key + 1, serial, {{"600000", 1, 1}})), 1);
    EXPECT_EQ(Deliver(RealtimeAnswer(key, uint8_t(serial + 1), {{"600000", 1, 1}})), 0);
    EXPECT_EQ(Deliver(RealtimeAnswer(key, serial, {{"600000", 1, 1}}), 3), 0);
    EXPECT_EQ(Column(VlmDlgSrvCondition::kLastColumn), (std::vector<std::string>{"-9.50", "+21.00"}));

    // A pushed quote moves the price and the change; the open stays.
    EXPECT_EQ(Deliver(PushedAnswer("600000", 10600)), 1);
    EXPECT_EQ(Deliver(PushedAnswer("600002", 1)), 1);  // not listed
    EXPECT_EQ(Column(VlmDlgSrvCondition::kLastColumn), (std::vector<std::string>{"+10.60", "+21.00"}));
    EXPECT_EQ(Column(VlmDlgSrvCondition::kOpenColumn), (std::vector<std::string>{"+10.10", "-19.80"}));
    EXPECT_EQ(Column(VlmDlgSrvCondition::kChangeColumn), (std::vector<std::string>{"+6.00%", "+5.00%"}));
    dialogtest::SaveWindowPicture(window->m_hWnd, "server-picks.png");

    // The buttons and a double click open the selected stock.
    kxtest::Click(window->Stocks().m_hWnd, RowPoint(window->Stocks(), 1));
    ClickButton(*window, VlmDlgSrvCondition::kTrend);
    ClickButton(*window, VlmDlgSrvCondition::kTechnical);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, UINT>>{{"600001", 30223}, {"600001", 30222}}));
    kxtest::DoubleClick(window->Stocks().m_hWnd, RowPoint(window->Stocks(), 1));
    const auto opened = frame.Of(g_msgCompileDragData);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].wParam, WPARAM(4096));
    EXPECT_EQ(opened[0].code.GetCodeString(), "600001");

    // "说明" shows the explanation in place of the list, and back.
    ClickButton(*window, VlmDlgSrvCondition::kExplanationSwitch);
    EXPECT_FALSE(window->Stocks().IsWindowVisible());
    EXPECT_TRUE(window->GetDlgItem(VlmDlgSrvCondition::kExplanation)->IsWindowVisible());
    ClickButton(*window, VlmDlgSrvCondition::kExplanationSwitch);
    EXPECT_TRUE(window->Stocks().IsWindowVisible());
}

TEST_F(ServerPicksWindowTest, AnAnswerWithoutCodesEmptiesTheListAndAsksNoQuotes)
{
    Open();
    AnswerPicks({"600000"});
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !batches.empty(); }, 2000));
    batches.clear();
    // Asked again (the answer to the first request is stale by now).
    ClickTab(window->Tabs(), 1);
    AnswerPicks({"600001"});
    EXPECT_EQ(window->Stocks().GetItemCount(), 1);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !batches.empty(); }, 2000));
    batches.clear();
    ClickTab(window->Tabs(), 0);
    AnswerPicks({});
    EXPECT_EQ(window->Stocks().GetItemCount(), 0);
    KxPumpMessagesFor(400);
    EXPECT_TRUE(batches.empty());
}

TEST_F(ServerPicksWindowTest, WithoutAPageFrameNothingIsSent)
{
    GetBlockHostHooks().activeChildFrame = nullptr;
    Open();
    EXPECT_TRUE(direct.empty());
    EXPECT_EQ(RequestServerPicks("系统股票池", 27190), 0);
    GetBlockHostHooks().activeChildFrame = [this] { return static_cast<CWnd*>(&frame); };
    EXPECT_EQ(RequestServerPicks("系统股票池", 27190), 1);
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(kx::ReadAt<PacketHeader>(direct[0].data(), 0).requester, 27190u);
}

}  // namespace
