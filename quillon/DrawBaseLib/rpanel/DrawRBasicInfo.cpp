/*
 * Fills the index table from quote answers and sets up the plain table that attaches itself to a
 * view. BuildLayout defines the rows, OnCommData picks the quote body out of each kind of answer
 * it handles, and Fill turns that body into cell texts. The row numbers tie these together: the
 * title table, the row enum and the split into two groups of eleven must stay in step. Live
 * answers are used only while no past day is shown, and history answers only while one is.
 */
#include "DrawRBasicInfo.h"

#include "RPanelRecords.h"
#include "ValueFormat.h"

#include <KxView.h>
#include <RequestBatch.h>

#include <MainDataManager.h>
#include <TradingSessions.h>

#include <cstdio>

namespace drawrbasicinfo {

// Two groups of 11: rows 0 to 10 form the first and 11 to 21 the second.
constexpr int kRows = 22;
constexpr int kFixedTextColor = 5;
constexpr int kUpColor = 9, kDownColor = 10, kLevelColor = 11;

struct IndexRow {
    const char* title;
    int valueColor;  // 0: by marker
};
// The position in this list is the row number used by IndexRowId. Rows 6 to 10 carry only a title;
// their value stands eleven rows further on, in an untitled row of the second group. The title in
// row 6, for example, belongs to the amount in row 17, and the one in row 10 to the count in row
// 21.
constexpr IndexRow kIndexRows[kRows] = {
    {"成交", 0},      {"涨跌", 0},      {"涨幅", 0},      {"总手", 0},      {"金额", 0},
    {"委比", 0},      {"委买手数", kUpColor}, {"委卖手数", kDownColor}, {"上涨家数", kUpColor},
    {"平盘家数", kLevelColor}, {"下跌家数", kDownColor}, {" 昨收", 0}, {" 开盘", 0}, {" 最高", 0},
    {" 最低", 0},     {" 振幅", kUpColor}, {" 委差", 0}, {"", kUpColor}, {"", kDownColor}, {"", kUpColor},
    {"", kLevelColor}, {"", kDownColor},
};

// The numbering jumps from 6 to 11 because rows 6 to 10 hold no value of their own.
enum IndexRowId : int {
    kLatest = 0, kChange, kChangePercent, kVolume, kAmount, kBidRatio, kBlankFirst = 6, kPrevClose = 11, kOpen,
    kHigh, kLow, kAmplitude, kBidDifference, kBuyAmount, kSellAmount, kRising, kUnchanged, kFalling,
};

// A history answer has a 4-byte day, a 4-byte reference price and then the quote body; the index
// answers have the body already at 16.
constexpr size_t kHistoryDayOffset = 16;
constexpr size_t kHistoryReferenceOffset = 20;
constexpr size_t kHistoryBodyOffset = 24;
constexpr size_t kIndexAnswerBodyOffset = 16;
constexpr size_t kQuoteEntryHead = 32;

// Zero reads as "--". Other counts get a leading space and fill at least three places to the left:
// 5 becomes " 5 " and 123 becomes " 123".
std::string CountText(int count)
{
    char text[32];
    if (count != 0)
        std::snprintf(text, sizeof text, "% -3d", count);
    else
        std::snprintf(text, sizeof text, " %s ", "--");
    return text;
}

}  // namespace drawrbasicinfo

// ---------------------------------------------------------------- CDrawRBasicInfo

IMPLEMENT_SERIAL(CDrawRBasicInfo, CDrawRTable, 0)

CDrawRBasicInfo::CDrawRBasicInfo() = default;

int CDrawRBasicInfo::Attach(CKxView* view, BOOL)
{
    if (!view)
        return 0;
    SetView(view);
    view->RegisterObject(this);
    return 1;
}

// ---------------------------------------------------------------- CDrawRIndexBasicInfo

