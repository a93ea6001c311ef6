// Alarm analysis: filters, the day range, the list's descriptions and the
// export's line forms.
#include "AlarmTestSupport.h"

#include <DlgAlarmAnalysis.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

using namespace alarm_test;

namespace {

// The time packs month, day, hour and minute into decimal digits without a year: 12310930 is 12-31
// 09:30, and 1011000 is 01-01 10:00 with its leading zero gone.
std::unique_ptr<AlarmHit> MakeHit(const std::string& code, const std::string& condition, int32_t time,
                                  std::vector<double> averages, std::string description = "金叉")
{
    auto hit = std::make_unique<AlarmHit>();
    hit->stock = MakeCode(code, 0x1201);
    hit->conditionName = condition;
    hit->time = time;
    hit->averages = std::move(averages);
    hit->description = std::move(description);
    return hit;
}

// The fixture opens the dialog on five fixed hits, and the tests compare Shown() with positions in
// that list. `dialog` is declared after `hits`, so it is destroyed before them.
class AlarmAnalysis : public ::testing::Test {
protected:
    // The hits differ in the number of averages from none to four, and two condition names differ
    // only in case. The order matters, because the tests name the hits by index.
    void SetUp() override
    {
        hits.push_back(MakeHit("600000", "MACD金叉系统", 12310930, {}, "放量\r\n突破"));
        hits.push_back(MakeHit("600036", "放量突破", 1011000, {10.5}));
        hits.push_back(MakeHit("600000", "放量突破", 5011415, {10.5, 11}));
        hits.push_back(MakeHit("000001", "macd金叉系统", 5011416, {1, 2, 3}));
        hits.push_back(MakeHit("000001", "放量突破", 5020000, {1, 2, 3, 4}));
    }
    // The window is destroyed while the dialog object and the hits still exist. The check covers a
    // test that stopped before a window was made.
    void TearDown() override
    {
        if (dialog && ::IsWindow(dialog->m_hWnd))
            dialog->DestroyWindow();
    }
    // A failed ASSERT here leaves only this helper; the calling test would run on.
    void Open(const std::string& condition = {})
    {
        dialog = std::make_unique<CDlgAlarmAnalysis>(hits, nullptr, condition);
        ASSERT_TRUE(dialog->Create(CDlgAlarmAnalysis::IDD, nullptr));
    }
    CComboBox& Combo(UINT id) { return *static_cast<CComboBox*>(dialog->GetDlgItem(id)); }
    // Setting the selection from code sends no CBN_SELCHANGE, so the notification is sent by hand
    // as if the user had chosen the row.
    void Choose(UINT id, int row)
    {
        Combo(id).SetCurSel(row);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(Combo(id).m_hWnd.id));
    }
    // Only moves the two pickers; the filter changes once OnRangeChosen is called. The zero
    // between month and day is the day of the week.
    void SetDays(int fromMonth, int fromDay, int toMonth, int toDay)
    {
        SYSTEMTIME from{2026, WORD(fromMonth), 0, WORD(fromDay), 0, 0, 0, 0};
        SYSTEMTIME to{2026, WORD(toMonth), 0, WORD(toDay), 0, 0, 0, 0};
        static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CDlgAlarmAnalysis::kFrom))->SetTime(&from);
        static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CDlgAlarmAnalysis::kTo))->SetTime(&to);
    }

    AlarmHitList hits;
    std::unique_ptr<CDlgAlarmAnalysis> dialog;
};

}  // namespace

