#include "DrawList.h"

#include "ChartDC.h"
#include "KxView.h"
#include "PainterTools.h"

#include <PublicData.h>
#include <SharedRecords.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Resources.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Window.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cstdlib>

namespace drawlist {

constexpr UINT kCurrentItemIcon = 28603;
constexpr UINT kListCursorId = 28550;
constexpr int kFirstRowOffset = 10;  // the first row of cells starts this far below the top
constexpr int kFixedRowPadding = 4;
constexpr int kFontPadding = 2;
constexpr COLORREF kFrameColour = RGB(255, 0, 0);
constexpr UINT kKeyEnter = 13;
constexpr UINT kKeyLeft = 37;
constexpr UINT kKeyUp = 38;
constexpr UINT kKeyRight = 39;
constexpr UINT kKeyDown = 40;
constexpr UINT kKeyC = 67;
constexpr UINT kKeyLowerC = 99;

// An arrow pointing right: the current item's marker. The icon's top is
// the text's top, so the arrow stands in the height of one text line.
void DrawPointerIcon(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(255, 0, 255));
    constexpr int middle = 8;
    CBrush brush(RGB(255, 200, 0));
    CPen pen(PS_SOLID, 1, RGB(160, 60, 0));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    const POINT arrow[] = {{width / 4, middle - 3},  {width / 2 + 2, middle - 3}, {width / 2 + 2, middle - 7},
                           {width - 4, middle},       {width / 2 + 2, middle + 7}, {width / 2 + 2, middle + 3},
                           {width / 4, middle + 3}};
    dc.Polygon(arrow, int(std::size(arrow)));
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

KxResourceTable MakeListResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    KxPictureResource icon;
    icon.id = kCurrentItemIcon;
    icon.draw = &DrawPointerIcon;
    icon.width = GetSystemMetrics(SM_CXICON);
    icon.height = GetSystemMetrics(SM_CYICON);
    icon.transparent = RGB(255, 0, 255);
    table.icons = {icon};
    return table;
}

HICON CurrentItemIcon()
{
    static const KxResourceTable table = MakeListResources();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
    return KxLoadIconResource(kCurrentItemIcon);
}

CFont* FontOf(const FontItem* font)
{
    return font ? font->m_font.get() : nullptr;
}

int FontCharacterHeight(const FontItem* font)
{
    LOGFONT logFont{};
    CFont* object = FontOf(font);
    return object && object->GetLogFont(&logFont) ? std::abs(logFont.lfHeight) : 0;
}

// A grid count derived from the item count over the other count; never 0,
// so that layouts do not divide by it.
int DerivedCount(int items, int other)
{
    return std::max((items - 1) / std::max(other, 1) + 1, 1);
}

}  // namespace drawlist

IMPLEMENT_SERIAL(CDrawList, CKxDrawObj, 0)

CDrawList::CDrawList() = default;

CDrawList::CDrawList(const RECT& rect, int columns, int rows, FontItem* font, const COLORREF* textColour,
                     uint32_t options)
    : CKxDrawObj(rect), m_columnSetting(columns), m_rowSetting(rows), m_pFont(font), m_pTextColour(textColour)
{
    using namespace drawlist;
    AddFlags(options);
    if (m_columnSetting < 1 && m_rowSetting < 1)
        m_columnSetting = 1;
    const CRect area(rect);
    m_cellWidth = m_columnSetting > 0 ? area.Width() / m_columnSetting : area.Width();
    m_textWidth = m_cellWidth;
    m_lineHeight = FontCharacterHeight(font) + kFontPadding;
    m_cellHeight = std::max(m_rowSetting > 0 ? area.Height() / m_rowSetting : m_lineHeight, m_lineHeight);
    if (HasOption(kListFixedRowHeight))
        m_cellHeight = m_lineHeight + kFixedRowPadding;
    m_topInset = HasOption(kListVCentred) ? (m_cellHeight - m_lineHeight) / 2 : 0;
    CPublicData* settings = GetPublicData();
    m_pAlternateColour = &settings->m_listAlternateColour;
    m_pMarkedTextColour = &settings->m_listMarkedTextColour;
    m_pMarkedBackColour = &settings->m_listMarkedBackColour;
    m_icon = HasOption(kListCursor) ? CurrentItemIcon() : HICON{};
    m_iconWidth = GetSystemMetrics(SM_CXICON);
    if (m_icon)
        m_leftInset += m_iconWidth;
}

