/*
 * Shows the stocks that the server picks for a condition chosen from condition.ini, whose sections
 * become tabs and whose keys become the rows on the left. Selecting a row sends a request;
 * OnCommData receives the answer, ShowPicks fills the stock list, and a quote request follows
 * whose prices come back through OnCommData too. m_rowStocks runs parallel to the rows of the
 * stock list, and both must change together. The window is modeless and deletes itself after it is
 * destroyed.
 */
#include "VlmDlgSrvCondition.h"

#include "BlockServices.h"

#include <BarServices.h>
#include <CommDataManager.h>
#include <ExchangeRecords.h>
#include <KxGridTable.h>
#include <QuoteWindowServices.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <SettingsFiles.h>
#include <StockLookups.h>
#include <SysPath.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/WidgetWindow.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(VlmDlgSrvCondition, CQuorBaseDialog)

namespace srvcondition {

// Packet types that OnCommData tells apart: pushed quotes are taken whoever asked, while answers
// of the other type must carry this window's requester key.
constexpr uint16_t kPushedQuotes = 2562;
constexpr uint16_t kRealtimeQuotes = 513;
constexpr int kQuoteConnection = 1;
// The length field at 48 counts the codes plus 4 further bytes, the bias below; the codes
// themselves begin at 56.
constexpr size_t kAnswerLengthAt = 48;
constexpr size_t kAnswerCodesAt = 56;
constexpr uint32_t kCodesLengthBias = 4;
constexpr WPARAM kListDoubleClick = 2;
constexpr UINT kTrendPageCommand = 30223;
constexpr UINT kTechnicalPageCommand = 30222;
// This section of the ini file gets no tab.
constexpr char kNoteSection[] = "说明";

struct StockColumnDef {
    const char* title;
    int width;
};
// Other methods address the columns by index, so a new order here must be matched by the column
// constants.
constexpr StockColumnDef kStockColumns[] = {{"代码", 60}, {"名称", 60}, {"现价", 60}, {"开盘", 60}, {"涨幅", 60}};

// The first sizes the layout keeps, taken on the first resize of the run.
struct FirstSizes {
    bool known = false;
    CSize close;
    int conditionsWidth = 0;
};
// Static, so the sizes outlast the window and a second one opened later uses them too.
FirstSizes& RememberedSizes()
{
    static FirstSizes sizes;
    return sizes;
}

KxDialogResource ConditionTemplate()
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    constexpr DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
    constexpr DWORD list = child | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL;
    KxDialogResource d;
    d.id = VlmDlgSrvCondition::kTemplate;
    d.caption = "系统选股";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    d.fontFace = "宋体";
    d.pointSize = 9;
    d.cx = 358;
    d.cy = 215;
    // The stock list and the explanation share one rectangle. The explanation lacks WS_VISIBLE, so
    // the list shows first, and OnExplanationSwitch swaps them.
    d.items = {
        {"SysTabControl32", VlmDlgSrvCondition::kTabs, "", 2, 3, 354, 15, child | WS_TABSTOP, 0},
        {"SysListView32", VlmDlgSrvCondition::kConditions, "", 3, 20, 95, 171, list | LVS_NOCOLUMNHEADER, 0},
        {"SysListView32", VlmDlgSrvCondition::kStocks, "", 101, 20, 254, 171, list, 0},
        {"Edit", VlmDlgSrvCondition::kExplanation, "", 101, 20, 254, 171,
         WS_CHILD | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0},
        {"SysTreeView32", VlmDlgSrvCondition::kUnusedTree, "", 3, 20, 95, 171, WS_CHILD, 0},
        {"Button", VlmDlgSrvCondition::kExplanationSwitch, "说明", 3, 196, 50, 15, button, 0},
        {"Button", VlmDlgSrvCondition::kTrend, "走势", 196, 196, 50, 15, button, 0},
        {"Button", VlmDlgSrvCondition::kTechnical, "技术", 250, 196, 50, 15, button, 0},
        {"Button", IDCANCEL, "关闭", 304, 196, 50, 15, button, 0},
    };
    return d;
}

// The table is static because its address is handed to the registration and must stay valid. The
// second static makes repeated calls register just once.
void RegisterConditionResources()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {ConditionTemplate()};
        return t;
    }();
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}

}  // namespace srvcondition

