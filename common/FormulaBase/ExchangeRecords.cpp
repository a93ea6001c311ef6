/*
 * Fills the drag payload and keeps the process-wide placement flags; each DragDataRecord setter
 * clears first, so the payload carries a text, a security or a page entry, never two of them at
 * once.
 */
#include "ExchangeRecords.h"

#include <kxplat/Object.h>
#include <kxplat/Text.h>

#include <cstring>

void DragDataRecord::Clear()
{
    std::memset(text, 0, sizeof text);
    std::memset(&stock, 0, sizeof stock);
    std::memset(pageItem, 0, sizeof pageItem);
}

void DragDataRecord::SetText(const std::string& newText)
{
    Clear();
    kx::CopyTruncated(text, sizeof text, newText);
}

void DragDataRecord::SetCode(const void* stockRecord)
{
    Clear();
    // Copies sizeof stock raw bytes, so the caller's record must be at least that long; null
    // leaves the security zeroed.
    if (stockRecord)
        std::memcpy(&stock, stockRecord, sizeof stock);
}

void DragDataRecord::SetPageItem(const void* entry)
{
    Clear();
    if (entry)
        std::memcpy(pageItem, entry, sizeof pageItem);
}

DialogColorEntry& DialogColorEntry::operator=(const DialogColorEntry& other)
{
    value1 = other.value1;
    value2 = other.value2;
    value3 = other.value3;
    value4 = other.value4;
    return *this;
}

EidolonItem::EidolonItem() = default;
EidolonItem::~EidolonItem() = default;

FormulaPlacement& GetFormulaPlacement()
{
    static FormulaPlacement placement;
    return placement;
}

uint32_t TestFlags(uint32_t mask)
{
    return GetFormulaPlacement().flags & mask;
}
