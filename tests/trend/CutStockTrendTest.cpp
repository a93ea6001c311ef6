// The minute-trend region on a test page: its requests compared byte for
// byte, answers and pushes delivered as the page delivers them, the layout
// by indicator kind, and the whole chart painted into stock-minute-chart.png.
#include "StocksTestSupport.h"
#include "GuiTestSupport.h"
#include "TrendTestSupport.h"

#include <HoverTip.h>
#include <InfoPath.h>
#include <PublicData.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/ScreenCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace trendtest;

// The pixels of the column and the row through a point of a window picture.
std::vector<COLORREF> CrossPixels(CBitmap& picture, POINT point)
{
    BITMAP info{};
    picture.GetBitmap(&info);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&picture);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < info.bmHeight; ++y)
        pixels.push_back(dc.GetPixel(point.x, y));
    for (int x = 0; x < info.bmWidth; ++x)
        pixels.push_back(dc.GetPixel(x, point.y));
    dc.SelectObject(old);
    return pixels;
}

struct SentPacket {
    std::vector<uint8_t> bytes;
    uint16_t Type() const { return kx::ReadAt<uint16_t>(bytes.data(), 0); }
};

// The region on the test page with every combined packet it sends caught.
class StockTrendRegion : public TrendPageTest {
protected:
    void SetUp() override
    {
        TrendPageTest::SetUp();
        m_previousSender = SetServerRequestSender([this](const void* packet, int length, int, int) {
            const auto* bytes = static_cast<const uint8_t*>(packet);
            combined.push_back({std::vector<uint8_t>(bytes, bytes + length)});
            return 1;
        });
    }
    void TearDown() override
    {
        TrendPageTest::TearDown();
        SetServerRequestSender(m_previousSender);
    }

    // The sub-packets of the combined packets sent so far.
    std::vector<SentPacket> SubPackets()
    {
        KxPumpMessagesUntil([] { return !HasPendingRequestBatch(); }, 2000);
        std::vector<SentPacket> result;
        for (const SentPacket& sent : combined)
            ForEachSubPacket(sent.bytes.data(), int(sent.bytes.size()), [&](const uint8_t* sub, int length) {
                result.push_back({std::vector<uint8_t>(sub, sub + length)});
            });
        return result;
    }

    std::vector<SentPacket> combined;

private:
    ServerRequestSender m_previousSender;
};


TEST_F(StockTrendRegion, LiveSecurityAsksForItsMinutesAndLowerIndicator)
{
    struct Case {
        int32_t kind;
        StockCodeInfo stock;
        uint16_t lowerType;
    };
    // Open interest is a futures figure: an A share asks for none.
    const StockCodeInfo futures = Security(0x4101, "IF01", "股指连续");
    for (const Case& c : {Case{48, kAShare, 0}, Case{49, kAShare, 0x0303}, Case{51, futures, 0x060B},
                          Case{51, kAShare, 0}}) {
        combined.clear();
        Build(c.kind, c.stock);
        const std::vector<SentPacket> sent = SubPackets();
        // The region's packet leads its own; the code lists go around them.
        const auto own = std::find_if(sent.begin(), sent.end(), [](const SentPacket& p) { return p.Type() != 0x0A01; });
        ASSERT_NE(own, sent.end()) << c.kind;
        const std::vector<uint8_t>& main = own->bytes;
        ASSERT_EQ(main.size(), 28u);
        EXPECT_EQ(own->Type(), 0x0301);
        EXPECT_EQ(main[2], uint8_t(GetRequestSerial()));
        EXPECT_EQ(kx::ReadAt<uint32_t>(main.data(), 4), region->GetRequesterKey());
        EXPECT_EQ(kx::ReadAt<StockCode>(main.data(), 8), c.stock.code);
        EXPECT_EQ(kx::ReadAt<uint16_t>(main.data(), 16), 1);
        EXPECT_EQ(kx::ReadAt<StockCode>(main.data(), 20), c.stock.code);
        const bool hasLower = std::any_of(sent.begin(), sent.end(),
                                          [&](const SentPacket& p) { return c.lowerType && p.Type() == c.lowerType; });
        EXPECT_EQ(hasLower, c.lowerType != 0) << c.kind;
    }
}

