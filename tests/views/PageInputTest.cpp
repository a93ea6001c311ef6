// How a page view hands dragged data, wheel notches and its own commands to
// its root chart object.
#include "ViewsTestSupport.h"

#include <CutTechAnalysis.h>
#include <DropRecord.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <SettingsServices.h>
#include <SysPath.h>
#include <CutPageBox.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;
using kxviewstest::RecordingObject;

// Records each drag code and the first 32-bit value the view hands over.
class DragRecordingObject : public RecordingObject {
public:
    DragRecordingObject() : RecordingObject(CRect(0, 0, 50, 50)) {}
    int OnDragData(int code, void* data) override
    {
        // Stays 0 when no data comes, so a recorded 0 means either a null pointer or a leading
        // zero value. Data that is not null must have at least four readable bytes.
        int32_t first = 0;
        if (data)
            std::memcpy(&first, data, sizeof(first));
        drags.emplace_back(code, first);
        if (data && code >= 4098 && code <= 4100)
            formulaDrops.push_back(*static_cast<const DropRecord*>(data));
        // A value the view would hardly answer by itself, so a 7 coming back shows that the
        // object's result was passed through.
        return 7;
    }
    std::vector<std::pair<int, int32_t>> drags;
    std::vector<DropRecord> formulaDrops;
};

// Keeps the notices a view would send to its frame, in order, and answers 0 to each, so a view
// without a frame can be tested.
class NotifyCountingView : public CViewCutPage {
public:
    int OnFrameNotify(int code, LPARAM value) override
    {
        notices.emplace_back(code, value);
        return 0;
    }
    std::vector<std::pair<int, LPARAM>> notices;
};

// The formula codes reach the chart as a record of kind 14 holding the whole
// pointer: an address above 4 GiB comes through unchanged.
TEST(DragData, AFormulaDropCarriesKind14AndTheWholePointer)
{
    // The view must be active or the codes never reach the object; an opened page gives it the
    // frame that the bare view of the next test lacks.
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewCutPage)};
    auto* object = new DragRecordingObject;
    page.view->RegisterObject(object);
    page.view->SetMainObject(object);
    // Nothing reads through this address, it is only compared as a number. Cut to 32 bits it would
    // arrive as 0x22334455 and fail the comparison below.
    const auto far = LPARAM(0x7F1122334455);
    for (WPARAM code : {WPARAM(4098), WPARAM(4099), WPARAM(4100)})
        EXPECT_EQ(page.view->OnCompileDragData(code, far), 7) << code;
    ASSERT_EQ(object->formulaDrops.size(), 3u) << "the view was not active";
    for (const DropRecord& record : object->formulaDrops) {
        EXPECT_EQ(record.kind, 14);
        EXPECT_FALSE(record.window);
        EXPECT_EQ(reinterpret_cast<LPARAM>(record.object), far);
        EXPECT_EQ(record.rest, 0);
    }
    // The view lets go of the object in both roles before the delete, so it holds no pointer to
    // freed memory.
    page.view->SetMainObject(nullptr);
    page.view->UnregisterObject(object);
    delete object;
}

TEST(DragData, IgnoredCodeRefreshOnNoDataAndAnInactiveViewTakesNothing)
{
    NotifyCountingView view;
    DragRecordingObject object;
    view.RegisterObject(&object);
    view.SetMainObject(&object);

    // Without data the two codes differ: 4111 leaves no trace, while 4103 sends the frame exactly
    // one notice with code 0 and value 0.
    EXPECT_EQ(view.OnCompileDragData(4111, 0), 0);
    EXPECT_TRUE(view.notices.empty());
    EXPECT_EQ(view.OnCompileDragData(4103, 0), 0);
    EXPECT_EQ(view.notices, (std::vector<std::pair<int, LPARAM>>{{0, 0}}));
    // The object would answer 7, so a 0 already tells that it was not asked. The 99 is no readable
    // address either: the recorder would copy from it if the view handed it on.
    for (WPARAM code : {WPARAM(4103), WPARAM(4116), WPARAM(4120)})
        EXPECT_EQ(view.OnCompileDragData(code, 99), 0) << code;
    EXPECT_TRUE(object.drags.empty()) << "a view without its frame's focus is not active";
    view.SetMainObject(nullptr);
    view.UnregisterObject(&object);
}

