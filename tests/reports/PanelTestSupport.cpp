#include "PanelTestSupport.h"

#include "GridHost.h"
#include "PanelServices.h"
#include "RequestBatch.h"

#include <RegisteredMessages.h>
#include <StockManager.h>

#include <commlet/Commlet.h>
#include <kxplat/FileSystem.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/ScreenCapture.h>

#include <algorithm>

void PanelTest::SetUp()
{
    ReleaseAllMarkets();
    RegisterDetailMarket({{kPanelShanghai, "600000", "蒲帆银行", 1000}, {kPanelShanghai, "600004", "碧源机场", 1000}});
    RegisterDetailMarket({{kPanelHongKong, "00005", "恒峰控股", 1000}});
    RegisterDetailMarket({{kPanelFutures, "IF01", "沪深当月", 1000}});
    RegisterDetailMarket({{kPanelForex, "EURUSD", "欧元", 1000}});
    GetGridHostHooks().activeChildFrame = [this] { return static_cast<CWnd*>(&host); };
    PanelFrameServices& services = GetPanelFrameServices();
    services.sendServerRequest = [this](const void* packet, int length, int mode, int key) {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        sent.push_back({std::vector<uint8_t>(bytes, bytes + length), mode, key});
        return 1;
    };
    services.registerCommDataWindow = [this](HWND window) { receivers.push_back(window); };
    services.unregisterCommDataWindow = [this](HWND window) {
        receivers.erase(std::remove(receivers.begin(), receivers.end(), window), receivers.end());
    };
    services.currentPageView = [this] { return static_cast<CWnd*>(&host); };
    services.currentPageStock = [this] { return currentStock; };
}

void PanelTest::TearDown()
{
    GetGridHostHooks().activeChildFrame = nullptr;
    GetPanelFrameServices() = PanelFrameServices{};
    ReleaseAllMarkets();
}

BuySellOrderEntry Snapshot(int16_t minute, int32_t price, uint32_t totalVolume, uint16_t hand)
{
    BuySellOrderEntry entry{};
    entry.minute = minute;
    entry.handShares = hand;
    entry.totalVolume = totalVolume;
    entry.price = price;
    entry.prevClose = 1000;
    for (int k = 0; k < 5; ++k) {
        entry.bid[k] = {price - 1 - k, 1000u * static_cast<uint32_t>(k + 1)};
        entry.ask[k] = {price + 1 + k, 2000u * static_cast<uint32_t>(k + 1)};
    }
    return entry;
}

std::vector<BuySellOrderEntry> TradingSnapshots()
{
    std::vector<BuySellOrderEntry> entries;
    uint32_t total = 0;
    for (int i = 0; i < 6; ++i) {
        const int32_t price = 1000 + (i % 4) - 1;
        total += 100u * static_cast<uint32_t>(3 + i * 7 % 11);
        BuySellOrderEntry entry = Snapshot(static_cast<int16_t>(20 + i * 3), price, total);
        if (i % 2)
            entry.bid[0].price = price;
        entries.push_back(entry);
    }
    return entries;
}

StockCodeInfo* PanelStock(uint16_t type, const std::string& code)
{
    const StockCode key = CodeOf(type, code);
    return GetStock(&key, false);
}

void Broadcast(CWnd& window, const std::vector<uint8_t>& packet)
{
    std::vector<uint8_t> exact = packet;
    CommNotify notify{};
    notify.size = 36;
    notify.kind = kNotifyReceived;
    notify.event = kEventComplete;
    notify.totalLength = notify.currentLength = static_cast<int32_t>(exact.size());
    notify.data = exact.data();
    window.SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
}

std::string SaveWindowPng(CWnd& window, const std::string& name)
{
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    KxPumpPendingMessages();
    CBitmap shot;
    EXPECT_TRUE(shot.Attach(KxCaptureWindow(window.GetSafeHwnd())));
    const std::string path = kx::GetProgramFolder() + name;
    EXPECT_TRUE(KxSavePictureFile(shot, path.c_str(), KxPictureFormat::Png));
    return path;
}

std::vector<std::string> Lines(const std::string& text) { return orderbook::SplitLines(text); }
