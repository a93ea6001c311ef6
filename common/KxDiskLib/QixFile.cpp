#include "QixFile.h"

#include "LocalDataFiles.h"

#include <kxplat/Text.h>

#include <cstring>

bool CQixExchangeFile::CheckFileHead()
{
    int32_t magic = 0;
    return FileLength() > 15 && ReadInt32At(0, magic) && magic == kQixMagic;
}

int32_t CQixExchangeFile::NextBlockSize(int64_t& offset)
{
    QixBlockHead head{};
    if (!ReadAt(offset, &head, sizeof head) || head.marker != -1 || head.dataLength <= 0 ||
        head.dataLength > FileLength())
        return 0;
    offset += sizeof head + head.dataLength;
    return head.dataLength;
}

bool CQixExchangeFile::ParseBlockCode(int64_t offset, StockCode& out)
{
    return ReadAt(offset + 4, &out, sizeof out);
}

void CQixExchangeFile::ConvertRecords(const uint8_t* data, int32_t count, const StockCode&, int32_t,
                                      DayRecord* out) const
{
    for (int32_t i = 0; i < count; ++i) {
        std::memcpy(&out[i], data + static_cast<size_t>(i) * kQixRecordSize, kQixRecordSize);
        out[i].extraPrice = kNoExtraPrice;
    }
}

CDayRecordReader* MakeExchangeReader(const std::string& extension)
{
    if (kx::EqualsNoCase(extension, "qix"))
        return new CQixExchangeFile;
    if (kx::EqualsNoCase(extension, "dad"))
        return new CDayExchangeFile;
    return nullptr;
}
