/*
 * Shows lists of short texts page by page under a title bar with arrows, for the brokers queued on
 * one side of the book and for the securities related to a stock. Incoming data is bounded by its
 * length, turned into marked texts, counted into pages and placed into m_pageItems; ShowPage then
 * copies one page into the table cells and redraws. Clicks go the other way, from cell to text to
 * broker or stock, and end in a tip or a message posted to the main window. BuildLayout has to
 * come before any fill, because the page size and the row count are set there.
 */
#include "DrawRHKTable.h"

#include "HKTableSupport.h"

#include <ChartDC.h>
#include <KxView.h>
#include <PainterTools.h>
#include <RequestBatch.h>

#include <BrokerTable.h>
#include <DrawHelpers.h>
#include <ExchangeRecords.h>
#include <HkStatic.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <TextTools.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Input.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace drawrhktable {

constexpr int kTableFont = 2003, kBrokerFont = 2026;
constexpr int kFixedText = 5, kLineItem = 17, kTitleBack = 131, kTitleText = 132;
constexpr int kArrowActive = 133, kArrowInactive = 134;
constexpr COLORREF kBrokerTitleBack = RGB(206, 206, 255);
constexpr int kMaxBrokerItems = 80;
constexpr size_t kBrokerCountAt = 16, kFirstBrokerEntry = 20;
constexpr size_t kBrokerNameLength = 36;
constexpr WPARAM kOpenSecurity = 0x1000, kOpenBroker = 0x100D;

// BuildLayout sizes the pages from this value and RebuildPages reads it again, so the page
// arithmetic holds only while both see the same number.
int g_brokerRowsPerPage = 10;
// A double click posts this buffer's address, and PostMessage returns before the message is
// handled, so the bytes must outlive the click. A code of four or more characters fills the buffer
// and leaves no terminating null; readers must stop at four bytes.
char g_postedBrokerCode[4]{};

// The record that the related-securities link hands to the main window.
DragDataRecord& RelatedDragRecord()
{
    // Static because the posted message carries only its address and is handled after the click
    // handler has returned.
    static DragDataRecord record;
    return record;
}

}  // namespace drawrhktable

// ---------------------------------------------------------------- paged table

CDrawRHKPagedTable::CDrawRHKPagedTable(const RECT& rect) : CDrawRTable(rect) {}

// Copies one page of m_pageItems into the cells after the title row. The page argument is not
// stored: code that turns pages changes m_currentPage itself, as HandlePageArrows does before its
// call.
void CDrawRHKPagedTable::ShowPage(int page)
{
    // A refill can leave fewer pages than the one being shown; the first page then takes over.
    // With no pages at all the current page is 0 too.
    if (m_currentPage >= m_pageCount)
        m_currentPage = 0;
    if (page == -1)
        page = m_currentPage;
    for (int i = 0; i < m_itemsPerPage; ++i) {
        // The first m_columnCount cells are the title row and stay untouched. With 4 columns, item
        // 0 of a page goes to cell 4, the first cell of the second row.
        const size_t cell = size_t(m_columnCount + i);
        if (cell >= m_cellTexts.size())
            break;
        const size_t item = size_t(page) * size_t(m_itemsPerPage) + size_t(i);
        // Places past the last text are cleared, so a short last page keeps nothing of the page
        // shown before it.
        m_cellTexts[cell] = page >= 0 && item < m_pageItems.size() ? m_pageItems[item] : std::string();
    }
    RedrawTable(m_pView);
}

void CDrawRHKPagedTable::SetPageItem(int slot, int row, const std::string& text)
{
    if (m_columnCount <= 0 || slot < 0 || row < 0)
        return;
    // Texts are stored page after page, and row by row within a page, in the order of the cells.
    // With 4 columns and 40 items a page, slot 5 in row 3 is column 1 of page 1: 3 x 4 + 1 + 40 =
    // 53.
    const size_t index = size_t(row) * size_t(m_columnCount) + size_t(slot % m_columnCount) +
                         size_t(slot / m_columnCount) * size_t(m_itemsPerPage);
    if (index < m_pageItems.size())
        m_pageItems[index] = text;
}

