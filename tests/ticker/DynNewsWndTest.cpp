/*
 * Drives live ticker windows and checks their layout, scrolling, mouse handling, menus,
 * announcements and push requests. The fixture resets the settings and the news file and then
 * creates a docked ticker, which takes its news items from that file. Tests that need another
 * setup destroy this window, change the global settings or files, and create a new one. Settings,
 * columns, hooks, services and the running flag live outside the window, so they outlast a test
 * unless something puts them back. The last test needs no window and checks how an index answer
 * becomes announcement records.
 */
#include "TickerTestSupport.h"

#include <DlgKxInfoDataBrowse.h>
#include <DynNewsWnd.h>
#include <GuiTestSupport.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <TickerLinks.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/Input.h>
#include <kxplat/Profile.h>
#include <kxplat/Resources.h>
#include <kxplat/Time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Copies exactly six characters of code without a terminator, and name up to its terminator, so
// code needs six characters and name must fit its field.
StockCodeInfo MakeTickerStock(const char* code, const char* name)
{
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    std::memcpy(stock.code.code, code, 6);
    std::strcpy(stock.name, name);
    return stock;
}

// Ticker items and the stock list keep pointers into this array, so it has static lifetime and
// outlives the windows of a test.
const StockCodeInfo g_stocks[3] = {MakeTickerStock("600000", "蒲帆银行"), MakeTickerStock("000002", "旺康Ａ"),
                                   MakeTickerStock("601318", "中冠普安")};

class DynNewsWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetDynNewsSetting().SetDefaults();
        const std::string news = GetNewsFilePath();
        // Removes keys an earlier test wrote, such as section 3 of the multi-line test, which
        // would add a third item here.
        kx::DeleteFilePath(news);
        WritePrivateProfileString("1", "a", "沪指收涨", news.c_str());
        WritePrivateProfileString("1", "b", "成交放量", news.c_str());
        // Section 1 becomes item 0, with a and b joined by a space. Its c is the link: hook 12,
        // called with abc. Section 2 has no c, so its item opens nothing.
        WritePrivateProfileString("1", "c", "#abc#12", news.c_str());
        WritePrivateProfileString("2", "a", "央行公告", news.c_str());
        WritePrivateProfileString("2", "b", "利率不变", news.c_str());
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 640, 22)));
        ticker = CreateDynNewsWnd(&parent, nullptr);
        ASSERT_NE(ticker, nullptr);
    }
    void TearDown() override
    {
        // The lambdas behind the hook and the services capture locals of the test body, which no
        // longer exist here. The windows go first so that they cannot call them in between.
        DestroyDynNewsWnds();
        UnregisterTickerHook(12);
        GetTickerServices() = {};
    }

    // Appends quote items by hand, so their figures are fixed texts that need no server. They
    // follow the two news items and take indexes 2 to 4. LayoutItems must run afterwards so that
    // the rectangles and the extent the tests read cover the new items.
    void AddQuoteItems()
    {
        const struct {
            const char* name;
            const char* price;
            const char* change;
            const char* percent;
        } quotes[] = {
            {"蒲帆银行", "10.52", "0.23", "2.24"},
            {"旺康Ａ", "8.01", "-0.15", "-1.84"},
            {"中冠普安", "45.30", "0.80", "1.80"},
        };
        for (size_t i = 0; i < std::size(quotes); ++i) {
            auto item = std::make_unique<TickerItem>();
            item->title = quotes[i].name;
            item->imageIndex = kTickerQuoteImage;
            item->data = &g_stocks[i];
            item->SetValue(10049, quotes[i].price);
            item->SetValue(10050, quotes[i].change);
            item->SetValue(10057, quotes[i].percent);
            ticker->Items().push_back(std::move(item));
        }
        ticker->LayoutItems();
    }
    // Writes a picture of the ticker to the program folder for viewing; the test checks that
    // saving works, not what the picture shows.
    std::string Save(const char* name)
    {
        const auto canvas = kxtest::CaptureWindow(ticker->m_hWnd);
        const std::string path = kx::GetProgramFolder() + name;
        EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
        return path;
    }

    kxtest::LoggingWnd parent;
    // Not owned: DestroyDynNewsWnds ends the window, after which the pointer must be set again
    // before use.
    CDynNewsWnd* ticker = nullptr;
};

