#include "PacketDescription.h"

#include <CompressedPacket.h>

#include <kxplat/Text.h>
#include <kxplat/Time.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace commlet {

namespace {

struct PacketTypeEntry {
    uint16_t type;
    const char* name;
};

constexpr PacketTypeEntry kPacketTypes[] = {
    {0x0000, "维持连接请求包"},
    {0x0101, "客户端数据所有初始化"},
    {0x0102, "客户端登录"},
    {0x0103, "主站信息"},
    {0x0104, "紧急公告(主推)\t"},
    {0x0105, "客户端数据部分初始化"},
    {0x0107, "登陆港股服务器"},
    {0x0108, "登陆期货服务器"},
    {0x0109, "登陆外汇服务器"},
    {0x010A, "登陆外盘服务器"},
    {0x010B, "资讯客户端登录"},
    {0x0201, "行情报价表:1-6Tesselar操作键"},
    {0x0202, "强弱分析;指标排序;热门板块分析;区间分析;跑马灯股票列表数据;预警"},
    {0x0203, "排名报价表:61-66、点击列排序"},
    {0x0204, "综合排名报表:81-86"},
    {0x0205, "新综合排名报表:81-86"},
    {0x0301, "分时走势"},
    {0x0302, "走势图叠加、多股同列"},
    {0x0303, "买卖力道"},
    {0x0304, "历史回忆;多日分时;右小图下分时走势"},
    {0x0305, "TICK图"},
    {0x0400, "盘后分析"},
    {0x0401, "文件请求（盘后数据下载）"},
    {0x0402, "盘后分析"},
    {0x0501, "正序资讯索引数据"},
    {0x0502, "倒序资讯索引数据"},
    {0x0503, "资讯内容数据"},
    {0x0504, "自定义资讯请求（如菜单等）"},
    {0x0505, "配置文件笔请求"},
    {0x0601, "个股分笔、个股详细的分笔数据"},
    {0x0602, "个股买卖盘"},
    {0x0603, "指定长度的分笔请求"},
    {0x0604, "历史的分笔请求"},
    {0x0605, "大盘明细"},
    {0x0606, "右小图“值”"},
    {0x0607, "个股买卖盘(港股）"},
    {0x0608, "个股买卖盘(期货）"},
    {0x0609, "右小图“值”(港股)"},
    {0x060A, "右小图“值”(期货)"},
    {0x060B, "总持请求包"},
    {0x0702, "大盘领先指标"},
    {0x0703, "大盘走势"},
    {0x0704, "大盘走势－ADL"},
    {0x0705, "大盘走势－多空指标"},
    {0x0706, "大盘走势－买卖力道"},
    {0x0801, "最新的财务数据"},
    {0x0802, "历史财务数据"},
    {0x0803, "除权数据"},
    {0x0805, "港股经纪席位下委托情况"},
    {0x0901, "大单"},
    {0x0903, "保活通信包"},
    {0x0904, "测试通信包"},
    {0x0A01, "常用主推"},
    {0x0A02, "精简主推"},
    {0x0A03, "请求主推"},
    {0x0A05, "经纪主推"},
    {0x0A06, "港股分笔主推"},
    {0x0A08, "实时解盘主推"},
    {0x0B01, "增量的财务报表数据"},
};
static_assert(std::size(kPacketTypes) == 59);

constexpr uint16_t kDescribedCompressedType = 0x8001;
constexpr uint16_t kDescribedCombinedType = 0x8FFE;
constexpr uint16_t kDescribedConfigFileType = 0x0505;
constexpr uint16_t kDescribedKeepAliveType = 0x0905;
constexpr uint16_t kDescribedTimingType = 0x0904;
constexpr size_t kDescribedConfigFileNameAt = 228;
constexpr size_t kDescribedCombinedCountAt = 16;
constexpr size_t kDescribedCombinedLengthsAt = 18;
constexpr size_t kDescribedTimingRequestHead = 16;
constexpr size_t kDescribedTimingAnswerHead = 32;

int32_t ReadInt32(const uint8_t* at)
{
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

int16_t ReadInt16(const uint8_t* at)
{
    int16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

uint16_t TypeOf(const uint8_t* packet) { return uint16_t(packet[0] | packet[1] << 8); }

int IndexOf(const uint8_t* packet, size_t length) { return length > 2 ? int(int8_t(packet[2])) : 0; }

// "(index)(0xTYPE) "name"": the line of every packet, and all a malformed one gets.
std::string TypeLine(const uint8_t* packet, size_t length)
{
    const uint16_t type = TypeOf(packet);
    const char* name = PacketTypeName(type);
    return kx::Format("(%d)(0x%X) \"%s\"", IndexOf(packet, length), type, name ? name : "未知");
}

std::string DescribeCompressed(const uint8_t* packet, size_t length, HWND owner, PacketDirection direction)
{
    const std::string head = kx::Format("(%d)\"压缩数据包\"", IndexOf(packet, length));
    std::vector<uint8_t> expanded;
    if (!IsWindow(owner) || !ExpandCompressedPacket(packet, length, expanded) || expanded.size() < 2)
        return head;
    return head + "\r\n\t\t\t" + DescribePacket(expanded.data(), expanded.size(), owner, direction);
}

std::string DescribeCombined(uint8_t* packet, size_t length, HWND owner, PacketDirection direction)
{
    if (length < kDescribedCombinedLengthsAt)
        return TypeLine(packet, length);
    const int count = ReadInt16(packet + kDescribedCombinedCountAt);
    const size_t bodyAt = kDescribedCombinedLengthsAt + 2 * size_t(std::max(count, 0));
    if (count < 0 || bodyAt > length)
        return TypeLine(packet, length);
    // Every sub-request must lie inside the packet before any is described.
    size_t at = bodyAt;
    for (int i = 0; i < count; ++i) {
        const int sub = ReadInt16(packet + kDescribedCombinedLengthsAt + 2 * size_t(i));
        if (sub < 2 || size_t(sub) > length - at)
            return TypeLine(packet, length);
        at += size_t(sub);
    }
    std::string text = kx::Format("(%d)\"组合请求包\" -- 子请求个数:%d\r\n", IndexOf(packet, length), count);
    at = bodyAt;
    for (int i = 0; i < count; ++i) {
        const int sub = ReadInt16(packet + kDescribedCombinedLengthsAt + 2 * size_t(i));
        text += kx::Format("\t\t\t%02d.%s\t长度 %d\r\n", i + 1,
                           DescribePacket(packet + at, size_t(sub), owner, direction).c_str(), sub);
        at += size_t(sub);
    }
    return text;
}

std::string DescribeConfigFile(const uint8_t* packet, size_t length)
{
    if (length <= kDescribedConfigFileNameAt)
        return TypeLine(packet, length);
    const char* name = reinterpret_cast<const char*>(packet + kDescribedConfigFileNameAt);
    return kx::Format("(%d)\"配置文件请求包:%s\"", IndexOf(packet, length),
                      std::string(name, strnlen(name, length - kDescribedConfigFileNameAt)).c_str());
}

std::string DescribeTimingRequest(uint8_t* packet, size_t length, HWND owner)
{
    if (length < kDescribedTimingRequestHead)
        return TypeLine(packet, length);
    const int32_t wrapped = ReadInt32(packet + 4);
    const int32_t sent = ReadInt32(packet + 8);
    if (wrapped < 0 || size_t(wrapped) > length - kDescribedTimingRequestHead)
        return TypeLine(packet, length);
    const int32_t now = int32_t(GetTickCount());
    std::string text = kx::Format("测试包 发送时间:%d(%d) 大小:%d\r\n\t\t\t\t", sent, now - sent, wrapped);
    if (wrapped >= 2)
        text += DescribePacket(packet + kDescribedTimingRequestHead, size_t(wrapped), owner, PacketDirection::Request);
    return text;
}

std::string DescribeTimingAnswer(uint8_t* packet, size_t length, HWND owner)
{
    if (length < kDescribedTimingAnswerHead)
        return TypeLine(packet, length);
    const int32_t wrapped = ReadInt32(packet + 4);
    if (size_t(std::max(wrapped, 0)) > length - kDescribedTimingAnswerHead)
        return TypeLine(packet, length);
    const int32_t now = int32_t(GetTickCount());
    std::memcpy(packet + 12, &now, sizeof now);
    const int32_t sent = ReadInt32(packet + 8);
    const int32_t start = ReadInt32(packet + 20);
    const int32_t end = ReadInt32(packet + 24);
    const int32_t processing = end - start;
    std::string text =
        kx::Format("测试包 S处理时间(%d) N传输延时(%d) C发送时间(%d) C接收时间(%d) S开始处理(%d) S处理完成(%d)\r\n\t\t\t\t",
                   processing, (now - sent) - processing, sent, now, start, end);
    if (wrapped >= 2)
        text += DescribePacket(packet + kDescribedTimingAnswerHead, size_t(wrapped), owner, PacketDirection::Answer);
    return text;
}

} // namespace

const char* PacketTypeName(uint16_t type)
{
    const auto* found = std::find_if(std::begin(kPacketTypes), std::end(kPacketTypes),
                                     [type](const PacketTypeEntry& entry) { return entry.type == type; });
    return found == std::end(kPacketTypes) ? nullptr : found->name;
}

std::string DescribePacket(uint8_t* packet, size_t length, HWND owner, PacketDirection direction)
{
    if (!packet || length < 2)
        return {};
    switch (TypeOf(packet)) {
    case kDescribedCompressedType:
        return DescribeCompressed(packet, length, owner, direction);
    case kDescribedCombinedType:
        return DescribeCombined(packet, length, owner, direction);
    case kDescribedConfigFileType:
        return DescribeConfigFile(packet, length);
    case kDescribedKeepAliveType:
        return "通讯测试数据包";
    case kDescribedTimingType:
        return direction == PacketDirection::Request ? DescribeTimingRequest(packet, length, owner)
                                                     : DescribeTimingAnswer(packet, length, owner);
    default:
        return TypeLine(packet, length);
    }
}

} // namespace commlet
