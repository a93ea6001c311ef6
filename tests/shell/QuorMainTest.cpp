// "QUOR_GET_QUORMAIN": the client binding of the first page frame with a
// fake formula library, the answers of the sub-commands, and the
// automatic-update prompt with its close-prompt dialog.
#include "FakeModules.h"
#include "ShellTestSupport.h"

#include <ChildFrame.h>
#include <ClosePromptDlg.h>
#include <FormixModule.h>
#include <FrameSeams.h>
#include <KxDocTemplate.h>
#include <LocalSessionHandle.h>
#include <QuorMainRequests.h>
#include <SessionServices.h>
#include <ShellIds.h>
#include <SharedWindows.h>
#include <FrameServices.h>

#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/DialogBar.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/MessageBox.h>
#include <kxplat/WidgetWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using kxshelltest::FakeModule;
using kxshelltest::ProgramUnderTest;
using kxshelltest::StandInView;
using Calls = std::vector<std::string>;

namespace {

// The sub-command travels in wParam as an offset from the message number itself, so k 107 is sent
// as g_msgGetQuorMain + 107. A plain wParam of 0 is also accepted and is sent directly where it is
// tested.
LRESULT SendQuorMain(CWnd* frame, int k, LPARAM lParam = 0)
{
    return frame->SendMessage(g_msgGetQuorMain, g_msgGetQuorMain + k, lParam);
}

// The answer is the address of the CMainDataManager part of the frame. With several base classes
// it can differ from the frame's own address, so the cast must go through that class before it
// becomes a number.
LRESULT DataManagerOf(CKxChildFrame* frame)
{
    return reinterpret_cast<LRESULT>(static_cast<CMainDataManager*>(frame));
}

// A window that keeps the record of the user-grade data message.
class GradeWindow : public kxtest::LoggingWnd {
public:
    std::vector<int32_t> record;
    WPARAM wParam = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == g_msgVlmHqjyData) {
            const auto* values = reinterpret_cast<const int32_t*>(l);
            // The four values are copied while the message is being handled, since lParam only
            // points at the sender's data.
            record.assign(values, values + 4);
            wParam = w;
        }
        return LoggingWnd::WindowProc(message, w, l);
    }
};

// A cut page that shows one security.
class OneStockPage : public CViewCutPage {
    DECLARE_DYNCREATE(OneStockPage)
public:
    // Static because the framework creates the page by runtime class and the test has no instance
    // to set up. It must be set before the page is asked for its securities; null means the page
    // shows none.
    static StockCodeInfo* shown;
    int CollectObjects(std::vector<StockCodeInfo*>& out) override
    {
        if (shown)
            out.push_back(shown);
        return int(out.size());
    }
};
IMPLEMENT_DYNCREATE(OneStockPage, CViewCutPage)
StockCodeInfo* OneStockPage::shown = nullptr;

// The program with a fake formula library in its folder and one page open.
class QuorMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetClientStartupForTests();
        ReleaseAllMarkets();
        savedServices = CurrentStartupServices();
        CurrentStartupServices() = kxshelltest::RecordingStartupServices(record);
        // A fresh module object starts unloaded, so every test sees the first frame load and bind
        // the library again.
        savedFormix = std::exchange(g_formixModule, new CFormixModule);
        program = std::make_unique<ProgramUnderTest>();
        ASSERT_NE(program->Main(), nullptr);
        CMultiDocTemplate tmpl(IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(CChildFrame),
                               RUNTIME_CLASS(StandInView));
        tmpl.LoadTemplate();
        CDocument* doc = tmpl.OpenDocumentFile(nullptr);
        frame = doc ? static_cast<CKxDoc*>(doc)->GetPageFrame() : nullptr;
        // The template is a local and ends with SetUp, while the document and its frame live on.
        // Detaching the document keeps it from being tied to a template that is gone.
        tmpl.RemoveDocument(doc);
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // The program closes first, while the recorders and the test's module are still in place.
        // Only then are the globals put back.
        program.reset();
        CurrentStartupServices() = savedServices;
        CurrentFrameSeams() = FrameSeams();
        ClearLocalSessionHandle();
        // The exchange puts the old pointer back before the test's module is deleted, so the
        // global never points at a deleted object.
        delete std::exchange(g_formixModule, savedFormix);
    }

    // As a member it exists before SetUp runs, which it must, because opening the first frame
    // already loads the library.
    FakeModule fake{"FakeFormix", "libFormix.so"};
    kxshelltest::StartupRecord record;
    StartupServices savedServices;
    CFormixModule* savedFormix = nullptr;
    std::unique_ptr<ProgramUnderTest> program;
    CKxChildFrame* frame = nullptr;
};

