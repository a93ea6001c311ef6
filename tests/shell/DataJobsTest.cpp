// The page frame's data jobs ("QUOR_DOWNLOADDATA_MSG": start, progress, the
// wait dialog, one job at a time) and the download notices
// ("DOWNLOAD_KX_MESSAGE").
#include "PageTestSupport.h"

#include <DataJobWorker.h>
#include <DownloadNotice.h>
#include <PromptWnd.h>
#include <WaitProgressDlg.h>

#include <CompressedPacket.h>
#include <FinanceStatement.h>
#include <RegisteredMessages.h>
#include <SysPath.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <mutex>

namespace {

using namespace pagetest;

// A page frame that notes the progress codes it is sent and lets a test act
// once a job has started.
class JobFrame : public CChildFrame {
    // The fixture hands RUNTIME_CLASS(JobFrame) to the page template, so the framework and not the
    // test creates the frame. That is why the notes below are static: a test reaches them without
    // holding a JobFrame.
    DECLARE_DYNCREATE(JobFrame)
public:
    // Codes in order of arrival, shared by the tests of this process. SetUp clears them, since a
    // leftover code would satisfy a later test's wait too early.
    static inline std::vector<int32_t> codes;
    // Runs on the frame's own thread, inside the delivery of the start report, so a test can act
    // while the job is known to be running.
    static inline std::function<void()> afterStart;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A progress report is sub-code 2 with a JobProgress behind lParam. The null check comes
        // first because ProgressCodesDriveTheWaitDialog sends the same sub-code with no record,
        // which must be neither read nor noted.
        const bool progress = message == g_msgDownloadData && wParam == 2 && lParam;
        if (progress)
            codes.push_back(reinterpret_cast<const JobProgress*>(lParam)->kind);
        // The code is noted before the base class sees the message and the hook runs after it. By
        // then the frame has dealt with the start, and the hook meets a job that is fully under
        // way.
        const LRESULT result = CChildFrame::WindowProc(message, wParam, lParam);
        if (progress && codes.back() == kJobStarted && afterStart)
            afterStart();
        return result;
    }
};
IMPLEMENT_DYNCREATE(JobFrame, CChildFrame)

class DataJobsTest : public ::testing::Test {
protected:
    // Opens the page first and clears the notes afterwards, so anything sent while the page opens
    // is not counted. StopDataJob then puts an end to a job an earlier test may have left.
    void SetUp() override
    {
        page = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        // A fatal failure here makes gtest skip the test body, which uses the page without
        // checking it.
        ASSERT_NE(page, nullptr);
        JobFrame::codes.clear();
        JobFrame::afterStart = nullptr;
        StopDataJob();
    }
    // The hook is static and may capture the fixture, so it is dropped before the fixture goes.
    // The end report (code 2) then takes down a wait dialog that a test left open, and the stop
    // comes last.
    void TearDown() override
    {
        JobFrame::afterStart = nullptr;
        Progress(2, 0, 0);
        StopDataJob();
    }

    // Sends one report as a job would and returns the frame's answer. The record can live on the
    // stack because SendMessage returns only after the frame has handled it.
    LRESULT Progress(int32_t code, int32_t total, int32_t done)
    {
        JobProgress progress{code, total, done, {}, 2};
        return page->SendMessage(g_msgDownloadData, 2, reinterpret_cast<LPARAM>(&progress));
    }
    std::string StatusText()
    {
        // "-" stands for no dialog, so a missing dialog cannot be mistaken for one with an empty
        // status.
        std::string text = "-";
        if (DataJobProgressDialog())
            DataJobProgressDialog()->m_status.GetWindowText(text);
        return text;
    }

    // Built with the fixture, before SetUp asks for a page of kPageTypeReport, and destroyed after
    // TearDown has sent its last message to that page.
    PageProgram program{{{kPageTypeReport, RUNTIME_CLASS(JobFrame), RUNTIME_CLASS(CViewCutPage)}}};
    // Borrowed from the opened page; the fixture never deletes it.
    CKxChildFrame* page = nullptr;
};

