// The per-market files of the OTHER folder: the big-order (mass) data file
// of the trading day and the name of the combined-ranking file.
#pragma once

#include "DataBuffer.h"

#include <kxplat/File.h>

#include <cstdint>
#include <string>

#pragma pack(push, 1)

struct MassFileHeader {
    int32_t kind;  // kMassFileKind
    int32_t date;  // the market's trading date the records belong to
    int32_t version;
    int32_t reserved;
};
static_assert(sizeof(MassFileHeader) == 16);

#pragma pack(pop)

constexpr int32_t kMassFileKind = 20031005;
constexpr int32_t kMassFileVersion = 2003;
constexpr int32_t kMassRecordBytes = 24;
constexpr size_t kMassRecordMarketAt = 4;  // the record's StockCode starts here

// After-close root + market name + "\OTHER\" + the file of the answer type
// (0x0205: "<type>.GEN", 0x0901: "901.MSS", others: the folder alone).
std::string MassDataPath(uint16_t marketType, int16_t answerType);
// Opens the market's big-order file with a header of its current trading
// day; a reset, another day or a foreign header empties it. 0 for a market
// the stock manager does not know.
int OpenMassFile(CFile& file, uint16_t marketType, bool reset);
// The market's stored big-order records; 1 when there is at least one byte.
int ReadMassData(DataBuffer& out, uint16_t marketType);
// Each market's records of this call replace what its file held.
int WriteMassData(const void* records, int16_t count);
