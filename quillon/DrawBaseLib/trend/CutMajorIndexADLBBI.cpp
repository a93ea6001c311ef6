/*
 * Extends the index minute region by a third figure under price and volume, chosen by page type
 * from one table that also gives the request type and the legend. The base class keeps driving
 * requests, answers, layout and cursor moves, and the overrides here add the pane's share to each.
 * A page type without a table row leaves the pane null and the request type 0: no request is built
 * and the layout is the base's.
 */
#include "CutMajorIndexADLBBI.h"

#include "IndexPaneFigures.h"
#include "MajorIndexTrend.h"
#include "MinuteFigures.h"

#include <DrawSplitter.h>
#include <FigurePainter.h>
#include <KxView.h>

#include <kxplat/Archive.h>

namespace majorindexpane {

constexpr uint32_t kPricePainterCleared = 0x88080;
constexpr uint32_t kPanePainterFlags = 0xA8080;
constexpr uint32_t kPaneSplitterId = 0x10001;
constexpr int kPaneSplitterHeight = 5;
constexpr UINT kPanePageUpKey = 0x21;
constexpr UINT kPanePageDownKey = 0x22;
constexpr UINT kPaneEnterKey = 13;
// Force values come in hundredths of a lot.
constexpr int kForceValueUnit = 100;

struct PanePageRow {
    int32_t pageTypes[2];
    IndexPanePage page;
    const char* legend;
    int legendColour;
};

// Two page types share each row, so 21 and 30 both show the ADL. The last number is the chart
// colour item of the legend, not a colour value.
constexpr PanePageRow kPanePages[] = {
    {{21, 30}, {IndexPaneKind::kAdl, kIndexAdlRequest}, "ADL 指标", 28},
    {{22, 31}, {IndexPaneKind::kLongShort, kIndexLongShortRequest}, "多空指标", 29},
    {{23, 32}, {IndexPaneKind::kForce, kIndexForceRequest}, "买卖力道", 27},
};

const PanePageRow* PaneRowOf(int32_t pageType)
{
    for (const PanePageRow& row : kPanePages) {
        if (row.pageTypes[0] == pageType || row.pageTypes[1] == pageType)
            return &row;
    }
    return nullptr;
}

}  // namespace majorindexpane

using namespace majorindexpane;

IndexPanePage IndexPaneOfPage(int32_t pageType)
{
    const PanePageRow* row = PaneRowOf(pageType);
    return row ? row->page : IndexPanePage{IndexPaneKind::kNone, 0};
}

IMPLEMENT_DYNCREATE(CCutMajorIndexADLBBI, CCutMajorIndexTrend)

CCutMajorIndexADLBBI::CCutMajorIndexADLBBI() = default;

// The base is told not to attach, because the pane's bar does not exist yet and Attach registers
// the bars it finds in the list. ChangeStock comes last: virtual calls made inside the base
// constructor reach just the base's two figures, so the stock has to be applied again for the pane
// to get its slot count and units. A null stock makes that call return at once.
CCutMajorIndexADLBBI::CCutMajorIndexADLBBI(const RECT& rect, CKxView* view, const StockCodeInfo* stock,
                                           int32_t pageType)
    : CCutMajorIndexTrend(rect, stock, view, false), m_pageType(pageType)
{
    m_priceFigure->GetPainter()->m_dwStyle &= ~kPricePainterCleared;
    CreatePane(view);
    if (view)
        Attach(view, TRUE);
    ChangeStock(stock, nullptr);
}

CCutMajorIndexADLBBI::~CCutMajorIndexADLBBI() = default;

void CCutMajorIndexADLBBI::CreatePane(CKxView* view)
{
    const IndexPanePage page = IndexPaneOfPage(m_pageType);
    const RECT empty{};
    switch (page.pane) {
    case IndexPaneKind::kAdl:
        m_paneFigure = new CDrawTMajorIndexADL(empty);
        break;
    case IndexPaneKind::kLongShort:
        m_paneFigure = new CDrawTMajorIndexLongShort(empty);
        break;
    case IndexPaneKind::kForce:
        m_paneFigure = new CDrawTBuySellForce(empty, nullptr);
        break;
    case IndexPaneKind::kNone:
        return;
    }
    // The series is given the same kind as the figure, since TellPane and ChangeStock later ask
    // the series, not the figure, which pane this is.
    m_requestType = page.requestType;
    m_series.SetPaneKind(page.pane);
    m_paneFigure->SetData(this);
    m_paneFigure->GetPainter()->m_dwStyle |= kPanePainterFlags;
    // Starts at the level the base took from the price figure, so that all three figures show the
    // same stretch of minutes.
    m_paneFigure->SetZoomLevel(m_zoomLevel, nullptr, nullptr, -1);
    m_dataChildren.push_back(m_paneFigure);
    m_paneSplitter = new CDrawHorzSplitter(empty, view, this);
    m_paneSplitter->SetFixedId(kPaneSplitterId, 0);
    m_paneSplitter->SetAuxValues(2, 2);
    // This bar parts volume from pane; the base's bar still parts price from volume.
    m_paneSplitter->AddTopObject(m_volumeFigure);
    m_paneSplitter->AddBottomObject(m_paneFigure);
    m_layoutChildren.push_back(m_paneSplitter);
}

// The base loops over this list to set slot counts, states and time divisions, so adding the pane
// here is what keeps its time axis in step with the other two.
std::vector<CDrawTechKLine*> CCutMajorIndexADLBBI::MinuteFigures() const
{
    std::vector<CDrawTechKLine*> figures = CCutMajorIndexTrend::MinuteFigures();
    if (m_paneFigure)
        figures.push_back(m_paneFigure);
    return figures;
}