TEST_F(DataJobsTest, ProgressCodesDriveTheWaitDialog)
{
    // A report without a record is answered with 0 and creates nothing.
    EXPECT_EQ(page->SendMessage(g_msgDownloadData, 2, 0), 0);
    EXPECT_EQ(Progress(1, 0, 0), 0);
    EXPECT_EQ(DataJobProgressDialog(), nullptr) << "no dialog before the start";

    // The start report is answered with the address of the continue flag, which gives the sender
    // something to poll. The same report sets the flag to 1 and makes the dialog, still hidden.
    EXPECT_EQ(Progress(0, -1, 0), reinterpret_cast<LRESULT>(JobContinueFlagAddress()));
    ASSERT_NE(DataJobProgressDialog(), nullptr);
    EXPECT_EQ(JobContinueFlag().load(), 1);
    EXPECT_FALSE(DataJobProgressDialog()->IsWindowVisible());
    EXPECT_EQ(StatusText(), "准备...");
    EXPECT_EQ(DataJobProgressDialog()->m_nStopMode, kStopLongJob);

    // Code 4 brings the hidden dialog into view. With a total of 0 there is no fraction to
    // compute, and the bar must stay at 0.0.
    Progress(4, 0, 0);
    EXPECT_TRUE(DataJobProgressDialog()->IsWindowVisible());
    EXPECT_EQ(StatusText(), "进行中: 0 / 0");
    EXPECT_EQ(DataJobProgressDialog()->m_progress.m_fPosition, 0.0f);
    // Done over total sets both the text and the bar: 3 of 10 gives "3 / 10" and a position of
    // 0.3, compared with float tolerance.
    Progress(5, 10, 3);
    EXPECT_EQ(StatusText(), "进行中: 3 / 10");
    EXPECT_FLOAT_EQ(DataJobProgressDialog()->m_progress.m_fPosition, 0.3f);
    // Gives the dialog time to paint before its picture is saved.
    KxPumpMessagesFor(50);
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(DataJobProgressDialog()->m_hWnd, "data-job-progress.png").empty());

    // A dialog whose window went (closing it stops the job) is made again.
    DataJobProgressDialog()->DestroyWindow();
    EXPECT_EQ(JobContinueFlag().load(), 0);
    Progress(0, -1, 0);
    ASSERT_NE(DataJobProgressDialog(), nullptr);
    // A non-null pointer alone would not prove a new dialog, since the old object could still be
    // there with a dead window.
    EXPECT_TRUE(::IsWindow(DataJobProgressDialog()->m_hWnd));
    EXPECT_EQ(StatusText(), "准备...");

    // The end report removes the dialog altogether; it is not just hidden again.
    Progress(2, 0, 0);
    EXPECT_EQ(DataJobProgressDialog(), nullptr);
}

TEST_F(DataJobsTest, ASecondStartAsksAndNeverStartsTheNewJob)
{
    std::vector<std::string> boxes;
    // Captured by reference below, so changing it between the two sends changes what the next
    // question gets.
    int answer = IDNO;
    // Answers the question in place of a modal box, which would block the test. Title and text are
    // joined, so one comparison further down checks both.
    KxCommonDialogHookScope answers([&](KxCommonDialogRequest& request) {
        boxes.push_back(request.title + request.text);
        return answer;
    });
    // A start without a job asks nothing, even though the sub-codes are those of a real start. The
    // count of exactly two boxes at the end depends on this.
    EXPECT_EQ(page->SendMessage(g_msgDownloadData, 4, 0), 0);
    EXPECT_EQ(page->SendMessage(g_msgDownloadData, 5, 0), 0);

    // Pretends that a job is running: the flag is what makes the next start ask, so no worker
    // thread is needed.
    JobContinueFlag().store(1);
    DataJobRecord job;
    job.flags = kJobInstall;
    page->SendMessage(g_msgDownloadData, 4, reinterpret_cast<LPARAM>(&job));
    EXPECT_EQ(JobContinueFlag().load(), 1) << "No leaves the running job";
    answer = IDYES;
    page->SendMessage(g_msgDownloadData, 5, reinterpret_cast<LPARAM>(&job));
    EXPECT_EQ(JobContinueFlag().load(), 0) << "Yes stops it";
    // One box for each of the two sends, sub-code 4 and sub-code 5, with the same wording.
    EXPECT_EQ(boxes, (std::vector<std::string>(2, "提示：当前正在处理...，是否终止？")));
    EXPECT_EQ(job.flags, kJobInstall) << "neither start handed the job over";
    // A worker started by mistake would report its start within this time and leave a code.
    KxPumpMessagesFor(50);
    EXPECT_TRUE(JobFrame::codes.empty());
}

