// The shell's page opening: pages by name and saved, objects dropped or typed
// into a page, the keyboard wizard's numbers and the menus the page frame
// fills when they are shown. What the views ask of it is in PageServices.h.
#pragma once

#include <PageServices.h>

#include <memory>
#include <vector>

class CCmdUI;
class CKxChildFrame;
class CQuorMenu;
class StockCodeInfo;

// The slots the page views of the program already answer.
PageViewSeams DefaultPageViewSeams();

// Fills the page opening's services with the shell's page opening.
void ConnectPageFrameServices();

// The page's first view: its main view, else its active view.
CWnd* PageFirstView(CKxChildFrame* frame);
// The frame shows the sub-market of the security's market type (its page
// command, shifted by the offset).
void SelectStockMarket(CKxChildFrame* frame, const StockCode& stock, int offset);

// ---------------------------------------------------------------- pages by name
// The shell's page opening behind the views' functions of the same names.
namespace shellpages {
int ActivateInfoBrowsePage();
// An empty name asks for the page with the page manager dialog.
CKxChildFrame* OpenSavedPage(const std::string& name, int activate);
CKxChildFrame* NewPage(std::string* outName);
// Removes a user page: closes it when open, then its registry entry and its
// page file. False for a page the registry keeps (system pages, groups 1-20).
bool DeleteSavedPage(const std::string& name);
int GetMarketMenuId(int baseId, int marketType);
int ResolveMarketType(int marketType);
}  // namespace shellpages

CKxChildFrame* OpenRegisteredPage(const std::string& name, int activate);
// Page manager dialog answer: OK and the chosen page, or nothing.
using PageDialogRunner = std::function<bool(int mode, const std::string& title, PageInfo& page)>;
// The dialog the page commands run; tests replace it.
PageDialogRunner& CurrentPageDialogRunner();

// ---------------------------------------------------------------- dragged objects
int KeyCodePageType(const std::string& text, int kind);
int PageItemPageType(const PageItem* item);
// Whether command 30062 may ask for the period in its dialog; cleared while
// a dropped period is stored and its chart opened.
bool& MultiPeriodDialogEnabled();
// The command a quick number typed in the keyboard wizard sends before its
// page opens ("31": 热门板块分析); 0 for none.
UINT QuickNumberCommand(const std::string& typed);
// The information link title of a security: "上证信息", "深证信息" or empty.
std::string InfoTitleForStock(const StockCode& code);
// Set to skip the next character the page frame receives.
bool& SkipNextWizardCharacter();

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
// A command-state handler's run of a filler over the menu of its
// placeholder item, from the placeholder's position on; the update of the
// menu goes on after the items the filler made.
void FillPlaceholderMenu(CCmdUI* placeholder, void (*filler)(MenuFillState*));

constexpr UINT kFirstUserPageCommand = 29326;
constexpr UINT kFirstWindowListCommand = 29368;
// The user pages the page menu lists (registered, shown in the main menu)
// and the open pages the window list shows, in their menus' order.
std::vector<std::string> ListedUserPageNames();
std::vector<CKxChildFrame*> ListedOpenPages();

bool IsPriceAlarmListActive();

// Passes a key to the active page's current cut page, making it the active
// view first; 1 when passed.
int ForwardKeyToCurrentView(UINT message, UINT key, int);

// The connections of the connection manager.
int GetConnectionCount();
// The program-update check of the help menu. There is no installer here and
// the update list has no stated layout: nothing is read or started.
int CheckProgramUpdate(int mode);
