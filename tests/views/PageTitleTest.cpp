// Indicator lists of the chart pages and the titles of a cut page.
#include "ViewsTestSupport.h"

#include <QuorCoolTab.h>
#include <SysPath.h>
#include <ViewCutPage.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

// Reduces the records to name and companions, so that a whole list can be compared with a literal
// in one step.
std::vector<std::pair<std::string, std::vector<std::string>>> Flatten(const std::vector<IndicatorGroupRecord>& records)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> flat;
    for (const IndicatorGroupRecord& record : records)
        flat.emplace_back(record.name, record.companions);
    return flat;
}

TEST(IndicatorLists, GroupsSplitAtSemicolonsAndCompanionsAtCommasAndReadsAppend)
{
    const std::string file = testing::TempDir() + "indicator_lists.cfg";
    std::remove(file.c_str());
    // The closing semicolon starts no fifth group: the text gives KLINE with two companions, then
    // a1, MACD and a2 with none.
    ASSERT_TRUE(WritePrivateProfileString("日线分析", "四组", "KLINE,ma,boll;a1;MACD;a2;", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("日线分析", "一组", ";;a1;;;", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("日线分析", "空组", ";,,;", file.c_str()));

    std::vector<IndicatorGroupRecord> records;
    // The result is the size of the array after the read, not the number of groups added; the
    // second read of the same list therefore returns 8.
    EXPECT_EQ(CKxView::ReadIndicatorLists("四组", records, "日线分析", file), 4);
    using Groups = decltype(Flatten(records));
    EXPECT_EQ(Flatten(records), (Groups{{"KLINE", {"ma", "boll"}}, {"a1", {}}, {"MACD", {}}, {"a2", {}}}));
    // Records are appended to what the array holds.
    EXPECT_EQ(CKxView::ReadIndicatorLists("四组", records, "日线分析", file), 8);

    std::vector<IndicatorGroupRecord> one;
    EXPECT_EQ(CKxView::ReadIndicatorLists("一组", one, "日线分析", file), 1);
    EXPECT_EQ(Flatten(one), (Groups{{"a1", {}}}));
    // ";,,;" holds no name and adds nothing; the 1 is the a1 already in the array. The missing key
    // on the next line behaves the same way.
    EXPECT_EQ(CKxView::ReadIndicatorLists("空组", one, "日线分析", file), 1);
    EXPECT_EQ(CKxView::ReadIndicatorLists("没有", one, "日线分析", file), 1);
    std::remove(file.c_str());

    // Without a file the program's profile holds the lists.
    HostHooksScope scope;
    kxviewstest::OpenPage program(RUNTIME_CLASS(CViewCutPage));
    // The last group counts without a closing semicolon, so this text gives two groups.
    ASSERT_TRUE(AfxGetApp()->WriteProfileString("Tab公式分组", "均线", "MA,ma5,ma10;VOL"));
    std::vector<IndicatorGroupRecord> profile;
    // The empty file name is what selects the program's profile.
    EXPECT_EQ(CKxView::ReadIndicatorLists("均线", profile, "Tab公式分组", ""), 2);
    EXPECT_EQ(Flatten(profile), (Groups{{"MA", {"ma5", "ma10"}}, {"VOL", {}}}));
}

TEST(IndicatorLists, TheDailyChartsFirstListHasItsDefault)
{
    std::vector<IndicatorGroupRecord> records;
    // This section name alone yields four built-in groups; neither the key nor the file is set up
    // here, and their values have no effect on the result.
    ASSERT_EQ(CKxView::ReadIndicatorLists("ignored", records, "日线初始指标组合", "ignored.cfg"), 4);
    EXPECT_EQ(records[0].name, "KLINE");
    EXPECT_EQ(records[0].companions, (std::vector<std::string>{"ma", "boll"}));
}

// A page whose current security is fixed.
class StockPage : public CViewCutPage {
public:
    StockCodeInfo stock;
    // Set to false, the page behaves as one without a current security, because GetCurrentStock
    // then returns null.
    bool withStock = true;
    StockCodeInfo* GetCurrentStock() override { return withStock ? &stock : nullptr; }
};

// The title is built from the security's name, its digits and a text chosen by the page kind. The
// test changes one of these sources at a time, so the order of the steps matters.
TEST(PageTitle, TheViewKindNamesThePageAfterTheSecurity)
{
    HostHooksScope scope;
    HostWindow host(300, 200);
    host.SetWindowText("主窗口");
    auto* view = new StockPage;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1, nullptr));
    view->stock.code = StockCode{0x1100, {'0', '0', '0', '0', '0', '1'}};
    std::strcpy(view->stock.name, "上证指数");

    view->SetPageKind(6);
    EXPECT_EQ(view->GetPageTitle(), " 上证指数-000001 大盘分时走势 ");
    view->SetPageKind(15);
    EXPECT_EQ(view->GetPageTitle(), " 上证指数-000001 星空图 ");
    // Kind 5 names the period of the page record.
    PageItem item{};
    // Period 6 is named 日线, and kind 5 puts that name after 大盘 in the title.
    item.value1 = 6;
    view->SetPageItem(&item);
    view->SetPageKind(5);
    EXPECT_EQ(view->GetPeriodName(), "日线");
    EXPECT_EQ(view->GetPageTitle(), " 上证指数-000001 大盘日线 ");

    // The old text shows that the caption is replaced and not appended to.
    std::string caption = "old";
    view->GetCaptionText(caption);
    EXPECT_EQ(caption, "上证指数");
    view->withStock = false;
    view->GetCaptionText(caption);
    EXPECT_EQ(caption, "");
    // With no security to name, the title falls back to the text of the host window, set at the
    // start of the test.
    EXPECT_EQ(view->GetPageTitle(), "主窗口");
}

