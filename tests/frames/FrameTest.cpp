// Frames: command routing (view, child frame, main frame, application),
// update handlers before a pop-up shows and on idle, accelerators, the menu
// bar, the MDI children, tool bars, the status bar, docking with its saved
// state, splitters and documents.
#include <gtest/gtest.h>

#include <QMenu>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FrameTestSupport.h"
#include "GuiTestSupport.h"
#include "kxplat/MdiChild.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Splitter.h"
#include "kxplat/StatusBar.h"
#include "kxplat/Text.h"
#include "kxplat/ToolBar.h"
#include "kxplat/WinApp.h"

using kxframetest::ColourView;
using kxframetest::PressMenuKeys;
using kxframetest::ShownItem;
using kxframetest::ShownItems;
using kxframetest::WhenPopupOpens;

namespace {

enum : UINT {
    ID_CMD_VIEW = 301,   // views and the frame handle it
    ID_CMD_FRAME = 302,  // the frame only
    ID_CMD_APP = 303,    // the application only
    ID_CMD_NONE = 304,   // nobody
    ID_CMD_GRAY = 305,   // handled, but its update handler disables it
    ID_CMD_CHECK = 306,
    ID_CMD_TEXT = 307,
    ID_CMD_DROP = 308,
    ID_RANGE_FIRST = 310,
    ID_RANGE_LAST = 312,
    ID_INDICATOR_CLOCK = 320,
    ID_PANE_BAR = 0xE830,
};

std::vector<std::string> g_route;  // who handled what, in order

// A view that names the frame it sits in when it takes a command.
class RoutingView : public ColourView {
    DECLARE_DYNCREATE(RoutingView)
protected:
    void OnViewCommand()
    {
        std::string title;
        GetParentFrame()->GetWindowText(title);
        g_route.push_back("view:" + title);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RoutingView, ColourView)
BEGIN_MESSAGE_MAP(RoutingView, ColourView)
    ON_COMMAND(ID_CMD_VIEW, &RoutingView::OnViewCommand)
END_MESSAGE_MAP()

class MainFrame : public CMDIFrameWnd {
public:
    std::string clockText = "10:30";

protected:
    void OnViewCommand() { g_route.push_back("frame"); }
    void OnFrameCommand() { g_route.push_back("frame"); }
    void OnGrayCommand() { g_route.push_back("gray"); }
    void OnRange(UINT id) { g_route.push_back("range:" + std::to_string(id)); }
    void OnDropDown(NMHDR* header, LRESULT* result)
    {
        g_route.push_back("drop:" + std::to_string(reinterpret_cast<NMTOOLBAR*>(header)->iItem));
        *result = TBDDRET_DEFAULT;
    }
    void OnUpdateGray(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateText(CCmdUI* ui) { ui->SetText("新文字"); }
    void OnUpdateRange(CCmdUI* ui) { ui->SetRadio(ui->m_nID == 311); }
    void OnUpdateClock(CCmdUI* ui) { ui->SetText(clockText.c_str()); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_CMD_VIEW, &MainFrame::OnViewCommand)
    ON_COMMAND(ID_CMD_FRAME, &MainFrame::OnFrameCommand)
    ON_COMMAND(ID_CMD_GRAY, &MainFrame::OnGrayCommand)
    ON_COMMAND(ID_CMD_CHECK, &MainFrame::OnFrameCommand)
    ON_COMMAND(ID_CMD_TEXT, &MainFrame::OnFrameCommand)
    ON_COMMAND(ID_CMD_DROP, &MainFrame::OnFrameCommand)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &MainFrame::OnRange)
    ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, &MainFrame::OnDropDown)
    ON_UPDATE_COMMAND_UI(ID_CMD_GRAY, &MainFrame::OnUpdateGray)
    ON_UPDATE_COMMAND_UI(ID_CMD_CHECK, &MainFrame::OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(ID_CMD_TEXT, &MainFrame::OnUpdateText)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &MainFrame::OnUpdateRange)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CLOCK, &MainFrame::OnUpdateClock)
END_MESSAGE_MAP()

// The application: the last stop of a command, and the profile of bar states.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("FrameTest")
    {
        profile_ = (std::filesystem::temp_directory_path() / ("frames-" + std::to_string(getpid()) + ".ini")).string();
        std::remove(profile_.c_str());
        m_pszProfileName = strdup(profile_.c_str());
    }
    ~TestApp() override { std::remove(profile_.c_str()); }

protected:
    void OnAppCommand() { g_route.push_back("app"); }
    DECLARE_MESSAGE_MAP()

private:
    std::string profile_;
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(ID_CMD_APP, &TestApp::OnAppCommand)
END_MESSAGE_MAP()

// A docking pane: a bar of a fixed thickness that holds whatever the program puts in it.
class PaneBar : public CControlBar {
public:
    BOOL Create(CFrameWnd* frame, UINT id)
    {
        return CreateBar(nullptr, WS_CHILD | WS_VISIBLE, CBRS_LEFT, frame, id, CSize(120, 90));
    }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_route.clear();
        frame = new MainFrame;
        ASSERT_TRUE(frame->Create(nullptr, "主窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650)));
        app.m_pMainWnd = frame;
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        if (IsWindow(frameHwnd()))
            frame->DestroyWindow();  // deletes the frame, its children and their views
    }
    HWND frameHwnd() const { return frame->m_hWnd; }

    CMDIChildWnd* AddChild(const char* title)
    {
        auto* child = new CMDIChildWnd;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(RoutingView);
        EXPECT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                  frame, &context));
        child->InitialUpdateFrame(nullptr, TRUE);
        return child;
    }
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id); }

    TestApp app;
    MainFrame* frame = nullptr;
};

