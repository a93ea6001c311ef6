/*
 * Runs the status window: its index quotes, clock, icons, mouse actions and timers. A pushed quote
 * enters through UpdateStatusIndexQuote, is stored in its table entry and is turned into text in
 * the shared slots by FillSlots; breadth packets go through UpdateMarketBreadth, and both paths
 * end by invalidating the index area. The constructor publishes the index table through
 * StatusIndexTablePointer and OnDestroy saves and frees it, so later code must expect m_pTable to
 * be null. The rest of the program is reached through BarServices callbacks, which are tested
 * before use.
 */
#include "StatusWnd.h"

#include "BarServices.h"
#include "StatusResources.h"

#include <AnimatedPicture.h>
#include <CommDataManager.h>
#include <DrawHelpers.h>
#include <ExchangeRecords.h>
#include <MenuXP.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <ServerSettings.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TradingSessions.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

IMPLEMENT_DYNAMIC(CStatusWnd, CWnd)

namespace {

constexpr const char* kOptionsSection = "状态条设置";
constexpr UINT kClientTitleString = 26113;
// Layout of a pushed answer: a 16-bit record count at byte 16 and the 32-byte records from byte 20
// on.
constexpr size_t kStatusPushCountAt = 16;
constexpr size_t kStatusPushRecordsAt = 20;
constexpr int kBlinkMs = 500;
constexpr int kClockMs = 1000;
// An interval above 0 but below this one is replaced by kFixedRotationMs in OnCreate.
constexpr int kShortestRotationMs = 1000;
constexpr int kFixedRotationMs = 2000;
// Built-in index kinds of the two breadth records.
constexpr int kShanghaiBreadthIndex = 18;
constexpr int kShenzhenBreadthIndex = 27;
constexpr const char* kPricePlaceholder = "     —";
constexpr const char* kValuePlaceholder = "    —";
constexpr uint16_t kForexClass = 0x8000;

// One set of slots for the program: made on first use, freed by the window's destructor.
std::unique_ptr<StatusIndexSlots> g_statusSlots;

StatusIndexSlots& MakeStatusIndexSlots()
{
    if (!g_statusSlots) {
        // The pointer must be set before ResetSlots runs, because ResetSlots calls this function
        // when it finds no slots; the other order would recurse without end.
        g_statusSlots = std::make_unique<StatusIndexSlots>();
        CStatusWnd::ResetSlots(StatusIndexTablePointer(), 0);
    }
    return *g_statusSlots;
}

std::string StatusRecordName(const StockCodeInfo& stock)
{
    // The length is bounded by the array, as a name that fills it need not end in a zero. An empty
    // name is replaced by the code.
    const std::string name(stock.name, strnlen(stock.name, sizeof stock.name));
    return name.empty() ? stock.code.GetCodeString() : name;
}

int StatusPriceDecimals(uint16_t marketType, double price)
{
    if ((marketType & 0xF000) != kForexClass)
        return 2;
    // Smaller forex prices get more decimals: 7.25 shows four, 123.4 shows two and 12000 none.
    return price >= 10000 ? 0 : price >= 1000 ? 1 : price >= 100 ? 2 : price >= 10 ? 3 : 4;
}

// Shanghai and Shenzhen indices count turnover in 亿, everything else in 万.
std::string StatusTurnoverText(uint16_t marketType, float turnover)
{
    const uint16_t marketClass = marketType & 0xF000;
    if (marketClass != 0x1000 && marketClass != 0x2000)
        return " ";
    const uint16_t sub = marketType & 0xF;
    // An index here is class 0x1000 with a non-zero second digit and a last digit of 0 or 14:
    // 0x1100 qualifies, 0x1101 does not. A turnover of 250000000 reads 250.00亿 for the first and
    // 25000.00万 for the second.
    const bool index = marketClass == 0x1000 && (marketType & 0x0F00) != 0 && (sub == 0 || sub == 14);
    return index ? kx::Format(" %.2lf亿", double(turnover) * 0.000001) : kx::Format(" %.2lf万", double(turnover) * 0.0001);
}

// fresh holds rising, falling, A, B, C and total in that order. When A is at least B, B is
// compared with its previous value and gives 1 for higher, 3 for equal and 2 for lower; otherwise
// C is compared and gives 5, 6 and 4. With A = 10, B = 8 and a previous B of 5 the code is 1.
int16_t StatusTrendCode(const int16_t* fresh, int16_t previousB, int16_t previousC)
{
    const int16_t valueA = fresh[2], valueB = fresh[3], valueC = fresh[4];
    if (valueA >= valueB)
        return valueB > previousB ? 1 : valueB == previousB ? 3 : 2;
    return valueC > previousC ? 5 : valueC == previousC ? 6 : 4;
}

}  // namespace

