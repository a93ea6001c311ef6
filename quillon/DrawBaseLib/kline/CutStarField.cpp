/*
 * Shows the stocks of a category as stars in a plot whose two axes are selectable quote fields.
 * SetCategory collects the stock list, MakeRequest asks for the quotes the axes need, and OnAnswer
 * passes a reply to LoadStars or a push to ApplyPush. When the stock records already hold the
 * fields, MakeRequest loads the stars directly. The star array, the stock list and the axes are
 * shared by drawing, selection and export, so a change of axes must rebuild the stars. Mouse and
 * keyboard both go through HitTest and OnMouseMove for the cursor and the axis tips.
 */
#include "CutStarField.h"

#include "DrawTStarField.h"
#include "StarFieldExport.h"
#include "StarFieldReply.h"
#include "StarFieldRequest.h"
#include "StarIcons.h"

#include <ChartDC.h>
#include <FigurePainter.h>
#include <HoverTip.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <ObjectGroup.h>
#include <QuoteFieldValues.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <StockLookups.h>
#include <TradingSessions.h>

#include <commlet/Commlet.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Resources.h>
#include <kxplat/WinApp.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace starcut {

constexpr int kFigureZoom = 4;
constexpr uint32_t kPainterStyleCleared = 0x40000;
constexpr uint32_t kPainterStyleSet = 0x30190;
constexpr int kCompleteEvent = 4;
// OnAnswer compares these two types with the first two bytes of an answer; other types are
// ignored.
constexpr uint16_t kPushType = 0x0A01;
constexpr uint16_t kReplyType = 0x0202;
constexpr uint32_t kOwnRequestFlags = 2;
constexpr uint32_t kPanelRequestFlags = 1;
constexpr int kPanelRequestReason = 40000;
constexpr int kContextMenu = 26039;
constexpr int kDragStock = 13;
constexpr int kTipExtent = 100;
// Set in a market type, this bit makes the category cover all markets of the kind. CategoryTitle
// clears it in a copy to name the kind itself.
constexpr uint16_t kAllMarketsOfKindBit = 0x40;
constexpr int32_t kMarketCategory = 0x8100;

// The range from kKeyEnd to kKeyDown also takes in Home and the other arrow keys, which have the
// codes between them; OnKeyInput tests the range as a whole.
enum : UINT { kKeyEnter = 13, kKeyPageUp = 33, kKeyPageDown = 34, kKeyEnd = 35, kKeyDown = 40 };

// Null until RegisterStarFieldCut runs; GetStarFieldName then answers with a fixed word.
ReportFieldNamer g_namer = nullptr;

// The page's notification record as the view hands it on a drop.
struct DragRecord {
    int32_t kind;
    void* view;
    const StockCodeInfo* stock;
};

KxMenuItem Entry(UINT id, const char* text)
{
    return KxMenuItem{id, text, MF_STRING, {}};
}

KxMenuItem Popup(const char* text, std::vector<KxMenuItem> items)
{
    return KxMenuItem{0, text, MF_POPUP, std::move(items)};
}

// Builds the context menu that GetContextMenuId names by kContextMenu. OnCommand offers the chosen
// ids to the axes and returns 0 for those they do not take.
KxResourceTable MakeResources()
{
    std::vector<KxMenuItem> items = {
        Entry(30219, "返回\tEsc"),
        Entry(28403, "分时走势"),
        Entry(30222, "技术分析\tF5"),
        Entry(30224, "个股资料\tF10"),
        Entry(30014, "备忘录..."),
        Popup("选择星空", {Entry(kStarPriceField, "价盘星空图"), Entry(kStarChangeField, "涨盘星空图")}),
        Popup("选择X轴", {Entry(kStarXCandidateFirst, "X可选")}),
        Popup("选择Y轴", {Entry(kStarYCandidateFirst, "Y可选")}),
        Entry(29442, "参数设置..."),
        Entry(30255, "所属板块...\tCtrl+R"),
        Entry(30208, "加入到板块...\tCtrl+Z"),
        Entry(30206, "全屏显示\tALT+ENTER"),
    };
    KxResourceTable table;
    table.module = "Quillon";
    table.menus = {KxMenuResource{kContextMenu, {Popup("__GENERAL_MENU__", std::move(items))}}};
    return table;
}