// A page that says whether it is its frame's active view and a splitter's pane.
class SplitPanePage : public kxtest::ChartTestPage {
public:
    SplitPanePage() : kxtest::ChartTestPage(1024, 600) {}
    BOOL IsActiveView() override { return active; }
    BOOL IsInSplitter() const override { return split; }
    bool active = true;
    bool split = true;
};

// The price pane's title is highlighted only while its page is the active
// pane of a split page.
TEST_F(StockTrendRegion, ThePriceTitleIsHighlightedInTheActivePaneOfASplitPage)
{
    Build(48, kAShare);
    auto minutes = MinuteAnswer(RealisticMinutes(30));
    Deliver(minutes);
    SavePicture("stock-minute-highlight.png");  // the title's end bounds the highlight
    const CFigurePainter& painter = *region->Figure(CCutStockTrend::kPriceFigure)->GetPainter();
    SplitPanePage pane;
    const struct {
        bool active, split, highlighted;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        pane.active = c.active;
        pane.split = c.split;
        region->OnViewMessage(&pane, 0, 0);
        EXPECT_EQ((painter.m_dwStyle & kPainterHighlight) != 0, c.highlighted) << c.active << c.split;
    }
}

TEST_F(StockTrendRegion, FundViewAsksForItsDefaultLines)
{
    Build(52, kAShare);
    std::vector<SentPacket> lists;
    for (const SentPacket& packet : SubPackets())
        if (packet.Type() == 0x0306 || packet.Type() == 0x0308)
            lists.push_back(packet);
    ASSERT_EQ(lists.size(), 2u);
    const auto find = [&](uint16_t type) {
        return std::find_if(lists.begin(), lists.end(), [&](const SentPacket& p) { return p.Type() == type; })->bytes;
    };
    const std::vector<uint8_t> all = find(0x0306);
    ASSERT_EQ(all.size(), 44u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(all.data(), 28), 3);
    EXPECT_EQ(kx::ReadAt<uint16_t>(all.data(), 30), 1);
    EXPECT_EQ(kx::ReadAt<uint16_t>(all.data(), 32), 0);
    EXPECT_EQ(kx::ReadAt<int16_t>(all.data(), 34), 26);
    const std::vector<uint8_t> shown = find(0x0308);
    ASSERT_EQ(shown.size(), 44u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(shown.data(), 28), 4);
    const int16_t keys[] = {0, 26, -1, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kx::ReadAt<int16_t>(shown.data(), 30 + 2 * i), keys[i]) << i;
}

TEST_F(StockTrendRegion, MultiDayAsksOnlyForTheDaysItLacks)
{
    Build(48, kAShare, kTrendMultiDay);
    region->SetEarlierDays(2);
    region->SetWantToday(true);
    for (int day = 0; day < 3; ++day)
        region->LoadedDays().push_back(std::make_unique<DayBlock>());
    SubPackets();
    combined.clear();
    region->RequestData();
    std::vector<SentPacket> days;
    for (const SentPacket& packet : SubPackets())
        if (packet.Type() == 0x0304)
            days.push_back(packet);
    ASSERT_EQ(days.size(), 1u);
    ASSERT_EQ(days[0].bytes.size(), 40u);
    EXPECT_EQ(kx::ReadAt<int32_t>(days[0].bytes.data(), 28), 0);  // today
    EXPECT_EQ(region->LoadedDays().size(), 2u);

    // With one day loaded the missing earlier day is asked for as well.
    region->LoadedDays().pop_back();
    combined.clear();
    region->RequestData();
    std::vector<int32_t> offsets;
    for (const SentPacket& packet : SubPackets())
        if (packet.Type() == 0x0304)
            offsets.push_back(kx::ReadAt<int32_t>(packet.bytes.data(), 28));
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, -2}));
}

