#include "CalcRecords.h"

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
