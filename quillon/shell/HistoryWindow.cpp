/*
 * Keeps a single window that shows one security on one past day, built as an outer MDI frame
 * around an inner frame whose splitter holds the trend pane and the right pane. GetHistoryFrame
 * makes both frames, and the splitter follows with the first record. ShowHistory is the path for
 * every change of day: the day commands copy the current record, change its date and pass it back
 * there. It stores the record, fills the panes, shows the window and only then requests data.
 * Answers return through OnCommData, which drops them while the window is hidden. The two frames
 * find each other through g_pHistoryMainWnd and m_pHisFrame, either of which can be null.
 */
#include "HistoryWindow.h"

#include "KxSplitterWnd.h"

#include <CutRMainManager.h>
#include <CutStockTrend.h>
#include <DrawRTable.h>
#include <DateTools.h>
#include <DlgHisBuySellSetDate.h>
#include <IniProfile.h>
#include <KxView.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <ValueText.h>
#include <ViewCutPage.h>

#include <kxplat/Input.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>
#include <kxplat/View.h>
#include <kxplat/WinApp.h>
#include <kxplat/WindowPlacement.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CHisFrameWnd, CKxChildFrame)

CHisMainWnd* g_pHistoryMainWnd = nullptr;

namespace {

constexpr char kPlacementName[] = "CHisMainWnd";
constexpr DWORD kHistoryWindowStyle = 0xC88000;  // WS_CAPTION | WS_SYSMENU | FWS_ADDTOTITLE
constexpr DWORD kHistoryFrameStyle = 0xCF8000;   // WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE
constexpr DWORD kFrameBoxes = 0xF0000;           // the maximise, minimise, sizing and system boxes
constexpr int kFirstWidth = 600;
constexpr int kFirstHeight = 500;
constexpr int kRightPanelWidth = 200;
constexpr UINT kSplitterId = 0xE900;
constexpr int32_t kHistoryItemKind = 96;
constexpr int32_t kHistoryItemOptions = 0x20030;
constexpr uint32_t kPastDayPanelFlags = 0x804000;

const char* ProfileFile()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszProfileName : nullptr;
}

bool IsLive(const CWnd* window) { return window && window->m_hWnd && IsWindow(window->m_hWnd); }

// Splits yyyymmdd by division: 20240305 gives year 2024 - 1900 = 124, month 3 - 1 = 2 and day 5.
// The weekday is not filled in until the caller runs mktime.
std::tm CalendarDay(int32_t date)
{
    std::tm day{};
    day.tm_year = date / 10000 - 1900;
    day.tm_mon = date / 100 % 100 - 1;
    day.tm_mday = date % 100;
    day.tm_hour = 12;  // noon: a change of summer time never moves the day
    // A negative value leaves it to mktime to work out whether summer time applies on that day.
    day.tm_isdst = -1;
    return day;
}

// The reverse of CalendarDay: year 124, month 2 and day 5 give 20240305 again.
int32_t DateNumber(const std::tm& day) { return (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday; }

// The trend view's minute chart shows the day instead of today: marked as
// a single date, it asks for that day's minutes and ignores today's.
void ShowHistoryDay(CWnd* trendView, int32_t date)
{
    auto* view = dynamic_cast<CKxView*>(trendView);
    auto* trend = view ? dynamic_cast<CCutStockTrend*>(view->GetOwnCut(kCutStockTrend)) : nullptr;
    if (!trend)
        return;
    trend->AddFlags(kTrendSingleDate);
    DayBlock day;
    day.date = date;
    trend->SetHistoryDay(&day);
}

// The right view's panel shows the security; its quote table shows the
// past day, from the day's answers, instead of the live quote.
void ShowPanelStock(CWnd* rightView, const StockCodeInfo* stock)
{
    auto* right = dynamic_cast<CViewCutPage*>(rightView);
    // Without a security the panel is not even looked up, so it keeps what it showed before.
    CCutBase* panel = right && stock ? right->GetRightPanelManager(stock) : nullptr;
    if (!panel)
        return;
    panel->ChangeStock(stock, stock);
    // Only a CCutRMainManager has the lower part with the quote table; another kind of panel
    // changes its security and is left at that.
    auto* manager = dynamic_cast<CCutRMainManager*>(panel);
    CCutRBottom* lower = manager ? manager->LowerCut() : nullptr;
    if (!lower)
        return;
    lower->AddFlags(kPastDayPanelFlags);
    if (CDrawRTable* quote = lower->GetBasicTable())
        quote->AddFlags(kFlagPastDay);
}

}  // namespace

