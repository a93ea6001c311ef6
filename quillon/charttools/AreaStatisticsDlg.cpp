/*
 * Shows the statistics of one security over an interval, as a K-line form or an intraday form
 * chosen by the constructor. OnInitDialog sets up the controls; the intraday form then requests
 * ticks, which OnCommData stores before it invalidates the window. The figures are worked out
 * inside OnPaint: PaintKLine or PaintIntraday computes the statistics anew on each paint and hands
 * the texts to DrawValue. Handlers therefore only change the shared inputs (dates, threshold,
 * ticks) and call Invalidate. SetInterval belongs before the first paint, because after it the
 * K-line pickers, where used, decide the dates.
 */
#include "AreaStatisticsDlg.h"

#include "ChartToolServices.h"
#include "PeriodSortDlg.h"

#include <FinanceData.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <commlet/Commlet.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>
#include <kxplat/WindowDc.h>

#include <cmath>

IMPLEMENT_DYNAMIC(CAreaStatisticsDlg, CQuorBaseDialog)

namespace {

// The value ids are consecutive and tied to the order of the label arrays: label i belongs to
// IDC_AREA_FIRST_VALUE + i. The 18 intraday labels take 21040 to 21057, directly below the legend
// id, so a further label would collide with 21058.
enum : UINT {
    IDC_AREA_START_PICKER = 10355,
    IDC_AREA_END_PICKER = 10356,
    IDC_AREA_START_TEXT = 10357,
    IDC_AREA_END_TEXT = 10358,
    IDC_AREA_COUNT = 10359,
    IDC_AREA_RANKING = 10070,
    IDC_AREA_TABS = 10421,
    IDC_AREA_CHANGE = 10422,
    IDC_AREA_THRESHOLD = 10423,
    IDC_AREA_LIST = 10424,
    IDC_AREA_FIRST_VALUE = 21040,
    IDC_AREA_LEGEND = 21058,
    IDC_AREA_PIE = 21059,
};
constexpr int kThresholdOption = 26177;
constexpr int kCompleteEvent = 4;
// PaintPie takes colours modulo six but indexes kPieLabels directly, so the list of parts must not
// hold more than five entries, in the order of these labels.
constexpr COLORREF kPieColours[6] = {RGB(255, 0, 0), RGB(0, 255, 0),   RGB(0, 0, 255),
                                     RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};
constexpr const char* kPieLabels[5] = {"主买大单", "主买小单", "主卖大单", "主卖小单", "不明成交"};
// PaintKLine and PaintIntraday write to the value ids by number; inserting or moving a label here
// means renumbering their DrawValue calls as well.
constexpr const char* kKLineLabels[] = {"起始价", "最高价", "最低价", "终止价", "成交量",
                                       "成交额", "加权均价", "区间涨幅", "区间振幅", "换手率"};
constexpr const char* kIntradayLabels[] = {"起始时间", "终止时间", "分钟数目", "起始价",   "最高价",   "最低价",
                                           "终止价",   "区间均价", "每笔均量", "区间涨幅", "区间振幅", "区间内盘",
                                           "区间外盘", "分笔数目", "总成交量", "大单成交", "主买大单", "主卖大单"};

constexpr DWORD kAreaChild = WS_CHILD | WS_VISIBLE;

KxDialogResource AreaDialog(UINT id, short cx, short cy)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = "区间统计";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "宋体";
    dialog.cx = cx;
    dialog.cy = cy;
    return dialog;
}

// The dialog draws each value into its static's rectangle: the static
// itself stays hidden so that it does not paint over the value.
constexpr DWORD kAreaPlaceholder = WS_CHILD | SS_LEFT;

// Puts a visible label of width 40 at x and the hidden value static directly to its right.
// DrawValue later finds that static by id and uses only its rectangle.
void AddValueRow(KxDialogResource& dialog, const char* label, UINT id, short x, short y, short width)
{
    dialog.items.push_back({"Static", 0xFFFF, label, x, y, 40, 12, kAreaChild | SS_LEFT, 0});
    dialog.items.push_back({"Static", id, "", short(x + 40), y, width, 12, kAreaPlaceholder, 0});
}