// The count is added to m_pageCount, so a full refill has to set it to 0 first, or the pages grow
// with every fill.
void CDrawRHKPagedTable::AddPages(int items)
{
    if (m_itemsPerPage <= 0)
        return;
    // A started page counts as a whole one: 85 items at 40 a page give 3 pages and room for 120
    // texts.
    m_pageCount += items / m_itemsPerPage + (items % m_itemsPerPage != 0 ? 1 : 0);
    // At least one page of blank texts is held, even when the count is 0.
    m_pageItems.resize(size_t(m_itemsPerPage) * size_t(std::max(m_pageCount, 1)));
}

void CDrawRHKPagedTable::PlaceItem(int k, int rowsPerPage, const std::string& text)
{
    // Turns a running position into column and row, filling downwards. With 10 rows and 4 columns,
    // k = 23 is slot 2, row 3, stored at index 3 x 4 + 2 = 14.
    if (rowsPerPage > 0)
        SetPageItem(k / rowsPerPage, k % rowsPerPage, text);
}

// The row count includes the title row. Negative numbers are raised to 0 before the cast, since as
// size_t they would ask for an enormous vector.
void CDrawRHKPagedTable::ResetCells(int rows)
{
    m_cellTexts.assign(size_t(std::max(0, rows)) * size_t(std::max(0, m_columnCount)), std::string());
}

// HitTestCell counts cells from 1, so cell 1 is the left arrow and cell m_columnCount, the last of
// the title row, is the right one. An arrow gives 0 even at the first or last page, where nothing
// moves. Callers subtract 1 from any other hit to get the cell index.
int CDrawRHKPagedTable::HandlePageArrows(int x, int y)
{
    const int hit = HitTestCell(x, y, m_pView, nullptr, nullptr);
    if (hit < 1)
        return -1;
    if (hit == 1) {
        // The page number changes before the call, because ShowPage checks m_currentPage against
        // the count and does not set it to the page it is given.
        if (m_currentPage > 0)
            ShowPage(--m_currentPage);
        return 0;
    }
    if (hit == m_columnCount) {
        if (m_currentPage < m_pageCount - 1)
            ShowPage(++m_currentPage);
        return 0;
    }
    return hit;
}

BOOL CDrawRHKPagedTable::OnLButtonDown(UINT, int x, int y, LPARAM)
{
    return HandlePageArrows(x, y);
}

void CDrawRHKPagedTable::Draw(CChartDC* dc, const RECT* clip)
{
    if (!dc)
        return;
    CDrawRTable::Draw(dc, clip);
    // Transparent mode keeps the title texts from painting their own background over the bar; the
    // caller's mode is put back afterwards.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawTitleBar(dc, clip);
    dc->SetBkMode(oldMode);
}

void CDrawRHKPagedTable::DrawTitleBar(CDC* dc, const RECT* clip)
{
    using namespace drawrhktable;
    CRect cell, overlap;
    const CRect area = clip ? CRect(*clip) : m_rect;
    // The bar is drawn whole or not at all: a clip area that ends above the bottom of the title
    // cell skips it.
    if (m_rowsInUse < 1 || !CellRect(0, 0, &cell) || !overlap.IntersectRect(&cell, &area) || area.bottom < cell.bottom)
        return;
    const kxpaint::ScopedFont font(dc, FontOf(SettingFont(kTableFont)));
    const CRect bar(m_rect.left, cell.top - 1, m_rect.right + 4, cell.bottom);
    // The colour is held as a pointer, and null selects the default item colour.
    dc->FillSolidRect(&bar, m_titleBackColor ? *m_titleBackColor : HKItemColor(kTitleBack));
    {
        const kxpaint::ScopedNewPen line(dc, HKLineItem(kLineItem));
        dc->MoveTo(bar.left, bar.bottom - 1);
        dc->LineTo(bar.right, bar.bottom - 1);
    }
    constexpr unsigned kCentred = DT_CENTER | DT_SINGLELINE | DT_VCENTER;
    // The quarters only place the arrow texts. Clicks are matched against the first and last title
    // cell, not against these rectangles.
    const int quarter = (bar.Width() - 1) / 4;
    CRect previous(bar.left, bar.top, bar.left + quarter, bar.bottom);
    dc->SetTextColor(HKItemColor(m_currentPage > 0 ? kArrowActive : kArrowInactive));
    dc->DrawText("<<<", &previous, kCentred);
    CRect next(m_rect.right - quarter, bar.top, m_rect.right, bar.bottom);
    dc->SetTextColor(HKItemColor(m_currentPage < m_pageCount - 1 ? kArrowActive : kArrowInactive));
    dc->DrawText(">>>", &next, kCentred);
    // Keeps the title at least one pixel below the top of the window area. A title cell at 0 puts
    // the bar at -1, and the text then starts at 1.
    CRect title(m_rect.left, std::max(bar.top + 1, bar.top < 0 ? 1 : 0), m_rect.right, bar.bottom);
    dc->SetTextColor(m_titleTextColor ? *m_titleTextColor : HKItemColor(kTitleText));
    dc->DrawText(m_titleText, &title, kCentred);
}