CRect ChildRect(CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    wnd->GetParent()->ScreenToClient(&rect);
    return rect;
}

TEST_F(FrameTest, CommandsGoToTheActiveChildsViewThenTheFrameThenTheApplication)
{
    CMDIChildWnd* first = AddChild("一");
    CMDIChildWnd* second = AddChild("二");
    EXPECT_EQ(frame->MDIGetActive(), second);
    EXPECT_EQ(frame->GetActiveFrame(), second);

    for (UINT id : std::initializer_list<UINT>{ID_CMD_VIEW, ID_CMD_FRAME, ID_CMD_APP, ID_CMD_NONE, 311})
        Command(id);
    EXPECT_EQ(g_route, (std::vector<std::string>{"view:二", "frame", "app", "range:311"}));

    g_route.clear();
    frame->MDIActivate(first);
    Command(ID_CMD_VIEW);
    frame->MDINext();
    Command(ID_CMD_VIEW);
    ::SendMessage(frame->m_hWndMDIClient, WM_MDINEXT, 0, 0);
    Command(ID_CMD_VIEW);
    EXPECT_EQ(g_route, (std::vector<std::string>{"view:一", "view:二", "view:一"}));

    // Without children the frame takes what it handles.
    g_route.clear();
    first->DestroyWindow();
    second->MDIDestroy();
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    Command(ID_CMD_VIEW);
    EXPECT_EQ(g_route, std::vector<std::string>{"frame"});
}

