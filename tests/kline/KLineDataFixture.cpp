/*
 * Sets up and tears down the surroundings in which a K-line page can run with no server. It
 * installs a small market, puts a recording function in place of the request sender, and creates
 * the page and data manager. A test then makes a cut, lets it request data, reads the recorded
 * batch and hands back answer packets built here byte by byte. The serial and requester in an
 * answer are read from the live cut, so the request has to come before the answer. What is
 * installed globally points into the fixture, so teardown runs in a fixed order.
 */
#include "KLineDataFixture.h"

#include <BuiltinLibrary.h>
#include <BuiltinTable.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <LocalDataFiles.h>
#include <PublicData.h>
#include <SharedObjects.h>
#include <StockManager.h>
#include <TypedHooks.h>

#include <kxplat/FileSystem.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <cstring>
#include <utility>

namespace kxklinetest {

namespace {

constexpr int kSubMarkets = 11;
// Minutes since midnight: 570 is 9:30, 690 is 11:30, 780 is 13:00 and 900 is 15:00. The two
// sessions of 120 minutes give the 240 set as totalMinutes below, so the values change together.
constexpr int16_t kMorningOpen = 570, kMorningClose = 690, kAfternoonOpen = 780, kAfternoonClose = 900;

struct ListedSpec {
    uint16_t type;
    const char* code;
    const char* name;
};
// A stock's position in this table is also its position in the market's stock list and the index
// it is registered under.
const ListedSpec kListed[] = {
    {0x1101, "600000", "蒲帆银行"},
    {0x110A, "600001", "国债六零"},
    {0x1104, "510050", "上证基金"},
    {0x1100, "1A0001", "上证指数"},
};

template <typename T>
void PutAt(std::vector<uint8_t>& bytes, size_t at, const T& value)
{
    // The packet only ever grows, and the gap is zero-filled. Writing a 4-byte count at 16 into a
    // 16-byte packet makes it 20 bytes long, while a write inside the packet leaves its size
    // alone.
    if (bytes.size() < at + sizeof value)
        bytes.resize(at + sizeof value);
    // Some fields lie at offsets that are not aligned for their type, so the value is copied as
    // bytes. T therefore has to be trivially copyable.
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

std::vector<uint8_t> Header(uint16_t type, uint8_t serial, uint32_t requester, const StockCode& code)
{
    std::vector<uint8_t> packet(sizeof(PacketHeader), 0);
    PacketHeader header{};
    header.type = type;
    header.index = serial;
    header.requester = requester;
    header.code = code;
    PutAt(packet, 0, header);
    return packet;
}

}  // namespace

void InstallShanghaiMarket(int32_t marketDate)
{
    // A test may install the market a second time with another date. The earlier one goes first,
    // so stock pointers taken from it must not be used afterwards.
    ReleaseAllMarkets();
    auto market = std::make_unique<MarketRecord>(MarketType::Shanghai);
    kx::CopyTruncated(market->name, sizeof market->name, "上海");
    market->marketType = MarketType::Shanghai;
    market->date = marketDate;
    market->subMarketCount = kSubMarkets;
    for (int k = 0; k < kSubMarkets; ++k) {
        SubMarketInfo& sub = market->subMarkets[k];
        kx::CopyTruncated(sub.name, sizeof sub.name, kx::Format("上海%d", k));
        sub.marketType = uint16_t(MarketType::Shanghai + k);
        sub.priceUnit = 1000;
        sub.totalMinutes = 240;
        // Every session starts as -1, which marks it unused, and then the first two are filled in.
        // The loop has to run before those assignments or it would wipe them.
        for (auto& session : sub.sessions)
            session[0] = session[1] = -1;
        sub.sessions[0][0] = kMorningOpen;
        sub.sessions[0][1] = kMorningClose;
        sub.sessions[1][0] = kAfternoonOpen;
        sub.sessions[1][1] = kAfternoonClose;
        sub.decimals = 2;
    }
    const int n = int(std::size(kListed));
    market->ResizeStockList(n);
    for (int i = 0; i < n; ++i) {
        StockCodeInfo& stock = *market->stocks[size_t(i)];
        stock.code.marketType = kListed[i].type;
        std::memset(stock.code.code, 0, sizeof stock.code.code);
        // The code field is filled without a terminating zero. The memset before it clears
        // whatever a shorter code would leave, and a code must not be longer than the field.
        std::memcpy(stock.code.code, kListed[i].code, std::strlen(kListed[i].code));
        kx::CopyTruncated(stock.name, sizeof stock.name, kListed[i].name);
        stock.prevClose = 10000;
        market->AddStockToIndexes(kListed[i].code, kListed[i].name, "", i);
    }
    market->stockCount = n;
    market->subMarkets[1].stockCount = int16_t(n);
    // Ownership passes to the market list here, so everything that still needs the market pointer
    // comes before this call.
    AddMarketInfo(std::move(market));
}

StockCodeInfo* ListedStock(uint16_t marketType, const char* code)
{
    // Starting from a zeroed code keeps the bytes after a short code equal to those of the
    // installed stocks.
    StockCode wanted{};
    wanted.marketType = marketType;
    std::memcpy(wanted.code, code, std::strlen(code));
    return GetStock(&wanted, false);
}

int MinuteIndexAt(int hour, int minute)
{
    // 10:00 gives 600 - 570 + 1 = 31 and 15:00 gives 120 + 900 - 780 + 1 = 241. 11:30 and 13:00
    // both give 121, as the break takes no minutes. Only trading times are meaningful: 12:00 would
    // come out as 61, the same as 10:30.
    const int ofDay = hour * 60 + minute;
    const int elapsed = ofDay <= kMorningClose ? ofDay - kMorningOpen
                                               : (kMorningClose - kMorningOpen) + ofDay - kAfternoonOpen;
    return elapsed + 1;
}

PageFormulas::PageFormulas()
    : m_namedValues(std::make_unique<CExpressionMap>()), m_functions(std::make_unique<CExpressionMap>())
{
    // The allocators come first because the registrations and formula values below create engine
    // objects.
    InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
    CExpressionMap* functions = m_functions.get();
    RegisterBuiltinFunctions(&functions);
    RegisterFormixBuiltins(&functions);
    CPublicData& data = *GetPublicData();
    // The program's own formulas are set aside and an empty map takes their place. The shared maps
    // are set only after this swap, since they take the raw pointer of the new map.
    m_saved = std::exchange(data.m_pFormulaMap, std::make_unique<CExpressionMap>());
    SetSharedMaps({data.m_pFormulaMap.get(), m_namedValues.get(), m_functions.get()});
    const struct {
        const char* name;
        const char* source;
    } formulas[] = {
        {"MA", "MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);MA60:MA(CLOSE,60);"},
        {"VOL", "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,5);MAVOL2:MA(VOLUME,10);"},
        {"MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;"},
        {"KDJ", "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;"},
        {"BOLL", "MID:MA(CLOSE,20);UPPER:MID+2*STD(CLOSE,20);LOWER:MID-2*STD(CLOSE,20);"},
    };
    for (const auto& each : formulas) {
        auto* formula = new CExpression;
        formula->SetName(each.name);
        formula->SetKind(1);
        formula->SetSource(each.source);
        // The averages are drawn over the candles of the main pane.
        if (std::string(each.name) == "MA" || std::string(each.name) == "BOLL")
            formula->SetFlag(8);
        // The map entry is filed under the key the formula makes of its name, so SetName has to
        // come before this line.
        data.m_pFormulaMap->SetAt(formula->GetKeyName(), new CExpValue(formula));
    }
    SetDefaultDataSource(&data.m_dataSource);
}

PageFormulas::~PageFormulas()
{
    // The engine is detached from the data source and the maps before these are emptied, so it is
    // never left holding a pointer to a freed map.
    SetDefaultDataSource(nullptr);
    SetSharedMaps({});
    CPublicData& data = *GetPublicData();
    // The entries are freed while the map still exists; the assignment that restores the saved map
    // destroys the temporary one.
    FreeExpressionMap(data.m_pFormulaMap.get(), false);
    data.m_pFormulaMap = std::move(m_saved);
    FreeExpressionMap(m_namedValues.get(), false);
    FreeExpressionMap(m_functions.get(), false);
}

std::string DayFilePath(const StockCode& code)
{
    const int16_t oneDay = 1;
    return GetLocalDataPath(&code, 0x0010, 0, {}, &oneDay);
}

std::string DayFileBytes(const StockCode& code)
{
    std::string bytes;
    // A file that is missing and a file that is empty both give "", so a caller cannot tell them
    // apart.
    return kx::ReadWholeFile(DayFilePath(code), bytes) ? bytes : std::string();
}

std::unique_ptr<IKLineIndicator> MakePaneIndicator(const char* name, const void*)
{
    // A null name counts as empty. Every name gets an indicator here, even an unknown one, so with
    // this factory no pane is dropped for lack of a formula. The comparison is case-sensitive:
    // "ma" would not be a main chart.
    const std::string text = name ? name : "";
    const bool mainChart = text == "KLINE" || text == "MA";
    auto indicator = std::make_unique<TestIndicator>(text, mainChart ? kMainChartKind : 1);
    indicator->lines = text == "KLINE" ? TestLines::MovingAverages
                       : text == "VOL"  ? TestLines::Volume
                       : text == "MACD" ? TestLines::Macd
                                        : TestLines::None;
    return indicator;
}

bool SentBatch::Has(uint16_t type) const
{
    return Find(type) != nullptr;
}

const std::vector<uint8_t>* SentBatch::Find(uint16_t type) const
{
    // The type is the first two bytes, low byte first: 02 04 reads as 0x0402. Shorter packets are
    // skipped. The first match is returned as a pointer into this batch, so the batch has to
    // outlive it.
    for (const auto& packet : packets)
        if (packet.size() >= 2 && uint16_t(packet[0] | packet[1] << 8) == type)
            return &packet;
    return nullptr;
}

std::vector<uint8_t> DayAnswer(uint16_t type, uint8_t serial, uint32_t requester, const StockCode& code,
                               const std::vector<DayRecord>& bars, int32_t statedCount, int32_t requested)
{
    std::vector<uint8_t> packet = Header(type, serial, requester, code);
    // The stated count is written as given and may differ from the number of bars, which lets a
    // test build a packet that lies about its length. With no bars, the same field serves as the
    // whole payload of a count answer.
    PutAt(packet, 16, statedCount);
    size_t at = 20;
    if (type == 0x0409) {
        PutAt(packet, 20, requested);
        at = 24;
    }
    // Records start at 20, or at 24 for 0x0409, which has the requested count in front of them.
    // Three bars in a 0x0409 answer make 24 + 3 * 32 = 120 bytes.
    packet.resize(at + 32 * bars.size());
    for (size_t i = 0; i < bars.size(); ++i)
        std::memcpy(packet.data() + at + 32 * i, &bars[i], 32);
    return packet;
}

std::vector<uint8_t> QuotePush(const StockCode& code, int minuteIndex, int32_t open, int32_t high, int32_t low,
                               int32_t last, uint32_t volume, float amount)
{
    // A push answers no request, so its serial, requester and header code are all zero; the
    // security is named in the entry instead.
    std::vector<uint8_t> packet = Header(0x0A01, 0, 0, StockCode{});
    PutAt(packet, 16, int32_t(1));
    const size_t entry = packet.size();
    PutAt(packet, entry, code);
    PutAt(packet, entry + 8, uint16_t(minuteIndex));
    // The entry starts at 20 and its body 32 bytes later, at 52. The resize zeroes the bytes
    // between the minute and the body and the quote fields not written below.
    const size_t body = entry + 32;
    packet.resize(body + size_t(GetRealTimeDataLength(&code, 0)), 0);
    PutAt(packet, body, open);
    PutAt(packet, body + 4, high);
    PutAt(packet, body + 8, low);
    PutAt(packet, body + 12, last);
    PutAt(packet, body + 16, volume);
    PutAt(packet, body + 20, amount);
    return packet;
}

void KLineDataTest::SetUp()
{
    // The program installs the engine's value allocators at start-up; the
    // formula lines a test hands the page need them.
    InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
    InstallShanghaiMarket(20240102);
    // The factory has to be set before a cut is made, because the panes get their indicators from
    // it.
    SetKLineIndicatorFactory(&MakePaneIndicator);
    page = std::make_unique<RecordingPage>(1000, 700);
    manager = std::make_unique<CMainDataManager>();
    // The lambda holds this fixture, so the previous sender is kept and put back in TearDown.
    // Sub-packets are copied, which keeps a recorded batch independent of the sender's buffer.
    previousSender = SetServerRequestSender([this](const void* packet, int length, int flags, int) {
        SentBatch batch;
        batch.flags = uint32_t(flags);
        ForEachSubPacket(packet, length, [&](const uint8_t* sub, int subLength) {
            batch.packets.emplace_back(sub, sub + subLength);
        });
        sent.push_back(std::move(batch));
        return length;
    });
}

void KLineDataTest::TearDown()
{
    cut.reset();
    // The page keeps no objects of a region that is gone.
    page->ClearObjectLists();
    // Batches still waiting are let out while the recording sender is in place, so they end in
    // this fixture and not in the sender restored on the next line.
    KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
    SetServerRequestSender(previousSender);
    SetKLineIndicatorFactory(nullptr);
    manager.reset();
    page.reset();
    ReleaseAllMarkets();
}

CCutTechAnalysis& KLineDataTest::MakeCut(const char* layout, int period, const StockCodeInfo* stock)
{
    PaneDescriptions panes = ParsePaneLayout(layout);
    // The old cut is destroyed before the new one is built, so the page never serves both. A test
    // that needs two cuts has to move the first one out of the member beforehand.
    cut.reset();
    page->ClearObjectLists();
    cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 1000, 700}, page.get(), nullptr, 3, period, 0, 0, &panes);
    cut->ChangeStock(stock ? stock : ListedStock(0x1101, "600000"));
    // Requests caused by the stock change leave now and do not mix with those a test triggers
    // later.
    KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
    return *cut;
}

