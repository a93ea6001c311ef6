// The start page's table window as a user meets it on the synthetic market:
// its print preview from the 系统 menu, and the HTML quote half and web tab
// that the user's settings files ask for. Nothing of the program is replaced.
#include "JourneyInput.h"
#include "MarketProgram.h"
#include "ShellTestSupport.h"

#include <GuiTestSupport.h>

#include <KxBaseView.h>
#include <KxGridTable.h>
#include <QuorCoolTab.h>
#include <QuorNewsPreView.h>
#include <QuorPrintWnd.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/FileSystem.h>
#include <kxplat/HtmlView.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/ScreenCapture.h>

#include <gtest/gtest.h>

#include <string>

namespace tablewindowjourney {

using kxshelltest::ActiveCutPage;

// Null both when no page is in front and when the page's table window is of another class, so
// callers assert on the result before using it.
CTableBaseWnd* StartTable()
{
    CViewCutPage* page = ActiveCutPage();
    return page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
}

// The pixels of a window's picture in an area that are darker than the colour.
int DarkPixels(CWnd& window, const RECT& area, int below)
{
    // The three channels are summed and compared with three times the limit, so the test is on
    // mean brightness, not on each channel. With below = 128 the limit is 384: pure red sums to
    // 255 and counts as dark, a light grey of 192 sums to 576 and does not.
    return kxshelltest::CountPixels(
        window, area, [below](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * below; });
}

// The white paper the preview shows, found along the view's middle row and column.
CRect PaperOf(CWnd& view)
{
    CRect client;
    view.GetClientRect(&client);
    CBitmap captured;
    captured.Attach(KxCaptureWindow(view.m_hWnd));
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(&captured);
    const auto white = [&](int x, int y) { return memory.GetPixel(x, y) == RGB(255, 255, 255); };
    // Starts inside out, so that the first white pixel sets both edges. If none is found it stays
    // that way: a client 800 wide gives left 800, right 0 and a width of -800, which fails the
    // caller's width check.
    CRect paper(client.right, client.bottom, client.left, client.top);
    // Only the outermost white pixels count, so print crossing the middle row leaves no gap in the
    // result. The right edge is one past the last white pixel: white from 100 to 499 gives 100 to
    // 500, a width of 400.
    for (int x = client.left; x < client.right; ++x)
        if (white(x, client.Height() / 2))
            paper.left = std::min<int>(paper.left, x), paper.right = std::max<int>(paper.right, x + 1);
    for (int y = client.top; y < client.bottom; ++y)
        if (white(client.Width() / 2, y))
            paper.top = std::min<int>(paper.top, y), paper.bottom = std::max<int>(paper.bottom, y + 1);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back before the locals are destroyed.
    memory.SelectObject(old);
    return paper;
}

class TableWindowJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    kxshelltest::MarketProgram program;
};

TEST_F(TableWindowJourney, PrintPreviewOfTheStartPageShowsTheTablesHeadingsAndRows)
{
    CKxGridTable* grid = kxshelltest::TableOf(ActiveCutPage());
    ASSERT_NE(grid, nullptr);
    // The user waits for the prices.
    const int price = grid->FindColumnById(10049);
    ASSERT_GE(price, 0);
    // Rows and prices come in while messages are pumped. A decimal point in the second data row's
    // price cell is taken as the sign that quotes have arrived, so the preview is not opened on an
    // empty table.
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            return grid->GetRowCount() > grid->GetFixedRowCount() + 10 &&
                   grid->GetItemText(grid->GetFixedRowCount() + 1, price).find('.') != std::string::npos;
        },
        10000))
        << "the start page shows no prices";
    RECT first{};
    ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), 1, &first));
    kxshelltest::Click(grid, first);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"系统", "打印预览"}));

    CQuorPrintWnd* preview = nullptr;
    // The active page is looked up anew on each pass, and the lambda leaves the frame it found in
    // preview for the steps below.
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            auto* page = dynamic_cast<CKxBaseView*>(ActiveCutPage());
            preview = page ? page->GetPreviewFrame() : nullptr;
            return preview != nullptr;
        },
        5000))
        << "打印预览 opened no preview";
    CQuorNewsPreView* view = preview->GetPreviewView();
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->GetPageCount(), 1u);
    KxPumpMessagesFor(200);
    // Makes the view paint any pending area now, since PaperOf and DarkPixels judge its picture.
    view->UpdateWindow();
    const CRect paper = PaperOf(*view);
    ASSERT_GT(paper.Width(), 100) << "no paper shown";
    // Below the header band: the headings and rows are printed text all down the page.
    const int bandHeight = paper.Height() / 4;
    // Bands 1 and 2 are the middle half of the paper: at a height of 400 they cover 100 to 200 and
    // 200 to 300. Each needs more dark pixels than the paper is wide, so a single one-pixel rule
    // across the page is not enough.
    for (int band = 1; band < 3; ++band) {
        const CRect area(paper.left, paper.top + band * bandHeight, paper.right, paper.top + (band + 1) * bandHeight);
        EXPECT_GT(DarkPixels(*view, area, 128), paper.Width()) << "band " << band << " of the page is empty";
    }
    kxshelltest::SaveWindowPicture(preview->m_hWnd, "report-print-preview.png");
    preview->SendMessage(WM_CLOSE);
    KxPumpMessagesFor(100);
}

