// The star-field page: a market of thirty securities requested in one
// packet, its reply and pushes turned into stars, the selection with the
// right panel's requests, the cursor keys, the tips, the axis commands, the
// text export and the picture the figure paints.
#include "KLineDataFixture.h"

#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CompressedPacket.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>

#include <CutStarField.h>
#include <DrawTStarField.h>
#include <FigureTestSupport.h>
#include <HoverTip.h>
#include <ManualCommTimers.h>
#include <PublicData.h>
#include <StarFieldRequest.h>
#include <StarIcons.h>
#include <TestMarkets.h>
#include <TradingSessions.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

using namespace std::chrono_literals;

namespace kxstartest {
namespace {

using kxklinetest::QuotePush;
using kxklinetest::SentBatch;

constexpr uint16_t kMarket = 0x1101;
constexpr int kStocks = 30;
constexpr uint32_t kLastBit = 0x8;  // the quote record's last price
constexpr RECT kPage{0, 0, 820, 560};

std::string CodeText(int i)
{
    // Two digits keep the code at six characters, which holds while i stays below 100.
    return kx::Format("6000%02d", i);
}

// Thirty securities 5.00 ... 34.00 at the previous close, moving between
// -9.5 % and +9.5 %; 600028 falls 14 % and 600029 rises 15 %, beyond the cap.
int32_t PrevClose(int i)
{
    return 5000 + 1000 * i;
}

int32_t LastPrice(int i)
{
    // For i = 5, 265 % 190 is 75, giving -2.0 %; the previous close 10000 becomes 9800. Codes
    // ending in 0 stay unchanged, so falling, flat and rising stars all occur.
    double change = (i % 10 == 0) ? 0.0 : ((i * 53) % 190 - 95) / 10.0;
    if (i == 28 || i == 29)
        change = i == 28 ? -14.0 : 15.0;
    // The cast truncates, so adding 0.5 rounds these positive prices to the nearest unit.
    return int32_t(PrevClose(i) * (1 + change / 100) + 0.5);
}

void InstallMarket()
{
    // The securities hold bare pointers into these strings, so the vector is static and outlives
    // the call. Calling again clears it, which is why SetUp releases the markets first.
    static std::vector<std::string> texts;
    texts.clear();
    for (int i = 0; i < kStocks; ++i) {
        texts.push_back(CodeText(i));
        texts.push_back(kx::Format("示例%02d", i));
    }
    // Filled in a second loop, after texts has its final size: growing texts later could move the
    // strings and leave the c_str pointers dangling.
    std::vector<kxtest::TestSecurity> securities;
    for (int i = 0; i < kStocks; ++i)
        securities.push_back({kMarket, texts[size_t(2 * i)].c_str(), texts[size_t(2 * i + 1)].c_str(), "",
                              PrevClose(i)});
    // The index has type 0x1100, not kMarket, so it belongs to the same market record but not to
    // the page's thirty stocks.
    securities.push_back({0x1100, "1A0001", "上证指数", "", 3000000});
    kxtest::AddTestMarket(0x1100, "上海", 1000, securities);
    MarketRecord* market = GetMarketInfo(0x1100);
    // Entry 1 serves type 0x1101; its display name is what the figure's title and the export's
    // category line show.
    market->subMarkets[1].decimals = 2;
    kx::CopyTruncated(market->displayNames[1], sizeof market->displayNames[1], "上证A股");
}

StockCodeInfo* Listed(const std::string& code, uint16_t type = kMarket)
{
    // Zeroed first, so the bytes after the copied code stay 0. The copy has no length check: the
    // code must fit the field.
    StockCode wanted{};
    wanted.marketType = type;
    std::memcpy(wanted.code, code.data(), code.size());
    return GetStock(&wanted, false);
}

std::string FieldName(int id)
{
    static const std::map<int, std::string> names = {{10049, "现价"},     {10057, "涨幅%"},
                                                     {11151, "总股本(万)"}, {11155, "流通B股"},
                                                     {11157, "流通A股"}};
    const auto found = names.find(id);
    // Ids outside the table give 无. The export test finds these names in its axis lines.
    return found != names.end() ? found->second : "无";
}

template <typename T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
    // Copies the value as it lies in memory, so T must be trivially copyable and have the packet's
    // own layout.
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// A 0x0202 reply of records holding the last price only.
std::vector<uint8_t> StarReply(uint32_t requester, const std::vector<std::pair<StockCode, int32_t>>& quotes)
{
    std::vector<uint8_t> bytes;
    PacketHeader header{};
    header.type = 0x0202;
    // The cut takes a table only if this is its own requester key, so the tests can also build
    // replies it must ignore.
    header.requester = requester;
    Append(bytes, header);
    Append(bytes, kLastBit);
    Append(bytes, uint32_t{0});
    // The byte length of the records: a StockCode of 8 bytes and a price of 4, so thirty quotes
    // give 360.
    Append(bytes, uint32_t(quotes.size() * 12));
    for (const auto& [code, last] : quotes) {
        Append(bytes, code);
        Append(bytes, last);
    }
    return bytes;
}

std::vector<std::pair<StockCode, int32_t>> MarketQuotes()
{
    std::vector<std::pair<StockCode, int32_t>> quotes;
    // Listed is dereferenced unchecked, so the market must be installed before this runs.
    for (int i = 0; i < kStocks; ++i)
        quotes.emplace_back(Listed(CodeText(i))->code, LastPrice(i));
    return quotes;
}

PageItem MarketCategory(uint16_t type = kMarket)
{
    PageItem item{};
    item.value0 = 114;
    item.value1 = 0x8100;
    // The market type decides which securities the page covers; the export test passes one that
    // has none.
    item.code.marketType = type;
    return item;
}

// The right panel asks for the selected stock's table: one 0x0201 packet.
class FakePanel : public CCutBase {
public:
    FakePanel() : CCutBase(RECT{}) {}
    PacketBuffer MakeRequest(int, int16_t* length, int type, LPARAM, PacketArray*, LengthArray*) override
    {
        // Kept so a test can check with which type the cut asked the panel.
        reasons.push_back(type);
        PacketBuffer packet(new uint8_t[16]());
        // The packet type is stored low byte first, so 01 02 reads as 0x0201.
        packet[0] = 0x01;
        packet[1] = 0x02;
        *length = 16;
        return packet;
    }
    std::vector<int> reasons;
};

// Gives the cut a right panel to ask and keeps the last hover tip it sends to the page.
class StarPage : public kxklinetest::RecordingPage {
public:
    StarPage() : RecordingPage(kPage.right, kPage.bottom) {}
    CCutBase* GetRightPanelManager() override { return &panel; }
    int ExecuteCommand(UINT command, CKxBase* sender, void* data) override
    {
        if (command == 30220 && data)
            tip = *static_cast<const OpenPageRequest*>(data);
        return RecordingPage::ExecuteCommand(command, sender, data);
    }
    FakePanel panel;
    OpenPageRequest tip;
};

// Holds a page, its data manager and one star-field cut, with the sending side replaced by a
// recorder. A test usually calls MakeCut, then RequestData, then Settle to let the batch go out,
// Deliver to hand in a reply, and Stars or StarOf to look at the result.
class StarFieldCutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = AfxGetApp();
        if (!app) {
            ownApp = std::make_unique<CWinApp>("Quillon");
            app = ownApp.get();
        }
        profile = ::testing::TempDir() + "star-cut.ini";
        std::remove(profile.c_str());
        oldProfile = app->m_pszProfileName;
        app->m_pszProfileName = strdup(profile.c_str());
        // Must come before the cut is made, since the cut takes its axes from the profile. One key
        // per section also lets the default candidates be filled in.
        SetAxes(10049, 10057);

