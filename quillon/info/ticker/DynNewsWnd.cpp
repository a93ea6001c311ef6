/*
 * Draws a ticker's items once into an off-screen strip and scrolls by copying a moving part of it
 * to the window. The settings flags choose the sources: RebuildItems collects the items, then
 * LayoutItems places them and renders the strip, in that order after a source changes. Timer ticks
 * and drags just move the offset; the strip is a ring whose end joins its start. Incoming answers
 * either redraw single quote items in the strip or lead to a rebuild. The settings record, font,
 * columns and running state are shared by the tickers of the process.
 */
#include "DynNewsWnd.h"

#include "TickerLinks.h"
#include "TickerQuotes.h"
#include "TickerResources.h"
#include "TickerScroll.h"

#include <DlgKxInfoDataBrowse.h>
#include <ExeIcon.h>

#include <InfoPath.h>
#include <TextTools.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Picture.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/Time.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cstring>
#include <memory>

BEGIN_MESSAGE_MAP(CDynNewsWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
    ON_COMMAND(CDynNewsWnd::kOperationButtonId, &CDynNewsWnd::OnOperationButton)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDynNewsWnd::OnCommData)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDynNewsWnd::OnCompileData)
END_MESSAGE_MAP()

namespace {

constexpr int32_t kTickerStripTail = 20;  // blank after the last item
constexpr int32_t kTickerTitleStrip = 20;
constexpr int32_t kTickerButtonWidth = 18;
constexpr int kTickerMinFloatingWidth = 300;
constexpr UINT kTickerOperationBitmap = 10105;
constexpr DWORD kTickerDragOpensBelowMs = 100;  // a shorter drag still opens
constexpr int32_t kTickerIconSize = 16;
constexpr int32_t kTickerColumnLetters = 10;  // a quote column is 10 widths of "A"
constexpr int32_t kTickerChangeField = 10050;
constexpr const char* kAnnouncementsFile = "当前实时公告.fav";
constexpr const char* kAnnouncementsTitle = "当前实时公告";
constexpr int32_t kAnnouncementsFocusMode = 45;
constexpr uint16_t kAnnouncementAnswerType = 0x0502;
constexpr uint32_t kAnnouncementRequester = 0x0502;
constexpr int kIntradayInfoKind = 96;
constexpr uint16_t kConfigFileAnswerType = 0x0505;
constexpr uint16_t kPushedCompactType = 0x0A02;
// Byte offset of the file name in a config file answer; the answer must be longer than this before
// the name is read.
constexpr size_t kConfigFileNameAt = 224;
// The wParam codes that OnCompileData answers; what lParam points to differs from code to code.
constexpr WPARAM kTickerMenuCode = 1;
constexpr WPARAM kTickerBlockChosenCode = 2;
constexpr WPARAM kTickerPushRequestCode = 3;
constexpr WPARAM kTickerStockListCode = 7;

CWnd*& TickerMainWnd()
{
    static CWnd* main = nullptr;
    return main;
}

// Owns the windows made by CreateDynNewsWnd: clearing the list runs their destructors, which
// destroy the windows.
std::vector<std::unique_ptr<CDynNewsWnd>>& TickerList()
{
    static std::vector<std::unique_ptr<CDynNewsWnd>> list;
    return list;
}

std::unique_ptr<CFont>& TickerFont()
{
    static std::unique_ptr<CFont> font;
    return font;
}

bool& TickerSharedStateBuilt()
{
    static bool built = false;
    return built;
}

// The first construction builds the font and the columns from the record;
// later ones keep them.
void BuildTickerSharedState()
{
    DynNewsSetting& setting = GetDynNewsSetting();
    if (TickerSharedStateBuilt())
        return;
    TickerSharedStateBuilt() = true;
    // The defaults must be in the text before it is parsed, or a record without columns would give
    // an empty column list.
    EnsureDefaultTickerColumns(setting);
    GetDynNewsColumns() = ParseTickerColumns(setting.columnText, sizeof setting.columnText);
    SetDynNewsFont(setting.font);
}

// Red for a rise, green for a fall, the text colour otherwise.
COLORREF TickerValueColour(const TickerItem& item, COLORREF textColour)
{
    const std::string& change = item.Value(kTickerChangeField);
    // Text that does not begin with a number, empty text included, reads as 0 and so ends in the
    // text colour.
    const double value = std::atof(change.c_str());
    if (value > 0)
        return RGB(255, 0, 0);
    if (value < 0)
        return RGB(0, 230, 0);
    return textColour;
}

// A small clean square per image kind stands for the item's icon.
COLORREF TickerIconColour(int32_t imageIndex)
{
    switch (imageIndex) {
    case kTickerQuoteImage: return RGB(255, 200, 0);
    case kTickerNewsImage: return RGB(80, 160, 255);
    case kTickerAnnouncementImage: return RGB(255, 110, 60);
    default: return RGB(160, 160, 160);
    }
}

}  // namespace

// The hooks through which the host opens links and stocks, paints the title and hears of windows
// coming and going. Each is tested before it is called here, so a host may leave some unset.
TickerServices& GetTickerServices()
{
    static TickerServices services;
    return services;
}

std::string GetAnnouncementsPath() { return GetFavoritesPath(kCommentaryKeyName) + kAnnouncementsFile; }

std::vector<InfoMarkRecord> LoadAnnouncements() { return LoadRecordFile520(GetAnnouncementsPath()); }

