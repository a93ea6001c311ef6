// Page frames: the client start-up of the first frame, closing pages, the
// current view and the print states by view class, the splitter layout, the
// window placement of the page file, the tray states, the title-bar zoom,
// the open-page map and the login start.
#include "ShellTestSupport.h"

#include <ChildFrame.h>
#include <GridFrameHooks.h>
#include <GridHost.h>
#include <KxGridCtrl.h>
#include <KxDocTemplate.h>
#include <KxSplitterWnd.h>
#include <LocalSessionHandle.h>
#include <MenuXP.h>
#include <ShellIds.h>
#include <TrayIcons.h>

#include <CommDataManager.h>
#include <RegisteredMessages.h>
#include <SharedRecords.h>
#include <SysPath.h>

#include <GuiTestSupport.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CmdUI.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/SystemMetrics.h>

#include <gtest/gtest.h>

#include <cstring>

using kxshelltest::ProgramUnderTest;
using kxshelltest::StandInView;
using kxshelltest::StartupRecord;

namespace {

// Stand-ins of the page classes the frames test views for, by name.
#define KX_STAND_IN(name, base)            \
    class name : public base {             \
        DECLARE_DYNCREATE(name)            \
    };                                     \
    IMPLEMENT_DYNCREATE(name, base)
// The bases matter as much as the names. CViewMulti and CViewMenuPage derive from CViewCutPage, so
// an update handler that merely asked whether a view is some kind of CViewCutPage would enable
// printing for them too, while the print cases below expect it disabled. The two HTML classes stay
// outside that chain.
KX_STAND_IN(CKxBaseView, StandInView)
KX_STAND_IN(CViewCutPage, CKxBaseView)
KX_STAND_IN(CViewMulti, CViewCutPage)
KX_STAND_IN(CViewMenuPage, CViewCutPage)
KX_STAND_IN(CViewDetail, CViewCutPage)
KX_STAND_IN(CKxHtmlManView, StandInView)
KX_STAND_IN(CKxIEView, StandInView)
#undef KX_STAND_IN

// A page frame that records what reaches its virtual operations.
class RecordingPageFrame : public CChildFrame {
    // The runtime class lets the document template create this frame by itself and lets OpenPage
    // check the result with DYNAMIC_DOWNCAST.
    DECLARE_DYNCREATE(RecordingPageFrame)
public:
    // Static, because the template creates the frames and a call can arrive before a test holds a
    // pointer to one. SetUp clears this list, while loginCommands is zeroed by the test that reads
    // it.
    static inline std::vector<WPARAM> quorMainCalls;
    static inline int loginCommands = 0;
    LRESULT OnGetQuorMain(WPARAM wParam, LPARAM lParam) override
    {
        // The call is recorded first and then forwarded, so the real handling still runs under
        // observation.
        quorMainCalls.push_back(wParam);
        return CChildFrame::OnGetQuorMain(wParam, lParam);
    }
    // The base is not called, so a posted login command is counted and goes no further.
    void OnLoginCommand() override { ++loginCommands; }
    using CKxChildFrame::m_pSplitter;
};
IMPLEMENT_DYNCREATE(RecordingPageFrame, CChildFrame)

// Records the enabled state an update handler sets.
class EnableProbe : public CCmdUI {
public:
    // Stays -1 until a handler calls Enable, so a command that no handler answers matches neither
    // expected state, 0 or 1.
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

// Each test gets a fresh program whose client start-up has not yet run and whose start-up services
// write to the record. TearDown also runs after a failed fatal assertion, so the saved services
// come back either way.
class PageFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The start-up runs once per process. Without this reset, the first test to open a page
        // would use it up for all later ones.
        ResetClientStartupForTests();
        saved = CurrentStartupServices();
        CurrentStartupServices() = kxshelltest::RecordingStartupServices(record);
        RecordingPageFrame::quorMainCalls.clear();
        // Created after the recording services are in place, so whatever start-up the program
        // causes lands in the record.
        program = std::make_unique<ProgramUnderTest>();
        ASSERT_NE(program->Main(), nullptr);
    }
    void TearDown() override
    {
        // The program goes first, so whatever its shutdown still calls meets the recording
        // services and not the restored ones.
        program.reset();
        CurrentStartupServices() = saved;
        ClearLocalSessionHandle();
    }

