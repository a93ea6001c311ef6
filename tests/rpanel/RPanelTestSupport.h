// The market, data manager and answer packets the right-panel tests share:
// a Shanghai market of one day with a few indices and shares (price unit
// 100, two decimals), a data manager that lists related codes and records
// page commands, and builders of quote answers and pushes.
#pragma once

#include <MainDataManager.h>
#include <MarketRecords.h>
#include <RPanelRecords.h>

#include <commlet/Commlet.h>
#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Picture.h>
#include <kxplat/ScreenCapture.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CKxDrawObj;

namespace rpaneltest {

constexpr int32_t kMarketDate = 20261217;
constexpr int32_t kSharePrevClose = 1000;  // 10.00
constexpr int32_t kIndexPrevClose = 300000;  // 3000.00

StockCodeInfo ShareRecord();   // 600000 样本股份
StockCodeInfo IndexRecord();   // 000001 上证指数
// The stock table's record of a code of the test market.
StockCodeInfo RecordOf(uint16_t type, const std::string& code);

class TestDataManager : public CMainDataManager {
public:
    StockCodeInfo* CollectStocks(const PageItem* node, int& count, std::vector<StockCodeInfo*>* stocks,
                                 int* position) override;
    int RunPageCommand(UINT command, LPARAM parameter) override;

    std::vector<StockCodeInfo> related;
    std::vector<std::pair<UINT, LPARAM>> commands;
};
TestDataManager& DataManager();

// Answer bytes and the complete notification that carries them.
class Answer {
public:
    explicit Answer(std::vector<uint8_t> bytes);
    const CommNotify* Notify() const { return &m_notify; }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    CommNotify m_notify{};
};

// A packet head of the current serial.
std::vector<uint8_t> Head(uint16_t type, const StockCode& code);
template <class T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
}
// 0x0201 with one entry per (code, trade, body).
struct QuoteEntryBytes {
    StockCode code;
    TradeStateRecord trade;
    std::vector<uint8_t> body;
};
Answer QuoteAnswer(const StockCode& headCode, const std::vector<QuoteEntryBytes>& entries);
Answer QuotePush(const std::vector<QuoteEntryBytes>& entries);
template <class T>
std::vector<uint8_t> BodyBytes(const T& body)
{
    std::vector<uint8_t> bytes;
    Append(bytes, body);
    return bytes;
}

// A share quote around the previous close: five asks above it, five bids
// below, latest 10.25.
StockQuoteBody SampleShareQuote();
TradeStateRecord SampleTrade(const char status[4]);

// Window pictures: the page's client area and a pixel test over it.
class WindowShot {
public:
    explicit WindowShot(HWND window);
    ~WindowShot();
    bool Save(const std::string& name) const;
    COLORREF Pixel(int x, int y) const;
    // Pixels of the colour inside the rectangle.
    int Count(const RECT& area, COLORREF color) const;

private:
    CBitmap m_bitmap;
    CDC m_dc;
    CBitmap* m_old = nullptr;
};

}  // namespace rpaneltest
