// The research-report table built from a downloaded list, the page
// templates, and the dialog fetching from a loopback HTTP server.
#include <DlgAutoInfoPrompt.h>
#include <ExchangeRecords.h>
#include <GuiTestSupport.h>
#include <HttpTestServer.h>
#include <InfoBrowserServices.h>
#include <InfoServiceTables.h>
#include <InfoUserRights.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <ReportTemplates.h>
#include <SysPath.h>
#include <VlmStockYjbg.h>
#include <WebFetch.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

// A section runs from its bracketed name to the next [END]. [BROKEN] has no [END] on purpose, so
// that the lookup of an unclosed section can be tested. The expected rows further down are spelled
// from these fragments, so a change here changes them too.
const char kTemplates[] =
    "page fragments\r\n"
    "[TABLE_TITLETD]<th>@@@CODE@@@</th>[END]\r\n"
    "[TABLE_CODETD]<td class=@@@CLASS@@@>@@@CODE@@@</td>[END]\r\n"
    "[TABLE_HREFTD]<td class=@@@CLASS@@@><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>[END]\r\n"
    "[TABLE_TR]<tr>@@@CODE@@@</tr>[END]\r\n"
    "[BODY_TABLE]<table>@@@CODE@@@</table>[END]\r\n"
    "[HTML_BODY]<html><title>@@@TITLE@@@</title>@@@CODE@@@</html>[END]\r\n"
    "[BROKEN]<p>no end\r\n";

// The [WJ] mark gives way to the WJ field of each record: F100 yields wjs=F100.
const char kItemUrl[] = "http://h/YCPJ/YCPJYW.aspx?wjs=[WJ]";

std::string TemplateFile() { return GetSysPath(SysPathSetting) + "Style_HTML.dat"; }

// The page frame: keeps the text of every "Compile Drag Data" it is sent.
class PageFrameStub : public kxtest::LoggingWnd {
public:
    // Pairs of wParam and text. The text is held as a string of its own, so a test can still read
    // it after the message has returned.
    std::vector<std::pair<WPARAM, std::string>> drops;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A message with a zero lParam adds no drop. The base class gets each message either way.
        if (message == g_msgCompileDragData && lParam)
            drops.emplace_back(wParam, reinterpret_cast<const DragDataRecord*>(lParam)->text);
        return kxtest::LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives one fixed answer to each common dialog request while the object lives, so a modal box
// can't hold up the test. The hook is the last member: it starts after the texts and the answer
// exist and ends before they are destroyed.
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(int answer) : m_answer(answer) {}
    std::vector<std::string> texts;

private:
    int m_answer;
    KxCommonDialogHookScope m_hook{[this](KxCommonDialogRequest& request) {
        texts.push_back(request.text);
        return m_answer;
    }};
};

// Copies at most six characters into a zeroed record, so a shorter code is followed by zero bytes.
StockCode Code(const char* text)
{
    StockCode code{};
    code.marketType = 0x1101;
    std::memcpy(code.code, text, std::min<size_t>(6, std::strlen(text)));
    return code;
}

class ResearchReportTest : public ::testing::Test {
protected:
    // Puts the template file in place before a test builds a page and sends downloads through
    // GetFromWeb. The two report counts differ, 20 and 30, so the topcount of a request shows
    // which of them was used. The securities limits start at 0, and a test that needs a limit sets
    // its own.
    void SetUp() override
    {
        kx::CreateFolderChain(GetSysPath(SysPathSetting));
        ASSERT_TRUE(kx::ReplaceFileAtomically(TemplateFile(), kTemplates));
        frame.CreateAt(CRect(0, 0, 50, 50));
        // The hook and the frame belong to this fixture object, so TearDown has to clear the hook
        // before the object goes.
        GetInfoBrowserHooks().activePageFrame = [this] { return static_cast<CWnd*>(&frame); };
        ReportListDownloader() = [](const std::string& url, const std::string& saveAs) {
            return GetFromWeb(url, saveAs, 0, HWND(), 1);
        };
        InfoUserRights& rights = GetInfoUserRights();
        rights.reportCount12 = 20;
        rights.reportCount3 = 30;
        rights.securitiesLimit12 = 0;
        rights.securitiesLimit3 = 0;
    }
    // The dialogs close first, and the pump lets their closing messages run while the hooks and
    // the frame are still there. Only then are the hooks cleared and the frame destroyed.
    void TearDown() override
    {
        CStockYjbgList::Instance().CloseAll();
        KxPumpPendingMessages();
        GetInfoBrowserHooks().activePageFrame = nullptr;
        ReportListDownloader() = nullptr;
        if (frame.GetSafeHwnd())
            frame.DestroyWindow();
    }
    // The dialog stays in the CStockYjbgList, which closes it in TearDown or earlier, so the
    // reference must not be used once the dialog may have closed. The kind is set before a start
    // call.
    CVlmStockYjbg& NewDialog(int kind = CVlmStockYjbg::kReportSearch)
    {
        CVlmStockYjbg* dialog = OpenStockYjbgDialog(nullptr, 1);
        dialog->m_kind = kind;
        return *dialog;
    }
    // Pumps messages while it waits, for up to ten seconds, and returns false if the worker is
    // still running then.
    static bool WaitIdle(CVlmStockYjbg& dialog)
    {
        return KxPumpMessagesUntil([&] { return !dialog.IsWorkerRunning(); }, 10000);
    }

