/*
 * Shows one list row per share pair, asks once for quotes after a short timer, and writes prices
 * and differences into the rows as data arrives. OnInitDialog ties each row to its pair in both
 * directions, by item data and by the stored row index, so rows and m_pairs must stay in step.
 * Data messages are handled by OnCommData, which passes each quote to ShowPrice and then refreshes
 * the differences. The window is modeless and owns itself: closing it destroys the window, and the
 * object is deleted last.
 */
#include "Stock2HKDlg.h"

#include "QuoteWindowServices.h"

#include <BarServices.h>
#include <CommDataManager.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/Resources.h>
#include <kxplat/WidgetWindow.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

IMPLEMENT_DYNAMIC(CStock2HKDlg, CQuorBaseDialog)

namespace hacompare {

constexpr uint16_t kQuoteTable = 0x0201;
constexpr uint16_t kPushedQuotes = 0x0A02;
constexpr char kListMode = 23;
constexpr int kColumnWidth = 72;
constexpr WPARAM kOpenStockInPage = 4096;
// Past the codes of the quote-table request: 8 zero bytes.
constexpr size_t kRequestTail = 8;
constexpr const char* kColumnTitles[] = {"A股", "H股", "公司", "H股(港元)", "A股(港元)", "差價(港元)", "差價(%)"};

KxDialogResource CompareTemplate()
{
    KxDialogResource d;
    d.id = CStock2HKDlg::kTemplate;
    d.caption = "HA股价差比较";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.pointSize = 9;
    d.cx = 389;
    d.cy = 255;
    d.items = {{"SysListView32", CStock2HKDlg::kList, "", 4, 4, 381, 247,
                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0}};
    return d;
}

void RegisterCompareResources()
{
    // Both statics are set up on the first call only. The table is registered by address, so it
    // has to live as long as the program.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {CompareTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

// Blanks around the code are trimmed first; an empty field gives null without a lookup. The lookup
// is told not to fall back to a default, so an unknown code can be told apart from a known one.
const StockCodeInfo* FindShare(const std::string& text)
{
    const std::string code = TrimBlanks(text);
    return code.empty() ? nullptr : GetStockByCodeText(code.c_str(), 0, LookupByCode | LookupNoDefault, false);
}

// A quote-table request (type 0x0201) for one share of every pair.
std::pair<PacketBuffer, int16_t> BuildQuoteTableRequest(const std::vector<std::unique_ptr<HAComparePair>>& pairs,
                                                        StockRecordImage HAComparePair::*share, int serial,
                                                        uint32_t requester)
{
    const size_t size = offsetof(RequestPacket, codes) + sizeof(StockCode) * pairs.size() + kRequestTail;
    // The trailing parentheses zero the whole buffer, which supplies the tail bytes and every
    // header field not set below.
    PacketBuffer packet(new uint8_t[size]());
    RequestPacket& request = *reinterpret_cast<RequestPacket*>(packet.get());
    request.header.type = kQuoteTable;
    request.header.index = uint8_t(serial);
    request.header.requester = requester;
    request.count = uint16_t(pairs.size());
    // The member pointer picks the A or the H record, so one builder serves both requests. Codes
    // follow the fixed part without gaps, in the order of the pairs.
    for (size_t i = 0; i < pairs.size(); ++i)
        std::memcpy(packet.get() + offsetof(RequestPacket, codes) + sizeof(StockCode) * i,
                    &((*pairs[i]).*share).code, sizeof(StockCode));
    return {std::move(packet), int16_t(size)};
}

}  // namespace hacompare

// Keeps the order of the file. An unreadable file gives an empty list, the same result as a file
// without usable lines.
std::vector<std::unique_ptr<HAComparePair>> ReadHAComparePairs(const std::string& path)
{
    std::vector<std::unique_ptr<HAComparePair>> pairs;
    std::string text;
    if (!kx::ReadWholeFile(path, text))
        return pairs;
    for (size_t start = 0; start < text.size();) {
        // Without a final line break find gives npos, and min turns that into the text's size, so
        // the last line is still read and the loop then ends.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        // Fields after the second are ignored. With no second comma next is npos, the count stays
        // huge and substr stops at the end of the line.
        const size_t next = line.find(',', comma + 1);
        const StockCodeInfo* a = hacompare::FindShare(line.substr(0, comma));
        const StockCodeInfo* h = hacompare::FindShare(line.substr(comma + 1, next - comma - 1));
        if (!a || !h)
            continue;
        auto pair = std::make_unique<HAComparePair>();
        std::memset(pair.get(), 0, sizeof(HAComparePair));
        a->ToImage(pair->aShare);
        h->ToImage(pair->hShare);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::string HACompareFile() { return GetSysPath(SysPathSetting) + "HACompare.txt"; }

// Returning a reference lets a caller hand the variable's address to the constructor as the slot.
CStock2HKDlg*& Stock2HKDlgPointer()
{
    static CStock2HKDlg* window = nullptr;
    return window;
}

CStock2HKDlg::CStock2HKDlg(CWnd* parent, CStock2HKDlg** slot) : CQuorBaseDialog(kTemplate, parent), m_ppSlot(slot)
{
    hacompare::RegisterCompareResources();
    // Set before Create, because OnInitDialog runs inside it and code called from there can
    // already find the window through the slot.
    if (m_ppSlot)
        *m_ppSlot = this;
    if (!Create(kTemplate, parent))
        return;
    CenterWindow();
    ShowWindow(SW_SHOW);
    // Needs the window handle, so it comes after Create; OnDestroy makes the matching call with
    // false.
    if (const auto& receive = GetBarServices().commDataWindow)
        receive(m_hWnd, true);
}

BOOL CStock2HKDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    // The list control has to be attached before any of the m_list calls below can reach it.
    m_list.SubclassDlgItem(kList, this);
    m_list.SetListMode(hacompare::kListMode);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < std::size(hacompare::kColumnTitles); ++i)
        m_list.InsertColumn(int(i), hacompare::kColumnTitles[i], LVCFMT_RIGHT, hacompare::kColumnWidth);
    m_pairs = ReadHAComparePairs(HACompareFile());
    for (const auto& pair : m_pairs) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), pair->aShare.code.GetCodeString().c_str());
        m_list.SetItemText(row, kHCode, pair->hShare.code.GetCodeString().c_str());
        StockCodeInfo company;
        company.FromImage(pair->aShare);
        m_list.SetItemText(row, kCompany, company.GetName().c_str());
        // The row keeps a bare pointer to a pair that m_pairs owns. OpenShareOfCell reads it back,
        // so a pair must not be freed while its row exists.
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(pair.get()));
        pair->row = row;
    }
    // With no pairs there is nothing to request, and the timer is never started.
    if (!m_pairs.empty())
        SetTimer(kRequestTimer, kRequestDelayMs, nullptr);
    return TRUE;
}

