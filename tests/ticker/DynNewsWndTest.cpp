#include "TickerTestSupport.h"

#include <DynNewsWnd.h>
#include <GuiTestSupport.h>
#include <TickerLinks.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stands in for the stocks of quote items: only its address is used.
const int g_stockTokens[3] = {};

class DynNewsWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetDynNewsSetting().SetDefaults();
        const std::string news = GetNewsFilePath();
        kx::DeleteFilePath(news);
        WritePrivateProfileString("1", "a", "沪指收涨", news.c_str());
        WritePrivateProfileString("1", "b", "成交放量", news.c_str());
        WritePrivateProfileString("1", "c", "#abc#12", news.c_str());
        WritePrivateProfileString("2", "a", "央行公告", news.c_str());
        WritePrivateProfileString("2", "b", "利率不变", news.c_str());
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 640, 22)));
        ticker = CreateDynNewsWnd(&parent, nullptr);
        ASSERT_NE(ticker, nullptr);
    }
    void TearDown() override
    {
        DestroyDynNewsWnds();
        UnregisterTickerHook(12);
        GetTickerServices() = {};
    }

    void AddQuoteItems()
    {
        const struct {
            const char* name;
            const char* price;
            const char* change;
            const char* percent;
        } quotes[] = {
            {"浦发银行", "10.52", "0.23", "2.24"},
            {"万科Ａ", "8.01", "-0.15", "-1.84"},
            {"中国平安", "45.30", "0.80", "1.80"},
        };
        for (size_t i = 0; i < std::size(quotes); ++i) {
            auto item = std::make_unique<TickerItem>();
            item->title = quotes[i].name;
            item->imageIndex = kTickerQuoteImage;
            item->data = &g_stockTokens[i];
            item->SetValue(10049, quotes[i].price);
            item->SetValue(10050, quotes[i].change);
            item->SetValue(10057, quotes[i].percent);
            ticker->Items().push_back(std::move(item));
        }
        ticker->LayoutItems();
    }
    std::string Save(const char* name)
    {
        const auto canvas = kxtest::CaptureWindow(ticker->m_hWnd);
        const std::string path = kx::GetProgramFolder() + name;
        EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
        return path;
    }

    kxtest::LoggingWnd parent;
    CDynNewsWnd* ticker = nullptr;
};

TEST_F(DynNewsWndTest, DockedStripShowsNewsAndQuotesAndScrolls)
{
    // Name, price, change and percentage keep the picture short.
    const std::vector<int32_t> kept = GetDynNewsColumns();
    GetDynNewsColumns() = {10047, 10049, 10050, 10057};
    parent.MoveWindow(CRect(0, 0, 1400, 22));
    ticker->MoveWindow(CRect(0, 0, 1400, 22));
    AddQuoteItems();
    ASSERT_EQ(ticker->Items().size(), 5u);
    EXPECT_EQ(ticker->Items()[0]->title, "沪指收涨 成交放量");
    EXPECT_GT(ticker->Extent(), 1000);
    EXPECT_TRUE(ticker->TimerRunning());
    Save("ticker-docked.png");

    // Ten ticks of 3 pixels with the pointer away from the ticker.
    for (int i = 0; i < 10; ++i)
        ticker->ScrollTick(CPoint(-1000, -1000));
    EXPECT_EQ(ticker->Offset(), 30);
    Save("ticker-scrolled.png");
    GetDynNewsColumns() = kept;
}

TEST_F(DynNewsWndTest, PointerOnAnItemStopsEveryTicker)
{
    ticker->MoveWindow(CRect(0, 0, 640, 22));
    AddQuoteItems();
    CPoint onItem(40, 10);
    ticker->ClientToScreen(&onItem);
    DynNewsRunning() = true;
    ticker->ScrollTick(onItem);
    EXPECT_FALSE(DynNewsRunning());
    const int32_t stopped = ticker->Offset();
    ticker->ScrollTick(onItem);
    EXPECT_EQ(ticker->Offset(), stopped);
    ticker->ScrollTick(CPoint(-1000, -1000));
    EXPECT_TRUE(DynNewsRunning());
}

