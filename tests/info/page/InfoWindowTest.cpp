// The information window's links against a spy main window: tool-bar
// commands and their second step, menu pages, outside pages, hex links,
// column links, and the window's address and keys.
#include "ShellTestSupport.h"

#include <DlgDownloadAttachFile.h>
#include <HtmlInfoDlg.h>
#include <HtmlLinkCommands.h>
#include <HtmlLinks.h>
#include <InfoTreeDisp.h>
#include <KxHtmlView.h>
#include <SkinBitmap.h>
#include <SpecialInfoList.h>

#include <ChildFrame.h>
#include <KxDocTemplate.h>
#include <ShellIds.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/HtmlDocument.h>
#include <kxplat/Frame.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include "HttpTestServer.h"

namespace {

// The main window as the links see it.
class SpyMainFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) {
            commands.push_back(UINT(LOWORD(wParam)));
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class InfoWindowLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetClientStartupForTests();
        m_saved = CurrentStartupServices();
        CurrentStartupServices() = kxshelltest::RecordingStartupServices(m_record);
        m_program = std::make_unique<kxshelltest::ProgramUnderTest>([](CKxControlApp& app) {
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(30331, IDR_MENU_REPORT, RUNTIME_CLASS(CKxDoc),
                                                                       RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CKxHtmlView)));
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(kInfoTreePageType, IDR_MENU_REPORT,
                                                                       RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(CChildFrame),
                                                                       RUNTIME_CLASS(CInfoTreeDisp)));
        });
        ASSERT_TRUE(spy.Create(nullptr, "spy", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        KxSetDesktopOpenHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        KxSetDesktopOpenHandler(nullptr);
        if (CDlgDownloadAttachFile* download = SpecialListDownloadWindow())
            download->DestroyWindow();
        spy.DestroyWindow();
        m_program.reset();
        CurrentStartupServices() = m_saved;
    }

    // The spy stands in as the main window while it lives.
    struct SpyAsMain {
        explicit SpyAsMain(CWnd& spy) : saved(std::exchange(AfxGetApp()->m_pMainWnd, &spy)) {}
        ~SpyAsMain() { AfxGetApp()->m_pMainWnd = saved; }
        CWnd* saved;
    };

    SpyMainFrame& spy = *new SpyMainFrame;  // a frame deletes itself with its window
    std::vector<std::string> opened;
    kxshelltest::StartupRecord m_record;
    StartupServices m_saved;
    std::unique_ptr<kxshelltest::ProgramUnderTest> m_program;
};

TEST_F(InfoWindowLinks, ToolBarCommandsAndTheirSecondStep)
{
    const SpyAsMain main(spy);
    const struct {
        const char* link;
        std::vector<UINT> commands;
    } rows[] = {
        {"x.htm&工具条&3001", {26203, 3001}},
        {"x.htm&工具条&3095", {3095}},  // its own command goes to the page frame
        {"x.htm&工具条&-1", {}},
        {"x.htm&工具条&3010", {3010}},
        {"x.htm&左边资讯树&3001", {}},
    };
    for (const auto& row : rows) {
        spy.commands.clear();
        EXPECT_EQ(RunHtmlLinkCommand(row.link), 1) << row.link;
        EXPECT_EQ(spy.commands, row.commands) << row.link;
    }
    spy.ShowWindow(SW_SHOW);
    RunHtmlLinkCommand("x.htm&工具条&-102");
    EXPECT_TRUE(spy.IsIconic());
    EXPECT_EQ(RunHtmlLinkCommand("x.htm&a"), 0);  // too few fields: an ordinary link
}

TEST_F(InfoWindowLinks, MenuPagesOuterPagesAndHexLinks)
{
    const std::string menuFolder = GetSysPath(SysPathSelfMenu);
    kx::CreateFolderChain(menuFolder);
    ASSERT_TRUE(kx::ReplaceFileAtomically(menuFolder + "a.htm", "<title>menu</title>"));
    EXPECT_EQ(RunHtmlLinkCommand("x.htm&z&page&a.htm"), 1);
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPageType(), 30331);
    auto* view = dynamic_cast<CKxHtmlView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(KxPumpMessagesUntil([view] { return view->GetLocationURL().find("a.htm") != std::string::npos; }, 5000));
    const std::string location = view->GetLocationURL();
    EXPECT_EQ(RunHtmlLinkCommand("x.htm&z&page&..\\a.htm"), 1);
    KxPumpPendingMessages();
    EXPECT_EQ(view->GetLocationURL(), location);

    EXPECT_EQ(RunHtmlLinkCommand("x.htm&z&URL&http:||news.example||a.htm"), 1);
    EXPECT_EQ(RunHtmlLinkCommand("x.htm&z&URL&file:||etc|passwd"), 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://news.example//a.htm"}));

    // "工具条&3001" as hexadecimal text; then a single last digit.
    const SpyAsMain main(spy);
    spy.commands.clear();
    EXPECT_EQ(RunHtmlLinkCommand("x.htm&B9A4BEDFCCF52633303031"), 1);
    EXPECT_EQ(spy.commands, (std::vector<UINT>{26203, 3001}));
    EXPECT_EQ(DecodeHexLinkField("4a4"), std::string("J\x04", 2));
    EXPECT_EQ(DecodeHexLinkField("zz41"), std::string("\0A", 2));
}