TEST_F(FrameTest, ChildrenCascadeMaximiseAndAreListedInTheWindowMenu)
{
    CMenu bar;
    bar.CreateMenu();
    CMenu window;
    window.CreatePopupMenu();
    window.AppendMenu(MF_STRING, ID_WINDOW_CASCADE, "层叠(&C)");
    bar.AppendMenu(MF_POPUP, window.Detach().id, "窗口(&W)");
    frame->SetMenu(&bar);
    frame->DestroyWindow();  // the window menu is found when the client is made: start again with the menu
    frame = new MainFrame;
    frame->m_hMenuDefault = bar.Detach();
    ASSERT_TRUE(frame->Create(nullptr, "主窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 850, 650)));
    ASSERT_TRUE(frame->GetWindowMenuPopup());

    CMDIChildWnd* first = AddChild("行情");
    CMDIChildWnd* second = AddChild("资讯");
    frame->MDICascade();
    const CRect a = ChildRect(first), b = ChildRect(second);
    EXPECT_EQ(a.TopLeft(), CPoint(0, 0));
    EXPECT_GT(b.top, a.top);
    EXPECT_EQ(b.left - a.left, b.top - a.top);

    // Maximised: the child's client area is the MDI client's; the state
    // passes to the child activated next.
    frame->MDIMaximize(second);
    BOOL maximized = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&maximized), second);
    EXPECT_TRUE(maximized);
    CRect client, childClient;
    ::GetClientRect(frame->m_hWndMDIClient, &client);
    second->GetClientRect(&childClient);
    EXPECT_EQ(childClient.Size(), client.Size());
    frame->MDIActivate(first);
    EXPECT_TRUE(first->IsMaximized());
    EXPECT_FALSE(second->IsMaximized());
    EXPECT_EQ(ChildRect(second), b);  // back where it was

    // The window menu lists both, the active one checked; choosing one activates it.
    std::vector<ShownItem> shown;
    WhenPopupOpens([&shown](QMenu* popup) {
        shown = ShownItems(popup);
        PressMenuKeys({Qt::Key_Escape});
    });
    CMenu::FromHandle(frame->GetWindowMenuPopup())->TrackPopupMenu(TPM_RETURNCMD, 100, 100, frame);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "&1 " + kx::GbkToUtf8("行情"));
    EXPECT_TRUE(shown[1].checked);
    EXPECT_FALSE(shown[2].checked);
    Command(AFX_IDM_FIRST_MDICHILD + 1);
    EXPECT_EQ(frame->MDIGetActive(), second);
}

TEST_F(FrameTest, UpdateHandlersGrayCheckAndRenameItemsBeforeThePopupShows)
{
    CMenu popup;
    popup.CreatePopupMenu();
    for (UINT id : std::initializer_list<UINT>{ID_CMD_GRAY, ID_CMD_CHECK, ID_CMD_TEXT, ID_CMD_NONE, ID_CMD_FRAME, 310, 311, 312})
        popup.AppendMenu(MF_STRING, id, ("项" + std::to_string(id)).c_str());
    std::vector<ShownItem> shown;
    WhenPopupOpens([&shown](QMenu* menu) {
        shown = ShownItems(menu);
        PressMenuKeys({Qt::Key_Escape});
    });
    popup.TrackPopupMenu(TPM_RETURNCMD, 100, 100, frame);
    ASSERT_EQ(shown.size(), 8u);
    const struct {
        bool enabled, checked;
    } expected[] = {{false, false}, {true, true}, {true, false}, {false, false},
                    {true, false},  {true, false}, {true, true}, {true, false}};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].enabled, expected[i].enabled) << i;
        EXPECT_EQ(shown[i].checked, expected[i].checked) << i;
    }
    EXPECT_EQ(shown[2].text, kx::GbkToUtf8("新文字"));
    // The menu itself holds the state the handlers set.
    EXPECT_TRUE(popup.GetMenuState(ID_CMD_GRAY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(popup.GetMenuState(311, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(FrameTest, AcceleratorsSendCommandsUnlessTheUpdateHandlerDisablesThem)
{
    const ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'F', ID_CMD_FRAME}, {FVIRTKEY | FCONTROL, 'G', ID_CMD_GRAY},
                          {FVIRTKEY, VK_F5, ID_CMD_VIEW}};
    frame->m_hAccelTable = CreateAcceleratorTable(keys, 3);
    CMDIChildWnd* child = AddChild("一");
    CView* view = child->GetActiveView();
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    kxtest::KeyDown(view->m_hWnd, VK_CONTROL);
    kxtest::PressKey(view->m_hWnd, 'F');
    kxtest::PressKey(view->m_hWnd, 'G');
    kxtest::KeyUp(view->m_hWnd, VK_CONTROL);
    kxtest::PressKey(view->m_hWnd, 'F');  // without Ctrl: no accelerator
    kxtest::PressKey(view->m_hWnd, VK_F5);
    EXPECT_EQ(g_route, (std::vector<std::string>{"frame", "view:一"}));
    EXPECT_TRUE(DestroyAcceleratorTable(frame->m_hAccelTable));
    frame->m_hAccelTable = HACCEL();
}

TEST_F(FrameTest, TheMenuBarOpensItsPopupsAndIsRebuiltAtRunTime)
{
    CMenu bar;
    bar.CreateMenu();
    CMenu file;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, ID_CMD_FRAME, "执行(&E)");
    file.AppendMenu(MF_STRING, ID_CMD_GRAY, "禁用(&D)");
    bar.AppendMenu(MF_POPUP, file.Detach().id, "文件(&F)");
    frame->SetMenu(&bar);
    EXPECT_EQ(GetMenu(frameHwnd()), bar.m_hMenu);

    CWnd* menuBar = frame->GetDlgItem(AFX_IDW_MENUBAR);
    ASSERT_NE(menuBar, nullptr);
    CRect barRect, clientRect;
    menuBar->GetWindowRect(&barRect);
    CWnd::FromHandle(frame->m_hWndMDIClient)->GetWindowRect(&clientRect);
    EXPECT_EQ(clientRect.top, barRect.bottom);  // the client area starts below the bar

    std::vector<ShownItem> shown;
    WhenPopupOpens([&shown](QMenu* popup) {
        shown = ShownItems(popup);
        PressMenuKeys({Qt::Key_Down, Qt::Key_Return});
    });
    kxtest::Click(menuBar->m_hWnd, CPoint(10, barRect.Height() / 2));
    KxPumpMessagesFor(20);
    EXPECT_EQ(g_route, std::vector<std::string>{"frame"});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[1].enabled);  // the update handler ran before it showed

    // A new bar at run time: the old one is the program's to destroy.
    CMenu other;
    other.CreateMenu();
    other.AppendMenu(MF_STRING, ID_CMD_APP, "应用");
    EXPECT_TRUE(SetMenu(frameHwnd(), other.m_hMenu));
    EXPECT_TRUE(DrawMenuBar(frameHwnd()));
    EXPECT_EQ(frame->GetMenu()->m_hMenu, other.m_hMenu);
    g_route.clear();
    kxtest::Click(menuBar->m_hWnd, CPoint(10, barRect.Height() / 2));  // a command item: no pop-up
    KxPumpMessagesFor(20);
    EXPECT_EQ(g_route, std::vector<std::string>{"app"});
    frame->SetMenu(nullptr);
}

