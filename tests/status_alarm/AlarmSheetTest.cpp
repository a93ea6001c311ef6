// The alarm settings sheet: a field that fails the number check changes
// nothing and keeps the sheet open, the stock page adds, refuses and edits
// watched stocks, and the break-price dialog refuses negative prices;
// alarm-conditions.png, alarm-stocks.png and alarm-break-price.png.
#include "StatusAlarmTestSupport.h"

#include <AlarmFlags.h>
#include <AlarmResources.h>
#include <BarServices.h>
#include <DialogTestSupport.h>
#include <HQAlarmSetSheet.h>
#include <ModalLoopDriver.h>
#include <PublicData.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

using namespace alarmtest;

namespace {

// Each test gets an engine on its own file, holding 600000 with break prices 10.50 and 9.50. The
// sheet edits this engine directly, so the tests read the outcome from the engine, the file or
// both.
class AlarmSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->InitSettingsSchema();
        MakeStockTables();
        // Deleted before the engine is built, because the constructor loads whatever the file
        // holds.
        kx::DeleteFilePath(path);
        AlarmPopUpFlag() = 0;
        engine = std::make_unique<CQuoteAlarmManager>(path);
        engine->m_entries.push_back(QuoteAlarmEntry::Make(Code(kShares, "600000"), 10.0, 0.05));
        services = GetBarServices();
    }
    void TearDown() override { GetBarServices() = services; }

    // Runs the sheet; act runs once it shows, on the page of the index.
    INT_PTR RunSheet(int page, const std::function<void(CHQAlarmSetSheet&)>& act)
    {
        CHQAlarmSetSheet sheet("预警设置", nullptr, 0, engine.get());
        // DoModal blocks, so the work is handed to a driver that runs it inside the modal loop
        // once the sheet is visible. The act must end the sheet with OK or Cancel, or DoModal does
        // not return.
        kxtest::ModalLoopDriver driver([&] { return sheet.m_hWnd && sheet.IsWindowVisible(); }, [&] {
            sheet.SetActivePage(page);
            act(sheet);
        });
        const INT_PTR result = sheet.DoModal();
        // The checks inside act count for nothing if it was not run, so that is a failure of its
        // own.
        EXPECT_TRUE(driver.Acted());
        return result;
    }
    // Sends the command a button click would give its parent. It is handled before this returns,
    // so the result can be checked on the next line.
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    const std::string path = kx::GetProgramFolder() + "HqAlarmSheet.Dat";
    std::unique_ptr<CQuoteAlarmManager> engine;
    BarServices services;
};

}  // namespace

