// The page frame's main command switch and its command states, the
// page-type commands, the block-menu notice, the menus filled as shown and
// the window-style and analysis commands.
#include "PageTestSupport.h"

#include <CommandStates.h>
#include <MainCommands.h>
#include <MenuRanges.h>
#include <SettingsCommands.h>
#include <UpdateCheck.h>

#include <BlockFile.h>
#include <GridTableKeys.h>
#include <KitChanges.h>
#include <KxDataTip.h>
#include <ModalLoopDriver.h>
#include <PublicData.h>
#include <QuorMessageBox.h>
#include <RegisteredMessages.h>
#include <ReportFieldDictionary.h>
#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/CmdUI.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/PropertyPage.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace mainmenutest {

using namespace pagetest;

// A page frame that records what it sends to the server and the objects it is handed.
class RecordingFrame : public CChildFrame {
    DECLARE_DYNCREATE(RecordingFrame)
public:
    // Static because the program creates the frames by runtime class and a test may have several
    // open. All recording frames share these lists.
    static inline std::vector<UINT> commands;
    static inline std::vector<std::string> sent;
    static inline std::vector<std::pair<WPARAM, std::string>> drags;
    // The number is noted before the base class handles it. A command that sends a second one
    // therefore stands before it in the list, which lets the tests read the order of follow-up
    // commands.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CChildFrame::OnCommand(wParam, lParam);
    }
    // Reports the whole length as sent without calling the base class, so the caller goes on as
    // after a successful send.
    int SendDataRequest(const void* buffer, int length, int, int) override
    {
        sent.emplace_back(static_cast<const char*>(buffer), size_t(length));
        return length;
    }
    LRESULT OnCompileDragData(WPARAM kind, LPARAM record) override
    {
        drags.emplace_back(kind, reinterpret_cast<const DragDataRecord*>(record)->text);
        return 0;
    }
};
IMPLEMENT_DYNCREATE(RecordingFrame, CChildFrame)

// Records what an update handler sets.
class StateProbe : public CCmdUI {
public:
    // -1 means that no handler touched the value, which is different from a handler that disabled
    // or unchecked the item.
    int enabled = -1;
    int checked = -1;
    std::string text;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
    // Shares the field with SetCheck, so a test need not know whether the handler marks its item
    // as a check or as a radio button.
    void SetRadio(BOOL on) override { checked = on ? 1 : 0; }
    void SetText(LPCSTR value) override { text = value; }
};

// Runs the update handler of one command as a menu would and returns what it set. With a menu
// given, the handler may rebuild its items and move the index, so the returned probe also tells
// where the handler left it.
StateProbe StateOf(CKxChildFrame* frame, UINT id, CMenu* menu = nullptr, UINT index = 0)
{
    StateProbe probe;
    probe.m_nID = id;
    probe.m_pMenu = menu;
    probe.m_nIndex = index;
    probe.m_nIndexMax = menu ? menu->GetMenuItemCount() : 0;
    // FALSE keeps DoUpdate from disabling a command that has no handler, so enabled stays -1 in
    // that case.
    probe.DoUpdate(frame, FALSE);
    return probe;
}