TEST(PanMode, TheFirstRequestSwitchesOnWithCodeFiveTheSecondOffWithSix)
{
    const std::string again = GetSysPath(SysPathSetting) + "again.ini";
    // The notice was silenced earlier: no box comes up.
    ASSERT_TRUE(WritePrivateProfileString("K线平移状态", "33554432", "0", again.c_str()));
    CViewCutPage view;
    DragRecordingObject object;
    view.RegisterObject(&object);
    view.SetMainObject(&object);

    // Both requests are identical; the main object's flag 0x8000 decides. Clear, it gets set and
    // the object receives 0x8005; set, it gets cleared and the object receives 0x8006, each under
    // drag code -1.
    EXPECT_EQ(view.OnChartNotify(0x8012, 3), 0);
    EXPECT_NE(view.TestMainObjectFlags(0x8000), 0u);
    EXPECT_EQ(view.OnChartNotify(0x8012, 3), 0);
    EXPECT_EQ(view.TestMainObjectFlags(0x8000), 0u);
    EXPECT_EQ(object.drags, (std::vector<std::pair<int, int32_t>>{{-1, 0x8005}, {-1, 0x8006}}));

    view.SetMainObject(nullptr);
    view.UnregisterObject(&object);
    // Removes the silenced notice again, so that it does not carry over to other tests using the
    // same settings folder.
    kx::DeleteFilePath(again);
}

TEST(ObjectCommands, AnswersOfTheCommandsTheViewTakes)
{
    CViewCutPage view;
    OpenPageRequest emptyTip;
    int detail = 0;
    EXPECT_EQ(view.ExecuteCommand(30220, nullptr, &emptyTip), 0);
    EXPECT_EQ(view.ExecuteCommand(UINT(-1), nullptr, nullptr), 0);
    // The argument decides here: the same command answers 0 for a null pointer and 1 as soon as it
    // gets an address.
    EXPECT_EQ(view.ExecuteCommand(g_msgOpenDetailReport, nullptr, nullptr), 0);
    EXPECT_EQ(view.ExecuteCommand(g_msgOpenDetailReport, nullptr, &detail), 1);
    // This command takes its number in the pointer argument itself: 32 and 128 are cast values and
    // must not be read through.
    EXPECT_EQ(view.ExecuteCommand(28741, nullptr, reinterpret_cast<void*>(uintptr_t(32))), 2);

    // 128 flips the right-panel option each time.
    CPublicData* data = GetPublicData();
    const uint32_t before = data->m_dwOptions & 0x80;
    EXPECT_EQ(view.ExecuteCommand(28741, nullptr, reinterpret_cast<void*>(uintptr_t(128))), 2);
    EXPECT_NE(data->m_dwOptions & 0x80, before);
    // The second flip puts the shared option back, since the public data outlives this test.
    view.ExecuteCommand(28741, nullptr, reinterpret_cast<void*>(uintptr_t(128)));
    EXPECT_EQ(data->m_dwOptions & 0x80, before);
}

// A page that records the key-downs the wheel sends it.
class KeyRecordingView : public CViewCutPage {
public:
    std::vector<UINT> keys;
    int HandleKey(UINT nChar, UINT, UINT) override
    {
        // The key is only noted and reported as handled. The base class is not called, so the page
        // does not change between notches.
        keys.push_back(nChar);
        return 1;
    }
};

class WheelTest : public ::testing::Test {
protected:
    CViewCutPage* MakeView(int left, int kind)
    {
        auto* view = new KeyRecordingView;
        // Views are 100 wide, so with left edges 0 and 110 two of them fit side by side in the 220
        // wide host. A point at x 150 then lies 40 into the second one.
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(left, 0, left + 100, 100), &host, 1,
                                 nullptr));
        view->SetPageKind(kind);
        return view;
    }
    // The cast is valid only for views made by MakeView, which builds each one as a
    // KeyRecordingView.
    static std::vector<UINT>& KeysOf(CViewCutPage* view) { return static_cast<KeyRecordingView*>(view)->keys; }
    // The wheel handler takes screen coordinates, so a point given in the host's client area has
    // to be converted first.
    CPoint ScreenPoint(int x, int y)
    {
        CPoint point(x, y);
        host.ClientToScreen(&point);
        return point;
    }
    // The condition never becomes true, so messages are pumped for the full time limit. Checks
    // that expect no key need this wait as much as the others, or a late key would go unseen.
    void Pump() { KxPumpMessagesUntil([] { return false; }, 100); }

    // Declared before the host so that it is destroyed after it: the hooks stay in place while the
    // window goes down.
    HostHooksScope scope;
    HostWindow host{220, 100};
};