TEST_F(DynNewsWndTest, DockedStripShowsNewsAndQuotesAndScrolls)
{
    // Name, price, change and percentage keep the picture short.
    const std::vector<int32_t> kept = GetDynNewsColumns();
    // The column list is global and SetUp does not touch it by name, so the test itself puts the
    // copy back at its end.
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

// ScrollTick takes the pointer in screen coordinates, and one running flag serves the tickers
// together. The first tick on an item clears the flag; the offset is read after it, since the test
// claims nothing about that tick's own movement. A tick with the pointer elsewhere sets the flag
// again.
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

// OpenItem returns 1 when it opened something and 0 when the item has no link. News items go to
// the hook registered under the number in their link, quote items to the openStock service.
TEST_F(DynNewsWndTest, ClicksOpenItemsThroughHooksAndServices)
{
    ticker->MoveWindow(CRect(0, 0, 640, 22));
    AddQuoteItems();
    std::vector<std::string> opened;
    RegisterTickerHook(12, [&](const std::optional<std::string>& argument) { opened.push_back("hook " + *argument); });
    GetTickerServices().openStock = [&](const void*) { opened.push_back("stock"); };
    const CRect news = ticker->Items()[0]->rect;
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
}

// A press that moved still counts as a click when it is released early: after 99 ms it opens the
// item, after 120 ms it opens nothing. The manual clock stands still between calls to Advance, so
// the speed of the machine does not matter.
TEST_F(DynNewsWndTest, DragsMoveTheStripAndOpenNothing)
{
    ticker->MoveWindow(CRect(0, 0, 640, 22));
    AddQuoteItems();
    int opened = 0;
    RegisterTickerHook(12, [&](const std::optional<std::string>&) { ++opened; });
    const CPoint onNews(ticker->Items()[0]->rect.left + 30, 10);
    const HWND hwnd = ticker->m_hWnd;
    kx::ManualClock clock;
    kx::ScopedClock scopedClock(clock);

    // A drag released within 100 ms still opens the item under it.
    kxtest::MouseDown(hwnd, onNews);
    kxtest::MouseMove(hwnd, onNews + CPoint(2, 0));
    clock.Advance(99);
    kxtest::MouseUp(hwnd, onNews + CPoint(2, 0));
    EXPECT_EQ(opened, 1);
    opened = 0;

    // A drag to the right held past 100 ms: the strip follows, direction 3.
    ticker->SetOffset(0);
    kxtest::MouseDown(hwnd, onNews);
    kxtest::MouseMove(hwnd, onNews + CPoint(12, 0));
    // Dragging right lowers the offset: 0 - 12 falls below zero and wraps by the full extent, to
    // extent - 12.
    EXPECT_EQ(ticker->Offset(), ticker->Extent() - 12);
    clock.Advance(120);
    kxtest::MouseUp(hwnd, onNews + CPoint(12, 0));
    EXPECT_EQ(opened, 0);
    // The drag leaves its direction in the settings, so the strip goes on scrolling backward after
    // the release.
    EXPECT_EQ(int32_t(GetDynNewsSetting().direction), kTickerScrollBackward);
    EXPECT_TRUE(ticker->TimerRunning());

    // Escape or a right release end the press without opening.
    ticker->SetOffset(0);
    kxtest::MouseDown(hwnd, onNews);
    kxtest::KeyDown(hwnd, VK_ESCAPE);
    kxtest::MouseUp(hwnd, onNews);
    kxtest::MouseDown(hwnd, onNews);
    // The left release that follows must find no press to finish, or it would open the item.
    kxtest::MouseUp(hwnd, onNews, MK_RBUTTON);
    kxtest::MouseUp(hwnd, onNews);
    EXPECT_EQ(opened, 0);

    // An ordinary click still opens the item, so the cancelled presses left no state behind.
    kxtest::Click(hwnd, onNews);
    EXPECT_EQ(opened, 1);
}

// The middle item is read before the resize, because the new width may give another one.
// Afterwards the offset lies 5 pixels past that item's right edge, which puts the item just
// outside the left end of the view.
TEST_F(DynNewsWndTest, ResizeKeepsTheMiddleItemJustBeforeTheView)
{
    ticker->MoveWindow(CRect(0, 0, 640, 22));
    AddQuoteItems();
    const int middle = ticker->GetMiddleItem();
    // Also rules out a negative index, which the cast to size_t below would turn into a huge one.
    ASSERT_GE(middle, 0);
    ticker->MoveWindow(CRect(0, 0, 500, 22));
    EXPECT_EQ(ticker->Offset(), ticker->Items()[size_t(middle)]->rect.right + 5);
}

// The interval is a plain field, so a change reaches the timers through ResetDynNewsTimers. Zero
// stops the timer, and a later non-zero value must start it again.
TEST_F(DynNewsWndTest, IntervalZeroRunsNoTimer)
{
    GetDynNewsSetting().interval = 0;
    ResetDynNewsTimers(true);
    EXPECT_FALSE(ticker->TimerRunning());
    GetDynNewsSetting().interval = 80;
    ResetDynNewsTimers(true);
    EXPECT_TRUE(ticker->TimerRunning());
}

// Takes one tick of 3 pixels over either end. Forward from extent - 1 gives extent + 2, which
// becomes 1; backward from 2 gives -1, which becomes extent. Both fit a cycle of extent + 1
// positions, 0 to extent, whereas a drag wraps by extent alone (see
// DragsMoveTheStripAndOpenNothing).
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

TEST_F(DynNewsWndTest, FloatingMultiLineItemsWrapUnderTheTitleStrip)
{
    // The docked ticker from SetUp goes first; the new one is created once the flags, the
    // rectangle, the title service and the news file are ready.
    DestroyDynNewsWnds();
    GetDynNewsSetting().flags = kTickerMultiLine | kTickerNewsSource | kTickerFloating;
    // 140 pixels is less than the smallest floating width, so the window comes out 300 wide.
    GetDynNewsSetting().SetFloatingRect({0, 0, 140, 110});
    GetTickerServices().paintTitle = [](CDC* dc, RECT* rect) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        dc->DrawText("上证 3201.55", rect, DT_SINGLELINE | DT_VCENTER);
    };
    const std::string news = GetNewsFilePath();
    WritePrivateProfileString("3", "a", "证监会就上市公司信息披露管理办法修订稿公开征求意见",
                              news.c_str());
    WritePrivateProfileString("3", "b", "明确重大事项披露时限", news.c_str());
    ticker = CreateDynNewsWnd(&parent, nullptr);
    ASSERT_NE(ticker, nullptr);
    // A floating ticker is a top-level window even though a parent was passed at creation.
    EXPECT_EQ(ticker->GetParent(), nullptr);
    // The title strip takes the top 20 pixels, and the view of the items begins below it.
    EXPECT_EQ(ticker->ViewRect().top, 20);
    CRect window;
    ticker->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 300);
    ASSERT_EQ(ticker->Items().size(), 3u);
    // The long text of section 3 does not fit on one line at this width, so its item grows taller
    // than 16 pixels.
    EXPECT_GT(ticker->Items()[2]->rect.bottom - ticker->Items()[2]->rect.top, 16);
    EXPECT_EQ(ticker->Items()[1]->rect.top, ticker->Items()[0]->rect.bottom + 5);
    Save("ticker-floating-multiline.png");
}

