// The base of the multi-security reports: one row per security, each with
// the result texts stored for it by field id, shown after the row's quote
// fields and sortable locally by any result column.
#pragma once

#include "KxGridTable.h"

#include <map>
#include <memory>
#include <string>

struct ResultText {
    uint8_t isText = 0;  // 0 a formatted number (sign marker first), 1 a plain text
    std::string number;
    std::string unit;  // "亿", "万", "千" or empty
};

// One security's results by field id.
class StockResultMap {
public:
    // Creates the field's entry when missing, then sets its three fields.
    void SetEntry(int field, const std::string& number, const std::string& unit, uint8_t isText);
    void RemoveAll() { m_entries.clear(); }
    const ResultText* Find(int field) const;
    const std::map<int, std::unique_ptr<ResultText>>& Entries() const { return m_entries; }

private:
    std::map<int, std::unique_ptr<ResultText>> m_entries;
};

class CGridReportAnalysisBase : public CKxGridTable {
    DECLARE_DYNCREATE(CGridReportAnalysisBase)
public:
    CGridReportAnalysisBase();
    ~CGridReportAnalysisBase() override;

    int GetStyleId() override { return 26189; }
    BOOL CancelSort(int) override { return FALSE; }
    void ApplyReportRange(const GridPageRecord* page) override;

    // The security's map, created when missing; the security becomes a row.
    StockResultMap* AddResultStock(StockCodeInfo* stock);
    StockResultMap* GetStockResultMap(StockCodeInfo* stock);
    // which -1 drops every result; clearRows empties the row list.
    virtual void ClearResults(int clearRows, int which);
    virtual int FillRowResults(StockCodeInfo* stock, int row);
    // Orders the rows by a result column (a time 14:35 counts as 1435).
    virtual void SortByField(int field);
    virtual double GetCellValue(const StockResultMap* results, int field);
    // Shows every listed security's row: quote fields, then results.
    void ShowResultRows();

protected:
    std::map<StockCodeInfo*, std::unique_ptr<StockResultMap>> m_results;
};
