// Configured links and the information and service menus: what a link asks
// of the page, which programs it may start, and which settings-file entry
// each menu command opens.
#include "FakeModules.h"
#include "PageTestSupport.h"

#include <ConfiguredLinks.h>
#include <ControlBarFactory.h>
#include <InfoMenuCommands.h>
#include <OutsideModules.h>

#include <FrameTestSupport.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/ControlBar.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <kxplat/Menu.h>

#include <QMenu>

#include <fstream>

namespace {

using namespace pagetest;

// A page frame that keeps the dragged objects and the requests it is given.
class LinkFrame : public CChildFrame {
    DECLARE_DYNCREATE(LinkFrame)
public:
    // The defaulted comparison covers kind, command and text together, so one EXPECT_EQ on a whole
    // list checks the values and their order at once.
    struct Drag {
        int kind;
        int command;
        std::string text;
        bool operator==(const Drag&) const = default;
    };
    // Static because the page frame is created through its runtime class and the tests hold it as
    // a CKxChildFrame. The lists therefore outlive a test and must be cleared before the next one
    // uses them.
    static inline std::vector<Drag> drags;
    static inline std::vector<std::string> requests;  // in order, with the drags as "drag"
    // The text is copied out of the record, so nothing here depends on the record after the call
    // returns. The base class is not called, so no page opens the link.
    LRESULT OnCompileDragData(WPARAM kind, LPARAM record) override
    {
        const auto* drag = reinterpret_cast<const DragDataRecord*>(record);
        drags.push_back({int(kind), drag->command, drag->text});
        requests.push_back("drag");
        return 0;
    }
    // The buffer is taken with its length, not as a C string, because a request is binary and may
    // hold zero bytes.
    int SendDataRequest(const void* buffer, int length, int, int) override
    {
        requests.emplace_back(static_cast<const char*>(buffer), size_t(length));
        return 1;
    }
};
IMPLEMENT_DYNCREATE(LinkFrame, CChildFrame)

constexpr uint16_t kInfoIndexRequest = 0x0502;

// The name is joined on without a separator, so the folder has to end in one.
std::string LinkSettingFile(const char* name) { return GetSysPath(SysPathSetting) + name; }

// Keys are written one by one and keep the order of the list when they are new. The tests that
// number entries rely on that order.
void WriteEntries(const char* file, const char* section, std::initializer_list<std::pair<const char*, const char*>> keys)
{
    for (const auto& [key, value] : keys)
        WritePrivateProfileString(section, key, value, LinkSettingFile(file).c_str());
}

class LinksTest : public ::testing::Test {
protected:
    // The settings files are deleted before the page opens, so a test sees the entries it writes
    // itself. The recorded lists are cleared after the page opens, so whatever opening sends is
    // not counted.
    void SetUp() override
    {
        for (const char* file : {"InfoTree.ini", "ServiceTree.ini", "JovixStar.ini"})
            kx::DeleteFilePath(LinkSettingFile(file));
        page = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        ASSERT_NE(page, nullptr);
        LinkFrame::drags.clear();
        LinkFrame::requests.clear();
        // The lambda reads the member when it is called, so a test can change the running
        // processes between two commands.
        CurrentProgramSeams().listProcesses = [this] { return running; };
        CurrentProgramSeams().startProgram = [this](const std::string& path, const std::string&, const std::string&) {
            started.push_back(path);
            // Differs on purpose from the 33 that a test below expects when the program already
            // runs, so the two results cannot be mixed up.
            return INT_PTR(42);
        };
    }
    // The seams hold lambdas that captured this fixture. They have to be replaced before the
    // fixture goes away, or a later start would call into a dead object.
    void TearDown() override { CurrentProgramSeams() = DefaultProgramSeams(); }

    // Expected paths go through the same resolver as the program's, so the comparison does not
    // depend on the platform's separators.
    std::string Native(const std::string& relative) { return kx::ResolveNativePath(GetAppPath() + relative); }

