#include "KeyboardRequests.h"

#include "DlgFormulaMan.h"
#include "FormixState.h"
#include "WndKeyboard.h"

#include <KeyboardEntries.h>
#include <SysPath.h>

#include <kxplat/SystemMetrics.h>
#include <kxplat/Text.h>

#include <algorithm>

CWndKeyboard& KeyboardWizardOf(CDlgFormulaMan& manager)
{
    if (!manager.m_pKeyboardPopup || !manager.m_pKeyboardPopup->m_hWnd) {
        auto wizard = std::make_unique<CWndKeyboard>(CWndKeyboard::kManagerFlags, GetSysPath(SysPathSetting));
        wizard->Create(CWnd::FromHandle(Formix().hostWindow), 0, 0, 0, 0);
        wizard->ShowKeyboard(SW_HIDE);
        manager.m_pKeyboardPopup = std::move(wizard);
    }
    return static_cast<CWndKeyboard&>(*manager.m_pKeyboardPopup);
}

LRESULT HandleKeyboardListRequest(CDlgFormulaMan& manager, int command, ExpressRequest& request)
{
    CKeyboardListBox& list = KeyboardWizardOf(manager).List();
    if (command == kKeyboardMarkets) {
        auto* slices = static_cast<KeyboardEntryList*>(request.pObject);
        list.HandleRequest(kKeyboardListRequest, slices, nullptr);
        if (slices)
            slices->clear();  // taken over; the host frees the emptied list
        return 1;
    }
    if (command == kKeyboardPageHotKeys) {
        auto* hotKeys = static_cast<KeyboardHotKeyList*>(request.pObject);
        if (!hotKeys)
            return 0;
        for (const KeyboardHotKey& hotKey : *hotKeys) {
            const KeyboardHostCommand entry{kx::Format("%d", hotKey.hotKey), hotKey.pageName, 0};
            list.HandleRequest(command, nullptr, &entry);
        }
        hotKeys->clear();
        return 1;
    }
    return 0;
}

namespace {

// The popup stays whole on the screen: a place near an edge moves it in so
// that all four edges lie inside the work area.
CPoint InsideWorkArea(CPoint topLeft, CSize size)
{
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    topLeft.x = std::max<LONG>(work.left, std::min<LONG>(topLeft.x, work.right - size.cx));
    topLeft.y = std::max<LONG>(work.top, std::min<LONG>(topLeft.y, work.bottom - size.cy));
    return topLeft;
}

}  // namespace

LRESULT HandleKeyboardPlacement(CDlgFormulaMan& manager, ExpressRequest& request)
{
    CWndKeyboard& wizard = KeyboardWizardOf(manager);
    if (const auto* place = static_cast<const KeyboardWizardPlace*>(request.pSecond)) {
        if (place->owner)
            wizard.List().SetTarget(HWND(place->owner));
        // A placement at the origin leaves the popup where it is.
        if ((place->flags & kWizardPlaceRectFlags) == kWizardPlaceRectFlags && (place->left || place->top)) {
            CRect current;
            wizard.GetWindowRect(&current);
            const CPoint at = InsideWorkArea(CPoint(place->left, place->top), current.Size());
            wizard.SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    wizard.ShowKeyboard(SW_SHOW);
    const auto* text = static_cast<const char*>(request.pObject);
    if (!text || !*text) {
        // Opened empty: the last search goes and the typing starts afresh.
        wizard.InputLine().SetWindowText("");
        wizard.InputLine().SetFocus();
        return 1;
    }
    for (; *text; ++text)
        wizard.OnWizardChar(UINT(uint8_t(*text)), &wizard.List());
    return 1;
}
