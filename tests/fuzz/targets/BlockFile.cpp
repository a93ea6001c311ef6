// A stock-block file (.blk) in either form, read as the block lists read it;
// the older form is rewritten in the current one.
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <BlockFile.h>
#include <GlobalBlock.h>
#include <StockManager.h>
#include <SysPath.h>

#include <vector>

KX_FUZZ_TARGET(BlockFile)
{
    kxfuzz::PrepareStore();
    const std::string path = GetBlockFilePath("fuzz");
    kxfuzz::WriteInputAt(path, data, size);
    GlobalBlock holder;
    LoadBlockFile(holder, "fuzz");
    std::vector<StockCodeInfo*> stocks;
    LoadBlockStocks(&stocks, "fuzz");
    return 0;
}
