// The magnifier panel of a K-line page, its page state and the cost
// distribution of a bar.
#include "CutTechAnalysis.h"
#include "KLinePageState.h"
#include "MoveCostOptions.h"

#include <ChartDC.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <MoveCost.h>
#include <PublicData.h>

#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cstring>

namespace kxmagnifier {

// Keeps an off-screen picture of the bars at the cursor, saves the page's settings, and feeds a
// shared cost state. The panel is made on attach, placed and switched by ShowHoverTip, and filled
// by PaintMagnifier, which paints into the panel's bitmap before the view redraws that one object.
// UpdateMoveCost settles stock, bar and table, has ComputeMoveCost fill the state, then
// invalidates what draws from it. Cost tables hold plain pointers to this cut's stocks, so
// ReleaseCostTables must take them back before those stocks go.
constexpr int kPanelLeft = 77;
constexpr int kPanelTop = 21;
constexpr int kPanelWidth = 150;
constexpr int kPanelHeight = 120;
constexpr float kWidestMagnifiedBar = 3.0f;
constexpr int kBackColour = 4;
constexpr int kFrameColour = 21;
constexpr int kDayPeriod = 6;
constexpr int kCostTable = 0;
using kxmovecost::kCostTableOfPage;
using kxmovecost::kOptionCostInMainPane;
constexpr uint32_t kTableComputesItself = 4;

// An id without a colour item gives black, so callers can pass the result straight to a fill.
COLORREF ChartColour(int id)
{
    const ColorItem* item = GetChartColorItem(id);
    return item ? item->m_color : RGB(0, 0, 0);
}

}  // namespace kxmagnifier

int CCutTechAnalysis::Attach(CKxView* view, BOOL registerSelf)
{
    const int attached = CCutBase::Attach(view, registerSelf);
    // With false, attaching again only hands an existing panel the present view instead of
    // building a second one.
    if (m_magnifierOn)
        CreateMagnifierPanel(false);
    return attached;
}

void CCutTechAnalysis::CreateMagnifierPanel(bool recreate)
{
    using namespace kxmagnifier;
    if (!m_pView)
        return;
    if (m_magnifier && !recreate) {
        m_magnifier->SetView(m_pView);
        return;
    }
    RECT client{};
    m_pView->GetClientArea(&client);
    // An empty client area builds nothing; when recreating, the old panel then stays in place and
    // registered.
    if (IsRectEmpty(&client))
        return;
    // The view is given a raw pointer, so the old panel is unregistered before the assignment
    // below destroys it.
    if (m_magnifier)
        m_pView->UnregisterObject(m_magnifier.get());
    const int left = client.left + kPanelLeft, top = client.top + kPanelTop;
    m_magnifier = std::make_unique<CDrawPicture>(RECT{left, top, left + kPanelWidth, top + kPanelHeight});
    m_magnifier->SetView(m_pView);
    m_magnifier->CreateBitmap(m_pView, 0);
    m_pView->RegisterObject(m_magnifier.get());
}

void CCutTechAnalysis::ShowHoverTip(int8_t state, RECT rect)
{
    using namespace kxmagnifier;
    CCutBase::ShowHoverTip(state, rect);
    if (!m_magnifier || !m_mainFigure)
        return;
    // Without a place given the panel stays where it stands.
    if (!IsRectEmpty(&rect)) {
        // Only the corner of the given rectangle counts; the panel keeps its size. A panel still
        // empty, placed at (200, 50), becomes 200, 50 to 350, 170.
        CRect placed = m_magnifier->Rect();
        const int width = placed.IsRectEmpty() ? kPanelWidth : placed.Width();
        const int height = placed.IsRectEmpty() ? kPanelHeight : placed.Height();
        placed = CRect(rect.left, rect.top, rect.left + width, rect.top + height);
        m_magnifier->MoveTo(&placed, m_pView);
    }
    // The limit is inclusive: bars 3.0 wide still bring up the panel, bars 3.5 wide hide it
    // whatever the state.
    const bool show = state != 0 && m_mainFigure->GetBarWidth() <= kWidestMagnifiedBar;
    m_magnifier->SetState(show ? 1 : 0, m_pView);
}

