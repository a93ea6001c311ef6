#include "ToolBarEx.h"

#include "CustomizeDialog.h"

#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Frame.h>

IMPLEMENT_DYNAMIC(CToolBarEx, CToolBar)

int32_t CToolBarEx::s_textOption = TOOLBAR_TEXT_LABELS;
int32_t CToolBarEx::s_iconOption = TOOLBAR_ICON_SMALL;

namespace toolbaroptions {

// The user's choice outlives the program in the application profile.
constexpr char kOptionsSection[] = "工具栏";
constexpr char kTextOptionKey[] = "文字选项";
constexpr char kIconOptionKey[] = "图标选项";

std::string OptionsProfile() { return GetSysPath(SysPathSetting) + "JovixStar.ini"; }

int32_t SavedOption(const char* key, int32_t fallback, int32_t last)
{
    const int32_t saved = GetProfileIntFrom(kOptionsSection, key, fallback, OptionsProfile().c_str());
    return saved >= 0 && saved <= last ? saved : fallback;
}

void SaveOption(const char* key, int32_t option)
{
    WriteProfileIntTo(kOptionsSection, key, option, OptionsProfile().c_str());
}

}  // namespace toolbaroptions


CSize CToolBarEx::PictureSizeFor(int32_t iconOption)
{
    return iconOption == TOOLBAR_ICON_LARGE ? CSize(24, 24) : CSize(16, 15);
}

BOOL CToolBarEx::SetButtonsEx(std::vector<ToolBarExButton> buttons, HBITMAP strip)
{
    using namespace toolbaroptions;
    m_buttonsEx = std::move(buttons);
    m_strip.DeleteObject();
    if (strip)
        m_strip.Attach(strip);
    std::vector<UINT> commands;
    for (const ToolBarExButton& button : m_buttonsEx)
        commands.push_back(button.command);
    if (!SetButtons(commands.data(), int(commands.size())))
        return FALSE;
    s_textOption = SavedOption(kTextOptionKey, s_textOption, TOOLBAR_TEXT_NONE);
    SetIconOptions(SavedOption(kIconOptionKey, s_iconOption, TOOLBAR_ICON_LARGE), false);
    return TRUE;
}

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
    m_pictures.DeleteImageList();
    m_pictures.Create(picture.cx, picture.cy, ILC_COLOR24 | ILC_MASK, 0, 4);
    if (m_strip.GetSafeHandle())
        m_pictures.Add(&m_strip, RGB(192, 192, 192));
    SetImageList(m_pictures);
    SetSizes(CSize(picture.cx + 7, picture.cy + 7), picture);
    ApplyButtons();
    if (update)
        RecalcFrame();
}

void CToolBarEx::ApplyButtons()
{
    for (size_t i = 0; i < m_buttonsEx.size() && int(i) < GetCount(); ++i) {
        const ToolBarExButton& button = m_buttonsEx[i];
        if (button.command == ID_SEPARATOR)
            continue;
        const bool labelled = s_textOption == TOOLBAR_TEXT_LABELS ||
                              (s_textOption == TOOLBAR_TEXT_SELECTIVE_RIGHT && button.textBeside);
        SetButtonInfo(int(i), button.command, button.style | button.state, button.image);
        SetButtonText(int(i), labelled ? button.text.c_str() : "");
    }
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
        if (!(GetButtonStyle(i) & TBBS_SEPARATOR) && button.PtInRect(point)) {
            CToolBar::OnLButtonDblClk(nFlags, point);
            return;
        }
    }
    Customize();
}

void CToolBarEx::Customize()
{
    std::vector<KxCustomizeEntry> current;
    for (size_t i = 0; i < m_buttonsEx.size(); ++i) {
        const ToolBarExButton& button = m_buttonsEx[i];
        const bool separator = button.command == ID_SEPARATOR;
        // Low half: the picture; high half: the button's place in the list.
        const WORD picture = separator ? WORD(0xFFFF) : WORD(button.image);
        current.push_back({MAKELONG(picture, WORD(i)), button.text});
    }
    // Only the separator is left to add: every button already sits on the bar.
    const std::vector<KxCustomizeEntry> available{{MAKELONG(WORD(0xFFFF), WORD(0x2000)), ""}};

    CCustomizeDialog extension(this, s_textOption, s_iconOption);
    CToolBarCustomizeDlg dialog(available, current, DockingFrame());
    dialog.AttachExtension(&extension);
    dialog.SetResetNotice([&extension] {
        extension.SetTextOption(s_textOption);
        extension.SetIconOption(s_iconOption);
    });
    dialog.DoModal();
}
