// The alarm list: quotes are examined only while the alarm runs, a new alarm
// shows the list (pop-up set) or makes the status window blink, showing the
// list plays the sound and ends the blinking, and a double click opens the
// row's stock; alarm-list-popped.png is made by the end-to-end test.
#include "StatusAlarmTestSupport.h"

#include <AlarmFlags.h>
#include <DlgHisBuySellSetDate.h>
#include <BarServices.h>
#include <DialogTestSupport.h>
#include <DlgHQAlarmList.h>
#include <ExchangeRecords.h>
#include <GuiTestSupport.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StatusWnd.h>

#include <commlet/Commlet.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Sound.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace alarmtest;

namespace {

// Restarts one position past each match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Reads the log anew on each call, so a count taken before an action can be compared with one
// taken after it.
std::string RunLogText()
{
    std::string text;
    kx::ReadWholeFile(GetRunLogPath(), text);
    return text;
}

// A complete answer as the page frame forwards it.
CommNotify Complete(const std::vector<uint8_t>& answer, int32_t event = 4)
{
    // Value-initialised, so fields not set below are zero.
    CommNotify notify{};
    notify.size = 36;
    notify.kind = 1;
    notify.event = event;
    notify.totalLength = notify.currentLength = int32_t(answer.size());
    // The notification only points at the answer's bytes; the vector has to outlive every use of
    // the notification.
    notify.data = answer.data();
    return notify;
}

// Keeps the security of every "Compile Drag Data" and the codes of "Compile Data".
class PageFrameStandIn : public kxtest::LoggingWnd {
public:
    std::vector<StockCode> opened;
    std::vector<WPARAM> compileCodes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The lParam is tested for null before it is read as a record, and the stock is copied
        // because the record belongs to the sender and may be gone when the test looks.
        if (message == g_msgCompileDragData && lParam)
            opened.push_back(reinterpret_cast<const DragDataRecord*>(lParam)->stock);
        if (message == g_msgCompileData)
            compileCodes.push_back(wParam);
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a list dialog that watches 600000 around 10.00, with a recording page frame as
// its parent and a real status window to blink. SetUp starts with the alarm off and pop-up
// cleared; a test that needs either sets it itself.
class AlarmListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->InitSettingsSchema();
        MakeStockTables();
        kx::DeleteFilePath(path);
        AlarmPopUpFlag() = 0;
        WaitForFlagValue(-1);
        // Copied before the callback below is replaced. That callback captures this fixture, so
        // TearDown must put the copy back or the global would keep a pointer to a destroyed
        // object.
        services = GetBarServices();
        frame.CreateAt(CRect(0, 0, 300, 200));
        GetBarServices().activePageFrame = [this] { return static_cast<CWnd*>(&frame); };
        statusParent.CreateAt(CRect(0, 300, 900, 324));
        status = std::make_unique<CStatusWnd>(1);
        status->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 24), &statusParent, 1001);
        // The status window is published through a global pointer, which TearDown clears before
        // the window goes.
        StatusWndPointer() = status.get();
        list = std::make_unique<CDlgHQAlarmList>(&frame, &AlarmListPointer(), path);
        // 5 % around 10.00 puts the break prices at 10.50 and 9.50.
        list->Engine().m_entries.push_back(QuoteAlarmEntry::Make(Code(kShares, "600000"), 10.0, 0.05));
        // With no kinds enabled only the break prices can fire, so a quote of 10.600 gives exactly
        // one reason.
        list->Engine().m_enabledKinds = 0;
        // The tests count how often this path was played, so the content of the file does not
        // matter to them.
        ASSERT_TRUE(kx::ReplaceFileAtomically(CDlgHQAlarmList::SoundPath(), "RIFF"));
    }
    void TearDown() override
    {
        // The list goes first, while its parent frame and the status window still exist.
        list.reset();
        StatusWndPointer() = nullptr;
        status->DestroyWindow();
        status.reset();
        statusParent.DestroyWindow();
        frame.DestroyWindow();
        GetBarServices() = services;
        // The running flag outlives the fixture, so it is put back to off for the next test.
        WaitForFlagValue(-1);
    }
    LRESULT Deliver(const std::vector<uint8_t>& answer, int32_t event = 4)
    {
        // A local is enough here: SendMessage returns only after the list has handled the
        // notification. The result is 1 when the answer brought a new hit and 0 when it did not.
        CommNotify notify = Complete(answer, event);
        return list->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(&notify));
    }
    // Prices are in thousandths: 10600 stands for 10.600 and lies above the upper break of 10.50.
    static std::vector<uint8_t> Firing(int32_t price, uint16_t type = 0x0201)
    {
        return QuoteAnswer(type, {QuietQuote("600000", price).Bytes()});
    }
    // The record of played sounds runs across tests, so callers compare with an earlier count
    // instead of expecting an absolute number.
    static size_t SoundsPlayed()
    {
        const auto played = kx::PlayedSounds();
        return size_t(std::count(played.begin(), played.end(), CDlgHQAlarmList::SoundPath()));
    }

    const std::string path = kx::GetProgramFolder() + "HqAlarmList.Dat";
    BarServices services;
    PageFrameStandIn frame;
    kxtest::LoggingWnd statusParent;
    std::unique_ptr<CStatusWnd> status;
    std::unique_ptr<CDlgHQAlarmList> list;
};

}  // namespace

