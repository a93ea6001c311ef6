/*
 * Writes a synthetic market's daily bars as one package file: a header, a block per Shanghai or
 * Shenzhen security that has bars, and an end mark. WriteDayPackage goes through the securities in
 * batches, each with a market of its own, and BlockOf turns one history into bytes. All writing
 * goes to a side file that takes the final name at the end, so a file under that name is a
 * finished one and later calls can return early.
 */
#include "DayPackage.h"

#include <QixFile.h>

#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

namespace kxtest {
namespace {

constexpr size_t kBatch = 250;  // securities whose histories one market keeps

// The package names a security by its exchange: 0x1100 or 0x1200.
uint16_t ExchangeOf(const SyntheticSecurity& security) { return security.code.marketType & 0xFF00; }
bool InPackage(const SyntheticSecurity& security)
{
    return ExchangeOf(security) == MarketType::Shanghai || ExchangeOf(security) == MarketType::Shenzhen;
}

// A block: the head, then the first 30 bytes of each bar.
std::string BlockOf(const SyntheticSecurity& security, const std::vector<DayRecord>& bars)
{
    // The length counts the bar bytes after the head, not the bars: 100 bars of 30 bytes give
    // 3000. The market type is reduced to its exchange, 0x1101 to 0x1100.
    QixBlockHead head{};
    head.marker = -1;
    head.code = security.code;
    head.code.marketType = ExchangeOf(security);
    head.dataLength = int32_t(bars.size() * kQixRecordSize);
    std::string block(reinterpret_cast<const char*>(&head), sizeof head);
    for (const DayRecord& bar : bars)
        block.append(reinterpret_cast<const char*>(&bar), kQixRecordSize);
    return block;
}

}  // namespace

std::string DayPackageName(const SyntheticMarket& market)
{
    const SyntheticMarketOptions& options = market.Options();
    return kx::Format("day-%u-%d-%d.qix", unsigned(options.seed), options.securities, int(market.TradingDate()));
}

bool WriteDayPackage(const SyntheticMarketOptions& options, const std::string& path, const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop && stop->load(); };
    if (kx::FileExists(path))
        return true;
    const std::string part = path + ".part";
    CFile file;
    if (!kx::CreateFolderChain(kx::FolderOf(path)) ||
        !file.Open(part.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    const size_t count = SyntheticMarket(options).Securities().size();
    const QixFileHeader header{kQixMagic, int32_t(std::time(nullptr)), int32_t(count), kQixReserved};
    bool written = file.Write(&header, sizeof header);
    for (size_t first = 0; written && first < count; first += kBatch) {
        // The same options must make the same list each time, since index i carries on from batch
        // to batch. With 600 securities the batches start at 0, 250 and 500.
        const auto batch = std::make_unique<SyntheticMarket>(options);
        for (size_t i = first; written && !stopped() && i < std::min(count, first + kBatch); ++i) {
            const SyntheticSecurity& security = batch->Securities()[i];
            if (!InPackage(security))
                continue;
            const std::vector<DayRecord>& bars = batch->DailyBars(security);
            if (bars.empty())
                continue;
            const std::string block = BlockOf(security, bars);
            written = file.Write(block.data(), UINT(block.size()));
        }
    }
    const int32_t terminator[] = {-1, 0};
    written = written && file.Write(terminator, sizeof terminator);
    // Closed before the move, so that all data is out of the file object when the name changes.
    file.Close();
    // A failed write, a stop or a failed move all end here, and the side file is removed.
    if (!written || stopped() || !kx::MovePath(part, path, true)) {
        kx::DeleteFilePath(part);
        return false;
    }
    return true;
}

}  // namespace kxtest
