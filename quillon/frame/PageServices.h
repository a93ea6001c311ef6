// What the pages' views ask of the page opening above them (pages by type,
// by name and new, the market menus, the chart's interval statistics), and
// the seams the shell's page opening asks of the views. The composition root
// fills both at start-up; an empty slot is a step that is skipped.
#pragma once

#include "PageFrame.h"

#include <ExchangeRecords.h>
#include <SharedRecords.h>

#include <kxplat/Menu.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <functional>
#include <string>

class CKxBase;
class CWnd;

// ---------------------------------------------------------------- the page opening
struct PageFrameServices {
    // The page of the type, in a new frame or the one already open; null on failure.
    std::function<CPageFrame*(int32_t pageType, BOOL activate, const void* chosenObject)> openPageByType;
    // The saved page of the name (an empty name asks for it with the page manager dialog).
    std::function<CPageFrame*(const std::string& name, int activate)> openSavedPage;
    std::function<CPageFrame*(std::string* outName)> newPage;
    // The open page "资料浏览" activated and asked for its data: 1, else 0.
    std::function<int()> activateInfoBrowsePage;
    // The market class of the active page's security for -1, else the type.
    std::function<int(int marketType)> resolveMarketType;
    // The market menu of the base id for the market class (-1: the active page's).
    std::function<int(int baseId, int marketType)> marketMenuId;
    // The interval statistics of the chart's selected range (all of it without one).
    std::function<int(CWnd* page, CKxBase* sender)> runChartIntervalStatistics;
};
PageFrameServices& CurrentPageFrameServices();

// The page opening's services by their names; each returns null or 0 while
// its slot is empty.
CPageFrame* OpenPageByType(int32_t pageType, BOOL activate, const void* chosenObject = nullptr, int = 0, int = 0);
CPageFrame* OpenSavedPage(const std::string& name, int activate);
CPageFrame* NewPage(std::string* outName);
int ActivateInfoBrowsePage();
int ResolveMarketType(int marketType);
int GetMarketMenuId(int baseId, int marketType);
int RunChartIntervalStatistics(CWnd* page, CKxBase* sender);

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
    std::function<CPageFrame*(const StockCodeInfo* stock)> openStockPage;
    std::function<void(CWnd* infoView, const std::string& url, bool addressBar)> openUrl;
    std::function<void(CWnd* cutPage, const std::string& groups)> openFavoriteGroups;
};
PageViewSeams& CurrentPageViewSeams();

// ---------------------------------------------------------------- keyboard wizard numbers
struct QuickPageItem {
    int32_t kind = 0;
    int32_t value = 0;
    int16_t marketType = 0;
};
int GetQuickPageItem(QuickPageItem* out, int number);

// ---------------------------------------------------------------- menus
// A view's context menu: its first sub-menu at the cursor; 1 when shown.
int ShowViewContextMenu(CWnd* view, UINT menuId);
struct KitPopupMenu {
    CWnd* window = nullptr;
    HMENU menu;
    int x = 0;
    int y = 0;
    UINT flags = 0;
};
BOOL TrackKitPopupMenu(const KitPopupMenu& popup);
