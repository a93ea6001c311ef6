// The big-font quote panel: what it keeps of answers and pushes, its change
// line for a rise, an unchanged price and no price yet, its title, and its
// picture (big-quote.png).
#include "OuterMarkets.h"

#include <ChartTestPage.h>
#include <DrawRBigQuote.h>
#include <DrawRForexInfo.h>
#include <RequestBatch.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace rpaneltest;

// The floating quote window paints the panel on a light ground.
class QuoteWindow : public kxtest::ChartTestPage {
public:
    using kxtest::ChartTestPage::ChartTestPage;
    // Ignores the rectangle it is given and fills the whole client area.
    void FillBackground(CDC* dc, const RECT*) override
    {
        CRect area;
        GetClientArea(&area);
        dc->FillSolidRect(&area, RGB(236, 236, 228));
    }
};

// The page delivers notifications to the objects registered with it, so the panel is registered
// before a test sends anything. The panel is declared after the page and destroyed before it. The
// destructor therefore unregisters it first, or the page would keep a pointer to a dead object.
class BigQuote : public ::testing::Test {
protected:
    BigQuote()
    {
        page.SetDataManager(&DataManager());
        panel.SetView(&page);
        page.RegisterObject(&panel);
        const CRect rect(0, 0, 360, 240);
        panel.MoveTo(&rect, &page);
        panel.SetStockList(&share, 1, &page);
    }
    ~BigQuote() override { page.UnregisterObject(&panel); }

    void Deliver(const Answer& answer) { page.DeliverCommData(answer.Notify()); }
    // Replaces only the latest price in the sample quote, so a test can recognise by that number
    // which entry the panel took.
    static QuoteEntryBytes Entry(const StockCodeInfo& stock, int32_t latest)
    {
        StockQuoteBody body = SampleShareQuote();
        body.latest = latest;
        return {stock.code, SampleTrade("...."), BodyBytes(body)};
    }

    QuoteWindow page{360, 240};
    CDrawRBigQuote panel{CRect()};
    StockCodeInfo share = ShareRecord();
};

TEST_F(BigQuote, ChangeLineReadsUpOnlyForARise)
{
    // Drops the first character of the empty-value text, because the change line shows the text
    // without it.
    const std::string empty = GetEmptyValueText().substr(1);
    struct Case {
        int32_t latest;
        std::string text;
        COLORREF color;
    } cases[] = {
        {1025, "Up 0.25 On The Day", RGB(255, 0, 0)},
        {kSharePrevClose, "Down " + empty + " On The Day", RGB(0, 255, 0)},
        {0, "Down " + empty + " On The Day", RGB(0, 255, 0)},
        {990, "Down 0.10 On The Day", RGB(0, 255, 0)},
    };
    // The previous close is 1000, so 1025 reads 0.25 and 990 reads 0.10, without a minus sign. A
    // latest price of 0 means no price yet and must not read as a fall of 10.00. The same panel
    // takes all four answers in turn, so each one has to replace the text and colour of the last.
    for (const Case& c : cases) {
        Deliver(QuoteAnswer(share.code, {Entry(share, c.latest)}));
        COLORREF color = 0;
        EXPECT_EQ(panel.ChangeLineText(&color), c.text) << c.latest;
        EXPECT_EQ(color, c.color) << c.latest;
    }
}

TEST_F(BigQuote, AnswerListingThePanelsCodeSecondFillsFromTheSecondEntry)
{
    const StockCodeInfo other = RecordOf(0x1101, "600001");
    Deliver(QuoteAnswer(share.code, {Entry(other, 2222), Entry(share, 1033)}));
    // Offset 12 of the body is the latest price. 1033 and not 2222 shows that the entry is found
    // by its code and not by its position.
    EXPECT_EQ(panel.BodyValue(12), 1033);
    // Another security's answer, or one without the panel's entry, keeps the body.
    Deliver(QuoteAnswer(other.code, {Entry(share, 1044)}));
    // The code in the answer's head and the code of an entry must both be the panel's. 1044 fails
    // on the head and 1055 on the entry, so 1033 stays.
    Deliver(QuoteAnswer(share.code, {Entry(other, 1055)}));
    EXPECT_EQ(panel.BodyValue(12), 1033);
    // Pushes count their entries in 32 bits.
    Deliver(QuotePush({Entry(other, 1066), Entry(share, 1077)}));
    EXPECT_EQ(panel.BodyValue(12), 1077);
}

TEST_F(BigQuote, ATruncatedAnswerIsIgnored)
{
    Answer answer = QuoteAnswer(share.code, {Entry(share, 1088)});
    // Cuts four bytes off the only entry, so the body is incomplete. The panel must take nothing
    // from it, not even the latest price, which lies before the cut.
    answer.Bytes().resize(answer.Bytes().size() - 4);
    Answer cut(answer.Bytes());
    Deliver(cut);
    EXPECT_EQ(panel.BodyValue(12), 0);
}

TEST_F(BigQuote, TitleTakesSixteenBytesOfTheName)
{
    StockCodeInfo named = share;
    // Sixteen characters leave no room for a terminating zero in the bytes copied. The title has
    // to stop at P by length and must not run on into the pinyin text.
    std::memcpy(named.name, "ABCDEFGHIJKLMNOP", 16);
    std::memcpy(named.pinyin, "QRST", 4);
    panel.SetStockList(&named, 1, &page);
    EXPECT_EQ(panel.TitleText(), "600000  ABCDEFGHIJKLMNOP");
}

TEST_F(BigQuote, RequestAsksTheQuoteOfItsSecurityOnly)
{
    int16_t length = 0;
    const PacketBuffer packet = panel.MakeRequest(GetRequestSerial(), &length, 0, 0, nullptr, nullptr);
    ASSERT_EQ(length, 28);
    EXPECT_EQ(kx::ReadAt<uint16_t>(packet.get(), 0), 0x0201);
    EXPECT_EQ(kx::ReadAt<uint32_t>(packet.get(), 4), panel.GetRequesterKey());
    CDrawRBigQuote empty{CRect()};
    // A panel without a security has nothing to ask for. It returns null and sets the length to 0,
    // overwriting the 28 of the call before.
    EXPECT_EQ(empty.MakeRequest(GetRequestSerial(), &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(BigQuote, PictureShowsAForexPairWithItsBidAndAsk)
{
    const StockCodeInfo pair = OuterRecord(kForex, 10850);
    panel.SetStockList(&pair, 1, &page);
    // The fifth value, 10860, lies at offset 16 and is the price checked below. It is above the
    // 10850 the record was made with, so the picture must contain red.
    const ForexQuoteBody body{10841, 10872, 10830, 10861, 10860, 10862};
    Deliver(QuoteAnswer(pair.code, {{pair.code, TradeStateRecord{}, BodyBytes(body)}}));
    EXPECT_EQ(panel.BodyValue(16), 10860);
    // The picture is painted before the shot copies the window, otherwise the shot would miss the
    // new quote.
    page.RedrawObject(nullptr);
    const WindowShot shot(page.m_hWnd);
    ASSERT_TRUE(shot.Save("big-quote.png"));
    EXPECT_GT(shot.Count(CRect(0, 0, 360, 240), RGB(255, 0, 0)), 0) << "the rise in red";
    EXPECT_GT(shot.Count(CRect(0, 0, 360, 50), RGB(150, 150, 150)), 0) << "the grey title";
}

}  // namespace
