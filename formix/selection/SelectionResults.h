// What a condition selection makes of the calculation's reports: the hit
// list, the status line and the result blocks.
#pragma once

#include <SelectionRecords.h>

#include <kxplat/Types.h>

#include <cstdint>
#include <string>
#include <vector>

class StockCodeInfo;
struct CommNotify;

inline constexpr char kSelectionBlockName[] = "条件选股";

// Collects the hits of one run from the calculation's progress rows.
class SelectionTally {
public:
    void Reset();
    // Counts the row's hit unless ranking (whose rows carry ranking values,
    // not hits), and sets the status text when the total is known.
    // `blockName` prefixes the status in the automatic variant.
    void OnProgress(const SelectionProgress& row, bool ranking, const std::string& blockName);
    // 0.0-1.0, the bar's position after the last row.
    double Fraction() const { return m_fraction; }
    const std::string& Status() const { return m_status; }
    const std::vector<const StockCodeInfo*>& Hits() const { return m_hits; }

private:
    std::vector<const StockCodeInfo*> m_hits;
    uint16_t m_hitCount = 0;
    double m_fraction = 0.0;
    std::string m_status;
};

// The status line at the end of a run: "选股完成!" or "选股中止!" before
// the last progress text.
std::string SelectionEndStatus(bool aborted, const std::string& lastStatus);

// Writes "条件选股.blk", and "<blockName>.blk" when the name may be a file
// name, into the folder: the block mark and every hit's code. Nothing is
// written without hits, so an older block stays. The block name is used up.
// Answers the number of hits.
int SaveResultBlock(const std::string& folder, const std::vector<const StockCodeInfo*>& hits, std::string& blockName);

// Asks the program to show the "条件选股" block: through the host window when
// one is known, else through the shared objects' drag-data seam.
void ShowResultBlock(HWND host);

// How far the quote update of the requester `key` (the dialog's 32-bit
// window id) has come by this received-data notice, 0.0-1.0; negative for a
// notice that is not one of its: only compressed packets and quote-table
// answers echoing the key count.
double QuoteUpdateProgress(const CommNotify& notice, uint32_t key);