// Read by position, so separators are included; they show up as empty texts in the expected lists.
std::vector<std::string> MenuTexts(const CMenu& menu)
{
    std::vector<std::string> texts;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        std::string text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

constexpr int32_t kReportAnalysisPage = 26024;

class MainCommandTest : public ::testing::Test {
protected:
    // The options and source flags belong to the settings shared by the whole process, so they are
    // saved before a test changes them. The command list is cleared last, so commands sent while
    // the page opens are not counted.
    void SetUp() override
    {
        page = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        ASSERT_NE(page, nullptr);
        view = dynamic_cast<RecordingView*>(page->GetCurrentCutPage());
        ASSERT_NE(view, nullptr);
        settings = GetPublicData();
        ASSERT_NE(settings, nullptr);
        savedOptions = settings->m_dwOptions;
        savedSourceFlags = settings->m_dataSource.GetFlags();
        RecordingFrame::commands.clear();
    }
    void TearDown() override
    {
        settings->m_dwOptions = savedOptions;
        settings->m_dataSource.SetFlags(savedSourceFlags);
        // The seams hold lambdas that refer to local variables of the finished test. Fresh ones
        // drop them before the next test sends a command.
        CurrentMainCommandSeams() = MainCommandSeams();
        CurrentSettingsSeams() = DefaultSettingsSeams();
        RecordingFrame::sent.clear();
        RecordingFrame::drags.clear();
    }
    // SendMessage returns after the command has been handled, so its effects can be checked on the
    // next line.
    void Command(UINT id) { page->SendMessage(WM_COMMAND, id); }
    std::vector<MSG> Received(UINT message) const
    {
        std::vector<MSG> found;
        for (const MSG& m : view->received)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    // Every page type that a command here may open needs an entry, with the recording frame as its
    // class. 28691 has an information view in place of a cut page.
    PageProgram program{{{kPageTypeReport, RUNTIME_CLASS(RecordingFrame), RUNTIME_CLASS(CViewCutPage)},
                         {kReportAnalysisPage, RUNTIME_CLASS(RecordingFrame), RUNTIME_CLASS(CViewCutPage)},
                         {30066, RUNTIME_CLASS(RecordingFrame), RUNTIME_CLASS(CViewCutPage)},
                         {28691, RUNTIME_CLASS(RecordingFrame), RUNTIME_CLASS(CViewInfo)}}};
    CKxChildFrame* page = nullptr;
    RecordingView* view = nullptr;
    CPublicData* settings = nullptr;
    uint32_t savedOptions = 0;
    int32_t savedSourceFlags = 0;
};

// ---------------------------------------------------------------- ex-rights
TEST_F(MainCommandTest, F11TogglesForwardAdjustmentAndAltF10CyclesTheModes)
{
    // The mode is kept in three places that have to agree. Forward is 0x40000 in the options but
    // 0x20000 in the source flags; backward is both option bits, 0xC0000, but the single flag
    // 0x40000. Comparing the masked values also catches a bit left over from the previous mode.
    const auto expectMode = [this](ExRightsMode mode, uint32_t optionBits, const char* step) {
        EXPECT_EQ(CurrentExRightsMode(), mode) << step;
        EXPECT_EQ(settings->m_dwOptions & 0xC0000, optionBits) << step;
        const int32_t flags = settings->m_dataSource.GetFlags() & 0x60000;
        EXPECT_EQ(flags, mode == ExRightsMode::Forward ? 0x20000 : mode == ExRightsMode::Backward ? 0x40000 : 0)
            << step;
    };
    std::vector<std::pair<StockCodeInfo*, int>> applied;
    CurrentMainCommandSeams().applyExRightsMode = [&](CWnd* target, StockCodeInfo* stock, int on) {
        EXPECT_EQ(target, view);
        applied.emplace_back(stock, on);
    };
    SetExRightsMode(ExRightsMode::None);
    Command(30135);
    expectMode(ExRightsMode::Forward, 0x40000, "F11 switches forward adjustment on");
    Command(30135);
    expectMode(ExRightsMode::None, 0, "F11 again switches it off");
    // The second press finds forward adjustment on and passes the work to 30138. The first press
    // needs no follow-up command, so two presses leave three entries.
    EXPECT_EQ(RecordingFrame::commands, (std::vector<UINT>{30135, 30135, 30138}));
    Command(30135);
    expectMode(ExRightsMode::Forward, 0x40000, "and on again");

    SetExRightsMode(ExRightsMode::None);
    RecordingFrame::commands.clear();
    Command(30139);
    expectMode(ExRightsMode::Forward, 0x40000, "Alt+F10 from none");
    Command(30139);
    expectMode(ExRightsMode::Backward, 0xC0000, "Alt+F10 from forward");
    Command(30139);
    expectMode(ExRightsMode::None, 0, "Alt+F10 from backward");
    // Each Alt+F10 only picks the next mode and sends that mode's own command: 30135 for forward,
    // 30136 for backward, 30138 for none.
    EXPECT_EQ(RecordingFrame::commands, (std::vector<UINT>{30139, 30135, 30139, 30136, 30139, 30138}));
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.back().second, 0);
}

TEST_F(MainCommandTest, ALinkedPageChangesItsAdjustmentItself)
{
    std::vector<UINT> linked;
    CurrentMainCommandSeams().applyLinkedExRights = [&](CWnd*, UINT id) { linked.push_back(id); };
    SetExRightsMode(ExRightsMode::None);
    // This call turns the linked state on. The second argument is not the new value of the flag,
    // as the results below show.
    view->SetViewFlags(kViewLinked, false);
    for (UINT id : {30135u, 30136u, 30138u})
        Command(id);
    // 30135 reaches the linked page as 30139, while 30136 and 30138 keep their numbers.
    EXPECT_EQ(linked, (std::vector<UINT>{30139, 30136, 30138}));
    EXPECT_EQ(CurrentExRightsMode(), ExRightsMode::None) << "the shared mode stays";
}

// ---------------------------------------------------------------- pages and periods
TEST_F(MainCommandTest, PageLinksOpenAndTheCommandStillReachesThePage)
{
    std::vector<std::string> links;
    CurrentMainCommandSeams().openPageLink = [&](const std::string& link) { links.push_back(link); };
    for (UINT id : {30097u, 30099u, 30103u})
        Command(id);
    EXPECT_EQ(links, (std::vector<std::string>{"130;768", "130;512", "96;50"}));
    std::vector<WPARAM> forwarded;
    for (const MSG& m : Received(WM_COMMAND))
        forwarded.push_back(m.wParam);
    // Opening a link does not use the command up: the view still gets all three, in order.
    EXPECT_EQ(forwarded, (std::vector<WPARAM>{30097, 30099, 30103}));
}

TEST_F(MainCommandTest, MultiPeriodSettingsAreWrittenBeforeThePeriodKeyReachesThePage)
{
    view->SetViewFlags(kViewLinked, false);  // a linked page takes the period itself
    CWinApp* app = AfxGetApp();
    // Set to 0 first, so the 1 found in the loop must have been written by the command.
    app->WriteProfileInt("多日线天数", "多周期类型", 0);
    int typeAtKey = -1, minutesAtKey = -1;
    const struct {
        UINT id;
        int minutes;
    } cases[] = {{30112, 120}, {30113, 240}, {30114, 3}};
    for (const auto& c : cases) {
        view->received.clear();
        // A value that no case expects. If a command left the minutes alone, 77 would still be
        // there and the check would fail.
        app->WriteProfileInt("多日线天数", "多分钟", 77);
        Command(c.id);
        typeAtKey = app->GetProfileInt("多日线天数", "多周期类型", -1);
        minutesAtKey = app->GetProfileInt("多日线天数", "多分钟", -1);
        EXPECT_EQ(typeAtKey, 1);
        EXPECT_EQ(minutesAtKey, c.minutes);
        const std::vector<MSG> keys = Received(WM_KEYDOWN);
        ASSERT_EQ(keys.size(), 1u) << c.id;
        EXPECT_EQ(keys[0].wParam, WPARAM(VK_F8));
        // The high word of lParam carries the period number, 9 for the multi-period keys and 2 for
        // the plain one below. The low word carries the registered message number, cut to 16 bits
        // to fit.
        EXPECT_EQ(HIWORD(uintptr_t(keys[0].lParam)), 9);
        EXPECT_EQ(LOWORD(uintptr_t(keys[0].lParam)), g_msgQuorParentMsg & 0xFFFF);
        ASSERT_EQ(Received(WM_COMMAND).size(), 1u) << "then forwarded";
        EXPECT_EQ(Received(WM_COMMAND)[0].wParam, WPARAM(c.id));
    }
    view->received.clear();
    Command(30115);
    EXPECT_EQ(app->GetProfileInt("多日线天数", "多分钟", -1), 3) << "30115 leaves the minutes";
    Command(30055);
    const std::vector<MSG> keys = Received(WM_KEYDOWN);
    // 30115 and 30055 send one key each, but just the first is also forwarded as a command.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(HIWORD(uintptr_t(keys[1].lParam)), 2) << "a plain period is not forwarded";
    EXPECT_EQ(Received(WM_COMMAND).size(), 1u);
}

TEST_F(MainCommandTest, ThePeriodDialogDecidesWhetherTheMultiDayPeriodIsSent)
{
    view->SetViewFlags(kViewLinked, false);
    int answer = IDCANCEL;
    // The dialog is replaced by a function that reads answer when it runs, so the same seam serves
    // for Cancel and then for OK.
    CurrentMainCommandSeams().dialogs[30062] = [&](CKxChildFrame&) { return answer; };
    Command(30062);
    EXPECT_TRUE(Received(WM_KEYDOWN).empty());
    answer = IDOK;
    Command(30062);
    EXPECT_EQ(Received(WM_KEYDOWN).size(), 1u);
}

TEST_F(MainCommandTest, ReportAnalysisRowsShowTheOldPagesItemAsTheirReport)
{
    std::vector<std::pair<int32_t, std::string>> shown;
    // Standing in for the real opener, this keeps the old page in front, so every command in the
    // loop starts from the same page and item.
    CurrentPageViewSeams().openReportOrDetailPage = [&](CWnd*, const PageItem& item, int pageType, int) {
        EXPECT_EQ(pageType, kReportAnalysisPage);
        shown.emplace_back(item.value0, item.GetName());
        return 1;
    };
    PageItem item{};
    item.SetName("自选股");
    view->SetPageItem(&item);
    for (UINT id : {30080u, 30082u, 30106u, 30107u, 30124u})
        page->SendMessage(WM_COMMAND, id);
    // The results follow the order of the commands without 30082: 30080 gives 134, 30106 gives
    // 144, 30107 gives 135 and 30124 gives 136. The name comes from the item set on the old view.
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, std::string>>{
                         {134, "自选股"}, {144, "自选股"}, {135, "自选股"}, {136, "自选股"}}))
        << "30082 only opens the page";
    // TearDown does not reset these seams, and the replacement refers to a local list.
    CurrentPageViewSeams() = DefaultPageViewSeams();
}

