// Journeys through the program's own start-up after a login: nothing of the
// program is replaced, so each shows what a user reaches.
#include "DailyChartPage.h"
#include "LoggedInProgram.h"
#include "SavedPageJourney.h"

#include <DlgDisplayFields.h>
#include <DlgNewPage.h>
#include <HistoryWindow.h>
#include <KxChildFrame.h>
#include <KxDocTemplate.h>
#include <MainCommands.h>
#include <PageOpening.h>
#include <QuorMainRequests.h>

#include <BlockServices.h>
#include <ChartToolServices.h>
#include <CutRMainManager.h>
#include <CutStockTrend.h>
#include <DrawRTable.h>
#include <FigurePainter.h>
#include <CutTechAnalysis.h>
#include <DlgKxInfoDataBrowse.h>
#include <DrawGannSquare.h>
#include <GannParamDlgs.h>
#include <FavoriteStore.h>
#include <DlgExRightList.h>
#include <DlgSelectStock.h>
#include <GraphicFinanceView.h>
#include <ViewMenuPage.h>
#include <ViewXKxSmall.h>
#include <ModalLoopDriver.h>
#include <ModuleVersions.h>
#include <PublicData.h>
#include <SettingsListBox.h>
#include <SystemSetPage.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/Dialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/PropertySheet.h>
#include <kxplat/Profile.h>
#include <kxplat/ScreenCapture.h>
#include <kxplat/Text.h>
#include <kxplat/WidgetWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using kxshelltest::ForgetUserPage;
using kxshelltest::MakeNewPage;
using kxshelltest::OpenChartPage;
using kxshelltest::RunNamedPageCommand;

// The colour item of the trend chart's minute price line.
constexpr int kMinutePriceLineColour = 30;

// The chart regions of the K-line cut along the page's middle, top to bottom.
size_t KLinePanes(CViewCutPage& page, CCutTechAnalysis& cut)
{
    CRect client;
    page.GetClientRect(&client);
    std::set<const void*> panes;
    for (int y = client.top + 30; y < client.bottom - 20; y += 10)
        if (const void* figure = cut.FigureAtPoint(client.CenterPoint().x, y))
            panes.insert(figure);
    return panes.size();
}


// The columns of the window's picture in which the colour shows.
int ColumnsShowing(CWnd& window, COLORREF colour)
{
    CRect rect;
    window.GetWindowRect(&rect);
    CBitmap captured;
    captured.Attach(KxCaptureWindow(window.m_hWnd));
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(&captured);
    int columns = 0;
    for (int x = 0; x < rect.Width(); ++x)
        for (int y = 0; y < rect.Height(); ++y)
            if (memory.GetPixel(x, y) == colour) {
                ++columns;
                break;
            }
    memory.SelectObject(old);
    return columns;
}

class ProgramJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    kxshelltest::LoggedInProgram program;
};

TEST_F(ProgramJourney, AKLinePageOpenedByItsTypeDrawsItsPanes)
{
    for (int pageType : {36, 105}) {
        CViewCutPage* page = OpenChartPage(pageType, "600000");
        ASSERT_NE(page, nullptr);
        auto* cut = dynamic_cast<CCutTechAnalysis*>(page->GetOwnCut(kCutTechAnalysis));
        ASSERT_NE(cut, nullptr) << "page type " << pageType << " made no K-line region";
        EXPECT_EQ(page->GetMainObject(), cut);
        // The main pane and the indicator panes below it.
        EXPECT_GE(KLinePanes(*page, *cut), 3u) << "page type " << pageType;
        kxshelltest::SaveWindowPicture(page->m_hWnd, "kline-page-" + std::to_string(pageType) + ".png");
    }
}

// The daily chart zoomed out until its bars are thin: the cross cursor shows
// the bars under it enlarged in the picture the K-line region made at (77, 21).
// The daily chart of 600000 with its bars, on a program logged in to a
// market after the close, so that the bars stand still.
class DailyChartJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        kxshelltest::DailyChart daily;
        ASSERT_TRUE(kxshelltest::OpenDailyChart("600000", daily));
        page = daily.page;
        chart = daily.chart;
    }

    kxshelltest::LoggedInProgram program{kxshelltest::AfterTheCloseMarket()};
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* chart = nullptr;
};

