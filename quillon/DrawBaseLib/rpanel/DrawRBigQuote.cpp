/*
 * Paints one security in large type instead of table cells. OnCommData finds the entry of the own
 * stock in a quote answer and copies its body into a fixed buffer; Draw later reads the prices
 * from that buffer by offset and formats them against the stock's previous close. Nothing is
 * formatted in advance, so each paint works from the latest copied body and the current stock.
 * Positions are worked out from the top down, each line starting from the measured height of the
 * one before.
 */
#include "DrawRBigQuote.h"

#include <ChartDC.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <RequestBatch.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

namespace drawrbigquote {

constexpr uint32_t kBorderBits = 0x0F00;
constexpr int kBoldStyle = 2;
constexpr uint16_t kQuoteAnswerType = 0x0201;
// Where the 16-bit entry count stands in an answer of type 0x0201.
constexpr size_t kCountOffset = 16;
constexpr int kMargin = 10;

// Body offsets of the real-time quote.
constexpr size_t kOpen = 0, kHigh = 4, kLow = 8, kLatest = 12, kFirstPrice = 16, kSecondPrice = 20;

constexpr COLORREF kTitleColor = RGB(150, 150, 150);
constexpr COLORREF kLabelColor = RGB(100, 100, 100);
constexpr COLORREF kValueColor = RGB(0, 0, 0);
constexpr COLORREF kUpColor = RGB(255, 0, 0);
constexpr COLORREF kDownColor = RGB(0, 255, 0);

// The pair line: label, 4 letters to its value, 11 letters (less 10 pixels)
// to the second label, whose value is 4 letters further.
constexpr int kLabelLetters = 4;
constexpr int kPairLetters = 11;
constexpr int kValueRaise = 3;

}  // namespace drawrbigquote

// The fonts are made once and live as long as the object. Draw puts the old font back before it
// returns, so that no device context still holds one of them when they are destroyed.
CDrawRBigQuote::CDrawRBigQuote(const RECT& rect)
    : CDrawRTable(rect),
      m_titleFont(CPublicData::CreateFont("楷体_GB2312", 24, drawrbigquote::kBoldStyle)),
      m_priceFont(CPublicData::CreateFont("Arial Black", 22, 0)),
      m_secondPriceFont(CPublicData::CreateFont("Arial Black", 24, 0)),
      m_changeFont(CPublicData::CreateFont("Arial Black", 22, 0)),
      m_labelFont(CPublicData::CreateFont("楷体_GB2312", 20, drawrbigquote::kBoldStyle)),
      m_valueFont(CPublicData::CreateFont("Arial Black", 18, 0)),
      m_quoteBuffer(std::make_unique<std::array<uint8_t, kQuoteBufferSize>>())
{
    RemoveFlags(drawrbigquote::kBorderBits);
    AddFlags(kFlagUnlinked);
    // A paint before the first answer therefore reads every price as 0.
    m_quoteBuffer->fill(0);
}

CDrawRBigQuote::~CDrawRBigQuote() = default;

int CDrawRBigQuote::MoveTo(const RECT* rect, CKxView* view)
{
    // Goes past the table class to the plain drawing object, since this panel has no cells to lay
    // out.
    return CKxDrawObj::MoveTo(rect, view);
}

// Copies all records but shows only the first. Null records or a negative count change nothing; a
// count of 0 with a valid pointer empties the list and keeps the stock shown so far.
void CDrawRBigQuote::SetStockList(const StockCodeInfo* records, int count, CKxView* view)
{
    if (!records || count < 0)
        return;
    if (m_stocks.size() != size_t(count))
        m_stocks.assign(size_t(count), StockCodeInfo());
    for (int i = 0; i < count; ++i)
        m_stocks[size_t(i)].CopyFrom(&records[i]);
    if (count > 0)
        CKxDrawObj::SetStock(&records[0]);
    RedrawTable(view);
}

PacketBuffer CDrawRBigQuote::MakeRequest(int serial, int16_t* length, int, LPARAM extra, PacketArray*, LengthArray*)
{
    // Asks for the same type that OnCommData accepts as a direct answer.
    return MakeCodeRequest(drawrbigquote::kQuoteAnswerType, serial, length, extra);
}

// The offset counts from the start of the quote body and is not checked here, so callers must pass
// one of the body offsets defined above.
int32_t CDrawRBigQuote::BodyValue(size_t offset) const
{
    return kx::ReadAt<int32_t>(m_quoteBuffer->data(), kBodyOffset + offset);
}

