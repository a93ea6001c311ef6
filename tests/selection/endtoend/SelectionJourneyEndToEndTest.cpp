// A condition selection through the running program against the synthetic
// market: the day bars reach the local store as the program files them (the
// K-line charts the user steps through), the library's selection dialog runs
// the program's calculation over the Shanghai A shares, and the block it
// writes holds exactly the charted securities whose bars meet the condition.
#include "SelectionDialogWindow.h"
#include "ShellTestSupport.h"

#include <ClientStartup.h>
#include <FormixModule.h>
#include <GridReportAnalysisBase.h>
#include <KxChildFrame.h>
#include <KxControlApp.h>
#include <PublicData.h>

#include <DayRecord.h>
#include <DefaultSettings.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FixtureSite.h>
#include <KxGridTable.h>
#include <LocalDataFiles.h>
#include <ModalLoopDriver.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <set>

namespace {

// Number of table rows whose charts are opened. The test waits until the grid has more rows than
// this below its fixed ones.
constexpr int kChartedStocks = 6;

// Looks the page up anew on each call, because opening a chart or pressing Esc changes the active
// frame. The result is null when there is no frame or its page is of another class, so waiting
// code can poll it.
CViewCutPage* ActiveCutPage()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

// Gives a security only while the active page has kind 4, the state the test waits for after F5;
// before that it is null.
const StockCodeInfo* ChartedStock()
{
    CViewCutPage* page = ActiveCutPage();
    return page && page->GetPageKind(nullptr) == 4 ? page->GetCurrentStock() : nullptr;
}

void Press(CWnd* window, UINT key)
{
    window->SendMessage(WM_KEYDOWN, key, 1);
    // The release carries repeat count 1 with bits 30 and 31 set, which is how Windows marks a key
    // that was down and is now going up.
    window->SendMessage(WM_KEYUP, key, 0xC0000001);
}

// Copies the records, so the result does not depend on the store's buffer afterwards. Size counts
// records, not bytes, as the pointer arithmetic requires. A security without stored bars gives an
// empty list.
std::vector<DayRecord> StoredDays(const StockCode& code)
{
    const DataBuffer* stored = RequestHistoryData(code);
    if (!stored || stored->IsEmpty())
        return {};
    const auto* first = reinterpret_cast<const DayRecord*>(stored->Data());
    return {first, first + stored->Size()};
}

// Mean of the last closes. The span must be above 0 and no longer than the list, or the start
// would lie before its first bar. With 20 bars and a span of 5, bars 15 to 19 are summed and
// divided by 5.
double LastAverage(const std::vector<DayRecord>& days, size_t span)
{
    const auto from = days.end() - std::ptrdiff_t(span);
    return std::accumulate(from, days.end(), 0.0, [](double sum, const DayRecord& d) { return sum + d.close; }) /
           double(span);
}

// The modal selection dialog: the one holding the quote update button.

TEST(SelectionJourney, ABlockOfTheChartedSecuritiesThatMeetTheCondition)
{
    const kxshelltest::ProgramFolderReset folder;
    ASSERT_TRUE(InstallDefaultSettings(kx::GetProgramFolder()));
    ReleaseAllMarkets();
    kxtest::FixtureOptions options;
    options.market = {.seed = 21, .securities = 60, .tradingDate = 20240105};
    options.clockMinute = 15 * 60;
    kxtest::FixtureSite site(options);
    kxtest::QuoteServer server([&site](kxtest::QuoteConnection& connection) { site.Serve(connection); });
    ASSERT_EQ(kxtest::WriteFixtureServerSettings(server.port(), "本机演示"), kxtest::kConnectionKinds);
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
    if (!g_formixModule)
        g_formixModule = new CFormixModule;
    std::vector<std::string> boxes;
    // Answers each message box with OK so that none halts the run, and keeps its text; the test
    // later expects that no box appeared.
    KxCommonDialogHookScope boxHook([&](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    });

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    const StockCode first{0x1101, {'6', '0', '0', '0', '0', '0'}};
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return GetStock(&first, false) != nullptr; }, 20000));
    CKxChildFrame* start = ActiveKxFrame(nullptr);
    ASSERT_NE(start, nullptr);

    // The K-line of each of the first rows, as the user opens it (Enter,
    // then F5), until its bars are in the store; Esc back to the table.
    CKxGridTable* grid = nullptr;
    // The grid pointer is set inside the condition, so it is valid once the wait succeeds.
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            auto* table = ActiveCutPage() ? dynamic_cast<CTableBaseWnd*>(ActiveCutPage()->GetTableWindow()) : nullptr;
            grid = table ? table->GetGrid() : nullptr;
            return grid && grid->GetRowCount() > grid->GetFixedRowCount() + kChartedStocks;
        },
        20000));
    std::set<std::string> charted;
    // Skips the fixed rows: with one fixed row, rows 1 to 6 are opened.
    for (int row = grid->GetFixedRowCount(); row < grid->GetFixedRowCount() + kChartedStocks; ++row) {
        RECT cell{};
        ASSERT_TRUE(grid->GetCellRect(row, 1, &cell));
        const LPARAM point = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        grid->SendMessage(WM_LBUTTONUP, 0, point);
        Press(grid, VK_RETURN);
        // The chart opens in a frame of its own, so a different active frame shows that Enter has
        // worked; F5 must not go to the table.
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return ActiveCutPage() && GetActiveChildFrame(nullptr) != start; }, 10000));
        Press(ActiveCutPage(), VK_F5);
        const StockCodeInfo* stock = nullptr;
        // Waits for 20 bars because the longer average below spans 20; with fewer, LastAverage
        // would reach before the first bar.
        ASSERT_TRUE(KxPumpMessagesUntil(
            [&] {
                stock = ChartedStock();
                return stock && StoredDays(stock->code).size() >= 20;
            },
            10000))
            << "row " << row;
        charted.insert(stock->code.GetCodeString());
        // Esc may be needed more than once to get back to the table. The loop stops as soon as the
        // starting frame is active, and after three presses at the latest; the assertion behind it
        // catches a chart that stayed open.
        for (int presses = 0; presses < 3 && GetActiveChildFrame(nullptr) != start; ++presses) {
            Press(ActiveCutPage(), VK_ESCAPE);
            KxPumpMessagesFor(50);
        }
        ASSERT_EQ(GetActiveChildFrame(nullptr), start);
    }
    // A set drops repeated codes, so the full size proves that the rows led to six different
    // securities.
    ASSERT_EQ(charted.size(), size_t(kChartedStocks));

    // The set is walked in ascending code order, and the block is later compared as one text, so
    // its records must have that order too.
    std::string expected;
    for (const std::string& code : charted) {
        const StockCode stock{0x1101, {code[0], code[1], code[2], code[3], code[4], code[5]}};
        const std::vector<DayRecord> days = StoredDays(stock);
        // Computes the condition from the stored bars without the formula engine. The comparison
        // is strict: averages of 10.2 over 20 bars and 9.8 over 5 select the security, equal ones
        // do not.
        if (LastAverage(days, 20) > LastAverage(days, 5))
            expected += code + " ";
    }
    ASSERT_FALSE(expected.empty()) << "no charted security meets the condition: the run would show nothing";
    // M20 above M5 on the last bar, over the Shanghai A shares: a formula the
    // user wrote, compiled by the program's engine as the library's editor
    // leaves it.
    auto* formula = new CExpression;
    formula->SetName("MAPAIR");  // a name no other test gives a formula the library keeps
    formula->SetKind(1);
    formula->SetSource("M5:MA(CLOSE,5);M20:MA(CLOSE,20);");
    CPublicData& settings = *GetPublicData();
    // The formula is not deleted by this test, since the map keeps a pointer to it.
    settings.m_pFormulaMap->SetAt(formula->GetKeyName(), new CExpValue(formula));
    ASSERT_EQ(formula->Compile(formula->GetSource()), 0);
    // 4353 is 0x1101, the market code given to the charted securities above. The range has to be
    // in the profile before the dialog opens.
    WritePrivateProfileString("选股-时间-股票范围-选项", "股票范围", "4353,上证Ａ股;",
                              (GetSysPath(SysPathSetting) + "Formix.INI").c_str());
    const std::string block = GetSysPath(SysPathBlock) + "条件选股.blk";
    // Removes a block left by an earlier run, so that the bytes read below can only come from this
    // selection.
    kx::DeleteFilePath(block);

    // Set up before the request because CallOpenExpress blocks while the dialog is open; the
    // actions run from inside its message loop.
    kxtest::ModalLoopDriver driver([] { return selectiontest::ActiveSelectionDialog() != nullptr; }, [&] {
        CWnd* dialog = selectiontest::ActiveSelectionDialog();
        // Hands the dialog the compiled formula by pointer, so it must stay alive during the run.
        EXPECT_EQ(dialog->SendMessage(g_msgCompileDragData, 4098, reinterpret_cast<LPARAM>(formula)), 1);
        dialog->GetDlgItem(1258)->SetWindowText("M5");
        // Keeps the handle rather than the pointer, as the window object may be gone by the time
        // the wait looks at it.
        const HWND window = dialog->m_hWnd;
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
        // The dialog disappearing is taken as the end of the calculation. If it is still visible
        // after 30 seconds it is cancelled, so the modal loop ends and the test can go on to fail
        // instead of hanging.
        if (!KxPumpMessagesUntil([window] { return !::IsWindowVisible(window); }, 30000))
            ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    }, 60000);
    ExpressRequest request(0x900);
    request.pSecond = &OpenSelectionDialog();
    request.extra2 = int32_t(GetActiveChildFrame(nullptr)->m_hWnd.id);
    CallOpenExpress(0, &request);
    ASSERT_TRUE(driver.Acted());
    // The message is evaluated only when the check fails, that is when there is at least one box,
    // so front() has an element to return.
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    std::string written, found;
    ASSERT_TRUE(kx::ReadWholeFile(block, written));
    // The block begins with a four-byte mark, so a shorter file cannot be examined further.
    ASSERT_GE(written.size(), 4u);
    uint32_t mark = 0;
    std::memcpy(&mark, written.data(), 4);
    EXPECT_EQ(mark, 888u);
    // After the mark come StockCode records without gaps. The bound leaves an incomplete record at
    // the end unread, and copying each one out avoids relying on the alignment of the text's
    // buffer.
    for (size_t at = 4; at + sizeof(StockCode) <= written.size(); at += sizeof(StockCode)) {
        StockCode code;
        std::memcpy(&code, written.data() + at, sizeof code);
        found += code.GetCodeString() + " ";
    }
    // Equality checks both directions: no matching charted security may be missing, and none may
    // appear that fails the condition or was never charted.
    EXPECT_EQ(found, expected);

    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    kx::DeleteFilePath(block);
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
}

}  // namespace