// The two pane classes stay null here, which makes CreateSplitter look them up by name.
HistoryViewSeams DefaultHistoryViewSeams()
{
    HistoryViewSeams seams;
    seams.pickDate = [](time_t& date) {
        CDlgHisBuySellSetDate dialog(AfxGetMainWnd());
        dialog.m_time = date;
        // The date is written back only on OK, so a cancelled dialog leaves the caller's value as
        // it was.
        if (dialog.DoModal() != IDOK)
            return false;
        date = time_t(dialog.m_time);
        return true;
    };
    seams.linkViews = [](CWnd* trendView, CWnd* rightView) {
        auto* trend = dynamic_cast<CViewCutPage*>(trendView);
        auto* right = dynamic_cast<CViewCutPage*>(rightView);
        if (trend && right)
            CViewCutPage::LinkViews(trend, right);
    };
    seams.handlePageData = [](CWnd* rightView, LPARAM notify) {
        if (auto* right = dynamic_cast<CViewCutPage*>(rightView))
            right->HandlePageData(0, reinterpret_cast<const CommNotify*>(notify));
    };
    return seams;
}

HistoryViewSeams& CurrentHistoryViewSeams()
{
    // Built on the first call and shared from then on. Callers get a reference, so a replaced slot
    // takes effect at its next use; the pane classes are read only while the splitter is being
    // made, so they must be set before the first record is shown.
    static HistoryViewSeams seams = DefaultHistoryViewSeams();
    return seams;
}

// mktime carries a day outside the month into the next or previous one: 20240131 plus 1 becomes
// day 32 of January, hence 20240201, and 20240301 minus 1 becomes day 0 of March, hence 20240229.
// Weekends and holidays count like other days.
int32_t AddCalendarDays(int32_t date, int days)
{
    std::tm day = CalendarDay(date);
    day.tm_mday += days;
    std::mktime(&day);
    return DateNumber(day);
}

// ---------------------------------------------------------------- the window
CHisFrameWnd* GetHistoryFrame(BOOL create)
{
    if (create && !IsLive(g_pHistoryMainWnd)) {
        g_pHistoryMainWnd = new CHisMainWnd(&g_pHistoryMainWnd);
        // The window gets the address of the global pointer so that it can clear it on
        // destruction. LoadFrame also runs OnCreate, so the inner frame has already been tried
        // when it returns.
        if (!g_pHistoryMainWnd->LoadFrame(IDR_HISTORY_WINDOW, kHistoryWindowStyle, AfxGetMainWnd())) {
            g_pHistoryMainWnd = nullptr;  // a frame that failed deleted itself
            return nullptr;
        }
        WINDOWPLACEMENT placement{};
        // A saved placement counts only if the read reports exactly twice the structure's size.
        // Otherwise the window starts at 600 by 500, centred.
        const bool saved = ReadProfileStruct(kPlacementName, kPlacementName, &placement, sizeof placement,
                                             ProfileFile()) == int(2 * sizeof placement);
        // The read may have overwritten the length, and SetWindowPlacement needs it to be the
        // structure's size.
        placement.length = sizeof placement;
        if (!saved || !SetWindowPlacement(g_pHistoryMainWnd->m_hWnd, &placement)) {
            g_pHistoryMainWnd->MoveWindow(0, 0, kFirstWidth, kFirstHeight);
            g_pHistoryMainWnd->CenterWindow();
        }
    }
    // Null is possible even with a live outer window, because OnCreate lets that window stand when
    // its inner frame fails.
    return g_pHistoryMainWnd ? g_pHistoryMainWnd->GetHistoryFrameWnd() : nullptr;
}