// Opens the stored announcement list with the given record selected. When the file yields no
// records, the given one becomes the whole list. A record that is not in a non-empty list opens
// that list with nothing selected.
void OpenAnnouncement(const InfoMarkRecord& record)
{
    CWnd* main = GetDynNewsMainWnd();
    if (!main)
        return;
    std::vector<InfoMarkRecord> records = LoadAnnouncements();
    const InfoMarkRecord* current = nullptr;
    if (records.empty()) {
        records.push_back(record);
        // Taken after the push, because adding to the vector may move its elements.
        current = &records.front();
    } else {
        const auto found = std::find_if(records.begin(), records.end(), [&](const InfoMarkRecord& stored) {
            // Records have no identity of their own here, so two are the same when all their bytes
            // agree.
            return std::memcmp(&stored, &record, sizeof record) == 0;
        });
        current = found != records.end() ? &*found : nullptr;
    }
    InfoListRequest request;
    request.itemToSelect = current;
    request.title = kAnnouncementsTitle;
    request.part2 = kAnnouncementsTitle;
    // The request holds bare pointers into the local vector, which lives until this function
    // returns.
    request.favorites = records.data();
    request.favoriteCount = int32_t(records.size());
    request.flag = kAnnouncementsFocusMode;
    ShowInfoMineBrowser(main, request);
}

// Writes the records' raw bytes one after another, so the file depends on the layout of
// InfoMarkRecord. An empty list gives an empty file.
bool SaveAnnouncements(const std::vector<InfoMarkRecord>& records)
{
    const std::string_view bytes(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(InfoMarkRecord));
    return kx::ReplaceFileAtomically(GetAnnouncementsPath(), bytes);
}

// One flag for the whole process: ScrollTick clears it while the pointer rests on an item and sets
// it again otherwise.
bool& DynNewsRunning()
{
    static bool running = true;
    return running;
}

CFont* GetDynNewsFont() { return TickerFont().get(); }

// The old font goes first, so a pointer from GetDynNewsFont must not be kept across this call. If
// the new font cannot be made, none is left, and drawing falls back to the font the device context
// already has.
bool SetDynNewsFont(const LOGFONT& font)
{
    TickerFont().reset();
    auto made = std::make_unique<CFont>();
    if (!made->CreateFontIndirect(&font))
        return false;
    TickerFont() = std::move(made);
    return true;
}

// The first column stands for the name, which is drawn from the item's title; the later ids are
// looked up as quote values.
std::vector<int32_t>& GetDynNewsColumns()
{
    static std::vector<int32_t> columns;
    return columns;
}

// Each new ticker reads the profile into the shared record again, and the scroll step is then set
// to 3 whatever was stored. The font and columns are built after the load because they come from
// the record.
CDynNewsWnd::CDynNewsWnd() : m_windowIcon(KxLoadIconResource(kProgramIconGroupId))
{
    DynNewsSetting& setting = GetDynNewsSetting();
    LoadDynNewsSetting(setting);
    setting.scrollStep = 3;
    BuildTickerSharedState();
}

CDynNewsWnd::~CDynNewsWnd()
{
    // Destroyed here, while the members still exist, because OnDestroy uses the button, the timer
    // id and the held announcements.
    if (m_hWnd)
        DestroyWindow();
}

// The dock parent is remembered even when the window starts floating, since a floating window is
// created without any parent.
BOOL CDynNewsWnd::Create(CWnd* parent, const RECT& rect, UINT id)
{
    if (parent)
        m_dockParent = parent;
    if (IsFloating())
        return CreateFloating(rect);
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CDynNewsWnd::CreateFloating(const RECT& rect)
{
    return CreateEx(WS_EX_TOPMOST, nullptr, "", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, rect, nullptr, 0);
}

int CDynNewsWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (GetTickerServices().windowMade)
        GetTickerServices().windowMade(m_hWnd);
    RegisterTickerResources();
    m_operationButton = std::make_unique<CQuorButton>();
    m_operationButton->m_nBorderStyle = kButtonFlat;
    if (m_operationButton->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this,
                                  CDynNewsWnd::kOperationButtonId)) {
        m_operationButton->SetBitmapIDs(kTickerOperationBitmap, 0);
        m_operationButton->SetTooltipText("操作");
    } else {
        // A ticker works without its button: the null pointer makes OnSize and
        // PlaceOperationButton pass over it.
        m_operationButton.reset();
    }
    // Only collects the items. Their places depend on the view rectangle, which OnSize sets before
    // it calls LayoutItems.
    RebuildItems();
    ResetTimer(true);
    return 0;
}

void CDynNewsWnd::OnDestroy()
{
    // The timer stops first so that no tick reaches a window being taken apart. The base class
    // comes last because the steps before it still need the window handle.
    ResetTimer(false);
    if (m_operationButton && m_operationButton->m_hWnd)
        m_operationButton->DestroyWindow();
    m_operationButton.reset();
    // Held announcements go back to their file.
    if (!m_announcements.empty())
        SaveAnnouncements(m_announcements);
    if (GetTickerServices().windowGone)
        GetTickerServices().windowGone(m_hWnd);
    CWnd::OnDestroy();
}

bool CDynNewsWnd::MultiLine() const { return (GetDynNewsSetting().flags & kTickerMultiLine) != 0; }

