/*
 * Shows the finance figures of one stock as a scrolling grid of bar charts, one chart per finance
 * item. Setting a stock clears the old records and sends a request; the matching answer is cut
 * down to one record per year and handed to the charts. A fixed set of figure objects is reused:
 * LayoutFigures fills them with the items from m_firstItem on, and scrolling only moves that index
 * and lays out again. Painting and tips then rely on m_shownFigures, so a change of records, stock
 * or position has to be followed by a new layout.
 */
#include "GraphicFinanceView.h"

#include "DataOutput.h"

#include <ChartDC.h>
#include <DrawHelpers.h>
#include <PageFrame.h>
#include <PageServices.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockLookups.h>
#include <StockManager.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CKxGraphicFinanceView, CViewCutPage)

namespace kxfinanceview {

constexpr UINT kScrollBarId = 1001;
constexpr int kScrollBarWidth = 16;
constexpr int kHeaderPadding = 30;
// Half of the space between name and code, kept free on each side of the header's middle.
constexpr int kHalfGap = 2;
constexpr int kWheelStep = 120;
constexpr int kFinanceKindsEnd = 40;
constexpr uint16_t kFinanceAnswer = 0x0802;
// The answer begins with a 16-bit type and a serial byte at offset 2, has its 16-bit record count
// at offset 16, and its records follow from offset 20.
constexpr size_t kAnswerHead = 20;
constexpr size_t kCountAt = 16;
constexpr int32_t kKeyboardEntry = 4096;
constexpr int kChartPageType = -1;

// Display order of the charts. The numbers are 1-based finance kinds, which also select the data
// column after subtracting 1.
constexpr FinanceItem kItems[kFinanceItemCount] = {
    {1, "应收款"},      {22, "主营收入"},   {30, "利润总额"},   {23, "主营利润"}, {31, "税后利润"},
    {32, "净利润"},     {12, "总资产"},     {19, "资本公积金"}, {20, "每股公积金"}, {35, "每股收益"},
    {36, "每股净资产"}, {37, "调整每股收益"}, {21, "股东权益"}, {26, "投资收益"}, {38, "股东权益比"},
    {39, "资产收益率"}, {16, "长期投资"},   {17, "流动负债"},   {18, "长期负债"},
};

constexpr const char* kKindNames[39] = {
    "应收款",   "备用",     "总股本",   "国家股",     "发起人法人股", "法人股",     "B股",
    "H股",      "流通A股",  "职工股",   "A2转配股",   "总资产",       "流动资产",   "固定资产",
    "无形资产", "长期投资", "流动负债", "长期负债",   "资本公积金",   "每股公积金", "股东权益",
    "主营收入", "主营利润", "其他利润", "营业利润",   "投资收益",     "补贴收入",   "营业外收支",
    "上年损益调整", "利润总额", "税后利润", "净利润", "未分配利润",   "每股未分配", "每股收益",
    "每股净资产", "调整每股收益", "股东权益比", "资产收益率",
};

constexpr COLORREF kItemColours[11] = {0x008000, 0xD46E3A, 0x00C0C0, 0xC00080, 0x808000, 0xFF00FF,
                                       0x008080, 0x808000, 0x4080FF, 0x090980, 0xFFFF00};

// Accepts kinds 1 to 39 only, since the name is looked up without a range check. The tests run
// from special kinds to the general case, so a kind not named above the last line is counted in
// thousands of yuan.
FinanceKind KindUnit(int kind)
{
    const char* name = kKindNames[kind - 1];
    if (kind == 2)
        return {name, 1000000, "百万"};
    if (kind >= 3 && kind <= 11)
        return {name, 10000, "万股"};
    if (kind == 20 || (kind >= 34 && kind <= 37))
        return {name, 1, "元"};
    if (kind == 38 || kind == 39)
        return {name, 1, "％"};
    return {name, 1000, "千元"};
}

const std::vector<FinanceKind>& KindTable()
{
    // Built on the first call and never changed afterwards, so the pointers FindFinanceKind gives
    // out stay valid. Kind k sits at index k - 1.
    static const std::vector<FinanceKind> table = [] {
        std::vector<FinanceKind> kinds;
        for (int kind = 1; kind < kFinanceKindsEnd; ++kind)
            kinds.push_back(KindUnit(kind));
        return kinds;
    }();
    return table;
}

std::string Trimmed(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

}  // namespace kxfinanceview

const FinanceKind* FindFinanceKind(int kind)
{
    const std::vector<FinanceKind>& table = kxfinanceview::KindTable();
    return kind >= 1 && size_t(kind) <= table.size() ? &table[size_t(kind - 1)] : nullptr;
}

// The index is not checked; it must be from 0 to kFinanceItemCount - 1, which LayoutFigures tests
// against m_itemCount before it asks.
const FinanceItem& GetFinanceItem(int index)
{
    return kxfinanceview::kItems[index];
}

// Expects records in ascending date order and keeps the last one of each year. Dates are read as
// year times 10000 plus month and day: 20010630, 20011231, 20020630 become 20011231, 20020630. An
// empty list gives an empty list.
std::vector<FinanceRecord> OneRecordPerYear(const std::vector<FinanceRecord>& records)
{
    std::vector<FinanceRecord> reduced;
    for (size_t first = 0; first < records.size();) {
        const int32_t year = records[first].date / 10000;
        size_t last = first;
        while (last + 1 < records.size() && records[last + 1].date / 10000 <= year)
            ++last;
        reduced.push_back(records[last]);
        first = last + 1;
    }
    return reduced;
}

BEGIN_MESSAGE_MAP(CKxGraphicFinanceView, CViewCutPage)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEMOVE()
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CKxGraphicFinanceView::OnKeyboardEntry)
END_MESSAGE_MAP()

