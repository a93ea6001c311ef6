// Objects opened in a page, the multi-chart page's commands, the page's
// requests, printing, and the panes of the page frame.
#include "KxChildFrame.h"

#include "CommandOperations.h"
#include "FrameSeams.h"
#include "KxSplitterWnd.h"
#include "KxDocTemplate.h"
#include "MainCommands.h"
#include "PageRequests.h"
#include "PageOpening.h"
#include "ShellIds.h"

#include <ChartServices.h>
#include <ControlBarFactory.h>
#include <DlgBrokerList.h>
#include <DlgToolBars.h>
#include <DrawHelpers.h>
#include <InfoHelpers.h>
#include <InfoModuleMessage.h>
#include <KLinePageState.h>
#include <KxView.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <ServerSession.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <ViewMulti.h>

#include <kxplat/ControlBar.h>
#include <kxplat/Input.h>
#include <kxplat/Splitter.h>
#include <kxplat/View.h>

#include <cstdlib>
#include <cstring>

namespace {

// Opens securities, blocks, tips and broker seats in a page frame and gathers the data requests of
// its views. OpenObject takes a kind and a record and either acts at once, passes the record on to
// a view, or opens another page and calls itself there. Views do the drawing and are driven by
// messages, after the page item has been given the new security, because the message itself does
// not carry it. The methods share the chosen object, the current security and the right panel's
// mode, and must cope with a current page that is no chart view.
constexpr int kInfoTitleNumber = 15;
constexpr uint16_t kInfoIndexAnswer = 1282;
constexpr UINT kPrintPreviewCommand = 57609;
constexpr UINT kPrintCommand = 57607;
constexpr UINT kMultiChartLayout = 30066;
constexpr UINT kMultiChartLayoutOther = 30067;
constexpr UINT kMainMenuPageType = 30331;
constexpr UINT kFirstPageTypeCommand = 26201;
constexpr UINT kLastPageTypeCommand = 28401;
// Message and flag with which a view gets a StockPickRecord instead of a key press, when a
// security is opened with Ctrl held down.
constexpr UINT kStockPickMessage = 1125;
constexpr WPARAM kStockPickFlag = 0x20000;
// Goes into lParam of the Enter keys sent from here, which sets them apart from an ordinary key
// message.
constexpr LPARAM kKeyFromPageFrame = 4096;
constexpr int kRightPanelWidth = 200;
constexpr int kMinPaneWidth = 100;

constexpr int kAnimatedShow = 5;

// Null for a null window as well as for one that is no chart view, so callers need a single test.
CKxView* ChartPage(CWnd* window) { return dynamic_cast<CKxView*>(window); }

// The multi-chart view lays its grid out for the page item (its own when
// none is given).
LRESULT LayoutMultiChartPage(CWnd* cutPage, const PageItem* item)
{
    auto* view = dynamic_cast<CViewCutPage*>(cutPage);
    if (!view)
        return 0;
    // A copy, so the layout does not read from the view's own item while the view is being
    // changed.
    const PageItem own = *view->GetPageItem();
    // The layout command is always 30066, also when the caller came with 30067.
    return view->LayoutMultiChart(view, RUNTIME_CLASS(CViewMulti), kMultiChartLayout, item ? item : &own, nullptr);
}

// A dropped tip holds its title and, after the title's end, its text; it
// shows at the cursor when it has a text.
void ShowDropTip(const DragDataRecord& record)
{
    // strnlen never reads past the buffer, even when the title has no end mark. For "AB", end
    // mark, "Hello" the title length is 2 and the text starts at 3.
    const size_t titleLength = strnlen(record.text, sizeof record.text);
    const size_t textAt = titleLength + 1;
    // A title that fills the buffer leaves no room for a text, so there is no tip.
    if (textAt >= sizeof record.text)
        return;
    const std::string text(record.text + textAt, strnlen(record.text + textAt, sizeof record.text - textAt));
    if (text.empty())
        return;
    POINT at{};
    GetCursorPos(&at);
    ShowTipMessage(at.x, at.y, std::string(record.text, titleLength), text, 0, 0);
}

// The record {13, frame, stock} a view gets with message 1125.
struct StockPickRecord {
    int32_t code = 13;
    CKxChildFrame* frame = nullptr;
    StockCodeInfo* stock = nullptr;
};

}  // namespace

