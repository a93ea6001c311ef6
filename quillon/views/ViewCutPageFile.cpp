// Page files of the cut-page view: the view record (unsplit or split), the
// linked-view record of a tab view, the view a record names, and the saved
// page that shows a security for a page command.
#include "ViewCutPage.h"

#include "KxSplitViewBase.h"
#include "QuorCoolTab.h"
#include "StSplitterWnd.h"
#include "TableBaseWnd.h"

#include <ChartServices.h>
#include <PageFrame.h>
#include <PageInfo.h>
#include <PageServices.h>
#include <PublicData.h>
#include <SharedRecords.h>

#include <kxplat/Archive.h>

#include <cstdio>
#include <string_view>

namespace cutpagefile {

// Only these names are made from a page file; any other (the plain cut page
// included) makes no view.
constexpr std::string_view kArchivedViewClasses[] = {
    "CViewQuote",  "CViewReport",         "CViewMulti",           "CViewMenuPage", "CViewInfo",        "CViewSpecial",
    "CViewDetail", "CViewReportAnalysis", "CViewFinanceAnalysis", "CViewSearch",   "CKxSplitViewBase", "CViewRight",
    // Contents a unit of a split page can take, so that a saved page keeps them.
    "CViewXKxSmall", "CPvHomeView",
};

// The table part of a view record exists from this page-file version on.
constexpr int16_t kFirstVersionWithTable = 4;
constexpr int kTechAnalysisCommand = 30222;
constexpr int kTechPageType = -1;

// The name comes out of the file, so it is matched against the list before a class is looked up by
// it. An unlisted name gives null.
CRuntimeClass* FindArchivedViewClass(const std::string& name)
{
    for (std::string_view known : kArchivedViewClasses)
        if (known == name)
            return CRuntimeClass::FromName(name.c_str());
    return nullptr;
}

bool IsReportView(CObject* view)
{
    const CRuntimeClass* report = CRuntimeClass::FromName("CViewReport");
    return report && view->IsKindOf(report);
}

// ---- page-file names

enum class MarketTest {
    HongKongWarrant,  // class 0x2000, kind nibble 3
    HongKongIndex,    // class 0x2000, exchange 0x300
    HongKong,
    Stock,            // class 0x1000
    Futures,          // class 0x4000 or 0x5000
    Forex,            // class 0x8000
    IndexFutures,     // market type 0x4501
    GoldFutures,      // market type 0x4401
    Any,
};

bool Holds(MarketTest test, const StockCode* stock)
{
    if (test == MarketTest::Any)
        return true;
    if (!stock)
        return false;
    const uint16_t type = stock->marketType;
    // The top four bits of the market type are its class. A type of 0x2303 has class 0x2000,
    // exchange 0x300 and low digit 3, so it satisfies all three Hong Kong tests and the order of
    // the rules decides.
    const uint16_t marketClass = type & 0xF000;
    switch (test) {
    case MarketTest::HongKongWarrant: return marketClass == 0x2000 && (type & 0xF) == 3;
    case MarketTest::HongKongIndex: return marketClass == 0x2000 && (type & 0x0F00) == 0x300;
    case MarketTest::HongKong: return marketClass == 0x2000;
    case MarketTest::Stock: return marketClass == 0x1000;
    case MarketTest::Futures: return marketClass == 0x4000 || marketClass == 0x5000;
    case MarketTest::Forex: return marketClass == 0x8000;
    case MarketTest::IndexFutures: return type == 0x4501;
    case MarketTest::GoldFutures: return type == 0x4401;
    case MarketTest::Any: break;
    }
    return true;
}

struct NameRule {
    MarketTest test;
    const char* name;
};
// The rules of one command, tried in order; the first that holds names it.
struct CommandNames {
    int command;
    std::initializer_list<NameRule> rules;
};
using Scheme = std::initializer_list<CommandNames>;

// Narrow tests stand before the wider ones that contain them. With command 30223 the type 0x2305
// fails the warrant rule and takes the index rule; the general Hong Kong rule would claim it if it
// came first. Stocks have no rule here and fall to the last one.
const Scheme kSchemeA = {
    {26201, {{MarketTest::Any, "报价图"}}},
    {28402, {{MarketTest::Any, "成交明细图"}}},
    {28407, {{MarketTest::Any, "分价图"}}},
    {30222, {{MarketTest::Any, "技术分析图"}}},
    {30223,
     {{MarketTest::HongKongWarrant, "股证大利市"},
      {MarketTest::HongKongIndex, "港股指数"},
      {MarketTest::HongKong, "港股大利市"},
      {MarketTest::Futures, "期货大利市"},
      {MarketTest::Forex, "外汇大利市"},
      {MarketTest::Any, "股票大利市"}}},
    {30224, {{MarketTest::Any, "个股资料图"}}},
};

const Scheme kSchemeB = {
    {26201, {{MarketTest::Any, "报价页"}}},
    {28402, {{MarketTest::Any, "成交明细页"}}},
    {28407, {{MarketTest::Any, "分价页"}}},
    {30222,
     {{MarketTest::HongKongWarrant, "股证技术页"},
      {MarketTest::HongKongIndex, "港股指数"},
      {MarketTest::HongKong, "港股技术页"},
      {MarketTest::Stock, "股票技术页"},
      {MarketTest::Forex, "外汇技术页"},
      {MarketTest::Any, "期货技术页"}}},
    {30223,
     {{MarketTest::HongKongWarrant, "股证分时页"},
      {MarketTest::HongKongIndex, "港股指数"},
      {MarketTest::HongKong, "港股分时页"},
      {MarketTest::Stock, "股票分时页"},
      {MarketTest::Forex, "外汇分时页"},
      {MarketTest::Any, "期货分时页"}}},
    {30224, {{MarketTest::Any, "个股资料页"}}},
};

// With no entries GetPageFileName returns FALSE for every command, so OpenNamedPage reports
// success without a page and its callers go on with the program's own.
const Scheme kSchemeC = {};

// 0x4501 and 0x4401 are both of class 0x4000, so for 30223 their exact tests have to precede the
// Futures test, which would otherwise claim them.
const Scheme kSchemeD = {
    {26201, {{MarketTest::Any, "报价"}}},
    {28402, {{MarketTest::Any, "成交明细"}}},
    {28407, {{MarketTest::Any, "分价"}}},
    {30222,
     {{MarketTest::IndexFutures, "股指期货技术"},
      {MarketTest::GoldFutures, "黄金期货分时"},
      {MarketTest::HongKong, "港股技术"},
      {MarketTest::Stock, "股票技术"},
      {MarketTest::Forex, "外汇技术"},
      {MarketTest::Any, "期货技术"}}},
    {30223,
     {{MarketTest::HongKongWarrant, "股证实时"},
      {MarketTest::HongKongIndex, "港股指数"},
      {MarketTest::HongKong, "港股实时"},
      {MarketTest::IndexFutures, "股指期货分时"},
      {MarketTest::GoldFutures, "黄金期货分时"},
      {MarketTest::Futures, "期货分时"},
      {MarketTest::Forex, "外汇分时"},
      {MarketTest::Any, "股票分时"}}},
    {30224, {{MarketTest::Any, "资料"}}},
};

// The first flag that is set wins, so a style with both 0x10 and 0x4 uses kSchemeA. With none of
// the three, kSchemeD applies.
const Scheme& SchemeOfStyle()
{
    const CPublicData* data = GetPublicData();
    if (data->TestFlags(0x10))
        return kSchemeA;
    if (data->TestFlags(0x4))
        return kSchemeB;
    if (data->TestFlags(0x2))
        return kSchemeC;
    return kSchemeD;
}

// Shanghai and Shenzhen indices have no saved page of their own.
bool IsShanghaiShenzhenIndex(const StockCode* stock)
{
    return stock && (stock->marketType & 0xF000) == 0x1000 && (stock->marketType & 0x0F00) &&
           IsMarketKind0OrE(stock->marketType);
}

// "000001" without a name is the placeholder of no security.
bool IsPlaceholderStock(const StockCodeInfo* stock)
{
    return stock->code.GetCodeString() == "000001" && stock->GetName().empty();
}

// The page record that shows a security on the technical-analysis page.
PageItem TechPageRecord(PageItem item, const StockCodeInfo* stock, bool keepLowFlags)
{
    item.code = stock->code;
    item.value0 = IsMarketKind0OrE(stock->code.marketType) ? 36 : 105;
    // The second and fourth bytes of the old word, counted from the low end, survive: 0x12345678
    // becomes 0x12035606.
    const uint32_t word = static_cast<uint32_t>(item.value1);
    // Period 6 (daily) in the low byte, 3 in bits 16-23.
    item.value1 = static_cast<int32_t>(keepLowFlags ? (word & 0xFF000000u) | (word & 0xFF06u) | 0x30006u
                                                    : (word & 0xFF00u) | 6u | 0x30000u | (word & 0xFF000000u));
    return item;
}

}  // namespace cutpagefile