TEST_F(FrameTest, ToolBarButtonsSendCommandsAndFollowUpdateHandlersOnIdle)
{
    CToolBar toolBar;
    ASSERT_TRUE(toolBar.CreateEx(frame));
    const UINT ids[] = {ID_CMD_FRAME, ID_SEPARATOR, ID_CMD_GRAY, ID_CMD_CHECK, ID_CMD_NONE, ID_CMD_DROP};
    toolBar.SetButtons(ids, 6);
    toolBar.SetButtonStyle(5, TBBS_DROPDOWN);
    toolBar.SetButtonText(0, "执行");
    frame->RecalcLayout();

    app.OnIdle(0);  // sends the frame its idle update
    EXPECT_FALSE(toolBar.GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_TRUE(toolBar.GetButtonStyle(2) & TBBS_DISABLED);
    EXPECT_TRUE(toolBar.GetButtonStyle(3) & TBBS_CHECKED);
    EXPECT_TRUE(toolBar.GetButtonStyle(4) & TBBS_DISABLED);  // no handler at all

    auto centre = [&toolBar](int index) {
        CRect r;
        toolBar.GetItemRect(index, &r);
        return r.CenterPoint();
    };
    kxtest::Click(toolBar.m_hWnd, centre(0));
    kxtest::Click(toolBar.m_hWnd, centre(2));  // disabled: nothing
    CRect drop;
    toolBar.GetItemRect(5, &drop);
    kxtest::Click(toolBar.m_hWnd, CPoint(drop.right - 3, drop.CenterPoint().y));  // the arrow
    kxtest::Click(toolBar.m_hWnd, CPoint(drop.left + 3, drop.CenterPoint().y));   // the button
    EXPECT_EQ(g_route, (std::vector<std::string>{"frame", "drop:308", "frame"}));

    kxtest::MouseMove(toolBar.m_hWnd, centre(3));
    EXPECT_EQ(toolBar.GetHotItem(), 3);
    kxtest::MouseMove(toolBar.m_hWnd, centre(1));  // a separator is never hot
    EXPECT_EQ(toolBar.GetHotItem(), -1);
    EXPECT_EQ(toolBar.CommandToIndex(ID_CMD_CHECK), 3);
    EXPECT_EQ(toolBar.CommandToIndex(ID_SEPARATOR), -1);
}

TEST_F(FrameTest, StatusBarPanesTakeTheirTextsAndUpdates)
{
    static const KxResourceTable strings{"FrameTest", {}, {{ID_INDICATOR_CLOCK, "00:00"}}, {}, {}, {}, {}, {}};
    KxRegisterResources(&strings);
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CLOCK};
    EXPECT_TRUE(status.SetIndicators(panes, 2));
    EXPECT_EQ(status.GetPaneText(1), "00:00");
    status.SetPaneText(0, "就绪");
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(status.GetPaneText(1), "10:30");
    EXPECT_EQ(status.GetPaneText(0), "就绪");

    // The bar sits at the bottom; the first pane stretches, the last ends at the right.
    CRect client, barRect, first, last;
    frame->GetClientRect(&client);
    status.GetWindowRect(&barRect);
    frame->ScreenToClient(&barRect);
    EXPECT_EQ(barRect.bottom, client.bottom);
    status.GetItemRect(0, &first);
    status.GetItemRect(1, &last);
    EXPECT_GT(first.Width(), last.Width());
    EXPECT_GE(last.right, barRect.Width() - 4);
    KxUnregisterResources(&strings);
}

