/*
 * Shows two fixed market indices in one region as four stacked panes, price above volume for each,
 * with a splitter between neighbours. TakeIndexStocks copies the two index records and sets
 * m_ready, and sizing, requesting and taking data wait for that flag. RequestData sends packets
 * built from Slots; answers come back through OnCommData to OnAnswer, which updates m_series and
 * has TellFigures pass the arrays on. Figures gives the top-to-bottom order that layout,
 * splitters, zoom and cursor share.
 */
#include "CutSHSZIndex.h"

#include "IndexPanels.h"
#include "MajorIndexTrend.h"
#include "MinuteFigures.h"

#include <ChartDC.h>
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

namespace shszindex {

constexpr uint32_t kShszPriceFlags = 0x40;
// Set on the painter's style after construction, on top of the flags given to the constructor.
constexpr uint32_t kShszPriceAddedFlags = 0x20000;
// The three splitters take consecutive ids: 0x10000, 0x10001 and 0x10002.
constexpr uint32_t kShszFirstSplitterId = 0x10000;
constexpr int kShszSplitterHeight = 5;
constexpr int kShszCompleteEvent = 4;
// The built-in index kinds of the Shanghai and Shenzhen composites.
constexpr int kShanghaiIndexKind = 17;
constexpr int kShenzhenIndexKind = 27;
// The answer's trading-unit field.
constexpr size_t kShszHandUnitAt = 92;

}  // namespace shszindex

using namespace shszindex;

IMPLEMENT_DYNCREATE(CCutSHSZIndex, CCutBase)

CCutSHSZIndex::CCutSHSZIndex() : CCutBase(RECT{}) {}

// The figures must exist before the reset sizes them, and the index records must be copied before
// it reads their market types. The stock argument does not choose the indices; TakeIndexStocks
// looks them up by kind.
CCutSHSZIndex::CCutSHSZIndex(const RECT& rect, const StockCodeInfo* stock, CKxView* view) : CCutBase(rect)
{
    SetName("[大盘-上证深证走势]");
    SetView(view);
    if (stock)
        SetStock(stock);
    CreateFigures(view);
    TakeIndexStocks();
    ResetIndexFigures();
}

// Takes the children and then the region off the view before DeleteContents runs, so the view
// keeps no pointer to a region that is gone.
CCutSHSZIndex::~CCutSHSZIndex()
{
    if (m_pView) {
        for (CKxBase* child : m_layoutChildren)
            m_pView->UnregisterObject(child);
        m_pView->UnregisterObject(this);
    }
    CCutSHSZIndex::DeleteContents();
}

// Without a view the figures and splitters are still built and listed as layout children, but not
// passed to AddChild.
void CCutSHSZIndex::CreateFigures(CKxView* view)
{
    const RECT empty{};
    const RECT priceInset{0, 30, 60, 0};
    for (int i = 0; i < kIndexCount; ++i) {
        auto* price = new CDrawTMajorIndexTrend(empty, priceInset, kShszPriceFlags);
        price->GetPainter()->m_dwStyle |= kShszPriceAddedFlags;
        m_priceFigures[size_t(i)] = price;
        m_volumeFigures[size_t(i)] = new CDrawTVolume(empty, nullptr, 0);
    }
    for (CDrawTechKLine* figure : Figures()) {
        m_layoutChildren.push_back(figure);
        if (view)
            AddChild(figure);
    }
    m_zoomLevel = m_priceFigures[0]->m_nZoomLevel;
    const std::vector<CDrawTechKLine*> stacked = Figures();
    // Splitter s joins pane s with pane s + 1, so splitter 1 lies between the first index's volume
    // and the second index's price.
    for (size_t s = 0; s < m_splitters.size(); ++s) {
        auto* splitter = new CDrawHorzSplitter(empty, view, this);
        splitter->SetFixedId(int32_t(kShszFirstSplitterId + s), 0);
        splitter->SetAuxValues(2, 2);
        splitter->AddTopObject(stacked[s]);
        splitter->AddBottomObject(stacked[s + 1]);
        m_splitters[s] = splitter;
        m_layoutChildren.push_back(splitter);
        if (view)
            AddChild(splitter);
    }
}

// Top to bottom: Shanghai price and volume, Shenzhen price and volume.
std::vector<CDrawTechKLine*> CCutSHSZIndex::Figures() const
{
    return {m_priceFigures[0], m_volumeFigures[0], m_priceFigures[1], m_volumeFigures[1]};
}

