// The tab strip under the right-side panel: one short tab per panel kind,
// rebuilt for the panel type and market class of the shown security.
#pragma once

#include "QuorCoolTab.h"

#include <span>
#include <string>
#include <vector>

class CViewRight;

// The panel kinds are the command ids the panel view answers.
enum RightPanelKind : int {
    kPanelQuote = 40000,
    kPanelTicks = 40001,
    kPanelPriceTable = 40002,
    kPanelTrend = 40003,
    kPanelIndex = 40004,
    kPanelWeb = 40007,
    kPanelCost = 40008,
    kPanelHkBuyers = 40014,
    kPanelHkSellers = 40015,
    kPanelRelated = 40018,
    kPanelValue = 40020,
    kPanelHkValue = 40023,
    kPanelFuturesValue = 40024,
    kPanelFuturesTicks = 40025,
    kPanelFinance = 40030,
    kPanelOrderBook = 40031,
    kPanelPlacing = 40032,
    kPanelMassData = 40033,
    kPanelChartValue = 40034,
    kPanelHeaderLast = 40035,
};

// The display option bit that hides the cost-distribution tab.
inline constexpr uint32_t kOptionNoCostPanel = 0x200000;

class CTabRight : public CQuorCoolTab {
    DECLARE_DYNCREATE(CTabRight)
public:
    CTabRight();

    int FindPanelTab(void* data) override;
    // Serves the view; with kinds one tab each in order, else the default set.
    void AttachView(CViewRight* view, const std::vector<int>* kinds);
    // Rebuilds the tabs when the panel type or the market class changed; 1
    // for forex, whose set is final early.
    int BuildPanelTabs(BOOL isIndex, int panelType, uint16_t market);
    // The strip's rectangle; the area loses the strip's height and 1.
    void GetPanelRect(RECT* stripRect, RECT* area);
    void ClearPanelTabs();
    // 1 when the kind has a tab already; index -1 appends.
    int AddPanelTab(const std::string& caption, int kind, int index);
    // The header window of the kind (made and registered with the view for
    // the header kinds) and its tab; kind -1 is the quote panel.
    CWnd* CreatePanelWindow(CViewRight* view, int kind, int index);
    static std::string GetPanelCaption(int kind, BOOL shortForm);
    // The panel kind a tab stands for, -1 for none.
    int PanelKindAt(int index);

    CViewRight* m_pView = nullptr;
    int32_t m_nPanelType = -1;
    uint16_t m_nMarket = 0;

private:
    void AddTabsAt(const std::vector<int>& kinds, int first);
};

// The panel kinds no tab set lists, with the market class whose securities
// they show; the quote menu offers them for the current security.
struct UntabbedPanelKind {
    int kind;
    uint16_t marketClass;
};
std::span<const UntabbedPanelKind> UntabbedPanelKinds();
// The kind is one of them and shows securities of the market type's class.
bool IsUntabbedPanelKindFor(int kind, uint16_t marketType);

// "右边小图只显示ie页面" of FilterMenu.cfg: the panel shows only its web page.
bool RightPanelShowsOnlyWeb();
