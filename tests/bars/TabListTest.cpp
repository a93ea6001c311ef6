// The report tab lists: definitions composed from the source tree, the
// shipped and user files, and the tab property dialog.
#include "BarProfileFixture.h"
#include "BlocksTestSupport.h"
#include "DialogTestSupport.h"
#include "ModalLoopDriver.h"
#include "ReportTabDefinition.h"
#include "TabListResources.h"
#include "VlmTabManageSet.h"
#include "VlmTabPropertySet.h"

#include <SysPath.h>

#include <kxplat/ComboBox.h>
#include <kxplat/ListBox.h>
#include <kxplat/TreeCtrl.h>

#include <cstdio>

namespace {

using dialogtest::MessageBoxRecorder;

TEST(TabDefinitionTest, AddedItemsComposeTheirDefinitionFromTheCurrentMarket)
{
    struct Case {
        const char* text;
        intptr_t data;
        const char* market;
        const char* definition;
    } cases[] = {
        {"全部", -1, "沪深股票", "82;8100;1101;股票;1"},
        {"全部", -1, "国际指数", "82;8100;5100;外盘;8"},
        {"全部", -1, "外汇市场", "82;8100;8100;外汇;10"},
        {"全部", -1, "我的港股", "82;8100;2300;港股;2"},
        {"全部", -1, "自定义", "82;8100;1101;"},
        {"自选板块", -1, "香港股市", "82;300;;40"},
        {"系统板块", -1, "国内期货", "82;200;4100;期货;20;"},
        {"板块分类", -1, "沪深股票", "82;200;1101;板块分类;20;"},
        {"我的板块", -1, "沪深股票", "82;200;1101;我的板块"},
        {"上证A股", 0x1101, "沪深股票", "82;8100;1101;股票"},
        {"创业板", 0x1206, "国际指数", "82;8100;1206;外盘"},
        {"股票", 0x1000, "沪深股票", ""},
        {"所有板块", -1, "沪深股票", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeAddedTabDefinition(c.text, c.data, c.market), c.definition) << c.text << " " << c.market;
}

TEST(TabDefinitionTest, PageTagsAndCodesOfDefinitions)
{
    struct Case {
        const char* definition;
        int32_t tag, code;
    } cases[] = {
        {"82;8100;1101;股票;1", 8100, 0x1101}, {"82;;1101", 200, -1},     {"82;300;;40", 300, -1},
        {"82;8100;1101,1102;x", 8100, -1},     {"82;8100", -1, -1},       {"82;8100;5100;外盘;8", 8100, 0x5100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabPageTag(c.definition), c.tag) << c.definition;
        EXPECT_EQ(TabCode(c.definition), c.code) << c.definition;
    }
}

class TabListTest : public bartest::ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        MakeTestStockTables();
        ClearBlockFolder();
        shipped = GetSysPath(SysPathSetting) + kReportTabFile;
        user = GetSysPath(SysPathSetting) + kReportTabUserFile;
        std::remove(kx::ResolveNativePath(user).c_str());
        bartest::WriteWholeFile(shipped, "[1000]\r\n全部=82;8100;1101;股票;1\r\n坏的=82;8100\r\n"
                                         "市场名1=82;8100;1201;深证A股;1\r\n自选=82;300;;40\r\n"
                                         "[股票风格]\r\nx=1;2;3\r\n[5000]\r\n外盘=82;8100;5100;外盘;8\r\n");
    }
    void TearDown() override
    {
        std::remove(kx::ResolveNativePath(shipped).c_str());
        std::remove(kx::ResolveNativePath(user).c_str());
        ProfileTest::TearDown();
    }

    struct Seen {
        std::vector<std::string> markets;
        std::vector<std::string> chosen;
    };
    static std::vector<std::string> ListTexts(CListBox& list)
    {
        std::vector<std::string> texts(size_t(list.GetCount()));
        for (size_t i = 0; i < texts.size(); ++i)
            list.GetText(int(i), texts[i]);
        return texts;
    }
    static std::vector<std::string> ComboTexts(CComboBox& combo)
    {
        std::vector<std::string> texts(size_t(combo.GetCount()));
        for (size_t i = 0; i < texts.size(); ++i)
            combo.GetLBText(int(i), texts[i]);
        return texts;
    }
    static HTREEITEM FindSource(CTreeCtrl& tree, HTREEITEM parent, const std::string& text)
    {
        for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text)
                return item;
        return nullptr;
    }

    // Runs the dialog: act works on it once it shows, then OK is pressed.
    INT_PTR Run(CVlmTabManageSet& dialog, Seen& seen, const std::function<void(CVlmTabManageSet&)>& act = {})
    {
        kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                       [&] {
                                           auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_TAB_MARKET_COMBO));
                                           auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_TAB_CHOSEN_LIST));
                                           seen.markets = ComboTexts(*combo);
                                           if (act)
                                               act(dialog);
                                           seen.chosen = ListTexts(*list);
                                           dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                       });
        return dialog.DoModal();
    }
    void AddSource(CVlmTabManageSet& dialog, const std::vector<std::string>& path)
    {
        auto* tree = static_cast<CTreeCtrl*>(dialog.GetDlgItem(IDC_TAB_SOURCE_TREE));
        HTREEITEM item = TVI_ROOT;
        for (const std::string& text : path) {
            item = FindSource(*tree, item, text);
            ASSERT_TRUE(item) << text;
        }
        tree->SelectItem(item);
        dialog.SendMessage(WM_COMMAND, IDC_TAB_ADD, 0);
    }

    std::string shipped, user;
};