// Builds both dialog templates once, on the first call. The table is static because the
// constructor registers its address, which has to stay valid after the call returns.
const KxResourceTable& AreaTable()
{
    static const KxResourceTable table = [] {
        KxDialogResource kline = AreaDialog(CAreaStatisticsDlg::kKLineTemplate, 196, 222);
        kline.items = {
            {"Static", 0xFFFF, "起始日期", 8, 10, 40, 10, kAreaChild | SS_LEFT, 0},
            {"SysDateTimePick32", IDC_AREA_START_PICKER, "", 48, 8, 80, 13, kAreaChild | WS_TABSTOP, 0},
            {"Static", IDC_AREA_START_TEXT, "", 48, 8, 80, 12, kAreaPlaceholder, 0},
            {"Static", 0xFFFF, "终止日期", 8, 27, 40, 10, kAreaChild | SS_LEFT, 0},
            {"SysDateTimePick32", IDC_AREA_END_PICKER, "", 48, 25, 80, 13, kAreaChild | WS_TABSTOP, 0},
            {"Static", IDC_AREA_END_TEXT, "", 48, 25, 80, 12, kAreaPlaceholder, 0},
            {"Static", 0xFFFF, "K线数目", 134, 10, 34, 10, kAreaChild | SS_LEFT, 0},
            {"Static", IDC_AREA_COUNT, "", 134, 24, 54, 12, kAreaPlaceholder, 0},
        };
        // Ten rows with a step of 15: the first lies at y 46, the last at 46 + 9 * 15 = 181, which
        // leaves room for the buttons at 202.
        for (int i = 0; i < int(std::size(kKLineLabels)); ++i)
            AddValueRow(kline, kKLineLabels[i], IDC_AREA_FIRST_VALUE + UINT(i), 8, short(46 + i * 15), 140);
        kline.items.push_back({"Button", IDC_AREA_RANKING, "阶段排名", 8, 202, 56, 14,
                               kAreaChild | WS_TABSTOP | BS_PUSHBUTTON, 0});
        kline.items.push_back({"Button", IDCANCEL, "关闭", 138, 202, 50, 14, kAreaChild | WS_TABSTOP | BS_PUSHBUTTON, 0});

        KxDialogResource intraday = AreaDialog(CAreaStatisticsDlg::kIntradayTemplate, 330, 226);
        intraday.items = {{"SysTabControl32", IDC_AREA_TABS, "", 6, 4, 318, 14, kAreaChild | WS_TABSTOP, 0}};
        // Nine rows per column: index 8 is at x 8, y 136, and index 9 starts the right column at x
        // 166, y 24.
        for (int i = 0; i < int(std::size(kIntradayLabels)); ++i)
            AddValueRow(intraday, kIntradayLabels[i], IDC_AREA_FIRST_VALUE + UINT(i), short(i < 9 ? 8 : 166),
                        short(24 + (i % 9) * 14), 110);
        intraday.items.push_back({"Static", IDC_AREA_LEGEND, "", 8, 156, 110, 64, kAreaPlaceholder, 0});
        intraday.items.push_back({"Static", IDC_AREA_PIE, "", 124, 154, 66, 66, kAreaPlaceholder, 0});
        // Created without WS_VISIBLE and laid over the value rows (y 20 to 150), so that
        // OnTabChange can switch between the two by showing or hiding the list. The legend, pie
        // and threshold lie below it and stay in view on both tabs.
        intraday.items.push_back({"SysListView32", IDC_AREA_LIST, "", 6, 20, 318, 130,
                                  WS_CHILD | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 0});
        intraday.items.push_back({"Static", 0xFFFF, "大单门限(手)", 206, 158, 52, 10, kAreaChild | SS_LEFT, 0});
        intraday.items.push_back({"Edit", IDC_AREA_THRESHOLD, "", 258, 156, 40, 13,
                                  kAreaChild | WS_BORDER | WS_TABSTOP | ES_NUMBER, 0});
        intraday.items.push_back({"Button", IDC_AREA_CHANGE, "修改", 300, 156, 26, 14,
                                  kAreaChild | WS_TABSTOP | BS_PUSHBUTTON, 0});
        intraday.items.push_back({"Button", IDCANCEL, "关闭", 274, 206, 50, 14, kAreaChild | WS_TABSTOP | BS_PUSHBUTTON, 0});
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {kline, intraday};
        return t;
    }();
    return table;
}

// Splits a yyyymmdd number: 20240315 gives year 2024, month 3, day 15, with the time of day left
// at zero. SystemTimeToDate is the reverse.
SYSTEMTIME DateToSystemTime(int32_t date)
{
    SYSTEMTIME time{};
    time.wYear = WORD(date / 10000);
    time.wMonth = WORD(date / 100 % 100);
    time.wDay = WORD(date % 100);
    return time;
}

int32_t SystemTimeToDate(const SYSTEMTIME& time) { return time.wYear * 10000 + time.wMonth * 100 + time.wDay; }

std::string TodayText()
{
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return kx::Format("%02d/%02d", local.tm_mon + 1, local.tm_mday);
}

// The leading space lets the clock follow TodayText directly, as in "03/15 09:30".
std::string ClockText(time_t value)
{
    tm local{};
    localtime_r(&value, &local);
    return kx::Format(" %02d:%02d", local.tm_hour, local.tm_min);
}

