// The data-processing centre against a loopback quote server: its settings,
// the initialisation answer, real-time and code-list exchange files, data
// files and shut-down, seen by a registered window.
#include "DialogTestSupport.h"

#include "DataCenterDlg.h"

#include <CompressedPacket.h>
#include <MarketRecords.h>
#include <QuoteServer.h>
#include <StockManager.h>

#include <commlet/Commlet.h>

#include <kxplat/GlobalMemory.h>

#include <chrono>
#include <cstring>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using commlet::CDataCenterDlg;
using commlet::DataCenter;
using commlet::XKxInterFace;

const UINT g_message = RegisterWindowMessage(kCommDataMessageName);

template <class T>
void Put(std::string& bytes, size_t offset, T value)
{
    if (bytes.size() < offset + sizeof value)
        bytes.resize(offset + sizeof value);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

std::string Answer(uint16_t type, int16_t count)
{
    std::string packet(20, '\0');
    Put<uint16_t>(packet, 0, type);
    Put<int16_t>(packet, 16, count);
    return packet;
}

// A market block: one sub-market holding the codes.
std::string MarketBlock(uint16_t group, const std::vector<const char*>& codes)
{
    std::string block(MarketBlockLength(1, codes.size()), '\0');
    MarketBlockHead head{};
    std::strcpy(head.name, "测试市场");
    head.marketType = group;
    head.subMarketCount = 1;
    head.date = 20261217;
    std::memcpy(block.data(), &head, sizeof head);
    SubMarketInfo sub{};
    std::strcpy(sub.name, "合约");
    sub.marketType = uint16_t(group | 1);
    sub.stockCount = int16_t(codes.size());
    std::memcpy(block.data() + sizeof head, &sub, sizeof sub);
    Put<int16_t>(block, sizeof head + sizeof sub, int16_t(codes.size()));
    for (size_t i = 0; i < codes.size(); ++i) {
        InitStockRecord stock{};
        std::strcpy(stock.name, codes[i]);
        stock.code.marketType = uint16_t(group | 1);
        std::memcpy(stock.code.code, codes[i], std::strlen(codes[i]));
        stock.prevClose = 1000 + int32_t(i);
        std::memcpy(block.data() + sizeof head + sizeof sub + 4 + sizeof stock * i, &stock, sizeof stock);
    }
    return block;
}

// Real-time records: the code, then the values 1, 2, 3, ... in every int32
// of the rest of the record.
std::string RealtimeRecords(uint16_t type, const std::vector<const char*>& codes, size_t recordLength)
{
    std::string packet = Answer(0x0201, int16_t(codes.size()));
    for (const char* code : codes) {
        std::string record(recordLength, '\0');
        Put<uint16_t>(record, 0, type);
        std::memcpy(record.data() + 2, code, std::strlen(code));
        for (size_t at = 8, value = 1; at + 4 <= recordLength; at += 4, ++value)
            Put<int32_t>(record, at, int32_t(value));
        packet += record;
    }
    return packet;
}

std::string FileAnswer(const char* name, std::string_view data)
{
    std::string packet(420, '\0');
    Put<uint16_t>(packet, 0, 0x0503);
    std::memcpy(packet.data() + 160, name, std::strlen(name));
    Put<int32_t>(packet, 416, int32_t(data.size()));
    return packet + std::string(data);
}

// A registered window: what init.dat held when it was told, and the events.
class Receiver : public CWnd {
public:
    Receiver() { CreateMessageWindow(); }
    ~Receiver() override { DestroyWindow(); }
    uint32_t Id() const { return m_hWnd.id; }

    std::vector<std::pair<WPARAM, std::string>> told;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != g_message)
            return CWnd::WindowProc(message, wParam, lParam);
        std::string contents;
        kx::ReadWholeFile(GetAppPath() + "init.dat", contents);
        told.emplace_back(wParam, contents);
        EXPECT_EQ(uint32_t(lParam), Id());
        return 0;
    }
};

class HostBlock {
public:
    explicit HostBlock(std::string_view bytes) : m_block(GlobalAlloc(GPTR, bytes.size()))
    {
        std::memcpy(GlobalLock(m_block), bytes.data(), bytes.size());
        GlobalUnlock(m_block);
    }
    ~HostBlock() { GlobalFree(m_block); }
    uint32_t Id() const { return m_block.id; }

private:
    HGLOBAL m_block;
};

