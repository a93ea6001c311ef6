// A finance file (curfinance.fin form) imported by the user, and the same
// bytes arriving as a received "curfinance.fin".
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <FinanceData.h>
#include <KxDiskWriteData.h>

KX_FUZZ_TARGET(FinanceImport)
{
    kxfuzz::PrepareStore();
    LoadFinanceFile(kxfuzz::WriteInputFile("Import\\import.fin", data, size));
    for (const StockCode& code : kxfuzz::StoreCodes())
        GetFinanceField(GetFinanceData(&code), 11151);
    InstallFinanceOrExRights(data, size, "curfinance.fin");
    return 0;
}