void CDrawRHKPagedTable::DrawColumnLines(CDC* dc, int top, int bottom)
{
    const ColorItem& line = HKLineItem(drawrhktable::kLineItem);
    const kxpaint::ScopedNewPen pen(dc, PS_DOT, line.m_value2, line.m_color);
    // Whole-pixel steps: a width of 201 with 4 columns gives 50 and lines at 50, 100 and 150.
    // Without columns the step is 0, which avoids the division, and the loop does not run.
    const int step = m_columnCount > 0 ? (m_rect.Width() - 1) / m_columnCount : 0;
    for (int j = 1; j < m_columnCount; ++j) {
        dc->MoveTo(m_rect.left + j * step, top);
        dc->LineTo(m_rect.left + j * step, bottom);
    }
}

// ---------------------------------------------------------------- broker queue

int GetBrokerRowsPerPage()
{
    return drawrhktable::g_brokerRowsPerPage;
}

const char* GetPostedBrokerCode()
{
    return drawrhktable::g_postedBrokerCode;
}

// Tells headers from brokers by the form that RebuildPages gives them: marker, blank, sign, number
// and a closing s, as in a text ending in "+2s". Up to three bytes hold a marker, a blank and at
// most one character, too little for a broker.
bool IsLevelHeaderText(const std::string& text)
{
    if (text.size() <= 3 || IsEmptyValueText(text))
        return true;
    return text.back() == 's' && text.find_first_of("+-") != std::string::npos;
}

CDrawRHKBrokerQueue::CDrawRHKBrokerQueue(const RECT& rect, int16_t side) : CDrawRHKPagedTable(rect), m_side(side)
{
    SetName("[港股-经纪龙虎榜]");
    AddFlags(uint32_t(kTableRowsFromDefinitions) | kFlagUnlinked);
    // m_titleBackColor keeps the address, so the colour needs static storage.
    static const COLORREF titleBack = drawrhktable::kBrokerTitleBack;
    m_titleBackColor = &titleBack;
    drawrhktable::g_brokerRowsPerPage = GetPublicData()->TestFlags(0x84) ? 10 : 7;
}

// Codes use four columns and names two. With 10 rows a page that makes 40 or 20 items, and the
// extra row is the title.
int CDrawRHKBrokerQueue::BuildLayout(CKxView* view, int16_t nameMode)
{
    using namespace drawrhktable;
    m_nameMode = nameMode;
    CellDefinitions columns(nameMode == kBrokerCodes ? 4 : 2);
    for (CellDefinition& column : columns)
        column.Init(0, "123456", 0x0a00, DT_LEFT, nullptr, nullptr, 0);
    CellDefinitions rows(1);
    rows[0].Init(0, "", 0, DT_RIGHT, nullptr, nullptr, 0);
    const int rowsPerPage = g_brokerRowsPerPage;
    m_rowsInUse = rowsPerPage + 1;
    m_itemsPerPage = rowsPerPage * int(columns.size());
    return SetTableLayout(0xFFFF, int(columns.size()), rowsPerPage + 1, 1, SettingFont(kBrokerFont), 6, 1, 1,
                          SettingColor(17), SettingColor(18), columns, rows, view);
}

PacketBuffer CDrawRHKBrokerQueue::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray*, LengthArray*)
{
    return MakeCodeRequest(0x0A05, serial, length, 0);
}

void CDrawRHKBrokerQueue::SetStockList(const StockCodeInfo* records, int count, CKxView* view)
{
    CDrawRTable::SetStockList(records, count, view);
    ResetCells(drawrhktable::g_brokerRowsPerPage + 1);
    m_pageItems.clear();
    // m_currentPage is left as it is; the next ShowPage sets it to 0 if it lies past the new
    // count.
    m_pageCount = 0;
}