TEST_F(AlarmSheetTest, AnInvalidFieldChangesNothingAndKeepsTheSheetOpen)
{
    dialogtest::MessageBoxRecorder boxes;
    bool stillOpen = false;
    RunSheet(0, [&](CHQAlarmSetSheet& sheet) {
        CHQAlarmSetPageCon& page = sheet.m_pageCon;
        // A valid change beside the invalid field: if the page stored its fields one by one, this
        // kind would show up in m_enabledKinds.
        page.CheckDlgButton(10133, BST_CHECKED);  // 停板 on, which must not be stored
        // Two decimal points make the text fail the number check.
        page.SetDlgItemText(10171, "5.5.1");
        Press(sheet, IDOK);
        // Asked before the Cancel below, which closes the sheet in either case.
        stillOpen = sheet.ContinueModal() != FALSE;  // under load it may not be shown yet
        sheet.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "请输入正确的涨幅数据");
    EXPECT_EQ(boxes.titles[0], "提示");
    EXPECT_EQ(engine->m_enabledKinds, CQuoteAlarmManager::kDefaultKinds);
    EXPECT_DOUBLE_EQ(engine->m_thresholds.rise, 5.0);
    // A length of -1 means there is no file, so the refused OK did not save. The engine is still
    // alive, and its own save on destruction has not happened yet.
    EXPECT_EQ(kx::GetFileLength(path), -1);
}

TEST_F(AlarmSheetTest, ValidFieldsReachTheEngineAndTheFile)
{
    dialogtest::MessageBoxRecorder boxes;
    const INT_PTR result = RunSheet(0, [&](CHQAlarmSetSheet& sheet) {
        CHQAlarmSetPageCon& page = sheet.m_pageCon;
        // Surrounding blanks are dropped and a negative ratio is accepted, giving -3.0.
        page.SetDlgItemText(10171, " -3 ");
        // An empty field counts as zero, not as an error.
        page.SetDlgItemText(10174, "");
        page.CheckDlgButton(10136, BST_UNCHECKED);
        page.SetDlgItemText(10173, "nonsense");  // not ticked: not read
        Press(sheet, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_DOUBLE_EQ(engine->m_thresholds.rise, -3.0);
    EXPECT_DOUBLE_EQ(engine->m_thresholds.orderRatio, 0.0);
    // The unticked row kept its default of 5.0, although its field held text that would have been
    // refused.
    EXPECT_DOUBLE_EQ(engine->m_thresholds.volumeRatio, 5.0);
    EXPECT_EQ(engine->m_enabledKinds, CQuoteAlarmManager::kDefaultKinds & ~kAlarmVolumeRatio);
    // Read while the first engine still lives, so the value must have been saved by OK and not by
    // the destructor.
    CQuoteAlarmManager reloaded(path);
    EXPECT_DOUBLE_EQ(reloaded.m_thresholds.rise, -3.0);
}

TEST_F(AlarmSheetTest, StockPageAddsRefusesAndAppliesTheWatchList)
{
    dialogtest::MessageBoxRecorder boxes;
    std::vector<std::string> row;
    const INT_PTR result = RunSheet(1, [&](CHQAlarmSetSheet& sheet) {
        CHQAlarmSetPageStock& page = sheet.m_pageStock;
        // 600000 is already watched, which gives the first message and no second row.
        page.AddStock(Stock(kShares, "600000"));
        // The first delete removes this selected row; the second finds nothing selected and gives
        // the second message.
        page.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        Press(page, IDC_ALARM_DELETE);
        Press(page, IDC_ALARM_DELETE);
        // Break prices 5 % either side of the previous close of 10.00.
        page.AddStock(Stock(kShares, "600000"));
        // The list is empty after the delete, so 600000 becomes row 0 and the index row 1. At a
        // previous close of 3000 its upper break is 3150.
        page.AddStock(Stock(kShanghaiIndex, "1A0001"));
        for (int column = 0; column < 4; ++column)
            row.push_back(page.List().GetItemText(0, column));
        // CheckDlgButton changes the box without telling the parent, so the click is sent
        // separately.
        page.CheckDlgButton(IDC_ALARM_POPUP, BST_CHECKED);
        Press(page, IDC_ALARM_POPUP);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], "加入股票蒲帆银行(600000)不成功:已经存在!");
    EXPECT_EQ(boxes.texts[1], "请先选择一支股票!");
    EXPECT_EQ(row, (std::vector<std::string>{"600000", "蒲帆银行", "10.500", "9.500"}));
    ASSERT_EQ(engine->m_entries.size(), 2u);
    EXPECT_DOUBLE_EQ(engine->m_entries[1].upperBreak, 3000.0 * 1.05);
    EXPECT_EQ(AlarmPopUpFlag(), 1);
    // Saved as soon as the page applied.
    AlarmPopUpFlag() = 0;
    // The flag was cleared just before, so the 1 seen after loading can only come from the file.
    CQuoteAlarmManager reloaded(path);
    EXPECT_EQ(reloaded.m_entries.size(), 2u);
    EXPECT_EQ(AlarmPopUpFlag(), 1);
}

TEST_F(AlarmSheetTest, ClearingAllThenOkLeavesNoWatchedStock)
{
    dialogtest::MessageBoxRecorder boxes(IDYES);
    RunSheet(1, [&](CHQAlarmSetSheet& sheet) {
        Press(sheet.m_pageStock, IDC_ALARM_CLEAR_STOCKS);
        // With an empty list there is nothing to edit, so the button is disabled at once, before
        // OK.
        EXPECT_FALSE(sheet.m_pageStock.GetDlgItem(IDC_ALARM_EDIT)->IsWindowEnabled());
        // The cleared list reaches the engine through OK.
        Press(sheet, IDOK);
    });
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"真的清空所有股票吗?"});
    EXPECT_TRUE(engine->m_entries.empty());
}

TEST_F(AlarmSheetTest, BreakPriceDialogRefusesNegativeAndTakesEmptyAsZero)
{
    // One entry serves all cases: the refused ones must leave it at 10.5, so the accepted case,
    // which changes it, stands last.
    QuoteAlarmEntry entry = QuoteAlarmEntry::Make(Code(kShares, "600000"), 10.0, 0.05);
    struct Case {
        const char* upper;
        const char* lower;
        const char* message;  // null: accepted
    };
    const Case cases[] = {
        {"-3", "9", "上破价不能小于0,请重新输入!"},
        {"1.2.3", "9", "上破价输入不合法!"},
        {"11", "-1", "下破价不能小于0,请重新输入!"},
        {"", " 9.25", nullptr},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so the texts compared below come from this case alone.
        dialogtest::MessageBoxRecorder boxes;
        CDlgHQAlarmParam dialog(entry);
        bool open = false;
        kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); }, [&] {
            dialog.SetDlgItemText(IDC_ALARM_PARAM_UPPER, c.upper);
            dialog.SetDlgItemText(IDC_ALARM_PARAM_LOWER, c.lower);
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
            // Noted before Cancel is sent. An accepted OK has already closed the dialog, and then
            // no Cancel is needed.
            open = dialog.m_hWnd && dialog.IsWindowVisible();
            if (open)
                dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        dialog.DoModal();
        // A refusal gives exactly one message, keeps the dialog open and leaves the entry alone.
        // Acceptance turns the empty upper field into 0.0 and reads " 9.25" without its blank.
        if (c.message) {
            EXPECT_TRUE(open) << c.upper;
            EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message});
            EXPECT_DOUBLE_EQ(entry.upperBreak, 10.5);
        } else {
            EXPECT_TRUE(boxes.texts.empty());
            EXPECT_DOUBLE_EQ(entry.upperBreak, 0.0);
            EXPECT_DOUBLE_EQ(entry.lowerBreak, 9.25);
        }
    }
}

