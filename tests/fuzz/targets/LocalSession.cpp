// Request packets, single and combined, handed to the local data session,
// which answers them from the local store.
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <LocalDataFile.h>

KX_FUZZ_TARGET(LocalSession)
{
    kxfuzz::PrepareStore();
    CLocalDataFile session;
    session.HandleRequest(data, static_cast<int32_t>(size), 1);
    session.HandleRequest(data, static_cast<int32_t>(size), 0);
    return 0;
}