        // Old securities go first, because InstallMarket clears the strings they may point to.
        ReleaseAllMarkets();
        InstallMarket();
        RegisterStarFieldCut(&FieldName);
        page = std::make_unique<StarPage>();
        manager = std::make_unique<CMainDataManager>();
        page->SetDataManager(manager.get());
        // Records each batch split into its packets and reports the full length as sent, so
        // nothing leaves the process. The lambda captures the fixture, so TearDown has to put the
        // previous sender back.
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

    void TearDown() override
    {
        // The page refers to the cut by raw pointer, so it lets go before the cut is destroyed.
        page->SetMainObject(nullptr);
        page->ClearObjectLists();
        cut.reset();
        // Batches still pending go to the recorder here, before the sender is restored and the
        // page is gone.
        Settle();
        SetServerRequestSender(previousSender);
        // The page holds a plain pointer to the manager, so it is destroyed first. The markets
        // follow after both, since the stars and the page refer to their securities.
        page.reset();
        manager.reset();
        ReleaseAllMarkets();
        std::free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = oldProfile;
        std::remove(profile.c_str());
    }

    void SetAxes(int x, int y)
    {
        WriteProfileIntTo("星空图X", "Current", x, profile.c_str());
        WriteProfileIntTo("星空图Y", "Current", y, profile.c_str());
    }

    // The region as the page view makes it for the page item, laid out on the page.
    CCutStarField& MakeCut(const PageItem& item, const StockCodeInfo* stock)
    {
        // Lets go of the cut from an earlier call in the same test, as the export test makes two.
        page->SetMainObject(nullptr);
        page->ClearObjectLists();
        cut.reset();
        page->SetPageItem(&item);
        CutFactory factory = GetCutFactory(kCutStarField);
        // The factory returns the base type; the cast holds because SetUp registered the
        // star-field cut under this id.
        cut.reset(static_cast<CCutStarField*>(factory(stock, page.get())));
        cut->Attach(page.get(), TRUE);
        page->SetMainObject(cut.get());
        cut->MoveTo(&kPage, page.get());
        // Flushes requests made while attaching and laying out, so that a later sent.clear()
        // leaves a clean start.
        Settle();
        return *cut;
    }