TEST_F(DynNewsWndTest, FloatingSingleLineShowsTheProgramIconInItsGrip)
{
    // Registered by address, so the table is static. Its one icon fills its square with a single
    // colour that can be recognised from one pixel.
    static const KxResourceTable icons = [] {
        KxResourceTable table;
        table.module = "Quillon";
        KxPictureResource icon;
        icon.id = 10111;
        icon.width = icon.height = 16;
        icon.draw = [](CDC& dc, int width, int height) { dc.FillSolidRect(0, 0, width, height, RGB(0, 128, 255)); };
        table.icons = {icon};
        return table;
    }();
    KxRegisterResources(&icons);
    // Used as a scope guard: the deleter unregisters the table and frees nothing. It also runs
    // when a failed ASSERT returns from the test early.
    const std::unique_ptr<const KxResourceTable, void (*)(const KxResourceTable*)> registered(&icons,
                                                                                             KxUnregisterResources);
    DestroyDynNewsWnds();
    GetDynNewsSetting().flags = kTickerSingleLine | kTickerNewsSource | kTickerFloating;
    GetDynNewsSetting().SetFloatingRect({0, 0, 400, 26});
    ticker = CreateDynNewsWnd(&parent, nullptr);
    ASSERT_NE(ticker, nullptr);
    const CRect view = ticker->ViewRect();
    // 8 pixels in from the view's corner in both directions is the middle of the 16 pixel icon.
    EXPECT_EQ(kxtest::CaptureWindow(ticker->m_hWnd)->Pixel(view.left + 8, view.top + 8), RGB(0, 128, 255));

    // Docked, the corner shows the strip.
    ticker->RunMenuCommand(5);
    // Command 5 switches between floating and docked, so the same ticker is checked in both
    // placements.
    ASSERT_FALSE(ticker->IsFloating());
    EXPECT_NE(kxtest::CaptureWindow(ticker->m_hWnd)->Pixel(ticker->ViewRect().left + 8, ticker->ViewRect().top + 8),
              RGB(0, 128, 255));
}

