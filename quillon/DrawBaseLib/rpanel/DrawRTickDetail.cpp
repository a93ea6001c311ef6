#include "DrawRTickDetail.h"

#include "RPanelRecords.h"
#include "WheelKeys.h"

#include <KxView.h>
#include <RequestBatch.h>

#include <KindNames.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Input.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace drawrtickdetail {

constexpr int kFixedText = 5, kTimeColor = 15, kCurrentVolume = 13;
constexpr int kDayTicksShown = 18;
constexpr size_t kListNameBytes = 8;
constexpr int kMaxListCodes = 20;
constexpr size_t kQuoteEntryHead = 32;

struct ColumnSpec {
    const char* title;
    uint16_t flags;
    uint16_t format;
    int valueColor;  // 0: by marker
};
struct ModeSpec {
    int count;
    ColumnSpec columns[5];
};
constexpr ModeSpec kModes[] = {
    {3, {{"  时间", 0x8a00, DT_LEFT, kTimeColor}, {"最新价", 0x0300, DT_RIGHT, 0},
         {"    手数", 0x1a00, DT_RIGHT, kCurrentVolume}}},
    {4, {{"时间", 0x8a00, DT_LEFT, kTimeColor}, {"最新", 0x0300, DT_RIGHT, 0}, {"    手", 0x1a00, DT_RIGHT, kCurrentVolume},
         {"   笔", 0x8a00, DT_RIGHT, 0}}},
    {5, {{" 时间", 0x8200, DT_LEFT, kTimeColor}, {"   最新价", 0x0200, DT_RIGHT, 0}, {"   手数", 0x1200, DT_RIGHT, 0},
         {"增仓", 0x8200, DT_RIGHT, 0}, {"开平仓", 0x8300, DT_RIGHT, 0}}},
    {3, {{"  时间", 0x8300, DT_LEFT, kTimeColor}, {"    最新价", 0x0a00, DT_RIGHT, 0},
         {"    涨跌", 0x1a00, DT_RIGHT, kCurrentVolume}}},
    {2, {{"  时间", 0x8a00, DT_LEFT, kTimeColor}, {"最新价", 0x0a00, DT_RIGHT, kCurrentVolume}}},
    {3, {{"  名称", 0x8300, DT_LEFT, kTimeColor}, {"最新价", 0x0a00, DT_RIGHT, 0},
         {"  涨跌", 0x1a00, DT_RIGHT, kCurrentVolume}}},
};

bool InRange(uint16_t type, uint16_t first, uint16_t last)
{
    return type >= first && type <= last;
}

// The text cut to a byte count without splitting a double-byte character.
std::string CutText(const std::string& text, size_t bytes)
{
    size_t at = 0;
    while (at < text.size()) {
        const size_t step = uint8_t(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
        if (at + step > bytes)
            break;
        at += step;
    }
    return text.substr(0, at);
}

// Letter case ignored only for single-byte characters.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (uint8_t(a[i]) >= 0x81 && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string ClockText(uint16_t marketType, const TickRecord& tick)
{
    const int minutes = MapTradeMinute(marketType, tick.minuteIndex, nullptr);
    char text[32];
    const bool letterTrade = MarketType::ClassOf(marketType) == MarketType::HongKong && (tick.extra & 0xFF) != 'A';
    if (letterTrade)
        std::snprintf(text, sizeof text, "%02d:%02d%c", minutes / 60 % 100, minutes % 60, char(tick.extra & 0xFF));
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes / 60 % 100, minutes % 60, tick.second % 100);
    return text;
}

}  // namespace drawrtickdetail

CDrawRTickDetail::CDrawRTickDetail(const RECT& rect) : CDrawRTable(rect)
{
    AddFlags(kFlagUnlinked);
    if (!GetPublicData()->TestFlags(1))
        RemoveFlags(kTableTopLine);
    SetName("[个股-右小图明]");
}

