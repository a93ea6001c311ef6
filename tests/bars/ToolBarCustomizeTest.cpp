// The customisable tool bar's dialog: the drawn button lists, the text-option
// combo box acting on the bar while the dialog is open, the caption and reset.
#include "CustomizeDialog.h"
#include "GuiTestSupport.h"
#include "ModalLoopDriver.h"
#include "ToolBarEx.h"

#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Frame.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr UINT kDropDownCommand = 32772;

// Four pictures side by side in the given size, each a different colour.
HBITMAP ColourStrip(CSize picture)
{
    const COLORREF colours[] = {RGB(200, 30, 30), RGB(30, 150, 30), RGB(30, 60, 200), RGB(220, 160, 0)};
    kxtest::TestCanvas canvas(picture.cx * 4, picture.cy, RGB(192, 192, 192));
    for (int i = 0; i < 4; ++i)
        canvas.dc.FillSolidRect(i * picture.cx + 2, 2, picture.cx - 4, picture.cy - 4, colours[i]);
    CBitmap strip;
    strip.CreateCompatibleBitmap(&canvas.dc, picture.cx * 4, picture.cy);
    CDC copy;
    copy.CreateCompatibleDC(&canvas.dc);
    CBitmap* previous = copy.SelectObject(&strip);
    copy.BitBlt(0, 0, picture.cx * 4, picture.cy, &canvas.dc, 0, 0, SRCCOPY);
    copy.SelectObject(previous);
    return static_cast<HBITMAP>(strip.Detach());
}

std::string ComboText(const CDialog& dialog)
{
    std::string text;
    dialog.GetDlgItem(IDC_CUSTOMIZE_TEXT_OPTIONS)->GetWindowText(text);
    return text;
}

class ToolBarCustomizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "主窗口", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 400)));
    }
    void TearDown() override
    {
        if (bar.m_hWnd)
            WriteProfileStringTo("工具栏", SetKey().c_str(), nullptr, Profile().c_str());
        bar.DestroyWindow();
        frame->DestroyWindow();
        bar.SetTextOptions(TOOLBAR_TEXT_LABELS, false);
        bar.SetIconOptions(TOOLBAR_ICON_SMALL, false);
    }

    void MakeBar(int32_t iconOption, const char* name)
    {
        ASSERT_TRUE(bar.CreateEx(frame));
        bar.SetWindowText(name);
        bar.SetIconOptions(iconOption, false);
        bar.SetButtonsEx({{0, 32770, 0, 0, "分时", true},
                          {1, 32771, 0, 0, "K线", false},
                          {-1, ID_SEPARATOR, 0, 0, "", false},
                          {2, kDropDownCommand, 0, TOOLBAREX_STYLE_DROPDOWN, "画线工具", true},
                          {3, 32773, 0, 0, "自选股", false}},
                         ColourStrip(CToolBarEx::PictureSizeFor(iconOption)));
        bar.SetTextOptions(TOOLBAR_TEXT_LABELS, false);
    }

    // Runs the bar's customise dialog; `act` runs once the dialog shows,
    // and the dialog is closed after it.
    void WhileCustomizing(const std::function<void(CDialog&)>& act)
    {
        CDialog* dialog = nullptr;
        kxtest::ModalLoopDriver driver(
            [&dialog] {
                dialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandle(::GetActiveWindow()));
                return dialog && dialog->GetDlgItem(IDC_CUSTOMIZE_CURRENT) && dialog->IsWindowVisible();
            },
            [&] {
                act(*dialog);
                dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        bar.Customize();
        EXPECT_TRUE(driver.Acted());
    }

    std::vector<std::string> BarTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < bar.GetCount(); ++i)
            texts.push_back(bar.GetButtonText(i));
        return texts;
    }

    std::vector<UINT> BarCommands() const
    {
        std::vector<UINT> commands;
        for (const ToolBarExButton& button : bar.Buttons())
            commands.push_back(button.command);
        return commands;
    }

    static std::string Profile() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }
    std::string SetKey() const { return "按钮" + std::to_string(bar.GetDlgCtrlID()); }

    CFrameWnd* frame = nullptr;
    CToolBarEx bar;
};

