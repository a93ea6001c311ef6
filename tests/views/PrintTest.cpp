// Printing a page view: one page to PDF, the header's title, the preview
// frame and the picture export.
#include "ViewsTestSupport.h"

#include <PrintPageSettings.h>
#include <PublicData.h>
#include <QuorPrintWnd.h>

#include <GuiTestSupport.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Print.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WindowDc.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;
using kxviewstest::RecordingObject;

namespace {

// A view that counts how often the header asks for the page title.
class TitledView : public CKxBaseView {
public:
    // Shows where the header text came from: it grows only when printing had to fall back on the
    // view's own title.
    int titleRequests = 0;
    std::string GetPageTitle() override
    {
        ++titleRequests;
        return "测试页";
    }
};

// Only the title is saved and restored here. A test that changes the margins has to put those back
// itself.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->InitSettingsSchema();
        view = new TitledView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1, nullptr));
        view->RegisterObject(new RecordingObject(CRect(20, 20, 200, 200)));
        savedTitle = GetPrintPageSettings()->title;
    }
    void TearDown() override { GetPrintPageSettings()->title = savedTitle; }

    HostHooksScope scope;
    HostWindow host{420, 320};
    TitledView* view = nullptr;
    std::string savedTitle;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which the signature checks then reject.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PrintTest, APageViewPrintsOnePageWithItsFooter)
{
    const std::string pdf = (std::filesystem::path(::testing::TempDir()) / "page-view.pdf").string();
    // Removes the output of an earlier run, so the bytes read below must come from this print job.
    std::filesystem::remove(pdf);
    {
        // Answers the print dialog with OK and the PDF path, and cancels a dialog of any other
        // kind. The inner block limits the hook to this one command.
        KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
            request.outputFile = pdf;
            return request.kind == KxCommonDialogKind::Print ? IDOK : IDCANCEL;
        });
        // The file is read right after this without pumping messages, so the job has to be
        // complete when SendMessage returns.
        view->SendMessage(WM_COMMAND, 57607, 0);
    }
    const std::string bytes = ReadFile(pdf);
    ASSERT_EQ(bytes.compare(0, 4, "%PDF"), 0);
    size_t pages = 0;
    // "/Type /Page" is also the start of "/Type /Pages", the page tree node. Comparing 12
    // characters tells them apart: a file with one tree node and one page has two matches but adds
    // up to 1.
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 1u);

    kxtest::TestCanvas paper(600, 800);
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 600, 800);
    // Called directly on a canvas, since the page range set during the real job above is not
    // visible to the test.
    view->OnBeginPrinting(&paper.dc, &info);
    EXPECT_EQ(info.GetMaxPage(), 1u);
    EXPECT_EQ(FormatPrintPageFooter(static_cast<int>(info.m_nCurPage), static_cast<int>(info.GetMaxPage())),
              "第 1 页,共 1 页");
}

TEST_F(PrintTest, AnEmptyHeaderTextPrintsThePageTitle)
{
    kxtest::TestCanvas paper(600, 800);
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 600, 800);
    GetPrintPageSettings()->title = "自选股";
    view->OnPrint(&paper.dc, &info);
    // A title in the settings is used as it is, without asking the view.
    EXPECT_EQ(view->titleRequests, 0);
    GetPrintPageSettings()->title.clear();
    view->OnPrint(&paper.dc, &info);
    EXPECT_EQ(view->titleRequests, 1);
}

TEST_F(PrintTest, ASecondPreviewShowsTheOpenFrame)
{
    view->SendMessage(WM_COMMAND, 57609, 0);
    CQuorPrintWnd* frame = view->GetPreviewFrame();
    ASSERT_NE(frame, nullptr);
    // Minimised first, so that the second command has something to undo: it must restore this same
    // frame instead of building another.
    frame->ShowWindow(SW_MINIMIZE);
    view->SendMessage(WM_COMMAND, 57609, 0);
    EXPECT_EQ(view->GetPreviewFrame(), frame);
    EXPECT_FALSE(frame->IsIconic());
    // Closing the frame clears the view's pointer.
    frame->SendMessage(WM_COMMAND, 58112, 0);
    // The pointer may be cleared only after queued messages have run, hence the wait.
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return view->GetPreviewFrame() == nullptr; }, 2000));
}