TEST_F(FrameTest, AMenuItemsPromptShowsInTheStatusBarWhileItIsSelected)
{
    static const KxResourceTable strings{"FrameTest", {}, {{ID_CMD_FRAME, "打开页面\n打开"}}, {}, {}, {}, {}, {}};
    KxRegisterResources(&strings);
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT panes[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(panes, 1));
    const struct {
        UINT item;
        UINT flags;
        const char* shown;
    } cases[] = {{ID_CMD_FRAME, MF_STRING, "打开页面"}, {ID_CMD_CHECK, MF_STRING, ""},
                 {ID_CMD_FRAME, MF_POPUP, ""},         {0, 0xFFFF, ""}};
    for (const auto& c : cases) {
        status.SetPaneText(0, "就绪");
        frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), 0);
        EXPECT_EQ(status.GetPaneText(0), c.shown) << c.item << " " << c.flags;
    }
    KxUnregisterResources(&strings);
}

TEST_F(FrameTest, DockingStateSurvivesASaveAndRestore)
{
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar toolBar;
    ASSERT_TRUE(toolBar.CreateEx(frame));
    const UINT ids[] = {ID_CMD_FRAME, ID_CMD_CHECK};
    toolBar.SetButtons(ids, 2);
    toolBar.EnableDocking(CBRS_ALIGN_ANY);
    PaneBar pane;
    ASSERT_TRUE(pane.Create(frame, ID_PANE_BAR));
    pane.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));

    frame->DockControlBar(&pane, AFX_IDW_DOCKBAR_RIGHT);
    frame->FloatControlBar(&toolBar, CPoint(300, 200));
    frame->ShowControlBar(&status, FALSE, FALSE);
    EXPECT_TRUE(toolBar.IsFloating());
    EXPECT_EQ(toolBar.GetCount(), 2);  // the buttons live through the bar's new window
    EXPECT_FALSE(toolBar.GetParent()->GetStyle() & WS_CHILD);  // its floating window is top-level
    frame->SaveBarState("工作区");

    // Move everything elsewhere, then restore.
    frame->DockControlBar(&toolBar, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(&pane, AFX_IDW_DOCKBAR_LEFT);
    frame->ShowControlBar(&status, TRUE, FALSE);
    EXPECT_FALSE(toolBar.IsFloating());
    EXPECT_EQ(toolBar.GetParent(), frame);
    frame->LoadBarState("工作区");

    EXPECT_TRUE(toolBar.IsFloating());
    CRect floating;
    toolBar.GetParent()->GetWindowRect(&floating);
    EXPECT_EQ(floating.TopLeft(), CPoint(300, 200));
    EXPECT_EQ(pane.GetDockBarID(), AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_FALSE(status.IsVisible());
    EXPECT_TRUE(pane.IsVisible());
    // The right pane sits at the frame's right edge, as thick as it asked.
    CRect client, paneRect;
    frame->GetClientRect(&client);
    pane.GetWindowRect(&paneRect);
    frame->ScreenToClient(&paneRect);
    EXPECT_EQ(paneRect.right, client.right);
    EXPECT_EQ(paneRect.Width(), 120);

    // A bar the program no longer has, and a damaged side, are ignored.
    app.WriteProfileInt("工作区-Summary", "Bars", 5);
    app.WriteProfileInt("工作区-Bar3", "BarID", 0xE8AA);
    app.WriteProfileInt("工作区-Bar4", "BarID", ID_PANE_BAR);
    app.WriteProfileInt("工作区-Bar4", "DockBarID", 12345);
    frame->LoadBarState("工作区");
    EXPECT_EQ(pane.GetDockBarID(), AFX_IDW_DOCKBAR_TOP);
}

TEST_F(FrameTest, StaticSplitterSharesTheSpaceByRowAndColumnSizes)
{
    CFrameWnd* plain = new CFrameWnd;
    ASSERT_TRUE(plain->Create(nullptr, "分割", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400)));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(plain, 1, 2));
    CCreateContext context;
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(ColourView), CSize(200, 0), &context));
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(ColourView), CSize(0, 0), &context));
    EXPECT_FALSE(splitter.CreateView(0, 1, RUNTIME_CLASS(ColourView), CSize(0, 0), &context));
    plain->RecalcLayout();

    auto columns = [&splitter] {
        int a = 0, b = 0, min = 0;
        splitter.GetColumnInfo(0, a, min);
        splitter.GetColumnInfo(1, b, min);
        return std::pair(a, b);
    };
    EXPECT_EQ(columns(), std::pair(200, 600 - 200 - 6));
    EXPECT_EQ(ChildRect(splitter.GetPane(0, 1)).left, 206);

    splitter.SetColumnInfo(0, 50, 80);  // below its minimum: hidden
    splitter.RecalcLayout();
    EXPECT_EQ(columns(), std::pair(0, 594));
    EXPECT_FALSE(splitter.GetPane(0, 0)->IsWindowVisible());

    // Dragging the bar sizes the first column.
    splitter.SetColumnInfo(0, 200, 10);
    splitter.RecalcLayout();
    kxtest::MouseDown(splitter.m_hWnd, CPoint(203, 100));
    kxtest::MouseMove(splitter.m_hWnd, CPoint(303, 100));
    kxtest::MouseUp(splitter.m_hWnd, CPoint(303, 100));
    EXPECT_EQ(columns().first, 303);
    EXPECT_TRUE(splitter.GetPane(0, 0)->IsWindowVisible());
    plain->DestroyWindow();
}

