// The page frame's answers to the selection dialogs: stock lookup without a
// default record, and the quote update of a range as request packets keyed
// by the dialog.
#include "SelectionHostAnswers.h"

#include <CalcRecords.h>
#include <MarketRecords.h>
#include <StockManager.h>
#include <kxplat/CommonDialog.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SelectionHostAnswers : public ::testing::Test {
protected:
    // Three Shanghai A shares and one B share in the stock tables.
    void SetUp() override
    {
        ReleaseAllMarkets();
        CreateDefaultMarkets();
        auto market = std::make_unique<MarketRecord>(0x1100);
        market->marketType = 0x1100;
        market->ResizeStockList(4);
        market->stockCount = 4;
        market->subMarkets[0].marketType = 0x1101;
        market->subMarkets[0].stockCount = 4;
        market->subMarketCount = 1;
        const char* codes[] = {"600000", "600001", "600002", "900901"};
        for (int i = 0; i < 4; ++i) {
            StockCodeInfo& stock = *market->stocks[size_t(i)];
            stock.code.marketType = i < 3 ? 0x1101 : 0x1102;
            std::memcpy(stock.code.code, codes[i], 6);
            market->AddStockToIndexes(codes[i], "", "", i);
        }
        AddMarketInfo(std::move(market));
    }
    void TearDown() override { ReleaseAllMarkets(); }

    LRESULT Answer(WPARAM code, LPARAM argument)
    {
        LRESULT answer = -5;
        EXPECT_TRUE(AnswerSelectionRequest(code, argument, requester, services, answer)) << code;
        return answer;
    }

    HWND requester{0x1234u};
    std::vector<std::string> packets;
    std::vector<HWND> receivers;
    SelectionHostServices services{[this](const void* packet, int length) {
                                       packets.emplace_back(static_cast<const char*>(packet), size_t(length));
                                       return 1;
                                   },
                                   [this](HWND window) { receivers.push_back(window); },
                                   [this](HWND window) { std::erase(receivers, window); }};
    std::vector<std::string> boxes;
    KxCommonDialogHookScope boxHook{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
};

TEST_F(SelectionHostAnswers, UnknownCodesFindNoStock)
{
    const StockCode known{0x1101, {'6', '0', '0', '0', '0', '1'}};
    const StockCode unknown{0x1101, {'6', '9', '9', '9', '9', '9'}};
    const auto* found = reinterpret_cast<const StockCodeInfo*>(Answer(19, reinterpret_cast<LPARAM>(&known)));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code.GetCodeString(), "600001");
    EXPECT_EQ(Answer(19, reinterpret_cast<LPARAM>(&unknown)), 0) << "no default record";
    EXPECT_EQ(Answer(19, 0), 0);
    EXPECT_EQ(Answer(20, 0), 0);
    LRESULT untouched = -5;
    EXPECT_FALSE(AnswerSelectionRequest(30074, 0, requester, services, untouched));
}

TEST_F(SelectionHostAnswers, QuoteUpdateRequestsTheRangeKeyedByTheDialog)
{
    RangeList ranges{{"上证Ａ股", 0x1101}};
    CalcRequest request;
    request.blockList = &ranges;
    EXPECT_EQ(Answer(30077, reinterpret_cast<LPARAM>(&request)), 1);
    ASSERT_EQ(packets.size(), 1u);
    const std::string& packet = packets[0];
    ASSERT_EQ(packet.size(), 20u + 3 * 8) << "the B share is another range";
    PacketHeader header{};
    std::memcpy(&header, packet.data(), sizeof header);
    EXPECT_EQ(header.type, 0x0201);
    EXPECT_EQ(header.requester, 0x1234u);
    EXPECT_EQ(packet.substr(20 + 2, 6), "600000");
    EXPECT_EQ(packet.substr(20 + 16 + 2, 6), "600002");
    EXPECT_EQ(receivers, std::vector<HWND>{requester});
    EXPECT_EQ(Answer(20, 0), 0);
    EXPECT_TRUE(receivers.empty()) << "a closed dialog gets no more answers";

    RangeList empty{{"深证Ａ股", 0x1201}};
    request.blockList = &empty;
    EXPECT_EQ(Answer(30077, reinterpret_cast<LPARAM>(&request)), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"股票范围里没有股票列表，不能更新行情数据！"});
}

}  // namespace
