// The program's changes to the look and command delivery of its menus, tool
// bars and dock bars: every picked command is announced first with
// "QUOR_ALL_MENU_MSG", push buttons get a dark face or a skin picture named
// after their caption, and dock bars are covered by "menu_back.bmp".
#pragma once

#include <string>

#include "kxplat/Geometry.h"
#include "kxplat/Types.h"

class CDC;

// The command last delivered by posting: one per process, read while its
// announcement is handled (a later delivery overwrites it).
struct MenuCommandNotice {
    UINT m_nCommandId = 0;
    std::string m_strText;

    void Set(UINT nCommandId, const std::string& strText)
    {
        m_nCommandId = nCommandId;
        m_strText = strText;
    }
    static MenuCommandNotice& Instance();
};

// The registered "QUOR_ALL_MENU_MSG": wParam the command id, lParam the
// address of MenuCommandNotice.
UINT QuorAllMenuMessage();

// A menu or tool-bar command as the bars hold it.
struct KitCommandItem {
    UINT nCommandId = 0;
    std::string strMenuText;
    UINT nUsageCount = 0;
};

// Delivers the command to the target: system commands (0xF000-0xF1EF) as
// WM_SYSCOMMAND with the cursor position, others as WM_COMMAND. Sent: the
// handler's result, no announcement. Posted: announced first.
bool DeliverKitCommand(KitCommandItem& item, HWND hWndTarget, bool bSend);

// Makes every menu and tool-bar command the user picks go through
// DeliverKitCommand (posted, announced first).
void InstallKitCommandDelivery();

// What the push-button painter reads of a bar button.
struct KitPushButtonPaint {
    CRect rcButton;
    std::string strCaption;
    HICON hIcon;
    bool bHorizontal = true;
    bool bHover = false;
    bool bPushed = false;
    bool bEnabled = true;
    bool bTransparentBackground = false;
    bool bToolBarButton = false;  // the button belongs to a tool bar
};

// The skin picture of a caption: the text before the first "(" (or all of
// it), with ".bmp" for a transparent background, "2.bmp" otherwise; empty
// for an empty caption.
std::string SkinPictureOfCaption(const std::string& strCaption, bool bTransparentBackground);

inline constexpr COLORREF kKitButtonFaceFrom = 0x181818;
inline constexpr COLORREF kKitButtonFaceTo = 0x2B2B2B;
inline constexpr COLORREF kKitToolBarText = 0xD0D1D1;

void PaintSkinnedPushButton(CDC& dc, const KitPushButtonPaint& paint);
// Makes the platform's tool bars paint their push buttons with
// PaintSkinnedPushButton.
void InstallKitButtonPainting();
// Covers a dock bar's client rectangle (already painted) with "menu_back.bmp".
void PaintDockBarBackground(CDC* pDC, const CRect& rcClient);
// Makes the platform's docked bars paint their background with
// PaintDockBarBackground.
void InstallKitDockBarPainting();
