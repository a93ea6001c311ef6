#include "SettingsLogs.h"

#include "PinyinTable.h"
#include "RunLog.h"
#include "StockManager.h"
#include "SysPath.h"
#include "TextTools.h"
#include "WriteReadStandardConfig.h"

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

// The sections of oldname.ini and the market type their codes are looked up in.
struct FormerNameSection {
    const char* name;
    uint16_t marketType;
};
constexpr FormerNameSection kFormerNameSections[] = {
    {"股票曾用名", 0},
    {"期货曾用名", MarketType::Futures},
    {"外汇曾用名", MarketType::Forex},
    {"外盘曾用名", MarketType::Foreign},
    {"港股曾用名", MarketType::HongKong},
};
constexpr int kFormerNameLookupFlags = LookupByCode | LookupNoDefault;
constexpr size_t kFormerPinyinLetters = 8;

// One security's former names, in the order their records are made.
struct FormerNameEntry {
    const StockCodeInfo* stock;
    std::vector<std::string> names;  // last name of the value first
};

// The stamp the market keeps of oldname.ini: month, day, hour and minute of
// its modification, local time. False when the time cannot be had.
bool FormerNamesStamp(const std::string& path, int32_t& stamp)
{
    const time_t modified = kx::GetFileModifiedTime(path);
    if (modified <= 0)
        return false;
    std::tm local{};
    if (!localtime_r(&modified, &local)) {
        ReportError("DrawBaseLib", ".\\PublicData", 418, "得到时间错误");
        return false;
    }
    stamp = (local.tm_mon + 1) * 1000000 + local.tm_mday * 10000 + local.tm_hour * 100 + local.tm_min;
    return true;
}

// The former names of every code of the file that names a known security,
// section by section; empty values and unknown codes are skipped.
std::vector<FormerNameEntry> ReadFormerNames(const std::string& path, size_t& keyCount)
{
    std::vector<FormerNameEntry> entries;
    keyCount = 0;
    for (const FormerNameSection& section : kFormerNameSections) {
        std::vector<std::string> codes;
        ReadProfileSectionNames(section.name, codes, path.c_str());
        keyCount += codes.size();
        for (const std::string& code : codes) {
            const std::string value = ReadProfileStringGrow(section.name, code.c_str(), "", path.c_str());
            if (value.empty())
                continue;
            const StockCodeInfo* stock =
                GetStockByCodeText(code.c_str(), section.marketType, kFormerNameLookupFlags, true);
            if (!stock)
                continue;
            FormerNameEntry entry{stock, {}};
            SplitString(value, ",", entry.names);
            std::reverse(entry.names.begin(), entry.names.end());
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

std::unique_ptr<StockCodeInfo> MakeFormerNameRecord(const StockCodeInfo& stock, const std::string& formerName)
{
    auto record = std::make_unique<StockCodeInfo>();
    record->CopyFrom(&stock);
    const std::string name = TrimBlanks(formerName);
    std::memset(record->name, 0, sizeof(record->name));
    std::memcpy(record->name, name.data(), std::min(name.size(), sizeof(record->name)));
    std::memset(record->pinyin, 0, sizeof(record->pinyin));
    MakePinyinInitials(name.c_str(), record->pinyin, kFormerPinyinLetters);
    return record;
}

void ResetFormerNamesMarket(MarketRecord& market)
{
    market.Clear();
    market.subMarketCount = 1;
    SubMarketInfo& sub = market.subMarkets[0];
    sub = SubMarketInfo{};
    sub.marketType = kFormerNamesSubMarket;
    std::strncpy(sub.name, "曾用名", sizeof(sub.name));
}

}  // namespace

void WriteErrorLog(const char* data, int length)
{
    if (!data || length < 1)
        return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::string stamp = kx::Format("***%02d%02d%02d%02d***", now.wDay, now.wHour, now.wMinute, now.wSecond);
    const std::string path = GetAppPath() + "error.dat";
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyNone) &&
        !file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone))
        return;
    file.SeekToEnd();
    std::string record = stamp;
    record.append(data, static_cast<size_t>(length));
    record += "\\r\\n";
    file.Write(record.data(), static_cast<UINT>(record.size()));
}

int LoadFormerNames(bool force)
{
    const std::string path = GetSysPath(SysPathSetting) + "oldname.ini";
    const auto lock = LockStockTables();
    MarketRecord* market = GetMarketInfo(kFormerNamesMarket);
    if (!kx::FileExists(path) || !market)
        return 0;
    int32_t stamp = 0;
    const bool stamped = FormerNamesStamp(path, stamp);
    if (!force && (!stamped || stamp == market->date))
        return 1;
    if (stamped)
        market->date = stamp;

    size_t keyCount = 0;
    const std::vector<FormerNameEntry> entries = ReadFormerNames(path, keyCount);
    if (keyCount == 0)
        return 0;
    ResetFormerNamesMarket(*market);
    std::vector<std::unique_ptr<StockCodeInfo>> records;
    size_t dropped = 0;
    for (const FormerNameEntry& entry : entries)
        for (const std::string& name : entry.names) {
            if (records.size() < static_cast<size_t>(kMaxFormerNames))
                records.push_back(MakeFormerNameRecord(*entry.stock, name));
            else
                ++dropped;
        }
    if (dropped)
        WriteRunLog(kx::Format("oldname.ini: %zu former names past %d dropped", dropped, kMaxFormerNames));
    market->ReplaceStockList(std::move(records));
    return 1;
}
