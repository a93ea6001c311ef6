#include "DataCenterDlg.h"

#include "CommManager.h"
#include "CommletResources.h"
#include "FlatRecords.h"
#include "HostMemory.h"
#include "SrvTest.h"

#include <CommDataManager.h>
#include <CommDllApi.h>
#include <CompressedPacket.h>
#include <MarketRecords.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TextTools.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cstring>

namespace commlet {

namespace {

const UINT g_centerMessage = RegisterWindowMessage(kCommDataMessageName);

enum : int { kCenterIdAddress = 11041, kCenterIdPort = 1002, kCenterIdStatus = 11042, kCenterIdConnect = 11043 };
constexpr UINT kConnectDelayMs = 2000;
constexpr int kQuoteKey = 1;
constexpr uint16_t kCenterConnectFlags = 0x1000;
constexpr const char* kSettingsSection = "通讯设置";
constexpr const char* kMessageSection = "通讯消息";
constexpr const char* kNoServerText = "不能够连接到服务器,请确认地址、端口是否正确！";
constexpr const char* kFileFailedText = "收到实时数据-文件打不开";

constexpr uint16_t kInitType = 0x0101;
constexpr uint16_t kQuoteType = 0x0201;
constexpr uint16_t kCentreCommonPushType = 0x0A01;
constexpr uint16_t kFileType = 0x0503;
constexpr uint16_t kCentreCompressedType = 0x8001;
constexpr size_t kAnswerHead = 20;

// The file request and the file answer.
constexpr size_t kFileRequestLength = 420;
constexpr size_t kFileRequestNameAt = 164;
constexpr size_t kFileRequestNameLength = 64;
constexpr size_t kFileRequestPathAt = 228;
constexpr size_t kFileRequestPathLength = 192;
constexpr size_t kFileAnswerNameAt = 160;
constexpr size_t kFileAnswerLengthAt = 416;
constexpr size_t kFileAnswerDataAt = 420;

// The code-list request: kind at +4, market type at +8, the list from +48.
constexpr size_t kCodeListKindAt = 4;
constexpr size_t kCodeListTypeAt = 8;
constexpr size_t kCodeListMarketsAt = 48;
constexpr size_t kMaxListedMarkets = 12;

std::unique_ptr<CDataCenterDlg> g_center;

void CenterWriteText(std::vector<uint8_t>& bytes, size_t offset, size_t width, const std::string& text)
{
    const std::string cut = kx::Truncate(text, width - 1);
    std::memcpy(bytes.data() + offset, cut.data(), cut.size());
}

int MarketCount()
{
    std::vector<MarketRecord*> markets;
    for (uint32_t group = 0; group <= 0xF000; group += 0x1000)
        GetMarketsOfClass(uint16_t(group), markets);
    return int(markets.size());
}

// The values of a real-time record of the futures and foreign classes: the
// prices from +32 on, then the fields of the record's head.
constexpr size_t kFuturesValueOffsets[] = {32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 12, 24, 28, 20, 16};
constexpr size_t kStockValueOffsets[] = {32, 36, 40, 44, 48, 52};

// A record's values as "%i,...;" by its market class; empty for classes
// that add nothing. False when the record is too short for them.
bool AppendRecordValues(std::string& text, const uint8_t* record, size_t available)
{
    const uint16_t marketClass = kx::ReadAt<uint16_t>(record, 0) & 0xF000;
    const size_t* begin = nullptr;
    size_t count = 0;
    if (marketClass == 0x4000 || marketClass == 0x5000) {
        begin = kFuturesValueOffsets;
        count = std::size(kFuturesValueOffsets);
    } else if (marketClass == 0x8000) {
        begin = kStockValueOffsets;
        count = std::size(kStockValueOffsets);
    }
    for (size_t i = 0; i < count; ++i) {
        if (begin[i] + sizeof(int32_t) > available)
            return false;
        text += kx::Format("%i%c", kx::ReadAt<int32_t>(record, begin[i]), i + 1 == count ? ';' : ',');
    }
    return true;
}

// The text of the records of a real-time answer, the count checked against
// the bytes; stops at a record no class gives a length.
std::string RealtimeText(const uint8_t* packet, size_t length, int count)
{
    const StockCode headerCode = kx::ReadAt<StockCode>(packet, offsetof(PacketHeader, code));
    std::string text;
    size_t offset = kAnswerHead;
    for (int i = 0; i < count && offset + sizeof(StockCode) <= length; ++i) {
        const StockCode code = kx::ReadAt<StockCode>(packet, offset);
        int step = GetRealTimeDataLength(&code, 32);
        if (step == 0)
            step = GetRealTimeDataLength(&headerCode, 32);
        if (step == 0 || offset + size_t(step) > length)
            break;
        std::string record = kx::Format("%u,%s,", unsigned(code.marketType), code.GetCodeString().c_str());
        if (!AppendRecordValues(record, packet + offset, size_t(step)))
            break;
        text += record;
        offset += size_t(step);
    }
    return text;
}

CodeListRequest ReadCodeListRequest(uint32_t block)
{
    CodeListRequest request;
    std::vector<uint8_t> bytes;
    const size_t full = kCodeListMarketsAt + kMaxListedMarkets * sizeof(uint16_t);
    if (!CopyHostBytes(block, full, bytes) && !CopyHostBytes(block, kCodeListTypeAt + sizeof(uint16_t), bytes))
        return request;
    request.kind = kx::ReadAt<int32_t>(bytes.data(), kCodeListKindAt);
    request.marketType = kx::ReadAt<uint16_t>(bytes.data(), kCodeListTypeAt);
    for (size_t i = 0; bytes.size() >= full && i < kMaxListedMarkets; ++i) {
        const uint16_t type = kx::ReadAt<uint16_t>(bytes.data(), kCodeListMarketsAt + i * sizeof(uint16_t));
        if (type == 0)
            break;
        request.markets.push_back(type);
    }
    return request;
}

bool IsCombinedExchangeType(uint16_t type) { return (type & 0x40) && !(type >= 0x5110 && type <= 0x51B0); }

void CollectMarket(uint16_t type, std::vector<const StockCodeInfo*>& list, std::string& status)
{
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfo(uint16_t(type & 0xFFF0));
    if (!market) {
        status = kx::Format("没有市场:%i,%i", int(type), MarketCount());
        return;
    }
    if (market->stocks.empty()) {
        status = "市场为NULL";
        return;
    }
    const int first = GetSubMarketFirstStock(type);
    if (first < 0) {
        status = "开始无";
        return;
    }
    const int count = GetSubMarketStockCount(type);
    for (int i = first; i < first + count; ++i)
        if (i < int(market->stocks.size()) && market->stocks[size_t(i)])
            list.push_back(market->stocks[size_t(i)].get());
}

} // namespace

void CollectStocks(const CodeListRequest& request, std::vector<const StockCodeInfo*>& list, std::string& status)
{
    const int kind = request.kind & 0xF00;
    if (kind == 0x200 || kind == 0x300)
        return;
    if (kind == 0x100 && !request.markets.empty()) {
        for (uint16_t type : request.markets)
            CollectStocks(CodeListRequest{0, type, {}}, list, status);
        return;
    }
    if (kind == 0x100 && IsCombinedExchangeType(request.marketType)) {
        const uint16_t number = uint16_t(GetSubMarketNo(request.marketType));
        CollectStocks(CodeListRequest{0x100, uint16_t(0x1100 | number), {}}, list, status);
        CollectStocks(CodeListRequest{0x100, uint16_t(0x1200 | number), {}}, list, status);
        return;
    }
    CollectMarket(kind == 0x700 ? uint16_t(0xFFFF) : request.marketType, list, status);
}

IMPLEMENT_DYNAMIC(CDataCenterDlg, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CDataCenterDlg, CQuorBaseDialog)
    ON_WM_TIMER()
    ON_COMMAND(kCenterIdConnect, &CDataCenterDlg::OnConnect)
    ON_REGISTERED_MESSAGE(g_centerMessage, &CDataCenterDlg::OnCommData)
END_MESSAGE_MAP()

CDataCenterDlg::CDataCenterDlg(CWnd* parent)
    : CQuorBaseDialog(kIdDialogDataCenter, parent), m_manager(std::make_unique<CCommDataManager>())
{
    CommletResourceScope resources;
    // Shown and active: here a minimised window has nowhere to be seen.
    if (Create(kIdDialogDataCenter, parent))
        AnimateShowWindow(SW_SHOW);
}

CDataCenterDlg::~CDataCenterDlg()
{
    ShutDown();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDataCenterDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_settingsPath = GetSysPath(SysPathSetting) + "DataInterface.ini";
    m_exchangePath = GetAppPath() + "init.dat";
    m_login = ExplicitLogin{};
    const std::string address = ReadSetting(kSettingsSection, "地址", "127.0.0.1");
    SetRecordText(m_login.address, kx::Truncate(address, 127));
    SetDlgItemText(kCenterIdAddress, RecordText(m_login.address).c_str());
    const std::string port = ReadSetting(kSettingsSection, "端口", "8001");
    m_login.port = uint16_t(atoi(port.c_str()));
    SetDlgItemText(kCenterIdPort, port.c_str());
    SetCommExportsOverride(&LibraryCommExports());
    m_manager->OpenMarketConnections(m_hWnd, true, false, false, false, false, false, false, nullptr);
    SetCommExportsOverride(nullptr);
    WriteSetting(kMessageSection, "窗口句柄", kx::Format("%i", int(m_hWnd.id)));
    WriteSetting(kMessageSection, "消息ID", kx::Format("%i", int(g_centerMessage)));
    SetTimer(ConnectTimerId(), kConnectDelayMs, nullptr);
    return TRUE;
}

std::string CDataCenterDlg::ReadSetting(const char* section, const char* key, const char* defaultValue) const
{
    std::vector<char> buffer(256);
    for (;;) {
        const DWORD got = GetPrivateProfileString(section, key, defaultValue, buffer.data(), DWORD(buffer.size()),
                                                  m_settingsPath.c_str());
        if (got + 1 < buffer.size())
            return std::string(buffer.data(), got);
        buffer.resize(buffer.size() * 2);
    }
}

void CDataCenterDlg::WriteSetting(const char* section, const char* key, const std::string& value) const
{
    WritePrivateProfileString(section, key, value.c_str(), m_settingsPath.c_str());
}

void CDataCenterDlg::OnTimer(UINT_PTR id)
{
    if (id != ConnectTimerId()) {
        CQuorBaseDialog::OnTimer(id);
        return;
    }
    KillTimer(id);
    if (!m_connectRequested)
        OnConnect();
}

void CDataCenterDlg::OnConnect()
{
    m_connectRequested = 1;
    m_manager->ChangeServer(-1, nullptr);
    std::string address;
    GetDlgItem(kCenterIdAddress)->GetWindowText(address);
    SetRecordText(m_login.address, kx::Truncate(address, 127));
    WriteSetting(kSettingsSection, "地址", RecordText(m_login.address));
    std::string port;
    GetDlgItem(kCenterIdPort)->GetWindowText(port);
    m_login.port = uint16_t(atoi(port.c_str()));
    WriteSetting(kSettingsSection, "端口", kx::Format("%i", int(m_login.port)));
    m_manager->ConnectMarket(kQuoteKey, &m_login, kCenterConnectFlags);
    SetStatus("连接");
}

void CDataCenterDlg::SetStatus(const std::string& text) { SetDlgItemText(kCenterIdStatus, text.c_str()); }

std::string CDataCenterDlg::StatusText() const
{
    std::string text;
    GetDlgItem(kCenterIdStatus)->GetWindowText(text);
    return text;
}

CCommConnection* CDataCenterDlg::QuoteConnection() const { return m_manager->GetConnection(kQuoteKey); }

LRESULT CDataCenterDlg::OnCommData(WPARAM wParam, LPARAM lParam)
{
    if (!lParam)
        return 0;
    if (wParam == g_centerMessage) {
        OnRequest(*reinterpret_cast<const CenterRequest*>(lParam));
        return 0;
    }
    if (wParam != 0)
        return 0;
    return OnCommNotify(*reinterpret_cast<const CommNotify*>(lParam));
}

LRESULT CDataCenterDlg::OnCommNotify(const CommNotify& notify)
{
    switch (notify.kind) {
    case kNotifyConnectStarted: SetStatus("正在尝试连接..."); return 0;
    case kNotifyLoginRefused: {
        const char* text = notify.size >= 24 ? static_cast<const char*>(notify.text) : nullptr;
        SetStatus(text && *text ? std::string("服务器无权访问，原因：") + text : kNoServerText);
        return 0;
    }
    case kNotifyLoginAccepted: SendInitRequest(); return 1;
    case kNotifyReceived:
        if (notify.size >= 36 && notify.event == 4 && notify.data && notify.currentLength > 0)
            OnAnswer(static_cast<const uint8_t*>(notify.data), size_t(notify.currentLength));
        return 0;
    default: return 0;
    }
}

void CDataCenterDlg::SendInitRequest()
{
    std::vector<MarketRecord*> markets;
    {
        auto lock = LockStockTables();
        for (uint32_t group = 0; group <= 0xF000; group += 0x1000)
            GetMarketsOfClass(uint16_t(group), markets);
    }
    std::vector<const MarketRecord*> counted;
    for (const MarketRecord* market : markets)
        if (market->date != 0 && market->groupKey != 0x1400 && market->groupKey != 0xF000)
            counted.push_back(market);
    std::vector<uint8_t> packet(36 + 8 * counted.size());
    kx::WriteAt<uint16_t>(packet, 0, kInitType);
    kx::WriteAt<uint16_t>(packet, 16, uint16_t(counted.size() + 2));
    size_t listed = 0;
    for (const MarketRecord* market : counted) {
        if ((market->marketType & 0xF000) != 0x1000)
            continue;
        const size_t at = 24 + 8 * listed++;
        // Copied out of the packed record before they are written.
        kx::WriteAt<uint16_t>(packet, at, uint16_t(market->marketType));
        kx::WriteAt<uint32_t>(packet, at + 4, uint32_t(market->checkValue));
    }
    kx::WriteAt<uint16_t>(packet, 20, uint16_t(listed));
    if (CCommConnection* connection = QuoteConnection())
        connection->SendData(packet.data(), int(packet.size()));
}

void CDataCenterDlg::OnAnswer(const uint8_t* packet, size_t length)
{
    std::vector<uint8_t> expanded;
    if (length >= sizeof(PacketHeader) && kx::ReadAt<uint16_t>(packet, 0) == kCentreCompressedType &&
        ExpandCompressedPacket(packet, length, expanded)) {
        packet = expanded.data();
        length = expanded.size();
    }
    if (length < sizeof(PacketHeader))
        return;
    switch (kx::ReadAt<uint16_t>(packet, 0)) {
    case kInitType: ApplyInitAnswer(packet, length); break;
    case kQuoteType:
    case kCentreCommonPushType:
        SetStatus("收到实时数据");
        ForwardRealtime(packet, length);
        break;
    case kFileType: StoreFile(packet, length); break;
    default: break;
    }
}

// Each market block is checked against the answer before it is applied; a
// block that does not fit or cannot be applied ends the walk.
void CDataCenterDlg::ApplyInitAnswer(const uint8_t* packet, size_t length)
{
    if (length > kAnswerHead) {
        const int blocks = kx::ReadAt<int16_t>(packet, 16);
        size_t offset = kAnswerHead;
        for (int i = 0; i < blocks; ++i) {
            if (offset + MarketBlockLength(0, 0) > length)
                break;
            const auto head = kx::ReadAt<MarketBlockHead>(packet, offset);
            if (head.subMarketCount < 0)
                break;
            const size_t countAt = offset + sizeof(MarketBlockHead) + sizeof(SubMarketInfo) * size_t(head.subMarketCount);
            if (countAt + sizeof(int16_t) > length)
                break;
            const int16_t stocks = kx::ReadAt<int16_t>(packet, countAt);
            const size_t blockLength = MarketBlockLength(size_t(head.subMarketCount), size_t(std::max<int16_t>(stocks, 0)));
            if (stocks < 0 || offset + blockLength > length ||
                !ApplyMarketBlock(packet + offset, stocks, nullptr, nullptr, true))
                break;
            offset += blockLength;
        }
    }
    SetStatus("收到初始化数据-连接成功");
}

void CDataCenterDlg::ForwardRealtime(const uint8_t* packet, size_t length)
{
    const int count = length >= kAnswerHead ? kx::ReadAt<int16_t>(packet, 16) : 0;
    if (count <= 0) {
        SetStatus("收到实时数据-error");
        return;
    }
    if (!kx::ReplaceFileAtomically(m_exchangePath, RealtimeText(packet, length, count), false)) {
        SetStatus(kFileFailedText);
        return;
    }
    SetStatus(kx::Format("窗口数：%i", int(m_windows.size())));
    TellWindows(kCenterQuotes, true);
    kx::DeleteFilePath(m_exchangePath);
}

void CDataCenterDlg::TellWindows(uint32_t event, bool send)
{
    // A copy: a window may unregister while it is told.
    const std::vector<HWND> windows = m_windows;
    for (HWND window : windows) {
        if (!IsWindow(window)) {
            SetStatus("不是有效窗口");
            continue;
        }
        SetStatus("转发数据");
        const LPARAM self = LPARAM(window.id);
        if (send)
            ::SendMessage(window, g_centerMessage, event, self);
        else
            ::PostMessage(window, g_centerMessage, event, self);
    }
}

// The file keeps only its base name, so an answer cannot write outside LMEDATA.
void CDataCenterDlg::StoreFile(const uint8_t* packet, size_t length)
{
    if (length < kFileAnswerDataAt)
        return;
    const auto* nameStart = reinterpret_cast<const char*>(packet + kFileAnswerNameAt);
    const std::string name = kx::FileNameOf(std::string(nameStart, strnlen(nameStart, kFileAnswerLengthAt - kFileAnswerNameAt)));
    const int32_t dataLength = kx::ReadAt<int32_t>(packet, kFileAnswerLengthAt);
    if (name.empty() || name == "." || name == ".." || dataLength < 0 ||
        kFileAnswerDataAt + size_t(dataLength) > length)
        return;
    const std::string folder = GetAppPath() + "LMEDATA\\";
    kx::CreateFolderChain(folder);
    const std::string_view data(reinterpret_cast<const char*>(packet + kFileAnswerDataAt), size_t(dataLength));
    if (!kx::ReplaceFileAtomically(folder + name, data, false)) {
        SetStatus(kFileFailedText);
        return;
    }
    TellWindows(kCenterFile, false);
}

void CDataCenterDlg::OnRequest(const CenterRequest& request)
{
    const HWND window(request.window);
    switch (request.type) {
    case kCenterQuotes: RequestQuotes(request); break;
    case kCenterCodeList: ListCodes(request); break;
    case kCenterRegister:
        if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
            m_windows.push_back(window);
        break;
    case kCenterUnregister: std::erase(m_windows, window); break;
    case kCenterFile: RequestFile(request); break;
    default: break;
    }
}

void CDataCenterDlg::RequestQuotes(const CenterRequest& request)
{
    CCommConnection* connection = QuoteConnection();
    if (request.count <= 0 || request.count > kMaxRequestCodes || !request.data || !connection)
        return;
    std::vector<uint8_t> bytes;
    if (!CopyHostBytes(request.data, sizeof(StockCode) * size_t(request.count), bytes))
        return;
    const auto* codes = reinterpret_cast<const StockCode*>(bytes.data());
    for (int i = 0; i < request.count; ++i)
        SetStatus(kx::Format("%i,%s", int(codes[i].marketType), codes[i].GetCodeString().c_str()));
    FlatRequest flat{kQuoteType, bytes.data(), request.count, 0};
    uint16_t length = 0;
    const std::vector<uint8_t> packet = BuildQuoteRequest(&flat, length);
    if (packet.empty() || length == 0)
        return;
    connection->SendData(packet.data(), int(length));
    SetStatus("发送请求数据");
}

void CDataCenterDlg::ListCodes(const CenterRequest& request)
{
    if (!request.data || request.count <= 0)
        return;
    std::vector<const StockCodeInfo*> stocks;
    std::string reason;
    auto lock = LockStockTables();
    CollectStocks(ReadCodeListRequest(request.data), stocks, reason);
    std::erase_if(stocks, [](const StockCodeInfo* stock) {
        return stock->code.marketType == 0 || stock->code.GetCodeString().empty();
    });
    if (stocks.empty()) {
        SetStatus(reason.empty() ? "没有数据" : reason);
        return;
    }
    std::string text;
    for (const StockCodeInfo* stock : stocks)
        text += kx::Format("%i,%s,%s,%i,%i;", int(stock->code.marketType), stock->code.GetCodeString().c_str(),
                           RecordText(stock->pinyin).c_str(), stock->prevClose, stock->extra);
    lock.unlock();
    if (!kx::ReplaceFileAtomically(m_exchangePath, text, false))
        return;
    const HWND window(request.window);
    if (IsWindow(window))
        ::SendMessage(window, g_centerMessage, kCenterCodeList, LPARAM(window.id));
    SetStatus("返回OK");
    kx::DeleteFilePath(m_exchangePath);
}

void CDataCenterDlg::RequestFile(const CenterRequest& request)
{
    std::vector<uint8_t> bytes;
    if (!request.data || request.count <= 0 || !CopyHostBytes(request.data, size_t(request.count), bytes))
        return;
    const std::string name(reinterpret_cast<const char*>(bytes.data()), strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::string folder = ReadSetting(kSettingsSection, "LME路径", "");
    SetStatus(folder);
    CCommConnection* connection = QuoteConnection();
    if (!connection)
        return;
    std::vector<uint8_t> packet(kFileRequestLength);
    kx::WriteAt<uint16_t>(packet, 0, kFileType);
    packet[2] = 1;
    packet[3] = uint8_t(kQuoteKey << 2);
    kx::WriteAt<uint32_t>(packet, 4, m_hWnd.id);
    kx::WriteAt<uint16_t>(packet, 16, 50);
    CenterWriteText(packet, kFileRequestNameAt, kFileRequestNameLength, name);
    CenterWriteText(packet, kFileRequestPathAt, kFileRequestPathLength, folder + name);
    connection->SendData(packet.data(), int(packet.size()));
    SetStatus("发送请求数据");
}

void CDataCenterDlg::ShutDown()
{
    m_manager->SetTimersEnabled(false);
    m_windows.clear();
    m_manager->ChangeServer(-1, nullptr);
    m_manager->DeleteRetired();
    for (uint32_t handle : CommManager().GetHandleList())
        CommManager().DeleteSession(handle);
}

CDataCenterDlg* DataCenter() { return g_center.get(); }

int XKxInterFace(uint32_t type, uint32_t data, int32_t count, uint32_t window)
{
    if (type == kCenterShutDown) {
        // The window left behind would keep its timers and connection: it goes too.
        g_center.reset();
        return 0;
    }
    if (!g_center) {
        g_center = std::make_unique<CDataCenterDlg>(nullptr);
        if (!g_center->m_hWnd) {
            g_center.reset();
            return 0;
        }
    }
    CenterRequest request{type, data, count, window};
    return int(g_center->SendMessage(g_centerMessage, g_centerMessage, reinterpret_cast<LPARAM>(&request)));
}

} // namespace commlet
