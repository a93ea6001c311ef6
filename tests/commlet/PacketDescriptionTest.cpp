// The monitor's one-line packet descriptions, from byte images of packets.
#include "PacketDescription.h"

#include <CompressedPacket.h>
#include <QuoteServer.h>

#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using commlet::DescribePacket;
using commlet::PacketDirection;

// A packet of the type and size, index byte set, zero elsewhere.
std::string Packet(uint16_t type, size_t size, int8_t index = 0)
{
    std::string bytes(size, '\0');
    bytes[0] = char(type & 0xFF);
    bytes[1] = char(type >> 8);
    if (size > 2)
        bytes[2] = char(index);
    return bytes;
}

void Put32(std::string& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
void Put16(std::string& bytes, size_t at, int16_t value) { std::memcpy(bytes.data() + at, &value, 2); }

std::string Describe(std::string& bytes, PacketDirection direction = PacketDirection::Request, HWND owner = HWND())
{
    return DescribePacket(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), owner, direction);
}

// A combined request of the sub-packets.
std::string Combined(const std::vector<std::string>& subs)
{
    std::string bytes = Packet(0x8FFE, 18);
    Put16(bytes, 16, int16_t(subs.size()));
    for (const std::string& sub : subs)
        bytes += kxtest::QuoteUInt16(uint16_t(sub.size()));
    for (const std::string& sub : subs)
        bytes += sub;
    return bytes;
}

class OwnerWindow : public CWnd {
public:
    OwnerWindow() { CreateMessageWindow(); }
    ~OwnerWindow() override { DestroyWindow(); }
};

TEST(PacketDescriptionTest, TypesAreNamedFromTheTable)
{
    const struct {
        uint16_t type;
        int8_t index;
        const char* text;
    } cases[] = {
        {0x0201, 3, "(3)(0x201) \"行情报价表:1-6Tesselar操作键\""},
        {0x0B01, -1, "(-1)(0xB01) \"增量的财务报表数据\""},
        {0x0104, 0, "(0)(0x104) \"紧急公告(主推)\t\""},
        {0x0777, 0, "(0)(0x777) \"未知\""},
        {0x0905, 0, "通讯测试数据包"},
    };
    for (const auto& c : cases) {
        std::string packet = Packet(c.type, 16, c.index);
        EXPECT_EQ(Describe(packet), c.text) << std::hex << c.type;
    }
    std::string config = Packet(0x0505, 240, 1);
    std::memcpy(config.data() + 228, "Setting.ini", 11);
    EXPECT_EQ(Describe(config), "(1)\"配置文件请求包:Setting.ini\"");
}

TEST(PacketDescriptionTest, ACombinedRequestListsItsSubRequestsInOrder)
{
    std::string bytes = Combined({Packet(0x0201, 40, 1), Packet(0x0A01, 28, 2)});
    EXPECT_EQ(Describe(bytes), "(0)\"组合请求包\" -- 子请求个数:2\r\n"
                               "\t\t\t01.(1)(0x201) \"行情报价表:1-6Tesselar操作键\"\t长度 40\r\n"
                               "\t\t\t02.(2)(0xA01) \"常用主推\"\t长度 28\r\n");
}

TEST(PacketDescriptionTest, TimingPacketsAreDecodedBeforeTheTable)
{
    std::string request = Packet(0x0904, 16) + Packet(0x0301, 20);
    Put32(request, 4, 20);
    Put32(request, 8, 1000);
    const std::string text = Describe(request);
    EXPECT_EQ(text.rfind("测试包 发送时间:1000(", 0), 0u) << text;
    EXPECT_NE(text.find("大小:20\r\n\t\t\t\t(0)(0x301) \"分时走势\""), std::string::npos) << text;
    EXPECT_EQ(text.find("测试通信包"), std::string::npos);

    std::string answer = Packet(0x0904, 32) + Packet(0x0301, 20);
    Put32(answer, 4, 20);
    Put32(answer, 20, 500);
    Put32(answer, 24, 530);
    const std::string answered = Describe(answer, PacketDirection::Answer);
    EXPECT_EQ(answered.rfind("测试包 S处理时间(30) ", 0), 0u) << answered;
    int32_t received = 0;
    std::memcpy(&received, answer.data() + 12, 4);
    EXPECT_NE(received, 0) << "the receive time is written into the answer";
}

TEST(PacketDescriptionTest, ACompressedTimingAnswerIsStampedOnlyInTheExpandedCopy)
{
    OwnerWindow owner;
    std::string inner = Packet(0x0904, 32) + Packet(0x0301, 20);
    Put32(inner, 4, 20);
    std::string compressed = kxtest::QuoteCompressed(inner);
    const std::string before = compressed;
    const std::string text = Describe(compressed, PacketDirection::Answer, owner.m_hWnd);
    EXPECT_EQ(text.rfind("(0)\"压缩数据包\"\r\n\t\t\t测试包 S处理时间", 0), 0u) << text;
    EXPECT_EQ(compressed, before);
    EXPECT_EQ(Describe(compressed, PacketDirection::Answer), "(0)\"压缩数据包\"") << "without owner it stays packed";
}

TEST(PacketDescriptionTest, MalformedPacketsGetTheirTypeLineAlone)
{
    std::string countPastEnd = Packet(0x8FFE, 20);
    Put16(countPastEnd, 16, 30);
    std::string subPastEnd = Combined({Packet(0x0201, 40)});
    Put16(subPastEnd, 18, 41);
    std::string negativeCount = Packet(0x8FFE, 20);
    Put16(negativeCount, 16, -2);
    std::string timingPastEnd = Packet(0x0904, 16) + Packet(0x0301, 4);
    Put32(timingPastEnd, 4, 400);
    std::string shortConfig = Packet(0x0505, 228);
    std::string lyingCompressed = kxtest::QuoteCompressedHead(1000, 10) + "xx";
    std::string shortCompressed = Packet(0x8001, 6);
    const struct {
        std::string* packet;
        PacketDirection direction;
        const char* text;
    } cases[] = {
        {&countPastEnd, PacketDirection::Request, "(0)(0x8FFE) \"未知\""},
        {&subPastEnd, PacketDirection::Request, "(0)(0x8FFE) \"未知\""},
        {&negativeCount, PacketDirection::Request, "(0)(0x8FFE) \"未知\""},
        {&timingPastEnd, PacketDirection::Answer, "(0)(0x904) \"测试通信包\""},
        {&timingPastEnd, PacketDirection::Request, "(0)(0x904) \"测试通信包\""},
        {&shortConfig, PacketDirection::Request, "(0)(0x505) \"配置文件笔请求\""},
        {&lyingCompressed, PacketDirection::Answer, "(0)\"压缩数据包\""},
        {&shortCompressed, PacketDirection::Answer, "(0)\"压缩数据包\""},
    };
    OwnerWindow owner;
    for (const auto& c : cases)
        EXPECT_EQ(DescribePacket(reinterpret_cast<uint8_t*>(c.packet->data()), c.packet->size(), owner.m_hWnd,
                                 c.direction),
                  c.text);
    uint8_t two[2] = {0x01, 0x02};
    EXPECT_EQ(DescribePacket(two, 2, owner.m_hWnd, PacketDirection::Answer), "(0)(0x201) \"行情报价表:1-6Tesselar操作键\"");
}

} // namespace
