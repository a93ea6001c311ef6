// Opening pages by name and saving them, objects dropped or typed into a
// page, the quick page numbers of the keyboard wizard and the menus the page
// frame fills when they are shown.
#pragma once

#include "PageInfo.h"

#include <ExchangeRecords.h>
#include <SharedRecords.h>

#include <kxplat/Menu.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CKxChildFrame;
class CQuorMenu;
class CWnd;
class StockCodeInfo;

// What the shell asks of page views and bars that are built elsewhere (the
// cut page's page commands, the multi-chart page, the information view, the
// stock pages of the report table, the broker list). The views' own
// chart-page interface is reached directly; an empty slot is a step that is
// skipped.
struct PageViewSeams {
    // The current view's answer to a dragged object (CKxBaseView::HandleDragData).
    std::function<int(CWnd* view, int kind, DragDataRecord* record)> offerDragData;
    std::function<int(CWnd* cutPage, const PageItem& item, int pageType, int flag)> openReportOrDetailPage;
    std::function<bool(CWnd* view)> isInSplitter;
    std::function<void(CWnd* cutPage)> updateCaption;
    // The page of the report table that shows the security (opened or activated).
    std::function<CKxChildFrame*(const StockCodeInfo* stock)> openStockPage;
    std::function<void(CWnd* infoView, const std::string& url, bool addressBar)> openUrl;
    std::function<void(CWnd* cutPage, const std::string& groups)> openFavoriteGroups;
};
// The slots the page views of the program already answer.
PageViewSeams DefaultPageViewSeams();
PageViewSeams& CurrentPageViewSeams();

// The page's first view: its main view, else its active view.
CWnd* PageFirstView(CKxChildFrame* frame);
// The frame shows the sub-market of the security's market type (its page
// command, shifted by the offset).
void SelectStockMarket(CKxChildFrame* frame, const StockCode& stock, int offset);

// ---------------------------------------------------------------- pages by name
// The open page "资料浏览" activated and asked for its data: 1, else 0.
int ActivateInfoBrowsePage();
CKxChildFrame* OpenRegisteredPage(const std::string& name, int activate);
// An empty name asks for the page with the page manager dialog.
CKxChildFrame* OpenSavedPage(const std::string& name, int activate);
CKxChildFrame* NewPage(std::string* outName);
// Page manager dialog answer: OK and the chosen page, or nothing.
using PageDialogRunner = std::function<bool(int mode, const std::string& title, PageInfo& page)>;
// The dialog the page commands run; tests replace it.
PageDialogRunner& CurrentPageDialogRunner();

int GetMarketMenuId(int baseId, int marketType);
int ResolveMarketType(int marketType);

// ---------------------------------------------------------------- dragged objects
int KeyCodePageType(const std::string& text, int kind);
int PageItemPageType(const PageItem* item);
// Whether command 30062 may ask for the period in its dialog; cleared while
// a dropped period is stored and its chart opened.
bool& MultiPeriodDialogEnabled();
// The information link title of a security: "上证信息", "深证信息" or empty.
std::string InfoTitleForStock(const StockCode& code);
// Set to skip the next character the page frame receives.
bool& SkipNextWizardCharacter();

// ---------------------------------------------------------------- keyboard wizard numbers
struct QuickPageItem {
    int32_t kind = 0;
    int32_t value = 0;
    int16_t marketType = 0;
};
int GetQuickPageItem(QuickPageItem* out, int number);

// ---------------------------------------------------------------- data-driven menus
struct MenuFillState {
    int32_t firstPosition = 0;
    int32_t insertPosition = 0;
    CQuorMenu* menu = nullptr;
    int32_t busy = 0;
    int32_t itemCount = 0;
};
void FillHongKongMarketMenu(MenuFillState* state);
void FillStockMarketMenu(MenuFillState* state);
void FillUserPageMenu(MenuFillState* state);
void FillWindowListMenu(MenuFillState* state);
void FillFuturesMarketMenu(MenuFillState* state);
void FillMarketClassMenu(MenuFillState* state);

constexpr UINT kFirstUserPageCommand = 29326;
constexpr UINT kFirstWindowListCommand = 29368;
// The user pages the page menu lists (registered, shown in the main menu)
// and the open pages the window list shows, in their menus' order.
std::vector<std::string> ListedUserPageNames();
std::vector<CKxChildFrame*> ListedOpenPages();

bool IsPriceAlarmListActive();
// A view's context menu: its first sub-menu at the cursor; 1 when shown.
int ShowViewContextMenu(CWnd* view, UINT menuId);

// Passes a key to the active page's current cut page, making it the active
// view first; 1 when passed.
int ForwardKeyToCurrentView(UINT message, UINT key, int);
struct KitPopupMenu {
    CWnd* window = nullptr;
    HMENU menu;
    int x = 0;
    int y = 0;
    UINT flags = 0;
};
BOOL TrackKitPopupMenu(const KitPopupMenu& popup);

// The connections of the connection manager.
int GetConnectionCount();
// The program-update check of the help menu. There is no installer here and
// the update list has no stated layout: nothing is read or started.
int CheckProgramUpdate(int mode);
