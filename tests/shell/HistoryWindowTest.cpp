// The history window with stand-in views: its first placement, the close
// box that hides it, the kept size, day steps and the answers it drops
// while hidden; a picture of the window.
#include "PageTestSupport.h"

#include <HistoryWindow.h>

#include <GuiTestSupport.h>

#include <CommDataManager.h>
#include <IniProfile.h>
#include <KxDiskApi.h>
#include <RegisteredMessages.h>

#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <cstring>

using namespace pagetest;

namespace {

// The trend pane: a day's minute line over a grid.
class HistoryTrendView : public CViewCutPage {
    DECLARE_DYNCREATE(HistoryTrendView)
public:
    void OnDraw(CDC* pDC) override
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, RGB(0, 0, 0));
        CPen grid(PS_DOT, 1, RGB(128, 0, 0));
        CPen* old = pDC->SelectObject(&grid);
        for (int i = 1; i < 4; ++i) {
            const int y = client.top + client.Height() * i / 4;
            pDC->MoveTo(client.left, y);
            pDC->LineTo(client.right, y);
        }
        CPen line(PS_SOLID, 1, RGB(255, 255, 255));
        pDC->SelectObject(&line);
        static constexpr std::array<int, 9> kPath{50, 46, 52, 58, 55, 61, 57, 63, 60};
        for (size_t i = 0; i < kPath.size(); ++i) {
            const int x = client.left + client.Width() * int(i) / int(kPath.size() - 1);
            const int y = client.bottom - client.Height() * kPath[i] / 100;
            if (i == 0)
                pDC->MoveTo(x, y);
            else
                pDC->LineTo(x, y);
        }
        pDC->SelectObject(old);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(255, 255, 0));
        pDC->TextOut(client.left + 6, client.top + 4, "蒲帆银行 分时走势");
    }
};
IMPLEMENT_DYNCREATE(HistoryTrendView, CViewCutPage)

// The right panel: a few quote lines.
class HistoryPanelView : public RecordingView {
    DECLARE_DYNCREATE(HistoryPanelView)
public:
    void OnDraw(CDC* pDC) override
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, RGB(0, 0, 0));
        pDC->SetBkMode(TRANSPARENT);
        const char* const lines[][2] = {{"600000", "蒲帆银行"}, {"收盘", "10.25"}, {"涨跌", "+0.12"}, {"成交量", "35218"}};
        int y = client.top + 6;
        for (const auto& line : lines) {
            pDC->SetTextColor(RGB(192, 192, 192));
            pDC->TextOut(client.left + 6, y, line[0]);
            pDC->SetTextColor(RGB(255, 80, 80));
            pDC->TextOut(client.left + 90, y, line[1]);
            y += 20;
        }
    }
};
IMPLEMENT_DYNCREATE(HistoryPanelView, RecordingView)

class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = std::make_unique<PageProgram>(
            std::vector<TestPageTemplate>{{kPageTypeReport, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(RecordingView)}});
        ASSERT_NE(shellpages::OpenPageByType(kPageTypeReport, TRUE), nullptr);
        HistoryViewSeams& seams = CurrentHistoryViewSeams();
        seams.trendViewClass = RUNTIME_CLASS(HistoryTrendView);
        seams.rightViewClass = RUNTIME_CLASS(HistoryPanelView);
        WritePrivateProfileString("CHisMainWnd", nullptr, nullptr, AfxGetApp()->m_pszProfileName);
        stock.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
        std::strcpy(stock.name, "蒲帆银行");
    }
    void TearDown() override
    {
        if (g_pHistoryMainWnd)
            g_pHistoryMainWnd->DestroyWindow();
        CurrentHistoryViewSeams() = DefaultHistoryViewSeams();
        program.reset();
    }

    // Shows the record of the day; the window's caption.
    std::string Show(int32_t date)
    {
        HistoryRecord record;
        record.date = date;
        record.step = &step;
        record.stock = &stock;
        CHisFrameWnd* frame = GetHistoryFrame(TRUE);
        if (!frame)
            return {};
        EXPECT_EQ(frame->RunPageCommand(kHistoryCommand, reinterpret_cast<LPARAM>(&record)), 0);
        return Caption();
    }
    static std::string Caption()
    {
        std::string text;
        g_pHistoryMainWnd->GetWindowText(text);
        return text;
    }
    static CRect WindowRect()
    {
        CRect rect;
        g_pHistoryMainWnd->GetWindowRect(&rect);
        return rect;
    }

    std::unique_ptr<PageProgram> program;
    StockCodeInfo stock;
    int32_t step = 0;
};