    // Declared first, so it is built before the members below and destroyed after them. It maps
    // the report page type to the recording frame, which is how the page in SetUp becomes a
    // LinkFrame.
    PageProgram program{{{kPageTypeReport, RUNTIME_CLASS(LinkFrame), RUNTIME_CLASS(CViewCutPage)}}};
    CKxChildFrame* page = nullptr;
    std::vector<RunningProcess> running;
    std::vector<std::string> started;
};

TEST(LinkTypes, KeywordsInAnyCase)
{
    // Type 0 covers the empty keyword and EXE alike. It does not mean that a link is dead: the
    // program tests below start programs through EXE links.
    const struct {
        const char* keyword;
        int type;
    } cases[] = {{"url", 1}, {"URLIE", 2}, {"Txt", 3}, {"xiadan", 4}, {"urlnotbar", 5}, {"EXE", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetLinkType(c.keyword), c.type) << c.keyword;
}

TEST_F(LinksTest, WebAndTextLinksGoToThePageAndATextAlsoAsksTheServer)
{
    WriteEntries("InfoTree.ini", "券商资讯", {{"公司新闻", "news\\today.txt;txt"}});
    OpenConfiguredLink(page, "http://a.example/;URLIE", "首页", "券商资讯");
    OpenConfiguredLink(page, "http://b.example/;urlnotBar", "首页", "券商资讯");
    OpenConfiguredLink(page, "news\\today.txt;txt", "公司新闻", "券商资讯");
    // The kind depends on the link type: urlnotbar arrives as 4115, the others as 4105. The
    // command is the type number from GetLinkType, and the keyword is cut off the text.
    const std::vector<LinkFrame::Drag> expected = {
        {4105, 2, "http://a.example/"}, {4115, 5, "http://b.example/"}, {4105, 3, "news\\today.txt"}};
    EXPECT_EQ(LinkFrame::drags, expected);
    // Three drags and one server request. Since drags are logged in the same list, index 3 being
    // the request shows that the text reached the page before the server was asked.
    ASSERT_EQ(LinkFrame::requests.size(), 4u);
    const std::string& request = LinkFrame::requests[3];
    ASSERT_GE(request.size(), 2u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.data(), 0), kInfoIndexRequest) << "after the text, the information request";
    EXPECT_NE(request.find("news\\today.txt"), std::string::npos);
}

TEST_F(LinksTest, ServerLinksStartProgramsOnlyFromTheProgramFolder)
{
    // Refused here are a parent step at the start, one hidden in the middle, a rooted path and a
    // drive path on an EXE link, and for xiadan links a rooted path and a parent step.
    for (const char* link : {"..\\x.exe;EXE", "\\usr\\bin\\x;EXE", "C:\\x.exe;EXE", "tools\\..\\..\\x;EXE",
                             "交易;xiadan;/usr/bin/trader", "交易;xiadan;..\\trader"})
        OpenConfiguredLink(page, link, "程序", "外部");
    EXPECT_TRUE(started.empty());

    OpenConfiguredLink(page, "tools\\viewer;EXE", "程序", "外部");
    OpenConfiguredLink(page, "D:\\tools\\helper;Extern", "程序", "外部");  // the drive's root is dropped
    // The program is the third field of a xiadan link, after the name and the keyword. The
    // recorder keeps the path and drops the other start arguments, so the trailing fields are not
    // checked.
    OpenConfiguredLink(page, "交易;xiadan;trade\\trader;-q;;;1", "交易", "外部");
    const std::vector<std::string> expected = {Native("tools\\viewer"), Native("tools\\helper"),
                                               Native("trade\\trader")};
    EXPECT_EQ(started, expected);
}

TEST_F(LinksTest, TheUsersOwnTradingEntryMayNameAnyProgramAndRunningOnesAreNotStartedTwice)
{
    // The same kind of absolute path is refused when it comes from a server link. Here it passes
    // because the entry is in the user's own settings file.
    WriteEntries("JovixStar.ini", "外部委托设置", {{"券商交易", "券商交易;xiadan;/opt/broker/trader;-fast"}});
    page->SendMessage(WM_COMMAND, 28581);
    EXPECT_EQ(started, std::vector<std::string>{"/opt/broker/trader"});

    started.clear();
    // The process name is compared with the last part of the path, so "trader" matches
    // /opt/broker/trader.
    running = {{100, "trader"}};
    page->SendMessage(WM_COMMAND, 28581);
    EXPECT_TRUE(started.empty()) << "a process of that exact name runs";
    // Asked directly, a program that already runs gives 33 and nothing is added to the started
    // list.
    EXPECT_EQ(RunExternalProgram("/opt/broker/trader", "", "", "", LinkSource::UserSettings), 33);

    running = {{100, "trader-helper"}, {101, "mytrader"}};
    page->SendMessage(WM_COMMAND, 28581);
    EXPECT_EQ(started, std::vector<std::string>{"/opt/broker/trader"}) << "other names only contain it";
}

TEST_F(LinksTest, ServiceAddressesGetTheLoginAsPlainText)
{
    // No quote connection: the user name is empty, and the password never
    // goes to an address that is not encrypted.
    OpenServiceLink(page, "http://s.example/?u=%%USER&p=%%PASSWORD&c=%s%d;url", "服务", "服务");
    // A link without a semicolon has no keyword to act on, so it is dropped and the page gets a
    // single drag.
    OpenServiceLink(page, "only one field", "服务", "服务");
    ASSERT_EQ(LinkFrame::drags.size(), 1u);
    // %%USER and %%PASSWORD are replaced by empty text, while %s and %d come out unchanged. An
    // address used as a format string would fail here.
    EXPECT_EQ(LinkFrame::drags[0], (LinkFrame::Drag{4105, 1, "http://s.example/?u=&p=&c=%s%d"}));
}

TEST_F(LinksTest, CollectedCommentaryShowsEveryRecordOfItsSources)
{
    // Each key is a source id, the first part of its value the source's name.
    WritePrivateProfileString("实时解盘-1", "7", "早评;1", LinkSettingFile("serversetting.ini").c_str());
    // The blanks around the name must be trimmed, because the file written below is 午评.fav without
    // them.
    WritePrivateProfileString("实时解盘-1", "8", " 午评 ;1;x", LinkSettingFile("serversetting.ini").c_str());
    // A source without a name has no file to read and adds nothing to the count.
    WritePrivateProfileString("实时解盘-1", "9", ";1", LinkSettingFile("serversetting.ini").c_str());
    // What a record holds does not matter here, the file size alone gives the number of records.
    // Two and one records in two files must come out as three.
    const auto writeRecords = [](const std::string& path, size_t count) {
        std::ofstream(kx::ResolveNativePath(path), std::ios::binary) << std::string(count * kInfoMarkRecordSize, 'r');
    };
    writeRecords(GetFavoritesPath("盘中") + "早评.fav", 2);
    writeRecords(GetFavoritesPath("盘中") + "午评.fav", 1);
    struct Shown {
        size_t bytes;
        int count;
        std::string title;
        int kind;
    };
    std::vector<Shown> shown;
    // TearDown restores the program seams but not this one, so the test keeps the old function and
    // puts it back itself.
    const auto programsBrowser = CurrentServiceLinkSeams().showInfoMineBrowser;
    CurrentServiceLinkSeams().showInfoMineBrowser = [&](const std::vector<uint8_t>& records, int count,
                                                        const std::string& title, int kind) {
        shown.push_back({records.size(), count, title, kind});
    };
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.title + ":" + request.text);
        return IDOK;
    });
    OpenServiceLink(page, "盘中;info", "盘中点评", "服务");
    OpenServiceLink(page, "盘后;info", "盘后点评", "服务");
    // A folder name that steps upwards ends in the same notice as a folder without data.
    OpenServiceLink(page, "..;info", "上层", "服务");
    // Restored before the first ASSERT, which may leave the test early. The replacement refers to
    // local variables and must not outlive them.
    CurrentServiceLinkSeams().showInfoMineBrowser = programsBrowser;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].bytes, 3 * kInfoMarkRecordSize);
    EXPECT_EQ(shown[0].count, 3);
    EXPECT_EQ(shown[0].title, "实时解盘");
    EXPECT_EQ(shown[0].kind, 45);
    // The notice names the entry, the third argument of the call, and not the folder in the link.
    EXPECT_EQ(boxes, (std::vector<std::string>{"提示:没有发现任何<盘后点评>数据!", "提示:没有发现任何<上层>数据!"}));
    kx::DeleteFilePath(LinkSettingFile("serversetting.ini"));
}

