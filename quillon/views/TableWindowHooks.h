// What the tab strips, the report-table windows and their menus need of the
// page frames and dialogs built elsewhere. The shell installs these hooks;
// while one is missing the caller takes the path it takes when there is no
// such frame or dialog.
#pragma once

#include <kxplat/Types.h>

#include <functional>
#include <string>
#include <vector>

class CMenu;
class CWnd;

struct TableWindowHooks {
    // Shows a popup that returns its command (TPM_RETURNCMD); 0 when none
    // was chosen. By default the layer's popup menu.
    std::function<UINT(CMenu& menu, UINT flags, int x, int y, CWnd* owner)> trackMenu;
    // Opens or activates the page of a type; its page frame, or null.
    std::function<CWnd*(int pageType)> openPageByType;
    // The frame's active view, when it is an HTML view, shows a file; false
    // when the frame has no such view.
    std::function<bool(CWnd* frame, const std::string& path)> navigateHtmlView;
    // "Compile Drag Data" with a link record to the active page frame.
    std::function<void(CWnd* frame, int linkType, const std::string& text)> openLink;
    // The information page's view shows an address.
    std::function<void(CWnd* frame, const std::string& address)> showInformationAddress;
    // The page frame's opener of configured links ("外部委托设置" and the like).
    std::function<void(CWnd* frame, const std::string& section, const std::string& value)> openConfiguredLink;
    // The page frame module makes a new page.
    std::function<void()> newPage;
    // The tab definition dialog with the window's tab lines, its list-mode
    // flag and the display name of the current column style; its end code.
    std::function<INT_PTR(std::vector<std::string>& lines, bool listMode, const std::string& styleName)>
        runTabManager;
    // The block wizard for a table window; its end code.
    std::function<INT_PTR(CWnd* table)> runBlockWizard;
    // The main frame's window tabs stop (true) or resume being rebuilt.
    std::function<void(bool suspended)> suspendWindowTabs;
    // The home page the server pushed ("首页超文本"); empty when none.
    std::function<std::string()> homePageAddress;
};
TableWindowHooks& GetTableWindowHooks();

// Runs a returning popup through the hook (or the layer's menu).
UINT TrackReturnMenu(CMenu& menu, UINT flags, int x, int y, CWnd* owner);
