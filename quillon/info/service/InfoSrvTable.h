// The answer tables of the information server's text protocol: an answer is
// a column count, a row count, the column names and the values row by row,
// items separated by the byte 0x01, behind the 19-byte record head.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr char kRequestSeparator[] = "\x01";
constexpr size_t kServiceRecordHead = 19;
constexpr int16_t kVerificationFunction = -30000;

// Cuts the text at the first separator: item before, rest after (the whole
// text and an empty rest when there is none). 0 for an empty text or separator.
int SplitFirstItem(std::string_view text, std::string& item, std::string& rest, std::string_view separator);
// Every item; a trailing separator yields no empty item, two in a row do.
// 0 (items untouched) for an empty text or separator.
int SplitAnswerText(std::string_view text, std::vector<std::string>& items, std::string_view separator);

// Rows of texts; SizeTo makes rows x columns empty texts (1), or none (0).
class CInfoSrvRowArray : public std::vector<std::vector<std::string>> {
public:
    int SizeTo(int columns, int rows);
    void RemoveAll() { clear(); }
};

class CInfoSrvTable {
public:
    // The expected column names and the function number of a subclass.
    CInfoSrvTable(const char* const* columns, size_t count, int16_t function);
    template <size_t N>
    CInfoSrvTable(const char* const (&columns)[N], int16_t function) : CInfoSrvTable(columns, N, function)
    {
    }
    virtual ~CInfoSrvTable() = default;

    int16_t GetFuncNo() const { return m_funcNo; }
    virtual int IsValid() const { return m_valid; }
    virtual int GetColCount() const;
    virtual int GetRowCount() const;
    virtual int GetColumn(int column, std::vector<std::string>& values) const;
    virtual int GetRow(int row, std::vector<std::string>& values) const;
    // In the answer's column order; empty out of range or not valid.
    virtual std::string GetValue(int row, int column) const;
    // The answer's position of a column name (ignoring case), -1 when absent.
    int FindColumn(std::string_view name) const;
    std::string GetValue(int row, std::string_view column) const { return GetValue(row, FindColumn(column)); }
    virtual std::string MakeDefaultRequest() const { return {}; }
    // The record head and its text, length the bytes there: 1 when taken as a
    // table (also with no rows), 0 with the error number and text set.
    virtual int ParseAnswer(const uint8_t* record, int32_t length);
    virtual void Clear();

    int32_t GetErrorNo() const { return m_errorNo; }
    const std::string& GetErrorText() const { return m_errorText; }

protected:
    int16_t m_funcNo = -1;

private:
    int Fail(int32_t number, std::string text);
    bool HasExpectedColumns(const std::vector<std::string>& items, int64_t columns) const;

    std::vector<std::string> m_expectedColumns;
    std::vector<std::string> m_answerColumns;
    int m_valid = 0;
    CInfoSrvRowArray m_rows;
    int32_t m_errorNo = 0;
    std::string m_errorText;
};

// What the client reads of an answer payload: the optional "2003" prefix, the
// 16-byte head whose second word (network order) gives the length behind it,
// then the record. A verification answer's text starts 528 bytes after the
// record head and runs to the payload's end.
struct InfoServiceAnswerRecord {
    const uint8_t* record = nullptr;
    int32_t length = 0;  // record head and text
    int16_t function = 0;
    int32_t returnCode = 0;
    std::string_view text;
};
bool ReadInfoServiceAnswer(const uint8_t* payload, int32_t length, InfoServiceAnswerRecord& answer);
// A payload whose "2003" prefix states another length than the bytes behind it.
bool HasMismatchedAnswerLength(const uint8_t* payload, int32_t length);
// The payload of a complete 0x0C0A answer notification for the requester key;
// null for any other notification.
struct CommNotify;
const uint8_t* UserCenterPayload(const CommNotify* notify, uint32_t requesterKey, int32_t& length);
