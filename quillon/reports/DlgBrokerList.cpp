/*
 * Shows the order queues of a broker's seats in a dialog with a buy list and a sell list. A seat
 * arrives through OpenSeat, the edit field or the seat list; the broker is looked up locally and a
 * request goes out for one seat or for all of them. The answer comes back later as a message, is
 * matched by the requester key, copied and listed. m_seat and m_allSeats steer both sides: what is
 * asked for and which blocks of the answer are shown.
 */
#include "DlgBrokerList.h"

#include "PanelResources.h"
#include "PanelServices.h"

#include <BrokerTable.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockManager.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/DataExchange.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>

#include <cstring>

namespace {

constexpr uint16_t kSeatRequest = 2053;
constexpr uint16_t kSeatAnswer = 2053;
constexpr uint16_t kQueuePush = 0x0A05;
constexpr int kHongKongKey = 5;
constexpr int kSendMode = 2;
constexpr size_t kSeatCountAt = 16;
constexpr size_t kSeatBlocksAt = 20;
constexpr size_t kSeatBlockHead = 8;
constexpr size_t kQueueEntrySize = 12;
constexpr int kListGap = 15;
constexpr int kBottomGap = 10;

struct ListColumn {
    const char* title;
    int width;
};
constexpr ListColumn kQueueColumns[] = {{"代码", 60}, {"名称", 120}, {"档数", 40}, {"个数", 40}};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgBrokerList, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CDlgBrokerList, CQuorBaseDialog)
    ON_WM_SIZE()
    ON_COMMAND(IDC_BROKER_ENTER, &CDlgBrokerList::OnEnterSeat)
    ON_CONTROL(LBN_SELCHANGE, IDC_BROKER_SEATS, &CDlgBrokerList::OnSeatSelected)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgBrokerList::OnCommDataMessage)
END_MESSAGE_MAP()

CQuorBaseDialog*& CDlgBrokerList::InstanceSlot()
{
    static CQuorBaseDialog* instance = nullptr;
    return instance;
}

CDlgBrokerList::CDlgBrokerList(CWnd* frame) : CQuorBaseDialog(IDD_BROKER_LIST, frame)
{
    RegisterPanelResources();
    // The base class gets the address of the slot, and the resources must be registered before
    // Create looks for the template.
    m_ppOwnerRef = &InstanceSlot();
    Create(IDD_BROKER_LIST, frame);
}

CDlgBrokerList::~CDlgBrokerList()
{
    // The slot is cleared only if it still points to this dialog; another instance stored there is
    // left alone.
    if (InstanceSlot() == this)
        InstanceSlot() = nullptr;
}

void CDlgBrokerList::DoDataExchange(CDataExchange* exchange)
{
    CQuorBaseDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_BROKER_BUY_LIST, m_buyList);
    DDX_Control(exchange, IDC_BROKER_SELL_LIST, m_sellList);
    DDX_Control(exchange, IDC_BROKER_SEATS, m_seatList);
}

BOOL CDlgBrokerList::OnInitDialog()
{
    // The base call comes first, as the list controls have to be attached before columns can be
    // added.
    CQuorBaseDialog::OnInitDialog();
    for (CListCtrl* list : {&m_buyList, &m_sellList})
        for (int i = 0; i < static_cast<int>(std::size(kQueueColumns)); ++i)
            list->InsertColumn(i, kQueueColumns[i].title, LVCFMT_LEFT, kQueueColumns[i].width);
    LayoutLists();
    return TRUE;
}

// Yields four characters whatever the input, zero bytes included, so a comparison with it succeeds
// only for another text of exactly four. A null pointer gives four zero bytes.
std::string CDlgBrokerList::CodeText(const char* code) { return code ? std::string(code, 4) : std::string(4, '\0'); }

// The window's id goes out in each request, and OnCommData compares it to pick out this dialog's
// answers.
uint32_t CDlgBrokerList::RequesterKey() const { return m_hWnd.id; }

void CDlgBrokerList::RefuseSeat()
{
    ::MessageBox(m_hWnd, "无此经纪席位号，请校对后重新输入!", "提示", MB_OK | MB_ICONWARNING);
}

