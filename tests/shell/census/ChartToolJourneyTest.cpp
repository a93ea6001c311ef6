// The chart tools and the maintainers' dialogs as a user reaches them in the
// running program: from their commands, through the program's own start-up,
// with nothing of the program replaced.
#include "LoggedInProgram.h"

#include <CutPageCommands.h>
#include <DataDownload.h>
#include <FavoriteStore.h>
#include <KxChildFrame.h>
#include <MainFrame.h>
#include <QuorMainRequests.h>

#include <CustomizeDialog.h>
#include <ToolBarEx.h>
#include <CutGannAnalysis.h>
#include <BarTime.h>
#include <CutTechAnalysis.h>
#include <DlgSelectStock.h>
#include <OverlayStock.h>
#include <DialogResources.h>
#include <DrawGannBase.h>
#include <Expression.h>
#include <MoveCostDlg.h>
#include <MoveCostSettings.h>
#include <PageFrame.h>
#include <ApplicationProfile.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <SettingsListBox.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TLFXdlg.h>
#include <TechUnionDlg.h>
#include <UpdatePanHouData.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>
#include <MenuWalk.h>
#include <ModalLoopDriver.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/PropertySheet.h>
#include <kxplat/ToolBarCustomize.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using kxshelltest::ActivePicker;
using kxshelltest::ChooseInPicker;
using kxshelltest::ForgetUserPage;
using kxshelltest::LibraryFormula;
using kxshelltest::OpenChartPage;
using kxshelltest::RunNamedPageCommand;

constexpr UINT kGannParametersCommand = 30290;
// What the cost panel's settings button asks its page frame.
constexpr UINT kCostPanelCommand = 30068;
constexpr LPARAM kCostSettingsButton = 27;
constexpr LPARAM kCostWithinStyleButton = 59;
constexpr UINT kDataDownloadCommand = 30235;
constexpr UINT kBackOfficeCommand = 32737;
constexpr UINT kCorrectionSubmit = 1017;
constexpr uint16_t kDayRecordPacketType = 1027;

// The active window when it is a visible window of the class.
template <class Dialog>
Dialog* ActiveOf()
{
    auto* window = dynamic_cast<Dialog*>(CWnd::FromHandle(GetActiveWindow()));
    return window && window->IsWindowVisible() ? window : nullptr;
}

CDialog* ActiveDialogOfClass(const char* className)
{
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(GetActiveWindow()));
    return dialog && IsWindowOfClass(dialog, className) && dialog->IsWindowVisible() ? dialog : nullptr;
}

bool Lists(CSettingsListBox& list, const std::string& text)
{
    for (int row = 0; row < list.GetCount(); ++row)
        if (const auto* item = reinterpret_cast<const SettingsItem*>(list.GetItemData(row)); item && item->strText == text)
            return true;
    return false;
}

class ChartToolJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    kxshelltest::LoggedInProgram program;
};

// The Gann pages open from their commands on a chart page; the parameter
// command opens each figure's own dialog, and the price typed there is the
// figure's after OK.
TEST_F(ChartToolJourney, TheGannParameterCommandEditsTheSquareAndTheHexagon)
{
    CViewCutPage* chart = OpenChartPage(105, "600000");
    ASSERT_NE(chart, nullptr);
    CKxChildFrame* frame = KxFrame(chart->GetParentChildFrame());
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* menuItem;
        const char* dialogClass;
        UINT priceEdit;
        const char* price;
    };
    for (const Case& c : {Case{"江恩正方", "CDlgGannSquareParam", 10295, "12.250"},
                          Case{"江恩六角", "CDlgGannHexagon", 10036, "8.500"}}) {
        ASSERT_TRUE(kxframetest::ChooseFromMenuBar(*program.Program().Main(), {"分析", c.menuItem})) << c.menuItem;
        auto* page = dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage());
        ASSERT_NE(page, nullptr);
        auto* gann = dynamic_cast<CCutGannAnalysis*>(page->GetOwnCut(kCutGann));
        ASSERT_TRUE(gann && gann->GetFigure()) << c.dialogClass << ": the command made no Gann figure";
        kxtest::ModalLoopDriver confirm([&] { return ActiveDialogOfClass(c.dialogClass) != nullptr; },
                                        [&] {
                                            CDialog* dialog = ActiveDialogOfClass(c.dialogClass);
                                            dialog->SetDlgItemText(c.priceEdit, c.price);
                                            dialog->SendMessage(WM_COMMAND, IDOK);
                                        });
        frame->SendMessage(WM_COMMAND, kGannParametersCommand);
        EXPECT_TRUE(confirm.Acted()) << c.dialogClass << " did not open";
        EXPECT_FLOAT_EQ(gann->GetFigure()->GetStartPrice(), float(std::atof(c.price))) << c.dialogClass;
    }
}