    // A page in a frame of the recording class, with a view of the class.
    RecordingPageFrame* OpenPage(const std::string& name, CRuntimeClass* viewClass)
    {
        // The template lives on the stack for this one call. Opening with a null path makes a new,
        // empty document together with its frame and view.
        CMultiDocTemplate tmpl(IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(RecordingPageFrame), viewClass);
        tmpl.LoadTemplate();
        CDocument* doc = tmpl.OpenDocumentFile(nullptr);
        // Null if no document was made or its frame is of another class, so callers assert on the
        // result before using it.
        auto* frame = doc ? DYNAMIC_DOWNCAST(RecordingPageFrame, static_cast<CKxDoc*>(doc)->GetPageFrame()) : nullptr;
        tmpl.RemoveDocument(doc);  // the template is gone after this call; the page stays
        if (frame) {
            PageInfo info;
            info.name = name;
            // This also enters the page in the open-page map, where FindOpenPage later finds it by
            // this name.
            frame->SetPageInfo(&info, 1);
        }
        return frame;
    }

    // Declared before the program and therefore destroyed after it, since the recording services
    // write here while the program lives.
    StartupRecord record;
    StartupServices saved;
    std::unique_ptr<ProgramUnderTest> program;
};

TEST_F(PageFrameTest, TheFirstFrameRunsTheStartUpOnceAndEveryFrameEnablesDocking)
{
    RecordingPageFrame* first = OpenPage("第一页", RUNTIME_CLASS(CViewDetail));
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> order{"pinyin", "markets", "local",    "connections", "codes",
                                         "stores", "finance", "exrights", "negative",    "request"};
    // Comparing whole vectors catches a missing step, a repeated one and a changed order alike.
    EXPECT_EQ(record.steps, order);
    EXPECT_STREQ(record.params.key, "行情站点信息");
    EXPECT_STREQ(record.params.transports, "Socket/Http/Https");
    // Copied to a local because EXPECT_EQ takes its arguments by reference, and a reference must
    // not bind to a field of a packed record.
    const HWND owner = record.params.ownerWindow;  // fields of a packed record
    const uint32_t handleVariable = record.params.handleVariable;
    EXPECT_EQ(owner, program->Main()->m_hWnd);
    EXPECT_EQ(handleVariable, LocalSessionHandleBlock().id);
    EXPECT_EQ(record.connectionOwner, program->Main()->m_hWnd);
    EXPECT_EQ(record.connectionMessage, g_msgQuorCommData);
    // The local session gets a full initialisation request: type 0x0101, all else 0.
    std::vector<uint8_t> request(16, 0);
    request[0] = 0x01;
    request[1] = 0x01;
    EXPECT_EQ(record.localRequest, request);
    // The braces make a list with one element, the message number, and not a vector of that
    // length. The request must thus have arrived exactly once.
    EXPECT_EQ(RecordingPageFrame::quorMainCalls, std::vector<WPARAM>{g_msgGetQuorMain});
    EXPECT_EQ(program->Main()->m_dwDockStyle, CBRS_ALIGN_ANY);

    // Clearing the steps and zeroing the dock style makes the second frame's own effect visible:
    // no new step, but docking enabled again.
    record.steps.clear();
    program->Main()->m_dwDockStyle = 0;
    ASSERT_NE(OpenPage("第二页", RUNTIME_CLASS(CViewCutPage)), nullptr);
    EXPECT_TRUE(record.steps.empty());
    // This list was not cleared, so a size of 1 means that the second frame added no call.
    EXPECT_EQ(RecordingPageFrame::quorMainCalls.size(), 1u);
    EXPECT_EQ(program->Main()->m_dwDockStyle, CBRS_ALIGN_ANY);
}