CDrawList::~CDrawList() = default;

BOOL CDrawList::IsKindOfOwnClass() const
{
    return IsKindOf(RUNTIME_CLASS(CDrawList));
}

HCURSOR CDrawList::GetHandleCursor(int)
{
    return KxLoadCursorResource(drawlist::kListCursorId);
}

int CDrawList::ColumnCount() const
{
    return m_columnSetting > 0 ? m_columnSetting : drawlist::DerivedCount(ItemCount(), m_rowSetting);
}

int CDrawList::RowCount() const
{
    return m_rowSetting > 0 ? m_rowSetting : drawlist::DerivedCount(ItemCount(), m_columnSetting);
}

ListCell CDrawList::IndexToCell(int index) const
{
    if (index < 0 || index > ItemCount())
        return {};
    if (HasOption(kListByColumns))
        return {index / RowCount(), index % RowCount()};
    return {index % ColumnCount(), index / ColumnCount()};
}

int CDrawList::CellToIndex(int column, int row) const
{
    if (column < 0 || row < 0)
        return -1;
    return HasOption(kListByColumns) ? row + column * RowCount() : column + row * ColumnCount();
}

BOOL CDrawList::GetCellRect(int column, int row, RECT* out) const
{
    if (column < 0 || row < 0)
        return FALSE;
    out->left = m_rect.left + column * m_cellWidth;
    out->right = out->left + m_cellWidth;
    out->top = m_rect.top + drawlist::kFirstRowOffset + row * m_cellHeight;
    out->bottom = out->top + m_cellHeight;
    // The icon's place left of the text belongs to the cell.
    if (IconShiftsText())
        out->left -= m_iconWidth - m_leftInset;
    return TRUE;
}

void CDrawList::GetTextRect(RECT* cell, int index, CDC* dc) const
{
    const CSize extent = dc->GetTextExtent(m_texts[size_t(index)]);
    const int shift = IconShiftsText() ? m_iconWidth : m_leftInset;
    cell->left += shift;
    cell->right = cell->left + extent.cx;
    cell->top += m_topInset;
    cell->bottom = cell->top + extent.cy;
}

void CDrawList::MeasureTexts(CDC* dc)
{
    kxpaint::ScopedFont font(dc, drawlist::FontOf(m_pFont));
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    m_lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    m_textWidth = 0;
    for (const std::string& text : m_texts)
        m_textWidth = std::max<int32_t>(m_textWidth, dc->GetTextExtent(text).cx);
}

void CDrawList::LayOut(int width, int height)
{
    const int columns = ColumnCount();
    const int rows = RowCount();
    m_cellHeight = height / rows;
    m_cellWidth = HasOption(kListMinimalCells) ? m_textWidth : std::max(width / columns, m_textWidth);
    m_rect.right = m_rect.left + columns * m_cellWidth;
    m_cellHeight = std::max(m_cellHeight, m_lineHeight);
    if (HasOption(kListFixedRowHeight))
        m_cellHeight = m_lineHeight + drawlist::kFixedRowPadding;
    m_rect.bottom = m_rect.top + rows * m_cellHeight;
    m_topInset = HasOption(kListVCentred) ? (m_cellHeight - m_lineHeight) / 2 : 0;
    m_leftInset = HasOption(kListCentred) ? (m_cellWidth - m_textWidth) / 2 : 0;
}

