#include "FinanceData.h"

#include <ServerSettings.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr size_t kFinanceHeaderBytes = 8;

// Ordered by code, so the saved file is the same for the same table.
using FinanceTable = std::map<std::string, FinanceBlock>;

std::unique_ptr<FinanceTable>& Finances()
{
    static std::unique_ptr<FinanceTable> table;
    return table;
}

float Slot(const FinanceBlock& block, int slot) { return block.values[slot - 1]; }

std::vector<std::pair<std::string, FinanceBlock>> ParseFinanceFile(const std::string& bytes)
{
    std::vector<std::pair<std::string, FinanceBlock>> blocks;
    const size_t count = (bytes.size() - kFinanceHeaderBytes) / sizeof(FinanceFileRecord);
    for (size_t i = 0; i < count; ++i) {
        FinanceFileRecord record;
        std::memcpy(&record, bytes.data() + kFinanceHeaderBytes + i * sizeof record, sizeof record);
        FinanceBlock block;
        std::memcpy(block.values, record.values, sizeof block.values);
        blocks.emplace_back(std::string(record.code, strnlen(record.code, sizeof record.code)), block);
    }
    return blocks;
}

std::string SerializeFinances()
{
    std::string bytes(kFinanceHeaderBytes, '\0');
    for (const auto& [code, block] : Finances() ? *Finances() : FinanceTable{}) {
        FinanceFileRecord record{};
        std::memcpy(record.code, code.data(), std::min(code.size(), sizeof record.code));
        std::memcpy(record.values, block.values, sizeof record.values);
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    return bytes;
}

}  // namespace

std::string DefaultFinancePath() { return GetSysPath(SysPathSetting) + "curfinance.fin"; }

int ClearFinanceData(bool deleteTable)
{
    if (deleteTable)
        Finances().reset();
    else if (Finances())
        Finances()->clear();
    return 1;
}

void ReplaceFinanceTable(const std::vector<std::pair<std::string, FinanceBlock>>& blocks)
{
    auto table = std::make_unique<FinanceTable>();
    for (const auto& [code, block] : blocks)
        table->emplace(code, block);  // the first block of a code wins
    Finances() = std::move(table);
}

int LoadFinanceFile(const std::string& path)
{
    const std::string defaultPath = DefaultFinancePath();
    if (kx::CompareNoCase(path, defaultPath) == 0) {
        kx::ReplaceFileAtomically(defaultPath, SerializeFinances());
        return 0;
    }
    std::string bytes;
    if (!kx::ReadWholeFile(path.empty() ? defaultPath : path, bytes) || bytes.size() < kFinanceHeaderBytes)
        return 0;  // the table and the default file stay as they were
    ReplaceFinanceTable(ParseFinanceFile(bytes));
    if (!path.empty())
        kx::ReplaceFileAtomically(defaultPath, bytes);
    return static_cast<int>(Finances()->size());
}

const FinanceBlock* GetFinanceData(const StockCode* code)
{
    if (!code || !Finances())
        return nullptr;
    const auto found = Finances()->find(code->GetCodeString());
    return found == Finances()->end() ? nullptr : &found->second;
}

const FinanceBlock* GetFinanceDataOf(const StockCode* code) { return GetFinanceData(code); }

double GetFinanceField(const FinanceBlock* block, int column)
{
    if (!block)
        return kMissingFinanceValue;
    if (column >= 11151 && column <= 11159)
        return Slot(*block, column - 11148);
    if (column >= 11172 && column <= 11199)
        return Slot(*block, column - 11160);
    return kMissingFinanceValue;
}

double GetStockInfoPercent(const FinanceBlock* block, const StockCode* code)
{
    if (!code)
        return kMissingFinanceValue;
    double value;
    if ((code->marketType & MarketType::SubTypeMask) == 0x2)
        value = GetFinanceField(block, 11155);
    else if (MarketType::IsIndexType(code->marketType))
        return 0;
    else
        value = GetFinanceField(block, 11157);
    return std::trunc(value) == kMissingFinanceValue ? value : value * 100;
}
