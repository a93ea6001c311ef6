/*
 * Feeds quote answers to the alarm engine and shows the hits it records. An incoming answer is
 * checked for event, length, type and running flag before the engine sees it; new hits then refill
 * the list with a sound, or go to the status window as a signal. The engine's hit list is the one
 * source of the rows: row i shows hit i, which both the marking of new rows and the double click
 * rely on. Commands from other windows arrive as registered messages, and both message handlers
 * catch standard exceptions and report them.
 */
#include "DlgHQAlarmList.h"

#include "AlarmFlags.h"
#include "AlarmResources.h"

#include <BarServices.h>
#include <CommDataManager.h>
#include <DlgHisBuySellSetDate.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StatusWnd.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Sound.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CDlgHQAlarmList, CQuorBaseDialog)

namespace {

constexpr uint16_t kQuoteListAnswer = 513;
constexpr uint16_t kPushedQuoteAnswer = 2563;
constexpr int32_t kEventCompleteAnswer = 4;
constexpr UINT kCompileDataSettingsChanged = 43;
constexpr UINT kCompileDataRunSheet = 42;
constexpr WPARAM kOpenStockInPage = 4096;

struct AlarmListColumn {
    const char* title;
    int width;
};
constexpr AlarmListColumn kAlarmListColumns[] = {{"代  码", 60}, {"名  称", 60}, {"时  间", 50},
                                                 {"价  格", 50}, {"手  数", 50}, {"预警原因", 100}};

// Asks the bar services anew on each call. The result is null when no callback is set or the
// callback has no frame, so callers must test it.
CWnd* AlarmListPageFrame()
{
    const auto& active = GetBarServices().activePageFrame;
    return active ? active() : nullptr;
}

void AlarmNotifyStatusWindow(WPARAM code, LPARAM lParam)
{
    if (CStatusWnd* status = StatusWndPointer(); status && status->m_hWnd)
        status->SendMessage(g_msgCompileData, code, lParam);
}

}  // namespace

// Returning a reference lets callers set the pointer as well as read it, and its address fits the
// slot argument of the constructor.
CDlgHQAlarmList*& AlarmListPointer()
{
    static CDlgHQAlarmList* list = nullptr;
    return list;
}

// An empty alarmFile selects the engine's default path. The engine is built in the initializer
// list because Create, further down, already runs OnInitDialog, whose Refill reads the hits.
CDlgHQAlarmList::CDlgHQAlarmList(CWnd* pageFrame, CDlgHQAlarmList** slot, std::string alarmFile)
    : CQuorBaseDialog(IDD_ALARM_LIST, pageFrame),
      m_engine(std::make_unique<CQuoteAlarmManager>(alarmFile.empty() ? CQuoteAlarmManager::DefaultPath()
                                                                       : std::move(alarmFile))),
      m_ppSlot(slot)
{
    RegisterAlarmResources();
    // The slot is filled before Create, so code reached while the window is being created already
    // finds this object through it.
    if (m_ppSlot)
        *m_ppSlot = this;
    Create(IDD_ALARM_LIST, pageFrame);
}

CDlgHQAlarmList::~CDlgHQAlarmList()
{
    // The slot is cleared only while it still points here; a list that has since taken the same
    // slot keeps its entry.
    if (m_ppSlot && *m_ppSlot == this)
        *m_ppSlot = nullptr;
    // Messages sent during the destruction can still reach this class's handlers, so the window
    // goes while the members are intact.
    if (m_hWnd)
        DestroyWindow();
}

// The file name is appended directly, so the settings path has to end with its own separator.
std::string CDlgHQAlarmList::SoundPath() { return GetSysPath(SysPathSetting) + "AlarmSound.wav"; }