// Turns a clock number into minutes since midnight, so that times can be compared and subtracted:
// 930 becomes 9 * 60 + 30 = 570.
int HhmmToMinutes(int32_t hhmm) { return hhmm / 100 * 60 + hhmm % 100; }

// Falls back to 500 when there are no settings or no such option. Option text that does not start
// with a number yields 0, as atoi does.
int InitialThreshold()
{
    CPublicData* settings = GetPublicData();
    const OptionItem* option = settings ? settings->FindOptionItem(kThresholdOption) : nullptr;
    return option ? std::atoi(option->m_text.c_str()) : 500;
}

}  // namespace

// Both pickers share one handler, which tells them apart by the id in the notification.
BEGIN_MESSAGE_MAP(CAreaStatisticsDlg, CQuorBaseDialog)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_AREA_START_PICKER, &CAreaStatisticsDlg::OnPickerChange)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_AREA_END_PICKER, &CAreaStatisticsDlg::OnPickerChange)
ON_NOTIFY(TCN_SELCHANGE, IDC_AREA_TABS, &CAreaStatisticsDlg::OnTabChange)
ON_COMMAND(IDC_AREA_CHANGE, &CAreaStatisticsDlg::OnChangeThreshold)
ON_COMMAND(IDC_AREA_RANKING, &CAreaStatisticsDlg::OnPeriodRanking)
ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CAreaStatisticsDlg::OnCommData)
END_MESSAGE_MAP()

CAreaStatisticsDlg::CAreaStatisticsDlg(const StockCodeInfo* stock, const DayRecord* records, int count,
                                       int datePickers, CWnd* pParent)
    : CQuorBaseDialog(kKLineTemplate, pParent), m_nTemplate(kKLineTemplate), m_pRecords(records),
      m_nCount(std::max(count, 0)), m_bDatePickers(datePickers)
{
    // The static initialiser registers the templates once for all instances, before a dialog can
    // be created from them.
    static const bool registered = (KxRegisterResources(&AreaTable()), true);
    (void)registered;
    // The security is copied, so the caller may release its own afterwards. The records are only
    // pointed to and must outlive the dialog, since painting and ClampPickers read them.
    if (stock) {
        m_pStock = std::make_unique<StockCodeInfo>();
        m_pStock->CopyFrom(stock);
    }
}

CAreaStatisticsDlg::CAreaStatisticsDlg(const StockCodeInfo* stock, CWnd* pParent)
    : CAreaStatisticsDlg(stock, nullptr, 0, 1, pParent)
{
    // The delegated constructor has already set up the base with the K-line template, so the
    // template and help ids are replaced here, before the window is created.
    m_nTemplate = kIntradayTemplate;
    m_nIDTemplate = kIntradayTemplate;
    m_nIDHelp = kIntradayTemplate;
    m_nThreshold = InitialThreshold();
    if (!m_pStock)
        return;
    // Without market information the minute count and both session times stay 0. Otherwise minute
    // index 0 gives the opening time and index m_nMinuteCount the closing time, which are shown
    // when no interval is set.
    const uint16_t type = m_pStock->code.marketType;
    if (!GetMarketInfoOfType(type))
        return;
    const SubMarketInfo* sub = GetSubMarketInfo(type);
    m_nMinuteCount = sub ? sub->totalMinutes : 0;
    MinuteIndexToTime(m_openTime, type, 0, false, MinuteTimeDateAndTime);
    MinuteIndexToTime(m_closeTime, type, m_nMinuteCount, true, MinuteTimeDateAndTime);
}

CAreaStatisticsDlg::~CAreaStatisticsDlg()
{
    if (const auto& unregister = ChartToolServices::Get().unregisterCommDataWindow; unregister && m_hWnd)
        unregister(m_hWnd);
}

// Elements 0 and 1 are dates for the K-line form, 2 and 3 are hhmm times for the intraday form. A
// start that stays 0 means no interval: PaintKLine then takes all records and PaintIntraday shows
// the whole session.
void CAreaStatisticsDlg::SetInterval(const int32_t* interval)
{
    if (!interval)
        return;
    if (m_nTemplate == kKLineTemplate) {
        m_startDate = interval[0];
        m_endDate = interval[1];
    } else {
        m_startTime = interval[2];
        m_endTime = interval[3];
    }
}

void CAreaStatisticsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQuorBaseDialog::DoDataExchange(pDX);
    // The threshold field exists only in the intraday template, so the K-line form must not
    // exchange it.
    if (m_nTemplate == kIntradayTemplate)
        DDX_Text(pDX, IDC_AREA_THRESHOLD, m_nThreshold);
}

