#include "DlgToolBarInfoXiaDan.h"

#include <DivOdozudModule.h>

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <RequestBatch.h>
#include <StockLookups.h>
#include <StockManager.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/MessageMap.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

IMPLEMENT_DYNCREATE(CDlgToolBarInfoXiaDan, CExtControlBarQuor)

BEGIN_MESSAGE_MAP(CDlgToolBarInfoXiaDan, CExtControlBarQuor)
    ON_REGISTERED_MESSAGE(g_msgQnnnrkr, &CDlgToolBarInfoXiaDan::OnModuleRequest)
    ON_REGISTERED_MESSAGE(g_msgQuorCommData, &CDlgToolBarInfoXiaDan::OnCommData)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgToolBarInfoXiaDan::OnDragData)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr uint16_t kRealtimeType = 0x0201;
constexpr uint16_t kListQuoteType = 0x0207;
constexpr uint16_t kFuturesQuoteType = 0x0209;
constexpr uint16_t kQuotePushType = 0x0A01;
constexpr uint16_t kFuturesPushType = 0x0A0A;
constexpr int kTradingPacketHead = 20;
constexpr int kCodeEntrySize = 8;
constexpr int kCodeTextOffset = 2;
constexpr int kCodeTextLength = 6;
constexpr int32_t kDragRecordCommand = 3344;
constexpr UINT kMainWindowParameter = 38;
constexpr UINT kTrendCommand = 30223;
constexpr uint16_t kFuturesMarket = 0x4501;
// The module's record carries no length: no list is longer than its quote
// request can be (a 16-bit packet length).
constexpr int32_t kMaxListRequestCodes = (INT16_MAX - kTradingPacketHead) / kCodeEntrySize;

// A request with a code list: the header, a count and n codes.
PacketBuffer BuildTradingCodeList(uint16_t type, const std::vector<StockCodeInfo*>& stocks, int serial,
                                  uint32_t requester, int* length)
{
    if (stocks.empty())
        return nullptr;
    const size_t size = size_t(kTradingPacketHead) + kCodeEntrySize * stocks.size();
    PacketBuffer packet(new uint8_t[size]());
    PacketHeader header{};
    header.type = type;
    header.index = uint8_t(serial);
    header.requester = requester;
    if (stocks.size() == 1)
        header.code = StockCode::FromStock(stocks[0]);
    kx::WriteAt(packet.get(), 0, header);
    kx::WriteAt<uint16_t>(packet.get(), 16, uint16_t(stocks.size()));
    for (size_t i = 0; i < stocks.size(); ++i)
        kx::WriteAt(packet.get(), kTradingPacketHead + kCodeEntrySize * i, StockCode::FromStock(stocks[i]));
    if (length)
        *length = int(size);
    return packet;
}

std::vector<uint8_t> SecurityImages(const std::vector<StockCodeInfo*>& stocks)
{
    std::vector<uint8_t> bytes(stocks.size() * sizeof(StockRecordImage));
    for (size_t i = 0; i < stocks.size(); ++i) {
        StockRecordImage image{};
        stocks[i]->ToImage(image);
        std::memcpy(bytes.data() + i * sizeof image, &image, sizeof image);
    }
    return bytes;
}

StockCodeInfo* FindByCodeText(const uint8_t* field)
{
    const std::string text(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), kCodeTextLength));
    return GetStockByCodeText(text.c_str(), 0, LookupByCode, false);
}

bool HasActivePageFrame()
{
    const auto& active = GetBarServices().activePageFrame;
    return active && active();
}

}  // namespace

CDlgToolBarInfoXiaDan::CDlgToolBarInfoXiaDan() = default;

CDlgToolBarInfoXiaDan::~CDlgToolBarInfoXiaDan() = default;

uint32_t CDlgToolBarInfoXiaDan::RequesterKey() const
{
    return m_hWnd.id;
}

int CDlgToolBarInfoXiaDan::OnCreateBar()
{
    CDivOdozudModule& module = GetDivOdozudModule();
    if (module.Load(kModuleName)) {
        m_hContainer = HWND(module.CreateContainer(m_hWnd.id));
        module.SetContainerWindow(m_hContainer.id);
    }
    if (const auto& registry = GetBarServices().commDataWindow) {
        registry(m_hWnd, true);
        m_bRegistered = true;
    }
    m_listA.clear();
    m_listB.clear();
    return 0;
}

void CDlgToolBarInfoXiaDan::OnDestroy()
{
    if (m_bRegistered && GetBarServices().commDataWindow)
        GetBarServices().commDataWindow(m_hWnd, false);
    m_bRegistered = false;
    m_listA.clear();
    m_listB.clear();
    CExtControlBarQuor::OnDestroy();
}

