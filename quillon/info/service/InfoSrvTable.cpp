#include "InfoSrvTable.h"

#include <TextTools.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

namespace infosrvtable {

constexpr uint16_t kUserCenterType = 0x0C0A;
constexpr int32_t kCompleteEvent = 4;
constexpr size_t kAnswerPayload = 20;
constexpr size_t kPayloadHead = 16;
constexpr size_t kLengthPrefix = 8;
constexpr size_t kVerificationTextOffset = 528;

constexpr char kInvalidRecord[] = "无效,或者功能号错误!!";
constexpr char kIncomplete[] = "%d 待解析的数据不完整!!";
constexpr char kCountMismatch[] = "数据分解完成,传回数据个数和行列不匹配";
constexpr char kColumnMismatch[] = "返回表结构,和内部存储表格不匹配";

bool HasLengthPrefix(const uint8_t* payload, int32_t length)
{
    return length >= int32_t(kLengthPrefix) && std::memcmp(payload, "2003", 4) == 0;
}

}  // namespace infosrvtable

int SplitFirstItem(std::string_view text, std::string& item, std::string& rest, std::string_view separator)
{
    if (text.empty() || separator.empty())
        return 0;
    const size_t found = FindText(text, separator);
    if (found == std::string_view::npos) {
        item.assign(text);
        rest.clear();
    } else {
        item.assign(text.substr(0, found));
        rest.assign(text.substr(found + separator.size()));
    }
    return 1;
}

int SplitAnswerText(std::string_view text, std::vector<std::string>& items, std::string_view separator)
{
    if (text.empty() || separator.empty())
        return 0;
    items.clear();
    std::string remaining(text), item, rest;
    while (SplitFirstItem(remaining, item, rest, separator)) {
        items.push_back(item);
        remaining.swap(rest);
    }
    return int(items.size());
}

int CInfoSrvRowArray::SizeTo(int columns, int rows)
{
    RemoveAll();
    if (columns <= 0 || rows <= 0)
        return 0;
    assign(size_t(rows), std::vector<std::string>(size_t(columns)));
    return 1;
}

CInfoSrvTable::CInfoSrvTable(const char* const* columns, size_t count, int16_t function)
    : m_funcNo(function), m_expectedColumns(columns, columns + count)
{
}

int CInfoSrvTable::GetRowCount() const { return m_valid ? int(m_rows.size()) : -1; }

int CInfoSrvTable::GetColCount() const { return m_valid && !m_rows.empty() ? int(m_rows.front().size()) : -1; }

int CInfoSrvTable::GetColumn(int column, std::vector<std::string>& values) const
{
    if (!m_valid || column < 0 || column >= GetColCount())
        return -1;
    values.clear();
    for (const auto& row : m_rows)
        values.push_back(size_t(column) < row.size() ? row[size_t(column)] : std::string());
    return int(values.size());
}

int CInfoSrvTable::GetRow(int row, std::vector<std::string>& values) const
{
    if (!m_valid || row < 0 || row >= GetRowCount())
        return -1;
    values = m_rows[size_t(row)];
    return int(values.size());
}

std::string CInfoSrvTable::GetValue(int row, int column) const
{
    if (!m_valid || row < 0 || row >= GetRowCount() || column < 0 || size_t(column) >= m_rows[size_t(row)].size())
        return {};
    return m_rows[size_t(row)][size_t(column)];
}

int CInfoSrvTable::FindColumn(std::string_view name) const
{
    for (size_t i = 0; i < m_answerColumns.size(); ++i)
        if (kx::EqualsNoCase(m_answerColumns[i], name))
            return int(i);
    return -1;
}

void CInfoSrvTable::Clear()
{
    m_valid = 0;
    m_rows.RemoveAll();
}

int CInfoSrvTable::Fail(int32_t number, std::string text)
{
    m_errorNo = number;
    m_errorText = std::move(text);
    return 0;
}

bool CInfoSrvTable::HasExpectedColumns(const std::vector<std::string>& items, int64_t columns) const
{
    size_t found = 0;
    for (int64_t i = 0; i < columns; ++i)
        for (const std::string& expected : m_expectedColumns)
            if (kx::EqualsNoCase(items[size_t(i) + 2], expected)) {
                ++found;
                break;
            }
    return found == m_expectedColumns.size();
}