// The requester key in the header lets OnCommData recognise the answer. A short condition is
// followed by zeros from the initialisation, and a long one is cut to the field.
ServerPicksRequest BuildServerPicksRequest(const std::string& condition, uint32_t requesterKey, int serial)
{
    ServerPicksRequest request{};
    request.header.type = ServerPicksRequest::kType;
    // The header holds one byte of the serial: 300 is sent as 44.
    request.header.index = uint8_t(serial);
    request.header.requester = requesterKey;
    request.length = uint16_t(sizeof request);
    // The field is fixed-width on the wire: the server gets exactly these bytes.
    std::memcpy(request.condition, condition.data(), std::min(condition.size(), sizeof request.condition));
    return request;
}

// Returns 0 without an active frame or a send service, before a serial number is used up;
// otherwise the result of the send.
int RequestServerPicks(const std::string& condition, uint32_t requesterKey)
{
    const auto& send = QuoteWindowServices::Get().sendServerRequest;
    if (!blocks::ActiveChildFrame() || !send)
        return 0;
    const ServerPicksRequest request = BuildServerPicksRequest(condition, requesterKey, AdvanceRequestSerial(1));
    return send(&request, int(sizeof request), 0, srvcondition::kQuoteConnection);
}

// Reads as many codes as both the stated length and the received bytes allow. With 8-byte codes, a
// stated 44 means (44 - 4) / 8 = 5, but a packet of 80 bytes holds (80 - 56) / 8 = 3, so 3 are
// returned. A packet without a usable length field gives an empty list.
std::vector<StockCode> ReadServerPicksAnswer(const void* packet, size_t length)
{
    using namespace srvcondition;
    if (!packet || length < kAnswerLengthAt + sizeof(uint32_t))
        return {};
    const uint32_t stated = kx::ReadAt<uint32_t>(packet, kAnswerLengthAt);
    // A smaller value would wrap in the unsigned subtraction below and yield an enormous count.
    if (stated < kCodesLengthBias)
        return {};
    // A packet may end after the length field but before the codes; the test keeps this
    // subtraction from wrapping.
    const size_t held = length > kAnswerCodesAt ? (length - kAnswerCodesAt) / sizeof(StockCode) : 0;
    const size_t count = std::min<size_t>((stated - kCodesLengthBias) / sizeof(StockCode), held);
    std::vector<StockCode> codes(count);
    for (size_t i = 0; i < count; ++i)
        codes[i] = kx::ReadAt<StockCode>(packet, kAnswerCodesAt + i * sizeof(StockCode));
    return codes;
}

std::string ServerConditionFile() { return GetSysPath(SysPathSetting) + "condition.ini"; }

// Returned by reference so that its address can serve as the constructor's slot, which is cleared
// when the window goes away.
VlmDlgSrvCondition*& ServerConditionWindowPointer()
{
    static VlmDlgSrvCondition* window = nullptr;
    return window;
}

// The object must be allocated with new, because PostNcDestroy deletes it. The template has to be
// registered before Create looks it up, and the slot is set first because OnInitDialog already
// runs inside Create.
VlmDlgSrvCondition::VlmDlgSrvCondition(CWnd* pageFrame, VlmDlgSrvCondition** slot)
    : CQuorBaseDialog(kTemplate, pageFrame), m_ppSlot(slot)
{
    srvcondition::RegisterConditionResources();
    if (m_ppSlot)
        *m_ppSlot = this;
    if (Create(kTemplate, pageFrame))
        ShowWindow(SW_SHOW);
}

// The controls are subclassed before they are set up or filled, since the members have no window
// until then. The layout comes last, when all controls are attached.
BOOL VlmDlgSrvCondition::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    if (const auto& receive = GetBarServices().commDataWindow)
        receive(m_hWnd, true);
    m_tabs.SubclassDlgItem(kTabs, this);
    m_conditions.SubclassDlgItem(kConditions, this);
    m_stocks.SubclassDlgItem(kStocks, this);
    SetUpStockList();
    blocks::PrepareColumn(m_conditions);
    m_conditions.SetExtendedStyle(m_conditions.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

    // A null section asks for the section names. A tab is inserted at the current size of
    // m_tabNames, so tab index and name index agree even though the note section is skipped.
    for (const std::string& section : blocks::KeysOf(nullptr, ServerConditionFile()))
        if (section != srvcondition::kNoteSection) {
            m_tabs.InsertItem(int(m_tabNames.size()), section.c_str());
            m_tabNames.push_back(section);
        }
    if (!m_tabNames.empty())
        m_tabs.SetCurSel(0);
    // Setting the selection in code sends no TCN_SELCHANGE, so the first tab has to be filled
    // here.
    FillConditions();
    LayOut();
    return TRUE;
}