BOOL CDlgHQAlarmList::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // Until this call m_list has no window, and LayoutControls uses that to recognise size
    // messages that come too early.
    m_list.SubclassDlgItem(IDC_ALARM_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_images.Create(IDB_ALARM_IMAGES, kAlarmImageSize, 0, RGB(255, 255, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    SetDlgItemText(IDC_ALARM_NOTE, "注意:双击股票看走势或K线!");
    m_list.DeleteAllItems();
    // DeleteColumn fails once no column is left, which ends the loop.
    while (m_list.DeleteColumn(0)) {
    }
    for (size_t i = 0; i < std::size(kAlarmListColumns); ++i)
        m_list.InsertColumn(int(i), kAlarmListColumns[i].title, LVCFMT_LEFT, kAlarmListColumns[i].width);
    // The code column holds its picture and six characters in any font.
    CClientDC dc(&m_list);
    CFont* old = dc.SelectObject(m_list.GetFont());
    // The fixed width of 60 is only a lower limit. If the six digits measure 48 pixels, the 14 of
    // margin alone bring the sum to 62, and the picture is added on top.
    const int codeWidth = dc.GetTextExtent("888888").cx + kAlarmImageSize + 14;
    dc.SelectObject(old);
    m_list.SetColumnWidth(0, std::max(kAlarmListColumns[0].width, codeWidth));
    // Hits the engine already holds are listed as old rows, without the new mark and without
    // sound.
    Refill(false);
    LayoutControls();
    return TRUE;
}

std::vector<int> CDlgHQAlarmList::RowImages()
{
    std::vector<int> images;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        m_list.GetItem(&item);
        images.push_back(item.iImage);
    }
    return images;
}

// The row count before clearing tells how many hits were already shown, so it must be read before
// DeleteAllItems. This works because hits are appended: with 3 old rows and 5 hits, rows 3 and 4
// get the new picture.
void CDlgHQAlarmList::Refill(bool showNew)
{
    const auto& hits = m_engine->Hits();
    const int seen = m_list.GetItemCount();
    m_list.DeleteAllItems();
    for (size_t i = 0; i < hits.size(); ++i) {
        const QuoteAlarmHit& hit = *hits[i];
        const int image = showNew && int(i) >= seen ? kAlarmImageNew : kAlarmImageRow;
        const int row = m_list.InsertItem(int(i), hit.CodeText().c_str(), image);
        m_list.SetItemText(row, 1, hit.StockName().c_str());
        m_list.SetItemText(row, 2, hit.TimeText().c_str());
        m_list.SetItemText(row, 3, kx::Format("%.3f", hit.price).c_str());
        m_list.SetItemText(row, 4, kx::Format("%d", hit.volume).c_str());
        m_list.SetItemText(row, 5, hit.reason.c_str());
    }
    const int count = m_list.GetItemCount();
    if (count > 0) {
        // Selects the first new row, or the last row when there is none. With 3 rows before and 5
        // now, 3 < 4 gives row 3; with 5 before and 5 now, row 4 is taken.
        const int mark = showNew && seen < count - 1 ? seen : count - 1;
        m_list.EnsureVisible(mark, FALSE);
        m_list.SetItemState(mark, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    }
    // The sound depends on showNew alone, so it also plays when no row was added. SND_ASYNC keeps
    // the window from blocking until it ends.
    if (showNew)
        PlaySound(SoundPath().c_str(), nullptr, SND_ASYNC | SND_FILENAME);
    if (CWnd* clear = GetDlgItem(IDC_ALARM_CLEAR))
        clear->EnableWindow(hits.empty() ? FALSE : TRUE);
}

// Takes 1 for on and -1 for off. Without a page frame it returns -1 before touching the flag, so a
// failed switch leaves the state as it was.
int CDlgHQAlarmList::SwitchAlarm(int32_t value)
{
    CWnd* frame = AlarmListPageFrame();
    if (!frame)
        return -1;
    WaitForFlagValue(value);
    frame->SendMessage(g_msgCompileData, kCompileDataSettingsChanged, -1);
    return 1;
}

LRESULT CDlgHQAlarmList::HandleCompileData(WPARAM code, LPARAM lParam)
{
    switch (code) {
    case kCodeSwitchOn:
        return SwitchAlarm(1);
    case kCodeSwitchOff:
        return SwitchAlarm(-1);
    case kCodeIsRunning:
        return GetAlarmRunningFlag();
    case kCodeSetRunning:
        // Any lParam other than 1 means off. Unlike the two switch codes, this one works without a
        // page frame and does not notify it.
        WaitForFlagValue(lParam == 1 ? 1 : -1);
        return 0;
    case kCodeWatchedStocks: {
        std::vector<const QuoteAlarmEntry*> entries;
        const int count = m_engine->CollectWatchedStocks(entries);
        // The caller's vector is appended to, not cleared. With lParam 0 the caller gets just the
        // count.
        if (auto* codes = reinterpret_cast<std::vector<StockCode>*>(lParam))
            for (const QuoteAlarmEntry* entry : entries)
                codes->push_back(entry->code);
        return count;
    }
    default:
        return 0;
    }
}

// Exceptions stop here so that they do not unwind through the window procedure. The 0 returned
// then is the same answer an unknown code gets.
LRESULT CDlgHQAlarmList::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    try {
        return HandleCompileData(wParam, lParam);
    } catch (const std::exception&) {
        ReportAlarmError(kx::Format("%d:预警消息响应发生异常!", int(wParam)));
        return 0;
    }
}

LRESULT CDlgHQAlarmList::OnQuorCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // The type takes the first two bytes of the data, so a shorter answer has to be dropped before
    // the read.
    if (!notify || notify->event != kEventCompleteAnswer || !notify->data || notify->currentLength < 2)
        return 0;
    const uint16_t type = kx::ReadAt<uint16_t>(notify->data, 0);
    if (type != kQuoteListAnswer && type != kPushedQuoteAnswer)
        return 0;
    // Tested after the type, so the log gets a line only for quote answers and not for all other
    // traffic.
    if (GetAlarmRunningFlag() != 1) {
        WriteRunLog(FormatErrorReport("Quillon", "DlgHQAlarmList", 411, "没运行预警"));
        return 0;
    }
    // From here on the result is 1 for a processed answer, whether or not it raised an alarm, and
    // -1 after an exception; 0 means the answer was not used.
    try {
        // A failed allocation is reported as an alarm: what was recorded shows.
        if (m_engine->ProcessQuoteAnswer(notify->data, size_t(notify->currentLength)) == 0)
            return 1;
        if (AlarmPopUpFlag()) {
            // Showing refills (and sounds) by itself; a second refill would
            // take the new rows' mark away.
            if (IsWindowVisible())
                Refill(true);
            else
                ShowWindow(SW_SHOW);
        } else {
            // The rows are not refilled on this path. The hits wait in the engine until the window
            // is next shown, when Refill marks them as new.
            AlarmNotifyStatusWindow(0, 0);
        }
        return 1;
    } catch (const std::exception&) {
        ReportAlarmError("预警计算发生异常!");
        return -1;
    }
}