void CDrawRHKBrokerQueue::OnCommData(const CommNotify* notify, CKxView*)
{
    const AnswerPacket packet = AcceptedAnswer(notify);
    if (packet.Empty() || !IsOwnStockReply(packet.Bytes(), packet.Length(), nullptr))
        return;
    if (packet.Type() == 0x0A05)
        StoreEntry(packet);
}

// Finds the security's entry inside the answer, keeps a copy and rebuilds the pages. Nothing held
// changes until the checks have passed, so an answer that is cut short or lacks the security
// leaves the earlier entry in place.
void CDrawRHKBrokerQueue::StoreEntry(const AnswerPacket& packet)
{
    using namespace drawrhktable;
    int32_t entries = 0;
    if (!packet.Read(kBrokerCountAt, entries) || entries < 1 || !GetStock())
        return;
    const int found = FindStockEntry8(packet.Bytes(), packet.Length(), nullptr);
    if (found < 0)
        return;
    // The found position is relative to the first entry, which begins at byte 20, so both are
    // added before anything is read.
    const size_t at = kFirstBrokerEntry + size_t(found);
    HKBrokerEntry head{};
    if (!packet.Read(at, head))
        return;
    // Items past the first 80 are not shown; an entry cut short is no entry.
    const int kept = std::min(head.itemCount, kMaxBrokerItems);
    // The check uses the reduced count: an answer that names 100 items needs to hold just the
    // first 80.
    if (kept >= 1 && !packet.Fits(at + sizeof head, size_t(kept) * sizeof(HKBrokerItem)))
        return;
    // An entry without items ends here with m_entry null, and RebuildPages then blanks the cells.
    m_entry.reset();
    if (kept >= 1) {
        // The entry is completed in a local pointer and moved in last, so a failed allocation
        // leaves m_entry null, never half filled.
        try {
            auto entry = std::make_unique<HeldEntry>();
            entry->head = head;
            // The held count is the reduced one and equals items.size(); HeldItemCount and
            // RebuildPages rely on it.
            entry->head.itemCount = kept;
            entry->items.resize(size_t(kept));
            std::memcpy(entry->items.data(), packet.Bytes() + at + sizeof head, entry->items.size() * sizeof(HKBrokerItem));
            m_entry = std::move(entry);
        } catch (const std::bad_alloc&) {
            ReportError("DrawBaseLib", "DrawRHKTable", 1975, "Memory Error");
            return;
        }
    }
    RebuildPages();
}

void CDrawRHKBrokerQueue::TakeOverEntry(const CDrawRHKBrokerQueue* other)
{
    if (!other || !other->m_entry)
        return;
    // Must come before the reset below, which would free the very entry to be copied. A queue
    // given itself just rebuilds its texts, which is how a mode stored by SetNameMode reaches the
    // cells.
    if (other == this) {
        RebuildPages();
        return;
    }
    m_entry.reset();
    const StockCodeInfo* stock = GetStock();
    // The entry is taken only if it belongs to this queue's own security; otherwise the queue is
    // left without one.
    if (!stock || !(stock->code == other->m_entry->head.code) || other->m_entry->head.itemCount < 1)
        return;
    try {
        // A deep copy, so each queue owns its entry and builds texts from it with its own side and
        // name mode.
        m_entry = std::make_unique<HeldEntry>(*other->m_entry);
    } catch (const std::bad_alloc&) {
        ReportError("DrawBaseLib", "DrawRHKTable", 1487, "Memory Error");
        return;
    }
    RebuildPages();
}

std::string CDrawRHKBrokerQueue::BrokerText(const HKBrokerItem& item) const
{
    // The code field may fill its array without a terminating null, so strnlen bounds the read;
    // the name below is bounded at 36 bytes for the same reason.
    const std::string code = TrimBlanks(std::string_view(item.code, strnlen(item.code, sizeof item.code)));
    const BrokerRecord* broker = m_nameMode != kBrokerCodes ? GetBrokerInfo(code) : nullptr;
    // A broker that is not found is shown by its code, even on a names page.
    if (!broker)
        return code;
    const char* name = m_nameMode == kBrokerChineseNames ? broker->firstName : broker->secondName;
    return std::string(name, strnlen(name, drawrhktable::kBrokerNameLength));
}

