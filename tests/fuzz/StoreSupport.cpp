#include "StoreSupport.h"

#include "../stocks/StocksTestSupport.h"

#include <LocalDataFiles.h>
#include <LocalDataRequest.h>
#include <SnapshotFile.h>

#include <cstring>

namespace kxfuzz {

const std::vector<StockCode>& StoreCodes()
{
    static const std::vector<StockCode> codes = {MakeCode(0x1100, "1A0001"), MakeCode(0x1101, "600000"),
                                                 MakeCode(0x1101, "600001")};
    return codes;
}

MarketRecord* PrepareStore()
{
    static MarketRecord* const market = [] {
        MarketRecord* applied = ApplyFreshBlock(ShanghaiBlock(
            20240103,
            {{"1A0001", "上证指数", 0x1100}, {"600000", "蒲帆银行", 0x1101, 1000}, {"600001", "邯钢", 0x1101, 500}}));
        InstallLocalStore();
        // As the initialisation worker does once the market is applied.
        OpenMarketFenFile(applied, 1);
        return applied;
    }();
    return market;
}

std::vector<uint8_t> CodeRequest(uint16_t type, const StockCode& code, const std::vector<uint8_t>& tail)
{
    std::vector<uint8_t> request(kRequestCodesOffset + sizeof code, 0);
    const int16_t count = 1;
    std::memcpy(request.data(), &type, sizeof type);
    std::memcpy(request.data() + kRequestCountOffset, &count, sizeof count);
    std::memcpy(request.data() + kRequestCodesOffset, &code, sizeof code);
    request.insert(request.end(), tail.begin(), tail.end());
    return request;
}

} // namespace kxfuzz