TEST_F(PageFrameTest, WithoutAMainWindowTheSiteRecordHasNoOwner)
{
    CWnd* main = program->App().m_pMainWnd;
    // Taken away just for the direct start-up call and put back before the checks, because the
    // fixture's shutdown needs the main window again.
    program->App().m_pMainWnd = nullptr;
    EXPECT_EQ(InitClientOnce(nullptr, HWND()), 1);
    program->App().m_pMainWnd = main;
    const HWND owner = record.params.ownerWindow;
    EXPECT_FALSE(owner);
    // The main window is back in place by now, yet this is still empty: the value is the one fixed
    // during start-up, not a fresh lookup.
    EXPECT_FALSE(StartupMainWindow());
    EXPECT_FALSE(record.connectionOwner);
    EXPECT_EQ(record.steps.front(), "pinyin");
    EXPECT_EQ(InitClientOnce(nullptr, HWND()), 0);  // once per process
}

TEST_F(PageFrameTest, TheLastPageStaysUntilTheMainWindowCloses)
{
    RecordingPageFrame* only = OpenPage("唯一", RUNTIME_CLASS(CViewDetail));
    ASSERT_NE(only, nullptr);
    const HWND onlyHwnd = only->m_hWnd;
    // SendMessage returns after the close has been handled, so the window can be checked at once.
    // As the sole open page, it must refuse.
    only->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(onlyHwnd));

    RecordingPageFrame* second = OpenPage("第二", RUNTIME_CLASS(CViewDetail));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(OpenPageCount(), 2u);
    // Read before the close, because a frame object deletes itself along with its window.
    // Afterwards the handle can still be tested, but the pointer must not be used.
    const HWND secondHwnd = second->m_hWnd;
    second->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(secondHwnd));
    EXPECT_EQ(OpenPageCount(), 1u);
    EXPECT_EQ(FindOpenPage("唯一"), only);

    program->Main()->SendMessage(WM_CLOSE);  // the shutdown closes the last page too
    EXPECT_FALSE(IsWindow(onlyHwnd));
    // The pages went with the window: a later main window may take their names.
    EXPECT_EQ(OpenPageCount(), 0u);
}

TEST_F(PageFrameTest, AnHtmlViewCountsOnlyInsideItsManagerAndPrintFollowsTheCutPageClass)
{
    RecordingPageFrame* frame = OpenPage("超文本", RUNTIME_CLASS(CViewDetail));
    ASSERT_NE(frame, nullptr);
    auto* cutPage = new CViewCutPage;
    ASSERT_TRUE(cutPage->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 1));
    // The main view is now a different object from the CViewDetail the page opened with, so the
    // fallback checked below cannot be confused with that first view.
    frame->SetMainView(cutPage, FALSE);

    // An HTML view whose parent is a plain window gives no current view, not the main view.
    auto* html = new CKxIEView;
    ASSERT_TRUE(html->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 2));
    frame->ActivateView(html, FALSE);
    EXPECT_EQ(frame->GetCurrentView(), nullptr);

    // With no active view at all, the frame falls back to its main view. This differs from the
    // case above, where an unsuitable view was active and the result was null.
    frame->ActivateView(nullptr, FALSE);
    EXPECT_EQ(frame->GetCurrentView(), cutPage);  // the main view

    const struct {
        CRuntimeClass* cls;
        int enabled;
    } cases[] = {{RUNTIME_CLASS(CViewMulti), 0}, {RUNTIME_CLASS(CViewMenuPage), 0}, {RUNTIME_CLASS(CViewCutPage), 1}};
    for (const auto& c : cases) {
        // The class name doubles as the page name, which gives each page its own entry in the
        // open-page map.
        RecordingPageFrame* page = OpenPage(c.cls->m_lpszClassName, c.cls);
        ASSERT_NE(page, nullptr);
        // If the template left no view active, the topmost child window of the frame serves as the
        // main view.
        page->SetMainView(page->GetActiveView() ? page->GetActiveView() : page->GetTopWindow(), FALSE);
        for (UINT id : {UINT(ID_FILE_PRINT_PAGE), UINT(ID_FILE_PRINT_PREVIEW_PAGE)}) {
            EnableProbe probe;
            probe.m_nID = id;
            // Sends the update request through the frame's normal command routing, so no menu or
            // toolbar is needed; the probe catches what the handler decides.
            page->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
            EXPECT_EQ(probe.enabled, c.enabled) << c.cls->m_lpszClassName << " " << id;
        }
    }
}