void CStock2HKDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRequestTimer) {
        CQuorBaseDialog::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed; stopping it here makes the request a single one.
    KillTimer(kRequestTimer);
    SendQuoteRequests();
}

void CStock2HKDlg::SendQuoteRequests()
{
    const auto& activeFrame = GetBarServices().activePageFrame;
    // Leaves before a request serial is taken when there are no pairs or no page frame is active.
    if (m_pairs.empty() || !activeFrame || !activeFrame())
        return;
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    // Both packets carry the same serial and this window's requester key, by which OnCommData
    // later knows its own table replies.
    for (StockRecordImage HAComparePair::*share : {&HAComparePair::hShare, &HAComparePair::aShare}) {
        auto [packet, length] = hacompare::BuildQuoteTableRequest(m_pairs, share, serial, RequesterKey());
        packets.push_back(std::move(packet));
        lengths.push_back(length);
    }
    // Runs before the send, while packets and lengths can still be extended together; the two
    // arrays must keep matching entries.
    if (const auto& indexPushes = QuoteWindowServices::Get().statusIndexRequests)
        indexPushes(packets, lengths);
    SendRequests(serial, packets, lengths, {}, kQuoteWindowSendFlags);
}

LRESULT CStock2HKDlg::OnCommData(WPARAM, LPARAM lParam)
{
    using namespace hacompare;
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // The order matters: the pointers and the length are checked before the header is read from
    // the data. Returns 0 for a message it does not use and 1 once prices were taken over.
    if (!notify || notify->event != kEventComplete || !notify->data ||
        notify->currentLength < int(sizeof(PacketHeader)) || !IsCurrentReply(notify->data, notify->currentLength))
        return 0;
    const auto length = size_t(notify->currentLength);
    const auto header = kx::ReadAt<PacketHeader>(notify->data, 0);
    const auto show = [this](const QuotePrices& prices) { ShowPrice(prices.code, prices.last); };
    // A table reply must carry this window's key. Pushed quotes are taken without that test, and
    // ShowPrice drops the codes that are not listed.
    if (header.type == kQuoteTable && header.requester == RequesterKey())
        ForEachRealtimePrice(notify->data, length, show);
    else if (header.type == kPushedQuotes)
        ForEachPushedPrice(notify->data, length, show);
    else
        return 0;
    ShowDifferences();
    return 1;
}

