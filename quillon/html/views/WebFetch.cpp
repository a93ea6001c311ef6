#include "WebFetch.h"

#include <RegisteredMessages.h>
#include <RunLog.h>

#include <kxplat/BlockingSocket.h>
#include <kxplat/File.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <cstring>
#include <optional>

namespace {

constexpr WPARAM kProgressKind = 144;
constexpr size_t kChunkSize = 1023;
constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr uint64_t kMaxContentLength = 64ULL << 20;
constexpr DWORD kTimeoutMs = 30000;
// The request header line as the fetch always sent it.
constexpr char kRequestHeader[] = "Accept:   */*   User-Agent:HttpClient   ";
static_assert(sizeof(kRequestHeader) - 1 == 40);

struct WebAddress {
    std::string host;
    UINT port = 80;
    std::string object;
};

std::optional<WebAddress> ParseHttpAddress(const std::string& address)
{
    constexpr std::string_view kScheme = "http://";
    if (address.size() <= kScheme.size() || !kx::EqualsNoCase(std::string_view(address).substr(0, kScheme.size()), kScheme))
        return std::nullopt;
    const std::string rest = address.substr(kScheme.size());
    const size_t slash = rest.find('/');
    WebAddress parsed;
    std::string authority = rest.substr(0, slash);
    parsed.object = slash == std::string::npos ? "/" : rest.substr(slash);
    if (const size_t colon = authority.rfind(':'); colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5)
            return std::nullopt;
        parsed.port = UINT(atoi(port.c_str()));
        authority.resize(colon);
    }
    if (authority.empty() || parsed.port == 0 || parsed.port > 65535
        || authority.find_first_of(" \r\n@") != std::string::npos || parsed.object.find_first_of(" \r\n") != std::string::npos)
        return std::nullopt;
    parsed.host = authority;
    return parsed;
}

// The value of a header of the head text (after the status line).
std::optional<std::string> HeaderValue(const std::string& head, std::string_view name)
{
    size_t line = head.find("\r\n");
    while (line != std::string::npos && line + 2 < head.size()) {
        const size_t start = line + 2;
        const size_t end = head.find("\r\n", start);
        const std::string text = head.substr(start, end - start);
        const size_t colon = text.find(':');
        if (colon != std::string::npos && kx::EqualsNoCase(std::string_view(text).substr(0, colon), name)) {
            const size_t value = text.find_first_not_of(' ', colon + 1);
            return value == std::string::npos ? std::string() : text.substr(value);
        }
        line = end;
    }
    return std::nullopt;
}

class FetchFailure {
public:
    explicit FetchFailure(bool show) : m_show(show) {}
    std::string operator()(const char* message) const
    {
        if (m_show && message)
            AfxMessageBox(message, MB_OK);
        return {};
    }

private:
    bool m_show;
};

void ReportProgress(HWND window, uint64_t total, uint64_t received)
{
    if (!window)
        return;
    int32_t progress[2] = {int32_t(total), int32_t(received)};
    ::SendMessage(window, g_msgQuorCommData, kProgressKind, reinterpret_cast<LPARAM>(progress));
}

void LogSocketFailure()
{
    const std::string description = "CVlmReplaceText::GetFromWeb other Exception: " + std::string(strerror(errno));
    char report[512];
    snprintf(report, sizeof report, "模块：%s  文件：%s 行：%d \r\n\t\t\t描述：%s", "Quillon", "VlmReplaceText", 438,
             description.c_str());
    WriteRunLog(report);
}

}  // namespace

std::string GetFromWeb(const std::string& address, const std::string& fileName, int showMessages, HWND progressWindow,
                       int keepText)
{
    const FetchFailure fail(showMessages != 0);
    if (address.size() <= 4)
        return fail("URL格式错误！");
    std::string url = address;
    if (kx::EqualsNoCase(std::string_view(url).substr(0, 4), "URL:"))
        url.erase(0, 5);
    const std::optional<WebAddress> web = ParseHttpAddress(url);
    if (!web)
        return fail("URL出错!");

    CBlockingSocket socket;
    const std::string request = "GET " + web->object + " HTTP/1.0\r\nHost: " + web->host + "\r\n" + kRequestHeader
                                + "\r\nConnection: close\r\n\r\n";
    if (!socket.Connect(web->host.c_str(), web->port, kTimeoutMs)
        || socket.Send(request.data(), int(request.size()), kTimeoutMs) != int(request.size())) {
        LogSocketFailure();
        return {};
    }
    std::string received;
    size_t headEnd = std::string::npos;
    char buffer[4096];
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
        const int count = socket.Receive(buffer, sizeof buffer, kTimeoutMs);
        if (count <= 0 || received.size() > kMaxHeaderBytes) {
            LogSocketFailure();
            return {};
        }
        received.append(buffer, size_t(count));
    }
    const std::string head = received.substr(0, headEnd + 2);
    std::string pending = received.substr(headEnd + 4);
    const size_t statusAt = head.find(' ');
    const int status = statusAt == std::string::npos ? 0 : atoi(head.c_str() + statusAt + 1);
    if (status == 401 || status == 301 || status == 302 || status == 303)
        return {};
    const std::optional<std::string> lengthText = HeaderValue(head, "Content-Length");
    if (!lengthText || lengthText->empty() || lengthText->find_first_not_of("0123456789") != std::string::npos)
        return {};
    const uint64_t total = strtoull(lengthText->c_str(), nullptr, 10);
    if (total > kMaxContentLength)
        return {};
    std::string text(keepText ? size_t(total) : 0, '\0');
    ReportProgress(progressWindow, total, 0);

    CFile file;
    if (!fileName.empty()
        && !file.Open(fileName.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary | CFile::shareDenyNone))
        return fail("无法创建文件,文件是否打开?");
    uint64_t count = 0;
    while (true) {
        if (pending.empty()) {
            const int got = socket.Receive(buffer, int(kChunkSize), kTimeoutMs);
            if (got <= 0)
                break;
            pending.assign(buffer, size_t(got));
        }
        const std::string chunk = pending.substr(0, kChunkSize);
        pending.erase(0, chunk.size());
        if (file.IsOpen() && !file.Write(chunk.data(), UINT(chunk.size()))) {
            LogSocketFailure();
            return {};
        }
        if (keepText && count < total) {
            // Within a chunk, what follows a zero byte is kept as zero.
            const size_t keep = size_t(std::min<uint64_t>(chunk.size(), total - count));
            const size_t zero = std::min(chunk.find('\0'), keep);
            std::memcpy(text.data() + count, chunk.data(), zero);
        }
        count += chunk.size();
        ReportProgress(progressWindow, total, count);
    }
    file.Close();
    if (!keepText)
        return "1";
    return std::string(text.c_str());
}