    void Settle()
    {
        // Requests are collected and sent from the message loop, so sent shows them only after
        // this. The wait ends after two seconds at the latest; the result is not checked here, and
        // a late batch shows up in the caller's expectations.
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
    }

    void Deliver(const std::vector<uint8_t>& packet)
    {
        // The block has exactly the packet's size, so a memory checker can catch a read past its
        // end. It is freed on return, so the cut must have taken what it needs by then.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[packet.size()]);
        std::memcpy(exact.get(), packet.data(), packet.size());
        CommNotify notify{};
        notify.size = 36;
        notify.kind = kNotifyReceived;
        notify.event = kEventComplete;
        // Equal lengths mark the packet as having arrived whole, in a single notification.
        notify.totalLength = notify.currentLength = int32_t(packet.size());
        notify.data = exact.get();
        page->DeliverCommData(&notify);
    }

    // The batch of the cut's own request.
    const SentBatch* StarRequest()
    {
        // Searches from the newest batch back. The pointer refers into sent and dies when that
        // vector grows or is cleared.
        for (auto batch = sent.rbegin(); batch != sent.rend(); ++batch)
            if (batch->Has(0x0202))
                return &*batch;
        return nullptr;
    }

    std::vector<const StarRecord*> Stars() const
    {
        int32_t count = 0;
        // The pointers lead into the cut's own array, which a push may re-sort. Call Stars or
        // StarOf again after each delivery instead of keeping old results.
        const StarRecord* stars = cut->GetStars(&count);
        std::vector<const StarRecord*> list;
        for (int32_t i = 0; i < count; ++i)
            list.push_back(&stars[i]);
        return list;
    }

    const StarRecord* StarOf(const std::string& code) const
    {
        // Returns null for a code without a star; many callers dereference the result directly and
        // rely on a loaded market.
        for (const StarRecord* star : Stars())
            if (star->stock && star->stock->code.GetCodeString() == code)
                return star;
        return nullptr;
    }

    // A market page answered by the server.
    CCutStarField& LoadedMarket(const char* own = "600005")
    {
        MakeCut(MarketCategory(), Listed(own));
        cut->RequestData();
        Settle();
        // The reply has to carry the key of the cut just made, or it would be ignored.
        Deliver(StarReply(cut->GetRequesterKey(), MarketQuotes()));
        Settle();
        return *cut;
    }

    std::unique_ptr<CWinApp> ownApp;
    CWinApp* app = nullptr;
    std::string profile;
    const char* oldProfile = nullptr;
    std::unique_ptr<StarPage> page;
    std::unique_ptr<CMainDataManager> manager;
    // The page keeps raw pointers to this and to the manager, hence the fixed order in TearDown.
    std::unique_ptr<CCutStarField> cut;
    std::vector<SentBatch> sent;
    ServerRequestSender previousSender;
};

TEST_F(StarFieldCutTest, AMarketIsAskedForInOnePacketAndItsReplyBecomesSortedStars)
{
    MakeCut(MarketCategory(), Listed("600005"));
    EXPECT_EQ(cut->GetName(), "[星空图]");
    // The index is listed in the same market but has another type, so the count is thirty and not
    // thirty-one.
    EXPECT_EQ(cut->GetStockList().size(), size_t(kStocks));
    EXPECT_EQ(cut->GetFigure()->GetTitleText(), "上证A股");
    sent.clear();
    cut->RequestData();
    Settle();
    const SentBatch* batch = StarRequest();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->flags, 2u);
    const std::vector<uint8_t>& request = *batch->Find(0x0202);
    // Thirty codes of 8 bytes would need 240 bytes; the packet stays at 44 because it names the
    // category instead of listing its stocks.
    ASSERT_EQ(request.size(), 44u);
    StarFieldRequest fixed{};
    std::memcpy(&fixed, request.data(), sizeof fixed);
    EXPECT_EQ(fixed.header.requester, cut->GetRequesterKey());
    EXPECT_EQ(fixed.option, kStarFieldMarket);
    EXPECT_EQ(fixed.category, kMarket);
    // Bit 8 asks for the last price, the same bit StarReply sets.
    EXPECT_EQ(fixed.mask1 & 8u, 8u);

    // Another requester's quote table (a report's) changes nothing.
    Deliver(StarReply(cut->GetRequesterKey() + 1, MarketQuotes()));
    EXPECT_TRUE(Stars().empty());

