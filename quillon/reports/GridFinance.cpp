/*
 * Turns server answers and pushed quotes into name and value rows, formatting every figure as text
 * before it reaches the table. One request call yields two packets, and each reply is routed by
 * its type to either the limit rows or the value rows. Statistics live in one lazily created
 * record that answers overwrite and pushes update in place, after which the value rows are
 * rewritten from it. Rows are addressed by position: the first two data rows belong to the limits
 * and the rest follow in a fixed order, so either reply may arrive first.
 */
#include "GridFinance.h"

#include "DefRightBase.h"
#include "DetailPackets.h"

#include <FinanceData.h>
#include <commlet/Commlet.h>
#include <RunLog.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Text.h>

#include <cmath>
#include <cstring>

using detail_packets::ReadAt;

namespace {

constexpr const char* kFinanceSource = "GridFinance";
constexpr int kWriteNamed = kWriteByField | kWritePaint | kWriteMeasure;

// Fields of the pushed entry, by offset from its code.
constexpr size_t kValuePushPrice = 44;
constexpr size_t kValuePushVolume = 48;
constexpr size_t kValuePushAmount = 52;

// The sentinel is compared exactly, so a value must be tested before any arithmetic changes it.
bool IsValidFinance(double value) { return value != kMissingFinanceValue; }

}  // namespace

// Works in the integer scale of prevClose and returns limits in that same scale, rounded to
// multiples of ten. A null or empty name takes the 10 % branch.
PriceLimits ComputePriceLimits(int32_t prevClose, const char* name)
{
    const char first = name ? name[0] : '\0';
    if (first == 'N')
        return {100000000.0f, 10.0f};
    // name[1] is read only after a leading '*', so a one-character name reads no further than its
    // terminator.
    const bool special = first == 'S' || (first == '*' && name[1] == 'S');
    const int32_t rate = special ? 5 : 10;
    const int64_t c = prevClose / 10;
    // The product is widened to 64 bits before the division, and adding 5 rounds the last digit.
    // For prevClose 1234 at 10 %, c is 123 and d is (123 + 5) / 10 = 12, giving 1350 and 1110.
    const int64_t d = (static_cast<int64_t>(prevClose) * rate / 100 + 5) / 10;
    return {static_cast<float>((c + d) * 10), static_cast<float>((c - d) * 10)};
}

IMPLEMENT_DYNCREATE(CGridFinance, CGridRightBase)

CGridFinance::CGridFinance() { SetName("[个股-右小图财]"); }

CGridFinance::~CGridFinance() = default;

void CGridFinance::SetupColumns(const std::string& setName)
{
    // Old columns go first so that a repeated setup does not add the two fields twice;
    // WriteNamedRow finds its cells by these ids.
    DeleteColumns(0, -1);
    AddColumnById(11080);
    AddColumnById(11081);
    CKxGridTable::SetupColumns(setName);
}

// A missing parent also gives false, because dynamic_cast of a null pointer is null.
bool CGridFinance::UnderValueHeader() const { return dynamic_cast<const CDefRightChartValue*>(GetParent()) != nullptr; }

PacketBuffer CGridFinance::BuildDataRequest(int*, int serial, int* length, int, std::vector<StockCodeInfo*>*,
                                            PacketArray* packets, LengthArray* lengths)
{
    if (length)
        *length = 0;
    const StockCodeInfo* stock = GetFocusStock();
    if (!stock)
        return nullptr;
    const StockCode code = StockCode::FromStock(stock);
    PacketBuffer limits = detail_packets::BuildSingleCodeRequest(kLimitAnswer, serial, GetRequesterKey(), code);
    // Both lists grow together, so index i in one describes index i in the other. If either is
    // missing, the limit request is dropped and only the statistics are asked for.
    if (packets && lengths) {
        packets->push_back(std::move(limits));
        lengths->push_back(static_cast<int16_t>(sizeof(RequestPacket)));
    }
    // This length describes the returned packet alone; the limit packet's length is in the list.
    if (length)
        *length = sizeof(RequestPacket);
    return detail_packets::BuildSingleCodeRequest(kValueAnswer, serial, GetRequesterKey(), code);
}