TEST_F(DataJobsTest, AnEmptyFileListIsHandedOverAndRunsNothing)
{
    DataJobRecord job;
    // The install bit is set so that the hand-over has something to clear. The page replaces it
    // with kJobSeveralFiles and enters its own window as the receiver of progress.
    job.flags = kJobInstall;
    page->SendMessage(g_msgDownloadData, 10, reinterpret_cast<LPARAM>(&job));
    EXPECT_EQ(job.flags, kJobSeveralFiles) << "the hand-over bit is cleared";
    EXPECT_EQ(job.progressWindow, page->m_hWnd);
    // With no file in the list there is not even a start or end report to wait for, so the test
    // waits a fixed time and expects silence.
    KxPumpMessagesFor(100);
    EXPECT_TRUE(JobFrame::codes.empty());
}

TEST_F(DataJobsTest, AnInstallJobReportsFromItsWorkerThread)
{
    const std::string path = GetSysPath(SysPathSelfTemp) + "statement.dat";
    {
        // Binary mode keeps the structures byte for byte; a text stream may translate line ends on
        // some platforms.
        std::ofstream out(kx::ResolveNativePath(path), std::ios::binary);
        const FinanceStatementHead head{kFinanceStatementType, 0, kFinanceStatementVersion, 0};
        FinanceStatementRecord record{};
        // Copies the six digits without a terminator. The record was zeroed when it was made, so
        // whatever follows them in it is zero.
        std::memcpy(record.code, "600000", 6);
        record.reportKey = 20231231;
        record.stamp = 5;
        record.values[0] = 1.0f;  // an empty statement is not installed
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(reinterpret_cast<const char*>(&record), sizeof record);
    }
    const std::string installed = GetSysPath(SysPathFinancialData) + "600000.dat";
    // Removes the result of an earlier run, so that the file found at the end must come from this
    // job.
    kx::DeleteFilePath(installed);
    {
        DataJobRecord job;
        // Combining the flags yields an int, so the result is narrowed back to the width of the
        // field.
        job.flags = static_cast<int16_t>(kJobInstall | kJobFinanceStatement);
        job.path = path;
        page->SendMessage(g_msgDownloadData, 4, reinterpret_cast<LPARAM>(&job));
        EXPECT_TRUE(JobFrame::codes.empty()) << "the job runs on after the start returned";
    }  // the worker has its own copy
    // Pumping is what lets the worker's reports reach the frame. The wait ends when the latest
    // code is 2, the end report, or fails after ten seconds.
    ASSERT_TRUE(KxPumpMessagesUntil([] { return !JobFrame::codes.empty() && JobFrame::codes.back() == 2; }, 10000));
    EXPECT_EQ(JobFrame::codes.front(), 0);
    // At least one counted step (code 5) must lie between the start and the end.
    EXPECT_NE(std::find(JobFrame::codes.begin(), JobFrame::codes.end(), 5), JobFrame::codes.end());
    EXPECT_EQ(DataJobProgressDialog(), nullptr);
    // The flag falls back to 0 on the worker's side, possibly a moment after its end report was
    // handled, so it gets a wait of its own.
    EXPECT_TRUE(KxPumpMessagesUntil([] { return JobContinueFlag().load() == 0; }, 5000));
    EXPECT_TRUE(kx::FileExists(installed));
}

