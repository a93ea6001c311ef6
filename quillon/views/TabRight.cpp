#include "TabRight.h"

#include "RightPlacing.h"
#include "ViewRight.h"

#include <DefMassData.h>
#include <DefRightBase.h>
#include <PublicData.h>
#include <SysPath.h>

#include <kxplat/ListBox.h>
#include <kxplat/Profile.h>

namespace tabright {

struct PanelCaption {
    int kind;
    const char* shortText;
    const char* longText;
};

constexpr PanelCaption kPanelCaptions[] = {
    {40000, "报", "报价"},     {40012, "报", "报价"},       {40021, "报", "报价"},     {40026, "报", "报价"},
    {40027, "报", "报价"},     {40001, "笔", "分笔明细"},   {40010, "笔", "分笔明细"}, {40025, "笔", "分笔明细"},
    {40002, "价", "分价表"},   {40003, "势", "走势"},       {40004, "指", "指数"},     {40007, "网", "网"},
    {40008, "成", "成本分布"}, {40013, "盘", "买卖盘"},     {40031, "盘", "买卖盘"},   {40014, "买", "买-号"},
    {40015, "卖", "卖-号"},    {40016, "买", "买-名"},      {40017, "卖", "卖-名"},    {40018, "关", "相关证券"},
    {40019, "静", "静态数据"}, {40022, "静", "静态数据"},   {40020, "值", "值"},       {40023, "值", "值"},
    {40024, "值", "值"},       {40034, "值", "值"},         {40028, "多", "多空统计表"}, {40030, "财", "财务指标"},
    {40032, "配", "配股"},     {40033, "单", "大单"},       {40039, "ETF", "ETF"},     {40040, "标题", "标题"},
    {40041, "庄", "庄"},
};

constexpr uint32_t kPanelTabFlags = 9;
constexpr uint16_t kClassMask = 0xF000;
constexpr uint16_t kClassStock = 0x1000;
constexpr uint16_t kClassHongKong = 0x2000;
constexpr uint16_t kClassFutures = 0x4000;
constexpr uint16_t kClassFuturesB = 0x5000;
constexpr uint16_t kClassForex = 0x8000;

bool CostPanelHidden()
{
    CPublicData* data = GetPublicData();
    return data && (data->m_dwOptions & kOptionNoCostPanel);
}

bool IsQuotePanelType(int panelType)
{
    return panelType == 3 || panelType == 6 || panelType == 7 || panelType == 15;
}

// The header window class of a kind; null for the table kinds.
std::unique_ptr<CDefRightBase> MakeHeaderWindow(int kind)
{
    switch (kind) {
    case kPanelFinance: return std::make_unique<CDefFinance>();
    case kPanelOrderBook: return std::make_unique<CDefBuySellOrder>();
    case kPanelPlacing: return std::make_unique<CDefRightPlacing>();
    case kPanelMassData: return std::make_unique<CDefMassData>();
    case kPanelChartValue: return std::make_unique<CDefRightChartValue>();
    default: return nullptr;
    }
}

void* KindData(int kind) { return reinterpret_cast<void*>(static_cast<intptr_t>(kind)); }

}  // namespace tabright

std::span<const UntabbedPanelKind> UntabbedPanelKinds()
{
    static constexpr UntabbedPanelKind kKinds[] = {
        {kPanelOrderBook, 0x1000}, {kPanelMassData, 0x1000}, {40013, 0x2000}, {40019, 0x2000}, {40028, 0x4000},
    };
    return kKinds;
}

bool IsUntabbedPanelKindFor(int kind, uint16_t marketType)
{
    for (const UntabbedPanelKind& untabbed : UntabbedPanelKinds())
        if (untabbed.kind == kind)
            return untabbed.marketClass == (marketType & 0xF000);
    return false;
}

bool RightPanelShowsOnlyWeb()
{
    const std::string file = GetSysPath(SysPathSetting) + "FilterMenu.cfg";
    return GetPrivateProfileInt("选项", "右边小图只显示ie页面", 0, file.c_str()) != 0;
}

IMPLEMENT_DYNCREATE(CTabRight, CQuorCoolTab)

CTabRight::CTabRight() : CQuorCoolTab(kTabDefaultStyle | kTabDark) { SetOverlap(3); }

std::string CTabRight::GetPanelCaption(int kind, BOOL shortForm)
{
    for (const tabright::PanelCaption& caption : tabright::kPanelCaptions)
        if (caption.kind == kind)
            return shortForm ? caption.shortText : caption.longText;
    return {};
}

int CTabRight::FindPanelTab(void* data)
{
    if (IsListMode()) {
        CListBox* list = m_pListBox.get();
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (reinterpret_cast<void*>(list->GetItemData(i)) == data)
                return i;
        return -1;
    }
    return FindItemByData(data);
}

int CTabRight::PanelKindAt(int index)
{
    const CoolTabItem* item = GetItem(index);
    return item ? static_cast<int>(reinterpret_cast<intptr_t>(item->Data)) : -1;
}