void CDrawRBigQuote::TakeBody(const uint8_t* body, size_t length)
{
    // A long body is cut at the end of the buffer. A short one replaces only its own bytes: 16
    // bytes renew open, high, low and latest, and the price pair at 16 and 20 keeps its earlier
    // values.
    std::memcpy(m_quoteBuffer->data() + kBodyOffset, body, std::min(length, kQuoteBufferSize - kBodyOffset));
}

void CDrawRBigQuote::OnCommData(const CommNotify* notify, CKxView* view)
{
    const AnswerPacket packet = CompleteAnswer(notify);
    const StockCodeInfo* stock = GetStock();
    // The stock test must come before the visitor below, which dereferences the stock for every
    // entry.
    if (packet.Empty() || !stock || !IsCurrentReply(packet.Bytes(), packet.Length()))
        return;
    // Returning true moves on to the next entry; false ends the walk once the own entry has been
    // copied.
    const auto takeOwnEntry = [&](const QuoteEntry& entry) {
        if (!(entry.code == stock->code))
            return true;
        TakeBody(packet.Bytes() + entry.offset + kBodyOffset, entry.bodyLength);
        return false;
    };
    // The two kinds of answer differ in the width of their entry count, 32 bits here and 16 bits
    // in the other branch, so the walk has to be told which one applies.
    if (IsReplyType(packet.Bytes(), packet.Length(), 0)) {
        WalkQuoteEntries(packet, takeOwnEntry, EntryCount::k32Bit);
    } else {
        uint16_t count = 0;
        if (!IsOwnStockReply(packet.Bytes(), packet.Length(), stock) || packet.Type() != drawrbigquote::kQuoteAnswerType ||
            !packet.Read(drawrbigquote::kCountOffset, count) || count == 0)
            return;
        WalkQuoteEntries(packet, takeOwnEntry);
    }
    RedrawTable(view);
}

// ---------------------------------------------------------------- painting
std::string CDrawRBigQuote::ValueText(int32_t value, int32_t reference) const
{
    // Needs a stock; Draw has made sure of one before any text is built. The cast is there because
    // GetStock is not a const method.
    const StockCodeInfo* stock = const_cast<CDrawRBigQuote*>(this)->GetStock();
    const std::string text = FormatIntValueText(value, reference, GetStockPriceUnit(&stock->code),
                                                int16_t(GetCodeDecimals(&stock->code)), 0);
    // Drops the first character of the formatted text. An empty text is returned as it is, because
    // substr(1) would throw on it.
    return text.empty() ? text : text.substr(1);
}

std::string CDrawRBigQuote::TitleText() const
{
    const StockCodeInfo* stock = const_cast<CDrawRBigQuote*>(this)->GetStock();
    if (!stock)
        return {};
    // The length is bounded by the array, as a name that fills it need not end in a zero byte.
    const std::string name(stock->name, strnlen(stock->name, sizeof stock->name));
    return stock->code.GetCodeString() + "  " + kx::Truncate(name, kTitleNameBytes);
}

// Builds the text and its colour from one comparison, so that they cannot disagree. A latest price
// of 1050 after a close of 1000 gives "Up" with a value of 50 price units; the colour pointer may
// be null.
std::string CDrawRBigQuote::ChangeLineText(COLORREF* color) const
{
    const StockCodeInfo* stock = const_cast<CDrawRBigQuote*>(this)->GetStock();
    const int32_t previousClose = stock ? stock->prevClose : 0;
    const int32_t latest = BodyValue(drawrbigquote::kLatest);
    const int32_t change = latest - previousClose;
    // With no latest price the difference would be the whole previous close, so the value is
    // formatted as 0 instead.
    const std::string value = ValueText(latest > 0 ? change : 0, 0);
    // An unchanged price reads as a fall.
    const bool up = change > 0;
    if (color)
        *color = up ? drawrbigquote::kUpColor : drawrbigquote::kDownColor;
    return (up ? "Up " : "Down ") + value + " On The Day";
}