// ---------------------------------------------------------------- records

// The objects record of an unsplit view record is the chart of the view its
// class name names: a page container's content view, else the view itself.
void CViewCutPage::Serialize(CArchive& ar)
{
    // The record is the base part, the split mode, and then either one view (class name, objects,
    // unit) or a split (four sizes, unit, two panes). Both directions must keep this order, since
    // nothing in the stream marks the fields.
    if (ar.IsStoring()) {
        std::string className = GetRuntimeClass()->m_lpszClassName;
        CViewCutPage* content = GetContentView();
        if (content) {
            // The loader shows m_pageItem in the view it creates, so a container takes over the
            // item of its content before the base class writes its part.
            m_pageItem = *content->GetPageItem();
            if (!cutpagefile::IsReportView(content))
                if (const StockCodeInfo* stock = content->GetCurrentStock())
                    m_pageItem.code = stock->code;
            className = content->GetRuntimeClass()->m_lpszClassName;
        } else if (IsKindOf(RUNTIME_CLASS(CKxSplitViewBase))) {
            // An empty name is not among the archived classes, so the loader creates no view and
            // reads the objects record into the page itself.
            className.clear();
        }
        CKxBaseView::Serialize(ar);
        ar << static_cast<int32_t>(m_splitMode);
        if (m_splitMode == kSplitNone) {
            ar << className;
            (content ? content : this)->SerializeObjects(ar);
            ar << GetAnalysisUnit();
            return;
        }
        if (m_pSplitter)
            ReadSplitSizes();
        ar << m_splitSizes[0] << m_splitSizes[1] << m_splitSizes[2] << m_splitSizes[3] << GetAnalysisUnit();
        // Without a splitter both panes are stored as absent, even if their pointers are set.
        const bool live = m_pSplitter != nullptr;
        const auto storePane = [&](CViewCutPage* pane, uint8_t presence) {
            const bool present = live && pane;
            ar << static_cast<uint8_t>(present ? presence : 0);
            if (present)
                pane->Serialize(ar);
        };
        storePane(m_pPane1, 1);
        storePane(m_pPane2, 2);
        return;
    }

    CKxBaseView::Serialize(ar);
    int32_t mode = kSplitNone;
    ar >> mode;
    uint16_t unit = 0xFFFF;
    if (mode == kSplitNone) {
        // The class name is consumed whether or not a view comes back, so the objects record is
        // next in either case. Null means that this view takes the record itself.
        CViewCutPage* content = CreateViewFromArchive(ar, FALSE);
        (content ? content : this)->SerializeObjects(ar);
        ar >> unit;
        SetAnalysisUnit(unit);
        return;
    }
    ar >> m_splitSizes[0] >> m_splitSizes[1] >> m_splitSizes[2] >> m_splitSizes[3] >> unit;
    SetAnalysisUnit(unit);
    LoadSplit(ar, mode);
}