int CDrawRTickDetail::BuildLayout(CKxView* view, int32_t newMode)
{
    using namespace drawrtickdetail;
    if (newMode == m_mode || newMode < 0 || newMode >= int32_t(std::size(kModes)))
        return 0;
    m_mode = newMode;
    const ModeSpec& layout = kModes[newMode];
    const COLORREF* fixedText = SettingColor(kFixedText);
    CellDefinitions columns(size_t(layout.count));
    for (int i = 0; i < layout.count; ++i) {
        const ColumnSpec& column = layout.columns[i];
        columns[size_t(i)].Init(0, column.title, column.flags, column.format, fixedText,
                                column.valueColor ? SettingColor(column.valueColor) : nullptr, 0);
    }
    CellDefinitions rows(1);
    rows[0].Init(0, "", 0, DT_RIGHT, nullptr, nullptr, 0);
    return SetTableLayout(0xFFFF, layout.count, 1, 1, SettingFont(2003), 6, 1, 1, SettingColor(17), SettingColor(18),
                          columns, rows, view);
}

int CDrawRTickDetail::MoveTo(const RECT* rect, CKxView* view)
{
    if (!CDrawRTable::MoveTo(rect, view))
        return 0;
    SetTopCell(view, 0, m_rowsInUse - m_rowsPerGroup);
    return 1;
}

void CDrawRTickDetail::SetStockList(const StockCodeInfo* records, int count, CKxView* view)
{
    CDrawRTable::SetStockList(records, count, view);
    if (!records || count <= 0 || !view || !GetMainDataManager(view))
        return;
    m_rowsInUse = 0;
    m_priceUnit = GetStockPriceUnit(&records[0].code);
    m_priceDecimals = uint16_t(GetCodeDecimals(&records[0].code));
}

bool CDrawRTickDetail::IsHongKong() const
{
    const StockCodeInfo* stock = const_cast<CDrawRTickDetail*>(this)->GetStock();
    return stock && MarketType::ClassOf(stock->code.marketType) == MarketType::HongKong;
}

// ---------------------------------------------------------------- scrolling

int CDrawRTickDetail::OnMouseWheel(UINT, short delta, int x, int y)
{
    return WheelAsArrowKeys(*this, delta, x, y);
}

int CDrawRTickDetail::OnKeyDown(UINT key, UINT, UINT, CKxView* view)
{
    if (m_cellTexts.empty() || m_rowsInUse <= 0 || m_firstColumn < 0 || m_firstRow < 0)
        return 0;
    CRect first;
    CellRect(m_firstColumn, m_firstRow, &first);
    m_invalidRect = first;
    if (view)
        view->RedrawObject(this);
    int row = m_firstRow;
    switch (key) {
    case VK_LEFT:
        if (m_groupCount < 2)
            return 0;
        if (row - m_rowsPerGroup >= 0)
            row -= m_rowsPerGroup;
        break;
    case VK_UP:
        if (row - 1 < 0)
            return 0;
        --row;
        break;
    case VK_RIGHT:
        if (m_groupCount < 2)
            return 0;
        row += m_rowsPerGroup;
        if (row > m_rowsInUse)
            row %= m_rowsPerGroup;
        break;
    case VK_DOWN: {
        CRect last, overlap;
        CellRect(m_selectedColumn, m_rowsInUse, &last);
        if (overlap.IntersectRect(&last, &m_rect) || row + 1 >= m_rowsInUse)
            return 0;
        ++row;
        break;
    }
    default:
        return 0;
    }
    m_firstRow = row;
    CRect cell;
    CellRect(m_firstColumn, m_firstRow, &cell);
    m_invalidRect = cell;
    if (view) {
        view->ShowObjectRect(cell);
        SetTopCell(view, m_firstColumn, row);
        view->RedrawObject(this);
    }
    return 1;
}

// ---------------------------------------------------------------- list request