TEST_F(AlarmListTest, QuotesWhileTheAlarmIsOffAddNothing)
{
    // The log may already hold this line from earlier runs; only the increase by one is tested.
    const size_t before = Occurrences(RunLogText(), "没运行预警");
    EXPECT_EQ(Deliver(Firing(10600)), 0);
    EXPECT_TRUE(list->Engine().Hits().empty());
    EXPECT_EQ(Occurrences(RunLogText(), "没运行预警"), before + 1);
    // The query answers with the state itself: -1 for off, as the flag was set in SetUp.
    EXPECT_EQ(list->SendMessage(g_msgCompileData, CDlgHQAlarmList::kCodeIsRunning, 0), -1);
}

TEST_F(AlarmListTest, SwitchingNeedsAnActivePageFrame)
{
    // Switching on answers with the new state, 1, and also sends a "Compile Data" message to the
    // active page frame, which the next lines check.
    EXPECT_EQ(list->SendMessage(g_msgCompileData, CDlgHQAlarmList::kCodeSwitchOn, 0), 1);
    EXPECT_EQ(GetAlarmRunningFlag(), 1);
    EXPECT_EQ(frame.compileCodes.back(), 43u);
    std::vector<StockCode> watched;
    // The caller passes its own vector through lParam and the list fills it before SendMessage
    // returns.
    EXPECT_EQ(list->SendMessage(g_msgCompileData, CDlgHQAlarmList::kCodeWatchedStocks, reinterpret_cast<LPARAM>(&watched)), 1);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].GetCodeString(), "600000");

    // Without a page frame the switch is refused as a whole: the answer is -1 and the flag keeps
    // its value of 1.
    GetBarServices().activePageFrame = [] { return static_cast<CWnd*>(nullptr); };
    EXPECT_EQ(list->SendMessage(g_msgCompileData, CDlgHQAlarmList::kCodeSwitchOff, 0), -1);
    EXPECT_EQ(GetAlarmRunningFlag(), 1);
}

TEST_F(AlarmListTest, WithoutPopUpANewAlarmMakesTheStatusWindowBlink)
{
    WaitForFlagValue(1);
    // Taken before the quote arrives, so the later check for one more sound covers the alarm and
    // the showing together.
    const size_t sounds = SoundsPlayed();
    EXPECT_EQ(Deliver(Firing(10600)), 1);
    EXPECT_EQ(list->Engine().Hits().size(), 1u);
    EXPECT_FALSE(list->IsWindowVisible());
    EXPECT_TRUE(status->IsBlinking());

    list->ShowWindow(SW_SHOW);
    EXPECT_FALSE(status->IsBlinking());
    EXPECT_EQ(SoundsPlayed(), sounds + 1);
    EXPECT_EQ(list->List().GetItemCount(), 1);
    // The price column shows thousandths with three decimals: 10600 becomes 10.600.
    EXPECT_EQ(list->List().GetItemText(0, 3), "10.600");
    EXPECT_EQ(list->List().GetItemText(0, 5), "冲破上破价预警");
}

