/*
 * Runs a tool bar whose buttons, labels and picture size can change while the program runs, and
 * keeps those choices in an ini file. SetButtonsEx stores the default buttons, picks the kept set
 * out of them and applies the kept options; ShowButtons later replaces the set and writes it back.
 * Customize turns the bar into two lists for the dialog, and a changed list returns through
 * ButtonsOf to ShowButtons. The text and icon options are static and shared by all bars, while the
 * buttons, strip and image list belong to one bar. The defaults must be stored before a kept set
 * is read.
 */
#include "ToolBarEx.h"

#include "CustomizeDialog.h"

#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <TextTools.h>

#include <kxplat/Frame.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

int32_t CToolBarEx::s_textOption = TOOLBAR_TEXT_LABELS;
int32_t CToolBarEx::s_iconOption = TOOLBAR_ICON_SMALL;

namespace toolbaroptions {

// The user's choice outlives the program in the application profile.
constexpr char kOptionsSection[] = "工具栏";
constexpr char kTextOptionKey[] = "文字选项";
constexpr char kIconOptionKey[] = "图标选项";
// The bar's buttons as commands, 0 for a separator; each bar by its id.
constexpr char kButtonSetKey[] = "按钮";
// A separator's line in the dialog's lists: the flag word's separator bit.
constexpr DWORD kSeparatorEntry = MAKELONG(WORD(0xFFFF), WORD(0x2000));

std::string OptionsProfile() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

// A value outside 0 to last counts as not saved: with last 2, a stored 3 or -1 gives the fallback.
int32_t SavedOption(const char* key, int32_t fallback, int32_t last)
{
    const int32_t saved = GetProfileIntFrom(kOptionsSection, key, fallback, OptionsProfile().c_str());
    return saved >= 0 && saved <= last ? saved : fallback;
}

void SaveOption(const char* key, int32_t option)
{
    WriteProfileIntTo(kOptionsSection, key, option, OptionsProfile().c_str());
}

using ButtonList = std::vector<ToolBarExButton>;

// The list's button of the command, or the list's end.
ButtonList::const_iterator FindCommand(const ButtonList& buttons, UINT command)
{
    return std::find_if(buttons.begin(), buttons.end(),
                        [command](const ToolBarExButton& b) { return b.command == command; });
}

ToolBarExButton Separator()
{
    ToolBarExButton separator;
    separator.command = ID_SEPARATOR;
    return separator;
}

}  // namespace toolbaroptions


CSize CToolBarEx::PictureSizeFor(int32_t iconOption)
{
    return iconOption == TOOLBAR_ICON_LARGE ? CSize(24, 24) : CSize(16, 15);
}

// The kept set is found only once the bar has its window: without one ButtonSetKey is empty and
// the defaults are shown.
BOOL CToolBarEx::SetButtonsEx(std::vector<ToolBarExButton> buttons, HBITMAP strip)
{
    using namespace toolbaroptions;
    m_defaults = std::move(buttons);
    m_buttonsEx = SavedButtons();
    // Frees the strip of an earlier call before the new one is attached. The bar owns the new
    // strip even when SetButtons fails below.
    m_strip.DeleteObject();
    if (strip)
        m_strip.Attach(strip);
    std::vector<UINT> commands;
    for (const ToolBarExButton& button : m_buttonsEx)
        commands.push_back(button.command);
    if (!SetButtons(commands.data(), int(commands.size())))
        return FALSE;
    // Set directly, without restyling, because SetIconOptions on the next line ends in
    // ApplyButtons, which reads the text option too. The value in force is the fallback, so a bar
    // set up later keeps it when nothing is stored.
    s_textOption = SavedOption(kTextOptionKey, s_textOption, TOOLBAR_TEXT_NONE);
    SetIconOptions(SavedOption(kIconOptionKey, s_iconOption, TOOLBAR_ICON_LARGE), false);
    return TRUE;
}

// Writes the profile only on a change. The option is shared, but this call restyles only this bar.
void CToolBarEx::SetTextOptions(int32_t option, bool update)
{
    using namespace toolbaroptions;
    if (option != s_textOption)
        SaveOption(kTextOptionKey, option);
    s_textOption = option;
    ApplyButtons();
    if (update)
        RecalcFrame();
}