TEST_F(PageFrameTest, TheSplitterGivesColumnZeroWhatTheRightPanelLeaves)
{
    RecordingPageFrame* frame = OpenPage("分割", RUNTIME_CLASS(CViewDetail));
    ASSERT_NE(frame, nullptr);
    frame->m_pSplitter = new CKxSplitterWnd;
    ASSERT_TRUE(frame->m_pSplitter->CreateStatic(frame, 1, 2));
    // A maximised MDI child takes its size from the MDI client, so the frame must be restored
    // before the widths set below can count.
    frame->MDIRestore();
    for (const auto& [clientWidth, column0] : {std::pair{150, 0}, std::pair{700, 500}}) {
        CRect outer(0, 0, clientWidth, 300);
        // Grows the wanted client area by the frame's borders and caption, so that after the move
        // the client is exactly 150 or 700 wide.
        AdjustWindowRectEx(&outer, frame->GetStyle(), FALSE, frame->GetExStyle());
        frame->MoveWindow(0, 0, outer.Width(), outer.Height());
        frame->LayoutSplitter();
        int ideal = -1, minimum = -1;
        frame->m_pSplitter->GetColumnInfo(0, ideal, minimum);
        // The minimum stays 300 at both widths, even when the whole client area is just 150 wide.
        EXPECT_EQ(minimum, 300);
        CWnd* pane = frame->m_pSplitter->GetPane(0, 0);
        CRect paneRect;
        if (pane)
            pane->GetWindowRect(&paneRect);
        EXPECT_LE(paneRect.Width(), column0 == 0 ? 0 : clientWidth) << clientWidth;
    }
}

// ---------------------------------------------------------------- placement
std::vector<uint8_t> PlacementBytes(const std::vector<int32_t>& values)
{
    // Four bytes per value: the eleven placement values make 44 bytes, the number that also stands
    // first in a full record.
    std::vector<uint8_t> bytes(values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i)
        kx::WriteAt<int32_t>(bytes.data(), i * 4, values[i]);
    return bytes;
}

TEST(PagePlacement, OutOfRangeRectanglesAreMovedByScreenClass)
{
    // The two axes are corrected separately. In the first row left 900 lies beyond 800, so left
    // and right become 0 and 760 while 10 and 300 stay; in the second, top -5 turns top and bottom
    // into 0 and 470. The third row shows that left and top decide: right 900 and bottom 700
    // exceed the edges and are still kept.
    const struct {
        bool low;
        RECT in;
        RECT out;
    } cases[] = {
        {true, {900, 10, 1400, 300}, {0, 10, 760, 300}},
        {true, {10, -5, 400, 300}, {10, 0, 400, 470}},
        {true, {800, 600, 900, 700}, {800, 600, 900, 700}},  // the edges themselves are kept
        {false, {1100, 10, 1400, 300}, {0, 10, 984, 300}},
        {false, {10, 800, 400, 900}, {10, 0, 400, 638}},
        {false, {900, 700, 1000, 760}, {900, 700, 1000, 760}},
    };
    for (const auto& c : cases) {
        WINDOWPLACEMENT placement{};
        placement.rcNormalPosition = c.in;
        CorrectPagePlacement(placement, c.low);
        EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(c.out)) << c.in.left << "," << c.in.top;
    }
}

