#include "InfoPath.h"

#include "ApplicationProfile.h"
#include "InfoRecords.h"
#include "ServerSettings.h"
#include "SysPath.h"
#include "TextTools.h"
#include "WriteReadStandardConfig.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <cstring>

namespace {

constexpr const char* kVendorSection = "资讯商配置";
constexpr const char* kSpecialVendor = "巨潮资讯";

std::string& CachedVendor()
{
    static std::string vendor;
    return vendor;
}

std::string SettingFile(const std::string& name) { return GetSysPath(SysPathSetting) + name; }

std::string CurrentQuoteSite()
{
    return ReadProfileStringGrow("行情站点信息", "Socket/Http/Https_Cur_Server", "",
                                 SettingFile("Communication.ini").c_str());
}

void StoreVendorForSite(const std::string& vendor)
{
    WritePrivateProfileString(kVendorSection, CurrentQuoteSite().c_str(), vendor.c_str(),
                              GetApplicationProfilePath().c_str());
}

std::string CodeText(const StockCode& code) { return TrimBlanks(code.GetCodeString()); }

// Replaces the first "%s" by a text without reading the template as a format.
std::string ReplaceFirstPlaceholder(const std::string& text, const std::string& value)
{
    const size_t at = FindText(text, "%s");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + value + text.substr(at + 2);
}

std::string ReplaceAll(std::string text, std::string_view needle, const std::string& value)
{
    for (size_t at = FindText(text, needle); at != std::string::npos; at = FindText(text, needle, at + value.size()))
        text.replace(at, needle.size(), value);
    return text;
}

std::string MarketFolderName(uint16_t type)
{
    if ((type & 0xFFF0) == 0x1100)
        return "shase";
    if ((type & 0xFFF0) == 0x1200)
        return "sznse";
    if ((type & 0xF000) == 0x4000)
        return "future";
    if ((type & 0xF000) == 0x8000)
        return "exchange";
    return {};
}

std::string EnsureFolder(const std::string& folder)
{
    EnsureDirectory(folder, true);
    return folder;
}

// What the two resolvers share: the vendor, the key name and the settings
// value split into parts.
struct ResolvedKey {
    std::string vendor;
    std::string keyName;
};

bool ResolveKey(const StockCode* code, const std::string& keyFormat, const std::string& vendor,
                const std::string& keyName, ResolvedKey& out)
{
    out.vendor = vendor.empty() ? GetInfoVendor() : vendor;
    if (out.vendor.empty())
        return false;
    out.keyName = keyName;
    if (out.keyName.empty() && code)
        out.keyName = ReplaceFirstPlaceholder(keyFormat, GetInfoMarketName(code->marketType));
    return !out.keyName.empty();
}

bool ReadValueParts(const ResolvedKey& key, const std::string& iniFile, std::vector<std::string>& parts)
{
    const std::string file = SettingFile(iniFile);
    const std::string value = ReadProfileStringGrow(key.vendor.c_str(), key.keyName.c_str(), "", file.c_str());
    if (value.empty()) {
        WritePrivateProfileString(key.vendor.c_str(), key.keyName.c_str(), "", file.c_str());
        return false;
    }
    SplitString(value, ";", parts);
    return true;
}

void FillLocalFolder(const ResolvedKey& key, std::string* outLocalFolder)
{
    if (outLocalFolder)
        *outLocalFolder = EnsureFolder(GetInfoDataPath() + ToSafeFileComponent(key.vendor) + "\\" +
                                       ToSafeFileComponent(key.keyName) + "\\");
}

}  // namespace

const char* GetInfoKindKeyFormat(int kind)
{
    switch (kind) {
    case 80: return kF10KeyFormat;
    case 96: return kTrendKeyFormat;
    case 101: return kSpecialKeyFormat;
    case 105: return kAfterCloseKeyFormat;
    case 130: return kReportKeyFormat;
    default: return nullptr;
    }
}

std::string GetInfoVendor()
{
    std::string& cache = CachedVendor();
    if (!cache.empty())
        return cache;
    const std::string site = CurrentQuoteSite();
    const std::string profile = GetApplicationProfilePath();
    const std::string stored = ReadProfileStringGrow(kVendorSection, site.c_str(), "", profile.c_str());
    std::vector<std::string> names;
    ReadProfileSectionNames(nullptr, names, SettingFile(kDefaultInfoSettingsFile).c_str());
    if (!stored.empty()) {
        cache = stored;
        bool listed = false;
        for (const std::string& name : names)
            listed = listed || kx::EqualsNoCase(name, stored);
        if (!listed && !names.empty())
            SetInfoVendor(names.front(), true);
    } else if (!names.empty()) {
        cache = names.front();
        StoreVendorForSite(cache);
    }
    return cache;
}

void SetInfoVendor(const std::string& name, bool write)
{
    CachedVendor() = name;
    if (write)
        StoreVendorForSite(name);
}

void InstallInfoVendorHook()
{
    SetInfoVendorHook([](const char* vendor, bool write) { SetInfoVendor(vendor ? vendor : "", write); });
}

