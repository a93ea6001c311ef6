#include "BlockAnalyse.h"

#include <MarketRecords.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace block_analyse {

std::string FirstToken(const std::string& line)
{
    const size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    const size_t end = line.find_first_of(" \t\r", begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A value that is 0 shows its own text in most formats.
struct ValueFormat {
    const char* nonZero;
    const char* zero;
};
constexpr ValueFormat kFormats[] = {
    {nullptr, "0"}, {"%.2f", "0.00"}, {"%.3f", "0.000"}, {"%e", "0"}, {"%.3f", "0"},
};
constexpr ValueFormat kOtherFormat{"%.2f", "0"};

}  // namespace block_analyse

std::vector<AnalyseItem> FixedAnalyseItems()
{
    return {AnalyseItem{"板块名", {}, 0, 0, AnalyseItem::kWidth}, AnalyseItem{"股票数", {}, 0, 0, AnalyseItem::kWidth}};
}

std::vector<AnalyseItem> ParseAnalyseDef(const std::string& text)
{
    std::vector<AnalyseItem> items;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string token = block_analyse::FirstToken(text.substr(start, end - start));
        start = end + 1;
        if (token.size() >= 2 && token.front() == '[' && token.back() == ']') {
            items.push_back(AnalyseItem{token.substr(1, token.size() - 2)});
        } else if (!items.empty() && !token.empty() && token.front() == ';') {
            items.back().formula = token.substr(1);
        } else if (!items.empty() && !token.empty() && std::isdigit(static_cast<unsigned char>(token.front()))) {
            int format = 0, method = 0;
            if (std::sscanf(token.c_str(), "%d-%d", &format, &method) == 2) {
                items.back().format = format;
                items.back().method = method;
            }
            items.back().width = AnalyseItem::kWidth;
        }
    }
    return items;
}

std::string FormatAnalyseDef(const std::vector<AnalyseItem>& items)
{
    std::string text;
    for (size_t i = kFixedAnalyseColumns; i < items.size(); ++i)
        text += kx::Format("[%s]\n;%s\n%d-%d\n", items[i].name.c_str(), items[i].formula.c_str(), items[i].format,
                           items[i].method);
    return text;
}

int64_t StockCodeKey(const StockCodeInfo& stock) { return std::atoll(stock.code.GetCodeString().c_str()); }

StockKeyIndex BuildStockKeyIndex(const std::vector<const StockCodeInfo*>& stocks)
{
    StockKeyIndex index;
    for (size_t i = 0; i < stocks.size(); ++i)
        if (stocks[i])
            index.emplace_back(StockCodeKey(*stocks[i]), int32_t(i));
    std::stable_sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return index;
}

int32_t FindStockPosition(const StockKeyIndex& index, const StockCodeInfo& stock)
{
    const int64_t key = StockCodeKey(stock);
    const auto found = std::lower_bound(index.begin(), index.end(), key,
                                        [](const auto& entry, int64_t k) { return entry.first < k; });
    return found != index.end() && found->first == key ? found->second : -1;
}

void ResetAnalyseTable(BlockAnalyseTable& table, const BlockAnalyseGroup& group, size_t columnCount)
{
    table.computed = int32_t(kFixedAnalyseColumns);
    table.rows.clear();
    for (const BlockAnalyseBlock& block : group.blocks) {
        BlockAnalyseRow row{block.name, std::vector<double>(std::max<size_t>(columnCount, 2) - 1, 0.0)};
        row.values[0] = double(block.stocks.size());
        table.rows.push_back(std::move(row));
    }
}

void AggregateBlocks(const BlockAnalyseGroup& group, const StockKeyIndex& index, const std::vector<AnalyseItem>& items,
                     BlockAnalyseTable& table, const std::function<void(int percent)>& progress)
{
    const size_t n = std::max(items.size(), kFixedAnalyseColumns);
    table.computed = int32_t(n);
    table.rows.resize(group.blocks.size());
    for (size_t b = 0; b < group.blocks.size(); ++b) {
        const BlockAnalyseBlock& block = group.blocks[b];
        BlockAnalyseRow& row = table.rows[b];
        row.name = block.name;
        row.values.assign(n - 1, 0.0);
        const size_t count = block.stocks.size();
        row.values[0] = double(count);
        double weightTotal = 0;
        for (const StockCodeInfo* stock : block.stocks) {
            const int32_t at = stock ? FindStockPosition(index, *stock) : -1;
            if (at < 0 || size_t(at) >= group.results.size())
                continue;
            const std::vector<double>& values = group.results[size_t(at)];
            if (values.empty())
                continue;
            const double weight = size_t(at) < group.weights.size() ? group.weights[size_t(at)] : 0.0;
            for (size_t j = kFixedAnalyseColumns; j < n && j - 2 < values.size(); ++j)
                row.values[j - 1] += items[j].method == AnalyseItem::kWeightedMean ? values[j - 2] * weight : values[j - 2];
            weightTotal += weight;
        }
        if (count == 0)
            continue;
        for (size_t j = kFixedAnalyseColumns; j < n; ++j) {
            double& value = row.values[j - 1];
            switch (items[j].method) {
            case AnalyseItem::kMean: value /= double(count); break;
            case AnalyseItem::kWeightedMean: value = weightTotal != 0 ? value / weightTotal : 0.0; break;
            default: break;
            }
        }
        if (progress)
            progress(int(b * 100 / group.blocks.size()));
    }
}

std::string FormatAnalyseValue(int32_t format, double value)
{
    const bool known = format >= 0 && size_t(format) < std::size(block_analyse::kFormats);
    const block_analyse::ValueFormat& chosen = known ? block_analyse::kFormats[format] : block_analyse::kOtherFormat;
    if (value == 0)
        return chosen.zero;
    if (!chosen.nonZero)
        return kx::Format("%d", int(value));
    return kx::Format(chosen.nonZero, value);
}

std::string FormatBlockAnalyseResult(const std::vector<AnalyseItem>& items, const BlockAnalyseTable& table)
{
    constexpr size_t kShortName = 7;
    std::string text;
    for (const AnalyseItem& item : items)
        text += item.name + "\t\t";
    text += "\r\n";
    for (const BlockAnalyseRow& row : table.rows) {
        const double count = row.values.empty() ? 0.0 : row.values[0];
        text += kx::Format(row.name.size() > kShortName ? "%s\t%.0f\t\t" : "%s\t\t%.0f\t\t", row.name.c_str(), count);
        for (int32_t j = 1; j <= table.computed - 2 && size_t(j) < row.values.size(); ++j)
            text += kx::Format("%.2f\t\t", row.values[size_t(j)]);
        text += "\r\n";
    }
    return text;
}
