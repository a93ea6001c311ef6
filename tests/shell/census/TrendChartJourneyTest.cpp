// The minute and index charts as a user meets them against the synthetic
// market during trading: Enter on a start-page row, the chart's own menu,
// the main menu, keys and clicks. Nothing of the program is replaced.
#include "JourneyInput.h"
#include "LoggedInProgram.h"
#include "MarketProgram.h"
#include "SavedPageJourney.h"

#include <DlgNewPage.h>
#include <KxChildFrame.h>
#include <PageFrame.h>
#include <PageInfo.h>

#include <AreaStatisticsDlg.h>
#include <CutMajorIndexTrend.h>
#include <CutSHSZIndex.h>
#include <CutStockTrend.h>
#include <CutTechAnalysis.h>
#include <DlgSelectStock.h>
#include <DrawRCursorTable.h>
#include <DrawTechKLine.h>
#include <FigurePainter.h>
#include <HoverTip.h>
#include <KLineIndicator.h>
#include <KxGridTable.h>
#include <MajorIndexTrend.h>
#include <MinuteFigures.h>
#include <QuorCoolTab.h>
#include <StockManager.h>
#include <ViewCutPage.h>

#include <FrameTestSupport.h>
#include <GuiTestSupport.h>
#include <MenuWalk.h>
#include <ModalLoopDriver.h>
#include <ShellTestSupport.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/ListBox.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace trendjourney {

using kxshelltest::ActiveCutPage;
using kxshelltest::Press;
using kxshelltest::PixelsOfColour;