std::string GetInfoMarketName(uint16_t type)
{
    switch (type & 0xF000) {
    case 0x2000: return "港股";
    case 0x4000: return "期货";
    case 0x8000: return "外汇";
    case 0x5000: return "外盘";
    case 0x1000: break;
    default: return "未知";
    }
    const uint16_t exchange = type & 0xFFF0;
    if (exchange != 0x1100 && exchange != 0x1200)
        return "股票";
    const bool shanghai = exchange == 0x1100;
    if (GetInfoVendor() == kSpecialVendor) {
        switch (type & 0xF) {
        case 3: return shanghai ? "上证债券" : "深证债券";
        case 10: return shanghai ? "上证权证" : "深证权证";
        case 4: return "上证基金";  // the vendor's own name for both exchanges
        default: break;
        }
    }
    return shanghai ? "上证" : "深证";
}

bool IsInfoMenuMarker(std::string_view text)
{
    for (const char* marker : {"添加主菜单", "添加资料子菜单", "_系统信息_", "$$$$$$"})
        if (text.substr(0, std::strlen(marker)) == marker)
            return true;
    return false;
}

std::string GetInfoDataPath() { return GetSysPath(SysPathInfoData); }
std::string GetUserInfoPath() { return EnsureFolder(GetInfoDataPath() + "UsrDefInfo\\"); }
std::string GetSearchPath() { return EnsureFolder(GetInfoDataPath() + "Search\\"); }

std::string GetFavoritesPath(const std::string& name)
{
    return EnsureFolder(GetInfoDataPath() + (name.empty() ? std::string("Favorites") : name) + "\\");
}

std::string ToSafeFileComponent(std::string_view text)
{
    std::string out(text);
    for (size_t i = 0; i < out.size(); i += kx::CharLength(out, i)) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x20 || std::strchr("/\\:*?\"<>|", c))
            out[i] = '_';
    }
    if (out.empty() || out == "." || out == "..")
        return "_";
    return out;
}

bool IsKnownInfoSettingsFile(std::string_view name)
{
    for (const char* known : {kDefaultInfoSettingsFile, "secrettree.ini", "baseinfotree.ini"})
        if (kx::EqualsNoCase(name, known))
            return true;
    return false;
}

std::string FileNamePart(std::string_view path)
{
    const size_t separator = kx::ReverseFindSeparator(path);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string ExpandCodeTemplate(const std::string& templateText, const StockCode* code)
{
    std::string text = kx::ToLowerAscii(templateText);
    if (!code)
        return text;
    text = ReplaceAll(std::move(text), "$jys", MarketFolderName(code->marketType));
    return ReplaceAll(std::move(text), "$code", CodeText(*code));
}

bool ResolveInfoIndexPath(const StockCode* code, const std::string& keyFormat, std::string* outRemote,
                          std::string* outLocalFolder, const std::string& vendor, const std::string& keyName,
                          const std::string& iniFile, std::string* outExtra)
{
    ResolvedKey key;
    if (!ResolveKey(code, keyFormat, vendor, keyName, key))
        return false;
    if (outRemote || outExtra) {
        std::vector<std::string> parts;
        if (iniFile.empty() || !ReadValueParts(key, iniFile, parts) || parts.empty())
            return false;
        if (outRemote) {
            *outRemote = ExpandCodeTemplate(parts[0], code);
            if (code)
                *outRemote = ReplaceAll(*outRemote, "%s", CodeText(*code));
        }
        if (outExtra && parts.size() >= 3)
            *outExtra = parts[2];
    }
    FillLocalFolder(key, outLocalFolder);
    return true;
}

bool ResolveInfoContentPath(const StockCode* code, const InfoRecord* record, const std::string& keyFormat,
                            std::string* outRemote, std::string* outLocalFolder, const std::string& vendor,
                            const std::string& keyName, const std::string& iniFile, std::string* outExtra)
{
    ResolvedKey key;
    if (!ResolveKey(code, keyFormat, vendor, keyName, key))
        return false;
    if (outRemote || outExtra) {
        std::vector<std::string> parts;
        if (iniFile.empty())
            SplitString("%s;%s;html", ";", parts);
        else if (!ReadValueParts(key, iniFile, parts))
            return false;
        if (parts.size() < 2)
            return false;
        if (outRemote && record) {
            *outRemote = ExpandCodeTemplate(parts[1], code);
            const std::string file = record->FileName();
            *outRemote = ReplaceFirstPlaceholder(*outRemote, iniFile.empty() ? file : FileNamePart(file));
        }
        if (outExtra && parts.size() >= 3)
            *outExtra = parts[2];
    }
    FillLocalFolder(key, outLocalFolder);
    return true;
}

std::string JoinInfoKey(const std::string& format, const std::string& keyName, const std::string& vendor,
                        const std::string& iniFile)
{
    std::string text;
    for (const std::string* part : {&format, &vendor, &keyName, &iniFile}) {
        if (!text.empty() || part != &format)
            text += ';';
        text += part->empty() ? std::string(" ") : *part;
    }
    return text;
}

InfoKey ParseInfoPath(std::string_view text)
{
    std::vector<std::string> parts;
    SplitString(text, ";", parts);
    InfoKey key;
    std::string* fields[] = {&key.format, &key.vendor, &key.keyName, &key.iniFile};
    for (size_t i = 0; i < parts.size() && i < 4; ++i)
        *fields[i] = TrimBlanks(parts[i]);
    if (parts.size() < 4)
        key.iniFile = kDefaultInfoSettingsFile;
    return key;
}

std::string GetInfoFileTitle(const uint8_t* body)
{
    if (!body)
        return {};
    const char* title = reinterpret_cast<const char*>(body + 144);
    const char* remote = reinterpret_cast<const char*>(body + 208);
    return std::string(title, strnlen(title, 64)) + "-" + FileNamePart(std::string(remote, strnlen(remote, 192)));
}
