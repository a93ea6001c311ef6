// Day-data exchange files. CDayExchangeFile reads the .dad files of another
// analysis program (no file head; blocks of a 32-byte head and 32-byte
// records); CQixExchangeFile (QixFile.h) reads the program's own .qix files.
// Both index the file by code once and hand out a security's records as
// 40-byte DayRecords.
#pragma once

#include "DataBuffer.h"
#include "LocalDataFile.h"

#include <MarketRecords.h>

#include <kxplat/File.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

struct DayRecord;

class CDayExchangeFile : public CDayRecordReader {
public:
    CDayExchangeFile() : CDayExchangeFile(32, 32) {}
    ~CDayExchangeFile() override = default;

    // 1 when open and indexed (an empty path only clears the index).
    int Open(const char* path, const JobRunFlag* keepRunning) override;
    // The security's records (StockCode at request +20); valid until the next call.
    const DataBuffer* GetDayRecords(const void* request, int32_t priceMultiplier) override;
    // The raw data of the code's block; valid until the next call.
    const DataBuffer* ReadBlock(const StockCode& code);

    size_t IndexedBlocks() const { return m_index.size(); }

protected:
    struct BlockEntry {
        int64_t offset;
        int32_t size;  // data bytes behind the head
    };

    CDayExchangeFile(int32_t headSize, int32_t recordSize) : m_headSize(headSize), m_recordSize(recordSize) {}

    virtual const char* Extension() const { return "dad"; }
    // Checks the file head once the file is open.
    virtual bool CheckFileHead() { return true; }
    virtual int64_t ScanStart() const { return 0; }
    virtual bool ParseBlockCode(int64_t offset, StockCode& out);
    // The data size of the block at offset; offset moves past the block.
    virtual int32_t NextBlockSize(int64_t& offset);
    virtual void ConvertRecords(const uint8_t* data, int32_t count, const StockCode& code, int32_t multiplier,
                                DayRecord* out) const;

    bool ReadAt(int64_t offset, void* buffer, size_t size);
    bool ReadInt32At(int64_t offset, int32_t& value) { return ReadAt(offset, &value, sizeof value); }
    int64_t FileLength() const { return m_length; }

    std::unique_ptr<CFile> m_file;
    int32_t m_headSize;
    int32_t m_recordSize;

private:
    // The exchange and the code: both exchanges use the codes 000001 on.
    using BlockKey = std::pair<uint16_t, std::string>;
    static BlockKey KeyOf(const StockCode& code);
    void BuildIndex(const JobRunFlag* keepRunning, const std::string& fileName);
    bool IsValidBlock(int64_t offset, int32_t size);

    int64_t m_length = 0;
    std::map<BlockKey, BlockEntry> m_index;
};
