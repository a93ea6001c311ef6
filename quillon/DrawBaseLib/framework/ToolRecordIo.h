// Raw reads of a tool's stored record: a short read is a damaged file.
#pragma once

#include <kxplat/Archive.h>

inline void ReadToolBytes(CArchive& ar, void* data, UINT size)
{
    if (ar.Read(data, size) != size)
        throw CArchiveException(CArchiveException::endOfFile);
}

// Writes or reads a block of plain fields of a tool's own part.
inline void ExchangeToolBytes(CArchive& ar, void* data, UINT size)
{
    if (ar.IsStoring())
        ar.Write(data, size);
    else
        ReadToolBytes(ar, data, size);
}