// The view's page item as a category: a page without a kind shows a market.
PageItem PageCategory(CKxView* view)
{
    PageItem item{};
    if (const PageItem* page = view ? view->GetPageItem() : nullptr)
        item = *page;
    // ChangeStock compares this result with the category in use, so filling in the market kind
    // here keeps a page without a kind equal to the category set by MakeStarFieldCut.
    if (item.value1 == 0)
        item.value1 = kMarketCategory;
    return item;
}

// The data manager reads a node's kind from its first word: a block or a
// list by its name, a market by its type (all markets of a kind as a group).
PageItem CategoryNode(const PageItem& category)
{
    PageItem node = category;
    const uint16_t kind = StarCategoryKind(category);
    if (kind == kStarCategoryNamedBlock || kind == kStarCategoryCodeList)
        node.value0 = kind;
    else
        node.value0 = (category.code.marketType & kAllMarketsOfKindBit) ? kPageItemGroup : 0;
    return node;
}

CCutBase* MakeStarFieldCut(const StockCodeInfo* stock, CKxView* view)
{
    // The cut starts with an empty rectangle and gets its place through MoveTo. SetCategory must
    // follow the constructor, which creates the figure but collects no stocks.
    auto* cut = new CCutStarField(RECT{}, view, stock);
    const PageItem category = PageCategory(view);
    cut->SetCategory(&category);
    return cut;
}

} // namespace starcut

// Creating a cut by its class name uses the default constructor, which makes no figure; this is
// why the methods below test m_figure.
IMPLEMENT_SERIAL(CCutStarField, CCutBase, 0)

CCutStarField::CCutStarField() : m_axes(AfxGetApp())
{
    InitMembers();
}

CCutStarField::CCutStarField(const RECT& rect, CKxView* view, const StockCodeInfo* stock)
    : CCutBase(rect), m_axes(AfxGetApp())
{
    // The view must be set before CreateFigure, which passes it to the figure, the group record
    // and the group.
    m_pView = view;
    InitMembers();
    SetStock(stock);
    CreateFigure();
}

CCutStarField::~CCutStarField()
{
    // The groups go first: they were built with a raw pointer to m_groupRecord, which lives until
    // the members are destroyed after this body.
    for (CObjectGroup* group : m_groups)
        delete group;
    m_groups.clear();
    CCutBase::DeleteContents();
}

void CCutStarField::InitMembers()
{
    // The framework gives the cut its two axis value tips.
    SetTipsOption(true);
    SetName("[星空图]");
}

void CCutStarField::CreateFigure()
{
    using namespace starcut;
    auto figure = std::make_unique<CDrawTStarField>(RECT{}, kFigureZoom);
    CFigurePainter* painter = figure->GetPainter();
    // One mask is cleared before the other is set; style bits outside the two masks keep their
    // value.
    painter->m_dwStyle = (painter->m_dwStyle & ~kPainterStyleCleared) | kPainterStyleSet;
    // The painter gets the addresses of the two lists, so it is attached while they are still
    // being filled, and they must stay where they are.
    painter->AttachContext(&m_children, &m_groups);
    figure->SetView(m_pView);
    figure->SetData(this);
    m_figure = figure.get();
    m_currentFigure = m_figure;
    m_children.push_back(m_figure);
    // release gives up the unique_ptr's hold only here, at the last use; m_figure, m_currentFigure
    // and m_children keep plain pointers to the same figure.
    m_dataChildren.push_back(figure.release());

    m_groupRecord = std::make_unique<ObjectGroupRecord>();
    // The group keeps working with this record by address, and MoveTo updates its rectangle when
    // the cut moves.
    m_groupRecord->region = this;
    m_groupRecord->view = m_pView;
    m_groupRecord->rect = m_figure->Rect();
    auto* group = new CObjectGroup(m_figure->Rect(), m_pView, m_groupRecord.get());
    group->AddMember(m_figure->GetId(), false);
    m_groups.push_back(group);
}