CKxGraphicFinanceView::CKxGraphicFinanceView()
{
    // Both faces go through the layer's font mapping.
    m_textFont.CreatePointFont(120, "FixedSys");
    // Point sizes are given in tenths, so 120 means 12 points for both fonts.
    m_codeFont.CreatePointFont(120, "Arial");
}

CKxGraphicFinanceView::~CKxGraphicFinanceView() = default;

std::string CKxGraphicFinanceView::GetPageTitle()
{
    return "财务图示";
}

int CKxGraphicFinanceView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CViewCutPage::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The bar is created one pixel high because OnSize gives it its real place and height.
    m_scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, kxfinanceview::kScrollBarWidth, 1), this,
                       kxfinanceview::kScrollBarId);
    RECT client{};
    GetClientRect(&client);
    UpdateScrollSizes(client.bottom - client.top);
    // One figure per grid cell, made once. Until they exist LayoutFigures returns early, so size
    // messages that arrive before this loop do no harm.
    for (int i = 0; i < m_rows * m_columns; ++i) {
        auto figure = std::make_unique<CKxGraphicFinanceFigure>(this);
        figure->SetView(this);
        m_figures.push_back(std::move(figure));
    }
    return 0;
}

void CKxGraphicFinanceView::UpdateScrollSizes(int height)
{
    // The view scrolls by items through its own bar; its pixel extent is
    // one screen per page of items.
    const int perScreen = m_rows * m_columns;
    // Rounds up to whole screens: 19 items at 4 per screen need 5. The line size below spreads
    // that extent over the 16 possible first items that still fill a screen, and its floor of 1
    // prevents a division by zero when fewer items than cells exist.
    const int screens = (m_itemCount + perScreen - 1) / perScreen;
    CScrollView::SetScrollSizes(MM_TEXT, SIZE{0, std::max(height, 1) * screens}, SIZE{0, std::max(height, 1)},
                                SIZE{0, std::max(height, 1) * screens / std::max(m_itemCount - perScreen + 1, 1)});
    if (m_scrollBar.GetSafeHwnd()) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // Positions on the bar are item indexes, not pixels, which is why OnVScroll can pass a
        // thumb position straight to ScrollTo.
        info.nMax = m_itemCount;
        info.nPage = 1;
        info.nPos = m_firstItem;
        m_scrollBar.SetScrollInfo(&info);
    }
}