TEST_F(DailyChartJourney, TheMagnifierShowsTheBarsUnderTheCrossCursor)
{
    CDrawPicture* magnifier = chart->GetMagnifier();
    ASSERT_NE(magnifier, nullptr) << "the K-line region made no magnifier";
    RECT client{};
    page->GetClientArea(&client);
    EXPECT_EQ(magnifier->Rect(), CRect(client.left + 77, client.top + 21, client.left + 227, client.top + 141));
    EXPECT_EQ(magnifier->GetState(), 0) << "the magnifier shows before the cross cursor";

    for (int press = 0; press < 12 && chart->FindFigure(kPaneIdMain)->GetBarWidth() > 3.0f; ++press) {
        page->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        KxPumpMessagesFor(200);
    }
    for (int press = 0; press < 3; ++press)
        page->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_GE(chart->GetCursorIndex(), 0) << "no cross cursor";
    magnifier = chart->GetMagnifier();
    EXPECT_EQ(magnifier->GetState(), 1) << "bar width " << chart->FindFigure(kPaneIdMain)->GetBarWidth();
    EXPECT_EQ(magnifier->Rect().Width(), 150);
    EXPECT_EQ(magnifier->Rect().Height(), 120);
    page->UpdateWindow();
    kxshelltest::SaveWindowPicture(page->m_hWnd, "kline-magnifier-page.png");
}

// Every command of the table whose action is a dialog opens one; the modal
// ones are closed by the driver, the modeless ones by the test.
TEST_F(ProgramJourney, EveryDialogCommandOpensItsDialog)
{
    // A K-line page: the replay and forecast dialogs work on its chart.
    CViewCutPage* page = OpenChartPage(105, "600000");
    ASSERT_NE(page, nullptr);
    CKxChildFrame* frame = KxFrame(page->GetParentChildFrame());
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.title + ":" + request.text);
        return IDCANCEL;
    });
    const HWND main = program.Program().Main()->m_hWnd;
    const auto shownDialog = [main]() -> CDialog* {
        auto* dialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandle(GetActiveWindow()));
        return dialog && dialog->m_hWnd != main && dialog->IsWindowVisible() ? dialog : nullptr;
    };
    for (UINT id : DialogCommandIds()) {
        bool shown = false;
        {
            kxtest::ModalLoopDriver close(
                [&] { return shownDialog() != nullptr; },
                [&] {
                    shown = true;
                    shownDialog()->SendMessage(WM_COMMAND, IDCANCEL);
                },
                5000);
            frame->SendMessage(WM_COMMAND, id);
            // A modeless dialog shows after the command returns.
            KxPumpMessagesUntil([&] { return shown; }, 5000);
        }
        EXPECT_TRUE(shown) << "command " << id << " opened no dialog";
        if (CDialog* left = shownDialog())
            left->DestroyWindow();
    }
    for (const std::string& box : boxes)
        ADD_FAILURE() << "a message instead of a dialog: " << box;
}

TEST_F(ProgramJourney, ExRightsAndFinanceGraphicsOpenForThePagesSecurity)
{
    CViewCutPage* page = OpenChartPage(105, "600000");
    ASSERT_NE(page, nullptr);
    CKxChildFrame* frame = KxFrame(page->GetParentChildFrame());
    ASSERT_NE(frame, nullptr);

    // "高级复权": the one modeless window, for the page's security.
    frame->SendMessage(WM_COMMAND, 30137);
    CDlgExRightList* exRights = FindExRightsWindow();
    ASSERT_NE(exRights, nullptr) << "30137 opened no window";
    EXPECT_TRUE(exRights->IsWindowVisible());
    EXPECT_EQ(exRights->GetCode().GetCodeString(), "600000");
    frame->SendMessage(WM_COMMAND, 30137);
    EXPECT_EQ(FindExRightsWindow(), exRights) << "a second window instead of the first";
    CloseExRightsWindow();
    EXPECT_EQ(FindExRightsWindow(), nullptr);

    // The finance graphics of the same security on their own page.
    frame->SendMessage(WM_COMMAND, 30858);
    CKxChildFrame* finance = ActiveKxFrame(nullptr);
    ASSERT_NE(finance, nullptr);
    EXPECT_EQ(finance->GetPageType(), 30859);
    auto* view = dynamic_cast<CKxGraphicFinanceView*>(finance->GetCurrentCutPage());
    ASSERT_NE(view, nullptr) << "30858 opened no finance-graphics view";
    EXPECT_NE(view->GetCaption().find("600000"), std::string::npos) << view->GetCaption();
}