// The title of the information link for a security: Shanghai, Shenzhen, else none.
std::string InfoTitleForStock(const StockCode& code)
{
    // Outside the securities class the title is empty. Inside it exchange 0x100 gives the Shanghai
    // title, and every other exchange gives the Shenzhen one.
    if ((code.marketType & MarketType::ClassMask) != MarketType::Securities)
        return {};
    return (code.marketType & MarketType::ExchangeMask) == 0x100 ? "上证信息" : "深证信息";
}

// The kind decides what lParam points to: mostly a DragDataRecord, but a seat code of 4 bytes for
// 4109. The record must therefore not be read before the kind is known. The answer is
// kind-specific: 0 for nothing done, -1 for a refusal in 4109 and 4112.
LRESULT CKxChildFrame::OpenObject(WPARAM kind, LPARAM lParam)
{
    auto* record = reinterpret_cast<DragDataRecord*>(lParam);
    CWnd* view = GetCurrentView();
    if (IsWindowOfClass(view, "CKxTabManagerView"))
        return 0;
    const bool onCutPage = IsWindowOfClass(view, "CViewCutPage");
    PageViewSeams& seams = CurrentPageViewSeams();
    switch (kind) {
    case 4096:
        return record ? OpenTypedSecurity(record) : 0;
    case 4098:
        if (!onCutPage || !record)
            return 0;
        // The other views are asked first and the first one that accepts ends the search; the
        // current view comes last, which is why it is skipped in the loop.
        for (CWnd* other : GetPageViews())
            if (other != view && other->SendMessage(g_msgCompileDragData, 4098, lParam))
                return 1;
        return view->SendMessage(g_msgCompileDragData, 4098, lParam) ? 1 : 0;
    case 4101:
        // Answers 1 even if nothing could be opened, because the object counts as handled. The
        // item is 0x8300 for a known block name and 0x8200 for other names.
        if (onCutPage && record && seams.openReportOrDetailPage) {
            PageItem item{};
            item.Clear();
            item.SetName(record->text);
            item.value0 = 130;
            item.value1 = GetPublicData() && GetPublicData()->IsBlockName(record->text) ? 0x8300 : 0x8200;
            seams.openReportOrDetailPage(view, item, 0, 1);
        }
        return 1;
    case 4102:
        if (onCutPage && record && seams.openFavoriteGroups)
            seams.openFavoriteGroups(view, record->text);
        return 1;
    case 4108:
        if (record)
            ShowDropTip(*record);
        return 0;
    case 4109: {
        // The broker queue's double click: a 4-byte seat code; an unknown
        // seat is not the user's typing, so no message.
        const auto* seat = reinterpret_cast<const char*>(lParam);
        CDlgBrokerList* brokers = seat ? BrokerListDialog(*this) : nullptr;
        // A missing seat, a missing dialog and an unknown seat all give -1, and the dialog is not
        // shown.
        if (!brokers || !brokers->OpenSeat(seat, FALSE))
            return -1;
        brokers->CenterWindow();
        brokers->AnimateShowWindow(kAnimatedShow);
        return 1;
    }
    case 4112: {
        if (!record || !record->text[0])
            return -1;
        // For other markets the record goes through this frame's own drag-data handler as kind
        // 4096, no new page is opened, and the caller still gets -1.
        if (!IsMarketKind0OrE(record->stock.marketType)) {
            OnCompileDragData(4096, lParam);
            return -1;
        }
        SetChosenObject(record);
        CKxChildFrame* page = shellpages::OpenPageByType(KeyCodePageType(record->text, 4096), TRUE);
        // The new page receives the same record as kind 4096, so it ends in that page's
        // OpenTypedSecurity; if no page opened the answer is 0.
        return page ? page->OpenObject(4096, lParam) : 0;
    }
    default:
        return 0;
    }
}