    PageFrameStub frame;
};

// ---------------------------------------------------------------- templates and splitting

TEST_F(ResearchReportTest, TemplateSectionsAndSplitting)
{
    // The result is the text between the name and [END], without either of them. The unclosed
    // section, the unknown name and the file that isn't there each give an empty string.
    EXPECT_EQ(GetHtmlTemplate("[TABLE_TR]"), "<tr>@@@CODE@@@</tr>");
    EXPECT_EQ(GetHtmlTemplate("[BROKEN]"), "");
    EXPECT_EQ(GetHtmlTemplate("[MISSING]"), "");
    EXPECT_EQ(GetHtmlTemplate("[TABLE_TR]", GetSysPath(SysPathSetting) + "none.dat"), "");

    struct Case {
        const char* text;
        const char* separator;
        // Items are ended by the separator, so an empty item in the middle stays but an empty last
        // one is dropped: "a,,b," gives a, an empty item and b. Text without the separator gives
        // no items at all, not one.
        std::vector<std::string> items;
    } const cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b,", ",", {"a", "", "b"}},
        {",", ",", {}},
        {"abc", ",", {}},
        {"x\r\ny", "\r\n", {"x", "y"}},
    };
    for (const Case& c : cases) {
        // The stale entry proves that the list is replaced, not added to, even when the result is
        // empty.
        std::vector<std::string> items{"stale"};
        EXPECT_EQ(SplitByText(c.text, c.separator, items), int(c.items.size())) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
    }
    // Each occurrence is replaced, so "a@b@" becomes "axybxy". An empty search text leaves the
    // input as it was.
    EXPECT_EQ(ReplaceIfPresent("a@b@", "@", "xy"), "axybxy");
    EXPECT_EQ(ReplaceIfPresent("ab", "", "x"), "ab");
}

// ---------------------------------------------------------------- table rows

TEST_F(ResearchReportTest, OneRecordGivesHeadingsAndALinkedRow)
{
    CVlmStockYjbg& dialog = NewDialog();
    // WJ gets no heading of its own, since its value goes into the link of the title cell. The
    // link is the item address, then KXINFOKXURL, the file id and a type, here 0, with each
    // ampersand escaped for the page.
    const std::string rows =
        dialog.BuildReportTable("WJ,BT,BBRQ,CC\r\nF100,Outlook,20240102,Desk\r\n", kItemUrl, "");
    EXPECT_EQ(rows,
              "<tr><th>标题</th><th>日期</th><th>出处</th></tr>\r\n"
              "<tr><td class=lb5><a href=\"http://h/YCPJ/YCPJYW.aspx?wjs=F100&amp;KXINFOKXURL&amp;F100&amp;0\">"
              "Outlook</a></td>\r\n<td class=lb5>20240102</td>\r\n<td class=lb5>Desk</td>\r\n</tr>\r\n");
    // One record gives 2, so the heading row is counted as well.
    EXPECT_EQ(dialog.m_rowCount, 2);
}