// The region's index of the day's news, in the form the information
// server answers it.
std::vector<uint8_t> InfoIndexAnswer()
{
    std::vector<uint8_t> bytes(420);
    Put<uint16_t>(bytes, 0, 0x0501);
    bytes[2] = uint8_t(GetRequestSerial());
    Put<StockCode>(bytes, 8, kAShare.code);
    const std::string key = JoinInfoKey(kTrendKeyFormat, "K", "V", "infopath.ini");
    std::memcpy(bytes.data() + 32, key.data(), std::min<size_t>(key.size(), 127));
    InfoRecord record{};
    record.SetInt32(3, 20241216);
    std::memcpy(record.TitleField(), "Title", 5);
    Put<int32_t>(bytes, 416, int32_t(sizeof record));
    const auto* raw = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), raw, raw + sizeof record);
    return bytes;
}

// Counts the news-index requests the page is asked to add.
class InfoCountingPage : public kxtest::ChartTestPage {
public:
    using ChartTestPage::ChartTestPage;
    int MakeInfoRequest(const StockCodeInfo*, int kind, PacketArray&, LengthArray&) override
    {
        infoRequests += kind == 96;
        return 0;
    }
    int infoRequests = 0;
};

TEST_F(StockTrendRegion, StaleAnswersAreIgnoredAndTheNewsIndexIsAskedForUntilItCame)
{
    auto counting = std::make_unique<InfoCountingPage>(1024, 600);
    InfoCountingPage& countingPage = *counting;
    page = std::move(counting);
    Build(48, kAShare);
    EXPECT_EQ(countingPage.infoRequests, 1);

    // An answer to the request before the last changes nothing.
    std::vector<uint8_t> stale = MinuteAnswer({{10100, 500}});
    stale[2] = uint8_t(GetRequestSerial() - 1);
    Deliver(stale);
    EXPECT_EQ(region->Series().filled, 0);

    // The index is taken before anything else and is asked for no more.
    std::vector<uint8_t> index = InfoIndexAnswer();
    Deliver(index);
    ASSERT_NE(region->GetSeriesData(), nullptr);
    EXPECT_EQ(static_cast<const InfoIndexList*>(region->GetSeriesData())->size(), 1u);
    EXPECT_EQ(region->Series().filled, 0);
    region->RequestData();
    EXPECT_EQ(countingPage.infoRequests, 1);
}

TEST_F(StockTrendRegion, FuturesSwitchToOpenInterestAndFundKindIsStoredAsPlain)
{
    Build(48, Security(0x4101, "IF01", "股指连续"));
    EXPECT_EQ(region->GetIndicatorKind(), 51);
    // The page type stays; the kind goes into the parameter word.
    EXPECT_EQ(page->GetPageItem()->value0, kMinutePageType);
    EXPECT_EQ(page->GetPageItem()->value1 & 0xFF, 51);
    region->SetIndicatorKind(52, false);
    EXPECT_EQ(region->GetIndicatorKind(), 48);
    EXPECT_EQ(page->GetPageItem()->value0, kMinutePageType);
    EXPECT_EQ(page->GetPageItem()->value1 & 0xFF, 48);
}