PacketBuffer CDrawRTickDetail::MakeRequest(int serial, int16_t* length, int, LPARAM extra, PacketArray*,
                                           LengthArray*)
{
    using namespace drawrtickdetail;
    if (length)
        *length = 0;
    const StockCodeInfo* stock = GetStock();
    CMainDataManager* manager = GetMainDataManager(m_pView);
    if (!stock || !MarketType::IsIndexType(stock->code.marketType) || !manager)
        return nullptr;
    PageItem node{};
    node.value0 = kPageItemGroup;
    node.code = stock->code;
    int count = 0;
    std::vector<StockCodeInfo*> related;
    manager->CollectStocks(&node, count, &related, nullptr);
    const int n = std::min<int>(count, int(related.size()));
    if (n < 1)
        return nullptr;
    // Entry j goes to slot j - 1; the slot after the last code stays zero. A
    // long list ends where a 21st code would go, which keeps the packet small.
    const bool shenzhen = InRange(stock->code.marketType, 0x1200, 0x120F);
    std::vector<int> sent;
    int slots = n;
    for (int j = 1; j < n; ++j) {
        if (shenzhen && j >= 6 && j <= 18)
            continue;
        if (int(sent.size()) == kMaxListCodes) {
            slots = j;
            break;
        }
        sent.push_back(j);
    }
    const size_t size = size_t(slots) * sizeof(StockCode) + sizeof(PacketHeader) + 2 * sizeof(uint16_t);
    PacketBuffer packet(new uint8_t[size]());
    PacketHeader header{};
    header.type = 0x0201;
    header.index = uint8_t(serial);
    header.requester = GetRequesterKey();
    header.code = stock->code;
    kx::WriteAt(packet.get(), 0, header);
    kx::WriteAt<uint16_t>(packet.get(), sizeof header, uint16_t(slots));
    auto* codes = reinterpret_cast<CodeArray*>(extra);
    for (const int j : sent) {
        kx::WriteAt(packet.get(), 20 + size_t(j - 1) * sizeof(StockCode), related[size_t(j)]->code);
        if (codes)
            codes->push_back(related[size_t(j)]);
    }
    if (length)
        *length = int16_t(size);
    return packet;
}

// ---------------------------------------------------------------- ticks

std::string CDrawRTickDetail::TradeMarkedVolume(const TickRecord& tick, uint32_t increase) const
{
    std::string text;
    if (IsHongKong()) {
        char buffer[32];
        if (tick.volume >= 1000000)
            std::snprintf(buffer, sizeof buffer, " %dM", int(tick.volume / 1000000));
        else if (tick.volume >= 1000)
            std::snprintf(buffer, sizeof buffer, " %dK", int(tick.volume / 1000));
        else
            std::snprintf(buffer, sizeof buffer, " %d", int(tick.volume));
        text = buffer;
    } else {
        text = FormatUIntValueText(increase, 0, m_handUnit, 0, 0);
    }
    const int32_t bid = m_lastBid ? m_lastBid : tick.bid;
    const int32_t ask = m_lastAsk ? m_lastAsk : tick.ask;
    if (!text.empty())
        text[0] = tick.price <= bid ? '-' : tick.price >= ask ? '+' : ' ';
    return text;
}

