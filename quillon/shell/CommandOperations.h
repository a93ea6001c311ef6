// Operations the page frame's command handlers share: entries of settings
// files by number or name (IniEntries.h; the index-like market test is the
// chart services' IsMarketKind0OrE), the drop-down menus of
// the tool-bar menu buttons, importing a block from a text file, the text
// request of the information column tree, and the time text and records of
// the long-operation dispatcher.
#pragma once

#include <IniEntries.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQuorMenu;
class StockCodeInfo;

constexpr unsigned kHongKongMarketsButton = 30259;
constexpr unsigned kFirstHongKongMarketCommand = 471;
// Fills the drop-down menu of a tool-bar menu button: item ids from 1, each
// item "key\tformula" of a section of TechList.ini. Returns the item count.
int FillToolButtonMenu(CQuorMenu& menu, unsigned commandId);
// The sub-markets of 0x2100 and 0x2200; 0 when either market is missing.
int AppendHongKongMarketItems(CQuorMenu& menu);

// The stocks of a block import text: lines "market-type code", the code
// cut to 6 characters; short lines and unknown codes are skipped.
std::vector<StockCodeInfo*> ParseBlockImportText(const std::string& text);
// The user block the page's report table shows; empty on any other page.
std::string ShownUserBlock(CWnd* cutPage);
// Asks for a text file and adds its stocks to the block ("自选股" when the
// name is empty); 0 on cancel or failure.
int ImportBlockFromText(const std::string& blockName);

// A 0x0506 request carrying the text in n = ceil((L + 9) / 8) 8-byte units.
std::vector<uint8_t> BuildTextRequest(std::string text, uint8_t index, int16_t* outLength, int32_t value);

// month * 1000000 + day * 10000 + hour * 100 + minute, as "MM-DD hh:mm".
struct MonthDayTime {
    int32_t value = 0;
    void FormatMonthDayTime(std::string& out) const;
};

int CStringEqualsText(const std::string* text, const char* const* other);

// Records the long-operation dispatcher owns: cleared by deleting each.
template <class Record>
class OwnedRecordList {
public:
    ~OwnedRecordList() { Clear(); }
    void Add(std::unique_ptr<Record> record) { m_records.push_back(std::move(record)); }
    void Clear() { std::vector<std::unique_ptr<Record>>().swap(m_records); }
    size_t Size() const { return m_records.size(); }
    Record* At(size_t i) const { return m_records[i].get(); }

private:
    std::vector<std::unique_ptr<Record>> m_records;
};

// The dispatcher's job: a text and one list of each element kind it uses.
struct LongJobRecord {
    std::string text;
    std::vector<std::string> names;
    std::vector<int32_t> values;
    std::vector<StockCodeInfo*> stocks;
    std::vector<std::vector<uint8_t>> packets;
};