int CTabRight::AddPanelTab(const std::string& caption, int kind, int index)
{
    if (FindPanelTab(tabright::KindData(kind)) >= 0)
        return 1;
    return InsertItem(tabright::kPanelTabFlags, index == -1 ? GetItemCount() : index, caption, 0,
                      tabright::KindData(kind));
}

void CTabRight::AddTabsAt(const std::vector<int>& kinds, int first)
{
    int index = first;
    for (int kind : kinds)
        AddPanelTab(GetPanelCaption(kind, TRUE), kind, index++);
}

CWnd* CTabRight::CreatePanelWindow(CViewRight* view, int kind, int index)
{
    if (kind == -1)
        kind = kPanelQuote;
    CWnd* made = nullptr;
    if (view && kind >= kPanelFinance && kind <= kPanelChartValue) {
        std::unique_ptr<CDefRightBase> window = tabright::MakeHeaderWindow(kind);
        if (window && window->CreateHeader(view, static_cast<UINT>(kind))) {
            made = window.get();
            if (!view->RegisterPanelWindow(kind, std::move(window)))
                made = nullptr;
        }
    }
    AddPanelTab(GetPanelCaption(kind, TRUE), kind, index);
    return made;
}

void CTabRight::AttachView(CViewRight* view, const std::vector<int>* kinds)
{
    m_pView = view;
    if (!view)
        return;
    if (kinds) {
        AddTabsAt(*kinds, 0);
        return;
    }
    AddTabsAt({kPanelTicks, kPanelPriceTable, kPanelIndex}, 0);
    CreatePanelWindow(view, kPanelChartValue, 3);
    CreatePanelWindow(view, kPanelPlacing, 4);
    const int viewKind = view->GetPageKind(nullptr);
    const bool quoteView = viewKind == 0 || viewKind == 3 || viewKind == 6 || viewKind == 7 || viewKind == 15;
    if (!quoteView && !tabright::CostPanelHidden())
        AddPanelTab(GetPanelCaption(kPanelCost, TRUE), kPanelCost, 5);
    CreatePanelWindow(view, kPanelFinance, GetItemCount());
}

void CTabRight::ClearPanelTabs()
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (CWnd* window = m_pView ? m_pView->FindPanelWindow(PanelKindAt(i)) : nullptr)
            window->ShowWindow(SW_HIDE);
    DeleteAllItems();
}

int CTabRight::BuildPanelTabs(BOOL isIndex, int panelType, uint16_t market)
{
    using namespace tabright;
    const uint16_t marketClass = market & kClassMask;
    if (panelType == m_nPanelType && marketClass == (m_nMarket & kClassMask))
        return 0;
    m_nPanelType = panelType;
    m_nMarket = market;
    ClearPanelTabs();
    if (RightPanelShowsOnlyWeb()) {
        AddTabsAt({kPanelWeb}, 0);
        return 0;
    }
    if (isIndex) {
        if (panelType != 3 && panelType != 6 && panelType != 7 && panelType != 9)
            AddTabsAt({kPanelTrend}, 0);
        return 0;
    }
    const int ticks = marketClass == kClassFutures || (IsQuotePanelType(panelType) && marketClass == kClassFuturesB)
                          ? kPanelFuturesTicks
                          : kPanelTicks;
    if (IsQuotePanelType(panelType)) {
        AddTabsAt({ticks}, 0);
        if (marketClass == kClassForex) {
            SetCurSel(0);
            return 1;
        }
        AddTabsAt({kPanelPriceTable}, 1);
        if (marketClass == kClassStock)
            AddTabsAt({kPanelIndex}, 2);
        SetCurSel(0);
    } else {
        if (marketClass == kClassForex) {
            AddTabsAt({kPanelTicks, kPanelTrend}, 0);
            SetCurSel(0);
            return 1;
        }
        if (marketClass == kClassStock && !CostPanelHidden())
            AddPanelTab(GetPanelCaption(kPanelCost, TRUE), kPanelCost, -1);
        AddTabsAt({ticks, kPanelPriceTable, kPanelTrend}, 0);
        if (marketClass == kClassStock)
            AddTabsAt({kPanelIndex}, 3);
    }
    const int next = marketClass == kClassStock ? (IsQuotePanelType(panelType) ? 3 : 4)
                                                : (IsQuotePanelType(panelType) ? 2 : 3);
    switch (marketClass) {
    case kClassHongKong:
        AddTabsAt({kPanelHkBuyers, kPanelHkSellers, kPanelRelated, (market & 0xF) == 3 ? kPanelHkValue : kPanelValue},
                  next);
        break;
    case kClassStock:
        AddTabsAt({kPanelPlacing, kPanelFinance, kPanelChartValue}, next);
        break;
    case kClassFuturesB:
        AddTabsAt({kPanelFuturesValue}, next);
        break;
    default:
        break;
    }
    return 0;
}

void CTabRight::GetPanelRect(RECT* stripRect, RECT* area)
{
    GetBarRect(stripRect);
    if (area)
        area->bottom -= (stripRect->bottom - stripRect->top) + 1;
}