// The cost panel's settings button opens "成本分布设置"; a day count added
// there is listed, kept in the settings and saved in the profile.
TEST_F(ChartToolJourney, TheCostPanelsSettingsButtonOpensTheCostSettingsThatKeepANewDayCount)
{
    CViewCutPage* chart = OpenChartPage(105, "600000");
    ASSERT_NE(chart, nullptr);
    CKxChildFrame* frame = KxFrame(chart->GetParentChildFrame());
    ASSERT_NE(frame, nullptr);
    // Each step acts from the dialogs' own loops: "添加" is posted, so its
    // input dialog runs in the settings dialog's loop, not inside a step.
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    bool added = false;
    bool listed = false;
    // The lists come full: the first day goes before one is added.
    CMoveCostDlg* dialog = nullptr;
    kxtest::ModalLoopDriver add([] { return ActiveOf<CMoveCostDlg>() != nullptr; },
                                [&dialog] {
                                    dialog = ActiveOf<CMoveCostDlg>();
                                    dialog->List().SetCurSel(0);
                                    dialog->SendMessage(WM_COMMAND, 1016);  // "删除"
                                    dialog->PostMessage(WM_COMMAND, 1306);  // "添加"
                                });
    kxtest::ModalLoopDriver input([] { return ActiveDialogOfClass("CDlgPublicInput") != nullptr; },
                                  [&added] {
                                      CDialog* prompt = ActiveDialogOfClass("CDlgPublicInput");
                                      prompt->SetDlgItemText(IDC_PUBLIC_INPUT_EDIT, "15");
                                      prompt->SendMessage(WM_COMMAND, IDOK);
                                      added = true;
                                  });
    kxtest::ModalLoopDriver settings([&added] { return added; },
                                     [&listed, &dialog] {
                                         listed = Lists(dialog->List(), "15天内成本分布");
                                         dialog->SendMessage(WM_COMMAND, IDCANCEL);
                                     });
    // The panel's third style ("within N days") first: the first style's
    // panel opens no settings.
    frame->RunPageCommand(kCostPanelCommand, kCostWithinStyleButton);
    frame->RunPageCommand(kCostPanelCommand, kCostSettingsButton);
    EXPECT_EQ(boxes, std::vector<std::string>{});
    ASSERT_TRUE(settings.Acted()) << "the cost settings did not open";
    EXPECT_TRUE(listed);
    const MoveCostSettings& kept = GetMoveCostSettings();
    EXPECT_NE(std::find(kept.within, kept.within + kept.withinCount, 15), kept.within + kept.withinCount);
    std::vector<uint8_t> saved;
    ASSERT_TRUE(GetApplicationProfile()->GetProfileBinary("UserData", "MoveCostData", saved));
    EXPECT_EQ(saved.size(), sizeof(MoveCostSettings));
}