TEST_F(InfoWindowLinks, AColumnLinkOpensItsListInTheTreePage)
{
    const std::string tree = GetSysPath(SysPathSetting) + "InfoTree.ini";
    WritePrivateProfileString("_系统信息_", nullptr, nullptr, tree.c_str());
    EXPECT_EQ(RunHtmlLinkCommand("x.htm&栏目&5&5&2"), 1);
    char value[64] = {};
    GetPrivateProfileString("_系统信息_", "5", "", value, sizeof value, tree.c_str());
    EXPECT_STREQ(value, "5\\5;5\\%s");
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    auto* page = frame ? dynamic_cast<CInfoTreeDisp*>(frame->GetCurrentCutPage()) : nullptr;
    ASSERT_NE(page, nullptr);
    CDlgKxInfoDataBrowse* browser = page->GetBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->m_bContentVisible, 0);
    EXPECT_EQ(browser->m_bListVisible, 1);
    EXPECT_EQ(browser->m_nColumnNumber, 5);
    EXPECT_EQ(browser->m_strSourceLine, "    来源于[维赛特]");
    CDlgDownloadAttachFile* download = SpecialListDownloadWindow();
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->m_strTitle, "下载资讯标题");
    EXPECT_EQ(download->m_strNameLabel, "栏目名称");
    EXPECT_EQ(download->m_strFileName, "5");
}

TEST_F(InfoWindowLinks, AddressesKeysAndLoading)
{
    SetKeptLogin("u 1", "p&w");
    const struct {
        const char* given;
        std::string address;
    } rows[] = {
        {"WWW.example.com/a.htm?u=%username%&p=%password%", "WWW.example.com/a.htm?u=&p="},
        {"HTTPS://example.com/a.htm?u=%username%&p=%password%", "HTTPS://example.com/a.htm?u=u%201&p=p%26w"},
        {"left.htm", GetFaceFolder(1) + "left.htm"},
    };
    CHtmlInfoDlg* window = nullptr;
    new CHtmlInfoDlg(&spy, &window, "left.htm");
    ASSERT_NE(window, nullptr);
    for (const auto& row : rows) {
        window->SetAddress(row.given);
        EXPECT_EQ(window->Address(), row.address) << row.given;
    }
    ASSERT_NE(window->GetView(), nullptr);
    EXPECT_FALSE(window->IsLoaded());
    // Enter and Esc leave the window as it is.
    window->SendMessage(WM_COMMAND, IDOK, 0);
    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(window->GetSafeHwnd());
    const UINT message = HtmlClickUrlMessage();
    window->SendMessage(message, message, LPARAM(message));
    EXPECT_TRUE(window->IsLoaded());
    window->Close();
    EXPECT_EQ(window, nullptr);
    SetKeptLogin("", "");
}

}  // namespace

namespace {

TEST_F(InfoWindowLinks, OnlyTrustedPagesRunCommands)
{
    const std::string tree = GetSysPath(SysPathSetting) + "InfoTree.ini";
    WritePrivateProfileString("_系统信息_", nullptr, nullptr, tree.c_str());
    const std::string page = "<a id=l href=\"x.htm&栏目&7&7\">link</a>";
    kxtest::HttpTestServer http({{"/l.htm", kxtest::HttpTestServer::Ok(page, "text/html; charset=gbk")}});
    const std::string localPath = kx::GetProgramFolder() + "html\\links.htm";
    kx::CreateFolderChain(kx::FolderOf(localPath));
    ASSERT_TRUE(kx::ReplaceFileAtomically(localPath, page));
    CHtmlInfoDlg* window = nullptr;
    new CHtmlInfoDlg(AfxGetMainWnd(), &window, "left.htm");
    ASSERT_NE(window, nullptr);
    CKxHtmlView* view = window->GetView();
    ASSERT_NE(view, nullptr);
    // The window asks for its own start page when it first paints.
    window->UpdateWindow();
    KxPumpMessagesUntil([view] { return !view->GetLocationURL().empty() && !view->GetBusy(); }, 5000);
    const auto clickLink = [view](const std::string& url) {
        view->Navigate2(url.c_str());
        ASSERT_TRUE(KxPumpMessagesUntil([view] { return !view->GetBusy() && view->GetHtmlDocument(); }, 5000));
        KxPumpPendingMessages();
        kx::html::Node* link = view->GetHtmlDocument()->GetElementById("l");
        ASSERT_NE(link, nullptr) << url;
        view->ClickElement(*link);
        KxPumpPendingMessages();
    };
    const auto written = [&tree] {
        char value[64] = {};
        GetPrivateProfileString("_系统信息_", "7", "", value, sizeof value, tree.c_str());
        return std::string(value);
    };
    clickLink(http.url("/l.htm"));
    EXPECT_EQ(written(), "");
    clickLink("file://" + kx::ToNativePath(localPath));
    EXPECT_EQ(written(), "7\\7;7\\%s");
    window->Close();
    kx::DeleteFilePath(localPath);
}

}  // namespace
