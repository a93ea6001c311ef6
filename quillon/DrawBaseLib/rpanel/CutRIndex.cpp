/*
 * Builds and runs the right-panel cuts for an index, each a stack of child objects over one stock
 * record. The constructors create the children through Adopt, which gives them the view and puts
 * them in m_owned; the other lists and the member pointers only refer to them. Layout stacks the
 * children from top to bottom, ChangeStock stores the new record and then feeds it to them, and
 * mouse, key and request calls are passed to the child concerned. Built without a stock, a cut has
 * no children, which is why the methods test their pointers.
 */
#include "CutRIndex.h"

#include "DrawRBasicInfo.h"
#include "DrawRStockTitle.h"
#include "DrawRTickDetail.h"

#include <CutStockTrend.h>
#include <DrawTitle.h>
#include <ExchangeRecords.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/Input.h>
#include <kxplat/WinApp.h>
#include <kxplat/Window.h>

#include <cstring>

namespace cutrindex {

constexpr const char* kIndexCutName = "[大盘-右小图基本信息]";
constexpr uint8_t kIndexCutStyles = 0x18;
constexpr uint32_t kRightTrendKind = 0x4000;
constexpr uint32_t kExpandableFlag = 0x4000;
constexpr UINT kMultiChartCommand = 30066;
constexpr int kLinkMargin = 10;
constexpr int kTrendGap = 10;
constexpr int kBottomGap = 3;
constexpr int kNameColor = 6;
constexpr int16_t kNameFont = 2004;
constexpr UINT kTitleFormat = 37;  // centred, vertically centred, single line
constexpr WPARAM kOpenSecurity = 0x1000;

bool OnLink(const CKxBase* link, int x, int y)
{
    if (!link)
        return false;
    // With a left edge of 100, x = 90 still hits and x = 89 misses. PtInRect leaves out the right
    // and bottom edges.
    CRect area = link->Rect();
    area.left -= kLinkMargin;
    return PtInRect(&area, POINT{x, y});
}

// The 16-byte name up to its first zero byte.
std::string NameOf(const StockCodeInfo& stock)
{
    // A name that fills the whole array has no terminator, so the length is bounded by the array
    // size.
    return std::string(stock.name, strnlen(stock.name, sizeof stock.name));
}

int LineHeightOf(CKxView* view)
{
    const TableDC dc(view, SettingFont(kNameFont));
    TEXTMETRIC metrics{};
    // On failure the height is 0, which leaves the title row empty but the layout valid. Otherwise
    // a text height of 16 without external leading gives 18.
    if (!dc.Get() || !dc->GetTextMetrics(&metrics))
        return 0;
    return int(metrics.tmHeight + metrics.tmExternalLeading + 2);
}

}  // namespace cutrindex

// ---------------------------------------------------------------- shared part
CCutRIndexBase::CCutRIndexBase(const RECT& rect, const StockCodeInfo* stock, CKxView* view) : CCutBase(rect)
{
    // The view comes first because the derived constructors pass m_pView to each child they
    // create.
    SetView(view);
    if (stock)
        SetStock(stock);
    AddStyle(cutrindex::kIndexCutStyles);
    SetName(cutrindex::kIndexCutName);
}

CCutRIndexBase::~CCutRIndexBase()
{
    // The derived part is already destroyed at this point, so the call names the version that
    // runs.
    CCutRIndexBase::DeleteContents();
}

void CCutRIndexBase::DeleteContents()
{
    // The objects leave the view while they still exist; after that the referring lists are
    // emptied, and only then are the objects destroyed, so no list is left pointing at a deleted
    // one.
    if (m_pView)
        for (const auto& object : m_owned)
            m_pView->UnregisterObject(object.get());
    m_dataChildren.clear();
    m_layoutChildren.clear();
    m_children.clear();
    while (!m_owned.empty()) {
        // Each object is taken out of m_owned before its own cleanup runs. The last adopted goes
        // first, so a child is torn down before those created ahead of it.
        std::unique_ptr<CKxBase> last = std::move(m_owned.back());
        m_owned.pop_back();
        last->DeleteContents();
    }
    m_info = nullptr;
    CCutBase::DeleteContents();
}