// The page shown again names its lower indicator in its parameter word, as
// "96;49" does (分析 → 买卖力道): the region shows that figure; a futures
// contract keeps its open interest.
TEST_F(StockTrendRegion, APageShownAgainShowsTheLowerIndicatorItNames)
{
    Build(50, kAShare);
    // As the page shows its item again.
    const auto showAgain = [this](int32_t parameter, const StockCodeInfo& stock) {
        PageItem item = *page->GetPageItem();
        item.value1 = parameter;
        page->SetPageItem(&item);
        region->ShowAgain(parameter, &stock);
    };
    showAgain(0x30000 | 49, kAShare);
    EXPECT_EQ(region->GetIndicatorKind(), 49);
    EXPECT_NE(region->Figure(CCutStockTrend::kForceFigure)->GetState(), 0);
    EXPECT_EQ(region->Figure(CCutStockTrend::kRatioFigure)->GetState(), 0);
    EXPECT_EQ(page->GetPageItem()->value0, kMinutePageType);
    EXPECT_EQ(page->GetPageItem()->value1, 0x30000 | 49) << "the parameter word's other bits stay";
    showAgain(48, kAShare);
    EXPECT_EQ(region->GetIndicatorKind(), 48);

    const StockCodeInfo futures = Security(0x4101, "IF01", "股指连续");
    Build(48, futures);
    showAgain(49, futures);
    EXPECT_EQ(region->GetIndicatorKind(), 51);
    // A stock after the contract, shown again or typed: its volume.
    showAgain(51, kAShare);
    EXPECT_EQ(region->GetIndicatorKind(), 48);
    EXPECT_EQ(page->GetPageItem()->value1 & 0xFF, 48);
    showAgain(51, futures);
    region->ChangeStock(&kAShare, &kAShare);
    EXPECT_EQ(region->GetIndicatorKind(), 48);
}

TEST_F(StockTrendRegion, AnswerAndPushFillTheSeriesAndTheFigures)
{
    Build(50, kAShare);
    std::vector<uint8_t> answer = MinuteAnswer({{10000, 1000}, {10050, 3000}, {10080, 6000}});
    Deliver(answer);
    const MinuteSeries& series = region->Series();
    ASSERT_EQ(series.SlotCount(), kSlots);
    EXPECT_EQ(series.filled, 3);
    EXPECT_EQ(series.Volumes()[1], 2000);
    // The formulas see the minutes as bars stamped with their time.
    ASSERT_GE(region->WorkRecords().size(), 3u);
    EXPECT_EQ(region->WorkRecords()[1].close, 10050);
    EXPECT_EQ(region->WorkRecords()[1].volume, 2000u);
    EXPECT_EQ(region->WorkRecords()[1].date % 10000, 931);
    EXPECT_EQ(region->DataSource().GetBarCount(), 3);
    ASSERT_NE(GetPublicData(), nullptr);
    EXPECT_EQ(GetPublicData()->m_dataSource.GetBarCount(), 3);
    EXPECT_EQ(region->GetValueAt(CCutStockTrend::kPriceFigure, 2, 0), 10080);
    EXPECT_EQ(region->GetValueAt(CCutStockTrend::kPriceFigure, 242, 0), 0);

    // Another object's answer changes nothing.
    std::vector<uint8_t> foreign = answer;
    Put<uint32_t>(foreign, 4, region->GetRequesterKey() + 1);
    Put<int32_t>(foreign, 156, 9000);
    Deliver(foreign);
    EXPECT_EQ(PriceAt(series, 0), 10000);

    // A compact push for slot 5: slots 3 and 4 repeat slot 2 without volume.
    std::vector<uint8_t> push(20 + 12 + 24);
    Put<uint16_t>(push, 0, 0x0A06);
    Put<int32_t>(push, 16, 1);
    Put<StockCode>(push, 20, kAShare.code);
    Put<int32_t>(push, 28, 1);
    Put<int16_t>(push, 32, 5);
    Put<int32_t>(push, 36, 10120);
    Put<uint32_t>(push, 40, 400);
    Deliver(push);
    EXPECT_EQ(series.filled, 6);
    EXPECT_EQ(PriceAt(series, 4), 10080);
    EXPECT_EQ(series.Volumes()[4], 0);
    EXPECT_EQ(PriceAt(series, 5), 10120);

    // The region's own 0x0302 refills the slots it has from cumulative volumes.
    std::vector<uint8_t> ownOverlayForm = MinuteAnswer({{10010, 500}, {10020, 400}, {10040, 900}});
    Put<uint16_t>(ownOverlayForm, 0, 0x0302);
    Deliver(ownOverlayForm);
    EXPECT_EQ(series.filled, 3);
    EXPECT_EQ(series.SlotCount(), kSlots);
    EXPECT_EQ(series.Volumes()[1], 0);  // below the sum: no volume, the sum kept
    EXPECT_EQ(series.Volumes()[2], 400);
    EXPECT_EQ(series.cumVolume, 900);
    ownOverlayForm.resize(ownOverlayForm.size() - 1);
    Put<int32_t>(ownOverlayForm, 156, 9990);
    Deliver(ownOverlayForm);
    EXPECT_EQ(PriceAt(series, 0), 10010);

    // A common push for slot 4: slot 3 repeats slot 2, slot 4 takes the
    // quote's latest price and the volume above the running sum.
    std::vector<uint8_t> common(20 + 32 + 256);
    Put<uint16_t>(common, 0, 0x0A01);
    Put<int32_t>(common, 16, 1);
    Put<StockCode>(common, 20, kAShare.code);
    Put<uint16_t>(common, 28, 4);
    Put<int32_t>(common, 20 + 44, 10100);
    Put<uint32_t>(common, 20 + 48, 1500);
    Put<uint32_t>(common, 20 + 56 + 4, 300);  // first bid volume
    Put<uint32_t>(common, 20 + 96 + 4, 200);  // first ask volume
    Deliver(common);
    EXPECT_EQ(series.filled, 5);
    EXPECT_EQ(PriceAt(series, 3), 10040);
    EXPECT_EQ(series.Volumes()[3], 0);
    EXPECT_EQ(PriceAt(series, 4), 10100);
    EXPECT_EQ(series.Volumes()[4], 600);
    EXPECT_EQ(series.BuyVolumes()[4], 300);
    EXPECT_EQ(series.SellVolumes()[4], 200);

    // A truncated push is ignored.
    push.resize(push.size() - 1);
    Put<int16_t>(push, 32, 6);
    Deliver(push);
    EXPECT_EQ(series.filled, 5);
}