// Null until the slots have been made; asking does not create them.
StatusIndexSlots* GetStatusIndexSlots() { return g_statusSlots.get(); }

CStatusWnd*& StatusWndPointer()
{
    static CStatusWnd* window = nullptr;
    return window;
}

std::string& StatusClientTitle()
{
    static std::string title;
    return title;
}

// Looks for the record by its code text, ignoring case. record is left untouched when the answer
// is null, too short or without the code.
bool FindPushedRecord(const StockCode& code, PushedIndexRecord& record, const void* answer, size_t length)
{
    if (!answer || length < kStatusPushRecordsAt)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(answer);
    const size_t fitting = (length - kStatusPushRecordsAt) / sizeof(PushedIndexRecord);
    // The count in the packet is limited to what the length can hold: 100 bytes leave room for
    // (100 - 20) / 32 = 2 records, even if the packet states 5.
    const size_t count = std::min<size_t>(kx::ReadAt<uint16_t>(bytes, kStatusPushCountAt), fitting);
    const std::string wanted = code.GetCodeString();
    for (size_t i = 0; i < count; ++i) {
        const auto candidate = kx::ReadAt<PushedIndexRecord>(bytes, kStatusPushRecordsAt + i * sizeof(PushedIndexRecord));
        if (kx::EqualsNoCase(candidate.code.GetCodeString(), wanted)) {
            record = candidate;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- life
CStatusWnd::CStatusWnd(uint8_t) : m_pTable(std::make_unique<StatusIndexTable>())
{
    // Published here, before the window itself exists, so the table can be reached as soon as the
    // object is built.
    StatusIndexTablePointer() = m_pTable.get();
    const std::string& options = GetAdvanceFilePath();
    m_optRedGreen = GetProfileIntFrom(kOptionsSection, "Status_RedGreen", 0, options.c_str());
    m_optDispInfo = GetProfileIntFrom(kOptionsSection, "Status_DispInfo", 0, options.c_str());
    m_optDispAlarm = GetProfileIntFrom(kOptionsSection, "Status_DispAlarm", 0, options.c_str());
    RegisterStatusResources();
}

CStatusWnd::~CStatusWnd()
{
    // The global pointers are cleared only if they still refer to this object, so a window created
    // in the meantime keeps its own. OnDestroy has normally released the table already; the last
    // test covers an object whose window was never destroyed through it.
    g_statusSlots.reset();
    if (StatusWndPointer() == this)
        StatusWndPointer() = nullptr;
    if (m_pTable && StatusIndexTablePointer() == m_pTable.get())
        StatusIndexTablePointer() = nullptr;
}

int CStatusWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetWindowText("离线状态");
    SetTimer(kClockTimer, kClockMs);
    // Fills the clock text at once instead of leaving it empty until the first tick.
    TickClock();
    std::string& title = StatusClientTitle();
    // The title is looked up in order: the text already held, the profile, then the string
    // resource.
    if (title.empty())
        ReadProfileStringTo("CLIENT_TITLE", "POSTFIX_TITLE", title, GetApplicationProfilePath().c_str());
    if (title.empty())
        KxLoadString(kClientTitleString, title);
    // A reference, so a corrected interval also reaches the file on the next save: 500 becomes
    // 2000. An interval of 0 stays 0 and starts no rotation timer.
    int32_t& interval = m_pTable->m_interval;
    if (interval > 0 && interval < kShortestRotationMs)
        interval = kFixedRotationMs;
    if (interval != 0)
        SetTimer(kRotationTimer, UINT(interval));

    const std::string home = GetSysPath(SysPathSetting) + "home.gif";
    // The picture is optional; without the file the window is complete as it is.
    if (kx::GetFileLength(home) > 0) {
        CRect client;
        GetClientRect(&client);
        CClientDC dc(this);
        CFont* old = dc.SelectObject(DisplayFont());
        // Room for seven letters of the display font and four pixels more.
        const int width = dc.GetTextExtent("A").cx * 7 + 4;
        dc.SelectObject(old);
        m_pHomePicture = std::make_unique<CAnimatedPicture>();
        const CRect place(client.left + 2, client.top + 5, client.left + 2 + width, client.bottom + 1);
        if (m_pHomePicture->Create("", 0x10000007, place, this, 0xFFFF) && m_pHomePicture->Load(home))
            m_pHomePicture->Draw();
    }
    return 0;
}

void CStatusWnd::OnDestroy()
{
    if (m_pTable) {
        // Saved while the table still exists. The published pointer is cleared before the table is
        // freed, so nobody can pick up a dangling address in between.
        m_pTable->Save();
        if (StatusIndexTablePointer() == m_pTable.get())
            StatusIndexTablePointer() = nullptr;
        m_pTable.reset();
    }
    for (UINT_PTR timer : {kClockTimer, kBlinkTimer, kRotationTimer})
        KillTimer(timer);
    CWnd::OnDestroy();
}

// ---------------------------------------------------------------- quotes
void CStatusWnd::ResetSlots(const StatusIndexTable* table, int kind)
{
    // Static, so it can run without a window. When the slots do not exist yet, making them first
    // resets them for kind 0, and the code below then resets them for the kind asked for.
    StatusIndexSlots& slots = g_statusSlots ? *g_statusSlots : MakeStatusIndexSlots();
    for (int column = 0; column < StatusIndexTable::kColumns; ++column) {
        // The slots form one flat array with kSlotParts per column: name, price, change and
        // turnover.
        StatusIndexSlot* slot = &slots[size_t(column * kSlotParts)];
        // A null table or a kind outside 0 to 5, such as the -1 set by EditIndexes, gives blank
        // names instead of an access outside the table.
        const StockCodeInfo* stock = table && kind >= 0 && kind < StatusIndexTable::kKinds
                                         ? &table->Entry(column, kind).stock
                                         : nullptr;
        slot[kSlotName].stock = stock ? *stock : StockCodeInfo();
        slot[kSlotName].text = " " + (stock ? std::string(stock->name, strnlen(stock->name, sizeof stock->name)) : "");
        slot[kSlotName].colourItem = 6;
        slot[kSlotPrice].text = kPricePlaceholder;
        slot[kSlotChange].text = kValuePlaceholder;
        slot[kSlotTurnover].text = kValuePlaceholder;
        slot[kSlotTurnover].colourItem = 14;
    }
}

// Stores a new quote and shows it. With null data the quote already stored is shown again, which
// is how RotateKind fills the columns of a new kind.
void CStatusWnd::UpdateStatusIndexQuote(const StockCode* code, const PushedIndexQuote* data)
{
    if (!code || code->marketType == 0 || code->GetCodeString().empty())
        return;
    // FillSlots uses the slots without testing for them, so they must exist from here on.
    MakeStatusIndexSlots();
    if (!GetStock(code, false) || !m_pTable)
        return;
    StatusIndexEntry* entry = nullptr;
    const int column = FindStatusIndexEntry(*m_pTable, *code, &entry);
    if (column < 0)
        return;
    // Entry stock and quote are kept apart: a push replaces the quote and leaves the chosen stock
    // alone.
    if (data)
        entry->quote = *data;
    FillSlots(column - 1, *entry);
    if (m_hWnd)
        InvalidateRect(&m_rcIndex, FALSE);
}

void CStatusWnd::FillSlots(int column, const StatusIndexEntry& entry)
{
    StatusIndexSlot* slot = &(*g_statusSlots)[size_t(column * kSlotParts)];
    const StockCode& code = entry.stock.code;
    const StockCodeInfo* stock = GetStock(&code, false);
    slot[kSlotName].stock = entry.stock;
    slot[kSlotName].text = " " + StatusRecordName(entry.stock);

    int unit = GetStockPriceUnit(&code);
    // Keeps the divisions below away from a zero or negative unit.
    if (unit < 1)
        unit = 1000;
    const int32_t last = entry.quote.last;
    // The stock table's previous close is preferred; the copy saved with the entry serves when the
    // stock is not found.
    const int32_t previousClose = stock ? stock->prevClose : entry.stock.prevClose;
    // Without a last price and a previous close above zero no change is computed and the sign
    // becomes '='. With last 3105200, previous close 3100000 and unit 1000 the change is 5.2 and
    // is shown as +5.20.
    const double change = last > 0 && previousClose > 0 ? double(last - previousClose) / unit : 0.0;
    const char sign = change < 0 ? '-' : change == 0 ? '=' : '+';
    const double price = double(last) / unit;
    // The leading plus just reserves a character, which the next line replaces with the real sign.
    // The change is formatted without its own sign for the same reason.
    std::string priceText = kx::Format("+%.*lf ", StatusPriceDecimals(code.marketType, price), price);
    priceText[0] = sign;
    std::string changeText = kx::Format("+%.2lf", std::fabs(change));
    changeText[0] = sign;
    slot[kSlotPrice].text = priceText;
    slot[kSlotChange].text = changeText;
    slot[kSlotTurnover].text = StatusTurnoverText(code.marketType, entry.quote.turnover);
}

// Moves to the next kind and refills the slots. It runs from the rotation timer, and directly from
// EditIndexes when rotation is off.
void CStatusWnd::RotateKind()
{
    if (!m_pTable)
        return;
    int32_t& kind = m_pTable->m_currentKind;
    // Values outside 0 to 4 lead to 0: the last kind wraps around, and -1 makes the next step show
    // the first kind.
    kind = kind >= 0 && kind < StatusIndexTable::kKinds - 1 ? kind + 1 : 0;
    // Columns the new kind leaves empty show nothing of the kind before.
    ResetSlots(m_pTable.get(), kind);
    for (int column = 0; column < StatusIndexTable::kColumns; ++column) {
        const StockCode code = m_pTable->Entry(column, kind).stock.code;
        // An empty entry is turned away there by its zero market type, so its column keeps the
        // placeholders just set.
        UpdateStatusIndexQuote(&code, nullptr);
    }
    if (m_hWnd)
        InvalidateRect(&m_rcIndex, FALSE);
}

// Takes the breadth values of both markets from a packet. A null packet repaints the area without
// changing values.
void CStatusWnd::UpdateMarketBreadth(const void* packet, size_t length)
{
    if (packet) {
        const StockCodeInfo* references[2] = {GetIndexStock(kShanghaiBreadthIndex), GetIndexStock(kShenzhenBreadthIndex)};
        PushedIndexRecord records[2]{};
        // Both records must be present; if either is missing, neither market is updated.
        for (int i = 0; i < 2; ++i)
            if (!references[i] || !FindPushedRecord(references[i]->code, records[i], packet, length))
                return;
        int16_t fresh[2][6];
        bool same = true;
        for (int i = 0; i < 2; ++i) {
            const PushedIndexQuote& q = records[i].quote;
            const int16_t values[6] = {q.rising, q.falling, q.valueA, q.valueB, q.valueC, q.total};
            std::memcpy(fresh[i], values, sizeof values);
            // The first five values decide whether anything is new; a different total alone does
            // not count and adds no trend step.
            same = same && std::memcmp(fresh[i], m_breadth[i].values, 5 * sizeof(int16_t)) == 0;
        }
        if (same)
            return;
        for (int i = 0; i < 2; ++i) {
            Breadth& breadth = m_breadth[i];
            // Read before the copy below overwrites them; they are needed for the trend and are
            // then kept in places 6 and 7.
            const int16_t previousB = breadth.values[3], previousC = breadth.values[4];
            std::memcpy(breadth.values, fresh[i], sizeof fresh[i]);
            breadth.values[6] = previousB;
            breadth.values[7] = previousC;
            // Drops the oldest trend code and moves the rest one place forward, leaving the last
            // place for the new one. The ranges overlap, hence memmove.
            std::memmove(breadth.trend, breadth.trend + 1, sizeof breadth.trend - sizeof breadth.trend[0]);
            breadth.trend[7] = StatusTrendCode(fresh[i], previousB, previousC);
        }
    }
    if (m_hWnd)
        InvalidateRect(&m_rcIndex, FALSE);
}

// Puts the slots back to kind 0 with placeholders, so old prices do not stand while the answers
// are awaited. A null table blanks the names too.
void CStatusWnd::SendStatusIndexRequests()
{
    ResetSlots(m_pTable.get(), 0);
    if (const auto& send = GetBarServices().sendStatusIndexRequests)
        send();
}

void CStatusWnd::SetLinkActivity(float value)
{
    // Repeated zeros cause no repaint; the first zero after activity still does.
    if (value == 0.0f && m_linkActivity == 0.0f)
        return;
    m_linkActivity = value;
    if (m_rcIcons.IsRectEmpty() || !m_hWnd)
        return;
    // The left third of the icon area holds the connection icon, so the other icons need no
    // repaint.
    CRect left = m_rcIcons;
    left.right = left.left + left.Width() / 3;
    InvalidateRect(&left, FALSE);
    InvalidateRect(&m_rcClock, FALSE);
}

// ---------------------------------------------------------------- messages
LRESULT CStatusWnd::OnCompileData(WPARAM wParam, LPARAM)
{
    // wParam 0 starts the blinking and any other value stops it, with the phase back at 0 so the
    // next start begins from the same state.
    if (wParam == 0) {
        m_blinking = 1;
        SetTimer(kBlinkTimer, kBlinkMs);
        return 0;
    }
    m_blinking = 0;
    m_blinkPhase = 0;
    KillTimer(kBlinkTimer);
    InvalidateRect(&m_rcIcons, FALSE);
    return 0;
}

void CStatusWnd::TickClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    m_clock = text;
}

void CStatusWnd::OnTimer(UINT_PTR nIDEvent)
{
    const BarServices& services = GetBarServices();
    // Ticks that arrive during shutdown are ignored, before any of the callbacks below can run.
    if (services.isShuttingDown && services.isShuttingDown())
        return;
    switch (nIDEvent) {
    case kRotationTimer:
        RotateKind();
        break;
    case kClockTimer: {
        TickClock();
        InvalidateRect(&m_rcClock, FALSE);
        InvalidateRect(&m_rcIcons, FALSE);
        // The clock tick also watches the current market type and refreshes the page menu when it
        // changes. A type of 0 is neither acted on nor remembered, so coming back to the same
        // market through 0 causes no refresh.
        const int marketType = services.currentMarketType ? services.currentMarketType() : 0;
        if (marketType != 0 && marketType != m_lastMarketType) {
            if (services.refreshPageMenu)
                services.refreshPageMenu();
            m_lastMarketType = marketType;
        }
        break;
    }
    case kBlinkTimer:
        // A tick that was already queued when blinking stopped does nothing.
        if (m_blinking) {
            m_blinkPhase = !m_blinkPhase;
            CRect right = m_rcIcons;
            right.left = right.right - right.Width() / 3;
            InvalidateRect(&right, FALSE);
        }
        break;
    default:
        CWnd::OnTimer(nIDEvent);
    }
}

void CStatusWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout(0);
}