// "数据下载" offers the day-bar correction: the bar typed for a security
// goes to the quote server after "Yes". The back-office menu opens from its
// command and only Cancel closes it.
TEST_F(ChartToolJourney, TheDataDownloadsCorrectionSendsADayBarAndTheBackOfficeMenuOpens)
{
    CKxChildFrame* frame = program.StartPage();
    frame->SendMessage(WM_COMMAND, kDataDownloadCommand);
    CDataDownload* download = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return (download = ActiveOf<CDataDownload>()) != nullptr; }, 10000))
        << "the data download did not open";
    download->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DOWNLOAD_CORRECTION, BN_CLICKED), 0);
    CUpdatePanHouData* correction = ActiveOf<CUpdatePanHouData>();
    ASSERT_NE(correction, nullptr) << "the correction window did not open";
    // The keyboard wizard's answer names the security.
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '0'}};
    DragDataRecord chosen;
    chosen.stock = code;
    ASSERT_EQ(correction->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&chosen)), 1);
    const UINT fields[] = {10132, 1158, 1159, 1160, 1161, 1162, 1163};
    const char* const values[] = {"20240105", "10.5", "10.9", "10.1", "10.6", "123456", "98765000"};
    for (size_t i = 0; i < std::size(fields); ++i)
        correction->SetDlgItemText(fields[i], values[i]);
    const auto quotesConnected = [download] { return download->GetMarketLine(0) == "沪深行情：已连接"; };
    ASSERT_TRUE(KxPumpMessagesUntil(quotesConnected, 20000)) << "the download dialog did not connect";
    std::vector<std::string> asked;
    {
        KxCommonDialogHookScope answers([&asked](KxCommonDialogRequest& request) {
            asked.push_back(request.text);
            return IDYES;
        });
        correction->SendMessage(WM_COMMAND, kCorrectionSubmit);
    }
    EXPECT_EQ(asked, std::vector<std::string>{"您执行了修改服务器数据的操作，确认是否继续?"});
    const auto dayBars = [](const std::string& request) {
        uint16_t type = 0;
        if (request.size() >= 2)
            std::memcpy(&type, request.data(), 2);
        return type == kDayRecordPacketType;
    };
    EXPECT_TRUE(program.WaitForRequest(dayBars)) << "no corrected day bar reached the server";
    kxshelltest::SaveWindowPicture(correction->m_hWnd, "day-bar-correction.png");
    download->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(KxPumpMessagesUntil([] { return DataDownloadThreadsRunning() == 0; }, 10000));
    EXPECT_EQ(ActiveOf<CUpdatePanHouData>(), nullptr) << "the correction window outlived its download dialog";

    bool okKeptItOpen = false;
    kxtest::ModalLoopDriver backOffice([] { return ActiveOf<CSrvManager>() != nullptr; },
                                       [&] {
                                           CSrvManager* menu = ActiveOf<CSrvManager>();
                                           menu->SendMessage(WM_COMMAND, IDOK);
                                           okKeptItOpen = ActiveOf<CSrvManager>() == menu;
                                           menu->SendMessage(WM_COMMAND, IDCANCEL);
                                       });
    frame->SendMessage(WM_COMMAND, kBackOfficeCommand);
    EXPECT_TRUE(backOffice.Acted()) << "the back-office menu did not open";
    EXPECT_TRUE(okKeptItOpen);
}

// A double click on the main tool bar beside its buttons opens the bar's
// customise dialog; the bar takes the text option chosen there at once
// and is the bar's again after a restart, read from the settings file.
CToolBarEx& MainToolBar(kxshelltest::LoggedInProgram& program)
{
    return program.Program().Main()->ToolBar(CMainFrame::ToolBarKind::Main);
}

// The place beside the buttons: the bar shows more buttons than the
// window is wide, so a separator between them.
CRect BesideTheButtons(CToolBarEx& bar)
{
    CRect separator;
    for (int i = 0; i < bar.GetCount() && separator.IsRectEmpty(); ++i)
        if (bar.GetButtonStyle(i) & TBBS_SEPARATOR)
            bar.GetItemRect(i, &separator);
    return separator;
}

