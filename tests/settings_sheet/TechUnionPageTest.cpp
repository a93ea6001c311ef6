// The indicator combinations page over a small formula map and the
// application profile's favourites.
#include "DialogTestSupport.h"
#include "SettingsTestFolder.h"
#include "SheetTestSupport.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <FavoriteStore.h>
#include <PublicData.h>
#include <TechUnionDlg.h>
#include <Value.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using sheettest::RunSheet;

// Passed to RunSheet as the start key, so the combinations page is already the active one when the
// step runs.
constexpr int kCombinationsKey = 10091;

// Keeps the list's own order, since the tests compare it before and after moving a line.
std::vector<std::string> UnionLines(CListBox& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string line;
        list.GetText(i, line);
        lines.push_back(line);
    }
    return lines;
}

class IndicatorCombinations : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CWinApp>("Quillon");
        profile = SettingsTestFolder() + "Combinations.ini";
        // Every test uses the same file name, so the favourites left by the previous test have to
        // go before the sheet reads the section.
        std::remove(kx::ResolveNativePath(profile).c_str());
        // The application object gets a heap copy of the name, independent of the buffer inside
        // the profile string.
        app->m_pszProfileName = strdup(profile.c_str());
        settings.m_pFormulaMap = std::make_unique<CExpressionMap>();
        // Only MA gets a description, so the list shows "MA-均线" for it but the bare name for the
        // others.
        for (const char* name : {"MA", "KDJ", "MACD", "VOL"})
            Add(name, std::string(name) == "MA" ? "均线" : "");
    }
    void TearDown() override
    {
        // release() leaves a null pointer in the shared settings, so they do not keep pointing at
        // the freed map. The pointers in formulas are invalid from here on.
        FreeExpressionMap(settings.m_pFormulaMap.release(), true);
        app.reset();
    }
    void Add(const char* name, const char* description)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetDescription(description);
        formula->SetKind(CExpression::kTech);
        auto* entry = new CExpValue(formula);
        // The key is the kind's number followed directly by the name; the map holds the formula
        // wrapped in a CExpValue.
        settings.m_pFormulaMap->SetAt(std::to_string(CExpression::kTech) + name, entry);
        // Remembered as a plain pointer so that a test can hand the very same formula back from
        // pickFormula.
        formulas[name] = formula;
    }
    std::string Stored(const char* key) const
    {
        char value[128] = {};
        // The default "?" tells a missing entry from an empty one, which the deletion test depends
        // on.
        GetPrivateProfileString(kFavoriteSection, key, "?", value, sizeof value, profile.c_str());
        return value;
    }
    static void Choose(CTechUnionDlg& page, const char* name)
    {
        // Selecting from code sends no CBN_SELCHANGE, so the notification is sent by hand; without
        // it the page would go on showing the previous combination.
        page.m_names.SetCurSel(page.m_names.FindStringExact(-1, name));
        sheettest::Notify(page, IDC_COMBINATION_NAME, CBN_SELCHANGE);
    }
    static bool Enabled(CTechUnionDlg& page, UINT id) { return page.GetDlgItem(int(id))->IsWindowEnabled(); }

    std::unique_ptr<CWinApp> app;
    std::string profile;
    CPublicData& settings = *GetPublicData();
    std::map<std::string, CExpression*> formulas;
    sheettest::RecordedServices services;
};

TEST_F(IndicatorCombinations, AnEmptySectionGetsTheDefaultWhichCannotBeEdited)
{
    std::vector<std::string> names, lines;
    std::vector<bool> enabled;
    RunSheet(kCombinationsKey, [&](CSystemSetProSheet& sheet) {
        auto& page = *static_cast<CTechUnionDlg*>(sheet.GetActivePage());
        for (int i = 0; i < page.m_names.GetCount(); ++i) {
            std::string name;
            page.m_names.GetLBText(i, name);
            names.push_back(name);
        }
        lines = UnionLines(page.m_indicators);
        // With a line selected, the disabled remove and move buttons cannot be put down to a
        // missing selection.
        page.m_indicators.SetCurSel(0);
        sheettest::Notify(page, IDC_COMBINATION_LIST, LBN_SELCHANGE);
        for (UINT id : {IDC_COMBINATION_SAVE, IDC_COMBINATION_DELETE, IDC_COMBINATION_ADD, IDC_COMBINATION_REMOVE,
                        IDC_COMBINATION_UP, IDC_COMBINATION_DOWN, IDC_COMBINATION_SAVE_AS})
            enabled.push_back(Enabled(page, id));
    }, IDCANCEL);
    // The file was removed in SetUp, so this entry can only have been written while the sheet ran.
    EXPECT_EQ(Stored("缺省"), "VOL;MACD");
    EXPECT_EQ(names, std::vector<std::string>{"缺省"});
    EXPECT_EQ(lines, (std::vector<std::string>{"VOL", "MACD"}));
    // The flags follow the order of the ids in the loop above: of the seven buttons, only the
    // last, save as, is enabled.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false, false, false, true}));
}