TEST_F(MainCommandTest, MultiChartRowsHandTheNewPageTheCodesAndTheCommand)
{
    std::vector<std::tuple<UINT, std::string, size_t>> shown;
    CurrentMainCommandSeams().showMultiChartPages = [&](CWnd*, const PageItem& item, UINT command,
                                                        const std::vector<StockCodeInfo*>& codes) {
        shown.emplace_back(command, item.GetName(), codes.size());
    };
    // Two empty records are enough, since the test checks how many codes are handed on and not
    // what they hold.
    StockCodeInfo first, second;
    const std::vector<StockCodeInfo*> codes = {&first, &second};
    view->SetCodeList(&first, &codes, 0);
    PageItem item{};
    item.SetName("沪深A股");
    view->SetPageItem(&item);
    Command(30067);
    page->SendMessage(WM_COMMAND, 30272);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_tuple(30067u, std::string("沪深A股"), size_t(2)));
    // 30272 replaces both the command and the block name: the new page gets 30066 and 自选板块 in
    // place of the old page's 沪深A股.
    EXPECT_EQ(std::get<0>(shown[1]), 30066u) << "the self block shows as 30066";
    EXPECT_EQ(std::get<1>(shown[1]), "自选板块");
    // The view was given pointers to the two local records. They are taken back before the records
    // go out of scope.
    view->SetCodeList(nullptr, nullptr, -1);
}

TEST_F(MainCommandTest, ReportAnalysisRowOpensItsPageAndNothingMore)
{
    Command(30127);
    // The command changes the active frame, so the new page is fetched through it while page still
    // points to the old one.
    CKxChildFrame* analysis = ActiveKxFrame(nullptr);
    ASSERT_NE(analysis, page) << "the report-analysis page opened";
    EXPECT_TRUE(Received(WM_COMMAND).empty()) << "the old page hears nothing";
    auto* opened = dynamic_cast<RecordingView*>(analysis->GetCurrentCutPage());
    ASSERT_NE(opened, nullptr);
    // Messages that come with opening a window are allowed; a command, a key or a data message
    // would mean that the row did more than open the page.
    for (const MSG& m : opened->received)
        EXPECT_TRUE(m.message != WM_COMMAND && m.message != WM_KEYDOWN && m.message != g_msgCompileData)
            << "nothing is asked of the new page: " << m.message;
}

