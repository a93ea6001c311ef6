// The program's own day-data exchange file: a 16-byte head led by the magic
// 12344321, blocks of a 28-byte head and 30-byte records, and a terminator.
#pragma once

#include "DadFile.h"

#pragma pack(push, 1)
struct QixFileHeader {
    int32_t magic;
    int32_t created;  // seconds since 1970
    int32_t fileCount;
    int32_t reserved;  // 4000
};
static_assert(sizeof(QixFileHeader) == 16);

struct QixBlockHead {
    int32_t marker;  // -1
    StockCode code;
    int32_t zeros[3];
    int32_t dataLength;
};
static_assert(sizeof(QixBlockHead) == 28);
#pragma pack(pop)

constexpr int32_t kQixMagic = 12344321;
constexpr int32_t kQixReserved = 4000;
constexpr size_t kQixRecordSize = 30;

class CQixExchangeFile : public CDayExchangeFile {
public:
    CQixExchangeFile() : CDayExchangeFile(28, 30) {}

protected:
    const char* Extension() const override { return "qix"; }
    bool CheckFileHead() override;
    int64_t ScanStart() const override { return sizeof(QixFileHeader); }
    bool ParseBlockCode(int64_t offset, StockCode& out) override;
    int32_t NextBlockSize(int64_t& offset) override;
    void ConvertRecords(const uint8_t* data, int32_t count, const StockCode& code, int32_t multiplier,
                        DayRecord* out) const override;
};

// The reader of an exchange file extension ("qix" or "dad"), owned by the
// caller; null for others. Installed as the package intake's reader factory.
CDayRecordReader* MakeExchangeReader(const std::string& extension);
