/*
 * Shows the minute trends of six indices in two rows of three panels, with one horizontal and two
 * vertical splitters between them. The indices are picked from the stock's market when the region
 * is built, or read from an archive. Requests for the panels go out as one batch, and each answer
 * that comes back is applied through Slots, after which the changed figure is told. Indices,
 * series and figures share one numbering from 0 to 5, left to right and top row first, so an
 * element of one belongs with the same element of the others.
 */
#include "CutMulIndex.h"

#include "IndexPanels.h"
#include "MajorIndexTrend.h"
#include "MinuteFigures.h"

#include <ChartDC.h>
#include <ChartServices.h>
#include <DrawSplitter.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace mulindex {

constexpr uint32_t kBottomRowFlags = 0x80000;
constexpr uint32_t kClearedFlags = 0x40040;
constexpr uint32_t kAddedFlags = 0x20000;
constexpr uint32_t kHorizontalSplitterId = 0x10000;
constexpr uint32_t kFirstColumnSplitterId = 0x11000;
constexpr uint32_t kSecondColumnSplitterId = 0x11001;
constexpr int kSplitterThickness = 5;
// The list's sector indices start this far past the sub-market's stocks.
constexpr int kSectorListOffset = 3;
// Right-hand gap of the last column.
constexpr int kRightGap = 2;
constexpr int kMulCompleteEvent = 4;

}  // namespace mulindex

using namespace mulindex;

IMPLEMENT_DYNCREATE(CCutMulIndex, CCutBase)

CCutMulIndex::CCutMulIndex() : CCutBase(RECT{}) {}

CCutMulIndex::CCutMulIndex(const RECT& rect, const StockCodeInfo* stock, CKxView* view) : CCutBase(rect)
{
    SetName("[大盘-分类指数走势]");
    SetView(view);
    if (stock)
        SetStock(stock);
    CreateFigures(view);
    if (stock)
        PickIndices(*stock);
    // ResetIndexFigures returns at once while this is false, so it is set only when the figures
    // exist and the indices are picked.
    m_ready = true;
    ResetIndexFigures();
}

CCutMulIndex::~CCutMulIndex()
{
    // The view lets go of the children and the region before DeleteContents runs, so that it keeps
    // no pointer to contents that are being dropped.
    if (m_pView) {
        for (CKxBase* child : m_layoutChildren)
            m_pView->UnregisterObject(child);
        m_pView->UnregisterObject(this);
    }
    CCutMulIndex::DeleteContents();
}

void CCutMulIndex::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    // The same loop stores and loads, so the panels' order is also the order in the archive.
    for (StockCodeInfo& index : m_indices)
        index.Serialize(ar);
    if (ar.IsStoring())
        return;
    // A region made by the default constructor has no figures yet; one that has them keeps them.
    if (!m_figures[0])
        CreateFigures(m_pView);
    m_ready = true;
    ResetIndexFigures();
}

void CCutMulIndex::CreateFigures(CKxView* view)
{
    const RECT empty{};
    const RECT inset{0, 30, 0, 10};
    for (int i = 0; i < kIndexCount; ++i) {
        auto* figure = new CDrawTMajorIndexTrend(empty, inset, i < 3 ? 0 : kBottomRowFlags);
        uint32_t& style = figure->GetPainter()->m_dwStyle;
        // Bits are taken out before the new one is added: 0x40041 becomes 0x20001. The bottom
        // row's flag is not among them and stays.
        style = (style & ~kClearedFlags) | kAddedFlags;
        m_figures[size_t(i)] = figure;
        m_layoutChildren.push_back(figure);
        if (view)
            AddChild(figure);
    }
    // One zoom level serves all panels; it starts as the first figure's.
    m_zoomLevel = m_figures[0]->m_nZoomLevel;
    auto* rows = new CDrawHorzSplitter(empty, view, this);
    rows->SetFixedId(kHorizontalSplitterId, 0);
    for (int i = 0; i < 3; ++i) {
        // Each figure of the top row is paired with the one below it, 0 with 3, 1 with 4 and 2
        // with 5, so the bar between the rows moves them all.
        rows->AddTopObject(m_figures[size_t(i)]);
        rows->AddBottomObject(m_figures[size_t(i) + 3]);
    }
    m_splitters[0] = rows;
    const uint32_t columnIds[] = {kFirstColumnSplitterId, kSecondColumnSplitterId};
    for (int column = 0; column < 2; ++column) {
        auto* splitter = new CDrawVertSplitter(empty, view, this);
        splitter->SetFixedId(int32_t(columnIds[column]), 0);
        for (int row = 0; row < 2; ++row) {
            // Row 1 and column 1 give figure 4 on the left and figure 5 on the right, so each
            // vertical bar serves both rows.
            splitter->AddLeftObject(m_figures[size_t(row * 3 + column)]);
            splitter->AddRightObject(m_figures[size_t(row * 3 + column + 1)]);
        }
        m_splitters[size_t(column) + 1] = splitter;
    }
    for (CDrawSplitter* splitter : m_splitters) {
        splitter->SetAuxValues(2, 2);
        m_layoutChildren.push_back(splitter);
        if (view)
            AddChild(splitter);
    }
}