void CDlgToolBarInfoXiaDan::LayoutChildren()
{
    if (!m_hContainer || !::IsWindow(m_hContainer))
        return;
    CRect client;
    GetClientRect(&client);
    ::MoveWindow(m_hContainer, 0, 0, client.Width(), client.Height(), TRUE);
}

void CDlgToolBarInfoXiaDan::SendToContainer(int32_t kind, int32_t count, const void* items, size_t itemBytes)
{
    if (!m_hContainer || !::IsWindow(m_hContainer))
        return;
    std::vector<uint8_t> record(8 + itemBytes);
    kx::WriteAt<int32_t>(record.data(), 0, kind);
    kx::WriteAt<int32_t>(record.data(), 4, count);
    if (itemBytes)
        std::memcpy(record.data() + 8, items, itemBytes);
    ::SendMessage(m_hContainer, g_msgQnnnrkr, WPARAM(record.size()), reinterpret_cast<LPARAM>(record.data()));
}

// ---------------------------------------------------------------- requests of the module
LRESULT CDlgToolBarInfoXiaDan::OnModuleRequest(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const uint8_t*>(lParam);
    if (!record)
        return 1;
    m_nLastRequestKind = kx::ReadAt<int32_t>(record, 0);
    switch (m_nLastRequestKind) {
    case kTradingAskWizard: OpenWizard(record); break;
    case kTradingAskListA:
    case kTradingAskListB: HandleListRequest(m_nLastRequestKind, record); break;
    case kTradingAskTrend: ShowTrend(record); break;
    case kTradingAskMainWindow:
        if (const auto& active = GetBarServices().activePageFrame; active && active())
            active()->PostMessage(g_msgGetQuorMain, g_msgGetQuorMain + 108, kMainWindowParameter);
        break;
    default: break;
    }
    return 1;
}

void CDlgToolBarInfoXiaDan::HandleListRequest(int32_t kind, const uint8_t* record)
{
    const int32_t count = kx::ReadAt<int32_t>(record, 4);
    if (!HasActivePageFrame() || count > kMaxListRequestCodes)
        return;
    std::vector<StockCodeInfo*>& list = kind == kTradingAskListA ? m_listA : m_listB;
    list.clear();
    m_nSerial = AdvanceRequestSerial(1);
    for (int32_t i = 0; i < count; ++i)
        if (StockCodeInfo* stock = FindByCodeText(record + 8 + kCodeEntrySize * i + kCodeTextOffset))
            list.push_back(stock);
    if (list.empty())
        return;
    const std::vector<uint8_t> images = SecurityImages(list);
    SendToContainer(kTradingFoundSecurities, int32_t(list.size()), images.data(), images.size());
    SendQuoteRequests(list);
}

void CDlgToolBarInfoXiaDan::SendQuoteRequests(const std::vector<StockCodeInfo*>& list)
{
    PacketArray packets;
    LengthArray lengths;
    const auto collect = [&](const std::function<PacketBuffer(int*)>& build) {
        int length = 0;
        if (PacketBuffer packet = build(&length)) {
            packets.push_back(std::move(packet));
            lengths.push_back(int16_t(length));
        }
    };
    collect([&](int* length) { return BuildTradingCodeList(kRealtimeType, list, m_nSerial, RequesterKey(), length); });
    collect([&](int* length) { return BuildListQuoteRequest(list, m_nSerial, length); });
    std::vector<StockCodeInfo*> items;
    collect([&](int* length) { return BuildFuturesQuoteRequest(items, m_nSerial, length); });
    SendRequests(m_nSerial, packets, lengths, list, 0);
}

PacketBuffer CDlgToolBarInfoXiaDan::BuildQuoteRequest(int serial, int* length)
{
    if (m_listA.empty())
        return nullptr;
    return BuildTradingCodeList(kRealtimeType, {m_listA.front()}, serial, RequesterKey(), length);
}

PacketBuffer CDlgToolBarInfoXiaDan::BuildListQuoteRequest(const std::vector<StockCodeInfo*>& list, int serial,
                                                          int* length)
{
    return BuildTradingCodeList(kListQuoteType, list, serial, RequesterKey(), length);
}

PacketBuffer CDlgToolBarInfoXiaDan::BuildFuturesQuoteRequest(std::vector<StockCodeInfo*>& items, int serial,
                                                             int* length)
{
    if (items.empty())
        CollectListItems(items, 0);
    const bool hasFutures = std::any_of(items.begin(), items.end(), [](const StockCodeInfo* stock) {
        return stock && stock->code.marketType == kFuturesMarket;
    });
    if (!hasFutures)
        return nullptr;
    return BuildTradingCodeList(kFuturesQuoteType, items, serial, RequesterKey(), length);
}

