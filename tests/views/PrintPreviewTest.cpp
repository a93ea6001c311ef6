// The print preview window: the preview bar's margin and title fields, the
// page navigation of the layer's preview view, closing, and its picture.
#include "PageTestViews.h"
#include "ViewsTestSupport.h"

#include <PrintPageSettings.h>
#include <PublicData.h>
#include <QuorNewsPreView.h>
#include <QuorPrintWnd.h>
#include <RegisteredMessages.h>

#include <GuiTestSupport.h>

#include <kxplat/CmdUI.h>
#include <kxplat/DialogBar.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/PreviewView.h>

#include <gtest/gtest.h>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;
using kxviewstest::RecordingObject;

namespace {

// The tests send this as WM_COMMAND to the previewed view and then fetch the window it opened
// through GetPreviewFrame().
constexpr UINT kPreviewCommand = 57609;

// A page view that records the end-of-preview message.
class PreviewedView : public CKxBaseView {
public:
    // The Esc test expects exactly 1 here, so a notice sent twice fails it just as a missing one
    // does.
    int previewEnds = 0;

protected:
    // Only the message with both parameters zero is counted. Everything, counted or not, still
    // goes on to CKxBaseView, so apart from the counter the view behaves like the real one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgPrintOnPrint && wParam == 0 && lParam == 0)
            ++previewEnds;
        return CKxBaseView::WindowProc(message, wParam, lParam);
    }
};

// The page settings are one shared object that opening a preview and typing in its bar both
// change. SetUp therefore copies them whole and TearDown puts them back.
class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->InitSettingsSchema();
        saved = *GetPrintPageSettings();
        // A leftover title that opening a preview has to clear. With an empty title here, the
        // later check for "" would pass even if nothing were cleared.
        GetPrintPageSettings()->title = "上次的标题";
        view = new PreviewedView;
        // The pointer is assigned before this assertion because gtest runs TearDown even after a
        // fatal failure in SetUp, and TearDown calls through view.
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1, nullptr));
        view->RegisterObject(new RecordingObject(CRect(20, 20, 200, 200)));
    }
    void TearDown() override
    {
        // The frame can already be gone when a test closed it itself, hence the null check. An
        // open one is destroyed here, while the view and the host still exist.
        if (CQuorPrintWnd* frame = view->GetPreviewFrame())
            frame->DestroyWindow();
        *GetPrintPageSettings() = saved;
    }

    // Finds the bar by its child window ID. A child of another class comes back as null, so check
    // the result before using it.
    static CDialogBar* BarOf(CQuorPrintWnd* frame)
    {
        return DYNAMIC_DOWNCAST(CDialogBar, frame->GetDlgItem(int(AFX_IDW_PREVIEW_BAR)));
    }

    // Declared before host, so it is destroyed after it: the hooks stay in place until the host
    // window is gone.
    HostHooksScope scope;
    HostWindow host{420, 320};
    PreviewedView* view = nullptr;
    PrintPageSettings saved;
};

TEST_F(PrintPreviewTest, TheBarFieldsSetTheMarginsAndTitleAsTyped)
{
    // Set before the preview opens, since the margin field is filled from the settings at that
    // point and must then read "7".
    GetPrintPageSettings()->leftMargin = 7;
    view->SendMessage(WM_COMMAND, kPreviewCommand, 0);
    CQuorPrintWnd* frame = view->GetPreviewFrame();
    ASSERT_NE(frame, nullptr);
    CDialogBar* bar = BarOf(frame);
    ASSERT_NE(bar, nullptr);
    // A preview starts with no title and shows the margins kept from before.
    EXPECT_EQ(GetPrintPageSettings()->title, "");
    std::string text;
    bar->GetDlgItemText(CQuorNewsPreView::kLeftMarginEdit, text);
    EXPECT_EQ(text, "7");
    EXPECT_TRUE(bar->GetDlgItem(CQuorNewsPreView::kTitleEdit)->IsWindowEnabled());
    // The right margin has a control in the bar, but it stays hidden.
    EXPECT_FALSE(bar->GetDlgItem(CQuorNewsPreView::kRightMarginEdit)->IsWindowVisible());

    // A reference to the live settings, and the margin pointers in the table point into the same
    // object, so each check reads what the typing has just changed.
    PrintPageSettings& settings = *GetPrintPageSettings();
    // Leading digits count and the rest is dropped: "12mm" gives 12, "-3" keeps its sign and "abc"
    // gives 0. The "abc" row comes first because the left margin is still 7 then, so a 0 proves
    // that the field was read.
    const struct {
        UINT field;
        const char* typed;
        const int32_t* margin;
        int32_t expected;
    } cases[] = {
        {CQuorNewsPreView::kLeftMarginEdit, "abc", &settings.leftMargin, 0},
        {CQuorNewsPreView::kLeftMarginEdit, "25", &settings.leftMargin, 25},
        {CQuorNewsPreView::kTopMarginEdit, "12mm", &settings.topMargin, 12},
        {CQuorNewsPreView::kTopMarginEdit, "-3", &settings.topMargin, -3},
    };
    CQuorNewsPreView* preview = frame->GetPreviewView();
    ASSERT_NE(preview, nullptr);
    for (const auto& c : cases) {
        // Paints whatever is still pending, so an update region found after the typing can only
        // come from the typing.
        preview->UpdateWindow();
        // No Enter key or focus change follows, so the setting has to follow the text change
        // itself.
        bar->SetDlgItemText(int(c.field), c.typed);
        EXPECT_EQ(*c.margin, c.expected) << c.typed;
        CRect dirty;
        EXPECT_TRUE(preview->GetUpdateRect(&dirty)) << "repaints after " << c.typed;
    }
    bar->SetDlgItemText(CQuorNewsPreView::kTitleEdit, "自选股一览");
    EXPECT_EQ(settings.title, "自选股一览");
}