bool CDrawRTickDetail::AddTick(const TickRecord* tick, int row, int32_t reference, CKxView* view)
{
    using namespace drawrtickdetail;
    const StockCodeInfo* stock = GetStock();
    if (!stock || !tick)
        return false;
    const uint16_t type = stock->code.marketType;
    const uint16_t marketClass = MarketType::ClassOf(type);
    const bool foreign = marketClass == MarketType::Foreign;
    if (foreign && tick->minuteIndex == uint16_t(m_lastTime) && tick->second == m_lastSecond)
        return false;
    if (InRange(type, 0x5900, 0x590F) && GetMetalsReferencePrice() >= 0)
        reference = GetMetalsReferencePrice();
    if (!foreign) {
        if (tick->price < 1)
            return false;
        const bool zeroVolumeShown = m_mode == kTickModeFutures || m_mode == kTickModeForeignFutures ||
                                     m_mode == kTickModeOuterMarket || InRange(type, 0x2300, 0x230F);
        if (tick->volume == 0 && !zeroVolumeShown)
            return false;
    }
    if (m_mode == kTickModeForeignFutures || m_mode == kTickModeOuterMarket) {
        if (tick->price == m_lastPrice && marketClass != MarketType::QuoteClass7)
            return false;
        m_lastPrice = tick->price;
    }
    m_handUnit = GetStockHandUnit(&stock->code, m_lotField);
    if (m_handUnit == 0)
        m_handUnit = 1;
    const uint32_t lastVolume = uint32_t(m_lastVolume);
    const bool countsIncrease = marketClass != MarketType::HongKong && !foreign &&
                                marketClass != MarketType::QuoteClass7 && m_mode != kTickModeOuterMarket;
    if (countsIncrease) {
        if (tick->volume == lastVolume)
            return false;
        if (tick->volume < lastVolume) {
            m_lastVolume = int32_t(tick->volume);
            m_lastExtra = int32_t(tick->extra);
            m_lastBid = tick->bid;
            m_lastAsk = tick->ask;
            m_lastPrice = tick->price;
            return false;
        }
        if (marketClass == MarketType::Securities && tick->volume - lastVolume < uint32_t(m_handUnit))
            return false;
    }
    if (!GetMainDataManager(view ? view : m_pView))
        return false;

    if (row < 0)
        row = m_rowsInUse;
    if (size_t(row + 1) * size_t(m_columnCount) > m_cellTexts.size())
        AddRows(row + 1 - int(m_cellTexts.size()) / std::max(1, m_columnCount));
    m_rowsInUse = std::max(m_rowsInUse, row + 1);
    if (reference == 0)
        reference = stock->prevClose;

    SetCellText(0, row, ClockText(type, *tick));
    SetCellText(1, row, FormatIntValueText(tick->price, reference, m_priceUnit, int16_t(m_priceDecimals), 0));
    const auto keepState = [&] {
        m_lastExtra = int32_t(tick->extra);
        m_lastVolume = int32_t(tick->volume);
        m_lastBid = tick->bid;
        m_lastAsk = tick->ask;
        m_lastPrice = tick->price;
        m_lastTime = int16_t(tick->minuteIndex);
        m_lastSecond = tick->second;
    };
    if (m_mode == kTickModeOuterMarket) {
        keepState();
        return true;
    }
    if (m_mode == kTickModeForeignFutures) {
        const int32_t change = tick->price - reference;
        const bool none = tick->price < 1 || std::abs(double(change) / m_priceUnit) < 0.001;
        SetCellText(2, row, none ? GetEmptyValueText()
                                 : FormatIntValueText(change, 0, m_priceUnit, int16_t(m_priceDecimals), 0));
        keepState();
        return true;
    }
    if (foreign) {
        // The previous volume, bid and ask stay those of the last traded tick.
        SetCellText(2, row, FormatIntValueText(tick->price - reference, 0, m_priceUnit, int16_t(m_priceDecimals), 0));
        m_lastTime = int16_t(tick->minuteIndex);
        m_lastSecond = tick->second;
        return true;
    }
    uint32_t increase = tick->volume >= lastVolume ? tick->volume - lastVolume : 0;
    if (marketClass == MarketType::Futures && m_lastVolume == 0) {
        increase = 0;
        SetCellText(2, row, GetEmptyValueText());
    } else {
        SetCellText(2, row, TradeMarkedVolume(*tick, increase));
    }
    if (m_mode == kTickModeShenzhen) {
        const uint32_t trades = tick->extra > uint32_t(m_lastExtra) ? tick->extra - uint32_t(m_lastExtra) : 0;
        SetCellText(3, row, FormatUIntValueText(trades, 0, 1, 0, kValueNoPlusSign | kValueNoMinusSign));
    } else if (m_mode == kTickModeFutures) {
        const int32_t interestChange = m_lastExtra ? int32_t(tick->extra) - m_lastExtra : 0;
        SetCellText(3, row, FormatIntValueText(interestChange, 0, 1, 0, 0));
        SetCellText(4, row, " " + GetFuturesActionName(int(increase), interestChange, tick->direction != 0));
    }
    keepState();
    return true;
}

