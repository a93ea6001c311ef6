#include "CutGannAnalysis.h"

#include "DrawGannHexagon.h"
#include "DrawGannSquare.h"

#include <KxView.h>
#include <MainDataManager.h>
#include <MarketRecords.h>
#include <RequestBatch.h>
#include <TradingSessions.h>

#include <kxplat/Resources.h>

#include <new>
#include <vector>

namespace ganncut {

constexpr uint32_t kCutStyle = 0x3000;
constexpr uint32_t kRequestFlags = 2;
constexpr const char* kTipTitle = "江恩工具";
constexpr int kPanStep = 2;
constexpr double kDefaultDivisor = 1000.0;
constexpr int16_t kDefaultDecimals = 2;

constexpr UINT kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyHome = 36;
constexpr UINT kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

KxMenuItem MenuEntry(UINT id, const char* text)
{
    return KxMenuItem{id, text, MF_STRING, {}};
}

// The figures' context menus differ only in the entry that switches to the
// other figure.
KxMenuResource FigureMenu(UINT id, UINT otherCommand, const char* otherText)
{
    std::vector<KxMenuItem> items = {MenuEntry(30219, "返回\tEsc"),      MenuEntry(30222, "技术分析\tF5"),
                                     MenuEntry(otherCommand, otherText),  MenuEntry(30224, "个股资料\tF10"),
                                     MenuEntry(30014, "备忘录..."),        MenuEntry(30290, "参数设置..."),
                                     MenuEntry(30255, "所属板块...\tCtrl+R"), MenuEntry(30208, "加入到板块...\tCtrl+Z"),
                                     MenuEntry(30206, "全屏显示\tALT+ENTER")};
    return KxMenuResource{id, {KxMenuItem{0, "__GENERAL_MENU__", MF_POPUP, std::move(items)}}};
}

KxResourceTable MakeGannResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    table.menus = {FigureMenu(26091, 30285, "江恩六角"), FigureMenu(26090, 30284, "江恩正方")};
    return table;
}

CCutBase* MakeGannCut(const StockCodeInfo* stock, CKxView* view)
{
    auto* cut = new CCutGannAnalysis(RECT{}, view, stock);
    cut->SetPageItem(view ? view->GetPageItem() : nullptr);
    cut->ShowGannFigure(stock, view);
    return cut;
}

}  // namespace ganncut

IMPLEMENT_SERIAL(CCutGannAnalysis, CCutBase, 0)

CCutGannAnalysis::CCutGannAnalysis() = default;

CCutGannAnalysis::CCutGannAnalysis(const RECT& rect, CKxView* view, const StockCodeInfo* stock) : CCutBase(rect)
{
    AddFlags(ganncut::kCutStyle);
    m_pView = view;
    SetStock(stock);
}

CCutGannAnalysis::~CCutGannAnalysis()
{
    for (CKxBase* child : m_children)
        delete child;
    m_children.clear();
}

void CCutGannAnalysis::SetPageItem(const PageItem* item)
{
    if (item)
        m_pageItem = *item;
}

void CCutGannAnalysis::ShowGannFigure(const StockCodeInfo* stock, CKxView* view)
{
    using namespace ganncut;
    if (m_figure) {
        m_figure->SetState(0, view);
        m_figure = nullptr;
    }
    const int kind = m_pageItem.value1 & 0xFF;
    const int32_t id = kind == kGannSquarePageKind ? kGannSquareId : kGannHexagonId;
    CDrawGannBase* figure = nullptr;
    bool made = false;
    if (kind == kGannSquarePageKind || kind == kGannHexagonPageKind) {
        figure = dynamic_cast<CDrawGannBase*>(GetChildById(id));
        if (figure) {
            figure->SetState(1, view);
        } else {
            figure = kind == kGannSquarePageKind ? static_cast<CDrawGannBase*>(new (std::nothrow) CDrawGannSquare)
                                                 : new (std::nothrow) CDrawGannHexagon;
            made = figure != nullptr;
        }
    }
    if (!figure) {
        LogGannError("CutGannAnalysis", 104, "分配内存错误");
        return;
    }
    m_figure = figure;
    figure->SetView(view);
    figure->SetData(this);

    double divisor = kDefaultDivisor;
    int16_t decimals = kDefaultDecimals;
    if (stock && GetMainDataManager(view)) {
        const int unit = GetStockPriceUnit(&stock->code);
        divisor = unit == 0 ? kDefaultDivisor : unit;
        decimals = int16_t(GetCodeDecimals(&stock->code));
    }
    // Without a stock the figure starts from 0.
    figure->SetStartPrice(stock ? float(stock->prevClose / divisor) : 0.0f);
    figure->SetDecimals(decimals);
    figure->InvalidateLayout();
    // The cut draws its figure and hands it the events: the view does not list it.
    if (made)
        m_children.push_back(figure);
}

