// The replay player and the future projection over a real K-line pane of a
// chart page: the page's object list gives the panes and their series.
#include "ChartToolTestSupport.h"

#include <KLineTestSupport.h>

#include <ChartTestPage.h>
#include <FutureDlg.h>
#include <KLineDateStep.h>
#include <ReplayDlg.h>

#include <kxplat/ComboBox.h>

#include <gtest/gtest.h>

#include <memory>

using namespace charttest;

namespace {

// Builds one chart page with a single K-line pane over 120 generated bars. Pane and series point
// at each other, and the page's list holds a plain pointer to the pane, so the order of setup and
// teardown matters.
class KLinePaneToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeStockTables();
        SetKLineIndicatorFactory(&MakeIndicator);
        page = std::make_unique<kxtest::ChartTestPage>(900, 500);
        main = std::make_unique<OverlayStock>(&cut, 0, nullptr);
        main->code = Code(kShanghaiA, "600000");
        cut.mainStock = main.get();
        kxklinetest::LoadBars(*main, kxklinetest::GenerateBars(120, 10500));
        pane = std::make_unique<CDrawTechKLine>(RECT{0, 0, 802, 414}, main.get(), "MA", 11, nullptr, nullptr);
        pane->SetKind(kPaneBarAxis | kPaneNoAxisFlags);
        pane->SetView(page.get());
        pane->SetDataList(main.get());
        main->figure = pane.get();
        pane->SetDataCount(main->count);
        page->GetObjectList().push_back(pane.get());
    }
    void TearDown() override
    {
        // The list does not own the pane, so it is emptied before the pane is destroyed.
        page->GetObjectList().clear();
        pane.reset();
        SetKLineIndicatorFactory(nullptr);
    }

    static std::unique_ptr<IKLineIndicator> MakeIndicator(const char* name, const void*)
    {
        // A null name becomes an empty one, because a std::string must not be built from a null
        // pointer.
        return std::make_unique<kxklinetest::TestIndicator>(name ? name : "", kMainChartKind);
    }

    // Declared first and so destroyed last, since the series is created with a pointer to it.
    kxklinetest::TestCut cut;
    std::unique_ptr<kxtest::ChartTestPage> page;
    std::unique_ptr<OverlayStock> main;
    std::unique_ptr<CDrawTechKLine> pane;
};

}  // namespace

TEST_F(KLinePaneToolsTest, ThePlayerRevealsThePaneAndEndsItsReplayOnClose)
{
    CReplayDlg dialog(page.get());
    std::string atStart, atEnd, count;
    bool replaying = false;
    RunModal(dialog, [&] {
        replaying = pane->IsReplayActive();
        // Read while the replay is active, to be compared with the total the player shows.
        count = std::to_string(pane->GetReplayEnd());
        atStart = Text(dialog, 1007);
        dialog.SendMessage(WM_COMMAND, CReplayDlg::kToEnd, 0);
        atEnd = Text(dialog, 1007);
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(replaying);
    EXPECT_NE(count, "0");
    EXPECT_EQ(atStart, "0/" + count);
    EXPECT_EQ(atEnd, count + "/" + count);
    // Closing the player must also leave the pane's replay mode.
    EXPECT_FALSE(pane->IsReplayActive());
}

TEST_F(KLinePaneToolsTest, NextDayAppendsToThePanesSeries)
{
    // A copy, so the later checks still see the old last bar after the dialog has added another.
    const DayRecord last = main->records[main->count - 1];
    CFutureDlg dialog(page.get());
    int panes = 0;
    RunModal(dialog, [&] {
        panes = static_cast<CComboBox*>(dialog.GetDlgItem(11448))->GetCount();
        // Writes the new bar into the series at once; the cancel that follows does not take it
        // back.
        dialog.OnNextDay();
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(panes, 1);
    // The count is asserted before index 120 is read, since that record exists only if the append
    // worked.
    ASSERT_EQ(main->count, 121);
    EXPECT_EQ(main->records[120].close, last.close);
    EXPECT_EQ(main->records[120].open, last.close);
    EXPECT_EQ(main->records[120].date, NextKLineDate(6, last.date, kShanghaiA));
}
