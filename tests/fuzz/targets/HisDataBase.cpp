// A history database file replaced by damaged bytes: its index loaded, days
// read back, forward and back from a reference day, and a day written into it.
// The first byte picks the data kind.
#include "FuzzTarget.h"

#include <DataBuffer.h>
#include <HisDataBaseFile.h>

#include <vector>

KX_FUZZ_TARGET(HisDataBase)
{
    if (size < 1)
        return 0;
    constexpr int32_t kKinds[] = {kOrderBookKind, kHistoryMinuteKind, kTickKind, kIndexDetailKind, kSpareKind};
    const int32_t kind = kKinds[data[0] % 5];
    const std::string path = kxfuzz::WriteInputFile("History\\fuzz.db", data + 1, size - 1);
    CHisDataBaseFile db(path, kind);
    if (!db.LoadIndex())
        return 0;
    constexpr struct {
        int32_t key;
        int16_t skip;
        int16_t wanted;
    } kReads[] = {{0, -1, 0}, {-1, 0, 5}, {-3, 2, 100}, {20240103, -1, 0}, {20240102, 1, 1}};
    std::vector<uint8_t> entry(1024);
    for (const auto& read : kReads) {
        DataBuffer out;
        db.ReadEntry(&out, entry.data(), read.key, read.skip, read.wanted, 20240103);
    }
    const size_t recordSize = db.Header().recordSize > 0 ? db.Header().recordSize : 24;
    const std::vector<uint8_t> records(recordSize * 3, 0x5A);
    const std::vector<uint8_t> entryTemplate(512, 0);
    db.WriteEntry(records.data(), 3, entryTemplate.data(), 20240104);
    return 0;
}
