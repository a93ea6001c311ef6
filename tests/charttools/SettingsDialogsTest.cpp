// The small settings dialogs of the chart tools: the multi-period length,
// the Gann parameters, the line style and state pages, the colour item's
// line style, the cost-distribution day lists and the drawn lines list.
#include "ChartToolTestSupport.h"

#include <ChartToolServices.h>
#include <DialogTestSupport.h>
#include <DlgSetLineStyle.h>
#include <DrawLinesListDlg.h>
#include <GannParamDlgs.h>
#include <InputMultiPeriod.h>
#include <KxMinuteFigure.h>
#include <KxPropertySheetBase.h>
#include <LinePropertyPages.h>
#include <MoveCostDlg.h>
#include <MoveCostSettings.h>
#include <ApplicationProfile.h>
#include <SharedRecords.h>

#include <kxplat/Button.h>
#include <kxplat/ComboBox.h>
#include <kxplat/ListBox.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace charttest;

namespace {

std::vector<std::string> ListTexts(CListBox& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* item = reinterpret_cast<const SettingsItem*>(list.GetItemData(i));
        texts.push_back(item ? item->strText : std::string());
    }
    return texts;
}

void Click(CWnd& dialog, UINT id) { dialog.SendMessage(WM_COMMAND, id, 0); }

}  // namespace

// ---------------------------------------------------------------- period input

TEST(MultiPeriodInput, OpensWithDefaultsAndTheCheckBoxBringsBackStoredNumbers)
{
    UseEmptyProfile();
    CInputMultiPeriod dialog;
    std::vector<std::string> seen;
    RunModal(dialog, [&] {
        seen.push_back(Text(dialog, 10036) + Text(dialog, 10354));
        dialog.CheckDlgButton(10353, BST_CHECKED);
        Click(dialog, 10353);
        seen.push_back(Text(dialog, 10036) + Text(dialog, 10354));
        dialog.SetDlgItemText(10036, "45");
        dialog.CheckDlgButton(10353, BST_UNCHECKED);
        Click(dialog, 10353);
        dialog.CheckDlgButton(10353, BST_CHECKED);
        Click(dialog, 10353);
        seen.push_back(Text(dialog, 10036));
        dialog.SetDlgItemText(10036, "15");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"10日", "3分", "3"})) << "the typed 45 was never stored";
    ApplicationProfile* profile = GetApplicationProfile();
    EXPECT_EQ(profile->GetProfileInt("多日线天数", "多周期类型", -1), 1);
    EXPECT_EQ(profile->GetProfileInt("多日线天数", "多分钟", -1), 15);
    EXPECT_EQ(profile->GetProfileInt("多日线天数", "多日线天数", -1), -1);
}

// ---------------------------------------------------------------- Gann