void CDrawRTickDetail::UpsertListRow(const StockCode& code, int32_t latest, const StockCodeInfo* info)
{
    using namespace drawrtickdetail;
    if (!info)
        return;
    std::string name = info->GetName();
    if (name.empty())
        name = code.GetCodeString();
    name = CutText(name, kListNameBytes);
    int row = 0;
    while (row < m_rowsInUse && !SameName(CellText(0, row), name))
        ++row;
    if (row == m_rowsInUse) {
        if (size_t(row + 1) * size_t(m_columnCount) > m_cellTexts.size())
            AddRows(1);
        ++m_rowsInUse;
    }
    const int unit = GetStockPriceUnit(&code);
    const int16_t decimals = int16_t(GetCodeDecimals(&code));
    const int32_t change = latest - info->prevClose;
    SetCellText(0, row, name);
    SetCellText(1, row, FormatIntValueText(latest, info->prevClose, m_priceUnit, int16_t(m_priceDecimals), 0));
    const bool noChange = latest == 0 || std::abs(double(change) / std::max(1, unit)) < 0.001;
    SetCellText(2, row, noChange ? GetEmptyValueText() : FormatIntValueText(change, 0, unit, decimals, 0));
    if (m_mode == kTickModeShenzhen)
        SetCellText(3, row, " ");
}

// ---------------------------------------------------------------- answers

bool CDrawRTickDetail::KeepsZeroVolume() const
{
    const StockCodeInfo* stock = const_cast<CDrawRTickDetail*>(this)->GetStock();
    const uint16_t type = stock ? stock->code.marketType : 0;
    const uint16_t marketClass = MarketType::ClassOf(type);
    return marketClass == MarketType::Forex || marketClass == MarketType::Foreign ||
           marketClass == MarketType::QuoteClass7 || drawrtickdetail::InRange(type, 0x2300, 0x230F);
}

void CDrawRTickDetail::ResetTickState(const TickRecord& first)
{
    m_lastVolume = 0;
    m_lastExtra = 0;
    m_lastPrice = 0;
    m_rowsInUse = 0;
    m_lastBid = first.bid;
    m_lastAsk = first.ask;
    m_lastTime = -1;
    m_lastSecond = 0;
}

void CDrawRTickDetail::ShowLastRows(CKxView* view)
{
    if (m_rowsInUse > m_rowsPerGroup) {
        SetTopCell(view, 0, m_rowsInUse - m_rowsPerGroup);
        m_selectedColumn = 0;
        m_selectedRow = m_firstRow;
    }
    RedrawTable(view);
}

void CDrawRTickDetail::OnPushedListQuotes(const AnswerPacket& packet)
{
    const uint16_t own = GetStock()->code.marketType;
    WalkQuoteEntries(
        packet,
        [&](const QuoteEntry& entry) {
            const uint16_t type = entry.code.marketType;
            int32_t latest = 0;
            const StockCodeInfo* info = ::GetStock(&entry.code, false);
            if (MarketType::IsIndexType(type) && (type & 0xFFF0) == (own & 0xFFF0) && info && info->name[0] &&
                entry.bodyLength >= 16 && packet.Read(entry.offset + 32 + 12, latest))
                UpsertListRow(entry.code, latest, info);
            return true;
        },
        EntryCount::k32Bit);
}