BOOL CCutGannAnalysis::OnLButtonDown(UINT flags, int x, int y, LPARAM extra)
{
    return m_figure ? m_figure->OnLButtonDown(flags, x, y, extra) : 0;
}

int CCutGannAnalysis::OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra)
{
    return m_figure ? m_figure->OnLButtonDblClk(flags, x, y, extra) : 0;
}

BOOL CCutGannAnalysis::OnLButtonUp(UINT flags, int x, int y, LPARAM extra)
{
    return m_figure ? m_figure->OnLButtonUp(flags, x, y, extra) : 0;
}

int CCutGannAnalysis::OnMouseMove(UINT flags, int x, int y, LPARAM extra)
{
    CCutBase::OnMouseMove(flags, x, y, extra);
    return m_figure ? m_figure->OnMouseMove(flags, x, y, extra) : 1;
}

int CCutGannAnalysis::HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra)
{
    if (m_figure)
        m_figure->HitTest(x, y, view, selected, extra);
    return 0;
}

int CCutGannAnalysis::GetContextMenuId(int x, int y, LPARAM extra)
{
    return m_figure ? m_figure->GetContextMenuId(x, y, extra) : -1;
}

BOOL CCutGannAnalysis::EditProperties()
{
    return m_figure ? m_figure->EditProperties() : 0;
}

int CCutGannAnalysis::OnKeyInput(UINT key, UINT, UINT)
{
    using namespace ganncut;
    if (!m_pView || !m_figure)
        return 0;
    switch (key) {
    case kKeyPageUp: m_figure->Zoom(false); break;
    case kKeyPageDown: m_figure->Zoom(true); break;
    case kKeyLeft: m_figure->Pan(POINT{-kPanStep, 0}, false, false); break;
    case kKeyRight: m_figure->Pan(POINT{kPanStep, 0}, false, false); break;
    case kKeyUp: m_figure->Pan(POINT{0, -kPanStep}, false, false); break;
    case kKeyDown: m_figure->Pan(POINT{0, kPanStep}, false, false); break;
    case kKeyHome: m_figure->Pan(POINT{}, true, false); break;
    case kKeyEnd: m_figure->Pan(POINT{}, false, true); break;
    default: break;
    }
    return 1;
}

int CCutGannAnalysis::OnMouseHover(UINT, int x, int y, CKxView* view, LPARAM)
{
    std::string text;
    if (!m_figure || !view || !m_figure->GetTipText(text, x, y))
        return 0;
    // The view shows a tip record: the figure's text under the tool's title.
    m_tip.title = ganncut::kTipTitle;
    m_tip.address = text;
    return view->ExecuteCommand(kViewCommandShowTip, this, &m_tip);
}

void CCutGannAnalysis::ChangeStock(const StockCodeInfo* stock, const StockCodeInfo*)
{
    SetStock(stock);
    // The view keeps this region for its next Gann page: one asking for the
    // other figure (the figures' menus switch between them) shows that one.
    const PageItem* page = m_pView ? m_pView->GetPageItem() : nullptr;
    if (page && (page->value1 & 0xFF) != (m_pageItem.value1 & 0xFF)) {
        SetPageItem(page);
        ShowGannFigure(stock, m_pView);
    }
    if (stock && m_pView)
        m_pView->OnStockChanged(stock);
}

void CCutGannAnalysis::Draw(CChartDC* dc, const RECT*)
{
    if (m_figure)
        m_figure->Draw(dc, &m_rect);
}

void CCutGannAnalysis::RequestData()
{
    if (!m_pView)
        return;
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int16_t length = 0;
    MakeRequest(serial, &length, 0, 0, &packets, &lengths);
    CodeArray codes;
    if (m_stock)
        codes.push_back(m_stock.get());
    SendRequests(serial, packets, lengths, codes, ganncut::kRequestFlags);
}

PacketBuffer CCutGannAnalysis::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray* packets,
                                           LengthArray* lengths)
{
    if (length)
        *length = 0;
    CCutBase* panel = m_pView ? m_pView->GetRightPanelManager() : nullptr;
    if (panel && packets && lengths) {
        int16_t panelLength = 0;
        PacketBuffer packet = panel->MakeRequest(serial, &panelLength, 0, 0, nullptr, nullptr);
        if (packet && panelLength > 0) {
            packets->push_back(std::move(packet));
            lengths->push_back(panelLength);
        }
    }
    return nullptr;
}

std::string CCutGannAnalysis::GetDisplayName() const
{
    if (!m_name.empty() || !m_figure)
        return m_name;
    return m_figure->GetName();
}

void RegisterGannAnalysisCut()
{
    static const KxResourceTable resources = ganncut::MakeGannResources();
    static const bool registered = (KxRegisterResources(&resources), true);
    (void)registered;
    SetCutFactory(kCutGann, &ganncut::MakeGannCut);
}