// Asks for the pane's data alone. The packet arrays are ignored, so no information request is
// added on these pages. The length is zeroed first, so an early return leaves the caller with a
// null packet and length 0.
PacketBuffer CCutMajorIndexADLBBI::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray*, LengthArray*)
{
    if (length)
        *length = 0;
    if (!m_stock || m_requestType == 0)
        return nullptr;
    return IndexRequestPacket(m_requestType, serial, length);
}

// OnAnswer has already matched the packet to the current request, the stock and the requester, so
// it goes to the series without a switch on its type.
IndexMinuteChange CCutMajorIndexADLBBI::ApplyAnswer(const uint8_t* packet, int length)
{
    return m_series.ApplyPaneAnswer(packet, size_t(length), PrevClose());
}

// The lead flag is dropped, so the price figure is handed its minute records alone.
void CCutMajorIndexADLBBI::TellFigures(int32_t firstChanged, int32_t high, int32_t low, bool, CKxView* view)
{
    CCutMajorIndexTrend::TellFigures(firstChanged, high, low, false, view);
    TellPane(firstChanged, view);
}

void CCutMajorIndexADLBBI::TellPane(int32_t firstChanged, CKxView* view)
{
    if (!m_paneFigure)
        return;
    // Just the force pane has a second line. For the other kinds the count of 1 keeps the sell
    // values from being used.
    const void* arrays[] = {m_series.PaneValues(), m_series.SellValues()};
    const int arrayCount = m_series.PaneKind() == IndexPaneKind::kForce ? 2 : 1;
    m_paneFigure->Update(FigureUpdate{m_series.Filled(), firstChanged, PrevClose(), 0, 0, arrayCount, arrays}, view);
}

// A null stock is ignored here, whereas the base would drop its current one. The pane's unit is
// set before the base call because that call already sends data to the figures.
void CCutMajorIndexADLBBI::ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second)
{
    if (!stock)
        return;
    if (m_paneFigure) {
        const bool force = m_series.PaneKind() == IndexPaneKind::kForce;
        m_paneFigure->SetDisplayParams(force ? kForceValueUnit : 1, 0, 0);
    }
    CCutMajorIndexTrend::ChangeStock(stock, second);
}

void CCutMajorIndexADLBBI::MoveFigureCursors(int slot, CKxView* view)
{
    // The pane first: its title shows the minute's value.
    if (m_paneFigure) {
        m_paneFigure->SetCursorIndex(slot, view, nullptr);
        m_paneFigure->MoveCursor(slot, nullptr);
    }
    CCutMajorIndexTrend::MoveFigureCursors(slot, view);
}

// With mode 0 a height of 400 gives price 200, volume 100 and the pane the remaining 100. With
// another mode the present proportions are kept: the same figures stretched to 600 become 300, 150
// and 150. The pane takes what is left over, so rounding leaves no gap at the bottom.
void CCutMajorIndexADLBBI::PlaceFigures(const RECT& rect, int mode)
{
    if (!m_paneFigure) {
        CCutMajorIndexTrend::PlaceFigures(rect, mode);
        return;
    }
    const int32_t height = rect.bottom - rect.top;
    CRect all;
    // Price and pane are the outermost figures, so their union also spans the volume between them.
    all.UnionRect(&m_priceFigure->Rect(), &m_paneFigure->Rect());
    const auto share = [&](const CRect& figure, int32_t fallback) {
        return mode != 0 && !figure.IsRectEmpty() && all.Height() > 0
                   ? int32_t(double(figure.Height()) / all.Height() * height)
                   : fallback;
    };
    const int priceBottom = rect.top + share(m_priceFigure->Rect(), height / 2);
    // Both borders are worked out before the first SetRect, because the shares are read from the
    // old rectangles.
    const int volumeBottom = priceBottom + share(m_volumeFigure->Rect(), height / 4);
    m_priceFigure->SetRect(RECT{rect.left, rect.top, rect.right, priceBottom});
    m_volumeFigure->SetRect(RECT{rect.left, priceBottom, rect.right, volumeBottom});
    m_paneFigure->SetRect(RECT{rect.left, volumeBottom, rect.right, rect.bottom});
    // The bars take no room of their own: each lies over the top 5 units of the figure below it.
    m_splitter->SetRect(RECT{rect.left, priceBottom, rect.right, priceBottom + kPaneSplitterHeight});
    m_paneSplitter->SetRect(RECT{rect.left, volumeBottom, rect.right, volumeBottom + kPaneSplitterHeight});
}

void CCutMajorIndexADLBBI::AddLegendItems(std::vector<TitleSegment>& segments) const
{
    CCutMajorIndexTrend::AddLegendItems(segments);
    if (const PanePageRow* row = PaneRowOf(m_pageType))
        segments.push_back(LegendItem(row->legend, row->legendColour));
}

int CCutMajorIndexADLBBI::OnKeyInput(UINT key, UINT repeat, UINT flags)
{
    // These pages keep their index: no stepping to another code.
    if (key == kPanePageUpKey || key == kPanePageDownKey)
        return 0;
    return CCutMajorIndexTrend::OnKeyInput(key, repeat, flags);
}

int CCutMajorIndexADLBBI::OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view)
{
    // These pages carry no information marks: Enter is the page's.
    if (key == kPaneEnterKey)
        return CCutBase::OnKeyDown(key, repeat, flags, view);
    return CCutMajorIndexTrend::OnKeyDown(key, repeat, flags, view);
}

// The page type follows the base's data, and loading must read in the same order.
void CCutMajorIndexADLBBI::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.IsStoring())
        ar << m_pageType;
    else
        ar >> m_pageType;
}