void CDrawRTickDetail::OnPushedQuote(const AnswerPacket& packet, CKxView* view)
{
    const StockCodeInfo* stock = GetStock();
    const uint8_t* found = nullptr;
    if (FindStockEntryVar(packet.Bytes(), packet.Length(), &found, nullptr, nullptr, 0) < 0)
        return;
    const size_t entry = size_t(found - packet.Bytes());
    const size_t body = entry + 32;
    TradeStateRecord trade{};
    if (!packet.Read(entry + 8, trade))
        return;
    const auto bodyInt = [&](size_t offset) {
        int32_t value = 0;
        packet.Read(body + offset, value);
        return value;
    };
    const auto bodyLot = [&](size_t offset) {
        uint16_t lot = 0;
        packet.Read(body + offset, lot);
        return int32_t(lot);
    };
    TickRecord tick{};
    tick.minuteIndex = trade.minuteIndex;
    tick.second = trade.second;
    tick.price = bodyInt(12);
    int32_t reference = 0;
    const uint16_t type = stock->code.marketType;
    switch (MarketType::ClassOf(type)) {
    case MarketType::Futures:
    case MarketType::Foreign:
        tick.volume = uint32_t(bodyInt(16));
        tick.bid = bodyInt(24);
        tick.ask = bodyInt(64);
        tick.extra = uint32_t(bodyInt(20));
        m_lotField = bodyLot(96);
        if (type != MarketType::DefaultStockMarket)
            reference = bodyInt(40);
        break;
    case MarketType::Forex:
        tick.bid = bodyInt(16);
        tick.ask = bodyInt(20);
        m_lotField = 0;
        break;
    case MarketType::QuoteClass7: {
        float volume = 0;
        packet.Read(body + 16, volume);
        tick.volume = volume > 0 ? uint32_t(volume) : 0;
        tick.bid = bodyInt(24);
        tick.ask = bodyInt(32);
        m_lotField = 1;
        break;
    }
    default:
        tick.volume = uint32_t(bodyInt(16));
        tick.bid = bodyInt(24);
        tick.ask = bodyInt(64);
        tick.extra = trade.tradeCount;
        m_lotField = bodyLot(104);
        break;
    }
    AddTick(&tick, -1, reference, view);
    SetTopCell(view, 0, m_rowsInUse - m_rowsPerGroup);
    if (GetState())
        RedrawTable(view);
}

void CDrawRTickDetail::OnPushedTicks(const AnswerPacket& packet, CKxView* view)
{
    if (IsHongKong() && GetHKDelayValue() != 0)
        return;
    const int offset = FindStockEntry24(packet.Bytes(), packet.Length(), nullptr);
    if (offset < 0)
        return;
    const size_t entry = 20 + size_t(offset);
    int32_t count = 0;
    if (!packet.Read(entry + 8, count) || count <= 0 || !packet.Fits(entry + 12, size_t(count) * sizeof(TickRecord)))
        return;
    const bool keepAll = KeepsZeroVolume() || IsHongKong();
    for (int32_t i = 0; i < count; ++i) {
        const auto tick = kx::ReadAt<TickRecord>(packet.Bytes(), entry + 12 + size_t(i) * sizeof(TickRecord));
        if (i == 0) {
            m_lastBid = tick.bid;
            m_lastAsk = tick.ask;
        }
        if (tick.volume != 0 || keepAll)
            AddTick(&tick, -1, 0, view);
    }
    ShowLastRows(view);
}

void CDrawRTickDetail::OnListQuotes(const AnswerPacket& packet)
{
    const int previousRows = m_rowsInUse;
    m_rowsInUse = 0;
    int listed = 0;
    const bool complete = WalkQuoteEntries(packet, [&](const QuoteEntry& entry) {
        int32_t latest = 0;
        const StockCodeInfo* info = ::GetStock(&entry.code, false);
        if (MarketType::IsIndexType(entry.code.marketType) && info && info->name[0] && entry.bodyLength >= 16 &&
            packet.Read(entry.offset + drawrtickdetail::kQuoteEntryHead + 12, latest) && latest > 0) {
            UpsertListRow(entry.code, latest, info);
            ++listed;
        }
        return true;
    });
    if (!complete || listed == 0)
        m_rowsInUse = previousRows;
}

