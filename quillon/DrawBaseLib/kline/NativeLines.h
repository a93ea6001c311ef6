// Natively computed indicator lines: integer lines, one value per bar, kept
// by the technical-analysis object of a pane, and the MIKE calculation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct DayRecord;

class NativeLineSet {
public:
    NativeLineSet(int lineCount) : m_lines(lineCount) {}

    // Sizes every line for count bars; the values held so far are kept up
    // to the smaller count, new ones are 0. A count of 0 or less frees them.
    void Resize(int count);
    int GetCount() const { return m_count; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    int32_t* GetLine(int line) { return m_lines[line].get(); }
    const int32_t* GetLine(int line) const { return m_lines[line].get(); }

private:
    std::vector<std::unique_ptr<int32_t[]>> m_lines;
    int m_count = 0;
};

// The six MIKE lines (initial, medium and strong resistance, then initial,
// medium and strong support) and the close.
constexpr int kMikeLineCount = 7;
constexpr int kMikeDefaultWindow = 25;

// Fills bars [begin, end) of lines from the window of the n bars before each
// bar, in truncating 32-bit integer arithmetic; bars below n get 0. Does
// nothing unless 0 <= begin < end <= the lines' count and n >= 1.
void CalculateMikeLines(const DayRecord* bars, int begin, int end, int n, NativeLineSet& lines);
