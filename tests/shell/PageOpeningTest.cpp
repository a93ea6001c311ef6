// Pages by name: the frame's own page, the open-page map, unknown and
// broken pages, the report-page fallback, save, close and open again from
// the page file, save as, the market menus and the page manager dialog.
#include "PageTestSupport.h"

#include <DlgNewPage.h>
#include <ShellIds.h>

#include <SysPath.h>

#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/WindowPlacement.h>

#include <gtest/gtest.h>

#include <fstream>

using namespace pagetest;

namespace {

// No template exists here for the detail or chart page types, so a request for one of them cannot
// build a frame. The report-page fallback test depends on that gap.
const std::vector<TestPageTemplate> kReportAndUserPages = {
    {kPageTypeReport, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(RecordingView)},
    {kPageTypeSplit, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(RecordingView)},
};

// Message boxes answered with the given button; their texts are kept.
class AnsweredBoxes {
public:
    explicit AnsweredBoxes(int answer = IDOK)
        : m_hook([this, answer](KxCommonDialogRequest& request) {
              texts.push_back(request.text);
              return answer;
          })
    {
    }
    std::vector<std::string> texts;

private:
    // The hook must stay declared after texts. Members are built in order and destroyed in
    // reverse, so the vector the callback writes to exists for as long as the hook is installed.
    KxCommonDialogHookScope m_hook;
};

// The page manager dialog replaced by a fixed answer; the calls are kept.
class DialogAnswer {
public:
    // The runner is reached through one global reference, so the old value is saved before the
    // body overwrites it and restored by the destructor. The callback holds a pointer to this
    // object, so the object must outlive any dialog call made while it is in place.
    explicit DialogAnswer(std::string name) : m_saved(CurrentPageDialogRunner())
    {
        CurrentPageDialogRunner() = [this, name](int mode, const std::string& title, PageInfo& page) {
            modes.push_back(mode);
            titles.push_back(title);
            // Only the name is filled in. The other fields of the page keep what the caller put
            // there, and returning true makes the dialog look confirmed.
            page.name = name;
            return true;
        };
    }
    ~DialogAnswer() { CurrentPageDialogRunner() = m_saved; }
    std::vector<int> modes;
    std::vector<std::string> titles;

private:
    PageDialogRunner m_saved;
};

CKxChildFrame* OpenReport() { return shellpages::OpenPageByType(kPageTypeReport, TRUE); }

// A file that cannot be opened gives an empty string, not an error, so callers must check the
// size. Binary mode keeps the bytes exact for writing back.
std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(kx::ToNativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PagesByName, TheFramesOwnPageComesBackWithoutACommand)
{
    PageProgram program(kReportAndUserPages);
    CKxChildFrame* report = OpenReport();
    ASSERT_NE(report, nullptr);
    // The list is static and may already hold commands from opening the page. Clearing it makes
    // the last check cover only the two calls below.
    CommandFrame::commands.clear();
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '0'}};
    EXPECT_EQ(report->OpenPageByName("动态显示牌", &code), report);
    // An empty name means the frame itself, just as its own page name does. Even with a security
    // passed along, no command may be sent.
    EXPECT_EQ(report->OpenPageByName("", &code), report);
    EXPECT_TRUE(CommandFrame::commands.empty());
}

TEST(PagesByName, ATakenNameStaysWithItsFrame)
{
    PageProgram program(kReportAndUserPages);
    RegisterUserPage("我的页面");
    CKxChildFrame* report = OpenReport();
    CKxChildFrame* mine = OpenRegisteredPage("我的页面", 1);
    ASSERT_NE(report, nullptr);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(mine, report);
    // Counted after both pages are open, so the comparison at the end shows that the refused
    // registration neither added nor dropped an entry.
    const size_t open = OpenPageCount();
    // The result is the frame that already holds the name, not the one offered. A caller learns of
    // the clash by comparing the two.
    EXPECT_EQ(RegisterOpenPage("动态显示牌", mine), report);
    EXPECT_EQ(FindOpenPage("动态显示牌"), report);
    EXPECT_EQ(FindOpenPage("我的页面"), mine);
    EXPECT_EQ(OpenPageCount(), open);
}