int CDlgBrokerList::OpenSeat(const char* seat, BOOL showErrors)
{
    // Copies the full size of m_seat, so the caller must provide that many readable bytes even for
    // a shorter seat. It has to happen before ShowBroker, which selects the list line that matches
    // m_seat.
    std::memcpy(m_seat, seat, sizeof m_seat);
    const BrokerRecord* broker = GetBrokerInfo(std::string(seat, strnlen(seat, sizeof m_seat)));
    if (!broker) {
        if (showErrors)
            RefuseSeat();
        return 0;
    }
    if (broker != m_pBroker)
        ShowBroker(broker);
    SendSeatRequest();
    // 1 means that the seat is known and a request was issued, not that an answer has arrived.
    return 1;
}

void CDlgBrokerList::OnEnterSeat()
{
    std::string text;
    GetDlgItemText(IDC_BROKER_SEAT, text);
    const BrokerRecord* broker = GetBrokerInfo(text);
    if (!broker) {
        RefuseSeat();
        return;
    }
    if (broker != m_pBroker)
        ShowBroker(broker);
    // Clearing first leaves zero bytes behind a short entry instead of the end of the previous
    // seat.
    std::memset(m_seat, 0, sizeof m_seat);
    std::memcpy(m_seat, text.data(), std::min(text.size(), sizeof m_seat));
    SendSeatRequest();
}

void CDlgBrokerList::OnSeatSelected()
{
    const int index = m_seatList.GetCurSel();
    if (index == 0) {
        m_allSeats = true;
    } else if (m_pBroker && index > 0 && index <= static_cast<int>(m_pBroker->numbers.size())) {
        m_selectedSeat = index;
        std::memcpy(m_seat, m_pBroker->numbers[static_cast<size_t>(index) - 1].data(), sizeof m_seat);
        m_allSeats = false;
    } else {
        return;
    }
    // The old rows go at once, so they are not taken for the new seat's while the answer is under
    // way.
    m_buyList.DeleteAllItems();
    m_sellList.DeleteAllItems();
    SendSeatRequest();
}

void CDlgBrokerList::ShowBroker(const BrokerRecord* broker)
{
    m_pBroker = broker;
    m_buyList.DeleteAllItems();
    m_sellList.DeleteAllItems();
    SetDlgItemText(IDC_BROKER_NAME, broker ? broker->firstName : "");
    SetDlgItemText(IDC_BROKER_OTHER_NAME, broker ? broker->secondName : "");
    m_seatList.ResetContent();
    m_seatList.AddString("All");
    if (!broker)
        return;
    for (size_t i = 0; i < broker->numbers.size(); ++i) {
        m_seatList.AddString(broker->numbers[i].c_str());
        if (broker->numbers[i] == CodeText(m_seat))
            m_seatList.SetCurSel(static_cast<int>(i) + 1);
    }
}

std::vector<uint8_t> CDlgBrokerList::BuildSeatRequest()
{
    std::vector<std::string> seats;
    // "All" without a known broker falls back to the single seat in m_seat.
    if (m_allSeats && m_pBroker)
        seats = m_pBroker->numbers;
    else
        seats.push_back(CodeText(m_seat));
    BrokerSeatRequestHead head{};
    head.header.type = kSeatRequest;
    head.header.index = ++m_index;
    head.header.requester = RequesterKey();
    head.seatCount = static_cast<uint16_t>(seats.size());
    // The head is followed by four bytes per seat, so three seats add 12 bytes. The vector starts
    // zeroed, which pads shorter seat numbers.
    std::vector<uint8_t> packet(sizeof head + 4 * seats.size());
    std::memcpy(packet.data(), &head, sizeof head);
    for (size_t i = 0; i < seats.size(); ++i)
        std::memcpy(packet.data() + sizeof head + 4 * i, seats[i].data(), std::min<size_t>(4, seats[i].size()));
    return packet;
}

void CDlgBrokerList::SendSeatRequest()
{
    const std::vector<uint8_t> packet = BuildSeatRequest();
    SendFramePacket(packet.data(), static_cast<int>(packet.size()), kSendMode, kHongKongKey);
}

LRESULT CDlgBrokerList::OnCommDataMessage(WPARAM wParam, LPARAM lParam) { return OnCommData(wParam, lParam); }

LRESULT CDlgBrokerList::OnCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // Eight bytes cover the type at offset 0 and the requester key at offset 4, the two fields
    // read below.
    if (!notify || notify->event != kEventComplete || !notify->data || notify->totalLength < 8)
        return 0;
    const auto* data = static_cast<const uint8_t*>(notify->data);
    const auto type = kx::ReadAt<uint16_t>(data, 0);
    // A queue push is acknowledged, but the lists stay as they are.
    if (type == kQueuePush)
        return 1;
    // Only this dialog asks for seats: answers for other keys are not its own.
    if (type != kSeatAnswer || kx::ReadAt<uint32_t>(data, 4) != RequesterKey())
        return 0;
    // ListAnswer works on this copy and so does not depend on the notification's buffer.
    m_answer.assign(data, data + notify->totalLength);
    ListAnswer();
    return 1;
}