CDrawRIndexBasicInfo::CDrawRIndexBasicInfo(const RECT& rect) : CDrawRTable(rect)
{
    RemoveFlags(kTableLeftLine | kTableRightLine);
    AddFlags(kTableRowTitles | kTableRowsFromDefinitions | kTableTopLine | kTableBottomLine);
    // A non-null mark, not the address of an object; it must never be dereferenced.
    SetData(reinterpret_cast<void*>(intptr_t(1)));
    SetName("[大盘-右小图基本信息]");
}

int CDrawRIndexBasicInfo::BuildLayout(CKxView* view)
{
    using namespace drawrbasicinfo;
    const COLORREF* fixedText = SettingColor(kFixedTextColor);
    CellDefinitions columns(1);
    columns[0].Init(0, "", CellDefinition::kFill | CellDefinition::kValueCell, DT_CENTER, fixedText, nullptr, 0);
    CellDefinitions rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        uint16_t flags = CellDefinition::kEqualShare | CellDefinition::kValueCell;
        if (i == kChange)
            flags |= CellDefinition::kLeadingArrow;
        // A colour of 0 in the row list passes null below instead of a fixed value colour, which
        // leaves the choice to the marker of the text.
        const IndexRow& row = kIndexRows[i];
        rows[size_t(i)].Init(0, row.title, flags, DT_RIGHT, fixedText,
                             row.valueColor ? SettingColor(row.valueColor) : nullptr, 0);
    }
    m_rowsInUse = kRows;
    return SetTableLayout(0, 1, kRows / 2, 2, SettingFont(2003), 6, 1, 1, SettingColor(17), SettingColor(18), columns,
                          rows, view);
}

// Writes all rows in one pass. A missing stock or data manager leaves the cells as they were.
void CDrawRIndexBasicInfo::Fill(const IndexQuoteBody& quote, int32_t reference, CKxView* view)
{
    using namespace drawrbasicinfo;
    const StockCodeInfo* stock = GetStock();
    if (!stock || !GetMainDataManager(view))
        return;
    // Live answers pass 0 and so use the stock's previous close; a history answer brings its own
    // reference, with the same fallback when that is below 1.
    const int32_t r = reference >= 1 ? reference : stock->prevClose;
    const int p = GetStockPriceUnit(&stock->code);
    const int16_t d = int16_t(GetCodeDecimals(&stock->code));
    const auto put = [this](int row, const std::string& text) { SetCellText(0, row, text); };

    put(kLatest, FormatIntValueText(quote.latest, r, p, d, 0));
    // Without a latest price the difference would be the whole reference taken negative, so both
    // change rows show the empty text.
    if (quote.latest > 0) {
        put(kChange, FormatIntValueText(quote.latest - r, 0, p, d, 0));
        // The reference stands in the place of the unit, hence the test for zero: latest 3060
        // against 3000 gives 60 * 100 / 3000, which is 2 percent. Working in double keeps the
        // factor 100 from overflowing an int.
        put(kChangePercent, r != 0 ? FormatValueText((double(quote.latest) - r) * 100.0, 0, r, d, kValuePercent)
                                   : GetEmptyValueText());
    } else {
        put(kChange, GetEmptyValueText());
        put(kChangePercent, GetEmptyValueText());
    }
    put(kVolume, IndexVolumeText(quote.volume));
    put(kAmount, IndexAmountText(quote.amount));
    // Signed 64-bit copies let the difference go below zero and leave room for the factor 10000.
    const int64_t buy = quote.buyAmount, sell = quote.sellAmount;
    // Hundredths of a percent, shown with unit 100: buy 300 and sell 200 give 100 * 10000 / 500 =
    // 2000, or 20.00. Equal sides, and no amounts at all, show the empty text.
    put(kBidRatio, buy + sell != 0 && buy - sell != 0
                       ? FormatIntValueText(int((buy - sell) * 10000 / (buy + sell)), 0, 100, 2, kValuePercent)
                       : GetEmptyValueText());
    // The loop also blanks row 11, so the previous close has to be written after it.
    for (int row = kBlankFirst; row <= kPrevClose; ++row)
        put(row, " ");
    put(kPrevClose, FormatIntValueText(r, r, p, d, 0));
    put(kOpen, FormatIntValueText(quote.open, r, p, d, 0));
    put(kHigh, FormatIntValueText(quote.high, r, p, d, 0));
    put(kLow, FormatIntValueText(quote.low, r, p, d, 0));
    // The day's range relative to the reference: high 3060, low 2970 and reference 3000 give 3
    // percent.
    put(kAmplitude, r > 0 ? FormatValueText((double(quote.high) - quote.low) * 100.0, 0, r, 2, kValuePercent)
                          : GetEmptyValueText());
    put(kBidDifference, FormatIntValueText(int(buy - sell), 0, 1, 0, 0));
    put(kBuyAmount, FormatUIntValueText(quote.buyAmount, 0, 1, 0, 0));
    put(kSellAmount, FormatUIntValueText(quote.sellAmount, 0, 1, 0, 0));
    const int total = quote.totalCountOverride != 0 ? quote.totalCountOverride : quote.totalCount;
    put(kRising, CountText(quote.risingCount));
    put(kFalling, CountText(quote.fallingCount));
    // The unchanged count is what remains of the total. The floor covers counts that do not add
    // up: 60 rising and 45 falling out of 100 would give -5 and are shown as none.
    put(kUnchanged, CountText(std::max(0, total - quote.risingCount - quote.fallingCount)));
}

