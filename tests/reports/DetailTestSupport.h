// Fixtures of the detail-table tests: markets with trading sessions, a
// detail table created in a host window and linked to one security, and
// answers and pushes as the quote server sends them.
#pragma once

#include "DetailPackets.h"
#include "GridTestSupport.h"
#include "ReportMarketTypes.h"
#include "ReportTableSupport.h"

#include <commlet/Commlet.h>

#include <memory>
#include <string>
#include <vector>

struct DetailStock {
    uint16_t type;
    std::string code;
    std::string name;
    int32_t prevClose = 1000;
};
// Registers the market group of the securities; each market type is a
// sub-market that trades 09:30-11:30 and 13:00-15:00 (240 minutes) with
// prices in hundredths.
void RegisterDetailMarket(const std::vector<DetailStock>& stocks);

StockCode CodeOf(uint16_t type, const std::string& code);

// A detail table created in a host window and linked to one security.
template <class Table>
struct DetailWindow {
    DetailWindow(int kind, uint16_t type, const std::string& code, int visibleRows = 10, int width = 900)
        : host(width + 100, 800)
    {
        CreateGridIn(table, host, width, 600);
        PageItem item{};
        item.value0 = kind;
        item.code = CodeOf(type, code);
        table.SetLinkRecord(item);
        TableStateInfo columns;
        columns.flags = TableStateInfo::kNewColumnSet;
        columns.setName = "缺省";
        table.ApplyTableState(columns);
        table.SetRowHeights(20);
        table.MoveWindow(0, 0, width, 20 * (visibleRows + 1), FALSE);
        table.Relayout(FALSE);
    }
    ~DetailWindow()
    {
        if (table.GetSafeHwnd())
            table.DestroyWindow();
    }

    GridHostWnd host;
    Table table;
};

TickRecord Tick(int16_t minute, int32_t price, uint32_t volume, int32_t buy = 0, int32_t sell = 0, uint8_t seconds = 0,
                int32_t interest = 0, uint8_t side = 0);

// Answer 1537 (or another record answer) of the table's current request.
std::vector<uint8_t> TickAnswer(CKxGridTable& table, const StockCode& code, const std::vector<TickRecord>& ticks);
// A real-time push of one entry with the given fields at their entry offsets.
std::vector<uint8_t> RealtimePush(const StockCode& code, const std::vector<std::pair<size_t, int32_t>>& fields);
// A Hong Kong tick push of one entry.
std::vector<uint8_t> HongKongTickPush(const StockCode& code, const std::vector<TickRecord>& ticks);

// The texts of one column's data rows.
std::vector<std::string> ColumnTexts(CKxGridTable& table, int field);

// A compressed frame (0x8001 head) as the quote server reads it becomes its
// original bytes; any other frame stays as it is.
void InflateQuoteFrame(std::string& frame);

// Empties the run log and reads it back.
void ClearRunLog();
std::string ReadRunLog();