TEST(ToolBarCustomiseJourney, TheTextOptionChosenInTheMainToolBarsCustomiseDialogSurvivesARestart)
{
    constexpr int32_t kNoTextLabels = 2;  // "无文字标签"
    const int32_t before = CToolBarEx::TextOption();
    ASSERT_NE(before, kNoTextLabels);
    {
        kxshelltest::LoggedInProgram program;
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        program.KeepSettingsAfterClose();
        CToolBarEx& bar = MainToolBar(program);
        ASSERT_GT(bar.GetCount(), 0);
        const CRect beside = BesideTheButtons(bar);
        ASSERT_FALSE(beside.IsRectEmpty());
        kxtest::ModalLoopDriver customise([] { return ActiveOf<CToolBarCustomizeDlg>() != nullptr; },
                                          [] {
                                              CDialog* dialog = ActiveOf<CToolBarCustomizeDlg>();
                                              auto* options = static_cast<CComboBox*>(
                                                  dialog->GetDlgItem(IDC_CUSTOMIZE_TEXT_OPTIONS));
                                              ASSERT_NE(options, nullptr) << "the dialog has no text options";
                                              options->SetCurSel(kNoTextLabels);
                                              dialog->SendMessage(WM_COMMAND,
                                                                  MAKEWPARAM(IDC_CUSTOMIZE_TEXT_OPTIONS, CBN_SELENDOK),
                                                                  0);
                                              dialog->SendMessage(WM_COMMAND, IDCANCEL);
                                          });
        bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(beside.CenterPoint().x, beside.CenterPoint().y));
        ASSERT_TRUE(customise.Acted()) << "the customise dialog did not open";
        EXPECT_EQ(CToolBarEx::TextOption(), kNoTextLabels) << "the bar did not take the option";
    }
    const std::string settings = GetSysPath(SysPathSetting) + "JovixStar.ini";
    EXPECT_EQ(GetPrivateProfileInt("工具栏", "文字选项", -1, settings.c_str()), UINT(kNoTextLabels))
        << "the option is not in the settings file";
    {
        kxshelltest::LoggedInProgram program;
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in again";
        EXPECT_EQ(CToolBarEx::TextOption(), kNoTextLabels) << "the option is gone after the restart";
        MainToolBar(program).SetTextOptions(before, false);  // the other journeys' bar
    }
}

}  // namespace

namespace {

constexpr UINT kOverlayPickerCommand = 30089;
// The arbitrage dialog's instruments and the second one's "选择品种".
constexpr UINT kFirstInstrument = 10036;
constexpr UINT kSecondInstrument = 10037;
constexpr UINT kChooseSecondInstrument = 10064;
constexpr UINT kSavePageAsCommand = 40505;
constexpr UINT kIndicatorCombinationsCommand = 30093;  // "定义指标图..."
constexpr const char* kArbitragePage = "套利分析";

class ChartToolMarketJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(treesInstalled);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        page = OpenChartPage(105, "600000");
        ASSERT_NE(page, nullptr);
        frame = KxFrame(page->GetParentChildFrame());
        ASSERT_NE(frame, nullptr);
        KxPumpMessagesFor(2000);  // the page's own first requests go out first
        // The frame asks its pages for their data, as after a page is opened.
        frame->SendMessage(g_msgGetQuorMain, g_msgGetQuorMain + kQuorMainRefreshAll, 0);
        chart = dynamic_cast<CCutTechAnalysis*>(page->GetOwnCut(kCutTechAnalysis));
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(KxPumpMessagesUntil(
            [this] { return !chart->Stocks().empty() && chart->Stocks().front()->count > 10; }, 10000))
            << "the daily chart received no bars";
        // The user's click on the chart's window: the start page's table,
        // arriving meanwhile, may have brought its own frame forward.
        frame->MDIActivate();
        ASSERT_EQ(ActiveKxFrame(nullptr), frame);
    }

    const bool treesInstalled = kxshelltest::InstallFreshFormulaTrees();
    kxshelltest::LoggedInProgram program{
        kxtest::FixtureOptions{.market = {.seed = 7, .securities = 200, .tradingDate = 20240105}}};
    CViewCutPage* page = nullptr;
    CKxChildFrame* frame = nullptr;
    CCutTechAnalysis* chart = nullptr;
};