// Replaces the items in the order news, quotes, announcements. The new items have no rectangles
// yet and the strip still shows the old ones, so a caller must follow with LayoutItems once the
// view is known.
void CDynNewsWnd::RebuildItems()
{
    const DynNewsSetting& setting = GetDynNewsSetting();
    m_items.clear();
    if (setting.flags & kTickerNewsSource)
        LoadNewsItems(GetNewsFilePath(), m_items);
    if (setting.flags & kTickerBlockSource)
        LoadBlockItems();
    else
        m_stocks.clear();
    if (setting.flags & kTickerAnnouncementSource) {
        // Held announcements win over the file, which is read just when none are held.
        if (m_announcements.empty())
            m_announcements = LoadAnnouncements();
        for (const InfoMarkRecord& record : m_announcements) {
            auto item = std::make_unique<TickerItem>();
            item->title = record.record.Title();
            item->link = record.record.FileName();
            // Points into m_announcements, so replacing or growing that vector calls for another
            // rebuild before an item is used.
            item->data = &record;
            item->imageIndex = kTickerAnnouncementImage;
            item->kind = kTickerAnnouncementKind;
            m_items.push_back(std::move(item));
        }
    }
}

void CDynNewsWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (IsFloating() && KeepFloatingSize())
        return;  // resized again: the next size message lays out
    // Asked before m_rcView changes, because the hit test needs the view and layout the user was
    // looking at.
    const int keep = GetMiddleItem();
    const CRect client(0, 0, cx, cy);
    m_rcView = client;
    // Floating: room for the title strip above several lines; otherwise the
    // operation button stands at the right end.
    if (IsFloating() && MultiLine())
        m_rcView.top += kTickerTitleStrip;
    else if (IsFloating() || m_operationButton)
        m_rcView.right -= kTickerButtonWidth;
    // Works from the full client area, since m_rcView has already given up the button's room. A
    // docked client 400 wide leaves a view of 382 and a button from 382 to 400.
    PlaceOperationButton(client);
    LayoutItems(keep);
}

// News items carry no data pointer and announcements have their own kind, so what remains are the
// stocks of the block.
bool CDynNewsWnd::IsQuoteItem(const TickerItem& item) { return item.data && item.kind != kTickerAnnouncementKind; }

// Expects the ticker font to be selected in the device context already. With 7 columns and an "A"
// 8 pixels wide, a cell is 80 wide and a quote item with an icon measures 7 * 80 + 1 + 16 = 577.
CSize CDynNewsWnd::MeasureItem(CDC& dc, const TickerItem& item) const
{
    // A quote item is one cell of 10 widths of "A" per column, the name first.
    const int32_t cell = kTickerColumnLetters * dc.GetTextExtent("A").cx;
    const int32_t icon = item.imageIndex >= 0 ? kTickerIconSize : 0;
    if (IsQuoteItem(item)) {
        const int32_t width = int32_t(GetDynNewsColumns().size()) * cell + 1 + icon;
        return CSize(width, MultiLine() ? dc.GetTextExtent("A").cy : m_rcView.Height());
    }
    if (!MultiLine())
        return CSize(dc.GetTextExtent(item.title).cx + 1 + icon, m_rcView.Height());
    // At least 1 wide, so that a view narrower than the icon still gives the text measurement a
    // valid width.
    CRect text(0, 0, std::max<int32_t>(m_rcView.Width() - icon - 1, 1), 0);
    dc.DrawText(item.title, &text, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    return CSize(m_rcView.Width(), std::max<int32_t>(text.Height(), kTickerIconSize));
}

// Gives -1 when the middle falls on a gap, on the blank tail or in an empty view; LayoutItems then
// starts from offset 0.
int CDynNewsWnd::GetMiddleItem() const
{
    return HitTest(CPoint((m_rcView.left + m_rcView.right) / 2, (m_rcView.top + m_rcView.bottom) / 2));
}

// Places the items one after another along the scroll direction. On a single line, widths 100 and
// 50 with a gap of 5 give 0 to 100 and 105 to 155, and the extent is 160 plus the tail of 20, so
// 180. Keeping item 0 sets the offset to 105.
void CDynNewsWnd::LayoutItems(int keep)
{
    if (!m_hWnd || m_rcView.IsRectEmpty())
        return;
    CClientDC windowDc(this);
    CFont* oldFont = GetDynNewsFont() ? windowDc.SelectObject(GetDynNewsFont()) : nullptr;
    const int32_t gap = GetDynNewsSetting().itemGap;
    int32_t position = 0;
    m_offset = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        TickerItem& item = *m_items[i];
        const CSize size = MeasureItem(windowDc, item);
        item.rect = MultiLine() ? CRect(0, position, size.cx, position + size.cy)
                                : CRect(position, 0, position + size.cx, size.cy);
        position += (MultiLine() ? size.cy : size.cx) + gap;
        if (i + 1 == m_items.size())
            position += kTickerStripTail;
        // The kept item ends where the view starts.
        if (int(i) == keep)
            m_offset = position;
    }
    m_textOffset = int16_t(std::max<int32_t>((m_rcView.Height() - windowDc.GetTextExtent("A").cy) / 2, 0));
    if (oldFont)
        windowDc.SelectObject(oldFont);
    // Never below 1, because dragging takes a remainder by the extent.
    m_extent = std::max<int32_t>(m_items.empty() ? kTickerStripTail : position, 1);
    // Needs the new rectangles and the extent, so it comes after both.
    RenderStrip();
    Invalidate();
}