// Tries the meanings in order: an information number (71 to 76, or 15), a key code for an
// information view, then a security for the chart page. The order matters, since an earlier match
// returns and the record's security is not opened.
int CKxChildFrame::OpenTypedSecurity(DragDataRecord* record)
{
    SetChosenObject(record);
    const int number = std::atoi(record->text);
    if (number >= 71 && number <= 76) {
        // The sign marks the number as typed rather than as a command id: 73 arrives as -73.
        OnInfoCommand(-number);
        return 1;
    }
    if (number == kInfoTitleNumber) {
        const StockCodeInfo* current = GetCurrentStock();
        // The page's security is preferred; the record's own is used when the page has none.
        const StockCode code = current ? current->code : record->stock;
        std::string key;
        const std::string title = InfoTitleForStock(code);
        const std::string link = FindIniEntry("InfoTree.ini", -1, &key, nullptr, &title);
        // The request holds one byte of the serial, so just its low 8 bits go in: 257 becomes 1.
        const std::vector<uint8_t> request = BuildInfoRequest(&code, uint8_t(AdvanceRequestSerial(1)),
                                                              kInfoIndexAnswer, "%s特色资讯路径", 0, nullptr, link, "",
                                                              "InfoTree.ini");
        // An empty request is not sent, yet the input still counts as handled.
        if (!request.empty())
            SendDataRequest(request.data(), static_cast<int>(request.size()), 1, 0);
        return 1;
    }
    CWnd* view = GetCurrentView();
    if (IsWindowOfClass(view, "CViewInfo")) {
        const std::string text = record->text;
        const struct {
            const char* text;
            UINT key;
        } keys[] = {{"", VK_RETURN}, {"03", VK_F3}, {"04", VK_F4}, {"05", VK_F5}, {"08", 0}, {"10", 0}};
        // The whole text is compared, so "03" is F3 but "3" is not. "08" and "10" have key 0: they
        // are swallowed without a key message.
        for (const auto& k : keys)
            if (text == k.text) {
                if (k.key)
                    view->SendMessage(WM_KEYDOWN, k.key, k.key == VK_RETURN ? kKeyFromPageFrame : 0);
                return 1;
            }
    }
    const PageItem* current = GetCurrentPageItem();
    CKxView* page = ChartPage(view);
    if (!current || !page)
        return LRESULT(m_hWnd.id);
    // Starts from the page's present item, so everything but the security stays as it is.
    PageItem item = *current;
    item.code = record->stock;
    // Must come before the messages below: the Enter key carries no security, so the view has to
    // find it in its page item.
    page->SetPageItem(&item);
    // A negative state means Ctrl is down. The view then gets the pick record in place of Enter,
    // and the answer is 0 instead of the window's id.
    if (GetKeyState(VK_CONTROL) < 0) {
        StockPickRecord pick;
        pick.frame = this;
        pick.stock = GetStockInfoByCode(&record->stock, false);
        view->SendMessage(kStockPickMessage, kStockPickFlag, reinterpret_cast<LPARAM>(&pick));
        return 0;
    }
    view->SendMessage(WM_KEYDOWN, VK_RETURN, kKeyFromPageFrame);
    // Shown on this page: its right panel takes the type and the security.
    if (ActiveKxFrame(nullptr) == this)
        ActivateCutView(nullptr, TRUE);
    return LRESULT(m_hWnd.id);
}

void CKxChildFrame::PrintPreview()
{
    if (CView* view = GetActiveView())
        view->SendMessage(WM_COMMAND, kPrintPreviewCommand);
}

void CKxChildFrame::Print()
{
    if (CView* view = GetActiveView())
        view->SendMessage(WM_COMMAND, kPrintCommand);
}

// The layout takes the page item the pointer gives; a 32-bit value cannot
// carry the code list here, so the layout gets none.
LRESULT CKxChildFrame::OpenMultiChartCommand(UINT* command, int, void* pointer, DragDataRecord* record)
{
    // The command is read and, for some ids, written back as 0. The security is put into the page
    // item before the command is sent, so that the command works on it.
    if (!command)
        return 0;
    if (*command == 0) {
        // Command 0 opens the main menu page, and succeeds only if that page also has a current
        // cut page.
        CKxChildFrame* menuPage = shellpages::OpenPageByType(kMainMenuPageType, TRUE);
        return menuPage && menuPage->GetCurrentCutPage() ? 1 : 0;
    }
    CWnd* cutPage = GetCurrentCutPage();
    if (!cutPage)
        return 0;
    // These two are laid out directly and return before the security is looked up, so the record
    // is neither used nor cleared.
    if (*command == kMultiChartLayout || *command == kMultiChartLayoutOther)
        return LayoutMultiChartPage(cutPage, static_cast<const PageItem*>(pointer));
    // Page-type commands go to the frame itself, not to the view, because they open a page.
    if (*command >= kFirstPageTypeCommand && *command <= kLastPageTypeCommand)
        return SendMessage(WM_COMMAND, *command);
    CKxView* page = ChartPage(cutPage);
    PageItem item = page ? *page->GetPageItem() : PageItem{};
    const StockCodeInfo* stock = nullptr;
    if (record) {
        stock = GetStockInfoByCode(&record->stock, false);
        // The caller's record is emptied once its security is found, so it cannot be used again
        // after this call.
        record->Clear();
    } else {
        // Without a record an index serves as the default; the codes are tried in order and the
        // first one found is taken.
        for (const char* code : {"000001", "0001", "1A0001"})
            if ((stock = GetStockByTextAnyMarket(code, 0, 0)))
                break;
    }
    item.code = StockCode::FromStock(stock);
    if (page)
        page->SetPageItem(&item);
    if (*command == 30222 || *command == 30223 || *command == 30234) {
        cutPage->SendMessage(WM_COMMAND, *command);
        *command = 0;
        // The caption hook runs after the command, when the page already shows its new content. It
        // may be unset.
        if (const auto& updateCaption = CurrentPageViewSeams().updateCaption)
            updateCaption(cutPage);
        return 1;
    }
    // The page item now holds the security: the multi-chart view runs the
    // command on it as on its own menu's.
    cutPage->SendMessage(WM_COMMAND, *command);
    return 1;
}