// Fills the four stored words from the splitter, which must exist. In row mode they are the
// setting, row 0, column 0 and row 1; in any other mode column 0, the setting, column 1 and row 0.
void CViewCutPage::ReadSplitSizes()
{
    // The minimum goes in the high half and the current size in the low half, so 300 with a
    // minimum of 10 gives 0x000A012C. The mask keeps a negative current size out of the high half.
    const auto word = [](int current, int minimum) {
        return (static_cast<uint32_t>(minimum) << 16) | (static_cast<uint32_t>(current) & 0xFFFF);
    };
    int current = 0, minimum = 0;
    if (m_splitMode == kSplitRows) {
        m_splitSizes[0] = m_pSplitter->GetSetting();
        m_pSplitter->GetRowInfo(0, current, minimum);
        m_splitSizes[1] = word(current, minimum);
        m_pSplitter->GetColumnInfo(0, current, minimum);
        m_splitSizes[2] = word(current, minimum);
        m_pSplitter->GetRowInfo(1, current, minimum);
        m_splitSizes[3] = word(current, minimum);
    } else {
        m_pSplitter->GetColumnInfo(0, current, minimum);
        m_splitSizes[0] = word(current, minimum);
        m_splitSizes[1] = m_pSplitter->GetSetting();
        m_pSplitter->GetColumnInfo(1, current, minimum);
        m_splitSizes[2] = word(current, minimum);
        m_pSplitter->GetRowInfo(0, current, minimum);
        m_splitSizes[3] = word(current, minimum);
    }
}