TEST_F(QuorMainTest, TheFirstFrameBindsTheLibraryAndABindingAgainDoesNotLoadAgain)
{
    // The expected call contains the main window's id, which differs from run to run, so the text
    // is built here.
    const std::string openCompile = "OpenCompile " + std::to_string(program->Main()->m_hWnd.id) + " hidden 2";
    Calls calls = fake.TakeCalls();
    // The four calls were made during SetUp. The count is asserted because the lines below index
    // into the list.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "loaded");
    EXPECT_EQ(calls[1], openCompile);
    // Only the beginning is compared, as the rest of the call is not fixed. Searching backwards
    // from position 0 makes rfind a test for a prefix.
    EXPECT_EQ(calls[2].rfind("OpenExpress 1 500 pages ", 0), 0u) << calls[2];
    EXPECT_EQ(calls[3], "OpenExpress 0 500");
    EXPECT_EQ(FormixHostWindow(), program->Main()->m_hWnd);

    EXPECT_EQ(SendQuorMain(frame, kQuorMainBindClient), 1);
    calls = fake.TakeCalls();
    // A second binding repeats the opening calls but not "loaded", so three calls remain of the
    // four.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], openCompile);
    EXPECT_EQ(calls[2], "OpenExpress 0 500");

    // The main window forwards the request to the active page.
    EXPECT_EQ(program->Main()->SendMessage(g_msgGetQuorMain, 0, 0), DataManagerOf(frame));
}

TEST_F(QuorMainTest, SubCommandsAnswerAsTheirRowsSay)
{
    // Drops the calls made by the binding in SetUp, so the empty check further down speaks only
    // for the sub-commands.
    fake.TakeCalls();
    const LRESULT dataManager = DataManagerOf(frame);
    EXPECT_EQ(frame->SendMessage(g_msgGetQuorMain, 0, 0), dataManager);
    EXPECT_EQ(SendQuorMain(frame, kQuorMainDataManager), dataManager);
    EXPECT_EQ(SendQuorMain(frame, kQuorMainNothing), dataManager);
    // A number without an action of its own is answered like the plain request, with the data
    // manager.
    EXPECT_EQ(SendQuorMain(frame, 9), dataManager);
    EXPECT_EQ(SendQuorMain(frame, kQuorMainStockReports, 0), -1);
    EXPECT_EQ(SendQuorMain(frame, kQuorMainReportSort, 3), 0);  // no report table
    EXPECT_EQ(SendQuorMain(frame, kQuorMainWriteMarketData, 0), 0);
    EXPECT_EQ(SendQuorMain(frame, kQuorMainPromptText, 0), 0);
    // A record without text is answered like a null one, with 0; only real text gives 1. Records
    // are created with new and the test does not touch them after sending.
    EXPECT_EQ(SendQuorMain(frame, kQuorMainPromptText, reinterpret_cast<LPARAM>(new QuorTextRecord)), 0);
    auto* prompt = new QuorTextRecord{std::make_unique<std::string>("行情已更新")};
    EXPECT_EQ(SendQuorMain(frame, kQuorMainPromptText, reinterpret_cast<LPARAM>(prompt)), 1);
    EXPECT_TRUE(fake.TakeCalls().empty());

    // Without a user-grade window nothing is sent; with one, {16, 0, 39, 0} with wParam 2.
    EXPECT_EQ(SendQuorMain(frame, kQuorMainGradeData), dataManager);
    GradeWindow grade;
    ASSERT_TRUE(grade.CreateAt(CRect(0, 0, 50, 50)));
    // The seam asks for the handle at the moment of sending, so a window made after the frame is
    // still found.
    CurrentFrameSeams().userGradeWindow = [&grade] { return grade.m_hWnd; };
    EXPECT_EQ(SendQuorMain(frame, kQuorMainGradeData), dataManager);
    EXPECT_EQ(grade.record, (std::vector<int32_t>{16, 0, 39, 0}));
    EXPECT_EQ(grade.wParam, 2u);
    grade.DestroyWindow();

    // The warning of k 107 is owned by the main window and has no caption.
    std::vector<KxCommonDialogRequest> boxes;
    KxCommonDialogHookScope hook([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request);
        return IDOK;
    });
    auto* warning = new QuorTextRecord{std::make_unique<std::string>("服务器即将维护")};
    EXPECT_EQ(SendQuorMain(frame, kQuorMainWarning, reinterpret_cast<LPARAM>(warning)), dataManager);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "服务器即将维护");
    EXPECT_EQ(boxes[0].title, "");
    EXPECT_EQ(boxes[0].owner, program->Main()->m_hWnd);
    // Only the icon bits are compared, so the button bits of the style do not matter here.
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONWARNING);
}

