// Linked analysis: the share triples file, the column file, columns from the
// header menu, sorting and offering a row's shares.
#include "AlarmTestSupport.h"

#include <DlgUniteAnalysis.h>
#include <ExchangeRecords.h>
#include <FieldGroups.h>
#include <FormixState.h>
#include <RegisteredMessages.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

#include "FrameTestSupport.h"
#include "GuiTestSupport.h"

using namespace alarm_test;

namespace {

// Section 2 has an empty A-Type and ends the reading, so section 3 is never reached although it is
// complete. Section 1 names just an H share, and the spaces before 600000 must not end up in the
// code.
constexpr char kTriples[] =
    "[0]\nA-Type=4353\nA-Code=  600000\nB-Type=4354\nB-Code=900901\nH-Type=4609\nH-Code=00998\n"
    "[1]\nH-Type=4609\nH-Code=00939\n"
    "[2]\nA-Type=\nA-Code=600001\n"
    "[3]\nA-Type=4353\nA-Code=600036\n";

// Gives the window its own folder with a triples file and a host that knows four stocks. What a
// row offers arrives in two places: the drag data sender records code strings in offered, the
// host's answer function records stock pointers in further.
class LinkedAnalysis : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = kx::GetProgramFolder() + "linked-analysis-test/";
        ::CreateDirectory(folder.c_str());
        // The column file is written by the window itself, so one from an earlier test would bring
        // its columns along.
        kx::DeleteFilePath(folder + "UniteAnalyseColName.def");
        ASSERT_TRUE(kx::ReplaceFileAtomically(folder + "UniteAnalyseStock.ini", kTriples));
        // The returned pointers are kept because the offer test compares stocks by identity, not
        // by code.
        a = host.AddStock("600000", 4353, "蒲帆银行");
        b = host.AddStock("900901", 4354, "云赛B股");
        h = host.AddStock("00998", 4609, "众信银行");
        h2 = host.AddStock("00939", 4609, "江山银行");
        host.answer = [this](WPARAM code, LPARAM argument) -> LRESULT {
            if (code == CDlgUniteAnalysis::kFurtherStock)
                further.push_back(reinterpret_cast<const StockCodeInfo*>(argument));
            return 0;
        };
        SetCompileDragDataSender([this](WPARAM, LPARAM argument) {
            offered.push_back(reinterpret_cast<const DragDataRecord*>(argument)->stock.GetCodeString());
            return LRESULT(0);
        });
    }
    void TearDown() override
    {
        if (window && ::IsWindow(window->m_hWnd))
            window->DestroyWindow();  // deletes the object
        // The sender captured this fixture, so it must not stay installed once the fixture is
        // gone.
        SetCompileDragDataSender(nullptr);
    }
    void Open() { window = new CDlgUniteAnalysis(nullptr, folder); }
    // Works as the header menu does: the message first tells the window which column was hit, then
    // the chosen field is applied at that place. The order matters, because ChooseDataItem takes
    // no position of its own.
    void Column(int at, UINT id, const std::string& name)
    {
        window->SendMessage(g_msgCompileData, CDlgUniteAnalysis::kAnswerColumn, at);
        window->ChooseDataItem(id, name);
    }
    // Reads one column from top to bottom as displayed, so the result also shows the sort order.
    std::vector<std::string> Cells(int column)
    {
        auto& list = *static_cast<CListCtrl*>(window->GetDlgItem(CDlgUniteAnalysis::kList));
        std::vector<std::string> cells;
        for (int row = 0; row < list.GetItemCount(); ++row)
            cells.push_back(list.GetItemText(row, column));
        return cells;
    }

    FakeAlarmHost host;
    const StockCodeInfo *a = nullptr, *b = nullptr, *h = nullptr, *h2 = nullptr;
    std::string folder;
    CDlgUniteAnalysis* window = nullptr;
    std::vector<std::string> offered;
    std::vector<const StockCodeInfo*> further;
    KxCommonDialogHookScope boxes{[](KxCommonDialogRequest&) { return IDOK; }};
};

}  // namespace

TEST(LinkedAnalysisFiles, TriplesStopAtTheFirstEmptySection)
{
    const std::string path = kx::GetProgramFolder() + "UniteTriplesTest.ini";
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, kTriples));
    const std::vector<UniteShareCodes> triples = ReadUniteShareCodes(path);
    ASSERT_EQ(triples.size(), 2u);
    EXPECT_EQ(triples[0].codes[0].marketType, 4353);
    EXPECT_EQ(triples[0].codes[0].GetCodeString(), "600000");
    // The flags stand in the order A, B, H, the same order as codes, which is why the H share is
    // read at index 2 below.
    EXPECT_EQ(triples[1].defined, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(triples[1].codes[2].GetCodeString(), "00939");
    kx::DeleteFilePath(path);
}

