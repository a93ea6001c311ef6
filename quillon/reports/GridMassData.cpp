#include "GridMassData.h"

#include "DetailPackets.h"
#include "GridSettings.h"
#include "GridTableKeys.h"
#include "OrderBookRecords.h"
#include "PanelServices.h"
#include "RequestBatch.h"

#include <KxView.h>
#include <PublicData.h>
#include <commlet/Commlet.h>
#include <RunLog.h>
#include <StockLookups.h>
#include <TextTools.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Menu.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

using detail_packets::ReadAt;

namespace {

constexpr const char* kMassSource = "GridMassData";
constexpr size_t kMassKeptFrom = 16;
constexpr size_t kMassCountAt = 144;
constexpr size_t kMassEntriesAt = 148;
constexpr size_t kMassPushCountAt = 16;
constexpr size_t kMassPushEntriesAt = 18;
constexpr uint16_t kMassPushType = 0x0A01;
constexpr int kMostTrades = 999998;
constexpr UINT kMassMenu = 26007;
constexpr UINT kGeneralPageMenu = 31906;
constexpr int kWriteResult = kWriteByField | kWritePaint | kWriteMeasure;
constexpr uint32_t kSendWithPageList = 2;

// Sub-types 0, 3 and 4 are asked as sub-type 1.
uint16_t RequestMarketType(uint16_t type)
{
    const uint16_t sub = type & MarketType::SubTypeMask;
    return sub == 0 || sub == 3 || sub == 4 ? static_cast<uint16_t>((type & 0xFFF1) | 1) : type;
}

std::string TradesText(int32_t trades)
{
    return trades >= 1 && trades <= kMostTrades ? FormatIntValueText(trades, 0, 1, 0, 0) : std::string();
}

}  // namespace

IMPLEMENT_DYNAMIC(CGridMassData, CGridReportAnalysisBase)

CGridMassData::CGridMassData()
{
    SetName("[个股-右小图单]");
    m_massSettings.begin = static_cast<int16_t>(gridsettings::ReadProfileInt("UserData", "MassClassBegin", 4));
    m_massSettings.end = static_cast<int16_t>(gridsettings::ReadProfileInt("UserData", "MassClassEnd", 8));
}

CGridMassData::~CGridMassData() = default;

CFont* CGridMassData::GetFontOverride() { return gridsettings::Font(2023); }

void CGridMassData::SetupColumns(const std::string& setName)
{
    DeleteColumns(0, -1);
    // Key columns go to the front as they are added: the time, added after
    // the name, comes first.
    for (int field : {10047, 11000, 10049, 10052, 11006})
        AddColumnById(field);
    CKxGridTable::SetupColumns(setName);
}

bool CGridMassData::InBand(int64_t hands) const
{
    return hands >= int64_t{m_massSettings.begin} * 100 && hands < int64_t{m_massSettings.end} * 100;
}

void CGridMassData::SetBand(int16_t begin, int16_t end)
{
    m_massSettings.begin = begin;
    m_massSettings.end = end;
    gridsettings::WriteProfileInt("UserData", "MassClassBegin", begin);
    gridsettings::WriteProfileInt("UserData", "MassClassEnd", end);
}

void CGridMassData::ClearOrders()
{
    ClearResults(1, -1);
    m_records.clear();
}

PacketBuffer CGridMassData::BuildDataRequest(StockCodeInfo* const* stock, int serial, int* length, bool force)
{
    if (length)
        *length = 0;
    if (m_massSettings.begin == 0 || !stock || !*stock)
        return nullptr;
    const uint16_t marketType = (*stock)->code.marketType;
    if (!force && marketType == m_lastMarket)
        return nullptr;
    ClearOrders();
    ShowResultRows();
    std::memset(m_massSettings.answer, 0, sizeof m_massSettings.answer);
    m_massSettings.one = 1;
    m_lastMarket = marketType;
    MassDataRequest request{};
    request.header.type = kMassAnswer;
    request.header.index = static_cast<uint8_t>(serial);
    request.header.requester = GetRequesterKey();
    request.header.code = StockCode::FromStock(*stock);
    request.option = 18;
    request.settings = m_massSettings;
    request.marketType = RequestMarketType(marketType);
    PacketBuffer packet(new uint8_t[sizeof request]);
    std::memcpy(packet.get(), &request, sizeof request);
    if (length)
        *length = sizeof request;
    return packet;
}