// Measures the tallest of the fonts in use plus padding. Layout and painting both call this, so
// the charts start exactly where the header ends.
int CKxGraphicFinanceView::GetHeaderHeight()
{
    CClientDC dc(this);
    int tallest = 0;
    CFont* windowFont = GetFont();
    for (CFont* font : {&m_textFont, &m_codeFont, windowFont}) {
        if (!font)
            continue;
        CFont* old = dc.SelectObject(font);
        tallest = std::max(tallest, int(dc.GetTextExtent(std::string("ABCDEFGH  01234567")).cy));
        dc.SelectObject(old);
    }
    return tallest + kxfinanceview::kHeaderPadding;
}

RECT CKxGraphicFinanceView::DrawingRect()
{
    RECT client{};
    GetClientRect(&client);
    // The scroll bar's strip is taken off the right; a window narrower than the bar gives an empty
    // area instead of a negative width.
    client.right = std::max(client.left, client.right - kxfinanceview::kScrollBarWidth);
    return client;
}

void CKxGraphicFinanceView::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    const int header = GetHeaderHeight();
    // A window too low for the header, such as a minimized one, keeps the previous layout, as
    // there is no room left to divide among the charts.
    if (cy < header)
        return;
    UpdateScrollSizes(cy - header);
    if (m_scrollBar.GetSafeHwnd()) {
        m_scrollBar.MoveWindow(cx - kxfinanceview::kScrollBarWidth, 0, kxfinanceview::kScrollBarWidth, cy);
        m_scrollBar.ShowWindow(SW_SHOW);
    }
    LayoutFigures(nullptr);
}

void CKxGraphicFinanceView::ClearFigure(CKxGraphicFinanceFigure& figure, const RECT& cell)
{
    figure.MoveTo(&cell, this);
    figure.DeleteContents();
    figure.SetCaption("");
}

void CKxGraphicFinanceView::ConfigureFigure(CKxGraphicFinanceFigure& figure, int item)
{
    const FinanceItem& entry = GetFinanceItem(item);
    const FinanceKind* kind = FindFinanceKind(entry.kind);
    FinanceUnitRecord unit;
    unit.baseUnit = kind->divisor;
    std::strncpy(unit.name, kind->unit, sizeof unit.name - 1);
    figure.SetDataColumn(entry.kind - 1);
    figure.SetUnitInfo(unit);
    std::vector<const FinanceRecordHead*> records;
    // These pointers lead into m_records and die when that vector is cleared or replaced, so code
    // that changes the records must lay out again at once.
    for (const FinanceRecord& record : m_records)
        records.push_back(reinterpret_cast<const FinanceRecordHead*>(&record));
    figure.SetData(records);
    figure.SetCaption(entry.title);
    // The colour follows the item, not the cell, so a chart keeps its colour while scrolling; item
    // 12 takes colour 1.
    figure.SetBarColors(-1, kxfinanceview::kItemColours[item % 11], COLORREF(-1), COLORREF(-1), false);
    figure.SetView(this);
}

// Without a rectangle the charts get the drawing area below the header; a given rectangle is used
// whole, with no header taken off.
void CKxGraphicFinanceView::LayoutFigures(const RECT* rect)
{
    // Reset before the early return, so that nothing is painted or hit when there is no stock or
    // no figure.
    m_shownFigures = 0;
    if (!m_stock || m_figures.empty())
        return;
    RECT area = rect ? *rect : DrawingRect();
    if (!rect)
        area.top += GetHeaderHeight();
    const int width = (area.right - area.left) / m_columns;
    const int height = (area.bottom - area.top) / m_rows;
    const int cells = std::min<int>(m_pageStep, int(m_figures.size()));
    for (int cell = 0; cell < cells; ++cell) {
        // Cells fill row by row: with 2 columns, cell 3 lies in column 1, row 1. The bottom edge
        // stops one pixel short to part the rows.
        const int left = area.left + width * (cell % m_columns);
        const int top = area.top + height * (cell / m_columns);
        const RECT place{left, top, left + width, top + height - 1};
        CKxGraphicFinanceFigure& figure = *m_figures[size_t(cell)];
        const int item = m_firstItem + cell;
        // Cells past the last item stay empty rather than keep old bars.
        if (item >= m_itemCount || GetFinanceItem(item).kind >= kxfinanceview::kFinanceKindsEnd) {
            ClearFigure(figure, place);
            continue;
        }
        figure.MoveTo(&place, this);
        figure.SetStock(m_stock.get());
        ConfigureFigure(figure, item);
        // Items rise with the cells, so the filled figures come first and this count can serve as
        // the end index for painting and mouse tests.
        ++m_shownFigures;
    }
}