// Draws the complete strip once, so that scrolling needs no text output, just copying.
void CDynNewsWnd::RenderStrip()
{
    CClientDC windowDc(this);
    m_stripSize = MultiLine() ? CSize(m_rcView.Width(), m_extent) : CSize(m_extent, m_rcView.Height());
    m_strip.DeleteObject();
    // Made from the window's device context: a fresh memory context holds a monochrome bitmap, and
    // one compatible with it would lose the colours.
    m_strip.CreateCompatibleBitmap(&windowDc, std::max<int32_t>(m_stripSize.cx, 1), std::max<int32_t>(m_stripSize.cy, 1));
    CDC stripDc;
    stripDc.CreateCompatibleDC(&windowDc);
    CBitmap* oldBitmap = stripDc.SelectObject(&m_strip);
    CFont* oldFont = GetDynNewsFont() ? stripDc.SelectObject(GetDynNewsFont()) : nullptr;
    stripDc.FillSolidRect(0, 0, m_stripSize.cx, m_stripSize.cy, GetDynNewsSetting().backColor);
    stripDc.SetBkMode(TRANSPARENT);
    for (const auto& item : m_items)
        DrawItemInto(stripDc, *item);
    if (oldFont)
        stripDc.SelectObject(oldFont);
    // The bitmap must leave this context, since a bitmap can be selected into one context at a
    // time and OnPaint selects it next.
    stripDc.SelectObject(oldBitmap);
}