// Yes to the question while the first file of a list runs stops the whole
// list: no later file starts.
TEST_F(DataJobsTest, YesStopsTheWholeFileList)
{
    KxCommonDialogHookScope answers([](KxCommonDialogRequest&) { return IDYES; });
    // Runs inside the first file's start report, so the second start below finds a job in progress
    // and the frame asks its question.
    JobFrame::afterStart = [this] {
        JobFrame::afterStart = nullptr;
        DataJobRecord another;
        another.flags = kJobInstall;
        page->SendMessage(g_msgDownloadData, 4, reinterpret_cast<LPARAM>(&another));
    };
    DataJobRecord job;
    const std::string folder = GetSysPath(SysPathSelfTemp);
    // Three entries, so a list that went on after the stop would show up as a second or third
    // start report.
    job.files = {folder + "first.txt", folder + "second.txt", folder + "third.txt"};
    page->SendMessage(g_msgDownloadData, 10, reinterpret_cast<LPARAM>(&job));
    ASSERT_TRUE(KxPumpMessagesUntil([] { return std::count(JobFrame::codes.begin(), JobFrame::codes.end(), 2) >= 1; },
                                    10000));
    // The end report of the first file is already in. This extra time lets a wrongly continued
    // list send another start before the starts are counted.
    KxPumpMessagesFor(300);
    EXPECT_EQ(std::count(JobFrame::codes.begin(), JobFrame::codes.end(), kJobStarted), 1);
    EXPECT_EQ(JobContinueFlag().load(), 0);
}

// ---------------------------------------------------------------- download notices

std::string PackedNotice(const std::string& data, int32_t statedLength, int32_t statedStreamLength = 0)
{
    // compressBound is the worst-case size, so the buffer is large enough for compress. The
    // variable serves both ways: capacity going in, actual length coming out, which is why the
    // stream is cut to it afterwards.
    uLongf size = compressBound(uLong(data.size()));
    std::string stream(size, '\0');
    compress(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
             uLong(data.size()));
    stream.resize(size);
    // Both lengths in the head can be made to disagree with the contents. A stated stream length
    // of 0 means the true one; the unpacked length is written exactly as the caller gives it.
    CompressedPacketHead head{kCompressedPacketType, 0, statedStreamLength ? statedStreamLength : int32_t(size),
                              statedLength};
    // The packet is the head, the stream and one zero byte. That byte is not counted in the stream
    // length.
    return std::string(reinterpret_cast<const char*>(&head), sizeof head) + stream + '\0';
}

// A job's text (数据维护's "无法识别的数据格式!!!") shows in the program's prompt
// window, which keeps the last text.
TEST_F(DataJobsTest, AJobsTextShowsInThePromptWindow)
{
    constexpr WPARAM kJobText = 8;
    // Two texts in a row, so the checks below can tell replacing from appending: the window must
    // hold the second text alone.
    for (const char* text : {"正在安装...", "无法识别的数据格式!!!"}) {
        TextNotice notice;
        notice.text = text;
        page->SendMessage(g_msgDownloadData, kJobText, reinterpret_cast<LPARAM>(&notice));
    }
    CPromptWnd* prompt = PromptWindow();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->IsWindowVisible());
    EXPECT_EQ(prompt->Prompt(), "无法识别的数据格式!!!");
    std::string caption;
    prompt->GetWindowText(caption);
    EXPECT_EQ(caption, CPromptWnd::kCaption);
    page->SendMessage(g_msgDownloadData, kJobText, 0);  // no notice: nothing changes
    EXPECT_EQ(prompt->Prompt(), "无法识别的数据格式!!!");
    // The prompt window is reached without going through the page, so the test takes it down
    // itself instead of leaving it to the next one.
    DestroyPromptWindow();
    EXPECT_EQ(PromptWindow(), nullptr);
}

// An install's log is longer than the window: each new text leaves its last
// line ("提示信息终止") fully in view, not just below the edge.
TEST_F(DataJobsTest, ThePromptWindowShowsTheLastLineOfALongLog)
{
    std::string log = "数据安装开始\r\n";
    // Longer than the edit's default limit, as a whole market's log is.
    for (int day = 1; day <= 1000; ++day) {
        // Adds one line per day. The log so far is shown at days 300, 600 and 900, so the window
        // takes growing texts before the final one and must follow the end each time.
        log += "0728.股票 600722-安装 " + std::to_string(day) + " 数据成功安装!\r\n";
        if (day % 300 == 0)
            ShowPromptText(0, log);
    }
    log += "数据结束!!!\r\n提示信息终止\r\n\r\n";
    ShowPromptText(0, log);
    CPromptWnd* prompt = PromptWindow();
    ASSERT_NE(prompt, nullptr);
    // Compares the whole text, so a cut by the edit's length limit is caught wherever it falls.
    EXPECT_EQ(prompt->Prompt(), log) << "the log's end was cut";
    KxPumpMessagesFor(50);  // the program's loop lays the window out
    CWnd* text = prompt->GetDlgItem(1);
    ASSERT_NE(text, nullptr);
    // The index of the topmost visible line, counted from 0. A value above 0 means that the text
    // has been scrolled.
    const auto firstVisible = [text] { return int(text->SendMessage(EM_GETFIRSTVISIBLELINE)); };
    const int shown = firstVisible();
    EXPECT_GT(shown, 0);
    // Scrolled to its end: no line left below to scroll to.
    text->SendMessage(EM_LINESCROLL, 0, 1);
    EXPECT_EQ(firstVisible(), shown);
    DestroyPromptWindow();
}