void CCutTechAnalysis::PaintMagnifier()
{
    using namespace kxmagnifier;
    CBitmap* bitmap = m_magnifier ? m_magnifier->Bitmap() : nullptr;
    if (!bitmap || m_magnifier->GetState() == 0)
        return;
    CClientDC desktop(nullptr);
    CChartDC memory;
    if (!memory.CreateCompatibleDC(&desktop))
        return;
    CBitmap* old = memory.SelectObject(bitmap);
    BITMAP size{};
    bitmap->GetBitmap(&size);
    const RECT panel{0, 0, size.bmWidth, size.bmHeight};
    CDrawTechKLine* volume = FindFigure(kPaneIdVolume);
    // With a volume pane the prices get the upper two thirds. A height of 120 gives prices rows 0
    // to 79, the dividing line row 80 and volume rows 81 to 119.
    RECT price = panel;
    if (volume)
        price.bottom = panel.bottom * 2 / 3;

    // The reference is the last stock drawn as bars of its own: normally the main stock.
    CDrawTechKLine* reference = nullptr;
    for (const std::unique_ptr<OverlayStock>& stock : m_stocks)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(stock->figure); figure && !figure->TestFlags(kFigureOverlay))
            reference = figure;
    memory.FillSolidRect(&price, ChartColour(kBackColour));
    // The other stocks are drawn first and the reference last, so its bars end up on top where
    // they overlap.
    for (const std::unique_ptr<OverlayStock>& stock : m_stocks)
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(stock->figure); figure && figure != reference)
            figure->DrawCentredPicture(&memory, m_cursorIndex, price);
    if (reference)
        reference->DrawCentredPicture(&memory, m_cursorIndex, price);

    if (volume) {
        const RECT lower{panel.left, price.bottom + 1, panel.right, panel.bottom};
        memory.FillSolidRect(&lower, ChartColour(kBackColour));
        volume->DrawCentredPicture(&memory, m_cursorIndex, lower);
        memory.FillSolidRect(panel.left, price.bottom, panel.right - 2 - panel.left, 1, ChartColour(kFrameColour));
    }
    // The bitmap is selected out before the redraw, since GDI lets a bitmap be selected into only
    // one device context at a time.
    memory.SelectObject(old);
    // Only the panel: the page need not repaint at every cursor step.
    if (m_pView)
        m_pView->RedrawObject(m_magnifier.get());
}

void CCutTechAnalysis::ExchangeState(CKxDrawObj* object, BOOL load)
{
    // Saving only: a load, or an object that is not a page state block, leaves everything
    // untouched.
    auto* block = dynamic_cast<CKLinePageStateBlock*>(object);
    if (load || !block)
        return;
    KLinePageState& state = block->state;
    state.pageFlag = m_pageOption;
    state.period = m_period;
    state.periodTitle = m_periodTitle;
    state.zoomLevel = m_zoomLevel;
    state.panes.clear();
    for (const CObjectGroup* group : m_paneGroups) {
        std::vector<PaneFigureState>& pane = state.panes.emplace_back();
        for (int32_t id : group->Members()) {
            // The entry is added before the figure is looked up, so a member without an indicator
            // keeps its place with kind 0 and an empty name, and positions match the group's
            // order.
            PaneFigureState& entry = pane.emplace_back();
            const CDrawTechKLine* figure = FindFigure(id);
            const IKLineIndicator* indicator = figure ? figure->GetIndicator() : nullptr;
            if (!indicator)
                continue;
            entry.kind = indicator->GetKind() & 0xFF;
            const std::string name = indicator->GetName();
            // Cut at whole characters: a lead byte never ends the field alone.
            std::memcpy(entry.name, name.data(), kx::TruncatedLength(name, sizeof entry.name));
        }
    }
}