bool CDrawRTickDetail::OnDayTicks(const AnswerPacket& packet, CKxView* view)
{
    if (IsHongKong() && GetHKDelayValue() != 0)
        return false;
    const bool tickChart = packet.Type() == 0x0305;
    int32_t count = 0;
    const size_t countOffset = tickChart ? 152 : 16;
    const size_t first = countOffset + sizeof(int32_t);
    if (!packet.Read(countOffset, count) || count <= 0 || !packet.Fits(first, size_t(count) * sizeof(TickRecord)))
        return false;
    int32_t start = 0;
    m_lotField = 0;
    if (tickChart) {
        start = std::max(0, count - drawrtickdetail::kDayTicksShown);
        uint16_t lot = 0;
        packet.Read(40 + offsetof(StockQuoteBody, lotField), lot);
        m_lotField = lot;
    }
    const auto tickAt = [&](int32_t i) {
        return kx::ReadAt<TickRecord>(packet.Bytes(), first + size_t(i) * sizeof(TickRecord));
    };
    ResetTickState(tickAt(start));
    const bool keepAll = KeepsZeroVolume();
    for (int32_t i = start; i < count; ++i) {
        const TickRecord tick = tickAt(i);
        if (tick.volume != 0 || keepAll)
            AddTick(&tick, -1, 0, view);
    }
    SetTopCell(view, 0, m_rowsInUse - m_rowsPerGroup);
    return true;
}

bool CDrawRTickDetail::OnHistoryTicks(const AnswerPacket& packet, CKxView* view)
{
    int32_t count = 0;
    if (!IsPastDay() || !packet.Read(16, count) || count <= 0 ||
        !packet.Fits(20, size_t(count) * sizeof(TickRecord)))
        return false;
    const auto tickAt = [&](int32_t i) { return kx::ReadAt<TickRecord>(packet.Bytes(), 20 + size_t(i) * sizeof(TickRecord)); };
    const TickRecord first = tickAt(0);
    m_lotField = 0;
    m_rowsInUse = 0;
    m_lastVolume = tickAt(count - 1).volume == 0 ? 0 : int32_t(first.volume);
    m_lastBid = first.bid;
    m_lastAsk = first.ask;
    m_lastExtra = int32_t(first.extra);
    const bool forex = MarketType::ClassOf(GetStock()->code.marketType) == MarketType::Forex;
    for (int32_t i = 0; i < count; ++i) {
        const TickRecord tick = tickAt(i);
        if (tick.volume != 0 || forex)
            AddTick(&tick, -1, GetHistoryReferencePrice(), view);
    }
    return true;
}

void CDrawRTickDetail::OnCommData(const CommNotify* notify, CKxView* view)
{
    const AnswerPacket packet = AcceptedAnswer(notify);
    if (packet.Empty())
        return;
    const uint16_t type = packet.Type();
    const bool indexList = MarketType::IsIndexType(GetStock()->code.marketType);
    if (IsReplyType(packet.Bytes(), packet.Length(), 0)) {
        if (IsPastDay() || IsHongKong())
            return;
        if (indexList) {
            OnPushedListQuotes(packet);
            ShowLastRows(view);
        } else {
            OnPushedQuote(packet, view);
        }
        return;
    }
    if (IsReplyType0A06(packet.Bytes(), packet.Length())) {
        if (!IsPastDay())
            OnPushedTicks(packet, view);
        return;
    }
    if (!IsOwnStockReply(packet.Bytes(), packet.Length(), nullptr))
        return;
    bool handled = false;
    switch (type) {
    case 0x0201:
        if (IsPastDay() || !indexList)
            return;
        OnListQuotes(packet);
        handled = true;
        break;
    case 0x0305:
    case 0x0601:
    case 0x0603:
        handled = !IsPastDay() && OnDayTicks(packet, view);
        break;
    case 0x0604:
        handled = OnHistoryTicks(packet, view);
        break;
    default:
        break;
    }
    if (handled)
        ShowLastRows(view);
}
