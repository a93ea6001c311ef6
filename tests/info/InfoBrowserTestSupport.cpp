/*
 * Builds in memory the index entries, answer packets and notices that the information browser's
 * tests feed to the code under test. The entry builders start from zeroed records and fill fixed
 * offsets. InfoAnswerBytes makes a packet that CompleteNotify then wraps without copying.
 * RegisterPudongBank must run before a test looks up the stock named by PudongBankCode.
 */
#include "InfoBrowserTestSupport.h"

#include <QuoteSiteFixture.h>
#include <StockManager.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Time.h>

#include <cstring>

InfoRecord MineEntry(const MineEntryFields& fields)
{
    InfoRecord entry{};
    entry.bytes[0] = mineentry::kServiceMark;
    entry.SetInt32(3, fields.date);
    entry.SetInt32(7, fields.time);
    // Copying at most 63 bytes leaves a zero after the title, because the record starts zeroed.
    std::memcpy(entry.TitleField(), fields.title.data(), std::min<size_t>(fields.title.size(), 63));
    std::memcpy(entry.FileField(), fields.contentPath.data(), std::min<size_t>(fields.contentPath.size(), 79));
    std::memcpy(entry.bytes + mineentry::kAuthor, fields.author.data(), std::min<size_t>(fields.author.size(), 8));
    std::memcpy(entry.bytes + mineentry::kSource, fields.source.data(), std::min<size_t>(fields.source.size(), 12));
    entry.SetInt32(mineentry::kServiceNumber, fields.service);
    entry.SetInt32(mineentry::kDepartment, -1);
    entry.SetInt32(mineentry::kIndexNumber, fields.indexNumber);
    // Stamps past the fifth are ignored; they lie 4 bytes apart.
    for (size_t i = 0; i < fields.stamps.size() && i < 5; ++i)
        entry.SetInt32(mineentry::kAttachmentStamps + 4 * i, fields.stamps[i]);
    entry.bytes[mineentry::kState] = fields.state;
    return entry;
}

InfoRecord PlainEntry(int32_t date, int32_t time, const std::string& title)
{
    InfoRecord entry{};
    entry.SetInt32(3, date);
    entry.SetInt32(7, time);
    std::memcpy(entry.TitleField(), title.data(), std::min<size_t>(title.size(), 63));
    return entry;
}

std::vector<uint8_t> InfoAnswerBytes(uint16_t type, uint8_t serial, uint32_t key, const std::string& data)
{
    std::vector<uint8_t> bytes(420 + data.size(), 0);
    kx::WriteAt(bytes.data(), 0, type);
    bytes[2] = serial;
    kx::WriteAt(bytes.data(), 4, key);
    // The data length goes in front of the data, so "x" gives 1 at 416 and a packet of 421 bytes.
    kx::WriteAt(bytes.data(), 416, int32_t(data.size()));
    std::memcpy(bytes.data() + 420, data.data(), data.size());
    return bytes;
}

CommNotify CompleteNotify(const std::vector<uint8_t>& answer)
{
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.kind = kNotifyReceived;
    notify.event = 4;
    // Equal lengths mark the answer as fully received. The notice points into the vector, which
    // must outlive it.
    notify.totalLength = notify.currentLength = int32_t(answer.size());
    notify.data = answer.data();
    return notify;
}

int32_t DaysBefore(int32_t ymd, int days)
{
    SYSTEMTIME day{};
    day.wYear = WORD(ymd / 10000);
    day.wMonth = WORD(ymd / 100 % 100);
    day.wDay = WORD(ymd % 100);
    // Going through milliseconds carries over month ends: 20240301 less 1 day gives 20240229.
    const SYSTEMTIME before = kx::EpochMsToSystemTime(kx::SystemTimeToEpochMs(day) - int64_t(days) * 86400000);
    return before.wYear * 10000 + before.wMonth * 100 + before.wDay;
}

void RegisterPudongBank()
{
    kxtest::InitMarketSpec shanghai;
    shanghai.name = "上海";
    shanghai.marketType = 0x1100;
    shanghai.subName = "上证A股";
    shanghai.subMarketType = 0x1101;
    shanghai.codes = {"600000"};
    shanghai.names = {"蒲帆银行"};
    const std::string answer = kxtest::InitAnswer({shanghai});
    constexpr size_t kFirstBlock = 20;  // the answer's head and its two counts
    MarketRecord* market = nullptr;
    // The block is read behind the first 20 bytes, and the 1 matches the single market built
    // above.
    ApplyMarketBlock(reinterpret_cast<const uint8_t*>(answer.data() + kFirstBlock), 1, &market, nullptr, true);
}

StockCode PudongBankCode()
{
    StockCode code{};
    code.marketType = 0x1101;
    std::memcpy(code.code, "600000", 6);
    return code;
}