// Draws at the item's strip coordinates and does not clear the background, which the caller must
// have filled.
void CDynNewsWnd::DrawItemInto(CDC& dc, const TickerItem& item) const
{
    const DynNewsSetting& setting = GetDynNewsSetting();
    CRect rect = item.rect;
    if (item.imageIndex >= 0) {
        const int32_t iconTop = (rect.top + rect.bottom - kTickerIconSize) / 2;
        // The 16 pixel box keeps a margin of 3, leaving a square of 10. In an item from 0 to 26
        // the box starts at 5 and the square covers 8 to 18.
        dc.FillSolidRect(rect.left + 3, iconTop + 3, kTickerIconSize - 6, kTickerIconSize - 6,
                         TickerIconColour(item.imageIndex));
        rect.left += kTickerIconSize;
    }
    rect.left += 1;
    dc.SetTextColor(setting.textColor);
    if (!IsQuoteItem(item)) {
        const UINT format = MultiLine() ? DT_WORDBREAK | DT_NOPREFIX : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        dc.DrawText(item.title, &rect, format | UINT(item.textFormat));
        return;
    }
    // Equal cells: the name left-aligned, then each value right-aligned in
    // the colour of the change.
    const std::vector<int32_t>& columns = GetDynNewsColumns();
    // Undoes the sum in MeasureItem: of 577, icon and margin take 17, and 560 / 7 gives the cell
    // of 80 again. Without columns the name gets the whole width, which also avoids dividing by
    // zero.
    const int32_t cell = columns.empty() ? rect.Width() : rect.Width() / int32_t(columns.size());
    CRect cellRect(rect.left, rect.top, rect.left + cell, rect.bottom);
    dc.DrawText(item.title, &cellRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const COLORREF valueColour = TickerValueColour(item, setting.textColor);
    for (size_t i = 1; i < columns.size(); ++i) {
        cellRect.OffsetRect(cell, 0);
        dc.SetTextColor(valueColour);
        dc.DrawText(item.Value(columns[i]), &cellRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
}

// OnPaint fills the view itself; erasing before it would make the moving text flicker.
BOOL CDynNewsWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CDynNewsWnd::OnPaint()
{
    CPaintDC dc(this);
    const COLORREF back = GetDynNewsSetting().backColor;
    dc.FillSolidRect(&m_rcView, back);
    if (!m_strip.GetSafeHandle())
        return;
    CDC stripDc;
    stripDc.CreateCompatibleDC(&dc);
    CBitmap* oldBitmap = stripDc.SelectObject(&m_strip);
    const bool multi = MultiLine();
    // The view can run past the strip's end and go on at its start, so it is copied in up to two
    // pieces. A piece without length is skipped.
    const TickerSlices slices = TickerViewSlices(m_offset, m_extent, multi ? m_rcView.Height() : m_rcView.Width());
    for (const TickerSlice& slice : {slices.first, slices.second}) {
        if (slice.length <= 0)
            continue;
        if (multi)
            dc.BitBlt(m_rcView.left, m_rcView.top + slice.target, m_rcView.Width(), slice.length, &stripDc, 0,
                      slice.source, SRCCOPY);
        else
            dc.BitBlt(m_rcView.left + slice.target, m_rcView.top, slice.length, m_rcView.Height(), &stripDc,
                      slice.source, 0, SRCCOPY);
    }
    stripDc.SelectObject(oldBitmap);
    if (IsFloating() && multi)
        PaintTitleStrip(dc);
    // Drawn after the strip, so the text passes beneath the icon. The icon lies in the corner that
    // OnGrip takes as the handle for moving the window.
    if (IsFloating() && !multi && m_windowIcon)
        dc.DrawState(m_rcView.TopLeft(), CSize(kTickerIconSize, kTickerIconSize), m_windowIcon, DST_ICON | DSS_NORMAL);
}

// The strip lies above m_rcView, outside the scrolled area, and its right end is left to the
// button. Without a paintTitle hook the plain face remains.
void CDynNewsWnd::PaintTitleStrip(CDC& dc)
{
    const TickerServices& services = GetTickerServices();
    CRect strip(m_rcView.left, m_rcView.top - kTickerTitleStrip, m_rcView.right, m_rcView.top);
    dc.FillSolidRect(&strip, GetDynNewsSetting().backColor);
    CRect face(strip.left, strip.top, m_rcView.right - 16, strip.bottom);
    dc.FillSolidRect(&face, ::GetSysColor(COLOR_BTNFACE));
    if (!services.paintTitle)
        return;
    CRect text(strip.left, strip.top, m_rcView.right - 17, strip.bottom);
    services.paintTitle(&dc, &text);
}

// Floating with several lines, the button stays within the title strip; floating with one line, it
// takes the full height. Docked, it is inset: in a client of 400 by 26 it covers 382 to 400 across
// and 3 to 20 down.
void CDynNewsWnd::PlaceOperationButton(const CRect& client)
{
    if (!m_operationButton || !m_operationButton->m_hWnd)
        return;
    CRect place(client.right - kTickerButtonWidth, client.top, client.right, client.bottom);
    if (IsFloating() && MultiLine())
        place.bottom = client.top + kTickerTitleStrip;
    else if (!IsFloating())
        place = CRect(place.left, client.top + 3, place.right, client.bottom - 6);
    m_operationButton->MoveWindow(&place);
    m_operationButton->ShowWindow(SW_SHOW);
}

// Returns true when it had to resize the window. One line fixes the client height to the line
// height, while several lines just set a minimum. With a frame of 14 and a line of 20, a
// single-line window of 200 by 60 becomes 300 by 34. Once the size fits it returns false, which
// ends the round of size messages.
bool CDynNewsWnd::KeepFloatingSize()
{
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    const int line = LineHeight();
    const int frameHeight = window.Height() - client.Height();
    const int wantedClient = MultiLine() ? std::max<int>(client.Height(), line) : line;
    const int wantedWidth = std::max<int>(window.Width(), kTickerMinFloatingWidth);
    const int wantedHeight = wantedClient + frameHeight;
    if (wantedWidth == window.Width() && wantedHeight == window.Height())
        return false;
    SetWindowPos(nullptr, 0, 0, wantedWidth, wantedHeight, SWP_NOMOVE | SWP_NOZORDER);
    return true;
}

void CDynNewsWnd::OnMove(int x, int y)
{
    CWnd::OnMove(x, y);
    // A docked position must not overwrite the remembered floating place, from which
    // CreateDynNewsWnd takes its rectangle.
    if (!IsFloating())
        return;
    CRect window;
    GetWindowRect(&window);
    GetDynNewsSetting().SetFloatingRect(window);
}

// Maps a distance from the view's start to a place on the ring. With extent 180 and offset 150,
// the first 30 pixels show the strip's end: 20 maps to 170, and 50 maps to 20.
int32_t CDynNewsWnd::StripPosition(int32_t viewPosition) const
{
    const int32_t first = m_extent - m_offset;
    return viewPosition < first ? m_offset + viewPosition : viewPosition - first;
}

// Takes client coordinates and returns the item's index, or -1 outside the view and between items.
int CDynNewsWnd::HitTest(CPoint point) const
{
    if (!m_rcView.PtInRect(point))
        return -1;
    const bool multi = MultiLine();
    const int32_t along = StripPosition(multi ? point.y - m_rcView.top : point.x - m_rcView.left);
    const int32_t across = multi ? point.x - m_rcView.left : point.y - m_rcView.top;
    // Happens when the view is longer than the strip: past one full round there is nothing to hit.
    if (along >= m_extent)
        return -1;
    const CPoint stripPoint = multi ? CPoint(across, along) : CPoint(along, across);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (CRect(m_items[i]->rect).PtInRect(stripPoint))
            return int(i);
    return -1;
}

// Returns 0 when nothing was there to open or the needed hook is unset. Links starting with "#"
// return what their own handler returns.
int CDynNewsWnd::OpenItem(int index)
{
    if (index < 0 || size_t(index) >= m_items.size())
        return 0;
    const TickerItem& item = *m_items[size_t(index)];
    const TickerServices& services = GetTickerServices();
    // Comes before the general data test, because announcements and stocks share the data pointer
    // but point to different types.
    if (item.kind == kTickerAnnouncementKind && item.data) {
        OpenAnnouncement(*static_cast<const InfoMarkRecord*>(item.data));
        return 1;
    }
    if (item.data) {
        if (!services.openStock)
            return 0;
        services.openStock(item.data);
        return 1;
    }
    if (item.link.empty())
        return 0;
    if (item.link.front() == '#')
        return RunTickerHookLink(item.link);
    if (!services.openLink)
        return 0;
    services.openLink(item.link.substr(0, 255));
    return 1;
}

// Stops a running timer before starting another, so a ticker has at most one. With restart false
// or an interval of 0 it stays stopped, and m_timerId is then 0, which other methods read as not
// scrolling.
void CDynNewsWnd::ResetTimer(bool restart)
{
    if (m_timerId) {
        KillTimer(m_timerId);
        m_timerId = 0;
    }
    const int32_t interval = GetDynNewsSetting().interval;
    // The object's address serves as the id that OnTimer compares, so timers of other origin go to
    // the base class.
    if (restart && interval > 0 && m_hWnd)
        m_timerId = SetTimer(reinterpret_cast<UINT_PTR>(this), UINT(interval));
}

void CDynNewsWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != reinterpret_cast<UINT_PTR>(this)) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    if (!IsWindowVisible())
        return;
    CPoint pointer;
    ::GetCursorPos(&pointer);
    ScrollTick(pointer);
}

// The flag left by the last tick decides whether this one moves. The pointer's place, tested
// against the new offset, then sets the flag for the next tick.
void CDynNewsWnd::ScrollTick(CPoint screenPointer)
{
    const DynNewsSetting& setting = GetDynNewsSetting();
    bool& running = DynNewsRunning();
    if (running)
        m_offset = AdvanceTickerOffset(m_offset, m_extent, setting.scrollStep, setting.direction);
    CPoint client = screenPointer;
    ScreenToClient(&client);
    if (m_rcView.PtInRect(client)) {
        const bool onItem = HitTest(client) >= 0;
        ::SetCursor(KxLoadStandardCursor(onItem ? IDC_HAND : IDC_ARROW));
        running = !onItem;
        if (!running)
            return;
    } else {
        running = true;
    }
    Invalidate();
}

int32_t CDynNewsWnd::Along(CPoint point) const { return MultiLine() ? point.y : point.x; }

// A floating window has no caption, so part of its client area serves to move it: the title strip
// without its right end, or a corner of 30 by 30 with a single line.
bool CDynNewsWnd::OnGrip(CPoint point) const
{
    if (!IsFloating())
        return false;
    CRect client;
    GetClientRect(&client);
    const CRect grip = MultiLine() ? CRect(client.left, client.top, client.right - 17, client.top + kTickerTitleStrip)
                                   : CRect(client.left, client.top, client.left + 30, client.top + 30);
    return grip.PtInRect(point) != FALSE;
}

void CDynNewsWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_tracking.active) {
        // The strip follows the pointer while only the left button is down.
        m_tracking.moved = true;
        m_tracking.lastDistance = Along(point) - m_tracking.pressAlong;
        if (GetDynNewsSetting().dragEnabled && nFlags == MK_LBUTTON && m_extent != 0) {
            // The double remainder keeps the offset from 0 to extent - 1 even for negative values.
            // With anchor 60, pointer 100 and extent 180, -40 becomes 140.
            m_offset = ((m_tracking.anchor - Along(point)) % m_extent + m_extent) % m_extent;
            m_tracking.dragged = true;
            Invalidate();
        }
        return;
    }
    if (OnGrip(point)) {
        ::SetCursor(KxLoadStandardCursor(IDC_SIZEALL));
        return;
    }
    const int32_t viewLength = MultiLine() ? m_rcView.bottom : m_rcView.right;
    // The cursor is otherwise chosen by ScrollTick, so without a timer it has to be set here.
    if ((viewLength >= m_extent || !m_timerId) && m_rcView.PtInRect(point))
        ::SetCursor(KxLoadStandardCursor(HitTest(point) >= 0 ? IDC_HAND : IDC_ARROW));
    CWnd::OnMouseMove(nFlags, point);
}