void HideHistoryWindow()
{
    if (IsLive(g_pHistoryMainWnd) && g_pHistoryMainWnd->IsWindowVisible())
        g_pHistoryMainWnd->ShowWindow(SW_HIDE);
}

// The range covers 10085 to 10086, so the previous and next day ids must stay adjacent and in this
// order.
BEGIN_MESSAGE_MAP(CHisMainWnd, CMDIFrameWnd)
    ON_COMMAND_RANGE(ID_HISTORY_PREVIOUS_DAY, ID_HISTORY_NEXT_DAY, &CHisMainWnd::OnDayCommand)
    ON_COMMAND(ID_HISTORY_PICK_DATE, &CHisMainWnd::OnPickDate)
END_MESSAGE_MAP()

BOOL CHisMainWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle |= WS_EX_CONTEXTHELP;
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CHisMainWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    CMenu none;
    return CreateClient(lpcs, &none);
}

int CHisMainWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (AfxGetApp())
        if (HICON icon = KxLoadIconResource(IDI_HISTORY_WINDOW)) {
            // WM_SETICON takes 1 for the large icon and 0 for the small one; both use the same
            // resource.
            SendMessage(WM_SETICON, 1, LPARAM(icon.id));
            SendMessage(WM_SETICON, 0, LPARAM(icon.id));
        }
    m_pHisFrame = new CHisFrameWnd;
    if (!m_pHisFrame->LoadFrame(IDR_HISTORY_WINDOW, kHistoryFrameStyle, this)) {
        m_pHisFrame = nullptr;  // a failed frame deletes itself
        // Returning 0 keeps the outer window alive without a frame, which is why the other methods
        // test m_pHisFrame before use.
        return 0;
    }
    m_pHisFrame->ShowWindow(SW_SHOWMAXIMIZED);
    return 0;
}

// The placement is read first, while the window still has one to report. The inner frame is
// destroyed next and its pointer cleared, so a message arriving later finds null and not a deleted
// frame.
void CHisMainWnd::OnDestroy()
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(m_hWnd, &placement))
        WriteProfileStruct(kPlacementName, kPlacementName, &placement, sizeof placement, ProfileFile());
    if (m_pHisFrame && IsLive(m_pHisFrame))
        m_pHisFrame->DestroyWindow();  // the frame deletes itself
    m_pHisFrame = nullptr;
    CMDIFrameWnd::OnDestroy();
}

void CHisMainWnd::PostNcDestroy()
{
    // The slot is cleared only if it still points here, so a newer window stored there is kept.
    // This has to come before the base call, which deletes the object.
    if (m_ownerSlot && *m_ownerSlot == this)
        *m_ownerSlot = nullptr;
    CMDIFrameWnd::PostNcDestroy();
}