// Slots the text census cannot see, as static members of the views.
TEST_F(ProgramJourney, TheStartUpFillsTheViewsOwnSlots)
{
    EXPECT_TRUE(CViewMenuPage::CurrentStockSelector());
    EXPECT_TRUE(CViewXKxSmall::BigNumberPanelFactory());
}

TEST_F(ProgramJourney, TheMainMenuPageOpensAChartForTheChosenSecurity)
{
    CKxChildFrame* menuFrame = shellpages::OpenPageByType(30331, TRUE);
    auto* menuPage = menuFrame ? dynamic_cast<CViewMenuPage*>(menuFrame->GetCurrentView()) : nullptr;
    ASSERT_NE(menuPage, nullptr);
    const auto picker = [] { return dynamic_cast<CDlgSelectStock*>(CWnd::FromHandle(GetActiveWindow())); };
    int answered = 0;
    {
        // The user types the code into the picker.
        kxtest::ModalLoopDriver choose([&] { return picker() != nullptr; },
                                       [&] {
                                           DragDataRecord typed;
                                           const StockCode code{0x1101, {'6', '0', '0', '0', '0', '1'}};
                                           typed.SetCode(&code);
                                           answered = int(picker()->SendMessage(g_msgCompileDragData, 0,
                                                                                 reinterpret_cast<LPARAM>(&typed)));
                                       });
        EXPECT_EQ(CViewMenuPage::OpenMenuCommand("105"), 1) << "the entry opened nothing";
    }
    EXPECT_EQ(answered, 1);
    auto* chart = dynamic_cast<CViewCutPage*>(GetActiveChildFrame(nullptr)->GetCurrentCutPage());
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetCurrentStock(), nullptr);
    EXPECT_EQ(chart->GetCurrentStock()->code.GetCodeString(), "600001");
    EXPECT_EQ(chart->GetPageItem()->value0, 105);
}

TEST_F(ProgramJourney, NewPageMakesAUserPageThatOpensAgainByItsName)
{
    ForgetUserPage("我的页面");
    MakeNewPage(*program.StartPage(), "我的页面");
    CKxChildFrame* made = KxFrame(FindOpenPage("我的页面"));
    ASSERT_NE(made, nullptr) << "New Page opened no page";
    EXPECT_EQ(made->GetPageType(), kPageTypeSplit);

    made->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(100);
    ASSERT_EQ(FindOpenPage("我的页面"), nullptr);
    CKxChildFrame* again = shellpages::OpenSavedPage("我的页面", TRUE);
    ASSERT_NE(again, nullptr) << "the saved user page did not open again";
    EXPECT_EQ(again->GetPageType(), kPageTypeSplit);
    ForgetUserPage("我的页面");
}

// The "设置" button of an option line in a settings list: the system
// parameter page that holds the option's control.
TEST_F(ProgramJourney, AnOptionLinesSettingsButtonOpensTheSystemPageWithItsControl)
{
    constexpr int kTipDelayOption = 26176;
    OptionItem* option = GetPublicData()->FindOptionItem(kTipDelayOption);
    ASSERT_NE(option, nullptr);
    const auto sheet = [] { return dynamic_cast<CPropertySheet*>(CWnd::FromHandle(GetActiveWindow())); };
    bool pageHoldsTheControl = false;
    kxtest::ModalLoopDriver close([&] { return sheet() && dynamic_cast<CSystemSetPage*>(sheet()->GetActivePage()); },
                                  [&] {
                                      pageHoldsTheControl =
                                          sheet()->GetActivePage()->GetDlgItem(option->m_value) != nullptr;
                                      sheet()->EndDialog(IDCANCEL);
                                  });
    EXPECT_EQ(SettingsListServices::Get().runOptionDialog(option, AfxGetMainWnd()), 0) << "cancelled";
    EXPECT_TRUE(close.Acted()) << "no system page opened";
    EXPECT_TRUE(pageHoldsTheControl);
}

