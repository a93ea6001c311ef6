/*
 * Prepares one process for the right-panel tests and builds the data they feed to the tables. A
 * global test environment sets up folders, settings and drawing objects and then applies a small
 * market block, so it has to run before a test looks up a code. Records are copied out of that
 * market. Packets are put together as raw bytes, head first and then counted entries, and an
 * answer object wraps them in the notification a page receives. Window captures let the tests
 * count painted pixels.
 */
#include "RPanelTestSupport.h"

#include <RequestBatch.h>
#include <StocksTestSupport.h>
#include <StockManager.h>

#include <ApplicationProfile.h>
#include <ChartDC.h>
#include <PublicData.h>
#include <SettingsFiles.h>
#include <SettingsResources.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace rpaneltest {

namespace {

constexpr int16_t kPriceUnit = 100;

// Shanghai with three indices and three shares; every sub-market quotes in
// hundredths.
std::vector<uint8_t> TestMarketBlock()
{
    std::vector<uint8_t> block = ShanghaiBlock(kMarketDate, {
                                                                {"000001", "上证指数", 0x1100, kIndexPrevClose},
                                                                {"000010", "上证180", 0x1100, 800000},
                                                                {"000016", "上证50", 0x1100, 250000},
                                                                {"1A0001", "上证综指", 0x1100, kIndexPrevClose},
                                                                {"600000", "样本股份", 0x1101, kSharePrevClose, 20000},
                                                                {"600001", "测试二号", 0x1101, 2000},
                                                                {"600002", "测试三号", 0x1101, 3000},
                                                            });
    // The block is patched in place as raw bytes after it is built. The loop bound comes from the
    // block's own head, so a change in the number of sub-markets is followed. The head is a
    // reference into the vector, which must not be resized while it is used.
    const auto& head = *reinterpret_cast<const MarketBlockHead*>(block.data());
    for (int i = 0; i < head.subMarketCount; ++i)
        std::memcpy(block.data() + sizeof(MarketBlockHead) + size_t(i) * sizeof(SubMarketInfo) +
                        offsetof(SubMarketInfo, priceUnit),
                    &kPriceUnit, sizeof kPriceUnit);
    return block;
}

class RPanelEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string& folder = kx::GetProgramFolder();
        InitAppPath(folder);
        kx::CreateFolderChain(folder + "Setting\\");
        kx::CreateFolderChain(folder + "config\\");
        ::setenv("XDG_CONFIG_HOME", kx::ToNativePath(folder + "config").c_str(), 1);
        // Comes after the change of XDG_CONFIG_HOME, so that settings looked up through that
        // variable come from the test folder and not from the user's own configuration.
        kx::ReloadRegistry();
        InitMainSettingsFile();
        // The main settings file is initialised one step earlier, because its profile is what the
        // application is given here.
        SetApplicationProfile(&GetMainSettingsProfile());
        RegisterSettingsResources();
        GetPublicData()->InitSettingsSchema();
        CreatePrintObjects();
        ApplyFreshBlock(TestMarketBlock());
        DataManager();
    }
};

// The initializer runs before main, which is early enough for the test run to pick the environment
// up. The framework owns and deletes the object, so nothing here frees it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new RPanelEnvironment);

}  // namespace

// Returns a copy, so a test may alter it without touching the stock table. A code the market does
// not hold gives a default record and no error.
StockCodeInfo RecordOf(uint16_t type, const std::string& code)
{
    const StockCode wanted = MakeCode(type, code);
    StockCodeInfo record;
    if (const StockCodeInfo* found = GetStock(&wanted, false))
        record.CopyFrom(found);
    return record;
}

StockCodeInfo ShareRecord() { return RecordOf(0x1101, "600000"); }
StockCodeInfo IndexRecord() { return RecordOf(0x1100, "000001"); }

StockCodeInfo* TestDataManager::CollectStocks(const PageItem* node, int& count, std::vector<StockCodeInfo*>* stocks,
                                              int*)
{
    count = 0;
    if (!node || (node->value0 & kPageItemKindMask) != kPageItemGroup || !stocks)
        return nullptr;
    // Hands out pointers into related, which stay valid until that vector changes. The caller's
    // list is appended to and not cleared, while count covers the related codes alone.
    for (StockCodeInfo& record : related)
        stocks->push_back(&record);
    count = int(related.size());
    return related.empty() ? nullptr : &related.front();
}

int TestDataManager::RunPageCommand(UINT command, LPARAM parameter)
{
    // Accepts whatever command it is given and answers 1; a test checks the recorded pairs
    // afterwards.
    commands.emplace_back(command, parameter);
    return 1;
}

