// Building the research-report table rows from the downloaded list.
#include "VlmStockYjbg.h"

#include "InfoServiceTables.h"
#include "ReportTemplates.h"

#include <kxplat/HtmlDocument.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace stockyjbgtable {

const char* const kNoTitles = "没有相应的标题数据！";
// The heading, cell and row sections all use this one marker, so each section is filled by itself
// before its text goes into the next one.
const std::string kCodePlaceholder = "@@@CODE@@@";
const std::string kClassPlaceholder = "@@@CLASS@@@";
const std::string kHrefPlaceholder = "@@@HREFADDRESS@@@";

// Column codes with their heading captions (empty: no heading, no cell).
struct ReportColumnCode {
    const char* code;
    const char* caption;
};
// Codes are compared with headings that went through TrimmedUpper, so they have to be in upper
// case here.
constexpr ReportColumnCode kReportColumnCodes[] = {
    {"WJ", ""},     {"WZWJ", "附件"}, {"BBRQ", "日期"}, {"LX", ""},     {"BT", "标题"},
    {"CC", "出处"}, {"ZZ", "作者"},   {"PJ", "评级"},   {"CODE", "代码"}, {"JC", "名称"},
};

// Only blanks and tabs are trimmed, so " bt " becomes "BT" and a text of blanks becomes empty. The
// lambda takes unsigned char because toupper is undefined for negative values.
std::string TrimmedUpper(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    std::string out = text.substr(first, last - first + 1);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

// The result is never null: an unknown code gets the same empty caption as a known one without a
// heading. Callers rely on this when they test the first character.
const char* CaptionOf(const std::string& code)
{
    for (const auto& known : kReportColumnCodes)
        if (code == known.code)
            return known.caption;
    return "";
}

// An index outside the fields, including the -1 of a missing column, gives an empty text, so
// callers need no check of their own.
std::string Field(const std::vector<std::string>& fields, int index)
{
    return index >= 0 && size_t(index) < fields.size() ? fields[size_t(index)] : std::string();
}

// The whole text has to be a number that is an index of AttachIconTags. "", "2a" and "-1" all fall
// back to entry 2, so the table needs at least three entries.
std::string IconForType(const std::string& type)
{
    int value = -1;
    const auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), value);
    const bool whole = error == std::errc() && end == type.data() + type.size();
    return whole && value >= 0 && value < int(AttachIconTags.size()) ? AttachIconTags[size_t(value)] : AttachIconTags[2];
}

// Where each known code stands among the columns; -1 when missing.
struct ColumnIndexes {
    std::map<std::string, int> byCode;
    int Of(const char* code) const
    {
        const auto found = byCode.find(code);
        return found == byCode.end() ? -1 : found->second;
    }
};

// Title and file id that the record quotes so that they may hold commas,
// with the fields left once they are cut out.
struct RecordFields {
    std::string quotedTitle;
    std::string quotedFileId;
    std::vector<std::string> fields;
};

// Takes quoted texts out before the final split at commas. With WJ at 0 and BT at 1, the record
// F1,"A, B",x gives the title A, B and leaves F1,"",x, which still splits into three fields. The
// empty quotes hold the title's place, so the later columns keep their indexes.
RecordFields ReadRecord(const std::string& record, int wjColumn, int btColumn)
{
    RecordFields out;
    std::vector<std::string> rawFields;
    SplitByText(record, ",", rawFields);
    // Shows whether the file id is quoted. With WJ before BT, commas inside the title come later
    // and cannot shift this field.
    const std::string rawFileId = Field(rawFields, wjColumn);
    const std::string unquoted = ReplaceIfPresent(record, "\"\"\"", "\"\"");
    std::vector<std::string> parts;
    std::string rest = record;
    if (SplitByText(unquoted, "\"", parts) >= 2) {
        // The parts between the first and last quote are visited. For "F,1","A" they are F,1 then
        // a comma then A: the first becomes the file id, and the extra ++k steps over the comma so
        // that it does not end up in the title.
        for (size_t k = 1; k + 1 < parts.size(); ++k) {
            const std::string& part = parts[k];
            if (wjColumn < btColumn && out.quotedFileId.empty() && !part.empty() &&
                rawFileId.find('"') != std::string::npos) {
                out.quotedFileId = part;
                ++k;
                continue;
            }
            // An empty part comes from a doubled quote within the title. Putting both quotes back
            // keeps the title equal to the text in the record, which the replacement below has to
            // find.
            out.quotedTitle += part.empty() ? std::string("\"\"") : part;
        }
        rest = ReplaceIfPresent(rest, out.quotedTitle, "");
        rest = ReplaceIfPresent(rest, out.quotedFileId, "");
    }
    SplitByText(rest, ",", out.fields);
    return out;
}

// Url U, file id F1 and last part 0 give U&KXINFOKXURL&F1&0.
std::string LinkTarget(const std::string& url, const std::string& fileId, const std::string& lastPart)
{
    return url + "&KXINFOKXURL&" + fileId + "&" + lastPart;
}

// The text goes in as it is, because it may be an icon tag; a caller with plain text escapes it
// first, as is done for the title. The target is escaped here.
std::string LinkCell(const std::string& hrefSection, const std::string& text, const std::string& target)
{
    // Server fields never reach the page as markup.
    const std::string cell = ReplaceIfPresent(hrefSection, kCodePlaceholder, text);
    return ReplaceIfPresent(cell, kHrefPlaceholder, kx::html::EscapeMarkup(target)) + "\r\n";
}

std::string ValueCell(const std::string& codeSection, const std::string& value)
{
    return ReplaceIfPresent(codeSection, kCodePlaceholder, kx::html::EscapeMarkup(value)) + "\r\n";
}

}  // namespace stockyjbgtable

