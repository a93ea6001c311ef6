// The command-URL protocol of the program's HTML pages: the URL parameter
// list, the command name and argument of an address, the request records
// that command links send, and which pages may run commands at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether the text begins with the prefix, ASCII letters in any case.
bool HasPrefixNoCase(std::string_view text, std::string_view prefix);

// One '&'-separated item of an address: its whole text, the name before the
// first '=' and the value after it (none without '='). No percent-decoding.
struct UrlParam {
    std::string text;
    std::string name;
    std::optional<std::string> value;
};
std::vector<UrlParam> ParseUrlParams(std::string_view text);
// The first item of that name, compared without regard to case; null when none.
const UrlParam* FindUrlParam(const std::vector<UrlParam>& params, std::string_view name);
inline size_t CountUrlParams(const std::vector<UrlParam>& params) { return params.size(); }

// The text after the last separator of the address ('-' stands for the last
// '?', else the last '/'), which must begin with the key (any case); the
// rest after the key. Empty when there is no such text.
std::string GetUrlCommandArg(std::string_view address, std::string_view key, char separator);
// The command name of an address with at least two '&' fields: the first
// field's text between its first '?' and the next, less its last character.
std::string GetUrlCommandName(std::string_view address);

// The one-byte information request counter shared by every requester.
uint8_t NextInfoRequestIndex();   // the value before it is incremented
uint8_t AdvanceInfoRequestIndex();  // the value after it is incremented

// The express request (type 9): n text fields of 260 bytes after the count,
// n × 260 + 280 bytes.
std::vector<uint8_t> BuildExpressRequest(std::string_view argument);
// The add-account request (type 0x0B30), 190 bytes, from the form's query.
inline constexpr size_t kAddUserRequestSize = 190;
std::vector<uint8_t> BuildAddUserRequest(std::string_view query);

// The information site (application profile "HtmlSite"): the base address
// of the home site, the information server's address for "info/Info.dll?",
// and the hosts whose pages may run command links.
std::string GetInfoSiteBase();
std::string GetInfoServerAddress();
std::vector<std::string> GetTrustedHosts();
// The base address of the information server for a path, with one '/' between.
std::string InfoServerUrl(std::string_view path);

// Whether a page at that address may run command links: program resources,
// the program's page folders, and pages of the configured hosts. An empty
// address (the program itself navigating) is trusted.
bool IsTrustedPageOrigin(const std::string& pageAddress);

// The login the page frame keeps after a successful login (64 bytes each).
void SetKeptLogin(const std::string& user, const std::string& password);
const std::string& GetKeptLoginUser();
const std::string& GetKeptLoginPassword();

// Every byte but ASCII letters, digits and "-_.~" as "%XX".
std::string PercentEncodeText(std::string_view text);

// The home page of the logged-in user: the site base, "/softHtm/index?yn=",
// the percent-encoded user name, "&pn=" and the MD5 of the password.
std::string BuildHomePageAddress();
// The address as it may be logged or shown: the "pn" value hidden.
std::string AddressForLog(std::string_view address);