void VlmDlgSrvCondition::SetUpStockList()
{
    m_stocks.SetListMode(2);
    m_stocks.SetExtendedStyle(m_stocks.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < std::size(srvcondition::kStockColumns); ++i)
        m_stocks.InsertColumn(int(i), srvcondition::kStockColumns[i].title, LVCFMT_RIGHT,
                              srvcondition::kStockColumns[i].width);
}

// The old rows go first, so an empty ini file or an invalid tab leaves an empty list.
void VlmDlgSrvCondition::FillConditions()
{
    m_conditions.DeleteAllItems();
    const int tab = m_tabs.GetCurSel();
    if (tab < 0 || size_t(tab) >= m_tabNames.size())
        return;
    for (const std::string& key : blocks::KeysOf(m_tabNames[size_t(tab)].c_str(), ServerConditionFile()))
        m_conditions.InsertItem(m_conditions.GetItemCount(), key.c_str());
    // The selection raises LVN_ITEMCHANGED, which leads through OnConditionChanged to
    // ChooseCondition. Opening the window or changing the tab thus requests the first condition
    // without a click.
    blocks::SelectRow(m_conditions, 0);
}

void VlmDlgSrvCondition::OnTabChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    FillConditions();
}

void VlmDlgSrvCondition::OnConditionChanged(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    // One click can send several notifications, for focus and for selection. Testing for the step
    // from unselected to selected keeps a condition from being requested more than once per click.
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    // A row becomes the chosen one when it becomes selected; the focus
    // follows the selection in this single-selection list.
    if (change->iItem >= 0 && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
        ChooseCondition(change->iItem);
}

// The picks of the previous condition are removed before the request goes out, so they do not
// stand under the new name while the answer is pending.
void VlmDlgSrvCondition::ChooseCondition(int row)
{
    ClearStocks();
    const int tab = m_tabs.GetCurSel();
    const std::string section = tab >= 0 && size_t(tab) < m_tabNames.size() ? m_tabNames[size_t(tab)] : std::string();
    const std::string name = m_conditions.GetItemText(row, 0);
    // Fallback text, such as "section-name", for a condition without a value in the file. Such a
    // condition sends no request.
    m_explanation = section + "-" + name;
    std::string value;
    if (ReadIniString(section.c_str(), name.c_str(), value, ServerConditionFile()) && !value.empty()) {
        m_explanation = value;
        // The server is sent the key, not the value, which serves as the explanation text.
        RequestServerPicks(name, RequesterKey());
    }
    SetDlgItemText(kExplanation, m_explanation.c_str());
}

// Rows and m_rowStocks are emptied together; a leftover pointer would shift the match between row
// and stock.
void VlmDlgSrvCondition::ClearStocks()
{
    m_stocks.DeleteAllItems();
    m_rowStocks.clear();
}

// Exactly one of the two overlapping controls is shown, depending on the flag.
void VlmDlgSrvCondition::OnExplanationSwitch()
{
    m_showExplanation = !m_showExplanation;
    if (CWnd* explanation = GetDlgItem(kExplanation))
        explanation->ShowWindow(m_showExplanation ? SW_SHOW : SW_HIDE);
    m_stocks.ShowWindow(m_showExplanation ? SW_HIDE : SW_SHOW);
}

// Replaces the list with the server's codes in their order. A code without a stock record gets
// neither a row nor a place in m_rowStocks, so the indexes stay equal.
void VlmDlgSrvCondition::ShowPicks(const std::vector<StockCode>& codes)
{
    ClearStocks();
    for (const StockCode& code : codes) {
        StockCodeInfo* stock = GetStockInfoByCode(&code, false);
        if (!stock)
            continue;
        const int row = m_stocks.InsertItem(m_stocks.GetItemCount(), stock->code.GetCodeString().c_str());
        m_stocks.SetItemText(row, kNameColumn, stock->GetName().c_str());
        m_stocks.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
        m_rowStocks.push_back(stock);
    }
    // Comes after the loop because the request is built from the finished m_rowStocks.
    SubscribeListedStocks();
}

// Requests quotes for all listed stocks in one packet. An empty list or a missing frame sends
// nothing, and the rows keep their empty price cells.
void VlmDlgSrvCondition::SubscribeListedStocks()
{
    if (m_rowStocks.empty() || !blocks::ActiveChildFrame())
        return;
    m_serial = AdvanceRequestSerial(1);
    int length = 0;
    PacketArray packets;
    // Fills length, so this call has to come before the lengths array is built.
    packets.push_back(CKxGridTable::BuildRealtimeRequest(m_rowStocks, m_serial, &length, RequesterKey(), nullptr));
    LengthArray lengths{int16_t(length)};
    SendRequests(m_serial, packets, lengths, m_rowStocks, kQuoteWindowSendFlags);
}

// A quote for an unlisted stock is ignored, which matters because pushed quotes are not filtered
// by requester. A null open leaves the opening price cell as it is.
void VlmDlgSrvCondition::ShowPrices(const StockCode& code, int32_t last, const int32_t* open)
{
    const auto row = std::find_if(m_rowStocks.begin(), m_rowStocks.end(),
                                  [&code](const StockCodeInfo* stock) { return stock && stock->code == code; });
    if (row == m_rowStocks.end())
        return;
    const StockCodeInfo& stock = **row;
    const int index = int(row - m_rowStocks.begin());
    const int unit = GetStockPriceUnit(&code);
    const auto decimals = int16_t(GetCodeDecimals(&code));
    m_stocks.SetItemText(index, kLastColumn, FormatIntValueText(last, stock.prevClose, unit, decimals, 0).c_str());
    if (open)
        m_stocks.SetItemText(index, kOpenColumn,
                             FormatIntValueText(*open, stock.prevClose, unit, decimals, 0).c_str());
    // The change in per cent of the previous close: last 1050 against 1000 gives 5. Without a last
    // price or a previous close it is 0, which also avoids dividing by zero.
    const double change =
        last > 0 && stock.prevClose > 0 ? double(last - stock.prevClose) * 100.0 / stock.prevClose : 0.0;
    m_stocks.SetItemText(index, kChangeColumn, FormatValueText(change, 0, 1, 2, kValuePercent).c_str());
}

// Returns 1 for a complete, current reply even if its type or requester leads to no update, and 0
// for anything else.
LRESULT VlmDlgSrvCondition::OnCommData(WPARAM, LPARAM lParam)
{
    using namespace srvcondition;
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    // The length must cover a header before one is read. The comparison is signed, so a negative
    // length fails here and does not become a huge size_t below.
    if (!notify || notify->event != kEventComplete || !notify->data ||
        notify->currentLength < int(sizeof(PacketHeader)) || !IsCurrentReply(notify->data, notify->currentLength))
        return 0;
    const auto length = size_t(notify->currentLength);
    const auto header = kx::ReadAt<PacketHeader>(notify->data, 0);
    // An absent opening price becomes a null pointer. The pointer leads into prices and holds for
    // the duration of the call.
    const auto show = [this](const QuotePrices& prices) {
        ShowPrices(prices.code, prices.last, prices.open ? &*prices.open : nullptr);
    };
    if (header.type == kPushedQuotes) {
        ForEachPushedPrice(notify->data, length, show);
    } else if (header.requester == RequesterKey()) {
        if (header.type == ServerPicksRequest::kType)
            ShowPicks(ReadServerPicksAnswer(notify->data, length));
        else if (header.type == kRealtimeQuotes)
            ForEachRealtimePrice(notify->data, length, show);
    }
    return 1;
}

// Shared by both page buttons. The row is tested for being negative before the cast, because no
// selection would otherwise turn into a huge index.
void VlmDlgSrvCondition::ShowSelectedStock(UINT pageCommand)
{
    const int row = blocks::SelectedRow(m_stocks);
    const auto& show = GetBarServices().showStockPage;
    if (row >= 0 && size_t(row) < m_rowStocks.size() && show)
        show(m_rowStocks[size_t(row)], pageCommand);
}

void VlmDlgSrvCondition::OnTrend() { ShowSelectedStock(srvcondition::kTrendPageCommand); }

void VlmDlgSrvCondition::OnTechnical() { ShowSelectedStock(srvcondition::kTechnicalPageCommand); }

// Reacts to a double click that carries a stock and passes its code to the frame as an open
// request; other list notifications return 0.
LRESULT VlmDlgSrvCondition::OnListNotify(WPARAM wParam, LPARAM lParam)
{
    const auto* stock = reinterpret_cast<const StockCodeInfo*>(lParam);
    if (wParam != srvcondition::kListDoubleClick || !stock)
        return 0;
    DragDataRecord record;
    record.stock = stock->code;
    blocks::SendDragDataToFrame(blocks::kOpenSecurity, record);
    return 1;
}

// Can arrive while the dialog is still being created; LayOut then returns early because the stock
// list is not attached yet.
void VlmDlgSrvCondition::OnSize(UINT nType, int cx, int cy)
{
    CQuorBaseDialog::OnSize(nType, cx, cy);
    LayOut();
}

// Works in pixels from the client area. Button size and conditions width stay fixed, and the
// right-hand pane takes up the rest.
void VlmDlgSrvCondition::LayOut()
{
    CWnd* close = GetDlgItem(IDCANCEL);
    CWnd* explanation = GetDlgItem(kExplanation);
    if (!m_stocks.m_hWnd || !close || !explanation)
        return;
    srvcondition::FirstSizes& first = srvcondition::RememberedSizes();
    if (!first.known) {
        // Measured before the first move below, while the controls still have the size the
        // template gave them.
        CRect closeRect, conditionsRect;
        close->GetWindowRect(&closeRect);
        m_conditions.GetWindowRect(&conditionsRect);
        first = {true, closeRect.Size(), conditionsRect.Width()};
    }
    CRect client;
    GetClientRect(&client);
    CRect tabs;
    m_tabs.GetWindowRect(&tabs);
    m_tabs.MoveWindow(CRect(4, 2, std::max(4, client.right - 4), 2 + tabs.Height()));
    const int top = 2 + tabs.Height() + 2;
    // For a client height of 400 and buttons 24 high, the buttons start at 372 and the lists end
    // at 368.
    const int buttonTop = client.bottom - first.close.cy - 4;
    // In a very low window the lists shrink to height 0 instead of getting a bottom above their
    // top; the right edges are limited in the same way.
    const int listBottom = std::max(top, buttonTop - 4);
    m_conditions.MoveWindow(CRect(4, top, 4 + first.conditionsWidth, listBottom));
    const CRect right(8 + first.conditionsWidth, top, std::max(8 + first.conditionsWidth, client.right - 4), listBottom);
    m_stocks.MoveWindow(right);
    // Both panes are moved, the hidden one too, so switching between them needs no new layout.
    explanation->MoveWindow(right);
    // The buttons keep one row at the bottom: "说明" under the conditions,
    // the others right-aligned.
    if (CWnd* note = GetDlgItem(kExplanationSwitch))
        note->MoveWindow(CRect(CPoint(4, buttonTop), first.close));
    // Walks from right to left: at a client width of 500 with buttons 80 wide, "关闭" starts at 416,
    // "技术" at 330 and "走势" at 244, with gaps of 6.
    int x = client.right - 4;
    for (UINT id : {UINT(IDCANCEL), UINT(kTechnical), UINT(kTrend)})
        if (CWnd* button = GetDlgItem(int(id))) {
            x -= first.close.cx;
            button->MoveWindow(CRect(CPoint(x, buttonTop), first.close));
            x -= 6;
        }
}

// A modeless dialog must be destroyed; the base class's EndDialog would merely hide it and the
// object would remain.
void VlmDlgSrvCondition::OnCancel() { DestroyWindow(); }

void VlmDlgSrvCondition::OnDestroy()
{
    // Undoes the registration made in OnInitDialog while the window handle is still valid.
    if (const auto& receive = GetBarServices().commDataWindow)
        receive(m_hWnd, false);
    CQuorBaseDialog::OnDestroy();
}

// The last call the window receives. The slot is cleared only if it still names this window, since
// another one may have taken it over. No member may be touched after the delete.
void VlmDlgSrvCondition::PostNcDestroy()
{
    if (m_ppSlot && *m_ppSlot == this)
        *m_ppSlot = nullptr;
    delete this;
}

// "关闭" needs no entry: its id is IDCANCEL, which the dialog base routes to OnCancel.
BEGIN_MESSAGE_MAP(VlmDlgSrvCondition, CQuorBaseDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_NOTIFY(TCN_SELCHANGE, VlmDlgSrvCondition::kTabs, &VlmDlgSrvCondition::OnTabChange)
    ON_NOTIFY(LVN_ITEMCHANGED, VlmDlgSrvCondition::kConditions, &VlmDlgSrvCondition::OnConditionChanged)
    ON_COMMAND(VlmDlgSrvCondition::kExplanationSwitch, &VlmDlgSrvCondition::OnExplanationSwitch)
    ON_COMMAND(VlmDlgSrvCondition::kTrend, &VlmDlgSrvCondition::OnTrend)
    ON_COMMAND(VlmDlgSrvCondition::kTechnical, &VlmDlgSrvCondition::OnTechnical)
    ON_MESSAGE(WM_QUOR_LIST_NOTIFY, &VlmDlgSrvCondition::OnListNotify)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &VlmDlgSrvCondition::OnCommData)
END_MESSAGE_MAP()
