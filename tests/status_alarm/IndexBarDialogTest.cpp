// The index bar dialog: a seventh index replaces the selected one (or the
// last), codes the line cannot show are refused, and OK through the status
// window writes the table, saves the file and restarts the rotation;
// index-bar-dialog.png.
#include "StatusAlarmTestSupport.h"

#include <BarServices.h>
#include <DialogTestSupport.h>
#include <DlgIndexUserDef.h>
#include <ExchangeRecords.h>
#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <ServerSettings.h>
#include <StatusWnd.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

using namespace alarmtest;

namespace {

// Returns the texts in list order. The order matters because the position of an item decides its
// kind in the table.
std::vector<std::string> ListTexts(CListBox& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        std::string text;
        list.GetText(i, text);
        texts.push_back(text);
    }
    return texts;
}

// Each test starts from a table filled with defaults. The dialog tests edit this table; the test
// through the status window uses the shared one instead.
class IndexBarDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->InitSettingsSchema();
        MakeStockTables();
        // The file of the shared table and the application profile are both removed, so that
        // settings saved by an earlier test cannot reach the next one.
        kx::DeleteFilePath(StatusIndexTable::DefaultPath());
        kx::DeleteFilePath(GetApplicationProfilePath());
        table.FillDefaults();
        // Kept because one test installs callbacks that capture its locals; TearDown puts the old
        // ones back.
        services = GetBarServices();
    }
    void TearDown() override { GetBarServices() = services; }

    // Runs the dialog on the table; act runs once it shows.
    INT_PTR Run(CDlgIndexUserDef& dialog, const std::function<void()>& act)
    {
        // The act runs inside the modal loop and has to close the dialog with OK or Cancel, or
        // DoModal would not return.
        kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); }, act);
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(driver.Acted());
        return result;
    }

    // Has its own file name, apart from the default path that the status window uses.
    StatusIndexTable table{kx::GetProgramFolder() + "IndexDialogTest.dat"};
    BarServices services;
};

}  // namespace

