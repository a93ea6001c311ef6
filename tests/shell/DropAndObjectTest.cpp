// Objects dropped or typed into a page: the split-page route and Ctrl, the
// hot-block code, analysis periods, page items, formula labels; objects
// opened by kind, focus notifications and the right panel.
#include "PageTestSupport.h"

#include <BrokerTable.h>
#include <ControlBarFactory.h>
#include <DlgBrokerList.h>
#include <DlgToolBars.h>
#include <KxSplitterWnd.h>
#include <ShellIds.h>

#include <ChartServices.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FormulaLine.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <Value.h>

#include <GuiTestSupport.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/ControlBar.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace pagetest;

namespace {

const StockCode kShanghaiStock{0x1101, {'6', '0', '0', '0', '0', '0'}};

StockCodeInfo* AddShanghaiStock()
{
    // Starts from an empty market table, so the stock added here is the only one a lookup can
    // find.
    ReleaseAllMarkets();
    auto market = std::make_unique<MarketRecord>(0x1100);
    market->subMarketCount = 1;
    market->subMarkets[0].marketType = 0x1101;
    if (!market->ResizeStockList(1))
        return nullptr;
    // The pointer leads into the market's own list and is taken before the market is handed over.
    // It holds until the markets are released, which the calling test does at its end.
    StockCodeInfo* stock = market->GetMarketStock(0);
    stock->code = kShanghaiStock;
    // The final 0 is the stock's position in the list, the same one GetMarketStock was asked for
    // above.
    market->AddStockToIndexes("600000", "蒲帆银行", "PFYH", 0);
    market->SetStockCount(1);
    AddMarketInfo(std::move(market));
    return stock;
}

// Builds a drag record from a text and a security. Leaving out the code gives a record with text
// alone, as when something is typed.
DragDataRecord Dropped(const char* text, StockCode code = {})
{
    DragDataRecord record;
    record.SetText(text);
    record.stock = code;
    return record;
}

// Takes a non-const reference, so a temporary does not compile. The message carries a bare
// address, and the record must outlive the call.
LPARAM Pass(DragDataRecord& record) { return reinterpret_cast<LPARAM>(&record); }

// A page of the view class in a recording frame, active.
CommandFrame* OpenPage(CRuntimeClass* viewClass, std::unique_ptr<PageProgram>& program)
{
    // The old program has to go first. make_unique alone would build the new one while the old one
    // still existed, because the assignment frees the old value last. Frames from an earlier call
    // are dead after this line.
    program.reset();
    program = std::make_unique<PageProgram>(
        std::vector<TestPageTemplate>{{kPageTypeReport, RUNTIME_CLASS(CommandFrame), viewClass}});
    // Gives null if no page opened or if its frame is of another class, and callers assert on
    // that.
    auto* frame = DYNAMIC_DOWNCAST(CommandFrame, shellpages::OpenPageByType(kPageTypeReport, TRUE));
    if (frame)
        frame->MDIActivate();
    // Cleared after the activation, so commands caused by opening the page are not counted against
    // the test.
    CommandFrame::commands.clear();
    return frame;
}

TEST(DroppedObjects, ASplitPageRoutesASecurityToItsPageUnlessCtrlIsHeld)
{
    ASSERT_NE(AddShanghaiStock(), nullptr);
    // States the market kind this route is tested with, so a change in the market rules fails here
    // and not in the routing checks.
    ASSERT_FALSE(IsMarketKind0OrE(kShanghaiStock.marketType));
    std::unique_ptr<PageProgram> program;
    CommandFrame* frame = OpenPage(RUNTIME_CLASS(CViewCutPage), program);
    ASSERT_NE(frame, nullptr);
    frame->SetPageType(kPageTypeSplit);
    int offered = 0;
    std::vector<const StockCodeInfo*> routed;
    // Counts the offers and reports 4096 as the kind. With Ctrl held the count must stay at 0: the
    // route gives up before it even asks.
    CurrentPageViewSeams().offerDragData = [&](CWnd*, int, DragDataRecord*) { return ++offered, 4096; };
    CurrentPageViewSeams().openStockPage = [&](const StockCodeInfo* stock) {
        routed.push_back(stock);
        return static_cast<CKxChildFrame*>(frame);
    };
    DragDataRecord record = Dropped("", kShanghaiStock);

    // The key must be released again before the next call, which expects the normal route.
    kxtest::KeyDown(frame->m_hWnd, VK_CONTROL);
    EXPECT_EQ(frame->RouteToSplitPage(4096, &record), 0);
    kxtest::KeyUp(frame->m_hWnd, VK_CONTROL);
    EXPECT_EQ(offered, 0);
    EXPECT_TRUE(routed.empty());

    // Without Ctrl the same record is routed, and exactly one security reaches openStockPage.
    EXPECT_EQ(frame->RouteToSplitPage(4096, &record), 1);
    ASSERT_EQ(routed.size(), 1u);
    // Compares the code and not the address, since the route looks the record up for itself.
    EXPECT_EQ(routed[0]->code, kShanghaiStock);
    DragDataRecord typed = Dropped("600000", kShanghaiStock);
    EXPECT_EQ(frame->RouteToSplitPage(4096, &typed), 0);  // a typed text stays in this page
    // The page is closed before the markets are released, so no open page is left with a stock
    // record that has been freed.
    program.reset();
    ReleaseAllMarkets();
}

TEST(DroppedObjects, TheHotBlockCodeAndAnalysisPeriodsSendTheirCommands)
{
    std::unique_ptr<PageProgram> program;
    CommandFrame* frame = OpenPage(RUNTIME_CLASS(RecordingView), program);
    ASSERT_NE(frame, nullptr);
    // The code "31" arrives as kind 4096 and turns into one command.
    DragDataRecord hot = Dropped("31");
    frame->SendMessage(g_msgCompileDragData, 4096, Pass(hot));
    EXPECT_EQ(CommandFrame::commands, std::vector<UINT>{30106});

    // Each text gives 30222 first. With a leading comma, the letter and number pick a second
    // command: ",M60" has one of its own, while ",M45" and ",S30" share 30062. Without the comma
    // ("D7") or with an unknown letter (",X7") nothing follows.
    const struct {
        const char* text;
        std::vector<UINT> commands;
    } periods[] = {
        {",D7", {30222, 30060}}, {",D1", {30222, 30059}},  {",M0", {30222, 30248}}, {",M60", {30222, 30058}},
        {",M45", {30222, 30062}}, {",S30", {30222, 30062}}, {"D7", {30222}},        {",X7", {30222}},
    };
    for (const auto& p : periods) {
        CommandFrame::commands.clear();
        CommandFrame::periodDialogAllowed.clear();
        DragDataRecord period = Dropped(p.text);
        frame->SendMessage(g_msgCompileDragData, 4114, Pass(period));
        EXPECT_EQ(CommandFrame::commands, p.commands) << p.text;
        // 30062 is the command that can ask for a period by dialog. The text already names the
        // period, so the dialog must be off while the command runs; the check after the loop sees
        // that it is on again.
        if (p.commands.back() == 30062) {
            EXPECT_FALSE(CommandFrame::periodDialogAllowed.back()) << p.text;
        }
    }
    EXPECT_TRUE(MultiPeriodDialogEnabled());
    CWinApp* app = AfxGetApp();
    EXPECT_EQ(app->GetProfileInt("多日线天数", "多周期类型", -1), 2);  // the last: seconds
    // Minutes and seconds are stored under separate keys. ",S30" came after ",M45", so the type
    // says seconds while the 45 minutes are still there. The default of -1 would show a value that
    // was never written.
    EXPECT_EQ(app->GetProfileInt("多日线天数", "多秒钟", -1), 30);
    EXPECT_EQ(app->GetProfileInt("多日线天数", "多分钟", -1), 45);
}

TEST(DroppedObjects, PageItemKindsAndWizardCodes)
{
    PageItem item{};
    // Fills an item as the page would: the kind in value0 and a letter in the first byte of
    // value1. The item is cleared first so that no letter is left over from the call before.
    const auto typeOf = [&item](int32_t first, char next) {
        item.Clear();
        item.value0 = first;
        reinterpret_cast<char*>(&item.value1)[0] = next;
        return PageItemPageType(&item);
    };
    // Kind 130 needs no letter. Kind 272 is decided by it: 'J' gives 30066 and 'K' gives 26201.
    // For kind 80 even 'J' gives -1, the answer for no page.
    EXPECT_EQ(typeOf(130, 0), 26201);
    EXPECT_EQ(typeOf(272, 'J'), 30066);
    EXPECT_EQ(typeOf(272, 'K'), 26201);
    EXPECT_EQ(typeOf(80, 'J'), -1);
    EXPECT_EQ(PageItemPageType(nullptr), -1);

    // Text, kind and expected page type. "8605" opens the same page as "85" but "8805" opens none,
    // and a full stock code is not taken for a shortcut. "05" answers -5, which is distinct from
    // the -1 of an unknown code.
    const struct {
        const char* text;
        int kind;
        int type;
    } codes[] = {{"0", 4096, 30331}, {"3", 4096, 26201},  {"8", 4096, -1},     {"01", 4096, 26023}, {"05", 4096, -5},
                 {"09", 4096, 30007}, {"61", 4096, 26201}, {"73", 4096, 28691}, {"85", 4096, 30066}, {"8605", 4096, 30066},
                 {"8805", 4096, -1},  {"31", 4096, -1},    {"600000", 4096, -1}, {"x", 4101, 26201}};
    for (const auto& c : codes)
        EXPECT_EQ(KeyCodePageType(c.text, c.kind), c.type) << c.text;
}

TEST(ObjectCommands, AnUndefinedFormulaLabelFindsTheFormulaOfItsName)
{
    auto formulas = std::make_unique<CExpressionMap>();
    auto* formula = new CExpression;
    formula->SetName("指标A");
    formula->SetKind(1);
    // The key is asked of the formula itself, after its name and kind are set, so the entry is
    // filed the way the formula names itself.
    formulas->SetAt(formula->GetKeyName(), new CExpValue(formula));
    // Puts a map with a single formula in place of the program's and keeps the real one aside. It
    // goes back at the end of the test, after the block below has closed the page.
    std::unique_ptr<CExpressionMap> saved = std::exchange(GetPublicData()->m_pFormulaMap, std::move(formulas));
    {
        std::unique_ptr<PageProgram> program;
        CommandFrame* frame = OpenPage(RUNTIME_CLASS(RecordingView), program);
        ASSERT_NE(frame, nullptr);
        FigureTextSet label;
        // The label carries the formula's name followed by a note that it is undefined. A
        // successful lookup returns 1 and cuts the label back to the bare name.
        label.text1 = "指标A-公式未定义";
        label.nValue = 1;
        EXPECT_EQ(frame->RunPageCommand(28719, reinterpret_cast<LPARAM>(&label)), 1);
        EXPECT_EQ(label.text1, "指标A");
        FigureTextSet unknown;
        // The same note on a name that is not in the map: the command answers 0.
        unknown.text1 = "指标B-公式未定义";
        unknown.nValue = 1;
        EXPECT_EQ(frame->RunPageCommand(28719, reinterpret_cast<LPARAM>(&unknown)), 0);
        EXPECT_EQ(frame->RunPageCommand(28799, reinterpret_cast<LPARAM>(&label)), 0);  // no such formula command
        EXPECT_EQ(frame->RunPageCommand(3344, reinterpret_cast<LPARAM>(&label)), 0);
    }
    // The real map returns first, so the program never points at a map that is being freed.
    std::unique_ptr<CExpressionMap> ours = std::exchange(GetPublicData()->m_pFormulaMap, std::move(saved));
    FreeExpressionMap(ours.release(), true);
}

TEST(OpenObject, ATabManagerTakesNothingAndAnInformationViewKeepsItsOwnCodes)
{
    std::unique_ptr<PageProgram> program;
    CommandFrame* tabs = OpenPage(RUNTIME_CLASS(CKxTabManagerView), program);
    ASSERT_NE(tabs, nullptr);
    // One drop of each kind, each with a fresh record, because OpenObject gets a writable address.
    for (int kind : {4096, 4098, 4101, 4102, 4108, 4109, 4112}) {
        DragDataRecord record = Dropped("600000", kShanghaiStock);
        EXPECT_EQ(tabs->OpenObject(kind, Pass(record)), 0) << kind;
    }

    // Reuses the program, which closes the tab page; the tabs pointer must not be used from here
    // on.
    CommandFrame* info = OpenPage(RUNTIME_CLASS(CViewInfo), program);
    ASSERT_NE(info, nullptr);
    // The view must be a RecordingView as well, since the checks read its list of received
    // messages.
    auto* view = dynamic_cast<RecordingView*>(info->GetCurrentView());
    ASSERT_NE(view, nullptr);
    // These two codes count as handled (1), yet the view gets no message for them.
    for (const char* text : {"08", "10"}) {
        view->received.clear();
        DragDataRecord record = Dropped(text);
        EXPECT_EQ(info->OpenObject(4096, Pass(record)), 1) << text;
        EXPECT_TRUE(view->received.empty()) << text;
    }
    view->received.clear();
    // "04" is passed on to the view as a press of F4, where the codes above were just swallowed.
    DragDataRecord f4 = Dropped("04");
    EXPECT_EQ(info->OpenObject(4096, Pass(f4)), 1);
    ASSERT_EQ(view->Messages(), std::vector<UINT>{WM_KEYDOWN});
    EXPECT_EQ(view->received[0].wParam, WPARAM(VK_F4));
    DragDataRecord other = Dropped("07");
    EXPECT_EQ(info->OpenObject(4096, Pass(other)), LRESULT(info->m_hWnd.id));  // on to the page item
}

// The broker queue's double click hands the page frame a broker seat's four
// bytes (no drag record), on a split page too: the seat's broker shows in
// the centred broker dialog; an unknown seat opens nothing and says nothing.
TEST(OpenObject, ABrokerSeatOfFourBytesShowsItsBrokerCentred)
{
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    // One broker whose seats run from 1001 to 1002. The test asks for 1002, the upper end of the
    // range, and for 9999, which lies outside it.
    ASSERT_TRUE(kx::ReplaceFileAtomically(GetSysPath(SysPathSetting) + "broker.ini",
                                          "[BROKER]\r\nNUM=1\r\n[DETAIL]\r\n"
                                          "NE0=Alpha Securities\r\nNC0=甲证券\r\nCS0=1001\r\nCE0=1002\r\n"));
    // Drops a table loaded earlier, so the lookup has to read the file just written.
    ReleaseBrokerTable(true);
    std::vector<std::string> boxes;
    // Collects message boxes instead of showing them. The list must still be empty at the end,
    // which proves that the unknown seat stays silent.
    KxCommonDialogHookScope answers{[&boxes](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
    std::unique_ptr<PageProgram> program;
    for (const int32_t pageType : {kPageTypeReport, kPageTypeSplit}) {
        SCOPED_TRACE(pageType);
        CommandFrame* frame = OpenPage(RUNTIME_CLASS(CViewCutPage), program);
        ASSERT_NE(frame, nullptr);
        frame->SetPageType(pageType);
        // Exactly the four bytes the queue posts: reading past them fails the test.
        const auto seat = std::make_unique<char[]>(4);
        std::memcpy(seat.get(), "1002", 4);
        frame->SendMessage(g_msgCompileDragData, 4109, reinterpret_cast<LPARAM>(seat.get()));
        CDlgBrokerList* dialog = CDlgBrokerList::Instance();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsWindowVisible());
        std::string name;
        // The dialog must show the broker's NC0 name, not its NE0 name.
        dialog->GetDlgItemText(10318, name);
        EXPECT_EQ(name, "甲证券");
        // Centred: centring it again moves it nowhere.
        CRect shown, centred;
        dialog->GetWindowRect(&shown);
        dialog->CenterWindow();
        dialog->GetWindowRect(&centred);
        EXPECT_EQ(shown, centred);

        // The buffer is reused, so an unknown seat arrives in the same form. It is answered with
        // -1 and leaves the open dialog alone.
        std::memcpy(seat.get(), "9999", 4);
        EXPECT_EQ(frame->OpenObject(4109, reinterpret_cast<LPARAM>(seat.get())), -1);
        // Closing clears the instance, so the second page type starts without a dialog and has to
        // open its own.
        dialog->SendMessage(WM_CLOSE);
        EXPECT_EQ(CDlgBrokerList::Instance(), nullptr);
    }
    // The message part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    program.reset();
    ReleaseBrokerTable(true);
    kx::DeleteFilePath(GetSysPath(SysPathSetting) + "broker.ini");
}

TEST(OpenObject, MultiChartCommandsByRange)
{
    std::unique_ptr<PageProgram> program;
    CommandFrame* frame = OpenPage(RUNTIME_CLASS(CViewCutPage), program);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<RecordingView*>(frame->GetCurrentCutPage());
    ASSERT_NE(view, nullptr);
    // Without a command there is nothing to do, and the answer is 0.
    EXPECT_EQ(frame->OpenMultiChartCommand(nullptr, 0, nullptr, nullptr), 0);

    // A page type goes to the frame itself as a command, not to the view.
    UINT pageType = 26236;
    frame->OpenMultiChartCommand(&pageType, 0, nullptr, nullptr);
    EXPECT_EQ(CommandFrame::commands, std::vector<UINT>{26236});

    view->received.clear();
    UINT analysis = 30222;
    EXPECT_EQ(frame->OpenMultiChartCommand(&analysis, 0, nullptr, nullptr), 1);
    // The caller's variable is set to 0 to mark the analysis command as used up, while the view
    // receives it as a WM_COMMAND.
    EXPECT_EQ(analysis, 0u);
    ASSERT_EQ(view->Messages(), std::vector<UINT>{WM_COMMAND});
    // The command id sits in the low word of wParam, so the high word is left out of the
    // comparison.
    EXPECT_EQ(LOWORD(view->received[0].wParam), 30222);

    // Other commands reach the view with the security in its page item.
    view->received.clear();
    UINT other = 30135;
    EXPECT_EQ(frame->OpenMultiChartCommand(&other, 0, nullptr, nullptr), 1);
    ASSERT_EQ(view->Messages(), std::vector<UINT>{WM_COMMAND});
    EXPECT_EQ(LOWORD(view->received[0].wParam), 30135);
}

TEST(OpenObject, TheInformationTitleOfTheSecurity)
{
    // The codes are empty throughout: the title depends on the market type alone.
    EXPECT_EQ(InfoTitleForStock(StockCode{0x2101, {}}), "");  // Hong Kong: no title
    EXPECT_EQ(InfoTitleForStock(StockCode{0x1101, {}}), "上证信息");
    EXPECT_EQ(InfoTitleForStock(StockCode{0x1201, {}}), "深证信息");
    EXPECT_EQ(InfoTitleForStock(StockCode{0x4101, {}}), "");
}

TEST(FrameViews, TheRightPanelFollowsItsState)
{
    std::unique_ptr<PageProgram> program;
    CommandFrame* frame = OpenPage(RUNTIME_CLASS(CViewCutPage), program);
    ASSERT_NE(frame, nullptr);
    // Sets the page up as a split page with its active view registered, the state in which the
    // right panel is tested.
    frame->SetPageType(kPageTypeSplit);
    CWnd* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    frame->AddPageView(view);

    // A page with a right-side bar hides and shows the bar; without one the splitter shows the panel.
    ASSERT_TRUE(frame->ControlBars().count(kRightPanelBar));
    auto* bar = DYNAMIC_DOWNCAST(CDlgToolBarRight, frame->ControlBars()[kRightPanelBar]);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->m_pRightView, nullptr);
    EXPECT_EQ(frame->GetRightPanelView(), bar->m_pRightView) << "the bar's own small chart";
    // State 0 closes the bar and state 1 opens it again at its default width, whatever width it
    // had before.
    frame->ShowRightPanel(0, 7);
    EXPECT_FALSE(bar->IsBarOpen());
    frame->ShowRightPanel(1, 7);
    EXPECT_TRUE(bar->IsBarOpen());
    EXPECT_EQ(bar->SizeAcross(), bar->GetDefaultSize().cx);
    ControlBarMap bars;
    // Swaps the bars out of the frame before destroying them, so the frame's own map is already
    // empty. With no bar left, the calls further down have to work on the splitter.
    bars.swap(frame->ControlBars());
    DestroyControlBars(&bars, true);

    auto* splitter = new CKxSplitterWnd;
    ASSERT_TRUE(splitter->CreateStatic(frame, 1, 2, WS_CHILD | WS_VISIBLE, 0xE900));
    ASSERT_TRUE(splitter->CreateView(0, 0, RUNTIME_CLASS(RecordingView), CSize(100, 100), nullptr));
    ASSERT_TRUE(splitter->CreateView(0, 1, RUNTIME_CLASS(RecordingView), CSize(100, 100), nullptr));
    // Column 1 is the panel. It starts at width 0, so a width above 0 later can only come from
    // ShowRightPanel.
    splitter->SetColumnInfo(1, 0, 0);
    splitter->RecalcLayout();
    frame->m_pSplitter = splitter;
    // Reads the panel's current width afresh on each call; the minimum is fetched because
    // GetColumnInfo returns both.
    const auto width = [splitter] {
        int current = 0, minimum = 0;
        splitter->GetColumnInfo(1, current, minimum);
        return current;
    };
    frame->ShowRightPanel(2, 0);  // right after creation: shown
    EXPECT_EQ(splitter->GetSetting(), 1u);
    EXPECT_GT(width(), 0);
    // A marker value: if showing a panel that is already shown did its work again, the 99 would be
    // overwritten.
    splitter->SetSetting(99);
    frame->ShowRightPanel(1, 0);  // already shown
    EXPECT_EQ(splitter->GetSetting(), 99u);
    // Hiding is recorded as setting 3 and takes the column back to width 0.
    frame->ShowRightPanel(0, 0);
    EXPECT_EQ(splitter->GetSetting(), 3u);
    EXPECT_EQ(width(), 0);
}

}  // namespace