int CInfoSrvTable::ParseAnswer(const uint8_t* record, int32_t length)
{
    m_valid = 0;
    m_errorNo = 0;
    m_errorText.clear();
    // Answers are matched to tables by function number: another function's
    // record is never read as this table.
    if (!record || length < int32_t(kServiceRecordHead) || kx::ReadAt<int16_t>(record, 4) != m_funcNo)
        return Fail(0, infosrvtable::kInvalidRecord);
    const int32_t returnCode = kx::ReadAt<int32_t>(record, 15);
    const std::string incomplete = kx::Format(infosrvtable::kIncomplete, int(m_funcNo));
    const int32_t textLength = kx::ReadAt<int32_t>(record, 11);
    if (textLength < 0 || textLength > length - int32_t(kServiceRecordHead))
        return Fail(returnCode, incomplete);

    std::vector<std::string> items;
    const std::string_view text(reinterpret_cast<const char*>(record) + kServiceRecordHead, size_t(textLength));
    const int count = SplitAnswerText(text, items, kRequestSeparator);
    if (count < 2)
        return Fail(returnCode, count == 1 && !items[0].empty() ? items[0] : incomplete);
    if (returnCode != 0)
        return count >= 6 ? Fail(std::atoi(items[4].c_str()), items[5]) : Fail(returnCode, incomplete);

    const int64_t columns = std::atoi(items[0].c_str());
    const int64_t rows = std::atoi(items[1].c_str());
    // A negative row count can match the item count with names that are not there.
    if (int64_t(count) != columns * (rows + 1) + 2 || columns < 0 || columns + 2 > count)
        return Fail(0, infosrvtable::kCountMismatch);
    m_rows.RemoveAll();
    if (!HasExpectedColumns(items, columns))
        return Fail(0, infosrvtable::kColumnMismatch);
    m_answerColumns.assign(items.begin() + 2, items.begin() + 2 + columns);
    if (!m_rows.SizeTo(int(columns), int(rows)))
        return 1;
    for (int64_t row = 0; row < rows; ++row)
        for (int64_t column = 0; column < columns; ++column)
            m_rows[size_t(row)][size_t(column)] = items[size_t(columns + 2 + row * columns + column)];
    m_valid = rows >= 1 && !m_rows.empty() ? 1 : 0;
    return 1;
}

bool ReadInfoServiceAnswer(const uint8_t* payload, int32_t length, InfoServiceAnswerRecord& answer)
{
    if (!payload || length <= 0)
        return false;
    if (infosrvtable::HasLengthPrefix(payload, length)) {
        payload += infosrvtable::kLengthPrefix;
        length -= int32_t(infosrvtable::kLengthPrefix);
    }
    if (length < int32_t(infosrvtable::kPayloadHead + kServiceRecordHead))
        return false;
    const uint32_t stated = ntohl(kx::ReadAt<uint32_t>(payload, 4));
    const int32_t available = length - int32_t(infosrvtable::kPayloadHead);
    if (stated < kServiceRecordHead || stated > uint32_t(available))
        return false;
    answer.record = payload + infosrvtable::kPayloadHead;
    answer.length = int32_t(stated);
    answer.function = kx::ReadAt<int16_t>(answer.record, 4);
    answer.returnCode = kx::ReadAt<int32_t>(answer.record, 15);
    const char* text = reinterpret_cast<const char*>(answer.record) + kServiceRecordHead;
    if (answer.function == kVerificationFunction) {
        const int32_t start = int32_t(kServiceRecordHead + infosrvtable::kVerificationTextOffset);
        answer.text = available > start
                          ? std::string_view(text + infosrvtable::kVerificationTextOffset, size_t(available - start))
                          : std::string_view();
    } else {
        const int32_t textLength = kx::ReadAt<int32_t>(answer.record, 11);
        answer.text = textLength >= 0 && textLength <= answer.length - int32_t(kServiceRecordHead)
                          ? std::string_view(text, size_t(textLength))
                          : std::string_view();
    }
    return true;
}

bool HasMismatchedAnswerLength(const uint8_t* payload, int32_t length)
{
    return payload && infosrvtable::HasLengthPrefix(payload, length) && kx::ReadAt<int32_t>(payload, 4) != length - 8;
}

const uint8_t* UserCenterPayload(const CommNotify* notify, uint32_t requesterKey, int32_t& length)
{
    length = 0;
    if (!notify || notify->event != infosrvtable::kCompleteEvent || !notify->data ||
        notify->currentLength < int32_t(infosrvtable::kAnswerPayload))
        return nullptr;
    const auto* packet = static_cast<const uint8_t*>(notify->data);
    if (kx::ReadAt<uint16_t>(packet, 0) != infosrvtable::kUserCenterType ||
        kx::ReadAt<uint32_t>(packet, 4) != requesterKey)
        return nullptr;
    const int32_t stated = kx::ReadAt<int32_t>(packet, 16);
    if (stated < 0 || stated > notify->currentLength - int32_t(infosrvtable::kAnswerPayload))
        return nullptr;
    length = stated;
    return packet + infosrvtable::kAnswerPayload;
}
