/*
 * Stores indicator lines of equal length and fills the MIKE lines from a window of earlier bars.
 * Resize must have made room for the bars before CalculateMikeLines runs, since it writes straight
 * into the lines and returns without a word when they are too short.
 */
#include "NativeLines.h"

#include <DayRecord.h>

#include <algorithm>
#include <cstring>

void NativeLineSet::Resize(int count)
{
    if (count <= 0) {
        for (auto& line : m_lines)
            line.reset();
        m_count = 0;
        return;
    }
    const int kept = std::min(count, m_count);
    for (auto& line : m_lines) {
        // make_unique zeroes the array, so entries beyond the kept ones start at 0.
        auto resized = std::make_unique<int32_t[]>(count);
        if (line)
            std::memcpy(resized.get(), line.get(), sizeof(int32_t) * kept);
        line = std::move(resized);
    }
    m_count = count;
}

void CalculateMikeLines(const DayRecord* bars, int begin, int end, int n, NativeLineSet& lines)
{
    if (bars == nullptr || begin < 0 || begin >= end || end > lines.GetCount() || n < 1
        || lines.GetLineCount() < kMikeLineCount)
        return;
    for (int i = begin; i < end; ++i) {
        int32_t values[kMikeLineCount] = {};
        if (i >= n) {
            int32_t sum = 0;
            int32_t highest = bars[i - n].high;
            int32_t lowest = bars[i - n].low;
            for (int j = i - n; j < i; ++j) {
                sum += (bars[j].high + bars[j].low + bars[j].close) / 3;
                highest = std::max(highest, bars[j].high);
                lowest = std::min(lowest, bars[j].low);
            }
            // With n = 2, highest 12, lowest 8 and sum 20 the six lines are 12, 14, 16 and 8, 6,
            // 4. The window ends before bar i, whose own close enters only the last line.
            values[0] = (2 * sum - n * lowest) / n;
            values[1] = ((highest - lowest) * n + sum) / n;
            values[2] = ((2 * highest - lowest) * n) / n;
            values[3] = (2 * sum - n * highest) / n;
            values[4] = ((lowest - highest) * n + sum) / n;
            values[5] = ((2 * lowest - highest) * n) / n;
            values[6] = bars[i].close;
        }
        for (int line = 0; line < kMikeLineCount; ++line)
            lines.GetLine(line)[i] = values[line];
    }
}