// A new record is all zeros, so the first push passes the volume test in OnPushData and
// WriteValueRows looks up the minutes itself.
RightValueData& CGridFinance::ValuesRecord()
{
    if (!m_pValues)
        m_pValues = std::make_unique<RightValueData>(RightValueData{});
    return *m_pValues;
}

void CGridFinance::OnAnswerRecords(const uint8_t* answer, const uint8_t*, int, const CommNotify* notify)
{
    if (!answer || !notify || !UnderValueHeader())
        return;
    const uint16_t type = ReadAt<uint16_t>(answer, 0);
    if (type == kValueAnswer) {
        // The copy below takes the full record size, so a shorter answer must be turned away
        // first; the rows keep their previous content.
        if (notify->totalLength < static_cast<int>(sizeof(RightValueData))) {
            ReportError("Quillon", kFinanceSource, __LINE__,
                        kx::Format("answer 1542 of %d bytes is shorter than its record", notify->totalLength));
            return;
        }
        // The whole record is replaced, including any trades and volume added by earlier pushes.
        std::memcpy(&ValuesRecord(), answer, sizeof(RightValueData));
        WriteValueRows();
    } else if (type == kLimitAnswer) {
        // The reply only triggers the update: the limits are computed from the focus stock's
        // previous close and name.
        WriteLimitRows();
    } else {
        return;
    }
    RedrawVisibleCells();
}

void CGridFinance::OnPushData(const uint8_t* answer, const uint8_t* entry, int count, const CommNotify* notify)
{
    const auto* header = dynamic_cast<const CDefRightChartValue*>(GetParent());
    if (!answer || !entry || count < 1 || !notify || !header || !header->m_pStock)
        return;
    // The entry must hold the three fields read here.
    const auto* end = static_cast<const uint8_t*>(notify->data) + notify->totalLength;
    // The last field read ends at offset 52 + 4 = 56, so that many bytes must lie inside the
    // packet, and the entry must name the header's security.
    if (entry < answer || entry + kValuePushAmount + 4 > end || !(ReadAt<StockCode>(entry, 0) == header->m_pStock->code))
        return;
    RightValueData& values = ValuesRecord();
    const auto volume = ReadAt<uint32_t>(entry, kValuePushVolume);
    // Total volume only grows within the record; a push with a lower total is older than what is
    // shown and is ignored.
    if (volume < values.totalVolume)
        return;
    ++values.tradeCount;
    values.totalVolume = volume;
    values.totalAmount = ReadAt<float>(entry, kValuePushAmount);
    values.price = ReadAt<int32_t>(entry, kValuePushPrice);
    values.minutes = GetElapsedTradeMinutes(header->m_pStock->code.marketType);
    WriteValueRows();
    RedrawVisibleCells();
}

// A row number outside the data rows appends a new row, so the result can differ from the number
// passed in.
int CGridFinance::WriteNamedRow(int row, const std::string& name, const std::string& value)
{
    if (row < m_nFixedRows || row >= m_nRows)
        row = InsertRowStock(name, -1);
    else
        SetCellString(row, 11080, name, kWriteNamed);
    // A negative row means the insertion failed; the value is skipped and the caller gets the
    // negative number.
    if (row >= 0)
        SetCellString(row, 11081, value, kWriteNamed);
    return row;
}

void CGridFinance::WriteLimitRows()
{
    const StockCodeInfo* stock = GetFocusStock();
    if (!stock)
        return;
    // Rows 0 and 1 exist before the value rows are written.
    while (m_nRows - m_nFixedRows < 2)
        InsertRowStock("", -1);
    const PriceLimits limits = ComputePriceLimits(stock->prevClose, stock->name);
    const int unit = GetStockPriceUnit(&stock->code);
    const auto decimals = static_cast<int16_t>(GetCodeDecimals(&stock->code));
    WriteNamedRow(m_nFixedRows, "涨停价", FormatValueText(limits.upper, stock->prevClose, unit, decimals, 0));
    WriteNamedRow(m_nFixedRows + 1, "跌停价", FormatValueText(limits.lower, stock->prevClose, unit, decimals, 0));
}