void CViewCutPage::ReadPaneRecord(CArchive& ar, CViewCutPage* pane)
{
    // The pane's record follows this byte at once, with no length to skip by. Zero means that no
    // record follows and the pane stays as it is.
    uint8_t present = 0;
    ar >> present;
    if (!present)
        return;
    if (pane) {
        pane->Serialize(ar);
        return;
    }
    // No pane to take it: read it anyway so the rest of the file stays in step.
    CKxSplitViewBase discarded;
    discarded.Serialize(ar);
}

void CViewCutPage::SerializeObjects(CArchive& ar)
{
    CKxView::SerializeObjects(ar);
    auto* table = dynamic_cast<CTableBaseWnd*>(m_pTableWnd);
    if (ar.IsStoring()) {
        ar << m_nTabId;
        const bool withTable = HasTableWindow() && table;
        ar << static_cast<uint8_t>(withTable ? 1 : 0);
        if (withTable)
            table->SerializeTable(ar);
        return;
    }
    ar >> m_nTabId;
    // A record of version 3 ends after the tab id. Reading a flag there would take the first byte
    // of the analysis unit that follows.
    if (GetPageFileVersion() < cutpagefile::kFirstVersionWithTable)
        return;
    uint8_t present = 0;
    ar >> present;
    if (!present)
        return;
    if (table) {
        table->SerializeTable(ar);
        return;
    }
    CTableBaseWnd discarded;
    discarded.SerializeTable(ar);
}

// The record is page item, class name, objects and unit. The linked view writes it, but its host
// reads it and creates the view from it.
void CViewCutPage::SerializeLinkedView(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (const StockCodeInfo* stock = GetCurrentStock())
            m_pageItem.code = stock->code;
        m_pageItem.Serialize(ar);
        ar << std::string(GetRuntimeClass()->m_lpszClassName);
        SerializeObjects(ar);
        ar << GetAnalysisUnit();
        return;
    }
    PageItem item{};
    item.Serialize(ar);
    CViewCutPage* view = CreateViewFromArchive(ar, TRUE);
    // Without a view the record is read into a throw-away one, in step.
    CViewCutPage discarded;
    // TRUE kept CreateViewFromArchive from showing a page in the new view, so it gets its item
    // here, before its objects are read.
    if (view)
        view->ShowStockPage(&item, true, true, 0, 0, false);
    else
        view = &discarded;
    view->SerializeObjects(ar);
    uint16_t unit = 0xFFFF;
    ar >> unit;
    view->SetAnalysisUnit(unit);
}

// The name is read ahead of every return, which keeps the caller in step. Null covers an unlisted
// class, no window here to hold a child, a failed creation, and this view already being of the
// named class, in which case it is initialized and shown itself.
CViewCutPage* CViewCutPage::CreateViewFromArchive(CArchive& ar, BOOL linked)
{
    std::string name;
    ar >> name;
    CRuntimeClass* viewClass = cutpagefile::FindArchivedViewClass(name);
    if (!viewClass || !GetSafeHwnd())
        return nullptr;
    if (IsKindOf(viewClass)) {
        OnInitialUpdate();
        ShowStockPage(&m_pageItem, true, true, 0, 0, false);
        MoveMainObject(CRect(), -1);
        return nullptr;
    }
    CViewCutPage* view = CreateChildView(viewClass, "未知", !linked, -1);
    if (!view)
        return nullptr;
    view->SetViewFlags(2, true);
    // A content view shows the container's item at once; a linked view has an item of its own,
    // which SerializeLinkedView shows.
    if (!linked)
        view->ShowStockPage(&m_pageItem, true, true, reinterpret_cast<LPARAM>(view), 0, false);
    return view;
}

// ---------------------------------------------------------------- saved pages

BOOL CViewCutPage::GetPageFileName(const StockCode* stock, int command, std::string& name)
{
    if (cutpagefile::IsShanghaiShenzhenIndex(stock))
        return FALSE;
    // Each rule list ends with Any, so once the command is found a name follows. FALSE therefore
    // means an index or a command the style does not list, and leaves name untouched.
    for (const cutpagefile::CommandNames& entry : cutpagefile::SchemeOfStyle()) {
        if (entry.command != command)
            continue;
        for (const cutpagefile::NameRule& rule : entry.rules)
            if (cutpagefile::Holds(rule.test, stock)) {
                name = rule.name;
                return TRUE;
            }
    }
    return FALSE;
}