// With either record missing, m_ready becomes false, nothing is copied, and the sizing and request
// paths return early.
void CCutSHSZIndex::TakeIndexStocks()
{
    const StockCodeInfo* shanghai = GetIndexStock(kShanghaiIndexKind);
    const StockCodeInfo* shenzhen = GetIndexStock(kShenzhenIndexKind);
    m_ready = shanghai && shenzhen;
    if (!m_ready)
        return;
    m_indices[0].CopyFrom(shanghai);
    m_indices[1].CopyFrom(shenzhen);
}

void CCutSHSZIndex::ResetIndexFigures()
{
    if (!m_ready)
        return;
    for (int i = 0; i < kIndexCount; ++i) {
        const StockCodeInfo& index = m_indices[size_t(i)];
        CDrawTMajorIndexTrend* price = m_priceFigures[size_t(i)];
        price->SetDisplayParams(GetStockPriceUnit(&index.code), GetCodeDecimals(&index.code), 0);
        if (!GetSubMarketInfo(index.code.marketType))
            return;
        // At least one slot, even if the sub-market reports none. The series and both figures must
        // agree on this count.
        const int32_t slots = std::max(1, GetDaySlotCount(index.code.marketType));
        m_series[size_t(i)].SetSlotCount(slots);
        price->SetDataCount(slots);
        m_volumeFigures[size_t(i)]->SetDataCount(slots);
        TellFigures(i, 0, nullptr);
        price->SetPrevClose(index.prevClose);
    }
}

// The price figure reads the records alone, the volume figure the volumes and then the records;
// the counts 1 and 2 must match these arrays.
void CCutSHSZIndex::TellFigures(int i, int32_t firstChanged, CKxView* view)
{
    const IndexMinuteSeries& series = m_series[size_t(i)];
    const int32_t prevClose = m_indices[size_t(i)].prevClose;
    const void* priceArrays[] = {series.Records()};
    m_priceFigures[size_t(i)]->OnUpdate(FigureUpdate{series.Filled(), firstChanged, prevClose, 0, 0, 1, priceArrays},
                                        view);
    const void* volumeArrays[] = {series.Volumes(), series.Records()};
    m_volumeFigures[size_t(i)]->Update(
        FigureUpdate{series.Filled(), firstChanged, prevClose, 0, 0, 2, volumeArrays}, view);
}

void CCutSHSZIndex::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        for (StockCodeInfo& index : m_indices)
            index.Serialize(ar);
        return;
    }
    for (StockCodeInfo& index : m_indices)
        index.Serialize(ar);
    // A region read from a page file builds what it draws with.
    m_ready = true;
    // A region made by dynamic creation has no figures yet; one that already has them keeps them.
    if (!m_priceFigures[0])
        CreateFigures(m_pView);
    ResetIndexFigures();
}

// ---------------------------------------------------------------- data

void CCutSHSZIndex::RequestData()
{
    if (!m_pView || !m_ready)
        return;
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int16_t length = 0;
    MakeRequest(serial, &length, 0, 0, &packets, &lengths);
    SendRequests(serial, packets, lengths, m_pView->GetCodeList(), 1);
}

// All packets go into the arrays and the return value is null, so a caller without arrays gets
// nothing and a length of 0.
PacketBuffer CCutSHSZIndex::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray* packets,
                                        LengthArray* lengths)
{
    if (length)
        *length = 0;
    if (packets && lengths && m_ready)
        AppendIndexTrendRequests(Slots(), serial, *packets, *lengths);
    return nullptr;
}

void CCutSHSZIndex::OnCommData(const CommNotify* notify, CKxView* view)
{
    if (!m_ready || !notify || notify->event != kShszCompleteEvent || !notify->data || notify->currentLength <= 0)
        return;
    ForEachAnswer(static_cast<const uint8_t*>(notify->data), notify->currentLength,
                  [&](const uint8_t* answer, int length) { OnAnswer(answer, length, view); });
}

// The same list serves building requests and applying answers, so both agree on which index a
// requester key stands for.
std::vector<IndexPanelSlot> CCutSHSZIndex::Slots()
{
    std::vector<IndexPanelSlot> slots;
    for (size_t i = 0; i < kIndexCount; ++i)
        slots.push_back({&m_indices[i], &m_series[i], m_priceFigures[i]->GetRequesterKey()});
    return slots;
}

