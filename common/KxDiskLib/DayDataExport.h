// The generate job: writes a .qix exchange file from the local day (or
// minute) files of Shanghai and Shenzhen for a list of dates.
#pragma once

#include "QixFile.h"

#include <DataJobs.h>

#include <cstdint>
#include <string>
#include <vector>

// The valid dates from start: span 0 gives start alone, 1..9999999 that
// many days, above that the span is the end date. Stops at the first
// invalid date (years 1971-2038, real months and days).
std::vector<int32_t> ListExportDates(int32_t start, int32_t span);
bool IsExportDate(int32_t date);

class CDayDataExporter {
public:
    CDayDataExporter();
    void SetProgress(HWND window, UINT message);
    // The result text for the user.
    std::string Generate(const DataJobRecord& job);

    // The securities of the range selection; empty means every file.
    static void SetCalcStockList(std::vector<StockCode> codes);

private:
    void CollectSourceFiles(bool minutes);
    // Appends the 30-byte records of the date found in the local file.
    void ReadDateRecords(const std::string& file, int32_t date, bool minutes, std::vector<uint8_t>& out);
    std::string Export(const std::string& output, bool minutes);

    HWND m_window{};
    UINT m_message = 0;
    std::string m_root;
    std::vector<std::string> m_files;
    QixFileHeader m_header{kQixMagic, 0, 0, kQixReserved};
    size_t m_shanghaiFiles = 0;
    size_t m_shenzhenFiles = 0;
    bool m_collectDates = false;
    std::vector<int32_t> m_dates;
    const JobRunFlag* m_keepRunning = nullptr;
};
