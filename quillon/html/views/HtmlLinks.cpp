#include "HtmlLinks.h"

#include <LetterCodec.h>
#include <MD5.h>
#include <MarketRecords.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <atomic>
#include <cstring>

namespace {

constexpr char kSiteSection[] = "HtmlSite";
constexpr size_t kExpressFieldSize = 260;
constexpr size_t kExpressHeaderSize = 20;
constexpr size_t kLoginTextSize = 64;

std::atomic<uint8_t> g_infoRequestIndex{0};
std::string g_keptUser;
std::string g_keptPassword;

// A decimal number as the C library reads it (leading digits, 0 when none).
int DecimalValue(const std::string& text) { return atoi(text.c_str()); }

std::string ProfileText(const char* key, const char* fallback)
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(kSiteSection, key, fallback) : std::string(fallback);
}

std::string HostOf(std::string_view address)
{
    const size_t start = address.find("://");
    if (start == std::string_view::npos)
        return {};
    std::string_view rest = address.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    return std::string(rest.substr(0, rest.find(':')));
}

#pragma pack(push, 1)
struct AddUserRequest {
    PacketHeader header;
    uint16_t one;
    uint8_t branch;
    uint8_t reserved1[4];
    char user[16];
    char password[16];
    uint8_t reserved2;
    uint8_t limit;
    uint8_t overtime;
    uint8_t reserved3[4];
    char comment[128];
};
#pragma pack(pop)
static_assert(sizeof(AddUserRequest) == kAddUserRequestSize);
static_assert(offsetof(AddUserRequest, user) == 23 && offsetof(AddUserRequest, comment) == 62);

void CopyField(char* field, size_t size, const UrlParam* param)
{
    if (param && param->value)
        std::memcpy(field, param->value->data(), std::min(size, param->value->size()));
}

}  // namespace

bool HasPrefixNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && kx::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::vector<UrlParam> ParseUrlParams(std::string_view text)
{
    std::vector<UrlParam> params;
    if (text.empty())
        return params;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(text.find('&', start), text.size());
        UrlParam param;
        param.text = std::string(text.substr(start, end - start));
        const size_t equals = param.text.find('=');
        param.name = param.text.substr(0, equals);
        if (equals != std::string::npos)
            param.value = param.text.substr(equals + 1);
        params.push_back(std::move(param));
        if (end >= text.size())
            break;
        start = end + 1;
    }
    return params;
}

const UrlParam* FindUrlParam(const std::vector<UrlParam>& params, std::string_view name)
{
    for (const UrlParam& param : params)
        if (kx::EqualsNoCase(param.name, name))
            return &param;
    return nullptr;
}

std::string GetUrlCommandArg(std::string_view address, std::string_view key, char separator)
{
    size_t position = std::string_view::npos;
    if (separator == '-') {
        position = kx::ReverseFindChar(address, '?');
        if (position == std::string_view::npos)
            position = kx::ReverseFindChar(address, '/');
    } else {
        position = kx::ReverseFindChar(address, separator);
    }
    if (position == std::string_view::npos)
        return {};
    const std::string_view tail = address.substr(position + 1);
    if (key.empty())
        return std::string(tail);
    if (!HasPrefixNoCase(tail, key))
        return {};
    return std::string(tail.substr(key.size()));
}

std::string GetUrlCommandName(std::string_view address)
{
    const size_t firstAmp = kx::FindChar(address, '&');
    if (firstAmp == std::string_view::npos)
        return {};
    const std::string_view field = address.substr(0, firstAmp);
    size_t start = kx::FindChar(field, '?');
    if (start == std::string_view::npos)
        return {};
    while (start < field.size() && field[start] == '?')
        ++start;
    const size_t end = std::min(kx::FindChar(field, '?', start), field.size());
    if (end <= start)
        return {};
    return std::string(field.substr(start, end - start - 1));
}

uint8_t NextInfoRequestIndex() { return g_infoRequestIndex.fetch_add(1); }
uint8_t AdvanceInfoRequestIndex() { return uint8_t(g_infoRequestIndex.fetch_add(1) + 1); }

std::vector<uint8_t> BuildExpressRequest(std::string_view argument)
{
    const std::vector<UrlParam> items = ParseUrlParams(argument);
    const size_t count = items.size();
    std::vector<uint8_t> record(count * kExpressFieldSize + 280, 0);
    auto* header = reinterpret_cast<PacketHeader*>(record.data());
    header->type = 9;
    header->index = NextInfoRequestIndex();
    const auto count32 = uint32_t(count);
    std::memcpy(record.data() + 16, &count32, sizeof count32);
    size_t field = 0;
    for (const UrlParam& item : items) {
        std::string_view coded = item.text;
        if (HasPrefixNoCase(coded, "QuorExpressCommand"))
            coded.remove_prefix(std::strlen("QuorExpressCommand"));
        std::vector<uint8_t> decoded(coded.size() / 2 + 1, 0);
        const size_t length = DecodeProfileText(coded.data(), coded.size(), decoded.data(), decoded.size() - 1);
        const size_t textLength = strnlen(reinterpret_cast<const char*>(decoded.data()), length);
        if (textLength == 0)
            continue;
        std::memcpy(record.data() + kExpressHeaderSize + field * kExpressFieldSize, decoded.data(),
                    std::min(textLength, kExpressFieldSize));
        ++field;
    }
    return record;
}

