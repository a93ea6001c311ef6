// Document templates open each document in an MDI child that brings the
// template's menu to the main frame while it is active; window placement
// reads and restores a child's show state and normal rectangle.
#include <gtest/gtest.h>

#include <cstring>

#include "FrameTestSupport.h"
#include "kxplat/DocTemplate.h"
#include "kxplat/MdiChild.h"
#include "kxplat/WinApp.h"
#include "kxplat/WindowPlacement.h"

using kxframetest::ColourView;

namespace {

enum : UINT { IDR_MAIN = 7100, IDR_PAGE = 7101, IDR_OTHER = 7102, ID_PAGE_CMD = 7110 };

KxMenuItem Item(UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; }
KxMenuItem Popup(const char* text, std::vector<KxMenuItem> items) { return KxMenuItem{0, text, MF_POPUP, std::move(items)}; }

KxResourceTable MakeTemplateResources()
{
    KxResourceTable table;
    table.module = "DocTemplateTest";
    table.strings = {{IDR_MAIN, "主窗口"}, {IDR_PAGE, "页面\n页面"}};
    table.menus = {
        {IDR_MAIN, {Popup("文件", {Item(ID_PAGE_CMD, "退出")})}},
        {IDR_PAGE, {Popup("页面", {Item(ID_PAGE_CMD, "刷新")}), Popup("窗口", {Item(ID_WINDOW_CASCADE, "层叠")})}},
        {IDR_OTHER, {Popup("其他", {Item(ID_PAGE_CMD, "刷新")})}},
    };
    table.accelerators = {{IDR_PAGE, {{FVIRTKEY | FCONTROL, 'R', ID_PAGE_CMD}}}};
    return table;
}
const KxResourceTable kTemplateResources = MakeTemplateResources();

class PageDoc : public CDocument {
    DECLARE_DYNCREATE(PageDoc)
};
IMPLEMENT_DYNCREATE(PageDoc, CDocument)

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KxRegisterResources(&kTemplateResources);
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAIN, WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE));
        frame->MoveWindow(0, 0, 800, 600);
        app.m_pMainWnd = frame;
        page = new CMultiDocTemplate(IDR_PAGE, RUNTIME_CLASS(PageDoc), RUNTIME_CLASS(CMDIChildWnd),
                                     RUNTIME_CLASS(ColourView));
        other = new CMultiDocTemplate(IDR_OTHER, RUNTIME_CLASS(PageDoc), RUNTIME_CLASS(CMDIChildWnd),
                                      RUNTIME_CLASS(ColourView));
        manager.AddDocTemplate(page);
        manager.AddDocTemplate(other);
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        if (IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        KxUnregisterResources(&kTemplateResources);
    }
    HMENU ShownMenu() const { return frame->GetMenu() ? frame->GetMenu()->m_hMenu : HMENU(); }
    static CMDIChildWnd* FrameOf(CDocument* doc)
    {
        return doc && !doc->GetViews().empty() ? static_cast<CMDIChildWnd*>(doc->GetViews()[0]->GetParentFrame())
                                               : nullptr;
    }

    CWinApp app{"DocTemplateTest"};
    CMDIFrameWnd* frame = nullptr;
    CDocManager manager;
    CMultiDocTemplate* page = nullptr;
    CMultiDocTemplate* other = nullptr;
};

TEST_F(TemplateTest, EachDocumentOpensInAChildThatShowsItsTemplatesMenuWhileActive)
{
    const HMENU mainMenu = ShownMenu();
    ASSERT_TRUE(page->m_hMenuShared);
    ASSERT_TRUE(page->m_hAccelTable);

    CDocument* first = page->OpenDocumentFile(nullptr);
    ASSERT_NE(first, nullptr);
    CMDIChildWnd* firstFrame = FrameOf(first);
    ASSERT_NE(firstFrame, nullptr);
    EXPECT_EQ(firstFrame->m_hMenuShared, page->m_hMenuShared);
    EXPECT_EQ(firstFrame->m_hAccelTable, page->m_hAccelTable);
    EXPECT_EQ(ShownMenu(), page->m_hMenuShared);
    EXPECT_EQ(frame->GetWindowMenuPopup(), ::GetSubMenu(page->m_hMenuShared, 1));

    CDocument* second = other->OpenDocumentFile(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ShownMenu(), other->m_hMenuShared);
    EXPECT_EQ(manager.GetOpenDocumentCount(), 2);

    frame->MDIActivate(firstFrame);
    EXPECT_EQ(ShownMenu(), page->m_hMenuShared);

    // Closing a document removes it from its template; the last child takes
    // its menu away and the frame's own comes back.
    manager.CloseAllDocuments();
    EXPECT_EQ(manager.GetOpenDocumentCount(), 0);
    EXPECT_TRUE(frame->GetMDIChildren().empty());
    EXPECT_EQ(ShownMenu(), mainMenu);
}

TEST_F(TemplateTest, AFailedLoadLeavesNoDocumentOrFrameOpen)
{
    EXPECT_EQ(page->OpenDocumentFile("/nonexistent/page.qte"), nullptr);
    EXPECT_TRUE(page->GetDocuments().empty());
    EXPECT_TRUE(frame->GetMDIChildren().empty());
}

TEST_F(TemplateTest, ChildTitleFollowsTheDocumentAndTheMainFrameAddsIt)
{
    CDocument* doc = page->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    doc->SetTitle("动态显示牌");
    CMDIChildWnd* child = FrameOf(doc);
    child->OnUpdateFrameTitle(TRUE);
    std::string text;
    child->GetWindowText(text);
    EXPECT_EQ(text, "动态显示牌");
    frame->GetWindowText(text);
    EXPECT_EQ(text, "主窗口 - 动态显示牌");
}

TEST_F(TemplateTest, PlacementIsA44ByteRecordThatRestoresStateAndRectangle)
{
    CMDIChildWnd* child = FrameOf(page->OpenDocumentFile(nullptr));
    ASSERT_NE(child, nullptr);
    const CRect normal(10, 20, 310, 220);
    child->MoveWindow(&normal);

    WINDOWPLACEMENT placement;
    std::memset(&placement, 0xCC, sizeof placement);
    ASSERT_TRUE(GetWindowPlacement(child->m_hWnd, &placement));
    EXPECT_EQ(placement.length, 44u);
    EXPECT_EQ(placement.showCmd, UINT(SW_SHOWNORMAL));
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(10, 20, 310, 220));

    // Maximised, the normal rectangle is the one it returns to.
    child->MDIMaximize();
    ASSERT_TRUE(GetWindowPlacement(child->m_hWnd, &placement));
    EXPECT_EQ(placement.showCmd, UINT(SW_SHOWMAXIMIZED));
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(10, 20, 310, 220));

    WINDOWPLACEMENT restore = placement;
    restore.showCmd = SW_SHOWNORMAL;
    restore.rcNormalPosition = CRect(40, 30, 240, 180);
    ASSERT_TRUE(SetWindowPlacement(child->m_hWnd, &restore));
    EXPECT_FALSE(child->IsMaximized());
    CRect rect;
    child->GetWindowRect(&rect);
    child->GetParent()->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(40, 30, 240, 180));

    ASSERT_TRUE(SetWindowPlacement(child->m_hWnd, &placement));
    EXPECT_TRUE(child->IsMaximized());

    restore.length = 40;
    EXPECT_FALSE(SetWindowPlacement(child->m_hWnd, &restore));
    EXPECT_FALSE(GetWindowPlacement(HWND(), &placement));
}

}  // namespace