TEST_F(AlarmSheetTest, PicturesOfThePages)
{
    // A second entry, so that the picture of the stock page has an unselected row beside the
    // selected one.
    engine->m_entries.push_back(QuoteAlarmEntry::Make(Code(kShanghaiIndex, "1A0001"), 3000.0, 0.05));
    // Text, or a selection, inside a control in the picture of its window (0 without a picture).
    const auto textIn = [](const std::unique_ptr<kxtest::TestCanvas>& picture, CWnd& window, CWnd* control) {
        // Returning 0 without a picture makes the comparison fail with its message instead of
        // dereferencing null.
        return picture && control ? dialogtest::DarkPixelsInChild(*picture, window.m_hWnd, control->m_hWnd) : 0;
    };
    const auto selectionIn = [](const std::unique_ptr<kxtest::TestCanvas>& picture, CWnd& window, CWnd* control) {
        return picture && control ? dialogtest::ColouredPixelsInChild(*picture, window.m_hWnd, control->m_hWnd) : 0;
    };
    RunSheet(0, [&](CHQAlarmSetSheet& sheet) {
        const auto conditions = dialogtest::SaveWindowPicture(sheet.m_hWnd, "alarm-conditions.png");
        // The bounds ask only that some text was drawn; they are low so that fonts and smoothing
        // do not matter.
        EXPECT_GT(textIn(conditions, sheet, sheet.m_pageCon.GetDlgItem(int(kAlarmConditionRows[0].edit))), 10)
            << "the rise ratio's value";
        sheet.SetActivePage(1);
        CListCtrl& list = sheet.m_pageStock.List();
        // The selection supplies the coloured pixels that are counted below.
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        const auto stocks = dialogtest::SaveWindowPicture(sheet.m_hWnd, "alarm-stocks.png");
        EXPECT_GT(selectionIn(stocks, sheet, &list), 300) << "the selected row";
        EXPECT_GT(textIn(stocks, sheet, &list), 50) << "the rows' texts";
        CDlgHQAlarmParam dialog(engine->m_entries[0], &sheet);
        // A second modal loop inside that of the sheet. Its driver must cancel the inner dialog
        // first; only then does DoModal return and the sheet get its own Cancel.
        kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); }, [&] {
            const auto prices = dialogtest::SaveWindowPicture(dialog.m_hWnd, "alarm-break-price.png");
            EXPECT_GT(textIn(prices, dialog, dialog.GetDlgItem(IDC_ALARM_PARAM_UPPER)), 10);
            EXPECT_GT(textIn(prices, dialog, dialog.GetDlgItem(IDC_ALARM_PARAM_LOWER)), 10);
            dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        dialog.DoModal();
        sheet.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
}