TEST_F(StockTrendRegion, LayoutSharesTheHeightByKind)
{
    struct Case {
        int32_t kind;
        int height;
        int price, volume, lower;
    };
    for (const Case& c : {Case{48, 300, 200, 100, 0}, Case{50, 301, 150, 75, 76}}) {
        Build(c.kind, kAShare);
        RECT area{0, 0, 800, c.height};
        region->Layout(&area, page.get(), 0);
        RECT rect{};
        region->Figure(CCutStockTrend::kPriceFigure)->GetBoundRect(&rect);
        EXPECT_EQ(rect.bottom - rect.top, c.price) << c.kind;
        region->Figure(CCutStockTrend::kVolumeFigure)->GetBoundRect(&rect);
        EXPECT_EQ(rect.bottom - rect.top, c.volume) << c.kind;
        if (c.lower) {
            region->GetBottomFigure()->GetBoundRect(&rect);
            EXPECT_EQ(region->GetBottomFigure(), region->Figure(CCutStockTrend::kRatioFigure));
            EXPECT_EQ(rect.bottom - rect.top, c.lower);
        } else {
            EXPECT_EQ(region->GetBottomFigure(), region->Figure(CCutStockTrend::kVolumeFigure));
        }
    }
}

TEST_F(StockTrendRegion, PaintsAWholeDayWithItsTitleLine)
{
    Build(50, kAShare);
    std::vector<uint8_t> answer = MinuteAnswer(RealisticMinutes(kSlots));
    Deliver(answer);
    ASSERT_EQ(region->Series().filled, kSlots);
    const std::vector<COLORREF> closeRow = SavePicture("stock-minute-chart.png");
    EXPECT_GT(region->GetTitleEnd(), 0);

    // The previous close is the middle grid line of the price pane.
    const COLORREF background = GetChartColorItem(4)->m_color;
    const auto drawn = std::count_if(closeRow.begin(), closeRow.end(), [&](COLORREF c) { return c != background; });
    EXPECT_GT(drawn, std::ptrdiff_t(closeRow.size() * 9 / 10));

    // The lower panes draw their title lines inside their own top strips.
    for (const auto slot : {CCutStockTrend::kVolumeFigure, CCutStockTrend::kRatioFigure}) {
        CKxMinuteFigure* figure = region->Figure(slot);
        RECT bounds{};
        figure->GetBoundRect(&bounds);
        EXPECT_GE(figure->GetPainter()->GetPlotRect().top - bounds.top, 14) << slot;
    }
}