int CDrawList::AddItems(const std::vector<std::string>& texts, CKxView* view)
{
    m_texts.insert(m_texts.end(), texts.begin(), texts.end());
    {
        CClientDC dc(view ? view->GetWnd() : nullptr);
        MeasureTexts(&dc);
    }
    LayOut(m_rect.Width(), m_rect.Height());
    m_invalidRect = m_rect;
    m_curColumn = 0;
    m_curRow = 0;

    if (view) {
        // Scroll bars will take their room from the list.
        CRect client;
        view->GetClientArea(&client);
        SIZE size{m_rect.Width(), m_rect.Height()};
        const bool wider = client.right < size.cx;
        const bool taller = client.bottom < size.cy;
        if (wider)
            size.cy -= GetSystemMetrics(SM_CYHSCROLL);
        if (taller)
            size.cx -= GetSystemMetrics(SM_CXVSCROLL);
        if (wider || taller)
            SetSize(&size, view);
    }
    return ItemCount();
}

void CDrawList::SetSize(const SIZE* size, CKxView* view)
{
    LayOut(size->cx, size->cy);
    m_invalidRect = m_rect;
    if (!view)
        return;
    view->SetScrollSizes(m_rect.Width(), m_rect.Height(), 2);
    view->RedrawObject(this);
}

void CDrawList::RedrawCurrentCell(CKxView* view)
{
    CRect cell;
    if (GetCellRect(m_curColumn, m_curRow, &cell))
        m_invalidRect = cell;
    if (view)
        view->RedrawObject(this);
}

void CDrawList::MoveCurrentCell(ListCell cell, CKxView* view)
{
    RedrawCurrentCell(view);
    m_curColumn = cell.column;
    m_curRow = cell.row;
    RedrawCurrentCell(view);
}

int CDrawList::SelectItem(int index, CKxView* view)
{
    if (index < 0 || index >= ItemCount())
        return -1;
    if (HasOption(kListMultiple)) {
        const int position = FindMark(index);
        if (position >= 0)
            m_marks.erase(m_marks.begin() + position);
        else
            m_marks.push_back(uint32_t(index));
    }
    MoveCurrentCell(IndexToCell(index), view);
    return index;
}

int CDrawList::GetCurSel() const
{
    return HasOption(kListMultiple) ? -1 : CellToIndex(m_curColumn, m_curRow);
}

int CDrawList::FindMark(int index) const
{
    if (!HasOption(kListMultiple))
        return index == CellToIndex(m_curColumn, m_curRow) ? index : -1;
    const auto found = std::find(m_marks.begin(), m_marks.end(), uint32_t(index));
    return found == m_marks.end() ? -1 : int(found - m_marks.begin());
}

void CDrawList::ClearMarks(CKxView* view)
{
    m_marks.clear();
    if (!view)
        return;
    CRect client;
    view->GetClientArea(&client);
    view->DPtoLPRect(&client);
    m_invalidRect = client;
    view->RedrawObject(this);
}

void CDrawList::DrawCurrentMarker(CDC* dc, const RECT& text) const
{
    if (m_icon) {
        dc->DrawIcon(text.left - m_iconWidth, text.top, m_icon);
        return;
    }
    CPen pen(PS_SOLID, 1, drawlist::kFrameColour);
    kxpaint::ScopedPen selectedPen(dc, &pen);
    kxpaint::ScopedBrush selectedBrush(dc, CBrush::FromHandle(HBRUSH(::GetStockObject(HOLLOW_BRUSH))));
    CRect frame(text);
    frame.InflateRect(1, 1);
    dc->Rectangle(&frame);
}

void CDrawList::DrawItem(CDC* dc, int index, const RECT* clip, CBrush& markBrush)
{
    const ListCell cell = IndexToCell(index);
    CRect text;
    GetCellRect(cell.column, cell.row, &text);
    GetTextRect(&text, index, dc);
    CRect visible;
    if (clip && !visible.IntersectRect(&text, clip))
        return;
    if (HasOption(kListInverse))
        dc->SetTextColor((cell.column + cell.row) % 2 == 0 ? *m_pAlternateColour : *m_pTextColour);
    if (HasOption(kListMultiple) && FindMark(index) != -1) {
        const COLORREF old = dc->SetTextColor(*m_pMarkedTextColour);
        if (auto* chart = dynamic_cast<CChartDC*>(dc))
            chart->FillRect(&text, &markBrush);
        else
            dc->FillRect(&text, &markBrush);
        dc->DrawText(m_texts[size_t(index)], &text, DT_SINGLELINE);
        dc->SetTextColor(old);
    } else {
        dc->DrawText(m_texts[size_t(index)], &text, DT_SINGLELINE);
    }
    if (cell == GetCurrentCell())
        DrawCurrentMarker(dc, text);
}