// Returns the heading row followed by one row per titled record, and an empty text when stopped or
// when the heading line is unusable. It runs on the worker thread, so it reports only through
// SetStatus.
std::string CVlmStockYjbg::BuildReportTable(const std::string& listText, const std::string& itemUrl,
                                            const std::string& attachUrl)
{
    using namespace stockyjbgtable;
    if (IsStopping())
        return {};
    SetStatus("获取标题数据0%...");
    std::vector<std::string> lines;
    // A heading line and at least one more line are required.
    if (SplitByText(listText, "\r\n", lines) < 2) {
        SetStatus(kNoTitles);
        return {};
    }
    std::vector<std::string> columns;
    SplitByText(lines[0], ",", columns);
    if (columns.size() <= 3) {
        SetStatus(kNoTitles);
        return {};
    }
    ColumnIndexes indexes;
    std::string headingCells;
    const std::string titleSection = GetHtmlTemplate("[TABLE_TITLETD]");
    for (std::string& column : columns) {
        // The code is normalized in place because the cell loop below compares the same vector
        // with "BT" and "WZWJ".
        column = TrimmedUpper(column);
        // If a code occurs twice, emplace keeps the first position.
        indexes.byCode.emplace(column, int(&column - columns.data()));
        if (*CaptionOf(column))
            headingCells += ReplaceIfPresent(titleSection, kCodePlaceholder, CaptionOf(column));
    }
    const int btColumn = indexes.Of("BT");
    const int wjColumn = indexes.Of("WJ");
    if (btColumn < 0 || wjColumn < 0) {
        SetStatus(kNoTitles);
        return {};
    }
    const int wzwjColumn = indexes.Of("WZWJ");
    const int lxColumn = indexes.Of("LX");
    const std::string codeSection = GetHtmlTemplate("[TABLE_CODETD]");
    const std::string hrefSection = GetHtmlTemplate("[TABLE_HREFTD]");
    const std::string rowSection = GetHtmlTemplate("[TABLE_TR]");
    const std::string headingRow = ReplaceIfPresent(rowSection, kCodePlaceholder, headingCells) + "\r\n";
    // The heading row counts as 1, so OnFetchDone subtracts 1 to show the number of titles.
    m_rowCount = 1;

    std::string rows;
    std::string continued;  // the lines of a record broken over several
    bool continuing = false;
    const size_t columnCount = columns.size();
    for (size_t i = 1; i < lines.size(); ++i) {
        if (IsStopping())
            return {};
        SetStatus("获取标题数据" + std::to_string(i * 100 / lines.size()) + "%...");
        // Lines of a broken record are joined without a separator.
        const std::string record = continuing ? continued + lines[i] : lines[i];
        const RecordFields read = ReadRecord(record, wjColumn, btColumn);
        const size_t fieldCount = read.fields.size();
        // One missing field is tolerated: with 5 columns, 4 fields make a record, while 3 wait for
        // the next line. A record still incomplete after the last line is dropped.
        if (fieldCount + 1 < columnCount) {
            continuing = true;
            continued = record;
            continue;
        }
        // The joined text has too many fields, so the waiting part was no beginning of this line.
        // With 5 columns, 2 waiting fields and a full line give 2 + 5 - 1 = 6. The waiting part is
        // dropped and the line read again alone; as continuing is now false, this happens at most
        // once per line.
        if (fieldCount > columnCount && continuing) {
            continuing = false;
            continued.clear();
            --i;  // the line starts a record of its own
            continue;
        }
        continuing = false;
        continued.clear();

        const std::string title = read.quotedTitle.empty() ? Field(read.fields, btColumn) : read.quotedTitle;
        const std::string fileId = read.quotedFileId.empty() ? Field(read.fields, wjColumn) : read.quotedFileId;
        const std::string attachId = wzwjColumn > 0 ? Field(read.fields, wzwjColumn) : std::string();
        std::string type = Field(read.fields, lxColumn);
        if (type.empty())
            type = "0";
        // A record without a title gives no row and is not counted.
        if (title.empty())
            continue;

        std::string cells;
        // Cells follow the order of the heading line, whatever order the server sends.
        for (size_t column = 0; column < columnCount; ++column) {
            const std::string& code = columns[column];
            if (code == "BT") {
                if (!fileId.empty())
                    cells += LinkCell(hrefSection, kx::html::EscapeMarkup(title),
                                      LinkTarget(ReplaceIfPresent(itemUrl, "[WJ]", fileId), fileId,
                                                 m_kind == kAnnouncements ? "0" : type));
            } else if (code == "WZWJ") {
                if (attachId.empty() || attachUrl.empty()) {
                    // The empty cell keeps the later cells under their headings.
                    cells += ValueCell(codeSection, "");
                } else {
                    const std::string url = ReplaceIfPresent(ReplaceIfPresent(attachUrl, "[WZWJ]", attachId), "[LX]", type);
                    cells += LinkCell(hrefSection, IconForType(type), LinkTarget(url, fileId, type));
                }
            } else if (code != "WJ" && code != "LX" && *CaptionOf(code)) {
                // The same caption test decided about the heading, so heading and cell appear or
                // stay away together.
                cells += ValueCell(codeSection, Field(read.fields, int(column)));
            }
        }
        // The first row has count 1 and gets lb5, the second lb6, and so on in turn.
        cells = ReplaceIfPresent(cells, kClassPlaceholder, m_rowCount % 2 ? "lb5" : "lb6");
        ++m_rowCount;
        rows += ReplaceIfPresent(rowSection, kCodePlaceholder, cells) + "\r\n";
    }
    return headingRow + rows;
}