// The picker's row of another security than the page's, selected; null when none.
StockCodeInfo* SelectOtherSecurity(CDlgSelectStock& picker, const StockCodeInfo& shown)
{
    CQuorListCtrlBase& list = picker.m_stockList;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        auto* stock = reinterpret_cast<StockCodeInfo*>(list.GetItemData(row));
        if (stock && !(stock->code == shown.code)) {
            list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            list.SetSelectionMark(row);
            return stock;
        }
    }
    return nullptr;
}

// Where a figure drew its visible bars, in pixels above its plot's bottom:
// the highest high and the lowest low.
struct DrawnBars {
    int top = 0;
    int bottom = 0;
};

DrawnBars DrawnBarsOf(const CDrawTechKLine& figure)
{
    const int first = figure.GetFirstVisible();
    int32_t lowest = 0;
    const int32_t highest = figure.FindMaxHighMinLow(first, first + figure.GetVisibleCount(), &lowest);
    return DrawnBars{figure.GetPainter()->ValueToOffset(highest), figure.GetPainter()->ValueToOffset(lowest)};
}

// "叠加股票" on the daily chart: the security chosen in the picker is laid
// over the chart with bars of its own; in percent coordinates each series is
// measured against its own first open, and the axis spans what both reach.
TEST_F(ChartToolMarketJourney, TheOverlayPickerAddsTheChosenSecurityToTheChart)
{
    const StockCodeInfo& shown = *page->GetCurrentStock();
    // The chart asks whether to switch to percent coordinates for the overlay.
    std::vector<std::string> asked;
    KxCommonDialogHookScope answers([&asked](KxCommonDialogRequest& request) {
        asked.push_back(request.text);
        return IDYES;
    });
    StockCodeInfo* chosen = nullptr;
    kxtest::ModalLoopDriver pick([] { return ActiveOf<CDlgSelectStock>() != nullptr; },
                                 [&] {
                                     CDlgSelectStock* picker = ActiveOf<CDlgSelectStock>();
                                     chosen = SelectOtherSecurity(*picker, shown);
                                     picker->SendMessage(WM_COMMAND, IDOK);
                                 });
    frame->SendMessage(WM_COMMAND, kOverlayPickerCommand);
    ASSERT_TRUE(pick.Acted()) << "the overlay picker did not open";
    ASSERT_NE(chosen, nullptr) << "the picker listed no other security";
    const auto overlaid = [this, chosen] {
        const OverlayStock* overlay = FindOverlay(chart->Stocks(), chosen->code);
        return chart->Stocks().size() >= 2 && overlay && overlay->count > 10;
    };
    ASSERT_TRUE(KxPumpMessagesUntil(overlaid, 10000)) << "the chart shows no overlay of " << chosen->GetName();
    EXPECT_EQ(asked, std::vector<std::string>{"是否切换到百分比坐标?"});
    // The local history may start later than the page's bars; the server's
    // answer fills the overlay's first days.
    const OverlayStock& overlay = *FindOverlay(chart->Stocks(), chosen->code);
    const auto everyDayPriced = [&overlay] {
        return std::none_of(overlay.records.get(), overlay.records.get() + overlay.count,
                            [](const DayRecord& bar) { return bar.date == kGapDate; });
    };
    EXPECT_TRUE(KxPumpMessagesUntil(everyDayPriced, 10000)) << "the overlay's own bars did not arrive";
    kxshelltest::SaveWindowPicture(page->m_hWnd, "kline-overlay.png");

    double upper = -1e300;
    double lower = 1e300;
    for (const auto& stock : chart->Stocks()) {
        double high = 0;
        double low = 0;
        ASSERT_TRUE(static_cast<CDrawTechKLine*>(stock->figure)->GetPercentRange(&high, &low));
        upper = std::max(upper, high);
        lower = std::min(lower, low);
    }
    EXPECT_DOUBLE_EQ(chart->GetUpperBound(), upper);
    EXPECT_DOUBLE_EQ(chart->GetLowerBound(), lower);
    EXPECT_LT(upper - lower, 100) << "an index and a stock of one market over a few weeks";
    int height = 0;
    int highestTop = 0;
    int lowestBottom = INT_MAX;
    for (const auto& stock : chart->Stocks()) {
        SCOPED_TRACE(stock->code.code);
        const auto& figure = *static_cast<CDrawTechKLine*>(stock->figure);
        const CFigurePainter& painter = *figure.GetPainter();
        // The axis labels its ends in percent of the figure's own base.
        EXPECT_NEAR((painter.m_dMax / painter.m_dBaseValue - 1) * 100, upper, 1e-6);
        EXPECT_NEAR((painter.m_dMin / painter.m_dBaseValue - 1) * 100, lower, 1e-6);
        // Neither series squeezed: each fills the share of the pane its
        // own swing is worth, and between them they fill the pane.
        height = painter.GetPlotRect().bottom - painter.GetPlotRect().top;
        double high = 0;
        double low = 0;
        figure.GetPercentRange(&high, &low);
        const DrawnBars drawn = DrawnBarsOf(figure);
        EXPECT_NEAR(drawn.top - drawn.bottom, height * (high - low) / (upper - lower), 2);
        EXPECT_GT(drawn.top - drawn.bottom, height / 4);
        highestTop = std::max(highestTop, drawn.top);
        lowestBottom = std::min(lowestBottom, drawn.bottom);
    }
    EXPECT_NEAR(highestTop, height, 1) << "nothing reaches the pane's top";
    EXPECT_NEAR(lowestBottom, 0, 1) << "nothing reaches the pane's bottom";
}