// Only the caption's close box is turned into hiding. A WM_CLOSE that arrives another way goes to
// the base class, and a destroyed window is made anew by the next GetHistoryFrame(TRUE).
LRESULT CHisMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The close box hides the window; its button release must not close it after all.
    if ((message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONUP) && wParam == HTCLOSE) {
        if (message == WM_NCLBUTTONDOWN)
            ShowWindow(SW_HIDE);
        return 0;
    }
    if (message == WM_HELP) {
        if (m_pHisFrame)
            m_pHisFrame->SendMessage(WM_COMMAND, 30658);
        return 0;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// A record with a step leaves the move to the page; one without moves the date by one calendar
// day. The key gives the direction, while the step is sent negated both ways: with a step of 5,
// left and right both carry -5. A carriage return follows.
void CHisMainWnd::OnDayCommand(UINT id)
{
    const int direction = id == ID_HISTORY_PREVIOUS_DAY ? -1 : 1;
    CWnd* page = m_pHisFrame ? m_pHisFrame->GetCurrentCutPage() : nullptr;
    if (page) {
        if (const int32_t step = m_pHisFrame->GetStep()) {
            page->SendMessage(WM_KEYDOWN, direction < 0 ? VK_LEFT : VK_RIGHT, LPARAM(-step));
            page->SendMessage(WM_CHAR, 13, 0);
        } else {
            ChangeHistoryDate(direction);
        }
    }
    SetFocus();
}

void CHisMainWnd::OnPickDate()
{
    if (m_pHisFrame && m_pHisFrame->GetCurrentCutPage())
        ChangeHistoryDate(0);
    SetFocus();
}

void CHisMainWnd::ChangeHistoryDate(int step)
{
    HistoryRecord* record = m_pHisFrame ? m_pHisFrame->GetRecord() : nullptr;
    if (!record)
        return;
    int32_t date = AddCalendarDays(record->date, step);
    // Step 0 adds no days, so the date still equals the record's here and the dialog opens on it.
    // Cancelling, or choosing the same day again, ends without reloading anything.
    if (step == 0) {
        time_t chosen = NumberToTime(static_cast<uint32_t>(record->date));
        const auto& pickDate = CurrentHistoryViewSeams().pickDate;
        if (!pickDate || !pickDate(chosen))
            return;
        std::tm local{};
        localtime_r(&chosen, &local);
        date = DateNumber(local);
        if (date == record->date)
            return;
    }
    // The change goes into a copy because ShowHistory frees the record it holds and then goes on
    // reading its argument. The cleared step makes later day commands move by calendar day.
    HistoryRecord next = *record;
    next.date = date;
    next.step = nullptr;
    m_pHisFrame->ShowHistory(kHistoryCommand, &next);
}

// ---------------------------------------------------------------- the frame
BEGIN_MESSAGE_MAP(CHisFrameWnd, CKxChildFrame)
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CHisFrameWnd::~CHisFrameWnd() = default;

BOOL CHisFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Takes 0xCF8000 down to 0xC08000, which leaves the caption and title bits; the maximised
    // inner frame has no boxes or sizing border of its own.
    cs.style &= ~kFrameBoxes;
    return CKxChildFrame::PreCreateWindow(cs);
}

int CHisFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CKxChildFrame::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CHisFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CKxChildFrame::OnSize(nType, cx, cy);
    LayoutSplitter();
}

int CHisFrameWnd::OnObjectCommand(UINT command, LPARAM object)
{
    // The object must be null or the address of a HistoryRecord, since the cast checks nothing.
    // Null shows nothing and returns 0.
    return ShowHistory(command, reinterpret_cast<const HistoryRecord*>(object));
}

// Runs with each record but builds only once. After a failure m_pSplitter stays null, so the next
// record tries again; the local unique_ptr deletes a half-built splitter on the early returns.
bool CHisFrameWnd::CreateSplitter()
{
    if (m_pSplitter)
        return true;
    const HistoryViewSeams& seams = CurrentHistoryViewSeams();
    CRuntimeClass* quoteClass = seams.trendViewClass ? seams.trendViewClass : CRuntimeClass::FromName("CViewQuote");
    CRuntimeClass* rightClass = seams.rightViewClass ? seams.rightViewClass : CRuntimeClass::FromName("CViewRight");
    auto splitter = std::make_unique<CKxSplitterWnd>();
    CPublicData* settings = GetPublicData();
    const ColorItem* border = settings ? settings->GetColorItem(2) : nullptr;
    splitter->SetBorderStyle(3, border ? border->GetColor() : RGB(0, 0, 0), RGB(255, 255, 255));
    if (!quoteClass || !rightClass || !splitter->CreateStatic(this, 1, 2, 0x50000000, kSplitterId))
        return false;
    if (!splitter->CreateView(0, 0, quoteClass, CSize(100, 100), nullptr) ||
        !splitter->CreateView(0, 1, rightClass, CSize(100, 100), nullptr)) {
        // Destroying the window first also takes down the first pane if only the second failed.
        splitter->DestroyWindow();
        return false;
    }
    m_pSplitter = splitter.release();
    return true;
}