bool OnPage(CViewCutPage& page, const CKxBase* object)
{
    const std::vector<CKxBase*>& objects = page.GetObjectList();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

CPoint Middle(const RECT& rect) { return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }

// A right click on the chart and the item of its menu. The chart follows
// the press until the button is released (a drag selects minutes): the
// release waits in the queue, as the user's does.
void ChooseFromChartMenu(CViewCutPage& page, CPoint at, const char* item)
{
    const auto rightClick = [&] {
        kxtest::ModalLoopDriver release([] { return ::GetCapture() != HWND(); },
                                        [&] { kxtest::QueueMouseUp(page.m_hWnd, at, MK_RBUTTON); });
        kxtest::MouseDown(page.m_hWnd, at, MK_RBUTTON);
        KxPumpMessagesFor(300);
    };
    EXPECT_TRUE(kxframetest::ChooseFromPopup(rightClick, {item})) << "the chart's menu has no " << kx::GbkToUtf8(item);
    KxPumpMessagesFor(100);
}

void ClickButton(CWnd& dialog, UINT id)
{
    CWnd* button = dialog.GetDlgItem(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    RECT rect{};
    button->GetClientRect(&rect);
    kxtest::Click(button->m_hWnd, Middle(rect));
}

// A click on the first row of the list that the test wants; false without one.
bool ClickRow(CListCtrl& list, const std::function<bool(int)>& wanted)
{
    for (int row = 0; row < list.GetItemCount(); ++row) {
        RECT rect{};
        if (!wanted(row) || !list.GetItemRect(row, &rect, LVIR_BOUNDS))
            continue;
        kxtest::Click(list.m_hWnd, Middle(rect));
        return true;
    }
    return false;
}

// In the picker the user opens 系统分类, picks the Shanghai A shares and the
// security's row and presses OK; when one is missing, Cancel (a failure).
void PickShanghaiShare(CDlgSelectStock& picker, const std::string& code)
{
    constexpr DWORD_PTR kShanghaiAShares = 0x1101;
    RECT tab{};
    bool picked = picker.m_tabs.GetItemRect(0, &tab) != FALSE;
    if (picked) {
        kxtest::Click(picker.m_tabs.m_hWnd, Middle(tab));
        KxPumpMessagesFor(50);
        picked = ClickRow(picker.m_leftList, [&](int row) { return picker.m_leftList.GetItemData(row) == kShanghaiAShares; });
    }
    KxPumpMessagesFor(50);
    picked = picked && ClickRow(picker.m_stockList, [&](int row) {
        const auto* stock = reinterpret_cast<const StockCodeInfo*>(picker.m_stockList.GetItemData(row));
        return stock && stock->code.GetCodeString() == code;
    });
    if (!picked)
        ADD_FAILURE() << "the picker offers no Shanghai A share " << code;
    ClickButton(picker, picked ? IDOK : IDCANCEL);
}

CDlgSelectStock* ActivePickerDialog()
{
    auto* dialog = dynamic_cast<CDlgSelectStock*>(CWnd::FromHandle(GetActiveWindow()));
    return dialog && dialog->IsWindowVisible() ? dialog : nullptr;
}

// The columns of the window's picture inside the rectangle that a dotted
// vertical line of the colour crosses.
std::vector<int> DottedColumns(CWnd& window, const RECT& area, COLORREF colour)
{
    std::vector<int> columns;
    for (int x = area.left; x < area.right; ++x)
        if (PixelsOfColour(window, RECT{x, area.top, x + 1, area.bottom}, colour) > (area.bottom - area.top) / 4)
            columns.push_back(x);
    return columns;
}

// A click on the tab of the page's strip that bears the text.
void ClickPageTab(CViewCutPage& page, const std::string& text)
{
    auto* strip = dynamic_cast<CQuorCoolTab*>(page.GetCoolTab());
    ASSERT_NE(strip, nullptr) << "the page has no tab strip";
    const int index = strip->FindItemByText(text);
    ASSERT_GE(index, 0) << "no tab " << text;
    kxtest::Click(strip->m_hWnd, Middle(strip->GetItem(index)->Rect));
    KxPumpMessagesFor(100);
}

// Enter on the start page's first row: the minute chart of its security,
// once its minutes arrived; null (with a failure) when it does not come.
// The start page's table once it lists securities (what the user waits for
// before going on), else null with a failure.
CKxGridTable* StartPageRows()
{
    CKxGridTable* table = nullptr;
    const auto rows = [&table] {
        table = kxshelltest::TableOf(ActiveCutPage());
        return table && table->GetRowCount() > table->GetFixedRowCount() &&
               table->GetRowStock(table->GetFixedRowCount()) != nullptr;
    };
    if (!KxPumpMessagesUntil(rows, 10000)) {
        ADD_FAILURE() << "the start page lists no security";
        return nullptr;
    }
    return table;
}

CCutStockTrend* EnterOnTheFirstRow()
{
    CKxGridTable* table = StartPageRows();
    if (!table)
        return nullptr;
    RECT first{};
    table->GetCellRect(table->GetFixedRowCount(), 1, &first);
    kxshelltest::Click(table, first);
    Press(table, VK_RETURN);
    CCutStockTrend* trend = nullptr;
    const auto shown = [&trend] {
        CViewCutPage* page = ActiveCutPage();
        trend = page ? dynamic_cast<CCutStockTrend*>(page->GetMainObject()) : nullptr;
        return trend && trend->Series().filled > 10;
    };
    if (!KxPumpMessagesUntil(shown, 15000)) {
        ADD_FAILURE() << "Enter showed no minute chart with its minutes";
        return nullptr;
    }
    return trend;
}

class TrendChartJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    CCutStockTrend* OpenMinuteChart()
    {
        CCutStockTrend* trend = EnterOnTheFirstRow();
        page = ActiveCutPage();
        return trend;
    }

    // 叠加股票 from the chart's menu, the security named in the picker with
    // the keyboard wizard; true once its minutes arrived.
    bool OverlayFromChartMenu(CCutStockTrend& trend, const std::string& code)
    {
        kxtest::ModalLoopDriver pick([] { return ActivePickerDialog() != nullptr; },
                                     [&code] { PickShanghaiShare(*ActivePickerDialog(), code); });
        ChooseFromChartMenu(*page, PriceMiddle(trend), "叠加股票");
        EXPECT_TRUE(pick.Acted()) << "叠加股票 opened no picker";
        const auto overlaid = [&] {
            const auto& overlays = trend.Overlays();
            return overlays.size() == 1 && overlays[0]->stock.code.GetCodeString() == code &&
                   overlays[0]->series.filled > 10;
        };
        return KxPumpMessagesUntil(overlaid, 10000);
    }

    CPoint PriceMiddle(CCutStockTrend& trend) const
    {
        return Middle(trend.Figure(CCutStockTrend::kPriceFigure)->GetPainter()->GetPlotRect());
    }

    kxshelltest::MarketProgram program{kxshelltest::SmallMarketWhileTrading()};
    CViewCutPage* page = nullptr;
};

// 叠加股票 lays 600001 over the price pane and the chart keeps its panes;
// Delete removes the overlay, and so does 删除叠加 from the chart's menu.
TEST_F(TrendChartJourney, AnOverlayKeepsThePanesAndDeleteOrTheMenuRemovesIt)
{
    CCutStockTrend* trend = OpenMinuteChart();
    ASSERT_NE(trend, nullptr);
    const auto panesShown = [&] {
        return OnPage(*page, trend) && OnPage(*page, trend->Figure(CCutStockTrend::kPriceFigure)) &&
               OnPage(*page, trend->Figure(CCutStockTrend::kVolumeFigure));
    };
    ASSERT_TRUE(OverlayFromChartMenu(*trend, "600001")) << trend->Overlays().size() << " overlays";
    EXPECT_TRUE(panesShown());
    EXPECT_TRUE(OnPage(*page, trend->Overlays()[0]->figure));
    page->RedrawWindow();
    page->UpdateWindow();
    kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "minute-overlay.png");
    const CKxMinuteFigure* price = trend->Figure(CCutStockTrend::kPriceFigure);
    const COLORREF pen = trend->Overlays()[0]->figure->GetLineColour()->GetColor();
    EXPECT_GT(PixelsOfColour(*page, price->GetPainter()->GetPlotRect(), pen), 50) << "the overlay's line";
    EXPECT_GT(PixelsOfColour(*page, price->GetPainter()->GetPlotRect(), GetChartColorItem(30)->GetColor()), 50)
        << "the chart's own price line";

    Press(page, VK_DELETE);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return trend->Overlays().empty(); }, 5000)) << "Delete left the overlay";
    EXPECT_TRUE(panesShown());

    ASSERT_TRUE(OverlayFromChartMenu(*trend, "600001"));
    ChooseFromChartMenu(*page, PriceMiddle(*trend), "删除叠加");
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return trend->Overlays().empty(); }, 5000)) << "删除叠加 left the overlay";
    EXPECT_TRUE(panesShown());
}