void CCutSHSZIndex::OnAnswer(const uint8_t* packet, int length, CKxView* view)
{
    // The trading unit is set before TellFigures, so the volume figure takes the new data with its
    // unit in place. The unit is two bytes at offset 92, read when the answer is longer than 94
    // bytes.
    const auto tell = [&](size_t i, const IndexMinuteChange& change, bool trend) {
        // A trend answer carries the index's trading unit for the volume figure.
        if (trend && length > int(kShszHandUnitAt + 2))
            m_volumeFigures[i]->SetDisplayParams(
                GetStockHandUnit(&m_indices[i].code, kx::ReadAt<uint16_t>(packet, kShszHandUnitAt)), 0, 0);
        TellFigures(int(i), change.firstChanged, view);
    };
    if (ApplyIndexAnswer(*this, packet, length, Slots(), tell) && view)
        view->RedrawObject(this);
}

// ---------------------------------------------------------------- layout and titles

BOOL CCutSHSZIndex::Layout(RECT* rect, CKxView* view, int mode)
{
    if (!rect || !m_priceFigures[0])
        return FALSE;
    const int32_t height = rect->bottom - rect->top;
    const std::vector<CDrawTechKLine*> stacked = Figures();
    // The old extent of the whole stack, taken before a pane moves, is what kept proportions are
    // measured against.
    CRect all;
    all.UnionRect(&stacked.front()->Rect(), &stacked.back()->Rect());
    const int32_t sixth = height / 6;
    // Default shares are 2, 1, 2 and 1 sixths. With a height of 605 a sixth is 100: three panes
    // get 200, 100 and 200, and the last takes the remaining 105.
    const int32_t fallback[] = {2 * sixth, sixth, 2 * sixth};
    int top = rect->top;
    for (size_t pane = 0; pane < stacked.size(); ++pane) {
        int bottom = rect->bottom;
        if (pane + 1 < stacked.size()) {
            const CRect& current = stacked[pane]->Rect();
            // A nonzero mode keeps the proportions: a pane 150 high in a stack of 600 becomes 300
            // in a region 1200 high. Empty old rectangles fall back to the sixths.
            const int32_t paneHeight = mode != 0 && !current.IsRectEmpty() && all.Height() > 0
                                           ? int32_t(double(current.Height()) / all.Height() * height)
                                           : fallback[pane];
            bottom = top + paneHeight;
            m_splitters[pane]->SetRect(RECT{rect->left, bottom, rect->right, bottom + kShszSplitterHeight});
        }
        stacked[pane]->SetRect(RECT{rect->left, top, rect->right, bottom});
        stacked[pane]->SetState(1, view);
        top = bottom;
    }
    m_rect = *rect;
    if (view)
        view->RedrawObject(this);
    return TRUE;
}

void CCutSHSZIndex::Draw(CChartDC* dc, const RECT*)
{
    if (!dc || !m_priceFigures[0])
        return;
    for (int i = 0; i < kIndexCount; ++i)
        DrawIndexTitleLine(*m_priceFigures[size_t(i)]->GetPainter(), dc, m_indices[size_t(i)], m_series[size_t(i)]);
}

// ---------------------------------------------------------------- keys and cursor

int CCutSHSZIndex::OnKeyInput(UINT key, UINT, UINT)
{
    // The key is handled before m_pView is tested, so a missing view skips the redraw alone.
    if (m_priceFigures[0] && IndexPanelZoomKey(key, m_zoomLevel, Figures(), m_pView) && m_pView)
        m_pView->RedrawObject(this);
    return 0;
}

int CCutSHSZIndex::OnKeyDown(UINT key, UINT, UINT, CKxView* view)
{
    if (!m_priceFigures[0])
        return 0;
    // Index 0 supplies the figure and the filled minute count for the cursor keys of the whole
    // region.
    return IndexPanelKeyDown(*this, key, *m_priceFigures[0], m_cursorMinute, m_series[0].Filled(), view);
}

void CCutSHSZIndex::DrawCrossCursor(int slot, int, CKxView* view)
{
    // A repeated slot is ignored; a negative one is stored but moves no figure's cursor.
    if (slot == m_cursorMinute)
        return;
    m_cursorMinute = slot;
    if (slot < 0)
        return;
    MoveIndexCursors(Figures(), slot, view);
}