int CHisFrameWnd::ShowHistory(UINT, const HistoryRecord* record)
{
    if (!record || !CreateSplitter())
        return 0;
    m_pRecord = std::make_unique<HistoryRecord>(*record);
    // The step is read through its pointer now and kept as a number, with 0 for none.
    m_nStep = record->step ? *record->step : 0;
    PageItem item{};
    item.Clear();
    item.value0 = kHistoryItemKind;
    item.value1 = kHistoryItemOptions;
    if (record->stock)
        item.code = record->stock->code;

    HistoryViewSeams& seams = CurrentHistoryViewSeams();
    // A null trend pane is tolerated: ShowHistoryDay ignores it and the link is skipped. A null
    // right pane ends the call before the window is shown or its title changed.
    CWnd* trend = ShowTrendView(&item);
    ShowHistoryDay(trend, record->date);
    CWnd* right = ShowRightView(&item);
    if (!right)
        return 0;
    if (trend && seams.linkViews)
        seams.linkViews(trend, right);
    ShowPanelStock(right, record->stock);

    LayoutSplitter();
    // A window already visible and maximised is left alone, because SW_SHOWNORMAL would bring it
    // back to its normal size.
    if (g_pHistoryMainWnd && (!g_pHistoryMainWnd->IsWindowVisible() || !g_pHistoryMainWnd->IsZoomed()))
        g_pHistoryMainWnd->ShowWindow(SW_SHOWNORMAL);
    SetFocus();

    std::tm day = CalendarDay(record->date);
    // mktime fills in the weekday for the title. It counts from Sunday as 0 while the name lookup
    // is given one more: 20240305, a Tuesday, has 2 and passes 3.
    std::mktime(&day);
    m_strTitle = kx::Format("%04d/%02d/%02d %s", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday,
                            GetWeekdayName(day.tm_wday + 1).c_str());
    if (g_pHistoryMainWnd)
        g_pHistoryMainWnd->SetWindowText(m_strTitle.c_str());
    // The request comes last, since OnCommData would throw away answers that arrive before the
    // window is visible.
    if (auto* page = dynamic_cast<CKxView*>(trend))
        page->RequestAll();
    return 0;
}

// The pane is looked up on the first call and then remembered. OnInitialUpdate runs only that
// once, while the page item is applied for every record.
CWnd* CHisFrameWnd::ShowTrendView(const PageItem* item)
{
    if (!m_pQuoteView && m_pSplitter)
        m_pQuoteView = m_pSplitter->GetPane(0, 0);
    if (!m_pQuoteView)
        return nullptr;
    // The views stay out of the page's view list: answers reach them only while the window shows.
    if (auto* view = DYNAMIC_DOWNCAST(CView, m_pQuoteView))
        SetActiveViewPointer(view);
    if (auto* page = dynamic_cast<CKxView*>(m_pQuoteView)) {
        // The splitter's views are made after the frame's initial update.
        if (!m_trendViewReady)
            page->OnInitialUpdate();
        page->SetSubKind(2);
        page->ShowStockPage(item, true, true, 0, 1, false);
        // The day's chart fills the pane even when the pane keeps its size.
        page->MoveMainObject(CRect(), -1);
    }
    m_trendViewReady = true;
    return m_pQuoteView;
}