TEST_F(AlarmListTest, WithPopUpANewAlarmShowsTheListAndMarksItsRows)
{
    WaitForFlagValue(1);
    AlarmPopUpFlag() = 1;
    size_t sounds = SoundsPlayed();
    EXPECT_EQ(Deliver(Firing(10600)), 1);
    EXPECT_TRUE(list->IsWindowVisible());
    EXPECT_FALSE(status->IsBlinking());
    EXPECT_EQ(list->RowImages(), std::vector<int>{3});
    EXPECT_EQ(SoundsPlayed(), sounds + 1) << "once";
    sounds = SoundsPlayed();
    // A different price makes a second hit, and the other accepted answer type is exercised at the
    // same time.
    EXPECT_EQ(Deliver(Firing(10700, 0x0A03)), 1);
    // Image 3 marks the rows of the latest alarm; the older row falls back to 0. New rows are
    // added at the end, so the selected row below is row 1.
    EXPECT_EQ(list->RowImages(), (std::vector<int>{0, 3}));
    EXPECT_EQ(SoundsPlayed(), sounds + 1);
    EXPECT_EQ(list->List().GetItemState(1, LVIS_SELECTED), UINT(LVIS_SELECTED));
}

TEST_F(AlarmListTest, OtherEventsAndTypesAreIgnored)
{
    WaitForFlagValue(1);
    // The same quote would fire with event 4 and type 0x0201, so each zero here is due to the one
    // thing that differs.
    EXPECT_EQ(Deliver(Firing(10600), 3), 0);
    EXPECT_EQ(Deliver(Firing(10600, 0x0301)), 0);
    // A notification without data is answered with 0 and not read.
    EXPECT_EQ(list->SendMessage(g_msgQuorCommData, 0, 0), 0);
    EXPECT_TRUE(list->Engine().Hits().empty());
    EXPECT_FALSE(status->IsBlinking());
}

TEST_F(AlarmListTest, DoubleClicksOpenTheRowsStockAndNothingBelowTheRows)
{
    WaitForFlagValue(1);
    AlarmPopUpFlag() = 1;
    Deliver(Firing(10600));
    ASSERT_TRUE(list->IsWindowVisible());
    CRect row;
    list->List().GetItemRect(0, &row, LVIR_BOUNDS);
    // The list has one row, so 40 pixels below its bottom edge there is no item. This click comes
    // first, so that the empty record proves it opened nothing.
    kxtest::DoubleClick(list->List().m_hWnd, CPoint(row.left + 20, row.bottom + 40));
    EXPECT_TRUE(frame.opened.empty());
    kxtest::DoubleClick(list->List().m_hWnd, CPoint(row.left + 20, row.CenterPoint().y));
    ASSERT_EQ(frame.opened.size(), 1u);
    EXPECT_EQ(frame.opened[0].GetCodeString(), "600000");
}

TEST_F(AlarmListTest, ClearingAnsweredNoKeepsEveryRow)
{
    WaitForFlagValue(1);
    // Two different prices are needed for two rows, because an equal repeated hit is not recorded
    // again.
    Deliver(Firing(10600));
    Deliver(Firing(10700));
    list->ShowWindow(SW_SHOW);
    {
        // The block ends this recorder before the one that answers Yes is created.
        dialogtest::MessageBoxRecorder boxes(IDNO);
        list->SendMessage(WM_COMMAND, 7, 0);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "确实在清空所有预警信息吗？");
    }
    EXPECT_EQ(list->List().GetItemCount(), 2);
    dialogtest::MessageBoxRecorder yes(IDYES);
    list->SendMessage(WM_COMMAND, 7, 0);
    EXPECT_EQ(list->List().GetItemCount(), 0);
    // With no rows left the clear button is disabled as well.
    EXPECT_FALSE(list->GetDlgItem(7)->IsWindowEnabled());
}