// The user's settings ask for the HTML quote half, and a tab set whose
// second tab is a web tab; both name the program's report.htm.
class HtmlTableJourney : public ::testing::Test {
protected:
    // The folders come first because the files are written into them, and the chain stops at the
    // first failure. File names are appended directly, so both paths must end in a separator.
    static bool WriteUserFiles()
    {
        const std::string setting = GetSysPath(SysPathSetting);
        const std::string html = GetSysPath(SysPathHtml);
        return kx::CreateFolderChain(setting) && kx::CreateFolderChain(html) &&
               kx::ReplaceFileAtomically(setting + "FilterMenu.cfg", "[选项]\r\n报价是否使用超文本=1\r\n") &&
               kx::ReplaceFileAtomically(setting + "ReportTab.ini",
                                         "[1000]\r\n上证A股=82;100;1101\r\n网页=82;100;1101;;800;report.htm\r\n") &&
               kx::ReplaceFileAtomically(html + "report.htm",
                                         "<html><body><h1>沪深超文本报价</h1><p>今日行情一览</p></body></html>");
    }

    void SetUp() override
    {
        ASSERT_TRUE(written);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    }

    // Members are built in the order declared: the folder reset, then the settings files, then the
    // program, which must find those files when it starts. Reordering these three would break the
    // test. Destruction runs the other way, so the program ends before the reset object does.
    kxshelltest::ProgramFolderReset reset;
    const bool written = WriteUserFiles();
    kxshelltest::MarketProgram program{kxshelltest::MarketProgram::Folder::Callers};
};

TEST_F(HtmlTableJourney, TheQuoteHalfAndTheWebTabShowTheReportPage)
{
    CTableBaseWnd* table = StartTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return table->GetHtmlWindow() != nullptr; }, 5000))
        << "the HTML quote half was not made";
    CWnd* html = table->GetHtmlWindow();
    const auto* view = dynamic_cast<CHtmlView*>(html);
    ASSERT_NE(view, nullptr);
    // Matched as part of the location, so the folder and scheme around the file name do not
    // matter.
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return view->GetLocationURL().find("report.htm") != std::string::npos; },
                                    5000))
        << view->GetLocationURL();
    CRect client, half, grid;
    table->GetClientRect(&client);
    html->GetWindowRect(&half);
    // GetWindowRect answers in screen coordinates; both rectangles are brought into the table's
    // client area to be compared with its width.
    table->ScreenToClient(&half);
    table->GetGrid()->GetWindowRect(&grid);
    table->ScreenToClient(&grid);
    EXPECT_TRUE(html->IsWindowVisible());
    // Integer halving sets the border: a client 1001 wide puts the HTML half at 500 to 1001, and
    // the grid must end at or before 500.
    EXPECT_EQ(half.left, client.Width() / 2);
    EXPECT_EQ(half.right, client.right);
    EXPECT_LE(grid.right, client.Width() / 2);
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(table->m_hWnd, "report-html-half.png");

    // The web tab: the page takes the grid's place.
    CQuorCoolTab& strip = table->GetTabStrip();
    const int web = strip.FindItemByText("网页");
    ASSERT_GE(web, 0) << "the tab set has no web tab";
    const RECT& tab = strip.GetItem(web)->Rect;
    kxtest::Click(strip.m_hWnd, CPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return table->IsWebTabActive() != FALSE; }, 5000)) << "the web tab did not open";
    // Asked for again after the switch, as the web tab need not use the same window as the quote
    // half.
    html = table->GetHtmlWindow();
    ASSERT_NE(html, nullptr);
    EXPECT_TRUE(html->IsWindowVisible());
    EXPECT_FALSE(table->GetGrid()->IsWindowVisible());
    html->GetWindowRect(&half);
    table->ScreenToClient(&half);
    // In a client 1000 wide the earlier half measured 500, so only a page wider than that passes.
    EXPECT_GT(half.Width(), client.Width() / 2) << "the web tab's page fills the window";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(table->m_hWnd, "report-web-tab.png");
}

}  // namespace tablewindowjourney