TEST_F(MainCommandTest, KeysAndSyntheticInputReachThePage)
{
    // Each command turns into exactly one message. 30224 is the one key here with a non-zero
    // lParam, and 30400 has no row, so it arrives as the command itself.
    const struct {
        UINT id;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {{30092, WM_KEYDOWN, VK_DELETE, 0},  {30185, WM_KEYDOWN, VK_UP, 0},
                 {30190, WM_KEYDOWN, VK_NEXT, 0},    {30224, WM_KEYDOWN, VK_F10, 4096},
                 {30260, WM_KEYDOWN, VK_RETURN, 0},  {30400, WM_COMMAND, 30400, 0}};  // no row: forwarded
    for (const auto& c : cases) {
        view->received.clear();
        Command(c.id);
        ASSERT_EQ(view->received.size(), 1u) << c.id;
        EXPECT_EQ(view->received[0].message, c.message) << c.id;
        EXPECT_EQ(view->received[0].wParam, c.wParam) << c.id;
        EXPECT_EQ(view->received[0].lParam, c.lParam) << c.id;
    }
    EXPECT_EQ(SyntheticInputFlag(), 0) << "the flag is only set around the call";
}

// ---------------------------------------------------------------- bars, screen and settings
TEST_F(MainCommandTest, EachToolBarToggleRestoresItsOwnBar)
{
    CMainFrame* main = program.Main();
    ASSERT_NE(main, nullptr);
    CToolBar& top = main->ToolBar(CMainFrame::ToolBarKind::Main);
    CToolBar& left = main->ToolBar(CMainFrame::ToolBarKind::Left);
    ASSERT_TRUE(top.GetSafeHwnd() && left.GetSafeHwnd());
    // Hidden first, so that the left bar's state is known before the states are noted and a toggle
    // that also shows it would be caught.
    left.ShowWindow(SW_HIDE);
    const bool topBefore = top.IsWindowVisible(), leftBefore = left.IsWindowVisible();
    Command(30006);
    EXPECT_NE(top.IsWindowVisible(), topBefore);
    EXPECT_EQ(left.IsWindowVisible(), leftBefore);
    EXPECT_EQ(StateOf(page, 30006).checked, top.IsWindowVisible() ? 1 : 0);
    // With the first toggle above, each bar has now been switched twice and must be back where it
    // began, although the toggles were interleaved.
    Command(30035);
    Command(30006);
    Command(30035);
    EXPECT_EQ(top.IsWindowVisible(), topBefore);
    EXPECT_EQ(left.IsWindowVisible(), leftBefore);
    Command(30007);
    EXPECT_EQ(StateOf(page, 30007).checked, 1) << "the drawing bar starts hidden";
}

TEST_F(MainCommandTest, SettingsCommandsOpenTheSheetAtTheirPage)
{
    std::vector<int> startIndexes;
    // Plain pages and a sheet that answers Cancel at once keep the real dialog from opening and
    // the settings from being applied. What remains to check is the start index.
    CurrentSettingsSeams().makePage = [](const SystemSettingsPage& page, CWnd*) {
        return std::make_unique<CPropertyPage>(page.templateId);
    };
    CurrentSettingsSeams().runSheet = [&](const std::string&, CWnd*, const std::vector<CPropertyPage*>&, int start) {
        startIndexes.push_back(start);
        return INT_PTR(IDCANCEL);
    };
    Command(30095);
    Command(30203);
    ASSERT_EQ(startIndexes.size(), 2u);
    EXPECT_EQ(startIndexes[0], 0) << "10021 names no page: the first";
    EXPECT_NE(startIndexes[1], 0);
}

TEST_F(MainCommandTest, TheSheetsPagesAreMadeAndTheMainWindowTakesTheTipOptions)
{
    // Uses the default functions directly, so the real pages are built, unlike in the test above.
    const SettingsSeams seams = DefaultSettingsSeams();
    for (const SystemSettingsPage& page : SystemSettingsPages()) {
        const std::unique_ptr<CPropertyPage> made = seams.makePage(page, nullptr);
        EXPECT_NE(made, nullptr) << page.templateId;
        if (made)
            EXPECT_EQ(made->GetTemplateId(), page.templateId);
    }
    // Hides the fixture's member of the same name; both refer to the same settings object.
    CPublicData& settings = *GetPublicData();
    OptionItem& lines = *settings.FindOptionItem(26175);
    OptionItem& delay = *settings.FindOptionItem(26176);
    const std::string savedLines = lines.m_text, savedDelay = delay.m_text;
    const UINT shownDelay = CKxDataTip::s_nShowDelay;
    const int shownLines = CKxDataTip::s_nMaxLines;
    lines.m_text = "7";
    // The line count is taken over while a delay of 0 is ignored, so the old delay must survive
    // this call. The 450 below is accepted.
    delay.m_text = "0";
    program.Main()->ApplySystemOptions();
    EXPECT_EQ(CKxDataTip::s_nMaxLines, 7);
    EXPECT_EQ(CKxDataTip::s_nShowDelay, shownDelay) << "a zero wait keeps the delay";
    delay.m_text = "450";
    program.Main()->ApplySystemOptions();
    EXPECT_EQ(CKxDataTip::s_nShowDelay, 450u);
    // The option texts and the tip's statics are shared by the process, so all four values are put
    // back for the tests that follow.
    lines.m_text = savedLines;
    delay.m_text = savedDelay;
    CKxDataTip::s_nShowDelay = shownDelay;
    CKxDataTip::s_nMaxLines = shownLines;
}

// The main window's style without the bits showing it adds.
DWORD ScreenStyle(const CWnd& window) { return window.GetStyle() & 0xFFFF0000 & ~DWORD(WS_VISIBLE | WS_MAXIMIZE); }

// Recognises the message box by its text control, so another active window does not set off the
// driver. It is asked again and again while the box's own loop runs.
bool IsMessageBoxActive()
{
    CWnd* box = CWnd::GetActiveWindow();
    return box && box->GetDlgItem(QMB_ID_TEXT);
}

TEST_F(MainCommandTest, FullScreenAsksUntilTheNoticeIsTickedThenSwitchesSilently)
{
    const std::string again = GetSysPath(SysPathSetting) + "again.ini";
    kx::DeleteFilePath(again);
    CMainFrame* main = program.Main();
    // Starts from windowed mode with the notice not yet ticked away, whatever earlier tests left
    // behind.
    settings->ClearOptionBits(0x100, 0);
    int asked = 0;
    {
        // The box runs a loop inside the command, so the driver has to exist before the command is
        // sent. OK is posted rather than sent, which lets this callback return before the box
        // closes.
        kxtest::ModalLoopDriver leave(IsMessageBoxActive, [&] {
            ++asked;
            CWnd::GetActiveWindow()->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        Command(30206);
    }
    EXPECT_EQ(asked, 1);
    // 0x80880000 is WS_POPUP with WS_BORDER and WS_SYSMENU. Back in the window, 0xCF0000 is
    // WS_OVERLAPPEDWINDOW.
    EXPECT_EQ(ScreenStyle(*main), 0x80880000u);
    EXPECT_TRUE(settings->m_dwOptions & 0x100);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 30206, "全屏显示");
    EXPECT_EQ(StateOf(page, 30206, &menu).text, "关闭全屏显示\tALT+ENTER");

    // Leaving full screen asks nothing, so asked stays at 1 without a driver here.
    Command(30206);
    EXPECT_EQ(ScreenStyle(*main), 0xCF0000u);
    EXPECT_EQ(StateOf(page, 30206, &menu).text, "全屏显示\tALT+ENTER");
    {
        kxtest::ModalLoopDriver tick(IsMessageBoxActive, [&] {
            ++asked;
            CWnd* box = CWnd::GetActiveWindow();
            // The tick is sent, not posted, so it is in place before the posted OK closes the box.
            box->GetDlgItem(QMB_ID_CHECK)->SendMessage(BM_SETCHECK, BST_CHECKED);
            box->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        Command(30206);
    }
    EXPECT_EQ(asked, 2);
    // Leaves full screen again, so that the next command enters it and would be the one to ask.
    Command(30206);
    {
        // This driver would count a box if one came up. The count staying at 2 shows that the tick
        // was remembered.
        kxtest::ModalLoopDriver never(IsMessageBoxActive, [&] { ++asked; }, 300);
        Command(30206);
    }
    EXPECT_EQ(asked, 2) << "a ticked notice is never shown again";
    EXPECT_EQ(ScreenStyle(*main), 0x80880000u);
    // Puts the main window back to its normal style before the test ends.
    Command(30206);
    kx::DeleteFilePath(again);
}

// ---------------------------------------------------------------- update check
TEST_F(MainCommandTest, TheUserAskedCheckAlwaysRunsTheAutomaticOneOncePerProcess)
{
    // Every run with a version file scans the installed modules; all are current here.
    const std::string versions = GetSysPath(SysPathSetting) + "clientversion.ini";
    kx::DeleteFilePath(versions);  // this one entry only
    WritePrivateProfileString("version", "Quillon.exe", "5.14.06.10", versions.c_str());
    int scans = 0;
    // Takes the place of the module scan and counts it. The one module returned is as new as the
    // version file asks, so no update is offered.
    CurrentModuleScanner() = [&](const std::string&) {
        ++scans;
        ModuleVersionRecord current;
        current.strFileName = "quillon";
        std::strncpy(current.szVersion, "E015.14.06.10", sizeof current.szVersion - 1);
        return std::vector<ModuleVersionRecord>{current};
    };
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    // The counter lasts as long as the process, so an earlier test could already have used up the
    // one automatic check. It is set back at the end for the same reason.
    UpdateCheckRunCounter() = 0;
    for (int i = 0; i < 3; ++i)
        Command(30226);
    // Three automatic commands give one scan. The two asked ones below bring it to 3, and the
    // automatic one after them adds none.
    EXPECT_EQ(scans, 1);
    EXPECT_TRUE(boxes.empty()) << "the automatic check is silent";
    Command(30231);
    Command(30231);
    EXPECT_EQ(scans, 3);
    EXPECT_EQ(boxes.size(), 2u) << "each asked check says the program is current";
    Command(30226);
    EXPECT_EQ(scans, 3) << "after a user-asked check the automatic one stays off";
    CurrentModuleScanner() = nullptr;
    UpdateCheckRunCounter() = 0;
    kx::DeleteFilePath(versions);
}

// ---------------------------------------------------------------- account and blocks
TEST(ChangePasswordRequest, KeepsTheLayoutTheServerReads)
{
    // The bytes run from 1 to 192, so no two are equal and none is zero. A block copied to the
    // wrong offset or cut short cannot pass.
    uint8_t block[192];
    for (size_t i = 0; i < sizeof block; ++i)
        block[i] = uint8_t(i + 1);
    const ChangePasswordRequest request = BuildChangePasswordRequest(0x5A, 0x11223344, block);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&request);
    // The numbers are stored low byte first: 0x11223344 becomes 44 33 22 11 at offset 4. The head
    // takes 20 bytes and the block 192, so the zero tail runs from 212 to 228.
    const uint8_t head[20] = {0x0C, 0x01, 0x5A, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 25, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, head, sizeof head), 0);
    EXPECT_EQ(std::memcmp(bytes + 20, block, sizeof block), 0);
    for (size_t i = 212; i < 228; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(MainCommandTest, ThePasswordRequestIsSentOnlyAfterOk)
{
    int answer = IDCANCEL;
    // The block is filled even when the answer is Cancel, so an empty list of requests is due to
    // the answer and not to missing input. The three texts start 64 bytes apart.
    CurrentMainCommandSeams().runChangePassword = [&](const std::string&, uint8_t* block) {
        std::memcpy(block, "tester", 6);
        std::memcpy(block + 64, "old", 3);
        std::memcpy(block + 128, "new", 3);
        return answer;
    };
    Command(30267);
    EXPECT_TRUE(RecordingFrame::sent.empty());
    answer = IDOK;
    Command(30267);
    ASSERT_EQ(RecordingFrame::sent.size(), 1u);
    const std::string& sent = RecordingFrame::sent[0];
    ASSERT_EQ(sent.size(), 228u);
    // The length is given explicitly, as the request is compared as bytes and not as text.
    EXPECT_EQ(sent.substr(0, 2), std::string("\x0C\x01", 2));
    // The new password starts at 148: 20 bytes of head, then 128 bytes into the block.
    EXPECT_EQ(sent.substr(20 + 128, 3), "new");
}

// Builds the file image the removal works on: the mark, then the raw records one after another,
// without a count.
std::string BlockBytes(const std::vector<StockCode>& codes)
{
    std::string bytes(reinterpret_cast<const char*>(&kBlockFileMark), sizeof kBlockFileMark);
    for (const StockCode& code : codes)
        bytes.append(reinterpret_cast<const char*>(&code), sizeof code);
    return bytes;
}

TEST(SelfBlockRemoval, DeletesOneRecordAndKeepsCodesTheTablesLack)
{
    const std::string path = GetSysPath(SysPathSetting) + "self-block-test.blk";
    const StockCode known{0x1101, {'6', '0', '0', '0', '0', '0'}};
    const StockCode unknown{0x1101, {'9', '9', '9', '9', '9', '9'}};
    const StockCode other{0x1201, {'0', '0', '0', '0', '0', '1'}};
    // The known code is there twice, at the second and fourth place, so the test can tell removing
    // the first one from removing both.
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, BlockBytes({unknown, known, other, known})));
    EXPECT_TRUE(RemoveBlockMember(path, known));
    std::string bytes;
    ASSERT_TRUE(kx::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, BlockBytes({unknown, other, known})) << "the first record only";

    const StockCode missing{0x1101, {'1', '1', '1', '1', '1', '1'}};
    // A code that is not in the file gives false, the same answer as a file without the right
    // mark.
    EXPECT_FALSE(RemoveBlockMember(path, missing));
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, "not a block file"));
    EXPECT_FALSE(RemoveBlockMember(path, known));
    ASSERT_TRUE(kx::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "not a block file") << "a failure leaves the old file";
    kx::DeleteFilePath(path);
}

