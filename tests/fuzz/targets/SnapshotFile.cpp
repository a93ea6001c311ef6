// The market's snapshot file (.fen) replaced by damaged bytes, opened as the
// initialisation worker opens it, read by every answer built from it and
// written by a quote answer.
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <LocalDataFile.h>
#include <SnapshotFile.h>

#include <cstring>

namespace {

std::vector<uint8_t> QuoteAnswer(const StockCode& code)
{
    std::vector<uint8_t> answer(20 + 8 + 24 + 112, 0);
    const uint16_t type = 0x0201;
    const int16_t count = 1;
    std::memcpy(answer.data(), &type, sizeof type);
    std::memcpy(answer.data() + 16, &count, sizeof count);
    std::memcpy(answer.data() + 20, &code, sizeof code);
    return answer;
}

} // namespace

KX_FUZZ_TARGET(SnapshotFile)
{
    MarketRecord* market = kxfuzz::PrepareStore();
    const std::string path = GetFenFilePath(market);
    kxfuzz::WriteInputAt(path, data, size);
    OpenMarketFenFile(market, 0);
    std::vector<uint8_t> slots;
    int count = 0;
    if (CFenDataFile* file = GetFenFile(kxfuzz::StoreCodes()[0]))
        file->ReadAllSlots(slots, count);
    // The request types the snapshot file answers, through the local session.
    constexpr uint16_t kSnapshotRequests[] = {0x0101, 0x0201, 0x0202, 0x0203, 0x0301,
                                              0x0302, 0x0303, 0x060B, 0x0603};
    CLocalDataFile session;
    for (const StockCode& code : kxfuzz::StoreCodes()) {
        FenStockBlock block{};
        if (CFenDataFile* file = GetFenFile(code))
            file->ReadStockBlock(code, &block, sizeof block);
        std::vector<uint8_t> minutes;
        ReadFenStock(code, minutes, count);
        for (const uint16_t type : kSnapshotRequests) {
            const std::vector<uint8_t> request = kxfuzz::CodeRequest(type, code, std::vector<uint8_t>(8, 0));
            session.HandleRequest(request.data(), static_cast<int32_t>(request.size()), 1);
        }
    }
    const std::vector<uint8_t> quote = QuoteAnswer(kxfuzz::StoreCodes()[1]);
    SaveSnapshotAnswer(quote.data(), quote.size());
    return 0;
}