// What one OK of "套利分析" left: the message boxes it showed, whether the
// dialog closed, and the formula text it wrote.
struct ArbitrageOk {
    std::vector<std::string> boxes;
    bool closed = false;
    std::string formulaText;
};

// The user opens "套利分析" from the frame, lets `choose` fill the
// instruments, presses OK and, when the dialog stays open, cancels it.
ArbitrageOk PressArbitrageOk(CKxChildFrame& frame, const std::function<void(CTLFXdlg&)>& choose)
{
    ArbitrageOk result;
    KxCommonDialogHookScope answers([&result](KxCommonDialogRequest& request) {
        result.boxes.push_back(request.text);
        return IDOK;
    });
    kxtest::ModalLoopDriver open([] { return ActiveOf<CTLFXdlg>() != nullptr; },
                                 [&] {
                                     CTLFXdlg* arbitrage = ActiveOf<CTLFXdlg>();
                                     choose(*arbitrage);
                                     arbitrage->SendMessage(WM_COMMAND, IDOK);
                                     result.formulaText = arbitrage->FormulaText();
                                     result.closed = !arbitrage->IsWindowVisible();
                                     if (!result.closed)
                                         arbitrage->SendMessage(WM_COMMAND, IDCANCEL);
                                 });
    frame.ActivateFrame(-1);
    EXPECT_TRUE(kxframetest::ChooseFromMenuBar(*DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd()), {"分析", "套利分析"}));
    EXPECT_TRUE(open.Acted()) << "the arbitrage dialog did not open";
    return result;
}