// ---------------------------------------------------------------- command states
class NoPageTest : public ::testing::Test {
protected:
    PageProgram program{{{28691, RUNTIME_CLASS(RecordingFrame), RUNTIME_CLASS(CViewInfo)}}};
};

TEST_F(NoPageTest, WithoutAPageOnlyTheListedCommandsAreEnabled)
{
    CKxChildFrame* frame = shellpages::OpenPageByType(28691, TRUE);
    ASSERT_NE(frame, nullptr);
    // The information view is not a cut page, so the frame exists but has no current page. That is
    // the case this test is about.
    ASSERT_EQ(frame->GetCurrentCutPage(), nullptr);
    for (UINT id : {30007u, 30104u, 30135u, 30136u, 30138u, 30208u, 30219u, 30222u, 30223u, 30224u, 30227u, 30255u})
        EXPECT_EQ(StateOf(frame, id).enabled, 1) << id;
    EXPECT_EQ(StateOf(frame, 30083).enabled, 0) << "needs a page's stock";
    // -1 is the probe's starting value: no handler set anything, which is not the same as the 0 of
    // 30083 above.
    EXPECT_EQ(StateOf(frame, 30066).enabled, -1) << "no rule without a page";
}

TEST_F(MainCommandTest, StatesFollowTheDisplayOptions)
{
    // 0x40000 without 0x80000 is the forward mode of the F11 test, so of the three mode commands
    // only 30135 is checked.
    settings->SetOptionBits(0x40000, 0);
    settings->ClearOptionBits(0x80000, 0);
    EXPECT_EQ(StateOf(page, 30135).checked, 1);
    EXPECT_EQ(StateOf(page, 30136).checked, 0);
    EXPECT_EQ(StateOf(page, 30138).checked, 0);
    // With bit 0x80 clear the text offers to show the side bar, so it names what the command will
    // do and not the present state.
    settings->ClearOptionBits(0x80, 0);
    EXPECT_EQ(StateOf(page, 30184).text, "显示右边信息栏");
}