// The page's request builder takes one extra value; the last three stay unused.
void CKxChildFrame::MakeRequest(int serial, int type, int16_t* count, int extra, int, int, int)
{
    // Cleared first, so a caller that passes an old value does not take it for a result when there
    // is no chart page.
    if (count)
        *count = 0;
    CKxView* page = ChartPage(GetCurrentCutPage());
    if (!page)
        return;
    page->MakeRequest(serial, count, type, LPARAM(extra), nullptr, nullptr);
}

StockCodeInfo* CKxChildFrame::GetCurrentStock()
{
    // On a page that is no chart the member keeps the last answer, so the security of the previous
    // chart page remains current.
    if (CKxView* page = ChartPage(GetCurrentCutPage()))
        m_currentStock = page->GetCurrentStock();
    return m_currentStock;
}

LRESULT CKxChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        return 0;  // the caption is the page frame's own
    // The number comes from a function call and not from a constant, so it is compared here and
    // could not be a case label. Without an installed answer function the result is 0.
    if (message == InfoModuleOperateMessage()) {
        const auto& answer = CurrentFrameSeams().answerInfoModule;
        return answer ? answer(*this, lParam) : 0;
    }
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

IChartPage* CKxChildFrame::GetActiveObject() { return ChartPage(GetCurrentCutPage()); }

const PageItem* CKxChildFrame::GetCurrentPageItem()
{
    CKxView* page = ChartPage(GetCurrentCutPage());
    return page ? page->GetPageItem() : nullptr;
}

// ---------------------------------------------------------------- panes
CWnd* CKxChildFrame::GetFirstPaneCutPage() const
{
    // Without a live splitter the main view is returned whatever its class; with one, just a cut
    // page in the top left pane counts.
    if (!m_pSplitter || !m_pSplitter->m_hWnd)
        return GetMainView();
    CWnd* pane = m_pSplitter->GetPane(0, 0);
    return IsWindowOfClass(pane, "CViewCutPage") ? pane : nullptr;
}

// Climbs from the active view through its parents. A splitter on the way ends the search with
// null, so a view in one pane is not taken to lie inside a split view beyond that splitter.
CWnd* CKxChildFrame::FindSplitViewBase()
{
    for (CWnd* window = GetActiveView(); window && window->m_hWnd; window = window->GetParent()) {
        if (IsWindowOfClass(window, "CKxSplitViewBase"))
            return window;
        if (DYNAMIC_DOWNCAST(CSplitterWnd, window))
            return nullptr;
    }
    return nullptr;
}

// Mode 0 hides the panel, 1 shows it, and 2 applies the remembered mode again. A docked right
// panel bar takes precedence; otherwise column 1 of the splitter serves as the panel.
void CKxChildFrame::ShowRightPanel(int mode, int)
{
    if (auto* bar = DYNAMIC_DOWNCAST(CDlgToolBarRight, FindControlBarByID(&m_controlBars, kRightPanelBar))) {
        bar->ShowPanel(mode);
        return;
    }
    if (!m_pSplitter || !m_pSplitter->m_hWnd || m_pSplitter->GetColumnCount() < 2)
        return;
    // Mode 2 is not remembered, so it cannot overwrite the last real choice.
    if (mode != 2 && mode != m_rightPanelMode)
        m_rightPanelMode = mode;
    int width = 0;
    int minimum = 0;
    m_pSplitter->GetColumnInfo(1, width, minimum);
    const bool asked = mode == m_rightPanelMode || (mode == 2 && m_rightPanelMode == 0);
    // Nothing is done when the column is already as wanted: mode 1 with a column 260 wide keeps
    // that width. Mode 2 with remembered mode 1 does not stop here and sets the standard width
    // again.
    if (asked && ((m_rightPanelMode == 0 && width <= 0) || (m_rightPanelMode == 1 && width > 0)))
        return;
    CRect client;
    GetClientRect(&client);
    const bool shown = m_rightPanelMode != 0;
    m_pSplitter->SetColumnInfo(1, shown ? kRightPanelWidth : 0, kMinPaneWidth);
    // The two columns share the client width: 1000 gives 800 and 200 when shown, 1000 and 0 when
    // hidden.
    m_pSplitter->SetColumnInfo(0, shown ? client.Width() - kRightPanelWidth : client.Width(), kMinPaneWidth);
    m_pSplitter->SetSetting(shown ? 1 : 3);
    // The new column widths take effect only with this call, so it has to come last.
    m_pSplitter->RecalcLayout();
}