TEST_F(IndicatorCombinations, OnlyIndicatorsAreShownAndSavedBack)
{
    WritePrivateProfileString(kFavoriteSection, "缺省", "VOL;MACD", profile.c_str());
    // The middle name has no formula in the map. It is left out of the list, and the first save
    // then drops it from the profile too, leaving "MA;KDJ".
    WritePrivateProfileString(kFavoriteSection, "趋势", "MA;不存在;KDJ", profile.c_str());
    std::vector<std::string> lines, afterMove;
    // Both flags start opposite to what is expected, so a step that never ran fails the test.
    bool upEnabled = true, downEnabled = false;
    RunSheet(kCombinationsKey, [&](CSystemSetProSheet& sheet) {
        auto& page = *static_cast<CTechUnionDlg*>(sheet.GetActivePage());
        Choose(page, "趋势");
        lines = UnionLines(page.m_indicators);
        // The first line is picked: it cannot move up, but it can move down past KDJ.
        page.m_indicators.SetCurSel(0);
        sheettest::Notify(page, IDC_COMBINATION_LIST, LBN_SELCHANGE);
        upEnabled = Enabled(page, IDC_COMBINATION_UP);
        downEnabled = Enabled(page, IDC_COMBINATION_DOWN);
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "indicator-combinations.png");
        sheettest::Notify(page, IDC_COMBINATION_SAVE, BN_CLICKED);
        // Checked inside the step because OK later overwrites the entry with the moved order,
        // "KDJ;MA".
        EXPECT_EQ(Stored("趋势"), "MA;KDJ");
        sheettest::Notify(page, IDC_COMBINATION_DOWN, BN_CLICKED);
        afterMove = UnionLines(page.m_indicators);
    });  // OK saves the moved list
    EXPECT_EQ(lines, (std::vector<std::string>{"MA-均线", "KDJ"}));
    EXPECT_FALSE(upEnabled);
    EXPECT_TRUE(downEnabled);
    EXPECT_EQ(afterMove, (std::vector<std::string>{"KDJ", "MA-均线"}));
    EXPECT_EQ(Stored("趋势"), "KDJ;MA");
}

TEST_F(IndicatorCombinations, SaveAsAsksAgainForTheDefaultNameAndAddTakesThePickedIndicator)
{
    // RecordedServices does not fill this slot, so the test does; the fixture's recorder clears it
    // again when it is destroyed.
    SettingsSheetServices::Get().pickFormula = [this](uint32_t kinds) {
        EXPECT_EQ(kinds, 0x0801u);
        return formulas["KDJ"];
    };
    // The first answer is refused as a name, the recorder answers the message box with Yes, and
    // the second prompt takes the other answer. That gives two equal prompts and one box.
    services.answers = {"缺省", "新组"};
    dialogtest::MessageBoxRecorder boxes(IDYES);
    std::vector<std::string> lines;
    RunSheet(kCombinationsKey, [&](CSystemSetProSheet& sheet) {
        auto& page = *static_cast<CTechUnionDlg*>(sheet.GetActivePage());
        sheettest::Notify(page, IDC_COMBINATION_SAVE_AS, BN_CLICKED);
        // Adding works here because saving under the new name has made that combination current;
        // the default one has its add button disabled.
        sheettest::Notify(page, IDC_COMBINATION_ADD, BN_CLICKED);
        lines = UnionLines(page.m_indicators);
    }, IDCANCEL);
    EXPECT_EQ(services.prompts, (std::vector<std::string>{"指标组合另存为...|指标组合名称：", "指标组合另存为...|指标组合名称："}));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"不能使用:缺省 作为指标组合名!\n要重新输入吗？"});
    EXPECT_EQ(lines, (std::vector<std::string>{"VOL", "MACD", "KDJ"}));
    // The sheet was closed with Cancel, yet the new combination includes the added KDJ, so its
    // storage does not depend on OK. The default entry stays as it was.
    EXPECT_EQ(Stored("新组"), "VOL;MACD;KDJ");
    EXPECT_EQ(Stored("缺省"), "VOL;MACD");
}

TEST_F(IndicatorCombinations, DeletingAsksAndSelectsTheEntryBefore)
{
    WritePrivateProfileString(kFavoriteSection, "甲", "MA", profile.c_str());
    WritePrivateProfileString(kFavoriteSection, "缺省", "VOL;MACD", profile.c_str());
    dialogtest::MessageBoxRecorder boxes(IDYES);
    std::string shown;
    RunSheet(kCombinationsKey, [&](CSystemSetProSheet& sheet) {
        auto& page = *static_cast<CTechUnionDlg*>(sheet.GetActivePage());
        // The deleted entry is the first, with none before it, so the selection lands on the
        // default, which is now the only one left.
        sheettest::Notify(page, IDC_COMBINATION_DELETE, BN_CLICKED);  // 甲, the first
        page.m_names.GetWindowText(shown);
        sheettest::Notify(page, IDC_COMBINATION_DELETE, BN_CLICKED);  // 缺省 stays
    }, IDCANCEL);
    // The first text is a question that the recorder answers with Yes; the second only reports the
    // refusal, and the default remains.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"你确定要删除命名为：“甲”的指标组合图？", "“缺省”组合图不能删除!"}));
    EXPECT_EQ(Stored("甲"), "?");
    EXPECT_EQ(shown, "缺省");
}

}  // namespace
