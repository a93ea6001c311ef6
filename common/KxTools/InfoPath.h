// The information vendor, its market names and the remote and local paths of
// information files, resolved from the vendor's section of a settings file
// (normally Setting\infopath.ini). Values of that file are up to three parts
// separated by ";": index path template; content path template; extra value.
#pragma once

#include "MarketRecords.h"

#include <string>
#include <string_view>
#include <vector>

struct InfoRecord;

// Information kinds and their key formats.
constexpr const char* kF10KeyFormat = "%sF10资讯路径";
constexpr const char* kTrendKeyFormat = "%s分时资讯路径";
constexpr const char* kSpecialKeyFormat = "%s特色资讯路径";
constexpr const char* kAfterCloseKeyFormat = "%s盘后资讯路径";
constexpr const char* kReportKeyFormat = "%s报表资讯路径";
constexpr const char* kDefaultInfoSettingsFile = "infopath.ini";
constexpr const char* kCommentaryKeyName = "实时解盘";
// The key format of an information kind (80, 96, 101, 105, 130); null for others.
const char* GetInfoKindKeyFormat(int kind);

// The vendor of the current quote site; chosen from infopath.ini and stored in
// the application profile when none is stored yet.
std::string GetInfoVendor();
void SetInfoVendor(const std::string& name, bool write);
// Makes SetInfoVendor the hook through which server settings reset the vendor.
void InstallInfoVendorHook();
std::string GetInfoMarketName(uint16_t marketType);
bool IsInfoMenuMarker(std::string_view text);

// Folders under the information folder; each is created.
std::string GetInfoDataPath();
std::string GetUserInfoPath();
std::string GetSearchPath();
std::string GetFavoritesPath(const std::string& name);

// One file-name component made of any text a server or a file gave: path and
// reserved characters become '_', and "", "." or ".." become "_".
std::string ToSafeFileComponent(std::string_view text);
// The settings files an information key text may name.
bool IsKnownInfoSettingsFile(std::string_view name);
// The part after the last separator.
std::string FileNamePart(std::string_view path);

// Lower-cased; "$jys" becomes the market folder, "$code" the code.
std::string ExpandCodeTemplate(const std::string& templateText, const StockCode* code);

// Output arguments may be null. On a missing value the key is added empty to
// the settings file so that it can be filled in.
bool ResolveInfoIndexPath(const StockCode* code, const std::string& keyFormat, std::string* outRemote,
                          std::string* outLocalFolder, const std::string& vendor, const std::string& keyName,
                          const std::string& iniFile, std::string* outExtra = nullptr);
bool ResolveInfoContentPath(const StockCode* code, const InfoRecord* record, const std::string& keyFormat,
                            std::string* outRemote, std::string* outLocalFolder, const std::string& vendor,
                            const std::string& keyName, const std::string& iniFile, std::string* outExtra = nullptr);

// "format;vendor;keyName;iniFile": the section before its key, as the local
// store's folders nest (vendor folder, then key folder). An empty part is
// written as one blank.
std::string JoinInfoKey(const std::string& format, const std::string& keyName, const std::string& vendor,
                        const std::string& iniFile);
struct InfoKey {
    std::string format;
    std::string keyName;
    std::string vendor;
    std::string iniFile;
};
InfoKey ParseInfoPath(std::string_view text);

// Title + "-" + the file-name part of the remote path of an information
// answer; body points at the answer's byte 16 and holds at least 400 bytes.
std::string GetInfoFileTitle(const uint8_t* body);