void CGridMassData::RequestData(int, int, int mode, int)
{
    PanelFrameServices& services = GetPanelFrameServices();
    CWnd* frame = ActivePageFrame();
    CWnd* view = services.currentPageView ? services.currentPageView() : nullptr;
    StockCodeInfo* stock = services.currentPageStock ? services.currentPageStock() : nullptr;
    if (!frame || !view || !stock)
        return;
    m_nCurrentSerial = AdvanceRequestSerial(1);
    int length = 0;
    PacketBuffer packet = BuildDataRequest(&stock, m_nCurrentSerial, &length, mode != 0);
    if (!packet)
        return;
    PacketArray packets;
    LengthArray lengths;
    SendTableRequests(std::move(packet), length, packets, lengths, kSendWithPageList, true);
}

bool CGridMassData::AddOrderRow(const StockCode& code, int minute, int32_t price, const std::string& volume,
                                const std::string& trades)
{
    const StockCodeInfo* found = GetStockInfoByCode(&code, true);
    if (!found)
        return false;
    auto copy = std::make_unique<StockCodeInfo>();
    copy->CopyFrom(found);
    StockResultMap* results = AddResultStock(copy.get());
    m_records.push_back(std::move(copy));
    if (const std::string time = orderbook::MinuteText(code.marketType, minute); !time.empty())
        results->SetEntry(11000, time, "", 0);
    results->SetEntry(10049, orderbook::PriceLine(price, found->prevClose, GetStockPriceUnit(&code), GetCodeDecimals(&code)),
                      "", 0);
    results->SetEntry(10052, volume, "", 0);
    results->SetEntry(11006, trades, "", 0);
    return true;
}

void CGridMassData::ShowOrders()
{
    const int rows = static_cast<int>(m_records.size());
    if (!m_idFocus.IsValid() || m_idFocus.row >= m_nFixedRows + rows)
        m_idFocus = rows > 0 ? GridCellId{m_nFixedRows + rows - 1, m_nFixedCols} : GridCellId{};
    SortByField(11000);
    ShowResultRows();
}

void CGridMassData::OnAnswerRecords(const uint8_t* answer, const uint8_t*, int count, const CommNotify* notify)
{
    if (!answer || !notify || count <= 0 || ReadAt<uint16_t>(answer, 0) != kMassAnswer)
        return;
    const detail_packets::Answer whole{answer, notify->totalLength};
    if (!detail_packets::CountFits(whole, count, kMassEntriesAt, sizeof(MassDataEntry), kMassSource, __LINE__))
        return;
    std::memcpy(m_massSettings.answer, answer + kMassKeptFrom, sizeof m_massSettings.answer);
    ClearOrders();
    for (int i = 0; i < count; ++i) {
        const auto entry = ReadAt<MassDataEntry>(answer, kMassEntriesAt + sizeof(MassDataEntry) * size_t(i));
        if (!InBand(entry.hands))
            continue;
        std::string volume = FormatIntValueText(entry.hands, 0, 1, 0, 0);
        volume[0] = '+';
        AddOrderRow(entry.code, entry.minute, entry.price, volume, TradesText(entry.trades));
    }
    ShowOrders();
}

void CGridMassData::OnPushData(const uint8_t* answer, const uint8_t*, int, const CommNotify* notify)
{
    if (!answer || !notify)
        return;
    const detail_packets::Answer whole{answer, notify->totalLength};
    if (!whole.Fits(kMassPushCountAt, 2) || whole.Type() != kMassPushType || ReadAt<uint16_t>(answer, 4) != kMassPushType)
        return;
    const int16_t count = ReadAt<int16_t>(answer, kMassPushCountAt);
    if (count < 1 ||
        !detail_packets::CountFits(whole, count, kMassPushEntriesAt, sizeof(PushedMassEntry), kMassSource, __LINE__))
        return;
    bool anyInBand = false;
    for (int i = 0; i < count; ++i) {
        const auto entry = ReadAt<PushedMassEntry>(answer, kMassPushEntriesAt + sizeof(PushedMassEntry) * size_t(i));
        if (!InBand(entry.shares / 100))
            continue;
        anyInBand = true;
        const uint16_t type = entry.code.marketType;
        int hand = (type & 0xFFF0) == MarketType::Futures ? 1 : GetStockHandUnit(&entry.code, 0);
        if (hand == 0)
            hand = 100;
        const StockCodeInfo* stock = GetStockInfoByCode(&entry.code, true);
        const std::string price = orderbook::PriceLine(entry.price, stock ? stock->prevClose : 0,
                                                       GetStockPriceUnit(&entry.code), GetCodeDecimals(&entry.code));
        std::string volume = FormatUIntValueText(static_cast<uint32_t>(entry.shares), 0, hand, 0, 0);
        // The volume takes the price's colour.
        volume[0] = price[0];
        AddOrderRow(entry.code, entry.minute, entry.price, volume, "");
    }
    if (anyInBand && m_hWnd && IsWindowVisible())
        ShowOrders();
}