// Needs a device context and a stock. The background mode and font are saved first and must be
// restored on each way out after that.
void CDrawRBigQuote::Draw(CChartDC* dc, const RECT* clip)
{
    (void)clip;
    using namespace drawrbigquote;
    const StockCodeInfo* stock = GetStock();
    if (!dc || !stock)
        return;
    const CRect r = m_rect;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(m_titleFont.get());
    const std::string title = TitleText();
    const int h1 = dc->GetTextExtent(title).cy;
    CRect titleArea(r.left + kMargin, r.top + kMargin, r.right - 2 * kMargin, r.bottom - kMargin);
    dc->SetTextColor(kTitleColor);
    dc->DrawText(title, &titleArea, DT_RIGHT | DT_SINGLELINE);
    // One and a half title heights plus two margins below the top: a title 20 high in a panel
    // starting at 0 puts the pair at 50.
    int y = r.top + kMargin + h1 + h1 / 2 + kMargin;
    if (!m_quoteBuffer || !GetMainDataManager(m_pView)) {
        // The title is already painted at this point; only the prices are left out.
        dc->SelectObject(oldFont);
        dc->SetBkMode(oldMode);
        return;
    }
    const int32_t previousClose = stock->prevClose;
    // The price pair, measured in the title font.
    const std::string first = ValueText(BodyValue(kFirstPrice), previousClose);
    const std::string second = ValueText(BodyValue(kSecondPrice), previousClose);
    const int w1 = dc->GetTextExtent(first).cx;
    const CSize secondSize = dc->GetTextExtent(second);
    // Centres both prices and a 10-pixel gap between left + 10 and right - 20. For a panel from 0
    // to 300 and two prices 60 wide, 140 pixels remain, so x is 10 + 70 = 80.
    const int x = r.left + kMargin + (r.right - 2 * kMargin - (r.left + kMargin) - w1 - secondSize.cx - kMargin) / 2;
    dc->SetTextColor(kValueColor);
    dc->SelectObject(m_priceFont.get());
    dc->TextOut(x, y, first);
    dc->SelectObject(m_secondPriceFont.get());
    // The slash goes into the gap, 2 pixels after the measured end of the first price.
    dc->TextOut(x + w1 + 2, y, "/");
    dc->TextOut(x + w1 + kMargin, y, second);
    y += secondSize.cy + kMargin;
    // The change line.
    dc->SelectObject(m_changeFont.get());
    COLORREF changeColor = 0;
    const std::string change = ChangeLineText(&changeColor);
    const int h3 = dc->GetTextExtent(change).cy;
    // Half a line is left free above the change text and, by the step after it, half a line below.
    y += h3 / 2;
    CRect changeArea(r.left + kMargin, y, r.right - kMargin, r.bottom - kMargin);
    dc->SetTextColor(changeColor);
    dc->DrawText(change, &changeArea, DT_CENTER | DT_SINGLELINE);
    y += h3 + h3 / 2 + kMargin;
    // Measured while the change font is still selected; this width is the column unit of both pair
    // lines, whatever fonts they select themselves.
    const CSize letter = dc->GetTextExtent("A");
    const CRect pairArea(r.left + kMargin, y, r.right - kMargin, r.bottom - kMargin);
    DrawPairLine(dc, y, pairArea, letter.cx, "最高", BodyValue(kHigh), "最低", BodyValue(kLow));
    y += letter.cy + kMargin;
    // The previous close comes from the stock record, the other three values from the quote body.
    DrawPairLine(dc, y, pairArea, letter.cx, "开盘", BodyValue(kOpen), "昨收", previousClose);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}

void CDrawRBigQuote::DrawPairLine(CDC* dc, int y, const RECT& area, int letterWidth, const char* label1,
                                  int32_t value1, const char* label2, int32_t value2) const
{
    using namespace drawrbigquote;
    const StockCodeInfo* stock = const_cast<CDrawRBigQuote*>(this)->GetStock();
    const int32_t reference = stock->prevClose;
    // Both pairs together take 22 letters less the 10 pixels. With letters 10 wide that is 210,
    // and in an area from 10 to 290 the line starts at 45; the second label follows at 145, and
    // the values stand at 85 and 185.
    const int width = 2 * letterWidth * (kLabelLetters + 7) - kMargin;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int secondX = x + kPairLetters * letterWidth - kMargin;
    // Each helper selects its own font and colour, so the calls below can come in any order. The
    // value font stays selected at the end, and Draw restores the old one.
    const auto label = [&](int at, const char* text) {
        dc->SelectObject(m_labelFont.get());
        dc->SetTextColor(kLabelColor);
        dc->TextOut(at, y, text);
    };
    const auto value = [&](int at, int32_t number) {
        dc->SelectObject(m_valueFont.get());
        dc->SetTextColor(kValueColor);
        // Values sit 3 pixels above the labels' y, as the two are painted in different fonts.
        dc->TextOut(at, y - kValueRaise, ValueText(number, reference));
    };
    label(x, label1);
    value(x + kLabelLetters * letterWidth, value1);
    label(secondX, label2);
    value(secondX + kLabelLetters * letterWidth, value2);
}