void CCutStarField::FreeStars()
{
    // Array and capacity are cleared together, so GetStars reports no stars until LoadStars has
    // run again.
    m_stars.reset();
    m_starCapacity = 0;
}

// ---------------------------------------------------------------- category and stars
int CCutStarField::SetCategory(const PageItem* item)
{
    if (!m_pView)
        return 0;
    if (!item)
        item = m_pView->GetPageItem();
    if (!item)
        return 0;
    // The copy keeps the category stable whatever the calls below do to the caller's item or the
    // page.
    const PageItem category = *item;
    FreeStars();
    m_stockList = CategoryStocks(category);
    if (!m_stockList.empty()) {
        const auto own = std::find_if(m_stockList.begin(), m_stockList.end(),
                                      [&](const StockCodeInfo* stock) { return stock->code == category.code; });
        // When the category's own stock is not in the list, null is passed, and SelectStar then
        // leaves the current selection alone.
        SelectStar(own != m_stockList.end() ? *own : nullptr, nullptr);
    }
    if (m_figure)
        m_figure->RecalAxisScalePos();
    m_category = category;
    if (m_figure)
        m_figure->SetTitle(CategoryTitle(category).c_str());
    Invalidate(m_pView);
    return 0;
}

std::vector<StockCodeInfo*> CCutStarField::CategoryStocks(const PageItem& category) const
{
    // The list holds pointers to stock records that this cut does not delete. Without a data
    // manager it is empty.
    std::vector<StockCodeInfo*> stocks;
    CMainDataManager* manager = GetMainDataManager(m_pView);
    if (!manager)
        return stocks;
    const PageItem node = starcut::CategoryNode(category);
    int count = 0;
    manager->CollectStocks(&node, count, &stocks, nullptr);
    return stocks;
}

std::string CCutStarField::CategoryTitle(const PageItem& item) const
{
    const uint16_t kind = StarCategoryKind(item);
    if (kind == kStarCategoryNamedBlock || kind == kStarCategoryCodeList)
        return item.GetName();
    if (!(item.code.marketType & starcut::kAllMarketsOfKindBit))
        return GetCodeTypeName(&item);
    PageItem kindOnly = item;
    // For all markets of a kind, the title is the plain kind's name with the word for "all" in
    // front.
    kindOnly.code.marketType &= static_cast<uint16_t>(~starcut::kAllMarketsOfKindBit);
    return "所有" + GetCodeTypeName(&kindOnly);
}

void CCutStarField::GetAxisFields(uint16_t* xField, uint16_t* yField) const
{
    if (xField)
        *xField = m_axes.XField();
    if (yField)
        *yField = m_axes.YField();
}

StarRecord* CCutStarField::GetStars(int32_t* count) const
{
    // The array can be longer than the list, because LoadStars leaves out entries it cannot match:
    // with room for 100 records and 80 matched stocks the count is 80.
    if (count)
        *count = m_stars ? static_cast<int32_t>(std::min(m_stockList.size(), m_starCapacity)) : 0;
    return m_stars.get();
}

void CCutStarField::ComputeStar(StarRecord* star, const RealTimeQuote* quote, const QuoteExtra* extra,
                                StockCodeInfo* stock) const
{
    ::ComputeStar(star, quote, extra, stock, m_axes.XField(), m_axes.YField());
}