TEST_F(PrintPreviewTest, AnInformationViewsPreviewHasTheFieldsDisabled)
{
    // A second view beside the fixture's own. TearDown knows only the fixture's view, so this test
    // closes the frame and destroys this view itself.
    auto* info = new kxviewstest::CViewInfo;
    ASSERT_TRUE(info->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 2, nullptr));
    info->SendMessage(WM_COMMAND, kPreviewCommand, 0);
    CQuorPrintWnd* frame = info->GetPreviewFrame();
    ASSERT_NE(frame, nullptr);
    CDialogBar* bar = BarOf(frame);
    ASSERT_NE(bar, nullptr);
    for (UINT id : {CQuorNewsPreView::kTitleEdit, CQuorNewsPreView::kLeftMarginEdit, CQuorNewsPreView::kTopMarginEdit})
        EXPECT_FALSE(bar->GetDlgItem(int(id))->IsWindowEnabled()) << id;
    // The close button has to stay usable although the fields are off.
    EXPECT_TRUE(bar->GetDlgItem(int(AFX_ID_PREVIEW_CLOSE))->IsWindowEnabled());
    frame->DestroyWindow();
    // No messages are pumped in between: destroying the frame clears the view's pointer before
    // DestroyWindow returns.
    EXPECT_EQ(info->GetPreviewFrame(), nullptr);
    info->DestroyWindow();
}

TEST_F(PrintPreviewTest, EscClosesThePreviewAndTellsThePreviewedView)
{
    view->SendMessage(WM_COMMAND, kPreviewCommand, 0);
    CQuorPrintWnd* frame = view->GetPreviewFrame();
    ASSERT_NE(frame, nullptr);
    // The key goes to the preview view inside the frame, not to the frame. The frame need not be
    // gone when SendMessage returns, so the next line pumps messages for up to 2000 ms.
    frame->GetPreviewView()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return view->GetPreviewFrame() == nullptr; }, 2000));
    EXPECT_EQ(view->previewEnds, 1);
    // The next command builds a new window.
    view->SendMessage(WM_COMMAND, kPreviewCommand, 0);
    // This second window is left open for TearDown to destroy.
    EXPECT_NE(view->GetPreviewFrame(), nullptr);
}

// A view of three pages, each filled with a grey of its own.
class ThreePageView : public CView {
public:
    // Page 1 gives 60, page 2 gives 120 and page 3 gives 180 in each channel, so a pixel colour
    // tells which page was drawn. From page 5 on the product passes 255 and no longer fits a
    // channel.
    static COLORREF Shade(UINT page) { return RGB(60 * page, 60 * page, 60 * page); }

protected:
    // Draws nothing, so a page shade found in a picture must have come through OnPrint.
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        // The page count is set before DoPreparePrinting takes over the info; the test later
        // expects the preview to report these 3 pages.
        info->SetMaxPage(3);
        return DoPreparePrinting(info);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override { dc->FillSolidRect(&info->m_rectDraw, Shade(info->m_nCurPage)); }
};

// Records what an update handler asks for instead of changing a menu item or button.
class EnabledProbe : public CCmdUI {
public:
    // Starts as TRUE, so a command whose handler never calls Enable reads as enabled.
    BOOL enabled = TRUE;
    void Enable(BOOL on) override { enabled = on; }
};

bool CommandEnabled(CWnd* target, UINT id)
{
    EnabledProbe probe;
    probe.m_nID = id;
    // With FALSE, a command that has no handler is not disabled. A TRUE result therefore does not
    // prove that a handler exists, while a FALSE one does.
    probe.DoUpdate(target, FALSE);
    return probe.enabled;
}

