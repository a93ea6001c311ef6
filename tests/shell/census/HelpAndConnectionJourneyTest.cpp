// The 工具 and 帮助 items that showed nothing, and the communication
// library's windows, chosen from the menu bar as the user chooses them in the
// program logged in to the synthetic market: the font zoom, full screen, the
// web links, the daily tip and the feedback; 通讯设置's server list, the
// speed test of its settings page, the traffic monitor, the server test and
// the data-interface window.
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <MainFrame.h>
#include <PublicData.h>
#include <SessionDialogs.h>
#include <SysPath.h>

#include <FrameTestSupport.h>
#include <GuiTestSupport.h>
#include <MenuWalk.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/DynamicLibrary.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/TreeCtrl.h>
#include <kxplat/WindowDc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace helpconnjourney {

CMainFrame& Main() { return *DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }
CWnd* ActiveTitled(const std::string& caption) { return kxshelltest::ActiveWindowTitled(caption); }

bool Choose(const std::vector<std::string>& path)
{
    const bool chosen = kxframetest::ChooseFromMenuBar(Main(), path);
    KxPumpMessagesFor(50);
    return chosen;
}

// Chooses the item; `act` works in the window of that caption once it is
// the active one (modal or not). False when no such window came.
bool ChooseAndAct(const std::vector<std::string>& path, const std::string& caption, const std::function<void(CWnd&)>& act,
                  DWORD deadlineMs = 10000)
{
    bool acted = false;
    const auto run = [&] {
        acted = true;
        act(*ActiveTitled(caption));
    };
    kxtest::ModalLoopDriver modal([&] { return !acted && ActiveTitled(caption) != nullptr; }, run, deadlineMs);
    EXPECT_TRUE(Choose(path)) << path.back() << " is in no menu";
    if (!acted && KxPumpMessagesUntil([&] { return ActiveTitled(caption) != nullptr; }, deadlineMs))
        run();
    KxPumpMessagesFor(50);
    return acted;
}

void ClickControl(CWnd& window, int id)
{
    CWnd* control = window.GetDlgItem(id);
    ASSERT_NE(control, nullptr) << id;
    CRect client;
    control->GetClientRect(&client);
    kxtest::Click(control->m_hWnd, client.CenterPoint());
    KxPumpPendingMessages();
}

// The visible window of that control id under the window, depth first.
CWnd* FindVisible(CWnd& parent, int id)
{
    for (CWnd* child = parent.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->GetDlgCtrlID() == id && child->IsWindowVisible())
            return child;
        if (CWnd* inner = FindVisible(*child, id))
            return inner;
    }
    return nullptr;
}

std::string TextOf(CWnd& window, int id)
{
    std::string text;
    if (CWnd* control = window.GetDlgItem(id))
        control->GetWindowText(text);
    return text;
}

int FontHeight()
{
    LOGFONT font{};
    const std::vector<FontItem*>& items = GetPublicData()->GetFontItems();
    for (FontItem* item : items)
        if (item && item->m_font && item->m_font->GetLogFont(&font) && font.lfHeight != 0)
            return std::abs(int(font.lfHeight));
    return 0;
}

class MessageBoxes {
public:
    MessageBoxes()
        : m_hook([this](KxCommonDialogRequest& request) {
              m_texts.push_back(request.title + ": " + request.text);
              return IDOK;
          })
    {
    }
    const std::vector<std::string>& Texts() const { return m_texts; }
    bool Said(const std::string& text) const
    {
        return std::any_of(m_texts.begin(), m_texts.end(), [&](const std::string& said) { return said.find(text) != std::string::npos; });
    }

private:
    std::vector<std::string> m_texts;
    KxCommonDialogHookScope m_hook;
};