// The cross cursor stays one pair of lines over pushes; the 量比指标 tab
// leaves F5 its K-line; 分析 → 买卖力道 shows the force figure.
TEST_F(TrendChartJourney, TheCursorOutlivesPushesAndTheLowerIndicatorKeepsThePageType)
{
    CCutStockTrend* trend = OpenMinuteChart();
    ASSERT_NE(trend, nullptr);
    Press(page, VK_LEFT);
    ASSERT_GE(trend->GetCursorMinute(), 0) << "Left shows no cursor";
    // The market pushes every three seconds; each push repaints the chart.
    KxPumpMessagesFor(7000);
    Press(page, VK_LEFT);
    const int32_t minute = trend->GetCursorMinute();
    page->UpdateWindow();
    kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "minute-cursor-after-push.png");
    const CKxMinuteFigure* price = trend->Figure(CCutStockTrend::kPriceFigure);
    const COLORREF crossed = GetChartColorItem(55)->GetColor() ^ GetChartColorItem(4)->GetColor();
    const std::vector<int> lines = DottedColumns(*page, price->GetPainter()->GetPlotRect(), crossed);
    EXPECT_EQ(lines, std::vector<int>{int(price->m_pBarPos[size_t(minute)].x)}) << "one vertical line, at the cursor";

    ClickPageTab(*page, "量比指标");
    EXPECT_EQ(trend->GetIndicatorKind(), 50);
    EXPECT_NE(trend->Figure(CCutStockTrend::kRatioFigure)->GetState(), 0) << "the 量比指标 tab shows its figure";
    Press(page, VK_F5);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return dynamic_cast<CCutTechAnalysis*>(page->GetMainObject()); }, 5000))
        << "F5 after the 量比指标 tab opened no K-line";
    Press(page, VK_F5);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return page->GetMainObject() == trend; }, 5000));

    kxtest::ModalLoopDriver pick([] { return ActivePickerDialog() != nullptr; },
                                 [] { PickShanghaiShare(*ActivePickerDialog(), "600000"); });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"分析", "买卖力道"}));
    EXPECT_TRUE(pick.Acted()) << "买卖力道 asked for no security";
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return trend->GetIndicatorKind() == 49; }, 5000));
    EXPECT_NE(trend->Figure(CCutStockTrend::kForceFigure)->GetState(), 0) << "买卖力道 shows its figure";
    EXPECT_EQ(trend->GetBottomFigure(), trend->Figure(CCutStockTrend::kForceFigure));
}

