// What the report table's keys, menus and commands need of the page frames,
// page views, table windows and dialogs built elsewhere. The shell and the
// page views install these hooks; while one is missing the table takes the
// path it takes when there is no such frame, view or dialog.
#pragma once

#include <SharedRecords.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CWnd;
class CKxGridTable;
class StockCodeInfo;

// "QUOR_PARENT_MSG": a child offers its parent a key first (lParam points
// to the record; a non-zero answer means the parent took it).
extern const UINT g_msgQuorParentMsg;

// The double-click flags by which Enter opens the focus row's security.
inline constexpr UINT kKeyOpenFromKeyboard = 13;

// The key record: seven words, the second WM_KEYDOWN, the third the key.
struct ParentKeyRecord {
    int32_t words[7]{};
};
static_assert(sizeof(ParentKeyRecord) == 28);

#pragma pack(push, 1)
// A clicked price handed to other windows: 0, the row's security from its
// code on, then the price.
struct PriceLinkRecord {
    int32_t zero = 0;
    StockCode code{};
    char name[32]{};
    float price = 0;
};
#pragma pack(pop)

inline constexpr UINT kMenuTableHeading = 26016;
inline constexpr UINT kMenuDetailContext = 26017;
inline constexpr UINT kMenuPageGeneral = 31906;
inline constexpr UINT kCommandTechAnalysis = 30222;
inline constexpr UINT kCommandMinuteTrend = 30223;
inline constexpr UINT kCommandExportBlock = 30274;

class CMenu;

struct TableKeyHooks {
    // Shows a popup that returns its command; 0 when none was chosen.
    std::function<UINT(CMenu& menu, UINT flags, int x, int y, CWnd* owner)> trackMenu;
    // OpenPageByType: the page frame it opened or activated, or null.
    std::function<CWnd*(int pageType, int flag)> openPageByType;
    // The frame's current page view receives a key as WM_KEYDOWN.
    std::function<void(CWnd* frame, UINT key)> sendKeyToActiveView;
    // The own-block hot key on the frame's current cut page.
    std::function<void(CWnd* frame)> ownBlockHotKey;
    // The frame's current page view opens its stock-menu links for a command.
    std::function<void(CWnd* frame, int command, const std::string& code)> openStockMenuLinks;
    // The frame's current page view shows a security with a list for paging;
    // openFlag as the page's "open" flag.
    std::function<void(CWnd* frame, const StockCodeInfo* stock, const std::vector<StockCodeInfo*>* list, int openFlag)>
        showStockInFrame;
    // The page file of a market and command, opened by name; its frame.
    std::function<CWnd*(CWnd* frame, uint16_t marketType, int command)> openPageFileOf;
    // A host view linked to a page shows the security (key 13), or asks for
    // its minute chart when its chart is not ready.
    std::function<void(CWnd* host, const StockCodeInfo* stock)> showInLinkedHost;
    // The data window of a page of several views takes the security; true when it did.
    std::function<bool(CWnd* host, const StockCodeInfo* stock)> sendToDataWindow;
    std::function<int(CWnd* host)> hostViewCount;
    // The host page view's general page menu at a screen point.
    std::function<void(CWnd* host, int x, int y, UINT menuId)> showPageMenu;
    // The host page view is embedded in another view and shows its chart menu.
    std::function<bool(CWnd* host, int x, int y)> showChartMenu;
    // The linked table window: the name it shows, and showing a page item
    // with all its rows requested.
    std::function<std::string(CWnd* linked)> linkedItemName;
    std::function<void(CWnd* linked, const PageItem& item)> showInLinkedTable;
    // The display-fields and column-format dialogs; their end codes.
    std::function<INT_PTR(CKxGridTable* table)> displayFieldsDialog;
    std::function<INT_PTR(CKxGridTable* table, int col)> columnFormatDialog;
    // The save dialog of a block export: the chosen path, empty when cancelled.
    std::function<std::string(const std::string& proposed)> saveBlockFile;
    // The title of the active page's current view; empty when no page is active.
    std::function<std::string()> activePageTitle;
    // Restores the zoomed unit of the split page the host view belongs to.
    std::function<void(CWnd* host)> restoreZoomedUnit;
    // Whether a window is a page view and whether it sits in a splitter.
    std::function<bool(CWnd* wnd)> isPageView;
    std::function<bool(CWnd* wnd)> isInSplitter;
};
TableKeyHooks& GetTableKeyHooks();