TEST_F(TabListTest, WithoutAUserFileTheShippedListsShowAndTheFirstOkWritesThemInListOrder)
{
    CVlmTabManageSet dialog;
    Seen seen;
    ASSERT_EQ(Run(dialog, seen,
                  [&](CVlmTabManageSet& d) {
                      d.SendMessage(WM_COMMAND, IDC_TAB_DOWN, 0);  // nothing selected: nothing moves
                      static_cast<CListBox*>(d.GetDlgItem(IDC_TAB_CHOSEN_LIST))->SetCurSel(0);
                      d.SendMessage(WM_COMMAND, IDC_TAB_DOWN, 0);
                      dialogtest::SaveWindowPicture(d.m_hWnd, "tab-config.png");
                  }),
              IDOK);
    EXPECT_EQ(seen.markets, (std::vector<std::string>{"沪深股票", "国际指数"}));
    EXPECT_EQ(seen.chosen, (std::vector<std::string>{"深证A股", "全部", "自选"}));
    EXPECT_EQ(bartest::ReadWholeFile(user),
              "[1000]\r\n深证A股=82;8100;1201;深证A股;1\r\n全部=82;8100;1101;股票;1\r\n自选=82;300;;40\r\n");
}

TEST_F(TabListTest, AnEmptyListLeavesAnEmptySectionAndReopeningShowsTheShippedTabs)
{
    CVlmTabManageSet first;
    Seen seen;
    ASSERT_EQ(Run(first, seen, [](CVlmTabManageSet& d) { d.SendMessage(WM_COMMAND, IDC_TAB_REMOVE_ALL, 0); }), IDOK);
    EXPECT_TRUE(seen.chosen.empty());
    EXPECT_EQ(bartest::ReadWholeFile(user), "[1000]\r\n");

    CVlmTabManageSet again;
    ASSERT_EQ(Run(again, seen), IDOK);
    EXPECT_EQ(seen.chosen, (std::vector<std::string>{"全部", "深证A股", "自选"}));
}

TEST_F(TabListTest, AddingTakesEachNameOnceWithTheCurrentMarketsParts)
{
    bartest::WriteWholeFile(user, "[5000]\r\n");  // no keys: the shipped tabs show
    CVlmTabManageSet dialog;
    dialog.m_strMarketName = "国际指数";
    Seen seen;
    ASSERT_EQ(Run(dialog, seen,
                  [&](CVlmTabManageSet& d) {
                      AddSource(d, {"全部"});
                      AddSource(d, {"全部"});
                      AddSource(d, {"股票"});  // a market root is never a tab
                      AddSource(d, {"股票", "创业板"});
                  }),
              IDOK);
    EXPECT_EQ(seen.chosen, (std::vector<std::string>{"外盘", "全部", "创业板"}));
    EXPECT_EQ(bartest::ReadWholeFile(user),
              "[5000]\r\n外盘=82;8100;5100;外盘;8\r\n全部=82;8100;5100;外盘;8\r\n创业板=82;8100;1206;外盘\r\n");
}

TEST_F(TabListTest, ListModeHandsTheEditedListBack)
{
    CVlmTabManageSet dialog;
    dialog.m_nMode = CVlmTabManageSet::kListMode;
    dialog.m_tabList = {"甲=82;8100;1101;股票;1", "无等号", "乙=82;300;;40", "短=82;1"};
    Seen seen;
    ASSERT_EQ(Run(dialog, seen,
                  [&](CVlmTabManageSet& d) {
                      EXPECT_FALSE(d.GetDlgItem(IDC_TAB_RESTORE)->IsWindowVisible());
                      static_cast<CListBox*>(d.GetDlgItem(IDC_TAB_CHOSEN_LIST))->SetCurSel(1);
                      d.SendMessage(WM_COMMAND, IDC_TAB_UP, 0);
                  }),
              IDOK);
    EXPECT_EQ(dialog.m_tabList, (std::vector<std::string>{"乙=82;300;;40", "甲=82;8100;1101;股票;1"}));
    EXPECT_FALSE(kx::FileExists(user));
}