class DataCenterTest : public dialogtest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        XKxInterFace(commlet::kCenterShutDown, 0, 0, 0);
        kx::DeleteFilePath(IniFile());
    }
    void TearDown() override { XKxInterFace(commlet::kCenterShutDown, 0, 0, 0); }

    static std::string IniFile() { return dialogtest::SettingFile("DataInterface.ini"); }
    static std::string Setting(const char* section, const char* key)
    {
        char value[64] = "missing";
        GetPrivateProfileString(section, key, "missing", value, sizeof value, IniFile().c_str());
        return value;
    }
    // Registers the receiver and connects as the 2-second timer would.
    void Start(uint16_t port)
    {
        WritePrivateProfileString("通讯设置", "端口", std::to_string(port).c_str(), IniFile().c_str());
        XKxInterFace(commlet::kCenterRegister, 0, 0, receiver.Id());
        ASSERT_NE(DataCenter(), nullptr);
        DataCenter()->SendMessage(WM_TIMER, DataCenter()->ConnectTimerId());
    }
    bool WaitForStatus(const std::string& text)
    {
        return KxPumpMessagesUntil([&] { return DataCenter() && DataCenter()->StatusText() == text; }, 5000);
    }
    bool WaitForTold(size_t count)
    {
        return KxPumpMessagesUntil([&] { return receiver.told.size() >= count; }, 5000);
    }
    int CodeList(int32_t kind, uint16_t type, std::vector<uint16_t> markets = {})
    {
        std::string request(72, '\0');
        Put<int32_t>(request, 4, kind);
        Put<uint16_t>(request, 8, type);
        for (size_t i = 0; i < markets.size(); ++i)
            Put<uint16_t>(request, 48 + 2 * i, markets[i]);
        HostBlock block(request);
        return XKxInterFace(commlet::kCenterCodeList, block.Id(), 1, receiver.Id());
    }

    Receiver receiver;
};

TEST_F(DataCenterTest, WithoutItsFileTheCentreUsesTheDefaultServerAndWritesItBack)
{
    XKxInterFace(commlet::kCenterRegister, 0, 0, receiver.Id());
    ASSERT_NE(DataCenter(), nullptr);
    EXPECT_EQ(Setting("通讯消息", "窗口句柄"), std::to_string(DataCenter()->m_hWnd.id));
    EXPECT_EQ(Setting("通讯消息", "消息ID"), std::to_string(g_message));
    EXPECT_EQ(Setting("通讯设置", "地址"), "missing") << "nothing is written before the connect";
    DataCenter()->SendMessage(WM_TIMER, DataCenter()->ConnectTimerId());
    EXPECT_EQ(Setting("通讯设置", "地址"), "127.0.0.1");
    EXPECT_EQ(Setting("通讯设置", "端口"), "8001");
    DataCenter()->ShowWindow(SW_SHOWNORMAL);
    dialogtest::SavePicture(DataCenter()->m_hWnd, "data-center.png");
}

TEST_F(DataCenterTest, RegistrationKeepsOneEntryAndShutDownForgetsTheWindow)
{
    EXPECT_EQ(XKxInterFace(commlet::kCenterShutDown, 0, 0, 0), 0);
    EXPECT_EQ(DataCenter(), nullptr) << "a shut-down first creates no window";
    Receiver other;
    XKxInterFace(commlet::kCenterRegister, 0, 0, receiver.Id());
    XKxInterFace(commlet::kCenterRegister, 0, 0, receiver.Id());
    EXPECT_EQ(DataCenter()->RegisteredCount(), 1u);
    XKxInterFace(commlet::kCenterUnregister, 0, 0, other.Id());
    EXPECT_EQ(DataCenter()->RegisteredCount(), 1u);
    XKxInterFace(commlet::kCenterUnregister, 0, 0, receiver.Id());
    EXPECT_EQ(DataCenter()->RegisteredCount(), 0u);
    EXPECT_EQ(XKxInterFace(commlet::kCenterShutDown, 0, 0, 0), 0);
    EXPECT_EQ(DataCenter(), nullptr);
}

