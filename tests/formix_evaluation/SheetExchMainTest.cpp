/*
 * Drives the sheet through its tabs, its buttons and the compile-data messages a calculation would
 * send, and checks which page is active, what the run button says and which message boxes appear.
 * TestSheet swaps the pages for recording ones, apart from the buy page, so a test can read what
 * was relayed to a page and make it refuse to be left. The fixture creates a new sheet for each
 * test and collects box texts instead of showing them. Most run states are produced by sending
 * notification codes directly; only the Enter test starts a real run.
 */
#include "SheetExchMain.h"

#include "ExchBuyPage.h"
#include "ExchPageBase.h"

#include <Expression.h>
#include <RegisteredMessages.h>

#include <kxplat/ComboBox.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Resources.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Bare child pages for the sheet's page ids, so that the sheet is seen on its own.
const KxResourceTable& TestPageTemplates()
{
    // Built once and kept for the life of the process, because SetUp registers its address again
    // for each test.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Formix";
        // Ids 134 to 138 are the pages behind tabs 0 to 4, so the tab at index i leads to page 134
        // + i.
        for (UINT id : {134u, 135u, 136u, 137u, 138u, 7121u}) {
            KxDialogResource d;
            d.id = id;
            d.style = WS_CHILD;
            d.fontFace = "宋体";
            d.cx = 289;
            d.cy = 201;
            d.items = {{"Static", 1000, "page " + std::to_string(id), 10, 10, 100, 10, WS_CHILD | WS_VISIBLE}};
            t.dialogs.push_back(d);
        }
        return t;
    }();
    return table;
}

// Records what the sheet relays and asks; refuses to be left when told to.
class RecordingPage : public CExchPageBase {
public:
    explicit RecordingPage(UINT id) : CExchPageBase(id, nullptr) {}
    std::vector<std::pair<WPARAM, LPARAM>> relayed;
    std::vector<int> killDirections;
    bool refuseLeaving = false;
    const ExchSettingsRecord* taken = nullptr;
    int saved = 0;

    // The direction is recorded before the answer is given, so a refused attempt shows up in
    // killDirections too. 0 keeps the sheet on this page, 1 lets it go.
    int OnKillActive(int direction) override
    {
        killDirections.push_back(direction);
        return refuseLeaving ? 0 : 1;
    }
    int SetRecord(const ExchSettingsRecord* record) override { return taken = record, 1; }
    // Returns the running count, which is nonzero from the first call on.
    int SaveControls() override { return ++saved; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted first and then still passed to the base class, so recording does not change how
        // the page handles the message.
        if (message == g_msgCompileData)
            relayed.emplace_back(wParam, lParam);
        return CExchPageBase::WindowProc(message, wParam, lParam);
    }
};

class TestSheet : public CSheetExchMain {
public:
    TestSheet() : CSheetExchMain(nullptr) {}
    // The cast is unchecked and holds only for ids that CreatePage or CreateResultPage made as a
    // RecordingPage. Page 135 may be a real CExchBuyPage, so tests reach that one through
    // FindPageById.
    RecordingPage* Page(UINT id) const { return static_cast<RecordingPage*>(FindPageById(id)); }

protected:
    // The built pages where they exist.
    CExchPageBase* CreatePage(UINT id) override
    {
        // Only the buy page is asked of the base class; if that yields null, a recording page
        // takes its place like the others.
        CExchPageBase* page = id == CExchBuyPage::IDD ? CSheetExchMain::CreatePage(id) : nullptr;
        return page ? page : new RecordingPage(id);
    }
    CExchPageBase* CreateResultPage() override { return new RecordingPage(kResultPage); }
};

class SheetExchMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KxRegisterResources(&TestPageTemplates());
        ExchRunState::Set(-1);
        ASSERT_TRUE(sheet.Create(CSheetExchMain::IDD, nullptr));
    }
    // Runs even when the ASSERT in SetUp failed, hence the check that the window exists. The stop
    // is requested while the window is still there.
    void TearDown() override
    {
        CExchCalcMain::RequestStop();
        if (::IsWindow(sheet.m_hWnd))
            sheet.DestroyWindow();
        kx::DeleteFilePath(ExchSettingsFilePath());
    }
    LRESULT Notify(WPARAM code, LPARAM value = 0) { return sheet.SendMessage(g_msgCompileData, code, value); }
    // Reads the control's own style bit. IsWindowVisible would also depend on the parent, and most
    // tests never show the sheet.
    static bool Shown(const CWnd& control) { return (control.GetStyle() & WS_VISIBLE) != 0; }
    bool Enabled(UINT id) const { return sheet.GetDlgItem(int(id))->IsWindowEnabled() != FALSE; }
    CPoint TabCentre(int index) { return sheet.TabStrip().GetItem(index)->rect.CenterPoint(); }
    void ClickTab(int index) { kxtest::Click(sheet.TabStrip().m_hWnd, TabCentre(index)); }
    UINT ActiveId() const { return sheet.GetActivePage()->m_templateId; }
    // Imitates a whole optimising run without calculating: one parameter is marked selected, then
    // the start and end codes are sent. The parameters have to be in place before the end code,
    // since they are what sets this run apart from a plain one.
    void EndOptimisingRun()
    {
        ExchOptParams& params = sheet.Calc().Settings().params;
        params.Reallocate(1);
        params.count = 1;
        params.selected[0] = 'y';
        Notify(kExchNotifyStarted);
        Notify(kExchNotifyEnded, 0);
    }

    CExpression formulas[2];  // outlive the sheet, whose calculation saves its settings
    TestSheet sheet;
    std::vector<std::string> shown;
    // Answers each box with OK so that none blocks the test, and keeps it as "title|text". Being
    // the last member, the hook is destroyed first, while the vector it writes to still exists.
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.title + "|" + box.text);
        return IDOK;
    }};
};