int CGridMassData::OnCreate(LPCREATESTRUCT create)
{
    if (CKxGridTable::OnCreate(create) == -1)
        return -1;
    RegisterCommDataReceiver(this);
    m_timerId = SetTimer(reinterpret_cast<UINT_PTR>(this), kRefreshDelay, nullptr);
    return 0;
}

void CGridMassData::OnTimer(UINT_PTR id)
{
    if (id != m_timerId || m_timerId == 0) {
        CKxGridTable::OnTimer(id);
        return;
    }
    // One refresh after start-up; pushes keep the list current afterwards.
    KillTimer(m_timerId);
    m_timerId = 0;
    CWnd* own = GetParentChildFrame();
    if (IsWindowVisible() && (!own || own == ActivePageFrame()))
        RequestData(-1, -1, 1, 0);
}

void CGridMassData::OnDestroy()
{
    if (m_timerId) {
        KillTimer(m_timerId);
        m_timerId = 0;
    }
    UnregisterCommDataReceiver(this);
    CKxGridTable::OnDestroy();
}

void CGridMassData::OnLButtonDblClk(UINT flags, CPoint point)
{
    const GridCellId cell = GetCellFromPt(point.x, point.y);
    if (flags != kKeyOpenFromKeyboard && IsValidCell(cell) && cell.row < m_nFixedRows) {
        CKxGridCtrl::OnLButtonDblClk(flags, point);
        return;
    }
    const int index = m_idFocus.row;
    StockCodeInfo* stock = index >= 0 && index < static_cast<int>(m_arRowStocks.size()) ? m_arRowStocks[size_t(index)]
                                                                                        : nullptr;
    if (!stock)
        return;
    // A panel linked to its page has that page show the security.
    CWnd* host = GetHostView();
    const auto* hostPage = dynamic_cast<const CKxView*>(host);
    if (const auto& showInHost = GetTableKeyHooks().showInLinkedHost;
        hostPage && hostPage->TestLinkOption(kViewPanelLinked) && showInHost) {
        showInHost(host, stock);
        return;
    }
    PanelFrameServices& services = GetPanelFrameServices();
    CWnd* view = services.currentPageView ? services.currentPageView() : nullptr;
    if (!view)
        return;
    const uint16_t type = stock->code.marketType;
    if (type >= 0x1400 && type <= 0x140F) {
        PageItem item{};
        item.Clear();
        const std::string name = TrimBlanks(std::string_view(stock->name, strnlen(stock->name, sizeof stock->name)));
        CPublicData* data = GetPublicData();
        item.value0 = 130;
        item.value1 = data && data->IsBlockName(name) ? 0x8300 : 0x8200;
        item.code.marketType = type;
        item.SetName(name);
        if (services.openReportOrDetailPage)
            services.openReportOrDetailPage(view, item);
        return;
    }
    if (const auto& show = GetTableKeyHooks().showStockInFrame)
        show(ActivePageFrame(), stock, nullptr, 1);
}

void CGridMassData::OnRButtonUp(UINT flags, CPoint point)
{
    const GridCellId cell = GetCellFromPt(point.x, point.y);
    if (IsValidCell(cell) && cell.row < m_nFixedRows) {
        ShowHeaderMenu({}, point.x, point.y);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    TableKeyHooks& hooks = GetTableKeyHooks();
    if (CWnd* host = GetHostView()) {
        if (m_nRows <= m_nFixedRows) {
            if (hooks.showPageMenu)
                hooks.showPageMenu(host, screen.x, screen.y, kGeneralPageMenu);
        } else if (hooks.showChartMenu) {
            hooks.showChartMenu(host, screen.x, screen.y);
        }
        return;
    }
    (void)flags;
    ShowContextMenu(screen.x, screen.y, cell);
}

void CGridMassData::ShowContextMenu(int x, int y, const GridCellId&)
{
    CMenu menu;
    if (!menu.LoadMenu(kMassMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    CWnd* frame = ActivePageFrame();
    if (!popup || !frame)
        return;
    TableKeyHooks& hooks = GetTableKeyHooks();
    const UINT command = hooks.trackMenu ? hooks.trackMenu(*popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, frame)
                                         : UINT(popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, frame));
    PanelFrameServices& services = GetPanelFrameServices();
    if (CWnd* view = command && services.currentPageView ? services.currentPageView() : nullptr)
        view->SendMessage(WM_COMMAND, command, 0);
}
