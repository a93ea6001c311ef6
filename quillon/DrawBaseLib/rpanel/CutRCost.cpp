/*
 * Keeps one K-line figure in a panel region and offers it to the page's data manager under the
 * region's kind. CreateFigure, usually reached through AddFigure, has to run first: until then
 * Layout, Attach and GetKindTable find no figure to work on. MoveTo hands its rectangle on to
 * Layout, GetKindTable sets the manager's link and the destructor clears it. The colour builder is
 * a single pointer shared by the regions.
 */
#include "CutRCost.h"

#include <DrawTechKLine.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <MainDataManager.h>

namespace cutrcost {

LevelColorsBuilder g_levelColorsBuilder = nullptr;

// Painter style bits of the two figures.
constexpr uint32_t kKindZeroCleared = 0x40040, kKindOneCleared = 0x50050, kCostStyle = 0x20100;
constexpr uint16_t kSecondFigureAxes = kPaneNoAxisFlags | kPaneBarAxis;
constexpr int kSecondFigureZoom = 4;
constexpr char kSecondFigureName[] = "COSTKL";

}  // namespace cutrcost

LevelColorsBuilder SetLevelColorsBuilder(LevelColorsBuilder builder)
{
    const LevelColorsBuilder previous = cutrcost::g_levelColorsBuilder;
    cutrcost::g_levelColorsBuilder = builder;
    return previous;
}

CCutRCost::CCutRCost(const RECT& rect, const StockCodeInfo*, CKxView* view, int32_t costKind)
    : CCutBase(rect), m_costKind(costKind)
{
    m_pView = view;
}

CCutRCost::~CCutRCost()
{
    if (CMainDataManager* manager = GetMainDataManager(m_pView))
        manager->SetLinkedCostFigure(m_costKind, nullptr);
    m_children.clear();
}

CDrawTechKLine* CCutRCost::AddFigure(int tableKind, std::vector<CKxBase*>* objects,
                                     std::vector<std::unique_ptr<CKxBase>>* ownedObjects)
{
    CDrawTechKLine* figure = CreateFigure(tableKind);
    if (!figure)
        return nullptr;
    if (objects)
        objects->push_back(figure);
    // Without this list the caller must take over the returned pointer, because m_children deletes
    // nothing.
    if (ownedObjects)
        ownedObjects->emplace_back(figure);
    return figure;
}

CDrawTechKLine* CCutRCost::CreateFigure(int)
{
    using namespace cutrcost;
    CDrawTechKLine* figure = nullptr;
    uint32_t cleared = 0;
    switch (m_costKind) {
    case 0:
        figure = new CDrawTechKLine();
        cleared = kKindZeroCleared;
        break;
    case 1:
        figure = new CDrawTechKLine(RECT{}, nullptr, kSecondFigureName, kSecondFigureZoom, nullptr, nullptr);
        cleared = kKindOneCleared;
        break;
    default:
        return nullptr;
    }
    CFigurePainter* painter = figure->GetPainter();
    // The kind's bits are cleared before the cost bits are set, and the rest stay: for kind 0,
    // 0x40041 becomes 0x20101.
    painter->m_dwStyle = (painter->m_dwStyle & ~cleared) | kCostStyle;
    painter->AttachContext(nullptr, nullptr);
    figure->SetView(m_pView);
    // Figure() reads the front of this list, so only the first figure created gets laid out,
    // attached and linked.
    m_children.push_back(figure);
    if (m_costKind == 1)
        figure->SetKind(kSecondFigureAxes);
    return figure;
}

CKxBase* CCutRCost::GetKindTable(int kind)
{
    CKxBase* figure = Figure();
    // The link is renewed on each call, also when the caller asks for kind 0 and gets the region
    // back.
    if (CMainDataManager* manager = GetMainDataManager(m_pView); manager && figure)
        manager->SetLinkedCostFigure(m_costKind, figure);
    return kind != 0 ? figure : this;
}

int CCutRCost::Attach(CKxView* view, BOOL registerSelf)
{
    const int attached = CCutBase::Attach(view, registerSelf);
    if (CKxBase* figure = Figure(); figure && view)
        view->RegisterObject(figure);
    return attached;
}

int CCutRCost::MoveTo(const RECT* rect, CKxView* view)
{
    const int moved = CKxDrawObj::MoveTo(rect, view);
    if (moved) {
        RECT own = *rect;
        Layout(&own, view, 1);
    }
    return moved;
}

BOOL CCutRCost::Layout(RECT* rect, CKxView*, int)
{
    CKxBase* figure = Figure();
    if (!figure || !rect)
        return FALSE;
    // Works on a copy, so the caller's rectangle stays as it was. For kind 1 the division comes
    // first and drops the remainder: a height of 100 gives 33 * 2 = 66.
    RECT placed = *rect;
    // The second figure fills the upper two thirds.
    if (m_costKind == 1)
        placed.bottom = placed.top + (placed.bottom - placed.top) / 3 * 2;
    figure->SetRect(placed);
    return FALSE;
}

void CCutRCost::OnViewMessage(CKxView* view, UINT, LPARAM)
{
    // The colours are rebuilt before the invalidation, so that the repaint it causes finds the new
    // ones.
    if (m_costKind == 0 && cutrcost::g_levelColorsBuilder)
        cutrcost::g_levelColorsBuilder();
    Invalidate(view);
}

void CCutRCost::Serialize(CArchive&) {}

void CCutRCost::DeleteContents() {}

int CCutRCost::OnLButtonDblClk(UINT, int, int, LPARAM)
{
    return 0;
}

int CCutRCost::OnKeyInput(UINT, UINT, UINT)
{
    return 0;
}