// 分析 → 大盘分析 → 上证走势, then Right and a click: the cursor walks over
// the minutes and both figures stay drawn.
TEST_F(TrendChartJourney, TheIndexChartKeepsItsFiguresUnderTheCursor)
{
    ASSERT_NE(OpenMinuteChart(), nullptr);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"分析", "大盘分析", "上证走势"}));
    CCutMajorIndexTrend* index = nullptr;
    const auto indexShown = [&index] {
        CViewCutPage* shown = ActiveCutPage();
        index = shown ? dynamic_cast<CCutMajorIndexTrend*>(shown->GetMainObject()) : nullptr;
        return index && index->Series().Filled() > 10;
    };
    ASSERT_TRUE(KxPumpMessagesUntil(indexShown, 15000)) << "上证走势 showed no index chart with its minutes";
    page = ActiveCutPage();
    const auto figuresShown = [&] {
        return OnPage(*page, index) && OnPage(*page, index->PriceFigure()) && OnPage(*page, index->VolumeFigure());
    };

    Press(page, VK_RIGHT);
    EXPECT_EQ(index->GetCursorMinute(), 0) << "Right brings the cursor in at the first minute";
    EXPECT_TRUE(figuresShown()) << "after Right";
    const auto& bars = index->PriceFigure()->m_pBarPos;
    const RECT plot = index->PriceFigure()->GetPainter()->GetPlotRect();
    const int minute = index->Series().Filled() / 2;
    kxtest::Click(page->m_hWnd, CPoint(int(bars[size_t(minute)].x + bars[size_t(minute) + 1].x) / 2, Middle(plot).y));
    KxPumpMessagesFor(100);
    EXPECT_EQ(index->GetCursorMinute(), minute) << "the click moves the cursor to its minute";
    EXPECT_TRUE(figuresShown()) << "after a click";
    page->RedrawWindow();
    page->UpdateWindow();
    kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "index-minute-cursor.png");
    EXPECT_GT(PixelsOfColour(*page, plot, GetChartColorItem(30)->GetColor()), 50) << "the index's price line";
}

// 分析 → 大盘分析 → 上证深证走势: each index's title line is drawn in the
// colour of its direction (the picture shows a fall by its arrow alone).
TEST_F(TrendChartJourney, TheShanghaiShenzhenTitlesTakeTheColourOfTheirDirection)
{
    ASSERT_NE(OpenMinuteChart(), nullptr);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"分析", "大盘分析", "上证深证走势"}));
    CCutSHSZIndex* indices = nullptr;
    const auto shown = [&indices] {
        CViewCutPage* current = ActiveCutPage();
        indices = current ? dynamic_cast<CCutSHSZIndex*>(current->GetMainObject()) : nullptr;
        return indices && indices->Series(0).Filled() > 10 && indices->Series(1).Filled() > 10;
    };
    ASSERT_TRUE(KxPumpMessagesUntil(shown, 15000)) << "上证深证走势 showed no index minutes";
    page = ActiveCutPage();
    page->RedrawWindow();
    page->UpdateWindow();
    kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "shanghai-shenzhen-titles.png");
    for (int i = 0; i < CCutSHSZIndex::kIndexCount; ++i) {
        const IndexMinuteSeries& series = indices->Series(i);
        const int32_t last = series.Records()[series.Filled() - 1].price;
        const int32_t previous = indices->IndexStock(i).prevClose;
        const int item = last < previous ? 10 : last == previous ? 11 : 9;  // 下跌, 平盘, 上涨
        CFigurePainter* painter = indices->PriceFigure(i)->GetPainter();
        const RECT plot = painter->GetPlotRect();
        const RECT strip{plot.left, indices->PriceFigure(i)->Rect().top, plot.right, plot.top};
        EXPECT_GT(PixelsOfColour(*page, strip, GetChartColorItem(item)->GetColor()), 20)
            << indices->IndexStock(i).GetName() << " " << last << " against " << previous;
    }
}

