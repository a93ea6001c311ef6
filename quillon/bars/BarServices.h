// What the bars need of windows built elsewhere: the frames' bar maps, the
// active page, the right small-chart view, the status window, the tab strip
// and the docking-kit bars. Each slot is filled by its owner at start-up; an
// empty slot is a step the bars skip (and a bar that needs it is not made).
#pragma once

#include <kxplat/Geometry.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CControlBar;
class CDlgToolBarBase;
class CFrameWnd;
class CMenu;
class CWnd;
class StatusIndexTable;
struct StockCode;
class StockCodeInfo;

using ControlBarMap = std::map<uint16_t, CControlBar*>;

// What a docking-kit bar is made with.
struct DockingBarDef {
    uint16_t kind = 0;
    CSize dockedHorz, dockedVert, floating;  // 0 x 0: the kit's own
    DWORD style = 0;
    DWORD dockSides = 0;  // 0: not docked by the factory
};

struct BarServices {
    // The bar map of a page frame or of the main frame; null for other windows.
    std::function<ControlBarMap*(CWnd* frame)> barMapOf;
    // The active page frame's active view, made the frame's active view;
    // null when there is none.
    std::function<CWnd*()> activatePageView;
    // A command to the active page frame.
    std::function<void(UINT command)> pageFrameCommand;

    // The right small-chart view, a child of the bar with the given id.
    std::function<CWnd*(CWnd* bar, UINT id)> createRightView;
    // Its current stock's market type, 0 without a stock.
    std::function<uint16_t(CWnd* rightView)> rightViewMarketType;
    // The page's view and the right view keep each other.
    std::function<void(CWnd* pageView, CWnd* rightView)> linkViews;

    // The status window, a child of the bar.
    std::function<CWnd*(CWnd* bar, const CRect& rect, UINT id)> createStatusWnd;
    // The tab strip of the page tab bar, a child of the bar that the bar keeps.
    std::function<std::unique_ptr<CWnd>(CWnd* bar, DWORD styleBits)> createCoolTab;
    // The tabbed information bar (kind 0x1001), not yet created.
    std::function<CDlgToolBarBase*()> makeInformationBar;

    // What the status window asks of the shell: the active page frame (null
    // when none), the page opened or activated for a security chosen on the
    // index line, the current page's market type and the refresh of the main
    // menu for its page, the connect command, the index-bar dialog (IDOK when
    // the table was changed), the prompt list, the index subscriptions and
    // whether the program is shutting down.
    std::function<CWnd*()> activePageFrame;
    std::function<CWnd*()> openPageForStock;
    std::function<int()> currentMarketType;
    std::function<void()> refreshPageMenu;
    std::function<void()> connectServer;
    std::function<INT_PTR(CWnd* parent, int* seconds, StatusIndexTable& table)> editStatusIndexes;
    std::function<void()> showPromptList;
    std::function<void()> sendStatusIndexRequests;
    std::function<bool()> isShuttingDown;

    // The window of a navigation bar folder by its kind (null when none).
    std::function<CWnd*(int folderKind)> navigationBarItem;

    // What the trading bar asks: to get (add) or no longer get every answer
    // and push ("QUOR Comm Data"); the keyboard wizard for the module's
    // window at a place, with a code typed and a market class filter (0:
    // none); the active page's current view to run a page command and then
    // show the security.
    std::function<void(HWND window, bool add)> commDataWindow;
    std::function<void(HWND owner, const CRect& rect, const std::string& code, uint16_t marketClass)>
        openKeyboardWizard;
    std::function<void(StockCodeInfo* stock, UINT pageCommand)> showStockPage;

    // What the navigation bar asks: the shell's show command for it, a
    // market's menu of sub-markets, and a user block opened by its name.
    std::function<void(bool show)> showNavigationBar;
    std::function<void(CMenu& menu, uint16_t marketType)> appendMarketMenu;
    std::function<void(const std::string& block)> openUserBlock;

    // What the information tree bar asks: the formula library's tree as a
    // child of parent (null without the library); whether the information
    // service's prompts are on, the prompt layout "%d,%d,%s" of an
    // item's text (empty when none), and the notice window that shows a
    // prompt text (owned by the bar).
    std::function<CWnd*(CWnd* parent)> createFormulaTree;
    std::function<bool()> infoPromptsOn;
    std::function<std::string(const std::string& itemText)> infoPromptLayout;
    std::function<CWnd*(CWnd* owner, const std::string& promptText)> makePromptWindow;
};

// The navigation bar's folder kinds.
enum NavigationFolder : int {
    kNavigationFunctionsFolder = 1,
    kNavigationFormulaFolder = 2,
    kNavigationStocksFolder = 3,
    kNavigationFavoritesFolder = 4,
    kNavigationInfoFolder = 5,
};

BarServices& GetBarServices();