void CCutMulIndex::PickIndices(const StockCodeInfo& stock)
{
    // The low four bits are masked off to find the market that holds the list: a type of 0x1234 is
    // looked up as 0x1230.
    const MarketRecord* market = GetMarketInfo(uint16_t(stock.code.marketType & 0xFFF0));
    if (!market)
        return;
    size_t taken = 0;
    // With 100 stocks in the sub-market the search begins at entry 103. If the list ends early,
    // the remaining panels keep the index they had.
    for (int at = GetSubMarketStockCount(stock.code.marketType) + kSectorListOffset;
         taken < m_indices.size() && at < int(market->stocks.size()); ++at) {
        const StockCodeInfo* candidate = market->stocks[size_t(at)].get();
        // The list's "2D01" is no sector index.
        if (!candidate || candidate->GetName().empty() ||
            strcasecmp(candidate->code.GetCodeString().c_str(), "2D01") == 0)
            continue;
        // The count rises only for an accepted candidate, so skipped entries leave no gap between
        // the panels.
        m_indices[taken++].CopyFrom(candidate);
    }
}

void CCutMulIndex::ResetIndexFigures()
{
    if (!m_ready)
        return;
    for (int i = 0; i < kIndexCount; ++i) {
        const StockCodeInfo& index = m_indices[size_t(i)];
        CDrawTMajorIndexTrend* figure = m_figures[size_t(i)];
        figure->SetDisplayParams(GetStockPriceUnit(&index.code), GetCodeDecimals(&index.code), 0);
        // An index with an unknown sub-market ends the loop, and the panels after it keep their
        // former state.
        if (!GetSubMarketInfo(index.code.marketType))
            return;
        // At least one slot is set, even if the market reports none for the day.
        const int32_t slots = std::max(1, GetDaySlotCount(index.code.marketType));
        m_series[size_t(i)].SetSlotCount(slots);
        figure->SetDataCount(slots);
        // The figure is told after SetSlotCount, since it is handed the series' record array,
        // which may have changed with the size.
        TellFigure(i, 0);
        figure->SetPrevClose(index.prevClose);
    }
}

void CCutMulIndex::ChangeStock(const StockCodeInfo*, const StockCodeInfo*)
{
    // The stock passed in is not used: the indices stay as picked, and only their slots and
    // figures are set up anew.
    ResetIndexFigures();
}

void CCutMulIndex::TellFigure(int i, int32_t firstChanged)
{
    const IndexMinuteSeries& series = m_series[size_t(i)];
    // This array lives only for the call, while the records it points to belong to the series.
    const void* arrays[] = {series.Records()};
    m_figures[size_t(i)]->OnUpdate(
        FigureUpdate{series.Filled(), firstChanged, m_indices[size_t(i)].prevClose, 0, 0, 1, arrays}, m_pView);
}

// ---------------------------------------------------------------- data

void CCutMulIndex::RequestData()
{
    if (!m_pView || !m_ready)
        return;
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int16_t length = 0;
    MakeRequest(serial, &length, 0, 0, &packets, &lengths);
    // Nothing is sent when no panel produced a request.
    if (!packets.empty())
        SendRequests(serial, packets, lengths, {}, 1);
}

PacketBuffer CCutMulIndex::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray* packets,
                                       LengthArray* lengths)
{
    // The single packet stays unused, with length 0 and a null result; the requests go into the
    // two arrays, and without both of them none are made.
    if (length)
        *length = 0;
    if (packets && lengths)
        AppendIndexTrendRequests(Slots(), serial, *packets, *lengths);
    return nullptr;
}

void CCutMulIndex::OnCommData(const CommNotify* notify, CKxView* view)
{
    if (!m_ready || !notify || notify->event != kMulCompleteEvent || !notify->data || notify->currentLength <= 0)
        return;
    // One notification can carry several answers, which are handled one by one.
    ForEachAnswer(static_cast<const uint8_t*>(notify->data), notify->currentLength,
                  [&](const uint8_t* answer, int length) { OnAnswer(answer, length, view); });
}