// The second instrument as the user names it: "选择品种" makes it the target
// and offers the futures contracts, the quote connection's, so OK there
// takes the first one listed; the keyboard wizard then names the security
// instead. Its instrument text afterwards.
std::string NameSecondInstrument(CTLFXdlg& arbitrage, const StockCode& security)
{
    kxtest::ModalLoopDriver pick([] { return ActiveOf<CDlgSelectStock>() != nullptr; },
                                 [] { ActiveOf<CDlgSelectStock>()->SendMessage(WM_COMMAND, IDOK); });
    arbitrage.SendMessage(WM_COMMAND, kChooseSecondInstrument);
    EXPECT_TRUE(pick.Acted()) << "选择品种 opened no picker";
    std::string named;
    arbitrage.GetDlgItemText(kSecondInstrument, named);
    EXPECT_NE(named.find(" - "), std::string::npos) << "OK over the picker chose no futures contract: " << named;
    DragDataRecord answer;  // the wizard's answer
    answer.stock = security;
    arbitrage.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&answer));
    arbitrage.GetDlgItemText(kSecondInstrument, named);
    return named;
}

// The chart of the page frame's current page (a saved page holds it in its
// content view), or null.
CCutTechAnalysis* ChartOf(CKxChildFrame& frame)
{
    CViewCutPage* view = PageContentView(frame.GetCurrentCutPage());
    return view ? dynamic_cast<CCutTechAnalysis*>(view->GetOwnCut(kCutTechAnalysis)) : nullptr;
}