void KLineDataTest::DeliverTo(CCutTechAnalysis& target, const std::vector<uint8_t>& packet, uint32_t handle)
{
    // A vector may own more memory than its size, which would hide a read past the end; this block
    // has exactly the packet's length. It is freed on return, so the target has to copy what it
    // keeps.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[packet.size()]);
    std::memcpy(exact.get(), packet.data(), packet.size());
    CommNotify notify{};
    notify.size = 36;
    notify.handle = handle;
    notify.kind = kNotifyReceived;
    notify.event = kEventComplete;
    notify.totalLength = notify.currentLength = int32_t(packet.size());
    notify.data = exact.get();
    target.OnCommData(&notify, page.get());
}

void KLineDataTest::Deliver(const std::vector<uint8_t>& packet, uint32_t handle, int statedLength)
{
    std::vector<uint8_t> bytes = packet;
    // A stated length shortens or zero-pads the packet itself, so the notified length and the real
    // buffer always agree. -1 sends the packet as it is.
    if (statedLength >= 0)
        bytes.resize(size_t(statedLength));
    DeliverTo(*cut, bytes, handle);
}

SentBatch KLineDataTest::Request()
{
    sent.clear();
    cut->RequestData();
    KxPumpMessagesUntil([this] { return !HasPendingRequestBatch(); }, 2000);
    // The newest batch that asks for day bars wins. If there is none, an empty batch comes back
    // and Has is false for every type, so a test that expects a type to be absent should also
    // check that 0x0402 is there.
    for (auto batch = sent.rbegin(); batch != sent.rend(); ++batch)
        if (batch->Has(0x0402))
            return *batch;
    return {};
}

void KLineDataTest::AnswerBars(const std::vector<DayRecord>& bars, uint16_t type, uint32_t handle)
{
    // The serial and requester are read at the moment of the call, so the answer matches the
    // latest request.
    Deliver(DayAnswer(type, Serial(), Requester(), cut->GetStock()->code, bars, int32_t(bars.size())), handle);
}

}  // namespace kxklinetest
