// The wire protocol of a connection: frames, compression, keep-alive, the
// login packets and the login answer, and the frame reader.
#include "ExSession.h"

#include "CommletApp.h"
#include "DataSocket.h"
#include "HostMemory.h"
#include "LibraryTime.h"
#include "LoginPassword.h"
#include "PacketCompression.h"
#include "WireRecords.h"

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace commlet {

namespace {

constexpr int kReadLimit = 102400;
constexpr uint64_t kHeartbeatSilenceMs = 50000;
constexpr size_t kLoginAnswerMinimum = 25;
constexpr const char* kBadLoginAnswer = "发现错误的登录应答信息";

template <class T>
void Append(std::vector<uint8_t>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

template <size_t N>
void CopyField(char (&field)[N], std::string_view text)
{
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

// A NUL-ended text inside a packet, never read past its end.
std::string TextAt(const uint8_t* bytes, size_t length, size_t offset)
{
    if (offset >= length)
        return {};
    const char* text = reinterpret_cast<const char*>(bytes + offset);
    return std::string(text, strnlen(text, length - offset));
}

} // namespace

// ---------------------------------------------------------------- sending

int CExSession::WritePacket(const void* data, int length, int sendKind)
{
    if (!data && length == -1)
        return WriteProbe();
    return QueuePacket(data, length, sendKind, TraceContent::Packet);
}

int CExSession::WriteProbe()
{
    {
        std::lock_guard lock(m_queueLock);
        if (!m_queue.empty())
            return 1;
    }
    KeepAlivePacket probe{0, 0};
    if (m_heartbeat) {
        const uint64_t now = SteadyNowMs();
        if (!m_lastDataMs)
            m_lastDataMs = now;
        if (now - *m_lastDataMs > kHeartbeatSilenceMs)
            return 0;
        probe = KeepAlivePacket{kKeepAliveType, 0xFFFF};
    }
    QueuePacket(&probe, sizeof probe, kSendNormal, TraceContent::Packet);
    return 1;
}

int CExSession::QueuePacket(const void* data, int length, int sendKind, TraceContent trace)
{
    if (!data || length <= 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (IsTunnel())
        return QueueTunnelRequest(bytes, length, trace);
    if (m_proxy || sendKind == kSendUnframed || HasFlag(kFlagRaw)) {
        Enqueue(std::vector<uint8_t>(bytes, bytes + length), false, trace);
        return 1;
    }
    std::vector<uint8_t> compressed;
    if (!HasFlag(kFlagNeverCompress) && length > kCompressAbove)
        compressed = CompressPacket(bytes, static_cast<size_t>(length));
    if (!compressed.empty()) {
        bytes = compressed.data();
        length = static_cast<int>(compressed.size());
    }
    std::vector<uint8_t> frame;
    frame.reserve(sizeof(WireFrameHead) + static_cast<size_t>(length));
    WireFrameHead head;
    std::memcpy(head.magic, kFrameMagic, sizeof head.magic);
    head.length = length;
    Append(frame, head);
    frame.insert(frame.end(), bytes, bytes + length);
    Enqueue(std::move(frame), true, trace);
    return 1;
}

// ---------------------------------------------------------------- login packets

std::vector<uint8_t> CExSession::BuildLoginRecord() const
{
    LoginRecord record{};
    record.callerKey = static_cast<uint16_t>(m_owner.CallerKey());
    record.version = 3;
    record.recordKind = 16;
    record.options = HasFlag(kFlagLoginOption) ? 0x08 : 0;
    CopyField(record.user, m_target.user);
    CopyField(record.password, EncipherLoginPassword(CommletApp().Secrets().passwordKey, m_target.password));
    std::vector<uint8_t> bytes;
    Append(bytes, record);
    return bytes;
}

std::vector<uint8_t> CExSession::BuildShortLoginRecord() const
{
    ShortLoginRecord record{};
    record.type = kShortLoginType;
    CopyField(record.user, m_target.user);
    CopyField(record.password, m_target.password);
    std::vector<uint8_t> bytes;
    Append(bytes, record);
    return bytes;
}

std::vector<uint8_t> CExSession::BuildQueryLoginPacket() const
{
    const LoginSecrets& secrets = CommletApp().Secrets();
    std::string text = "ball=5&w=0&ww=0&srv=1001&lg=TRUE&SN=" + secrets.queryToken + "        &User=1&PW=" +
                       secrets.queryPasswordText;
    QueryLoginPacket packet{};
    packet.type = kQueryLoginType;
    packet.textLength = kQueryLoginTextLength;
    CopyField(packet.text, text);
    std::vector<uint8_t> bytes;
    Append(bytes, packet);
    return bytes;
}

bool CExSession::BuildCookieLoginPacket(std::vector<uint8_t>& packet) const
{
    if (!m_record || m_record->extraLength == 0)
        return false;
    std::vector<uint8_t> extra;
    if (!CopyHostBytes(m_record->extraData, m_record->extraLength, extra))
        return false;
    CookieLoginHead head{};
    head.type = kCookieType;
    head.lengthAfter = static_cast<int32_t>(sizeof head + extra.size() - 6);
    head.kind = kCookieLoginKind;
    std::memcpy(head.line, "cdehqbr=49530\n", sizeof head.line);
    std::memcpy(head.blockName, "[cookie]{", sizeof head.blockName);
    head.dataLength = static_cast<int32_t>(extra.size());
    head.blockEnd = '}';
    packet.clear();
    Append(packet, head);
    packet.insert(packet.end(), extra.begin(), extra.end());
    return true;
}

// ---------------------------------------------------------------- the login step

void CExSession::StartLogin()
{
    if (HasFlag(kFlagShortLogin)) {
        const auto record = BuildShortLoginRecord();
        QueuePacket(record.data(), static_cast<int>(record.size()), kSendNormal, TraceContent::HeadOnly);
    } else if (HasFlag(kFlagRaw)) {
        m_state = kStateLoggedIn;
        const HostData& host = m_owner.GetHostData();
        if (HasFlag(kFlagSendHostData) && host.data && host.length > 0)
            WritePacket(host.data, host.length, kSendNormal);
        SendNotify(m_ownerWindow, m_message, m_message + kBareConnected, 0);
    } else if (HasFlag(kFlagCloseAfterConnect)) {
        m_closePending = true;
        Close();
    } else if (HasFlag(kFlagQueryLogin)) {
        const auto packet = BuildQueryLoginPacket();
        QueuePacket(packet.data(), static_cast<int>(packet.size()), kSendUnframed, TraceContent::HeadOnly);
    } else {
        BuildCookieLogin();
    }
}

void CExSession::BuildCookieLogin()
{
    if (!CommletApp().CookieLogin() || m_cookieState == 1) {
        m_cookieState = 0;
        const auto record = BuildLoginRecord();
        QueuePacket(record.data(), static_cast<int>(record.size()), kSendNormal, TraceContent::HeadOnly);
        return;
    }
    std::vector<uint8_t> packet;
    if (BuildCookieLoginPacket(packet)) {
        QueuePacket(packet.data(), static_cast<int>(packet.size()), kSendUnframed, TraceContent::HeadOnly);
        m_cookieState = 1;
        return;
    }
    OnError();
}

bool CExSession::ParseCookieReply(const uint8_t* text, int length)
{
    if (!text || length <= 0)
        return false;
    std::multimap<std::string, std::string> values;
    std::string name;
    const auto end = static_cast<size_t>(length);
    for (size_t i = 0; i < end;) {
        const char c = static_cast<char>(text[i]);
        if (c == '[') {
            const uint8_t* close = static_cast<const uint8_t*>(std::memchr(text + i, ']', end - i));
            // A block: "[name]{", an int32 length, "}", that many bytes.
            if (!close || static_cast<size_t>(close - text) + 7 > end || close[1] != '{' || close[6] != '}')
                break;
            const size_t nameStart = i + 1;
            const size_t valueStart = static_cast<size_t>(close - text) + 7;
            const int32_t valueLength = kx::ReadAt<int32_t>(close, 2);
            if (valueLength < 0 || static_cast<size_t>(valueLength) > end - valueStart)
                break;
            values.emplace(std::string(reinterpret_cast<const char*>(text + nameStart), close - text - nameStart),
                           std::string(reinterpret_cast<const char*>(text + valueStart), valueLength));
            i = valueStart + static_cast<size_t>(valueLength);
            name.clear();
            continue;
        }
        const uint8_t* equals = static_cast<const uint8_t*>(std::memchr(text + i, '=', end - i));
        if (!equals)
            break;
        const size_t valueStart = static_cast<size_t>(equals - text) + 1;
        const uint8_t* newline = static_cast<const uint8_t*>(std::memchr(text + valueStart, '\n', end - valueStart));
        if (!newline)
            break;  // a value counts only once its line has ended
        const size_t valueEnd = static_cast<size_t>(newline - text);
        values.emplace(std::string(reinterpret_cast<const char*>(text + i), equals - text - i),
                       std::string(reinterpret_cast<const char*>(text + valueStart), valueEnd - valueStart));
        i = valueEnd + 1;
    }
    const auto errorNumber = values.lower_bound("errno");  // the first one decides
    if (errorNumber != values.end() && errorNumber->first == "errno" && errorNumber->second == "0") {
        BuildCookieLogin();
    } else {
        m_cookieState = 0;
    }
    return true;
}

bool CExSession::CheckLoginReply(const uint8_t* data, size_t length)
{
    if (HasFlag(kFlagQueryLogin)) {
        m_state = kStateLoggedIn;
        NotifyText(kNotifyLoginAccepted, 0, data);
        return true;
    }
    std::vector<uint8_t> answer(data, data + length);
    std::vector<uint8_t> expanded;
    if (ExpandCompressedPacket(answer.data(), answer.size(), expanded))
        answer = std::move(expanded);
    if (answer.size() < kLoginAnswerMinimum)
        return true;
    answer.push_back(0);  // texts end inside the copy
    const auto head = kx::ReadAt<LoginAnswerHead>(answer.data(), 0);
    std::string refusal;
    bool refused = true;
    if (head.type == kRefusalType)
        refusal = TextAt(answer.data(), answer.size(), 20);
    else if (head.type == kCompressedType)  // still compressed: its expansion failed
        refusal = kBadLoginAnswer;
    else if (head.result != 0)
        refusal = head.textFollows > 0 ? TextAt(answer.data(), answer.size(), 24) : std::string();
    else
        refused = false;
    if (refused) {
        NotifyText(kNotifyLoginRefused, 1, refusal.empty() ? nullptr : refusal.c_str());
        TryClose();
        return false;
    }
    m_heartbeat = (head.options & 1) != 0;
    m_state = kStateLoggedIn;
    CommNotify accepted = Record(24, kNotifyLoginAccepted);
    accepted.text = answer.data();
    if (Notify(accepted) == -1) {
        NotifyText(kNotifyLoginRefused, 1, kBadLoginAnswer);
        TryClose();
    }
    return true;
}

// ---------------------------------------------------------------- receiving

void CExSession::TouchLastData() { m_lastDataMs = SteadyNowMs(); }

void CExSession::OnReceive()
{
    if (!m_socket || m_state == kStateClosed || m_state == kStateConnecting)
        return;
    std::vector<uint8_t> bytes(kReadLimit);
    const int count = m_socket->Receive(bytes.data(), kReadLimit);
    if (count <= 0) {
        OnError();
        return;
    }
    bytes.resize(static_cast<size_t>(count));
    if (IsTunnel()) {
        ReceiveTunnel(bytes);
    } else if (m_proxy) {
        ReceiveProxyAnswer(bytes);
    } else if (HasFlag(kFlagBareMessages)) {
        ReceiveBare(std::move(bytes));
    } else if (HasFlag(kFlagQueryLogin)) {
        m_receiveBuffer = bytes;
        CheckLoginReply(m_receiveBuffer.data(), m_receiveBuffer.size());
    } else {
        ScanFrames(std::move(bytes));
    }
    CarryOutPendingClose();
}

void CExSession::ReceiveBare(std::vector<uint8_t> bytes)
{
    const HostData& host = m_owner.GetHostData();
    if (!host.data || host.length <= 0)
        return;
    m_receiveBuffer = std::move(bytes);
    if (HasFlag(kFlagAppendHostFile))
        AppendHostDataFile(std::string(host.data, strnlen(host.data, static_cast<size_t>(host.length))),
                           m_receiveBuffer.data(), m_receiveBuffer.size());
    SendNotify(m_ownerWindow, m_message, m_message + kBareData, static_cast<LPARAM>(m_receiveBuffer.size()));
}

// Reads what the socket has and appends it; false when the connection has
// closed or failed (the close is then under way).
bool CExSession::ReceiveMore(std::vector<uint8_t>& held)
{
    if (!m_socket)
        return false;
    std::vector<uint8_t> more(kReadLimit);
    const int count = m_socket->Receive(more.data(), kReadLimit);
    if (count <= 0) {
        OnError();
        return false;
    }
    held.insert(held.end(), more.begin(), more.begin() + count);
    return true;
}

void CExSession::ScanFrames(std::vector<uint8_t> held)
{
    size_t i = 0;
    const auto waitFor = [&](size_t count) {
        while (held.size() - i < count)
            if (!ReceiveMore(held))
                return false;
        return true;
    };
    while (i < held.size() && m_socket) {
        if (m_cookieState == 1 && !m_packet) {
            if (!waitFor(sizeof(uint16_t) + sizeof(int32_t)))
                return;
            const int32_t after = kx::ReadAt<int32_t>(held.data(), i + 2);
            constexpr int32_t kUnreadBytes = sizeof(CookieReplyHead) - 6;
            if (kx::ReadAt<uint16_t>(held.data(), i) == kCookieType && after >= kUnreadBytes &&
                after <= kReadLimit - 6) {
                if (!waitFor(static_cast<size_t>(after) + 6))
                    return;
                ParseCookieReply(held.data() + i + sizeof(CookieReplyHead), after - kUnreadBytes);
                i += static_cast<size_t>(after) + 6;
                continue;
            }
        }
        if (!m_packet) {
            if (held[i] != kFrameMagic[0]) {
                ++i;
                continue;
            }
            if (!waitFor(sizeof kFrameMagic))
                return;
            if (std::memcmp(held.data() + i, kFrameMagic, sizeof kFrameMagic) != 0) {
                ++i;
                continue;
            }
            if (!waitFor(sizeof(WireFrameHead)))
                return;
            const int32_t length = kx::ReadAt<int32_t>(held.data(), i + 4);
            if (length < 0 || length >= kMaxFrameLength) {
                i += 5;
                continue;
            }
            m_packet = IncomingPacket{std::vector<uint8_t>(static_cast<size_t>(length) + 2), static_cast<size_t>(length), 0};
            i += sizeof(WireFrameHead);
            NotifyTraffic(kNotifyReceived, kEventQueued, length, 0, m_packet->bytes.data());
        }
        IncomingPacket& packet = *m_packet;
        const size_t take = std::min(packet.length - packet.received, held.size() - i);
        if (take > 0) {
            std::memcpy(packet.bytes.data() + packet.received, held.data() + i, take);
            packet.received += take;
            i += take;
            TouchLastData();
        }
        if (packet.received == packet.length && !CompletePacket())
            return;
    }
    if (m_packet && m_state == kStateLoggedIn)
        NotifyTraffic(kNotifyReceived, kEventPartial, static_cast<int32_t>(m_packet->length),
                      static_cast<int32_t>(m_packet->received), m_packet->bytes.data());
}

// Delivers the finished packet; false when reading must stop.
bool CExSession::CompletePacket()
{
    IncomingPacket packet = std::move(*m_packet);
    m_packet.reset();
    const int32_t length = static_cast<int32_t>(packet.length);
    if (m_state != kStateLoggedIn) {
        CommNotify record = Record(36, kNotifyReceived);
        record.event = kEventComplete;
        record.totalLength = record.currentLength = length;
        record.data = packet.bytes.data();
        NotifyMonitor(record);
        return CheckLoginReply(packet.bytes.data(), packet.length);
    }
    Trace("R", packet.bytes.data(), length, TraceContent::Packet);
    std::vector<uint8_t> expanded;
    if (HasFlag(kFlagExpandReceived) && ExpandCompressedPacket(packet.bytes.data(), packet.length, expanded)) {
        expanded.resize(expanded.size() + 2);
        packet.bytes = std::move(expanded);
        packet.length = packet.bytes.size() - 2;
    }
    const int32_t delivered = static_cast<int32_t>(packet.length);
    if (delivered == sizeof(KeepAlivePacket) && kx::ReadAt<uint16_t>(packet.bytes.data(), 0) == kKeepAliveType)
        TouchLastData();
    NotifyTraffic(kNotifyReceived, kEventComplete, delivered, delivered, packet.bytes.data());
    return true;
}

} // namespace commlet