void CToolBarEx::SetIconOptions(int32_t option, bool update)
{
    using namespace toolbaroptions;
    if (option != s_iconOption)
        SaveOption(kIconOptionKey, option);
    s_iconOption = option;
    const CSize picture = PictureSizeFor(option);
    // An image list has one fixed cell size, so another picture size needs a new list, filled
    // again from the strip. Light grey in the strip becomes transparent.
    m_pictures.DeleteImageList();
    m_pictures.Create(picture.cx, picture.cy, ILC_COLOR24 | ILC_MASK, 0, 4);
    if (m_strip.GetSafeHandle())
        m_pictures.Add(&m_strip, RGB(192, 192, 192));
    SetImageList(m_pictures);
    // Buttons are 7 pixels larger than their picture each way: 16 x 15 gives 23 x 22, and 24 x 24
    // gives 31 x 31.
    SetSizes(CSize(picture.cx + 7, picture.cy + 7), picture);
    ApplyButtons();
    if (update)
        RecalcFrame();
}

void CToolBarEx::ApplyButtons()
{
    // Line i of m_buttonsEx is button i of the control, so both must hold the same order. The
    // second bound covers a control with fewer buttons.
    for (size_t i = 0; i < m_buttonsEx.size() && int(i) < GetCount(); ++i) {
        const ToolBarExButton& button = m_buttonsEx[i];
        if (button.command == ID_SEPARATOR)
            continue;
        const bool labelled = s_textOption == TOOLBAR_TEXT_LABELS ||
                              (s_textOption == TOOLBAR_TEXT_SELECTIVE_RIGHT && button.textBeside);
        SetButtonInfo(int(i), button.command, button.style | button.state, button.image);
        // The empty text takes away a label set under an earlier option.
        SetButtonText(int(i), labelled ? button.text.c_str() : "");
    }
}

void CToolBarEx::ShowButtons(std::vector<ToolBarExButton> buttons)
{
    // Replaced before ApplyButtons runs, which reads m_buttonsEx by index.
    m_buttonsEx = std::move(buttons);
    std::vector<UINT> commands;
    std::string saved;
    for (const ToolBarExButton& button : m_buttonsEx) {
        commands.push_back(button.command);
        // Builds the text SavedButtons reads back: command 101, a separator and command 102 become
        // "101,0,102".
        saved += (saved.empty() ? "" : ",") + std::to_string(button.command == ID_SEPARATOR ? 0 : button.command);
    }
    SetButtons(commands.data(), int(commands.size()));
    ApplyButtons();
    RecalcFrame();
    if (const std::string key = ButtonSetKey(); !key.empty())
        WriteProfileStringTo(toolbaroptions::kOptionsSection, key.c_str(), saved.c_str(),
                             toolbaroptions::OptionsProfile().c_str());
}

// The control id tells the bars apart in the shared section. A bar without a window gets an empty
// key, which means neither read nor write.
std::string CToolBarEx::ButtonSetKey() const
{
    return m_hWnd ? toolbaroptions::kButtonSetKey + std::to_string(GetDlgCtrlID()) : std::string();
}

// The kept set, of the default buttons only (a command the bar no longer
// has is left out); all the default buttons when none is kept, or none of
// the kept ones is left.
std::vector<ToolBarExButton> CToolBarEx::SavedButtons() const
{
    const std::string key = ButtonSetKey();
    constexpr char kNone[] = "-";
    const std::string saved =
        key.empty() ? kNone : ReadProfileStringGrow(toolbaroptions::kOptionsSection, key.c_str(), kNone,
                                                    toolbaroptions::OptionsProfile().c_str());
    if (saved == kNone)
        return m_defaults;
    std::vector<ToolBarExButton> buttons;
    std::vector<std::string> commands;
    SplitString(saved, ",", commands);
    for (const std::string& text : commands) {
        if (text.empty())
            continue;
        const auto command = UINT(std::strtoul(text.c_str(), nullptr, 10));
        if (command == 0) {
            buttons.push_back(toolbaroptions::Separator());
            continue;
        }
        const auto found = toolbaroptions::FindCommand(m_defaults, command);
        // Separators may repeat but a command may not. With defaults 101 and 102, a kept
        // "101,0,101,999" gives 101 and a separator.
        if (found != m_defaults.end() && toolbaroptions::FindCommand(buttons, command) == buttons.end())
            buttons.push_back(*found);
    }
    return buttons.empty() ? m_defaults : buttons;
}