// "套利分析" takes the chart's security as its first instrument and one named
// with the keyboard wizard in its place. A new user's OK compiles the written
// text into the shipped host formula "TLFX" and then finds no saved page
// "套利分析"; once the user saved one it opens, without a favourite group
// "套利分析" only with a warning; once the user made that group on the
// indicator combinations page, OK lays the page's chart out from it, and the
// page shows the first instrument.
TEST_F(ChartToolMarketJourney, TheArbitrageDialogCompilesItsFormulaAndShowsTheSavedPageLaidOutFromItsGroup)
{
    ForgetUserPage(kArbitragePage);
    // 另存为 closes the page and opens it again, freeing its security's
    // record with it: what the test needs of it is copied first.
    const StockCode shownCode = page->GetCurrentStock()->code;
    const std::string shownText = shownCode.GetCodeString() + " - " + page->GetCurrentStock()->GetName();
    const StockCode other{0x1101, {'6', '0', '0', '0', '0', '1'}};
    const StockCodeInfo* named = GetStock(&other, false);
    ASSERT_NE(named, nullptr);
    CExpression* shipped = LibraryFormula("TLFX");
    ASSERT_NE(shipped, nullptr) << "the fresh install carries no formula TLFX";

    std::string first, replaced, second;
    const ArbitrageOk newUser = PressArbitrageOk(*frame, [&](CTLFXdlg& arbitrage) {
        arbitrage.GetDlgItemText(kFirstInstrument, first);
        DragDataRecord answer;  // the wizard's answer
        answer.stock = other;
        arbitrage.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&answer));
        arbitrage.GetDlgItemText(kFirstInstrument, replaced);
        second = NameSecondInstrument(arbitrage, shownCode);
    });
    EXPECT_EQ(first, shownText);
    EXPECT_EQ(replaced, named->code.GetCodeString() + " - " + named->GetName());
    EXPECT_EQ(second, first);
    EXPECT_EQ(newUser.boxes, std::vector<std::string>{"套利分析页面不存在！"});
    EXPECT_FALSE(newUser.closed);
    CExpression* compiled = LibraryFormula("TLFX");
    ASSERT_NE(compiled, nullptr);
    ASSERT_FALSE(newUser.formulaText.empty());
    EXPECT_EQ(std::string(compiled->GetSource().c_str()), newUser.formulaText);
    EXPECT_TRUE(compiled->IsCompiled());

    RunNamedPageCommand(*frame, kSavePageAsCommand, kArbitragePage);
    CKxChildFrame* saved = KxFrame(FindOpenPage(kArbitragePage));
    ASSERT_NE(saved, nullptr) << "Save As made no page 套利分析";
    const auto choose = [&other](CTLFXdlg& arbitrage) { NameSecondInstrument(arbitrage, other); };
    const ArbitrageOk withoutGroup = PressArbitrageOk(*saved, choose);
    EXPECT_EQ(withoutGroup.boxes, std::vector<std::string>{"套利分析组合图不存在，请手手工加入！"});
    EXPECT_TRUE(withoutGroup.closed);

    // "另存为" names the new combination, "添加" puts TLFX in it.
    const auto sheet = [] { return dynamic_cast<CPropertySheet*>(CWnd::FromHandle(::GetActiveWindow())); };
    bool askedName = false, picked = false;
    kxtest::ModalLoopDriver combinations(
        [&] { return sheet() && dynamic_cast<CTechUnionDlg*>(sheet()->GetActivePage()); }, [&] {
            CPropertySheet* settings = sheet();
            auto& combination = *dynamic_cast<CTechUnionDlg*>(settings->GetActivePage());
            kxtest::ModalLoopDriver name([] { return ActiveDialogOfClass("CDlgPublicInput") != nullptr; },
                                         [] {
                                             CDialog* prompt = ActiveDialogOfClass("CDlgPublicInput");
                                             prompt->SetDlgItemText(IDC_PUBLIC_INPUT_EDIT, kArbitragePage);
                                             prompt->SendMessage(WM_COMMAND, IDOK);
                                         });
            combination.SendMessage(WM_COMMAND, IDC_COMBINATION_SAVE_AS);
            askedName = name.Acted();
            kxtest::ModalLoopDriver pick([] { return ActivePicker() != nullptr; },
                                         [&] { picked = ChooseInPicker(LibraryFormula("TLFX")); });
            combination.SendMessage(WM_COMMAND, IDC_COMBINATION_ADD);
            settings->EndDialog(IDOK);
        });
    saved->SendMessage(WM_COMMAND, kIndicatorCombinationsCommand);
    ASSERT_TRUE(combinations.Acted()) << "定义指标图 opened no indicator combinations page";
    EXPECT_TRUE(askedName) << "另存为 asked no name";
    EXPECT_TRUE(picked) << "添加 took no TLFX";

    const ArbitrageOk withGroup = PressArbitrageOk(*saved, choose);
    EXPECT_EQ(withGroup.boxes, std::vector<std::string>{});
    EXPECT_TRUE(withGroup.closed);
    CKxChildFrame* shownPage = KxFrame(FindOpenPage(kArbitragePage));
    ASSERT_NE(shownPage, nullptr);
    EXPECT_EQ(ActiveKxFrame(nullptr), shownPage);
    CCutTechAnalysis* arbitrageChart = ChartOf(*shownPage);
    ASSERT_NE(arbitrageChart, nullptr) << "the page 套利分析 shows no chart";
    EXPECT_NE(arbitrageChart->LayoutText().find("TLFX"), std::string::npos) << arbitrageChart->LayoutText();
    ASSERT_NE(arbitrageChart->GetStock(), nullptr);
    EXPECT_EQ(arbitrageChart->GetStock()->code, shownCode) << "the page does not show the first instrument";
    EXPECT_TRUE(KxPumpMessagesUntil(
        [arbitrageChart] { return !arbitrageChart->Stocks().empty() && arbitrageChart->Stocks().front()->count > 10; },
        10000))
        << "the first instrument's bars did not arrive";
    kxshelltest::SaveWindowPicture(shownPage->GetCurrentCutPage()->m_hWnd, "arbitrage-page.png");
    WriteFavoriteEntry(kArbitragePage, nullptr);
    ForgetUserPage(kArbitragePage);
}

}  // namespace