TEST(PagesByName, UnknownBrokenAndUnopenablePages)
{
    // No template for the detail page nor for the chart pages it falls back on,
    // and user pages whose frame cannot be made.
    PageProgram program({{kPageTypeReport, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(RecordingView)},
                         {kPageTypeSplit, RUNTIME_CLASS(FailingFrame), RUNTIME_CLASS(RecordingView)}});
    CKxChildFrame* report = OpenReport();
    ASSERT_NE(report, nullptr);
    AnsweredBoxes boxes;

    // An unknown name is reported in one box that quotes the name, and the caller gets null. The
    // broken pages further down return null as well but stay silent.
    EXPECT_EQ(report->OpenPageByName("没有的页面", nullptr), nullptr);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{" 抱歉！ \"没有的页面\" 页面不存在或已经损坏,请重新建立。"});

    boxes.texts.clear();
    RegisterUserPage("别的页面");
    // The registry entry is valid, but the frame's OnCreate returns -1 and the window fails. The
    // page is then treated as broken and its entry is deleted, so GetPageInfo answers 0.
    EXPECT_EQ(OpenRegisteredPage("别的页面", 1), nullptr);
    PageInfo gone;
    EXPECT_EQ(GetPageSettingFile().GetPageInfo("别的页面", &gone), 0);  // removed from the registry

    RegisterUserPage("坏页面");
    // The same failure reached by name through a frame instead of directly by registry entry. Both
    // routes must drop the entry.
    EXPECT_EQ(report->OpenPageByName("坏页面", nullptr), nullptr);
    EXPECT_EQ(GetPageSettingFile().GetPageInfo("坏页面", &gone), 0);
    EXPECT_TRUE(boxes.texts.empty());  // a broken page goes without a word
}

TEST(PagesByName, ASystemPageThatCannotOpenGivesTheReportPage)
{
    PageProgram program(kReportAndUserPages);
    RegisterUserPage("我的页面");
    CKxChildFrame* mine = OpenRegisteredPage("我的页面", 1);
    ASSERT_NE(mine, nullptr);
    // The call is made from the user page so that the fallback can be told apart from a frame
    // returning itself. The report page is not open yet, so it has to be created and entered in
    // the open-page map.
    CKxChildFrame* opened = mine->OpenPageByName("明细表", nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, mine);
    EXPECT_EQ(opened->GetPageInfo().name, "动态显示牌");
    EXPECT_EQ(FindOpenPage("动态显示牌"), opened);
}

TEST(PageCommands, SaveCloseAndOpenAgainKeepThePlacementAndADamagedFileOpensNothing)
{
    PageProgram program(kReportAndUserPages);
    RegisterUserPage("我的页面");
    ASSERT_NE(OpenReport(), nullptr);
    CKxChildFrame* mine = OpenRegisteredPage("我的页面", 1);
    ASSERT_NE(mine, nullptr);
    mine->MDIActivate();
    // A maximized child would not show its normal rectangle, so the page is restored before a
    // placement is set.
    mine->MDIRestore();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // The current placement is read first so that the fields not changed below go back with valid
    // values.
    GetWindowPlacement(mine->m_hWnd, &placement);
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = RECT{20, 30, 420, 330};
    ASSERT_TRUE(SetWindowPlacement(mine->m_hWnd, &placement));

    // The page file has to exist as soon as SendMessage returns, because the check below does not
    // pump messages.
    mine->SendMessage(WM_COMMAND, 40504);
    const std::string file = GetPageFilePath("我的页面");
    ASSERT_TRUE(kx::FileExists(file));
    mine->SendMessage(WM_COMMAND, 40507);
    // The close may finish only in the message loop, so messages are pumped for up to two seconds.
    // The result of the wait is ignored; the assertion after it catches a timeout.
    KxPumpMessagesUntil([] { return FindOpenPage("我的页面") == nullptr; }, 2000);
    ASSERT_EQ(FindOpenPage("我的页面"), nullptr);

    CKxChildFrame* again = OpenRegisteredPage("我的页面", 1);
    ASSERT_NE(again, nullptr);
    WINDOWPLACEMENT reopened{};
    reopened.length = sizeof reopened;
    GetWindowPlacement(again->m_hWnd, &reopened);
    // The new frame must take its 400 by 300 rectangle at (20, 30) from the file, since the frame
    // that had it is gone.
    EXPECT_EQ(CRect(reopened.rcNormalPosition), CRect(20, 30, 420, 330));

    // The page is closed again before the file is damaged. If it were still open, there would be
    // no need to read the file.
    again->SendMessage(WM_COMMAND, 40507);
    KxPumpMessagesUntil([] { return FindOpenPage("我的页面") == nullptr; }, 2000);
    const std::string bytes = ReadFileBytes(file);
    ASSERT_GT(bytes.size(), 8u);
    // Dropping the last six bytes leaves a file that starts correctly and ends too early. The size
    // check above guarantees that at least three bytes remain.
    ASSERT_TRUE(kx::ReplaceFileAtomically(file, bytes.substr(0, bytes.size() - 6)));
    const size_t open = OpenPageCount();
    EXPECT_EQ(OpenRegisteredPage("我的页面", 1), nullptr);
    // A failed open must not leave a half-made frame in the open-page map.
    EXPECT_EQ(OpenPageCount(), open);
}