TEST_F(LinksTest, InformationTreeCommandsOpenTheirEntries)
{
    // Numbers run over the filled entries of all sections: 上证信息 is 0, 券商信息1 is 1, and 财经信息 in the
    // next section is 2. So 28514 + 2 opens 财经信息; if the empty entry counted, it would open 券商信息1.
    WriteEntries("InfoTree.ini", "资讯", {{"上证信息", "http://sh/;url"}, {"空项", ""}, {"券商信息1", "http://b1/;url"}});
    WriteEntries("InfoTree.ini", "更多", {{"财经信息", "http://cj/;url"}});
    page->SendMessage(WM_COMMAND, 28513);  // the placeholder: entry -1 never exists
    EXPECT_TRUE(LinkFrame::drags.empty());
    page->SendMessage(WM_COMMAND, 28514);
    page->SendMessage(WM_COMMAND, 28516);  // the empty entry is not counted
    // Negative numbers find their entry by name, not by position: -73 stands for 券商信息1 wherever it
    // is in the file.
    page->OnInfoCommand(-73);
    const std::vector<LinkFrame::Drag> expected = {
        {4105, 1, "http://sh/"}, {4105, 1, "http://cj/"}, {4105, 1, "http://b1/"}};
    EXPECT_EQ(LinkFrame::drags, expected);

    // -70 and -77 lie just outside the numbers that have a name, and the answer there is null, so
    // a caller has to check it.
    EXPECT_EQ(QuickInfoEntryName(-70), nullptr);
    EXPECT_EQ(QuickInfoEntryName(-77), nullptr);
    EXPECT_STREQ(QuickInfoEntryName(-76), "紧急公告");
}

