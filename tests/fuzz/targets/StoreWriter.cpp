// Server answers of every type filed into the local store, as the local data
// session's writer takes them.
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <KxDiskWriteData.h>
#include <LocalDataFile.h>

KX_FUZZ_TARGET(StoreWriter)
{
    kxfuzz::PrepareStore();
    CLocalDataFile session;
    SaveAnswerToStore(session, data, static_cast<int32_t>(size), 20240103);
    return 0;
}