TEST(PageCommands, SaveAsTheSameNameChangesNothingAndANewNameReopensThePage)
{
    PageProgram program(kReportAndUserPages);
    RegisterUserPage("我的页面");
    ASSERT_NE(OpenReport(), nullptr);
    CKxChildFrame* mine = OpenRegisteredPage("我的页面", 1);
    ASSERT_NE(mine, nullptr);
    mine->MDIActivate();
    // The whole registry file is kept as text, so any change made by the refused save shows up,
    // not only one to this page's entry.
    const std::string registry = RegistryText();
    {
        DialogAnswer same("我的页面");
        AnsweredBoxes boxes;
        mine->SendMessage(WM_COMMAND, 40505);
        EXPECT_EQ(same.modes, std::vector<int>{kPageDialogSaveAs});
        EXPECT_EQ(same.titles, std::vector<std::string>{"页面另保存为..."});
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"不能保存和当前相同的页面!"});
    }
    EXPECT_EQ(RegistryText(), registry);
    // PageProgram emptied the page folder and nothing has saved this page, so a file here could
    // only come from the refused save.
    EXPECT_FALSE(kx::FileExists(GetPageFilePath("我的页面")));

    {
        DialogAnswer other("新页面");
        mine->SendMessage(WM_COMMAND, 40505);
    }
    // The page comes back under its new name through the message loop, so the test waits for the
    // new name before checking that the old one is gone.
    KxPumpMessagesUntil([] { return FindOpenPage("新页面") != nullptr; }, 2000);
    EXPECT_NE(FindOpenPage("新页面"), nullptr);
    EXPECT_EQ(FindOpenPage("我的页面"), nullptr);
    PageInfo saved;
    EXPECT_EQ(GetPageSettingFile().GetPageInfo("新页面", &saved), 1);
    EXPECT_TRUE(kx::FileExists(GetPageFilePath("新页面")));
}

// A user page comes back as the kind of page it was saved from, so its file
// is read by the views that wrote it; an entry that names no kind is a split page.
TEST(PageRegistry, APageComesBackAsTheKindItWasSavedAs)
{
    PageProgram program(kReportAndUserPages);
    // All three passes use the same name, so each later save must also replace the kind stored by
    // the one before.
    for (const int32_t kind : {kPageTypeChart, kPageTypeSplit, kPageTypeSplitFrame}) {
        PageInfo page;
        page.name = "分时页";
        page.pageType = kind;
        ASSERT_EQ(GetPageSettingFile().SavePage(&page, 1), 1);
        PageInfo back;
        ASSERT_EQ(GetPageSettingFile().GetPageInfo("分时页", &back), 1);
        EXPECT_EQ(back.pageType, kind);
    }
    const std::string file = GetPageSettingFile().GetFileName();
    // The entry is written by hand with a single key and no kind, which SavePage would not show.
    // Reading it must still succeed and give the split page.
    WritePrivateProfileString("旧页面", "快键", "0", file.c_str());
    PageInfo old;
    ASSERT_EQ(GetPageSettingFile().GetPageInfo("旧页面", &old), 1);
    EXPECT_EQ(old.pageType, kPageTypeSplit);
}

TEST(PageCommands, PageFileNamesStayInThePageFolder)
{
    EXPECT_EQ(GetPageFilePath("我的页面"), GetSysPath(SysPathSavePageInfo) + "我的页面.qte");
    // Separators, a drive letter, the parent folder and an empty name would lead out of the folder
    // or name no file. Each gives an empty path, which callers must test for.
    for (const char* name : {"..\\Setting\\JovixStar", "a/b", "C:x", "..", ""})
        EXPECT_EQ(GetPageFilePath(name), "") << name;
    // A trail byte 0x5C inside a GBK character is no separator.
    EXPECT_NE(GetPageFilePath("\x95\x5C页"), "");
}

