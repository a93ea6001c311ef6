// Detail and analysis table windows, the interval parameter dialog and the
// title strip of their pages.
#include "ViewsTestSupport.h"

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>
#include <PublicData.h>
#include <ShellTestSupport.h>
#include <SuperTitle.h>
#include <TableBaseWndDetail.h>
#include <kxplat/Messages.h>
#include <kxplat/MessageLoop.h>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

using kxviewstest::HostHooksScope;
using kxviewstest::HostWindow;

namespace {

// Starts from a zeroed item, so the kind and the market are the only inputs that vary between the
// cases.
PageItem DetailItem(int32_t kind, uint16_t marketType)
{
    PageItem item{};
    item.value0 = kind;
    item.code.marketType = marketType;
    return item;
}

TEST(DetailKindForKey, MapsTheDetailKeysByKindAndMarket)
{
    constexpr uint16_t kIndex = 0x1100;
    constexpr uint16_t kStock = 0x1101;
    // Each row gives the kind before, the market, the key and the kind after. 112 and 113 are F1
    // and F2. From kind 0, F1 leads to 102 for an index and 97 for a stock. With key 0 the present
    // kind is only fitted to the market: 97 becomes 102 for an index, and 103 becomes 98 for a
    // stock.
    const struct {
        int32_t kind;
        uint16_t market;
        UINT key;
        int32_t expected;
    } cases[] = {
        {0, kIndex, 112, 102},  {0, kStock, 112, 97},   {36, kIndex, 113, 103}, {36, kStock, 113, 98},
        {36, kStock, 112, 101}, {101, kIndex, 0, 101},  {97, kIndex, 0, 102},   {98, kIndex, 0, 103},
        {100, kStock, 0, 97},   {103, kStock, 0, 98},   {104, kStock, 0, 104},  {55, kStock, 0, 97},
    };
    for (const auto& c : cases) {
        // A fresh item for each row, because the function writes its result into the item it is
        // given.
        PageItem item = DetailItem(c.kind, c.market);
        EXPECT_EQ(DetailKindForKey(&item, c.key), 1);
        EXPECT_EQ(item.value0, c.expected) << c.kind << " " << std::hex << c.market << " " << std::dec << c.key;
    }
    // Kind 144 has no detail page: the answer is 0 and the item keeps its kind. A null item is
    // refused in the same way.
    PageItem blocks = DetailItem(144, kStock);
    EXPECT_EQ(DetailKindForKey(&blocks, 112), 0);
    EXPECT_EQ(blocks.value0, 144);
    EXPECT_EQ(DetailKindForKey(nullptr, 112), 0);
}

TEST(DetailWindow, KindOneHundredHasNoTitleAndNoGridAndTheAnalysisTitlesFollowTheKind)
{
    HostWindow host(400, 200);
    CTableBaseWndDetail detail;
    // Creating the window succeeds for kind 100, yet its title is empty, showing the item answers
    // 0 and no grid is made. Callers have to expect a null grid from a window that does exist.
    PageItem none = DetailItem(100, 0x1101);
    ASSERT_TRUE(detail.Create(&none, CRect(0, 0, 300, 100), &host, 101));
    EXPECT_EQ(detail.GetPageItemTitle(&none, nullptr, 0), "");
    EXPECT_EQ(detail.ShowDetailItem(&none, 0, 0, 0, TRUE), 0);
    EXPECT_EQ(detail.GetGrid(), nullptr);
    // The title follows the item passed in, not the one the window was created with, so this
    // window of kind 100 can name kinds 98 and 36.
    PageItem trades = DetailItem(98, 0x1101);
    EXPECT_EQ(detail.GetPageItemTitle(&trades, nullptr, 0), "分价表");
    PageItem daily = DetailItem(36, 0x1101);
    EXPECT_EQ(detail.GetPageItemTitle(&daily, nullptr, 0), "成交明细");

    CTableBaseWndReportAnalysis analysis;
    PageItem phase = DetailItem(136, 0);
    // For kind 136 the code field carries a command number, not a security. Its four bytes are
    // copied over the start of the code, and the title names the ranking chosen by it. With the
    // code cleared, the general title comes back.
    const int32_t command = 30124;
    memcpy(&phase.code, &command, sizeof command);
    EXPECT_EQ(analysis.GetPageItemTitle(&phase, nullptr, 0), "区间分析-换手率排名");
    phase.code = StockCode{};
    EXPECT_EQ(analysis.GetPageItemTitle(&phase, nullptr, 0), "阶段排序");
    detail.DestroyWindow();
}

// Runs the dialog; act fills and presses its buttons once it is up.
INT_PTR RunParamDialog(CTableParamSetting& dialog, std::function<void(CTableParamSetting&)> act)
{
    // Has to exist before DoModal, which does not return until the dialog ends. The first function
    // tells when the dialog is up, the second then works on it from inside the modal loop.
    kxtest::ModalLoopDriver driver([&] { return dialog.GetSafeHwnd() && dialog.IsWindowVisible(); },
                                   [&] { act(dialog); });
    return dialog.DoModal();
}

void Fill(CTableParamSetting& dialog, const std::array<const char*, 5>& values)
{
    // The control ids do not run in the order of the intervals: the third value goes to 10037, the
    // first two to 10038 and 10039. Sorting this list would put values into the wrong fields.
    const UINT edits[] = {10038, 10039, 10037, 10040, 10041};
    for (size_t i = 0; i < 5; ++i)
        dialog.GetDlgItem(static_cast<int>(edits[i]))->SetWindowText(values[i]);
}

TEST(IntervalDialog, AcceptsTheRangesRefusesOutsideThemAndEndsAsCancelWhenNothingChanged)
{
    GetPublicData()->InitSettingsSchema();  // the dialog's colours
    HostHooksScope scope;
    std::vector<std::string> warnings;
    // Stands in for the message box, so a refusal is noted and the run goes on without waiting for
    // a user.
    scope.hooks().messageBox = [&](const char* text) {
        warnings.push_back(text);
        return IDOK;
    };
    std::vector<int32_t> intervals = {3, 5, 10, 20, 60};
    CTableParamSetting dialog(nullptr, &intervals);
    // All attempts happen in one run of the dialog. A refused OK has to leave it open, as the next
    // Fill writes to the same controls.
    const INT_PTR result = RunParamDialog(dialog, [&](CTableParamSetting& d) {
        EXPECT_FALSE(kxshelltest::SaveWindowPicture(d.GetSafeHwnd(), "param-dialog.png").empty());
        // Each set breaks one limit. The first interval is tried just below and just above its
        // range of 1 to 20, the second at 41 and the fourth at 181. The set accepted afterwards
        // sits exactly on the upper limits, so these are inclusive.
        for (const auto& refused : {std::array<const char*, 5>{"0", "40", "80", "180", "360"},
                                    std::array<const char*, 5>{"21", "40", "80", "180", "360"},
                                    std::array<const char*, 5>{"20", "41", "80", "180", "360"},
                                    std::array<const char*, 5>{"20", "40", "80", "181", "360"}}) {
            Fill(d, refused);
            d.SendMessage(WM_COMMAND, IDOK);
        }
        Fill(d, {"20", "40", "80", "180", "360"});
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(intervals, (std::vector<int32_t>{20, 40, 80, 180, 360}));
    // One warning per refused set, naming the interval at fault. The accepted set adds none.
    EXPECT_EQ(warnings, (std::vector<std::string>{"区间1设置错误，只能设置1~20之间的值!",
                                                  "区间1设置错误，只能设置1~20之间的值!",
                                                  "区间2设置错误，只能设置1~40之间的值!",
                                                  "区间4设置错误，只能设置1~180之间的值!"}));

    // The fields are opened with the values just stored and confirmed untouched. OK then ends as
    // IDCANCEL, so a caller that acts on IDOK does nothing when the intervals are the same.
    CTableParamSetting again(nullptr, &intervals);
    EXPECT_EQ(RunParamDialog(again, [](CTableParamSetting& d) { d.SendMessage(WM_COMMAND, IDOK); }), IDCANCEL);

    // Command 3 fills in the default intervals. They differ from the stored 20, 40, 80, 180, 360,
    // so this OK counts as a change and the caller's vector is overwritten.
    CTableParamSetting defaults(nullptr, &intervals);
    EXPECT_EQ(RunParamDialog(defaults,
                             [](CTableParamSetting& d) {
                                 d.SendMessage(WM_COMMAND, 3);
                                 d.SendMessage(WM_COMMAND, IDOK);
                             }),
              IDOK);
    EXPECT_EQ(intervals, (std::vector<int32_t>{3, 5, 10, 20, 60}));
}

TEST(TitleStrip, ShowsTheTextAloneForAnUnknownCodeStaysOpenOnEnterAndEscapeAndIgnoresUnknownFields)
{
    HostWindow host(700, 60);
    CSuperTitle strip(&host, kAnalysisTitleTemplate, 1);
    ASSERT_TRUE(strip.GetSafeHwnd());
    // Six characters are copied without a terminator into a zeroed code. As the code is not known,
    // no name or number is added to the title.
    StockCode unknown{};
    unknown.marketType = 0x1101;
    memcpy(unknown.code, "999999", 6);
    strip.SetTitle("强弱报表分析", &unknown);
    EXPECT_EQ(strip.GetTitle(), "强弱报表分析");

    // These are the commands a dialog gets for Enter and Escape. Default handling would close it,
    // and the strip has to stay for as long as its page.
    strip.SendMessage(WM_COMMAND, IDOK);
    strip.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(strip.GetSafeHwnd());

    strip.SetItemText(10221, "股票:蒲帆银行");
    // The template has no control with this id. The call must be a no-op and not use the null that
    // GetDlgItem returns for it.
    strip.SetItemText(12345, "无此字段");
    std::string text;
    strip.GetDlgItem(10221)->GetWindowText(text);
    EXPECT_EQ(text, "股票:蒲帆银行");
    EXPECT_EQ(strip.GetDlgItem(12345), nullptr);
    strip.DestroyWindow();
}

// The analysis strip's title stays clear of its captions' row: the captions
// cover whatever the strip paints under them.
TEST(TitleStrip, TheAnalysisTitleIsPaintedBelowTheCaptions)
{
    // A reference to the shared colour table, so the two entries changed here are put back at the
    // end.
    auto& colours = GetPublicData()->m_colors;
    // Colour 4 is set to black and colour 6 to yellow, so that the search for non-black pixels
    // further down finds the title.
    const COLORREF saved[] = {colours[4].m_color, colours[6].m_color};
    colours[4].m_color = RGB(0, 0, 0);
    colours[6].m_color = RGB(255, 255, 0);
    HostWindow host(760, 60);
    CSuperTitle strip(&host, kAnalysisTitleTemplate, 0);
    strip.SetTitle("指标排列分析", nullptr);
    strip.SetItemText(10223, "时间: 2024年01月04日");
    int captionsBottom = 0;
    // Finds the lowest edge among the three captions. GetWindowRect answers in screen coordinates,
    // so each rectangle is converted before it is compared with the painted title.
    for (const int id : {10221, 10223, 10225}) {
        CRect place;
        strip.GetDlgItem(id)->GetWindowRect(&place);
        strip.ScreenToClient(&place);
        captionsBottom = std::max(captionsBottom, int(place.bottom));
    }
    CRect client;
    strip.GetClientRect(&client);
    // The title is painted straight onto a canvas. The captions are child windows and do not
    // appear there, so title pixels that they would hide on the screen still show up in the
    // bounds.
    kxtest::TestCanvas canvas(client.Width(), client.Height());
    strip.PaintTitle(&canvas.dc);
    const CRect title = canvas.BoundsOfOther(RGB(0, 0, 0));
    // Empty bounds would mean that nothing was painted, and the comparisons below would then say
    // nothing about the position.
    ASSERT_FALSE(title.IsRectEmpty());
    EXPECT_GE(title.top, captionsBottom) << "strip height " << client.Height();
    EXPECT_LE(title.bottom, client.bottom);
    strip.DestroyWindow();
    colours[4].m_color = saved[0];
    colours[6].m_color = saved[1];
}

// The page the strip belongs to closes while it handles a button of the
// strip, as the start page does when it opens again: the strip goes with it.
class ClosingHost : public HostWindow {
public:
    ClosingHost() : HostWindow(700, 60) {}
    CSuperTitle* strip = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_USER + 10)
            return HostWindow::WindowProc(message, wParam, lParam);
        // The member is set to null before the delete begins, so a message that comes back to this
        // window during the destruction finds no strip, and a second notice would delete null,
        // which does nothing.
        delete std::exchange(strip, nullptr);
        return 0;
    }
};

TEST(TitleStrip, AButtonWhosePageClosesUnderItEndsTheClickQuietly)
{
    ClosingHost host;
    // Made with new because the host deletes it from its window procedure. The test must not touch
    // the strip or its button after the click.
    host.strip = new CSuperTitle(&host, kAnalysisTitleTemplate, 0);
    CWnd* button = host.strip->GetDlgItem(10222);
    ASSERT_NE(button, nullptr);
    // A click needs a visible target, so the button is shown whatever state the strip left it in.
    button->ShowWindow(SW_SHOW);
    CRect place;
    button->GetClientRect(&place);
    kxtest::Click(button->m_hWnd, place.CenterPoint());
    // Runs the loop briefly, so that messages still waiting after the windows are gone are handled
    // inside this test.
    KxPumpMessagesFor(20);
    EXPECT_EQ(host.strip, nullptr) << "the click never reached the page";
}

}  // namespace