void CDynNewsWnd::OnLButtonDown(UINT, CPoint point)
{
    if (OnGrip(point)) {
        // Lets the system move the window as if its caption had been pressed; the system's move
        // loop needs the capture free.
        ReleaseCapture();
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return;
    }
    m_tracking = {};
    m_tracking.active = true;
    m_tracking.pressTick = ::GetTickCount();
    m_tracking.pressAlong = Along(point);
    // Must be noted before ResetTimer clears the id, since EndTracking restarts the timer just
    // when it was running.
    m_tracking.timerWasRunning = m_timerId != 0;
    if (GetDynNewsSetting().dragEnabled) {
        // Scrolling on would pull the strip away from the pointer during a drag.
        ResetTimer(false);
        const int32_t viewLength = MultiLine() ? m_rcView.bottom : m_rcView.right;
        // The sum of pointer and offset stays constant while dragging. Pressed at 50 with offset
        // 10 the anchor is 60, and moving to 30 gives offset 30.
        m_tracking.anchor = m_extent > viewLength ? Along(point) + m_offset : 0;
        Invalidate();
    }
    // Escape ends the press: the keys come here while it lasts.
    SetFocus();
    // With the capture the button release arrives here even when the pointer has left the window.
    SetCapture();
}

void CDynNewsWnd::OnLButtonUp(UINT, CPoint point)
{
    // A release without a press of its own, such as after Escape or a right click, opens nothing.
    if (!m_tracking.active)
        return;
    bool open = true;
    // In double-click mode the first click arms, the next opens.
    if (!GetDynNewsSetting().singleClickOpens && !m_clickArmed) {
        m_clickArmed = true;
        open = false;
    } else {
        m_clickArmed = false;
        // A drag of 80 ms still opens the item and one of 250 ms does not. A press without
        // dragging opens however long it lasts.
        const bool longDrag = m_tracking.dragged && GetDynNewsSetting().dragEnabled &&
                              ::GetTickCount() - m_tracking.pressTick >= kTickerDragOpensBelowMs;
        open = !longDrag;
    }
    // Ends the press before opening, so the capture is free and the timer is back when another
    // window appears. The drag state is cleared here and had to be read above.
    EndTracking();
    if (open)
        OpenItem(HitTest(point));
}

void CDynNewsWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (m_tracking.active)
        EndTracking();
    else
        CWnd::OnRButtonUp(nFlags, point);
}