// The statistics dialog's value texts once its ticks have arrived, then
// closed; empty texts when no dialog shows them.
struct StatisticsTexts {
    std::string start, end, minutes;
};

kxtest::ModalLoopDriver ReadStatisticsDialog(StatisticsTexts& texts, const char* picture)
{
    return kxtest::ModalLoopDriver(
        [] {
            auto* dialog = dynamic_cast<CAreaStatisticsDlg*>(CWnd::FromHandle(GetActiveWindow()));
            return dialog && dialog->IsWindowVisible() && !dialog->DrawnText(21043).empty();
        },
        [&texts, picture] {
            auto* dialog = dynamic_cast<CAreaStatisticsDlg*>(CWnd::FromHandle(GetActiveWindow()));
            texts = {dialog->DrawnText(21040), dialog->DrawnText(21041), dialog->DrawnText(21042)};
            kxshelltest::SaveWindowPicture(dialog->m_hWnd, picture);
            dialog->PostMessage(WM_CLOSE);
        },
        15000);
}

// 区间统计 of the chart's menu covers the whole day. A right drag over
// minutes of the price figure selects them and its release opens the range
// menu, whose 阶段统计 covers the selected minutes. The moves and the
// release come queued, as the windowing system brings them while the figure
// tracks the drag. 系统 → 导出到... writes the day's minutes as text.
TEST_F(TrendChartJourney, SelectedMinutesGiveTheStatisticsTheirRangeAndTheExportWritesTheDay)
{
    CCutStockTrend* trend = OpenMinuteChart();
    ASSERT_NE(trend, nullptr);
    auto* price = dynamic_cast<CDrawTechKLine*>(trend->Figure(CCutStockTrend::kPriceFigure));
    ASSERT_NE(price, nullptr);
    const RECT plot = price->GetPainter()->GetPlotRect();
    const auto barAt = [&](int slot) { return CPoint(int(price->m_pBarPos[size_t(slot)].x), Middle(plot).y); };

    StatisticsTexts day;
    {
        kxtest::ModalLoopDriver statistics = ReadStatisticsDialog(day, "minute-day-statistics.png");
        ChooseFromChartMenu(*page, barAt(20), "区间统计");
        ASSERT_TRUE(statistics.Acted()) << "区间统计 showed no statistics of today's ticks";
    }
    const StockCodeInfo* stock = trend->GetStock();
    const SubMarketInfo* market = GetSubMarketInfo(stock->code.marketType);
    ASSERT_NE(market, nullptr);
    EXPECT_TRUE(day.start.ends_with(" 09:30")) << day.start;
    EXPECT_TRUE(day.end.ends_with(" 15:00")) << day.end;
    EXPECT_EQ(day.minutes, kx::Format("%d个", market->totalMinutes + 1)) << "the whole day";

    StatisticsTexts selected;
    kxtest::ModalLoopDriver statistics = ReadStatisticsDialog(selected, "minute-selection-statistics.png");
    kxtest::ModalLoopDriver drag([] { return ::GetCapture() != HWND(); },
                                 [&] {
                                     for (int slot = 15; slot <= 40; slot += 5)
                                         kxtest::QueueMouseMove(page->m_hWnd, barAt(slot));
                                     kxtest::QueueMouseUp(page->m_hWnd, barAt(40), MK_RBUTTON);
                                 });
    ASSERT_TRUE(kxframetest::ChooseFromPopup(
        [&] {
            kxtest::MouseMove(page->m_hWnd, barAt(10));
            kxtest::MouseDown(page->m_hWnd, barAt(10), MK_RBUTTON);
        },
        {"阶段统计"}));
    KxPumpMessagesFor(300);
    ASSERT_TRUE(drag.Acted()) << "the right press on the price figure tracked no drag";
    ASSERT_TRUE(statistics.Acted()) << "阶段统计 showed no statistics of today's ticks";
    IntervalStatistics minutes;
    ASSERT_TRUE(trend->GetIntervalStatistics(&minutes));
    EXPECT_EQ(minutes.count, 31) << "the minutes from the press to the release";
    EXPECT_EQ(minutes.open, trend->Series().Records()[10].price);
    EXPECT_EQ(minutes.close, trend->Series().Records()[40].price);
    const auto clock = [](int32_t hhmm) { return kx::Format(" %02d:%02d", hhmm / 100, hhmm % 100); };
    EXPECT_TRUE(selected.start.ends_with(clock(minutes.startTime))) << selected.start;
    EXPECT_TRUE(selected.end.ends_with(clock(minutes.endTime))) << selected.end;
    EXPECT_EQ(selected.minutes, "31个");

    const std::string exported = kx::GetProgramFolder() + "minute-export.txt";
    kx::DeleteFilePath(exported);
    KxCommonDialogHookScope answers([&exported](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::FileSave) {
            request.path = exported;
            return IDOK;
        }
        return IDYES;  // 确认提示: write the file
    });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"系统", "导出到..."}));
    std::string text;
    ASSERT_TRUE(kx::ReadWholeFile(exported, text)) << "导出到... wrote no file";
    const std::string name = trend->GetStock()->GetName();
    EXPECT_EQ(text.rfind("股票名称:\t" + name + "\t股票代码:\t600000\r\n\r\n时间\t最新价\t涨跌幅\t均价\t量\t\r\n", 0), 0u)
        << text.substr(0, 80);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + trend->Series().filled) << "a line per minute";
}