TestDataManager& DataManager()
{
    // One instance serves the whole process and is not destroyed, so related codes and recorded
    // commands carry over from one test to the next unless a test clears them.
    static TestDataManager* manager = new TestDataManager;
    return *manager;
}

Answer::Answer(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes))
{
    m_notify.size = 36;
    m_notify.kind = kNotifyReceived;
    m_notify.event = kEventComplete;
    // The notification points into m_bytes. Bytes may be edited in place, but resizing them would
    // leave this pointer and the two lengths stale.
    m_notify.data = m_bytes.data();
    m_notify.totalLength = m_notify.currentLength = int32_t(m_bytes.size());
}

std::vector<uint8_t> Head(uint16_t type, const StockCode& code)
{
    PacketHeader header{};
    header.type = type;
    // The serial is read now and cut to one byte, so build the head after the request it has to
    // match.
    header.index = uint8_t(GetRequestSerial());
    header.code = code;
    std::vector<uint8_t> bytes;
    Append(bytes, header);
    return bytes;
}

namespace {
void AppendEntries(std::vector<uint8_t>& bytes, const std::vector<QuoteEntryBytes>& entries)
{
    // Entries follow one another with no length field, so the body must be the one that belongs to
    // the market of its code.
    for (const QuoteEntryBytes& entry : entries) {
        Append(bytes, entry.code);
        Append(bytes, entry.trade);
        bytes.insert(bytes.end(), entry.body.begin(), entry.body.end());
    }
}
}  // namespace

Answer QuoteAnswer(const StockCode& headCode, const std::vector<QuoteEntryBytes>& entries)
{
    std::vector<uint8_t> bytes = Head(0x0201, headCode);
    // The answer counts in 16 bits followed by 16 zero bits; the push below uses a single 32-bit
    // count.
    Append(bytes, uint16_t(entries.size()));
    Append(bytes, uint16_t(0));
    AppendEntries(bytes, entries);
    return Answer(bytes);
}

Answer QuotePush(const std::vector<QuoteEntryBytes>& entries)
{
    std::vector<uint8_t> bytes = Head(0x0A01, StockCode{});
    Append(bytes, int32_t(entries.size()));
    AppendEntries(bytes, entries);
    return Answer(bytes);
}

StockQuoteBody SampleShareQuote()
{
    StockQuoteBody body{};
    body.open = 1010;
    body.high = 1040;
    body.low = 980;
    body.latest = 1025;
    body.volume = 1234500;
    body.amount = 12650000.0f;
    for (int k = 0; k < 5; ++k) {
        // Asks run from 1026 to 1030 with volumes from 1000 to 5000.
        body.asks[k] = {1026 + k, uint32_t(1000 * (k + 1))};
        body.bids[k] = {995 - k, uint32_t(1500 * (k + 1))};
    }
    // Lifts the best bid to one below the latest price. It then lies above the previous close of
    // 1000, while the other four, 994 down to 991, stay below it.
    body.bids[0].price = 1024;
    return body;
}

TradeStateRecord SampleTrade(const char status[4])
{
    TradeStateRecord trade{};
    trade.minuteIndex = 100;
    trade.second = 12;
    trade.currentVolume = 500;
    // Outer and inner volume add up to the 1234500 of the sample quote.
    trade.outerVolume = 700000;
    trade.innerVolume = 534500;
    // Four bytes are copied without a terminator.
    std::memcpy(trade.status, status, 4);
    return trade;
}

WindowShot::WindowShot(HWND window)
{
    m_bitmap.Attach(KxCaptureWindow(window));
    m_dc.CreateCompatibleDC(nullptr);
    m_old = m_dc.SelectObject(&m_bitmap);
}

WindowShot::~WindowShot()
{
    // A bitmap should not be deleted while selected, so the old one goes back first.
    m_dc.SelectObject(m_old);
}

bool WindowShot::Save(const std::string& name) const
{
    const std::string path = kx::GetProgramFolder() + name;
    return KxSavePictureFile(m_bitmap, path.c_str(), KxPictureFormat::Png);
}

COLORREF WindowShot::Pixel(int x, int y) const
{
    return m_dc.GetPixel(x, y);
}

// The right and bottom edges are excluded and the colour must match exactly, so blended edge
// pixels do not count.
int WindowShot::Count(const RECT& area, COLORREF color) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += m_dc.GetPixel(x, y) == color;
    return count;
}

}  // namespace rpaneltest