// Returns the column 0 to 2 whose name lies under the point, 3 for a point left of the index area,
// and -1 for no hit. The top and bottom two pixels do not count.
int CStatusWnd::HitIndexName(CPoint point)
{
    if (point.y < m_rcIndex.top + 2 || point.y > m_rcIndex.bottom - 2)
        return -1;
    if (point.x < m_rcIndex.left)
        return 3;
    const StatusIndexSlots* slots = GetStatusIndexSlots();
    if (!slots)
        return -1;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(DisplayFont());
    // The least width of a name, so a column with an empty or very short name can still be hit.
    const int minimum = 2 * dc.GetTextExtent("设置").cx;
    int start = m_rcIndex.left;
    int block = -1;
    for (int column = 0; column < 3 && block < 0; ++column) {
        const int end = start + std::max<int>(dc.GetTextExtent((*slots)[size_t(column * kSlotParts)].text).cx, minimum);
        if (point.x >= start && point.x < end)
            block = column;
        // The next block starts where this one ended on the last paint.
        start = GetStatusLineEnds().blocks[column] ? GetStatusLineEnds().blocks[column] : end;
    }
    dc.SelectObject(old);
    return block;
}

int CStatusWnd::IconPlaceAt(CPoint point) const
{
    if (!m_rcIcons.PtInRect(point))
        return -1;
    const int offset = point.x - (m_rcIcons.left + 2);
    // Icons are 16 pixels wide and start every 19 pixels, so a remainder of 16 to 18 is the gap
    // between two. Offset 20 is place 1; offset 17 is no icon.
    if (offset < 0 || offset % 19 >= 16)
        return -1;
    const int place = offset / 19;
    return place < 3 ? place : -1;
}

void CStatusWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    // The index names take precedence: no icon tip is shown while the pointer is over one.
    if (HitIndexName(point) != -1)
        return;
    const int place = IconPlaceAt(point);
    if (place < 0)
        return;
    // Anchors the tip at the icon's left edge, three pixels above the icon area, so it does not
    // move with the pointer inside an icon.
    CPoint at(m_rcIcons.left + 2 + place * 19, m_rcIcons.top - 3);
    ClientToScreen(&at);
    switch (place) {
    case 0:
        ShowTipMessage(at.x, at.y, "连接/断开", GetCommDataManager().GetStatusText(), 0, 0x52000000);
        break;
    case 1:
        ShowTipMessage(at.x, at.y, "预警", "鼠标单击图标，打开当前预警信息。", 0, 0x52000000);
        break;
    default:
        ShowTipMessage(at.x, at.y, "信息提示", "鼠标单击图标，打开信息提示列表。", 0, 0x52000000);
    }
}

void CStatusWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    const BarServices& services = GetBarServices();
    CWnd* pageFrame = services.activePageFrame ? services.activePageFrame() : nullptr;
    // While a page frame is active, a click in the text area ends here and does not reach the base
    // class.
    if (pageFrame && m_rcText.PtInRect(point))
        return;
    switch (IconPlaceAt(point)) {
    case 0:
        TrackConnectionMenu(point);
        break;
    case 1:
        if (services.pageFrameCommand)
            services.pageFrameCommand(30024);
        break;
    case 2:
        if (services.showPromptList)
            services.showPromptList();
        break;
    default:
        break;
    }
    // Clicks on an index name are kept from the base class; others still go there, including those
    // on an icon.
    if (HitIndexName(point) == -1)
        CWnd::OnLButtonDown(nFlags, point);
}

void CStatusWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const BarServices& services = GetBarServices();
    const int kind = m_pTable ? m_pTable->m_currentKind : -1;
    // Without an active page frame, a point in the index area and a valid kind, the double click
    // gets its default handling. The kind can be -1 just after the indices were edited.
    if (!services.activePageFrame || !services.activePageFrame() || !m_rcIndex.PtInRect(point) || kind < 0 ||
        kind >= StatusIndexTable::kKinds)
        return CWnd::OnLButtonDblClk(nFlags, point);
    const StatusLineEnds& ends = GetStatusLineEnds();
    // Past a block's recorded end lies the next block; the fourth only when
    // the third was drawn.
    int column = 0;
    // With recorded ends 100, 200 and 0, x = 150 gives column 1 and x = 250 gives column 2,
    // because the 0 stops the search.
    while (column < 3 && ends.blocks[column] != 0 && point.x >= ends.blocks[column])
        ++column;
    DragDataRecord record;
    // A column that is empty in the current kind falls back to the nearest lower kind that fills
    // it, down to kind 0.
    for (int k = kind; k >= 0; --k) {
        const StatusIndexEntry& entry = m_pTable->Entry(column, k);
        if (!entry.IsEmpty()) {
            record.stock = entry.stock.code;
            break;
        }
    }
    if (record.stock.marketType == 0)
        return;
    CWnd* page = services.openPageForStock ? services.openPageForStock() : nullptr;
    // SendMessage returns after the page has handled the message, so passing the address of a
    // local record works; a posted message would outlive it.
    if (page)
        page->SendMessage(g_msgCompileDragData, 4096, reinterpret_cast<LPARAM>(&record));
}

void CStatusWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    CRect names = m_rcIndex;
    // The same two-pixel margin as in HitIndexName.
    names.DeflateRect(0, 2);
    if (names.PtInRect(point))
        EditIndexes();
    CWnd::OnRButtonDown(nFlags, point);
}

void CStatusWnd::EditIndexes()
{
    const auto& edit = GetBarServices().editStatusIndexes;
    if (!edit || !m_pTable)
        return;
    // The dialog works in whole seconds, so 2500 ms is offered as 2 and becomes 2000 once
    // confirmed.
    int seconds = m_pTable->m_interval / 1000;
    if (edit(this, &seconds, *m_pTable) != IDOK)
        return;
    // The old timer goes first, because an interval of 0 sets no new one and the rotation would
    // otherwise carry on.
    KillTimer(kRotationTimer);
    m_pTable->m_interval = seconds * 1000;
    // The next tick shows the first kind.
    m_pTable->m_currentKind = -1;
    if (m_pTable->m_interval > 0) {
        SetTimer(kRotationTimer, UINT(m_pTable->m_interval));
    } else {
        // No tick will come, so the last kind is set and one rotation wraps it to kind 0 at once.
        m_pTable->m_currentKind = StatusIndexTable::kKinds - 1;
        RotateKind();
    }
    // The new set is saved before it is requested; the request also resets the slots to kind 0.
    m_pTable->Save();
    SendStatusIndexRequests();
}