BOOL CAreaStatisticsDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // Registered before SendTickRequest runs, so that the window is already known when the answer
    // arrives.
    if (const auto& registerWindow = ChartToolServices::Get().registerCommDataWindow)
        registerWindow(m_hWnd);
    SetWindowText(((m_pStock ? m_pStock->GetName() : std::string()) + " 区间统计").c_str());
    if (m_nTemplate == kKLineTemplate) {
        m_startPicker.SubclassDlgItem(IDC_AREA_START_PICKER, this);
        m_endPicker.SubclassDlgItem(IDC_AREA_END_PICKER, this);
        const UINT texts[] = {IDC_AREA_START_TEXT, IDC_AREA_END_TEXT};
        const UINT pickers[] = {IDC_AREA_START_PICKER, IDC_AREA_END_PICKER};
        // Each date has a picker and a static at the same place; the one not in use is hidden. The
        // static stays hidden in the other case too, as its text is drawn by DrawValue.
        for (const UINT id : m_bDatePickers ? texts : pickers)
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
        return TRUE;
    }
    m_tabs.SubclassDlgItem(IDC_AREA_TABS, this);
    m_list.SubclassDlgItem(IDC_AREA_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    m_list.GetClientRect(&client);
    // The corrections cancel out, so the columns still fill the width: 500 gives 100, 100, 110, 95
    // and 95.
    const int w = client.Width() / 5;
    const int widths[5] = {w, w, w + 10, w - 5, w - 5};
    const char* columns[5] = {"方向", "成交价", "成交量", "日期", "时间"};
    for (int i = 0; i < 5; ++i)
        m_list.InsertColumn(i, columns[i], LVCFMT_LEFT, widths[i]);
    m_list.ShowWindow(SW_HIDE);
    m_tabs.InsertItem(0, "统计信息");
    m_tabs.InsertItem(1, "大单成交");
    m_tabs.SetCurSel(0);
    // Writes the initial threshold into its field. The request comes last, once the controls are
    // attached and the values exchanged.
    UpdateData(FALSE);
    SendTickRequest();
    return TRUE;
}

// Esc and Enter close neither form.
BOOL CAreaStatisticsDlg::PreTranslateMessage(MSG* pMsg)
{
    // Swallowing Enter also means that it does not apply a typed threshold; that takes the change
    // button.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    return CQuorBaseDialog::PreTranslateMessage(pMsg);
}

void CAreaStatisticsDlg::SendTickRequest()
{
    const auto& send = ChartToolServices::Get().sendRequest;
    if (!m_pStock || !send)
        return;
    // The serial is cut to one byte, so 256 becomes 0. The window id goes into the request and is
    // used again by OnCommData to read the answer. The packet is a local variable, so its address
    // is valid for the sender only during the call.
    const TickRequest request =
        BuildTickRequest(uint8_t(AdvanceRequestSerial(1)), GetSafeHwnd().id, StockCode::FromStock(m_pStock.get()));
    send(&request, int(sizeof request), IsMarketClass(m_pStock->code.marketType, MarketType::HongKong) ? 5 : 1);
}

LRESULT CAreaStatisticsDlg::OnCommData(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (m_nTemplate != kIntradayTemplate || !notify || notify->event != kCompleteEvent || !notify->data ||
        notify->currentLength <= 0)
        return 0;
    // Registered windows receive every answer, so this window's id is passed along for reading it.
    // An answer that yields no ticks leaves the earlier ones in place instead of blanking the
    // form.
    std::vector<TickRecord> ticks = ReadTickAnswer(notify->data, size_t(notify->currentLength), GetSafeHwnd().id);
    if (ticks.empty())
        return 0;
    m_ticks = std::move(ticks);
    Invalidate();
    return 0;
}

std::string CAreaStatisticsDlg::DrawnText(UINT id) const
{
    for (const Drawn& drawn : m_drawn)
        if (drawn.id == id)
            return drawn.text;
    return std::string();
}

void CAreaStatisticsDlg::OnPaint()
{
    CPaintDC dc(this);
    Default();
    // Emptied on each paint, so that DrawnText returns an empty string for a value this paint
    // leaves out, rather than an old one.
    m_drawn.clear();
    CFont* oldFont = dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    if (m_pStock || m_pRecords) {
        if (m_nTemplate == kKLineTemplate)
            PaintKLine(dc);
        else if (m_pStock)
            PaintIntraday(dc);
    }
    dc.SelectObject(oldFont);
    DrawCaption(kCaptionNormal);
}

// Right-aligned in the static's rectangle, one line centred vertically.
void CAreaStatisticsDlg::DrawValue(CDC& dc, UINT id, const std::string& text)
{
    // Noted before the control is looked up, so DrawnText knows the text even if the static does
    // not exist.
    m_drawn.push_back({id, text});
    CWnd* control = GetDlgItem(id);
    if (!control)
        return;
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The sample text only supplies the line height. A rectangle 24 high with a line of 16 moves
    // the top down by 4; a line taller than the rectangle leaves the top where it is.
    const int lineHeight = dc.GetTextExtent("188%").cy;
    rect.top += std::max((rect.Height() - lineHeight) / 2, 0);
    rect.right -= 3;
    dc.DrawText(text, &rect, DT_RIGHT | DT_SINGLELINE);
}

