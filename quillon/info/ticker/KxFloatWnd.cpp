/*
 * Receives pushed commentary answers, lists their records in one small window near the corner of
 * the desktop and opens an entry's page on a click. HandOverCommentaryPush finds or creates the
 * window through CommentaryWindowSlot and passes the bytes to OnCommentaryPush, which checks the
 * head and gives the parsed records to AddRecord. A list line carries its heap-allocated entry as
 * item data: drawing and clicks read it, and OnDestroy frees it. Presses on the caption zones for
 * settings and archive, and on announced entries, leave through the functions in
 * GetCommentaryServices.
 */
#include "KxFloatWnd.h"

#include "TickerResources.h"

#include <LocalDataFile.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Dc.h>
#include <kxplat/Input.h>
#include <kxplat/Picture.h>
#include <kxplat/SystemMetrics.h>
#include <kxplat/WindowDc.h>

#include <algorithm>

namespace {

constexpr int kCaptionDragHeight = 22;
constexpr int kEntryTextIndent = 2;
constexpr UINT kEntryTextFormat = DT_WORDBREAK | DT_NOPREFIX;

enum CommentaryZone : int { kZoneNone, kZoneClose, kZoneSettings, kZoneArchive };

// The entry records ride on the list lines as item data.
const CommentaryEntry* LineEntry(const CListBox& list, int line)
{
    // A line out of range gives null, and so does item data equal to LB_ERR, the list box's own
    // error value, so callers need just one null test.
    if (line < 0 || line >= list.GetCount())
        return nullptr;
    const DWORD_PTR data = list.GetItemData(line);
    return data == DWORD_PTR(LB_ERR) ? nullptr : reinterpret_cast<const CommentaryEntry*>(data);
}

}  // namespace

CommentaryServices& GetCommentaryServices()
{
    // Built on the first call and shared from then on. Its functions start empty, and calling an
    // empty std::function throws, so the callers here test a function before using it.
    static CommentaryServices services;
    return services;
}

// ------------------------------------------------------------------ entry list

BEGIN_MESSAGE_MAP(CCommentaryList, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CFont* CCommentaryList::EntryFont()
{
    // The font is made once and kept in the member, since MeasureItem and DrawItem both select it.
    // The negative lfHeight asks for a character height of 12 units rather than a cell height.
    if (!m_font.GetSafeHandle()) {
        LOGFONT font{};
        font.lfHeight = -12;
        font.lfWeight = 400;
        font.lfCharSet = 1;
        std::strcpy(font.lfFaceName, "宋体");
        m_font.CreateFontIndirect(&font);
    }
    return &m_font;
}

const CommentaryEntry* CCommentaryList::EntryAt(CPoint point) const
{
    BOOL outside = TRUE;
    // ItemFromPoint returns the nearest line even when the point misses, so its outside flag has
    // to be tested.
    const UINT line = ItemFromPoint(point, outside);
    return outside ? nullptr : LineEntry(*this, int(line));
}

void CCommentaryList::ShowEntryCursor(CPoint point) const
{
    const CommentaryEntry* entry = EntryAt(point);
    ::SetCursor(KxLoadStandardCursor(entry && entry->more == 1 ? IDC_HAND : IDC_ARROW));
}

void CCommentaryList::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    const auto* entry = reinterpret_cast<const CommentaryEntry*>(measure->itemData);
    if (!entry)
        return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(EntryFont());
    CRect client;
    GetClientRect(&client);
    client.left += kEntryTextIndent;
    // DT_CALCRECT draws nothing: it fits the rectangle's height to the text wrapped at this width.
    // Indent, font and wrapping flags must match DrawItem, or the measured height would not suit
    // the drawn text.
    dc.DrawText(entry->Text(), &client, kEntryTextFormat | DT_CALCRECT);
    dc.SelectObject(old);
    measure->itemHeight = UINT(std::max<LONG>(client.Height(), 1));
}

void CCommentaryList::DrawItem(LPDRAWITEMSTRUCT draw)
{
    const auto* entry = reinterpret_cast<const CommentaryEntry*>(draw->itemData);
    if (!entry)
        return;
    CDC* dc = CDC::FromHandle(draw->hDC);
    CRect rect = draw->rcItem;
    // Painted before the empty-text return, so an entry without text still shows as a blue band.
    // The item state is not looked at, so no line appears selected.
    dc->FillSolidRect(&rect, kCommentaryBlue);
    const std::string text = entry->Text();
    if (text.empty())
        return;
    rect.left += kEntryTextIndent;
    CFont* old = dc->SelectObject(EntryFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText(text, &rect, kEntryTextFormat);
    // The device context is borrowed, so it must not be left holding a font that this list owns.
    dc->SelectObject(old);
}

BOOL CCommentaryList::OnEraseBkgnd(CDC* pDC)
{
    // The space below the last entry shows the entries' blue.
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kCommentaryBlue);
    pDC->SetBkMode(TRANSPARENT);
    return TRUE;
}