TEST_F(WheelTest, NotchesAwayStepPagesUpOnAMinuteViewAndForwardingHappensOnce)
{
    CViewCutPage* minute = MakeView(0, 17);
    CViewCutPage* other = MakeView(110, 17);

    // Over the view itself: three Page Up keys.
    minute->OnMouseWheel(0, 360, ScreenPoint(20, 20));
    Pump();
    // One notch is 120, so 360 makes three keys. A positive delta gives VK_PRIOR and a negative
    // one VK_NEXT.
    EXPECT_EQ(KeysOf(minute), (std::vector<UINT>{VK_PRIOR, VK_PRIOR, VK_PRIOR}));
    KeysOf(minute).clear();

    // Over the other view: that view steps, this one does not.
    minute->OnMouseWheel(0, -120, ScreenPoint(150, 20));
    Pump();
    EXPECT_TRUE(KeysOf(minute).empty());
    EXPECT_EQ(KeysOf(other), std::vector<UINT>{VK_NEXT});
    KeysOf(other).clear();

    // A marked message is handled where it arrives, whatever lies under it.
    minute->OnMouseWheel(0xF000, -120, ScreenPoint(150, 20));
    Pump();
    EXPECT_EQ(KeysOf(minute), std::vector<UINT>{VK_NEXT});
    EXPECT_TRUE(KeysOf(other).empty());
}

TEST_F(WheelTest, AViewOfAnotherKindDoesNotStep)
{
    CViewCutPage* report = MakeView(0, 130);
    // The 0xF000 mark keeps the message on this view, so the missing keys come from its kind and
    // not from a forward to another window.
    report->OnMouseWheel(0xF000, 360, ScreenPoint(20, 20));
    Pump();
    EXPECT_TRUE(KeysOf(report).empty());
}

// Records what the page asks the user and what its main object exports.
class ExportTest : public ::testing::Test {
protected:
    class ExportingObject : public RecordingObject {
    public:
        ExportingObject() : RecordingObject(CRect(0, 0, 50, 50)) {}
        int ExportToFile(const std::string& path, int mode, CWnd*) override
        {
            // Only the call is recorded and no file is written, so a text export leaves nothing on
            // disk even though it answers 1.
            exports.emplace_back(path, mode);
            return 1;
        }
        std::vector<std::pair<std::string, int>> exports;
    };

    void SetUp() override
    {
        view = new CViewCutPage;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 100), &host, 1, nullptr));
        view->RegisterObject(object);
        view->SetMainObject(object);
    }
    // Either file may be missing at this point; the results of the removals are ignored for that
    // reason.
    void TearDown() override
    {
        std::remove(TextFile().c_str());
        std::remove(PictureFile().c_str());
    }
    // The extension steers the export: a .txt path goes to the main object's ExportToFile, a .bmp
    // path is drawn by the page without asking the object.
    static std::string TextFile() { return testing::TempDir() + "page-export.txt"; }
    static std::string PictureFile() { return testing::TempDir() + "page-export.bmp"; }
    // Chooses the file and gives the answer to the confirmation.
    void Export(const std::string& file, int answer)
    {
        // The hook answers both dialogs of one export. The file dialog gets the path and IDOK;
        // whatever else comes up is taken as the confirmation, stored as title, bar and text, and
        // answered with the caller's choice.
        KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) -> int {
            if (request.kind == KxCommonDialogKind::FileSave) {
                request.path = file;
                return IDOK;
            }
            questions.push_back(request.title + "|" + request.text);
            EXPECT_EQ(request.style, UINT(MB_YESNO | MB_ICONWARNING));
            return answer;
        });
        view->ExportPage();
    }

    HostHooksScope scope;
    HostWindow host{140, 110};
    CViewCutPage* view = nullptr;
    ExportingObject* object = new ExportingObject;
    std::vector<std::string> questions;
};