// A null stock means the main stock and index -1 the cursor's bar. Outside the day period nothing
// is computed and the shared state stays as it was.
void CCutTechAnalysis::UpdateMoveCost(OverlayStock* stock, int index)
{
    using namespace kxmagnifier;
    if (!m_pView)
        return;
    if (m_period != kDayPeriod) {
        if (CKxBase* table = m_pView->GetLinkedRightTable(kCostTable))
            table->Invalidate(nullptr);  // in the view that shows it
        return;
    }
    if (!stock)
        stock = m_mainStock;
    if (index == -1)
        index = m_cursorIndex;
    // This also catches a cursor that is out of range: with 200 bars, index 200 or -5 becomes 199.
    if (stock && (index < 0 || index >= stock->count))
        index = stock->count - 1;
    CMainDataManager* manager = GetMainDataManager(m_pView);
    if (!manager || !m_mainFigure || !stock) {
        // Marked invalid so that an earlier bar's distribution does not pass for the current one.
        GetMoveCostState().valid = 0;
        return;
    }
    const bool shared = m_pView->GetSplitViewParent() != nullptr;
    const bool inMainPane = GetPublicData() && (GetPublicData()->m_dwOptions & kOptionCostInMainPane);
    const int kind = inMainPane ? kCostTable : kCostTableOfPage;
    // A view inside a split takes the table from the manager, any other view from its own linked
    // right tables.
    CKxBase* table = shared ? manager->GetLinkedCostFigure(kCostTable) : m_pView->GetLinkedRightTable(kind);
    if (inMainPane) {
        if (ComputeMoveCost(*stock, index)) {
            // The main chart draws the distribution: it is redrawn with it.
            m_mainFigure->Invalidate(m_pView);
            if (table)
                table->Invalidate(nullptr);  // in the view that shows it
        }
        return;
    }
    // Without a table nothing would show the result, so the computation is skipped.
    if (!table)
        return;
    auto* bars = dynamic_cast<CDrawTechKLine*>(table);
    // A K-line figure's data record is its stock; it finds the page by it.
    if (bars)
        bars->SetDataList(stock);
    else
        table->SetData(stock);
    ComputeMoveCost(*stock, index);
    // Tables with this flag get neither count nor cursor. The others receive the page's cursor,
    // even when index names another bar.
    if (!table->TestFlags(kTableComputesItself)) {
        if (auto* figure = dynamic_cast<CKxMinuteFigure*>(table))
            figure->SetDataCount(stock->count);
        if (bars)
            bars->SetCursorIndex(m_cursorIndex, m_pView, nullptr);
    }
    table->Invalidate(nullptr);  // in the view that shows it
}

// The page's cost table draws from the main stock's bars, and through them
// finds this cut.
void CCutTechAnalysis::LinkCostTable()
{
    if (!m_pView || !m_mainStock)
        return;
    if (auto* table = dynamic_cast<CDrawTechKLine*>(m_pView->GetLinkedRightTable(kxmagnifier::kCostTableOfPage)))
        table->SetDataList(m_mainStock);
}

// A cost table left with this cut's bars would draw freed records.
void CCutTechAnalysis::ReleaseCostTables()
{
    CMainDataManager* manager = GetMainDataManager();
    if (!manager)
        return;
    // Compares addresses without reading through them, so it works on any pointer a table holds.
    const auto ownStock = [this](const void* data) {
        return std::any_of(m_stocks.begin(), m_stocks.end(), [data](const auto& stock) { return stock.get() == data; });
    };
    for (int kind : {0, 1}) {
        CKxBase* table = manager->GetLinkedCostFigure(kind);
        if (!table)
            continue;
        // Both the bar list and the plain data are checked, because UpdateMoveCost sets one or the
        // other by the table's type. A table showing another cut's stock is left alone.
        if (auto* bars = dynamic_cast<CDrawTechKLine*>(table); bars && ownStock(bars->GetDataList()))
            bars->SetDataList(nullptr);
        if (ownStock(table->GetData()))
            table->SetData(nullptr);
    }
}

// The distribution of a bar on the main chart's prices, into the state
// every cost figure draws from.
bool CCutTechAnalysis::ComputeMoveCost(const OverlayStock& stock, int index)
{
    // The caller must have checked m_mainFigure. False means no painter or a failed calculation.
    CFigurePainter* painter = m_mainFigure->GetPainter();
    if (!painter)
        return false;
    m_mainFigure->ApplyIndicatorRange();
    return CalcMoveCost(*painter, stock.records.get(), stock.count, GetMoveCostState(), index);
}

void CCutTechAnalysis::AppendOwnedViewObjects(std::vector<const CKxBase*>& out) const
{
    CCutBase::AppendOwnedViewObjects(out);
    // The pointer is only lent: the cut still owns the panel, and recreating it ends the pointer's
    // life.
    if (m_magnifier)
        out.push_back(m_magnifier.get());
}