// TRUE with opened set means the saved page is up. TRUE with opened null tells the caller to use
// the program's own page. FALSE tells it to stop.
BOOL CViewCutPage::OpenNamedPage(const StockCodeInfo& stock, int command, CPageFrame*& opened)
{
    opened = nullptr;
    std::string name;
    if (!GetPageFileName(&stock.code, command, name))
        return TRUE;
    // A fresh installation registers no page files: without a saved page of
    // the style's name the security opens on the program's own page, with no
    // message; the message is for a registered page that does not open.
    PageInfo registered;
    if (!GetPageSettingFile().GetPageInfo(name, &registered))
        return TRUE;
    CPageFrame* frame = GetParentChildFrame();
    if (!frame)
        return FALSE;
    opened = frame->OpenPageByName(name, &stock.code);
    if (opened)
        return TRUE;
    char text[256];
    std::snprintf(text, sizeof text, "页面文件 [%s] 不存在,请重新建立！", name.c_str());
    if (ViewHostHooks& hooks = GetViewHostHooks(); hooks.messageBox)
        hooks.messageBox(text);
    return FALSE;
}

void CViewCutPage::LoadTrendPageFile()
{
    const StockCodeInfo* stock = GetCurrentStock();
    CPageFrame* opened = nullptr;
    // The order matters: the null test guards the dereference in the next one, and OpenNamedPage
    // comes last because it may open a page.
    if (!stock || cutpagefile::IsPlaceholderStock(stock) || !OpenNamedPage(*stock, kTrendPageCommand, opened))
        return;
    RunVipCommand(kTrendPageCommand, opened);
}

void CViewCutPage::LoadPageFile(const StockCodeInfo* stock)
{
    if (!stock)
        stock = GetCurrentStock();
    if (!stock || cutpagefile::IsPlaceholderStock(stock))
        return;
    // Taken before anything is opened, so that the test further down can tell a new page from the
    // one this view is in.
    CPageFrame* start = GetParentChildFrame();
    CPageFrame* opened = nullptr;
    if (!OpenNamedPage(*stock, cutpagefile::kTechAnalysisCommand, opened))
        return;
    // An embedded view hands over to the current page of its frame, which loads its own security.
    // The check against this stops the call from recursing on the same view.
    if (IsEmbedded()) {
        CViewCutPage* current = start ? dynamic_cast<CViewCutPage*>(start->GetCurrentCutPage()) : nullptr;
        if (current && current != this && ::IsWindow(current->GetSafeHwnd()))
            current->LoadPageFile(nullptr);
        return;
    }
    if (!opened)
        opened = OpenPageByType(cutpagefile::kTechPageType, TRUE);
    if (opened && opened != start) {
        auto* view = dynamic_cast<CViewCutPage*>(opened->GetCurrentCutPage());
        if (!view)
            return;
        const PageItem item = cutpagefile::TechPageRecord(*view->GetPageItem(), stock, true);
        view->ShowStockPage(&item, true, true, 0, 0, false);
        view->MoveMainObject(CRect(), -1);
        std::vector<StockCodeInfo*> codes = GetCodeList();
        view->SetCodeList(stock, &codes, -1);
        opened->ActivateFrame(-1);
        opened->ActivateView(view, TRUE);
        view->RequestAll();
        return;
    }
    // No other page: this view shows the security itself.
    const PageItem item = cutpagefile::TechPageRecord(m_pageItem, stock, false);
    ShowStockPage(&item, true, true, 0, 0, false);
    MoveMainObject(CRect(), -1);
    RequestAll();
    if (start)
        start->ActivateView(this, TRUE);
}

// data must have been a CObject pointer when it became void, because the cast back adjusts
// nothing. It is used for storing, while loading works on parent.
void SerializeTabViewRecord(CWnd* parent, void* data, CArchive& ar)
{
    if (ar.IsStoring()) {
        if (auto* view = dynamic_cast<CViewCutPage*>(static_cast<CObject*>(data)))
            view->SerializeLinkedView(ar);
        return;
    }
    if (auto* host = dynamic_cast<CViewCutPage*>(parent)) {
        host->SerializeLinkedView(ar);
        return;
    }
    // Having no window, this view creates nothing, so the record is read and dropped.
    CViewCutPage discarded;
    discarded.SerializeLinkedView(ar);
}