// Low half of a line's data: the picture; high half: the button's place
// among the default buttons, or the separator's flag word.
KxCustomizeLists CToolBarEx::CustomizeLists() const
{
    KxCustomizeLists lists;
    lists.available.push_back({toolbaroptions::kSeparatorEntry, ""});
    for (size_t i = 0; i < m_defaults.size(); ++i) {
        const ToolBarExButton& button = m_defaults[i];
        const bool onBar = toolbaroptions::FindCommand(m_buttonsEx, button.command) != m_buttonsEx.end();
        // Buttons on the bar are left out, so a command is offered in one list at a time. Picture
        // 5 at place 3 is packed as 0x00030005.
        if (button.command != ID_SEPARATOR && !onBar)
            lists.available.push_back({MAKELONG(WORD(button.image), WORD(i)), button.text});
    }
    for (const ToolBarExButton& button : m_buttonsEx) {
        const auto found = toolbaroptions::FindCommand(m_defaults, button.command);
        const bool separator = button.command == ID_SEPARATOR || found == m_defaults.end();
        // For a command missing from the defaults this is their count, not a place, but then the
        // separator entry is used instead.
        const auto place = WORD(found - m_defaults.begin());
        const DWORD data = separator ? toolbaroptions::kSeparatorEntry : MAKELONG(WORD(button.image), place);
        lists.current.push_back({data, button.text});
    }
    return lists;
}

std::vector<ToolBarExButton> CToolBarEx::ButtonsOf(const std::vector<KxCustomizeEntry>& entries) const
{
    std::vector<ToolBarExButton> buttons;
    for (const KxCustomizeEntry& entry : entries) {
        const WORD place = HIWORD(entry.data);
        // The separator's flag word, 0x2000, is beyond the end of the defaults as long as there
        // are at most 8192 of them; that is how it is told from a place.
        buttons.push_back(place < m_defaults.size() ? m_defaults[place] : toolbaroptions::Separator());
    }
    return buttons;
}

void CToolBarEx::RecalcFrame()
{
    if (CFrameWnd* frame = m_hWnd ? DockingFrame() : nullptr)
        frame->RecalcLayout();
    else if (m_hWnd)
        Invalidate();
}

CFrameWnd* CToolBarEx::DockingFrame() const
{
    if (CFrameWnd* frame = GetDockingFrame())
        return frame;
    return DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
}

void CToolBarEx::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    for (int i = 0; i < GetCount(); ++i) {
        CRect button;
        GetItemRect(i, &button);
        // A separator counts as empty bar space, so a double click on it opens the dialog as well.
        if (!(GetButtonStyle(i) & TBBS_SEPARATOR) && button.PtInRect(point)) {
            CToolBar::OnLButtonDblClk(nFlags, point);
            return;
        }
    }
    Customize();
}

void CToolBarEx::Customize()
{
    KxCustomizeLists lists = CustomizeLists();
    // Declared before the dialog, so it is destroyed after the dialog that holds its address.
    CCustomizeDialog extension(this, s_textOption, s_iconOption);
    CToolBarCustomizeDlg dialog(std::move(lists.available), std::move(lists.current), DockingFrame());
    dialog.AttachExtension(&extension);
    // The last button stays: an empty bar has no place left to double-click.
    dialog.SetChangeNotice([this](const std::vector<KxCustomizeEntry>& current) {
        // An empty list is ignored, and the lists returned next are built from the unchanged bar,
        // which gives the dialog its last button back.
        if (!current.empty())
            ShowButtons(ButtonsOf(current));
        return CustomizeLists();
    });
    dialog.SetResetNotice([&extension] {
        extension.SetTextOption(s_textOption);
        extension.SetIconOption(s_iconOption);
    });
    dialog.DoModal();
}