// ---------------------------------------------------------------- documents
class QuoteDocument : public CDocument {
public:
    std::string name;
    int32_t price = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << name << price;
        else
            ar >> name >> price;
    }
    void DeleteContents() override
    {
        name.clear();
        price = 0;
    }
};

TEST(Document, SavesThroughSerializeAndRefusesADamagedFile)
{
    const std::string path = (std::filesystem::temp_directory_path() / "quote-document.dat").string();
    QuoteDocument saved;
    saved.m_bAutoDelete = FALSE;
    saved.name = "蒲帆银行";
    saved.price = 1234;
    saved.SetModifiedFlag();
    ASSERT_TRUE(saved.OnSaveDocument(path.c_str()));
    EXPECT_FALSE(saved.IsModified());
    EXPECT_EQ(saved.GetTitle(), "quote-document.dat");

    QuoteDocument loaded;
    loaded.m_bAutoDelete = FALSE;
    ASSERT_TRUE(loaded.OnOpenDocument(path.c_str()));
    EXPECT_EQ(loaded.name, "蒲帆银行");
    EXPECT_EQ(loaded.price, 1234);

    // Cut inside the price: the open fails and leaves nothing half-read.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 2);
    EXPECT_FALSE(loaded.OnOpenDocument(path.c_str()));
    EXPECT_TRUE(loaded.name.empty());
    // A save that cannot happen keeps the old file.
    EXPECT_FALSE(saved.OnSaveDocument("/nonexistent-folder/x.dat"));
    EXPECT_FALSE(loaded.OnOpenDocument("/nonexistent-folder/x.dat"));
    std::filesystem::remove(path);
}

}  // namespace
