// The menus the program fills as they open, walked from the menu bar of a
// daily chart as the user walks them: the window list, the compare page, the
// common indicators the user sets and then chooses, the moving-average
// groups and the sub-markets' rankings.
#include "DailyChartPage.h"
#include "JourneyInput.h"
#include "LoggedInProgram.h"

#include <KxChildFrame.h>
#include <PageOpening.h>
#include <SettingsSheetResources.h>

#include <CutTechAnalysis.h>
#include <FrameTestSupport.h>
#include <MenuWalk.h>
#include <KLineIndicator.h>
#include <ModalLoopDriver.h>
#include <OverlayStock.h>
#include <ViewCutPage.h>

#include <kxplat/ListBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t kComparePageType = 30109;

bool HasTextStartingWith(const std::vector<std::string>& texts, const std::string& start)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return text.rfind(start, 0) == 0; });
}

// The texts of a sub-menu of the menu-bar item, read while it is open,
// with its picture.
std::vector<std::string> SubMenuTexts(CFrameWnd& main, const std::string& item, const std::string& subMenu,
                                      const std::string& picture)
{
    std::vector<std::string> texts;
    const QString wanted = QString::fromStdString(kx::GbkToUtf8(subMenu));
    EXPECT_TRUE(kxframetest::OpenMenuBarItem(main, item, [&](QMenu* popup) {
        for (QAction* action : popup->actions())
            if (action->text() == wanted && action->menu()) {
                kxframetest::WhenPopupOpens([&](QMenu* inner) {
                    texts = kxframetest::TextsOfOpenMenu(inner);
                    kxshelltest::SaveWindowPicture(main.m_hWnd, picture, inner);
                    kxframetest::CloseOpenMenus();
                }, popup);
                popup->setActiveAction(action);
                kxframetest::PressMenuKeys({Qt::Key_Right});
                return;
            }
        kxframetest::CloseOpenMenus();
    })) << item << " is not in the menu bar";
    return texts;
}

// The window list's item of a page: its number in the list and its name.
std::string WindowListText(CKxChildFrame* frame)
{
    const std::vector<CKxChildFrame*> pages = ListedOpenPages();
    const auto found = std::find(pages.begin(), pages.end(), frame);
    return std::to_string(found - pages.begin() + 1) + "、" + frame->GetPageInfo().name;
}

CWnd* VisibleChildHolding(CWnd* window, int control)
{
    for (CWnd* child = window ? window->GetWindow(GW_CHILD) : nullptr; child; child = child->GetNextWindow())
        if (child->IsWindowVisible() && child->GetDlgItem(control))
            return child;
    return nullptr;
}

// A control's notification to its page, as the control sends it.
void Notify(CWnd& page, UINT control, UINT code)
{
    CWnd* window = page.GetDlgItem(int(control));
    page.SendMessage(WM_COMMAND, MAKEWPARAM(control, code), LPARAM(window ? window->m_hWnd.id : 0));
}

// The indicators of the chart's panes, in their order.
std::vector<std::string> PaneIndicators(const CCutTechAnalysis& chart)
{
    std::vector<std::string> names;
    for (CKxBase* figure : chart.Figures())
        if (auto* pane = dynamic_cast<CDrawTechKLine*>(figure); pane && pane->GetIndicator())
            names.push_back(pane->GetIndicator()->GetName());
    return names;
}

class RuntimeMenusJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(treesInstalled);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        ASSERT_TRUE(kxshelltest::OpenDailyChart("600000", daily));
    }
    CFrameWnd* Main() { return program.Program().Main(); }

    // The formulas a fresh install has: the indicators and moving averages.
    const bool treesInstalled = kxshelltest::InstallFreshFormulaTrees();
    kxshelltest::LoggedInProgram program{kxshelltest::AfterTheCloseMarket()};
    kxshelltest::DailyChart daily;
};