TEST_F(StockTrendRegion, PagesMakeItThroughTheRegisteredFactory)
{
    RegisterStockTrendCut();
    const CutFactory factory = GetCutFactory(kCutStockTrend);
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<CCutBase> made(factory(&kAShare, page.get()));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CCutStockTrend");
    EXPECT_EQ(made->GetStock()->code, kAShare.code);
}

TEST_F(StockTrendRegion, QuickStepsAskOnceAfterTheLastPress)
{
    Build(48, kAShare);
    std::vector<StockCodeInfo*> codes;
    for (const char* code : {"600000", "600001", "600002", "600003"}) {
        const StockCode key = MakeCode(0x1101, code);
        codes.push_back(::GetStock(&key, false));
        ASSERT_NE(codes.back(), nullptr) << code;
    }
    page->SetCodeList(codes[0], &codes, 0);
    SubPackets();
    combined.clear();
    // A shown day is dropped with the security: the panes let go of its arrays.
    std::vector<uint8_t> answer = MinuteAnswer(RealisticMinutes(kSlots));
    Deliver(answer);
    for (int press = 0; press < 3; ++press)
        EXPECT_EQ(region->OnKeyInput(VK_NEXT, 1, 0), 1);
    EXPECT_EQ(region->GetStock()->code.GetCodeString(), "600003");
    EXPECT_EQ(region->Series().filled, 0);
    EXPECT_TRUE(region->IsStepTimerRunning());
    EXPECT_TRUE(combined.empty());
    KxPumpMessagesUntil([&] { return !region->IsStepTimerRunning(); }, 2000);
    std::vector<SentPacket> minuteRequests;
    for (const SentPacket& packet : SubPackets())
        if (packet.Type() == 0x0301)
            minuteRequests.push_back(packet);
    ASSERT_EQ(minuteRequests.size(), 1u);
    EXPECT_EQ(kx::ReadAt<StockCode>(minuteRequests[0].bytes.data(), 8).GetCodeString(), "600003");
}

TEST_F(StockTrendRegion, IndicatorCyclingAndZoom)
{
    Build(48, Security(0x4101, "IF01", "股指连续"));
    region->SetIndicatorKind(48, false);
    EXPECT_EQ(region->OnKeyInput(VK_END, 1, 0), 1);
    EXPECT_EQ(region->GetIndicatorKind(), 51);

    Build(48, kAShare);
    const auto cycle = [&](UINT key) {
        region->OnKeyInput(key, 1, 0);
        return region->GetIndicatorKind();
    };
    EXPECT_EQ(cycle(VK_END), 49);
    EXPECT_EQ(cycle(VK_END), 50);
    EXPECT_EQ(cycle(VK_END), 48);
    EXPECT_EQ(cycle(VK_HOME), 50);

    // A fresh chart starts at level 0: the whole day.
    EXPECT_EQ(region->GetZoomLevel(), 0);
    region->SetZoom(1, page.get());
    EXPECT_EQ(region->GetZoomLevel(), 1);
    region->SetZoom(-5, page.get());
    EXPECT_EQ(region->GetZoomLevel(), 0);
}