// ---------------------------------------------------------------- menus
void CStatusWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    (void)nIndex;
    (void)bSysMenu;
    // The default handling runs first and CMenuXP adjusts the popup afterwards.
    Default();
    if (pPopupMenu)
        CMenuXP::OnInitMenuPopup(this, pPopupMenu->m_hMenu, CMenuXP::IsXPLookEnabled(this), FALSE);
}

void CStatusWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) { CMenuXP::OnMeasureItem(lpMeasureItemStruct); }

void CStatusWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // CMenuXP reports whether it drew the item; items it does not draw get the default handling.
    if (!CMenuXP::OnDrawItem(lpDrawItemStruct, m_hWnd))
        Default();
}

LRESULT CStatusWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
{
    // The system cannot match a key against the text of owner-drawn items, so CMenuXP does it for
    // the menus it draws.
    if (pMenu && CMenuXP::IsOwnerDrawnMenu(pMenu->m_hMenu))
        return CMenuXP::OnMenuChar(pMenu->m_hMenu, nChar, nFlags);
    return Default();
}

// g_msgCompileData gets its number at run time, so it needs ON_REGISTERED_MESSAGE, which reads the
// variable, instead of ON_MESSAGE.
BEGIN_MESSAGE_MAP(CStatusWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDBLCLK()
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CStatusWnd::OnCompileData)
    ON_WM_ENABLE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_MENUCHAR()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_GETDLGCODE, &CStatusWnd::OnGetDlgCode)
END_MESSAGE_MAP()