// Button and key messages stop here: nothing can be selected.
void CCommentaryList::OnLButtonDown(UINT, CPoint point)
{
    ShowEntryCursor(point);
    const CommentaryEntry* entry = EntryAt(point);
    // The same test as in ShowEntryCursor, so the entries that open are those that show the hand.
    if (entry && entry->more == 1)
        if (auto* owner = dynamic_cast<CKxFloatWnd*>(GetParent()))
            owner->OpenEntry(*entry);
}

void CCommentaryList::OnLButtonUp(UINT, CPoint point) { ShowEntryCursor(point); }
void CCommentaryList::OnLButtonDblClk(UINT, CPoint point) { ShowEntryCursor(point); }
void CCommentaryList::OnRButtonDown(UINT, CPoint point) { ShowEntryCursor(point); }
void CCommentaryList::OnRButtonUp(UINT, CPoint point) { ShowEntryCursor(point); }
void CCommentaryList::OnMouseMove(UINT, CPoint point) { ShowEntryCursor(point); }
void CCommentaryList::OnKeyDown(UINT, UINT, UINT) {}

// ------------------------------------------------------------------ the window

IMPLEMENT_DYNAMIC(CKxFloatWnd, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CKxFloatWnd, CQuorBaseDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

CKxFloatWnd::CKxFloatWnd(UINT templateId, CWnd* parent, CKxFloatWnd** ownerSlot)
    : CQuorBaseDialog(templateId, parent)
{
    RegisterTickerResources();
    m_ppOwnerRef = reinterpret_cast<CQuorBaseDialog**>(ownerSlot);
}

CKxFloatWnd::~CKxFloatWnd() = default;

BOOL CKxFloatWnd::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    return TRUE;
}

int CKxFloatWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CQuorBaseDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect desktop;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &desktop, 0);
    // With a work area of 1920 by 1040 the window lands at 1720, 790: flush with the right edge,
    // its bottom 30 pixels above the taskbar side.
    MoveWindow(desktop.right - 200, desktop.bottom - 250, 200, 220);
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(m_margins.left, m_margins.top, m_margins.right, m_margins.bottom);
    m_list = std::make_unique<CCommentaryList>();
    m_list->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE |
                       LBS_NOINTEGRALHEIGHT,
                   client, this, kCommentaryListId);
    return 0;
}

void CKxFloatWnd::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    // Size messages can come before OnCreate has made the list, for instance from its own
    // MoveWindow.
    if (!m_list || !m_list->m_hWnd)
        return;
    m_list->MoveWindow(0, 0, cx, cy);
    if (!m_list->IsWindowVisible())
        m_list->ShowWindow(SW_SHOW);
}

BOOL CKxFloatWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CKxFloatWnd::OnDestroy()
{
    if (m_list && m_list->m_hWnd) {
        // The entries go first, while the lines still hold the pointers to them; ResetContent then
        // removes the lines, so none refers to a freed entry.
        for (int line = 0; line < m_list->GetCount(); ++line)
            delete LineEntry(*m_list, line);
        m_list->ResetContent();
    }
    CQuorBaseDialog::OnDestroy();
}

int CKxFloatWnd::EntryCount() const { return m_list && m_list->m_hWnd ? m_list->GetCount() : 0; }

int CKxFloatWnd::IsChannelShown(int channel, int ignoreMaster) const
{
    return IsCommentaryChannelShown(channel, ignoreMaster != 0) ? 1 : 0;
}

int CKxFloatWnd::OnCommentaryPush(const uint8_t* answer, size_t length)
{
    constexpr size_t kPushHead = 20;
    // The reads at offsets 0, 16 and 18 need all 20 bytes of the head, so 19 bytes are refused
    // before the first read.
    if (!answer || length < kPushHead)
        return 0;
    // Another type lists nothing but returns 1, so HandOverCommentaryPush does not close a window
    // it has just made.
    if (kx::ReadAt<uint16_t>(answer, 0) != kCommentaryPushType)
        return 1;
    if (kx::ReadAt<int16_t>(answer, 18) < 1)
        return 0;
    const int channel = kx::ReadAt<uint16_t>(answer, 16);
    if (!IsChannelShown(channel, 0))
        return 0;
    // Records that would run past the answer are left out.
    for (const CommentaryRecord& record : ParseCommentaryPush(answer, length))
        AddRecord(record);
    int kind = -1;
    // The caption follows the channel of the latest accepted answer. OpenEntry later uses it both
    // to find the index file and to title the page.
    m_caption = LookupCommentarySource(channel, nullptr, kind);
    if (m_caption.empty())
        m_caption = "实时解盘";
    SetWindowText(m_caption.c_str());
    Invalidate();
    return 1;
}