TEST_F(LinksTest, EntriesWithoutLinkAreReportedOnlyForTheServiceTreeAndTheWizardNumbers)
{
    // Entries count from 0, so 41123 opens the second.
    WriteEntries("ServiceTree.ini", "服务", {{"服务首页", "http://fw/;url"}, {"在线客服", "http://kf/;url"}});
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.title + ":" + request.text);
        return IDOK;
    });
    page->SendMessage(WM_COMMAND, 41122);  // the tree's own head item
    page->SendMessage(WM_COMMAND, 41123);
    EXPECT_EQ(LinkFrame::drags, (std::vector<LinkFrame::Drag>{{4105, 1, "http://kf/"}}));
    EXPECT_TRUE(boxes.empty());

    // Counting from 41122, this is entry 2, and the section holds just 0 and 1.
    page->SendMessage(WM_COMMAND, 41124);
    page->OnInfoCommand(-72);  // "深证信息" is not in InfoTree.ini
    // A missing entry in the information tree's number range stays silent, so three commands give
    // two boxes.
    page->SendMessage(WM_COMMAND, 28600);
    EXPECT_EQ(boxes, (std::vector<std::string>{"提示:无此信息!", "提示:无此信息!"}));
}

TEST_F(LinksTest, AChatModuleThatFailsIsReportedAndDropped)
{
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.title + ":" + request.text);
        return IDOK;
    });
    page->SendMessage(WM_COMMAND, 28503);  // without the module file: nothing
    EXPECT_TRUE(boxes.empty());

    // Put in place after the first command, which needs the module file to be absent. From here on
    // the module can be found.
    kxshelltest::FakeModule fake("FakeKxWinNoLogin", "libkxwin.so");
    WritePrivateProfileString("system", "Orvix", "0", LinkSettingFile("JovixStar.ini").c_str());
    page->SendMessage(WM_COMMAND, 28504);  // switched off
    EXPECT_TRUE(boxes.empty());
    kx::DeleteFilePath(LinkSettingFile("JovixStar.ini"));
    page->SendMessage(WM_COMMAND, 28505);
    EXPECT_EQ(boxes, std::vector<std::string>{"错误:加载接口函数失败,可能使用了不匹配版本的kxwin.dll文件!   "});
    // After the failed load the handle is null again, so the module does not count as loaded.
    EXPECT_EQ(g_kxWinModule, nullptr);
}