TEST_F(StockTrendRegion, MouseAndCursorKeysMoveTheCrossAndEscapeLeavesNoTrace)
{
    Build(50, kAShare);
    std::vector<uint8_t> answer = MinuteAnswer(RealisticMinutes(kSlots));
    Deliver(answer);
    region->CreateAxisTips(page.get());
    page->ShowWindow(SW_SHOW);
    page->UpdateWindow();
    KxPumpMessagesUntil([] { return false; }, 100);

    // The mouse over the price pane puts the cross on the minute under it
    // and names that minute in the time tip.
    const auto pointOf = [&](int slot) {
        POINT point{};
        EXPECT_TRUE(region->GetSlotPoint(slot, &point, CCutStockTrend::kPriceFigure));
        return point;
    };
    // The mouse between a minute's line and the next one's.
    const auto mouseAt = [&](int slot) {
        const POINT here = pointOf(slot);
        return POINT{(here.x + pointOf(slot + 1).x) / 2, here.y};
    };
    for (const int slot : {120, 0}) {
        const POINT point = mouseAt(slot);
        EXPECT_EQ(region->HitTest(point.x, point.y, page.get(), TRUE, 0), slot + 1);
        EXPECT_EQ(region->GetCursorMinute(), slot);
    }
    EXPECT_EQ(region->GetHoverFigure(), region->Figure(CCutStockTrend::kPriceFigure));
    EXPECT_EQ(region->GetTimeTip()->m_text, region->FormatTimeAt(0, 3));

    // Left at the first minute is not used; Right steps one, Ctrl+Right a
    // quarter of the shown day.
    EXPECT_EQ(region->OnKeyDown(VK_LEFT, 1, 0, page.get()), 0);
    EXPECT_EQ(region->OnKeyDown(VK_RIGHT, 1, 0, page.get()), 1);
    kxtest::KeyDown(page->m_hWnd, VK_CONTROL);
    region->OnKeyDown(VK_RIGHT, 1, 0, page.get());
    kxtest::KeyUp(page->m_hWnd, VK_CONTROL);
    ASSERT_EQ(region->GetCursorMinute(), 61);
    const POINT mouse = mouseAt(61);
    region->HitTest(mouse.x, mouse.y, page.get(), TRUE, 0);
    const POINT cursor = pointOf(61);
    EXPECT_EQ(region->GetCursorMinute(), 61);
    EXPECT_EQ(region->GetTimeTip()->m_text, "10:31");

    CBitmap shot;
    ASSERT_TRUE(shot.Attach(KxCaptureWindow(page->m_hWnd)));
    const std::string path = kx::GetProgramFolder() + "stock-minute-cursor.png";
    ASSERT_TRUE(KxSavePictureFile(shot, path.c_str(), KxPictureFormat::Png));
    const std::vector<COLORREF> withCursor = CrossPixels(shot, cursor);

    EXPECT_EQ(region->OnKeyDown(VK_ESCAPE, 1, 0, page.get()), 1);
    EXPECT_EQ(region->GetCursorMinute(), -1);
    CBitmap after;
    ASSERT_TRUE(after.Attach(KxCaptureWindow(page->m_hWnd)));
    const std::vector<COLORREF> cleared = CrossPixels(after, cursor);
    EXPECT_NE(withCursor, cleared);
    // Hiding drew the same XOR lines again: the lines are gone, not painted over.
    const COLORREF background = GetChartColorItem(4)->m_color;
    const auto backgroundCount = [&](const std::vector<COLORREF>& pixels) {
        return std::count(pixels.begin(), pixels.end(), background);
    };
    EXPECT_GT(backgroundCount(cleared), backgroundCount(withCursor));
    EXPECT_EQ(region->OnKeyDown(VK_ESCAPE, 1, 0, page.get()), 0);
}

// Stands in for the region commands of the day count: each sets the days
// shown, as the region's command handling does.
class DayCommandRegion : public CCutStockTrend {
public:
    using CCutStockTrend::CCutStockTrend;
    int OnCommand(UINT id, LPARAM) override
    {
        commands.push_back(id);
        if (id == 30068) {
            SetEarlierDays(0);
            RemoveFlags(kTrendMultiDay);
        } else if (id >= 30147 && id <= 30157) {
            SetEarlierDays(int32_t(id) - 30146);
        }
        return 1;
    }
    std::vector<UINT> commands;
};