void CDrawList::Draw(CChartDC* dc, const RECT* clip)
{
    if (!dc)
        return;
    kxpaint::ScopedFont font(dc, drawlist::FontOf(m_pFont));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(m_pTextColour ? *m_pTextColour : RGB(255, 255, 255));
    CBrush markBrush(*m_pMarkedBackColour);
    for (int i = 0; i < ItemCount(); ++i)
        DrawItem(dc, i, clip, markBrush);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

int CDrawList::HitTest(int x, int y, CKxView* view, BOOL select, LPARAM)
{
    int hit = -1;
    {
        CClientDC dc(view ? view->GetWnd() : nullptr);
        kxpaint::ScopedFont font(&dc, drawlist::FontOf(m_pFont));
        for (int i = 0; i < ItemCount() && hit < 0; ++i) {
            const ListCell cell = IndexToCell(i);
            CRect text;
            GetCellRect(cell.column, cell.row, &text);
            GetTextRect(&text, i, &dc);
            if (text.PtInRect(CPoint(x, y)))
                hit = i;
        }
    }
    if (hit < 0)
        return 0;
    if (select)
        SelectItem(hit, view);
    else if (hit != CellToIndex(m_curColumn, m_curRow))
        MoveCurrentCell(IndexToCell(hit), view);
    return hit + 1;
}

void CDrawList::OnOpen(BOOL open, CKxView* view)
{
    CWnd* window = view ? view->GetWnd() : nullptr;
    if (open && window)
        window->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
}

ListCell CDrawList::StepCell(UINT key) const
{
    using namespace drawlist;
    const int columns = ColumnCount();
    const int rows = RowCount();
    const ListCell end = IndexToCell(ItemCount());
    ListCell cell = GetCurrentCell();
    switch (key) {
    case kKeyLeft:
        if (--cell.column < 0)
            cell.column = columns - 1;
        if (cell.row >= end.row && cell.column >= end.column)
            cell.column = std::max(end.column - 1, 0);
        break;
    case kKeyUp:
        if (--cell.row < 0)
            cell.row = rows - 1;
        if (cell.column >= end.column && cell.row >= end.row)
            cell.row = std::max(end.row - 1, 0);
        break;
    case kKeyRight:
        ++cell.column;
        if (cell.column >= columns || (cell.row >= end.row && cell.column >= end.column))
            cell.column = 0;
        break;
    case kKeyDown:
        ++cell.row;
        if (cell.row >= rows || (cell.column >= end.column && cell.row >= end.row))
            cell.row = 0;
        break;
    default:
        break;
    }
    return cell;
}

int CDrawList::OnKeyDown(UINT character, UINT, UINT, CKxView* view)
{
    using namespace drawlist;
    RedrawCurrentCell(view);
    if (m_texts.empty())
        return 0;
    switch (character) {
    case kKeyEnter:
        if (!HasOption(kListMultiple))
            return 0;
        SelectItem(CellToIndex(m_curColumn, m_curRow), view);
        return 1;
    case kKeyC:
    case kKeyLowerC:
        if (!(GetKeyState(VK_MENU) & 0x8000) || !HasOption(kListMultiple))
            return 0;
        ClearMarks(view);
        return 1;
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown: {
        const ListCell cell = StepCell(character);
        m_curColumn = cell.column;
        m_curRow = cell.row;
        RedrawCurrentCell(view);
        if (view) {
            CRect rect;
            GetCellRect(m_curColumn, m_curRow, &rect);
            view->ShowObjectRect(rect);
        }
        return 1;
    }
    default:
        return 0;
    }
}
