// Market initialisation answers (type 0x0101) applied as the initialisation
// worker applies them.
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <DataInitThread.h>

KX_FUZZ_TARGET(InitAnswer)
{
    kxfuzz::PrepareStore();
    const auto job = InitJob::FromAnswer(data, size);
    if (job)
        ProcessInitJob(*job);
    return 0;
}