template <class T>
T* CCutRIndexBase::Adopt(std::unique_ptr<T> object)
{
    // The plain pointer is taken before the move, which leaves the unique_ptr null. The object
    // joins the data list only; a caller that wants it in m_children adds it there itself.
    T* adopted = object.get();
    m_dataChildren.push_back(adopted);
    adopted->SetView(m_pView);
    m_owned.push_back(std::move(object));
    return adopted;
}

void CCutRIndexBase::MakeInfoTable()
{
    // Callers run this only once a stock is set, since the table is given m_stock as a list of one
    // record.
    m_info = Adopt(std::make_unique<CDrawRIndexBasicInfo>(CRect()));
    m_info->BuildLayout(m_pView);
    m_info->SetStockList(m_stock.get(), 1, m_pView);
}

BOOL CCutRIndexBase::RunLinkAt(const CKxBase* link, int x, int y)
{
    if (!cutrindex::OnLink(link, x, y))
        return FALSE;
    // The click counts as handled even if the view has no data manager.
    if (CMainDataManager* manager = GetMainDataManager(m_pView))
        manager->RunPageCommand(cutrindex::kMultiChartCommand, 0);
    return TRUE;
}

BOOL CCutRIndexBase::SetLinkCursorAt(const CKxBase* link, int x, int y)
{
    const CPublicData* data = GetPublicData();
    if (!data || !data->m_hCursors[kLinkCursorSlot] || !cutrindex::OnLink(link, x, y))
        return FALSE;
    ::SetCursor(data->m_hCursors[kLinkCursorSlot]);
    return TRUE;
}

std::string CCutRIndexBase::NameAt(CKxBase* lower, int x, int y)
{
    // Until both objects exist, the cut answers with its own name.
    if (!m_info || !lower)
        return GetName();
    if (PtInRect(&m_info->Rect(), POINT{x, y}))
        return m_info->GetName();
    return lower->GetName();
}

// ---------------------------------------------------------------- index trend
CCutRIndexTrend::CCutRIndexTrend(const RECT& rect, const StockCodeInfo* stock, CKxView* view)
    : CCutRIndexBase(rect, stock, view)
{
    if (!stock)
        return;
    m_header = Adopt(std::make_unique<CDrawRStockTitle>(CRect()));
    m_header->InitLayout(m_pView);
    m_header->SetStockList(m_stock.get(), 1, m_pView);
    MakeInfoTable();
    m_trend = Adopt(std::make_unique<CCutStockTrend>(CRect(), m_pView, m_stock.get(), cutrindex::kRightTrendKind));
    // OnLButtonDblClk tests this flag before it expands the trend.
    m_trend->AddFlags(cutrindex::kExpandableFlag);
    m_trend->SetName("[大盘-右小图势]");
    m_children.push_back(m_trend);
    // The trend's inner figures are listed for data without being adopted, so m_owned does not
    // delete them.
    for (CKxBase* figure : m_trend->LayoutChildren())
        m_dataChildren.push_back(figure);
}

BOOL CCutRIndexTrend::Layout(RECT* rect, CKxView* view, int mode)
{
    if (!rect || !m_header || !m_info || !m_trend)
        return FALSE;
    const CRect full(*rect);
    const CRect headerRect(full.left, full.top, full.right, full.top + m_header->Rect().Height());
    m_header->MoveTo(&headerRect, view);
    // Uses the header's rectangle as it stands after the move, so the rows below follow the place
    // it really took.
    const CRect below(full.left, m_header->Rect().bottom, full.right, full.bottom);
    if (m_trendExpanded) {
        // While expanded, the info table is not moved and keeps its old rectangle; the trend takes
        // all the space below the header.
        const CRect trendRect(below.left, below.top, below.right, below.bottom - cutrindex::kBottomGap);
        m_trend->MoveTo(&trendRect, view);
        return TRUE;
    }
    // The table gets half the space by default. With a nonzero mode the present proportion is
    // kept: a table 100 high in a union of 400 gets 150 of 600. The empty check keeps a table that
    // was never placed from giving a share of zero.
    int height = below.Height() / 2;
    const CRect& table = m_info->Rect();
    if (mode != 0 && !table.IsRectEmpty()) {
        CRect both;
        both.UnionRect(&table, &m_trend->Rect());
        if (both.Height() > 0)
            height = int(double(table.Height()) / both.Height() * below.Height());
    }
    const CRect tableRect(below.left, below.top, below.right, below.top + height);
    m_info->MoveTo(&tableRect, view);
    const CRect trendRect(below.left, m_info->Rect().bottom + cutrindex::kTrendGap, below.right,
                          below.bottom - cutrindex::kBottomGap);
    m_trend->MoveTo(&trendRect, view);
    return TRUE;
}