// Builds the texts of this side in the order received, then pages them. Three items at levels 1, 1
// and 2 give five texts: header, broker, broker, header, broker. With 10 rows these fill rows 0 to
// 4 of the first column.
void CDrawRHKBrokerQueue::RebuildPages()
{
    const int rowsPerPage = drawrhktable::g_brokerRowsPerPage;
    ResetCells(rowsPerPage + 1);
    if (!m_entry || m_entry->head.itemCount < 1)
        return;
    // Headers take positions too: the pages are counted over every text.
    std::vector<std::string> texts;
    int group = 0, lastLevel = 0;
    for (const HKBrokerItem& item : m_entry->items) {
        if (item.side != m_side)
            continue;
        // Compares with the previous item of this side only, so a level that returns after another
        // one gets a second header. Leading items of level 0 match the start value and get none.
        if (item.level != lastLevel) {
            ++group;
            lastLevel = item.level;
            // The sign is taken from the side and the level's own sign is dropped, so it cannot
            // print twice.
            texts.push_back(kx::Format("%c %s%ds", MarkerChar(group), m_side == kBrokerBuySide ? " -" : " +",
                                       std::abs(int(item.level))));
        }
        // An item without a code can still open a level header but adds no broker text.
        if (item.code[0] != '\0')
            texts.push_back(kx::Format("%c %s", MarkerChar(group), BrokerText(item).c_str()));
    }
    m_pageItems.clear();
    // AddPages adds to the count, so the old pages must be gone first.
    m_pageCount = 0;
    AddPages(int(texts.size()));
    for (size_t k = 0; k < texts.size(); ++k)
        PlaceItem(int(k), rowsPerPage, texts[k]);
    // Keeps the reader on the same page through a new answer, as long as that page still exists.
    ShowPage(-1);
}

void CDrawRHKBrokerQueue::Draw(CChartDC* dc, const RECT* clip)
{
    if (!dc)
        return;
    m_titleText = m_side == kBrokerBuySide ? "买入经纪" : "卖出经纪";
    CDrawRHKPagedTable::Draw(dc, clip);
    CRect title, overlap;
    const CRect area = clip ? CRect(*clip) : m_rect;
    if (m_rowsInUse >= 1 && CellRect(0, 0, &title) && overlap.IntersectRect(&title, &area))
        DrawColumnLines(dc, title.bottom, area.bottom);
}

// Shows the broker tip while the button is held. An arrow click returns 1; any other click returns
// 0, with or without a tip.
BOOL CDrawRHKBrokerQueue::OnLButtonDown(UINT, int x, int y, LPARAM)
{
    const int hit = HandlePageArrows(x, y);
    if (hit < 1)
        return hit == 0 ? 1 : 0;
    std::string text;
    if (!GetCellText(hit - 1, text) || text.empty() || IsLevelHeaderText(text) || text.size() <= 2)
        return 0;
    // Skips the marker and the blank that RebuildPages puts before each broker. The header test
    // has already turned away texts of three bytes or fewer, so something always remains.
    const BrokerRecord* broker = GetBrokerInfo(text.substr(2));
    std::string tip = kx::Format("经纪名：%s\r\nName:%s\r\n代码：", broker ? broker->firstName : "无",
                                 broker ? broker->secondName : "无");
    if (broker)
        for (const std::string& number : broker->numbers)
            tip += number.substr(0, 4) + " ";
    // With the capture set, the release reaches this window even if the mouse has left it, and
    // OnLButtonUp can then hide the tip.
    if (m_pView && m_pView->GetWnd())
        m_pView->GetWnd()->SetCapture();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ShowTipMessage(cursor.x, cursor.y, "经纪信息", tip, 0, 0x1010000);
    return 0;
}

BOOL CDrawRHKBrokerQueue::OnLButtonUp(UINT, int, int, LPARAM)
{
    HideDataTip();
    return 1;
}