void CKxGraphicFinanceView::SetStock(const StockCodeInfo* stock, int flag)
{
    if (!stock)
        return;
    SetCurrentStock(flag, stock);
    if (!m_stock)
        m_stock = std::make_unique<StockCodeInfo>();
    // The view keeps its own copy, and it must be in place before RequestAll, because both the
    // layout and the request read m_stock.
    m_stock->CopyFrom(stock);
    m_caption = stock->GetName() + " " + stock->code.GetCodeString() + " - " + "多股财务图";
    RequestAll();
    UpdateCaption(0);
    if (CPageFrame* frame = GetParentChildFrame())
        frame->SetWindowText(m_caption.c_str());
    Invalidate();
}

void CKxGraphicFinanceView::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    const StockCodeInfo* current = GetCurrentStock();
    // Takes over the page's current stock unless the same code is already shown, which spares a
    // second request.
    if (current && (!m_stock || !(current->code == m_stock->code)))
        SetStock(current, 0);
}

void CKxGraphicFinanceView::RequestAll()
{
    RequestFinance();
}

const StockCodeInfo* CKxGraphicFinanceView::RequestStock()
{
    return m_stock ? m_stock.get() : GetCurrentStock();
}

FinanceRequest CKxGraphicFinanceView::BuildFinanceRequest(uint8_t serial) const
{
    FinanceRequest request;
    request.serial = serial;
    request.requester = CWnd::GetSafeHwnd().id;  // the view's window id names the requester
    if (m_stock)
        request.code = request.codeAgain = m_stock->code;
    return request;
}

void CKxGraphicFinanceView::RequestFinance()
{
    // Old records go before the new request leaves, so the charts do not show another company's
    // bars while the answer is awaited.
    m_records.clear();
    m_firstItem = 0;
    LayoutFigures(nullptr);
    UpdateScrollSizes(std::max(1, DrawingRect().bottom - GetHeaderHeight()));
    const StockCodeInfo* stock = RequestStock();
    if (!stock)
        return;
    // A new serial for each request lets HandlePageData tell its answer from a late one to an
    // earlier request. It is cut to a byte because the answer is compared by a single byte.
    m_requestSerial = uint8_t(AdvanceRequestSerial(1));
    FinanceRequest request = BuildFinanceRequest(m_requestSerial);
    // Repeats the code because RequestStock may fall back to the page's current stock when m_stock
    // is empty, a case BuildFinanceRequest leaves unfilled.
    request.code = request.codeAgain = stock->code;
    if (CPageFrame* frame = GetActiveChildFrame(nullptr))
        frame->SendDataRequest(&request, int(sizeof request), 1, 0);
}

LRESULT CKxGraphicFinanceView::HandlePageData(WPARAM wParam, const CommNotify* notify)
{
    using namespace kxfinanceview;
    // The length test has to come before the reads below, which reach up to offset 17. Answers of
    // another type or serial go on to the base class.
    if (!notify || notify->event != kEventComplete || !notify->data || notify->totalLength < int(kAnswerHead))
        return CViewCutPage::HandlePageData(wParam, notify);
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    const size_t length = size_t(notify->totalLength);
    if (kx::ReadAt<uint16_t>(packet, 0) != kFinanceAnswer || packet[2] != m_requestSerial)
        return CViewCutPage::HandlePageData(wParam, notify);
    const size_t count = kx::ReadAt<uint16_t>(packet, kCountAt);
    // A count the answer does not hold is not believed.
    if (count == 0 || kAnswerHead + count * sizeof(FinanceRecord) > length)
        return 0;
    std::vector<FinanceRecord> records(count);
    // Copied as bytes, since the records in the packet need not be aligned for their type.
    std::memcpy(records.data(), packet + kAnswerHead, count * sizeof(FinanceRecord));
    m_records = OneRecordPerYear(records);
    LayoutFigures(nullptr);
    Invalidate();
    return 0;
}