TEST_F(PageFrameTest, ThePageFileHoldsTheElevenPlacementValues)
{
    // The width selects the low screen class, and the 760 and 470 expected further down hold for
    // that class alone.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 800) << "the offscreen screen is 800 pixels wide";
    RecordingPageFrame* frame = OpenPage("布局", RUNTIME_CLASS(CViewDetail));
    ASSERT_NE(frame, nullptr);
    auto* doc = DYNAMIC_DOWNCAST(CKxDoc, frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // Restored before the save, which gives the show state 1 in the file and lets the rectangle
    // below become the normal position.
    frame->MDIRestore();
    const CRect normal(10, 20, 410, 320);
    frame->MoveWindow(&normal);

    // The page file: the view count and the version, the views' records
    // (none here), then the frame's placement.
    const auto pageFile = [views = int32_t(doc->GetViews().size())](const std::vector<int32_t>& placement,
                                                                    int16_t version = 6) {
        // The header takes six bytes: a 32-bit view count at 0 and a 16-bit version at 4. With a
        // full placement the file is 6 + 44 = 50 bytes, and the placement values start at an
        // offset that is not a multiple of four.
        std::vector<uint8_t> bytes(6);
        kx::WriteAt<int32_t>(bytes.data(), 0, views);
        kx::WriteAt<int16_t>(bytes.data(), 4, version);
        const std::vector<uint8_t> values = PlacementBytes(placement);
        bytes.insert(bytes.end(), values.begin(), values.end());
        return bytes;
    };
    const std::string path = GetSysPath(SysPathSetting) + "placement.qte";
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    std::vector<uint8_t> bytes(size_t(file.GetLength()));
    file.Read(bytes.data(), UINT(bytes.size()));
    file.Close();
    // Read as length 44, flags 0, show state 1, minimised and maximised positions unset at -1,
    // then left, top, right and bottom of the restored frame.
    EXPECT_EQ(bytes, pageFile({44, 0, 1, -1, -1, -1, -1, 10, 20, 410, 320}));

    // A page written on a larger screen opens inside this one.
    const auto writePage = [&](const std::vector<uint8_t>& content) {
        // modeCreate empties an existing file, so a shorter record leaves no tail of the previous
        // one behind it.
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        file.Write(content.data(), UINT(content.size()));
        file.Close();
    };
    // Both axes are out of range: left 900 exceeds 800 and gives 0 to 760, and top -20 is negative
    // and gives 0 to 470.
    writePage(pageFile({44, 0, 1, -1, -1, -1, -1, 900, -20, 1300, 500}));
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    CRect rect;
    frame->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while a page's placement is relative to the MDI
    // client, its parent.
    frame->GetParent()->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 760, 470));

    // A short record, a later version and a file without its header are
    // damaged: nothing is applied.
    for (const std::vector<uint8_t>& damaged : {pageFile({44, 0, 1, -1, -1, -1, -1, 50, 50}),
                                                pageFile({44, 0, 1, -1, -1, -1, -1, 50, 50, 350, 350}, 7),
                                                PlacementBytes({44, 0, 1, -1, -1, -1, -1, 50, 50, 350, 350})}) {
        // The first file has nine values, 36 bytes in place of 44. The second is complete but
        // carries version 7 and not 6. In the third, the 44 stands where the view count belongs.
        // Their rectangles would need no correction, so applying one would show as a changed
        // frame.
        writePage(damaged);
        EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
        // The version is state shared beyond this document. A failed load must put it back, or the
        // next save would run under the version of the damaged file.
        EXPECT_EQ(GetPageFileVersion(), kStoringPageFileVersion);
    }
    frame->GetWindowRect(&rect);
    frame->GetParent()->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 760, 470));

    // A chart page reads the placement and drops it.
    PageInfo chart = frame->GetPageInfo();
    chart.pageType = kPageTypeChart;
    frame->SetPageInfo(&chart, 0);
    writePage(pageFile({44, 0, 1, -1, -1, -1, -1, 30, 30, 330, 330}));
    // The load succeeds, although the in-range rectangle 30, 30, 330, 330 leaves the frame where
    // it was.
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    frame->GetWindowRect(&rect);
    frame->GetParent()->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 760, 470));
    kx::DeleteFilePath(path);
}