// Rebuilds the stars, from reply entries when given, else from the stock records alone. With
// entries the stock list is rebuilt too and holds just the stocks that were matched. An empty
// stock list returns early and leaves the present stars as they are.
void CCutStarField::LoadStars(const std::vector<StarQuoteEntry>* entries)
{
    // The capacity is read before the list is cleared below, since it bounds how many entries are
    // taken.
    const size_t capacity = m_stockList.size();
    if (capacity < 1)
        return;
    FreeStars();
    m_stars = std::make_unique<StarRecord[]>(capacity);
    m_starCapacity = capacity;
    if (entries) {
        m_stockList.clear();
        // Record i always belongs to stock-list entry i.
        const bool hasManager = GetMainDataManager(m_pView) != nullptr;
        for (const StarQuoteEntry& entry : *entries) {
            StockCodeInfo* stock = hasManager ? GetStockInfoByCode(&entry.code, true) : nullptr;
            // Skipped entries use up no record, so the filled records stay together at the front
            // of the array.
            if (!stock || m_stockList.size() >= capacity)
                continue;
            ComputeStar(&m_stars[m_stockList.size()], &entry.quote, &entry.extra, stock);
            m_stockList.push_back(stock);
        }
    } else {
        for (size_t i = 0; i < capacity; ++i)
            ComputeStar(&m_stars[i], nullptr, nullptr, m_stockList[i]);
    }
    if (!m_stockList.empty()) {
        const StockCodeInfo* own = GetStock();
        const auto same = std::find_if(m_stockList.begin(), m_stockList.end(), [&](const StockCodeInfo* stock) {
            return own && stock->code == own->code;
        });
        // The current stock stays selected when it is among the loaded ones; otherwise the first
        // in the list takes its place.
        SelectStar(same != m_stockList.end() ? *same : m_stockList.front(), nullptr);
        // Sorting moves the records and not the stock list, so code that starts from a star takes
        // the stock from the record itself, as ApplyPush does.
        SortStarsByX(m_stars.get(), static_cast<int32_t>(m_stockList.size()));
    }
    if (m_figure)
        m_figure->RecalAxisScalePos();
    Invalidate(m_pView);
}

// Makes a stock the current one in the cut, the star marks, the view and the right panel. A null
// stock changes nothing. A caller that already has the star passes it as record; otherwise it is
// looked up by code.
void CCutStarField::SelectStar(const StockCodeInfo* stock, StarRecord* record)
{
    if (!stock)
        return;
    // The record may be the cut's own copy, which SetStock replaces.
    const StockCodeInfo selected = *stock;
    int32_t count = 0;
    StarRecord* stars = GetStars(&count);
    if (!record)
        record = FindStarByCode(stars, count, selected.code);
    if (m_pView) {
        if (record)
            MarkSelectedStar(stars, count, record);
        // The cut takes the stock before the view is told, so whatever the view asks of the cut in
        // OnStockChanged sees the new one.
        SetStock(&selected);
        if (m_figure)
            m_figure->SetDisplayParams(1, GetCodeDecimals(&selected.code), 0);
        m_pView->OnStockChanged(&selected);
    }
    if (!GetMainDataManager(m_pView))
        return;
    RequestRightPanel(selected);
    Invalidate(m_pView);
}

void CCutStarField::RequestRightPanel(const StockCodeInfo& stock)
{
    using namespace starcut;
    const int serial = AdvanceRequestSerial(1);
    CCutBase* panel = m_pView ? m_pView->GetRightPanelManager() : nullptr;
    if (!panel)
        return;
    PacketArray packets;
    LengthArray lengths;
    int16_t length = 0;
    // The panel may add packets to the arrays itself, return one, or do both. A returned packet is
    // appended with its length at the same index, as the two arrays are read side by side.
    PacketBuffer packet = panel->MakeRequest(serial, &length, kPanelRequestReason, 0, &packets, &lengths);
    if (packet && length > 0) {
        packets.push_back(std::move(packet));
        lengths.push_back(length);
    }
    if (packets.empty())
        return;
    // The batch reads its codes when it leaves: they must be the stock tables' records.
    CodeArray codes;
    // A stock the tables do not know leaves the code list empty, and the packets are still sent.
    if (StockCodeInfo* listed = ::GetStock(&stock.code, false))
        codes.push_back(listed);
    SendRequests(serial, packets, lengths, codes, kPanelRequestFlags);
}