// ---------------------------------------------------------------- page-type commands and block menus
TEST_F(MainCommandTest, FavouriteBlocksAreNumberedFromTheFirstKey)
{
    const std::string folder = GetSysPath(SysPathBlock);
    // The folder may not exist yet, and writing an entry does not create it.
    kx::CreateFolderChain(folder);
    const std::string user = folder + "UsrDefblock.def";
    WritePrivateProfileString("常用板块", "收藏甲", "", user.c_str());
    WritePrivateProfileString("常用板块", "收藏乙", "", user.c_str());
    // The first key belongs to 26258, one above the menu's own 26257. Numbers past the last key
    // give an empty name.
    const struct {
        UINT id;
        const char* block;
    } cases[] = {{26257, ""}, {26258, "收藏甲"}, {26259, "收藏乙"}, {26260, ""}, {26263, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FavouriteBlockOfCommand(c.id), c.block) << c.id;
    std::vector<UINT> pageCommands;
    // Would record a favourite number that slipped through to the page commands; the list has to
    // stay empty.
    CurrentCommandStateSeams().runPageCommand = [&](CWnd*, UINT id) { pageCommands.push_back(id); };
    for (UINT id : {26257u, 26258u, 26261u})
        Command(id);
    EXPECT_TRUE(pageCommands.empty()) << "the menu's ids are no page commands";
    CurrentCommandStateSeams() = CommandStateSeams();
    kx::DeleteFilePath(user);
}

TEST_F(MainCommandTest, TheMenuNoticeOfABlockItemOpensItsText)
{
    MenuCommandNotice notice;
    // 41237 is accepted and 41236, one below, is not. An empty text is refused even with a good
    // number. The answer tells whether the notice was taken.
    notice.Set(41237, "我的板块");
    EXPECT_EQ(page->SendMessage(QuorAllMenuMessage(), 41237, reinterpret_cast<LPARAM>(&notice)), 1);
    notice.Set(41237, "");
    EXPECT_EQ(page->SendMessage(QuorAllMenuMessage(), 41237, reinterpret_cast<LPARAM>(&notice)), 0);
    notice.Set(41236, "范围外");
    EXPECT_EQ(page->SendMessage(QuorAllMenuMessage(), 41236, reinterpret_cast<LPARAM>(&notice)), 0);
    // The refused notices must leave no drag behind, so there is a single one.
    EXPECT_EQ(RecordingFrame::drags, (std::vector<std::pair<WPARAM, std::string>>{{4101, "我的板块"}}));
}

// ---------------------------------------------------------------- menus filled as shown
void AddMarket(uint16_t group, const char* name, std::initializer_list<std::pair<uint16_t, const char*>> subs)
{
    // Builds one market record with its sub-markets. The caller's list has to fit into the fixed
    // subMarkets array, and the names are cut to leave room for the closing zero.
    auto market = std::make_unique<MarketRecord>(group);
    std::strncpy(market->name, name, sizeof market->name - 1);
    market->subMarketCount = int16_t(subs.size());
    int i = 0;
    for (const auto& [type, subName] : subs) {
        market->subMarkets[i].marketType = type;
        market->subMarkets[i].stockCount = 1;
        std::strncpy(market->subMarkets[i].name, subName, sizeof market->subMarkets[i].name - 1);
        ++i;
    }
    market->stocks.push_back(std::make_unique<StockCodeInfo>());
    // The record is handed over to the market tables, so it must be complete here;
    // ReleaseAllMarkets drops it.
    AddMarketInfo(std::move(market));
}

TEST_F(MainCommandTest, AMarketSubMenuHoldsExactlyTheMarketsItems)
{
    // Starts from empty tables, as markets left by other tests would add items to the menu.
    ReleaseAllMarkets();
    AddMarket(0x1100, "上海", {{0x1101, "上证A股"}, {0x1102, "上证B股"}});
    AddMarket(0x1200, "深圳", {{0x1201, "深证A股"}});
    AddMarket(0x2100, "香港", {{0x2101, "主板"}});
    // The empty text is the separator between the two mainland markets. The Hong Kong market is
    // loaded too, but must not show up.
    const std::vector<std::string> expected = {"上证A股", "上证B股", "", "深证A股"};

    CMenu placeholderOnly;
    placeholderOnly.CreatePopupMenu();
    placeholderOnly.AppendMenu(MF_STRING, 28763, "沪深分类");
    const StateProbe filled = StateOf(page, 28763, &placeholderOnly);
    EXPECT_EQ(MenuTexts(placeholderOnly), expected);
    // The handler replaced one item by four, so it also has to correct the counters: 4 items, and
    // the index on the last one, 3. A menu loop then goes on after the new items instead of
    // updating them again.
    EXPECT_EQ(filled.m_nIndexMax, 4u);
    EXPECT_EQ(filled.m_nIndex, 3u);

    CMenu withOldItems;
    withOldItems.CreatePopupMenu();
    for (const char* old : {"旧一", "旧二", "旧三", "旧四", "旧五", "旧六"})
        withOldItems.AppendMenu(MF_STRING, 28763, old);
    // Starts at index 2 with old items on both sides. All six must go, not just the ones from the
    // index on.
    StateOf(page, 28763, &withOldItems, 2);
    EXPECT_EQ(MenuTexts(withOldItems), expected);
    ReleaseAllMarkets();
}

TEST_F(MainCommandTest, StarFieldAxisListsKnownFieldsAndStartsAColumnAtTheTenth)
{
    CWinApp* app = AfxGetApp();
    const auto key = [](UINT i) { return std::to_string(kStarFieldXBase + i); };
    BuildReportFieldDictionary();
    // Looks for the lowest field number the dictionary knows, so the test does not depend on a
    // particular field.
    int known = 1;
    while (known < 100000 && !GetReportFieldDef(known))
        ++known;
    ASSERT_NE(GetReportFieldDef(known), nullptr);
    constexpr int kUnknownField = 0x7FFF0000;
    ASSERT_EQ(GetReportFieldDef(kUnknownField), nullptr);
    for (UINT i = 0; i < 20; ++i)
        app->WriteProfileInt("星空图X", key(i).c_str(), 0);
    const std::string section = "星空图X";
    // A null key removes the whole section, so just the entries written next remain.
    WritePrivateProfileString(section.c_str(), nullptr, nullptr, app->m_pszProfileName);
    app->WriteProfileInt("星空图X", key(0).c_str(), known);
    // Key 3 names a field the dictionary lacks. It must be skipped, not shown as an empty item.
    app->WriteProfileInt("星空图X", key(3).c_str(), kUnknownField);
    app->WriteProfileInt("星空图X", key(10).c_str(), known);
    app->WriteProfileInt("星空图X", "Current", known);

    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kStarFieldXBase, "X可选");
    StateOf(page, kStarFieldXBase, &menu);
    const std::string name = GetReportFieldDef(known)->name;
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{name, name}));
    // The id follows the key number and not the place in the menu: the second item comes from key
    // 10. The column break hangs on the same number, so it is on this item although only one
    // stands before it.
    EXPECT_EQ(menu.GetMenuItemID(1), kStarFieldXBase + 10);
    EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_MENUBARBREAK);
    EXPECT_FALSE(menu.GetMenuState(0, MF_BYPOSITION) & MF_MENUBARBREAK);
    WritePrivateProfileString(section.c_str(), nullptr, nullptr, app->m_pszProfileName);
}