TEST_F(SheetExchMainTest, TabsStepThroughThePages)
{
    ASSERT_EQ(sheet.GetPageCount(), 5);
    EXPECT_EQ(sheet.TabStrip().GetItem(0)->text, "①");
    EXPECT_EQ(ActiveId(), 134u);
    EXPECT_EQ(CurrentExchCalc(), &sheet.Calc());
    // The strip sits left of the back button, inside the button row.
    CRect strip, back;
    sheet.TabStrip().GetWindowRect(&strip);
    sheet.GetDlgItem(CSheetBaseDialog::kBack)->GetWindowRect(&back);
    EXPECT_EQ(strip.right, back.left - 8);
    EXPECT_EQ(strip.top, back.top + 1);

    ClickTab(4);
    EXPECT_EQ(ActiveId(), 138u);
    // The jump from tab 0 to tab 4 asks the page being left just once, and the direction is kNext
    // because the target index is higher.
    EXPECT_EQ(sheet.Page(134)->killDirections, std::vector<int>{CPageBaseDialog::kNext});
    EXPECT_TRUE(Enabled(CSheetBaseDialog::kBack));
    EXPECT_FALSE(Enabled(CSheetBaseDialog::kNext));
    EXPECT_TRUE(Enabled(CSheetBaseDialog::kRun));

    // A page that refuses to be left keeps its tab.
    sheet.Page(138)->refuseLeaving = true;
    ClickTab(1);
    EXPECT_EQ(ActiveId(), 138u);
    EXPECT_EQ(sheet.TabStrip().GetItem(4)->state & CTabCtrlExch::kSelected, CTabCtrlExch::kSelected);
    // Going from tab 4 to tab 1 counts as kBack, and the page was asked although it then refused.
    EXPECT_EQ(sheet.Page(138)->killDirections.back(), CPageBaseDialog::kBack);
    sheet.Page(138)->refuseLeaving = false;

    // The button moves one page, from index 4 to 3, and the strip's selection must follow although
    // no tab was clicked.
    sheet.OnBack();
    EXPECT_EQ(ActiveId(), 137u);
    EXPECT_EQ(sheet.TabStrip().GetItem(3)->state & CTabCtrlExch::kSelected, CTabCtrlExch::kSelected);
    EXPECT_TRUE(Enabled(CSheetBaseDialog::kNext));
}

TEST_F(SheetExchMainTest, RunStatesAndErrorTexts)
{
    Notify(kExchNotifyStarted);
    EXPECT_EQ(sheet.RunText(), "停止");
    EXPECT_TRUE(Shown(sheet.Progress()));
    EXPECT_FALSE(Shown(sheet.TabStrip()));
    EXPECT_EQ(sheet.Calc().idle, 0);
    Notify(kExchNotifyProgress, 40);
    EXPECT_EQ(sheet.Progress().GetPos(), 40);

    // Code 104 has its own text, 1 gives the text for an unknown reason, and 106 ends the run
    // without a box.
    const struct {
        LPARAM code;
        const char* text;  // null: no message
    } cases[] = {
        {104, "计算失败:系统内存不足或其它内存错误!"},
        {1, "计算失败:未知的原因!"},
        {106, nullptr},
    };
    for (const auto& c : cases) {
        shown.clear();
        // Each case starts a run again, so that the checks below see the sheet return from the
        // running state and not one left idle by the case before.
        Notify(kExchNotifyStarted);
        Notify(kExchNotifyFailed, c.code);
        EXPECT_EQ(sheet.RunText(), "执行");
        EXPECT_FALSE(Shown(sheet.Progress()));
        EXPECT_TRUE(Shown(sheet.TabStrip()));
        EXPECT_EQ(sheet.Calc().idle, 1);
        EXPECT_EQ(shown, c.text ? std::vector<std::string>{std::string("评测系统提示|") + c.text}
                                : std::vector<std::string>{})
            << c.code;
    }
    // Every code reaches the active page, known or not.
    Notify(12345, 7);
    const auto& relayed = sheet.Page(134)->relayed;
    ASSERT_FALSE(relayed.empty());
    EXPECT_EQ(relayed.back(), std::make_pair(WPARAM(12345), LPARAM(7)));
    EXPECT_EQ(relayed.front().first, WPARAM(kExchNotifyStarted));
}