// Each case names the parts its rows must and must not hold. They cover quoting, a record broken
// over two lines, an empty file id, escaping and the alternating row class.
TEST_F(ResearchReportTest, RecordShapes)
{
    struct Case {
        const char* name;
        const char* list;
        std::vector<std::string> mustHave;
        std::vector<std::string> mustLack;
    } const cases[] = {
        {"quoted title keeps its commas", "WJ,BT,BBRQ,CC\r\nF1,\"Up, down, flat\",20240102,Desk\r\n",
         {">Up, down, flat</a>", "wjs=F1&amp;", ">20240102<", ">Desk<"}, {}},
        {"a record over two lines is joined", "WJ,BT,BBRQ,CC\r\nF2,Split\r\n,20240103,Desk\r\n",
         {">Split</a>", ">20240103<", ">Desk<"}, {}},
        {"no file id, no title cell", "WJ,BT,BBRQ,CC\r\n,Lonely,20240104,Desk\r\n",
         {"<tr><td class=lb5>20240104</td>"}, {"Lonely", "<a "}},
        {"markup of the server arrives escaped", "WJ,BT,BBRQ,CC\r\nF3,<b>,2024,D&C\r\n",
         {">&lt;b&gt;</a>", ">D&amp;C<"}, {"<b>"}},
        {"rows alternate their class", "WJ,BT,BBRQ,CC\r\nF4,A,1,x\r\nF5,B,2,y\r\n",
         {"class=lb5>1<", "class=lb6>2<"}, {}},
    };
    for (const Case& c : cases) {
        const std::string rows = NewDialog().BuildReportTable(c.list, kItemUrl, "");
        for (const std::string& part : c.mustHave)
            EXPECT_NE(rows.find(part), std::string::npos) << c.name << ": " << part << "\n" << rows;
        // The search starts at the first </tr>, the end of the heading row, so only the data rows
        // are checked for unwanted text.
        for (const std::string& part : c.mustLack)
            EXPECT_EQ(rows.find(part, rows.find("</tr>")), std::string::npos) << c.name << ": " << part;
    }
}

// Three records show the attachment cell: F1 has type 7, F2 has type 3 and F3 has no WZWJ value.
// The attachment address is filled from both WZWJ and LX.
TEST_F(ResearchReportTest, AttachmentIconFollowsTheType)
{
    CVlmStockYjbg& dialog = NewDialog(CVlmStockYjbg::kAnnouncements);
    const std::string rows = dialog.BuildReportTable(
        "WJ,BT,WZWJ,LX,BBRQ\r\nF1,A,W1,7,1\r\nF2,B,W2,3,2\r\nF3,C,,0,3\r\n", kItemUrl, "http://h/a?wj=[WZWJ]&lx=[LX]");
    EXPECT_NE(rows.find(AttachIconTags[2] + "</a>"), std::string::npos);  // type 7: PDF
    EXPECT_NE(rows.find(AttachIconTags[3] + "</a>"), std::string::npos);
    // The attachment link of F2 ends in its own type, 3, while the title link of the same record
    // ends in 0.
    EXPECT_NE(rows.find("http://h/a?wj=W2&amp;lx=3&amp;KXINFOKXURL&amp;F2&amp;3"), std::string::npos);
    // Announcements link their items with type 0; the missing attachment is an empty cell.
    EXPECT_NE(rows.find("wjs=F2&amp;KXINFOKXURL&amp;F2&amp;0\""), std::string::npos);
    // F3 is the third record. The classes run lb5, lb6, lb5, so its empty cell carries lb5 again.
    EXPECT_NE(rows.find("<td class=lb5></td>"), std::string::npos);
}

// Three ways to end without a table: a list of only three columns even though it has BT, a heading
// line with no record after it, and a list with no BT column. Each gives an empty string and sets
// the status text.
TEST_F(ResearchReportTest, ListsWithoutTitlesSaySo)
{
    for (const char* list : {"WJ,BT,BBRQ\r\nF1,A,1\r\n", "WJ,BT,BBRQ,CC", "WJ,CC,BBRQ,ZZ\r\nF1,a,b,c\r\n"}) {
        CVlmStockYjbg& dialog = NewDialog();
        EXPECT_EQ(dialog.BuildReportTable(list, kItemUrl, ""), "") << list;
        EXPECT_EQ(dialog.StatusText(), "没有相应的标题数据！") << list;
    }
}

// ---------------------------------------------------------------- the dialog

const char kList[] = "WJ,BT,BBRQ,CC\r\nF1,Outlook,20240102,Desk\r\n";