CWnd* CHisFrameWnd::ShowRightView(const PageItem* item)
{
    if (!m_pRightView && m_pSplitter)
        m_pRightView = m_pSplitter->GetPane(0, 1);
    if (!m_pRightView)
        return nullptr;
    auto* page = dynamic_cast<CKxView*>(m_pRightView);
    if (page) {
        // On the first showing the sub-kind and the page item are set before the initial update,
        // so that update already finds them. Later showings change only the item and set the flags
        // again.
        if (!m_rightViewReady)
            page->SetSubKind(2);
        page->SetPageItem(item);
        if (!m_rightViewReady)
            page->OnInitialUpdate();
        page->SetObjectFlags(0x804000, true);
    }
    m_rightViewReady = true;
    return m_pRightView;
}

void CHisFrameWnd::LayoutSplitter()
{
    // m_pQuoteView is set by ShowTrendView, so size changes before the first record do nothing
    // here.
    if (!m_pSplitter || !m_pSplitter->m_hWnd || !m_pQuoteView)
        return;
    CRect client;
    GetClientRect(&client);
    m_pSplitter->MoveWindow(&client);
    // At least 1, so the division below holds even for a splitter that reports no rows.
    const int rows = std::max(m_pSplitter->GetRowCount(), 1);
    for (int row = 0; row < m_pSplitter->GetRowCount(); ++row)
        m_pSplitter->SetRowInfo(row, std::max(client.Height() / rows, 0), 0);
    // The right column keeps 200 and the trend takes the rest: a client width of 600 gives 400 and
    // 200, while 150 gives 0 and 200. RecalcLayout then applies the stored sizes.
    m_pSplitter->SetColumnInfo(0, std::max(client.Width() - kRightPanelWidth, 0), 0);
    for (int col = 1; col < m_pSplitter->GetColumnCount(); ++col)
        m_pSplitter->SetColumnInfo(col, kRightPanelWidth, 0);
    m_pSplitter->RecalcLayout();
}

LRESULT CHisFrameWnd::OnCommData(WPARAM, LPARAM lParam)
{
    if (!IsWindowVisible() || !g_pHistoryMainWnd || !g_pHistoryMainWnd->IsWindowVisible())
        return 0;
    // Both panes get the same notification, the trend as a message and the right one through its
    // slot.
    if (m_pQuoteView)
        m_pQuoteView->SendMessage(g_msgQuorCommData, 0, lParam);
    if (const auto& handlePageData = CurrentHistoryViewSeams().handlePageData; m_pRightView && handlePageData)
        handlePageData(m_pRightView, lParam);
    return 0;
}

// Page Up and Page Down are sent to the outer window as day commands. Neither they nor Escape end
// the method: they go on to the base class below.
void CHisFrameWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        if (CWnd* page = GetCurrentCutPage())
            page->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        else
            HideHistoryWindow();
    } else if (nChar == VK_PRIOR || nChar == VK_NEXT) {
        if (g_pHistoryMainWnd)
            g_pHistoryMainWnd->SendMessage(WM_COMMAND, nChar == VK_PRIOR ? ID_HISTORY_PREVIOUS_DAY : ID_HISTORY_NEXT_DAY);
    }
    const bool toRightView =
        nChar == VK_ADD || (GetKeyState(VK_CONTROL) < 0 && (nChar == VK_UP || nChar == VK_DOWN));
    // Numeric plus and Ctrl with Up or Down belong to the right pane. Repeat count and flags are
    // packed again into the low and high words, as WM_KEYDOWN carries them.
    if (m_pRightView && toRightView)
        m_pRightView->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    else
        CKxChildFrame::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CHisFrameWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The wheel drives the trend pane wherever the pointer is over the frame, and that pane's
    // answer is returned. The base class handles it only before the first record.
    if (m_pQuoteView)
        return BOOL(m_pQuoteView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, zDelta), MAKELPARAM(pt.x, pt.y)));
    return CKxChildFrame::OnMouseWheel(nFlags, zDelta, pt);
}