TEST_F(MainCommandTest, WindowStylesAreListedAndAStyleBeyondTheListChangesNothing)
{
    // A reference to the list shared by the process. It is overwritten here and put back at the
    // end.
    std::vector<std::string>& styles = CPublicData::GetStyleNames();
    const std::vector<std::string> saved = styles;
    styles = {"经典", "夜色"};
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 40612, "无");
    StateOf(page, 40612, &menu);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"1.经典", "2.夜色"}));
    // Ids start one above the placeholder: style 1 is 40613 and style 2 is 40614. 40615 below
    // would be a third style, which the list does not have.
    EXPECT_EQ(menu.GetMenuItemID(1), 40614u);

    const std::string current = settings->GetStyleName();
    // The log may already hold the same message from before, so its length is noted and only what
    // is added afterwards is searched.
    const std::string logBefore = [] {
        std::string text;
        kx::ReadWholeFile(GetRunLogPath(), text);
        return text;
    }();
    EXPECT_EQ(ChooseWindowStyle(40615), 0);
    std::string log;
    kx::ReadWholeFile(GetRunLogPath(), log);
    EXPECT_NE(log.substr(logBefore.size()).find("风格切换出错了"), std::string::npos);
    EXPECT_EQ(settings->GetStyleName(), current);
    styles = saved;
}