// ---------------------------------------------------------------- requests and answers
void CCutStarField::RequestData()
{
    if (!m_pView)
        return;
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int16_t length = 0;
    PacketBuffer packet = MakeRequest(serial, &length, 0, 0, &packets, &lengths);
    if (packet && length > 0) {
        packets.push_back(std::move(packet));
        lengths.push_back(length);
    }
    SendRequests(serial, packets, lengths, CodeArray{}, starcut::kOwnRequestFlags);
}

PacketBuffer CCutStarField::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray*, LengthArray*)
{
    // Set first, so each early return below leaves a length of 0 beside the null packet.
    if (length)
        *length = 0;
    uint32_t mask = 0;
    uint32_t extraMask = 0;
    GetQuoteFieldMask(&mask, &extraMask, {m_axes.XField(), m_axes.YField()});
    // Fields the stock records hold need no quotes: the stars come at once.
    if (mask == 0 && extraMask == 0) {
        LoadStars(nullptr);
        return nullptr;
    }
    StarFieldRequestArgs args;
    // The request carries just the low byte of the serial: 257 goes out as 1. OnAnswer checks a
    // reply by the requester key instead.
    args.serial = static_cast<uint8_t>(serial);
    args.requester = GetRequesterKey();
    if (const StockCodeInfo* stock = GetStock())
        args.stock = stock->code;
    // A pointer to the member is enough, because BuildStarFieldRequest has finished with it before
    // this method returns.
    args.category = &m_category;
    for (const StockCodeInfo* stock : m_stockList)
        args.codes.push_back(stock->code);
    args.xField = m_axes.XField();
    args.yField = m_axes.YField();
    const std::vector<uint8_t> bytes = BuildStarFieldRequest(args);
    // A length the batch cannot carry sends nothing.
    if (bytes.empty() || bytes.size() > INT16_MAX)
        return nullptr;
    PacketBuffer packet(new uint8_t[bytes.size()]);
    std::memcpy(packet.get(), bytes.data(), bytes.size());
    if (length)
        *length = static_cast<int16_t>(bytes.size());
    return packet;
}

void CCutStarField::OnCommData(const CommNotify* notify, CKxView*)
{
    // Data is taken on the completion event alone; ForEachAnswer then splits the block, which can
    // hold several answers.
    if (!notify || notify->event != starcut::kCompleteEvent || !notify->data || notify->currentLength <= 0)
        return;
    ForEachAnswer(static_cast<const uint8_t*>(notify->data), notify->currentLength,
                  [&](const uint8_t* answer, int length) { OnAnswer(answer, length); });
}

void CCutStarField::OnAnswer(const uint8_t* packet, int length)
{
    using namespace starcut;
    if (length < static_cast<int>(sizeof(PacketHeader)))
        return;
    uint16_t type = 0;
    // The length test above covers this read, and the copy works at any alignment of the packet.
    std::memcpy(&type, packet, sizeof type);
    if (type == kPushType) {
        ApplyPush(packet, length);
        return;
    }
    if (type != kReplyType)
        return;
    // The stocks are collected afresh because LoadStars may have shortened the list after an
    // earlier reply. Their number also goes to the reader and becomes the capacity in LoadStars.
    std::vector<StockCodeInfo*> stocks = CategoryStocks(m_category);
    std::vector<StarQuoteEntry> entries;
    // A reply that cannot be read leaves the present list and stars in place.
    if (!ReadStarFieldReply(packet, static_cast<size_t>(length), GetRequesterKey(), stocks.size(), &entries))
        return;
    m_stockList = std::move(stocks);
    LoadStars(&entries);
}