TEST_F(DynNewsWndTest, ClicksOpenItemsThroughHooksAndServices)
{
    ticker->MoveWindow(CRect(0, 0, 640, 22));
    AddQuoteItems();
    std::vector<std::string> opened;
    RegisterTickerHook(12, [&](const std::optional<std::string>& argument) { opened.push_back("hook " + *argument); });
    GetTickerServices().openStock = [&](const void*) { opened.push_back("stock"); };
    const CRect news = ticker->Items()[0]->rect;
    const CRect quote = ticker->Items()[2]->rect;
    EXPECT_EQ(ticker->HitTest(CPoint(news.left + 20, 10)), 0);
    EXPECT_EQ(ticker->OpenItem(0), 1);
    EXPECT_EQ(ticker->OpenItem(1), 0);  // no link
    EXPECT_EQ(ticker->OpenItem(2), 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"hook abc", "stock"}));

    // Double-click mode: the first click arms, the next opens.
    opened.clear();
    GetDynNewsSetting().singleClickOpens = 0;
    kxtest::Click(ticker->m_hWnd, CPoint(news.left + 20, 10));
    EXPECT_TRUE(opened.empty());
    kxtest::Click(ticker->m_hWnd, CPoint(news.left + 20, 10));
    EXPECT_EQ(opened, (std::vector<std::string>{"hook abc"}));
    (void)quote;
}

TEST_F(DynNewsWndTest, IntervalZeroRunsNoTimer)
{
    GetDynNewsSetting().interval = 0;
    ResetDynNewsTimers(true);
    EXPECT_FALSE(ticker->TimerRunning());
    GetDynNewsSetting().interval = 80;
    ResetDynNewsTimers(true);
    EXPECT_TRUE(ticker->TimerRunning());
}

TEST_F(DynNewsWndTest, ShortStripWrapsAtBothEnds)
{
    ticker->MoveWindow(CRect(0, 0, 640, 22));
    const int32_t extent = ticker->Extent();
    ticker->SetOffset(extent - 1);
    DynNewsRunning() = true;
    ticker->ScrollTick(CPoint(-1000, -1000));
    EXPECT_EQ(ticker->Offset(), 1);
    GetDynNewsSetting().direction = kTickerScrollBackward;
    ticker->SetOffset(2);
    ticker->ScrollTick(CPoint(-1000, -1000));
    EXPECT_EQ(ticker->Offset(), extent);
}

TEST_F(DynNewsWndTest, MultiLineItemsWrapToTheView)
{
    GetDynNewsSetting().flags = kTickerMultiLine | kTickerNewsSource;
    ticker->MoveWindow(CRect(0, 0, 120, 90));
    ticker->LayoutItems();
    ASSERT_EQ(ticker->Items().size(), 2u);
    EXPECT_GT(ticker->Items()[0]->rect.bottom - ticker->Items()[0]->rect.top, 16);
    EXPECT_EQ(ticker->Items()[1]->rect.top, ticker->Items()[0]->rect.bottom + 5);
    Save("ticker-floating-multiline.png");
}

TEST_F(DynNewsWndTest, AnnouncementsComeFromTheirFileAndGoBack)
{
    DestroyDynNewsWnds();
    std::vector<InfoMarkRecord> records(2);
    std::memset(records.data(), 0, records.size() * sizeof(InfoMarkRecord));
    std::strcpy(records[0].record.TitleField(), "关于停牌的公告");
    std::strcpy(records[1].record.TitleField(), "业绩预告");
    ASSERT_TRUE(SaveAnnouncements(records));
    ticker = CreateDynNewsWnd(&parent, nullptr);
    ASSERT_NE(ticker, nullptr);
    ASSERT_EQ(ticker->Items().size(), 4u);
    EXPECT_EQ(ticker->Items()[2]->title, "关于停牌的公告");
    EXPECT_EQ(ticker->Items()[3]->kind, kTickerAnnouncementKind);
    std::vector<std::string> opened;
    GetTickerServices().openAnnouncement = [&](const InfoMarkRecord& current, const std::vector<InfoMarkRecord>& all) {
        opened.push_back(current.record.Title() + "/" + std::to_string(all.size()));
    };
    EXPECT_EQ(ticker->OpenItem(3), 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"业绩预告/2"}));
    DestroyDynNewsWnds();
    EXPECT_EQ(LoadAnnouncements().size(), 2u);
    kx::DeleteFilePath(GetAnnouncementsPath());
}

}  // namespace