int CDrawRHKBrokerQueue::OnLButtonDblClk(UINT, int x, int y, LPARAM)
{
    const int hit = HitTestCell(x, y, m_pView, nullptr, nullptr);
    if (hit < 1)
        return 0;
    // A names page has two columns, so cell 2 is its right arrow, and quick paging must not open a
    // broker. Other title cells hold empty texts, which the header test below turns away.
    if (m_nameMode != kBrokerCodes && hit == 2)
        return 1;
    std::string text;
    if (!GetCellText(hit - 1, text) || IsLevelHeaderText(text) || text.size() < 3)
        return 0;
    const BrokerRecord* broker = GetBrokerInfo(text.substr(2));
    CWnd* main = AfxGetMainWnd();
    if (!broker || !main)
        return 0;
    // A names page shows no code: the broker's first number stands for it.
    const std::string code = m_nameMode == kBrokerCodes || broker->numbers.empty() ? text.substr(2)
                                                                                    : broker->numbers.front();
    char* posted = drawrhktable::g_postedBrokerCode;
    // Cleared first, so a shorter code is followed by zeros: "12" becomes '1', '2', 0, 0. A longer
    // code is cut at four bytes.
    std::memset(posted, 0, sizeof drawrhktable::g_postedBrokerCode);
    std::memcpy(posted, code.data(), std::min(code.size(), sizeof drawrhktable::g_postedBrokerCode));
    main->PostMessage(g_msgCompileDragData, drawrhktable::kOpenBroker, reinterpret_cast<LPARAM>(posted));
    return 1;
}

// ---------------------------------------------------------------- related securities

CDrawRHKRelated::CDrawRHKRelated(const RECT& rect) : CDrawRHKPagedTable(rect)
{
    SetName("[港股-相关股票页]");
    // Drops the flags set by the base constructors, so that just the two added next remain.
    RemoveFlags(~0u);
    AddFlags(uint32_t(kTableRowsFromDefinitions) | kFlagUnlinked);
    m_titleText = "相关证券";
    m_titleBackColor = SettingColor(drawrhktable::kTitleBack);
    m_titleTextColor = SettingColor(drawrhktable::kTitleText);
}

// Ten code rows make 13 rows in all: the title, the codes and two note rows. FillFromStaticRecord
// works back from m_rowsInUse, taking 2 off for title and codes and 3 off for the codes alone, so
// these sums have to change together.
int CDrawRHKRelated::BuildLayout(CKxView* view, int rowsPerPage)
{
    CellDefinitions columns(4);
    for (CellDefinition& column : columns)
        column.Init(0, "123456", 0x0b00, DT_LEFT, nullptr, nullptr, 0);
    CellDefinitions rows(1);
    rows[0].Init(0, "", 0, DT_RIGHT, nullptr, nullptr, 0);
    m_itemsPerPage = 4 * rowsPerPage;
    m_rowsInUse = rowsPerPage + 3;
    return SetTableLayout(0xFFFF, 4, rowsPerPage + 3, 1, SettingFont(drawrhktable::kTableFont), 6, 1, 1,
                          SettingColor(17), SettingColor(18), columns, rows, view);
}

void CDrawRHKRelated::SetStockList(const StockCodeInfo* records, int count, CKxView* view)
{
    CDrawRTable::SetStockList(records, count, view);
    if (!records || count < 1)
        return;
    size_t length = 0;
    const uint8_t* record = GetHKStaticRecord(&records[0].code, &length);
    // Codes and note are copied into strings during the call, so the record is not kept
    // afterwards.
    FillFromStaticRecord(record, record ? length : 0);
}

void CDrawRHKRelated::FillFromStaticRecord(const uint8_t* record, size_t length)
{
    ResetCells(m_rowsInUse - 2);
    m_pageItems.clear();
    m_pageCount = 0;
    m_noteText.clear();
    if (!record) {
        // Without a record one blank page remains: 11 items at 40 a page round up to 1.
        AddPages(m_rowsInUse - 2);
        return;
    }
    // The note may be cut off by the end of the record; whatever part is there is kept.
    if (length > hkstatic::kNoteAt)
        m_noteText.assign(reinterpret_cast<const char*>(record) + hkstatic::kNoteAt,
                          std::min(hkstatic::kNoteLength, length - hkstatic::kNoteAt));

    // The counts name no more codes than the record holds.
    struct Group {
        const char* title;
        int count;
    };
    Group groups[] = {{"股票", 0}, {"认购证", 0}, {"认沽证", 0}};
    // Room for whole codes in the record, used up group by group. With room for 10 and counts of
    // 6, 7 and 2, the groups get 6, 4 and 0.
    size_t available = length > hkstatic::kRelatedCodesAt ? (length - hkstatic::kRelatedCodesAt) / sizeof(StockCode) : 0;
    for (size_t g = 0; g < std::size(groups); ++g) {
        const size_t at = hkstatic::kRelatedCountsAt + g * sizeof(uint16_t);
        // A count that lies past the end of the record reads as 0.
        const size_t count = at + sizeof(uint16_t) <= length ? kx::ReadAt<uint16_t>(record, at) : 0;
        groups[g].count = int(std::min(count, available));
        available -= size_t(groups[g].count);
    }
    // One header is allowed for each group. An empty group prints none, so this is an upper limit
    // on the texts placed.
    AddPages(groups[0].count + groups[1].count + groups[2].count + 3);
    const int rowsPerPage = m_rowsInUse - 3;
    int k = 0;
    // The codes of the three groups follow one another without gaps, so this offset runs on from
    // group to group and is not reset.
    size_t codeAt = hkstatic::kRelatedCodesAt;
    for (size_t g = 0; g < std::size(groups); ++g) {
        if (groups[g].count < 1)
            continue;
        // The marker follows the group's fixed index, so it stays the same when an earlier group
        // is empty.
        const char marker = MarkerChar(int(g));
        PlaceItem(k++, rowsPerPage, kx::Format("%c %s", marker, groups[g].title));
        for (int i = 0; i < groups[g].count; ++i, codeAt += sizeof(StockCode)) {
            const StockCode code = kx::ReadAt<StockCode>(record, codeAt);
            PlaceItem(k++, rowsPerPage, kx::Format("%c %s", marker, code.GetCodeString().c_str()));
        }
    }
    ShowPage(0);
}