// A formula chosen for the minute chart (功能 → 选择指标..., which drops it
// on the volume figure) comes back with the page: 系统 → 另存为... under a
// name, the program started again, 系统 → 打开/删除... and the name.
TEST(TrendChartRestart, AFormulaOnTheMinuteChartComesBackWithItsSavedPage)
{
    const std::string name = "分时公式页";
    kxshelltest::ProgramFolderReset reset;
    ASSERT_TRUE(kxshelltest::InstallFreshFormulaTrees());
    kxshelltest::ForgetUserPage(name);
    {
        kxshelltest::MarketProgram first(kxshelltest::SmallMarketWhileTrading(), kxshelltest::MarketProgram::Folder::Callers);
        ASSERT_NE(first.StartPage(), nullptr) << "the program did not log in";
        CCutStockTrend* trend = EnterOnTheFirstRow();
        ASSERT_NE(trend, nullptr);
        CExpression* macd = kxshelltest::LibraryFormula("MACD");
        ASSERT_NE(macd, nullptr);
        bool chosen = false;
        kxtest::ModalLoopDriver picker([] { return kxshelltest::ActivePicker() != nullptr; },
                                       [&] { chosen = kxshelltest::ChooseInPicker(macd); });
        ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "选择指标..."}));
        ASSERT_TRUE(picker.Acted() && chosen) << "选择指标... offered no picker that took MACD";
        const auto* volume = dynamic_cast<CDrawTechKLine*>(trend->Figure(CCutStockTrend::kVolumeFigure));
        ASSERT_TRUE(volume && volume->GetIndicator() && volume->GetIndicator()->UsesFormula(macd))
            << "the volume figure took no MACD";

        ASSERT_TRUE(kxshelltest::SaveActivePageFromMenu(name)) << "另存为 kept no page under the name";
    }
    {
        kxshelltest::MarketProgram again(kxshelltest::SmallMarketWhileTrading(), kxshelltest::MarketProgram::Folder::Callers);
        ASSERT_NE(again.StartPage(), nullptr) << "the program did not log in again";
        ASSERT_NE(StartPageRows(), nullptr);
        bool listed = false;
        ASSERT_TRUE(kxshelltest::OpenSavedPageFromMenu(name, listed)) << "打开/删除 showed no pages";
        EXPECT_TRUE(listed) << "打开/删除 lists no " << name;
        CCutStockTrend* trend = nullptr;
        std::string seen = "no page";
        const auto formulaDrawn = [&] {
            CViewCutPage* content = kxshelltest::OpenUserPageView(name);
            trend = content ? dynamic_cast<CCutStockTrend*>(content->GetOwnCut(kCutStockTrend)) : nullptr;
            const auto* volume = trend ? dynamic_cast<CDrawTechKLine*>(trend->Figure(CCutStockTrend::kVolumeFigure))
                                       : nullptr;
            const IKLineIndicator* indicator = volume ? volume->GetIndicator() : nullptr;
            if (content)
                seen = !trend ? "no minute chart" : !indicator ? "no formula" : "a formula without minutes";
            return trend && trend->Series().filled > 10 && indicator && indicator->HasData();
        };
        ASSERT_TRUE(KxPumpMessagesUntil(formulaDrawn, 15000)) << "the reopened page shows " << seen;
        const auto* volume = dynamic_cast<CDrawTechKLine*>(trend->Figure(CCutStockTrend::kVolumeFigure));
        EXPECT_EQ(volume->GetIndicator()->GetName(), "MACD");
        EXPECT_GT(volume->GetIndicator()->GetOutputLineCount(), 0);
        AfxGetMainWnd()->UpdateWindow();
        kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "minute-formula-reopened.png");
    }
    kxshelltest::ForgetUserPage(name);
}

