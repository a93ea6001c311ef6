// The common indicators page over a small formula map, and the real-time
// commentary page over a server settings file.
#include "DialogTestSupport.h"
#include "SettingsTestFolder.h"
#include "SheetTestSupport.h"

#include <BottomIndicators.h>
#include <CommonTechSetDlg.h>
#include <DlgRealTimeInfoSetting.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <PublicData.h>
#include <SettingsFiles.h>
#include <SettingsSheetResources.h>
#include <SysPath.h>
#include <Value.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Profile.h>
#include <kxplat/PropertyPage.h>

#include <gtest/gtest.h>

namespace {

using sheettest::RunSheet;

std::vector<std::string> Lines(CListBox& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string line;
        list.GetText(i, line);
        lines.push_back(line);
    }
    return lines;
}

// A formula map of technical indicators (and one of another kind).
class CommonIndicators : public ::testing::Test {
protected:
    void SetUp() override
    {
        EditBottomIndicatorList(nullptr, 0, 0, 'd');
        settings.m_pFormulaMap = std::make_unique<CExpressionMap>();
        Add("MA", "均线", CExpression::kTech);
        Add("MA2", "", CExpression::kTech);
        Add("MACD", "平滑异同平均", CExpression::kTech);
        Add("KDJ", "随机指标", CExpression::kTech);
        Add("XG", "选股", CExpression::kExplorer);
    }
    void TearDown() override
    {
        EditBottomIndicatorList(nullptr, 0, 0, 'd');
        FreeExpressionMap(settings.m_pFormulaMap.release(), true);
    }

    CValue* Add(const char* name, const char* description, uint8_t kind)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetDescription(description);
        formula->SetKind(kind);
        auto* entry = new CExpValue(formula);
        settings.m_pFormulaMap->SetAt(std::to_string(kind) + name, entry);
        entries[name] = entry;
        return entry;
    }
    CExpression& Formula(const char* name) { return *entries[name]->GetExp(); }
    void MakeCommon(const char* name) { NotifyBottomIndicators(entries[name], 0, &Formula(name), '+'); }

    CPublicData& settings = *GetPublicData();
    std::map<std::string, CValue*> entries;
    sheettest::RecordedServices services;
};

TEST_F(CommonIndicators, ListsMarkCommonOnesAndMovesKeepTheMarks)
{
    MakeCommon("MA");
    std::vector<std::string> allAtStart, selectedAtStart, allAfterAdd, allAfterRemove;
    bool addEnabledOnMarked = true;
    RunSheet(30849, [&](CSystemSetProSheet& sheet) {
        auto& page = *static_cast<CCommonTechSetDlg*>(sheet.GetActivePage());
        allAtStart = Lines(page.m_allList);
        selectedAtStart = Lines(page.m_selectedList);
        page.m_allList.SetCurSel(2);  // MA2
        sheettest::Notify(page, IDC_INDICATORS_ALL, LBN_SELCHANGE);
        sheettest::Notify(page, IDC_INDICATORS_ADD, BN_CLICKED);
        allAfterAdd = Lines(page.m_allList);
        page.m_allList.SetCurSel(2);
        sheettest::Notify(page, IDC_INDICATORS_ALL, LBN_SELCHANGE);
        addEnabledOnMarked = page.GetDlgItem(IDC_INDICATORS_ADD)->IsWindowEnabled();
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "settings-indicators.png");
        page.m_selectedList.SetCurSel(0);  // MA
        sheettest::Notify(page, IDC_INDICATORS_REMOVE, BN_CLICKED);
        allAfterRemove = Lines(page.m_allList);
    }, IDCANCEL);
    EXPECT_EQ(allAtStart, (std::vector<std::string>{"KDJ-随机指标", "MA-均线*", "MA2", "MACD-平滑异同平均"}));
    EXPECT_EQ(selectedAtStart, std::vector<std::string>{"MA-均线"});
    EXPECT_EQ(allAfterAdd, (std::vector<std::string>{"KDJ-随机指标", "MA-均线*", "MA2*", "MACD-平滑异同平均"}));
    EXPECT_FALSE(addEnabledOnMarked);
    EXPECT_EQ(allAfterRemove, (std::vector<std::string>{"KDJ-随机指标", "MA-均线", "MA2*", "MACD-平滑异同平均"}));
    // Cancel: nothing changed.
    EXPECT_EQ(GetBottomIndicatorName(0), "MA");
    EXPECT_TRUE(services.calls.empty() || services.Count("open 0 8192") == 0);
}

TEST_F(CommonIndicators, MovingUpAndDownStopsAtTheEnds)
{
    MakeCommon("KDJ");
    MakeCommon("MACD");
    std::vector<std::string> afterFirstUp, afterLastDown, afterDown;
    RunSheet(30849, [&](CSystemSetProSheet& sheet) {
        auto& page = *static_cast<CCommonTechSetDlg*>(sheet.GetActivePage());
        page.m_selectedList.SetCurSel(0);
        page.MoveUpDown(page.m_selectedList, true);
        afterFirstUp = Lines(page.m_selectedList);
        page.m_selectedList.SetCurSel(1);
        page.MoveUpDown(page.m_selectedList, false);
        afterLastDown = Lines(page.m_selectedList);
        page.m_selectedList.SetCurSel(0);
        page.MoveUpDown(page.m_selectedList, false);
        afterDown = Lines(page.m_selectedList);
    });
    const std::vector<std::string> stored{"KDJ-随机指标", "MACD-平滑异同平均"};
    EXPECT_EQ(afterFirstUp, stored);
    EXPECT_EQ(afterLastDown, stored);
    EXPECT_EQ(afterDown, (std::vector<std::string>{"MACD-平滑异同平均", "KDJ-随机指标"}));
    EXPECT_EQ(GetBottomIndicatorName(0), "MACD");
    EXPECT_EQ(GetBottomIndicatorName(1), "KDJ");
    EXPECT_EQ(services.calls.back(), "open 0 8192");
}