// Five codes are passed and the limit is 3, so the request names only the first three, in the
// order given. The topcount of 30 is reportCount3. The loopback server is set up with this one
// address, query included, so a differently built request would not get the list.
TEST_F(ResearchReportTest, FetchSendsTheLimitedCodesAndShowsThePage)
{
    GetInfoUserRights().securitiesLimit3 = 3;
    kxtest::HttpTestServer http(
        {{"/YCPJ/YJBGByCodes.aspx?codes=600000,000001,000002&topcount=30", kxtest::HttpTestServer::Ok(kList, "text/plain")}});
    // The address comes from the running server, so it can be set only after the server has been
    // created.
    GetInfoUserRights().serverBaseUrl = http.url("");
    CVlmStockYjbg& dialog = NewDialog();
    const StockCode codes[] = {Code("600000"), Code("000001"), Code("000002"), Code("000003"), Code("000004")};
    dialog.StartForStocks({&codes[0], &codes[1], &codes[2], &codes[3], &codes[4]});
    // A completed fetch closes the dialog, so an empty list is the sign that the page has been
    // written and handed over.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return CStockYjbgList::Instance().Front() == nullptr; }, 10000));

    // These two are assertions, since the lines after them index the first drop.
    ASSERT_EQ(http.requests().size(), 1u);
    ASSERT_EQ(frame.drops.size(), 1u);
    EXPECT_EQ(frame.drops[0].first, 4105u);
    EXPECT_EQ(frame.drops[0].second, GetSysPath(SysPathSetting) + "SearChHtml.html");
    std::string page;
    ASSERT_TRUE(kx::ReadWholeFile(frame.drops[0].second, page));
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // page begins.
    EXPECT_EQ(page.rfind("<html><title>研报检索</title><table><tr><th>标题</th>", 0), 0u) << page;
}

// Null entries don't count as securities, so a list of nothing but nulls is treated as empty. The
// box hook is set before the start call, which brings up the message. The pump lets the close
// finish before the list is checked.
TEST_F(ResearchReportTest, NoSecuritiesTellsAndCloses)
{
    MessageBoxAnswers boxes(IDOK);
    CVlmStockYjbg& dialog = NewDialog();
    dialog.StartForStocks({nullptr, nullptr});
    KxPumpPendingMessages();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"没有要检索的股票信息！"});
    EXPECT_EQ(CStockYjbgList::Instance().Front(), nullptr);
}

// A download the test releases when it wants.
class HeldDownload {
public:
    // Replaces the downloader with one that blocks its caller until Release. The function points
    // back to this object, so a test must see the worker end before the object leaves its scope.
    HeldDownload()
    {
        ReportListDownloader() = [this](const std::string& url, const std::string&) {
            std::unique_lock<std::mutex> lock(m_lock);
            urls.push_back(url);
            // Waiting gives up the lock, so Release can take it. The condition is tested first, so
            // a Release that comes before the wait isn't lost.
            m_wake.wait(lock, [this] { return m_released; });
            return std::string(kList);
        };
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_wake.notify_all();
    }
    // Filled under the lock by the thread that downloads. The test reads it only after the worker
    // has ended.
    std::vector<std::string> urls;

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_released = false;
};

// Compares two ways to break off a running fetch. Stop drops the result and keeps the dialog open
// and ready, while Cancel lets the fetch finish, delivers its page and then closes.
TEST_F(ResearchReportTest, StopAndCancelWhileFetching)
{
    // The held download only records the address and doesn't contact it.
    GetInfoUserRights().serverBaseUrl = "http://127.0.0.1:9";
    const StockCode code = Code("600000");
    {
        HeldDownload download;
        MessageBoxAnswers yes(IDYES);
        CVlmStockYjbg& dialog = NewDialog();
        dialog.StartForStocks({&code});
        EXPECT_EQ(dialog.StartButtonText(), "停止");
        dialog.OnOK();  // "停止", answered Yes
        EXPECT_EQ(yes.texts, std::vector<std::string>{"是否停止?"});
        // The worker is still blocked after the Yes. It has to be released before the wait for
        // idle can succeed.
        download.Release();
        ASSERT_TRUE(WaitIdle(dialog));
        KxPumpPendingMessages();
        EXPECT_TRUE(frame.drops.empty());
        EXPECT_EQ(dialog.StartButtonText(), "开始");
        EXPECT_EQ(dialog.m_state, CVlmStockYjbg::kIdle);
        ASSERT_EQ(CStockYjbgList::Instance().Front(), &dialog);
        EXPECT_EQ(download.urls.size(), 1u);
    }
    {
        HeldDownload download;
        CVlmStockYjbg& dialog = NewDialog();
        dialog.StartForStocks({&code});
        dialog.OnCancel();
        KxPumpPendingMessages();
        EXPECT_EQ(CStockYjbgList::Instance().Front(), &dialog) << "Cancel waits for the worker";
        download.Release();
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return CStockYjbgList::Instance().Front() == nullptr; }, 10000));
        // Drops add up over both blocks. The stopped fetch gave none, so this one is the page of
        // the cancelled dialog.
        EXPECT_EQ(frame.drops.size(), 1u);
    }
}