TEST_F(LinkedAnalysis, ColumnsFromTheMenuAndTheirFileAcrossAReopen)
{
    Open();
    EXPECT_EQ(window->RowCount(), 2u);
    EXPECT_TRUE(Cells(0).empty());  // no column: no rows shown

    // Position -1 means no column was hit. Positions 1 and 5 lie beyond the last column at the
    // time they are used, so those fields are appended and the order becomes A code, H name, B
    // name.
    Column(-1, 11223, "A股代码");
    Column(1, 11252, "H股名称");  // right of the last column: appended
    Column(5, 11238, "B股名称");
    // The second triple has no A share, so its cell is empty rather than the row being left out.
    EXPECT_EQ(Cells(0), (std::vector<std::string>{"600000", ""}));
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"众信银行", "江山银行"}));
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"云赛B股", ""}));
    Column(2, 11225, "B股现价");  // over a column: replaced; quote fields stay empty
    ASSERT_EQ(window->Columns().size(), 3u);
    EXPECT_EQ(window->Columns()[2].name, "B股现价");
    EXPECT_EQ(Cells(2), (std::vector<std::string>{"", ""}));

    window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Closing deletes the window object, so the pointer is cleared before TearDown or a reopen
    // could use it.
    window = nullptr;
    Open();
    ASSERT_EQ(window->Columns().size(), 3u);
    // The new window object knows the columns from the file alone, with both the field id and the
    // title restored.
    EXPECT_EQ(window->Columns()[1].id, 11252);
    EXPECT_EQ(window->Columns()[1].name, "H股名称");

    // Removal goes through the same choice as a field, with a special id and no name. The H name
    // column then moves from index 1 to 0.
    Column(0, CDlgUniteAnalysis::kRemoveColumn, {});
    EXPECT_EQ(window->Columns().size(), 2u);
    EXPECT_EQ(Cells(0), (std::vector<std::string>{"众信银行", "江山银行"}));
}

TEST_F(LinkedAnalysis, SortingTogglesAndARowOffersItsSharesHBeforeB)
{
    Open();
    Column(-1, 11252, "H股名称");
    // The first sort on a column is descending and the second one on the same column ascending.
    window->SortByColumn(0);
    EXPECT_EQ(Cells(0), (std::vector<std::string>{"众信银行", "江山银行"}));  // descending: D6D0 after BDA8
    window->SortByColumn(0);
    EXPECT_EQ(Cells(0), (std::vector<std::string>{"江山银行", "众信银行"}));

    // The row number counts in displayed order: after the second sort, row 1 is 众信银行, though its
    // triple comes first in the file. The A share goes out as drag data, and the other two follow
    // through the host as H, then B.
    window->OfferRow(1);
    EXPECT_EQ(offered, std::vector<std::string>{"600000"});
    EXPECT_EQ(further, (std::vector<const StockCodeInfo*>{h, b}));
    // This triple has no A share, so its H share takes the first place and goes out as drag data.
    window->OfferRow(0);
    EXPECT_EQ(offered.back(), "00939");
}

TEST_F(LinkedAnalysis, TheListHeadersMenuAddsTheChosenField)
{
    ReportFieldGroupMap groups{{"联动分析", {{CDlgUniteAnalysis::kRemoveColumn, "删除本列"}, {11223, "A股代码"}}}};
    Formix().host.fieldGroups = &groups;
    // Works as a scope guard: groups is a local, so the shared pointer to it must be cleared on
    // every way out, including a failed ASSERT. Being declared after groups, the guard runs before
    // groups is destroyed.
    const std::unique_ptr<ReportFieldGroupMap, void (*)(ReportFieldGroupMap*)> lent(
        &groups, [](ReportFieldGroupMap*) { Formix().host.fieldGroups = nullptr; });
    Open();
    window->ShowWindow(SW_SHOW);  // as the program shows it
    Column(-1, 11252, "H股名称");

    // Right of the last title: the field chosen in the "A股" sub-menu is appended.
    auto& list = *static_cast<CListCtrl*>(window->GetDlgItem(CDlgUniteAnalysis::kList));
    CRect title;
    ASSERT_TRUE(list.GetHeaderCtrl()->GetItemRect(0, &title));
    // The point lies 20 pixels past the only title. It is computed in header coordinates and taken
    // through screen coordinates into those of the list, because the click below is sent to the
    // list window.
    CPoint right(title.right + 20, title.CenterPoint().y);
    list.GetHeaderCtrl()->ClientToScreen(&right);
    list.ScreenToClient(&right);
    // Must be set up before the click, so that the keys are ready when the menu opens. They move
    // down to the sub-menu, open it and take its first entry.
    kxframetest::WhenPopupOpens(
        [](QMenu*) { kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}); });
    kxtest::Click(list.m_hWnd, right, MK_RBUTTON);
    KxPumpMessagesFor(20);  // the chosen command is posted
    ASSERT_EQ(window->Columns().size(), 2u);
    EXPECT_EQ(window->Columns()[1].id, 11223);
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"600000", ""}));
}