void CCutRIndexTrend::ChangeStock(const StockCodeInfo* stock, const StockCodeInfo*)
{
    // The same record again is ignored, which spares the children a reload.
    if (!stock || (m_stock && IsSameStockRecord(*m_stock, *stock)))
        return;
    // The record is stored first because the children are fed from m_stock, not from the argument.
    SetStock(stock);
    if (m_header)
        m_header->SetStockList(m_stock.get(), 1, m_pView);
    if (m_info)
        m_info->SetStockList(m_stock.get(), 1, m_pView);
    if (m_trend)
        m_trend->ChangeStock(m_stock.get(), m_stock.get());
}

PacketBuffer CCutRIndexTrend::MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                                          LengthArray* lengths)
{
    return m_trend ? m_trend->MakeRequest(serial, length, type, extra, packets, lengths) : nullptr;
}

BOOL CCutRIndexTrend::OnLButtonDown(UINT, int x, int y, LPARAM)
{
    return RunLinkAt(m_header, x, y);
}

BOOL CCutRIndexTrend::OnSetCursor(UINT, int x, int y)
{
    return SetLinkCursorAt(m_header, x, y);
}

int CCutRIndexTrend::OnLButtonDblClk(UINT, int, int, LPARAM)
{
    if (!m_trend || !m_trend->TestFlags(cutrindex::kExpandableFlag))
        return 0;
    // The flag is flipped before Layout, which reads it to choose the arrangement. Mode 0 makes a
    // collapse return to the even split instead of a proportion taken from the expanded trend.
    m_trendExpanded = !m_trendExpanded;
    if (m_info)
        m_info->SetState(m_trendExpanded ? 0 : 1, m_pView);
    RECT own = m_rect;
    Layout(&own, m_pView, 0);
    return 0;
}

std::string CCutRIndexTrend::GetNameAt(int x, int y)
{
    return NameAt(m_trend, x, y);
}

// ---------------------------------------------------------------- index detail
CCutRIndexDetail::CCutRIndexDetail(const RECT& rect, const StockCodeInfo* stock, CKxView* view)
    : CCutRIndexBase(rect, stock, view)
{
    if (!stock)
        return;
    MakeInfoTable();
    m_title = Adopt(std::make_unique<CDrawTitle>(CRect(), "", SettingColor(cutrindex::kNameColor),
                                                 cutrindex::kTitleFormat));
    m_title->SetFontItem(cutrindex::kNameFont);
    m_title->SetText(cutrindex::NameOf(*m_stock).c_str(), nullptr);
    // Measured with the font the title was just given, and only once; Layout reuses the value for
    // the title row.
    m_lineHeight = cutrindex::LineHeightOf(m_pView);
    m_detail = Adopt(std::make_unique<CDrawRTickDetail>(CRect()));
    m_detail->SetName("[大盘-右小图明]");
    m_detail->BuildLayout(m_pView, kTickModeIndexList);
    m_detail->SetStockList(m_stock.get(), 1, m_pView);
}

int CCutRIndexDetail::MoveTo(const RECT* rect, CKxView* view)
{
    const int moved = CKxDrawObj::MoveTo(rect, view);
    if (moved) {
        RECT own = m_rect;
        Layout(&own, view, 1);
    }
    return moved;
}

BOOL CCutRIndexDetail::Layout(RECT* rect, CKxView* view, int)
{
    if (!rect || !m_title || !m_info || !m_detail)
        return FALSE;
    const CRect full(*rect);
    // The title and the info table have fixed heights and the detail list takes the rest: from top
    // 0, a line height of 18 and a table of 60 start the list at 78.
    const CRect titleRect(full.left, full.top, full.right, full.top + m_lineHeight);
    m_title->MoveTo(&titleRect, view);
    const CRect infoRect(full.left, titleRect.bottom, full.right, titleRect.bottom + m_info->Rect().Height());
    m_info->MoveTo(&infoRect, view);
    const CRect detailRect(full.left, m_info->Rect().bottom, full.right, full.bottom);
    m_detail->MoveTo(&detailRect, view);
    return TRUE;
}