// While the button is down, keys are swallowed and Escape cancels the press.
void CDynNewsWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_tracking.active) {
        if (nChar == VK_ESCAPE)
            EndTracking();
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDynNewsWnd::EndTracking()
{
    // Copied because the state is cleared before the capture goes; whatever that release sets off
    // then finds no press in progress.
    const Tracking ended = m_tracking;
    m_tracking = {};
    ReleaseCapture();
    if (ended.timerWasRunning)
        ResetTimer(true);
    if (ended.moved) {
        // Scrolling goes on the way the pointer went: moving right or down shrinks the offset,
        // which is the backward direction. A distance of 0 counts as backward on a single line and
        // as forward with several.
        const bool forward = MultiLine() ? ended.lastDistance > 0 : ended.lastDistance >= 0;
        GetDynNewsSetting().direction = forward ? kTickerScrollBackward : kTickerScrollForward;
    }
}

CWnd* GetDynNewsMainWnd() { return TickerMainWnd(); }

CDynNewsWnd* CreateDynNewsWnd(CWnd* parent, CWnd* mainWnd)
{
    // Set before the window exists, because its creation already loads the block items and asks
    // the main window for the stocks.
    if (mainWnd)
        TickerMainWnd() = mainWnd;
    // The constructor loads the profile, so the floating rectangle below is read after it.
    auto ticker = std::make_unique<CDynNewsWnd>();
    // A docked ticker takes its place when its parent lays it out; it never
    // starts over the parent's whole area.
    CRect rect = GetDynNewsSetting().FloatingRect();
    if (rect.IsRectEmpty())
        rect = CRect(0, 0, 300, 26);
    if (!ticker->Create(parent, rect, 0))
        return nullptr;
    TickerList().push_back(std::move(ticker));
    // The list keeps ownership; the returned pointer is good until DestroyDynNewsWnds.
    return TickerList().back().get();
}

void DestroyDynNewsWnds()
{
    if (TickerList().empty())
        return;
    // Saves once for all tickers, as they share the record. With no ticker left nothing is
    // written, so a second call has no effect.
    SaveDynNewsSetting(GetDynNewsSetting(), GetDynNewsColumns());
    TickerList().clear();
}

void RefreshDynNewsWnds()
{
    for (const auto& ticker : TickerList()) {
        ticker->RebuildItems();
        ticker->LayoutItems();
    }
    // The stock set may have changed with the rebuild.
    if (!TickerList().empty() && TickerMainWnd())
        TickerMainWnd()->SendMessage(g_msgCompileData, kTickerStockSetChangedCode, 0);
}

void ResetDynNewsTimers(bool restart)
{
    for (const auto& ticker : TickerList())
        ticker->ResetTimer(restart);
}

void CDynNewsWnd::LoadBlockItems()
{
    CWnd* main = TickerMainWnd();
    if (!main)
        return;
    // The name may fill all 32 bytes without a NUL.
    const std::string blockName(GetDynNewsSetting().blockName, strnlen(GetDynNewsSetting().blockName, 32));
    m_stocks.clear();
    TickerBlockQuery query{blockName, &m_stocks};
    // Sent rather than posted: the query lies on the stack and the stocks are needed as soon as
    // the call returns.
    main->SendMessage(g_msgCompileData, kTickerBlockQueryCode, reinterpret_cast<LPARAM>(&query));
    for (const StockCodeInfo* stock : m_stocks) {
        // Null entries get no item but stay in m_stocks, so its other readers test for null too.
        if (!stock)
            continue;
        auto item = std::make_unique<TickerItem>();
        item->title = stock->GetName();
        item->data = stock;
        item->imageIndex = kTickerQuoteImage;
        m_items.push_back(std::move(item));
    }
}

// Repaints given items in the existing strip at the places of the last layout. No new layout is
// needed, as a quote item's size depends on the column count and not on its values. Showing the
// result is left to the caller or the next tick.
void CDynNewsWnd::RedrawItems(const std::vector<TickerItem*>& items)
{
    if (items.empty() || !m_strip.GetSafeHandle())
        return;
    CClientDC windowDc(this);
    CDC stripDc;
    stripDc.CreateCompatibleDC(&windowDc);
    CBitmap* oldBitmap = stripDc.SelectObject(&m_strip);
    CFont* oldFont = GetDynNewsFont() ? stripDc.SelectObject(GetDynNewsFont()) : nullptr;
    stripDc.SetBkMode(TRANSPARENT);
    for (const TickerItem* item : items) {
        // Text is drawn transparently, so the old value must be painted over first.
        stripDc.FillSolidRect(&item->rect, GetDynNewsSetting().backColor);
        DrawItemInto(stripDc, *item);
    }
    if (oldFont)
        stripDc.SelectObject(oldFont);
    stripDc.SelectObject(oldBitmap);
}

// Turns the parsed entries into storable records, newest first. Entries with equal keys keep the
// order in which they came.
std::vector<InfoMarkRecord> MakeAnnouncementRecords(const InfoRecordList& entries, const uint8_t* answer,
                                                    size_t length)
{
    std::vector<const InfoRecord*> newest;
    for (const auto& entry : entries)
        newest.push_back(entry.get());
    // Date 7 with second key 5 gives 7000005. The product is formed in 64 bits because a date from
    // 2148 upward would overflow 32 bits.
    const auto key = [](const InfoRecord* r) { return int64_t(r->Date()) * 1000000 + r->SecondKey(); };
    std::stable_sort(newest.begin(), newest.end(), [&](const InfoRecord* a, const InfoRecord* b) { return key(a) > key(b); });
    // Cut before the entries with a zero byte 11 are dropped, so fewer than the limit may remain.
    newest.resize(std::min(newest.size(), kMaxTickerAnnouncements));
    std::vector<InfoMarkRecord> records;
    for (const InfoRecord* entry : newest) {
        if (entry->bytes[11] == 0)
            continue;
        // Zeroed first, so code and key stay zero where the answer is too short to supply them.
        InfoMarkRecord record{};
        record.record = *entry;
        if (length >= 16)
            std::memcpy(&record.code, answer + 8, sizeof record.code);
        if (length > 32)
            std::memcpy(record.key, answer + 32, std::min(sizeof record.key, length - 32));
        records.push_back(record);
    }
    return records;
}

void CDynNewsWnd::TakeAnnouncements(const CommNotify* notify)
{
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    const size_t length = size_t(std::max(notify->totalLength, 0));
    // The length is tested first, as the requester takes bytes 4 to 7. Answers to other requesters
    // are ignored.
    if (length < 8 || kx::ReadAt<uint32_t>(answer, 4) != kAnnouncementRequester ||
        !(GetDynNewsSetting().flags & kTickerAnnouncementSource))
        return;
    InfoRecordList entries;
    if (!OnInfoPathAnswer(kIntradayInfoKind, notify, &entries, nullptr))
        return;
    // From here the old announcement items point to records that are gone, until RebuildItems
    // replaces them.
    m_announcements = MakeAnnouncementRecords(entries, answer, length);
    // Still shown when the file cannot be written.
    SaveAnnouncements(m_announcements);
    // Comes after saving: with an empty new list it reads the file, which should by then no longer
    // hold the old announcements.
    RebuildItems();
    LayoutItems();
}

void CDynNewsWnd::OnAnswer(uint16_t type, const CommNotify* notify)
{
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    const size_t length = size_t(std::max(notify->totalLength, 0));
    switch (type) {
    case kTickerQuoteTableType:
    case kTickerPushedQuoteType:
        RedrawItems(ApplyTickerQuoteAnswer(m_items, answer, length, GetDynNewsColumns()));
        // With a timer running the new values appear on a later tick; without one nothing else
        // would repaint them.
        if (!m_timerId)
            Invalidate();
        break;
    case kAnnouncementAnswerType: TakeAnnouncements(notify); break;
    case kPushedCompactType:
        if (IsFloating() && MultiLine()) {
            // Just the title strip is repainted, without its right end; the scrolled view is
            // untouched.
            CRect strip(m_rcView.left, m_rcView.top - kTickerTitleStrip, m_rcView.right - 16, m_rcView.top);
            InvalidateRect(&strip, FALSE);
        }
        break;
    case kConfigFileAnswerType:
        if ((GetDynNewsSetting().flags & kTickerNewsSource) && length > kConfigFileNameAt) {
            const char* name = reinterpret_cast<const char*>(answer + kConfigFileNameAt);
            // The name is bounded by the answer's end, in case it has no NUL, and only a news file
            // causes a rebuild.
            if (IsNewsFileName(std::string(name, strnlen(name, length - kConfigFileNameAt)).c_str())) {
                RebuildItems();
                LayoutItems();
            }
        }
        break;
    default: break;
    }
}

LRESULT CDynNewsWnd::OnCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // The type takes the first two bytes, so shorter answers are dropped along with unfinished
    // ones.
    if (!notify || notify->event != kEventComplete || !notify->data || notify->totalLength < 2)
        return 0;
    OnAnswer(kx::ReadAt<uint16_t>(notify->data, 0), notify);
    return 0;
}