// The sub-packet types of the combined packets the request batcher sends.
class SentBatches {
public:
    SentBatches()
    {
        // Takes the place of the real sender, so nothing leaves the process. Each combined packet
        // becomes one list of sub-packet types in the order they were packed.
        m_previous = SetServerRequestSender([this](const void* packet, int length, int, int) {
            std::vector<uint16_t> types;
            ForEachSubPacket(packet, length, [&types](const uint8_t* sub, int size) {
                uint16_t type = 0;
                // A sub-packet too short to hold a type is kept as type 0, so it still counts. The
                // copy avoids reading a 16-bit value from an address that may not be aligned.
                if (size >= 2)
                    std::memcpy(&type, sub, sizeof type);
                types.push_back(type);
            });
            batches.push_back(types);
            return 1;
        });
    }
    ~SentBatches() { SetServerRequestSender(m_previous); }
    // The first batch that holds a sub-packet of the type (the batcher may
    // send an empty code list ahead of it); empty after a timeout.
    std::vector<uint16_t> WaitForBatchWith(uint16_t type, DWORD timeoutMs = 2000)
    {
        std::vector<uint16_t> found;
        // Batches may leave only from the message loop, so the test has to pump messages while it
        // waits. The condition stores its result in found, which stays empty if the time runs out.
        KxPumpMessagesUntil(
            [&] {
                for (const auto& batch : batches)
                    if (std::find(batch.begin(), batch.end(), type) != batch.end())
                        found = batch;
                return !found.empty();
            },
            timeoutMs);
        return found;
    }

    std::vector<std::vector<uint16_t>> batches;

private:
    ServerRequestSender m_previous;
};

TEST_F(QuorMainTest, TheRefreshesSendOneBatchWithTheStatusIndicesAndThePageCodes)
{
    StockCodeInfo stock;
    stock.code = StockCode{0x1101, {'6', '0', '0', '0', '0', '0'}};
    // Captured by reference, so the last block can set it to 0 and change what the same seam
    // delivers.
    int statusPackets = 1;
    std::vector<std::string> steps;
    FrameSeams& seams = CurrentFrameSeams();
    seams.buildStatusIndexRequests = [&](PacketArray& packets, LengthArray& lengths) {
        steps.push_back("status");
        for (int i = 0; i < statusPackets; ++i) {
            // The buffer starts as zeros, and its first two bytes, 0x05 and 0x0A, read as 0x0A05
            // in little-endian order. That is the type the waits below look for.
            PacketBuffer packet(new uint8_t[20]());
            packet[0] = 0x05;
            packet[1] = 0x0A;
            packets.push_back(std::move(packet));
            lengths.push_back(20);
        }
        return statusPackets;
    };
    // The page's securities come from its cut page.
    OneStockPage::shown = &stock;
    CMultiDocTemplate tmpl(IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(CChildFrame),
                           RUNTIME_CLASS(OneStockPage));
    tmpl.LoadTemplate();
    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    // From here on the fixture's frame is the new page, so the requests below go to the page with
    // a security.
    frame = doc ? static_cast<CKxDoc*>(doc)->GetPageFrame() : nullptr;
    tmpl.RemoveDocument(doc);
    ASSERT_NE(frame, nullptr);
    // The new page is made active before its refreshes are tested.
    frame->ActivateFrame(-1);
    fake.TakeCalls();
    const int serial = GetRequestSerial();
    // The order counts: the status request comes first in the batch and the page's codes second.
    const std::vector<uint16_t> statusAndCodes{0x0A05, 0x0A01};
    {
        SentBatches sent;
        EXPECT_EQ(SendQuorMain(frame, kQuorMainRefreshAll), DataManagerOf(frame));
        EXPECT_EQ(sent.WaitForBatchWith(0x0A05), statusAndCodes);
        // One refresh uses one serial number, and the number wraps within a byte, so 255 is
        // followed by 0.
        EXPECT_EQ(GetRequestSerial(), (serial + 1) & 0xFF);
        EXPECT_EQ(steps, (std::vector<std::string>{"status"}));
        EXPECT_EQ(fake.TakeCalls(), Calls{"OpenExpress 0 500"});  // the keyboard order
    }
    {
        // Each block has its own recorder, so a batch sent by an earlier refresh cannot satisfy a
        // later wait.
        SentBatches sent;
        SendQuorMain(frame, kQuorMainRefreshPage);
        EXPECT_EQ(sent.WaitForBatchWith(0x0A05), statusAndCodes);
        // Unlike the full refresh, this one must not call the formula library.
        EXPECT_TRUE(fake.TakeCalls().empty());
    }
    {
        SentBatches sent;
        SendQuorMain(frame, kQuorMainStatusIndices);
        EXPECT_EQ(sent.WaitForBatchWith(0x0A05), statusAndCodes);
    }
    {
        // Without an index request the status refresh sends nothing.
        statusPackets = 0;
        SentBatches sent;
        SendQuorMain(frame, kQuorMainStatusIndices);
        // The wait is for 0x0A01, the code packet that accompanied the status request before, so
        // codes sent on their own would be noticed. Since nothing is expected, the full 400 ms
        // pass and the limit is kept short.
        EXPECT_TRUE(sent.WaitForBatchWith(0x0A01, 400).empty());
    }
}