void CDrawRIndexBasicInfo::OnCommData(const CommNotify* notify, CKxView* view)
{
    using namespace drawrbasicinfo;
    const AnswerPacket packet = AcceptedAnswer(notify);
    if (packet.Empty())
        return;
    IndexQuoteBody quote{};
    if (IsReplyType(packet.Bytes(), packet.Length(), 0)) {
        // The pointer to the found entry is turned back into an offset, so that Read can refuse a
        // body reaching past the end of the packet.
        const uint8_t* entry = nullptr;
        if (IsPastDay() || FindStockEntryVar(packet.Bytes(), packet.Length(), &entry, nullptr, nullptr, 0) < 0 ||
            !packet.Read(size_t(entry - packet.Bytes()) + kQuoteEntryHead, quote))
            return;
        Fill(quote, 0, view);
        // This branch repaints only while GetState is non-zero; the answers handled further down
        // repaint without that test.
        if (GetState())
            RedrawTable(view);
        return;
    }
    if (!IsOwnStockReply(packet.Bytes(), packet.Length(), nullptr))
        return;
    const uint16_t type = packet.Type();
    if (type == 0x0201) {
        if (IsPastDay())
            return;
        const StockCode own = GetStock()->code;
        bool found = false;
        // The visitor returns true to go on to the next entry and false to stop at the own one. An
        // own entry too short for a body leaves found false.
        const bool complete = WalkQuoteEntries(packet, [&](const QuoteEntry& entry) {
            if (!(entry.code == own))
                return true;
            found = packet.Read(entry.offset + kQuoteEntryHead, quote);
            return false;
        });
        if (!complete)
            return;
        if (found)
            Fill(quote, 0, view);
    } else if (type == 0x0304 || type == 0x0309) {
        uint32_t day = 0;
        int32_t reference = 0;
        // The reads and tests run left to right, so the day is compared only once it has been
        // read, and an answer for another day or one cut short changes no cell.
        if (!IsPastDay() || !packet.Read(kHistoryDayOffset, day) || IsOtherHistoryDay(view, day) ||
            !packet.Read(kHistoryReferenceOffset, reference) || !packet.Read(kHistoryBodyOffset, quote))
            return;
        Fill(quote, reference, view);
    } else if (type >= 0x0702 && type <= 0x0706) {
        if (IsPastDay() || !packet.Read(kIndexAnswerBodyOffset, quote))
            return;
        Fill(quote, 0, view);
    }
    // Own-stock answers of other types also get here and repaint the cells unchanged.
    RedrawTable(view);
}
