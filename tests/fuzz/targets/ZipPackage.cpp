// A downloaded data package: recognised as a zip archive and unpacked into
// the private temporary folder of the package intake.
#include "FuzzTarget.h"
#include "StoreSupport.h"

#include <KxDiskWriteData.h>

#include <string>
#include <vector>

KX_FUZZ_TARGET(ZipPackage)
{
    kxfuzz::PrepareStore();
    const std::string path = kxfuzz::WriteInputFile("Download\\package.zip", data, size);
    if (!IsZipFile(path))
        return 0;
    std::vector<std::string> list;
    UnzipPackage(path, list);
    ReleaseZipLibrary();
    return 0;
}