void CCutStarField::ApplyPush(const uint8_t* packet, int length)
{
    int32_t count = 0;
    StarRecord* stars = GetStars(&count);
    if (!stars || count <= 0)
        return;
    bool changed = false;
    for (const PushedQuote& entry : ReadPushedQuotes(packet, static_cast<size_t>(length))) {
        StarRecord* star = FindStarByCode(stars, count, entry.code);
        if (!star || !entry.quote)
            continue;
        // The star is computed again in its place from the pushed quote, with the stock it already
        // has. Codes without a star, and entries without a quote, are passed over.
        ComputeStar(star, entry.quote, entry.extra, star->stock);
        changed = true;
    }
    if (!changed)
        return;
    // A pushed value may move a star along X: lookups rely on the order.
    SortStarsByX(stars, count);
    if (m_figure)
        m_figure->RecalAxisScalePos();
    Invalidate(m_pView);
}

// ---------------------------------------------------------------- layout and drawing
int CCutStarField::MoveTo(const RECT* rect, CKxView* view)
{
    if (rect) {
        m_rect = *rect;
        m_invalidRect = *rect;
    }
    if (m_groupRecord && rect)
        m_groupRecord->rect = *rect;
    // The figure receives the whole rectangle of the cut. A null rectangle leaves the cut's own
    // rectangles unchanged.
    return m_figure ? m_figure->MoveTo(rect, view) : 0;
}

bool CCutStarField::IsInPlot(int x, int y) const
{
    return m_figure && m_figure->GetPlotRect().PtInRect(CPoint(x, y));
}

void CCutStarField::Draw(CChartDC* dc, const RECT*)
{
    DrawCursor(dc, m_cursor.x, m_cursor.y);
}

void CCutStarField::DrawCursor(CDC* dc, int x, int y)
{
    if (!m_figure || !dc)
        return;
    DrawStarCursor(dc, m_figure->GetPlotRect(), CPoint(x, y));
    // DrawCursor also stores the point, so a caller that needs the previous position must use it
    // before this call.
    m_cursor = CPoint(x, y);
}

void CCutStarField::MoveCursor(int x, int y, CKxView* view)
{
    CWnd* window = view ? view->GetWnd() : nullptr;
    if (!window) {
        m_cursor = CPoint(x, y);
        return;
    }
    CClientDC dc(window);
    view->OnPrepareDC(&dc);
    // The old place is drawn first, while m_cursor still holds it; the second call then stores the
    // new point. Without a window the point is stored and nothing is drawn.
    DrawCursor(&dc, m_cursor.x, m_cursor.y);
    DrawCursor(&dc, x, y);
}

// ---------------------------------------------------------------- mouse, tips and keys
int CCutStarField::HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra)
{
    // The child under the point becomes the current figure even when the method then returns
    // early, and this can be null.
    m_currentFigure = ChildAt(x, y, 0);
    if (!m_currentFigure || m_currentFigure != m_figure)
        return 0;
    m_figure->HitTest(x, y, view, selected, extra);
    MoveCursor(x, y, view);
    // The tip found here is kept in m_tip: its two texts go to the axis tips, and OnMouseHover
    // shows the whole of it.
    if (m_figure->GetTipText(&m_tip, POINT{x, y})) {
        if (m_timeTip)
            m_timeTip->m_text = m_tip.dateTip;
        if (m_valueTip)
            m_valueTip->m_text = m_tip.valueTip;
    } else if (m_valueTip) {
        m_valueTip->m_text.clear();
    }
    return 0;
}

int CCutStarField::OnMouseMove(UINT flags, int x, int y, LPARAM extra)
{
    CCutBase::OnMouseMove(flags, x, y, extra);
    if (!m_figure)
        return 0;
    const CRect figure = m_figure->Rect();
    const int32_t* margins = m_figure->GetPainter()->m_margins;
    // The axis strips show the tips: redraw where they were.
    InvalidateRect(CRect(figure.left, figure.bottom - margins[3], figure.right, figure.bottom));
    InvalidateRect(CRect(figure.left, figure.top, figure.left + margins[0], figure.bottom));
    PlaceValueTips(x, y);
    return 1;
}