struct PropertySeen {
    std::string pageTag, market, popup;
    std::vector<std::string> popups;
};

INT_PTR RunProperty(VlmTabPropertySet& dialog, PropertySeen& seen, const std::function<void(VlmTabPropertySet&)>& act,
                    const char* picture = nullptr)
{
    kxtest::ModalLoopDriver driver([&dialog] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                   [&] {
                                       auto combo = [&](UINT id) { return static_cast<CComboBox*>(dialog.GetDlgItem(int(id))); };
                                       auto selected = [&](UINT id) {
                                           std::string text;
                                           if (combo(id)->GetCurSel() >= 0)
                                               combo(id)->GetLBText(combo(id)->GetCurSel(), text);
                                           return text;
                                       };
                                       seen.pageTag = selected(IDC_TAB_PAGE_TAG);
                                       seen.market = selected(IDC_TAB_MARKET_CLASS);
                                       seen.popup = selected(IDC_TAB_POPUP_MENU);
                                       if (act)
                                           act(dialog);
                                       seen.popups.clear();
                                       for (int i = 0; i < combo(IDC_TAB_POPUP_MENU)->GetCount(); ++i) {
                                           std::string text;
                                           combo(IDC_TAB_POPUP_MENU)->GetLBText(i, text);
                                           seen.popups.push_back(text);
                                       }
                                       if (picture)
                                           dialogtest::SaveWindowPicture(dialog.m_hWnd, picture);
                                       dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                       if (dialog.m_hWnd && dialog.IsWindowVisible())
                                           dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                   });
    return dialog.DoModal();
}

void Choose(VlmTabPropertySet& dialog, UINT id, const char* text)
{
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(int(id)));
    combo->SetCurSel(combo->FindStringExact(-1, text));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(combo->m_hWnd.id));
}

class TabPropertyTest : public TabListTest {};

TEST_F(TabPropertyTest, OpeningSelectsWhatTheDefinitionSays)
{
    struct Case {
        const char* definition;
        const char* pageTag;
        const char* market;
        const char* popup;
    } cases[] = {
        {"", "", "", ""},
        {"82;;1101", "板块股", "上证A股", ""},
        {"82;8100;1101,1102;x;1", "分类股", "", "沪深股票"},
        {"82;8100;1206;创业板;10", "分类股", "创业板", "外汇"},
        {"82;300;;40", "自选股", "", ""},
        {"82;300;;x;40", "自选股", "", "自选股"},
    };
    for (const Case& c : cases) {
        VlmTabPropertySet dialog("名", c.definition);
        PropertySeen seen;
        MessageBoxRecorder boxes;
        RunProperty(dialog, seen, {});
        EXPECT_EQ(seen.pageTag, c.pageTag) << c.definition;
        EXPECT_EQ(seen.market, c.market) << c.definition;
        EXPECT_EQ(seen.popup, c.popup) << c.definition;
    }
}

TEST_F(TabPropertyTest, APageTagOffersItsPopupsAndOkComposesTheDefinition)
{
    VlmTabPropertySet toOwn("自选", "82;8100;1101;股票;1");
    PropertySeen seen;
    RunProperty(toOwn, seen, [](VlmTabPropertySet& d) { Choose(d, IDC_TAB_PAGE_TAG, "自选股"); });
    EXPECT_EQ(seen.popups, (std::vector<std::string>{"", "自选股"}));

    VlmTabPropertySet dialog("上证A股", "");
    EXPECT_EQ(RunProperty(dialog, seen,
                          [](VlmTabPropertySet& d) {
                              Choose(d, IDC_TAB_PAGE_TAG, "分类股");
                              Choose(d, IDC_TAB_MARKET_CLASS, "上证A股");
                              Choose(d, IDC_TAB_POPUP_MENU, "沪深股票");
                          },
                          "tab-property.png"),
              IDOK);
    EXPECT_EQ(dialog.m_strDefinition, "82;8100;1101;上证A股;1;");
    EXPECT_EQ(seen.popups.size(), 9u);  // all but the block and own-stock menus
}

TEST_F(TabPropertyTest, OkWithoutPageTagOrMarketKeepsTheDialogOpen)
{
    MessageBoxRecorder boxes;
    VlmTabPropertySet noTag("名", "");
    PropertySeen seen;
    EXPECT_EQ(RunProperty(noTag, seen, {}), IDCANCEL);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"请选择页面标志!"});

    VlmTabPropertySet noMarket("名", "82;8100;1101,1102;x");
    EXPECT_EQ(RunProperty(noMarket, seen, [](VlmTabPropertySet& d) { Choose(d, IDC_TAB_POPUP_MENU, "港股"); }),
              IDCANCEL);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"请选择页面标志!", "请选择市场类别!"}));
    EXPECT_EQ(noMarket.m_strDefinition, "82;8100;1101,1102;x");
}

}  // namespace