TEST_F(SheetExchMainTest, OptimisingRunEndsOnTheResultPage)
{
    EndOptimisingRun();
    EXPECT_EQ(ActiveId(), UINT(CSheetExchMain::kResultPage));
    EXPECT_EQ(sheet.RunText(), "详情");
    // The end code is the last one the result page received, so the page was already created and
    // active when the code was relayed.
    EXPECT_EQ(sheet.Page(CSheetExchMain::kResultPage)->relayed.back().first, WPARAM(kExchNotifyEnded));

    // Back removes the result page and returns to the last setting page.
    sheet.OnBack();
    EXPECT_EQ(sheet.GetPageCount(), 5);
    EXPECT_EQ(ActiveId(), 138u);
    EXPECT_EQ(sheet.TabStrip().GetItem(4)->state & CTabCtrlExch::kSelected, CTabCtrlExch::kSelected);

    // So does picking a numbered tab, which then moves on.
    EndOptimisingRun();
    // The result page is removed first, bringing the count back to five, and then index 2 leads to
    // page 134 + 2 = 136.
    ClickTab(2);
    EXPECT_EQ(sheet.GetPageCount(), 5);
    EXPECT_EQ(ActiveId(), 136u);
    EXPECT_TRUE(shown.empty());
}

TEST_F(SheetExchMainTest, ChosenFormulaResetsTheBuyCondition)
{
    CExpression& current = formulas[0];
    CExpression& other = formulas[1];
    // Both formulas are default-constructed and equal in content, so it is the address that tells
    // the current one from another.
    sheet.Calc().Settings().header.formula = &current;
    ExchBuySettings& buy = sheet.Calc().Settings().buy;
    // Values that differ from the reset ones, so that a reset can be seen.
    buy.condition.op = UnionCompare::kBetween;
    buy.lineName = "DIF";

    EXPECT_EQ(Notify(kExchPickedFormula, reinterpret_cast<LPARAM>(&current)), 0);
    EXPECT_EQ(buy.condition.op, UnionCompare::kBetween);
    EXPECT_TRUE(sheet.Page(134)->relayed.empty());  // neither handled nor relayed

    Notify(kExchPickedFormula, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(buy.condition.op, UnionCompare::kGreater);
    EXPECT_EQ(buy.condition.operand1, "5");
    EXPECT_EQ(buy.condition.operand2, "5");
    EXPECT_EQ(buy.lineName, "第1条指标线");
    // The open buy page must show the new line name as well, not only the sheet's settings. The
    // cast relies on page 135 being the built one.
    EXPECT_EQ(static_cast<CExchBuyPage*>(sheet.FindPageById(135))->Settings().lineName, "第1条指标线");
    // Only the second pick was relayed; the first, of the formula already in use, left no trace.
    EXPECT_EQ(sheet.Page(134)->relayed.size(), 1u);
}

TEST_F(SheetExchMainTest, EnterOnTheLastPageRuns)
{
    ClickTab(4);
    kxtest::PressKey(sheet.Page(138)->m_hWnd, VK_RETURN);
    EXPECT_EQ(sheet.Page(138)->saved, 1);
    // Without a formula the run fails, and the sheet is idle again.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !shown.empty(); }, 10000));
    EXPECT_EQ(sheet.RunText(), "执行");

    sheet.ShowWindow(SW_SHOW);
    KxPumpMessagesUntil([] { return false; }, 100);
}

TEST_F(SheetExchMainTest, BuyPageWithBetween)
{
    formulas[0].SetName("MACD");
    formulas[0].SetKind(CExpression::kTech);
    sheet.Calc().Settings().header.formula = &formulas[0];
    ClickTab(1);
    ASSERT_EQ(ActiveId(), 135u);
    CWnd* page = sheet.GetActivePage();
    std::string caption;
    sheet.GetWindowText(caption);
    EXPECT_EQ(caption, "系统评测-MACD-买入设置");
    // SetCurSel sends no CBN_SELCHANGE to the parent, so the notification is sent by hand below.
    // The enum value serves as list index, so the list must keep the order of the enum.
    static_cast<CComboBox*>(page->GetDlgItem(CExchBuyPage::kOperator))->SetCurSel(UnionCompare::kBetween);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CExchBuyPage::kOperator, CBN_SELCHANGE), 0);

    sheet.ShowWindow(SW_SHOW);
    // The condition is never true: this just pumps for 100 ms so that the window is painted before
    // it is captured.
    KxPumpMessagesUntil([] { return false; }, 100);
    const auto shot = kxtest::CaptureWindow(sheet.m_hWnd);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(KxSavePictureFile(shot->bitmap, (kx::GetProgramFolder() + "system-test-sheet.png").c_str(),
                                  KxPictureFormat::Png));
    sheet.Calc().Settings().header.formula = nullptr;
}

}  // namespace
