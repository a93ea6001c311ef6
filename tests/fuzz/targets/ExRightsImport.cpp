// An ex-rights file (default.PWR form) imported by the user, and the same
// bytes arriving as a received "exright.dat".
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <ExRights.h>
#include <KxDiskWriteData.h>

KX_FUZZ_TARGET(ExRightsImport)
{
    kxfuzz::PrepareStore();
    LoadExRightFile(kxfuzz::WriteInputFile("Import\\import.PWR", data, size));
    for (const StockCode& code : kxfuzz::StoreCodes()) {
        ExRightList list;
        CopyExRightList(&code, list);
    }
    InstallFinanceOrExRights(data, size, "exright.dat");
    return 0;
}
