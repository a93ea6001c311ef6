// The windows that had no way in, opened from their menu items as the user
// opens them, in the program logged in to the synthetic market: the 分析
// menu on a K-line page of a Shanghai stock, 大单..., 智能选股 and the
// message centre.
#include "LoggedInProgram.h"
#include "MarketProgram.h"

#include <KxChildFrame.h>
#include <MainFrame.h>

#include <MsgCenterResources.h>
#include <ViewCutPage.h>

#include <FrameTestSupport.h>
#include <GuiTestSupport.h>
#include <MenuWalk.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>

#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

CMainFrame& Main() { return *DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }

// The active window when its caption starts with the text.
CWnd* ActiveTitled(const std::string& caption) { return kxshelltest::ActiveWindowTitled(caption); }

// Chooses the item and waits for its window (modal or not); false when none
// with that caption opened. The window is closed again.
bool ChooseAndSee(const std::vector<std::string>& path, const std::string& caption,
                  const std::function<void(CWnd&)>& look = nullptr)
{
    bool seen = false;
    const auto see = [&](CWnd& window) {
        seen = true;
        if (look)
            look(window);
        // A modeless window may delete itself as it closes.
        const HWND handle = window.GetSafeHwnd();
        window.SendMessage(WM_COMMAND, IDCANCEL);
        if (::IsWindow(handle) && ::IsWindowVisible(handle))
            ::SendMessage(handle, WM_CLOSE, 0, 0);
    };
    kxtest::ModalLoopDriver modal([&] { return ActiveTitled(caption) != nullptr; }, [&] { see(*ActiveTitled(caption)); });
    EXPECT_TRUE(kxframetest::ChooseFromMenuBar(Main(), path)) << path.back() << " is in no menu";
    // A window without a loop of its own shows once the loop goes idle.
    if (!seen && KxPumpMessagesUntil([&] { return ActiveTitled(caption) != nullptr; }, 5000))
        see(*ActiveTitled(caption));
    KxPumpMessagesFor(50);
    return seen;
}

bool HasChildWindow(CWnd& parent)
{
    return parent.GetWindow(GW_CHILD) != nullptr;
}

TEST(WaysInJourney, TheNewItemsOpenTheirWindows)
{
    kxshelltest::MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.title + ": " + request.text);
        return IDOK;
    });
    Main().ShowWindow(SW_RESTORE);
    Main().MoveWindow(0, 0, 1024, 768);
    CViewCutPage* chart = kxshelltest::OpenChartPage(105, "600000");
    ASSERT_NE(chart, nullptr);
    KxPumpMessagesFor(500);

    auto texts = std::make_shared<std::vector<std::string>>();
    ASSERT_TRUE(kxframetest::OpenMenuBarItem(Main(), "分析", [texts](QMenu* menu) {
        *texts = kxframetest::TextsOfOpenMenu(menu);
        kxshelltest::SaveWindowPicture(Main().m_hWnd, "menu-analysis.png", menu);
        kxframetest::CloseOpenMenus();
    }));
    for (const char* item : {"板块分析", "套利分析", "未来预测", "江恩正方", "江恩六角"})
        EXPECT_NE(std::find(texts->begin(), texts->end(), item), texts->end()) << item << " is not in 分析";

    EXPECT_TRUE(ChooseAndSee({"分析", "板块分析"}, "板块分析 "));
    EXPECT_TRUE(ChooseAndSee({"分析", "套利分析"}, "套利分析"));
    EXPECT_TRUE(ChooseAndSee({"分析", "未来预测"}, "未来预测："));

    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(Main(), {"分析", "江恩正方"}));
    const auto gannPage = [] {
        CKxChildFrame* frame = ActiveKxFrame(nullptr);
        auto* page = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
        return page && page->GetPageItem() && page->GetPageItem()->value0 == 116;
    };
    EXPECT_TRUE(KxPumpMessagesUntil(gannPage, 5000)) << "江恩正方 did not open page 116";

    EXPECT_TRUE(ChooseAndSee({"报价", "大单..."}, "大单"));

    // The host builds its result grid in the dialog's result area.
    bool grid = false;
    EXPECT_TRUE(ChooseAndSee({"功能", "智能选股"}, "智能选股", [&grid](CWnd& dialog) {
        CWnd* area = dialog.GetDlgItem(10078);
        grid = area && HasChildWindow(*area);
    }));
    EXPECT_TRUE(grid) << "智能选股 shows no result grid";

    // The message centre's window, where the user asks a question.
    bool questionBox = false;
    EXPECT_TRUE(ChooseAndSee({"资讯", "消息中心"}, "消息中心",
                             [&questionBox](CWnd& window) { questionBox = window.GetDlgItem(IDC_QUESTION_TEXT) != nullptr; }));
    EXPECT_TRUE(questionBox) << "the message centre has no question box";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
