// Day-data exchange files of another program (.dad) and of our own (.qix),
// indexed and read for the known codes. The first byte picks the form.
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <DadFile.h>
#include <QixFile.h>

#include <cstring>
#include <memory>

KX_FUZZ_TARGET(ExchangeFile)
{
    if (size < 1)
        return 0;
    kxfuzz::PrepareStore();
    const bool qix = data[0] & 1;
    const std::string path = kxfuzz::WriteInputFile(qix ? "Exchange\\fuzz.qix" : "Exchange\\fuzz.dad", data + 1, size - 1);
    const std::unique_ptr<CDayExchangeFile> reader(qix ? new CQixExchangeFile : new CDayExchangeFile);
    JobRunFlag keepRunning{1};
    if (reader->Open(path.c_str(), &keepRunning) != 1)
        return 0;
    for (const StockCode& code : kxfuzz::StoreCodes()) {
        uint8_t request[32] = {};
        std::memcpy(request + 20, &code, sizeof code);
        reader->GetDayRecords(request, 1000);
        reader->ReadBlock(code);
    }
    return 0;
}