void CDrawRHKRelated::Draw(CChartDC* dc, const RECT* clip)
{
    if (!dc)
        return;
    CDrawRHKPagedTable::Draw(dc, clip);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CRect area = clip ? CRect(*clip) : m_rect;
    CRect titleCell, noteCell, overlap;
    // As with the title bar, a part counts as visible only if the clip area reaches its bottom
    // edge.
    const auto visible = [&](const CRect& rect) { return overlap.IntersectRect(&rect, &area) && area.bottom >= rect.bottom; };
    // The second row from the end is the first note row: row 11 of 13, counted from 0.
    if (m_rowsInUse >= 1 && CellRect(0, 0, &titleCell) && CellRect(0, m_rowsPerGroup - 2, &noteCell)) {
        const CRect title = LayoutCellText(titleCell, 0, dc);
        const CRect note = LayoutCellText(noteCell, 0, dc);
        if (visible(title) && visible(note)) {
            const CRect noteArea(m_rect.left, note.top, m_rect.right, m_rect.bottom);
            {
                const kxpaint::ScopedNewPen line(dc, HKLineItem(drawrhktable::kLineItem));
                dc->MoveTo(noteArea.left, noteArea.top);
                dc->LineTo(noteArea.right, noteArea.top);
            }
            // The lines stop at the note, whose text runs across the full width of the table.
            DrawColumnLines(dc, title.bottom, noteArea.top);
            CRect text(noteArea.left, noteArea.top + 2, noteArea.right, noteArea.bottom);
            dc->SetTextColor(HKItemColor(drawrhktable::kFixedText));
            // m_noteText can hold null bytes from the fixed-length field; passing it through
            // c_str() ends the drawn text at the first one.
            dc->DrawText(std::string(m_noteText.c_str()), &text, DT_LEFT | DT_WORDBREAK);
        }
    }
    dc->SetBkMode(oldMode);
}

BOOL CDrawRHKRelated::OnLButtonDown(UINT, int x, int y, LPARAM)
{
    const int hit = HandlePageArrows(x, y);
    if (hit < 1)
        return hit == 0 ? 1 : 0;
    std::string text;
    // The result needs no check: if the text stays empty, the length test below ends the click.
    GetCellText(hit - 1, text);
    // Group headers carry a marker like the codes do, so they are recognised by their titles.
    // These must match the ones in FillFromStaticRecord.
    const bool header = text.find("股票") != std::string::npos || text.find("认沽证") != std::string::npos ||
                        text.find("认购证") != std::string::npos;
    if (header || text.size() <= 3)
        return 0;
    const StockCodeInfo* found = GetStockByCodeText(text.substr(2).c_str(), 0, 0x11, true);
    CWnd* main = AfxGetMainWnd();
    if (!found || !main)
        return 0;
    DragDataRecord& record = drawrhktable::RelatedDragRecord();
    // The record is reused for every click, so the previous contents are cleared before the stock
    // is set.
    record.Clear();
    record.stock = found->code;
    main->PostMessage(g_msgCompileDragData, drawrhktable::kOpenSecurity, reinterpret_cast<LPARAM>(&record));
    return 0;
}