void CKxGraphicFinanceView::ScrollTo(int firstItem)
{
    // The last item may stand alone in the first cell, with the other cells cleared. The clamp
    // lets callers pass any sum or difference unchecked, but needs at least one item.
    m_firstItem = std::clamp(firstItem, 0, m_itemCount - 1);
    LayoutFigures(nullptr);
    Invalidate();
    if (m_scrollBar.GetSafeHwnd())
        m_scrollBar.SetScrollPos(m_firstItem);
}

void CKxGraphicFinanceView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    switch (nSBCode) {
    // A line is one grid row, so items keep their column while moving by lines; a page moves by
    // m_pageStep items.
    case SB_LINEUP: ScrollTo(m_firstItem - m_columns); break;
    case SB_LINEDOWN: ScrollTo(m_firstItem + m_columns); break;
    case SB_PAGEUP: ScrollTo(m_firstItem - m_pageStep); break;
    case SB_PAGEDOWN: ScrollTo(m_firstItem + m_pageStep); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(int(nPos)); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(m_itemCount - 1); break;
    default: break;
    }
}

BOOL CKxGraphicFinanceView::OnMouseWheel(UINT keys, short delta, CPoint point)
{
    const UINT code = delta > 0 ? SB_PAGEUP : SB_PAGEDOWN;
    // One page per full 120 units of wheel travel: a delta of -240 posts two page-downs, and one
    // below 120 posts none.
    for (int step = std::abs(int(delta)) / kxfinanceview::kWheelStep; step > 0; --step)
        PostMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    return CViewCutPage::OnMouseWheel(keys, delta, point);
}

void CKxGraphicFinanceView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_F2:
    case VK_F3:
    case VK_F4:
    // These keys belong to the chart page, so they leave here without reaching the base class,
    // unlike the scroll keys below.
    case VK_F5: PassToChartPage(nChar); return;
    case VK_PRIOR: ScrollTo(m_firstItem - m_pageStep); break;
    case VK_NEXT: ScrollTo(m_firstItem + m_pageStep); break;
    case VK_END: ScrollTo(m_itemCount - 1); break;
    case VK_HOME: ScrollTo(0); break;
    case VK_UP: ScrollTo(m_firstItem - m_columns); break;
    case VK_DOWN: ScrollTo(m_firstItem + m_columns); break;
    default: break;
    }
    CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CKxGraphicFinanceView::PassToChartPage(UINT key)
{
    CPageFrame* frame = OpenPageByType(kxfinanceview::kChartPageType, TRUE);
    auto* page = frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentView()) : nullptr;
    if (!page || !m_stock)
        return;
    // The stock is set before the key is sent, so the opened page handles the key for the stock
    // shown here. A page that is not a CViewCutPage gets neither.
    page->SetCurrentStock(0, m_stock.get());
    page->SendMessage(WM_KEYDOWN, key, 0);
}

LRESULT CKxGraphicFinanceView::OnKeyboardEntry(WPARAM code, LPARAM data)
{
    if (int32_t(code) != kxfinanceview::kKeyboardEntry || data == 0)
        return CViewCutPage::OnCompileDragData(code, data);
    const DragDataRecord& entry = GetChosenObject();
    // The text field may be full with no terminator, so its length is bounded by the field's size.
    const std::string text = kxfinanceview::Trimmed(entry.text, sizeof entry.text);
    if (entry.command == VK_F10)
        return CViewCutPage::OnCompileDragData(code, data);
    // Texts of one or two characters are page shortcuts and the rest name a stock. The entry's own
    // code is tried first, then pinyin, then the name, stopping at the first hit. If none matches,
    // the entry is still consumed and the page stays as it is.
    if (text.size() != 1 && text.size() != 2) {
        StockCodeInfo* stock = entry.stock.GetCodeString().empty() ? nullptr : GetStockInfoByCode(&entry.stock, false);
        for (const int flags : {LookupByPinyin, LookupByName})
            if (!stock)
                stock = GetStockByCodeText(text.c_str(), 0, flags, false);
        if (stock)
            SetStock(stock, 0);
        return 0;
    }
    struct EntryKey {
        const char* text;
        UINT key;
    };
    static constexpr EntryKey kEntryKeys[] = {{"03", VK_F3}, {"04", VK_F4}, {"05", VK_F5}};
    for (const EntryKey& entryKey : kEntryKeys)
        if (text == entryKey.text) {
            PassToChartPage(entryKey.key);
            return 0;
        }
    // Short texts outside the table, such as "06", are left to the base class.
    return CViewCutPage::OnCompileDragData(code, data);
}