    // The index and a security of another class get no star.
    auto quotes = MarketQuotes();
    quotes.emplace_back(Listed("1A0001", 0x1100)->code, 3000000);
    StockCode foreign{};
    foreign.marketType = 0x2101;
    std::memcpy(foreign.code, "000700", 6);
    // Placed among the wanted records, so the cut must match quotes by code: counting by position
    // would shift each one after it.
    quotes.insert(quotes.begin() + 3, {foreign, 1000});
    sent.clear();
    // Cleared so that the stock change checked below can only come from this reply.
    page->changed.clear();
    Deliver(StarReply(cut->GetRequesterKey(), quotes));
    Settle();
    const auto stars = Stars();
    ASSERT_EQ(stars.size(), size_t(kStocks));
    for (size_t i = 1; i < stars.size(); ++i) {
        const double previous = stars[i - 1]->xValue;  // the records are packed: read by value
        const double next = stars[i]->xValue;
        EXPECT_LE(previous, next) << i;
    }
    for (int i = 0; i < kStocks; ++i) {
        const StarRecord* star = StarOf(CodeText(i));
        ASSERT_NE(star, nullptr) << i;
        const int32_t last = LastPrice(i);
        // Class 1 is a fall, 2 unchanged and 0 a rise: 600005 went from 10000 to 9800 and gets 1,
        // 600000 gets 2. The unary plus makes an int copy, so no reference is bound to a packed
        // member.
        EXPECT_EQ(+star->colourClass, last < PrevClose(i) ? 1 : last == PrevClose(i) ? 2 : 0) << i;
        EXPECT_NEAR(star->xValue, last / 1000.0, 1e-9) << i;
        // The stock the cut was created with is the selected one.
        EXPECT_EQ(star->IsSelected(), i == 5) << i;
    }
    // The selected stock's data come from the linked right panel.
    ASSERT_FALSE(page->changed.empty());
    EXPECT_EQ(page->changed.back().GetCodeString(), "600005");
    ASSERT_FALSE(page->panel.reasons.empty());
    EXPECT_EQ(page->panel.reasons.back(), 40000);
    ASSERT_FALSE(sent.empty());
    // The panel's packet travels in its own batch, with other flags than the cut's request above.
    EXPECT_EQ(sent.back().flags, 1u);
    EXPECT_TRUE(sent.back().Has(0x0201));

    // A push moves one star and keeps the order.
    const StockCode moved = Listed("600003")->code;
    Deliver(QuotePush(moved, 100, 0, 0, 0, 40000, 0, 0));
    EXPECT_NEAR(StarOf("600003")->xValue, 40.0, 1e-9);
    // 600029 was rightmost at 39.10, so a price of 40.00 moves 600003 past it to the end of the
    // array.
    EXPECT_EQ(Stars().back(), StarOf("600003"));
}

TEST_F(StarFieldCutTest, CapitalFieldsNeedNoRequestAndAStockOutsideSelectsTheFirst)
{
    SetAxes(11157, 11151);
    MakeCut(MarketCategory(), Listed("1A0001", 0x1100));
    sent.clear();
    cut->RequestData();
    Settle();
    // Neither axis uses a price, so the stars appear straight away without a reply.
    EXPECT_EQ(StarRequest(), nullptr);
    const auto stars = Stars();
    ASSERT_EQ(stars.size(), size_t(kStocks));
    for (const StarRecord* star : stars)
        EXPECT_EQ(+star->colourClass, 0);
    // All stars on one X: the range is [x, x + 1] and they sit at the left edge.
    const CDrawTStarField& figure = *cut->GetFigure();
    // Equal values would give a range of width 0 to divide by. Widened by 1, each star lies at (x
    // - x) / 1 = 0, which is the plot's left edge plus the 8 pixel inset.
    EXPECT_DOUBLE_EQ(figure.GetScale().XMax(), figure.GetScale().XMin() + 1);
    EXPECT_EQ(figure.ValuesToPoint(stars[0]->xValue, stars[0]->yValue).x, figure.GetPlotRect().left + 8);
    const StarRecord* selected = nullptr;
    for (const StarRecord* star : stars)
        if (star->IsSelected())
            selected = star;
    ASSERT_NE(selected, nullptr);
    // The page's own stock is the index, which has no star here, so the selection falls to the
    // first listed stock.
    EXPECT_EQ(selected->stock->code.GetCodeString(), "600000");
}

