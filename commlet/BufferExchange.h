// Data exchange between a control and a fixed-size character field of a
// record (no terminator when the text fills the field).
#pragma once

#include <kxplat/DataExchange.h>

#include <cstddef>

namespace commlet {

void DDX_TextBuffer(CDataExchange* pDX, int nIDC, char* buffer, size_t length);

template <size_t N>
void DDX_TextBuffer(CDataExchange* pDX, int nIDC, char (&field)[N])
{
    DDX_TextBuffer(pDX, nIDC, field, N);
}

} // namespace commlet