int CDlgToolBarInfoXiaDan::CollectListItems(std::vector<StockCodeInfo*>& items, int)
{
    items.insert(items.end(), m_listA.begin(), m_listA.end());
    items.insert(items.end(), m_listB.begin(), m_listB.end());
    return int(items.size());
}

void CDlgToolBarInfoXiaDan::OpenWizard(const uint8_t* record)
{
    const auto& open = GetBarServices().openKeyboardWizard;
    if (!open)
        return;
    const auto marketType = kx::ReadAt<uint16_t>(record, 8);
    const std::string code(reinterpret_cast<const char*>(record + 10),
                           strnlen(reinterpret_cast<const char*>(record + 10), kCodeTextLength));
    CRect rect;
    GetWindowRect(&rect);
    rect.left = kx::ReadAt<int32_t>(record, 16);
    rect.top = rect.bottom = kx::ReadAt<int32_t>(record, 20);
    uint16_t filter = 0;
    for (uint16_t marketClass : {0x1000, 0x2000, 0x8000, 0x5000, 0x4000})
        if ((marketType & 0xF000) == marketClass)
            filter = marketClass;
    open(m_hContainer, rect, code, filter);
}

void CDlgToolBarInfoXiaDan::ShowTrend(const uint8_t* record)
{
    const auto& show = GetBarServices().showStockPage;
    if (StockCodeInfo* stock = FindByCodeText(record + 10); stock && show)
        show(stock, kTrendCommand);
}

// ---------------------------------------------------------------- answers and pushes
LRESULT CDlgToolBarInfoXiaDan::OnCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (!notify || notify->event != kEventComplete || !notify->data || notify->currentLength <= 0)
        return 0;
    ForEachAnswer(static_cast<const uint8_t*>(notify->data), notify->currentLength,
                  [this](const uint8_t* answer, int length) { HandleAnswer(answer, length); });
    return 0;
}

void CDlgToolBarInfoXiaDan::HandleAnswer(const uint8_t* answer, int length)
{
    if (length < kTradingPacketHead)
        return;
    const auto header = kx::ReadAt<PacketHeader>(answer, 0);
    const auto count16 = kx::ReadAt<int16_t>(answer, 16);
    const auto count32 = kx::ReadAt<int32_t>(answer, 16);
    if (header.type == kQuotePushType) {
        PassRecords(kTradingQuotes, answer, length, count16, kQuoteRecordSize);
        return;
    }
    if (header.type == kFuturesPushType) {
        PassRecords(kTradingFuturesQuotes, answer, length, count32, kFuturesRecordSize);
        return;
    }
    if (header.requester != RequesterKey() || header.index != uint8_t(m_nSerial))
        return;
    if (header.type == kRealtimeType)
        PassRecords(m_nLastRequestKind, answer, length, count16, kQuoteRecordSize);
    else if (header.type == kListQuoteType)
        PassRecords(kTradingListAnswer, answer, length, count32, kListRecordSize);
    else if (header.type == kFuturesQuoteType)
        PassRecords(kTradingFuturesQuotes, answer, length, count32, kFuturesRecordSize);
}

void CDlgToolBarInfoXiaDan::PassRecords(int32_t kind, const uint8_t* answer, int length, int64_t count, int itemSize)
{
    // The module gets no more records than the packet holds.
    const int64_t held = (length - kTradingPacketHead) / itemSize;
    count = std::min(count, held);
    if (count <= 0)
        return;
    SendToContainer(kind, int32_t(count), answer + kTradingPacketHead, size_t(count) * size_t(itemSize));
}

// ---------------------------------------------------------------- dropped and chosen securities
LRESULT CDlgToolBarInfoXiaDan::OnDragData(WPARAM wParam, LPARAM lParam)
{
    const auto* drag = reinterpret_cast<const DragDataRecord*>(lParam);
    if (int32_t(wParam) == kDragRecordCommand) {
        if (drag)
            SendToContainer(kTradingDragRecord, 1, drag, kDragRecordSize);
        return 1;
    }
    const auto& active = GetBarServices().activePageFrame;
    CWnd* frame = active ? active() : nullptr;
    if (!drag || !frame)
        return 1;
    StockCodeInfo* stock = GetStockInfoByCode(&drag->stock, false);
    if (!stock)
        return 1;
    frame->SendMessage(g_msgCompileDragData, wParam, lParam);
    m_listA.assign(1, stock);
    const std::vector<uint8_t> image = SecurityImages(m_listA);
    SendToContainer(kTradingSecurity, 1, image.data(), image.size());
    if (m_hContainer && ::IsWindow(m_hContainer)) {
        ::SetFocus(m_hContainer);
        if (HWND focus = ::GetFocus())
            ::SendMessage(focus, WM_CHAR, VK_RETURN, 0);
    }
    return 1;
}
