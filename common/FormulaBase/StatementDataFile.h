// The finance-statement records of one security, or the averaged records of
// one block, that the data source reads for PROFFINON and BLOCKCALC. Records
// are kept in key order; a column is addressed by its identifier text.
#pragma once

#include "SeriesValue.h"

#include <FinanceStatement.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The 59 data columns of a statement record are value pairs; a column's value
// is the first of its pair. The identifier of column n (0-based) is the
// decimal text of n + 1.
inline constexpr int32_t kStatementColumnCount = 59;

class StatementDataFile {
public:
    // The column of an identifier, or -1.
    static int32_t FindId(const std::string& id);
    static SeriesValue GetValue(const FinanceStatementRecord& record, int32_t column);

    // Takes the records of owner (a code, or a block and its key range),
    // ordered by key; records of equal key keep their file order.
    void Load(const std::string& owner, std::vector<FinanceStatementRecord> records);
    bool Holds(const std::string& owner) const { return !m_owner.empty() && m_owner == owner; }
    void Clear();

    int32_t GetCount() const { return int32_t(m_records.size()); }
    // The first and past-the-end index of the keys in [first, last]; both -1
    // when there are none.
    std::pair<int32_t, int32_t> FindRange(int32_t first, int32_t last) const;
    int32_t Find(int32_t key) const;
    const FinanceStatementRecord* GetAt(int32_t index) const;

private:
    std::string m_owner;
    std::vector<FinanceStatementRecord> m_records;
};

int32_t StatementKey(const FinanceStatementRecord& record);

// The records of FinancialData\<code>.dat (a code beginning with "003" is
// kept in the file of the "600" code). False for a code that is not a single
// safe file-name component or a file that cannot be read.
bool ReadStatementFile(const std::string& code, std::vector<FinanceStatementRecord>& records);
// The member codes of Block\<name>.blk; false when the name is unsafe or the
// file is missing or not of the current form.
bool ReadBlockMembers(const std::string& name, std::vector<std::string>& codes);

// A run-log line in the error-report form of this module.
void WriteFormulaErrorLog(int32_t line, const std::string& description);