std::vector<std::string> ListTexts(const CDialog& dialog, UINT list)
{
    std::vector<std::string> texts;
    const auto count = int(dialog.SendDlgItemMessage(int(list), LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        dialog.SendDlgItemMessage(int(list), LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

TEST_F(ToolBarCustomizeTest, ListItemsAreThePictureHeightPlusSix)
{
    for (const auto& [iconOption, height] : {std::pair{TOOLBAR_ICON_LARGE, 30}, std::pair{TOOLBAR_ICON_SMALL, 21}}) {
        SCOPED_TRACE(height);
        MakeBar(iconOption, "常用工具");
        WhileCustomizing([height = height](CDialog& dialog) {
            for (const UINT list : {IDC_CUSTOMIZE_AVAILABLE, IDC_CUSTOMIZE_CURRENT}) {
                CRect item;
                dialog.SendDlgItemMessage(int(list), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
                EXPECT_EQ(item.Height(), height);
            }
        });
        bar.DestroyWindow();
    }
}

TEST_F(ToolBarCustomizeTest, ChosenTextOptionActsOnTheBarWhileOpen)
{
    MakeBar(TOOLBAR_ICON_SMALL, "常用工具");
    std::vector<std::string> none, selective;
    std::string shown;
    WhileCustomizing([&](CDialog& dialog) {
        shown = ComboText(dialog);
        const auto choose = [&dialog](int option) {
            dialog.SendDlgItemMessage(IDC_CUSTOMIZE_TEXT_OPTIONS, CB_SETCURSEL, WPARAM(option));
            dialog.SendMessage(WM_COMMAND, WPARAM(MAKELONG(IDC_CUSTOMIZE_TEXT_OPTIONS, CBN_SELENDOK)), 0);
        };
        choose(TOOLBAR_TEXT_NONE);
        none = BarTexts();
        choose(TOOLBAR_TEXT_SELECTIVE_RIGHT);
        selective = BarTexts();
    });
    EXPECT_EQ(shown, "显示文字标签");
    EXPECT_EQ(none, std::vector<std::string>(5));
    EXPECT_EQ(selective, (std::vector<std::string>{"分时", "", "", "画线工具", ""}));
    EXPECT_EQ(CToolBarEx::TextOption(), TOOLBAR_TEXT_SELECTIVE_RIGHT);
}

TEST_F(ToolBarCustomizeTest, CaptionCarriesTheBarNameOnlyWhenItHasOne)
{
    for (const auto& [name, caption] : {std::pair{"常用工具", "自定义工具栏 - 常用工具"}, std::pair{"", "自定义工具栏"}}) {
        MakeBar(TOOLBAR_ICON_SMALL, name);
        std::string shown;
        WhileCustomizing([&shown](CDialog& dialog) { dialog.GetWindowText(shown); });
        EXPECT_EQ(shown, caption);
        bar.DestroyWindow();
    }
}

TEST_F(ToolBarCustomizeTest, ResetSelectsTheBarsTextOptionAgain)
{
    MakeBar(TOOLBAR_ICON_SMALL, "常用工具");
    bar.SetTextOptions(TOOLBAR_TEXT_NONE, false);
    std::string afterReset;
    WhileCustomizing([&afterReset](CDialog& dialog) {
        dialog.SendDlgItemMessage(IDC_CUSTOMIZE_TEXT_OPTIONS, CB_SETCURSEL, 0);
        dialog.SendMessage(WM_COMMAND, WPARAM(MAKELONG(IDC_CUSTOMIZE_RESET, BN_CLICKED)), 0);
        afterReset = ComboText(dialog);
    });
    EXPECT_EQ(afterReset, "无文字标签");
}

TEST_F(ToolBarCustomizeTest, DrawsTheButtonListsWithTheBarsPictures)
{
    MakeBar(TOOLBAR_ICON_LARGE, "常用工具");
    std::unique_ptr<kxtest::TestCanvas> picture;
    WhileCustomizing([&picture](CDialog& dialog) {
        dialog.SendDlgItemMessage(IDC_CUSTOMIZE_CURRENT, LB_SETCURSEL, 3);
        picture = kxtest::CaptureWindow(dialog.m_hWnd);
    });
    ASSERT_TRUE(picture);
    const std::string path = kx::GetProgramFolder() + "toolbar-customize.png";
    EXPECT_TRUE(KxSavePictureFile(picture->bitmap, path.c_str(), KxPictureFormat::Png));
    // The bar's pictures reach the lists: each colour of the strip shows.
    for (const COLORREF colour : {RGB(200, 30, 30), RGB(30, 150, 30), RGB(30, 60, 200), RGB(220, 160, 0)})
        EXPECT_GT(picture->CountColor(colour), 100) << std::hex << colour;
}

// 删除, 上移, 下移 and 添加 change the bar while the dialog is open: a removed
// button becomes available, an added one goes in before the chosen current
// one, the separator stays available; 重置 brings back the bar the dialog
// opened on; the last button cannot go (an empty bar leaves nothing to
// double-click). The set made is kept for the next start, which ignores
// commands the bar no longer has and repeats.
TEST_F(ToolBarCustomizeTest, TheButtonsEditedInTheDialogMakeTheBarAndAreKept)
{
    MakeBar(TOOLBAR_ICON_SMALL, "常用工具");
    const std::vector<UINT> defaults = BarCommands();
    const auto press = [](CDialog& dialog, UINT button) {
        dialog.SendMessage(WM_COMMAND, WPARAM(MAKELONG(button, BN_CLICKED)), 0);
    };
    const auto choose = [](CDialog& dialog, UINT list, int line) {
        dialog.SendDlgItemMessage(int(list), LB_SETCURSEL, WPARAM(line));
    };
    std::vector<std::string> availableAfterRemove, availableAfterAdd, currentAfterAdd;
    std::vector<UINT> afterRemove, afterMoves, afterAdd, afterReset, lastLeft;
    std::vector<std::string> finalCurrent;
    WhileCustomizing([&](CDialog& dialog) {
        EXPECT_EQ(ListTexts(dialog, IDC_CUSTOMIZE_AVAILABLE), std::vector<std::string>{""}) << "the separator only";
        choose(dialog, IDC_CUSTOMIZE_CURRENT, 1);
        press(dialog, IDC_CUSTOMIZE_REMOVE);
        afterRemove = BarCommands();
        availableAfterRemove = ListTexts(dialog, IDC_CUSTOMIZE_AVAILABLE);
        choose(dialog, IDC_CUSTOMIZE_CURRENT, 0);
        press(dialog, IDC_CUSTOMIZE_MOVE_UP);  // already first
        press(dialog, IDC_CUSTOMIZE_MOVE_DOWN);
        afterMoves = BarCommands();
        choose(dialog, IDC_CUSTOMIZE_AVAILABLE, 1);
        choose(dialog, IDC_CUSTOMIZE_CURRENT, 3);
        press(dialog, IDC_CUSTOMIZE_ADD);
        afterAdd = BarCommands();
        availableAfterAdd = ListTexts(dialog, IDC_CUSTOMIZE_AVAILABLE);
        currentAfterAdd = ListTexts(dialog, IDC_CUSTOMIZE_CURRENT);
        press(dialog, IDC_CUSTOMIZE_RESET);
        afterReset = BarCommands();
        choose(dialog, IDC_CUSTOMIZE_CURRENT, 4);
        press(dialog, IDC_CUSTOMIZE_REMOVE);
        // Everything off but one: that one stays.
        for (int i = 0; i < 4; ++i) {
            choose(dialog, IDC_CUSTOMIZE_CURRENT, 0);
            press(dialog, IDC_CUSTOMIZE_REMOVE);
        }
        lastLeft = BarCommands();
        finalCurrent = ListTexts(dialog, IDC_CUSTOMIZE_CURRENT);
        press(dialog, IDC_CUSTOMIZE_RESET);
        choose(dialog, IDC_CUSTOMIZE_CURRENT, 4);
        press(dialog, IDC_CUSTOMIZE_REMOVE);
    });
    EXPECT_EQ(afterRemove, (std::vector<UINT>{32770, ID_SEPARATOR, kDropDownCommand, 32773}));
    EXPECT_EQ(availableAfterRemove, (std::vector<std::string>{"", "K线"}));
    EXPECT_EQ(afterMoves, (std::vector<UINT>{ID_SEPARATOR, 32770, kDropDownCommand, 32773}));
    EXPECT_EQ(afterAdd, (std::vector<UINT>{ID_SEPARATOR, 32770, kDropDownCommand, 32771, 32773}));
    EXPECT_EQ(availableAfterAdd, std::vector<std::string>{""});
    EXPECT_EQ(currentAfterAdd, (std::vector<std::string>{"", "分时", "画线工具", "K线", "自选股"}));
    EXPECT_EQ(afterReset, defaults);
    EXPECT_EQ(lastLeft, std::vector<UINT>{kDropDownCommand});
    EXPECT_EQ(finalCurrent, std::vector<std::string>{"画线工具"});
    EXPECT_EQ(BarTexts(), (std::vector<std::string>{"分时", "K线", "", "画线工具"}));
    EXPECT_EQ(ReadProfileStringGrow("工具栏", SetKey().c_str(), "", Profile().c_str()), "32770,32771,0,32772");

    // The next start: the kept set, of the bar's buttons only.
    const std::vector<ToolBarExButton> buttons = bar.DefaultButtons();
    for (const auto& [kept, shown] :
         {std::pair<const char*, std::vector<UINT>>{"32773,99999,32770,32773", {32773, 32770}},
          std::pair<const char*, std::vector<UINT>>{"", defaults},
          std::pair<const char*, std::vector<UINT>>{"99999", defaults}}) {
        WriteProfileStringTo("工具栏", SetKey().c_str(), kept, Profile().c_str());
        bar.SetButtonsEx(buttons, ColourStrip(CToolBarEx::PictureSizeFor(TOOLBAR_ICON_SMALL)));
        EXPECT_EQ(BarCommands(), shown) << kept;
        EXPECT_EQ(bar.GetCount(), int(shown.size()));
    }
    WriteProfileStringTo("工具栏", SetKey().c_str(), nullptr, Profile().c_str());
    bar.SetButtonsEx(buttons, ColourStrip(CToolBarEx::PictureSizeFor(TOOLBAR_ICON_SMALL)));
    EXPECT_EQ(BarCommands(), defaults) << "without a kept set";
}

// The options the user chose last come back when a bar gets its buttons, as
// at the next start of the program; a value no option has is ignored.
TEST_F(ToolBarCustomizeTest, TheSavedOptionsComeBackWithTheButtons)
{
    const std::string profile = GetSysPath(SysPathSetting) + "JovixStar.ini";
    MakeBar(TOOLBAR_ICON_SMALL, "常用工具");
    struct Case {
        int32_t savedText, savedIcon, text, icon;
    } cases[] = {
        {TOOLBAR_TEXT_NONE, TOOLBAR_ICON_LARGE, TOOLBAR_TEXT_NONE, TOOLBAR_ICON_LARGE},
        {7, -1, TOOLBAR_TEXT_NONE, TOOLBAR_ICON_LARGE},
        {TOOLBAR_TEXT_LABELS, TOOLBAR_ICON_SMALL, TOOLBAR_TEXT_LABELS, TOOLBAR_ICON_SMALL},
    };
    for (const Case& c : cases) {
        WriteProfileIntTo("工具栏", "文字选项", c.savedText, profile.c_str());
        WriteProfileIntTo("工具栏", "图标选项", c.savedIcon, profile.c_str());
        bar.SetButtonsEx({{0, 32770, 0, 0, "分时", true}}, ColourStrip(CToolBarEx::PictureSizeFor(c.icon)));
        EXPECT_EQ(CToolBarEx::TextOption(), c.text) << c.savedText;
        EXPECT_EQ(CToolBarEx::IconOption(), c.icon) << c.savedIcon;
        EXPECT_EQ(BarTexts(), std::vector<std::string>{c.text == TOOLBAR_TEXT_NONE ? "" : "分时"});
    }
    // Choosing an option keeps it for the next start.
    bar.SetTextOptions(TOOLBAR_TEXT_SELECTIVE_RIGHT, false);
    EXPECT_EQ(GetProfileIntFrom("工具栏", "文字选项", -1, profile.c_str()), TOOLBAR_TEXT_SELECTIVE_RIGHT);
    bar.SetTextOptions(TOOLBAR_TEXT_LABELS, false);
}

}  // namespace