// Builds the format first and then applies it: with two decimals it is "%.2f", and a raw price of
// 12340 with unit 1000 gives "12.34". The unit is held at 1 or more, so the division cannot be by
// zero.
std::string CAreaStatisticsDlg::PriceText(double raw) const
{
    const StockCode code = StockCode::FromStock(m_pStock.get());
    const int unit = std::max(GetStockPriceUnit(&code), 1);
    const std::string format = kx::Format("%%.%df", std::max(GetCodeDecimals(&code), 0));
    return kx::Format(format.c_str(), raw / unit);
}

// Shows the difference as a price with its percentage of the base: 500 on 10000, with unit 1000
// and two decimals, gives "0.50(5.00%)". A base of zero shows 0.00% instead of dividing.
std::string CAreaStatisticsDlg::ChangeText(double difference, double base) const
{
    return PriceText(difference) + kx::Format("(%.2f%%)", base != 0 ? difference * 100 / base : 0.0);
}

void CAreaStatisticsDlg::PaintKLine(CDC& dc)
{
    if (m_nCount <= 0 || !m_pRecords)
        return;
    // With no interval set, the first and last records give the range. This relies on records in
    // ascending date order, as does ClampPickers.
    if (!m_startDate) {
        m_startDate = m_pRecords[0].date;
        m_endDate = m_pRecords[m_nCount - 1].date;
    }
    if (m_bDatePickers) {
        // The pickers are filled from the interval only once. From then on each paint reads the
        // dates back from them, so the user's choice is not overwritten.
        if (!m_bPickersSet) {
            const SYSTEMTIME start = DateToSystemTime(m_startDate), end = DateToSystemTime(m_endDate);
            m_startPicker.SetTime(&start);
            m_endPicker.SetTime(&end);
            m_bPickersSet = true;
        }
        SYSTEMTIME start{}, end{};
        m_startPicker.GetTime(&start);
        m_endPicker.GetTime(&end);
        m_startDate = SystemTimeToDate(start);
        m_endDate = SystemTimeToDate(end);
    }
    KLineIntervalStats stats;
    if (!ComputeKLineStats(m_pRecords, m_nCount, m_startDate, m_endDate, stats))
        return;
    const StockCode code = StockCode::FromStock(m_pStock.get());
    const uint16_t type = code.marketType;
    // A hand unit below 1 is replaced by 100, which keeps it usable as a factor in the average
    // price and as a divisor in the turnover.
    const int hand = GetStockHandUnit(&code, 0) < 1 ? 100 : GetStockHandUnit(&code, 0);
    DrawValue(dc, IDC_AREA_COUNT, kx::Format("%d个", stats.Count()));
    DrawValue(dc, 21040, PriceText(stats.open));
    DrawValue(dc, 21041, PriceText(stats.high));
    DrawValue(dc, 21042, PriceText(stats.low));
    DrawValue(dc, 21043, PriceText(stats.close));
    std::string text;
    FormatLargeValue(text, stats.volume, stats.volumeInThousands ? 1000 : 1, LargeValueKind::Volume);
    DrawValue(dc, 21044, text);
    FormatLargeValue(text, stats.amount, stats.amountInThousands ? 1000 : 1, LargeValueKind::Amount);
    DrawValue(dc, 21045, text);
    // An index gets neither an average price nor a turnover rate, so those two values stay blank.
    const bool index = IsIndexMarketType(type);
    if (!index) {
        // The average is not divided by the price unit as in PriceText; its factor depends on the
        // market type instead. For Hong Kong, 52300 becomes 52.3, printed with the decimals of the
        // code.
        double average = WeightedAveragePrice(stats, hand);
        if (IsMarketClass(type, MarketType::HongKong))
            average *= 0.001;
        else if (MarketType::ClassOf(type) == MarketType::Securities && (type & 0xF) == 3)
            average *= 0.1;
        else if (MarketType::ClassOf(type) == MarketType::Securities && (type & 0xF) == 0xA)
            average *= 0.0001;
        DrawValue(dc, 21046, kx::Format(kx::Format("%%.%df", std::max(GetCodeDecimals(&code), 0)).c_str(), average));
    }
    DrawValue(dc, 21047, ChangeText(double(stats.close) - stats.open, stats.open));
    DrawValue(dc, 21048, ChangeText(double(stats.high) - stats.low, stats.low));
    if (const FinanceBlock* finance = index ? nullptr : GetFinanceData(&code)) {
        double capital = GetStockInfoPercent(finance, &code);
        // The smallest 32-bit integer counts as no value here; as 0 it skips both divisions and
        // the rate shows 0.00%.
        if (capital == -2147483648.0)
            capital = 0;
        const double volume = stats.volumeInThousands ? double(stats.volume) * 1000 : double(stats.volume / 1000 * 1000);
        double turnover = 0;
        if (capital > 10000)
            turnover = volume / (capital * hand * 0.0001);
        else if (capital != 0)
            turnover = volume / (capital * hand);
        DrawValue(dc, 21049, kx::Format("%.2f%%", turnover));
    }
    // Without pickers the dates carry month, day, hour and minute in their last eight digits:
    // 1403151030 leaves 03151030 and is drawn as "03/15 10:30".
    if (!m_bDatePickers)
        for (const auto& [id, date] : {std::pair<UINT, int32_t>{IDC_AREA_START_TEXT, m_startDate}, {IDC_AREA_END_TEXT, m_endDate}}) {
            const int32_t rest = date % 100000000;
            DrawValue(dc, id, kx::Format("%02d/%02d %02d:%02d", rest / 1000000, rest / 10000 % 100, rest / 100 % 100, rest % 100));
        }
}