// The close-prompt dialog when it is the active window.
CClosePromptDlg* ActiveClosePrompt() { return DYNAMIC_DOWNCAST(CClosePromptDlg, CWnd::FromHandle(GetActiveWindow())); }

TEST_F(QuorMainTest, TheUpdatePromptWritesTheCheckBoxAndOkShowsTheGradePrompt)
{
    const std::string settings = PromptSettingsFile();
    // A stored 0 lets the prompt appear and 1 switches it off. It is written here so that the
    // result does not depend on earlier settings.
    WriteProfileIntTo(kUpdatePromptSection, kUpdatePromptKey, 0, settings.c_str());
    int wizards = 0;
    CurrentFrameSeams().runUserGradeWizard = [&wizards] { ++wizards; };
    std::string picture;
    int secondsShown = 0;
    {
        // The prompt runs its own modal loop inside SendMessage, so it has to be answered from
        // within by a driver set up beforehand.
        kxtest::ModalLoopDriver answer([] { return ActiveClosePrompt() != nullptr; }, [&] {
            CClosePromptDlg& dialog = *ActiveClosePrompt();
            // One timer tick is sent by hand instead of waiting a second, after which 999 seconds
            // must be left.
            dialog.SendMessage(WM_TIMER, CClosePromptDlg::kCountdownTimer);
            secondsShown = dialog.GetSecondsLeft();
            dialog.CheckDlgButton(IDC_CLOSE_PROMPT_CHECK, BST_CHECKED);
            picture = kxshelltest::SaveWindowPicture(dialog.m_hWnd, "close-prompt.png");
            dialog.SendMessage(WM_COMMAND, IDOK);
        });
        auto* text = new QuorTextRecord{std::make_unique<std::string>(
            "发现新版本 6.2.0，本次更新：\r\n1. 新增港股通行情；\r\n2. 修正板块导入。\r\n是否现在升级？")};
        EXPECT_EQ(SendQuorMain(frame, kQuorMainUpdatePrompt, reinterpret_cast<LPARAM>(text)), DataManagerOf(frame));
    }
    EXPECT_EQ(secondsShown, 999);
    EXPECT_FALSE(picture.empty());
    // Starts at a value that is never stored, so a read that writes nothing cannot pass for a
    // ticked box.
    int stored = -1;
    EXPECT_TRUE(ReadProfileInt(kUpdatePromptSection, kUpdatePromptKey, stored, settings.c_str()));
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(wizards, 1);

    // Switched off: no dialog; a null record only shows the grade prompt,
    // which its own setting can suppress.
    {
        // This driver should find nothing to do. If the prompt does appear, the test fails and the
        // dialog is closed, so the run does not hang in its modal loop.
        kxtest::ModalLoopDriver unexpected([] { return ActiveClosePrompt() != nullptr; }, [] {
            ADD_FAILURE() << "the switched-off prompt showed";
            ActiveClosePrompt()->EndDialog(IDCANCEL);
        });
        auto* again = new QuorTextRecord{std::make_unique<std::string>("再次提示")};
        SendQuorMain(frame, kQuorMainUpdatePrompt, reinterpret_cast<LPARAM>(again));
        // A record with text whose prompt is switched off does not lead on to the grade prompt, so
        // the count stays at 1.
        EXPECT_EQ(wizards, 1);
        SendQuorMain(frame, kQuorMainUpdatePrompt, 0);
        EXPECT_EQ(wizards, 2);
        // The grade prompt has its own section and key, so it can be switched off independently of
        // the update prompt.
        WriteProfileIntTo(kGradePromptSection, kGradePromptKey, 1, settings.c_str());
        SendQuorMain(frame, kQuorMainGradePrompt, 38);
        EXPECT_EQ(wizards, 2);
    }
    // Both switches are now set to 1 and would silence the prompts in later tests, so the file is
    // removed.
    kx::DeleteFilePath(settings);
}

