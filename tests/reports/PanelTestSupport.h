// Fixtures of the right-panel window tests: markets of every class with a
// trading date and sessions, a stand-in page frame that records the packets
// sent on their own and the windows that take broadcasts, order-book answer
// builders, and pictures of windows.
#pragma once

#include "DetailTestSupport.h"
#include "OrderBookRecords.h"

#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

constexpr uint16_t kPanelShanghai = 0x1101;
constexpr uint16_t kPanelHongKong = 0x2101;
constexpr uint16_t kPanelFutures = 0x4101;
constexpr uint16_t kPanelForex = 0x8101;
// The markets' current trading date.
constexpr int32_t kPanelTradingDate = 20240105;

// What the stand-in page frame saw.
struct SentPacket {
    std::vector<uint8_t> bytes;
    int mode;
    int key;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The active page frame is the host window.
    GridHostWnd host{1000, 800};
    std::vector<SentPacket> sent;
    std::vector<HWND> receivers;
    StockCodeInfo* currentStock = nullptr;
};

// A 1538 answer (or 1543/1544 with a 16-bit count) from its entries.
template <class Entry>
std::vector<uint8_t> OrderBookAnswer(uint16_t type, uint32_t requester, const StockCode& code,
                                     const std::vector<Entry>& entries, int32_t date = 0)
{
    std::vector<uint8_t> packet = AnswerHeader(type, GetRequestSerial(), requester);
    Put<StockCode>(packet, 8, code);
    Put<int32_t>(packet, 20, date);
    if (type == orderbook::kStockAnswer)
        Put<int32_t>(packet, 24, static_cast<int32_t>(entries.size()));
    else
        Put<int16_t>(packet, 24, static_cast<int16_t>(entries.size()));
    packet.resize(28);
    for (const Entry& entry : entries)
        Put<Entry>(packet, packet.size(), entry);
    return packet;
}

// A snapshot with prices in hundredths around 10.00: level k asks
// price + k and bids price - 1 - k.
BuySellOrderEntry Snapshot(int16_t minute, int32_t price, uint32_t totalVolume, uint16_t hand = 100);

// Six snapshots of a lively morning: prices around 10.00, trades at the
// bid and at the ask.
std::vector<BuySellOrderEntry> TradingSnapshots();

// The stock record the stock manager holds for a code.
StockCodeInfo* PanelStock(uint16_t type, const std::string& code);

// Delivers a packet to any window as the page frame's broadcast does.
void Broadcast(CWnd& window, const std::vector<uint8_t>& packet);

// Paints a window as shown and saves it into the test program's folder;
// the path.
std::string SaveWindowPng(CWnd& window, const std::string& name);

// The lines of a cell text.
std::vector<std::string> Lines(const std::string& text);