// ---------------------------------------------------------------- requests
int CKxChildFrame::GetPageFlagValue()
{
    CKxView* page = ChartPage(GetCurrentCutPage());
    auto* main = page ? dynamic_cast<CKxDrawObj*>(page->GetMainObject()) : nullptr;
    if (!main)
        return 0;
    // The flag byte the page writes into its page state.
    CKLinePageStateBlock state;
    // FALSE asks the object to fill the block rather than to read from it, so the chart itself is
    // not changed.
    main->ExchangeState(&state, FALSE);
    return state.state.pageFlag;
}

// Three ways by page type: an ordinary page requests its own data, a split page with a current cut
// page sets its present security again, and one without gathers the requests of its views and
// sends them together.
void CKxChildFrame::RefreshPageRequests()
{
    if (!RequestsEnabled())
        return;
    CWnd* cutPage = GetCurrentCutPage();
    if (m_pageType != kPageTypeSplit) {
        if (CKxView* page = ChartPage(cutPage))
            page->RequestAll();
        return;
    }
    if (cutPage) {
        // A cut page of another class sends nothing.
        if (auto* page = dynamic_cast<CViewCutPage*>(cutPage))
            page->ChangeStockAll(kPageRequestAgain, page->GetCurrentStock(), 1);
        return;
    }
    // A single serial is drawn for the whole batch, so the packets of all views carry the same
    // number.
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    if (CollectPageRequests(packets, lengths, serial) > 0)
        SendRequests(serial, packets, lengths, CodeArray(), 1);
}

// Decides which views count for both requests and codes, so the two stay in step. A split page
// gives its page views, or its main view when there are none; other pages give the current cut
// page or an empty list.
std::vector<CWnd*> PageRequestingViews(CKxChildFrame& frame)
{
    std::vector<CWnd*> views;
    if (frame.GetPageType() == kPageTypeSplit) {
        views = frame.GetPageViews();
        if (views.empty() && frame.GetMainView())
            views.push_back(frame.GetMainView());
    } else if (CWnd* cutPage = frame.GetCurrentCutPage()) {
        views.push_back(cutPage);
    }
    return views;
}

int AppendViewRequest(CWnd* view, int serial, PacketArray& packets, LengthArray& lengths)
{
    CKxView* page = ChartPage(view);
    if (!page)
        return 0;
    int16_t length = 0;
    PacketBuffer packet = page->MakeRequest(serial, &length, 0, 0, &packets, &lengths);
    // A view with nothing to ask for returns no packet or a length of 0, and counts as 0.
    if (!packet || length <= 0)
        return 0;
    // Packet and length are added together, so that the same index in both arrays belongs to the
    // same request. The packet is moved, and its buffer now belongs to the array.
    packets.push_back(std::move(packet));
    lengths.push_back(length);
    return 1;
}

int CollectPageCodes(CKxChildFrame& frame, CodeArray& codes)
{
    for (CWnd* view : PageRequestingViews(frame))
        if (CKxView* page = ChartPage(view))
            page->CollectObjects(codes);
    // The size of the whole array, so codes the caller had already put in are counted too.
    return int(codes.size());
}

int CKxChildFrame::CollectPageRequests(PacketArray& packets, LengthArray& lengths, int serial)
{
    int collected = 0;
    for (CWnd* view : PageRequestingViews(*this))
        collected += AppendViewRequest(view, serial, packets, lengths);
    return collected;
}

std::string CKxChildFrame::ResolvePageName(const std::string& name, const void*) const
{
    // The registry keeps one page per name: no object has a page of its own.
    return name;
}