TEST_F(CommonIndicators, OkWithAnEmptyListClearsEveryCommonFlagAndNotifiesInOrder)
{
    MakeCommon("MA");
    MakeCommon("KDJ");
    RunSheet(30849, [&](CSystemSetProSheet& sheet) {
        sheettest::Notify(*sheet.GetActivePage(), IDC_INDICATORS_REMOVE_ALL, BN_CLICKED);
    });
    EXPECT_EQ(Formula("MA").TestFlag(1), 0u);
    EXPECT_EQ(Formula("KDJ").TestFlag(1), 0u);
    EXPECT_EQ(GetBottomIndicatorName(0), "");
    const std::vector<std::string> library(services.calls.begin() + 0, services.calls.end());
    std::vector<std::string> notices;
    for (const std::string& call : library)
        if (call != "refresh")
            notices.push_back(call);
    EXPECT_EQ(notices, (std::vector<std::string>{"notice 4106 MA", "notice 4106 KDJ", "open 0 8192"}));
}

// ---------------------------------------------------------------- commentary

class CommentaryPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteTestFile(GetSysPath(SysPathSetting) + "serversetting.ini",
                      "[实时解盘-258]\r\n11=大盘点评;x\r\n12=个股异动\r\n13=\r\n[实时解盘-266]\r\n21=外盘快讯\r\n"
                      "[其它]\r\n99=不读\r\n");
        Write("实时解盘", nullptr);
        Write("RealtimeInfoOpen", nullptr);
    }
    static void Write(const char* key, const char* value)
    {
        WritePrivateProfileString("UserData", key, value, GetMainSettingsFile().c_str());
    }
    static std::string Read(const char* key)
    {
        char value[64] = {};
        GetPrivateProfileString("UserData", key, "?", value, sizeof(value), GetMainSettingsFile().c_str());
        return value;
    }
    struct Shown {
        std::vector<std::string> rows;  // "name|server|image"
        bool quiet = false;
        bool listEnabled = false;
    };
    static Shown Read(CDlgRealTimeInfoSetting& page)
    {
        Shown shown;
        for (int i = 0; i < page.m_list.GetItemCount(); ++i) {
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            page.m_list.GetItem(&item);
            shown.rows.push_back(page.m_list.GetItemText(i, 0) + "|" + page.m_list.GetItemText(i, 1) + "|" +
                                 std::to_string(item.iImage));
        }
        shown.quiet = page.IsDlgButtonChecked(IDC_REALTIME_QUIET) == BST_CHECKED;
        shown.listEnabled = page.m_list.IsWindowEnabled();
        return shown;
    }
    static void SetImage(CDlgRealTimeInfoSetting& page, int line, int image)
    {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = line;
        item.iImage = image;
        page.m_list.SetItem(&item);
    }
};

TEST_F(CommentaryPage, CallerOrderAndAHiddenIdOpensUnticked)
{
    Write("实时解盘", "12");
    Write("RealtimeInfoOpen", "0");
    Shown shown;
    RunSheet(10161, [&](CSystemSetProSheet& sheet) {
        shown = Read(*static_cast<CDlgRealTimeInfoSetting*>(sheet.GetActivePage()));
    }, IDCANCEL);
    EXPECT_EQ(shown.rows, (std::vector<std::string>{"外盘快讯|未知|1", "大盘点评|未知|1", "个股异动|未知|0"}));
    EXPECT_TRUE(shown.quiet);
    EXPECT_FALSE(shown.listEnabled);
}

TEST_F(CommentaryPage, UntickingEveryCategorySwitchesTheCommentaryOff)
{
    RunSheet(10161, [&](CSystemSetProSheet& sheet) {
        auto& page = *static_cast<CDlgRealTimeInfoSetting*>(sheet.GetActivePage());
        SetImage(page, 2, 0);
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "settings-commentary.png");
        for (int line = 0; line < page.m_list.GetItemCount(); ++line)
            SetImage(page, line, 0);
    });
    EXPECT_EQ(Read("实时解盘"), "21;11;12");
    EXPECT_EQ(Read("RealtimeInfoOpen"), "0");
}

TEST_F(CommentaryPage, WithoutCategoriesTheSwitchFollowsTheBox)
{
    WriteTestFile(GetSysPath(SysPathSetting) + "serversetting.ini", "[其它]\r\n1=a\r\n");
    for (const bool quiet : {false, true}) {
        RunSheet(10161, [&](CSystemSetProSheet& sheet) {
            auto& page = *sheet.GetActivePage();
            page.CheckDlgButton(IDC_REALTIME_QUIET, quiet ? BST_CHECKED : BST_UNCHECKED);
            sheettest::Notify(page, IDC_REALTIME_QUIET, BN_CLICKED);
        });
        EXPECT_EQ(Read("实时解盘"), "");
        EXPECT_EQ(Read("RealtimeInfoOpen"), quiet ? "0" : "1");
    }
}

}  // namespace
