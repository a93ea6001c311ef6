/*
 * Supplies the market data and the packets that stand in for the quote server. A registered market
 * gives a table its security, previous close and trading sessions. Answers take the serial and
 * requester key from the table, so the table must have made its request first, while pushes carry
 * zeros there and are matched by security code. The remaining helpers read back what a test
 * produced, as column texts or the run log, and unpack compressed frames.
 */
#include "DetailTestSupport.h"

#include <zlib.h>

#include <RunLog.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

void RegisterDetailMarket(const std::vector<DetailStock>& stocks)
{
    // The list must not be empty, and its first entry decides the group for all of them.
    const uint16_t group = MarketType::GroupOf(stocks.front().type);
    auto market = std::make_unique<MarketRecord>(group);
    kx::CopyTruncated(market->name, sizeof market->name, "测试");
    market->marketType = group;
    market->date = 20240105;
    market->ResizeStockList(static_cast<int>(stocks.size()));
    // The sessions are looked up by the sub-type nibble.
    int subCount = 1;
    for (size_t i = 0; i < stocks.size(); ++i) {
        const DetailStock& entry = stocks[i];
        const int slot = entry.type & 0xF;
        SubMarketInfo* sub = &market->subMarkets[slot];
        // The count reaches up to the highest slot in use, gaps included: sub-types 0 and 3 give
        // 4.
        subCount = std::max(subCount, slot + 1);
        // The first security of a type opens its sub-market. Only the first index and a count are
        // kept, so securities of one type should stand next to each other in the list.
        if (sub->marketType != entry.type) {
            sub->marketType = entry.type;
            sub->firstStock = static_cast<int16_t>(i);
            sub->totalMinutes = 240;
            sub->priceUnit = 100;
            // Sessions are minutes since midnight: 570 to 690 and 780 to 900, twice 120 minutes,
            // which matches totalMinutes. The -1 marks the end of the sessions.
            sub->sessions[0][0] = 570;
            sub->sessions[0][1] = 690;
            sub->sessions[1][0] = 780;
            sub->sessions[1][1] = 900;
            sub->sessions[2][0] = -1;
            kx::CopyTruncated(sub->name, sizeof sub->name, "测试");
        }
        ++sub->stockCount;
        StockCodeInfo& stock = *market->stocks[i];
        stock.code = CodeOf(entry.type, entry.code);
        kx::CopyTruncated(stock.name, sizeof stock.name, entry.name);
        stock.prevClose = entry.prevClose;
        market->AddStockToIndexes(entry.code, entry.name, "", static_cast<int>(i));
    }
    market->subMarketCount = static_cast<int16_t>(subCount);
    // Ownership passes to the stock manager here, so the record has to be complete before this
    // call.
    AddMarketInfo(std::move(market));
}

StockCode CodeOf(uint16_t type, const std::string& code)
{
    StockCode result{};
    result.marketType = type;
    // Codes longer than six characters are cut; shorter ones keep the zero bytes from the
    // initialisation.
    std::memcpy(result.code, code.data(), std::min<size_t>(code.size(), 6));
    return result;
}

TickRecord Tick(int16_t minute, int32_t price, uint32_t volume, int32_t buy, int32_t sell, uint8_t seconds,
                int32_t interest, uint8_t side)
{
    // The record stores side and seconds ahead of the price, so the arguments are not in parameter
    // order.
    return TickRecord{minute, side, seconds, price, volume, buy, sell, interest};
}

std::vector<uint8_t> TickAnswer(CKxGridTable& table, const StockCode& code, const std::vector<TickRecord>& ticks)
{
    std::vector<uint8_t> packet = AnswerHeader(detail_packets::kTickAnswer, table.GetCurrentSerial(),
                                               table.GetRequesterKey());
    Put<StockCode>(packet, 8, code);
    Put<int32_t>(packet, 16, static_cast<int32_t>(ticks.size()));
    for (const TickRecord& tick : ticks)
        Put<TickRecord>(packet, packet.size(), tick);
    return packet;
}

std::vector<uint8_t> RealtimePush(const StockCode& code, const std::vector<std::pair<size_t, int32_t>>& fields)
{
    std::vector<uint8_t> packet = AnswerHeader(detail_packets::kRealtimePush, 0, 0);
    Put<int32_t>(packet, 16, 1);
    const std::vector<uint8_t> body(256, 0);
    AppendRecord(packet, code, RealtimeCommon{}, body.data(), body.size());
    // Offsets count from the start of the entry at byte 20, its code included, not from the body:
    // {44, 1006} lands at byte 64. Fields not named stay zero.
    for (const auto& [offset, value] : fields)
        Put<int32_t>(packet, 20 + offset, value);
    return packet;
}

std::vector<uint8_t> HongKongTickPush(const StockCode& code, const std::vector<TickRecord>& ticks)
{
    std::vector<uint8_t> packet = AnswerHeader(detail_packets::kHongKongTickPush, 0, 0);
    Put<int32_t>(packet, 16, 1);
    Put<StockCode>(packet, 20, code);
    // The tick count follows the 8-byte code at byte 28, and the ticks start at byte 32.
    Put<int32_t>(packet, 28, static_cast<int32_t>(ticks.size()));
    for (const TickRecord& tick : ticks)
        Put<TickRecord>(packet, packet.size(), tick);
    return packet;
}

std::vector<std::string> ColumnTexts(CKxGridTable& table, int field)
{
    std::vector<std::string> texts;
    const int col = table.FindColumnById(field);
    // An unknown field gives column -1, which ends the loop at once and returns an empty list.
    for (int row = table.GetFixedRowCount(); col >= 0 && row < table.GetRowCount(); ++row)
        texts.push_back(table.GetItemText(row, col));
    return texts;
}

void ClearRunLog() { kx::DeleteFilePath(GetRunLogPath()); }

std::string ReadRunLog()
{
    std::string log;
    kx::ReadWholeFile(GetRunLogPath(), log);
    return log;
}

void InflateQuoteFrame(std::string& frame)
{
    if (frame.size() < 12 || static_cast<uint8_t>(frame[0]) != 0x01 || static_cast<uint8_t>(frame[1]) != 0x80)
        return;
    int32_t compressed = 0, original = 0;
    std::memcpy(&compressed, frame.data() + 4, 4);
    std::memcpy(&original, frame.data() + 8, 4);
    // The sizes come from the frame itself: a size of zero or less, or more compressed bytes than
    // follow the 12-byte head, leaves the frame untouched.
    if (compressed <= 0 || original <= 0 || static_cast<size_t>(compressed) + 12 > frame.size())
        return;
    std::string bytes(static_cast<size_t>(original), '\0');
    uLongf length = static_cast<uLongf>(original);
    // length goes in as the room available and comes out as the bytes written, so the result is
    // cut to it. On a zlib error the frame keeps its compressed form.
    if (uncompress(reinterpret_cast<Bytef*>(bytes.data()), &length, reinterpret_cast<const Bytef*>(frame.data() + 12),
                   static_cast<uLong>(compressed)) == Z_OK)
        frame = bytes.substr(0, length);
}