TEST(PreviewViewTest, PagesTurnZoomAndShowInPairsWithinTheDocument)
{
    auto* frame = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    auto* printed = new ThreePageView;
    // The printed view has no WS_VISIBLE and is only 10 by 10, so the large grey area checked at
    // the end has to be drawn by the preview.
    ASSERT_TRUE(printed->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame, 1, nullptr));
    auto* preview = new CPreviewView;
    ASSERT_TRUE(preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame,
                                AFX_IDW_PANE_FIRST, nullptr));
    ASSERT_TRUE(preview->SetPrintView(printed));
    EXPECT_EQ(preview->GetPageCount(), 3u);
    // The preview starts on page 1, where there is no previous page.
    EXPECT_FALSE(CommandEnabled(preview, AFX_ID_PREVIEW_PREV));

    // Each row starts from the state the row before left, so the order matters. Next stops at page
    // 3. The pair then shows pages 2 and 3, so Next has nowhere to go and stays at 2. Zooming in
    // drops back to one page, a third zoom in changes nothing, and zooming out goes back one
    // stage.
    const struct {
        UINT command;
        UINT page;
        UINT shown;
        int zoom;
    } steps[] = {
        {AFX_ID_PREVIEW_NEXT, 2, 1, CPreviewView::ZOOM_OUT},    {AFX_ID_PREVIEW_NEXT, 3, 1, CPreviewView::ZOOM_OUT},
        {AFX_ID_PREVIEW_NEXT, 3, 1, CPreviewView::ZOOM_OUT},    {AFX_ID_PREVIEW_PREV, 2, 1, CPreviewView::ZOOM_OUT},
        {AFX_ID_PREVIEW_NUMPAGE, 2, 2, CPreviewView::ZOOM_OUT}, {AFX_ID_PREVIEW_NEXT, 2, 2, CPreviewView::ZOOM_OUT},
        {AFX_ID_PREVIEW_ZOOMIN, 2, 1, CPreviewView::ZOOM_MIDDLE}, {AFX_ID_PREVIEW_ZOOMIN, 2, 1, CPreviewView::ZOOM_IN},
        {AFX_ID_PREVIEW_ZOOMIN, 2, 1, CPreviewView::ZOOM_IN},   {AFX_ID_PREVIEW_ZOOMOUT, 2, 1, CPreviewView::ZOOM_MIDDLE},
    };
    for (const auto& step : steps) {
        preview->SendMessage(WM_COMMAND, step.command, 0);
        EXPECT_EQ(preview->GetCurrentPage(), step.page) << step.command;
        EXPECT_EQ(preview->GetPagesShown(), step.shown) << step.command;
        EXPECT_EQ(preview->GetZoomState(), step.zoom) << step.command;
    }
    // Two pages at a time only while nothing is zoomed.
    EXPECT_FALSE(CommandEnabled(preview, AFX_ID_PREVIEW_NUMPAGE));
    // The table ends at ZOOM_MIDDLE, so one more step out reaches ZOOM_OUT, where pairs are
    // allowed again.
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT, 0);
    EXPECT_TRUE(CommandEnabled(preview, AFX_ID_PREVIEW_NUMPAGE));

    // The page shown is the printed view's page 2.
    std::unique_ptr<kxtest::TestCanvas> picture = kxtest::CaptureWindow(preview->GetSafeHwnd());
    EXPECT_GT(picture->CountColor(ThreePageView::Shade(2)), 1000);
    // Not one pixel of page 1 may be left, so a preview that failed to follow the page changes
    // would fail here.
    EXPECT_EQ(picture->CountColor(ThreePageView::Shade(1)), 0);
    frame->DestroyWindow();
}

TEST_F(PrintPreviewTest, ThePreviewWindowShowsThePageUnderItsBar)
{
    // Margins are set before opening, the title only afterwards through the bar, because opening
    // clears it.
    GetPrintPageSettings()->leftMargin = 40;
    GetPrintPageSettings()->topMargin = 30;
    view->SendMessage(WM_COMMAND, kPreviewCommand, 0);
    CQuorPrintWnd* frame = view->GetPreviewFrame();
    ASSERT_NE(frame, nullptr);
    BarOf(frame)->SetDlgItemText(CQuorNewsPreView::kTitleEdit, "自选股报价");
    // Lets the repaint caused by the new title run before the picture is taken.
    KxPumpPendingMessages();
    std::unique_ptr<kxtest::TestCanvas> picture = kxtest::CaptureWindow(frame->GetSafeHwnd());
    EXPECT_TRUE(KxSavePictureFile(picture->bitmap, (kx::GetProgramFolder() + "print-preview.png").c_str(),
                                  KxPictureFormat::Png));
    // The page is white paper on the grey desk.
    EXPECT_GT(picture->CountColor(RGB(255, 255, 255)), 10000);
    // Both counts are lower bounds, so the exact layout may change as long as paper and desk both
    // take up a good part of the window.
    EXPECT_GT(picture->CountColor(RGB(128, 128, 128)), 1000);
}

}  // namespace
