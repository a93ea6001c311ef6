// The marks of a K-line page's bars: the flag bits the page sets on a bar,
// the slots of the four-item notes chain a marked bar points at, the memo
// entries of the stock and the information-mine browser the marks open.
#pragma once

#include <InfoRecords.h>
#include <MemoIndex.h>

#include <cstdint>
#include <string>

class LinkedItemArray;
struct DayRecord;
struct LinkedItem;

enum BarMarkFlag : uint16_t {
    kMarkInformation = 0x0001,  // an information group or a finance date
    kMarkFinance = 0x0020,
    kMarkExRights = 0x0080,
    kMarkSelection = 0x0100,
    kMarkMemo = 0x0400,
    kMarkAny = 0x2000,
};

// Slots of a bar's notes chain. The ex-rights marking of the store writes
// the slot two steps along, so the finance entry takes the free slot before it.
enum BarNoteSlot : int {
    kNoteInformation = 0,
    kNoteFinance = 1,
    kNoteExRights = 2,
    kNoteSelection = 3,
};

// The item of a slot of the bar's chain, or null when the bar has none.
LinkedItem* BarNote(const DayRecord& bar, const LinkedItemArray* holders, int slot);
// The value of that item, or null.
const void* BarNoteValue(const DayRecord& bar, const LinkedItemArray* holders, int slot);

// A memo entry of the stock: its date (yyyymmdd) and its title (64 bytes,
// possibly without a terminating zero).
int32_t MemoDate(const MemoRecord& memo);
std::string MemoTitle(const MemoRecord& memo);

// What the information plug-in gets with code 257 beside the answer: the
// list to fill and the program's factory that adds one date group of
// 256-byte information records to it.
struct InfoIndexFill {
    InfoIndexList* list = nullptr;
    void (*addGroup)(InfoIndexList* list, int32_t date, const void* records, int32_t count) = nullptr;
};
constexpr int32_t kInfoIndexRequestCode = 257;
// Parses an information-index answer through the plug-in; false when the
// plug-in is missing (nothing is then marked).
bool ParseInfoIndexAnswer(const void* answer, int32_t length, InfoIndexList& list);

// What the last condition selection run reports beside its marks.
const std::string& LastSelectionRunText();
void SetLastSelectionRunText(std::string text);