TEST(MarketMenus, MenuIdsByMarketClass)
{
    PageProgram program(kReportAndUserPages);
    ASSERT_NE(OpenReport(), nullptr);  // its view is no cut page
    // Market -1 is first resolved to 4096, which is 0x1000, so base 24100 gives 24101 for both -1
    // and 0x1000. Base 25000 comes back unchanged for both markets tried. A market the menu has no
    // item for gives -1, as 0x1101 does under 24100.
    const struct {
        int base;
        int market;
        int expected;
    } cases[] = {{24100, -1, 24101}, {24600, 0x6000, -1}, {25000, 0x1000, 25000}, {25000, -1, 25000},
                 {24100, 0x1000, 24101}, {24200, 0x2000, 24202}, {24300, 0x7000, 24303}, {24610, 0x8000, 24615},
                 {24100, 0x1101, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(shellpages::GetMarketMenuId(c.base, c.market), c.expected) << c.base << " " << c.market;
    EXPECT_EQ(shellpages::ResolveMarketType(-1), 4096);
    EXPECT_EQ(shellpages::ResolveMarketType(0x2101), 0x2101);
}

TEST(PageManagerDialog, OpenModeListsThePagesAndANewNameOpensAPage)
{
    PageProgram program(kReportAndUserPages);
    for (const char* name : {"我的自选", "盘中监控", "港股通", "期货主力"})
        RegisterUserPage(name);
    ASSERT_NE(OpenReport(), nullptr);
    // The cast gives null when there is no active window or it is of another class, so this serves
    // both as the wait condition and as access to the dialog.
    const auto activeDialog = [] { return DYNAMIC_DOWNCAST(CQuorDlgNewPage, CWnd::FromHandle(GetActiveWindow())); };
    std::string picture;
    int listed = 0;
    {
        // OpenSavedPage blocks in the dialog's modal loop, so the driver must exist before the
        // call and do its work from inside that loop.
        kxtest::ModalLoopDriver look([&] { return activeDialog() != nullptr; }, [&] {
            CQuorDlgNewPage& dialog = *activeDialog();
            listed = static_cast<int>(dialog.SendDlgItemMessage(IDC_NEW_PAGE_LIST, LB_GETCOUNT));
            dialog.SendDlgItemMessage(IDC_NEW_PAGE_LIST, LB_SETCURSEL, 1);
            dialog.SetDlgItemText(IDC_NEW_PAGE_NAME, "盘中监控");
            picture = kxshelltest::SaveWindowPicture(dialog.m_hWnd, "new-page-dialog.png");
            dialog.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(shellpages::OpenSavedPage("", 1), nullptr);  // cancelled
    }
    // Only the four registered user pages are listed; the open report page is not among them.
    EXPECT_EQ(listed, 4);
    EXPECT_FALSE(picture.empty());

    {
        kxtest::ModalLoopDriver type([&] { return activeDialog() != nullptr; }, [&] {
            CQuorDlgNewPage& dialog = *activeDialog();
            dialog.SetDlgItemText(IDC_NEW_PAGE_NAME, "新建的页面");
            // OK is sent as a command so that the dialog's own handler reads the name field, which
            // ending the dialog directly would bypass.
            dialog.SendMessage(WM_COMMAND, IDOK);
        });
        std::string name;
        CKxChildFrame* created = shellpages::NewPage(&name);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(name, "新建的页面");
        EXPECT_EQ(FindOpenPage("新建的页面"), created);
    }
    PageInfo registered;
    EXPECT_EQ(GetPageSettingFile().GetPageInfo("新建的页面", &registered), 1);

    // A name that exists asks first; No keeps everything as it was.
    DialogAnswer existing("盘中监控");
    AnsweredBoxes no(IDNO);
    // The name pointer may be null when the caller does not need the name.
    EXPECT_EQ(shellpages::NewPage(nullptr), nullptr);
    EXPECT_EQ(no.texts, std::vector<std::string>{"页面\" 盘中监控 \"已经存在，是否覆盖？"});
    // The page is registered but was never opened, as the first dialog was cancelled. Finding it
    // open now would mean that No was ignored.
    EXPECT_EQ(FindOpenPage("盘中监控"), nullptr);
}

TEST(PageFrames, TheFrameKeepsItsCaptionAgainstSetText)
{
    PageProgram program(kReportAndUserPages);
    CKxChildFrame* report = OpenReport();
    ASSERT_NE(report, nullptr);
    std::string before;
    report->GetWindowText(before);
    // The call raises no error; the frame simply keeps its caption, so the text is compared before
    // and after.
    report->SetWindowText("别的标题");
    std::string after;
    report->GetWindowText(after);
    EXPECT_EQ(after, before);
}

}  // namespace