void CKxGraphicFinanceView::OnMouseMove(UINT nFlags, CPoint point)
{
    for (int i = 0; i < m_shownFigures; ++i) {
        const CKxGraphicFinanceFigure& figure = *m_figures[size_t(i)];
        if (!figure.Rect().PtInRect(point))
            continue;
        std::string text;
        figure.GetTipText(text, point);
        CPoint screen = point;
        // Figures are tested in client coordinates, but the tip is placed in screen coordinates,
        // so a copy of the point is converted.
        ClientToScreen(&screen);
        ShowTipMessage(screen.x, screen.y, "财务图示提示", text, 0, 0);
        return;
    }
    CViewCutPage::OnMouseMove(nFlags, point);
}

void CKxGraphicFinanceView::DrawHeader(CDC& dc, const RECT& header)
{
    // Only the low 24 bits of the header colour are a colour.
    dc.FillSolidRect(&header, m_headerBackground & 0xFFFFFF);
    if (!m_stock)
        return;
    const int middle = (header.left + header.right) / 2;
    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(&m_textFont);
    // The name is right-aligned up to the middle and the code left-aligned from it, so the pair
    // stays centred: in a header from 0 to 800 they meet at 398 and 402.
    RECT name{header.left, header.top, middle - kxfinanceview::kHalfGap, header.bottom};
    dc.SetTextColor(m_nameColour);
    dc.DrawText(m_stock->GetName(), &name, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(&m_codeFont);
    RECT code{middle + kxfinanceview::kHalfGap, header.top, header.right, header.bottom};
    dc.SetTextColor(m_codeColour);
    dc.DrawText(m_stock->code.GetCodeString(), &code, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Only the font returned by the first selection is the caller's; the second returned
    // m_textFont and is ignored.
    dc.SelectObject(old);
}

int CKxGraphicFinanceView::PaintPage(CDC* dc)
{
    RECT header = DrawingRect();
    header.bottom = header.top + GetHeaderHeight();
    DrawHeader(*dc, header);
    CChartDC chart(dc);
    for (int i = 0; i < m_shownFigures; ++i)
        m_figures[size_t(i)]->Draw(&chart, nullptr);
    return m_shownFigures;
}

void CKxGraphicFinanceView::OnDraw(CDC* pDC)
{
    const RECT area = DrawingRect();
    CDC memory;
    CBitmap bitmap;
    // The tests run in order, so the bitmap is tried only once the memory context exists.
    // Printing, or a failure of either, falls back to painting directly.
    const bool buffered = m_doubleBuffer && !pDC->IsPrinting() && memory.CreateCompatibleDC(pDC) &&
                          bitmap.CreateCompatibleBitmap(pDC, area.right - area.left, area.bottom - area.top);
    if (!buffered) {
        PaintPage(pDC);
        return;
    }
    CBitmap* old = memory.SelectObject(&bitmap);
    // A new bitmap has undefined content, so parts no chart covers need a background before the
    // copy.
    memory.FillSolidRect(&area, RGB(0, 0, 0));
    PaintPage(&memory);
    pDC->BitBlt(area.left, area.top, area.right - area.left, area.bottom - area.top, &memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the context before it is destroyed at the end of the method.
    memory.SelectObject(old);
}

void CKxGraphicFinanceView::ExportPage()
{
    // The dialog is limited to pictures here, so the format is passed as a constant. Cancelling,
    // an empty path or a No to the confirmation ends without writing.
    CDataOutput output(CDataOutput::kModePicture, this);
    if (output.DoModal() != IDOK || output.GetPath().empty())
        return;
    if (ConfirmOutputFile(GetSafeHwnd(), output.GetPath()))
        ExportPicture(output.GetPath(), this, CDataOutput::kFormatPicture);
}