// ---------------------------------------------------------------- tray, zoom, login start
TEST_F(PageFrameTest, TrayIconsFollowTheConnectionState)
{
    CCommDataManager& manager = GetCommDataManager();
    ASSERT_GE(manager.OpenMarketConnections(program->Main()->m_hWnd, true, false, false, false, false, false, false,
                                            nullptr),
              1);
    ASSERT_NE(manager.GetConnection(1), nullptr) << "the communication library did not load";
    CCommDataManager::SetMarketConnected(1, 1);  // as a login answer does
    ASSERT_TRUE(CurrentTrayIcon());

    int changes = 0;
    // The starting icon is the baseline. The first update to 0.0 replaces it and the second finds
    // the connected icon already shown, which gives one change.
    HICON shown = CurrentTrayIcon();
    const auto update = [&](float state) {
        UpdateTrayIcon(state);
        changes += CurrentTrayIcon() != shown;
        shown = CurrentTrayIcon();
    };
    update(0.0f);
    update(0.0f);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(shown, TrayStateIcon(IDI_TRAY_CONNECTED));

    std::vector<HICON> cycle;
    // At 0.5 each call moves one step. The first step shows the same icon as the connected state,
    // so the blinking becomes visible with the second call.
    for (int i = 0; i < 3; ++i) {
        UpdateTrayIcon(0.5f);
        cycle.push_back(CurrentTrayIcon());
    }
    EXPECT_EQ(cycle, (std::vector<HICON>{TrayStateIcon(IDI_TRAY_CONNECTED), TrayStateIcon(IDI_TRAY_BLINK2),
                                         TrayStateIcon(IDI_TRAY_BLINK3)}));
    // A value of 1.0 leaves the icon as it is: the third blink icon stays, without a further step
    // or a return to the connected icon.
    UpdateTrayIcon(1.0f);
    EXPECT_EQ(CurrentTrayIcon(), TrayStateIcon(IDI_TRAY_BLINK3));
    manager.CloseAll();
    // The connected mark is set through a static function and not through a connection object, so
    // it is taken back here for the tests that follow.
    CCommDataManager::SetMarketConnected(1, 0);
}

// The sum is -1 + 2 + 200 = 201. Reading the first byte as unsigned would give 457, and reading
// the last one as signed would give -55, so either mistake shows.
TEST(SiteSwitches, CountTheSixMarketBytesTheFirstSigned)
{
    SiteCommonRecord site{};
    site.mainLogin[0] = 0xFF;  // -1
    site.mainLogin[3] = 2;
    site.mainLogin[5] = 200;
    EXPECT_EQ(CountSiteSwitches(site), 201);
    // Pins the position of the switches inside the record; a field added or resized before them
    // would move it.
    EXPECT_EQ(offsetof(SiteCommonRecord, mainLogin), 776u);
}

TEST_F(PageFrameTest, ZoomTwiceRestoresTheRectangleAndLoginStartsOnce)
{
    RecordingPageFrame* frame = OpenPage("缩放", RUNTIME_CLASS(CViewDetail));
    ASSERT_NE(frame, nullptr);
    frame->MDIRestore();
    const CRect before(20, 30, 320, 230);
    frame->MoveWindow(&before);
    frame->ToggleZoom();
    CRect rect;
    frame->GetWindowRect(&rect);
    frame->GetParent()->ScreenToClient(&rect);
    CRect client;  // the MDI client's window rectangle, its edge included
    // Expressed in the MDI client's own coordinates, this rectangle can start below zero: with an
    // edge of two pixels it would begin at -2, -2.
    frame->GetParent()->GetWindowRect(&client);
    frame->GetParent()->ScreenToClient(&client);
    EXPECT_EQ(rect, client);
    frame->ToggleZoom();
    frame->GetWindowRect(&rect);
    frame->GetParent()->ScreenToClient(&rect);
    EXPECT_EQ(rect, before);

    // No site record: the login sheet command, posted once.
    kx::DeleteFilePath(CommSettingsPath());
    RecordingPageFrame::loginCommands = 0;
    frame->StartLogin();
    frame->StartLogin();
    // The command is posted and not sent, so the counter cannot move until messages are pumped.
    KxPumpMessagesFor(50);
    EXPECT_EQ(RecordingPageFrame::loginCommands, 1);
}