// Puts one tip in the strip below the plot at the cursor's x, and the other in the left strip at
// its y. It uses m_figure without a test, so the caller must have checked it, as OnMouseMove does.
void CCutStarField::PlaceValueTips(int x, int y)
{
    using starcut::kTipExtent;
    const CRect figure = m_figure->Rect();
    const CRect plot = m_figure->GetPlotRect();
    const int32_t* margins = m_figure->GetPainter()->m_margins;
    const auto show = [this](CHoverTip* tip, const CRect& place) {
        tip->MoveTo(&place, m_pView);
        // A tip that is already shown is just moved; its state is set when it was 0.
        if (tip->GetState() == 0)
            tip->SetState(1, m_pView);
    };
    if (CHoverTip* tip = m_timeTip.get()) {
        CRect place(0, figure.bottom - margins[3], 0, figure.bottom);
        // Near the right edge the tip turns to the left of the cursor. With the edge at 800, x 750
        // gives 650 to 750, while x 300 gives 300 to 400.
        if (figure.right < x + kTipExtent) {
            place.left = x - kTipExtent;
            place.right = x;
            tip->AddFlags(kFlagTipRightAligned);
        } else {
            place.left = std::max<int>(x, plot.left);
            place.right = place.left + kTipExtent;
            tip->RemoveFlags(kFlagTipRightAligned);
        }
        show(tip, place);
    }
    if (CHoverTip* tip = m_valueTip.get()) {
        CRect place(figure.left, 0, figure.left + margins[0], 0);
        const int lowest = m_rect.bottom - margins[3];
        // The same turn for the upright direction: with lowest at 580, y 500 gives 400 to 500, and
        // y 600 is held at 580 and gives 480 to 580.
        if (y + kTipExtent > lowest) {
            place.bottom = std::min(y, lowest);
            place.top = place.bottom - kTipExtent;
        } else {
            place.top = std::max<int>(y, plot.top);
            place.bottom = place.top + kTipExtent;
        }
        show(tip, place);
    }
}

int CCutStarField::OnMouseHover(UINT, int, int, CKxView* view, LPARAM)
{
    if (m_tip.title.empty())
        m_tip.title = "星空图";
    CKxView* target = view ? view : m_pView;
    return target ? target->ExecuteCommand(kViewCommandShowTip, this, &m_tip) : 0;
}

int CCutStarField::OnKeyInput(UINT key, UINT, UINT)
{
    using namespace starcut;
    if (!m_pView)
        return 0;
    // Enter acts as a double click at the cursor's last position.
    if (key == kKeyEnter)
        return m_figure ? m_figure->OnLButtonDblClk(0, m_cursor.x, m_cursor.y, 0) : 0;
    if (key == kKeyPageUp || key == kKeyPageDown) {
        // The next stock comes from the view's own order, not from the star list, so it may have
        // no star; SelectStar still makes it current.
        if (const StockCodeInfo* next = m_pView->StepCode(GetStock(), key == kKeyPageDown))
            SelectStar(next, nullptr);
        return 1;
    }
    if (key < kKeyEnd || key > kKeyDown)
        return 0;
    // GetKeyState sets the top bit while a key is down, which makes the result negative.
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    CPoint point = m_cursor;
    if (m_figure)
        point = m_figure->GetScale().StepCursor(m_cursor, key, shift);
    MoveCursor(point.x, point.y, m_pView);
    // HitTest comes before OnMouseMove as with a real mouse: it refreshes the tip texts that
    // OnMouseMove then places.
    HitTest(point.x, point.y, m_pView, FALSE, 0);
    OnMouseMove(0, point.x, point.y, 0);
    return 1;
}