void CStock2HKDlg::ShowPrice(const StockCode& code, int32_t last)
{
    // The market class decides which half of the pair is searched and which column is written;
    // quotes of other markets are ignored.
    const bool aShare = MarketType::ClassOf(code.marketType) == MarketType::Securities;
    if (!aShare && MarketType::ClassOf(code.marketType) != MarketType::HongKong)
        return;
    StockRecordImage HAComparePair::*share = aShare ? &HAComparePair::aShare : &HAComparePair::hShare;
    const auto found = std::find_if(m_pairs.begin(), m_pairs.end(),
                                    [&](const auto& pair) { return ((*pair).*share).code == code; });
    if (found == m_pairs.end())
        return;
    HAComparePair& pair = **found;
    const StockRecordImage& stock = pair.*share;
    if (stock.code.marketType == 0 || stock.code.code[0] == '\0')
        return;
    // Prices arrive as whole numbers scaled by the unit: with a unit of 1000, a last of 12340 is
    // kept as 12.34. A unit of zero or less divides by 1. The cell text is formatted from the
    // unscaled number together with the record's previous close.
    const int unit = GetStockPriceUnit(&code);
    const auto decimals = int16_t(GetCodeDecimals(&code));
    const std::string text = FormatIntValueText(last, stock.prevClose, unit, decimals, 0);
    m_list.SetItemText(pair.row, aShare ? kAPrice : kHPrice, text.c_str());
    (aShare ? pair.aPrice : pair.hPrice) = float(double(last) / (unit > 0 ? unit : 1));
}

void CStock2HKDlg::ShowDifferences()
{
    for (const auto& pair : m_pairs) {
        // Zero stands for a price not yet received, so the row waits until both are there; this
        // also keeps the division below away from zero.
        if (pair->aPrice == 0.0f || pair->hPrice == 0.0f)
            continue;
        // H minus A, with the percentage based on A: an H price of 8.00 and an A price of 10.00
        // show -2.00 and -20.00.
        const double difference = double(pair->hPrice) - double(pair->aPrice);
        m_list.SetItemText(pair->row, kDifference, kx::Format("%.2f", difference).c_str());
        m_list.SetItemText(pair->row, kDifferencePercent,
                           kx::Format("%.2f", difference / double(pair->aPrice) * 100.0).c_str());
    }
}

LRESULT CStock2HKDlg::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    // Mode 23 reports a double click without an argument; a selection
    // change comes with the row's text.
    if (wParam != WPARAM(hacompare::kListMode) || lParam != 0)
        return 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return 0;
    // The notification carries no position, so the column is found from the cursor, converted to
    // the list's client coordinates that ColumnAt expects.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    m_list.ScreenToClient(&cursor);
    OpenShareOfCell(row, ColumnAt(row, cursor.x));
    return 1;
}

// Walks the current column widths from the row's left edge. With widths of 72 and the list
// scrolled by 72, left starts at -72, so x = 10 falls into 0 to 71 and gives column 1. Past the
// last column, or without row bounds, the result is -1.
int CStock2HKDlg::ColumnAt(int row, int x) const
{
    CRect bounds;
    if (!m_list.GetItemRect(row, &bounds, LVIR_BOUNDS))
        return -1;
    int left = bounds.left;  // moves with the horizontal scroll
    for (int column = 0; column < int(std::size(hacompare::kColumnTitles)); ++column) {
        const int right = left + m_list.GetColumnWidth(column);
        if (x >= left && x < right)
            return column;
        left = right;
    }
    return -1;
}

void CStock2HKDlg::OpenShareOfCell(int row, int column)
{
    // Also catches the -1 of ColumnAt; a double click on a name, price or difference cell does
    // nothing.
    if (row < 0 || row >= m_list.GetItemCount() || (column != kACode && column != kHCode))
        return;
    const auto* pair = reinterpret_cast<const HAComparePair*>(m_list.GetItemData(row));
    const auto& activeFrame = GetBarServices().activePageFrame;
    CWnd* frame = activeFrame ? activeFrame() : nullptr;
    if (!pair || !frame)
        return;
    // The record lives on the stack, which is enough because SendMessage returns only after the
    // frame has handled it.
    DragDataRecord record;
    record.stock = column == kACode ? pair->aShare.code : pair->hShare.code;
    frame->SendMessage(g_msgCompileDragData, hacompare::kOpenStockInPage, reinterpret_cast<LPARAM>(&record));
}

// The base dialog's cancel would only end a modal loop; a modeless window has to be destroyed,
// which leads on to PostNcDestroy.
void CStock2HKDlg::OnCancel() { DestroyWindow(); }

// Signs off while m_hWnd is still valid, before the base class handles the destruction.
void CStock2HKDlg::OnDestroy()
{
    if (const auto& receive = GetBarServices().commDataWindow)
        receive(m_hWnd, false);
    CQuorBaseDialog::OnDestroy();
}

void CStock2HKDlg::PostNcDestroy()
{
    // Cleared only if it still points here, so a window that has since taken the slot keeps it.
    // The slot variable must outlive the window.
    if (m_ppSlot && *m_ppSlot == this)
        *m_ppSlot = nullptr;
    // Requires that the object was created with new. Nothing may touch a member after this line.
    delete this;
}

BEGIN_MESSAGE_MAP(CStock2HKDlg, CQuorBaseDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_QUOR_LIST_NOTIFY, &CStock2HKDlg::OnListNotify)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CStock2HKDlg::OnCommData)
END_MESSAGE_MAP()
