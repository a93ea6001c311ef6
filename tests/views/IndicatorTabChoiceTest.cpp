// What a choice on a chart page's indicator strip does: templates saved from
// the chart and applied to it, headings that refill the strip, the caption.
#include "ViewsTestSupport.h"

#include <KxChildFrame.h>
#include <QuorCoolTab.h>
#include <RegisteredMessages.h>
#include <SysPath.h>
#include <ViewCutPage.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

namespace {

using kxviewstest::HostHooksScope;

// A chart that reports its indicator list and records the groups it is given.
class IndicatorChart : public kxviewstest::RecordingObject {
public:
    IndicatorChart() : RecordingObject(CRect(0, 0, 100, 100)) {}
    std::vector<std::vector<IndicatorGroupRecord>> received;
    // The code decides what data points to: a std::string to fill for 4116, a vector of group
    // records to read for 4096. The casts are unchecked, so a new code needs its own branch. The
    // groups are copied, so a test can inspect them after the call has ended.
    int OnDragData(int code, void* data) override
    {
        if (code == 4116) {
            *static_cast<std::string*>(data) = "KLINE,ma;VOL;";
            return 1;
        }
        if (code == 4096)
            received.push_back(*static_cast<std::vector<IndicatorGroupRecord>*>(data));
        return 0;
    }
};

class IndicatorTabChoices : public ::testing::Test {
protected:
    // The order matters: the strip can be fetched only once ShowToolBar has run, and the chart is
    // registered before it becomes the main object. The settings file is deleted first, so that
    // templates left by an earlier run cannot add tabs or keys.
    void SetUp() override
    {
        ASSERT_NE(page.view, nullptr);
        kx::DeleteFilePath(GetAdvanceFilePath());
        scope.hooks().activeChildFrame = [this] { return static_cast<CWnd*>(page.frame); };
        page.view->ShowToolBar(0x10, nullptr);
        strip = dynamic_cast<CQuorCoolTab*>(page.view->GetCoolTab());
        ASSERT_NE(strip, nullptr);
        page.view->RegisterObject(&chart);
        page.view->SetMainObject(&chart);
        PageItem item{};
        item.value0 = 105;
        page.view->SetPageItem(&item);
        saved = CViewCutPage::TemplateNameAsker();
    }
    // The chart is declared after the page and so is destroyed before it. The page has to forget
    // the chart here, or it would keep a pointer to a dead object while closing.
    void TearDown() override
    {
        CViewCutPage::TemplateNameAsker() = saved;
        page.view->SetMainObject(nullptr);
        page.view->UnregisterObject(&chart);
        kx::DeleteFilePath(GetAdvanceFilePath());
    }
    // Sends the notice the strip would send, with the tab's zero-based index in WPARAM.
    // SendMessage returns only after the page has handled it, so the notice may live on the stack.
    void Choose(int index, int code = kTabSelected)
    {
        CoolTabNotice notice{code, nullptr};
        page.view->SendMessage(g_msgTabActiveChange, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&notice));
    }
    std::vector<std::pair<std::string, int>> Tabs() const
    {
        std::vector<std::pair<std::string, int>> tabs;
        for (int i = 0; i < strip->GetItemCount(); ++i)
            tabs.emplace_back(strip->GetItem(i)->Text, strip->GetItem(i)->Kind);
        return tabs;
    }

    HostHooksScope scope;
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewCutPage)};
    IndicatorChart chart;
    CQuorCoolTab* strip = nullptr;
    std::function<bool(CWnd*, std::string&)> saved;
};

// Covers the round trip: the chart's own list is saved under the name the asker supplies, then
// read back and handed to the chart as groups.
TEST_F(IndicatorTabChoices, ASavedTemplateBecomesATabAndChoosingItRebuildsTheChart)
{
    CViewCutPage::TemplateNameAsker() = [](CWnd*, std::string& name) {
        name = "我的组合";
        return true;
    };
    page.view->AddTabItem("保存模板", nullptr, -7, FALSE, 0x200B, nullptr);
    Choose(0);
    char value[64] = {};
    GetPrivateProfileString("技术-Tab公式分组", "我的组合", "", value, sizeof value, GetAdvanceFilePath().c_str());
    EXPECT_STREQ(value, "KLINE,ma;VOL;");
    // The new tab has taken the place of the save entry, so the next Choose(0) picks the template
    // and not the save command again.
    ASSERT_EQ(Tabs(), (std::vector<std::pair<std::string, int>>{{"我的组合", -6}}));

    Choose(0);
    ASSERT_EQ(chart.received.size(), 1u);
    // Semicolons part the groups and commas part a name from its companions: "KLINE,ma;VOL;" gives
    // KLINE with ma, then VOL. The closing semicolon adds no third, empty group.
    ASSERT_EQ(chart.received[0].size(), 2u);
    EXPECT_EQ(chart.received[0][0].name, "KLINE");
    EXPECT_EQ(chart.received[0][0].companions, std::vector<std::string>{"ma"});
    EXPECT_EQ(chart.received[0][1].name, "VOL");
}

// When the asker returns false, no key is written and the strip keeps its single save entry.
TEST_F(IndicatorTabChoices, ACancelledNameSavesNothing)
{
    CViewCutPage::TemplateNameAsker() = [](CWnd*, std::string&) { return false; };
    page.view->AddTabItem("保存模板", nullptr, -7, FALSE, 0x200B, nullptr);
    Choose(0);
    std::vector<std::string> keys;
    ReadProfileSectionNames("技术-Tab公式分组", keys, GetAdvanceFilePath().c_str());
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(strip->GetItemCount(), 1);
}

TEST_F(IndicatorTabChoices, TheIndicatorHeadingRefillsTheStripFromTheDailyList)
{
    ASSERT_TRUE(WritePrivateProfileString("日线分析", "底部技术指标列表", "KDJ;MACD;RSI", GetAdvanceFilePath().c_str()));
    CoolTabItem heading;
    heading.Kind = 0x2000000;
    // With kTabItemRan, WPARAM carries a pointer to the item itself, not an index as in Choose.
    CoolTabNotice notice{kTabItemRan, nullptr};
    page.view->SendMessage(g_msgTabActiveChange, reinterpret_cast<WPARAM>(&heading), reinterpret_cast<LPARAM>(&notice));
    // Of the three stored names the first, KDJ, gets no tab; the other two follow in stored order,
    // and a closing "more" entry of kind -2 is added.
    EXPECT_EQ(Tabs(), (std::vector<std::pair<std::string, int>>{{"MACD", -3}, {"RSI", -3}, {"更多...", -2}}));

    // Hovering and choosing again change nothing.
    Choose(0, kTabHover);
    Choose(0, kTabSelectedAgain);
    EXPECT_TRUE(chart.received.empty());
}

TEST_F(IndicatorTabChoices, TheCaptionOfAFundamentalPageWithoutASecurity)
{
    page.view->SetViewFlags(0x20000, false);
    page.view->UpdateCaption(0);
    // The caption is read from the main window, not from the page. Only the part naming the
    // analysis is looked for, so other text in the title does not matter.
    std::string title;
    AfxGetMainWnd()->GetWindowText(title);
    EXPECT_NE(title.find("基本面分析"), std::string::npos) << title;
}

}  // namespace