// Walks the blocks from offset 20: four bytes of seat, a four-byte entry count, then entries of 12
// bytes. If a block does not fit, the walk stops and rows already listed stay.
void CDlgBrokerList::ListAnswer()
{
    m_buyList.DeleteAllItems();
    m_sellList.DeleteAllItems();
    const size_t length = m_answer.size();
    if (length < kSeatBlocksAt)
        return;
    const auto blocks = kx::ReadAt<int32_t>(m_answer.data(), kSeatCountAt);
    size_t at = kSeatBlocksAt;
    for (int32_t block = 0; block < blocks; ++block) {
        if (at + kSeatBlockHead > length)
            break;
        const std::string seat(reinterpret_cast<const char*>(m_answer.data() + at), 4);
        const auto entries = kx::ReadAt<int32_t>(m_answer.data(), at + 4);
        at += kSeatBlockHead;
        // Dividing the remaining bytes avoids an overflow from multiplying an unchecked count:
        // with 100 bytes left, at most 8 entries pass.
        if (entries < 0 || static_cast<size_t>(entries) > (length - at) / kQueueEntrySize) {
            ReportError("Quillon", "DlgBrokerList", __LINE__, "2053 answer: a seat block runs past the answer");
            break;
        }
        // Blocks of other seats are not listed, but the position still has to move past them.
        const bool listed = m_allSeats || seat == CodeText(m_seat);
        for (int32_t i = 0; listed && i < entries; ++i) {
            const uint8_t* entry = m_answer.data() + at + kQueueEntrySize * static_cast<size_t>(i);
            const auto code = kx::ReadAt<StockCode>(entry, 0);
            const std::string text = code.GetCodeString();
            if (text.empty())
                continue;
            // Byte 8 chooses the side: nonzero is the buy list. Bytes 9 and 10 fill the last two
            // columns.
            CListCtrl& list = entry[8] ? m_buyList : m_sellList;
            const StockCodeInfo* stock = GetStock(&code, true);
            const int row = list.InsertItem(list.GetItemCount(), text.c_str());
            list.SetItemText(row, 1, stock ? stock->GetName().c_str() : "");
            list.SetItemText(row, 2, std::to_string(entry[9]).c_str());
            list.SetItemText(row, 3, std::to_string(entry[10]).c_str());
        }
        at += kQueueEntrySize * static_cast<size_t>(entries);
    }
}

void CDlgBrokerList::OnSize(UINT type, int cx, int cy)
{
    CQuorBaseDialog::OnSize(type, cx, cy);
    LayoutLists();
}

void CDlgBrokerList::LayoutLists()
{
    // A size message may come before the controls are attached; OnInitDialog does the layout again
    // once they are.
    if (!m_seatList.GetSafeHwnd() || !m_buyList.GetSafeHwnd() || !m_sellList.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const auto place = [&](CWnd& control, int left, int right) {
        CRect rect;
        control.GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The top edge stays where it was and the bottom ends 10 pixels above the dialog's edge.
        // GetWindowRect gives screen coordinates, while MoveWindow expects the dialog's, hence the
        // conversion.
        control.MoveWindow(left, rect.top, right - left, client.bottom - kBottomGap - rect.top, TRUE);
        return rect;
    };
    CRect seats;
    m_seatList.GetWindowRect(&seats);
    ScreenToClient(&seats);
    place(m_seatList, seats.left, seats.right);
    const int buyLeft = seats.right + kListGap;
    // The 28 pixels are the gap of 15 between the lists plus 13 at the right edge. With a client
    // width of 528 and buyLeft at 100, each list is 200 wide: 100-300 and 315-515.
    const int width = (client.right - buyLeft - 28) / 2;
    place(m_buyList, buyLeft, buyLeft + width);
    const int sellLeft = buyLeft + width + kListGap;
    place(m_sellList, sellLeft, sellLeft + width);
    // The label keeps its size and height on the dialog and follows the left edge of the sell
    // list.
    if (CWnd* label = GetDlgItem(IDC_BROKER_SELL_LABEL)) {
        CRect rect;
        label->GetWindowRect(&rect);
        ScreenToClient(&rect);
        label->MoveWindow(sellLeft, rect.top, rect.Width(), rect.Height(), TRUE);
    }
}