TEST_F(DataJobsTest, NoticesUnpackKeepTheFinanceJobAndIgnoreMissingTexts)
{
    // A run of one letter packs far below its 300 bytes, so the packed and unpacked lengths cannot
    // be confused.
    const std::string data(300, 'q');
    const std::string good = PackedNotice(data, 300);
    // The answer is the address of the unpacked bytes, which the program keeps. Their length comes
    // from KeptUnpackedSize, not from a terminator.
    const auto unpacked = reinterpret_cast<const char*>(
        page->SendMessage(g_msgDownloadKx, 1000, reinterpret_cast<LPARAM>(good.data())));
    ASSERT_NE(unpacked, nullptr);
    EXPECT_EQ(std::string(unpacked, KeptUnpackedSize()), data);

    // The stated length must match the data exactly: one short, one over, zero, negative and one
    // past the limit are each refused with 0.
    for (int32_t stated : {299, 301, 0, -5, kMaxUnpackedNotice + 1}) {
        const std::string bad = PackedNotice(data, stated);
        EXPECT_EQ(page->SendMessage(g_msgDownloadKx, 1000, reinterpret_cast<LPARAM>(bad.data())), 0) << stated;
    }
    // A stream stated longer than any packing of 300 bytes.
    for (int32_t streamLength : {int32_t(compressBound(300) + 1), INT32_MAX}) {
        // compressBound(300) + 1 is the smallest length no packing of the data can need, and
        // INT32_MAX is the largest the field holds. Believing either would mean reading past the
        // end of the packet.
        const std::string bad = PackedNotice(data, 300, streamLength);
        EXPECT_EQ(page->SendMessage(g_msgDownloadKx, 1000, reinterpret_cast<LPARAM>(bad.data())), 0) << streamLength;
    }
    EXPECT_EQ(KeptUnpackedBuffer(), nullptr) << "a failed unpacking keeps nothing";
    EXPECT_EQ(page->SendMessage(g_msgDownloadKx, 1000, 0), 0);

    // Asking twice gives the same address: the finance job is prepared once and kept, not built
    // anew for each request. The checks below look at what it was prepared with.
    const LRESULT first = page->SendMessage(g_msgDownloadKx, 6, LPARAM(page->m_hWnd.id));
    EXPECT_EQ(page->SendMessage(g_msgDownloadKx, 6, LPARAM(page->m_hWnd.id)), first);
    const auto* starter = reinterpret_cast<const DataJobStarter*>(first);
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->threadProc, &DataJobThreadProc);
    EXPECT_EQ(starter->job->flags, int16_t(kJobInstall | kJobFinanceStatement));
    EXPECT_EQ(starter->job->progressWindow, page->m_hWnd);
    EXPECT_EQ(starter->job->path, GetSysPath(SysPathSetting) + "hisfinance.dat");
    EXPECT_EQ(starter->job->options, (std::array<uint8_t, 4>{3, 0, 0, 255}));

    EXPECT_EQ(page->SendMessage(g_msgDownloadKx, 3, 0), 0);  // no text: no request, no crash
    EXPECT_NE(page->SendMessage(g_msgDownloadKx, 5, 0), 0) << "the local session's handle";
    // A sub-code the frame does not know is answered with 0.
    EXPECT_EQ(page->SendMessage(g_msgDownloadKx, 77, 0), 0);
}

}  // namespace