TEST_F(IndexBarDialogTest, ASeventhIndexReplacesTheSelectedOrTheLast)
{
    CDlgIndexUserDef dialog(nullptr, &table);
    std::vector<std::string> full, afterSelected, afterLast;
    Run(dialog, [&] {
        // AddStock works on the current list, so the column is chosen first.
        dialog.SetCurrentList(0);
        // The column starts with one default index, so these five fill it to six.
        for (const auto& [type, code] : std::vector<std::pair<uint16_t, const char*>>{
                 {kShanghaiIndex, "1B0007"}, {kShares, "600000"}, {kShares, "600001"}, {kForex, "EURUSD"},
                 {kShenzhenIndex, "2A02"}})
            dialog.AddStock(Code(type, code));
        full = ListTexts(dialog.ColumnList(0));
        // Item 2 is 600000. The new index does not take its place: the item is removed, those
        // behind it move up, and the new one is appended as item 5.
        dialog.ColumnList(0).SetCurSel(2);
        dialog.AddStock(Code(kShenzhenIndex, "2A01"));
        afterSelected = ListTexts(dialog.ColumnList(0));
        // With nothing selected the last item gives way, which is the 2A01 just added.
        dialog.ColumnList(0).SetCurSel(-1);
        DragDataRecord record;
        record.stock = Code(kShares, "600000");
        // The same path as a stock dropped on the dialog. 600000 left the list in the step before,
        // so it counts as new here and is not merely selected. The record may be a local because
        // SendMessage waits for the handler.
        dialog.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
        afterLast = ListTexts(dialog.ColumnList(0));
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    const std::vector<std::string> six = {"上证指数", "上证180", "蒲帆银行", "邯郸钢铁", "欧元美元", "深证综指"};
    EXPECT_EQ(full, six);
    EXPECT_EQ(afterSelected,
              (std::vector<std::string>{"上证指数", "上证180", "邯郸钢铁", "欧元美元", "深证综指", "深证成指"}));
    EXPECT_EQ(afterLast,
              (std::vector<std::string>{"上证指数", "上证180", "邯郸钢铁", "欧元美元", "深证综指", "蒲帆银行"}));
    // Item i of a list goes to kind i of its column.
    EXPECT_EQ(table.Entry(0, 5).stock.code.GetCodeString(), "600000");
    // 600001 was added as item 3 and moved up to 2 when 600000 was removed.
    EXPECT_EQ(table.Entry(0, 2).stock.code.GetCodeString(), "600001");
    // OK writes the other columns too; this one still holds just its default, and the entry after
    // it is empty.
    EXPECT_EQ(table.Entry(1, 0).stock.code.GetCodeString(), "2A01");
    EXPECT_TRUE(table.Entry(1, 1).IsEmpty());
}

TEST_F(IndexBarDialogTest, CodesTheLineCannotShowAreRefusedAndKnownOnesOnlySelected)
{
    dialogtest::MessageBoxRecorder boxes;
    CDlgIndexUserDef dialog(nullptr, &table);
    std::vector<std::string> texts;
    int selected = -1;
    Run(dialog, [&] {
        dialog.SetCurrentList(1);
        // This one gives the message and adds nothing.
        dialog.AddStock(Code(kBlockMarket, "880001"));
        // 2A01 is the default of this column already, so it gets selected without a second row or
        // a message. That is why just one message is expected.
        dialog.AddStock(Code(kShenzhenIndex, "2A01"));
        texts = ListTexts(dialog.ColumnList(1));
        selected = dialog.ColumnList(1).GetCurSel();
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "不是有效的代码，请重新选择！");
    EXPECT_EQ(texts, std::vector<std::string>{"深证成指"});
    EXPECT_EQ(selected, 0);
}

TEST_F(IndexBarDialogTest, OkThroughTheStatusWindowSavesAndRestartsTheRotation)
{
    // The status window asks for the dialog through this callback, handing over its table and the
    // interval in seconds. The callback edits that very table, so changes made by OK are seen by
    // the window.
    GetBarServices().editStatusIndexes = [](CWnd* parent, int* seconds, StatusIndexTable& edited) {
        CDlgIndexUserDef dialog(parent, &edited);
        dialog.m_pSeconds = seconds;
        dialog.m_showThird = edited.m_showThird;
        dialog.m_showFourth = edited.m_showFourth;
        kxtest::ModalLoopDriver driver([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); }, [&] {
            // The interval arrives in seconds and is stored in milliseconds: the 3 entered next
            // becomes 3000.
            EXPECT_EQ(dialog.GetDlgItemInt(10036), 5u);
            dialog.SetDlgItemInt(10036, 3);
            dialog.CheckDlgButton(33405, BST_CHECKED);
            dialog.SetCurrentList(2);
            dialog.AddStock(Code(kShares, "600000"));
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        });
        // The result goes back to the status window, which saves and restarts after OK.
        return dialog.DoModal();
    };
    int requests = 0;
    // Captures a local by reference, so the status window is destroyed before the test ends.
    GetBarServices().sendStatusIndexRequests = [&] { ++requests; };
    kxtest::LoggingWnd frame;
    frame.CreateAt(CRect(0, 0, 900, 24));
    auto status = std::make_unique<CStatusWnd>(1);
    ASSERT_TRUE(status->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 24), &frame, 1001));
    status->Layout(0);
    StatusIndexTablePointer()->FillDefaults();  // as the subscription does
    status->SendStatusIndexRequests();
    kxtest::CaptureWindow(status->m_hWnd);  // the paint measures the index line
    // The requests sent while setting up are dropped; the single one expected later belongs to the
    // edit.
    requests = 0;
    // A kind other than the starting value, so that -1 afterwards shows the rotation was really
    // reset.
    StatusIndexTablePointer()->m_currentKind = 2;
    const CRect index = status->IndexArea();
    // The right click runs the whole dialog: the callback's driver fills it in and presses OK
    // before the checks below are reached.
    kxtest::Click(status->m_hWnd, CPoint(index.left + 5, index.CenterPoint().y), MK_RBUTTON);

    const StatusIndexTable& edited = *StatusIndexTablePointer();
    EXPECT_EQ(edited.m_interval, 3000);
    EXPECT_EQ(edited.m_currentKind, -1) << "the next tick shows the first kind";
    EXPECT_EQ(edited.m_showFourth, 1);
    EXPECT_EQ(edited.Entry(2, 1).stock.code.GetCodeString(), "600000");
    EXPECT_EQ(requests, 1);
    // A table built without a path loads the default file, so it shows what was saved and not what
    // is in memory.
    StatusIndexTable saved;
    EXPECT_EQ(saved.m_interval, 3000);
    EXPECT_EQ(saved.m_showFourth, 1);
    EXPECT_EQ(saved.Entry(2, 1).stock.code.GetCodeString(), "600000");
    // Sends the tick directly instead of waiting for the timer: the kind moves from -1 to 0.
    status->SendMessage(WM_TIMER, CStatusWnd::kRotationTimer, 0);
    EXPECT_EQ(StatusIndexTablePointer()->m_currentKind, 0);
    status->DestroyWindow();
    status.reset();
    frame.DestroyWindow();
}

TEST_F(IndexBarDialogTest, PictureOfTheDialog)
{
    // A second index in the first three columns; the fourth is pictured with its default alone.
    table.Entry(0, 1).stock.CopyFrom(Stock(kShanghaiIndex, "1B0007"));
    table.Entry(1, 1).stock.CopyFrom(Stock(kShenzhenIndex, "2A02"));
    table.Entry(2, 1).stock.CopyFrom(Stock(kShares, "600000"));
    int seconds = 5;
    CDlgIndexUserDef dialog(nullptr, &table);
    dialog.m_pSeconds = &seconds;
    dialog.m_showThird = 1;
    Run(dialog, [&] {
        // The selected row supplies the coloured pixels for the check of column 0.
        dialog.ColumnList(0).SetCurSel(1);
        const auto picture = dialogtest::SaveWindowPicture(dialog.m_hWnd, "index-bar-dialog.png");
        const auto list = [&](int column) { return dialog.ColumnList(column).m_hWnd; };
        // Without a picture the count is 0 and the check fails, rather than reading through a null
        // pointer.
        EXPECT_GT(picture ? dialogtest::ColouredPixelsInChild(*picture, dialog.m_hWnd, list(0)) : 0, 300)
            << "the chosen entry";
        for (int column = 0; column < 4; ++column)
            EXPECT_GT(picture ? dialogtest::DarkPixelsInChild(*picture, dialog.m_hWnd, list(column)) : 0, 20)
                << "the indices of column " << column;
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
}