void CGridFinance::WriteValueRows()
{
    if (!m_pValues)
        return;
    RightValueData& values = *m_pValues;
    const StockCodeInfo* stock = GetFocusStock();
    // Zero or -1 is looked up again on each rewrite, as long as a stock is known.
    if (values.minutes <= 0 && stock)
        values.minutes = GetElapsedTradeMinutes(stock->code.marketType);
    const int32_t P = values.price;
    const uint32_t V = values.totalVolume;
    const float A = values.totalAmount;
    const int32_t T = values.tradeCount;
    const int32_t M = values.minutes;
    const int u = stock ? GetStockPriceUnit(&stock->code) : 1;
    const auto decimals = static_cast<int16_t>(stock ? GetCodeDecimals(&stock->code) : 2);
    const FinanceBlock* finance = stock ? GetFinanceData(&stock->code) : nullptr;
    double eps = GetFinanceField(finance, 11195);
    if (!IsValidFinance(eps))
        eps = 0;
    const double F = stock ? GetStockInfoPercent(finance, &stock->code) : kMissingFinanceValue;
    const std::string empty = GetEmptyValueText();
    const auto tenThousandths = [](float value) { return value * 0.0001f; };

    std::string turnover = empty;
    // The lower bound keeps a zero or missing share count out of the division and leaves the empty
    // text in place.
    if (IsValidFinance(F) && F > 0.0001) {
        const double rate = F <= 10000 ? V / F : V / (F * 0.0001);
        turnover = FormatValueText(rate, 0, 10000, 2, kValueNoPlusSign | kValuePercent);
    }
    std::string floatShares = empty;
    if (IsValidFinance(F))
        floatShares = F > 10000 ? kx::Format("%.2f亿", F / 1000000) : kx::Format("%.2f万", F);
    // Both divisions truncate: a volume of 1234500 over 100 trades is 12345 per trade, shown as
    // 123. With no trades the text is "0", which avoids dividing by zero.
    const std::string perTradeVolume = T ? kx::Format("%d", static_cast<int>((V / static_cast<uint32_t>(T)) / 100)) : "0";
    const std::string perTradeAmount = T ? kx::Format("%.2f", tenThousandths(A / static_cast<float>(T))) : "0";
    // M is one less than the minutes traded, so the divisor is M + 1: with M 59, a volume of
    // 600000 gives 10000 a minute, shown as 100. At -1 the divisor would be zero, so the undivided
    // total is used.
    const std::string perMinuteVolume =
        kx::Format("%d", static_cast<int>((M != -1 ? V / static_cast<uint32_t>(M + 1) : V) / 100));
    const std::string perMinuteAmount =
        kx::Format("%.2f", tenThousandths(M != -1 ? A / static_cast<float>(M + 1) : A));

    struct Row {
        const char* name;
        std::string value;
    };
    // The order here fixes each row's position on screen. The first entry stays empty for zero or
    // negative earnings; otherwise P / eps keeps the scale of P, which is why u is passed with it.
    const Row rows[] = {
        {"市盈率", eps * u > 0 && P != 0 ? FormatValueText(P / eps, 0, u, 2, kValueNoPlusSign) : empty},
        {"换手率", turnover},
        {"流通盘", floatShares},
        {"总金额", kx::Format("%.2f万", tenThousandths(A))},
        {"成交笔数", kx::Format("%d笔", T)},
        {"每笔均量", perTradeVolume + "手"},
        {"每笔均额", perTradeAmount + "万"},
        {"分钟均量", perMinuteVolume + "手"},
        {"分钟均额", perMinuteAmount + "万"},
    };
    // Blank rows hold the limit positions when statistics come first; without them the first value
    // rows would be appended there and later overwritten.
    while (m_nRows - m_nFixedRows < 2)
        InsertRowStock("", -1);
    int row = m_nFixedRows + 2;
    for (const Row& entry : rows)
        WriteNamedRow(row++, entry.name, entry.value);
    const std::pair<const char*, int32_t> prices[] = {
        {"10天均值", values.average10}, {"20天均值", values.average20}, {"50天均值", values.average50},
        {"一个月最高", values.monthHigh}, {"一个月最低", values.monthLow}, {"一年最高", values.yearHigh},
        {"一年最低", values.yearLow},
    };
    // Each price is formatted against the current price P, and all show "0" until a trade is
    // counted.
    for (const auto& [name, price] : prices)
        WriteNamedRow(row++, name, T ? FormatIntValueText(price, P, u, decimals, 0) : "0");
}