TEST_F(PageFrameTest, TheOpenPageMapKeepsTheFirstFrameOfAName)
{
    RecordingPageFrame* first = OpenPage("自选股", RUNTIME_CLASS(CViewDetail));
    RecordingPageFrame* second = OpenPage("其他", RUNTIME_CLASS(CViewDetail));
    ASSERT_TRUE(first && second);
    // Registering a name already in use returns the frame that holds it and leaves the entry
    // unchanged, as the lookup two lines down confirms.
    EXPECT_EQ(RegisterOpenPage("自选股", second), first);
    EXPECT_EQ(FindOpenPage("其他"), second);
    EXPECT_EQ(FindOpenPage("自选股"), first);
    EXPECT_EQ(FindOpenPage("自选股"), FindOpenPage("自选股"));
    PageInfo renamed = second->GetPageInfo();
    renamed.name = "改名";
    second->SetPageInfo(&renamed, 1);  // the old name leaves the map
    EXPECT_EQ(FindOpenPage("其他"), nullptr);
    EXPECT_EQ(FindOpenPage("改名"), second);
}

TEST_F(PageFrameTest, GridsFindTheirPageFrame)
{
    RecordingPageFrame* page = OpenPage("表格", RUNTIME_CLASS(CViewDetail));
    ASSERT_NE(page, nullptr);
    InstallGridFrameHooks();
    CKxGridCtrl grid(2, 2, 1, 0);
    ASSERT_NE(grid.Create(CRect(0, 0, 100, 50), page, 0, WS_CHILD), 0);
    const GridHostHooks& hooks = GetGridHostHooks();
    EXPECT_EQ(hooks.parentChildFrame(&grid), page);
    EXPECT_EQ(hooks.activeChildFrame(), GetActiveChildFrame(nullptr));
    // Compares two answers and does not assume which page is active, so it holds whether or not
    // this page is the active one.
    EXPECT_EQ(hooks.isActiveFrame(page), GetActiveChildFrame(nullptr) == page);
    EXPECT_EQ(hooks.parentChildFrame(page), nullptr) << "a frame is no grid inside a frame";
    // The grid is a local object whose parent is the page, so its window is destroyed before the
    // object goes out of scope.
    grid.DestroyWindow();
    // The hooks are global. Resetting them to empty keeps later tests from calling into the page
    // frames through them.
    GetGridHostHooks() = GridHostHooks{};
}

}  // namespace

namespace {

TEST_F(PageFrameTest, PopupMenusOfAPageTakeTheFlatLook)
{
    RecordingPageFrame* frame = OpenPage("菜单页", RUNTIME_CLASS(CViewDetail));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(CMenuXP::IsXPLookEnabled(frame));
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 41001, "日线(&D)");
    popup.AppendMenu(MF_STRING, 41002, "周线(&W)\tF9");
    // This message turns the items into owner-drawn ones and fills their item data, so it has to
    // come before the key and measuring checks.
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(popup.m_hMenu.id), 0);
    ASSERT_TRUE(CMenuXP::IsOwnerDrawnMenu(popup.m_hMenu));
    // Windows does not match mnemonics for owner-drawn items and asks through WM_MENUCHAR. The
    // lower-case w must find the &W of the second item, so the answer holds position 1 in the low
    // word and the execute code in the high word.
    EXPECT_EQ(frame->SendMessage(WM_MENUCHAR, MAKELONG('w', MF_POPUP), LPARAM(popup.m_hMenu.id)),
              LRESULT(MAKELONG(1, MNC_EXECUTE)));

    MENUITEMINFO info;
    info.fMask = MIIM_DATA;
    ::GetMenuItemInfo(popup.m_hMenu, 0, TRUE, &info);
    MEASUREITEMSTRUCT measure;
    // WM_MEASUREITEM also serves owner-drawn controls; the type marks this request as one for a
    // menu item.
    measure.CtlType = ODT_MENU;
    measure.itemData = info.dwItemData;
    frame->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    // The low byte of the item data carries the height, so measuring needs nothing but the data
    // passed in the structure.
    EXPECT_EQ(measure.itemHeight, UINT(info.dwItemData & 0xFF)) << "measured by the packed item data";
    EXPECT_GT(measure.itemWidth, 42u);
}

}  // namespace