// The condition given on opening neither filters the list nor shows in its combo until a combo
// changes. The combo keeps the two spellings of one name as separate rows, while the filter
// matches both.
TEST_F(AlarmAnalysis, OpenedForAConditionListsAllHitsUntilAComboChanges)
{
    Open("MACD金叉系统");
    EXPECT_EQ(dialog->Shown(), (std::vector<size_t>{0, 1, 2, 3, 4}));
    std::string shown;
    Combo(CDlgAlarmAnalysis::kConditions).GetLBText(Combo(CDlgAlarmAnalysis::kConditions).GetCurSel(), shown);
    EXPECT_EQ(shown, "所有条件");
    EXPECT_EQ(Combo(CDlgAlarmAnalysis::kConditions).GetCount(), 4);  // all, and three names in hit order
    EXPECT_EQ(Combo(CDlgAlarmAnalysis::kStocks).GetCount(), 4);

    Choose(CDlgAlarmAnalysis::kStocks, 0);  // the given condition now filters, case ignored
    EXPECT_EQ(dialog->Shown(), (std::vector<size_t>{0, 3}));
    // Hit 4 has the same stock but another condition, so both filters together leave hit 3.
    Choose(CDlgAlarmAnalysis::kStocks, 3);  // "000001"
    EXPECT_EQ(dialog->Shown(), std::vector<size_t>{3});

    auto& list = *static_cast<CListCtrl*>(dialog->GetDlgItem(CDlgAlarmAnalysis::kList));
    // Both combos go back to their first row, so that list rows equal hit indices again for the
    // checks below.
    Choose(CDlgAlarmAnalysis::kConditions, 0);
    Choose(CDlgAlarmAnalysis::kStocks, 0);
    // The list shows a line break inside a description as " ;", which keeps the text on one row.
    EXPECT_EQ(list.GetItemText(0, 6), "放量 ;突破");
    EXPECT_EQ(list.GetItemText(0, 2), "12-31 09:30");
    EXPECT_EQ(list.GetItemText(4, 5), "3.00");
}

// The bounds use the packed form of the hit times. 1 May runs from 5010000 to 5012359, so one day
// in both pickers covers it from 00:00 to 23:59.
TEST_F(AlarmAnalysis, DayRangesCompareMonthAndDayOnly)
{
    Open();
    SetDays(5, 1, 5, 1);  // the same day in both pickers
    dialog->OnRangeChosen(false);
    EXPECT_EQ(dialog->RangeFrom(), 5010000);
    EXPECT_EQ(dialog->RangeTo(), 5012359);
    EXPECT_EQ(dialog->Shown(), (std::vector<size_t>{2, 3}));

    // From 5030000 to 5022359 would be an empty range, so the earlier bounds and rows remain.
    SetDays(5, 3, 5, 2);  // reversed: refused, the bounds stay
    dialog->OnRangeChosen(false);
    EXPECT_EQ(dialog->RangeFrom(), 5010000);
    EXPECT_EQ(dialog->Shown(), (std::vector<size_t>{2, 3}));

    // The range 1010000 to 5012359 takes in 1011000, 5011415 and 5011416. It leaves out 5020000
    // and 12310930.
    SetDays(1, 1, 5, 1);  // 31 December is after 1 January whatever the years
    dialog->OnRangeChosen(false);
    EXPECT_EQ(dialog->Shown(), (std::vector<size_t>{1, 2, 3}));
}

// With one to three averages the missing ones stay blank; with four, the average columns are as
// empty as with none. In each form eight tabs stand between time and description, so the last
// column keeps its place. Unlike the list, the export keeps a line break in the description.
TEST(AlarmAnalysisExport, OneLineFormPerNumberOfAverages)
{
    AlarmHitList hits;
    hits.push_back(MakeHit("600000", "A", 12310930, {}, "放量\r\n突破"));
    hits.push_back(MakeHit("600036", "B", 1011000, {10.5}));
    hits.push_back(MakeHit("600000", "B", 5011415, {10.5, 11}));
    hits.push_back(MakeHit("000001", "A", 5011416, {1, 2, 3}));
    hits.push_back(MakeHit("000001", "B", 5020000, {1, 2, 3, 4}));
    // Holds plain pointers into `hits`, which must outlive it.
    std::vector<const AlarmHit*> listed;
    for (const auto& hit : hits)
        listed.push_back(hit.get());
    EXPECT_EQ(FormatAlarmExport(listed),
              "股票代码\t预警名称\t预警时间(月-日 时:分)\t五日平均\t十日平均\t二十日平均\t预警描述\r\n"
              "600000\t\tA\t12-31 09:30\t\t\t\t\t\t\t\t放量\r\n突破\r\n"
              "600036\t\tB\t01-01 10:00\t\t10.50\t\t\t\t\t\t金叉\r\n"
              "600000\t\tB\t05-01 14:15\t\t10.50\t\t11.00\t\t\t\t金叉\r\n"
              "000001\t\tA\t05-01 14:16\t\t1.00\t\t2.00\t\t3.00\t\t金叉\r\n"
              "000001\t\tB\t05-02 00:00\t\t\t\t\t\t\t\t金叉\r\n");
}
