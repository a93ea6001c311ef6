/*
 * Replaces three behaviours of the platform's bars through hooks that the Install functions
 * register. A picked command comes in through the delivery hook, is wrapped in a KitCommandItem
 * and is posted behind an announcement that points to the one shared MenuCommandNotice. Tool-bar
 * buttons are translated to KitPushButtonPaint and drawn by the common button painter, and dock
 * bars are covered by a picture.
 */
#include "KitChanges.h"

#include "SkinBitmap.h"
#include "kxplat/ControlBar.h"
#include "kxplat/Dc.h"
#include "kxplat/Input.h"
#include "kxplat/Menu.h"
#include "kxplat/Messages.h"
#include "kxplat/Picture.h"
#include "kxplat/Text.h"
#include "kxplat/ToolBar.h"

namespace kitchanges {

constexpr UINT kFirstSysCommand = 0xF000;
constexpr UINT kEndSysCommand = 0xF1F0;
constexpr int kSkinFolder = 2;
constexpr COLORREF kPlainText = 0xFFFFFF;  // captions of other buttons on the dark face
constexpr COLORREF kHotBorder = 0x6B6B6B;
constexpr COLORREF kPushedBorder = 0x0A0A0A;

// TRIVERTEX channels have 16 bits, so each 8-bit value moves to the high byte: 0x18 becomes
// 0x1800.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF c)
{
    return TRIVERTEX{x, y, COLOR16(GetRValue(c) << 8), COLOR16(GetGValue(c) << 8), COLOR16(GetBValue(c) << 8), 0};
}

void FillFace(CDC& dc, const CRect& r, bool horizontal)
{
    const TRIVERTEX vertices[2] = {Vertex(r.left, r.top, kKitButtonFaceFrom), Vertex(r.right, r.bottom, kKitButtonFaceTo)};
    // The mesh names the two vertices by index: 0 is the upper left corner and 1 the lower right.
    GRADIENT_RECT mesh{0, 1};
    // A horizontal button shades from top to bottom, a vertical one across.
    dc.GradientFill(vertices, 2, &mesh, 1, horizontal ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

}  // namespace kitchanges

MenuCommandNotice& MenuCommandNotice::Instance()
{
    static MenuCommandNotice notice;
    return notice;
}

UINT QuorAllMenuMessage()
{
    static const UINT message = RegisterWindowMessage("QUOR_ALL_MENU_MSG");
    return message;
}

bool DeliverKitCommand(KitCommandItem& item, HWND hWndTarget, bool bSend)
{
    using namespace kitchanges;
    // A missing target is turned away before the use is counted.
    if (!hWndTarget)
        return false;
    ++item.nUsageCount;
    UINT message = WM_COMMAND;
    LPARAM lParam = 0;
    // The end is exclusive: 0xF060 goes out as WM_SYSCOMMAND, 0xF1F0 as WM_COMMAND.
    if (item.nCommandId >= kFirstSysCommand && item.nCommandId < kEndSysCommand) {
        POINT cursor{};
        GetCursorPos(&cursor);
        message = WM_SYSCOMMAND;
        lParam = LPARAM(MAKELONG(cursor.x, cursor.y));
    }
    if (bSend)
        return SendMessage(hWndTarget, message, WPARAM(item.nCommandId), lParam) != 0;
    // The post returns before the receiver reads the text, so the pointer must lead to the static
    // notice and not to item, which may live on the caller's stack. The announcement is posted
    // first so that the queue hands it over before the command. The result tells whether the
    // command was queued, not whether it was handled.
    MenuCommandNotice& notice = MenuCommandNotice::Instance();
    notice.Set(item.nCommandId, item.strMenuText);
    PostMessage(hWndTarget, QuorAllMenuMessage(), WPARAM(item.nCommandId), LPARAM(&notice));
    return PostMessage(hWndTarget, message, WPARAM(item.nCommandId), lParam) != 0;
}

void InstallKitCommandDelivery()
{
    KxSetCommandDeliveryHook([](HWND target, UINT commandId, const std::string& menuText) {
        KitCommandItem item{commandId, menuText};
        return DeliverKitCommand(item, target, false);
    });
}

std::string SkinPictureOfCaption(const std::string& strCaption, bool bTransparentBackground)
{
    if (strCaption.empty())
        return {};
    // "Open(&O)" gives "Open2.bmp", or "Open.bmp" with a transparent background.
    const size_t paren = kx::FindChar(strCaption, '(');
    const std::string word = strCaption.substr(0, paren);
    return word + (bTransparentBackground ? ".bmp" : "2.bmp");
}

void PaintSkinnedPushButton(CDC& dc, const KitPushButtonPaint& paint)
{
    using namespace kitchanges;
    CRect rect = paint.rcButton;
    FillFace(dc, rect, paint.bHorizontal);
    // A pushed button under the mouse gets the pushed border, as that test comes first.
    if (paint.bPushed)
        dc.Draw3dRect(&rect, kPushedBorder, kHotBorder);
    else if (paint.bHover)
        dc.Draw3dRect(&rect, kHotBorder, kPushedBorder);
    // The icon has 3 pixels on each side, so a 16-pixel icon moves the caption area 22 pixels
    // right. If nothing is left of the rectangle, painting stops below.
    if (paint.hIcon) {
        const SIZE icon = KxGetIconSize(paint.hIcon);
        dc.DrawIcon(rect.left + 3, rect.top + (rect.Height() - icon.cy) / 2, paint.hIcon);
        rect.left += icon.cx + 6;
    }
    if (rect.IsRectEmpty() || paint.strCaption.empty())
        return;
    const std::string picture = SkinPictureOfCaption(paint.strCaption, paint.bTransparentBackground);
    // A picture that was drawn stands in for the caption, so the text is written just when there
    // is none.
    if (DrawFaceBitmap(&dc, rect.left, rect.top, rect.Width(), rect.Height(), picture, kSkinFolder))
        return;
    const COLORREF text = (paint.bEnabled && paint.bToolBarButton) ? kKitToolBarText
                          : paint.bEnabled                          ? kPlainText
                                                                    : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF oldText = dc.SetTextColor(text);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.DrawText(paint.strCaption, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
}

void InstallKitButtonPainting()
{
    KxSetToolBarButtonPainter([](CDC& dc, const KxToolBarButtonPaint& button) {
        // The fields not set here keep their defaults, so tool-bar faces shade from top to bottom
        // and look for the "2.bmp" pictures.
        KitPushButtonPaint paint;
        paint.rcButton = button.rect;
        paint.strCaption = button.text;
        paint.bHover = button.hot;
        paint.bPushed = button.down;
        paint.bEnabled = button.enabled;
        paint.bToolBarButton = true;
        if (button.imageList && button.image >= 0)
            paint.hIcon = ImageList_GetIcon(button.imageList, button.image, ILD_NORMAL);
        PaintSkinnedPushButton(dc, paint);
        if (paint.hIcon)
            DestroyIcon(paint.hIcon);
        return true;
    });
}

void PaintDockBarBackground(CDC* pDC, const CRect& rcClient)
{
    DrawFaceBitmap(pDC, rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), "menu_back.bmp", kitchanges::kSkinFolder);
}

void InstallKitDockBarPainting()
{
    KxSetDockBarBackgroundPainter([](CDC& dc, const CRect& client) { PaintDockBarBackground(&dc, client); });
}
