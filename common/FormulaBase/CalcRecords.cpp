/*
 * Copies and frees the node trees of report columns, and formats and archives alarm hits. Reading
 * a hit takes the fields in the order in which they were written, so both halves of Serialize must
 * change together.
 */
#include "CalcRecords.h"

#include <kxplat/Archive.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

ColumnFormula::~ColumnFormula()
{
    for (ExpNode* node : nodes)
        FreeTree(node);
}

void ColumnFormula::CopyFrom(const ColumnFormula& other)
{
    for (ExpNode* node : nodes)
        FreeTree(node);
    nodes.clear();
    id = other.id;
    name = other.name;
    function = other.function;
    flags = other.flags;
    for (const ExpNode* node : other.nodes)
        nodes.push_back(CopyTree(node));
}

std::string AlarmHit::FormatTime() const
{
    // 3151405 splits into 3, 15, 14 and 5 and gives "03-15 14:05".
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d", time / 1000000, time / 10000 % 100, time / 100 % 100,
                  time % 100);
    return text;
}

void AlarmHit::Serialize(CArchive& ar)
{
    constexpr size_t kCodeLength = sizeof stock.code;
    if (ar.IsStoring()) {
        flags &= uint16_t(~1u);
        ar << time << stock.marketType << stock.GetCodeString() << description << conditionIndex << conditionName
           << int32_t(averages.size());
        for (double average : averages)
            ar << average;
        ar << flags;
        return;
    }
    std::string code;
    int32_t count = 0;
    ar >> time >> stock.marketType >> code >> description >> conditionIndex >> conditionName >> count;
    // Clearing first pads a short code with zeros; a longer one is cut to the field.
    std::memset(stock.code, 0, kCodeLength);
    std::memcpy(stock.code, code.data(), std::min(code.size(), kCodeLength));
    // A negative count would become a huge size_t in assign, so it is refused first.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckAvailable(ULONGLONG(count), sizeof(double));
    averages.assign(size_t(count), 0.0);
    for (double& average : averages)
        ar >> average;
    ar >> flags;
}