TEST_F(LinksTest, TheTradingAndInformationBarsToggle)
{
    ControlBarMap& bars = program.Main()->ControlBars();
    page->SendMessage(WM_COMMAND, 28500);
    // Looked up after the command, because the first toggle is what creates the bar. Later toggles
    // hide and show the same object.
    CControlBar* trading = FindControlBarByID(&bars, 4103);
    ASSERT_NE(trading, nullptr);
    EXPECT_TRUE(trading->IsVisible());
    page->SendMessage(WM_COMMAND, 28500);
    EXPECT_FALSE(trading->IsVisible());
    page->SendMessage(WM_COMMAND, 28500);
    EXPECT_EQ(FindControlBarByID(&bars, 4103), trading) << "shown again, not made again";
    EXPECT_TRUE(trading->IsVisible());

    std::vector<int> selected;
    CurrentInfoMenuSeams().selectInfoTree = [&selected](CControlBar*, int tree) { selected.push_back(tree); };
    page->SendMessage(WM_COMMAND, 28508);
    page->SendMessage(WM_COMMAND, 28508);
    // The replacement refers to the local list, so it is taken out before the checks that may end
    // the test.
    CurrentInfoMenuSeams().selectInfoTree = nullptr;
    ASSERT_NE(FindControlBarByID(&bars, 4101), nullptr);
    EXPECT_FALSE(FindControlBarByID(&bars, 4101)->IsVisible());
    EXPECT_EQ(selected, std::vector<int>{1}) << "the tree is selected only when the bar shows";
}

TEST_F(LinksTest, CompanyDataMenuListsItsSectionsAndOpensTheChosenItem)
{
    WriteEntries("InfoTree.ini", "网上个股资料-1", {{"菜单分割条", "-"}});
    CMenu separatorsOnly;
    separatorsOnly.CreatePopupMenu();
    EXPECT_TRUE(FillCompanyDataMenu(separatorsOnly).empty()) << "nothing to choose: no menu shows";
    page->SendMessage(WM_COMMAND, 28696);  // returns at once

    // Starts the file afresh, so the separator from the first half does not stay among the new
    // entries.
    kx::DeleteFilePath(LinkSettingFile("InfoTree.ini"));
    WriteEntries("InfoTree.ini", "网上个股资料-1", {{"公司概况", "http://gk/;url"}, {"菜单分割条", "-"}});
    WriteEntries("InfoTree.ini", "网上个股资料-2", {{"财务数据", "http://cw/;urlie"}, {"空", ""}});
    // Sections outside the numbered 网上个股资料 ones must not reach the menu. The entry with an empty
    // value above is left out as well.
    WriteEntries("InfoTree.ini", "其他", {{"不在菜单", "http://x/;url"}});
    CMenu menu;
    menu.CreatePopupMenu();
    // The result lists what can be chosen, while the menu also holds the separator: two links
    // against three items.
    EXPECT_EQ(FillCompanyDataMenu(menu).size(), 2u);
    EXPECT_EQ(menu.GetMenuItemCount(), 3u) << "an item, the separator, an item";
    EXPECT_EQ(menu.GetMenuItemID(2), 2u);

    std::vector<kxframetest::ShownItem> shown;
    std::string picture;
    // Has to be armed before the command that opens the menu, since it is what answers the popup.
    kxframetest::WhenPopupOpens([&](QMenu* popup) {
        shown = kxframetest::ShownItems(popup);
        picture = kxshelltest::SaveWindowPicture(program.Main()->m_hWnd, "company-data-menu.png", popup);
        // The first Down marks 公司概况, the second steps over the separator to 财务数据, and Return opens
        // it. Its urlie keyword gives the command 2 expected below.
        kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    });
    page->SendMessage(WM_COMMAND, 28696);
    KxPumpMessagesFor(50);
    ASSERT_EQ(shown.size(), 2u);
    // The texts read back from the Qt menu are compared as UTF-8, so the expected ones are spelled
    // as UTF-8 literals whatever the encoding of plain ones.
    EXPECT_EQ(shown[0].text, reinterpret_cast<const char*>(u8"公司概况"));
    EXPECT_EQ(shown[1].text, reinterpret_cast<const char*>(u8"财务数据"));
    EXPECT_EQ(LinkFrame::drags, (std::vector<LinkFrame::Drag>{{4105, 2, "http://cw/"}}));
    EXPECT_FALSE(picture.empty());
}

}  // namespace
