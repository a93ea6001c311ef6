#include "FuturesFeeTable.h"

#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Profile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kFuturesSection = "futures";
constexpr const char* kSystemSection = "system";
constexpr size_t kVarietyFields = 6;

float LeadingNumber(const std::string& text)
{
    return float(std::strtod(text.c_str(), nullptr));
}

std::string ThreeDecimals(float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", double(value));
    return text;
}

}  // namespace

FuturesFeeTable::FuturesFeeTable(std::string path) : m_path(std::move(path))
{
    Load();
}

FuturesFeeTable::~FuturesFeeTable()
{
    Save();
}

std::string FuturesFeeTable::DefaultPath()
{
    return GetSysPath(SysPathSetting) + "FuturesCalc.ini";
}

void FuturesFeeTable::Load()
{
    RemoveAll();
    const char* file = m_path.c_str();
    std::vector<std::string> names;
    ReadProfileSectionNames(kFuturesSection, names, file);
    for (const std::string& name : names) {
        std::string value;
        if (!ReadProfileStringTo(kFuturesSection, name.c_str(), value, file) || value.empty())
            continue;
        std::vector<std::string> fields;
        SplitString(value, ";", fields);
        if (fields.size() < kVarietyFields) {
            ReportError("Quillon", "DlgFuturesSetting", 73, value);
            continue;
        }
        auto variety = std::make_unique<FuturesVariety>();
        variety->name = name;
        variety->marginRate = LeadingNumber(fields[0]);
        variety->fee = LeadingNumber(fields[1]);
        variety->lotSize = LeadingNumber(fields[2]);
        variety->feeUnit = int8_t(std::atoi(fields[3].c_str()));
        variety->t0Fee = LeadingNumber(fields[4]);
        variety->t0FeeUnit = int8_t(std::atoi(fields[5].c_str()));
        Add(std::move(variety));
    }
    std::string number;
    m_maxLoss = ReadProfileStringTo(kSystemSection, "Loss", number, file) ? LeadingNumber(number) : 0;
    m_minProfit = ReadProfileStringTo(kSystemSection, "minprofit", number, file) ? LeadingNumber(number) : 0;
    int value = 0;
    if (ReadProfileInt(kSystemSection, "Type", value, file))
        m_side = value;
    if (ReadProfileInt(kSystemSection, "Market", value, file))
        m_initialVariety = value;
    if (ReadProfileInt(kSystemSection, "T0", value, file))
        m_t0 = value;
}

void FuturesFeeTable::Save() const
{
    const char* file = m_path.c_str();
    WritePrivateProfileSection(kFuturesSection, "\0", file);
    for (const auto& variety : m_varieties) {
        char value[160];
        std::snprintf(value, sizeof value, "%.3f;%.3f;%2f;%d;%.3f;%d", double(variety->marginRate),
                      double(variety->fee), double(variety->lotSize), int(variety->feeUnit), double(variety->t0Fee),
                      int(variety->t0FeeUnit));
        WriteProfileStringTo(kFuturesSection, variety->name.c_str(), value, file);
    }
    WriteProfileStringTo(kSystemSection, "Loss", ThreeDecimals(m_maxLoss).c_str(), file);
    WriteProfileStringTo(kSystemSection, "minprofit", ThreeDecimals(m_minProfit).c_str(), file);
    WriteProfileIntTo(kSystemSection, "Type", m_side, file);
    WriteProfileIntTo(kSystemSection, "Market", m_initialVariety, file);
    WriteProfileIntTo(kSystemSection, "T0", m_t0, file);
}

FuturesVariety* FuturesFeeTable::At(int index) const
{
    return index >= 0 && index < Count() ? m_varieties[size_t(index)].get() : nullptr;
}

int FuturesFeeTable::Add(std::unique_ptr<FuturesVariety> variety)
{
    m_varieties.push_back(std::move(variety));
    return Count() - 1;
}

FuturesVariety* FuturesFeeTable::Find(const std::string& name) const
{
    const auto it = std::find_if(m_varieties.begin(), m_varieties.end(),
                                 [&](const std::unique_ptr<FuturesVariety>& variety) { return variety->name == name; });
    return it == m_varieties.end() ? nullptr : it->get();
}

void FuturesFeeTable::RemoveAt(int index)
{
    if (index >= 0 && index < Count())
        m_varieties.erase(m_varieties.begin() + index);
}

FuturesResult CalculateFutures(const FuturesVariety& variety, const FuturesTrade& trade, int32_t side,
                               float minProfit, float maxLoss)
{
    FuturesResult r;
    const float p1 = trade.openPrice, p2 = trade.closePrice, n = trade.lots;
    const float u = variety.lotSize, m = variety.marginRate, f = variety.fee;
    r.openAmount = p1 * n * u;
    r.closeAmount = p2 * n * u;
    r.openMargin = m * r.openAmount * 0.01f;
    r.closeMargin = r.closeAmount * m * 0.01f;
    r.fee = variety.feeUnit ? f * n * 2 : (r.closeAmount + r.openAmount) * f * 0.001f;
    if (side == 1) {
        r.netProfit = r.openAmount - r.closeAmount - r.fee;
        r.breakEven = p1 - r.fee / n;
        r.minProfitPrice = r.breakEven - minProfit * p1 * 0.01f;
        r.maxLossPrice = maxLoss * p1 * 0.01f + r.breakEven;
    } else {
        r.netProfit = r.closeAmount - r.openAmount - r.fee;
        r.breakEven = r.fee / n + p1;
        r.minProfitPrice = minProfit * p1 * 0.01f + r.breakEven;
        r.maxLossPrice = r.breakEven - maxLoss * p1 * 0.01f;
    }
    r.profitRate = r.netProfit / (r.fee + r.openMargin + r.closeMargin) * 100;
    return r;
}