// ---------------------------------------------------------------- shared windows
// A modeless dialog as the block and analysis dialogs present themselves.
class FakeAnalysisDialog : public SharedAnalysisDialog {
public:
    // The log is held by reference and the destructor writes to it, so it must outlive the dialog.
    // Tests therefore release the shared windows before their log goes out of scope.
    explicit FakeAnalysisDialog(std::vector<std::string>& log) : m_log(log) {}
    ~FakeAnalysisDialog() override { m_log.push_back("deleted"); }
    CWnd& Window() override { return m_window; }
    void ChangeStock(const StockCodeInfo*) override { m_log.push_back("stock"); }
    void PlaceByOwner() override { m_log.push_back("place"); }
    void ShowAnimated(int show) override { m_log.push_back("show " + std::to_string(show)); }

private:
    std::vector<std::string>& m_log;
    CWnd m_window;
};

TEST_F(QuorMainTest, TheNavigationBarIsMadeOnceAndFilledOnce)
{
    fake.TakeCalls();
    CWnd* formulaTree = nullptr;
    int fills = 0;
    // Called while the bar is being made. The tree opener must pass back the library's answer,
    // here 5, and the bar itself stands in for the formula tree.
    CurrentFrameSeams().fillNavigationBar = [&](CDialogBar& bar, const std::function<LRESULT(CWnd*)>& openTree) {
        ++fills;
        EXPECT_EQ(openTree(&bar), 5);
        formulaTree = &bar;
    };
    CurrentFrameSeams().navigationBarItem = [&](CDialogBar&, int item) { return item == 2 ? formulaTree : nullptr; };
    // With false the function only looks and creates nothing, so the answer is null until the bar
    // has been shown.
    EXPECT_EQ(GetNavigationBar(false), nullptr);
    EXPECT_EQ(ShowNavigationBar(5), 1);
    CDialogBar* bar = GetNavigationBar(false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDlgCtrlID(), 4112);
    EXPECT_EQ(program->Main()->GetControlBar(4112), bar);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(fake.TakeCalls(), Calls{"OpenExpress 0 400"});

    // An argument of 0 hides the bar but does not destroy it. The next request finds the same
    // object and must not fill it again.
    EXPECT_EQ(ShowNavigationBar(0), 1);
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(GetNavigationBar(true), bar);
    EXPECT_EQ(fills, 1);
    ReleaseSharedWindows();
    EXPECT_EQ(GetNavigationBar(false), nullptr);
}

TEST_F(QuorMainTest, ADownloadedFormulaFileIsImportedAtOnceByTheLibrary)
{
    fake.TakeCalls();
    const std::string path = "下载/公式.exp";
    EXPECT_EQ(frame->SendMessage(g_msgDownloadKx, 3, reinterpret_cast<LPARAM>(path.c_str())), 0);
    // The import has reached the library by the time SendMessage returns, so no messages are
    // pumped before the check.
    EXPECT_EQ(fake.TakeCalls(), Calls{"OpenExpress 0 910 '下载/公式.exp' flags 12"});
}