TEST_F(PrintTest, APictureExportReportsAFileThatCannotBeWritten)
{
    const std::string good = (std::filesystem::path(::testing::TempDir()) / "page-view.bmp").string();
    EXPECT_TRUE(view->ExportPicture(good, view, 0));
    // A BMP file starts with the letters "BM".
    EXPECT_EQ(ReadFile(good).compare(0, 2, "BM"), 0);
    // The folder in this path is never created, so the file cannot be opened and the export has to
    // return false.
    const std::string bad = (std::filesystem::path(::testing::TempDir()) / "no-such-folder" / "page.bmp").string();
    EXPECT_FALSE(view->ExportPicture(bad, view, 0));
}

}  // namespace

namespace {

TEST(PrinterScale, FollowsTheDesktopWidth)
{
    // The factor is not simply proportional to the width: 800 gives 2.4, or 0.003 per pixel, but
    // at that rate 1024 would give 3.072 instead of 3.0.
    EXPECT_DOUBLE_EQ(PrinterScaleFactor(800), 2.4);
    EXPECT_DOUBLE_EQ(PrinterScaleFactor(640), 1.8);
    EXPECT_DOUBLE_EQ(PrinterScaleFactor(1024), 3.0);
}

TEST_F(PrintTest, APrinterContextGetsTheInvertedPictureStretchedTwiceBelowTheMargins)
{
    // A full copy, because the fixture restores the title but not the margins changed below.
    const PrintPageSettings saved = *GetPrintPageSettings();
    GetPrintPageSettings()->leftMargin = 10;
    GetPrintPageSettings()->topMargin = 6;
    CClientDC screen(nullptr);
    CDC paper;
    ASSERT_TRUE(paper.CreateCompatibleDC(&screen));
    CBitmap sheet;
    // Made from the screen context on purpose: a new memory context holds a one-bit bitmap, and a
    // bitmap compatible with that would have no colours.
    ASSERT_TRUE(sheet.CreateCompatibleBitmap(&screen, 600, 500));
    CBitmap* old = paper.SelectObject(&sheet);
    // A marker colour: a pixel that still has it was never drawn on.
    paper.FillSolidRect(0, 0, 600, 500, RGB(1, 2, 3));
    // Makes OnDraw treat this memory context as a printer.
    paper.m_bPrinting = TRUE;

    view->OnDraw(&paper);
    // Puts the origin back to zero, so the GetPixel calls below address plain bitmap pixels
    // whatever origin OnDraw left.
    paper.SetWindowOrg(0, 0);
    // The object (20..200 in view pixels) is drawn at ppi/factor per 100
    // units, then doubled, behind the margins.
    const double scale = 2.0 * paper.GetDeviceCaps(LOGPIXELSX) / PrinterScaleFactor(GetSystemMetrics(SM_CXSCREEN)) / 100;
    // At 96 dpi and a factor of 2.4 the scale is 2 * 96 / 2.4 / 100 = 0.8, so view point 110,110
    // lands at 10 + 88 = 98 and 6 + 88 = 94.
    const auto onPaper = [&](int x, int y) {
        return CPoint(10 + static_cast<int>(x * scale), 6 + static_cast<int>(y * scale));
    };
    // The centre of the object, so rounding in the scaling cannot move the sample off it.
    const CPoint inside = onPaper(110, 110);
    const COLORREF colour = RecordingObject(CRect()).colour;
    EXPECT_EQ(paper.GetPixel(inside), RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour)));
    // The dark background prints light; nothing lands before the margins.
    const CPoint outside = onPaper(300, 250);
    EXPECT_NE(paper.GetPixel(outside), RGB(1, 2, 3));
    // 5,3 lies before both the left margin of 10 and the top margin of 6.
    EXPECT_EQ(paper.GetPixel(5, 3), RGB(1, 2, 3));
    // The sheet is destroyed before paper, and GDI does not delete a bitmap that is still selected
    // into a context.
    paper.SelectObject(old);
    *GetPrintPageSettings() = saved;
}

}  // namespace