TEST_F(ExportTest, ANewFileIsConfirmedAndTheObjectWritesItsText)
{
    Export(TextFile(), IDYES);
    EXPECT_EQ(questions, std::vector<std::string>{"确认提示|确定输出文件到：" + TextFile() + "吗？"});
    EXPECT_EQ(object->exports, (std::vector<std::pair<std::string, int>>{{TextFile(), 1}}));
}

TEST_F(ExportTest, AnExistingFileAsksToOverwriteAndNoKeepsIt)
{
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the export looks for it.
    std::ofstream(TextFile()) << "kept";
    Export(TextFile(), IDNO);
    EXPECT_EQ(questions, std::vector<std::string>{"确认提示|文件：" + TextFile() + "已存在，确定要覆盖吗？"});
    EXPECT_TRUE(object->exports.empty());
}

TEST_F(ExportTest, APictureIsThePageItselfAndAPageWithoutChartWritesNothing)
{
    Export(PictureFile(), IDYES);
    EXPECT_TRUE(object->exports.empty());
    // Opened at its end, the stream's position is the file size. A file that cannot be opened
    // gives -1, which fails the check as well.
    EXPECT_GT(std::ifstream(PictureFile(), std::ios::binary | std::ios::ate).tellg(), 0);
    std::remove(PictureFile().c_str());

    // The first picture was removed just above, so a file found after this export could only come
    // from a page without a main object.
    view->SetMainObject(nullptr);
    Export(PictureFile(), IDYES);
    EXPECT_FALSE(kx::FileExists(PictureFile()));
    view->SetMainObject(object);
}

TEST(StepBack, AVisibleDataBoxIsHiddenFirstThenThePageMovesOn)
{
    HostHooksScope scope;
    HostWindow host{300, 200};
    CCutPageBox box{&host, TRUE};
    ASSERT_TRUE(box.CreateBox(&host, &host, "CCutPageBox"));
    // The view belongs to no frame here, so the hook supplies the box, whichever window asks.
    scope.hooks().framePageBox = [&](CWnd*) { return &box; };
    CViewCutPage view;
    box.ShowBox(TRUE);
    ASSERT_TRUE(box.IsWindowVisible());
    // Only the low word of the answer counts: 1 while hiding the box used up the step, 0 once
    // there is no visible box.
    EXPECT_EQ(LOWORD(view.StepBack(0)), 1);
    EXPECT_FALSE(box.IsWindowVisible());
    EXPECT_EQ(LOWORD(view.StepBack(0)), 0);
}

// Records the clicks the view hands its root object.
class ClickRecordingObject : public RecordingObject {
public:
    ClickRecordingObject() : RecordingObject(CRect(0, 0, 300, 300)) { SetName("主图"); }
    BOOL OnLButtonDown(UINT, int x, int y, LPARAM) override
    {
        downs.emplace_back(x, y);
        return TRUE;
    }
    BOOL OnLButtonUp(UINT, int, int, LPARAM) override
    {
        ++ups;
        return TRUE;
    }
    // The new count serves as the answer, so it is nonzero from the first call on; OnMouseMove
    // does the same.
    int OnRButtonDown(UINT, int, int, CKxView*, LPARAM) override { return ++rightDowns; }
    int OnMouseMove(UINT, int, int, LPARAM) override { return ++moves; }
    std::vector<std::pair<int, int>> downs;
    int ups = 0;
    int rightDowns = 0;
    int moves = 0;
};

class ClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(page.view, nullptr);
        page.view->RegisterObject(object);
        page.view->SetMainObject(object);
        s_tips.clear();
        saved = GetSettingsServices().showDataTip;
        // The replacement captures nothing, so it can reach only static data; that is why the tips
        // are kept in a static list, which is emptied before each test.
        GetSettingsServices().showDataTip = [](int, int, const std::string&, const std::string& text, DWORD, CWnd*,
                                               BOOL) -> CWnd* {
            s_tips.push_back(text);
            return nullptr;
        };
    }
    void TearDown() override
    {
        // Both the service and the help-mode bit are shared by the whole program, so they are put
        // back here even when a test stops halfway.
        GetSettingsServices().showDataTip = saved;
        GetPublicData()->m_dwOptions &= ~0x10000000u;
    }

    static inline std::vector<std::string> s_tips;
    decltype(SettingsServices::showDataTip) saved = nullptr;
    HostHooksScope scope;
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewCutPage)};
    ClickRecordingObject* object = new ClickRecordingObject;
};

TEST_F(ClickTest, TheClickAfterChoosingAToolOnlyRearmsAndTheNextReachesTheChart)
{
    // Choosing a tool, updating the cursor and dropping the tool again leaves the view waiting for
    // one click. That click is used up, and a second one at the same point reaches the chart.
    page.view->SetToolCommand(3);
    page.view->UpdateToolCursor(0, 10, 10);
    page.view->SetToolCommand(0);
    page.view->OnLButtonDown(0, CPoint(10, 12));
    EXPECT_TRUE(object->downs.empty());
    page.view->OnLButtonDown(0, CPoint(10, 12));
    EXPECT_EQ(object->downs.size(), 1u);
    EXPECT_EQ(CViewCutPage::GetCurrentCutPage(), page.view);
}

TEST_F(ClickTest, InContextHelpModeAClickShowsTheTipAndEndsTheMode)
{
    GetPublicData()->m_dwOptions |= 0x10000000u;
    page.view->OnLButtonDown(0, CPoint(10, 12));
    page.view->OnLButtonUp(0, CPoint(10, 12));
    // Neither the press nor the release reaches the chart, and the two together bring up a single
    // tip.
    EXPECT_TRUE(object->downs.empty());
    EXPECT_EQ(object->ups, 0);
    EXPECT_EQ(s_tips.size(), 1u);
    EXPECT_FALSE(GetPublicData()->m_dwOptions & 0x10000000u);

    // Out of the mode the click is the chart's again.
    page.view->OnLButtonUp(0, CPoint(10, 12));
    EXPECT_EQ(object->ups, 1);
    EXPECT_EQ(s_tips.size(), 1u);
}

TEST_F(ClickTest, TheRightButtonIsIgnoredInHelpModeOrWhenTheViewSaysSo)
{
    GetPublicData()->m_dwOptions |= 0x10000000u;
    page.view->OnRButtonDown(0, CPoint(10, 12));
    GetPublicData()->m_dwOptions &= ~0x10000000u;
    page.view->SetViewFlags(0x10000, false);
    // The help bit is already cleared, so this click is stopped by the view flag alone; the one
    // check below covers both clicks.
    page.view->OnRButtonDown(0, CPoint(10, 12));
    EXPECT_EQ(object->rightDowns, 0);

    page.view->ClearViewFlags(0x10000, false);
    // With no current page set beforehand, the last check proves that the right click itself made
    // this view the current one.
    CViewCutPage::SetCurrentCutPage(nullptr);
    page.view->OnRButtonDown(0, CPoint(10, 12));
    EXPECT_EQ(object->rightDowns, 1);
    EXPECT_EQ(CViewCutPage::GetCurrentCutPage(), page.view);
}

TEST_F(ClickTest, MovesReachTheChartOutsideHelpModeAndOnlyWhenThePointChanged)
{
    GetPublicData()->m_dwOptions |= 0x10000000u;
    page.view->OnMouseMove(0, CPoint(30, 30));
    EXPECT_EQ(object->moves, 0);
    GetPublicData()->m_dwOptions &= ~0x10000000u;

    // One pixel away from the earlier move, so that a remembered point cannot suppress it.
    page.view->OnMouseMove(0, CPoint(31, 30));
    const int seen = object->moves;
    EXPECT_GE(seen, 1);
    page.view->OnMouseMove(0, CPoint(31, 30));
    // Compared with the count seen before and not with 1, so an additional move that came earlier
    // does no harm.
    EXPECT_EQ(object->moves, seen);
}

}  // namespace