TEST_F(QuorMainTest, TheAnalysisDialogsAreMadeOnceAndReused)
{
    std::vector<std::string> log;
    int made = 0;
    CurrentFrameSeams().makeBlockIncludeDialog = [&](const StockCodeInfo*, CPageFrame* owner) {
        ++made;
        EXPECT_EQ(owner, frame);
        return std::make_unique<FakeAnalysisDialog>(log);
    };
    StockCodeInfo stock;
    SharedAnalysisDialog* first = ShowBlockIncludeDialog(&stock, frame);
    ASSERT_NE(first, nullptr);
    // The second request passes a security again but must not create another dialog; it hands the
    // security to the existing one.
    EXPECT_EQ(ShowBlockIncludeDialog(&stock, frame), first);
    EXPECT_EQ(made, 1);
    // The first showing has no "stock" step, since the maker already received the security. The
    // second one changes the security, then places and shows the dialog again.
    EXPECT_EQ(log, (std::vector<std::string>{"place", "show 5", "stock", "place", "show 5"}));
    CurrentFrameSeams().makeUniteAnalysisDialog = nullptr;
    EXPECT_EQ(ShowUniteAnalysisDialog(frame), nullptr);  // no maker: nothing shows
    // The shared dialog is deleted here, while the local log it writes to still exists.
    ReleaseSharedWindows();
    EXPECT_EQ(log.back(), "deleted");
}

TEST_F(QuorMainTest, WindowsArePlacedByTheMainWindow)
{
    program->Main()->MoveWindow(100, 80, 600, 400);
    kxtest::LoggingWnd window;
    ASSERT_TRUE(window.CreateAt(CRect(5, 5, 105, 55)));
    // The main window covers (100, 80) to (700, 480) and the placed window is 100 by 50. Mode 0
    // uses the top left corner. Mode 1 centres it: 100 + (600 - 100) / 2 = 350 and 80 + (400 - 50)
    // / 2 = 255. Mode 2 aligns the bottom right corners: 700 - 100 = 600 and 480 - 50 = 430. Mode
    // -1 acts like 2.
    const struct {
        int mode;
        CRect expected;
    } cases[] = {{3, CRect(5, 5, 105, 55)},
                 {0, CRect(100, 80, 200, 130)},
                 {1, CRect(350, 255, 450, 305)},
                 {2, CRect(600, 430, 700, 480)},
                 {-1, CRect(600, 430, 700, 480)}};
    // Mode 3 leaves the window where it is, so its case has to run first, while the window is
    // still at its starting position.
    for (const auto& c : cases) {
        PlaceWindowByMainFrame(&window, c.mode);
        CRect rect;
        window.GetWindowRect(&rect);
        EXPECT_EQ(rect, c.expected) << c.mode;
    }
    window.DestroyWindow();
}

// Does not use the fixture, because SetUp there creates the main window whose absence is tested
// here.
TEST(QuorMainWithoutMainWindow, TheBindingIsRefusedWithAMessage)
{
    FakeModule fake("FakeFormix", "libFormix.so");
    CFormixModule* saved = std::exchange(g_formixModule, new CFormixModule);
    std::vector<std::string> messages;
    KxCommonDialogHookScope hook([&messages](KxCommonDialogRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    // Guards the precondition: a main window left over from another test would make the binding
    // succeed and hide the refusal.
    ASSERT_EQ(AfxGetMainWnd(), nullptr);
    CKxChildFrame frame;
    // The handler is called directly because this frame has no window to send a message to. The
    // answer is 1 although the binding is refused, so the refusal shows only in the message and in
    // the library staying unloaded.
    EXPECT_EQ(frame.OnGetQuorMain(g_msgGetQuorMain + kQuorMainBindClient, 0), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"系统启动不正常,调入主窗口失败!"});
    EXPECT_FALSE(g_formixModule->IsLoaded());
    EXPECT_EQ(fake.TakeCalls(), Calls{});

    // Without a page frame to show it in, an error notice is a message box.
    messages.clear();
    EXPECT_EQ(ShowErrorNotice("文件不存在"), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"文件不存在"});
    delete std::exchange(g_formixModule, saved);
}

}  // namespace