// The low byte of indexAndLength goes into the header, and the total length comes back in the same
// variable. The buffer is allocated with new[] and belongs to the caller. Without stocks the
// result is null and the variable stays unchanged.
uint8_t* CDynNewsWnd::BuildPushRequest(uint16_t& indexAndLength) const
{
    if (m_stocks.empty())
        return nullptr;
    const size_t count = m_stocks.size();
    const size_t length = 28 + 8 * count;
    auto* request = new uint8_t[length]();
    PacketHeader header{};
    header.type = kTickerPushedQuoteType;
    header.index = uint8_t(indexAndLength & 0xFF);
    header.requester = m_hWnd.id;
    std::memcpy(request, &header, sizeof header);
    const uint16_t count16 = uint16_t(count);
    std::memcpy(request + 16, &count16, sizeof count16);
    // Stock i goes to byte 20 + 8 * i, so three stocks stand at 20, 28 and 36. A null stock leaves
    // its slot zero.
    for (size_t i = 0; i < count; ++i)
        if (m_stocks[i])
            std::memcpy(request + 20 + 8 * i, &m_stocks[i]->code, sizeof(StockCode));
    indexAndLength = uint16_t(length);
    return request;
}

LRESULT CDynNewsWnd::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case kTickerBlockChosenCode: {
        // The block manager hands over the chosen name as a std::string.
        const auto* name = reinterpret_cast<const std::string*>(lParam);
        if (!name)
            return 0;
        SetRecordText(GetDynNewsSetting().blockName, std::string_view(*name).substr(0, 32));
        RebuildItems();
        LayoutItems();
        return 0;
    }
    // Here lParam is both input and output, and the returned buffer passes to the sender.
    case kTickerPushRequestCode: {
        auto* value = reinterpret_cast<uint16_t*>(lParam);
        return value ? reinterpret_cast<LRESULT>(BuildPushRequest(*value)) : 0;
    }
    case kTickerStockListCode: {
        auto* codes = reinterpret_cast<std::vector<const StockCode*>*>(lParam);
        if (!codes)
            return 0;
        // Hands out pointers to the codes inside the stock records, not copies, so they last no
        // longer than those records.
        for (const StockCodeInfo* stock : m_stocks)
            if (stock)
                codes->push_back(&stock->code);
        return LRESULT(m_stocks.size());
    }
    case kTickerMenuCode: ShowMenu(0, 0); return 0;
    default: return 0;
    }
}