TEST(HelpAndToolsJourney, TheToolAndHelpItemsShowWhatTheyDo)
{
    kxshelltest::MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    MessageBoxes boxes;

    // 字体放大 makes the fonts larger, 字体缩小 brings them back.
    const int before = FontHeight();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(Choose({"工具", "字体放大"}));
    EXPECT_GT(FontHeight(), before);
    kxshelltest::SaveWindowPicture(Main().m_hWnd, "font-larger.png");
    ASSERT_TRUE(Choose({"工具", "字体缩小"}));
    EXPECT_EQ(FontHeight(), before);

    // 全屏显示: the prompt, then the whole screen without caption; and back.
    EXPECT_TRUE(ChooseAndAct({"工具", "全屏显示"}, "提示", [](CWnd& prompt) { prompt.SendMessage(WM_COMMAND, IDOK); }));
    CRect window;
    Main().GetWindowRect(&window);
    EXPECT_EQ(window, CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_NE(Main().GetStyle() & WS_CAPTION, DWORD(WS_CAPTION));
    kxshelltest::SaveWindowPicture(Main().m_hWnd, "full-screen.png");
    ASSERT_TRUE(Choose({"工具", "关闭全屏显示"}));
    EXPECT_EQ(Main().GetStyle() & WS_CAPTION, DWORD(WS_CAPTION));
    EXPECT_TRUE(Main().IsZoomed()) << "back to the maximised window";

    // The web items: an address the installation sets opens; without one, they say so.
    const std::string links = GetSysPath(SysPathSetting) + "NewUrl.ini";
    WritePrivateProfileString("NewUrl", "帮助", "http://help.example/", links.c_str());
    std::vector<std::string> opened;
    const KxDesktopOpenHandler keptOpener = KxSetDesktopOpenHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(Choose({"帮助", "帮助"}));
    EXPECT_EQ(opened, std::vector<std::string>{"http://help.example/"});
    kx::DeleteFilePath(links);
    for (const char* item : {"帮助", "网上帮助", "论坛", "联系我们", "官方网站"}) {
        ASSERT_TRUE(Choose({"帮助", item}));
        EXPECT_TRUE(boxes.Said(std::string("没有设置“") + item + "”的网址")) << item;
    }
    KxSetDesktopOpenHandler(keptOpener);

    // 每日提示 shows a tip of the installed tips file.
    std::string tip;
    EXPECT_TRUE(ChooseAndAct({"帮助", "每日提示"}, "每日提示", [&tip](CWnd& dialog) {
        tip = TextOf(dialog, 1001);
        kxshelltest::SaveWindowPicture(dialog.m_hWnd, "daily-tip-installed.png");
        dialog.SendMessage(WM_COMMAND, IDOK);
    }));
    EXPECT_FALSE(tip.empty());

    // 发送反馈意见: an empty text is asked for; a written one is kept, and the user is told where.
    kx::DeleteFilePath(FeedbackFilePath());
    bool stayedOpen = false;
    EXPECT_TRUE(ChooseAndAct({"帮助", "发送反馈意见"}, "发送反馈意见", [&stayedOpen](CWnd& dialog) {
        ClickControl(dialog, IDOK);
        stayedOpen = ::IsWindow(dialog.m_hWnd) && dialog.IsWindowVisible();
        dialog.GetDlgItem(IDC_ADVANCE_TEXT)->SetFocus();
        for (char ch : std::string("good"))
            kxshelltest::TypeCharacter(ch);
        ClickControl(dialog, IDOK);
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(boxes.Said("请先填写您的意见和建议"));
    EXPECT_TRUE(boxes.Said("反馈意见已保存到"));
    std::string kept;
    EXPECT_TRUE(kx::ReadWholeFile(FeedbackFilePath(), kept));
    EXPECT_NE(kept.find("good"), std::string::npos);
    kx::DeleteFilePath(FeedbackFilePath());
}

bool Marked(CListCtrl& list, int row)
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return list.GetItem(&item) && item.iImage == 0;
}

// The rows marked as the current server.
std::vector<int> MarkedRows(CListCtrl& list)
{
    std::vector<int> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (Marked(list, row))
            rows.push_back(row);
    return rows;
}

void ClickRow(CListCtrl& list, int row)
{
    CRect rect;
    list.GetItemRect(row, &rect, LVIR_LABEL);
    kxtest::Click(list.m_hWnd, rect.CenterPoint());
    KxPumpPendingMessages();
}

// Adds a server through the entry dialog that 增加 opens.
void AddServer(CWnd& page, const char* name, const char* address, const char* port)
{
    kxtest::ModalLoopDriver entry([] { return ActiveTitled("添加信息") != nullptr; }, [&] {
        CWnd& dialog = *ActiveTitled("添加信息");
        for (const auto& [id, text] : {std::pair{1036, name}, std::pair{1068, address}, std::pair{1069, port}})
            dialog.GetDlgItem(id)->SetWindowText(text);
        ClickControl(dialog, IDOK);
    });
    ClickControl(page, 1071);
    EXPECT_TRUE(entry.Acted());
}

void ClickTreeItem(CWnd& sheet, const std::string& text)
{
    auto* tree = DYNAMIC_DOWNCAST(CTreeCtrl, FindVisible(sheet, 32494));
    ASSERT_NE(tree, nullptr);
    for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item)) {
        if (tree->GetItemText(item) != text)
            continue;
        CRect rect;
        tree->GetItemRect(item, &rect, TRUE);
        kxtest::Click(tree->m_hWnd, rect.CenterPoint());
        KxPumpPendingMessages();
        return;
    }
    ADD_FAILURE() << "no tree item " << text;
}

// The data-interface window stays until the library goes; the test takes it
// down once the program has ended.
void ShutDownDataInterfaceWindow(HMODULE library)
{
    using ShutDownFn = int (*)(int, int, int, int);
    constexpr int kShutDown = 0x100005;
    if (const auto shutDown = reinterpret_cast<ShutDownFn>(GetProcAddress(library, "XKxInterFace")))
        shutDown(kShutDown, 0, 0, 0);
}

TEST(ConnectionJourney, TheServerListAndTheLibrarysWindows)
{
    auto program = std::make_unique<kxshelltest::MarketProgram>();
    ASSERT_NE(program->StartPage(), nullptr) << "the program did not log in";
    MessageBoxes boxes;

    std::vector<int> markedAfterAdd, markedAfterChoice;
    std::vector<std::string> ports;
    bool portsWhole = true;
    std::string speedStatus;
    EXPECT_TRUE(ChooseAndAct({"系统", "通讯设置"}, "通讯设置", [&](CWnd& sheet) {
        CListCtrl* list = DYNAMIC_DOWNCAST(CListCtrl, FindVisible(sheet, 11018));
        ASSERT_NE(list, nullptr);
        CWnd& page = *list->GetParent();
        AddServer(page, "备用", "127.0.0.1", "1");
        markedAfterAdd = MarkedRows(*list);
        ClickRow(*list, 0);
        ClickControl(page, 11043);
        markedAfterChoice = MarkedRows(*list);
        CClientDC dc(list);
        dc.SelectObject(list->GetFont());
        for (int row = 0; row < list->GetItemCount(); ++row) {
            const std::string port = list->GetItemText(row, 2);
            ports.push_back(port);
            portsWhole = portsWhole && list->GetColumnWidth(2) > dc.GetTextExtent(port.c_str(), int(port.size())).cx;
        }
        kxshelltest::SaveWindowPicture(sheet.m_hWnd, "comm-settings-servers.png");

        // The speed test of the settings page compares the two servers.
        ClickTreeItem(sheet, "高级设置");
        kxtest::ModalLoopDriver test([] { return ActiveTitled("服务器连接速度测试") != nullptr; }, [&] {
            CWnd& window = *ActiveTitled("服务器连接速度测试");
            ClickControl(window, 11034);
            KxPumpMessagesUntil([&] { return TextOf(window, 11033).rfind("测试结束", 0) == 0; }, 20000);
            speedStatus = TextOf(window, 11033);
            kxshelltest::SaveWindowPicture(window.m_hWnd, "speed-test.png");
            ClickControl(window, IDCANCEL);
        }, 20000);
        CWnd* settings = FindVisible(sheet, 11035);
        ASSERT_NE(settings, nullptr) << "the settings page offers no speed test";
        ClickControl(*settings->GetParent(), 11035);
        EXPECT_TRUE(test.Acted());
        ClickControl(sheet, IDCANCEL);
    }, 60000));
    EXPECT_EQ(markedAfterAdd, std::vector<int>{1}) << "the added server becomes the current one";
    EXPECT_EQ(markedAfterChoice, std::vector<int>{0}) << "设置为默认 marks the chosen server and only it";
    EXPECT_EQ(ports.size(), 2u);
    EXPECT_TRUE(portsWhole);
    EXPECT_EQ(speedStatus.rfind("测试结束", 0), 0u) << speedStatus;

    // The traffic monitor, the server test and the data-interface window, beside 通讯设置.
    EXPECT_TRUE(ChooseAndAct({"系统", "通信状态"}, "通信状态", [](CWnd& monitor) {
        kxshelltest::SaveWindowPicture(monitor.m_hWnd, "traffic-monitor.png");
        monitor.SendMessage(WM_CLOSE);
    }));
    // The server test runs at once; its 测试 button comes back when every server is tried.
    bool serversTried = false;
    EXPECT_TRUE(ChooseAndAct({"系统", "优选服务器"}, "优选服务器", [&serversTried](CWnd& test) {
        serversTried = KxPumpMessagesUntil([&] { return TextOf(test, IDOK) == "测试"; }, 20000);
        kxshelltest::SaveWindowPicture(test.m_hWnd, "server-test-window.png");
        test.SendMessage(WM_COMMAND, IDCANCEL);
    }, 30000));
    EXPECT_TRUE(serversTried);
    EXPECT_TRUE(ChooseAndAct({"系统", "数据处理中心"}, "数据处理中心", [](CWnd& window) {
        kxshelltest::SaveWindowPicture(window.m_hWnd, "data-interface.png");
    }));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const HMODULE library = LoadLibrary("Commlet.dll");
    program.reset();
    ShutDownDataInterfaceWindow(library);
    FreeLibrary(library);
}

}  // namespace helpconnjourney