TEST(GannParams, NumericTextCheck)
{
    const struct {
        const char* text;
        bool decimals;
        bool passes;
    } cases[] = {
        {" 12.5 ", true, true}, {"12.5", false, false}, {"-5", true, true}, {"+3", false, true},
        {"", true, true},       {"1e3", true, false},   {"1,000", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumericText(c.text, c.decimals), c.passes) << c.text;
}

TEST(GannParams, SquareStoresTheMarkedCountAndKeepsAnUnlistedOne)
{
    GannSquareParam param{10.0, 1.0, 8, 1, 0, 1};
    CDlgGannSquareParam first(param);
    int selected = 0;
    RunModal(first, [&] {
        auto* cells = static_cast<CComboBox*>(first.GetDlgItem(10297));
        selected = cells->GetCurSel();
        Click(first, IDOK);
    });
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(param.cellCount, 8) << "an empty count keeps the stored one";

    CDlgGannSquareParam second(param);
    RunModal(second, [&] {
        auto* cells = static_cast<CComboBox*>(second.GetDlgItem(10297));
        cells->SetCurSel(cells->FindStringExact(-1, "25 *"));
        static_cast<CComboBox*>(second.GetDlgItem(10042))->SetCurSel(1);
        Click(second, IDOK);
    });
    EXPECT_EQ(param.cellCount, 25);
    EXPECT_EQ(param.algorithm, 1);
    EXPECT_EQ(param.arrangement, 1);
    EXPECT_EQ(param.showNumbers, 1);
}

TEST(GannParams, ARefusedStepLeavesTheRecordAndTheHexagonTakesANegativePrice)
{
    dialogtest::MessageBoxRecorder boxes;
    GannSquareParam square{10.0, 1.0, 9, 0, 0, 0};
    CDlgGannSquareParam squareDialog(square);
    bool stayedOpen = false;
    RunModal(squareDialog, [&] {
        squareDialog.SetDlgItemText(10295, "20");
        squareDialog.GetDlgItem(10296)->SetWindowText("1e3");
        Click(squareDialog, IDOK);
        stayedOpen = squareDialog.IsWindowVisible();
        Click(squareDialog, IDCANCEL);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"步长输入不合法!"});
    EXPECT_EQ(square.startPrice, 10.0) << "nothing is written before every text passed";

    GannHexagonParam hexagon{1.0, 0.5, 20240105};
    CDlgGannHexagon hexagonDialog(hexagon);
    std::string shown;
    RunModal(hexagonDialog, [&] {
        shown = Text(hexagonDialog, 10036);
        hexagonDialog.SetDlgItemText(10036, "-5");
        Click(hexagonDialog, IDOK);
    });
    EXPECT_EQ(shown, "1.000");
    EXPECT_EQ(hexagon.startPrice, -5.0);
    EXPECT_EQ(hexagon.coefficient, 0.5);
    EXPECT_EQ(hexagon.date, 20240105);
}

TEST(GannParams, PictureOfTheSquareDialog)
{
    GannSquareParam param{12.35, 0.1, 9, 0, 1, 1};
    CDlgGannSquareParam dialog(param);
    RunModal(dialog, [&] {
        const auto picture = dialogtest::SaveWindowPicture(dialog.m_hWnd, "gann-square.png");
        // The values the dialog opened with are written in their fields: start, step and cells.
        for (const int id : {10295, 10296, 10297})
            EXPECT_GT(picture ? dialogtest::DarkPixelsInChild(*picture, dialog.m_hWnd, dialog.GetDlgItem(id)->m_hWnd) : 0,
                      10)
                << id;
        Click(dialog, IDCANCEL);
    });
}

// ---------------------------------------------------------------- line pages

class LinePagesTest : public ::testing::Test {
protected:
    // Runs the sheet with both pages; act runs once it shows.
    void RunSheet(const std::function<void(CKxPropertySheetBase&)>& act)
    {
        CKxPropertySheetBase sheet("属性", nullptr, 0);
        sheet.AddPage(&style);
        sheet.AddPage(&state);
        RunModal(sheet, [&] { act(sheet); });
    }
    CLineStylePage style;
    CLineStatPage state;
};

TEST_F(LinePagesTest, AnUnlistedWidthOpensWithoutSelectionAndOkStaysOpen)
{
    style.m_style = LineStyleRecord{2, 9, 0, RGB(0, 0, 255)};
    int width = 0, colour = -1;
    bool stayedOpen = false;
    RunSheet([&](CKxPropertySheetBase& sheet) {
        width = static_cast<CComboBox*>(style.GetDlgItem(1151))->GetCurSel();
        colour = static_cast<CComboBox*>(style.GetDlgItem(1135))->GetCurSel();
        sheet.SendMessage(WM_COMMAND, IDOK, 0);
        stayedOpen = sheet.m_hWnd && sheet.IsWindowVisible();
        sheet.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(width, -1);
    EXPECT_EQ(colour, 1) << "蓝色 is the second colour";
    EXPECT_TRUE(stayedOpen);
}

TEST_F(LinePagesTest, StateValuesShowWithSixDecimalsAndComeBackPresentFirst)
{
    state.m_values = {5.5, 0, 7, 0};
    std::vector<std::string> shown;
    std::vector<bool> checked;
    bool enabled = false;
    RunSheet([&](CKxPropertySheetBase& sheet) {
        sheet.SetActivePage(1);
        for (UINT i = 0; i < 4; ++i) {
            shown.push_back(Text(state, 1140 + i));
            checked.push_back(state.IsDlgButtonChecked(1125 + i) == BST_CHECKED);
        }
        state.CheckDlgButton(1128, BST_CHECKED);
        ClickControl(state, 1128);
        enabled = state.GetDlgItem(1143)->IsWindowEnabled();
        state.SetDlgItemText(1143, "-3");
        sheet.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"5.500000", "", "7.000000", ""}));
    EXPECT_EQ(checked, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(enabled) << "ticking a value enables its edit";
    EXPECT_EQ(state.m_values[3], 0.0) << "a negative value is absent";
    std::array<double, kLineValueCount> packed{};
    std::copy_if(state.m_values.begin(), state.m_values.end(), packed.begin(), [](double v) { return v > 0; });
    EXPECT_EQ(packed, (std::array<double, kLineValueCount>{5.5, 7}));
}

TEST_F(LinePagesTest, OkReadsWidthPenAndColourAndPicturesOfBothPages)
{
    style.m_style = LineStyleRecord{0, 2, 0, RGB(255, 0, 0)};
    style.m_bTextEnabled = 1;
    style.m_strText = "支撑线";
    state.m_values = {0.382, 0.5, 0.618};
    RunSheet([&](CKxPropertySheetBase& sheet) {
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "line-style.png");
        static_cast<CComboBox*>(style.GetDlgItem(1151))->SetCurSel(3);
        static_cast<CComboBox*>(style.GetDlgItem(1136))->SetCurSel(1);
        static_cast<CComboBox*>(style.GetDlgItem(1135))->SetCurSel(3);
        style.CheckDlgButton(1127, BST_CHECKED);
        sheet.SetActivePage(1);
        dialogtest::SaveWindowPicture(sheet.m_hWnd, "line-state.png");
        sheet.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(style.m_style.widthX, 4);
    EXPECT_EQ(style.m_style.style, 2u) << "the second pen style is the dot";
    EXPECT_EQ(style.m_style.colour, RGB(0, 255, 0));
    EXPECT_EQ(style.m_bExtendRight, 1);
    EXPECT_EQ(style.m_strText, "支撑线");
}

TEST(SetLineStyle, OkWritesTheSelectedPenAndWidthOfTheColourItem)
{
    ColorItem item(78, RGB(0, 0, 128), "报表横线", 0, 1);
    CDlgSetLineStyle dialog(item);
    int shownWidth = -1;
    RunModal(dialog, [&] {
        shownWidth = dialog.Widths().GetCurSel();
        dialog.Widths().SetCurSel(2);
        dialog.PenStyles().SetCurSel(3);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(shownWidth, 0);
    EXPECT_EQ(item.m_value2, 3);
    EXPECT_EQ(item.m_value1, 3) << "the fourth pen style is dash-dot";
}

// ---------------------------------------------------------------- cost distribution

// Triangle spreading and two empty lists.
MoveCostSettings EmptyMoveCostSettings()
{
    MoveCostSettings settings{};
    settings.algorithm = kCostTriangle;
    std::fill(std::begin(settings.before), std::end(settings.before), -1);
    std::fill(std::begin(settings.within), std::end(settings.within), -1);
    return settings;
}

class MoveCostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEmptyProfile();
        GetMoveCostSettings() = EmptyMoveCostSettings();
        saved = ChartToolServices::Get();
        ChartToolServices::Get().promptInputText = [this](const std::string&, const std::string&) {
            const std::string next = answers.empty() ? std::string() : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return next;
        };
    }
    void TearDown() override { ChartToolServices::Get() = saved; }

    std::vector<std::string> answers;
    ChartToolServices saved;
};

TEST_F(MoveCostTest, DaysAreListedInOrderTheEleventhIsRefusedAndTheRecordIsSaved)
{
    dialogtest::MessageBoxRecorder boxes;
    answers = {"20", "5", "10", "10", "0", "abc"};
    CMoveCostDlg dialog;
    std::vector<std::string> rows;
    RunModal(dialog, [&] {
        dialog.Tabs().SetCurSel(CMoveCostDlg::kFire);
        dialog.FillList(CMoveCostDlg::kFire);
        for (int i = 0; i < 6; ++i)
            Click(dialog, 1306);
        rows = ListTexts(dialog.List());
        for (const char* more : {"30", "40", "50", "60", "70", "80", "90", "95"})
            answers.push_back(more);
        for (int i = 0; i < 8; ++i)
            Click(dialog, 1306);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"5天前成本分布", "10天前成本分布", "20天前成本分布"}));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"现在最多只能设置10组数据"});
    const MoveCostSettings& settings = GetMoveCostSettings();
    EXPECT_EQ(settings.beforeCount, 10);
    EXPECT_EQ(settings.before[0], 5);
    EXPECT_EQ(settings.before[9], 90);

    // The saved block: algorithm 1, the fire days at 60, the empty activity
    // list at 100, the counts at 140 and 144.
    std::vector<uint8_t> fixture(148, 0);
    const int32_t one = 1, empty = -1, ten = 10;
    const int32_t fire[] = {5, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    std::memcpy(fixture.data(), &one, 4);
    std::memcpy(fixture.data() + 60, fire, sizeof fire);
    for (int i = 0; i < 10; ++i)
        std::memcpy(fixture.data() + 100 + i * 4, &empty, 4);
    std::memcpy(fixture.data() + 140, &ten, 4);
    std::vector<uint8_t> saved;
    ASSERT_TRUE(GetApplicationProfile()->GetProfileBinary("UserData", "MoveCostData", saved));
    EXPECT_EQ(saved, fixture);
}

TEST_F(MoveCostTest, DeletingTheFirstRowKeepsRowZeroAndTheRadioSavesAtOnce)
{
    GetMoveCostSettings().withinCount = 2;
    GetMoveCostSettings().within[0] = 3;
    GetMoveCostSettings().within[1] = 8;
    CMoveCostDlg dialog;
    std::vector<std::string> rows;
    int selected = -1;
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog.SelectedStyle(), CMoveCostDlg::kActivity);
        dialog.List().SetCurSel(0);
        Click(dialog, 1016);
        rows = ListTexts(dialog.List());
        selected = dialog.List().GetCurSel();
        dialog.CheckRadioButton(1166, 1167, 1166);
        Click(dialog, 1166);
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "cost-distribution.png");
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(rows, std::vector<std::string>{"8天内成本分布"});
    EXPECT_EQ(selected, 0);
    MoveCostSettings& settings = GetMoveCostSettings();
    settings = EmptyMoveCostSettings();
    LoadMoveCostSettings();
    EXPECT_EQ(settings.algorithm, 2);
    EXPECT_EQ(settings.withinCount, 1);
}

// ---------------------------------------------------------------- drawn lines

TEST(DrawLinesList, AFigureWithoutToolsListsNothingAndDeleteDoesNothing)
{
    CKxMinuteFigure figure(CRect(0, 0, 200, 100), CRect(0, 0, 0, 0));
    CDrawLinesListDlg dialog(&figure, nullptr);
    int rows = -1;
    RunModal(dialog, [&] {
        rows = dialog.List().GetCount();
        Click(dialog, 106);
        Click(dialog, 1200);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(figure.Tools().empty());
}