TEST_F(ProgramJourney, TheUpdateCheckSaysTheProgramIsCurrentWhenNothingOfferedIsNewer)
{
    ModuleTagBuffer tag;
    ASSERT_EQ(ReadModuleTag(GetAppPath() + "libCommlet.so", &tag), 1);
    const std::string versions = GetSysPath(SysPathSetting) + "clientversion.ini";
    // The tag's version after its kind letter and the two characters that follow it.
    WritePrivateProfileString("version", "Commlet.dll", tag.Version().substr(3).c_str(), versions.c_str());
    WritePrivateProfileString("version", "Communication.ini", "9.9.9.9", versions.c_str());
    std::vector<std::string> boxes;
    {
        KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
        program.StartPage()->SendMessage(WM_COMMAND, 30231);
    }
    kx::DeleteFilePath(versions);
    EXPECT_EQ(boxes, (std::vector<std::string>{"您的程序已经是最新版本，无需升级！"}));
}

TEST_F(ProgramJourney, TheFullRefreshSendsThePagesRequests)
{
    CViewCutPage* page = OpenChartPage(105, "600001");
    ASSERT_NE(page, nullptr);
    KxPumpMessagesFor(600);  // the page's own first requests go out first
    program.ForgetRequests();
    CKxChildFrame* frame = KxFrame(page->GetParentChildFrame());
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(g_msgGetQuorMain, g_msgGetQuorMain + kQuorMainRefreshAll, 0);
    EXPECT_TRUE(program.WaitForRequest(
        [](const std::string& request) { return request.find("600001") != std::string::npos; }))
        << "the refresh asked nothing for the page's security";
}

// The page New Page made in one run of the program opens by its name in the next.
TEST(ProgramRestart, ANewUserPageOpensAgainAfterTheProgramStartsAgain)
{
    const std::string name = "重启后的页面";
    ForgetUserPage(name);
    {
        kxshelltest::LoggedInProgram first;
        ASSERT_NE(first.StartPage(), nullptr) << "the program did not log in";
        MakeNewPage(*first.StartPage(), name);
        ASSERT_NE(FindOpenPage(name), nullptr) << "New Page opened no page";
        first.KeepSettingsAfterClose();
    }
    kxshelltest::LoggedInProgram second;
    ASSERT_NE(second.StartPage(), nullptr) << "the program did not log in again";
    ASSERT_EQ(FindOpenPage(name), nullptr);
    CKxChildFrame* again = shellpages::OpenSavedPage(name, TRUE);
    ASSERT_NE(again, nullptr) << "the user page did not open after the restart";
    EXPECT_EQ(again->GetPageType(), kPageTypeSplit);
    ForgetUserPage(name);
}

// A K-line page saved under a name of the user's (系统 → 另存为...) opens
// again from 系统 → 打开/删除... after the program started again, with its
// chart, its indicator panes and the bars the market sends it.
TEST(ProgramRestart, ASavedKLinePageReopensWithItsChart)
{
    const std::string name = "我的K线";
    ForgetUserPage(name);
    {
        kxshelltest::LoggedInProgram first{kxshelltest::AfterTheCloseMarket()};
        ASSERT_NE(first.StartPage(), nullptr) << "the program did not log in";
        ASSERT_NE(OpenChartPage(105, "600000"), nullptr);
        ASSERT_TRUE(kxshelltest::SaveActivePageFromMenu(name)) << "另存为 kept no page under the name";
        first.KeepSettingsAfterClose();
    }
    kxshelltest::LoggedInProgram second{kxshelltest::AfterTheCloseMarket()};
    ASSERT_NE(second.StartPage(), nullptr) << "the program did not log in again";
    bool listed = false;
    ASSERT_TRUE(kxshelltest::OpenSavedPageFromMenu(name, listed)) << "打开/删除 showed no pages";
    EXPECT_TRUE(listed) << "打开/删除 lists no " << name;
    CViewCutPage* page = kxshelltest::OpenUserPageView(name);
    ASSERT_NE(page, nullptr) << "the saved page did not open after the restart";
    auto* cut = dynamic_cast<CCutTechAnalysis*>(page->GetOwnCut(kCutTechAnalysis));
    ASSERT_NE(cut, nullptr) << "the saved page made no K-line region";
    EXPECT_EQ(page->GetMainObject(), cut);
    ASSERT_NE(page->GetCurrentStock(), nullptr);
    EXPECT_EQ(page->GetCurrentStock()->code.GetCodeString(), "600000");
    EXPECT_GE(KLinePanes(*page, *cut), 3u);
    // The synthetic market answers the reopened page's requests: its bars come.
    ASSERT_TRUE(KxPumpMessagesUntil([cut] { return !cut->Stocks().empty() && cut->Stocks().front()->count > 10; },
                                    15000))
        << "the reopened page received no bars";
    page->UpdateWindow();
    kxshelltest::SaveWindowPicture(page->m_hWnd, "kline-page-reopened.png");
    ForgetUserPage(name);
}