TEST_F(StockTrendRegion, UpAndDownChangeTheDayCountAndAskWhenTheChartNeedsData)
{
    DayCommandRegion& days = Build<DayCommandRegion>(48, kAShare);
    const auto asked = [&] {
        const std::vector<SentPacket> sent = SubPackets();
        combined.clear();
        return std::any_of(sent.begin(), sent.end(),
                           [](const SentPacket& p) { return p.Type() == 0x0304 || p.Type() == 0x0301; });
    };
    asked();
    // Down from today: 2 days, then one more each press up to 10 days.
    for (int press = 0; press < 10; ++press) {
        EXPECT_EQ(region->OnKeyInput(VK_DOWN, 1, 0), 0);
        EXPECT_EQ(asked(), press < 9) << press;
    }
    std::vector<UINT> expected;
    for (UINT id = 30147; id <= 30155; ++id)
        expected.push_back(id);
    EXPECT_EQ(days.commands, expected);
    EXPECT_TRUE(region->TestFlags(kTrendMultiDay));

    // Up drops a day without asking; from 2 days it goes back to today and asks.
    days.SetEarlierDays(2);
    days.commands.clear();
    region->OnKeyInput(VK_UP, 1, 0);
    EXPECT_FALSE(asked());
    EXPECT_EQ(region->GetEarlierDays(), 1);
    region->OnKeyInput(VK_UP, 1, 0);
    EXPECT_TRUE(asked());
    EXPECT_EQ(days.commands, (std::vector<UINT>{30147, 30068}));
    EXPECT_FALSE(region->TestFlags(kTrendMultiDay));

    // Up from today with the first choice of 2 earlier days enters the
    // multi-day chart and asks for it.
    days.SetEarlierDays(2);
    region->OnKeyInput(VK_UP, 1, 0);
    EXPECT_TRUE(region->TestFlags(kTrendMultiDay));
    EXPECT_TRUE(asked());
}

TEST_F(StockTrendRegion, TabTogglesTheTickChartWhichGrowsWithItsTrades)
{
    Build(49, kAShare);
    const auto mainType = [&] {
        const std::vector<SentPacket> sent = SubPackets();
        combined.clear();
        const auto main = std::find_if(sent.begin(), sent.end(), [](const SentPacket& p) {
            return p.Type() == 0x0301 || p.Type() == 0x0305;
        });
        return main == sent.end() ? 0 : main->Type();
    };
    mainType();
    EXPECT_EQ(region->OnKeyInput(VK_TAB, 1, 0), 1);
    EXPECT_TRUE(region->TestFlags(kTrendTickChart));
    EXPECT_EQ(region->GetIndicatorKind(), 48);
    EXPECT_EQ(mainType(), 0x0305);

    // Three ticks fill three slots; a trade pushed on grows the chart by 100.
    std::vector<uint8_t> ticks(156 + 3 * 24);
    Put<uint16_t>(ticks, 0, 0x0305);
    ticks[2] = uint8_t(GetRequestSerial());
    Put<uint32_t>(ticks, 4, region->GetRequesterKey());
    Put<StockCode>(ticks, 8, kAShare.code);
    Put<int32_t>(ticks, 152, 3);
    for (int tick = 0; tick < 3; ++tick) {
        Put<int16_t>(ticks, 156 + tick * 24, int16_t(930 + tick));
        Put<int32_t>(ticks, 156 + tick * 24 + 4, 10000 + 10 * tick);
        Put<uint32_t>(ticks, 156 + tick * 24 + 8, uint32_t(100 * (tick + 1)));
    }
    Deliver(ticks);
    EXPECT_EQ(region->Series().SlotCount(), 3);
    EXPECT_EQ(region->Series().filled, 3);
    std::vector<uint8_t> trade = CommonPushBytes(kAShare.code, 933, 10040, 450);
    Deliver(trade);
    EXPECT_EQ(region->Series().SlotCount(), 103);
    EXPECT_EQ(region->Series().filled, 4);
    EXPECT_EQ(PriceAt(region->Series(), 3), 10040);
    EXPECT_EQ(region->Series().Volumes()[3], 150);

    region->OnKeyInput(VK_TAB, 1, 0);
    EXPECT_FALSE(region->TestFlags(kTrendTickChart));
    EXPECT_EQ(mainType(), 0x0301);
}

}  // namespace