std::vector<IndexPanelSlot> CCutMulIndex::Slots()
{
    std::vector<IndexPanelSlot> slots;
    // The slots point into the region's own members, so what is applied through them changes the
    // panels' data directly.
    for (size_t i = 0; i < kIndexCount; ++i)
        slots.push_back({&m_indices[i], &m_series[i], m_figures[i]->GetRequesterKey()});
    return slots;
}

void CCutMulIndex::OnAnswer(const uint8_t* packet, int length, CKxView* view)
{
    const auto tell = [&](size_t i, const IndexMinuteChange& change, bool) { TellFigure(int(i), change.firstChanged); };
    if (ApplyIndexAnswer(*this, packet, length, Slots(), tell) && view)
        view->RedrawObject(this);
}

// ---------------------------------------------------------------- layout and titles

BOOL CCutMulIndex::Layout(RECT* rect, CKxView* view, int mode)
{
    if (!rect)
        return FALSE;
    const int32_t width = rect->right - rect->left;
    const int32_t height = rect->bottom - rect->top;
    CRect both;
    // The old grid is measured before any SetRect, because the loop below overwrites the
    // rectangles from which the shares are read.
    both.UnionRect(&m_figures[0]->Rect(), &m_figures[5]->Rect());
    const bool keep = mode != 0 && both.Width() > 0 && both.Height() > 0;
    const auto columnWidth = [&](int column) {
        const CRect& current = m_figures[size_t(column)]->Rect();
        // A column keeps its share of the old grid: 150 of 600 becomes 200 when the new width is
        // 800. In mode 0, or without an old size, it gets a third.
        return keep && !current.IsRectEmpty() ? int32_t(double(current.Width()) / both.Width() * width) : width / 3;
    };
    const CRect& first = m_figures[0]->Rect();
    const int32_t topHeight =
        keep && !first.IsRectEmpty() ? int32_t(double(first.Height()) / both.Height() * height) : height / 2;
    const int rowBottom = rect->top + topHeight;
    int left = rect->left;
    for (int column = 0; column < 3; ++column) {
        // The last column takes what is left, which absorbs the rounding: a width of 1000 from 0
        // gives edges at 333, 666 and 998.
        const int right = column == 2 ? rect->right - kRightGap : left + columnWidth(column);
        m_figures[size_t(column)]->SetRect(RECT{left, rect->top, right, rowBottom});
        m_figures[size_t(column) + 3]->SetRect(RECT{left, rowBottom, right, rect->bottom});
        // The bar lies over the left edge of the next column, since the figures themselves touch
        // without a gap.
        if (column < 2)
            m_splitters[size_t(column) + 1]->SetRect(RECT{right, rect->top, right + kSplitterThickness, rect->bottom});
        left = right;
    }
    m_splitters[0]->SetRect(RECT{rect->left, rowBottom, rect->right, rowBottom + kSplitterThickness});
    for (CDrawTMajorIndexTrend* figure : m_figures)
        figure->SetState(1, view);
    m_rect = *rect;
    if (view)
        view->RedrawObject(this);
    return TRUE;
}

int CCutMulIndex::TitleColourItem(int i) const
{
    return IndexTitleColourItem(m_series[size_t(i)], m_indices[size_t(i)].prevClose);
}

void CCutMulIndex::Draw(CChartDC* dc, const RECT*)
{
    if (!dc)
        return;
    for (int i = 0; i < kIndexCount; ++i)
        DrawIndexTitleLine(*m_figures[size_t(i)]->GetPainter(), dc, m_indices[size_t(i)], m_series[size_t(i)]);
}

// ---------------------------------------------------------------- keys

int CCutMulIndex::OnKeyInput(UINT key, UINT, UINT)
{
    if (IndexPanelZoomKey(key, m_zoomLevel, std::vector<CDrawTechKLine*>(m_figures.begin(), m_figures.end()), m_pView) &&
        m_pView)
        m_pView->RedrawObject(this);
    // The result is 0 whether or not the key changed the zoom.
    return 0;
}

int CCutMulIndex::OnKeyDown(UINT key, UINT, UINT, CKxView* view)
{
    // The first panel stands for all of them: its figure and its filled minutes decide where the
    // cursor can go.
    return m_figures[0] ? IndexPanelKeyDown(*this, key, *m_figures[0], m_cursorMinute, m_series[0].Filled(), view) : 0;
}

void CCutMulIndex::DrawCrossCursor(int slot, int, CKxView* view)
{
    if (slot == m_cursorMinute)
        return;
    m_cursorMinute = slot;
    // A negative slot is stored but not passed on to the figures.
    if (slot < 0)
        return;
    // All figures get the same slot, so the panels can be compared at one minute.
    MoveIndexCursors(std::vector<CDrawTechKLine*>(m_figures.begin(), m_figures.end()), slot, view);
}