// The arbitrage page's favourite groups: stored under the key, read back by
// the program's own chart tool services and laid out as the page's panes;
// the stock picker's overlay mode hands its security to the same chart.
TEST_F(ProgramJourney, FavouriteGroupsLayOutAChartAndThePickerOverlaysOnIt)
{
    CViewCutPage* page = OpenChartPage(36, "600000");
    ASSERT_NE(page, nullptr);
    auto* cut = dynamic_cast<CCutTechAnalysis*>(page->GetOwnCut(kCutTechAnalysis));
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(SaveFavoriteGroups("套利分析", {{"KLINE", {"MA"}}, {"VOL", {}}, {"KDJ", {}}}), 1);
    const ChartToolServices& tools = ChartToolServices::Get();
    ASSERT_TRUE(tools.loadFavoriteGroups && tools.layoutFromGroups);
    const PaneDescriptions groups = tools.loadFavoriteGroups("套利分析");
    ASSERT_EQ(groups.size(), 3u);
    tools.layoutFromGroups(page, groups);
    EXPECT_NE(cut->LayoutText().find(";VOL;KDJ;"), std::string::npos) << cut->LayoutText();
    WriteFavoriteEntry("套利分析", nullptr);

    // The picker's overlay reaches the page's K-line chart (which takes an
    // overlay once its own bars are there).
    const StockCode overlaid{0x1101, {'6', '0', '0', '0', '0', '1'}};
    ASSERT_TRUE(GetBlockHostHooks().overlayStock);
    EXPECT_TRUE(GetBlockHostHooks().overlayStock(GetStock(&overlaid, false)));
}

// A bar's information item opens the program's information-mine browser,
// which lists the day's items with the bar's own one selected.
TEST_F(ProgramJourney, ABarsInformationItemOpensTheInformationMineBrowser)
{
    InfoRecord item{};
    item.SetInt32(3, 20240105);
    std::strcpy(item.TitleField(), "年度业绩预告");
    InfoIndexList index{{20240105, {item}}};
    const StockCode code{0x1101, {'6', '0', '0', '0', '0', '0'}};
    ASSERT_TRUE(OpenInfoMineBrowser(InfoMineOpen{"infopath.ini", "%s盘后资讯路径", GetStock(&code, false), &index,
                                                 &index.front().records.front()}));
    CDlgKxInfoDataBrowse* browser = InfoMineBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsWindowVisible());
    EXPECT_EQ(index.front().records.size(), 1u) << "the page's own index stays as it was";
    browser->DestroyWindow();
    KxPumpMessagesFor(100);
}

// A Gann square's parameters are edited in the page's own parameter dialog:
// the price typed there comes back to the figure on OK.
TEST_F(ProgramJourney, AGannSquaresParametersAreEditedInItsDialog)
{
    CViewCutPage* page = OpenChartPage(36, "600000");
    ASSERT_NE(page, nullptr);
    GannSquareParams params{10.5, 0.5, 9, 0, 1, 0};
    const auto dialog = [] { return DYNAMIC_DOWNCAST(CDlgGannSquareParam, CWnd::FromHandle(GetActiveWindow())); };
    int edited = 0;
    {
        kxtest::ModalLoopDriver confirm([&] { return dialog() != nullptr; },
                                        [&] {
                                            dialog()->SetDlgItemText(10295, "12.25");
                                            dialog()->SendMessage(WM_COMMAND, IDOK);
                                        });
        edited = page->EditObjectParams(kGannSquareParamsKind, &params);
    }
    EXPECT_EQ(edited, 1);
    EXPECT_DOUBLE_EQ(params.startPrice, 12.25);
    EXPECT_EQ(params.support, 1) << "what the user left stays";
}

}  // namespace