void CCutRIndexDetail::ChangeStock(const StockCodeInfo* stock, const StockCodeInfo*)
{
    if (!stock)
        return;
    // Unlike the trend cut, this one does not compare records, so the same stock given again
    // refreshes the title and both tables.
    SetStock(stock);
    if (m_title) {
        m_title->SetText(cutrindex::NameOf(*m_stock).c_str(), nullptr);
        if (m_pView)
            m_pView->RedrawObject(m_title);
    }
    if (m_info)
        m_info->SetStockList(m_stock.get(), 1, m_pView);
    if (m_detail)
        m_detail->SetStockList(m_stock.get(), 1, m_pView);
}

PacketBuffer CCutRIndexDetail::MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                                           LengthArray* lengths)
{
    if (m_detail)
        return m_detail->MakeRequest(serial, length, type, extra, packets, lengths);
    // A null result goes with a length of 0, so the caller does not go on with an old value.
    if (length)
        *length = 0;
    return nullptr;
}

BOOL CCutRIndexDetail::OnLButtonDown(UINT, int x, int y, LPARAM)
{
    // Only the class that overrides TitleOpensMultiChart takes the click; otherwise FALSE reports
    // it as unhandled.
    return TitleOpensMultiChart() ? RunLinkAt(m_title, x, y) : FALSE;
}

BOOL CCutRIndexDetail::OnSetCursor(UINT, int x, int y)
{
    return SetLinkCursorAt(m_title, x, y);
}

DragDataRecord& CCutRIndexDetail::DragRecord() const
{
    static DragDataRecord record;
    return record;
}

DragDataRecord& CCutRIndexDetailMul::DragRecord() const
{
    // Separate from the base class's record, so a double-click in one kind of cut does not
    // overwrite what the other has posted.
    static DragDataRecord record;
    return record;
}

int CCutRIndexDetail::OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra)
{
    if (!m_detail)
        return 0;
    const int cell = m_detail->HitTestCell(x, y, m_pView, nullptr, nullptr);
    const int columns = m_detail->ColumnCount();
    // Cells count from 1, so 0 or less means no cell was hit; the column test also keeps the
    // remainder below from dividing by zero.
    if (cell <= 0 || columns <= 0)
        return 0;
    // Steps back to the zero-based index of the row's first cell: with 3 columns, cell 5 gives 4 -
    // 1 = 3, the start of the second row.
    const int rowStart = cell - 1 - ((cell - 1) % columns);
    std::string text;
    if (!m_detail->GetCellText(rowStart, text) || text.empty())
        return 0;
    if (CWnd* main = AfxGetMainWnd()) {
        // The message is posted and handled after this method returns, so the record it points to
        // must be static, not local. A later double-click reuses it.
        DragDataRecord& record = DragRecord();
        record.Clear();
        // The row's first cell is the lookup key. A text that matches no stock posts nothing, yet
        // the base handler still runs.
        if (const StockCodeInfo* found = GetStockByCodeText(text.c_str(), 0, LookupByName, false)) {
            record.stock = found->code;
            main->PostMessage(g_msgCompileDragData, cutrindex::kOpenSecurity, reinterpret_cast<LPARAM>(&record));
        }
    }
    return CCutBase::OnLButtonDblClk(flags, x, y, extra);
}

int CCutRIndexDetail::OnKeyInput(UINT key, UINT repeat, UINT flags)
{
    // Keys reach the list only while its state is nonzero; otherwise 0 is returned.
    return m_detail && m_detail->GetState() != 0 ? m_detail->OnKeyDown(key, repeat, flags, m_pView) : 0;
}

int CCutRIndexDetail::OnMouseWheel(UINT flags, short delta, int x, int y)
{
    return m_detail ? m_detail->OnMouseWheel(flags, delta, x, y) : 0;
}

std::string CCutRIndexDetail::GetNameAt(int x, int y)
{
    return NameAt(m_detail, x, y);
}