TEST_F(StarFieldCutTest, AxisCommandsStoreTheFieldsAndAskAgain)
{
    MakeCut(MarketCategory(), Listed("600005"));
    sent.clear();
    EXPECT_EQ(cut->OnCommand(kStarPriceField, 0), 1);
    Settle();
    uint16_t x = 0;
    uint16_t y = 0;
    cut->GetAxisFields(&x, &y);
    // The command sets both axes: X was 10049 before and becomes 11157, while the price moves to
    // Y.
    EXPECT_EQ(x, 11157);
    EXPECT_EQ(y, 10049);
    EXPECT_EQ(GetProfileIntFrom("星空图Y", "Current", 0, profile.c_str()), 10049);
    EXPECT_NE(StarRequest(), nullptr);

    // A candidate holding 0 changes no field but still asks again.
    WriteProfileIntTo("星空图X", "29405", 0, profile.c_str());
    sent.clear();
    EXPECT_EQ(cut->OnCommand(29405, 0), 1);
    Settle();
    cut->GetAxisFields(&x, &y);
    // By default 29405 holds 11182. X staying at 11157 shows that the candidate is read from the
    // profile when the command arrives.
    EXPECT_EQ(x, 11157);
    EXPECT_NE(StarRequest(), nullptr);
    EXPECT_EQ(cut->OnCommand(29441, 0), 0);

    // The context menu over the plot only; its marks follow the fields.
    const CRect plot = cut->GetFigure()->GetPlotRect();
    EXPECT_EQ(cut->GetContextMenuId(plot.CenterPoint().x, plot.CenterPoint().y, 0), 26039);
    // Three pixels left of the plot there is no menu, and -1 says so.
    EXPECT_EQ(cut->GetContextMenuId(plot.left - 3, plot.top, 0), -1);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(26039));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(cut->PrepareContextMenu(popup), 1);
    EXPECT_EQ(popup->GetMenuState(kStarPriceField, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    // This command shares X = 11157 with the price command; Y = 10049 is what keeps it unmarked.
    EXPECT_EQ(popup->GetMenuState(kStarChangeField, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(StarFieldCutTest, KeysMoveTheCursorAndPickStars)
{
    LoadedMarket();
    const CRect plot = cut->GetFigure()->GetPlotRect();
    // The cursor moves within the plot less 8 pixels on each side, the same inset the stars are
    // placed in.
    const CRect inset(plot.left + 8, plot.top + 8, plot.right - 8, plot.bottom - 8);
    EXPECT_EQ(cut->OnKeyInput(36, 1, 0), 1);  // Home
    EXPECT_EQ(cut->GetCursorPoint().x, inset.left);
    {
        // Shift is held for this block only; the plain step after it must see the key released.
        const ScopedKeyState shift(VK_SHIFT, true);
        cut->OnKeyInput(39, 1, 0);
        EXPECT_EQ(cut->GetCursorPoint().x, inset.left + 80);
        // Twenty steps of 80 make 1600 pixels, more than the 820 pixel page, so the cursor must
        // stop at the right limit.
        for (int i = 0; i < 20; ++i)
            cut->OnKeyInput(39, 1, 0);
    }
    EXPECT_EQ(cut->GetCursorPoint().x, inset.right);
    cut->OnKeyInput(37, 1, 0);
    // Without Shift an arrow key moves one pixel.
    EXPECT_EQ(cut->GetCursorPoint().x, inset.right - 1);

    // Enter picks the star under the cursor: put the cursor on 600017's star.
    const StarRecord* target = StarOf("600017");
    const CPoint at = cut->GetFigure()->ValuesToPoint(target->xValue, target->yValue);
    cut->MoveCursor(at.x, at.y, page.get());
    EXPECT_EQ(cut->OnKeyInput(13, 1, 0), 1);
    EXPECT_TRUE(StarOf("600017")->IsSelected());
    EXPECT_FALSE(StarOf("600005")->IsSelected());
    EXPECT_EQ(cut->GetStock()->code.GetCodeString(), "600017");

    // Page Down steps to the next stock of the page's code list.
    const std::vector<StockCodeInfo*> codes = cut->GetStockList();
    page->SetCodeList(Listed("600017"), &codes, -1);
    EXPECT_EQ(cut->OnKeyInput(34, 1, 0), 1);
    // Order in the code list counts, not position on the plot: 600018 costs 20.907 and lies left
    // of 600017 at 23.012.
    EXPECT_EQ(cut->GetStock()->code.GetCodeString(), "600018");
    EXPECT_TRUE(StarOf("600018")->IsSelected());
    // Key 65 has no meaning for the cut, which returns 0 to leave it unhandled.
    EXPECT_EQ(cut->OnKeyInput(65, 1, 0), 0);
}

TEST_F(StarFieldCutTest, TipsNameTheStarsNearThePointAndADoubleClickPicksTheNearer)
{
    LoadedMarket();
    CDrawTStarField& figure = *cut->GetFigure();
    // 600029 rose 15 %: drawn on the capped top edge and found there.
    EXPECT_DOUBLE_EQ(figure.GetScale().YMax(), 11.1);
    const StarRecord* capped = StarOf("600029");
    const CRect plot = figure.GetPlotRect();
    // The rise of 15 % lies above the scale's top of 11.1, so the star is looked for at its own X
    // and at the top of the inset area.
    const CPoint edge(figure.ValuesToPoint(capped->xValue, 11.1).x, plot.top + 8);
    // Five pixels below the drawn place still counts as a hit.
    cut->HitTest(edge.x, edge.y + 5, page.get(), FALSE, 0);
    EXPECT_NE(cut->GetTip().address.find("代码:600029\r\n名称:示例29\r\n"), std::string::npos)
        << cut->GetTip().address;
    EXPECT_EQ(cut->GetValueTip()->m_text, cut->GetTip().valueTip);
    EXPECT_EQ(cut->GetTimeTip()->m_text, cut->GetTip().dateTip);
    EXPECT_EQ(cut->OnMouseHover(0, edge.x, edge.y, page.get(), 0), 1);
    // The hover reached the page as command 30220, where StarPage kept a copy.
    EXPECT_EQ(page->tip.title, "星空图");

    // Over an empty part of the plot only the values show.
    cut->HitTest(plot.left + 9, plot.top + 9, page.get(), FALSE, 0);
    // The upper left corner means a low price with a strong rise. The cheapest stock, 600000, is
    // unchanged, so no star lies near.
    EXPECT_TRUE(cut->GetTip().address.empty());
    EXPECT_FALSE(cut->GetTip().dateTip.empty());
    EXPECT_FALSE(cut->GetTip().valueTip.empty());
    EXPECT_EQ(cut->OnMouseMove(0, plot.left + 9, plot.top + 9, 0), 1);
    EXPECT_EQ(cut->GetValueTip()->GetState(), 1);

    // Between 600008 and 600009, closer to the latter.
    const StarRecord* a = StarOf("600008");
    const StarRecord* b = StarOf("600009");
    const CPoint pa = figure.ValuesToPoint(a->xValue, a->yValue);
    const CPoint pb = figure.ValuesToPoint(b->xValue, b->yValue);
    if (std::abs(pa.x - pb.x) < 8 && std::abs(pa.y - pb.y) < 8) {
        // The point lies two thirds of the way towards 600009. It is tried when the stars are less
        // than 8 pixels apart on both axes, so that both could be hit.
        EXPECT_EQ(cut->OnLButtonDblClk(0, (pa.x + 2 * pb.x) / 3, (pa.y + 2 * pb.y) / 3, 0), 1);
        EXPECT_TRUE(StarOf("600009")->IsSelected());
    }
    EXPECT_EQ(cut->OnLButtonDblClk(0, pb.x, pb.y, 0), 1);
    EXPECT_TRUE(StarOf("600009")->IsSelected());
    // Without a star in reach the double click is not handled.
    EXPECT_EQ(cut->OnLButtonDblClk(0, plot.left + 9, plot.top + 9, 0), 0);

    // A stock dropped on the page selects its star.
    struct {
        // The cut gets just the address of this object, so the order and types of its members must
        // match what it reads for kind 13.
        int32_t kind;
        void* view;
        const StockCodeInfo* stock;
    } drop{13, nullptr, Listed("600021")};
    EXPECT_EQ(cut->OnDragData(13, &drop), 1);
    EXPECT_TRUE(StarOf("600021")->IsSelected());
}

TEST_F(StarFieldCutTest, ExportWritesOneLinePerStarOrShowsTheEmptyBox)
{
    MakeCut(MarketCategory(0x110D), Listed("600005"));  // a market without securities
    std::vector<std::pair<std::string, std::string>> boxes;
    // Answers the message box at once, which would otherwise wait for a user, and keeps its text
    // and title.
    const KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
        boxes.emplace_back(request.text, request.title);
        return IDOK;
    });
    const std::string path = ::testing::TempDir() + "star-export.txt";
    EXPECT_EQ(cut->ExportToFile(path, 0, page.get()), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "没有任何星空图数据");
    EXPECT_EQ(boxes[0].second, "星空图");

    LoadedMarket();
    std::tm fixed{};
    fixed.tm_year = 2026 - 1900;
    // Months count from 0, so 11 is December. With tm_isdst at -1, mktime works out daylight
    // saving time itself.
    fixed.tm_mon = 11;
    fixed.tm_mday = 15;
    fixed.tm_hour = 9;
    fixed.tm_min = 45;
    fixed.tm_isdst = -1;
    const std::time_t when = std::mktime(&fixed);
    CCutStarField::ExportClock() = [when] { return when; };
    EXPECT_EQ(cut->ExportToFile(path, 0, page.get()), 1);
    // The clock is shared by all cuts, so the real one returns before an assertion below can end
    // the test early.
    CCutStarField::ExportClock() = [] { return std::time(nullptr); };
    std::string text;
    ASSERT_TRUE(kx::ReadWholeFile(path, text));
    const std::string header = "标    题:星空图数据文本导出文件\r\n导出时间:2026-12-15 Tuesday 09:45\r\n"
                               "分类名称:上证A股; 总:30个\r\n横轴(X) :现价\r\n纵轴(Y) :涨幅%\r\n\r\n"
                               "代码   \t名称   \t\t横轴数值\t纵轴数值\r\n";
    ASSERT_EQ(text.substr(0, header.size()), header);
    // The file follows the stars' order by X, so its first line is the cheapest stock: 600000 with
    // 5.00 and 0.00.
    const StarRecord* first = Stars().front();
    char line[128];
    std::snprintf(line, sizeof line, "%s\t%s\t%.2f\t%.2f\r\n", first->stock->code.GetCodeString().c_str(),
                  first->stock->GetName().c_str(), first->xValue, first->yValue);
    EXPECT_EQ(text.substr(header.size(), std::strlen(line)), line);
    size_t lines = 0;
    // Counts the line ends after the header. Stepping 2 past each match keeps the same pair from
    // being found again.
    for (size_t at = header.size(); (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    EXPECT_EQ(lines, size_t(kStocks));
    kx::DeleteFilePath(path);
}

// Thirty securities on 现价 and 涨幅%, one selected, the cross cursor on it and
// the tip the view shows for it.
TEST_F(StarFieldCutTest, Picture)
{
    LoadedMarket();
    CDrawTStarField& figure = *cut->GetFigure();
    const StarRecord* selected = StarOf("600005");
    const CPoint at = figure.ValuesToPoint(selected->xValue, selected->yValue);
    cut->HitTest(at.x, at.y, page.get(), FALSE, 0);
    cut->OnMouseMove(0, at.x, at.y, 0);

    kxfigtest::Canvas canvas(kPage.right, kPage.bottom, GetChartColorItem(4)->m_color);
    // Drawn from back to front: the plot and its stars, then the cut's cursor, then the two value
    // labels on top.
    figure.Draw(&canvas.dc, nullptr);
    cut->Draw(&canvas.dc, nullptr);
    cut->GetTimeTip()->Draw(&canvas.dc, nullptr);
    cut->GetValueTip()->Draw(&canvas.dc, nullptr);

    // Every star is drawn inside the plot; the selected one is framed.
    const CRect plot = figure.GetPlotRect();
    for (const StarRecord* star : Stars()) {
        CPoint origin;
        // The origin is the icon's top left corner, so its centre lies 8 pixels further right and
        // down.
        ASSERT_TRUE(StarIconOrigin(*star, plot, figure.GetScale().XMin(), figure.GetScale().XMax(),
                                   figure.GetScale().YMin(), figure.GetScale().YMax(), &origin));
        const CPoint centre(origin.x + 8, origin.y + 8);  // stars beyond the range sit on the edge
        EXPECT_TRUE(centre.x >= plot.left && centre.x <= plot.right && centre.y >= plot.top && centre.y <= plot.bottom);
    }
    CPoint origin;
    StarIconOrigin(*selected, plot, figure.GetScale().XMin(), figure.GetScale().XMax(), figure.GetScale().YMin(),
                   figure.GetScale().YMax(), &origin);
    // A pixel on the icon's left edge, which is yellow when the star is framed.
    EXPECT_EQ(canvas.At(origin.x, origin.y + 3), RGB(255, 255, 0));

    const std::string tip = cut->GetTip().address;
    ASSERT_FALSE(tip.empty());
    // The cut supplies the tip as text only, so the test paints a box for it beside the cursor.
    const CRect box(at.x + 14, at.y - 70, at.x + 150, at.y - 6);
    canvas.dc.FillSolidRect(&box, RGB(255, 255, 225));
    canvas.dc.Draw3dRect(&box, RGB(0, 0, 0), RGB(0, 0, 0));
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(RGB(0, 0, 0));
    int line = 0;
    for (size_t start = 0; start < tip.size(); ++line) {
        const size_t end = tip.find("\r\n", start);
        // If no line end follows, end is npos and substr takes the rest of the text.
        canvas.dc.TextOut(box.left + 4, box.top + 3 + line * 15, tip.substr(start, end - start));
        start = end == std::string::npos ? tip.size() : end + 2;
    }
    const std::string path = kx::GetProgramFolder() + "star-field.png";
    ASSERT_TRUE(KxSavePictureFile(canvas.Bitmap(), path.c_str(), KxPictureFormat::Png));
}

// Stands in for the page frame: received packets go to the page's region.
class StarReceiver : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        // Adds 1 for an accepted login and 0 for other kinds; the test waits for this count.
        logins += notify->kind == kNotifyLoginAccepted;
        // With no region set, received packets are dropped, which lets the test detach the cut
        // before closing.
        if (notify->kind == kNotifyReceived && region)
            region->OnCommData(notify, view);
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }
    std::atomic<int> logins{0};
    CCutStarField* region = nullptr;
    CKxView* view = nullptr;
};

std::string StarPacketBytes(const std::vector<uint8_t>& packet)
{
    // Built from a range and not a C string, so zero bytes inside the packet survive.
    return std::string(packet.begin(), packet.end());
}

// The page asks through the real communication library; a loopback quote
// server answers the 0x0202 request and then pushes a new price of one stock.
TEST_F(StarFieldCutTest, StarsThroughTheLibraryAndAPushMovesOne)
{
    // Prepared before the server starts, so its handler needs no market tables. Both are declared
    // ahead of the server and so outlive it.
    const auto quotes = MarketQuotes();
    const StockCode moved = Listed("600003")->code;
    std::mutex mutex;
    std::string starRequest;
    std::atomic<bool> push{false};
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        bool pushed = false;
        while (!done) {
            // Sent once, and not until the test has checked the first picture.
            if (push && !pushed) {
                c.sendFrame(StarPacketBytes(QuotePush(moved, 100, 0, 0, 0, 40000, 0, 0)));
                pushed = true;
            }
            // The short timeout brings the loop back to push and done about every 30 ms when
            // nothing arrives.
            auto frame = c.readFrame(30ms);
            if (!frame)
                continue;
            std::vector<uint8_t> payload(frame->begin(), frame->end());
            if (std::vector<uint8_t> expanded; ExpandCompressedPacket(payload.data(), payload.size(), expanded))
                payload = std::move(expanded);
            std::string request;
            ForEachSubPacket(payload.data(), int(payload.size()), [&](const uint8_t* sub, int length) {
                // Other packets, such as the panel's 0x0201, are left unanswered. The length check
                // covers the fields read later at offsets 4 and 28.
                if (length >= 32 && kx::ReadAt<uint16_t>(sub, 0) == 0x0202)
                    request.assign(reinterpret_cast<const char*>(sub), size_t(length));
            });
            if (request.empty())
                continue;
            {
                std::lock_guard lock(mutex);
                starRequest = request;
            }
            // The key is taken from the request at offset 4, so the cut recognises the reply as
            // its own.
            c.sendFrame(StarPacketBytes(StarReply(kx::ReadAt<uint32_t>(request.data(), 4), quotes)));
        }
    });
    // The settings must name the loopback port before the connections are opened.
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());
    {
        CCommDataManager connections;
        StarReceiver receiver;
        kxtest::CommRoutingWindow window(connections, receiver);
        ASSERT_EQ(connections.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false,
                                                    nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(connections.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The test drives the timers by hand, so it calls the timer procedure itself, with the
        // entry as timer id.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.logins == 1; }, 10000));
        // Replaces the fixture's recorder with real sending and keeps the recorder to put back. It
        // refers to connections, so it must be gone before they are.
        const ServerRequestSender capture = SetServerRequestSender([&](const void* packet, int length, int, int kind) {
            CCommConnection* connection = connections.FindLiveConnection(kind);
            return connection ? connection->SendData(packet, length) : 0;
        });

        MakeCut(MarketCategory(), Listed("600005"));
        receiver.region = cut.get();
        receiver.view = page.get();
        cut->RequestData();
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return Stars().size() == size_t(kStocks); }, 10000));
        {
            // The server's handler writes this string while the test runs, so it is read under the
            // lock.
            std::lock_guard lock(mutex);
            ASSERT_EQ(starRequest.size(), 44u);
            EXPECT_EQ(kx::ReadAt<uint16_t>(starRequest.data(), 28), kMarket);
        }
        EXPECT_TRUE(StarOf("600005")->IsSelected());

        // The stars are drawn where the figure maps them.
        kxfigtest::Canvas canvas(kPage.right, kPage.bottom, GetChartColorItem(4)->m_color);
        CDrawTStarField& figure = *cut->GetFigure();
        figure.Draw(&canvas.dc, nullptr);
        const CRect plot = figure.GetPlotRect();
        const auto drawnAt = [&](const StarRecord& star) {
            CPoint origin;
            StarIconOrigin(star, plot, figure.GetScale().XMin(), figure.GetScale().XMax(), figure.GetScale().YMin(),
                           figure.GetScale().YMax(), &origin);
            // Close to the icon's centre, so the pixel shows the star's own colour: 600003 rose
            // 6.4 %, from 8000 to 8512.
            return canvas.At(origin.x + 7, origin.y + 8);
        };
        EXPECT_EQ(drawnAt(*StarOf("600003")), RGB(255, 60, 60));  // up: red

        push = true;
        // 40000 / 1000 is exactly 40 in a double, so a plain comparison works. The star is looked
        // up anew on each round because the push re-sorts the array.
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return StarOf("600003")->xValue == 40.0; }, 5000));
        EXPECT_EQ(Stars().back(), StarOf("600003"));
        // The range follows the new highest price, up from 39.1.
        EXPECT_DOUBLE_EQ(figure.GetScale().XMax(), 40.0);

        // Order matters from here: the cut gets no more packets, the recorder takes over from the
        // sender that uses connections, the server's loop is told to end, and then the connections
        // close.
        receiver.region = nullptr;
        SetServerRequestSender(capture);
        done = true;
        connections.CloseAll();
    }
    // Done outside the block, when the connections that used the manual timers no longer exist.
    SetCommTimerService(nullptr);
}

}  // namespace
}  // namespace kxstartest