TEST_F(DynNewsWndTest, MenuFollowsPlacementAndAnnouncements)
{
    // Reads the texts by position, since entries that open a submenu have no command id to ask by.
    const auto topTexts = [](CMenu* popup) {
        std::vector<std::string> texts;
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
            std::string text;
            popup->GetMenuString(i, text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    };
    {
        CMenu menu;
        CMenu* popup = ticker->BuildMenu(menu);
        ASSERT_NE(popup, nullptr);
        const std::vector<std::string> texts = topTexts(popup);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "主窗口"), 0);
        EXPECT_EQ(texts.back(), "股票行情列设置");
    }
    std::vector<InfoMarkRecord> records(2);
    std::memset(records.data(), 0, records.size() * sizeof(InfoMarkRecord));
    std::strcpy(records[0].record.TitleField(), "甲");
    std::strcpy(records[1].record.TitleField(), "乙");
    // Held announcements add a last menu entry whose submenu lists them, with ids counting up from
    // 1080 in list order.
    ticker->Announcements() = records;
    ticker->RunMenuCommand(5);  // to floating
    ASSERT_TRUE(ticker->IsFloating());
    CRect window;
    ticker->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 400);
    // 200 is below the smallest floating width and is raised to 300. The stored floating rectangle
    // follows the window.
    ticker->MoveWindow(window.left, window.top, 200, window.Height());
    ticker->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 300);
    EXPECT_EQ(GetDynNewsSetting().FloatingRect().left, window.left);
    CMenu menu;
    CMenu* popup = ticker->BuildMenu(menu);
    ASSERT_NE(popup, nullptr);
    const std::vector<std::string> texts = topTexts(popup);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "主窗口"), 1);
    EXPECT_EQ(texts.back(), "查看当前实时公告");
    CMenu* titles = popup->GetSubMenu(int(texts.size()) - 1);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->GetMenuItemID(0), 1080u);
    EXPECT_EQ(titles->GetMenuItemID(1), 1081u);

    ticker->RunMenuCommand(4);
    EXPECT_TRUE(GetDynNewsSetting().flags & kTickerMultiLine);
    EXPECT_FALSE(GetDynNewsSetting().flags & kTickerSingleLine);
    ticker->RunMenuCommand(5);  // back to docked
    EXPECT_FALSE(ticker->IsFloating());
    EXPECT_EQ(ticker->GetParent(), &parent);
    // A ticker writes the announcements it holds to their file when it is destroyed, so TearDown
    // would otherwise leave these two behind for later tests.
    ticker->Announcements().clear();
}

TEST_F(DynNewsWndTest, ColumnCommandTogglesAndSaves)
{
    // A column's id is also its menu command. The first run adds 10070 at the end; the second
    // takes it away and leaves the other columns in their order.
    const std::vector<int32_t> kept = GetDynNewsColumns();
    ticker->RunMenuCommand(10070);
    EXPECT_EQ(GetDynNewsColumns().back(), 10070);
    ticker->RunMenuCommand(10070);
    EXPECT_EQ(GetDynNewsColumns(), kept);
}

TEST_F(DynNewsWndTest, AnnouncementsComeFromTheirFileAndGoBack)
{
    // The ticker must be created after the file is written to pick up its records. They follow the
    // two news items, as items 2 and 3.
    DestroyDynNewsWnds();
    std::vector<InfoMarkRecord> records(2);
    std::memset(records.data(), 0, records.size() * sizeof(InfoMarkRecord));
    std::strcpy(records[0].record.TitleField(), "关于停牌的公告");
    std::strcpy(records[1].record.TitleField(), "业绩预告");
    ASSERT_TRUE(SaveAnnouncements(records));
    kxtest::LoggingWnd main;
    ASSERT_TRUE(main.CreateAt(CRect(0, 0, 100, 100)));
    ticker = CreateDynNewsWnd(&parent, &main);
    ASSERT_NE(ticker, nullptr);
    ASSERT_EQ(ticker->Items().size(), 4u);
    EXPECT_EQ(ticker->Items()[2]->title, "关于停牌的公告");
    EXPECT_EQ(ticker->Items()[3]->kind, kTickerAnnouncementKind);

    // The browser lists the file's records with the clicked one selected.
    EXPECT_EQ(ticker->OpenItem(3), 1);
    CDlgKxInfoDataBrowse* browser = InfoMineBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->m_list.GetItemCount(), 2);
    // Looks for the selected row instead of assuming the order in which the list shows the
    // records.
    const int selected = browser->m_list.GetNextItem(-1, LVNI_SELECTED);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(browser->m_list.GetItemText(selected, 0), "业绩预告");

    // Without the file the clicked record is listed alone.
    kx::DeleteFilePath(GetAnnouncementsPath());
    // The open browser is filled again, and its single row comes from the record the ticker still
    // holds.
    EXPECT_EQ(ticker->OpenItem(2), 1);
    EXPECT_EQ(browser->m_list.GetItemCount(), 1);
    browser->DestroyWindow();

    // The file is gone at this point, so the two records found afterwards come from the ticker as
    // it is destroyed.
    DestroyDynNewsWnds();
    EXPECT_EQ(LoadAnnouncements().size(), 2u) << "the held records go back to the file";
    kx::DeleteFilePath(GetAnnouncementsPath());
}