std::vector<uint8_t> BuildAddUserRequest(std::string_view query)
{
    const std::vector<UrlParam> params = ParseUrlParams(query);
    AddUserRequest request{};
    request.header.type = 0x0B30;
    request.header.index = AdvanceInfoRequestIndex();
    request.one = 1;
    const auto number = [&params](const char* name, int fallback) {
        const UrlParam* param = FindUrlParam(params, name);
        return param && param->value ? DecimalValue(*param->value) : fallback;
    };
    request.branch = uint8_t(number("QuorAddUsrCommand", 255));
    request.limit = uint8_t(number("limit", 1));
    request.overtime = uint8_t(number("overtime", 5));
    CopyField(request.user, sizeof request.user, FindUrlParam(params, "user"));
    CopyField(request.password, sizeof request.password, FindUrlParam(params, "password"));
    CopyField(request.comment, sizeof request.comment, FindUrlParam(params, "comment"));
    const auto* bytes = reinterpret_cast<const uint8_t*>(&request);
    return std::vector<uint8_t>(bytes, bytes + sizeof request);
}

std::string GetInfoSiteBase() { return ProfileText("SiteBase", "http://info.quillon.example"); }
std::string GetInfoServerAddress() { return ProfileText("InfoServer", "http://info.quillon.example"); }

std::vector<std::string> GetTrustedHosts()
{
    std::vector<std::string> hosts;
    for (const std::string& address : {GetInfoSiteBase(), GetInfoServerAddress()})
        if (std::string host = HostOf(address); !host.empty())
            hosts.push_back(std::move(host));
    const std::string more = ProfileText("TrustedHosts", "");
    size_t start = 0;
    while (start < more.size()) {
        const size_t end = std::min(more.find(';', start), more.size());
        if (end > start)
            hosts.push_back(more.substr(start, end - start));
        start = end + 1;
    }
    return hosts;
}

std::string InfoServerUrl(std::string_view path)
{
    std::string base = GetInfoServerAddress();
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base + std::string(path);
}

bool IsTrustedPageOrigin(const std::string& pageAddress)
{
    if (pageAddress.empty() || HasPrefixNoCase(pageAddress, "res:"))
        return true;
    if (HasPrefixNoCase(pageAddress, "http://") || HasPrefixNoCase(pageAddress, "https://")) {
        const std::string host = HostOf(pageAddress);
        for (const std::string& trusted : GetTrustedHosts())
            if (kx::EqualsNoCase(host, trusted))
                return true;
        return false;
    }
    if (!HasPrefixNoCase(pageAddress, "file:"))
        return false;
    std::string path = pageAddress.substr(5);
    while (path.size() > 1 && path[0] == '/' && path[1] == '/')
        path.erase(0, 1);
    path = path.substr(0, path.find_first_of("?#&"));
    for (const char* folder : {"Setting\\", "html\\", "InfoData\\", "SelfTemp\\", "SelfMenu\\", "Face\\"}) {
        const std::string root = kx::ResolveNativePath(kx::GetProgramFolder() + folder);
        if (HasPrefixNoCase(path, root) && path.find("/../") == std::string::npos)
            return true;
    }
    return false;
}

void SetKeptLogin(const std::string& user, const std::string& password)
{
    g_keptUser = kx::Truncate(user, kLoginTextSize - 1);
    g_keptPassword = kx::Truncate(password, kLoginTextSize - 1);
}

const std::string& GetKeptLoginUser() { return g_keptUser; }
const std::string& GetKeptLoginPassword() { return g_keptPassword; }

std::string PercentEncodeText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

std::string BuildHomePageAddress()
{
    return GetInfoSiteBase() + "/softHtm/index?yn=" + PercentEncodeText(g_keptUser) + "&pn=" + MD5HexDigest(g_keptPassword.c_str());
}

std::string AddressForLog(std::string_view address)
{
    std::string shown(address);
    for (size_t at = shown.find("pn="); at != std::string::npos; at = shown.find("pn=", at + 1)) {
        if (at > 0 && shown[at - 1] != '&' && shown[at - 1] != '?')
            continue;
        const size_t end = std::min(shown.find('&', at), shown.size());
        shown.replace(at + 3, end - at - 3, "***");
    }
    return shown;
}
