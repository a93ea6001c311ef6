// The customisable tool bar: its buttons keep their texts and pictures so the
// text labels and the picture size can change at run time, and the user can
// open the customise dialog on it to add, remove and order its buttons; the
// set the user made is kept with the text option and comes back at the next
// start.
#pragma once

#include <kxplat/GdiObjects.h>
#include <kxplat/ImageList.h>
#include <kxplat/ToolBar.h>
#include <kxplat/ToolBarCustomize.h>

#include <cstdint>
#include <string>
#include <vector>

// Text options: labels under every button, labels only beside the buttons
// marked for it, no labels.
enum : int32_t { TOOLBAR_TEXT_LABELS = 0, TOOLBAR_TEXT_SELECTIVE_RIGHT = 1, TOOLBAR_TEXT_NONE = 2 };
// Picture sizes: 16 x 15 or 24 x 24.
enum : int32_t { TOOLBAR_ICON_SMALL = 0, TOOLBAR_ICON_LARGE = 1 };
// Style bit of a button with a drop-down arrow.
inline constexpr UINT TOOLBAREX_STYLE_DROPDOWN = 0x8;

struct ToolBarExButton {
    int32_t image = -1;  // in the picture strip; negative for none
    UINT command = 0;    // ID_SEPARATOR for a separator
    UINT state = 0;
    UINT style = 0;
    std::string text;
    bool textBeside = false;  // keeps its label under the selective option
};

class CToolBarEx : public CToolBar {
    DECLARE_DYNAMIC(CToolBarEx)
public:
    CToolBarEx() = default;

    // The bar's default buttons and their picture strip (pictures side by
    // side, in the current picture size); the bar takes the strip over. The
    // bar shows the set the user last made of them, else all of them.
    BOOL SetButtonsEx(std::vector<ToolBarExButton> buttons, HBITMAP strip);
    const std::vector<ToolBarExButton>& Buttons() const { return m_buttonsEx; }
    const std::vector<ToolBarExButton>& DefaultButtons() const { return m_defaults; }
    // The strip the customise dialog copies pictures from.
    CBitmap& PictureStrip() { return m_strip; }
    CSize PictureSize() const { return PictureSizeFor(s_iconOption); }

    // The program-wide options every customisable bar follows.
    static int32_t TextOption() { return s_textOption; }
    static int32_t IconOption() { return s_iconOption; }
    static CSize PictureSizeFor(int32_t iconOption);

    // Stores the option, restyles the buttons; with update the frame lays
    // out again at once.
    void SetTextOptions(int32_t option, bool update = true);
    // Sets the picture and button sizes; with update the frame lays out again.
    void SetIconOptions(int32_t option, bool update = true);

    // Runs the customise dialog on the bar (modal).
    void Customize();

protected:
    // A double click beside the buttons is the bar's customisation request.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

private:
    void ApplyButtons();
    // Shows the buttons on the bar and keeps the set for the next start.
    void ShowButtons(std::vector<ToolBarExButton> buttons);
    // The customise dialog's lists for the bar as it stands, and the
    // buttons a current list stands for.
    KxCustomizeLists CustomizeLists() const;
    std::vector<ToolBarExButton> ButtonsOf(const std::vector<KxCustomizeEntry>& entries) const;
    std::string ButtonSetKey() const;
    std::vector<ToolBarExButton> SavedButtons() const;
    void RecalcFrame();
    CFrameWnd* DockingFrame() const;

    std::vector<ToolBarExButton> m_buttonsEx;
    std::vector<ToolBarExButton> m_defaults;
    CBitmap m_strip;
    CImageList m_pictures;

    static int32_t s_textOption;
    static int32_t s_iconOption;
};