TEST_F(MainCommandTest, TheServiceMenuShowsOnlyTheLoginNotice)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 41123, "旧服务");
    menu.AppendMenu(MF_STRING, 41124, "另一项");
    StateOf(page, 41123, &menu);
    // Both old items are gone and a single notice is left. Its id, 41122, is the service tree's
    // head item, which opens nothing when chosen.
    EXPECT_EQ(MenuTexts(menu), std::vector<std::string>{"请登陆!用户功能限制"});
    EXPECT_EQ(menu.GetMenuItemID(0), 41122u);
}

// ---------------------------------------------------------------- analysis commands
TEST_F(MainCommandTest, TemplateCommandsPickOnlyTemplatesThatExist)
{
    const std::string colourFile = GetSysPath(SysPathSetting) + "ColorTempl.cfg";
    // Without this file there is no colour template to pick, so the template commands must leave
    // the settings alone.
    kx::DeleteFilePath(colourFile);
    std::vector<int> sheetStarts;
    // Replaces the pages and the sheet, so that 29111 can be followed without a dialog opening.
    CurrentSettingsSeams().makePage = [](const SystemSettingsPage& page, CWnd*) {
        return std::make_unique<CPropertyPage>(page.templateId);
    };
    CurrentSettingsSeams().runSheet = [&](const std::string&, CWnd*, const std::vector<CPropertyPage*>&, int start) {
        sheetStarts.push_back(start);
        return INT_PTR(IDCANCEL);
    };
    std::string colourBefore, fontBefore, hotKey;
    settings->LoadStyleTemplates(colourBefore, fontBefore, hotKey);
    // The first two commands must change neither template and open no sheet. Just the third adds a
    // start, so the count of 1 covers all three.
    for (UINT id : {29089u, 29090u, 29111u})
        Command(id);
    std::string colour, font;
    settings->LoadStyleTemplates(colour, font, hotKey);
    EXPECT_EQ(colour, colourBefore);
    EXPECT_EQ(font, fontBefore);
    EXPECT_EQ(sheetStarts.size(), 1u) << "29111 opens the external-program page";
}

TEST(PeriodMenu, TheHundredEightyMinuteItemStaysForForexOnly)
{
    // The item's fate depends on the market type alone: 0x8100 keeps both items, 0x1101 is left
    // with one. The type is printed in hex if a case fails.
    for (const auto& [type, keeps] : {std::pair<uint16_t, bool>{0x8100, true}, {0x1101, false}}) {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 30062, "多日线");
        menu.AppendMenu(MF_STRING, 30063, "180分钟线");
        PrunePeriodMenu(menu, type);
        EXPECT_EQ(menu.GetMenuItemCount(), keeps ? 2u : 1u) << std::hex << type;
    }
}

}  // namespace mainmenutest