// The list is measured before the new dialog joins it. With 9 listed the new one makes 10, and
// with 10 listed all are closed and the new one stands alone.
TEST_F(ResearchReportTest, TheTenthListedDialogClosesThemAll)
{
    for (int i = 0; i < 9; ++i)
        NewDialog();
    CVlmStockYjbg* ninth = CStockYjbgList::Instance().Front();
    NewDialog();  // nine listed: none closed
    // The pump gives a posted close the chance to arrive. Without it, the check on the ninth
    // window would prove little.
    KxPumpPendingMessages();
    EXPECT_TRUE(ninth->GetSafeHwnd());
    EXPECT_EQ(CStockYjbgList::Instance().Size(), 10u);
    CVlmStockYjbg* eleventh = OpenStockYjbgDialog(nullptr, 1);  // ten listed: all closed first
    KxPumpPendingMessages();
    EXPECT_EQ(CStockYjbgList::Instance().Size(), 1u);
    EXPECT_EQ(CStockYjbgList::Instance().Front(), eleventh);
    EXPECT_TRUE(eleventh->GetSafeHwnd());
}

// A dialog that is hidden when its list arrives doesn't hand the page to the frame but leaves it
// with the prompt, provided the user has the service right. The allowed round runs first and
// removes its prompt, so a null prompt in the second round means that none was made.
TEST_F(ResearchReportTest, HiddenAnnouncementsEndInThePrompt)
{
    const StockCode code = Code("600000");
    for (const bool denied : {false, true}) {
        frame.drops.clear();
        // Announcements ask for 20 entries, from reportCount12, where the report search asks for
        // 30.
        kxtest::HttpTestServer http(
            {{"/YCPJ/GSGGBycodes.aspx?codes=600000&topcount=20", kxtest::HttpTestServer::Ok(kList, "text/plain")}});
        InfoUserRights& rights = GetInfoUserRights();
        rights.serverBaseUrl = http.url("");
        rights.rightsLoaded = 1;
        rights.serviceRights.clear();
        if (!denied)
            rights.SetServiceRight("信息速递", 1);
        CVlmStockYjbg& dialog = NewDialog(CVlmStockYjbg::kAnnouncements);
        dialog.ShowWindow(SW_HIDE);
        dialog.StartForStocks({&code});
        // Denied, the dialog stays open and idle; else the prompt closes it.
        ASSERT_TRUE(KxPumpMessagesUntil([&] {
            return denied ? !dialog.IsWorkerRunning() : CStockYjbgList::Instance().Front() == nullptr;
        }, 10000));
        EXPECT_TRUE(frame.drops.empty());
        CDlgAutoInfoPrompt* prompt = ShowAutoInfoPrompt(nullptr, 0);
        if (denied) {
            EXPECT_EQ(prompt, nullptr);
            continue;
        }
        ASSERT_NE(prompt, nullptr);
        // The number in the text is the count of records in the list, one here.
        EXPECT_EQ(prompt->PromptText(), "获取信息速递1条,点击打开信息速递！");
        // Only opening the prompt sends the stored page to the frame, under another file name than
        // that of the report search.
        prompt->OpenStoredFile();
        ASSERT_EQ(frame.drops.size(), 1u);
        EXPECT_EQ(frame.drops[0].second, GetSysPath(SysPathSetting) + "XxsdHtml.html");
        prompt->DestroyWindow();
    }
}

}  // namespace