void CAreaStatisticsDlg::PaintIntraday(CDC& dc)
{
    if (m_ticks.empty())
        return;
    const StockCode code = StockCode::FromStock(m_pStock.get());
    IntradayParams params;
    params.marketType = code.marketType;
    params.handUnit = GetStockHandUnit(&code, 0);
    params.priceUnit = std::max(GetStockPriceUnit(&code), 1);
    params.threshold = m_nThreshold;
    params.today = TodayText();
    // The minute limits are passed on only with an interval; otherwise the defaults of
    // IntradayParams stand.
    if (m_startTime > 0) {
        params.startMinute = HhmmToMinutes(m_startTime);
        params.endMinute = HhmmToMinutes(m_endTime);
    }
    const IntradayStats stats = ComputeIntradayStats(m_ticks, params);
    // Leaving here also protects the division by stats.count below, and keeps m_bRefillList set
    // for a later paint that has ticks.
    if (stats.count == 0)
        return;
    const bool interval = m_startTime > 0;
    const auto hhmm = [](int32_t value) { return kx::Format(" %02d:%02d", value / 100, value % 100); };
    DrawValue(dc, 21040, params.today + (interval ? hhmm(m_startTime) : ClockText(m_openTime)));
    DrawValue(dc, 21041, params.today + (interval ? hhmm(m_endTime) : ClockText(m_closeTime)));
    // The session runs from minute index 0 to m_nMinuteCount inclusive, hence the added one: 240
    // gives 241.
    DrawValue(dc, 21042, kx::Format("%d个", interval ? IntervalMinuteCount(code.marketType, params.startMinute, params.endMinute)
                                                      : m_nMinuteCount + 1));
    DrawValue(dc, 21043, PriceText(stats.open));
    DrawValue(dc, 21044, PriceText(stats.high));
    DrawValue(dc, 21045, PriceText(stats.low));
    DrawValue(dc, 21046, PriceText(stats.close));
    // The average is turnover over volume; with either missing, the opening price stands in and no
    // division by zero occurs.
    DrawValue(dc, 21047, PriceText(stats.turnover > 0 && stats.volume ? stats.turnover / double(stats.volume) : stats.open));
    DrawValue(dc, 21048, kx::Format("%d", int(stats.volume / stats.count)));
    DrawValue(dc, 21049, ChangeText(double(stats.close) - stats.open, stats.open));
    DrawValue(dc, 21050, ChangeText(double(stats.high) - stats.low, stats.low));
    std::string text;
    const double inner = FormatLargeValue(text, double(stats.bigBuy + stats.smallBuy), 1, LargeValueKind::Volume);
    DrawValue(dc, 21051, text);
    const double outer = FormatLargeValue(text, double(stats.bigSell + stats.smallSell), 1, LargeValueKind::Volume);
    DrawValue(dc, 21052, text);
    DrawValue(dc, 21053, kx::Format("%d", stats.count));
    const double total = inner + outer;
    // A large total is handed over in thousands together with the unit 1000: 250000000 goes in as
    // 250000.
    if (total > 100000000)
        FormatLargeValue(text, total * 0.001, 1000, LargeValueKind::Volume);
    else
        FormatLargeValue(text, total, 1, LargeValueKind::Volume);
    DrawValue(dc, 21054, text);
    FormatLargeValue(text, double(stats.bigBuy + stats.bigSell), 1, LargeValueKind::Volume);
    DrawValue(dc, 21055, text + kx::Format("[%d个]", stats.bigBuyCount + stats.bigSellCount));
    FormatLargeValue(text, double(stats.bigBuy), 1, LargeValueKind::Volume);
    DrawValue(dc, 21056, text + kx::Format("[%d个]", stats.bigBuyCount));
    FormatLargeValue(text, double(stats.bigSell), 1, LargeValueKind::Volume);
    DrawValue(dc, 21057, text + kx::Format("[%d个]", stats.bigSellCount));
    PaintPie(dc, IntradayPercentages(stats));
    FillBigOrders(stats);
}