// A click on the price pane puts the cross cursor on that minute and tells
// its time, price, average and volume in the data box, its time on the time
// axis and the price of the clicked row on the value axis; Left moves all
// of it one minute back, and Esc takes it away and leaves the chart.
TEST_F(TrendChartJourney, TheCrossCursorShowsItsMinuteInTheDataBoxAndOnBothAxes)
{
    CCutStockTrend* trend = OpenMinuteChart();
    ASSERT_NE(trend, nullptr);
    const auto* price = trend->Figure(CCutStockTrend::kPriceFigure);
    const RECT plot = price->GetPainter()->GetPlotRect();
    const int32_t clicked = trend->Series().filled / 2;
    const CPoint at(int(price->m_pBarPos[size_t(clicked)].x), Middle(plot).y);
    kxtest::MouseMove(page->m_hWnd, at);
    kxtest::Click(page->m_hWnd, at);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return trend->GetCursorMinute() >= 0; }, 5000)) << "a click gave no cursor";
    const int32_t minute = trend->GetCursorMinute();
    EXPECT_NEAR(minute, clicked, 1);

    const auto shownTime = [&](int32_t slot) { return " " + trend->FormatTimeAt(slot, 3); };
    auto* box = dynamic_cast<CDrawRCursorTable*>(trend->GetCursorTable());
    ASSERT_NE(box, nullptr) << "the cursor has no data box";
    EXPECT_NE(box->GetState(), 0) << "the data box is hidden";
    EXPECT_EQ(box->RowNames(), (std::vector<std::string>{"日期", "最新", "涨跌", "均价", "手数"}));
    EXPECT_EQ(box->CellText(0, 1), shownTime(minute));
    const std::string latest = box->CellText(0, 3);
    EXPECT_NE(latest.find_first_of("0123456789"), std::string::npos) << "the price is no number: " << latest;
    EXPECT_NE(box->CellText(0, 9).find_first_of("0123456789"), std::string::npos) << "the volume is no number";

    page->UpdateWindow();
    kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, "minute-cursor-values.png");
    const CHoverTip* timeTip = trend->GetTimeTip();
    const CHoverTip* valueTip = trend->GetValueTip();
    ASSERT_TRUE(timeTip && valueTip) << "the chart has no axis tips";
    EXPECT_EQ(timeTip->m_text, trend->FormatTimeAt(minute, 3));
    EXPECT_GT(PixelsOfColour(*page, timeTip->Rect(), kAxisTipFill), 20) << "no time on the time axis";
    EXPECT_NE(valueTip->m_text.find_first_of("0123456789"), std::string::npos) << valueTip->m_text;
    EXPECT_GT(PixelsOfColour(*page, valueTip->Rect(), kAxisTipFill), 20) << "no price on the value axis";

    Press(page, VK_LEFT);
    EXPECT_EQ(trend->GetCursorMinute(), minute - 1);
    EXPECT_EQ(box->CellText(0, 1), shownTime(minute - 1)) << "the data box stayed on the clicked minute";
    EXPECT_EQ(timeTip->m_text, trend->FormatTimeAt(minute - 1, 3));

    Press(page, VK_ESCAPE);
    EXPECT_EQ(trend->GetCursorMinute(), -1) << "Esc kept the cursor";
    EXPECT_EQ(box->GetState(), 0) << "Esc kept the data box";
    EXPECT_EQ(page->GetMainObject(), trend) << "the first Esc left the chart";
}

}  // namespace trendjourney