TEST_F(HistoryWindowTest, FirstOpeningIsCentredAndTheCloseBoxHidesTheWindowWhichKeepsItsSize)
{
    ASSERT_NE(GetHistoryFrame(TRUE), nullptr);
    CRect rect = WindowRect();
    EXPECT_EQ(rect.Width(), 600);
    EXPECT_EQ(rect.Height(), 500);
    CRect main;
    AfxGetMainWnd()->GetWindowRect(&main);
    EXPECT_NEAR(rect.CenterPoint().x, main.CenterPoint().x, 1);
    EXPECT_NEAR(rect.CenterPoint().y, main.CenterPoint().y, 1);

    EXPECT_EQ(Show(20240108), "2024/01/08 一");
    EXPECT_TRUE(g_pHistoryMainWnd->IsWindowVisible());
    g_pHistoryMainWnd->MoveWindow(40, 50, 640, 520);
    g_pHistoryMainWnd->SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, 0);
    g_pHistoryMainWnd->SendMessage(WM_NCLBUTTONUP, HTCLOSE, 0);
    ASSERT_NE(g_pHistoryMainWnd, nullptr);
    EXPECT_FALSE(g_pHistoryMainWnd->IsWindowVisible());

    Show(20240109);
    EXPECT_TRUE(g_pHistoryMainWnd->IsWindowVisible());
    EXPECT_EQ(WindowRect(), CRect(40, 50, 680, 570));

    // Destroyed with the program, the placement stays for the next window.
    g_pHistoryMainWnd->DestroyWindow();
    EXPECT_EQ(g_pHistoryMainWnd, nullptr);
    WINDOWPLACEMENT saved{};
    EXPECT_EQ(ReadProfileStruct("CHisMainWnd", "CHisMainWnd", &saved, sizeof saved, AfxGetApp()->m_pszProfileName), 88);
    ASSERT_NE(GetHistoryFrame(TRUE), nullptr);
    EXPECT_EQ(WindowRect().Size(), CSize(640, 520));
    EXPECT_EQ(WindowRect(), CRect(saved.rcNormalPosition));
}

TEST_F(HistoryWindowTest, PageUpStepsToTheCalendarDayBeforeAndAnswersWaitWhileHidden)
{
    EXPECT_EQ(Show(20240108), "2024/01/08 一");
    CHisFrameWnd* frame = GetHistoryFrame(FALSE);
    ASSERT_NE(frame, nullptr);
    const std::string picture = kxshelltest::SaveWindowPicture(g_pHistoryMainWnd->m_hWnd, "history-window.png");
    EXPECT_FALSE(picture.empty());

    frame->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(Caption(), "2024/01/07 日");
    EXPECT_EQ(frame->GetRecord()->date, 20240107);
    EXPECT_EQ(frame->GetRecord()->step, nullptr);
    frame->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(Caption(), "2024/01/08 一");

    // The date dialog: a chosen day is shown, Cancel or the same day changes nothing.
    std::vector<time_t> asked;
    bool accept = true;
    int32_t chosenDay = 20240103;
    CurrentHistoryViewSeams().pickDate = [&](time_t& date) {
        asked.push_back(date);
        std::tm day{};
        day.tm_year = chosenDay / 10000 - 1900;
        day.tm_mon = chosenDay / 100 % 100 - 1;
        day.tm_mday = chosenDay % 100;
        day.tm_hour = 12;
        day.tm_isdst = -1;
        date = std::mktime(&day);
        return accept;
    };
    g_pHistoryMainWnd->SendMessage(WM_COMMAND, ID_HISTORY_PICK_DATE);
    EXPECT_EQ(Caption(), "2024/01/03 三");
    accept = false;
    g_pHistoryMainWnd->SendMessage(WM_COMMAND, ID_HISTORY_PICK_DATE);
    EXPECT_EQ(Caption(), "2024/01/03 三");
    EXPECT_EQ(asked.size(), 2u);

    auto* trend = dynamic_cast<RecordingView*>(frame->GetQuoteView());
    ASSERT_NE(trend, nullptr);
    // Esc goes to the cut page that shows the trend; the window stays.
    trend->received.clear();
    frame->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(g_pHistoryMainWnd->IsWindowVisible());
    ASSERT_FALSE(trend->received.empty());
    EXPECT_EQ(trend->received[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(trend->received[0].wParam, WPARAM(VK_ESCAPE));
    const auto answersSeen = [trend] {
        const std::vector<UINT> seen = trend->Messages();
        return std::count(seen.begin(), seen.end(), g_msgQuorCommData);
    };
    // An answer the session hands the pages reaches the history views only while they show.
    std::string answer(30, '\0');
    answer[0] = 0x02;
    answer[1] = 0x0A;
    CommNotify notify{};
    notify.size = 36;
    notify.handle = kFirstLocalHandle;
    notify.kind = kNotifyReceived;
    notify.event = kEventComplete;
    notify.data = answer.data();
    notify.totalLength = notify.currentLength = static_cast<int32_t>(answer.size());
    CKxChildFrame* report = KxFrame(FindOpenPage("动态显示牌"));
    ASSERT_NE(report, nullptr);
    HideHistoryWindow();
    trend->received.clear();
    report->OnQuoteNotify(0, &notify);
    EXPECT_EQ(answersSeen(), 0);
    Show(20240108);
    report->OnQuoteNotify(0, &notify);
    EXPECT_EQ(answersSeen(), 1);
}

TEST(HistoryDates, CalendarDaysAcrossMonthsAndYears)
{
    EXPECT_EQ(AddCalendarDays(20240108, -1), 20240107);
    EXPECT_EQ(AddCalendarDays(20240301, -1), 20240229);
    EXPECT_EQ(AddCalendarDays(20231231, 1), 20240101);
    EXPECT_EQ(AddCalendarDays(20240108, 0), 20240108);
}

}  // namespace