// Draws one legend row per part, zero parts included, then a slice for each positive part. Angles
// start at the right and grow anticlockwise, the direction in which Pie draws; pointAt subtracts
// the sine because y grows downwards on the screen.
void CAreaStatisticsDlg::PaintPie(CDC& dc, const std::vector<int>& parts)
{
    CRect legend, pie;
    if (CWnd* control = GetDlgItem(IDC_AREA_LEGEND)) {
        control->GetWindowRect(&legend);
        ScreenToClient(&legend);
    }
    if (CWnd* control = GetDlgItem(IDC_AREA_PIE)) {
        control->GetWindowRect(&pie);
        ScreenToClient(&pie);
    }
    const CSize percentSize = dc.GetTextExtent("188%");
    const int rowHeight = percentSize.cy + 1;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The 14 pixels kept free on the right hold a gap of 5 and the colour box of 9.
        CRect row(legend.left, legend.top + int(i) * rowHeight, legend.right - 14, legend.top + int(i + 1) * rowHeight);
        dc.DrawText(kPieLabels[i], &row, DT_LEFT | DT_SINGLELINE);
        CRect percent(row.right - percentSize.cx, row.top, row.right, row.bottom);
        dc.DrawText(kx::Format("%d%%", parts[i]), &percent, DT_RIGHT | DT_SINGLELINE);
        CRect box(row.right + 5, row.top + 2, row.right + 14, row.top + 11);
        dc.FillSolidRect(&box, kPieColours[i % 6]);
        CBrush white(RGB(255, 255, 255));
        dc.FrameRect(&box, &white);
    }
    // Dialog units differ in width and height, so the left edge is moved to make the rectangle
    // square and the pie round.
    pie.left = pie.right - pie.Height();
    const CPoint centre = pie.CenterPoint();
    const double r = pie.Width() / 2.0;
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    constexpr double kRadiansPerPercent = 0.06285714285714286;
    const auto pointAt = [&](double angle) {
        return CPoint(centre.x + int(std::lround(r * std::cos(angle))), centre.y - int(std::lround(r * std::sin(angle))));
    };
    int cumulative = 0;
    double startAngle = 0;
    // The last positive part has to close the circle, and it need not be the last entry. If no
    // part is positive the result is 0, but the drawing loop then skips every part.
    const size_t lastSlice = [&] {
        size_t last = 0;
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i] > 0)
                last = i;
        return last;
    }();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] <= 0)
            continue;
        cumulative += parts[i];
        // Whole percentages may not add up to 100, so the last slice ends at the full circle
        // whatever the sum. For the others 25 percent gives about 1.571, a quarter turn.
        const double endAngle = i == lastSlice ? 2 * M_PI : cumulative * kRadiansPerPercent;
        CBrush brush(kPieColours[i % 6]);
        CBrush* oldBrush = dc.SelectObject(&brush);
        const CPoint from = pointAt(startAngle);
        const CPoint to = i == lastSlice ? pointAt(0) : pointAt(endAngle);
        // A part of 100 begins and ends at the same point, so the full ellipse is drawn rather
        // than a slice between two equal points.
        if (parts[i] >= 100)
            dc.Ellipse(&pie);
        else
            dc.Pie(&pie, from, to);
        dc.SelectObject(oldBrush);
        const std::string label = kx::Format("%d%%", parts[i]);
        const CSize size = dc.GetTextExtent(label);
        const double chord = std::hypot(double(to.x - from.x), double(to.y - from.y));
        // A label needs a chord of at least twice its width. Beyond half the circle the chord
        // shrinks again although the slice grows, so parts from 50 up are labelled regardless.
        if (parts[i] >= 50 || chord >= 2.0 * size.cx) {
            const double middle = (startAngle + endAngle) / 2;
            const double dx = r / 2 * std::cos(middle), dy = r / 2 * std::sin(middle);
            CPoint at(centre.x + int(dx), centre.y - int(dy));
            // The anchor lies at half the radius on the slice's middle angle. The label is pushed
            // outwards from it: sideways when the horizontal share dominates, otherwise above or
            // below.
            if (std::fabs(dx) >= std::fabs(dy))
                at.Offset(dx > 0 ? 0 : -size.cx, -size.cy / 2);
            else
                at.Offset(-size.cx / 2, dy >= 1 ? -size.cy : 0);
            CRect labelRect(at, size);
            dc.DrawText(label, &labelRect, DT_LEFT | DT_SINGLELINE);
        }
        startAngle = endAngle;
    }
    dc.SelectObject(oldPen);
}