TEST_F(RuntimeMenusJourney, TheMenusOfADailyChartListWhatTheyOffer)
{
    // 窗口 lists the open pages, the active one checked.
    std::vector<kxframetest::ShownItem> windows;
    ASSERT_TRUE(kxframetest::OpenMenuBarItem(*Main(), "窗口", [&](QMenu* popup) {
        windows = kxframetest::ShownItems(popup);
        kxframetest::CloseOpenMenus();
    }));
    const std::vector<CKxChildFrame*> pages = ListedOpenPages();
    ASSERT_GE(pages.size(), 2u);
    for (CKxChildFrame* page : pages) {
        const std::string text = kx::GbkToUtf8(WindowListText(page));
        const auto shown =
            std::find_if(windows.begin(), windows.end(), [&](const auto& each) { return each.text == text; });
        ASSERT_NE(shown, windows.end()) << "窗口 does not list " << text;
        EXPECT_EQ(shown->checked, page == ActiveKxFrame(nullptr)) << text;
    }
    // Choosing the daily chart's item brings it to the front.
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(*Main(), {"窗口", WindowListText(daily.frame)}));
    ASSERT_EQ(ActiveKxFrame(nullptr), daily.frame);

    // 报价 → 两股对比: the compare page shows the chart's security over its market's index.
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(*Main(), {"报价", "两股对比"}));
    CKxChildFrame* compare = ActiveKxFrame(nullptr);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->GetPageType(), kComparePageType);
    auto* comparePage = dynamic_cast<CViewCutPage*>(compare->GetCurrentCutPage());
    ASSERT_NE(comparePage, nullptr);
    auto* compared = dynamic_cast<CCutTechAnalysis*>(comparePage->GetMainObject());
    ASSERT_NE(compared, nullptr);
    ASSERT_TRUE(KxPumpMessagesUntil([&] {
        const auto& stocks = compared->Stocks();
        return stocks.size() == 2 && stocks[0]->count > 10 && stocks[1]->count > 10;
    }, 10000)) << "the compare page shows " << compared->Stocks().size() << " securities without their bars";
    EXPECT_EQ(compared->GetStock()->code.GetCodeString(), "600000");
    EXPECT_EQ(compare->GetPageInfo().name, "两股对比");
    kxshelltest::SaveWindowPicture(Main()->m_hWnd, "two-stock-compare.png");

    // Back to the daily chart through the window list.
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(*Main(), {"窗口", WindowListText(daily.frame)}));
    ASSERT_EQ(ActiveKxFrame(nullptr), daily.frame);

    // 常用指标 → 设置常用指标...: the user makes KDJ a common indicator.
    kxtest::ModalLoopDriver chooseKdj(
        [] { return VisibleChildHolding(CWnd::GetActiveWindow(), IDC_INDICATORS_ALL) != nullptr; }, [] {
            CWnd* sheet = CWnd::GetActiveWindow();
            CWnd* page = VisibleChildHolding(sheet, IDC_INDICATORS_ALL);
            auto* all = static_cast<CListBox*>(page->GetDlgItem(IDC_INDICATORS_ALL));
            for (int line = 0; line < all->GetCount(); ++line) {
                std::string text;
                all->GetText(line, text);
                if (text.rfind("KDJ", 0) != 0)
                    continue;
                all->SetCurSel(line);
                Notify(*page, IDC_INDICATORS_ALL, LBN_SELCHANGE);
                Notify(*page, IDC_INDICATORS_ADD, BN_CLICKED);
                break;
            }
            sheet->SendMessage(WM_COMMAND, IDOK, 0);
        });
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(*Main(), {"分析", "常用指标", "设置常用指标..."}));
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return chooseKdj.Acted(); }, 10000));
    KxPumpMessagesFor(100);
    const std::vector<std::string> common = SubMenuTexts(*Main(), "分析", "常用指标", "menu-common-indicators.png");
    ASSERT_GE(common.size(), 2u);
    EXPECT_EQ(common.front(), "设置常用指标...");
    ASSERT_TRUE(HasTextStartingWith(common, "KDJ")) << "常用指标 does not list KDJ";
    // The chosen one reaches the chart, whose panes take it. What the pane
    // then draws is the chart's drop of a formula, which is mended on its own.
    const std::vector<std::string> panesBefore = PaneIndicators(*daily.chart);
    ASSERT_TRUE(kxframetest::ChooseFromMenuBar(*Main(), {"分析", "常用指标", "KDJ"}));
    KxPumpMessagesFor(200);
    EXPECT_NE(PaneIndicators(*daily.chart), panesBefore) << "the daily chart's panes did not take KDJ";

    // 均线组合 lists the moving-average groups.
    const std::vector<std::string> groups = kxframetest::MenuBarPopupItems(*Main(), {"分析", "均线组合"});
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front().rfind("均线组", 0), 0u) << groups.front();

    // The rankings of both exchanges' sub-markets.
    const std::vector<std::string> rankings = kxframetest::MenuBarPopupItems(*Main(), {"报价", "沪深综合排名"});
    EXPECT_TRUE(HasTextStartingWith(rankings, "上证"));
    EXPECT_TRUE(HasTextStartingWith(rankings, "深证"));
}

}  // namespace