// Hits recorded while the window was hidden have no rows yet, so every showing refills the list.
// The status window is told afterwards with code 1, the counterpart of the 0 sent for a new alarm.
void CDlgHQAlarmList::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CQuorBaseDialog::OnShowWindow(bShow, nStatus);
    if (!bShow)
        return;
    Refill(true);
    AlarmNotifyStatusWindow(1, 1);
}

void CDlgHQAlarmList::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    LayoutControls();
}

void CDlgHQAlarmList::LayoutControls()
{
    // WM_SIZE can arrive during creation, before OnInitDialog has attached the list. OnInitDialog
    // calls this method itself once the list is ready.
    if (!m_list.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    m_list.MoveWindow(CRect(client.left, client.top, client.right, client.bottom - 40));
    CWnd* clear = GetDlgItem(IDC_ALARM_CLEAR);
    CWnd* settings = GetDlgItem(IDC_ALARM_SETTINGS);
    CWnd* close = GetDlgItem(IDCANCEL);
    CWnd* note = GetDlgItem(IDC_ALARM_NOTE);
    if (!clear || !settings || !close || !note)
        return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    const CSize text = dc.GetTextExtent("清空");
    dc.SelectObject(old);
    // The buttons are placed from the right edge with gaps of 8, and the note takes the rest. With
    // a client width of 500 and w = 40, close spans 452 to 492, settings 404 to 444, clear 356 to
    // 396 and the note 8 to 350.
    const int w = text.cx + 16;
    const int h = text.cy + 10;
    const int top = client.bottom - 32;
    close->MoveWindow(CRect(client.right - w - 8, top, client.right - 8, top + h));
    settings->MoveWindow(CRect(client.right - 2 * w - 16, top, client.right - w - 16, top + h));
    clear->MoveWindow(CRect(client.right - 3 * w - 24, top, client.right - 2 * w - 24, top + h));
    note->MoveWindow(CRect(client.left + 8, top + 3, client.right - 3 * w - 30, top + h));
}

// Hides the window without calling the base class, so it keeps receiving quote answers and the
// alarm goes on working.
void CDlgHQAlarmList::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgHQAlarmList::OnClear()
{
    if (::MessageBox(m_hWnd, "确实在清空所有预警信息吗？", "提示", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The hits go first; the refill then leaves no rows, so the next alarm counts as new from row
    // 0.
    m_engine->ClearHits();
    Refill(false);
}

void CDlgHQAlarmList::OnSettings()
{
    if (CWnd* frame = AlarmListPageFrame(); frame && frame->m_hWnd)
        frame->SendMessage(g_msgCompileData, kCompileDataRunSheet, reinterpret_cast<LPARAM>(this));
}

void CDlgHQAlarmList::OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    const auto& hits = m_engine->Hits();
    // A double click on empty space reports item -1, which would otherwise become a huge index.
    if (!activate || activate->iItem < 0 || size_t(activate->iItem) >= hits.size())
        return;
    CWnd* frame = AlarmListPageFrame();
    if (!frame)
        return;
    // The record lives on the stack. That is enough because SendMessage returns only after the
    // frame has handled it; a posted message would find a dead pointer.
    DragDataRecord record;
    record.stock = hits[size_t(activate->iItem)]->code;
    frame->SendMessage(g_msgCompileDragData, kOpenStockInPage, reinterpret_cast<LPARAM>(&record));
}

BEGIN_MESSAGE_MAP(CDlgHQAlarmList, CQuorBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgHQAlarmList::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgHQAlarmList::OnQuorCommData)
    ON_WM_SHOWWINDOW()
    ON_WM_SIZE()
    ON_COMMAND(IDC_ALARM_CLEAR, &CDlgHQAlarmList::OnClear)
    ON_COMMAND(IDC_ALARM_SETTINGS, &CDlgHQAlarmList::OnSettings)
    ON_NOTIFY(NM_DBLCLK, IDC_ALARM_LIST, &CDlgHQAlarmList::OnListDoubleClick)
END_MESSAGE_MAP()