// The defaulted comparison covers all four fields, so a tab with the right text but a wrong
// command number still fails.
struct TabRow {
    std::string text;
    int kind;
    uint32_t flags;
    intptr_t data;
    bool operator==(const TabRow&) const = default;
};

// Reads the strip's ordinary items in order; a heading in the left group is not among them and has
// to be checked through LeftItems.
std::vector<TabRow> TabsOf(CQuorCoolTab& strip)
{
    std::vector<TabRow> rows;
    for (int i = 0; i < strip.GetItemCount(); ++i) {
        const CoolTabItem* item = strip.GetItem(i);
        // Data is a pointer field that carries a plain number here, such as the command 28403,
        // hence the cast back to an integer.
        rows.push_back({item->Text, item->Kind, item->Flags, reinterpret_cast<intptr_t>(item->Data)});
    }
    return rows;
}

// Members are destroyed in reverse order, so the strip goes before the host window that contains
// its view.
class IndicatorTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 200), &host, 1, nullptr));
        // The lists live in the settings folder, which an earlier test may have removed.
        EnsureDirectory(GetSysPath(SysPathSetting), true);
        // The lists are read from this file, so a leftover from another test would change which
        // tabs are filled.
        DeleteFile(GetAdvanceFilePath().c_str());
        strip = CQuorCoolTab::CreateCoolTab(view, 0);
        ASSERT_NE(strip, nullptr);
    }
    void TearDown() override { DeleteFile(GetAdvanceFilePath().c_str()); }
    void SetTrendList(const char* list)
    {
        ASSERT_TRUE(WritePrivateProfileString("分时分析", "底部技术指标列表", list, GetAdvanceFilePath().c_str()));
    }

    HostHooksScope scope;
    HostWindow host{600, 200};
    CViewCutPage* view = new CViewCutPage;
    std::unique_ptr<CQuorCoolTab> strip;
};

TEST_F(IndicatorTabs, WithoutAListTheMinutePagesTakeTheirMenuWithoutMore)
{
    // An empty value counts as no list, which selects the fixed menu commands; the 更多... tab is
    // absent then.
    SetTrendList("");
    view->FillTrendIndicatorTabs(strip.get(), TRUE);
    EXPECT_EQ(TabsOf(*strip), (std::vector<TabRow>{{"分时走势", -2, 0x200B, 28403},
                                                  {"量比指标", -2, 0x200B, 28404},
                                                  {"买卖力道", -2, 0x200B, 28405}}));
}

TEST_F(IndicatorTabs, AListMakesAHeadingFormulaTabsAndMore)
{
    // Empty entries are skipped, so this leaves VOL^, MACD and KDJ^. The first becomes the heading
    // and the other two become tabs, which with 更多... makes three.
    SetTrendList(";VOL^;;MACD;KDJ^");
    view->FillTrendIndicatorTabs(strip.get(), TRUE);
    // The heading goes to the strip's left group.
    ASSERT_EQ(strip->LeftItems().size(), 1u);
    // The "^" is not what makes a heading, since KDJ^ has one too and becomes a tab; the heading
    // keeps the character in its text.
    EXPECT_EQ(strip->LeftItems()[0]->Text, "VOL^");
    EXPECT_EQ(strip->LeftItems()[0]->Kind, 4096);
    const std::vector<TabRow> tabs = TabsOf(*strip);
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ((std::pair(tabs[0].text, tabs[0].kind)), (std::pair<std::string, int>("MACD", -3)));
    EXPECT_EQ(tabs[0].flags, 0x200Bu);
    // 0x300B is the usual 0x200B with the bit 0x1000 added.
    EXPECT_EQ(tabs[1].flags, 0x300Bu);  // a "^" in the text
    EXPECT_EQ(tabs[2], (TabRow{"更多...", -2, 0x200B, 30072}));
    // A list of nothing but separators has no entry to show and is reported as -1.
    EXPECT_EQ(view->FillTabsFromList(";;", strip.get()), -1);
}

TEST_F(IndicatorTabs, TemplatesBecomeTabsAndANameThatWouldBreakTheFileIsRefused)
{
    const char* section = "技术-Tab公式分组";
    EXPECT_EQ(view->FillTemplateTabs(section, strip.get(), TRUE), 0);
    ASSERT_TRUE(view->SaveIndicatorTemplate(section, "均线组合", "KLINE,ma;VOL;"));
    // In a profile file "=" ends a key, brackets mark a section and a line break ends the entry,
    // so such names could not be read back as one key. The empty name is refused as well.
    for (const char* bad : {"a=b", "[技术]", "a]", "两\n行", "末尾\r", ""})
        EXPECT_FALSE(view->SaveIndicatorTemplate(section, bad, "MACD;")) << bad;
    std::vector<std::string> keys;
    ReadProfileSectionNames(section, keys, GetAdvanceFilePath().c_str());
    // The refused names must leave no trace: the section holds just the one template saved before
    // them.
    EXPECT_EQ(keys, std::vector<std::string>{"均线组合"});

    EXPECT_EQ(view->FillTemplateTabs(section, strip.get(), TRUE), 1);
    // A template tab has kind -6 and carries no command number, so its data is 0.
    EXPECT_EQ(TabsOf(*strip), (std::vector<TabRow>{{"均线组合", -6, 0x200B, 0}}));
}

}  // namespace