void CAreaStatisticsDlg::FillBigOrders(const IntradayStats& stats)
{
    // Runs on each intraday paint that has statistics, but rebuilds the rows only when asked to,
    // so ordinary repaints leave the list alone. OnChangeThreshold sets the flag again.
    if (!m_bRefillList)
        return;
    m_list.DeleteAllItems();
    for (const BigOrderEntry& order : stats.bigOrders) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), order.direction.c_str());
        std::string volume;
        FormatLargeValue(volume, order.volume, 1, LargeValueKind::Volume);
        m_list.SetItemText(row, 1, kx::Format("%.2f", double(order.price) / std::max(order.priceUnit, 1)).c_str());
        m_list.SetItemText(row, 2, volume.c_str());
        m_list.SetItemText(row, 3, order.date.c_str());
        m_list.SetItemText(row, 4, order.time.c_str());
    }
    m_bRefillList = false;
}

// Corrects only the picker that was changed and takes the other as the limit. With an end of
// 20240310, a start of 20240315 is set back to 20240310; a start before the first record moves to
// that record's date. The end is treated likewise against the start and the last record.
void CAreaStatisticsDlg::ClampPickers(UINT changed)
{
    if (m_nCount <= 0)
        return;
    SYSTEMTIME start{}, end{};
    m_startPicker.GetTime(&start);
    m_endPicker.GetTime(&end);
    int32_t startDate = SystemTimeToDate(start), endDate = SystemTimeToDate(end);
    if (changed == IDC_AREA_START_PICKER) {
        if (startDate > endDate)
            startDate = endDate;
        else if (startDate < m_pRecords[0].date)
            startDate = m_pRecords[0].date;
        const SYSTEMTIME corrected = DateToSystemTime(startDate);
        m_startPicker.SetTime(&corrected);
    } else {
        if (endDate < startDate)
            endDate = startDate;
        else if (endDate > m_pRecords[m_nCount - 1].date)
            endDate = m_pRecords[m_nCount - 1].date;
        const SYSTEMTIME corrected = DateToSystemTime(endDate);
        m_endPicker.SetTime(&corrected);
    }
    m_startDate = startDate;
    m_endDate = endDate;
}

void CAreaStatisticsDlg::OnPickerChange(NMHDR* pNotify, LRESULT* pResult)
{
    // Without a notification the start picker is taken as the changed one.
    ClampPickers(pNotify ? UINT(pNotify->idFrom) : IDC_AREA_START_PICKER);
    Invalidate();
    if (pResult)
        *pResult = 0;
}

void CAreaStatisticsDlg::OnTabChange(NMHDR* pNotify, LRESULT* pResult)
{
    (void)pNotify;
    const bool bigOrders = m_tabs.GetCurSel() == 1;
    m_list.ShowWindow(bigOrders ? SW_SHOW : SW_HIDE);
    // The list shares its area with the drawn values, so it is raised when shown.
    if (bigOrders)
        m_list.BringWindowToTop();
    Invalidate();
    if (pResult)
        *pResult = 0;
}

void CAreaStatisticsDlg::OnChangeThreshold()
{
    // Text that cannot be read as a number ends the change here, with the list untouched.
    // Otherwise the rows go at once and the next paint refills them from the stored ticks, without
    // a new request.
    if (!UpdateData(TRUE))
        return;
    m_list.DeleteAllItems();
    m_bRefillList = true;
    Invalidate();
}

// The interval goes to the period ranking, which runs once this closes.
void CAreaStatisticsDlg::OnPeriodRanking()
{
    // The main window is the parent, as this dialog is about to close. The pickers are read before
    // EndDialog, while their windows still exist.
    CPeriodSortDlg ranking(AfxGetMainWnd());
    if (m_bDatePickers) {
        m_startPicker.GetTime(&ranking.m_startTime);
        m_endPicker.GetTime(&ranking.m_endTime);
        ranking.m_startTime.wHour = ranking.m_startTime.wMinute = ranking.m_startTime.wSecond = 0;
        ranking.m_endTime.wHour = ranking.m_endTime.wMinute = ranking.m_endTime.wSecond = 0;
    } else {
        // Here the digits above the last eight count years from 2010: 1403151030 gives 2010 + 14 =
        // 2024, month 3, day 15. Hour and minute are dropped, as in the picker case.
        for (auto [date, time] : {std::pair<int32_t, SYSTEMTIME*>{m_startDate, &ranking.m_startTime}, {m_endDate, &ranking.m_endTime}}) {
            *time = SYSTEMTIME{};
            time->wYear = WORD(2010 + date / 100000000);
            time->wMonth = WORD(date % 100000000 / 1000000);
            time->wDay = WORD(date % 1000000 / 10000);
        }
    }
    EndDialog(IDCANCEL);
    ranking.DoModal();
}