int CCutStarField::OnDragData(int, void* data)
{
    const auto* record = static_cast<const starcut::DragRecord*>(data);
    if (!record || record->kind != starcut::kDragStock || !record->stock)
        return 0;
    int32_t count = 0;
    StarRecord* stars = GetStars(&count);
    StarRecord* star = FindStarByCode(stars, count, record->stock->code);
    // A dropped stock is selected when it has a star. Without one the selection stays, yet the
    // drop still counts as handled.
    if (star)
        SelectStar(star->stock, star);
    return 1;
}

// ---------------------------------------------------------------- commands and menus
int CCutStarField::OnCommand(UINT id, LPARAM)
{
    if (!m_axes.OnCommand(id))
        return 0;
    // The axes have changed by now. SetCategory drops the stars of the old fields and restores the
    // full stock list, from which MakeRequest takes its codes, so it must run before RequestData.
    SetCategory(nullptr);
    RequestData();
    return 1;
}

int CCutStarField::PrepareContextMenu(CMenu* menu)
{
    if (!menu)
        return 0;
    m_axes.MarkMenu(menu);
    return 1;
}

int CCutStarField::GetContextMenuId(int x, int y, LPARAM)
{
    // The menu belongs to the plot area; over the axis strips the answer is -1.
    return IsInPlot(x, y) ? starcut::kContextMenu : -1;
}

void CCutStarField::ChangeStock(const StockCodeInfo* stock, const StockCodeInfo*)
{
    const PageItem category = starcut::PageCategory(m_pView);
    // The raw bytes are compared, so a difference in any field of the page item counts as a new
    // category. SetCategory then picks the stock from the category's own code, and the one passed
    // in is not used.
    if (m_pView && std::memcmp(&category, &m_category, sizeof category) != 0) {
        SetCategory(&category);
        return;
    }
    if (stock)
        SetStock(stock);
}

// ---------------------------------------------------------------- export
std::function<std::time_t()>& CCutStarField::ExportClock()
{
    // The reference lets a caller put another clock in place, for example one with a fixed time,
    // to get a repeatable export header.
    static std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    return clock;
}

int CCutStarField::ExportToFile(const std::string& path, int mode, CWnd* window)
{
    // Mode 2 is left to the base class; the other modes write the stars as text.
    if (mode == 2)
        return CKxBase::ExportToFile(path, mode, window);
    int32_t count = 0;
    const StarRecord* stars = GetStars(&count);
    if (!stars || count <= 0 || !m_figure) {
        // The message needs a window to belong to. Without one, the -1 is the sole sign that there
        // was nothing to export.
        if (window) {
            char text[64];
            std::snprintf(text, sizeof text, "没有任何%s数据", "星空图");
            ::MessageBox(window->GetSafeHwnd(), text, "星空图", MB_ICONERROR);
        }
        return -1;
    }
    const std::time_t now = ExportClock()();
    StarExportHeader header;
    localtime_r(&now, &header.time);
    header.title = m_figure->GetTitleText();
    header.xName = GetStarFieldName(m_axes.XField());
    header.yName = GetStarFieldName(m_axes.YField());
    return WriteStarFieldExport(path, FormatStarFieldExport(header, stars, count));
}

// ---------------------------------------------------------------- registration
std::string GetStarFieldName(uint16_t field)
{
    return starcut::g_namer ? starcut::g_namer(field) : std::string("无");
}

void RegisterStarFieldCut(ReportFieldNamer namer)
{
    // The table is static because its address is registered and must stay valid. As a static
    // initializer the registration runs once, while the namer and the factory are set again on
    // each call.
    static const KxResourceTable resources = starcut::MakeResources();
    static const bool registered = (KxRegisterResources(&resources), true);
    (void)registered;
    starcut::g_namer = namer;
    SetCutFactory(kCutStarField, &starcut::MakeStarFieldCut);
}