// Enter on a past bar of the daily chart shows that day's minutes in the
// history window, as the synthetic market has them.
TEST_F(DailyChartJourney, EnterOnAPastDayShowsThatDaysMinutesInTheHistoryWindow)
{
    for (int press = 0; press < 3; ++press)
        page->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    const int32_t bar = chart->GetCursorIndex();
    ASSERT_GE(bar, 0);
    const int32_t date = chart->Stocks().front()->records[bar].date;
    page->SendMessage(WM_KEYDOWN, VK_RETURN, 0);

    CHisFrameWnd* history = GetHistoryFrame(FALSE);
    ASSERT_NE(history, nullptr) << "Enter opened no history window";
    EXPECT_TRUE(g_pHistoryMainWnd->IsWindowVisible());
    EXPECT_EQ(history->GetTitle().substr(0, 10),
              kx::Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100));
    auto* view = dynamic_cast<CKxView*>(history->GetQuoteView());
    auto* trend = view ? dynamic_cast<CCutStockTrend*>(view->GetOwnCut(kCutStockTrend)) : nullptr;
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->GetShownDay(), date);

    const kxtest::SyntheticMarket& market = program.Site()->market();
    const kxtest::SyntheticSecurity* security = market.Find(chart->GetStock()->code);
    ASSERT_NE(security, nullptr);
    const std::vector<DayRecord>& bars = market.DailyBars(*security);
    const auto day = std::find_if(bars.begin(), bars.end(), [&](const DayRecord& b) { return b.date == date; });
    ASSERT_NE(day, bars.end());
    const std::vector<kxtest::SyntheticMinute> minutes = market.PastDayPath(*security, *day);
    const MinuteSeries& series = trend->Series();
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return series.filled >= int32_t(minutes.size()) - 1; }, 10000))
        << "the history window shows " << series.filled << " minutes of the day";
    for (int32_t slot = 0; slot < series.filled && size_t(slot) < minutes.size(); ++slot) {
        const int32_t shown = series.Records()[slot].price;  // a packed record's field
        ASSERT_EQ(shown, minutes[slot].price) << "minute " << slot;
    }
    // The day's minute line crosses most of the trend pane.
    history->UpdateWindow();
    const COLORREF minuteLine = GetChartColorItem(kMinutePriceLineColour)->m_color;
    CWnd* pane = history->GetQuoteView();
    CRect area;
    pane->GetClientRect(&area);
    EXPECT_GE(ColumnsShowing(*pane, minuteLine), area.Width() / 2) << "the trend pane draws no minute line";

    // The right panel's quote table shows that day's values.
    auto* right = dynamic_cast<CViewCutPage*>(history->GetRightView());
    auto* manager = right ? dynamic_cast<CCutRMainManager*>(right->GetRightPanelManager()) : nullptr;
    CDrawRTable* quote = manager && manager->LowerCut() ? manager->LowerCut()->GetBasicTable() : nullptr;
    ASSERT_NE(quote, nullptr) << "the history window shows no quote table";
    const auto shownValues = [quote] {
        int values = 0;
        std::string text;
        for (int cell = 0; quote->GetCellText(cell, text); ++cell)
            values += !text.empty() && std::isdigit(static_cast<unsigned char>(text.back())) ? 1 : 0;
        return values;
    };
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return shownValues() >= 4; }, 5000))
        << "the right panel shows " << shownValues() << " values of the day";
    kxshelltest::SaveWindowPicture(g_pHistoryMainWnd->m_hWnd, "history-window.png");
}

// The star field's "参数设置..." sent to a K-line page's frame opens the axes' field list.
TEST_F(ProgramJourney, StarFieldSettingsOnAKLinePageOpensTheAxesFieldList)
{
    CViewCutPage* page = OpenChartPage(105, "600000");
    ASSERT_NE(page, nullptr);
    CKxChildFrame* frame = KxFrame(page->GetParentChildFrame());
    ASSERT_NE(frame, nullptr);
    bool shown = false;
    const auto dialog = [] { return dynamic_cast<CDlgDisplayFields*>(CWnd::FromHandle(GetActiveWindow())); };
    kxtest::ModalLoopDriver close([&] { return dialog() != nullptr; },
                                  [&] {
                                      shown = true;
                                      dialog()->SendMessage(WM_COMMAND, IDCANCEL);
                                  },
                                  5000);
    frame->SendMessage(WM_COMMAND, 29442);
    EXPECT_TRUE(shown) << "29442 opened no field list";
}
