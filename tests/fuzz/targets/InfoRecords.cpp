// Information records from outside: vendor index data (as answers bring it
// and as index files searched on disk hold it) and the 520-byte record files.
// The first byte picks which.
#include "FuzzTarget.h"

#include <InfoRecords.h>

#include <kxplat/FileSystem.h>

#include <vector>

namespace {

void ReadIndexData(const uint8_t* data, size_t size)
{
    int32_t count = 0;
    const InfoRecord* records = LocateInfoRecords(data, static_cast<int64_t>(size), count);
    if (!records)
        return;
    std::vector<const InfoRecord*> found;
    FilterInfoRecordsByDate(records, count, found, 20000101, 20991231);
    FilterInfoRecordsByKeywords(records, count, found, {"公告", "A"});
    for (const InfoRecord* record : found)
        (void)record->Title(), (void)record->FileName(), (void)record->ConnectionKind();
}

void SearchIndexFiles(const uint8_t* data, size_t size)
{
    const std::string folder = kxfuzz::ProcessFolder() + "InfoSearch\\";
    // The name puts the file within the search: a subfolder of the searched folder, the extension
    // passed to SearchInfoFiles, and a day, 20240103, inside the range 20000101 to 20991231.
    kxfuzz::WriteInputAt(folder + "vendor\\20240103.idx", data, size);
    const std::string result = kxfuzz::ProcessFolder() + "search.dat";
    SearchInfoFiles(folder, {"公告"}, 20000101, 20991231, "Key", "Vendor", kxfuzz::ProcessFolder() + "info.ini",
                    result, "idx", nullptr, nullptr);
    // Removed after the search, so one input's result does not stay for the next.
    kx::DeleteFilePath(result);
}

void ReadRecordFile(const uint8_t* data, size_t size)
{
    const std::string path = kxfuzz::WriteInputFile("Info\\marks.dat", data, size);
    // Each record is looked up in the file it was loaded from, so the same bytes go through both
    // the loader and the lookup.
    for (const InfoMarkRecord& mark : LoadRecordFile520(path))
        IsInfoRecordInFile(mark.record, path);
}

} // namespace

KX_FUZZ_TARGET(InfoRecords)
{
    // The picking byte must exist; without this check size - 1 would wrap round to a huge length.
    // A byte of 7 gives 7 % 3 = 1, the search on disk.
    if (size < 1)
        return 0;
    switch (data[0] % 3) {
    case 0:
        ReadIndexData(data + 1, size - 1);
        break;
    case 1:
        SearchIndexFiles(data + 1, size - 1);
        break;
    default:
        ReadRecordFile(data + 1, size - 1);
        break;
    }
    return 0;
}