// One connection per window; a new window after a shut-down connects anew.
TEST_F(DataCenterTest, ForwardsInitialisationRealtimeAndFilesFromTheServer)
{
    std::mutex lock;
    std::vector<std::string> requests;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(3s);
        c.answerLogin({});
        auto init = c.readFrame(3s);
        if (!init)
            return;
        {
            std::lock_guard guard(lock);
            requests.push_back(*init);
        }
        c.sendFrame(Answer(0x0101, 2) + MarketBlock(0x4100, {"IF01", "IF02"}) + MarketBlock(0x4200, {"CU01"}));
        while (auto request = c.readFrame(3s)) {
            std::vector<uint8_t> expanded;
            if (ExpandCompressedPacket(reinterpret_cast<const uint8_t*>(request->data()), request->size(), expanded))
                request->assign(expanded.begin(), expanded.end());
            std::lock_guard guard(lock);
            requests.push_back(*request);
            const uint16_t type = uint16_t(uint8_t((*request)[0]) | uint8_t((*request)[1]) << 8);
            if (type == 0x8FFE) {
                c.sendFrame(RealtimeRecords(0x4101, {"IF01", "IF02", "IF03"}, 136));
                c.sendFrame(RealtimeRecords(0x1101, {"600000"}, 144));
                c.sendFrame(RealtimeRecords(0x4101, {"IF01", "IF02", "IF03"}, 136), kxtest::QuoteCompressing());
                // A record of no known class after a good one, two more counted.
                std::string cut = RealtimeRecords(0x4101, {"IF01"}, 136) + std::string(136, '\0');
                Put<int16_t>(cut, 16, 3);
                c.sendFrame(cut);
            } else if (type == 0x0503) {
                c.sendFrame(FileAnswer("..\\x", "file-bytes"));
            }
        }
    });
    Start(server.port());
    ASSERT_TRUE(WaitForStatus("收到初始化数据-连接成功"));
    {
        std::lock_guard guard(lock);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].size(), 36u) << "no market of the tables had a trading date yet";
        EXPECT_EQ(requests[0].substr(0, 2), std::string("\x01\x01", 2));
    }
    ASSERT_NE(GetMarketInfo(0x4100), nullptr) << "the answer built the library's market tables";

    StockCode codes[2] = {{0x4101, {'I', 'F', '0', '1'}}, {0x4101, {'i', 'f', '0', '1'}}};
    HostBlock codeBlock(std::string_view(reinterpret_cast<const char*>(codes), sizeof codes));
    XKxInterFace(commlet::kCenterQuotes, codeBlock.Id(), 2, receiver.Id());
    ASSERT_TRUE(WaitForTold(4));
    std::string futures;
    for (int record = 0; record < 3; ++record) {
        futures += std::to_string(0x4101) + ",IF0" + std::to_string(record + 1) + ",";
        for (int value : {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 2, 5, 6, 4})
            futures += std::to_string(value) + ",";
        futures += "3;";
    }
    EXPECT_EQ(receiver.told[0], (std::pair<WPARAM, std::string>{0x100001, futures}));
    EXPECT_EQ(receiver.told[1].second, std::to_string(0x1101) + ",600000,") << "a stock record adds no values";
    EXPECT_EQ(receiver.told[2].second, futures) << "a compressed answer is forwarded unpacked";
    EXPECT_EQ(receiver.told[3].second, futures.substr(0, futures.find(';') + 1)) << "the walk ends at the unknown record";
    EXPECT_FALSE(kx::FileExists(GetAppPath() + "init.dat"));

    const std::string name = "x";
    HostBlock nameBlock(name);
    kx::DeleteFilePath(GetAppPath() + "LMEDATA\\x");
    XKxInterFace(commlet::kCenterFile, nameBlock.Id(), int32_t(name.size()), receiver.Id());
    ASSERT_TRUE(WaitForTold(5));
    EXPECT_EQ(receiver.told[4].first, WPARAM(0x100006));
    {
        std::lock_guard guard(lock);
        const std::string& request = requests.back();
        ASSERT_EQ(request.size(), 420u);
        EXPECT_EQ(request.substr(164, 2), std::string("x\0", 2));
    }
    std::string stored;
    EXPECT_TRUE(kx::ReadWholeFile(GetAppPath() + "LMEDATA\\x", stored)) << "the name keeps only its base";
    EXPECT_EQ(stored, "file-bytes");

    // The code lists come from the tables the answer built.
    receiver.told.clear();
    EXPECT_EQ(CodeList(0x100, 0, {0x4201, 0x4101, 0, 0x4201}), 0);
    ASSERT_EQ(receiver.told.size(), 1u);
    EXPECT_EQ(receiver.told[0].first, WPARAM(0x100002));
    const std::string& list = receiver.told[0].second;
    EXPECT_TRUE(list.starts_with(std::to_string(0x4201) + ",CU01,")) << list;
    EXPECT_NE(list.find(";" + std::to_string(0x4101) + ",IF01,"), std::string::npos) << list;
    EXPECT_EQ(std::count(list.begin(), list.end(), ';'), 3) << "entries after the 0 are not read";

    receiver.told.clear();
    for (int32_t kind : {0x200, 0x300}) {
        CodeList(kind, 0x4101);
        EXPECT_EQ(DataCenter()->StatusText(), "没有数据") << kind;
    }
    CodeList(0, 0x3F01);
    EXPECT_TRUE(DataCenter()->StatusText().starts_with("没有市场:16129,")) << DataCenter()->StatusText();
    EXPECT_TRUE(receiver.told.empty());

    // After a shut-down the next request makes a window that connects anew.
    XKxInterFace(commlet::kCenterShutDown, 0, 0, 0);
    Start(server.port());
    EXPECT_TRUE(WaitForStatus("收到初始化数据-连接成功"));
}

} // namespace
