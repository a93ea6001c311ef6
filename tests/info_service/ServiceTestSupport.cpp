/*
 * Builds the packets an information server would answer with and stands in for that server behind
 * the process-wide information hooks. Outgoing requests are copied into a list as windows send
 * them; Deliver later runs them through a script, wraps the answer packets in notifications and
 * broadcasts these to the registered windows. The request readers take function, key and text out
 * of a sent packet, so that a script can choose its answer and echo the key. The hooks point back
 * at the server object, so it must stay in place while windows can still send.
 */
#include "ServiceTestSupport.h"

#include <GuiTestSupport.h>
#include <InfoBrowserServices.h>
#include <RegisteredMessages.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Window.h>

#include <arpa/inet.h>

#include <algorithm>

namespace servicetest {

// Each item, the last one included, ends with a 0x01 byte: columns a, b and one row 1, 2 give 2,
// 1, a, b, 1, 2. Row widths are not checked, so a row with a missing value shifts what follows it.
std::string TableText(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows)
{
    std::string text = std::to_string(columns.size()) + "\x01" + std::to_string(rows.size()) + "\x01";
    for (const std::string& name : columns)
        text += name + "\x01";
    for (const auto& row : rows)
        for (const std::string& value : row)
            text += value + "\x01";
    return text;
}

std::string AnswerPacket(uint32_t key, int16_t function, int32_t returnCode, const std::string& text,
                         bool lengthPrefix, int32_t prefixAdjust)
{
    // The record head is 19 bytes and the payload head 16. For a 5-byte text the record has 24
    // bytes and the payload 40; with the prefix the payload grows to 48, while the prefix still
    // states 40 plus prefixAdjust.
    std::string record(19, '\0');
    record[0] = 1;
    kx::WriteAt(record.data(), 2, uint16_t(1));
    kx::WriteAt(record.data(), 4, function);
    kx::WriteAt(record.data(), 6, key);
    kx::WriteAt(record.data(), 11, int32_t(text.size()));
    kx::WriteAt(record.data(), 15, returnCode);
    record += text;
    std::string payload(16, '\0');
    kx::WriteAt(payload.data(), 4, htonl(uint32_t(record.size())));
    payload += record;
    if (lengthPrefix) {
        std::string prefix = "2003" + std::string(4, '\0');
        kx::WriteAt(prefix.data(), 4, int32_t(payload.size()) + prefixAdjust);
        payload = prefix + payload;
    }
    std::string packet(20, '\0');
    kx::WriteAt(packet.data(), 0, uint16_t(0x0C0A));
    kx::WriteAt(packet.data(), 4, key);
    kx::WriteAt(packet.data(), 16, int32_t(payload.size()));
    return packet + payload;
}

// The notification only points into the packet, so the packet must outlive its handling.
CommNotify CompleteNotify(const std::string& packet)
{
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.kind = 3;
    notify.event = 4;
    notify.totalLength = notify.currentLength = int32_t(packet.size());
    notify.data = packet.data();
    return notify;
}

int16_t RequestFunction(const std::string& packet)
{
    // A request carries 24 bytes before its 19-byte record head, so the function, at 4 in the
    // record, is at 28. A shorter packet yields 0, which GradeWizardAnswers leaves unanswered.
    return packet.size() >= 24 + 19 ? kx::ReadAt<int16_t>(packet.data(), 28) : int16_t(0);
}

std::string RequestText(const std::string& packet)
{
    return packet.size() >= 24 + 19 ? packet.substr(24 + 19) : std::string();
}

uint32_t RequestKey(const std::string& packet) { return packet.size() >= 8 ? kx::ReadAt<uint32_t>(packet.data(), 4) : 0; }

ScriptedInfoServer::ScriptedInfoServer(Script script) : m_script(std::move(script))
{
    InfoBrowserHooks& hooks = GetInfoBrowserHooks();
    hooks.sendServerRequest = [this](const void* packet, int length, int, int) {
        sent.emplace_back(static_cast<const char*>(packet), size_t(length));
        return 1;
    };
    hooks.registerCommDataWindow = [this](HWND window) { windows.push_back(window); };
    hooks.unregisterCommDataWindow = [this](HWND window) {
        windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    };
}

ScriptedInfoServer::~ScriptedInfoServer() { GetInfoBrowserHooks() = {}; }

int ScriptedInfoServer::Deliver()
{
    int delivered = 0;
    // m_answered outlives the call, so a request is answered once. The size is read anew on each
    // turn, so requests that a window sends while handling an answer are answered in the same
    // call.
    for (; m_answered < sent.size(); ++m_answered)
        for (const std::string& answer : m_script(sent[m_answered])) {
            CommNotify notify = CompleteNotify(answer);
            // A copy of the list, since a handler may register or unregister windows during
            // SendMessage.
            for (HWND window : std::vector<HWND>(windows))
                ::SendMessage(window, g_msgQuorCommData, 0, LPARAM(&notify));
            ++delivered;
        }
    return delivered;
}

std::string RankAnswerText()
{
    const std::vector<std::string> columns = {
        "l_depart_no",  "l_rank_no",    "c_index_type", "l_rank_type", "vc_rank_name",
        "en_index_max", "en_index_min", "en_rank_fee",  "en_rank_fee1", "en_rank_fee2",
        "en_rank_fee3", "l_rank_ts",    "vc_agreement", "en_commision", "l_level"};
    // Out of order on purpose: the lists sort by level.
    return TableText(columns, {
        {"10000", "3", "0", "3", "金牌", "100", "50", "0", "800", "1500", "2800", "0", "金牌服务协议", "0.1%", "3"},
        {"10000", "1", "0", "3", "铜牌", "10", "0", "0", "100", "180", "300", "0", "铜牌服务协议", "0.3%", "1"},
        {"10000", "2", "0", "3", "银牌", "50", "10", "0", "300", "550", "1000", "0", "银牌服务协议", "0.2%", "2"},
    });
}

std::string RankServiceAnswerText()
{
    const std::vector<std::string> columns = {"l_depart_no", "l_rank_no", "vc_rank_name", "l_service_no", "l_title",
                                              "vc_service_name", "vc_kind_link", "vc_service_site", "vc_service_type",
                                              "vc_service_content"};
    auto row = [](const char* rank, const char* name, const char* service, const char* title, const char* serviceName,
                  const char* content) {
        return std::vector<std::string>{"10000", rank, name, service, title, serviceName, "", "", "", content};
    };
    return TableText(columns, {
        row("1", "铜牌", "11", "1", "早间快讯", "开盘前的市场要闻与政策解读"),
        row("2", "银牌", "11", "0", "早间快讯", "开盘前的市场要闻与政策解读"),
        row("2", "银牌", "12", "1", "个股研究", "重点公司的深度研究报告"),
        row("3", "金牌", "11", "0", "早间快讯", "开盘前的市场要闻与政策解读"),
        row("3", "金牌", "12", "0", "个股研究", "重点公司的深度研究报告"),
        row("3", "金牌", "13", "0", "投资内参", "每周投资策略与组合建议"),
    });
}

std::string IndexRankAnswerText() { return TableText({"vc_answer", "vc_applicate_rank"}, {{"0", "3"}}); }

std::vector<std::string> GradeWizardAnswers(const std::string& request)
{
    const uint32_t key = RequestKey(request);
    switch (RequestFunction(request)) {
    case 20012: return {AnswerPacket(key, 20012, 0, RankAnswerText())};
    case 20037: return {AnswerPacket(key, 20037, 0, RankServiceAnswerText())};
    // This answer alone has the 2003 prefix, so the wizard meets both payload forms.
    case 20111: return {AnswerPacket(key, 20111, 0, IndexRankAnswerText(), true)};
    default: return {};
    }
}

void ClickControl(CWnd& dialog, int id)
{
    CWnd* control = dialog.GetDlgItem(id);
    if (!control)
        return;
    CRect client;
    control->GetClientRect(&client);
    kxtest::Click(control->m_hWnd, client.CenterPoint());
}

}  // namespace servicetest