TEST_F(DynNewsWndTest, PushRequestCoversTheStocks)
{
    // Works both ways: the caller passes an index in and gets the length of the request back.
    // Without stocks the answer is 0 and the value stays as it was.
    uint16_t value = 0x1234;
    EXPECT_EQ(ticker->SendMessage(g_msgCompileData, 3, reinterpret_cast<LPARAM>(&value)), 0);
    EXPECT_EQ(value, 0x1234);

    ticker->Stocks() = {&g_stocks[0], &g_stocks[2]};
    // The message result is the address of an array that now belongs to the caller, so the
    // unique_ptr takes it over at once.
    const std::unique_ptr<uint8_t[]> request(
        reinterpret_cast<uint8_t*>(ticker->SendMessage(g_msgCompileData, 3, reinterpret_cast<LPARAM>(&value))));
    ASSERT_NE(request, nullptr);
    // 28 fixed bytes and 8 for each stock make 44 for two stocks.
    EXPECT_EQ(value, 28 + 8 * 2);
    PacketHeader header;
    std::memcpy(&header, request.get(), sizeof header);
    EXPECT_EQ(header.type, 0x0A03);
    // The low byte of the 0x1234 passed in.
    EXPECT_EQ(header.index, 0x34);
    EXPECT_EQ(request[16], 2);
    // The code at offset 28 is that of the second stock in the list, not the first.
    EXPECT_EQ(std::memcmp(request.get() + 28, &g_stocks[2].code, 8), 0);

    std::vector<const StockCode*> codes;
    // Code 7 fills the vector and returns the number of codes. The comparison is by address, so
    // the entries must point into the stock records themselves.
    EXPECT_EQ(ticker->SendMessage(g_msgCompileData, 7, reinterpret_cast<LPARAM>(&codes)), 2);
    EXPECT_EQ(codes, (std::vector<const StockCode*>{&g_stocks[0].code, &g_stocks[2].code}));
}

// Records are ordered newest first by date and then time. The newest date, 20261210, belongs to
// entries 9, 19 and 29. Entry 29 takes one of the twenty places and is dropped for its empty
// title, which leaves 19 records with entry 19 in front; dropping it before the cut would leave
// 20.
TEST(TickerAnnouncementsTest, KeepsTheTwentyNewestWithTitles)
{
    InfoRecordList entries;
    for (int i = 0; i < 30; ++i) {
        auto entry = std::make_unique<InfoRecord>();
        std::memset(entry->bytes, 0, sizeof entry->bytes);
        entry->SetInt32(3, 20261201 + i % 10);
        entry->SetInt32(7, 90000 + i);
        if (i != 29)  // the newest has no title
            std::snprintf(entry->TitleField(), 64, "公告%d", i);
        entries.push_back(std::move(entry));
    }
    std::vector<uint8_t> answer(300, 0);
    // Bytes 8 and 32 of the answer reappear as the first bytes of a record's code and key.
    answer[8] = 0x11;
    answer[32] = 'k';
    const std::vector<InfoMarkRecord> records = MakeAnnouncementRecords(entries, answer.data(), answer.size());
    ASSERT_EQ(records.size(), 19u);
    EXPECT_EQ(records.front().record.Title(), "公告19");  // date 20261210, latest time with a title
    EXPECT_EQ(records.front().key[0], 'k');
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&records.front().code)[0], 0x11);
}

}  // namespace