void CKxFloatWnd::AddRecord(const CommentaryRecord& record)
{
    if (!m_list || !m_list->m_hWnd)
        return;
    // The unique_ptr owns the entry until release() below, so the returns for a duplicate or a
    // failed insert free it. Date, time and body must all match for a duplicate: two different
    // texts from the same second are both listed.
    auto entry = std::make_unique<CommentaryEntry>(MakeCommentaryEntry(record));
    // A reconnect makes the site push the day's items again: an item listed
    // already is not listed twice.
    for (int line = 0; line < m_list->GetCount(); ++line)
        if (const CommentaryEntry* listed = LineEntry(*m_list, line);
            listed && listed->date == entry->date && listed->time == entry->time && listed->body == entry->body)
            return;
    const int line = m_list->AddString(entry->body.c_str());
    if (line < 0)
        return;
    m_list->SetItemData(line, reinterpret_cast<DWORD_PTR>(entry.release()));
}

void CKxFloatWnd::OpenEntry(const CommentaryEntry& entry)
{
    const std::vector<InfoMarkRecord> records = LoadRecordFile520(CommentaryIndexPath(m_caption));
    if (records.empty())
        return;
    // Body text is not compared, so the first of several records from one second is chosen.
    // Without a match the page still opens, with a null current.
    const auto current = std::find_if(records.begin(), records.end(), [&](const InfoMarkRecord& record) {
        return record.record.Date() == entry.date && record.record.SecondKey() == entry.time;
    });
    const CommentaryServices& services = GetCommentaryServices();
    // Both current and records refer to the local vector, so they are valid only during this call;
    // a page that stays open needs its own copy.
    if (services.showTreePage)
        services.showTreePage(this, current == records.end() ? nullptr : &*current, records, m_caption);
}

int CKxFloatWnd::CaptionZone(CPoint client) const
{
    if (client.y < 0 || client.y >= m_margins.top)
        return kZoneNone;
    CRect rect;
    GetClientRect(&rect);
    const int r = rect.right;
    // At a client width of 200, close covers x 174 to 199, settings 142 to 167 and archive 110 to
    // 135. Right edges are exclusive, and the gaps of six pixels between zones belong to none.
    const struct {
        int left, right, zone;
    } zones[] = {{r - 26, r, kZoneClose}, {r - 58, r - 32, kZoneSettings}, {r - 90, r - 64, kZoneArchive}};
    for (const auto& z : zones)
        if (client.x >= z.left && client.x < z.right)
            return z.zone;
    return kZoneNone;
}

LRESULT CKxFloatWnd::OnNcHitTest(CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    CRect rect;
    GetClientRect(&rect);
    // Reporting these rows as caption lets the system drag the window by them and sends presses
    // there to OnNcLButtonDown. With the default top margin of 20, rows 20 and 21 lie below the
    // zones and only drag.
    if (client.y >= 0 && client.y < kCaptionDragHeight && client.x >= rect.left && client.x < rect.right)
        return HTCAPTION;
    return CQuorBaseDialog::OnNcHitTest(point);
}

void CKxFloatWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // Non-client mouse messages carry screen coordinates, while CaptionZone measures from the
    // client corner.
    CPoint client = point;
    ScreenToClient(&client);
    const CommentaryServices& services = GetCommentaryServices();
    switch (CaptionZone(client)) {
    // Posted, not sent, so this handler returns before the window starts to close.
    case kZoneClose: PostMessage(WM_CLOSE); return;
    case kZoneSettings:
        if (services.openSettings)
            services.openSettings();
        return;
    case kZoneArchive:
        // Only a true result ends the press here; otherwise it reaches the base like a press
        // outside the zones.
        if (services.openArchive && services.openArchive())
            return;
        break;
    default: break;
    }
    CQuorBaseDialog::OnNcLButtonDown(nHitTest, point);
}

// ------------------------------------------------------------------ the page frame's hand-over

CKxFloatWnd*& CommentaryWindowSlot()
{
    // Static storage keeps the slot's address valid for the whole run, which the window relies on
    // to clear it.
    static CKxFloatWnd* window = nullptr;
    return window;
}

void HandOverCommentaryPush(CWnd* pageFrame, const uint8_t* answer, size_t length)
{
    // Read before a window is created or shown, since either can move the focus.
    const HWND focus = ::GetFocus();
    CKxFloatWnd*& slot = CommentaryWindowSlot();
    bool created = false;
    if (!slot) {
        auto* window = new CKxFloatWnd(kCommentaryTemplateId, pageFrame, &slot);
        slot = window;
        if (!window->Create(kCommentaryTemplateId, pageFrame)) {
            slot = nullptr;
            delete window;
            return;
        }
        created = true;
    }
    CKxFloatWnd* window = slot;
    // The push comes first in the condition so that it also runs for an existing window. Refusal
    // closes only a window made for this answer; an older one keeps its entries and is brought
    // forward.
    if (window->OnCommentaryPush(answer, length) != 1 && created) {
        window->DestroyWindow();  // self-deleting: clears the slot
    } else {
        window->AnimateShowWindow(window->IsIconic() ? SW_RESTORE : SW_SHOWNORMAL);
        window->BringWindowToTop();
    }
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);
}
